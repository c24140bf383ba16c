// The sound system core: ids, the buffer limit, static and streamed buffers,
// the volume law, the instance controls, failed starts and a system without
// a device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "sound/ogg_sound_read.h"
#include "sound_system_fixture.h"

using namespace platform;

namespace {

// Drives a SoundSystem through its public calls and fields and compares ids, counts, device levels
// and mixed samples with exact numbers. A slot holds a file and its play settings, play() turns it
// into an instance with a buffer, and the returned id is the handle for later calls. Where time
// matters, run() and step() move mixer and Timer together; the SDL test waits in real time
// instead. The two tests on SoundHomeTest build their own system, so they must set g_realTimer
// before it and clear it only after the system is gone.
constexpr int kSlot = 200;

// A short static sound at full level.
class SoundSystemCore : public SoundSystemTest {
protected:
    // The base SetUp comes first because it creates the system that setSlot writes to. 4410 frames
    // are 0.1 s, so an unlooped play of this slot gets a static buffer; tests that need a stream
    // loop it or put in a longer file.
    void SetUp() override {
        SoundSystemTest::SetUp();
        setSlot(kSlot, countingWav("short.sfx", 4410));
    }
};

TEST_F(SoundSystemCore, FirstIdsAreTwoAndCountersWrapToOne) {
    const int32_t first = system->play(kSlot, false, 0, false, 1.0, 0.0);
    EXPECT_EQ(first, 2);
    ASSERT_NE(bufferA(first), nullptr);
    EXPECT_EQ(bufferA(first)->id, 2);
    EXPECT_EQ(system->play(kSlot, false, 0, false, 1.0, 0.0), 3);

    // The counters hold the last id given out. Set to one below the maximum, the next play gets
    // the maximum and the one after wraps to 1, not 0: a buffer id of 0 in an instance means that
    // it has no such buffer.
    system->lastInstanceId = SOUND_ID_MAX - 1;
    system->lastBufferId = SOUND_ID_MAX - 1;
    const int32_t last = system->play(kSlot, false, 0, false, 1.0, 0.0);
    EXPECT_EQ(last, SOUND_ID_MAX);
    EXPECT_EQ(bufferA(last)->id, SOUND_ID_MAX);
    const int32_t wrapped = system->play(kSlot, false, 0, false, 1.0, 0.0);
    EXPECT_EQ(wrapped, 1);
    EXPECT_EQ(bufferA(wrapped)->id, 1);
    EXPECT_EQ(system->play(kSlot, false, 0, false, 1.0, 0.0), 2);
}

TEST_F(SoundSystemCore, SixtyFifthPlayIsRefusedAndChangesNothing) {
    // No service runs between these plays, so none of the short sounds is freed by reaching its
    // end, and the count really climbs to the limit.
    for (int i = 0; i < SOUND_MAX_BUFFERS; ++i)
        ASSERT_GT(system->play(kSlot, false, 0, false, 1.0, 0.0), 0) << i;
    const int32_t lastInstance = system->lastInstanceId;
    const int32_t lastBuffer = system->lastBufferId;
    // The limit is tested before an id is taken, so both counters stay where they are. A start
    // that fails later, on its file, does use up an instance id.
    EXPECT_EQ(system->play(kSlot, true, 0, false, 1.0, 0.0), -1);
    EXPECT_EQ(system->bufferCount(), SOUND_MAX_BUFFERS);
    EXPECT_EQ(system->instanceCount(), SOUND_MAX_BUFFERS);
    EXPECT_EQ(system->lastInstanceId, lastInstance);
    EXPECT_EQ(system->lastBufferId, lastBuffer);
    EXPECT_EQ(log(), "");

    // One freed sound makes room again.
    ASSERT_EQ(system->freeInstance(lastInstance), 0);
    EXPECT_GT(system->play(kSlot, false, 0, false, 1.0, 0.0), 0);
}

TEST_F(SoundSystemCore, EmptyAndOutOfRangeSlotsPlayNothing) {
    // An empty slot and a number outside the table get the same answer as a full system, so a
    // caller cannot tell these cases apart by the result.
    for (int32_t slot : {-1, 2, 999, 1000, 123456}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(system->play(slot, false, 0, false, 1.0, 0.0), -1);
    }
    EXPECT_EQ(system->bufferCount(), 0);
    EXPECT_EQ(system->instanceCount(), 0);
}

TEST_F(SoundSystemCore, TableIsFilledAtStartAndFreedAtShutdown) {
    int used = 0;
    for (SoundSlot* s : system->slots)
        used += s != nullptr;
    // The sum holds only while the built-in table leaves slot 200 empty. If the table ever fills
    // that slot, setSlot replaces an entry instead of adding one, and the count comes out one
    // lower.
    EXPECT_EQ(used, SOUND_TABLE_USED_IDS + 1); // the table and the test's own slot
    ASSERT_NE(system->slots[0], nullptr);
    EXPECT_EQ(system->slots[0]->fileName, "sfx/Menu/glag.sfx");

    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(system->fadeOut(id, 500), 0); // a timer that shut-down must remove
    // The Timer belongs to the fixture and outlives this call, so usedCount() shows whether the
    // fade's timer was taken out. TearDown still deletes the system afterwards, so the destructor
    // has to cope with one that is already shut down.
    system->shutdown();
    EXPECT_EQ(system->bufferCount(), 0);
    EXPECT_EQ(system->instanceCount(), 0);
    EXPECT_EQ(timer.usedCount(), 0);
    for (SoundSlot* s : system->slots)
        EXPECT_EQ(s, nullptr);
}

// Static up to exactly two seconds of data, streamed above; looped always streams.
TEST_F(SoundSystemTest, StaticUpToTwoSecondsStreamedAbove) {
    struct Case {
        const char* name;
        uint16_t channels, bits;
        uint32_t rate;
        uint32_t bytes;
        bool loop;
        int32_t streaming;
        int32_t bufferSize;
    };
    // The limit is 2 * rate * bytes per frame: 22050 * 1 * 2 = 44100 and 44100 * 4 * 2 = 352800. A
    // static buffer is as large as its data, a stream's ring is always the two seconds. So the
    // looped 17640 bytes get a ring of 352800, twenty times their own size.
    const Case cases[] = {
        {"8-bit mono, exactly 2 s", 1, 8, 22050, 44100, false, 0, 44100},
        {"8-bit mono, one byte more", 1, 8, 22050, 44101, false, 1, 44100},
        {"16-bit stereo, exactly 2 s", 2, 16, 44100, 352800, false, 0, 352800},
        {"16-bit stereo, one frame more", 2, 16, 44100, 352804, false, 1, 352800},
        {"16-bit stereo, 0.1 s looped", 2, 16, 44100, 17640, true, 1, 352800},
        {"16-bit mono 11025 Hz, 0.1 s", 1, 16, 11025, 2206, false, 0, 2206},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Silence is the middle value 128 in unsigned 8-bit samples and 0 in signed 16-bit ones.
        std::vector<uint8_t> data(c.bytes, c.bits == 8 ? 128 : 0);
        setSlot(kSlot,
                wav("case" + std::to_string(n++) + ".sfx", data, c.channels, c.rate, c.bits));
        const int32_t id = system->play(kSlot, c.loop, 0, false, 1.0, 0.0);
        ASSERT_GT(id, 0);
        SoundBuffer* b = bufferA(id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->streaming, c.streaming);
        EXPECT_EQ(b->bufferSize, c.bufferSize);
        EXPECT_EQ(b->dataSize, c.bytes);
        EXPECT_EQ(b->blockAlign, c.channels * c.bits / 8);
        EXPECT_TRUE(dsPlaying(b));
        system->freeInstance(id);
    }
}

TEST_F(SoundSystemTest, OggSoundsPlayFromTheOggReader) {
    // The installation's own Ogg files: a short noise and a long wind loop.
    const char* files[] = {PV2_GAME_DIR "/sfx/Human/ambient/aivastus_01.sfo",
                           PV2_GAME_DIR "/sfx/Ambient/Tuuli.sfo"};
    int streamed = 0;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // A separate reader supplies the expected size and format, so the test carries no numbers
        // that depend on the installed files. The format is copied out before close(), so nothing
        // is read through the reader's pointer afterwards.
        COggSoundRead reader;
        uint32_t size = 0;
        ASSERT_EQ(reader.open(file, &size), 0);
        const WAVEFORMATEX format = *reader.waveFormat();
        reader.close();

        setSlot(kSlot, file, SOUND_FILE_OGG);
        const int32_t id = system->play(kSlot, false, 0, false, 1.0, 0.0);
        ASSERT_GT(id, 0);
        SoundBuffer* b = bufferA(id);
        EXPECT_EQ(b->readerKind, SOUND_FILE_OGG);
        EXPECT_EQ(b->dataSize, size);
        EXPECT_EQ(b->blockAlign, format.nBlockAlign);
        // The same rule as for WAV data: strictly more than two seconds of decoded bytes makes a
        // stream.
        const bool streams = size > 2 * format.nAvgBytesPerSec;
        streamed += streams;
        EXPECT_EQ(b->streaming, streams ? 1 : 0);
        EXPECT_EQ(uint32_t(b->bufferSize), streams ? 2 * format.nAvgBytesPerSec : size);

        std::vector<int16_t> out;
        run(300, &out);
        // The decoded samples have no values known in advance, unlike counting_pcm, so only their
        // loudness is checked, over the first 300 ms.
        int peak = 0;
        for (int16_t s : out)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 100) << "decoded sound is heard";
        system->freeInstance(id);
    }
    // Exactly one of the two files must stream, so that the loop covers both the static and the
    // streamed path. Other files could pass every check above and still miss one of them.
    EXPECT_EQ(streamed, 1);
}

