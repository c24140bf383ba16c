/*
 * Reads, writes and searches the start areas of a lake. A parsed list may hold areas in any order
 * and with gaps in the ids; start_areas_pair rebuilds it as start area and clearing zone in turn.
 * The lookups by place rely on that layout and need a paired list, while the lookups by id scan
 * the entries and work on either form.
 */
#include "lake/start_area.h"

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"

bool start_areas_parse(const uint8_t* data, size_t size, StartAreaList* out) {
    out->clear();
    ByteReader in(data, size);
    const uint16_t count = in.u16();
    // The size is checked before anything is reserved or read, so a false count costs no memory.
    // Bytes after the last record are ignored.
    if (!in.ok() || in.remaining() < static_cast<uint64_t>(count) * START_AREA_RECORD_SIZE)
        return false;
    out->reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        StartArea a;
        a.x0 = in.i32();
        a.y0 = in.i32();
        a.x1 = in.i32();
        a.y1 = in.i32();
        a.kind = in.u8();
        a.onIce = in.u8();
        a.id = static_cast<int8_t>(in.u8());
        a.unused = in.u8();
        out->push_back(a);
    }
    return in.ok();
}

std::vector<uint8_t> start_areas_encode(const StartAreaList& areas) {
    // The count field has 16 bits, so entries past 65535 are not written.
    const size_t count = std::min<size_t>(areas.size(), 0xFFFF);
    std::vector<uint8_t> out(2 + count * START_AREA_RECORD_SIZE);
    out[0] = static_cast<uint8_t>(count & 0xFF);
    out[1] = static_cast<uint8_t>(count >> 8);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* r = out.data() + 2 + i * START_AREA_RECORD_SIZE;
        const StartArea& a = areas[i];
        store_le32(r, static_cast<uint32_t>(a.x0));
        store_le32(r + 4, static_cast<uint32_t>(a.y0));
        store_le32(r + 8, static_cast<uint32_t>(a.x1));
        store_le32(r + 12, static_cast<uint32_t>(a.y1));
        r[16] = a.kind;
        r[17] = a.onIce;
        r[18] = static_cast<uint8_t>(a.id);
        r[19] = a.unused;
    }
    return out;
}

void start_areas_pair(StartAreaList& areas) {
    // Starting at 0 leaves out areas with a negative id; a list with no others ends up empty.
    int32_t largest = 0;
    for (const StartArea& a : areas)
        largest = std::max<int32_t>(largest, a.id);
    StartAreaList paired;
    for (int32_t id = 0; id <= largest; ++id) {
        const StartArea* start = nullptr;
        const StartArea* clearing = nullptr;
        for (const StartArea& a : areas) {
            if (a.id != id) continue;
            if (a.kind != START_AREA_CLEARING && !start) start = &a;
            if (a.kind == START_AREA_CLEARING && !clearing) clearing = &a;
        }
        if (!start) continue;
        // Two entries per place make half the size the next number. Start areas with ids 0 and 3
        // become places 0 and 1, and a lone clearing zone with id 5 disappears.
        const int8_t newId = static_cast<int8_t>(paired.size() / 2);
        StartArea s = *start;
        StartArea c = clearing ? *clearing : *start;
        // Needed for the copied start area, which would otherwise keep its own kind and be found
        // as a second start area.
        c.kind = START_AREA_CLEARING;
        s.id = newId;
        c.id = newId;
        paired.push_back(s);
        paired.push_back(c);
    }
    // The pairs are built aside because start and clearing point into the old list during the
    // loop.
    areas.swap(paired);
}

const StartArea* start_place_area(const StartAreaList& areas, int32_t place) {
    if (place < 0 || place >= start_place_count(areas)) return nullptr;
    return &areas[static_cast<size_t>(place) * 2];
}

const StartArea* start_place_clearing(const StartAreaList& areas, int32_t place) {
    if (place < 0 || place >= start_place_count(areas)) return nullptr;
    return &areas[static_cast<size_t>(place) * 2 + 1];
}

// The sum is made in 64 bits so that large edges cannot overflow. Halves are cut towards zero:
// edges -3 and 0 give -1.
void start_area_centre(const StartArea& area, int32_t* x, int32_t* y) {
    *x = static_cast<int32_t>((static_cast<int64_t>(area.x0) + area.x1) / 2);
    *y = static_cast<int32_t>((static_cast<int64_t>(area.y0) + area.y1) / 2);
}

bool start_area_contains(const StartArea& area, int32_t x, int32_t y) {
    // Points on an edge are outside. Passing this test also proves that width and height are above
    // zero, so the divisions below are sound.
    if (!(area.x0 < x && x < area.x1 && area.y0 < y && y < area.y1)) return false;
    if (area.kind != START_AREA_ROUND) return true;
    const double cx = (static_cast<double>(area.x0) + area.x1) / 2.0;
    const double cy = (static_cast<double>(area.y0) + area.y1) / 2.0;
    const double rx = (static_cast<double>(area.x1) - area.x0) / 2.0;
    const double ry = (static_cast<double>(area.y1) - area.y0) / 2.0;
    // Scales the ellipse to a unit circle. In a round area from 0 to 10 both ways, point (9, 9)
    // gives 0.64 + 0.64 = 1.28 and is outside, though the rectangle holds it.
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy < 1.0;
}

const StartArea* start_area_find(const StartAreaList& areas, int32_t id, int32_t* index) {
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].kind == START_AREA_CLEARING || areas[i].id != id) continue;
        // Written only on a match; when nothing is found the caller's value stays as it was.
        if (index) *index = static_cast<int32_t>(i);
        return &areas[i];
    }
    return nullptr;
}

const StartArea* start_area_find_clearing_zone(const StartAreaList& areas, int32_t id) {
    for (const StartArea& a : areas)
        if (a.kind == START_AREA_CLEARING && a.id == id) return &a;
    return nullptr;
}
