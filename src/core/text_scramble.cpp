/*
 * Turns a text into letters and back by XORing each byte with one random key byte and a byte that
 * depends on its position, then spelling the result as two letters. The key leads the output and
 * the check value ends it, so reading needs nothing but the text itself. Both directions share
 * whitening() and check_value(); a change to either makes texts scrambled earlier unreadable.
 */
#include "core/text_scramble.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/random.h"

namespace {

// The high half-byte is written as one of a..p, the low one as one of k..z.
constexpr char HIGH_RUN = 'a';
constexpr char LOW_RUN = 'k';
constexpr uint8_t CHECK_MASK = 0x5A;

uint8_t rotate_left(uint8_t v) {
    return static_cast<uint8_t>((v << 1) | (v >> 7));
}

// A key-independent whitening, so that equal bytes do not give equal letters.
uint8_t whitening(size_t i) {
    // The cast keeps the low byte: positions 0, 1 and 2 give 13, 180 and 91 (347 - 256).
    return static_cast<uint8_t>(i * 167 + 13);
}

// 0x3C becomes "dw": 3 steps from a, 12 steps from k. The runs overlap in k..p, so only the place
// in the pair tells the halves apart.
void put_byte(char* out, uint8_t v) {
    out[0] = static_cast<char>(HIGH_RUN + (v >> 4));
    out[1] = static_cast<char>(LOW_RUN + (v & 0xf));
}

bool get_byte(const char* in, uint8_t* v) {
    int high = in[0] - HIGH_RUN;
    int low = in[1] - LOW_RUN;
    if (high < 0 || high > 15 || low < 0 || low > 15) return false;
    *v = static_cast<uint8_t>((high << 4) | low);
    return true;
}

// Folding the key and every written byte through a rotation makes any one
// changed letter change the check value.
uint8_t check_value(uint8_t key, const uint8_t* coded, size_t n) {
    uint8_t c = rotate_left(CHECK_MASK) ^ key;
    for (size_t i = 0; i < n; ++i)
        c = rotate_left(c) ^ coded[i];
    return c;
}

} // namespace

char* text_scramble(const char* text, char** resultOut) {
    if (!text) text = "";
    size_t n = std::strlen(text);
    // A fresh key per call means equal texts usually scramble differently; compare them
    // unscrambled.
    uint8_t key = static_cast<uint8_t>(random_int(256));
    char* out = static_cast<char*>(std::malloc(2 * n + 5));
    uint8_t* coded = static_cast<uint8_t*>(std::malloc(n + 1));
    put_byte(out, key);
    for (size_t i = 0; i < n; ++i) {
        coded[i] = static_cast<uint8_t>(text[i]) ^ key ^ whitening(i);
        put_byte(out + 2 + 2 * i, coded[i]);
    }
    put_byte(out + 2 + 2 * n, check_value(key, coded, n));
    out[2 * n + 4] = '\0';
    std::free(coded);
    if (resultOut) *resultOut = out;
    return out;
}

bool text_unscramble(const char* text, char** resultOut) {
    if (resultOut) *resultOut = nullptr;
    if (!text) return false;
    size_t length = std::strlen(text);
    // Four letters are the shortest form: the key and check of an empty text.
    if (length < 4 || length % 2 != 0) return false;
    size_t n = (length - 4) / 2;
    uint8_t key, check;
    if (!get_byte(text, &key) || !get_byte(text + length - 2, &check)) return false;
    uint8_t* coded = static_cast<uint8_t*>(std::malloc(n + 1));
    char* out = static_cast<char*>(std::malloc(n + 1));
    bool ok = true;
    for (size_t i = 0; i < n && ok; ++i) {
        ok = get_byte(text + 2 + 2 * i, &coded[i]);
        if (ok) {
            out[i] = static_cast<char>(coded[i] ^ key ^ whitening(i));
            // A zero byte would end the text early, and text_scramble cannot have written one, as
            // it stops at the terminator.
            ok = out[i] != '\0';
        }
    }
    // ok is tested first because an early stop leaves the rest of coded unfilled.
    ok = ok && check_value(key, coded, n) == check;
    std::free(coded);
    if (!ok) {
        std::free(out);
        return false;
    }
    out[n] = '\0';
    if (resultOut) {
        *resultOut = out;
    } else {
        std::free(out);
    }
    return true;
}
