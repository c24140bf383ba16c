// The sound generator: synthesises every file the sound table names, WAV for
// ".sfx" and Ogg Vorbis for ".sfo" and ".mus", all at 44.1 kHz. The lengths of
// the looped ambience and music fit how the table plays them: every
// cross-fading track reaches its cross-fade point well after the previous copy
// has faded out, and the weighing loop is longer than its random start range.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/file_utils.h"
#include "generator.h"
#include "human_noises.h"
#include "ogg_writer.h"
#include "sound/sound_table.h"
#include "sound_music.h"
#include "sound_synth.h"
#include "speech.h"
#include "wav_writer.h"

namespace {

// File lengths of the long loops, in seconds.
constexpr double kWindSeconds = 40.0;      // id 23: repeats start at 3 s, fade 3 s from 91.6 %
constexpr double kWind2Seconds = 8.0;      // id 24
// The latest random start, 215 s, leaves 30 s of crowd before the end of the file, so shortening
// this below 215 s would put some starts past the end.
constexpr double kWeighingSeconds = 245.0; // id 25: random starts reach 215 s
// Keep this well above 7 s. drilling() uses the same 7 s as its settle time, so the sound has
// reached full depth where the repeats begin.
constexpr double kDrillSeconds = 20.0;     // id 50: repeats start at 7 s

// What synthesise() hands to write_sound(). An empty samples buffer means the sound could not be
// made, and write_sound() then fails before it opens a file.
struct SoundFile {
    Samples samples; // interleaved
    int channels = 1;
    // Used on the Ogg path only; a ".sfx" row is written as WAV and ignores it.
    float quality = 0.1f; // Vorbis quality; long files go lower
};

// Takes the buffer by value and moves it on, so a temporary or an std::move argument reaches the
// SoundFile without copying the samples.
SoundFile mono(Samples s, float quality = 0.1f) {
    return {std::move(s), 1, quality};
}

// ---- menu ----

Samples menu_glag() {
    Samples s(synth_frames(0.14));
    SynthNoise noise(1);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // The factor slides from 1.0 to 0.9 over the first 50 ms, but it multiplies t inside the
        // sine, so the heard pitch drops faster: 420 Hz sinks to about 336 Hz just before 50 ms
        // and then settles at 378 Hz. The phase itself stays continuous, so there is no click at
        // the change.
        const double drop = 1.0 - 0.1 * std::min(1.0, t / 0.05);
        s[i] = static_cast<float>(std::sin(2 * SYNTH_PI * 420 * drop * t) * std::exp(-t / 0.045) +
                                  0.5 * std::sin(2 * SYNTH_PI * 1180 * drop * t) *
                                      std::exp(-t / 0.02) +
                                  0.3 * noise.bipolar() * std::exp(-t / 0.002));
    }
    // The slowest layer is still at about 4 % after 0.14 s (exp(-0.14 / 0.045)), so without the
    // closing fade the sound would end on a small step. Normalising comes last so that the peak is
    // measured on what is left.
    fade_edges(s, 8, synth_frames(0.01));
    normalise(s, 0.7);
    return s;
}

Samples menu_click() {
    Samples s(synth_frames(0.035));
    SynthNoise noise(2);
    // The filter keeps its history between calls, so it has to live outside the loop and be fed
    // exactly once per frame. The high-pass leaves the noise burst as a thin tick above the 2600
    // Hz tone.
    Biquad high = Biquad::highpass(2000, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        s[i] = static_cast<float>(high.process(noise.bipolar()) * std::exp(-t / 0.002) +
                                  0.6 * std::sin(2 * SYNTH_PI * 2600 * t) * std::exp(-t / 0.006));
    }
    fade_edges(s, 4, synth_frames(0.005));
    normalise(s, 0.7);
    return s;
}

// ---- lake ambience ----

Samples shot() {
    Samples s(synth_frames(2.5));
    SynthNoise noise(20);
    OnePole body(1200), rumble(300);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // One noise value feeds all three layers, so the crack, the body and the rumble belong to
        // the same burst. They differ in cutoff and in decay: 4 ms, 120 ms and 800 ms.
        const double w = noise.bipolar();
        s[i] = static_cast<float>(w * std::exp(-t / 0.004) +
                                  2.0 * body.process(w) * std::exp(-t / 0.12) +
                                  3.0 * rumble.process(w) * std::exp(-t / 0.8));
    }
    // Echoes from the far shores.
    Samples echo = s;
    // The echo is copied from the dry shot before anything is mixed back, so both echoes repeat
    // the shot alone and not each other. The low-pass takes off the highs that distance would
    // swallow.
    OnePole soft(600);
    for (float& v : echo)
        v = static_cast<float>(soft.process(v));
    mix_into(s, echo, synth_frames(0.42), 0.35);
    mix_into(s, echo, synth_frames(0.9), 0.18);
    // The later echo makes the buffer grow to 3.4 s (0.9 + 2.5). Cutting back to 2.5 s can leave a
    // hard edge in the tail, which is why the 0.3 s fade follows the cut.
    s.resize(synth_frames(2.5));
    fade_edges(s, 2, synth_frames(0.3));
    normalise(s, 0.85);
    return s;
}

