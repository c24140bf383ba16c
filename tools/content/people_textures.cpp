// Textures of the people and the crow, drawn here and written with the game's
// own 8-bit writer (so they carry the program's marker).
//
// Every clothes texture of the figures ("gfx\txt/hum/hum_tex%d.pcx",
// "gfx\txt/hum2/new_hum%02d.pcx", "gfx\txt/hum/add_hum_%02d.pcx") has the
// same 128 x 128 layout (the regions of people_models.cpp) in its own
// colours. The palette is in groups of 16 shades; index 254 (transparent)
// is never used.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content_common.h"
#include "generator.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

// Group g holds 16 shades of a colour, 0 darkest, 15 lightest.
void set_group(pcx& image, int group, Rgb c) {
    for (int s = 0; s < 16; ++s) {
        const double k = 0.45 + s * 0.055; // 0.45 .. 1.275
        // Shade 10 is the given colour itself, lower ones are darker and higher ones lighter.
        // Bright channels hit the limit: 230 becomes 103 at shade 0 and 293, cut to 255, at shade
        // 15.
        auto ch = [k](int v) { return std::clamp(static_cast<int>(v * k), 0, 255); };
        set_palette_entry(image, group * 16 + s, {ch(c.r), ch(c.g), ch(c.b)});
    }
}

void put(pcx& image, int x, int y, int group, int shade) {
    // Pixels outside the picture are dropped silently, so a pattern may overlap an edge.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    // Clamping the shade keeps noise inside the group's own 16 entries; without it, a shade of 16
    // would show the darkest colour of the next group.
    image.pixels[static_cast<size_t>(y) * image.width + x] =
        static_cast<uint8_t>(group * 16 + std::clamp(shade, 0, 15));
}

// Fills a rectangle with a shade and a little cloth noise.
void fill(pcx& image, int x0, int y0, int x1, int y1, int group, int shade, uint32_t seed,
          int noise = 2) {
    // The right and bottom bounds are exclusive, so neighbouring regions can share a coordinate.
    // The noise is centred for even values: 2 gives -1..1 and 6 gives -3..3, while 1 gives 0..1
    // and 0 a flat area.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            put(image, x, y, group,
                shade + static_cast<int>(content_hash(x, y, seed) % (noise + 1)) - noise / 2);
}

// The values are palette group numbers, so G_LIGHT, the tenth, covers entries 144 to 159. Nothing
// above 159 is drawn in a clothes texture.
enum Group {
    G_JACKET,
    G_TROUSERS,
    G_SKIN,
    G_HAIR,
    G_BOOTS,
    G_MITTENS,
    G_HAT,
    G_SCARF,
    G_DARK,
    G_LIGHT
};

// Serves for mittens and scarves as well as jackets, so a change to this list shifts the colours
// of all three.
const Rgb kJackets[] = {{200, 40, 36},  {40, 80, 170},   {40, 120, 60},   {230, 120, 30},
                        {220, 190, 40}, {50, 50, 56},    {130, 130, 136}, {90, 100, 50},
                        {110, 50, 130}, {210, 210, 214}, {30, 140, 170},  {150, 60, 40}};
const Rgb kTrousers[] = {{30, 40, 80}, {36, 36, 40},  {40, 70, 40},  {90, 90, 96},
                         {90, 60, 36}, {50, 80, 140}, {120, 110, 80}};
const Rgb kSkins[] = {{230, 190, 160}, {210, 165, 130}, {240, 205, 180}, {180, 130, 95}};
const Rgb kHair[] = {{220, 190, 110}, {110, 70, 40}, {40, 30, 26}, {170, 80, 40}, {170, 170, 170}};
const Rgb kHats[] = {{200, 30, 30},  {30, 30, 120}, {240, 240, 240}, {40, 40, 40},
                     {230, 160, 20}, {20, 110, 50}, {120, 30, 90}};

template <class T, size_t N> const T& pick(const T (&list)[N], uint32_t v) {
    // The remainder makes every number a valid index. Adding or removing a list entry changes
    // which colour most seeds get.
    return list[v % N];
}

