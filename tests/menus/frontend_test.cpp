// The front-end road: the start-up decisions, the set-up sequencer's road
// forward and back, the menu targets and the question dialog's modes,
// answers and one-shot request fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "../ui/ui_test_util.h"
#include "core/input.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "lake/lake_file.h"
#include "menus/frontend/end_screen.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/game_type_select.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/question_dialog.h"
#include "menus/frontend/setup_sequencer.h"
#include "menus/frontend/start_screens.h"
#include "menus/menus_register.h"
#include "records/records.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"

namespace {

using namespace ui_test;

TEST(StartupDecisions, FollowHostProfilesCrashTermsAndResetNote) {
    struct Case {
        const char* name;
        StartupFacts facts;
        int32_t next, afterTerms, afterBugReport, afterLakeCheck;
        bool crash, resetOn;
    };
    auto facts = [](bool host, bool crash, int profiles, bool mark, bool note, bool noteText,
                    bool terms) {
        StartupFacts f;
        f.host = host;
        f.crashText = crash;
        f.reportHost = true;
        f.profileCount = profiles;
        f.recordsResetMark = mark;
        f.resetNoteSetting = note;
        f.resetNoteForLanguage = noteText;
        f.termsAccepted = terms;
        return f;
    };
    const Case cases[] = {
        {"plain, terms accepted", facts(false, false, 0, false, false, false, true), 2, 2, 2, 2,
         false, false},
        {"terms not accepted", facts(false, false, 0, false, false, false, false), 74, 2, 2, 2,
         false, false},
        {"profiles", facts(false, false, 2, false, false, false, true), 69, 69, 69, 2, false,
         false},
        {"terms before profiles", facts(false, false, 1, false, false, false, false), 74, 69, 69, 2,
         false, false},
        {"host never sees terms or crash", facts(true, true, 0, false, false, false, false), 47, 2,
         47, 59, false, false},
        {"crash question", facts(false, true, 0, false, false, false, true), 35, 2, 2, 2, true,
         false},
        {"terms then crash question", facts(false, true, 0, false, false, false, false), 74, 35, 2,
         2, true, false},
        {"no report service, no crash question",
         [&] {
             StartupFacts f = facts(false, true, 0, false, false, false, true);
             f.reportHost = false;
             return f;
         }(),
         2, 2, 2, 2, false, false},
        {"reset mark turns the note on", facts(false, false, 0, true, false, true, true), 72, 2, 2,
         2, false, true},
        {"note setting without a note", facts(false, false, 0, false, true, false, true), 2, 2, 2,
         2, false, false},
        {"note shown", facts(false, false, 0, false, true, true, true), 72, 2, 2, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartupRoad r = startup_decide(c.facts);
        EXPECT_EQ(r.next, c.next);
        EXPECT_EQ(r.nextAfterTerms, c.afterTerms);
        EXPECT_EQ(r.nextAfterBugReport, c.afterBugReport);
        EXPECT_EQ(r.nextAfterLakeCheck, c.afterLakeCheck);
        EXPECT_EQ(r.askCrashQuestion, c.crash);
        EXPECT_EQ(r.turnResetNoteOn, c.resetOn);
    }
}

// The records-reset note is shown for the language when the load left that
// language's text export of the old records; the records' header text has
// nothing to do with it.
TEST(StartupDecisions, ResetNoteFollowsTheExportOfTheLanguage) {
    struct Case {
        const char* name;
        int32_t language;
        const char *finnish, *english, *header;
        bool note;
    };
    const Case cases[] = {
        {"Finnish export in Finnish", 0, "/d/Ennatykset_v0.75.txt", "", "", true},
        {"only the Finnish export in English", 1, "/d/Ennatykset_v0.75.txt", "", "", false},
        {"English export in English", 1, "", "/d/Records_v0.75.txt", "", true},
        {"English export in Russian", 2, "", "/d/Records_v0.75.txt", "", true},
        {"header text without an export", 1, "", "", "header", false},
    };
    Settings settings;
    Settings* const saved = g_settings;
    g_settings = &settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records records;
        records.exportPathFinnish = c.finnish;
        records.exportPathEnglish = c.english;
        records.header.text = c.header;
        records.header.textPresent = c.header[0] != 0;
        settings.Language = c.language;
        Records* const savedDb = records_db;
        Records* const savedMerged = merged_records;
        records_db = &records;
        merged_records = nullptr;
        EXPECT_EQ(startup_gather_facts().resetNoteForLanguage, c.note);
        records_db = savedDb;
        merged_records = savedMerged;
    }
    g_settings = saved;
}

bool g_profileNameUsable = false;
bool use_profile_fake() {
    if (g_profileNameUsable) g_playerChosen = true;
    return g_profileNameUsable;
}

class SetupSequencerTest : public ::testing::Test {
protected:
    void SetUp() override {
        lake_list_free_items();
        g_lakeList.append(new LakeListEntry());
    }
    void TearDown() override { lake_list_free_items(); }
};

TEST_F(SetupSequencerTest, RoadForwardAndBackAlongTheSameWay) {
    g_profileNameUsable = false;
    int32_t step = 0;
    // Forward: player, lake, loading.
    EXPECT_EQ(setup_sequencer_step(MENU_SINGLE_GAME, &step, use_profile_fake), MENU_SELECT_PLAYER);
    EXPECT_EQ(g_selectReturnState, MENU_SINGLE_GAME);
    g_playerChosen = true;
    EXPECT_EQ(setup_sequencer_step(MENU_SINGLE_GAME, &step, use_profile_fake), MENU_SELECT_LAKE);
    g_setupComplete = 1;
    EXPECT_EQ(setup_sequencer_step(MENU_SINGLE_GAME, &step, use_profile_fake), MENU_LOADING_LAKE);
    EXPECT_EQ(step, 0);

    // The lake screen left with Back: the player screen again; that left
    // with Back: the single-player menu.
    setup_sequencer_step(MENU_PRACTICE, &step, use_profile_fake);
    g_playerChosen = true;
    setup_sequencer_step(MENU_PRACTICE, &step, use_profile_fake);
    g_setupComplete = 0;
    EXPECT_EQ(setup_sequencer_step(MENU_PRACTICE, &step, use_profile_fake), MENU_SELECT_PLAYER);
    EXPECT_EQ(g_selectBackState, MENU_PRACTICE);
    EXPECT_EQ(setup_sequencer_step(MENU_PRACTICE, &step, use_profile_fake), MENU_SINGLE_PLAYER);

    // With the profile's name as the player: no player screen, and Back
    // from the lake screen leads to the single-player menu.
    g_profileNameUsable = true;
    step = 0;
    EXPECT_EQ(setup_sequencer_step(MENU_SINGLE_GAME, &step, use_profile_fake), MENU_SINGLE_GAME);
    EXPECT_EQ(setup_sequencer_step(MENU_SINGLE_GAME, &step, use_profile_fake), MENU_SELECT_LAKE);
    g_setupComplete = 0;
    EXPECT_EQ(setup_sequencer_step(MENU_SINGLE_GAME, &step, use_profile_fake), MENU_SINGLE_GAME);
    EXPECT_EQ(setup_sequencer_step(MENU_SINGLE_GAME, &step, use_profile_fake), MENU_SINGLE_PLAYER);
    g_profileNameUsable = false;
}

TEST_F(SetupSequencerTest, AnEmptyLakeListGoesThroughTheLakeCheck) {
    lake_list_free_items();
    int32_t step = 1;
    g_playerChosen = true;
    EXPECT_EQ(setup_sequencer_step(MENU_SINGLE_GAME, &step, use_profile_fake), MENU_CHECK_LAKES);
    EXPECT_EQ(g_nextAfterLakeCheck, MENU_SELECT_LAKE);
}

TEST_F(SetupSequencerTest, MenuItemsLeadWhereTheyShould) {
    bool shown = false;
    EXPECT_EQ(main_menu_target(MAIN_ITEM_SINGLE, true, &shown), MENU_SINGLE_PLAYER);
    EXPECT_EQ(main_menu_target(MAIN_ITEM_QUIT, true, &shown), MENU_END_SCREEN);
    // The net-records information shows once a run.
    EXPECT_EQ(main_menu_target(MAIN_ITEM_PLAYER_SETUP, true, &shown), MENU_NET_RECORDS_INFO);
    EXPECT_EQ(main_menu_target(MAIN_ITEM_PLAYER_SETUP, true, &shown), MENU_CAMPAIGN_SELECT);
    EXPECT_EQ(main_menu_target(6, true, &shown), -1); // the hidden instructions
    EXPECT_EQ(single_player_target(SINGLE_ITEM_PRACTICE), MENU_SINGLE_GAME);
    EXPECT_EQ(g_gameType, 0);
    EXPECT_EQ(single_player_target(SINGLE_ITEM_GAME), MENU_SINGLE_GAME);
    EXPECT_EQ(g_gameType, 1);
    EXPECT_EQ(single_player_target(SINGLE_ITEM_BACK), MENU_MAIN);
}

// The question dialog on the menu machine with the recording device.
class QuestionTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        menus_register_states();
        menu_states_create();
        question_reset_request();
        answers.clear();
    }
    void TearDown() override {
        menu_states_free();
        WidgetTest::TearDown();
    }
    void open() {
        // The screen shown so far is left first, as a switch leaves it.
        menu_screen_exit();
        g_menuMachine->currentIndex = MENU_QUESTION;
        g_menuMachine->currentState = g_menuStates[MENU_QUESTION];
        g_menuStates[MENU_QUESTION]->phase = State::PHASE_ENTER;
        menu_system_update();
    }
    // Frames until the dialog has switched away (bounded); the new state.
    int32_t run(int frames = 5) {
        for (int i = 0; i < frames && g_menuMachine->currentIndex == MENU_QUESTION; ++i)
            menu_system_update();
        return g_menuMachine->currentIndex;
    }
    static int record(int answer, void* arg) {
        answers.push_back(answer);
        return arg != nullptr;
    }
    static inline std::vector<int> answers;
};