// A voiced call through two resonances: barks and caws.
Samples animal_call(double seconds, double f0Start, double f0End, double formant1, double formant2,
                    double jitter, double noiseMix, uint32_t seed) {
    // The result is not normalised. Callers place several calls in one buffer with their own gains
    // and then normalise the whole, which keeps the calls' relative loudness.
    Samples s(synth_frames(seconds));
    SynthNoise noise(seed);
    Biquad r1 = Biquad::bandpass(formant1, 4), r2 = Biquad::bandpass(formant2, 5);
    double phase = 0, periodJitter = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        const double f0 = (f0Start + (f0End - f0Start) * t / seconds) * periodJitter;
        // Phase is counted in cycles and summed frame by frame, because the pitch changes along
        // the way; multiplying the current pitch by t would bend the glide.
        phase += f0 / SYNTH_RATE;
        // A new jitter is drawn once per period, at the wrap, so the roughness lies between cycles
        // and each cycle keeps a clean shape. One subtraction is enough because a frame advances
        // the phase by far less than a whole cycle.
        if (phase >= 1) {
            phase -= 1;
            periodJitter = 1 + jitter * noise.bipolar();
        }
        const double src = (2 * phase - 1) + noiseMix * noise.bipolar();
        // The envelope lasts 12 ms plus 95 % of the length: for a 0.32 s caw that is 0.316 s, so
        // the call has faded out just before its buffer ends.
        const double env = env_window(t, 0, 0.012, seconds * 0.45, seconds * 0.5);
        s[i] = static_cast<float>((r1.process(src) + 0.7 * r2.process(src)) * env);
    }
    return s;
}

Samples dog() {
    // Three barks, each a little lower than the one before, each with its own seed so that the
    // noise in them differs. The last starts at 0.85 s and ends at 1.04 s, which leaves a short
    // silence at the end.
    Samples s(synth_frames(1.3));
    mix_into(s, animal_call(0.17, 540, 330, 750, 1550, 0.04, 0.4, 21), synth_frames(0.05));
    mix_into(s, animal_call(0.15, 520, 320, 720, 1500, 0.04, 0.4, 22), synth_frames(0.42));
    mix_into(s, animal_call(0.19, 500, 300, 700, 1450, 0.05, 0.45, 23), synth_frames(0.85), 0.8);
    s.resize(synth_frames(1.3));
    normalise(s, 0.8);
    return s;
}

Samples crows(int calls, double pitch, uint32_t seed) {
    const double gap = 0.48;
    // Three calls give 3 * 0.48 + 0.3 = 1.74 s; the last starts at 0.99 s and ends at 1.31 s. The
    // gap is longer than the 0.32 s call, so calls do not overlap.
    Samples s(synth_frames(calls * gap + 0.3));
    for (int c = 0; c < calls; ++c)
        mix_into(s, animal_call(0.32, pitch * 1.05, pitch * 0.9, 1150, 1900, 0.12, 0.6, seed + c),
                 synth_frames(0.03 + c * gap), c == calls - 1 ? 0.8 : 1.0);
    normalise(s, 0.8);
    return s;
}

// The loon's call: a wail that climbs, holds and leaps, wavering as it
// goes, then the rapid tremolo; reedy with overtones and breath, echoed
// by the far shore.
Samples loon() {
    const double seconds = 5.0;
    Samples s(synth_frames(seconds));
    SynthNoise noise(27);
    // The wobble and the breath noise share one generator, so the order in which they draw from it
    // shapes the sound. Moving this line or adding draws before the loop changes the output.
    SlowWobble drift(noise, 0.5, 1.4);
    Biquad breathBand;
    OnePole reed(3800);
    // The pitch contour as (time, Hz) corners, joined smoothly.
    const double corners[][2] = {{0.0, 560},   {0.45, 780}, {1.65, 800}, {1.95, 1030},
                                 {2.95, 1010}, {3.25, 880}, {5.0, 860}};
    constexpr size_t kCorners = sizeof corners / sizeof corners[0];
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // Finds the contour segment that holds t. The k + 2 bound stops at the last pair of
        // corners, so corners[k + 1] stays inside the table even at the very end.
        size_t k = 0;
        while (k + 2 < kCorners && t >= corners[k + 1][0])
            ++k;
        const double span = corners[k + 1][0] - corners[k][0];
        const double u = std::clamp((t - corners[k][0]) / span, 0.0, 1.0);
        // Smoothstep easing, flat at both ends, so the pitch has no kink at a corner. At t = 1.8
        // the segment runs from 1.65 to 1.95 s, u and ease are both 0.5, and f = 800 + 230 * 0.5 =
        // 915 Hz.
        const double ease = u * u * (3 - 2 * u);
        double f = corners[k][1] + (corners[k + 1][1] - corners[k][1]) * ease;
        // A slow waver in the wail; the tremolo's quick beat at the end.
        const double tremolo = t > 3.35 ? std::min(1.0, (t - 3.35) / 0.15) : 0.0;
        const double beat = std::sin(2 * SYNTH_PI * 9.0 * t);
        // Three modulations add up: up to 1.2 % of random drift, 1 % of regular waver and, once
        // the tremolo is in, 6 % at 9 Hz. The same beat drives the loudness below, so pitch and
        // level move together.
        f *= 1 + 0.012 * drift.at(t) + 0.01 * std::sin(2 * SYNTH_PI * 4.2 * t) +
             0.06 * tremolo * beat;
        phase += f / SYNTH_RATE;
        phase -= std::floor(phase);
        // Refreshing the coefficients every 32 frames (about 0.7 ms) saves work and is too fine to
        // hear. Frame 0 passes the test, so the band is set before its first use; a default Biquad
        // would let the noise through unfiltered.
        if ((i & 31) == 0) breathBand.setBandpass(2 * f, 6);
        // At full tremolo the level swings between 1.0 and 0.25, lowest where the beat lifts the
        // pitch most. The window closes at 4.92 s, inside the 5 s buffer.
        const double amp =
            (1 - 0.75 * tremolo * (0.5 + 0.5 * beat)) * env_window(t, 0.02, 0.3, 4.0, 0.6);
        const double p = 2 * SYNTH_PI * phase;
        const double tone = std::sin(p) + 0.5 * std::sin(2 * p) + 0.28 * std::sin(3 * p) +
                            0.12 * std::sin(4 * p) + 0.06 * std::sin(5 * p);
        s[i] = static_cast<float>(reed.process(tone + 1.6 * breathBand.process(noise.bipolar())) *
                                  amp);
    }
    // Copied before mixing, so the two echoes repeat the dry call and not one another.
    Samples echo = s;
    OnePole far(2500);
    for (float& v : echo)
        v = static_cast<float>(far.process(v));
    mix_into(s, echo, synth_frames(0.31), 0.28);
    mix_into(s, echo, synth_frames(0.74), 0.12);
    s.resize(synth_frames(seconds));
    fade_edges(s, 8, synth_frames(0.25));
    // As loud as the music, not a pure tone at full peak.
    match_loudness(s, 1, false);
    return s;
}

