/*
 * Builds a game and loads its lake behind a progress screen, and runs the menu shown while a game
 * is paused. The loading state makes g_game on entry, from the current cup or from the set-up
 * globals, then takes one loading step a frame with clock and people frozen until the progress
 * reaches 100 and play begins. The pause state either returns to that game or ends it; a
 * competition is first saved over as many frames as it needs, and only then is the session freed
 * and the next screen chosen. Both states share their data through globals, so the order in which
 * these are written and read matters.
 */
#include "menus/frontend/loading_pause.h"

#include <chrono>
#include <thread>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/app_locks.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "lake/weather.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "menus/frontend/play_state.h"
#include "menus/hosting/host_lobby.h"
#include "menus/menus_register.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "online/challenge_updater.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/pussi.h"
#include "platform/d3d/direct3d.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/hier_anim_registry.h"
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

// Goes up once per completed loading, in handOver, so a loading that is left early does not count.
int32_t g_gamesStarted = 0;

// The draw is clamped to 0..6 and moves the day by -3..+3 around the season's table day: a table
// day of 15 with draw 0 gives 12, with draw 6 gives 18. The month is never carried over, so the
// table days must leave three days of room on both sides. An unknown season counts as the first.
void loading_game_date(int32_t seasonIndex, int32_t draw, int32_t* day, int32_t* month) {
    if (seasonIndex < 0 || seasonIndex >= SEASON_COUNT) seasonIndex = 0;
    if (draw > 6) draw = 6;
    if (draw < 0) draw = 0;
    *day = SEASON_DATES[seasonIndex].day + draw - 3;
    *month = SEASON_DATES[seasonIndex].month;
}

// Game type 0 ignores the length index and gets 86400 seconds, a full day. For the other types an
// index outside the table falls back to the first length.
int32_t loading_game_length(int32_t gameType, int32_t lengthIndex) {
    if (gameType == 0) return 86400;
    if (lengthIndex < 0 || lengthIndex >= LENGTH_COUNT) lengthIndex = 0;
    return LENGTH_SECONDS[lengthIndex];
}

double loading_start_hour(int32_t timeIndex) {
    if (timeIndex < 0 || timeIndex >= TIME_OF_DAY_COUNT) timeIndex = 0;
    return LOCAL_START_HOURS[timeIndex];
}

namespace {

// Freezing selects fixed steps of 0 ms and disables the game timer; thawing undoes both. The step
// stays 0 either way, and a missing timer is skipped.
void freeze_clock(bool on) {
    g_fixedStepMode = on ? 1 : 0;
    g_fixedStepMs = 0;
    if (g_gameTimer) g_gameTimer->enabled = on ? 0 : 1;
}

// Half of the space left over goes to the left: a 200 pixel text on a 1280 pixel screen starts at
// 540. A text wider than the screen gets a negative x.
void draw_centred(font* f, const char* text, int32_t y) {
    if (!f || !text) return;
    const int32_t x = (settings_screen_width() - f->text_width(text)) / 2;
    f->draw_text(x, y, text);
}

// The advertisement picture while the loading screen shows it.
TextureWrapper* g_loadingAdvert = nullptr;
// Filled in by menu_load_advert_picture on entry and valid only while g_loadingAdvert is not null.
int32_t g_loadingAdvertW = 0, g_loadingAdvertH = 0;

// A text and its shadow one pixel right and up.
void draw_centred_twice(font* f, const char* text, int32_t y) {
    // Both passes use the colour the caller has set. draw_centred checks for null itself; the
    // check after it protects the second pass, which measures the text again.
    draw_centred(f, text, y);
    if (!f || !text) return;
    const int32_t x = (settings_screen_width() - f->text_width(text)) / 2;
    f->draw_text(x + 1, y - 1, text);
}

// Loads the lake one step a frame. The new game exists from enter onwards, and execute relies on
// g_game being set.
class LoadingState : public MenuScreen {
public:
    LoadingState() : MenuScreen(MENU_LOADING_LAKE) {}
    // The destructor runs exit as well, so exit must bear being called a second time.
    ~LoadingState() override { exit(); }

    // The old game is deleted before a new one is built. If the cup yields no game, makeLocalGame
    // steps in, so g_game is set for the lines that follow.
    void enter() override {
        musicFade_ = true;
        delete g_game;
        g_game = nullptr;
        pause_game_ending_reset();
        if (g_currentCup) makeCupRaceGame();
        if (!g_game) makeLocalGame();
        // Copied only now because makeCupRaceGame may have replaced the start place and the lake
        // name with those of the race.
        g_game->startAreaIndex = g_startPlaceIndex;
        g_game->teamCaptain = g_teamCaptainGame;
        std::snprintf(g_game->lakeName, sizeof g_game->lakeName, "%s", g_lastChosenLakeName);
        hud_start_game();
        freeze_world(true);
        menu_background_enter("load");
        g_loadingAdvert = menu_load_advert_picture(&g_loadingAdvertW, &g_loadingAdvertH);
    }

