#pragma once
// The mark of the program's own picture files, and how such a file hides its
// size. Readers and the writer take both from here only.
//
// Header byte 127 (the last filler byte) holds PCX_OWN_MARKER. A marked file
// whose stored Xmax is 0 keeps its true Xmax and Ymax in the 32-bit words at
// header offsets 66 and 70 (over the bytes-per-line, palette-information and
// screen-size fields, which no reader uses), each scrambled by
// pcx_hide_size with its own key.

#include <cstdint>

constexpr int PCX_MARKER_OFFSET = 127;
constexpr uint8_t PCX_OWN_MARKER = 0xA7;

constexpr int PCX_HIDDEN_XMAX_OFFSET = 66;
constexpr int PCX_HIDDEN_YMAX_OFFSET = 70;
constexpr uint32_t PCX_HIDDEN_XMAX_KEY = 0x5A17C3E9u;
constexpr uint32_t PCX_HIDDEN_YMAX_KEY = 0x2C6B91D4u;

constexpr uint32_t pcx_hide_size(uint32_t max, uint32_t key) {
    const uint32_t v = max ^ key;
    return (v << 13) | (v >> 19);
}

constexpr uint32_t pcx_restore_size(uint32_t word, uint32_t key) {
    return ((word >> 13) | (word << 19)) ^ key;
}

static_assert(pcx_restore_size(pcx_hide_size(1279, PCX_HIDDEN_XMAX_KEY), PCX_HIDDEN_XMAX_KEY) ==
              1279);
