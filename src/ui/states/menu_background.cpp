#include "ui/states/menu_background.h"

#include <cctype>
#include <memory>
#include <system_error>
#include <thread>

#include "core/settings.h"
#include "core/state.h"
#include "render/pcx.h"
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

namespace {

// Backgrounds are bigger than one texture: a chain of tiles.
TextureWrapper* load_background(const char* path) {
    return SurfaceHandler::load(path, nullptr, 0, 0, 16, 1, 1, 0);
}

// A picture decoded on a loader thread before its screen asks for it (the
// surfaces are made when it is taken, as a load makes them).
struct BackgroundPreload {
    std::string path;
    std::unique_ptr<pcx> picture;
    std::thread reader;
};
std::unique_ptr<BackgroundPreload> g_preload;

// The picture at the path, as load_background gives it: a loaded one is
// shared, a preloaded one is made into surfaces, else it is read now.
TextureWrapper* take_or_load(const char* path) {
    if (!g_preload || g_preload->path != path) {
        menu_background_preload_drop();
        return load_background(path);
    }
    g_preload->reader.join();
    std::unique_ptr<pcx> picture = std::move(g_preload->picture);
    g_preload.reset();
    if (!picture) return load_background(path);
    if (TextureWrapper* loaded = SurfaceHandler::find(path)) return loaded;
    TextureWrapper* surface = SurfaceHandler::load(path, picture.get(), 0, 0, 16, 1, 1, 0);
    if (!surface) return load_background(path);
    surface->ownsPicture = 1;
    picture.release();
    if (surface->texture) return surface;
    // Without a texture a load keeps its pixels its own way.
    SurfaceHandler::release(surface);
    return load_background(path);
}

} // namespace

void menu_background_preload(const char* pictureName) {
    menu_background_preload_drop();
    auto preload = std::make_unique<BackgroundPreload>();
    preload->path = menu_picture_path(pictureName);
    // Pictures with alpha rows are left to the load itself.
    std::string lower = preload->path;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find(".32.pcx") != std::string::npos) return;
    BackgroundPreload* p = preload.get();
    try {
        p->reader = std::thread([p] {
            auto picture = std::make_unique<pcx>();
            if (picture->load_converted(p->path.c_str(), PCX_ALPHA_NONE, true))
                p->picture = std::move(picture);
        });
    } catch (const std::system_error&) {
        return; // no thread to be had: the screen reads its picture itself
    }
    g_preload = std::move(preload);
}

void menu_background_preload_drop() {
    if (!g_preload) return;
    g_preload->reader.join();
    g_preload.reset();
}

void menu_background_swap(const char* path) {
    TextureWrapper* older = g_menuPrevBackground;
    g_menuPrevBackground = g_menuBackground;
    g_menuBackground = take_or_load(path);
    // A background is only drawn: its tiles' textures are its one copy.
    if (g_menuBackground) g_menuBackground->keep_pixels_in_texture();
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
    menu_background_preload_drop();
    menu_screen_exit();
    release(g_menuBackground);
}
