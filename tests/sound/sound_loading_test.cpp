// The sound step of the start-up loader: the first start makes the 24 cache
// files and switches their slots, later starts use them untouched, damaged
// or outdated files are made again, and Ogg files that are missing, broken or
// shorter than they announce leave their slots on the Ogg file without
// stopping the start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "core/file_utils.h"
#include "core/thread_task.h"
#include "platform/dsound/dsound.h"
#include "sound/sound_system.h"
#include "sound/wav_cache.h"
#include "sound_fixtures.h"
#include "wav_cache_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The order matters in one place: 28 stands last, so a test that checks slot 28 after loading also
// checks the end of this list. The list holds 24 ids, the number of files the cache folder must
// contain after a full first start.
const int kCachedIds[] = {23,  24,  50,  100, 101, 102, 103, 104, 105, 106, 107, 108,
                          109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 28};
// The one mono fixture among stereo ones, so the cache is also made and compared for a single
// channel.
constexpr int kMonoId = 113;

// The tests call loadAll directly on their own thread; this body just gives ThreadTask something
// to be constructed with.
int32_t noop_body(ThreadTask*) {
    return 0;
}

std::string slot_file(int id) {
    return sound_table_row(id)->fileName;
}

// Small Ogg files for the cached slots, each of its own length and tone.
const std::string& small_ogg(int id) {
    // Encoded once per process and shared by the tests, since SetUp asks for all 24 files before
    // each one. Handing out references is sound because std::map never moves its elements when
    // others are added.
    static std::map<int, std::string> made;
    auto it = made.find(id);
    if (it != made.end()) return it->second;
    const int channels = id == kMonoId ? 1 : 2;
    // The length identifies the slot: id 23 gives 2351 frames and id 24 gives 2388. With the tone
    // (315 Hz and 320 Hz) differing as well, a cache made from the wrong Ogg can't match its
    // expected bytes.
    const int frames = 1500 + 37 * id;
    std::string bytes =
        encode_ogg(sine_pcm(channels, 44100, frames, 200.0 + 5 * id), channels, 44100, 100 + id);
    return made.emplace(id, bytes).first->second;
}

class SoundLoading : public SoundFileTest {
protected:
    // The base SetUp comes first so the log path is set before anything can be logged. The
    // previous output is read before it is replaced, because TearDown has to put it back for tests
    // that run later in the same process.
    void SetUp() override {
        SoundFileTest::SetUp();
        install = home.path + "/install";
        for (int id : kCachedIds)
            putOgg(id, small_ogg(id));
        set_installation_folder(install.c_str());
        content_path_cache_clear();
        previousOutput = platform::dsound_default_output();
        platform::dsound_set_default_output(platform::DirectSoundOutput::Manual);
    }
    void TearDown() override {
        platform::dsound_set_default_output(previousOutput);
        set_installation_folder(nullptr);
        content_path_cache_clear();
        SoundFileTest::TearDown();
    }

    // Replaces the slot's file or creates it, with its folders. The path cache is cleared after
    // the write, so a test can change a file between two starts.
    void putOgg(int id, const std::string& bytes) {
        const fs::path path = fs::path(install) / slot_file(id);
        fs::create_directories(path.parent_path());
        write_file_bytes(path.string(), bytes);
        content_path_cache_clear();
    }
    std::string oggOf(int id) const { return install + "/" + slot_file(id); }
    // Builds the expected name here instead of asking the loader, so expectSwitched also checks
    // the naming rule. The extension stays .sfx although the slot's kind becomes WAV.
    std::string cacheOf(int id) const {
        std::string base;
        path_split_name_ext(slot_file(id).c_str(), &base, nullptr);
        return home.root() + "/data/cache/_" + base + ".sfx";
    }
    std::string cacheFolder() const { return home.root() + "/data/cache"; }

