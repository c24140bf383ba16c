#include "ui/widgets/menu.h"

#include <algorithm>
#include <cstdlib>

#include "sound/sound_system.h"
#include "ui/widgets/menu_input.h"

namespace {
constexpr int32_t kNoGap = 10000;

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

void menu::layout() {
    if (layoutValid) return;
    hovered = -1;
    for (menuitem* item : items) {
        const int cls = item->hitbox_class();
        const int32_t W = hitTargets[std::clamp(cls, 0, MENU_HITBOX_CLASSES - 1)][0];
        const int32_t H = hitTargets[std::clamp(cls, 0, MENU_HITBOX_CLASSES - 1)][1];
        const int32_t w = item->width();
        const int32_t h = item->height();
        if (!(w < W || h < H) || item->grownH) continue;
        int32_t l, r, t, b;
        item->get_rect(&l, &r, &t, &b);
        int32_t gapL = kNoGap, gapR = kNoGap, gapT = kNoGap, gapB = kNoGap;
        for (menuitem* other : items) {
            if (other == item || !other->visible || !other->selectable) continue;
            int32_t ol, orr, ot, ob;
            other->get_rect(&ol, &orr, &ot, &ob);
            const bool overlapsX = ol < r && orr > l;
            if (!overlapsX) {
                if (orr <= l) gapL = std::min(gapL, l - orr);
                if (ol >= r) gapR = std::min(gapR, ol - r);
            } else {
                if (ob <= t) gapT = std::min(gapT, t - ob);
                if (ot >= b) gapB = std::min(gapB, ot - b);
            }
        }
        const int32_t halfL = gapL / 2, halfR = gapR / 2 - 1;
        const int32_t halfT = gapT / 2, halfB = gapB / 2 - 1;
        const int32_t marginL = std::min(halfL, (W - w) / 2);
        const int32_t marginR = std::min(halfR, (W - w) / 2);
        const int32_t marginT = std::min(halfT, (H - h) / 2);
        const int32_t marginB = std::min(halfB, (H - h) / 2);
        item->leftMargin = marginL;
        item->rightExtent = w + marginR;
        item->topMargin = marginT;
        item->bottomExtent = h + marginB;
        item->grownH = w < W;
        item->grownV = h < H;
    }
    layoutValid = true;
}

void menu::release_idle_latch() {
    if (!ui_any_down() && !ui_any_click()) pressedIndex = -1;
}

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
    if (holding && hovered != heldIndex) {
        heldIndex = hovered;
        holdStart = ui_game_time();
    }
    radio_step();
    drag_step();
}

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
    if (!on && draggedIndex >= 0) end_drag();
    dragMode = on;
}

void menu::draw(int32_t x, int32_t y) {
    for (menuitem* item : items)
        item->draw(x, y);
}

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

int menu::item_under_mouse() {
    for (int i = 0; i < item_count(); ++i) {
        menuitem* item = items[static_cast<size_t>(i)];
        if (item->visible && item->hit_test()) return i;
    }
    return -1;
}

int menu::chosen_index_in_group(int32_t groupId) {
    int position = 0;
    for (menuitem* item : items) {
        if (item->id != groupId) continue;
        if (!item->selectable) return position;
        ++position;
    }
    return -1;
}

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

int menu::long_press_item() {
    if (!holding || heldIndex < 0) return -1;
    if (ui_game_time() - holdStart > MENU_LONG_PRESS_MS) return heldIndex;
    return -1;
}
