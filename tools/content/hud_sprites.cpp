// The in-game HUD's pictures:
// - gfx/spr/x_big.spr: the close button, frame 1 normal, frame 2 under the pointer;
// - gfx/spr/bar24/top.spr (narrow screens, 450 x 72) and top2.spr (wide,
//   1232 x 80): the top bar with the clock-text box, the clock dial and the
//   light insets the message panes write on. Their insets sit where the
//   HUD's layout puts the panes (top.spr is drawn at (50, 6), top2.spr at
//   (26, 19), the group origin added);
// - gfx/spr/bar24/weather.spr: seven sky pictures (clear, half clear,
//   cloudy, overcast, rain, snow, fog), 32 x 24;
// - gfx/spr/bar24/winds.spr: nine wind pictures, 24 x 24: frames 0 to 7
//   the arrow of the wind direction (N, NE, E, SE, S, SW, W, NW), as the
//   weather numbers it, and frame 8 the calm ring;
// - gfx/spr/clock/Big_clk_1..5.spr (82 x 76) and clk_1..5.spr (66 x 66):
//   the action faces shown under the filling pie (drill, fishing, hole,
//   walking, waiting);
// - gfx/spr/chat1.spr (lit) and chat2.spr: the chat icon;
// - gfx/spr/bar24/icon*.spr: the nine bar icons, each normal, held (d) and
//   active (a), sized so that each row of the bar is as wide as the hole
//   action button (120 px) (the lure icon's pictures come with the tackle's);
// - gfx/obj/icewin/clk_h.obj and clk_m.obj: the clock hands, flat blades in
//   the x-z plane pointing along +z, textured from gfx/txt/icewin/clk_hand.pcx.
// All 8-bit with palette index 254 transparent.
#include <algorithm>
#include <cmath>
#include <string>

#include "content_common.h"
#include "generator.h"
#include "render/pcx.h"
#include "render/sprite_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t CLEAR = 254;

enum Colour : uint8_t {
    INK = 1,
    PANEL,
    PANEL_LIGHT,
    PANEL_DARK,
    EDGE,
    INSET,
    DIAL,
    TICK,
    RED,
    RED_LIGHT,
    WHITE,
    YELLOW,
    SUN,
    CLOUD,
    CLOUD_DARK,
    RAIN,
    BUTTON,
    BUTTON_LIGHT,
    BUTTON_DARK,
    HIGHLIGHT,
    STEEL,
    WOOD,
    WORM,
    GREEN,
    WATER,
    COLOUR_COUNT
};

const Rgb kPalette[COLOUR_COUNT] = {
    {0, 0, 0},       {24, 30, 40},    {196, 214, 226}, {226, 238, 246}, {138, 162, 180},
    {62, 88, 110},   {238, 244, 248}, {246, 244, 232}, {44, 52, 62},    {196, 48, 40},
    {236, 110, 96},  {250, 250, 250}, {250, 224, 80},  {250, 196, 40},  {220, 226, 232},
    {140, 150, 162}, {70, 120, 210},  {48, 70, 100},   {86, 116, 150},  {28, 40, 60},
    {255, 220, 90},  {176, 184, 196}, {150, 96, 50},   {214, 120, 130}, {80, 170, 80},
    {40, 70, 120}};

struct Canvas : SpriteCanvas {
    Canvas(int w, int h, int frames = 1)
        : SpriteCanvas(blank_sprite(w, h, frames, CLEAR, kPalette, COLOUR_COUNT)) {}
    // A rectangle with corners cut round by r and a one-pixel edge.
    void rounded(int f, int x0, int y0, int x1, int y1, int r, uint8_t fill, uint8_t edge) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const int dx = std::max({x0 + r - x - 1, 0, x - (x1 - r)});
                const int dy = std::max({y0 + r - y - 1, 0, y - (y1 - r)});
                const double d = std::hypot(dx, dy);
                if (d > r) continue;
                const bool border = d > r - 1.2 || x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1;
                put(f, x, y, border ? edge : fill);
            }
    }
    void ring(int f, double cx, double cy, double r, double width, uint8_t c) {
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= r && d > r - width) put(f, x, y, c);
            }
    }
};