// Attenuation in hundredths of a decibel: master, slot and buffer volume each
// take away up to 70 dB; only master 0 or the muted flag is full silence.
TEST_F(SoundSystemCore, VolumeLawAndPanLaw) {
    struct Case {
        double master, slotVolume, volume;
        int32_t expected;
    };
    // Each factor adds (factor - 1) * 7000 and the sum is held between -10000 and 0. Three times
    // 0.8 gives 3 * -1400 = -4200; three times 0.5 gives -10500, held at -10000. A buffer volume
    // of 0 alone stays at -7000, but master 0 alone goes to -10000. A volume of 2.0 cannot
    // amplify.
    const Case cases[] = {
        {1.0, 1.0, 1.0, 0},       {0.5, 1.0, 1.0, -3500},  {0.0, 1.0, 1.0, -10000},
        {0.0, 0.2, 0.3, -10000},  {1.0, 1.0, 0.0, -7000},  {1.0, 0.0, 0.0, -10000},
        {1.0, 0.6, 1.0, -2800},   {0.5, 0.5, 0.5, -10000}, {1.0, 1.0, 2.0, 0},
        {-0.5, 1.0, 1.0, -10000}, {0.8, 0.8, 0.8, -4200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.slotVolume << " " << c.volume);
        // The law is checked by itself here and then once more on the device buffer, which shows
        // that play() applies it with the slot's and the master's volume.
        EXPECT_EQ(sound_volume_centibels(c.master, c.slotVolume, c.volume), c.expected);
        setSlot(kSlot, countingWav("short.sfx", 4410), SOUND_FILE_WAV, c.slotVolume);
        system->masterVolume = c.master;
        const int32_t id = system->play(kSlot, false, 0, false, c.volume, 0.0);
        ASSERT_GT(id, 0);
        EXPECT_EQ(dsVolume(bufferA(id)), c.expected);
        system->freeInstance(id);
    }

    // The pan is multiplied by 2000 and held within 10000 on both sides: 6.0 would be 12000.
    // Fractions are cut toward zero, 666.66 to 666, so left and right mirror each other, which
    // rounding down would break. 1e300 needs the limit before the conversion, since a double too
    // large for the integer type has no defined result.
    const std::pair<double, int32_t> pans[] = {{0.0, 0},       {0.5, 1000},     {-0.5, -1000},
                                               {6.0, 10000},   {-6.0, -10000},  {1e300, 10000},
                                               {0.33333, 666}, {-0.33333, -666}};
    system->masterVolume = 1.0;
    for (auto [pan, expected] : pans) {
        SCOPED_TRACE(pan);
        EXPECT_EQ(sound_pan_centibels(pan), expected);
        const int32_t id = system->play(kSlot, false, 0, false, 1.0, pan);
        EXPECT_EQ(dsPan(bufferA(id)), expected);
        ASSERT_EQ(system->setPan(id, -pan), 0);
        EXPECT_EQ(dsPan(bufferA(id)), -expected);
        system->freeInstance(id);
    }
}

