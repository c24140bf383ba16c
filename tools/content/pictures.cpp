// Pictures of the installation set, drawn here and written with the game's
// own 8-bit writer (so they carry the program's marker): the start screen's
// background at each menu resolution, and the stand-in picture the surface
// cache shows for a sprite it cannot read.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "content_common.h"
#include "generator.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

// Palette of the backgrounds: a sky ramp, an ice ramp and a few flat colours.
// Index 254 is the transparent index of 8-bit pictures and stays unused.
constexpr int SKY = 0; // 0..127, deep blue to pale
constexpr int SKY_STEPS = 128;
constexpr int ICE = 128; // 128..191, white-blue to grey-blue
constexpr int ICE_STEPS = 64;
constexpr int HUT_WALL = 192;
constexpr int HUT_ROOF = 193;
constexpr int HUT_DOOR = 194;
constexpr int SUN = 195;
constexpr int SHORE = 196;
constexpr int HOLE = 197;

void set_entry(pcx& image, int index, int r, int g, int b) {
    set_palette_entry(image, index, Rgb{r, g, b});
}

int lerp(int from, int to, int step, int steps) {
    return from + (to - from) * step / (steps - 1);
}

void background_palette(pcx& image) {
    for (int i = 0; i < 256; ++i)
        set_entry(image, i, 0, 0, 0);
    for (int i = 0; i < SKY_STEPS; ++i)
        set_entry(image, SKY + i, lerp(24, 200, i, SKY_STEPS), lerp(58, 224, i, SKY_STEPS),
                  lerp(120, 245, i, SKY_STEPS));
    for (int i = 0; i < ICE_STEPS; ++i)
        set_entry(image, ICE + i, lerp(236, 150, i, ICE_STEPS), lerp(244, 172, i, ICE_STEPS),
                  lerp(250, 196, i, ICE_STEPS));
    set_entry(image, HUT_WALL, 150, 60, 40);
    set_entry(image, HUT_ROOF, 70, 40, 30);
    set_entry(image, HUT_DOOR, 40, 25, 20);
    set_entry(image, SUN, 255, 236, 170);
    set_entry(image, SHORE, 40, 70, 50);
    set_entry(image, HOLE, 20, 40, 70);
}

void box(pcx& image, int x0, int y0, int x1, int y1, int index) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width);
    y1 = std::min(y1, image.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.pixels[static_cast<size_t>(y) * image.width + x] = static_cast<uint8_t>(index);
}

void disc(pcx& image, int cx, int cy, int radius, int index) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                box(image, x, y, x + 1, y + 1, index);
}

// Sky over a frozen lake: a gradient sky, a dark shore line, the ice
// shading darker towards the viewer, the sun, and three fishing huts with
// holes in front of them. Everything scales with the picture.
int write_background(const fs::path& root, const std::string& gamePath, int w, int h,
                     const char* name = "alku", int tint = 0) {
    pcx image;
    if (image.create_virtual(w, h, name, 8) != 0) return -1;
    background_palette(image);
    // Each menu picture has its own sky: the tint turns the ramp's hue.
    if (tint)
        for (int i = 0; i < SKY_STEPS; ++i)
            set_entry(image, SKY + i, lerp(24 + tint, 200, i, SKY_STEPS),
                      lerp(58, 224 - tint / 2, i, SKY_STEPS), lerp(120 - tint / 2, 245, i, SKY_STEPS));
    const int horizon = h * 45 / 100;
    for (int y = 0; y < h; ++y) {
        const int index =
            y < horizon ? SKY + (SKY_STEPS - 1) * y / std::max(horizon - 1, 1)
                        : ICE + (ICE_STEPS - 1) * (y - horizon) / std::max(h - horizon - 1, 1);
        box(image, 0, y, w, y + 1, index);
    }
    box(image, 0, horizon - h / 40, w, horizon, SHORE);
    disc(image, w * 78 / 100, h * 16 / 100, h / 14, SUN);
    const int huts[3][2] = {{18, 62}, {44, 55}, {70, 68}}; // centre x and foot y, percent
    for (const auto& hut : huts) {
        const int cx = w * hut[0] / 100, foot = h * hut[1] / 100;
        const int half = w / 22, wall = h / 9;
        box(image, cx - half, foot - wall, cx + half, foot, HUT_WALL);
        box(image, cx - half - w / 120, foot - wall - h / 40, cx + half + w / 120, foot - wall,
            HUT_ROOF);
        box(image, cx - half / 4, foot - wall / 2, cx + half / 4, foot, HUT_DOOR);
        disc(image, cx + half * 2, foot + h / 30, h / 70, HOLE);
    }
    return write_picture(root, gamePath, image);
}

// The picture shown in place of an unreadable sprite: a grey checkerboard
// with a red cross and frame, so it stands out wherever it appears.
int write_invalid(const fs::path& root, const std::string& gamePath) {
    constexpr int SIZE = 64;
    pcx image;
    if (image.create_virtual(SIZE, SIZE, "invalid", 8) != 0) return -1;
    set_entry(image, 1, 96, 96, 96);
    set_entry(image, 2, 160, 160, 160);
    set_entry(image, 3, 220, 20, 20);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            int index = ((x / 8) + (y / 8)) % 2 ? 1 : 2;
            const bool frame = x < 2 || y < 2 || x >= SIZE - 2 || y >= SIZE - 2;
            if (frame || std::abs(x - y) <= 2 || std::abs(x + y - (SIZE - 1)) <= 2) index = 3;
            image.pixels[static_cast<size_t>(y) * SIZE + x] = static_cast<uint8_t>(index);
        }
    }
    return write_picture(root, gamePath, image);
}

int write_pictures(const fs::path& root) {
    // The start screen's background in each folder the menus choose by width.
    struct Size {
        const char* folder;
        int w, h;
    };
    const Size sizes[] = {{"gfx/pic/menu", 640, 480},
                          {"gfx/pic/menu/1280x720", 1280, 720},
                          {"gfx/pic/menu/1920x1080", 1920, 1080}};
    // The menu screens' backgrounds, each with its own sky.
    struct Menu {
        const char* name;
        int tint;
    };
    const Menu menus[] = {{"alku", 0},     {"menu", 30},  {"name", 60},     {"load", 90},
                          {"pause", 110},  {"loppu", 70}, {"results", 40}, {"cupres", 50},
                          {"records", 20}};
    for (const Size& s : sizes)
        for (const Menu& m : menus)
            if (write_background(root, std::string(s.folder) + "/" + m.name + ".pcx", s.w, s.h,
                                 m.name, m.tint) != 0)
                return 1;
    if (write_invalid(root, "gfx/editors/objedit/invalid.pcx") != 0) return 1;
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("pictures", write_pictures);
