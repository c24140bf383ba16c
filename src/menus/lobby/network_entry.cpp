/*
 * Shows the first network menu and turns a clicked item into the next menu state. The state builds
 * its menu on entry, then updates, draws and polls it each frame. The clicked index goes through
 * network_entry_target, which also writes globals for later screens: the kind of join, or the mode
 * title and the states to return to. A target of -1 keeps this screen open.
 */
#include "menus/lobby/network_entry.h"

#include "career/cups/cup.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/lobby/network_session.h"
#include "menus/online/host_list_menu_requests.h"
#include "render/font.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

class NetworkEntryState : public MenuScreen {
public:
    NetworkEntryState() : MenuScreen(MENU_MULTI_PLAYER) {}
    ~NetworkEntryState() override { exit(); }

    void enter() override {
        if (g_hud && g_hud->mainPane) g_hud->mainPane->clear();
        g_currentCup = nullptr;
        menu_background_enter("menu");
        const bool wide = settings_screen_width() >= 1280;
        menu* m = new menu();
        m->centre = true;
        m->stepY = wide ? 35 : 15;
        m->add_item(menu_text_item(g_largeFont, 176, MENUITEM_LABEL));
        fontitem* subtitle = menu_text_item(g_smallFont, 177, MENUITEM_LABEL);
        subtitle->disabledColour = MENU_TEXT_NORMAL;
        m->add_item(subtitle);
        // Added after the two labels, these four get the indices 2 to 5, which the NETWORK_ITEM
        // constants must match. Moving or inserting an item means changing the constants too.
        const int32_t items[] = {178, 179, 180, 94};
        for (int i = 0; i < 4; ++i) {
            m->stepY = i == 3 ? (wide ? 35 : 25) : (wide ? 6 : 3);
            m->add_item(menu_text_item(g_largeFont, items[i], MENUITEM_NORMAL));
        }
        g_currentMenu = m;
    }

    void execute() override {
        drawScreenBase();
        draw_campaign_player_header();
        menu* m = g_currentMenu;
        if (!m) return;
        const int32_t x =
            network_entry_menu_x(settings_screen_width(), g_settings ? g_settings->Language : 1);
        m->update();
        m->draw(x, 70);
        m->draw(x + 1, 69);
        if (m->clicked() == 1) {
            const int32_t next = network_entry_target(m->hovered);
            if (next >= 0) goToState(next);
        }
        // Escape counts only while no next state is set, so it cannot override a click handled
        // just above.
        if (phase == PHASE_RUNNING && nextState < 0 && menu_escape_pressed()) goToState(MENU_MAIN);
        drawPointerLast();
    }

    void exit() override { menu_screen_exit(); }
};

} // namespace

int32_t network_entry_menu_x(int32_t screenWidth, int32_t language) {
    // A 1920 pixel screen gives 0.65 * 1920 = 1248. From 1280 pixels up the language makes no
    // difference.
    if (screenWidth >= 1280) return static_cast<int32_t>(0.65 * screenWidth);
    return language == 2 || language == 3 ? 380 : 430;
}

int32_t network_entry_target(int item) {
    switch (item) {
    case NETWORK_ITEM_JOIN:
    case NETWORK_ITEM_JOIN_LOCAL: {
        const bool internet = item == NETWORK_ITEM_JOIN;
        // Both flags are written on each join, so the kind chosen on an earlier visit cannot
        // linger; lobby_back_target reads the first one.
        g_joinInternetGame = internet;
        g_joinLocalGame = !internet;
        if (host_list_request(HOST_LIST_KIND_CLIENT)) return MENU_HTTP_CONNECT;
        // Without a host-list service an internet join types the address
        // and a local join shows the empty list with its help text.
        return internet ? MENU_LAN_CLIENT_SELECT_HOST : MENU_LAN_CLIENT_PUBLIC_HOST_LIST;
    }
    case NETWORK_ITEM_CREATE:
        menu_set_mode_title(348);
        // Set before the player name is checked, so the return states are in place on both roads:
        // choosing a player first, or going straight to the lake check.
        g_selectReturnState = MENU_LAN_SERVER_SELECT_PLAYERS;
        g_selectBackState = MENU_MULTI_PLAYER;
        if (!use_campaign_player_name()) return MENU_SELECT_PLAYER;
        return menu_via_lake_check(MENU_LAN_SERVER_SELECT_PLAYERS);
    case NETWORK_ITEM_BACK:
        return MENU_MAIN;
    default:
        return -1;
    }
}

State* network_entry_create(int32_t id) {
    (void)id;
    return new NetworkEntryState();
}
