#pragma once
// The catch bag of one participant: every landed fish as a CatchEntry in one
// of three lists (counted, undersized, and the excluded fish the area filter
// moves aside), per-species counters, and the questions scoring, the HUD,
// challenge goals, cups and records ask of it. The bag travels between
// machines and into cup results as a catch-bag block of version 0, 10 or 20.
//
// Weights are grams, clocks milliseconds of the game clock, times of day
// hours, positions lake units.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/list.h"

class PeopleGame;

// Species 0..32: an index into the species table.
constexpr int32_t PUSSI_SPECIES_COUNT = 33;
// The counters after the per-species ones.
constexpr int32_t PUSSI_COUNTER_FISH = 33;
constexpr int32_t PUSSI_COUNTER_WEIGHT = 34;
constexpr int32_t PUSSI_COUNTERS = 35;
// The heaviest weight a block can carry.
constexpr int32_t PUSSI_MAX_BLOCK_WEIGHT = 65535;

// Block versions and their header and entry sizes.
constexpr int32_t PUSSI_V0 = 0;
constexpr int32_t PUSSI_V10 = 10;
constexpr int32_t PUSSI_V20 = 20;
constexpr int32_t PUSSI_V0_HEADER = 16;
constexpr int32_t PUSSI_V0_ENTRY = 15;
constexpr int32_t PUSSI_V10_HEADER = 12;
constexpr int32_t PUSSI_V10_ENTRY = 7;
constexpr int32_t PUSSI_V20_HEADER = 20;
constexpr int32_t PUSSI_V20_ENTRY = 44;

// One fish.
struct CatchEntry {
    int32_t species = 0;
    int32_t weight = 0;
    uint32_t catchClock = 0; // game clock at the catch; the smaller is the earlier
    double gameHour = 0.0;   // the game's time of day; 0 outside a game
    int32_t gameMonth = -1;  // 0..7 October..May; -1 outside a game
    int32_t gameDay = -1;
    double realHour = 0.0; // wall-clock hour + minute / 60
    int32_t realMonth = 0; // 1..12
    int32_t realDay = 0;   // 1..31
    int32_t realYear = 0;
    int32_t x = 0; // the fisherman's spot at the bite
    int32_t y = 0;
    int32_t depth = 0; // the lure's depth at the bite
    int32_t lureGroup = -1;
    int32_t lureIndex = -1;
    int32_t baitItem = -1;
    int32_t baitLife = -1;
    int32_t rodSlot = -1;
    int32_t holeIndex = -1;
    int32_t flag = 0; // one byte; 0 for every catch made in play
};

struct CatchPosition {
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 0;
};

class pussi {
public:
    pussi();
    ~pussi();
    pussi(const pussi&) = delete;
    pussi& operator=(const pussi&) = delete;

    // Frees every entry of the three lists (the owner's teardown).
    void free_lists();
    // Frees the counted and undersized entries and zeroes the counters; the
    // excluded list stays. Returns 0.
    int clear();

    // A fish landed outside a game: no game date, no tackle, the clock and
    // the wall clock now.
    int add_catch(int32_t species, int32_t weight, bool counted);
    // A fish with every field given. A negative real year takes the wall
    // clock's date and time now. Returns 0, or -1 for a species outside
    // 0..32 (no counter has room for it).
    int add_entry(int32_t species, int32_t weight, int32_t gameMonth, int32_t gameDay,
                  CatchPosition position, int32_t lureGroup, int32_t lureIndex, int32_t baitItem,
                  int32_t baitLife, int32_t rodSlot, int32_t holeIndex, uint32_t catchClock,
                  int32_t flag, bool counted, int32_t realYear, int32_t realMonth, int32_t realDay,
                  int32_t realHour, int32_t realMinute, double gameHour);
    // Appends to the counted list and counts it; the species is 0..32.
    void append_counted(CatchEntry* entry);

    // The fish count and the total weight agree with the counted list.
    bool is_consistent();

    // Weight of the heaviest counted fish (the first of equals) and its
    // species; 0 and species 0 for an empty bag.
    int32_t biggest(int32_t* species);
    int32_t species_weight(int32_t species);
    int32_t species_biggest(int32_t species);
    // The heaviest entry of the species over the counted and then the
    // undersized list; weight 0 is never chosen; null when none.
    CatchEntry* biggest_entry(int32_t species);
    // Merges the counted fish of the species (-1 all) into list, which keeps
    // at most n of the bag's entries, heavier first, equal weights by the
    // earlier clock. 0 when n is 0, else 1.
    int top_fish(int32_t species, List* list, int32_t n);
    // Clock of the first counted fish of exactly that species and weight; 0.
    uint32_t catch_clock_of(int32_t species, int32_t weight);
    int32_t species_count();
    bool has_catch_in_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Distinct lures, rod slots and bait items (with a mask of the items)
    // over the counted and undersized lists; each out may be null.
    void count_distinct_tackle(int32_t* lures, int32_t* rods, int32_t* baits, int32_t* mask);

    // The area filter of area games and its undo.
    void remove_outside_areas(PeopleGame* game);
    void restore_excluded();

    // One line per counted fish. Returns 0.
    int dump(FILE* file);

    // New heap blocks (free with delete[]); the size through the out value.
    uint8_t* serialize(int32_t* size);
    uint8_t* serialize_v0(int32_t* size);
    uint8_t* serialize_v10(int32_t* size);
    // Reads one block from a buffer of `available` bytes; the block's size
    // field goes to *size (may be null) so a caller can step to the next
    // block. 0, or -1 for a block that is unknown, short for its count,
    // larger than the buffer or carries a species outside 0..32.
    int deserialize(const void* block, size_t available, int32_t* size, bool clearFirst);
    // The same for a block whose whole size field lies in memory (one of our
    // own writers' blocks).
    int deserialize(const void* block, int32_t* size, bool clearFirst);

    // Moves the wall-clock date and time of every entry from the host's
    // clock to the local clock (a re-joining client's bag).
    void shift_catch_times(int32_t hostDay, int32_t hostMonth, int32_t hostYear, int32_t hostHour,
                           int32_t hostMinute, int32_t localDay, int32_t localMonth,
                           int32_t localYear, int32_t localHour, int32_t localMinute);

    List counted;
    List undersized;
    List excluded;
    int32_t counters[PUSSI_COUNTERS] = {};

private:
    int deserialize_v0(const uint8_t* block, size_t available);
    int deserialize_v10(const uint8_t* block, size_t available);
    int deserialize_v20(const uint8_t* block, size_t available);
};

// The whole hour and whole minute of a time of day, with the minute safe
// from the rounding of hour + minute / 60.
void hour_and_minute(double timeOfDay, int32_t* hour, int32_t* minute);
