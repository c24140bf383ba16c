/*
 * Takes a network client from connecting to a host, through registering, to the game waiting
 * screen, and also handles signing off again. The three screens share a base class and the global
 * g_gameClient, which the connecting screen creates and the later ones reuse. Each execute draws
 * first, then calls the client's update() and picks the next state from connectionState and, once
 * registering has begun, registrationAnswered. Dialogs take two steps: lobby_message fills the
 * question globals, then the screen goes to MENU_QUESTION. Texts that come from the client must be
 * taken before the client is deleted.
 */
#include "menus/lobby/connect_screens.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "career/profiles/campaign_player.h"
#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "core/update_ticks.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/lobby/host_select_screens.h"
#include "menus/lobby/lobby_client.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_session.h"
#include "menus/online/additional_data_downloads.h"
#include "netplay/game_client.h"
#include "render/font.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

// Set to 150 on entry to the connecting screen and shown in brackets there. The timer is given its
// address. Reaching zero changes no state here; only the client's own state ends the wait.
int32_t g_connectCountdown = 0;
uint32_t g_unregisterStart = 0;

namespace {

constexpr uint32_t DISABLED = 0x8C8C8C;
// Index of the second item buildMenu adds; the heading is item 0. Adding an item before "Back"
// would break the click test and show_item.
constexpr int ITEM_BACK = 1;
// 0 means no timer is held, which lets exit run more than once.
TimerHandle g_connectCountdownTimer = 0;

// Draws one line relative to the join area's origin. The default sits 60 above it, so a second
// line with dy 0 lands below the first. Without a font nothing is drawn.
void status_line(const char* text, int32_t dy = -60) {
    font* f = lobby_menu_font();
    if (!f) return;
    f->set_color(200, 200, 200);
    f->draw_text(join_x0(), join_y0() + dy, text);
}

// The player selection continues to registering and comes back to the
// back target.
void player_selection_continues() {
    menu_set_mode_title(348);
    // Both states are set even when a campaign name lets the caller skip the selection, so they
    // are ready whenever MENU_SELECT_PLAYER does open.
    g_selectReturnState = MENU_LAN_CLIENT_REGISTERING;
    g_selectBackState = lobby_back_target();
}

class ClientScreen : public MenuScreen {
public:
    explicit ClientScreen(int32_t id) : MenuScreen(id) {}

protected:
    // Both items are always added: an untitled screen gets an empty heading and an unwanted "Back"
    // is only hidden. That keeps "Back" at ITEM_BACK and lets a screen reveal it later.
    void buildMenu(bool titled, bool backShown) {
        menu_background_enter("name");
        menu* m = new menu();
        m->advanceByHeight = false;
        m->add_item_at(50, 0,
                       new fontitem(lobby_heading_font(), LOBBY_PALE, LOBBY_PALE, LOBBY_CHOSEN,
                                    MENUITEM_LABEL, titled ? get_text(178) : ""));
        m->add_item_at(50, settings_screen_height() - 100,
                       new fontitem(lobby_menu_font(), LOBBY_PALE, DISABLED, LOBBY_CHOSEN,
                                    backShown ? MENUITEM_NORMAL : MENUITEM_HIDDEN, get_text(196)));
        g_currentMenu = m;
    }
    // The common top of Execute: the background, the warning and the
    // menu; true when "Back" was clicked.
    bool drawBase() {
        drawScreenBase();
        menu* m = g_currentMenu;
        // Without a menu no click is reported, and the caller goes on with the rest of its frame.
        if (!m) return false;
        m->update();
        m->draw(50, 30);
        m->draw(51, 29);
        return m->clicked() == 1 && m->hovered == ITEM_BACK;
    }
    // The connection was lost: text 202 and back, the client deleted.
    void connectionLost() {
        // The message reads the closing reason out of the client, so it must be built before the
        // delete.
        lobby_connection_lost_message(g_gameClient, lobby_back_target());
        delete_game_client_now();
        goToState(MENU_QUESTION);
    }
};

// ---- state 54: connecting

class ConnectingState : public ClientScreen {
public:
    ConnectingState() : ClientScreen(MENU_LAN_CLIENT_CONNECTING) {}
    // Within a destructor this call resolves to the class's own exit, so the countdown timer is
    // removed even if the screen is destroyed without a separate exit.
    ~ConnectingState() override { exit(); }

