// Pastes arbitrary clipboard text (the input as UTF-8) into text fields: a
// word-wrapping one with a maximum length and Latin letters only, and a
// plain one that takes every letter. The text must stay within its length,
// hold no control characters but its own line breaks, and keep the cursor
// inside it; the key queue must stay bounded.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/charset.h"
#include "core/input.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/sprite.h"
#include "ui/text/text_area.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// UTF-8 to UTF-16 units; a broken sequence becomes U+FFFD.
std::u16string utf16_of(const uint8_t* data, size_t size) {
    std::u16string out;
    for (size_t i = 0; i < size;) {
        const uint8_t b = data[i];
        uint32_t cp = 0xFFFD;
        size_t n = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < size) {
            cp = ((b & 0x1Fu) << 6) | (data[i + 1] & 0x3Fu);
            n = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < size) {
            cp = ((b & 0x0Fu) << 12) | ((data[i + 1] & 0x3Fu) << 6) | (data[i + 2] & 0x3Fu);
            n = 3;
        }
        i += n;
        if (cp == 0) break; // the clipboard text ends at a zero
        out.push_back(static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp));
    }
    return out;
}

font* test_font() {
    static sprite glyphs;
    static font f;
    static bool ready = false;
    if (!ready) {
        glyphs.allocate_frames(8, 16, FONT_FULL_GLYPHS);
        f.set_up(&glyphs, FONT_KIND_CYRILLIC);
        ready = true;
    }
    return &f;
}

void check_field(const TextArea& area, int32_t maxLength) {
    if (maxLength >= 0) {
        int32_t plain = 0;
        for (char c : area.text)
            if (c != '\n') ++plain;
        check(plain <= maxLength);
    }
    check(area.cursor >= 0 && area.cursor <= area.length());
    for (char c : area.text) {
        const auto b = static_cast<uint8_t>(c);
        check(b == '\n' || (b >= 32 && b != 127));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    font* f = test_font();
    const std::u16string units = utf16_of(data, size);
    platform::clipboard_put_text(units.c_str());

    TextArea wrapped;
    wrapped.fnt = f;
    wrapped.wordWrap = true;
    wrapped.width = 120;
    wrapped.maxInsertedBreaks = 3;
    wrapped.maxLength = 60;
    wrapped.enterInsertsBreak = false;
    wrapped.popupEnabled = false;
    TextArea plain;
    plain.fnt = f;
    plain.latinOnly = false;
    plain.popupEnabled = false;

    for (TextArea* area : {&wrapped, &plain}) {
        key_queue_clear();
        area->paste();
        check(g_keyQueue.count >= 0 && g_keyQueue.count <= KEY_QUEUE_SIZE);
        for (int i = 0; i < g_keyQueue.count; ++i) {
            const int k = g_keyQueue.keys[i] & 0xFF;
            check(k >= 32 && k != 127);
        }
        area->takeKeys();
        check(g_keyQueue.count == 0);
        check_field(*area, area->maxLength);
        // Editing the pasted text keeps it valid.
        for (int k : {8, 1036, 1046, 1035, 8, 1037, int{'x'}, 1038, 1040})
            key_queue_push(k, false);
        area->takeKeys();
        check_field(*area, area->maxLength);
    }
    key_queue_clear();
    return 0;
}