    // One start of the program: a new sound system runs the loading step
    // with a loader task that earlier steps have brought to 35.
    std::unique_ptr<SoundSystem> start() {
        auto system = std::make_unique<SoundSystem>(nullptr);
        // EXPECT and not ASSERT, here and below: a fatal assertion needs a function returning
        // void.
        EXPECT_TRUE(system->ready);
        // Kept in the fixture so a test can read the progress after start() has returned. Each
        // start replaces it, so the value always belongs to the latest one.
        task = std::make_unique<ThreadTask>(noop_body);
        task->progress = 35.0;
        EXPECT_EQ(system->loadAll(task.get()), 0);
        return system;
    }

    // Call it before stamps(): a file rewritten right afterwards, even with identical bytes, then
    // gets a different stamp.
    void makeAllOld() {
        for (int id : kCachedIds)
            make_old(cacheOf(id));
    }
    std::map<int, FileStamp> stamps() const {
        std::map<int, FileStamp> out;
        for (int id : kCachedIds)
            out[id] = file_stamp(cacheOf(id));
        return out;
    }

    // Switching changes the file name and kind; the playing values must still equal the table row.
    // A null slot ends this helper but not the calling test.
    void expectSwitched(SoundSystem& system, int id) {
        SCOPED_TRACE(testing::Message() << "slot " << id);
        const SoundSlot* slot = system.slots[id];
        const SoundTableRow* row = sound_table_row(id);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->fileName, cacheOf(id));
        EXPECT_EQ(slot->fileKind, SOUND_FILE_WAV);
        EXPECT_EQ(slot->volume, row->volume);
        EXPECT_EQ(slot->playType, row->playType);
        EXPECT_EQ(slot->fadeOutMs, row->fadeOutMs);
        EXPECT_EQ(slot->fadeInMs, row->fadeInMs);
        EXPECT_EQ(slot->crossFadeAt, row->crossFadeAt);
        EXPECT_EQ(slot->restartFrame, row->restartFrame);
    }
    void expectOnOgg(SoundSystem& system, int id) {
        SCOPED_TRACE(testing::Message() << "slot " << id);
        ASSERT_NE(system.slots[id], nullptr);
        EXPECT_EQ(system.slots[id]->fileName, slot_file(id));
        EXPECT_EQ(system.slots[id]->fileKind, SOUND_FILE_OGG);
    }

    std::string install;
    std::unique_ptr<ThreadTask> task;
    platform::DirectSoundOutput previousOutput = platform::DirectSoundOutput::Sdl;
};

TEST_F(SoundLoading, FirstStartMakesEveryCacheFromItsOgg) {
    auto system = start();
    EXPECT_NEAR(task->progress, 99.0, 1e-9);
    EXPECT_EQ(files_in(cacheFolder()).size(), 24u); // no temporary file left
    for (int id : kCachedIds) {
        SCOPED_TRACE(testing::Message() << "slot " << id);
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole binary files.
        EXPECT_TRUE(read_file_bytes(cacheOf(id)) == expected_cache_file(oggOf(id)));
        expectSwitched(*system, id);
    }
    expectOnOgg(*system, 130);
    EXPECT_EQ(system->slots[1]->fileName, "sfx/Menu/click.sfx");
    EXPECT_EQ(log(), "");
}

TEST_F(SoundLoading, SecondStartUsesTheCacheWithoutWriting) {
    // The returned system is dropped at once, so the second start has nothing but the files on
    // disk to go by.
    start();
    makeAllOld();
    const auto before = stamps();

    auto system = start();
    // Exact comparison: with no file to make, progress must not be touched at all, not even moved
    // to 99.
    EXPECT_EQ(task->progress, 35.0);
    EXPECT_EQ(stamps(), before);
    for (int id : kCachedIds)
        expectSwitched(*system, id);
}

