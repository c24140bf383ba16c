/*
 * Carries a joined player from the lobby into the running game. The waiting state draws the
 * participants, the chat and the game panel, pumps the client each frame and rebuilds what has
 * changed. When the host's phase becomes 1 it hands over to the loading state, which creates the
 * race's game from the client's cup, loads the lake a step per frame and reports the progress.
 * Once loaded, phase 3 starts play and phase 0 leads to the results or back to waiting. Both
 * states share g_gameClient and must take a lost connection to the question dialog before using
 * the client further.
 */
#include "menus/lobby/waiting_screens.h"

#include <cctype>
#include <cstdio>
#include <mutex>

#include "career/cups/cup.h"
#include "career/player_label.h"
#include "core/app_locks.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "lake/weather.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/lobby/connect_screens.h"
#include "menus/lobby/lobby_client.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_session.h"
#include "net/tcp_client.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "platform/d3d/direct3d.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/hier_anim_registry.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/texture_wrapper.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/lake_content_load.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

// Indices into the button row, rewritten each time the waiting screen builds it. A value of -1
// means the button is not there.
int32_t g_lobbyLakeInfoButton = -1;
int32_t g_lobbySettingsButton = -1;
int32_t g_lobbyRecordsButton = -1;
int32_t g_lobbyJoinNowButton = -1;
// Set to 1 once the lake content is complete, and back to 0 when the loading screen is entered. It
// keeps the finishing work in loaded to a single run per load.
uint8_t g_clientLakeReady = 0;
// The loading loop's sound instance, 0 while there is none. Fading it out does not clear it, so
// the next loading screen can fade the same instance in again.
int32_t g_loadingSound = 0;

namespace {

constexpr int32_t LOADING_LOOP_SLOT = 92;
constexpr int32_t MENU_RECORDS = 25;

int32_t W() {
    return settings_screen_width();
}
int32_t H() {
    return settings_screen_height();
}
bool wide() {
    return W() >= 1280;
}

bool music_on() {
    return g_settings && g_settings->MusicEnabled;
}

// The race of the cup the lobby shows: the one after the finished races.
CupRace* current_race(Cup* cup) {
    // With two races finished this asks for index 2, the third race, as indices start at 0.
    return cup ? cup->race(cup->countFinishedRaces()) : nullptr;
}

void lay_out_participants(Cup* cup) {
    const MenuChatLayout chat = menu_chat_layout_for_state(MENU_LAN_CLIENT_WAITING_GAME);
    // The table comes first because the grey panel behind it copies the position and size the
    // table ends up with.
    lobby_players_table_build(cup, game_client_waiting_players(g_gameClient), W() / 20, chat.paneY,
                              chat.paneHeight);
    menu_panel_delete(2);
    if (TableView* t = g_lobbyPlayersTable)
        menu_panel_create(t->x, t->y, t->tableWidth, t->listHeight, 150, 150, 150, 2, 0.7);
}

// ---- state 57: waiting for the game

class WaitingState : public MenuScreen {
public:
    WaitingState() : MenuScreen(MENU_LAN_CLIENT_WAITING_GAME) {}
    ~WaitingState() override { exit(); }

    void enter() override {
        banner_ = spritem::spritem_from_frames(
            wide() ? "gfx\\spr/HostTop1.spr" : "gfx\\spr/HostTop0.spr", 1, 1);
        buildButtons();
        GameClient* c = g_gameClient;
        Cup* cup = game_client_lobby_cup(c);
        game_info_panel_build(current_race(cup));
        menu_background_enter("ice");
        // An old table may still be around, with rows that point at players of an earlier cup, so
        // it goes before the new one is laid out.
        lobby_players_table_free();
        menu_panels_layout_for_state(MENU_LAN_CLIENT_WAITING_GAME, 3, 4);
        lay_out_participants(cup);
        // Remembered so that the first refresh does not take the present time for a change.
        lastTimeLeft_ = c ? game_client_game_status(c).timeLeft : 0;
    }

