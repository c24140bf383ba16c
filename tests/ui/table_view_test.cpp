// Table views: column layout, visible rows, whole-row hover and choice,
// row numbers, shortening and marks.
#include "ui/widgets/table_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui_test_util.h"

namespace {

using namespace ui_test;

// Builds table views with a font of fixed metrics and checks their layout, scrolling, hover,
// choice and cell texts. make() sets the fonts, adds the rows and then creates the controls;
// frame() plays one frame of input through update and draw. Each table column is a menu of its
// own, so many checks compare columns to show that they act as one row. A row's data is its index
// plus one cast to a pointer, which keeps row 0 apart from the null that means no row.
class TableViewTest : public WidgetTest {
protected:
    std::unique_ptr<TableView> make(int columns, bool numbers, int rows, bool radio = false) {
        auto t = std::make_unique<TableView>(columns, numbers, 0, 0, true);
        t->radioRows = radio;
        for (int c = 0; c < TABLE_COLUMNS; ++c)
            t->columnFonts[c] = &testFont;
        for (int i = 0; i < rows; ++i) {
            const char* texts[TABLE_COLUMNS] = {"a", "b", "c", "d", "e"};
            t->addRow(reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)), texts, false);
        }
        t->createControls(true);
        return t;
    }
    void frame(TableView& t, const Frame& f) {
        apply(f);
        t.updateAll();
        t.draw();
    }
    // A point inside row r (first visible row 0), at x.
    int32_t row_y(TableView& t, int r) {
        // Rows are 8 pixels plus the text height apart, and the last 2 pixels put the point inside
        // the row. With a text height of 16, row 1 is reached at 24 + 2 below rowsTop().
        return t.y + t.rowsTop() + r * (8 + testFont.text_height("a")) + 2;
    }
};

TEST_F(TableViewTest, ThreeColumnsLeaveTheRestEmpty) {
    TableView t(3, false, 0, 0, true);
    EXPECT_EQ(t.columnWidths[3], 0);
    EXPECT_EQ(t.columnWidths[4], 0);
    EXPECT_EQ(t.columns[3], nullptr);
    // The three column widths plus the strip of 31 that holds the bar: 394 in all. Column 2 starts
    // at 110 + 75 = 185.
    EXPECT_EQ(t.tableWidth, 31 + 110 + 75 + 178);
    EXPECT_EQ(t.columnX[2], 185);
    TableView numbered(3, true, 0, 0, true);
    // Row numbers take 26 pixels on the left, so the table grows to 420 and column 1 moves from
    // 110 to 136.
    EXPECT_EQ(numbered.tableWidth, 31 + 110 + 75 + 178 + 26);
    EXPECT_EQ(numbered.columnXShifted[1], 110 + 26);
}

TEST_F(TableViewTest, VisibleRowsFromTheListHeight) {
    auto t = make(2, false, 30);
    const int32_t line = testFont.line_height();
    // Whole rows only: with a line height of 16, 260 / 24 gives 10 and the remainder stays empty.
    EXPECT_EQ(t->visibleRows(), (300 - 36 - 4) / (8 + line));
    EXPECT_EQ(t->columns[1]->visibleRows, t->visibleRows());
    // Only the first column owns the shared arrows and bar.
    EXPECT_TRUE(t->columns[0]->ownsBar);
    EXPECT_FALSE(t->columns[1]->ownsBar);
    EXPECT_EQ(t->columns[1]->bar, t->columns[0]->bar);
    // One call has to move the columns together, or the cells of a row would no longer line up.
    t->scrollBy(3);
    EXPECT_EQ(t->columns[0]->firstRow, 3);
    EXPECT_EQ(t->columns[1]->firstRow, 3);
}

