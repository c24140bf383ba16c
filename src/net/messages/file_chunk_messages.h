#pragma once
// The records exchange's two messages: a receiver asks for a piece of the
// exported file and the exporter answers with it.
//
// FILE_CHUNK_REQ (69), n = 20:
//   12 file index (0)  16 offset (-1 asks for the size and the description)
//   20 the largest piece wanted
// FILE_CHUNK_RESP (70), n = 28 + d:
//   12 file index  16 file size (0: refused)  20 offset (-1 in the answer to a
//   size request)  24 d  28 d bytes (the piece, or the description)  then 4
//   zero bytes
//
// The readers take d only when the d bytes lie inside the frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/messages/message_body.h"

constexpr size_t FILE_CHUNK_REQ_PAYLOAD = 20;
constexpr size_t FILE_CHUNK_RESP_FIXED = 28;
// The largest piece one answer carries.
constexpr int32_t FILE_CHUNK_MAX = 16384;

struct FileChunkRequest {
    int32_t fileIndex = 0;
    int32_t offset = -1;
    int32_t wanted = FILE_CHUNK_MAX;
};
std::vector<uint8_t> file_chunk_request_write(const FileChunkRequest& request);
int32_t file_chunk_request_read(const uint8_t* payload, size_t n, FileChunkRequest* out);

struct FileChunkResponse {
    int32_t fileIndex = 0;
    int32_t fileSize = 0;
    int32_t offset = -1;
    ByteSpan data; // inside the payload read
};
std::vector<uint8_t> file_chunk_response_write(int32_t fileIndex, int32_t fileSize, int32_t offset,
                                               const uint8_t* data, size_t d);
// MESSAGE_BAD_COUNT for a negative d or one that runs past the frame.
int32_t file_chunk_response_read(const uint8_t* payload, size_t n, FileChunkResponse* out);
