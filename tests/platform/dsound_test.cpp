/*
 * Checks the sound layer by pulling mixed audio out of a device on the manual output, where
 * cursors move only when render() is called, so positions and samples can be compared exactly. The
 * fixture opens the device at priority level; its helpers create buffers, fill them through Lock
 * and Unlock, and keep the pointers for release at teardown. A typical test then calls Play,
 * renders some 44.1 kHz stereo frames and reads the interleaved result, with frame k at out[2 * k]
 * and out[2 * k + 1]. The tests at the end work without the fixture and change process-wide
 * settings, the default output and SDL_AUDIODRIVER, which they set again before they finish or for
 * the tests after them.
 */
#include "platform/dsound/dsound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace platform;

// The volume and pan flags have to be asked for at creation: a buffer made without them answers
// SetVolume and SetPan with DSERR_CONTROLUNAVAIL.
constexpr uint32_t kControls =
    DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

// Derives the block size and byte rate so that they always agree with the other fields. Tests that
// need an inconsistent format change a field afterwards.
WAVEFORMATEX pcm_format(uint32_t rate, uint16_t channels, uint16_t bits) {
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    // Multiplies before dividing: stereo at 16 bits gives 2 * 16 / 8 = 4 bytes per frame, mono at
    // 8 bits gives 1.
    f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// Writes each sample low byte first, the order of 16-bit PCM, whatever the byte order of the host.
// For example -2 is 0xFFFE and becomes FE, FF.
std::vector<uint8_t> bytes_of(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s & 0xff));
        out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(s) >> 8) & 0xff));
    }
    return out;
}

// A device on the manual output with buffers made, filled and freed by the test.
class ManualDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DirectSoundCreateOn(DirectSoundOutput::Manual, &device), DS_OK);
        // Priority level is needed before the primary buffer accepts a format; the primary buffer
        // test lowers it on purpose and raises it again.
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    // Buffers go first, then the device. A test that releases the device itself must set the
    // pointer to null, and a buffer released by hand must not be in the list, or it would be
    // released twice.
    void TearDown() override {
        for (DirectSoundBuffer* b : buffers)
            b->Release();
        if (device) device->Release();
    }

    // Creates a buffer and registers it for teardown, so callers never release what they get from
    // here. A failure is recorded and null returned, which is why callers check the pointer.
    DirectSoundBuffer* make(const WAVEFORMATEX& format, uint32_t bytes,
                            uint32_t flags = kControls) {
        DSBUFFERDESC desc;
        desc.dwSize = DSBUFFERDESC_SIZE;
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        DirectSoundBuffer* b = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b), DS_OK);
        if (b) buffers.push_back(b);
        return b;
    }

    // A buffer holding exactly these bytes.
    DirectSoundBuffer* make_filled(const WAVEFORMATEX& format, const std::vector<uint8_t>& data) {
        DirectSoundBuffer* b = make(format, static_cast<uint32_t>(data.size()));
        if (!b) return nullptr;
        void* p = nullptr;
        uint32_t n = 0;
        // With DSBLOCK_ENTIREBUFFER the offset and size of 0 are ignored and the lock covers
        // everything. It cannot wrap, so no second pointer is passed.
        EXPECT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        EXPECT_EQ(n, data.size());
        std::memcpy(p, data.data(), n);
        EXPECT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);
        return b;
    }

    // Stereo 16-bit at 44.1 kHz where frame f holds (f, -f): positions read off the output.
    DirectSoundBuffer* make_ramp(uint32_t frames) {
        std::vector<int16_t> s;
        // The frame number is the sample value, so it has to fit 16 bits: beyond 32767 frames the
        // ramp would no longer be unique.
        for (uint32_t f = 0; f < frames; ++f) {
            s.push_back(static_cast<int16_t>(f));
            s.push_back(static_cast<int16_t>(-static_cast<int32_t>(f)));
        }
        return make_filled(pcm_format(44100, 2, 16), bytes_of(s));
    }

    // Every frame is the same, so a level can be read at any position and looping leaves no seam.
    DirectSoundBuffer* make_constant(int16_t left, int16_t right, uint32_t frames = 64) {
        std::vector<int16_t> s;
        for (uint32_t f = 0; f < frames; ++f) {
            s.push_back(left);
            s.push_back(right);
        }
        return make_filled(pcm_format(44100, 2, 16), bytes_of(s));
    }

    uint32_t cursor(DirectSoundBuffer* b) {
        // The start value is not a valid position. If the call wrote nothing, the two would still
        // be equal, but the caller's comparison would fail.
        uint32_t play = 0xffffffff, write = 0xffffffff;
        EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
        // The layer reports a single position for both cursors, and the tests on
        // DSBLOCK_FROMWRITECURSOR rely on that.
        EXPECT_EQ(play, write);
        return play;
    }

    uint32_t status(DirectSoundBuffer* b) {
        uint32_t s = 0xffffffff;
        EXPECT_EQ(b->GetStatus(&s), DS_OK);
        return s;
    }

    DirectSoundDevice* device = nullptr;
    std::vector<DirectSoundBuffer*> buffers;
};

