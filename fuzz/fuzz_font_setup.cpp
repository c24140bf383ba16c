// Fuzzes font::set_up over a sprite read from the input (a .spr file), in
// each glyph-map kind, on the recording device: the glyph maps, the sheets
// and then measuring, wrapping, shortening and drawing every byte of the
// character set (a sprite with fewer frames than its kind names must still
// measure and draw safely); wrapping and shortening take a slice of the
// set. Besides crashes it traps on broken promises: a
// glyph outside the kinds' frames, a negative width, or a wrapped text
// longer than its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/program_state.h"
#include "core/settings.h"
#include "platform/d3d/d3d.h"
#include "platform/window.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/sprite.h"

#include "fuzz_data_home.h"

namespace {

// Sprites above this are read but not set up, so each run stays fast; the
// largest shipped font (fnt_large.spr) holds about 400 KB of pixels.
constexpr int64_t FUZZ_MAX_IMAGE_BYTES = 1 << 19;

bool set_up() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fuzz_data_home();
    platform::message_box_set_answer(platform::IDOK);
    g_settings = new Settings();
    g_displayBackend = platform::D3DBackend::Recording;
    reinit_directx();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = set_up();
    (void)ready;
    if (size > (1 << 20)) return 0;
    sprite glyphs;
    if (glyphs.load_memory(data, size, "fuzz_font.spr", false) != 0) return 0;
    if (glyphs.imageBytes > FUZZ_MAX_IMAGE_BYTES) return 0;
    char all[256];
    for (int i = 1; i < 256; ++i)
        all[i - 1] = static_cast<char>(i);
    all[255] = '\0';
    for (int kind : {FONT_KIND_LATIN, FONT_KIND_DIGITS, FONT_KIND_CYRILLIC}) {
        font f;
        if (f.set_up(&glyphs, kind) != 0) continue;
        for (int b = 0; b < 256; ++b) {
            const int32_t glyph = f.glyph_of(static_cast<uint8_t>(b));
            if (glyph != FONT_NO_GLYPH && (glyph < 0 || glyph >= FONT_FULL_GLYPHS))
                __builtin_trap();
        }
        if (f.text_width(all) < 0 || f.line_height() < 0) __builtin_trap();
        // Wrapping and shortening measure the text again at every step:
        // a slice of the set, chosen by the input, keeps each run fast while
        // the runs together cover every byte.
        constexpr int32_t room = 64;
        constexpr size_t SLICE = 48;
        const char* slice = all + size % (sizeof all - SLICE);
        std::vector<char> buffer(SLICE + 1 + room, '\0');
        std::memcpy(buffer.data(), slice, SLICE);
        f.word_wrap(buffer.data(), room, 60, 10, nullptr);
        if (buffer.back() != '\0') __builtin_trap();
        std::vector<char> cut(slice, slice + SLICE);
        cut.push_back('\0');
        f.shorten_to_width(cut.data(), 40, true);
        f.draw_text(10, 10, all);
        f.set_scale(1.5f);
        f.draw_text(10, 10, all);
    }
    platform::message_box_take_shown();
    g_quitNow = 0;
    return 0;
}
