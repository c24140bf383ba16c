// The installed loops, read through the game's Ogg reader: every
// cross-fading slot is long enough that the old copy fades out completely
// before its data ends and the new copy reaches the cross-fade point only
// after that; every music slot is a tune of minutes that does not come
// round again before its end and that builds and rests; the loon calls
// with its tremolo and the auger's loop changes as the drilling goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "decoded_sound.h"
#include "sound/sound_table.h"

namespace {

using decoded_sound::decode;
using decoded_sound::Decoded;

// The normalised correlation of two stretches of the same length.
double correlation(const std::vector<float>& s, size_t a, size_t b, size_t length) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < length; ++i) {
        ab += double(s[a + i]) * s[b + i];
        aa += double(s[a + i]) * s[a + i];
        bb += double(s[b + i]) * s[b + i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(LoopContent, CrossFadingSlotsOutlastTheirFades) {
    int checked = 0;
    for (const SoundTableRow& row : sound_table_rows()) {
        if (row.playType != SOUND_PLAY_CROSSFADE) continue;
        SCOPED_TRACE(row.fileName);
        COggSoundRead reader;
        uint32_t size = 0;
        ASSERT_EQ(reader.open((std::string(PV2_GAME_DIR) + "/" + row.fileName).c_str(), &size), 0);
        const WAVEFORMATEX format = *reader.waveFormat();
        reader.close();
        const double frames = static_cast<double>(size) / format.nBlockAlign;
        const double seconds = frames / format.nSamplesPerSec;
        // The old copy plays on from the cross-fade point while it fades out.
        EXPECT_GE((1.0 - row.crossFadeAt) * seconds * 1000.0, row.fadeOutMs) << seconds << " s";
        // The new copy starts at its restart frame and is not due again
        // before the old one has gone.
        EXPECT_GE((row.crossFadeAt * frames - row.restartFrame) / format.nSamplesPerSec * 1000.0,
                  row.fadeOutMs + row.fadeInMs);
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

// Each tune's least length: the menu tracks play on while a player reads
// the menus for minutes, the results and the loading tracks less long.
double least_seconds(int id) {
    return id == 91 || id == 92 ? 120.0 : 220.0;
}

TEST(LoopContent, MusicTunesRunMinutesWithoutComingRound) {
    for (int id = 90; id <= 94; ++id) {
        const SoundTableRow* row = sound_table_row(id);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->fileName);
        Decoded d;
        ASSERT_TRUE(decode(std::string(PV2_GAME_DIR) + "/" + row->fileName, &d));
        ASSERT_GT(d.rate, 0);
        const double seconds = static_cast<double>(d.frames) / d.rate;
        EXPECT_GE(seconds, least_seconds(id));
        // Mixed down to 11 kHz: a stretch of 12 s from the start and from the
        // middle is not heard again at any later shift within the file. A
        // tune that comes round matches itself almost exactly at its own
        // length.
        const int step = 4;
        std::vector<float> s;
        for (size_t i = 0; i + step <= d.mono.size(); i += step) {
            float sum = 0;
            for (int k = 0; k < step; ++k)
                sum += d.mono[i + k];
            s.push_back(sum / step);
        }
        const size_t rate = static_cast<size_t>(d.rate / step);
        const size_t window = 12 * rate;
        // The envelope in 10 ms blocks finds the shifts worth a close look.
        const size_t blockLength = rate / 100;
        std::vector<float> envelope;
        for (size_t i = 0; i + blockLength <= s.size(); i += blockLength) {
            double e = 0;
            for (size_t k = 0; k < blockLength; ++k)
                e += double(s[i + k]) * s[i + k];
            envelope.push_back(static_cast<float>(std::sqrt(e / blockLength)));
        }
        for (const size_t from : {size_t{0}, s.size() / 2 - window}) {
            double worst = 0;
            size_t worstShift = 0;
            const size_t firstBlock = from / blockLength, blocks = window / blockLength;
            // Shifts where the envelopes match closely, local peaks only.
            std::vector<std::pair<double, size_t>> peaks;
            std::vector<double> c(envelope.size() + 2, 0.0);
            for (size_t shiftBlocks = 100; firstBlock + shiftBlocks + blocks <= envelope.size();
                 ++shiftBlocks)
                c[shiftBlocks] =
                    correlation(envelope, firstBlock, firstBlock + shiftBlocks, blocks);
            for (size_t k = 101; k + 1 < c.size(); ++k)
                if (c[k] >= 0.97 && c[k] >= c[k - 1] && c[k] >= c[k + 1])
                    peaks.push_back({c[k], k});
            std::sort(peaks.rbegin(), peaks.rend());
            if (peaks.size() > 6) peaks.resize(6);
            for (const auto& [match, shiftBlocks] : peaks) {
                (void)match;
                // A close look at the waveform round that shift.
                const long centre = static_cast<long>((firstBlock + shiftBlocks) * blockLength);
                for (long fine = -static_cast<long>(blockLength);
                     fine <= static_cast<long>(blockLength); ++fine) {
                    const long at = centre + fine;
                    if (at <= static_cast<long>(from) ||
                        static_cast<size_t>(at) + window > s.size())
                        continue;
                    const double w = correlation(s, from, static_cast<size_t>(at), window);
                    if (w > worst) worst = w, worstShift = static_cast<size_t>(at) - from;
                }
            }
            EXPECT_LT(worst, 0.9) << "the stretch from " << from / rate << " s comes again "
                                  << double(worstShift) / rate << " s later";
        }
    }
}

// The level of each stretch of `blockSeconds` of a sound in dB, from its
// first to its last sounding stretch.
std::vector<double> stretch_levels(const std::vector<float>& s, int rate, double blockSeconds) {
    const size_t block = static_cast<size_t>(rate * blockSeconds);
    std::vector<double> levels;
    for (size_t i = 0; i + block <= s.size(); i += block) {
        double e = 0;
        for (size_t k = 0; k < block; ++k)
            e += double(s[i + k]) * s[i + k];
        levels.push_back(10 * std::log10(e / block + 1e-12));
    }
    return levels;
}

// The spread between the loud and the quiet stretches: the 90th against
// the 10th percentile, in dB.
double level_range(std::vector<double> levels) {
    if (levels.size() < 10) return 0;
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() * 9 / 10] - levels[levels.size() / 10];
}

TEST(LoopContent, MusicBuildsAndRests) {
    for (int id = 90; id <= 94; ++id) {
        const SoundTableRow* row = sound_table_row(id);
        ASSERT_NE(row, nullptr);
        Decoded d;
        ASSERT_TRUE(decode(std::string(PV2_GAME_DIR) + "/" + row->fileName, &d)) << id;
        // Three-second stretches: a flat tune stays within a decibel or two.
        std::vector<double> levels = stretch_levels(d.mono, d.rate, 3.0);
        if (row->crossFadeAt > 0)
            levels.resize(static_cast<size_t>(levels.size() * row->crossFadeAt));
        EXPECT_GE(level_range(levels), 4.0) << row->fileName;
    }
}

// The loon's call wavers in level at the quick beat of its tremolo (its
// 10 ms envelope, over some half-second, swings by a third of its mean and
// comes back after a beat of 7 to 12 per second), and it is reedy, not a
// pure tone.
TEST(LoopContent, TheLoonWailsReedilyWithATremolo) {
    const SoundTableRow* row = sound_table_row(27);
    ASSERT_NE(row, nullptr);
    Decoded d;
    ASSERT_TRUE(decode(std::string(PV2_GAME_DIR) + "/" + row->fileName, &d));
    const size_t block = static_cast<size_t>(d.rate / 100);
    const std::vector<double> envelope = decoded_sound::block_levels(d.mono, block);
    const double loudest = *std::max_element(envelope.begin(), envelope.end());
    double best = 0;
    const size_t span = 50;
    for (size_t from = 0; from + span + 16 <= envelope.size(); from += 5) {
        double mean = 0;
        for (size_t k = 0; k < span; ++k)
            mean += envelope[from + k];
        mean /= span;
        if (mean < loudest * 0.2) continue;
        std::vector<double> dev(span + 16);
        for (size_t k = 0; k < span + 16; ++k)
            dev[k] = envelope[from + k] - mean;
        double var = 0;
        for (size_t k = 0; k < span; ++k)
            var += dev[k] * dev[k];
        const double swing = std::sqrt(var / span) / mean;
        // The beat: the envelope matches itself a period of 8 to 14 blocks on.
        double beat = -1;
        for (size_t lag = 8; lag <= 14; ++lag) {
            double ab = 0;
            for (size_t k = 0; k < span; ++k)
                ab += dev[k] * dev[k + lag];
            beat = std::max(beat, var > 0 ? ab / var : 0.0);
        }
        if (beat > 0.5) best = std::max(best, swing);
    }
    EXPECT_GE(best, 0.3) << "no quick regular swing of the call's level";
    // Reedy overtones and breath: a pure tone round 1 kHz puts next to
    // nothing above 2 kHz.
    const double w = 2 * 3.14159265358979 * 2000 / d.rate, alpha = std::sin(w) / (2 * 0.7071);
    const double c = std::cos(w), a0 = 1 + alpha;
    const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, all = 0, high = 0;
    for (float x : d.mono) {
        const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        all += double(x) * x;
        high += y * y;
    }
    EXPECT_GE(high / all, 0.09) << "a pure tone";
}

// The drilling loop follows the work: second by second its level changes
// as the blades bite and the hands ease off, where a steady buzz stays
// within a decibel.
TEST(LoopContent, TheDrillingChangesAsItGoes) {
    const SoundTableRow* row = sound_table_row(50);
    ASSERT_NE(row, nullptr);
    Decoded d;
    ASSERT_TRUE(decode(std::string(PV2_GAME_DIR) + "/" + row->fileName, &d));
    std::vector<double> levels = stretch_levels(d.mono, d.rate, 1.0);
    // From past the start-up of the first second.
    levels.erase(levels.begin(), levels.begin() + std::min<size_t>(1, levels.size()));
    EXPECT_GE(level_range(levels), 3.0);
}

// The RMS of a sound's sounding part: its 50 ms blocks within 30 dB of the
// loudest.
double sounding_rms(const std::vector<float>& s, int rate) {
    const size_t block = static_cast<size_t>(rate / 20);
    std::vector<double> levels;
    for (size_t i = 0; i + block <= s.size(); i += block) {
        double e = 0;
        for (size_t k = 0; k < block; ++k)
            e += double(s[i + k]) * s[i + k];
        levels.push_back(e / block);
    }
    const double loudest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    double sum = 0;
    size_t n = 0;
    for (double e : levels)
        if (e > loudest * 0.001) sum += e, ++n;
    return n ? std::sqrt(sum / n) : 0.0;
}

double db(double ratio) {
    return 20 * std::log10(ratio);
}

// Music and the loon's call play at one loudness, the music's peaks at one
// height; the long slots are long enough for their fades.
TEST(LoopContent, MusicAndTheLoonAreMatchedInLevelAndLength) {
    struct Level {
        int id;
        double rms, peak;
    };
    std::vector<Level> levels;
    for (int id : {90, 91, 92, 93, 94, 27}) {
        const SoundTableRow* row = sound_table_row(id);
        ASSERT_NE(row, nullptr);
        Decoded d;
        ASSERT_TRUE(decode(std::string(PV2_GAME_DIR) + "/" + row->fileName, &d)) << id;
        float peak = 0;
        for (float x : d.interleaved)
            peak = std::max(peak, std::abs(x));
        const int channels = static_cast<int>(d.interleaved.size() / std::max<size_t>(d.frames, 1));
        levels.push_back({id, sounding_rms(d.interleaved, d.rate * channels), peak});
        if (id == 90) EXPECT_GE(static_cast<double>(d.frames) / d.rate, 141.0);
    }
    for (const Level& a : levels)
        for (const Level& b : levels) {
            EXPECT_LE(db(a.rms / b.rms), 3.0) << a.id << " louder than " << b.id;
            if (a.id != 27 && b.id != 27)
                EXPECT_LE(db(a.peak / b.peak), 3.0)
                    << a.id << " peaks over " << b.id << ": " << a.peak << " (rms " << a.rms
                    << ") against " << b.peak << " (rms " << b.rms << ")";
        }
    const SoundTableRow* wind = sound_table_row(23);
    ASSERT_NE(wind, nullptr);
    Decoded d;
    ASSERT_TRUE(decode(std::string(PV2_GAME_DIR) + "/" + wind->fileName, &d));
    EXPECT_GE(static_cast<double>(d.frames) / d.rate, 36.0);
}

} // namespace
