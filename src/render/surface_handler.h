#pragma once
// The surface cache: pictures shared by file name. A file loaded by one
// screen and again by another is one TextureWrapper with a user count; the
// surface is freed when its last user lets go. The cache also takes every
// texture and vertex buffer down and up again around a device re-creation.
//
// g_surfaceLock guards the cache, every texture upload, lock and draw, the
// render-handle table and the render buffers. Lock order: g_spriteLock before
// g_surfaceLock before the log lock. During a device re-creation the main
// thread holds it from release_device_textures to restore_device_textures,
// so loader threads wait instead of touching a missing device.

#include <cstdint>
#include <mutex>

#include "core/list.h"

class TextureWrapper;
class pcx;

constexpr int SURFACE_NAME_SIZE = 256; // 255 characters and the terminator

// The picture a sprite that cannot be read is shown as.
constexpr const char* INVALID_PICTURE_NAME = "gfx\\editors\\objedit\\invalid.pcx";

// Frame period of the sprite textures in the animated-sprite registry.
constexpr int32_t SPRITE_TEXTURE_PERIOD_MS = 70;

struct SurfaceEntry {
    char name[SURFACE_NAME_SIZE] = {}; // empty for pictures handed in without a name
    TextureWrapper* surface = nullptr; // the first tile of a tiled picture
    int32_t users = 1;
};

// SurfaceEntry records in the order of creation.
extern List g_surfaceList;
// The entry SurfaceHandler::find hit last (null: none).
extern SurfaceEntry* g_surfaceLastHit;
extern std::recursive_mutex g_surfaceLock;

// Empties the cache's bookkeeping (without freeing surfaces) so it starts as
// at program start; the list and the lock exist from start-up on.
void surface_cache_init();

class SurfaceHandler {
public:
    // The cached surface of the name, or a new one: read from the file (a
    // name containing ".32.pcx" as ARGB4444, else ARGB1555 with alphaFlag,
    // else RGB565), or a white blank of blankWidth x blankHeight x blankBits
    // when the file cannot be read. With a picture, that picture is used as
    // it is and not owned (callers that hand it over set ownsPicture).
    // Tiled pictures get a chain of square tiles; untiled ones one texture,
    // with mipLevels levels when above 1.
    static TextureWrapper* load(const char* name, pcx* picture, int32_t blankWidth,
                                int32_t blankHeight, int32_t blankBits, int tiled,
                                int32_t mipLevels, int alphaFlag);
    // A decoded picture as an untiled surface of its own size that owns the
    // picture from now on; null for no picture.
    static TextureWrapper* adopt(const char* name, pcx* picture);
    // A ".spr" name through load_sprite, any other as an untiled picture with
    // alpha.
    static TextureWrapper* load_any(const char* name);
    // A cached picture, or one read with the alpha kind (a blank of size x
    // size when that fails) and changed by the effect: 1 fill, 2 recolour,
    // 3 alpha (value >> 24), other values none.
    static TextureWrapper* load_with_effect(const char* name, int32_t size, int32_t alphaKind,
                                            int32_t effectType, uint32_t effectValue);
    // The cached surface of the name with one more user (the last hit is
    // tried first), or null. Names compare case-sensitively.
    static TextureWrapper* find(const char* name);
    // A sprite file as a texture of its current frame, animated through the
    // sprite registry; an unreadable or non-8-bit sprite gives the invalid
    // picture.
    static TextureWrapper* load_sprite(const char* name);
    // One more user of a cached surface; null when it is not cached.
    static TextureWrapper* add_user(TextureWrapper* surface);
    // One user fewer; the last one frees the surface. Not cached: nothing.
    static void release(TextureWrapper* surface);
    // The same by name; a name that is not cached is logged.
    static void need_no_more(const char* name);
    // Destroys every surface whatever its users (shut-down, release_graph).
    // Takes no lock.
    static void free_all();
};

// The cache as a table in debug.log.
void dump_texture_state();

// Around a device re-creation: the first takes and keeps the surface lock and
// releases every texture and vertex buffer; the second makes them again from
// the system-memory copies and leaves the lock.
void release_device_textures();
void restore_device_textures();
