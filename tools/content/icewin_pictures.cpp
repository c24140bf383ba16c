// The pictures of the ice-hole view for each screen class, written with the
// game's 8-bit writer: the frame (four borders: top, right, bottom, left;
// the view's size follows from them), the hole seen from above (small
// screens in four quarters, wide screens whole) for the 4-inch and 6-inch
// holes on normal and slippery ice, the ice rim in front of it (two ice
// pictures on small screens, the mask on wide ones, whose 10 x 10 patch at
// (0, 32) is plain ice for stretching), and the chat-pane picture of wide
// screens. Index 254 is transparent.
#include <algorithm>
#include <cmath>
#include <string>

#include "content_common.h"
#include "generator.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

constexpr int WATER = 0; // 0..63 deep to light water
constexpr int ICE = 64;  // 64..127 white-blue to grey-blue ice
constexpr int WOOD = 128;
constexpr int WOOD_LIGHT = 129;
constexpr int WOOD_DARK = 130;
constexpr int PANE = 131;
// 132..195: the near ice in front of the hole, the same white-blue on both
// ice kinds. The wide screens' one mask per hole size lies over it on normal
// and slippery ice alike, so it must not show where the mask ends.
constexpr int NEAR_ICE = 132;
// 196..227: the bore's ice wall, lit at the rim to wet and dark at the
// water; 228..243: the slush on the water, white-grey to wet grey-blue.
constexpr int WALL = 196;
constexpr int SLUSH = 228;
constexpr int CLEAR = 254;

void palette(pcx& image, bool slippery) {
    for (int i = 0; i < 256; ++i)
        set_palette_entry(image, i, {0, 0, 0});
    // Deep water dark green-blue, lighter where the light falls in.
    for (int i = 0; i < 64; ++i)
        set_palette_entry(image, WATER + i, {4 + i * 3 / 8, 18 + i * 7 / 8, 34 + i * 3 / 2});
    for (int i = 0; i < 32; ++i)
        set_palette_entry(image, WALL + i, {214 - i * 5, 232 - i * 4, 246 - i * 3});
    for (int i = 0; i < 16; ++i)
        set_palette_entry(image, SLUSH + i, {222 - i * 7, 228 - i * 6, 232 - i * 4});
    for (int i = 0; i < 64; ++i) {
        const Rgb c = slippery ? Rgb{200 - i, 222 - i / 2, 240 - i / 4}
                               : Rgb{240 - i, 246 - i / 2, 252 - i / 4};
        set_palette_entry(image, ICE + i, c);
        set_palette_entry(image, NEAR_ICE + i, {240 - i, 246 - i / 2, 252 - i / 4});
    }
    set_palette_entry(image, WOOD, {96, 70, 44});
    set_palette_entry(image, WOOD_LIGHT, {150, 114, 72});
    set_palette_entry(image, WOOD_DARK, {52, 36, 22});
    set_palette_entry(image, PANE, {24, 30, 44});
    set_palette_entry(image, CLEAR, {255, 0, 255});
}

struct Image {
    Image(int w, int h, bool slippery) {
        ok = picture.create_virtual(w, h, "icewin", 8) == 0;
        palette(picture, slippery);
    }
    void put(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
            picture.pixels[static_cast<size_t>(y) * picture.width + x] = static_cast<uint8_t>(c);
    }
    pcx picture;
    bool ok = false;
};

// A frame border: dark wood with a light inner edge and grain.
int write_border(const fs::path& root, const std::string& path, int w, int h) {
    Image im(w, h, false);
    if (!im.ok) return -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const int grain = (content_hash(x / 7, y, 3) & 7) == 0 ? WOOD_DARK : WOOD;
            im.put(x, y, edge ? WOOD_LIGHT : grain);
        }
    return write_picture(root, path, im.picture);
}

