/*
 * Keeps a list of owned items, works out which one the pointer is on and turns presses into
 * clicks, long presses, radio choices and drags. Adding, replacing, showing or hiding items marks
 * the layout stale, and the next update recomputes the hit boxes before testing them. That update
 * finds the hovered, pressed and held indexes afresh or carries them over, then applies the radio
 * and drag steps. The queries read these indexes, so they belong after update in the same frame.
 * Item positions are relative to the offset given to draw.
 */
#include "ui/widgets/menu.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sound/sound_system.h"
#include "ui/widgets/menu_input.h"

namespace {
// Stands for no neighbour on that side: half of it is far above the usual targets, so the target
// size decides the margin.
constexpr int32_t kNoGap = 10000;

// Also turns away -1, the mark for no item in the index fields.
bool valid(const menu& m, int index) {
    return index >= 0 && index < m.item_count();
}
} // namespace

menu::menu() = default;

menu::~menu() {
    clear_items();
}

void menu::clear_items() {
    for (menuitem*& item : items) {
        delete item;
        item = nullptr;
    }
    items.clear();
    runX = runY = 0;
    // The indexes would otherwise point at deleted items.
    hovered = pressedIndex = heldIndex = draggedIndex = -1;
    holding = false;
    layoutValid = false;
}

int menu::add_item(menuitem* item) {
    if (!item) return -1;
    return push_item(item);
}

int menu::add_item_at(int32_t atX, int32_t atY, menuitem* item) {
    if (!item) return -1;
    runX = atX;
    runY = atY;
    return push_item(item);
}

// Expects a non-null item; both public add functions check that. With the default steps, items 20
// high land at y 0, 25, 50. Centring uses the item's width at this moment, so a later change of
// width does not move it.
int menu::push_item(menuitem* item) {
    const int32_t w = item->width();
    const int32_t h = item->height();
    item->x = centre ? runX - w / 2 : runX;
    item->y = runY;
    items.push_back(item);
    runX += stepX;
    runY += stepY;
    if (advanceByWidth) runX += w;
    if (advanceByHeight) runY += h;
    layoutValid = false;
    return item_count() - 1;
}

// The new item takes over place and flags but keeps its own id, so its radio group is whatever it
// was created with.
int menu::replace_item(int index, menuitem* item) {
    if (!valid(*this, index) || !item) return -1;
    menuitem* old = items[static_cast<size_t>(index)];
    item->x = old->x;
    item->y = old->y;
    item->visible = old->visible;
    item->selectable = old->selectable;
    item->pointerOnlyHit = old->pointerOnlyHit;
    items[static_cast<size_t>(index)] = item;
    delete old;
    layoutValid = false;
    return 0;
}

namespace {
int set_flag(menu& m, int index, int32_t menuitem::*flag, int32_t value) {
    if (!valid(m, index)) return -1;
    menuitem* item = m.items[static_cast<size_t>(index)];
    // Only a real change makes the layout stale, so owners can set the same flag every frame
    // without forcing a new layout.
    if (item->*flag != value) {
        item->*flag = value;
        m.layoutValid = false;
    }
    return 0;
}
} // namespace

int menu::enable_item(int index) {
    return set_flag(*this, index, &menuitem::selectable, 1);
}
int menu::disable_item(int index) {
    return set_flag(*this, index, &menuitem::selectable, 0);
}
int menu::show_item(int index) {
    return set_flag(*this, index, &menuitem::visible, 1);
}
int menu::hide_item(int index) {
    return set_flag(*this, index, &menuitem::visible, 0);
}

menuitem* menu::get_item(int index) const {
    return valid(*this, index) ? items[static_cast<size_t>(index)] : nullptr;
}

void menu::set_hitbox_targets(int32_t w, int32_t h) {
    for (auto& target : hitTargets) {
        target[0] = w;
        target[1] = h;
    }
    layoutValid = false;
}

