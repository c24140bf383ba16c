/*
 * Builds the three pop-up panels as menus of sprite buttons and turns mouse input on them into a
 * result code and a chosen item. Construction loads the backgrounds and runs refresh, which makes
 * the buttons from a tackle box; draw then updates the menus, sets the result and paints the
 * background before the buttons. Because draw sets the result anew on each call, it has to be read
 * between two draws. The bait and rod panels keep the close button as item 0 and rebuild
 * everything on refresh, while the lure panel changes its buttons in place and has its close
 * button in the tab bar.
 */
#include "icewin/tackle_panels.h"

#include <cstdio>
#include <string>

#include "render/font.h"
#include "render/sprite.h"
#include "tackle/tackle_box.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"

namespace {

constexpr int32_t kBaitColumnX[5] = {9, 58, 104, 150, 197};
constexpr int32_t kBaitRowY[2] = {9, 108};
constexpr int32_t kRodButtonX[ROD_COUNT] = {11, 70, 128, 186};
constexpr int32_t kTabX[LURE_PANEL_TABS] = {7, 132, 253};
constexpr char kTabLetters[LURE_PANEL_TABS] = {'p', 't', 's'};
constexpr uint8_t kAmountColour[3] = {110, 110, 140};

sprite* load_sprite(const char* path) {
    return new sprite(path, true);
}

void free_sprite(sprite*& s) {
    delete s;
    s = nullptr;
}

std::string numbered(const char* format, int a) {
    char path[128];
    std::snprintf(path, sizeof path, format, a);
    return path;
}

// A button from up to four state files (null for none).
spritem* button(const std::string& normal, const std::string& active, const char* disabled,
                const std::string& down) {
    return new spritem(normal.c_str(), active.c_str(), disabled, down.c_str(), MENUITEM_NORMAL);
}

// Result 2 of the bait and rod panels: the close button left-clicked, or the
// right button let go while the left one is up.
bool close_asked(menu* m, int clicked) {
    if (clicked == 1 && m->hovered == 0) return true;
    return ui_right_click() && !ui_left_down();
}

// A hit box of its own: left and top reach beyond the item, right and
// bottom from its corner; the menu's layout leaves it as it is.
void widen(menuitem* item, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    item->leftMargin = left;
    item->rightExtent = right;
    item->topMargin = top;
    item->bottomExtent = bottom;
    item->grownH = item->grownV = true;
}

void draw_background(sprite* s, int32_t x, int32_t y) {
    if (s && s->visible) s->draw_scaled(x, y, s->scaleX, s->scaleY);
}

} // namespace

// ---- BaitPanel ----

BaitPanel::BaitPanel(TackleBox* tackle) {
    background = load_sprite("gfx\\spr/baits/bg/bg11.spr");
    buttons = new menu();
    // The buttons are big enough: grown hit boxes would reach over the
    // close button, which overlaps the last column.
    buttons->set_hitbox_targets(0, 0);
    refresh(tackle);
}

BaitPanel::~BaitPanel() {
    delete buttons;
    buttons = nullptr;
    free_sprite(background);
}

// Rebuilds the whole menu. The close button goes in first and so stays item 0, on which
// close_asked and the loops starting at 1 rely. chosenIndex counts menu items and loses its
// meaning here, as the items after the close button may have shifted.
void BaitPanel::refresh(TackleBox* tackle) {
    box = tackle;
    buttons->clear_items();
    buttons->add_item_at(237, 1,
                         button("gfx\\spr/baits/buttons/xn.spr", "gfx\\spr/baits/buttons/xa.spr",
                                nullptr, "gfx\\spr/baits/buttons/xd.spr"));
    if (!box) return;
    for (int32_t n = 0; n < BAIT_NONE; ++n) {
        BaitItem* bait = box->bait(n);
        // A bait out of stock gets no button, so a menu index is no bait number: with just baits 3
        // and 7 left, they are items 1 and 2.
        if (!bait || bait->amount() <= 0) continue;
        spritem* b = new spritem(numbered("gfx\\spr/baits/buttons/b%dn.spr", n + 1).c_str(),
                                 numbered("gfx\\spr/baits/buttons/b%da.spr", n + 1).c_str(),
                                 numbered("gfx\\spr/baits/buttons/b%dp.spr", n + 1).c_str(),
                                 numbered("gfx\\spr/baits/buttons/b%dd.spr", n + 1).c_str(),
                                 MENUITEM_NORMAL);
        // The button points into the box, so the box must live until the next refresh or until the
        // panel is no longer asked or drawn.
        b->userData = bait;
        // Five columns and two rows: bait 7 lands in column 2 of row 1, at (104, 108).
        buttons->add_item_at(kBaitColumnX[n % 5], kBaitRowY[n / 5], b);
    }
}

