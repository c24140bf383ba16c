// The record pictures of the records screens:
// - gfx/obj/misc/RecBack.obj: the back plate, a 285 x 380 quad centred on its
//   origin (vertices 0..3 from the top left clockwise), textured from slot 0,
//   whose corners the scene points at a window of the background;
// - gfx/obj/misc/RecBorder.obj: the frame around it, its vertices 0 to 3 the
//   picture's outer corners (top right, top left, bottom left, bottom right:
//   the logo goes by corner 1, the caption by corner 2, the share button by
//   corner 3), then the four inner corners;
// - gfx/obj/misc/RecScaleAlpha.obj: the scale bar, a strip from y -10 (light)
//   to 80 (heavy) with tick marks, left of the fish;
// - gfx/obj/misc/RecScalePin.obj: the pin that marks the weight on it;
// - gfx/txt/rec/RecPic_N_1..3.pcx (clear sky) and RecPic_S_1..3.pcx (snow or
//   clouds): 256 x 256 backgrounds, a sky over a snowy lake with a shore;
// - gfx/spr/LogoTilt.spr: the tilted logo of an exported picture;
// - gfx/spr/share100.spr: the share button, frames normal, highlighted,
//   disabled and pressed.
// All 8-bit; sprite index 254 is transparent.
#include <algorithm>
#include <cmath>
#include <string>

#include "content_common.h"
#include "generator.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t CLEAR = 254;

int flat_texture(const fs::path& root, const std::string& path, Rgb colour, Rgb edge) {
    pcx image;
    if (image.create_virtual(16, 16, "rec", 8) != 0) return -1;
    set_palette_entry(image, 0, colour);
    set_palette_entry(image, 1, edge);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.pixels[static_cast<size_t>(y) * 16 + x] = (y % 4 == 0) ? 1 : 0;
    return write_picture(root, path, image);
}

// A quad of four vertices (clockwise from the top left) with the texel
// rectangle of the slot.
void quad(TexelMesh& m, int a, int b, int c, int d, int32_t u0, int32_t v0, int32_t u1,
          int32_t v1) {
    const int32_t t1[3][2] = {{u0, v0}, {u1, v0}, {u1, v1}};
    const int32_t t2[3][2] = {{u0, v0}, {u1, v1}, {u0, v1}};
    m.tri_uv(a, b, c, t1);
    m.tri_uv(a, c, d, t2);
}

int write_back_plate(const fs::path& root) {
    TexelMesh m;
    m.textures = {"gfx\\txt/rec/RecPic_N_1.pcx"};
    const int a = m.vertex(-142, -190, 0), b = m.vertex(143, -190, 0);
    const int c = m.vertex(143, 190, 0), d = m.vertex(-142, 190, 0);
    quad(m, a, b, c, d, 100, 15, 200, 148);
    return write_object_file(root, "gfx\\obj/misc/RecBack.obj", m);
}

int write_border(const fs::path& root) {
    TexelMesh m;
    m.textures = {"gfx\\txt/rec/RecBorder.pcx"};
    // The plate at 3.8 is 1083 x 1444 units; the border is drawn at 4.56.
    const int32_t ix = 119, iy = 159, ox = 128, oy = 168;
    // Outer corners: top right, top left, bottom left, bottom right.
    const int tr = m.vertex(ox, -oy, -1), tl = m.vertex(-ox, -oy, -1);
    const int bl = m.vertex(-ox, oy, -1), br = m.vertex(ox, oy, -1);
    const int itl = m.vertex(-ix, -iy, -1), itr = m.vertex(ix, -iy, -1);
    const int ibr = m.vertex(ix, iy, -1), ibl = m.vertex(-ix, iy, -1);
    quad(m, tl, tr, itr, itl, 1, 1, 14, 14);
    quad(m, itr, tr, br, ibr, 1, 1, 14, 14);
    quad(m, ibl, ibr, br, bl, 1, 1, 14, 14);
    quad(m, tl, itl, ibl, bl, 1, 1, 14, 14);
    return write_object_file(root, "gfx\\obj/misc/RecBorder.obj", m);
}

int write_scale_bar(const fs::path& root) {
    TexelMesh m;
    m.textures = {"gfx\\txt/rec/RecScale.pcx"};
    const int a = m.vertex(-134, -14, -2), b = m.vertex(-122, -14, -2);
    const int c = m.vertex(-122, 84, -2), d = m.vertex(-134, 84, -2);
    quad(m, a, b, c, d, 1, 1, 14, 14);
    return write_object_file(root, "gfx\\obj/misc/RecScaleAlpha.obj", m);
}

