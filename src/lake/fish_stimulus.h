#pragma once
// A stimulus: a record at a lake point telling the fish that something of a
// kind and strength is there. Area lists and the populations that perceive
// it share one stimulus; it is freed when the last of them lets it go.

#include <cstdint>
#include <memory>

#include "lake/fish_species.h"

enum FishStimulusKind : int32_t {
    STIMULUS_DRILLING = 2,
    STIMULUS_WEED_BOTTOM = 3,
    STIMULUS_STONY_BOTTOM = 4,
    STIMULUS_STONY_BOTTOM_2 = 5,
    STIMULUS_PLAIN_BOTTOM = 6,
    STIMULUS_LURE_NOISE = 8,
    STIMULUS_PRESENCE = 9,
    STIMULUS_FEEDING_AREA = 10,
    STIMULUS_DRILLING_SLIPPERY = 11,
};

struct FishStimulus {
    int32_t owner = -1; // id of the population that made it
    int32_t kind = 0;
    int32_t bottomDepth = 0;
    double strength = 0.0;
    double unused = 0.0;
    int32_t x = 0, y = 0, depth = 0;
    int32_t species = 0;
    int8_t interest[FISH_SPECIES_COUNT] = {}; // 0: the species ignores it
    int32_t noiseStrength = 0;
    int32_t holders = 0; // populations that perceived it in this cycle
};

using FishStimulusRef = std::shared_ptr<FishStimulus>;

inline FishStimulusRef make_fish_stimulus() {
    return std::make_shared<FishStimulus>();
}
