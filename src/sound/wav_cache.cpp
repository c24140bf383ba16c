/*
 * Decodes Ogg sounds into 16-bit PCM WAV files in the cache folder and tells whether an existing
 * file still fits. One header builder serves both sides: the writer puts its bytes at the front of
 * the file and the check compares against the same bytes, so files with another header layout stop
 * counting as current. Writing goes block by block, with progress and stop requests passing
 * through an optional ThreadTask, and commits only after all announced bytes are written.
 */
#include "sound/wav_cache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "core/atomic_file.h"
#include "core/byte_reader.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/thread_task.h"
#include "sound/ogg_sound_read.h"

// Ids of Ogg rows in the sound table. 28 stands last, so the list is not sorted and cannot be
// binary searched.
const int32_t WAV_CACHE_IDS[WAV_CACHE_COUNT] = {23,  24,  50,  100, 101, 102, 103, 104,
                                                105, 106, 107, 108, 109, 110, 111, 112,
                                                113, 114, 115, 116, 117, 118, 119, 28};

namespace {

void set_progress(ThreadTask* task, double value) {
    if (task) task->progress = value;
}

bool stop_asked(const ThreadTask* task) {
    return task && task->stop != 0;
}

} // namespace

std::string wav_cache_path(const char* oggPath) {
    std::string base, ext;
    path_split_name_ext(oggPath, &base, &ext);
    // Only the last letter changes: Tuuli.sfo is cached as _Tuuli.sfx.
    if (ext.size() > 1) ext.back() = 'x';
    return data_cache_path() + "/_" + base + ext;
}

bool wav_cache_header(const WAVEFORMATEX& format, uint64_t dataSize,
                      uint8_t out[WAV_CACHE_HEADER_SIZE]) {
    if (format.nChannels < 1 || format.nChannels > 2) return false;
    if (format.nSamplesPerSec < 1 || format.nSamplesPerSec > SND_STREAM_MAX_RATE) return false;
    // The RIFF size field is 32 bits and counts the data plus the 36 header bytes that follow it.
    if (dataSize > UINT32_MAX - 36) return false;

    const uint16_t blockAlign = static_cast<uint16_t>(2 * format.nChannels);
    ByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(static_cast<uint32_t>(dataSize + 36));
    w.bytes("WAVE", 4);
    w.bytes("fmt ", 4);
    w.u32(16);
    w.u16(WAVE_FORMAT_PCM);
    w.u16(format.nChannels);
    w.u32(format.nSamplesPerSec);
    // Bytes per second: 44100 Hz stereo gives 4 * 44100 = 176400.
    w.u32(blockAlign * format.nSamplesPerSec);
    w.u16(blockAlign);
    w.u16(16);
    w.bytes("data", 4);
    w.u32(static_cast<uint32_t>(dataSize));
    std::memcpy(out, w.data().data(), WAV_CACHE_HEADER_SIZE);
    return true;
}

// Compares header and file length only; the samples are not read.
bool wav_cache_is_current(const char* cachePath, const WAVEFORMATEX& format, uint64_t dataSize) {
    uint8_t expected[WAV_CACHE_HEADER_SIZE];
    if (!wav_cache_header(format, dataSize, expected)) return false;

    FILE* file = file_open(cachePath, "rb");
    if (!file) return false;
    uint8_t header[WAV_CACHE_HEADER_SIZE];
    bool current = std::fread(header, 1, sizeof header, file) == sizeof header &&
                   std::memcmp(header, expected, sizeof header) == 0;
    if (current) {
        // The whole data must be there, and nothing after it.
        current = fseeko(file, 0, SEEK_END) == 0 &&
                  static_cast<uint64_t>(ftello(file)) == WAV_CACHE_HEADER_SIZE + dataSize;
    }
    file_close(file);
    return current;
}

bool wav_cache_write(const char* oggPath, const char* cachePath, ThreadTask* task, double from,
                     double to) {
    if (!file_exists(oggPath)) {
        set_progress(task, to);
        return false;
    }
    std::vector<uint8_t> block(WAV_CACHE_BLOCK);

    COggSoundRead reader;
    uint32_t announced = 0;
    if (reader.open(oggPath, &announced) != 0) {
        set_progress(task, to);
        return false;
    }
    const uint64_t size = announced;
    // At least 1, so a sound shorter than a block does not divide by zero.
    const uint64_t blocks = std::max<uint64_t>(size / WAV_CACHE_BLOCK, 1);
    const double increment = (to - from) / static_cast<double>(blocks);

    uint8_t header[WAV_CACHE_HEADER_SIZE];
    if (!wav_cache_header(*reader.waveFormat(), size, header)) return false;

    // Resolved as file_open resolves it, so the file goes where the check reads it.
    const std::string target = resolve_content_path(cachePath);
    AtomicFile out;
    if (!out.open(target.c_str())) return false;
    bool ok = out.write(header, sizeof header);

    uint64_t written = 0;
    while (ok && written < size) {
        if (stop_asked(task)) {
            ok = false;
            break;
        }
        const uint32_t ask =
            static_cast<uint32_t>(std::min<uint64_t>(WAV_CACHE_BLOCK, size - written));
        uint32_t got = 0;
        // A damaged stream can end, or fail, before the size it announced: a
        // cache of it would be cut short, so none is made.
        if (reader.read(ask, block.data(), &got) != 0 || got == 0 || got > ask) {
            ok = false;
            break;
        }
        ok = out.write(block.data(), got);
        // The block count is rounded down, so the steps can overshoot: 2.5 blocks give two steps'
        // worth but three passes, and the last is held at to.
        from = std::min(from + increment, to);
        set_progress(task, from);
        std::this_thread::sleep_for(std::chrono::milliseconds(WAV_CACHE_BLOCK_SLEEP_MS));
        written += got;
    }
    reader.close();

    if (!ok) {
        // Reached after a stop request or a failed read or write; progress still moves to the end
        // of this sound's share.
        out.abort();
        set_progress(task, to);
        return false;
    }
    return out.commit() == 0;
}