    void execute() override {
        GameClient* c = g_gameClient;
        menu* row = g_lobbyButtonRow;
        if (row) {
            // Checked each frame, because the lake path and the offer to join can change while the
            // screen is open.
            if (g_lastLakePath.empty())
                row->disable_item(g_lobbyLakeInfoButton);
            else
                row->enable_item(g_lobbyLakeInfoButton);
            if (c && game_client_join_now_offered(c))
                row->show_item(g_lobbyJoinNowButton);
            else
                row->hide_item(g_lobbyJoinNowButton);
        }
        drawScreenBase();
        menu_chat_panels_draw();
        menu_panel_draw(2, 0);
        menu_draw_chat_panel(wide());
        if (TableView* t = g_lobbyPlayersTable) {
            t->updateAll();
            t->draw();
        }
        const bool bannerClicked = drawBanner(c);
        if (g_gameInfoPanel)
            g_gameInfoPanel->draw(static_cast<int32_t>(0.05 * W()),
                                  static_cast<int32_t>(7 + 0.1 * H()));
        if (font* f = lobby_heading_font()) {
            f->begin_shadow_default();
            f->set_color(50, 50, 255);
            f->draw_text(45, 7, get_text(225));
            f->end_shadow();
        }
        const int button = lobby_buttons_draw(wide() ? -30 : 15);
        if (c) {
            // Messages are taken in before refresh, so the tables redrawn next frame already
            // reflect them. The transitions come after that because they may delete the client.
            c->update();
            c->applyCupSnapshot();
        }
        refresh(c);
        drawTooltip();
        if (nextState < 0 && phase == PHASE_RUNNING) transitions(c, button, bannerClicked);
        drawPointerLast();
    }

    // The destructor calls this as well, so it has to stand being run twice; that is why the
    // banner pointer is cleared after the delete.
    void exit() override {
        delete banner_;
        banner_ = nullptr;
        menu_panels_free_extra();
        menu_panel_delete(2);
        menu_screen_exit();
        lobby_buttons_free();
        game_info_panel_free();
        lobby_players_table_free();
    }

private:
    void buildButtons() {
        font* f = lobby_menu_font();
        const auto width = [f](int32_t id) {
            return f ? std::max(f->text_width(get_text(id)), 0) : 0;
        };
        // The sum must cover the same texts as the buttons added below, including the quit text
        // 226. The records text 229 counts only on wide screens, where its button exists.
        int32_t sum = width(226) + width(227) + width(228) + width(230);
        if (wide()) sum += width(229);
        const int32_t gap = lobby_button_gap(W(), sum);
        lobby_buttons_create_with_quit();
        g_lobbyLakeInfoButton = lobby_buttons_add(gap, get_text(227), LOBBY_BLUE, LOBBY_GREY);
        g_lobbySettingsButton = lobby_buttons_add(gap, get_text(228), LOBBY_BLUE, LOBBY_GREY);
        g_lobbyRecordsButton =
            wide() ? lobby_buttons_add(gap, get_text(229), LOBBY_BLUE, LOBBY_GREY) : -1;
        g_lobbyJoinNowButton = lobby_buttons_add_hidden(gap, get_text(230));
        if (g_lobbyButtonRow) g_lobbyButtonRow->set_hitbox_targets(0, 0);
    }

