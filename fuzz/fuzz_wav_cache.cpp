// Fuzzes the WAV cache check with the input as a cache file, against two
// fixed Ogg formats and against the format and size the input's own header
// states. Besides crashes it aborts when a file taken for current is not
// exactly what the cache writer makes: its header must be the one the writer
// writes, and the WAV reader must open it with that format and size and read
// every data byte of it.
#include "sound/wav_cache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sound/wave_sound_read.h"

#include "fuzz_scratch_file.h"

namespace {

WAVEFORMATEX ogg_format(uint32_t channels, uint32_t rate) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<uint16_t>(channels);
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<uint16_t>(2 * channels);
    f.nAvgBytesPerSec = f.nBlockAlign * rate;
    return f;
}

void check(const uint8_t* data, size_t size, const WAVEFORMATEX& format, uint64_t dataSize) {
    const char* path = scratch_path().c_str();
    if (!wav_cache_is_current(path, format, dataSize)) return;

    uint8_t header[WAV_CACHE_HEADER_SIZE];
    if (!wav_cache_header(format, dataSize, header)) abort();
    if (size != WAV_CACHE_HEADER_SIZE + dataSize) abort();
    if (std::memcmp(data, header, sizeof header) != 0) abort();

    CWaveSoundRead reader;
    uint32_t streamSize = 0;
    if (reader.open(path, &streamSize) != 0 || streamSize != dataSize) abort();
    const WAVEFORMATEX* got = reader.waveFormat();
    if (got->wFormatTag != WAVE_FORMAT_PCM || got->nChannels != format.nChannels ||
        got->nSamplesPerSec != format.nSamplesPerSec || got->wBitsPerSample != 16 ||
        got->nBlockAlign != 2 * format.nChannels)
        abort();
    std::vector<uint8_t> pcm(static_cast<size_t>(dataSize) + 1);
    uint32_t delivered = 0;
    if (reader.read(static_cast<uint32_t>(pcm.size()), pcm.data(), &delivered) != 0) abort();
    if (delivered != dataSize) abort();
    if (dataSize && std::memcmp(pcm.data(), data + WAV_CACHE_HEADER_SIZE, delivered) != 0) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    if (!write_scratch(data, size)) return 0;
    const uint64_t held = size >= WAV_CACHE_HEADER_SIZE ? size - WAV_CACHE_HEADER_SIZE : 0;
    check(data, size, ogg_format(2, 44100), held);
    check(data, size, ogg_format(1, 22050), held);
    check(data, size, ogg_format(input_u32(data, size, 22) & 0xFFFF, input_u32(data, size, 24)),
          input_u32(data, size, 40));
    return 0;
}
