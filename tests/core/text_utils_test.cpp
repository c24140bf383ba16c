/*
 * Pins the results of the text helpers, mostly with tables of inputs and expected outputs. Where a
 * helper edits its input, the case text is first copied into a writable string, and the test
 * checks both the return value and the text left behind. Split results go through split_into_list,
 * so the list form, the count-only form and text_split_pieces are all held to one expected vector.
 * Output buffers are often prefilled with X, so that an expected empty text proves the helper
 * wrote a terminator.
 */
#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/list.h"
#include "core/random.h"

namespace {

TEST(TextTrim, RemovesSetCharactersFromTheStartAndOptionallyTheEnd) {
    struct Case {
        const char* in;
        bool bothEnds;
        const char* set;
        const char* out;
        // Counts both ends together: the third case loses three characters in front and three
        // behind, so 6. A text of set characters alone is emptied but still reports 0, so 0 does
        // not mean the text is unchanged.
        int removed;
    } cases[] = {
        {"  ab  ", true, TEXT_TRIM_DEFAULT_SET, "ab", 4},
        {"  ab  ", false, TEXT_TRIM_DEFAULT_SET, "ab  ", 2},
        {"\r\n\tab c\t\r\n", true, TEXT_TRIM_DEFAULT_SET, "ab c", 6},
        {" \t\r\n ", true, TEXT_TRIM_DEFAULT_SET, "", 0}, // only set characters: 0
        {"", true, TEXT_TRIM_DEFAULT_SET, "", 0},
        {" ab ", true, nullptr, " ab ", 0},
        {"vV1.2", false, " vV", "1.2", 2},
        {"xx", true, "", "xx", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // text_trim works in place, so it needs a writable copy rather than the literal. The
        // string's size does not follow the edit, which is why the result is compared as a C
        // string.
        std::string text = c.in;
        EXPECT_EQ(text_trim(text.data(), c.bothEnds, c.set), c.removed);
        EXPECT_STREQ(text.c_str(), c.out);
    }
    EXPECT_EQ(text_trim(nullptr, true, TEXT_TRIM_DEFAULT_SET), 0);
}

// Returns copies of the pieces and hands the function's own return value back through count. The
// copies have to be made before freeItemsAndClear, because the list's pointers are no longer
// usable after it.
std::vector<std::string> split_into_list(const char* text, char separator, int* count) {
    List list;
    *count = text_split_to_list(text, &list, separator);
    std::vector<std::string> out;
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(static_cast<char*>(list.itemAt(i)));
    list.freeItemsAndClear();
    return out;
}

TEST(TextSplitToList, FieldsGroupsAndEmptyPieces) {
    using V = std::vector<std::string>;
    struct Case {
        const char* in;
        char separator;
        // Empty pieces between separators are dropped, yet an empty quoted group counts as a
        // piece. A closing character ends a piece as a separator does, so {x}y,z gives three
        // pieces with only one comma.
        V out;
    } cases[] = {
        {"a,,b", ',', {"a", "b"}},
        {"{x,y},z", ',', {"x,y", "z"}},
        {"\"\"", ',', {""}},
        {"{x}y,z", ',', {"x", "y", "z"}},
        {"\"a,b", ',', {"a,b"}},    // an unclosed group runs to the end
        {"\"a}b", ',', {"a", "b"}}, // either closing character closes either group
        {",,,", ',', {}},
        {"", ',', {}},
        {"-host -playername \"Matti M\" -nopublic",
         ' ',
         {"-host", "-playername", "Matti M", "-nopublic"}},
        {"1.9.3 XP", '.', {"1", "9", "3 XP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        int count = -1;
        EXPECT_EQ(split_into_list(c.in, c.separator, &count), c.out);
        EXPECT_EQ(count, static_cast<int>(c.out.size()));
        EXPECT_EQ(text_split_pieces(c.in, c.separator), c.out);
        // Relies on count having been set by the list form above, so both modes must agree on the
        // number.
        EXPECT_EQ(text_split_to_list(c.in, nullptr, c.separator), count); // count only
    }
}

TEST(TextListFind, FindsTheFirstExactlyEqualText) {
    List list;
    char a[] = "alpha", b[] = "Beta", c[] = "beta";
    list.append(a);
    list.append(nullptr);
    list.append(b);
    list.append(c);
    // The null item at index 1 is stepped over but keeps its position, and Beta at 2 differs in
    // case, so the match is at 3.
    EXPECT_EQ(text_list_find(&list, "beta"), 3);
    EXPECT_EQ(text_list_find(&list, "Beta"), 2);
    EXPECT_EQ(text_list_find(&list, "alp"), -1);
    EXPECT_EQ(text_list_find(nullptr, "alpha"), -1);
}

TEST(TextSplitKeyValue, TrimsBothHalvesIntoBoundedBuffers) {
    struct Case {
        const char* line;
        // Longest half without its terminator, so the buffers below are one larger. With 3,
        // abcdef=ghijkl is cut to abc and ghi.
        int width;
        // Null trims blanks, as the first case shows. A given set replaces that: with x, the half
        // "xKey x" becomes "Key " and keeps its blank.
        const char* set;
        // True only when a key was found. An empty value is accepted, while =Value fails although
        // its value is still written.
        bool ok;
        const char* key;
        const char* value;
    } cases[] = {
        {"  Key = Value  ", 249, nullptr, true, "Key", "Value"},
        {"=Value", 249, nullptr, false, "", "Value"},
        {"Key=", 249, nullptr, true, "Key", ""},
        {"a = b = c", 249, nullptr, true, "a", "b = c"},
        {"no separator", 249, nullptr, false, "", ""},
        {" \t\r\n", 249, nullptr, false, "", ""},
        {"abcdef=ghijkl", 3, nullptr, true, "abc", "ghi"},
        {"xKey x=x Valx", 249, "x", true, "Key ", " Val"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        std::vector<char> key(static_cast<size_t>(c.width) + 1, 'X');
        std::vector<char> value(static_cast<size_t>(c.width) + 1, 'X');
        EXPECT_EQ(text_split_key_value(line.data(), key.data(), value.data(), c.width, '=', c.set),
                  c.ok);
        EXPECT_STREQ(key.data(), c.key);
        EXPECT_STREQ(value.data(), c.value);
    }
}

TEST(TextAppendAlloc, GrowsAHeapText) {
    // Starting from null makes the first append create the text. Later appends may move the block,
    // which is why the pointer's address is passed.
    char* text = nullptr;
    text_append_alloc(&text, "ab");
    text_append_alloc(&text, nullptr);
    text_append_alloc(&text, "cd");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abcd");
    std::free(text);
}

TEST(TextFind, PointsJustPastTheFirstOccurrence) {
    const char* text = "status=OK; status=ok";
    EXPECT_EQ(text_find(text, "status=", false), text + 7);
    // The last argument ignores case. Without it =ok first matches at 17, giving 17 + 3 = 20; with
    // it =OK at 6 matches first, giving 9.
    EXPECT_EQ(text_find(text, "=ok", false), text + 20);
    EXPECT_EQ(text_find(text, "=ok", true), text + 9);
    EXPECT_EQ(text_find(text, "missing", true), nullptr);
    EXPECT_EQ(text_find(text, "", false), text);
    EXPECT_EQ(text_find(static_cast<const char*>(nullptr), "a", false), nullptr);
    // Within a length: the occurrence must end inside it; zero bytes are data.
    const char data[] = {'a', 'b', 0, 'c', 'd'};
    // The match starts at 3, behind the zero at 2, so a search that stopped at a terminator would
    // miss it.
    EXPECT_EQ(text_find_in(data, 5, "cd", false), data + 5);
    EXPECT_EQ(text_find_in(data, 4, "cd", false), nullptr);
    EXPECT_EQ(text_find_in(data, 5, "CD", true), data + 5);
}

TEST(TextFirstLine, CopiesTheLineAndFindsTheNext) {
    struct Case {
        const char* text;
        // Size of the whole buffer, terminator included, unlike the width of text_split_key_value:
        // 4 leaves room for abc.
        int width;
        bool ok;
        const char* line;
        // Offset just past the newline, or the text's length if there is none. A line cut to fit
        // is still skipped whole, so abcdef gives 6.
        int next;
    } cases[] = {
        {"ab", 200, true, "ab", 2}, {"ab\r\ncd", 200, true, "ab\r", 4},
        {"\nx", 200, true, "", 1},  {"abcdef", 4, true, "abc", 6},
        {"", 200, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char> buffer(static_cast<size_t>(c.width), 'X');
        int next = -1;
        EXPECT_EQ(text_first_line(c.text, buffer.data(), c.width, &next), c.ok);
        EXPECT_STREQ(buffer.data(), c.line);
        EXPECT_EQ(next, c.next);
    }
    EXPECT_TRUE(text_is_empty(nullptr));
    EXPECT_TRUE(text_is_empty(""));
    EXPECT_FALSE(text_is_empty(" "));
}

TEST(RandomText, DrawsFromTheAlphabet) {
    EXPECT_EQ(std::strlen(RANDOM_TEXT_ALPHABET), 60u);
    // A fixed seed keeps the draws the same on every run, so the checks for both letters below
    // cannot fail by chance.
    pv_srand(2024);
    char buffer[301];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(random_text(buffer, 300, nullptr), 300);
    EXPECT_EQ(std::strlen(buffer), 300u);
    // strchr also finds the terminator, so a zero byte would pass here; the length check above
    // rules that out.
    for (int i = 0; i < 300; ++i)
        ASSERT_NE(std::strchr(RANDOM_TEXT_ALPHABET, buffer[i]), nullptr);
    // The buffer still holds the 300 letters of the first draw, so a missing terminator after 200
    // would let old letters into the check.
    EXPECT_EQ(random_text(buffer, 200, "ab"), 200);
    std::string two(buffer);
    EXPECT_EQ(two.find_first_not_of("ab"), std::string::npos);
    EXPECT_NE(two.find('a'), std::string::npos);
    EXPECT_NE(two.find('b'), std::string::npos);
}

} // namespace
