/*
 * Checks the binary form of StringList in both directions, and the text setters of
 * AdditionalGameDataFile. The form is a 32-bit count, four header integers, one length for each
 * string, then the string bytes with no separators. The helpers build such blocks by hand, so that
 * the writer is compared with independent bytes and the reader can be given blocks whose parts
 * disagree.
 */
#include "core/string_list.h"

#include "core/additional_game_data_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes the low byte first, whatever the byte order of the machine: 77 becomes 4d 00 00 00. The
// value is made unsigned before shifting, so that negative numbers give their two's complement
// bytes, -1 being ff ff ff ff.
void put32(std::vector<uint8_t>& out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A binary form from its parts: count, four header integers, lengths, bytes.
std::vector<uint8_t> form(int32_t count, std::vector<int32_t> header, std::vector<int32_t> lengths,
                          const std::string& bytes) {
    // The parts are not checked against each other: a count of 3 with two lengths is built as
    // asked, which the malformed cases rely on.
    std::vector<uint8_t> out;
    put32(out, count);
    for (int32_t h : header)
        put32(out, h);
    for (int32_t l : lengths)
        put32(out, l);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::vector<std::string> texts(StringList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.items.count; ++i) {
        DynString* s = list.at(i);
        // Copies by length and not up to a terminator, so that zero bytes inside a string are
        // compared too.
        out.emplace_back(s->text, static_cast<size_t>(s->length));
    }
    return out;
}

// Deserialises from a block of exactly size bytes, so that the sanitizers
// catch any read past it.
bool read_exact(StringList& list, const std::vector<uint8_t>& data) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[data.size() ? data.size() : 1]);
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!data.empty()) std::memcpy(block.get(), data.data(), data.size());
    return list.deserialize(block.get(), static_cast<int64_t>(data.size()));
}

// serializedSize() fixes the buffer before serialize() fills it, so the two must agree to the
// byte; a larger result would mean a write past the end.
std::vector<uint8_t> serialized(StringList& list) {
    std::vector<uint8_t> out(static_cast<size_t>(list.serializedSize()));
    EXPECT_EQ(list.serialize(out.data()), static_cast<int64_t>(out.size()));
    return out;
}

} // namespace

TEST(StringList, EmptyListIsTwentyBytesAndKeepsItsHeader) {
    StringList list;
    list.header[0] = -1;
    list.header[1] = 2;
    // An extreme value, showing that the header integers are carried as they are, without a range
    // check.
    list.header[2] = INT32_MIN;
    list.header[3] = 77;
    std::vector<uint8_t> bytes = serialized(list);
    EXPECT_EQ(bytes, form(0, {-1, 2, INT32_MIN, 77}, {}, ""));

    StringList back;
    ASSERT_TRUE(read_exact(back, bytes));
    EXPECT_EQ(back.items.count, 0);
    EXPECT_EQ(std::vector<int32_t>(back.header, back.header + 4),
              (std::vector<int32_t>{-1, 2, INT32_MIN, 77}));
}

TEST(StringList, StringsSerialiseAsLengthsThenBytes) {
    StringList list;
    for (int32_t& h : list.header)
        h = -1;
    list.append("ab");
    list.append("");
    std::vector<uint8_t> bytes = serialized(list);
    // 4 for the count, 16 for the header, 2 * 4 for the lengths and 2 for "ab" make 30. The empty
    // string costs only its length entry.
    EXPECT_EQ(bytes.size(), 30u);
    EXPECT_EQ(bytes, form(2, {-1, -1, -1, -1}, {2, 0}, "ab"));

    StringList back;
    ASSERT_TRUE(read_exact(back, bytes));
    EXPECT_EQ(texts(back), (std::vector<std::string>{"ab", ""}));
}

TEST(StringList, RoundTripKeepsBinaryBytesAndOrder) {
    StringList list;
    list.append("first");
    // Built by hand because its first byte is zero: passed as a plain C string it would end before
    // it began. The explicit length of 3 keeps all the bytes.
    DynString* binary = new DynString;
    binary->assignBytes("\0\xff\0", 3);
    list.items.append(binary);
    list.append("\xe4\xf6");
    list.header[3] = 12345;

    StringList back;
    ASSERT_TRUE(read_exact(back, serialized(list)));
    EXPECT_EQ(texts(back),
              (std::vector<std::string>{"first", std::string("\0\xff\0", 3), "\xe4\xf6"}));
    EXPECT_EQ(back.header[3], 12345);
    EXPECT_EQ(serialized(back), serialized(list));
}

