#include "menus/frontend/loading_pause.h"

#include <chrono>
#include <thread>

#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "host/game_server_standin.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "net/game_client_standin.h"
#include "render/font.h"
#include "render/texture_wrapper.h"
#include "session/game.h"
#include "session/lake_content_load.h"
#include "session/session_standin.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

int32_t g_gamesStarted = 0;

void loading_game_date(int32_t seasonIndex, int32_t draw, int32_t* day, int32_t* month) {
    if (seasonIndex < 0 || seasonIndex >= SEASON_COUNT) seasonIndex = 0;
    if (draw > 6) draw = 6;
    if (draw < 0) draw = 0;
    *day = SEASON_DATES[seasonIndex].day + draw - 3;
    *month = SEASON_DATES[seasonIndex].month;
}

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

void freeze_clock(bool on) {
    g_fixedStepMode = on ? 1 : 0;
    g_fixedStepMs = 0;
    if (g_gameTimer) g_gameTimer->enabled = on ? 0 : 1;
}

void draw_centred(font* f, const char* text, int32_t y) {
    if (!f || !text) return;
    const int32_t x = (settings_screen_width() - f->text_width(text)) / 2;
    f->draw_text(x, y, text);
}

class LoadingState : public MenuScreen {
public:
    LoadingState() : MenuScreen(MENU_LOADING_LAKE) {}
    ~LoadingState() override { exit(); }

    void enter() override {
        musicFade_ = true;
        delete g_game;
        g_game = new Game();
        g_game->setGameType(g_gameType, 0, 1);
        length_ = loading_game_length(g_gameType, g_lengthIndex);
        // Practice lasts the day without a countdown.
        g_game->setLength(length_, g_gameType == 0 ? 0 : 5, true);
        startHour_ = loading_start_hour(g_timeOfDayIndex);
        g_game->startHour = g_game->hourOfDay = startHour_;
        loading_game_date(g_seasonIndex, random_int(7), &day_, &month_);
        g_game->seasonDay = day_;
        g_game->seasonMonth = month_;
        g_game->startAreaIndex = g_startPlaceIndex;
        g_game->teamCaptain = g_teamCaptainGame;
        std::snprintf(g_game->lakeName, sizeof g_game->lakeName, "%s", g_lastChosenLakeName);
        menu_background_enter("load");
        advert_ = menu_load_advert_picture(&advertW_, &advertH_);
    }

    void execute() override {
        freeze_clock(true);
        const int progress = load_lake_content(g_game, startHour_ < 18 ? 30 : -80);
        if (progress > 80 && musicFade_) {
            musicFade_ = false;
            if (g_soundSystem && g_menuMusicInstance > 0)
                g_soundSystem->fadeTo(g_menuMusicInstance, 4000, 0.0);
        }
        drawScreen(progress);
        if (progress >= 100) {
            start_loaded_game();
            ++g_gamesStarted;
            // Nothing of the menus before may reach the game.
            menu_events_flush();
            goToState(MENU_PLAY);
        }
        drawPointerLast();
    }

    void exit() override {
        menu_free_advert_picture();
        advert_ = nullptr;
        freeze_clock(false);
        menu_screen_exit();
    }

private:
    void drawScreen(int progress) {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        drawScreenBase();
        if (advert_)
            advert_->draw(0, 0, advertW_, advertH_, W - advertW_, H - advertH_, advertW_, advertH_);
        draw_progress_bar(static_cast<int32_t>(0.28 * W), static_cast<int32_t>(0.55 * H),
                          static_cast<int32_t>(0.52 * W), static_cast<int32_t>(0.05 * H),
                          progress / 100.0, 0x0652);
        if (g_smallFont) {
            g_smallFont->set_color(255, 255, 156);
            draw_centred(g_smallFont, g_lastChosenLakeName, 30);
        }
        if (g_isoFont && g_game) {
            char line[200];
            std::snprintf(line, sizeof line, "%s: %s", get_text(238),
                          get_text(389 + (g_gameType >= 0 && g_gameType < 30 ? g_gameType : 0)));
            g_isoFont->set_color(255, 255, 255);
            draw_centred(g_isoFont, line, 90);
        }
        if (g_largeFont) {
            g_largeFont->set_color(50, 50, 200);
            draw_centred(g_largeFont, get_text(1072), static_cast<int32_t>(0.67 * H));
        }
    }

    bool musicFade_ = true;
    int32_t length_ = 600, day_ = 15, month_ = 5;
    double startHour_ = 9.2;
    TextureWrapper* advert_ = nullptr;
    int32_t advertW_ = 0, advertH_ = 0;
};

constexpr int ITEM_CONTINUE = 0, ITEM_QUIT = 1;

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
        fontitem* go = menu_text_item(g_largeFont, 1074, MENUITEM_NORMAL);
        fontitem* quit = menu_text_item(g_largeFont, 1078, MENUITEM_NORMAL);
        m->runX = (W - (go->width() + m->stepX + quit->width())) / 2;
        m->runY = static_cast<int32_t>(0.6 * H);
        m->add_item(go);
        m->add_item(quit);
        g_currentMenu = m;
    }

    void execute() override {
        // Pause requests are dropped here; the other events stay queued for
        // the playing state, which takes them when the game goes on.
        menu_events_drop(MENU_EVENT_PAUSE);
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
                if (m->clicked() == 1) {
                    if (m->hovered == ITEM_CONTINUE) resume();
                    if (m->hovered == ITEM_QUIT) quit();
                }
            }
            if (phase == PHASE_RUNNING && nextState < 0) {
                const int key = key_queue_pop();
                if (key == 27)
                    resume();
                else if (key == 'u' || key == 'U')
                    quit();
            }
        } else if (phase_ == 1) {
            if (g_smallFont && ui_time() - quitTime_ > 700) {
                g_smallFont->set_color(0, 0, 0);
                g_smallFont->draw_text(259, 286, get_text(1081));
                g_smallFont->set_color(255, 255, 100);
                g_smallFont->draw_text(260, 285, get_text(1081));
            }
            // Done is enough: a save that failed (-1) is shown by the
            // save-failure warning, and the game ends all the same.
            const int saved = g_game ? g_game->saveResultsAsync(1, 0, 0) : 100;
            if (saved >= 100 || saved < 0) phase_ = 2;
        }
        if (phase_ == 2) leave();
        drawPointerLast();
    }

    void exit() override { menu_screen_exit(); }

private:
    static uint32_t ui_time() { return g_gameTime.load(); }

    void resume() {
        game_resume();
        goToState(MENU_PLAY);
    }

    void quit() {
        if (g_gameType != 0) {
            phase_ = 1;
            quitTime_ = ui_time();
            g_fixedStepMode = 0;
            return;
        }
        g_resultsReturnState = g_teamCaptainGame ? MENU_TEAM_CAPTAIN_GAME : MENU_SINGLE_PLAYER;
        goToState(MENU_RESULTS_START);
    }

    void leave() {
        phase_ = 3;
        const int32_t next = g_teamCaptainGame ? MENU_TEAM_CAPTAIN_GAME : MENU_SINGLE_PLAYER;
        g_fixedStepMode = 1;
        g_fixedStepMs = 0;
        program_free_game_session();
        goToState(next);
    }

    int32_t phase_ = 0;
    uint32_t quitTime_ = 0;
};

} // namespace

State* loading_pause_create(int32_t id) {
    if (id == MENU_LOADING_LAKE) return new LoadingState();
    return new PauseMenuState();
}