// The cursor counts source bytes while render() counts output frames at 44100 Hz, so the step
// depends on the rate and the frame size. At 22050 Hz mono 16-bit, 100 output frames use 50 source
// frames, which is 100 bytes; at 88200 Hz stereo they use 200 frames, which is 800 bytes.
TEST_F(ManualDevice, PlayCursorAdvancesByMixedFramesAndWraps) {
    struct Case {
        uint32_t rate;
        uint16_t channels, bits;
        uint32_t bufferFrames;
        uint32_t firstRender, firstCursor; // cursors in bytes
        uint32_t secondRender, secondCursor;
    } cases[] = {
        {44100, 2, 16, 1000, 300, 1200, 800, 400}, // 1100 frames wraps to 100
        {44100, 1, 8, 500, 499, 499, 1, 0},        // exactly one lap
        {22050, 1, 16, 1000, 100, 100, 2000, 100}, // half speed: 50, then 1050 -> 50
        {11025, 2, 8, 100, 40, 20, 400, 20},       // quarter speed: 10, then 110 -> 10
        {88200, 2, 16, 300, 100, 800, 100, 400},   // double speed: 200, then 400 -> 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const WAVEFORMATEX f = pcm_format(c.rate, c.channels, c.bits);
        DirectSoundBuffer* b = make(f, c.bufferFrames * f.nBlockAlign);
        ASSERT_TRUE(b);
        EXPECT_EQ(cursor(b), 0u);
        device->render(50); // not playing: stays put
        EXPECT_EQ(cursor(b), 0u);
        ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        device->render(c.firstRender);
        EXPECT_EQ(cursor(b), c.firstCursor);
        device->render(c.secondRender);
        EXPECT_EQ(cursor(b), c.secondCursor);
        // The buffer stays alive until teardown, so it is stopped to keep it out of the mixes of
        // the next cases.
        b->Stop();
    }
}

// The buffer is played while it is still locked, to show that written data reaches the mixer at
// Unlock and not before.
TEST_F(ManualDevice, LockAcrossTheEndGivesTwoHalvesAndUnlockMakesThemAudible) {
    const uint32_t frames = 1000, size = frames * 4;
    DirectSoundBuffer* b = make(pcm_format(44100, 2, 16), size);
    ASSERT_TRUE(b);

    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // Asks for the full 4000 bytes from offset 3000: 1000 are left before the end and the other
    // 3000 continue at the start of the buffer.
    ASSERT_EQ(b->Lock(3000, size, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 1000u);
    EXPECT_EQ(n2, 3000u);
    ASSERT_TRUE(p1 && p2);
    // The second part begins at the buffer's base, so the distance between the pointers is the
    // lock offset.
    EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 3000);

    // Frame f of the buffer gets (f, -f): the first half holds frames 750..999.
    auto write = [](void* p, uint32_t bytes, uint32_t firstFrame) {
        std::vector<int16_t> s;
        for (uint32_t f = firstFrame; f < firstFrame + bytes / 4; ++f) {
            s.push_back(static_cast<int16_t>(f));
            s.push_back(static_cast<int16_t>(-static_cast<int32_t>(f)));
        }
        std::memcpy(p, bytes_of(s).data(), bytes);
    };
    // Byte 3000 is frame 3000 / 4 = 750, so the first part takes the end of the ramp and the
    // second part frames 0 to 749.
    write(p1, n1, 750);
    write(p2, n2, 0);

    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::vector<int16_t> before = device->render(10);
    for (int16_t s : before)
        EXPECT_EQ(s, 0); // still locked: the old contents play

    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    std::vector<int16_t> out = device->render(frames);
    for (uint32_t k = 0; k < frames; ++k) {
        // The 10 silent frames rendered under the lock moved the cursor too, so the audible part
        // starts at frame 10. It wraps at k = 990, where frame 0 is expected.
        const int32_t f = static_cast<int32_t>((k + 10) % frames);
        ASSERT_EQ(out[2 * k], f) << k;
        ASSERT_EQ(out[2 * k + 1], -f) << k;
    }
}

