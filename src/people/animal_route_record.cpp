/*
 * Creates, copies and converts route segments. Each record takes a number from one shared counter
 * when it is made, and neither read nor copyFrom changes it, so the id belongs to the object and
 * not to its content. The constructors, write, read and copyFrom work on the same fields, so a
 * change to the fields must be carried through them together.
 */
#include "people/animal_route_record.h"

#include <cmath>
#include <cstring>

#include "core/byte_reader.h"
#include "core/list.h"

int32_t g_animalRouteSequence = 0;

AnimalRouteRecord::AnimalRouteRecord() : sequence(g_animalRouteSequence++) {}

AnimalRouteRecord::AnimalRouteRecord(const AnimalRouteRecord* p)
    : sequence(g_animalRouteSequence++) {
    // Null leaves the defaults in place, though a sequence id has been used. Otherwise the
    // segments join without a jump: after one ending at x 500 with speed 120, startX and endX are
    // 500 and both speeds 120.
    if (!p) return;
    const AnimalRouteRecord& previous = *p;
    startX = endX = previous.endX;
    startY = endY = previous.endY;
    startZ = endZ = previous.endZ;
    startHeading = endHeading = previous.endHeading;
    startSpeed = endSpeed = previous.endSpeed;
    speedLimit = previous.speedLimit;
    verticalStart = verticalMiddle = verticalEnd = previous.verticalEnd;
}

bool AnimalRouteRecord::write(uint8_t* buffer, size_t size) const {
    if (!buffer || size < ANIMAL_ROUTE_RECORD_SIZE) return false;
    ByteWriter w;
    // This order is the wire order and must match the fields table in read. Sixteen floats and two
    // integers of 4 bytes each make the 72 bytes.
    for (float v :
         {startX, startY, startZ, endX, endY, endZ, startHeading, endHeading, startSpeed, endSpeed,
          acceleration, endAcceleration, speedLimit, verticalStart, verticalMiddle, verticalEnd})
        w.f32(v);
    w.i32(move);
    w.i32(duration);
    std::memcpy(buffer, w.data().data(), ANIMAL_ROUTE_RECORD_SIZE);
    std::memset(buffer + ANIMAL_ROUTE_RECORD_SIZE, 0, size - ANIMAL_ROUTE_RECORD_SIZE);
    return true;
}

bool AnimalRouteRecord::read(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    if (!r.need(ANIMAL_ROUTE_RECORD_SIZE)) return false;
    // The values wait in a local array, so that a bad one late in the data leaves the record
    // unchanged.
    float v[16];
    for (float& f : v) {
        f = r.f32();
        // Positions and speeds from another machine become model positions.
        if (!std::isfinite(f) || std::fabs(f) > ANIMAL_ROUTE_VALUE_LIMIT) return false;
    }
    // Move and duration are taken as they come; Bird::setSegment checks the move against the
    // model's moves and starts timers only for a duration above 0.
    const int32_t m = r.i32();
    const int32_t d = r.i32();
    float* fields[16] = {&startX,     &startY,        &startZ,         &endX,
                         &endY,       &endZ,          &startHeading,   &endHeading,
                         &startSpeed, &endSpeed,      &acceleration,   &endAcceleration,
                         &speedLimit, &verticalStart, &verticalMiddle, &verticalEnd};
    for (int i = 0; i < 16; ++i)
        *fields[i] = v[i];
    move = m;
    duration = d;
    return true;
}

void AnimalRouteRecord::copyFrom(const AnimalRouteRecord& o) {
    startX = o.startX, startY = o.startY, startZ = o.startZ;
    endX = o.endX, endY = o.endY, endZ = o.endZ;
    startHeading = o.startHeading, endHeading = o.endHeading;
    startSpeed = o.startSpeed, endSpeed = o.endSpeed;
    acceleration = o.acceleration, endAcceleration = o.endAcceleration;
    speedLimit = o.speedLimit;
    verticalStart = o.verticalStart, verticalMiddle = o.verticalMiddle, verticalEnd = o.verticalEnd;
    move = o.move;
    duration = o.duration;
}

void animal_route_list_free(List* records) {
    if (!records) return;
    for (ListNode* n = records->head->next; n != records->tail; n = n->next)
        delete static_cast<AnimalRouteRecord*>(n->item);
    records->clear();
}

void animal_route_list_copy(List* from, List* out) {
    if (!from || !out) return;
    // The two lists must be different ones: appending to the list being walked would keep moving
    // its end away.
    for (ListNode* n = from->head->next; n != from->tail; n = n->next) {
        auto* copy = new AnimalRouteRecord();
        copy->copyFrom(*static_cast<const AnimalRouteRecord*>(n->item));
        out->append(copy);
    }
}