TEST_F(QuestionTest, KeysAnswerAndContinueByMode) {
    struct Case {
        const char* name;
        int32_t mode;
        int key;
        int32_t okState, cancelState;
        int answer;
        int32_t expected;
    } cases[] = {
        {"Enter in OK/Cancel", QUESTION_OK_CANCEL, 13, 3, 4, 1, 3},
        {"Esc in OK/Cancel", QUESTION_OK_CANCEL, 27, 3, 4, 0, 4},
        {"Esc in OK only, cancel -1", QUESTION_OK, 27, 3, -1, 0, 3},
        {"Esc in Yes/No", QUESTION_YES_NO, 27, 5, 8, 0, 8},
        {"Esc in OK/Help is positive", QUESTION_OK_HELP, 27, 5, 8, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        menu_set_question_texts("Line", nullptr, nullptr, nullptr, nullptr);
        question_mode = c.mode;
        question_callback = record;
        question_ok_state = c.okState;
        question_cancel_state = c.cancelState;
        open();
        key_queue_push(c.key, false);
        EXPECT_EQ(run(), c.expected);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.answer);
        key_queue_clear();
    }
}

TEST_F(QuestionTest, RequestFieldsAreOneShot) {
    menu_set_question_texts("First", nullptr, nullptr, nullptr, nullptr);
    question_mode = QUESTION_YES_NO;
    question_callback = record;
    question_callback_arg = &answers;
    question_ok_state = 3;
    open();
    key_queue_push(13, false);
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(answers.size(), 1u);
    // A second caller that sets only texts and its state: no callback of the
    // first, the default mode and cancel state.
    EXPECT_EQ(question_callback, nullptr);
    EXPECT_EQ(question_callback_arg, nullptr);
    EXPECT_EQ(question_mode, QUESTION_OK_CANCEL);
    EXPECT_EQ(question_cancel_state, -1);
    question_ok_state = 8;
    open();
    key_queue_push(27, false);
    EXPECT_EQ(run(), 8);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(QuestionTest, PollingModesWaitForTheCallback) {
    question_mode = QUESTION_POLL;
    question_callback = record;
    question_callback_arg = nullptr; // not yet
    question_ok_state = 3;
    open();
    key_queue_push(27, false);
    EXPECT_EQ(run(5), MENU_QUESTION);
    key_queue_clear();
    question_callback_arg = &answers; // now true
    EXPECT_EQ(run(2), 3);

    // Without a callback a polling question shows OK and Enter ends it.
    question_mode = QUESTION_POLL_CANCEL;
    question_ok_state = 4;
    open();
    key_queue_push(13, false);
    EXPECT_EQ(run(), 4);
}

// A click on the check box of a question only flips the box; the answer
// still comes from the buttons (OK only, and OK / Cancel).
TEST_F(QuestionTest, ClickingTheCheckBoxAnswersNothing) {
    for (const int32_t mode : {QUESTION_OK, QUESTION_OK_CANCEL}) {
        SCOPED_TRACE(mode);
        answers.clear();
        menu_set_question_texts("Line", nullptr, nullptr, nullptr, nullptr);
        question_mode = mode;
        question_callback = record;
        question_ok_state = 3;
        question_cancel_state = 4;
        question_checkbox_on = true;
        question_checkbox_text = "Do not show again";
        question_checkbox_value = false;
        open();
        // The box's row lies 230 pixels into the dialog, the dialog at 2/7 of
        // the height; its column is found by clicking along the row.
        const int32_t y = static_cast<int32_t>(settings_screen_height() * 0.2857142857142857) + 232;
        for (int32_t x = 0; x < settings_screen_width() && !question_checkbox_value &&
                            g_menuMachine->currentIndex == MENU_QUESTION && answers.empty();
             x += 4) {
            hover(x, y);
            menu_system_update();
            press(x, y);
            menu_system_update();
            release(x, y);
            menu_system_update();
            hover(x, y);
            menu_system_update();
        }
        EXPECT_TRUE(question_checkbox_value);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(g_menuMachine->currentIndex, MENU_QUESTION);
        key_queue_push(13, false);
        EXPECT_EQ(run(), 3);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], 1);
        EXPECT_TRUE(question_checkbox_value);
        key_queue_clear();
        question_reset_request();
    }
}

