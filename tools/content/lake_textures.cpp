// Pictures of the lake, written as 8-bit PCX files with the program's marker:
// the colour atlas of the lake's object files, the terrain textures, the sky
// dome pictures, the distant tree-wall strips, and the small textures of the
// movable shadows, light spots, snow flakes and route lines.
//
// Index 254 is the transparent index; only pictures that want holes use it
// (tree walls, shadow and light spots, flakes, dashes). Pictures whose alpha
// fades use the row rule of the loaders: palette row k (indices 16k..16k+15)
// is k steps clearer, so a soft edge walks up the rows.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "generator.h"
#include "lake_mesh.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kClear = 254;

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
            static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
            static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

Rgb shade(Rgb c, double k) {
    return {std::clamp(static_cast<int>(c.r * k), 0, 255),
            std::clamp(static_cast<int>(c.g * k), 0, 255),
            std::clamp(static_cast<int>(c.b * k), 0, 255)};
}

void put(pcx& image, int x, int y, int index) {
    image.pixels[static_cast<size_t>(y) * image.width + x] = static_cast<uint8_t>(index);
}

// Smooth value noise over a lattice of the given cell size, periodic in x
// with the given period (a multiple of the cell size), in 0..1.
// With a periodY (a multiple of the cell size) it repeats in y too, so a
// ground picture tiles without seams.
double smooth_noise(double x, double y, int cell, int periodX, uint32_t seed, int periodY = 0) {
    const int cellsX = std::max(1, periodX / cell);
    const int cellsY = periodY > 0 ? std::max(1, periodY / cell) : 0;
    const double fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    auto at = [&](int cx, int cy) {
        const int wx = ((cx % cellsX) + cellsX) % cellsX;
        const int wy = cellsY ? ((cy % cellsY) + cellsY) % cellsY : cy;
        return lake_noise(static_cast<uint32_t>(wx), static_cast<uint32_t>(wy + 1000), seed);
    };
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

double fbm(double x, double y, int periodX, uint32_t seed, int periodY = 0) {
    double sum = 0, weight = 0, amp = 1;
    for (int octave = 0, cell = 64; octave < 4 && cell >= 4; ++octave, cell /= 2) {
        sum += amp * smooth_noise(x, y, cell, periodX, seed + octave * 17, periodY);
        weight += amp;
        amp *= 0.5;
    }
    return sum / weight;
}

// ---- the object atlas ----

enum Pattern {
    P_NOISE,
    P_PLANKS,
    P_BARK,
    P_DASHES,
    P_BLOTCH,
    P_WINDOW,
    P_STRIPES,
    P_RADIAL,
    P_FLAME,
    P_TWIGS,
    P_SNOW_PATCHES
};

struct CellLook {
    Rgb a, b; // shades 0..1 come from a, 2..3 from b (b = a for one-colour cells)
    Pattern pattern;
};

CellLook cell_look(int cell) {
    switch (cell) {
    case CELL_BARK_PINE:
        return {{118, 76, 50}, {156, 102, 66}, P_BARK};
    case CELL_BARK_BIRCH:
        return {{30, 30, 30}, {236, 236, 228}, P_DASHES};
    case CELL_BARK_DARK:
        return {{58, 44, 34}, {88, 68, 52}, P_BARK};
    case CELL_NEEDLES:
        return {{22, 62, 30}, {38, 88, 44}, P_NOISE};
    case CELL_NEEDLES_SNOW:
        return {{30, 72, 38}, {236, 242, 248}, P_BLOTCH};
    case CELL_TWIGS:
        return {{92, 78, 82}, {124, 108, 110}, P_NOISE};
    case CELL_TWIGS_SNOW:
        return {{100, 86, 90}, {232, 238, 246}, P_BLOTCH};
    case CELL_OAK_LEAVES:
        return {{112, 78, 40}, {150, 110, 58}, P_NOISE};
    case CELL_SNOW:
        return {{222, 230, 240}, {246, 250, 255}, P_NOISE};
    case CELL_WOOD_RED:
        return {{130, 32, 26}, {160, 44, 34}, P_PLANKS};
    case CELL_WOOD_GREY:
        return {{112, 108, 100}, {146, 140, 130}, P_PLANKS};
    case CELL_WOOD_BROWN:
        return {{102, 70, 42}, {136, 96, 60}, P_PLANKS};
    case CELL_ROOF_DARK:
        return {{44, 44, 48}, {66, 66, 72}, P_PLANKS};
    case CELL_ROOF_SNOW:
        return {{214, 222, 234}, {242, 246, 252}, P_NOISE};
    case CELL_WINDOW_DARK:
        return {{230, 230, 222}, {36, 48, 70}, P_WINDOW};
    case CELL_WINDOW_LIT:
        return {{230, 230, 222}, {250, 214, 110}, P_WINDOW};
    case CELL_DOOR:
        return {{70, 46, 30}, {96, 64, 42}, P_PLANKS};
    case CELL_STONE:
        return {{118, 118, 116}, {150, 150, 146}, P_NOISE};
    case CELL_ROCK_DARK:
        return {{70, 72, 76}, {98, 100, 104}, P_NOISE};
    case CELL_METAL:
        return {{126, 130, 136}, {166, 170, 176}, P_NOISE};
    case CELL_RUST:
        return {{120, 62, 30}, {150, 84, 44}, P_NOISE};
    case CELL_CAR_BLUE:
        return {{28, 58, 132}, {44, 80, 168}, P_NOISE};
    case CELL_TYRE:
        return {{18, 18, 20}, {34, 34, 36}, P_NOISE};
    case CELL_GLASS:
        return {{40, 56, 80}, {80, 104, 136}, P_NOISE};
    case CELL_RED:
        return {{180, 28, 24}, {210, 40, 34}, P_NOISE};
    case CELL_WHITE:
        return {{224, 224, 220}, {248, 248, 244}, P_NOISE};
    case CELL_YELLOW:
        return {{220, 180, 20}, {246, 210, 40}, P_NOISE};
    case CELL_ORANGE:
        return {{220, 110, 20}, {246, 140, 34}, P_NOISE};
    case CELL_FLAME:
        return {{240, 110, 20}, {255, 230, 90}, P_FLAME};
    case CELL_ASH:
        return {{40, 38, 36}, {74, 70, 66}, P_NOISE};
    case CELL_CANVAS_GREEN:
        return {{46, 84, 48}, {62, 104, 62}, P_NOISE};
    case CELL_CANVAS_ORANGE:
        return {{206, 90, 24}, {232, 116, 40}, P_NOISE};
    case CELL_REED:
        return {{196, 178, 134}, {228, 214, 174}, P_NOISE}; // pale dry straw
    case CELL_HOLE_WATER:
        return {{8, 22, 36}, {28, 56, 78}, P_RADIAL};
    case CELL_SLUSH:
        return {{170, 190, 204}, {206, 220, 230}, P_NOISE};
    case CELL_CHIPS:
        return {{226, 234, 242}, {255, 255, 255}, P_NOISE};
    case CELL_BLOOD:
        return {{110, 8, 10}, {160, 18, 20}, P_NOISE};
    case CELL_BLUE_MARK:
        return {{30, 70, 190}, {60, 110, 230}, P_NOISE};
    case CELL_GREEN:
        return {{30, 170, 40}, {60, 220, 70}, P_NOISE};
    case CELL_MUD_WATER:
        return {{52, 40, 24}, {92, 72, 44}, P_RADIAL};
    case CELL_BLACK:
        return {{12, 12, 14}, {28, 28, 30}, P_NOISE};
    case CELL_STRIPES:
        return {{200, 24, 24}, {240, 240, 236}, P_STRIPES};
    case CELL_FOOTPRINT:
        return {{150, 170, 192}, {176, 194, 212}, P_NOISE};
    case CELL_LAMP:
        return {{250, 226, 150}, {255, 248, 210}, P_NOISE};
    case CELL_SPRUCE:
        return {{12, 32, 20}, {22, 50, 30}, P_NOISE}; // near black-green
    case CELL_SPRUCE_SNOW:
        return {{14, 36, 22}, {226, 234, 244}, P_SNOW_PATCHES};
    case CELL_BIRCH_CROWN:
        return {{150, 132, 132}, {226, 220, 220}, P_TWIGS}; // pale haze, fine dark twigs
    case CELL_BIRCH_CROWN_SNOW:
        return {{200, 194, 196}, {242, 246, 252}, P_BLOTCH};
    case CELL_WET_SPOIL:
        // Snow and ice chips soaked by the water that rises up the bore:
        // grey, a step darker and bluer than the ice round it.
        return {{118, 134, 150}, {146, 160, 176}, P_BLOTCH};
    default:
        return {{128, 128, 128}, {128, 128, 128}, P_NOISE};
    }
}

// Shade 0..3 of a cell pixel at (x, y) inside the cell.
int cell_shade(Pattern p, int x, int y, int cell) {
    const double n = lake_noise(x, y, 100 + cell);
    const int fine = n < 0.33 ? 0 : (n < 0.66 ? 1 : 2); // 0..2 within a colour
    switch (p) {
    case P_PLANKS:
        if (y % 8 == 0) return 0;
        return 1 + (fine > 0 ? (lake_noise(x / 6, y / 8, cell) < 0.5 ? 1 : 2) : 0);
    case P_BARK:
        return (lake_noise(x, 0, cell) < 0.35 || fine == 0) ? 0 + (y % 5 == 0) : 2 + (fine == 2);
    case P_DASHES: {
        // Birch bark: white, with short black dashes across the trunk and
        // a few wider black scars where branches fell.
        const bool dash = y % 4 == 0 && lake_noise(x / 5, y / 4, cell) < 0.4;
        const bool scar = smooth_noise(x, y, 8, 32, cell + 7) > 0.7;
        return dash || scar ? (n > 0.5) : 2 + (n > 0.5);
    }
    case P_BLOTCH:
        return smooth_noise(x, y, 6, 32, cell) > 0.5 ? 2 + (n > 0.5) : n > 0.5;
    case P_WINDOW: {
        const bool frame =
            x < 4 || y < 4 || x > 27 || y > 27 || x == 15 || x == 16 || y == 15 || y == 16;
        return frame ? (n > 0.5) : 2 + (y < 12);
    }
    case P_STRIPES:
        return ((x + y) / 8) % 2 ? 0 + (n > 0.5) : 2 + (n > 0.5);
    case P_RADIAL: {
        const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
        return d < 0.45 ? 0 : (d < 0.7 ? 1 : (d < 0.85 ? 2 : 3));
    }
    case P_FLAME:
        return y < 10 ? 0 + (n > 0.6) : (y < 20 ? 2 : 3);
    case P_TWIGS: {
        // Fine twigs: thin dark strokes slanting up over a pale haze.
        const bool twig = (x + y / 2 + static_cast<int>(lake_noise(y / 3, 0, cell) * 5)) % 6 == 0 ||
                          (x - y / 3 + 64) % 9 == 0;
        return twig ? (n > 0.5) : 2 + (n > 0.6);
    }
    case P_SNOW_PATCHES:
        // Snow lying on the upper side of the branches, the dark needles
        // showing between: about a third snow.
        return smooth_noise(x, y, 6, 32, cell) > 0.64 ? 2 + (n > 0.5) : n > 0.5;
    default:
        return fine == 0 ? 1 : (fine == 1 ? 2 : (n > 0.9 ? 3 : 1));
    }
}

int write_atlas(const fs::path& root) {
    pcx image;
    const int size = kAtlasCellSize * kAtlasCells;
    if (image.create_virtual(size, size, "lake_obj", 8) != 0) return -1;
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, {0, 0, 0});
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        const CellLook look = cell_look(cell);
        set_palette_entry(image, cell * 4 + 0, shade(look.a, 0.9));
        set_palette_entry(image, cell * 4 + 1, look.a);
        set_palette_entry(image, cell * 4 + 2, look.b);
        set_palette_entry(image, cell * 4 + 3, shade(look.b, 1.08));
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int cell = (y / kAtlasCellSize) * kAtlasCells + x / kAtlasCellSize;
            if (cell >= CELL_COUNT) {
                put(image, x, y, 0);
                continue;
            }
            const int s =
                cell_shade(cell_look(cell).pattern, x % kAtlasCellSize, y % kAtlasCellSize, cell);
            put(image, x, y, cell * 4 + std::clamp(s, 0, 3));
        }
    }
    return write_picture(root, "gfx/txt/obj/lake_obj.pcx", image);
}

