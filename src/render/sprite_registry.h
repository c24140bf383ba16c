#pragma once
// The animated-sprite registry: sprites that step their frames on game time,
// each with a frame period and optionally a texture that takes a copy of the
// current frame after every step (the surface cache's sprite textures).
//
// Locks. The tick runs on the main thread and holds g_spriteLock for its
// whole pass, taking the surface lock inside (texture copies): g_spriteLock
// before g_surfaceLock before the log lock. Removal takes g_spriteLock, so
// once sprite_registry_remove returns the tick no longer touches that sprite;
// a caller that holds the surface lock must take g_spriteLock before it.
// Adding may happen on any thread with any lock held (the surface cache adds
// under the surface lock): new entries wait in a pending list behind a lock
// of their own, which is innermost and held only around list changes, and
// the next tick takes them over.

#include <cstdint>
#include <mutex>

#include "core/list.h"

class sprite;
class TextureWrapper;

// Below this much game time since the last tick nothing steps.
constexpr uint32_t SPRITE_TICK_MIN_MS = 40;

struct SpriteRegistryEntry {
    sprite* frames = nullptr;
    int32_t periodMs = 0;
    int32_t accumulatedMs = 0;
    TextureWrapper* texture = nullptr; // refreshed after each tick, may be null
};

// The animated sprites with the game time of their last tick (0 before the
// first). lastTick and entries are guarded by g_spriteLock.
struct SpriteRegistry {
    // Frees the entries (not the sprites).
    ~SpriteRegistry();
    uint32_t lastTick = 0;
    List entries; // SpriteRegistryEntry
    // Added since the last tick; guarded by pendingLock alone.
    List pending;
    std::mutex pendingLock;
};

// Made and freed by the program's start-up and shut-down.
extern SpriteRegistry* g_spriteRegistry;

// Appends an entry with nothing accumulated; -1 for a null sprite or when
// there is no registry, else 0.
int sprite_registry_add(sprite* frames, int32_t periodMs);
int sprite_registry_add_textured(sprite* frames, int32_t periodMs, TextureWrapper* texture);
// Removes and frees the first entry of the sprite, if any; 0.
int sprite_registry_remove(sprite* frames);
// The main thread's step: the game time since the last tick (across the
// 32-bit wrap) is added to every entry whose sprite plays; each whole period
// steps its frame once; then entries with a texture copy the current frame.
void sprite_registry_tick();
// The last tick becomes the current game time, so no time accumulates (the
// update thread's clock step, and the main thread's when sprites do not
// animate).
void sprite_registry_skip_time();