int write(const fs::path& root, const std::string& path, const Canvas& c) {
    return write_sprite(root, path, c.image);
}

// A clock dial with twelve ticks.
void dial(Canvas& c, int f, double cx, double cy, double r) {
    c.disc(f, cx, cy, r, EDGE);
    c.disc(f, cx, cy, r - 2, DIAL);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        const double inner = i % 3 == 0 ? r - 9 : r - 6;
        c.line(f, cx + std::sin(a) * inner, cy - std::cos(a) * inner, cx + std::sin(a) * (r - 4),
               cy - std::cos(a) * (r - 4), i % 3 == 0 ? 1.1 : 0.6, TICK);
    }
}

// An inset the pane text stands on.
void inset(Canvas& c, int x0, int y0, int x1, int y1) {
    c.rounded(0, x0, y0, x1, y1, 4, INSET, PANEL_DARK);
}

Canvas top_bar(bool wide) {
    if (wide) {
        Canvas c(1232, 80);
        c.rounded(0, 0, 0, 1232, 80, 12, PANEL, EDGE);
        c.rect(0, 2, 2, 1230, 5, PANEL_LIGHT);
        inset(c, 2, 4, 172, 76);    // clock text and game type
        inset(c, 180, 5, 450, 71);  // info pane (208..474 on screen)
        inset(c, 604, 5, 878, 71);  // main pane (632..900)
        inset(c, 912, 5, 1216, 71); // the catch list (940..1239)
        dial(c, 0, 529, 39, 37);
        return c;
    }
    Canvas c(450, 72);
    c.rounded(0, 0, 0, 450, 72, 10, PANEL, EDGE);
    c.rect(0, 2, 2, 448, 4, PANEL_LIGHT);
    inset(c, 4, 3, 100, 30);   // clock text
    inset(c, 6, 35, 100, 68);  // info pane (58..148 on screen)
    inset(c, 196, 3, 444, 68); // main pane (249..489)
    dial(c, 0, 146, 36, 32);
    return c;
}

Canvas close_button() {
    Canvas c(40, 40, 2);
    for (int f = 0; f < 2; ++f) {
        c.rounded(f, 0, 0, 40, 40, 8, f ? RED : BUTTON_DARK, f ? RED_LIGHT : EDGE);
        c.line(f, 12, 12, 28, 28, 2.4, WHITE);
        c.line(f, 28, 12, 12, 28, 2.4, WHITE);
    }
    return c;
}

void cloud(Canvas& c, int f, double x, double y, uint8_t col) {
    c.disc(f, x, y, 6, col);
    c.disc(f, x + 7, y - 3, 7, col);
    c.disc(f, x + 14, y, 6, col);
    c.rect(f, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + 15),
           static_cast<int>(y + 6), col);
}

Canvas weather_pictures() {
    Canvas c(32, 24, 7);
    for (int f = 0; f < 7; ++f) {
        if (f <= 1) {
            c.disc(f, 12, 11, 6, SUN);
            for (int i = 0; i < 8; ++i) {
                const double a = i * kPi / 4;
                c.line(f, 12 + std::cos(a) * 8, 11 + std::sin(a) * 8, 12 + std::cos(a) * 10,
                       11 + std::sin(a) * 10, 0.7, SUN);
            }
        }
        if (f == 1) cloud(c, f, 12, 14, CLOUD);
        if (f == 2) cloud(c, f, 8, 12, CLOUD);
        if (f >= 3 && f <= 5) {
            cloud(c, f, 4, 9, CLOUD_DARK);
            cloud(c, f, 11, 11, f == 3 ? CLOUD : CLOUD_DARK);
        }
        if (f == 4)
            for (int i = 0; i < 4; ++i)
                c.line(f, 8 + i * 5, 18, 6 + i * 5, 22, 0.6, RAIN);
        if (f == 5)
            for (int i = 0; i < 4; ++i)
                c.disc(f, 8 + i * 5, 20, 1.3, WHITE);
        if (f == 6)
            for (int i = 0; i < 4; ++i)
                c.rect(f, 4 + (i % 2) * 3, 5 + i * 4, 28 - (i % 2) * 3, 7 + i * 4, CLOUD_DARK);
    }
    return c;
}

