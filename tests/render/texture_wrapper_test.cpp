// The texture wrapper: texture sizes and formats, copies into textures and
// their mip levels, draw states on the recording device, and the drawn
// pixels of every 16-bit format and of tiled pictures on the OpenGL device.

#include <memory>

#include "../core/logged_lines.h"
#include "render/pcx.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "surface_test_util.h"

namespace {

using namespace platform;
using namespace surface_test;
using display_test::count_of;

const char* const TOO_BIG = "Create surface failed for pcx: Too big surface! Allocating only 2d.";
const char* const EXCEEDS = "WARNING: TextWrap::copysize exceeds PCX-size!";

class TextureWrapperTest : public SurfaceTest {};

uint32_t side_of(DirectDrawSurface* surface) {
    DDSURFACEDESC2 desc;
    surface->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwWidth, desc.dwHeight);
    return desc.dwWidth;
}

TEST_F(TextureWrapperTest, TexturesAreTheSmallestSquareUpTo512) {
    open_recording();
    struct Case {
        int32_t w, h;
        uint32_t side; // 0: none
    };
    const Case cases[] = {{1, 1, 1},    {3, 2, 4},       {16, 16, 16},    {17, 3, 32},
                          {20, 10, 32}, {300, 200, 512}, {200, 300, 512}, {512, 512, 512},
                          {513, 1, 0},  {600, 10, 0}};
    int tooBig = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        DirectDrawSurface* t = create_texture_surface(c.w, c.h, 16, 1, 1, TEXTURE_KIND_MANAGED);
        if (c.side == 0) {
            EXPECT_EQ(t, nullptr);
            ++tooBig;
            EXPECT_EQ(logged_times(debug_log_read(), TOO_BIG), tooBig);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(side_of(t), c.side);
        t->Release();
    }

    // A refused surface logs the same line; no device gives none quietly.
    g_directDraw->InjectFailure(D3DFailPoint::CreateTexture, 1);
    EXPECT_EQ(create_texture_surface(8, 8, 16, 0, 1, TEXTURE_KIND_MANAGED), nullptr);
    EXPECT_EQ(logged_times(debug_log_read(), TOO_BIG), tooBig + 1);
    release_directx();
    EXPECT_EQ(create_texture_surface(8, 8, 16, 0, 1, TEXTURE_KIND_MANAGED), nullptr);
    EXPECT_EQ(logged_times(debug_log_read(), TOO_BIG), tooBig + 1);
}

