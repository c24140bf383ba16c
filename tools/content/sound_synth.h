#pragma once
// Small deterministic synthesis toolkit for the sample sounds: a seeded noise
// source, filters, envelopes and a formant voice that speaks a phrase from
// its written form.

#include <cstdint>
#include <string>
#include <vector>

constexpr int SYNTH_RATE = 44100;
constexpr double SYNTH_PI = 3.14159265358979323846;

using Samples = std::vector<float>;

inline size_t synth_frames(double seconds) {
    return static_cast<size_t>(seconds * SYNTH_RATE + 0.5);
}

// Seeded uniform noise (xorshift32); the same seed gives the same sequence.
class SynthNoise {
public:
    explicit SynthNoise(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
        if (state_ == 0) state_ = 1;
    }
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return (next() >> 8) * (1.0 / 16777216.0); } // 0..1
    double bipolar() { return uniform() * 2.0 - 1.0; }              // -1..1
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t state_;
};

// Second-order filter section (direct form I).
class Biquad {
public:
    static Biquad lowpass(double freq, double q);
    static Biquad highpass(double freq, double q);
    static Biquad bandpass(double freq, double q); // peak gain 1
    void setBandpass(double freq, double q);
    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void setNormalised(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass; also used to smooth control values.
class OnePole {
public:
    OnePole() = default;
    OnePole(double freq, double start = 0.0) : value_(start) { setCutoff(freq); }
    void setCutoff(double freq);
    double process(double x) { return value_ += a_ * (x - value_); }
    double value() const { return value_; }

private:
    double a_ = 1.0;
    double value_ = 0.0;
};

// A slowly wandering value in -1..1: the sum of a few sines of unrelated periods.
class SlowWobble {
public:
    SlowWobble(SynthNoise& noise, double minPeriod, double maxPeriod);
    double at(double seconds) const;

private:
    double freq_[3], phase_[3];
};

// Attack-decay envelope at time t: linear rise over attack, then exponential
// decay with the given time constant (all in seconds).
double env_attack_decay(double t, double attack, double decay);

// Smooth rise and fall over the given span: 0 outside, 1 in the middle.
double env_window(double t, double start, double rise, double hold, double fall);

// Adds src into dst starting at frame `at`, scaled by gain; grows dst as needed.
void mix_into(Samples& dst, const Samples& src, size_t at, double gain = 1.0);

// Scales so that the largest magnitude is `peak` (a silent buffer stays silent).
void normalise(Samples& s, double peak);

// The level music and loud calls are matched to: the RMS of their sounding
// part (the 50 ms blocks within 30 dB of the loudest), with peaks bent
// softly below SOUND_CEILING. With evenPeaks, the loudness gives up to
// 1.2 dB either way so that the peaks come near one height too (for music;
// a pure call's peak stays where its loudness puts it).
constexpr double SOUND_LOUDNESS = 0.12;
constexpr double SOUND_CEILING = 0.89;
double sounding_rms(const Samples& s, int channels);
void match_loudness(Samples& s, int channels, bool evenPeaks);

// Linear fades over the first and last frames.
void fade_edges(Samples& s, size_t inFrames, size_t outFrames);

// Folds everything past `length` frames back onto the start, so that the
// sound repeats without a seam when played as a loop of `length` frames.
// Works on interleaved samples of the given channel count.
void fold_loop(Samples& s, size_t length, int channels = 1);

// A voice for spoken phrases.
struct Voice {
    double pitch = 115.0;      // base pitch in Hz
    double formantScale = 1.0; // 1.0 adult male; higher for a lighter voice
    double rate = 1.0;         // speaking speed factor
    double breathiness = 0.08; // aspiration mixed into the voiced source
};

// Speaks the letters of a written phrase ('_' and ' ' separate words; digits
// are ignored) with a formant synthesiser; seed varies pitch and timing.
Samples speak_phrase(const std::string& text, const Voice& voice, uint32_t seed);

// Random babble of syllables, for crowds.
Samples babble(double seconds, const Voice& voice, uint32_t seed);
