// Pixel tests of the display device on the real main window of SDL's
// offscreen driver (EGL + llvmpipe): the presented frame in the three display
// modes and the 2D primitives in the back buffer.

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "display_test_util.h"
#include "render/pcx.h"
#include "render/primitives_2d.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

using namespace platform;
using namespace display_test;

constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t GREY = 0xC0C0C0;
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;
constexpr uint32_t BLUE = 0x0000FF;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t YELLOW = 0xFFFF00;

// Within a tolerance per channel (RGB565 loses the low bits).
bool near_rgb(uint32_t a, uint32_t b, int tolerance = 12) {
    for (int shift : {0, 8, 16}) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) return false;
    }
    return true;
}

uint32_t rgb_of_565(uint16_t p) {
    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
}

class DisplayDevice : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The offscreen driver keeps a window's drawing surface at the size the
        // window was made with: make it as large as any case needs, then shrink it.
        g_settings->screenWidth = 1920;
        g_settings->screenHeight = 1080;
        open_window();
        g_settings->updateScreenSize();
    }

    void size_window(int width, int height) {
        window_set_pos(g_mainWindow, ZOrder::Keep, 0, 0, width, height, SWP_NOZORDER);
    }

    // One frame as the frame step makes it: begin, clear, draw, end, present.
    void frame(bool greyClear, const std::function<void()>& draw) {
        ASSERT_EQ(device_begin_scene(), 0);
        g_inScene = 1;
        clear_depth_buffer();
        clear_back_buffer(greyClear);
        draw();
        EXPECT_EQ(device_end_scene(), 0);
        g_inScene = 0;
        EXPECT_TRUE(present_frame());
    }

    // The window as the last present left it, 0x00RRGGBB.
    uint32_t window_pixel(int x, int y) const {
        return x >= 0 && y >= 0 && x < windowWidth && y < windowHeight
                   ? window[static_cast<size_t>(y) * windowWidth + x]
                   : 0xDEADBEEF;
    }
    void read_window() {
        ASSERT_EQ(g_directDraw->ReadWindow(window, windowWidth, windowHeight), DD_OK);
    }

    // The back buffer, 0x00RRGGBB from RGB565.
    void read_back_buffer() {
        void* pixels = nullptr;
        int32_t pitch = 0, w = 0, h = 0;
        ASSERT_TRUE(lock_back_buffer(&pixels, &pitch, &w, &h));
        back.assign(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<const uint16_t*>(static_cast<uint8_t*>(pixels) +
                                                          static_cast<size_t>(y) * pitch);
            for (int x = 0; x < w; ++x)
                back[static_cast<size_t>(y) * w + x] = rgb_of_565(row[x]);
        }
        unlock_back_buffer();
        backWidth = w;
        backHeight = h;
    }
    uint32_t back_pixel(int x, int y) const { return back[static_cast<size_t>(y) * backWidth + x]; }
    // Whether a pixel near (x, y) (within `reach` rows) has the colour.
    bool colour_near_row(int x, int y, int reach, uint32_t colour) const {
        for (int dy = -reach; dy <= reach; ++dy)
            if (near_rgb(back_pixel(x, y + dy), colour)) return true;
        return false;
    }

    std::vector<uint32_t> window;
    int windowWidth = 0, windowHeight = 0;
    std::vector<uint32_t> back;
    int backWidth = 0, backHeight = 0;
};

