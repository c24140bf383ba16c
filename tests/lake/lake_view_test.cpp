#include <gtest/gtest.h>

#include <cmath>

#include "core/game_clock.h"
#include "core/settings.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "lake_life_env.h"
#include "render/camera.h"
#include "render/obj_3d.h"
#include "render/render_state.h"
#include "session/game.h"

namespace {

// A camera at eye height h over (x, y) looking along the lake's +x, tilted down.
void aim(camera& cam, lake& lk, int32_t x, int32_t y, int32_t h, double down) {
    cam.set_projection(640, 480, 800);
    float bestYaw = 0, bestPitch = 0;
    double best = 1e9;
    for (int yaw = 0; yaw < 3600; yaw += 50)
        for (int pitch = -900; pitch <= 900; pitch += 25) {
            cam.set_view(x, -h, -y, static_cast<float>(yaw), static_cast<float>(pitch), 0.0f);
            double e[3], d[3];
            camera_eye_and_direction(cam, e, d);
            const double c = std::cos(down), s = std::sin(down);
            const double miss = std::hypot(d[0] - c, d[2]) + std::fabs(d[1] - s);
            if (miss < best)
                best = miss, bestYaw = static_cast<float>(yaw),
                bestPitch = static_cast<float>(pitch);
        }
    cam.set_view(x, -h, -y, bestYaw, bestPitch, 0.0f);
    (void)lk;
}

TEST_F(WaterLakeTest, SetViewPicksTheGroundUnderThePointer) {
    camera cam;
    aim(cam, *lk, 4000, 5000, 1000, 0.5);
    double eye[3], dir[3];
    camera_eye_and_direction(cam, eye, dir);
    lk->view.pickMode = PICK_PLANE;
    // The picked point of the ice is drawn under the pointer: projected with
    // the camera's matrices it lands on the pointer's pixel.
    const int32_t pointers[][2] = {{320, 240}, {600, 400}, {50, 300}, {320, 470}};
    for (const auto& at : pointers) {
        SCOPED_TRACE(testing::Message() << at[0] << "," << at[1]);
        lk->view.pointerX = at[0];
        lk->view.pointerY = at[1];
        lk->view.valid = 0;
        lk->set_view(&cam);
        ASSERT_EQ(lk->view.pickHit, 1);
        const double v[4] = {static_cast<double>(lk->view.pickedX), 0.0,
                             -static_cast<double>(lk->view.pickedY), 1.0};
        double eyeSpace[4] = {}, clip[4] = {};
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                eyeSpace[c] += v[r] * cam.view.m[r][c];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                clip[c] += eyeSpace[r] * cam.projection.m[r][c];
        ASSERT_GT(clip[3], 0.0);
        EXPECT_NEAR((clip[0] / clip[3] + 1) * 320, at[0], 2.0);
        EXPECT_NEAR((1 - clip[1] / clip[3]) * 240, at[1], 2.0);
        // The frame's pointer point lies on the same ray, at the focal distance.
        const obj_vertex& p = lk->viewLines->worldVertices[VIEW_FRAME_POINTER];
        const obj_vertex& e = lk->viewLines->worldVertices[VIEW_FRAME_EYE];
        EXPECT_NEAR(std::hypot(e.x - eye[0], e.y - eye[1], e.z - eye[2]), 800, 2);
        const double ray[3] = {p.x - eye[0], p.y - eye[1], p.z - eye[2]};
        const double hit[3] = {v[0] - eye[0], -eye[1], v[2] - eye[2]};
        const double scale = hit[1] / ray[1];
        EXPECT_NEAR(ray[0] * scale, hit[0], 20);
        EXPECT_NEAR(ray[2] * scale, hit[2], 20);
    }
    lk->view.pointerX = 320;
    lk->view.pointerY = 200; // 5/12 of the height: where the view direction shows
    lk->view.valid = 0;
    lk->set_view(&cam);
    ASSERT_EQ(lk->view.pickHit, 1);
    // The projection centre's ray meets the ice where the view direction does.
    const double t = -eye[1] / dir[1];
    EXPECT_NEAR(lk->view.pickedX, std::clamp(eye[0] + t * dir[0], 1500.0, lk->xExtent - 5500.0),
                30);
    EXPECT_NEAR(lk->view.pickedY, std::clamp(-(eye[2] + t * dir[2]), 1500.0, lk->yExtent - 5500.0),
                30);
    // Lower on the screen is nearer the camera.
    const int32_t centreX = lk->view.pickedX;
    lk->view.pointerY = 470;
    lk->view.valid = 0;
    lk->set_view(&cam);
    EXPECT_LT(lk->view.pickedX, centreX);
    // The four screen corners lie ahead of the camera, the far ones farther.
    for (const LakePoint& p : lk->viewCorners)
        EXPECT_GT(p.x, eye[0]);
    EXPECT_GT(lk->viewCorners[0].x, lk->viewCorners[2].x);
    EXPECT_EQ(lk->view.valid, 1);
    // A pointer on the sky: no hit, the last point stays.
    aim(cam, *lk, 4000, 5000, 1000, -0.3);
    const int32_t keptX = lk->view.pickedX;
    lk->view.pointerY = 0;
    lk->set_view(&cam);
    EXPECT_EQ(lk->view.pickHit, 0);
    EXPECT_EQ(lk->view.pickedX, keptX);
    // The sky view leaves the ice bounds unlimited.
    lk->view.skyView = 1;
    lk->view.valid = 0;
    lk->set_view(&cam);
    EXPECT_EQ(lk->view.iceBounds[2], 2147483647);
}

// The picked point is the ground the projection draws under the pointer:
// carried through the camera's view and projection it lands on the pixel.
TEST_F(WaterLakeTest, ThePickedPointIsWhatTheProjectionShowsUnderThePointer) {
    camera cam;
    aim(cam, *lk, 1000, 3700, 2000, 0.7);
    lk->view.pickMode = PICK_PLANE;
    int checked = 0;
    for (const int32_t sy : {150, 240, 330, 420})
        for (const int32_t sx : {100, 320, 540}) {
            SCOPED_TRACE(testing::Message() << sx << "," << sy);
            lk->view.pointerX = sx;
            lk->view.pointerY = sy;
            lk->view.valid = 0;
            lk->set_view(&cam);
            ASSERT_EQ(lk->view.pickHit, 1);
            const double p[4] = {static_cast<double>(lk->view.pickedX), 0.0,
                                 -static_cast<double>(lk->view.pickedY), 1.0};
            if (lk->view.pickedX == 1500 || lk->view.pickedY == 1500 ||
                lk->view.pickedX == lk->xExtent - 5500 || lk->view.pickedY == lk->yExtent - 5500)
                continue; // held at the ice margin
            double v[4] = {0, 0, 0, 0}, q[4] = {0, 0, 0, 0};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    v[j] += p[i] * cam.view.m[i][j];
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    q[j] += v[i] * cam.projection.m[i][j];
            EXPECT_NEAR(320 + q[0] / q[3] * 320, sx, 1.5);
            EXPECT_NEAR(240 - q[1] / q[3] * 240, sy, 1.5);
            ++checked;
        }
    EXPECT_GE(checked, 6); // most pixels show open ice
}

TEST_F(WaterLakeTest, ObjectsBehindTheCameraAreCulled) {
    camera cam;
    aim(cam, *lk, 4000, 5000, 800, 0.3);
    objinfo* ahead = nullptr;
    objinfo* behind = nullptr;
    lk->add_ice_object(6000, 5000, 0, 0, 0, ICE_BLOOD, false, &ahead);
    lk->add_ice_object(2000, 5000, 0, 0, 0, ICE_BLOOD, false, &behind);
    ASSERT_TRUE(ahead && behind);
    lk->set_view(&cam);
    EXPECT_EQ(ahead->hidden, 0);
    EXPECT_EQ(behind->hidden, 1);
}

TEST_F(WaterLakeTest, TallObjectsAndLongShadowsStayInViewByTheirEnds) {
    camera cam;
    aim(cam, *lk, 4000, 5000, 1000, 0.0);
    // A pole 1500 units ahead: its foot lies below the screen, its top (the
    // attachment point, at eye height) on it.
    obj_3d pole(10);
    auto* o = new objinfo;
    o->kind = -1;
    o->x = 5500, o->y = 5000;
    o->ownModel = &pole;
    o->shadowEntry = -1;
    List& placed =
        lk->areaLists[static_cast<size_t>(lk->area_containing(5500, 5000))].placedObjects;
    placed.append(o);
    lk->set_view(&cam);
    EXPECT_EQ(o->hidden, 1);
    pole.attachmentCount = 1;
    pole.attachmentPoints[0] = {0, -1000, 0};
    lk->view.valid = 0;
    lk->set_view(&cam);
    EXPECT_EQ(o->hidden, 0);
    EXPECT_GT(o->pointDepth[1], 0);

    // An object behind the camera whose ground shadow reaches far ahead:
    // the object is culled, its shadow is not.
    aim(cam, *lk, 4000, 5000, 800, 0.3);
    obj_3d shadow(10);
    shadow.attachmentCount = 2;
    shadow.attachmentPoints[0] = {0, 0, 0};
    shadow.attachmentPoints[1] = {3000, 0, 0};
    lk->groundShadows.push_back({nullptr, 0, &shadow});
    o->x = 3500;
    o->ownModel = nullptr;
    o->shadowEntry = static_cast<int32_t>(lk->groundShadows.size()) - 1;
    o->shadowHidden = 1;
    lk->view.valid = 0;
    lk->set_view(&cam);
    EXPECT_EQ(o->hidden, 1);
    EXPECT_EQ(o->shadowHidden, 0);
    // With only its near end the shadow goes out of view with the object.
    shadow.attachmentCount = 1;
    lk->view.valid = 0;
    lk->set_view(&cam);
    EXPECT_EQ(o->shadowHidden, 1);
    lk->groundShadows.back().shadow = nullptr;
    placed.removeAt(placed.count - 1);
    delete o;
}

TEST(SkyBlend, DaylightAndWeatherChangesMixTheDomes) {
    struct Case {
        double light;
        int32_t next, ms;
        int32_t dome[4];
        double weight[4];
    };
    const Case cases[] = {
        {1.0, -1, -1, {2, 5, 2, 5}, {1, 0, 0, 0}},        // day, clear
        {0.75, -1, -1, {5, 2, 5, 2}, {0.5, 0.5, 0, 0}},   // dusk and day half and half
        {0.3, -1, -1, {8, 5, 8, 5}, {0.4, 0.6, 0, 0}},    // night 0.4, dusk 0.6
        {1.0, 0, 150000, {2, 5, 0, 3}, {0.5, 0, 0.5, 0}}, // a change 150 s away
        {1.0, 0, 400000, {2, 5, 2, 5}, {1, 0, 0, 0}},     // too far away to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        const SkyBlend b = sky_blend(2, c.next, c.ms, c.light);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(b.weight[i], c.weight[i], 1e-6) << i;
            if (c.weight[i] > 0) {
                EXPECT_EQ(b.dome[i], c.dome[i]) << i;
            }
        }
    }
    // Cloudy weather shows a cloudy dome, clear weather the clear one.
    EXPECT_EQ(sky_blend(0, -1, -1, 1.0).dome[0], 0);
    EXPECT_EQ(sky_blend(1, -1, -1, 0.2).dome[0], 7);
    EXPECT_EQ(sky_blend(2, -1, -1, 1.0).dome[0], 2);
}

