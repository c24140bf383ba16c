/*
 * Draws and runs two client menu states: the player list of the chosen host, and the password
 * prompt that leads back to registering. Both follow the MenuScreen cycle: enter() builds widgets,
 * several of them held in globals, execute() draws one frame and reads input, and exit() frees
 * what was built. The player list takes its rows from g_chosenHost, so that entry must still exist
 * when the state is entered. The password travels from the text area to g_joinPassword and, once
 * accepted, through join_password_to_client() into g_gameClient before the state changes.
 */
#include "menus/lobby/host_players_screens.h"

#include <cstdio>

#include "core/settings.h"
#include "core/text_table.h"
#include "menus/lobby/host_select_screens.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_session.h"
#include "netplay/game_client.h"
#include "online/network_game_info.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

std::string g_joinPassword;

namespace {

constexpr uint32_t DISABLED = 0x8C8C8C;
constexpr int32_t PASSWORD_MAX = 20;

void draw_in(font* f, uint32_t rgb, int32_t x, int32_t y, const char* text) {
    if (!f) return;
    // The colour is packed as red, green, blue from the high byte down: 0xC8C8C8 gives 200, 200,
    // 200.
    f->set_color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                 static_cast<uint8_t>(rgb));
    f->draw_text(x, y, text);
}

// ---- state 52: the host's players

class HostPlayersState : public MenuScreen {
public:
    HostPlayersState() : MenuScreen(MENU_LAN_CLIENT_HOST_PLAYER_LIST) {}
    // The destructor runs exit() too, so exit() must bear a second run after the widgets are gone.
    ~HostPlayersState() override { exit(); }

    void enter() override {
        if (!g_hostPlayerTable)
            CreatePlayerTable(g_chosenHost ? g_chosenHost->playerTexts
                                           : std::vector<std::string>{});
        if (!g_lobbyButtonRow) lobby_buttons_new();
        lobby_buttons_add(30, get_text(196), LOBBY_PALE, LOBBY_GREY);
        menu_background_enter("name");
        TableView* t = g_hostPlayerTable;
        // The panel copies the table's rectangle, so the table must exist by now; the block above
        // builds one from an empty list when no host is chosen.
        menu_panel_create(t->x, t->y, t->tableWidth, t->listHeight, 150, 150, 150, 0, 0.7);
    }

    void execute() override {
        drawScreenBase();
        drawHeading();
        if (TableView* t = g_hostPlayerTable) {
            t->updateAll();
            font* f = lobby_menu_font();
            // The font is shared with other drawing, so its shadow flag is set just for the table
            // and put back afterwards.
            const uint8_t shadow = f ? f->shadowOn : 0;
            if (f) f->shadowOn = 1;
            t->draw();
            if (f) f->shadowOn = shadow;
        }
        const int button = lobby_buttons_draw(0);
        // A nextState below zero means that no change is pending; the test keeps a later click or
        // Escape from replacing a choice already made.
        if (nextState < 0 && (menu_escape_pressed() || button == 0))
            goToState(MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
        drawPointerLast();
    }

    void exit() override {
        menu_panel_delete(0);
        menu_screen_exit();
        host_player_table_free();
        lobby_buttons_free();
    }

protected:
    void drawOwnTransition() override {
        if (g_menuBackgroundMixer) {
            menu_state_render_background(this);
            drawPointerLast();
            return;
        }
        menu_background_draw();
        drawHeading();
        if (g_lobbyButtonRow) g_lobbyButtonRow->draw(33, settings_screen_height() - 60);
    }

private:
    static void drawHeading() {
        const std::string name =
            g_chosenHost ? lobby_clean_text(g_chosenHost->hostName, 49) : std::string();
        font* f = lobby_heading_font();
        // A name too wide for the screen in the heading font is drawn in the menu font. The null
        // test comes after the swap because either font may be missing.
        if (f && f->text_width(name.c_str()) > settings_screen_width()) f = lobby_menu_font();
        if (!f) return;
        f->begin_shadow_default();
        draw_in(f, LOBBY_PALE, 45, 17, name.c_str());
        f->end_shadow();
    }
};

// ---- state 53: the password

constexpr int ITEM_BACK = 1, ITEM_OK = 2;

class PasswordState : public MenuScreen {
public:
    PasswordState() : MenuScreen(MENU_LAN_CLIENT_PASSWORD) {}
    ~PasswordState() override { exit(); }