TEST_F(SoundSystemCore, MutedSilencesEveryBufferAndRestoresLevels) {
    const int32_t a = system->play(kSlot, true, 0, false, 1.0, 0.0);
    const int32_t b = system->play(kSlot, true, 0, false, 0.5, 0.0);
    system->muted = 1;
    // muted and masterVolume are plain fields; applyVolumes() carries a change of either to the
    // buffers that already exist.
    system->applyVolumes();
    EXPECT_EQ(dsVolume(bufferA(a)), -10000);
    EXPECT_EQ(dsVolume(bufferA(b)), -10000);
    // New sounds and master changes while muted stay silent.
    const int32_t c = system->play(kSlot, true, 0, false, 1.0, 0.0);
    EXPECT_EQ(dsVolume(bufferA(c)), -10000);
    system->masterVolume = 0.5;
    system->applyVolumes();
    // The muted flag wins over the master volume, which by itself would give -3500 here.
    EXPECT_EQ(dsVolume(bufferA(a)), -10000);

    system->muted = 0;
    system->masterVolume = 1.0;
    system->applyVolumes();
    // Muting touches only the device level. Each buffer keeps its own volume, so the half-volume
    // sound returns to -3500 and the one started while muted comes up at full level.
    EXPECT_EQ(dsVolume(bufferA(a)), 0);
    EXPECT_EQ(dsVolume(bufferA(b)), -3500);
    EXPECT_EQ(dsVolume(bufferA(c)), 0);
}

