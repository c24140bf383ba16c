/*
 * Exercises DynString, which keeps a counted length beside a terminated text block, through
 * construction, assignment, appending, formatting and reading from a byte buffer. The tests
 * compare contents through str(), which takes the stored length and checks that a terminator sits
 * there, so a wrong length fails even when the text looks right. counted() builds the input of the
 * buffer test, with a length word that need not match the bytes behind it.
 */
#include "core/dyn_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string str(const DynString& s) {
    // The stored length decides how much is returned, so embedded zeros reach the comparison
    // instead of ending it.
    EXPECT_NE(s.text, nullptr);
    EXPECT_EQ(s.text[s.length], '\0') << "no terminator at the stored length";
    return std::string(s.text, static_cast<size_t>(s.length));
}

// The counted text form: a 32-bit little-endian length, then the bytes.
std::vector<uint8_t> counted(int32_t length, const std::string& bytes) {
    // The length is written as given, not measured: counted(4, "abc") claims four bytes and
    // carries three.
    std::vector<uint8_t> out;
    // Shifting an unsigned value keeps negative lengths well defined: -1 becomes four 0xFF bytes.
    uint32_t v = static_cast<uint32_t>(length);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

} // namespace

TEST(DynString, ConstructionAndAssignmentCopyTheText) {
    EXPECT_EQ(str(DynString()), "");
    EXPECT_EQ(str(DynString(nullptr)), "");
    char source[] = "pike";
    DynString s(source);
    // Changing the source afterwards shows that the string holds its own copy.
    source[0] = 'b';
    EXPECT_EQ(str(s), "pike");
    EXPECT_NE(s.text, source);

    s.assign("perch");
    EXPECT_EQ(str(s), "perch");
    s.assign(nullptr);
    EXPECT_EQ(str(s), "");

    // Assigning a text that lies inside the string's own block.
    s.assign("roach");
    // The source must be read before its block is freed or overwritten; "roach" from index 2 is
    // "ach".
    s.assign(s.text + 2);
    EXPECT_EQ(str(s), "ach");

    DynString copy(s);
    EXPECT_EQ(str(copy), "ach");
    EXPECT_NE(copy.text, s.text);
    // Self-assignment must not release the text before copying it.
    copy = copy;
    EXPECT_EQ(str(copy), "ach");
}

TEST(DynString, InitCopyMeasuresByTheTerminator) {
    DynString bytes;
    bytes.assignBytes("ab\0cd", 5);
    EXPECT_EQ(bytes.length, 5);
    // Six bytes are compared: the five stored ones and the terminator behind them.
    EXPECT_EQ(std::memcmp(bytes.text, "ab\0cd", 6), 0);

    DynString copy("old");
    // Copying stops at the first zero, so two of the five stored bytes arrive.
    copy.initCopy(bytes);
    EXPECT_EQ(str(copy), "ab");
}

TEST(DynString, AssignTempTakesTheTemporarysText) {
    DynString s("old");
    s.assignTemp(DynString("new text"));
    EXPECT_EQ(str(s), "new text");
    DynString kept("kept");
    s.assignTemp(kept);
    EXPECT_EQ(str(s), "kept");
    EXPECT_EQ(str(kept), "kept");
}

TEST(DynString, FromIntFormatsDecimal) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // INT_MIN has no positive counterpart in 32 bits, so formatting by negating first would
    // overflow.
    const Case cases[] = {
        {0, "0"}, {-1, "-1"}, {4500, "4500"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
    for (const Case& c : cases)
        EXPECT_EQ(str(DynString::fromInt(c.value)), c.text);
}

TEST(DynString, AppendingGrowsTheText) {
    DynString s("ab");
    const char* before = s.text;
    s.append("");
    EXPECT_EQ(s.text, before) << "appending an empty text must leave the block alone";
    s.append(nullptr);
    EXPECT_EQ(s.text, before);
    s.append("cd");
    EXPECT_EQ(str(s), "abcd");

    s.appendHex32(0);
    EXPECT_EQ(str(s), "abcd00000000");
    s.clear();
    s.appendHex32(0xDEADBEEF);
    EXPECT_EQ(str(s), "deadbeef");
    s.assign("x");
    s.appendHex32(0x1F);
    EXPECT_EQ(str(s), "x0000001f");

    // Bytes after an embedded zero survive an append: the stored length counts.
    s.assignBytes("a\0b", 3);
    s.append("c");
    // The explicit size 4 is needed because a std::string built from a plain literal would end at
    // the embedded zero.
    EXPECT_EQ(str(s), std::string("a\0bc", 4));
}

TEST(DynString, PrependBackslashAndClear) {
    DynString s("abc");
    s.prependBackslash();
    EXPECT_EQ(str(s), "\\abc");
    EXPECT_EQ(s.length, 4);
    DynString e;
    e.prependBackslash();
    EXPECT_EQ(str(e), "\\");
    s.clear();
    EXPECT_EQ(str(s), "");
    EXPECT_EQ(s.length, 0);
}

TEST(DynString, ReadFromBufferTakesOnlyWhatIsThere) {
    // A marker rather than a size; the -5 case is passed on as it stands.
    constexpr int64_t kWhole = INT64_MIN; // the size of the data given
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        int64_t size;
        // Bytes consumed, length word included: 4 + 3 = 7 for "abc", and 0 on refusal.
        int32_t result;
        uint8_t ok;
        std::string text; // the text before the read is "old"
    };
    // Refusals differ in what they leave: a negative length clears the text, while a length beyond
    // the data or too few bytes for a length keeps "old".
    const Case cases[] = {
        {"ordinary", counted(3, "abc"), kWhole, 7, 1, "abc"},
        {"bytes beyond are left", counted(2, "abcdef"), kWhole, 6, 1, "ab"},
        {"length zero", counted(0, ""), kWhole, 4, 1, ""},
        {"negative length clears", counted(-1, "abc"), kWhole, 0, 0, ""},
        {"most negative length", counted(INT_MIN, "abc"), kWhole, 0, 0, ""},
        {"length past the data", counted(4, "abc"), kWhole, 0, 0, "old"},
        {"huge length", counted(INT_MAX, "abc"), kWhole, 0, 0, "old"},
        {"size cuts the data", counted(3, "abc"), 6, 0, 0, "old"},
        {"shorter than a length", {3, 0, 0}, kWhole, 0, 0, "old"},
        {"empty", {}, kWhole, 0, 0, "old"},
        {"negative size", counted(0, ""), -5, 0, 0, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t size = c.size == kWhole ? static_cast<int64_t>(c.data.size()) : c.size;
        // Exactly the bytes the size allows, in a block of their own, so that
        // a read past them is caught by the sanitizers.
        size_t given = size > 0 ? std::min(static_cast<size_t>(size), c.data.size()) : 0;
        std::unique_ptr<uint8_t[]> block(new uint8_t[given ? given : 1]);
        if (given) std::memcpy(block.get(), c.data.data(), given);

        DynString s("old");
        // Neither 0 nor 1, so a read that forgets to set the flag is noticed.
        uint8_t ok = 7;
        EXPECT_EQ(s.readFromBuffer(block.get(), size, &ok), c.result);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(str(s), c.text);
    }

    DynString s("old");
    uint8_t ok = 1;
    EXPECT_EQ(s.readFromBuffer(nullptr, 100, &ok), 0);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(str(s), "old");
    std::vector<uint8_t> form = counted(1, "z");
    EXPECT_EQ(s.readFromBuffer(form.data(), 5, nullptr), 5); // the flag is optional
    EXPECT_EQ(str(s), "z");
}
