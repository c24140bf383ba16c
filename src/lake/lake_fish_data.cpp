// The lake build's fish step: the scrambled "DATA1" and "DATA2" blocks of
// the lake file handed to the lake's fish, over the lake's area grid.
#include <cstring>
#include <string>

#include "core/data_file.h"
#include "lake/lake.h"

namespace {

// A descrambled fish block and its read status.
std::vector<uint8_t> fish_block(const char* path, const char* name, const char* key, int* status) {
    std::vector<uint8_t> block = lake_file_read_block(path, name, status);
    if (!lake_block_returned(*status)) return {};
    reverse_and_xor(block.data(), static_cast<int64_t>(block.size()), key,
                    static_cast<int64_t>(std::strlen(key)));
    return block;
}

// The lake file's name without folder and extension.
std::string base_name(const char* path) {
    std::string name = path;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

} // namespace

void lake::load_fish_data(const char* path, bool* damaged) {
    std::vector<FishArea> grid(areas.size());
    for (size_t a = 0; a < areas.size(); ++a) {
        grid[a].x0 = areas[a].x0, grid[a].x1 = areas[a].x1;
        grid[a].y0 = areas[a].y0, grid[a].y1 = areas[a].y1;
    }
    fish.setAreaGrid(areasX, areasY, grid);

    FishDataSource source;
    source.baseName = base_name(path);
    source.displayName = display_name();
    source.saveCounters[0] = saveCounter[0];
    source.saveCounters[1] = saveCounter[1];
    source.data1 = fish_block(path, lake_block::DATA1, LAKE_DATA1_KEY, &source.data1Status);
    source.data2 = fish_block(path, lake_block::DATA2, LAKE_DATA2_KEY, &source.data2Status);
    const std::vector<FishWeightTables>* keptTables =
        kept_ && kept_->fishKept ? &kept_->fishTables : nullptr;
    fish.load_fish_data(
        source, [this](double value) { set_progress(value); }, damaged, keptTables);
    fish.simulationOn = true;
    loadedPopulations_.clear();
    for (const auto& population : fish.populations)
        loadedPopulations_.push_back(population.get());
}

void lake::roll_fish_preferences() {
    // The populations rate the lures of the lake's own tackle box, whose
    // appeals the lake's percentages have set.
    LureTraits traits[LURE_COUNT];
    const LureTraits* lures[LURE_COUNT] = {};
    for (int32_t id = 0; id < LURE_COUNT; ++id) {
        if (!referenceTackle.lures[id]) continue;
        lure_traits_of(*referenceTackle.lures[id], &traits[id]);
        lures[id] = &traits[id];
    }
    fish.roll_fish_preferences(lures, LURE_COUNT);
}

void lake_roll_fish_preferences() {
    if (g_lake) g_lake->roll_fish_preferences();
}
