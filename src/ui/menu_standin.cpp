/*
 * Runs a small menu system on one state machine: its first state loads the start picture, starts
 * the music and polls the start-up loading, and the remaining states are plain ones.
 * create_menu_states has to come first, then menu_system_update steps the machine, and
 * free_menu_states takes it down. The background picture and the music instance are globals, so
 * they are checked before anything is loaded or played again.
 */
#include "ui/menu_standin.h"

#include <string>

#include "core/program_hooks.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "core/version.h"
#include "render/font.h"
#include "render/surface_handler.h"
#include "render/surface_mixer.h"
#include "sound/sound_system.h"
#include "ui/menu_background_standin.h"

StateMachine* g_menuMachine = nullptr;
int32_t g_screenKeyboardState = 0;
int32_t g_menuMusicInstance = 0;

// Without settings the choice is random, as for 0. A setting of 2 gives track 93, while one
// outside 0..3, such as 7 or -1, falls back to 90.
int32_t menu_music_choice() {
    static const int32_t kTracks[3] = {90, 93, 94};
    int32_t track = g_settings ? g_settings->SoundTrack : 0;
    if (track >= 1 && track <= 3) return kTracks[track - 1];
    if (track != 0) return kTracks[0];
    return kTracks[random_int(3)];
}

namespace {
// The menu picture folder by screen width: the big sizes have folders of their own.
const char* menu_picture_folder() {
    int width = settings_screen_width();
    if (width >= 1920) return "gfx\\pic/menu/1920x1080/";
    if (width >= 1280) return "gfx\\pic/menu/1280x720/";
    return "gfx\\pic/menu/";
}

// The first menu state: shows the start picture and starts the menu music,
// as the real first screen does.
class FirstMenuState : public State {
public:
    // exit can run twice, once on leaving and again here, because it sets the pointers it frees to
    // null.
    ~FirstMenuState() override { exit(); }

    void enter() override {
        if (!g_menuBackground) {
            std::string path = std::string(menu_picture_folder()) + "alku.pcx";
            // Backgrounds are bigger than one texture: a chain of tiles.
            g_menuBackground = SurfaceHandler::load(path.c_str(), nullptr, 0, 0, 16, 1, 1, 0);
        }
        if (!mixer_ && g_menuBackground) mixer_ = SurfaceMixer::fromBackground();
        if (!g_soundSystem || (g_settings && !g_settings->MusicEnabled)) return;
        // Music still playing from an earlier visit goes on instead of being started a second
        // time.
        if (g_menuMusicInstance > 0 && !g_soundSystem->isFinished(g_menuMusicInstance)) return;
        int32_t id = g_soundSystem->play(menu_music_choice(), true, 0, false, 0.75, 0.0);
        g_menuMusicInstance = id > 0 ? id : 0;
    }

    void execute() override {
        State::execute();
        int progress = 100;
        if (!loaded_ && !g_lakeCheckRun) {
            progress = program_startup_loading_progress();
            // Once 100 is reported loaded_ stays true, even after exit, and the loader is not
            // polled again.
            loaded_ = progress >= 100;
        }
        if (mixer_) mixer_->draw(0, 0, MIXER_LAYERS_ALL, true);
        if (!loaded_)
            draw_loading_line(progress);
        else if (g_smallFont)
            g_smallFont->draw_text(8, settings_screen_height() - 24, PV_VERSION_TEXT);
        // Menu screens draw the pointer themselves, last.
        if (g_screenKeyboardState == 0) program_draw_pointer();
    }

    void exit() override {
        // The mixer goes first, while the background it was made from still exists.
        delete mixer_;
        mixer_ = nullptr;
        if (g_menuBackground) {
            SurfaceHandler::release(g_menuBackground);
            g_menuBackground = nullptr;
        }
    }

private:
    // "Loading, please wait..." and the loader's progress, low in the middle.
    static void draw_loading_line(int progress) {
        font* f = g_mediumFont ? g_mediumFont : g_mainFont;
        if (!f) return;
        const std::string line = std::string(get_text(650)) + " " + std::to_string(progress) + "%";
        const int32_t x = (settings_screen_width() - f->text_width(line.c_str())) / 2;
        const int32_t y = settings_screen_height() * 5 / 6;
        f->draw_text(x, y, line.c_str());
    }

    SurfaceMixer* mixer_ = nullptr;
    bool loaded_ = false;
};
} // namespace

void create_menu_states() {
    if (g_menuMachine) return;
    g_menuMachine = new StateMachine();
    g_menuMachine->addState(new FirstMenuState());
    // Starts at 1 because the first state already has place 0; 81 more make 82.
    for (int32_t i = 1; i < MENU_STATE_COUNT; ++i)
        g_menuMachine->addState(new State());
}

// The null pointer makes menu_system_update answer -1 and lets create_menu_states build a new
// machine.
void free_menu_states() {
    delete g_menuMachine;
    g_menuMachine = nullptr;
}

int menu_system_update() {
    if (!g_menuMachine) return -1;
    g_menuMachine->step();
    // Read after the step, so the id is that of the state the step ended in.
    return g_menuMachine->currentIndex;
}

void screen_keyboard_step() {}

void screen_keyboard_draw() {}

void select_keyboard_font() {}

void screen_keyboard_hide() {
    g_screenKeyboardState = 0;
}

void screen_keyboard_free_sprites() {}

void screen_keyboard_free_key_pictures() {}

void screen_keyboard_free_glyphs() {}
