// The sprites of the tackle panels and the depth bar, one frame per file
// unless said:
// - bait panel: the background, the close button (normal, active, fourth
//   state) and each of the ten baits in four states (normal, active,
//   disabled, fourth state);
// - lure panel: three dark tab buttons, the close button, two backgrounds
//   per tab, each of the 48 lures in three states, and the same once more
//   for each of the four rods that may carry the lure (a coloured rod mark);
// - rod panel: the background, the close button and the four rods in three
//   states;
// - depth bar: the scales (seven frames, one per range; d_base for narrow
//   screens, d_base2 for wide ones), the lure marker and the up and down
//   buttons (frames normal, active, pressed).
// All 8-bit with palette index 254 transparent.
#include <algorithm>
#include <cmath>
#include <string>

#include "content_common.h"
#include "generator.h"
#include "render/sprite_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t CLEAR = 254;

enum Colour : uint8_t {
    INK = 1,
    PANEL,
    PANEL_LIGHT,
    PANEL_DARK,
    BUTTON,
    BUTTON_LIGHT,
    BUTTON_DARK,
    HIGHLIGHT,
    GREY,
    GREY_LIGHT,
    RED,
    WHITE,
    GREEN,
    BLUE,
    BROWN,
    PINK,
    COPPER,
    GOLD,
    SILVER,
    FLUOR,
    ORANGE,
    YELLOW,
    BLACKISH,
    LIGHT_GREEN,
    SCALE,
    SCALE_MARK,
    ROD0,
    ROD1,
    ROD2,
    ROD3,
    COLOUR_COUNT
};

const Rgb kPalette[COLOUR_COUNT] = {
    {0, 0, 0},       {20, 22, 30},    {58, 72, 96},    {92, 110, 140}, {30, 38, 52},
    {70, 84, 108},   {130, 144, 168}, {40, 48, 62},    {255, 220, 90}, {110, 110, 110},
    {170, 170, 170}, {210, 40, 40},   {240, 240, 240}, {90, 190, 80},  {60, 110, 220},
    {140, 90, 50},   {235, 150, 140}, {190, 110, 60},  {225, 185, 60}, {200, 205, 215},
    {255, 80, 60},   {245, 140, 40},  {245, 230, 70},  {45, 45, 50},   {150, 230, 120},
    {40, 60, 90},    {220, 230, 240}, {230, 60, 60},   {70, 200, 90},  {70, 120, 240},
    {240, 200, 60}};

// One 8-bit image, frames stacked, with the common palette.
struct Canvas : SpriteCanvas {
    Canvas(int w, int h, int frames = 1)
        : SpriteCanvas(blank_sprite(w, h, frames, CLEAR, kPalette, COLOUR_COUNT)) {}
    // A raised (or, pressed, sunken) box with a one-pixel bevel.
    void box(int frame, int x0, int y0, int x1, int y1, uint8_t fill, bool pressed) {
        rect(frame, x0, y0, x1, y1, fill);
        const uint8_t top = pressed ? BUTTON_DARK : BUTTON_LIGHT;
        const uint8_t bottom = pressed ? BUTTON_LIGHT : BUTTON_DARK;
        rect(frame, x0, y0, x1, y0 + 1, top);
        rect(frame, x0, y0, x0 + 1, y1, top);
        rect(frame, x0, y1 - 1, x1, y1, bottom);
        rect(frame, x1 - 1, y0, x1, y1, bottom);
    }
};

int write(const fs::path& root, const std::string& path, const Canvas& c) {
    return write_sprite(root, path, c.image);
}

// The states of a button file: n normal, a active (pointer over it), p
// disabled, d the fourth state (held down).
enum class State { Normal, Active, Disabled, Down };

void button_frame(Canvas& c, State s, uint8_t fill) {
    const int w = c.image.width, h = c.image.height;
    c.box(0, 0, 0, w, h, s == State::Disabled ? static_cast<uint8_t>(PANEL_DARK) : fill,
          s == State::Down);
    if (s == State::Active) c.outline(0, 1, 1, w - 1, h - 1, HIGHLIGHT);
}

// Greys out a picture drawn on a disabled button.
void grey_out(Canvas& c) {
    for (uint8_t& p : c.image.pixels)
        if (p != CLEAR && p != PANEL_DARK && p != BUTTON_LIGHT && p != BUTTON_DARK) p = GREY;
}

