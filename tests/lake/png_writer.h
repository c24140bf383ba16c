/*
 * Expands a row-major RGB565 buffer to 8-bit RGB in memory and saves it as a PNG with a single
 * write. Scanlines are gathered first, then wrapped in a zlib stream, which becomes the one IDAT
 * chunk between IHDR and IEND. The caller must supply at least w x h pixels, since they are
 * indexed without a check.
 */
#pragma once
// A PNG of an RGB565 picture for review (stored deflate blocks; no zlib).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace png_writer {

// Returns the running CRC-32 without its closing inversion, so a result can be passed back as c to
// continue; chunk applies the inversion.
inline uint32_t crc(const uint8_t* data, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    // The length counts the body alone, while the CRC below also covers the four type letters.
    put32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

// True when written.
inline bool write_rgb565(const std::string& path, const std::vector<uint16_t>& pixels, int32_t w,
                         int32_t h) {
    std::vector<uint8_t> raw;
    for (int32_t y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int32_t x = 0; x < w; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y) * w + x];
            // Scaling by 255 / 31 fills the 8-bit range: 31 becomes 255 and 16 becomes 131,
            // rounded down.
            raw.push_back(static_cast<uint8_t>(((p >> 11) & 31) * 255 / 31));
            raw.push_back(static_cast<uint8_t>(((p >> 5) & 63) * 255 / 63));
            raw.push_back(static_cast<uint8_t>((p & 31) * 255 / 31));
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes: 70000 bytes make blocks of 65535 and 4465, the
    // second flagged final. Empty input still gets one final block.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        if (n == 0) break;
    }
    put32(z, (b << 16) | a);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose runs first, so the file is closed even after a short write, and an error while
    // flushing also returns false.
    return std::fclose(f) == 0 && ok;
}

} // namespace png_writer