// Checks which regions a lock yields for each flag and size, and what comes back when it is
// refused. The offsets are compared with a base address learnt from a first lock of the entire
// buffer.
TEST_F(ManualDevice, LockRegionsFollowTheirFlags) {
    const uint32_t size = 4000;
    DirectSoundBuffer* b = make(pcm_format(44100, 2, 16), size);
    ASSERT_TRUE(b);
    uint8_t* base = nullptr;
    {
        void* p = nullptr;
        uint32_t n = 0;
        ASSERT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        EXPECT_EQ(n, size);
        base = static_cast<uint8_t*>(p);
        // An unlock that reports 0 bytes written is accepted; it simply ends the lock.
        ASSERT_EQ(b->Unlock(p, 0, nullptr, 0), DS_OK);
    }
    b->Play(0, 0, DSBPLAY_LOOPING);
    // 250 frames of 4 bytes put the cursor at 1000. The "from the write cursor" row then starts
    // there and ignores its offset: 3000 bytes reach the end and 500 wrap, 3500 in all.
    device->render(250); // play and write cursor at byte 1000

    struct Case {
        const char* name;
        uint32_t offset, bytes, flags;
        bool secondPointer;
        HRESULT result;
        int32_t offset1; // from base, -1 for null
        uint32_t n1;
        int32_t offset2;
        uint32_t n2;
    } cases[] = {
        {"inside", 100, 200, 0, true, DS_OK, 100, 200, -1, 0},
        {"wraps", 3500, 1000, 0, true, DS_OK, 3500, 500, 0, 500},
        {"wrap cut without a second pointer", 3500, 1000, 0, false, DS_OK, 3500, 500, -1, 0},
        {"from the write cursor", 0, 3500, DSBLOCK_FROMWRITECURSOR, true, DS_OK, 1000, 3000, 0,
         500},
        {"entire buffer", 3000, 1, DSBLOCK_ENTIREBUFFER, true, DS_OK, 0, size, -1, 0},
        {"offset at the end", size, 4, 0, true, DSERR_INVALIDPARAM, -1, 0, -1, 0},
        {"no bytes", 0, 0, 0, true, DSERR_INVALIDPARAM, -1, 0, -1, 0},
        {"more than the buffer", 0, size + 1, 0, true, DSERR_INVALIDPARAM, -1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointers start out non-null and the sizes at 77, so a refused lock passes only if it
        // clears them to null and 0.
        void *p1 = &p1, *p2 = &p2;
        uint32_t n1 = 77, n2 = 77;
        ASSERT_EQ(b->Lock(c.offset, c.bytes, &p1, &n1, c.secondPointer ? &p2 : nullptr,
                          c.secondPointer ? &n2 : nullptr, c.flags),
                  c.result);
        EXPECT_EQ(p1, c.offset1 < 0 ? nullptr : base + c.offset1);
        EXPECT_EQ(n1, c.n1);
        if (c.secondPointer) {
            EXPECT_EQ(p2, c.offset2 < 0 ? nullptr : base + c.offset2);
            EXPECT_EQ(n2, c.n2);
        }
        // A refused lock hands out nothing, so there is nothing to unlock.
        if (c.result != DS_OK) continue;
        if (c.secondPointer)
            EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
        else
            EXPECT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
    }

    uint8_t foreign[16];
    // Unlock checks its arguments against the buffer: memory from elsewhere, a range that runs 2
    // bytes past the end, and a null second pointer with a size are each refused.
    EXPECT_EQ(b->Unlock(foreign, 4, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Unlock(base + size - 2, 4, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Unlock(base, 4, nullptr, 4), DSERR_INVALIDPARAM);
}

TEST_F(ManualDevice, StopKeepsThePositionAndPlayResumesThere) {
    DirectSoundBuffer* b = make_ramp(1000);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    device->render(100);
    ASSERT_EQ(b->Stop(), DS_OK);
    EXPECT_EQ(status(b), 0u);
    // 100 frames of 4 bytes. Stop neither rewinds nor lets the cursor run on while silence is
    // rendered.
    EXPECT_EQ(cursor(b), 400u);

    std::vector<int16_t> stopped = device->render(50);
    for (int16_t s : stopped)
        EXPECT_EQ(s, 0);
    EXPECT_EQ(cursor(b), 400u);

    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // The ramp shows where playback resumed: the first sample is 100, the frame after the last one
    // heard.
    std::vector<int16_t> out = device->render(10);
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_EQ(out[2 * k], 100 + k);
}

// A buffer played without looping ends on its own. It then reports no status, rewinds to 0 and can
// be played again without being repositioned.
TEST_F(ManualDevice, OneShotEndsWithStatusDroppedAndPositionRewound) {
    DirectSoundBuffer* b = make_ramp(100);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(status(b), DSBSTATUS_PLAYING);

    device->render(60);
    EXPECT_EQ(status(b), DSBSTATUS_PLAYING);
    // 40 frames are left of the 100, so samples 60 to 99 are followed by 20 frames of silence
    // within the same render.
    std::vector<int16_t> out = device->render(60);
    for (int32_t k = 0; k < 40; ++k)
        EXPECT_EQ(out[2 * k], 60 + k);
    for (int32_t k = 40; k < 60; ++k)
        EXPECT_EQ(out[2 * k], 0) << k;
    EXPECT_EQ(status(b), 0u);
    EXPECT_EQ(cursor(b), 0u);

    ASSERT_EQ(b->Play(0, 0, 0), DS_OK); // plays again from the start
    out = device->render(3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[4], 2);
}

TEST_F(ManualDevice, LoopingRepeatsUntilPlayedWithoutTheFlag) {
    DirectSoundBuffer* b = make_ramp(100);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Two and a half laps, so the sample is k % 100 and the position ends at frame 50.
    std::vector<int16_t> out = device->render(250);
    for (int32_t k = 0; k < 250; ++k)
        ASSERT_EQ(out[2 * k], k % 100) << k;
    EXPECT_EQ(status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    // Play on a playing buffer keeps the position and changes only the looping.
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(status(b), DSBSTATUS_PLAYING);
    out = device->render(60);
    // Playback goes on from frame 50, with no restart. Sample 99 comes at output frame 49, and
    // after it the buffer ends because the looping flag is gone.
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[2 * 49], 99);
    EXPECT_EQ(out[2 * 50], 0);
    EXPECT_EQ(status(b), 0u);
}

// Levels are in hundredths of a decibel, and volume and pan add up on each side. With volume -1000
// and pan -1000 the left side gets -10 dB, 16000 * 10^-0.5 = 5060, and the right side -20 dB,
// 1600.
TEST_F(ManualDevice, VolumeAndPanFollowTheDecibelLaw) {
    // A full sample of 16000 on each side; expected levels are 16000 x 10^(cB / 2000),
    // the side away from the pan attenuated by the pan value.
    struct Case {
        int32_t volume, pan;
        bool mono;
        int32_t left, right;
    } cases[] = {
        {0, 0, false, 16000, 16000},    {-10000, 0, false, 0, 0},
        {0, 10000, false, 0, 16000},    {0, -10000, false, 16000, 0},
        {-600, 0, false, 8019, 8019},   {0, 2000, false, 1600, 16000},
        {0, -2000, false, 16000, 1600}, {-1000, -1000, false, 5060, 1600},
        {-5000, 6000, false, 0, 51}, // left at -110 dB is silent
        {-2000, 0, true, 1600, 1600},   {0, 0, true, 16000, 16000},
        {-9999, 0, false, 0, 0}, // below one step of 16 bits
    };
    DirectSoundBuffer* stereo = make_constant(16000, 16000);
    DirectSoundBuffer* mono =
        make_filled(pcm_format(44100, 1, 16), bytes_of(std::vector<int16_t>(64, 16000)));
    ASSERT_TRUE(stereo && mono);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " " << c.pan << (c.mono ? " mono" : ""));
        DirectSoundBuffer* b = c.mono ? mono : stereo;
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        // Both start at 1, a value no case uses, so the getters have to write the result.
        int32_t v = 1, p = 1;
        EXPECT_EQ(b->GetVolume(&v), DS_OK);
        EXPECT_EQ(b->GetPan(&p), DS_OK);
        EXPECT_EQ(v, c.volume);
        EXPECT_EQ(p, c.pan);
        ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        std::vector<int16_t> out = device->render(8);
        // Both buffers live through the whole loop; one left playing would be added to the next
        // case's output.
        b->Stop();
        // Full level and silence are exact; other levels within one step of rounding.
        auto tolerance = [](int32_t level) { return level == 0 || level == 16000 ? 0 : 1; };
        EXPECT_NEAR(out[0], c.left, tolerance(c.left));
        EXPECT_NEAR(out[1], c.right, tolerance(c.right));
        // Frame 7 equals frame 0: a new level applies at once and is not faded in.
        EXPECT_EQ(out[14], out[0]);
    }
}

// The volume range is -10000 to 0, as amplification is not possible, and the pan range is -10000
// to 10000. The values tried lie one step outside.
TEST_F(ManualDevice, VolumeAndPanRefuseOutOfRangeValuesAndMissingControls) {
    DirectSoundBuffer* b = make_constant(100, 100);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(-10001), DSERR_INVALIDPARAM);
    int32_t v = 5;
    EXPECT_EQ(b->GetVolume(&v), DS_OK);
    // The refused calls must leave the volume at its initial 0.
    EXPECT_EQ(v, 0);

    // Created with no control flags. The values set below are in range, so the refusal can come
    // only from the missing controls.
    DirectSoundBuffer* plain = make(pcm_format(44100, 2, 16), 400, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
}

// A one-second 1 kHz sine of amplitude 16000 at the source rate.
std::vector<int16_t> sine_second(uint32_t rate) {
    std::vector<int16_t> s(rate);
    // 1000 Hz makes 1000 whole cycles in the second, whatever the rate, so the crossings counted
    // later do not depend on it.
    for (uint32_t i = 0; i < rate; ++i)
        s[i] =
            static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * 1000.0 * i / rate)));
    return s;
}