TEST_F(SoundLoading, DamagedOrMissingCacheIsMadeAgain) {
    std::vector<DamagedCache> cases = damaged_caches();
    // A null damage function stands for removing the file.
    cases.push_back({"deleted", nullptr});
    start();
    // One good copy serves all cases, because each round must end with slot 100's cache restored
    // to these bytes.
    const std::string good = read_file_bytes(cacheOf(100));
    for (const DamagedCache& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.damage)
            write_file_bytes(cacheOf(100), c.damage(good));
        else
            fs::remove(cacheOf(100));
        makeAllOld();
        auto before = stamps();

        auto system = start();
        EXPECT_TRUE(read_file_bytes(cacheOf(100)) == good);
        EXPECT_NEAR(task->progress, 99.0, 1e-9); // the one file made takes the whole share
        auto after = stamps();
        EXPECT_NE(after[100], before[100]);
        // Slot 100 is taken out of both maps so that one comparison covers the other 23 files.
        after.erase(100);
        before.erase(100);
        EXPECT_EQ(after, before); // the others are left alone
        expectSwitched(*system, 100);
    }
}

TEST_F(SoundLoading, OggOfAnotherLengthRemakesItsCache) {
    start();
    putOgg(23, encode_ogg(sine_pcm(2, 44100, 9000, 300.0), 2, 44100));
    // Same PCM length, other sound: the cache is not compared by content.
    const std::string sameLength = encode_ogg(sine_pcm(2, 44100, 1500 + 37 * 24, 900.0), 2, 44100);
    // If both encodings were equal, the unchanged stamp below would prove nothing.
    ASSERT_NE(sameLength, small_ogg(24));
    putOgg(24, sameLength);
    makeAllOld();
    auto before = stamps();

    auto system = start();
    EXPECT_TRUE(read_file_bytes(cacheOf(23)) == expected_cache_file(oggOf(23)));
    EXPECT_NE(file_stamp(cacheOf(23)), before[23]);
    EXPECT_EQ(file_stamp(cacheOf(24)), before[24]);
    expectSwitched(*system, 23);
    expectSwitched(*system, 24);
}

TEST_F(SoundLoading, OggThatDoesNotDecodeKeepsItsSlot) {
    fs::remove(oggOf(50));
    putOgg(102, "not an Ogg Vorbis file");
    auto system = start();

    EXPECT_FALSE(file_is_there(cacheOf(50)));
    EXPECT_FALSE(file_is_there(cacheOf(102)));
    expectOnOgg(*system, 50);
    expectOnOgg(*system, 102);
    expectSwitched(*system, 23);
    // Files that fail still use up their share, so progress reaches 99 with 22 of 24 caches made.
    EXPECT_NEAR(task->progress, 99.0, 1e-9);
    EXPECT_EQ(files_in(cacheFolder()).size(), 22u);
    // The broken file is reported once, when its cache is to be made.
    const std::string lines = "File not an ogg-format:\r\n" + slot_file(102) + "\r\n";
    // The whole log is compared, so this also shows that the missing file of slot 50 adds no line.
    EXPECT_EQ(log(), lines);
}

TEST_F(SoundLoading, ShortOggEndsAndKeepsItsSlot) {
    putOgg(101, ogg_claiming_more(ogg_sine(2, 44100, 8000, 4711, 4), 20000));
    {
        // The inner scope ends the reader before the loader opens the same file.
        COggSoundRead reader;
        uint32_t size = 0;
        ASSERT_EQ(reader.open(oggOf(101).c_str(), &size), 0);
        ASSERT_GT(size, decoded_ogg(oggOf(101)).size()) << "the fixture must announce more";
    }
    auto system = start();

    EXPECT_FALSE(file_is_there(cacheOf(101)));
    EXPECT_EQ(files_in(cacheFolder()).size(), 23u);
    expectOnOgg(*system, 101);
    expectSwitched(*system, 100);
    EXPECT_NEAR(task->progress, 99.0, 1e-9);
}

TEST_F(SoundLoading, CacheWithoutItsOggStaysOnlyWhenItPlays) {
    start();
    fs::remove(oggOf(24));
    fs::remove(oggOf(28));
    // 30 bytes is less than the 44-byte WAV header, so this cache can't be played.
    write_file_bytes(cacheOf(28), read_file_bytes(cacheOf(28)).substr(0, 30));
    makeAllOld();
    auto before = stamps();

    auto system = start();
    // Covers slot 28 too: its broken cache is neither rewritten nor deleted.
    EXPECT_EQ(stamps(), before);
    expectSwitched(*system, 24);
    expectOnOgg(*system, 28); // a broken cache is not used, and cannot be made again
}

