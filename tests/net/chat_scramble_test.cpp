// The chat scramble and the interim results block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/messages/chat_messages.h"
#include "net/messages/intermediate_results.h"
#include "net/messages/message_catalogue.h"

using Bytes = std::vector<uint8_t>;

// Runs the chat scramble, the chat readers and writers, and the interim results block on byte
// vectors in memory. The scramble takes its keys from the message itself, step at index 20 and
// start at 21, so the same call scrambles and restores. The vectors have no frame header in front:
// a frame offset named in a comment is the index plus 4, and a public line's strings start at
// index 28, offset 32. The results block is separate, and its reader keeps its pairs between
// calls.
TEST(ChatScramble, IsItsOwnInverseForEveryKeyPairAndSparesTheTail) {
    const std::string text = "Hei kaikki \xc0\xc1\xd0\xff!"; // game-charset Cyrillic bytes
    for (int step = 5; step <= 254; ++step)
        for (int start = 5; start <= 254; start += 7) {
            // Keys of 0 leave the text readable, so the real keys can be written in by hand before
            // the first scramble.
            Bytes plain = public_chat_write(3, 0, "Matti", text, {0, 0});
            plain[20] = static_cast<uint8_t>(step);
            plain[21] = static_cast<uint8_t>(start);
            Bytes p = plain;
            chat_scramble(p.data(), p.size(), PUBLIC_CHAT_SCRAMBLE_FROM);
            // Without this a scramble that does nothing would pass the round trip below.
            ASSERT_NE(p, plain);
            // Header, keys and offsets before 32, and the 4 bytes from n, stay.
            ASSERT_TRUE(std::equal(p.begin(), p.begin() + 28, plain.begin()));
            ASSERT_TRUE(std::equal(p.end() - 4, p.end(), plain.end() - 4));
            chat_scramble(p.data(), p.size(), PUBLIC_CHAT_SCRAMBLE_FROM);
            ASSERT_EQ(p, plain) << step << " " << start;
        }
}

TEST(ChatScramble, RunningKeyStartsAtTheStartKeyAndAddsTheStep) {
    // With 40 bytes the public region is indexes 28 to 35, the last 4 being spare. Zero bytes come
    // out as the running key itself.
    Bytes p(40, 0);
    p[20] = 10;  // step
    p[21] = 250; // start
    chat_scramble(p.data(), p.size(), PUBLIC_CHAT_SCRAMBLE_FROM);
    // The key is one byte and wraps: 250 + 10 = 260 gives 4, then 14, 24 and so on.
    const uint8_t want[8] = {250, 4, 14, 24, 34, 44, 54, 64};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[28 + i], want[i]) << i;
    Bytes q(40, 0);
    q[20] = 10;
    q[21] = 250;
    chat_scramble(q.data(), q.size(), PRIVATE_CHAT_SCRAMBLE_FROM);
    EXPECT_EQ(q[31], 0); // private lines start at frame offset 36
    EXPECT_EQ(q[32], 250);
    EXPECT_EQ(q[36], 0); // frame offset n is spare
}

TEST(ChatScramble, EmptyRegionChangesNothing) {
    // The region ends 4 bytes before the end: 32 bytes leave it empty, while with 28 and 22 the
    // end lies before the start at 28. 22 is the least that still holds both keys.
    for (size_t n : {size_t(22), size_t(28), size_t(32)}) {
        Bytes p(n, 0x41);
        Bytes before = p;
        chat_scramble(p.data(), p.size(), PUBLIC_CHAT_SCRAMBLE_FROM);
        EXPECT_EQ(p, before) << n;
    }
}

TEST(ChatScramble, KeysLieBetween5And254) {
    EXPECT_EQ(chat_key_from_fraction(0), 5);
    EXPECT_EQ(chat_key_from_fraction(0x3FFFFFFF), 254);
    // The argument is a fraction of 2^30 spread over 250 keys from 5: a half gives 5 + 125 = 130,
    // and the largest gives 5 + 249 = 254.
    EXPECT_EQ(chat_key_from_fraction(0x20000000), 130);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 4000; ++i) {
        ChatKeys k = chat_keys_draw();
        ASSERT_GE(k.step, 5);
        ASSERT_LE(k.step, 254);
        ASSERT_GE(k.start, 5);
        ASSERT_LE(k.start, 254);
        // Steps below 40 are 35 of the 250 keys, so 4000 even draws reach them; a draw stuck in
        // part of the range fails at the end.
        sawLow |= k.step < 40;
        sawHigh |= k.start > 220;
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(ChatScramble, LinesWithAndWithoutCyrillicComeBackWhole) {
    for (const std::string& text :
         {std::string("plain latin"), std::string("\xcf\xf0\xe8\xe2\xe5\xf2")}) {
        Bytes p = public_chat_write(12, 0, "Ivan", text, chat_keys_draw());
        PublicChat line;
        ASSERT_EQ(public_chat_read(p.data(), p.size(), &line), MESSAGE_OK);
        EXPECT_EQ(line.text, text);
        EXPECT_EQ(line.name, "Ivan");
        EXPECT_EQ(line.slot, 12u);
        PrivateChat priv{"Isanta", text, "Host", text};
        Bytes q = private_chat_write(priv, chat_keys_draw());
        PrivateChat back;
        ASSERT_EQ(private_chat_read(q.data(), q.size(), &back), MESSAGE_OK);
        EXPECT_EQ(back.text1, text);
        EXPECT_EQ(back.name2, "Host");
        EXPECT_EQ(back.text2, text);
    }
}

TEST(ChatScramble, EmptySenderPutsTheTextAtFrameOffset33) {
    Bytes p = public_chat_write(0, 1, "", "notice", {0, 0});
    // The offset is stored low byte first. The empty name still takes its end byte at index 28, so
    // the text starts at 29.
    EXPECT_EQ(p[24] | p[25] << 8, 29);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&p[29])), "notice");
}

