#pragma once
// The fixture of the ice-hole view's pictures: the OpenGL device on the
// offscreen window, a scene begun on a cleared screen, and the finished
// screen kept as a PNG under the build folder for review.

#include <string>

#include "../render/surface_test_util.h"
#include "png_writer.h"
#include "render/render_state.h"

namespace picture_test {

class PictureTest : public surface_test::SurfaceTest {
protected:
    // Clears the whole 1280 x 720 screen to 0xRRGGBB and begins the scene.
    void begin_picture(uint32_t rgb) {
        set_viewport(0, 0, 1280, 720);
        clear_to(rgb);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
    }
    // Ends the scene, reads the screen back and writes it to the build
    // folder under the name.
    surface_test::Pixels16 end_picture(const std::string& name) {
        g_inScene = 0;
        g_d3dDevice->EndScene();
        int32_t width = 0;
        surface_test::Pixels16 screen = back_buffer(&width);
        EXPECT_EQ(width, 1280);
        EXPECT_TRUE(png_test::write_png565(ui_test::review_picture_path(name), screen, width, 720))
            << name;
        return screen;
    }
};

} // namespace picture_test
