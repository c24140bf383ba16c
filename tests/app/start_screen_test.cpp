// The first frame of the program on a real (offscreen) window: the start
// picture, the loading line in the bitmap font and the mouse pointer are on
// the screen while the start-up loader runs.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/input.h"
#include "app/main_window.h"
#include "app/startup_loader.h"
#include "app_test_env.h"
#include "app_test_home.h"
#include "platform/window.h"
#include "render/pcx_pixels.h"
#include "render/render_state.h"

namespace {

class StartScreen : public ProgramTest<AppTestHome> {
protected:
    // The window and its class go with the test, so that later tests of the
    // same run can register and create their own.
    void TearDown() override {
        ProgramTest<AppTestHome>::TearDown();
        g_mainWindow = nullptr;
        platform::video_shutdown();
        platform::unregister_window_classes();
    }
    // Red, green and blue of a back-buffer pixel, 0..255.
    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const {
        const uint16_t p = pcx_pixels::load16(pixels + int64_t{y} * pitch + x * 2);
        return {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
    }
    // Pixels of a rectangle that are near black or near white.
    void count(int x0, int y0, int x1, int y1, int* dark, int* light) const {
        *dark = *light = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = at(x, y);
                if (c.r + c.g + c.b < 90) ++*dark;
                if (c.r > 230 && c.g > 230 && c.b > 230) ++*light;
            }
    }
    const uint8_t* pixels = nullptr;
    int32_t pitch = 0;
};

TEST_F(StartScreen, FirstFrameShowsThePictureTheLoadingLineAndThePointer) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    register_main_window_class();
    g_createWindowHook = create_main_window_hook;
    ASSERT_TRUE(app_init()) << read_file_bytes(home.logPath());
    g_pointerX = 400;
    g_pointerY = 300;
    g_pointerInside = 1;
    g_pointerUnseen = 0;
    // The first frame makes the graphics and enters the menus; the second
    // draws the first menu screen.
    ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    ASSERT_EQ(g_appMode, APP_MODE_MENUS);
    ASSERT_NE(g_startupLoadingState, STARTUP_LOADING_DONE);

    void* memory = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(lock_back_buffer(&memory, &pitch, &width, &height));
    pixels = static_cast<const uint8_t*>(memory);
    ASSERT_EQ(width, 1280);
    int dark = 0, light = 0;
    // The start picture has neither black nor white in these places, so
    // what is there comes from the font (white glyphs, black shadow) and the
    // pointer (white).
    count(0, height * 5 / 6 - 4, width, height * 5 / 6 + 28, &dark, &light);
    EXPECT_GT(dark, 100);
    EXPECT_GT(light, 100);
    count(400, 300, 416, 322, &dark, &light);
    EXPECT_GT(light, 10);
    count(700, 40, 900, 60, &dark, &light);
    EXPECT_EQ(dark + light, 0);
    unlock_back_buffer();

    for (int frame = 0; frame < 2000 && g_startupLoadingState != STARTUP_LOADING_DONE; ++frame)
        ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    g_menuMachine->currentState->goToState(MENU_QUIT);
    EXPECT_EQ(app_frame(), APP_FRAME_QUIT);
}

} // namespace