TEST(ChatScramble, CheckedUnscrambleFindsTheStringLayout) {
    Bytes good = public_chat_write(0, 0, "Mat", "hello", {77, 9});
    // Both ends count from index 28 to a string's closing zero: "Mat" gives 32 - 28 - 1 = 3. The
    // text's end leaves out the 4 spare bytes as well.
    const int32_t nameEnd = (good[24] | good[25] << 8) - 28 - 1;
    const int32_t textEnd = static_cast<int32_t>(good.size()) - 33;
    Bytes p = good;
    EXPECT_TRUE(chat_unscramble_checked(p.data(), p.size(), nameEnd, textEnd));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&p[28])), "Mat");

    // A private layout read as public fails, and is still unscrambled.
    Bytes priv = private_chat_write({"a", "bb", "c", "dd"}, {77, 9});
    Bytes plain = priv;
    chat_scramble(plain.data(), plain.size(), PUBLIC_CHAT_SCRAMBLE_FROM);
    Bytes q = priv;
    EXPECT_FALSE(
        chat_unscramble_checked(q.data(), q.size(), 0, static_cast<int32_t>(q.size()) - 33));
    EXPECT_EQ(q, plain);

    Bytes r = good;
    // With -1 for both ends the answer is still true, and the bytes come out as with the real
    // ends.
    EXPECT_TRUE(chat_unscramble_checked(r.data(), r.size(), -1, -1));
    EXPECT_EQ(r, p);
}

TEST(IntermediateResults, BlockRoundTripsAndRefusesBadForms) {
    std::vector<ResultEntry> entries = {{4, 1200}, {-1, -1}, {9, 300}};
    Bytes block = IntermediateResults::buildMessage(95, 28, entries);
    // 16 bytes of header and 8 for each entry make 40 here; the entry of -1, -1 counts like the
    // others.
    ASSERT_EQ(block.size(), 16u + 8 * 3);
    IntermediateResults r;
    int64_t available = static_cast<int64_t>(block.size());
    ASSERT_TRUE(r.readMessage(block.data(), &available));
    EXPECT_EQ(available, static_cast<int64_t>(block.size()));
    EXPECT_EQ(r.seconds, 95);
    EXPECT_EQ(r.gameType, 28);
    ASSERT_EQ(r.entries().size(), 3u);
    EXPECT_EQ(r.entries()[2].key, 9);
    // The pairs are keyed by pointer, so the number 4 is turned into one to look up its value.
    EXPECT_EQ(r.pairs.getByPointer(reinterpret_cast<const void*>(intptr_t(4))), 1200);

    struct Case {
        const char* label;
        Bytes bytes;
        int64_t available;
        bool ok;
        int64_t after;
    };
    Bytes v1 = block;
    v1[4] = 1;
    Bytes empty = IntermediateResults::buildMessage(0, 0, {});
    Bytes lying = block;
    // The count alone is raised. The size field still says 40 bytes, and 4 entries would need 48.
    lying[14] = 4; // k of 4 in a block of 3
    std::vector<Case> cases = {
        {"version 1", v1, static_cast<int64_t>(v1.size()), false, static_cast<int64_t>(v1.size())},
        {"k 0, size 16", empty, 16, true, 16},
        {"size above available", block, static_cast<int64_t>(block.size()) - 1, false,
         static_cast<int64_t>(block.size()) - 1},
        {"one byte", block, 1, false, 0},
        {"k beyond size", lying, static_cast<int64_t>(lying.size()), false,
         static_cast<int64_t>(lying.size())},
        {"size unknown", block, -1, false, -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Fills r with three pairs first, so the empty check below shows that a refused block and
        // one with no entries both clear the old pairs.
        ASSERT_TRUE(r.readMessage(block.data(), &available)); // pairs present before
        int64_t a = c.available;
        EXPECT_EQ(r.readMessage(c.bytes.data(), &a), c.ok);
        // The single byte is used up and leaves 0; in the other cases the count stays as it was
        // passed in.
        EXPECT_EQ(a, c.after);
        EXPECT_TRUE(r.entries().empty());
        available = static_cast<int64_t>(block.size());
    }
}
