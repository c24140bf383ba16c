// Scroll menus and scroll bars: the window of rows, wheel clamp, held-arrow
// repeat, the thumb of tiny tracks, snapping and touch dragging.
#include "ui/widgets/scroll_menu.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui_test_util.h"

namespace {

using namespace ui_test;

class Row : public menuitem {
public:
    Row() : menuitem(MENUITEM_NORMAL) {}
    int32_t width() override { return 100; }
    int32_t height() override { return 15; }
    int hitbox_class() const override { return MENU_HITBOX_TEXT; }
};

class Arrow : public menuitem {
public:
    Arrow() : menuitem(MENUITEM_NORMAL) {}
    int32_t width() override { return 20; }
    int32_t height() override { return 20; }
    int hitbox_class() const override { return MENU_HITBOX_SPRITE; }
};

class ScrollMenuTest : public WidgetTest {
protected:
    // rows items 20 pixels apart from (0, 0), visible of them shown, with
    // arrows at (300, 0) and (300, 200) and a bar.
    std::unique_ptr<scroll_menu> make(int rows, int visible, bool arrows = false) {
        auto m = std::make_unique<scroll_menu>();
        m->stepY = 5;
        for (int i = 0; i < rows; ++i)
            m->add_item(new Row());
        if (arrows) {
            auto* a = new menu();
            a->advanceByHeight = false;
            a->add_item_at(300, 0, new Arrow());
            a->add_item_at(300, 200, new Arrow());
            m->set_arrows(a);
        }
        m->set_scrollbar(new scrollbar());
        m->bar->offsetX = 400;
        m->set_visible_rows(visible, 0);
        return m;
    }
    void frame(scroll_menu& m, const Frame& f) {
        apply(f);
        m.update();
        m.draw(0, 0);
    }
};

TEST_F(ScrollMenuTest, WindowShowsOnlyItsRowsInTheirSlots) {
    auto m = make(20, 10);
    EXPECT_EQ(m->visibleRows, 10);
    m->rowOffsets[12] = 7;
    m->scroll(5);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const bool inside = i >= 5 && i < 15;
        EXPECT_EQ(m->get_item(i)->visible, inside ? 1 : 0);
        if (inside) {
            EXPECT_EQ(m->get_item(i)->y, (i - 5) * 20 + (i == 12 ? 7 : 0));
        }
    }
    frame(*m, {10, 5});
    EXPECT_EQ(m->item_under_mouse(), 5); // hidden rows are never reported
    EXPECT_EQ(m->bar->current_row(), 5);
    // Fewer rows than the window: the whole list.
    auto few = make(3, 10);
    EXPECT_EQ(few->visibleRows, 3);
}

TEST_F(ScrollMenuTest, WheelNeverScrollsPastTheLastWindow) {
    struct Case {
        int32_t first, wheel, expected;
    } cases[] = {{10, 1, 10}, {9, 1, 10}, {0, 3, 3}, {2, -5, 0}, {0, 50, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.wheel);
        auto m = make(20, 10);
        m->scroll(c.first);
        frame(*m, {-100, -100, false, false, false, false, false, false, c.wheel});
        EXPECT_EQ(m->firstRow, c.expected);
    }
    auto m = make(20, 10);
    m->wheelMode = SCROLL_WHEEL_WHILE_CHOSEN;
    frame(*m, {-100, -100, false, false, false, false, false, false, 2});
    EXPECT_EQ(m->firstRow, 0);
    for (menuitem* item : m->items)
        item->id = 0;
    m->get_item(1)->selectable = 0;
    frame(*m, {-100, -100, false, false, false, false, false, false, 2});
    EXPECT_EQ(m->firstRow, 2);
}

