#pragma once
// One power line of the lake file: the pole it starts at (found in a search
// rectangle) and the next line whose pole the wires run to.
//
// Record data: int32 version (1), x0, y0, x1, y1, next, attachment count,
// then that many int32 vertex numbers of the pole model (the first 20 count).

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t POWER_LINE_MAX_ATTACHMENTS = 20;

class PowerLine {
public:
    // 0, or -1 for a record that is not of version 1 or ends early (the
    // line then stays as it was made).
    int parse(const uint8_t* data, size_t size);
    std::vector<uint8_t> encode() const;

    int32_t attachmentCount = 0;
    int32_t attachments[POWER_LINE_MAX_ATTACHMENTS] = {};
    int32_t poleArea = -1;
    int32_t poleObject = -1;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t next = -1;
};
