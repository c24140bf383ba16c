// Costs of the DirectSound stand-in: mixing per output frame with 1 to 128
// playing voices of the formats the game plays (every generated sound is
// 44.1 kHz 16-bit: the effects and speech mono, the music stereo), the same
// with voices of other rates and 8-bit ones that must be resampled (sounds
// a player might put in the game folder), and the idle service of 64
// buffers (status and play cursor of each, as the sound services poll them).
#include "platform/dsound/dsound.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace platform;

constexpr uint32_t kFramesPerRender = 1024; // one SDL callback

WAVEFORMATEX pcm_format(uint32_t rate, uint16_t channels, uint16_t bits) {
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// The voices of a game: three mono effects or remarks to one stereo track.
const WAVEFORMATEX kGameFormats[4] = {pcm_format(44100, 1, 16), pcm_format(44100, 1, 16),
                                      pcm_format(44100, 2, 16), pcm_format(44100, 1, 16)};
// Three of four resampled, one of them 8-bit.
const WAVEFORMATEX kMixedFormats[4] = {pcm_format(44100, 2, 16), pcm_format(22050, 1, 16),
                                       pcm_format(48000, 2, 16), pcm_format(22050, 1, 8)};

// A manual device with n looping two-second rings of the formats in turn,
// filled with noise, each at its own volume and pan.
struct Voices {
    DirectSoundDevice* device = nullptr;
    std::vector<DirectSoundBuffer*> buffers;

    Voices(int n, const WAVEFORMATEX (&formats)[4]) {
        DirectSoundCreateOn(DirectSoundOutput::Manual, &device);
        device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
        uint32_t seed = 12345;
        for (int i = 0; i < n; ++i) {
            const WAVEFORMATEX& f = formats[i % 4];
            DSBUFFERDESC desc;
            desc.dwSize = DSBUFFERDESC_SIZE;
            desc.dwFlags = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
                           DSBCAPS_GETCURRENTPOSITION2;
            desc.dwBufferBytes = 2 * f.nAvgBytesPerSec;
            desc.lpwfxFormat = &f;
            DirectSoundBuffer* b = nullptr;
            device->CreateSoundBuffer(&desc, &b);
            void* p = nullptr;
            uint32_t bytes = 0;
            b->Lock(0, 0, &p, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
            auto* data = static_cast<uint8_t*>(p);
            for (uint32_t k = 0; k < bytes; ++k) {
                seed = seed * 1103515245u + 12345u;
                data[k] = static_cast<uint8_t>(seed >> 16);
            }
            b->Unlock(p, bytes, nullptr, 0);
            b->SetVolume(-(i * 37) % 3000);
            b->SetPan((i * 911) % 8000 - 4000);
            b->Play(0, 0, DSBPLAY_LOOPING);
            buffers.push_back(b);
        }
    }
    ~Voices() {
        for (DirectSoundBuffer* b : buffers)
            b->Release();
        device->Release();
    }
};

void mix_voices(benchmark::State& state, const WAVEFORMATEX (&formats)[4]) {
    Voices voices(static_cast<int>(state.range(0)), formats);
    std::vector<int16_t> out(kFramesPerRender * 2);
    for (auto _ : state) {
        voices.device->render(out.data(), kFramesPerRender);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerRender);
    state.counters["per_frame"] =
        benchmark::Counter(kFramesPerRender, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}
void BM_MixVoices(benchmark::State& state) {
    mix_voices(state, kGameFormats);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(64)->Arg(128);

void BM_MixResampledVoices(benchmark::State& state) {
    mix_voices(state, kMixedFormats);
}
BENCHMARK(BM_MixResampledVoices)->Arg(8)->Arg(64);

// A fixed chain of integer work that no compiler shortens: the mixing
// figures are read as a ratio to it, so that a loaded machine's slowdown
// falls out.
void BM_Reference(benchmark::State& state) {
    uint32_t x = 2463534242u;
    for (auto _ : state) {
        for (int i = 0; i < 65536; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
        }
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_Reference);

void BM_IdleService64(benchmark::State& state) {
    Voices voices(64, kGameFormats);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (DirectSoundBuffer* b : voices.buffers) {
            uint32_t status = 0, cursor = 0;
            b->GetStatus(&status);
            b->GetCurrentPosition(&cursor, nullptr);
            sum += status + cursor;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_IdleService64);

} // namespace
