#include "ui/states/menu_background.h"

#include "core/settings.h"
#include "core/state.h"
#include "render/surface_handler.h"
#include "render/surface_mixer.h"
#include "render/texture_wrapper.h"
#include "ui/text/screen_keyboard.h"
#include "ui/widgets/menu.h"

menu* g_currentMenu = nullptr;
TextureWrapper* g_menuBackground = nullptr;

namespace {
// The surface mixer fades the current background through its hook.
[[maybe_unused]] const bool g_mixerSourceFilled = (
    g_menuBackgroundSource = [] { return g_menuBackground; }, true);
} // namespace

TextureWrapper* g_menuPrevBackground = nullptr;
SurfaceMixer* g_menuBackgroundMixer = nullptr;

namespace {
void release(TextureWrapper*& surface) {
    if (surface) SurfaceHandler::release(surface);
    surface = nullptr;
}
} // namespace

const char* menu_picture_folder() {
    const int width = settings_screen_width();
    if (width >= 1920) return "gfx\\pic/menu/1920x1080/";
    if (width >= 1280) return "gfx\\pic/menu/1280x720/";
    return "gfx\\pic/menu/";
}

std::string menu_picture_path(const char* name) {
    return std::string(menu_picture_folder()) + (name ? name : "") + ".pcx";
}

void menu_background_swap(const char* path) {
    TextureWrapper* older = g_menuPrevBackground;
    g_menuPrevBackground = g_menuBackground;
    // Backgrounds are bigger than one texture: a chain of tiles.
    g_menuBackground = SurfaceHandler::load(path, nullptr, 0, 0, 16, 1, 1, 0);
    release(older);
}

void menu_background_enter(const char* pictureName) {
    const std::string path = menu_picture_path(pictureName);
    menu_background_swap(path.c_str());
    delete g_menuBackgroundMixer;
    g_menuBackgroundMixer = nullptr;
    if (!g_menuPrevBackground || !g_menuBackground) return;
    g_menuBackgroundMixer = new SurfaceMixer(g_menuPrevBackground, g_menuBackground);
    if (g_menuBackgroundMixer->isSingle()) {
        delete g_menuBackgroundMixer;
        g_menuBackgroundMixer = nullptr;
    }
}

void menu_background_draw() {
    if (!g_menuBackground) return;
    const int32_t w = g_menuBackground->width(), h = g_menuBackground->height();
    g_menuBackground->draw(0, 0, w, h, 0, 0, w, h);
}

void menu_state_render_background(State* state) {
    if (g_menuBackgroundMixer) {
        g_menuBackgroundMixer->setLevel(state->shownValue * 0.001);
        g_menuBackgroundMixer->draw(0, 0, MIXER_LAYERS_ALL, true);
        return;
    }
    state->enterFinished = 1;
    menu_background_draw();
}

void menu_screen_exit() {
    // Leaving a screen ends any typing on it.
    screen_keyboard_hide();
    release(g_menuPrevBackground);
    delete g_currentMenu;
    g_currentMenu = nullptr;
    delete g_menuBackgroundMixer;
    g_menuBackgroundMixer = nullptr;
}

void menu_screen_globals_free() {
    menu_screen_exit();
    release(g_menuBackground);
}
