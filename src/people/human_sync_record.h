#pragma once
// HumanSyncRecord: where one human stands and what it is doing, as the game
// host sends it to a joining or starting client: position and heading, the
// auger and backpack on the ice, the hole it holds, the figure's move and,
// for a walker, the rest of its route. The host fills records from its
// humans (human::fill_sync_record), the client applies each to the human of
// the same registry index (human::apply_sync_record).
//
// Wire form, record type 3, little-endian, no padding (n route points):
//   0 int16 length 110 + 8n   2 int16 type 3        4 int32 kind
//   8 int32 registry index   12 int32 x, y, z      24 int16 heading, 0, 0
//  30 int32 auger x, y, z    42 int16 heading, 0, 0 48 int32 auger sort bias
//  52 int32 backpack x, y, z 64 int16 heading, 0, 0 70 int32 0, 0, 0
//  82 int32 hole x, y        90 int32 n             94 uint8 auger, backpack, hole present
//  97 int32 move id         101 int32 fishing-mode code (1 mode 0, 2 modes 1 and 2)
// 105 int32 posture         109 n x (int32 x, int32 y)   109 + 8n int8 drill id

#include <cstdint>
#include <vector>

constexpr int32_t HUMAN_SYNC_RECORD_TYPE = 3;
constexpr int32_t HUMAN_SYNC_RECORD_BASE = 110;
// Every place in a record lies within this many lake units of the origin,
// far beyond the largest lake and far below where sums overflow.
constexpr int32_t HUMAN_SYNC_PLACE_LIMIT = 1 << 24;
// A record's length is an int16: at most this many route points fit.
constexpr int32_t HUMAN_SYNC_MAX_POINTS = (32767 - HUMAN_SYNC_RECORD_BASE) / 8;

// Kinds, from the figure's move.
constexpr int32_t SYNC_KIND_OTHER = 0;
constexpr int32_t SYNC_KIND_WALKING = 1;
constexpr int32_t SYNC_KIND_DRILLING = 2;
constexpr int32_t SYNC_KIND_LAST_STAGES = 5;
constexpr int32_t SYNC_KIND_FISHING = 6;
constexpr int32_t SYNC_KIND_LEAVING = 7;
constexpr int32_t SYNC_KIND_TAKING_UP = 8;

struct SyncPoint {
    int32_t x = 0, y = 0;
};

class HumanSyncRecord {
public:
    HumanSyncRecord() = default;

    // The wire length: 110 + 8 x the route points.
    int32_t length() const;
    // Writes the wire form (length() bytes) into buffer; returns the length.
    int32_t write(uint8_t* buffer) const;
    // True when a type-3 record was read. *available (in: the bytes there)
    // becomes the record's declared length when that is a record's length
    // that fits (the caller steps by it, also past a record of another
    // type); otherwise it becomes 0 and the caller stops.
    bool read(const uint8_t* buffer, int32_t* available);

    int32_t index = -1;
    int32_t kind = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t heading = 0;
    uint8_t augerPresent = 0;
    int32_t augerX = 0, augerY = 0, augerZ = 0;
    int32_t augerHeading = 0;
    int32_t augerBias = 0;
    uint8_t backpackPresent = 0;
    int32_t backpackX = 0, backpackY = 0, backpackZ = 0;
    int32_t backpackHeading = 0;
    uint8_t holePresent = 0;
    int32_t holeX = 0, holeY = 0;
    int32_t move = 0;
    int32_t fishingCode = 0;
    int32_t posture = 0;
    int32_t drill = 0;
    std::vector<SyncPoint> route;
};

// The kind for a figure's current and pending moves.
int32_t human_sync_kind(int32_t move, int32_t pendingMove);