// Plays one second of a sine at several source rates. The end of playback checks the length, zero
// crossings check the pitch and the RMS checks the level.
TEST_F(ManualDevice, ResamplingKeepsLengthPitchAndLevel) {
    struct Case {
        uint32_t rate;
        double levelTolerance; // linear steps lose some level as the source rate drops
    } cases[] = {{22050, 0.01}, {48000, 0.01}, {96000, 0.01}, {11025, 0.03}};
    for (const Case& c : cases) {
        const uint32_t rate = c.rate;
        SCOPED_TRACE(rate);
        const std::vector<int16_t> source = sine_second(rate);
        DirectSoundBuffer* b = make_filled(pcm_format(rate, 1, 16), bytes_of(source));
        ASSERT_TRUE(b);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);

        // A second of any rate lasts 44100 output frames.
        std::vector<int16_t> out = device->render(44099);
        EXPECT_EQ(status(b), DSBSTATUS_PLAYING);
        // One frame short of a second the buffer must still be playing, and exactly this frame
        // must end it, so an error of a single frame in the length is caught.
        std::vector<int16_t> last = device->render(1);
        EXPECT_EQ(status(b), 0u);
        out.insert(out.end(), last.begin(), last.end());

        double sum = 0.0;
        int crossings = 0;
        for (size_t k = 0; k < 44100; ++k) {
            EXPECT_EQ(out[2 * k], out[2 * k + 1]);
            sum += static_cast<double>(out[2 * k]) * out[2 * k];
            // Compares the sign of a left sample with that of the frame before it, two entries
            // back. A sine crosses zero twice per cycle, so 1000 cycles give about 2000 crossings.
            if (k > 0 && (out[2 * k - 2] < 0) != (out[2 * k] < 0)) ++crossings;
        }
        const double rms = std::sqrt(sum / 44100.0);
        // The RMS of a sine is its amplitude divided by the square root of 2, here about 11314; a
        // tolerance of 0.01 allows about 113 either way.
        EXPECT_NEAR(rms, 16000.0 / std::sqrt(2.0), 16000.0 / std::sqrt(2.0) * c.levelTolerance);
        EXPECT_NEAR(crossings, 2000, 2);
    }
}

