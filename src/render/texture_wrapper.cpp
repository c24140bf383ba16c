// The texture wrapper: texture surfaces in the 16- and 32-bit formats, the
// copies of picture data into them, their re-creation after the device was
// re-made, and the textured draw of any picture rectangle.
#include "render/texture_wrapper.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/debug_log.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/d3d/d3d.h"
#include "render/display_device.h"
#include "render/pcx.h"
#include "render/pcx_pixels.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/sprite_registry.h"
#include "render/surface_handler.h"

using namespace platform;

namespace {

const char* const TOO_BIG_LINE =
    "Create surface failed for pcx: Too big surface! Allocating only 2d.";
const char* const COPY_FAILED_LINE = "Texture copy failed.";
const char* const EXCEEDS_LINE = "WARNING: TextWrap::copysize exceeds PCX-size!";

DDPIXELFORMAT texture_format(int32_t bits, int32_t alphaBits) {
    struct Masks {
        uint32_t bitCount, r, g, b, a;
    };
    Masks m;
    // 32 bits are tested first, so alphaBits does not matter there. With 16 bits, alpha bits 4, 1
    // and 0 select ARGB4444, ARGB1555 and RGB565.
    if (bits == 32)
        m = {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    else if (alphaBits == 4)
        m = {16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    else if (alphaBits == 1)
        m = {16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    else if (alphaBits == 0)
        m = {16, 0xF800, 0x07E0, 0x001F, 0};
    else
        return DDPIXELFORMAT{}; // other alpha bits: an empty format the device refuses
    DDPIXELFORMAT f;
    // RGB565 has no alpha mask and so no alpha flag, which lets opaque answer without reading a
    // pixel.
    f.dwFlags = DDPF_RGB | (m.a ? DDPF_ALPHAPIXELS : 0);
    f.dwRGBBitCount = m.bitCount;
    f.dwRBitMask = m.r;
    f.dwGBitMask = m.g;
    f.dwBBitMask = m.b;
    f.dwRGBAlphaBitMask = m.a;
    return f;
}

void unlock_after_copy(DirectDrawSurface* surface) {
    if (FAILED(surface->Unlock(nullptr))) debug_log_line(COPY_FAILED_LINE);
}

// Cuts a copy rectangle to the picture, logging each edge that it exceeds.
bool cut_to_picture(const pcx& picture, int32_t x, int32_t y, int32_t& w, int32_t& h) {
    // A negative origin is refused and not cut, because the callers place the rectangle at the
    // texture's top left and do not shift it.
    if (x < 0 || y < 0) return false;
    // The sum is made in 64 bits so that a huge width cannot overflow. At x 600 with w 100 in a
    // picture 640 wide, w becomes 40.
    if (int64_t{x} + w > picture.width) {
        debug_log_line(EXCEEDS_LINE);
        w = picture.width - x;
    }
    if (int64_t{y} + h > picture.height) {
        debug_log_line(EXCEEDS_LINE);
        h = picture.height - y;
    }
    // An origin beyond the picture has made w or h negative by now, so it counts as nothing to
    // copy.
    return w > 0 && h > 0;
}

// Cuts the screen span s0..s1 to 0..limit; the texture span u0..u1 loses the
// same fraction at each cut end. False when nothing is left.
bool clip_span(int32_t& s0, int32_t& s1, int32_t& u0, int32_t& u1, int32_t limit) {
    if (s0 < 0) {
        // The fraction is measured on the uncut span, so s0 may change only afterwards. For
        // -25..75 with texture 0..40 it is 25 / 100, and the texture span becomes 10..40. The
        // caller ensures s1 > s0, so the divisor is not zero.
        const float f = static_cast<float>(-s0) / static_cast<float>(s1 - s0);
        u0 += static_cast<int32_t>(f * static_cast<float>(u1 - u0));
        s0 = 0;
    }
    // A span wholly before the screen, such as -50..-10, ends here.
    if (s1 <= s0) return false;
    if (s1 > limit) {
        // Works on the spans left by the first cut. For 0..100 with texture 0..40 and limit 75 the
        // fraction is 0.25, and u1 becomes 30.
        const float f = static_cast<float>(s1 - limit) / static_cast<float>(s1 - s0);
        u1 -= static_cast<int32_t>(f * static_cast<float>(u1 - u0));
        s1 = limit;
    }
    // False for a span that starts at or beyond the limit; its texture values are then meaningless
    // and must not be used.
    return s1 > s0;
}

} // namespace

int32_t texture_square_size(int32_t width, int32_t height) {
    const int32_t side = std::max(width, height);
    int32_t size = 1;
    // Finds the smallest power of two that holds the longer edge: 100 x 40 gives 128, and an empty
    // size gives 1. The second condition stops the doubling just above TEXTURE_MAX_SIDE, which
    // create_texture_surface takes as too big.
    while (size < side && size <= TEXTURE_MAX_SIDE)
        size <<= 1;
    return size;
}

// Makes an empty square texture that may be larger than the picture: 100 x 40 gets 128 x 128, with
// the picture at its top left. Callers must expect null for a size over the limit, a missing
// DirectDraw object or a refused format. mipCount counts only for the mipmap kind.
DirectDrawSurface* create_texture_surface(int32_t width, int32_t height, int32_t bits,
                                          int32_t alphaBits, int32_t mipCount, int32_t kind) {
    const int32_t size = texture_square_size(width, height);
    if (size > TEXTURE_MAX_SIDE) {
        debug_log_line(TOO_BIG_LINE);
        return nullptr;
    }
    if (!g_directDraw) return nullptr;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<uint32_t>(size);
    desc.dwHeight = static_cast<uint32_t>(size);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    if (kind == TEXTURE_KIND_MANAGED_MIPMAP) {
        desc.dwFlags |= DDSD_MIPMAPCOUNT;
        desc.dwMipMapCount = static_cast<uint32_t>(std::max(mipCount, 1));
        // The levels below the top are attached surfaces, so the texture must be created as a
        // complex one; fill_mipmaps later walks down that chain.
        desc.ddsCaps.dwCaps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
    }
    desc.ddpfPixelFormat = texture_format(bits, alphaBits);
    DirectDrawSurface* surface = nullptr;
    if (FAILED(g_directDraw->CreateSurface(&desc, &surface)) || !surface) {
        debug_log_line(TOO_BIG_LINE);
        return nullptr;
    }
    return surface;
}

// After a 0 the caller must unlock the texture; after -1 it must not. The pitch is the byte
// distance between rows and can exceed the width times two, so copies step by it and not by the
// width.
int lock_texture(DirectDrawSurface* texture, int32_t* pitch, void** pixels) {
    if (!texture) return -1;
    DDSURFACEDESC2 desc;
    if (FAILED(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)) || !desc.lpSurface) return -1;
    if (pitch) *pitch = desc.lPitch;
    if (pixels) *pixels = desc.lpSurface;
    return 0;
}

// ---- construction ----

TextureWrapper::TextureWrapper(pcx* image, DirectDrawSurface* surface, int32_t textureBits,
                               int32_t textureAlphaBits)
    : picture(image), ownsPicture(1), texture(surface), bits(static_cast<uint8_t>(textureBits)),
      alphaBits(static_cast<uint8_t>(textureAlphaBits)) {
    if (picture) {
        // The wrapper has its own copy of the name, cut to fit, and the terminator is written
        // separately because a longer name fills the whole copied range.
        std::memcpy(name, picture->name, TEXTURE_NAME_SIZE - 1);
        name[TEXTURE_NAME_SIZE - 1] = '\0';
    }
    if (!picture || !picture->data()) {
        debug_log_line("TextureWrapper: PCX-creation or loading failed! Name:");
        debug_log_line(name);
    }
    // Reads the size from the surface itself, since the texture is usually larger than the picture
    // and both copying and drawing depend on the real one.
    read_texture_size();
}

TextureWrapper::TextureWrapper(sprite* frames, pcx* image, DirectDrawSurface* surface)
    : TextureWrapper(image, surface, 16, 1) {
    frameSprite = frames;
    // No frame has the number -1, so the first copy_sprite_frame is not skipped as unchanged.
    lastCopiedFrame = -1;
}

TextureWrapper::~TextureWrapper() {
    if (frameSprite) {
        // Out of the registry first, so that the animation cannot reach a destroyed sprite.
        sprite_registry_remove(frameSprite);
        frameSprite->destroy();
        frameSprite = nullptr;
    }
    // All tiles of a chain point to one picture, so only the tile at column 0, row 0 may delete
    // it, and only when the surface owns it.
    if (ownsPicture && tileColumn == 0 && tileRow == 0) delete picture;
    picture = nullptr;
    if (texture) texture->Release();
    texture = nullptr;
    // The tiles are freed one after the other rather than by recursion.
    TextureWrapper* tile = nextTile;
    nextTile = nullptr;
    while (tile) {
        TextureWrapper* following = tile->nextTile;
        // Unlinking keeps this tile's destructor from deleting its followers, which the loop still
        // has to visit.
        tile->nextTile = nullptr;
        delete tile;
        tile = following;
    }
}

void TextureWrapper::read_texture_size() {
    // The zeros remain when there is no texture or its description cannot be read; the 16-bit
    // copies then cut their size to nothing.
    textureWidth = 0;
    textureHeight = 0;
    if (!texture) return;
    DDSURFACEDESC2 desc;
    if (FAILED(texture->GetSurfaceDesc(&desc))) return;
    textureWidth = static_cast<int32_t>(desc.dwWidth);
    textureHeight = static_cast<int32_t>(desc.dwHeight);
}

int32_t TextureWrapper::width() const {
    return picture ? picture->width : 0;
}

int32_t TextureWrapper::height() const {
    return picture ? picture->height : 0;
}

bool TextureWrapper::opaque() {
    if (frameSprite || !texture) return false;
    // The answer is remembered for one texture: state 0 is unknown, 1 opaque, 2 not opaque. Each
    // copy into the texture sets the state back to 0, and a different texture pointer also forces
    // a new read.
    if (opaqueRead == texture && opaqueState != 0) return opaqueState == 1;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    opaqueRead = texture;
    // Set before the lock, so a texture that cannot be locked counts as not opaque and is not
    // tried again until the next copy.
    opaqueState = 2;
    DDSURFACEDESC2 desc;
    if (FAILED(texture->Lock(nullptr, &desc, DDLOCK_READONLY | DDLOCK_WAIT, nullptr)) ||
        !desc.lpSurface)
        return false;
    const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
    const uint32_t mask = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    const uint32_t bytes = f.dwRGBBitCount / 8;
    // Without an alpha mask the texture is opaque whatever its pixel size. With one, only pixels
    // of 2 or 4 bytes can be tested, and others count as not opaque.
    bool all = bytes == 2 || bytes == 4 || mask == 0;
    // Covers the whole texture, including the part beyond the picture when the square is larger,
    // and stops at the first pixel that is not fully opaque.
    for (uint32_t y = 0; y < desc.dwHeight && all && mask != 0; ++y) {
        const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + int64_t{y} * desc.lPitch;
        for (uint32_t x = 0; x < desc.dwWidth && all; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * bytes, bytes); // little-endian words
            // All alpha bits must be set: with mask 0xF000 the pixel 0xF123 passes and 0xE123 does
            // not.
            all = (pixel & mask) == mask;
        }
    }
    texture->Unlock(nullptr);
    opaqueState = all ? 1 : 2;
    return all;
}

// ---- drawing state ----

void TextureWrapper::set_tint(bool on, int32_t red, int32_t green, int32_t blue) {
    // Every tile is drawn from its own fields, so the drawing state has to be written along the
    // whole chain.
    for (TextureWrapper* t = this; t; t = t->nextTile) {
        t->tintOn = on ? 1 : 0;
        t->tintRed = red;
        t->tintGreen = green;
        t->tintBlue = blue;
    }
}

void TextureWrapper::set_alpha(float value) {
    for (TextureWrapper* t = this; t; t = t->nextTile)
        t->alpha = value;
}

void TextureWrapper::set_depth(float value) {
    // A negative depth switches the depth test and depth writing off in draw_tile; zero and above
    // switch them on.
    for (TextureWrapper* t = this; t; t = t->nextTile)
        t->depth = value;
}

// ---- drawing ----

void TextureWrapper::draw(int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                          int32_t sourceHeight, int32_t destX, int32_t destY, int32_t destWidth,
                          int32_t destHeight) {
    // The tile mapping below divides by the source size, so an empty source must leave here.
    if (sourceWidth <= 0 || sourceHeight <= 0) return;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    const int32_t screenW = settings_screen_width(), screenH = settings_screen_height();
    for (TextureWrapper* t = this; t; t = t->nextTile) {
        // Screen rectangle s and texture rectangle u, right and bottom exclusive.
        int32_t sx0, sy0, sx1, sy1, ux0, uy0, ux1, uy1;
        if (t->tiled) {
            // The tile's square in picture coordinates: column 1 of 512-pixel tiles starts at 512.
            // It is intersected with the source rectangle, and a tile outside it is skipped.
            const int32_t cx0 = t->tileColumn * t->textureWidth;
            const int32_t cy0 = t->tileRow * t->textureHeight;
            const int32_t ox0 = std::max(sourceX, cx0);
            const int32_t oy0 = std::max(sourceY, cy0);
            const int32_t ox1 = std::min(sourceX + sourceWidth, cx0 + t->textureWidth);
            const int32_t oy1 = std::min(sourceY + sourceHeight, cy0 + t->textureHeight);
            if (ox0 >= ox1 || oy0 >= oy1) continue;
            auto screenX = [&](int32_t px) {
                // Neighbouring tiles put their common edge through the same formula, so they meet
                // without a gap or overlap. Drawing 1024 source pixels over 640 screen pixels,
                // picture column 512 lands at 320 both as one tile's right edge and the next one's
                // left. The product is 64-bit to avoid overflow.
                return static_cast<int32_t>(int64_t{px - sourceX} * destWidth / sourceWidth +
                                            destX);
            };
            auto screenY = [&](int32_t py) {
                return static_cast<int32_t>(int64_t{py - sourceY} * destHeight / sourceHeight +
                                            destY);
            };
            sx0 = screenX(ox0);
            sx1 = screenX(ox1);
            sy0 = screenY(oy0);
            sy1 = screenY(oy1);
            // Back from picture to tile coordinates: picture column 600 is column 88 of the tile
            // that starts at 512.
            ux0 = ox0 - cx0;
            ux1 = ox1 - cx0;
            uy0 = oy0 - cy0;
            uy1 = oy1 - cy0;
        } else {
            sx0 = destX;
            sy0 = destY;
            sx1 = destX + destWidth;
            sy1 = destY + destHeight;
            ux0 = sourceX;
            uy0 = sourceY;
            ux1 = sourceX + sourceWidth;
            uy1 = sourceY + sourceHeight;
        }

        // Clip to the screen: top, bottom, left, right.
        if (sx1 <= sx0 || sy1 <= sy0) continue;
        if (!clip_span(sy0, sy1, uy0, uy1, screenH) || !clip_span(sx0, sx1, ux0, ux1, screenW))
            continue;

        if (!t->texture) return;
        t->draw_tile(ux0, uy0, ux1, uy1, sx0, sy0, sx1, sy1);
    }
}

// One record: the texture rectangle (u0, v0)-(u1, v1) to the screen rectangle
// (x0, y0)-(x1, y1), as two triangles.
void TextureWrapper::draw_tile(int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t x0,
                               int32_t y0, int32_t x1, int32_t y1) {
    // For a negative depth the value is only a filler, as the depth test and depth writing are
    // both off below.
    const float z = depth >= 0.0f ? depth : 0.5f;
    uint32_t colour;
    // The fixed colour comes before the tint and replaces the wrapper's alpha in the vertices,
    // though alpha still decides on blending below.
    if (colourFlags & TEXTURE_COLOUR_FIXED) {
        colour = static_cast<uint32_t>(fixedColour);
    } else if (tintOn) {
        colour = colour_to_argb(RealColour{static_cast<float>(tintRed) / 255.0f,
                                           static_cast<float>(tintGreen) / 255.0f,
                                           static_cast<float>(tintBlue) / 255.0f, alpha});
    } else {
        colour = colour_to_argb(RealColour{1.0f, 1.0f, 1.0f, alpha});
    }
    // The lower bound prevents a division by zero when the texture size is unknown.
    const float tw = static_cast<float>(std::max(textureWidth, 1));
    const float th = static_cast<float>(std::max(textureHeight, 1));
    // In this Direct3D generation pixel centres lie on whole screen coordinates, so half a texel
    // is added to hit texel centres. In a texture 128 wide, column 0 is read at 0.5 / 128; without
    // the shift an unscaled picture would blur under linear filtering.
    const float fu0 = (static_cast<float>(u0) + 0.5f) / tw,
                fu1 = (static_cast<float>(u1) + 0.5f) / tw;
    const float fv0 = (static_cast<float>(v0) + 0.5f) / th,
                fv1 = (static_cast<float>(v1) + 0.5f) / th;
    const float fx0 = static_cast<float>(x0), fx1 = static_cast<float>(x1);
    const float fy0 = static_cast<float>(y0), fy1 = static_cast<float>(y1);
    const BatchVertex quad[6] = {
        {fx0, fy0, z, 0.1f, colour, colour, fu0, fv0},
        {fx1, fy0, z, 0.1f, colour, colour, fu1, fv0},
        {fx0, fy1, z, 0.1f, colour, colour, fu0, fv1},
        {fx1, fy0, z, 0.1f, colour, colour, fu1, fv0},
        {fx1, fy1, z, 0.1f, colour, colour, fu1, fv1},
        {fx0, fy1, z, 0.1f, colour, colour, fu0, fv1},
    };

    // A bind is made only on a change, so g_currentTexture has to be right whenever textures are
    // replaced.
    if (texture != g_currentTexture) bind_texture_surface(texture);
    if (alpha < 1.0f) {
        // The alpha comes from the vertex colour only.
        set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 1);
        set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 1);
    } else {
        // At full alpha, blending still has to be on for wrappers with ownFormat set, so that
        // transparent texels of the texture show what lies behind.
        set_render_switch(RENDER_SWITCH_ALPHA_BLEND, ownFormat ? 1 : 0);
        set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 0);
    }
    const int32_t zOn = depth >= 0.0f ? 1 : 0;
    set_render_switch(RENDER_SWITCH_Z_WRITE, zOn);
    set_render_switch(RENDER_SWITCH_Z_TEST, zOn);
    set_render_switch(RENDER_SWITCH_ALPHA_TEST, alphaTest ? 1 : 0);
    set_render_switch(RENDER_SWITCH_LINEAR_FILTER, linearFilter ? 1 : 0);
    set_render_switch(RENDER_SWITCH_MIPMAP, 0);
    set_render_switch(RENDER_SWITCH_CULLING, 0);
    set_render_switch(RENDER_SWITCH_WRAP, 0);
    // Outside a scene or without a device the switches are still set, but nothing is drawn.
    if (g_inScene && g_d3dDevice)
        g_d3dDevice->DrawPrimitive(D3DPT_TRIANGLELIST, BATCH_VERTEX_FVF, quad, 6, 0);
}

