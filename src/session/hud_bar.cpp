/*
 * Builds the menu of eleven icons, works out where each one sits for the screen size and moves the
 * icons there. load_hud_bar_sprites runs the chain: build_hud_bar stacks the items by their sprite
 * heights, compute_hud_bar_positions records the x of that stacking and a new y in
 * g_hudBarPositions, and hud_bar_place_icons writes the table back to the items. The table is
 * relative to the origin in g_hudBarX and g_hudBarY. It must be computed before icons or the team
 * and spectator menus are placed, since they read it. Freeing the bar first unhooks it from the
 * ice-hole view.
 */
#include "session/hud_bar.h"

#include <string>

#include "core/settings.h"
#include "core/thread_task.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "session/game_hud.h"
#include "session/hole_view_hud_link.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

menu* g_hudBar = nullptr;
int32_t g_hudBarX = 0, g_hudBarY = 0;
int32_t g_hudBarPositions[HUD_BAR_ITEMS][2] = {};
int32_t g_hudBarShiftX = 0;

namespace {

// The load makes at most four steps of 2/3, from 10 to about 12.67; its last line then sets 20
// outright.
constexpr double PROGRESS_START = 10.0;
constexpr double PROGRESS_END = 20.0;
constexpr double PROGRESS_STEP = 2.0 / 3.0;
constexpr int32_t WIDE_COLUMN_PX = 602;
constexpr int32_t WIDE_BAND_PX = 684;
constexpr int32_t WIDE_BAND_TOP_PX = 82;

// The three pictures of each item: normal, fourth state (held), active.
struct BarIcon {
    const char* normal;
    const char* held;
    const char* active;
};

const BarIcon kIcons[HUD_BAR_ITEMS] = {
    {"gfx\\spr/bar24/icon1.spr", "gfx\\spr/bar24/icon1d.spr", "gfx\\spr/bar24/icon1a.spr"},
    {"gfx\\spr/bar24/icon2.spr", "gfx\\spr/bar24/icon2d.spr", "gfx\\spr/bar24/icon2a.spr"},
    {"gfx\\spr/lures/sidebar/m11a.spr", "gfx\\spr/lures/sidebar/m11d.spr",
     "gfx\\spr/lures/sidebar/m11p.spr"},
    {"gfx\\spr/bar24/icon4.spr", "gfx\\spr/bar24/icon4d.spr", "gfx\\spr/bar24/icon4a.spr"},
    {"gfx\\spr/bar24/icon5.spr", "gfx\\spr/bar24/icon5d.spr", "gfx\\spr/bar24/icon5a.spr"},
    {"gfx\\spr/bar24/icon6.spr", "gfx\\spr/bar24/icon6d.spr", "gfx\\spr/bar24/icon6a.spr"},
    {"gfx\\spr/bar24/icon6.spr", "gfx\\spr/bar24/icon6d.spr", "gfx\\spr/bar24/icon6a.spr"},
    {"gfx\\spr/bar24/icon72.spr", "gfx\\spr/bar24/icon72d.spr", "gfx\\spr/bar24/icon72a.spr"},
    {"gfx\\spr/bar24/icon8.spr", "gfx\\spr/bar24/icon8d.spr", "gfx\\spr/bar24/icon8a.spr"},
    {"gfx\\spr/bar24/icon9.spr", "gfx\\spr/bar24/icon9d.spr", "gfx\\spr/bar24/icon9a.spr"},
    {"gfx\\spr/bar24/icon10.spr", "gfx\\spr/bar24/icon10d.spr", "gfx\\spr/bar24/icon10a.spr"},
};

// Row multipliers of the spare space on wide screens.
const int32_t kRowUnits[HUD_BAR_ITEMS] = {2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 5};

// The running value lives with the caller, so the steps also work without a task.
void advance(ThreadTask* task, double* progress, double step) {
    *progress += step;
    if (*progress > PROGRESS_END) *progress = PROGRESS_END;
    if (task) task->progress = *progress;
}

int32_t item_h(menuitem* const* items, int i) {
    return items[i] ? items[i]->height() : 0;
}

} // namespace