int write_pin(const fs::path& root) {
    TexelMesh m;
    m.textures = {"gfx\\txt/rec/RecPin.pcx"};
    const int tip = m.vertex(-122, 0, -3), up = m.vertex(-114, -4, -3),
              down = m.vertex(-114, 4, -3);
    const int32_t uv[3][2] = {{2, 2}, {12, 2}, {12, 12}};
    m.tri_uv(tip, up, down, uv);
    return write_object_file(root, "gfx\\obj/misc/RecScalePin.obj", m);
}

// A sky over a snowy lake with a dark shore line; the S set is greyer.
int write_background(const fs::path& root, bool snowy, int n) {
    pcx image;
    if (image.create_virtual(256, 256, "recpic", 8) != 0) return -1;
    for (int i = 0; i < 64; ++i) {
        const Rgb sky = snowy ? Rgb{120 + i, 128 + i, 140 + i} : Rgb{60 + i, 110 + i, 200 + i / 2};
        set_palette_entry(image, i, sky);
        set_palette_entry(image, 64 + i, {190 + i, 200 + i / 2 + i / 4, 215 + i / 2});
        set_palette_entry(image, 128 + i, {20 + i / 2, 46 + i / 2, 30 + i / 3});
    }
    const int horizon = 90 + n * 12;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint32_t h = content_hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                            static_cast<uint32_t>(n * 7 + (snowy ? 3 : 0)));
            const double wave = std::sin(x * 0.05 + n) * 6 + std::sin(x * 0.13) * 3;
            uint8_t c;
            if (y < horizon - 14 + wave)
                c = static_cast<uint8_t>(std::clamp(63 - y * 63 / horizon, 0, 63));
            else if (y < horizon + wave * 0.3)
                c = static_cast<uint8_t>(128 + (h % 24));
            else
                c = static_cast<uint8_t>(
                    64 + std::clamp((y - horizon) / 3 + static_cast<int>(h % 6), 0, 63));
            image.pixels[static_cast<size_t>(y) * 256 + x] = c;
        }
    const std::string path = std::string("gfx\\txt/rec/RecPic_") + (snowy ? "S" : "N") + "_" +
                             std::to_string(n) + ".pcx";
    return write_picture(root, path, image);
}

int write_logo(const fs::path& root) {
    const Rgb colours[] = {{0, 48, 156}, {255, 255, 255}, {220, 160, 50}};
    SpriteCanvas c(blank_sprite(96, 40, 1, CLEAR, colours, 3));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 96; ++x) {
            // A slanted badge.
            const int shift = (40 - y) / 4;
            if (x >= shift + 2 && x < 86 + shift) c.put(0, x, y, 0);
        }
    for (int i = 0; i < 3; ++i) {
        const double x0 = 20 + i * 22;
        c.line(0, x0, 30, x0 + 8, 10, 2.2, 1);
        c.line(0, x0 + 8, 10, x0 + 16, 30, 2.2, i == 1 ? 2 : 1);
    }
    return write_sprite(root, "gfx\\spr/LogoTilt.spr", c.image);
}

int write_share(const fs::path& root) {
    const Rgb colours[] = {
        {0, 48, 156}, {100, 100, 255}, {140, 140, 140}, {0, 30, 100}, {255, 255, 255}};
    SpriteCanvas c(blank_sprite(48, 48, 4, CLEAR, colours, 5));
    for (int f = 0; f < 4; ++f) {
        const uint8_t fill = f == 1 ? 1 : f == 2 ? 2 : f == 3 ? 3 : 0;
        c.disc(f, 24, 24, 22, fill);
        // Three linked dots: the usual share mark.
        c.line(f, 16, 24, 31, 15, 1.6, 4);
        c.line(f, 16, 24, 31, 33, 1.6, 4);
        c.disc(f, 16, 24, 5, 4);
        c.disc(f, 31, 15, 5, 4);
        c.disc(f, 31, 33, 5, 4);
    }
    return write_sprite(root, "gfx\\spr/share100.spr", c.image);
}

int write_record_pictures(const fs::path& root) {
    int result = 0;
    result |= write_back_plate(root);
    result |= write_border(root);
    result |= write_scale_bar(root);
    result |= write_pin(root);
    result |= flat_texture(root, "gfx\\txt/rec/RecBorder.pcx", {246, 242, 230}, {226, 220, 204});
    result |= flat_texture(root, "gfx\\txt/rec/RecScale.pcx", {250, 250, 250}, {30, 30, 30});
    result |= flat_texture(root, "gfx\\txt/rec/RecPin.pcx", {210, 30, 30}, {160, 20, 20});
    for (int n = 1; n <= 3; ++n) {
        result |= write_background(root, false, n);
        result |= write_background(root, true, n);
    }
    result |= write_logo(root);
    result |= write_share(root);
    return result != 0 ? 1 : 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("record_pictures", write_record_pictures);
