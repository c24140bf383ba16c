// The pcx readers, decoders and writer.
#include "render/pcx.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/logged_lines.h"
#include "core/program_state.h"
#include "core/random.h"
#include "pcx_test_util.h"
#include "platform/window.h"

namespace {

using namespace pcx_test;

// ---------------------------------------------------------------- decoders

TEST_F(PcxTest, EightBitStreamDecodesRunsLiteralsAndShortData) {
    struct Case {
        const char* what;
        int32_t w, h;
        int64_t limit; // in pixels; the target holds limit + 2 guard bytes
        Bytes rle;
        Bytes expected; // the first w x h (or limit) pixels
        bool logged;
    };
    // A byte with both top bits set is a run: its low six bits are the count and the next byte the
    // value, so 0xC3, 5 is three fives. 0xC0 would be a run of none and is taken as the value 192.
    // Runs may cross from one row to the next. The log line comes when a run is cut by the limit
    // inside the picture (four values into room for three), not when it merely passes the
    // picture's end.
    const Case cases[] = {
        {"literal values", 4, 1, 4, {1, 2, 3, 4}, {1, 2, 3, 4}, false},
        {"a run of 63", 64, 1, 64, {0xFF, 7, 9}, Bytes(63, 7), false},
        {"0xC0 is the value 192", 2, 1, 2, {0xC0, 0xC1, 0xC0}, {192, 192}, false},
        {"a run crosses the line end", 2, 2, 4, {0xC3, 5, 6}, {5, 5, 5, 6}, false},
        {"short data reads as zeros", 4, 1, 4, {0xC2, 9}, {9, 9, 0, 0}, false},
        {"a run byte without its value", 3, 1, 3, {1, 0xC2}, {1, 0, 0}, false},
        {"a run past the limit is cut", 4, 1, 3, {0xC4, 8}, {8, 8, 8}, true},
        {"a run past the picture is cut", 2, 1, 10, {0xC5, 3}, {3, 3}, false},
        {"no data at all", 3, 1, 3, {}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcx image;
        // The decoder takes the size from the image but stores into the caller's buffer, so the
        // fields are set by hand and no pixels are made.
        image.width = c.w;
        image.height = c.h;
        Bytes target(static_cast<size_t>(c.limit) + 2, 0xEE);
        // The log keeps growing over the cases, so each one is judged by the difference.
        const size_t before = count_of(log(), "Error in pcx\r\n");
        ASSERT_EQ(image.decode_8bit(c.rle.data(), c.rle.size(), target.data(), 8, c.limit, 0), 0);
        // The expected bytes of this case list the 63 equal values; the literal that ends the row
        // is checked here.
        if (c.what == std::string("a run of 63")) {
            EXPECT_EQ(target[63], 9);
        }
        EXPECT_EQ(Bytes(target.begin(), target.begin() + c.expected.size()), c.expected);
        // The store ends at the smaller of limit and picture size. In the case with limit 10 and a
        // picture of two pixels, the remaining ten bytes of the target must still hold 0xEE.
        const size_t stored = static_cast<size_t>(std::min<int64_t>(c.limit, c.w * c.h));
        for (size_t i = stored; i < target.size(); ++i)
            EXPECT_EQ(target[i], 0xEE) << "stored past the end at " << i;
        EXPECT_EQ(count_of(log(), "Error in pcx\r\n") - before, c.logged ? 1u : 0u);
    }
}

TEST_F(PcxTest, EightBitStreamToTrueColourFollowsFormatAndAlphaKind) {
    struct Case {
        const char* what;
        int targetBits;
        uint32_t format;
        int alphaKind;
        uint8_t index;
        uint32_t expected;
    };
    // Entry 0x35 is (0x88, 0x44, 0x22). In RGB565 that is 17 << 11, 17 << 5 and 4, or 0x8A24. With
    // the key kind, index 254 is the clear one. With the row kind, alpha falls as the index's high
    // nibble rises: 0x35 gives 15 - 3 = 12 and 254 gives 15 - 15 = 0, while 32 bits use 255 - 3 x
    // 16 = 0xCF. ARGB1555 and RGB565 cannot carry such steps.
    const Case cases[] = {
        {"RGB565", 16, PCX_FORMAT_RGB565, 0, 0x35, 0x8A24},
        {"RGB565 ignores the transparent index", 16, PCX_FORMAT_RGB565, 1, 254, 0x1106},
        {"ARGB1555 keyed: index 254 is clear grey", 16, PCX_FORMAT_ARGB1555, 1, 254, 0x5294},
        {"ARGB1555 keyed: index 255 is opaque", 16, PCX_FORMAT_ARGB1555, 1, 255, 0xFE01},
        {"ARGB1555 opaque kind: index 254 opaque", 16, PCX_FORMAT_ARGB1555, 0, 254, 0x8886},
        {"ARGB1555 row kind", 16, PCX_FORMAT_ARGB1555, 4, 0x35, 0xC504},
        {"ARGB4444 rows: 0x35 has alpha 12", 16, PCX_FORMAT_ARGB4444, 4, 0x35, 0xC842},
        {"ARGB4444 rows: 254 clear, colour kept", 16, PCX_FORMAT_ARGB4444, 4, 254, 0x0123},
        {"ARGB4444 keyed: opaque", 16, PCX_FORMAT_ARGB4444, 1, 0x35, 0xF842},
        {"ARGB4444 opaque kind: 254 opaque", 16, PCX_FORMAT_ARGB4444, 0, 254, 0xF123},
        {"24-bit target", 24, PCX_FORMAT_RGB24, 0, 0x35, 0x884422},
        {"32-bit rows", 32, PCX_FORMAT_ARGB32, 4, 0x35, 0xCF884422},
        {"32-bit opaque kind", 32, PCX_FORMAT_ARGB32, 0, 254, 0xFF102030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcx image;
        set_test_palette(image);
        ASSERT_EQ(image.create_virtual(1, 1, "t", c.targetBits), 0);
        // The palette has to be set after create_virtual, which puts its grey ramp there.
        set_test_palette(image);
        image.format = c.format;
        // A run of one works for every index. Index 254 written bare would be read as a run byte,
        // since its two top bits are set.
        const uint8_t rle[] = {0xC1, c.index};
        ASSERT_EQ(image.decode_8bit(rle, sizeof rle, image.data(), c.targetBits,
                                    static_cast<int64_t>(image.pixels.size()), c.alphaKind),
                  0);
        EXPECT_EQ(image.get_data(0, 0), c.expected);
    }
}

TEST_F(PcxTest, KeyedIndexInThirtyTwoBitsTakesANeighboursColour) {
    pcx image;
    ASSERT_EQ(image.create_virtual(3, 2, "t", 32), 0);
    set_test_palette(image);
    image.format = PCX_FORMAT_ARGB32;
    // Row 0: 254 254 0x35; row 1: 254 254 254.
    const uint8_t rle[] = {0xC2, 254, 0x35, 0xC3, 254};
    // The target is six pixels of four bytes, hence 24.
    ASSERT_EQ(image.decode_8bit(rle, sizeof rle, image.data(), 32, 24, PCX_ALPHA_KEY), 0);
    const Pixels got = pixels_of(image);
    // Column 0 sees columns 0..1 only: no opaque pixel, so it keeps its own colour.
    EXPECT_EQ(got[0], 0x00102030u);
    // Index 3 keeps its own colour although index 1 beside it ends up with a borrowed one:
    // borrowed colours are not passed on here, unlike in apply_color_key.
    EXPECT_EQ(got[3], 0x00102030u);
    for (size_t i : {1u, 4u, 5u})
        EXPECT_EQ(got[i], 0x00884422u) << i;
    // The one opaque pixel, and the source for its neighbours at 1, 4 and 5, which take its colour
    // but keep an alpha of zero.
    EXPECT_EQ(got[2], 0xFF884422u);
}

TEST_F(PcxTest, PlaneDecodersFillTheirBitsPerTarget) {
    // A row stores all its red values, then green, then blue, then alpha if there is a fourth
    // plane. For {0x12, 0xF0, 0x34, 0x0F, 0x56, 0x80} the first pixel is (0x12, 0x34, 0x56) and
    // the second (0xF0, 0x0F, 0x80), in ARGB4444 the colours 0x135 and 0xF08. Alpha 128 is still
    // clear in ARGB1555 and 129 is opaque.
    struct Case {
        const char* what;
        int planes;
        int targetBits;
        uint32_t format;
        Bytes values; // one row of two pixels, plane after plane
        Pixels expected;
    };
    // Planes of two values each: R, G, B (, A).
    const Case cases[] = {
        {"three planes to RGB565",
         3,
         16,
         PCX_FORMAT_RGB565,
         {0xFF, 0, 0, 0xFF, 0xFF, 0},
         {0xF81F, 0x07E0}},
        {"three planes to ARGB1555 keep the alpha of the fill",
         3,
         16,
         PCX_FORMAT_ARGB1555,
         {0xFF, 0, 0, 0xFF, 0xFF, 0},
         {0xFC1F, 0x83E0}},
        {"three planes to ARGB4444 keep the alpha of the fill",
         3,
         16,
         PCX_FORMAT_ARGB4444,
         {0x12, 0xF0, 0x34, 0x0F, 0x56, 0x80},
         {0xF135, 0xFF08}},
        {"four planes to ARGB1555: alpha above 128 is opaque",
         4,
         16,
         PCX_FORMAT_ARGB1555,
         {0, 0, 0, 0, 0, 0, 128, 129},
         {0x0000, 0x8000}},
        {"four planes to RGB565 skip alpha",
         4,
         16,
         PCX_FORMAT_RGB565,
         {0x08, 0x10, 0x04, 0x08, 0x08, 0x10, 0, 0},
         {0x0821, 0x1042}},
        {"four planes to ARGB4444",
         4,
         16,
         PCX_FORMAT_ARGB4444,
         {0x12, 0xF0, 0x34, 0x0F, 0x56, 0x80, 0x70, 0xE0},
         {0x7135, 0xEF08}},
        {"three planes to 24 bits",
         3,
         24,
         PCX_FORMAT_RGB24,
         {1, 2, 3, 4, 5, 6},
         {0x010305, 0x020406}},
        {"four planes to 24 bits skip alpha",
         4,
         24,
         PCX_FORMAT_RGB24,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {0x010305, 0x020406}},
        {"four planes to 32 bits",
         4,
         32,
         PCX_FORMAT_ARGB32,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {0x07010305, 0x08020406}},
        {"three planes to 32 bits keep the alpha of the fill",
         3,
         32,
         PCX_FORMAT_ARGB32,
         {1, 2, 3, 4, 5, 6},
         {0xFF010305, 0xFF020406}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcx image;
        ASSERT_EQ(image.create_virtual(2, 1, "t", c.targetBits), 0);
        image.format = c.format;
        // Filling with ones serves two checks: three planes bring no alpha, so the alpha bits must
        // stay set, and colour bits that were not cleared before the new value went in would show.
        std::fill(image.pixels.begin(), image.pixels.end(), 0xFF);
        const Bytes rle = rle_of(c.values);
        const int r = c.planes == 3 ? image.decode_24bit(rle.data(), rle.size(), image.data(),
                                                         image.pixels.size(), c.targetBits)
                                    : image.decode_32bit(rle.data(), rle.size(), image.data(),
                                                         image.pixels.size(), c.targetBits);
        ASSERT_EQ(r, 0);
        EXPECT_EQ(pixels_of(image), c.expected);
    }
}

TEST_F(PcxTest, PlaneRunsStopAtTheRowEndAndShortDataReadsAsZero) {
    // A row here is 2 pixels x 3 planes = 6 values. The seventh value of the first run is thrown
    // away and not carried into row 1, unlike in the one-plane decoder, where runs cross rows.
    pcx image;
    ASSERT_EQ(image.create_virtual(2, 3, "t", 24), 0);
    // With 0xAA underneath, zeros in the last row prove that missing data is written as zero
    // rather than left alone.
    std::fill(image.pixels.begin(), image.pixels.end(), 0xAA);
    // Row 0: a run of 7 where the row has 6 values; row 1 literal; row 2 only R
    // and one G value before the data ends.
    const Bytes rle = {0xC7, 0x10, 1, 2, 3, 4, 5, 6, 0xC2, 9, 8};
    ASSERT_EQ(image.decode_24bit(rle.data(), rle.size(), image.data(), image.pixels.size(), 24), 0);
    EXPECT_EQ(pixels_of(image),
              (Pixels{0x101010, 0x101010, 0x010305, 0x020406, 0x090800, 0x090000}));
}

TEST_F(PcxTest, DecodersNeverStorePastTheirTarget) {
    // A picture of 4 x 4 decoded into room for one row and a half.
    for (int planes : {3, 4}) {
        for (int bits : {16, 24, 32}) {
            SCOPED_TRACE(testing::Message() << planes << " planes to " << bits << " bits");
            pcx image;
            image.width = 4;
            image.height = 4;
            // For 16, 24 and 32 bits this is 12, 18 and 24 bytes, while a whole row takes 8, 12
            // and 16.
            const size_t room = 4 * (bits / 8) * 3 / 2;
            Bytes target(room + 8, 0x5A);
            // 0x33 is a plain value, and 200 of them exceed the 64 that four planes of 4 x 4 need,
            // so it is the room and not the data that runs out.
            const Bytes rle(200, 0x33);
            const int r =
                planes == 3 ? image.decode_24bit(rle.data(), rle.size(), target.data(), room, bits)
                            : image.decode_32bit(rle.data(), rle.size(), target.data(), room, bits);
            ASSERT_EQ(r, 0);
            // The check begins at the end of the first row, not at the end of the room: a row that
            // does not fit whole is not stored in part.
            const size_t wholeRow = 4 * (bits / 8);
            EXPECT_NE(target[0], 0x5A);
            for (size_t i = wholeRow; i < target.size(); ++i)
                ASSERT_EQ(target[i], 0x5A) << "byte " << i;
        }
    }
    // The stream decoder with a limit below the picture and long data.
    pcx image;
    image.width = 8;
    image.height = 8;
    // The limit is in bytes: 10 bytes are five 16-bit pixels, followed by four guard bytes.
    Bytes target(10 + 4, 0x5A);
    const Bytes rle(64, 0xFF); // runs of 63 of the value 0xFF
    ASSERT_EQ(image.decode_8bit(rle.data(), rle.size(), target.data(), 16, 10, 0), 0);
    for (size_t i = 10; i < target.size(); ++i)
        EXPECT_EQ(target[i], 0x5A);
    // The 16-bit target logs this line in lower case, unlike the 8-bit one. A count of one also
    // shows that the plane decoders above, which were short of room as well, did not write it.
    EXPECT_EQ(count_of(log(), "error in pcx\r\n"), 1u);
}

TEST_F(PcxTest, DecodersRefuseMissingTargetsAndSizes) {
    pcx image;
    const uint8_t rle[] = {1};
    uint8_t target[4];
    EXPECT_EQ(image.decode_8bit(rle, 1, target, 8, 4, 0), -1); // no size
    image.width = image.height = 1;
    EXPECT_EQ(image.decode_8bit(rle, 1, nullptr, 8, 4, 0), -1);
    EXPECT_EQ(image.decode_8bit(rle, 1, target, 12, 4, 0), -1);
    // The plane decoders have no 8-bit target, and 12 bits above is no target depth for the stream
    // decoder either.
    EXPECT_EQ(image.decode_24bit(rle, 1, target, 4, 8), -1);
    EXPECT_EQ(image.decode_32bit(rle, 1, nullptr, 4, 16), -1);
    // Missing data is not an error, whatever length is claimed with it. It counts as an empty
    // stream, so the one pixel becomes zero.
    EXPECT_EQ(image.decode_8bit(nullptr, 99, target, 8, 4, 0), 0);
    EXPECT_EQ(target[0], 0);
}

// ---------------------------------------------------------------- writer

TEST_F(PcxTest, EncoderWritesRowsOfEvenLengthWithBoundedRuns) {
    struct Case {
        const char* what;
        int32_t w, h;
        Bytes pixels;
        Bytes expected;
    };
    // Rows are padded to an even length by repeating the last pixel: 1, 2, 3 becomes 1, 2, 3, 3,
    // where the two threes form the run 0xC2, 3. A value of 192 or more needs a run byte even when
    // it stands alone, or a reader would take it for a count. Runs also end with their row, though
    // the decoder would accept longer ones.
    const Case cases[] = {
        {"an odd row repeats its last pixel", 3, 1, {1, 2, 3}, {1, 2, 0xC2, 3}},
        {"a run is at most 63", 64, 1, Bytes(64, 5), {0xFF, 5, 5}},
        {"a high single value is a run of one", 64, 1, Bytes(64, 200), {0xFF, 200, 0xC1, 200}},
        {"the value 192 is never bare", 2, 1, {192, 7}, {0xC1, 192, 7}},
        {"runs stop at the row end", 2, 2, Bytes(4, 9), {0xC2, 9, 0xC2, 9}},
        {"low single values are bare", 4, 1, {0, 191, 0, 191}, {0, 191, 0, 191}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcx image;
        ASSERT_EQ(image.create_virtual(c.w, c.h, "t", 8), 0);
        image.pixels = c.pixels;
        const Bytes file = image.encode();
        // The file is the header, the packed rows, one byte of 12 and the 768 palette bytes. The
        // 769 below is that palette with the byte before it.
        ASSERT_EQ(file.size(), PCX_HEADER_SIZE + c.expected.size() + 1 + PCX_PALETTE_SIZE);
        EXPECT_EQ(Bytes(file.begin() + PCX_HEADER_SIZE, file.end() - 769), c.expected);
        EXPECT_EQ(file[file.size() - 769], 12);
    }
}

TEST_F(PcxTest, EncodedHeaderCarriesTheMarkerAndHidesTheSize) {
    pcx image;
    ASSERT_EQ(image.create_virtual(101, 7, "t", 8), 0);
    image.palette[3][0] = 0x44;
    image.palette[3][2] = 0x66;
    Bytes file = image.encode();
    ASSERT_GT(file.size(), static_cast<size_t>(PCX_HEADER_SIZE + 1 + PCX_PALETTE_SIZE));
    EXPECT_EQ(file[0], 10);
    EXPECT_EQ(file[1], 5);
    EXPECT_EQ(file[2], 1);
    EXPECT_EQ(file[3], 8);
    EXPECT_EQ(file[65], 1);
    // These two fields hold the resolution, stored low byte first like the size fields.
    EXPECT_EQ(get16(file, 12), 200u);
    EXPECT_EQ(get16(file, 14), 200u);
    EXPECT_EQ(get16(file, 8), 0u); // Xmax and Ymax only in their hidden form
    EXPECT_EQ(get16(file, 10), 0u);
    EXPECT_EQ(file[PCX_MARKER_OFFSET], PCX_OWN_MARKER);
    const size_t paletteAt = file.size() - PCX_PALETTE_SIZE;
    // Entry 3 begins at 3 x 3 = 9 bytes into the palette, red first, so its blue is at 11.
    EXPECT_EQ(file[paletteAt + 9], 0x44);
    EXPECT_EQ(file[paletteAt + 11], 0x66);

    // The check writes the restored sizes into the buffer it is given, so `file` is changed from
    // here on. The fields hold the last column and row, one less than 101 and 7.
    ASSERT_EQ(pcx_check_own_header(file.data(), "x.pcx"), PCX_HEADER_OK);
    EXPECT_EQ(get16(file, 8), 100u);
    EXPECT_EQ(get16(file, 10), 6u);
    PcxHeader header;
    // A fresh encoding is used because `file` already has its sizes restored; this way the reader
    // has to find the hidden ones itself. The temporary lives until the end of the full
    // expression, and its size equals that of `file`.
    ASSERT_EQ(pcx_read_header(image.encode().data(), file.size(), "x.pcx", &header), 0);
    EXPECT_EQ(header.width, 101);
    EXPECT_EQ(header.height, 7);
    // Rows are packed with an even length, so 101 pixels are decoded as 102 and the last one is
    // cropped.
    EXPECT_EQ(header.decodeWidth, 102);
    EXPECT_EQ(header.depth, 8);
}

TEST_F(PcxTest, WrittenPicturesReadBackUnderAnyName) {
    // A fixed seed makes the pictures the same on each run.
    pv_srand(1234);
    // Odd widths bring the padding pixel into play, which must be gone again after loading; even
    // widths have none.
    for (int32_t w : {1, 2, 3, 101, 102, 255}) {
        for (int32_t h : {1, 3, 7}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            pcx image;
            ASSERT_EQ(image.create_virtual(w, h, "t", 8), 0);
            for (auto& entry : image.palette)
                for (int k = 0; k < 3; ++k)
                    entry[k] = static_cast<uint8_t>(pv_rand());
            // Stretches of equal values (some longer than 63) and high values.
            for (size_t i = 0; i < image.pixels.size();) {
                // About one stretch in three is drawn from 192 to 255, the values that cannot be
                // written bare.
                const uint8_t v =
                    static_cast<uint8_t>(pv_rand() % 3 ? pv_rand() : 192 + pv_rand() % 64);
                // Stretches run from 1 to 80 pixels, so some must be split at 63. The last is
                // shortened to what is left, and the stretches also cross rows, where the writer
                // has to break them.
                const size_t n = std::min<size_t>(1 + pv_rand() % 80, image.pixels.size() - i);
                std::fill_n(image.pixels.begin() + static_cast<long>(i), n, v);
                i += n;
            }
            // A name ending in .pcx needs the writer's marker in the header, while .dat does
            // without it. Both must give back the same picture.
            for (const char* name : {"/p.pcx", "/p.dat"}) {
                const std::string path = folder + name;
                ASSERT_EQ(image.write(path.c_str()), 0);
                pcx back;
                ASSERT_NE(back.load(path.c_str()), nullptr);
                EXPECT_EQ(back.width, w);
                EXPECT_EQ(back.height, h);
                EXPECT_EQ(back.bits, 8);
                EXPECT_EQ(back.format, PCX_FORMAT_INDEXED);
                EXPECT_EQ(back.pixels, image.pixels);
                EXPECT_EQ(std::memcmp(back.palette, image.palette, sizeof back.palette), 0)
                    << "palettes differ";
                EXPECT_STREQ(back.name, path.c_str());
                EXPECT_EQ(back.isVirtual, 0);
            }
        }
    }
    // Any complaint that mentions a pcx, be it in its wording or in the path, would be counted
    // here.
    EXPECT_EQ(count_of(log(), "pcx"), 0u) << log();
}

TEST_F(PcxTest, WriterResults) {
    pcx wide;
    ASSERT_EQ(wide.create_virtual(4, 4, "t", 16), 0);
    const std::string path16 = folder + "/w16.dat";
    // The writer handles 8-bit images alone, and it refuses before the file is created, so no
    // empty file is left behind.
    EXPECT_EQ(wide.write(path16.c_str()), -1);
    EXPECT_FALSE(fs::exists(path16));

    pcx empty;
    // The depth is set so that the missing pixels are what makes the write fail. This failure is
    // logged with the path.
    empty.bits = 8;
    const std::string emptyPath = folder + "/empty.dat";
    EXPECT_EQ(empty.write(emptyPath.c_str()), -1);
    EXPECT_FALSE(fs::exists(emptyPath));
    EXPECT_EQ(count_of(log(), "Pcx generate failed: " + emptyPath + "\r\n"), 1u);

    pcx image;
    ASSERT_EQ(image.create_virtual(4, 4, "t", 8), 0);
    // -2 stands for a file that cannot be opened, here because its folder does not exist.
    EXPECT_EQ(image.write((folder + "/no/such/folder/p.dat").c_str()), -2);
    {
        // A write that fails part way: a regular file past the size limit
        // (devices such as /dev/full are no files the game writes).
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // Only the soft limit is lowered. Sixteen bytes is less than the header, so the write has
        // to fail, and since the hard limit stays, the old value can be put back.
        small.rlim_cur = 16;
        // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write returns an error instead, and the writer can report -3.
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int result = image.write((folder + "/full.dat").c_str());
        // Limit and handler are restored before the result is checked, so that neither a failing
        // check nor the files written afterwards run into the 16 bytes.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(result, -3);
    }
    const std::string good = folder + "/good.dat";
    ASSERT_EQ(image.write(good.c_str()), 0);
    const std::string bytes = read_file_bytes(good);
    const Bytes encoded = image.encode();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), encoded);
}

// ---------------------------------------------------------------- readers

TEST_F(PcxTest, OddWidthFileDecodesEvenRowsAndIsCropped) {
    // Xmax 100: rows of 102 values, the last of each row a different value.
    Bytes rle;
    // The values x + y reach 101 at most, below 192, so each can be written bare. The padding
    // value 0xEE is above that and needs a run of one.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 101; ++x)
            rle.push_back(static_cast<uint8_t>(x + y));
        rle.push_back(0xC1);
        rle.push_back(0xEE);
    }
    const std::string path = put("odd.dat", make_file(make_header(8, 1, 100, 1, false), rle, true));
    pcx image;
    ASSERT_NE(image.load(path.c_str()), nullptr);
    EXPECT_EQ(image.width, 101);
    EXPECT_EQ(image.height, 2);
    // 101 x 2 = 202 bytes: the padding column is gone. Had it stayed, the second row would begin
    // one byte late and the checks below would read the wrong pixels.
    ASSERT_EQ(image.pixels.size(), 202u);
    EXPECT_EQ(image.get_data(100, 0), 100u);
    EXPECT_EQ(image.get_data(0, 1), 1u);
    EXPECT_EQ(image.get_data(100, 1), 101u);
    // The palette from the file has blue equal to 7 times the index, cut to a byte: 2 x 7 = 14.
    EXPECT_EQ(image.palette[2][2], 14);

    pcx wide;
    ASSERT_NE(wide.load_converted(path.c_str(), PCX_ALPHA_NONE, true), nullptr);
    EXPECT_EQ(wide.width, 101);
    EXPECT_EQ(wide.bits, 16);
    // Index 100 with palette (100, 155, 700 & 255 = 188) in RGB565.
    EXPECT_EQ(wide.get_data(100, 0), (100u >> 3) << 11 | (155u >> 2) << 5 | 188u >> 3);
}

TEST_F(PcxTest, APcxNameWithoutTheMarkerEndsTheProgramWithTheCorruptedGraphicsBox) {
    const Bytes rle = {1, 2};
    const Bytes plain = make_file(make_header(8, 1, 1, 0, false), rle, true);
    const Bytes marked = make_file(make_header(8, 1, 1, 0, true), rle, true);
    const Bytes hidden = make_file(hidden_header(8, 1, 1, 0), rle, true);
    struct Case {
        const char* name;
        const Bytes* file;
        bool corrupted; // no marker under a name ending in x
    };
    // The name is judged by its ending in either letter case, so plain.pcx.bak passes. A header
    // with a hidden size carries the marker as well and is accepted under both kinds of name.
    const Case cases[] = {
        {"plain.pcx", &plain, true},    {"plain.PCX", &plain, true},
        {"plain.dat", &plain, false},   {"plain.pcx.bak", &plain, false},
        {"marked.pcx", &marked, false}, {"hidden.pcx", &hidden, false},
        {"hidden.tmp", &hidden, false},
    };
    g_quitNow = 0;
    // Takes away boxes shown earlier in the same process, so that the sum below counts those of
    // this loop.
    platform::message_box_take_shown();
    size_t boxes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = put(c.name, *c.file);
        // The flag stays set once a picture is found corrupted, so it is cleared for each case;
        // otherwise the cases after the first would fail.
        g_quitNow = 0;
        // Loading goes on either way: the picture is there for the last frame.
        pcx image;
        ASSERT_NE(image.load(path.c_str()), nullptr);
        EXPECT_EQ(pixels_of(image), (Pixels{1, 2}));
        pcx wide;
        ASSERT_NE(wide.load_converted(path.c_str(), PCX_ALPHA_KEY, true), nullptr);
        EXPECT_EQ(wide.width, 2);
        EXPECT_EQ(g_quitNow.load(), c.corrupted ? 1 : 0);
        // Each case has its own file name, so a line from an earlier case cannot be mistaken for
        // this one.
        EXPECT_EQ(log().find("Corrupted graphics file: " + path) != std::string::npos, c.corrupted);
        boxes += platform::message_box_take_shown().size();
    }
    // One box a run, however many pictures are found damaged.
    EXPECT_EQ(boxes, 1u);
    // The flag is global to the program and would otherwise stay visible to tests that run later
    // in this process.
    g_quitNow = 0;
}

TEST_F(PcxTest, ADamagedPictureIsLoggedByNameAndAMissingOneIsNot) {
    // Forty bytes cannot hold the 128-byte header.
    const std::string cut = put("cut.dat", Bytes(40, 7));
    // From here the local name hides the fixture's folder. This one is a directory given where a
    // file is expected: it exists but cannot be read as a picture, so it counts as damaged.
    const std::string folder = put("folder.dat", Bytes{}) + ".d";
    fs::create_directories(folder);
    const std::string missing = folder + "/none.dat";
    for (const std::string& path : {cut, folder, missing}) {
        pcx image;
        EXPECT_EQ(image.load(path.c_str()), nullptr) << path;
        pcx wide;
        EXPECT_EQ(wide.load_converted(path.c_str(), PCX_ALPHA_NONE, true), nullptr) << path;
    }
    const std::string text = debug_log_read();
    // Two lines for each path: one from load and one from load_converted.
    EXPECT_EQ(logged_times(text, "Damaged picture file, not loaded: " + cut + "\r\n"), 2) << text;
    // The line end in the searched text matters, because the missing file's path begins with this
    // folder's path.
    EXPECT_EQ(logged_times(text, "Damaged picture file, not loaded: " + folder + "\r\n"), 2)
        << text;
    EXPECT_EQ(text.find(missing), std::string::npos) << text;
}

TEST_F(PcxTest, HeaderCheckRestoresHiddenSizesAndRefusesBadOnes) {
    struct Case {
        const char* what;
        Bytes header;
        const char* name;
        int result;
        uint32_t xmax, ymax; // the header's fields afterwards
    };
    // 0x10000 is one more than a 16-bit header field can hold, so the hidden size cannot be
    // written back in place.
    Bytes hiddenTooLarge = hidden_header(8, 1, 0x10000, 5);
    // Without a marker the result depends on the name: the same header is fine as a.dat and not
    // ours as a.pcx, and its size fields stay as they were either way. With no name given there is
    // no ending to object to. A hidden size that does not fit leaves both fields at zero.
    const Case cases[] = {
        {"a plain header under another name", make_header(8, 1, 9, 4, false), "a.dat",
         PCX_HEADER_OK, 9, 4},
        {"a plain header under a pcx name", make_header(8, 1, 9, 4, false), "a.pcx",
         PCX_HEADER_NOT_OURS, 9, 4},
        {"marked with its size in place", make_header(8, 1, 9, 4, true), "a.pcx", PCX_HEADER_OK, 9,
         4},
        {"marked and hidden", hidden_header(8, 1, 1279, 719), "a.pcx", PCX_HEADER_OK, 1279, 719},
        {"hidden under another name", hidden_header(8, 1, 1279, 719), "a.tmp", PCX_HEADER_OK, 1279,
         719},
        {"hidden beyond a header field", hiddenTooLarge, "a.pcx", PCX_HEADER_BAD_SIZE, 0, 0},
        {"no name", make_header(8, 1, 9, 4, false), nullptr, PCX_HEADER_OK, 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check changes the header it is given, so it works on a copy, and the fields can be
        // compared afterwards.
        Bytes h = c.header;
        EXPECT_EQ(pcx_check_own_header(h.data(), c.name), c.result);
        EXPECT_EQ(get16(h, 8), c.xmax);
        EXPECT_EQ(get16(h, 10), c.ymax);
    }
    EXPECT_EQ(pcx_check_own_header(nullptr, "a.pcx"), PCX_HEADER_BAD_SIZE);
}

TEST_F(PcxTest, PictureSizesAreCappedBeforeAnythingIsAllocated) {
    struct Case {
        const char* what;
        Bytes header;
        bool loads;
    };
    // The header holds the last column and row, so 4095 means 4096, the largest side allowed, and
    // 4096 means one too many. The hidden 65536 fits its header field but not the cap, so
    // restoring a size does not bypass the limit.
    const Case cases[] = {
        {"65536 x 65536 from the 16-bit fields", make_header(8, 1, 0xFFFF, 0xFFFF, false), false},
        {"65536 wide", make_header(8, 1, 0xFFFF, 0, false), false},
        {"4097 wide", make_header(8, 1, 4096, 0, false), false},
        {"4097 high", make_header(8, 1, 0, 4096, false), false},
        {"hidden 65536 high", hidden_header(8, 1, 0, 0xFFFF), false},
        {"4096 x 1", make_header(8, 1, 4095, 0, false), true},
        {"1 x 4096 true colour", make_header(8, 3, 0, 4095, false), true},
        {"4096 x 4096 four planes", make_header(8, 4, 4095, 4095, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The data is just one run of five, far less than the large pictures need. The ones within
        // the cap still load, since short data is no reason to refuse.
        const std::string path = put("big.dat", make_file(c.header, {0xC5, 1}, true));
        pcx image;
        EXPECT_EQ(image.load(path.c_str()) != nullptr, c.loads);
        pcx wide;
        EXPECT_EQ(wide.load_converted(path.c_str(), PCX_ALPHA_KEY, true) != nullptr, c.loads);
        PcxHeader header;
        // The header reader gets no picture data at all, so its answer rests on the sizes.
        const Bytes file = make_file(c.header, {}, false);
        EXPECT_EQ(pcx_read_header(file.data(), file.size(), "big.dat", &header), c.loads ? 0 : -1);
        if (c.loads) {
            EXPECT_LE(header.width, PCX_MAX_SIDE);
            EXPECT_LE(header.height, PCX_MAX_SIDE);
            // The converted reader gives two bytes a pixel for one, three and four planes alike.
            // The 4096 x 4096 picture takes 33,554,432 bytes.
            EXPECT_EQ(wide.pixels.size(), static_cast<size_t>(wide.pixel_count()) * 2);
        }
    }
}

TEST_F(PcxTest, ConvertedReaderByAlphaKind) {
    // Indices 254, 255, 0x35 and 0 in a 4 x 1 picture.
    Bytes palette = palette_bytes();
    auto setEntry = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        palette[i * 3] = r;
        palette[i * 3 + 1] = g;
        palette[i * 3 + 2] = b;
    };
    setEntry(0x35, 0x88, 0x44, 0x22);
    setEntry(254, 0x10, 0x20, 0x30);
    setEntry(255, 0xFF, 0x80, 0x08);
    setEntry(0, 0, 0, 0);
    Bytes file = make_header(8, 1, 3, 0, true);
    // Indices 254 and 255 are written as runs of one because bare they would be read as run bytes;
    // 0x35 and 0 stand for themselves.
    for (uint8_t b : {0xC1, 254, 0xC1, 255, 0x35, 0})
        file.push_back(static_cast<uint8_t>(b));
    file.push_back(12);
    file.insert(file.end(), palette.begin(), palette.end());
    const std::string path = put("kinds.pcx", file);

    struct Case {
        int alphaKind;
        uint32_t format;
        Pixels expected;
    };
    // The alpha kind picks the 16-bit format. Index 255, (0xFF, 0x80, 0x08), is opaque with the
    // key kind (0xFE01) but clear with the row kind (0x0F80), where its high nibble is 15. Index
    // 254 turns grey when keyed and keeps its colour in the row kind.
    const Case cases[] = {
        {PCX_ALPHA_NONE, PCX_FORMAT_RGB565, {0x1106, 0xFC01, 0x8A24, 0x0000}},
        {PCX_ALPHA_KEY, PCX_FORMAT_ARGB1555, {0x5294, 0xFE01, 0xC504, 0x8000}},
        {PCX_ALPHA_ROWS, PCX_FORMAT_ARGB4444, {0x0123, 0x0F80, 0xC842, 0xF000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphaKind);
        pcx image;
        ASSERT_NE(image.load_converted(path.c_str(), c.alphaKind, true), nullptr);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.bits, 16);
        EXPECT_EQ(pixels_of(image), c.expected);
        EXPECT_STREQ(image.name, path.c_str());
    }
    // Without the palette from the file the image's own palette is used.
    pcx own;
    // Only red is set in the otherwise black entry, so index 254 gives 31 << 11 = 0xF800. Had the
    // file's palette been read, the pixel would be 0x1106.
    own.palette[254][0] = 0xFF;
    ASSERT_NE(own.load_converted(path.c_str(), PCX_ALPHA_NONE, false), nullptr);
    EXPECT_EQ(own.get_data(0, 0), 0xF800u);
}

TEST_F(PcxTest, TrueColourFilesAreKeyedWithMagenta) {
    // Three planes: magenta, white and blue, 3 wide (rows of 4 values).
    const Bytes rle = rle_of({0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0});
    // Three pixels are stored as planes of four values, the fourth being padding. Read down the
    // planes, the pixels are (0xFF, 0, 0xFF), (0xFF, 0xFF, 0xFF) and (0, 0, 0xFF).
    const std::string path = put("true.pcx", make_file(make_header(8, 3, 2, 0, true), rle, false));
    struct Case {
        int alphaKind;
        Pixels expected;
    };
    // Without alpha the magenta stays as it is. The key kind turns it into the clear grey 0x4210
    // and does not bleed from the white beside it. The row kind clears its alpha nibble but keeps
    // the colour, 0x0F0F.
    const Case cases[] = {
        {PCX_ALPHA_NONE, {0xF81F, 0xFFFF, 0x001F}},
        {PCX_ALPHA_KEY, {0x4210, 0xFFFF, 0x801F}},
        {PCX_ALPHA_ROWS, {0x0F0F, 0xFFFF, 0xF00F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphaKind);
        pcx image;
        ASSERT_NE(image.load_converted(path.c_str(), c.alphaKind, true), nullptr);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(pixels_of(image), c.expected);
    }
    // The palette becomes the bottom-right pixel read as RGB565 (0x001F).
    pcx image;
    ASSERT_NE(image.load_converted(path.c_str(), PCX_ALPHA_NONE, true), nullptr);
    // There is no palette in such a file, so all entries get one colour. 0x001F has blue 31, and
    // 31 << 3 = 0xF8. The first, a middle and the last entry stand for the rest.
    for (int i : {0, 128, 255}) {
        EXPECT_EQ(image.palette[i][0], 0);
        EXPECT_EQ(image.palette[i][1], 0);
        EXPECT_EQ(image.palette[i][2], 0xF8);
    }

    // Four planes are always ARGB4444, with the alpha plane; never keyed.
    const Bytes rle4 =
        rle_of({0xFF, 0x10, 0xFF, 0, 0, 0x20, 0, 0, 0xFF, 0x30, 0xFF, 0, 0xFF, 0x80, 0x40, 0});
    const std::string path4 =
        put("four.pcx", make_file(make_header(8, 4, 2, 0, true), rle4, false));
    // Both kinds must give the same pixels. The first is magenta with alpha 0xFF and stays opaque
    // magenta, 0xFF0F, even with the key kind, because a picture with its own alpha plane needs no
    // key.
    for (int kind : {PCX_ALPHA_NONE, PCX_ALPHA_KEY}) {
        pcx four;
        ASSERT_NE(four.load_converted(path4.c_str(), kind, true), nullptr);
        EXPECT_EQ(four.format, PCX_FORMAT_ARGB4444);
        EXPECT_EQ(pixels_of(four), (Pixels{0xFF0F, 0x8123, 0x4F0F}));
        // The pixel is ARGB4444 but its bits are split as RGB565: the top five are 9, 9 << 3 =
        // 0x48; the middle six are 56, 56 << 2 = 0xE0; the low five are 15, 15 << 3 = 0x78.
        EXPECT_EQ(four.palette[7][0], 0x48); // 0x4F0F read as RGB565
        EXPECT_EQ(four.palette[7][1], 0xE0);
        EXPECT_EQ(four.palette[7][2], 0x78);
    }
}

TEST_F(PcxTest, EightBitReaderLeavesOtherDepthsAtItsFill) {
    const std::string path =
        put("true.dat", make_file(make_header(8, 3, 1, 0, false), {1, 2}, false));
    pcx image;
    // The plain reader decodes one-plane files. A three-plane one counts as loaded all the same,
    // with the size from its header, and its pixels stay at the byte the reader filled them with.
    ASSERT_NE(image.load(path.c_str()), nullptr);
    EXPECT_EQ(pixels_of(image), (Pixels{0x61, 0x61}));
}

TEST_F(PcxTest, UnreadableFilesLeaveTheImageEmpty) {
    // One byte less than the 128-byte header, the longest file that is still too short.
    const std::string shortFile = put("short.dat", Bytes(127, 0));
    const std::string emptyFile = put("empty.dat", Bytes());
    const std::string headerOnly = put("header.dat", make_header(8, 1, 1, 1, false));
    for (const std::string& path :
         {shortFile, emptyFile, folder + "/missing.pcx", folder, std::string()}) {
        SCOPED_TRACE(path);
        pcx image;
        // The image holds a picture before the load, so the checks below show that a failed load
        // drops the old pixels and size instead of leaving them.
        ASSERT_EQ(image.create_virtual(2, 2, "old", 8), 0);
        EXPECT_EQ(image.load(path.c_str()), nullptr);
        EXPECT_EQ(image.data(), nullptr);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_EQ(image.bits, 0);
        pcx wide;
        EXPECT_EQ(wide.load_converted(path.c_str(), PCX_ALPHA_KEY, true), nullptr);
    }
    // A header without data: the picture reads as zeros.
    pcx image;
    // The header alone gives a 2 x 2 picture. Missing data is read as zeros and not treated as
    // damage.
    ASSERT_NE(image.load(headerOnly.c_str()), nullptr);
    EXPECT_EQ(pixels_of(image), (Pixels{0, 0, 0, 0}));
    // Naming a picture at construction loads it; an empty name fails.
    pcx named(headerOnly.c_str());
    EXPECT_EQ(named.width, 2);
    pcx blank("");
    EXPECT_EQ(blank.data(), nullptr);
}

TEST_F(PcxTest, PaletteFromTheTail) {
    pcx image;
    image.palette[5][0] = 77;
    // One byte short of the 768 a palette needs. Both functions must return -1 and leave the
    // image's palette as it was, here the 77.
    const Bytes small(767, 1);
    EXPECT_EQ(pcx_palette_from_tail(small.data(), static_cast<int64_t>(small.size()), &image), -1);
    EXPECT_EQ(image.palette[5][0], 77);
    EXPECT_EQ(pcx_palette_from_file_end(put("small.dat", small).c_str(), &image), -1);
    EXPECT_EQ(image.palette[5][0], 77);

    // The palette is the last 768 of 1000 bytes and begins at 232. The byte before it is zero, not
    // 12, and is accepted, so these functions do not look for that mark.
    Bytes tail(1000, 0);
    for (int i = 0; i < PCX_PALETTE_SIZE; ++i)
        tail[tail.size() - PCX_PALETTE_SIZE + i] = static_cast<uint8_t>(i % 251);
    EXPECT_EQ(pcx_palette_from_tail(tail.data(), static_cast<int64_t>(tail.size()), &image), 0);
    EXPECT_EQ(image.palette[5][0], 15);
    // Byte 2 of entry 255 is the last of the palette, at 255 x 3 + 2 = 767.
    EXPECT_EQ(image.palette[255][2], 767 % 251);
    pcx fromFile;
    EXPECT_EQ(pcx_palette_from_file_end(put("tail.dat", tail).c_str(), &fromFile), 0);
    EXPECT_EQ(std::memcmp(fromFile.palette, image.palette, sizeof image.palette), 0);

    // A picture file shorter than a palette keeps the image's palette.
    const std::string tiny = put("tiny.dat", make_file(make_header(8, 1, 0, 0, false), {7}, false));
    pcx loaded;
    loaded.palette[9][1] = 99;
    // The file is 129 bytes long. Its size makes the palette step fail, but that does not fail the
    // load, so the picture comes with whatever palette the image had.
    ASSERT_NE(loaded.load(tiny.c_str()), nullptr);
    EXPECT_EQ(loaded.palette[9][1], 99);
}

} // namespace
