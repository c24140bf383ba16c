/*
 * Runs the lobby frame by frame on top of the game server, with its state split between this
 * screen object, the server and globals such as the pending listing and the check boxes' settings.
 * enter() builds the menu before it makes the host and the tables, since later steps switch items
 * of that menu. execute() first handles what makes it leave for a question or a listing, then
 * steps the server, applies automatic selection and the break timer, refreshes tables and item
 * states, and draws. A click, an automatic start or a key comes last. Question answers return
 * through callbacks that leave a flag or pass the answer on, and a later frame acts on the flags.
 */
#include "menus/hosting/host_player_select.h"

#include <cstdio>
#include <string>

#include "career/cups/cup.h"
#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/update_ticks.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/hosting/host_lobby.h"
#include "menus/hosting/host_setup_screens.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_session.h"
#include "menus/online/host_list_menu_requests.h"
#include "net/lan_server.h"
#include "netplay/game_server.h"
#include "online/http_request.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

// 0 lets the next countdown announce its marks afresh; it is put back on entry and when a
// countdown has run out.
int32_t g_hostAnnouncedSeconds = 0;

namespace {

// These numbers are the order in which buildMenu() adds the items. An item inserted there shifts
// the ones after it, so both places must change together.
constexpr int ITEM_TITLE = 0, ITEM_SELECT = 1, ITEM_REMOVE = 2, ITEM_INFO = 3, ITEM_AUTO_HOST = 4,
              ITEM_AUTO_HOST_LABEL = 5, ITEM_SELECT_ALL = 6, ITEM_SELECT_ALL_LABEL = 7,
              ITEM_BACK = 8, ITEM_CONTINUE = 9, ITEM_CHAT = 10, ITEM_SETTINGS = 11,
              ITEM_RECORDS = 12;
// The shortest time between two random picks with F5.
constexpr uint32_t RANDOM_GAME_PAUSE_MS = 1000;
// The thresholds the automatic host's countdown is announced at.
constexpr int32_t ANNOUNCE_AT[] = {90, 60, 30};
// How long the automatic host waits before it tries again when the countdown ended while some
// client was not ready.
constexpr int32_t STUCK_RETRY_SECONDS = 2;
constexpr int KEY_F5 = KEY_SPECIAL_BASE + 116;

bool automatic_host() {
    return g_settings && g_settings->AutomaticHost;
}

// A listing asked for in a question: 1 the public list, 2 the local
// network. It starts on the lobby's next frame, after the question has
// closed (the request sets up a question of its own).
int g_pendingListing = 0;

// The public-list question's answer; no asks whether the game shows on the
// local network.
int public_list_answer(int answer, void*) {
    // Yes settles the matter without asking about the local network. Another answer is passed on
    // at once and raises g_hostSecondQuestion, which execute() turns into the second question on
    // the next frame.
    if (answer == 1) {
        g_pendingListing = 1;
    } else {
        public_listing_answer(answer);
        g_hostSecondQuestion = 1;
    }
    return 0;
}

// Works as the public answer does, but no further question follows: yes is kept for
// startListing(), no is passed on at once.
int lan_list_answer(int answer, void*) {
    if (answer == 1)
        g_pendingListing = 2;
    else
        lan_listing_answer(answer);
    return 0;
}

// The listing's request goes out through the HTTP wait screen when there
// is a service to ask.
bool listing_request_prepared() {
    if (!g_settings || !g_httpClient) return false;
    const ServiceAddresses& s = g_settings->services;
    // A directly set host is enough. A locator's address counts only while serviceLocated is still
    // unset.
    return s.netHost[0] || (s.netLocatorHost[0] && !s.serviceLocated);
}

// Serves both as a plain test and as the polled question's callback, so 1 ends the wait. A missing
// game server or LAN server counts as ready, as there is nothing to wait for.
int wait_for_listening(int, void*) {
    LanServer* lan = g_gameServer ? g_gameServer->lanServer() : nullptr;
    return !lan || lan->state.load() == LAN_SERVER_LISTENING;
}

// m_ is the menu also held in g_currentMenu. fromPause_ is read once on entry and splits the
// behaviour: from a pause the running game is kept, so there is no race choice, Continue item,
// countdown set-up or client reset.
class HostPlayerSelectState : public MenuScreen {
public:
    HostPlayerSelectState() : MenuScreen(MENU_LAN_SERVER_SELECT_PLAYERS) {}
    // exit() can run here after the screen was already left, or without enter() having run, so it
    // has to bear a null m_ and repeated calls.
    ~HostPlayerSelectState() override { exit(); }

