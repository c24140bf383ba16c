#include "platform/dsound/sound_mixer.h"

#include "platform/dsound/dsound_types.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// Gains never exceed unity (65536), so a 16-bit sample times a gain plus the
// rounding half stays inside 32 bits.
inline int32_t apply_gain(int32_t sample, int32_t gain) {
    return (sample * gain + 0x8000) >> 16;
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

// The state of one voice while a block is mixed.
struct VoiceRun {
    const uint8_t* pcm;
    int32_t gainLeft, gainRight;
    uint32_t frames, rate;
    bool looping;
    uint32_t position, remainder;
};

// n output frames of a source at the output rate standing on a whole frame,
// none of them past the end: a straight loop the compiler vectorises.
template <int Channels, int Bits>
[[gnu::always_inline]] inline void straight_loop(const VoiceRun& r, int32_t* __restrict acc,
                                                 uint32_t n) {
    // A size_t index: 2 * k cannot wrap, so the compiler sees a plain stride.
    const int32_t gl = r.gainLeft, gr = r.gainRight;
    if constexpr (Bits == 16) {
        const int16_t* p =
            reinterpret_cast<const int16_t*>(r.pcm) + static_cast<size_t>(r.position) * Channels;
        for (size_t k = 0; k < n; ++k) {
            const int32_t left = p[Channels * k];
            const int32_t right = Channels == 2 ? p[Channels * k + 1] : left;
            acc[2 * k] += apply_gain(left, gl);
            acc[2 * k + 1] += apply_gain(right, gr);
        }
    } else {
        const uint8_t* p = r.pcm + static_cast<size_t>(r.position) * Channels;
        for (size_t k = 0; k < n; ++k) {
            const int32_t left = (static_cast<int32_t>(p[Channels * k]) - 128) * 256;
            const int32_t right =
                Channels == 2 ? (static_cast<int32_t>(p[Channels * k + 1]) - 128) * 256 : left;
            acc[2 * k] += apply_gain(left, gl);
            acc[2 * k + 1] += apply_gain(right, gr);
        }
    }
}

template <int Channels, int Bits>
void add_straight_baseline(const VoiceRun& r, int32_t* __restrict acc, uint32_t n) {
    straight_loop<Channels, Bits>(r, acc, n);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loop for processors with AVX2: eight 32-bit products at a time
// where the baseline x86-64 has no 32-bit vector multiply. Chosen at run
// time by a plain check, not by a loader resolver (those run before a
// sanitizer's runtime is ready).
template <int Channels, int Bits>
__attribute__((target("avx2"))) void add_straight_avx2(const VoiceRun& r, int32_t* __restrict acc,
                                                       uint32_t n) {
    if constexpr (Bits == 16) {
        // Four frames a step, written as the output's left-right pairs: a
        // mono sample is doubled into both sides before the multiply, so no
        // lane has to be moved afterwards.
        const int16_t* p =
            reinterpret_cast<const int16_t*>(r.pcm) + static_cast<size_t>(r.position) * Channels;
        const __m256i gains = _mm256_setr_epi32(r.gainLeft, r.gainRight, r.gainLeft, r.gainRight,
                                                r.gainLeft, r.gainRight, r.gainLeft, r.gainRight);
        const __m256i half = _mm256_set1_epi32(0x8000);
        size_t k = 0;
        for (; k + 4 <= n; k += 4) {
            __m128i pairs;
            if constexpr (Channels == 1) {
                const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k));
                pairs = _mm_unpacklo_epi16(four, four);
            } else {
                pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * k));
            }
            const __m256i samples = _mm256_cvtepi16_epi32(pairs);
            const __m256i scaled =
                _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(samples, gains), half), 16);
            __m256i* out = reinterpret_cast<__m256i*>(acc + 2 * k);
            _mm256_storeu_si256(out, _mm256_add_epi32(_mm256_loadu_si256(out), scaled));
        }
        if (k < n) {
            VoiceRun rest = r;
            rest.position += static_cast<uint32_t>(k);
            straight_loop<Channels, Bits>(rest, acc + 2 * k, n - static_cast<uint32_t>(k));
        }
    } else {
        straight_loop<Channels, Bits>(r, acc, n);
    }
}