TEST_F(TextureWrapperTest, PixelFormatFollowsBitsAndAlphaBits) {
    open_recording();
    struct Case {
        int32_t bits, alphaBits;
        uint32_t count, r, g, b, a;
    };
    const Case cases[] = {
        {16, 0, 16, 0xF800, 0x07E0, 0x001F, 0},
        {16, 1, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
        {16, 4, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
        {24, 0, 16, 0xF800, 0x07E0, 0x001F, 0}, // a 24-bit picture gets RGB565
        {32, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + "/" + std::to_string(c.alphaBits));
        DirectDrawSurface* t = create_texture_surface(4, 4, c.bits, c.alphaBits, 1, 2);
        ASSERT_NE(t, nullptr);
        DDPIXELFORMAT f;
        t->GetPixelFormat(&f);
        EXPECT_EQ(f.dwRGBBitCount, c.count);
        EXPECT_EQ(f.dwRBitMask, c.r);
        EXPECT_EQ(f.dwGBitMask, c.g);
        EXPECT_EQ(f.dwBBitMask, c.b);
        EXPECT_EQ(f.dwRGBAlphaBitMask, c.a);
        t->Release();
    }
    // Alpha bits the 16-bit formats do not know leave the format empty: refused.
    EXPECT_EQ(create_texture_surface(4, 4, 16, 8, 1, 2), nullptr);
}

TEST_F(TextureWrapperTest, MipLevelsHoldTheDownscaledPicture) {
    open_recording();
    pcx* image = make_picture16(64, 64, PCX_FORMAT_ARGB1555, "mips", [](int x, int y) {
        return 0x8000u | (x / 4) << 10 | (y / 4) << 5 | ((x + y) & 0x1F);
    });
    TextureWrapper* s = SurfaceHandler::load("mips", image, 0, 0, 0, 0, 4, 1);
    s->ownsPicture = 1;
    ASSERT_NE(s->texture, nullptr);
    EXPECT_TRUE(s->mipmapped);
    EXPECT_EQ(s->mipLevels, 4);

    DirectDrawSurface* level = s->texture;
    level->AddRef();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        ASSERT_NE(level, nullptr);
        const int32_t side = 64 >> i;
        EXPECT_EQ(side_of(level), static_cast<uint32_t>(side));
        Pixels16 expected;
        if (i == 0) {
            expected = picture_block(*image, 0, 0, 64, 64);
        } else {
            std::unique_ptr<pcx> scaled = image->downscale(1 << i, 64, 64);
            expected = picture_block(*scaled, 0, 0, side, side);
        }
        EXPECT_EQ(surface_pixels(level), expected);
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        DirectDrawSurface* below = nullptr;
        level->GetAttachedSurface(&caps, &below);
        level->Release();
        level = below;
    }
    EXPECT_EQ(level, nullptr); // the chain has exactly the levels asked for

    // More levels than the chain has: the short chain is reported, nothing else.
    s->fill_mipmaps(64, 64, 6);
    EXPECT_EQ(count_of(log(), "Mipmap chain size is wrong"), 1);
    EXPECT_EQ(count_of(log(), "Error in creating mipmap filtered textures"), 0);
}

TEST_F(TextureWrapperTest, CopiesAreCutToThePictureAndToTheTexture) {
    open_recording();
    // 256 x 10: copying 300 columns warns once and copies 256 per row.
    pcx* wide = make_picture16(256, 10, PCX_FORMAT_RGB565, "wide", [](int x, int y) {
        return static_cast<uint32_t>(x * 37 + y * 1000);
    });
    TextureWrapper w(wide, create_texture_surface(256, 10, 16, 0, 1, 2), 16, 0);
    ASSERT_NE(w.texture, nullptr);
    w.copysize(0, 0, 300, 10);
    EXPECT_EQ(logged_times(debug_log_read(), EXCEEDS), 1);
    Pixels16 texture = surface_pixels(w.texture);
    EXPECT_EQ(texture_block(texture, 256, 0, 0, 256, 10), picture_block(*wide, 0, 0, 256, 10));
    // Both edges exceeded: one warning each.
    w.copysize(200, 5, 100, 10);
    EXPECT_EQ(logged_times(debug_log_read(), EXCEEDS), 3);

    // A picture larger than its texture never writes past the texture.
    pcx* big = make_picture16(40, 40, PCX_FORMAT_RGB565, "big",
                              [](int x, int y) { return static_cast<uint32_t>(x + 64 * y); });
    TextureWrapper b(big, create_texture_surface(16, 16, 16, 0, 1, 2), 16, 0);
    b.copysize(0, 0, 40, 40);
    EXPECT_EQ(surface_pixels(b.texture), picture_block(*big, 0, 0, 16, 16));
}

// A texture is opaque when its format has no alpha or every pixel has all
// alpha bits set; each copy into it is looked at again, and the part of a
// texture that a smaller picture leaves empty is transparent.
TEST_F(TextureWrapperTest, OpaqueTexturesHaveEveryAlphaBitSet) {
    open_recording();
    struct Case {
        const char* name;
        uint32_t format;
        int32_t alphaBits, side;
        uint32_t full, almost; // every pixel, and the one at (3, 2) on the second copy
        bool opaque, opaqueAfter;
    };
    const Case cases[] = {
        {"565", PCX_FORMAT_RGB565, 0, 8, 0x1234, 0x0000, true, true},
        {"1555", PCX_FORMAT_ARGB1555, 1, 8, 0x8000 | 0x1234, 0x1234, true, false},
        {"4444", PCX_FORMAT_ARGB4444, 4, 8, 0xF123, 0xE123, true, false},
        {"4444 see-through", PCX_FORMAT_ARGB4444, 4, 8, 0x7123, 0xF123, false, false},
        {"1555 in a larger texture", PCX_FORMAT_ARGB1555, 1, 6, 0xFFFF, 0xFFFF, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pcx* picture = make_picture16(c.side, c.side, c.format, c.name,
                                      [&](int, int) { return c.full; });
        TextureWrapper w(picture, create_texture_surface(c.side, c.side, 16, c.alphaBits, 1, 2), 16,
                         c.alphaBits);
        ASSERT_NE(w.texture, nullptr);
        w.copysize(0, 0, c.side, c.side);
        EXPECT_EQ(w.opaque(), c.opaque);
        EXPECT_EQ(w.opaque(), c.opaque); // the same when asked again
        picture->set_pixel_at(2 * c.side + 3, c.almost);
        w.copysize(0, 0, c.side, c.side);
        EXPECT_EQ(w.opaque(), c.opaqueAfter);
    }
    // No texture: never opaque.
    TextureWrapper none(make_picture16(4, 4, PCX_FORMAT_RGB565, "none", [](int, int) { return 0u; }),
                        nullptr, 16, 0);
    EXPECT_FALSE(none.opaque());
}

TEST_F(TextureWrapperTest, EightBitPicturesAreConvertedThroughTheirPalette) {
    open_recording();
    auto index = [](int x, int y) { return (x * 16 + y * 67) & 0xFF; };
    auto rgb565 = [](const uint8_t* c) {
        return static_cast<uint16_t>((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3));
    };
    auto argb4444 = [](const uint8_t* c, int i) {
        return static_cast<uint16_t>((15 - (i >> 4)) << 12 | (c[0] >> 4) << 8 | (c[1] >> 4) << 4 |
                                     (c[2] >> 4));
    };

    // Made in memory: RGB565, ARGB4444 with the alpha of the palette row, and
    // nothing at all for one alpha bit.
    for (int alphaBits : {0, 4, 1}) {
        SCOPED_TRACE("virtual, alpha bits " + std::to_string(alphaBits));
        auto* image = new pcx;
        image->create_virtual(8, 8, "virtual8", 8);
        for (int i = 0; i < 256; ++i) {
            image->palette[i][0] = static_cast<uint8_t>(255 - i);
            image->palette[i][1] = static_cast<uint8_t>(i);
            image->palette[i][2] = static_cast<uint8_t>(i * 5);
        }
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image->pixels[y * 8 + x] = static_cast<uint8_t>(index(x, y));
        TextureWrapper w(image, create_texture_surface(8, 8, 16, alphaBits, 1, 2), 16, alphaBits);
        w.upload();
        Pixels16 texture = surface_pixels(w.texture);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int i = index(x, y);
                const uint16_t expected = alphaBits == 0   ? rgb565(image->palette[i])
                                          : alphaBits == 4 ? argb4444(image->palette[i], i)
                                                           : 0;
                ASSERT_EQ(texture[y * 8 + x], expected) << x << ", " << y;
            }
    }

    // Read from a file: the file is read again as a 16-bit picture.
    const std::string path = write_picture8("eight.pcx", 8, 8, index);
    for (int alphaBits : {0, 4}) {
        SCOPED_TRACE("file, alpha bits " + std::to_string(alphaBits));
        auto* image = new pcx;
        ASSERT_NE(image->load(path.c_str()), nullptr);
        TextureWrapper w(image, create_texture_surface(8, 8, 16, alphaBits, 1, 2), 16, alphaBits);
        w.upload();
        Pixels16 texture = surface_pixels(w.texture);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int i = index(x, y);
                const uint8_t c[3] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                      static_cast<uint8_t>(3 * i)};
                ASSERT_EQ(texture[y * 8 + x], alphaBits == 0 ? rgb565(c) : argb4444(c, i))
                    << x << ", " << y;
            }
    }
    EXPECT_EQ(count_of(log(), path), 1); // the ARGB4444 copy names its file

    auto* deep = new pcx;
    deep->create_virtual(4, 4, "deep", 24);
    TextureWrapper d(deep, create_texture_surface(4, 4, 24, 0, 1, 2), 24, 0);
    d.upload();
    EXPECT_EQ(
        count_of(log(), "Other than 16 bit texture-surfaces are not supported yet! No copy done"),
        1);
}