    void enter() override {
        const int32_t W = settings_screen_width();
        // Must be known before buildMenu(), which hides Continue by it.
        fromPause_ = host_lobby_from_pause();
        menu_background_enter(fromPause_ ? "pause" : "name");
        if (W >= 1280) menu_panels_layout_for_state(MENU_LAN_SERVER_SELECT_PLAYERS, 1, 2);
        buildMenu();
        GameServer* host = host_lobby_create_host();
        // Starting a countdown of 0 is how this screen stops one, here a count left over from an
        // earlier visit.
        host->startCountdown(0);
        g_hostAnnouncedSeconds = 0;
        if (!fromPause_) {
            // A race that is already set up is kept; the automatic host picks a random one only
            // when there is none.
            if (automatic_host() && !host->raceRecord()) host->selectRandomGame(&g_hostLakes, -1);
            host->openLobby();
            host->runAutoscript();
            // The break timer has precedence: while it runs no start countdown is begun.
            // breakTimerStep() re-enters the screen when the break ends, and this line is then
            // reached again.
            if (!host->breakTimerRuns() && automatic_host())
                host->startCountdown(g_settings->AutomaticHostWaitTime);
            if (host->raceRecord()) game_info_panel_build(host->raceRecord());
            host->setGamePhase(0);
            host->resetClientsForNewGame();
        }
        host_lobby_tables_build();
        showTitle(host);
        // Automatic hosting implies selecting everyone, so that box is ticked and locked.
        // syncAutoControls() counts on this and would otherwise see a difference on its first run.
        if (automatic_host()) {
            setCheck(ITEM_SELECT_ALL, true);
            m_->disable_item(ITEM_SELECT_ALL);
        }
    }

    void execute() override {
        GameServer* host = g_gameServer;
        drawScreenBase();
        if (!host || !m_) {
            drawPointerLast();
            return;
        }
        // Comes before startListing(), because with a command-line start it only stores the
        // listing and returns false; the next call then takes it up in the same frame.
        if (firstFrame()) return;
        if (startListing()) return;
        // The flag is cleared before the question opens, so returning from it does not ask again.
        if (g_hostSecondQuestion) {
            g_hostSecondQuestion = 0;
            askList(293, 294, lan_list_answer);
            return;
        }
        LanServer* lan = host->lanServer();
        // Until the server listens, the screen gives way to a polled question which returns here
        // when wait_for_listening() gives 1. The host is not updated from this screen meanwhile.
        if (lan && lan->state.load() != LAN_SERVER_LISTENING && !wait_for_listening(0, nullptr)) {
            menu_set_question_texts(get_text(302), nullptr, nullptr, nullptr, nullptr);
            question_mode = QUESTION_POLL;
            question_callback = wait_for_listening;
            question_ok_state = MENU_LAN_SERVER_SELECT_PLAYERS;
            goToState(MENU_QUESTION);
            return;
        }

        host->update();
        syncAutoControls();
        // Has to run before lobbyChanged is cleared further down, since it reads that flag to see
        // whether players moved.
        automaticSelection(host);
        if (breakTimerStep(host)) return;
        // Table rebuilds and messages to clients happen only on a change. From a pause the clients
        // get the game info, in the lobby the lobby data.
        if (host->lobbyChanged) {
            host_lobby_tables_build();
            if (fromPause_)
                host->sendGameInfoAll();
            else
                host->refreshLobby(0);
            host->lobbyChanged = 0;
        }
        if (!fromPause_) {
            // The host may go on only when he takes part himself and every client is in state 0.
            // From a pause the item is hidden, so it is left alone.
            const bool hostIn = host->getHostPlayer() && host->getHostPlayer()->inGame;
            if (hostIn && host->allClientsInState(0))
                m_->enable_item(ITEM_CONTINUE);
            else
                m_->disable_item(ITEM_CONTINUE);
        }
        chatBlink(host);
        selectionRules(host);

        host_lobby_info_panel_draw();
        host_lobby_tables_draw();
        draw_autohost_countdown();
        if (settings_screen_width() >= 1280) {
            menu_chat_panels_draw();
            menu_draw_chat_panel(true);
        }
        m_->update();
        m_->draw(0, 0);
        nameUnderPointer();

        // -1 stands for no click, so the hovered item alone triggers nothing.
        const int click = m_->clicked() == 1 ? m_->hovered : -1;
        if (click >= 0) {
            // A click goes before the countdown: on such a frame the automatic start is not looked
            // at and waits for the next one.
            clickItem(host, click);
        } else if (automaticStart(host)) {
            return;
        }
        // Once a click has chosen the next state, the key queue is left unread so that a key
        // cannot replace that choice.
        if (nextState < 0) keys(host);
        drawPointerLast();
    }

