/*
 * Checks streams from text_file_open, which write a line feed as CR LF and read CR LF as a line
 * feed. Each translation is tested against raw bytes: text written through a stream is examined
 * with read_bytes, and bytes laid down with write_bytes are read back through a stream. Seeking,
 * opening failures and file_sync are covered as well.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "temp_folder.h"

namespace {

std::string read_text(const std::string& path) {
    FILE* f = platform::text_file_open(path.c_str(), "rt");
    // The marker keeps a file that did not open apart from an empty one.
    if (!f) return "<no file>";
    std::string out;
    // An int, because a char could not tell the byte 0xFF from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

TEST(TextFile, WrittenLineFeedsBecomeCrLf) {
    TempFolder tmp;
    std::string p = tmp.file("a.txt");
    FILE* f = platform::text_file_open(p.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    std::fputs("one\ntwo\r\n\nend", f);
    std::fprintf(f, "%d\n", 42);
    // Closing flushes the buffered text, so the raw bytes are complete only after this succeeds.
    ASSERT_EQ(std::fclose(f), 0);
    // An explicit "\r\n" gets a second CR, as the original runtime writes it.
    EXPECT_EQ(read_bytes(p), "one\r\ntwo\r\r\n\r\nend42\r\n");
}

TEST(TextFile, AppendModeAddsAtTheEnd) {
    TempFolder tmp;
    std::string p = tmp.file("log.txt");
    write_bytes(p, "first\r\n");
    FILE* f = platform::text_file_open(p.c_str(), "at");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_SET); // appending ignores the position
    std::fputs("second\n", f);
    std::fclose(f);
    EXPECT_EQ(read_bytes(p), "first\r\nsecond\r\n");
}

TEST(TextFile, ReadingTurnsCrLfIntoLineFeedsOnly) {
    // Only a CR directly before a line feed is dropped. In "\r\r\n" the first CR stays, and a CR
    // at the very end of the file must not be lost while waiting for a line feed.
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"}, {"lone\rcr", "lone\rcr"}, {"end\r", "end\r"},
        {"\r\r\n", "\r\n"},       {"\n\n", "\n\n"},         {"", ""},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        write_bytes(tmp.file("r.txt"), c.bytes);
        EXPECT_EQ(read_text(tmp.file("r.txt")), c.text);
    }
}

TEST(TextFile, CrLfSplitAcrossReadChunksIsStillOneLineFeed) {
    TempFolder tmp;
    // Put a CR at every position around the internal chunk size.
    for (size_t at : {4094u, 4095u, 4096u, 4097u, 8191u}) {
        SCOPED_TRACE(at);
        // With at = 4095 the CR is the last byte of the first 4096 and the line feed the first
        // byte after them; 8191 does the same at the next boundary.
        std::string bytes(at, 'x');
        bytes += "\r\ny";
        write_bytes(tmp.file("big.txt"), bytes);
        std::string expected(at, 'x');
        expected += "\ny";
        EXPECT_EQ(read_text(tmp.file("big.txt")), expected);
    }
}

TEST(TextFile, SeekFromTheEndUsesFileBytes) {
    TempFolder tmp;
    std::string p = tmp.file("tail.txt");
    write_bytes(p, "header line\r\nApplication closed.\r\n");
    FILE* f = platform::text_file_open(p.c_str(), "rt");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    // Positions count the bytes on disk, CRs included: 13 for the first line and 21 for the second
    // make 34.
    EXPECT_EQ(std::ftell(f), 34);
    // 34 - 21 = 13, the start of the second line. Counting translated characters instead would
    // land one or two bytes off.
    ASSERT_EQ(std::fseek(f, -21, SEEK_END), 0);
    char line[48];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "Application closed.\n");
    std::fclose(f);
}

TEST(TextFile, MissingFilesAndFoldersDoNotOpen) {
    TempFolder tmp;
    EXPECT_EQ(platform::text_file_open(tmp.file("none.txt").c_str(), "rt"), nullptr);
    EXPECT_EQ(platform::text_file_open(tmp.path.c_str(), "rt"), nullptr);
    // A mode string that is not known is refused before any stream is returned.
    EXPECT_EQ(platform::text_file_open(tmp.file("x").c_str(), "q"), nullptr);
}

TEST(TextFile, SyncWorksForTextAndBinaryStreams) {
    TempFolder tmp;
    FILE* t = platform::text_file_open(tmp.file("t.txt").c_str(), "wt");
    ASSERT_NE(t, nullptr);
    std::fputs("x\n", t);
    // The bytes are read while the stream is still open, so they can only have reached the file
    // through the sync and not through fclose.
    EXPECT_EQ(platform::file_sync(t), 0);
    EXPECT_EQ(read_bytes(tmp.file("t.txt")), "x\r\n"); // flushed by the sync
    std::fclose(t);
    FILE* b = std::fopen(tmp.file("b.bin").c_str(), "wb");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(platform::file_sync(b), 0);
    std::fclose(b);
    EXPECT_EQ(platform::file_sync(nullptr), -1);
}

} // namespace
