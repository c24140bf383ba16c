// The guide arrows of an area game on a lake frame: the current game area's
// outline runs as rows of arrows along its four sides, drawn only in the
// area game types. The frame is kept as lake_area_outline.png in the build
// folder for review.
#include <gtest/gtest.h>

#include <cmath>

#include "core/list.h"
#include "lake_picture_env.h"
#include "session/game.h"
#include "session/game_area.h"

namespace {

using namespace surface_test;

class LakeAreaOutlineTest : public LakePictureTest {};

TEST_F(LakeAreaOutlineTest, AreaGamesOutlineTheCurrentAreaWithArrows) {
    // Out on the ice from the first start place, looking down toward the
    // middle of the lake.
    LakePoint at;
    ASSERT_TRUE(lk->start_area_centre(1, &at));
    const double dx = lk->xExtent / 2 - at.x, dy = lk->yExtent / 2 - at.y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    LakePoint eye = at;
    for (int step = 0; step < 200 && !lk->is_water(eye.x, eye.y); ++step) {
        eye.x += static_cast<int32_t>(ux * 100);
        eye.y += static_cast<int32_t>(uy * 100);
    }
    eye.x += static_cast<int32_t>(ux * 1500);
    eye.y += static_cast<int32_t>(uy * 1500);
    camera cam;
    cam.set_projection(1280, 720, 800);
    lk->view.skyView = 1;
    lk->view.pickMode = PICK_TERRAIN;
    aim(cam, eye.x, eye.y, 1500, ux * 0.7, uy * 0.7, 0.7);

    // A square area ahead of the camera, its corners going round.
    GameArea square;
    const double cx = eye.x + ux * 1800, cy = eye.y + uy * 1800;
    const double corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        const double a = corner[k][0] * 900, b = corner[k][1] * 900;
        square.corners[k][0] = static_cast<int32_t>(cx + a * ux - b * uy);
        square.corners[k][1] = static_cast<int32_t>(cy + a * uy + b * ux);
    }
    square.end = 3600;
    List planned;
    planned.append(new GameArea(square));
    Game game;
    game.setAreas(&planned);
    game_area_list_free(&planned);
    ASSERT_NE(game.currentArea, nullptr);
    lk->game = &game;

    int32_t width = 0;
    struct Case {
        int32_t gameType;
        bool outlined;
    };
    const Pixels16 plain = [&] {
        game.gameType = 1;
        g_lightLevel = 1.0;
        lk->set_view(&cam);
        return draw_lake(cam, &width);
    }();
    for (const Case& c : {Case{1, false}, Case{28, true}, Case{29, true}}) {
        SCOPED_TRACE(c.gameType);
        game.gameType = c.gameType;
        const Pixels16 frame = c.gameType == 28
                                   ? draw_and_keep(cam, "lake_area_outline.png", &width)
                                   : draw_lake(cam, &width);
        ASSERT_EQ(frame.size(), plain.size());
        // Arrows stand along every side: changed pixels near each side's middle.
        int32_t changed = 0;
        for (size_t i = 0; i < frame.size(); ++i)
            changed += frame[i] != plain[i];
        if (!c.outlined) {
            EXPECT_EQ(changed, 0);
            continue;
        }
        EXPECT_GT(changed, 2000);
        auto project = [&](int32_t x, int32_t y, double* px, double* py) {
            double eyeSpace[4] = {}, clip[4] = {};
            const double v[4] = {static_cast<double>(x), 0.0, -static_cast<double>(y), 1.0};
            for (int col = 0; col < 4; ++col)
                for (int r = 0; r < 4; ++r)
                    eyeSpace[col] += v[r] * cam.view.m[r][col];
            for (int col = 0; col < 4; ++col)
                for (int r = 0; r < 4; ++r)
                    clip[col] += eyeSpace[r] * cam.projection.m[r][col];
            *px = (clip[0] / clip[3] + 1) * 640;
            *py = (1 - clip[1] / clip[3]) * 360;
            return clip[3] > 0.0;
        };
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const int32_t* a = square.corners[k];
            const int32_t* b = square.corners[(k + 1) % 4];
            double ax, ay, bx, by, mx, my;
            ASSERT_TRUE(project(a[0], a[1], &ax, &ay));
            ASSERT_TRUE(project(b[0], b[1], &bx, &by));
            ASSERT_TRUE(project((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, &mx, &my));
            // The changed pixels round the side's middle lie along the side:
            // their main axis follows the side on the screen.
            double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
            const int32_t cx = static_cast<int32_t>(mx), cy = static_cast<int32_t>(my);
            for (int32_t y = std::max(cy - 60, 0); y < std::min(cy + 60, 720); ++y)
                for (int32_t x = std::max(cx - 60, 0); x < std::min(cx + 60, width); ++x)
                    if (frame[static_cast<size_t>(y) * width + x] !=
                        plain[static_cast<size_t>(y) * width + x]) {
                        n += 1;
                        sx += x;
                        sy += y;
                        sxx += double(x) * x;
                        syy += double(y) * y;
                        sxy += double(x) * y;
                    }
            ASSERT_GT(n, 20) << "no arrows near " << cx << "," << cy;
            const double vx = sxx / n - (sx / n) * (sx / n), vy = syy / n - (sy / n) * (sy / n);
            const double cxy = sxy / n - (sx / n) * (sy / n);
            const double axis = 0.5 * std::atan2(2 * cxy, vx - vy);
            const double side = std::atan2(by - ay, bx - ax);
            double off = std::fmod(std::fabs(axis - side), 3.14159265);
            off = std::min(off, 3.14159265 - off);
            EXPECT_LT(off, 0.35) << "arrows turned " << off << " rad from the side";
        }
    }
    lk->game = nullptr;
}

} // namespace
