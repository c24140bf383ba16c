// The .spr reader against the writer, damaged files, sheet layout and
// packing, frame copies and frame stepping.
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "app/app_lifecycle.h"
#include "core/debug_log.h"
#include "render/pcx.h"
#include "render/texture_wrapper.h"
#include "sprite_test_util.h"

namespace {

using sprite_test::expect_same;
using sprite_test::make_image;

// Fixture for the tests that need a log or a file. The home member is constructed with the
// fixture, before SetUp runs, so it already exists when the log paths are set up. g_quitNow is a
// global that one of the tests drives to 1, so it is cleared on both sides of each test to keep
// that from leaking into the next one.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        debug_log_init_paths();
        g_quitNow = 0;
    }
    void TearDown() override { g_quitNow = 0; }
    // Reads the whole log from disk at each call, so a caller sees the messages of everything the
    // test has done so far unless it removes the file in between.
    std::string log() const { return read_file_bytes(g_logPath); }

    TempHome home;
};

// ---- reader and writer ----

struct RoundTripCase {
    const char* name;
    SprImage image;
};

// make_image takes frames, width, height, bytes per pixel and a function giving the stored value
// of a pixel. The function counts frames from 0, while a sprite's currentFrame counts from 1. For
// one byte per pixel the value is a palette index.
std::vector<RoundTripCase> round_trip_cases() {
    std::vector<RoundTripCase> cases;
    // Odd width, frames narrower than the cell, values changing every pixel.
    {
        SprImage image = make_image(
            3, 7, 5, 1, [](int f, int x, int y) { return (f * 31 + x * 7 + y * 3) % 256; });
        // Widths run from the full cell of 7 down to 0, and offsets take both signs, so a reader
        // that refuses an empty frame or reads offsets as unsigned fails here.
        image.frameWidths = {7, 3, 0};
        image.frameOffsets = {0, -2, 5};
        image.transparent = 9;
        cases.push_back({"8-bit, odd width, narrow frames", image});
    }
    // Runs at the edges: one value over the whole first row and into the
    // next frame, a run of exactly 255 and one of 256, the last pixel alone.
    {
        SprImage image = make_image(2, 17, 16, 1, [](int f, int x, int y) {
            // Position of the pixel counted through both frames in frame order: a frame has 17 x
            // 16 = 272 pixels, so frame 1 starts at 272 and the last pixel is 543.
            const int i = (f * 16 + y) * 17 + x;
            if (i < 272 + 20) return 4; // crosses the frame boundary at 272
            if (i < 292 + 255) return 5;
            if (i == 543) return 6; // the last pixel
            return 7;
        });
        cases.push_back({"8-bit runs crossing frames and 255-long", image});
    }
    // 16-bit values whose low and high bytes differ, odd sizes.
    {
        // Frame, column and row go to separate bits before the XOR. Frame 1 at (2, 1) gives 0x1081
        // ^ 0x1234 = 0x02B5, so swapped bytes would read back as a different value.
        SprImage image = make_image(4, 9, 3, 2, [](int f, int x, int y) {
            return x == 0 ? 0xF81F : (f << 12 | x << 6 | y) ^ 0x1234;
        });
        image.transparent = 0xF81F;
        image.alphaMode = 2;
        cases.push_back({"16-bit, odd width", image});
    }
    // 16-bit runs of 1, 18, 35.. pixels, past 255: each is filled whole and
    // nothing past it.
    {
        SprImage image = make_image(1, 61, 48, 2, [](int, int x, int y) {
            // Finds the run that pixel i belongs to by taking off whole runs from the start. For i
            // = 20: less 1 leaves 19, less 18 leaves 1, which is below 35, so the pixel is in the
            // run of 35. The sixteenth run is the first past one count byte, at 1 + 15 x 17 = 256
            // pixels.
            int i = y * 61 + x, run = 1;
            while (i >= run) {
                i -= run;
                run += 17;
            }
            return (run * 0x0101) ^ 0xA55A;
        });
        image.alphaMode = 2;
        cases.push_back({"16-bit runs of growing length", image});
    }
    // ARGB4444 pixels; frames that stay the same make long pixel-order runs.
    {
        // The value ignores the frame and differs for each of the 25 pixels of a cell, so pixel
        // order gives 25 runs of six while frame order finds no equal neighbours.
        SprImage image =
            make_image(6, 5, 5, 2, [](int, int x, int y) { return 0xF000 | (x * 5 + y); });
        image.alphaMode = 1;
        cases.push_back({"16-bit ARGB4444, still frames", image});
    }
    // More frames than the header byte holds: the count goes to the extra
    // block, followed by bytes of its own.
    {
        // f / 7 holds a pixel's value for seven frames at a time, so pixel order has runs to find
        // even though a frame is just two pixels.
        SprImage image =
            make_image(300, 1, 2, 1, [](int f, int, int y) { return (f / 7 + y) % 256; });
        image.extra = {1, 2, 3, 4, 5};
        cases.push_back({"300 frames, count in the extra block", image});
    }
    // A small count put in the extra block as well.
    {
        SprImage image = make_image(2, 3, 3, 1, [](int f, int x, int y) { return f + x + y; });
        image.countInExtra = true;
        cases.push_back({"count in the extra block", image});
    }
    // One 1 x 1 frame.
    cases.push_back({"one pixel", make_image(1, 1, 1, 1, [](int, int, int) { return 200; })});
    return cases;
}

