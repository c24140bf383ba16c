// The prize pictures of the start-equipment and results screens: the 14
// sheets of gfx/spr/prize/, frames counted from 1:
// - lur0..lur2 (and the highlighted _act sheets): 16 frames each, frame
//   n + 1 shows lure n of that group (vertical jigs, balance jigs, special
//   lures);
// - h_rod, h_rod_act, h_rod_dis: frames 1..4, the four rods;
// - bait, bait_act: frames 1..10 the ten bait kinds, frame 11 an empty slot;
// - drill, drill_act, drill_dis: frame 1 the 4-inch, frame 2 the 6-inch auger.
// Highlighted sheets carry a yellow frame, disabled ones are greyed.
// All 8-bit with palette index 254 transparent.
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
    CARD,
    CARD_EDGE,
    GLOW,
    GREY,
    GREY_LIGHT,
    WHITE,
    RED,
    GREEN,
    BLUE,
    BROWN,
    PINK,
    ORANGE,
    YELLOW,
    COPPER,
    GOLD,
    SILVER,
    FLUOR,
    BLACKISH,
    COLOUR_COUNT
};

const Rgb kPalette[COLOUR_COUNT] = {
    {0, 0, 0},       {20, 22, 30},    {44, 56, 78},    {120, 140, 170}, {255, 230, 90},
    {100, 100, 104}, {168, 168, 172}, {240, 240, 240}, {215, 45, 40},   {85, 185, 80},
    {60, 110, 220},  {130, 85, 45},   {235, 150, 140}, {245, 140, 40},  {245, 225, 70},
    {190, 110, 60},  {225, 185, 60},  {200, 205, 215}, {255, 90, 60},   {45, 45, 50}};

enum class Look { Normal, Active, Disabled };

struct Sheet : SpriteCanvas {
    Sheet(int w, int h, int frames)
        : SpriteCanvas(blank_sprite(w, h, frames, CLEAR, kPalette, COLOUR_COUNT)), w(w), h(h) {}
    // The card every prize stands on, outlined when highlighted.
    void card(int f, Look look) {
        rect(f, 1, 1, w - 1, h - 1, CARD);
        outline(f, 0, 0, w, h, look == Look::Active ? static_cast<uint8_t>(GLOW) : CARD_EDGE);
        if (look == Look::Active) outline(f, 1, 1, w - 1, h - 1, GLOW);
    }
    // Every painted pixel of frame f except the card turns grey.
    void grey_out(int f) {
        const size_t size = static_cast<size_t>(w) * h;
        for (size_t i = size * f; i < size * (f + 1); ++i) {
            uint8_t& p = image.pixels[i];
            if (p != CLEAR && p != CARD && p != CARD_EDGE) p = GREY;
        }
    }
    int w, h;
};

const char* suffix(Look look) {
    return look == Look::Active ? "_act" : look == Look::Disabled ? "_dis" : "";
}

int write(const fs::path& root, const std::string& stem, Look look, const Sheet& s) {
    return write_sprite(root, "gfx\\spr/prize/" + stem + suffix(look) + ".spr", s.image);
}

// ---- lures: 44 x 80 ----

constexpr int LURE_W = 44, LURE_H = 80;

uint8_t lure_colour(int group, int index) {
    static const uint8_t kColours[3][16] = {
        {COPPER, GOLD, RED, SILVER, FLUOR, COPPER, SILVER, GOLD, GOLD, SILVER, COPPER, COPPER,
         SILVER, SILVER, FLUOR, COPPER},
        {GREEN, SILVER, YELLOW, WHITE, RED, SILVER, GREEN, RED, BLACKISH, SILVER, RED, GREEN,
         YELLOW, ORANGE, GREEN, GOLD},
        {SILVER, GOLD, SILVER, RED, SILVER, COPPER, RED, GREEN, YELLOW, SILVER, FLUOR, COPPER,
         BLACKISH, RED, ORANGE, SILVER}};
    return kColours[group][index];
}

void draw_lure(Sheet& s, int f, int group, int index) {
    const uint8_t body = lure_colour(group, index);
    const double cx = LURE_W / 2.0, cy = 40;
    s.line(f, cx, 6, cx, cy - 18, 0.5, GREY_LIGHT);
    if (group == 0) {
        // A vertical jig: a slim spoon hanging from the line.
        for (int i = 0; i < 32; ++i)
            s.disc(f, cx, cy - 18 + i, 1.5 + 4.5 * std::sin(kPi * i / 32.0), body);
    } else if (group == 1) {
        // A balance jig lying across with its tail fin.
        const double len = 26 - (index % 4) * 2;
        s.line(f, cx, cy - 18, cx, cy - 4, 0.5, GREY_LIGHT);
        for (int i = 0; i < static_cast<int>(len); ++i)
            s.disc(f, cx - len / 2 + i, cy, 1.5 + 4 * std::sin(kPi * (0.15 + 0.7 * i / len)), body);
        s.line(f, cx + len / 2, cy, cx + len / 2 + 4, cy - 5, 1.1, body);
        s.line(f, cx + len / 2, cy, cx + len / 2 + 4, cy + 5, 1.1, body);
    } else if (index < 8) {
        for (int i = 0; i < 28; ++i)
            s.disc(f, cx + (index % 2) * 2 * std::sin(i * 0.4), cy - 18 + i,
                   2 + 5 * std::sin(kPi * i / 28.0), index == 2 && i % 6 < 3 ? WHITE : body);
    } else {
        // Fleas: a bead on the hook.
        s.disc(f, cx, cy - 6, index == 15 ? 3 : 5, body);
    }
    // The hook and a dot per index step, so no two frames look alike.
    s.line(f, cx, cy + 14, cx, cy + 22, 0.8, GREY_LIGHT);
    s.line(f, cx, cy + 22, cx - 5, cy + 18, 0.8, GREY_LIGHT);
    for (int k = 0; k < index % 4 + 1; ++k)
        s.disc(f, 6 + k * 4, LURE_H - 7, 1.2, WHITE);
}

