// The run-length decoders of pcx pictures: one stream of palette indices, or
// three or four colour planes a row. Both stop at the end of their source
// (what is missing reads as zero bytes) and never store past their target.
#include <algorithm>
#include <cstring>

#include "core/debug_log.h"
#include "render/pcx.h"
#include "render/pcx_pixels.h"

using namespace pcx_pixels;

namespace {

// One step of a run-length stream: a run byte (above 192) and its value, or
// one literal value. Past the end of the source the stream reads as zeros,
// so a missing value byte is 0 as well.
struct RunReader {
    const uint8_t* source;
    size_t length;
    size_t at = 0;

    bool exhausted() const { return at >= length; }
    void next(int64_t* count, uint8_t* value) {
        const uint8_t b = source[at++];
        if (b > 192) {
            *count = b - 192;
            *value = at < length ? source[at++] : 0;
        } else {
            *count = 1;
            *value = b;
        }
    }
};

} // namespace

uint32_t pcx::palette_alpha(uint32_t index, int alphaKind, uint32_t pixelFormat) const {
    if (alphaKind == PCX_ALPHA_KEY || alphaKind == PCX_ALPHA_ROWS) {
        if (index == transparentIndex) return 0;
        switch (pixelFormat) {
        case PCX_FORMAT_ARGB1555:
            return 1;
        case PCX_FORMAT_ARGB4444:
            return alphaKind == PCX_ALPHA_KEY ? 15 : 15 - (index >> 4);
        case PCX_FORMAT_RGB565:
        case PCX_FORMAT_RGB24:
            return 0;
        default:
            return alphaKind == PCX_ALPHA_KEY ? 255 : 255 - (index & 0xF0);
        }
    }
    return 255;
}

int pcx::decode_8bit(const uint8_t* source, size_t sourceLength, void* target, int targetBits,
                     int64_t limit, int alphaKind) {
    const int bpp = bytes_per_pixel(targetBits);
    if (!target || bpp == 0 || width <= 0 || height <= 0 || limit <= 0) return -1;
    if (!source) sourceLength = 0;

    // Every index's pixel in the target layout.
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t r = palette[i][0], g = palette[i][1], b = palette[i][2];
        const uint32_t a = palette_alpha(i, alphaKind, format);
        switch (targetBits) {
        case 8:
            table[i] = i;
            break;
        case 16:
            if (format == PCX_FORMAT_ARGB1555)
                // A clear pixel is mid-grey, so filtered edges fade to grey.
                table[i] = a ? 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3 : 0x5294;
            else if (format == PCX_FORMAT_ARGB4444)
                table[i] = std::min<uint32_t>(a, 15) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
            else
                table[i] = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
            break;
        default:
            table[i] = (a & 0xFF) << 24 | r << 16 | g << 8 | b;
            break;
        }
    }

    uint8_t* out = static_cast<uint8_t*>(target);
    const int64_t total = pixel_count();
    const int64_t room = targetBits == 8 ? limit : limit / bpp; // pixels the target holds
    const int64_t end = std::min(total, room);
    auto store = [&](int64_t at, int64_t count, uint8_t index) {
        uint8_t* p = out + at * bpp;
        const uint32_t v = table[index];
        switch (bpp) {
        case 1:
            std::memset(p, index, static_cast<size_t>(count));
            break;
        case 2:
            for (int64_t i = 0; i < count; ++i, p += 2)
                store16(p, static_cast<uint16_t>(v));
            break;
        case 3:
            for (int64_t i = 0; i < count; ++i, p += 3) {
                p[0] = static_cast<uint8_t>(v);
                p[1] = static_cast<uint8_t>(v >> 8);
                p[2] = static_cast<uint8_t>(v >> 16);
            }
            break;
        default:
            for (int64_t i = 0; i < count; ++i, p += 4)
                store32(p, v);
            break;
        }
    };

    RunReader in{source, sourceLength};
    int64_t pos = 0;
    while (pos < end) {
        if (in.exhausted()) {
            store(pos, end - pos, 0);
            break;
        }
        int64_t count;
        uint8_t value;
        in.next(&count, &value);
        if (pos + count > room) {
            debug_log_line(targetBits == 8 ? "Error in pcx" : "error in pcx");
            count = room - pos;
        }
        count = std::min(count, total - pos);
        store(pos, count, value);
        pos += count;
    }

    // ARGB8888 with a keyed index: a clear pixel takes the colour of an opaque
    // neighbour (alpha stays 0), over the rows the target holds.
    if (targetBits == 32 && alphaKind == PCX_ALPHA_KEY) {
        const int32_t rows = static_cast<int32_t>(end / width);
        auto opaque = [&](int64_t at) { return out[at * 4 + 3] != 0; };
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                uint8_t* p = out + (static_cast<int64_t>(y) * width + x) * 4;
                if (p[3] != 0) continue;
                const int64_t from = bleed_neighbour(width, rows, x, y, opaque);
                if (from >= 0) std::memcpy(p, out + from * 4, 3);
            }
        }
    }
    return 0;
}

