// The sound step of the start-up loader: the WAV cache is checked against the
// Ogg files, the missing and outdated cache files are made, and every cached
// slot whose cache file is there is switched over to it.
#include <mutex>
#include <new>
#include <string>

#include "core/file_utils.h"
#include "core/thread_task.h"
#include "sound/ogg_sound_read.h"
#include "sound/sound_system.h"
#include "sound/wav_cache.h"
#include "sound/wave_sound_read.h"

namespace {

struct CachedSound {
    int32_t id = 0;
    std::string oggPath;
    std::string cachePath;
    bool keep = false; // the cache file is used as it is
    bool use = false;  // the slot is switched to the cache file
};

// Whether the cache file of one slot can stay. A missing file cannot (its Ogg
// file is not even opened, so a broken one is logged only once, when the
// cache is made). An existing file is compared with its Ogg file; when the Ogg
// file does not open there is nothing to compare with or to make the cache
// from, and a cache file that plays as a WAV file stays.
bool cache_can_stay(const CachedSound& sound) {
    if (!file_exists(sound.cachePath.c_str())) return false;
    COggSoundRead ogg;
    uint32_t size = 0;
    if (ogg.open(sound.oggPath.c_str(), &size) == 0)
        return wav_cache_is_current(sound.cachePath.c_str(), *ogg.waveFormat(), size);
    CWaveSoundRead wav;
    return wav.open(sound.cachePath.c_str(), nullptr) == 0;
}

} // namespace

int32_t SoundSystem::loadAll(ThreadTask* task) {
    if (!ready) return 0;

    // Names. A slot that already plays a WAV file (or is empty) has nothing to cache.
    CachedSound sounds[WAV_CACHE_COUNT];
    int used = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (int32_t id : WAV_CACHE_IDS) {
            const SoundSlot* slot = slots[id];
            if (!slot || slot->fileKind != SOUND_FILE_OGG || slot->fileName.empty()) continue;
            sounds[used].id = id;
            sounds[used].oggPath = slot->fileName;
            ++used;
        }
    }
    for (int i = 0; i < used; ++i)
        sounds[i].cachePath = wav_cache_path(sounds[i].oggPath.c_str());

    // Check.
    int toMake = 0;
    for (int i = 0; i < used; ++i) {
        sounds[i].keep = cache_can_stay(sounds[i]);
        sounds[i].use = sounds[i].keep;
        if (!sounds[i].keep) ++toMake;
    }

    // Make: the progress runs from 35 to 99 over the caches made, in equal shares.
    const double step = toMake > 0 ? WAV_CACHE_PROGRESS_SPAN / toMake : 0.0;
    int made = 0;
    for (int i = 0; i < used; ++i) {
        if (sounds[i].keep) continue;
        if (task && task->stop) break;
        const double from = WAV_CACHE_PROGRESS_FROM + made * step;
        sounds[i].use = wav_cache_write(sounds[i].oggPath.c_str(), sounds[i].cachePath.c_str(),
                                        task, from, from + step);
        ++made;
    }

    // Switch: the new record goes in before the old one is freed. A slot whose
    // cache could not be made keeps its Ogg file.
    for (int i = 0; i < used; ++i) {
        if (!sounds[i].use) continue;
        SoundSlot* replacement = nullptr;
        {
            std::lock_guard<std::recursive_mutex> guard(lock);
            const SoundSlot* old = slots[sounds[i].id];
            if (!old) continue;
            replacement = new (std::nothrow) SoundSlot(*old);
        }
        if (!replacement) continue; // no memory: the slot keeps its Ogg file
        replacement->fileName = sounds[i].cachePath;
        replacement->fileKind = SOUND_FILE_WAV;
        replaceSlot(sounds[i].id, replacement);
    }
    return 0;
}