// ---- crown cards ----

// The picture of a see-through crown card: clear (index 254) but for the
// painted twigs, so the sky and the snow show between them.
struct CrownCanvas {
    int width, height;
    std::vector<uint8_t> pixels;
    CrownCanvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kClear) {}
    // A stroke of half-width r from (x0, y0) to (x1, y1), in palette index c
    // (the shade steps up by one every few pixels along it).
    void stroke(double x0, double y0, double x1, double y1, double r, int c, int shades) {
        const int xa = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
        const int xb = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
        const int ya = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
        const int yb = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
        const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-9, dx * dx + dy * dy);
        for (int y = std::max(0, ya); y <= std::min(height - 1, yb); ++y)
            for (int x = std::max(0, xa); x <= std::min(width - 1, xb); ++x) {
                const double t = std::clamp(((x + 0.5 - x0) * dx + (y + 0.5 - y0) * dy) / len2,
                                            0.0, 1.0);
                const double ex = x0 + t * dx - x - 0.5, ey = y0 + t * dy - y - 0.5;
                if (ex * ex + ey * ey > r * r) continue;
                pixels[static_cast<size_t>(y) * width + x] =
                    static_cast<uint8_t>(c + static_cast<int>(lake_noise(x, y, c) * shades));
            }
    }
};