TEST_F(SoundSystemCore, SetVolumeMultipliesFadeAndCrossFadeLevels) {
    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    // A fade of 0 ms sets its level at once, without a Timer update; levels are in thousandths, so
    // one half is 500.
    ASSERT_EQ(system->fadeTo(id, 0, 0.5), 0);
    EXPECT_EQ(instance(id)->fadeLevel, 500);
    ASSERT_EQ(system->setVolume(id, 0.8), 0);
    // The buffer gets the product 0.8 * 0.5 = 0.4 while the instance keeps the 0.8 that was asked
    // for, so a later fade level can be multiplied with it afresh. Level A of the cross-fade is
    // full here and changes nothing.
    EXPECT_DOUBLE_EQ(bufferA(id)->volume, 0.4);
    EXPECT_DOUBLE_EQ(instance(id)->lastVolumeA, 0.4);
    EXPECT_DOUBLE_EQ(instance(id)->volume, 0.8);
    EXPECT_EQ(dsVolume(bufferA(id)), sound_volume_centibels(1.0, 1.0, 0.4));
}

TEST_F(SoundSystemCore, PauseStopsInPlaceAndResumeIsAtFullLevelAtOnce) {
    setSlot(kSlot, countingWav("long.sfx", 3 * kMixRate));
    const int32_t id = system->play(kSlot, false, 0, false, 1.0, 0.0);
    std::vector<int16_t> out;
    run(500, &out);
    ASSERT_EQ(system->fadeOut(id, 10000), 0);
    run(100, &out);
    ASSERT_EQ(system->pauseInstance(id), 0);
    // Pausing drops the fade level to 0 and removes the fade's timer. The state reads as playing
    // even now: what tells a paused sound is its paused field, not its state.
    EXPECT_EQ(instance(id)->fadeLevel, 0);
    EXPECT_EQ(instance(id)->state, SOUND_STATE_PLAYING);
    EXPECT_EQ(instance(id)->fadeTimer, 0u);
    EXPECT_FALSE(dsPlaying(bufferA(id)));

    std::vector<int16_t> silent;
    run(300, &silent);
    for (int16_t s : silent)
        ASSERT_EQ(s, 0);
    EXPECT_NE(instance(id), nullptr) << "a pause cancels the fade-out";

    ASSERT_EQ(system->resumeInstance(id), 0);
    EXPECT_EQ(instance(id)->fadeLevel, SOUND_LEVEL_FULL);
    // The device level is right before any service has run, so resumeInstance() applies it itself.
    EXPECT_EQ(dsVolume(bufferA(id)), 0);
    std::vector<int16_t> after;
    run(100, &after);
    // Played on from where it stopped (600 ms in), at full level.
    EXPECT_EQ(counted_frame(after, 0), 600 * kMixRate / 1000);
}

