#pragma once
// The areas of an area game (types 28 and 29): the time of play is cut into
// segments and in each only one quadrilateral of the lake is active; catches
// outside the area active at their time do not count. An area keeps its four
// corners going round, in lake units (x and z, the lake's plane), and the
// elapsed seconds of play [start, end) in which it is active.
//
// The 104-byte record, little-endian, is both the stored form and the record
// of PLAN_SEGMENTS_MSG (id 65):
//   0  8 x int32  corner 0 x, z, corner 1 x, z, corner 2 x, z, corner 3 x, z
//   32 int32      start (elapsed seconds, included)
//   36 int32      end (elapsed seconds, excluded)
//   40 64 bytes   reserved, zero

#include <cstddef>
#include <cstdint>

constexpr size_t GAME_AREA_RECORD_SIZE = 104;
constexpr size_t GAME_AREA_RESERVED_SIZE = 64;

class GameArea {
public:
    // Inside the triangle (0, 1, 2) or the triangle (2, 3, 0).
    bool contains(int32_t x, int32_t z) const;
    // Whether an elapsed second of play lies in [start, end).
    bool activeAt(int32_t elapsed) const { return elapsed >= start && elapsed < end; }
    // The whole minutes the area is active.
    int32_t durationMinutes() const { return (end - start) / 60; }

    // Writes the 104-byte record.
    void write(uint8_t out[GAME_AREA_RECORD_SIZE]) const;
    // Reads one record from size bytes; false (area untouched) when fewer
    // than 104 are there.
    bool read(const uint8_t* data, size_t size);

    int32_t corners[4][2] = {}; // x, z of each corner, going round
    int32_t start = 0;
    int32_t end = 0;
    uint8_t reserved[GAME_AREA_RESERVED_SIZE] = {};
};