// A birch bough in the card: a limb that forks into ever finer twigs,
// reaching up and out, the outer twigs hanging down in thin curtains as a
// silver birch's do. Angles from straight up, positive to the right.
void birch_bough(CrownCanvas& c, double x, double y, double angle, double length, double r,
                 int depth, uint32_t seed, bool snowy) {
    const double x1 = x + std::sin(angle) * length, y1 = y - std::cos(angle) * length;
    const int cell = depth >= 2 ? 5 : 1; // the limbs white, the twigs purple-brown
    c.stroke(x, y, x1, y1, r, cell, depth >= 2 ? 2 : 4);
    if (snowy && depth >= 1) c.stroke(x, y - r, x1, y1 - r, r * 0.6, 7, 2);
    if (depth == 0) {
        // A hanging twig from the tip, curving a little as it falls.
        const double fall = length * (1.2 + 1.4 * lake_noise(seed, 5, 17));
        const double sway = (lake_noise(seed, 6, 17) - 0.5) * 4;
        c.stroke(x1, y1, x1 + sway, y1 + fall * 0.5, 0.55, 1, 4);
        c.stroke(x1 + sway, y1 + fall * 0.5, x1 + sway * 1.6, y1 + fall, 0.5, 1, 4);
        return;
    }
    const int forks = depth >= 2 ? 3 : 2;
    for (int k = 0; k < forks; ++k) {
        const double along = 0.45 + 0.55 * (k + 1) / forks;
        const double fx = x + (x1 - x) * along, fy = y + (y1 - y) * along;
        const double side = (k % 2 ? 1 : -1) * (0.35 + 0.3 * lake_noise(seed, k, 3));
        birch_bough(c, fx, fy, angle + side, length * (0.5 + 0.12 * lake_noise(seed, k, 4)),
                    std::max(0.5, r * 0.62), depth - 1, seed * 7 + k + 1, snowy);
    }
    // Hanging twigs along the outer part of a bough.
    if (depth == 1)
        for (int k = 0; k < 3; ++k) {
            const double t = 0.4 + 0.2 * k;
            const double hx = x + (x1 - x) * t, hy = y + (y1 - y) * t;
            const double fall = 10 + 16 * lake_noise(seed, k, 9);
            c.stroke(hx, hy, hx + (lake_noise(seed, k, 10) - 0.5) * 3, hy + fall, 0.5, 1, 4);
        }
}

