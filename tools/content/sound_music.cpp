#include "sound_music.h"

#include "sound_fluid.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

enum Instrument { LEAD, BASS, PAD, BELL, KICK, HAT };

struct Note {
    double start, dur; // seconds
    int midi;
    double velocity;
    Instrument instrument;
    double pan; // -1 left .. 1 right
};

double midi_hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

int scale_midi(const MusicPlan& p, int degree, int octaveShift) {
    const int* scale = p.minor ? kMinor : kMajor;
    const int oct = (degree >= 0 ? degree / 7 : (degree - 6) / 7);
    const int d = degree - oct * 7;
    return p.rootMidi + 12 * (oct + octaveShift) + scale[d];
}

// Adds one note into the interleaved stereo buffer.
void render_note(Samples& out, const Note& n, SynthNoise& noise) {
    const double f = midi_hz(n.midi);
    double release = 0.12, tailDur = n.dur;
    switch (n.instrument) {
    case PAD:
        release = 0.6;
        break;
    case BELL:
        tailDur = std::max(n.dur, 1.6);
        release = 0.05;
        break;
    case KICK:
        tailDur = 0.35;
        release = 0.01;
        break;
    case HAT:
        tailDur = 0.06;
        release = 0.01;
        break;
    default:
        break;
    }
    const size_t start = synth_frames(n.start);
    const size_t frames = synth_frames(tailDur + release);
    if (out.size() < (start + frames) * 2) out.resize((start + frames) * 2, 0.0f);
    const double gl = std::cos((n.pan + 1) * SYNTH_PI / 4),
                 gr = std::sin((n.pan + 1) * SYNTH_PI / 4);
    double ph1 = 0, ph2 = 0, ph3 = 0;
    OnePole padTone(1400), padToneRight(1400);
    Biquad hatHigh = Biquad::highpass(7000, 0.7);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SYNTH_RATE;
        // Gate: on for the note, then a linear release.
        const double gate = t < tailDur ? 1.0 : std::max(0.0, 1.0 - (t - tailDur) / release);
        double v = 0, vr = 0;
        bool stereoVoice = false;
        switch (n.instrument) {
        case LEAD: {
            const double vib = t > 0.2 ? 1.0 + 0.004 * std::sin(2 * SYNTH_PI * 5.2 * t) : 1.0;
            ph1 += f * vib / SYNTH_RATE;
            ph1 -= std::floor(ph1);
            const double tri = 4.0 * std::fabs(ph1 - 0.5) - 1.0;
            const double env = std::min(1.0, t / 0.012) * (0.65 + 0.35 * std::exp(-t / 0.18));
            v = (tri + 0.25 * std::sin(4 * SYNTH_PI * ph1)) * env;
            break;
        }
        case BASS: {
            ph1 += f / SYNTH_RATE;
            ph1 -= std::floor(ph1);
            const double env = std::min(1.0, t / 0.006) * (0.4 + 0.6 * std::exp(-t / 0.35));
            v = (std::sin(2 * SYNTH_PI * ph1) + 0.3 * std::sin(4 * SYNTH_PI * ph1) +
                 0.12 * std::sin(6 * SYNTH_PI * ph1)) *
                env;
            break;
        }
        case PAD: {
            // Three detuned saws; the two channels are detuned apart for width.
            ph1 += f * 0.997 / SYNTH_RATE;
            ph2 += f * 1.003 / SYNTH_RATE;
            ph3 += f * 2.0 / SYNTH_RATE;
            ph1 -= std::floor(ph1);
            ph2 -= std::floor(ph2);
            ph3 -= std::floor(ph3);
            const double env = std::min(1.0, t / 0.35);
            const double s1 = 2 * ph1 - 1, s2 = 2 * ph2 - 1, s3 = 2 * ph3 - 1;
            v = padTone.process(s1 + 0.3 * s3) * env;
            vr = (s2 + 0.3 * s3) * env;
            stereoVoice = true;
            break;
        }
        case BELL: {
            const double env = std::min(1.0, t / 0.003);
            v = (std::sin(2 * SYNTH_PI * f * t) * std::exp(-t / 0.7) +
                 0.35 * std::sin(2 * SYNTH_PI * f * 2.76 * t) * std::exp(-t / 0.25) +
                 0.15 * std::sin(2 * SYNTH_PI * f * 5.4 * t) * std::exp(-t / 0.1)) *
                env;
            break;
        }
        case KICK: {
            const double sweep = 45.0 + 85.0 * std::exp(-t / 0.04);
            ph1 += sweep / SYNTH_RATE;
            v = std::sin(2 * SYNTH_PI * ph1) * std::exp(-t / 0.12) * std::min(1.0, t / 0.002);
            break;
        }
        case HAT:
            v = hatHigh.process(noise.bipolar()) * std::exp(-t / 0.018);
            break;
        }
        v *= gate * n.velocity;
        const size_t at = (start + i) * 2;
        if (stereoVoice) {
            vr = padToneRight.process(vr) * gate * n.velocity;
            out[at] += static_cast<float>(v * gl * 1.2);
            out[at + 1] += static_cast<float>(vr * gr * 1.2);
        } else {
            out[at] += static_cast<float>(v * gl);
            out[at + 1] += static_cast<float>(v * gr);
        }
    }
}

