#pragma once
// Stand-in for sprites and the animated-sprite registry, replaced by the
// real sprites: a sprite draws nothing and the registry holds no entries.

#include <cstdint>

#include "core/list.h"

class sprite {
public:
    // Draws the current frame at (x, y); the drawn width (0 here).
    int draw(int x, int y);
};

// The animated sprites with the game time of their last tick (0 before the first).
struct SpriteRegistry {
    // Frees the entries and the list.
    ~SpriteRegistry();
    uint32_t lastTick = 0;
    List entries;
};

extern SpriteRegistry* g_spriteRegistry;

// Steps the animated sprites by the game time since the last tick.
void sprite_registry_tick();
