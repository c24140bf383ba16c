// Pictures of the installation set, drawn here and written with the game's
// own 8-bit writer (so they carry the program's marker): the start screen's
// background at each menu resolution (the start screen's own with the
// game's title), and the stand-in picture the surface cache shows for a
// sprite it cannot read.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content_common.h"
#include "generator.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

// The backgrounds are painted in full colour and then dithered onto a
// fixed 6x7x6 colour cube (252 entries), which holds the sky's soft ramps
// and the snow's shading without visible bands. Index 254 is the
// transparent index of 8-bit pictures and stays unused.
constexpr int CUBE_R = 6, CUBE_G = 7, CUBE_B = 6;

void set_entry(pcx& image, int index, int r, int g, int b) {
    set_palette_entry(image, index, Rgb{r, g, b});
}

void cube_palette(pcx& image) {
    for (int i = 0; i < 256; ++i)
        set_entry(image, i, 0, 0, 0);
    for (int r = 0; r < CUBE_R; ++r)
        for (int g = 0; g < CUBE_G; ++g)
            for (int b = 0; b < CUBE_B; ++b)
                set_entry(image, (r * CUBE_G + g) * CUBE_B + b, r * 255 / (CUBE_R - 1),
                          g * 255 / (CUBE_G - 1), b * 255 / (CUBE_B - 1));
}

struct Colour {
    float r, g, b;
};

Colour mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scale(Colour a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}

float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Smooth value noise on a unit lattice, 0..1.
float value_noise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<uint32_t>(static_cast<int32_t>(fx));
    const auto iy = static_cast<uint32_t>(static_cast<int32_t>(fy));
    const float tx = smooth(0, 1, x - fx), ty = smooth(0, 1, y - fy);
    auto at = [&](uint32_t dx, uint32_t dy) {
        return static_cast<float>(content_hash(ix + dx, iy + dy, seed) & 0xffff) / 65535.0f;
    };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * value_noise(x, y, seed + static_cast<uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        y *= 2.01f;
    }
    return sum / norm;
}

// A painted winter lake: the sky with soft clouds (dusk for the dark
// screens), a far shore of layered spruce forest with red cottages, the
// frozen lake with drifts and a few fishermen far out, and snow-laden
// spruces framing the sides. Shapes are placed in units of the picture's
// height around its centre, so each resolution shows the same scene.
class WinterScene {
public:
    WinterScene(int w, int h, bool dusk, int tint)
        : w_(w), h_(h), dusk_(dusk), pixels_(static_cast<size_t>(w) * h) {
        const float t = static_cast<float>(tint) / 110.0f; // each menu's own sky
        if (dusk) {
            skyTop_ = {28, 34, 78};
            skyLow_ = mix(Colour{232, 150, 118}, Colour{214, 128, 150}, t);
            cloud_ = {196, 150, 160};
            light_ = 0.62f;
        } else {
            skyTop_ = mix(Colour{64, 110, 176}, Colour{92, 96, 168}, t);
            skyLow_ = mix(Colour{222, 232, 240}, Colour{240, 226, 214}, t);
            cloud_ = {248, 250, 252};
            light_ = 1.0f;
        }
        horizon_ = h * 52 / 100;
    }

    void paint(const char* title = nullptr) {
        sky();
        forest_layer(0.085f, 0.05f, 3, mix(skyLow_, Colour{120, 140, 160}, 0.45f), 0.75f, 11);
        forest_layer(0.060f, 0.035f, 4, Colour{70, 92, 96}, 0.45f, 23);
        shore();
        cottages();
        forest_layer(0.030f, 0.022f, 6, Colour{34, 58, 50}, 0.18f, 37, true);
        lake();
        fishermen();
        near_spruce(-0.05f, 1.02f, 0.75f, 41);
        near_spruce(0.09f, 1.10f, 0.55f, 43);
        near_spruce(w_ / static_cast<float>(h_) + 0.03f, 1.04f, 0.72f, 47);
        near_spruce(w_ / static_cast<float>(h_) - 0.12f, 1.12f, 0.50f, 53);
        if (title) lettering(title);
        grain();
    }

