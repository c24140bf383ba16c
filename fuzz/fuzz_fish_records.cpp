// Fuzzes the readers of the decoded lake-file records of the fish: a
// population record read without building its weight tables (the costly
// part, fuzzed by fuzz_fish_weight_tables), and the same bytes as a
// feeding-area record. Besides crashes it traps on broken promises: a
// result other than 0 or -1, a table count outside -1..500, a habitat of
// more than one shape, or broken guards.
#include <cstdint>

#include "lake/feeding_area.h"
#include "lake/fish_population.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    FishPopulation p;
    const int result = p.loadRecord(data, size, false);
    if (result != 0 && result != -1) __builtin_trap();
    if (p.habitat.size() > 1) __builtin_trap();
    for (int t = 0; t < 3; ++t)
        if (p.weightCounts[t] < -1 || p.weightCounts[t] > WEIGHT_TABLE_SIZE) __builtin_trap();
    if (!p.guardsHold()) __builtin_trap();

    FeedingArea area;
    feeding_area_init(&area);
    if (feeding_area_read(&area, data, size) != 0) __builtin_trap();
    return 0;
}
