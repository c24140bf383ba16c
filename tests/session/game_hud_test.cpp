// The HUD on the recording device with the installed pictures and the
// English texts: the layout at 1279, 1280 and 1920 px, the message lines and
// their hold times, the speech quoting, the challenge task notices, the
// clock text with its tick and return warning, the action overlay, the close
// button, the chat history, and the icon bar's positions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/ui_test_util.h"
#include "career/challenge/challenge_game.h"
#include "core/settings.h"
#include "core/thread_task.h"
#include "hud_env.h"
#include "icewin/ice_win.h"
#include "render/sprite.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session_test_util.h"
#include "ui/widgets/menu.h"

namespace {

using namespace ui_test;

using HudTest = HudEnvTest;

// The widths 1279 and 1280 straddle the border between the two layouts, and 1920 shows that the
// wide layout keeps its measures and moves as a whole by the origin.
TEST_F(HudTest, LayoutFollowsTheScreenClass) {
    struct Case {
        int32_t width;
        int values[13];
        int32_t origin;
        const char* topBar;
    };
    // The thirteen values stand in the order of the calls that fill got below. A value put in or
    // moved here needs the same change there, or the numbers are compared with the wrong function.
    const Case cases[] = {
        {1279, {249, 10, 240, 62, 58, 43, 90, 30, 50, 6, 12, 163, 8}, 0, "top.spr"},
        {1280, {632, 25, 268, 64, 208, 25, 266, 64, 26, 19, 31, 514, 19}, 0, "top2.spr"},
        {1920, {632, 25, 268, 64, 208, 25, 266, 64, 26, 19, 31, 514, 19}, 330, "top2.spr"},
    };
    for (const Case& c : cases) {
        setScreen(c.width, 720);
        // These functions give places without the HUD's origin: hud_main_pane_x() is 632 at 1280
        // px and at 1920 px alike.
        const int got[13] = {hud_main_pane_x(),      hud_main_pane_y(),      hud_main_pane_width(),
                             hud_main_pane_height(), hud_info_pane_x(),      hud_info_pane_y(),
                             hud_info_pane_width(),  hud_info_pane_height(), hud_top_bar_x(),
                             hud_top_bar_y(),        hud_clock_row_y(),      hud_clock_face_x(),
                             hud_clock_face_y()};
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(got[i], c.values[i]) << c.width << " value " << i;
        GameHud* hud = makeHud();
        EXPECT_EQ(hud->originX, c.origin) << c.width;
        // The panes themselves do include the origin. At 1920 px the main pane's home is 330 + 632
        // = 962 and the info pane's is 330 + 208 = 538.
        EXPECT_EQ(hud->mainPane->homeX, c.origin + c.values[0]);
        EXPECT_EQ(hud->mainPane->width, c.values[2]);
        EXPECT_EQ(hud->infoPane->homeX, c.origin + c.values[4]);
        EXPECT_EQ(hud->infoContent, c.width >= 1280 ? 4 : 0);
        EXPECT_EQ(hud->paneSet->panes[3]->homeX, c.origin + 1172);
        EXPECT_EQ(hud->paneSet->panes[1]->alignment, PANE_ALIGN_RIGHT);
        EXPECT_NE(std::string(hud->topBar->fileName).find(c.topBar), std::string::npos);
        EXPECT_GT(hud->topBar->frames, 0) << "the top bar is installed";
        EXPECT_EQ(hud->closeSprite->frames, 2);
        EXPECT_EQ(hud->weatherSprite->frames, 7);
        EXPECT_EQ(hud->windSprite->frames, 9);
        for (auto& face : hud->clockFaces)
            EXPECT_GT(face->frames, 0);
        // Dropped before the next width, so that the next turn's panes and sprites come from a HUD
        // made for that screen.
        delete g_hud;
        g_hud = nullptr;
    }
}

TEST_F(HudTest, SpeechQuotesTheWordsAndMovesAFinalFullStopOutside) {
    GameHud* hud = makeHud();
    // A greeting of -1 means there is none to say, so the spoken text stands alone between its
    // quotes.
    int32_t greeting = -1;
    hud->showSpeech("Esa", true, &greeting, 0, 4, 0, 0);
    EXPECT_EQ(lines(*hud->mainPane), (std::vector<std::string>{" ", "Esa:", "\"Got a bite\"."}));
    EXPECT_EQ(hud->periodLength, 30000);
    // An exclamation mark before the closing quote stays where it is.
    hud->mainPane->clear();
    hud->showSpeech("Esa", true, &greeting, 0, 8, 0, 0);
    EXPECT_EQ(lines(*hud->mainPane).back(), "\"Fish stole the lure!\"");
    // Not every human speaks in the HUD, and kinds outside 0..20 say nothing.
    hud->mainPane->clear();
    // The two calls fail for separate reasons: the first has kind 4, which spoke above, but the
    // flag false; the second has the flag true but kind 21, one past the last valid kind.
    hud->showSpeech("Esa", false, &greeting, 0, 4, 0, 0);
    hud->showSpeech("Esa", true, &greeting, 0, 21, 0, 0);
    EXPECT_TRUE(hud->mainPane->lines.empty());
}

TEST_F(HudTest, AHumanGreetsOnceAndReportsCatchesWithoutQuotes) {
    GameHud* hud = makeHud();
    // The number picks one of three greetings and is used up: 4 mod 3 = 1 gives the text below,
    // then showSpeech writes -1 back through the pointer.
    int32_t greeting = 4; // 4 mod 3: "Good day boss!"
    hud->showSpeech("Kalle", true, &greeting, 0, 0, 0, 0);
    const size_t shown = hud->mainPane->lines.size();
    // The lines are a spacer, the name and the words, so the indexes 1 and 2 below need at least
    // three lines.
    ASSERT_GE(shown, 3u);
    EXPECT_EQ(hud->mainPane->lines[1]->text, "Kalle:");
    // rfind from position 0 tests for a prefix, which leaves open what follows the greeting.
    EXPECT_EQ(hud->mainPane->lines[2]->text.rfind("\"Good day boss! ", 0), 0u);
    EXPECT_EQ(greeting, -1);
    // Kind 0 with the greeting used up has nothing left to say, so not even the spacer and the
    // name are added.
    hud->showSpeech("Kalle", true, &greeting, 0, 0, 0, 0);
    EXPECT_EQ(hud->mainPane->lines.size(), shown);

    int32_t unused = -1;
    // Kind 3 speaks according to its third argument: with 0 the text is empty, with 1 it is the
    // catch report with the weight, 500 g, and the total of 2.
    EXPECT_EQ(hud_speech_text(3, &unused, 0, 500, 2), "");
    const std::string report = hud_speech_text(3, &unused, 1, 500, 2);
    EXPECT_NE(report.find(" 500g (All species total 2 pcs)"), std::string::npos) << report;
    EXPECT_NE(report[0], '"');
    // hud_speech_text gives the full stop still inside the closing quote, while the line
    // showSpeech writes for kind 4 has it outside. The quote mark after the 4 belongs to the text.
    EXPECT_EQ(hud_speech_text(11, &unused, 0, 0, 0), "\"Normal drill in use (4\").\"");
}

TEST_F(HudTest, MessageLinesKeepTheirColoursAndHoldTimes) {
    GameHud* hud = makeHud();
    g_hud = hud;
    hud_show_no_drill_on_ground();
    EXPECT_EQ(lines(*hud->mainPane).back(), "Don't drill to ground.");
    EXPECT_EQ(hud->mainPane->lines.back()->colour, HUD_RULE_TEAL);
    // Each message sets the hold time anew, in milliseconds: 6000 here, 5000 for showText and
    // 30000 for the records update further down.
    EXPECT_EQ(hud->periodLength, 6000);
    EXPECT_EQ(hud->pageIndex, 7); // wide: the rotation's message page
    EXPECT_EQ(hud->pageWritten, 999);
    hud_show_competition_over();
    EXPECT_EQ(hud->mainPane->lines.back()->text, "Next results.");
    // The bold font is expected where it is loaded, otherwise the large font that stands in for
    // it.
    EXPECT_EQ(hud->mainPane->lines.back()->fnt, g_fontLg1b ? g_fontLg1b : hud_large_font());
    hud_show_too_late_for_records();
    EXPECT_EQ(hud->mainPane->lines.back()->colour, HUD_WARNING_RED);
    hud->showText("two\nlines", 0x123456);
    EXPECT_EQ(hud->periodLength, 5000);
    hud->showNewArea(15);
    // messages() gives whole texts where lines() gives them as wrapped in the pane. The text is
    // the last but one entry because one more follows it.
    EXPECT_EQ(messages(*hud->mainPane).end()[-2], "Duration of the new area: 15 min");
    hud->showAreaChangeTime(3, 7, false);
    // Minutes are written plain and seconds with two digits, so 3 and 7 give 3:07.
    EXPECT_EQ(lines(*hud->mainPane).end()[-3], "3:07");
    // The wrap keeps the blank at the end of the first line, which is why the two lines joined
    // without a separator give the whole text again.
    hud->showRecordsUpdate(40);
    EXPECT_EQ(messages(*hud->mainPane).back(), "Updating network records (40 %)");
    // Too long for the 268-px pane in one line: wrapped at a blank.
    EXPECT_EQ(lines(*hud->mainPane).end()[-2] + lines(*hud->mainPane).back(),
              "Updating network records (40 %)");
    EXPECT_EQ(hud->periodLength, 30000);
}

TEST_F(HudTest, ANameThatDoesNotFitPutsTheDepartureTextOnItsOwnLine) {
    GameHud* hud = makeHud();
    hud->showDeparture("Esa");
    EXPECT_EQ(lines(*hud->mainPane).back(), "Esa has left the game.");
    hud->showDeparture("Aleksanteri Kivinen");
    const std::vector<std::string> got = lines(*hud->mainPane);
    // The break falls between the name and the text, so the name stays whole on its own line.
    EXPECT_EQ(got.end()[-2], "Aleksanteri Kivinen");
    EXPECT_EQ(got.back(), "has left the game.");
}

TEST_F(HudTest, ANoticeStaysFifteenHundredMillisecondsALineAndTwoSecondsMore) {
    GameHud* hud = makeHud();
    const int n = hud->showNotice("one\ntwo\nthree\nfour\nfive");
    // The returned count leaves out the spacers: 5 is returned although the pane holds 7 lines.
    EXPECT_EQ(n, 5);
    // Five lines at 1500 ms make 7500, and 2000 more make 9500.
    EXPECT_EQ(hud->periodLength, 9500);
    EXPECT_EQ(hud->mainPane->lines.size(), 7u); // spacers around it
    EXPECT_TRUE(hud->mainPane->wordWrap);       // the main pane always wraps
}

TEST_F(HudTest, ChallengeTasksAreAnnouncedOnceWithOneSpacerAndPaddedToFourLines) {
    GameHud* hud = makeHud();
    ChallengeLevel level;
    g_currentChallengeLevel = &level;
    set_time(10000);
    // This first check sets what later ones are compared with. Without it the two flags set next
    // could be taken as the state the level began with, and nothing would be announced.
    hud->checkChallengeTasks(); // takes the level's flags as they are
    level.goalSets[1].achieved = 1;
    level.goalSets[2].achieved = 1;
    hud->periodStart[1] = 8000; // a message 2 s ago delays the check
    // The clock stands at 10000, so the last message is 2 s old and the check puts the news off.
    // The tasks are not marked as announced, which lets the later check still find them.
    hud->checkChallengeTasks();
    EXPECT_TRUE(hud->mainPane->lines.empty());
    // Now the last message is 4 s old, which is long enough.
    hud->periodStart[1] = 6000;
    hud->checkChallengeTasks();
    // Goal set 1 is shown as task 2 and goal set 2 as task 3. One spacer and two texts make three
    // lines, so one blank line fills up to four.
    EXPECT_EQ(lines(*hud->mainPane),
              (std::vector<std::string>{" ", "Task 2 completed!", "Task 3 completed!", " "}));
    hud->mainPane->clear();
    // Ten seconds on, so that the silence comes from the tasks having been announced and not from
    // the delay after a message.
    set_time(20000);
    hud->checkChallengeTasks();
    EXPECT_TRUE(hud->mainPane->lines.empty()); // announced once
    // Task 1's long text wraps to four lines or more: no padding then.
    hud->periodStart[1] = 0;
    level.goalSets[0].achieved = 1;
    hud->checkChallengeTasks();
    EXPECT_GE(hud->mainPane->lines.size(), 4u);
    EXPECT_EQ(hud->mainPane->lines[0]->text, " ");
    EXPECT_NE(hud->mainPane->lines.back()->text, " ");
}

TEST_F(HudTest, ClockTextCountsDownBlinksInTheLastMinuteAndWarnsOnce) {
    GameHud* hud = makeHud();
    g_game = new Game();
    g_game->gameType = 1;
    // The countdown runs in hundredths of a second: 350 is shown as the whole second 3.
    g_game->countdown = 350;
    hud_start_game();
    EXPECT_EQ(hud->game, g_game);
    EXPECT_EQ(g_game->hud, hud);
    EXPECT_EQ(hud->lastClockSecond, 3);
    char text[32];
    uint32_t rgb = 0;
    hud->clockText(text, sizeof text, &rgb);
    EXPECT_STREQ(text, "3");
    EXPECT_EQ(rgb, 0xFF6464u);

    g_game->countdown = COUNTDOWN_STARTED;
    g_game->clock = 6010; // 60 s
    hud->clockText(text, sizeof text, &rgb);
    EXPECT_STREQ(text, "1:00");
    EXPECT_EQ(rgb, 0x376969u);
    // The blink goes by the hundredths within the second. At 59 s with 85 hundredths the text is
    // red, at 58 s with 80 it has its normal colour, so the limit lies between the two.
    g_game->clock = 5985; // 59 s, hundredths 85
    hud->clockText(text, sizeof text, &rgb);
    EXPECT_EQ(rgb, 0xFF6464u);
    EXPECT_TRUE(hud->mainPane->lines.empty());
    g_game->clock = 5880; // 58 s, hundredths 80: not red
    hud->clockText(text, sizeof text, &rgb);
    EXPECT_STREQ(text, "0:58");
    EXPECT_EQ(rgb, 0x376969u);
    // The warning came with the call at 58 s; at 59 s the pane was still empty.
    EXPECT_EQ(lines(*hud->mainPane),
              (std::vector<std::string>{"Return to the start area", "before the time runs out."}));
    // At 57 s the pane still holds the same two lines, so the warning is not written a second
    // time.
    g_game->clock = 5781;
    hud->clockText(text, sizeof text, &rgb);
    EXPECT_EQ(hud->mainPane->lines.size(), 2u);
    // Qualified players get no warning.
    hud_start_game();
    // Set after hud_start_game, which begins the HUD's state for a game. That call also has to
    // empty the pane, or the two old warning lines would fail the last check here.
    hud->qualifiedShown = 1;
    // Put back to 59 so that the clock, now at 57 s, counts down past the warning again;
    // qualifiedShown alone then keeps it away.
    hud->lastClockSecond = 59;
    hud->clockText(text, sizeof text, &rgb);
    EXPECT_TRUE(hud->mainPane->lines.empty());
}

TEST_F(HudTest, TheActionOverlayRunsOnTheGameTimer) {
    GameHud* hud = makeHud();
    EXPECT_TRUE(hud->overlayFinished());
    set_time(1000);
    // Started at 1000 for 2500 ms, the overlay still runs at 3499 and is finished at exactly 3500.
    hud->startOverlay(2, 2500);
    EXPECT_EQ(hud->actionFace, 2);
    EXPECT_FALSE(hud->overlayFinished());
    set_time(3499);
    EXPECT_FALSE(hud->overlayFinished());
    set_time(3500);
    EXPECT_TRUE(hud->overlayFinished());
    // This one would run until 7500. The timer does not move before the new game, so its end there
    // is the new game's doing.
    hud->startOverlay(1, 4000);
    EXPECT_FALSE(hud->overlayFinished());
    hud_start_game(); // a new game drops the overlay
    EXPECT_TRUE(hud->overlayFinished());
}

TEST_F(HudTest, CloseButtonAreaDoublesUntilThePointerHasMoved) {
    GameHud* hud = makeHud();
    const int32_t w = hud->closeSprite->frame_screen_width();
    ASSERT_GT(w, 0);
    hover(w - 1, 5);
    EXPECT_TRUE(hud->isCursorOnCloseButton());
    hover(w + 1, 5);
    EXPECT_FALSE(hud->isCursorOnCloseButton());
    // The same point, one pixel past the button's width, now counts as on it, since the width is
    // doubled while the flag is set.
    g_pointerUnseen = 1;
    EXPECT_TRUE(hud->isCursorOnCloseButton());
    // The corner (0, 0) lies within the area, yet with the flag set it does not count: a pointer
    // that has not moved may simply stand there.
    g_pointerX = g_pointerY = 0;
    EXPECT_FALSE(hud->isCursorOnCloseButton());
    g_pointerUnseen = 0;
    hover(3, 3);
    hud->update();
    // Sprite frames count from 1: frame 2 is the button under the pointer, frame 1 the button at
    // rest. update() makes the change.
    EXPECT_EQ(hud->closeSprite->currentFrame, 2);
    EXPECT_TRUE(hud->coversPoint(3, 3));
    hover(600, 600);
    hud->update();
    EXPECT_EQ(hud->closeSprite->currentFrame, 1);
}

TEST_F(HudTest, ChatHistoryKeepsFiftyLinesWithoutRepeats) {
    GameHud* hud = makeHud();
    EXPECT_STREQ(hud->chatHistoryPrevious(), "");
    hud->addChatHistory("hei");
    hud->addChatHistory("hei");
    EXPECT_EQ(hud->chatHistory.size(), 1u);
    // With "hei" already there these make 51 lines, so the oldest is dropped and "0" comes to the
    // front.
    for (int i = 0; i < 50; ++i)
        hud->addChatHistory(std::to_string(i).c_str());
    ASSERT_EQ(hud->chatHistory.size(), 50u);
    EXPECT_EQ(hud->chatHistory.front(), "0");
    // Going back starts at the newest line. Going forward past the newest gives an empty text, and
    // goes on doing so when asked again.
    EXPECT_STREQ(hud->chatHistoryPrevious(), "49");
    EXPECT_STREQ(hud->chatHistoryPrevious(), "48");
    EXPECT_STREQ(hud->chatHistoryNext(), "49");
    EXPECT_STREQ(hud->chatHistoryNext(), "");
    EXPECT_STREQ(hud->chatHistoryNext(), "");
}

TEST_F(HudTest, BarOriginFollowsTheScreenAndItemsFiveAndSixShareAPlace) {
    struct Case {
        int32_t w, h, originY;
    };
    for (const Case c : {Case{1280, 720, 100}, Case{1920, 1080, 280}, Case{640, 480, 6}}) {
        setScreen(c.w, c.h);
        ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
        ASSERT_NE(g_hudBar, nullptr);
        ASSERT_EQ(g_hudBar->item_count(), HUD_BAR_ITEMS);
        EXPECT_EQ(g_hudBarY, c.originY) << c.w;
        const int32_t w6 = g_hudBar->get_item(HUD_BAR_BITE)->width();
        // The bar is set against the right edge by the width of the bite item, with a margin of 8
        // px on wide screens and 6 px on smaller ones.
        EXPECT_EQ(g_hudBarX, c.w - w6 - (c.w >= 1280 ? 8 : 6));
        // Items 5 and 6 lie on top of each other, so they must not both be visible; the bite item
        // starts hidden.
        EXPECT_EQ(g_hudBarPositions[5][0], g_hudBarPositions[6][0]);
        EXPECT_EQ(g_hudBarPositions[5][1], g_hudBarPositions[6][1]);
        EXPECT_EQ(g_hudBar->get_item(HUD_BAR_BITE)->visible, 0);
        // Rows: 0 and 1 side by side, then 2 3 4, then 7 beside 8 above 9.
        EXPECT_EQ(g_hudBarPositions[1][1], g_hudBarPositions[0][1]);
        // Positions are relative to the bar's own corner, so item 1 starts at the bare width of
        // item 0.
        EXPECT_EQ(g_hudBarPositions[1][0], g_hudBar->get_item(0)->width());
        EXPECT_EQ(g_hudBarPositions[8][0], g_hudBar->get_item(7)->width());
        EXPECT_EQ(g_hudBarPositions[8][1], g_hudBarPositions[7][1]);
        EXPECT_EQ(g_hudBarPositions[9][1],
                  g_hudBarPositions[8][1] + g_hudBar->get_item(8)->height());
        if (c.w >= 1280) {
            // The column 0, 2, 6, 8, 9 with seven spare units fills 602 px.
            int32_t column = 0;
            for (int i : {0, 2, 6, 8, 9})
                column += g_hudBar->get_item(i)->height();
            // Whole pixels only: a column of 560 px would leave 42, a spare unit of 6 and a first
            // row at 12. A remainder of the division is left over.
            const int32_t spare = (602 - column) / 7;
            EXPECT_EQ(g_hudBarPositions[0][1], 2 * spare);
            EXPECT_EQ(g_hudBarPositions[10][1] - g_hudBarPositions[7][1],
                      g_hudBar->get_item(7)->height());
        } else {
            EXPECT_EQ(g_hudBarPositions[0][1], 0);
        }
        // Loading the bar's sprites also makes the HUD and the ice window.
        EXPECT_NE(g_hud, nullptr);
        EXPECT_NE(g_iceWin, nullptr);
        free_hud_bar();
    }
}

TEST_F(HudTest, LakeViewPlacingLeavesHoveredTopIconsAndMenusSitBesideTheBar) {
    ThreadTask task(nullptr);
    ASSERT_EQ(load_hud_bar_sprites(&task), 0);
    EXPECT_DOUBLE_EQ(task.progress, 20.0);
    menuitem* drill = g_hudBar->get_item(HUD_BAR_DRILL);
    menuitem* bait = g_hudBar->get_item(HUD_BAR_BAIT);
    // Both icons are pushed 7 px off their places, so that a placing that leaves an icon alone can
    // be told from one that puts it back.
    drill->y += 7;
    bait->y += 7;
    g_hudBar->hovered = HUD_BAR_HOLE;
    hud_bar_place_icons(HUD_BAR_PLACE_LAKE_VIEW);
    // The drill stays displaced although another icon, the hole, is the hovered one, while the
    // bait in the next row goes back to its place.
    EXPECT_EQ(drill->y, g_hudBarPositions[0][1] + 7);
    EXPECT_EQ(bait->y, g_hudBarPositions[3][1]);
    g_hudBar->hovered = -1;
    hud_bar_place_icons(HUD_BAR_PLACE_LAKE_VIEW);
    EXPECT_EQ(drill->y, g_hudBarPositions[0][1]);

    hud_place_team_menu();
    EXPECT_EQ(g_hud->teamMenuPos[0], g_hudBarX + g_hudBarPositions[7][0]);
    EXPECT_EQ(g_hud->teamMenuPos[1], g_hudBarY + g_hudBarPositions[7][1]);
    // The menu's y is chosen so that something as high as item 2 sits midway between rows 2 and 7.
    // With y2 = 100, y7 = 220 and a height of 80 it is 100 + (220 - 100 - 80) / 2 = 120, plus the
    // bar's own y.
    const int32_t y = hud_place_spectator_menu();
    const int32_t y2 = g_hudBarPositions[2][1], y7 = g_hudBarPositions[7][1];
    EXPECT_EQ(y, g_hudBarY + y2 + (y7 - y2 - g_hudBar->get_item(2)->height()) / 2);
    EXPECT_EQ(g_hud->spectatorMenuPos[0], g_hudBarX + g_hudBarPositions[2][0]);
}

} // namespace