TEST_F(WaterLakeTest, TheLightConeIsRebuiltOnlyWhenItChanges) {
    EXPECT_EQ(lk->build_light_cone(0.5f, 100, 24), 24 * 9);
    const BatchVertex* first = lk->view.cone.data();
    EXPECT_EQ(lk->build_light_cone(0.503f, 100, 24), 24 * 9);
    EXPECT_EQ(lk->view.cone.data(), first);
    EXPECT_EQ(lk->build_light_cone(0.5f, 100, 70), 70 * 9);
    EXPECT_EQ(lk->view.cone.size(), 141u);
}

TEST(WeatherTables, FlakeCountsWindVectorsAndWindSounds) {
    EXPECT_EQ(flake_target_count(1, 1920), 249);
    EXPECT_EQ(flake_target_count(2, 1920), 750);
    EXPECT_EQ(flake_target_count(1, 1024), 166);
    EXPECT_EQ(flake_target_count(2, 1024), 500);
    EXPECT_EQ(flake_target_count(0, 1920), 0);
    EXPECT_EQ(flake_target_count(7, 1024), 0);
    double x = 0, y = 0;
    wind_vector(2, 0.4, &x, &y);
    EXPECT_DOUBLE_EQ(x, 0.4);
    EXPECT_DOUBLE_EQ(y, 0.0);
    wind_vector(6, 0.4, &x, &y);
    EXPECT_DOUBLE_EQ(x, -0.2);
    wind_vector(0, 0.4, &x, &y);
    EXPECT_DOUBLE_EQ(y, -0.2);
    wind_vector(9, 0.4, &x, &y);
    EXPECT_EQ(x + y, 0.0);
    struct Sound {
        int32_t speed, kind;
        float level;
    };
    for (const Sound& s : {Sound{0, 7, 0.0f}, Sound{1, 7, 0.5f}, Sound{4, 7, 0.92f},
                           Sound{5, 6, 0.7f}, Sound{6, 6, 0.85f}, Sound{12, 6, 1.0f}}) {
        int32_t kind = 0;
        float level = -1;
        wind_sound_for_speed(s.speed, &kind, &level);
        EXPECT_EQ(kind, s.kind) << s.speed;
        EXPECT_FLOAT_EQ(level, s.level) << s.speed;
    }
}