Canvas wind_pictures() {
    Canvas c(24, 24, 9);
    c.ring(8, 12, 12, 8, 2, EDGE);
    for (int f = 0; f < 8; ++f) {
        const double a = f * kPi / 4; // 0 north, clockwise
        const double dx = std::sin(a), dy = -std::cos(a);
        c.line(f, 12 - dx * 8, 12 - dy * 8, 12 + dx * 7, 12 + dy * 7, 1.2, EDGE);
        const double tipX = 12 + dx * 10, tipY = 12 + dy * 10;
        for (int s = -1; s <= 1; s += 2) {
            const double b = a + kPi + s * 0.5;
            c.line(f, tipX, tipY, tipX + std::sin(b) * 6, tipY - std::cos(b) * 6, 1.2, EDGE);
        }
    }
    return c;
}

// The symbol of an action face or a bar icon, centred at (cx, cy), size s.
void symbol(Canvas& c, int f, const std::string& kind, double cx, double cy, double s,
            uint8_t ink) {
    if (kind == "drill") {
        c.line(f, cx - s * 0.4, cy - s * 0.45, cx + s * 0.4, cy - s * 0.45, s * 0.06, ink);
        c.line(f, cx, cy - s * 0.45, cx, cy + s * 0.5, s * 0.06, ink);
        for (int i = 0; i < 4; ++i) {
            const double y = cy - s * 0.15 + i * s * 0.16;
            c.line(f, cx - s * 0.18, y, cx + s * 0.18, y + s * 0.08, s * 0.05, STEEL);
        }
    } else if (kind == "hole") {
        c.disc(f, cx, cy, s * 0.42, WHITE);
        c.disc(f, cx, cy, s * 0.3, WATER);
        c.ring(f, cx, cy, s * 0.42, 1.5, ink);
    } else if (kind == "bait") {
        for (int i = 0; i < 12; ++i) {
            const double t = i / 11.0;
            c.disc(f, cx - s * 0.35 + t * s * 0.7, cy + std::sin(t * 2 * kPi) * s * 0.15, s * 0.09,
                   WORM);
        }
    } else if (kind == "rod") {
        c.line(f, cx - s * 0.4, cy + s * 0.4, cx + s * 0.35, cy - s * 0.35, s * 0.05, WOOD);
        c.disc(f, cx - s * 0.22, cy + s * 0.2, s * 0.1, STEEL);
        c.line(f, cx + s * 0.35, cy - s * 0.35, cx + s * 0.35, cy + s * 0.3, 0.6, ink);
    } else if (kind == "hook") {
        c.line(f, cx, cy - s * 0.45, cx, cy + s * 0.15, s * 0.05, ink);
        for (int i = 0; i <= 10; ++i) {
            const double a = kPi * i / 10;
            c.disc(f, cx - s * 0.15 + std::cos(a) * s * 0.15, cy + s * 0.15 + std::sin(a) * s * 0.2,
                   s * 0.05, ink);
        }
    } else if (kind == "light") {
        c.rect(f, static_cast<int>(cx - s * 0.4), static_cast<int>(cy - s * 0.1),
               static_cast<int>(cx), static_cast<int>(cy + s * 0.1), ink);
        c.line(f, cx, cy, cx + s * 0.4, cy - s * 0.3, 1.0, YELLOW);
        c.line(f, cx, cy, cx + s * 0.45, cy, 1.0, YELLOW);
        c.line(f, cx, cy, cx + s * 0.4, cy + s * 0.3, 1.0, YELLOW);
    } else if (kind == "map" || kind == "depth") {
        c.rect(f, static_cast<int>(cx - s * 0.4), static_cast<int>(cy - s * 0.32),
               static_cast<int>(cx + s * 0.4), static_cast<int>(cy + s * 0.32), WHITE);
        c.disc(f, cx - s * 0.05, cy, s * 0.24, kind == "map" ? WATER : GREEN);
        if (kind == "depth") {
            c.ring(f, cx - s * 0.05, cy, s * 0.16, 1.0, WATER);
            c.ring(f, cx - s * 0.05, cy, s * 0.08, 1.0, WATER);
        }
    } else if (kind == "eye") {
        for (int i = -10; i <= 10; ++i) {
            const double t = i / 10.0, h = (1 - t * t) * s * 0.22;
            c.line(f, cx + t * s * 0.4, cy - h, cx + t * s * 0.4, cy + h, 0.6, WHITE);
        }
        c.disc(f, cx, cy, s * 0.13, ink);
    } else if (kind == "walk") {
        c.disc(f, cx, cy - s * 0.3, s * 0.1, ink);
        c.line(f, cx, cy - s * 0.2, cx, cy + s * 0.1, s * 0.06, ink);
        c.line(f, cx, cy + s * 0.1, cx - s * 0.15, cy + s * 0.4, s * 0.05, ink);
        c.line(f, cx, cy + s * 0.1, cx + s * 0.15, cy + s * 0.4, s * 0.05, ink);
    } else if (kind == "left" || kind == "right") {
        const double d = kind == "left" ? -1.0 : 1.0;
        c.line(f, cx - d * s * 0.3, cy, cx + d * s * 0.3, cy, s * 0.06, ink);
        c.line(f, cx + d * s * 0.3, cy, cx + d * s * 0.05, cy - s * 0.25, s * 0.06, ink);
        c.line(f, cx + d * s * 0.3, cy, cx + d * s * 0.05, cy + s * 0.25, s * 0.06, ink);
    } else if (kind == "wait") {
        c.line(f, cx - s * 0.2, cy - s * 0.35, cx + s * 0.2, cy + s * 0.35, s * 0.05, ink);
        c.line(f, cx + s * 0.2, cy - s * 0.35, cx - s * 0.2, cy + s * 0.35, s * 0.05, ink);
        c.line(f, cx - s * 0.25, cy - s * 0.35, cx + s * 0.25, cy - s * 0.35, s * 0.05, ink);
        c.line(f, cx - s * 0.25, cy + s * 0.35, cx + s * 0.25, cy + s * 0.35, s * 0.05, ink);
    }
}

