#pragma once
// The WAV cache: 24 Ogg sounds of the sound table (the two wind loops, the
// drilling loop, people's small noises and the bass loop) are decoded once into
// plain WAV files in the cache folder and played from those from then on.
// SoundSystem::loadAll makes the missing and outdated files at start-up.
//
// A cache file is a canonical RIFF/WAVE file, all integers little-endian:
//   0 "RIFF"  4 data size + 36  8 "WAVE"  12 "fmt "  16 16  20 1 (PCM)
//   22 channels  24 sample rate  28 bytes per second (block align x rate)
//   32 block align (2 x channels)  34 16 (bits)  36 "data"  40 data size
//   44 PCM: 16-bit signed samples, channels interleaved, as the Ogg reader
//      delivers them; exactly data size bytes and nothing after them.
// A file is current only when its 44 header bytes are exactly the ones its Ogg
// file gives and it is exactly 44 + data size bytes long; any other file (cut
// short, damaged, of another format or length) is made again.

#include <cstdint>
#include <string>

#include "sound/snd_stream.h"

class ThreadTask;

constexpr int WAV_CACHE_COUNT = 24;
// The cached sound ids, in the order they are checked and made.
extern const int32_t WAV_CACHE_IDS[WAV_CACHE_COUNT];

constexpr uint32_t WAV_CACHE_HEADER_SIZE = 44;
// Decoding and writing go one block (a second of 16-bit stereo at 44.1 kHz)
// at a time, with a short sleep after each.
constexpr uint32_t WAV_CACHE_BLOCK = 176400;
constexpr int WAV_CACHE_BLOCK_SLEEP_MS = 1;
// The start-up loader's progress (percent) over the caches that are made.
constexpr double WAV_CACHE_PROGRESS_FROM = 35.0;
constexpr double WAV_CACHE_PROGRESS_SPAN = 64.0;

// The cache file of a slot's file: the cache folder, "/_", the base name and
// the extension with its last character replaced by "x" ("sfx/Ambient/Tuuli.sfo"
// gives <cache>/_Tuuli.sfx, a ".mus" file ".mux"; no extension gives none).
std::string wav_cache_path(const char* oggPath);

// The 44 header bytes of a cache file holding dataSize bytes of PCM in the
// format of an Ogg reader (channels and rate; 16 bits). False when the size
// does not fit the header's 32-bit fields or the format is not 1 or 2
// channels at a rate the buffers can play.
bool wav_cache_header(const WAVEFORMATEX& format, uint64_t dataSize,
                      uint8_t out[WAV_CACHE_HEADER_SIZE]);

// True when the cache file is current for an Ogg stream of that format and
// size (see above). Missing, unreadable and damaged files are not.
bool wav_cache_is_current(const char* cachePath, const WAVEFORMATEX& format, uint64_t dataSize);

// Decodes one Ogg file into one cache file, moving the task's progress (when a
// task is given) from `from` towards `to` block by block. The new content goes
// to a temporary file next to the cache file and replaces the old file only
// once it is complete, so a failure leaves no cut-short cache behind. True when
// the file was written. False when the Ogg file does not open (the progress
// jumps to `to`), when the cache file cannot be created (the progress stays),
// when the stream ends or fails before the size it announced, or when the
// task's stop byte is set (both: the progress jumps to `to`).
bool wav_cache_write(const char* oggPath, const char* cachePath, ThreadTask* task, double from,
                     double to);