// ---- copies into the texture ----

void TextureWrapper::upload(int flag) {
    (void)flag;
    for (TextureWrapper* t = this; t; t = t->nextTile) {
        if (!t->picture) continue;
        const int32_t pw = t->picture->width, ph = t->picture->height;
        if (t->tiled) {
            // A tile takes its own square of the shared picture. With 512-pixel tiles and a
            // picture 640 wide, column 1 starts at 512 and copies the remaining 128 columns.
            const int32_t x = t->tileColumn * t->textureWidth;
            const int32_t y = t->tileRow * t->textureHeight;
            t->copysize(x, y, std::min(t->textureWidth, pw - x),
                        std::min(t->textureHeight, ph - y));
        } else if (t->mipmapped) {
            t->copysize(0, 0, pw, ph);
            // copysize fills only the top level; the smaller ones are scaled from the picture
            // here.
            t->fill_mipmaps(pw, ph, t->mipLevels);
        } else {
            t->copysize(0, 0, pw, ph);
        }
    }
}

void TextureWrapper::copysize(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The pixels are about to change, so opaque has to look at them again. The other copying
    // methods reset the state for the same reason.
    opaqueState = 0;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (!picture) return;
    // Chooses one of three ways: 16-bit pixels are copied row by row, an 8-bit picture made in
    // memory goes through its palette, and the rest is read again from the file. In each, x and y
    // select the place in the picture, and the copy lands at the texture's top left.
    if (picture->bits == 16) {
        if (!cut_to_picture(*picture, x, y, w, h) || !pcx_pixels::holds_picture(*picture)) return;
        // Never past the texture, whatever size it was made in.
        w = std::min(w, textureWidth);
        h = std::min(h, textureHeight);
        int32_t pitch = 0;
        void* memory = nullptr;
        if (w <= 0 || h <= 0 || lock_texture(texture, &pitch, &memory) != 0) return;
        const uint8_t* from = picture->data();
        uint8_t* to = static_cast<uint8_t*>(memory);
        // The picture's rows are packed at width x 2 bytes while the texture's are pitch bytes
        // apart, so each row is copied separately.
        for (int32_t i = 0; i < h; ++i)
            std::memcpy(to + int64_t{i} * pitch, from + (int64_t{y + i} * picture->width + x) * 2,
                        static_cast<size_t>(w) * 2);
        unlock_after_copy(texture);
        return;
    }
    // Such a picture has no file to read again, so it is converted from the indices in memory.
    if (picture->isVirtual && picture->bits == 8) {
        copy_8bit_virtual(x, y, w, h);
        return;
    }
    copy_reloaded(x, y, w, h);
}

