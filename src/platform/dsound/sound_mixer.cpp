#include "platform/dsound/sound_mixer.h"

#include "platform/dsound/dsound_types.h"

#include <algorithm>
#include <cmath>

namespace platform {

int32_t mixer_gain(int32_t centibels) {
    if (centibels <= DSBVOLUME_MIN) return 0;
    if (centibels >= 0) return kMixerUnityGain;
    // Amplitude of a level in 1/100 dB: 10^(cB / 2000).
    return static_cast<int32_t>(std::lround(std::pow(10.0, centibels / 2000.0) * kMixerUnityGain));
}

void mixer_pan_gains(int32_t volume, int32_t pan, int32_t& left, int32_t& right) {
    left = mixer_gain(volume - std::max(pan, 0));
    right = mixer_gain(volume + std::min(pan, 0));
}

void SoundMixer::addVoice(MixerVoice* voice) {
    voices_.push_back(voice);
}

void SoundMixer::removeVoice(MixerVoice* voice) {
    stopVoice(voice);
    auto it = std::find(voices_.begin(), voices_.end(), voice);
    if (it != voices_.end()) {
        *it = voices_.back();
        voices_.pop_back();
    }
}

void SoundMixer::startVoice(MixerVoice* voice) {
    voice->playing = true;
    if (voice->activeIndex >= 0) return;
    voice->activeIndex = static_cast<int32_t>(playing_.size());
    playing_.push_back(voice);
}

void SoundMixer::stopVoice(MixerVoice* voice) {
    voice->playing = false;
    const int32_t index = voice->activeIndex;
    if (index < 0) return;
    MixerVoice* last = playing_.back();
    playing_[static_cast<size_t>(index)] = last;
    last->activeIndex = index;
    playing_.pop_back();
    voice->activeIndex = -1;
}

void SoundMixer::loseAll() {
    for (MixerVoice* voice : voices_) {
        stopVoice(voice);
        voice->lost = true;
    }
}

namespace {

constexpr uint32_t kBlockFrames = 256;

// One source frame as signed 16-bit values; a mono frame feeds both sides.
template <int Channels, int Bits>
inline void read_frame(const uint8_t* pcm, uint32_t frame, int32_t& left, int32_t& right) {
    if constexpr (Bits == 16) {
        const uint8_t* p = pcm + static_cast<size_t>(frame) * Channels * 2;
        left = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
        if constexpr (Channels == 2)
            right = static_cast<int16_t>(static_cast<uint16_t>(p[2] | p[3] << 8));
        else
            right = left;
    } else {
        // 8-bit samples are unsigned with 128 as silence.
        const uint8_t* p = pcm + static_cast<size_t>(frame) * Channels;
        left = (static_cast<int32_t>(p[0]) - 128) * 256;
        if constexpr (Channels == 2)
            right = (static_cast<int32_t>(p[1]) - 128) * 256;
        else
            right = left;
    }
}

inline int32_t apply_gain(int32_t sample, int64_t gain) {
    return static_cast<int32_t>((sample * gain + 0x8000) >> 16);
}

// A voice that is silent on both sides only moves on. True when it ended.
bool advance_silent(MixerVoice& v, uint32_t n) {
    const uint64_t total = v.remainder + static_cast<uint64_t>(v.rate) * n;
    uint64_t position = v.position + total / SoundMixer::kRate;
    v.remainder = static_cast<uint32_t>(total % SoundMixer::kRate);
    if (position >= v.frames) {
        if (!v.looping) {
            v.position = 0;
            v.remainder = 0;
            return true;
        }
        position %= v.frames;
    }
    v.position = static_cast<uint32_t>(position);
    return false;
}

// Adds n output frames of the voice to acc (left, right pairs) and moves its
// position. Resample false is the exact path for 44.1 kHz sources on a whole
// frame. True when a one-shot voice reached its end (its position is then 0).
template <int Channels, int Bits, bool Resample>
bool mix_voice(MixerVoice& v, int32_t* acc, uint32_t n) {
    const uint8_t* pcm = v.pcm.data();
    const int64_t gainLeft = v.gainLeft;
    const int64_t gainRight = v.gainRight;
    const uint32_t frames = v.frames;
    const uint32_t rate = v.rate;
    const bool looping = v.looping;
    uint32_t position = v.position;
    uint32_t remainder = v.remainder;
    for (uint32_t k = 0; k < n; ++k) {
        int32_t left, right;
        read_frame<Channels, Bits>(pcm, position, left, right);
        if constexpr (Resample) {
            if (remainder != 0) {
                // Linear step toward the next frame; a one-shot holds its last frame.
                uint32_t next = position + 1;
                if (next >= frames) next = looping ? 0 : position;
                int32_t left1, right1;
                read_frame<Channels, Bits>(pcm, next, left1, right1);
                const int64_t weight = (static_cast<int64_t>(remainder) << 16) / SoundMixer::kRate;
                left += static_cast<int32_t>(((left1 - left) * weight) >> 16);
                right += static_cast<int32_t>(((right1 - right) * weight) >> 16);
            }
        }
        acc[2 * k] += apply_gain(left, gainLeft);
        acc[2 * k + 1] += apply_gain(right, gainRight);
        if constexpr (Resample) {
            const uint64_t step = static_cast<uint64_t>(remainder) + rate;
            position += static_cast<uint32_t>(step / SoundMixer::kRate);
            remainder = static_cast<uint32_t>(step % SoundMixer::kRate);
        } else {
            ++position;
        }
        if (position >= frames) {
            if (!looping) {
                v.position = 0;
                v.remainder = 0;
                return true;
            }
            position %= frames;
        }
    }
    v.position = position;
    v.remainder = remainder;
    return false;
}

template <int Channels, int Bits> bool mix_voice_format(MixerVoice& v, int32_t* acc, uint32_t n) {
    if (v.rate == SoundMixer::kRate && v.remainder == 0)
        return mix_voice<Channels, Bits, false>(v, acc, n);
    return mix_voice<Channels, Bits, true>(v, acc, n);
}

bool mix_any_voice(MixerVoice& v, int32_t* acc, uint32_t n) {
    if (v.gainLeft == 0 && v.gainRight == 0) return advance_silent(v, n);
    if (v.channels == 2) {
        return v.bits == 16 ? mix_voice_format<2, 16>(v, acc, n)
                            : mix_voice_format<2, 8>(v, acc, n);
    }
    return v.bits == 16 ? mix_voice_format<1, 16>(v, acc, n) : mix_voice_format<1, 8>(v, acc, n);
}

} // namespace

void SoundMixer::mixBlock(int32_t* acc, uint32_t frames) {
    for (size_t i = 0; i < playing_.size();) {
        MixerVoice* voice = playing_[i];
        if (mix_any_voice(*voice, acc, frames))
            stopVoice(voice); // the last voice moves into place i and is mixed next
        else
            ++i;
    }
}

void SoundMixer::mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> guard(mutex_);
    int32_t acc[kBlockFrames * kChannels];
    while (frames > 0) {
        const uint32_t n = std::min(frames, kBlockFrames);
        std::fill_n(acc, n * kChannels, 0);
        mixBlock(acc, n);
        for (uint32_t i = 0; i < n * kChannels; ++i)
            out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], -32768, 32767));
        out += n * kChannels;
        frames -= n;
    }
}

} // namespace platform
