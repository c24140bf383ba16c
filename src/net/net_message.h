#pragma once
// One network message: its frame (the 4-byte header word, then the payload)
// and how it travels. A message handed to a send queue belongs to the
// connection; one taken from a receive queue belongs to the taker.
//
// A broadcast puts the same message into several queues: it is then shared,
// and its reference count (guarded by refLock) says how many queues still
// hold it. release() is the one way every queue lets go of a message.

#include <cstdint>
#include <mutex>

class NetMessage {
public:
    // A message of n payload bytes with its header word written; client id
    // -1 and every flag cleared. The payload is left for the caller.
    explicit NetMessage(int32_t payloadLength);
    NetMessage(int32_t clientId, int32_t payloadLength);
    ~NetMessage();
    NetMessage(const NetMessage&) = delete;
    NetMessage& operator=(const NetMessage&) = delete;

    // A new message with its own frame and the same payload, raw flag and
    // HTTP header length; client id -1, the other fields cleared.
    NetMessage* copy() const;
    // Frees the frame, then the message.
    void free();
    // Frees a message no other queue holds; lowers a shared one's count and
    // frees it when that was the last reference. Null is ignored.
    static void release(NetMessage* message);

    uint8_t* payload() { return frame + 4; }
    const uint8_t* payload() const { return frame + 4; }
    int32_t frameSize() const { return payloadLength + 4; }

    // Game message header (8 bytes at the payload's start); 0 when the
    // payload is too short to hold the field.
    uint16_t messageId() const;
    uint16_t clientIndex() const;
    uint16_t storedChecksum() const;
    uint8_t ackByte() const;
    void setMessageId(uint16_t id);
    void setClientIndex(uint16_t index);

    // Writes the acknowledgement byte (the ack number when the message needs
    // one, else 0) and the zero byte, then the checksum over the payload.
    // The last step before a game message is queued.
    static void setChecksum(NetMessage* message);
    // False for a payload under 8 bytes or a checksum that does not match.
    static bool verifyChecksum(NetMessage* message);

    int32_t payloadLength = 0;
    int32_t clientId = -1;
    uint8_t* frame = nullptr;
    uint8_t shared = 0;
    int32_t refCount = 0;
    std::mutex* refLock = nullptr;
    uint8_t closeAfterSend = 0;
    uint8_t needsAck = 0;
    int32_t ackNumber = 0;
    // Queued by NetConnection::queueSendLatest: a whole state, which a newer
    // message of its id replaces while it waits.
    uint8_t latestState = 0;
    // On a sent message: payload only, without the header word. On a
    // received one: an HTTP request.
    uint8_t raw = 0;
    int32_t httpHeaderLength = 0;
};

// XOR of the payload's little-endian 16-bit words; an odd last byte counts
// zero-extended. The checksum field is not skipped: callers zero it first.
uint16_t net_checksum(const uint8_t* payload, int32_t length);
