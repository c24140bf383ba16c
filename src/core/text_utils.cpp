/*
 * Trims, splits, searches, joins and copies zero-terminated byte texts. Both splitters run on
 * split_pieces and differ only in where the pieces go; both searches compare with same_bytes.
 * Texts built by heap_text and text_append_alloc are malloc blocks, to be released with std::free.
 * Widths differ in meaning: text_first_line counts the terminator in its width, while
 * text_split_key_value, text_copy_cut and random_text need room for one byte more than the number
 * given.
 */
#include "core/text_utils.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/list.h"
#include "core/random.h"

namespace {

char* heap_text(const char* begin, size_t n) {
    char* out = static_cast<char*>(std::malloc(n + 1));
    if (n) std::memcpy(out, begin, n);
    out[n] = 0;
    return out;
}

bool in_set(char c, const char* set) {
    // strchr also finds the terminator, so without the first test a zero byte would belong to
    // every set.
    return c && std::strchr(set, c);
}

// Trims [begin, end) by set at both ends; returns the new bounds.
void trim_range(const char*& begin, const char*& end, const char* set) {
    while (begin < end && in_set(*begin, set))
        ++begin;
    while (end > begin && in_set(end[-1], set))
        --end;
}

void copy_bounded(char* out, const char* begin, const char* end, int width) {
    size_t n = static_cast<size_t>(end - begin);
    if (n > static_cast<size_t>(width)) n = static_cast<size_t>(width);
    std::memcpy(out, begin, n);
    out[n] = 0;
}

inline unsigned char ascii_lower(unsigned char c) {
    // Only A to Z are folded; bytes above 127 stay as they are, whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

bool same_bytes(const char* a, const char* b, size_t n, bool ignoreCase) {
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (ignoreCase ? ascii_lower(x) != ascii_lower(y) : x != y) return false;
    }
    return true;
}

// Calls piece(begin, length) for every piece of the split.
template <class F> int split_pieces(const char* text, char separator, F piece) {
    if (!text) return 0;
    int count = 0;
    const char* p = text;
    while (*p) {
        // Runs of separators give no empty pieces, but an empty group does: a,,"" split at commas
        // gives a and an empty piece, count 2.
        if (*p == separator) {
            ++p;
            continue;
        }
        const char* start;
        const char* stop;
        // A group is recognised only where a piece starts; a quote further inside is an ordinary
        // character. Text right after the closing mark starts a new piece even without a
        // separator.
        if (*p == '"' || *p == '{') {
            // A group: either '"' or '}' closes it; an unclosed one runs to the end.
            start = ++p;
            while (*p && *p != '"' && *p != '}')
                ++p;
            stop = p;
            if (*p) ++p;
        } else {
            start = p;
            while (*p && *p != separator)
                ++p;
            stop = p;
        }
        piece(start, static_cast<size_t>(stop - start));
        ++count;
    }
    return count;
}

} // namespace

int text_trim(char* text, bool bothEnds, const char* set) {
    if (!text || !*text || !set) return 0;
    size_t len = std::strlen(text);
    size_t lead = 0;
    while (lead < len && in_set(text[lead], set))
        ++lead;
    // A text of set characters alone becomes empty and returns 0, the same result as for an
    // untouched text.
    if (lead == len) {
        text[0] = 0;
        return 0;
    }
    size_t end = len;
    if (bothEnds)
        while (end > lead && in_set(text[end - 1], set))
            --end;
    // The ranges overlap, hence memmove. With spaces as the set and both ends trimmed, "  ab " has
    // lead 2 and end 4, keeps 2 characters and returns 3.
    std::memmove(text, text + lead, end - lead);
    text[end - lead] = 0;
    return static_cast<int>(len - (end - lead));
}

int text_split_to_list(const char* text, List* list, char separator) {
    return split_pieces(text, separator, [list](const char* begin, size_t n) {
        // Pieces are counted even without a list, so a null list just counts them. Otherwise each
        // heap copy is left to the list's owner.
        if (list) list->append(heap_text(begin, n));
    });
}

std::vector<std::string> text_split_pieces(const char* text, char separator) {
    std::vector<std::string> out;
    split_pieces(text, separator,
                 [&out](const char* begin, size_t n) { out.emplace_back(begin, n); });
    return out;
}

int text_list_find(List* list, const char* text) {
    if (!list || !text) return -1;
    for (int32_t i = 0; i < list->count; ++i) {
        // The search moves the list's current position.
        const char* item = static_cast<const char*>(list->seekNear(i) ? list->current() : nullptr);
        if (item && std::strcmp(item, text) == 0) return i;
    }
    return -1;
}