TEST_F(WaterLakeTest, PrecipitationEasesTheFlakeCountOverHalfAMinute) {
    Settings settings;
    Settings* saved = g_settings;
    g_settings = &settings;
    settings.screenWidth = 1024;
    settings.screenHeight = 768;
    Timer timer;
    Timer* savedTimer = g_gameTimer;
    g_gameTimer = &timer;
    timer.update(0);
    lk->set_precipitation(2, false);
    EXPECT_EQ(lk->ambience.flakeCount, 500);
    for (int32_t i = 0; i < 500; ++i) {
        EXPECT_GE(lk->ambience.flakes[i].x, 0);
        EXPECT_LT(lk->ambience.flakes[i].x, 1024);
        EXPECT_LT(lk->ambience.flakes[i].depth, 500);
    }
    const float kept = lk->ambience.flakes[10].x;
    lk->set_precipitation(0, true);
    timer.update(15000);
    EXPECT_GT(lk->ambience.flakeCount, 0);
    EXPECT_LT(lk->ambience.flakeCount, 500);
    timer.update(30000);
    EXPECT_EQ(lk->ambience.flakeCount, 0);
    // Back to snow: flakes above the count start afresh, the model keeps its face.
    lk->set_precipitation(1, false);
    EXPECT_EQ(lk->ambience.flakeCount, 166);
    EXPECT_NE(lk->ambience.flakeModel, nullptr);
    (void)kept;
    if (lk->ambience.ramp) timer.remove(lk->ambience.ramp);
    lk->ambience.ramp = 0;
    g_gameTimer = savedTimer;
    g_settings = saved;
}