// At half the output rate every source frame gives two output frames: output frame 2k is the
// source sample itself and 2k + 1 the midpoint to the next. The scattered source values make a
// held or shifted sample stand out.
TEST_F(ManualDevice, HalfRateSourceInterpolatesBetweenFrames) {
    std::vector<int16_t> source;
    for (int i = 0; i < 100; ++i)
        source.push_back(static_cast<int16_t>((i * 7919) % 20000 - 10000));
    DirectSoundBuffer* b = make_filled(pcm_format(22050, 1, 16), bytes_of(source));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<int16_t> out = device->render(200);
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(out[4 * k], source[k]) << k;
        const int next = k + 1 < 100 ? source[k + 1] : source[k]; // the last frame is held
        // The first two source samples are -10000 and -2081, so output frame 1 should be near
        // -6040.5. The tolerance of 1 leaves the direction of rounding open.
        ASSERT_NEAR(out[4 * k + 2], (source[k] + next) / 2.0, 1.0) << k;
    }
    EXPECT_EQ(status(b), 0u);
}

// An 8-bit sample v becomes (v - 128) * 256: 255 gives 127 * 256 = 32512, 0 gives -32768 and 129
// gives 256. The positive end therefore stays below 32767.
TEST_F(ManualDevice, EightBitSamplesAreCentredOn128) {
    struct Case {
        uint16_t channels;
        std::vector<uint8_t> frame;
        int16_t left, right;
    } cases[] = {
        {1, {128}, 0, 0},         {2, {128, 128}, 0, 0},        {1, {255}, 32512, 32512},
        {1, {0}, -32768, -32768}, {2, {0, 255}, -32768, 32512}, {2, {129, 127}, 256, -256},
    };
    for (const Case& c : cases) {
        // Combines the channel count and the first byte into one label: 2129 is the stereo case
        // that starts with 129.
        SCOPED_TRACE(c.channels * 1000 + c.frame[0]);
        std::vector<uint8_t> data;
        for (int i = 0; i < 32; ++i)
            data.insert(data.end(), c.frame.begin(), c.frame.end());
        DirectSoundBuffer* b = make_filled(pcm_format(44100, c.channels, 8), data);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        // 40 frames are more than the 32 in the buffer, so the loop point is covered as well.
        std::vector<int16_t> out = device->render(40);
        b->Stop();
        for (size_t k = 0; k < 40; ++k) {
            ASSERT_EQ(out[2 * k], c.left);
            ASSERT_EQ(out[2 * k + 1], c.right);
        }
    }

    // A fresh 8-bit buffer holds silence (128), so it mixes to 0 before any fill.
    DirectSoundBuffer* fresh = make(pcm_format(22050, 2, 8), 1000);
    ASSERT_TRUE(fresh);
    fresh->Play(0, 0, DSBPLAY_LOOPING);
    for (int16_t s : device->render(300))
        ASSERT_EQ(s, 0);
}

