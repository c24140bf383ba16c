// The lake picture behind the hole view on the OpenGL device: drawn over
// the whole screen at half brightness, only its centre on a letterboxed
// screen, nothing without a picture.
#include <gtest/gtest.h>

#include <vector>

#include "../render/surface_test_util.h"
#include "core/settings.h"
#include "render/pcx.h"
#include "render/render_state.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"
#include "session/dimmed_backdrop.h"

namespace {

class DimmedBackdrop : public surface_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        delete g_settings; // the display fixture's own
        g_settings = &settings;
        open_gl();
        // A grabbed picture of the screen's size, as the grab makes it from
        // 5-6-5 rows: white, with a red band in its left tenth.
        std::vector<uint16_t> rows(1280u * 720u);
        for (int32_t y = 0; y < 720; ++y)
            for (int32_t x = 0; x < 1280; ++x)
                rows[static_cast<size_t>(y) * 1280 + x] = x < 128 ? 0xF800 : 0xFFFF;
        pcx* image = new pcx();
        ASSERT_EQ(image->make_from_rows(rows.data(), 1280 * 2, 1280, 720), 0);
        image->make_opaque();
        backdrop = SurfaceHandler::load("", image, 0, 0, 0, 1, 1, 1);
        ASSERT_NE(backdrop, nullptr);
        backdrop->ownsPicture = 1;
    }
    void TearDown() override {
        if (backdrop) SurfaceHandler::release(backdrop);
        g_settings = nullptr;
        SurfaceTest::TearDown();
    }
    surface_test::Pixels16 draw(TextureWrapper* picture) {
        set_viewport(0, 0, 1280, 720);
        clear_to(0x000000);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        draw_dimmed_backdrop(picture);
        g_inScene = 0;
        g_d3dDevice->EndScene();
        return back_buffer();
    }

    Settings settings;
    TextureWrapper* backdrop = nullptr;
};

TEST_F(DimmedBackdrop, HalfBrightOverTheScreenAndOnlyTheCentreWhenLetterboxed) {
    auto at = [](const surface_test::Pixels16& s, int32_t x, int32_t y) {
        return s[static_cast<size_t>(y) * 1280 + x];
    };
    surface_test::Pixels16 screen = draw(backdrop);
    ASSERT_EQ(screen.size(), 1280u * 720u);
    // The white half dims to grey, the red band to dark red.
    EXPECT_TRUE(surface_test::near_colour(at(screen, 640, 360), 127, 127, 127, 12))
        << surface_test::describe(at(screen, 640, 360));
    EXPECT_TRUE(surface_test::near_colour(at(screen, 20, 360), 127, 0, 0, 12))
        << surface_test::describe(at(screen, 20, 360));
    // Letterboxed: the centre 80 % fills the screen, the red band is gone.
    settings.AspectRatioAdjust = 1;
    screen = draw(backdrop);
    EXPECT_TRUE(surface_test::near_colour(at(screen, 20, 360), 127, 127, 127, 12))
        << surface_test::describe(at(screen, 20, 360));
    // No picture grabbed: nothing is drawn.
    screen = draw(nullptr);
    EXPECT_TRUE(surface_test::near_colour(at(screen, 640, 360), 0, 0, 0, 4));
}

} // namespace