    // Ordered dithering onto the colour cube.
    void quantise(pcx& image) const {
        static const int BAYER[4][4] = {
            {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Colour c = pixels_[static_cast<size_t>(y) * w_ + x];
                const float d = (static_cast<float>(BAYER[y & 3][x & 3]) + 0.5f) / 16.0f;
                auto level = [d](float v, int steps) {
                    const float s = std::clamp(v, 0.0f, 255.0f) / 255.0f * (steps - 1);
                    return std::min(static_cast<int>(s + d), steps - 1);
                };
                const int index = (level(c.r, CUBE_R) * CUBE_G + level(c.g, CUBE_G)) * CUBE_B +
                                  level(c.b, CUBE_B);
                image.pixels[static_cast<size_t>(y) * w_ + x] = static_cast<uint8_t>(index);
            }
    }

private:
    Colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * w_ + x]; }
    float ux(int x) const { return static_cast<float>(x) / h_; }
    float uy(int y) const { return static_cast<float>(y) / h_; }
    int px(float u) const { return static_cast<int>(std::lround(u * h_)); }

    void sky() {
        for (int y = 0; y < horizon_; ++y) {
            const float v = static_cast<float>(y) / horizon_;
            const Colour base = mix(skyTop_, skyLow_, std::pow(v, 1.4f));
            for (int x = 0; x < w_; ++x) {
                const float u = ux(x);
                // Long soft clouds, thicker in the middle of the sky.
                const float n = fbm(u * 3.0f, uy(y) * 9.0f, 5, 5);
                const float band = smooth(0.0f, 0.35f, v) * (1 - smooth(0.7f, 1.0f, v));
                float cover = smooth(0.5f, 0.78f, n) * band;
                const Colour shaded = mix(cloud_, scale(cloud_, 0.82f), smooth(0.6f, 0.9f, n));
                at(x, y) = mix(base, shaded, cover * 0.8f);
            }
        }
        // A low sun glow over the far shore.
        const float sx = w_ / static_cast<float>(h_) * 0.72f, sy = uy(horizon_) - 0.10f;
        const Colour glow = dusk_ ? Colour{255, 170, 110} : Colour{255, 246, 220};
        for (int y = 0; y < horizon_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float dx = ux(x) - sx, dy = uy(y) - sy;
                const float r = std::sqrt(dx * dx + dy * dy);
                Colour& c = at(x, y);
                c = mix(c, glow, 0.55f * std::exp(-r * 9.0f));
                if (r < 0.028f) c = mix(c, Colour{255, 250, 236}, smooth(0.028f, 0.022f, r));
            }
    }

    // One band of spruce crowns along the far shore: each column's top is
    // the highest of the nearby conical trees, with ragged branch tiers.
    void forest_layer(float height, float vary, int spacingPx, Colour colour, float haze,
                      uint32_t seed, bool snowy = false) {
        const int base = horizon_ - px(0.004f);
        std::vector<int> top(static_cast<size_t>(w_), base);
        const int spacing = std::max(2, spacingPx * h_ / 480);
        for (int i = -4; i * spacing < w_ + 4 * spacing; ++i) {
            const uint32_t hsh = content_hash(static_cast<uint32_t>(i + 1000), seed, 7);
            const float ridge = value_noise(i * 0.07f, 0.5f, seed) * vary;
            const float th = (height * 0.6f + ridge + (hsh & 255) / 255.0f * height * 0.4f) * h_;
            const int cx =
                i * spacing + static_cast<int>((hsh >> 8) % static_cast<uint32_t>(spacing));
            const float half = th * 0.22f;
            for (int x = cx - static_cast<int>(half) - 1; x <= cx + static_cast<int>(half) + 1;
                 ++x) {
                if (x < 0 || x >= w_) continue;
                const float d = std::abs(static_cast<float>(x - cx)) / std::max(half, 1.0f);
                if (d > 1) continue;
                const float tier = 0.08f * std::abs(std::sin((x - cx) * 2.1f + hsh));
                const int t = base - static_cast<int>(th * (1 - d) * (1 - tier));
                top[static_cast<size_t>(x)] = std::min(top[static_cast<size_t>(x)], t);
            }
        }
        const Colour hazed = mix(colour, skyLow_, haze);
        for (int x = 0; x < w_; ++x)
            for (int y = std::max(top[static_cast<size_t>(x)], 0); y < base + px(0.01f) && y < h_;
                 ++y) {
                const float n = value_noise(x * 0.9f, y * 0.6f, seed + 3);
                Colour c = scale(hazed, (0.85f + 0.3f * n) * light_);
                // Snow caught on the branches.
                if (snowy && n > 0.72f)
                    c = mix(c, scale(Colour{236, 242, 248}, light_), 0.7f);
                else if (!snowy && n > 0.8f)
                    c = mix(c, scale(skyLow_, light_), 0.35f);
                at(x, y) = c;
            }
    }

    // The snowy strip of land below the forest.
    void shore() {
        for (int y = horizon_ - px(0.012f); y < horizon_ + px(0.012f); ++y)
            for (int x = 0; x < w_; ++x) {
                const float n = fbm(ux(x) * 40, uy(y) * 80, 61, 3);
                at(x, y) = scale(mix(Colour{232, 238, 246}, Colour{190, 204, 222}, n), light_);
            }
    }

    // Red cottages with white corners, a dark door and windows and snow on
    // the gable roofs; at dusk the windows are lit.
    void cottages() {
        const float aspect = w_ / static_cast<float>(h_);
        const float places[][2] = {{0.30f, 1.0f}, {0.43f, 0.75f}, {0.61f, 0.9f}, {0.80f, 0.7f}};
        for (const auto& p : places) {
            const float cx = aspect * p[0], s = p[1] * 0.05f;
            const int x0 = px(cx - s * 0.7f), x1 = px(cx + s * 0.7f);
            const int foot = horizon_ + px(0.006f), wall = px(s * 0.55f);
            const int roof = px(s * 0.42f), eave = px(s * 0.12f);
            const Colour red = scale(Colour{150, 36, 28}, light_);
            const Colour white = scale(Colour{240, 240, 236}, light_);
            for (int y = foot - wall; y < foot; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (x < 0 || x >= w_) continue;
                    const float board = 0.9f + 0.1f * ((x - x0) % 3 == 0 ? 0 : 1);
                    Colour c =
                        scale(red, board * (0.85f + 0.15f * (y - foot + wall) / std::max(wall, 1)));
                    const int corner = std::max(1, (x1 - x0) / 14);
                    if (x - x0 < corner || x1 - 1 - x < corner) c = white;
                    at(x, y) = c;
                }
            // Door and two windows with white frames.
            auto window = [&](float wx, float wy, float ww, float wh, bool door) {
                const int a = px(cx + wx * s), b = px(cx + (wx + ww) * s);
                const int c0 = foot - px(wy * s), c1 = foot - px((wy - wh) * s);
                for (int y = c0; y < c1; ++y)
                    for (int x = a; x < b; ++x) {
                        if (x < 0 || x >= w_ || y < 0 || y >= h_) continue;
                        const bool frame =
                            x == a || x == b - 1 || y == c0 || (!door && y == c1 - 1);
                        Colour glass = dusk_ && !door ? Colour{255, 206, 120} : Colour{40, 34, 40};
                        if (door) glass = scale(Colour{90, 60, 40}, light_);
                        at(x, y) = frame ? white : glass;
                    }
            };
            window(-0.5f, 0.40f, 0.22f, 0.2f, false);
            window(0.22f, 0.40f, 0.22f, 0.2f, false);
            window(-0.08f, 0.36f, 0.16f, 0.36f, true);
            // Gable roof, mostly snow with a dark edge under the eaves.
            for (int y = foot - wall - roof; y < foot - wall; ++y) {
                const float f = static_cast<float>(y - (foot - wall - roof)) / std::max(roof, 1);
                const int half = static_cast<int>((x1 - x0) / 2.0f * (0.55f + 0.45f * f)) + eave;
                const int mid = (x0 + x1) / 2;
                for (int x = mid - half; x < mid + half; ++x) {
                    if (x < 0 || x >= w_ || y < 0) continue;
                    const bool edge = y >= foot - wall - std::max(1, roof / 6);
                    const float n = value_noise(x * 0.7f, y * 0.7f, 71);
                    at(x, y) = edge ? scale(Colour{60, 40, 36}, light_)
                                    : scale(mix(Colour{246, 248, 252}, Colour{200, 212, 230},
                                                n * 0.6f + f * 0.3f),
                                            light_);
                }
            }
            // A chimney.
            const int chx = px(cx + s * 0.3f);
            for (int y = foot - wall - roof - px(s * 0.15f); y < foot - wall - roof / 2; ++y)
                for (int x = chx; x < chx + std::max(2, px(s * 0.12f)); ++x)
                    if (x >= 0 && x < w_ && y >= 0)
                        at(x, y) =
                            scale(y < foot - wall - roof - px(s * 0.1f) ? Colour{240, 242, 248}
                                                                        : Colour{120, 50, 40},
                                  light_);
        }
    }

    // The frozen lake under snow: brighter towards the viewer, with
    // wind-laid drifts whose lee sides are shaded blue, stretched by
    // distance.
    void lake() {
        const Colour far = dusk_ ? Colour{150, 140, 170} : Colour{200, 214, 232};
        const Colour near = dusk_ ? Colour{196, 190, 214} : Colour{246, 249, 253};
        const Colour shade = dusk_ ? Colour{96, 96, 146} : Colour{150, 172, 210};
        for (int y = horizon_ + px(0.012f); y < h_; ++y) {
            const float depth = std::max(uy(y) - uy(horizon_), 0.004f); // grows towards the viewer
            const float dist = 1.0f / depth;
            const Colour base = mix(far, near, smooth(0.0f, 0.45f, depth));
            for (int x = 0; x < w_; ++x) {
                const float wx = (ux(x) - w_ / (2.0f * h_)) * dist; // ground coordinates
                const float wz = dist;
                const float n = fbm(wx * 0.35f, wz * 1.2f, 83, 4);
                const float n2 = fbm(wx * 0.35f, (wz + 0.08f) * 1.2f, 83, 4);
                const float slope = (n - n2) * 6.0f; // lit or lee side of a drift
                Colour c = mix(base, shade, std::clamp(0.25f + slope, 0.0f, 0.65f));
                const float sparkle = fbm(x * 0.5f, y * 0.5f, 89, 2);
                c = mix(c, Colour{255, 255, 255}, smooth(0.7f, 0.85f, sparkle) * 0.3f * depth * 2);
                at(x, y) = c;
            }
        }
    }

    // Small dark fishermen on their boxes far out, each by a hole.
    void fishermen() {
        const float aspect = w_ / static_cast<float>(h_);
        // Off the middle of the picture, where the menus stand their own
        // figures (the challenge prize's fisherman), at fractions of the
        // width.
        const float men[][3] = {{0.28f, 0.575f, 1.0f},
                                {0.67f, 0.60f, 1.3f},
                                {0.72f, 0.56f, 0.8f},
                                {0.77f, 0.62f, 1.5f}};
        for (const auto& m : men) {
            const float cx = aspect * m[0], foot = m[1], s = m[2] * 0.012f;
            auto rect = [&](float x0, float y0, float x1, float y1, Colour c) {
                for (int y = px(foot + y0 * s); y < px(foot + y1 * s); ++y)
                    for (int x = px(cx + x0 * s); x < px(cx + x1 * s); ++x)
                        if (x >= 0 && x < w_ && y >= 0 && y < h_) at(x, y) = scale(c, light_);
            };
            rect(-0.9f, 0.1f, 0.9f, 0.35f, Colour{160, 172, 196});   // shadow on the snow
            rect(1.1f, 0.05f, 1.7f, 0.25f, Colour{40, 50, 70});      // the hole
            rect(-0.45f, -0.6f, 0.45f, 0.0f, Colour{120, 90, 50});   // the box
            rect(-0.4f, -1.9f, 0.45f, -0.55f, Colour{50, 56, 72});   // the body
            rect(-0.22f, -2.35f, 0.25f, -1.9f, Colour{170, 40, 36}); // a red cap
            rect(0.4f, -1.0f, 1.35f, -0.8f, Colour{40, 40, 44});     // arm to the rod
        }
    }

    // A big spruce at the side, in tiers of drooping branches each carrying
    // snow on its upper side.
    void near_spruce(float cxUnits, float footUnits, float heightUnits, uint32_t seed) {
        const float topUnits = footUnits - heightUnits;
        const float width = heightUnits * 0.36f;
        const int y0 = std::max(px(topUnits), 0), y1 = std::min(px(footUnits), h_);
        for (int y = y0; y < y1; ++y) {
            const float v = (uy(y) - topUnits) / heightUnits; // 0 top .. 1 foot
            const int tiers = 9;
            const float tierPos = v * tiers;
            const float inTier = tierPos - std::floor(tierPos);
            // The tip narrows to a point above the first tier.
            const float reach =
                width * (0.12f + 0.88f * v) * (0.55f + 0.45f * inTier) * smooth(0.0f, 0.08f, v);
            const auto tierSeed = static_cast<uint32_t>(tierPos);
            for (int x = std::max(px(cxUnits - width) - 2, 0);
                 x < std::min(px(cxUnits + width) + 2, w_); ++x) {
                const float dx = ux(x) - cxUnits;
                const float jag =
                    (value_noise(dx * 140.0f, tierSeed * 3.0f, seed) - 0.5f) * 0.25f * reach;
                if (std::abs(dx) > reach + jag) {
                    // The trunk below the lowest tier.
                    if (v > 0.9f && std::abs(dx) < width * 0.05f)
                        at(x, y) = scale(Colour{60, 42, 32}, light_ * 0.8f);
                    continue;
                }
                const float n = value_noise(ux(x) * 300.0f, uy(y) * 300.0f, seed + 1);
                // The upper side of each tier holds snow, thicker out along the branch.
                const float edge = std::abs(dx) / std::max(reach, 1e-4f);
                const bool snow = inTier < 0.38f + 0.25f * edge - 0.2f * n;
                Colour c =
                    snow ? mix(Colour{250, 252, 255}, Colour{186, 200, 226}, n * 0.5f + inTier)
                         : mix(Colour{18, 40, 30}, Colour{40, 66, 46}, n);
                at(x, y) = scale(c, light_ * (1.0f - 0.2f * (dx < 0 ? 0 : edge)));
            }
        }
    }

    // The game's title high in the sky: DejaVu Sans Bold, white with a
    // cool blue foot, over a soft dark shadow so it stands out on the
    // clouds. Nothing is drawn when the font is missing.
    void lettering(const char* text) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) return;
        FT_Face face = nullptr;
        if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0,
                        &face) == 0) {
            const int size = std::max(12, h_ * 11 / 100);
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            // The coverage of the whole line, then centred.
            const int lineW = w_, lineH = size * 2;
            std::vector<float> ink(static_cast<size_t>(lineW) * lineH, 0.0f);
            int penX = 0, right = 0;
            const int baseline = size * 3 / 2;
            for (const char* c = text; *c; ++c) {
                if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0)
                    continue;
                const FT_GlyphSlot g = face->glyph;
                for (unsigned row = 0; row < g->bitmap.rows; ++row)
                    for (unsigned col = 0; col < g->bitmap.width; ++col) {
                        const int x = penX + g->bitmap_left + static_cast<int>(col);
                        const int y = baseline - g->bitmap_top + static_cast<int>(row);
                        if (x < 0 || x >= lineW || y < 0 || y >= lineH) continue;
                        ink[static_cast<size_t>(y) * lineW + x] =
                            g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                    }
                right = std::max(right, penX + g->bitmap_left + static_cast<int>(g->bitmap.width));
                penX += static_cast<int>(g->advance.x >> 6);
            }
            const int ox = (w_ - right) / 2, oy = h_ * 7 / 100 - (baseline - size);
            const int shadow = std::max(2, size / 18);
            auto coverage = [&](int x, int y) {
                x -= ox;
                y -= oy;
                return x < 0 || x >= lineW || y < 0 || y >= lineH
                           ? 0.0f
                           : ink[static_cast<size_t>(y) * lineW + x];
            };
            for (int y = std::max(0, oy); y < std::min(h_, oy + lineH + shadow * 2); ++y)
                for (int x = 0; x < w_; ++x) {
                    // A blurred shadow down and right, then the letters.
                    float s = 0;
                    for (int k = -1; k <= 1; ++k)
                        for (int l = -1; l <= 1; ++l)
                            s += coverage(x - shadow + k * shadow / 2, y - shadow + l * shadow / 2);
                    s /= 9.0f;
                    Colour& c = at(x, y);
                    c = mix(c, Colour{14, 24, 48}, 0.75f * s);
                    const float a = coverage(x, y);
                    if (a > 0) {
                        const float v = static_cast<float>(y - oy - (baseline - size)) / size;
                        const Colour letter = mix(Colour{255, 255, 255}, Colour{176, 214, 244},
                                                  std::clamp(v, 0.0f, 1.0f));
                        c = mix(c, letter, a);
                    }
                }
        }
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    // Fine paint grain so no surface is one flat colour.
    void grain() {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float g =
                    (static_cast<float>(content_hash(x, y, 97) & 255) / 255.0f - 0.5f) * 6.0f;
                Colour& c = at(x, y);
                c = {c.r + g, c.g + g, c.b + g};
            }
    }

    int w_, h_;
    bool dusk_;
    std::vector<Colour> pixels_;
    Colour skyTop_{}, skyLow_{}, cloud_{};
    float light_ = 1;
    int horizon_ = 0;
};

