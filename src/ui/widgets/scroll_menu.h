#pragma once
// scroll_menu: a menu that shows a window of its rows. Only a fixed number
// of consecutive items are visible, each drawn at the position of its row
// slot; the window moves with two arrow buttons (with auto-repeat), the
// mouse wheel and a scroll bar. The scroll bar is a plain record that draws
// a bevelled thumb in a track and lets the user drag the thumb, or drag the
// list itself on a touch screen.

#include <cstdint>
#include <map>
#include <vector>

#include "core/timer.h"
#include "ui/widgets/menu.h"

// Wheel modes.
constexpr int32_t SCROLL_WHEEL_OFF = 0;
constexpr int32_t SCROLL_WHEEL_ON = 1;
constexpr int32_t SCROLL_WHEEL_WHILE_CHOSEN = 2; // only while an item of id 0 is chosen

// Drag states of the bar.
constexpr int32_t SCROLLBAR_IDLE = 0;
constexpr int32_t SCROLLBAR_THUMB_DRAG = 1;
constexpr int32_t SCROLLBAR_TOUCH_DRAG = 2;

// Arrow repeat delays (ms): the first, then the following ones.
constexpr int32_t SCROLL_REPEAT_FIRST_MS = 500;
constexpr int32_t SCROLL_REPEAT_NEXT_MS = 70;

struct scrollbar {
    scrollbar();

    // Range, fraction and thumb length (at least 3), thumb at the start.
    void update_thumb();
    // Moves the thumb to a row.
    void set_row(int32_t row);
    // The row the thumb stands on (0..range).
    int32_t current_row() const;
    bool mouse_on_thumb() const;
    bool mouse_in_drag_area() const;
    // The per-frame pointer handling.
    void update();
    void draw(int32_t x, int32_t y);
    int32_t range() const { return totalCount - visibleCount; }
    // Sets the counts and recomputes the thumb.
    void set_counts(int32_t visible, int32_t total);

    uint32_t thumbColour = 0xFFFFFF;
    uint32_t secondColour = 0xFFFFFF;
    uint32_t trackLineColourH = 0x000000;
    uint32_t trackLineColourV = 0x000000;
    int32_t width = 10;
    int32_t length = 100;
    int32_t offsetX = 0, offsetY = 0;
    int32_t touchWidth = 0, touchHeight = 0;
    int32_t touchOffsetX = 0, touchOffsetY = 0;
    int32_t drawX = -9000, drawY = -9000;
    int32_t visibleCount = 5;
    int32_t totalCount = 10;
    int32_t dragState = SCROLLBAR_IDLE;
    int32_t requestedDragState = SCROLLBAR_IDLE;
    int32_t thumbLength = 10;
    int32_t thumbPos = 0;
    double remainder = 0.0;
    int32_t freeTrack = 90;
    int32_t dragAnchor = 0;
    bool alwaysShown = true;
    bool vertical = true;
    bool touchDragAllowed = true;

private:
    // The free track never below 1, so that rows and pixels convert.
    double pixels_per_row() const;
};

// The touch drag's fraction of a pixel carried from frame to frame.
extern double g_scrollTouchRemainder;

class scroll_menu : public menu {
public:
    scroll_menu();
    ~scroll_menu() override;

    void set_drag_mode(bool on) override;
    void draw(int32_t x, int32_t y) override;
    void update() override;

    // Records the current positions of the first n items as the row slots.
    void set_visible_rows(int32_t n, int32_t xAlignment);
    // Moves the window by delta rows and places the visible items in their slots.
    void scroll_rows(int32_t delta);
    // scroll_rows, then the bar's thumb follows.
    void scroll(int32_t delta);
    // Takes ownership of an arrow menu (item 0 up, item 1 down) and a bar.
    void set_arrows(menu* arrows, bool owned = true);
    void set_scrollbar(scrollbar* bar, bool owned = true);

    struct RowSlot {
        int32_t x, y, alignX, alignY;
    };

    std::map<int32_t, int32_t> rowOffsets; // extra y per row index
    int32_t pageMode = 0;                  // 1: the arrows move a whole window
    menu* arrowMenu = nullptr;
    int32_t visibleRows = 0;
    std::vector<RowSlot> rowSlots;
    int32_t firstRow = 0;
    bool ownsArrowMenu = false;
    bool ownsBar = false;
    scrollbar* bar = nullptr;
    bool barDragging = false;
    TimerHandle repeatTimer = 0;
    int32_t repeatDelay = SCROLL_REPEAT_FIRST_MS;
    int32_t repeatValue = 0;
    int32_t wheelMode = SCROLL_WHEEL_ON;

private:
    void arrows_step();
    void stop_repeat();
    bool bar_has_range() const;
};
