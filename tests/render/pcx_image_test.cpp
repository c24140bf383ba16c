// The pcx image: made images, pixel access and the conversions.
#include "render/pcx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../core/logged_lines.h"
#include "pcx_test_util.h"
#include "render/pcx_pixels.h"

namespace {

using namespace pcx_test;

// ---------------------------------------------------------------- the image

TEST_F(PcxTest, VirtualImages) {
    // Each case gives the depth asked for and the depth and format the image must end up with.
    // They differ in the 12-bit case, which is no depth of its own: the image becomes 8-bit
    // indexed and the call still returns 0.
    struct Case {
        int32_t bits;
        uint32_t format;
        int32_t storedBits;
    };
    const Case cases[] = {{8, PCX_FORMAT_INDEXED, 8},
                          {16, PCX_FORMAT_RGB565, 16},
                          {24, PCX_FORMAT_RGB24, 24},
                          {32, PCX_FORMAT_ARGB32, 32},
                          {12, PCX_FORMAT_INDEXED, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        pcx image;
        ASSERT_EQ(image.create_virtual(4, 4, "made", c.bits), 0);
        EXPECT_EQ(image.bits, c.storedBits);
        EXPECT_EQ(image.format, c.format);
        // Rows are stored without padding, so 4 x 4 pixels take 16, 32, 48 or 64 bytes, and all of
        // them start at zero.
        EXPECT_EQ(image.pixels, Bytes(16u * (c.storedBits / 8), 0));
        EXPECT_EQ(image.isVirtual, 1);
        EXPECT_STREQ(image.name, "made");
        // The palette of a made image is a grey ramp, entry i holding the value i. Tests that need
        // other colours have to set them after create_virtual.
        EXPECT_EQ(image.palette[200][0], 200);
        EXPECT_EQ(image.palette[200][2], 200);
    }
    // The five cases share one name and one log, so a count of one shows that the 12-bit case
    // complained and the four proper depths did not.
    EXPECT_EQ(count_of(log(), "Error in virtual PCX: invalid a_colorbits. Name:made\r\n"), 1u);

    // Sides from 1 to PCX_MAX_SIDE are accepted. One step past either end returns -1 and leaves no
    // pixels, and the same object can still be made properly afterwards.
    pcx big;
    EXPECT_EQ(big.create_virtual(PCX_MAX_SIDE + 1, 1, "big", 8), -1);
    EXPECT_EQ(big.data(), nullptr);
    EXPECT_EQ(big.create_virtual(0, 4, "none", 8), -1);
    const std::string longName(400, 'n');
    EXPECT_EQ(big.create_virtual(1, 1, longName.c_str(), 8), 0);
    // A name longer than the field is cut rather than refused: 400 characters become 255 and the
    // terminator.
    EXPECT_EQ(std::strlen(big.name), 255u);
}

// The bounds check works on the index y * width + x, not on x and y apart. A 3 x 2 image has the
// indices 0 to 5. The log is read several times without being emptied, so the expected counts add
// up from one step to the next.
TEST_F(PcxTest, PixelAccessIsBoundedAndLogged) {
    const char* line = "PCX get_data index out of range or data NULL!\r\n";
    pcx image;
    make_image(image, 3, 2, 8, PCX_FORMAT_INDEXED, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(image.get_data(2, 1), 6u); // index 5: the last pixel
    EXPECT_EQ(logged_times(debug_log_read(), line), 0);
    EXPECT_EQ(image.get_data(0, 2), 0u); // index 6 = width x height
    EXPECT_EQ(image.get_data(-1, 0), 0u);
    // Index 1 * 3 + 3 = 6 is outside. The refused store returns 0 just as a successful one does
    // further down, so a caller learns of it from the log and not from the result.
    EXPECT_EQ(image.set_data(3, 1, 9), 0);
    EXPECT_EQ(logged_times(debug_log_read(), line), 3);
    EXPECT_EQ(pixels_of(image), (Pixels{1, 2, 3, 4, 5, 6}));
    // An x beyond the row is still a pixel when the index lies inside.
    EXPECT_EQ(image.get_data(4, 0), 5u);
    // set_pixel_at takes the index itself. Outside indices are dropped without the log line, which
    // is why the next count rises by one and not by three.
    image.set_pixel_at(6, 9);
    image.set_pixel_at(-1, 9);
    EXPECT_EQ(pixels_of(image), (Pixels{1, 2, 3, 4, 5, 6}));

    pcx empty;
    EXPECT_EQ(empty.get_data(0, 0), 0u);
    // Three lines from before plus the one for reading an image that has no pixels.
    EXPECT_EQ(logged_times(debug_log_read(), line), 4);

    struct Case {
        int32_t bits;
        uint32_t value;
    };
    // The bytes of each value differ from one another, so a swapped byte order or a lost byte
    // would show when the value is read back.
    for (const Case& c : {Case{16, 0xBEEF}, Case{24, 0x123456}, Case{32, 0x89ABCDEF}}) {
        SCOPED_TRACE(c.bits);
        pcx pic;
        ASSERT_EQ(pic.create_virtual(2, 2, "t", c.bits), 0);
        EXPECT_EQ(pic.set_data(1, 1, c.value), 0);
        EXPECT_EQ(pic.get_data(1, 1), c.value);
        // Index 2 lies directly before the written index 3. It must still be zero, which catches a
        // store that is too wide or starts too early.
        EXPECT_EQ(pic.get_data(0, 1), 0u);
    }
    pcx rgb;
    ASSERT_EQ(rgb.create_virtual(1, 1, "t", 24), 0);
    rgb.set_data(0, 0, 0x123456);
    // 24-bit pixels lie in memory with the low byte first, so 0x123456 is stored as blue 0x56,
    // green 0x34, red 0x12.
    EXPECT_EQ(rgb.pixels, (Bytes{0x56, 0x34, 0x12}));
}

TEST_F(PcxTest, FillConvertsTheColourToTheFormat) {
    struct Case {
        int32_t bits;
        uint32_t format;
        uint32_t colour;
        uint32_t expected;
    };
    // The colour is given as 0xAARRGGBB and each part keeps its top bits. For 0x08FF8040 in
    // ARGB1555, alpha bit 27 is set (0x8000), red is 31 << 10, green 16 << 5 and blue 8, together
    // 0xFE08. In RGB565 the same colour parts give 31 << 11, 32 << 5 and 8, which is 0xFC08.
    const Case cases[] = {
        {16, PCX_FORMAT_ARGB1555, 0xFFFFFFFF, 0xFFFF},
        {16, PCX_FORMAT_ARGB1555, 0x80FFFFFF, 0x7FFF}, // alpha 0x80 lacks bit 27
        {16, PCX_FORMAT_ARGB1555, 0x08FF8040, 0xFE08},
        {16, PCX_FORMAT_RGB565, 0xFFFFFFFF, 0xFFFF},
        {16, PCX_FORMAT_RGB565, 0x00FF8040, 0xFC08},
        {16, PCX_FORMAT_ARGB4444, 0x80FF8040, 0x8F84},
        {8, PCX_FORMAT_INDEXED, 0x12345678, 0x78},
        {24, PCX_FORMAT_RGB24, 0x12345678, 0x345678},
        {32, PCX_FORMAT_ARGB32, 0x12345678, 0x12345678},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << std::hex << c.colour);
        pcx image;
        ASSERT_EQ(image.create_virtual(3, 1, "t", c.bits), 0);
        // create_virtual makes every 16-bit image RGB565, so the other 16-bit layouts have to be
        // set by hand afterwards. The storage stays right because the depth is the same.
        image.format = c.format;
        image.fill(c.colour);
        EXPECT_EQ(pixels_of(image), Pixels(3, c.expected));
    }
}

TEST_F(PcxTest, ColourKeyByFormat) {
    struct Case {
        const char* what;
        int32_t bits;
        uint32_t format;
        uint32_t key;
        bool bleed;
        Pixels before, after;
    };
    // The key is matched on colour with the pixel's own alpha ignored: 0xff00ff is 0x7C1F in
    // ARGB1555, and 0xFC1F matches too. Pixels that do not match become opaque. A matching one
    // becomes clear, and with a magenta key and no bleed in ARGB1555 it also turns grey, 16 in
    // each of the three fields, which is 0x4210. ARGB4444 and 32 bits have no such grey and keep
    // the key colour when nothing bleeds in.
    const Case cases[] = {
        {"ARGB1555 magenta becomes clear grey",
         16,
         PCX_FORMAT_ARGB1555,
         0xff00ff,
         false,
         {0x7C1F, 0x03E0, 0xFC1F},
         {0x4210, 0x83E0, 0x4210}},
        {"ARGB1555 another key keeps its colour",
         16,
         PCX_FORMAT_ARGB1555,
         0x00ff00,
         false,
         {0x7C1F, 0x83E0, 0x03E0},
         {0xFC1F, 0x03E0, 0x03E0}},
        {"ARGB1555 a key with alpha matches nothing",
         16,
         PCX_FORMAT_ARGB1555,
         0xFFFF00FF,
         false,
         {0x7C1F, 0x03E0},
         {0xFC1F, 0x83E0}},
        {"ARGB1555 bleeds from neighbours in place",
         16,
         PCX_FORMAT_ARGB1555,
         0xff00ff,
         true,
         {0x7C1F, 0x03E0, 0x7C1F},
         {0x03E0, 0x83E0, 0x03E0}},
        {"ARGB1555 bleed without neighbours",
         16,
         PCX_FORMAT_ARGB1555,
         0xff00ff,
         true,
         {0x7C1F},
         {0x4210}},
        {"ARGB4444 clears the alpha nibble",
         16,
         PCX_FORMAT_ARGB4444,
         0xff00ff,
         false,
         {0x0F0F, 0x1F0F, 0x0123},
         {0x0F0F, 0x0F0F, 0xF123}},
        {"32-bit always bleeds",
         32,
         PCX_FORMAT_ARGB32,
         0xff00ff,
         false,
         {0x00FF00FF, 0x12345678, 0xAAFF00FF},
         {0x00345678, 0xFF345678, 0x00345678}},
        {"32-bit without neighbours",
         32,
         PCX_FORMAT_ARGB32,
         0xff00ff,
         true,
         {0x55FF00FF},
         {0x00FF00FF}},
        {"RGB565 is left alone",
         16,
         PCX_FORMAT_RGB565,
         0xff00ff,
         true,
         {0xF81F, 0x07E0},
         {0xF81F, 0x07E0}},
        {"8 bits are left alone", 8, PCX_FORMAT_INDEXED, 0xff00ff, true, {1, 254}, {1, 254}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcx image;
        // The pictures are one row high, so a key pixel can take a colour from its left or right
        // only.
        make_image(image, static_cast<int32_t>(c.before.size()), 1, c.bits, c.format, c.before);
        image.apply_color_key(c.key, c.bleed);
        EXPECT_EQ(pixels_of(image), c.after);
        // At 32 bits the image also records the key it was given.
        if (c.bits == 32) {
            EXPECT_EQ(image.keyColour, c.key);
        }
    }
}

// The bleed on whole pictures, against the rule written out plainly: each
// key pixel in turn takes the colour bleed_neighbour finds among the pixels
// as they stand at that moment (those before it already changed).
TEST_F(PcxTest, ColourKeyBleedOfWholePicturesFollowsTheNeighbourRule) {
    const uint32_t key = 0xff00ff;
    for (const int32_t bits : {16, 32}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << bits << " bits, seed " << seed);
            // The sizes vary with the seed so that rows and columns do not line up the same way
            // each time: seed 1 gives 8 x 5 and seed 6 gives 6 x 10.
            const int32_t w = 5 + static_cast<int32_t>(seed * 3 % 17),
                          h = 4 + static_cast<int32_t>(seed % 9);
            Pixels before(static_cast<size_t>(w * h));
            // A small generator in unsigned arithmetic, where overflow simply wraps. The pictures
            // are the same on each run, so a failing seed can be repeated.
            uint32_t r = seed * 2654435761u;
            for (uint32_t& p : before) {
                r = r * 1103515245u + 12345u;
                // Mostly key, as glyph sheets are, with a few colours.
                const bool isKey = (r >> 16) % 5 != 0;
                // The 32-bit key pixels get varying alpha bits, which must not keep them from
                // matching. Setting the lowest bit keeps the other colours from being zero.
                if (bits == 16)
                    p = isKey ? 0x7C1F : ((r >> 8) & 0x7FFF) | 0x0001;
                else
                    p = isKey ? (0x00FF00FF | (r & 0x3F000000)) : ((r >> 4) & 0x00FFFFFF) | 0x1;
            }
            // The copy is changed in place while keyAt reads from it. Once a key pixel has taken a
            // neighbour's colour it no longer counts as key, so it can pass that colour on to
            // later pixels. Reading from `before` instead would give a different picture.
            Pixels expected = before;
            auto keyAt = [&](int64_t at) {
                return bits == 16 ? (expected[static_cast<size_t>(at)] & 0x7FFF) == 0x7C1F
                                  : (expected[static_cast<size_t>(at)] & 0xFFFFFF) == key;
            };
            for (int64_t i = 0; i < int64_t{w} * h; ++i) {
                uint32_t& p = expected[static_cast<size_t>(i)];
                if (!keyAt(i)) {
                    p |= bits == 16 ? 0x8000u : 0xFF000000u;
                    continue;
                }
                // The search works on indices: i is split into column i % w and row i / w, and the
                // result is the index of a pixel that is not key, or negative when there is none
                // near.
                const int64_t from = pcx_pixels::bleed_neighbour(
                    w, h, static_cast<int32_t>(i % w), static_cast<int32_t>(i / w),
                    [&](int64_t at) { return !keyAt(at); });
                // Without a neighbour the 16-bit pixel turns grey and from then on serves as a
                // source itself, while the 32-bit one keeps the key colour and stays a key pixel
                // for those after it.
                const uint32_t source = from >= 0 ? expected[static_cast<size_t>(from)] : p;
                if (bits == 16)
                    p = from >= 0 ? source & 0x7FFF : 0x4210;
                else
                    p = source & 0xFFFFFF;
            }
            pcx image;
            make_image(image, w, h, bits, bits == 16 ? PCX_FORMAT_ARGB1555 : PCX_FORMAT_ARGB32,
                       before);
            image.apply_color_key(key, true);
            EXPECT_EQ(pixels_of(image), expected);
        }
    }
}

TEST_F(PcxTest, AlphaLevelRecolourAndOpacity) {
    enum Op { ALPHA, RECOLOR, OPAQUE };
    struct Case {
        const char* what;
        Op op;
        uint32_t arg;
        int32_t bits;
        uint32_t format;
        Pixels before, after;
    };
    // An alpha of zero stays zero under both set_alpha and recolor, so clear parts of a picture
    // stay clear; make_opaque is the one that lifts it. ARGB1555 has a single alpha bit, so a
    // level either clears it (100) or leaves it (200). In ARGB4444 the level 0x80 becomes the
    // nibble 8, turning 0xF123 into 0x8123. RGB565 has no alpha: recolor replaces each pixel and
    // the other two change nothing.
    const Case cases[] = {
        {"ARGB1555 low level clears",
         ALPHA,
         100,
         16,
         PCX_FORMAT_ARGB1555,
         {0x8001, 0x0001},
         {0x0001, 0x0001}},
        {"ARGB1555 high level keeps",
         ALPHA,
         200,
         16,
         PCX_FORMAT_ARGB1555,
         {0x8001, 0x0001},
         {0x8001, 0x0001}},
        {"ARGB4444 level",
         ALPHA,
         0x80,
         16,
         PCX_FORMAT_ARGB4444,
         {0xF123, 0x0123},
         {0x8123, 0x0123}},
        {"32-bit level",
         ALPHA,
         0x40,
         32,
         PCX_FORMAT_ARGB32,
         {0xFF123456, 0x00123456},
         {0x40123456, 0x00123456}},
        {"RGB565 has no alpha", ALPHA, 0, 16, PCX_FORMAT_RGB565, {0x1234}, {0x1234}},
        {"ARGB1555 recolour keeps opacity",
         RECOLOR,
         0xFF00FF00,
         16,
         PCX_FORMAT_ARGB1555,
         {0x8001, 0x0001},
         {0x83E0, 0x03E0}},
        {"ARGB1555 recolour with a clear colour",
         RECOLOR,
         0x8000FF00,
         16,
         PCX_FORMAT_ARGB1555,
         {0x8001, 0x0001},
         {0x03E0, 0x03E0}},
        {"ARGB4444 recolour",
         RECOLOR,
         0xA0FF0000,
         16,
         PCX_FORMAT_ARGB4444,
         {0xF123, 0x0123},
         {0xAF00, 0x0F00}},
        {"32-bit recolour",
         RECOLOR,
         0x80112233,
         32,
         PCX_FORMAT_ARGB32,
         {0xFF000000, 0x00000000},
         {0x80112233, 0x00112233}},
        {"RGB565 recolour", RECOLOR, 0x00FF8040, 16, PCX_FORMAT_RGB565, {0, 1}, {0xFC08, 0xFC08}},
        {"ARGB1555 opaque", OPAQUE, 0, 16, PCX_FORMAT_ARGB1555, {0x0001, 0x8002}, {0x8001, 0x8002}},
        {"ARGB4444 opaque", OPAQUE, 0, 16, PCX_FORMAT_ARGB4444, {0x0123, 0x5123}, {0xF123, 0xF123}},
        {"32-bit opaque", OPAQUE, 0, 32, PCX_FORMAT_ARGB32, {0x00123456}, {0xFF123456}},
        {"RGB565 opaque", OPAQUE, 0, 16, PCX_FORMAT_RGB565, {0x0123}, {0x0123}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcx image;
        make_image(image, static_cast<int32_t>(c.before.size()), 1, c.bits, c.format, c.before);
        // One of the three calls runs in each case; make_opaque takes no argument, so its cases
        // carry 0.
        if (c.op == ALPHA) image.set_alpha(c.arg);
        if (c.op == RECOLOR) image.recolor(c.arg);
        if (c.op == OPAQUE) image.make_opaque();
        EXPECT_EQ(pixels_of(image), c.after);
    }
}

TEST_F(PcxTest, DownscaleAveragesBlocks) {
    pcx small;
    make_image(small, 5, 3, 16, PCX_FORMAT_ARGB1555, Pixels(15, 0xFFFF));
    std::unique_ptr<pcx> half = small.downscale(2, -1, -1);
    // The size comes from whole division, 5 / 2 = 2 by 3 / 2 = 1, and the left-over column and row
    // are dropped. -1 asks for the picture's own size as the basis.
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width, 2);
    EXPECT_EQ(half->height, 1);
    EXPECT_STREQ(half->name, "scaled");
    EXPECT_EQ(half->format, PCX_FORMAT_ARGB1555);
    EXPECT_EQ(pixels_of(*half), (Pixels{0xFFFF, 0xFFFF}));
    // A factor of 6 would leave 5 / 6 = 0 pixels across, so there is no result, as with a factor
    // of zero or below.
    EXPECT_EQ(small.downscale(6, -1, -1), nullptr);
    EXPECT_EQ(small.downscale(0, -1, -1), nullptr);
    EXPECT_EQ(small.downscale(-2, -1, -1), nullptr);
    pcx plain;
    make_image(plain, 4, 4, 16, PCX_FORMAT_RGB565, {});
    // RGB565 is refused although 4 x 4 divides evenly by 2.
    EXPECT_EQ(plain.downscale(2, -1, -1), nullptr);

    struct Case {
        const char* what;
        int32_t bits;
        uint32_t format;
        int32_t w, h; // source, 2 wide
        Pixels source;
        int32_t askW, askH;
        Pixels expected;
    };
    // In ARGB1555 an opaque cell counts 128 and the mean must be above 40: two of four give 64 and
    // stay opaque. Multiplying by 0x421 repeats a 5-bit grey in all three fields. In the third
    // case 4 x 2 is asked for, so two blocks come out; cells outside the 3 x 1 source count as
    // clear white, and the one opaque cell of block two gives 32, which is clear. At 32 bits,
    // alpha is (255 + 128) / 4 = 0x5F, but the colour divides by the two counted cells: (0x10 +
    // 0x30) / 2 = 0x20.
    const Case cases[] = {
        // One opaque black cell of four: 128 / 4 = 32, not above 40; the clear
        // cells count as white in the colour.
        {"ARGB1555 one opaque cell",
         16,
         PCX_FORMAT_ARGB1555,
         2,
         2,
         {0x8000, 0, 0, 0},
         -1,
         -1,
         {(191u >> 3) * 0x421}},
        {"ARGB1555 two opaque cells",
         16,
         PCX_FORMAT_ARGB1555,
         2,
         2,
         {0x8000, 0x8000, 0, 0},
         -1,
         -1,
         {0x8000 | (127u >> 3) * 0x421}},
        {"ARGB1555 block partly outside",
         16,
         PCX_FORMAT_ARGB1555,
         3,
         1,
         {0, 0, 0xFFFF},
         4,
         2,
         {0x7FFF, 0x7FFF}},
        {"ARGB4444 ignores nearly clear cells",
         16,
         PCX_FORMAT_ARGB4444,
         2,
         2,
         {0xF111, 0x1FFF, 0xF333, 0x0000},
         -1,
         -1,
         {0x7222}},
        {"32-bit ignores cells below 0x1F000000",
         32,
         PCX_FORMAT_ARGB32,
         2,
         2,
         {0xFF000010, 0x1E0000FF, 0x80000030, 0},
         -1,
         -1,
         {0x5F000020}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcx image;
        make_image(image, c.w, c.h, c.bits, c.format, c.source);
        std::unique_ptr<pcx> out = image.downscale(2, c.askW, c.askH);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(pixels_of(*out), c.expected);
    }
}

TEST_F(PcxTest, BilinearSamples) {
    pcx rgb;
    make_image(rgb, 2, 2, 16, PCX_FORMAT_RGB565, {0x0000, 0xFFFF, 0x0000, 0xFFFF});
    EXPECT_EQ(rgb.sample_bilinear_16(0.0, 0.0), 0x0000);
    // Halfway between black and white, 31 / 2 and 63 / 2 are cut to 15, 31 and 15, which packs to
    // 0x7BEF.
    EXPECT_EQ(rgb.sample_bilinear_16(0.5, 0.0), 0x7BEF);
    EXPECT_EQ(rgb.sample_bilinear_16(1.0, 1.0), 0xFFFF);
    // Coordinates outside the picture are held inside it.
    EXPECT_EQ(rgb.sample_bilinear_16(-5.0, 1e9), 0x0000);
    // NaN fails every ordinary comparison, so clamping needs care with it; here it must act like
    // column 0, which is black.
    EXPECT_EQ(rgb.sample_bilinear_16(std::nan(""), 0.0), 0x0000);
    EXPECT_EQ(rgb.sample_bilinear_16(99.0, 0.0), 0xFFFF);

    pcx keyed;
    make_image(keyed, 2, 1, 16, PCX_FORMAT_ARGB1555, {0x8000, 0x0000});
    // The single alpha bit survives as long as the opaque pixel weighs at least half: at 0.5 it is
    // set, at 0.51 it is gone.
    EXPECT_EQ(keyed.sample_bilinear_16(0.5, 0.0) & 0x8000, 0x8000);
    EXPECT_EQ(keyed.sample_bilinear_16(0.51, 0.0) & 0x8000, 0);

    pcx rows;
    make_image(rows, 2, 1, 16, PCX_FORMAT_ARGB4444, {0xF000, 0x0000});
    EXPECT_EQ(rows.sample_bilinear_16(0.5, 0.0), 0x8000);

    pcx full;
    make_image(full, 2, 1, 32, PCX_FORMAT_ARGB32, {0xFF0000FF, 0x00FF0000});
    EXPECT_EQ(full.sample_bilinear_32(0.5, 0.0), 0x80800080u);
    // A quarter of the way over, alpha and blue are 255 x 0.75 = 191.25, giving 0xBF, and red is
    // 255 x 0.25 = 63.75, giving 0x40, so parts are rounded to the nearest value.
    EXPECT_EQ(full.sample_bilinear_32(0.25, 0.0), 0xBF4000BFu);
    // Asking for the wrong depth gives 0 in both directions instead of reading the pixels as
    // something else.
    EXPECT_EQ(full.sample_bilinear_16(0.5, 0.0), 0);
    EXPECT_EQ(rgb.sample_bilinear_32(0.5, 0.0), 0u);

    // A row of samples is the samples one by one, in each 16-bit format,
    // with points outside the picture; a picture of another depth gives 0s.
    const std::vector<double> xs = {-2.0, 0.0, 0.3, 0.5, 0.51, 0.77, 1.0, 1.5, 99.0, std::nan("")};
    for (const pcx* image : {&rgb, &keyed, &rows}) {
        for (double y : {0.0, 0.25, 0.6, 1.0, -1.0}) {
            // The filler 0xAAAA makes an element that the row call skipped stand out.
            std::vector<uint16_t> row(xs.size(), 0xAAAA);
            image->sample_bilinear_16_row(xs.data(), static_cast<int32_t>(xs.size()), y,
                                          row.data());
            for (size_t i = 0; i < xs.size(); ++i)
                EXPECT_EQ(row[i], image->sample_bilinear_16(xs[i], y)) << i << " " << y;
        }
    }
    std::vector<uint16_t> row(3, 0xAAAA);
    full.sample_bilinear_16_row(xs.data(), 3, 0.0, row.data());
    EXPECT_EQ(row, (std::vector<uint16_t>{0, 0, 0}));
}

TEST_F(PcxTest, CopyRectOut) {
    pcx wide;
    make_image(wide, 3, 2, 16, PCX_FORMAT_RGB565, {1, 2, 3, 4, 0xF81F, 6});
    std::vector<uint16_t> target(4 * 3, 0xAAAA);
    const int pitch = 4 * 2;
    // The arguments are the place in the target, the pitch in bytes, the place in the picture, the
    // block's size and the target's clip size. The block holds 2, 3, 0xF81F and 6; RGB565 magenta
    // is treated as see-through, so that target cell keeps its filler.
    EXPECT_EQ(wide.copy_rect_out(target.data(), 1, 1, pitch, 1, 0, 2, 2, 4, 3), 0);
    EXPECT_EQ(target, (std::vector<uint16_t>{0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 2, 3, 0xAAAA,
                                             0xAAAA, 0xAAAA, 6, 0xAAAA}));
    // A block reaching past the picture, before the target or past its edges
    // is cut.
    std::fill(target.begin(), target.end(), 0xAAAA);
    // The block starts one column left of the target. The magenta at (1, 1) falls outside, the 6
    // beside it lands in column 0, and the rest of the 9 x 9 block lies beyond the picture.
    EXPECT_EQ(wide.copy_rect_out(target.data(), -1, 0, pitch, 1, 1, 9, 9, 4, 3), 0);
    EXPECT_EQ(target[0], 6);
    EXPECT_EQ(target[1], 0xAAAA);
    std::fill(target.begin(), target.end(), 0xAAAA);
    EXPECT_EQ(wide.copy_rect_out(target.data(), 3, 2, pitch, 0, 0, 3, 2, 4, 3), 0);
    EXPECT_EQ(target, (std::vector<uint16_t>{0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA,
                                             0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 1}));

    pcx full;
    // 0xF81F is an ordinary value at 32 bits and must be copied, unlike in the 16-bit picture
    // above.
    make_image(full, 2, 1, 32, PCX_FORMAT_ARGB32, {0xF81F, 7});
    std::vector<uint32_t> target32(2, 0);
    EXPECT_EQ(full.copy_rect_out(target32.data(), 0, 0, 8, 0, 0, 2, 1, 2, 1), 0);
    EXPECT_EQ(target32, (std::vector<uint32_t>{0xF81F, 7}));

    // Eight bits: the whole picture, cut at the clip edges.
    pcx indexed;
    make_image(indexed, 3, 2, 8, PCX_FORMAT_INDEXED, {1, 2, 3, 4, 5, 6});
    Bytes target8(4 * 3, 0);
    // The source place (2, 2) and size 1 x 1 have no effect at this depth. The 3 x 2 picture goes
    // to (1, 1), and the clip width of 3 leaves columns 1 and 2, so 3 and 6 are lost.
    EXPECT_EQ(indexed.copy_rect_out(target8.data(), 1, 1, 4, 2, 2, 1, 1, 3, 3), 0);
    EXPECT_EQ(target8, (Bytes{0, 0, 0, 0, 0, 1, 2, 0, 0, 4, 5, 0}));

    pcx odd;
    make_image(odd, 1, 1, 8, PCX_FORMAT_INDEXED, {1});
    odd.bits = 12;
    EXPECT_EQ(odd.copy_rect_out(target8.data(), 0, 0, 4, 0, 0, 1, 1, 4, 3), -1);
}

TEST_F(PcxTest, SetWidthAndHeight) {
    pcx image;
    make_image(image, 2, 2, 16, PCX_FORMAT_RGB565, {1, 2, 3, 4});
    // The second argument is a byte that fills the new storage, so a new 16-bit pixel reads
    // 0xABAB. Existing rows have to be moved apart, and 3 and 4 still begin the second row.
    EXPECT_EQ(image.set_width(3, 0xAB), 0);
    EXPECT_EQ(pixels_of(image), (Pixels{1, 2, 0xABAB, 3, 4, 0xABAB}));
    EXPECT_EQ(image.set_width(1, 0), 0);
    EXPECT_EQ(pixels_of(image), (Pixels{1, 3}));
    EXPECT_EQ(image.set_height(3, 0x01), 0);
    EXPECT_EQ(pixels_of(image), (Pixels{1, 3, 0x0101}));
    EXPECT_EQ(image.set_height(1, 0), 0);
    EXPECT_EQ(pixels_of(image), (Pixels{1}));
    EXPECT_EQ(image.set_height(1, 0), 0);
    EXPECT_EQ(image.set_width(0, 0), -1);
    EXPECT_EQ(image.set_height(-3, 0), -1);
    EXPECT_EQ(image.set_width(PCX_MAX_SIDE + 1, 0), -1);
    // The refused sizes above left the 1 x 1 image as it was: one pixel of two bytes.
    EXPECT_EQ(image.pixels.size(), 2u);
    pcx empty;
    EXPECT_EQ(empty.set_width(4, 0), -1);
    EXPECT_EQ(empty.set_height(4, 0), -1);
}

TEST_F(PcxTest, TextureBitsByFormat) {
    const int32_t bits[] = {16, 16, 16, 16, 24, 32, 32};
    const int32_t alpha[] = {0, 1, 0, 4, 0, 8, 8};
    for (uint32_t f = 0; f < 7; ++f) {
        // Nothing but the format is set and no pixels are made, so both answers have to come from
        // the format field.
        SCOPED_TRACE(f);
        pcx image;
        image.format = f;
        EXPECT_EQ(image.texture_bits(), bits[f]);
        EXPECT_EQ(image.texture_alpha_bits(), alpha[f]);
    }
}

TEST_F(PcxTest, PictureFromMemoryRows) {
    // The row step is given in bytes: 6 bytes are three values, of which two are pixels. The
    // 0x9999 at each row's end is padding that must not reach the image.
    const uint16_t rows[] = {1, 2, 0x9999, 3, 4, 0x9999};
    pcx image;
    ASSERT_EQ(image.make_from_rows(rows, 6, 2, 2), 0);
    EXPECT_STREQ(image.name, "capt16");
    EXPECT_EQ(image.format, PCX_FORMAT_RGB565);
    EXPECT_EQ(image.bits, 16);
    EXPECT_EQ(pixels_of(image), (Pixels{1, 2, 3, 4}));
    // Two pixels need 4 bytes, so a step of 2 is refused. After the refused calls the image is
    // empty; the earlier picture is not kept.
    EXPECT_EQ(image.make_from_rows(rows, 2, 2, 2), -1);
    EXPECT_EQ(image.make_from_rows(nullptr, 6, 2, 2), -1);
    EXPECT_EQ(image.data(), nullptr);
}

} // namespace
