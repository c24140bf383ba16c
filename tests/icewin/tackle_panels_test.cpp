// The tackle panels driven by scripted pointer input on the recording
// device with the installed sprites: which buttons a box gives, their states
// for a lure, the results of clicks, right clicks and long presses, the rod
// marks on the lure buttons and the panels' life without a box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/ui_test_util.h"
#include "core/random.h"
#include "core/thread_task.h"
#include "icewin/depth_bar.h"
#include "icewin/ice_win.h"
#include "icewin/tackle_panels.h"
#include "picture_test.h"
#include "render/sprite.h"
#include "tackle/tackle_box.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

using namespace ui_test;

class PanelTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        pv_srand(3);
        box = std::make_unique<TackleBox>();
    }
    void TearDown() override {
        box.reset();
        WidgetTest::TearDown();
    }
    // A whole left click on a point: hover (the first draw places the
    // buttons), press, release; the panel's result of the release frame.
    template <class Panel> int32_t left_click(Panel& p, int32_t x, int32_t y) {
        hover(x, y);
        p.draw(0, 0);
        press(x, y);
        p.draw(0, 0);
        release(x, y);
        p.draw(0, 0);
        return p.result;
    }
    template <class Panel> int32_t right_click(Panel& p, int32_t x, int32_t y) {
        hover(x, y);
        p.draw(0, 0);
        apply({x, y, false, false, false, true, true, false});
        p.draw(0, 0);
        apply({x, y, false, false, false, false, false, true});
        p.draw(0, 0);
        return p.result;
    }
    // The centre of a menu item.
    static std::pair<int32_t, int32_t> centre(menu* m, int index) {
        menuitem* item = m->get_item(index);
        return {item->x + item->width() / 2, item->y + item->height() / 2};
    }
    static std::string normal_sprite(menu* m, int index) {
        auto* item = static_cast<spritem*>(m->get_item(index));
        return item && item->states[SPRITEM_NORMAL] ? item->states[SPRITEM_NORMAL]->fileName : "";
    }

    std::unique_ptr<TackleBox> box;
};