// Runs each image through compression 0 (raw), 1 (runs in frame order) and 2 (runs in pixel
// order). The last argument of load_memory is false so that no sheets are built: building them
// drops the pixels that expect_same needs.
TEST_F(SpriteTest, EachCompressionReadsBackWhatTheWriterWrote) {
    for (const RoundTripCase& c : round_trip_cases()) {
        for (int compression = 0; compression <= 2; ++compression) {
            SCOPED_TRACE(std::string(c.name) + ", compression " + std::to_string(compression));
            const std::vector<uint8_t> file = spr_encode(c.image, compression);
            ASSERT_FALSE(file.empty());
            sprite read;
            ASSERT_EQ(read.load_memory(file.data(), file.size(), "mem.spr", false), 0);
            expect_same(read, c.image);
            // The sprite keeps the header bytes as they stood in the file, so they must match even
            // where the frame count came from the extra block.
            EXPECT_EQ(std::memcmp(read.header, file.data(), SPRITE_HEADER_SIZE), 0);
            EXPECT_STREQ(read.fileName, "mem.spr");
        }
    }
}

TEST_F(SpriteTest, PixelOrderRunsFollowEachPixelThroughTheFrames) {
    // Eight frames that differ only in one pixel: in pixel order each pixel's
    // eight values are one run, in frame order every row breaks the runs.
    SprImage image = make_image(8, 16, 16, 1, [](int f, int x, int y) {
        // The still pixels take x * 16 + y, which differs between neighbours and across row and
        // frame ends. Pixel (3, 3) takes 0 to 7, while the pixels beside it hold 35 and 67, so its
        // values never merge with a neighbour's run.
        return x == 3 && y == 3 ? f : (x * 16 + y) % 256;
    });
    // Header, frame tables and palette: 12 + 8 x 4 + 768 bytes.
    const size_t fixed = 812;
    // Frame order: no two neighbours are equal, 2048 pairs. Pixel order: one
    // pair for each of 255 still pixels and 8 for the one that changes.
    EXPECT_EQ(spr_encode(image, 1).size(), fixed + 2048 * 2);
    // 812 + 526 = 1338 bytes, against 812 + 4096 = 4908 in frame order. The exact size shows which
    // order the writer used; the read below shows that the reader follows the same one.
    EXPECT_EQ(spr_encode(image, 2).size(), fixed + 263 * 2);
    const std::vector<uint8_t> file = spr_encode(image, 2);
    sprite read;
    ASSERT_EQ(read.load_memory(file.data(), file.size(), "p.spr", false), 0);
    expect_same(read, image);
}

// Loads through the constructor, which has no return value: a failed open shows as a sprite with 0
// frames and no pixels, and as a log entry.
TEST_F(SpriteTest, FilesOnDiskLoadAndAMissingFileIsLogged) {
    SprImage image =
        make_image(2, 3, 2, 2, [](int f, int x, int y) { return f * 100 + x * 10 + y; });
    const std::string path = home.path + "/two.spr";
    ASSERT_EQ(spr_write(path.c_str(), image, 1), 0);
    sprite read(path.c_str(), false);
    EXPECT_EQ(read.frames, 2);
    expect_same(read, image);
    EXPECT_STREQ(read.fileName, path.c_str());

    sprite missing((home.path + "/none.spr").c_str(), false);
    EXPECT_EQ(missing.frames, 0);
    EXPECT_TRUE(missing.pixels.empty());
    // The message and the path are two lines of the log, each ended by \r\n, and are searched for
    // as one string so that the path must directly follow its message.
    EXPECT_NE(log().find("SPR-File open failed!\r\n" + home.path + "/none.spr\r\n"),
              std::string::npos)
        << log();
}

// A damage done to a valid file.
struct Damage {
    const char* name;
    // Compression the file is encoded with before the damage, chosen so that the bytes to be
    // damaged exist: raw pixels for 0, value and count pairs for 1 and 2.
    int compression;
    // A plain function pointer, so the lambdas in the table cannot capture. They work from the
    // file alone and from the constexpr offsets below, which need no capture.
    void (*apply)(std::vector<uint8_t>& file);
};

