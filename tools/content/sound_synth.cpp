/*
 * Turns text and numbers into sound by plain arithmetic on sample buffers: filters and envelopes
 * at the bottom, buffer tools above them, and a small formant voice on top. The voice spells text
 * into timed segments, glides between their targets sample by sample, and drives three resonators
 * with a glottal pulse and noise. Babble strings random syllables together and hands them to that
 * voice. Random choices come from seeded generators, so the order of the draws is part of the
 * result: an extra draw changes what follows it.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

// ---- filters ----

void Biquad::setNormalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here leaves five stored coefficients. The filter's running state is not
    // touched, which lets speak_phrase retune a resonator in the middle of a sound.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

Biquad Biquad::lowpass(double freq, double q) {
    Biquad f;
    // The frequency is not clamped here, unlike in setBandpass, so it must lie between 0 and half
    // of SYNTH_RATE, and q must be above 0.
    const double w = 2.0 * SYNTH_PI * freq / SYNTH_RATE, c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    f.setNormalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::highpass(double freq, double q) {
    Biquad f;
    const double w = 2.0 * SYNTH_PI * freq / SYNTH_RATE, c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    f.setNormalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::bandpass(double freq, double q) {
    Biquad f;
    f.setBandpass(freq, q);
    return f;
}

void Biquad::setBandpass(double freq, double q) {
    // Moving formants may ask for too much, so the centre is held between 20 Hz and 0.45 of the
    // rate, short of the half where sin(w) and with it alpha would reach 0.
    freq = std::clamp(freq, 20.0, SYNTH_RATE * 0.45);
    const double w = 2.0 * SYNTH_PI * freq / SYNTH_RATE, c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    // With alpha in the numerator the gain at the centre is 1 whatever q is, so a narrower band
    // does not get louder there.
    setNormalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void OnePole::setCutoff(double freq) {
    // The coefficient is 0 at 0 Hz and climbs towards 1 as the cutoff rises, without passing it.
    a_ = 1.0 - std::exp(-2.0 * SYNTH_PI * freq / SYNTH_RATE);
}

SlowWobble::SlowWobble(SynthNoise& noise, double minPeriod, double maxPeriod) {
    for (int i = 0; i < 3; ++i) {
        // Three unrelated periods and phases keep the sum from repeating soon. minPeriod must be
        // above 0.
        freq_[i] = 1.0 / noise.range(minPeriod, maxPeriod);
        phase_[i] = noise.range(0.0, 2.0 * SYNTH_PI);
    }
}

double SlowWobble::at(double t) const {
    double v = 0;
    for (int i = 0; i < 3; ++i)
        v += std::sin(2.0 * SYNTH_PI * freq_[i] * t + phase_[i]);
    // Dividing by the number of sines keeps the result within -1 to 1. It depends on t alone, so
    // callers may skip samples.
    return v / 3.0;
}

// ---- envelopes and buffers ----

double env_attack_decay(double t, double attack, double decay) {
    // An attack of 0 never reaches the division, since t is then already past it. The decay is a
    // time constant: at attack + decay the level is 1/e, about 0.37, and it only approaches 0.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double env_window(double t, double start, double rise, double hold, double fall) {
    // After each stage its length is taken off t, so the next one counts from 0, and a stage of
    // length 0 is passed over without a division. With start 1, rise 0.2, hold 0.5 and fall 0.3,
    // the level is 0.5 at 1.1 and back to 0 at 2.0.
    t -= start;
    if (t < 0) return 0;
    if (t < rise) return 0.5 - 0.5 * std::cos(SYNTH_PI * t / rise);
    t -= rise;
    if (t < hold) return 1;
    t -= hold;
    if (t < fall) return 0.5 + 0.5 * std::cos(SYNTH_PI * t / fall);
    return 0;
}

void mix_into(Samples& dst, const Samples& src, size_t at, double gain) {
    // The position counts samples, not frames, so in an interleaved stereo buffer it must be even
    // to keep left and right apart.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[at + i] += static_cast<float>(src[i] * gain);
}

void normalise(Samples& s, double peak) {
    float top = 0;
    for (float v : s)
        top = std::max(top, std::fabs(v));
    // Silence has no peak to scale by and stays as it is.
    if (top <= 0) return;
    const float k = static_cast<float>(peak / top);
    for (float& v : s)
        v *= k;
}

void fade_edges(Samples& s, size_t inFrames, size_t outFrames) {
    // Lengths count single samples, which suits mono buffers. The first and last samples become 0,
    // and in a buffer shorter than both fades together the two ramps multiply where they overlap.
    const size_t n = s.size();
    for (size_t i = 0; i < inFrames && i < n; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(inFrames);
    for (size_t i = 0; i < outFrames && i < n; ++i)
        s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(outFrames);
}

double sounding_rms(const Samples& s, int channels) {
    // Blocks of a twentieth of a second hold whole frames. A remainder shorter than a block is not
    // measured, so a buffer below that length yields 0.
    const size_t block = static_cast<size_t>(SYNTH_RATE / 20) * static_cast<size_t>(channels);
    std::vector<double> levels;
    for (size_t i = 0; i + block <= s.size(); i += block) {
        double e = 0;
        for (size_t k = 0; k < block; ++k)
            e += double(s[i + k]) * s[i + k];
        levels.push_back(e / block);
    }
    // Only blocks within 30 dB of the loudest count, so pauses do not pull the level down: a
    // second of tone at RMS 0.2 followed by a second of silence still measures about 0.2, not
    // 0.14. In full silence no block passes and the result is 0.
    const double loudest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    double sum = 0;
    size_t n = 0;
    for (double e : levels)
        if (e > loudest * 0.001) {
            sum += e;
            ++n;
        }
    return n ? std::sqrt(sum / n) : 0.0;
}

void match_loudness(Samples& s, int channels, bool evenPeaks) {
    const double rms = sounding_rms(s, channels);
    if (rms <= 0) return;
    double gain = SOUND_LOUDNESS / rms;
    const double knee = 0.7;
    if (evenPeaks) {
        float peak = 0;
        for (float x : s)
            peak = std::max(peak, std::abs(x));
        const double give = std::pow(10.0, 1.2 / 20);
        // Moves the peak towards 0.8, but by no more than 1.2 dB (a factor of 1.148) either way. A
        // peak that would land at 0.75 is lifted to 0.8; one at 1.0 only comes down to 0.871, and
        // the knee below handles the rest.
        if (peak > 0) gain *= std::clamp(0.8 / (peak * gain), 1 / give, give);
    }
    for (float& x : s) {
        double v = x * gain;
        const double a = std::abs(v);
        // Up to the knee samples pass unchanged. Above it tanh starts with slope 1, so there is no
        // corner, and flattens towards SOUND_CEILING, which must be above the knee.
        if (a > knee)
            v = std::copysign(
                knee + (SOUND_CEILING - knee) * std::tanh((a - knee) / (SOUND_CEILING - knee)), v);
        x = static_cast<float>(v);
    }
}

void fold_loop(Samples& s, size_t length, int channels) {
    const size_t len = length * channels;
    if (s.size() <= len) {
        s.resize(len, 0.0f);
        return;
    }
    // The modulo lets a tail longer than the loop wrap several times, and len being a multiple of
    // channels keeps every sample on its own channel. With len 4, samples 4 to 7 land on 0 to 3
    // and sample 8 on 0 again. The length must be above 0 if s holds samples.
    for (size_t i = len; i < s.size(); ++i)
        s[i % len] += s[i];
    s.resize(len);
}

// ---- formant voice ----

namespace {

// Targets for one stretch of speech. speak_phrase does not jump to them but smooths the levels and
// formants on the way. The defaults are silent, so a segment sounds only through the levels set on
// it.
struct Segment {
    double dur = 0.08; // seconds
    double f1 = 500, f2 = 1500, f3 = 2500;
    double voiced = 0, aspiration = 0, frication = 0;
    double fricFreq = 4000, fricQ = 1.0;
    double accent = 1.0; // pitch and level lift of a stressed vowel
    bool trill = false;
    // While this is set, f1 to f3 are placeholders that phrase_segments overwrites from a
    // neighbour.
    bool keepFormants = false; // formants glide to the next vowel
};

struct VowelFormants {
    char letter;
    double f1, f2, f3;
};

// The first entry is also the sound speak_phrase falls back on when a text yields no segments.
constexpr VowelFormants kVowels[] = {
    {'a', 700, 1220, 2600}, {'e', 480, 1900, 2500}, {'i', 300, 2250, 3000},
    {'o', 480, 850, 2500},  {'u', 330, 750, 2400},  {'y', 300, 1750, 2200},
};

const VowelFormants* vowel_of(char c) {
    for (const VowelFormants& v : kVowels)
        if (v.letter == c) return &v;
    return nullptr;
}

Segment vowel_segment(const VowelFormants& v, double dur, double accent) {
    Segment s;
    s.dur = dur;
    s.f1 = v.f1;
    s.f2 = v.f2;
    s.f3 = v.f3;
    s.voiced = 1.0;
    s.accent = accent;
    return s;
}

Segment pause_segment(double dur) {
    Segment s;
    s.dur = dur;
    s.keepFormants = true;
    return s;
}

// An unvoiced segment of hiss and breath in the formants of its neighbours.
Segment noise_segment(double dur, double frication, double fricFreq, double fricQ,
                      double aspiration) {
    Segment s = pause_segment(dur);
    s.frication = frication;
    s.fricFreq = fricFreq;
    s.fricQ = fricQ;
    s.aspiration = aspiration;
    return s;
}

// Appends the segments of one consonant letter.
void consonant_segments(char c, std::vector<Segment>& out) {
    // The returned pointer is good only until the next push_back, which may move the vector, so
    // callers change the segment at once.
    auto voicedSeg = [&](double dur, double f1, double f2, double f3, double level) {
        Segment s;
        s.dur = dur;
        s.f1 = f1;
        s.f2 = f2;
        s.f3 = f3;
        s.voiced = level;
        out.push_back(s);
        return &out.back();
    };
    // A stop is 45 ms of closure followed by 18 ms of filtered noise; the silence before it is
    // what makes it heard as a stop.
    auto burst = [&](double freq, double level) {
        out.push_back(pause_segment(0.045));
        out.push_back(noise_segment(0.018, level, freq, 1.2, 0.25));
    };
    switch (c) {
    case 'k':
    case 'c':
    case 'q':
    case 'g':
        burst(2200, 0.7);
        break;
    case 't':
    case 'd':
        burst(4500, 0.6);
        break;
    case 'p':
    case 'b':
        burst(1200, 0.6);
        break;
    case 'x':
        burst(2200, 0.7);
        // An x is a k burst running on into the s hiss, 0.148 s in all before the speaking rate is
        // applied.
        [[fallthrough]];
    case 's':
    case 'z':
        out.push_back(noise_segment(0.085, 0.45, 6200, 2.0, 0));
        break;
    case 'f':
        out.push_back(noise_segment(0.075, 0.3, 4000, 0.7, 0));
        break;
    case 'h': {
        Segment s = pause_segment(0.06);
        s.aspiration = 0.6;
        out.push_back(s);
        break;
    }
    case 'l':
        voicedSeg(0.055, 360, 1300, 2700, 0.6);
        break;
    case 'r':
        voicedSeg(0.065, 450, 1300, 2500, 0.55)->trill = true;
        break;
    case 'm':
        voicedSeg(0.065, 280, 1000, 2300, 0.45);
        break;
    case 'n':
        voicedSeg(0.06, 280, 1600, 2600, 0.45);
        break;
    case 'v':
    case 'w':
        voicedSeg(0.055, 300, 1400, 2400, 0.4)->frication = 0.06;
        break;
    case 'j':
        voicedSeg(0.05, 280, 2200, 3000, 0.6);
        break;
    default:
        break;
    }
}

std::vector<Segment> phrase_segments(const std::string& text, SynthNoise& noise) {
    std::vector<Segment> segs;
    auto lower = [&](size_t i) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    };
    bool wordStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = lower(i);
        if (c == '_' || c == ' ') {
            // Separators before the first sound add nothing; later ones each add a pause.
            if (!segs.empty()) segs.push_back(pause_segment(noise.range(0.04, 0.09)));
            wordStart = true;
            continue;
        }
        if (c >= '0' && c <= '9') continue;
        if (const VowelFormants* v = vowel_of(c)) {
            // A doubled vowel is one long vowel; other runs glide.
            const bool doubled = i + 1 < text.size() && lower(i + 1) == c;
            // A run of one letter counts as a single vowel 1.9 times as long, however many letters
            // it has. The first vowel of a word gets the accent even after consonants, because
            // only a vowel clears wordStart.
            double dur = noise.range(0.09, 0.13) * (doubled ? 1.9 : 1.0);
            segs.push_back(vowel_segment(*v, dur, wordStart ? 1.12 : 1.0));
            wordStart = false;
            while (doubled && i + 1 < text.size() && lower(i + 1) == c)
                ++i;
            continue;
        }
        consonant_segments(c, segs);
    }
    // Formant-less segments take the formants of the vowel that follows (or precedes).
    for (size_t i = 0; i < segs.size(); ++i) {
        if (!segs[i].keepFormants) continue;
        const Segment* src = nullptr;
        // Looks ahead first, so in "sa" the hiss already has the shape of the a; in "as" nothing
        // follows and the loop below looks back. Voiced consonants serve as sources too. If
        // neither search finds one, the defaults stay.
        for (size_t j = i + 1; j < segs.size() && !src; ++j)
            if (!segs[j].keepFormants) src = &segs[j];
        for (size_t j = i; j-- > 0 && !src;)
            if (!segs[j].keepFormants) src = &segs[j];
        if (src) {
            segs[i].f1 = src->f1;
            segs[i].f2 = src->f2;
            segs[i].f3 = src->f3;
        }
    }
    return segs;
}

// Derivative of a Rosenberg glottal pulse at phase 0..1.
double glottal_flow(double phase) {
    // The flow rises from 0 to 1 by phase 0.4, falls along a quarter cosine to 0 at 0.56 and stays
    // shut for the rest of the period. The abrupt stop at 0.56 gives the strongest kick once
    // speak_phrase takes differences.
    if (phase < 0.4) return 0.5 * (1.0 - std::cos(SYNTH_PI * phase / 0.4));
    if (phase < 0.56) return std::cos(SYNTH_PI * (phase - 0.4) / 0.32);
    return 0.0;
}

} // namespace

Samples speak_phrase(const std::string& text, const Voice& voice, uint32_t seed) {
    SynthNoise noise(seed);
    std::vector<Segment> segs = phrase_segments(text, noise);
    // The code below reads segs[0] and segs.back(), so the list must not be empty.
    if (segs.empty()) segs.push_back(vowel_segment(kVowels[0], 0.2, 1.0));
    double total = 0;
    for (Segment& s : segs) {
        // A rate of 2 halves the durations; it must not be 0. The total is summed after scaling
        // because the pitch fall is spread over it.
        s.dur /= voice.rate;
        total += s.dur;
    }
    const double tail = 0.12;
    const size_t frames = synth_frames(total + tail + 0.02);
    Samples out(frames, 0.0f);

    const double pitchJitter = noise.range(0.94, 1.06);
    SlowWobble wobble(noise, 0.3, 0.9);
    // These cutoffs set how fast the voice moves: 60 Hz settles with a time constant of about 2.7
    // ms, 30 Hz about 5.3 ms. Without them every segment border would click.
    OnePole voicedLevel(60), aspLevel(80), fricLevel(90), accentLevel(15, 1.0);
    OnePole f1(30, segs[0].f1), f2(30, segs[0].f2), f3(30, segs[0].f3);
    OnePole fricFreq(50, segs[0].fricFreq);
    Biquad r1, r2, r3, fric;
    double phase = 0, prevFlow = 0, contour = voice.pitch;
    size_t seg = 0;
    double segEnd = segs[0].dur;
    const double lead = 0.02; // a little silence before the voice starts

    for (size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / SYNTH_RATE - lead;
        // A loop rather than a single test, so that segments shorter than one sample are passed
        // over.
        while (seg < segs.size() && t >= segEnd) {
            ++seg;
            if (seg < segs.size()) segEnd += segs[seg].dur;
        }
        Segment target = seg < segs.size() && t >= 0 ? segs[seg] : pause_segment(0.1);
        // After the last segment the formants hold still while the levels die away, so the ending
        // does not slide towards the default vowel shape.
        if (seg >= segs.size()) {
            target.f1 = segs.back().f1;
            target.f2 = segs.back().f2;
            target.f3 = segs.back().f3;
        }
        double v = voicedLevel.process(target.voiced);
        const double a = aspLevel.process(target.aspiration);
        const double fr = fricLevel.process(target.frication);
        const double acc = accentLevel.process(target.accent);
        const double ff = fricFreq.process(target.fricFreq);
        f1.process(target.f1 * voice.formantScale);
        f2.process(target.f2 * voice.formantScale);
        f3.process(target.f3 * voice.formantScale);
        // Applied after the smoothing, which would dull it: the level swings between 0.2 and 1 at
        // 26 Hz.
        if (target.trill) v *= 0.6 + 0.4 * std::sin(2.0 * SYNTH_PI * 26.0 * t);

        // Retuning needs sines and cosines, so it runs every 16th sample. Dividing the centre by a
        // width in Hz keeps the bandwidth fixed: at 700 Hz the first q is about 7.8.
        if ((n & 15) == 0) {
            r1.setBandpass(f1.value(), f1.value() / 90.0);
            r2.setBandpass(f2.value(), f2.value() / 120.0);
            r3.setBandpass(f3.value(), f3.value() / 180.0);
            fric.setBandpass(ff, target.fricQ);
        }

        // Pitch falls over the phrase, with a slow wobble and the stress lift.
        if ((n & 15) == 0) {
            const double progress = total > 0 ? std::clamp(t / total, 0.0, 1.0) : 0.0;
            // The factor falls from 1.1 to 0.88 of the voice's pitch across the phrase. Sample 0
            // already comes through here, so the starting value of contour is never heard.
            contour =
                voice.pitch * pitchJitter * (1.1 - 0.22 * progress) * (1.0 + 0.025 * wobble.at(t));
        }
        const double f0 = contour * acc;
        phase += f0 / SYNTH_RATE;
        if (phase >= 1.0) phase -= 1.0;
        const double flow = glottal_flow(phase);
        // Flow change per period rather than per sample, so that the level
        // does not depend on the pitch.
        const double excitation = (flow - prevFlow) * (SYNTH_RATE / f0) * 0.5;
        prevFlow = flow;

        const double white = noise.bipolar();
        // Breathiness is scaled by v and so sounds only with the voice, while aspiration stands
        // alone and can sound without it, as in h.
        const double source = v * acc * (excitation + voice.breathiness * white) + a * 0.35 * white;
        const double vocal =
            r1.process(source) + 0.5 * r2.process(source) + 0.22 * r3.process(source);
        // Hiss bypasses the three formant resonators and has its own band.
        const double hiss = fr * fric.process(white);
        out[n] = static_cast<float>(vocal + hiss);
    }
    normalise(out, 0.7);
    // The fade-in falls within the silent lead and the fade-out within the tail, so neither cuts
    // into speech.
    fade_edges(out, 32, synth_frames(0.03));
    return out;
}

Samples babble(double seconds, const Voice& voice, uint32_t seed) {
    static const char* const kOnsets[] = {"k", "l", "t", "m", "n", "s",
                                          "v", "h", "p", "r", "j", ""};
    static const char* const kNuclei[] = {"a", "e", "i", "o", "u", "y", "aa", "ee", "uu", "ai"};
    SynthNoise noise(seed);
    const size_t frames = synth_frames(seconds);
    Samples out(frames, 0.0f);
    size_t at = synth_frames(noise.range(0.0, 1.5));
    // Phrases get their own seeds, so the number of draws inside speak_phrase does not affect
    // which words come next.
    uint32_t phraseSeed = seed * 7919u;
    while (at < frames) {
        std::string phrase;
        const int words = 1 + static_cast<int>(noise.uniform() * 5);
        for (int w = 0; w < words; ++w) {
            if (w) phrase += '_';
            const int syllables = 1 + static_cast<int>(noise.uniform() * 3);
            for (int s = 0; s < syllables; ++s) {
                // The factor and the modulo must match the table's length. The empty onset lets
                // vowels meet: "ka" followed by a bare "a" becomes "kaa", spoken as one long
                // vowel.
                phrase += kOnsets[static_cast<int>(noise.uniform() * 12) % 12];
                phrase += kNuclei[static_cast<int>(noise.uniform() * 10) % 10];
            }
        }
        Voice v = voice;
        v.pitch *= noise.range(0.9, 1.15);
        Samples p = speak_phrase(phrase, v, ++phraseSeed);
        // The last phrase is cut where the buffer ends. The loop condition keeps frames - at above
        // 0.
        const size_t n = std::min(p.size(), frames - at);
        for (size_t i = 0; i < n; ++i)
            out[at + i] += p[i];
        at += p.size() + synth_frames(noise.range(0.3, 1.8));
    }
    return out;
}
