// Costs of the sound system's services: one refill of a half ring (one second
// of sound) from an Ogg stream, and the idle service of 64 playing buffers
// (nothing due: a status or cursor poll per buffer and a level check per
// instance), as every frame pays it.
//
// The Ogg file is the installation's wind loop: PV2_GAME_DIR names the
// installation folder (else the "game" folder beside this program).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "core/file_utils.h"
#include "core/timer.h"
#include "sound/sound_system.h"

namespace {

std::string game_folder() {
    if (const char* dir = std::getenv("PV2_GAME_DIR")) return dir;
    return installation_folder() + "/game";
}

// A sound system on the manual output, so nothing mixes behind the bench.
struct Bench {
    Timer timer;
    SoundSystem* system = nullptr;

    Bench() {
        g_realTimer = &timer;
        platform::dsound_set_default_output(platform::DirectSoundOutput::Manual);
        system = new SoundSystem(nullptr);
    }
    ~Bench() {
        delete system;
        g_realTimer = nullptr;
    }
    SoundBuffer* buffer(int32_t id) {
        std::lock_guard<std::recursive_mutex> guard(system->lock);
        SoundInstance* inst = system->findInstance(id);
        SoundBuffer* a = nullptr;
        if (inst) system->getInstanceBuffers(inst, &a, nullptr);
        return a;
    }
};

void BM_OggHalfRefill(benchmark::State& state) {
    Bench bench;
    auto* slot = new SoundSlot;
    const std::string path = game_folder() + "/sfx/Ambient/Tuuli.sfo";
    slot->setDefaults(path.c_str(), SOUND_FILE_OGG);
    bench.system->replaceSlot(500, slot);
    const int32_t id = bench.system->play(500, true, 0, false, 1.0, 0.0);
    SoundBuffer* b = id > 0 ? bench.buffer(id) : nullptr;
    if (!b) {
        state.SkipWithError(("cannot play " + path).c_str());
        return;
    }
    for (auto _ : state) {
        std::lock_guard<std::recursive_mutex> guard(bench.system->lock);
        bench.system->serviceBuffer(SOUND_CMD_FILL_FIRST, b);
    }
    state.SetBytesProcessed(state.iterations() * (b->bufferSize / 2));
}
BENCHMARK(BM_OggHalfRefill)->Unit(benchmark::kMillisecond);

void BM_IdleService64(benchmark::State& state) {
    Bench bench;
    std::vector<uint8_t> pcm(4 * 44100, 0);
    // A one-second WAV, looped, so every buffer is a ring.
    const std::string path = "/tmp/pv2_sound_bench.sfx";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
        auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
        std::fwrite("RIFF", 1, 4, f);
        u32(static_cast<uint32_t>(pcm.size()) + 36);
        std::fwrite("WAVEfmt ", 1, 8, f);
        u32(16);
        u16(1);
        u16(2);
        u32(44100);
        u32(176400);
        u16(4);
        u16(16);
        std::fwrite("data", 1, 4, f);
        u32(static_cast<uint32_t>(pcm.size()));
        std::fwrite(pcm.data(), 1, pcm.size(), f);
        std::fclose(f);
    }
    auto* slot = new SoundSlot;
    slot->setDefaults(path.c_str(), SOUND_FILE_WAV);
    bench.system->replaceSlot(500, slot);
    for (int i = 0; i < SOUND_MAX_BUFFERS; ++i)
        bench.system->play(500, true, 0, false, 0.5, 0.0);
    bench.system->pumpBuffers(); // the second halves: nothing is due afterwards
    if (bench.system->bufferCount() != SOUND_MAX_BUFFERS) {
        state.SkipWithError("could not start 64 buffers");
        return;
    }
    for (auto _ : state) {
        bench.system->pumpBuffers();
        bench.system->updateInstances();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_IdleService64);

} // namespace
