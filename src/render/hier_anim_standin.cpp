/*
 * Keeps lastTick at the current game time under g_objectLock; nothing here adds models to the list
 * or animates them.
 */
#include "render/hier_anim_standin.h"

#include "core/app/app_lifecycle.h"
#include "core/app/app_locks.h"

HierAnimRegistry* g_hierAnimRegistry = nullptr;

void hier_anim_registry_create() {
    if (!g_hierAnimRegistry) g_hierAnimRegistry = new HierAnimRegistry();
}

void hier_anim_tick() {
    std::lock_guard<std::recursive_mutex> hold(g_objectLock);
    if (g_hierAnimRegistry) g_hierAnimRegistry->lastTick = static_cast<int32_t>(g_gameTime.load());
}