// Wind: band-passed noise with wandering colour and gusts, and a thin whistle.
Samples wind(double seconds, double strength, double introSeconds, uint32_t seed) {
    Samples s(synth_frames(seconds));
    SynthNoise noise(seed);
    SlowWobble colour(noise, 3.0, 9.0), gust(noise, 1.5, 5.0), whistleTone(noise, 2.0, 7.0),
        whistleLevel(noise, 2.5, 8.0);
    Biquad band, whistle, dull = Biquad::lowpass(1100, 0.7);
    // Two one-pole filters in series fall off twice as steeply as one, which keeps hiss out of the
    // rumble.
    OnePole darker(500), darker2(500);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        if ((i & 31) == 0) {
            // With strength 1 the centre wanders between 220 and 740 Hz; a lower strength narrows
            // that range around 480 Hz. The whistle band also gets sharper as strength grows.
            band.setBandpass(480 + 260 * colour.at(t) * strength, 0.7);
            whistle.setBandpass(1700 + 450 * whistleTone.at(t), 10 + 6 * strength);
        }
        const double w = noise.bipolar();
        // Gusts move the level between 0.1 and 1.0 at strength 1, and between about 0.24 and 0.87
        // at strength 0.7.
        const double g = 0.55 + 0.45 * gust.at(t) * strength;
        // The negative half of the wobble is cut to zero, so the whistle comes and goes with
        // silent stretches between.
        const double wl = std::max(0.0, whistleLevel.at(t)) * 0.9 * strength;
        // The intro starts at 30 % and reaches full level exactly at introSeconds. The zero test
        // also avoids dividing by zero for a wind without an intro.
        const double intro = introSeconds > 0 ? std::min(1.0, 0.3 + 0.7 * t / introSeconds) : 1.0;
        const double rush = dull.process(band.process(w)) * g;
        const double rumble = darker2.process(darker.process(w)) * g;
        s[i] = static_cast<float>((rush + 1.2 * rumble + wl * whistle.process(w)) * intro);
    }
    // The end gets no fade, so the level holds right up to the last frame.
    fade_edges(s, synth_frames(0.05), 0);
    normalise(s, 0.7);
    return s;
}

// The crowd at the weighing: voices talking over each other, a murmur below
// them and now and then the clank of the scale.
Samples weighing_crowd() {
    const double seconds = kWeighingSeconds;
    Samples s(synth_frames(seconds), 0.0f);
    const Voice voices[] = {
        {105, 1.0, 1.0, 0.1},   {135, 1.04, 1.1, 0.1},  {92, 0.96, 0.9, 0.12},
        {180, 1.15, 1.05, 0.1}, {120, 1.02, 1.15, 0.1},
    };
    // The voices are independent: render them side by side, mix in order.
    constexpr size_t kVoices = sizeof(voices) / sizeof(voices[0]);
    // Each thread writes only its own element, so no lock is needed. The joins below must come
    // before the mixing, which reads the buffers, and before the captured locals go out of scope.
    Samples talk[kVoices];
    std::vector<std::thread> threads;
    for (size_t v = 0; v < kVoices; ++v)
        threads.emplace_back([&, v] { talk[v] = babble(seconds, voices[v], 2501 + v); });
    for (std::thread& t : threads)
        t.join();
    // Mixing by index and not as threads finish keeps the floating-point sums, and so the file,
    // the same whatever the thread timing.
    for (const Samples& b : talk)
        mix_into(s, b, 0, 0.35);
    SynthNoise noise(2510);
    OnePole murmur(300);
    SlowWobble swell(noise, 4.0, 12.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        s[i] +=
            static_cast<float>(0.5 * murmur.process(noise.bipolar()) * (0.7 + 0.3 * swell.at(t)));
    }
    // The murmur loop has already drawn one value per frame from this generator, so changing the
    // file's length also moves the clanks. Starts stop one second before the end, so a 0.6 s clank
    // fits whole.
    for (double at = noise.range(3, 10); at < seconds - 1; at += noise.range(9, 25)) {
        Samples clank(synth_frames(0.6));
        for (size_t i = 0; i < clank.size(); ++i) {
            const double t = static_cast<double>(i) / SYNTH_RATE;
            clank[i] = static_cast<float>((std::sin(2 * SYNTH_PI * 610 * t) +
                                           0.6 * std::sin(2 * SYNTH_PI * 1530 * t) +
                                           0.3 * std::sin(2 * SYNTH_PI * 2910 * t)) *
                                          env_attack_decay(t, 0.002, 0.15));
        }
        mix_into(s, clank, synth_frames(at), 0.25);
    }
    s.resize(synth_frames(seconds));
    fade_edges(s, synth_frames(0.5), 0);
    normalise(s, 0.7);
    return s;
}