// One appearance's clothes texture; seed decides the colours and patterns.
int write_clothes(const fs::path& root, const std::string& path, uint32_t seed) {
    pcx image;
    if (image.create_virtual(128, 128, "hum", 8) != 0) return -1;
    // Blackens all 256 entries first, so those outside the ten groups have a defined colour.
    for (int i = 0; i < 256; ++i)
        image.palette[i][0] = image.palette[i][1] = image.palette[i][2] = 0;
    // Every choice below comes from this one number, each using it shifted by a different amount,
    // so one seed gives one fixed outfit.
    const uint32_t h = content_hash(seed, 7, 1234);
    set_group(image, G_JACKET, pick(kJackets, h));
    set_group(image, G_TROUSERS, pick(kTrousers, h >> 4));
    set_group(image, G_SKIN, pick(kSkins, h >> 8));
    set_group(image, G_HAIR, pick(kHair, h >> 11));
    set_group(image, G_BOOTS, {60, 45, 35});
    // The added 3, like the 5 for the scarf, shifts the pick within the jacket list.
    set_group(image, G_MITTENS, pick(kJackets, (h >> 14) + 3));
    set_group(image, G_HAT, pick(kHats, h >> 18));
    set_group(image, G_SCARF, pick(kJackets, (h >> 22) + 5));
    set_group(image, G_DARK, {40, 36, 34});
    set_group(image, G_LIGHT, {240, 240, 236});
    // Two single bits, giving four combinations of stripe and reflector.
    const bool stripes = (h >> 26) & 1, reflector = (h >> 27) & 1;

    // Jacket (0..64, 0..64): a yoke, seams, and sometimes a reflector band.
    fill(image, 0, 0, 64, 64, G_JACKET, 9, seed);
    // Painted over the jacket's base. Throughout this function later fills cover earlier ones, so
    // the base of a region has to come before its details.
    fill(image, 0, 0, 64, 8, G_JACKET, 11, seed + 1);
    for (int y = 0; y < 64; ++y)
        put(image, 31, y, G_JACKET, 5);
    // Noise 0 keeps the band an even colour, so it stands out from the cloth.
    if (reflector) fill(image, 0, 40, 64, 44, G_LIGHT, 13, seed, 0);
    if (stripes) fill(image, 0, 20, 64, 24, G_SCARF, 10, seed, 0);
    // Trousers (64..128, 0..64): knee patches and seams.
    fill(image, 64, 0, 128, 64, G_TROUSERS, 8, seed + 2);
    fill(image, 64, 28, 128, 36, G_TROUSERS, 6, seed + 3);
    for (int y = 0; y < 64; ++y)
        put(image, 96, y, G_TROUSERS, 4);
    // Face (0..32, 64..96): fringe, brows, eyes, nose shade, mouth.
    fill(image, 0, 64, 32, 96, G_SKIN, 9, seed, 1);
    fill(image, 0, 64, 32, 70, G_HAIR, 8, seed + 4);
    // Brows and eyes are mirrored about the middle of the 32 pixel wide face: columns 7 to 9 match
    // 24 to 22.
    for (int x : {7, 8, 9, 22, 23, 24})
        put(image, x, 74, G_HAIR, 4);
    fill(image, 8, 77, 11, 80, G_DARK, 2, seed, 0);
    fill(image, 21, 77, 24, 80, G_DARK, 2, seed, 0);
    fill(image, 14, 81, 18, 86, G_SKIN, 7, seed, 0);
    fill(image, 11, 89, 21, 91, G_SKIN, 3, seed, 0);
    // Hair and head sides (32..64, 64..96).
    fill(image, 32, 64, 64, 88, G_HAIR, 8, seed + 5, 4);
    fill(image, 32, 88, 64, 96, G_SKIN, 8, seed, 1);
    // Boots (64..96, 64..96) with a light sole line.
    fill(image, 64, 64, 96, 96, G_BOOTS, 7, seed);
    fill(image, 64, 90, 96, 96, G_DARK, 3, seed, 0);
    // Mittens (96..128, 64..96).
    fill(image, 96, 64, 128, 96, G_MITTENS, 8, seed + 6, 3);
    fill(image, 96, 64, 128, 68, G_LIGHT, 11, seed, 0);
    // Hat (0..64, 96..128): knitted rows.
    for (int y = 96; y < 128; ++y)
        fill(image, 0, y, 64, y + 1, G_HAT, (y / 3) % 2 ? 8 : 11, seed + y, 1);
    // Covers the first six knitted rows with a light band, so it has to follow the loop.
    fill(image, 0, 96, 64, 102, G_LIGHT, 12, seed, 1);
    // Scarf and collar (64..128, 96..128).
    for (int y = 96; y < 128; ++y)
        fill(image, 64, y, 128, y + 1, G_SCARF, (y / 4) % 2 ? 7 : 10, seed + y, 1);
    return write_picture(root, path, image);
}

