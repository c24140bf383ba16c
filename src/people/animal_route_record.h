#pragma once
// One segment of an animal's route: from where, in which direction, how fast
// and with which move the animal goes for how long. The planners fill the
// start and let the segment simulation fill the end; the host sends the
// records to its clients, which only play them.
//
// Wire form, 72 bytes little-endian (words 1..18; the sequence id stays
// local):
//   0  3 x float  start x, y, z        12 3 x float  end x, y, z
//   24 float      start heading        28 float      end heading (degrees)
//   32 float      start speed          36 float      end speed (units/s)
//   40 float      acceleration         44 float      acceleration at the end
//   48 float      speed limit (negative: none)
//   52 3 x float  vertical speed at the start, the middle and the end
//   64 int32      move to play (-1 keeps the current one)
//   68 int32      duration (ms)

#include <cstddef>
#include <cstdint>

class List;

constexpr size_t ANIMAL_ROUTE_RECORD_SIZE = 72;
constexpr float ANIMAL_ROUTE_DEFAULT_LIMIT = 5000.0f;
// Read values beyond this (far outside any lake, speeds no bird flies) are
// refused, so that playing a route never overflows.
constexpr float ANIMAL_ROUTE_VALUE_LIMIT = 1.0e8f;

// The program-wide counter of the records' sequence ids; never reset.
extern int32_t g_animalRouteSequence;

class AnimalRouteRecord {
public:
    // A fresh record: the next sequence id, the default speed limit, the
    // rest 0 and move 0.
    AnimalRouteRecord();
    // A record that continues previous (a fresh one for null): start and end at its end position,
    // both headings its end heading, both speeds its end speed, its limit,
    // all three vertical speeds its end vertical speed; the rest 0.
    explicit AnimalRouteRecord(const AnimalRouteRecord* previous);
    AnimalRouteRecord(const AnimalRouteRecord&) = delete;
    AnimalRouteRecord& operator=(const AnimalRouteRecord&) = delete;

    // The 72 bytes into buffer, the rest of size zero-filled; false (nothing
    // written) when size is below 72.
    bool write(uint8_t* buffer, size_t size) const;
    // Words 1..18 from the bytes; false (record untouched) when fewer than
    // 72 are there or a value is not a number within the value limit.
    bool read(const uint8_t* data, size_t size);
    // Words 1..18 of another record.
    void copyFrom(const AnimalRouteRecord& other);

    int32_t sequence = 0;
    float startX = 0, startY = 0, startZ = 0;
    float endX = 0, endY = 0, endZ = 0;
    float startHeading = 0, endHeading = 0;
    float startSpeed = 0, endSpeed = 0;
    float acceleration = 0, endAcceleration = 0;
    float speedLimit = ANIMAL_ROUTE_DEFAULT_LIMIT;
    float verticalStart = 0, verticalMiddle = 0, verticalEnd = 0;
    int32_t move = 0;
    int32_t duration = 0;
};

// Deletes the AnimalRouteRecords of a list and empties it.
void animal_route_list_free(List* records);
// Appends copies of the records of from (in order) to out.
void animal_route_list_copy(List* from, List* out);
