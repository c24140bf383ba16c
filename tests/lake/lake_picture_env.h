#pragma once
// What the offscreen pictures of the lake share: the OpenGL device on a
// 1280 x 720 offscreen window with the sample lake loaded, a camera aimed
// along a direction, and one frame drawn and kept as a PNG in the build
// folder for review.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../render/surface_test_util.h"
#include "../ui/png_writer.h"
#include "core/game_clock.h"
#include "lake/lake.h"
#include "render/camera.h"
#include "render/render_state.h"

class LakePictureTest : public surface_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_gl();
        g_settings->screenWidth = 1280;
        g_settings->screenHeight = 720;
        set_viewport(0, 0, 1280, 720);
        g_gameTime = 100000;
        lk = std::make_unique<lake>("lakes\\Lehmilampi.ves", nullptr, nullptr, nullptr, 30);
        g_lake = lk.get();
    }
    void TearDown() override {
        g_lake = nullptr;
        lk.reset();
        SurfaceTest::TearDown();
    }
    // Aims the camera at the target (lake x, y and height) with the view
    // direction closest to (wx, wy) across the lake and `down` toward the
    // ice; the camera's turn in tenths of a degree.
    static float aim(camera& cam, int32_t x, int32_t y, int32_t height, double wx, double wy,
                     double down) {
        float bestYaw = 0, bestPitch = 0;
        double best = 1e9;
        for (int yaw = 0; yaw < 3600; yaw += 25)
            for (int pitch = -450; pitch <= 450; pitch += 25) {
                cam.set_view(x, -height, -y, static_cast<float>(yaw), static_cast<float>(pitch),
                             0.0f);
                double e[3], d[3];
                camera_eye_and_direction(cam, e, d);
                const double miss = std::hypot(d[0] - wx, -d[2] - wy) + std::fabs(d[1] - down);
                if (miss < best)
                    best = miss, bestYaw = static_cast<float>(yaw),
                    bestPitch = static_cast<float>(pitch);
            }
        cam.set_view(x, -height, -y, bestYaw, bestPitch, 0.0f);
        return bestYaw;
    }
    // One lake frame through the camera as it was last set; its pixels and
    // width.
    surface_test::Pixels16 draw_lake(camera& cam, int32_t* width) {
        const int32_t light[3] = {-30, -100, 20};
        clear_to(0x000000);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        lake_draw(&cam, nullptr, light, false, -1, -1, nullptr, nullptr);
        g_inScene = 0;
        g_d3dDevice->EndScene();
        return back_buffer(width);
    }
    // Draws the lake through the camera in full light and keeps the frame as
    // the named PNG; the frame's pixels and width.
    surface_test::Pixels16 draw_and_keep(camera& cam, const char* name, int32_t* width) {
        g_lightLevel = 1.0;
        lk->set_view(&cam);
        const surface_test::Pixels16 screen = draw_lake(cam, width);
        keep(name, screen, *width);
        return screen;
    }
    // Keeps a frame's pixels as the named PNG in the build folder.
    static void keep(const char* name, const surface_test::Pixels16& screen, int32_t width) {
        std::vector<uint8_t> rgb;
        for (uint16_t p : screen)
            rgb.insert(rgb.end(), {static_cast<uint8_t>(surface_test::red_of(p)),
                                   static_cast<uint8_t>(surface_test::green_of(p)),
                                   static_cast<uint8_t>(surface_test::blue_of(p))});
        if (width > 0) {
            EXPECT_TRUE(ui_test::write_png(ui_test::review_picture_path(name), width,
                                           static_cast<int>(screen.size() / width), rgb));
        }
    }
    std::unique_ptr<lake> lk;
};
