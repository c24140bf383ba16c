#include "sound/sound_emitters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "core/file_utils.h"
#include "core/random.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "platform/dsound/dsound.h"
#include "sound/sound_system.h"
#include "sound/sound_table.h"

namespace {

// What the network seams received.
struct EchoedPlay {
    int32_t id, soundId, x, z;
    uint8_t positional, follows, nearRange;
    int32_t fadeInMs, stopFadeMs;
    uint8_t looped;
    int32_t startFrame;
    double volume;
};
std::vector<EchoedPlay> g_echoedPlays;
std::vector<int32_t> g_echoedStops;
bool g_hosting = false;
bool g_client = false;

void record_play(int32_t id, int32_t soundId, int32_t x, int32_t z, uint8_t positional,
                 uint8_t follows, uint8_t nearRange, int32_t fadeInMs, int32_t stopFadeMs,
                 uint8_t looped, int32_t startFrame, double volume) {
    g_echoedPlays.push_back({id, soundId, x, z, positional, follows, nearRange, fadeInMs,
                             stopFadeMs, looped, startFrame, volume});
}
void record_stop(int32_t id) {
    g_echoedStops.push_back(id);
}

// A canonical 44-byte-header WAV file of 16-bit mono PCM at 44.1 kHz.
std::string mono_wave(uint32_t frames) {
    std::string out;
    auto u16 = [&](uint32_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    const uint32_t bytes = frames * 2;
    out += "RIFF";
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(i * 37));
    return out;
}

// The sound system on the manual DirectSound output, with every slot playing
// one second of 44.1 kHz mono PCM from a temporary file.
class SoundEmittersTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_soundPseudoId = -2;
        g_deferredSoundCounter = 0;
        g_echoedPlays.clear();
        g_echoedStops.clear();
        g_hosting = false;
        g_client = false;
        g_soundEmitterNet = SoundEmitterNet{};
        g_soundEmitterNet.isHost = [] { return g_hosting; };
        g_soundEmitterNet.isClient = [] { return g_client; };
        g_soundEmitterNet.sendSoundPlay = record_play;
        g_soundEmitterNet.sendSoundStop = record_stop;
        pv_srand(1);

        realTimer = std::make_unique<Timer>();
        g_realTimer = realTimer.get();

        wavePath = home.path + "/one_second.sfx";
        write_file_bytes(wavePath, mono_wave(kFileFrames));

        previousOutput = platform::dsound_default_output();
        platform::dsound_set_default_output(platform::DirectSoundOutput::Manual);
        g_soundSystem = new SoundSystem(nullptr);
        ASSERT_TRUE(g_soundSystem->ready);
        for (int32_t id = 0; id < SOUND_SLOT_COUNT; ++id) {
            auto* slot = new SoundSlot;
            slot->setDefaults(wavePath.c_str(), SOUND_FILE_WAV);
            g_soundSystem->replaceSlot(id, slot);
        }