    void exit() override {
        // The count does not go on behind another screen. After a visit to the chat or the
        // settings, enter() starts it again from the full waiting time when automatic hosting is
        // on.
        if (g_gameServer) g_gameServer->startCountdown(0);
        game_info_panel_free();
        menu_panels_free_extra();
        host_lobby_tables_free();
        m_ = nullptr;
        menu_screen_exit();
    }

    // The selection rules, for the tests.
    menu* items() const { return m_; }

private:
    void buildMenu() {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        const bool wide = W >= 1280;
        auto* m = new menu();
        m->advanceByHeight = false;
        font* large = g_largeFont;
        m->add_item_at(80, 50, menu_text_item(large, 305, MENUITEM_HIDDEN));
        // The three middle items are centred on x 350 on wide screens, beside the tables' room,
        // and on the screen's middle otherwise. With H = 720 the first stands at y 300 and the
        // third at 300 + 144 = 444.
        const int32_t cx = wide ? 350 : W / 2;
        const int32_t top = H / 2 - 60;
        auto centred = [&](int32_t textId, int kind, int32_t y) {
            fontitem* item = menu_text_item(large, textId, kind);
            // The text's own width decides its left edge, so translations of different length stay
            // centred: a 120 pixel text around 350 starts at 290.
            return m->add_item_at(cx - item->width() / 2, y, item);
        };
        centred(310, MENUITEM_NORMAL, top);
        centred(311, MENUITEM_NORMAL, top + (large ? large->line_height() : 30) + 10);
        centred(312, MENUITEM_NORMAL, top + H / 5);
        m->disable_item(ITEM_INFO);
        const bool autoHost = automatic_host();
        const bool selectAll = g_settings && g_settings->isAutomaticClientSelect();
        m->add_item_at(32, H - 112, new checkitem(0, autoHost));
        m->add_item_at(72, H - 112, menu_text_item(g_mainFont, 306, MENUITEM_LABEL));
        m->add_item_at(32, H - 82, new checkitem(0, selectAll));
        m->add_item_at(72, H - 82, menu_text_item(g_mainFont, 307, MENUITEM_LABEL));
        const int32_t rowY = H - 52;
        fontitem* back = menu_text_item(large, 315, MENUITEM_NORMAL);
        const int32_t backWidth = back->width();
        m->add_item_at(32, rowY, back);
        // Placed after the measured width of Back, so a longer translation pushes it to the right.
        // It is added even from a pause, but hidden, to keep the later item numbers.
        m->add_item_at(32 + backWidth + 40, rowY,
                       menu_text_item(large, 316, fromPause_ ? MENUITEM_HIDDEN : MENUITEM_NORMAL));
        if (!fromPause_) m->disable_item(ITEM_CONTINUE);
        // The right-hand group: Settings and Records on the bottom row, Chat
        // above Settings.
        const int32_t lift = W >= 1920 ? 50 : wide ? 30 : 0;
        const int32_t left = W >= 1920 ? 50 : 0;
        // All three are made before any is added, because the positions are worked out from the
        // right edge while the adding must follow the item numbers: Chat, Settings, Records.
        fontitem* records = menu_text_item(large, 318, MENUITEM_NORMAL);
        fontitem* settings = menu_text_item(large, 317, MENUITEM_NORMAL);
        fontitem* chat = menu_text_item(large, 319, MENUITEM_NORMAL);
        // At W = 1280 with Records 100 and Settings 120 wide, Records starts at 1150 and Settings
        // at 1000. A Chat 60 wide then starts at 1060, so its right edge meets that of Settings at
        // 1120.
        const int32_t recordsX = W - 30 - records->width() - left;
        const int32_t settingsX = recordsX - 30 - settings->width();
        const int32_t line = large ? large->line_height() : 30;
        m->add_item_at(settingsX + settings->width() - chat->width(), rowY - lift - line - 10,
                       chat);
        m->add_item_at(settingsX, rowY - lift, settings);
        m->add_item_at(recordsX, rowY - lift, records);
        g_currentMenu = m;
        m_ = m;
    }

