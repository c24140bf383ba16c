// The hole's 3D scene through the view's own camera: the lure at rest, in
// the water and lifted out with a fish, the hooked fish turned to the
// player and the rod's tip all fall inside the hole picture, the lure at
// rest hangs at the rod's tip, and the water's surface on the hole's axis
// lies on the line's water-entry box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../records/record_fixtures.h"
#include "../ui/ui_test_util.h"
#include "career/challenge/challenge_game.h"
#include "core/input.h"
#include "core/random.h"
#include "core/settings.h"
#include "icewin/hole_scene.h"
#include "icewin/hole_view.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "icewin/jig_mechanics.h"
#include "icewin/rod_model.h"
#include "lake/lake.h"
#include "lake/tackle_setup.h"
#include "people/challenge_bags.h"
#include "people/human.h"
#include "records/records.h"
#include "render/camera.h"
#include "render/matrix.h"
#include "session/game.h"
#include "session/hole_view_hud_link.h"
#include "session/hud_bar.h"
#include "session/records_source.h"
#include "tackle/tackle_box.h"

namespace {

using namespace ui_test;

struct Pixel {
    double x = 0.0, y = 0.0;
    bool inFront = false;
};

class IceWinScene : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        pv_srand(11);
        delete g_settings; // the display fixture's own
        g_settings = &settings;
        g_hudBar = build_hud_bar();
        g_holeViewHud = hole_view_hud_link();
        compute_hud_bar_positions();
        fisher = std::make_unique<human>();
        fisher->tackle = new TackleBox();
        fisher->tackle->resetSelection();
    }
    void TearDown() override {
        delete g_iceWin;
        g_iceWin = nullptr;
        fisher.reset();
        free_hud_bar();
        g_settings = nullptr;
        WidgetTest::TearDown();
    }
    void open(int32_t w, int32_t h) {
        settings.screenWidth = w;
        settings.screenHeight = h;
        g_iceWin = new IceWin();
        view = g_iceWin;
        IceWin::initScene();
        ice_win_show_scene();
        view->attachHuman(fisher.get());
        view->draw(false);
        const int32_t b = ice_win_frame_border(w);
        left = view->viewX + b;
        top = view->viewY + b;
        right = view->viewX + view->pictures.viewWidth - b;
        bottom = view->viewY + view->pictures.viewHeight - b;
    }
    // A scene point through the view's camera into the scene's viewport.
    Pixel project(const ScenePoint& p) const {
        float m[16];
        matrix_multiply(m, &view->view->view.m[0][0], &view->view->projection.m[0][0]);
        const double v[4] = {p.x, p.y, p.z, 1.0};
        double r[4];
        for (int c = 0; c < 4; ++c)
            r[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
        Pixel out;
        out.inFront = r[3] > 0.0;
        if (!out.inFront) return out;
        out.x = left + (r[0] / r[3] + 1.0) * 0.5 * (right - left);
        out.y = top + (1.0 - r[1] / r[3]) * 0.5 * (bottom - top);
        return out;
    }
    void expectInHolePicture(const ScenePoint& p, const char* what) const {
        const Pixel at = project(p);
        ASSERT_TRUE(at.inFront) << what;
        EXPECT_GT(at.x, left) << what;
        EXPECT_LT(at.x, right) << what;
        EXPECT_GT(at.y, top) << what;
        EXPECT_LT(at.y, bottom) << what;
    }

    Settings settings;
    IceWin* view = nullptr;
    std::unique_ptr<human> fisher;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

TEST_F(IceWinScene, LureFishAndRodTipFallInsideTheHolePictureOnEveryScreenClass) {
    const int32_t sizes[][2] = {{640, 480}, {1280, 720}, {1920, 1080}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0]);
        open(size[0], size[1]);
        ASSERT_NE(view->rod, nullptr);
        const RodPlacement& base = view->base;
        // The placements the machine gives the lure: at rest (the reset),
        // in the water (the base set and its bob), lifted into the hole
        // (taking up) and out with a fish (landing).
        const int32_t rest = base.lure[1] - (view->holeSize ? 2270 : 2240);
        const int32_t lure[][3] = {
            {0, rest, 0},         {0, base.lure[1], 0}, {-55, base.lure[1] + 15, 0},
            {200, rest + 150, 0}, {0, -2270, 0},        {0, -2200, 0}};
        for (const auto& p : lure)
            expectInHolePicture(hole_scene_lure(p, base), "lure");
        // The fish turned to the player is put back from 200 units off.
        const int32_t fish[3] = {200, base.lure[1] - 1750, 0};
        expectInHolePicture(hole_scene_lure(fish, base), "fish turned to the player");

        // The rod's tip, as the last frame placed it, holds the lure at rest.
        double tip[3] = {};
        ASSERT_TRUE(view->rod->tipEndWorld(tip));
        const ScenePoint tipAt{tip[0], tip[1], tip[2]};
        expectInHolePicture(tipAt, "rod tip");
        const Pixel tipPixel = project(tipAt);
        const Pixel restPixel = project(hole_scene_lure_at_rest(base, view->holeSize));
        EXPECT_NEAR(tipPixel.x, restPixel.x, 12);
        EXPECT_NEAR(tipPixel.y, restPixel.y, 12);

        // The water's surface on the hole's axis lies on the entry box (the
        // wide screens stretch the scene's projection a little more than
        // the box).
        const LineEntryBox box =
            line_entry_box(view->viewX, view->viewY, ice_win_screen_scale(size[0]));
        const Pixel water = project({0.0, HOLE_WATER_LEVEL, 0.0});
        EXPECT_GE(water.x, box.x0 - 12);
        EXPECT_LE(water.x, box.x1 + 12);
        EXPECT_GE(water.y, box.y0 - 12);
        EXPECT_LE(water.y, box.y1 + 12);
        // The lure in the water lies below it, at rest above it.
        EXPECT_GT(project(hole_scene_lure(lure[1], base)).y, water.y);
        EXPECT_LT(restPixel.y, water.y);
        delete g_iceWin;
        g_iceWin = nullptr;
    }
}

