// A lit, textured cube drawn by the OpenGL device under a camera: where
// the axes point on the screen, which faces are culled, depth between two
// models and the sun light.

#include <memory>

#include "obj_3d_test_util.h"
#include "render/camera.h"
#include "render/pcx.h"

namespace {

using namespace obj_test;
using namespace surface_test;

class ObjPixels : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        open_gl();
        set_viewport(0, 0, 1280, 720);
        cam.set_projection(1280, 720, 800);
        cam.set_view(0, 0, 0, 0, 0, 0);
    }
    // A cube of half side h with a 16 x 16 texture of four quadrants
    // (red, green / blue, yellow by u, v) or of one colour.
    std::unique_ptr<obj_3d> cube(int32_t h, const char* name, int32_t plain = -1) {
        pcx* picture = make_picture16(16, 16, PCX_FORMAT_RGB565, name, [plain](int x, int y) {
            if (plain >= 0) return plain;
            return x < 8 ? (y < 8 ? 0xF800 : 0x07E0) : (y < 8 ? 0x001F : 0xFFE0);
        });
        TextureWrapper* surface = SurfaceHandler::load(name, picture, 0, 0, 0, 0, 1, 0);
        surface->ownsPicture = 1;
        ObjFileContent c = cube_content(h, 0, false);
        std::unique_ptr<obj_3d> m(model_of(c.vertices, c.faces));
        m->add_texture(surface);
        EXPECT_TRUE(m->build_render_data());
        m->renderDataPresent = 1;
        m->viewCamera = &cam;
        return m;
    }
    void begin() {
        clear_to(0x404040);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
    }
    void end() {
        g_inScene = 0;
        g_d3dDevice->EndScene();
        screen = back_buffer(&width);
    }
    uint16_t at(int x, int y) const { return screen[static_cast<size_t>(y * width + x)]; }
    // Columns of the row that are not the background.
    std::pair<int, int> span_of_row(int y) const {
        int lo = -1, hi = -1;
        for (int x = 0; x < width; ++x)
            if (!near_colour(at(x, y), 64, 64, 64, 4)) {
                if (lo < 0) lo = x;
                hi = x;
            }
        return {lo, hi};
    }
    int brightness(uint16_t p) const { return red_of(p) + green_of(p) + blue_of(p); }

    camera cam;
    Pixels16 screen;
    int32_t width = 0;
};

TEST_F(ObjPixels, CubeShowsItsNearFaceTheRightWayRoundInFrontOfAFartherOne) {
    auto m = cube(100, "quadrants.tex");
    // Light directions point from the model toward the sun.
    const int32_t towardCamera[3] = {0, 0, -1};
    m->ownLight = 1;
    m->diffuseLevel = 0.9;
    m->ambientLevel = 0.5;

    // Alone at the target: the near side fills the middle; the quadrants
    // lie as the texture's u (right) and v (down) on the +z side.
    begin();
    m->draw_lit(0, 0, 0, towardCamera, 0, 0, 0);
    end();
    ASSERT_EQ(width, 1280);
    const auto [left, right] = span_of_row(300);
    EXPECT_NEAR((left + right) / 2, 640, 3);
    struct Probe {
        const char* what;
        int x, y, r, g, b;
    } probes[] = {{"top left", left + 40, 230, 1, 0, 0},
                  {"top right", right - 40, 230, 0, 1, 0},
                  {"bottom left", left + 40, 370, 0, 0, 1},
                  {"bottom right", right - 40, 370, 1, 1, 0},
                  {"background", 300, 300, -1, -1, -1}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const uint16_t c = at(p.x, p.y);
        if (p.r < 0) {
            EXPECT_TRUE(near_colour(c, 64, 64, 64, 4)) << describe(c);
            continue;
        }
        // The lit colour: full channels well above the dark ones.
        const int channels[3] = {red_of(c), green_of(c), blue_of(c)};
        const int want[3] = {p.r, p.g, p.b};
        for (int k = 0; k < 3; ++k) {
            if (want[k])
                EXPECT_GT(channels[k], 120) << describe(c);
            else
                EXPECT_LT(channels[k], 40) << describe(c);
        }
    }

    // +x is to the right, -y (up from the ground) is up, +z is away.
    begin();
    m->draw_lit(300, 0, 0, towardCamera, 0, 0, 0);
    end();
    EXPECT_GT(span_of_row(300).first, 700);
    begin();
    m->draw_lit(0, -250, 0, towardCamera, 0, 0, 0);
    end();
    EXPECT_EQ(span_of_row(400).first, -1);
    EXPECT_NE(span_of_row(100).first, -1);
    begin();
    m->draw_lit(0, 0, 400, towardCamera, 0, 0, 0);
    end();
    const auto far = span_of_row(300);
    EXPECT_LT(far.second - far.first, right - left);

    // A nearer white cube hides the farther one in either draw order; a
    // far one drawn last does not show through.
    auto white = cube(60, "white.tex", 0xFFFF);
    white->ownLight = 1;
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        begin();
        if (order == 0) white->draw_lit(0, 0, -200, towardCamera, 0, 0, 0);
        m->draw_lit(0, 0, 0, towardCamera, 0, 0, 0);
        if (order == 1) white->draw_lit(0, 0, -200, towardCamera, 0, 0, 0);
        end();
        EXPECT_TRUE(near_colour(at(640, 300), 200, 200, 200, 30)) << describe(at(640, 300));
        EXPECT_TRUE(near_colour(at(left + 10, 200), 255, 0, 0, 120))
            << describe(at(left + 10, 200));
    }

    // Culling: without the z test the far side drawn after the near one is
    // culled, so the near side's quadrants stay.
    m->zTest = 0;
    begin();
    m->draw_lit(0, 0, 0, towardCamera, 0, 0, 0);
    end();
    EXPECT_GT(green_of(at(right - 40, 230)), 120) << describe(at(right - 40, 230));
    m->zTest = 1;

    // The sun behind the cube leaves its near side at the ambient level.
    const int32_t behind[3] = {0, 0, 1};
    begin();
    m->draw_lit(0, 0, 0, behind, 0, 0, 0);
    end();
    const uint16_t dim = at(left + 40, 230);
    begin();
    m->draw_lit(0, 0, 0, towardCamera, 0, 0, 0);
    end();
    const uint16_t bright = at(left + 40, 230);
    EXPECT_GT(red_of(bright), red_of(dim) + 60) << describe(bright) << " " << describe(dim);
    EXPECT_GT(red_of(dim), 60) << describe(dim);

    m->release_render_data();
    white->release_render_data();
}

} // namespace
