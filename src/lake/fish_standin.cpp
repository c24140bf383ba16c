/*
 * Walks the two fish blocks of a lake file to move the load's progress and to notice damage; the
 * records are split, counted and dropped. The bite-curve functions just set flags, without opening
 * a file.
 */
#include "lake/fish_standin.h"

#include "core/data_file.h"
#include "core/thread_task.h"
#include "lake/lake.h"

namespace {

// Descrambles a fish block and returns its records.
std::vector<std::vector<uint8_t>> fish_records(const char* path, const char* name, const char* key,
                                               size_t keyLength, bool* damaged) {
    // A block that was not returned gives an empty list and leaves *damaged alone. One with a bad
    // checksum sets the flag, but is still descrambled and split.
    int status = 0;
    std::vector<uint8_t> block = lake_file_read_block(path, name, &status);
    if (!lake_block_returned(status)) return {};
    if (status == DATAFILE_BAD_CHECKSUM) *damaged = true;
    reverse_and_xor(block.data(), static_cast<int64_t>(block.size()), key,
                    static_cast<int64_t>(keyLength));
    return lake_block_records(block.data(), block.size());
}

} // namespace

int32_t fish_species_text_id(int32_t species) {
    return species >= 1 && species <= 32 ? 1008 + species - 1 : 0;
}

int bite_curves_read(BiteCurves* curves, const char*) {
    curves->fromFile = 1;
    curves->present = 1;
    return 0;
}

void bite_curves_make_default(BiteCurves* curves) {
    curves->fromFile = 0;
    curves->present = 1;
}

void bite_curves_free(BiteCurves* curves) {
    curves->present = 0;
}

void lake_load_fish_data(lake* target, const char* path, bool* damaged) {
    const auto units =
        fish_records(path, lake_block::DATA1, LAKE_DATA1_KEY, sizeof LAKE_DATA1_KEY - 1, damaged);
    // The step is 20 divided by the record count: four records report 65, 70, 75 and 80. With no
    // records the loop is skipped and the fixed 80 below closes the gap.
    double progress = 60.0;
    for (size_t i = 0; i < units.size(); ++i) {
        progress += 20.0 / static_cast<double>(units.size());
        target->set_progress(progress);
    }
    target->set_progress(80.0);
    const auto areas =
        fish_records(path, lake_block::DATA2, LAKE_DATA2_KEY, sizeof LAKE_DATA2_KEY - 1, damaged);
    progress = 80.0;
    for (size_t i = 0; i < areas.size(); ++i) {
        progress += 5.0 / static_cast<double>(areas.size());
        target->set_progress(progress);
    }
}

void lake_free_fish_data(lake* target) {
    target->populations.clear();
    target->feedingAreas.clear();
    target->feedingStimuli.clear();
}
