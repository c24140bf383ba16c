#pragma once
// The software mixer behind our DirectSound stand-in: every playing buffer is
// resampled (linear) to 44.1 kHz, attenuated by its volume and pan, summed and
// saturated into 16-bit stereo. One lock (the mixer lock) guards every voice
// and both voice lists; the output (SDL callback or a test) mixes under it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// Gains are Q16 fixed point: 65536 is 0 dB.
constexpr int32_t kMixerUnityGain = 65536;

// Q16 gain of an attenuation in hundredths of a decibel; -10000 or below is 0.
int32_t mixer_gain(int32_t centibels);

// Left and right gains of a volume and pan in hundredths of a decibel: the
// side the pan leads away from is attenuated by the pan value, the other keeps
// the volume (pan 2000 leaves the right at the volume, the left 20 dB lower).
void mixer_pan_gains(int32_t volume, int32_t pan, int32_t& left, int32_t& right);

// One buffer's PCM and play state. Format and size are fixed when it is made;
// everything else is read and written only under the mixer lock.
struct MixerVoice {
    uint16_t channels = 0; // 1 or 2
    uint16_t bits = 0;     // 8 (unsigned) or 16 (signed)
    uint32_t rate = 0;     // source frames per second
    uint32_t blockAlign = 0;
    uint32_t frames = 0; // whole sample frames in pcm
    std::vector<uint8_t> pcm;

    uint32_t position = 0;  // source frame the next output frame starts at
    uint32_t remainder = 0; // position's fraction, in 1/44100 of a source frame
    bool playing = false;
    bool looping = false;
    bool lost = false;
    int32_t gainLeft = kMixerUnityGain;
    int32_t gainRight = kMixerUnityGain;
    int32_t activeIndex = -1; // place in the playing list, -1 when stopped
};

class SoundMixer {
public:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kChannels = 2;

    // The mixer lock: held by every buffer operation and by mix().
    std::mutex& mutex() { return mutex_; }

    // The device's cooperative level (DSSCL_*, 0 before it is set), kept here
    // because the primary buffer checks it and may outlive the device object.
    std::atomic<uint32_t> cooperativeLevel{0};

    // The calls below expect the mixer lock to be held.
    void addVoice(MixerVoice* voice);
    void removeVoice(MixerVoice* voice); // also stops it
    void startVoice(MixerVoice* voice);
    void stopVoice(MixerVoice* voice); // the position stays
    void loseAll();                    // every voice stops and reports itself lost

    // Takes the mixer lock and writes frames x 2 samples (left, right) of the
    // playing voices, advancing their positions; stopped voices are skipped.
    void mix(int16_t* out, uint32_t frames);

private:
    void mixBlock(int32_t* acc, uint32_t frames);

    std::mutex mutex_;
    std::vector<MixerVoice*> voices_;
    std::vector<MixerVoice*> playing_;
};

} // namespace platform
