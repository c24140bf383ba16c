/*
 * Builds the whole WAV image in memory, header first and samples after, then hands it to
 * atomic_write_file in one call; refused arguments return before any file is touched.
 */
#include "wav_writer.h"

#include <cstdio>

#include "core/atomic_file.h"
#include "core/byte_reader.h"
#include "sound/wav_cache.h"

int wav_write_pcm16(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                    int channels, int sampleRate) {
    // The channel test runs first so the modulo cannot divide by zero. Five stereo samples leave
    // one over and are refused.
    if (channels < 1 || sampleRate < 1 || samples.size() % channels != 0) return -1;
    // The game's own canonical header, as the WAV cache writes it.
    WAVEFORMATEX format{};
    format.nChannels = static_cast<uint16_t>(channels);
    format.nSamplesPerSec = static_cast<uint32_t>(sampleRate);
    uint8_t header[WAV_CACHE_HEADER_SIZE];
    if (channels > 2 ||
        !wav_cache_header(format, static_cast<uint64_t>(samples.size()) * 2, header))
        return -1;

    ByteWriter w;
    w.bytes(header, sizeof header);
    for (int16_t s : samples)
        w.u16(static_cast<uint16_t>(s));

    return atomic_write_file(path.c_str(), w.data().data(), w.size());
}
