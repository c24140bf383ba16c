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

// States whose Execute does nothing: the program level acts on them (quit)
// or their screens are run by others. The playing state and the pause menu
// are the menus' own; without them registered the machine rests there.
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
    case MENU_PAUSE:
    case MENU_QUIT:
    case 19: // MENU_RESULTS_OWN_RECORDS
    case 22: // MENU_RESULTS_CUP_PRIZES
        return new IdleState(id);
    default:
        return new PlaceholderState(id);
    }
}