    // The banner of the host's records page; true when it was clicked.
    bool drawBanner(GameClient* c) {
        TableView* t = g_lobbyPlayersTable;
        if (!banner_ || !c || !c->hostReportsRecords || !t || !banner_->current) return false;
        const float s = W() >= 1920 ? 0.75f : wide() ? 0.6f : 1.0f;
        int32_t dw = W(), dh = H(), lw = W(), lh = H();
        if (g_settings) resolution_sizes(g_settings->Resolution, &dw, &dh, &lw, &lh);
        const int32_t aspect = g_settings ? g_settings->AspectRatioAdjust : 0;
        const float a = aspect == 1 ? 0.8f : aspect == 2 ? 0.6f : 1.0f;
        // Undoes the horizontal stretch of the display. With equal logical and display sizes, s =
        // 1 and aspect setting 1, sx is 1 / 0.8 = 1.25 while the height scale stays 1.
        const float sx = s * (static_cast<float>(dh) / H()) / (a * static_cast<float>(dw) / W());
        // Set anew each frame, so the enlargement used under the pointer never builds up, and the
        // hit area is measured at the normal size.
        banner_->set_sprite_scale(sx, s);
        const int32_t w = banner_->width(), h = banner_->height();
        const int32_t right = t->x + t->tableWidth;
        const int32_t x = right - w, y = (t->y - h) / 2;
        const bool over = (!g_pointerUnseen || g_leftHeld) && g_pointerX >= x &&
                          g_pointerX < x + w && g_pointerY >= y && g_pointerY < y + h;
        if (over) {
            // Grown by a tenth around its own centre: a banner 200 wide at x = 1000 becomes 220
            // wide and is drawn at 1000 + 100 - 110 = 990.
            banner_->set_sprite_scale(sx * 1.1f, s * 1.1f);
            const int32_t bw = banner_->width(), bh = banner_->height();
            banner_->draw(x + w / 2 - bw / 2, y + h / 2 - bh / 2);
        } else {
            banner_->draw(x, y);
        }
        return over && menu_mouse_click() == 1;
    }

    void refresh(GameClient* c) {
        if (!c) return;
        const ClientGameStatus status = game_client_game_status(c);
        bool again = false;
        // The take call stands first so that it runs each time; placed after the comparisons, it
        // would be skipped whenever one of them was true and the pending change would cause a
        // second rebuild.
        if (game_client_take_status_changed(c) || status.timeLeft != lastTimeLeft_ ||
            status.status != lastStatus_) {
            lastTimeLeft_ = status.timeLeft;
            lastStatus_ = status.status;
            again = true;
        }
        if (game_client_take_cup_replaced(c)) {
            // The rows carry CupPlayer pointers, which drawTooltip follows, so a table made from
            // the replaced cup cannot be kept. A mere status change leaves the table alone.
            lobby_players_table_free();
            again = true;
        }
        if (!again) return;
        // Needed before the rebuild: while a panel exists, game_info_panel_build only updates the
        // lake texts.
        game_info_panel_free();
        Cup* cup = game_client_lobby_cup(c);
        if (!g_lobbyPlayersTable) lay_out_participants(cup);
        game_info_panel_build(current_race(cup));
    }

    void drawTooltip() {
        TableView* t = g_lobbyPlayersTable;
        font* f = lobby_small_font();
        if (!t || !f || g_pointerUnseen) return;
        // The row data is taken to be a CupPlayer, so whatever fills this table must store that
        // type or null. Rows with null get no tooltip.
        auto* p = static_cast<CupPlayer*>(t->hoveredRowData());
        if (!p) return;
        char label[200];
        format_player_label(label, sizeof label, p->name, p->teamName, p->nationality);
        const std::string text = lobby_clean_text(label, 199);
        const int32_t L = std::max(f->text_width(text.c_str()), 0), h = f->line_height();
        const int32_t x = lobby_tooltip_x(g_pointerX, L, W());
        const int32_t y = g_pointerY + 17 + h;
        fill_rect_2d(x - 4, y - 1, x + L + 2, y + h + 5, 0x632C, 0.0f, 1.0f);
        draw_rect_outline(x - 5, y - 2, x + L + 3, y + h + 6, 0x3186);
        f->begin_shadow_default();
        f->set_color(255, 255, 156);
        f->draw_text(x, y, text.c_str());
        f->end_shadow();
    }