        emitters = std::make_unique<SoundEmitters>();
        emitters->clearKinds();
        emitters->setListener(0, 0);
        emitters->setDefaultKinds();
    }

    void TearDown() override {
        if (emitters) emitters->destroyPlaying();
        emitters.reset();
        if (g_soundSystem) {
            g_soundSystem->shutdown();
            delete g_soundSystem;
            g_soundSystem = nullptr;
        }
        g_realTimer = nullptr;
        realTimer.reset();
        g_soundEmitterNet = SoundEmitterNet{};
        platform::dsound_set_default_output(previousOutput);
    }

    static SoundInstance* instance(int32_t id) {
        std::lock_guard<std::recursive_mutex> lock(g_soundSystem->lock);
        return g_soundSystem->findInstance(id);
    }
    static SoundBuffer* bufferOf(int32_t id) {
        std::lock_guard<std::recursive_mutex> lock(g_soundSystem->lock);
        SoundInstance* inst = g_soundSystem->findInstance(id);
        if (inst == nullptr) return nullptr;
        SoundBuffer* a = nullptr;
        SoundBuffer* b = nullptr;
        g_soundSystem->getInstanceBuffers(inst, &a, &b);
        return a;
    }
    // The pan DirectSound was given, in hundredths of a decibel.
    static int32_t directSoundPan(int32_t id) {
        SoundBuffer* buffer = bufferOf(id);
        int32_t pan = INT32_MIN;
        if (buffer != nullptr && buffer->dsBuffer != nullptr) buffer->dsBuffer->GetPan(&pan);
        return pan;
    }
    std::vector<PlayingSound*> records() {
        std::vector<PlayingSound*> out;
        for (ListNode* n = emitters->playing.head->next; n != emitters->playing.tail; n = n->next)
            out.push_back(static_cast<PlayingSound*>(n->item));
        return out;
    }
    PlayingSound* recordOf(int32_t id) {
        for (PlayingSound* s : records())
            if (s->instanceId == id) return s;
        return nullptr;
    }
    // Two frames of the view step: the second runs the deferred pass.
    void twoFrames() {
        emitters->startDeferredKinds();
        emitters->startDeferredKinds();
    }
    // Plays the other slots directly until 64 buffers are in use.
    void fillBuffers() {
        while (g_soundSystem->bufferCount() < SOUND_MAX_BUFFERS) {
            int32_t id = g_soundSystem->play(200, false, 0, false, 1.0, 0.0);
            ASSERT_GT(id, 0);
            fillers.push_back(id);
        }
    }
    // Frees what fillBuffers started.
    void freeFillers() {
        for (int32_t id : fillers)
            g_soundSystem->freeInstance(id);
        fillers.clear();
    }

    static constexpr uint32_t kFileFrames = 44100;
    TempHome home;
    std::string wavePath;
    std::unique_ptr<Timer> realTimer;
    std::unique_ptr<SoundEmitters> emitters;
    std::vector<int32_t> fillers;
    platform::DirectSoundOutput previousOutput = platform::DirectSoundOutput::Sdl;
};

struct DistanceCase {
    const char* name;
    int32_t listenerX, listenerZ, x, z, nearRange;
    double volume, pan;
    int32_t directSoundPan; // what the buffer gets when the sound starts
};

// Pans within 1e-9 of 0.5 come from the quarter turn being a little under
// pi / 2: the sound system turns them into 999, not 1000.
const DistanceCase kDistanceCases[] = {
    {"inside the full-volume circle", 0, 0, 29, 0, 0, 1.0, 0.0, 0},
    {"half the far range straight ahead", 0, 0, 0, -4000, 0, 0.75, 0.0, 0},
    {"at the far range, behind", 0, 0, 0, 8000, 0, 0.5, 0.0, 0},
    {"just beyond the far range", 0, 0, 8001, 0, 0, 0.0, 0.0, 0},
    {"half the near range", 0, 0, 0, -250, 1, 0.75, 0.0, 0},
    {"beyond the near range", 0, 0, 501, 0, 1, 0.0, 0.0, 0},
    {"near flag other than 1 is the far range", 0, 0, 501, 0, 2, 0.9686875, 0.5, 999},
    {"right side", 0, 0, 100, 0, 0, 0.99375, 0.5, 999},
    {"left side", 0, 0, -100, 0, 0, 0.99375, -0.5, -999},
    {"ahead", 0, 0, 0, -100, 0, 0.99375, 0.0, 0},
    {"behind", 0, 0, 0, 100, 0, 0.99375, 0.0, 0},
    {"right and behind", 0, 0, 100, 100, 0, 0.9911611652, 0.25, 499},
    {"right side far out on a big lake", 2000000000, -2000000000, 2000000100, -2000000000, 0,
     0.99375, 0.5, 999},
    // An offset whose square wraps a 32-bit int to 0 or below.
    {"65536 units away", 0, 0, 65536, 0, 0, 0.0, 0.0, 0},
    {"46341 units away", 0, 0, 0, 46341, 0, 0.0, 0.0, 0},
    {"opposite ends of the int range", INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 0, 0.0, 0.0, 0},
};

