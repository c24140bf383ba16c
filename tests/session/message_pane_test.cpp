// Message panes with the fixed-metric font (8 x 16 glyphs, so a text line is
// 16 + 3 px): splitting and wrapping, the text cut, scrolling in at one
// speed, lines leaving the top, the scroll-back history and its bar, the
// view held while the user reads history, and copying by double click.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../ui/ui_test_util.h"
#include "core/system.h"
#include "render/sprite.h"
#include "session/message_pane.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/scroll_menu.h"

namespace {

using namespace ui_test;

constexpr int32_t LINE = GLYPH_H + 3;

class PaneTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        pane = std::make_unique<MessagePane>();
        pane->fnt = &testFont;
        hover(-100, -100);
    }
    void TearDown() override {
        pane.reset();
        WidgetTest::TearDown();
    }
    // Runs the clock to ms and draws the pane once.
    void frame(uint32_t ms) {
        set_time(ms);
        pane->draw(0, 0);
    }
    std::unique_ptr<MessagePane> pane;
};

TEST_F(PaneTest, NewlinesSplitAMessageAndOnlyItsFirstLineCarriesIconAndText) {
    std::unique_ptr<sprite> icon(make_sprite(10, 30));
    EXPECT_EQ(pane->addText("one\ntwo\n", 0x112233, icon.get(), 0, 2, 4), 3);
    ASSERT_EQ(pane->lines.size(), 3u);
    const char* texts[3] = {"one", "two", ""};
    for (int i = 0; i < 3; ++i) {
        const MessageLine& l = *pane->lines[static_cast<size_t>(i)];
        EXPECT_EQ(l.text, texts[i]);
        EXPECT_EQ(l.firstLine, i == 0);
        EXPECT_EQ(l.hasIcon, i == 0 ? 1 : 0);
        EXPECT_EQ(l.hasFullText, i == 0);
        EXPECT_EQ(l.colour, 0x112233u);
        EXPECT_EQ(l.lineHeight, LINE);
    }
    EXPECT_EQ(pane->lines[0]->fullText, "one\ntwo\n");
    // The icon reaches below the text line: its bottom is the full height.
    EXPECT_EQ(pane->lines[0]->fullHeight, 34);
    EXPECT_EQ(pane->lines[1]->fullHeight, LINE);
}

TEST_F(PaneTest, LongTextIsCutForShowingButCopiedWhole) {
    const std::string longText(300, 'x');
    pane->copyOnDoubleClick = true;
    pane->width = 3000;
    pane->addText(longText.c_str(), 0);
    ASSERT_EQ(pane->lines.size(), 1u);
    EXPECT_EQ(pane->lines[0]->text.size(), 254u);
    EXPECT_EQ(pane->lines[0]->fullText, longText);

    // The line has scrolled in; two presses on it within 600 ms copy all 300.
    frame(10000);
    const int32_t lineY = pane->height - LINE + 2;
    press(10, lineY);
    frame(10100);
    release(10, lineY);
    frame(10200);
    press(10, lineY);
    frame(10500);
    char* copied = clipboard_get_text();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(std::string(copied), longText);
    std::free(copied);
    EXPECT_EQ(pane->highlightedLine, pane->lines[0].get());
}

TEST_F(PaneTest, ASecondPressAfter600MsCopiesNothing) {
    pane->copyOnDoubleClick = true;
    pane->addText("first", 0);
    frame(5000);
    clipboard_put_text("before");
    const int32_t lineY = pane->height - LINE + 2;
    press(10, lineY);
    frame(6000);
    release(10, lineY);
    frame(6100);
    press(10, lineY);
    frame(6600);
    char* copied = clipboard_get_text();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(std::string(copied), "before");
    std::free(copied);
    EXPECT_EQ(pane->highlightedLine, nullptr);
}

TEST_F(PaneTest, WrappedTextBreaksAtThePaneWidthAndRelaysOutWhenItChanges) {
    pane->wordWrap = true;
    pane->width = 8 * 12 + 6; // twelve glyphs
    EXPECT_EQ(pane->addText("aaaa bbbb cccc dddd", 0), 2);
    EXPECT_EQ(pane->lines[0]->text, "aaaa bbbb "); // the break follows the blank
    EXPECT_EQ(pane->lines[1]->text, "cccc dddd");
    EXPECT_EQ(pane->lines[0]->fullText, "aaaa bbbb cccc dddd");
    EXPECT_EQ(pane->addText("", 0), 1);
    pane->addGap(7);
    pane->setWidth(8 * 30 + 6);
    // The message in one line again, its empty message as a gap of the same
    // height; the old gap line is not carried over.
    ASSERT_EQ(pane->lines.size(), 2u);
    EXPECT_EQ(pane->lines[0]->text, "aaaa bbbb cccc dddd");
    EXPECT_FALSE(pane->lines[1]->firstLine);
    EXPECT_EQ(pane->lines[1]->lineHeight, LINE);
    // The relayout lands at rest at once.
    EXPECT_EQ(pane->scrollOffset, -2 * LINE);
    EXPECT_EQ(pane->scrollTimer, 0u);
    EXPECT_TRUE(pane->relayoutPending);
}

