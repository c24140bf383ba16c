// The WAV cache files: their names, their header and PCM against the decoded
// Ogg stream, and the failures that must leave no cache (or the old one)
// behind: a stream shorter than it announces, a file that is no Ogg, a
// folder that cannot take the file, a stop request.
#include "sound/wav_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/thread_task.h"
#include "sound/ogg_sound_read.h"
#include "sound_fixtures.h"
#include "wav_cache_fixtures.h"

namespace {

// Builds small Ogg files in the fixture's home, runs them through the cache functions and compares
// the bytes that end up in data/cache. In most tests a source goes to wav_cache_path for its
// target name, then to wav_cache_write, and the result, the folder's contents and the task's
// progress are checked. The two numbers passed after the task are the progress at the file's start
// and at its end. The last two tests call the check of an existing cache file and the header
// builder directly.
int32_t noop_body(ThreadTask*) {
    return 0;
}

class WavCache : public SoundFileTest {
protected:
    // The tests only set and read its progress and stop fields; they call the cache functions
    // themselves, so the body has nothing to do.
    ThreadTask task{noop_body};
};

TEST_F(WavCache, CacheNameTakesTheBaseNameAndMarksTheExtension) {
    const std::string folder = home.root() + "/data/cache";
    // The last letter of the extension becomes x: "VTMenu.mus" gives "_VTMenu.mux". Only the last
    // dot counts ("two.dots.sfo"), a dot in a folder name does not ("sfx/dir.d/name"), and a
    // backslash separates folders as a slash does.
    struct Case {
        const char* oggPath;
        const char* name;
    } cases[] = {
        {"sfx/Ambient/Tuuli.sfo", "/_Tuuli.sfx"},
        {"sfx/Human/ambient/aivastus_01.sfo", "/_aivastus_01.sfx"},
        {"sfx/Music/VTMenu.mus", "/_VTMenu.mux"},
        {"sfx\\Ambient\\Tuuli2.sfo", "/_Tuuli2.sfx"},
        {"sfx/Ambient/noext", "/_noext"},
        {"sfx/dir.d/name", "/_name"},
        {"two.dots.sfo", "/_two.dots.sfx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oggPath);
        EXPECT_EQ(wav_cache_path(c.oggPath), folder + c.name);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder)); // made on first use
}

TEST_F(WavCache, FileHoldsCanonicalHeaderAndTheDecodedStream) {
    struct Case {
        int channels;
        int rate;
        int frames;
    } cases[] = {
        {2, 44100, 3000},
        {1, 22050, 2500},
        {1, 44100, 1},
        {2, 44100, 100000}, // between two and three blocks of 176400 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz " << c.frames);
        const std::string ogg = put("in.sfo", ogg_sine(c.channels, c.rate, c.frames));
        const std::string cache = wav_cache_path("in.sfo");
        // Put back for each case: the one before left 20.0 here, and the check of the end value
        // would then pass even if the write never touched the progress.
        task.progress = 10.0;
        ASSERT_TRUE(wav_cache_write(ogg.c_str(), cache.c_str(), &task, 10.0, 20.0));

        const std::string bytes = read_file_bytes(cache);
        // Two bytes a sample: the single mono frame gives 2 data bytes and a file of 46, the
        // 100000 stereo frames give 400000.
        const uint32_t data = static_cast<uint32_t>(c.frames) * c.channels * 2;
        ASSERT_EQ(bytes.size(), 44u + data);
        // Each read moves on through the header, so the checks below must stay in the order of the
        // fields.
        ByteReader in(bytes.data(), bytes.size());
        auto tag = [&in] {
            char t[4] = {};
            in.bytes(t, 4);
            return std::string(t, 4);
        };
        EXPECT_EQ(tag(), "RIFF");
        EXPECT_EQ(in.u32(), data + 36);
        EXPECT_EQ(tag(), "WAVE");
        EXPECT_EQ(tag(), "fmt ");
        EXPECT_EQ(in.u32(), 16u);
        EXPECT_EQ(in.u16(), 1);
        EXPECT_EQ(in.u16(), c.channels);
        EXPECT_EQ(in.u32(), static_cast<uint32_t>(c.rate));
        EXPECT_EQ(in.u32(), static_cast<uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(in.u16(), c.channels * 2);
        EXPECT_EQ(in.u16(), 16);
        EXPECT_EQ(tag(), "data");
        EXPECT_EQ(in.u32(), data);
        // Compared inside EXPECT_TRUE, so that a mismatch does not print hundreds of thousands of
        // bytes.
        EXPECT_TRUE(bytes.substr(44) == decoded_ogg(ogg)) << "PCM differs from the decoded Ogg";
        EXPECT_DOUBLE_EQ(task.progress, 20.0);
        EXPECT_EQ(files_in(home.root() + "/data/cache").size(), 1u); // no temporary file left
        // The next case uses the same names. With the file gone it has to create its own, and the
        // count of one file stays meaningful.
        std::filesystem::remove(cache);
    }
}

TEST_F(WavCache, StreamShorterThanAnnouncedEndsWithoutCache) {
    // The 20000 extra frames stand for 80000 bytes that never come; the 30000 real ones decode to
    // 120000.
    const std::string ogg =
        put("short.sfo", ogg_claiming_more(ogg_sine(2, 44100, 30000, 4711, 4), 20000));
    {
        // The premise is checked first, so that a fixture that fails to overstate its length is
        // not mistaken for a fault of wav_cache_write.
        COggSoundRead reader;
        uint32_t size = 0;
        ASSERT_EQ(reader.open(ogg.c_str(), &size), 0);
        ASSERT_GT(size, decoded_ogg(ogg).size()) << "the fixture must announce more than it holds";
    }
    const std::string cache = wav_cache_path("short.sfo");
    // With a file already in place the test can tell a write that fails before replacing it from
    // one that has emptied or removed it.
    const std::string old = "an older cache file";
    write_file_bytes(cache, old);

    EXPECT_FALSE(wav_cache_write(ogg.c_str(), cache.c_str(), &task, 35.0, 99.0));
    EXPECT_EQ(read_file_bytes(cache), old); // the old file stays as it was
    EXPECT_EQ(files_in(home.root() + "/data/cache").size(), 1u);
    EXPECT_DOUBLE_EQ(task.progress, 99.0);
}

TEST_F(WavCache, FileThatIsNoOggMakesNoCache) {
    struct Case {
        const char* name;
        const char* bytes; // null: no file
        bool logged;
    } cases[] = {
        {"missing.sfo", nullptr, false},
        {"text.sfo", "this is not an Ogg Vorbis file\n", true},
        {"empty.sfo", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ogg = home.path + "/" + c.name;
        if (c.bytes) write_file_bytes(ogg, c.bytes);
        const std::string cache = wav_cache_path(c.name);
        task.progress = 40.0;
        EXPECT_FALSE(wav_cache_write(ogg.c_str(), cache.c_str(), &task, 40.0, 50.0));
        EXPECT_FALSE(file_is_there(cache));
        EXPECT_DOUBLE_EQ(task.progress, 50.0); // the file's share is passed over
        // Compared with c.logged, this checks both ways: the missing file must not be reported,
        // the other two must. The path in the searched text keeps another case's message from
        // counting.
        EXPECT_EQ(log().find("File not an ogg-format:\r\n" + ogg) != std::string::npos, c.logged)
            << log();
    }
    EXPECT_TRUE(files_in(home.root() + "/data/cache").empty());
}

TEST_F(WavCache, CacheThatCannotBeCreatedFailsQuietly) {
    const std::string ogg = put("in.sfo", ogg_sine(2, 44100, 2000));
    // Not taken from wav_cache_path, which would give a name in a folder that exists.
    const std::string cache = home.path + "/no/such/folder/_in.sfx";
    task.progress = 40.0;
    EXPECT_FALSE(wav_cache_write(ogg.c_str(), cache.c_str(), &task, 40.0, 50.0));
    EXPECT_FALSE(file_is_there(cache));
    // Unlike a bad Ogg file, a target that cannot be created leaves the progress at the start of
    // the file's share.
    EXPECT_DOUBLE_EQ(task.progress, 40.0);
    EXPECT_EQ(log(), "");
}

TEST_F(WavCache, StopRequestAbandonsTheFile) {
    const std::string ogg = put("in.sfo", ogg_sine(2, 44100, 2000));
    const std::string cache = wav_cache_path("in.sfo");
    // Set before the call, so the request is already there when the write begins; not even a
    // temporary file may remain.
    task.stop = 1;
    EXPECT_FALSE(wav_cache_write(ogg.c_str(), cache.c_str(), &task, 40.0, 50.0));
    EXPECT_TRUE(files_in(home.root() + "/data/cache").empty());
}

TEST_F(WavCache, WritesWithoutTask) {
    const std::string ogg = put("in.sfo", ogg_sine(1, 44100, 2000));
    const std::string cache = wav_cache_path("in.sfo");
    // Without a task there is no progress to report and no stop flag to read; the file must still
    // come out whole, header and PCM.
    ASSERT_TRUE(wav_cache_write(ogg.c_str(), cache.c_str(), nullptr, 0.0, 1.0));
    EXPECT_EQ(read_file_bytes(cache), expected_cache_file(ogg));
}

TEST_F(WavCache, OnlyTheExactFileOfItsOggIsCurrent) {
    const std::string ogg = put("in.sfo", ogg_sine(2, 44100, 3000));
    const std::string good = expected_cache_file(ogg);
    WAVEFORMATEX format{};
    format.wFormatTag = 1;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 176400;
    format.wBitsPerSample = 16;
    // The PCM size alone, without the 44 header bytes: 3000 frames of 4 bytes are 12000.
    const uint64_t size = good.size() - 44;

    const std::string cache = wav_cache_path("in.sfo");
    for (const DamagedCache& d : damaged_caches()) {
        SCOPED_TRACE(d.name);
        write_file_bytes(cache, d.damage(good));
        EXPECT_FALSE(wav_cache_is_current(cache.c_str(), format, size));
    }
    // The good file comes after the damaged ones, under the same name and with the same arguments:
    // it shows that they were refused for their damage and not for a wrong format or size here.
    write_file_bytes(cache, good);
    EXPECT_TRUE(wav_cache_is_current(cache.c_str(), format, size));
    // The same good file is out of date once its Ogg stream is one frame shorter.
    EXPECT_FALSE(wav_cache_is_current(cache.c_str(), format, size - 4));
    std::filesystem::remove(cache);
    EXPECT_FALSE(wav_cache_is_current(cache.c_str(), format, size));
}

TEST_F(WavCache, HeaderRefusesWhatItCannotState) {
    WAVEFORMATEX format{};
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    uint8_t header[WAV_CACHE_HEADER_SIZE];
    // The RIFF size (data size + 36) must fit 32 bits.
    EXPECT_TRUE(wav_cache_header(format, UINT32_MAX - 36, header));
    // The size is stored low byte first in bytes 4 to 7. One data byte more, as in the next call,
    // would wrap it to 0.
    EXPECT_EQ(header[4] | header[5] << 8 | header[6] << 16 | uint32_t(header[7]) << 24, UINT32_MAX);
    EXPECT_FALSE(wav_cache_header(format, UINT32_MAX - 35, header));
    // Cut to 32 bits this size would be 0 and look valid, so it has to be checked at its full
    // width.
    EXPECT_FALSE(wav_cache_header(format, uint64_t(1) << 32, header));
    format.nChannels = 3;
    EXPECT_FALSE(wav_cache_header(format, 16, header));
    // Back to a valid channel count, so that only the zero rate can be the reason for the refusal.
    format.nChannels = 1;
    format.nSamplesPerSec = 0;
    EXPECT_FALSE(wav_cache_header(format, 16, header));
}

} // namespace
