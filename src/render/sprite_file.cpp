// The .spr reader: header, extra block, frame tables, the three pixel
// encodings and the palette. The file is read whole and parsed through a
// bounded reader; every size is checked before anything is allocated.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "render/sprite.h"

namespace {

// Files above this size are not read.
constexpr int64_t SPRITE_MAX_FILE_BYTES = SPRITE_MAX_IMAGE_BYTES * 2;

// Pairs of (value, count) until total values are filled. A run that would
// pass the end of the image, or data that ends first, fails.
bool decode_runs(ByteReader& in, uint8_t* out, int64_t total, int bytesPerPixel) {
    int64_t filled = 0;
    uint8_t value[2] = {};
    while (filled < total) {
        if (!in.bytes(value, static_cast<uint64_t>(bytesPerPixel))) return false;
        const uint8_t count = in.u8();
        if (!in.ok()) return false;
        if (count > total - filled) return false;
        // The run's first pixel, then the filled part copied onto the rest,
        // doubling each time: a few copies a run, not one a pixel.
        uint8_t* run = out + filled * bytesPerPixel;
        const size_t runBytes = static_cast<size_t>(count) * static_cast<size_t>(bytesPerPixel);
        if (bytesPerPixel == 1) {
            std::memset(run, value[0], runBytes);
        } else if (runBytes > 0) {
            std::memcpy(run, value, 2);
            for (size_t done = 2; done < runBytes; done *= 2)
                std::memcpy(run + done, run, std::min(done, runBytes - done));
        }
        filled += count;
    }
    return true;
}

} // namespace

int sprite::load(const char* path, bool buildSheets) {
    if (!path) path = "";
    std::vector<uint8_t> file;
    if (!file_read_all(path, SPRITE_MAX_FILE_BYTES, &file)) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_logLock);
            debug_log_line("SPR-File open failed!");
            debug_log_line(path);
        }
        release_sheets();
        clear_frames();
        return -1;
    }
    return load_memory(file.data(), file.size(), path, buildSheets);
}

int sprite::load_memory(const uint8_t* data, size_t size, const char* name, bool buildSheets) {
    release_sheets();
    clear_frames();
    std::snprintf(fileName, sizeof fileName, "%s", name ? name : "");

    auto fail = [this]() {
        clear_frames();
        debug_log_text_text("Damaged sprite file, not loaded: ", fileName);
        return -1;
    };

    ByteReader in(data, size);
    std::memset(header, 0, sizeof header);
    const size_t headerBytes = std::min<size_t>(in.size(), SPRITE_HEADER_SIZE);
    in.bytes(header, headerBytes);
    // A short header is read as far as it goes; the rest counts as zero and
    // the reads after it fail.
    if (headerBytes < SPRITE_HEADER_SIZE) debug_log_line("Bytes missing from header!");

    int64_t frameCount = header[0];
    const int bpp = header[1];
    const uint8_t compression = header[2];
    alphaMode = header[3];
    const int32_t cellWidth = header[4] | header[5] << 8;
    const int32_t cellHeight = header[6] | header[7] << 8;
    transparentValue = static_cast<uint16_t>(header[8] | header[9] << 8);
    const uint16_t extraLength = static_cast<uint16_t>(header[10] | header[11] << 8);
    if (bpp != 1 && bpp != 2) return fail();
    if (compression > SPRITE_RUNS_BY_PIXEL) return fail();
    bytesPerPixel = bpp;

    if (extraLength != 0) {
        const uint8_t* extra = in.cursor();
        if (!in.skip(extraLength)) return fail();
        if (frameCount == 0) {
            if (extraLength < 4) return fail();
            ByteReader block(extra, extraLength);
            frameCount = block.i32();
        }
    }
    if (frameCount <= 0) return fail();

    // The two frame tables must be in the file, and so must the pixel data
    // and the palette, before the buffers are made.
    if (static_cast<uint64_t>(frameCount) > in.remaining() / 4) return fail();
    const uint64_t afterTables = in.remaining() - static_cast<uint64_t>(frameCount) * 4;
    const uint64_t paletteBytes = bpp == 1 ? SPRITE_PALETTE_BYTES : 0;
    if (afterTables < paletteBytes) return fail();
    const uint64_t pixelDataBytes = afterTables - paletteBytes;
    const int64_t framePixels = int64_t{cellWidth} * cellHeight;
    if (framePixels > 0 && frameCount > SPRITE_MAX_IMAGE_BYTES / (framePixels * bpp)) return fail();
    const int64_t totalPixels = framePixels * frameCount;
    const uint64_t mostPixels =
        compression == SPRITE_RAW ? pixelDataBytes / bpp : pixelDataBytes / (bpp + 1) * 255;
    if (static_cast<uint64_t>(totalPixels) > mostPixels) return fail();

    if (allocate_frames(cellWidth, cellHeight, static_cast<int32_t>(frameCount)) != 0)
        return fail();
    for (int16_t& w : frameWidths) {
        w = in.i16();
        if (w < 0 || w > cellWidth) return fail();
    }
    for (int16_t& offset : frameOffsets)
        offset = in.i16();
    if (!in.ok()) return fail();

    switch (compression) {
    case SPRITE_RAW:
        if (!in.bytes(pixels.data(), static_cast<uint64_t>(imageBytes))) return fail();
        break;
    case SPRITE_RUNS_BY_FRAME:
        if (!decode_runs(in, pixels.data(), totalPixels, bpp)) return fail();
        break;
    case SPRITE_RUNS_BY_PIXEL: {
        std::vector<uint8_t> scratch;
        try {
            scratch.resize(pixels.size());
        } catch (const std::bad_alloc&) {
            debug_log_line("OUT OF MEM!!");
            return fail();
        }
        if (!decode_runs(in, scratch.data(), totalPixels, bpp)) return fail();
        // Column by column: for each x and y, that pixel of every frame.
        const uint8_t* next = scratch.data();
        for (int32_t x = 0; x < cellWidth; ++x)
            for (int32_t y = 0; y < cellHeight; ++y)
                for (int64_t f = 0; f < frameCount; ++f) {
                    const int64_t at = ((f * cellHeight + y) * cellWidth + x) * bpp;
                    std::memcpy(pixels.data() + at, next, static_cast<size_t>(bpp));
                    next += bpp;
                }
        break;
    }
    }

    if (bpp == 1) {
        uint8_t rgb[SPRITE_PALETTE_BYTES];
        if (!in.bytes(rgb, sizeof rgb)) return fail();
        for (int i = 0; i < 256; ++i) {
            palette[i][0] = rgb[i * 3];
            palette[i][1] = rgb[i * 3 + 1];
            palette[i][2] = rgb[i * 3 + 2];
            palette[i][3] = 0;
        }
    }

    animated = frames > 1 ? 1 : 0;
    currentFrame = 1;
    if (buildSheets && build_sheets(width, height, frames, false) != 0) return fail();
    return 0;
}