TEST_F(IceWinScene, LureDownOnTheLineIsSeenThroughTheWaterWhereTheViewLooks) {
    open(1280, 720);
    view->state = view->nextState = view->previousState = ICE_STATE_FISHING;
    std::copy(view->base.lure, view->base.lure + 6, view->pose.lure);
    const int32_t middle = view->depths.holeDepth / 2;
    view->depths.lureDepth = middle;
    view->depths.setViewDepth(middle);
    const Pixel water = project({0.0, HOLE_WATER_LEVEL, 0.0});
    // At the view depth the lure lies at its placement, wholly under the
    // surface (the water side is what its clip keeps), inside the picture,
    // below where the line enters.
    const ScenePoint at = view->lureScenePoint();
    EXPECT_DOUBLE_EQ(at.y, view->base.lure[1]);
    EXPECT_GE(at.y, HOLE_UNDER_WATER_TOP);
    expectInHolePicture(at, "lure at the view depth");
    EXPECT_GT(project(at).y, water.y);
    EXPECT_DOUBLE_EQ(hole_water_clarity(middle, middle), 1.0);
    // Jigging 20 cm above and 10 cm below it moves the lure up and down,
    // still under the surface and in the picture.
    // Just under the surface and far below the view it stays in the water.
    const int32_t offsets[] = {-20, 10, 5 - middle, 200};
    double last = 0.0;
    for (int32_t off : offsets) {
        view->depths.lureDepth = middle + off;
        const ScenePoint p = view->lureScenePoint();
        SCOPED_TRACE(off);
        EXPECT_GE(p.y, HOLE_UNDER_WATER_TOP);
        EXPECT_LE(p.y, view->base.lure[1] + HOLE_UNDER_WATER_REACH);
        expectInHolePicture(p, "lure off the view depth");
        EXPECT_GT(project(p).y, water.y);
        if (off < 0) EXPECT_LT(p.y, at.y);
        if (off > 0) EXPECT_GT(p.y, at.y);
        last = p.y;
    }
    EXPECT_DOUBLE_EQ(last, view->base.lure[1] + HOLE_UNDER_WATER_REACH);
    // Far from the view depth the water hides it more; at the surface and
    // out of the water nothing moves it.
    EXPECT_LT(hole_water_clarity(middle - 80, middle + 40), hole_water_clarity(middle, middle));
    EXPECT_DOUBLE_EQ(hole_water_clarity(middle + 300, middle), 0.25);
    const ScenePoint surface = hole_scene_lure(view->base.lure, view->base);
    EXPECT_DOUBLE_EQ(hole_scene_in_water(surface, 0, middle).y, surface.y);
    const ScenePoint rest = hole_scene_lure_at_rest(view->base, view->holeSize);
    EXPECT_DOUBLE_EQ(hole_scene_in_water(rest, middle, middle).y, rest.y);
    // The line fades into the water's blue under the surface.
    const uint16_t white = 0xFFFF;
    EXPECT_NE(hole_line_under_water(white, 1.0), white);
    EXPECT_LT(hole_line_under_water(white, 0.25) >> 11, hole_line_under_water(white, 1.0) >> 11);
}