int write_close(const fs::path& root, const std::string& folder) {
    const struct {
        const char* suffix;
        State state;
    } states[] = {{"n", State::Normal}, {"a", State::Active}, {"d", State::Down}};
    for (const auto& s : states) {
        Canvas c(22, 22);
        button_frame(c, s.state, BUTTON);
        const int o = s.state == State::Down ? 1 : 0;
        c.line(0, 6 + o, 6 + o, 15 + o, 15 + o, 1.3, s.state == State::Active ? RED : WHITE);
        c.line(0, 15 + o, 6 + o, 6 + o, 15 + o, 1.3, s.state == State::Active ? RED : WHITE);
        if (write(root, folder + "x" + s.suffix + ".spr", c) != 0) return -1;
    }
    return 0;
}

void background(Canvas& c, bool leftEdge, bool rightEdge) {
    const int w = c.image.width, h = c.image.height;
    c.rect(0, 0, 0, w, h, PANEL);
    for (int y = 0; y < h; y += 4)
        c.rect(0, 0, y, w, y + 1, PANEL_LIGHT);
    c.rect(0, 0, 0, w, 2, PANEL_DARK);
    c.rect(0, 0, h - 2, w, h, PANEL_DARK);
    if (leftEdge) c.rect(0, 0, 0, 2, h, PANEL_DARK);
    if (rightEdge) c.rect(0, w - 2, 0, w, h, PANEL_DARK);
}

// ---- baits ----

struct BaitLook {
    uint8_t colour, second;
    int shape; // 0 maggot, 1 worm, 2 shrimp, 3 paste, 4 minnow
};
const BaitLook kBaitLooks[10] = {
    {RED, RED, 0},     {WHITE, WHITE, 0}, {GREEN, GREEN, 0}, {BLUE, BLUE, 0},   {RED, BROWN, 1},
    {PINK, ORANGE, 2}, {WHITE, RED, 3},   {RED, RED, 3},     {GREEN, GREEN, 3}, {SILVER, GREY, 4}};

void draw_bait(Canvas& c, const BaitLook& b, int o) {
    const double cx = 22 + o, cy = 40 + o;
    switch (b.shape) {
    case 0:
        for (int m = 0; m < 3; ++m)
            for (int i = 0; i < 12; ++i)
                c.disc(0, cx - 9 + m * 9 + std::sin(i * 0.5) * 2, cy - 14 + i * 2.5, 3.2, b.colour);
        break;
    case 1:
        for (int i = 0; i < 40; ++i)
            c.disc(0, cx + 10 * std::sin(i * 0.3), cy - 20 + i, 2.2, i % 7 ? b.colour : b.second);
        break;
    case 2:
        for (int i = 0; i < 20; ++i) {
            const double a = kPi * (0.2 + 1.4 * i / 20.0);
            c.disc(0, cx + 11 * std::cos(a), cy + 11 * std::sin(a), 5 - i * 0.15,
                   i % 4 ? b.colour : b.second);
        }
        break;
    case 3:
        c.disc(0, cx, cy, 12, b.colour);
        if (b.second != b.colour)
            for (int k = -1; k <= 1; ++k)
                c.rect(0, static_cast<int>(cx) - 11, static_cast<int>(cy) + k * 7 - 1,
                       static_cast<int>(cx) + 11, static_cast<int>(cy) + k * 7 + 2, b.second);
        break;
    default:
        for (int i = 0; i < 30; ++i) {
            const double h = 7 * std::sin(kPi * (0.1 + 0.8 * i / 30.0));
            c.line(0, cx - 15 + i, cy - h, cx - 15 + i, cy + h, 0.6, i < 22 ? b.colour : b.second);
        }
        c.disc(0, cx - 11, cy - 2, 1.5, INK);
        break;
    }
}

int write_bait_panel(const fs::path& root) {
    Canvas bg(262, 210);
    background(bg, true, true);
    if (write(root, "gfx\\spr/baits/bg/bg11.spr", bg) != 0) return -1;
    if (write_close(root, "gfx\\spr/baits/buttons/") != 0) return -1;
    const struct {
        const char* suffix;
        State state;
    } states[] = {
        {"n", State::Normal}, {"a", State::Active}, {"p", State::Disabled}, {"d", State::Down}};
    for (int n = 0; n < 10; ++n)
        for (const auto& s : states) {
            Canvas c(44, 94);
            button_frame(c, s.state, BUTTON);
            draw_bait(c, kBaitLooks[n], s.state == State::Down ? 1 : 0);
            if (s.state == State::Disabled) grey_out(c);
            const std::string name =
                "gfx\\spr/baits/buttons/b" + std::to_string(n + 1) + s.suffix + ".spr";
            if (write(root, name, c) != 0) return -1;
        }
    return 0;
}