// Rhythms of one bar in beats.
const std::vector<std::vector<double>> kRhythms = {
    {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {2, 1, 1}, {0.5, 0.5, 1, 2}, {1, 1, 2}, {1, 0.5, 0.5, 2},
};

// A four-bar motif in scale degrees over a progression.
struct MotifNote {
    double at, len;
    int degree;
};

std::vector<MotifNote> make_motif(const int prog[4], SynthNoise& noise, int startDegree) {
    std::vector<MotifNote> motif;
    int degree = startDegree;
    for (int b = 0; b < 4; ++b) {
        const int chord = prog[b];
        const auto& rhythm = kRhythms[static_cast<size_t>(noise.uniform() * kRhythms.size())];
        double at = b * 4.0;
        for (size_t k = 0; k < rhythm.size(); ++k) {
            if (k == 0) {
                // Strong beat: the nearest chord tone.
                int best = chord;
                for (int c : {chord, chord + 2, chord + 4, chord + 7, chord + 9, chord + 11})
                    if (std::abs(c - degree) < std::abs(best - degree)) best = c;
                degree = best;
            } else {
                static const int kSteps[] = {-2, -1, -1, 1, 1, 2, 0, 3};
                degree += kSteps[static_cast<int>(noise.uniform() * 8) & 7];
            }
            degree = std::clamp(degree, 0, 11);
            motif.push_back({at, rhythm[k], degree});
            at += rhythm[k];
        }
    }
    return motif;
}

// The tune's form, one letter a four-bar section: A and B the two themes
// (a and b their answers: a changed ending, an inverted line), C and c the
// bridge (sparse, then whole) and Z the closing A that settles on the key
// note so the loop starts again from home. Each section differs from every
// earlier one, so a long loop never repeats itself within its length.
std::string form_of(int sections) {
    static const char kForm[] = "AaBbACBaaBcbCAbBcaCb";
    std::string form;
    for (int k = 0; k + 1 < sections; ++k)
        form += kForm[static_cast<size_t>(k) % (sizeof kForm - 1)];
    form += 'Z';
    return form;
}

// How strongly a section plays, 0.5 (resting) to 1: the sparse bridge
// rests, the themes build over each run of four sections and peak at its
// end, the whole bridge carries the peak on and the closing section
// settles. Velocities follow it, and the resting sections leave out the
// drums and the bells, so that the tune breathes by several decibels.
double section_energy(char kind, int sec) {
    switch (kind) {
    case 'C':
        return 0.5;
    case 'c':
        return 0.9;
    case 'Z':
        return 0.62;
    default:
        break;
    }
    static const double kBuild[4] = {0.62, 0.76, 0.9, 1.0};
    return kBuild[sec % 4];
}

std::vector<Note> compose(const MusicPlan& p) {
    SynthNoise noise(p.seed);
    const double beat = 60.0 / p.bpm;
    const double bar = 4 * beat;
    std::vector<Note> notes;

    static const int kMinorProg[3][4] = {{0, 5, 2, 6}, {0, 3, 6, 2}, {5, 3, 4, 0}};
    static const int kMajorProg[3][4] = {{0, 4, 5, 3}, {0, 3, 0, 4}, {5, 3, 1, 4}};
    const int(*prog)[4] = p.minor ? kMinorProg : kMajorProg;
    const int variant = static_cast<int>(noise.uniform() * 2) & 1;
    const int* themeProg[3] = {prog[variant], prog[1 - variant], prog[2]};
    const std::vector<MotifNote> motifs[3] = {make_motif(themeProg[0], noise, 4),
                                              make_motif(themeProg[1], noise, 6),
                                              make_motif(themeProg[2], noise, 2)};

    const double leadLevel = p.style == 1 ? 0.0 : 0.32;
    const int sections = std::max(1, p.bars / 4);
    const std::string form = form_of(sections);
    int seen[128] = {};
    for (int sec = 0; sec < sections; ++sec) {
        const char kind = form[static_cast<size_t>(sec)];
        // How often this letter came before: later rounds add colours.
        const int round = seen[static_cast<unsigned char>(kind)]++;
        const int theme = (kind == 'A' || kind == 'a' || kind == 'Z') ? 0
                          : (kind == 'B' || kind == 'b')              ? 1
                                                                      : 2;
        // The answers, and every second round of a theme, walk the bass.
        const bool answer = kind == 'a' || kind == 'b' || round % 2 == 1;
        const bool sparse = kind == 'C';
        const bool closing = kind == 'Z';
        const int* chords = themeProg[theme];
        const double energy = section_energy(kind, sec);
        const bool resting = energy < 0.6;
        const size_t firstNote = notes.size();
        for (int sb = 0; sb < 4; ++sb) {
            const int b = sec * 4 + sb;
            if (b >= p.bars) break;
            const int chord = chords[sb];
            const double barStart = b * bar;
            // Pad chord, opened up an octave in the bridge's later rounds;
            // the answers hold it in its first inversion.
            const bool inverted = kind == 'a' || kind == 'b';
            for (int k : {inverted ? 2 : 0, inverted ? 4 : 2, inverted ? 7 : 4})
                notes.push_back({barStart, bar * 0.98,
                                 scale_midi(p, chord + k, theme == 2 && round > 0 ? 0 : -1), 0.07,
                                 PAD, 0});
            // Bass: driving eighths, or half notes that walk in the answers.
            if (p.style == 2) {
                for (int e = 0; e < 8; ++e) {
                    const int step = answer ? (e % 4 == 3   ? 2
                                               : e % 4 == 2 ? 4
                                                            : 0)
                                            : (e == 7 ? 4 : 0);
                    notes.push_back({barStart + e * beat / 2, beat * 0.45,
                                     scale_midi(p, chord + step, -2), 0.3, BASS, 0});
                }
                for (int q = 0; q < 4 && !resting; ++q) {
                    if (!sparse || q % 2 == 0)
                        notes.push_back({barStart + q * beat, 0.2, 36, 0.55, KICK, 0});
                    notes.push_back({barStart + q * beat + beat / 2, 0.05, 90, 0.12, HAT, 0.3});
                    if (round % 2 == 1 && q == 3)
                        notes.push_back(
                            {barStart + q * beat + beat * 0.75, 0.05, 90, 0.08, HAT, -0.3});
                }
            } else if (sparse) {
                // Held notes; a later round of the bridge holds the fifth instead.
                notes.push_back({barStart, bar * 0.95,
                                 scale_midi(p, chord + (round % 2 ? 4 : 0), -2), 0.3, BASS, 0});
            } else {
                const int second = answer ? (sb % 2 ? 5 : 2) : (b & 1 ? 4 : 0);
                notes.push_back({barStart, beat * 1.9, scale_midi(p, chord, -2), 0.34, BASS, 0});
                notes.push_back({barStart + 2 * beat, beat * 1.9, scale_midi(p, chord + second, -2),
                                 0.3, BASS, 0});
            }
            // Melody from the section's motif.
            const std::vector<MotifNote>& motif = motifs[theme];
            int index = 0;
            for (const MotifNote& m : motif) {
                if (static_cast<int>(m.at / 4) != sb) continue;
                ++index;
                if (sparse && index % 2 == 0) continue; // the bridge thins the line
                int deg = m.degree;
                if (kind == 'b') deg = std::clamp(2 * motif.front().degree - deg, 0, 11);
                if (kind == 'a' && sb == 3)
                    deg = m.at == std::floor(m.at / 4) * 4 ? chord : deg - 1;
                if (round > 0 && index % 3 == round % 3) deg += 2;       // later rounds lift notes
                if (closing && sb == 3 && m.at + m.len >= 16.0) deg = 7; // settle on the key note
                const double start = barStart + (m.at - sb * 4) * beat;
                const double len = m.len * beat * (sparse ? 1.5 : 0.92);
                const bool bells =
                    p.style == 1 || p.style == 3 || (round % 2 == 1 && !sparse && !resting);
                if (bells)
                    notes.push_back({start, len, scale_midi(p, deg, round % 2 == 1 ? 2 : 1),
                                     p.style == 1 || p.style == 3 ? 0.22 : 0.12, BELL, 0.3});
                if (leadLevel > 0)
                    notes.push_back({start, len, scale_midi(p, deg, p.style == 3 ? 0 : 1),
                                     sparse ? leadLevel * 0.7 : leadLevel, LEAD, -0.25});
            }
        }
        for (size_t k = firstNote; k < notes.size(); ++k)
            notes[k].velocity *= energy;
    }
    return notes;
}

} // namespace