TEST_F(IceWinScene, JiggingPoseKeepsTheRodTipOverTheHole) {
    open(1280, 720);
    view->pose.height = view->rest.height;
    view->pose.turn = view->rest.turn;
    view->pose.tilt = view->rest.tilt;
    view->draw(false);
    double tip[3] = {};
    ASSERT_TRUE(view->rod->tipEndWorld(tip));
    expectInHolePicture({tip[0], tip[1], tip[2]}, "rod tip while jigging");
    // Above the water.
    EXPECT_LT(tip[1], HOLE_WATER_LEVEL);
}

TEST_F(IceWinScene, FlashlightFollowsThePointerAtNightAndCtrlLocksIt) {
    open(1280, 720);
    lake night("", nullptr, nullptr, nullptr, 0);
    view->lakeLink = &night;
    settings.flashLightOn = 1;
    const double oldLight = g_lightLevel;
    g_pointerUnseen = 0;
    g_pointerInside = 1;
    g_ctrlDown = 0;
    const int32_t w = view->pictures.viewWidth, h = view->pictures.viewHeight;
    auto pointer = [&](int32_t x, int32_t y) {
        g_pointerX = x;
        g_pointerY = y;
        view->updateFlashlight();
    };

    // Before the pointer has moved the spot was placed and locked in the
    // view; unlock it to follow the pointer.
    EXPECT_EQ(view->lightLocked, 1);
    EXPECT_EQ(view->lightX, view->viewX + static_cast<int32_t>(0.4 * w));
    view->lightLocked = 0;
    view->lightX = view->lightY = 0;

    // By day nothing moves and no hint shows.
    g_lightLevel = 0.9;
    pointer(700, 400);
    EXPECT_EQ(view->lightHintShown, 0);
    EXPECT_EQ(view->lightX, 0);

    // At night the spot trails the pointer by a share of the view.
    g_lightLevel = 0.5;
    pointer(700, 400);
    EXPECT_EQ(view->lightHintShown, 1);
    EXPECT_EQ(view->lightX, 700 - static_cast<int32_t>(0.3 * w));
    EXPECT_EQ(view->lightY, 400 - static_cast<int32_t>(0.2 * h));

    // A CTRL press locks it where the pointer is; holding CTRL does not
    // toggle again; the pointer no longer moves the spot.
    g_ctrlDown = 1;
    pointer(710, 410);
    EXPECT_EQ(view->lightLocked, 1);
    pointer(800, 500);
    EXPECT_EQ(view->lightLocked, 1);
    EXPECT_EQ(view->lightX, 710 - static_cast<int32_t>(0.3 * w));
    // The next press unlocks; the spot follows again.
    g_ctrlDown = 0;
    pointer(800, 500);
    g_ctrlDown = 1;
    pointer(800, 500);
    EXPECT_EQ(view->lightLocked, 0);
    pointer(820, 520);
    EXPECT_EQ(view->lightX, 820 - static_cast<int32_t>(0.3 * w));

    // With the flashlight switched off CTRL changes nothing.
    settings.flashLightOn = 0;
    g_ctrlDown = 0;
    pointer(820, 520);
    g_ctrlDown = 1;
    pointer(820, 520);
    EXPECT_EQ(view->lightLocked, 0);

    g_ctrlDown = 0;
    g_pointerInside = 0;
    g_lightLevel = oldLight;
    view->lakeLink = nullptr;
}