// An 8-bit picture made in memory: each index through the palette.
void TextureWrapper::copy_8bit_virtual(int32_t x, int32_t y, int32_t w, int32_t h) {
    opaqueState = 0;
    if (x < 0 || y < 0 || !pcx_pixels::holds_picture(*picture)) return;
    // A width or height that drops to zero or below simply runs no loop.
    w = std::min({w, picture->width - x, textureWidth});
    h = std::min({h, picture->height - y, textureHeight});
    int32_t pitch = 0;
    void* memory = nullptr;
    if (lock_texture(texture, &pitch, &memory) != 0) return;
    uint8_t* to = static_cast<uint8_t*>(memory);
    for (int32_t i = 0; i < h && alphaBits != 1; ++i) {
        const uint8_t* row = picture->data() + int64_t{y + i} * picture->width + x;
        for (int32_t j = 0; j < w; ++j) {
            const uint8_t index = row[j];
            const uint8_t* c = picture->palette[index];
            uint16_t v;
            if (alphaBits == 4) {
                // Palette rows 0x00-0x0F opaque, each further row one step clearer.
                v = static_cast<uint16_t>((15 - (index >> 4)) << 12 | (c[0] >> 4) << 8 |
                                          (c[1] >> 4) << 4 | (c[2] >> 4));
            } else {
                // Keeps the top 5, 6 and 5 bits: 255, 128, 0 gives 0xFC00.
                v = static_cast<uint16_t>((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3));
            }
            pcx_pixels::store16(to + int64_t{i} * pitch + int64_t{j} * 2, v);
        }
    }
    unlock_after_copy(texture);
}