// Writes v low byte first, as the file stores it: put16(f, 10, 3) leaves 3, 0 at bytes 10 and 11.
// Both bytes must already be in the file, since nothing is grown here.
void put16(std::vector<uint8_t>& file, size_t at, uint16_t v) {
    file[at] = static_cast<uint8_t>(v);
    file[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Offsets in the base file: 3 frames of 5 x 4, 8-bit, no extra block.
constexpr size_t kWidths = 12;
// Each table holds two bytes a frame, so three frames take 6: widths at 12, offsets at 18, pixels
// at 24. Changing the frame count of the base image moves these offsets and breaks the damages
// that use them.
constexpr size_t kOffsets = kWidths + 6;
constexpr size_t kPixels = kOffsets + 6;

// Each case damages one otherwise valid file and expects the load to be refused, the reason logged
// and the sprite left as if nothing had been loaded.
TEST_F(SpriteTest, DamagedFilesAreRefusedAndLeaveTheSpriteEmpty) {
    // Every row is two pixels of 1 and three of f + 2. The last pair in frame order therefore
    // counts 3, so one more makes 61 pixels of the 60 and one less makes 59. In pixel order the
    // last pair counts 1, and setting it to 255 runs far past the end.
    const SprImage base =
        make_image(3, 5, 4, 1, [](int f, int x, int) { return x < 2 ? 1 : f + 2; });
    const Damage damages[] = {
        {"empty file", 0, [](std::vector<uint8_t>& f) { f.clear(); }},
        {"short header", 0, [](std::vector<uint8_t>& f) { f.resize(5); }},
        {"3 bytes per pixel", 0, [](std::vector<uint8_t>& f) { f[1] = 3; }},
        {"0 bytes per pixel", 0, [](std::vector<uint8_t>& f) { f[1] = 0; }},
        {"compression 3", 0, [](std::vector<uint8_t>& f) { f[2] = 3; }},
        {"frame count 0 without an extra block", 0, [](std::vector<uint8_t>& f) { f[0] = 0; }},
        {"extra block longer than the file", 0,
         [](std::vector<uint8_t>& f) { put16(f, 10, 0xFFFF); }},
        {"count in a 3-byte extra block", 0,
         [](std::vector<uint8_t>& f) {
             // A zero in byte 0 sends the reader to the extra block for the count, whose length
             // stands at byte 10. Three bytes cannot hold the four-byte count.
             f[0] = 0;
             put16(f, 10, 3);
             // The block goes in between header and tables, so the tables still follow in their
             // proper place and the block itself is the one thing wrong.
             f.insert(f.begin() + 12, {3, 0, 0});
         }},
        {"negative count in the extra block", 0,
         [](std::vector<uint8_t>& f) {
             // Four bytes of 0xFF read as a signed 32-bit count of -1.
             f[0] = 0;
             put16(f, 10, 4);
             f.insert(f.begin() + 12, {0xFF, 0xFF, 0xFF, 0xFF});
         }},
        {"zero count in the extra block", 0,
         [](std::vector<uint8_t>& f) {
             f[0] = 0;
             put16(f, 10, 4);
             f.insert(f.begin() + 12, {0, 0, 0, 0});
         }},
        {"huge count in the extra block", 0,
         [](std::vector<uint8_t>& f) {
             // 0x7FFFFFFF is positive, so a check for counts below 1 lets it through. At four
             // table bytes a frame the size needed does not fit in 32 bits, so it has to be worked
             // out wider before it is compared with the file.
             f[0] = 0;
             put16(f, 10, 4);
             f.insert(f.begin() + 12, {0xFF, 0xFF, 0xFF, 0x7F});
         }},
        {"more frames than the tables hold", 0, [](std::vector<uint8_t>& f) { f[0] = 250; }},
        {"frame wider than the cell", 0, [](std::vector<uint8_t>& f) { put16(f, kWidths + 2, 6); }},
        {"negative frame width", 0, [](std::vector<uint8_t>& f) { put16(f, kWidths + 4, 0xFFFF); }},
        {"cut in the frame tables", 0, [](std::vector<uint8_t>& f) { f.resize(kOffsets + 3); }},
        {"raw pixels cut short", 0, [](std::vector<uint8_t>& f) { f.resize(kPixels + 59); }},
        {"a cell far larger than the file", 0,
         [](std::vector<uint8_t>& f) {
             // A 65535 x 65535 cell needs about 12.9 billion bytes for three frames. The widths
             // are set to 0x7FFF, the largest positive value and still narrower than the cell, so
             // that the width checks do not refuse the file first.
             put16(f, 4, 0xFFFF);
             put16(f, 6, 0xFFFF);
             for (size_t i = 0; i < 3; ++i)
                 put16(f, kWidths + 2 * i, 0x7FFF);
         }},
        {"palette cut short", 1, [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }},
        {"run past the end of the image", 1,
         [](std::vector<uint8_t>& f) { f[f.size() - 768 - 1] += 1; }},
        {"runs end before the image is full", 1,
         [](std::vector<uint8_t>& f) { f[f.size() - 768 - 1] -= 1; }},
        {"pixel-order run past the end", 2,
         [](std::vector<uint8_t>& f) { f[f.size() - 768 - 1] = 255; }},
        {"pairs cut in the middle", 2, [](std::vector<uint8_t>& f) { f.resize(kPixels + 3); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> file = spr_encode(base, d.compression);
        ASSERT_FALSE(file.empty());
        {
            // The undamaged file must load, otherwise a refusal below would prove nothing about
            // the damage.
            sprite intact;
            ASSERT_EQ(intact.load_memory(file.data(), file.size(), "ok.spr", false), 0);
        }
        d.apply(file);
        sprite read;
        // Drops the messages of the earlier cases. Without this, one case that logged properly
        // would satisfy the search for all that follow, as they share the name bad.spr.
        std::remove(g_logPath.c_str());
        // Asks for sheets as well, so a refused file must also stop before any sheet is built;
        // sheetsReady is checked below.
        EXPECT_EQ(read.load_memory(file.data(), file.size(), "bad.spr", true), -1);
        // Said with the file's name.
        EXPECT_NE(log().find("Damaged sprite file, not loaded: bad.spr\r\n"), std::string::npos)
            << log();
        // This case logs a second, more exact line in addition to the general one.
        if (std::string(d.name) == "short header") {
            EXPECT_NE(log().find("Bytes missing from header!\r\n"), std::string::npos);
        }
        EXPECT_EQ(read.frames, 0);
        EXPECT_EQ(read.width, 0);
        EXPECT_TRUE(read.pixels.empty());
        EXPECT_TRUE(read.frameWidths.empty());
        EXPECT_EQ(read.sheetsReady, 0);
        // Queries on the empty sprite must answer without touching frame data: -1 for the frame
        // information, 0 for the width drawn and -1 for the copy.
        EXPECT_EQ(read.frame_info(0), -1);
        EXPECT_EQ(read.draw(0, 0), 0);
        uint16_t target[4] = {};
        EXPECT_EQ(read.copy_frame_16(0, 0, target, 8), -1);
    }
}

// ---- frame copy ----

TEST_F(SpriteTest, FrameCopyConvertsAndSkipsTransparentPixels) {
    struct Case {
        const char* name;
        int bpp;
        uint32_t alphaMode;
        bool singleColour;
        // Held in 32 bits so that one table serves palette indices and 16-bit pixels alike; the
        // image stores it at c.bpp bytes.
        uint32_t opaque;   // the stored value of the opaque pixels
        uint16_t expected; // what they become
        bool copiesClear;  // the transparent value is copied as it is
    };
    // ARGB1555 has five bits a colour and the top bit for opaque. The palette colour becomes 5,
    // 26, 3, which is 0x9743. In RGB565 green has six bits, so 0x0020 is green 1 and halves to 0,
    // leaving 0x8000; 0x8811 is red 17 and blue 17 and becomes 0xC411.
    const Case cases[] = {
        // Palette entry 40 is (40, 215, 280 & 255 = 24).
        {"palette colour", 1, 0, false, 40,
         static_cast<uint16_t>(0x8000 | (40 >> 3) << 10 | (215 >> 3) << 5 | (24 >> 3)), false},
        {"single colour", 1, 0, true, 40, 0xFFFF, false},
        {"RGB565 to ARGB1555", 2, 0, false, 0xF81F | 0x07E0, 0xFFFF, false},
        {"RGB565 green's low bit dropped", 2, 2, false, 0x0020, 0x8000, false},
        {"RGB565 red and blue", 2, 2, false, 0x8811,
         static_cast<uint16_t>(0x8000 | 0x11 << 10 | 0x00 << 5 | 0x11), false},
        {"ARGB4444 copied unchanged", 2, 1, false, 0x1234, 0x1234, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 3 x 2 frame: the middle column is transparent.
        SprImage image = make_image(1, 3, 2, c.bpp, [&](int, int x, int) {
            return x == 1 ? (c.bpp == 1 ? 254u : 0xF81Fu) : c.opaque;
        });
        image.transparent = c.bpp == 1 ? 254 : 0xF81F;
        image.alphaMode = static_cast<uint8_t>(c.alphaMode);
        const std::vector<uint8_t> file = spr_encode(image, 0);
        sprite s;
        ASSERT_EQ(s.load_memory(file.data(), file.size(), "c.spr", false), 0);
        if (c.singleColour) {
            // Set after the load and before the copy. With 255 in all three parts each opaque
            // pixel becomes 0xFFFF whatever its palette entry says.
            s.singleColourMode = 1;
            s.singleColour[0] = s.singleColour[1] = s.singleColour[2] = 255;
        }
        // 0x5555 is a value that no case writes, so a pixel still holding it was left alone. The
        // target is one column and one row larger than the frame.
        std::vector<uint16_t> target(4 * 3, 0x5555);
        // The pitch is in bytes: four pixels of two bytes. The return value is the width of the
        // frame, 3.
        EXPECT_EQ(s.copy_frame_16(1, 1, target.data(), 8), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
                const uint16_t got = target[static_cast<size_t>(y * 4 + x)];
                // The frame starts at (1, 1), so its transparent middle column lands on target
                // column 2.
                const bool inside = x >= 1 && y >= 1;
                if (!inside)
                    EXPECT_EQ(got, 0x5555);
                else if (x == 2)
                    EXPECT_EQ(got, c.copiesClear ? 0xF81F : 0x5555);
                else
                    EXPECT_EQ(got, c.expected);
            }
    }
}

TEST_F(SpriteTest, FrameCopyStaysInsideTheTargetAndTheFrameWidth) {
    // Frame 2 is 3 of 5 columns wide.
    SprImage image =
        make_image(2, 5, 4, 1, [](int f, int x, int y) { return 10 + f * 50 + y * 5 + x; });
    // The second frame keeps pixels in all five columns of its cell but is just three wide, so a
    // copy that went by the cell would bring columns 3 and 4 along.
    image.frameWidths = {5, 3};
    const std::vector<uint8_t> file = spr_encode(image, 1);
    sprite s;
    ASSERT_EQ(s.load_memory(file.data(), file.size(), "w.spr", false), 0);
    struct Case {
        int32_t frame, x, y, targetWidth, targetHeight;
    };
    // Besides whole copies these clip at the left and top, at the right and bottom, and miss the
    // target altogether (x = -9). Frame 1 at (3, 4) keeps columns 3 to 5 and rows 4 to 5, six
    // pixels; at (2, 2) in a 4 x 3 target two pixels remain.
    const Case cases[] = {
        {1, 0, 0, 6, 6}, {2, 0, 0, 6, 6},  {1, -2, -1, 6, 6}, {1, 3, 4, 6, 6},
        {2, 4, 1, 6, 6}, {1, -9, 0, 6, 6}, {1, 2, 2, 4, 3},
    };
    const int pitchPixels = 8; // 2 guard columns right of a 6-wide target
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " at " + std::to_string(c.x) + ", " +
                     std::to_string(c.y) + " into " + std::to_string(c.targetWidth) + " x " +
                     std::to_string(c.targetHeight));
        // Eight rows leave two guard rows below a target 6 high. Zero can mark untouched pixels
        // because every copied one has its top bit set.
        std::vector<uint16_t> target(static_cast<size_t>(pitchPixels * 8), 0);
        s.currentFrame = c.frame;
        const int32_t rowLength = c.frame == 1 ? 5 : 3;
        // The result is the width of the frame, not the number of pixels that landed: the copy at
        // x = -9 writes nothing and still returns 5.
        EXPECT_EQ(s.copy_frame_16(c.x, c.y, target.data(), pitchPixels * 2, c.targetWidth,
                                  c.targetHeight),
                  rowLength);
        for (int ty = 0; ty < 8; ++ty)
            for (int tx = 0; tx < pitchPixels; ++tx) {
                // Goes from the target back to the frame: a pixel is covered when it lies in the
                // target's limits and its frame position lies within the frame's own width and the
                // four rows.
                const int fx = tx - c.x, fy = ty - c.y;
                const bool covered = tx < c.targetWidth && ty < c.targetHeight && fx >= 0 &&
                                     fx < rowLength && fy >= 0 && fy < 4;
                const uint16_t got = target[static_cast<size_t>(ty * pitchPixels + tx)];
                if (!covered) {
                    EXPECT_EQ(got, 0) << "written outside at " << tx << ", " << ty;
                    continue;
                }
                // The image function counts frames from 0, hence currentFrame less 1. Frame 2 at
                // column 2 of row 1 is 10 + 50 + 5 + 2 = 67. The two frames use separate ranges,
                // 10 to 29 and 60 to 79, so the wrong frame, row or column gives another index.
                const uint8_t index = static_cast<uint8_t>(10 + (c.frame - 1) * 50 + fy * 5 + fx);
                const uint16_t want = static_cast<uint16_t>(
                    0x8000 | (s.palette[index][0] >> 3) << 10 | (s.palette[index][1] >> 3) << 5 |
                    (s.palette[index][2] >> 3));
                EXPECT_EQ(got, want) << "at " << tx << ", " << ty;
            }
    }
}

// A frame number outside 1 to frames is brought to the nearer end, written back to currentFrame
// and logged; the copy still takes place and returns the width.
TEST_F(SpriteTest, FrameCopyHoldsTheCurrentFrameInRange) {
    SprImage image = make_image(3, 2, 2, 1, [](int f, int, int) { return f + 1; });
    const std::vector<uint8_t> file = spr_encode(image, 0);
    sprite s;
    ASSERT_EQ(s.load_memory(file.data(), file.size(), "r.spr", false), 0);
    uint16_t target[4] = {};
    s.currentFrame = 9;
    EXPECT_EQ(s.copy_frame_16(0, 0, target, 4), 2);
    EXPECT_EQ(s.currentFrame, 3);
    s.currentFrame = -4;
    EXPECT_EQ(s.copy_frame_16(0, 0, target, 4), 2);
    EXPECT_EQ(s.currentFrame, 1);
    // Without a target the copy answers 0, unlike the -1 of a sprite that holds no frames.
    EXPECT_EQ(s.copy_frame_16(0, 0, nullptr, 4), 0);
    const std::string text = log();
    EXPECT_NE(text.find("inframe > frames!\r\n"), std::string::npos);
    EXPECT_NE(text.find("inframe < 1!  -4\r\n"), std::string::npos);
}

// ---- sheet layout and packing ----

TEST(SpriteSheetLayout, SheetsGrowUntilTheFramesFitThenFill) {
    struct Case {
        // Cell size and frame count go in; result, number of sheets and the sizes of the first and
        // last sheet come out. On a failure no sheets are expected.
        int32_t width, height, frames;
        int result;
        size_t sheets;
        SpriteSheetSize first, last;
    };
    // A cell is one pixel larger than the frame each way, so 10 x 10 frames take 11: a 32 sheet
    // holds 2 x 2, a 64 sheet 5 x 5. Frames of 100 take 101, 25 to a 512 sheet, so 5000 fill 200
    // sheets and one more is too many; the 26th alone needs just 128. Frames of 512 and more get a
    // fitted sheet: 2 x 601 + 1 = 1203 wide.
    const Case cases[] = {
        {10, 10, 1, SPRITE_LAYOUT_OK, 1, {16, 16}, {16, 16}},
        {10, 10, 4, SPRITE_LAYOUT_OK, 1, {32, 32}, {32, 32}},
        {10, 10, 5, SPRITE_LAYOUT_OK, 1, {64, 64}, {64, 64}},
        {10, 10, 25, SPRITE_LAYOUT_OK, 1, {64, 64}, {64, 64}},
        {10, 10, 30, SPRITE_LAYOUT_OK, 1, {128, 128}, {128, 128}},
        {600, 400, 1, SPRITE_LAYOUT_OK, 1, {602, 402}, {602, 402}},
        {600, 400, 2, SPRITE_LAYOUT_OK, 1, {1203, 803}, {1203, 803}},
        {100, 100, 25, SPRITE_LAYOUT_OK, 1, {512, 512}, {512, 512}},
        {100, 100, 26, SPRITE_LAYOUT_OK, 2, {512, 512}, {128, 128}},
        {100, 100, 5000, SPRITE_LAYOUT_OK, 200, {512, 512}, {512, 512}},
        {100, 100, 5001, SPRITE_LAYOUT_TOO_MANY_SHEETS, 0, {}, {}},
        {511, 511, 2, SPRITE_LAYOUT_OK, 2, {512, 512}, {512, 512}},
        {512, 10, 1, SPRITE_LAYOUT_OK, 1, {514, 12}, {514, 12}},
        {0, 0, 3, SPRITE_LAYOUT_OK, 1, {2, 2}, {2, 2}},
        {600, 400, 7, SPRITE_LAYOUT_TOO_LARGE, 0, {}, {}},
        {-1, 5, 3, SPRITE_LAYOUT_EMPTY, 0, {}, {}},
        {5, 5, 0, SPRITE_LAYOUT_EMPTY, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " +
                     std::to_string(c.frames));
        SpriteSheetLayout layout;
        ASSERT_EQ(sprite_sheet_layout(c.width, c.height, c.frames, &layout), c.result);
        ASSERT_EQ(layout.sheets.size(), c.sheets);
        if (c.result != SPRITE_LAYOUT_OK) {
            // A failed layout must leave no cells either, so that a caller cannot place frames by
            // half a result.
            EXPECT_TRUE(layout.cells.empty());
            continue;
        }
        EXPECT_EQ(layout.sheets.front().width, c.first.width);
        EXPECT_EQ(layout.sheets.front().height, c.first.height);
        EXPECT_EQ(layout.sheets.back().width, c.last.width);
        EXPECT_EQ(layout.sheets.back().height, c.last.height);
        ASSERT_EQ(layout.cells.size(), static_cast<size_t>(c.frames));
        // Every cell lies on its sheet, in order, and no two cells overlap:
        // each follows the one before on the same row or starts a lower row.
        const SpriteFrameCell* previous = nullptr;
        // Faults are counted and checked once after the loop, as a case can have 5000 cells.
        int wrong = 0;
        for (const SpriteFrameCell& cell : layout.cells) {
            const SpriteSheetSize& sheet = layout.sheets[static_cast<size_t>(cell.sheet)];
            // Tested with the cell size, not the frame size, so the gap beside and below each
            // frame must lie on the sheet too.
            wrong += cell.x < 0 || cell.y < 0 || cell.x + layout.cellWidth > sheet.width ||
                     cell.y + layout.cellHeight > sheet.height;
            if (previous && previous->sheet == cell.sheet)
                wrong += !((cell.y == previous->y && cell.x == previous->x + layout.cellWidth) ||
                           (cell.y == previous->y + layout.cellHeight && cell.x == 0));
            else if (previous)
                wrong += cell.sheet != previous->sheet + 1 || cell.x != 0 || cell.y != 0;
            previous = &cell;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SpriteSheetLayout, CellsFillRowsFromTheTopLeft) {
    SpriteSheetLayout layout;
    ASSERT_EQ(sprite_sheet_layout(10, 10, 30, &layout), SPRITE_LAYOUT_OK);
    // Ten pixels of frame and one of gap.
    EXPECT_EQ(layout.cellWidth, 11);
    EXPECT_EQ(layout.cellHeight, 11);
    // 128 / 11 = 11 cells a row.
    const struct {
        int frame, x, y;
    } cells[] = {{0, 0, 0}, {1, 11, 0}, {10, 110, 0}, {11, 0, 11}, {29, 77, 22}};
    // Column is the frame modulo 11 and row the frame divided by 11: frame 29 is column 7 of row
    // 2, so x = 77 and y = 22.
    for (const auto& c : cells) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(layout.cells[static_cast<size_t>(c.frame)].x, c.x);
        EXPECT_EQ(layout.cells[static_cast<size_t>(c.frame)].y, c.y);
        EXPECT_EQ(layout.cells[static_cast<size_t>(c.frame)].sheet, 0);
    }
    // The 26th 100 x 100 frame starts the second sheet.
    ASSERT_EQ(sprite_sheet_layout(100, 100, 26, &layout), SPRITE_LAYOUT_OK);
    // Five cells of 101 to a row put frame 24 in column 4 of row 4, the last place on the first
    // sheet: 4 x 101 = 404 both ways.
    EXPECT_EQ(layout.cells[24].x, 404);
    EXPECT_EQ(layout.cells[24].y, 404);
    EXPECT_EQ(layout.cells[25].sheet, 1);
    EXPECT_EQ(layout.cells[25].x, 0);
}

// Reads one 16-bit pixel from an image whose rows follow each other without padding. The bytes are
// copied out because the data need not be aligned for a uint16_t, and the offset is widened to 64
// bits before the multiplication. Nothing checks x and y, so the caller keeps them inside the
// image.
uint16_t pixel_at(const pcx& image, int32_t x, int32_t y) {
    uint16_t v;
    std::memcpy(&v, image.data() + (int64_t{y} * image.width + x) * 2, 2);
    return v;
}

TEST_F(SpriteTest, SheetsHoldEachFrameInItsCellOverTheKeyColour) {
    // Three 3 x 2 frames; pixel (0, 0) of each is transparent (index 254,
    // palette (254, 1, 242)), the others index 10 + frame.
    SprImage image =
        make_image(3, 3, 2, 1, [](int f, int x, int y) { return x == 0 && y == 0 ? 254 : 10 + f; });
    const std::vector<uint8_t> file = spr_encode(image, 1);
    struct Case {
        uint32_t alphaMode;
        uint32_t format;
    };
    for (const Case& c : {Case{2, PCX_FORMAT_ARGB1555}, Case{0, PCX_FORMAT_ARGB1555},
                          Case{1, PCX_FORMAT_ARGB4444}}) {
        SCOPED_TRACE("alpha mode " + std::to_string(c.alphaMode));
        sprite s;
        ASSERT_EQ(s.load_memory(file.data(), file.size(), "k.spr", false), 0);
        // Changed between load and composing, so one encoded file serves all three modes;
        // compose_sheets goes by the value it finds then.
        s.alphaMode = c.alphaMode;
        SpriteSheetLayout layout;
        // Cells are 4 x 3 and the sheet is 8 wide, two cells to a row: frames 0 and 1 at (0, 0)
        // and (4, 0), frame 2 at (0, 3).
        ASSERT_EQ(sprite_sheet_layout(3, 2, 3, &layout), SPRITE_LAYOUT_OK);
        std::vector<std::unique_ptr<pcx>> images;
        ASSERT_EQ(s.compose_sheets(layout, &images), 0);
        ASSERT_EQ(images.size(), 1u);
        const pcx& sheet = *images[0];
        EXPECT_EQ(sheet.width, 8);
        EXPECT_EQ(sheet.format, c.format);
        // The sheet's name is SPR3D, then the sprite's file name, then the number of the sheet
        // from 0.
        EXPECT_STREQ(sheet.name, "SPR3Dk.spr0");
        for (int f = 0; f < 3; ++f) {
            const SpriteFrameCell& cell = layout.cells[static_cast<size_t>(f)];
            const uint8_t index = static_cast<uint8_t>(10 + f);
            const uint16_t opaque =
                static_cast<uint16_t>(0x8000 | (s.palette[index][0] >> 3) << 10 |
                                      (s.palette[index][1] >> 3) << 5 | (s.palette[index][2] >> 3));
            EXPECT_EQ(pixel_at(sheet, cell.x + 2, cell.y + 1), opaque) << "frame " << f;
            // The transparent pixel and the gap right of the cell are clear.
            const uint16_t clear = pixel_at(sheet, cell.x, cell.y);
            // The frame is 3 wide, so column 3 of the cell is the gap.
            const uint16_t gap = pixel_at(sheet, cell.x + 3, cell.y);
            if (c.format == PCX_FORMAT_ARGB4444) {
                // ARGB4444 keeps alpha in the top four bits, ARGB1555 in the top bit alone, so the
                // mask follows the format.
                EXPECT_EQ(clear & 0xF000, 0);
                EXPECT_EQ(gap & 0xF000, 0);
            } else {
                EXPECT_EQ(clear & 0x8000, 0);
                EXPECT_EQ(gap & 0x8000, 0);
            }
            // The key colour (254, 1, 242) in ARGB1555, alpha clear.
            const uint16_t key = (254 >> 3) << 10 | (1 >> 3) << 5 | (242 >> 3);
            if (c.alphaMode == 2) {
                // Without bleeding the clear pixels keep the key colour.
                EXPECT_EQ(clear, key);
            } else if (c.alphaMode == 0) {
                // With bleeding they take an opaque neighbour's colour: for
                // the frames of the top row their own.
                EXPECT_NE(clear, key);
                if (cell.y == 0) {
                    // The neighbour's colour is taken without its alpha bit, so the pixel stays
                    // clear while filtering at the frame's edge blends towards the right colour.
                    EXPECT_EQ(clear, opaque & 0x7FFF) << "frame " << f;
                }
            }
        }
    }
}

TEST_F(SpriteTest, BuiltSheetsAnswerFrameInfoAndDropThePixels) {
    SprImage image = make_image(5, 4, 3, 1, [](int f, int x, int) { return f * 10 + x; });
    image.frameWidths = {4, 4, 2, 4, 1};
    const std::vector<uint8_t> file = spr_encode(image, 2);
    sprite s;
    ASSERT_EQ(s.load_memory(file.data(), file.size(), "sheet.spr", false), 0);
    EXPECT_EQ(s.frame_info(0), -1); // no sheets yet
    // The arguments are cell width, cell height, frames and whether the sheets are for a single
    // colour. The pixels are gone afterwards, so a comparison with the image has to come before
    // this.
    ASSERT_EQ(s.build_sheets(s.width, s.height, s.frames, false), 0);
    EXPECT_EQ(s.sheetsReady, 1);
    EXPECT_TRUE(s.pixels.empty());
    EXPECT_EQ(s.currentFrame, 5); // the last frame placed
    ASSERT_EQ(s.sheetCount, 1);
    ASSERT_EQ(s.sheets.size(), 1u);
    ASSERT_NE(s.sheets[0], nullptr);
    EXPECT_EQ(s.sheets[0]->width(), 16);
    EXPECT_STREQ(s.sheets[0]->picture->name, "SPR3Dsheet.spr0");
    EXPECT_EQ(s.sheets[0]->ownsPicture, 1);

    // Set to values that no valid answer gives, so an output left unwritten is noticed.
    TextureWrapper* sheet = nullptr;
    int32_t x = -1, y = -1, w = -1, h = -1;
    // frame_info counts from 0, so 2 is the third frame, with its own width of 2. Cells are 5 wide
    // and three fit across the 16-wide sheet, hence x = 10 in the first row.
    EXPECT_EQ(s.frame_info(2, &sheet, &x, &y, &w, &h), 0);
    EXPECT_EQ(sheet, s.sheets[0]);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    // Frames outside 0 .. 4 answer for frame 0.
    for (int32_t outside : {7, 5, -1}) {
        SCOPED_TRACE(outside);
        // The outputs are optional: the sheet is passed as null here and the height is left out. x
        // still holds 10 from the query above, so an answer that did not write it would fail.
        EXPECT_EQ(s.frame_info(outside, nullptr, &x, &y, &w), 0);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, 4);
    }
}

TEST_F(SpriteTest, TooManySheetsEndTheProgram) {
    sprite s;
    // The sprite comes from no file, so the name that the error message ends with is put in by
    // hand.
    std::snprintf(s.fileName, sizeof s.fileName, "%s", "big.spr");
    // The frames themselves can be allocated, so the failure below comes from the layout: 5001 is
    // one frame more than 200 sheets of 25 hold.
    ASSERT_EQ(s.allocate_frames(100, 100, 5001), 0);
    EXPECT_EQ(s.build_sheets(100, 100, 5001, false), -1);
    // build_sheets reports the failure and also asks the program to quit; TearDown takes that
    // request back.
    EXPECT_EQ(g_quitNow.load(), 1);
    EXPECT_EQ(s.sheetsReady, 0);
    EXPECT_NE(log().find("ERROR! SPRITE SIZE too large to fit in 200 textures: big.spr\r\n"),
              std::string::npos);
}

TEST_F(SpriteTest, SheetColourGoesToEverySheetOnceAChange) {
    // Thirty frames at 25 to a sheet make two sheets, enough to show that the colour does not stop
    // at the first.
    SprImage image = make_image(30, 100, 100, 1, [](int f, int, int) { return f; });
    const std::vector<uint8_t> file = spr_encode(image, 1);
    sprite s;
    ASSERT_EQ(s.load_memory(file.data(), file.size(), "c.spr", true), 0);
    ASSERT_EQ(s.sheetCount, 2);
    s.set_sheet_colour(10, 20, 30);
    for (TextureWrapper* sheet : s.sheets) {
        EXPECT_EQ(sheet->fixedColour, 0x0A141E);
        EXPECT_EQ(sheet->colourFlags, 3);
        // Cleared so that the second call can be seen to leave the sheets alone: any sheet it
        // touched would carry flags again.
        sheet->colourFlags = 0;
    }
    EXPECT_EQ(s.lastSheetColour, (10 >> 3) << 11 | (20 >> 2) << 5 | (30 >> 3));
    // The same colour again (in RGB565) changes nothing.
    s.set_sheet_colour(13, 21, 31);
    for (TextureWrapper* sheet : s.sheets)
        EXPECT_EQ(sheet->colourFlags, 0);
    // Single-colour sheets are white and record white before any sheet exists.
    sprite glyphs;
    ASSERT_EQ(glyphs.load_memory(file.data(), file.size(), "g.spr", false), 0);
    // Loaded without sheets first, because the single-colour choice is made by the last argument
    // of build_sheets.
    ASSERT_EQ(glyphs.build_sheets(glyphs.width, glyphs.height, glyphs.frames, true), 0);
    EXPECT_EQ(glyphs.singleColourMode, 1);
    EXPECT_EQ(glyphs.lastSheetColour, 0xFFFF);
    EXPECT_EQ(glyphs.sheets[0]->colourFlags, 0);
}

// ---- frame stepping ----

TEST(SpriteFrames, StepsWrapOrTurnAtTheEnds) {
    struct Case {
        int32_t frames, current, step;
        bool pingPong;
        int32_t nextCurrent, nextStep;
    };
    // Frames run from 1. Wrapping carries the overshoot on: 4 + 2 of 5 gives 1, 2 - 3 of 5 gives
    // 4, and 1 + 9 of 4 goes round twice to 2. In ping-pong a step past an end flips its sign and
    // the frame stays in range: from 2 of 3 by 2 it lands on 1 with step -2. With a single frame
    // the frame stays and the sign still flips.
    const Case cases[] = {
        {3, 3, 1, false, 1, 1},   {3, 3, 1, true, 2, -1}, {3, 1, -1, true, 2, 1},
        {3, 1, -1, false, 3, -1}, {3, 2, 1, false, 3, 1}, {3, 2, -1, true, 1, -1},
        {3, 2, 0, false, 2, 0},   {5, 4, 2, false, 1, 2}, {5, 2, -3, false, 4, -3},
        {4, 1, 9, false, 2, 9},   {3, 2, 2, true, 1, -2}, {1, 1, 1, true, 1, -1},
        {1, 1, -1, true, 1, 1},   {1, 1, 1, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, at " + std::to_string(c.current) +
                     " step " + std::to_string(c.step) + (c.pingPong ? " ping-pong" : ""));
        // No pixels are needed, as stepping works on these four fields.
        sprite s;
        s.frames = c.frames;
        s.currentFrame = c.current;
        s.frameStep = c.step;
        s.pingPong = c.pingPong;
        s.next_frame();
        EXPECT_EQ(s.currentFrame, c.nextCurrent);
        EXPECT_EQ(s.frameStep, c.nextStep);
    }
}

TEST(SpriteFrames, PingPongRunsToAndFro) {
    sprite s;
    s.frames = 4;
    s.pingPong = 1;
    std::vector<int32_t> seen;
    for (int i = 0; i < 8; ++i) {
        s.next_frame();
        seen.push_back(s.currentFrame);
    }
    // Each end is shown once: after 4 comes 3, not a second 4, so four frames repeat every six
    // steps.
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 4, 3, 2, 1, 2, 3}));
}

TEST(SpriteFrames, AllocationIsRefusedBeyondTheCap) {
    sprite s;
    EXPECT_EQ(s.allocate_frames(-1, 4, 4), -1);
    // 65535 x 65535 x 255 is about 1.1 trillion pixels; in 32 bits the product would wrap to
    // something that looks affordable.
    EXPECT_EQ(s.allocate_frames(65535, 65535, 255), -1);
    EXPECT_EQ(s.frames, 0);
    // Must be set before the allocation, which works out its sizes from it: 3 x 5 x 2 = 30 bytes a
    // frame, and 210 for seven.
    s.bytesPerPixel = 2;
    ASSERT_EQ(s.allocate_frames(3, 5, 7), 0);
    EXPECT_EQ(s.frameBytes, 30);
    EXPECT_EQ(s.imageBytes, 210);
    EXPECT_EQ(s.pixels.size(), 210u);
    // Until a file says otherwise each frame is as wide as its cell.
    EXPECT_EQ(s.frameWidths, std::vector<int16_t>(7, 3));
}

} // namespace
