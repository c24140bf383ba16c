/*
 * Checks the conversions between the one-byte game character set and Unicode, CP1251 and Latin-1
 * text, and the JSON, HTML, Base64 and URL encoders beside them. The tests feed small texts with
 * known results, then the edges: bad input, null, and buffers one byte too small. Some converters
 * return a new malloc text, which Heap frees; others rewrite the caller's text in place, so those
 * tests pass a writable array or a copy. Characters without a counterpart become a space on the
 * way into the game set and a question mark on the way to UTF-8.
 */
#include "core/charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/random.h"

namespace {

using Bytes = std::string;

// Owns a heap text from the converters.
struct Heap {
    explicit Heap(char* p) : p(p) {}
    // The converters' results are released with free, so they must come from malloc and not from
    // new.
    ~Heap() { std::free(p); }
    char* p;
};

// Mirrors the set as the tests expect it: ASCII without 0, six Finnish and Swedish letters, and
// the block 176 to 251. Byte 0 is left out because it ends a text.
bool is_game_character(int b) {
    return (b > 0 && b < 128) || b == 132 || b == 134 || b == 142 || b == 143 || b == 148 ||
           b == 153 || (b >= 176 && b <= 251);
}

// The letters of the set with their Unicode values.
struct Letter {
    int game;
    uint32_t unicode;
};
// The six single letters and the block 240 to 251 have no common offset and are listed one by one;
// only 176 to 239 follow a rule.
std::vector<Letter> all_letters() {
    std::vector<Letter> out = {{132, 0xE4},  {142, 0xC4},  {148, 0xF6},  {153, 0xD6},  {134, 0xE5},
                               {143, 0xC5},  {240, 0x401}, {241, 0x451}, {242, 0x404}, {243, 0x454},
                               {244, 0x407}, {245, 0x457}, {246, 0x40E}, {247, 0x45E}, {248, 0x490},
                               {249, 0x491}, {250, 0x406}, {251, 0x456}};
    // Bytes 176 to 239 run parallel to U+0410 to U+044F, 864 apart: 176 + 864 = 1040, which is
    // U+0410, and 239 + 864 = 1103, which is U+044F.
    for (int b = 176; b <= 239; ++b)
        out.push_back({b, static_cast<uint32_t>(b + 864)});
    return out;
}

// The text is taken by value because the conversion works in place. The result never needs more
// room than the UTF-8 it replaces, and building from c_str() cuts the leftover tail at the new
// terminator.
Bytes utf8_to_game(Bytes text, bool skip = false, bool stop = false, int* count = nullptr,
                   bool* error = nullptr) {
    int n = charset_utf8_to_game(text.data(), skip, stop, error);
    if (count) *count = n;
    return Bytes(text.c_str());
}

TEST(Charset, UnicodeCharactersMapToTheirGameBytes) {
    for (const Letter& l : all_letters()) {
        SCOPED_TRACE(l.game);
        EXPECT_EQ(charset_unicode_char_to_game(l.unicode), l.game);
        EXPECT_EQ(charset_game_char_to_unicode(static_cast<uint8_t>(l.game)), l.unicode);
    }
    // Values just outside the letters: U+040F lies below the block, U+0450 falls between U+044F
    // and U+0451, and U+0492 follows the last listed letter. All of them become a space, while 0
    // stays 0.
    struct Case {
        uint32_t in;
        int out;
    } others[] = {{0x41, 'A'},  {0x7F, 0x7F}, {0, 0},       {0x80, ' '},   {0xE6, ' '},
                  {0x40F, ' '}, {0x450, ' '}, {0x492, ' '}, {0xD7FF, ' '}, {0x1F600, ' '}};
    for (const Case& c : others) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(charset_unicode_char_to_game(c.in), c.out);
    }
    // In this direction a byte that is no character gives 0 and not a space, so a caller can tell
    // it from a real space.
    for (int b = 128; b < 256; ++b) {
        if (!is_game_character(b)) {
            EXPECT_EQ(charset_game_char_to_unicode(static_cast<uint8_t>(b)), 0u) << b;
        }
    }
}

