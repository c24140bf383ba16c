#pragma once
// The registry of animated part trees: every registered model is advanced by
// the game time since the last tick. Guarded by g_objectLock; owners
// unregister a model before they delete it.

#include <cstdint>

#include "core/list.h"

class Hier_obj;

struct HierAnimRegistry {
    int32_t paused = 0;   // 0 running; a paused registry keeps its models still
    int32_t lastTick = 0; // game time; 0 restarts the timing
    List models;          // of Hier_obj, in registration order
};

extern HierAnimRegistry* g_hierAnimRegistry;

// Creates the registry once (start-up).
void hier_anim_registry_create();
// Appends the model and poses it (animate 0); restarts the timing.
void hier_anim_register(Hier_obj* model);
// Removes the model when present; restarts the timing.
void hier_anim_unregister(Hier_obj* model);
// Advances every registered model by the game time since the last tick
// (across the 32-bit wrap) unless paused; the tick time is taken either way.
void hier_anim_tick();