    void transitions(GameClient* c, int button, bool bannerClicked) {
        // The order matters: a missing or disconnected client is dealt with before anything reads
        // from it, and the host starting to load comes before the player's clicks.
        if (!c || c->connectionState == GAME_CLIENT_DISCONNECTED) {
            // The message is made while the client still exists, as it is passed the client; the
            // deletion follows.
            lobby_connection_lost_message(c, lobby_back_target());
            delete_game_client_now();
            goToState(MENU_QUESTION);
            return;
        }
        if (game_client_host_phase(c) == 1) {
            goToState(MENU_LAN_CLIENT_LOADING_LAKE);
            return;
        }
        if (bannerClicked) {
            const std::string page =
                host_records_page(c->activeConnection() ? c->activeConnection()->host : nullptr,
                                  c->activeConnection() ? c->activeConnection()->port : 0);
            // Opening the browser does not leave the screen, so a button clicked in the same frame
            // is still handled.
            if (!page.empty()) open_in_browser(page.c_str());
        }
        // The button >= 0 test is needed because -1 means both "nothing clicked" and "button
        // absent". Without it, on a narrow screen, a frame without a click would match the missing
        // records button.
        if (button >= 0 && button == g_lobbyLakeInfoButton && !g_lastLakePath.empty()) {
            g_lakeInfoReturnState = MENU_LAN_CLIENT_WAITING_GAME;
            goToState(MENU_LAKE_INFO);
        } else if (button >= 0 && button == g_lobbySettingsButton) {
            g_nextAfterSettings = MENU_LAN_CLIENT_WAITING_GAME;
            goToState(MENU_SETTINGS);
        } else if (button >= 0 && button == g_lobbyRecordsButton) {
            goToState(MENU_RECORDS);
        } else if (button >= 0 && button == g_lobbyJoinNowButton) {
            c->sendJoinGame();
        } else if (button == 0 || menu_escape_pressed()) {
            menu_set_question_texts(get_text(289), nullptr, nullptr, nullptr, nullptr);
            question_mode = QUESTION_OK_CANCEL;
            question_callback = leave_waiting_game_answer;
            // Both ways lead back here by default; leave_waiting_game_answer changes the OK state
            // to the signing-off screen only when the answer is 1.
            question_ok_state = question_cancel_state = MENU_LAN_CLIENT_WAITING_GAME;
            goToState(MENU_QUESTION);
        }
    }

    spritem* banner_ = nullptr;
    int32_t lastTimeLeft_ = 0;
    int32_t lastStatus_ = 0;
};

// ---- state 58: loading the lake

void freeze_clock(bool on) {
    // The fixed step of 0 ms and the game timer are switched in opposite directions. The loading
    // screen repeats the freeze each frame and lifts it on exit.
    g_fixedStepMode = on ? 1 : 0;
    g_fixedStepMs = 0;
    if (g_gameTimer) g_gameTimer->enabled = on ? 0 : 1;
}

void freeze_world(bool on) {
    if (g_hierAnimRegistry) {
        // The pause flag is changed under the object lock, which other users of the registry may
        // hold.
        std::lock_guard<std::recursive_mutex> lock(g_objectLock);
        g_hierAnimRegistry->paused = on ? 1 : 0;
    }
    if (g_humanList) g_humanList->enabled = on ? 0 : 1;
}

void draw_centred_twice(font* f, const char* text, int32_t y) {
    if (!f || !text) return;
    const int32_t x = (W() - f->text_width(text)) / 2;
    // The second copy, one pixel right and up, thickens the letters.
    f->draw_text(x, y, text);
    f->draw_text(x + 1, y - 1, text);
}

void fade_loading_loop(int32_t ms) {
    if (g_soundSystem && g_loadingSound > 0) g_soundSystem->fadeTo(g_loadingSound, ms, 0.0);
}

class ClientLoadingState : public MenuScreen {
public:
    ClientLoadingState() : MenuScreen(MENU_LAN_CLIENT_LOADING_LAKE) {}
    ~ClientLoadingState() override { exit(); }