TEST_F(WaterLakeTest, WithoutAGameTheWindPlaysFullAndNoAmbienceStarts) {
    g_gameTime = 1000;
    lk->update_ambience();
    EXPECT_EQ(lk->ambience.windKind, 6);
    EXPECT_FLOAT_EQ(lk->ambience.windLevel, 1.0f);
    EXPECT_GE(lk->ambience.nextAmbientTime, 1000);
    EXPECT_LE(lk->ambience.nextAmbientTime, 251000);
    EXPECT_EQ(lk->ambience.crowdSound, -1);
    // No game: the wind vector stays as it was.
    lk->ambience.windX = 0.25;
    lk->update_wind();
    EXPECT_EQ(lk->ambience.windX, 0.25);
}

TEST_F(WaterLakeTest, TheWindSoundFollowsTheGamesWind) {
    Game game;
    lk->game = &game;
    game.weather.windStrength = 0; // calm: nothing plays
    lk->update_wind_sounds();
    EXPECT_EQ(lk->ambience.windKind, 7);
    EXPECT_FLOAT_EQ(lk->ambience.windLevel, 0.0f);
    EXPECT_EQ(lk->ambience.windSound, -1);
    game.weather.windStrength = 5; // a change of wind starts the strong wind
    lk->update_wind_sounds();
    EXPECT_EQ(lk->ambience.windKind, 6);
    EXPECT_FLOAT_EQ(lk->ambience.windLevel, 0.7f);
    EXPECT_NE(lk->ambience.windSound, -1);
    EXPECT_EQ(lk->ambience.lastWindSpeed, 5);
    // Nobody on the start area: no crowd.
    lk->update_crowd_sound();
    EXPECT_EQ(lk->ambience.crowdSound, -1);
    lk->game = nullptr;
}

} // namespace

namespace {

TEST(DistantLayer, DirectionFlagsPickEveryOtherMeshAlongOneAxis) {
    struct Case {
        int32_t flags;
        bool even, odd; // mesh 0 and mesh 1 shown
    } cases[] = {
        {0, true, true},     {0x400, false, false},
        {1, false, true},    {2 | 0x400, false, true},
        {4, true, false},    {8 | 0x400, true, false},
        {1 | 4, true, true}, {2 | 8 | 0x400, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(distant_mesh_shown(c.flags, 0), c.even) << c.flags;
        EXPECT_EQ(distant_mesh_shown(c.flags, 1), c.odd) << c.flags;
        EXPECT_EQ(distant_mesh_shown(c.flags, 6), c.even) << c.flags;
        EXPECT_EQ(distant_mesh_shown(c.flags, 7), c.odd) << c.flags;
    }
}

} // namespace