// Gear: auger metal and blade, red handles, the green pack, rod, scoop,
// straps and the marker's colour.
int write_gear(const fs::path& root, const std::string& path) {
    pcx image;
    if (image.create_virtual(64, 64, "hum_gear", 8) != 0) return -1;
    // The group numbers here are local to this picture and have nothing to do with the Group enum
    // of the clothes.
    set_group(image, 0, {170, 176, 186}); // metal
    set_group(image, 1, {200, 36, 30});   // handle
    set_group(image, 2, {60, 100, 60});   // pack
    set_group(image, 3, {30, 30, 30});    // rod
    set_group(image, 4, {230, 120, 30});  // scoop
    set_group(image, 5, {70, 60, 40});    // straps
    set_group(image, 6, {255, 220, 40});  // marker
    fill(image, 0, 0, 32, 16, 0, 9, 1);
    // Bands of two dark and two light rows, as y % 4 is 0 or 1 for the dark ones. The row number
    // doubles as seed, so the noise differs from row to row.
    for (int y = 16; y < 32; ++y)
        fill(image, 0, y, 32, y + 1, 0, (y % 4) < 2 ? 6 : 11, y);
    fill(image, 32, 0, 64, 32, 1, 9, 2);
    fill(image, 0, 32, 32, 64, 2, 8, 3);
    // A strap three rows high laid across the pack, drawn after it for that reason.
    fill(image, 0, 46, 32, 49, 5, 8, 4, 0);
    fill(image, 32, 32, 48, 48, 3, 6, 5);
    fill(image, 32, 44, 48, 48, 1, 10, 5, 0);
    fill(image, 48, 32, 64, 48, 4, 9, 6);
    fill(image, 32, 48, 48, 64, 5, 8, 7);
    fill(image, 48, 48, 64, 64, 6, 10, 8, 1);
    return write_picture(root, path, image);
}

int write_flat(const fs::path& root, const std::string& path, const char* name, int size, Rgb c,
               int shade) {
    pcx image;
    if (image.create_virtual(size, size, name, 8) != 0) return -1;
    set_group(image, 0, c);
    // Without noise every pixel gets the same palette entry. For the shadow's {40, 40, 60} at
    // shade 4 the factor is 0.67, which gives 26, 26, 40.
    fill(image, 0, 0, size, size, 0, shade, 9, 0);
    return write_picture(root, path, image);
}

// Head accessory textures: top half the crown, bottom half the band.
int write_accessory(const fs::path& root, const std::string& path, Rgb top, Rgb band, bool fur,
                    uint32_t seed) {
    pcx image;
    if (image.create_virtual(64, 64, "acc", 8) != 0) return -1;
    set_group(image, 0, top);
    set_group(image, 1, band);
    set_group(image, 2, {240, 240, 236});
    // Fur spreads the shades from 6 to 12 around the base of 9, cloth only from 8 to 10. The light
    // stripe below is for cloth only.
    fill(image, 0, 0, 64, 32, 0, 9, seed, fur ? 6 : 2);
    fill(image, 0, 32, 64, 64, 1, 9, seed + 1, fur ? 6 : 2);
    if (!fur) fill(image, 0, 44, 64, 48, 2, 12, seed, 0);
    return write_picture(root, path, image);
}