TEST_F(SoundLoading, CacheFolderThatCannotBeMadeLeavesEverySlotOnItsOgg) {
    fs::create_directories(home.root() + "/data");
    write_file_bytes(cacheFolder(), "a file where the folder should be");
    folders_reset();

    auto system = start();
    for (int id : kCachedIds)
        expectOnOgg(*system, id);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(read_file_bytes(cacheFolder()), "a file where the folder should be");
}

TEST_F(SoundLoading, SwitchedSlotPlaysWithoutItsOgg) {
    auto system = start();
    fs::remove_all(install + "/sfx");
    content_path_cache_clear();
    EXPECT_GT(system->play(100, false, 0, false, 1.0, 0.0), 0);
    EXPECT_GT(system->play(23, true, 0, false, 1.0, 0.0), 0);
    EXPECT_EQ(system->play(120, false, 0, false, 1.0, 0.0), -1); // not cached, file gone
}

TEST_F(SoundLoading, StopRequestMakesNoMoreCaches) {
    // Not start(), which would make its own task without a stop request.
    auto system = std::make_unique<SoundSystem>(nullptr);
    ThreadTask stopped(noop_body);
    stopped.progress = 35.0;
    stopped.stop = 1;
    // A stop is not an error: the step still returns 0, and the slots stay on their Ogg files.
    EXPECT_EQ(system->loadAll(&stopped), 0);
    EXPECT_TRUE(files_in(cacheFolder()).empty());
    for (int id : kCachedIds)
        expectOnOgg(*system, id);
}

TEST_F(SoundLoading, WithoutSoundDeviceNothingIsDone) {
    // Must precede the constructor, since readiness is checked right after it. TearDown restores
    // the output saved in SetUp.
    platform::dsound_set_default_output(platform::DirectSoundOutput::None);
    SoundSystem system(nullptr);
    ASSERT_FALSE(system.ready);
    ThreadTask loader(noop_body);
    loader.progress = 35.0;
    EXPECT_EQ(system.loadAll(&loader), 0);
    EXPECT_EQ(loader.progress, 35.0);
    EXPECT_TRUE(files_in(cacheFolder()).empty());
}

TEST_F(SoundLoading, WithoutTaskTheCacheIsStillMade) {
    SoundSystem system(nullptr);
    EXPECT_EQ(system.loadAll(nullptr), 0);
    EXPECT_EQ(files_in(cacheFolder()).size(), 24u);
    expectSwitched(system, 28);
}

// The installation's own sound files, as a real first and second start see them.
TEST_F(SoundLoading, InstalledContentFirstAndSecondStart) {
    // Takes the place of the folder SetUp filled, so the small fixtures play no part here.
    set_installation_folder(PV2_GAME_DIR);
    content_path_cache_clear();
    {
        auto system = start();
        EXPECT_NEAR(task->progress, 99.0, 1e-9);
        for (int id : kCachedIds) {
            SCOPED_TRACE(testing::Message() << "slot " << id);
            const std::string ogg = std::string(PV2_GAME_DIR) + "/" + slot_file(id);
            const std::string expected = expected_cache_file(ogg);
            // More than a bare 44-byte header, so the comparison below can't succeed on empty
            // data.
            ASSERT_GT(expected.size(), 44u);
            EXPECT_TRUE(read_file_bytes(cacheOf(id)) == expected);
            expectSwitched(*system, id);
        }
    }
    makeAllOld();
    const auto before = stamps();
    auto system = start();
    EXPECT_EQ(task->progress, 35.0);
    EXPECT_EQ(stamps(), before);
    for (int id : kCachedIds)
        expectSwitched(*system, id);
    EXPECT_EQ(log(), "");
}

} // namespace
