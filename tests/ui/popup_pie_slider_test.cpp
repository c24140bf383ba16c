// Pop-up boxes, pie indicators and sliders.
#include <gtest/gtest.h>

#include <memory>

#include "ui/widgets/pie_indicator.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/slider.h"
#include "ui_test_util.h"

namespace {

using namespace ui_test;

// The box is driven by its draw call alone, which handles the input of the frame and returns a
// result code: 0 for nothing, other values for a choice or a cancel.
class PopupTest : public WidgetTest {
protected:
    // One frame of the box; the result code.
    int frame(PopupBox& box, const Frame& f, int32_t* index = nullptr, int32_t* value = nullptr) {
        apply(f);
        // Throw-away targets, so that a test which does not look at the index and the value need
        // not supply them.
        int32_t i = -1, v = -1;
        const int r = box.draw(index ? index : &i, value ? value : &v);
        return r;
    }
    // The screen point of a choice's text.
    static Frame on(const PopupBox& box, const menuitem* item) {
        // Item positions are relative to the box, so its own corner is added; the 2 pixels keep
        // the point off the item's edge.
        return {box.x + item->x + 2, box.y + item->y + 2};
    }
};

TEST_F(PopupTest, ChoicesWithASpacerAndTheirResults) {
    PopupBox box;
    // The empty text is a spacer. It is hidden but keeps its index and its value, so "B" is choice
    // 2 with value 30 and not choice 1.
    const char* choices[] = {"A", "", "B"};
    const int32_t values[] = {10, 20, 30};
    box.setText("Pick one", choices, values, 3, -1, true);
    box.shown = true;
    ASSERT_EQ(box.choiceMenu->item_count(), 3);
    EXPECT_EQ(box.choiceMenu->get_item(1)->visible, 0);
    EXPECT_EQ(box.choiceMenu->get_item(0)->visible, 1);
    EXPECT_GT(box.choiceMenu->get_item(2)->y, box.choiceMenu->get_item(0)->y);
    // A first frame with the pointer away from the box, so that the items have been drawn and can
    // be hit when the press comes.
    frame(box, {-5, -5});
    Frame f = on(box, box.choiceMenu->get_item(2));
    frame(box, {f.x, f.y, true, true});
    int32_t index = -1, value = -1;
    // The choice is reported in the frame of the release with code 13, and only then are the index
    // and the value read.
    EXPECT_EQ(frame(box, {f.x, f.y, false, false, true}, &index, &value), 13);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(value, 30);
}

TEST_F(PopupTest, SizeWithoutChoices) {
    PopupBox box;
    box.setText("", nullptr, nullptr, 0, -1, true);
    EXPECT_GE(box.width, 140);
    EXPECT_GT(box.height, 100);
    // The box is centred from its final width, so the position has to be worked out after the text
    // has been measured.
    EXPECT_EQ(box.x, (settings_screen_width() - box.width) / 2);
}

TEST_F(PopupTest, KeysClicksOutsideAndCancel) {
    PopupBox box;
    box.setText("Message", nullptr, nullptr, 0, -1, true);
    EXPECT_EQ(frame(box, {-5, -5}), 0); // hidden
    box.shown = true;
    // A key other than Esc is consumed and ignored.
    key_queue_push('x', false);
    EXPECT_EQ(frame(box, {-5, -5}), 0);
    // The key must leave the queue even though the box does nothing with it, or it would still be
    // there for later readers.
    EXPECT_EQ(g_keyQueue.count, 0);
    key_queue_push(27, false);
    EXPECT_EQ(frame(box, {-5, -5}), 27);
    // A click outside counts only after the first frame.
    box.firstFrame = true;
    // The same release is sent twice. The first is ignored and uses up the flag; the second closes
    // the box with the code that Esc gives.
    EXPECT_EQ(frame(box, {1, 1, false, false, true}), 0);
    EXPECT_EQ(frame(box, {1, 1, false, false, true}), 27);
    // The Cancel button.
    menuitem* cancel = box.buttonMenu->get_item(0);
    // Half the button's width from its left edge and 2 pixels below its top.
    Frame c = {box.x + cancel->x + cancel->width() / 2, box.y + cancel->y + 2};
    frame(box, {c.x, c.y});
    frame(box, {c.x, c.y, true, true});
    EXPECT_EQ(frame(box, {c.x, c.y, false, false, true}), 27);
}

TEST_F(PopupTest, PieEmptiesOverItsPeriod) {
    // The percentage is the share of the period gone by, 5000 of 10000 being 50. It stops at 100
    // when the period is over, and reversed it runs from 100 down to 0.
    struct Case {
        uint32_t at;
        bool reversed;
        double percent;
    } cases[] = {{0, false, 0},       {5000, false, 50}, {10000, false, 100},
                 {20000, false, 100}, {0, true, 100},    {10000, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << (c.reversed ? " reversed" : ""));
        // The clock is set before the indicator is made, because its period runs from that moment;
        // each case then adds its own offset.
        set_time(1000);
        PieIndicator pie(64, 64, 10000, g_realTimer);
        pie.reversed = c.reversed;
        set_time(1000 + c.at);
        EXPECT_NEAR(pie.shown_percent(), c.percent, 0.11);
        pie.draw(10, 10);
    }
    std::vector<PieTriangle> t;
    PieIndicator::filled_triangles(0, &t);
    // The argument is the part already emptied, so 0 gives the whole pie, two triangles to a
    // quadrant.
    EXPECT_EQ(t.size(), 8u); // full: four quadrants
    PieIndicator::filled_triangles(50, &t);
    // The vector still held eight triangles, so a size of four also shows that the call replaces
    // the contents instead of adding to them.
    EXPECT_EQ(t.size(), 4u);
    for (const PieTriangle& tri : t)
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(tri.x[i], 0.5f + 1e-5f); // the left half stays
    PieIndicator::filled_triangles(100, &t);
    EXPECT_TRUE(t.empty());
}

class SliderTest : public WidgetTest {
protected:
    // The sliders share these globals. By now the sliders a test made as locals are gone, so the
    // pointer is cleared, and the rest is reset so that a selection or a held Shift does not reach
    // the next test.
    void TearDown() override {
        g_currentSlider = nullptr;
        g_slidersSelected = 0;
        g_sliderDragging = false;
        g_sliderExclusivePress = false;
        g_shiftDown = 0;
        WidgetTest::TearDown();
    }
    // Runs the per-frame step of every slider, each made current in turn.
    void frame(std::initializer_list<Slider*> sliders, const Frame& f) {
        apply(f);
        for (Slider* s : sliders) {
            // The update and the draw take no argument and work on the current slider, so it must
            // be set before each pair. All sliders in the list see the same input.
            g_currentSlider = s;
            slider_update();
            slider_draw();
        }
    }
    std::unique_ptr<Slider> make(int32_t axis, int32_t originX) {
        auto s = std::make_unique<Slider>();
        s->axis = axis;
        s->xMax = s->yMax = 100;
        s->originX = originX;
        s->originY = 100;
        // The knob starts in the middle of the range, which leaves room to move both ways before a
        // limit is met.
        s->knobX = s->knobY = 50;
        return s;
    }
    // The knob's position counts from the low end of the range, so the screen point is the origin
    // plus that end plus the knob.
    static int32_t knob_x(const Slider& s) { return s.originX + s.xMin + s.knobX; }
    static int32_t knob_y(const Slider& s) { return s.originY + s.yMin + s.knobY; }
};

TEST_F(SliderTest, DraggingMovesAlongTheAxisInsideTheRange) {
    auto s = make(SLIDER_AXIS_X, 0);
    frame({s.get()}, {knob_x(*s), knob_y(*s), true, true});
    EXPECT_EQ(s->state, SLIDER_DRAGGING);
    EXPECT_EQ(s->currentFrame, s->selectedFrame);
    // The target is worked out from the knob before the frame runs, so the pointer moves by 20 on
    // both axes. Only x follows, 50 + 20 = 70, as the slider is bound to that axis.
    frame({s.get()}, {knob_x(*s) + 20, knob_y(*s) + 20, true});
    EXPECT_EQ(s->knobX, 70);
    EXPECT_EQ(s->knobY, 50);
    frame({s.get()}, {500, 130, true});
    // The pointer is far past the end, and the knob stops at xMax.
    EXPECT_EQ(s->knobX, 100);
    frame({s.get()}, {500, 130, false, false, true});
    EXPECT_EQ(s->state, SLIDER_SELECTED);
}

TEST_F(SliderTest, ArrowKeysMoveASelectedSliderAndStayQueued) {
    auto s = make(SLIDER_AXIS_BOTH, 0);
    frame({s.get()}, {knob_x(*s), knob_y(*s), true, true});
    // Letting go ends the drag but keeps the slider selected, and that is what the arrow keys
    // need.
    frame({s.get()}, {knob_x(*s), knob_y(*s), false, false, true});
    ASSERT_EQ(s->state, SLIDER_SELECTED);
    key_queue_push(1039, false);
    frame({s.get()}, {300, 300});
    // Each key moves the knob by one, 1039 along x and 1040 along y, wherever the pointer is.
    EXPECT_EQ(s->knobX, 51);
    EXPECT_EQ(g_keyQueue.count, 1); // the screen still sees the key
    // The slider leaves the key in the queue, so without this the first key would be handled again
    // in the next frame.
    key_queue_clear();
    key_queue_push(1040, false);
    frame({s.get()}, {300, 300});
    EXPECT_EQ(s->knobY, 51);
    // A press elsewhere deselects it.
    frame({s.get()}, {300, 300, true, true});
    EXPECT_EQ(s->state, SLIDER_IDLE);
    EXPECT_EQ(g_slidersSelected, 0);
}

TEST_F(SliderTest, ShiftGroupOfOneAxisDragsTogether) {
    // Two sliders on the y axis and one on the x axis; the first of them to be selected settles
    // which axis the group has.
    auto a = make(SLIDER_AXIS_Y, 0);
    auto b = make(SLIDER_AXIS_Y, 200);
    auto h = make(SLIDER_AXIS_X, 400);
    g_shiftDown = 1;
    frame({a.get(), b.get(), h.get()}, {knob_x(*a), knob_y(*a), true, true});
    frame({a.get(), b.get(), h.get()}, {knob_x(*a), knob_y(*a), false, false, true});
    frame({a.get(), b.get(), h.get()}, {knob_x(*b), knob_y(*b), true, true});
    frame({a.get(), b.get(), h.get()}, {knob_x(*b), knob_y(*b), false, false, true});
    frame({a.get(), b.get(), h.get()}, {knob_x(*h), knob_y(*h), true, true});
    frame({a.get(), b.get(), h.get()}, {knob_x(*h), knob_y(*h), false, false, true});
    EXPECT_EQ(g_slidersSelected, 2);
    EXPECT_EQ(h->state, SLIDER_IDLE); // another axis cannot join
    g_shiftDown = 0;
    // Shift up, press on b: a (selected, group) deselects; so drag with Shift held.
    g_shiftDown = 1;
    // The start is stored because knob_y changes as the knob moves; taking it afresh in each step
    // would add the movement so far again.
    const int32_t y0 = knob_y(*b);
    frame({a.get(), b.get()}, {knob_x(*b), y0, true, true});
    for (int step = 1; step <= 4; ++step)
        frame({a.get(), b.get()}, {knob_x(*b), y0 + 5 * step, true});
    // Four steps of 5 pixels: 50 + 20 = 70. The other slider of the group must have moved down as
    // well, though it is not under the pointer.
    EXPECT_EQ(b->knobY, 70);
    EXPECT_GT(a->knobY, 50);
    EXPECT_EQ(h->knobX, 50);
}

TEST_F(SliderTest, DeletingTheCurrentSliderClearsTheGlobals) {
    auto s = make(SLIDER_AXIS_X, 0);
    frame({s.get()}, {knob_x(*s), knob_y(*s), true, true});
    // The small move turns the press into a drag, so the slider is deleted in its busiest state:
    // current, selected and dragged.
    frame({s.get()}, {knob_x(*s) + 3, knob_y(*s), true});
    ASSERT_EQ(g_slidersSelected, 1);
    ASSERT_TRUE(g_sliderDragging);
    // The deletion itself must clear the pointer, the count and the drag flag, as no slider is
    // left to do it later.
    s.reset();
    EXPECT_EQ(g_currentSlider, nullptr);
    EXPECT_EQ(g_slidersSelected, 0);
    EXPECT_FALSE(g_sliderDragging);
    // With no current slider both calls must simply return.
    slider_update();
    slider_draw();
}

} // namespace
