// Fuzzes the weight tables built from a decoded population record of a lake
// file (fuzz_fish_records fuzzes the record readers alone, far faster), and
// the same bytes as a feeding-area record. Besides crashes it traps on broken promises: a table
// count outside 0..500, a drawn weight outside 0..65535 g, a habitat of more
// than one shape, or a table build that does not end within its time bound.
#include <chrono>
#include <cstdint>

#include "lake/feeding_area.h"
#include "lake/fish_population.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    FishPopulation p;
    const auto start = std::chrono::steady_clock::now();
    const int result = p.loadRecord(data, size, true);
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) __builtin_trap();
    if (result != 0 && result != -1) __builtin_trap();
    if (p.habitat.size() > 1) __builtin_trap();
    for (int t = 0; t < 3; ++t)
        if (p.weightCounts[t] < -1 || p.weightCounts[t] > WEIGHT_TABLE_SIZE) __builtin_trap();
    for (int i = 0; i < 64; ++i) {
        const int32_t w = p.drawWeight();
        if (w < 0 || w > MAX_FISH_WEIGHT) __builtin_trap();
    }
    if (!p.guardsHold()) __builtin_trap();

    FeedingArea area;
    feeding_area_init(&area);
    if (feeding_area_read(&area, data, size) != 0) __builtin_trap();
    return 0;
}
