#pragma once
// Start places. Every start place of a lake is a pair of areas with one id:
// the start area proper (kind 0 rectangle or 1 round), where participants are
// placed, and its clearing zone (kind 2), inside which camp scenery is removed
// when a game begins. After pairing, start place n is entries 2n (start area)
// and 2n + 1 (clearing zone) of the list.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint8_t START_AREA_RECTANGLE = 0;
constexpr uint8_t START_AREA_ROUND = 1; // the ellipse inside the rectangle
constexpr uint8_t START_AREA_CLEARING = 2;
constexpr int32_t START_AREA_RECORD_SIZE = 20;

// One 20-byte record of the "START_AREAS" block, also the in-memory form.
struct StartArea {
    int32_t x0 = 0, y0 = 0; // left and top edge (lake units)
    int32_t x1 = 0, y1 = 0; // right and bottom edge
    uint8_t kind = START_AREA_RECTANGLE;
    uint8_t onIce = 0; // 1: a start spot may lie on the ice; 0: on land only
    int8_t id = 0;     // start place id
    uint8_t unused = 0;
};
static_assert(sizeof(StartArea) == START_AREA_RECORD_SIZE);

using StartAreaList = std::vector<StartArea>;

// Reads a "START_AREAS" block: u16 count, then count records. False (out
// empty) when the block is shorter than its count says.
bool start_areas_parse(const uint8_t* data, size_t size, StartAreaList* out);
// Writes the block form of a list.
std::vector<uint8_t> start_areas_encode(const StartAreaList& areas);

// Pairs the list in place: per id 0..largest id the first start area and the
// first clearing zone (a copy of the start area when missing) are kept,
// numbered 0, 1, 2 ... without gaps; a clearing zone without its start area
// is dropped.
void start_areas_pair(StartAreaList& areas);

// Start places of a paired list.
inline int32_t start_place_count(const StartAreaList& areas) {
    return static_cast<int32_t>(areas.size() / 2);
}
// Start area and clearing zone of start place n of a paired list; null when
// there is no such place.
const StartArea* start_place_area(const StartAreaList& areas, int32_t place);
const StartArea* start_place_clearing(const StartAreaList& areas, int32_t place);

// The area's centre (integer halves).
void start_area_centre(const StartArea& area, int32_t* x, int32_t* y);
// Strictly inside the rectangle (for round areas inside the ellipse).
bool start_area_contains(const StartArea& area, int32_t x, int32_t y);

// The first start area (not a clearing zone) with the id; its index in the
// list when asked for. Null when there is none.
const StartArea* start_area_find(const StartAreaList& areas, int32_t id, int32_t* index);
// The first clearing zone with the id, or null.
const StartArea* start_area_find_clearing_zone(const StartAreaList& areas, int32_t id);