// CP1251 keeps its main alphabet at 0xC0 to 0xFF, 16 above the game bytes: 0xC0 (192) gives 176
// and 0xFF (255) gives 239. The other letters are scattered, so each has its own case.
TEST(Charset, Cp1251BytesMapThroughUnicode) {
    struct Case {
        int in, out;
    } cases[] = {{'a', 'a'},
                 {0xC0, 176},
                 {0xDF, 207},
                 {0xE0, 208},
                 {0xFF, 239},
                 {0xA8, 240},
                 {0xB8, 241},
                 {0xAA, 242},
                 {0xBA, 243},
                 {0xAF, 244},
                 {0xBF, 245},
                 {0xA1, 246},
                 {0xA2, 247},
                 {0xA5, 248},
                 {0xB4, 249},
                 {0xB2, 250},
                 {0xB3, 251},
                 // No game letter (Ђ, €, a gap of the code page, the degree sign).
                 {0x80, ' '},
                 {0x88, ' '},
                 {0x98, ' '},
                 {0xB0, ' '}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(charset_cp1251_char_to_game(static_cast<uint8_t>(c.in)), c.out);
    }
}

TEST(Charset, Utf8RoundTripsEveryCharacterAndMarksOthers) {
    Bytes game;
    // Every character goes into one text in rising order, so a single round trip covers the whole
    // set.
    for (int b = 1; b < 256; ++b)
        if (is_game_character(b)) game += static_cast<char>(b);
    int len = -1;
    Heap utf8(charset_game_to_utf8(game.c_str(), &len));
    EXPECT_EQ(len, static_cast<int>(std::strlen(utf8.p)));
    EXPECT_EQ(utf8_to_game(utf8.p), game);

    // Edge cases: Ä and ö; а and a byte that is no character.
    EXPECT_EQ(utf8_to_game("\xC3\x84\xC3\xB6"), "\x8E\x94");
    // 0xD0 is 208, and 208 + 864 = 1072 is U+0430, written in UTF-8 as D0 B0. 0xFF is no character
    // and becomes a question mark.
    Heap mixed(charset_game_to_utf8("\xD0\xFF", nullptr));
    EXPECT_STREQ(mixed.p, "\xD0\xB0?");
    for (int b = 128; b < 256; ++b) {
        if (is_game_character(b)) continue;
        char one[2] = {static_cast<char>(b), 0};
        Heap out(charset_game_to_utf8(one, nullptr));
        EXPECT_STREQ(out.p, "?") << b;
    }
}

TEST(Charset, Utf8ByteOrderMarkIsSkippedOnRequest) {
    const Bytes text = "\xEF\xBB\xBF\xD0\x96"; // mark, Ж
    int count = 0;
    EXPECT_EQ(utf8_to_game(text, true, false, &count), "\xB6");
    // The skipped mark still counts: the result is 2 although only one letter is written. The next
    // call gives the same count with the mark turned into a space.
    EXPECT_EQ(count, 2);
    // Not skipped: the mark is a character the set lacks.
    EXPECT_EQ(utf8_to_game(text, false, false, &count), " \xB6");
    EXPECT_EQ(count, 2);
    // A text of only the mark is not longer than two bytes after it: nothing is skipped.
    EXPECT_EQ(utf8_to_game("\xEF\xBB", true, false, &count), "  ");
}

