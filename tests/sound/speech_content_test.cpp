// The installed speech clips, read through the game's Ogg reader: every
// remark of the six speech sets is more voice than silence, its energy in
// the band where voices carry, and all at one level; the coughs among them
// are breath, not syllables, and the hummed tune is a tune.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "decoded_sound.h"
#include "sound/sound_table.h"

namespace {

// A second-order low- or high-pass section.
class Section {
public:
    Section(double freq, int rate, bool high) {
        const double w = 2 * 3.14159265358979 * freq / rate, alpha = std::sin(w) / (2 * 0.7071);
        const double c = std::cos(w), a0 = 1 + alpha;
        b0_ = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
        b1_ = (high ? -(1 + c) : 1 - c) / a0;
        b2_ = b0_;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Measured {
    double voicedShare = 0; // of the clip's 20 ms frames, those with voice
    double bandShare = 0;   // of the energy, that between 250 Hz and 4 kHz
    double voicedRms = 0;
    double seconds = 0;
};

Measured measure(const decoded_sound::Decoded& d) {
    Measured m;
    const size_t frame = static_cast<size_t>(d.rate / 50);
    const std::vector<double> levels = decoded_sound::block_levels(d.mono, frame);
    const double loudest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    // Voice is anything 30 dB over silence; the level is that of the
    // stronger sounds, within 20 dB of the loudest.
    double sum = 0;
    size_t voiced = 0, strong = 0;
    for (double l : levels) {
        voiced += l > loudest * 0.03 && l > 0.002;
        if (l > loudest * 0.1) {
            sum += l * l;
            ++strong;
        }
    }
    m.voicedShare = levels.empty() ? 0 : static_cast<double>(voiced) / levels.size();
    m.voicedRms = strong ? std::sqrt(sum / strong) : 0;
    Section high(250, d.rate, true), low(4000, d.rate, false);
    double all = 0, band = 0;
    for (float x : d.mono) {
        const double y = low.process(high.process(x));
        all += double(x) * x;
        band += y * y;
    }
    m.bandShare = all > 0 ? band / all : 0;
    m.seconds = static_cast<double>(d.mono.size()) / std::max(d.rate, 1);
    return m;
}

TEST(SpeechContent, EveryRemarkIsVoiceInTheVoiceBandAtOneLevel) {
    std::vector<std::pair<std::string, double>> levels;
    for (const SoundTableRow& row : sound_table_rows()) {
        if (!std::string_view(row.fileName).starts_with("sfx/Human/talk/")) continue;
        SCOPED_TRACE(row.fileName);
        decoded_sound::Decoded d;
        ASSERT_TRUE(decoded_sound::decode(std::string(PV2_GAME_DIR) + "/" + row.fileName, &d));
        ASSERT_GT(d.rate, 0);
        const Measured m = measure(d);
        EXPECT_GT(m.seconds, 0.3);
        EXPECT_GT(m.voicedShare, 0.5) << "more silence than voice";
        EXPECT_GT(m.bandShare, 0.5) << "little energy where a voice carries";
        levels.push_back({row.fileName, m.voicedRms});
    }
    ASSERT_GE(levels.size(), 150u);
    std::vector<double> sorted;
    for (const auto& l : levels)
        sorted.push_back(l.second);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (const auto& [name, rms] : levels)
        EXPECT_LT(std::abs(20 * std::log10(rms / median)), 1.5) << name;
}

// The voice's pitch: the lag of the strongest autocorrelation between 60
// and 400 Hz, over the loudest 40 ms of the clip.
double pitch_of(const decoded_sound::Decoded& d) {
    const size_t window = static_cast<size_t>(d.rate / 25);
    size_t best = 0;
    double bestEnergy = 0;
    for (size_t i = 0; i + window <= d.mono.size(); i += window / 2) {
        double e = 0;
        for (size_t k = 0; k < window; ++k)
            e += double(d.mono[i + k]) * d.mono[i + k];
        if (e > bestEnergy) bestEnergy = e, best = i;
    }
    double bestMatch = -1;
    int bestLag = 0;
    for (int lag = d.rate / 400; lag <= d.rate / 60; ++lag) {
        if (best + window + lag > d.mono.size()) break;
        double ab = 0;
        for (size_t k = 0; k < window; ++k)
            ab += double(d.mono[best + k]) * d.mono[best + k + lag];
        if (ab > bestMatch) bestMatch = ab, bestLag = lag;
    }
    return bestLag ? static_cast<double>(d.rate) / bestLag : 0;
}

// The same remark in three sets is said by three different voices: each
// pair differs in its length or its pitch.
TEST(SpeechContent, TheSameRemarkSoundsDifferentInEachVoice) {
    struct Said {
        double seconds, pitch;
    };
    std::vector<Said> said;
    for (const char* set : {"ss2", "ss3", "ss4"}) {
        decoded_sound::Decoded d;
        ASSERT_TRUE(decoded_sound::decode(
            std::string(PV2_GAME_DIR) + "/sfx/Human/talk/" + set + "/fish/kala_tuli_01.sfo", &d))
            << set;
        said.push_back({static_cast<double>(d.frames) / d.rate, pitch_of(d)});
    }
    for (size_t a = 0; a < said.size(); ++a)
        for (size_t b = a + 1; b < said.size(); ++b) {
            const double length = std::abs(said[a].seconds / said[b].seconds - 1);
            const double pitch = std::abs(said[a].pitch / said[b].pitch - 1);
            EXPECT_TRUE(length > 0.05 || pitch > 0.08)
                << a << " and " << b << ": " << said[a].seconds << " s, " << said[a].pitch
                << " Hz against " << said[b].seconds << " s, " << said[b].pitch << " Hz";
        }
}

// How periodic a sound is where it sounds: over its 40 ms windows within
// 20 dB of the loudest, the mean of each window's best normalised
// autocorrelation at a voice's periods (2.5 to 12.5 ms). Vowels come near
// 1, breath noise stays low.
double periodicity(const decoded_sound::Decoded& d) {
    const size_t window = static_cast<size_t>(d.rate / 25);
    const size_t maxLag = static_cast<size_t>(d.rate / 80);
    std::vector<std::pair<size_t, double>> windows;
    double loudest = 0;
    for (size_t i = 0; i + window + maxLag <= d.mono.size(); i += window / 2) {
        double e = 0;
        for (size_t k = 0; k < window; ++k)
            e += double(d.mono[i + k]) * d.mono[i + k];
        windows.push_back({i, e});
        loudest = std::max(loudest, e);
    }
    double sum = 0;
    int counted = 0;
    for (const auto& [at, energy] : windows) {
        if (energy < loudest * 0.01) continue;
        double best = 0;
        for (size_t lag = static_cast<size_t>(d.rate / 400); lag <= maxLag; ++lag) {
            double ab = 0, bb = 0;
            for (size_t k = 0; k < window; ++k) {
                ab += double(d.mono[at + k]) * d.mono[at + k + lag];
                bb += double(d.mono[at + k + lag]) * d.mono[at + k + lag];
            }
            if (bb > 0) best = std::max(best, ab / std::sqrt(energy * bb));
        }
        sum += best;
        ++counted;
    }
    return counted ? sum / counted : 0;
}

decoded_sound::Decoded clip(const std::string& path) {
    decoded_sound::Decoded d;
    EXPECT_TRUE(decoded_sound::decode(std::string(PV2_GAME_DIR) + "/sfx/Human/talk/" + path, &d))
        << path;
    return d;
}

// The coughs are bursts of breath, one burst a cough, where a voice
// reading "köh köh" out would be vowels; the burp is a creak, no clear
// vowel either.
TEST(SpeechContent, CoughsAndTheBurpAreBreathNotSyllables) {
    struct Case {
        const char* path;
        int bursts; // 0: not counted
    };
    for (const Case& c :
         {Case{"ss3/Yska.sfo", 2}, Case{"ss6/yskintaa.sfo", 3}, Case{"ss6/royh.sfo", 0}}) {
        SCOPED_TRACE(c.path);
        const decoded_sound::Decoded d = clip(c.path);
        ASSERT_GT(d.rate, 0);
        EXPECT_LT(periodicity(d), 0.33);
        if (!c.bursts) continue;
        // The bursts: 10 ms levels rising through half the loudest.
        const size_t block = static_cast<size_t>(d.rate / 100);
        const std::vector<double> levels = decoded_sound::block_levels(d.mono, block);
        const double loudest = *std::max_element(levels.begin(), levels.end());
        int bursts = 0;
        bool above = false;
        for (double l : levels) {
            if (!above && l > loudest * 0.5) ++bursts;
            above = above ? l > loudest * 0.25 : l > loudest * 0.5;
        }
        EXPECT_EQ(bursts, c.bursts);
    }
}

// The hummed "tidi titii tii" is voiced through a closed mouth (little
// above 1 kHz) and moves between at least three notes.
TEST(SpeechContent, TheHummedTuneIsATune) {
    const decoded_sound::Decoded d = clip("ss3/tidititiitii.sfo");
    ASSERT_GT(d.rate, 0);
    EXPECT_GT(periodicity(d), 0.8);
    // Hummed through, where words stop the voice at every 't' and 'd':
    // from the first sound to the last, nearly every 20 ms is voice.
    const size_t frame = static_cast<size_t>(d.rate / 50);
    const std::vector<double> levels = decoded_sound::block_levels(d.mono, frame);
    const double top = *std::max_element(levels.begin(), levels.end());
    size_t first = levels.size(), last = 0, sounding = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] > top * 0.1) first = std::min(first, i), last = i;
    for (size_t i = first; i <= last; ++i)
        sounding += levels[i] > top * 0.1;
    EXPECT_GT(static_cast<double>(sounding) / static_cast<double>(last - first + 1), 0.9);
    Section low(1000, d.rate, false);
    double all = 0, below = 0;
    for (float x : d.mono) {
        const double y = low.process(x);
        all += double(x) * x;
        below += y * y;
    }
    EXPECT_GT(below / all, 0.85) << "an open mouth";
    // The pitch of each loud 40 ms window, to the nearest semitone.
    const size_t window = static_cast<size_t>(d.rate / 25);
    std::vector<int> notes;
    decoded_sound::Decoded part;
    part.rate = d.rate;
    double loudest = 0;
    for (float x : d.mono)
        loudest = std::max<double>(loudest, std::abs(x));
    for (size_t i = 0; i + 2 * window <= d.mono.size(); i += window) {
        double peak = 0;
        for (size_t k = 0; k < window; ++k)
            peak = std::max<double>(peak, std::abs(d.mono[i + k]));
        if (peak < loudest * 0.4) continue;
        part.mono.assign(d.mono.begin() + static_cast<long>(i),
                         d.mono.begin() + static_cast<long>(i + 2 * window));
        const double hz = pitch_of(part);
        if (hz > 0) notes.push_back(static_cast<int>(std::lround(12 * std::log2(hz / 100.0))));
    }
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    EXPECT_GE(notes.size(), 3u);
}

} // namespace