int write_lures(const fs::path& root) {
    for (int group = 0; group < 3; ++group)
        for (Look look : {Look::Normal, Look::Active}) {
            Sheet s(LURE_W, LURE_H, 16);
            for (int n = 0; n < 16; ++n) {
                s.card(n, look);
                draw_lure(s, n, group, n);
            }
            if (write(root, "lur" + std::to_string(group), look, s) != 0) return -1;
        }
    return 0;
}

// ---- baits: 44 x 80, frame 11 an empty slot ----

void draw_bait(Sheet& s, int f, int kind) {
    const double cx = LURE_W / 2.0, cy = 40;
    static const uint8_t kColours[10][2] = {
        {RED, RED},     {WHITE, WHITE}, {GREEN, GREEN}, {BLUE, BLUE},   {RED, BROWN},
        {PINK, ORANGE}, {WHITE, RED},   {RED, RED},     {GREEN, GREEN}, {SILVER, GREY}};
    const uint8_t a = kColours[kind][0], b = kColours[kind][1];
    if (kind < 4) {
        // Maggots of four colours.
        for (int m = 0; m < 3; ++m)
            for (int i = 0; i < 10; ++i)
                s.disc(f, cx - 8 + m * 8 + std::sin(i * 0.5) * 2, cy - 12 + i * 2.5, 2.8, a);
    } else if (kind == 4) {
        for (int i = 0; i < 36; ++i)
            s.disc(f, cx + 9 * std::sin(i * 0.3), cy - 18 + i, 2, i % 7 ? a : b);
    } else if (kind == 5) {
        for (int i = 0; i < 18; ++i) {
            const double t = kPi * (0.2 + 1.4 * i / 18.0);
            s.disc(f, cx + 10 * std::cos(t), cy + 10 * std::sin(t), 4.5 - i * 0.15, i % 4 ? a : b);
        }
    } else if (kind < 9) {
        s.disc(f, cx, cy, 11, a);
        if (b != a) s.rect(f, static_cast<int>(cx) - 10, 38, static_cast<int>(cx) + 10, 42, b);
    } else {
        for (int i = 0; i < 28; ++i) {
            const double half = 6 * std::sin(kPi * (0.1 + 0.8 * i / 28.0));
            s.line(f, cx - 14 + i, cy - half, cx - 14 + i, cy + half, 0.6, i < 20 ? a : b);
        }
        s.disc(f, cx - 10, cy - 2, 1.5, INK);
    }
}

int write_baits(const fs::path& root) {
    for (Look look : {Look::Normal, Look::Active}) {
        Sheet s(LURE_W, LURE_H, 11);
        for (int n = 0; n < 11; ++n) {
            s.card(n, look);
            if (n < 10)
                draw_bait(s, n, n);
            else
                s.outline(n, 10, 26, LURE_W - 10, 54, GREY); // nothing on the rod
        }
        if (write(root, "bait", look, s) != 0) return -1;
    }
    return 0;
}

// ---- rods: 54 x 120 ----

int write_rods(const fs::path& root) {
    constexpr int W = 54, H = 120;
    const uint8_t blanks[4] = {BLACKISH, GREEN, BLUE, BLACKISH};
    for (Look look : {Look::Normal, Look::Active, Look::Disabled}) {
        Sheet s(W, H, 4);
        for (int r = 0; r < 4; ++r) {
            s.card(r, look);
            const double x = W / 2.0;
            s.line(r, x, 108, x, 78, 3.5, BROWN);
            s.disc(r, x + 5, 72, 6, r == 0 ? RED : SILVER);
            s.line(r, x, 76, x, 16 - r * 2, 1.0 + r * 0.5, blanks[r]);
            for (int k = 0; k <= r; ++k)
                s.rect(r, 6 + k * 6, 6, 9 + k * 6, 12, WHITE);
            if (look == Look::Disabled) s.grey_out(r);
        }
        if (write(root, "h_rod", look, s) != 0) return -1;
    }
    return 0;
}

// ---- drills: 60 x 90 ----

int write_drills(const fs::path& root) {
    constexpr int W = 60, H = 90;
    for (Look look : {Look::Normal, Look::Active, Look::Disabled}) {
        Sheet s(W, H, 2);
        for (int d = 0; d < 2; ++d) {
            s.card(d, look);
            // The handle across, the shaft and the blade's turns, wider for
            // the 6-inch auger.
            s.line(d, 12, 14, 48, 14, 2, BROWN);
            s.line(d, 30, 14, 30, 80, 1.5, SILVER);
            const double half = d == 0 ? 8 : 13;
            for (int k = 0; k < 5; ++k)
                s.line(d, 30 - half, 48 + k * 6, 30 + half, 52 + k * 6, 1.2, GREY_LIGHT);
            if (look == Look::Disabled) s.grey_out(d);
        }
        if (write(root, "drill", look, s) != 0) return -1;
    }
    return 0;
}

int write_prize_sprites(const fs::path& root) {
    if (write_lures(root) != 0 || write_baits(root) != 0 || write_rods(root) != 0 ||
        write_drills(root) != 0)
        return -1;
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("prize_sprites", write_prize_sprites);
