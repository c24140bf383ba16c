#pragma once
// Stand-in for the fish of a lake until the fish subsystem replaces it: the
// species' text ids, the nine bite curves of data/nyky/data0.dat and the
// lake's fish-data step. The stand-in keeps no populations: it walks the
// fish blocks for the loader's progress.

#include <cstdint>

class lake;

constexpr int32_t BITE_CURVE_COUNT = 9;

// The nine bite curves every lake plays; the stand-in only knows whether
// they came from the file.
struct BiteCurves {
    uint8_t fromFile = 0;
    uint8_t present = 0;
};

// Text id of a species' name: 1008 + species - 1 for 1..32, else 0.
int32_t fish_species_text_id(int32_t species);

// Reads curves 1..9 from the bite-curve file (already checked); 0 or -1.
int bite_curves_read(BiteCurves* curves, const char* path);
void bite_curves_make_default(BiteCurves* curves);
void bite_curves_free(BiteCurves* curves);

// Reading step 14: "DATA1" and "DATA2" of the lake file, progress 60 to 80
// over the population records and 80 to 85 over the feeding areas. Sets
// *damaged for a block with a bad checksum.
void lake_load_fish_data(lake* target, const char* path, bool* damaged);
// Teardown: populations, feeding areas and their stimuli.
void lake_free_fish_data(lake* target);
