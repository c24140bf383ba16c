// The WAV reader: the canonical header, exact PCM in the sizes asked for,
// seeking by frames, and files whose header lies about them.
#include "sound/wave_sound_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/debug_log.h"
#include "core/file_utils.h"
#include "sound_fixtures.h"

namespace {

// Writes WAV files from a layout whose fields can be falsified, opens them with one CWaveSoundRead
// and compares what it reports and delivers with the bytes that were written. The table test
// covers what open accepts and how it bounds the data size; the others take an opened reader
// through reads, seeks, a file that shrinks under it and a path in another spelling. Positions and
// sizes are in bytes counted from the start of the PCM data, while seek takes frames.
class WaveSoundRead : public SoundFileTest {
protected:
    std::string write(const WaveLayout& layout) { return put("sound.sfx", wave_bytes(layout)); }
    CWaveSoundRead reader;
};

std::string as_text(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

TEST_F(WaveSoundRead, HeaderCasesOpenOrAreRefused) {
    // A case falsifies the layout through change, before the header is built from it, or cuts the
    // finished bytes through damage; a null damage leaves them whole.
    struct Case {
        const char* name;
        std::function<void(WaveLayout&)> change;
        std::function<void(std::string&)> damage; // applied to the bytes after building
        bool opens;
        int64_t size; // reported size when it opens; -1: the data size
    } cases[] = {
        {"canonical", [](WaveLayout&) {}, nullptr, true, -1},
        {"any chunk id at 12", [](WaveLayout& s) { s.fmtId = "junk"; }, nullptr, true, -1},
        {"any chunk id at 36", [](WaveLayout& s) { s.dataId = "LIST"; }, nullptr, true, -1},
        {"chunk size not used", [](WaveLayout& s) { s.fmtSize = 0x7FFFFFF0; }, nullptr, true, -1},
        {"8-bit mono", [](WaveLayout& s) { s.channels = 1, s.bits = 8, s.blockAlign = 1; }, nullptr,
         true, -1},
        // 18-byte "fmt " chunk: offset 40 holds "ta" and half the real size, a
        // huge number, bounded to the 2502 bytes after offset 44.
        {"18-byte fmt chunk misread", [](WaveLayout& s) { s.extraFmtBytes = 2; }, nullptr, true,
         2502},
        {"not RIFF", [](WaveLayout& s) { s.riff = "RIFX"; }, nullptr, false, 0},
        {"not WAVE", [](WaveLayout& s) { s.wave = "AVI "; }, nullptr, false, 0},
        {"zero block align", [](WaveLayout& s) { s.blockAlign = 0; }, nullptr, false, 0},
        {"zero rate", [](WaveLayout& s) { s.rate = 0; }, nullptr, false, 0},
        {"zero channels", [](WaveLayout& s) { s.channels = 0; }, nullptr, false, 0},
        {"three channels", [](WaveLayout& s) { s.channels = 3, s.blockAlign = 6; }, nullptr, false,
         0},
        {"24-bit", [](WaveLayout& s) { s.bits = 24, s.blockAlign = 6; }, nullptr, false, 0},
        {"4-bit", [](WaveLayout& s) { s.bits = 4; }, nullptr, false, 0},
        {"empty file", [](WaveLayout&) {}, [](std::string& b) { b.clear(); }, false, 0},
        {"cut in the tags", [](WaveLayout&) {}, [](std::string& b) { b.resize(10); }, false, 0},
        {"cut in the format", [](WaveLayout&) {}, [](std::string& b) { b.resize(30); }, false, 0},
        {"cut in the data size", [](WaveLayout&) {}, [](std::string& b) { b.resize(43); }, false,
         0},
        {"header only", [](WaveLayout&) {}, [](std::string& b) { b.resize(44); }, true, 0},
        // Sizes beyond the file are bounded by what the file holds.
        {"data size beyond the file", [](WaveLayout& s) { s.declaredSize = 0xFFFFFFF0; }, nullptr,
         true, -1},
        {"data cut short", [](WaveLayout&) {}, [](std::string& b) { b.resize(b.size() - 700); },
         true, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveLayout layout;
        layout.data = counting_bytes(2500);
        c.change(layout);
        std::string bytes = wave_bytes(layout);
        if (c.damage) c.damage(bytes);
        std::string path = put("case.sfx", bytes);
        // Each case starts without a log, so that a message from the case before can neither
        // satisfy nor spoil its check.
        std::remove(g_logPath.c_str());
        // A value that no case expects, so a size that open fails to set is noticed.
        uint32_t size = 12345;
        // The same reader serves all cases, so this also shows that it opens again after a refused
        // file and after close().
        int result = reader.open(path.c_str(), &size);
        if (!c.opens) {
            EXPECT_EQ(result, E_FAIL);
            EXPECT_FALSE(reader.isOpen());
            // Said with the file's name.
            EXPECT_NE(log().find("Damaged sound file, not loaded: " + path + "\r\n"),
                      std::string::npos)
                << log();
            continue;
        }
        // A file that opens does so without a message, even when its declared size had to be
        // bounded.
        EXPECT_EQ(log(), "");
        ASSERT_EQ(result, 0);
        // The data cut short by 700 bytes reports 2500 - 700 = 1800; a size of -1 in the table
        // stands for the full 2500.
        EXPECT_EQ(size, c.size < 0 ? 2500u : static_cast<uint32_t>(c.size));
        EXPECT_EQ(reader.dataStart(), 44u);
        EXPECT_EQ(reader.position(), 0u);
        const WAVEFORMATEX* f = reader.waveFormat();
        EXPECT_EQ(f->wFormatTag, layout.tag);
        EXPECT_EQ(f->nChannels, layout.channels);
        EXPECT_EQ(f->nSamplesPerSec, layout.rate);
        EXPECT_EQ(f->nAvgBytesPerSec, layout.rate * layout.blockAlign);
        EXPECT_EQ(f->nBlockAlign, layout.blockAlign);
        EXPECT_EQ(f->wBitsPerSample, layout.bits);
        // Every case reads exactly what the file holds after byte 44, and no more.
        ReadOutcome all = read_to_end(reader, 1000);
        EXPECT_EQ(all.result, 0);
        // For the 18-byte chunk the 2502 bytes are the upper two bytes of the real size field, at
        // 44 and 45, followed by the 2500 data bytes.
        EXPECT_EQ(all.bytes, bytes.substr(44, size));
        reader.close();
    }
}

TEST_F(WaveSoundRead, ReadsDeliverTheExactPcmInTheSizesAsked) {
    WaveLayout layout;
    layout.data = counting_bytes(2500);
    ASSERT_EQ(reader.open(write(layout).c_str(), nullptr), 0);
    std::vector<uint8_t> buffer(1000);
    std::string got;
    // 2500 bytes asked for by the thousand. The end is no error: the read succeeds with a count of
    // 0, and does so again when repeated.
    for (uint32_t expected : {1000u, 1000u, 500u, 0u, 0u}) {
        // Preset to a count that no read can give, so that one left unset shows up, at the end of
        // the data too.
        uint32_t count = 0xFFFF;
        EXPECT_EQ(reader.read(1000, buffer.data(), &count), 0);
        EXPECT_EQ(count, expected);
        // A wrong count does not stop the test, so the copy is held to the size of the buffer.
        got.append(buffer.begin(), buffer.begin() + std::min<uint32_t>(count, 1000));
    }
    EXPECT_EQ(got, as_text(layout.data));
    EXPECT_EQ(reader.position(), 2500u);
}

TEST_F(WaveSoundRead, SeekMovesByFramesFromWhereverTheReaderStands) {
    WaveLayout layout; // stereo 16-bit: 4 bytes a frame
    layout.data = counting_bytes(2500);
    const std::string data = as_text(layout.data);
    ASSERT_EQ(reader.open(write(layout).c_str(), nullptr), 0);
    std::vector<char> buffer(1000);
    uint32_t got = 0;
    // Returns only the bytes that the reader counted, so a short read shows as a shorter string.
    auto read = [&](uint32_t n) {
        EXPECT_EQ(reader.read(n, buffer.data(), &got), 0);
        return std::string(buffer.data(), got);
    };

    read(700);
    ASSERT_EQ(reader.seek(0), 0); // like rewind
    EXPECT_EQ(reader.position(), 0u);
    EXPECT_EQ(read(100), data.substr(0, 100));

    ASSERT_EQ(reader.seek(300), 0); // forward: from 100 to 1200
    EXPECT_EQ(reader.position(), 1200u);
    EXPECT_EQ(read(1000), data.substr(1200, 1000));

    ASSERT_EQ(reader.seek(100), 0); // backward: from 2200 to 400
    EXPECT_EQ(read(50), data.substr(400, 50));

    // 600 x 4 = 2400, which leaves 100 of the 1000 bytes asked for.
    ASSERT_EQ(reader.seek(600), 0); // target 2400: the rest is shorter than asked
    EXPECT_EQ(read(1000), data.substr(2400));

    // 625 x 4 = 2500: the end of the data is still a valid place to stand, with nothing left to
    // read.
    ASSERT_EQ(reader.seek(625), 0); // the data size itself
    EXPECT_EQ(read(1000), "");

    // Puts the reader at byte 40, a place that the refused seeks below must leave unchanged.
    ASSERT_EQ(reader.seek(10), 0);
    // One frame past the end: 626 x 4 = 2504 is more than 2500.
    EXPECT_EQ(reader.seek(626), E_FAIL);
    EXPECT_EQ(reader.position(), 40u);
    // A frame whose byte offset wraps 32 bits (0x40000001 x 4 = 4) is beyond the data.
    EXPECT_EQ(reader.seek(0x40000001u), E_FAIL);
    EXPECT_EQ(reader.position(), 40u);
    // The position alone could be right while the file stands elsewhere; reading on shows that the
    // refused seeks did not move it either.
    EXPECT_EQ(read(8), data.substr(40, 8));
}

TEST_F(WaveSoundRead, FileThatShrinksAfterOpenGivesShortCountsThenTheEnd) {
    WaveLayout layout;
    layout.data = counting_bytes(100000);
    std::string path = write(layout);
    uint32_t size = 0;
    ASSERT_EQ(reader.open(path.c_str(), &size), 0);
    EXPECT_EQ(size, 100000u);
    // Must come after open, which bounds the size by what the file holds and would otherwise
    // report 20000 from the start.
    std::filesystem::resize_file(path, 44 + 20000);
    // What the stream had buffered may still come; then the reads end early.
    ReadOutcome all = read_to_end(reader, 1000);
    EXPECT_EQ(all.result, 0);
    // The 20000 bytes still on disk must all come. The upper limit leaves room for what was
    // buffered before the cut, but is far below the 100000 announced.
    EXPECT_GE(all.bytes.size(), 20000u);
    EXPECT_LT(all.bytes.size(), 30000u);
    // Whatever came must be the start of the original data, with no filler after the cut.
    EXPECT_EQ(all.bytes, as_text(layout.data).substr(0, all.bytes.size()));
}

TEST_F(WaveSoundRead, ContentPathsAreResolvedLikeEveryGameFile) {
    WaveLayout layout;
    layout.data = counting_bytes(100);
    std::filesystem::create_directories(home.path + "/sfx/Ambient");
    put("sfx/Ambient/Tuuli.sfx", wave_bytes(layout));
    // The folder is a global setting and resolved paths are cached, so the cache is cleared after
    // each change of the folder; a path found under another one could otherwise be used.
    set_installation_folder(home.path.c_str());
    content_path_cache_clear();
    uint32_t size = 0;
    // Differs from the file on disk in its separators and in the case of folders, name and
    // extension. A failure here does not end the test, so the global folder is still reset below.
    EXPECT_EQ(reader.open("SFX\\ambient\\tuuli.SFX", &size), 0);
    EXPECT_EQ(size, 100u);
    reader.close();
    // Later tests in the same process must not look for their files in this test's home.
    set_installation_folder(nullptr);
    content_path_cache_clear();
}

} // namespace
