// The 8-bit pcx writer: header, run-length rows, palette. Every file it
// writes carries the program's marker and hides its size the program's way.
#include <cstdio>

#include "core/atomic_file.h"
#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "render/pcx.h"
#include "render/pcx_marker.h"
#include "render/pcx_pixels.h"

std::vector<uint8_t> pcx::encode() const {
    if (bits != 8 || !pcx_pixels::holds_picture(*this)) return {};
    const int32_t bytesPerLine = (width + 1) & ~1;

    ByteWriter out;
    out.data().reserve(static_cast<size_t>(PCX_HEADER_SIZE + pixel_count() + 1 + PCX_PALETTE_SIZE));
    out.u8(10); // manufacturer
    out.u8(5);  // version
    out.u8(1);  // run-length encoding
    out.u8(8);  // bits per pixel and plane
    out.u16(0); // Xmin
    out.u16(0); // Ymin
    out.u16(0); // Xmax and Ymax: hidden below
    out.u16(0);
    out.u16(200); // resolution
    out.u16(200);
    for (int i = 0; i < 48; ++i) // 16-colour palette
        out.u8(0);
    out.u8(0); // reserved
    out.u8(1); // planes
    // Bytes per line, palette information and screen size give their room
    // to the hidden size; no reader uses them.
    out.u32(pcx_hide_size(static_cast<uint32_t>(width - 1), PCX_HIDDEN_XMAX_KEY));
    out.u32(pcx_hide_size(static_cast<uint32_t>(height - 1), PCX_HIDDEN_YMAX_KEY));
    while (out.size() < PCX_MARKER_OFFSET)
        out.u8(0);
    out.u8(PCX_OWN_MARKER);

    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + static_cast<int64_t>(y) * width;
        // An odd row's extra position repeats its last pixel.
        auto at = [&](int32_t x) { return row[x < width ? x : width - 1]; };
        for (int32_t x = 0; x < bytesPerLine;) {
            const uint8_t v = at(x);
            int32_t count = 1;
            while (count < 63 && x + count < bytesPerLine && at(x + count) == v)
                ++count;
            if (count >= 2) {
                out.u8(static_cast<uint8_t>(0xC0 | count));
                out.u8(v);
            } else if (v >= 192) {
                out.u8(0xC1); // a bare byte this high would read as a run
                out.u8(v);
            } else {
                out.u8(v);
            }
            x += count;
        }
    }
    out.u8(12);
    for (const auto& entry : palette) {
        out.u8(entry[0]);
        out.u8(entry[1]);
        out.u8(entry[2]);
    }
    return std::move(out.data());
}

int pcx::write(const char* path) const {
    if (bits != 8) return -1;
    const std::vector<uint8_t> file = encode();
    if (file.empty()) {
        debug_log_text_text("Pcx generate failed: ", path ? path : "");
        return -1;
    }
    // Through the one atomic save: a failed write leaves any old picture
    // as it was, and the file is the player's alone (0600).
    AtomicFile out;
    if (!path || !out.open(resolve_content_path(path).c_str())) return -2;
    if (!out.write(file.data(), file.size())) {
        out.abort();
        return -3;
    }
    return out.commit() == 0 ? 0 : -3;
}
