// Tackle changes at the hole through the fishing machine: the lure panel's
// answers by where the chosen lure sits, closing and switching panels, the
// bait panel with the same or another bait, a fresh bait on the hook, the
// rod change, poking the live bait with the pointer and the controller,
// and the challenge goals these mark.
#include <gtest/gtest.h>

#include "fishing_test_view.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

using namespace fishing_test;

// Steps the fishing state machine one frame at a time, with real tackle panels built over the
// view's box and a view that logs what it is asked to do. A test sends a command with frame(),
// writes a choice and a result into the open panel in place of a click, runs the next frame and
// then compares the state, the log and the box. The choice has to be written after the opening
// frame, since opening the lure panel shows the active lure's group. The challenge level takes
// part only in tests that attach it to the view.
class TackleChangeTest : public FishingTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the three panels are built from the view's box. The
        // closing assertion fixes the common start: a rod with a lure and bait, ready to fish.
        FishingTest::SetUp();
        view->lures = std::make_unique<LurePanel>(view->box.get());
        view->baits = std::make_unique<BaitPanel>(view->box.get());
        view->rods = std::make_unique<RodPanel>(view->box.get());
        ASSERT_EQ(states->state, FISHING_READY_BAIT);
    }
    // The panel's button of a bait number, made the chosen one.
    void chooseBait(int32_t number) {
        BaitPanel& panel = *view->baits;
        // Item 0 is the close button and carries no bait. Baits without stock get no button, so a
        // position is not a bait number: with baits 1 and 3 used up, bait 4 sits at index 3. Hence
        // the search by number.
        for (int i = 1; i < panel.buttons->item_count(); ++i) {
            const auto* bait = static_cast<const BaitItem*>(panel.buttons->get_item(i)->userData);
            if (bait && bait->number == number) {
                panel.chosenIndex = i;
                return;
            }
        }
        // FAIL() returns from this helper only. The calling test is marked failed but runs on with
        // the old chosenIndex.
        FAIL() << "no button for bait " << number;
    }
    // Writes the fields a click would set, without checking that such a click is possible. That
    // lets a test pair a lure with an answer the panel itself would not give for it, such as
    // LURE_PANEL_TO_ROD for a lure on no rod.
    void chooseLure(int32_t group, int32_t index, int32_t result) {
        view->lures->shownTab = group;
        view->lures->chosenLure = index;
        view->lures->result = result;
    }
    bool anyOverlay() const {
        for (const std::string& line : view->log)
            if (line.rfind("overlay", 0) == 0) return true;
        return false;
    }
    // A challenge level whose first set holds one goal of the kind.
    void goal(int32_t kind) {
        // With a goal count of one, marking this goal also completes the set, so a test can check
        // done and achieved together.
        level.goalSets[0].goalCount = 1;
        level.goalSets[0].goals[0].kind = kind;
        view->level = &level;
    }

    ChallengeLevel level;
};

TEST_F(TackleChangeTest, ALeftClickOnALureAnotherRodCarriesSwitchesToThatRod) {
    goal(GOAL_ROD_CHANGED);
    TackleBox& box = *view->box;
    const Lure* other = box.rod(0)->lure;
    ASSERT_NE(other, nullptr);
    frame(FISHING_CMD_LURE_ICON);
    ASSERT_EQ(states->state, FISHING_LURE_PANEL);
    EXPECT_EQ(view->lures->shownTab, box.activeLureGroup());
    chooseLure(other->group, other->index, LURE_PANEL_TO_ROD);
    // Holding the worker back lets the overlay's 2500 ms run out first, which shows that the
    // change waits for both.
    view->workerDone = false;
    frame();
    EXPECT_EQ(states->state, FISHING_ROD_CHANGE);
    EXPECT_TRUE(view->logged("msg 1322"));
    EXPECT_TRUE(view->logged("overlay 2 2500"));
    EXPECT_TRUE(view->logged("worker 2"));
    EXPECT_EQ(view->rods->chosenRod(), 0);
    // The answer is cleared in the same frame that acts on it, so one click leads to one change.
    EXPECT_EQ(view->lures->result, PANEL_NOTHING);
    // Neither the worker's end nor the overlay's alone finishes the change.
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_EQ(states->state, FISHING_ROD_CHANGE);
    // Both lines must come before the next frame: that frame ends the change and takes the rod for
    // the icon from the box, hence "rod icon 0" below.
    view->workerDone = true;
    box.setActiveRod(0); // what the worker did
    frame();
    EXPECT_EQ(states->state, states->initialState());
    EXPECT_TRUE(view->logged("finish sidebar"));
    EXPECT_TRUE(view->logged("rod icon 0"));
    EXPECT_TRUE(level.goalSets[0].goals[0].done);
    EXPECT_TRUE(level.goalSets[0].achieved);
    EXPECT_TRUE(level.goalSets[0].changed);
}