// The birch's crown cards, 256 x 256: on the left (128 x 256) a whole crown
// as seen from the side, its stem at the bottom middle; on the right two
// single boughs (128 x 128 each) rising from their bottom left corners.
// Palette: 1..4 twigs, 5..6 limbs, 7..8 snow; the rest clear.
int write_birch_crown(const fs::path& root, const std::string& relative, bool snowy) {
    CrownCanvas c(256, 256);
    // The whole crown: boughs from the stem at many heights, alternately
    // to each side, steeper toward the top.
    c.stroke(64, 255, 64, 24, 2.0, 5, 2);
    for (int k = 0; k < 11; ++k) {
        const double y = 236 - k * 19.0;
        const double side = k % 2 ? 1 : -1;
        const double angle = side * (1.0 - 0.06 * k + 0.15 * lake_noise(k, 1, 61));
        const double length = 30 + 18 * std::sin(kPi * (k + 1) / 12.0) + 6 * lake_noise(k, 2, 61);
        birch_bough(c, 64, y, angle, length, 1.5, 2, 100 + k, snowy);
    }
    birch_bough(c, 64, 26, 0.1, 20, 1.1, 1, 90, snowy);
    // Two boughs for the outer cards.
    for (int k = 0; k < 2; ++k) {
        CrownCanvas bough(128, 128);
        birch_bough(bough, 6, 124, 0.7 + 0.1 * k, 72 - 6 * k, 1.8, 3, 77 + 13 * k, snowy);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                c.pixels[static_cast<size_t>(y + 128 * k) * 256 + 128 + x] =
                    bough.pixels[static_cast<size_t>(y) * 128 + x];
    }
    pcx image;
    if (image.create_virtual(256, 256, "koivu_latva", 8) != 0) return -1;
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, {88, 70, 72});
    // Fine birch twigs: a purple-brown haze, lighter at the tips.
    const Rgb twigs[4] = {{84, 64, 66}, {104, 82, 82}, {124, 102, 100}, {144, 122, 118}};
    for (int i = 0; i < 4; ++i)
        set_palette_entry(image, 1 + i, twigs[i]);
    set_palette_entry(image, 5, {206, 204, 198});
    set_palette_entry(image, 6, {232, 230, 224});
    set_palette_entry(image, 7, {230, 236, 244});
    set_palette_entry(image, 8, {248, 250, 255});
    image.pixels = c.pixels;
    return write_picture(root, relative, image);
}

