// The ice-hole view object on the recording device with the installed
// content: its set-up and reset for a hole, the fish-model cache, the
// sidebar worker (also when its thread cannot start), the arithmetic of
// sinking, zones and the rod's lure depth, the strike and the answer of
// ice_win_fish_on, the input commands of icons, Space and the bait box.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "../ui/ui_test_util.h"
#include "core/app_locks.h"
#include "core/input.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/thread_task.h"
#include "icewin/depth_bar.h"
#include "icewin/external_controller.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "icewin/rod_model.h"
#include "icewin/tackle_panels.h"
#include "lake/bite_curve.h"
#include "lake/fish_species.h"
#include "people/human.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "session/hole_view_hud_link.h"
#include "session/hud_bar.h"
#include "tackle/live_bait.h"
#include "tackle/tackle_box.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

using namespace ui_test;

class IceWinTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        pv_srand(11);
        delete g_settings; // the display fixture's own
        g_settings = &settings;
        settings.screenWidth = 1280;
        settings.screenHeight = 720;
        g_hudBar = build_hud_bar();
        g_holeViewHud = hole_view_hud_link();
        compute_hud_bar_positions();
        g_iceWin = new IceWin();
        view = g_iceWin;
        IceWin::initScene();
        ice_win_show_scene();
        fisher = std::make_unique<human>();
        fisher->tackle = new TackleBox();
        fisher->tackle->resetSelection();
    }
    void TearDown() override {
        thread_task_set_start_failure(false);
        delete g_iceWin;
        g_iceWin = nullptr;
        fisher.reset();
        free_hud_bar();
        g_settings = nullptr;
        WidgetTest::TearDown();
    }
    // The game clock and its timers at ms.
    void at(uint32_t ms) {
        g_gameTime = ms;
        g_gameTimer->update(ms);
    }

    Settings settings;
    IceWin* view = nullptr;
    std::unique_ptr<human> fisher;
};

TEST_F(IceWinTest, SetUpPlacesTheViewAndTheRodAndAttachingAHumanBuildsItsTackle) {
    // The view's corner on a wide screen: a third of the width in.
    EXPECT_EQ(view->viewLeft(), 426);
    EXPECT_EQ(view->viewTop(), 114);
    EXPECT_EQ(view->state, 30);
    EXPECT_EQ(view->pose.lure[1], -1840);
    EXPECT_EQ(view->depths.holeDepth, 200);
    ASSERT_NE(view->lureModel, nullptr);
    ASSERT_NE(view->depthBar, nullptr);
    EXPECT_TRUE(view->bites.waitRunning());

    view->attachHuman(fisher.get());
    EXPECT_EQ(view->attachedHuman, fisher.get());
    ASSERT_NE(view->rod, nullptr);
    RodSlot* slot = fisher->tackle->rod(fisher->tackle->activeRod);
    EXPECT_EQ(view->rod->type, slot->rodType);
    ASSERT_NE(view->lurePanel, nullptr);
    // The bar's lure, bait and rod slots show the box, at the bar's sizes.
    for (int slotIndex : {HUD_BAR_LURE, HUD_BAR_BAIT, HUD_BAR_ROD}) {
        menuitem* item = g_hudBar->get_item(slotIndex);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->width(), 40) << slotIndex;
        EXPECT_EQ(item->height(), 56) << slotIndex;
    }
    EXPECT_EQ(g_hudBar->get_item(HUD_BAR_DRILL)->width(), 60);
    EXPECT_EQ(view->state, view->initialState());
    EXPECT_EQ(view->depths.zone, VIEW_ZONE_BOTTOM);

    // Small screens put the view at (46, 80).
    settings.screenWidth = 1024;
    settings.screenHeight = 768;
    EXPECT_EQ(view->viewLeft(), 46);
    EXPECT_EQ(view->viewTop(), 80);
}