TEST_F(SoundSystemCore, ControlsOnUnknownIdsDoNothing) {
    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    for (int32_t unknown : {0, -1, 77, id + 1}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(system->freeInstance(unknown), 0);
        EXPECT_EQ(system->pauseInstance(unknown), 0);
        EXPECT_EQ(system->resumeInstance(unknown), 0);
        EXPECT_EQ(system->setVolume(unknown, 0.1), 0);
        EXPECT_EQ(system->setPan(unknown, 0.1), 0);
        EXPECT_EQ(system->fadeIn(unknown, 10), 0);
        EXPECT_EQ(system->fadeOut(unknown, 10), 0);
        EXPECT_EQ(system->fadeTo(unknown, 10, 0.5), 0);
        // An id that is not found counts as a sound that has ended. That is how a caller learns
        // that a one-shot was freed by the services.
        EXPECT_DOUBLE_EQ(system->getProgress(unknown), 1.0);
        EXPECT_TRUE(system->isFinished(unknown));
    }
    // The one live sound must come through all those calls untouched, still playing and at its old
    // volume.
    EXPECT_FALSE(system->isFinished(id));
    EXPECT_EQ(dsVolume(bufferA(id)), 0);
    ASSERT_EQ(system->freeInstance(id), 0);
    EXPECT_TRUE(system->isFinished(id));
    EXPECT_EQ(system->bufferCount(), 0);
    EXPECT_EQ(system->freeInstance(id), 0) << "a stale id is harmless";
}

// A sound started paused makes no noise: it is stopped at fade level 0 before
// it plays, and its fade-in rises from silence instead of sounding at the
// level it was started with.
TEST_F(SoundSystemCore, StartPausedIsSilentUntilItsFadeIn) {
    // A counting sound would be too quiet for the peak check below: its first 441 frames reach
    // only 441, so even a clear error in level could slip under the bound.
    setSlot(kSlot,
            wav("loud.sfx", pcm_bytes(sine_pcm(2, kMixRate, 3 * kMixRate)), 2, kMixRate, 16));
    const int32_t id = system->play(kSlot, true, 0, true, 1.0, 0.0);
    ASSERT_GT(id, 0);
    SoundBuffer* b = bufferA(id);
    EXPECT_FALSE(dsPlaying(b));
    EXPECT_EQ(b->paused, 1);
    EXPECT_EQ(instance(id)->fadeLevel, 0);
    EXPECT_EQ(instance(id)->paused, 1);
    // Fade level 0 is a volume factor of 0, which takes away 70 dB. It is not the -10000 of a
    // muted system, so the real silence of a paused sound comes from its stopped buffer.
    EXPECT_EQ(dsVolume(b), -7000);

    // Mixed right after the start: nothing at all.
    std::vector<int16_t> out = system->directSound->render(kStepFrames);
    for (int16_t s : out)
        ASSERT_EQ(s, 0);

    // The first mixed frames after fadeIn, before any service, are at the
    // fade's start level (70 dB down), not at full level.
    ASSERT_EQ(system->fadeIn(id, 1000), 0);
    EXPECT_TRUE(dsPlaying(b));
    // render() alone mixes without the services or the Timer, so what is heard is the level that
    // fadeIn() itself put on the buffer before starting it.
    out = system->directSound->render(kStepFrames);
    int peak = 0;
    for (int16_t s : out)
        peak = std::max(peak, std::abs(int(s)));
    // 70 dB down is a factor of about 0.000316, which turns even a full-scale 32767 into about 10.
    EXPECT_LT(peak, 16);

    run(1000);
    EXPECT_EQ(instance(id)->fadeLevel, SOUND_LEVEL_FULL);
    // The Timer moves last in a step, so the fade reaches full level after that step's services
    // have run. One more step lets them put the final level on the buffer and end the fade.
    step();
    EXPECT_EQ(instance(id)->state, SOUND_STATE_PLAYING);
    EXPECT_EQ(dsVolume(b), 0);
}