    void setCheck(int index, bool on) {
        if (auto* box = dynamic_cast<checkitem*>(m_->get_item(index))) box->checked = on;
    }
    bool checked(int index) const {
        auto* box = dynamic_cast<checkitem*>(m_->get_item(index));
        return box && box->checked;
    }

    // The title shows only while no race is set up and no break runs.
    void showTitle(GameServer* host) {
        if (!host->raceRecord() && !host->breakTimerRuns())
            m_->show_item(ITEM_TITLE);
        else
            m_->hide_item(ITEM_TITLE);
    }

    // The first frame after the host was made: the public-list questions.
    bool firstFrame() {
        if (!g_hostFirstFrame) return false;
        // Cleared at once, so the questions come up a single time for a host, whichever way this
        // goes on.
        g_hostFirstFrame = 0;
        // A start from the command line asks nothing: its options decide about the listing.
        if (g_startOptions.autoHost) {
            if (!g_startOptions.publicHostList) return false;
            // Without a list service nothing is reported anywhere.
            if (!listing_request_prepared()) {
                debug_log_line("No host list service set: the game is not listed.");
                return false;
            }
            g_pendingListing = 1;
            return false;
        }
        askList(291, 292, public_list_answer);
        return true;
    }

    // True when the screen left for the listing's request.
    bool startListing() {
        const int kind = g_pendingListing;
        // Taken and cleared first, so a request is tried once even if no service can be asked.
        g_pendingListing = 0;
        if (kind == 0) return false;
        if (kind == 1)
            public_listing_answer(1);
        else
            lan_listing_answer(1);
        // The yes has already been passed on here; without a service the screen simply stays and
        // goes on with its frame.
        if (!listing_request_prepared()) return false;
        goToState(MENU_HTTP_CONNECT_STATE);
        return true;
    }

    void askList(int32_t line1, int32_t line2, QuestionCallback answer) {
        menu_set_question_texts(get_text(line1), get_text(line2), nullptr, nullptr, nullptr);
        question_mode = QUESTION_YES_NO;
        question_callback = answer;
        question_ok_state = MENU_LAN_SERVER_SELECT_PLAYERS;
        question_checkbox_on = true;
        question_checkbox_text = get_text(301);
        // The box's value follows the server's minimum client version: true from 1.8.3 on, that
        // version included, and false below it or without a server.
        question_checkbox_value =
            g_gameServer &&
            version_compare(g_gameServer->getMinClientVersion().c_str(), "1.8.3") >= 0;
        goToState(MENU_QUESTION);
    }

    // The settings follow the check boxes.
    void syncAutoControls() {
        if (!g_settings) return;
        const bool autoHost = checked(ITEM_AUTO_HOST);
        // The second comparison treats select-all as on while automatic hosting is on, whatever
        // the stored setting says. Ticking automatic hosting with the setting at 0 therefore saves
        // once; the next frame compares ticked with (0 or true) and writes nothing.
        if (autoHost != (g_settings->AutomaticHost != 0) ||
            checked(ITEM_SELECT_ALL) != (g_settings->AutomaticClientSelect != 0 || autoHost)) {
            g_settings->AutomaticHost = autoHost ? 1 : 0;
            if (autoHost) {
                setCheck(ITEM_SELECT_ALL, true);
                m_->disable_item(ITEM_SELECT_ALL);
            } else {
                m_->enable_item(ITEM_SELECT_ALL);
                // The box is still ticked from the time automatic hosting locked it, so unticking
                // automatic hosting stores 1 here and selection stays automatic until that box is
                // unticked too.
                g_settings->AutomaticClientSelect = checked(ITEM_SELECT_ALL) ? 1 : 0;
            }
            g_settings->settingsChanged = 1;
            g_settings->commit();
        }
    }

