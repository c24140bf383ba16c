/*
 * Ties the sound emitters' setup and shutdown to the lake's life, moving their listener before
 * deferred sounds start.
 */
#include "lake/lake_standin.h"

lake::lake() {
    soundEmitters.clearKinds();
    soundEmitters.setListener(0, 0);
    soundEmitters.setDefaultKinds();
}

lake::~lake() {
    soundEmitters.destroyPlaying();
}

void lake::update_sound_listener(int32_t x, int32_t z) {
    soundEmitters.setListener(x, z);
    soundEmitters.startDeferredKinds();
}