TEST_F(QuestionTest, ReaskShowsTheDialogAgain) {
    question_callback = [](int, void*) {
        question_reask = true;
        menu_set_question_texts("Second", nullptr, nullptr, nullptr, nullptr);
        return 0;
    };
    question_ok_state = 3;
    open();
    key_queue_push(13, false);
    EXPECT_EQ(run(), MENU_QUESTION);
    EXPECT_EQ(question_texts[0], "Second");
    menu_system_update(); // the dialog is built again
    question_callback = nullptr;
    key_queue_push(13, false);
    EXPECT_EQ(run(), 3);
}

// A re-ask set up for a question that was then replaced by another caller's
// request never shows the next question twice.
TEST_F(QuestionTest, AReaskDoesNotCarryToTheNextRequest) {
    question_reask = true;
    question_reset_request();
    menu_set_question_texts("Other", nullptr, nullptr, nullptr, nullptr);
    question_ok_state = 3;
    open();
    key_queue_push(13, false);
    EXPECT_EQ(run(), 3);
}

// The game-type screen on the menu machine with a lake that allows every
// type: more rows than the table shows.
class GameTypeScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        menus_register_states();
        menu_states_create();
        auto* lake = new LakeListEntry();
        std::snprintf(lake->fileName, sizeof lake->fileName, "%s", "Every.ves");
        std::snprintf(lake->displayName, sizeof lake->displayName, "%s", "Every");
        std::fill(std::begin(lake->gameTypes), std::end(lake->gameTypes), uint8_t{1});
        lake_list_free_items();
        g_lakeList.append(lake);
        savedType_ = g_gameType;
        savedTime_ = g_timeOfDayIndex;
        g_timeOfDayIndex = 1;
        hover(-100, -100);
    }
    void TearDown() override {
        menu_states_free();
        lake_list_free_items();
        g_gameType = savedType_;
        g_timeOfDayIndex = savedTime_;
        WidgetTest::TearDown();
    }
    void open(int32_t gameType) {
        g_gameType = gameType;
        g_menuMachine->currentIndex = MENU_SELECT_GAME_TYPE;
        g_menuMachine->currentState = g_menuStates[MENU_SELECT_GAME_TYPE];
        g_menuStates[MENU_SELECT_GAME_TYPE]->phase = State::PHASE_ENTER;
        for (int i = 0; i < 3; ++i)
            menu_system_update();
    }
    // The table's place on the screen: a quarter of the width in, a fifth of
    // the height down, 5/9 of the height high; rows under the 31-pixel header.
    int32_t rowX() const { return settings_screen_width() / 4 + 30; }
    int32_t rowY(int32_t slot) const {
        return settings_screen_height() / 5 + 36 + slot * (8 + GLYPH_H) + GLYPH_H / 2;
    }
    int32_t frameBottom() const {
        return settings_screen_height() / 5 + settings_screen_height() * 5 / 9;
    }
    void click(int32_t x, int32_t y) {
        hover(x, y);
        menu_system_update();
        press(x, y);
        menu_system_update();
        release(x, y);
        menu_system_update();
        hover(x, y);
        menu_system_update();
    }
    // Position of a type among the day's rows.
    static int32_t position(int32_t type) {
        const std::vector<int32_t> rows = game_type_rows(nullptr, false, true);
        std::vector<int32_t> all;
        for (int32_t id = 1; id < 30; ++id)
            if (id != 11 && id != 12) all.push_back(id);
        return static_cast<int32_t>(std::find(all.begin(), all.end(), type) - all.begin());
    }
    int32_t savedType_ = 0, savedTime_ = 0;
};