// Any other picture: read again from its file as a 16-bit image.
void TextureWrapper::copy_reloaded(int32_t x, int32_t y, int32_t w, int32_t h) {
    opaqueState = 0;
    // This way can produce only RGB565 and ARGB4444; for other textures it logs a line and leaves
    // the texture untouched.
    if (bits != 16 || (alphaBits != 0 && alphaBits != 4)) {
        debug_log_line("Other than 16 bit texture-surfaces are not supported yet! No copy done");
        return;
    }
    auto colours = std::make_unique<pcx>();
    if (!colours->load_converted(picture->name, PCX_ALPHA_NONE, true)) return;
    if (alphaBits == 0) {
        if (!cut_to_picture(*colours, x, y, w, h)) return;
        w = std::min(w, textureWidth);
        h = std::min(h, textureHeight);
        int32_t pitch = 0;
        void* memory = nullptr;
        if (lock_texture(texture, &pitch, &memory) != 0) {
            debug_log_line("Lock dd_Texture1 failed.");
            return;
        }
        for (int32_t i = 0; i < h; ++i)
            std::memcpy(static_cast<uint8_t*>(memory) + int64_t{i} * pitch,
                        colours->data() + (int64_t{y + i} * colours->width + x) * 2,
                        static_cast<size_t>(w) * 2);
        unlock_after_copy(texture);
        return;
    }
    // ARGB4444: the colours of the 16-bit image, the alpha from the palette
    // row of the same pixel in the 8-bit image.
    auto indices = std::make_unique<pcx>();
    // The converted image no longer has the palette indices, so the file is read a second time
    // without conversion.
    if (!indices->load(picture->name)) return;
    debug_log_line(picture->name);
    if (!cut_to_picture(*colours, x, y, w, h)) return;
    // The rectangle has to fit both images and the texture, because the loop reads the two images
    // at the same position.
    w = std::min({w, indices->width - x, textureWidth});
    h = std::min({h, indices->height - y, textureHeight});
    int32_t pitch = 0;
    void* memory = nullptr;
    if (w <= 0 || h <= 0 || lock_texture(texture, &pitch, &memory) != 0) return;
    for (int32_t i = 0; i < h; ++i) {
        for (int32_t j = 0; j < w; ++j) {
            const uint16_t v =
                pcx_pixels::load16(colours->data() + (int64_t{y + i} * colours->width + x + j) * 2);
            const uint8_t index = indices->data()[int64_t{y + i} * indices->width + x + j];
            // Reduces RGB565 to four bits a colour: 0xFC00 becomes 0xF80, and with index 0x35 the
            // alpha digit 12 goes in front, giving 0xCF80. This is the result copy_8bit_virtual
            // reaches for the same pixel.
            const uint16_t out = static_cast<uint16_t>((15 - (index >> 4)) << 12 | (v >> 12) << 8 |
                                                       ((v >> 7) & 0xF) << 4 | ((v >> 1) & 0xF));
            pcx_pixels::store16(static_cast<uint8_t*>(memory) + int64_t{i} * pitch + int64_t{j} * 2,
                                out);
        }
    }
    unlock_after_copy(texture);
}

