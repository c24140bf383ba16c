// The in-game screen as a player sees it: the bird view over the sample
// lake following the own human, who walks toward a marked spot among other
// fishermen and their holes, with the pointer label, the name tags, the
// HUD's top bar, messages and the icon bar. Drawn by the OpenGL device on
// the offscreen window at 1280 x 720 and at 640 x 480, and kept as
// in_game_1280.png and in_game_640.png in the build folder for review.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "../icewin/picture_test.h"
#include "app/graphics_startup.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/message_router.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "host/game_client_info.h"
#include "lake/lake.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/network_relay.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "session/action_menu.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/in_game_camera.h"
#include "session/in_game_input.h"
#include "session/in_game_view.h"
#include "session/network_show_flags.h"

namespace {

class InGamePicture : public picture_test::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        text_table_create();
        g_textTable->language = LANG_ENGLISH;
        g_gameTimer = new Timer();
        pv_srand(77);
        reset_input_state();
        reset_in_game_view_state();
    }
    void TearDown() override {
        delete_in_game_view();
        delete g_hud;
        g_hud = nullptr;
        free_hud_bar();
        if (g_lake) g_lake->game = nullptr;
        if (g_game)
            for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail;
                 n = n->next)
                static_cast<Player*>(n->item)->person = nullptr;
        delete g_game;
        g_game = nullptr;
        g_ownHuman = nullptr;
        delete g_humanList;
        g_humanList = nullptr;
        for (human* h : people)
            delete h;
        people.clear();
        g_lake = nullptr;
        lk.reset();
        release_graph();
        delete g_gameTimer;
        g_gameTimer = nullptr;
        text_table_free();
        reset_input_state();
        g_gameTime = 0;
        PictureTest::TearDown();
    }

    human* fisherman(int32_t x, int32_t y, const char* name, int32_t type) {
        human* h = new human(type);
        people.push_back(h);
        std::snprintf(h->name, sizeof h->name, "%s", name);
        g_humanList->add(h);
        h->join_lake(lk.get());
        h->set_position_and_heading(x, y, 40.0 * static_cast<double>(people.size()));
        h->create_tackle_box(600);
        g_game->addHuman(h, -1, nullptr);
        return h;
    }

    void step(uint32_t ms) {
        g_gameTime += ms;
        g_humanList->updateAll(g_gameTime);
        hier_anim_tick();
        g_gameTimer->update(g_gameTime);
        message_router_dispatch();
    }

    // A game on the sample lake at the screen size: the own human a little
    // way out on the ice with three others about, a few holes and the HUD.
    void setUpGame(int32_t width, int32_t height) {
        open_gl();
        ASSERT_EQ(init_graph(), 0);
        g_settings->screenWidth = width;
        g_settings->screenHeight = height;
        ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
        g_gameTime = 100000;
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        g_humanList = new HumanList();
        lk = std::make_unique<lake>("lakes\\Lehmilampi.ves", nullptr, nullptr, nullptr, 30);
        g_lake = lk.get();
        g_game = new Game();
        g_game->gameType = 1;
        g_game->countdown = COUNTDOWN_STARTED;
        g_game->clock = 1234 * 100;
        g_game->hourOfDay = 11.0;
        g_game->weather.cloudiness = 1;
        lk->game = g_game;
        g_game->boundLake = lk.get();
        hud_start_game();
        g_lightLevel = 1.0;

        LakePoint start;
        ASSERT_TRUE(lk->start_area_centre(1, &start));
        // Out onto the ice toward the lake's middle.
        const double dx = lk->xExtent / 2.0 - start.x, dy = lk->yExtent / 2.0 - start.y;
        const double len = std::hypot(dx, dy);
        auto along = [&](double d, double side, int32_t* x, int32_t* y) {
            *x = static_cast<int32_t>(start.x + dx / len * d - dy / len * side);
            *y = static_cast<int32_t>(start.y + dy / len * d + dx / len * side);
        };
        int32_t d0 = 0;
        for (int32_t x, y; d0 < 20000; d0 += 100) {
            along(d0, 0, &x, &y);
            if (lk->is_water(x, y)) break;
        }
        int32_t ox, oy;
        along(d0 + 2500, 0, &ox, &oy);
        g_ownHuman = fisherman(ox, oy, "Pekka", 0);
        const char* names[] = {"Esa", "Raimo", "Tuula"};
        for (int i = 0; i < 3; ++i) {
            int32_t x, y;
            along(d0 + 3200 + 700 * i, (i - 1) * 1400.0, &x, &y);
            fisherman(x, y, names[i], i + 1);
            lk->add_hole(x + 150, y - 120, ICE_HOLE_SMALL, -1);
        }
        int32_t tx, ty;
        along(d0 + 5000, -3000, &tx, &ty);
        target[0] = tx;
        target[1] = ty;
        for (int i = 0; i < 10; ++i)
            step(50);
    }

    // The frame as mode 20 draws it, kept as a PNG of the screen's size.
    surface_test::Pixels16 drawFrame(const std::string& name, int32_t width, int32_t height) {
        set_viewport(0, 0, 1280, 720);
        clear_to(0x000000);
        set_viewport(0, 0, width, height);
        // As mode 20 clears its frames: in the daylight colour.
        clear_back_buffer(true);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        draw_lake_view(true, true);
        g_inScene = 0;
        g_d3dDevice->EndScene();
        set_viewport(0, 0, 1280, 720);
        int32_t w = 0;
        surface_test::Pixels16 screen = back_buffer(&w);
        surface_test::Pixels16 cut;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                cut.push_back(screen[static_cast<size_t>(y) * w + x]);
        EXPECT_TRUE(png_test::write_png565(ui_test::review_picture_path(name), cut, width, height));
        return cut;
    }

    // Three game seconds of walking toward the marked target with the view
    // following and a message scrolling in, then the pointer over another
    // fisherman (found on a first frame).
    void walkAndPoint(int32_t width, int32_t height) {
        g_pointerUnseen = 0;
        g_pointerInside = 1;
        open_bar_submenu();
        g_ownHuman->request_walk(target[0], target[1]);
        lk->set_target_mark(target[0], target[1]);
        g_hud->showRuleLine(get_text(1332));
        for (int i = 0; i < 60; ++i) {
            update_camera_offset();
            step(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g_pointerX = width / 3;
        g_pointerY = height / 3;
        drawFrame("in_game_first.png", width, height);
        human* other = people[2];
        double q[3] = {0, 0, 0};
        set_viewport(0, 0, width, height); // screen points are of the drawn viewport
        ASSERT_EQ(other->model->get_point_position(8, 0, q, 2), 0);
        set_viewport(0, 0, 1280, 720);
        g_pointerX = static_cast<int32_t>(q[0]);
        g_pointerY = static_cast<int32_t>(q[1]) + 20; // over the body
    }

    std::unique_ptr<lake> lk;
    std::vector<human*> people;
    int32_t target[2] = {0, 0};
};

bool is_black(uint16_t p) {
    return p == 0;
}

TEST_F(InGamePicture, BirdViewWithTheHudAt1280) {
    setUpGame(1280, 720);
    walkAndPoint(1280, 720);
    const surface_test::Pixels16 screen = drawFrame("in_game_1280.png", 1280, 720);
    ASSERT_EQ(screen.size(), 1280u * 720u);
    // The lake fills the picture: no black corners below the top bar.
    EXPECT_FALSE(is_black(screen[700 * 1280 + 10]));
    EXPECT_FALSE(is_black(screen[700 * 1280 + 1100]));
    EXPECT_FALSE(is_black(screen[400 * 1280 + 640]));
    // The view followed the human: it stands near the picture's middle.
    EXPECT_NEAR(g_view.focusX, g_ownHuman->x, 5000);
}

// A host that hides the names (/hide names): the tags over the other
// fishermen go and the pointed one is not named; /show names brings them
// back. Kept as in_game_names_hidden.png.
TEST_F(InGamePicture, AHostHidingNamesTakesTheNameTagsOff) {
    setUpGame(1280, 720);
    walkAndPoint(1280, 720);
    const NetworkRelay savedRelay = g_networkRelay;
    const NetworkShowFlags savedFlags = g_networkShowFlags;
    netplay_fill_hooks();
    const surface_test::Pixels16 shown = drawFrame("in_game_names_shown.png", 1280, 720);
    // The host's files (ban list, chat log) go to a folder of the test's own.
    const std::string home = std::string(PV2_BINARY_DIR) + "/in_game_names_home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const char* oldHome = getenv("XDG_DATA_HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    folders_reset();
    GameServer host(false, false);
    host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
    g_gameServer = &host;
    host.sendHostChat("/hide names");
    const surface_test::Pixels16 hidden = drawFrame("in_game_names_hidden.png", 1280, 720);
    host.sendHostChat("/show names");
    const surface_test::Pixels16 again = drawFrame("in_game_names_again.png", 1280, 720);
    g_gameServer = nullptr;
    g_networkRelay = savedRelay;
    g_networkShowFlags = savedFlags;
    if (oldHome)
        setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    folders_reset();
    ASSERT_EQ(shown.size(), hidden.size());
    ASSERT_EQ(shown.size(), again.size());
    size_t differ = 0, differAgain = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        differ += shown[i] != hidden[i];
        differAgain += shown[i] != again[i];
    }
    EXPECT_GT(differ, 500u);
    // A few pixels of the scene itself move between frames.
    EXPECT_LT(differAgain * 10, differ);
}

TEST_F(InGamePicture, BirdViewWithTheHudAt640) {
    setUpGame(640, 480);
    g_view.zoom = ZOOM_NEAR_NARROW; // zoomed in as near as a narrow screen allows
    walkAndPoint(640, 480);
    const surface_test::Pixels16 screen = drawFrame("in_game_640.png", 640, 480);
    ASSERT_EQ(screen.size(), 640u * 480u);
    EXPECT_FALSE(is_black(screen[470 * 640 + 10]));
    EXPECT_FALSE(is_black(screen[240 * 640 + 320]));
}

} // namespace
