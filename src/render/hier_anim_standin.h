#pragma once
// Stand-in for the animated part-tree registry, replaced by the real part-tree
// animation: the registry holds no models.

#include <cstdint>

#include "core/list.h"

struct HierAnimRegistry {
    int32_t paused = 0;   // 0 running
    int32_t lastTick = 0; // game time; 0 restarts the timing
    List models;
};

extern HierAnimRegistry* g_hierAnimRegistry;

void hier_anim_registry_create();
// Advances every registered model by the game time since the last tick.
void hier_anim_tick();