// The close button carries no userData and thus yields -1, like an index without an item.
int32_t BaitPanel::chosenBait() const {
    const menuitem* item = buttons->get_item(chosenIndex);
    if (!item || !item->userData) return -1;
    return static_cast<const BaitItem*>(item->userData)->number;
}

void BaitPanel::updateButtons(const Lure* lure) {
    for (int i = 1; i < buttons->item_count(); ++i) {
        const BaitItem* bait = static_cast<const BaitItem*>(buttons->get_item(i)->userData);
        // Stock is tested again because it may have run out since refresh made the button.
        const bool on = lure && bait && lure->acceptsBait(bait->kind) && bait->amount() > 0;
        if (on)
            buttons->enable_item(i);
        else
            buttons->disable_item(i);
    }
}

// Runs the input first and paints afterwards, so the result and the picture belong to the same
// frame. The amounts go on top of the buttons, and are left out when there is no main font.
int32_t BaitPanel::draw(int32_t x, int32_t y) {
    buttons->update();
    const int clicked = buttons->clicked();
    // Asked before the plain click, since a left click on the close button also gives 1 and would
    // pass as a chosen bait.
    if (close_asked(buttons, clicked)) {
        result = BAIT_PANEL_CLOSE;
    } else if (clicked == 1) {
        result = BAIT_PANEL_CHOSEN;
        chosenIndex = buttons->hovered;
    } else {
        result = PANEL_NOTHING;
    }
    draw_background(background, x, y);
    buttons->draw(x, y);

    if (buttons->hovered == -1 && !ui_any_down()) buttons->pressedIndex = -1;
    font* f = g_mainFont;
    if (!f) return 0;
    f->set_color(kAmountColour[0], kAmountColour[1], kAmountColour[2]);
    f->begin_shadow_default();
    for (int i = 1; i < buttons->item_count(); ++i) {
        menuitem* item = buttons->get_item(i);
        const BaitItem* bait = static_cast<const BaitItem*>(item->userData);
        if (!item->selectable || !item->visible || !bait || bait->step == 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(bait->amount()));
        // Right-aligned with 2 pixels to spare: with x 10, the item at 58, width 40 and a 12 wide
        // text it starts at 94 and ends at 106, the item's edge being 108.
        int32_t tx = x + item->x + item->width() - f->text_width(text) - 2;
        int32_t ty = y + item->y + item->height() - f->line_height() - 2;
        if (bait->number >= 5) ty -= 2;
        // The text moves with the button while it is held down.
        if (buttons->pressedIndex == i && ui_any_down()) {
            ++tx;
            ++ty;
        }
        f->draw_text(tx, ty, text);
    }
    f->end_shadow();
    return 0;
}

// ---- LurePanel ----

LurePanel::LurePanel(TackleBox* tackle) {
    const char* names[LURE_PANEL_TABS][2] = {
        {"gfx\\spr/lures/bg/bg11.spr", "gfx\\spr/lures/bg/bg12.spr"},
        {"gfx\\spr/lures/bg/bg21.spr", "gfx\\spr/lures/bg/bg22.spr"},
        {"gfx\\spr/lures/bg/bg31.spr", "gfx\\spr/lures/bg/bg32.spr"}};
    for (int t = 0; t < LURE_PANEL_TABS; ++t)
        for (int side = 0; side < 2; ++side)
            backgrounds[t][side] = load_sprite(names[t][side]);
    tabBar = new menu();
    for (int t = 0; t < LURE_PANEL_TABS; ++t) {
        spritem* tab = new spritem(numbered("gfx\\spr/lures/tab/c%ddark.spr", t + 1).c_str(),
                                   nullptr, nullptr, nullptr, MENUITEM_NORMAL);
        tabBar->add_item_at(kTabX[t], 9, tab);
        // The strip above the tab counts as the tab.
        widen(tab, 0, tab->width(), 40, tab->height());
    }
    spritem* close = button("gfx\\spr/lures/tab/xn.spr", "gfx\\spr/lures/tab/xa.spr", nullptr,
                            "gfx\\spr/lures/tab/xd.spr");
    // Added after the three tabs, the close button gets index 3, the value draw compares with.
    tabBar->add_item_at(369, 2, close);
    widen(close, 20, close->width() + 40, 40, close->height() + 25);
    for (int t = 0; t < LURE_PANEL_TABS; ++t) {
        lureMenus[t] = new menu();
        lureMenus[t]->stepX = lureMenus[t]->stepY = 0;
        lureMenus[t]->advanceByHeight = lureMenus[t]->advanceByWidth = false;
        lureMenus[t]->set_hitbox_targets(0, 0);
    }
    for (int32_t& marker : rodMarkers)
        marker = -1;
    refresh(tackle);
    // Comes after the tab bar is filled, since selectTab shows and hides its items. shownTab is
    // still -1, so tab 0 is not skipped as already shown.
    selectTab(0);
}

