#pragma once
// The sample music: short generated tunes (lead, pad, bass, some percussion)
// that loop without a seam, and the cup's bass loop.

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

// Interleaved stereo samples of a tune.
Samples music_render(const MusicPlan& plan);

// Mono bass loop of exactly `bars` 4/4 bars, seamless as a plain loop.
Samples bass_loop(double bpm, int bars, uint32_t seed);