// ---- effects of fishing ----

// The auger: a scrape each turn, a grinding buzz and ice chips. The first
// seconds go deeper into the ice; repeats continue from the later part.
// The work is never even: the blades bite and catch, the turns slow under
// the load and speed up again, the hands ease off for a moment and the
// chips come in showers.
Samples drilling() {
    const double seconds = kDrillSeconds, settle = 7.0, turns = 2.2;
    Samples s(synth_frames(seconds));
    SynthNoise noise(50);
    // Where the blades catch: a bite every few seconds that grows and lets go.
    std::vector<std::pair<double, double>> bites; // start, length
    // Starts are at least 1.6 s apart and a bite lasts at most 1.0 s, so bites do not overlap and
    // the inner loop below can simply assign the one that is active. The last one also ends inside
    // the file.
    for (double at = noise.range(1.0, 2.5); at < seconds - 1; at += noise.range(1.6, 4.0))
        bites.push_back({at, noise.range(0.4, 1.0)});
    const double easeAt = noise.range(11.0, 13.0); // the hands shift their grip
    Biquad scrape, chips = Biquad::bandpass(3200, 1.5), top = Biquad::lowpass(5000, 0.7);
    // The 3 Hz smoothing turns the load into something heavy that lags behind effort and bites, so
    // speed, colour and loudness shift gradually together.
    OnePole buzzTone(1500), loadSmooth(3.0);
    SlowWobble wander(noise, 1.0, 3.0), effort(noise, 2.5, 7.0);
    double phase = 0, buzz = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        const double depth = std::min(1.0, t / settle);
        double bite = 0;
        for (const auto& [at, length] : bites)
            if (t >= at && t < at + length) bite = std::sin(SYNTH_PI * (t - at) / length);
        const double load =
            loadSmooth.process(std::clamp(0.35 + 0.25 * effort.at(t) + 0.55 * bite, 0.0, 1.0));
        // For about a third of a second the window is at 1 and ease falls to 0.25: the turning
        // slows to a quarter, and the grind and the chips thin out with it.
        const double ease = 1.0 - 0.75 * env_window(t, easeAt, 0.15, 0.35, 0.25);
        if ((i & 31) == 0)
            scrape.setBandpass(1700 - 500 * depth - 450 * load + 80 * wander.at(t), 2.0);
        // More load means slower turns: a load of 0.35 gives about 2.2 turns a second and a load
        // of 1.0 about 1.5, before the hands ease off or the wobble adds its 3 %.
        phase += turns * (1.15 - 0.45 * load) * ease * (1 + 0.03 * wander.at(t)) / SYNTH_RATE;
        phase -= std::floor(phase);
        // The fourth power narrows the sine into one clear scrape per turn, peaking at half a
        // turn. The 0.35 floor keeps some sound between scrapes.
        const double turn = 0.35 + 0.65 * std::pow(std::sin(SYNTH_PI * phase), 4);
        // The motor-like buzz has its own phase so that it keeps its pitch while the turns slow.
        // Full load at full depth gives 105 * 0.85, about 89 Hz.
        buzz += (95 + 10 * depth) * (1.1 - 0.25 * load) / SYNTH_RATE;
        buzz -= std::floor(buzz);
        const double w = noise.bipolar();
        // A chance per frame, so it depends on the sample rate: at a load of 0.35 it is 0.002, or
        // about 88 chips a second. The second noise value is drawn only when a chip falls, so
        // changing the odds shifts all noise after it.
        const double chip =
            noise.uniform() < (0.0006 + 0.004 * load) * ease ? noise.bipolar() * 8 : 0;
        const double start = std::min(1.0, t / 0.4);
        const double grind = (0.55 + 1.1 * load) * ease;
        s[i] = static_cast<float>(top.process(
            start * (scrape.process(w) * turn * 2.5 * grind +
                     0.35 * buzzTone.process(2 * buzz - 1) * turn * grind + chips.process(chip))));
    }
    normalise(s, 0.7);
    return s;
}