// The same for a sound paused while it played at full level: its fade-in
// starts from silence at once, not at the level it was paused at.
TEST_F(SoundSystemCore, PausedSoundFadesInFromSilence) {
    setSlot(kSlot,
            wav("loud.sfx", pcm_bytes(sine_pcm(2, kMixRate, 3 * kMixRate)), 2, kMixRate, 16));
    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    run(100);
    ASSERT_EQ(system->pauseInstance(id), 0);
    ASSERT_EQ(system->fadeIn(id, 1000), 0);
    std::vector<int16_t> out = system->directSound->render(kStepFrames);
    int peak = 0;
    for (int16_t s : out)
        peak = std::max(peak, std::abs(int(s)));
    // The lower bound shows that the buffer really runs again; without it, a sound that stayed
    // stopped would pass as well.
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 16);
}

// The position of a stream is counted in 64 bits: hours of one looping
// stream (more than 6087 refills of a 44.1 kHz stereo ring) stay exact.
TEST_F(SoundSystemCore, ProgressOfHoursOfLoopingStaysExact) {
    setSlot(kSlot, countingWav("second.sfx", kMixRate));
    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    SoundBuffer* b = bufferA(id);
    ASSERT_EQ(b->streaming, 1);
    // One ring is 352800 bytes, so 6088 of them make 2147846400, just past the signed 32-bit
    // range, and 2^33 does not even fit a 32-bit pass counter. The second of data fills half a
    // ring, so whole rings leave no remainder and each case must give the same quarter.
    const int64_t passes[] = {2, 6088, 10000, 1000000, int64_t(1) << 33};
    for (int64_t p : passes) {
        SCOPED_TRACE(p);
        b->passes = p;
        // The cursor is in bytes, 4 per frame: 44100 of the 176400 bytes in the file are 0.25.
        b->lastPlayCursor = 4 * 11025; // a quarter into the second
        EXPECT_DOUBLE_EQ(b->progress(), 0.25);
        EXPECT_DOUBLE_EQ(system->getProgress(id), 0.25);
    }

    // A one-shot stream far into its data is simply done.
    b->loop = 0;
    b->passes = 10000;
    // Without the loop flag the position is not wrapped around the data but held at its end.
    EXPECT_DOUBLE_EQ(b->progress(), 1.0);
}

TEST_F(SoundSystemCore, ProgressCountsFromTheStartFrame) {
    setSlot(kSlot, countingWav("four.sfx", 4 * kMixRate));
    const int32_t id = system->play(kSlot, false, kMixRate, false, 1.0, 0.0);
    std::vector<int16_t> out;
    run(500, &out);
    EXPECT_EQ(counted_frame(out, 0), kMixRate) << "reading begins at the start frame";
    // getProgress() answers from the cursor noted by the last service. After run(500) that was
    // taken at 490 ms; this step's service notes 500 ms before it mixes 10 ms more.
    step();
    // Cursor 0.5 s plus the start at 1 s, of 4 s.
    EXPECT_DOUBLE_EQ(system->getProgress(id), 1.5 / 4.0);
}

// Refused streams leave no buffer or instance behind.
TEST_F(SoundSystemTest, StreamsThatCannotBecomeBuffersAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged; // the log line, or "" for none
    };
    const Case cases[] = {
        {"not PCM", wav_image(std::vector<uint8_t>(4000, 0), 2, kMixRate, 16, 3), ""},
        {"no data: the device refuses a buffer of 0 bytes", wav_image({}, 2, kMixRate, 16),
         "DS sound buffer creation failed: -2147024809\r\n"},
        {"not a WAV file", "RIFX and nothing more", "Damaged sound file, not loaded: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = put("bad" + std::to_string(n++) + ".sfx", c.bytes);
        setSlot(kSlot, path);
        const int32_t lastInstance = system->lastInstanceId;
        EXPECT_EQ(system->play(kSlot, false, 0, false, 1.0, 0.0), -1);
        EXPECT_EQ(system->bufferCount(), 0);
        EXPECT_EQ(system->instanceCount(), 0);
        EXPECT_EQ(system->lastInstanceId, lastInstance + 1) << "the counters still advance";
        // A file refused as damaged is said with its name.
        const std::string logged = c.logged;
        // The path lies in the test's temporary home and is known only at run time, so it is added
        // here to the line that names the file.
        EXPECT_EQ(log(), logged.rfind("Damaged", 0) == 0 ? logged + path + "\r\n" : logged);
        // Deleting the log lets the next case compare the whole of log() with its own lines alone.
        std::remove(g_logPath.c_str());
    }
    setSlot(kSlot, home.path + "/missing.sfx");
    EXPECT_EQ(system->play(kSlot, false, 0, false, 1.0, 0.0), -1);
}

