// Fuzzes the Ogg Vorbis reader with the input as a file: open, read to the
// end in whole-frame requests of a size taken from the input, one request of
// a part frame, seek to a frame taken from the input, rewind and read again.
// Besides crashes and hangs inside the decoder it aborts on broken promises:
// a format that is not 16-bit mono or stereo, a read that delivers more than
// asked, part frames or more than the stream's size, a read loop that does
// not end, a seek that passes the size, or a rewound pass that differs.
#include "sound/ogg_sound_read.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_scratch_file.h"

namespace {

struct Pass {
    std::string bytes;
    bool failed = false; // ended with a read error
};

// Reads until the end or an error. Every read that neither ends nor fails
// delivers at least one frame, so more reads than frames (plus a few) is a
// read loop that never ends.
Pass read_to_end(COggSoundRead& reader, uint32_t ask, uint32_t frame, uint64_t remaining) {
    std::vector<char> buffer(ask);
    Pass pass;
    for (uint64_t reads = 0;; ++reads) {
        if (reads > remaining / frame + 4) abort();
        uint32_t got = 0xFFFFFFFF;
        int result = reader.read(ask, buffer.data(), &got);
        if (got > ask || got % frame != 0) abort();
        pass.bytes.append(buffer.data(), got);
        if (pass.bytes.size() > remaining) abort();
        if (result != 0) {
            pass.failed = true;
            break;
        }
        if (got == 0) break;
    }
    return pass;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    if (!write_scratch(data, size)) return 0;
    const char* path = scratch_path().c_str();

    COggSoundRead reader;
    uint32_t streamSize = 0xFFFFFFFF;
    if (reader.open(path, &streamSize) != 0) {
        if (reader.isOpen() || reader.waveFormat()) abort();
        return 0;
    }
    const WAVEFORMATEX* format = reader.waveFormat();
    if (!reader.isOpen() || !format || !snd_format_playable(*format)) abort();
    const uint32_t frame = format->nBlockAlign;
    if (format->wBitsPerSample != 16 || frame != 2 * format->nChannels) abort();
    if (format->nAvgBytesPerSec != frame * format->nSamplesPerSec) abort();
    if (streamSize % frame != 0) abort();

    const uint32_t ask = frame * (1 + input_u32(data, size, 0) % 4096);
    Pass first = read_to_end(reader, ask, frame, streamSize);

    // Less than a frame asked for: nothing delivered, nothing lost.
    char part[4];
    uint32_t got = 1;
    reader.read(frame - 1, part, &got);
    if (got != 0) abort();

    const uint32_t target = input_u32(data, size, size >= 4 ? size - 4 : 0);
    const uint64_t offset = static_cast<uint64_t>(target) * frame;
    int seek = reader.seek(target);
    if (seek == 0 && offset > streamSize) abort();
    if (seek == 0) read_to_end(reader, 8192, frame, streamSize - offset);
    if (reader.seek(streamSize / frame + 1) == 0) abort();

    if (reader.rewind() == 0) {
        Pass again = read_to_end(reader, 8192, frame, streamSize);
        // The same decoder on the same bytes: the same samples, as far as both got.
        if (!first.failed && !again.failed && again.bytes != first.bytes) abort();
    } else if (reader.isOpen()) {
        abort();
    }
    if (reader.close() != 0 || reader.isOpen() || reader.waveFormat()) abort();
    return 0;
}
