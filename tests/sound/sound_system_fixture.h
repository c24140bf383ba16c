#pragma once
// A sound system on the manual mixer output with its own real-time Timer, and
// sound files written by the test. step() runs the program's frame order in
// 10 ms steps: the two services, then 10 ms of mixing, then the Timer, so the
// mixed PCM and every level can be checked exactly.

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../core/temp_home.h"
#include "core/debug_log.h"
#include "sound/sound_system.h"
#include "sound_fixtures.h"

constexpr int kMixRate = 44100;
constexpr int kStepMs = 10;
constexpr int kStepFrames = kMixRate * kStepMs / 1000;

// Stereo 16-bit samples that name their frame: left = frame % 30000 + 1,
// right = frame / 30000 + 1, so silence (0, 0) is told apart from every frame.
inline std::vector<int16_t> counting_pcm(int frames) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        pcm[2 * static_cast<size_t>(i)] = static_cast<int16_t>(i % 30000 + 1);
        pcm[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(i / 30000 + 1);
    }
    return pcm;
}

// The frame an output frame of counting_pcm names; -1 for silence, -2 for
// anything else.
inline int64_t counted_frame(const std::vector<int16_t>& out, size_t frame) {
    const int left = out[2 * frame];
    const int right = out[2 * frame + 1];
    if (left == 0 && right == 0) return -1;
    if (left < 1 || left > 30000 || right < 1) return -2;
    return static_cast<int64_t>(right - 1) * 30000 + (left - 1);
}

// A canonical 44-byte-header WAV file image.
inline std::string wav_image(const std::vector<uint8_t>& data, uint16_t channels, uint32_t rate,
                             uint16_t bits, uint16_t tag = 1) {
    WaveLayout layout;
    layout.tag = tag;
    layout.channels = channels;
    layout.rate = rate;
    layout.bits = bits;
    layout.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    layout.data = data;
    return wave_bytes(layout);
}

inline std::vector<uint8_t> pcm_bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s & 0xff));
        out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(s) >> 8) & 0xff));
    }
    return out;
}

// A fresh home with debug.log in it; the test's files are written there.
using SoundHomeTest = SoundFileTest;

class SoundSystemTest : public SoundHomeTest {
protected:
    void SetUp() override {
        SoundHomeTest::SetUp();
        platform::dsound_set_default_output(platform::DirectSoundOutput::Manual);
        g_realTimer = &timer;
        timer.update(0);
        system = new SoundSystem(nullptr);
        ASSERT_TRUE(system->ready);
        ASSERT_NE(system->directSound, nullptr);
    }
    void TearDown() override {
        delete system;
        system = nullptr;
        g_realTimer = nullptr;
        platform::dsound_set_default_output(platform::DirectSoundOutput::Sdl);
        SoundHomeTest::TearDown();
    }

    // A slot of the test's own: file, kind and the play columns.
    void setSlot(int id, const std::string& path, int32_t kind = SOUND_FILE_WAV,
                 double volume = 1.0, int32_t playType = SOUND_PLAY_PLAIN, int32_t restartFrame = 0,
                 int32_t fadeOutMs = 2000, int32_t fadeInMs = 2000, double crossFadeAt = 0.995) {
        auto* slot = new SoundSlot;
        slot->set(path.c_str(), volume, kind, restartFrame, playType, fadeOutMs, fadeInMs,
                  crossFadeAt);
        system->replaceSlot(id, slot);
    }

    std::string wav(const std::string& name, const std::vector<uint8_t>& data, uint16_t channels,
                    uint32_t rate, uint16_t bits, uint16_t tag = 1) {
        return put(name, wav_image(data, channels, rate, bits, tag));
    }
    // A 44.1 kHz stereo counting sound of frames frames.
    std::string countingWav(const std::string& name, int frames) {
        return wav(name, pcm_bytes(counting_pcm(frames)), 2, kMixRate, 16);
    }

    // One step of the frame: services, 10 ms of mixing (appended to out when
    // given), then the real-time Timer.
    void step(std::vector<int16_t>* out = nullptr) {
        system->pumpBuffers();
        system->updateInstances();
        std::vector<int16_t> mixed = system->directSound->render(kStepFrames);
        if (out) out->insert(out->end(), mixed.begin(), mixed.end());
        nowMs += kStepMs;
        timer.update(nowMs);
    }
    void run(int ms, std::vector<int16_t>* out = nullptr) {
        for (int t = 0; t < ms; t += kStepMs)
            step(out);
    }

    SoundInstance* instance(int32_t id) {
        std::lock_guard<std::recursive_mutex> guard(system->lock);
        return system->findInstance(id);
    }
    SoundBuffer* bufferA(int32_t id) {
        std::lock_guard<std::recursive_mutex> guard(system->lock);
        SoundInstance* inst = system->findInstance(id);
        SoundBuffer* a = nullptr;
        if (inst) system->getInstanceBuffers(inst, &a, nullptr);
        return a;
    }
    int32_t dsVolume(SoundBuffer* b) {
        int32_t v = 1;
        EXPECT_EQ(b->dsBuffer->GetVolume(&v), platform::DS_OK);
        return v;
    }
    int32_t dsPan(SoundBuffer* b) {
        int32_t p = 1;
        EXPECT_EQ(b->dsBuffer->GetPan(&p), platform::DS_OK);
        return p;
    }
    bool dsPlaying(SoundBuffer* b) {
        uint32_t status = 0;
        EXPECT_EQ(b->dsBuffer->GetStatus(&status), platform::DS_OK);
        return (status & platform::DSBSTATUS_PLAYING) != 0;
    }

    Timer timer;
    uint32_t nowMs = 0;
    SoundSystem* system = nullptr;
};