TEST_F(PanelTest, BaitPanelShowsBaitsWithStockAndEnablesThoseTheLureTakes) {
    int32_t amounts[10] = {3, 0, 2, 0, 5, 1, 0, 0, 4, 2};
    box->setBaitAmounts(amounts);
    BaitPanel panel(box.get());
    // Close button first, then baits 0, 2, 4, 5, 8, 9 in their grid places.
    ASSERT_EQ(panel.buttons->item_count(), 7);
    EXPECT_EQ(panel.buttons->get_item(0)->x, 237);
    const int32_t numbers[6] = {0, 2, 4, 5, 8, 9};
    const int32_t xs[6] = {9, 104, 197, 9, 150, 197};
    const int32_t ys[6] = {9, 9, 9, 108, 108, 108};
    for (int i = 0; i < 6; ++i) {
        const menuitem* b = panel.buttons->get_item(i + 1);
        EXPECT_EQ(static_cast<const BaitItem*>(b->userData)->number, numbers[i]);
        EXPECT_EQ(b->x, xs[i]);
        EXPECT_EQ(b->y, ys[i]);
    }
    // A maggot jig takes maggots and worms (kinds 0 and 1) only.
    panel.updateButtons(box->lure(0, 0));
    const int enabled[6] = {1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(panel.buttons->get_item(i + 1)->selectable, enabled[i]) << i;
    // No lure: every bait off. A bait used up is off at once and gone after
    // the next refresh.
    panel.updateButtons(nullptr);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(panel.buttons->get_item(i)->selectable, 0);
    box->bait(0)->setAmount(0);
    panel.updateButtons(box->lure(0, 0));
    EXPECT_EQ(panel.buttons->get_item(1)->selectable, 0);
    panel.refresh(box.get());
    EXPECT_EQ(panel.buttons->item_count(), 6);
}

TEST_F(PanelTest, BaitPanelResultsFromClicks) {
    BaitPanel panel(box.get());
    panel.updateButtons(box->lure(2, 4));     // the charr spoon: maggots, worms, shrimps
    auto [bx, by] = centre(panel.buttons, 6); // bait 5, the shrimp
    EXPECT_EQ(left_click(panel, bx, by), BAIT_PANEL_CHOSEN);
    EXPECT_EQ(panel.chosenBait(), 5);
    auto [cx, cy] = centre(panel.buttons, 0);
    EXPECT_EQ(left_click(panel, cx, cy), BAIT_PANEL_CLOSE);
    // A right click anywhere closes it; a disabled bait gives nothing.
    EXPECT_EQ(right_click(panel, 500, 500), BAIT_PANEL_CLOSE);
    auto [px, py] = centre(panel.buttons, 7); // paste: not taken
    EXPECT_EQ(left_click(panel, px, py), PANEL_NOTHING);
    panel.chosenIndex = 0;
    EXPECT_EQ(panel.chosenBait(), -1);
    panel.chosenIndex = -1;
    EXPECT_EQ(panel.chosenBait(), -1);
}

TEST_F(PanelTest, LurePanelMarksTheCarryingRodAndAnswersByWhereTheLureIs) {
    LurePanel panel(box.get());
    EXPECT_EQ(panel.shownTab, 0);
    EXPECT_EQ(panel.tabBar->get_item(0)->visible, 0);
    // Tab 0: lure 0 is on rod 1 (active); lure 1 on no rod.
    int on1 = -1, free1 = -1;
    menu* m = panel.lureMenus[0];
    for (int i = 0; i < m->item_count(); ++i) {
        if ((m->get_item(i)->freeWord & 0xFF) == 0) on1 = i;
        if ((m->get_item(i)->freeWord & 0xFF) == 1) free1 = i;
    }
    ASSERT_GE(on1, 0);
    ASSERT_GE(free1, 0);
    EXPECT_NE(normal_sprite(m, on1).find("rod/p1nr1.spr"), std::string::npos)
        << normal_sprite(m, on1);
    EXPECT_NE(normal_sprite(m, free1).find("buttons/p2n.spr"), std::string::npos);
    // Lost lures have no button shown.
    for (int i = 0; i < m->item_count(); ++i)
        EXPECT_EQ(m->get_item(i)->visible != 0,
                  box->isLureAvailable(0, m->get_item(i)->freeWord & 0xFF));

    // The active rod's own lure only closes; a free lure is put on (1), a
    // right click puts it on without bait (6).
    auto [ox, oy] = centre(m, on1);
    EXPECT_EQ(left_click(panel, ox, oy), LURE_PANEL_CLOSE);
    auto [fx, fy] = centre(m, free1);
    EXPECT_EQ(left_click(panel, fx, fy), LURE_PANEL_PUT_ON);
    EXPECT_EQ(panel.chosenLure, 1);
    EXPECT_EQ(right_click(panel, fx, fy), LURE_PANEL_MIRRORED);

    // Moved to rod 2 the lure's button is replaced in place by the rod-2 look;
    // from rod 0 it is then a lure on another rod: 2 on a left click, 1 on a
    // right one.
    box->setActiveRod(2);
    box->selectLure(0, 0, LURE_CHOICE_SETUP);
    const int32_t oldX = m->get_item(on1)->x, oldY = m->get_item(on1)->y;
    panel.refresh(box.get());
    EXPECT_NE(normal_sprite(m, on1).find("rod/p1nr2.spr"), std::string::npos);
    EXPECT_EQ(m->get_item(on1)->x, oldX);
    EXPECT_EQ(m->get_item(on1)->y, oldY);
    box->setActiveRod(0);
    EXPECT_EQ(left_click(panel, ox, oy), LURE_PANEL_TO_ROD);
    EXPECT_EQ(right_click(panel, ox, oy), LURE_PANEL_PUT_ON);

    // A long press counts as a click that is not a left release.
    hover(fx, fy);
    panel.draw(0, 0);
    press(fx, fy);
    set_time(100);
    panel.draw(0, 0);
    hold(fx, fy);
    set_time(1700);
    panel.draw(0, 0);
    EXPECT_EQ(panel.result, LURE_PANEL_MIRRORED);
}

TEST_F(PanelTest, LurePanelTabsAndClose) {
    LurePanel panel(box.get());
    panel.selectTab(2);
    EXPECT_EQ(panel.shownTab, 2);
    for (int bad : {-1, 3, 2}) {
        panel.selectTab(bad);
        EXPECT_EQ(panel.shownTab, 2);
        EXPECT_EQ(panel.tabBar->get_item(2)->visible, 0);
        EXPECT_EQ(panel.tabBar->get_item(0)->visible, 1);
    }
    // Pressing a tab shows it at once; the close button gives 5.
    auto [tx, ty] = centre(panel.tabBar, 1);
    hover(tx, ty);
    panel.draw(0, 0);
    press(tx, ty);
    panel.draw(0, 0);
    EXPECT_EQ(panel.shownTab, 1);
    release(tx, ty);
    panel.draw(0, 0);
    auto [cx, cy] = centre(panel.tabBar, 3);
    EXPECT_EQ(left_click(panel, cx, cy), LURE_PANEL_CLOSE);
}

TEST_F(PanelTest, RodPanelChoosesAnotherRodAndClosesOnTheActiveOne) {
    box->rods[2]->owned = 0;
    RodPanel panel(box.get());
    ASSERT_EQ(panel.buttons->item_count(), 4); // close and rods 0, 1, 3
    EXPECT_EQ(panel.buttons->get_item(3)->x, 186);
    auto [ax, ay] = centre(panel.buttons, 2); // rod 1, the active one
    EXPECT_EQ(left_click(panel, ax, ay), ROD_PANEL_CLOSE);
    auto [bx, by] = centre(panel.buttons, 3);
    EXPECT_EQ(left_click(panel, bx, by), ROD_PANEL_CHOSEN);
    EXPECT_EQ(panel.chosenRod(), 3);
    EXPECT_EQ(right_click(panel, 600, 400), ROD_PANEL_CLOSE);
    panel.selectRod(0);
    EXPECT_EQ(panel.chosenRod(), 0);
    panel.selectRod(2); // not in the rack: unchanged
    EXPECT_EQ(panel.chosenRod(), 0);
    panel.chosenIndex = 0;
    EXPECT_EQ(panel.chosenRod(), -1);
}

TEST_F(PanelTest, PanelsRefreshedFromNoBoxHoldNoPointerIntoIt) {
    auto temporary = std::make_unique<TackleBox>();
    BaitPanel bait(temporary.get());
    LurePanel lure(temporary.get());
    RodPanel rod(temporary.get());
    bait.refresh(nullptr);
    lure.refresh(nullptr);
    rod.refresh(nullptr);
    temporary.reset();
    EXPECT_EQ(bait.box, nullptr);
    EXPECT_EQ(bait.buttons->item_count(), 1);
    EXPECT_EQ(rod.buttons->item_count(), 1);
    for (menu* m : lure.lureMenus)
        for (int i = 0; i < m->item_count(); ++i)
            EXPECT_EQ(m->get_item(i)->visible, 0);
    // They still step and draw, and fill again from a real box.
    EXPECT_EQ(left_click(lure, 40, 80), PANEL_NOTHING);
    EXPECT_EQ(left_click(bait, 20, 20), PANEL_NOTHING);
    bait.refresh(box.get());
    EXPECT_GT(bait.buttons->item_count(), 1);
}

TEST_F(PanelTest, ViewBuildsItsPanelsInOrderWithProgressAndForgetsATemporaryBox) {
    IceWin view;
    ThreadTask task(nullptr);
    auto temporary = std::make_unique<TackleBox>();
    view.createTacklePanels(temporary.get(), &task, 20.0, 35.0);
    ASSERT_NE(view.lurePanel, nullptr);
    ASSERT_NE(view.baitPanel, nullptr);
    ASSERT_NE(view.rodPanel, nullptr);
    EXPECT_DOUBLE_EQ(task.progress, 35.0);
    EXPECT_EQ(view.baitPanel->box, temporary.get());
    // The same panels are refreshed from another box; a box they do not
    // show is not forgotten.
    LurePanel* lure = view.lurePanel;
    view.createTacklePanels(box.get(), nullptr, 0.0, 1.0);
    EXPECT_EQ(view.lurePanel, lure);
    view.forgetTackleBox(temporary.get());
    EXPECT_EQ(view.rodPanel->box, box.get());
    view.forgetTackleBox(box.get());
    EXPECT_EQ(view.lurePanel->box, nullptr);
    EXPECT_EQ(view.baitPanel->box, nullptr);
    EXPECT_EQ(view.rodPanel->box, nullptr);
}

// The three panels and the depth bar on the OpenGL device, as the hole view
// shows them, kept for review.
class PanelPicture : public picture_test::PictureTest {};

TEST_F(PanelPicture, PanelsAndDepthBarAsTheViewShowsThem) {
    open_gl();
    g_gameTimer = new Timer();
    pv_srand(9);
    TackleBox tackle;
    tackle.bait(3)->setAmount(0);
    BaitPanel bait(&tackle);
    bait.updateButtons(tackle.activeLure());
    LurePanel lure(&tackle);
    RodPanel rod(&tackle);
    DepthBar bar;
    bar.x = 1220;
    bar.y = 40;
    bar.setRange(7.0);
    bar.depth = 4.0;
    begin_picture(0x101820);
    bait.draw(20, 20);
    lure.draw(320, 20);
    rod.draw(20, 300);
    bar.draw();
    const surface_test::Pixels16 screen = end_picture("tackle_panels.png");
    ASSERT_EQ(screen.size(), 1280u * 720u);
    // The guide line runs from the top of the scale down to the marker.
    int32_t mx = 0, my = 0;
    bar.markerPosition(&mx, &my);
    const int32_t lineX = bar.x + bar.buttons->get_item(0)->width() / 2;
    const int32_t top = bar.y + bar.buttons->get_item(0)->height();
    int guide = 0;
    for (int32_t y = top + 2; y < my - 1; ++y)
        guide += surface_test::near_colour(screen[static_cast<size_t>(y) * 1280 + lineX], 0x80,
                                           0xD4, 0xF8, 24);
    EXPECT_GT(guide, (my - top) * 3 / 4);
    // A panel background is drawn where the bait panel stands.
    EXPECT_FALSE(surface_test::near_colour(screen[30 * 1280 + 25], 0x10, 0x18, 0x20, 6));
    delete g_gameTimer;
    g_gameTimer = nullptr;
}

} // namespace
