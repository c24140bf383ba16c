#pragma once
// SurfaceMixer: a background picture with a second picture and a solid
// colour layer faded over it at a mix level 0..1 (menu backgrounds,
// cross-fades between them, colour panels and the hole view's fades). Every
// picture is a user of a cached surface, given back when the mixer goes.

#include <cstdint>

class TextureWrapper;

// Layers of SurfaceMixer::draw.
constexpr int32_t MIXER_LAYERS_ALL = 0;
constexpr int32_t MIXER_LAYER_BACKGROUND = 1;
constexpr int32_t MIXER_LAYERS_OVER = 2; // the second picture and the fade

// The side of a fade surface's picture.
constexpr int32_t MIXER_FADE_SIDE = 16;

// The menus' current background picture (or null), which fromBackground
// fades; the menus fill it when the program starts.
extern TextureWrapper* (*g_menuBackgroundSource)();

class SurfaceMixer {
public:
    // A cross-fade from a to b; both stay users of their cached surfaces. The
    // size is a's picture size. b equal to a makes a single picture.
    SurfaceMixer(TextureWrapper* a, TextureWrapper* b);
    virtual ~SurfaceMixer();
    SurfaceMixer(const SurfaceMixer&) = delete;
    SurfaceMixer& operator=(const SurfaceMixer&) = delete;

    // The menus' current background (g_menuBackgroundSource) with a black fade.
    static SurfaceMixer* fromBackground();
    // A solid colour panel (each 0..255) of the size at the level; mixers of
    // one colour share one cached fade surface.
    static SurfaceMixer* fromColor(int32_t red, int32_t green, int32_t blue, int32_t width,
                                   int32_t height, double level);

    virtual void setLevel(double level);
    // layers MIXER_LAYERS_ALL, MIXER_LAYER_BACKGROUND or MIXER_LAYERS_OVER;
    // stretched draws over the whole logical screen.
    virtual void draw(int32_t x, int32_t y, int32_t layers, bool stretched);
    virtual bool isSingle() const;

    double level = 0.0;
    TextureWrapper* background = nullptr;
    TextureWrapper* second = nullptr;
    TextureWrapper* fade = nullptr;
    int32_t width = 0;
    int32_t height = 0;

private:
    SurfaceMixer() = default;
};
