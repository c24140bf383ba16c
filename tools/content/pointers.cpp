// The pointer sprites: gfx/spr/nuoli.spr, the mouse pointer (a white arrow
// with a black outline, its tip at the top-left pixel, which is where the
// game draws the pointer position), and gfx/spr/gog.spr, the small badge the
// main menu shows beside one of its items. Both are 8-bit one-frame sprites
// with palette index 254 transparent.
#include <filesystem>
#include <vector>

#include "content_common.h"
#include "generator.h"
#include "render/sprite_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t CLEAR = 254;
constexpr uint8_t BLACK = 1;
constexpr uint8_t WHITE = 2;
constexpr uint8_t BADGE = 3;
constexpr uint8_t BADGE_EDGE = 4;

SprImage blank_image(int width, int height) {
    SprImage image;
    image.width = width;
    image.height = height;
    image.transparent = CLEAR;
    image.pixels.assign(static_cast<size_t>(width) * height, CLEAR);
    const uint8_t colours[][3] = {
        {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {32, 48, 96}, {200, 210, 230}};
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 3; ++c)
            image.palette[i][c] = colours[i][c];
    return image;
}

struct Point {
    double x, y;
};

// Even-odd rule at a pixel centre.
bool inside(const std::vector<Point>& polygon, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

SprImage arrow_image() {
    constexpr int W = 20, H = 30;
    const std::vector<Point> arrow = {{0, 0},   {0, 24},   {5.5, 18.5}, {9.5, 27.5},
                                      {13, 26}, {9, 17.5}, {16.5, 17.5}};
    SprImage image = blank_image(W, H);
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < W && y < H && inside(arrow, x + 0.5, y + 0.5);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!in(x, y)) continue;
            bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            image.pixels[static_cast<size_t>(y) * W + x] = edge ? BLACK : WHITE;
        }
    // The tip itself is always drawn.
    image.pixels[0] = BLACK;
    return image;
}

// Letters of the badge, 5 x 7 pixels, one row a byte (bit 4 leftmost).
constexpr uint8_t LETTER_G[7] = {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F};
constexpr uint8_t LETTER_O[7] = {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};

SprImage badge_image() {
    constexpr int W = 40, H = 17, SCALE = 1;
    SprImage image = blank_image(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool corner = (x == 0 || x == W - 1) && (y == 0 || y == H - 1);
            if (corner) continue;
            bool edge = x == 0 || y == 0 || x == W - 1 || y == H - 1;
            image.pixels[static_cast<size_t>(y) * W + x] = edge ? BADGE_EDGE : BADGE;
        }
    const uint8_t* letters[3] = {LETTER_G, LETTER_O, LETTER_G};
    for (int l = 0; l < 3; ++l)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (!(letters[l][row] & (0x10 >> col))) continue;
                int x = 7 + l * 9 + col * SCALE;
                int y = 5 + row * SCALE;
                image.pixels[static_cast<size_t>(y) * W + x] = WHITE;
            }
    return image;
}

int write_pointers(const fs::path& root) {
    int result = write_sprite(root, "gfx/spr/nuoli.spr", arrow_image()) != 0;
    result |= write_sprite(root, "gfx/spr/gog.spr", badge_image()) != 0;
    return result;
}

} // namespace

REGISTER_CONTENT_GENERATOR("pointers", write_pointers);