void TextureWrapper::fill_mipmaps(int32_t w, int32_t h, int32_t levels) {
    opaqueState = 0;
    if (levels <= 1) return;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (!texture || !picture) return;
    // An extra reference held for the length of the walk; each way out from here on must release
    // it once.
    texture->AddRef();
    DirectDrawSurface* current = texture;
    for (int32_t i = 1; i < levels; ++i) {
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        DirectDrawSurface* below = nullptr;
        const HRESULT hr = current->GetAttachedSurface(&caps, &below);
        // GetAttachedSurface has added a reference to the level below, so the level just left can
        // be given back. At i = 1 that level is the texture itself, whose reference is released
        // separately.
        if (i >= 2) current->Release();
        if (FAILED(hr) || !below) {
            debug_log_line("Mipmap chain size is wrong");
            texture->Release();
            // DDERR_NOTFOUND only means that the chain has fewer levels than asked for; another
            // result gets a second log line.
            if (hr != DDERR_NOTFOUND) debug_log_line("Error in creating mipmap filtered textures");
            return;
        }
        current = below;
        // Each level is scaled from the full picture and not from the level above: divisor 2 for
        // level 1, 4 for level 2. The cap at 30 keeps the shift within a 32-bit int.
        std::unique_ptr<pcx> scaled = picture->downscale(1 << std::min(i, 30), w, h);
        // A level that cannot be scaled or locked is left unfilled, but the walk goes on from it
        // to the next.
        if (!scaled) continue;
        DDSURFACEDESC2 desc;
        if (FAILED(current->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)) || !desc.lpSurface)
            continue;
        const int bpp = pcx_pixels::bytes_per_pixel(scaled->bits);
        // Rows and row bytes are limited to what the level holds, in case the scaled picture is
        // larger than the surface.
        const int64_t rowBytes = std::min<int64_t>(int64_t{scaled->width} * bpp, desc.lPitch);
        const int32_t rows = std::min<int32_t>(scaled->height, static_cast<int32_t>(desc.dwHeight));
        for (int32_t r = 0; r < rows; ++r)
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + int64_t{r} * desc.lPitch,
                        scaled->data() + int64_t{r} * scaled->width * bpp,
                        static_cast<size_t>(rowBytes));
        unlock_after_copy(current);
    }
    // The last level reached still has the reference from GetAttachedSurface.
    if (current != texture) current->Release();
    texture->Release();
}

