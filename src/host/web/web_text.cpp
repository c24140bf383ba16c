/*
 * Turns game-encoded text into escaped HTML or JSON, and whole documents into Latin-1 and then
 * UTF-8. Escaping comes first and the byte conversions after it. web_html leaves the Finnish
 * letters as game bytes, so its result still has to pass through web_latin1, while web_json_latin1
 * ends with that step itself and must not be converted again.
 */
#include "host/web/web_text.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/charset.h"

namespace {

bool is_finnish_game_letter(uint8_t c) {
    return c == GAME_A_UMLAUT_LOWER || c == GAME_A_UMLAUT_UPPER || c == GAME_O_UMLAUT_LOWER ||
           c == GAME_O_UMLAUT_UPPER || c == GAME_A_RING_LOWER || c == GAME_A_RING_UPPER;
}

} // namespace

std::string web_html(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        switch (c) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '"':
            out += "&quot;";
            continue;
        case '\'':
            out += "&#39;";
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F) continue;
        if (c < 0x80 || is_finnish_game_letter(c)) {
            out += static_cast<char>(c);
            continue;
        }
        const uint32_t code = charset_game_char_to_unicode(c);
        if (code == 0) continue;
        // Room enough for a full 32-bit code: three characters, eight digits, the semicolon and
        // the end mark make 13.
        char ref[16];
        std::snprintf(ref, sizeof ref, "&#x%04x;", static_cast<unsigned>(code));
        out += ref;
    }
    return out;
}

std::string web_latin1(const std::string& text) {
    // The conversion works in place on a zero-ended buffer, so it gets a copy; the original size
    // then leaves the added zero out of the result.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    charset_game_to_latin1(buffer.data());
    return std::string(buffer.data(), text.size());
}

std::string web_json_latin1(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    // Converted after escaping, so the quote and backslash tests see the game bytes.
    return web_latin1(out);
}

std::string web_latin1_to_utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < 0x80) {
            out += ch;
            continue;
        }
        switch (c) {
        case 0xE4:
        case 0xC4:
        case 0xF6:
        case 0xD6:
        case 0xE5:
        case 0xC5:
            // Two-byte form: 0xE4 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x24 = 0xA4.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
            break;
        default:
            out += ' ';
            break;
        }
    }
    return out;
}
