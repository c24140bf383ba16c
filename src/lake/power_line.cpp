/*
 * Converts a power line to and from its little-endian record. The pole indices are not part of the
 * record, so parse leaves them alone.
 */
#include "lake/power_line.h"

#include <algorithm>

#include "core/byte_reader.h"

int PowerLine::parse(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    if (in.i32() != 1 || !in.ok()) return -1;
    int32_t v[5];
    for (int32_t& word : v)
        word = in.i32();
    const int32_t count = in.i32();
    if (!in.ok() || count < 0) return -1;
    int32_t vertices[POWER_LINE_MAX_ATTACHMENTS] = {};
    // Vertex numbers past the limit are neither read nor checked.
    const int32_t kept = std::min(count, POWER_LINE_MAX_ATTACHMENTS);
    for (int32_t i = 0; i < kept; ++i)
        vertices[i] = in.i32();
    if (!in.ok()) return -1;
    // Members are written only after every read has succeeded, which keeps a failed parse from
    // changing the line.
    x0 = v[0];
    y0 = v[1];
    x1 = v[2];
    y1 = v[3];
    next = v[4];
    attachmentCount = kept;
    std::copy_n(vertices, kept, attachments);
    return 0;
}

std::vector<uint8_t> PowerLine::encode() const {
    const int32_t words[] = {1, x0, y0, x1, y1, next, attachmentCount};
    // Seven header words take 28 bytes, so three attachments make 40.
    std::vector<uint8_t> out((7 + attachmentCount) * 4);
    for (int i = 0; i < 7; ++i)
        store_le32(out.data() + 4 * i, static_cast<uint32_t>(words[i]));
    for (int32_t i = 0; i < attachmentCount; ++i)
        store_le32(out.data() + 28 + 4 * i, static_cast<uint32_t>(attachments[i]));
    return out;
}
