/*
 * Supplies the default g_cupRaces object and the null-tolerant team cup test.
 */
#include "career/cup_races_standin.h"

#include "career/cup_standin.h"

namespace {
CupRaces g_noRaces;
}

CupRaces* g_cupRaces = &g_noRaces;

bool CupRaces::isTeamCup(Cup* cup) {
    return cup && cup->teamFlag == 1;
}
