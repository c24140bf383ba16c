/*
 * Moves a window over a menu's items and keeps a scroll bar in step with it. Arrows and wheel
 * change firstRow and then push the row to the bar; a bar drag goes the other way, with the thumb
 * giving the row that the window follows. Several menus can share one bar and one arrow menu, and
 * the ownership flags decide which menu draws and deletes them. The bar's drag state is requested
 * in update and takes effect in draw, so both must run every frame.
 */
#include "ui/widgets/scroll_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/primitives_2d.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/ui_colour.h"

double g_scrollTouchRemainder = 0.0;

namespace {
// One touch-dragged pixel of the list moves it by 1/19 of a row.
constexpr double kTouchRowsPerPixel = -0.05263158;
// The pointer must travel more than this from the press point, vertically, before the list starts
// to follow: 8 pixels do not start a drag, 9 do.
constexpr int32_t kTouchStartDistance = 8;

// Lightens or darkens each colour channel by itself; the clamp keeps one channel from spilling
// into the next. For example 0xFFFF9A with +50 gives 0xFFFFCC, and with -70 gives 0xB9B954.
uint32_t shade(uint32_t rgb, int amount) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = std::clamp(static_cast<int>((rgb >> shift) & 0xFF) + amount, 0, 255);
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}
} // namespace

// ---- scrollbar ----

scrollbar::scrollbar() {
    // Replaces the default thumb numbers by ones derived from the default counts: 5 of 10 rows on
    // a track of 100 make a thumb of 50 with 50 pixels free.
    update_thumb();
}

void scrollbar::set_counts(int32_t visible, int32_t total) {
    visibleCount = visible;
    totalCount = total;
    update_thumb();
}

// The thumb takes the same share of the track as the visible rows take of all rows: 5 of 20 on a
// track of 100 give a thumb of 25 and 75 free pixels. The thumb goes back to the start, so a
// caller that is scrolled must call set_row afterwards.
void scrollbar::update_thumb() {
    const double fraction = totalCount > 0 ? static_cast<double>(visibleCount) / totalCount : 0.0;
    const int32_t track = vertical ? length : width;
    thumbPos = 0;
    thumbLength = static_cast<int32_t>(track * fraction);
    if (thumbLength < 4) thumbLength = 3;
    freeTrack = track - thumbLength;
}

double scrollbar::pixels_per_row() const {
    // A track of 3 pixels or less leaves no free track: keep one pixel so
    // that rows and pixels still convert.
    return static_cast<double>(std::max(freeTrack, 1)) / range();
}

// Stores the whole pixels in thumbPos and the rest in remainder, so that current_row gets the same
// row back. With 50 free pixels for a range of 200, row 7 lies at 1.75: thumbPos is 1 and
// remainder 0.75. Without the remainder the thumb would read as row 4.
void scrollbar::set_row(int32_t row) {
    if (range() == 0) return;
    const double p = pixels_per_row() * row;
    thumbPos = std::clamp(static_cast<int32_t>(p), 0, std::max(freeTrack, 0));
    remainder = p - thumbPos;
}

int32_t scrollbar::current_row() const {
    if (range() <= 0) return 0;
    const int32_t row =
        static_cast<int32_t>(std::lround((thumbPos + remainder) / pixels_per_row()));
    return std::clamp(row, 0, range());
}

// Tests against the position of the last draw; the far-off starting values of drawX and drawY keep
// the thumb out of reach until then.
bool scrollbar::mouse_on_thumb() const {
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    const int32_t left = drawX + offsetX, top = drawY + offsetY;
    if (vertical)
        return px > left && px < left + width && py > top + thumbPos &&
               py < top + thumbPos + thumbLength;
    return py > top && py < top + length && px > left + thumbPos &&
           px < left + thumbPos + thumbLength;
}

bool scrollbar::mouse_in_drag_area() const {
    if (touchWidth <= 0 || touchHeight <= 0 || range() <= 0) return false;
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    const int32_t left = drawX + touchOffsetX, top = drawY + touchOffsetY;
    return px > left && px < left + touchWidth && py > top && py < top + touchHeight;
}

