/*
 * Cuts one connection's byte stream into messages. A caller writes at freeSpace() and reports the
 * count to received(), which first tops up a half-arrived frame, then loops over the buffered
 * bytes, taking web requests or frames. An incomplete request or frame header waits at the front
 * of the buffer, while an incomplete payload moves into its own message, so a frame need not fit
 * the buffer. feed() drives the same path from memory.
 */
#include "net/frame_reader.h"

#include <cstring>

#include "core/debug_log.h"
#include "net/http_request_end.h"

FrameReader::FrameReader(int32_t clientId, bool httpDetection)
    : clientId(clientId), httpDetection(httpDetection ? 1 : 0) {}

FrameReader::~FrameReader() {
    // The reader owns only the unfinished frame; messages already appended to an out list belong
    // to the caller.
    NetMessage::release(partial);
    partial = nullptr;
}

// Drops count bytes from the front and slides the rest down, so parsing can restart at buffer[0].
// With used 20 and count 12, the last 8 bytes move to the front; the ranges may overlap, hence
// memmove.
void FrameReader::consume(int32_t count) {
    if (count >= used) {
        used = 0;
        return;
    }
    std::memmove(buffer, buffer + count, static_cast<size_t>(used - count));
    used -= count;
}

// Leaves httpRefused alone, so the caller can still read the status after received() returned
// false.
void FrameReader::fail() {
    used = 0;
    NetMessage::release(partial);
    partial = nullptr;
}

int FrameReader::takeHttpRequest(std::vector<NetMessage*>* out) {
    int32_t headerLength = 0, requestLength = 0;
    HttpRequestEnd end =
        http_request_end(buffer, used, NET_RECEIVE_BUFFER_SIZE, &headerLength, &requestLength);
    if (end == HTTP_REQUEST_INCOMPLETE) return 0;
    if (end == HTTP_REQUEST_BAD) {
        debug_log_line("HTTP request refused: bad Content-Length.");
        httpRefused = HTTP_STATUS_BAD_REQUEST;
        return -1;
    }
    if (end == HTTP_REQUEST_NO_LENGTH) {
        debug_log_line("HTTP request refused: body without Content-Length.");
        httpRefused = HTTP_STATUS_LENGTH_REQUIRED;
        return -1;
    }
    if (end == HTTP_REQUEST_TOO_LONG) {
        httpRefused = HTTP_STATUS_BAD_REQUEST;
        // A full buffer without a header end ends without a line.
        if (headerLength > 0) debug_log_line("HTTP request max length exceeded.");
        return -1;
    }
    NetMessage* m = new NetMessage(clientId, requestLength + 1);
    std::memcpy(m->payload(), buffer, static_cast<size_t>(requestLength));
    m->payload()[requestLength] = 0;
    m->raw = 1;
    m->httpHeaderLength = headerLength;
    httpSeen = 1;
    // Must run before consume(), which overwrites the header in the buffer.
    httpWithoutLength = !http_header_value(buffer, headerLength, "Content-Length", nullptr);
    consume(requestLength);
    out->push_back(m);
    return 1;
}

bool FrameReader::received(int32_t count, std::vector<NetMessage*>* out) {
    // An impossible count adds nothing, but bytes already buffered are still parsed.
    if (count < 0 || count > freeBytes()) count = 0;
    used += count;
    if (partial) {
        // With a payload of 3000 and 1000 filled, need is 2000: 500 new bytes are all copied and
        // the frame stays open, while 2400 complete it and leave 400 for the loop below.
        int32_t need = partial->payloadLength - partialFilled;
        if (used < need) {
            std::memcpy(partial->payload() + partialFilled, buffer, static_cast<size_t>(used));
            partialFilled += used;
            used = 0;
            return true;
        }
        std::memcpy(partial->payload() + partialFilled, buffer, static_cast<size_t>(need));
        consume(need);
        out->push_back(partial);
        partial = nullptr;
        partialFilled = 0;
    }
    while (used >= NET_FRAME_HEADER_SIZE) {
        if (httpDetection) {
            if (http_request_starts(buffer, used)) {
                int r = takeHttpRequest(out);
                if (r < 0) {
                    fail();
                    return false;
                }
                // The unfinished request stays buffered and is examined again from its start when
                // more bytes arrive.
                if (r == 0) return true;
                continue;
            }
            if (httpSeen) {
                // A web client's stream never turns into frames: bytes after
                // a request are a body it sent without telling its length.
                debug_log_line("HTTP request refused: bytes after the request.");
                httpRefused =
                    httpWithoutLength ? HTTP_STATUS_LENGTH_REQUIRED : HTTP_STATUS_BAD_REQUEST;
                fail();
                return false;
            }
            // The first bytes were no request, so the peer speaks frames and detection stays off
            // from here on.
            httpDetection = 0;
        }
        // Assembled byte by byte, so the host's byte order does not matter: 05 00 00 5A gives
        // 0x5A000005, a frame with n = 5.
        uint32_t word = static_cast<uint32_t>(buffer[0]) | (static_cast<uint32_t>(buffer[1]) << 8) |
                        (static_cast<uint32_t>(buffer[2]) << 16) |
                        (static_cast<uint32_t>(buffer[3]) << 24);
        int32_t n = static_cast<int32_t>(word & NET_FRAME_LENGTH_MASK);
        if ((word & NET_FRAME_MARK_MASK) != NET_FRAME_MARK) {
            fail();
            return false;
        }
        if (n == 0) {
            debug_log_text_int("Socket receive error - message size: ", n);
            fail();
            return false;
        }
        // Checked before the allocation, so the length a peer announces cannot demand more than
        // maxPayload.
        if (n > maxPayload) {
            debug_log_line("Socket error. Too big message");
            fail();
            return false;
        }
        NetMessage* m = new NetMessage(clientId, n);
        int32_t have = used - NET_FRAME_HEADER_SIZE;
        if (have >= n) {
            std::memcpy(m->payload(), buffer + NET_FRAME_HEADER_SIZE, static_cast<size_t>(n));
            consume(NET_FRAME_HEADER_SIZE + n);
            out->push_back(m);
            continue;
        }
        // With n 100 and 34 bytes buffered, 30 go into the message and the next call needs 70.
        // Setting used to 0 also ends the loop.
        std::memcpy(m->payload(), buffer + NET_FRAME_HEADER_SIZE, static_cast<size_t>(have));
        partial = m;
        partialFilled = have;
        used = 0;
    }
    return true;
}

bool FrameReader::feed(const uint8_t* data, int32_t size, int32_t chunkSize,
                       std::vector<NetMessage*>* out) {
    if (chunkSize < 1) chunkSize = 1;
    int32_t pos = 0;
    while (pos < size) {
        int32_t n = size - pos;
        if (n > chunkSize) n = chunkSize;
        // Free space shrinks while an incomplete request is buffered, so a chunk may be smaller
        // than chunkSize.
        if (n > freeBytes()) n = freeBytes();
        std::memcpy(freeSpace(), data + pos, static_cast<size_t>(n));
        pos += n;
        // Stops at the first failure; messages completed before it remain in *out.
        if (!received(n, out)) return false;
    }
    return true;
}
