#include "wav_writer.h"

#include <cstdio>

#include "core/byte_reader.h"

int wav_write_pcm16(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                    int channels, int sampleRate) {
    if (channels < 1 || sampleRate < 1) return -1;
    const uint64_t dataSize = static_cast<uint64_t>(samples.size()) * 2;
    if (dataSize + 36 > UINT32_MAX || samples.size() % channels != 0) return -1;
    const uint16_t blockAlign = static_cast<uint16_t>(2 * channels);

    ByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(static_cast<uint32_t>(dataSize + 36));
    w.bytes("WAVE", 4);
    w.bytes("fmt ", 4);
    w.u32(16);
    w.u16(1); // PCM
    w.u16(static_cast<uint16_t>(channels));
    w.u32(static_cast<uint32_t>(sampleRate));
    w.u32(static_cast<uint32_t>(sampleRate) * blockAlign);
    w.u16(blockAlign);
    w.u16(16);
    w.bytes("data", 4);
    w.u32(static_cast<uint32_t>(dataSize));
    for (int16_t s : samples)
        w.u16(static_cast<uint16_t>(s));

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return -1;
    const size_t n = std::fwrite(w.data().data(), 1, w.size(), f);
    const bool closed = std::fclose(f) == 0;
    return n == w.size() && closed ? 0 : -1;
}