// The sum has to be kept wider than 16 bits until the last voice is in. Clipping after each voice
// would turn 20000 + 20000 - 20000 into 32767 - 20000 = 12767 in place of 20000.
TEST_F(ManualDevice, SumsSaturateOnlyAfterAllVoicesAreAdded) {
    struct Case {
        std::vector<int16_t> voices;
        int16_t expected;
    } cases[] = {
        {{30000, 30000}, 32767},
        {{-30000, -30000}, -32768},
        {{30000, -30000}, 0},
        {{20000, 20000, -20000}, 20000}, // no clip at the partial sum of 40000
        {{-32768, -32768, 32767, 32767}, -2},
        {{12000, 11000, 9000}, 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<DirectSoundBuffer*> made;
        for (int16_t v : c.voices) {
            DirectSoundBuffer* b = make_constant(v, v);
            ASSERT_TRUE(b);
            b->Play(0, 0, DSBPLAY_LOOPING);
            made.push_back(b);
        }
        std::vector<int16_t> out = device->render(4);
        // Stops this case's voices, since they live until teardown and would be added to the next
        // sum.
        for (DirectSoundBuffer* b : made)
            b->Stop();
        EXPECT_EQ(out[0], c.expected);
        EXPECT_EQ(out[1], c.expected);
        // Entry 6 is the left side of frame 3, a later frame than the two entries above.
        EXPECT_EQ(out[6], c.expected);
    }
}

// Covers refused and accepted formats in one table. An unsupported tag, channel count or sample
// size gives DSERR_BADFORMAT; a zero rate, a wrong block align or a bad buffer size gives
// DSERR_INVALIDPARAM.
TEST_F(ManualDevice, UnplayableFormatsAndSizesAreRefused) {
    // Takes the format by value, so each row changes its own copy and good stays as it is.
    auto with = [](WAVEFORMATEX f, auto change) {
        change(f);
        return f;
    };
    const WAVEFORMATEX good = pcm_format(44100, 2, 16);
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        // The size need not be a whole number of frames: 401 bytes of 16-bit mono are accepted.
        // Three bytes are refused, while 4 bytes of 8-bit mono are enough.
        uint32_t bytes;
        HRESULT result;
    } cases[] = {
        {"float tag", with(good, [](WAVEFORMATEX& f) { f.wFormatTag = 3; }), 400, DSERR_BADFORMAT},
        {"no tag", with(good, [](WAVEFORMATEX& f) { f.wFormatTag = 0; }), 400, DSERR_BADFORMAT},
        {"no channels", with(good, [](WAVEFORMATEX& f) { f.nChannels = 0; }), 400, DSERR_BADFORMAT},
        {"three channels", pcm_format(44100, 3, 16), 600, DSERR_BADFORMAT},
        {"six channels", pcm_format(48000, 6, 16), 1200, DSERR_BADFORMAT},
        {"24 bits", pcm_format(44100, 2, 24), 600, DSERR_BADFORMAT},
        {"32 bits", pcm_format(44100, 1, 32), 400, DSERR_BADFORMAT},
        {"4 bits", with(pcm_format(44100, 2, 8), [](WAVEFORMATEX& f) { f.wBitsPerSample = 4; }),
         400, DSERR_BADFORMAT},
        {"zero bits", with(good, [](WAVEFORMATEX& f) { f.wBitsPerSample = 0; }), 400,
         DSERR_BADFORMAT},
        {"zero rate", pcm_format(0, 2, 16), 400, DSERR_INVALIDPARAM},
        {"zero block align", with(good, [](WAVEFORMATEX& f) { f.nBlockAlign = 0; }), 400,
         DSERR_INVALIDPARAM},
        {"block align of 3", with(good, [](WAVEFORMATEX& f) { f.nBlockAlign = 3; }), 400,
         DSERR_INVALIDPARAM},
        {"empty buffer", good, 0, DSERR_INVALIDPARAM},
        {"three bytes", good, 3, DSERR_INVALIDPARAM},
        {"too big", good, DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
        {"8-bit mono 8 kHz", pcm_format(8000, 1, 8), 4, DS_OK},
        {"8-bit stereo 11025", pcm_format(11025, 2, 8), 400, DS_OK},
        {"16-bit mono 22050", pcm_format(22050, 1, 16), 401, DS_OK},
        {"16-bit stereo 48000", pcm_format(48000, 2, 16), 400, DS_OK},
        {"16-bit stereo 96000", pcm_format(96000, 2, 16), 400, DS_OK},
        {"odd rate", pcm_format(12345, 1, 16), 400, DS_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSBUFFERDESC desc;
        desc.dwSize = DSBUFFERDESC_SIZE;
        desc.dwFlags = kControls;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = &c.format;
        // Starts as a non-null address that is no buffer, so a refusal passes only if the call
        // resets it to null.
        DirectSoundBuffer* b = reinterpret_cast<DirectSoundBuffer*>(&desc);
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b), c.result);
        EXPECT_EQ(b != nullptr, c.result == DS_OK);
        // These buffers bypass make() and are not in the teardown list, so they are released here.
        if (b) b->Release();
    }

    DSBUFFERDESC desc;
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwBufferBytes = 400;
    DirectSoundBuffer* b = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &b), DSERR_INVALIDPARAM); // no format
    desc.lpwfxFormat = &good;
    // From here the format is valid and only the structure size varies: 12 is refused, while
    // DSBUFFERDESC1_SIZE is accepted alongside the size used elsewhere.
    desc.dwSize = 12;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &b), DSERR_INVALIDPARAM);
    desc.dwSize = DSBUFFERDESC1_SIZE;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &b), DS_OK);
    ASSERT_TRUE(b);
    b->Release();
}