TEST_F(IceWinScene, SnowInTheHoleFollowsPrecipitationAndDaylight) {
    open(1280, 720);
    Game game;
    view->gameLink = &game;
    const double oldLight = g_lightLevel;
    struct Case {
        int32_t precipitation;
        double light;
        float level;
        float opacity;
    };
    const Case cases[] = {{0, 1.0, 0.0f, 0.0f},
                          {1, 1.0, 0.05f, 0.5f},
                          {2, 1.0, 0.1f, 1.0f},
                          {2, 0.5, 0.05f, 0.5f},
                          {1, 0.2, 0.01f, 0.1f}};
    for (const Case& c : cases) {
        game.weather.precipitation = c.precipitation;
        g_lightLevel = c.light;
        const float level = ice_win_snow_level();
        EXPECT_NEAR(level, c.level, 1e-6) << c.precipitation << " " << c.light;
        EXPECT_NEAR(hole_snow_opacity(true, level), c.opacity, 1e-5);
    }
    // Without a game the lake's flakes show as they are.
    EXPECT_FLOAT_EQ(hole_snow_opacity(false, 0.0f), 1.0f);
    view->gameLink = nullptr;
    g_lightLevel = oldLight;
}

TEST_F(IceWinScene, CatchAnnouncementGivesTheRankAndCompletesChallengeSets) {
    open(1280, 720);
    lake here("", nullptr, nullptr, nullptr, 0);
    Game game;
    game.boundLake = &here;
    Game* oldGame = g_game;
    g_game = &game;
    std::string lakeName;
    ASSERT_TRUE(records_current_lake_name(&lakeName));
    Records db("unused.dat");
    const int32_t id = db.findOrAddLake(lakeName.c_str());
    for (int32_t w : {3000, 2000})
        db.fish.append(fixture_fish(4, w, id, 0).release());
    Records* oldDb = records_db;
    records_db = &db;

    BiteResult bite;
    bite.species = 4;
    // Without records, and without a game: one line.
    records_db = nullptr;
    bite.setWeight(2500);
    EXPECT_EQ(view->announceCatch(bite), 1);
    records_db = &db;
    // Ranked second among the lake's perch: the rank's two lines follow.
    EXPECT_EQ(view->announceCatch(bite), 3);
    EXPECT_EQ(db.rankNewCatch(lakeName.c_str(), 4, 1), 4);

    // A challenge level: the catch is checked against the attached
    // human's bag; only the sets the bag satisfies become achieved.
    ChallengeLevel level;
    level.goalSets[0].addGoal(3); // one fish
    level.goalSets[0].setParam(0, 1);
    level.goalSets[1].addGoal(3); // two perch
    level.goalSets[1].setParam(0, 2);
    level.goalSets[1].setParam(1, 4);
    level.goalSets[2].addGoal(0); // one of: a 2 kg fish, three species
    level.goalSets[2].setParam(0, 1);
    level.goalSets[2].addGoal(2);
    level.goalSets[2].setParam(0, 2000);
    level.goalSets[2].addGoal(4);
    level.goalSets[2].setParam(0, 3);
    ChallengeLevel* oldLevel = g_currentChallengeLevel;
    const ChallengeBagOps* oldOps = g_challengeBagOps;
    g_challengeBagOps = people_challenge_bag_ops();
    g_currentChallengeLevel = &level;
    human* oldHuman = view->attachedHuman;
    human fisher(1);
    view->attachedHuman = &fisher;
    fisher.bag.add_catch(4, 2500, true);
    view->announceCatch(bite);
    EXPECT_EQ(level.goalSets[0].achieved, 1);
    EXPECT_EQ(level.goalSets[0].newlyAchieved, 1);
    EXPECT_EQ(level.goalSets[1].achieved, 0);
    EXPECT_EQ(level.goalSets[2].achieved, 1);
    EXPECT_EQ(level.goalSets[2].goals[2].done, 0);
    fisher.bag.add_catch(4, 900, true);
    view->announceCatch(bite);
    EXPECT_EQ(level.goalSets[1].achieved, 1);

    view->attachedHuman = oldHuman;
    g_currentChallengeLevel = oldLevel;
    g_challengeBagOps = oldOps;
    records_db = oldDb;
    g_game = oldGame;
}

} // namespace
