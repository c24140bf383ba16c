#pragma once
// Stand-in for what the surface cache and the texture wrapper need of a
// sprite, replaced by the real sprites: no sprite file can be read yet, so
// no sprite texture is ever made and the other calls never see a sprite.

#include <cstdint>

class sprite;
class TextureWrapper;

// A sprite read from a .spr file without sheets (its pixels kept); null when
// it cannot be read.
sprite* sprite_open_for_texture(const char* path);
// Frees a sprite with its pixels and frame tables.
void sprite_free(sprite* frames);
// Frame count, current frame (1-based) and the frame size on screen (width x
// scale x and height x scale y, each rounded).
int32_t sprite_frame_count(const sprite* frames);
int32_t sprite_current_frame(const sprite* frames);
void sprite_frame_size(const sprite* frames, int32_t* width, int32_t* height);
// The transparent value of the file (a palette index for 8-bit sprites).
uint32_t sprite_transparent_value(const sprite* frames);
// Copies the current frame into a 16-bit buffer at (0, 0); the frame width.
int32_t sprite_copy_current_frame_16(sprite* frames, void* target, int32_t pitch);

// The animated-sprite registry: an entry whose frame copies into a texture
// on every step, and removal of a sprite's entry.
int sprite_registry_add_textured(sprite* frames, int32_t periodMs, TextureWrapper* texture);
int sprite_registry_remove(sprite* frames);