// ---- lures ----

// The body colour of a lure from its catalogue name.
uint8_t lure_colour(int id) {
    static const uint8_t kColours[48] = {
        // vertical jigs
        COPPER, GOLD, RED, SILVER, FLUOR, COPPER, SILVER, GOLD, GOLD, SILVER, COPPER, COPPER,
        SILVER, SILVER, FLUOR, COPPER,
        // horizontal jigs
        GREEN, SILVER, YELLOW, WHITE, RED, SILVER, GREEN, RED, BLACKISH, SILVER, RED, LIGHT_GREEN,
        LIGHT_GREEN, ORANGE, GREEN, GOLD,
        // special lures
        SILVER, GOLD, SILVER, RED, SILVER, COPPER, RED, GREEN, YELLOW, SILVER, FLUOR, COPPER,
        BLACKISH, RED, ORANGE, SILVER};
    return kColours[id];
}

void draw_lure(Canvas& c, int id, int o) {
    const uint8_t body = lure_colour(id);
    const double cx = 22 + o, cy = 42 + o;
    const int group = id / 16, index = id % 16;
    if (group == 0) {
        // A vertical jig: a slim spoon hanging from the line, a hook below.
        for (int i = 0; i < 36; ++i)
            c.disc(0, cx, cy - 20 + i, 1.5 + 5 * std::sin(kPi * i / 36.0), body);
        if (index == 8 || index == 10 || index == 12)
            c.line(0, cx - 10, cy - 8, cx + 10, cy - 8, 1.5, body);
    } else if (group == 1) {
        // A balance jig lying across, its tail fin and the hooks at both ends.
        const double len = index >= 10 && index <= 14 ? 20 : 28;
        for (int i = 0; i < static_cast<int>(len); ++i)
            c.disc(0, cx - len / 2 + i, cy, 1.5 + 4.5 * std::sin(kPi * (0.15 + 0.7 * i / len)),
                   body);
        c.line(0, cx + len / 2, cy, cx + len / 2 + 5, cy - 5, 1.2, body);
        c.line(0, cx + len / 2, cy, cx + len / 2 + 5, cy + 5, 1.2, body);
    } else if (index < 2) {
        // Burbot lures: a heavy bar.
        c.rect(0, static_cast<int>(cx) - 4, static_cast<int>(cy) - 22, static_cast<int>(cx) + 4,
               static_cast<int>(cy) + 18, body);
    } else if (index < 6) {
        for (int i = 0; i < 30; ++i)
            c.disc(0, cx, cy - 15 + i, 2 + 7 * std::sin(kPi * i / 30.0),
                   index == 2 && i % 6 < 3 ? static_cast<uint8_t>(WHITE) : body);
    } else if (index < 8) {
        for (int i = 0; i < 30; ++i)
            c.disc(0, cx + 3 * std::sin(i * 0.4), cy - 15 + i, 3, body);
    } else {
        // Fleas: a small bead with a hook.
        c.disc(0, cx, cy - 4, index == 15 ? 3 : 5, body);
        if (index == 14) c.disc(0, cx, cy - 4, 2, YELLOW);
    }
    c.line(0, cx, 8 + o, cx, cy - 20, 0.5, GREY_LIGHT);
    c.line(0, cx, cy + 16, cx, cy + 22, 0.8, GREY_LIGHT);
    c.line(0, cx, cy + 22, cx - 5, cy + 18, 0.8, GREY_LIGHT);
}

