/*
 * Turns an image in memory into the bytes of a .spr file, laid out in the order
 * sprite::load_memory reads them, and writes them to disk. spr_encode checks the image first and
 * returns an empty vector when it refuses. For compressions 1 and 2 write_runs packs the pixels,
 * asking sequence_offset where each value lies.
 */
#include "render/sprite_writer.h"

#include <cstdio>
#include <cstring>

#include "core/atomic_file.h"
#include "core/byte_reader.h"

namespace {

constexpr int kMaxRun = 255;

// Value i of the sequence runs go over, as a byte offset into the pixels.
// Compression 1: the decoded order. Compression 2: x, then y, then frame.
int64_t sequence_offset(const SprImage& image, int compression, int64_t i) {
    if (compression != 2) return i * image.bytesPerPixel;
    const int64_t frames = image.frames;
    const int64_t f = i % frames;
    const int64_t y = (i / frames) % image.height;
    const int64_t x = i / (frames * image.height);
    return ((f * image.height + y) * image.width + x) * image.bytesPerPixel;
}

// Each run is a value and a count byte, so 300 equal values become runs of 255 and 45. Runs follow
// the sequence and may cross rows and frames.
void write_runs(ByteWriter& out, const SprImage& image, int compression, int64_t total) {
    const int bpp = image.bytesPerPixel;
    int64_t i = 0;
    while (i < total) {
        const uint8_t* value = image.pixels.data() + sequence_offset(image, compression, i);
        int run = 1;
        while (run < kMaxRun && i + run < total &&
               std::memcmp(image.pixels.data() + sequence_offset(image, compression, i + run),
                           value, static_cast<size_t>(bpp)) == 0)
            ++run;
        out.bytes(value, static_cast<size_t>(bpp));
        out.u8(static_cast<uint8_t>(run));
        i += run;
    }
}

} // namespace

std::vector<uint8_t> spr_encode(const SprImage& image, int compression) {
    const int bpp = image.bytesPerPixel;
    if (image.frames <= 0 || (bpp != 1 && bpp != 2)) return {};
    if (compression < 0 || compression > 2) return {};
    if (image.width < 0 || image.width > 0xFFFF || image.height < 0 || image.height > 0xFFFF)
        return {};
    // A zero count byte makes the loader take the count from the first four extra bytes, so 300
    // frames are written as 0 here and 300 there.
    const bool countInExtra = image.countInExtra || image.frames > 255;
    const size_t extraLength = (countInExtra ? 4 : 0) + image.extra.size();
    if (extraLength > 0xFFFF) return {};
    const size_t frames = static_cast<size_t>(image.frames);
    if (!image.frameWidths.empty() && image.frameWidths.size() != frames) return {};
    if (!image.frameOffsets.empty() && image.frameOffsets.size() != frames) return {};
    for (int16_t w : image.frameWidths)
        if (w < 0 || w > image.width) return {};
    const int64_t total = int64_t{image.frames} * image.width * image.height;
    // write_runs reads the pixels without bounds checks and relies on this exact size.
    if (static_cast<int64_t>(image.pixels.size()) != total * bpp) return {};

    ByteWriter out;
    out.u8(countInExtra ? 0 : static_cast<uint8_t>(image.frames));
    out.u8(static_cast<uint8_t>(bpp));
    out.u8(static_cast<uint8_t>(compression));
    out.u8(image.alphaMode);
    out.u16(static_cast<uint16_t>(image.width));
    out.u16(static_cast<uint16_t>(image.height));
    out.u16(image.transparent);
    out.u16(static_cast<uint16_t>(extraLength));
    if (countInExtra) out.i32(image.frames);
    out.bytes(image.extra.data(), image.extra.size());
    for (size_t f = 0; f < frames; ++f)
        out.u16(
            static_cast<uint16_t>(image.frameWidths.empty() ? image.width : image.frameWidths[f]));
    for (size_t f = 0; f < frames; ++f)
        out.u16(static_cast<uint16_t>(image.frameOffsets.empty() ? 0 : image.frameOffsets[f]));
    if (compression == 0)
        out.bytes(image.pixels.data(), image.pixels.size());
    else
        write_runs(out, image, compression, total);
    if (bpp == 1)
        for (const auto& entry : image.palette)
            out.bytes(entry, 3);
    return std::move(out.data());
}

int spr_write(const char* path, const SprImage& image, int compression) {
    const std::vector<uint8_t> bytes = spr_encode(image, compression);
    // Empty means refused: even an image without pixels encodes to a header and tables.
    if (bytes.empty() || !path) return -1;
    return atomic_write_file(path, bytes.data(), bytes.size());
}