    void enter() override {
        menu_background_enter("name");
        const int32_t x0 = join_x0(), y0 = join_y0();
        menu_panel_create(x0, y0, 530, 35, 255, 255, 255, 0, 0.25);
        font* mf = lobby_menu_font();
        // The area that still has the focus is deleted here, which is why exit() clears
        // g_focusedTextArea before it frees its own area.
        delete g_focusedTextArea;
        area_ = new TextArea();
        area_->fnt = mf;
        area_->width = 500;
        area_->height = 35;
        area_->maxLength = PASSWORD_MAX;
        area_->textScale = 0.65f;
        area_->textColour[0] = 206;
        area_->textColour[1] = 232;
        area_->textColour[2] = 255;
        area_->x = x0 + 10;
        area_->y = y0 - 6;
        area_->password = true;
        area_->enterInsertsBreak = false;
        area_->setText(g_joinPassword.substr(0, PASSWORD_MAX).c_str(), true);
        g_focusedTextArea = area_;

        menu* m = new menu();
        m->advanceByHeight = false;
        // The order of adding fixes the indices that execute() tests: this label is 0, back is 1
        // and OK is 2.
        m->add_item_at(50, 0,
                       new fontitem(lobby_heading_font(), LOBBY_PALE, DISABLED, LOBBY_CHOSEN,
                                    MENUITEM_LABEL, get_text(178)));
        const int32_t rowY = settings_screen_height() - 100;
        const int back = m->add_item_at(
            50, rowY,
            new fontitem(mf, LOBBY_PALE, DISABLED, LOBBY_CHOSEN, MENUITEM_NORMAL, get_text(196)));
        m->add_item_at(
            50 + m->get_item(back)->width() + 50, rowY,
            new fontitem(mf, LOBBY_PALE, DISABLED, LOBBY_CHOSEN, MENUITEM_NORMAL, get_text(197)));
        g_currentMenu = m;
    }

    void execute() override {
        const int32_t back = lobby_back_target();
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        // OK follows g_joinPassword, which the text area updates further down, so a first typed
        // character enables the button on the next frame.
        if (g_joinPassword.empty())
            m->disable_item(ITEM_OK);
        else
            m->enable_item(ITEM_OK);
        m->update();
        m->draw(50, 30);
        m->draw(51, 29);
        // Both a click on OK and the Enter key (13) set this flag, so the password is handed over
        // in one place.
        bool accept = false;
        if (m->clicked() == 1 && nextState < 0) {
            if (m->hovered == ITEM_BACK) goToState(back);
            if (m->hovered == ITEM_OK && !g_joinPassword.empty()) accept = true;
        }
        if (nextState < 0 && menu_escape_pressed()) goToState(back);
        const int32_t x0 = join_x0(), y0 = join_y0();
        const bool spectator = g_gameClient && g_gameClient->lastRegisterType == 12;
        font* mf = lobby_menu_font();
        draw_in(mf, 0xC8C8C8, x0, y0 - 60, get_text(spectator ? 194 : 193));
        menu_panel_draw(0, 0);
        if (mf) mf->set_color(206, 232, 255);
        if (area_ && nextState < 0) {
            const int key = area_->run();
            if (area_->changed) g_joinPassword = area_->text.substr(0, PASSWORD_MAX);
            if (key == 13 && !g_joinPassword.empty()) accept = true;
        }
        if (accept && nextState < 0) {
            // The copy must precede the state change, because registering again uses the client's
            // password field and not g_joinPassword.
            join_password_to_client(g_gameClient, g_joinPassword);
            goToState(MENU_LAN_CLIENT_REGISTERING);
        }
        drawPointerLast();
    }

    void exit() override {
        // The focus is dropped only if it is still this area; left in place, it would point to
        // freed memory that the next enter() deletes again.
        if (area_ && g_focusedTextArea == area_) g_focusedTextArea = nullptr;
        delete area_;
        area_ = nullptr;
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    TextArea* area_ = nullptr;
};

} // namespace

void join_password_to_client(GameClient* client, const std::string& password) {
    if (!client) return;
    // snprintf cuts a longer password to the size of the field and terminates it. Without a client
    // nothing is stored.
    std::snprintf(client->gamePassword, sizeof client->gamePassword, "%s", password.c_str());
}

State* host_players_screens_create(int32_t id) {
    // Any id other than the player list's yields the password screen, so the caller must pass one
    // of the two.
    if (id == MENU_LAN_CLIENT_HOST_PLAYER_LIST) return new HostPlayersState();
    return new PasswordState();
}
