/*
 * Answers the challenge's questions about a catch bag through a constant table of functions that
 * read the pussi they are given. The table is static, so the pointer handed out stays valid and
 * must not be freed. Its entries are matched by position and must keep the order of the fields in
 * ChallengeBagOps.
 */
#include "people/challenge_bags.h"

#include "career/challenge/challenge_game.h"
#include "core/list.h"
#include "people/pussi.h"

namespace {

// A species outside the range counts as 0 and never indexes the counters.
int32_t species_count(pussi* bag, int32_t species) {
    return species >= 0 && species < PUSSI_SPECIES_COUNT ? bag->counters[species] : 0;
}

int32_t counted_fish(pussi* bag) {
    return bag->counters[PUSSI_COUNTER_FISH];
}

int32_t total_weight(pussi* bag) {
    return bag->counters[PUSSI_COUNTER_WEIGHT];
}

int32_t heaviest(pussi* bag) {
    int32_t species = 0;
    return bag->biggest(&species);
}

int32_t species_weight(pussi* bag, int32_t species) {
    return bag->species_weight(species);
}

int32_t species_heaviest(pussi* bag, int32_t species) {
    return bag->species_biggest(species);
}

int32_t heaviest_sum(pussi* bag, int32_t n) {
    if (n <= 0) return 0;
    List top;
    bag->top_fish(-1, &top, n);
    int32_t sum = 0;
    // Walks between the list's two end nodes, which carry no fish, so an empty list sums to 0.
    for (ListNode* node = top.head->next; node != top.tail; node = node->next)
        sum += static_cast<CatchEntry*>(node->item)->weight;
    top.clear();
    return sum;
}

int32_t species_kinds(pussi* bag) {
    return bag->species_count();
}

bool catch_in_rect(pussi* bag, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return bag->has_catch_in_rect(x0, y0, x1, y1);
}

void distinct_tackle(pussi* bag, int32_t* lures, int32_t* rods, int32_t* baits, int32_t* mask) {
    bag->count_distinct_tackle(lures, rods, baits, mask);
}

const ChallengeBagOps kOps = {
    species_count,    counted_fish, total_weight,  heaviest,      species_weight,
    species_heaviest, heaviest_sum, species_kinds, catch_in_rect, distinct_tackle,
};

} // namespace

const ChallengeBagOps* people_challenge_bag_ops() {
    return &kOps;
}