TEST_F(IceWinTest, NinthSpeciesEvictsTheLeastRecentlyUsedModel) {
    view->freeFishModels();
    for (int32_t s = 1; s <= 8; ++s) {
        at(1000 * s);
        ASSERT_NE(view->fishModel(s, 0, 180, 1, 1, 1), nullptr) << s;
    }
    // Species 1 is used again: its time, pose and scale only are refreshed.
    at(9000);
    Hier_obj* first = view->fishSlots[0].model;
    EXPECT_EQ(view->fishModel(1, 20, 160, 1.5, 1.2, 1.1), first);
    EXPECT_EQ(view->fishSlots[0].poseA, 20);
    EXPECT_DOUBLE_EQ(view->fishSlots[0].scale[0], 1.5);
    int32_t a = 0, b = 0;
    EXPECT_EQ(view->currentFishPose(&a, &b), 0);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 160);
    // The ninth takes the slot of species 2, now the oldest.
    at(10000);
    ASSERT_NE(view->fishModel(9, 0, 180, 1, 1, 1), nullptr);
    EXPECT_EQ(view->fishSlots[1].species, 9);
    EXPECT_EQ(view->fishSlots[0].species, 1);
    EXPECT_EQ(view->fishModel(0, 0, 0, 1, 1, 1), nullptr);
    view->freeFishModels();
    EXPECT_EQ(view->currentFishPose(&a, &b), -1);
    EXPECT_EQ(a, 0);
}

TEST_F(IceWinTest, FishModelForWeightClampsToTheFirstAndLastSizeClass) {
    const int32_t species = 3;
    const FishSpecies& sp = g_fishSpecies[species];
    const int32_t n = sp.classCount;
    ASSERT_GE(n, 2);
    view->fishModelForWeight(1, species);
    EXPECT_DOUBLE_EQ(view->fishSlots[view->shownFishSlot].scale[0], sp.classes[0].lowerScale[0]);
    view->fishModelForWeight(10000000, species);
    EXPECT_DOUBLE_EQ(view->fishSlots[view->shownFishSlot].scale[2],
                     sp.classes[n - 1].upperScale[2]);
}

TEST_F(IceWinTest, SidebarWorkerThatCannotStartDoesItsWorkOnTheViewsThread) {
    view->attachHuman(fisher.get());
    view->freeFishModels();
    view->bites.record.species = 4;
    view->bites.record.setWeight(1200);
    thread_task_set_start_failure(true);
    view->startSidebarWorker(SIDEBAR_FISH_MODEL);
    // The fish's model is there at once: the fight's outcome need not wait.
    EXPECT_TRUE(view->sidebarWorkerDone());
    ASSERT_GE(view->shownFishSlot, 0);
    EXPECT_EQ(view->fishSlots[view->shownFishSlot].species, 4);
    // A bait change builds its icon into the cache the same way.
    view->startSidebarWorker(SIDEBAR_BAIT);
    EXPECT_TRUE(view->sidebarWorkerDone());
    EXPECT_NE(view->baitIcon.item, nullptr);
    // A rod change rebuilds the rod model here too.
    view->startSidebarWorker(SIDEBAR_ROD);
    EXPECT_TRUE(view->sidebarWorkerDone());
    EXPECT_NE(view->rod, nullptr);
    // Re-attaching and deleting the view find no worker to wait for (a
    // wait for a thread that never ran would hang here).
    view->startSidebarWorker(SIDEBAR_FISH_MODEL);
    view->attachHuman(fisher.get());
    EXPECT_EQ(view->worker, nullptr);
    view->startSidebarWorker(SIDEBAR_FISH_MODEL);
    delete g_iceWin;
    g_iceWin = nullptr;
}