    void enter() override {
        if (g_hud && g_hud->chatPaneView) g_hud->chatPaneView->clear();
        buildMenu(true, true);
        g_connectCountdown = 150;
        if (g_gameTimer)
            g_connectCountdownTimer =
                g_gameTimer->add(150, 0, 150000, &g_connectCountdown, TIMER_KEEP);
        if (g_gameClient) delete_game_client_now();
        auto* client = new GameClient();
        {
            // The pointer and the tick flag change together under the lock, so other code holding
            // it never sees one without the other.
            std::lock_guard<std::recursive_mutex> hold(g_updateLock);
            g_gameClient = client;
            g_tickClient = 1;
        }
        client->localLakes.clear();
        // The lake list and the records flag are filled in before connect is called. Null list
        // entries are skipped.
        for (int32_t i = 0; i < g_lakeList.count; ++i)
            if (auto* lake = static_cast<LakeListEntry*>(g_lakeList.itemAt(i)))
                client->localLakes.push_back(
                    LocalLake{lake->displayName, lake->version, lake->fileName});
        client->hostListedWithRecords = g_joinHostListsRecords ? 1 : 0;
        if (g_settings) client->connect(g_settings->ServerName, g_settings->ServerTargetPort);
    }

    void execute() override {
        const bool backClicked = drawBase();
        char line[600];
        std::snprintf(line, sizeof line, "%s (%d)", get_text(198), g_connectCountdown);
        status_line(line);
        if (g_settings && !g_settings->serverNameHidden) {
            std::snprintf(line, sizeof line, "%s (%d)",
                          lobby_clean_text(g_settings->ServerName, 254).c_str(),
                          g_settings->ServerTargetPort);
            status_line(line, 0);
        }
        drawPointerLast();
        GameClient* c = g_gameClient;
        // A state already chosen, or a phase other than running, ends the frame here, so a later
        // result can't replace the first choice.
        if (!c || nextState >= 0 || phase != PHASE_RUNNING) return;
        c->update();
        // A failed connect shows the fixed texts 200 and 201, unlike connectionLost, which shows
        // the client's closing reason.
        if (c->connectionState == GAME_CLIENT_DISCONNECTED) {
            lobby_message(get_text(200), get_text(201), lobby_back_target());
            delete_game_client_now();
            goToState(MENU_QUESTION);
            return;
        }
        if (c->connectionState == GAME_CLIENT_REGISTERING) {
            player_selection_continues();
            // With a campaign name the dialog leads straight to registering. Otherwise it leads to
            // the player selection, whose return state was set to registering just above.
            const bool named = use_campaign_player_name();
            lobby_message(get_text(199), " ",
                          named ? MENU_LAN_CLIENT_REGISTERING : MENU_SELECT_PLAYER);
            goToState(MENU_QUESTION);
            return;
        }
        // Tested last, so a connection result from this frame's update wins over Escape or "Back".
        if (menu_escape_pressed() || backClicked)
            goToState(close_game_client_with_dialog(lobby_back_target()));
    }

    void exit() override {
        menu_screen_exit();
        if (g_connectCountdownTimer && g_gameTimer) g_gameTimer->remove(g_connectCountdownTimer);
        g_connectCountdownTimer = 0;
    }
};

// ---- state 55: registering

class RegisteringState : public ClientScreen {
public:
    RegisteringState() : ClientScreen(MENU_LAN_CLIENT_REGISTERING) {}
    ~RegisteringState() override { exit(); }

