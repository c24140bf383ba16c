/*
 * Shows a table as side-by-side scroll_menu columns in which item i of each column belongs to row
 * i. Column 0 leads: it owns the shared arrows and scroll bar, carries the rows' user data and
 * answers which row is hovered, chosen or dragged. Column widths must be settled before addRow,
 * which stores hit boxes derived from them, and the rows added before createControls, which counts
 * them. After that updateAll and draw run per frame.
 */
#include "ui/widgets/table_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/font.h"
#include "render/primitives_2d.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/objitem.h"
#include "ui/widgets/ui_colour.h"

TableView* g_currentTableView = nullptr;
TableView* g_hostListTable = nullptr;
float g_tableModelAngle = 0.0f;

namespace {
// The row numbers live in the slot after the last text column, so loops up to TABLE_COLUMNS skip
// them and loops over columns include them.
constexpr int ROW_NUMBERS = TABLE_COLUMNS;
constexpr int32_t kRowStep = 8;

scroll_menu* new_column() {
    auto* m = new scroll_menu();
    m->centre = false;
    m->stepY = kRowStep;
    m->stepX = 0;
    return m;
}

const char* const kArrowPrefix[3] = {"y_", "g_", "b_"};
} // namespace

uint32_t table_view_thumb_colour(int style) {
    switch (style) {
    case 1:
        return 0x00BE73;
    case 2:
        return 0xBDBEFF;
    default:
        return 0xFFFF9A;
    }
}

TableView::TableView(int count, bool rowNumbers, int tableStyle, int firstRow, bool headers)
    : headersShown(headers), columnCount(std::clamp(count, 1, TABLE_COLUMNS)),
      rowNumbersShown(rowNumbers), firstRowToShow(firstRow), style(std::clamp(tableStyle, 0, 2)) {
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        hoverColour[c] = 0xF9FCD1;
        textColour[c] = 0x00309C;
        markedColour[c] = 0xCEE8FF;
        columnFonts[c] = g_isoFont;
        // Unused columns must count as zero wide, because updateColumnPositions adds up the widths
        // of all of them.
        if (c >= columnCount) columnWidths[c] = 0;
    }
    updateColumnPositions();
    for (int c = 0; c < columnCount; ++c)
        columns[c] = new_column();
    if (rowNumbersShown) columns[ROW_NUMBERS] = new_column();
}

TableView::~TableView() {
    if (g_currentTableView == this) g_currentTableView = nullptr;
    if (g_hostListTable == this) g_hostListTable = nullptr;
    // Column 0 is deleted first and takes the shared arrows and bar with it; the other columns
    // merely drop their pointers to them.
    for (scroll_menu*& column : columns) {
        delete column;
        column = nullptr;
    }
}

// Each column starts where the widths before it end. Widths of 100 and 50 with a rowNumberWidth of
// 30 give starts of 0 and 100, or 30 and 130 with row numbers, and a table of barWidth + 180. Call
// it again after changing a width.
void TableView::updateColumnPositions() {
    int32_t sum = 0;
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        columnX[c] = sum;
        columnXShifted[c] = sum + rowNumberWidth;
        sum += columnWidths[c];
    }
    tableWidth = barWidth + sum + (rowNumbersShown ? rowNumberWidth : 0);
}

int32_t TableView::rowsTop() const {
    return headersShown ? headerHeight + 5 : 5;
}

int32_t TableView::drawn_column_x(int c) const {
    return rowNumbersShown ? columnXShifted[c] : columnX[c];
}

void TableView::setHeaderText(int column, const char* text) {
    if (column < 0 || column >= TABLE_COLUMNS) return;
    std::snprintf(headerTexts[column], sizeof headerTexts[column], "%s", text ? text : "");
}