    void execute() override {
        if (g_challengeUpdater) g_challengeUpdater->step();
        // Set again on every frame, so a clock started in between does not run on through the
        // loading.
        freeze_clock(true);
        // Each call returns the progress so far. The second argument depends on the start hour:
        // 9.2 passes 30, while 18 or later passes -80.
        const int progress = load_lake_content(g_game, startHour_ < 18 ? 30 : -80);
        // The flag lets the fade start once; without it every frame above 80 would start it anew.
        if (progress > 80 && musicFade_) {
            musicFade_ = false;
            if (g_soundSystem && g_menuMusicInstance > 0)
                g_soundSystem->fadeTo(g_menuMusicInstance, 4000, 0.0);
        }
        loading_screen_draw(progress);
        // The screen is drawn before this, so the last progress value is still shown in the frame
        // that hands over.
        if (progress >= 100) handOver();
        program_draw_save_failure_warning();
        drawPointerLast();
    }

    void exit() override {
        // The picture is released here, so the pointer is cleared right after it;
        // loading_screen_draw then skips the advertisement.
        menu_free_advert_picture();
        g_loadingAdvert = nullptr;
        freeze_world(false);
        freeze_clock(false);
        // What the loading filled of texture memory makes room for the lake.
        if (g_direct3D) g_direct3D->EvictManagedTextures();
        menu_screen_exit();
    }

private:
    // The cup's next race; the cup builds its game, on the race's lake.
    void makeCupRaceGame() {
        CupRace* race = g_currentCup->nextRace();
        // The number of finished races serves as the index of the next one: after two finished
        // races, index 2 is built.
        g_game = g_currentCup->createRaceGame(g_currentCup->countFinishedRaces(), false);
        // Without a game or a race the lake path, lake name and start place keep their earlier
        // values.
        if (!g_game || !race) return;
        g_selectedLakePath = lakes_path((std::string("/") + race->lakeFileName).c_str());
        std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s",
                      race->lakeDisplayName);
        g_startPlaceIndex = race->startPlace;
        // Kept in the state too, since execute chooses its loading argument by it.
        startHour_ = g_game->startHour;
        playlog_competition_started(g_currentCup);
    }

    // A single game or practice from the set-up screens' values.
    void makeLocalGame() {
        // Set-up values from outside their tables start over from the first.
        if (g_lengthIndex < 0 || g_lengthIndex >= LENGTH_COUNT) g_lengthIndex = 0;
        if (g_timeOfDayIndex < 0 || g_timeOfDayIndex >= TIME_OF_DAY_COUNT) g_timeOfDayIndex = 0;
        if (g_seasonIndex < 0 || g_seasonIndex >= SEASON_COUNT) g_seasonIndex = 0;
        g_game = new Game();
        g_game->setGameType(g_gameType, 0, 1);
        length_ = loading_game_length(g_gameType, g_lengthIndex);
        // Practice lasts the day without a countdown.
        g_game->setLength(length_, g_gameType == 0 ? 0 : 5, true);
        startHour_ = loading_start_hour(g_timeOfDayIndex);
        g_game->startHour = g_game->hourOfDay = startHour_;
        // The random draw moves the date up to three days from the season's day, so games of one
        // season differ.
        loading_game_date(g_seasonIndex, random_int(7), &day_, &month_);
        g_game->seasonDay = day_;
        g_game->seasonMonth = month_;
        // The fish get the new date only if a lake exists and the date lies within months 0..7 and
        // days 1..30; otherwise they keep the old one.
        if (g_lake && month_ >= 0 && month_ <= 7 && day_ >= 1 && day_ <= 30) {
            g_lake->fish.month = month_;
            g_lake->fish.day = day_;
        }
        // The drawn weather, and a changed one to follow it.
        g_game->scheduleWeather(nullptr, true, true);
        // A level outside 0..1 is dropped and g_lightLevel keeps its previous value.
        const double light = daylight_level(month_, day_, startHour_);
        if (light >= 0.0 && light <= 1.0) g_lightLevel = light;
        // The lake of this game is not built yet: the game's weather says.
        playlog_local_competition_started(g_gameType, g_lengthIndex, g_seasonIndex,
                                          g_timeOfDayIndex, g_game->weather.iceKind() == 1);
    }

