#include "lake/game_area.h"

#include <cstring>

#include "core/byte_reader.h"
#include "core/geometry.h"

namespace {

// The triangle test works on int differences of the coordinates; records
// from the network may carry any value, and a lake is far smaller than this.
constexpr int32_t COORDINATE_LIMIT = 1 << 29;

bool in_range(int32_t v) {
    return v > -COORDINATE_LIMIT && v < COORDINATE_LIMIT;
}

} // namespace

bool GameArea::contains(int32_t x, int32_t z) const {
    const int32_t(*c)[2] = corners;
    if (!in_range(x) || !in_range(z)) return false;
    for (const auto& k : corners)
        if (!in_range(k[0]) || !in_range(k[1])) return false;
    return point_in_triangle(c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], x, z) ||
           point_in_triangle(c[2][0], c[2][1], c[3][0], c[3][1], c[0][0], c[0][1], x, z);
}

void GameArea::write(uint8_t out[GAME_AREA_RECORD_SIZE]) const {
    ByteWriter w;
    for (const auto& c : corners) {
        w.i32(c[0]);
        w.i32(c[1]);
    }
    w.i32(start);
    w.i32(end);
    w.bytes(reserved, sizeof reserved);
    std::memcpy(out, w.data().data(), GAME_AREA_RECORD_SIZE);
}

bool GameArea::read(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    if (!r.need(GAME_AREA_RECORD_SIZE)) return false;
    for (auto& c : corners) {
        c[0] = r.i32();
        c[1] = r.i32();
    }
    start = r.i32();
    end = r.i32();
    r.bytes(reserved, sizeof reserved);
    return r.ok();
}