TEST_F(TextureWrapperTest, DrawStatesFollowAlphaDepthAndFlags) {
    open_recording();
    pcx* image =
        make_picture16(32, 32, PCX_FORMAT_ARGB1555, "states", [](int, int) { return 0xFFFFu; });
    TextureWrapper* s = SurfaceHandler::load("states", image, 0, 0, 0, 0, 1, 1);
    s->ownsPicture = 1;
    struct Case {
        float alpha, depth;
        uint8_t ownFormat, alphaTest, linear;
        uint32_t blend, alphaArg, z, filter;
    };
    const Case cases[] = {
        // Below 1.0 the alpha is the vertex alpha, blended whatever the format.
        {0.5f, -1.0f, 0, 0, 0, 1, D3DTA_DIFFUSE, 0, D3DTFG_POINT},
        // 1.0: the texture's alpha, blended only in the picture's own format.
        {1.0f, -1.0f, 1, 0, 0, 1, D3DTA_TEXTURE, 0, D3DTFG_POINT},
        {1.0f, 0.3f, 0, 1, 1, 0, D3DTA_TEXTURE, 1, D3DTFG_LINEAR},
        {0.25f, 0.0f, 1, 1, 0, 1, D3DTA_DIFFUSE, 1, D3DTFG_POINT},
    };
    g_inScene = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + " at " + std::to_string(c.depth));
        s->set_alpha(c.alpha);
        s->set_depth(c.depth);
        s->ownFormat = c.ownFormat;
        s->alphaTest = c.alphaTest;
        s->linearFilter = c.linear;
        g_directDraw->CallLog()->clear();
        s->draw(0, 0, 32, 32, 10, 10, 64, 64);
        uint32_t v = 0;
        g_d3dDevice->GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, &v);
        EXPECT_EQ(v, c.blend);
        g_d3dDevice->GetTextureStageState(0, D3DTSS_ALPHAARG1, &v);
        EXPECT_EQ(v, c.alphaArg);
        g_d3dDevice->GetRenderState(D3DRENDERSTATE_ZENABLE, &v);
        EXPECT_EQ(v, c.z);
        g_d3dDevice->GetRenderState(D3DRENDERSTATE_ZWRITEENABLE, &v);
        EXPECT_EQ(v, c.z);
        g_d3dDevice->GetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, &v);
        EXPECT_EQ(v, c.alphaTest);
        g_d3dDevice->GetTextureStageState(0, D3DTSS_MAGFILTER, &v);
        EXPECT_EQ(v, c.filter);
        g_d3dDevice->GetTextureStageState(0, D3DTSS_MIPFILTER, &v);
        EXPECT_EQ(v, D3DTFP_NONE);
        g_d3dDevice->GetTextureStageState(0, D3DTSS_ADDRESSU, &v);
        EXPECT_EQ(v, D3DTADDRESS_CLAMP);
        g_d3dDevice->GetRenderState(D3DRENDERSTATE_CULLMODE, &v);
        EXPECT_EQ(v, D3DCULL_NONE);
        const std::vector<D3DCall> calls = g_directDraw->CallLog()->calls();
        ASSERT_FALSE(calls.empty());
        const D3DCall& draw = calls.back();
        EXPECT_EQ(draw.kind, D3DCallKind::DrawPrimitive);
        EXPECT_EQ(draw.primitive, D3DPT_TRIANGLELIST);
        EXPECT_EQ(draw.fvf, BATCH_VERTEX_FVF);
        EXPECT_EQ(draw.vertices, 6u);
        EXPECT_EQ(draw.texture0, s->texture->Id());
    }

    // Outside the scene nothing is issued; without a texture nothing either.
    auto draws = [] { return g_directDraw->CallLog()->count(D3DCallKind::DrawPrimitive); };
    g_directDraw->CallLog()->clear();
    g_inScene = 0;
    s->draw(0, 0, 32, 32, 0, 0, 32, 32);
    EXPECT_EQ(draws(), 0u);
    g_inScene = 1;
    TextureWrapper bare(nullptr, nullptr, 16, 0);
    bare.draw(0, 0, 32, 32, 0, 0, 32, 32);
    EXPECT_EQ(draws(), 0u);
    // Rectangles wholly off the screen or empty are not drawn.
    s->draw(0, 0, 32, 32, 1280, 0, 32, 32);
    s->draw(0, 0, 32, 32, -40, -40, 32, 32);
    s->draw(0, 0, 0, 32, 0, 0, 32, 32);
    EXPECT_EQ(draws(), 0u);
}

