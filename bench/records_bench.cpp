// The records database at its full size: what pruning keeps with 60 lakes
// and 10 profiles (about 45,000 fish and 10,000 competitions), against a
// small one of 1,000 entries. Load and save with pruning run on the
// results-save and start-up workers; rankNewCatch runs inside a play frame
// (16.7 ms at 60 frames a second), so its time is the one to hold against a
// frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/random.h"
#include "records/records.h"

namespace {

constexpr int LAKES = 60;
constexpr int PROFILES = 10;
constexpr int LENGTHS[8] = {600, 900, 1200, 1800, 2700, 3600, 5400, 7200};

std::string bench_folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/pv2_records_bench_XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return folder;
}

FishEntry* make_fish(int species, int weight, int lake, int name, int i) {
    auto* f = new FishEntry();
    f->species = species;
    f->setWeight(weight);
    f->lake = lake;
    f->name = name;
    f->gameVersion = 1.9f;
    f->realDate = {1 + i % 28, 1 + i % 12, 2020 + i % 6, i % 24, i % 60};
    return f;
}

RaceEntry* make_race(int length, int total, int lake, int name, int i) {
    auto* r = new RaceEntry();
    r->setTotal(total);
    r->fishCount = 1;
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
void fill_full(Records& db) {
    pv_srand(1);
    for (int l = 0; l < LAKES; ++l) {
        auto* lk = new LakeEntry();
        lk->id = l;
        lk->name = "Lake " + std::to_string(l);
        db.lakes.append(lk);
    }
    auto* guest = new NameEntry();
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
    for (int l = 0; l < LAKES; ++l)
        for (int s = 1; s <= 32; ++s)
            for (int k = 0; k < 20; ++k, ++i)
                db.fish.append(make_fish(s, 5000 - 10 * k, l, 0, i));
    for (int p = 1; p <= PROFILES; ++p)
        for (int s = 1; s <= 32; ++s)
            for (int k = 0; k < 20; ++k, ++i)
                db.fish.append(make_fish(s, 100 + k, 0, p, i));
    for (int l = 0; l < LAKES; ++l)
        for (int len : LENGTHS)
            for (int k = 0; k < 20; ++k, ++i)
                db.races.append(make_race(len, 20000 - 100 * k, l, 0, i));
    for (int p = 1; p <= PROFILES; ++p)
        for (int len : LENGTHS)
            for (int k = 0; k < 5; ++k, ++i)
                db.races.append(make_race(len, 100 + k, 0, p, i));
    db.modified = 1;
}

void fill_small(Records& db) {
    pv_srand(2);
    auto* lk = new LakeEntry();
    lk->name = "Lake 0";
    db.lakes.append(lk);
    auto* n = new NameEntry();
    n->name = "Guest";
    db.names.append(n);
    for (int i = 0; i < 800; ++i)
        db.fish.append(make_fish(1 + i % 32, 1000 + i, 0, 0, i));
    for (int i = 0; i < 198; ++i)
        db.races.append(make_race(LENGTHS[i % 8], 5000 + i, 0, 0, i));
    db.modified = 1;
}

std::string saved_file(bool full) {
    std::string path = bench_folder() + (full ? "/full.dat" : "/small.dat");
    if (!std::filesystem::exists(path)) {
        Records db(path.c_str());
        full ? fill_full(db) : fill_small(db);
        db.save(0);
    }
    return path;
}

void BM_RecordsLoad(benchmark::State& state) {
    bool full = state.range(0) != 0;
    std::string path = saved_file(full);
    int64_t entries = 0;
    for (auto _ : state) {
        Records db(path.c_str());
        db.load(0.0, 1.0, nullptr, 0);
        entries = db.fish.count + db.races.count;
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_RecordsLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecordsSaveWithPruning(benchmark::State& state) {
    bool full = state.range(0) != 0;
    std::string path = bench_folder() + (full ? "/save_full.dat" : "/save_small.dat");
    Records db(path.c_str());
    full ? fill_full(db) : fill_small(db);
    for (auto _ : state) {
        db.modified = 1;
        if (db.save(1) != 0) state.SkipWithError("save failed");
    }
    state.counters["entries"] = static_cast<double>(db.fish.count + db.races.count);
}
BENCHMARK(BM_RecordsSaveWithPruning)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RankNewCatch(benchmark::State& state) {
    Records db("unused.dat");
    fill_full(db);
    int species = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.rankNewCatch("Lake 0", species, 4950));
        delete static_cast<Entry*>(db.currentGameCatches.popBack());
        species = species % 32 + 1;
    }
    state.counters["fish"] = static_cast<double>(db.fish.count);
}
BENCHMARK(BM_RankNewCatch)->Unit(benchmark::kMicrosecond);

} // namespace