// The hole seen from above in picture coordinates of a fullW x fullH hole
// picture: an ellipse of water in the upper part with slush floating at its
// edge, the bore's ice wall seen in depth above it, the lip of the ice round
// the bore, and ice all round: the drill's shavings heaped round the hole,
// thickest in front where they were scraped, packed snow with drifts and
// boot prints filling the rest. Shades are dithered, so that no band shows
// where one shade meets the next.
struct HoleShape {
    HoleShape(int fullW, int fullH, int holeSize) : w(fullW), h(fullH) {
        cx = fullW / 2.0;
        cy = fullH * 0.36;
        rx = fullW * (holeSize == 0 ? 0.28 : 0.35);
        ry = fullH * (holeSize == 0 ? 0.24 : 0.30);
        // The bore's top edge: its near side meets the water's near edge, its
        // far side stands a wall's height above the water's far edge.
        wall = ry * 0.36;
        brx = rx * 1.07;
        bry = ry + wall / 2;
        bcy = cy - wall / 2;
    }
    double radius(int x, int y) const {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return std::sqrt(dx * dx + dy * dy);
    }
    // The distance from the bore's centre in its top edge's radii.
    double bore(int x, int y) const {
        const double dx = (x - cx) / brx, dy = (y - bcy) / bry;
        return std::sqrt(dx * dx + dy * dy);
    }
    // Inside the bore: the wall or the water, nothing of the ice.
    bool in_bore(int x, int y) const { return bore(x, y) < 1.0; }
    // A shade of `levels` spread over `spread` shades by noise, wide enough
    // that the screen's 16-bit colours step no band out of it.
    static int dithered(double shade, int x, int y, int levels, double spread) {
        const double n = ((content_hash(x, y, 31) % 1024) / 1023.0 - 0.5) * spread;
        return std::clamp(static_cast<int>(std::floor(shade + n + 0.5)), 0, levels - 1);
    }
    // The palette index at a point; the ice is the same wherever it is
    // drawn, so the rim in front meets the hole picture without a seam.
    int colour(int x, int y) const {
        const double u = x * 540.0 / w, v = y * 560.0 / h;
        const double r = radius(x, y);
        if (r < 1.0 && in_bore(x, y)) {
            // Slush: a frayed ring of wet ice chips along the water's edge
            // and a few floating lumps.
            const double fray =
                soft_noise(u / 9, v / 9, 41) * 0.07 + soft_noise(u / 3, v / 3, 42) * 0.03;
            const double lumps = soft_noise(u / 5, v / 5, 43);
            if (r > 0.93 - fray || (r > 0.6 && lumps > 0.9 - (r - 0.6) * 0.1)) {
                const double wet = std::clamp((0.98 - r) * 3.0, 0.0, 1.0);
                return SLUSH +
                       dithered(3 + wet * 8 + soft_noise(u / 2, v / 2, 44) * 5, x, y, 16, 2.0);
            }
            // Light falls in from above: brighter near the top of the hole,
            // deep and dark at its middle, with slow ripples.
            const double dy = (y - cy) / ry;
            const double ripple = soft_noise(u / 18, v / 7, 45) * 0.12;
            const double light = std::clamp(0.62 - r * 0.35 - dy * 0.18 + ripple, 0.0, 1.0);
            return WATER + dithered(light * 63, x, y, 64, 11.0);
        }
        if (in_bore(x, y)) {
            // The far wall, from the lip down to the water: lit at the top,
            // dark and wet at the water, darker towards its sides where it
            // turns away; the drill's spiral grooves slant across it.
            const double dx = (x - cx) / brx;
            const double across = std::sqrt(std::max(0.0, 1.0 - dx * dx));
            const double top = bcy - bry * across;
            const double wx = (x - cx) / rx;
            const double bottom =
                std::fabs(wx) < 1.0 ? cy - ry * std::sqrt(1.0 - wx * wx) : bcy + bry * across;
            const double depth = std::clamp((y - top) / std::max(1.0, bottom - top), 0.0, 1.0);
            const double groove = std::sin((v - top * 560.0 / h) * 0.9 + u * 0.12) * 1.6;
            double shade =
                depth * 22 + (1.0 - across) * 8 + groove + soft_noise(u / 4, v / 4, 46) * 3;
            if (depth > 0.9) shade = 29 - (depth - 0.9) * 20; // the wet band at the waterline
            return WALL + dithered(shade, x, y, 32, 3.0);
        }
        const double b = bore(x, y);
        const int base = near_ice(x, y) ? NEAR_ICE : ICE;
        // The lip of the ice round the bore: a dark line where it falls in,
        // then a bright rounded edge.
        const double lip = (b - 1.0) * std::min(brx, bry) * 540.0 / w;
        if (lip < 1.5) return WALL + 24;
        if (lip < 5.0) return base + dithered(4 + (lip - 1.5) * 2, x, y, 64, 2.0);
        return base + std::clamp(snow(x, y, b), 0, 63);
    }
    // The trodden snow where the fisher stands in front of the hole: an
    // ellipse round the mask's place at the bottom of the picture, its edge
    // frayed by noise, so that on slippery ice the bare ice shows beyond it.
    bool near_ice(int x, int y) const {
        const double u = x * 540.0 / w, v = y * 560.0 / h;
        const double du = (u - 297) / 215, dv = (v - 560) / 330;
        return du * du + dv * dv < 1.0 + 0.35 * soft_noise(u / 14, v / 14, 26);
    }
    // Shades added to white ice at a point outside the hole.
    int snow(int x, int y, double r) const {
        // Picture-size independent coordinates: the same look at every
        // screen class.
        const double u = x * 540.0 / w, v = y * 560.0 / h;
        // Soft drifts at two scales, a little greyer toward the front.
        const double drift =
            soft_noise(u / 70, v / 70, 21) * 15 + soft_noise(u / 22, v / 22, 22) * 7;
        int shade = static_cast<int>(drift + v / 560.0 * 10) + content_hash(x, y, 11) % 4;
        // Wind ripples across the drifts.
        const double ripple = std::sin(u * 0.11 + v * 0.05 + soft_noise(u / 40, v / 40, 23) * 6);
        if (ripple > 0.93) shade += 5;
        // The drill's shavings: a granular heap round the hole, reaching
        // farther in front (down the picture) than behind.
        const double dy = (y - bcy) / bry;
        const double reach = 0.55 + 0.9 * std::max(0.0, dy);
        const double heap = std::clamp(1.0 - (r - 1.0) / reach, 0.0, 1.0);
        const double lumps = soft_noise(u / 5, v / 5, 24);
        if (heap > 0 && lumps < heap * 0.9) {
            // Lumps lit on their upper side, shaded below.
            const double lit = soft_noise(u / 5, (v - 2) / 5, 24) - lumps;
            shade = 12 + static_cast<int>(heap * 18) + static_cast<int>(lit * 80) +
                    static_cast<int>(content_hash(x, y, 25) % 5);
        }
        // Boot prints on the near ice where the fisher stands and walks.
        for (const Print& p : kPrints) {
            const double px = (u - p.x) / 13, py = (v - p.y) / 24;
            const double d = px * px + py * py;
            // The pressed sole, deepest in its middle, and the shaded wall
            // of snow at its far end.
            if (d < 1.0)
                shade = std::max(shade, 26 + static_cast<int>((1.0 - d) * 12));
            else if (d < 1.4 && py < 0)
                shade = std::max(shade, 38);
        }
        // A few long thin scratches of sledges.
        for (uint32_t k = 0; k < 10; ++k) {
            const double px = content_hash(k, 0, 13) % 540, py = content_hash(k, 1, 13) % 560;
            const double angle = (content_hash(k, 2, 13) % 628) * 0.01;
            const double length = 60 + content_hash(k, 3, 13) % 200;
            const double ddx = u - px, ddy = v - py;
            const double along = ddx * std::cos(angle) + ddy * std::sin(angle);
            const double across = -ddx * std::sin(angle) + ddy * std::cos(angle);
            if (along > 0 && along < length && std::abs(across) < 0.7) shade += 8;
        }
        return shade;
    }
    struct Print {
        double x, y;
    };
    static constexpr Print kPrints[] = {{150, 470}, {196, 505}, {130, 540},
                                        {390, 455}, {430, 500}, {470, 540}};
    int w, h;
    double cx, cy, rx, ry;
    double wall, brx, bry, bcy;
};