TEST_F(SoundEmittersTest, DistanceAndDirectionGiveVolumeAndPan) {
    for (const DistanceCase& c : kDistanceCases) {
        SCOPED_TRACE(c.name);
        double volume = -1.0;
        double pan = -1.0;
        // A request selects the near range only for a near value of exactly 1.
        sound_distance_volume_pan(c.listenerX, c.listenerZ, c.x, c.z, c.nearRange == 1, &volume,
                                  &pan);
        EXPECT_NEAR(volume, c.volume, 1e-9);
        EXPECT_NEAR(pan, c.pan, 1e-9);

        // The same through a lure hitting the water (kind 9, one-shot).
        emitters->setListener(c.listenerX, c.listenerZ);
        int32_t id = emitters->playAt(9, c.x, c.z, c.nearRange);
        if (c.volume == 0.0) {
            EXPECT_LE(id, -2) << "an inaudible one-shot sound is not started";
            EXPECT_EQ(instance(id), nullptr);
            continue;
        }
        ASSERT_GT(id, 0);
        SoundInstance* inst = instance(id);
        ASSERT_NE(inst, nullptr);
        EXPECT_NEAR(inst->volume, c.volume, 1e-9);
        EXPECT_NEAR(inst->pan, c.pan, 1e-9);
        EXPECT_EQ(directSoundPan(id), c.directSoundPan);
        emitters->stopAll();
    }
}

TEST_F(SoundEmittersTest, FailedStartsTakeCountingDownPseudoIds) {
    EXPECT_EQ(emitters->playAt(9, 9000, 0, 0), -2);
    EXPECT_EQ(emitters->playAt(0, 0, 9000, 0), -3);
    EXPECT_TRUE(records().empty()) << "a failed one-shot sound is not kept";

    // Near the end of the range the countdown starts again at -2 without
    // passing through -1 or 0.
    g_soundPseudoId = INT32_MIN + 1;
    EXPECT_EQ(sound_take_pseudo_id(), INT32_MIN + 1);
    EXPECT_EQ(sound_take_pseudo_id(), INT32_MIN);
    EXPECT_EQ(sound_take_pseudo_id(), -2);
    EXPECT_EQ(sound_take_pseudo_id(), -3);
    for (int32_t damaged : {-1, 0, 5}) {
        g_soundPseudoId = damaged;
        EXPECT_EQ(sound_take_pseudo_id(), -2) << damaged;
    }
}

TEST_F(SoundEmittersTest, RequestsThatCannotPlayReturnMinusOneAndKeepNothing) {
    SoundEmitters unready;
    EXPECT_EQ(unready.playAt(0, 0, 0, 0), -1) << "before clearKinds";
    EXPECT_EQ(unready.play(0, 1.0), -1);

    for (int32_t kind : {17, 18, 78, -1, SOUND_KIND_COUNT, INT32_MIN}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(emitters->playAt(kind, 0, 0, 0), -1);
        EXPECT_EQ(emitters->play(kind, 1.0), -1);
    }
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(g_soundSystem->instanceCount(), 0);
    EXPECT_EQ(g_soundPseudoId, -2) << "no pseudo id was used";
}