// Takes at most one step per call, chosen by the dragState that the last draw put in force. A
// second call with the same pointer moves nothing more, because the anchor has already caught up;
// menus sharing the bar depend on this.
void scrollbar::update() {
    const int32_t pointer = vertical ? ui_pointer_y() : ui_pointer_x();
    const int32_t limit = std::max(freeTrack, 0);
    if (dragState == SCROLLBAR_IDLE && range() > 0 && ui_left_pressed() && mouse_on_thumb()) {
        requestedDragState = SCROLLBAR_THUMB_DRAG;
        dragAnchor = pointer;
    } else if (ui_pointer_idle() && dragState == SCROLLBAR_IDLE && range() > 0 && ui_left_down() &&
               mouse_in_drag_area() && touchDragAllowed) {
        if (std::abs(ui_pointer_y() - ui_press_y()) > kTouchStartDistance) {
            requestedDragState = SCROLLBAR_TOUCH_DRAG;
            dragAnchor = pointer;
            g_scrollTouchRemainder = 0.0;
        }
    } else if (dragState != SCROLLBAR_IDLE && !ui_left_down()) {
        requestedDragState = SCROLLBAR_IDLE;
        // With the remainder dropped, current_row rounds the thumb's pixel position to the nearest
        // row and set_row snaps the thumb onto it.
        remainder = 0.0;
        set_row(current_row());
    } else if (dragState == SCROLLBAR_THUMB_DRAG) {
        const int32_t moved = std::clamp(thumbPos + (pointer - dragAnchor), 0, limit);
        // The anchor advances only as far as the thumb really moved. If the thumb has 5 pixels
        // left and the pointer moves 20, the other 15 stay owed, and the pointer must come back
        // over them before the thumb leaves the end.
        dragAnchor += moved - thumbPos;
        thumbPos = moved;
    } else if (dragState == SCROLLBAR_TOUCH_DRAG) {
        if (!mouse_in_drag_area()) {
            requestedDragState = SCROLLBAR_IDLE;
            remainder = 0.0;
            set_row(current_row());
        } else if (pointer != dragAnchor && range() > 0) {
            // Turns pointer travel into rows and rows into thumb pixels. With 75 free pixels for a
            // range of 15, dragging the list up by 19 pixels is one row, or 5 thumb pixels; the
            // fraction is carried on so that slow drags still add up.
            const double h = g_scrollTouchRemainder +
                             (pointer - dragAnchor) * kTouchRowsPerPixel * limit / range();
            const int32_t whole = static_cast<int32_t>(h);
            thumbPos = std::clamp(thumbPos + whole, 0, limit);
            g_scrollTouchRemainder = h - whole;
            dragAnchor = pointer;
        }
    }
}

void scrollbar::draw(int32_t x, int32_t y) {
    drawX = x;
    drawY = y;
    // The requested state takes hold here, so all menus updated between two draws see the same
    // dragState.
    dragState = requestedDragState;
    if (range() <= 0 && !alwaysShown) return;
    const int32_t left = x + offsetX, top = y + offsetY;
    const int32_t right = left + width, bottom = top + length;
    const uint16_t lineH = ui_rgb565(trackLineColourH), lineV = ui_rgb565(trackLineColourV);
    draw_line_rgb565(left, top, right, top, lineH);
    draw_line_rgb565(left, bottom, right, bottom, lineH);
    draw_line_rgb565(left, top, left, bottom, lineV);
    draw_line_rgb565(right, top, right, bottom, lineV);
    if (vertical) {
        const int32_t t0 = top + thumbPos, t1 = t0 + thumbLength;
        draw_rect_outline(left + 1, t0 + 1, right - 1, t1 - 1, ui_rgb565(0x000000u));
        // The light and the dark rectangle are shifted against each other and the face covers
        // their middle, which leaves a light edge at top left and a dark one at bottom right. The
        // order of the fills matters.
        fill_rect_2d(left + 1, t0 + 1, right - 2, t1 - 2, ui_rgb565(shade(thumbColour, 50)), 0.0f,
                     1.0f);
        fill_rect_2d(left + 2, t0 + 2, right - 1, t1 - 1, ui_rgb565(shade(thumbColour, -70)), 0.0f,
                     1.0f);
        fill_rect_2d(left + 2, t0 + 2, right - 2, t1 - 2, ui_rgb565(thumbColour), 0.0f, 1.0f);
    } else {
        const int32_t t0 = left + thumbPos, t1 = t0 + thumbLength;
        draw_rect_outline(t0 + 1, top + 1, t1 - 1, top + length - 1, ui_rgb565(0x000000u));
        fill_rect_2d(t0 + 2, top + 2, t1 - 2, top + length - 2, ui_rgb565(thumbColour), 0.0f, 1.0f);
    }
}

