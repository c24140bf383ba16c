/*
 * Fills feeding areas from lake records, turns them into stimuli for the fish and splits the water
 * column into layer shares. An area needs its defaults before a record is read, because a read
 * keeps whatever the record does not supply. Each record layout is read into a copy that replaces
 * the area only when every field could be read.
 */
#include "lake/feeding_area.h"

#include "core/byte_reader.h"
#include "core/random.h"

void feeding_area_init(FeedingArea* area) {
    *area = FeedingArea{};
    for (double& v : area->monthValues)
        v = 1.0;
    // Species 0 is left out and keeps the interest 0 set by the assignment above.
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s)
        area->interest[s] = g_fishSpecies[s].inUse ? 10 : 0;
}

namespace {

void read_marked(FeedingArea* area, ByteReader& in) {
    in.skip(4);
    const int32_t version = in.i32();
    const int32_t n = in.i32();
    const int32_t zero = in.i32();
    // A refused header leaves the area as it was. The limit on n keeps the interest loop below
    // inside its array.
    if (!in.ok() || version < 1 || version > 2 || zero != 0 || n < 0 || n > FISH_SPECIES_COUNT)
        return;
    FeedingArea f = *area;
    f.x = in.i32();
    f.y = in.i32();
    f.depth = in.i32();
    in.skip(12);
    f.radius = in.i32();
    const int16_t strength = in.i16();
    // The field is present in both versions, but version 1 keeps the strength the area already
    // had.
    if (version == 2) f.strength = strength;
    in.skip(2);
    for (double& v : f.monthValues)
        v = in.f64();
    for (int s = 0; s < n; ++s)
        f.interest[s] = in.i32();
    if (in.ok()) *area = f;
}

void read_old(FeedingArea* area, ByteReader& in) {
    FeedingArea f = *area;
    f.x = in.i32();
    f.y = in.i32();
    f.depth = in.i32();
    f.radius = in.i32();
    for (double& v : f.monthValues)
        v = in.f64();
    in.skip(4);
    for (int old = 1; old <= 20; ++old) {
        const int32_t value = in.i32();
        const int32_t s = fish_species_from_old_number(old);
        // A value whose old number maps to no species in use is read all the same, so that the
        // next one is taken from the right place.
        if (fish_species_valid(s) && g_fishSpecies[s].inUse) f.interest[s] = value;
    }
    if (in.ok()) *area = f;
}

} // namespace

int feeding_area_read(FeedingArea* area, const uint8_t* record, size_t size) {
    ByteReader in(record, size);
    const int32_t first = in.i32();
    if (!in.ok()) return 0;
    // The old layout has no marker and its first number is already x, so the reader must go back
    // to the start.
    in.seek(0);
    if (first == FEEDING_AREA_MARKER)
        read_marked(area, in);
    else
        read_old(area, in);
    return 0;
}

FishStimulusRef feeding_area_make_stimulus(const FeedingArea& area, double dayFraction,
                                           int32_t month) {
    const int m = month < 0 ? 0 : (month > 7 ? 7 : month);
    double s = area.monthValues[m];
    // With month values 1.0 and 2.0 and a day fraction of 0.5, s becomes 1.5 and the strength 15.
    if (m < 7) s += (area.monthValues[m + 1] - s) * dayFraction;
    FishStimulusRef st = make_fish_stimulus();
    st->kind = STIMULUS_FEEDING_AREA;
    st->strength = 10.0 * s;
    double u, v;
    random_point_in_unit_disc(&u, &v);
    st->x = static_cast<int32_t>(area.x + area.radius * u);
    st->y = static_cast<int32_t>(area.y + area.radius * v);
    st->depth = area.depth;
    for (int k = 0; k < FISH_SPECIES_COUNT; ++k)
        st->interest[k] = static_cast<int8_t>(area.interest[k]);
    return st;
}

namespace {

void split_two(int32_t lo, int32_t hi, int32_t v, int32_t* shallow, int32_t* deep) {
    // Equal limits are handled first because the last branch divides by hi - lo. Between limits
    // 100 and 140 a depth of 110 gives deep 25 and shallow 75.
    if (lo == hi) {
        *shallow = *deep = 100;
    } else if (v < lo) {
        *shallow = 100, *deep = 0;
    } else if (v > hi) {
        *shallow = 0, *deep = 100;
    } else {
        *deep = static_cast<int32_t>(static_cast<double>(v - lo) / (hi - lo) * 100.0);
        *shallow = 100 - *deep;
    }
}

} // namespace

void depth_layer_split(int32_t bottomDepth, int32_t lureDepth, int32_t* upper, int32_t* middle,
                       int32_t* bottom) {
    const int32_t q25 = static_cast<int32_t>(0.25 * bottomDepth);
    const int32_t q35 = static_cast<int32_t>(0.35 * bottomDepth);
    const int32_t q75 = static_cast<int32_t>(0.75 * bottomDepth);
    const int32_t q85 = static_cast<int32_t>(0.85 * bottomDepth);
    *upper = *middle = *bottom = 0;
    // Water up to 130 deep counts as bottom only, and up to 250 it has no middle layer. At bottom
    // depth 400 the limits are 100, 140, 300 and 340, so a lure at 110 gets upper 75 and middle
    // 25.
    if (bottomDepth <= 130) {
        *bottom = 100;
    } else if (bottomDepth <= 250) {
        split_two(q25, q85, lureDepth, upper, bottom);
    } else if (lureDepth <= q35) {
        split_two(q25, q35, lureDepth, upper, middle);
    } else if (lureDepth <= q75) {
        *middle = 100;
    } else {
        split_two(q75, q85, lureDepth, middle, bottom);
    }
}