    // Lake, game and HUD meet; the game goes on the ice.
    void handOver() {
        // The lake takes the game, its snowfall, the season; area games plan
        // their areas (a client takes the host's); the clock runs.
        start_loaded_game();
        if (g_hud && g_ownHuman) g_hud->showCatchList(&g_ownHuman->bag);
        hud_show_game_heading();
        ++g_gamesStarted;
        if (g_currentCup) {
            // The race has begun: the cup is saved as it is now.
            g_currentCup->changed = 1;
            if (g_settings) g_settings->commit();
        }
        // Nothing of the menus before may reach the game.
        menu_events_flush();
        goToState(MENU_PLAY);
    }

    // The animated models and the people stand still while the lake loads.
    static void freeze_world(bool on) {
        // The registry's flag is changed under g_objectLock, which is released before the people
        // are touched. The two flags have opposite senses: freezing sets paused to 1 but enabled
        // to 0.
        if (g_hierAnimRegistry) {
            std::lock_guard<std::recursive_mutex> lock(g_objectLock);
            g_hierAnimRegistry->paused = on ? 1 : 0;
        }
        if (g_humanList) g_humanList->enabled = on ? 0 : 1;
    }

    bool musicFade_ = true;
    int32_t length_ = 600, day_ = 15, month_ = 5;
    double startHour_ = 9.2;
};

// These numbers are the order in which enter and addSideColumn add the items. A new item in
// between would shift the later ones and break clickItem.
constexpr int ITEM_CONTINUE = 0, ITEM_QUIT = 1, ITEM_SETTINGS = 2, ITEM_PLAYERS = 3,
              ITEM_LAKE_INFO = 4;

// The quit item's text: ending a challenge game tells whether its goals are met.
int32_t pause_quit_text() {
    // One achieved goal set is enough for text 1080; 1079 means none is achieved, and 1078 is used
    // outside challenges.
    if (!g_currentChallengeLevel) return 1078;
    for (const ChallengeGoalSet& set : g_currentChallengeLevel->goalSets)
        if (set.achieved) return 1080;
    return 1079;
}

// Works in phases held in phase_: 0 shows the menu, 1 saves the results, 2 is saved and ready to
// leave, 3 has left. Only quitting a competition goes beyond 0.
class PauseMenuState : public MenuScreen {
public:
    PauseMenuState() : MenuScreen(MENU_PAUSE) {}
    ~PauseMenuState() override { exit(); }

    void enter() override {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        phase_ = 0;
        // A single-player game stands still; network games run on.
        if (!g_gameServer && !g_gameClient) game_pause();
        menu_background_enter("pause");
        menu* m = new menu();
        m->advanceByHeight = false;
        m->advanceByWidth = true;
        m->stepX = W >= 1280 ? 200 : 130;
        m->stepY = 0; // the pair stands on one line
        fontitem* go = menu_text_item(g_largeFont, 1074, MENUITEM_NORMAL);
        fontitem* quit = menu_text_item(g_largeFont, pause_quit_text(), MENUITEM_NORMAL);
        // Centres the pair with its gap: widths of 150 and 250 with a step of 200 make 600, so on
        // a 1280 pixel screen it starts at 340.
        m->runX = (W - (go->width() + m->stepX + quit->width())) / 2;
        m->runY = static_cast<int32_t>(0.6 * H);
        m->add_item(go);
        m->add_item(quit);
        addSideColumn(m, W, H);
        g_currentMenu = m;
    }

