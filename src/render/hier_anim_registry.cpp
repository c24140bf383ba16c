/*
 * Keeps one global list of models and advances them all from a single clock, lastTick. Nothing can
 * be registered until hier_anim_registry_create has run. Registering or unregistering sets
 * lastTick to 0, so the next tick passes 0 ms to every model, not just the new one.
 */
#include "render/hier_anim_registry.h"

#include <cstdint>
#include <mutex>

#include "core/app_locks.h"
#include "core/game_clock.h"
#include "render/hier_obj.h"

HierAnimRegistry* g_hierAnimRegistry = nullptr;

void hier_anim_registry_create() {
    if (!g_hierAnimRegistry) g_hierAnimRegistry = new HierAnimRegistry();
}

void hier_anim_register(Hier_obj* model) {
    std::lock_guard<std::recursive_mutex> hold(g_objectLock);
    if (!g_hierAnimRegistry || !model) return;
    // A model registered twice would be advanced twice per tick.
    if (g_hierAnimRegistry->models.indexOf(model) < 0) g_hierAnimRegistry->models.append(model);
    model->animate(0);
    g_hierAnimRegistry->lastTick = 0;
}

void hier_anim_unregister(Hier_obj* model) {
    std::lock_guard<std::recursive_mutex> hold(g_objectLock);
    if (!g_hierAnimRegistry) return;
    if (model) g_hierAnimRegistry->models.remove(model); // nothing when absent
    g_hierAnimRegistry->lastTick = 0;
}

void hier_anim_tick() {
    const uint32_t now = g_gameTime.load();
    std::lock_guard<std::recursive_mutex> hold(g_objectLock);
    HierAnimRegistry* r = g_hierAnimRegistry;
    if (!r) return;
    if (r->lastTick == 0) r->lastTick = static_cast<int32_t>(now);
    // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 32. The result is then
    // capped, as animate would ignore a negative ms.
    const uint32_t step = now - static_cast<uint32_t>(r->lastTick);
    const int32_t ms =
        step > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(step);
    if (!r->paused) {
        List& models = r->models;
        for (int32_t i = 0; i < models.count; ++i) {
            auto* model = static_cast<Hier_obj*>(models.itemAt(i));
            if (model) model->animate(ms);
        }
    }
    // Taken while paused too, so that resuming does not jump by the paused time.
    r->lastTick = static_cast<int32_t>(now);
}