TEST_F(ScrollMenuTest, HeldArrowRepeatsAfterFiveHundredThenEverySeventy) {
    auto m = make(14, 10, true);
    frame(*m, {-100, -100}); // first draw of the arrows
    set_time(1000);
    frame(*m, {305, 205, true, true});
    EXPECT_EQ(m->firstRow, 1);
    set_time(1499);
    frame(*m, {305, 205, true});
    EXPECT_EQ(m->firstRow, 1);
    set_time(1500);
    frame(*m, {305, 205, true});
    EXPECT_EQ(m->firstRow, 2);
    set_time(1569);
    frame(*m, {305, 205, true});
    EXPECT_EQ(m->firstRow, 2);
    set_time(1570);
    frame(*m, {305, 205, true});
    EXPECT_EQ(m->firstRow, 3);
    set_time(1640);
    frame(*m, {305, 205, true});
    EXPECT_EQ(m->firstRow, 4);
    // The end: the down arrow is disabled and the list stays.
    set_time(1710);
    frame(*m, {305, 205, true});
    EXPECT_EQ(m->firstRow, 4);
    EXPECT_EQ(m->arrowMenu->get_item(1)->selectable, 0);
    EXPECT_EQ(m->arrowMenu->get_item(0)->selectable, 1);
    // Released: the delay is back at 500.
    frame(*m, {305, 205, false, false, true});
    frame(*m, {305, 205});
    EXPECT_EQ(m->repeatDelay, SCROLL_REPEAT_FIRST_MS);
    EXPECT_EQ(m->repeatTimer, 0u);
}

TEST_F(ScrollMenuTest, ThumbOfATinyTrackStaysUsable) {
    scrollbar bar;
    bar.length = 100;
    bar.set_counts(10, 1000);
    EXPECT_EQ(bar.thumbLength, 3);
    EXPECT_EQ(bar.freeTrack, 97);
    bar.set_row(990);
    EXPECT_EQ(bar.current_row(), 990);
    // A track of 3 pixels or less leaves no free track; rows still convert.
    for (int32_t length : {3, 2, 0}) {
        SCOPED_TRACE(length);
        scrollbar tiny;
        tiny.length = length;
        tiny.set_counts(5, 50);
        tiny.set_row(20);
        EXPECT_GE(tiny.current_row(), 0);
        EXPECT_LE(tiny.current_row(), 45);
        EXPECT_GE(tiny.thumbPos, 0);
    }
    scrollbar none;
    none.set_counts(10, 10);
    none.set_row(3);
    EXPECT_EQ(none.current_row(), 0);
}

TEST_F(ScrollMenuTest, ReleasedThumbSnapsToTheNearerRow) {
    auto m = make(20, 10);
    scrollbar& bar = *m->bar;
    frame(*m, {-100, -100});
    // Track 100, thumb 50, free 50 over a range of 10: 5 pixels a row.
    ASSERT_EQ(bar.thumbLength, 50);
    frame(*m, {405, 10, true, true});
    frame(*m, {405, 10, true}); // the requested drag state takes effect at draw
    frame(*m, {405, 22, true}); // 12 pixels: between rows 2 and 3
    EXPECT_EQ(bar.thumbPos, 12);
    frame(*m, {405, 22, false, false, true});
    EXPECT_EQ(bar.thumbPos, 10);
    EXPECT_EQ(m->firstRow, 2);
    frame(*m, {405, 22});
    EXPECT_EQ(bar.dragState, SCROLLBAR_IDLE);
}

TEST_F(ScrollMenuTest, TouchDragMovesOneRowPerNineteenPixels) {
    auto m = make(40, 10);
    scrollbar& bar = *m->bar;
    bar.touchWidth = 300;
    bar.touchHeight = 300;
    frame(*m, {-100, -100});
    m->scroll(20);
    apply({50, 100, true, true});
    g_pointerUnseen = 1; // touch use
    m->update();
    m->draw(0, 0);
    for (int32_t y = 100; y >= 60; y -= 10) {
        apply({50, y, true});
        g_pointerUnseen = 1;
        m->update();
        m->draw(0, 0);
    }
    EXPECT_EQ(bar.dragState, SCROLLBAR_TOUCH_DRAG);
    // Dragging the content up moves the list on toward its end.
    EXPECT_GT(m->firstRow, 20);
    apply({50, 60, false, false, true});
    g_pointerUnseen = 1;
    m->update();
    m->draw(0, 0);
    EXPECT_EQ(bar.dragState, SCROLLBAR_IDLE);
}

} // namespace