namespace {

// The General MIDI band of each style: lead, bass, pad and bell programs.
struct Band {
    int lead, bass, pad, bell;
};
constexpr Band kBands[4] = {
    {73, 32, 48, 8},  // calm menu: flute, upright bass, strings, celesta
    {73, 33, 49, 9},  // bells: glockenspiel over slow strings
    {56, 33, 48, 11}, // driving: trumpet, bass guitar, strings, vibraphone
    {71, 32, 89, 10}, // low lead: clarinet, warm pad, music box
};

constexpr int kLeadChannel = 0, kBassChannel = 1, kPadChannel = 2, kBellChannel = 3,
              kDrumChannel = 9;

MidiNote midi_note(const Note& n) {
    const int velocity = static_cast<int>(40 + n.velocity * 180);
    switch (n.instrument) {
    case LEAD:
        return {n.start, n.dur, kLeadChannel, n.midi, velocity};
    case BASS:
        return {n.start, n.dur, kBassChannel, n.midi, velocity};
    case PAD:
        return {n.start, n.dur, kPadChannel, n.midi, velocity};
    case BELL:
        return {n.start, n.dur, kBellChannel, n.midi, velocity};
    case KICK:
        return {n.start, 0.2, kDrumChannel, 36, velocity};
    case HAT:
    default:
        return {n.start, 0.08, kDrumChannel, 42, velocity};
    }
}

} // namespace

