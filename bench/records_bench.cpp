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
#include "records_full_db.h"

namespace {

using namespace records_bench;

std::string bench_folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/pv2_records_bench_XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return folder;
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

// The full database merged into itself where half of its fish and
// competitions weigh a gram more: half are duplicates, half new. Held
// against BM_RecordsLoad/1 of the same file.
void BM_RecordsMerge(benchmark::State& state) {
    const std::string path = saved_file(true);
    const std::string otherPath = bench_folder() + "/half_new.dat";
    if (!std::filesystem::exists(otherPath)) {
        Records other(otherPath.c_str());
        fill_full(other);
        int n = 0;
        for (ListNode* node = other.fish.head->next; node != other.fish.tail; node = node->next)
            if (n++ % 2) {
                auto* f = static_cast<FishEntry*>(node->item);
                f->setWeight(f->weight() + 1);
            }
        for (ListNode* node = other.races.head->next; node != other.races.tail; node = node->next)
            if (n++ % 2) {
                auto* r = static_cast<RaceEntry*>(node->item);
                r->setTotal(r->total() + 1);
            }
        other.save(0);
    }
    int64_t taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Records target(path.c_str()), source(otherPath.c_str());
        target.load(0.0, 1.0, nullptr, 0);
        source.load(0.0, 1.0, nullptr, 0);
        const int64_t before = target.fish.count + target.races.count;
        state.ResumeTiming();
        if (!target.merge(&source, 0)) state.SkipWithError("merge refused");
        taken = target.fish.count + target.races.count - before;
    }
    state.counters["taken"] = static_cast<double>(taken);
}
BENCHMARK(BM_RecordsMerge)->Unit(benchmark::kMillisecond);

} // namespace