// With no audio device the game goes on silent: every call is a no-op.
TEST_F(SoundHomeTest, NoDeviceMeansSilentNoOps) {
    dsound_set_default_output(DirectSoundOutput::None);
    Timer timer;
    g_realTimer = &timer;
    {
        // The inner block ends the system's life while the Timer and g_realTimer are still in
        // place.
        SoundSystem system(nullptr);
        // The output is chosen while the system is built, so the default can go back at once,
        // ahead of the ASSERT below that may leave the test early. The system already built stays
        // without a device.
        dsound_set_default_output(DirectSoundOutput::Sdl);
        EXPECT_EQ(system.ready, 0);
        EXPECT_EQ(system.directSound, nullptr);
        for (SoundSlot* s : system.slots)
            ASSERT_EQ(s, nullptr);
        EXPECT_EQ(log(), "Sound init fail. Error: -2005401480\r\n");

        // Without a device the controls answer -1, where a working system answers 0 for an id it
        // does not know.
        EXPECT_EQ(system.play(0, false, 0, false, 1.0, 0.0), -1);
        EXPECT_EQ(system.freeInstance(2), -1);
        EXPECT_EQ(system.pauseInstance(2), -1);
        EXPECT_EQ(system.resumeInstance(2), -1);
        EXPECT_EQ(system.setVolume(2, 1.0), -1);
        EXPECT_EQ(system.setPan(2, 1.0), -1);
        EXPECT_EQ(system.fadeIn(2, 10), -1);
        EXPECT_EQ(system.fadeOut(2, 10), -1);
        EXPECT_EQ(system.fadeTo(2, 10, 0.5), -1);
        EXPECT_DOUBLE_EQ(system.getProgress(2), 0.0);
        // The reverse of an unknown id in a working system: nothing is ever reported as finished.
        // Code that waits for a sound's end needs another way out when there is no device.
        EXPECT_FALSE(system.isFinished(2));
        EXPECT_EQ(system.pumpBuffers(), 0);
        EXPECT_EQ(system.updateInstances(), 0);
        system.masterVolume = 0.3;
        system.applyVolumes();
        system.shutdown();
    }
    g_realTimer = nullptr;
}

// The real output: SDL's dummy audio driver runs the mixer in its callback.
TEST_F(SoundHomeTest, SdlOutputPlaysAndFreesAOneShot) {
    // This must be set before the system opens its audio output, because SDL reads the variable
    // when it picks a driver. The last argument replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dsound_set_default_output(DirectSoundOutput::Sdl);
    Timer timer;
    g_realTimer = &timer;
    {
        SoundSystem system(nullptr);
        ASSERT_TRUE(system.ready);
        ASSERT_NE(system.directSound, nullptr);
        EXPECT_EQ(system.directSound->output(), DirectSoundOutput::Sdl);
        auto* slot = new SoundSlot;
        const std::string path =
            put("tick.sfx", wav_image(pcm_bytes(counting_pcm(2205)), 2, kMixRate, 16));
        slot->setDefaults(path.c_str(), SOUND_FILE_WAV);
        // The slot is handed over to the system; the test does not delete it.
        system.replaceSlot(kSlot, slot);
        const int32_t once = system.play(kSlot, false, 0, false, 1.0, 0.0);
        const int32_t looped = system.play(kSlot, true, 0, false, 1.0, 0.0);
        // The id counters belong to each system, so a new one begins at 2 again.
        ASSERT_EQ(once, 2);
        ASSERT_EQ(looped, 3);
        // The 50 ms sound ends in real time; wait for it at most five seconds.
        for (int i = 0; i < 500 && !system.isFinished(once); ++i) {
            // SDL's callback does the mixing by itself, but an ended sound is freed only by the
            // services. Without these calls the sound would fall silent and isFinished() would
            // stay false until the loop gives up.
            system.pumpBuffers();
            system.updateInstances();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(system.isFinished(once));
        // The looped sound uses the same 50 ms file and got the same services, so only its loop
        // flag keeps it alive.
        EXPECT_FALSE(system.isFinished(looped));
        system.shutdown();
    }
    g_realTimer = nullptr;
}

} // namespace