Samples lifting_auger() {
    const double seconds = 1.0;
    Samples s(synth_frames(seconds));
    SynthNoise noise(51);
    Biquad sweep, chips = Biquad::bandpass(2800, 1.2);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // The band climbs from 500 to 1800 Hz over 0.7 s, which is what makes the scrape sound
        // like something being drawn upwards.
        if ((i & 31) == 0) sweep.setBandpass(500 + 1300 * std::min(1.0, t / 0.7), 1.5);
        // The time test comes first, so no chance is drawn during the first 0.35 s. After that
        // about 88 chips a second fall.
        const double chip = t > 0.35 && noise.uniform() < 0.002 ? noise.bipolar() * 6 : 0;
        s[i] =
            static_cast<float>(sweep.process(noise.bipolar()) * env_window(t, 0, 0.15, 0.35, 0.3) +
                               chips.process(chip) * env_window(t, 0.3, 0.05, 0.4, 0.2));
    }
    normalise(s, 0.75);
    return s;
}

// A rising bubble: the sound of something small entering water.
Samples bubble(double f0, double seconds, double decay) {
    Samples s(synth_frames(seconds));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // The pitch rises to 2.5 times f0 within 60 ms and then stays there: 330 Hz ends at 825
        // Hz. The level is left raw, for the caller to mix and normalise.
        phase += f0 * (1 + 1.5 * std::min(1.0, t / 0.06)) / SYNTH_RATE;
        s[i] =
            static_cast<float>(std::sin(2 * SYNTH_PI * phase) * env_attack_decay(t, 0.001, decay));
    }
    return s;
}

Samples through_ice() {
    const double seconds = 0.9;
    Samples s(synth_frames(seconds));
    SynthNoise noise(52);
    OnePole gush(800);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        const double w = noise.bipolar();
        // The splash is a 12 ms burst; the duller gush starts 20 ms behind it and outlasts it with
        // a 250 ms decay.
        s[i] = static_cast<float>(w * env_attack_decay(t, 0.001, 0.012) +
                                  3.0 * gush.process(w) * env_attack_decay(t - 0.02, 0.03, 0.25));
    }
    // Five small bubbles start between 80 and 600 ms. Each lasts 150 ms, so the latest ends by
    // 0.75 s, inside the 0.9 s buffer.
    for (int b = 0; b < 5; ++b)
        mix_into(s, bubble(noise.range(280, 700), 0.15, 0.04), synth_frames(noise.range(0.08, 0.6)),
                 0.5);
    s.resize(synth_frames(seconds));
    fade_edges(s, 2, synth_frames(0.05));
    normalise(s, 0.75);
    return s;
}

Samples lure_splash(int n) {
    const double seconds = 0.4;
    SynthNoise noise(540 + n);
    // The main bubble also sets the buffer's length. The six slots pass n from 0 to 5, so its
    // starting pitch goes from 330 to 605 Hz and each lure sounds different.
    Samples s = bubble(330 + 55 * n, seconds, 0.05);
    Biquad high = Biquad::highpass(2000, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        s[i] += static_cast<float>(0.5 * high.process(noise.bipolar()) *
                                   env_attack_decay(t, 0.002, 0.04));
    }
    mix_into(s, bubble(noise.range(600, 900), 0.12, 0.025), synth_frames(noise.range(0.06, 0.15)),
             0.35);
    s.resize(synth_frames(seconds));
    fade_edges(s, 2, synth_frames(0.03));
    normalise(s, 0.7);
    return s;
}

Samples footstep(int n) {
    const double seconds = 0.25;
    Samples s(synth_frames(seconds));
    SynthNoise noise(700 + n);
    Biquad crunch = Biquad::bandpass(2200 + 250 * n, 0.8);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // Snow crystals give way in a dense burst that thins out.
        const double density = 0.08 * std::exp(-t / 0.05);
        // Each frame has a chance of one loud grain: 8 % at the start, about 3500 a second, and
        // near 1 % after 100 ms. The faint noise added below fills the gaps between grains.
        const double grain = noise.uniform() < density ? noise.bipolar() * 4 : 0;
        s[i] = static_cast<float>(
            crunch.process(grain + 0.1 * noise.bipolar() * std::exp(-t / 0.04)) +
            0.6 * std::sin(2 * SYNTH_PI * (80 + 6 * n) * t) * env_attack_decay(t, 0.003, 0.03));
    }
    fade_edges(s, 2, synth_frames(0.03));
    normalise(s, 0.7);
    return s;
}

// ---- people's small noises ----

Samples noise_burst(double seconds, double freq, double q, double attack, double decay,
                    uint32_t seed) {
    // Left unnormalised, because sneeze() and spit() set the balance of their layers through the
    // mix gains.
    Samples s(synth_frames(seconds));
    SynthNoise noise(seed);
    Biquad band = Biquad::bandpass(freq, q);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        s[i] =
            static_cast<float>(band.process(noise.bipolar()) * env_attack_decay(t, attack, decay));
    }
    return s;
}