void TextureWrapper::copy_sprite_frame() {
    opaqueState = 0;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (!frameSprite) return;
    const int32_t frame = frameSprite->currentFrame;
    // The registry may call for a copy more often than the frame changes; an unchanged frame costs
    // no lock. recreate_texture resets the number to force a copy into a new texture.
    if (frame == lastCopiedFrame) return;
    lastCopiedFrame = frame;
    int32_t pitch = 0;
    void* memory = nullptr;
    if (lock_texture(texture, &pitch, &memory) != 0) return;
    if (frameSprite->frames > 0) {
        const int32_t fw = std::min(frameSprite->frame_screen_width(), textureWidth);
        const int32_t fh = std::min(frameSprite->frame_screen_height(), textureHeight);
        // Transparent white in ARGB1555 where the frame leaves pixels out.
        for (int32_t y = 0; y < fh; ++y)
            for (int32_t x = 0; x < fw; ++x)
                pcx_pixels::store16(static_cast<uint8_t*>(memory) + int64_t{y} * pitch + x * 2,
                                    0x7FFF);
    }
    frameSprite->copy_frame_16(0, 0, memory, pitch, textureWidth, textureHeight);
    texture->Unlock(nullptr);
}

namespace {

// The part of the picture a tile's texture holds: the whole picture for an
// untiled surface, the tile's own square of it otherwise (as upload copies).
struct TileArea {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

TileArea tile_area(const TextureWrapper& t, const pcx& picture) {
    if (!t.tiled) return {0, 0, picture.width, picture.height};
    TileArea a;
    a.x = t.tileColumn * t.textureWidth;
    a.y = t.tileRow * t.textureHeight;
    // The last column and row may hold less than a full tile, so the size is cut at the picture's
    // edge.
    a.w = std::min(t.textureWidth, picture.width - a.x);
    a.h = std::min(t.textureHeight, picture.height - a.y);
    return a;
}

} // namespace

// Frees the system-memory pixels and leaves the texture as their only holder; take_pixels_back
// reverses it. Call it after upload, because the checks compare sizes and cannot tell whether the
// pixels were really copied.
bool TextureWrapper::drop_uploaded_pixels() {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (pixelsInTexture) return true;
    // The texture must be able to give everything back. A picture owned elsewhere may still be
    // read there, a sprite's texture shows a frame and not the picture, mip levels are scaled from
    // the pixels, and reading back assumes two bytes a pixel. For tiles, only the first may do
    // this for the chain.
    if (!picture || !ownsPicture || frameSprite || mipmapped || picture->bits != 16 ||
        !pcx_pixels::holds_picture(*picture) || (tiled && (tileColumn != 0 || tileRow != 0)))
        return false;
    if (!tiled && nextTile) return false;
    // Every tile's texture must hold its whole part of the picture.
    for (const TextureWrapper* t = this; t; t = t->nextTile) {
        if (!t->texture || t->picture != picture) return false;
        const TileArea a = tile_area(*t, *picture);
        // A texture smaller than its part of the picture has lost some pixels, so the memory copy
        // must stay.
        if (a.w > t->textureWidth || a.h > t->textureHeight) return false;
    }
    // Swapping with an empty vector releases the memory, whereas clear would keep the capacity.
    std::vector<uint8_t>().swap(picture->pixels);
    pixelsInTexture = 1;
    return true;
}

void TextureWrapper::take_pixels_back() {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (!pixelsInTexture || !picture) return;
    const size_t row = static_cast<size_t>(picture->width) * 2;
    // The zeros remain in the area of a tile whose texture cannot be locked.
    picture->pixels.assign(row * static_cast<size_t>(picture->height), 0);
    for (TextureWrapper* t = this; t; t = t->nextTile) {
        int32_t pitch = 0;
        void* memory = nullptr;
        const TileArea a = tile_area(*t, *picture);
        if (a.w <= 0 || a.h <= 0 || lock_texture(t->texture, &pitch, &memory) != 0) continue;
        const auto* from = static_cast<const uint8_t*>(memory);
        for (int32_t i = 0; i < a.h; ++i)
            std::memcpy(picture->pixels.data() + row * static_cast<size_t>(a.y + i) +
                            static_cast<size_t>(a.x) * 2,
                        from + int64_t{i} * pitch, static_cast<size_t>(a.w) * 2);
        t->texture->Unlock(nullptr);
    }
    pixelsInTexture = 0;
}

void TextureWrapper::keep_pixels_in_texture() {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    // The flag stays set even when the pixels cannot be dropped now, and restore_device_textures
    // tries again after each new upload.
    pixelsGoToTexture = 1;
    drop_uploaded_pixels();
}

// Makes new, empty textures for the whole chain; the caller then has to upload the pixels. Pixels
// held only by the old textures must have been taken back before, since these are released here.
bool TextureWrapper::recreate_texture() {
    opaqueState = 0;
    for (TextureWrapper* t = this; t; t = t->nextTile) {
        if (t->texture) t->texture->Release();
        t->texture = nullptr;
        if (t->tiled) {
            // A tile's picture is the whole one, so the new size comes from the tile's last known
            // texture size, which outlives the release of the texture.
            t->texture = create_texture_surface(t->textureWidth, t->textureHeight, t->bits,
                                                t->alphaBits, 1, TEXTURE_KIND_MANAGED);
        } else if (t->picture) {
            const bool mips = t->mipmapped && t->mipLevels > 1;
            t->texture = create_texture_surface(
                t->picture->width, t->picture->height, t->bits, t->alphaBits,
                mips ? t->mipLevels : 1, mips ? TEXTURE_KIND_MANAGED_MIPMAP : TEXTURE_KIND_MANAGED);
            // The picture may have got another size since the first texture was made, and the
            // copies that follow are limited by the size read here.
            t->read_texture_size();
        } else {
            debug_log_line("Unkown type of surface to move data!");
        }
        // A sprite frame is copied again whether or not the frame changed.
        t->lastCopiedFrame = -1;
    }
    // The result speaks for the first tile only.
    return texture != nullptr;
}