// The primary buffer is created without a size or format. Its format is set afterwards, which
// needs priority level, and it offers neither a lock nor, without the flag, a volume.
TEST_F(ManualDevice, PrimaryBufferTakesAFormatAtPriorityLevel) {
    DSBUFFERDESC desc;
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    DirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary), DS_OK);
    ASSERT_TRUE(primary);
    // Made without make(), so it is added to the list by hand for teardown.
    buffers.push_back(primary);

    const WAVEFORMATEX cd = pcm_format(44100, 2, 16);
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    // The same format is refused at normal level and accepted at priority level, so the level
    // alone makes the difference.
    EXPECT_EQ(primary->SetFormat(&cd), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(primary->SetFormat(&cd), DS_OK);
    EXPECT_EQ(primary->SetFormat(nullptr), DSERR_INVALIDPARAM);
    const WAVEFORMATEX quad = pcm_format(44100, 4, 16);
    EXPECT_EQ(primary->SetFormat(&quad), DSERR_BADFORMAT);
    // 0 and 5 lie just outside the four cooperative levels, 1 to 4.
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, 5), DSERR_INVALIDPARAM);

    void* p = nullptr;
    uint32_t n = 0;
    EXPECT_TRUE(FAILED(primary->Lock(0, 4, &p, &n, nullptr, nullptr, 0)));
    EXPECT_EQ(primary->SetVolume(-100), DSERR_CONTROLUNAVAIL);

    // Reuses the primary description with a size added, which is enough to have it refused.
    desc.dwBufferBytes = 400;
    DirectSoundBuffer* sized = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &sized), DSERR_INVALIDPARAM);
    EXPECT_EQ(sized, nullptr);

    DirectSoundBuffer* secondary = make(cd, 400);
    ASSERT_TRUE(secondary);
    // The format of a secondary buffer is fixed at creation, even if the new one is identical.
    EXPECT_EQ(secondary->SetFormat(&cd), DSERR_INVALIDCALL);
}

// A lost buffer drops its playing state, refuses Lock and Play and mixes as silence. Restore makes
// it usable again but does not start it.
TEST_F(ManualDevice, LostBuffersFailUntilRestored) {
    DirectSoundBuffer* b = make_ramp(100);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    device->render(10);
    device->loseBuffers();
    EXPECT_EQ(status(b), DSBSTATUS_BUFFERLOST);
    void* p = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(b->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DSERR_BUFFERLOST);
    for (int16_t s : device->render(20))
        ASSERT_EQ(s, 0);

    ASSERT_EQ(b->Restore(), DS_OK);
    EXPECT_EQ(status(b), 0u);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::vector<int16_t> out = device->render(2);
    // Position and contents outlast the loss here: 10 frames had been played, so the ramp goes on
    // at 10, and the 20 frames rendered while lost did not move it.
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[2], 11);
}