// Grows hit boxes in two passes, sideways and then up and down. The second pass needs the sideways
// result of all the items, so the two cannot be merged.
void menu::layout() {
    if (layoutValid) return;
    hovered = -1;
    for (menuitem* item : items)
        if (item->grownByLayout) item->grownH = item->grownV = item->grownByLayout = false;
    struct Growth {
        bool grows = false;
        int32_t W = 0, H = 0, l = 0, r = 0, t = 0, b = 0;
        int32_t marginL = 0, marginR = 0;
    };
    std::vector<Growth> growth(items.size());
    // Every item on the screen is a neighbour, chosen, disabled and label
    // items too: no box grows over a text that is drawn.
    auto counts = [](const menuitem* other) { return other->visible != 0; };
    // Left and right first: the neighbours beside an item.
    for (size_t i = 0; i < items.size(); ++i) {
        menuitem* item = items[i];
        Growth& g = growth[i];
        const int cls = item->hitbox_class();
        g.W = hitTargets[std::clamp(cls, 0, MENU_HITBOX_CLASSES - 1)][0];
        g.H = hitTargets[std::clamp(cls, 0, MENU_HITBOX_CLASSES - 1)][1];
        const int32_t w = item->width(), h = item->height();
        g.grows = (w < g.W || h < g.H) && !item->grownH;
        // Taken even for items that do not grow, since the second pass measures gaps to them too.
        item->get_rect(&g.l, &g.r, &g.t, &g.b);
        if (!g.grows) continue;
        int32_t gapL = kNoGap, gapR = kNoGap;
        for (menuitem* other : items) {
            if (other == item || !counts(other)) continue;
            int32_t ol, orr, ot, ob;
            other->get_rect(&ol, &orr, &ot, &ob);
            // Items that overlap across stand above or below, not beside, and are left to the
            // second pass.
            if (ol < g.r && orr > g.l) continue;
            if (orr <= g.l) gapL = std::min(gapL, g.l - orr);
            if (ol >= g.r) gapR = std::min(gapR, ol - g.r);
        }
        // Each side takes half the gap, the right one a pixel less so that the boxes do not meet.
        // Two items 60 wide, 30 apart, with target 150 get 14 and 15 in between, while a free side
        // gets the full 45.
        g.marginL = std::min(gapL / 2, (g.W - w) / 2);
        g.marginR = std::min(gapR / 2 - 1, (g.W - w) / 2);
    }
    // Then up and down: an item counts as above or below when the two
    // overlap across once both have grown sideways, so that no box grows
    // into the text of a neighbour standing diagonally to it.
    auto grownLeft = [&](size_t k) {
        return growth[k].grows && items[k]->width() < growth[k].W ? growth[k].l - growth[k].marginL
                                                                  : growth[k].l;
    };
    auto grownRight = [&](size_t k) {
        return growth[k].grows && items[k]->width() < growth[k].W ? growth[k].r + growth[k].marginR
                                                                  : growth[k].r;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        menuitem* item = items[i];
        const Growth& g = growth[i];
        if (!g.grows) continue;
        const int32_t w = item->width(), h = item->height();
        const int32_t l = grownLeft(i), r = grownRight(i);
        int32_t gapT = kNoGap, gapB = kNoGap;
        for (size_t k = 0; k < items.size(); ++k) {
            menuitem* other = items[k];
            if (other == item || !counts(other)) continue;
            const Growth& o = growth[k];
            // Skips items that do not overlap across, such as two buttons side by side, so they do
            // not limit each other's height.
            if (!(grownLeft(k) < r && grownRight(k) > l)) continue;
            if (o.b <= g.t) gapT = std::min(gapT, g.t - o.b);
            if (o.t >= g.b) gapB = std::min(gapB, o.t - g.b);
        }
        const int32_t marginT = std::min(gapT / 2, (g.H - h) / 2);
        const int32_t marginB = std::min(gapB / 2 - 1, (g.H - h) / 2);
        item->leftMargin = g.marginL;
        // The extents are measured from the item's left and top edges, so they include its own
        // size, unlike the margins.
        item->rightExtent = w + g.marginR;
        item->topMargin = marginT;
        item->bottomExtent = h + marginB;
        item->grownH = w < g.W;
        item->grownV = h < g.H;
        item->grownByLayout = true;
    }
    layoutValid = true;
}

// The latch survives the frame of a click even when the button is already up, so the latched hover
// modes and a drop still know the pressed item.
void menu::release_idle_latch() {
    if (!ui_any_down() && !ui_any_click()) pressedIndex = -1;
}

// Where hit boxes overlap, the last matching item becomes hovered. Items that are not selectable
// can latch a press but are never hovered, so clicks on them are not reported.
void menu::update() {
    layout();
    hovered = -1;
    release_idle_latch();
    const bool leftClick = ui_left_click(), rightClick = ui_right_click();
    for (int i = 0; i < item_count(); ++i) {
        menuitem* item = items[static_cast<size_t>(i)];
        item->update(leftClick, rightClick, false);
        if (!item->hit_test() || !item->visible) continue;
        if (ui_any_pressed()) pressedIndex = i;
        const bool hoverable = hoverMode == MENU_HOVER_ANY ||
                               (hoverMode == MENU_HOVER_LATCHED_ONLY && pressedIndex == i) ||
                               (hoverMode == MENU_HOVER_WHILE_LATCHED && pressedIndex != -1);
        if (hoverable) {
            if (ui_any_down() && !holding) {
                holding = true;
                heldIndex = i;
                holdStart = ui_game_time();
            }
            if (item->selectable) hovered = i;
        } else if (ui_any_down()) {
            item->update(false, false, true);
        }
    }
    if (holding && !ui_any_down()) {
        holding = false;
        holdStart = 0;
    }
    // Sliding to another item, or off all of them, restarts the time, so a long press must be
    // spent on one item.
    if (holding && hovered != heldIndex) {
        heldIndex = hovered;
        holdStart = ui_game_time();
    }
    radio_step();
    drag_step();
}

