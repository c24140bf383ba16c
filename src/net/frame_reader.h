#pragma once
// The framed receive loop's parser, apart from the socket: bytes read into
// its 5120-byte buffer come out as complete messages, frames or (while HTTP
// detection is on) whole web requests. Any chunking of the same stream gives
// the same messages.
//
// A frame is the word 0x5A000000 | n (little-endian) and n payload bytes,
// n from 1 to maxPayload. A web request is one whose first four bytes are
// "GET ", "POST" or "HEAD": it is handed up as a raw message of the request
// plus a NUL, with its header length.

#include <cstdint>
#include <vector>

#include "net/net_constants.h"
#include "net/net_message.h"

class FrameReader {
public:
    explicit FrameReader(int32_t clientId = -1, bool httpDetection = true);
    ~FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    // Where the next read goes and how much fits there.
    uint8_t* freeSpace() { return buffer + used; }
    int32_t freeBytes() const { return NET_RECEIVE_BUFFER_SIZE - used; }

    // Takes the count of bytes just read into freeSpace(); every message they
    // complete is appended to *out in stream order (the caller owns them).
    // False when the stream is ill-formed and the connection must end (the
    // reason is logged where the protocol logs it); the buffer is emptied.
    bool received(int32_t count, std::vector<NetMessage*>* out);

    // Feeds bytes from memory through the buffer as reads of at most
    // chunkSize would; false as received() is.
    bool feed(const uint8_t* data, int32_t size, int32_t chunkSize, std::vector<NetMessage*>* out);

    // Bytes of a message that is not complete yet are in the buffer.
    bool midMessage() const { return used > 0 || partial != nullptr; }

    int32_t clientId;
    uint8_t httpDetection;
    // The stream held a web request that cannot be served, and the status
    // the peer is told: 411 for a body without a length (chunked, or bytes
    // after a request that gave none), 400 for a bad Content-Length, header
    // and body too long, or other bytes after a request; 0 none.
    int32_t httpRefused = 0;
    // A web request was taken from the stream: whatever follows must be
    // another request.
    uint8_t httpSeen = 0;
    // The last request taken gave no length of a body.
    uint8_t httpWithoutLength = 0;
    // Frames above this length end the connection.
    int32_t maxPayload = NET_MAX_PAYLOAD;

    uint8_t buffer[NET_RECEIVE_BUFFER_SIZE];
    int32_t used = 0;
    // A frame whose payload is still arriving, and how much of it is there.
    NetMessage* partial = nullptr;
    int32_t partialFilled = 0;

private:
    void consume(int32_t count);
    // 1 a request was taken, 0 more bytes are needed, -1 the connection ends.
    int takeHttpRequest(std::vector<NetMessage*>* out);
    void fail();
};