TEST_F(ManualDevice, BuffersStaySafeToUseAfterTheirDeviceIsReleased) {
    DirectSoundBuffer* b = make_ramp(100);
    ASSERT_TRUE(b);
    b->Play(0, 0, DSBPLAY_LOOPING);
    device->Release();
    // Keeps TearDown from releasing the device again; the buffer is still released there, after
    // its device.
    device = nullptr;
    EXPECT_EQ(status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(b->Stop(), DS_OK);
    EXPECT_EQ(b->SetVolume(-500), DS_OK);
}

// Fills and controls run on two threads while a third mixes, as the sound pump
// thread, the main thread and the audio callback do.
TEST_F(ManualDevice, BuffersCanBeDrivenFromTwoThreadsWhileMixing) {
    // half is in bytes: 2000 frames of 4 bytes are 8000, and half of that is 4000.
    const uint32_t frames = 2000, half = frames * 2;
    DirectSoundBuffer* ring = make(pcm_format(22050, 2, 16), frames * 4);
    DirectSoundBuffer* other = make_constant(1000, 1000, 500);
    ASSERT_TRUE(ring && other);
    ASSERT_EQ(ring->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

    std::atomic<bool> done{false};
    std::atomic<int> renders{0};
    std::thread mixer([&] {
        while (!done.load()) {
            device->render(256);
            renders.fetch_add(1);
        }
    });
    std::thread controls([&] {
        for (int i = 0; i < 2000; ++i) {
            // Every third call leaves out the looping flag, so this voice also runs to its end
            // while the controls are being changed.
            other->Play(0, 0, i % 3 ? DSBPLAY_LOOPING : 0);
            other->SetVolume(-(i % 10000));
            other->SetPan(i % 20000 - 10000);
            uint32_t s = 0, c = 0;
            other->GetStatus(&s);
            other->GetCurrentPosition(&c, nullptr);
            // 500 frames of 4 bytes: the position must stay below 2000 even when read in the
            // middle of a mix.
            EXPECT_LT(c, 2000u);
            if (i % 7 == 0) other->Stop();
        }
    });
    // Fills of whole halves, alternating, each with its pass number, until the
    // mixer has run a while; odd passes go to the first half.
    int pass = 0;
    // Both conditions matter: 200 passes fill each half many times, and 50 renders make sure that
    // the mixer really ran alongside.
    while (pass < 200 || renders.load() < 50) {
        ++pass;
        uint32_t c = 0;
        ASSERT_EQ(ring->GetCurrentPosition(&c, nullptr), DS_OK);
        ASSERT_LT(c, frames * 4);
        void *p1 = nullptr, *p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        // Odd passes start at 0 and even ones at the middle. Neither region crosses the end, so
        // the second part must be empty.
        ASSERT_EQ(ring->Lock(pass % 2 ? 0 : half, half, &p1, &n1, &p2, &n2, 0), DS_OK);
        ASSERT_EQ(n1, half);
        ASSERT_EQ(n2, 0u);
        // One value fills the whole half, so a fill that was only partly taken over would show as
        // two different values in it.
        std::vector<int16_t> s(half / 2, static_cast<int16_t>(pass % 30000));
        std::memcpy(p1, s.data(), half);
        ASSERT_EQ(ring->Unlock(p1, n1, p2, n2), DS_OK);
    }
    // Has to come before the join, since the mixer thread loops until it sees the flag.
    done.store(true);
    mixer.join();
    controls.join();

    // Each half holds its last whole fill.
    ring->Stop();
    void* p = nullptr;
    uint32_t n = 0;
    ASSERT_EQ(ring->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::vector<int16_t> s(n / 2);
    std::memcpy(s.data(), p, n);
    ring->Unlock(p, 0, nullptr, 0);
    // The last pass went to one half and the pass before it to the other. After 200 passes the
    // first half holds 199 and the second 200.
    const int16_t lastOdd = static_cast<int16_t>((pass % 2 ? pass : pass - 1) % 30000);
    const int16_t lastEven = static_cast<int16_t>((pass % 2 ? pass - 1 : pass) % 30000);
    for (size_t i = 0; i < s.size(); ++i)
        ASSERT_EQ(s[i], i < s.size() / 2 ? lastOdd : lastEven) << i;

    // And the mixer hears what was filled: the ring plays only values between the two.
    other->Stop();
    ring->Play(0, 0, DSBPLAY_LOOPING);
    const int16_t low = std::min(lastOdd, lastEven), high = std::max(lastOdd, lastEven);
    // The ring runs at half the output rate, so 4 * frames output frames cover it twice, including
    // both borders between the halves. Interpolation there may give values between the two fills,
    // which is why a range is checked.
    for (int16_t v : device->render(4 * frames)) {
        ASSERT_GE(v, low);
        ASSERT_LE(v, high);
    }
}

TEST(DirectSoundCreate, FailsWithNoDriverWhenThereIsNoOutput) {
    // Starts as a non-null address that is no device, so the failing call has to set it to null.
    DirectSoundDevice* device = reinterpret_cast<DirectSoundDevice*>(&device);
    EXPECT_EQ(DirectSoundCreateOn(DirectSoundOutput::None, &device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(DSERR_NODRIVER, -2005401480); // as a signed code in a log line
    EXPECT_EQ(DSERR_BUFFERLOST, -2005401450);
    EXPECT_EQ(DSERR_INVALIDPARAM, -2147024809);
    EXPECT_EQ(E_FAIL, -2147467259);
    EXPECT_EQ(DirectSoundCreateOn(DirectSoundOutput::Manual, nullptr), DSERR_INVALIDPARAM);

    // The default output is shared by the whole process; the test sets it to Sdl again at the end
    // so that later tests do not inherit Manual.
    dsound_set_default_output(DirectSoundOutput::None);
    EXPECT_EQ(DirectSoundCreate(&device), DSERR_NODRIVER);
    dsound_set_default_output(DirectSoundOutput::Manual);
    ASSERT_EQ(DirectSoundCreate(&device), DS_OK);
    EXPECT_EQ(device->output(), DirectSoundOutput::Manual);
    // Three stereo frames make six samples.
    EXPECT_EQ(device->render(3).size(), 6u);
    device->Release();
    dsound_set_default_output(DirectSoundOutput::Sdl);
}

TEST(DirectSoundSdl, UnknownAudioDriverFailsWithNoDriver) {
    // Has to be set before the device is created, because the driver name is read when SDL audio
    // starts.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    DirectSoundDevice* device = nullptr;
    EXPECT_EQ(DirectSoundCreateOn(DirectSoundOutput::Sdl, &device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    // Leaves the dummy driver selected, so a later test in this process does not open real sound
    // hardware by accident.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Runs on SDL's own audio callback in place of render(), so it checks only that the cursor moves
// and not where it is at a given time.
TEST(DirectSoundSdl, DummyDriverOpensPlaysAndCloses) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DirectSoundDevice* device = nullptr;
    ASSERT_EQ(DirectSoundCreateOn(DirectSoundOutput::Sdl, &device), DS_OK);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->output(), DirectSoundOutput::Sdl);
    // On this output the callback does the mixing, so a manual render yields no samples.
    EXPECT_TRUE(device->render(16).empty());
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);

    const WAVEFORMATEX f = pcm_format(22050, 1, 16);
    DSBUFFERDESC desc;
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwFlags = kControls;
    // Two seconds of sound, 2 * 44100 = 88200 bytes.
    desc.dwBufferBytes = 2 * f.nAvgBytesPerSec;
    desc.lpwfxFormat = &f;
    DirectSoundBuffer* b = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &b), DS_OK);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

    // The callback moves the cursor; wait for it without timing anything.
    uint32_t cursor = 0;
    // Polls every 10 ms and gives up after 500 rounds, about 5 seconds, so a callback that never
    // runs ends in a failed check and not in a hang.
    for (int i = 0; i < 500 && cursor == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        b->GetCurrentPosition(&cursor, nullptr);
    }
    EXPECT_GT(cursor, 0u);
    EXPECT_EQ(b->Stop(), DS_OK);
    // There is no fixture here, so the buffer and then the device are released by hand.
    b->Release();
    device->Release();
}

} // namespace