    void enter() override {
        g_clientLakeReady = 0;
        GameClient* c = g_gameClient;
        // The cup is snapshotted first, since the race, its lake and the new game are then all
        // read from the lobby cup.
        if (c) c->snapshotCup();
        // The previous game is deleted and its pointer cleared before a new one is made, so
        // without a cup g_game stays null and the steps below are skipped.
        delete g_game;
        g_game = nullptr;
        Cup* cup = game_client_lobby_cup(c);
        if (cup) {
            const int32_t index = cup->countFinishedRaces();
            // The race's lake becomes the chosen one the loading builds.
            if (CupRace* race = cup->race(index)) {
                g_selectedLakePath = lakes_path((std::string("/") + race->lakeFileName).c_str());
                std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s",
                              race->lakeDisplayName);
                g_startPlaceIndex = race->startPlace;
            }
            // The participants come with their humans as the lake loads;
            // made here as well, each would stand in the standings twice.
            g_game = cup->createRaceGame(index, false);
            if (g_game) {
                CupRace* race = cup->race(index);
                // The race's own weather, as the host starts from it; the
                // host's queue of changes comes with the start positions.
                g_game->scheduleWeather(race ? &race->weather : nullptr, !race, false);
            }
        }
        if (g_game) {
            const double light =
                daylight_level(g_game->seasonMonth, g_game->seasonDay, g_game->startHour);
            // A level outside 0 to 1 is ignored and the light keeps its former value.
            if (light >= 0.0 && light <= 1.0) g_lightLevel = light;
            playlog_competition_started(cup);
            hud_start_game();
        }
        freeze_world(true);
        menu_background_enter("load");
        advert_ = menu_load_advert_picture(&advertW_, &advertH_);
        if (music_on() && g_soundSystem) {
            if (g_menuMusicInstance > 0) g_soundSystem->fadeTo(g_menuMusicInstance, 2000, 0.0);
            // An instance from an earlier load is faded in again rather than started twice. A
            // negative result from play becomes 0, which the > 0 tests read as no sound.
            if (g_loadingSound > 0)
                g_soundSystem->fadeIn(g_loadingSound, 2000);
            else
                g_loadingSound =
                    std::max(g_soundSystem->play(LOADING_LOOP_SLOT, true, 0, false, 0.75, 0.0), 0);
        }
    }

    void execute() override {
        freeze_clock(true);
        GameClient* c = g_gameClient;
        int progress = 0;
        // Once ready, the progress stays at 100 without calling the loader again, while loaded
        // goes on waiting for the host. Without a game it stays at 0.
        if (g_clientLakeReady)
            progress = 100;
        else if (g_game)
            progress = load_lake_content(g_game, g_game->hourOfDay < 18.0 ? 30 : -80);
        if (c) c->update();
        if (progress >= 100 && nextState < 0 && phase == PHASE_RUNNING) loaded(c);
        // The global is read again because loaded may have deleted the client and cleared it.
        if (g_gameClient) g_gameClient->sendLoadingProgress(progress);
        drawScreen(c, progress);
        program_draw_save_failure_warning();
        drawPointerLast();
    }

    void exit() override {
        menu_free_advert_picture();
        advert_ = nullptr;
        freeze_world(false);
        freeze_clock(false);
        // Direct3D drops its managed textures from video memory here and restores each from its
        // system copy when it is next used.
        if (g_direct3D) g_direct3D->EvictManagedTextures();
        hud_layout_chat();
        menu_screen_exit();
    }

private:
    // Runs every frame from 100 percent on until a next state is chosen. The first block happens
    // once; the rest follows the host, and phases other than 0 and 3 simply keep the screen
    // waiting.
    void loaded(GameClient* c) {
        if (!g_clientLakeReady) {
            g_clientLakeReady = 1;
            game_attach_lake();
            if (g_hud) g_hud->showCatchList(g_ownHuman ? &g_ownHuman->bag : nullptr);
            hud_show_game_heading();
            if (c) {
                // The client gets the new game and lake before the snapshot is applied, so that
                // applying it can find them.
                c->linkedGame = g_game;
                c->linkedLake = g_lake;
                c->applyCupSnapshot();
            }
        }
        if (!c || c->connectionState == GAME_CLIENT_DISCONNECTED) {
            lobby_connection_lost_message(c, lobby_back_target());
            fade_loading_loop(2000);
            program_free_game_session();
            delete_game_client_now();
            goToState(MENU_QUESTION);
            if (music_on() && g_soundSystem && g_menuMusicInstance > 0)
                g_soundSystem->fadeIn(g_menuMusicInstance, 2000);
            return;
        }
        const int32_t phase = game_client_host_phase(c);
        // The host is no longer in the race. A player who already has a result sees the results
        // first; otherwise text 248 appears both in a dialog and as a notice.
        if (phase == 0) {
            fade_loading_loop(2000);
            if (c->hasOwnRaceResult()) {
                g_resultsReturnState = MENU_LAN_CLIENT_WAITING_GAME;
                goToState(MENU_RESULTS_START);
                return;
            }
            menu_set_question_texts(get_text(248), " ", nullptr, nullptr, nullptr);
            question_mode = QUESTION_OK;
            question_ok_state = question_cancel_state = MENU_LAN_CLIENT_WAITING_GAME;
            question_timeout = 15999;
            c->addNotice(get_text(248));
            goToState(MENU_QUESTION);
        } else if (phase == 3) {
            fade_loading_loop(10000);
            game_resume();
            // The host starts from the bait amounts the player brought.
            if (g_ownHuman) c->sendBaitUsage(g_ownHuman->tackle);
            goToState(MENU_PLAY);
        }
    }