    void automaticSelection(GameServer* host) {
        if (fromPause_ || !g_settings || !g_settings->isAutomaticClientSelect()) return;
        host->moveWaitingPlayersIn(0, 0);
        // Without a change in the lobby the race still suits the players, so the lake check and
        // the countdown are left alone.
        if (!host->lobbyChanged) return;
        if (automatic_host()) {
            // A newly joined player may lack the chosen lake. The automatic host then picks
            // another random game and tries a second time if the first pick gave none.
            if (!host_lobby_players_have_race_lake(host)) {
                host->selectRandomGame(&g_hostLakes, -1);
                if (!host->raceRecord()) host->selectRandomGame(&g_hostLakes, -1);
                game_info_panel_build(host->raceRecord());
            }
            // A count longer than the present setting is cut down. With 100 seconds left and a
            // setting of 60 it is stopped and started again at 60; with 40 left it runs on.
            if (host->countdownRuns() && host->countdownSeconds > g_settings->AutomaticHostWaitTime)
                host->startCountdown(0);
            if (!host->countdownRuns()) host->startCountdown(g_settings->AutomaticHostWaitTime);
            return;
        }
        // When a person hosts, an unsuitable race is dropped instead of replaced, and the title
        // comes back.
        if (!host_lobby_players_have_race_lake(host)) host->clearRaceSetup();
        game_info_panel_build(host->raceRecord());
        showTitle(host);
    }

    // True when the screen re-entered itself.
    bool breakTimerStep(GameServer* host) {
        if (fromPause_ || !host->breakTimerRuns()) return false;
        if (host->breakSeconds < 1) {
            game_info_panel_free();
            // The timer is cleared before the re-entry because enter() asks breakTimerRuns() to
            // decide whether the automatic countdown may start.
            host->setTimer(0, "");
            goToState(MENU_LAN_SERVER_SELECT_PLAYERS);
            return true;
        }
        // Repeated on each frame of the break, as automaticSelection() may have started a
        // countdown just before.
        host->startCountdown(0);
        game_info_panel_build(host->raceRecord());
        m_->hide_item(ITEM_TITLE);
        return false;
    }

    void chatBlink(GameServer* host) {
        // Wide screens show the chat itself, so the item need not call for attention.
        if (settings_screen_width() >= 1280) return;
        chatBlink_.step(m_, ITEM_CHAT, host->chatQueueSize() > 0);
    }

    void selectionRules(GameServer* host) {
        GameClientInfo* available = host_lobby_marked(g_hostAvailableTable);
        GameClientInfo* selected = host_lobby_marked(g_hostSelectedTable);
        const bool automatic = g_settings && g_settings->isAutomaticClientSelect();
        // A marked player can go in only while a place is free: with a limit of 8, seven in the
        // game allow it and eight do not.
        bool canSelect = available && host->listPlayersInGame(nullptr) < host_max_players();
        // While selection is automatic, waiting players are moved in by the program, so taking a
        // remote player out is not offered. Computer opponents can still be removed.
        bool canRemove = selected && !(automatic && selected->kind == CLIENT_KIND_REMOTE);
        if (fromPause_) {
            // From a pause, computer opponents, the host and clients outside state 0 may not be
            // moved. Null counts as locked, which lets the caller skip its own check.
            auto locked = [](GameClientInfo* c) {
                return !c || c->kind == CLIENT_KIND_BOT || c->kind == CLIENT_KIND_HOST ||
                       c->gameState != 0;
            };
            canSelect = canSelect && !locked(available);
            canRemove = canRemove && !locked(selected);
        }
        auto human_client = [](GameClientInfo* c) { return c && c->kind == CLIENT_KIND_REMOTE; };
        enable(ITEM_SELECT, canSelect);
        enable(ITEM_REMOVE, canRemove);
        enable(ITEM_INFO, human_client(available) || human_client(selected));
    }
    void enable(int item, bool on) {
        if (on)
            m_->enable_item(item);
        else
            m_->disable_item(item);
    }

    // A row under the pointer goes before a marked one, and the available table before the
    // selected one. With neither, nothing is drawn.
    void nameUnderPointer() {
        GameClientInfo* entry = nullptr;
        for (TableView* t : {g_hostAvailableTable, g_hostSelectedTable})
            if (!entry && t) entry = static_cast<GameClientInfo*>(t->hoveredRowData());
        if (!entry) entry = host_lobby_marked(g_hostAvailableTable);
        if (!entry) entry = host_lobby_marked(g_hostSelectedTable);
        if (!entry || !g_mainFont) return;
        const char* text =
            entry->kind == CLIENT_KIND_REMOTE ? entry->listLabel() : entry->displayName();
        g_mainFont->set_color(255, 255, 156);
        // Right-aligned 20 pixels from the edge: at a width of 1280 a 200 pixel name starts at
        // 1060.
        g_mainFont->draw_text(settings_screen_width() - 20 - g_mainFont->text_width(text), 20,
                              text);
    }