TEST_F(TextureWrapperTest, TiledPicturesDrawOnlyTheTilesThatReachTheScreen) {
    open_recording();
    pcx* image = make_picture16(1280, 720, PCX_FORMAT_RGB565, "wide",
                                [](int x, int y) { return static_cast<uint32_t>(x ^ y); });
    TextureWrapper* s = SurfaceHandler::load("wide", image, 0, 0, 0, 1, 1, 1);
    s->ownsPicture = 1;
    g_inScene = 1;
    struct Case {
        int32_t sx, sy, sw, sh, dx, dy, dw, dh;
        std::vector<int> tiles; // drawn tiles, in chain order
    };
    const Case cases[] = {
        {0, 0, 1280, 720, 0, 0, 1280, 720, {0, 1, 2, 3, 4, 5}},
        {0, 0, 1280, 720, -100, 0, 1280, 720, {0, 1, 2, 3, 4, 5}},
        {0, 0, 1280, 720, -600, 0, 1280, 720, {1, 2, 4, 5}}, // column 0 ends at -88
        {0, 0, 1280, 720, 0, -600, 1280, 720, {3, 4, 5}},
        {0, 0, 100, 100, 0, 0, 1280, 720, {0}}, // the source inside one tile
        {500, 500, 100, 100, 0, 0, 400, 400, {0, 1, 3, 4}},
        {0, 0, 1280, 720, 1300, 0, 1280, 720, {}},
    };
    std::vector<uint32_t> ids;
    for (TextureWrapper* t = s; t; t = t->nextTile)
        ids.push_back(t->texture->Id());
    ASSERT_EQ(ids.size(), 6u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + " from " +
                     std::to_string(c.sx) + ", " + std::to_string(c.sy));
        g_directDraw->CallLog()->clear();
        s->draw(c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh);
        std::vector<uint32_t> drawn;
        for (const D3DCall& call : g_directDraw->CallLog()->calls())
            if (call.kind == D3DCallKind::DrawPrimitive) drawn.push_back(call.texture0);
        std::vector<uint32_t> expected;
        for (int tile : c.tiles)
            expected.push_back(ids[tile]);
        EXPECT_EQ(drawn, expected);
    }
}