// ---- terrain ----

// Palette of a terrain picture: ramp A in 0..99, ramp B in 100..199, the
// bank rim in 200..219; pixels pick by a 0..1 value within a ramp.
void ramp_palette(pcx& image, Rgb a0, Rgb a1, Rgb b0, Rgb b1, Rgb rim) {
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, {0, 0, 0});
    for (int i = 0; i < 100; ++i) {
        set_palette_entry(image, i, mix(a0, a1, i / 99.0));
        set_palette_entry(image, 100 + i, mix(b0, b1, i / 99.0));
    }
    for (int i = 0; i < 20; ++i)
        set_palette_entry(image, 200 + i, mix(rim, shade(rim, 1.25), i / 19.0));
}

int ramp_index(int base, double t) {
    return base + std::clamp(static_cast<int>(t * 99.0), 0, 99);
}

struct GroundLook {
    Rgb dark, light;
    uint32_t seed;
    double streaks;        // strength of long streaks (ice cracks, sastrugi)
    double contrast = 1.0; // of the soft drifts; the terrain's large tiles meet
                           // unmatched, so the ice keeps its drifts faint
};

// Snow on land is the brightest white of the scene; the snow on the ice is
// packed and wind-scoured, a step greyer and bluer, so that a shore reads
// at a glance.
const GroundLook kSnow{{214, 222, 234}, {255, 255, 255}, 11, 0.0};
const GroundLook kRoad{{150, 146, 136}, {196, 192, 182}, 12, 0.0};
const GroundLook kIce{{178, 194, 214}, {212, 222, 238}, 13, 0.0, 0.55};
const GroundLook kSlipperyIce{{86, 120, 156}, {176, 202, 226}, 14, 0.25, 0.5};

// A ground value in 0..1 at a texel of a 256 x 256 picture that tiles both
// ways: soft drifts at several scales and fine grain; bare ice also carries
// thin cracks (straight runs of a wide noise, so no small squiggle repeats
// from tile to tile).
double ground_value(const GroundLook& g, int x, int y) {
    double v = 0.6 + g.contrast * 0.5 * (fbm(x, y, 256, g.seed, 256) - 0.5);
    v += 0.1 * (lake_noise(x & 255, y & 255, g.seed) - 0.5);
    if (g.streaks > 0) {
        const double crack = std::fabs(smooth_noise(x + y, y, 128, 256, g.seed + 5, 256) - 0.5);
        if (crack < 0.006) v += g.streaks * 0.3;
    }
    return std::clamp(v, 0.0, 1.0);
}

int write_ground(const fs::path& root, const std::string& name, const GroundLook& g) {
    pcx image;
    if (image.create_virtual(256, 256, name.c_str(), 8) != 0) return -1;
    ramp_palette(image, g.dark, g.light, g.dark, g.light, {90, 100, 110});
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            put(image, x, y, ramp_index(0, ground_value(g, x, y)));
    return write_picture(root, "gfx/txt/lake/" + name, image);
}

// A transition texture: the upper ground where v is small, the snow below,
// and a darker bank rim along the wavy border near v = 128. The terrain
// builder maps the flagged corners of a transition block to small v.
int write_transition(const fs::path& root, const std::string& name, const GroundLook& upper,
                     Rgb rim) {
    pcx image;
    if (image.create_virtual(256, 256, name.c_str(), 8) != 0) return -1;
    ramp_palette(image, upper.dark, upper.light, kSnow.dark, kSnow.light, rim);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const double border = 128 + 10 * (smooth_noise(x, 0, 32, 256, upper.seed + 9) - 0.5);
            // A shore edge that shows from the play camera: the ground
            // darkens toward a rim, and the snow rises from it in a bank
            // whose foot lies in shadow.
            int index;
            if (y < border - 5) {
                const double edge = std::clamp((border - 5 - y) / 14.0, 0.0, 1.0);
                index = ramp_index(0, ground_value(upper, x, y) * (0.7 + 0.3 * edge));
            } else if (y < border + 5) {
                index = 200 + std::clamp(static_cast<int>((y - border + 5) * 2), 0, 19);
            } else {
                const double bank = std::clamp((y - border - 5) / 28.0, 0.0, 1.0);
                index = ramp_index(100, ground_value(kSnow, x, y) * (0.55 + 0.45 * bank));
            }
            put(image, x, y, index);
        }
    }
    return write_picture(root, "gfx/txt/lake/" + name, image);
}