menu* build_hud_bar() {
    menuitem* items[HUD_BAR_ITEMS];
    // The constructor's order differs from the table's: active comes second, the third picture is
    // left out and held is fourth.
    for (int i = 0; i < HUD_BAR_ITEMS; ++i)
        items[i] = new spritem(kIcons[i].normal, kIcons[i].active, nullptr, kIcons[i].held,
                               MENUITEM_NORMAL);
    menu* bar = new menu();
    bar->centre = false;
    bar->runX = bar->runY = 0;
    bar->stepX = bar->stepY = 0;
    bar->advanceByWidth = true;
    bar->advanceByHeight = false;
    // Each row's height is taken from its first icon. These y values hold only until
    // compute_hud_bar_positions replaces them, but the x values set here are kept.
    const int32_t h0 = item_h(items, 0), h2 = item_h(items, 2), h5 = item_h(items, 5),
                  h7 = item_h(items, 7);
    // Row 0: drill and hole; row 1: lure, bait, rod.
    bar->add_item(items[0]);
    bar->add_item(items[1]);
    bar->add_item_at(0, h0, items[2]);
    bar->add_item(items[3]);
    bar->add_item(items[4]);
    // Row 2: the hole action and, in its place, the bite indicator (hidden).
    bar->advanceByWidth = false;
    bar->add_item_at(0, h0 + h2, items[5]);
    // With neither advance on, the place does not move after item 5, so this item lands on the
    // same spot.
    bar->add_item(items[6]);
    bar->hide_item(HUD_BAR_BITE);
    // Row 3: the flashlight, beside it the two maps one above the other.
    bar->advanceByWidth = true;
    // Advancing by width is still on here, which puts item 8 to the right of the flashlight. The
    // switch to height below then stacks item 9 under item 8.
    bar->add_item_at(0, h0 + h2 + h5, items[7]);
    bar->advanceByWidth = false;
    bar->advanceByHeight = true;
    bar->add_item(items[8]);
    bar->add_item(items[9]);
    bar->add_item_at(0, h0 + h5 + h2 + h7, items[10]);
    bar->hovered = -1;
    return bar;
}

// Leaves the origin and the table as they are when the bar is missing or has fewer than eleven
// items.
void compute_hud_bar_positions() {
    menu* bar = g_hudBar;
    if (!bar || bar->item_count() < HUD_BAR_ITEMS) return;
    int32_t h[HUD_BAR_ITEMS], w6 = bar->get_item(HUD_BAR_BITE)->width();
    for (int i = 0; i < HUD_BAR_ITEMS; ++i)
        h[i] = bar->get_item(i)->height();
    // Items 5 and 6 share the same pictures, so the height of either serves for row 2.
    const int32_t row3 = h[0] + h[2] + h[6];
    const int32_t base[HUD_BAR_ITEMS] = {
        0, 0, h[0], h[0], h[0], h[0] + h[2], h[0] + h[2], row3, row3, row3 + h[8], row3 + h[7]};
    const int32_t screenW = settings_screen_width() ? settings_screen_width() : 640;
    const int32_t screenH = settings_screen_height() ? settings_screen_height() : 480;
    int32_t spare = 0;
    if (hud_is_wide()) {
        // Five icon heights are taken from the column and the rest is split in sevenths. With
        // icons 40 px high, (602 - 200) / 7 gives 57. The drill then gets y 2 * 57 = 114, the lure
        // 40 + 3 * 57 = 211 and the flashlight 120 + 5 * 57 = 405.
        spare = (WIDE_COLUMN_PX - h[6] - h[2] - h[0] - h[9] - h[8]) / 7;
        // Centres the band on the screen and goes down to the column's top: at height 1080 that is
        // 198 + 82 = 280.
        g_hudBarY = (screenH - WIDE_BAND_PX) / 2 + WIDE_BAND_TOP_PX;
        g_hudBarX = screenW - w6 - 8;
    } else {
        g_hudBarY = 6;
        g_hudBarX = screenW - w6 - 6;
    }
    for (int i = 0; i < HUD_BAR_ITEMS; ++i) {
        menuitem* item = bar->get_item(i);
        // The x is read from the item as it stands, so this must run while the icons have their
        // unshifted places.
        g_hudBarPositions[i][0] = item->x;
        g_hudBarPositions[i][1] = base[i] + kRowUnits[i] * spare;
        item->y = g_hudBarPositions[i][1];
    }
}

