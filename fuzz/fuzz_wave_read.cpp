// Fuzzes the WAV reader with the input as a file: open, read to the end in
// requests of a size taken from the input, seek to a frame taken from the
// input, rewind and read again. Besides crashes it aborts on broken promises:
// a format open should have refused, a size beyond the file, a read that
// delivers more than asked or fails on an open reader, a read loop that does
// not end within the bytes the file holds, a seek that disagrees with the
// size, or a second pass that differs from the first.
#include "sound/wave_sound_read.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_scratch_file.h"

namespace {

// Reads to the end; every read before the end delivers at least one byte, so
// more reads than bytes (plus a few) is a reader that never ends.
std::string read_to_end(CWaveSoundRead& reader, uint32_t ask, uint64_t limit) {
    std::vector<char> buffer(ask);
    std::string out;
    for (uint64_t reads = 0;; ++reads) {
        if (reads > limit + 4) abort();
        uint32_t got = 0xFFFFFFFF;
        if (reader.read(ask, buffer.data(), &got) != 0) abort();
        if (got > ask) abort();
        if (got == 0) break;
        out.append(buffer.data(), got);
    }
    uint32_t got = 1;
    if (reader.read(ask, buffer.data(), &got) != 0 || got != 0) abort(); // stays at the end
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    if (!write_scratch(data, size)) return 0;
    const char* path = scratch_path().c_str();

    CWaveSoundRead reader;
    uint32_t streamSize = 0xFFFFFFFF;
    if (reader.open(path, &streamSize) != 0) {
        if (reader.isOpen()) abort();
        return 0;
    }
    if (!reader.isOpen()) abort();
    const WAVEFORMATEX format = *reader.waveFormat();
    if (!snd_format_playable(format)) abort();
    if (size < WAVE_HEADER_SIZE || streamSize > size - WAVE_HEADER_SIZE) abort();

    const uint32_t ask = 1 + input_u32(data, size, 0) % 8192;
    std::string first = read_to_end(reader, ask, streamSize);
    if (first.size() != streamSize) abort(); // the file holds every byte of the stream

    // Seek to a frame from the input: allowed exactly up to the end of the data.
    const uint32_t frame = input_u32(data, size, size >= 4 ? size - 4 : 0);
    const uint64_t target = static_cast<uint64_t>(frame) * format.nBlockAlign;
    int seek = reader.seek(frame);
    if ((seek == 0) != (target <= streamSize)) abort();
    if (seek == 0 && read_to_end(reader, ask, streamSize) != first.substr(target)) abort();
    const uint32_t small = frame % (streamSize / format.nBlockAlign + 1);
    if (reader.seek(small) != 0) abort();
    if (read_to_end(reader, 4096, streamSize) != first.substr(uint64_t(small) * format.nBlockAlign))
        abort();

    if (reader.rewind() != 0) abort();
    if (read_to_end(reader, 4096, streamSize) != first) abort();
    if (reader.close() != 0 || reader.isOpen()) abort();
    return 0;
}
