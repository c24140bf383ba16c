/*
 * Builds a PNG in memory: each row gets a filter byte, the rows go into a zlib stream of stored
 * blocks, and that stream becomes the body of a single IDAT chunk between IHDR and IEND. ARGB
 * pixels are first reduced to RGB bytes and then take the same path. Nothing is compressed, so the
 * result is slightly larger than the RGB data.
 */
#include "platform/png_encode.h"

#include <algorithm>

namespace platform {
namespace {

// Returns the running CRC-32 state without the final inversion, which chunk applies. In the inner
// loop, 0 - (crc & 1) is all ones for a set low bit and 0 otherwise, so the polynomial is applied
// without a branch.
uint32_t png_crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// Most significant byte first, as PNG wants: 0x01020304 is written as 01 02 03 04.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    // The CRC covers the type and the body but not the length, so those two are joined first.
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, png_crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

} // namespace

std::vector<uint8_t> png_encode_rgb(int width, int height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 3;
    if (rgb.size() < row * static_cast<size_t>(height)) return {};
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Filter type 0: the row follows unchanged.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<long>(y * row),
                   rgb.begin() + static_cast<long>((y + 1) * row));
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // Adler-32 of the unpacked data, filter bytes included, as the zlib trailer requires.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size();) {
        // A stored block has a 16-bit length, so 100000 bytes become blocks of 65535 and 34465.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // Block header: the last-block flag, then the length and its complement, both low byte
        // first.
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at),
                 raw.begin() + static_cast<long>(at + n));
        at += n;
    }
    // Unlike the block lengths, the checksum goes high byte first.
    put32(z, (b << 16) | a);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    // 8 bits per channel, colour type 2 (RGB), then the standard compression and filter methods
    // and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> png_encode_argb(int width, int height, const uint32_t* pixels) {
    if (!pixels || width <= 0 || height <= 0) return {};
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        rgb.push_back(static_cast<uint8_t>(pixels[i] >> 16));
        rgb.push_back(static_cast<uint8_t>(pixels[i] >> 8));
        rgb.push_back(static_cast<uint8_t>(pixels[i]));
    }
    return png_encode_rgb(width, height, rgb);
}

} // namespace platform
