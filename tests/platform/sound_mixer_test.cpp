/*
 * Compares SoundMixer with a slow model that works one frame at a time. The test builds random
 * voices, copies each into a ModelVoice before the mixer advances it, and lets both sides mix the
 * same pieces. The model adds all voices into 64-bit sums that are clamped only at the end. After
 * each piece the samples and the state of every voice must be equal, since the next piece
 * continues from there.
 */
#include "platform/dsound/sound_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

namespace {

using namespace platform;

// The mixer's arithmetic one output frame at a time with every check in the
// loop: the model the mixer's runs and vector loops must match sample for
// sample.
struct ModelVoice {
    // A copy of its own, which the model moves forward independently of the voice the mixer holds.
    MixerVoice v;
    bool ended = false;

    // Brings each format to the signed 16-bit scale, and mono gives the same value on both sides.
    // Sixteen-bit samples are little-endian, so the bytes FF FF become 65535 and then -1.
    // Eight-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
    void frameAt(uint32_t frame, int64_t& left, int64_t& right) const {
        if (v.bits == 16) {
            const uint8_t* p = v.pcm.data() + static_cast<size_t>(frame) * v.channels * 2;
            left = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
            right = v.channels == 2 ? static_cast<int16_t>(static_cast<uint16_t>(p[2] | p[3] << 8))
                                    : left;
        } else {
            const uint8_t* p = v.pcm.data() + static_cast<size_t>(frame) * v.channels;
            left = (static_cast<int32_t>(p[0]) - 128) * 256;
            right = v.channels == 2 ? (static_cast<int32_t>(p[1]) - 128) * 256 : left;
        }
    }

    void mixInto(std::vector<int64_t>& acc, uint32_t frames) {
        for (uint32_t k = 0; k < frames && !ended; ++k) {
            // Silence only skips the adding. The position still moves, so a muted voice loops or
            // ends at the same moment as an audible one.
            const bool silent = v.gainLeft == 0 && v.gainRight == 0;
            int64_t left, right;
            frameAt(v.position, left, right);
            // The remainder is the fraction of a source frame in units of 1/kRate. At zero the
            // position lies exactly on a frame and needs no blending.
            if (v.remainder != 0) {
                uint32_t next = v.position + 1;
                // Past the last frame a looping voice blends towards frame 0, while a one-shot
                // voice blends with itself and so holds its last sample.
                if (next >= v.frames) next = v.looping ? 0 : v.position;
                int64_t left1, right1;
                frameAt(next, left1, right1);
                // The weight has 16 fraction bits: a remainder of half of kRate gives 32768, so
                // samples 100 and 200 blend to 100 + (100 * 32768 >> 16) = 150.
                const int64_t w = (static_cast<int64_t>(v.remainder) << 16) / SoundMixer::kRate;
                left += ((left1 - left) * w) >> 16;
                right += ((right1 - right) * w) >> 16;
            }
            if (!silent) {
                // Adding 0x8000, half of 65536, rounds to nearest. A sample of 101 at gain 32768
                // is 50.5 and becomes 51. Each voice is rounded before it is summed, so rounding
                // the total instead would give other samples.
                acc[2 * k] += (left * v.gainLeft + 0x8000) >> 16;
                acc[2 * k + 1] += (right * v.gainRight + 0x8000) >> 16;
            }
            // Whole frames move the position and the rest is carried over, so no drift builds up.
            // At a rate equal to kRate the voice advances one frame and keeps its remainder.
            const uint64_t step = static_cast<uint64_t>(v.remainder) + v.rate;
            v.position += static_cast<uint32_t>(step / SoundMixer::kRate);
            v.remainder = static_cast<uint32_t>(step % SoundMixer::kRate);
            if (v.position >= v.frames) {
                if (!v.looping) {
                    // An ended voice goes back to the start, and the test expects the mixer's
                    // voice to stand there too.
                    v.position = 0;
                    v.remainder = 0;
                    ended = true;
                } else {
                    // A modulo and not one subtraction, because a step can pass a very short loop
                    // more than once: position 2 plus 3 in a loop of 2 frames gives 5 % 2 = 1.
                    v.position %= v.frames;
                }
            }
        }
    }
};

} // namespace

// Voices of every format at rates below, at and above the output rate, short
// and long, looping and one-shot, from random positions and gains, mixed in
// pieces of random length: the output and where each voice stands match the
// frame-by-frame model.
TEST(SoundMixer, RunsMatchTheFrameByFrameArithmetic) {
    // The fixed seed and plain modulo draws repeat the same voices on every run, so a failing
    // round can be reproduced.
    std::mt19937 random(20261229);
    const uint32_t rates[] = {8000, 11025, 22050, 32000, 44100, 48000, 88200, 96000};
    const uint16_t shapes[][2] = {{1, 8}, {2, 8}, {1, 16}, {2, 16}};
    const int32_t gains[] = {0, 1, 700, 32768, 65535, kMixerUnityGain};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        SoundMixer mixer;
        // Sized once and never resized, because the mixer is given pointers to these elements.
        std::vector<MixerVoice> voices(1 + random() % 6);
        std::vector<ModelVoice> models(voices.size());
        {
            std::lock_guard<std::mutex> guard(mixer.mutex());
            for (size_t i = 0; i < voices.size(); ++i) {
                MixerVoice& v = voices[i];
                const auto& shape = shapes[random() % 4];
                v.channels = shape[0];
                v.bits = shape[1];
                v.rate = rates[random() % 8];
                v.blockAlign = v.channels * v.bits / 8u;
                // About a third of the voices have only 1 to 4 frames, so that wrapping and ending
                // happen often within a piece.
                v.frames = random() % 3 == 0 ? 1 + random() % 4 : 1 + random() % 3000;
                v.pcm.resize(static_cast<size_t>(v.frames) * v.blockAlign);
                for (uint8_t& b : v.pcm)
                    b = static_cast<uint8_t>(random());
                v.position = random() % v.frames;
                v.remainder = random() % 2 ? 0 : random() % SoundMixer::kRate;
                v.looping = random() % 3 != 0;
                v.gainLeft = gains[random() % 6];
                v.gainRight = gains[random() % 6];
                // Taken before the voice is started, so both sides set out from the same position
                // and remainder.
                models[i].v = v;
                mixer.addVoice(&v);
                mixer.startVoice(&v);
            }
        }
        for (int piece = 0; piece < 6; ++piece) {
            const uint32_t frames = 1 + random() % 1500;
            std::vector<int64_t> acc(frames * 2, 0);
            for (ModelVoice& m : models)
                m.mixInto(acc, frames);
            std::vector<int16_t> out(frames * 2);
            mixer.mix(out.data(), frames);
            for (uint32_t i = 0; i < frames * 2; ++i) {
                // Clamping comes after all voices are summed: 40000 - 10000 must give 30000, not
                // 22767.
                const int16_t want =
                    static_cast<int16_t>(std::clamp<int64_t>(acc[i], -32768, 32767));
                ASSERT_EQ(out[i], want) << "piece " << piece << " sample " << i;
            }
            for (size_t i = 0; i < voices.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(voices[i].playing, !models[i].ended);
                EXPECT_EQ(voices[i].position, models[i].v.position);
                EXPECT_EQ(voices[i].remainder, models[i].v.remainder);
            }
        }
    }
}