    void execute() override {
        // Pause requests are dropped here; the other events stay queued for
        // the playing state, which takes them when the game goes on.
        menu_events_drop(MENU_EVENT_PAUSE);
        // Server and client are updated here too, because a network game runs on behind the pause
        // menu.
        if (g_gameServer) g_gameServer->update();
        if (g_gameClient) g_gameClient->update();
        drawScreenBase();
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        if (phase_ == 0) {
            if (g_smallFont) {
                const int32_t y = W >= 1280 ? static_cast<int32_t>(0.4 * H) : H / 10;
                g_smallFont->set_color(0, 0, 0);
                draw_centred(g_smallFont, get_text(1073), y);
                g_smallFont->set_color(255, 255, 100);
                g_smallFont->draw_text((W - g_smallFont->text_width(get_text(1073))) / 2 + 1, y - 1,
                                       get_text(1073));
            }
            menu* m = g_currentMenu;
            if (m) {
                m->update();
                m->draw(0, 0);
                m->draw(1, -1);
                if (m->clicked() == 1) clickItem(m->hovered);
            }
            // A click just handled may already have chosen a state or begun the saving. Keys are
            // read only if it did not, so one frame cannot start two ways out.
            if (phase == PHASE_RUNNING && nextState < 0 && phase_ == 0) {
                const int key = key_queue_pop();
                // Key 27 is Escape. A game about to end also closes the menu, without any key.
                if (key == 27 || pause_game_ending_soon())
                    resume();
                else if (key == 'u' || key == 'U')
                    quit(true);
            }
        } else if (phase_ == 1) {
            // The text appears only when saving takes longer than 700 clock units, so a quick save
            // does not flash it. The unsigned difference stays right when the clock wraps.
            if (g_smallFont && ui_time() - quitTime_ > 700) {
                g_smallFont->set_color(0, 0, 0);
                g_smallFont->draw_text(259, 286, get_text(1081));
                g_smallFont->set_color(255, 255, 100);
                g_smallFont->draw_text(260, 285, get_text(1081));
            }
            // Taken once, before the first save call, though this phase may last many frames;
            // leave applies it later.
            if (!cupTaken_ && g_gameClient) {
                g_gameClient->snapshotCup();
                cupTaken_ = true;
            }
            // Done is enough: a save that failed (-1) is shown by the
            // save-failure warning, and the game ends all the same.
            const int32_t block =
                g_gameClient && g_ownHuman && g_ownHuman->bag.counters[PUSSI_COUNTER_FISH] > 0
                    ? g_gameClient->recordsBlock
                    : 0;
            // Polled each frame: 0..99 means still saving and keeps phase 1. Without a game there
            // is nothing to save, which counts as 100.
            const int saved = g_game ? g_game->saveResultsAsync(1, block, 0) : 100;
            if (saved >= 100 || saved < 0) phase_ = 2;
        }
        // A separate test rather than another else branch, so a save that finishes in this frame
        // also leaves in this frame.
        if (phase_ == 2) leave();
        drawPointerLast();
    }

    void exit() override { menu_screen_exit(); }

private:
    static uint32_t ui_time() { return g_gameTime.load(); }

    // Settings, the host's player list and the lake info at the right edge;
    // items of screens not built yet are drawn disabled.
    static void addSideColumn(menu* m, int32_t W, int32_t H) {
        const bool hosting = g_gameServer != nullptr;
        const int32_t ids[3] = {1075, 1076, 1077};
        const int32_t targets[3] = {MENU_SETTINGS, MENU_LAN_SERVER_SELECT_PLAYERS, MENU_LAKE_INFO};
        fontitem* items[3];
        int32_t widest = 0;
        for (int i = 0; i < 3; ++i) {
            const bool hidden = i == 1 && !hosting;
            items[i] =
                menu_text_item(g_largeFont, ids[i], hidden ? MENUITEM_HIDDEN : MENUITEM_NORMAL);
            // The hidden item does not count towards the width, so the column sits 20 pixels from
            // the right edge by its widest visible text.
            if (!hidden && items[i]->width() > widest) widest = items[i]->width();
        }
        const int32_t line = items[0]->height();
        const int32_t x = W - widest - 20;
        // With a height of 1024 and 40 pixel lines, a host's three items start at 884, 929 and
        // 974. Otherwise the two visible ones start at 902 and 962, as the hidden one between them
        // takes 16.
        int32_t y = hosting ? H - 3 * line - 20 : H - 2 * line - 42;
        for (int i = 0; i < 3; ++i) {
            const bool hidden = i == 1 && !hosting;
            // The hidden item is added as well, which keeps the lake info at index 4 whether
            // hosting or not.
            m->add_item_at(x, y, items[i]);
            if (!menu_state_built(targets[i])) m->disable_item(m->item_count() - 1);
            if (hidden) {
                y += 16;
                continue;
            }
            y += line + (hosting ? 5 : 4);
        }
    }

    void clickItem(int32_t item) {
        switch (item) {
        case ITEM_CONTINUE:
            resume();
            break;
        case ITEM_QUIT:
            quit(false);
            break;
        case ITEM_SETTINGS:
            // The settings screen is told to come back here; the two cases below do the same with
            // their own return globals.
            g_nextAfterSettings = MENU_PAUSE;
            goToState(MENU_SETTINGS);
            break;
        case ITEM_PLAYERS:
            g_hostLobbyReturnState = MENU_PAUSE;
            goToState(MENU_LAN_SERVER_SELECT_PLAYERS);
            break;
        case ITEM_LAKE_INFO:
            g_lakeInfoReturnState = MENU_PAUSE;
            goToState(MENU_LAKE_INFO);
            break;
        default:
            break;
        }
    }

    void resume() {
        game_resume();
        goToState(MENU_PLAY);
    }

