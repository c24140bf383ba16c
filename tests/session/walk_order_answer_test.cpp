// What a team member says in the HUD's main pane: its answer to the
// captain's walk order ("on my way" for a spot out on the ice, "back to the
// start area" for the start area, nothing when the order hardly changes its
// walk, only the answer while the start countdown runs) and the word that
// it starts a new hole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../lake/lake_life_env.h"
#include "../ui/ui_test_util.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake.h"
#include "lake/start_area.h"
#include "people/ai_states.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session_test_util.h"
#include "tackle/tackle_box.h"

namespace {

using namespace ui_test;

// The letters of a text without quotes, full stops and blanks (the pane
// wraps long speech over several lines).
std::string words(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '"' && c != '.' && c != ' ') out += c;
    return out;
}

class WalkOrderAnswer : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        delete g_settings; // the display fixture's own
        g_settings = new Settings();
        texts = std::make_unique<TextTableFixture>();
        g_humanList = new HumanList();
        g_game = new Game();
        g_lake = new lake("", nullptr, nullptr, nullptr, 0);
        give_start_area(g_lake);
        game_attach_lake();
        g_game->countdown = COUNTDOWN_STARTED;
        g_hud = new GameHud();
        hier_anim_registry_create();
        member = new human();
        std::snprintf(member->name, sizeof member->name, "%s", "Kalle");
        member->announce = 1;
        member->controlKind = HUMAN_CONTROL_COMPUTER;
        g_humanList->add(member);
        g_game->addHuman(member, 0, nullptr);
        member->join_lake(g_lake);
        member->game = g_game;
        member->set_position(6000, 6000);
        member->movementMode = 2; // standing
    }
    void TearDown() override {
        delete g_hud;
        g_hud = nullptr;
        delete g_game;
        g_game = nullptr;
        delete g_lake;
        g_lake = nullptr;
        delete g_humanList;
        g_humanList = nullptr;
        texts.reset();
        delete g_settings;
        g_settings = nullptr;
        WidgetTest::TearDown();
    }
    // The lines the order added to the main pane.
    std::vector<std::string> order(int32_t x, int32_t y) {
        const size_t before = g_hud->mainPane->lines.size();
        member->order_walk_to(x, y);
        std::vector<std::string> added;
        for (size_t i = before; i < g_hud->mainPane->lines.size(); ++i)
            added.push_back(g_hud->mainPane->lines[i]->text);
        return added;
    }
    // The speech after the speaker line, or "" when the lines are none.
    static std::string speech(const std::vector<std::string>& lines) {
        if (lines.size() < 3 || lines[1] != "Kalle:") return "";
        std::string text;
        for (size_t i = 2; i < lines.size(); ++i)
            text += lines[i];
        return words(text);
    }
    bool says_on_my_way(const std::vector<std::string>& lines) const {
        for (int id = 115; id <= 118; ++id)
            if (speech(lines) == words(get_text(id))) return true;
        return false;
    }
    bool says_back_to_start(const std::vector<std::string>& lines) const {
        return speech(lines) == words(get_text(119));
    }
    size_t new_target_events() const {
        size_t n = 0;
        for (int32_t i = 0; i < member->ai.events.count; ++i)
            if (static_cast<StateEvent*>(member->ai.events.itemAt(i))->id == AI_EVENT_NEW_TARGET)
                ++n;
        return n;
    }
    std::unique_ptr<TextTableFixture> texts;
    human* member = nullptr;
};

TEST_F(WalkOrderAnswer, AnswersByWhereTheOrderLeads) {
    EXPECT_TRUE(says_on_my_way(order(12000, 9000)));
    EXPECT_EQ(member->orderedX, 12000);
    EXPECT_EQ(member->ownTarget, 0);
    EXPECT_TRUE(says_back_to_start(order(1500, 1500)));
    // Standing in the start area already: no answer, the order still counts.
    member->set_position(1000, 1000);
    EXPECT_TRUE(order(2000, 2000).empty());
    EXPECT_EQ(new_target_events(), 3u);
    // Walking, to a point near its walk target: no answer, still the event.
    member->set_position(6000, 6000);
    member->movementMode = 0;
    member->targetX = 9000;
    member->targetY = 9000;
    EXPECT_TRUE(order(10000, 9000).empty());
    EXPECT_EQ(new_target_events(), 4u);
    EXPECT_TRUE(says_on_my_way(order(14000, 9000)));
    // Negative points are no order at all.
    EXPECT_TRUE(order(-1, 500).empty());
    EXPECT_EQ(new_target_events(), 5u);
    // Without the HUD flag the answer is not shown.
    member->announce = 0;
    member->movementMode = 2;
    EXPECT_TRUE(order(12000, 3000).empty());
}