TEST_F(SoundEmittersTest, DefaultKindsPlayTheirSounds) {
    struct KindCase {
        int32_t kind;
        std::vector<int32_t> sounds;
        uint8_t follows, looped, waits, echoed;
        int32_t startRange, fadeMs;
    };
    const KindCase cases[] = {
        {0, {20}, 0, 0, 0, 0, 0, 0},
        {1, {22, 26}, 1, 0, 0, 1, 0, 0},
        {3, {70, 71, 72, 73}, 0, 0, 1, 0, 0, 0},
        {4, {50}, 1, 1, 0, 0, 0, 0},
        {6, {23}, 0, 1, 0, 0, 0, 0},
        {10, {25}, 1, 1, 0, 1, 9481500, 1500},
        {12, {113, 117, 118, 117}, 1, 0, 0, 1, 0, 0},
        {16, {28}, 1, 1, 0, 0, 0, 0},
        {17, {}, 0, 0, 0, 0, 0, 0},
        {19, {130}, 1, 0, 0, 1, 0, 0},
        {42, {153}, 1, 0, 0, 1, 0, 0},
        {43, {160}, 1, 0, 0, 1, 0, 0},
        {77, {194}, 1, 0, 0, 1, 0, 0},
        {78, {}, 0, 0, 0, 0, 0, 0},
        {79, {210}, 1, 0, 0, 1, 0, 0},
        {124, {268}, 1, 0, 0, 1, 0, 0},
        {125, {280}, 1, 0, 0, 1, 0, 0},
        {154, {320}, 1, 0, 0, 1, 0, 0},
        {187, {353}, 1, 0, 0, 1, 0, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(emitters->alternativeCount[c.kind], static_cast<int32_t>(c.sounds.size()));
        for (size_t i = 0; i < c.sounds.size(); ++i)
            EXPECT_EQ(emitters->alternatives[c.kind][i], c.sounds[i]);
        EXPECT_EQ(emitters->followsListener[c.kind], c.follows);
        EXPECT_EQ(emitters->looped[c.kind], c.looped);
        EXPECT_EQ(emitters->waits[c.kind], c.waits);
        EXPECT_EQ(emitters->echoed[c.kind], c.echoed);
        EXPECT_EQ(emitters->randomStartRange[c.kind], c.startRange);
        EXPECT_EQ(emitters->fadeMs[c.kind], c.fadeMs);
    }
    // Kind 11: 35 entries weighting 100..106 and 112..119 double.
    ASSERT_EQ(emitters->alternativeCount[11], 35);
    int weight[120] = {};
    for (int i = 0; i < 35; ++i)
        ++weight[emitters->alternatives[11][i]];
    for (int id = 100; id < 120; ++id)
        EXPECT_EQ(weight[id], (id <= 106 || id >= 112) ? 2 : 1) << id;

    // A draw picks among the alternatives only.
    for (int i = 0; i < 40; ++i) {
        int32_t id = emitters->play(1, 1.0);
        PlayingSound* s = recordOf(id);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->soundId == 22 || s->soundId == 26) << s->soundId;
        emitters->stop(id);
    }
}

TEST_F(SoundEmittersTest, FootstepsOfTwoFramesPlayOnlyTheLoudest) {
    EXPECT_EQ(emitters->playAt(SOUND_KIND_FOOTSTEP, 3000, 0, 0), -1);
    EXPECT_EQ(emitters->playAt(SOUND_KIND_FOOTSTEP, 0, 100, 0), -1);
    EXPECT_EQ(emitters->playAt(SOUND_KIND_FOOTSTEP, -3000, 0, 0), -1);
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(g_soundSystem->instanceCount(), 0) << "waiting sounds do not start";

    emitters->startDeferredKinds();
    EXPECT_EQ(g_soundSystem->instanceCount(), 0) << "the first frame of the pair waits";
    emitters->startDeferredKinds();
    EXPECT_EQ(g_deferredSoundCounter, 0);
    ASSERT_EQ(g_soundSystem->instanceCount(), 1);

    std::vector<PlayingSound*> now = records();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0]->instanceId, -1);
    EXPECT_GT(now[1]->instanceId, 0) << "the nearest one plays";
    EXPECT_EQ(now[2]->instanceId, -1);
    for (PlayingSound* s : now)
        EXPECT_EQ(s->waiting, 0);
    SoundInstance* inst = instance(now[1]->instanceId);
    ASSERT_NE(inst, nullptr);
    EXPECT_NEAR(inst->volume, 0.99375, 1e-9);

    // The next request drops the two that were thinned out.
    const int32_t playingId = now[1]->instanceId;
    emitters->play(8, 1.0);
    now = records();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->instanceId, playingId);

    // The loudest of equals is the first; a later pair starts only new ones.
    emitters->playAt(SOUND_KIND_FOOTSTEP, 200, 0, 0);
    emitters->playAt(SOUND_KIND_FOOTSTEP, -200, 0, 0);
    twoFrames();
    now = records();
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[0]->instanceId, playingId) << "a playing footstep is not started again";
    EXPECT_GT(now[2]->instanceId, playingId);
    EXPECT_EQ(now[3]->instanceId, -1);
    EXPECT_EQ(g_soundSystem->instanceCount(), 3);
}

