#pragma once
// TableView: rows of up to five text columns with optional headers, an
// optional row-number column, grid lines, one shared pair of arrow buttons
// and one scroll bar. Each column is a scroll_menu of its cells; the cells
// of a row share a row slot in every column and every cell's hit box spans
// the whole row, so a row highlights, scrolls and is chosen as one. Rows can
// carry user data, be marked (shown in the marked colour, not clickable),
// form one radio group and be dragged when the owner turns drag mode on.

#include <cstdint>

#include "ui/widgets/scroll_menu.h"

class font;
class NetworkGameInfo;

constexpr int TABLE_COLUMNS = 5;
constexpr int TABLE_HEADER_TEXT_MAX = 199;

class TableView {
public:
    // style 0, 1 or 2 picks the arrows and the thumb colour.
    TableView(int columnCount, bool rowNumbersShown, int style, int firstRowToShow,
              bool headersShown);
    // Deletes the column menus with their cells.
    ~TableView();
    TableView(const TableView&) = delete;
    TableView& operator=(const TableView&) = delete;

    // Column positions from the widths; the table width.
    void updateColumnPositions();
    // The arrows and the bar, and the visible rows; after the rows are added.
    void createControls(bool barAlwaysShown);
    // One row: texts may be null (empty); shorten cuts each to its column.
    void addRow(void* userData, const char* const texts[TABLE_COLUMNS], bool shortenToWidth);
    // Every column menu's update (the owner's per-frame step before draw).
    void updateAll();
    void draw();

    void* hoveredRowData();
    // The header column clicked this frame (0..4), -1 none.
    int headerUnderMouse();
    void markRow(int row);
    void setMarkedRow(int row);
    void clearMark();
    void* chosenRowData();
    void setWheelMode(int32_t mode);
    void scrollBy(int32_t rows);
    void applyFirstColumnColour();
    void redrawDraggedRow();
    void* draggedRowData();
    // Header texts are copied, at most 199 characters.
    void setHeaderText(int column, const char* text);
    // The first column's menu (hovered row, chosen row, click sound, first row).
    scroll_menu* firstColumn() const { return columns[0]; }
    int32_t rowsTop() const;
    int32_t visibleRows() const { return columns[0] ? columns[0]->visibleRows : 0; }

    bool textShadow = true;
    int32_t shadowOffsetX = 100, shadowOffsetY = 100; // 100 keeps the font's own
    bool headersShown = false;
    bool radioRows = false;
    int32_t columnWidths[TABLE_COLUMNS] = {110, 75, 178, 75, 75};
    int32_t rowNumberWidth = 26;
    uint32_t hoverColour[TABLE_COLUMNS];  // 0xRRGGBB, default (249, 252, 209)
    uint32_t textColour[TABLE_COLUMNS];   // default (0, 48, 156)
    uint32_t markedColour[TABLE_COLUMNS]; // default (206, 232, 255)
    uint32_t gridColour = 0x000000;
    uint32_t headerColour = 0xF9FCD1;
    int32_t headerOffsets[TABLE_COLUMNS][2] = {};
    char headerTexts[TABLE_COLUMNS][TABLE_HEADER_TEXT_MAX + 1] = {};
    int columnCount = 1;
    font* columnFonts[TABLE_COLUMNS] = {};
    bool gridShown = true;
    bool rowNumbersShown = false;
    int32_t rowCount = 0;
    int32_t firstRowToShow = 0;
    bool shortenWithDot[TABLE_COLUMNS] = {};
    int style = 0;
    // Columns 0..4 and the row-number column (5).
    scroll_menu* columns[TABLE_COLUMNS + 1] = {};
    bool controlsBuilt = false;
    int32_t x = 30, y = 60;
    int32_t tableWidth = 0;
    int32_t listHeight = 300;
    int32_t barWidth = 31;
    int32_t headerHeight = 31;
    int32_t columnX[TABLE_COLUMNS] = {};        // without the row-number column
    int32_t columnXShifted[TABLE_COLUMNS] = {}; // with it
    int32_t rowNumberOffset = -5;
    int32_t leftPadding = 9;
    int32_t headerTextTop = 5;

private:
    // Where column c's cells are drawn, relative to the table's x + padding.
    int32_t drawn_column_x(int c) const;
};

// The scroll bar thumb colour of a style (0xRRGGBB).
uint32_t table_view_thumb_colour(int style);

// The table view of the current screen, for the shared setters below.
extern TableView* g_currentTableView;
void table_view_set_row_spacing(int32_t pixels);
// The angle the 3D cells of the current table view turn to.
extern float g_tableModelAngle;
void table_view_set_model_angle();

// The host-list table; its rows carry NetworkGameInfo records.
extern TableView* g_hostListTable;
NetworkGameInfo* host_table_hovered_game();
