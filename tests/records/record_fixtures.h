/*
 * Builds entries in memory with fixed values, so a test can compare text, numbers and bytes
 * against known answers. Lakes, names, fish and competitions come back in unique_ptrs, which tests
 * release into a Records list; headers and teams come back as raw pointers that the caller must
 * pass on or delete. Fish and competitions refer to their lake and player by id only, so entries
 * with those ids must be added separately if they are to be found.
 */
#pragma once
// Small record entries and databases built in code for the records tests.

#include <functional>
#include <memory>
#include <vector>

#include "core/byte_reader.h"
#include "records/record_entry.h"
#include "records/records.h"

inline RecordHeaderEntry* fixture_header(const char* text) {
    auto* h = new RecordHeaderEntry();
    h->textPresent = 1;
    h->text = text;
    return h;
}

inline std::unique_ptr<LakeEntry> fixture_lake(int32_t id, const char* name) {
    auto lake = std::make_unique<LakeEntry>();
    lake->id = id;
    lake->name = name;
    return lake;
}

inline TeamEntry* fixture_team() {
    auto* t = new TeamEntry();
    t->id = 4;
    t->name = "Hauki";
    t->second = "second";
    t->memberCount = 2;
    t->members[0] = "Ukko";
    t->members[1] = "Ari";
    t->teamValue = 17;
    t->extra2 = 5;
    t->extra3 = -6;
    return t;
}

inline std::unique_ptr<NameEntry> fixture_name(int32_t id, const char* name, int32_t profileId) {
    auto n = std::make_unique<NameEntry>();
    n->id = id;
    n->name = name;
    n->second = "jaa!";
    n->profileId = profileId;
    n->extra1 = 9;
    return n;
}

// A fish with every field away from its default.
inline std::unique_ptr<FishEntry> fixture_fish(int32_t species, int32_t weight, int32_t lakeId,
                                               int32_t nameId) {
    auto f = std::make_unique<FishEntry>();
    f->species = species;
    f->setWeight(weight);
    f->lake = lakeId;
    f->name = nameId;
    f->lakeVersion = 0.4f;
    f->gameVersion = 1.9f;
    f->lureGroup = 1;
    f->lureIndex = 7;
    f->bait = 3;
    f->catchAttribute = 55;
    f->rod = 2;
    f->realDate = {24, 2, 2026, 14, 35};
    f->gameTime = {3, 1, 0, 10, 12};
    f->temperature = -12;
    f->cloudiness = 2;
    f->precipitation = 1;
    f->windDirection = 5;
    f->windSpeed = 4;
    f->positionX = 12000;
    f->positionY = 30400;
    f->positionZ = 250;
    f->holeIndex = 3;
    f->networkRole = 1;
    f->gameKey = 987654;
    return f;
}

// A competition of two species (1000 g of species 1, the rest of species 2).
inline std::unique_ptr<RaceEntry> fixture_race(int32_t lakeId, int32_t nameId, int32_t length,
                                               int32_t total) {
    auto r = std::make_unique<RaceEntry>();
    // With a total of 3000, species 1 gets 1000 g and species 2 the other 2000 g, one fish each.
    r->setTotal(total);
    r->fishCount = 2;
    r->speciesWeight[1] = 1000;
    r->speciesCounts[1] = 1;
    r->speciesWeight[2] = total - 1000;
    r->speciesCounts[2] = 1;
    r->lake = lakeId;
    r->name = nameId;
    r->startPlace = 2;
    r->lakeVersion = 0.4f;
    r->gameVersion = 1.9f;
    r->gameLength = length;
    r->realDate = {24, 2, 2026, 14, 0};
    r->gameStart = {3, 1, 0, 9, 0};
    r->gameEnd = {3, 1, 0, 10, 0};
    r->temperature = -3;
    r->gameType = 2;
    r->gameKey = 0;
    return r;
}

// The record of an entry changed by mutate, with its checksum made right
// again at the place its (possibly changed) length field names.
inline std::vector<uint8_t>
fixture_rechecked(Entry* entry, const std::function<void(std::vector<uint8_t>&)>& mutate) {
    // Takes ownership, so the entry is gone when the function returns and a temporary from a
    // fixture can be passed straight in.
    std::unique_ptr<Entry> owned(entry);
    std::vector<uint8_t> r = owned->serialize(0);
    mutate(r);
    // The length is read after mutate, low byte first, so mutate must leave at least four bytes in
    // the record.
    size_t n = static_cast<size_t>(r[2] | r[3] << 8);
    if (r.size() < n + 4) r.resize(n + 4, 0);
    uint32_t sum = 0;
    // XORs the bytes in as little-endian 32-bit words: 01 02 03 04 05 gives 0x04030201 ^ 0x05 =
    // 0x04030204.
    for (size_t i = 0; i < n; ++i)
        sum ^= static_cast<uint32_t>(r[i]) << (8 * (i % 4));
    store_le32(r.data() + n, sum);
    return r;
}