namespace {

// Every message function once, with long names and texts where it takes any.
void write_every_message(GameHud* hud) {
    // The hud_show functions take no HUD and write to g_hud, the others write to the argument.
    // Both must be the same HUD, or part of the lines goes unmeasured.
    hud_show_time_to_go_home();
    hud_show_competition_over();
    hud_show_no_drill_on_ground();
    hud_show_no_drill_in_start_area();
    hud_show_fisherman_too_close();
    hud_show_wait_for_start();
    hud_show_hole_reserved();
    hud_show_too_late_for_records();
    hud_show_flashlight(true);
    hud_show_flashlight(false);
    hud->showQualified();
    hud->showReturnWarning();
    hud->showCatchMessage("You caught a pike of 2345 grams and it goes into your bag.");
    // A greeting is used up by the speech that says it, so it makes one of the kinds below longer
    // and not the rest.
    int32_t greeting = 1;
    for (int kind = 0; kind <= 20; ++kind)
        hud->showSpeech("Aleksanteri", true, &greeting, 3, kind, 1, 1234);
    hud->showText("A text of the fishing messages that is far too long for one line.", 0x31696B);
    hud->showNotice("Catch three perches heavier than two hundred grams before noon.");
    hud->showDeparture("Aleksanteri Kivinen-Hiidenvaara");
    hud->showArrival("Aleksanteri Kivinen-Hiidenvaara");
    hud->showRecordsUpdate(100);
    hud->showDrillHitBottom();
    hud->showRejoinRestored();
    hud->showAreaChangeTime(12, 5, false);
    hud->showAreaChangeTime(0, 0, true);
    hud->showNewArea(15);
}

} // namespace