void TableView::addRow(void* userData, const char* const texts[TABLE_COLUMNS],
                       bool shortenToWidth) {
    // Counted before the number is printed, so the numbers shown start at 1 while row indices
    // start at 0.
    ++rowCount;
    if (columns[ROW_NUMBERS]) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d.", rowCount);
        columns[ROW_NUMBERS]->add_item(new fontitem(columnFonts[0], textColour[0], markedColour[0],
                                                    hoverColour[0], MENUITEM_NORMAL, number));
    }
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        if (!columns[c]) continue;
        const char* text = texts && texts[c] ? texts[c] : "";
        auto* cell = new fontitem(columnFonts[c], textColour[c], markedColour[c], hoverColour[c],
                                  MENUITEM_NORMAL, text);
        if (shortenToWidth && columnFonts[c]) {
            char cut[FONTITEM_TEXT_MAX + 1];
            std::snprintf(cut, sizeof cut, "%s", text);
            columnFonts[c]->shorten_to_width(cut, columnWidths[c] - 15, shortenWithDot[c]);
            cell->set_text(cut);
        }
        // The whole row hits every cell of it.
        const int32_t cx = drawn_column_x(c);
        // The margins undo the column's own offset. In a table 200 wide with padding 5 and a bar
        // of 15, a cell at 60 reaches 60 to the left and 120 to the right, the same span of 0 to
        // 180 as its neighbours. Pointing anywhere in the row therefore hovers all its cells.
        cell->leftMargin = cx;
        cell->rightExtent = tableWidth - leftPadding - barWidth - cx;
        cell->grownH = true;
        if (c == 0) cell->userData = userData;
        // Group 0 is the one that clearMark asks about and that the wheel mode
        // SCROLL_WHEEL_WHILE_CHOSEN looks at.
        if (radioRows) cell->id = 0;
        columns[c]->add_item(cell);
    }
}

void TableView::createControls(bool barAlwaysShown) {
    if (!columns[0]) return;
    auto* arrows = new menu();
    arrows->advanceByHeight = false;
    arrows->advanceByWidth = false;
    arrows->hoverMode = MENU_HOVER_LATCHED_ONLY;
    const std::string prefix = std::string("gfx\\spr/scroll/") + kArrowPrefix[style];
    // Positions here are relative to column 0, which is drawn leftPadding and the row number width
    // into the table. Taking both off puts the bar at x + tableWidth - barWidth, where draw puts
    // the grid's right line.
    const int32_t barX =
        tableWidth - leftPadding - barWidth - (rowNumbersShown ? rowNumberWidth : 0);
    // The columns are drawn rowsTop() below the table's top, so -top leads back to the top edge
    // for the up arrow.
    const int32_t top = rowsTop();
    arrows->add_item_at(barX, -top,
                        new spritem((prefix + "up_a.spr").c_str(), nullptr,
                                    (prefix + "up_d.spr").c_str(), nullptr, MENUITEM_NORMAL));
    arrows->add_item_at(barX, -top + listHeight - 2 * headerHeight + headerHeight,
                        new spritem((prefix + "down_a.spr").c_str(), nullptr,
                                    (prefix + "down_d.spr").c_str(), nullptr, MENUITEM_NORMAL));
    auto* bar = new scrollbar();
    bar->width = std::max(barWidth, 5);
    // The track leaves one headerHeight at each end for the arrows.
    bar->length = std::max(listHeight - 2 * headerHeight, 5);
    bar->offsetX = barX;
    bar->offsetY = headerHeight - top;
    bar->thumbColour = table_view_thumb_colour(style);
    bar->alwaysShown = barAlwaysShown;
    const int32_t lineHeight = columnFonts[0] ? columnFonts[0]->line_height() : 16;
    // With listHeight 200, top 25 and a line height of 16, this is (200 - 25 - 4) / 24 = 7 rows.
    // At least one row is kept even in a very low table.
    const int32_t visible = std::max((listHeight - top - 4) / (kRowStep + lineHeight), 1);
    for (int c = 0; c <= ROW_NUMBERS; ++c) {
        scroll_menu* column = columns[c];
        if (!column) continue;
        // Only column 0 owns the controls. Ownership in a second column would draw them twice and
        // delete them twice.
        column->set_arrows(arrows, c == 0);
        column->set_scrollbar(bar, c == 0);
        column->pageMode = 0;
        if (c == 0) bar->set_counts(std::min(visible, column->item_count()), column->item_count());
        column->set_visible_rows(visible, 0);
        // set_visible_rows has just moved the shared thumb to this column's row 0, so each column
        // scrolls again and the thumb ends on firstRowToShow.
        column->scroll(firstRowToShow);
    }
    controlsBuilt = true;
}