const char* const kFaceKinds[5] = {"drill", "rod", "hole", "walk", "wait"};

Canvas clock_face(bool big, int kind) {
    const int w = big ? 82 : 66, h = big ? 76 : 66;
    Canvas c(w, h);
    dial(c, 0, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 1);
    symbol(c, 0, kFaceKinds[kind], w / 2.0, h / 2.0, std::min(w, h) * 0.45, INK);
    return c;
}

Canvas chat_icon(bool lit) {
    Canvas c(40, 32);
    c.rounded(0, 2, 2, 38, 24, 8, lit ? YELLOW : PANEL_LIGHT, EDGE);
    for (int i = 0; i < 6; ++i)
        c.rect(0, 10 - i / 2, 23 + i, 16 - i, 24 + i, EDGE);
    for (int i = 0; i < 3; ++i)
        c.disc(0, 12 + i * 8, 13, 2, INK);
    return c;
}

// State 0 normal, 1 held, 2 active (pointer over it).
Canvas bar_icon(const std::string& kind, int state, int w, int h) {
    Canvas c(w, h);
    const uint8_t fill = state == 1 ? BUTTON_DARK : (state == 2 ? BUTTON_LIGHT : BUTTON);
    const uint8_t edge = state == 2 ? HIGHLIGHT : EDGE;
    const int r = std::min(w, h) / 5;
    c.rounded(0, 1, 1, w - 1, h - 1, r, fill, edge);
    if (state == 2) c.rounded(0, 2, 2, w - 2, h - 2, r - 1, fill, HIGHLIGHT);
    const int shift = state == 1 ? 1 : 0;
    symbol(c, 0, kind, w / 2.0 + shift, h / 2.0 + shift, std::min(w, h) * 0.72, WHITE);
    return c;
}