TEST_F(HudTest, NoMessageLineIsWiderThanTheMainPaneInAnyLanguage) {
    struct Case {
        int32_t w, h;
    };
    for (const Case c : {Case{640, 480}, Case{1280, 720}, Case{1920, 1080}}) {
        for (const TextLanguage lang : {LANG_FINNISH, LANG_ENGLISH, LANG_RUSSIAN, LANG_UKRAINIAN}) {
            setScreen(c.w, c.h);
            // Set before the HUD is made and the messages are written, since the texts are looked
            // up in the language current at that time.
            g_textTable->language = lang;
            GameHud* hud = makeHud();
            // A pane far taller than its lines keeps every line in the list.
            hud->mainPane->height = 100000;
            write_every_message(hud);
            const MessagePane& p = *hud->mainPane;
            // The pane keeps its margin on both sides, so a line has less room than the pane's
            // width.
            const int32_t room = p.width - 2 * p.marginX;
            // Without this the loop below would pass on an empty pane.
            ASSERT_GT(p.lines.size(), 40u);
            for (const auto& l : p.lines) {
                ASSERT_NE(l->fnt, nullptr);
                // A blank ending a wrapped line draws nothing.
                std::string shown = l->text;
                // The limit of one character keeps a spacer line, a single blank, from being
                // stripped to nothing.
                while (shown.size() > 1 && shown.back() == ' ')
                    shown.pop_back();
                EXPECT_LE(l->fnt->text_width(shown.c_str()), room)
                    << c.w << " px, language " << lang << ": \"" << l->text << "\"";
            }
            delete g_hud;
            g_hud = nullptr;
        }
    }
}