// ---- pixels on the OpenGL device ----

class TextureWrapperPixels : public SurfaceTest {};

TEST_F(TextureWrapperPixels, EachSixteenBitFormatDrawsItsColours) {
    open_gl();
    clear_to(0x404040);
    g_inScene = 1;
    // Left half of each picture one thing, right half another.
    struct Case {
        uint32_t format;
        uint32_t left, right;       // raw pixels
        int lr, lg, lb, rr, rg, rb; // expected colours over grey 0x40
    };
    const Case cases[] = {
        {PCX_FORMAT_RGB565, 0xF800, 0x07FF, 248, 0, 0, 0, 252, 248},
        // ARGB1555: a clear left half shows the background.
        {PCX_FORMAT_ARGB1555, 0x7C00, 0x83E0, 64, 64, 64, 0, 248, 0},
        // ARGB4444: alpha 8 of 15 over grey, and opaque blue.
        {PCX_FORMAT_ARGB4444, 0x8F00, 0xF00F, 166, 30, 30, 0, 0, 255},
    };
    int x0 = 0;
    std::vector<TextureWrapper*> surfaces;
    for (const Case& c : cases) {
        pcx* image = make_picture16(32, 32, c.format, "format",
                                    [&](int x, int) { return x < 16 ? c.left : c.right; });
        TextureWrapper* s = SurfaceHandler::load("", image, 0, 0, 0, 0, 1, 1);
        s->ownsPicture = 1;
        s->draw(0, 0, 32, 32, x0, 100, 64, 64);
        x0 += 100;
        surfaces.push_back(s);
    }
    int32_t width = 0;
    Pixels16 frame = back_buffer(&width);
    ASSERT_EQ(width, 1280);
    x0 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        const uint16_t left = frame[132 * width + x0 + 10], right = frame[132 * width + x0 + 50];
        EXPECT_TRUE(near_colour(left, c.lr, c.lg, c.lb)) << describe(left);
        EXPECT_TRUE(near_colour(right, c.rr, c.rg, c.rb)) << describe(right);
        x0 += 100;
    }

    // At alpha 0.5 the vertex alpha alone blends: the clear half of the
    // ARGB1555 picture is blended like its opaque half.
    clear_to(0x000000);
    surfaces[1]->set_alpha(0.5f);
    surfaces[1]->draw(0, 0, 32, 32, 0, 0, 64, 64);
    frame = back_buffer();
    EXPECT_TRUE(near_colour(frame[32 * width + 10], 124, 0, 0)) << describe(frame[32 * width + 10]);
    EXPECT_TRUE(near_colour(frame[32 * width + 50], 0, 124, 0)) << describe(frame[32 * width + 50]);

    // Depth: a picture at 0.3 hides one drawn later at 0.6 (z test on), while
    // one without depth is drawn over both.
    clear_to(0x000000);
    surfaces[0]->set_depth(0.3f);
    surfaces[0]->draw(0, 0, 32, 32, 0, 0, 64, 64); // red left half
    surfaces[2]->set_depth(0.6f);
    surfaces[2]->draw(0, 0, 32, 32, 0, 0, 64, 64);
    frame = back_buffer();
    EXPECT_TRUE(near_colour(frame[32 * width + 10], 248, 0, 0)) << describe(frame[32 * width + 10]);
    surfaces[2]->set_depth(-1.0f);
    surfaces[2]->draw(0, 0, 32, 32, 0, 0, 64, 64);
    frame = back_buffer();
    EXPECT_TRUE(near_colour(frame[32 * width + 50], 0, 0, 255)) << describe(frame[32 * width + 50]);
}

