/*
 * Holds the steps shared by the message readers and writers: opening a payload, copying text
 * fields and storing numbers. The catalogued variants look the length up by id and pass it to the
 * plain ones.
 */
#include "net/messages/message_body.h"

#include "net/messages/message_catalogue.h"

#include <cstring>

std::vector<uint8_t> message_payload(uint16_t id, size_t n) {
    // At least the 8 header bytes, so the id below has room.
    std::vector<uint8_t> p(n < 8 ? 8 : n, 0);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    return p;
}

int32_t message_open(const uint8_t* payload, size_t n, uint16_t id, size_t minN,
                     ByteReader* reader) {
    if (!payload || n < 8) return MESSAGE_SHORT;
    // Tested before minN: a short message with a foreign id gives MESSAGE_WRONG_ID, not
    // MESSAGE_SHORT.
    if ((payload[0] | payload[1] << 8) != id) return MESSAGE_WRONG_ID;
    if (n < minN) return MESSAGE_SHORT;
    *reader = ByteReader(payload, n);
    reader->seek(8);
    return MESSAGE_OK;
}

void text_field_copy(char* out, size_t outSize, const uint8_t* field, size_t fieldSize) {
    if (!out || outSize == 0) return;
    size_t i = 0;
    // i + 1 keeps one byte of out for the closing zero.
    for (; i + 1 < outSize && i < fieldSize && field[i]; ++i)
        out[i] = static_cast<char>(field[i]);
    out[i] = 0;
}

void name_field_copy(char* out, size_t outSize, const uint8_t* field, size_t fieldSize) {
    if (!out || outSize == 0) return;
    size_t o = 0;
    for (size_t i = 0; i < fieldSize && field[i] && o + 1 < outSize; ++i) {
        // A dropped byte takes no room in out: "A", 0x07, "B" becomes "AB".
        if (field[i] < 0x20 || field[i] == 0x7F) continue;
        out[o++] = static_cast<char>(field[i]);
    }
    out[o] = 0;
}

void text_field_write(uint8_t* field, size_t fieldSize, const char* text) {
    std::memset(field, 0, fieldSize);
    if (!text || fieldSize == 0) return;
    size_t len = std::strlen(text);
    // A 60-character text in a 50-byte field keeps 49, and the zero from memset ends it.
    if (len > fieldSize - 1) len = fieldSize - 1;
    std::memcpy(field, text, len);
}

void put_f32(std::vector<uint8_t>& p, size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    store_le32(p.data() + at, bits);
}

void put_f64(std::vector<uint8_t>& p, size_t at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    store_le32(p.data() + at, static_cast<uint32_t>(bits));
    store_le32(p.data() + at + 4, static_cast<uint32_t>(bits >> 32));
}

int32_t message_open_catalogued(const uint8_t* payload, size_t n, uint16_t id, ByteReader* reader) {
    const GameMessageInfo* info = game_message_info(id);
    // A minN of -1 cast to size_t would be a huge minimum, so it is caught first.
    if (!info || info->minN < 0) return MESSAGE_NO_READER;
    return message_open(payload, n, id, static_cast<size_t>(info->minN), reader);
}

std::vector<uint8_t> message_payload_catalogued(uint16_t id) {
    const GameMessageInfo* info = game_message_info(id);
    return message_payload(id, info && info->n > 0 ? static_cast<size_t>(info->n) : 8);
}