int write_lure_panel(const fs::path& root) {
    // Two backgrounds per tab: the left 191 pixels wide, the right one on
    // from there to the close button's edge.
    const char* names[3][2] = {{"bg11", "bg12"}, {"bg21", "bg22"}, {"bg31", "bg32"}};
    for (int t = 0; t < 3; ++t) {
        Canvas left(191, 240), right(204, 240);
        background(left, true, false);
        background(right, false, true);
        // The shown tab's own look is part of its background.
        const int tabX[3] = {7, 132, 253};
        Canvas& owner = tabX[t] < 191 ? left : right;
        const int x = tabX[t] < 191 ? tabX[t] : tabX[t] - 191;
        owner.box(0, x, 9, x + 112, 33, PANEL_LIGHT, false);
        owner.rect(0, x + 2, 30, x + 110, 33, PANEL_LIGHT);
        for (int k = 0; k < 3; ++k)
            owner.disc(0, x + 20 + k * 36, 21, 5, k == t ? HIGHLIGHT : WHITE);
        if (write(root, std::string("gfx\\spr/lures/bg/") + names[t][0] + ".spr", left) != 0 ||
            write(root, std::string("gfx\\spr/lures/bg/") + names[t][1] + ".spr", right) != 0)
            return -1;
    }
    for (int t = 0; t < 3; ++t) {
        Canvas c(112, 24);
        c.box(0, 0, 0, 112, 24, PANEL_DARK, false);
        for (int k = 0; k < 3; ++k)
            c.disc(0, 20 + k * 36, 12, 5, k == t ? GREY_LIGHT : GREY);
        if (write(root, "gfx\\spr/lures/tab/c" + std::to_string(t + 1) + "dark.spr", c) != 0)
            return -1;
    }
    if (write_close(root, "gfx\\spr/lures/tab/") != 0) return -1;

    const char letters[3] = {'p', 't', 's'};
    const uint8_t rodMark[4] = {ROD0, ROD1, ROD2, ROD3};
    const struct {
        const char* suffix;
        State state;
    } states[] = {{"n", State::Normal}, {"a", State::Active}, {"d", State::Down}};
    for (int id = 0; id < 48; ++id) {
        const std::string stem = std::string(1, letters[id / 16]) + std::to_string(id % 16 + 1);
        for (int rod = -1; rod < 4; ++rod)
            for (const auto& s : states) {
                Canvas c(44, 90);
                button_frame(c, s.state, BUTTON);
                const int o = s.state == State::Down ? 1 : 0;
                draw_lure(c, id, o);
                std::string name = "gfx\\spr/lures/buttons/" + stem + s.suffix + ".spr";
                if (rod >= 0) {
                    // The rod that carries the lure: its number's colour in a
                    // corner band.
                    c.rect(0, 3 + o, 78 + o, 41 + o, 86 + o, rodMark[rod]);
                    for (int k = 0; k <= rod; ++k)
                        c.rect(0, 6 + k * 6 + o, 80 + o, 9 + k * 6 + o, 84 + o, INK);
                    name = "gfx\\spr/lures/buttons/rod/" + stem + s.suffix + "r" +
                           std::to_string(rod) + ".spr";
                }
                if (write(root, name, c) != 0) return -1;
            }
    }
    return 0;
}

// ---- rods ----

int write_rod_panel(const fs::path& root) {
    Canvas bg(262, 140);
    background(bg, true, true);
    if (write(root, "gfx\\spr/rods/bg/bg11.spr", bg) != 0) return -1;
    if (write_close(root, "gfx\\spr/rods/buttons/") != 0) return -1;
    const uint8_t blanks[4] = {BLACKISH, GREEN, BLUE, BLACKISH};
    const struct {
        const char* suffix;
        State state;
    } states[] = {{"n", State::Normal}, {"a", State::Active}, {"d", State::Down}};
    for (int r = 0; r < 4; ++r)
        for (const auto& s : states) {
            Canvas c(54, 122);
            button_frame(c, s.state, BUTTON);
            const int o = s.state == State::Down ? 1 : 0;
            // Handle, reel and a blank that grows with the rod's strength.
            const double x = 27 + o;
            c.line(0, x, 110 + o, x, 78 + o, 3.5, BROWN);
            c.disc(0, x + 5, 72 + o, 6, r == 0 ? RED : SILVER);
            c.line(0, x, 76 + o, x, 18 + o - r * 2, 1.0 + r * 0.5, blanks[r]);
            for (int k = 0; k <= r; ++k)
                c.rect(0, 6 + k * 6 + o, 6 + o, 9 + k * 6 + o, 12 + o, WHITE);
            if (write(root, "gfx\\spr/rods/buttons/b" + std::to_string(r + 1) + s.suffix + ".spr",
                      c) != 0)
                return -1;
        }
    return 0;
}

// ---- depth bar ----