// A broken sequence costs one space per bad byte, and the bytes after it are read afresh: C3
// followed by x gives a space and then x. An overlong form such as C0 80 counts as well formed, so
// it raises no error, yet it becomes a space and not the zero it encodes, which would cut the text
// short.
TEST(Charset, BadUtf8BecomesSpacesOrStopsUntouched) {
    struct Case {
        const char* name;
        Bytes in;
        Bytes out;
        int count;
        bool error;
    } cases[] = {
        {"lone lead byte at the end", "ab\xC3", "ab ", 1, true},
        {"lone continuation byte", "\x80x", " x", 1, true},
        {"cut three-byte sequence", "\xE2\x82", "  ", 2, true},
        {"lead without continuation", "\xC3x", " x", 1, true},
        {"five-byte lead", "\xF8\x80", "  ", 2, true},
        {"overlong zero stays no terminator", "a\xC0\x80z", "a z", 1, false},
        {"overlong letter", "\xC1\x81", " ", 1, false},
        {"Latin letter outside the set", "\xC3\xA9", " ", 1, false},
        {"four-byte character", "\xF0\x9F\x98\x80!", " !", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        // Starts with the opposite of the expected value, so the check fails if the converter
        // never writes the flag.
        bool error = !c.error;
        EXPECT_EQ(utf8_to_game(c.in, false, false, &count, &error), c.out);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(error, c.error);
        // Stopping at errors leaves a bad text as it was and reports 0.
        EXPECT_EQ(utf8_to_game(c.in, false, true, &count, &error), c.error ? c.in : c.out);
        EXPECT_EQ(count, c.error ? 0 : c.count);
    }
}

TEST(Charset, Utf16ConversionsKeepLettersAndBlankTheRest) {
    // A null input still returns an owned empty text that has to be freed.
    Heap none(charset_utf16_to_game(nullptr));
    EXPECT_STREQ(none.p, "");
    // 0x8E is 142, the letter U+00C4, and 0xB6 is 182, with 182 + 864 = 1046 or U+0416. 0xFF has
    // no letter; here it becomes a space, unlike the question mark of the UTF-8 direction.
    char16_t* units = charset_game_to_utf16("a\x8E\xB6\xFF");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units[0], u'a');
    EXPECT_EQ(units[1], u'\u00C4');
    EXPECT_EQ(units[2], u'\u0416');
    EXPECT_EQ(units[3], u' ');
    EXPECT_EQ(units[4], 0);
    Heap back(charset_utf16_to_game(units));
    EXPECT_STREQ(back.p, "a\x8E\xB6 ");
    // Heap holds only char pointers, so this char16_t buffer is freed by hand.
    std::free(units);
    // Surrogates and other units above the set give spaces.
    const char16_t high[] = {0xD83D, 0xDE00, 0xE9, 0x451, 0};
    // Both halves of a surrogate pair are treated as units of their own and give two spaces;
    // U+00E9 gives the third, and U+0451 is byte 241, or F1.
    Heap game(charset_utf16_to_game(high));
    EXPECT_STREQ(game.p, "   \xF1");
}

// Both directions work in place and return how many bytes they changed. Bytes outside the letters
// stay as they are, such as 0xB0 on the way to Latin-1.
TEST(Charset, Latin1ConversionsOfTheFinnishLetters) {
    char game[] = "\x84\x8E\x94\x99\x86\x8F-\xB0";
    EXPECT_EQ(charset_game_to_latin1(game), 6);
    EXPECT_STREQ(game, "\xE4\xC4\xF6\xD6\xE5\xC5-\xB0");

    char latin[] = "\xE4\xC4\xF6\xD6\xE5\xC5\x84\xA9z";
    // Six Latin-1 letters and the copyright sign change; the game byte 132 stays.
    EXPECT_EQ(charset_latin1_to_game(latin), 7);
    EXPECT_STREQ(latin, "\x84\x8E\x94\x99\x86\x8F\x84 z");
}