LurePanel::~LurePanel() {
    for (menu*& m : lureMenus) {
        delete m;
        m = nullptr;
    }
    delete tabBar;
    tabBar = nullptr;
    for (auto& pair : backgrounds)
        for (sprite*& s : pair)
            free_sprite(s);
}

// Compares lure pointers, so the lure has to be the very object on the rod. The null test keeps a
// missing lure from matching a rod with no lure.
int32_t LurePanel::carrierOf(int32_t tab, int32_t index) const {
    if (!box) return -1;
    const Lure* l = box->lure(tab, index);
    for (int32_t k = 0; k < ROD_COUNT; ++k)
        if (l && box->rods[k]->lure == l) return k;
    return -1;
}

// Walks all 48 places and touches just what changed: a hidden button keeps its index, a changed
// carrier swaps the sprite set in the same place, and a newly available lure is appended. Without
// a box the existing buttons are hidden.
void LurePanel::refresh(TackleBox* tackle) {
    box = tackle;
    for (int32_t t = 0; t < LURE_PANEL_TABS; ++t) {
        menu* m = lureMenus[t];
        for (int32_t j = 0; j < LURE_PANEL_BUTTONS; ++j) {
            const int32_t id = t * LURE_PANEL_BUTTONS + j;
            // Buttons are made in lure order and never removed, so the
            // button of lure j is found by its stored lure number.
            int existing = -1;
            for (int i = 0; i < m->item_count(); ++i)
                if ((m->get_item(i)->freeWord & 0xFF) == j) existing = i;
            if (!box || !box->isLureAvailable(t, j)) {
                if (existing >= 0) m->hide_item(existing);
                continue;
            }
            const int32_t k = carrierOf(t, j);
            if (existing >= 0 && rodMarkers[id] == k) {
                m->show_item(existing);
                continue;
            }
            std::string n, a, d;
            if (k < 0) {
                const std::string stem = "gfx\\spr/lures/buttons/" +
                                         std::string(1, kTabLetters[t]) + std::to_string(j + 1);
                n = stem + "n.spr";
                a = stem + "a.spr";
                d = stem + "d.spr";
            } else {
                // Lures count from 1 in the file names and rods from 0: lure 2 of tab 1 on rod 3
                // gives t3nr3.spr.
                const std::string stem = "gfx\\spr/lures/buttons/rod/" +
                                         std::string(1, kTabLetters[t]) + std::to_string(j + 1);
                const std::string rod = "r" + std::to_string(k) + ".spr";
                n = stem + "n" + rod;
                a = stem + "a" + rod;
                d = stem + "d" + rod;
            }
            spritem* b = button(n, a, nullptr, d);
            // The low byte holds the lure and the bits above it the tab: lure 5 of tab 2 is 0x205.
            // Lookups mask with 0xFF.
            b->freeWord = (t << 8) | j;
            if (existing >= 0) {
                m->replace_item(existing, b);
                m->show_item(existing);
            } else {
                // Eight to a row, 46 apart, rows 95 apart: lure 11 sits at (147, 136).
                m->add_item_at((j % 8) * 46 + 9, (j / 8) * 95 + 41, b);
            }
            rodMarkers[id] = k;
        }
    }
}

void LurePanel::selectTab(int32_t tab) {
    if (tab < 0 || tab >= LURE_PANEL_TABS || tab == shownTab) return;
    for (int t = 0; t < LURE_PANEL_TABS; ++t)
        tabBar->show_item(t);
    tabBar->hide_item(tab);
    shownTab = tab;
}