TEST_F(SoundEmittersTest, StopRules) {
    // A sound without a stop fade is freed at once; its record goes with the
    // next request.
    int32_t drill = emitters->playAt(SOUND_KIND_DRILLING, 100, 0, 0);
    ASSERT_GT(drill, 0);
    EXPECT_EQ(emitters->stop(drill), 0);
    EXPECT_EQ(instance(drill), nullptr);
    EXPECT_NE(recordOf(drill), nullptr);
    emitters->play(8, 1.0);
    EXPECT_EQ(recordOf(drill), nullptr);

    // Unknown ids and -1 do nothing; -1 in particular leaves a waiting
    // footstep (which carries -1) in the queue.
    emitters->playAt(SOUND_KIND_FOOTSTEP, 100, 0, 0);
    const size_t before = records().size();
    EXPECT_EQ(emitters->stop(-1), 0);
    EXPECT_EQ(emitters->stop(123456), 0);
    EXPECT_EQ(emitters->stop(-77), 0);
    EXPECT_EQ(records().size(), before);
    const int32_t instancesBefore = g_soundSystem->instanceCount();
    twoFrames();
    EXPECT_EQ(g_soundSystem->instanceCount(), instancesBefore + 1) << "the footstep still plays";

    // A pseudo id (an echoed loop that failed to start) stays listed until
    // its stop takes the record out.
    fillBuffers();
    emitters->stopAll();
    fillBuffers();
    int32_t scene = emitters->play(SOUND_KIND_WEIGHING, 1.0);
    EXPECT_LE(scene, -2);
    emitters->play(8, 1.0); // another request: the record survives pruning
    ASSERT_NE(recordOf(scene), nullptr);
    EXPECT_EQ(emitters->stop(scene), 0);
    EXPECT_EQ(recordOf(scene), nullptr);
}

TEST_F(SoundEmittersTest, WeighingSceneFadesInAtARandomFrameAndFadesOutOnStop) {
    // Find a seed whose start frame lies inside the one-second test file; the
    // request draws the sound first and the start frame second.
    uint32_t seed = 1;
    int32_t expectedFrame = 0;
    for (;; ++seed) {
        pv_srand(seed);
        random_int(1);
        expectedFrame = random_int(9481500);
        if (expectedFrame < static_cast<int32_t>(kFileFrames)) break;
    }
    pv_srand(seed);
    realTimer->update(0);
    int32_t id = emitters->playAt(SOUND_KIND_WEIGHING, 100, 0, 0);
    ASSERT_GT(id, 0);
    SoundBuffer* buffer = bufferOf(id);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->startOffset, expectedFrame);
    SoundInstance* inst = instance(id);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->state, SOUND_STATE_FADING_IN);
    EXPECT_EQ(inst->fadeLevel, 0) << "starts silent";
    realTimer->update(750);
    EXPECT_NEAR(inst->fadeLevel, 500, 1);
    ASSERT_NE(recordOf(id), nullptr);
    EXPECT_EQ(recordOf(id)->stopFadeMs, 1500);

    emitters->stop(id);
    EXPECT_EQ(inst->state, SOUND_STATE_FADING_OUT);
    emitters->play(8, 1.0);
    EXPECT_NE(recordOf(id), nullptr) << "listed while it fades out";
    realTimer->update(750 + 1500);
    g_soundSystem->updateInstances();
    EXPECT_EQ(instance(id), nullptr);
    EXPECT_NE(recordOf(id), nullptr);
    emitters->play(8, 1.0);
    EXPECT_EQ(recordOf(id), nullptr) << "the request after the fade-out drops it";
}

TEST_F(SoundEmittersTest, PriorityKindsFreeTheQuietestFootstep) {
    emitters->playAt(SOUND_KIND_FOOTSTEP, 2000, 0, 0);
    twoFrames();
    emitters->playAt(SOUND_KIND_FOOTSTEP, 100, 0, 0);
    twoFrames();
    std::vector<PlayingSound*> steps = records();
    ASSERT_EQ(steps.size(), 2u);
    const int32_t far = steps[0]->instanceId;
    const int32_t close = steps[1]->instanceId;
    ASSERT_GT(far, 0);
    ASSERT_GT(close, 0);
    fillBuffers();

    int32_t crow = emitters->playAt(1, 0, 100, 0);
    EXPECT_LE(crow, -2) << "an ordinary kind does not take a footstep's buffer";
    EXPECT_NE(instance(far), nullptr);

    int32_t shot = emitters->playAt(SOUND_KIND_SHOT, 0, 100, 0);
    EXPECT_GT(shot, 0);
    EXPECT_EQ(instance(far), nullptr) << "the quieter footstep was stopped";
    EXPECT_NE(instance(close), nullptr);

    // With no footstep left to free, the click fails like any other start.
    emitters->stopAll();
    fillBuffers();
    EXPECT_LE(emitters->play(SOUND_KIND_CLICK, 1.0), -2);

    // An out-of-range shot never asked for a buffer, so no footstep pays for it.
    emitters->stopAll();
    freeFillers();
    emitters->playAt(SOUND_KIND_FOOTSTEP, 100, 0, 0);
    twoFrames();
    const int32_t step = records().back()->instanceId;
    ASSERT_GT(step, 0);
    fillBuffers();
    EXPECT_LE(emitters->playAt(SOUND_KIND_SHOT, 9000, 0, 0), -2);
    EXPECT_NE(instance(step), nullptr);
}

