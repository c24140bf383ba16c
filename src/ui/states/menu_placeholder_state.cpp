#include "ui/states/menu_placeholder_state.h"

#include <string>

#include "core/debug_log.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/version.h"
#include "render/font.h"
#include "render/surface_mixer.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"

int32_t g_menuMusicInstance = 0;

namespace {

// The playing state: the program level enters the ice while it is current.
// It takes one event a frame: a pause request opens the pause state, the
// end of a game the results; a lost connection and a game the host stopped
// go through the question dialog, a hosted game that ended to the host's
// player selection (the main menu without a server). Others are deleted.
class PlayState : public MenuScreen {
public:
    PlayState() : MenuScreen(MENU_PLAY) {}

    void execute() override {
        StateEvent* event = popEvent();
        if (!event) return;
        const int32_t id = event->id;
        delete event;
        switch (id) {
        case MENU_EVENT_PAUSE:
            goToState(MENU_PAUSE);
            break;
        case MENU_EVENT_GAME_OVER:
            g_resultsReturnState = MENU_SINGLE_PLAYER;
            goToState(MENU_RESULTS_START);
            break;
        case MENU_EVENT_CONNECTION_ENDED:
        case MENU_EVENT_CLIENT_LEFT_GAME:
            goToState(MENU_QUESTION);
            break;
        case MENU_EVENT_HOSTED_GAME_ENDED:
            goToState(MENU_MAIN);
            break;
        default:
            break;
        }
    }
};

// The pause state over a running game. Further pause requests are dropped;
// every other event stays queued for the playing state, so that a game that
// ends while paused still reaches the results. Until the pause screen is
// built, Esc returns to the game.
class PauseState : public MenuScreen {
public:
    PauseState() : MenuScreen(MENU_PAUSE) {}

    void execute() override {
        menu_events_drop(MENU_EVENT_PAUSE);
        drawScreenBase();
        if (menu_escape_pressed()) goToState(MENU_PLAY);
        drawPointerLast();
    }
};

// States whose Execute does nothing: the program level acts on them (quit)
// or their screens are run by others.
class IdleState : public MenuScreen {
public:
    explicit IdleState(int32_t id) : MenuScreen(id) {}
    void execute() override {}
};

// A screen not built yet: logs once per visit and goes to the main menu;
// the main menu's own placeholder shows the background and the pointer.
class PlaceholderState : public MenuScreen {
public:
    explicit PlaceholderState(int32_t id) : MenuScreen(id) {}

    void enter() override {
        const std::string line = std::string("Menu state not built yet: ") + info().name +
                                 " id:" + std::to_string(stateId);
        debug_log_line(line.c_str());
    }

    void execute() override {
        if (stateId != MENU_MAIN) {
            goToState(MENU_MAIN);
            return;
        }
        drawScreenBase();
        drawPointerLast();
    }
};

} // namespace

State* menu_builtin_state(int32_t id) {
    switch (id) {
    case MENU_PLAY:
        return new PlayState();
    case MENU_PAUSE:
        return new PauseState();
    case MENU_QUIT:
    case 19: // MENU_RESULTS_OWN_RECORDS
    case 22: // MENU_RESULTS_CUP_PRIZES
        return new IdleState(id);
    default:
        return new PlaceholderState(id);
    }
}