int write_plain(const fs::path& root, const std::string& relative, int size, Rgb colour) {
    pcx image;
    if (image.create_virtual(size, size, "plain", 8) != 0) return -1;
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, colour);
    std::fill(image.pixels.begin(), image.pixels.end(), 1);
    return write_picture(root, relative, image);
}

// ---- sky ----

struct SkyLook {
    Rgb top, horizon, cloudDark, cloudLight;
    double cover; // 0 clear .. 1 overcast
    bool stars;   // the upper night band
    double glow;  // light along the horizon
    Rgb glowColour;
};

// Sky palette: 16 height steps x 15 cloud levels (0..239), stars 240..253.
void sky_palette(pcx& image, const SkyLook& s) {
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, {0, 0, 0});
    for (int h = 0; h < 16; ++h) {
        const double t = h / 15.0;
        Rgb base = mix(s.top, s.horizon, t * t);
        base = mix(base, s.glowColour, s.glow * std::pow(t, 4));
        for (int c = 0; c < 15; ++c) {
            const double k = c / 14.0;
            const Rgb cloud = mix(s.cloudDark, s.cloudLight, 1.0 - t * 0.5);
            set_palette_entry(image, h * 15 + c, mix(base, cloud, k));
        }
    }
    for (int i = 0; i < 14; ++i)
        set_palette_entry(image, 240 + i, mix({120, 130, 160}, {255, 255, 255}, i / 13.0));
}

// One picture of a panoramic dome band: x runs on from the picture before,
// and the band's pictures together repeat seamlessly. heightFrom..heightTo
// is the part of the sky from zenith (0) to horizon (1) the picture shows.
int write_sky_picture(const fs::path& root, const std::string& relative, const SkyLook& s,
                      int index, int perRow, double heightFrom, double heightTo, uint32_t seed) {
    pcx image;
    if (image.create_virtual(256, 256, "sky", 8) != 0) return -1;
    sky_palette(image, s);
    const int period = perRow * 256;
    for (int y = 0; y < 256; ++y) {
        const double h = heightFrom + (heightTo - heightFrom) * y / 255.0;
        const int step = std::clamp(static_cast<int>(std::min(h, 1.0) * 15.0 + 0.5), 0, 15);
        for (int x = 0; x < 256; ++x) {
            const int gx = index * 256 + x;
            double cloud = fbm(gx, y * 1.6 + seed, period, seed);
            cloud = std::clamp((cloud - (1.0 - s.cover) * 0.7) * 2.2, 0.0, 1.0);
            if (h > 1.0) cloud = 0.3; // below the horizon: haze
            int value = step * 15 + std::clamp(static_cast<int>(cloud * 14.0 + 0.5), 0, 14);
            if (s.stars && cloud < 0.2 && lake_noise(gx, y, seed + 3) > 0.994)
                value = 240 + static_cast<int>(lake_noise(gx, y, seed + 4) * 13.99);
            put(image, x, y, value);
        }
    }
    return write_picture(root, relative, image);
}

// The small clear-sky pictures: a gradient over rows 8..24, which the dome
// shows through a 16-texel square at (8, 8).
int write_clear_sky(const fs::path& root, const std::string& relative, Rgb top, Rgb horizon,
                    int index) {
    pcx image;
    if (image.create_virtual(32, 32, "clear", 8) != 0) return -1;
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, mix(top, horizon, (i / 255.0) * (i / 255.0)));
    for (int y = 0; y < 32; ++y) {
        const double t = std::clamp((y - 8) / 16.0, 0.0, 1.0);
        for (int x = 0; x < 32; ++x) {
            const double dither = (lake_noise(x, y, 40 + index) - 0.5) * 4;
            put(image, x, y, std::clamp(static_cast<int>(t * 250 + dither), 0, 253));
        }
    }
    return write_picture(root, relative, image);
}

