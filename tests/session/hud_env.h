#pragma once
// The HUD on the recording device with the installed pictures and the
// English texts, a settings object of its own and the screen size a test
// sets; the lines of a pane as the player reads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/ui_test_util.h"
#include "career/challenge/challenge_game.h"
#include "core/settings.h"
#include "icewin/ice_win.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session_test_util.h"

class HudEnvTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        delete g_settings; // the display fixture's own
        g_settings = new Settings();
        setScreen(1280, 720);
        texts = std::make_unique<TextTableFixture>();
        ui_test::hover(600, 600);
    }
    void TearDown() override {
        delete g_hud;
        g_hud = nullptr;
        free_hud_bar();
        delete g_iceWin;
        g_iceWin = nullptr;
        delete g_game;
        g_game = nullptr;
        g_currentChallengeLevel = nullptr;
        texts.reset();
        delete g_settings;
        g_settings = nullptr;
        WidgetTest::TearDown();
    }
    static void setScreen(int32_t w, int32_t h) {
        g_settings->screenWidth = w;
        g_settings->screenHeight = h;
    }
    GameHud* makeHud() {
        g_hud = new GameHud();
        return g_hud;
    }
    // The texts of a pane's lines, oldest first.
    static std::vector<std::string> lines(const MessagePane& p) {
        std::vector<std::string> out;
        for (const auto& l : p.lines)
            out.push_back(l->text);
        return out;
    }
    // The whole messages (as passed in, before wrapping), oldest first.
    static std::vector<std::string> messages(const MessagePane& p) {
        std::vector<std::string> out;
        for (const auto& l : p.lines)
            if (l->hasFullText) out.push_back(l->fullText);
        return out;
    }
    std::unique_ptr<TextTableFixture> texts;
};