TEST_F(TableViewTest, HoverAnywhereOnARowHighlightsAllItsCells) {
    auto t = make(3, false, 5);
    frame(*t, {-100, -100});
    // Far right in the last column's area, still left of the bar.
    const int32_t px = t->x + t->tableWidth - 31 - 2;
    frame(*t, {px, row_y(*t, 1)});
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(t->columns[c]->hovered, 1);
        EXPECT_TRUE(t->columns[c]->get_item(1)->is_highlighted());
    }
    EXPECT_EQ(t->hoveredRowData(), reinterpret_cast<void*>(2));
}

TEST_F(TableViewTest, ClickingARowOfARadioTableMovesTheMark) {
    auto t = make(3, false, 5, true);
    frame(*t, {-100, -100});
    const int32_t px = t->x + 20;
    frame(*t, {px, row_y(*t, 1), true, true});
    frame(*t, {px, row_y(*t, 1), false, false, true});
    // Row 1 carries the pointer value 2.
    EXPECT_EQ(t->chosenRowData(), reinterpret_cast<void*>(2));
    frame(*t, {px, row_y(*t, 3), true, true});
    frame(*t, {px, row_y(*t, 3), false, false, true});
    EXPECT_EQ(t->chosenRowData(), reinterpret_cast<void*>(4));
    for (int c = 0; c < 3; ++c) {
        // The marked row is the one that can't be selected; moving the mark to row 3 makes row 1
        // selectable again.
        EXPECT_EQ(t->columns[c]->get_item(1)->selectable, 1);
        EXPECT_EQ(t->columns[c]->get_item(3)->selectable, 0);
    }
    t->setMarkedRow(99); // clamped to the last row
    EXPECT_EQ(t->chosenRowData(), reinterpret_cast<void*>(5));
    hover(-100, -100);
    // Minus one takes the mark away, unlike a number that is too high, which is clamped.
    t->setMarkedRow(-1);
    EXPECT_EQ(t->chosenRowData(), nullptr);
    t->markRow(77); // outside: nothing
}

TEST_F(TableViewTest, RowNumbersCountInOrderOfAdding) {
    auto t = make(1, true, 10);
    // The row numbers have a column of their own, stored one past the last text column.
    ASSERT_NE(t->columns[TABLE_COLUMNS], nullptr);
    // Numbers are padded to two digits, so that " 1." and "10." have the same length.
    EXPECT_STREQ(static_cast<fontitem*>(t->columns[TABLE_COLUMNS]->get_item(0))->text, " 1.");
    EXPECT_STREQ(static_cast<fontitem*>(t->columns[TABLE_COLUMNS]->get_item(1))->text, " 2.");
    EXPECT_STREQ(static_cast<fontitem*>(t->columns[TABLE_COLUMNS]->get_item(9))->text, "10.");
}

TEST_F(TableViewTest, ShortenedTextsFitTheirColumn) {
    TableView t(1, false, 0, 0, false);
    t.columnFonts[0] = &testFont;
    t.shortenWithDot[0] = true;
    const char* texts[TABLE_COLUMNS] = {"abcdefghijklmnopqrstuvwxyz", nullptr};
    t.addRow(nullptr, texts, true);
    auto* cell = static_cast<fontitem*>(t.columns[0]->get_item(0));
    // The limit is 95 pixels; 26 letters of 8 pixels each are far wider even without spacing.
    EXPECT_LE(cell->width(), 110 - 15);
    EXPECT_EQ(cell->text[std::strlen(cell->text) - 1], '.');
    // The width kept in the cell must belong to the shortened text, not to the one passed in.
    EXPECT_EQ(cell->textWidth, testFont.text_width(cell->text));
}

TEST_F(TableViewTest, HeaderClickNamesItsColumn) {
    auto t = make(3, false, 2);
    // Column 1 spans 110 to 185, and 120 lies inside it.
    apply({t->x + 9 + 120, t->y + 10});
    // Set after apply(), which clears the click.
    g_leftButton.clicked = 1;
    EXPECT_EQ(t->headerUnderMouse(), 1);
    g_leftButton.clicked = 0;
    // The pointer is still on the header; without a click no column is named.
    EXPECT_EQ(t->headerUnderMouse(), -1);
}

} // namespace
