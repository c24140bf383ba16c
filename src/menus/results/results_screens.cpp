#include "menus/results/results_screens.h"

#include <cstdio>

#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "host/game_server_standin.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "net/game_client_standin.h"
#include "render/font.h"
#include "session/game.h"
#include "session/session_standin.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"

int32_t results_start_wait_ms(int32_t gameType) {
    return gameType == 0 ? 10 : 1300;
}

namespace {

constexpr int32_t RESULTS_MUSIC = 91;
int32_t g_resultsMusic = 0;

const char* results_picture() {
    return g_gameType == 0 ? "name" : "results";
}

void step_network() {
    if (g_gameClient) g_gameClient->update();
    if (g_gameServer) g_gameServer->update();
}

class ResultsStartState : public MenuScreen {
public:
    ResultsStartState() : MenuScreen(MENU_RESULTS_START) {}
    ~ResultsStartState() override { exit(); }

    void enter() override {
        step_ = RESULTS_STEP_SAVING;
        menu_background_enter(results_picture());
        if (g_gameTimer)
            timer_ =
                g_gameTimer->add(0, 1000, results_start_wait_ms(g_gameType), nullptr, TIMER_KEEP);
        if (g_soundSystem && (!g_settings || g_settings->MusicEnabled)) {
            if (g_resultsMusic > 0 && !g_soundSystem->isFinished(g_resultsMusic))
                g_soundSystem->fadeTo(g_resultsMusic, 2000, 0.75);
            else {
                const int32_t id = g_soundSystem->play(RESULTS_MUSIC, true, 0, false, 0.75, 0.0);
                g_resultsMusic = id > 0 ? id : 0;
            }
        }
    }

    void execute() override {
        menu_background_draw();
        step_network();
        program_draw_save_failure_warning();
        if (step_ == RESULTS_STEP_SAVING) {
            // Done is enough: a save that failed (-1) shows the save-failure
            // warning and the results go on.
            const int saved = g_game ? g_game->saveResultsAsync(1, 0, 0) : 100;
            if (saved >= 100 || saved < 0) step_ = RESULTS_STEP_WAITING;
        } else if (step_ == RESULTS_STEP_WAITING) {
            const bool esc = menu_escape_pressed() != 0;
            const bool timerDone = !timer_ || !g_gameTimer || g_gameTimer->isFinished(timer_);
            if (esc || ui_left_click() || timerDone) goToState(MENU_RESULTS_TOTAL);
        }
        drawPointerLast();
    }

    void exit() override {
        if (timer_ && g_gameTimer) g_gameTimer->remove(timer_);
        timer_ = 0;
    }

protected:
    // The leave darkens the picture towards 0.45; practice leaves at once.
    void drawOwnTransition() override {
        if (phase == PHASE_LEAVING && g_gameType == 0) leaveFinished = 1;
        menu_background_draw();
        drawPointerLast();
    }

private:
    int32_t step_ = RESULTS_STEP_SAVING;
    TimerHandle timer_ = 0;
};

class ResultsTotalState : public MenuScreen {
public:
    ResultsTotalState() : MenuScreen(MENU_RESULTS_TOTAL) {}
    ~ResultsTotalState() override { exit(); }

    void enter() override {
        const int32_t H = settings_screen_height();
        menu_background_enter(results_picture());
        menu* m = new menu();
        m->advanceByHeight = false;
        m->add_item_at(50, static_cast<int32_t>(0.86 * H),
                       new fontitem(g_largeFont, 0xFFFFC8, 0x8C8C8C, 0xFFFFFF, MENUITEM_NORMAL,
                                    get_text(1281)));
        g_currentMenu = m;
        leaving_ = false;
    }

    void execute() override {
        step_network();
        drawScreenBase();
        if (g_smallFont) {
            g_smallFont->set_color(255, 200, 156);
            g_smallFont->draw_text(45, 17, get_text(1280));
        }
        if (g_largeFont) {
            char header[300];
            const int32_t type = g_gameType >= 0 && g_gameType < 30 ? g_gameType : 0;
            if (type == 0 || g_gameServer || g_gameClient)
                std::snprintf(header, sizeof header, "%s (%s)", g_lastChosenLakeName,
                              get_text(389 + type));
            else
                std::snprintf(header, sizeof header, "%s (%d %s)", g_lastChosenLakeName,
                              LENGTH_SECONDS[g_lengthIndex >= 0 && g_lengthIndex < LENGTH_COUNT
                                                 ? g_lengthIndex
                                                 : 0] /
                                  60,
                              get_text(1445));
            const int32_t x = 45 + (g_smallFont ? g_smallFont->text_width(get_text(1280)) : 0) + 20;
            g_largeFont->set_color(255, 255, 200);
            g_largeFont->draw_text(x, 22, header);
        }
        menu* m = g_currentMenu;
        if (m) {
            m->update();
            m->draw(0, 0);
            const bool clicked = m->clicked() == 1 && m->hovered == 0;
            if (clicked || (phase == PHASE_RUNNING && menu_escape_pressed())) leave();
        }
        drawPointerLast();
    }

    void exit() override {
        if (leaving_ && g_soundSystem && g_resultsMusic > 0) {
            g_soundSystem->fadeTo(g_resultsMusic, 2000, 0.0);
            if (g_menuMusicInstance > 0) g_soundSystem->fadeTo(g_menuMusicInstance, 2000, 0.75);
        }
        menu_screen_exit();
    }

private:
    void leave() {
        leaving_ = true;
        program_free_game_session();
        goToState(g_resultsReturnState);
    }

    bool leaving_ = false;
};

} // namespace

State* results_screens_create(int32_t id) {
    if (id == MENU_RESULTS_START) return new ResultsStartState();
    return new ResultsTotalState();
}