// ---- scroll_menu ----

scroll_menu::scroll_menu() = default;

scroll_menu::~scroll_menu() {
    if (ownsArrowMenu) delete arrowMenu;
    arrowMenu = nullptr;
    if (ownsBar) delete bar;
    bar = nullptr;
    // The repeat timer was given the address of repeatValue, so it has to go before this object
    // does.
    stop_repeat();
    rowSlots.clear();
    rowOffsets.clear();
}

void scroll_menu::set_arrows(menu* arrows, bool owned) {
    if (ownsArrowMenu && arrowMenu != arrows) delete arrowMenu;
    arrowMenu = arrows;
    ownsArrowMenu = owned;
}

void scroll_menu::set_scrollbar(scrollbar* newBar, bool owned) {
    if (ownsBar && bar != newBar) delete bar;
    bar = newBar;
    ownsBar = owned;
}

// Call this while the first n items stand at their laid-out places, since scrolling moves items
// into other slots. Alignment 1 stores an item's centre and 2 its right edge, so items of other
// widths line up there later.
void scroll_menu::set_visible_rows(int32_t n, int32_t xAlignment) {
    visibleRows = std::max(0, std::min(n, item_count()));
    rowSlots.clear();
    for (int32_t i = 0; i < visibleRows; ++i) {
        menuitem* item = items[static_cast<size_t>(i)];
        int32_t slotX = item->x;
        if (xAlignment == 1) slotX += item->width() / 2;
        if (xAlignment == 2) slotX += item->width();
        rowSlots.push_back({slotX, item->y, xAlignment, 0});
    }
    if (ownsBar && bar) bar->set_counts(visibleRows, item_count());
    scroll_rows(0);
    if (bar) bar->set_row(firstRow);
}

void scroll_menu::scroll_rows(int32_t delta) {
    const int32_t next = firstRow + delta;
    // The hit boxes grow between the rows on show: other rows, other boxes.
    if (next < item_count() && std::max(next, 0) != firstRow) layoutValid = false;
    // A move below 0 stops at the first row, but a move to or beyond item_count() is ignored as a
    // whole: with 10 items, +3 from row 8 leaves the window at 8.
    if (next < item_count()) firstRow = std::max(next, 0);
    for (int32_t i = 0; i < item_count(); ++i) {
        menuitem* item = items[static_cast<size_t>(i)];
        const int32_t row = i - firstRow;
        if (row < 0 || row >= visibleRows) {
            item->visible = 0;
            continue;
        }
        item->visible = 1;
        const RowSlot& slot = rowSlots[static_cast<size_t>(row)];
        int32_t x = slot.x;
        if (slot.alignX == 1) x -= item->width() / 2;
        if (slot.alignX == 2) x -= item->width();
        item->x = x;
        // The extra offset belongs to the item's index, not to the slot, so it travels with the
        // item as the window moves.
        auto offset = rowOffsets.find(i);
        item->y = slot.y + (offset != rowOffsets.end() ? offset->second : 0);
    }
}