    void drawScreen(GameClient* c, int progress) {
        menu_background_draw();
        if (advert_)
            advert_->draw(0, 0, advertW_, advertH_, W() - advertW_, H() - advertH_, advertW_,
                          advertH_);
        // The bar takes a fraction, so 50 percent is passed as 0.5. On a 1280 by 720 screen it
        // starts at (358, 396) and measures 665 by 36.
        draw_progress_bar(static_cast<int32_t>(0.28 * W()), static_cast<int32_t>(0.55 * H()),
                          static_cast<int32_t>(0.52 * W()), static_cast<int32_t>(0.05 * H()),
                          progress * 0.01, 0x0652);
        if (font* f = lobby_heading_font()) {
            f->set_color(255, 255, 156);
            draw_centred_twice(f, g_lastLakeName.c_str(), static_cast<int32_t>(0.06 * H()));
        }
        if (g_game && lobby_small_font()) {
            char line[200];
            std::snprintf(line, sizeof line, "%s: %s", get_text(238),
                          get_text(389 + g_game->gameType));
            lobby_small_font()->set_color(255, 255, 255);
            draw_centred_twice(lobby_small_font(), line, static_cast<int32_t>(0.19 * H()));
        }
        // Text 1072 stands while the host is in phase 1 or there is no client. In other phases,
        // status 2 selects 247 and the rest 246.
        int32_t status = 1072;
        if (c && game_client_host_phase(c) != 1)
            status = game_client_game_status(c).status == 2 ? 247 : 246;
        if (font* f = lobby_menu_font()) {
            f->set_color(50, 50, 200);
            draw_centred_twice(f, get_text(status), static_cast<int32_t>(0.68 * H()));
        }
    }

    TextureWrapper* advert_ = nullptr;
    int32_t advertW_ = 0, advertH_ = 0;
};

} // namespace

int32_t lobby_button_gap(int32_t screenWidth, int32_t widths) {
    // Shares the free width among the gaps before the buttons that follow the first: four on wide
    // screens, three otherwise. At 1280 pixels with texts totalling 814, each gap is (1280 - 814 -
    // 66) / 4 = 100.
    return (screenWidth - widths - 66) / (screenWidth >= 1280 ? 4 : 3);
}

// An empty result tells the caller to open nothing. Only letters, digits, dots and hyphens pass in
// the host, so it cannot add a path, a port or a query of its own. The cast to unsigned char is
// needed because isalnum is undefined for negative values.
std::string host_records_page(const char* host, int32_t port) {
    if (!host || !host[0] || port < 1 || port > 65535) return "";
    for (const char* c = host; *c; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        if (!std::isalnum(b) && b != '.' && b != '-') return "";
    }
    return "http://" + std::string(host) + ":" + std::to_string(port) + "/Records.html";
}

int32_t lobby_tooltip_x(int32_t pointerX, int32_t labelWidth, int32_t screenWidth) {
    int32_t x = pointerX;
    // Moves the label left when it would come closer than 15 pixels to the right edge. With the
    // pointer at 700, a label 200 wide and a screen of 800, 915 is too far and x becomes 585.
    if (x + labelWidth + 15 > screenWidth) x = screenWidth - labelWidth - 15;
    return x;
}

State* waiting_screens_create(int32_t id) {
    if (id == MENU_LAN_CLIENT_WAITING_GAME) return new WaitingState();
    // Any id other than the waiting one yields the loading screen, so only these two states should
    // be registered with this function.
    return new ClientLoadingState();
}
