#pragma once
// The music: composed tunes (lead, pad, bass, bells, some percussion)
// played on General MIDI instruments, looping without a seam, and the
// cup's bass loop.

#include <string>

#include "sound_synth.h"

// How a tune is laid out and how long its file is.
struct MusicPlan {
    uint32_t seed;
    int rootMidi; // key note
    bool minor;
    double bpm;
    int bars;           // 4/4 bars of the tune
    int style;          // 0 calm menu, 1 bells, 2 driving, 3 low lead with bells
    double crossFadeAt; // 0: the tune wraps as a plain loop; else its file
                        // is lengthened so the tune ends at this share
};

// Interleaved stereo samples of a tune, played on General MIDI instruments
// and brought to the music level; empty with the reason in *error when it
// cannot be played.
Samples music_render(const MusicPlan& plan, std::string* error);

// Mono bass loop of exactly `bars` 4/4 bars, seamless as a plain loop.
Samples bass_loop(double bpm, int bars, uint32_t seed);