    void clickItem(GameServer* host, int item) {
        GameClientInfo* available = host_lobby_marked(g_hostAvailableTable);
        GameClientInfo* selected = host_lobby_marked(g_hostSelectedTable);
        switch (item) {
        case ITEM_SELECT:
            if (!available) break;
            if (available->kind == CLIENT_KIND_BOT) {
                // The marked row only supplies a name and a level; the opponent that plays is
                // added to the host as a new local player.
                host->addLocalPlayer(CLIENT_KIND_BOT, available->name, available->level, true, "");
            } else {
                double version = 0.0;
                GameClientInfo* me = host->getHostPlayer();
                const char* lake = host->raceRecord() ? host->raceRecord()->lakeDisplayName : "";
                // findLake() runs first because it fills in the host's version, which the client's
                // lake is then checked against. Without a race any player fits; with a race but no
                // host player nobody does.
                const bool hasLake =
                    !host->raceRecord() || (me && me->findLake(lake, &version) &&
                                            available->hasLakeVersion(version, lake));
                // A paused game cannot change its lake, so the player stays out. In the lobby the
                // player goes in and the race set-up is given up instead.
                if (!hasLake && fromPause_) break;
                if (!hasLake) host->clearRaceSetup();
                available->inGame = 1;
            }
            host->markLobbyChanged();
            break;
        case ITEM_REMOVE:
            if (!selected) break;
            // A computer opponent is retired from the host, while any other player just loses his
            // place in the game and stays in the lobby.
            if (selected->kind == CLIENT_KIND_BOT)
                host->retireLocalPlayer(selected);
            else
                selected->inGame = 0;
            host->markLobbyChanged();
            break;
        case ITEM_INFO:
            // The item is open when either marked row is a remote player. With a computer opponent
            // marked on the left and a remote player on the right, the right one is taken.
            g_hostChosenClient =
                available && available->kind == CLIENT_KIND_REMOTE ? available : selected;
            g_hostChosenRecord = g_hostChosenClient ? g_hostChosenClient->recordNumber : 0;
            goToState(MENU_LAN_SERVER_PLAYER_INFO);
            break;
        case ITEM_AUTO_HOST:
        case ITEM_SELECT_ALL:
            syncAutoControls();
            break;
        case ITEM_BACK:
            back();
            break;
        case ITEM_CONTINUE:
            // During a break Continue ends the break and re-enters the lobby; a second click then
            // leads on to the lake choice.
            if (host->breakTimerRuns()) {
                game_info_panel_free();
                host->setTimer(0, "");
                goToState(MENU_LAN_SERVER_SELECT_PLAYERS);
                break;
            }
            // Both ways out of the lake choice are set before going there: forward to loading the
            // lake, back to this lobby.
            g_selectReturnState = MENU_LAN_SERVER_LOADING_LAKE;
            g_selectBackState = MENU_LAN_SERVER_SELECT_PLAYERS;
            host_lobby_leave(host);
            goToState(MENU_SELECT_LAKE);
            break;
        case ITEM_CHAT:
            g_hostChatReturnState = MENU_LAN_SERVER_SELECT_PLAYERS;
            goToState(MENU_LAN_SERVER_CHAT);
            break;
        case ITEM_SETTINGS:
            g_nextAfterSettings = MENU_LAN_SERVER_SELECT_PLAYERS;
            goToState(MENU_SETTINGS);
            break;
        case ITEM_RECORDS:
            goToState(MENU_RECORDS_INDEX);
            break;
        default:
            break;
        }
    }