void scroll_menu::scroll(int32_t delta) {
    scroll_rows(delta);
    if (bar) bar->set_row(firstRow);
}

void scroll_menu::set_drag_mode(bool on) {
    menu::set_drag_mode(on);
    if (bar) bar->touchDragAllowed = !on;
}

bool scroll_menu::bar_has_range() const {
    return !bar || bar->range() > 0 || bar->alwaysShown;
}

void scroll_menu::draw(int32_t x, int32_t y) {
    menu::draw(x, y);
    if (arrowMenu && ownsArrowMenu && bar_has_range()) arrowMenu->draw(x, y);
    if (bar && ownsBar) bar->draw(x, y);
}

void scroll_menu::stop_repeat() {
    if (repeatTimer && g_gameTimer) g_gameTimer->remove(repeatTimer);
    repeatTimer = 0;
    repeatDelay = SCROLL_REPEAT_FIRST_MS;
}

void scroll_menu::arrows_step() {
    menuitem* up = arrowMenu->get_item(0);
    menuitem* down = arrowMenu->get_item(1);
    if (up) up->selectable = firstRow >= 1 ? 1 : 0;
    if (down) down->selectable = firstRow + visibleRows < item_count() ? 1 : 0;
    arrowMenu->update();
    const int32_t arrow = arrowMenu->hovered;
    if (!arrowMenu->holding || (arrow != 0 && arrow != 1)) {
        stop_repeat();
        return;
    }
    // The first press finds no timer and scrolls at once. While the arrow is held, the next step
    // comes after 500 ms and the following ones after 70 ms each; letting go resets the delay
    // through stop_repeat.
    if (repeatTimer && g_gameTimer && !g_gameTimer->isFinished(repeatTimer)) return;
    const int32_t step = pageMode ? visibleRows : 1;
    scroll(arrow == 0 ? -step : step);
    if (g_gameTimer) {
        if (repeatTimer) g_gameTimer->remove(repeatTimer);
        repeatTimer = g_gameTimer->add(0, 1000, repeatDelay, &repeatValue, TIMER_KEEP);
    }
    repeatDelay = SCROLL_REPEAT_NEXT_MS;
}

void scroll_menu::update() {
    layout();
    hovered = -1;
    release_idle_latch();
    barDragging = bar && bar->dragState != SCROLLBAR_IDLE;
    const bool leftClick = ui_left_click(), rightClick = ui_right_click();
    for (int32_t i = 0; i < item_count(); ++i) {
        menuitem* item = items[static_cast<size_t>(i)];
        if (barDragging) {
            item->update(false, false, true);
            continue;
        }
        item->update(leftClick, rightClick, false);
        if (item->visible && item->selectable && item->hit_test()) {
            hovered = i;
            if (ui_any_pressed()) pressedIndex = i;
        }
    }
    if (arrowMenu && !barDragging && draggedIndex < 0) arrows_step();
    const bool wheelAllowed =
        wheelMode == SCROLL_WHEEL_ON ||
        (wheelMode == SCROLL_WHEEL_WHILE_CHOSEN && chosen_index_in_group(0) != -1);
    const int32_t steps = ui_wheel_steps();
    if (draggedIndex < 0 && wheelAllowed && !barDragging && steps != 0) {
        // The wheel stops at the last full window: with 10 items and 4 visible rows the highest
        // firstRow is 6.
        const int32_t last = std::max(item_count() - visibleRows, 0);
        const int32_t target = std::clamp(firstRow + steps, 0, last);
        if (target != firstRow) scroll(target - firstRow);
    }
    radio_step();
    if (bar && draggedIndex < 0) {
        bar->update();
        const int32_t row = bar->current_row();
        // The bar has the last word on the row. A page step from row 4 of 10 with 4 visible sets
        // firstRow to 8, but current_row stops at the range of 6, so the window ends on a full
        // page. scroll_rows is used because scroll would snap a thumb that is being dragged.
        if (row != firstRow) scroll_rows(row - firstRow);
    }
    drag_step();
}