TEST_F(SoundEmittersTest, ListenerMovesReattenuateFollowingSounds) {
    int32_t drill = emitters->playAt(SOUND_KIND_DRILLING, 100, 0, 0); // follows
    int32_t wind = emitters->playAt(6, 100, 0, 0);                    // does not follow
    int32_t music = emitters->play(16, 0.3);                          // follows, no position
    ASSERT_GT(drill, 0);
    ASSERT_GT(wind, 0);
    ASSERT_GT(music, 0);

    // Unmoved: no volume or pan call reaches the instances.
    for (int32_t id : {drill, wind, music}) {
        instance(id)->volume = 0.123;
        instance(id)->pan = 0.321;
    }
    emitters->setListener(0, 0);
    for (int32_t id : {drill, wind, music}) {
        EXPECT_EQ(instance(id)->volume, 0.123);
        EXPECT_EQ(instance(id)->pan, 0.321);
    }

    emitters->setListener(200, 0);
    EXPECT_NEAR(instance(drill)->volume, 0.99375, 1e-9);
    EXPECT_NEAR(instance(drill)->pan, -0.5, 1e-9);
    EXPECT_EQ(directSoundPan(drill), -999);
    EXPECT_EQ(instance(wind)->volume, 0.123);
    EXPECT_EQ(instance(music)->volume, 0.123);

    // Out of range a following sound is silenced, not stopped.
    emitters->setListener(100000, 0);
    ASSERT_NE(instance(drill), nullptr);
    EXPECT_EQ(instance(drill)->volume, 0.0);
}