    // True when the screen left.
    bool automaticStart(GameServer* host) {
        if (host->startRequested) {
            // Taken even when the race set-up went after the command.
            host->startRequested = 0;
            // A start request without a race is used up with no effect, and the countdown below is
            // looked at as usual.
            if (host->raceRecord()) {
                host->startCountdown(0);
                goToState(MENU_LAN_SERVER_LOADING_LAKE);
                return true;
            }
        }
        if (!host->countdownRuns()) return false;
        if (!host->countdownFinished()) {
            announceCountdown(host);
            return false;
        }
        host->startCountdown(0);
        g_hostAnnouncedSeconds = 0;
        if (host->allClientsInState(0)) {
            // With no race to load the screen re-enters itself, and enter() gives the automatic
            // host another chance to pick one.
            goToState(host->raceRecord() ? MENU_LAN_SERVER_LOADING_LAKE
                                         : MENU_LAN_SERVER_SELECT_PLAYERS);
            return true;
        }
        host->startCountdown(STUCK_RETRY_SECONDS);
        // At most one client is dropped per attempt. Three stuck loaders thus take three rounds,
        // about two seconds apart, and the others get that time to become ready.
        dropOneStuckLoader(host);
        return false;
    }

    void announceCountdown(GameServer* host) {
        const int32_t left = host->countdownSeconds;
        for (int32_t mark : ANNOUNCE_AT) {
            if (left > mark) continue;
            // Skips marks already announced. Counting down from 120, the first notice comes at 90;
            // at 89 the mark 90 is done and 60 not reached, so the next one comes at 60.
            if (g_hostAnnouncedSeconds != 0 && g_hostAnnouncedSeconds <= mark) continue;
            g_hostAnnouncedSeconds = mark;
            char text[80];
            std::snprintf(text, sizeof text, "Next game starts in %d seconds.",
                          static_cast<int>(left));
            host->sendPublicChat("Automatic Host:", text, true, nullptr);
            break;
        }
    }

    void dropOneStuckLoader(GameServer* host) {
        // The search starts at slot 1, so the client in slot 0 is not dropped for slow loading.
        for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot) {
            GameClientInfo* c = host->client(slot);
            if (!c || !c->inGame || !c->isLoadingStuck()) continue;
            // Logged before the removal, because the log lines read the client's name and loading
            // percentage.
            host_log_stuck_loader(c);
            host->removeClient(c);
            return;
        }
    }

    void keys(GameServer* host) {
        const int key = key_queue_pop();
        if (key == 0) return;
        if (key == 27) {
            back();
            return;
        }
        if (key == KEY_F5 && !fromPause_) {
            const uint32_t now = g_gameTime;
            // 0 means no pick yet. The unsigned difference also holds when the clock wraps: from
            // 4294967000 to 704 is 1000 ms, which is enough.
            if (lastRandomPick_ == 0 || now - lastRandomPick_ >= RANDOM_GAME_PAUSE_MS) {
                // A pick at time 0 is stored as 1, since 0 would read as no pick.
                lastRandomPick_ = now ? now : 1;
                host->selectRandomGame(&g_hostLakes, -1);
                game_info_panel_build(host->raceRecord());
            }
            return;
        }
        // A key this screen has no use for goes back to the front of the queue, so another reader
        // gets it in its old order.
        key_queue_push_front(key);
    }

    void back() {
        if (g_hostLobbyReturnState >= 0) {
            const int32_t to = g_hostLobbyReturnState;
            // The return state serves once. Left set, it would send a later Back there too,
            // instead of asking whether to stop hosting.
            g_hostLobbyReturnState = -1;
            goToState(to);
            return;
        }
        menu_ask(-1, 324, -1, QUESTION_YES_NO, MENU_LAN_SERVER_SELECT_PLAYERS,
                 MENU_LAN_SERVER_SELECT_PLAYERS);
        // Set after menu_ask(), so that nothing in that call can replace the answer's handler.
        question_callback = stop_hosting_answer;
        goToState(MENU_QUESTION);
    }

    menu* m_ = nullptr;
    bool fromPause_ = false;
    HostChatBlink chatBlink_;
    uint32_t lastRandomPick_ = 0;
};

} // namespace

// Reads the client's fields, so it must be called while the client still exists.
void host_log_stuck_loader(GameClientInfo* client) {
    debug_log_line("Client disconnect due to loading stuck:");
    debug_log_line(client->displayName());
    debug_log_text_int("Loading status is:", client->loadingPercent);
}

void host_lobby_leave(GameServer* host) {
    host->leaveLobby();
    host->runAutoscript();
}

State* host_player_select_create(int32_t id) {
    (void)id;
    return new HostPlayerSelectState();
}
