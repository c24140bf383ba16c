// The hook pictures of the ice-hole view: the bare hook and the hook with
// each kind of bait, in frames that show the bait wearing away (frames 0
// and 1 a whole bait, 2 three quarters, 3 half, 4 the bare hook), as the
// view picks them by the bait's life.
#include <cmath>
#include <string>

#include "fishing_content.h"
#include "fishing_mesh.h"
#include "render/sprite_writer.h"

namespace fishing_content {

namespace {

constexpr int kSize = 64;
// Serves both as the fill of a fresh image and as its transparent index, so it must stay apart
// from the drawn indices 1 to 5.
constexpr int kClear = 254;

enum Index { METAL = 1, METAL_LIGHT, BAIT, BAIT_DARK, BAIT_SECOND };

// Fills a disc by testing each pixel of its bounding box against the radius; later dots overwrite
// earlier ones, so call order decides what shows.
void dot(SprImage& img, int frame, double x, double y, double r, int index) {
    for (int py = static_cast<int>(y - r); py <= static_cast<int>(y + r) + 1; ++py)
        for (int px = static_cast<int>(x - r); px <= static_cast<int>(x + r) + 1; ++px) {
            // Clipping matters beyond the array ends: a row of 64 would land in the next frame, a
            // column of 64 in the next row.
            if (px < 0 || py < 0 || px >= kSize || py >= kSize) continue;
            if ((px - x) * (px - x) + (py - y) * (py - y) > r * r) continue;
            // Frames lie one below another in a single buffer: frame 2, row 3, column 5 is (2 * 64
            // + 3) * 64 + 5 = 8389.
            img.pixels[(static_cast<size_t>(frame) * kSize + py) * kSize + px] =
                static_cast<uint8_t>(index);
        }
}

// A single hook: eye at the top, shank down, bend and point on the left.
void draw_hook(SprImage& img, int frame) {
    for (int i = 0; i <= 40; ++i)
        dot(img, frame, 40, 8 + i, 1.6, METAL);
    // Half circle from (40, 48), where the shank ends, down through (30, 58) to (20, 48), where
    // the point starts.
    for (int i = 0; i <= 24; ++i) {
        const double a = kPi * i / 24.0;
        dot(img, frame, 30 + 10 * std::cos(a), 48 + 10 * std::sin(a), 1.6, METAL);
    }
    for (int i = 0; i <= 14; ++i)
        dot(img, frame, 20, 48 - i, 1.4, METAL);
    dot(img, frame, 40, 6, 3, METAL_LIGHT);
    // Punches the hole of the eye, so it has to follow both the ring and the shank, whose top dot
    // reaches into it.
    dot(img, frame, 40, 6, 1.5, kClear);
}

struct BaitLook {
    const char* name;
    int r, g, b;    // bait colour
    // Only shapes 3 and 4 draw with this colour.
    int r2, g2, b2; // second colour (stripes, fish back)
    int shape;      // 0 maggots, 1 worm, 2 shrimp, 3 paste ball, 4 minnow
};

// Wear cuts the number of steps, not the size: positions and radii still follow the full count, so
// the bait vanishes from the end of its path. The count truncates, as in 14 * 0.75 = 10.5, giving
// 10 steps.
void draw_bait(SprImage& img, int frame, const BaitLook& look, double share) {
    if (share <= 0) return;
    switch (look.shape) {
    case 0:
        for (int m = 0; m < 2; ++m)
            for (int i = 0; i < static_cast<int>(14 * share); ++i)
                dot(img, frame, 30 + (m ? 8 : -8) + 3 * std::sin(i * 0.3), 48 + i, 3.2,
                    m ? BAIT : BAIT_DARK);
        break;
    case 1:
        for (int i = 0; i < static_cast<int>(40 * share); ++i)
            dot(img, frame, 30 + 10 * std::sin(i * 0.25), 44 + i * 0.4, 2.0,
                i % 6 ? BAIT : BAIT_DARK);
        break;
    case 2:
        for (int i = 0; i < static_cast<int>(20 * share); ++i) {
            // Dividing by the full 20 keeps the curve fixed as the share drops; the dots thin from
            // 3.5 to 1.6 along it.
            const double a = kPi * (0.2 + 1.3 * i / 20.0);
            dot(img, frame, 30 + 9 * std::cos(a), 50 + 9 * std::sin(a), 3.5 - i * 0.1, BAIT);
        }
        break;
    case 3:
        for (int i = 0; i < static_cast<int>(12 * share); ++i)
            dot(img, frame, 30, 44 + i, std::sin(kPi * (i + 0.5) / 12.0) * 9,
                (i / 2) % 2 ? BAIT_SECOND : BAIT);
        break;
    default:
        for (int i = 0; i < static_cast<int>(40 * share); ++i) {
            const double h = 5 * std::sin(kPi * (0.1 + 0.8 * i / 40.0));
            dot(img, frame, 12 + i, 46, h, BAIT);
            dot(img, frame, 12 + i, 46 - h * 0.6, 1.2, BAIT_SECOND);
        }
        break;
    }
}

// A null look gives the one-frame bare hook, and its bait colours are neither set nor drawn.
int write_hook_sprite(const std::filesystem::path& root, const BaitLook* look) {
    SprImage img;
    img.frames = look ? 5 : 1;
    img.width = img.height = kSize;
    img.bytesPerPixel = 1;
    img.transparent = kClear;
    img.pixels.assign(static_cast<size_t>(img.frames) * kSize * kSize, kClear);
    auto colour = [&](int i, int r, int g, int b) {
        img.palette[i][0] = static_cast<uint8_t>(r);
        img.palette[i][1] = static_cast<uint8_t>(g);
        img.palette[i][2] = static_cast<uint8_t>(b);
    };
    colour(METAL, 90, 90, 100);
    colour(METAL_LIGHT, 170, 170, 180);
    if (look) {
        colour(BAIT, look->r, look->g, look->b);
        colour(BAIT_DARK, look->r * 3 / 4, look->g * 3 / 4, look->b * 3 / 4);
        colour(BAIT_SECOND, look->r2, look->g2, look->b2);
    }
    // Indexed by frame, so it needs as many entries as a baited sprite has frames.
    const double shares[5] = {1.0, 1.0, 0.75, 0.5, 0.0};
    for (int f = 0; f < img.frames; ++f) {
        draw_hook(img, f);
        if (look) draw_bait(img, f, *look, shares[f]);
    }
    const std::string name =
        std::string("gfx\\spr/lures/hook/") + (look ? look->name : "hook_win") + ".spr";
    return write_sprite(root, name, img);
}

const BaitLook kLooks[] = {
    {"hook_win_surv", 150, 25, 30, 150, 25, 30, 1},
    {"hook_win_katka", 240, 150, 130, 240, 150, 130, 2},
    {"hook_win_katka_kolmi", 240, 150, 130, 240, 150, 130, 2},
    {"hook_win_kala", 200, 205, 210, 60, 80, 70, 4},
    {"hook_win_vih", 120, 230, 60, 120, 230, 60, 3},
    {"hook_win_pun", 230, 50, 50, 230, 50, 50, 3},
    {"hook_win_rait", 240, 240, 230, 220, 40, 60, 3},
};

} // namespace

// Stops at the first failure with -1, leaving sprites already written in place.
int write_hook_sprites(const std::filesystem::path& root) {
    if (write_hook_sprite(root, nullptr) != 0) return -1;
    for (const BaitLook& look : kLooks)
        if (write_hook_sprite(root, &look) != 0) return -1;
    return 0;
}

} // namespace fishing_content
