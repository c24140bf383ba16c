// Menus and their items: layout and hit-box growth, hover modes, clicks,
// labels, radio groups, long presses, dragging and the item kinds.
#include "ui/widgets/menu.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/widgets/menuitem.h"
#include "ui/widgets/objitem.h"
#include "ui_test_util.h"

namespace {

using namespace ui_test;

// An item of fixed size in a chosen hit-box class.
class BoxItem : public menuitem {
public:
    // The size is fixed by the test, so expected positions and hit boxes can be worked out by hand
    // without fonts or pictures.
    BoxItem(int32_t w, int32_t h, int cls = MENU_HITBOX_SPRITE, int type = 0)
        : menuitem(type), w_(w), h_(h), cls_(cls) {}
    int32_t width() override { return w_; }
    int32_t height() override { return h_; }
    int hitbox_class() const override { return cls_; }

private:
    int32_t w_, h_;
    int cls_;
};

// The tests drive a menu with whole frames, because much of its state, such as a hover or a drag,
// depends on what the frame before left behind.
class MenuTest : public WidgetTest {
protected:
    // One frame as an owner runs it: update, then draw at the offset.
    void frame(menu& m, const Frame& f, int32_t ox = 0, int32_t oy = 0) {
        // The input is set before the update reads it, and the draw comes last. An item can
        // therefore be hit from the frame after its first draw, not in the same one.
        apply(f);
        m.update();
        m.draw(ox, oy);
    }
    // Draws once so that items are hittable, with the pointer far away.
    void first_draw(menu& m) { frame(m, {-1000, -1000}); }
};

TEST_F(MenuTest, EmptyMenuDoesNothing) {
    menu m;
    // The press and the release both run through a menu without items, so each index must stay at
    // -1 and no click may be reported.
    press(10, 10);
    m.update();
    m.draw(0, 0);
    release(10, 10);
    m.update();
    EXPECT_EQ(m.clicked(), 0);
    EXPECT_EQ(m.item_under_mouse(), -1);
    EXPECT_EQ(m.press_state(), 0);
    EXPECT_EQ(m.long_press_item(), -1);
    // A null item is refused with -1 and does not add to the count.
    EXPECT_EQ(m.add_item(nullptr), -1);
    EXPECT_EQ(m.item_count(), 0);
}

TEST_F(MenuTest, AddingAdvancesTheRunningPosition) {
    menu m;
    m.centre = true;
    m.add_item_at(100, 50, new BoxItem(20, 10));
    m.add_item(new BoxItem(40, 30));
    // With centring on, x is the running position less half the width: 100 - 20 / 2 = 90 here, and
    // 100 - 40 / 2 = 80 for the wider item below.
    EXPECT_EQ(m.get_item(0)->x, 90); // centred on 100
    EXPECT_EQ(m.get_item(0)->y, 50);
    EXPECT_EQ(m.get_item(1)->x, 80);
    // The next y is the previous y plus the item's height plus the vertical step, which is 5
    // unless it is set.
    EXPECT_EQ(m.get_item(1)->y, 50 + 10 + 5);
    m.centre = false;
    m.advanceByWidth = true;
    m.advanceByHeight = false;
    m.stepX = 2;
    m.add_item_at(0, 0, new BoxItem(20, 10));
    m.add_item(new BoxItem(20, 10));
    // Advancing by width gives 0 + 20 + 2 = 22. With the height switched off, y still moves by the
    // step alone, hence the 5 below.
    EXPECT_EQ(m.get_item(3)->x, 22);
    EXPECT_EQ(m.get_item(3)->y, 5);
    // An index past the end gives null from the getter and -1 from the calls that change an item.
    EXPECT_EQ(m.get_item(9), nullptr);
    EXPECT_EQ(m.enable_item(9), -1);
    // A refused item stays the caller's.
    auto spare = std::make_unique<BoxItem>(1, 1);
    // The menu takes over the items it accepts. Here the index is refused, so the unique_ptr must
    // still be the owner and frees the item.
    EXPECT_EQ(m.replace_item(-1, spare.get()), -1);
}

TEST_F(MenuTest, LoneSmallItemGrowsToTheTarget) {
    menu m;
    // The 20 x 10 box grows to 70 in both directions: (70 - 20) / 2 = 25 on the left and right,
    // (70 - 10) / 2 = 30 above and below. That gives x 75 to 145 and y 70 to 140, with both ends
    // counted as hits.
    m.add_item_at(100, 100, new BoxItem(20, 10));
    first_draw(m);
    struct Case {
        int32_t x, y;
        bool hit;
    } cases[] = {
        {75, 105, true}, {74, 105, false}, {145, 105, true}, {146, 105, false},
        {110, 70, true}, {110, 69, false}, {110, 140, true}, {110, 141, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        hover(c.x, c.y);
        EXPECT_EQ(m.get_item(0)->hit_test(), c.hit ? 1 : 0);
    }
}

TEST_F(MenuTest, NeighboursShareTheGapBetweenThem) {
    menu m;
    m.stepY = 10;
    m.add_item_at(0, 0, new BoxItem(60, 20, MENU_HITBOX_TEXT));
    m.add_item(new BoxItem(60, 20, MENU_HITBOX_TEXT)); // at y 30
    // The margins are worked out by the layout call alone; no draw is needed to read them.
    m.layout();
    // The gap from 20 to 30 is split so that no row belongs to both items: the upper one ends at
    // row 24 and the lower one starts at 30 - 5 = 25.
    EXPECT_EQ(m.get_item(0)->bottomExtent, 20 + 4);
    EXPECT_EQ(m.get_item(1)->topMargin, 5);
    EXPECT_EQ(m.get_item(0)->leftMargin, 45); // no horizontal neighbour: (150 - 60) / 2
}

TEST_F(MenuTest, ItemNeverHitBeforeItsFirstDraw) {
    menu m;
    m.add_item_at(0, 0, new BoxItem(20, 20));
    hover(5, 5);
    // The pointer is already on the item, but this update runs before any draw and must not find
    // it; the same pointer finds it once the draw below has run.
    m.update();
    EXPECT_EQ(m.item_under_mouse(), -1);
    m.draw(0, 0);
    m.update();
    EXPECT_EQ(m.item_under_mouse(), 0);
    EXPECT_EQ(m.hovered, 0);
}

TEST_F(MenuTest, LabelIsReportedUnderThePointerButNeverHoveredOrClicked) {
    menu m;
    m.add_item_at(0, 0, new BoxItem(20, 20, MENU_HITBOX_SPRITE, MENUITEM_LABEL));
    first_draw(m);
    // A full press and release on the label, the sequence that counts as a click on a normal item.
    frame(m, {5, 5, true, true});
    frame(m, {5, 5, false, false, true});
    // The hovered index and the item under the pointer are separate results: a label fills in the
    // second and leaves the first at -1.
    EXPECT_EQ(m.hovered, -1);
    EXPECT_EQ(m.clicked(), 0);
    EXPECT_EQ(m.item_under_mouse(), 0);
}

TEST_F(MenuTest, ClickOnAHoveredItem) {
    menu m;
    m.add_item_at(0, 0, new BoxItem(20, 20));
    first_draw(m);
    frame(m, {5, 5, true, true});
    // The press alone is no click; it is reported in the frame of the release.
    EXPECT_EQ(m.clicked(), 0);
    frame(m, {5, 5, false, false, true});
    EXPECT_EQ(m.clicked(), 1);
    // The same sequence with the right button, which reports 2 where the left one reports 1.
    frame(m, {5, 5, false, false, false, true, true});
    frame(m, {5, 5, false, false, false, false, false, true});
    EXPECT_EQ(m.clicked(), 2);
    EXPECT_EQ(menu_mouse_click(), 2);
}

TEST_F(MenuTest, HoverModes) {
    // Two items 200 pixels apart: A at x 0, B at x 200.
    struct Case {
        int32_t mode;
        bool hoverBWithoutPress;
        bool clickOnBAfterPressOnA;
    } cases[] = {
        {MENU_HOVER_ANY, true, true},
        {MENU_HOVER_LATCHED_ONLY, false, false},
        {MENU_HOVER_WHILE_LATCHED, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new menu for each mode, so that no latch or hover is carried over from the case
        // before.
        menu m;
        m.hoverMode = c.mode;
        m.add_item_at(0, 0, new BoxItem(20, 20));
        m.add_item_at(200, 0, new BoxItem(20, 20));
        first_draw(m);
        frame(m, {205, 5});
        EXPECT_EQ(m.hovered == 1, c.hoverBWithoutPress);
        // The press latches A, then the pointer is moved to B with the button still down. B is a
        // candidate in this frame only if the mode lets the hover leave the latched item.
        frame(m, {5, 5, true, true});
        frame(m, {205, 5, true});
        // Whatever the mode, A must lose its hover once the pointer has left it; the modes differ
        // in whether B takes over.
        EXPECT_NE(m.hovered, 0);
        frame(m, {205, 5, false, false, true});
        EXPECT_EQ(m.clicked() == 1, c.clickOnBAfterPressOnA);
    }
}

TEST_F(MenuTest, RadioGroupKeepsOneChosenMember) {
    menu m;
    for (int i = 0; i < 3; ++i) {
        m.add_item_at(i * 100, 0, new BoxItem(20, 20));
        // The shared id is what makes the three items a group; the fourth item keeps its own and
        // must not be touched by a choice among them.
        m.get_item(i)->id = 7;
    }
    m.add_item_at(400, 0, new BoxItem(20, 20)); // not in the group
    first_draw(m);
    EXPECT_EQ(m.chosen_index_in_group(7), -1);
    frame(m, {105, 5, true, true});
    frame(m, {105, 5, false, false, true});
    EXPECT_EQ(m.chosen_index_in_group(7), 1);
    // The chosen member is the one that is not selectable, so it cannot be clicked again. Choosing
    // another member makes it selectable once more, as checked below.
    EXPECT_EQ(m.get_item(1)->selectable, 0);
    frame(m, {205, 5, true, true});
    frame(m, {205, 5, false, false, true});
    EXPECT_EQ(m.chosen_index_in_group(7), 2);
    EXPECT_EQ(m.get_item(1)->selectable, 1);
    EXPECT_EQ(m.get_item(3)->selectable, 1);
}

TEST_F(MenuTest, LongPressAfterFifteenHundredMilliseconds) {
    menu m;
    m.add_item_at(0, 0, new BoxItem(20, 20));
    m.add_item_at(200, 0, new BoxItem(20, 20));
    first_draw(m);
    // The clock is set before the press, as the count runs from there. At 2500 exactly 1500 ms
    // have passed, which is not yet enough; at 2501 it is 1501 and the item is reported.
    set_time(1000);
    frame(m, {5, 5, true, true});
    EXPECT_EQ(m.press_state(), 1);
    set_time(2500);
    frame(m, {5, 5, true});
    EXPECT_EQ(m.long_press_item(), -1);
    set_time(2501);
    frame(m, {5, 5, true});
    EXPECT_EQ(m.long_press_item(), 0);
    // Moving to the other item restarts the count.
    frame(m, {205, 5, true});
    EXPECT_EQ(m.long_press_item(), -1);
    // The count began again at 2501 when the pointer reached the second item, so 4002 is 1501 ms
    // later.
    set_time(4002);
    frame(m, {205, 5, true});
    EXPECT_EQ(m.long_press_item(), 1);
    // Off every item while held: state 2; released: 0.
    frame(m, {600, 300, true});
    EXPECT_EQ(m.press_state(), 2);
    frame(m, {600, 300, false, false, true});
    EXPECT_EQ(m.press_state(), 0);
}

TEST_F(MenuTest, DragStartsBeyondFivePixels) {
    // Five pixels is still a click and six is a drag, so the two values stand on either side of
    // the limit.
    for (int32_t move : {5, 6}) {
        SCOPED_TRACE(move);
        menu m;
        m.set_drag_mode(true);
        m.add_item_at(100, 100, new BoxItem(20, 20));
        first_draw(m);
        frame(m, {105, 105, true, true});
        frame(m, {105 + move, 105, true});
        EXPECT_EQ(m.draggedIndex, move > 5 ? 0 : -1);
        frame(m, {105 + move + 10, 105, true});
        // For a move of 6 the pointer is at 121, and the item keeps the 5 pixels between its
        // corner and the press point: 121 - 5 = 116. For a move of 5 the pointer passes the limit
        // only in this frame, and the item still stands at 100.
        EXPECT_EQ(m.get_item(0)->x, move > 5 ? 100 + move + 10 : 100);
        // Released: the owner reads the position in the release frame, then it goes back.
        frame(m, {105 + move + 10, 105, false, false, true});
        // One more frame after the release is needed before the item is back at its place and the
        // dragged index is cleared.
        frame(m, {105 + move + 10, 105});
        EXPECT_EQ(m.draggedIndex, -1);
        EXPECT_EQ(m.get_item(0)->x, 100);
    }
}

TEST_F(MenuTest, DragModeOffPutsTheItemBack) {
    menu m;
    m.set_drag_mode(true);
    m.add_item_at(100, 100, new BoxItem(20, 20));
    first_draw(m);
    frame(m, {105, 105, true, true});
    frame(m, {150, 150, true});
    frame(m, {160, 150, true});
    // The press was 5 pixels inside the item, so the pointer at 160 puts it at 155.
    EXPECT_EQ(m.get_item(0)->x, 155);
    // Switching the mode off in mid-drag restores the place at once, without waiting for a release
    // or another frame.
    m.set_drag_mode(false);
    EXPECT_EQ(m.get_item(0)->x, 100);
    EXPECT_EQ(m.draggedIndex, -1);
}

TEST_F(MenuTest, ReplaceKeepsPlaceAndFlags) {
    menu m;
    m.add_item_at(30, 40, new BoxItem(20, 20));
    // Both flags are moved off their defaults first, otherwise a new item that had simply kept its
    // own would pass the checks.
    m.disable_item(0);
    m.get_item(0)->pointerOnlyHit = false;
    EXPECT_EQ(m.replace_item(0, new BoxItem(5, 5)), 0);
    // The item is fetched again after the exchange, since this must be the new one with the old
    // one's place and flags.
    menuitem* item = m.get_item(0);
    EXPECT_EQ(item->x, 30);
    EXPECT_EQ(item->y, 40);
    EXPECT_EQ(item->selectable, 0);
    EXPECT_FALSE(item->pointerOnlyHit);
    EXPECT_EQ(m.replace_item(0, nullptr), -1);
}

TEST_F(MenuTest, PressPointMustLieInTheBoxWhenAsked) {
    menu m;
    m.add_item_at(100, 100, new BoxItem(20, 10));
    // With this flag off, the point where the button went down must lie in the box as well as the
    // pointer.
    m.get_item(0)->pointerOnlyHit = false;
    first_draw(m);
    press(0, 0);
    // The pointer is now inside the item, but the press began at 0,0, so there is no hit.
    hold(105, 105);
    EXPECT_EQ(m.get_item(0)->hit_test(), 0);
    apply({105, 105, true, false, false, true});
    EXPECT_EQ(m.get_item(0)->hit_test(), 1); // the right button held lifts the rule
}

TEST_F(MenuTest, TextItemHighlightWaitsForThePointer) {
    menu m;
    // The menu owns the item; the static_cast below is only a typed view of it and must not
    // outlive the menu.
    m.add_item_at(0, 0, new fontitem(&testFont, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C, 0, "Play"));
    auto* item = static_cast<fontitem*>(m.get_item(0));
    EXPECT_EQ(item->width(), testFont.text_width("Play"));
    EXPECT_EQ(item->height(), testFont.text_height("Play"));
    first_draw(m);
    frame(m, {5, 5});
    // The pointer still lies on the item, but while this flag is set the highlight is withheld
    // until the left button was held in the frame before.
    g_pointerUnseen = 1;
    m.update();
    EXPECT_EQ(item->highlighted, 0);
    g_leftButton.previousHeld = 1;
    m.update();
    EXPECT_EQ(item->highlighted, 1);
    g_pointerUnseen = 0;
    g_leftButton.previousHeld = 0;
    m.update();
    EXPECT_EQ(item->highlighted, 1);
    // The last style makes an item of the same font and colours.
    std::unique_ptr<fontitem> same(fontitem::fontitem_with_last_style("x", MENUITEM_LABEL));
    EXPECT_EQ(same->fnt, &testFont);
    // The third colour given to the first item above is its highlight colour, and the new item
    // must have taken it over.
    EXPECT_EQ(same->highlightColour, 0xFFFF9Cu);
    EXPECT_EQ(same->selectable, 0);
    // Long texts are cut.
    std::string longText(400, 'a');
    std::unique_ptr<fontitem> cut(new fontitem(&testFont, 1, 2, 3, 0, longText.c_str()));
    // The 400 characters are cut to 249, which with the closing zero makes 250 bytes.
    EXPECT_EQ(std::strlen(cut->text), 249u);
}

TEST_F(MenuTest, SpriteItemStatesAndFallbacks) {
    // The test owns the sprites and declares them before the menu, so the menu and its item are
    // destroyed first and do not hold pointers to deleted sprites.
    std::unique_ptr<sprite> normal(make_sprite(20, 10, 4));
    std::unique_ptr<sprite> hi(make_sprite(20, 10));
    std::unique_ptr<sprite> broken(new sprite()); // failed to load: no frames
    menu m;
    m.add_item_at(0, 0,
                  spritem::spritem_from_sprites(normal.get(), hi.get(), broken.get(), nullptr, 0));
    auto* item = static_cast<spritem*>(m.get_item(0));
    EXPECT_EQ(item->width(), 20);
    first_draw(m);
    frame(m, {5, 5});
    // The checks compare pointers, which shows which of the sprites is in use and not merely one
    // of the same size.
    EXPECT_EQ(item->current, hi.get());
    frame(m, {5, 5, true, true});
    EXPECT_EQ(item->current, hi.get()); // no pressed sprite: the highlighted one
    frame(m, {500, 500});
    EXPECT_EQ(item->current, normal.get());
    // Disabled without a usable disabled sprite: never null.
    m.disable_item(0);
    frame(m, {500, 500});
    EXPECT_EQ(item->current, normal.get());
    // A scale changes the size.
    item->set_sprite_scale(2.0f, 1.5f);
    // The scale applies to the 20 x 10 sprite on each axis separately: 20 * 2.0 = 40 and 10 * 1.5
    // = 15.
    EXPECT_EQ(item->width(), 40);
    EXPECT_EQ(item->height(), 15);
    // A missing file leaves the states empty: 10 x 10, nothing drawn.
    std::unique_ptr<spritem> none(
        new spritem("gfx\\spr/nothing/here.spr", nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(none->current, nullptr);
    EXPECT_EQ(none->width(), 10);
    none->draw(0, 0);
}

TEST_F(MenuTest, FixedFramesPauseTheSpriteAndMinusOneResumesIt) {
    std::unique_ptr<sprite> s(make_sprite(20, 10, 4));
    s->animated = 1;
    menu m;
    m.add_item_at(0, 0, spritem::spritem_from_sprites(s.get(), nullptr, nullptr, nullptr, 0));
    auto* item = static_cast<spritem*>(m.get_item(0));
    // The first number is for the normal state and the second for the highlighted one. A state
    // with -1 has no fixed frame and lets the animation run.
    item->set_state_frames(-1, 3, 1, 4);
    first_draw(m);
    frame(m, {5, 5});
    // Highlighted, the item holds frame 3. The sprite has to stop playing, or the animation would
    // carry it past that frame.
    EXPECT_EQ(s->play, 0);
    EXPECT_EQ(s->currentFrame, 3);
    frame(m, {500, 500});
    EXPECT_EQ(s->play, 1);
}

TEST_F(MenuTest, SpriteItemCopiesAnotherItemsState) {
    std::unique_ptr<sprite> a(make_sprite(20, 10)), b(make_sprite(20, 10));
    std::unique_ptr<spritem> from(
        spritem::spritem_from_sprites(a.get(), b.get(), nullptr, nullptr, 0));
    std::unique_ptr<spritem> to(
        spritem::spritem_from_sprites(a.get(), b.get(), nullptr, nullptr, 0));
    // Every value differs from what the second item was built with, so a value that is not copied
    // shows up. Both items use the same two sprites, so comparing the current pointers is
    // meaningful.
    from->x = 7;
    from->y = 9;
    from->selectable = 0;
    from->current = b.get();
    to->copy_state_from(*from);
    EXPECT_EQ(to->x, 7);
    EXPECT_EQ(to->y, 9);
    EXPECT_EQ(to->selectable, 0);
    EXPECT_EQ(to->current, b.get());
    std::unique_ptr<spritem> framed(
        spritem::spritem_from_frames("gfx\\spr/slider/tiny_f.spr", 2, 3, 4, 5, 0));
    ASSERT_NE(framed->current, nullptr);
    // The third number is the frame of the disabled state, and the first one, 2, is the frame in
    // force right after construction.
    EXPECT_EQ(framed->frames[SPRITEM_DISABLED], 4);
    EXPECT_EQ(framed->fixedFrame, 2);
}

TEST_F(MenuTest, CheckItemTogglesOnClickAndShowsItsState) {
    menu m;
    m.add_item_at(0, 0, new checkitem(0, false));
    auto* box = static_cast<checkitem*>(m.get_item(0));
    // Asserted and not just expected, because the lines after it go through these pointers.
    ASSERT_NE(box->boxes[0], nullptr);
    ASSERT_NE(box->boxes[0]->current, nullptr) << "chk_b1.spr is installed";
    EXPECT_GT(box->width(), 0);
    first_draw(m);
    frame(m, {2, 2, true, true});
    frame(m, {2, 2, false, false, true});
    // The box toggles on the complete click: one press and release turn the initial false into
    // true.
    EXPECT_TRUE(box->checked);
    m.disable_item(0);
    frame(m, {2, 2, true, true});
    frame(m, {2, 2, false, false, true});
    // The same click on the disabled item must leave it checked; a toggle would have made it
    // false.
    EXPECT_TRUE(box->checked);
    std::unique_ptr<checkitem> plain(new checkitem(5, true));
    EXPECT_EQ(plain->width(), 10);
    // There is nothing to compare here; the draw only has to return.
    plain->draw(0, 0);
}

} // namespace

namespace {

using namespace ui_test;

class ObjItemTest : public WidgetTest {};

TEST_F(ObjItemTest, HitBoxIsTheProjectedBoxWithStrictBounds) {
    // The cast picks the constructor that takes an object pointer. Without an object there is
    // nothing to project, so the box is set by hand below.
    objitem item(static_cast<obj_3d*>(nullptr), 0, MENUITEM_NORMAL);
    hover(50, 50);
    EXPECT_EQ(item.hit_test(), 0); // never drawn, never measured
    item.drawn = true;
    item.minX = 40;
    item.maxX = 60;
    item.minY = 45;
    item.maxY = 55;
    EXPECT_EQ(item.hit_test(), 1);
    // The pointer lies exactly on minX. The edges are outside the box, so 40 is no hit while 50
    // is.
    hover(40, 50);
    EXPECT_EQ(item.hit_test(), 0);
    EXPECT_EQ(item.width(), 20);
    // Away from the pointer it turns back to its rest angles.
    item.angles[0] = 33.0f;
    item.restAngles[0] = 5.0f;
    // The pointer is still at 40,50 and so outside; one update is enough to bring the angle from
    // 33 to 5.
    item.update(false, false, false);
    EXPECT_EQ(item.angles[0], 5.0f);
    EXPECT_EQ(item.highlighted, 0);
    hover(50, 50);
    item.update(false, false, false);
    EXPECT_EQ(item.highlighted, 1);
}

} // namespace