void hud_bar_place_icons(int layout) {
    menu* bar = g_hudBar;
    if (!bar) return;
    // While the drill or the hole icon is hovered, the lake view leaves both where they are, and
    // the loop moves only the rest.
    const bool keepTop =
        layout == HUD_BAR_PLACE_LAKE_VIEW && (bar->hovered == 0 || bar->hovered == 1);
    const int32_t shift = layout == HUD_BAR_PLACE_SHIFTED ? g_hudBarShiftX : 0;
    for (int i = 0; i < HUD_BAR_ITEMS; ++i) {
        menuitem* item = bar->get_item(i);
        if (!item || (keepTop && i <= 1)) continue;
        item->x = g_hudBarPositions[i][0] + shift;
        item->y = g_hudBarPositions[i][1];
    }
}

// Puts the team menu on the flashlight icon, in screen coordinates.
void hud_place_team_menu() {
    if (!g_hudBar || !g_hud || !g_hudBar->get_item(HUD_BAR_FLASHLIGHT)) return;
    g_hud->teamMenuPos[0] = g_hudBarPositions[HUD_BAR_FLASHLIGHT][0] + g_hudBarX;
    g_hud->teamMenuPos[1] = g_hudBarPositions[HUD_BAR_FLASHLIGHT][1] + g_hudBarY;
}

int32_t hud_place_spectator_menu() {
    if (!g_hudBar || !g_hud) return 0;
    menuitem* lure = g_hudBar->get_item(HUD_BAR_LURE);
    menuitem* light = g_hudBar->get_item(HUD_BAR_FLASHLIGHT);
    if (!lure || !light) return 0;
    const int32_t y2 = g_hudBarPositions[HUD_BAR_LURE][1];
    const int32_t y7 = g_hudBarPositions[HUD_BAR_FLASHLIGHT][1];
    g_hud->spectatorMenuPos[0] = g_hudBarPositions[HUD_BAR_LURE][0] + g_hudBarX;
    // Gives the top of a box as high as the lure icon, centred between the tops of the lure and
    // the flashlight. With tops at 211 and 405 and a height of 40 it is 211 + 154 / 2 = 288,
    // before the bar's origin is added.
    g_hud->spectatorMenuPos[1] = y2 + (y7 - y2 - lure->height()) / 2 + g_hudBarY;
    return g_hud->spectatorMenuPos[1];
}

// Objects that exist already are kept, so a repeated call only fills in what is absent.
int load_hud_bar_sprites(ThreadTask* task) {
    double progress = PROGRESS_START;
    if (task) task->progress = progress;
    if (!g_hudBar) {
        g_hudBar = build_hud_bar();
        advance(task, &progress, PROGRESS_STEP);
        compute_hud_bar_positions();
        hud_bar_place_icons(HUD_BAR_PLACE_ALL);
    }
    if (!g_hud) g_hud = new GameHud();
    advance(task, &progress, PROGRESS_STEP);
    advance(task, &progress, PROGRESS_STEP);
    g_holeViewHud = hole_view_hud_link();
    if (!g_iceWin) {
        g_iceWin = new IceWin();
        IceWin::initScene();
        g_iceWin->iconMenu = g_hudBar;
        g_iceWin->hudLink = g_holeViewHud;
        advance(task, &progress, PROGRESS_STEP);
        ice_win_show_scene();
    }
    if (task) task->progress = PROGRESS_END;
    return 0;
}

// The view's pointer is cleared before the delete so that it does not keep a freed menu. The null
// g_hudBar afterwards makes the other functions here return early and lets load_hud_bar_sprites
// build a new bar.
void free_hud_bar() {
    // The hole view takes the bar again when one is made.
    if (g_iceWin && g_iceWin->iconMenu == g_hudBar) g_iceWin->iconMenu = nullptr;
    delete g_hudBar;
    g_hudBar = nullptr;
}
