// Fuzzes the per-lake fish cache: the whole file through the checked reader,
// its identification against a lake, and every population block into a
// population's weight tables. Traps when a filled table count leaves 0..500
// or a refused block changed the population.
#include <cstdint>
#include <cstring>
#include <vector>

#include "lake/checked_data_file.h"
#include "lake/lake_fish.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<CheckedDataEntry> entries;
    const bool readable = read_checked_data_memory(bytes, &entries);
    if (!readable && !entries.empty()) __builtin_trap();
    FishDataSource lake;
    lake.displayName = "Testilampi";
    lake.saveCounters[0] = 1;
    lake.saveCounters[1] = 3;
    bool damaged = false;
    fish_cache_matches(entries, lake, &damaged);
    // Blocks are read whatever the header says, to reach the block reader.
    std::vector<CheckedDataEntry> blocks = entries;
    blocks.push_back(CheckedDataEntry{"PU_raw", bytes, 0});
    for (const CheckedDataEntry& e : blocks) {
        FishPopulation p;
        uint16_t before[3][WEIGHT_TABLE_SIZE];
        std::memcpy(before, p.weightTables, sizeof before);
        const int32_t counts[3] = {p.weightCounts[0], p.weightCounts[1], p.weightCounts[2]};
        if (fish_cache_fill(&p, e.data)) {
            for (int k = 0; k < 3; ++k)
                if (p.weightCounts[k] < 0 || p.weightCounts[k] > WEIGHT_TABLE_SIZE)
                    __builtin_trap();
            const int32_t w = p.drawWeight();
            if (w < 0 || w > MAX_FISH_WEIGHT) __builtin_trap();
        } else {
            if (std::memcmp(before, p.weightTables, sizeof before) != 0) __builtin_trap();
            for (int k = 0; k < 3; ++k)
                if (p.weightCounts[k] != counts[k]) __builtin_trap();
        }
    }
    return 0;
}
