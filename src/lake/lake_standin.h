#pragma once
// Stand-in for the lake world until the real lake replaces it: only what the
// sound emitters need of it. A lake owns one SoundEmitters for its whole life,
// and its view step moves their listener to the viewpoint every frame.
// Positions on the lake are lake units, 600 to a map block.

#include <cstdint>

#include "sound/sound_emitters.h"

class lake {
public:
    // Builds the emitters: clearKinds, listener at (0, 0), setDefaultKinds.
    lake();
    // Stops and frees every lake sound (destroyPlaying).
    ~lake();
    lake(const lake&) = delete;
    lake& operator=(const lake&) = delete;

    // The view's sound step: the listener follows the viewpoint, then the
    // waiting sounds get their deferred pass.
    void update_sound_listener(int32_t x, int32_t z);

    SoundEmitters soundEmitters;
};