TEST_F(WalkOrderAnswer, DuringTheCountdownOnlyTheStartAreaOrderCounts) {
    g_game->countdown = 300; // three seconds to the start
    ASSERT_TRUE(g_game->updateCountdown());
    EXPECT_TRUE(says_on_my_way(order(12000, 9000)));
    EXPECT_EQ(new_target_events(), 0u);
    EXPECT_TRUE(order(1500, 1500).empty());
    EXPECT_EQ(new_target_events(), 1u);
}

TEST_F(WalkOrderAnswer, AMemberSaysSoWhenItStartsANewHole) {
    member->create_tackle_box(600);
    for (int i = 0; i < 100 && member->current_move() != 5; ++i) {
        member->update(50);
        hier_anim_tick();
    }
    ASSERT_EQ(member->current_move(), 5);
    const size_t before = g_hud->mainPane->lines.size();
    ASSERT_EQ(member->fish_here(), 1);
    std::vector<std::string> added;
    for (size_t i = before; i < g_hud->mainPane->lines.size(); ++i)
        added.push_back(g_hud->mainPane->lines[i]->text);
    EXPECT_EQ(speech(added), words(get_text(1318)));
}

// What a fisherman says while it takes a fish up: the words after its last
// speaker line.
std::string last_speech(const MessagePane& pane) {
    size_t at = pane.lines.size();
    for (size_t i = 0; i < pane.lines.size(); ++i)
        if (pane.lines[i]->text == "Kalle:") at = i;
    std::string text;
    for (size_t i = at + 1; i < pane.lines.size(); ++i)
        text += pane.lines[i]->text;
    return text;
}

TEST_F(WalkOrderAnswer, TakingAFishUpTheMemberSaysItsOwnFormattedTexts) {
    auto into_take_up = [&] {
        member->ai.currentState->goToState(AI_ID_FISH_TAKE_UP);
        member->ai.step();
        ASSERT_EQ(member->ai.currentIndex, AI_ID_FISH_TAKE_UP);
    };
    // A walk order while the fish is on: it takes the fish up first.
    into_take_up();
    member->post_ai_event(AI_EVENT_NEW_TARGET);
    member->ai.step();
    const std::string fishOn = last_speech(*g_hud->mainPane);
    EXPECT_EQ(words(fishOn), words(get_text(120)));
    EXPECT_EQ(fishOn.front(), '"');
    EXPECT_EQ(fishOn.back(), '.'); // the full stop behind the quote
    // A second fish that does not count: the wrong kind, and a new place
    // unless the member keeps its place.
    struct Case {
        int32_t placeOrder;
        std::string said;
        int32_t nextState;
    } cases[] = {
        {0, words(get_text(1315)) + words(get_text(1317)), AI_ID_FINDING_TARGET},
        {3, words(get_text(1315)), AI_ID_FISH_TAKE_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeOrder);
        member->placeOrder = c.placeOrder;
        into_take_up();
        member->biteResult = BiteResult();
        member->biteResult.species = 4; // a zander below its 400 g
        member->biteResult.setWeight(120);
        member->notCountedRun = 1;
        member->post_ai_event(AI_EVENT_STEP_TIMER);
        member->ai.step();
        EXPECT_EQ(words(last_speech(*g_hud->mainPane)), c.said);
        member->ai.step(); // the machine switches on its next step
        EXPECT_EQ(member->ai.currentIndex, c.nextState);
        EXPECT_EQ(member->notCountedRun, 0);
    }
}

} // namespace
