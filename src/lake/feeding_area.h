#pragma once
// Feeding areas (one per "DATA2" record of a lake file): circles where the
// fish find food, with a value per season month and an interest per
// species; the fish cycle scatters stimuli over them. Also the split of the
// water column into the upper, middle and bottom layers.

#include <cstdint>
#include <vector>

#include "lake/fish_species.h"
#include "lake/fish_stimulus.h"

constexpr int32_t FEEDING_AREA_MARKER = 1234567;

struct FeedingArea {
    int32_t x = 0, y = 0;
    int32_t depth = 0;
    int32_t radius = 2000;
    int32_t strength = 0; // 0: draws no school to roam in it
    double monthValues[8] = {};
    int32_t interest[FISH_SPECIES_COUNT] = {};
};

// Radius 2000, strength 0, month values 1.0, interest 10 for every species in use.
void feeding_area_init(FeedingArea* area);
// Fills the area from a decoded record of either layout; fields the record
// does not hold (or a marked record of an unknown version) keep their
// values. Returns 0.
int feeding_area_read(FeedingArea* area, const uint8_t* record, size_t size);
// A feeding-area stimulus at a random point of the circle; the month's value
// blended toward the next month's by the day fraction (month 7 unblended).
FishStimulusRef feeding_area_make_stimulus(const FeedingArea& area, double dayFraction,
                                           int32_t month);

// Shares in percent of the upper, middle and bottom layers at a lure depth
// over a bottom depth.
void depth_layer_split(int32_t bottomDepth, int32_t lureDepth, int32_t* upper, int32_t* middle,
                       int32_t* bottom);