TEST_F(GameTypeScreenTest, ARowFarDownOpensScrolledAndRowsStayInTheFrame) {
    open(27); // the 25th of 27 rows
    ASSERT_EQ(g_menuMachine->currentIndex, MENU_SELECT_GAME_TYPE);
    // The first visible row is a later type: the table opened scrolled.
    click(rowX(), rowY(0));
    ASSERT_NE(g_gameType, 27) << "no row under the first slot";
    EXPECT_GE(position(g_gameType), 10);
    // Below the frame no row answers.
    const int32_t chosen = g_gameType;
    for (int32_t slot = 0; slot < 30; ++slot)
        if (rowY(slot) > frameBottom() + 4 && rowY(slot) < settings_screen_height() * 7 / 8)
            click(rowX(), rowY(slot));
    EXPECT_EQ(g_gameType, chosen);
}

TEST_F(GameTypeScreenTest, AWheelTurnScrollsTheRowsOn) {
    open(1);
    for (const int32_t turn : {-1, 1, -1}) {
        SCOPED_TRACE(turn);
        apply({rowX(), rowY(2), false, false, false, false, false, false, turn});
        menu_system_update();
        hover(rowX(), rowY(2));
        menu_system_update();
        // Every visible slot still holds a row.
        g_gameType = 0;
        click(rowX(), rowY(0));
        EXPECT_GT(g_gameType, 0) << "an empty table after the wheel";
        const int32_t first = g_gameType;
        click(rowX(), rowY(5));
        EXPECT_GT(position(g_gameType), position(first));
    }
}

