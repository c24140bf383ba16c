/*
 * Gives fixed answers to sprite calls and keeps no state, as opening a file gives null.
 */
#include "render/sprite_texture_standin.h"

sprite* sprite_open_for_texture(const char*) {
    return nullptr;
}

void sprite_free(sprite*) {}

int32_t sprite_frame_count(const sprite*) {
    return 0;
}

int32_t sprite_current_frame(const sprite*) {
    return 1;
}

void sprite_frame_size(const sprite*, int32_t* width, int32_t* height) {
    if (width) *width = 0;
    if (height) *height = 0;
}

uint32_t sprite_transparent_value(const sprite*) {
    return 254;
}

int32_t sprite_copy_current_frame_16(sprite*, void*, int32_t) {
    return 0;
}

// Nothing is stored, so removal has nothing to look for; a null sprite still gets -1.
int sprite_registry_add_textured(sprite* frames, int32_t, TextureWrapper*) {
    return frames ? 0 : -1;
}

int sprite_registry_remove(sprite*) {
    return 0;
}
