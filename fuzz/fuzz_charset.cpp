// Every text converter over outside bytes: each must stay inside its buffers,
// terminate its output and keep its round-trip promises.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// A zero from the table lookup means the byte has no Unicode counterpart; the round trips below
// use this to predict which bytes survive.
bool is_game_character(uint8_t b) {
    return charset_game_char_to_unicode(b) != 0;
}

// The input as a zero-terminated text (cut at its first zero byte).
std::string as_text(const uint8_t* data, size_t size) {
    std::string s(reinterpret_cast<const char*>(data), size);
    // Building from c_str() stops at the first zero, so text.size() equals its strlen, which the
    // length checks below rely on.
    return std::string(s.c_str());
}

void fuzz_utf8(const std::string& text) {
    // Bit 0 of mode sets the second argument and bit 1 the third, so the four passes cover each
    // combination, each on a fresh copy because the converter rewrites its buffer.
    for (int mode = 0; mode < 4; ++mode) {
        std::string t = text;
        bool error = false;
        int count = charset_utf8_to_game(t.data(), mode & 1, mode & 2, &error);
        check(count >= 0);
        check(std::strlen(t.c_str()) <= text.size());
        // With the third argument set, an error must leave the text untouched and report zero
        // conversions; without it, a failed text may be partly changed.
        if ((mode & 2) && error) check(t == text && count == 0);
    }
}

void fuzz_game_round_trips(const std::string& game) {
    // Game set -> UTF-8 -> game set: characters come back, others are "?".
    int length = -1;
    char* utf8 = charset_game_to_utf8(game.c_str(), &length);
    check(length == static_cast<int>(std::strlen(utf8)));
    // Starts as true so that the check after the call fails unless the converter itself clears it.
    bool error = true;
    charset_utf8_to_game(utf8, false, true, &error);
    check(!error);
    // One byte per character after the return trip, so index i means the same character in both
    // strings.
    check(std::strlen(utf8) == game.size());
    for (size_t i = 0; i < game.size(); ++i) {
        uint8_t g = static_cast<uint8_t>(game[i]);
        check(static_cast<uint8_t>(utf8[i]) == (is_game_character(g) ? g : '?'));
    }
    std::free(utf8);

    // Game set -> UTF-16 -> game set: non-characters become spaces.
    char16_t* units = charset_game_to_utf16(game.c_str());
    char* back = charset_utf16_to_game(units);
    check(std::strlen(back) == game.size());
    for (size_t i = 0; i < game.size(); ++i) {
        uint8_t g = static_cast<uint8_t>(game[i]);
        check(static_cast<uint8_t>(back[i]) == (is_game_character(g) ? g : ' '));
    }
    std::free(back);
    std::free(units);

    // Latin-1 both ways keeps the Finnish letters.
    std::string latin = game;
    charset_game_to_latin1(latin.data());
    charset_latin1_to_game(latin.data());
    for (size_t i = 0; i < game.size(); ++i) {
        uint8_t g = static_cast<uint8_t>(game[i]);
        // ASCII and these six bytes must survive; other high bytes may change in Latin-1 and go
        // unchecked.
        if (g < 128 || g == 132 || g == 134 || g == 142 || g == 143 || g == 148 || g == 153)
            check(static_cast<uint8_t>(latin[i]) == g);
    }
}

void fuzz_single_characters(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        check(is_game_character(charset_cp1251_char_to_game(data[i])) ||
              charset_cp1251_char_to_game(data[i]) == 0);
        fold_finnish_letter(data[i]);
    }
    // Pairs of bytes as UTF-16 units.
    std::vector<char16_t> units;
    // A trailing odd byte is dropped: five bytes give two units. The low byte comes first, so 0x41
    // 0x04 becomes 0x0441.
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t u = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (u == 0) break;
        units.push_back(u);
    }
    units.push_back(0);
    char* game = charset_utf16_to_game(units.data());
    // Each unit yields exactly one non-zero byte, whatever its value; the subtracted one is the
    // terminator.
    check(std::strlen(game) == units.size() - 1);
    std::free(game);
}