// Scale frames 1..7 (the sprite's frames counted from 1): the full range
// drawn down to 3 pixels before the scale length, a mark every step and a
// long one every fifth.
int write_depth_scale(const fs::path& root, const std::string& path, int width,
                      const int lengths[7]) {
    const double ranges[7] = {1.3, 2.5, 5, 7, 10, 15, 30};
    const double steps[7] = {0.1, 0.25, 0.5, 0.5, 1, 1, 2};
    const int height = lengths[6] + 4;
    Canvas c(width, height, 7);
    for (int f = 0; f < 7; ++f) {
        c.rect(f, width / 2 - 4, 0, width / 2 + 4, height, SCALE);
        c.rect(f, width / 2 - 4, 0, width / 2 - 3, height, SCALE_MARK);
        c.rect(f, width / 2 + 3, 0, width / 2 + 4, height, SCALE_MARK);
        const int length = lengths[f] - 3;
        c.rect(f, width / 2 - 4, length, width / 2 + 4, length + 2, RED);
        const int marks = static_cast<int>(ranges[f] / steps[f] + 1e-9);
        for (int m = 0; m <= marks; ++m) {
            const int y = static_cast<int>(m * steps[f] / ranges[f] * length + 0.5);
            const int half = m % 5 == 0 ? width / 2 - 2 : width / 4;
            c.rect(f, width / 2 - half, y, width / 2 + half, y + 1, SCALE_MARK);
        }
    }
    return write(root, path, c);
}

int write_depth_bar(const fs::path& root) {
    const int narrow[7] = {51, 104, 158, 213, 268, 321, 375};
    const int wide[7] = {67, 145, 224, 303, 382, 461, 540};
    if (write_depth_scale(root, "gfx\\spr/depthbar/d_base.spr", 24, narrow) != 0) return -1;
    if (write_depth_scale(root, "gfx\\spr/depthbar/d_base2.spr", 24, wide) != 0) return -1;
    Canvas marker(16, 12);
    for (int y = 0; y < 12; ++y)
        marker.rect(0, 8 - (12 - y) * 8 / 12, y, 8 + (12 - y) * 8 / 12, y + 1, y < 10 ? GOLD : INK);
    if (write(root, "gfx\\spr/depthbar/d_lure.spr", marker) != 0) return -1;
    for (int up = 0; up < 2; ++up) {
        Canvas c(24, 24, 3);
        for (int f = 0; f < 3; ++f) {
            c.box(f, 0, 0, 24, 24, f == 1 ? BUTTON_DARK : BUTTON, f == 2);
            const int o = f == 2 ? 1 : 0;
            for (int k = 0; k < 8; ++k) {
                const int y = up ? 8 + k : 15 - k;
                c.rect(f, 12 - k + o, y + o, 12 + k + o, y + 1 + o, f == 1 ? HIGHLIGHT : WHITE);
            }
        }
        if (write(root, up ? "gfx\\spr/depthbar/d_up.spr" : "gfx\\spr/depthbar/d_down.spr", c) != 0)
            return -1;
    }
    return 0;
}

// ---- the hole view's icon bar ----

// One icon item of the hole view's bar in its three files: normal,
// disabled (greyed) and active (outlined). The pictures are drawn on a
// 48 x 72 board and centred into the bar's slot: the drill takes the 60 x 56
// slot of row 0 beside the hole icon, the lure, bait and rod icons the three
// 40 x 56 slots of row 1.
constexpr int DRAW_W = 48, DRAW_H = 72;
constexpr int DRILL_W = 60, TACKLE_W = 40, ICON_H = 56;

template <class Draw>
int write_icon(const fs::path& root, const std::string& normal, const std::string& disabled,
               const std::string& active, int width, Draw draw) {
    const struct {
        const std::string* path;
        State state;
    } states[] = {{&normal, State::Normal}, {&disabled, State::Disabled}, {&active, State::Active}};
    Canvas board(DRAW_W, DRAW_H);
    draw(board);
    const int dx = (width - DRAW_W) / 2, dy = (ICON_H - DRAW_H) / 2;
    for (const auto& s : states) {
        Canvas c(width, ICON_H);
        button_frame(c, s.state, BUTTON);
        // Inside the frame's one-pixel edge only.
        for (int y = 1; y < ICON_H - 1; ++y)
            for (int x = 1; x < width - 1; ++x) {
                const int bx = x - dx, by = y - dy;
                if (bx < 0 || by < 0 || bx >= DRAW_W || by >= DRAW_H) continue;
                const uint8_t p = board.image.pixels[static_cast<size_t>(by) * DRAW_W + bx];
                if (p != CLEAR) c.image.pixels[static_cast<size_t>(y) * width + x] = p;
            }
        if (s.state == State::Disabled) grey_out(c);
        if (write(root, *s.path, c) != 0) return -1;
    }
    return 0;
}

