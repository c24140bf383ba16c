/*
 * Carries out what the player picks on the HUD bar and decides which bar items are visible.
 * run_bar_action sends an item index to a handler, and the handlers mostly leave a request or
 * switch in shared state (g_view, g_holeViewRequest, the game's map switches) instead of finishing
 * the action themselves. The submenu functions show or hide ranges of items according to camera
 * mode, spectator status and whether the player has a human. Visibility changes made here go
 * through one helper, which also invalidates the bar layout.
 */
#include "session/action_menu.h"

#include "core/settings.h"
#include "core/text_table.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "render/render_state.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/in_game_camera.h"
#include "session/in_game_input.h"
#include "session/in_game_view.h"
#include "session/message_pane.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

constexpr int32_t DRILL_CHANGE_FACE = 4;
constexpr int32_t DRILL_CHANGE_MS = 1500;
// The flashlight helps at this daylight level or darker.
constexpr double FLASHLIGHT_DAYLIGHT = 0.73;

bool item_shown(int index) {
    menuitem* item = g_hudBar ? g_hudBar->get_item(index) : nullptr;
    return item && item->visible;
}

// Does nothing for a missing bar or item, or when the visibility already matches, so the layout is
// invalidated only by a real change.
void set_shown(int index, bool shown) {
    if (!g_hudBar || !g_hudBar->get_item(index)) return;
    if (item_shown(index) == shown) return;
    if (shown)
        g_hudBar->show_item(index);
    else
        g_hudBar->hide_item(index);
    g_hudBar->layoutValid = false;
}

// Clearing the other switch first keeps at most one map on. With the switches at {1, 0},
// toggle_map(1, 0) gives {0, 1}, and a second call gives {0, 0}.
void toggle_map(int on, int off) {
    if (!g_game) return;
    g_game->mapSwitch[off] = 0;
    g_game->mapSwitch[on] = g_game->mapSwitch[on] ? 0 : 1;
    if (g_game->mapSwitch[on])
        pause_pan_for_map();
    else
        reset_map_drag();
}

// Items 0, 5 and 6: drill here, mark the walk target for drilling, or take
// the seat at the hole into the ice-hole view.
bool drill_action(int item) {
    human* own = g_ownHuman;
    if (!own) return false;
    if (lake_map_shown()) close_lake_maps();
    if (item == HUD_BAR_DRILL && own->is_in_start_area() && !g_view.drillChangePending &&
        !own->is_walking_anim()) {
        if (g_hud) g_hud->startOverlay(DRILL_CHANGE_FACE, DRILL_CHANGE_MS);
        g_view.drillChangePending = 1;
        return false;
    }
    // While a drill change is pending, nothing below may run, so no hole can be targeted or
    // entered.
    if (g_view.drillChangePending || (g_hud && g_hud->qualifiedShown)) return false;
    const int32_t a = own->current_move();
    // The only path that returns true, and it does so even when no view request was made because
    // the entry timer is running or the human is not controlled.
    if (anim_fishing_at_hole(a) && own->movementMode != 0 && own->pendingCommand == 0) {
        if (own_human_is_controlled() && !g_view.iceEntryTimer) g_holeViewRequest = 1;
        return true;
    }
    if (!g_lake) return false;
    if (a == 5 && own->movementMode != 0) {
        if (!g_lake->is_water(own->x, own->y)) {
            hud_show_no_drill_on_ground();
            return false;
        }
        // Results 0 and 3 each have a message; any other result ends the action silently.
        const int r = own->fish_here();
        if (r == 0) hud_show_fisherman_too_close();
        if (r == 3) hud_show_no_drill_in_start_area();
        return false;
    }
    // Choosing the item again cancels a target already marked, before the spot is checked again.
    if (g_view.holeTarget) {
        g_view.holeTarget = 0;
        lake_set_target_mark_style(2);
        return false;
    }
    // The walk target counts only on water and when the hole check gives 1; otherwise the choice
    // has no effect.
    if (g_lake->is_water(own->targetX, own->targetY) &&
        g_lake->check_hole_spot(own->targetX, own->targetY, own->hole) == 1) {
        g_view.holeTarget = 1;
        if (g_lake->targetMark.state == 2) lake_set_target_mark_style(1);
    }
    return false;
}

