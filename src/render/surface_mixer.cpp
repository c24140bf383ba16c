// The surface mixer: a background, a second picture and a colour layer faded
// over it.
#include "render/surface_mixer.h"

#include <cstdio>
#include <mutex>

#include "core/settings.h"
#include "render/pcx.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// The shared 16 x 16 fade picture of a colour, filled with it and uploaded.
TextureWrapper* fade_surface(int32_t red, int32_t green, int32_t blue) {
    char name[64];
    // The colour is part of the name, so each colour has its own cache entry. Three numbers of up
    // to 11 characters fit the 64 bytes.
    std::snprintf(name, sizeof name, "fade%d.%d.%d", red, green, blue);
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    TextureWrapper* fade =
        SurfaceHandler::load(name, nullptr, MIXER_FADE_SIDE, MIXER_FADE_SIDE, 16, 0, 1, 1);
    if (fade && fade->picture) {
        // Packs the parts as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000. The blank that load makes is
        // white, so it needs the fill; a cached fade is only filled with its own colour again.
        fade->picture->fill(static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
                            static_cast<uint32_t>(blue));
        fade->upload();
    }
    return fade;
}

} // namespace

TextureWrapper* (*g_menuBackgroundSource)() = nullptr;

SurfaceMixer::SurfaceMixer(TextureWrapper* a, TextureWrapper* b) {
    // add_user gives null for a surface that is not cached, and that layer is then left out of
    // draw. The size is still taken from a.
    background = SurfaceHandler::add_user(a);
    if (a) {
        width = a->width();
        height = a->height();
    }
    // Leaving second empty for equal pictures makes isSingle true and spares drawing the picture
    // over itself.
    if (b != a) second = SurfaceHandler::add_user(b);
}

SurfaceMixer::~SurfaceMixer() {
    // Gives back the one user taken for each layer; release ignores the empty ones.
    SurfaceHandler::release(background);
    background = nullptr;
    SurfaceHandler::release(second);
    second = nullptr;
    SurfaceHandler::release(fade);
    fade = nullptr;
}

SurfaceMixer* SurfaceMixer::fromBackground() {
    auto* mixer = new SurfaceMixer();
    mixer->background =
        SurfaceHandler::add_user(g_menuBackgroundSource ? g_menuBackgroundSource() : nullptr);
    if (mixer->background) {
        mixer->width = mixer->background->width();
        mixer->height = mixer->background->height();
    }
    // The level starts at 0, so the black layer is fully transparent until setLevel raises it.
    mixer->fade = fade_surface(0, 0, 0);
    return mixer;
}

SurfaceMixer* SurfaceMixer::fromColor(int32_t red, int32_t green, int32_t blue, int32_t w,
                                      int32_t h, double mixLevel) {
    auto* mixer = new SurfaceMixer();
    mixer->width = w;
    mixer->height = h;
    mixer->level = mixLevel;
    // fade_surface adds a user through load, which the destructor returns.
    mixer->fade = fade_surface(red, green, blue);
    return mixer;
}

void SurfaceMixer::setLevel(double mixLevel) {
    level = mixLevel;
}

bool SurfaceMixer::isSingle() const {
    return second == nullptr;
}

void SurfaceMixer::draw(int32_t x, int32_t y, int32_t layers, bool stretched) {
    const int32_t screenW = settings_screen_width(), screenH = settings_screen_height();
    auto drawPicture = [&](TextureWrapper* picture) {
        const int32_t w = picture->width(), h = picture->height();
        if (stretched)
            picture->draw(x, y, w, h, 0, 0, screenW, screenH);
        else
            picture->draw(0, 0, w, h, x, y, w, h);
    };
    const bool under = layers == MIXER_LAYERS_ALL || layers == MIXER_LAYER_BACKGROUND;
    const bool over = layers == MIXER_LAYERS_ALL || layers == MIXER_LAYERS_OVER;
    if (under && background) drawPicture(background);
    if (over && second) {
        // The alpha is stored in the cached surface, which other mixers may share, so it is set
        // again before each draw.
        second->set_alpha(static_cast<float>(level));
        drawPicture(second);
    }
    // The colour comes last and therefore covers the second picture as well.
    if (over && fade) {
        fade->set_alpha(static_cast<float>(level));
        if (stretched)
            fade->draw(0, 0, MIXER_FADE_SIDE, MIXER_FADE_SIDE, x, y, screenW, screenH);
        else
            fade->draw(0, 0, MIXER_FADE_SIDE, MIXER_FADE_SIDE, x, y, width, height);
    }
}