Samples sneeze(uint32_t seed) {
    Voice v{190, 1.05, 0.8, 0.35};
    Samples s = speak_phrase("haa_ha", v, seed);
    // The end of the spoken intake has to be taken before mixing, since mix_into() makes s grow.
    // The burst starts right there and the voiced part follows 20 ms later, under it.
    const size_t at = s.size();
    mix_into(s, noise_burst(0.35, 3800, 0.7, 0.008, 0.09, seed), at, 0.9);
    Voice u{230, 1.05, 1.2, 0.3};
    mix_into(s, speak_phrase("uu", u, seed + 1), at + synth_frames(0.02), 0.4);
    normalise(s, 0.7);
    return s;
}

Samples yawn(uint32_t seed) {
    // A rate of 0.28 stretches the vowels to several times their normal length, which turns the
    // syllables into a yawn.
    Voice v{175, 1.0, 0.28, 0.25};
    Samples s = speak_phrase("haaao", v, seed);
    normalise(s, 0.6);
    return s;
}

Samples breath(double inhale, double exhale, uint32_t seed) {
    const double seconds = inhale + exhale + 0.3;
    Samples s(synth_frames(seconds));
    SynthNoise noise(seed);
    Biquad b1 = Biquad::bandpass(900, 0.7), b2 = Biquad::bandpass(1800, 1.5);
    OnePole soft(1200);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        const double w = noise.bipolar();
        // For 0.5 s in and 0.8 s out, the intake runs from 0.02 to 0.52 s and the outflow from
        // 0.65 to 1.45 s in a 1.6 s buffer, with a short pause between. The intake has no hold, so
        // it swells and falls at once.
        const double in = env_window(t, 0.02, inhale * 0.5, 0, inhale * 0.5);
        const double out = env_window(t, inhale + 0.15, exhale * 0.2, exhale * 0.2, exhale * 0.6);
        s[i] = static_cast<float>((b1.process(w) + 0.5 * b2.process(w)) * in * 0.7 +
                                  soft.process(w) * out);
    }
    normalise(s, 0.55);
    return s;
}

Samples blow_nose(uint32_t seed) {
    const double seconds = 0.8;
    Samples s(synth_frames(seconds));
    SynthNoise noise(seed);
    Biquad hiss = Biquad::bandpass(1200, 1.5), honk = Biquad::bandpass(620, 5);
    double phase = 0, flutter = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // A new random level between 0.6 and 1.0 every 1470 frames, 30 times a second, gives the
        // flapping. Frame 0 draws one too, so the initial value is not heard.
        if (i % synth_frames(1.0 / 30) == 0) flutter = 0.6 + 0.4 * noise.uniform();
        phase += 330 * (1 - 0.15 * t) / SYNTH_RATE;
        phase -= std::floor(phase);
        const double env = env_window(t, 0.03, 0.05, 0.4, 0.25) * flutter;
        s[i] = static_cast<float>(
            (hiss.process(noise.bipolar()) + 0.6 * honk.process(2 * phase - 1)) * env);
    }
    normalise(s, 0.65);
    return s;
}

Samples spit(uint32_t seed) {
    Samples s(synth_frames(0.4));
    mix_into(s, noise_burst(0.06, 1200, 1.0, 0.001, 0.008, seed), synth_frames(0.02));
    mix_into(s, noise_burst(0.2, 3600, 1.2, 0.01, 0.05, seed + 1), synth_frames(0.05), 0.6);
    Voice v{150, 1.0, 1.6, 0.2};
    mix_into(s, speak_phrase("u", v, seed), synth_frames(0.05), 0.25);
    s.resize(synth_frames(0.4));
    fade_edges(s, 2, synth_frames(0.03));
    normalise(s, 0.65);
    return s;
}

Samples zip(uint32_t seed) {
    const double seconds = 0.55;
    Samples clicks(synth_frames(seconds));
    SynthNoise noise(seed);
    // Click times speed up as the zip runs: the step uses the old rate, then the rate grows by 8
    // %, so clicks fall at 0.03 s, 0.05 s, 0.0685 s and so on until 170 a second. Stopping 50 ms
    // before the end keeps the index inside the buffer and lets the last click ring.
    for (double t = 0.03, rate = 50; t < seconds - 0.05;
         t += 1.0 / rate, rate = std::min(170.0, rate * 1.08))
        clicks[synth_frames(t)] = static_cast<float>(1 + 0.3 * noise.bipolar());
    Samples s(clicks.size());
    // The clicks are single-sample impulses; the band-pass makes each one ring briefly, which
    // gives the teeth their tone.
    Biquad band = Biquad::bandpass(3200, 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(band.process(clicks[i]));
    normalise(s, 0.6);
    return s;
}

Samples rubbing_hands(uint32_t seed) {
    const double seconds = 0.9;
    Samples s(synth_frames(seconds));
    SynthNoise noise(seed);
    Biquad band = Biquad::bandpass(2200, 0.8);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // Squaring the sine makes both half-waves positive, so 3.5 Hz gives seven strokes a
        // second.
        const double stroke = std::pow(std::sin(2 * SYNTH_PI * 3.5 * t), 2);
        s[i] = static_cast<float>(band.process(noise.bipolar()) * stroke *
                                  env_window(t, 0, 0.1, 0.6, 0.2));
    }
    normalise(s, 0.55);
    return s;
}