int write_skies(const fs::path& root) {
    const SkyLook day{
        {70, 120, 190}, {200, 220, 236}, {150, 158, 170}, {238, 240, 244}, 0.55, false, 0.0,
        {0, 0, 0}};
    const SkyLook dusk{{40, 52, 110}, {236, 150, 100}, {90, 70, 90}, {230, 170, 150},
                       0.5,           false,           0.6,          {250, 120, 60}};
    const SkyLook nightLow{{10, 14, 36}, {40, 48, 78}, {20, 22, 34}, {60, 64, 84},
                           0.5,          false,        0.3,          {70, 70, 96}};
    const SkyLook nightHigh{{4, 6, 20}, {14, 18, 44}, {16, 18, 30}, {40, 44, 62},
                            0.45,       true,         0.0,          {0, 0, 0}};
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i);
        if (write_sky_picture(root, "gfx/txt/misc/sky1_" + n + ".pcx", day, i, 7, 0.0, 1.15, 51) ||
            write_sky_picture(root, "gfx/txt/misc/sky2_" + n + ".pcx", dusk, i, 7, 0.0, 1.15, 52) ||
            write_clear_sky(root, "gfx/txt/misc/d_sky3_" + n + ".pcx", {60, 110, 186},
                            {190, 214, 236}, i) ||
            write_clear_sky(root, "gfx/txt/misc/d_sky4_" + n + ".pcx", {36, 48, 104},
                            {238, 150, 96}, i))
            return -1;
    }
    // The night dome has two rings: pictures 0..4 the lower, 5..9 the upper.
    for (int i = 0; i < 10; ++i) {
        const bool upper = i >= 5;
        if (write_sky_picture(root, "gfx/txt/misc/sky5_" + std::to_string(i) + ".pcx",
                              upper ? nightHigh : nightLow, i % 5, 5, upper ? 0.0 : 0.55,
                              upper ? 0.55 : 1.3, 53 + upper))
            return -1;
    }
    return 0;
}

// ---- tree walls ----

int write_tree_wall(const fs::path& root, const std::string& name, int kind, bool snowy) {
    pcx image;
    if (image.create_virtual(256, 64, name.c_str(), 8) != 0) return -1;
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, {0, 0, 0});
    const Rgb trunkColour[4] = {{128, 96, 72}, {92, 80, 68}, {220, 220, 214}, {96, 80, 66}};
    const Rgb crownColour[4] = {{40, 78, 46}, {30, 62, 40}, {184, 174, 176}, {120, 90, 54}};
    for (int i = 0; i < 8; ++i) {
        set_palette_entry(image, 1 + i, shade(trunkColour[kind], 0.8 + 0.05 * i));
        set_palette_entry(image, 10 + i, shade(crownColour[kind], 0.75 + 0.07 * i));
        set_palette_entry(image, 20 + i, mix({214, 222, 236}, {250, 252, 255}, i / 7.0));
    }
    set_palette_entry(image, 30, {28, 28, 30});
    std::fill(image.pixels.begin(), image.pixels.end(), kClear);
    // A forest edge rather than a row of single trees: crowns overlap into
    // one band with a ragged top, and below them the dusk of the forest
    // floor down to the ground, so that the wall never shows loose spikes
    // or floating crowns.
    const int trees = kind == 3 ? 6 : 13;
    std::vector<int> top(256, 64);
    for (int t = 0; t < trees; ++t) {
        const int cx =
            (t * 256 + 128) / trees + static_cast<int>((lake_noise(t, 1, kind) - 0.5) * 10);
        const int peak = 6 + static_cast<int>(lake_noise(t, 2, kind) * 16);
        const int half = kind == 3 ? 34 : (kind == 1 ? 16 : 20);
        for (int x = cx - half; x <= cx + half; ++x) {
            const int wx = (x + 256) % 256; // the strip repeats along the wall
            const double d = std::abs(x - cx) / static_cast<double>(half);
            // Spruces rise to a point, the others to rounded crowns.
            const int rise = kind == 1 ? static_cast<int>(d * 30)
                                       : static_cast<int>((1 - std::sqrt(1 - d * d)) * 22);
            top[wx] = std::min(top[wx], peak + rise);
        }
    }
    for (int x = 0; x < 256; ++x) {
        for (int y = top[x]; y < 64; ++y) {
            const double n = lake_noise(x, y, 70 + kind);
            if (y < top[x] + 3 && n < 0.3) continue; // ragged edge
            // Lit crowns at the top, darker into the forest below.
            const double depth = std::clamp((y - top[x]) / 30.0, 0.0, 1.0);
            int index = 10 + static_cast<int>((n * 0.6 + 0.4 * (1 - depth)) * 7.99);
            if (snowy && y < top[x] + 18 && lake_noise(x / 2, y / 2, 90 + kind) > 0.55)
                index = 20 + static_cast<int>(n * 7.99);
            // A birch's white trunks carry black marks; other trunks show
            // here and there in the dusk.
            const bool trunkColumn = lake_noise(x / 3, 0, 40 + kind) < (kind == 2 ? 0.3 : 0.15);
            if (trunkColumn && y > top[x] + 16) {
                const bool mark = kind == 2 && lake_noise(x / 3, y / 2, 7) < 0.3;
                index = mark ? 30 : 1 + static_cast<int>(lake_noise(x, y, 6) * 7.99);
            }
            put(image, x, y, index);
        }
    }
    return write_picture(root, "gfx/txt/misc/" + name, image);
}

