// The widget pictures of the menus: check boxes (gfx/spr/check, two styles,
// each checked, unchecked and both disabled), scroll arrows in four colours
// (gfx/spr/scroll, each active and disabled, and the blinking down arrow),
// slider knobs and the slider tooltip (gfx/spr/slider), the icons of the
// on-screen keyboard (gfx/spr/keyboard), the banner of a host's records
// page in the lobby (gfx/spr/HostTop0.spr and HostTop1.spr, narrow and wide
// screens), the pie texture
// (gfx/txt/misc/pie.pcx) and the
// two advertisement pictures of the loading screens in the three menu
// picture sizes. 8-bit sprites with palette index 254 transparent.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content_common.h"
#include "generator.h"
#include "render/pcx.h"
#include "render/sprite_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t CLEAR = 254;
// Palette of every widget sprite.
enum : uint8_t {
    INK = 1,   // black
    PAPER,     // white
    GREY,      // disabled face
    DARK_GREY, // disabled edge
    YELLOW,
    GREEN,
    BLUE,
    SILVER,
    GLOW,
    KNOB,
    KNOB_EDGE,
    KNOB_SELECTED,
    PALETTE_USED
};
const Rgb kColours[PALETTE_USED] = {
    {0, 0, 0},       {0, 0, 0},     {255, 255, 255}, {150, 150, 150}, {90, 90, 90},
    {255, 255, 154}, {0, 190, 115}, {189, 190, 255}, {200, 200, 210}, {255, 240, 120},
    {206, 232, 255}, {40, 60, 90},  {255, 255, 156}};

SprImage blank(int w, int h, int frames = 1) {
    return blank_sprite(w, h, frames, CLEAR, kColours, PALETTE_USED);
}

void put(SprImage& image, int frame, int x, int y, uint8_t index) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    image.pixels[(static_cast<size_t>(frame) * image.height + y) * image.width + x] = index;
}

void rect(SprImage& image, int frame, int x0, int y0, int x1, int y1, uint8_t index) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            put(image, frame, x, y, index);
}

void frame_rect(SprImage& image, int frame, int x0, int y0, int x1, int y1, uint8_t index) {
    for (int x = x0; x < x1; ++x) {
        put(image, frame, x, y0, index);
        put(image, frame, x, y1 - 1, index);
    }
    for (int y = y0; y < y1; ++y) {
        put(image, frame, x0, y, index);
        put(image, frame, x1 - 1, y, index);
    }
}

void disc(SprImage& image, int frame, double cx, double cy, double r, uint8_t index) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) put(image, frame, x, y, index);
        }
}

// A thick line from (x0, y0) to (x1, y1).
void stroke(SprImage& image, int frame, double x0, double y0, double x1, double y1, double width,
            uint8_t index) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double vx = x1 - x0, vy = y1 - y0;
            double t = ((px - x0) * vx + (py - y0) * vy) / (vx * vx + vy * vy);
            t = std::fmax(0.0, std::fmin(1.0, t));
            const double dx = px - (x0 + t * vx), dy = py - (y0 + t * vy);
            if (dx * dx + dy * dy <= width * width / 4) put(image, frame, x, y, index);
        }
}

// A check box: 20 x 20, light face and dark frame, a tick when checked.
SprImage check_box(bool checked, bool disabled, bool bold) {
    SprImage image = blank(20, 20);
    rect(image, 0, 1, 1, 19, 19, disabled ? GREY : PAPER);
    frame_rect(image, 0, 0, 0, 20, 20, disabled ? DARK_GREY : INK);
    if (bold) frame_rect(image, 0, 1, 1, 19, 19, disabled ? DARK_GREY : INK);
    if (checked) {
        const uint8_t tick = disabled ? DARK_GREY : INK;
        stroke(image, 0, 4, 10, 8, 15, bold ? 3.5 : 2.5, tick);
        stroke(image, 0, 8, 15, 16, 4, bold ? 3.5 : 2.5, tick);
    }
    return image;
}

// A scroll arrow button: 31 x 31, a triangle pointing up or down.
SprImage arrow(bool up, uint8_t face, bool disabled, bool glow) {
    SprImage image = blank(31, 31);
    rect(image, 0, 1, 1, 30, 30, disabled ? static_cast<uint8_t>(GREY) : face);
    frame_rect(image, 0, 0, 0, 31, 31, disabled ? DARK_GREY : INK);
    if (glow) frame_rect(image, 0, 1, 1, 30, 30, GLOW);
    for (int row = 0; row < 11; ++row) {
        const int y = up ? 10 + row : 20 - row;
        rect(image, 0, 15 - row, y, 16 + row, y + 1, disabled ? DARK_GREY : INK);
    }
    return image;
}