// The hooded crow: grey body, black head, wings and tail.
int write_crow(const fs::path& root, const std::string& path) {
    pcx image;
    if (image.create_virtual(64, 64, "varis", 8) != 0) return -1;
    set_group(image, 0, {140, 140, 146});
    set_group(image, 1, {36, 36, 40});
    set_group(image, 2, {60, 60, 66});
    fill(image, 0, 0, 32, 32, 0, 9, 1, 3);
    fill(image, 32, 0, 64, 32, 1, 7, 2, 2);
    fill(image, 40, 8, 44, 12, 2, 12, 3, 0); // eye
    // Every third row is darker, which suggests feathers; the rows in between share the lighter
    // shade.
    for (int y = 32; y < 64; ++y)
        fill(image, 0, y, 32, y + 1, 1, (y % 3) ? 7 : 5, y, 1);
    fill(image, 32, 32, 48, 48, 2, 6, 4, 1);
    fill(image, 48, 32, 64, 48, 2, 4, 5, 1);
    fill(image, 32, 48, 64, 64, 1, 6, 6, 1);
    return write_picture(root, path, image);
}

// Stops at the first picture that fails and returns 1; those written before it stay on disk. 0
// means that all were written.
int write_people_textures(const fs::path& root) {
    char name[64];
    auto ok = [](int r) { return r == 0; };
    // hum_tex%d: 16 (types 0 and below, 70..99), 3, 2 and 5..58 (types 3..56).
    for (int n = 2; n <= 58; ++n) {
        if (n == 4) continue;
        std::snprintf(name, sizeof name, "gfx/txt/hum/hum_tex%d.pcx", n);
        // The offsets 100, 300 and 500 keep the seeds of the three series apart: 102 to 158, 357
        // to 369 and 500 to 539. Number 57 occurs in two series and so gets a different seed in
        // each.
        if (!ok(write_clothes(root, name, 100 + n))) return 1;
    }
    for (int n = 57; n <= 69; ++n) {
        std::snprintf(name, sizeof name, "gfx/txt/hum2/new_hum%02d.pcx", n);
        if (!ok(write_clothes(root, name, 300 + n))) return 1;
    }
    for (int n = 0; n < 40; ++n) {
        std::snprintf(name, sizeof name, "gfx/txt/hum/add_hum_%02d.pcx", n);
        if (!ok(write_clothes(root, name, 500 + n))) return 1;
    }
    if (!ok(write_gear(root, "gfx/txt/hum/hum_gear.pcx"))) return 1;
    if (!ok(write_flat(root, "gfx/txt/hum/humshad.pcx", "humshad", 16, {40, 40, 60}, 4))) return 1;
    struct Acc {
        const char* file;
        Rgb top, band;
        bool fur;
    };
    const Acc accessories[] = {
        {"a_karva1.pcx", {110, 80, 50}, {90, 64, 40}, true},
        {"a_karva2.pcx", {40, 36, 34}, {30, 28, 26}, true},
        {"a_karva3.pcx", {200, 196, 186}, {170, 166, 156}, true},
        {"a_pipo1.pcx", {200, 30, 30}, {240, 240, 240}, false},
        {"a_pipo2.pcx", {30, 60, 160}, {220, 200, 40}, false},
        {"a_pipo3.pcx", {30, 120, 60}, {40, 40, 40}, false},
        {"a_lippis1.pcx", {220, 40, 30}, {230, 230, 230}, false},
        {"a_lippis2.pcx", {40, 40, 120}, {200, 200, 200}, false},
        {"a_lippis3.pcx", {230, 150, 20}, {40, 40, 40}, false},
        {"a_suikka1.pcx", {80, 90, 50}, {60, 70, 40}, false},
        {"a_suikka2.pcx", {50, 50, 60}, {180, 30, 30}, false},
    };
    // Counts up along the table, so the eleven accessories use 900 to 910. Inserting one in the
    // middle changes the noise of those after it.
    uint32_t seed = 900;
    for (const Acc& a : accessories)
        if (!ok(write_accessory(root, std::string("gfx/txt/hum2/") + a.file, a.top, a.band, a.fur,
                                seed++)))
            return 1;
    if (!ok(write_crow(root, "gfx/txt/animals/varis.pcx"))) return 1;
    return 0;
}

} // namespace

// The function is in the unnamed namespace and cannot be reached from other source files, so its
// registration has to stay in this one.
REGISTER_CONTENT_GENERATOR("people_textures", write_people_textures);
