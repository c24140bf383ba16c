/*
 * Packs and unpacks the request for a piece of a file and the answer that carries it. Both readers
 * let message_open vet the payload and set up the reader, take the fields in wire order into a
 * local struct and assign *out last, so a refused message leaves the caller's struct untouched.
 */
#include "net/messages/file_chunk_messages.h"

#include <cstring>

#include "net/messages/message_catalogue.h"

std::vector<uint8_t> file_chunk_request_write(const FileChunkRequest& request) {
    std::vector<uint8_t> p = message_payload(FILE_CHUNK_REQ, FILE_CHUNK_REQ_PAYLOAD);
    put_i32(p, frame_to_payload(12), request.fileIndex);
    put_i32(p, frame_to_payload(16), request.offset);
    put_i32(p, frame_to_payload(20), request.wanted);
    return p;
}

int32_t file_chunk_request_read(const uint8_t* payload, size_t n, FileChunkRequest* out) {
    ByteReader r(nullptr, 0);
    const int32_t opened = message_open(payload, n, FILE_CHUNK_REQ, FILE_CHUNK_REQ_PAYLOAD, &r);
    if (opened != MESSAGE_OK) return opened;
    FileChunkRequest request;
    request.fileIndex = r.i32();
    request.offset = r.i32();
    request.wanted = r.i32();
    *out = request;
    return MESSAGE_OK;
}

std::vector<uint8_t> file_chunk_response_write(int32_t fileIndex, int32_t fileSize, int32_t offset,
                                               const uint8_t* data, size_t d) {
    std::vector<uint8_t> p = message_payload(FILE_CHUNK_RESP, FILE_CHUNK_RESP_FIXED + d);
    put_i32(p, frame_to_payload(12), fileIndex);
    put_i32(p, frame_to_payload(16), fileSize);
    put_i32(p, frame_to_payload(20), offset);
    put_i32(p, frame_to_payload(24), static_cast<int32_t>(d));
    if (d) std::memcpy(p.data() + frame_to_payload(28), data, d);
    return p;
}

int32_t file_chunk_response_read(const uint8_t* payload, size_t n, FileChunkResponse* out) {
    ByteReader r(nullptr, 0);
    // The least length asked for ends with the d field, so the four closing bytes are not required
    // here.
    const int32_t opened = message_open(payload, n, FILE_CHUNK_RESP, frame_to_payload(28), &r);
    if (opened != MESSAGE_OK) return opened;
    FileChunkResponse response;
    response.fileIndex = r.i32();
    response.fileSize = r.i32();
    response.offset = r.i32();
    const int32_t d = r.i32();
    // The reader stands just behind d, so with n = 128 there are 104 bytes left and a d of 105 is
    // refused.
    if (d < 0 || static_cast<uint64_t>(d) > r.remaining()) return MESSAGE_BAD_COUNT;
    // The span points into payload, which must outlive the response.
    response.data = ByteSpan{r.cursor(), static_cast<size_t>(d)};
    *out = response;
    return MESSAGE_OK;
}
