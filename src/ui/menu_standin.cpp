#include "ui/menu_standin.h"

#include "core/random.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "sound/sound_system.h"

StateMachine* g_menuMachine = nullptr;
int32_t g_screenKeyboardState = 0;
int32_t g_menuMusicInstance = 0;

int32_t menu_music_choice() {
    static const int32_t kTracks[3] = {90, 93, 94};
    int32_t track = g_settings ? g_settings->SoundTrack : 0;
    if (track >= 1 && track <= 3) return kTracks[track - 1];
    if (track != 0) return kTracks[0];
    return kTracks[random_int(3)];
}

namespace {
// The first menu state: starts the menu music, as the real first screen does.
class FirstMenuState : public State {
public:
    void enter() override {
        if (!g_soundSystem || (g_settings && !g_settings->MusicEnabled)) return;
        if (g_menuMusicInstance > 0 && !g_soundSystem->isFinished(g_menuMusicInstance)) return;
        int32_t id = g_soundSystem->play(menu_music_choice(), true, 0, false, 0.75, 0.0);
        g_menuMusicInstance = id > 0 ? id : 0;
    }
};
}  // namespace

void create_menu_states() {
    if (g_menuMachine) return;
    g_menuMachine = new StateMachine();
    g_menuMachine->addState(new FirstMenuState());
    for (int32_t i = 1; i < MENU_STATE_COUNT; ++i)
        g_menuMachine->addState(new State());
}

void free_menu_states() {
    delete g_menuMachine;
    g_menuMachine = nullptr;
}

int menu_system_update() {
    if (!g_menuMachine) return -1;
    g_menuMachine->step();
    return g_menuMachine->currentIndex;
}

void screen_keyboard_step() {}

void screen_keyboard_draw() {}
