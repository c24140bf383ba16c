/*
 * Runs the host's chat screen as a menu state. Entering builds a menu whose one item leads back;
 * each frame then draws background, chat and title, reads the menu, updates the game server if
 * there is one and refreshes the break panel. Back or Escape goes to g_hostChatReturnState, and
 * exit reads that same global to decide whether the server's timer and status are touched.
 */
#include "menus/hosting/host_chat_screen.h"

#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/hosting/host_lobby.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_session.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

constexpr int32_t TITLE_X = 45, TITLE_Y = 17;
constexpr int32_t PANEL_X = 230, PANEL_Y = 15;

class HostChatScreen : public MenuScreen {
public:
    HostChatScreen() : MenuScreen(MENU_LAN_SERVER_CHAT) {}
    // Exit also runs on destruction, so its steps must bear being run again after an ordinary
    // exit.
    ~HostChatScreen() override { exit(); }

    void enter() override {
        menu_background_enter(host_lobby_from_pause() ? "pause" : "name");
        menu_panels_layout_for_state(MENU_LAN_SERVER_CHAT, 0, 1);
        const int32_t H = settings_screen_height();
        auto* m = new menu();
        m->advanceByHeight = false;
        fontitem* back = menu_text_item(g_largeFont, 1088, MENUITEM_NORMAL);
        back->disabledColour = 0x8C8C8C;
        const int32_t line = g_largeFont ? g_largeFont->line_height() : 30;
        // Placed from the bottom edge: a height of 768 and a line of 30 give y = 768 - 30 - 15 + 7
        // = 730.
        m->add_item_at(32, H - line - 15 + 7, back);
        g_currentMenu = m;
        m_ = m;
    }

    void execute() override {
        menu_background_draw();
        menu_chat_panels_draw();
        program_draw_save_failure_warning();
        if (g_gameServer || g_gameClient) menu_draw_chat_panel(false);
        if (font* f = g_largeFont) {
            // The font is shared, so its shadow flag is put back after the title.
            const uint8_t shadow = f->shadowOn;
            f->shadowOn = 1;
            f->set_color(206, 232, 255);
            f->draw_text(TITLE_X, TITLE_Y, get_text(319));
            f->shadowOn = shadow;
        }
        bool back = false;
        if (m_) {
            m_->update();
            m_->draw(0, 0);
            // Index 0 is the back item, the only one added in enter.
            back = m_->clicked() == 1 && m_->hovered == 0;
        }
        GameServer* host = g_gameServer;
        if (host) host->update();
        if (host && !host_lobby_from_pause()) {
            if (host->breakTimerRuns()) {
                // Rebuilt every frame of a break so that the panel follows the current race
                // record; once the timer stops it is freed.
                game_info_panel_free();
                game_info_panel_build(host->raceRecord());
                if (g_gameInfoPanel) g_gameInfoPanel->draw(PANEL_X, PANEL_Y);
            } else {
                game_info_panel_free();
            }
        }
        if (menu_escape_pressed()) back = true;
        if (back) goToState(g_hostChatReturnState);
        drawPointerLast();
    }

    void exit() override {
        menu_panels_free_extra();
        game_info_panel_free();
        m_ = nullptr;
        menu_screen_exit();
        GameServer* host = g_gameServer;
        if (!host || g_hostChatReturnState == MENU_LAN_SERVER_SELECT_PLAYERS) return;
        // Leaving for the competition's set-up ends a break.
        host->setTimer(0, "");
        // The flag gets its earlier value back after the call, so marking the lobby here leaves
        // lobbyChanged itself as it was.
        const uint8_t changed = host->lobbyChanged;
        host->markLobbyChanged();
        host->lobbyChanged = changed;
        host->sendHostStatusAll();
    }

private:
    // The same menu as g_currentMenu, not deleted by this class; null before enter and after exit,
    // hence the check in execute.
    menu* m_ = nullptr;
};

} // namespace

State* host_chat_screen_create(int32_t id) {
    (void)id;
    return new HostChatScreen();
}
