/*
 * Draws nothing and steps nothing; a tick only sets the registry's last tick to game time.
 */
#include "render/sprite_standin.h"

#include "core/app/app_lifecycle.h"

SpriteRegistry* g_spriteRegistry = nullptr;

int sprite::draw(int, int) {
    return 0;
}

SpriteRegistry::~SpriteRegistry() {
    entries.clear();
}

void sprite_registry_tick() {
    if (g_spriteRegistry) g_spriteRegistry->lastTick = g_gameTime;
}