// The checks fall into two stages. Size, count and length table are tested before the header is
// taken, so those failures leave the old header; a bad single length is found afterwards, when the
// header has already been replaced. In both stages the list ends up empty.
TEST(StringList, MalformedFormsAreRefusedAndLeaveAnEmptyList) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool headerRead; // the header integers were taken before the failure
    };
    // With 0x40000001 the table takes 4 bytes in 32-bit arithmetic, so 24 would seem to fit the 28
    // bytes given; the size has to be worked out in 64 bits. In "second length beyond" the first
    // string fits, but 1 + 2 exceeds the 2 bytes there are, and the string already read must go as
    // well.
    const Case cases[] = {
        {"empty", {}, false},
        {"three bytes", {1, 0, 0}, false},
        {"count only", form(0, {}, {}, ""), false},
        {"header cut short", form(0, {1, 2, 3}, {}, ""), false},
        {"negative count", form(-1, {1, 2, 3, 4}, {}, ""), false},
        {"most negative count", form(INT32_MIN, {1, 2, 3, 4}, {}, ""), false},
        // 20 + 4 * 0x40000000 is 20 in 32 bits: the table must not pass the size check.
        {"count wrapping 32 bits", form(0x40000000, {1, 2, 3, 4}, {}, ""), false},
        {"count wrapping with data", form(0x40000001, {1, 2, 3, 4}, {0}, "abcd"), false},
        {"huge count", form(INT32_MAX, {1, 2, 3, 4}, {1}, "a"), false},
        {"more lengths than data", form(3, {1, 2, 3, 4}, {0, 0}, ""), false},
        {"length beyond the data", form(1, {1, 2, 3, 4}, {3}, "ab"), true},
        {"second length beyond", form(2, {1, 2, 3, 4}, {1, 2}, "ab"), true},
        {"negative length", form(2, {1, 2, 3, 4}, {1, -1}, "ab"), true},
        {"huge length", form(1, {1, 2, 3, 4}, {INT32_MAX}, "ab"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringList list;
        // The old string and the nines make it visible what a failed read clears and what it
        // leaves alone.
        list.append("stale");
        for (int32_t& h : list.header)
            h = 9;
        EXPECT_FALSE(read_exact(list, c.data));
        EXPECT_EQ(list.items.count, 0);
        std::vector<int32_t> header(list.header, list.header + 4);
        const std::vector<int32_t> read = {1, 2, 3, 4}, untouched = {9, 9, 9, 9};
        EXPECT_EQ(header, c.headerRead ? read : untouched);
    }
    StringList list;
    EXPECT_FALSE(list.deserialize(nullptr, 100));
    std::vector<uint8_t> good = form(0, {0, 0, 0, 0}, {}, "");
    // The block itself is well formed; the negative size alone must cause the refusal.
    EXPECT_FALSE(list.deserialize(good.data(), -20));
}

TEST(StringList, BytesAfterTheLastStringAreIgnored) {
    StringList list;
    list.append("old");
    // The lengths 1 and 2 use up "abc" and the rest is left unread. A successful read also
    // replaces the earlier "old" instead of adding to it.
    ASSERT_TRUE(read_exact(list, form(2, {0, 0, 0, 0}, {1, 2}, "abcTRAILING")));
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a", "bc"}));
}

TEST(AdditionalGameDataFile, TextsStartEmptyAndSettersReplaceThem) {
    AdditionalGameDataFile file;
    for (const DynString* s : {&file.spare, &file.fileName, &file.tempPath, &file.url, &file.sha1})
        EXPECT_STREQ(s->text, "");
    EXPECT_EQ(file.present, 0);
    EXPECT_EQ(file.spareByte, 0);

    file.setFileName("data/extra.dat");
    file.setTempPath("temp/extra.dat");
    file.setUrl("extra.dat");
    file.setSha1("da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_STREQ(file.fileName.text, "data/extra.dat");
    EXPECT_STREQ(file.tempPath.text, "temp/extra.dat");
    EXPECT_STREQ(file.url.text, "extra.dat");
    // A SHA-1 written in hex: 160 bits at 4 bits a digit give 40 characters.
    EXPECT_EQ(file.sha1.length, 40);
    // Null clears the text to an empty string, so text can still be read without a null check.
    file.setUrl(nullptr);
    EXPECT_STREQ(file.url.text, "");
    EXPECT_EQ(file.url.length, 0);
}
