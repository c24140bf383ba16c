#pragma once
// A played hard cup for the benchmarks: 15 players, 10 races all finished,
// 50 fish in each bag, drawn from a seed.

#include "career/cups/cup.h"
#include "core/random.h"
#include "people/pussi.h"

inline Cup* played_hard_cup(int seed) {
    pv_srand(static_cast<uint32_t>(seed));
    auto* cup = new Cup();
    cup->difficulty = 2;
    for (int r = 0; r < 10; ++r)
        cup->addRace(1 + r, 1 + r % 5, 0, 9, 0, "Haukilahti", "Haukilahti.ves", 1.0, 1, 0)
            ->finished = 1;
    for (int p = 0; p < 15; ++p)
        cup->addPlayer(p == 0 ? "Pelaaja" : "Kilpailija", 1 + p, p == 0, 5, 0, 0);
    for (CupPlayer* p : cup->players)
        for (CupRaceResult* r : p->results) {
            r->state[0] = 0;
            for (int f = 0; f < 50; ++f)
                r->bags[0]->add_catch(1 + random_int(12), 50 + random_int(2000), true);
        }
    return cup;
}