int write_background(const fs::path& root, const std::string& gamePath, int w, int h,
                     const char* name, int tint, bool dusk) {
    pcx image;
    if (image.create_virtual(w, h, name, 8) != 0) return -1;
    cube_palette(image);
    WinterScene scene(w, h, dusk, tint);
    // The start screen shows the game's title.
    scene.paint(std::string(name) == "alku" ? "Pro Vetrki 2" : nullptr);
    scene.quantise(image);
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

// The challenge prize list's cup: a golden trophy on a dark plinth over a
// blue ground, 160 x 200.
int write_trophy(const fs::path& root, const std::string& gamePath) {
    constexpr int W = 160, H = 200;
    pcx image;
    if (image.create_virtual(W, H, "pocal", 8) != 0) return -1;
    set_entry(image, 0, 24, 40, 70);
    set_entry(image, 1, 230, 180, 50);
    set_entry(image, 2, 255, 225, 120);
    set_entry(image, 3, 150, 105, 30);
    set_entry(image, 4, 45, 35, 30);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double dx = x - W / 2.0;
            int index = 0;
            if (y >= 20 && y < 100) {
                // The bowl narrows toward its foot; lit on the left.
                const double half = 55 - 30 * std::pow((y - 20) / 80.0, 2);
                if (std::abs(dx) < half) index = dx < -half / 3 ? 2 : (dx > half / 2 ? 3 : 1);
                // The handles.
                const double hy = y - 50, hx = std::abs(dx) - 58;
                if (std::abs(std::hypot(hx, hy) - 14) < 4 && std::abs(dx) > half) index = 3;
            } else if (y >= 100 && y < 150) {
                if (std::abs(dx) < 8) index = 1;
            } else if (y >= 150 && y < 165) {
                if (std::abs(dx) < 35) index = 1;
            } else if (y >= 165 && y < 195) {
                if (std::abs(dx) < 45) index = 4;
            }
            image.pixels[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(index);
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
    // The pause and closing screens are dark: they show the lake at dusk.
    struct Menu {
        const char* name;
        int tint;
        bool dusk;
    };
    const Menu menus[] = {
        {"alku", 0, false},     {"menu", 30, false},      {"name", 60, false},
        {"load", 90, false},    {"pause", 110, true},     {"loppu", 70, true},
        {"results", 40, false}, {"cupres", 50, false},    {"records", 20, false},
        {"cup", 80, false},     {"challenge", 85, false}, {"challenge2", 100, false},
        {"ice", 95, false}};
    for (const Size& s : sizes)
        for (const Menu& m : menus)
            if (write_background(root, std::string(s.folder) + "/" + m.name + ".pcx", s.w, s.h,
                                 m.name, m.tint, m.dusk) != 0)
                return 1;
    if (write_invalid(root, "gfx/editors/objedit/invalid.pcx") != 0) return 1;
    if (write_trophy(root, "gfx/txt/misc/pocal.pcx") != 0) return 1;
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("pictures", write_pictures);