int32_t LurePanel::draw(int32_t x, int32_t y) {
    tabBar->update();
    if (tabBar->holding) {
        const int under = tabBar->item_under_mouse();
        if (under >= 0 && under < LURE_PANEL_TABS)
            selectTab(under);
        else if (under < 0 && !ui_any_down())
            tabBar->pressedIndex = -1;
    }
    const bool closeClicked = tabBar->clicked() == 1 && tabBar->hovered == LURE_PANEL_TABS;

    // Fetched after the tab switch, so the menu of a newly shown tab takes this frame's input.
    menu* m = shownTab >= 0 ? lureMenus[shownTab] : nullptr;
    int clicked = 0;
    int clickedIndex = -1;
    if (m) {
        m->update();
        clicked = m->clicked();
        clickedIndex = m->hovered;
        const int held = m->long_press_item();
        if (!clicked && held >= 0) {
            clicked = 2; // a long press counts as a click, not as a left release
            clickedIndex = held;
        }
    }
    if (closeClicked) {
        result = LURE_PANEL_CLOSE;
    } else if (clicked && m && m->get_item(clickedIndex)) {
        chosenLure = m->get_item(clickedIndex)->freeWord & 0xFF;
        const bool leftRelease = clicked == 1;
        const int32_t k = carrierOf(shownTab, chosenLure);
        const Lure* own = box ? box->activeLure() : nullptr;
        // The lure already on the active rod needs no change and closes the panel. For one on
        // another rod a left click switches to that rod, while another kind of click or a long
        // press puts the lure on the active rod; for a free lure these are a normal and a mirrored
        // put-on.
        if (own && own == box->lure(shownTab, chosenLure))
            result = LURE_PANEL_CLOSE;
        else if (k >= 0)
            result = leftRelease ? LURE_PANEL_TO_ROD : LURE_PANEL_PUT_ON;
        else
            result = leftRelease ? LURE_PANEL_PUT_ON : LURE_PANEL_MIRRORED;
    } else {
        result = PANEL_NOTHING;
    }

    if (shownTab >= 0) {
        draw_background(backgrounds[shownTab][0], x, y);
        draw_background(backgrounds[shownTab][1], x + LURE_PANEL_SECOND_BACKGROUND_X, y);
    }
    tabBar->draw(x, y);
    if (m) m->draw(x, y);
    return 0;
}

// ---- RodPanel ----

RodPanel::RodPanel(TackleBox* tackle) {
    background = load_sprite("gfx\\spr/rods/bg/bg11.spr");
    buttons = new menu();
    buttons->set_hitbox_targets(0, 0);
    refresh(tackle);
}

RodPanel::~RodPanel() {
    delete buttons;
    buttons = nullptr;
    free_sprite(background);
}

// Same layout as the bait panel: close button first, then the owned rods in order. Skipped rods
// leave gaps on the screen but not in the menu, so with rods 0 and 3 owned, rod 3 is item 2 at x
// 186.
void RodPanel::refresh(TackleBox* tackle) {
    box = tackle;
    buttons->clear_items();
    buttons->add_item_at(236, 2,
                         button("gfx\\spr/rods/buttons/xn.spr", "gfx\\spr/rods/buttons/xa.spr",
                                nullptr, "gfx\\spr/rods/buttons/xd.spr"));
    if (!box) return;
    for (int32_t r = 0; r < ROD_COUNT; ++r) {
        RodSlot* slot = box->rod(r);
        if (!slot || !slot->owned) continue;
        spritem* b = button(numbered("gfx\\spr/rods/buttons/b%dn.spr", r + 1),
                            numbered("gfx\\spr/rods/buttons/b%da.spr", r + 1), nullptr,
                            numbered("gfx\\spr/rods/buttons/b%dd.spr", r + 1));
        // chosenRod takes a button without userData for no rod, so the close button, which gets
        // none, yields -1.
        b->userData = slot;
        b->freeWord = r;
        buttons->add_item_at(kRodButtonX[r], 9, b);
    }
}

int32_t RodPanel::chosenRod() const {
    const menuitem* item = buttons->get_item(chosenIndex);
    if (!item || !item->userData) return -1;
    return item->freeWord;
}

void RodPanel::selectRod(int32_t rod) {
    for (int i = 1; i < buttons->item_count(); ++i)
        if (buttons->get_item(i)->freeWord == rod) {
            chosenIndex = i;
            return;
        }
}

int32_t RodPanel::draw(int32_t x, int32_t y) {
    buttons->update();
    const int clicked = buttons->clicked();
    if (close_asked(buttons, clicked)) {
        result = ROD_PANEL_CLOSE;
    } else if (clicked == 1) {
        chosenIndex = buttons->hovered;
        // chosenIndex is set first because chosenRod reads it. Picking the active rod means no
        // change, so it closes the panel.
        result = box && chosenRod() == box->activeRod ? ROD_PANEL_CLOSE : ROD_PANEL_CHOSEN;
    } else {
        result = PANEL_NOTHING;
    }
    draw_background(background, x, y);
    buttons->draw(x, y);
    return 0;
}
