/*
 * Keeps one line of text, the lake name of the host's race, and draws it and the countdown's
 * seconds. The build call takes a copy of the name, so it has to be called again after the race
 * changes; until then, or until the free call, drawing shows the old name. Without a loaded font
 * nothing is drawn.
 */
#include "menus/lobby/lobby_panel_standin.h"

#include <cstdio>
#include <string>

#include "core/settings.h"
#include "netplay/game_server_hosting_standin.h"
#include "render/font.h"
#include "ui/states/menu_services.h"

namespace {
std::string g_panelText;
bool g_panelShown = false;
} // namespace

void lobby_game_info_panel_build(GameServer* host) {
    g_panelText = host_race_lake_name(host);
    g_panelShown = !g_panelText.empty();
}

void lobby_game_info_panel_draw_at(int32_t x, int32_t y) {
    if (!g_panelShown || !g_mainFont) return;
    g_mainFont->set_color(255, 255, 156);
    g_mainFont->draw_text(x, y, g_panelText.c_str());
}

void lobby_game_info_panel_draw() {
    if (!g_mainFont) return;
    // The text is centred on 45% of the screen width: at 1000 pixels the middle is 450, and a text
    // 100 wide starts at 400.
    lobby_game_info_panel_draw_at(static_cast<int32_t>(0.9 * settings_screen_width()) / 2 -
                                      g_mainFont->text_width(g_panelText.c_str()) / 2,
                                  15);
}

void lobby_game_info_panel_free() {
    g_panelText.clear();
    g_panelShown = false;
}

void lobby_countdown_draw(int32_t seconds) {
    if (seconds <= 0 || !g_largeFont) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(seconds));
    g_largeFont->set_color(255, 255, 156);
    g_largeFont->draw_text(settings_screen_width() / 2 - g_largeFont->text_width(text) / 2, 60,
                           text);
}

void host_lobby_request_public_listing() {}

void host_lobby_set_lan_visible(bool) {}
