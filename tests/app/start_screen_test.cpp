// The first frame of the program on a real (offscreen) window: the start
// picture, the loading line in the bitmap font and the mouse pointer are on
// the screen while the start-up loader runs.

#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../ui/png_writer.h"
#include "app/main_window.h"
#include "app/startup_loader.h"
#include "app_test_env.h"
#include "app_test_home.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "core/text_utils.h"
#include "icewin/external_controller.h"
#include "platform/window.h"
#include "render/pcx_pixels.h"
#include "render/render_state.h"
#include "ui/states/menu_states.h"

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
    // Steps frames until the start screen has faded in (the fade runs on
    // the real clock).
    void run_until_start_screen() {
        for (int frame = 0; frame < 5000; ++frame) {
            if (g_menuMachine && g_menuMachine->currentIndex == MENU_START_SCREEN &&
                g_menuMachine->currentState->phase == State::PHASE_RUNNING)
                break;
            ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(g_menuMachine->currentIndex, MENU_START_SCREEN);
    }
    const uint8_t* pixels = nullptr;
    int32_t pitch = 0;
};

TEST_F(StartScreen, ShowsThePictureTheVersionAndThePointer) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    register_main_window_class();
    g_createWindowHook = create_main_window_hook;
    ASSERT_TRUE(app_init()) << read_file_bytes(home.logPath());
    g_pointerX = 400;
    g_pointerY = 300;
    g_pointerInside = 1;
    g_pointerUnseen = 0;
    // The first frame makes the graphics and enters the menus; state 0
    // passes on to the start screen, which fades in.
    ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    ASSERT_EQ(g_appMode, APP_MODE_MENUS);
    run_until_start_screen();
    ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);

    void* memory = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(lock_back_buffer(&memory, &pitch, &width, &height));
    pixels = static_cast<const uint8_t*>(memory);
    ASSERT_EQ(width, 1280);
    int dark = 0, light = 0;
    // The start picture has neither black nor white in these places: the
    // version text is black, the pointer white, the sky empty.
    count(0, height - 18, 140, height, &dark, &light);
    EXPECT_GT(dark, 30);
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

TEST_F(StartScreen, TheRodControllerStatusShowsAtTheTopRight) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    register_main_window_class();
    g_createWindowHook = create_main_window_hook;
    ASSERT_TRUE(app_init()) << read_file_bytes(home.logPath());
    ASSERT_EQ(g_externalController, nullptr); // no port set: none kept

    // White pixels of the status corner after one more frame.
    auto corner_light = [&](const char* picture) {
        EXPECT_EQ(app_frame(), APP_FRAME_GO_ON);
        void* memory = nullptr;
        int32_t width = 0, height = 0;
        EXPECT_TRUE(lock_back_buffer(&memory, &pitch, &width, &height));
        pixels = static_cast<const uint8_t*>(memory);
        int dark = 0, light = 0;
        count(width - 500, 14, width - 16, 40, &dark, &light);
        // The frame for review, as a portable pixmap under the build folder.
        std::ofstream out(ui_test::review_picture_path(picture), std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb c = at(x, y);
                out.put(static_cast<char>(c.r))
                    .put(static_cast<char>(c.g))
                    .put(static_cast<char>(c.b));
            }
        unlock_back_buffer();
        return light;
    };
    run_until_start_screen();
    const int none = corner_light("start_screen_no_rod.ppm");
    EXPECT_EQ(ExternalController::instance()->statusTextId(), 0);

    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    text_copy_cut(g_settings->ControllerComDevice, name,
                  sizeof g_settings->ControllerComDevice - 1);
    ASSERT_TRUE(g_externalController->openComPort(1));
    const int searching = corner_light("start_screen_rod_searching.ppm");
    EXPECT_GT(searching, none + 50);

    ASSERT_EQ(write(master, "x=1\n", 4), 4);
    for (int i = 0; i < 5000 && !g_externalController->buttons().active; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(g_externalController->statusTextId(), TEXT_CONTROLLER_FOUND);
    EXPECT_GT(corner_light("start_screen_rod_found.ppm"), none + 50);

    for (int frame = 0; frame < 2000 && g_startupLoadingState != STARTUP_LOADING_DONE; ++frame)
        ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    g_menuMachine->currentState->goToState(MENU_QUIT);
    EXPECT_EQ(app_frame(), APP_FRAME_QUIT);
    close(master);
}

} // namespace