int pcx::decode_24bit(const uint8_t* source, size_t sourceLength, void* target, size_t targetLength,
                      int targetBits) {
    return decode_planes(source, sourceLength, target, targetLength, targetBits, 3);
}

int pcx::decode_32bit(const uint8_t* source, size_t sourceLength, void* target, size_t targetLength,
                      int targetBits) {
    return decode_planes(source, sourceLength, target, targetLength, targetBits, 4);
}

int pcx::decode_planes(const uint8_t* source, size_t sourceLength, void* target,
                       size_t targetLength, int targetBits, int planes) {
    if (!target || width <= 0 || height <= 0) return -1;
    if (targetBits != 16 && targetBits != 24 && targetBits != 32) return -1;
    if (!source) sourceLength = 0;
    const int bpp = bytes_per_pixel(targetBits);
    const int64_t rowBytes = static_cast<int64_t>(width) * bpp;
    const int64_t rows = std::min<int64_t>(height, static_cast<int64_t>(targetLength) / rowBytes);
    const int64_t rowValues = static_cast<int64_t>(width) * planes;

    // Per plane: the bits a 16-bit pixel takes from it and their new value.
    // Planes a layout has no place for keep the pixel as it is.
    struct Bits16 {
        uint16_t mask;
        int down;  // the plane value's low bits dropped
        int shift; // where the rest goes
    };
    Bits16 layout[4];
    if (format == PCX_FORMAT_ARGB1555) {
        layout[0] = {0x7C00, 3, 10};
        layout[1] = {0x03E0, 3, 5};
        layout[2] = {0x001F, 3, 0};
        layout[3] = {0x8000, 0, 0}; // set when the alpha value is above 128
    } else if (format == PCX_FORMAT_ARGB4444) {
        layout[0] = {0x0F00, 4, 8};
        layout[1] = {0x00F0, 4, 4};
        layout[2] = {0x000F, 4, 0};
        layout[3] = {0xF000, 4, 12};
    } else {
        layout[0] = {0xF800, 3, 11};
        layout[1] = {0x07E0, 2, 5};
        layout[2] = {0x001F, 3, 0};
        layout[3] = {0x0000, 0, 0};
    }
    // Byte of a 24- or 32-bit pixel each plane fills; -1 skips the plane.
    const int byteOf[4] = {2, 1, 0, targetBits == 32 ? 3 : -1};

    auto apply = [&](uint8_t* row, int plane, int64_t x, int64_t count, uint8_t value) {
        uint8_t* p = row + x * bpp;
        if (bpp == 2) {
            const Bits16& l = layout[plane];
            if (l.mask == 0) return;
            uint16_t put;
            if (l.mask == 0x8000)
                put = value > 128 ? 0x8000 : 0;
            else
                put = static_cast<uint16_t>((value >> l.down) << l.shift);
            for (int64_t i = 0; i < count; ++i, p += 2)
                store16(p, static_cast<uint16_t>((load16(p) & ~l.mask) | put));
        } else {
            const int at = byteOf[plane];
            if (at < 0) return;
            for (int64_t i = 0; i < count; ++i, p += bpp)
                p[at] = value;
        }
    };

    RunReader in{source, sourceLength};
    uint8_t* out = static_cast<uint8_t*>(target);
    for (int64_t y = 0; y < rows; ++y) {
        uint8_t* row = out + y * rowBytes;
        int plane = 0;
        int64_t x = 0;
        while (plane < planes) {
            int64_t count;
            uint8_t value;
            if (in.exhausted()) {
                count = rowValues; // the rest of the row
                value = 0;
            } else {
                in.next(&count, &value);
            }
            // A run may go on into the next plane but stops at the end of the
            // row; the rest of it is dropped.
            while (count > 0 && plane < planes) {
                const int64_t span = std::min<int64_t>(count, width - x);
                apply(row, plane, x, span, value);
                x += span;
                count -= span;
                if (x == width) {
                    x = 0;
                    ++plane;
                }
            }
        }
    }
    return 0;
}