Samples music_render(const MusicPlan& plan, std::string* error) {
    const double tuneSeconds = plan.bars * 4 * 60.0 / plan.bpm;
    const size_t tuneFrames = synth_frames(tuneSeconds);
    const Band& band = kBands[std::clamp(plan.style, 0, 3)];
    MidiChannel channels[16];
    channels[kLeadChannel] = {band.lead, 48, 50};
    channels[kBassChannel] = {band.bass, 64, 25};
    channels[kPadChannel] = {band.pad, 70, 70};
    channels[kBellChannel] = {band.bell, 84, 60};
    channels[kDrumChannel] = {0, 64, 30};
    // Every note a moment late: the loop's first frame lies in the last
    // bar's ringing, not on a drum's or bell's first sample, so that the
    // wrap does not click.
    constexpr double kLoopLead = 0.02;
    std::vector<MidiNote> notes;
    for (const Note& n : compose(plan)) {
        notes.push_back(midi_note(n));
        notes.back().start += kLoopLead;
    }
    Samples out;
    if (!fluid_render(notes, channels, tuneSeconds, &out, error)) return {};

    if (plan.crossFadeAt <= 0) {
        // Plain loop: the ringing past the end wraps onto the start.
        fold_loop(out, tuneFrames, 2);
    } else {
        // The next copy starts where the tune ends; the file carries the ringing on.
        const size_t fileFrames =
            static_cast<size_t>(std::ceil(static_cast<double>(tuneFrames) / plan.crossFadeAt));
        out.resize(fileFrames * 2, 0.0f);
        const size_t fall = fileFrames - tuneFrames;
        for (size_t i = 0; i < fall; ++i) {
            const float k = 1.0f - static_cast<float>(i) / static_cast<float>(fall);
            out[(tuneFrames + i) * 2] *= k;
            out[(tuneFrames + i) * 2 + 1] *= k;
        }
    }
    match_loudness(out, 2, true);
    return out;
}

Samples bass_loop(double bpm, int bars, uint32_t seed) {
    SynthNoise noise(seed);
    const double beat = 60.0 / bpm;
    const size_t loopFrames = synth_frames(bars * 4 * beat);
    MusicPlan p{seed, 36, true, bpm, bars, 2, 0};
    static const int kRiff[8] = {0, 0, 7, 0, 3, 0, 5, 6};
    static const int kRoots[4] = {0, 5, 3, 4};
    std::vector<Note> notes;
    for (int b = 0; b < bars; ++b)
        for (int e = 0; e < 8; ++e) {
            const int deg = kRoots[b % 4] + kRiff[e];
            const double at = b * 4 * beat + e * beat / 2;
            notes.push_back({at, beat * 0.42, scale_midi(p, deg, 0), e % 2 ? 0.5 : 0.7, BASS, 0});
            if (e % 2 == 0)
                notes.push_back({at, 0.2, 36, e % 4 ? 0.35 : 0.7, KICK, 0});
            else
                notes.push_back({at, 0.05, 90, 0.15, HAT, 0});
        }
    Samples stereo;
    for (const Note& n : notes)
        render_note(stereo, n, noise);
    fold_loop(stereo, loopFrames, 2);
    Samples mono(loopFrames);
    for (size_t i = 0; i < loopFrames; ++i)
        mono[i] = stereo[i * 2] + stereo[i * 2 + 1];
    match_loudness(mono, 1, true);
    return mono;
}