bool text_split_key_value(char* line, char* key, char* value, int width, char separator,
                          const char* set) {
    if (width < 0) width = 0;
    if (key) key[0] = 0;
    if (value) value[0] = 0;
    if (!line) return false;
    // Trims the caller's line in place with the default set; the set argument applies only to the
    // two parts below.
    text_trim(line, true, TEXT_TRIM_DEFAULT_SET);
    // The first separator splits, so a value may hold more of them: "a=b=c" split at = gives a and
    // b=c.
    const char* sep = separator ? std::strchr(line, separator) : nullptr;
    if (!*line || !sep) return false;
    if (!set) set = TEXT_TRIM_DEFAULT_SET;
    const char* kb = line;
    const char* ke = sep;
    const char* vb = sep + 1;
    const char* ve = line + std::strlen(line);
    trim_range(kb, ke, set);
    trim_range(vb, ve, set);
    // Longer parts are cut to width characters, so each buffer needs width + 1 bytes.
    if (key) copy_bounded(key, kb, ke, width);
    if (value) copy_bounded(value, vb, ve, width);
    // Only the key decides the result: "=5" fills value with 5 yet returns false, while an empty
    // value is accepted.
    return ke > kb;
}

void text_append_alloc(char** text, const char* addition) {
    if (!text) return;
    const char* old = *text ? *text : "";
    if (!addition) addition = "";
    size_t a = std::strlen(old), b = std::strlen(addition);
    char* out = static_cast<char*>(std::malloc(a + b + 1));
    std::memcpy(out, old, a);
    std::memcpy(out + a, addition, b + 1);
    // The old block is freed only after both copies, so addition may point into it. *text must be
    // null or a malloc block.
    std::free(*text);
    *text = out;
}

const char* text_find_in(const char* text, int length, const char* pattern, bool ignoreCase) {
    if (!text || !pattern || length < 0) return nullptr;
    size_t n = std::strlen(pattern);
    size_t len = static_cast<size_t>(length);
    if (n > len) return nullptr;
    // The result points just past the match, not at its start: "lo" in "hello you" gives " you".
    // An empty pattern matches at once and returns text itself. Only length bytes are read, so no
    // terminator is needed.
    for (size_t i = 0; i + n <= len; ++i)
        if (same_bytes(text + i, pattern, n, ignoreCase)) return text + i + n;
    return nullptr;
}

const char* text_find(const char* text, const char* pattern, bool ignoreCase) {
    if (!text || !pattern) return nullptr;
    size_t len = std::strlen(text);
    size_t n = std::strlen(pattern);
    if (n > len) return nullptr;
    for (size_t i = 0; i + n <= len; ++i)
        if (same_bytes(text + i, pattern, n, ignoreCase)) return text + i + n;
    return nullptr;
}

char* text_find(char* text, const char* pattern, bool ignoreCase) {
    // The cast to const picks the other overload; without it this function would call itself.
    return const_cast<char*>(text_find(static_cast<const char*>(text), pattern, ignoreCase));
}

bool text_first_line(const char* text, char* buffer, int width, int* next) {
    if (next) *next = 0;
    if (buffer && width > 0) buffer[0] = 0;
    if (!text || !*text) return false;
    const char* lf = std::strchr(text, '\n');
    size_t lineLen = lf ? static_cast<size_t>(lf - text) : std::strlen(text);
    if (buffer && width > 0) {
        size_t n =
            lineLen < static_cast<size_t>(width - 1) ? lineLen : static_cast<size_t>(width - 1);
        std::memcpy(buffer, text, n);
        buffer[n] = 0;
    }
    // next counts the whole line even when the buffer cut it, so adding it to text walks line by
    // line: "ab\ncd" gives 3, then 2, and the empty rest returns false.
    if (next) *next = static_cast<int>(lf ? lineLen + 1 : lineLen);
    return true;
}

bool text_is_empty(const char* text) {
    return !text || !*text;
}

bool text_equals_ignore_case(const char* a, const char* b) {
    if (!a) a = "";
    if (!b) b = "";
    for (; *a && *b; ++a, ++b)
        if (ascii_lower(static_cast<unsigned char>(*a)) !=
            ascii_lower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops when either text ends, so they are equal only if both stand at the
    // terminator. Null equals an empty text.
    return *a == *b;
}

void text_copy_cut(char* out, const char* text, size_t width) {
    if (!text) text = "";
    // strnlen reads at most width bytes, so a longer text needs no terminator within them.
    size_t n = strnlen(text, width);
    std::memcpy(out, text, n);
    out[n] = 0;
}

int random_text(char* buffer, int n, const char* alphabet) {
    if (!buffer) return 0;
    if (n < 0) n = 0;
    if (!alphabet || !*alphabet) alphabet = RANDOM_TEXT_ALPHABET;
    const int size = static_cast<int>(std::strlen(alphabet));
    for (int i = 0; i < n; ++i)
        buffer[i] = alphabet[random_int(size)];
    // The buffer needs n + 1 bytes, even for n = 0.
    buffer[n] = 0;
    return n;
}