// A slider knob of five frames: 0 selected, 1..3 in between, 4 normal.
SprImage knob(int size) {
    SprImage image = blank(size, size, 5);
    for (int f = 0; f < 5; ++f) {
        disc(image, f, size / 2.0, size / 2.0, size / 2.0, KNOB_EDGE);
        disc(image, f, size / 2.0, size / 2.0, size / 2.0 - 2, f == 0 ? KNOB_SELECTED : KNOB);
    }
    return image;
}

SprImage tooltip() {
    SprImage image = blank(30, 24);
    rect(image, 0, 0, 0, 30, 18, PAPER);
    frame_rect(image, 0, 0, 0, 30, 18, INK);
    for (int row = 0; row < 6; ++row)
        rect(image, 0, 12 + row / 2, 18 + row, 18 - row / 2, 19 + row, INK);
    return image;
}

// The lobby's records banner: a framed blue board with a trophy at the left
// and lines of "text" beside it.
SprImage records_banner(int w, int h) {
    SprImage image = blank(w, h);
    rect(image, 0, 0, 0, w, h, BLUE);
    frame_rect(image, 0, 0, 0, w, h, INK);
    frame_rect(image, 0, 2, 2, w - 2, h - 2, PAPER);
    const int u = h / 10;
    // The trophy: a cup, its stem and foot.
    rect(image, 0, 3 * u, 2 * u, 7 * u, 5 * u, GLOW);
    rect(image, 0, 2 * u, 2 * u, 8 * u, 3 * u, GLOW);
    rect(image, 0, 9 * u / 2, 5 * u, 11 * u / 2, 7 * u, GLOW);
    rect(image, 0, 3 * u, 7 * u, 7 * u, 8 * u, GLOW);
    for (int line = 0; line < 3; ++line) {
        const int y = (2 + 2 * line) * u + u / 2;
        rect(image, 0, 10 * u, y, w - 3 * u - line * 4 * u, y + u, PAPER);
    }
    return image;
}

// The keyboard icons: 24 x 24 white line drawings.
SprImage key_icon(const std::string& name) {
    SprImage image = blank(24, 24);
    const double w = 2.5;
    if (name == "close") {
        stroke(image, 0, 5, 5, 19, 19, w, PAPER);
        stroke(image, 0, 19, 5, 5, 19, w, PAPER);
    } else if (name == "shift") {
        stroke(image, 0, 12, 3, 3, 12, w, PAPER);
        stroke(image, 0, 12, 3, 21, 12, w, PAPER);
        stroke(image, 0, 8, 12, 8, 20, w, PAPER);
        stroke(image, 0, 16, 12, 16, 20, w, PAPER);
        stroke(image, 0, 8, 20, 16, 20, w, PAPER);
    } else if (name == "back") {
        stroke(image, 0, 3, 12, 10, 5, w, PAPER);
        stroke(image, 0, 3, 12, 10, 19, w, PAPER);
        stroke(image, 0, 3, 12, 21, 12, w, PAPER);
    } else {
        // Arrows: a shaft and a head pointing the named way.
        const double dirs[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        const int d = name == "left" ? 0 : name == "right" ? 1 : name == "up" ? 2 : 3;
        const double dx = dirs[d][0], dy = dirs[d][1];
        const double tipX = 12 + 9 * dx, tipY = 12 + 9 * dy;
        stroke(image, 0, 12 - 9 * dx, 12 - 9 * dy, tipX, tipY, w, PAPER);
        stroke(image, 0, tipX, tipY, tipX - 6 * dx - 6 * dy, tipY - 6 * dy - 6 * dx, w, PAPER);
        stroke(image, 0, tipX, tipY, tipX - 6 * dx + 6 * dy, tipY - 6 * dy + 6 * dx, w, PAPER);
    }
    return image;
}

// The pie texture: a 64 x 64 disc with a light rim and a blue inside.
int write_pie(const fs::path& root) {
    pcx image;
    if (image.create_virtual(64, 64, "pie", 8) != 0) return -1;
    set_palette_entry(image, 0, Rgb{0, 0, 0});
    set_palette_entry(image, 1, Rgb{70, 120, 200});
    set_palette_entry(image, 2, Rgb{220, 235, 255});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            const double r = std::sqrt(dx * dx + dy * dy);
            image.pixels[static_cast<size_t>(y) * 64 + x] = r > 28 ? 2 : 1;
        }
    return write_picture(root, "gfx\\txt/misc/pie.pcx", image);
}