// The credits show the Ogg Vorbis licence whole, and their end, measured
// with the licence's own height, decides when they have scrolled out.
class CreditsTest : public WidgetTest {};

TEST_F(CreditsTest, TheWholeOggVorbisLicenceIsShownAndMeasured) {
    const std::string licence = end_screen_vorbis_licence();
    for (const char* part :
         {"Copyright (c) 2002-2020 Xiph.org Foundation",
          "Redistributions of source code must retain the above copyright",
          "Redistributions in binary form must reproduce the above copyright",
          "Neither the name of the Xiph.org Foundation nor the names of its",
          "this software without specific prior written permission.",
          "IN NO EVENT SHALL THE FOUNDATION", "EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE."})
        EXPECT_NE(licence.find(part), std::string::npos) << part;
    // The first y at which the block has left the top of the screen.
    auto outAt = [] {
        int32_t y = 0;
        while (!end_screen_credits_draw(100, y) && y > -100000)
            --y;
        return y;
    };
    const int32_t out = outAt();
    EXPECT_LT(out, -testFont.text_height(licence.c_str()));
    // Taller licence lines push the end down by the licence's added height.
    const int32_t lines = static_cast<int32_t>(std::count(licence.begin(), licence.end(), '\n'));
    testFont.lineSpacing += 10;
    EXPECT_EQ(outAt(), out - 10 * lines);
    testFont.lineSpacing -= 10;
}

} // namespace