Samples mitten(uint32_t seed) {
    const double seconds = 0.45;
    Samples s(synth_frames(seconds));
    SynthNoise noise(seed);
    OnePole thud(400);
    Biquad rustle = Biquad::bandpass(1500, 1);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        const double w = noise.bipolar();
        // Two soft thuds at 20 and 200 ms, the second at 70 %, over a quiet rustle. Both layers
        // are filtered from the same noise value.
        s[i] = static_cast<float>(4 * thud.process(w) *
                                      (env_attack_decay(t - 0.02, 0.004, 0.03) +
                                       0.7 * env_attack_decay(t - 0.2, 0.004, 0.03)) +
                                  0.3 * rustle.process(w) * env_window(t, 0, 0.05, 0.25, 0.1));
    }
    normalise(s, 0.6);
    return s;
}

Samples velcro(double seconds, double density, uint32_t seed) {
    Samples s(synth_frames(seconds));
    SynthNoise noise(seed);
    Biquad high = Biquad::highpass(1500, 0.7), band = Biquad::bandpass(3000, 0.5);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        const double env = env_window(t, 0.01, 0.05, seconds * 0.6, seconds * 0.25);
        // The envelope scales the chance of a grain and not its size, so the strip starts and ends
        // with fewer rips, each as sharp as the rest.
        const double grain = noise.uniform() < density * env ? noise.bipolar() * 3 : 0;
        s[i] = static_cast<float>(band.process(high.process(grain)));
    }
    normalise(s, 0.6);
    return s;
}

// ---- speech ----

// The speech set of a remark; 0 for the people's remark outside the sets.
int speech_set_of(int id) {
    // The ranges leave gaps on purpose of the numbering: an id between sets, such as 155, or one
    // below 130 falls through to 0.
    if (id >= 130 && id <= 153) return 1;
    if (id >= 160 && id <= 194) return 2;
    if (id >= 210 && id <= 236) return 3;
    if (id >= 250 && id <= 269) return 4;
    if (id >= 280 && id <= 308) return 5;
    if (id >= 320 && id <= 353) return 6;
    return 0;
}

// The people's noise of a base name, or an empty buffer when it names none.
Samples people_noise(const std::string& name, uint32_t seed) {
    // Prefix tests cover every numbered take of a noise, which then differ through the seed alone.
    // Exact names are used where a take needs its own lengths, pitch or count.
    if (name.starts_with("aivastus")) return sneeze(seed);
    if (name.starts_with("haukotus")) return yawn(seed);
    if (name == "hengays_02") return breath(0.5, 0.8, seed);
    if (name == "hengays_03") return breath(0.6, 1.0, seed);
    if (name.starts_with("niistaa")) return blow_nose(seed);
    if (name == "royhtaisy_01") return human_burp(0.45, 78, seed);
    if (name == "royhtaisy_02") return human_burp(0.65, 70, seed);
    if (name == "royhtaisy_03") return human_burp(0.35, 88, seed);
    if (name.starts_with("sylkaisy")) return spit(seed);
    if (name.starts_with("vetoketju")) return zip(seed);
    if (name == "yskahdys_01") return human_cough(2, 125, seed);
    if (name == "yskahdys_02") return human_cough(3, 115, seed);
    if (name.starts_with("kadet")) return rubbing_hands(seed);
    if (name.starts_with("rukkas")) return mitten(seed);
    if (name == "tarra_01") return velcro(0.6, 0.05, seed);
    if (name == "tarra_02") return velcro(0.4, 0.08, seed);
    // Empty is a signal and not an error: synthesise() then goes on to treat the row as a remark
    // to be spoken.
    return {};
}

// ---- music ----

SoundFile music(int id) {
    MusicPlan plan;
    switch (id) {
    case 90:
        plan = {90, 62, true, 96, 112, 0, 0.0};
        break; // D minor menu track, 280 s
    case 91:
        plan = {91, 67, false, 84, 56, 1, 0.0};
        break; // G major results, bells, 160 s
    case 92:
        plan = {92, 57, true, 120, 64, 2, 0.0};
        break; // A minor network loading, driving, 128 s
    case 93:
        plan = {93, 65, false, 100, 96, 0, 0.0};
        break; // menu, 230 s
    default:
        plan = {94, 64, true, 90, 84, 3, 0.0};
        break; // menu, 224 s
    }
    // The cross-fading menu track carries its ringing past the cross-fade point.
    if (const SoundTableRow* row = sound_table_row(id);
        row && row->playType == SOUND_PLAY_CROSSFADE)
        plan.crossFadeAt = row->crossFadeAt;
    std::string error;
    Samples tune = music_render(plan, &error);
    // The failure is reported here, but the empty buffer is still returned; write_sound() sees it
    // and counts the file as failed.
    if (tune.empty()) std::fprintf(stderr, "sounds: cannot play music %d: %s\n", id, error.c_str());
    return {std::move(tune), 2, 0.0f};
}

// ---- one slot ----