// A flat blade along +z in the x-z plane.
int write_hand(const fs::path& root, const std::string& path, int32_t length, int32_t width) {
    TexelMesh m;
    m.textures = {"gfx\\txt/icewin/clk_hand.pcx"};
    const int tail = m.vertex(0, 0, -length / 5);
    const int left = m.vertex(-width, 0, 0), right = m.vertex(width, 0, 0);
    const int tip = m.vertex(0, 0, length);
    const int32_t uv[3][2] = {{1, 1}, {6, 1}, {6, 6}};
    m.tri_uv(tail, left, right, uv);
    m.tri_uv(left, tip, right, uv);
    return write_object_file(root, path, m);
}

int write_hand_texture(const fs::path& root) {
    pcx image;
    if (image.create_virtual(8, 8, "clk_hand", 8) != 0) return -1;
    set_palette_entry(image, 0, Rgb{30, 36, 44});
    std::fill(image.pixels.begin(), image.pixels.end(), uint8_t{0});
    return write_picture(root, "gfx\\txt/icewin/clk_hand.pcx", image);
}

int write_hud_sprites(const fs::path& root) {
    int result = 0;
    result |= write(root, "gfx\\spr/x_big.spr", close_button());
    result |= write(root, "gfx\\spr/bar24/top.spr", top_bar(false));
    result |= write(root, "gfx\\spr/bar24/top2.spr", top_bar(true));
    result |= write(root, "gfx\\spr/bar24/weather.spr", weather_pictures());
    result |= write(root, "gfx\\spr/bar24/winds.spr", wind_pictures());
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        result |= write(root, "gfx\\spr/clock/Big_clk_" + n + ".spr", clock_face(true, i));
        result |= write(root, "gfx\\spr/clock/clk_" + n + ".spr", clock_face(false, i));
    }
    result |= write(root, "gfx\\spr/chat1.spr", chat_icon(true));
    result |= write(root, "gfx\\spr/chat2.spr", chat_icon(false));
    // The bar's rows fit the width of the hole-action button (item 6):
    // drill and hole, lure bait and rod, the flashlight beside the two maps.
    const struct {
        const char* name;
        const char* kind;
        int w, h;
    } icons[] = {{"icon2", "hole", 60, 56},  {"icon4", "bait", 40, 56},   {"icon5", "rod", 40, 56},
                 {"icon6", "hook", 120, 56}, {"icon72", "light", 60, 56}, {"icon8", "map", 60, 28},
                 {"icon9", "depth", 60, 28}, {"icon10", "eye", 120, 40}};
    const char* const suffix[3] = {"", "d", "a"};
    for (const auto& icon : icons)
        for (int s = 0; s < 3; ++s)
            result |= write(root, std::string("gfx\\spr/bar24/") + icon.name + suffix[s] + ".spr",
                            bar_icon(icon.kind, s, icon.w, icon.h));
    // The team captain's command buttons and the spectator's three buttons.
    const struct {
        const char* name;
        const char* kind;
    } team[] = {{"team_1", "map"},    {"team_2", "depth"},  {"team_3_0", "walk"},
                {"team_3_1", "walk"}, {"team_3_2", "wait"}, {"team_4_1", "eye"},
                {"team_4_2", "hole"}, {"team_4_3", "hole"}};
    const char* const teamSuffix[3] = {"", "_d", "_a"};
    for (const auto& icon : team)
        for (int s = 0; s < 3; ++s)
            result |=
                write(root, std::string("gfx\\spr/bar24/") + icon.name + teamSuffix[s] + ".spr",
                      bar_icon(icon.kind, s, 40, 40));
    // The spectator's buttons stand in the bar's column: three fill its width.
    const struct {
        const char* name;
        const char* kind;
    } spectator[] = {{"spect3", "left"}, {"spect4", "eye"}, {"spect5", "right"}};
    for (const auto& icon : spectator)
        for (int s = 0; s < 3; ++s)
            result |= write(root, std::string("gfx\\spr/bar24/") + icon.name + suffix[s] + ".spr",
                            bar_icon(icon.kind, s, 40, 40));
    result |= write_hand_texture(root);
    result |= write_hand(root, "gfx\\obj/icewin/clk_h.obj", 130, 16);
    result |= write_hand(root, "gfx\\obj/icewin/clk_m.obj", 195, 10);
    return result != 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("hud sprites", write_hud_sprites);
