#include "human_noises.h"

#include <algorithm>
#include <cmath>

namespace {

// The speaking pitch of each speech set's fisherman in Hz (0: outside the sets).
constexpr double kSetPitch[7] = {120, 108, 124, 150, 205, 116, 94};

// Derivative-free Rosenberg glottal flow at phase 0..1.
double glottal_flow(double phase) {
    if (phase < 0.4) return 0.5 * (1.0 - std::cos(SYNTH_PI * phase / 0.4));
    if (phase < 0.56) return std::cos(SYNTH_PI * (phase - 0.4) / 0.32);
    return 0.0;
}

} // namespace

Samples human_cough(int coughs, double voicePitch, uint32_t seed) {
    SynthNoise noise(seed);
    // Each cough a little weaker and the gaps uneven, as a real fit goes.
    std::vector<double> starts;
    double at = 0.03;
    for (int c = 0; c < coughs; ++c) {
        starts.push_back(at);
        at += noise.range(0.21, 0.3);
    }
    Samples s(synth_frames(at + 0.25));
    // The burst of each cough opens through a broad throat, then the
    // breath runs out through an 'ö'-like mouth.
    Biquad burst = Biquad::bandpass(1400, 0.6), f1 = Biquad::bandpass(520, 2.5),
           f2 = Biquad::bandpass(1500, 3.0), f3 = Biquad::bandpass(2600, 4.0);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        double crack = 0, breath = 0, voiced = 0, f0 = voicePitch;
        for (int c = 0; c < coughs; ++c) {
            const double u = t - starts[static_cast<size_t>(c)];
            if (u < 0 || u > 0.25) continue;
            const double weight = 1.0 - 0.18 * c;
            crack += weight * env_attack_decay(u, 0.003, 0.012);
            breath += weight * env_attack_decay(u, 0.008, 0.075);
            // The voice catches only at the start of the burst and falls.
            voiced += weight * env_attack_decay(u - 0.006, 0.01, 0.035);
            f0 = voicePitch * (1.25 - 0.5 * std::min(1.0, u / 0.12));
        }
        phase += f0 / SYNTH_RATE;
        phase -= std::floor(phase);
        const double w = noise.bipolar();
        const double throat = f1.process(w) + 0.7 * f2.process(w) + 0.35 * f3.process(w);
        s[i] = static_cast<float>(2.2 * crack * burst.process(w) + breath * throat +
                                  0.12 * voiced * (glottal_flow(phase) - 0.3));
    }
    fade_edges(s, 8, synth_frames(0.03));
    normalise(s, 0.7);
    return s;
}

Samples human_burp(double seconds, double pitch, uint32_t seed) {
    Samples s(synth_frames(seconds + 0.1));
    SynthNoise noise(seed);
    Biquad r1 = Biquad::bandpass(480, 5), r2 = Biquad::bandpass(850, 6);
    double phase = 0, period = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        phase += pitch * period / SYNTH_RATE;
        double pulse = 0;
        if (phase >= 1) {
            phase -= 1;
            period = 1 + 0.25 * noise.bipolar();
            pulse = 6;
        }
        const double env = env_window(t, 0.02, 0.04, seconds * 0.5, seconds * 0.45);
        s[i] = static_cast<float>((r1.process(pulse) + 0.6 * r2.process(pulse)) * env);
    }
    normalise(s, 0.7);
    return s;
}

Samples human_hum(double voicePitch, uint32_t seed) {
    SynthNoise noise(seed);
    // "Ti-di ti-tii tii": two quick notes, a quick and a long one, a long
    // last one; semitones over the speaker's pitch.
    struct HumNote {
        double length;
        int semitones;
    };
    const HumNote tune[] = {{0.15, 7}, {0.15, 4}, {0.15, 7}, {0.38, 11}, {0.6, 9}};
    double total = 0.04;
    for (const HumNote& n : tune)
        total += n.length;
    Samples s(synth_frames(total + 0.15));
    // A closed mouth: the nasal murmur's low resonance, a weak upper one and
    // the lips' damping above.
    Biquad nasal = Biquad::bandpass(300, 3.0), upper = Biquad::bandpass(2300, 6.0);
    OnePole lips(1800), glide(25, voicePitch);
    SlowWobble drift(noise, 0.4, 1.1);
    double phase = 0, prevFlow = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        double start = 0.04, target = voicePitch, level = 0;
        for (const HumNote& n : tune) {
            if (t >= start && t < start + n.length) {
                const double u = t - start;
                target = voicePitch * std::pow(2.0, n.semitones / 12.0);
                // Each note swells in and dips before the next: the syllables.
                level =
                    std::min(1.0, u / 0.03) * (0.55 + 0.45 * std::min(1.0, (n.length - u) / 0.05));
                if (n.length > 0.3 && u > 0.15)
                    target *= 1 + 0.012 * std::sin(2 * SYNTH_PI * 5.5 * u);
                break;
            }
            start += n.length;
        }
        if (t >= start && t < start + 0.12) level = std::max(0.0, 1.0 - (t - start) / 0.12);
        const double f0 = glide.process(target) * (1 + 0.006 * drift.at(t));
        phase += f0 / SYNTH_RATE;
        if (phase >= 1) phase -= 1;
        const double flow = glottal_flow(phase);
        const double excitation = (flow - prevFlow) * (SYNTH_RATE / f0) * 0.5;
        prevFlow = flow;
        const double source = level * (excitation + 0.04 * noise.bipolar());
        s[i] =
            static_cast<float>(lips.process(nasal.process(source) + 0.25 * upper.process(source)));
    }
    fade_edges(s, 16, synth_frames(0.03));
    normalise(s, 0.7);
    return s;
}

Samples human_remark_noise(std::string_view baseName, int set, uint32_t seed) {
    const double pitch = kSetPitch[std::clamp(set, 0, 6)];
    if (baseName == "Yska") return human_cough(2, pitch, seed);
    if (baseName == "yskintaa") return human_cough(3, pitch, seed);
    if (baseName == "royh") return human_burp(0.55, pitch * 0.7, seed);
    if (baseName == "tidititiitii") return human_hum(pitch, seed);
    return {};
}