TEST_F(IceWinTest, SidebarWorkerOnItsThreadAndASecondStartWhileItRuns) {
    view->attachHuman(fisher.get());
    view->bites.record.species = 6;
    view->bites.record.setWeight(2000);
    view->startSidebarWorker(SIDEBAR_FISH_MODEL);
    ThreadTask* first = view->worker;
    ASSERT_NE(first, nullptr);
    // While it runs a second start changes nothing.
    if (!first->done.load()) {
        view->startSidebarWorker(SIDEBAR_BAIT);
        if (view->worker == first) EXPECT_EQ(view->workerMode, SIDEBAR_FISH_MODEL);
    }
    ASSERT_TRUE(view->worker->waitDone(5, 10000));
    EXPECT_TRUE(view->sidebarWorkerDone());
    EXPECT_EQ(view->worker, nullptr);
}

// The fish's model starts building on the worker at the strike; a landing
// that comes before it is done waits for it instead of building a second
// model into the same cache slot (which lost one of them, still animated).
TEST_F(IceWinTest, LandingWaitsForTheFishModelTheWorkerIsStillBuilding) {
    view->attachHuman(fisher.get());
    view->freeFishModels();
    const bool ownRegistry = g_hierAnimRegistry == nullptr;
    hier_anim_registry_create();
    view->bites.record.species = 6;
    view->bites.record.setWeight(2000);
    // The worker is held at its registration of the model, after it has
    // chosen the slot and before it fills it.
    std::atomic<bool> held{false};
    std::thread holder([&] {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    while (!held)
        std::this_thread::yield();
    const int32_t before = g_hierAnimRegistry->models.count;
    view->startSidebarWorker(SIDEBAR_FISH_MODEL);
    ASSERT_NE(view->worker, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    view->setLureAnimation(1);
    holder.join();
    if (view->worker) ASSERT_TRUE(view->worker->waitDone(5, 10000));
    EXPECT_TRUE(view->sidebarWorkerDone());
    // One model for the fish, in the cache, and the one the landing shows.
    EXPECT_EQ(g_hierAnimRegistry->models.count, before + 1);
    ASSERT_GE(view->shownFishSlot, 0);
    EXPECT_EQ(view->fishSlots[view->shownFishSlot].species, 6);
    EXPECT_EQ(view->hookedFish, view->fishSlots[view->shownFishSlot].model);
    delete g_iceWin;
    g_iceWin = nullptr;
    if (ownRegistry) {
        delete g_hierAnimRegistry;
        g_hierAnimRegistry = nullptr;
    }
}

TEST_F(IceWinTest, SinkAndReturnTimesZonesAndTheLureDepthFromTheRod) {
    view->attachHuman(fisher.get());
    TackleBox* box = fisher->tackle;
    RodSlot* slot = box->rod(box->activeRod);
    Lure* lure = box->activeLure();
    ASSERT_NE(lure, nullptr);
    // A lure of weight class 1 on the light line sinks 100 cm in 1125 ms.
    slot->lineClass = 10;
    lure->weightClass = 1;
    view->depths.lureDepth = 0;
    view->depths.viewDepth = 100;
    EXPECT_EQ(view->sinkTime(), 1125);
    lure->weightClass = 12;
    slot->lineClass = 40;
    EXPECT_EQ(view->sinkTime(), 500 + static_cast<int32_t>(100 * 5 * (1 - 4 * 0.5 / 7)));
    EXPECT_EQ(view->rodReturnTime(false), 400);
    lure->weightClass = 4;
    EXPECT_EQ(view->rodReturnTime(true), 2 * (575 - 100));
    // A 200 cm hole turns the bottom zone into the upper one at once.
    view->depths.holeDepth = 200;
    EXPECT_EQ(view->zoneUp(VIEW_ZONE_BOTTOM), VIEW_ZONE_UPPER);
    view->depths.holeDepth = 400;
    EXPECT_EQ(view->zoneUp(VIEW_ZONE_BOTTOM), VIEW_ZONE_MIDDLE);
    // The lure follows the rod between 20 cm above and 10 cm below the view.
    view->depths.viewDepth = 150;
    view->lureDepthFromRod();
    EXPECT_GE(view->depths.lureDepth, 130);
    EXPECT_LE(view->depths.lureDepth, 160);
}

TEST_F(IceWinTest, FishOnAnswersByStateAndRemembersItThroughTheTakeUp) {
    const struct {
        int32_t state;
        bool on;
    } steps[] = {{2, false}, {10, false}, {12, true}, {13, true}, {10, true}, {11, true},
                 {14, true}, {32, true},  {33, true}, {34, true}, {2, false}, {11, false}};
    for (const auto& s : steps) {
        view->state = s.state;
        EXPECT_EQ(ice_win_fish_on(), s.on) << s.state;
    }
}

TEST_F(IceWinTest, IconsSpaceAndTheBaitBoxBecomeCommands) {
    view->attachHuman(fisher.get());
    view->state = ICE_STATE_READY;
    // Space is the action; any other key stays queued.
    key_queue_push_special(0x20);
    EXPECT_EQ(view->readFishingInput(), ICE_CMD_LIFT | ICE_CMD_ACTION);
    key_queue_push('a', false);
    EXPECT_EQ(view->readFishingInput(), 0);
    EXPECT_EQ(key_queue_pop(), 'a');
    // The passive modes: 1 lifts always; 2 only by the bite icon.
    view->updateMode = 1;
    EXPECT_EQ(view->readFishingInput(), ICE_CMD_LIFT);
    view->updateMode = 2;
    EXPECT_EQ(view->readFishingInput(), 0);
    view->updateMode = 0;
    // A right press in the bait box asks for a fresh bait in state 30.
    view->state = ICE_STATE_BAITING;
    apply({480 + 60, 143 + 60, false, false, false, true, true, false});
    g_rightHeld = 1;
    EXPECT_EQ(view->readFishingInput(), ICE_CMD_FRESH_BAIT);
    g_rightHeld = 0;
}

TEST_F(IceWinTest, StrikeOnABiteHooksAndALiftWithoutOneLiftsTheLure) {
    view->attachHuman(fisher.get());
    view->state = view->nextState = ICE_STATE_FISHING;
    // No bite: a strike alone does nothing, a lift lifts the lure.
    EXPECT_FALSE(view->strike(ICE_CMD_STRIKE));
    EXPECT_TRUE(view->strike(ICE_CMD_LIFT));
    EXPECT_EQ(view->nextState, 9);
    // A bite whose pull sample allows any threshold: hooked.
    BiteCurve curve;
    curve.count = 10;
    for (int i = 0; i < 10; ++i)
        curve.pull[i] = 0;
    view->bites.curve = &curve;
    view->bites.sampleIndex = 3;
    view->bites.curveTimer = g_gameTimer->add(0, 10, 10000, &view->bites.sampleIndex, TIMER_KEEP);
    view->nextState = ICE_STATE_FISHING;
    EXPECT_TRUE(view->strike(ICE_CMD_STRIKE));
    EXPECT_EQ(view->nextState, ICE_STATE_HOOKED);
    // The heavy lure's break goes to state 35.
    EXPECT_TRUE(view->strike(ICE_CMD_LINE_BREAK));
    EXPECT_EQ(view->nextState, 35);
    view->sidebarWorkerDone();
    ASSERT_TRUE(!view->worker || view->worker->waitDone(5, 10000));
}

} // namespace

namespace {

// A whole session at the hole through the view's own frame: Space lowers
// the lure, it sinks and settles, the bite source gives a perch of 1500 g,
// Space strikes it, the fight runs on the machine's clock and the fish is
// landed into the human's bag.
TEST_F(IceWinTest, ScriptedSessionFromLoweringTheLureToAFishInTheBag) {
    TackleBox* box = fisher->tackle;
    // A lure that takes no bait, so the view starts ready to fish.
    for (Lure* l : box->lures)
        if (l->available && l->baitClass == 0) {
            box->selectLure(l->group, l->index, LURE_CHOICE_SETUP);
            break;
        }
    ASSERT_NE(box->activeLure(), nullptr);
    ASSERT_EQ(box->activeLure()->baitClass, 0);
    view->attachHuman(fisher.get());
    ASSERT_EQ(view->state, ICE_STATE_READY);

    BiteCurve curve;
    curve.count = 240;
    std::fill(std::begin(curve.pull), std::end(curve.pull), uint8_t{0}); // sure to hook
    int32_t asked = 0;
    view->biteSource = [&](const TackleSetup& setup, BiteResult* r) {
        ++asked;
        EXPECT_EQ(setup.bigHole, view->holeSize);
        *r = BiteResult();
        r->curve = &curve;
        r->species = 4;
        r->setWeight(1500);
        r->pull = 0.5;
        r->holeFit = 0;
    };

    uint32_t now = 10000;
    at(now);
    std::vector<int32_t> seen;
    auto frames = [&](int32_t n, auto&& until) {
        for (int32_t i = 0; i < n && !until(); ++i) {
            now += 20;
            at(now);
            view->update(0);
            if (seen.empty() || seen.back() != view->state) seen.push_back(view->state);
        }
        return until();
    };
    // Lower the lure: into the water, sinking, settling, jigging.
    key_queue_push_special(0x20);
    ASSERT_TRUE(frames(3000, [&] { return view->state == ICE_STATE_FISHING; }));
    EXPECT_GT(view->depths.lureDepth, 100);
    // Wait for the bite, then strike with Space.
    ASSERT_TRUE(frames(3000, [&] { return view->bites.curve != nullptr; }));
    EXPECT_GE(asked, 1);
    key_queue_push_special(0x20);
    ASSERT_TRUE(frames(5, [&] { return view->state == ICE_STATE_HOOKED; }));
    // The fight, the landing and the unhooking, back to the ready state.
    ASSERT_TRUE(frames(20000, [&] { return view->state == ICE_STATE_UNHOOKING; }));
    ASSERT_TRUE(frames(20000, [&] { return view->state == ICE_STATE_READY; }));
    EXPECT_EQ(fisher->bag.species_weight(4), 1500);
    for (int32_t s : {7, 6, 8, 2, 12, 13, 14, 32})
        EXPECT_NE(std::find(seen.begin(), seen.end(), s), seen.end()) << s;
    ASSERT_TRUE(!view->worker || view->worker->waitDone(5, 10000));
}

} // namespace

namespace {

// The hardware rod at the hole: it holds the rod (mode 3, or 4 with the
// second button on a flexible tip), its first button is the action once
// per press, both buttons ask for a fresh bait, the second alone is the bait
// button, and its moves turn the rod.
TEST_F(IceWinTest, ExternalRodHoldsTheRodAndItsButtonsBecomeCommands) {
    view->attachHuman(fisher.get());
    view->state = ICE_STATE_FISHING;
    auto controller = std::make_unique<ExternalController>();
    g_externalController = controller.get();
    auto set = [&](uint8_t active, uint8_t b1, uint8_t b2, uint8_t b3) {
        std::lock_guard<std::mutex> hold(controller->lock);
        controller->active = active;
        controller->b1 = b1;
        controller->b2 = b2;
        controller->b3 = b3;
    };
    set(1, 0, 0, 0);
    EXPECT_EQ(view->inputMode(), ROD_HELD_CONTROLLER);
    set(1, 0, 1, 0);
    const int32_t tipKind = view->rod && view->rod->tip ? view->rod->tip->kind : 0;
    EXPECT_EQ(view->inputMode(), tipKind == 1 ? ROD_HELD_CONTROLLER_TIP : ROD_HELD_NOT);
    // Buttons: the bait button, both for a fresh bait, the first once.
    EXPECT_EQ(view->readFishingInput(), ICE_CMD_CONTROLLER_BAIT);
    set(1, 1, 1, 0);
    EXPECT_EQ(view->readFishingInput(), ICE_CMD_FRESH_BAIT);
    set(1, 0, 0, 0);
    EXPECT_EQ(view->readFishingInput(), 0);
    set(1, 1, 0, 0);
    EXPECT_EQ(view->readFishingInput(), ICE_CMD_LIFT | ICE_CMD_ACTION);
    EXPECT_EQ(view->readFishingInput(), 0); // still held: no second action
    // The third button recentres and the rod input starts again from here.
    set(1, 0, 0, 1);
    EXPECT_EQ(view->readFishingInput(), 0);
    // Without the controller the rod rests.
    set(0, 0, 0, 0);
    EXPECT_EQ(view->inputMode(), ROD_HELD_NOT);
    g_externalController = nullptr;
}

// The hold on the action icon: 1024 when it begins, 2048 after 3000 ms,
// then nothing until the button is let go.
TEST_F(IceWinTest, HoldOnTheActionIconBeginsAndLatchesAfterThreeSeconds) {
    view->attachHuman(fisher.get());
    view->state = ICE_STATE_FIGHT;
    g_hudBar->show_item(HUD_BAR_BITE);
    menuitem* item = g_hudBar->get_item(HUD_BAR_BITE);
    g_hudBar->draw(g_hudBarX, g_hudBarY);
    const int32_t x = item->absX + item->width() / 2, y = item->absY + item->height() / 2;
    apply({x, y, false, false, false, true, true, false});
    g_rightHeld = 1;
    g_hudBar->update();
    at(1000);
    // Items 5 and 6 share one place; either takes the hold.
    const int under = g_hudBar->item_under_mouse();
    ASSERT_TRUE(under == HUD_BAR_HOLE_ACTION || under == HUD_BAR_BITE) << under;
    EXPECT_EQ(view->readFishingInput(), ICE_CMD_HOLD_BEGAN);
    at(2500);
    EXPECT_EQ(view->readFishingInput() & ICE_CMD_HOLD_DONE, 0);
    at(4100);
    EXPECT_EQ(view->readFishingInput(), ICE_CMD_HOLD_DONE);
    at(8000);
    EXPECT_EQ(view->readFishingInput() & (ICE_CMD_HOLD_BEGAN | ICE_CMD_HOLD_DONE), 0);
    g_rightHeld = 0;
}

} // namespace

namespace {

// A rod change on the worker's thread: the new rod is whole when the view
// sees it, neither lure nor rod is drawn while it is built, and the view's
// reset for the new rod comes in the main thread's next frame.
// A right click on a lure that no rod carries puts it on the rod without
// using a unit of bait: the worker is handed the choice when it starts,
// after which the panel's answer is cleared.
TEST_F(IceWinTest, ARightClickedLureGoesOnWithoutUsingBait) {
    TackleBox* box = fisher->tackle;
    int32_t amounts[10];
    std::fill(std::begin(amounts), std::end(amounts), 20);
    box->setBaitAmounts(amounts);
    // A lure that takes no bait, so the view starts ready to fish.
    for (Lure* l : box->lures)
        if (l->available && l->baitClass == 0) {
            box->selectLure(l->group, l->index, LURE_CHOICE_SETUP);
            break;
        }
    view->attachHuman(fisher.get());
    uint32_t now = 10000;
    at(now);
    auto frame = [&](const Frame& f) {
        apply(f);
        now += 20;
        at(now);
        // A frame of the hole view as the program runs it: the step, then
        // the overlay with the panels.
        view->update(0);
        view->drawOverlay();
    };
    auto centre = [](menuitem* item) {
        return std::pair<int32_t, int32_t>{item->x + item->width() / 2,
                                           item->y + item->height() / 2};
    };
    for (int i = 0; i < 5; ++i)
        frame({0, 0});
    // The panel open as the lure icon opens it (the icon's own click is
    // the icon bar's).
    int32_t tab = box->activeLureGroup();
    for (const Lure* l : box->lures)
        if (l->available && l->baitClass != 0 && l->baitLife == 0 &&
            box->rodOfLure(l->group, l->index) < 0) {
            tab = l->group; // the player turns to a tab with a lure for bait
            break;
        }
    view->lurePanel->selectTab(tab);
    view->state = view->nextState = view->previousState = ICE_STATE_LURE_PANEL;
    for (int i = 0; i < 3; ++i)
        frame({0, 0});
    ASSERT_EQ(view->state, ICE_STATE_LURE_PANEL);
    // A lure of the shown tab that takes bait, has none on and sits on no
    // rod.
    LurePanel* panel = view->lurePanel;
    menu* m = panel->lureMenus[panel->shownTab];
    menuitem* target = nullptr;
    const Lure* chosen = nullptr;
    for (int i = 0; i < m->item_count() && !chosen; ++i) {
        menuitem* item = m->get_item(i);
        const Lure* l = box->lure(panel->shownTab, item->freeWord & 0xFF);
        if (item->visible && l && l->available && l->baitClass != 0 && l->baitLife == 0 &&
            box->rodOfLure(l->group, l->index) < 0) {
            target = item;
            chosen = l;
        }
    }
    ASSERT_NE(chosen, nullptr);
    int32_t baitBefore = 0;
    for (int32_t n = 0; n < BAIT_NONE; ++n)
        baitBefore += box->bait(n)->amount();
    // The panel's buttons lie where the view draws it on this screen class.
    auto [bx, by] = centre(target);
    const int32_t lx = bx + 309 + view->sideOffset;
    const int32_t ly = by + 110 + view->viewY - view->viewTop();
    frame({lx, ly});
    frame({lx, ly, false, false, false, true, true, false});
    frame({lx, ly, false, false, false, false, false, true});
    for (int i = 0; i < 20000 && (view->state == 20 || view->state == 21); ++i)
        frame({lx, ly});
    // Done: the lure without a bait on it waits for one.
    EXPECT_EQ(view->state, ICE_STATE_BAITING);
    ASSERT_TRUE(!view->worker || view->worker->waitDone(5, 10000));
    EXPECT_EQ(box->activeLure(), chosen);
    int32_t baitAfter = 0;
    for (int32_t n = 0; n < BAIT_NONE; ++n)
        baitAfter += box->bait(n)->amount();
    EXPECT_EQ(baitAfter, baitBefore);
}

TEST_F(IceWinTest, RodChangeOnTheWorkerLeavesTheResetToTheNextFrame) {
    view->attachHuman(fisher.get());
    TackleBox* box = fisher->tackle;
    const int32_t before = box->rod(box->activeRod)->rodType;
    int32_t other = -1;
    for (int32_t n = 0; n < 4 && other < 0; ++n)
        if (RodSlot* r = box->rod(n); r && r->owned && r->rodType != before) other = n;
    if (other < 0) GTEST_SKIP() << "the box has one rod type only";
    view->rodPanel->selectRod(other);
    ASSERT_EQ(view->rodPanel->chosenRod(), other);
    view->state = view->nextState = view->previousState = 26;
    view->pose.height = -1500; // moved by the player
    view->startSidebarWorker(SIDEBAR_ROD);
    ASSERT_NE(view->worker, nullptr);
    ASSERT_TRUE(view->worker->waitDone(5, 10000));
    ASSERT_NE(view->rod, nullptr);
    EXPECT_EQ(view->rod->type, box->rod(other)->rodType);
    EXPECT_EQ(view->rodResetPending, 1);
    EXPECT_EQ(view->pose.height, -1500); // the worker left the pose alone
    view->update(0);
    EXPECT_EQ(view->rodResetPending, 0);
    EXPECT_EQ(view->pose.height, view->base.height);
}

} // namespace