    void enter() override {
        g_lastLakePath.clear();
        buildMenu(true, true);
        GameClient* c = g_gameClient;
        if (!c) return;
        // The name and the profile's fields; a changed profile is told to
        // the host when the client is past registering.
        c->copyProfile(lobby_clean_text(g_playerNameField, 49).c_str(), g_currentCampaignPlayer);
        // Sent after copyProfile, so the client already holds the name and profile when it
        // registers.
        c->registerClient();
    }

    void execute() override {
        const bool backClicked = drawBase();
        status_line(get_text(203));
        drawPointerLast();
        GameClient* c = g_gameClient;
        if (nextState >= 0 || phase != PHASE_RUNNING) return;
        if (!c) {
            goToState(lobby_back_target());
            return;
        }
        c->update();
        // Until an answer arrives only a lost connection ends the wait. Once answered, CONNECTED
        // means accepted and any other state, DISCONNECTED included, means refused.
        if (!c->registrationAnswered) {
            if (c->connectionState == GAME_CLIENT_DISCONNECTED) {
                connectionLost();
                return;
            }
        } else if (c->connectionState == GAME_CLIENT_CONNECTED) {
            accepted(c);
            return;
        } else {
            refused(c);
            return;
        }
        if (menu_escape_pressed() || backClicked) {
            goToState(lobby_back_target());
            delete_game_client_now();
        }
    }

    void exit() override { menu_screen_exit(); }

private:
    // Missing downloads come before the team result: if a request for one is started, the HTTP
    // screen takes over and the client is kept.
    void accepted(GameClient* c) {
        char line[80];
        std::snprintf(line, sizeof line, "%s %d", "Access_status:", c->teamJoinResult);
        debug_log_line(line);
        int32_t fetched = 0, missing = 0;
        if (AdditionalGameDataFile* file =
                game_client_first_missing_download(c, &fetched, &missing)) {
            if (additional_data_request(file, fetched, missing)) {
                goToState(MENU_HTTP_CONNECT);
                return;
            }
        }
        // Reached when nothing is missing or the request was not started.
        if (game_client_has_downloads(c)) c->sendDownloadFailed(0);
        char password[120];
        // Results 1 to 3 show a dialog first, 1 with the team password in it; any other value goes
        // on at once. All lead to the waiting screen.
        switch (c->teamJoinResult) {
        case 1:
            std::snprintf(password, sizeof password, "%s %s", get_text(213),
                          lobby_clean_text(c->teamPassword, 19).c_str());
            lobby_message(get_text(212), password, MENU_LAN_CLIENT_WAITING_GAME);
            goToState(MENU_QUESTION);
            break;
        case 2:
            lobby_message(get_text(214), get_text(215), MENU_LAN_CLIENT_WAITING_GAME);
            goToState(MENU_QUESTION);
            break;
        case 3:
            lobby_message(get_text(216), get_text(217), MENU_LAN_CLIENT_WAITING_GAME);
            goToState(MENU_QUESTION);
            break;
        default:
            goToState(MENU_LAN_CLIENT_WAITING_GAME);
            break;
        }
    }

    void refused(GameClient* c) {
        // The reason is the client's own text for the refusal type, shown
        // as text, cut to one line.
        const std::string reason = lobby_clean_text(c->statusText, 199);
        const int32_t back = lobby_back_target();
        const bool open = c->connectionState != GAME_CLIENT_DISCONNECTED;
        const int32_t type = c->lastRegisterType;
        // Types 9 and 12 lead to the password screen. With no password set yet it opens directly;
        // with one already set, say type 9 after a first try, the dialog with text 195 comes
        // first.
        if (open && (type == 9 || type == 12)) {
            if (c->gamePassword[0] == 0) {
                goToState(MENU_LAN_CLIENT_PASSWORD);
                return;
            }
            lobby_message(get_text(205), get_text(195), MENU_LAN_CLIENT_PASSWORD);
        } else if (open) {
            // The connection is still open, so a player without a campaign name may choose another
            // and register again with the same client. With a campaign name there is no selection
            // to return to, so the client is dropped.
            player_selection_continues();
            if (use_campaign_player_name()) {
                lobby_message(get_text(205), reason.c_str(), back);
                delete_game_client_now();
            } else {
                lobby_message(get_text(205), reason.c_str(), MENU_SELECT_PLAYER);
            }
        } else {
            lobby_message(get_text(205), reason.c_str(), back);
            delete_game_client_now();
        }
        goToState(MENU_QUESTION);
    }
};

// ---- state 56: registering out

class RegisteringOutState : public ClientScreen {
public:
    RegisteringOutState() : ClientScreen(MENU_LAN_CLIENT_REGISTERING_OUT) {}
    ~RegisteringOutState() override { exit(); }