// In a group, selectable 0 marks the chosen member. Clicking the second of three gives 1, 0, 1,
// after which the chosen one cannot be hovered or clicked again. An id of -1 means no group.
void menu::radio_step() {
    if (hovered == -1 || !ui_left_click()) return;
    const int32_t group = items[static_cast<size_t>(hovered)]->id;
    if (group == -1) return;
    for (int i = 0; i < item_count(); ++i) {
        menuitem* item = items[static_cast<size_t>(i)];
        if (item->id != group) continue;
        const int32_t want = i == hovered ? 0 : 1;
        if (item->selectable != want) {
            item->selectable = want;
            layoutValid = false;
        }
    }
}

void menu::end_drag() {
    menuitem* item = get_item(draggedIndex);
    if (item) {
        item->x = dragStartX;
        item->y = dragStartY;
    }
    draggedIndex = -1;
}

// Moves the item by the pointer's distance from the press point. A drag starts once either axis
// passes the threshold: 5 pixels do not start it, 6 do.
void menu::drag_step() {
    if (!dragMode) return;
    const int32_t dx = ui_pointer_x() - ui_press_x();
    const int32_t dy = ui_pointer_y() - ui_press_y();
    if (draggedIndex < 0) {
        menuitem* item = get_item(pressedIndex);
        if (!item) return;
        if (std::abs(dx) > MENU_DRAG_THRESHOLD || std::abs(dy) > MENU_DRAG_THRESHOLD) {
            draggedIndex = pressedIndex;
            dragStartX = item->x;
            dragStartY = item->y;
        }
        return;
    }
    // In the frame of the releasing click the item stays where it was dropped and draggedIndex is
    // still set, so the owner can act on it. Afterwards it goes back to its start.
    if (pressedIndex < 0 && !ui_left_click()) {
        end_drag();
        return;
    }
    menuitem* item = get_item(draggedIndex);
    if (!item) {
        draggedIndex = -1;
        return;
    }
    item->x = dragStartX + dx;
    item->y = dragStartY + dy;
}

void menu::set_drag_mode(bool on) {
    // Leaving drag mode in mid-drag puts the item back rather than stranding it.
    if (!on && draggedIndex >= 0) end_drag();
    dragMode = on;
}

void menu::draw(int32_t x, int32_t y) {
    for (menuitem* item : items)
        item->draw(x, y);
}

// Call it once a frame: each call during a left click plays the sound again.
int menu::clicked() {
    if (hovered == -1) return 0;
    if (ui_left_click()) {
        if (clickSoundOn && g_soundSystem)
            g_soundSystem->play(clickSoundId, false, 0, false, clickVolume, 0.0);
        return 1;
    }
    return ui_right_click() ? 2 : 0;
}

int menu_mouse_click() {
    if (ui_left_click()) return 1;
    return ui_right_click() ? 2 : 0;
}

// Takes the first match, whereas update lets the last one win, so the two can differ where boxes
// overlap.
int menu::item_under_mouse() {
    for (int i = 0; i < item_count(); ++i) {
        menuitem* item = items[static_cast<size_t>(i)];
        if (item->visible && item->hit_test()) return i;
    }
    return -1;
}

// Counts group members only: if items 2, 4 and 5 share the id and item 4 is chosen, the result is
// 1.
int menu::chosen_index_in_group(int32_t groupId) {
    int position = 0;
    for (menuitem* item : items) {
        if (item->id != groupId) continue;
        if (!item->selectable) return position;
        ++position;
    }
    return -1;
}

// Not a pure query: it ends the hold itself when it finds the button up with no item under the
// pointer.
int menu::press_state() {
    if (!holding) return 0;
    if (item_under_mouse() != -1) return 1;
    if (!ui_any_down()) {
        holding = false;
        heldIndex = -1;
        return 0;
    }
    return 2;
}

// Keeps returning the item on each call while the hold lasts, so an owner that wants a single
// event must remember having acted.
int menu::long_press_item() {
    if (!holding || heldIndex < 0) return -1;
    if (ui_game_time() - holdStart > MENU_LONG_PRESS_MS) return heldIndex;
    return -1;
}
