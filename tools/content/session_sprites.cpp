// The game's start-area marker: gfx/spr/misc/start.spr, eight 24 x 24 frames
// of a yellow ring that swells and shrinks, the animated mark of the start
// area on the lake map (100 ms a frame). 8-bit, palette index 254 clear.
#include <cmath>
#include <filesystem>

#include "content_common.h"
#include "generator.h"
#include "render/sprite_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t CLEAR = 254;
constexpr uint8_t RING = 1;
constexpr uint8_t EDGE = 2;

SprImage start_marker() {
    constexpr int SIDE = 24, FRAMES = 8;
    SprImage image;
    image.frames = FRAMES;
    image.width = SIDE;
    image.height = SIDE;
    image.transparent = CLEAR;
    image.pixels.assign(static_cast<size_t>(FRAMES) * SIDE * SIDE, CLEAR);
    const uint8_t colours[3][3] = {{0, 0, 0}, {255, 220, 40}, {90, 60, 0}};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            image.palette[i][c] = colours[i][c];
    for (int f = 0; f < FRAMES; ++f) {
        // Radius 6..10 and back over the eight frames.
        double radius = 6.0 + 4.0 * std::sin(3.14159265358979 * f / FRAMES);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                double d = std::hypot(x + 0.5 - SIDE / 2.0, y + 0.5 - SIDE / 2.0);
                double off = std::fabs(d - radius);
                uint8_t v = off < 1.0 ? RING : (off < 2.0 ? EDGE : CLEAR);
                image.pixels[(static_cast<size_t>(f) * SIDE + y) * SIDE + x] = v;
            }
    }
    return image;
}

int write_session_sprites(const fs::path& root) {
    return write_sprite(root, "gfx/spr/misc/start.spr", start_marker()) != 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("session sprites", write_session_sprites);