    void enter() override {
        // "Back" starts hidden, so the player first waits for the answer to unregister.
        buildMenu(false, false);
        if (g_gameClient) g_gameClient->unregister();
        g_unregisterStart = g_gameTime.load();
    }

    void execute() override {
        const bool backClicked = drawBase();
        menu* m = g_currentMenu;
        // Entered at game time 20000, "Back" is revealed from 25001 on. Drawing is already done by
        // then, so it appears in the next frame.
        if (m && g_gameTime.load() - g_unregisterStart > 5000) m->show_item(ITEM_BACK);
        status_line(get_text(204));
        drawPointerLast();
        if (nextState >= 0 || phase != PHASE_RUNNING) return;
        // Leaves without waiting for the answer any longer.
        if (backClicked) {
            goToState(lobby_back_target());
            if (g_gameClient) delete_game_client_now();
            return;
        }
        GameClient* c = g_gameClient;
        const int32_t back = lobby_back_target();
        // Without a client there is nothing to leave.
        if (!c) {
            goToState(back);
            return;
        }
        c->update();
        if (c->registrationAnswered) {
            player_selection_continues();
            const bool named = use_campaign_player_name();
            // Back in the registering state means the sign-off went through, so no dialog is
            // shown. The client is kept only when the player selection follows, since that leads
            // to registering again.
            if (c->connectionState == GAME_CLIENT_REGISTERING) {
                if (named) {
                    delete_game_client_now();
                    goToState(back);
                } else {
                    goToState(MENU_SELECT_PLAYER);
                }
                return;
            }
            const std::string reason = lobby_clean_text(c->statusText, 199);
            if (c->connectionState != GAME_CLIENT_DISCONNECTED) {
                lobby_message(get_text(205), reason.c_str(), named ? back : MENU_SELECT_PLAYER);
            } else {
                lobby_message(get_text(205), reason.c_str(), back);
                delete_game_client_now();
            }
            goToState(MENU_QUESTION);
        } else if (c->connectionState == GAME_CLIENT_DISCONNECTED) {
            connectionLost();
        }
    }

    void exit() override { menu_screen_exit(); }
};

} // namespace

// Accepts a null client or an empty reason and then shows a single space as the second line.
void lobby_connection_lost_message(const GameClient* client, int32_t next) {
    const std::string reason = client && !client->closingReason.empty()
                                   ? lobby_clean_text(client->closingReason.c_str(), 199)
                                   : std::string(" ");
    lobby_message(get_text(202), reason.c_str(), next);
}

// Prepares a dialog with OK only. Both outcomes get the same next state, so closing it either way
// leads there. The caller must still go to MENU_QUESTION itself.
void lobby_message(const char* first, const char* second, int32_t next) {
    menu_set_question_texts(first, second, nullptr, nullptr, nullptr);
    question_mode = QUESTION_OK;
    question_callback = nullptr;
    question_ok_state = question_cancel_state = next;
}

State* connect_screens_create(int32_t id) {
    switch (id) {
    case MENU_LAN_CLIENT_CONNECTING:
        return new ConnectingState();
    case MENU_LAN_CLIENT_REGISTERING:
        return new RegisteringState();
    // Any id other than the two above gets the registering out screen, so the result is never
    // null.
    default:
        return new RegisteringOutState();
    }
}
