// The game message header: checksum, acknowledgement numbers and the
// receiver's filter of bad and repeated messages.
#include "net/game_message_header.h"

#include <gtest/gtest.h>

#include <vector>

#include "../core/logged_lines.h"
#include "net/net_constants.h"
#include "net_test_support.h"

namespace {

// The payload is summed whole, header included, so each row lists its header bytes too.
struct ChecksumCase {
    const char* name;
    std::vector<uint8_t> payload; // checksum field as given
    uint16_t expected;
};

TEST(GameMessageHeader, ChecksumIsTheXorOfLittleEndianWords) {
    // Worked sums: the odd ninth byte 0x80 counts as the word 0x0080, giving 0x01 ^ 0x80 = 0x81.
    // In the third row 0x1234 ^ 3 ^ 7 is 0x1230, and 0xFFFF turns that into 0xEDCF.
    const ChecksumCase cases[] = {
        {"header only, id 1", {1, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"odd last byte counts zero-extended", {1, 0, 0, 0, 0, 0, 0, 0, 0x80}, 0x0081},
        {"words and ack byte", {0x34, 0x12, 3, 0, 0, 0, 7, 0, 0xFF, 0xFF}, 0x1234 ^ 3 ^ 7 ^ 0xFFFF},
        {"ack byte in the high half of its word", {0, 0, 0, 0, 0, 0, 0, 9}, 0x0900},
    };
    for (const ChecksumCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(net_checksum(c.payload.data(), static_cast<int32_t>(c.payload.size())),
                  c.expected);
    }
}

// Compares lengths 0 to 70 with a plain loop over two bytes at a time, so an implementation that
// works in larger blocks is checked at each possible tail within that range.
TEST(GameMessageHeader, ChecksumOfEveryLengthMatchesTheWordByWordSum) {
    std::vector<uint8_t> bytes(70);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    for (int32_t n = 0; n <= static_cast<int32_t>(bytes.size()); ++n) {
        uint16_t expected = 0;
        // The high byte is taken only if it lies within n; the byte behind an odd end exists in
        // the buffer but must not count.
        for (int32_t i = 0; i < n; i += 2)
            expected ^= static_cast<uint16_t>(bytes[i] | (i + 1 < n ? bytes[i + 1] << 8 : 0));
        EXPECT_EQ(net_checksum(bytes.data(), n), expected) << n;
    }
}

TEST(GameMessageHeader, SetChecksumWritesAckByteAndEveryByteChangeIsCaught) {
    // 13 bytes is an odd length, so the last byte is summed without a partner and its change must
    // be noticed as well.
    NetMessage* m = game_message_new(16, 13);
    m->setClientIndex(5);
    for (int i = GAME_HEADER_SIZE; i < 13; ++i)
        m->payload()[i] = static_cast<uint8_t>(i * 11);
    m->needsAck = 1;
    m->ackNumber = 42;
    m->payload()[GAME_HEADER_ZERO] = 0xEE; // overwritten with 0
    // Has to come after the fields are set: it writes the acknowledgement byte and the zero byte
    // and then covers them with the sum, so a later change to the payload breaks the check.
    NetMessage::setChecksum(m);
    EXPECT_EQ(m->ackByte(), 42);
    EXPECT_EQ(m->payload()[GAME_HEADER_ZERO], 0);
    EXPECT_TRUE(NetMessage::verifyChecksum(m));
    uint16_t stored = m->storedChecksum();
    // Flips one bit, verifies and flips it back, so exactly one byte is wrong at a time. The loop
    // covers the whole payload, the stored checksum's own bytes included.
    for (int i = 0; i < m->payloadLength; ++i) {
        SCOPED_TRACE(i);
        m->payload()[i] ^= 0x01;
        EXPECT_FALSE(NetMessage::verifyChecksum(m));
        m->payload()[i] ^= 0x01;
    }
    // Verifying leaves the stored value in place.
    EXPECT_EQ(m->storedChecksum(), stored);
    m->free();

    // Unacknowledged messages carry 0 whatever their number says.
    NetMessage* plain = game_message_new(16, 8);
    plain->ackNumber = 9;
    NetMessage::setChecksum(plain);
    EXPECT_EQ(plain->ackByte(), 0);
    plain->free();
}

TEST(GameMessageHeader, PayloadUnderEightBytesNeverPasses) {
    for (int n = 0; n < GAME_HEADER_SIZE; ++n) {
        SCOPED_TRACE(n);
        NetMessage* m = new NetMessage(n); // all zero: the checksum would be 0 = stored
        EXPECT_FALSE(NetMessage::verifyChecksum(m));
        m->free();
    }
    // Eight zero bytes are the shortest payload that passes: their XOR is 0, the same as the
    // stored value.
    NetMessage* eight = new NetMessage(8);
    EXPECT_TRUE(NetMessage::verifyChecksum(eight));
    eight->free();
}

// 102 draws are two full rounds of 50 and two more, hence 2 at index 101. The number 0 is not
// handed out; it stands for no acknowledgement in the steps below.
TEST(GameMessageHeader, AckNumbersRunOneToFiftyAndAgain) {
    int32_t counter = 0;
    std::vector<int32_t> got;
    for (int i = 0; i < 102; ++i)
        got.push_back(next_ack_number(&counter));
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[49], 50);
    EXPECT_EQ(got[50], 1); // the 51st
    EXPECT_EQ(got[101], 2);
    int32_t stray = 77; // a counter out of range starts again at 1
    EXPECT_EQ(next_ack_number(&stray), 1);
}

// The acknowledged number travels in the body, while the message's own acknowledgement byte stays
// 0, so it does not ask for an answer itself. The frame bytes checked are the low size byte and
// the mark.
TEST(GameMessageHeader, AckMessageCarriesItsNumber) {
    NetMessage* ack = ack_message_new(37, 4);
    EXPECT_EQ(ack->payloadLength, ACK_MSG_PAYLOAD);
    EXPECT_EQ(ack->messageId(), ACK_MSG);
    EXPECT_EQ(ack->clientIndex(), 4);
    EXPECT_EQ(ack->ackByte(), 0);
    EXPECT_EQ(ack_message_number(ack), 37);
    EXPECT_TRUE(NetMessage::verifyChecksum(ack));
    EXPECT_EQ(ack->frame[3], 0x5A);
    EXPECT_EQ(ack->frame[0], ACK_MSG_PAYLOAD);
    ack->free();
}

// One message fed to the filter, with the verdict and the number it should answer with; ackToSend
// 0 means nothing is sent.
struct ReceiveStep {
    const char* name;
    uint16_t id;
    int32_t ack; // 0 none
    bool corrupt;
    bool hasHandler;
    GameMessageVerdict verdict;
    int32_t ackToSend;
    const char* logLine;
};

TEST(GameMessageHeader, ReceiverAcknowledgesHandlesOnceAndDropsBadMessages) {
    // The order matters, since each step meets the state left by the earlier ones. A corrupt
    // message 3 is neither answered nor remembered, so its good copy is handled as new. Both
    // messages with number 4 are dropped unanswered. Number 1 was used in the second step, yet
    // counts as new again after 50.
    const ReceiveStep steps[] = {
        {"plain message", 16, 0, false, true, GAME_MESSAGE_HANDLE, 0, nullptr},
        {"acknowledged message", 16, 1, false, true, GAME_MESSAGE_HANDLE, 1, nullptr},
        {"its resent copy", 16, 1, false, true, GAME_MESSAGE_REPEAT, 1,
         "Message already handled, ack."},
        {"the next number", 16, 2, false, true, GAME_MESSAGE_HANDLE, 2, nullptr},
        {"bad checksum", 16, 3, true, true, GAME_MESSAGE_DROP, 0, "LAN MESSAGE CHECKSUM ERROR!"},
        {"number 3 after the bad copy", 16, 3, false, true, GAME_MESSAGE_HANDLE, 3, nullptr},
        {"id above 70", 71, 4, false, true, GAME_MESSAGE_DROP, 0, "Invalid test message id 71"},
        {"id without a handler", 9, 4, false, false, GAME_MESSAGE_DROP, 0,
         "Invalid test message id 9"},
        {"cycling 50 then 1", 16, 50, false, true, GAME_MESSAGE_HANDLE, 50, nullptr},
        {"1 after 50", 16, 1, false, true, GAME_MESSAGE_HANDLE, 1, nullptr},
    };
    TempLog log;
    // Lives outside the loop: a fresh filter per step could not recognise the resent copy.
    GameMessageFilter filter;
    for (const ReceiveStep& s : steps) {
        SCOPED_TRACE(s.name);
        NetMessage* m = game_message_new(s.id, 12);
        if (s.ack) {
            m->needsAck = 1;
            m->ackNumber = s.ack;
        }
        NetMessage::setChecksum(m);
        // Changes the payload after the checksum was written, so the stored value no longer fits.
        if (s.corrupt) m->payload()[10] ^= 0x40;
        // Starts at -1, a value no step expects, so the filter must write the result even when it
        // is 0.
        int32_t ackToSend = -1;
        EXPECT_EQ(filter.check(m, s.hasHandler, "Invalid test message id", &ackToSend), s.verdict);
        EXPECT_EQ(ackToSend, s.ackToSend);
        if (s.logLine) {
            const std::string text = debug_log_read();
            EXPECT_GE(logged_times(text, std::string(s.logLine) + "\r\n"), 1) << text;
        }
        m->free();
    }
    EXPECT_TRUE(log.has("Message id:  16"));
}

TEST(NetMessage, SharedMessageIsFreedByTheLastRelease) {
    // Declared ahead of the message and owned by the test: releasing the message must leave the
    // mutex alone.
    std::mutex lock;
    NetMessage* m = new NetMessage(10);
    m->shared = 1;
    m->refLock = &lock;
    m->refCount = 3;
    NetMessage::release(m);
    NetMessage::release(m);
    EXPECT_EQ(m->refCount, 1);
    NetMessage::release(m); // frees; ASan reports a double free or a leak otherwise
    NetMessage* c = new NetMessage(3);
    c->payload()[0] = 9;
    c->raw = 1;
    c->httpHeaderLength = 2;
    c->clientId = 5;
    c->needsAck = 1;
    // The copy takes over the payload and what describes it, but not its delivery state: the
    // client id goes back to -1 and the acknowledgement request is cleared. Both are freed
    // separately below.
    NetMessage* d = c->copy();
    EXPECT_EQ(d->payload()[0], 9);
    EXPECT_EQ(d->raw, 1);
    EXPECT_EQ(d->httpHeaderLength, 2);
    EXPECT_EQ(d->clientId, -1);
    EXPECT_EQ(d->needsAck, 0);
    EXPECT_EQ(d->frame[0], 3);
    EXPECT_EQ(d->frame[3], 0x5A);
    c->free();
    d->free();
}

} // namespace
