// A small scene of the shipped content drawn by the OpenGL device: a walking
// human figure and a pike, both animated part trees read from their scripts.
// With PV2_SCENE_PPM set, each frame is also written there as a PPM picture
// (frame number appended) for a look by eye.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "obj_3d_test_util.h"
#include "render/camera.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"

namespace {

using namespace obj_test;
using namespace surface_test;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr uint32_t kBackground = 0x404040;

class HierScene : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        open_gl();
        set_viewport(0, 0, kWidth, kHeight);
        cam.set_projection(kWidth, kHeight, 800);
        cam.set_view(0, -170, 0, 0, 0, 0);
    }
    std::unique_ptr<Hier_obj> load(const char* script) {
        auto model = std::make_unique<Hier_obj>(script);
        model->set_camera(&cam);
        model->set_render_ready(true);
        model->show();
        return model;
    }
    // Draws both models and grabs the frame.
    void frame(Hier_obj& human, Hier_obj& fish, int number) {
        const int32_t light[3] = {-40, -100, -60};
        clear_to(kBackground);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        // People stand on the ice turned over (y grows downwards), their
        // hips 170 above it; the fish hangs head up as from a hook.
        human.draw(-140, -170, 0, 20, 180, 0, light);
        fish.draw(170, -330, 0, 90, 180, 0, light);
        g_inScene = 0;
        g_d3dDevice->EndScene();
        screen = back_buffer(&width);
        dump(number);
    }
    bool background(int x, int y) const {
        return near_colour(screen[static_cast<size_t>(y * width + x)], 64, 64, 64, 4);
    }
    // Pixels that are not the background inside a column range.
    int covered(int x0, int x1) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x)
                n += background(x, y) ? 0 : 1;
        return n;
    }
    void dump(int number) const {
        const char* base = std::getenv("PV2_SCENE_PPM");
        if (!base || screen.empty()) return;
        const std::string path = std::string(base) + std::to_string(number) + ".ppm";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6 %d %d 255\n", width, kHeight);
        for (uint16_t p : screen) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(red_of(p)),
                                          static_cast<unsigned char>(green_of(p)),
                                          static_cast<unsigned char>(blue_of(p))};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }

    camera cam;
    Pixels16 screen;
    int32_t width = 0;
};

TEST_F(HierScene, WalkingFigureAndFishAreDrawnAndTheFigureMoves) {
    auto human = load("gfx\\3ds/human2.3ds");
    auto fish = load("gfx\\3ds/fish/Hauki.3ds");
    ASSERT_EQ(human->partCount, 23);
    ASSERT_GE(fish->partCount, 3);
    ASSERT_TRUE(human->matrix_posing());

    ASSERT_EQ(human->animate(0), 0);
    ASSERT_EQ(fish->animate(0), 0);
    frame(*human, *fish, 0);
    ASSERT_EQ(width, kWidth);
    const Pixels16 first = screen;

    // The figure stands left of the centre, the fish right of it; each
    // covers a good part of its half and nothing is drawn at the corners.
    const int figure = covered(0, kWidth / 2);
    const int pike = covered(kWidth / 2, kWidth);
    EXPECT_GT(figure, 4000);
    EXPECT_GT(pike, 800);
    EXPECT_TRUE(background(0, 0) && background(kWidth - 1, kHeight - 1));
    // The figure is lit: it is not one flat colour.
    int brightest = 0, darkest = 3 * 255;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            if (background(x, y)) continue;
            const uint16_t p = screen[static_cast<size_t>(y * width + x)];
            const int b = red_of(p) + green_of(p) + blue_of(p);
            brightest = std::max(brightest, b);
            darkest = std::min(darkest, b);
        }
    EXPECT_GT(brightest - darkest, 60);

    // Half a walking step later the legs and arms are elsewhere; the fish's
    // tail has swung as well.
    ASSERT_EQ(human->animate(210), 0);
    ASSERT_EQ(fish->animate(250), 0);
    frame(*human, *fish, 1);
    int changedLeft = 0, changedRight = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y * width + x);
            if (first[i] == screen[i]) continue;
            (x < kWidth / 2 ? changedLeft : changedRight) += 1;
        }
    EXPECT_GT(changedLeft, 300);
    EXPECT_GT(changedRight, 50);
}

} // namespace
