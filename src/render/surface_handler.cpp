// The surface cache: loading and sharing pictures by name, tiled and
// mipmapped textures, sprite textures, the debug dump, and taking every
// texture down and up again around a device re-creation.
#include "render/surface_handler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <thread>

#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "platform/d3d/d3d.h"
#include "render/pcx.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/sprite_registry.h"
#include "render/surface_free_hook.h"
#include "render/texture_wrapper.h"

List g_surfaceList;
SurfaceEntry* g_surfaceLastHit = nullptr;
// Recursive because locked methods call each other: load_with_effect holds the lock while it calls
// find and load, and each of these takes it again.
std::recursive_mutex g_surfaceLock;

namespace {

// Set while release_device_textures holds the surface lock for a re-creation.
bool g_texturesDown = false;

// Names compare over at most 255 characters, case-sensitively.
bool same_name(const SurfaceEntry* entry, const char* name) {
    // 255 is also where append_entry cuts a stored name, so a longer name still finds its own
    // entry. Two long names that differ only after that point share one entry.
    return std::strncmp(entry->name, name, SURFACE_NAME_SIZE - 1) == 0;
}

SurfaceEntry* entry_at(int32_t index) {
    return static_cast<SurfaceEntry*>(g_surfaceList.itemAt(index));
}

// A linear scan whose first match wins. Names need not be unique, since load adds an entry for a
// picture handed in without looking for its name; the earliest such entry is the one found.
SurfaceEntry* entry_by_name(const char* name) {
    for (int32_t i = 0; i < g_surfaceList.count; ++i)
        if (same_name(entry_at(i), name)) return entry_at(i);
    return nullptr;
}

// Compares pointers. Only the first tile of a tiled surface is in the list, so a pointer to a
// later tile finds nothing.
SurfaceEntry* entry_by_surface(const TextureWrapper* surface) {
    for (int32_t i = 0; i < g_surfaceList.count; ++i)
        if (entry_at(i)->surface == surface) return entry_at(i);
    return nullptr;
}

// Adds an entry whose single user is the caller. The name array starts zeroed and strncpy fills at
// most 255 characters, so the terminator stays in place. The caller holds g_surfaceLock.
TextureWrapper* append_entry(const char* name, TextureWrapper* surface) {
    auto* entry = new SurfaceEntry;
    std::strncpy(entry->name, name ? name : "", SURFACE_NAME_SIZE - 1);
    entry->surface = surface;
    entry->users = 1;
    g_surfaceList.append(entry);
    return surface;
}

// One user fewer; at 0 the entry goes with its surface.
void drop_user(SurfaceEntry* entry) {
    if (--entry->users > 0) return;
    g_surfaceList.remove(entry);
    // find reads g_surfaceLastHit before it scans the list, so the pointer must not outlive the
    // entry.
    if (g_surfaceLastHit == entry) g_surfaceLastHit = nullptr;
    delete entry->surface;
    delete entry;
}

// Tries the part at each position of the text: "lamp.32.PCX" contains ".32.pcx" from its fifth
// character on. An empty text contains nothing.
bool contains_ignoring_case(const char* text, const char* part) {
    const size_t n = std::strlen(part);
    for (const char* p = text; *p; ++p)
        if (strncasecmp(p, part, n) == 0) return true;
    return false;
}

// The square tile side of a tiled picture.
int32_t tile_side(int32_t w, int32_t h) {
    if (w <= 16 && h <= 16) return 16;
    // The shorter edge decides, so a long strip gets small tiles instead of one mostly empty
    // square: 300 x 100 gives 128 and needs three columns, while 640 x 480 gives 512 and needs
    // two.
    const int32_t m = std::min(w, h);
    if (m > 256) return 512;
    if (m > 128) return 256;
    if (m > 64) return 128;
    if (m > 32) return 64;
    return 32;
}

// A tiled picture: the first tile with the others linked after it, row
// after row. A tile whose texture cannot be made leaves the first tile
// standing alone.
TextureWrapper* make_tiles(pcx* picture, const char* name, int32_t bits, int32_t alphaBits) {
    const int32_t side = tile_side(picture->width, picture->height);
    // Rounds up, so a remainder gets a tile of its own: 640 pixels at side 512 make (640 + 511) /
    // 512 = 2 columns. The lower bound of 1 yields a tile even for an empty picture.
    const int32_t columns = std::max<int32_t>(1, (picture->width + side - 1) / side);
    const int32_t rows = std::max<int32_t>(1, (picture->height + side - 1) / side);
    TextureWrapper* first = nullptr;
    TextureWrapper* last = nullptr;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            platform::DirectDrawSurface* texture =
                create_texture_surface(side, side, bits, alphaBits, 1, TEXTURE_KIND_MANAGED);
            if (!texture) {
                debug_log_line("Create surface failed in tile (x,y,0):");
                debug_log_three_ints(column, row, 0);
                debug_log_line("Creating tiled surfaces failed!");
                debug_log_line(name);
                // When the very first tile fails, a wrapper without a texture is returned, and
                // load then turns to keep_pixels_without_texture.
                if (!first) first = new TextureWrapper(picture, nullptr, bits, alphaBits);
                TextureWrapper* rest = first->nextTile;
                // The chain is cut before the rest is deleted, so the returned tile keeps no
                // pointer to freed ones. Deleting the second tile frees all that follow it, and
                // the shared picture survives because the destructor deletes it only for tile (0,
                // 0).
                first->nextTile = nullptr;
                first->tiled = 0;
                delete rest;
                return first;
            }
            auto* tile = new TextureWrapper(picture, texture, bits, alphaBits);
            tile->tileColumn = column;
            tile->tileRow = row;
            tile->ownFormat = 1;
            tile->tiled = 1;
            if (last)
                last->nextTile = tile;
            else
                first = tile;
            last = tile;
        }
    }
    return first;
}