    // The Quit item, or the "u" key (which looks at the game type only).
    void quit(bool byKey) {
        // A cup race outside a challenge is not saved here; another state takes it to its end, and
        // phase_ stays 0.
        if (g_currentCup && !g_currentChallengeLevel) {
            goToState(MENU_RACE_RUNNING_TO_END);
            return;
        }
        // In a challenge level of game type 0 the Quit item takes the competition path and the key
        // the practice path. Without a game the type chosen in the set-up decides.
        const bool competition =
            (g_game ? g_game->gameType : g_gameType) != 0 || (!byKey && g_currentChallengeLevel);
        if (competition) {
            phase_ = 1;
            cupTaken_ = false;
            quitTime_ = ui_time();
            g_fixedStepMode = 0;
            playlog_competition_aborted();
            if (g_soundSystem && g_menuMusicInstance > 0 &&
                (!g_settings || g_settings->MusicEnabled))
                g_soundSystem->fadeIn(g_menuMusicInstance, 2000);
            return;
        }
        playlog_practice_ended();
        g_resultsReturnState = MENU_SINGLE_PLAYER;
        goToState(MENU_RESULTS_START);
    }

    void leave() {
        // Set first, so no later frame can leave a second time.
        phase_ = 3;
        int32_t next = MENU_SINGLE_PLAYER;
        // The order decides when several apply: hosting comes before being a client, then the
        // challenge, then the team captain game, and single player is left for the rest.
        if (g_gameServer) {
            next = MENU_LAN_SERVER_SELECT_PLAYERS;
            g_gameServer->sendPlayerClosedLake(-1);
        } else if (g_gameClient) {
            next = MENU_LAN_CLIENT_WAITING_GAME;
            g_gameClient->applyCupSnapshot();
            // The tackle changed at the hole reaches the host before the
            // player leaves the lake.
            if (g_iceWin && g_ownHuman && !g_ownHuman->is_in_start_area())
                g_iceWin->finishSidebarUpdate();
            g_gameClient->sendClosedLake(
                g_ownHuman && g_humanList ? g_humanList->indexOf(g_ownHuman) : -1);
        } else if (g_currentChallengeLevel) {
            next = MENU_CHALLENGE_RESULT;
        } else if (g_teamCaptainGame) {
            next = MENU_TEAM_CAPTAIN_GAME;
        }
        g_fixedStepMode = 1;
        g_fixedStepMs = 0;
        // The session is freed only after the messages above, which still read the own player and
        // the people list.
        program_free_game_session();
        goToState(next);
    }

    int32_t phase_ = 0;
    uint32_t quitTime_ = 0;
    bool cupTaken_ = false;
};

} // namespace

// Usable without the loading state: a missing advertisement, font or game just leaves its part
// out.
void loading_screen_draw(int32_t progress) {
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    menu_background_draw();
    if (g_loadingAdvert)
        g_loadingAdvert->draw(0, 0, g_loadingAdvertW, g_loadingAdvertH, W - g_loadingAdvertW,
                              H - g_loadingAdvertH, g_loadingAdvertW, g_loadingAdvertH);
    // Placed by screen fractions: on 1280 by 1024 the bar lies at 358, 563 and measures 665 by 51.
    // A progress of 50 is passed as 0.5.
    draw_progress_bar(static_cast<int32_t>(0.28 * W), static_cast<int32_t>(0.55 * H),
                      static_cast<int32_t>(0.52 * W), static_cast<int32_t>(0.05 * H),
                      progress / 100.0, 0x0652);
    if (g_smallFont) {
        g_smallFont->set_color(255, 255, 156);
        draw_centred_twice(g_smallFont, g_lastChosenLakeName, 30);
    }
    // A challenge's practice level names no game type.
    const bool challengePractice = g_currentChallengeLevel && g_game && g_game->gameType == 0;
    if (g_isoFont && g_game && !challengePractice) {
        char line[200];
        // The line is cut to 199 characters if the translated texts are longer.
        std::snprintf(line, sizeof line, "%s: %s", get_text(238),
                      game_type_name(g_game->gameType, false));
        g_isoFont->set_color(255, 255, 255);
        draw_centred_twice(g_isoFont, line, 90);
    }
    if (g_largeFont) {
        g_largeFont->set_color(50, 50, 200);
        draw_centred_twice(g_largeFont, get_text(1072), static_cast<int32_t>(0.67 * H));
    }
}

// Any id other than MENU_LOADING_LAKE gives a pause menu, so only these two ids should be
// registered with it.
State* loading_pause_create(int32_t id) {
    if (id == MENU_LOADING_LAKE) return new LoadingState();
    return new PauseMenuState();
}