int write_bar_icons(const fs::path& root) {
    const std::string side = "gfx\\spr/lures/sidebar/m";
    if (write_icon(root, side + "00a.spr", side + "00d.spr", side + "00p.spr", TACKLE_W,
                   [](Canvas& c) {
                       c.line(0, 14, 20, 34, 52, 1.5, RED);
                       c.line(0, 34, 20, 14, 52, 1.5, RED);
                   }) != 0)
        return -1;
    for (int id = 0; id < 48; ++id) {
        const std::string n = side + std::to_string(id / 16 + 1) + std::to_string(id % 16 + 1);
        if (write_icon(root, n + "a.spr", n + "d.spr", n + "p.spr", TACKLE_W,
                       [id](Canvas& c) { draw_lure(c, id, 2); }) != 0)
            return -1;
    }
    // One folder with the bar's own icons, spelt in lower case (names are
    // matched ignoring case, so two spellings would be two files for one name).
    const std::string bar = "gfx\\spr/bar24/";
    for (int b = 0; b <= 10; ++b) {
        const std::string tail = b == 10 ? "_e.spr" : "_" + std::to_string(b) + ".spr";
        if (write_icon(root, bar + "icon4" + tail, bar + "icon4d" + tail, bar + "icon4a" + tail,
                       TACKLE_W, [b](Canvas& c) {
                           if (b < 10)
                               draw_bait(c, kBaitLooks[b], 2);
                           else
                               c.disc(0, 24, 36, 10, PANEL_DARK);
                       }) != 0)
            return -1;
    }
    const uint8_t blanks[4] = {BLACKISH, GREEN, BLUE, BLACKISH};
    for (int r = 0; r < 4; ++r) {
        const std::string tail = "_" + std::to_string(r) + ".spr";
        if (write_icon(root, bar + "icon5" + tail, bar + "icon5d" + tail, bar + "icon5a" + tail,
                       TACKLE_W, [&blanks, r](Canvas& c) {
                           c.line(0, 24, 64, 24, 44, 3, BROWN);
                           c.disc(0, 29, 40, 5, r == 0 ? RED : SILVER);
                           c.line(0, 24, 44, 24, 8 - r, 1.0 + r * 0.5, blanks[r]);
                       }) != 0)
            return -1;
    }
    for (int size = 0; size < 2; ++size) {
        const std::string stem = bar + (size == 0 ? "icon1" : "icon1_1");
        if (write_icon(root, stem + ".spr", stem + "d.spr", stem + "a.spr", DRILL_W,
                       [size](Canvas& c) {
                           // An auger: the handle across, the shaft and the blade's
                           // turns, wider for the 6-inch drill.
                           c.line(0, 10, 12, 38, 12, 2, BROWN);
                           c.line(0, 24, 12, 24, 60, 1.5, SILVER);
                           const double w = size == 0 ? 7 : 11;
                           for (int k = 0; k < 4; ++k)
                               c.line(0, 24 - w, 40 + k * 6, 24 + w, 44 + k * 6, 1.2, GREY_LIGHT);
                       }) != 0)
            return -1;
    }
    return 0;
}

// The live bait's close-up box of the hole view: a raised frame round a
// 179 x 142 window (9 pixels in from the corner) where the bait is drawn.
int write_bait_box(const fs::path& root) {
    Canvas c(197, 160);
    c.box(0, 0, 0, 197, 160, BUTTON, false);
    c.box(0, 7, 7, 190, 153, PANEL_DARK, true);
    return write(root, "gfx\\spr/lures/baitbox.spr", c);
}

int write_tackle_sprites(const fs::path& root) {
    if (write_bar_icons(root) != 0) return 1;
    if (write_bait_box(root) != 0) return 1;
    if (write_bait_panel(root) != 0) return 1;
    if (write_lure_panel(root) != 0) return 1;
    if (write_rod_panel(root) != 0) return 1;
    if (write_depth_bar(root) != 0) return 1;
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("tackle_sprites", write_tackle_sprites);
