#pragma once
// Composed music played on General MIDI instruments: FluidSynth with
// Debian's fluid-soundfont-gm renders note events to stereo samples.

#include <string>
#include <vector>

#include "sound_synth.h"

// One note on a MIDI channel (9 is the drum kit).
struct MidiNote {
    double start, dur; // seconds
    int channel, key, velocity;
};

// How one channel sounds: its GM program, pan (0..127, 64 centre) and
// reverb send (0..127).
struct MidiChannel {
    int program = 0, pan = 64, reverb = 40;
};

// The soundfont the music is played with.
constexpr const char* GM_SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Interleaved stereo samples at SYNTH_RATE of the notes on the 16 channels,
// `seconds` long (the ringing past it is kept: the caller folds or fades
// it). False with the reason in *error when FluidSynth or the soundfont
// cannot play them.
bool fluid_render(const std::vector<MidiNote>& notes, const MidiChannel (&channels)[16],
                  double seconds, Samples* stereo, std::string* error);
