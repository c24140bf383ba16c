/*
 * Builds and frees message frames, reads and writes the game header fields in little-endian order,
 * and computes the checksum over the payload. A sender fills in payload and header fields first
 * and calls setChecksum after them, because a later write would leave the stored sum stale for
 * verifyChecksum. The field accessors test the payload length themselves, so a short message reads
 * as 0 and ignores a set.
 */
#include "net/net_message.h"

#include <bit>
#include <cstring>

#include "net/net_constants.h"

namespace {

void write_u16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t read_u16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

} // namespace

NetMessage::NetMessage(int32_t payloadLength) : NetMessage(-1, payloadLength) {}

NetMessage::NetMessage(int32_t clientId, int32_t payloadLength)
    : payloadLength(payloadLength < 0 ? 0 : payloadLength), clientId(clientId) {
    // The closing () zero-fills the frame, so payload bytes the caller never sets are 0. The
    // member length is used because it is clamped: a request for -5 bytes gives a bare 4-byte
    // frame.
    frame = new uint8_t[static_cast<size_t>(this->payloadLength) + 4]();
    uint32_t word =
        NET_FRAME_MARK | (static_cast<uint32_t>(this->payloadLength) & NET_FRAME_LENGTH_MASK);
    for (int i = 0; i < 4; ++i)
        frame[i] = static_cast<uint8_t>(word >> (8 * i));
}

NetMessage::~NetMessage() {
    delete[] frame;
    frame = nullptr;
}

// The copy starts unshared and without a refLock, so release frees it at once, whatever count the
// original still carries.
NetMessage* NetMessage::copy() const {
    NetMessage* c = new NetMessage(payloadLength);
    std::memcpy(c->payload(), payload(), static_cast<size_t>(payloadLength));
    c->raw = raw;
    c->httpHeaderLength = httpHeaderLength;
    return c;
}

void NetMessage::free() {
    delete this;
}

void NetMessage::release(NetMessage* message) {
    if (!message) return;
    if (message->shared && message->refLock) {
        bool last;
        {
            // Lowering and testing under one hold keeps two queues from both seeing the last
            // reference: from 2, the first caller leaves 1 and returns, the second reaches 0 and
            // frees.
            std::lock_guard<std::mutex> hold(*message->refLock);
            last = --message->refCount <= 0;
        }
        if (!last) return;
    }
    message->free();
}

uint16_t NetMessage::messageId() const {
    return payloadLength >= 2 ? read_u16(payload() + GAME_HEADER_ID) : 0;
}

uint16_t NetMessage::clientIndex() const {
    return payloadLength >= 4 ? read_u16(payload() + GAME_HEADER_CLIENT_INDEX) : 0;
}

uint16_t NetMessage::storedChecksum() const {
    return payloadLength >= 6 ? read_u16(payload() + GAME_HEADER_CHECKSUM) : 0;
}

uint8_t NetMessage::ackByte() const {
    return payloadLength >= 7 ? payload()[GAME_HEADER_ACK] : 0;
}

void NetMessage::setMessageId(uint16_t id) {
    if (payloadLength >= 2) write_u16(payload() + GAME_HEADER_ID, id);
}

void NetMessage::setClientIndex(uint16_t index) {
    if (payloadLength >= 4) write_u16(payload() + GAME_HEADER_CLIENT_INDEX, index);
}

uint16_t net_checksum(const uint8_t* payload, int32_t length) {
    int32_t i = 0;
    uint16_t sum = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: the XOR of four little-endian words each.
        uint64_t wide = 0;
        for (; i + 8 <= length; i += 8) {
            uint64_t chunk;
            std::memcpy(&chunk, payload + i, 8);
            wide ^= chunk;
        }
        // XOR keeps the four words in separate 16-bit lanes, so folding the upper half down twice
        // leaves the XOR of all four in the low 16 bits. For 11 bytes this loop takes 8, the next
        // takes one word, and the last byte is added alone.
        wide ^= wide >> 32;
        wide ^= wide >> 16;
        sum = static_cast<uint16_t>(wide);
    }
    for (; i + 1 < length; i += 2)
        sum ^= read_u16(payload + i);
    if (i < length) sum ^= payload[i];
    return sum;
}

void NetMessage::setChecksum(NetMessage* message) {
    if (!message || message->payloadLength < GAME_HEADER_SIZE) return;
    uint8_t* p = message->payload();
    // Only the low byte travels: ack number 300 goes out as 44.
    p[GAME_HEADER_ACK] = message->needsAck ? static_cast<uint8_t>(message->ackNumber) : 0;
    p[GAME_HEADER_ZERO] = 0;
    write_u16(p + GAME_HEADER_CHECKSUM, 0);
    write_u16(p + GAME_HEADER_CHECKSUM, net_checksum(p, message->payloadLength));
}

bool NetMessage::verifyChecksum(NetMessage* message) {
    if (!message || message->payloadLength < GAME_HEADER_SIZE) return false;
    uint8_t* p = message->payload();
    uint16_t stored = read_u16(p + GAME_HEADER_CHECKSUM);
    // The sum was made with this field at zero, so it has to be zero again here. The stored value
    // is put back afterwards, but the payload changes meanwhile, so no other thread may read it
    // during the check.
    write_u16(p + GAME_HEADER_CHECKSUM, 0);
    uint16_t computed = net_checksum(p, message->payloadLength);
    write_u16(p + GAME_HEADER_CHECKSUM, stored);
    return computed == stored;
}