TEST_F(PaneTest, LinesAddedTogetherScrollInAtOneSpeed) {
    pane->scrollRate = 20.0;
    set_time(1000);
    pane->addText("a\nb\nc", 0);
    // Three lines of 19 px at 20 ms a pixel: 1140 ms in all, linear.
    EXPECT_EQ(game_timer_remaining(pane->scrollTimer), 3 * LINE * 20);
    set_time(1000 + 570);
    EXPECT_EQ(pane->scrollOffset, -3 * LINE / 2);
    frame(1000 + 1140);
    EXPECT_EQ(pane->scrollOffset, -3 * LINE);
    EXPECT_EQ(pane->scrollTimer, 0u); // the finished timer is gone
    EXPECT_FALSE(pane->isScrolling());
}

TEST_F(PaneTest, WithoutScrollBarEveryLineThatLeavesTheTopIsDropped) {
    pane->height = 3 * LINE;
    for (int i = 0; i < 10; ++i)
        pane->addText(("line " + std::to_string(i)).c_str(), 0);
    frame(100000);
    // The three newest fit; line 6 is still partly in view (its top is above
    // the pane by less than its height), the older ones are gone.
    ASSERT_EQ(pane->lines.size(), 4u);
    EXPECT_EQ(pane->lines.front()->text, "line 6");
    EXPECT_EQ(pane->scrollOffset, -4 * LINE);
    EXPECT_STREQ(pane->lastLineText(), "line 9");
}

TEST_F(PaneTest, WithScrollBarTheHistorySettlesAt199Lines) {
    pane->height = 3 * LINE;
    pane->createScrollControls();
    for (int i = 0; i < 260; ++i)
        pane->addText(std::to_string(i).c_str(), 0);
    frame(10000000);
    EXPECT_EQ(pane->lines.size(), 199u);
    EXPECT_EQ(pane->lines.back()->text, "259");
    // The bar covers the whole history, its thumb at the newest lines.
    frame(10000001);
    EXPECT_EQ(pane->bar->totalCount, 199 * LINE);
    EXPECT_EQ(pane->bar->visibleCount, 3 * LINE);
    EXPECT_EQ(pane->bar->current_row(), pane->bar->range());
}

TEST_F(PaneTest, EmptyPaneWithScrollBarHasOneOfOne) {
    pane->createScrollControls();
    frame(10);
    EXPECT_EQ(pane->bar->visibleCount, 1);
    EXPECT_EQ(pane->bar->totalCount, 1);
    EXPECT_FALSE(pane->isMouseOver()); // no range: the wheel is not the pane's
    ASSERT_EQ(pane->scrollButton->item_count(), 2);
    EXPECT_EQ(pane->scrollButton->get_item(1)->visible, 0);
}

TEST_F(PaneTest, ReadingHistoryHoldsTheViewAndTheButtonReturnsToTheNewest) {
    pane->height = 3 * LINE;
    pane->wheelMode = 4;
    pane->createScrollControls();
    for (int i = 0; i < 20; ++i)
        pane->addText(std::to_string(i).c_str(), 0);
    frame(100000);
    frame(100001);
    const int32_t newest = pane->bar->range();
    ASSERT_GT(newest, 0);
    // The wheel over the pane scrolls back 15 px a step, and takes the value.
    apply({10, 10, false, false, false, false, false, false, -2});
    frame(100002);
    EXPECT_EQ(pane->bar->current_row(), newest - 30);
    EXPECT_EQ(g_mouseWheel, 0);
    // A new line while reading: the scroll timer waits, the view stays.
    pane->addText("new", 0);
    frame(100003);
    const int32_t offset = pane->scrollOffset;
    hover(-100, -100);
    frame(200000);
    EXPECT_EQ(pane->scrollOffset, offset);
    EXPECT_EQ(pane->bar->current_row(), newest - 30);
    EXPECT_TRUE(pane->isScrolling());
    // The blinking arrow shows while lines wait below.
    EXPECT_EQ(pane->scrollButton->get_item(1)->visible, 1);
    EXPECT_EQ(pane->scrollButton->get_item(0)->visible, 0);
    // Pressing the button jumps to the newest line and lets the timer run.
    menuitem* button = pane->scrollButton->get_item(1);
    const int32_t bx = button->absX + button->width() / 2, by = button->absY + 2;
    hover(bx, by);
    frame(200001);
    press(bx, by);
    frame(200002);
    release(bx, by);
    g_leftButton.clicked = 1;
    frame(200003);
    EXPECT_EQ(pane->bar->current_row(), pane->bar->range());
    frame(300000);
    EXPECT_EQ(pane->scrollOffset, -pane->totalLineHeight());
}

