/*
 * Checks SHA-1 digests of text, of bytes fed in pieces and of whole files against known hex
 * strings. The text and incremental tests share one table of messages, so both routes must agree
 * on the same digests. Incremental use runs from addBytes to finish, which yields five words that
 * are turned into hex for comparison. The file tests work in a temporary directory that is created
 * before each one and removed after it.
 */
#include "core/sha1.h"

#include "core/dyn_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each word becomes eight digits at offset 8 * i, and the terminator is overwritten by the next
// word. The last one starts at 32 and ends at index 40, hence 41 bytes. The zero padding matters:
// a word of 0x1f must give 0000001f or later digits would shift.
std::string hex_of(const uint32_t words[5]) {
    char buf[41];
    for (int i = 0; i < 5; ++i)
        std::snprintf(buf + 8 * i, 9, "%08x", words[i]);
    return buf;
}

// Published test vectors of FIPS 180-1 and the common extras.
struct Vector {
    const char* what;
    std::string message;
    const char* digest;
};

// No message holds a zero byte, so the same entry can be passed as a C string or as a pointer and
// size.
std::vector<Vector> vectors() {
    return {
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"896 bits",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnop"
         "qrlmnopqrsmnopqrstnopqrstu",
         "a49b2446a02c645bf419f995b67091253a04a259"},
        {"million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"quick fox", "The quick brown fox jumps over the lazy dog",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
    };
}

TEST(SHA1, HexDigestOfTextMatchesPublishedVectors) {
    SHA1 sha; // one object reused: every digest starts afresh
    for (const Vector& v : vectors()) {
        SCOPED_TRACE(v.what);
        EXPECT_STREQ(sha.hexDigestOfText(v.message.c_str()), v.digest);
        EXPECT_STREQ(sha.text(), v.digest);
    }
    // Null text must give the digest of the empty message, not a failure.
    EXPECT_STREQ(sha.hexDigestOfText(nullptr), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(SHA1, IncrementalUpdatesGiveTheSameDigestWhateverTheSplits) {
    for (const Vector& v : vectors()) {
        // Sizes next to 64 make pieces end just before, on and just after a block edge. With 1000,
        // each full piece covers 15 blocks and leaves 40 bytes to carry over. The empty message
        // skips the inner loop, so finish is also tried with no input at all.
        for (size_t piece :
             {size_t{1}, size_t{3}, size_t{55}, size_t{63}, size_t{64}, size_t{65}, size_t{1000}}) {
            SCOPED_TRACE(testing::Message() << v.what << " in pieces of " << piece);
            SHA1 sha;
            for (size_t at = 0; at < v.message.size(); at += piece)
                sha.addBytes(v.message.data() + at, std::min(piece, v.message.size() - at));
            uint32_t words[5];
            // A failed finish must stop the test here, since words has no initial value to
            // compare.
            ASSERT_TRUE(sha.finish(words));
            EXPECT_EQ(hex_of(words), v.digest);
        }
    }
}

// Padding takes one marker byte and eight length bytes: 55 + 9 = 64 just fits, while 56 + 9 = 65
// spills over.
TEST(SHA1, PaddingAroundTheBlockBoundary) {
    // 55 bytes leave room for the length in one block; 56 need a second one.
    // Digests computed independently (sha1sum) for runs of 'a'.
    struct Case {
        size_t count;
        const char* digest;
    } cases[] = {
        {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {56, "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {65, "11655326c708d70319be2610e8a57d9a5b959d3b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SHA1 sha;
        EXPECT_STREQ(sha.hexDigestOfText(std::string(c.count, 'a').c_str()), c.digest);
    }
}

TEST(SHA1, InputAfterFinishCorruptsTheDigest) {
    SHA1 sha;
    sha.addBytes("abc", 3);
    uint32_t first[5], again[5];
    ASSERT_TRUE(sha.finish(first));
    ASSERT_TRUE(sha.finish(again)); // padding happens once only
    EXPECT_EQ(hex_of(again), "a9993e364706816aba3e25717850c26c9cd0d89d");

    // A zero-length call after finish doesn't count as input, whereas the single byte further down
    // does.
    sha.addBytes(nullptr, 0); // nothing added: still fine
    ASSERT_TRUE(sha.finish(again));
    sha.addBytes("d", 1);
    EXPECT_TRUE(sha.corrupted());
    EXPECT_FALSE(sha.finish(again));

    // A fresh text digest resets the object.
    EXPECT_STREQ(sha.hexDigestOfText("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_FALSE(sha.corrupted());
}

class FileSha1 : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array, and dir
        // can be set only after the call.
        char tmpl[] = "/tmp/pv2_sha1_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& content) {
        std::string p = (dir / name).string();
        // The temporary stream is closed at the end of this statement, so the content is on file
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    fs::path dir;
};

TEST_F(FileSha1, DigestsTheWholeFile) {
    // The old text shows that the digest replaces what was there: appending would give a length of
    // 9 + 40 = 49 instead of 40.
    DynString out("left over");
    // Larger than the read buffer, so the file is digested in several reads.
    EXPECT_TRUE(file_sha1_hex(write("big.bin", std::string(1000000, 'a')).c_str(), out));
    EXPECT_STREQ(out.text, "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(out.length, 40);
    EXPECT_TRUE(file_sha1_hex(write("abc.txt", "abc").c_str(), out));
    EXPECT_STREQ(out.text, "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// An empty file counts as a failure here, although empty text has a valid digest. The earlier
// content must be cleared too, so a caller can't mistake a stale digest for a new one.
TEST_F(FileSha1, EmptyOrMissingFileFailsWithAnEmptyText) {
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"empty file", write("empty.bin", "")},
        {"missing file", (dir / "missing.bin").string()},
        {"a folder", dir.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DynString out("previous digest");
        EXPECT_FALSE(file_sha1_hex(c.path.c_str(), out));
        EXPECT_STREQ(out.text, "");
        EXPECT_EQ(out.length, 0);
    }
    DynString out("x");
    EXPECT_FALSE(file_sha1_hex(nullptr, out));
}

} // namespace