// Without a texture the pixels stay available as an ARGB1555 image read
// again from the picture's file. Only a picture the cache read itself is
// replaced, and only by a successful read.
void keep_pixels_without_texture(TextureWrapper* surface, bool cacheRead) {
    // A picture handed in by a caller may have been changed since it was read, and a blank has no
    // file behind it, so neither is replaced here.
    if (!cacheRead || !surface->picture || !surface->picture->name[0]) return;
    auto again = std::make_unique<pcx>();
    if (!again->load_converted(surface->picture->name, PCX_ALPHA_KEY, true)) return;
    pcx* picture = surface->picture;
    // The swap leaves the old pixels in the temporary picture, which frees them on return. The
    // other fields must follow, because the new pixels may have another size and format.
    picture->pixels.swap(again->pixels);
    picture->width = again->width;
    picture->height = again->height;
    picture->bits = again->bits;
    picture->format = again->format;
    picture->isVirtual = 0;
    std::memcpy(picture->palette, again->palette, sizeof picture->palette);
    for (TextureWrapper* t = surface; t; t = t->nextTile) {
        // recreate_texture builds a later texture from these two fields, so they have to match the
        // new pixel format in every wrapper of the chain.
        t->bits = static_cast<uint8_t>(picture->texture_bits());
        t->alphaBits = static_cast<uint8_t>(picture->texture_alpha_bits());
    }
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

void surface_cache_init() {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    g_surfaceList.clear();
    g_surfaceLastHit = nullptr;
}

// ---- loading ----

TextureWrapper* SurfaceHandler::load(const char* name, pcx* picture, int32_t blankWidth,
                                     int32_t blankHeight, int32_t blankBits, int tiled,
                                     int32_t mipLevels, int alphaFlag) {
    if (!name) name = "";
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    bool owned = false;
    bool cacheRead = false;
    if (!picture) {
        // A hit is returned as it was first made: the blank size, tiling, mip levels and alpha
        // flag of this call have no effect on it. Only a call without a picture searches the
        // cache.
        if (SurfaceEntry* hit = entry_by_name(name)) {
            ++hit->users;
            return hit->surface;
        }
        // The name outranks the flag: a ".32.pcx" picture gets its alpha from the palette rows
        // even when alphaFlag is 0.
        const int alphaKind = contains_ignoring_case(name, ".32.pcx") ? PCX_ALPHA_ROWS
                              : alphaFlag                             ? PCX_ALPHA_KEY
                                                                      : PCX_ALPHA_NONE;
        picture = new pcx;
        if (picture->load_converted(name, alphaKind, true)) {
            cacheRead = true;
        } else {
            // The blank takes the requested name, so it is cached like a read picture and later
            // calls get it without trying the file again.
            picture->create_virtual(blankWidth, blankHeight, name, blankBits);
            picture->fill(0xFFFFFFFF);
        }
        owned = true;
    }
    const int32_t bits = picture->texture_bits();
    const int32_t alphaBits = picture->texture_alpha_bits();

    TextureWrapper* first;
    if (tiled) {
        first = make_tiles(picture, name, bits, alphaBits);
    } else {
        platform::DirectDrawSurface* texture = create_texture_surface(
            picture->width, picture->height, bits, alphaBits, mipLevels,
            mipLevels > 1 ? TEXTURE_KIND_MANAGED_MIPMAP : TEXTURE_KIND_MANAGED);
        first = new TextureWrapper(picture, texture, bits, alphaBits);
    }
    // The wrapper's constructor claims the picture, so the claim has to be taken back for one the
    // caller still owns. Setting the first tile is enough, since later tiles do not delete the
    // picture.
    first->ownsPicture = owned ? 1 : 0;
    first->ownFormat = 1;
    // upload chooses its path by mipmapped and mipLevels, so both must be set before it runs.
    first->mipLevels = mipLevels;
    first->mipmapped = mipLevels > 1 ? 1 : 0;
    if (first->texture)
        first->upload();
    else
        keep_pixels_without_texture(first, cacheRead);
    return append_entry(name, first);
}

TextureWrapper* SurfaceHandler::adopt(const char* name, pcx* picture) {
    if (!picture) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    // With a picture given, load skips the cache lookup and ignores the blank sizes, so adopting a
    // name twice makes two entries.
    TextureWrapper* surface = load(name, picture, picture->width, picture->height, 16, 0, 1, 0);
    // load leaves a handed-in picture unowned. The lock is held over both steps, so no other
    // thread can release the surface before the ownership is set.
    surface->ownsPicture = 1;
    return surface;
}

TextureWrapper* SurfaceHandler::load_any(const char* name) {
    if (!name) return nullptr;
    const size_t n = std::strlen(name);
    // At least one character must stand before the extension: "a.spr" is a sprite, a bare ".spr"
    // goes the picture way.
    if (n >= 5 && strcasecmp(name + n - 4, ".spr") == 0) return load_sprite(name);
    return load(name, nullptr, 0, 0, 0, 0, 1, 1);
}

TextureWrapper* SurfaceHandler::load_with_effect(const char* name, int32_t size, int32_t alphaKind,
                                                 int32_t effectType, uint32_t effectValue) {
    if (!name) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    // find has already counted the new user. The effect is not applied to a hit, so callers that
    // want different effects on one file need different names.
    if (TextureWrapper* hit = find(name)) return hit;
    auto* picture = new pcx;
    if (!picture->load_converted(name, alphaKind, true)) {
        picture->create_virtual(size, size, "dummy", 16);
        // The blank's format must suit the alpha kind, because load derives the texture's bits and
        // alpha bits from the picture.
        if (alphaKind == PCX_ALPHA_ROWS)
            picture->format = PCX_FORMAT_ARGB4444;
        else if (alphaKind == PCX_ALPHA_NONE)
            picture->format = PCX_FORMAT_RGB565;
    }
    // The effect changes the picture's pixels, so it has to come before load, which copies them
    // into the texture.
    switch (effectType) {
    case 1:
        picture->fill(effectValue);
        break;
    case 2:
        picture->recolor(effectValue);
        break;
    case 3:
        // The alpha is the top byte of the value: 0x80FFFFFF sets 128.
        picture->set_alpha(effectValue >> 24);
        break;
    default:
        break;
    }
    TextureWrapper* surface = load(name, picture, size, 16, 0, 0, 1, 1);
    surface->ownsPicture = 1;
    return surface;
}

TextureWrapper* SurfaceHandler::find(const char* name) {
    if (!name) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    SurfaceEntry* hit = nullptr;
    // Repeated requests for one name skip the scan. The pointer is usable because drop_user,
    // free_all and surface_cache_init clear it when its entry goes.
    if (g_surfaceLastHit && same_name(g_surfaceLastHit, name))
        hit = g_surfaceLastHit;
    else
        hit = entry_by_name(name);
    if (!hit) return nullptr;
    ++hit->users;
    g_surfaceLastHit = hit;
    return hit->surface;
}

TextureWrapper* SurfaceHandler::load_sprite(const char* name) {
    if (!name) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (SurfaceEntry* hit = entry_by_name(name)) {
        ++hit->users;
        return hit->surface;
    }
    // Only 8-bit sprites with a frame count in the header become textures.
    uint8_t header[12] = {};
    size_t got = 0;
    if (FILE* f = file_open(name, "rb")) {
        got = std::fread(header, 1, sizeof header, f);
        file_close(f);
    }
    // A file shorter than the 12 header bytes is turned away too. The substitute's name ends in
    // ".pcx", so load_any cannot come back here, and it is cached under that name instead of the
    // sprite's.
    if (got != sizeof header || header[0] == 0 || header[1] != 1)
        return load_any(INVALID_PICTURE_NAME);

    auto* frames = new sprite();
    if (frames->load(name, false) != 0 || frames->frames <= 0) {
        frames->destroy();
        return load_any(INVALID_PICTURE_NAME);
    }
    const int32_t w = frames->frame_screen_width();
    const int32_t h = frames->frame_screen_height();
    auto* picture = new pcx;
    // This picture supplies the name, size and format that the wrapper reports; the visible pixels
    // are written straight into the texture by copy_sprite_frame.
    picture->create_virtual(w, h, name, 16);
    picture->format = PCX_FORMAT_ARGB1555;
    platform::DirectDrawSurface* texture =
        create_texture_surface(w, h, 16, 1, 1, TEXTURE_KIND_MANAGED);
    debug_log_line(name);

    auto* surface = new TextureWrapper(frames, picture, texture);
    // From here on the registry knows the sprite, and the wrapper's destructor takes it out again
    // before destroying it.
    sprite_registry_add_textured(frames, SPRITE_TEXTURE_PERIOD_MS, surface);
    surface->ownFormat = 1;
    // The wrapper starts with no frame copied, so this first call writes the current frame without
    // waiting for the animation to move on.
    surface->copy_sprite_frame();
    picture->transparentIndex = frames->transparentValue;
    return append_entry(name, surface);
}

// ---- users ----

TextureWrapper* SurfaceHandler::add_user(TextureWrapper* surface) {
    if (!surface) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    SurfaceEntry* entry = entry_by_surface(surface);
    // A surface outside the cache gets no user and null comes back, so the caller must keep the
    // result and not its own pointer.
    if (!entry) return nullptr;
    ++entry->users;
    return surface;
}

void SurfaceHandler::release(TextureWrapper* surface) {
    if (!surface) return;
    // Dropping the last user of a sprite surface also removes its sprite from the registry, so the
    // sprite lock is taken first to keep the lock order.
    std::lock_guard<std::recursive_mutex> sprites(g_spriteLock);
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (SurfaceEntry* entry = entry_by_surface(surface)) drop_user(entry);
}

void SurfaceHandler::need_no_more(const char* name) {
    // A null name counts as the empty one, as in load, and can match an entry stored without a
    // name.
    if (!name) name = "";
    std::lock_guard<std::recursive_mutex> sprites(g_spriteLock);
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (SurfaceEntry* entry = entry_by_name(name)) {
        drop_user(entry);
        return;
    }
    debug_log_text_text("SurfaceHandler::need_no_more() surface not found: ", name);
}

namespace {
// Atomic because neither the setter nor free_all takes a lock.
std::atomic<SurfaceFreeAllHook> g_freeAllHook{nullptr};
} // namespace

void surface_cache_set_free_all_hook(SurfaceFreeAllHook hook) {
    g_freeAllHook = hook;
}

void SurfaceHandler::free_all() {
    // The hook is read once into a local, so the value tested is the value called. It runs while
    // every surface is still alive and may release some of them; the loop below then frees what is
    // left.
    if (SurfaceFreeAllHook hook = g_freeAllHook.load()) hook();
    while (g_surfaceList.count > 0) {
        // Each entry leaves the list before it is deleted, so the list holds no freed entry at any
        // point.
        auto* entry = static_cast<SurfaceEntry*>(g_surfaceList.popBack());
        delete entry->surface;
        delete entry;
    }
    g_surfaceList.clear();
    g_surfaceLastHit = nullptr;
}

// ---- the debug dump ----

void dump_texture_state() {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    const std::string dashes(60, '-');
    debug_log_line(dashes.c_str());
    debug_log_line("Texture state:");
    debug_log_write(
        "FILE                                    ID        USERS         D3DS-pointer\n");
    for (int32_t i = 0; i < g_surfaceList.count; ++i) {
        const SurfaceEntry* entry = entry_at(i);
        const TextureWrapper* surface = entry->surface;
        const char* pictureName = surface && surface->picture ? surface->picture->name
                                  : surface                   ? surface->name
                                                              : "";
        // Columns: name 0, "-" 37, users 52, texture pointer 66.
        std::string line(79, ' ');
        line.replace(0, std::min<size_t>(std::strlen(pictureName), 79), pictureName,
                     std::min<size_t>(std::strlen(pictureName), 79));
        // Written after the name, so it replaces character 37 of a longer one and the columns stay
        // aligned.
        line[37] = '-';
        auto place = [&line](size_t column, const std::string& text) {
            // Text can run past the 79 columns: a 15-digit pointer at column 66 ends at 81, so the
            // line grows before the replacement.
            if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
            line.replace(column, text.size(), text);
        };
        place(52, std::to_string(entry->users));
        place(66,
              std::to_string(reinterpret_cast<uintptr_t>(surface ? surface->texture : nullptr)));
        debug_log_line(line.c_str());
    }
    debug_log_line(dashes.c_str());
    debug_log_text_int("VertexBuffer count:", render_handles_used());
    debug_log_line(dashes.c_str());
}

// ---- device re-creation ----

void release_device_textures() {
    // The flag makes a repeated call harmless: the lock is taken once, matching the single unlock
    // in restore_device_textures. Both functions must run on the same thread, as a mutex is
    // unlocked by its owner.
    if (!g_texturesDown) {
        g_surfaceLock.lock();
        g_texturesDown = true;
    }
    for (int32_t i = 0; i < g_surfaceList.count; ++i) {
        for (TextureWrapper* t = entry_at(i)->surface; t; t = t->nextTile) {
            // Must come before the Release, because the texture may hold the only copy of the
            // pixels. The call on the first tile reads the whole chain back, while all its
            // textures still exist.
            t->take_pixels_back();
            if (t->texture) t->texture->Release();
            t->texture = nullptr;
        }
    }
    for (int32_t h = 0; h < g_renderHandles.capacity; ++h)
        if (render_buffer* record = g_renderHandles.slots[h]) record->release_vertex_buffer();
}

void restore_device_textures() {
    // draw_tile skips the bind when its texture equals g_currentTexture, so no pointer from before
    // the re-creation may be left there.
    set_texture_cached(nullptr);
    invalidate_render_state_cache();
    {
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        int uploads = 0;
        for (int32_t i = 0; i < g_surfaceList.count; ++i) {
            TextureWrapper* surface = entry_at(i)->surface;
            // Without a new texture for the first tile there is nothing to copy into, so the
            // surface is passed over and the loop goes on.
            if (!surface->recreate_texture()) continue;
            surface->upload();
            // Runs after upload so that the sprite's frame ends up on top of the plain picture.
            // recreate_texture has reset the last copied frame, so an unchanged frame is written
            // too.
            if (surface->frameSprite) surface->copy_sprite_frame();
            // release_device_textures brought these pixels back to system memory; now that the
            // texture has them again, the copy can go.
            if (surface->pixelsGoToTexture) surface->drop_uploaded_pixels();
            // Pauses for a millisecond after the 10th, 20th, 30th upload and so on.
            if (++uploads % 10 == 0) sleep_ms(1);
        }
        for (int32_t h = 0; h < g_renderHandles.capacity; ++h)
            if (render_buffer* record = g_renderHandles.slots[h]) record->create_vertex_buffer();
    }
    // Only a lock kept by release_device_textures is given up here; the guard above has already
    // undone its own.
    if (g_texturesDown) {
        g_texturesDown = false;
        g_surfaceLock.unlock();
    }
}