TEST_F(TextureWrapperPixels, PicturesMapPixelForPixelAndTilesJoinSeamlessly) {
    open_gl();
    clear_to(0x000000);
    g_inScene = 1;
    // Columns in bands of 8 and rows in bands of 8, so every pixel tells where
    // it came from: red = column band, green = row band, blue = a checker.
    auto colour = [](int x, int y) {
        return static_cast<uint32_t>(((x / 8) & 0x1F) << 11 | ((y / 8) & 0x3F) << 5 |
                                     (((x + y) & 1) ? 0x1F : 0));
    };
    pcx* image = make_picture16(1280, 720, PCX_FORMAT_RGB565, "bands", colour);
    TextureWrapper* s = SurfaceHandler::load("bands", image, 0, 0, 0, 1, 1, 1);
    s->ownsPicture = 1;

    // Full screen 1:1, then 100 pixels to the left.
    for (int offset : {0, -100}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        clear_to(0x000000);
        s->draw(0, 0, 1280, 720, offset, 0, 1280, 720);
        int32_t width = 0;
        Pixels16 frame = back_buffer(&width);
        int wrong = 0;
        for (int y = 0; y < 720; y += 7) {
            for (int x = 0; x < 1280; x += 3) {
                const int px = x - offset;
                const uint16_t want = px < 1280 ? static_cast<uint16_t>(colour(px, y)) : 0;
                if (frame[y * width + x] != want && ++wrong < 5)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << frame[y * width + x]
                                  << " instead of " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
