/*
 * Gives the HUD fixed answers for its menus, input field and panel steps, and real ones for the
 * chat, read from the current cup, the relay and the HUD's own fields.
 */
#include "session/hud_parts_standin.h"

#include "career/cups/cup.h"
#include "people/network_relay.h"
#include "session/game_hud.h"

bool hud_chat_cup() {
    return g_currentCup && g_currentCup->cupType == HUD_CHAT_CUP_TYPE;
}

bool hud_team_cup() {
    return g_currentCup && g_currentCup->teamFlag == 1;
}

bool hud_chat_present(GameHud* hud) {
    return relay_client() || relay_host() || (hud && hud->resultsTimer);
}

bool hud_chat_input_shown(GameHud*) {
    return relay_client() || relay_host();
}

bool hud_chat_icon_shown(GameHud* hud) {
    // hud_show_chat_pane sets chatShown, so the icon goes away once the pane is out. It also needs
    // a line to read, and the hole view hides it on wide screens.
    if (!hud || !hud_chat_cup() || hud->chatShown || hud->chatPaneView->lines.empty()) return false;
    return !(hud->holeView && hud_is_wide());
}

int hud_edited_field_bottom(GameHud*) {
    return 0;
}

void hud_start_game_chat(GameHud* hud) {
    if (hud) hud->chatMode = 0;
}

int hud_update_chat_and_results(GameHud*) {
    return 0;
}

void hud_show_chat_pane(GameHud* hud) {
    if (!hud) return;
    hud->chatShown = 1;
    hud->chatSlideOffset = 0;
}

void hud_rebuild_team_menus(GameHud*) {}

int hud_update_team_menus(GameHud*) {
    return 0;
}

int hud_update_spectator_menu(GameHud*) {
    return 0;
}

void hud_draw_team_menus(GameHud*) {}

void hud_update_bot_chat(GameHud*) {}

void hud_panel_steps(GameHud*, int, int) {}