TEST_F(SoundEmittersTest, PauseAndResumeCoverEveryListedSound) {
    int32_t a = emitters->playAt(SOUND_KIND_DRILLING, 100, 0, 0);
    int32_t b = emitters->play(6, 1.0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    emitters->playAt(SOUND_KIND_FOOTSTEP, 100, 0, 0); // waiting, id -1

    sound_id_list_pause(&emitters->playing);
    for (int32_t id : {a, b}) {
        EXPECT_EQ(instance(id)->fadeLevel, 0);
        EXPECT_EQ(bufferOf(id)->paused, 1);
    }
    sound_id_list_resume(&emitters->playing);
    for (int32_t id : {a, b}) {
        EXPECT_EQ(instance(id)->fadeLevel, SOUND_LEVEL_FULL);
        EXPECT_EQ(bufferOf(id)->paused, 0);
    }
}

TEST_F(SoundEmittersTest, HostEchoesEchoedKindsWithTheirValues) {
    g_hosting = true;
    emitters->setListener(0, 0);

    // A crow at a lake position: the host's own distance volume goes out.
    int32_t crow = emitters->playAt(1, 100, 0, 0);
    ASSERT_GT(crow, 0);
    ASSERT_EQ(g_echoedPlays.size(), 1u);
    EchoedPlay p = g_echoedPlays[0];
    EXPECT_EQ(p.id, crow);
    EXPECT_TRUE(p.soundId == 22 || p.soundId == 26);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(p.positional, 1);
    EXPECT_EQ(p.follows, 1);
    EXPECT_EQ(p.nearRange, 0);
    EXPECT_EQ(p.fadeInMs, 0);
    EXPECT_EQ(p.stopFadeMs, 0);
    EXPECT_EQ(p.looped, 0);
    EXPECT_EQ(p.startFrame, 0);
    EXPECT_NEAR(p.volume, 0.99375, 1e-9);
    EXPECT_EQ(recordOf(crow)->echoed, 1);

    // The weighing scene without position: the given volume, its fade
    // times, loop and start frame.
    int32_t scene = emitters->play(SOUND_KIND_WEIGHING, 0.7);
    ASSERT_EQ(g_echoedPlays.size(), 2u);
    p = g_echoedPlays[1];
    EXPECT_EQ(p.soundId, 25);
    EXPECT_EQ(p.positional, 0);
    EXPECT_EQ(p.follows, 0);
    EXPECT_EQ(p.fadeInMs, 1500);
    EXPECT_EQ(p.looped, 1);
    EXPECT_GE(p.startFrame, 0);
    EXPECT_LT(p.startFrame, 9481500);
    EXPECT_DOUBLE_EQ(p.volume, 0.7);
    if (scene > 0) {
        EXPECT_EQ(p.stopFadeMs, 1500);
        EXPECT_EQ(bufferOf(scene)->startOffset, p.startFrame);
    }
    EXPECT_EQ(p.id, scene);

    // Kinds that are not echoed stay local.
    emitters->playAt(SOUND_KIND_DRILLING, 100, 0, 0);
    emitters->play(SOUND_KIND_SHOT, 1.0);
    EXPECT_EQ(g_echoedPlays.size(), 2u);

    // Stopping an echoed sound sends its stop; a local one sends nothing.
    emitters->stop(crow);
    EXPECT_EQ(g_echoedStops, std::vector<int32_t>{crow});

    // A crow out of the host's range is not started, but its dropped record
    // is still echoed with the pseudo id the caller receives.
    int32_t farCrow = emitters->playAt(1, 20000, 0, 0);
    EXPECT_LE(farCrow, -2);
    ASSERT_EQ(g_echoedPlays.size(), 3u);
    EXPECT_EQ(g_echoedPlays[2].id, farCrow);
    EXPECT_EQ(g_echoedPlays[2].x, 20000);
    EXPECT_EQ(recordOf(farCrow), nullptr);

    // A failed echoed loop keeps its pseudo id; its stop goes out after the
    // record is gone.
    emitters->stopAll();
    fillBuffers();
    int32_t failedScene = emitters->play(SOUND_KIND_WEIGHING, 1.0);
    ASSERT_LE(failedScene, -2);
    EXPECT_EQ(g_echoedPlays.back().id, failedScene);
    emitters->stop(failedScene);
    EXPECT_EQ(recordOf(failedScene), nullptr);
    EXPECT_EQ(g_echoedStops.back(), failedScene);
}

TEST_F(SoundEmittersTest, NothingIsSentWhenNotHosting) {
    int32_t crow = emitters->playAt(1, 100, 0, 0);
    ASSERT_GT(crow, 0);
    emitters->stop(crow);
    EXPECT_TRUE(g_echoedPlays.empty());
    EXPECT_TRUE(g_echoedStops.empty());

    // With no seams set at all the same requests play.
    g_soundEmitterNet = SoundEmitterNet{};
    EXPECT_GT(emitters->playAt(1, 100, 0, 0), 0);
}

TEST_F(SoundEmittersTest, ClientPlaysWhatTheHostSends) {
    g_client = true;
    emitters->setListener(0, 0);

    EXPECT_EQ(emitters->playAt(11, 100, 0, 0), -1) << "the host sends echoed kinds";
    EXPECT_EQ(emitters->play(1, 1.0), -1);
    EXPECT_EQ(g_soundSystem->instanceCount(), 0);
    EXPECT_GT(emitters->playAt(SOUND_KIND_DRILLING, 100, 0, 0), 0) << "local kinds still play";

    // Positional: the local listener decides; the host's volume is ignored.
    int32_t local = emitters->playRemote(7, 105, 100, 0, 1, 1, 0, 0, 0, 0, 0, 0.2);
    ASSERT_GT(local, 0);
    EXPECT_NEAR(instance(local)->volume, 0.99375, 1e-9);
    EXPECT_EQ(directSoundPan(local), 999);
    PlayingSound* rec = recordOf(local);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->kind, -1);
    EXPECT_EQ(rec->remoteId, 7);
    emitters->setListener(200, 0);
    EXPECT_EQ(directSoundPan(local), -999) << "it follows the listener";

    // Without position: the host's volume, fade-in and stop fade.
    int32_t scene = emitters->playRemote(-4, 25, 0, 0, 0, 0, 0, 1500, 1500, 1, 300, 0.6);
    ASSERT_GT(scene, 0);
    EXPECT_DOUBLE_EQ(instance(scene)->volume, 0.6);
    EXPECT_EQ(instance(scene)->state, SOUND_STATE_FADING_IN);
    EXPECT_EQ(bufferOf(scene)->startOffset, 300);

    // The host's stop: a fade-out over the stop fade, or a free at once.
    emitters->stopRemote(-4);
    EXPECT_EQ(instance(scene)->state, SOUND_STATE_FADING_OUT);
    emitters->stopRemote(7);
    EXPECT_EQ(instance(local), nullptr);

    // -1 is no host id: a local sound is not stopped by it.
    int32_t drill = emitters->playAt(SOUND_KIND_DRILLING, 50, 0, 0);
    emitters->stopRemote(-1);
    emitters->stopRemote(999);
    EXPECT_NE(instance(drill), nullptr);
}