TEST_F(TackleChangeTest, TheLurePanelsAnswersByWhereTheLureSits) {
    TackleBox& box = *view->box;
    const Lure* carried = box.rod(0)->lure;
    ASSERT_NE(carried, nullptr);
    // A lure on no rod: the first one no rod carries.
    int32_t freeGroup = -1, freeIndex = -1;
    for (const Lure* l : box.lures)
        if (l->available && box.rodOfLure(l->group, l->index) < 0) {
            freeGroup = l->group;
            freeIndex = l->index;
            break;
        }
    ASSERT_GE(freeGroup, 0);
    // onAnotherRod picks rod 0's lure when true and the free lure otherwise. The rows differ in
    // small ways: taking a lure off another rod gives message 1323 and a 10000 ms overlay, a free
    // lure gives 7000 ms and no message, and the mirrored answer changes the lure choice from 1 to
    // 0.
    struct Case {
        const char* name;
        bool onAnotherRod;
        int32_t result;
        int32_t state;
        std::vector<std::string> logged, notLogged;
    } cases[] = {
        {"right click on another rod's lure",
         true,
         LURE_PANEL_PUT_ON,
         FISHING_LURE_CHANGE,
         {"msg 1323", "overlay 0 10000", "lure choice 1", "worker 1"},
         {}},
        {"left click on a free lure",
         false,
         LURE_PANEL_PUT_ON,
         FISHING_LURE_CHANGE,
         {"overlay 0 7000", "lure choice 1", "worker 1"},
         {"msg 1323"}},
        {"right click on a free lure",
         false,
         LURE_PANEL_MIRRORED,
         FISHING_LURE_CHANGE,
         {"overlay 0 7000", "lure choice 0", "worker 1"},
         {"msg 1323"}},
        {"the active rod's own lure",
         true,
         LURE_PANEL_CLOSE,
         FISHING_READY_BAIT,
         {},
         {"worker 1", "worker 2"}},
        {"to the rod of a lure no rod carries",
         false,
         LURE_PANEL_TO_ROD,
         FISHING_READY_BAIT,
         {},
         {"msg 1322", "worker 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row stops one frame after its answer, which can leave the machine in the middle of
        // a change, so the next row restarts it. The log is emptied too, or the notLogged checks
        // would find lines of earlier rows.
        states->restart();
        view->log.clear();
        frame(FISHING_CMD_LURE_ICON);
        ASSERT_EQ(states->state, FISHING_LURE_PANEL);
        if (c.onAnotherRod)
            chooseLure(carried->group, carried->index, c.result);
        else
            chooseLure(freeGroup, freeIndex, c.result);
        frame();
        EXPECT_EQ(states->state, c.state);
        EXPECT_EQ(view->lures->result, PANEL_NOTHING);
        for (const std::string& line : c.logged)
            EXPECT_TRUE(view->logged(line)) << line;
        for (const std::string& line : c.notLogged)
            EXPECT_FALSE(view->logged(line)) << line;
        if (c.state == FISHING_READY_BAIT) {
            EXPECT_FALSE(anyOverlay());
        }
    }
    // Results 3 and 4 are no result: the panel stays open.
    frame(FISHING_CMD_LURE_ICON);
    chooseLure(freeGroup, freeIndex, 3);
    frame();
    EXPECT_EQ(states->state, FISHING_LURE_PANEL);
}

TEST_F(TackleChangeTest, ALureChangeEndsWithItsIconsAndTellsTheHost) {
    RecordingClient client;
    view->client = &client;
    goal(GOAL_LURE_CHANGED);
    frame(FISHING_CMD_LURE_ICON);
    chooseLure(1, 2, LURE_PANEL_PUT_ON);
    frame();
    ASSERT_EQ(states->state, FISHING_LURE_CHANGE);
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(states->state, FISHING_LURE_CHANGE) << "the overlay runs 7000 ms";
    // The bound of 300 frames makes a change that never ends fail at the check below instead of
    // looping forever.
    for (int i = 0; i < 300 && states->state == FISHING_LURE_CHANGE; ++i)
        frame();
    EXPECT_NE(states->state, FISHING_LURE_CHANGE);
    EXPECT_TRUE(view->logged("send bait usage"));
    EXPECT_TRUE(view->logged("finish sidebar"));
    EXPECT_TRUE(view->logged("lure icon 1 2"));
    EXPECT_TRUE(level.goalSets[0].goals[0].done);
}

TEST_F(TackleChangeTest, ClosingAPanelMakesNoChangeAndSwitchingOpensTheOther) {
    // Each row opens a panel, sends one command and names the state expected one frame later. A
    // panel's own icon closes it, while another panel's icon leads straight to that panel without
    // a stop in the ready state.
    struct Case {
        int32_t open, panel, command, then;
    } cases[] = {
        {FISHING_CMD_LURE_ICON, FISHING_LURE_PANEL, FISHING_CMD_LIFT | FISHING_CMD_ACTION, 30},
        {FISHING_CMD_LURE_ICON, FISHING_LURE_PANEL, FISHING_CMD_CLOSE_PANEL, 30},
        {FISHING_CMD_LURE_ICON, FISHING_LURE_PANEL, FISHING_CMD_LURE_ICON, 30},
        {FISHING_CMD_LURE_ICON, FISHING_LURE_PANEL, FISHING_CMD_BAIT_ICON, FISHING_BAIT_PANEL},
        {FISHING_CMD_LURE_ICON, FISHING_LURE_PANEL, FISHING_CMD_ROD_ICON, FISHING_ROD_PANEL},
        {FISHING_CMD_BAIT_ICON, FISHING_BAIT_PANEL, FISHING_CMD_LIFT | FISHING_CMD_ACTION, 30},
        {FISHING_CMD_BAIT_ICON, FISHING_BAIT_PANEL, FISHING_CMD_CLOSE_PANEL, 30},
        {FISHING_CMD_BAIT_ICON, FISHING_BAIT_PANEL, FISHING_CMD_BAIT_ICON, 30},
        {FISHING_CMD_BAIT_ICON, FISHING_BAIT_PANEL, FISHING_CMD_LURE_ICON, FISHING_LURE_PANEL},
        {FISHING_CMD_ROD_ICON, FISHING_ROD_PANEL, FISHING_CMD_CLOSE_PANEL, 30},
        {FISHING_CMD_ROD_ICON, FISHING_ROD_PANEL, FISHING_CMD_ROD_ICON, 30},
        {FISHING_CMD_ROD_ICON, FISHING_ROD_PANEL, FISHING_CMD_BAIT_ICON, FISHING_BAIT_PANEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.panel) + " " + std::to_string(c.command));
        states->restart();
        view->log.clear();
        frame(c.open);
        ASSERT_EQ(states->state, c.panel);
        frame(c.command);
        EXPECT_EQ(states->state, c.then);
        EXPECT_FALSE(anyOverlay());
        // Lift with action is also the command that starts fishing from the ready state, so an
        // open panel has to use it up.
        EXPECT_FALSE(view->logged("splash")) << "the action closes, it does not start fishing";
    }
    // The bait panel needs a lure on the rod.
    view->box->rod(view->box->activeRod)->lure = nullptr;
    states->restart();
    frame(FISHING_CMD_BAIT_ICON);
    EXPECT_EQ(states->state, FISHING_READY);
}

TEST_F(TackleChangeTest, TheSameBaitAgainIsNotSelectedButStillUsesOneUnit) {
    TackleBox& box = *view->box;
    const int32_t active = box.activeBaitNumber();
    ASSERT_GE(active, 0);
    const int32_t before = box.activeBait()->amount();
    // More than one unit is needed so that some bait is left on the hook after this change uses
    // one.
    ASSERT_GT(before, 1);
    goal(GOAL_BAIT_CHANGED);
    frame(FISHING_CMD_BAIT_ICON);
    ASSERT_EQ(states->state, FISHING_BAIT_PANEL);
    chooseBait(active);
    view->baits->result = BAIT_PANEL_CHOSEN;
    frame();
    EXPECT_EQ(states->state, FISHING_BAIT_CHANGE);
    EXPECT_TRUE(view->logged("speak bait " + std::to_string(active)));
    EXPECT_TRUE(view->logged("overlay 1 4000"));
    EXPECT_TRUE(view->logged("worker 3"));
    ASSERT_TRUE(runUntil(FISHING_READY_BAIT, 5000));
    EXPECT_EQ(box.activeBait()->amount(), before - 1);
    EXPECT_EQ(view->count("use bait"), 1);
    // No bait icon is logged because the selection did not change. The goal below is still marked,
    // so it counts putting bait on, not a different bait number.
    EXPECT_FALSE(view->logged("bait icon " + std::to_string(active)));
    EXPECT_TRUE(level.goalSets[0].goals[0].done);
}

TEST_F(TackleChangeTest, AnotherBaitIsSelectedAndPutOn) {
    TackleBox& box = *view->box;
    const int32_t active = box.activeBaitNumber();
    const Lure* lure = box.activeLure();
    int32_t other = -1;
    // The bait has to be one a player could click: in stock, or it has no button, and accepted by
    // the lure, or its button is disabled.
    for (int32_t n = 0; n < 10 && other < 0; ++n) {
        const BaitItem* b = box.bait(n);
        if (n != active && b->hasStock() && lure->acceptsBait(b->kind)) other = n;
    }
    ASSERT_GE(other, 0);
    const int32_t before = box.bait(other)->amount();
    frame(FISHING_CMD_BAIT_ICON);
    chooseBait(other);
    view->baits->result = BAIT_PANEL_CHOSEN;
    frame();
    ASSERT_TRUE(runUntil(FISHING_READY_BAIT, 5000));
    EXPECT_EQ(box.activeBaitNumber(), other);
    EXPECT_TRUE(view->logged("bait icon " + std::to_string(other)));
    // The unit comes off the newly chosen bait, whose amount was read before the change.
    EXPECT_EQ(box.bait(other)->amount(), before - 1);
    // Closing the bait panel changes nothing.
    frame(FISHING_CMD_BAIT_ICON);
    view->baits->result = BAIT_PANEL_CLOSE;
    frame();
    EXPECT_EQ(states->state, FISHING_READY_BAIT);
    EXPECT_EQ(view->baits->result, PANEL_NOTHING);
}

TEST_F(TackleChangeTest, AFreshBaitOncePerPressAndWhenThereIsNone) {
    TackleBox& box = *view->box;
    BaitItem* bait = box.activeLure()->bait;
    ASSERT_NE(bait, nullptr);
    const int32_t before = bait->amount();
    frame(FISHING_CMD_FRESH_BAIT);
    EXPECT_EQ(states->state, FISHING_FRESH_BAIT);
    ASSERT_TRUE(runUntil(FISHING_READY_BAIT, 5000));
    EXPECT_EQ(bait->amount(), before - 1);
    EXPECT_EQ(view->count("overlay 1 4000"), 1);
    EXPECT_TRUE(view->logged("finish sidebar"));
    // A press held over frames acts once.
    view->log.clear();
    // Only the bait on the lure is emptied here, which gives message 1324. Message 1325 further
    // down needs all ten baits to be empty.
    bait->setAmount(0);
    frame(FISHING_CMD_FRESH_BAIT);
    frame(FISHING_CMD_FRESH_BAIT);
    frame(FISHING_CMD_FRESH_BAIT);
    EXPECT_EQ(view->count("msg 1324"), 1);
    EXPECT_EQ(states->state, FISHING_READY_BAIT);
    // No usable bait anywhere.
    for (int32_t n = 0; n < 10; ++n)
        box.bait(n)->setAmount(0);
    // A frame without the command ends the held press. Without it the next command would count as
    // the same press and give no message.
    frame();
    frame(FISHING_CMD_FRESH_BAIT);
    EXPECT_TRUE(view->logged("msg 1325"));
}

TEST_F(TackleChangeTest, ARodChosenInTheRodPanel) {
    frame(FISHING_CMD_ROD_ICON);
    ASSERT_EQ(states->state, FISHING_ROD_PANEL);
    view->rods->result = ROD_PANEL_CHOSEN;
    frame();
    EXPECT_EQ(states->state, FISHING_ROD_CHANGE);
    EXPECT_TRUE(view->logged("overlay 2 2500"));
    EXPECT_TRUE(view->logged("worker 2"));
    EXPECT_EQ(view->rods->result, PANEL_NOTHING);
    ASSERT_TRUE(runUntilReady(4000));
    EXPECT_TRUE(view->logged("rod icon 1"));
    // The expected group and index are read back from the box, so the check follows whichever lure
    // the active rod carries.
    EXPECT_TRUE(view->logged("lure icon " + std::to_string(view->box->activeLureGroup()) + " " +
                             std::to_string(view->box->activeLureIndex())));
}

TEST_F(TackleChangeTest, PokingTheBaitWithThePointer) {
    const double curl = view->bait.curl;
    // Released before moving: back to ready, the bait untouched.
    view->button = true;
    // The press is at x 343, y 230. The expected poke position is relative to 293, 190, so the
    // first parts of each sum are the offset and 50, 40 is the point on the bait.
    view->pointerX = 46 + 247 + 50;
    view->pointerY = 80 + 110 + 40;
    frame(FISHING_CMD_POKE_BAIT);
    ASSERT_EQ(states->state, FISHING_POKE_POINTER);
    frame();
    EXPECT_EQ(states->state, FISHING_POKE_POINTER);
    view->button = false;
    frame();
    EXPECT_EQ(states->state, FISHING_READY_BAIT);
    EXPECT_EQ(view->bait.curl, curl);
    // A drag pokes it once.
    view->button = true;
    frame(FISHING_CMD_POKE_BAIT);
    frame();
    // The drag runs from x 343 to 355, with its midpoint at 349; less the offset of 293 that gives
    // pokeX 56. Moving right curls the bait by a negative amount, here limited to -30.
    view->pointerX += 12;
    frame();
    EXPECT_EQ(states->state, FISHING_READY_BAIT);
    // At the midpoint, against the drag, clamped to 30.
    EXPECT_EQ(view->bait.pokeX, 56);
    EXPECT_EQ(view->bait.pokeY, 40);
    EXPECT_EQ(view->bait.curls, (std::vector<double>{-30.0}));
    EXPECT_EQ(view->bait.curl, curl - 30.0);
}

TEST_F(TackleChangeTest, HandlingTheBaitWithTheController) {
    frame(FISHING_CMD_CONTROLLER_BAIT);
    ASSERT_EQ(states->state, FISHING_POKE_CONTROLLER);
    frame(FISHING_CMD_CONTROLLER_BAIT);
    EXPECT_EQ(states->state, FISHING_READY_BAIT) << "no active controller";

    view->controller = true;
    // The first reading serves as the rest position: a steady 100 leaves the curl alone, and only
    // a difference from it counts.
    view->reading = 100;
    const double curl = view->bait.curl;
    frame(FISHING_CMD_CONTROLLER_BAIT);
    frame(FISHING_CMD_CONTROLLER_BAIT);
    EXPECT_EQ(view->bait.curl, curl);
    view->reading = 150; // 50 x 0.1 = 5 a frame
    frame(FISHING_CMD_CONTROLLER_BAIT);
    EXPECT_EQ(states->state, FISHING_POKE_CONTROLLER);
    EXPECT_EQ(view->bait.curl, curl + 5.0);
    view->reading = 1000; // clamped to 30
    frame(FISHING_CMD_CONTROLLER_BAIT);
    // The curl adds up over the frames: 5 from the reading of 150 and then the limit of 30 make
    // 35.
    EXPECT_EQ(view->bait.curl, curl + 35.0);
    // Letting go of the command ends the handling.
    frame();
    EXPECT_EQ(states->state, FISHING_READY_BAIT);
}

TEST_F(TackleChangeTest, StartingToFishMarksTheFishingAndBaitGoals) {
    TackleBox& box = *view->box;
    const int32_t bait = box.activeBaitNumber();
    ChallengeGoalSet& set = level.goalSets[0];
    set.goalCount = 2;
    set.goals[0].kind = GOAL_STARTED_FISHING;
    set.goals[1].kind = GOAL_BAITS_COLLECTED;
    // The parameter is a set of bait numbers, one bit each: for active bait 2 it is 4 | 512 = 516.
    // The goal is done once its mask holds both bits, so the active bait must not be number 9
    // itself.
    set.goals[1].params[0] = (1 << bait) | (1 << 9);
    view->level = &level;
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    EXPECT_TRUE(set.goals[0].done);
    EXPECT_FALSE(set.goals[1].done) << "one of the two baits";
    EXPECT_EQ(set.goals[1].mask, 1u << bait);
    EXPECT_FALSE(set.achieved);
    // The other bait completes the goal and the set.
    set.goals[1].mask |= 1u << 9;
    states->restart();
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    EXPECT_TRUE(set.goals[1].done);
    EXPECT_TRUE(set.achieved);
    EXPECT_TRUE(set.changed);
}

} // namespace