// The part at (x0, y0) of the hole picture.
void hole_pixels(Image& im, int x0, int y0, const HoleShape& shape) {
    for (int y = 0; y < im.picture.height; ++y)
        for (int x = 0; x < im.picture.width; ++x)
            im.put(x, y, shape.colour(x + x0, y + y0));
}

int write_hole(const fs::path& root, const std::string& path, int w, int h, int holeSize,
               bool slippery) {
    Image im(w, h, slippery);
    if (!im.ok) return -1;
    hole_pixels(im, 0, 0, HoleShape(w, h, holeSize));
    return write_picture(root, path, im.picture);
}

int write_quarters(const fs::path& root, const std::string& folder, int holeSize, bool slippery) {
    const int qw = 201, qh = 181;
    const HoleShape shape(2 * qw, 2 * qh, holeSize);
    for (int i = 0; i < 4; ++i) {
        Image im(qw, qh, slippery);
        if (!im.ok) return -1;
        hole_pixels(im, (i % 2) * qw, (i / 2) * qh, shape);
        if (write_picture(root, folder + "inner" + std::to_string(i + 1) + ".pcx", im.picture) != 0)
            return -1;
    }
    return 0;
}

// The near ice in front of the hole, drawn over the underwater scene so
// that the lure and fish pass under the ice edge: the hole picture's own ice
// with its water cut out (transparent) along the hole's curve. (x0, y0) is
// the rim's place in the hole picture's coordinates. The rim reaches the
// ice area's right and bottom edges, so that only the plain ice left of it
// is stretched from its patch.
int write_rim(const fs::path& root, const std::string& path, int w, int h, bool slippery,
              const HoleShape& shape, int x0, int y0, bool plainPatch = false) {
    Image im(w, h, slippery);
    if (!im.ok) return -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.put(x, y, shape.in_bore(x + x0, y + y0) ? CLEAR : shape.colour(x + x0, y + y0));
    // The patch stretched over the ice beside the mask: one plain shade, so
    // that no stretched grain or rim shade shows as a block.
    if (plainPatch) {
        // The patch's shade is the mean of the ice it covers, so that it
        // does not show where the mask lies over the hole picture.
        int sum = 0;
        const int base = shape.near_ice(x0, y0 + 32) ? NEAR_ICE : ICE;
        for (int y = 32; y < 42; ++y)
            for (int x = 0; x < 10; ++x)
                sum += shape.colour(x + x0, y + y0) - base;
        for (int y = 32; y < 42; ++y)
            for (int x = 0; x < 10; ++x)
                im.put(x, y, base + sum / 100);
    }
    return write_picture(root, path, im.picture);
}