TEST_F(SoundEmittersTest, DamagedHostValuesAreRefusedOrBounded) {
    g_client = true;
    struct Case {
        const char* name;
        int32_t soundId;
        int32_t startFrame;
        double volume;
        bool plays;
        double expectedVolume;
    };
    const Case cases[] = {
        {"sound id beyond the table", 1000, 0, 1.0, false, 0.0},
        {"negative sound id", -5, 0, 1.0, false, 0.0},
        {"negative start frame", 20, -100, 1.0, true, 1.0},
        {"volume not a number", 20, 0, std::nan(""), true, 0.0},
        {"negative volume", 20, 0, -3.0, true, 0.0},
        {"volume above full", 20, 0, 7.0, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t id =
            emitters->playRemote(5, c.soundId, 0, 0, 0, 0, 0, 0, -20, 0, c.startFrame, c.volume);
        if (!c.plays) {
            EXPECT_EQ(id, -1);
            continue;
        }
        ASSERT_GT(id, 0);
        EXPECT_EQ(instance(id)->volume, c.expectedVolume);
        EXPECT_EQ(bufferOf(id)->startOffset, 0);
        EXPECT_EQ(recordOf(id)->stopFadeMs, 0);
        emitters->stopAll();
    }
    // A sound that could not start is listed once and dropped by the next request.
    emitters->playRemote(5, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0);
    EXPECT_EQ(records().size(), 1u);
    emitters->playRemote(6, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0]->remoteId, 6);
}

TEST_F(SoundEmittersTest, WithoutASoundDeviceRecordsDoNotPileUp) {
    g_soundSystem->shutdown();
    delete g_soundSystem;
    g_soundSystem = nullptr;

    EXPECT_LE(emitters->playAt(SOUND_KIND_SHOT, 0, 0, 0), -2);
    for (int i = 0; i < 200; ++i) {
        emitters->playAt(SOUND_KIND_FOOTSTEP, i, 0, 0);
        emitters->playAt(SOUND_KIND_DRILLING, i, 0, 0);
        emitters->startDeferredKinds();
    }
    EXPECT_LE(records().size(), 2u);
}

TEST_F(SoundEmittersTest, LakeStopsItsSoundsWhenFreed) {
    // A lake from an empty path: the blank 20 x 20 lake, with its models and
    // bite curves from the generated installation.
    set_installation_folder(PV2_GAME_DIR);
    auto lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    set_installation_folder(nullptr);
    EXPECT_EQ(lk->soundEmitters.ready, 1);
    lk->update_sound_listener(0, 0);
    int32_t drill = lk->soundEmitters.playAt(SOUND_KIND_DRILLING, 100, 0, 0);
    lk->soundEmitters.playAt(SOUND_KIND_FOOTSTEP, 50, 0, 0);
    lk->update_sound_listener(10, 0); // the second frame of the pair
    ASSERT_GT(drill, 0);
    EXPECT_EQ(g_soundSystem->instanceCount(), 2);
    lk.reset();
    EXPECT_EQ(g_soundSystem->instanceCount(), 0);
    EXPECT_EQ(g_soundSystem->bufferCount(), 0);
}

} // namespace
