#pragma once
// What every game message reader and writer shares. Readers take the payload
// (the bytes behind the frame header word, n of them) and check every size,
// count and text against n before they touch anything; on failure they
// return a code below 0 and leave the output as it was.
//
// Offsets in the comments over each body are frame offsets, as the protocol
// counts them: the game header is at 4 to 11 and the body starts at 12. A
// payload offset is 4 less.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/byte_reader.h"

enum MessageReadResult : int32_t {
    MESSAGE_OK = 0,
    MESSAGE_SHORT = -1,        // n below a size the body needs
    MESSAGE_WRONG_ID = -2,     // the header's id is not the reader's
    MESSAGE_BAD_COUNT = -3,    // a count or length outside what n allows
    MESSAGE_BAD_VALUE = -4,    // a field outside its range (version, layout)
    MESSAGE_TOO_LONG = -5,     // longer than the reader accepts (chat lines, walks)
    MESSAGE_NO_READER = -6,    // an id nothing reads
    MESSAGE_BAD_EMBEDDED = -7, // an embedded record whose own size does not fit
};

// A span of the payload handed to another subsystem's reader.
struct ByteSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Frame offset of a body field to payload offset.
constexpr size_t frame_to_payload(size_t frameOffset) {
    return frameOffset - 4;
}

// A payload of n bytes with the message id written and every other byte 0;
// the transport stamps the client index, the acknowledgement and the checksum.
std::vector<uint8_t> message_payload(uint16_t id, size_t n);

// Checks that the payload carries id and holds at least minN bytes and puts
// a reader at frame offset 12 (the body). MESSAGE_OK or the failure.
int32_t message_open(const uint8_t* payload, size_t n, uint16_t id, size_t minN,
                     ByteReader* reader);

// Copies a fixed text field of fieldSize bytes into out (outSize bytes),
// always ending it: a field without a zero ends at its last byte.
void text_field_copy(char* out, size_t outSize, const uint8_t* field, size_t fieldSize);
// The same for names and teams, which reach logs and ban.dat: bytes below
// 0x20 and 0x7F are left out.
void name_field_copy(char* out, size_t outSize, const uint8_t* field, size_t fieldSize);
// Writes text into a zero-filled field of fieldSize bytes, cut to
// fieldSize - 1 characters.
void text_field_write(uint8_t* field, size_t fieldSize, const char* text);

// Little-endian stores at payload offsets the caller has sized.
inline void put_u16(std::vector<uint8_t>& p, size_t at, uint16_t v) {
    p[at] = static_cast<uint8_t>(v);
    p[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put_u32(std::vector<uint8_t>& p, size_t at, uint32_t v) {
    store_le32(p.data() + at, v);
}
inline void put_i32(std::vector<uint8_t>& p, size_t at, int32_t v) {
    store_le32(p.data() + at, static_cast<uint32_t>(v));
}
void put_f32(std::vector<uint8_t>& p, size_t at, float v);
void put_f64(std::vector<uint8_t>& p, size_t at, double v);

// message_open with the catalogue's smallest n for the id; an id nothing
// reads gives MESSAGE_NO_READER.
int32_t message_open_catalogued(const uint8_t* payload, size_t n, uint16_t id, ByteReader* reader);
// A payload of the catalogue's fixed n for the id (8 for an id without one).
std::vector<uint8_t> message_payload_catalogued(uint16_t id);