// ---- small textures ----

// A round spot whose edge fades through the palette rows, centre (cx, cy).
int write_spot(const fs::path& root, const std::string& relative, int size, double cx, double cy,
               double radius, Rgb centre, Rgb edge) {
    pcx image;
    if (image.create_virtual(size, size, "spot", 8) != 0) return -1;
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, mix(centre, edge, (i >> 4) / 15.0));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            if (d >= 1.0) {
                put(image, x, y, kClear);
                continue;
            }
            const int row = std::clamp(static_cast<int>(d * d * 16.0), 0, 15);
            put(image, x, y, row * 16 + (row == 15 ? 0 : 5));
        }
    }
    return write_picture(root, relative, image);
}

// Left half: a white dash over v 0..39, clear below. Right half: eight colour
// rows of 8 texels: white, yellow, blue, light red, green, orange, red, black.
int write_dashline(const fs::path& root) {
    pcx image;
    if (image.create_virtual(64, 64, "dashline", 8) != 0) return -1;
    const Rgb rows[8] = {{250, 250, 250}, {250, 214, 40}, {40, 110, 240}, {250, 130, 130},
                         {40, 200, 60},   {250, 140, 30}, {220, 30, 30},  {16, 16, 16}};
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, {250, 250, 250});
    for (int i = 0; i < 8; ++i)
        set_palette_entry(image, 10 + i, rows[i]);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            put(image, x, y, x < 32 ? (y < 40 ? 1 : kClear) : 10 + y / 8);
    return write_picture(root, "gfx/txt/misc/dashline.pcx", image);
}

int write_lake_textures(const fs::path& root) {
    if (write_atlas(root) != 0) return 1;
    if (write_ground(root, "lumi1.pcx", kSnow) || write_ground(root, "tie1.pcx", kRoad) ||
        write_ground(root, "jaa1.pcx", kIce) || write_ground(root, "jaa2.pcx", kSlipperyIce) ||
        write_transition(root, "penk_66.pcx", kIce, {96, 112, 128}) ||
        write_transition(root, "penk_88.pcx", kSlipperyIce, {70, 86, 110}) ||
        write_transition(root, "penk_77.pcx", kRoad, {120, 116, 108}) ||
        write_plain(root, "gfx/txt/misc/d_col.pcx", 16, {200, 208, 216}))
        return 1;
    if (write_birch_crown(root, "gfx/txt/obj/koivu_latva.pcx", false) ||
        write_birch_crown(root, "gfx/txt/obj/koivu_latva_sn.pcx", true))
        return 1;
    if (write_skies(root) != 0) return 1;
    const char* walls[4] = {"w_manty", "w_kuusi", "w_koivu", "w_tammi"};
    for (int k = 0; k < 4; ++k)
        if (write_tree_wall(root, std::string(walls[k]) + ".pcx", k, false) ||
            write_tree_wall(root, std::string(walls[k]) + "_sn.pcx", k, true))
            return 1;
    if (write_spot(root, "gfx/txt/lake/moveshad.pcx", 64, 32, 32, 31, {0, 0, 0}, {0, 0, 0}) ||
        write_spot(root, "gfx/txt/misc/light.pcx", 64, 32, 32, 31, {255, 240, 190},
                   {255, 190, 90}) ||
        write_spot(root, "gfx/txt/misc/rain.pcx", 64, 16, 16, 12, {255, 255, 255},
                   {230, 236, 250}) ||
        write_dashline(root))
        return 1;
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("lake_textures", write_lake_textures);