TEST_F(PaneTest, AlignmentPlacesTextOnTheLeftCentreOrRight) {
    pane->width = 100;
    pane->addText("abcd", 0);
    const int32_t tw = testFont.text_width("abcd");
    for (int32_t alignment : {PANE_ALIGN_LEFT, PANE_ALIGN_CENTRE, PANE_ALIGN_RIGHT}) {
        pane->alignment = alignment;
        const int32_t lineY = pane->height - LINE + 2;
        const int32_t expectedLeft = alignment == PANE_ALIGN_LEFT     ? 3
                                     : alignment == PANE_ALIGN_CENTRE ? 50 - tw / 2
                                                                      : 100 - 3 - tw;
        // The line is hovered (and pressed) exactly over its text.
        pane->held = false;
        press(expectedLeft, lineY);
        frame(100000 + static_cast<uint32_t>(alignment));
        EXPECT_TRUE(pane->held) << alignment;
        release(expectedLeft, lineY);
        frame(200000);
        press(expectedLeft - 1, lineY);
        frame(300000 + static_cast<uint32_t>(alignment));
        EXPECT_FALSE(pane->held) << alignment;
        release(0, 0);
        frame(400000);
    }
}

TEST_F(PaneTest, PaneSetMakesFourPanesAndAddsASpacerToEach) {
    MessagePaneSet set;
    ASSERT_EQ(set.panes.size(), 4u);
    set.addSpacer();
    for (auto& p : set.panes) {
        ASSERT_EQ(p->lines.size(), 1u);
        EXPECT_EQ(p->lines[0]->text, " ");
        EXPECT_EQ(p->lines[0]->colour, p->defaultColour);
    }
    EXPECT_TRUE(set.isAnyScrolling());
    set.clearAll();
    EXPECT_FALSE(set.isAnyScrolling());
}

// A pane with a reading time, three lines high, as the HUD's main pane.
class ReadingPaneTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        pane->width = 3000;
        pane->height = 3 * LINE;
        pane->scrollRate = 20.0;
        pane->readingMs = MESSAGE_PANE_READING_MS;
    }
    // The texts of the lines standing whole in the pane now.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        int32_t top = pane->height + pane->scrollOffset;
        for (const auto& l : pane->lines) {
            if (top >= 0 && top + l->lineHeight <= pane->height) out.push_back(l->text);
            top += l->lineHeight;
        }
        return out;
    }
    // Frames every 50 ms until the time, adding up how long each text
    // stood whole in the pane.
    void run_until(uint32_t end, std::map<std::string, uint32_t>* inView = nullptr) {
        for (; now < end; now += 50) {
            frame(now);
            if (inView)
                for (const std::string& t : shown())
                    (*inView)[t] += 50;
        }
    }
    uint32_t now = 1000;
};

// A message of five lines in a pane of three: it comes in at once as far as
// the pane holds it, then each further line waits until the line it pushes
// out of the top has stood whole in view for the reading time; its last
// three lines stay.
TEST_F(ReadingPaneTest, AMessageLongerThanThePanePassesAtAReadingPace) {
    pane->addText("old 1\nold 2\nold 3", 0);
    run_until(4000);
    ASSERT_EQ(shown(), (std::vector<std::string>{"old 1", "old 2", "old 3"}));
    EXPECT_EQ(pane->addText("a\nb\nc\nd\ne", 0), 5);
    // The first three scroll in at the pane's speed, the old lines going.
    std::map<std::string, uint32_t> inView;
    run_until(now + static_cast<uint32_t>(3 * LINE * 20.0) + 100, &inView);
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(pane->waitingLines(), 2u);
    run_until(now + 10000, &inView);
    EXPECT_EQ(shown(), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(pane->waitingLines(), 0u);
    for (const char* t : {"a", "b"}) {
        SCOPED_TRACE(t);
        EXPECT_GE(inView[t], MESSAGE_PANE_READING_MS);
        EXPECT_LT(inView[t], MESSAGE_PANE_READING_MS + 1000) << "and then makes way";
    }
    EXPECT_EQ(pane->scrollOffset, -pane->totalLineHeight());
}

// The blank lines that close a message do not push its words out; they
// wait below until the next message, which then comes in at once, as does
// a message that follows before a long one has passed.
TEST_F(ReadingPaneTest, ClosingBlanksWaitAndTheNextMessageTakesThePane) {
    pane->addText("head", 0);
    pane->addText("body 1\nbody 2", 0);
    pane->addText(" ", 0);
    pane->addText(" ", 0);
    run_until(now + 20000);
    EXPECT_EQ(shown(), (std::vector<std::string>{"head", "body 1", "body 2"}));
    EXPECT_EQ(pane->waitingLines(), 2u);

    pane->addText("1\n2\n3\n4\n5\n6", 0);
    run_until(now + 200);
    EXPECT_EQ(pane->waitingLines(), 3u) << "the blanks came in, the message waits its turn";
    pane->addText("next", 0);
    run_until(now + static_cast<uint32_t>(9 * LINE * 20.0) + 200);
    EXPECT_EQ(pane->waitingLines(), 0u);
    EXPECT_EQ(shown(), (std::vector<std::string>{"5", "6", "next"}));
}

} // namespace