int write_chat(const fs::path& root, const std::string& path) {
    Image im(300, 180, false);
    if (!im.ok) return -1;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 300; ++x)
            im.put(x, y, x == 0 || y == 0 || x == 299 || y == 179 ? WOOD_LIGHT : PANE);
    return write_picture(root, path, im.picture);
}

struct WideClass {
    const char* folder;
    int viewW, viewH, b, e, rimW, rimH, maskX, maskY;
};

int write_icewin_pictures(const fs::path& root) {
    const std::string base = "gfx\\pic/icewin/";
    // Small screens: a 414 x 381 view.
    const int sw = 414, sh = 381;
    if (write_border(root, base + "border1.pcx", sw, 12) != 0) return 1;
    if (write_border(root, base + "border2.pcx", 6, sh - 23) != 0) return 1;
    if (write_border(root, base + "border3.pcx", sw, 11) != 0) return 1;
    if (write_border(root, base + "border4.pcx", 6, sh - 23) != 0) return 1;
    for (int slippery = 0; slippery < 2; ++slippery)
        for (int size = 0; size < 2; ++size) {
            const std::string folder =
                base + (size == 1 ? "6inch/" : "") + (slippery ? "mirror/" : "");
            if (write_quarters(root, folder, size, slippery) != 0) return 1;
            // The two ice pictures at (34, 201) and (287, 201) of the view; the
            // hole's quarters start at (6, 7).
            const HoleShape shape(402, 362, size);
            if (write_rim(root, folder + "icespr1.pcx", 100, 150, slippery, shape, 28, 194) != 0)
                return 1;
            if (write_rim(root, folder + "icespr2.pcx", 100, 150, slippery, shape, 281, 194) != 0)
                return 1;
        }
    const WideClass classes[] = {{"hires", 540, 560, 10, 18, 267, 200, 163, 335},
                                 {"hd", 810, 840, 15, 27, 401, 300, 244, 502}};
    for (const WideClass& c : classes) {
        const std::string folder = base + c.folder + "/";
        if (write_border(root, folder + "border1.pcx", c.viewW, c.e) != 0) return 1;
        if (write_border(root, folder + "border2.pcx", c.b, c.viewH - 2 * c.e) != 0) return 1;
        if (write_border(root, folder + "border3.pcx", c.viewW, c.e) != 0) return 1;
        if (write_border(root, folder + "border4.pcx", c.b, c.viewH - 2 * c.e) != 0) return 1;
        for (int size = 0; size < 2; ++size) {
            const std::string inch = size == 0 ? "4" : "6";
            for (int slippery = 0; slippery < 2; ++slippery)
                if (write_hole(root,
                               folder + "innerb_" + (slippery ? "slippery_" : "normal_") + inch +
                                   ".pcx",
                               c.viewW - 2 * c.b, c.viewH - 2 * c.b, size, slippery) != 0)
                    return 1;
            // The mask stands at (ox + 163, oy + 335) on large screens and
            // (ox + 244, oy + 502) on full-HD ones; the hole picture at b.
            const HoleShape shape(c.viewW - 2 * c.b, c.viewH - 2 * c.b, size);
            if (write_rim(root, folder + "Mask" + inch + ".pcx", c.rimW, c.rimH, false, shape,
                          c.maskX - c.b, c.maskY - c.b, true) != 0)
                return 1;
        }
    }
    if (write_chat(root, base + "hires/chat.pcx") != 0) return 1;
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("icewin_pictures", write_icewin_pictures);