// All columns must be updated in the same frame: each one reads the shared bar, arrows and wheel
// itself and moves its own window, which keeps the rows level.
void TableView::updateAll() {
    for (scroll_menu* column : columns)
        if (column) column->update();
}

void TableView::draw() {
    font* first = columnFonts[0];
    int8_t savedX = 0, savedY = 0;
    uint8_t savedOn = 0;
    // The font may be shared with other text, so its shadow settings are saved here and put back
    // after the last cell is drawn.
    if (first) {
        savedX = first->shadowOffsetX;
        savedY = first->shadowOffsetY;
        savedOn = first->shadowOn;
        // An offset of 100 means that the font keeps its own.
        if (shadowOffsetX != 100) first->shadowOffsetX = static_cast<int8_t>(shadowOffsetX);
        if (shadowOffsetY != 100) first->shadowOffsetY = static_cast<int8_t>(shadowOffsetY);
        first->shadowOn = textShadow ? 1 : 0;
    }
    const int32_t left = x + leftPadding, top = y + rowsTop();
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        if (!columns[c]) continue;
        if (headersShown && columnFonts[c] && headerTexts[c][0]) {
            columnFonts[c]->set_color(static_cast<uint8_t>(headerColour >> 16),
                                      static_cast<uint8_t>(headerColour >> 8),
                                      static_cast<uint8_t>(headerColour));
            columnFonts[c]->draw_text(left + drawn_column_x(c) + headerOffsets[c][0],
                                      y + headerTextTop + headerOffsets[c][1], headerTexts[c]);
        }
        columns[c]->draw(left + drawn_column_x(c), top);
    }
    if (columns[ROW_NUMBERS]) columns[ROW_NUMBERS]->draw(left + rowNumberOffset, top);
    if (first) {
        first->shadowOffsetX = savedX;
        first->shadowOffsetY = savedY;
        first->shadowOn = savedOn;
    }
    if (!gridShown) return;
    const uint16_t grid = ui_rgb565(gridColour);
    const int32_t right = x + tableWidth - barWidth;
    draw_line_rgb565(right, y, right, y + listHeight, grid);
    if (headersShown) draw_line_rgb565(x, y + headerHeight, right, y + headerHeight, grid);
    // The grid lines stand 4 pixels left of the column they open; the first column gets none here.
    for (int c = 1; c < columnCount; ++c) {
        const int32_t lx = left + drawn_column_x(c) - 4;
        draw_line_rgb565(lx, y, lx, y + listHeight, grid);
    }
    if (rowNumbersShown) {
        const int32_t lx = left + rowNumberWidth - 4;
        draw_line_rgb565(lx, y, lx, y + listHeight, grid);
    }
}

// The pointer is the one given to addRow; null means no row is hovered, or that the row was added
// without data.
void* TableView::hoveredRowData() {
    scroll_menu* column = columns[0];
    if (!column || column->hovered < 0) return nullptr;
    return column->get_item(column->hovered)->userData;
}

int TableView::headerUnderMouse() {
    if (!headersShown || !ui_left_tap()) return -1;
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    // The header's borders do not count, and neither do taps on the row numbers or the bar, which
    // lie outside the column spans tested below.
    if (!(py > y && py < y + headerHeight)) return -1;
    for (int c = 0; c < columnCount; ++c) {
        const int32_t cx = x + leftPadding + drawn_column_x(c);
        if (px > cx && px < cx + columnWidths[c]) return c;
    }
    return -1;
}