TEST_F(DisplayDevice, PresentsEachDisplayModeWithItsLetterboxBars) {
    struct Case {
        const char* name;
        int resolution;
        bool windowedFullScreen, fullScreen;
        int clientWidth, clientHeight;
        // Where the back buffer lands in the window.
        int x, y, width, height;
    };
    const Case cases[] = {
        {"windowed, stretched", 0, false, false, 640, 360, 0, 0, 640, 360},
        {"windowed full screen at 2, bars of 76", 2, true, false, 640, 512, 0, 76, 640, 360},
        {"windowed full screen at 0, no bars", 0, true, false, 640, 360, 0, 0, 640, 360},
        {"full screen at 2, centred", 2, false, true, 1280, 1024, 0, 152, 1280, 720},
        {"full screen at 5, whole", 5, false, true, 1920, 1080, 0, 0, 1920, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_settings->Resolution = c.resolution;
        g_settings->resolutionAvailable[c.resolution] = 1;
        g_settings->WindowedFullScreen = c.windowedFullScreen ? 1 : 0;
        g_exclusiveFullScreen = c.fullScreen ? 1 : 0;
        size_window(c.clientWidth, c.clientHeight);
        reinit_directx();
        ASSERT_NE(g_d3dDevice, nullptr) << log();
        int w = g_settings->screenWidth, h = g_settings->screenHeight;
        // The top-left quarter of the logical screen red on grey.
        frame(true, [&] { fill_rect_2d(0, 0, w / 2 - 1, h / 2 - 1, 0xF800, 0.0f, 1.0f); });
        read_window();
        ASSERT_EQ(windowWidth, c.clientWidth);
        ASSERT_EQ(windowHeight, c.clientHeight);

        int right = c.x + c.width, bottom = c.y + c.height;
        EXPECT_TRUE(near_rgb(window_pixel(c.x + c.width / 4, c.y + c.height / 4), RED));
        EXPECT_TRUE(near_rgb(window_pixel(c.x + 2, c.y), RED));
        EXPECT_TRUE(near_rgb(window_pixel(c.x + c.width * 3 / 4, c.y + c.height / 4), GREY));
        EXPECT_TRUE(near_rgb(window_pixel(right - 1, bottom - 1), GREY));
        EXPECT_TRUE(near_rgb(window_pixel(c.x + c.width / 4, bottom - 1), GREY));
        if (c.y > 0) {
            // The bars (or the border round a centred picture) are black.
            EXPECT_TRUE(near_rgb(window_pixel(c.x + 2, c.y - 1), BLACK, 0));
            EXPECT_TRUE(near_rgb(window_pixel(right - 2, 0), BLACK, 0));
            EXPECT_TRUE(near_rgb(window_pixel(c.x + c.width / 2, bottom), BLACK, 0));
            EXPECT_TRUE(near_rgb(window_pixel(2, c.clientHeight - 1), BLACK, 0));
        }
    }
    EXPECT_GE(g_presentedFrames, 5u);
}

TEST_F(DisplayDevice, FillsRectanglesAndDrawsLinesIntoTheBackBuffer) {
    size_window(640, 360);
    reinit_directx();
    ASSERT_NE(g_d3dDevice, nullptr) << log();
    frame(false, [] {
        fill_rect_2d(5, 5, 5, 5, 0xFFFF, 0.0f, 1.0f);     // one pixel
        fill_rect_2d(20, 30, 59, 49, 0x07E0, 0.0f, 1.0f); // 40 x 20
        fill_triangle_2d(100, 100, 140, 100, 100, 140, 0x001F);
        draw_line_rgb565(200, 300, 400, 300, 0xF800);
        draw_rect_outline(500, 100, 600, 200, 0xFFE0);
        draw_scan_box(700, 50, 740, 60, 0xFFFF);
        const Point2D points[3] = {{900, 100}, {1000, 100}, {900, 200}};
        const TexCoord uv[3] = {};
        EXPECT_EQ(add_poly_3d(points, uv, RealColour{0.0f, 1.0f, 0.0f, 1.0f}), 0);
        flush_poly_3d();
    });
    read_back_buffer();
    ASSERT_EQ(backWidth, 1280);
    ASSERT_EQ(backHeight, 720);

    struct Probe {
        const char* what;
        int x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {"single pixel", 5, 5, WHITE},
        {"left of the pixel", 4, 5, BLACK},
        {"right of the pixel", 6, 5, BLACK},
        {"above the pixel", 5, 4, BLACK},
        {"below the pixel", 5, 6, BLACK},
        {"rectangle top left", 20, 30, GREEN},
        {"rectangle bottom right", 59, 49, GREEN},
        {"left of the rectangle", 19, 40, BLACK},
        {"right of the rectangle", 60, 40, BLACK},
        {"above the rectangle", 40, 29, BLACK},
        {"below the rectangle", 40, 50, BLACK},
        {"inside the triangle", 105, 105, BLUE},
        {"beyond the long edge", 135, 135, BLACK},
        {"outline top", 550, 100, YELLOW},
        {"outline top, second row", 550, 101, YELLOW},
        {"outline right", 601, 150, YELLOW},
        {"outline bottom", 550, 200, YELLOW},
        {"inside the outline", 550, 150, BLACK},
        {"outside the outline", 550, 98, BLACK},
        {"scan box", 720, 55, WHITE},
        {"above the scan box", 720, 48, BLACK},
        {"below the scan box", 720, 62, BLACK},
        {"batch triangle", 910, 110, GREEN},
        {"beyond the batch triangle", 990, 190, BLACK},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near_rgb(back_pixel(p.x, p.y), p.colour))
            << std::hex << back_pixel(p.x, p.y) << " at " << std::dec << p.x << ", " << p.y;
    }
    // A one-pixel line: on its row (or the next, where the half-pixel offset
    // lands it) along its whole length, nowhere two rows away.
    for (int x = 205; x <= 395; x += 10) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(colour_near_row(x, 300, 1, RED));
        EXPECT_TRUE(near_rgb(back_pixel(x, 297), BLACK));
        EXPECT_TRUE(near_rgb(back_pixel(x, 303), BLACK));
    }
    EXPECT_TRUE(near_rgb(back_pixel(190, 300), BLACK));
    EXPECT_TRUE(near_rgb(back_pixel(410, 300), BLACK));

    // A grabbed copy holds the same pixels as an opaque RGB565 picture of its own.
    TextureWrapper* copy = grab_back_buffer();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->picture, nullptr);
    EXPECT_EQ(copy->ownsPicture, 1);
    EXPECT_EQ(copy->picture->width, 1280);
    EXPECT_EQ(copy->picture->height, 720);
    EXPECT_EQ(copy->picture->format, static_cast<uint32_t>(PCX_FORMAT_RGB565));
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(rgb_of_565(static_cast<uint16_t>(copy->picture->get_data(p.x, p.y))),
                  back_pixel(p.x, p.y));
    }
    SurfaceHandler::release(copy);
}

TEST_F(DisplayDevice, PrimitivesOutsideTheSceneDrawNoLines) {
    size_window(640, 360);
    reinit_directx();
    ASSERT_NE(g_d3dDevice, nullptr);
    frame(false, [] {
        g_inScene = 0; // lines are drawn only inside the scene
        draw_line_rgb565(100, 100, 300, 100, 0xFFFF);
        g_inScene = 1;
        draw_line_rgb565(100, 200, 300, 200, 0xFFFF);
    });
    read_back_buffer();
    EXPECT_FALSE(colour_near_row(200, 100, 1, WHITE));
    EXPECT_TRUE(colour_near_row(200, 200, 1, WHITE));
}

} // namespace