// An advertisement picture: a coloured plate with stripes.
// An advertisement picture of our own: a framed gradient of the two colours
// with a fish leaping out of an ice hole.
int write_advert(const fs::path& root, const std::string& path, int w, int h, Rgb a, Rgb b) {
    pcx image;
    if (image.create_virtual(w, h, "advert", 8) != 0) return -1;
    constexpr int STEPS = 16, FRAME = 16, FISH = 17, HOLE = 18;
    for (int i = 0; i < STEPS; ++i)
        set_palette_entry(image, i,
                          {static_cast<uint8_t>(a.r + (b.r - a.r) * i / (STEPS - 1)),
                           static_cast<uint8_t>(a.g + (b.g - a.g) * i / (STEPS - 1)),
                           static_cast<uint8_t>(a.b + (b.b - a.b) * i / (STEPS - 1))});
    set_palette_entry(image, FRAME, {235, 240, 250});
    set_palette_entry(image, FISH, {250, 245, 215});
    set_palette_entry(image, HOLE, {20, 30, 45});
    const int border = std::max(2, h / 40);
    // The fish's body is an ellipse tilted upwards, its tail a triangle behind.
    const double cx = w * 0.55, cy = h * 0.42, rx = w * 0.16, ry = h * 0.13;
    const double tilt = -0.35, cs = std::cos(tilt), sn = std::sin(tilt);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t colour = static_cast<uint8_t>(y * STEPS / h);
            const double dx = x - cx, dy = y - cy;
            const double u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
            const bool body = (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0;
            const double t = -u - rx * 0.85; // behind the body
            const bool tail = t >= 0 && t <= rx * 0.5 && std::abs(v) <= t * 0.9;
            const double hx = (x - w * 0.34) / (w * 0.12), hy = (y - h * 0.8) / (h * 0.07);
            if (hx * hx + hy * hy <= 1.0) colour = HOLE;
            if (body || tail) colour = FISH;
            if (x < border || y < border || x >= w - border || y >= h - border) colour = FRAME;
            image.pixels[static_cast<size_t>(y) * w + x] = colour;
        }
    return write_picture(root, path, image);
}

int write_menu_widgets(const fs::path& root) {
    int result = 0;
    const std::string check = "gfx\\spr/check/";
    for (int i = 0; i < 4; ++i) {
        const bool checked = i % 2 == 1, disabled = i >= 2;
        const std::string n = std::to_string(i);
        result |=
            write_sprite(root, check + "chk_b" + n + ".spr", check_box(checked, disabled, false));
        result |=
            write_sprite(root, check + "chk_bb" + n + ".spr", check_box(checked, disabled, true));
    }
    const std::string scroll = "gfx\\spr/scroll/";
    const struct {
        const char* prefix;
        uint8_t face;
    } styles[] = {{"y", YELLOW}, {"g", GREEN}, {"b", BLUE}, {"s", SILVER}};
    for (const auto& s : styles)
        for (bool up : {true, false})
            for (bool disabled : {false, true}) {
                const std::string name = std::string(s.prefix) + (up ? "_up_" : "_down_") +
                                         (disabled ? "d" : "a") + ".spr";
                result |= write_sprite(root, scroll + name, arrow(up, s.face, disabled, false));
            }
    result |= write_sprite(root, scroll + "s_blink_down_a.spr", arrow(false, SILVER, false, true));
    result |= write_sprite(root, "gfx\\spr/slider/tiny_f.spr", knob(16));
    result |= write_sprite(root, "gfx\\spr/slider/tiny_p.spr", knob(12));
    result |= write_sprite(root, "gfx\\spr/slider/tooltip.spr", tooltip());
    for (const char* icon : {"close", "shift", "back", "left", "right", "up", "down"})
        result |=
            write_sprite(root, std::string("gfx\\spr\\keyboard\\") + icon + ".spr", key_icon(icon));
    result |= write_pie(root);
    result |= write_sprite(root, "gfx\\spr/HostTop0.spr", records_banner(200, 50));
    result |= write_sprite(root, "gfx\\spr/HostTop1.spr", records_banner(400, 100));
    const struct {
        const char* folder;
        int w, h;
    } sizes[] = {{"gfx\\pic/menu/", 240, 90},
                 {"gfx\\pic/menu/1280x720/", 400, 150},
                 {"gfx\\pic/menu/1920x1080/", 600, 225}};
    for (const auto& s : sizes) {
        result |= write_advert(root, std::string(s.folder) + "sarvelo_net.pcx", s.w, s.h,
                               {30, 60, 110}, {60, 110, 170});
        result |= write_advert(root, std::string(s.folder) + "vt_mobile.pcx", s.w, s.h,
                               {110, 60, 30}, {170, 120, 60});
    }
    return result != 0 ? 1 : 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("menu_widgets", write_menu_widgets);
