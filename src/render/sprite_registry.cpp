// The animated-sprite registry: adding, removing and the main thread's tick.
#include "render/sprite_registry.h"

#include <algorithm>
#include <cstdint>

#include "core/app_locks.h"
#include "core/game_clock.h"
#include "render/sprite.h"
#include "render/texture_wrapper.h"

SpriteRegistry* g_spriteRegistry = nullptr;

namespace {

constexpr int64_t SPRITE_TICK_MAX_STEPS = 65536;

void free_entries(List* list) {
    while (list->count > 0)
        delete static_cast<SpriteRegistryEntry*>(list->popBack());
}

// Removes and frees the first entry of the sprite in the list; true when
// there was one.
bool remove_first(List* list, const sprite* frames) {
    for (int32_t i = 0; i < list->count; ++i) {
        auto* entry = static_cast<SpriteRegistryEntry*>(list->itemAt(i));
        if (entry->frames != frames) continue;
        list->removeAt(i);
        delete entry;
        return true;
    }
    return false;
}

} // namespace

SpriteRegistry::~SpriteRegistry() {
    free_entries(&entries);
    std::lock_guard<std::mutex> lock(pendingLock);
    free_entries(&pending);
}

int sprite_registry_add_textured(sprite* frames, int32_t periodMs, TextureWrapper* texture) {
    SpriteRegistry* registry = g_spriteRegistry;
    if (!frames || !registry) return -1;
    auto* entry = new SpriteRegistryEntry;
    entry->frames = frames;
    entry->periodMs = periodMs;
    entry->accumulatedMs = 0;
    entry->texture = texture;
    std::lock_guard<std::mutex> lock(registry->pendingLock);
    registry->pending.append(entry);
    return 0;
}

int sprite_registry_add(sprite* frames, int32_t periodMs) {
    return sprite_registry_add_textured(frames, periodMs, nullptr);
}

int sprite_registry_remove(sprite* frames) {
    SpriteRegistry* registry = g_spriteRegistry;
    if (!frames || !registry) return 0;
    std::lock_guard<std::recursive_mutex> sprites(g_spriteLock);
    // Entries in the order they were added: the older ones first.
    if (remove_first(&registry->entries, frames)) return 0;
    std::lock_guard<std::mutex> lock(registry->pendingLock);
    remove_first(&registry->pending, frames);
    return 0;
}

void sprite_registry_skip_time() {
    std::lock_guard<std::recursive_mutex> sprites(g_spriteLock);
    if (g_spriteRegistry) g_spriteRegistry->lastTick = g_gameTime;
}

void sprite_registry_tick() {
    std::lock_guard<std::recursive_mutex> sprites(g_spriteLock);
    SpriteRegistry* registry = g_spriteRegistry;
    if (!registry) return;
    const uint32_t now = g_gameTime;
    {
        std::lock_guard<std::mutex> lock(registry->pendingLock);
        while (registry->pending.count > 0) {
            registry->entries.append(registry->pending.itemAt(0));
            registry->pending.removeAt(0);
        }
    }
    if (registry->lastTick == 0) registry->lastTick = now;
    const uint32_t elapsed = now - registry->lastTick; // across the 32-bit wrap
    if (elapsed < SPRITE_TICK_MIN_MS) return;
    registry->lastTick = now;
    for (int32_t i = 0; i < registry->entries.count; ++i) {
        auto* entry = static_cast<SpriteRegistryEntry*>(registry->entries.itemAt(i));
        sprite* frames = entry->frames;
        if (frames->play) {
            // Kept below the period, so a long pause cannot overflow it.
            const int64_t total = int64_t{entry->accumulatedMs} + elapsed;
            if (entry->periodMs > 0 && total >= entry->periodMs) {
                // After a jump of the game clock the frame shown matters
                // little; the loop stays short whatever the jump.
                int64_t steps = std::min<int64_t>(total / entry->periodMs, SPRITE_TICK_MAX_STEPS);
                for (; steps > 0; --steps)
                    frames->next_frame();
                entry->accumulatedMs = static_cast<int32_t>(total % entry->periodMs);
            } else {
                entry->accumulatedMs = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
            }
        }
        if (entry->texture) entry->texture->copy_sprite_frame();
    }
}