void fuzz_in_place(const std::string& text) {
    std::string t = text;
    charset_latin1_to_game(t.data());
    t = text;
    charset_to_game_finnish_only(t.data());
    check(std::strlen(t.c_str()) <= text.size());
    t = text;
    charset_upper_finnish(t.data());
    t = text;
    check(charset_keep_finnish_only(t.data()) <= static_cast<int>(text.size()));
    t = text;
    // Simplifying half the text and then all of it must end at the same result as the one-pass
    // copy compared below.
    charset_simplify_ukrainian(t.data(), static_cast<int>(text.size() / 2));
    charset_simplify_ukrainian(t.data(), -1);
    check(!charset_has_ukrainian(t.c_str()));
    char* copy = charset_simplified_ukrainian_copy(text.c_str());
    check(copy == t);
    std::free(copy);
    char* latin = charset_transliterate_cyrillic(text.c_str());
    check(!charset_has_cyrillic(latin));
    std::free(latin);
    t = text;
    html_entities_decode(t.data());
    check(std::strlen(t.c_str()) <= text.size());
    t = text;
    text_scramble_xor_byte(t.data());
    // No byte may scramble to zero, as that would shorten the text; the second call must then
    // restore it exactly.
    check(std::strlen(t.c_str()) == text.size());
    text_scramble_xor_byte(t.data());
    check(t == text);
    // The escaper gets no buffer size, so it must keep to two output bytes per input byte plus the
    // terminator.
    std::vector<char> json(2 * text.size() + 1);
    check(text_escape_json_latin1(text.c_str(), json.data()) != nullptr);
}

void fuzz_html(const std::string& text, size_t small) {
    int length = html_encoded_length(text.c_str());
    std::vector<char> out(static_cast<size_t>(length) + 1);
    check(html_encode(text.c_str(), out.data(), out.size()));
    check(std::strlen(out.data()) == static_cast<size_t>(length));
    std::vector<char> cut(small + 1);
    // Success is expected exactly when the terminator fits too: with small at 4 the buffer has 5
    // bytes, so an encoded length of 4 passes and 5 is refused. Even then the output must be
    // terminated.
    check(html_encode(text.c_str(), cut.data(), cut.size()) ==
          (static_cast<size_t>(length) < cut.size()));
    check(std::strlen(cut.data()) < cut.size());
}

void fuzz_base64(const uint8_t* data, size_t size, size_t small) {
    char decoded[BASE64_DECODE_BUFFER];
    int length = -1;
    base64_decode(reinterpret_cast<const char*>(data), size, decoded, &length);
    check(length >= 0 && length <= 254 && decoded[length] == 0);

    std::vector<char> text(4 * (size / 3 + 1) + 2);
    check(base64_encode(data, size, text.data(), text.size(), BASE64_ALPHABET_STANDARD));
    // small can be 0, so the encoder must also cope with a buffer of no bytes.
    std::vector<char> cut(small);
    base64_encode(data, size, cut.data(), cut.size(), BASE64_ALPHABET_URL);
    // The decoder yields at most 254 bytes, so longer inputs cannot make the round trip. For empty
    // input it must return false yet still set the length to 0.
    if (size <= 254) {
        check(base64_decode(text.data(), std::strlen(text.data()), decoded, &length) == (size > 0));
        check(length == static_cast<int>(size) && std::memcmp(decoded, data, size) == 0);
    }
}

void fuzz_url(const uint8_t* data, size_t size, size_t small) {
    std::vector<char> out(size + 1);
    int length = -1;
    url_decode(reinterpret_cast<const char*>(data), size, out.data(), out.size(), &length);
    check(length >= 0 && static_cast<size_t>(length) <= size &&
          out[static_cast<size_t>(length)] == 0);
    std::vector<char> cut(small + 1);
    url_decode(reinterpret_cast<const char*>(data), size, cut.data(), cut.size(), &length);
    check(static_cast<size_t>(length) < cut.size());

    // The worst case is three characters for each byte, plus the terminator.
    std::vector<char> encoded(3 * size + 1);
    check(url_encode(data, size, encoded.data(), encoded.size()));
    int inputLength = -1;
    std::string text(reinterpret_cast<const char*>(data), size);
    check(url_encoded_length(text.c_str(), &inputLength) >= inputLength);
    std::vector<char> back(size + 1);
    check(
        url_decode(encoded.data(), std::strlen(encoded.data()), back.data(), back.size(), &length));
    // Compared by length, since the data may hold zero bytes; these must be escaped for strlen to
    // find the end of the encoded text.
    check(static_cast<size_t>(length) == size && std::memcmp(back.data(), data, size) == 0);
    url_encode(data, size, cut.data(), cut.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The corpus driver's first call passes a null pointer, which must not reach the string
    // constructor.
    if (!data) return 0;
    const std::string text = as_text(data, size);
    // A capacity from 0 to 31 for the short-buffer runs, taken from the first byte, which also
    // stays part of the input: 69 gives 5.
    const size_t small = size ? data[0] % 32 : 0;
    fuzz_utf8(text);
    fuzz_game_round_trips(text);
    fuzz_single_characters(data, size);
    fuzz_in_place(text);
    fuzz_html(text, small);
    fuzz_base64(data, size, small);
    fuzz_url(data, size, small);
    return 0;
}
