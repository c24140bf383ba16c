/*
 * Builds a Records database in memory from loop counters rather than random draws. fill_full
 * appends the lakes and names first, then the fish and competitions from make_fish and make_race,
 * which refer to them by number. One running index passes through all four loops and spreads the
 * dates.
 */
#pragma once
// The records database at its full size for the benchmarks: what pruning
// keeps with 60 lakes and 10 profiles (about 45,000 fish and 10,000
// competitions).

#include <string>

#include "core/random.h"
#include "records/records.h"

namespace records_bench {

constexpr int LAKES = 60;
constexpr int PROFILES = 10;
constexpr int LENGTHS[8] = {600, 900, 1200, 1800, 2700, 3600, 5400, 7200};

inline FishEntry* make_fish(int species, int weight, int lake, int name, int i) {
    auto* f = new FishEntry();
    f->species = species;
    f->setWeight(weight);
    f->lake = lake;
    f->name = name;
    f->gameVersion = 1.9f;
    // The first value stays within 1 to 28, so it fits any month. The whole combination repeats
    // every 840 entries.
    f->realDate = {1 + i % 28, 1 + i % 12, 2020 + i % 6, i % 24, i % 60};
    return f;
}

inline RaceEntry* make_race(int length, int total, int lake, int name, int i) {
    auto* r = new RaceEntry();
    r->setTotal(total);
    r->fishCount = 1;
    // One fish carries the whole total, so the species figures agree with fishCount and the total.
    // The index stays within 1 to 32.
    r->speciesCounts[1 + i % 32] = 1;
    r->speciesWeight[1 + i % 32] = total;
    r->gameLength = length;
    r->lake = lake;
    r->name = name;
    r->gameVersion = 1.9f;
    r->realDate = {1 + i % 28, 1 + i % 12, 2020 + i % 6, i % 24, i % 60};
    return r;
}

// The full database: 20 fish per lake and species, 20 per profile and
// species, 20 competitions per lake and length, 5 per profile and length.
inline void fill_full(Records& db) {
    pv_srand(1);
    for (int l = 0; l < LAKES; ++l) {
        auto* lk = new LakeEntry();
        lk->id = l;
        lk->name = "Lake " + std::to_string(l);
        db.lakes.append(lk);
    }
    auto* guest = new NameEntry();
    // The number matches the name argument below: 0 for Guest, 1 to 10 for the profiles.
    guest->id = 0;
    guest->name = "Guest";
    db.names.append(guest);
    for (int p = 1; p <= PROFILES; ++p) {
        auto* n = new NameEntry();
        n->id = p;
        n->name = "Profile " + std::to_string(p);
        n->profileId = 1000 + p;
        db.names.append(n);
    }
    int i = 0;
    // 60 x 32 x 20 gives 38,400 fish, weighing 5000 down to 4810.
    for (int l = 0; l < LAKES; ++l)
        for (int s = 1; s <= 32; ++s)
            for (int k = 0; k < 20; ++k, ++i)
                db.fish.append(make_fish(s, 5000 - 10 * k, l, 0, i));
    // These 6,400 fish all lie on lake 0 and weigh 100 to 119, below every Guest fish there, so
    // the lake's twenty heaviest of a species stay Guest's.
    for (int p = 1; p <= PROFILES; ++p)
        for (int s = 1; s <= 32; ++s)
            for (int k = 0; k < 20; ++k, ++i)
                db.fish.append(make_fish(s, 100 + k, 0, p, i));
    for (int l = 0; l < LAKES; ++l)
        for (int len : LENGTHS)
            for (int k = 0; k < 20; ++k, ++i)
                db.races.append(make_race(len, 20000 - 100 * k, l, 0, i));
    // Adds 400 competitions to the 9,600 above, again on lake 0 with totals far below Guest's
    // 18100 to 20000.
    for (int p = 1; p <= PROFILES; ++p)
        for (int len : LENGTHS)
            for (int k = 0; k < 5; ++k, ++i)
                db.races.append(make_race(len, 100 + k, 0, p, i));
    db.modified = 1;
}

} // namespace records_bench
