// The list's costs: ascending walks ride the cursor cache, descending index
// access walks from the head each time; and sorting 10k items.
#include "core/list.h"
#include "core/random.h"
#include "core/sortable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Times walks and sorts of a List whose items live in a vector beside it. Filled builds both from
// a fixed seed, and each benchmark makes its own before the timed loop. The walks add up the keys
// and pass the sum to DoNotOptimize, so the reads cannot be dropped as dead code. The sorts change
// the list, so they call reshuffle with the clock paused before every pass.
struct Keyed : sortable {
    int32_t key = 0;
    double real = 0.0;
    int32_t intKey() override { return key; }
    double realKey() override { return real; }
    double value() { return real; }
};

struct Filled {
    std::vector<Keyed> items;
    List list;
    // The vector gets its full size here and must not grow afterwards: the list holds pointers to
    // its elements, and a reallocation would leave them dangling.
    explicit Filled(int n) : items(static_cast<size_t>(n)) {
        pv_srand(7);
        for (Keyed& k : items) {
            k.key = random_int(1 << 20);
            // The real key mirrors the integer one, so both kinds of sort order the same values; a
            // double holds any int32_t exactly.
            k.real = k.key;
            list.append(&k);
        }
    }
    void reshuffle() {
        pv_srand(7);
        int i = 0;
        // head and tail are end nodes without items, so the walk starts after one and stops before
        // the other. Node i gets items[i] back, which needs as many nodes as items.
        for (ListNode* n = list.head->next; n != list.tail; n = n->next, ++i) {
            Keyed* k = &items[static_cast<size_t>(i)];
            k->key = random_int(1 << 20);
            k->real = k->key;
            n->item = k;
        }
    }
};

void BM_ListAscendingSeek(benchmark::State& state) {
    Filled f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // 64 bits, since 10,000 keys near 1 << 20 add up to about 10.5 billion, beyond int32_t.
        int64_t sum = 0;
        for (int32_t i = 0; i < f.list.count; ++i)
            sum += static_cast<Keyed*>(f.list.seek(i)->item)->key;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListAscendingSeek)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ListFirstNextWalk(benchmark::State& state) {
    Filled f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int64_t sum = 0;
        f.list.first();
        for (int32_t i = 0; i < f.list.count; ++i, f.list.next())
            sum += static_cast<Keyed*>(f.list.current())->key;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListFirstNextWalk)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ListDescendingSeek(benchmark::State& state) {
    Filled f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = f.list.count - 1; i >= 0; --i)
            sum += static_cast<Keyed*>(f.list.seek(i)->item)->key;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListDescendingSeek)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ListDescendingSeekNear(benchmark::State& state) {
    Filled f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int64_t sum = 0;
        // The previous pass left off at index 0, so the cursor is first brought back to the end;
        // this seek is part of the timed work.
        f.list.seek(f.list.count - 1);
        for (int32_t i = f.list.count - 1; i >= 0; --i)
            sum += static_cast<Keyed*>(f.list.seekNear(i)->item)->key;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListDescendingSeekNear)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ListSortByKey10k(benchmark::State& state) {
    Filled f(10000);
    for (auto _ : state) {
        // Without a new shuffle, every pass after the first would sort a list already in order.
        state.PauseTiming();
        f.reshuffle();
        state.ResumeTiming();
        // Both bounds are inclusive indexes: 0 to 9999 here.
        f.list.quickSortByKeyAscending(0, f.list.count - 1);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ListSortByKey10k);

void BM_ListSortByRealKeyDescending10k(benchmark::State& state) {
    Filled f(10000);
    for (auto _ : state) {
        state.PauseTiming();
        f.reshuffle();
        state.ResumeTiming();
        f.list.quickSortByRealKeyDescending(0, f.list.count - 1);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ListSortByRealKeyDescending10k);

void BM_EntrySort10k(benchmark::State& state) {
    Filled f(10000);
    for (auto _ : state) {
        state.PauseTiming();
        f.reshuffle();
        state.ResumeTiming();
        sortable_sort_list<Keyed>(&f.list, f.list.count - 1, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EntrySort10k);

} // namespace
