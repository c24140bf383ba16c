// Sprite frames drawn from their sheets on the OpenGL device (offscreen).
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app_lifecycle.h"
#include "render/render_state.h"
#include "render/sprite_registry.h"
#include "sprite_test_util.h"
#include "surface_test_util.h"

namespace {

using namespace surface_test;
using sprite_test::make_image;

class SpritePixels : public SurfaceTest {};

TEST_F(SpritePixels, FramesDrawScaledFromTheirCells) {
    // 8-bit, 5 x 4, two frames: frame 1 all red; frame 2 green on the left,
    // blue on the right, its top-left pixel transparent.
    SprImage eight = make_image(2, 5, 4, 1, [](int f, int x, int y) {
        if (f == 0) return 1;
        if (x == 0 && y == 0) return 254;
        return x < 2 ? 2 : 3;
    });
    eight.palette[1][0] = 255, eight.palette[1][1] = 0, eight.palette[1][2] = 0;
    eight.palette[2][0] = 0, eight.palette[2][1] = 255, eight.palette[2][2] = 0;
    eight.palette[3][0] = 0, eight.palette[3][1] = 0, eight.palette[3][2] = 255;
    eight.palette[254][0] = 255, eight.palette[254][1] = 0, eight.palette[254][2] = 255;
    const std::string eightPath = folder + "/eight.spr";
    ASSERT_EQ(spr_write(eightPath.c_str(), eight, 2), 0);
    // 16-bit, 3 x 3, one frame: yellow with a transparent centre, sheets
    // without bleeding.
    SprImage sixteen = make_image(
        1, 3, 3, 2, [](int, int x, int y) { return x == 1 && y == 1 ? 0xF81F : 0xFFE0; });
    sixteen.transparent = 0xF81F;
    sixteen.alphaMode = 2;
    const std::string sixteenPath = folder + "/sixteen.spr";
    ASSERT_EQ(spr_write(sixteenPath.c_str(), sixteen, 1), 0);

    open_gl();
    sprite frames(eightPath.c_str(), true);
    sprite yellow(sixteenPath.c_str(), true);
    ASSERT_EQ(frames.sheetsReady, 1);
    ASSERT_EQ(yellow.sheetsReady, 1);
    clear_to(0x404040);
    g_inScene = 1;
    set_render_switch(RENDER_SWITCH_Z_TEST, 1);

    frames.currentFrame = 2;
    frames.scaleX = 4.0f;
    frames.scaleY = 3.0f;
    EXPECT_EQ(frames.draw(200, 100), 20);
    EXPECT_EQ(g_renderSwitch[RENDER_SWITCH_Z_TEST], 0);
    frames.currentFrame = 1;
    frames.draw_scaled(300, 100, 2.0f, 2.0f);
    yellow.draw_scaled(400, 100, 8.0f, 8.0f);

    int32_t width = 0;
    Pixels16 screen = back_buffer(&width);
    ASSERT_EQ(width, 1280);
    auto at = [&](int x, int y) { return screen[static_cast<size_t>(y * width + x)]; };
    struct Probe {
        const char* what;
        int x, y, r, g, b;
    };
    // Texture coordinates lie on texel centres, so scaled by s, texel k of
    // a frame is sampled around s x k from the frame's corner.
    const Probe probes[] = {
        // Frame 2 at (200, 100), each pixel 4 x 3 on the screen.
        {"frame 2 transparent corner", 200, 100, 64, 64, 64},
        {"frame 2 green", 200 + 4, 100 + 3, 0, 255, 0},
        {"frame 2 green, last row", 200, 100 + 9, 0, 255, 0},
        {"frame 2 blue", 200 + 16, 100 + 6, 0, 0, 255},
        {"right of frame 2", 200 + 21, 105, 64, 64, 64},
        {"below frame 2", 205, 100 + 13, 64, 64, 64},
        // Frame 1 at (300, 100), 10 x 8.
        {"frame 1", 300, 100, 255, 0, 0},
        {"frame 1 far corner", 300 + 8, 100 + 6, 255, 0, 0},
        {"right of frame 1", 311, 104, 64, 64, 64},
        // The 16-bit sprite at (400, 100), 24 x 24 with a clear centre.
        {"16-bit yellow", 400, 100, 255, 255, 0},
        {"16-bit clear centre", 408, 108, 64, 64, 64},
        {"16-bit yellow far corner", 416, 116, 255, 255, 0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near_colour(at(p.x, p.y), p.r, p.g, p.b)) << describe(at(p.x, p.y));
    }
    g_inScene = 0;
}

class SpriteTextures : public SurfaceTest {};

// The surface cache's sprite textures: the registry steps the frame and the
// texture takes a copy of each new one.
TEST_F(SpriteTextures, RegistryStepsCopyEachNewFrameIntoTheTexture) {
    SprImage image =
        make_image(3, 4, 2, 1, [](int f, int x, int) { return x == 3 ? 254 : 10 + f; });
    const std::string path = folder + "/anim.spr";
    ASSERT_EQ(spr_write(path.c_str(), image, 2), 0);
    auto opaque = [&](int index) {
        const uint8_t* c = image.palette[index];
        return static_cast<uint16_t>(0x8000 | (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
    };
    open_recording();
    const uint32_t savedTime = g_gameTime;
    g_spriteRegistry = new SpriteRegistry();
    TextureWrapper* surface = SurfaceHandler::load_sprite(path.c_str());
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->frameSprite, nullptr);
    ASSERT_NE(surface->texture, nullptr);
    const int32_t side = surface->textureWidth;
    Pixels16 texture = surface_pixels(surface->texture);
    ASSERT_EQ(texture.size(), static_cast<size_t>(side * side));
    EXPECT_EQ(texture[0], opaque(10));
    EXPECT_EQ(texture[static_cast<size_t>(side + 2)], opaque(10));
    EXPECT_EQ(texture[3], 0x7FFF); // transparent white where the frame is clear

    g_gameTime = 1000;
    sprite_registry_tick();
    g_gameTime += 70;
    sprite_registry_tick();
    EXPECT_EQ(surface->frameSprite->currentFrame, 2);
    texture = surface_pixels(surface->texture);
    EXPECT_EQ(texture[0], opaque(11));
    g_gameTime += 140;
    sprite_registry_tick();
    texture = surface_pixels(surface->texture);
    EXPECT_EQ(texture[static_cast<size_t>(side + 1)], opaque(10)); // wrapped to frame 1

    // Releasing the surface takes its sprite out of the registry.
    SurfaceHandler::release(surface);
    EXPECT_EQ(g_spriteRegistry->entries.count, 0);
    delete g_spriteRegistry;
    g_spriteRegistry = nullptr;
    g_gameTime = savedTime;
}

} // namespace