bool has_avx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

template <int Channels, int Bits>
void add_straight(const VoiceRun& r, int32_t* __restrict acc, uint32_t n) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (has_avx2()) return add_straight_avx2<Channels, Bits>(r, acc, n);
#endif
    add_straight_baseline<Channels, Bits>(r, acc, n);
}

// One output frame of a resampled source: a linear step from the frame at
// the position toward next by the remainder's share of a frame.
template <int Channels, int Bits>
inline void add_stepped(const VoiceRun& r, uint32_t next, int32_t* acc) {
    int32_t left, right, left1, right1;
    read_frame<Channels, Bits>(r.pcm, r.position, left, right);
    read_frame<Channels, Bits>(r.pcm, next, left1, right1);
    // A remainder of 0 gives a weight of 0: the frame itself.
    const int64_t weight = (static_cast<int64_t>(r.remainder) << 16) / SoundMixer::kRate;
    left += static_cast<int32_t>(((left1 - left) * weight) >> 16);
    right += static_cast<int32_t>(((right1 - right) * weight) >> 16);
    acc[0] += apply_gain(left, r.gainLeft);
    acc[1] += apply_gain(right, r.gainRight);
}

// The source's step per output frame in whole frames and 1/kRate parts.
struct ResampleStep {
    uint32_t whole, part;
    explicit ResampleStep(uint32_t rate)
        : whole(rate / SoundMixer::kRate), part(rate % SoundMixer::kRate) {}
};

inline void step_resampled(VoiceRun& r, const ResampleStep& s) {
    r.remainder += s.part;
    r.position += s.whole;
    if (r.remainder >= SoundMixer::kRate) {
        r.remainder -= SoundMixer::kRate;
        ++r.position;
    }
}

// Adds n output frames of the voice to acc (left, right pairs) and moves its
// position. Sources at the output rate on a whole frame are copied straight;
// others are stepped linearly. Between the ends a run goes without checks;
// at the last frame a one-shot holds it and a loop steps toward the first.
// True when a one-shot voice reached its end (its position is then 0).
template <int Channels, int Bits, bool Resample>
bool mix_voice(MixerVoice& v, int32_t* acc, uint32_t n) {
    VoiceRun r{v.pcm.data(), v.gainLeft, v.gainRight, v.frames,
               v.rate,       v.looping,  v.position,  v.remainder};
    const ResampleStep step(r.rate);
    uint32_t k = 0;
    while (k < n) {
        if constexpr (!Resample) {
            const uint32_t run = std::min(n - k, r.frames - r.position);
            add_straight<Channels, Bits>(r, acc + 2 * k, run);
            k += run;
            r.position += run;
        } else {
            // Frames while the position stays before the last frame, so that
            // the next frame needs no wrap: the i-th of them stands on
            // position + (remainder + i * rate) / kRate <= frames - 2.
            uint32_t run = 0;
            if (r.position + 1 < r.frames) {
                const uint64_t room =
                    static_cast<uint64_t>(r.frames - 1 - r.position) * SoundMixer::kRate - 1 -
                    r.remainder;
                run = static_cast<uint32_t>(std::min<uint64_t>(room / r.rate + 1, n - k));
            }
            for (uint32_t i = 0; i < run; ++i, ++k) {
                add_stepped<Channels, Bits>(r, r.position + 1, acc + 2 * k);
                step_resampled(r, step);
            }
            if (k < n && r.position + 1 >= r.frames && r.position < r.frames) {
                add_stepped<Channels, Bits>(r, r.looping ? 0 : r.position, acc + 2 * k);
                step_resampled(r, step);
                ++k;
            }
        }
        if (r.position >= r.frames) {
            if (!r.looping) {
                v.position = 0;
                v.remainder = 0;
                return true;
            }
            r.position %= r.frames;
        }
    }
    v.position = r.position;
    v.remainder = r.remainder;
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
