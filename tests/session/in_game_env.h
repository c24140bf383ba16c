#pragma once
// What the in-game view and input tests share: the people tests' open-water
// lake with its clock, Timer, figures and router, a game bound to it with the
// own human joined, English texts, a screen size and the view state back at
// its program-start values. frame() runs one input frame as mode 20 does.

#include <gtest/gtest.h>

#include <memory>

#include "../people/people_env.h"
#include "core/input.h"
#include "core/settings.h"
#include "lake/lake.h"
#include "render/camera.h"
#include "session/game.h"
#include "session/hud_bar.h"
#include "session/in_game_camera.h"
#include "session/in_game_input.h"
#include "session/in_game_view.h"
#include "session_test_util.h"
#include "ui/widgets/menu.h"

class InGameTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        texts = std::make_unique<TextTableFixture>();
        g_settings = new Settings();
        screen(640, 480);
        reset_input_state();
        reset_in_game_view_state();
        g_holeViewRequest = 0;
        g_lake = lk.get();
        g_game = new Game();
        g_game->gameType = 0;
        g_game->countdown = COUNTDOWN_NONE;
        lk->game = g_game;
        g_game->boundLake = lk.get();
    }
    void TearDown() override {
        delete_in_game_view();
        if (g_game) {
            for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail;
                 n = n->next)
                static_cast<Player*>(n->item)->person = nullptr;
        }
        lk->game = nullptr;
        delete g_game;
        g_game = nullptr;
        g_ownHuman = nullptr;
        g_lake = nullptr;
        reset_input_state();
        delete g_settings;
        g_settings = nullptr;
        texts.reset();
        PeopleTest::TearDown();
    }
    static void screen(int32_t w, int32_t h) {
        g_settings->screenWidth = w;
        g_settings->screenHeight = h;
    }
    // The own human at (x, y), joined to the game.
    human* own(int32_t x, int32_t y) {
        human* h = person(x, y);
        h->create_tackle_box(600);
        g_game->addHuman(h, -1, nullptr);
        g_ownHuman = h;
        return h;
    }
    // The bird view placed on the view's camera for the screen.
    camera* placeCamera() {
        camera* cam = in_game_camera();
        cam->set_projection(g_settings->screenWidth, g_settings->screenHeight, 800);
        place_bird_view(cam);
        return cam;
    }
    // The lake point under a screen pixel, with the camera placed.
    bool lakePointAt(int32_t sx, int32_t sy, int32_t* x, int32_t* y) {
        lk->view.pointerX = sx;
        lk->view.pointerY = sy;
        lk->set_view(placeCamera());
        *x = lk->view.pickedX;
        *y = lk->view.pickedY;
        return lk->view.pickHit != 0;
    }
    // One frame of mode 20's input: the pointer and buttons as the window
    // reports them, the input step, the frame's people and Timer.
    void frame(int32_t px, int32_t py, bool left, bool right = false, uint32_t ms = 20) {
        g_pointerInside = 1;
        set_pointer_position(left, right, static_cast<double>(px) / g_settings->screenWidth,
                             static_cast<double>(py) / g_settings->screenHeight);
        update_input_state(g_gameTime);
        placeCamera();
        handle_game_input(false, false);
        // What the frame's drawing does for the input of the next one.
        update_camera_offset();
        if (g_hudBar) {
            hud_bar_place_icons(HUD_BAR_PLACE_LAKE_VIEW);
            g_hudBar->draw(g_hudBarX, g_hudBarY);
        }
        step(ms);
    }
    void click(int32_t px, int32_t py, bool right = false) {
        frame(px, py, !right, right);
        frame(px, py, false, false);
    }
    std::unique_ptr<TextTableFixture> texts;
};