SoundFile synthesise(const SoundTableRow& row) {
    const int id = row.id;
    std::string name;
    // The base name without its extension is the key for the noises and for the remark texts
    // further down.
    path_split_name_ext(row.fileName, &name, nullptr);
    switch (id) {
    case 0:
        return mono(menu_glag());
    case 1:
        return mono(menu_click());
    case 20:
        return mono(shot());
    case 21:
        return mono(dog());
    case 22:
        return mono(crows(3, 420, 220));
    case 23:
        return mono(wind(kWindSeconds, 0.7, 2.5, 23), 0.0f);
    case 24:
        return mono(wind(kWind2Seconds, 1.0, 0.0, 24), 0.0f);
    case 25:
        return mono(weighing_crowd(), -0.1f);
    case 26:
        return mono(crows(2, 360, 260));
    case 27:
        return mono(loon());
    case 28:
        return mono(bass_loop(120, 4, 28), 0.0f);
    case 50:
        return mono(drilling(), 0.0f);
    case 51:
        return mono(lifting_auger());
    case 52:
        return mono(through_ice());
    default:
        break;
    }
    if (id >= 54 && id <= 59) return mono(lure_splash(id - 54));
    if (id >= 70 && id <= 73) return mono(footstep(id - 70));
    if (id >= 90 && id <= 94) return music(id);
    // A row in this range that names no known noise drops through to the speech code at the end,
    // where its set is 0.
    if (id >= 100 && id <= 119) {
        Samples s = people_noise(name, static_cast<uint32_t>(id));
        if (!s.empty()) return mono(std::move(s));
    }
    // A cough, a burp or a hummed tune among the remarks is the sound itself.
    if (id >= 130) {
        Samples s = human_remark_noise(name, speech_set_of(id), static_cast<uint32_t>(id));
        if (!s.empty()) {
            speech_match_level(s);
            return mono(std::move(s), 0.0f);
        }
    }
    // A remark: its words in its set's voice. No murmur stands in for a
    // remark espeak-ng cannot say: the build fails with the clip's name.
    const std::string_view text = speech_remark_text(name);
    // The message is preset for the case of an empty text, where the || skips the call to the
    // speech engine and nothing else would fill it in.
    Samples spoken;
    std::string error = "no words for this remark";
    if (text.empty() ||
        !speak_with_espeak(text, speech_voice_of_set(speech_set_of(id)), &spoken, &error)) {
        std::fprintf(stderr, "sounds: cannot speak %s: %s\n", row.fileName, error.c_str());
        return {};
    }
    return mono(std::move(spoken), 0.0f);
}

std::vector<int16_t> to_pcm16(const Samples& s) {
    std::vector<int16_t> out(s.size());
    // Clamping comes before the conversion because a value outside the 16-bit range would not
    // survive the cast. Full scale is symmetrical: 1.0 gives 32767 and -1.0 gives -32767.
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

int write_sound(const std::filesystem::path& root, const SoundTableRow& row) {
    const std::filesystem::path path = root / row.fileName;
    std::error_code ec;
    // Several workers may reach this for the same folder at once. A folder that already exists is
    // not an error, so whoever comes second carries on.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return -1;
    const SoundFile f = synthesise(row);
    if (f.samples.empty()) return -1;
    if (std::string_view(row.fileName).ends_with(".sfx"))
        return wav_write_pcm16(path, to_pcm16(f.samples), f.channels, SYNTH_RATE);
    // A fixed serial per slot keeps the bytes the same from run to run.
    return ogg_vorbis_write(path, f.samples, f.channels, SYNTH_RATE, f.quality,
                            0x50560000u + static_cast<uint32_t>(row.id));
}

// Rough cost, so the long files start first.
double work_estimate(const SoundTableRow& row) {
    // Relative weights, used only for sorting. The crowd comes first at 245 * 4 = 980, since it
    // renders five voices; then the music at 290 and 200, the other loops by length, and 1 for
    // everything else.
    switch (row.id) {
    case 25:
        return kWeighingSeconds * 4;
    case 50:
        return kDrillSeconds;
    case 23:
        return kWindSeconds;
    case 24:
        return kWind2Seconds;
    default:
        return row.id == 90 ? 290 : row.id >= 91 && row.id <= 94 ? 200 : 1;
    }
}

int write_sounds(const std::filesystem::path& root) {
    const std::span<const SoundTableRow> rows = sound_table_rows();
    std::vector<const SoundTableRow*> order;
    // The loop takes references so that the stored pointers refer to the table's own rows and not
    // to a copy that dies with each pass.
    for (const SoundTableRow& r : rows)
        order.push_back(&r);
    std::stable_sort(order.begin(), order.end(),
                     [](const SoundTableRow* a, const SoundTableRow* b) {
                         return work_estimate(*a) > work_estimate(*b);
                     });

    // Each file depends only on its own row, so the order of work does not
    // change any byte.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto worker = [&] {
        // fetch_add() gives each index to exactly one worker, so no file is written twice. A
        // worker stops when it draws an index past the end.
        for (size_t i; (i = next.fetch_add(1)) < order.size();) {
            if (write_sound(root, *order[i]) != 0) {
                std::fprintf(stderr, "sounds: cannot write %s\n", order[i]->fileName);
                // A failed file does not stop the others, so one run reports every sound that
                // cannot be made.
                failures.fetch_add(1);
            }
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1. The
    // calling thread works too, so the pool holds one thread fewer than this.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    // The workers use order, next and failures by reference, so they must all be joined before the
    // result is read and these locals are destroyed.
    for (std::thread& t : pool)
        t.join();
    return failures.load() == 0 ? 0 : -1;
}

} // namespace

REGISTER_CONTENT_GENERATOR("sounds", write_sounds);