void TableView::markRow(int row) {
    if (row < 0 || row >= rowCount) return;
    for (scroll_menu* column : columns)
        if (column && row < column->item_count()) column->disable_item(row);
}

void TableView::setMarkedRow(int row) {
    if (!radioRows) return;
    if (row < 0 || rowCount == 0) {
        clearMark();
        return;
    }
    // A row past the end marks the last one: 12 in a table of 5 rows becomes 4.
    row = std::min(row, rowCount - 1);
    for (scroll_menu* column : columns) {
        if (!column) continue;
        // The mark is stored as the one row whose items are not selectable; chosenRowData finds it
        // again by that.
        for (int i = 0; i < column->item_count(); ++i)
            column->get_item(i)->selectable = i == row ? 0 : 1;
        // selectable was changed directly, so the layout has to be declared stale by hand.
        column->layoutValid = false;
    }
}

void TableView::clearMark() {
    if (!radioRows || !columns[0]) return;
    // The index is read once before the loop, because enabling the item in column 0 ends its being
    // the chosen one.
    const int chosen = columns[0]->chosen_index_in_group(0);
    if (chosen < 0) return;
    for (scroll_menu* column : columns)
        if (column && chosen < column->item_count()) column->enable_item(chosen);
    columns[0]->hovered = -1;
    // Updating column 0 at once finds the hovered row afresh instead of leaving it at -1 until the
    // next frame.
    columns[0]->update();
}

void* TableView::chosenRowData() {
    scroll_menu* column = columns[0];
    if (!column) return nullptr;
    for (menuitem* item : column->items)
        if (!item->selectable) return item->userData;
    return nullptr;
}

void TableView::setWheelMode(int32_t mode) {
    for (scroll_menu* column : columns)
        if (column) column->wheelMode = mode;
}

void TableView::scrollBy(int32_t rows) {
    for (scroll_menu* column : columns)
        if (column) column->scroll(rows);
}

// Gives all three colours of a cell the same value, so it looks alike in each state. The cast is
// unchecked, so column 0 must hold nothing but fontitems, as addRow makes them.
void TableView::applyFirstColumnColour() {
    if (!columns[0]) return;
    for (menuitem* item : columns[0]->items) {
        auto* cell = static_cast<fontitem*>(item);
        cell->normalColour = cell->disabledColour = cell->highlightColour = markedColour[0];
    }
}

// Draws the dragged cells once more at the same origin as draw; called after draw, it brings them
// above the other rows.
void TableView::redrawDraggedRow() {
    const int32_t left = x + leftPadding, top = y + rowsTop();
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        scroll_menu* column = columns[c];
        if (!column || column->draggedIndex < 0) continue;
        column->get_item(column->draggedIndex)->draw(left + drawn_column_x(c), top);
    }
}

void* TableView::draggedRowData() {
    scroll_menu* column = columns[0];
    if (!column || column->draggedIndex < 0) return nullptr;
    return column->get_item(column->draggedIndex)->userData;
}

void table_view_set_row_spacing(int32_t pixels) {
    if (!g_currentTableView) return;
    for (scroll_menu* column : g_currentTableView->columns)
        if (column) column->stepY = pixels;
}

void table_view_set_model_angle() {
    if (!g_currentTableView) return;
    for (scroll_menu* column : g_currentTableView->columns) {
        if (!column) continue;
        for (menuitem* item : column->items) {
            // Columns can mix item kinds; text cells fail the cast and are passed over.
            auto* model = dynamic_cast<objitem*>(item);
            if (!model) continue;
            model->angles[0] = model->restAngles[0] = g_tableModelAngle;
            model->angles[1] = model->angles[2] = 0.0f;
            model->restAngles[1] = model->restAngles[2] = 0.0f;
        }
    }
}

NetworkGameInfo* host_table_hovered_game() {
    // The cast from void* is unchecked: rows of the table in g_hostListTable must carry
    // NetworkGameInfo pointers or null.
    return g_hostListTable ? static_cast<NetworkGameInfo*>(g_hostListTable->hoveredRowData())
                           : nullptr;
}