TEST_F(HudTest, TheGameTypeTitleKeepsClearOfItsBoxEdges) {
    for (const int32_t w : {1280, 1920}) {
        setScreen(w, w * 9 / 16);
        for (const TextLanguage lang : {LANG_FINNISH, LANG_ENGLISH, LANG_RUSSIAN, LANG_UKRAINIAN}) {
            g_textTable->language = lang;
            // The titles of the 30 game types are consecutive texts, 419 to 448.
            for (int type = 0; type < 30; ++type) {
                std::string first, second;
                font* f = hud_title_lines(get_text(419 + type), &first, &second);
                ASSERT_NE(f, nullptr);
                // A title on one line leaves second empty; it is measured all the same.
                for (const std::string& line : {first, second}) {
                    // With the box at 100 the least left edge is 108, the 8 px margin.
                    const int32_t left = hud_title_line_x(f, line.c_str(), 100);
                    EXPECT_GE(left, 108)
                        << "type " << type << ", language " << lang << ": " << line;
                    EXPECT_LE(left + f->text_width(line.c_str()), 100 + hud_title_room_right())
                        << "type " << type << ", language " << lang << ": " << line;
                }
            }
        }
    }
    // Too wide to be centred clear of the box's left edge: from the margin.
    EXPECT_GT(hud_large_font()->text_width("Normaali kisa"), 2 * (65 - 8));
    std::string first, second;
    EXPECT_EQ(hud_title_lines("Normaali kisa", &first, &second), hud_large_font());
    EXPECT_EQ(first, "Normaali kisa");
    EXPECT_EQ(second, "");
    // Lines are centred on 165, 65 px into the box. One wider than 2 * 57 = 114 px would start
    // left of 108 that way, so it starts at the margin instead.
    EXPECT_EQ(hud_title_line_x(hud_large_font(), "Normaali kisa", 100), 108);
    EXPECT_EQ(hud_title_line_x(hud_large_font(), "kisa", 100),
              165 - hud_large_font()->text_width("kisa") / 2);
    // The blank in front and the carriage return at the end are trimmed, so they neither show nor
    // shift the centring.
    EXPECT_EQ(hud_title_lines(" Practice\r", &first, &second), hud_large_font());
    EXPECT_EQ(first, "Practice");
    // Too wide in every font: the words flow anew into two lines.
    hud_title_lines("Biggest carp family\nfish", &first, &second);
    // The line break in the text is given up and the words are divided again, so joining the lines
    // with a blank gives the same words in order, with the break in another place.
    EXPECT_EQ(first + " " + second, "Biggest carp family fish");
    EXPECT_NE(first, "Biggest carp family");
}