// A capital letter with a long spelling gets only its first Latin letter in upper case, as in
// Shch. The letter written e becomes Ye at the start of Yemem but a plain e after m. ASCII and the
// Finnish bytes pass through unchanged.
TEST(Charset, TransliterationSpellsCyrillicInLatin) {
    struct Case {
        Bytes in, out;
    } cases[] = {
        {"\xE9\xE3\xDA\xD0", "shchuka"}, // щука
        {"\xC9\xE3\xDA\xD0", "Shchuka"}, // Щука
        {"\xF1\xDB\xDA\xD0", "yolka"},   // ёлка
        {"\xCE\xE0\xD8\xD9", "Yuriy"},   // Юрий
        {"\xB5\xDC\xD5\xDC", "Yemem"},   // Емем
        {"\xDA\xEA\xEC\xC5", "k\"'X"},   // къьХ
        {"\xF8\xF9\xFA\xFB\xF2\xF3\xF4\xF5\xF6\xF7", "GgIiEeIiYy"},
        {"abc \x84", "abc \x84"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        Heap out(charset_transliterate_cyrillic(c.in.c_str()));
        EXPECT_EQ(Bytes(out.p), c.out);
    }
}

TEST(Charset, TransliterationOfOnlyFourLetterSpellingsFitsWithItsTerminator) {
    // Every byte expands to four characters; the result still ends in a terminator.
    for (int n : {1, 7, 100, 1000}) {
        SCOPED_TRACE(n);
        // Byte 0xE9 is spelled shch, the longest spelling in these tests, so a result sized for
        // less than 4 * n + 1 bytes would be overrun.
        Bytes in(static_cast<size_t>(n), '\xE9');
        Heap out(charset_transliterate_cyrillic(in.c_str()));
        ASSERT_EQ(std::strlen(out.p), static_cast<size_t>(4 * n));
        EXPECT_EQ(Bytes(out.p, 4), "shch");
    }
}

TEST(Charset, UkrainianLettersAreSimplified) {
    char text[] = "\xF8\xF9\xFA\xFB\xB0";
    charset_simplify_ukrainian(text, 2);
    EXPECT_STREQ(text, "\xB3\xD3\xFA\xFB\xB0");
    charset_simplify_ukrainian(text, -1);
    EXPECT_STREQ(text, "\xB3\xD3Ii\xB0");
    Heap copy(charset_simplified_ukrainian_copy("\xF9!"));
    EXPECT_STREQ(copy.p, "\xD3!");
}

// The tested edges put Cyrillic at 176 to 251 and the Ukrainian check at 248 to 251, so byte 247
// passes only the first.
TEST(Charset, CyrillicAndUkrainianDetectionBounds) {
    struct Case {
        int byte;
        bool cyrillic, ukrainian;
    } cases[] = {{175, false, false}, {176, true, false}, {239, true, false},  {247, true, false},
                 {248, true, true},   {251, true, true},  {252, false, false}, {'a', false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        // The byte stands between two ASCII letters, so the search has to go past the first
        // character.
        char text[] = {'x', static_cast<char>(c.byte), 'y', 0};
        EXPECT_EQ(charset_has_cyrillic(text), c.cyrillic);
        EXPECT_EQ(charset_has_ukrainian(text), c.ukrainian);
    }
    EXPECT_FALSE(charset_has_cyrillic(nullptr));
}

// Takes both encodings at once: 84, 94 and 86 are the game bytes, E4, F6 and E5 the Latin-1 ones.
// In the game set those last three are Cyrillic letters, so a text holding them changes as well.
// ASCII letters are left alone.
TEST(Charset, UpperFinnishChangesOnlyTheSixLowerLetters) {
    char text[] = "a\x84\x94\x86\xE4\xF6\xE5\xD0\x8E";
    EXPECT_EQ(charset_upper_finnish(text), 6);
    EXPECT_STREQ(text, "a\x8E\x99\x8F\xC4\xD6\xC5\xD0\x8E");
}

TEST(Charset, KeepFinnishOnlyDropsOtherHighBytes) {
    char text[] = "a\x84\xB0\x81\x99z";
    // The result is the length that remains, here 4 of 6 characters, and not the number dropped.
    EXPECT_EQ(charset_keep_finnish_only(text), 4);
    EXPECT_STREQ(text, "a\x84\x99z");
}

TEST(Charset, ToGameFinnishOnlyFallsBackToLatin1) {
    char utf8[] = "\xC3\xA4\xD0\x96x"; // äЖx: Ж is no Finnish letter
    charset_to_game_finnish_only(utf8);
    EXPECT_STREQ(utf8, "\x84 x");
    // E4 opens a three-byte UTF-8 sequence but no continuation bytes follow, so the whole text is
    // read as Latin-1 and both letters survive; reading it as UTF-8 would have blanked them.
    char latin[] = "p\xE4\xE4x\xA9"; // no valid UTF-8
    charset_to_game_finnish_only(latin);
    EXPECT_STREQ(latin, "p\x84\x84x ");
}

TEST(Charset, JsonEscapeThenLatin1) {
    const char* text = "a\"b\\c\nd\x84";
    // Each byte can grow to an escape of two, hence twice the length plus the terminator. Without
    // a size argument the buffer must be at least this large.
    std::vector<char> buffer(2 * std::strlen(text) + 1);
    EXPECT_EQ(text_escape_json_latin1(text, buffer.data()), buffer.data());
    EXPECT_STREQ(buffer.data(), "a\\\"b\\\\c\\nd\xE4");
    // A worst-case text fills its buffer of twice the length plus one exactly.
    const char* quotes = "\"\"\"";
    char exact[7];
    EXPECT_NE(text_escape_json_latin1(quotes, exact), nullptr);
    EXPECT_STREQ(exact, "\\\"\\\"\\\"");
    // Two escapes and the terminator fill all five bytes. The third does not fit, so the call
    // returns null but leaves the terminated part that did fit.
    char small[5];
    EXPECT_EQ(text_escape_json_latin1(quotes, small, sizeof small), nullptr);
    EXPECT_STREQ(small, "\\\"\\\"");
}

TEST(Charset, HtmlEncodeEntitiesAndHexReferences) {
    struct Case {
        Bytes in, out;
    } cases[] = {
        {"a<b", "a&lt;b"},         {"\xF0", "&#x0401;"},     {"x\ny", "x<br>y"},
        {"&>\t", "&amp;&gt;&#9;"}, {"\x84\x99", "\x84\x99"}, {"\xD0\xFF", "&#x0430;\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        // The length leaves out the terminator, so a caller has to add one byte to it.
        EXPECT_EQ(html_encoded_length(c.in.c_str()), static_cast<int>(c.out.size()));
        char buffer[64];
        EXPECT_TRUE(html_encode(c.in.c_str(), buffer, sizeof buffer));
        EXPECT_EQ(Bytes(buffer), c.out);
        // Exactly room for the text and its terminator, and one byte less.
        std::vector<char> exact(c.out.size() + 1);
        EXPECT_TRUE(html_encode(c.in.c_str(), exact.data(), exact.size()));
        std::vector<char> shorter(c.out.size());
        EXPECT_FALSE(html_encode(c.in.c_str(), shorter.data(), shorter.size()));
        EXPECT_LT(std::strlen(shorter.data()), shorter.size());
    }
    // A piece that does not fit is left out whole.
    char buffer[6];
    EXPECT_FALSE(html_encode("a&b", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "a");
}

// Only numeric references with a valid number and a closing semicolon are decoded; named, negative
// and unfinished ones stay as text. A value without a game character becomes a space, also when it
// is too large for an integer. Raw Latin-1 letters in the same text are converted too, so E4 and
// its reference 228 both give 84.
TEST(Charset, HtmlEntitiesDecodeNumericReferences) {
    struct Case {
        Bytes in, out;
    } cases[] = {
        {"&#1046;", "\xB6"},  {"&#x4a;", "J"},
        {"&#x4A;b", "Jb"},    {"a&#12x", "a&#12x"},
        {"&#1a;", "&#1a;"},   {"&#0;", " "},
        {"&#31;&#32;", "  "}, {"&# 65;", "A"},
        {"&#-65;", "&#-65;"}, {"&#99999999999999999999;", " "},
        {"&amp;", "&amp;"},   {"tail&", "tail&"},
        {"&#", "&#"},         {"\xE4&#228;\xA9", "\x84\x84 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        Bytes text = c.in;
        html_entities_decode(text.data());
        EXPECT_EQ(Bytes(text.c_str()), c.out);
    }
}

// The bytes FB FF split into the six-bit values 62, 63 and 60. The first two are where the
// alphabets differ: plus and slash in the standard one, minus and underscore in the URL one.
TEST(Base64, EncodesWithPaddingAndBothAlphabets) {
    struct Case {
        Bytes in;
        const char* alphabet;
        const char* out;
    } cases[] = {
        {"abc", BASE64_ALPHABET_STANDARD, "YWJj"},      {"ab", BASE64_ALPHABET_STANDARD, "YWI="},
        {"a", BASE64_ALPHABET_STANDARD, "YQ=="},        {"", BASE64_ALPHABET_STANDARD, ""},
        {"\xFB\xFF", BASE64_ALPHABET_STANDARD, "+/8="}, {"\xFB\xFF", BASE64_ALPHABET_URL, "-_8="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        char buffer[32];
        EXPECT_TRUE(base64_encode(c.in.data(), c.in.size(), buffer, sizeof buffer, c.alphabet));
        EXPECT_STREQ(buffer, c.out);
    }
}

// Three bytes need 4 characters and a terminator, yet 5 bytes of room are refused and 6 accepted.
// On refusal the text is cut at 3 characters but still terminated.
TEST(Base64, EncodeLeavesOneSpareByteBeforeTheTerminator) {
    char buffer[8];
    EXPECT_TRUE(base64_encode("abc", 3, buffer, 6));
    EXPECT_STREQ(buffer, "YWJj");
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_FALSE(base64_encode("abc", 3, buffer, 5));
    EXPECT_STREQ(buffer, "YWJ");
    EXPECT_FALSE(base64_encode("abc", 3, buffer, 0));
}

// Decoding ends quietly at the first foreign character, padding, zero byte or the end of the
// count, and keeps the whole bytes gathered so far. Two characters carry 12 bits and give one
// byte; a single one carries 6 and gives none, which is reported as failure. The URL alphabet is
// not accepted.
TEST(Base64, DecodeStopsAtPaddingOrForeignCharacters) {
    struct Case {
        Bytes in;
        size_t count;
        Bytes out;
        bool ok;
    } cases[] = {
        {"YWJj", 4, "abc", true}, {"YWI=", 4, "ab", true},
        {"YQ", 2, "a", true},     {"Y", 1, "", false},
        {"YW!j", 4, "a", true},   {"YWJj", 2, "a", true},
        {"-_8=", 4, "", false},   {"+/8=", 4, "\xFB\xFF", true},
        {"", 0, "", false},       {Bytes("YW\0j", 4), 4, "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char buffer[BASE64_DECODE_BUFFER];
        int length = -1;
        EXPECT_EQ(base64_decode(c.in.data(), c.count, buffer, &length), c.ok);
        EXPECT_EQ(Bytes(buffer, static_cast<size_t>(length)), c.out);
        EXPECT_EQ(buffer[length], 0);
    }
}

// A longer text is cut to 254 bytes and reported as a failure, with the terminator in the last
// byte of the buffer.
TEST(Base64, DecodeKeepsAtMost254Bytes) {
    for (size_t bytes : {size_t(252), size_t(254), size_t(255), size_t(300)}) {
        SCOPED_TRACE(bytes);
        Bytes raw(bytes, '\x5A');
        std::vector<char> text(bytes * 2 + 8);
        ASSERT_TRUE(base64_encode(raw.data(), raw.size(), text.data(), text.size()));
        std::vector<char> buffer(BASE64_DECODE_BUFFER + 16, 'X');
        int length = -1;
        bool ok = base64_decode(text.data(), std::strlen(text.data()), buffer.data(), &length);
        EXPECT_EQ(ok, bytes <= 254);
        EXPECT_EQ(length, static_cast<int>(std::min<size_t>(bytes, 254)));
        EXPECT_EQ(buffer[static_cast<size_t>(length)], 0);
        EXPECT_EQ(buffer[BASE64_DECODE_BUFFER], 'X'); // nothing past the 255 bytes
    }
}

TEST(Base64, RoundTripsRandomBytes) {
    pv_srand(31);
    for (int round = 0; round < 200; ++round) {
        Bytes raw(static_cast<size_t>(random_int(255)), 0);
        for (char& c : raw)
            c = static_cast<char>(random_int(256));
        // 254 bytes make 85 groups of four, or 340 characters, so 400 leaves ample room.
        char text[400];
        ASSERT_TRUE(base64_encode(raw.data(), raw.size(), text, sizeof text));
        char back[BASE64_DECODE_BUFFER];
        int length = -1;
        // No input gives an empty text, and decoding that reports false although nothing went
        // wrong.
        EXPECT_EQ(base64_decode(text, std::strlen(text), back, &length), !raw.empty());
        ASSERT_EQ(Bytes(back, static_cast<size_t>(length)), raw);
    }
}

TEST(Url, EncodeKeepsUnreservedCharactersOnly) {
    int inputLength = -1;
    EXPECT_EQ(url_encoded_length("a b~", &inputLength), 6);
    EXPECT_EQ(inputLength, 4);
    char buffer[16];
    EXPECT_TRUE(url_encode("a b~", 4, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "a%20b~");
    // Hex digits come out in lower case. The count rules the length, so the input needs no
    // terminator.
    EXPECT_TRUE(url_encode("-._\xFF/", 5, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "-._%ff%2f");
    // The text and its terminator must fit.
    EXPECT_TRUE(url_encode("a b~", 4, buffer, 7));
    EXPECT_FALSE(url_encode("a b~", 4, buffer, 6));
    EXPECT_STREQ(buffer, "a%20b");
}

// A percent sign needs two more characters within the count; with fewer, decoding fails and keeps
// what came before. Characters that are no hex digits are tolerated: %4g gives 4 and not 0x40, and
// %zz gives a zero byte. This is why the length is returned separately.
TEST(Url, DecodePlusAndPercentSequences) {
    struct Case {
        Bytes in;
        Bytes out;
        bool ok;
    } cases[] = {
        {"a+b%41", "a bA", true}, {"%zz", Bytes(1, '\0'), true}, {"%4g", "\x04", true},
        {"%4", "", false},        {"ab%", "ab", false},          {"%e4%E4", "\xE4\xE4", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char buffer[16];
        int length = -1;
        EXPECT_EQ(url_decode(c.in.data(), c.in.size(), buffer, sizeof buffer, &length), c.ok);
        EXPECT_EQ(Bytes(buffer, static_cast<size_t>(length)), c.out);
    }
    // A "%" whose digits lie beyond the count is cut.
    char buffer[16];
    EXPECT_FALSE(url_decode("x%41", 3, buffer, sizeof buffer));
    // The decoded text and its terminator must fit.
    EXPECT_TRUE(url_decode("abc", 3, buffer, 4));
    EXPECT_FALSE(url_decode("abc", 3, buffer, 3));
    EXPECT_STREQ(buffer, "ab");
}

TEST(Url, RoundTripsEveryByte) {
    Bytes raw;
    for (int b = 255; b >= 1; --b)
        raw += static_cast<char>(b);
    // At worst each byte becomes three characters, plus the terminator.
    std::vector<char> text(3 * raw.size() + 1);
    ASSERT_TRUE(url_encode(raw.data(), raw.size(), text.data(), text.size()));
    std::vector<char> back(raw.size() + 1);
    int length = -1;
    ASSERT_TRUE(
        url_decode(text.data(), std::strlen(text.data()), back.data(), back.size(), &length));
    EXPECT_EQ(Bytes(back.data(), static_cast<size_t>(length)), raw);
}

TEST(Charset, ScrambleXorByteIsItsOwnInverseAndNeverMakesZero) {
    Bytes all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    Bytes text = all;
    text_scramble_xor_byte(text.data());
    EXPECT_NE(text, all);
    // Every value from 1 to 255 occurs once, so if one of them were turned into zero, strlen would
    // stop early here.
    EXPECT_EQ(std::strlen(text.c_str()), all.size());
    text_scramble_xor_byte(text.data());
    EXPECT_EQ(text, all);
}

TEST(Charset, NullTextsAreEmpty) {
    EXPECT_EQ(charset_utf8_to_game(nullptr, true, true, nullptr), 0);
    Heap utf8(charset_game_to_utf8(nullptr, nullptr));
    EXPECT_STREQ(utf8.p, "");
    Heap tr(charset_transliterate_cyrillic(nullptr));
    EXPECT_STREQ(tr.p, "");
    EXPECT_EQ(html_encoded_length(nullptr), 0);
    EXPECT_EQ(charset_latin1_to_game(nullptr), 0);
    // These two calls return nothing to check; the test is that they come back at all.
    html_entities_decode(nullptr);
    text_scramble_xor_byte(nullptr);
}

} // namespace
