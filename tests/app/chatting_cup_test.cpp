// A race of the lake Peräjärvi cup (a cup of type 13), headless from the
// loading of the lake to the end of its clock, with the HUD stepped every
// frame as the lake-view mode steps it: the computer participants talk in
// the chat pane from the installed script and the standings of the race so
// far come into it every two minutes.
#include <gtest/gtest.h>

#include <string>

#include "../lake/lake_test_env.h"
#include "career/cups/cup.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "whole_game.h"

namespace {

class ChattingCupTest : public LakeTest {
protected:
    void SetUp() override {
        LakeTest::SetUp();
        debug_log_init_paths();
        text_table_create();
        char lakeName[LAKE_TEXT_SIZE] = {};
        ASSERT_TRUE(lake_file_finnish_name(lakes_path("/Haukilahti.ves").c_str(), lakeName,
                                           sizeof lakeName - 1));
        cup.cupType = CUP_TYPE_PERAJARVI;
        cup.addRace(3, 1, 2026, 9, 0, lakeName, "Haukilahti.ves", 1.0, 1, 0);
        cup.addPlayer("Pelaaja", 3, true, 5, 0, 0);
        for (const char* name : {"Olavi Kemppainen", "Annikki Harju", "Veikko Lahti"})
            cup.addPlayer(name, 4, false, 10, 0, 1);
        cup.setRaceCountAll();
        g_currentCup = &cup;
        g_hud = new GameHud();
    }
    void TearDown() override {
        game.release();
        g_currentCup = nullptr;
        delete g_hud;
        g_hud = nullptr;
        text_table_free();
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        LakeTest::TearDown();
    }
    // The chat pane's lines, oldest first.
    std::vector<std::string> chatLines() {
        std::vector<std::string> out;
        for (const auto& l : g_hud->chatPaneView->lines)
            out.push_back(l->text);
        return out;
    }
    Cup cup;
    WholeGame game;
};

TEST_F(ChattingCupTest, BotsTalkAndTheStandingsComeEveryTwoMinutes) {
    ASSERT_TRUE(game.load("/Haukilahti.ves", 16, 77));
    ASSERT_EQ(g_game->joinOrder.count, 4);
    ASSERT_NE(g_hud->resultsTimer, 0u);
    ASSERT_FALSE(g_hud->botChat.entries.empty());
    const std::string heading = get_text(1415);
    int resultsShown = 0, framesAtFirst = -1;
    std::vector<int32_t> secondsLeftAt;
    for (int f = 0; f < (16 * 60 + 20) * 20 && g_appNextMode != APP_MODE_GAME_OVER; ++f) {
        game.frame();
        if (g_hud->update(),
            g_hud->resultsSecondsLeft != 0 &&
                (secondsLeftAt.empty() || secondsLeftAt.back() != g_hud->resultsSecondsLeft)) {
            secondsLeftAt.push_back(g_hud->resultsSecondsLeft);
            ++resultsShown;
            if (framesAtFirst < 0) framesAtFirst = f;
        }
    }
    // Every two minutes of play while two minutes or more are left: 960 s
    // of play show them at 840, 720, ... 120 s left.
    ASSERT_GE(secondsLeftAt.size(), 7u);
    for (size_t i = 0; i < secondsLeftAt.size(); ++i)
        EXPECT_NEAR(secondsLeftAt[i], 840 - 120 * static_cast<int32_t>(i), 1);
    EXPECT_GE(secondsLeftAt.back(), 119);
    const std::vector<std::string> lines = chatLines();
    int headings = 0;
    for (const std::string& l : lines)
        if (l.rfind(heading, 0) == 0) ++headings;
    EXPECT_EQ(headings, resultsShown);
    // Lines of the script were said by its speakers: a speaker's name, then
    // the beginning of one of the script's lines.
    int botLines = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        for (const auto& e : g_hud->botChat.entries)
            if (e->lines[0] && lines[i] == e->lines[0]->sender &&
                e->lines[0]->text.rfind(lines[i + 1].substr(0, 6), 0) == 0 &&
                !lines[i + 1].empty()) {
                ++botLines;
                break;
            }
    EXPECT_GE(botLines, 1);
    // Ten seconds after the last news the pane slid out of view.
    EXPECT_EQ(g_hud->chatShown, 0);
    EXPECT_LT(g_hud->chatSlideOffset, 0);
}

} // namespace