bool hole_item_action() {
    human* own = g_ownHuman;
    if (own && anim_fishing_at_hole(own->current_move()) && own->movementMode != 0 &&
        own->pendingCommand == 0) {
        if (!g_view.iceEntryTimer) g_holeViewRequest = 1;
        return false;
    }
    if (lake_map_shown()) {
        close_lake_maps();
        return false;
    }
    // Any one of these three items being visible counts as an open submenu.
    if (item_shown(HUD_BAR_HOLE_ACTION) || item_shown(HUD_BAR_BITE) || item_shown(HUD_BAR_LAKE_MAP))
        close_bar_submenu();
    else
        open_bar_submenu();
    return false;
}

} // namespace

bool lake_map_shown() {
    return g_game && (g_game->mapSwitch[0] || g_game->mapSwitch[1]);
}

void close_lake_maps() {
    if (g_game) g_game->mapSwitch[0] = g_game->mapSwitch[1] = 0;
    reset_map_drag();
}

// The result is true only when drill_action takes the seat at the hole; all other items give
// false.
bool run_bar_action(int item) {
    switch (item) {
    case HUD_BAR_DRILL:
    case HUD_BAR_HOLE_ACTION:
    case HUD_BAR_BITE:
        return drill_action(item);
    case HUD_BAR_HOLE:
        return hole_item_action();
    case HUD_BAR_FLASHLIGHT:
        toggle_flashlight();
        return false;
    case HUD_BAR_LAKE_MAP:
        toggle_map(0, 1);
        return false;
    case HUD_BAR_DEPTH_MAP:
        toggle_map(1, 0);
        return false;
    case HUD_BAR_VIEW_MODE:
        if (spectator_client() && g_view.cameraMode == VIEW_MODE_BIRD)
            start_auto_spectator(-1);
        else
            toggle_view_mode();
        return false;
    default:
        return false;
    }
}

// Order matters: everything in the range is shown first, then the later steps hide what does not
// apply.
void open_bar_submenu() {
    for (int i = HUD_BAR_LURE; i <= HUD_BAR_VIEW_MODE; ++i)
        set_shown(i, true);
    set_shown(HUD_BAR_BITE, false);
    if (g_view.cameraMode == VIEW_MODE_AUTO_SPECTATOR) set_observer_bar_items(true);
    if (!g_ownHuman)
        for (int i = HUD_BAR_LURE; i <= HUD_BAR_HOLE_ACTION; ++i)
            set_shown(i, false);
    // The bar outlives the game: a spectator's hidden drill comes back for
    // the next game with a human of one's own.
    set_shown(HUD_BAR_DRILL, g_ownHuman || !spectator_client());
}

void close_bar_submenu() {
    for (int i = HUD_BAR_LURE; i <= HUD_BAR_VIEW_MODE; ++i)
        set_shown(i, false);
    if (g_view.cameraMode == VIEW_MODE_AUTO_SPECTATOR && g_hud) g_hud->spectatorMenuShown = 0;
}

// Has no effect unless this is a spectator client. Ending spectating brings the items back only if
// the player has a human.
void set_observer_bar_items(bool spectating) {
    if (!spectator_client()) return;
    if (g_hud) g_hud->spectatorMenuShown = spectating ? 1 : 0;
    const bool shown = !spectating && g_ownHuman;
    for (int i = HUD_BAR_LURE; i <= HUD_BAR_HOLE_ACTION; ++i)
        set_shown(i, shown);
    // Without a human on the ice there is nothing to drill with.
    set_shown(HUD_BAR_DRILL, g_ownHuman != nullptr);
}

void toggle_flashlight() {
    if (g_hud) g_hud->mainPane->fnt = hud_large_font();
    if (!g_settings) return;
    // The limit is inclusive: at 0.73 the light toggles, while at 0.74 it is forced off and a
    // message is shown instead.
    if (g_lightLevel <= FLASHLIGHT_DAYLIGHT) {
        g_settings->flashLightOn = g_settings->flashLightOn ? 0 : 1;
        g_settings->FlashLightDetail = 1;
        g_settings->settingsChanged = 1;
        hud_show_flashlight(g_settings->flashLightOn != 0);
        return;
    }
    if (g_hud) g_hud->showRuleLine(get_text(1423));
    g_settings->flashLightOn = 0;
}

void prepare_bar_for_hole_view() {
    // The lure item stands for the whole submenu. The bite item must be shown after opening, since
    // open_bar_submenu hides it.
    if (!item_shown(HUD_BAR_LURE)) open_bar_submenu();
    set_shown(HUD_BAR_BITE, true);
}
