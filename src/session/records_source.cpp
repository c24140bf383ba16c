/*
 * Copies one participant's catches and the game's settings into a RaceResultsSource.
 * records_race_source checks its pointers, then take_list turns the entries of the bag's two catch
 * lists into RecordCatch values, and the totals, start data and weather follow. Both public
 * functions take the lake's name from lake_name_of, so they share one fallback.
 */
#include "session/records_source.h"

#include "lake/lake.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "people/pussi.h"
#include "session/game.h"

namespace {

RecordCatch record_catch(const CatchEntry* e) {
    RecordCatch c;
    c.species = e->species;
    c.weight = e->weight;
    c.gameTimeOfDay = e->gameHour;
    c.gameMonth = e->gameMonth;
    c.gameDay = e->gameDay;
    c.realTimeOfDay = e->realHour;
    c.realMonth = e->realMonth;
    c.realDay = e->realDay;
    c.realYear = e->realYear;
    c.x = e->x;
    c.y = e->y;
    c.depth = e->depth;
    c.lureGroup = e->lureGroup;
    c.lureIndex = e->lureIndex;
    c.baitItem = e->baitItem;
    c.baitLife = e->baitLife;
    c.rodSlot = e->rodSlot;
    c.holeIndex = e->holeIndex;
    return c;
}

// Appends in list order and keeps what out already holds. The walk runs between the head and tail
// sentinels, so an empty list adds nothing.
void take_list(List& list, std::vector<RecordCatch>* out) {
    for (ListNode* n = list.head->next; n != list.tail; n = n->next)
        out->push_back(record_catch(static_cast<CatchEntry*>(n->item)));
}

// The lake's display name, else the file name the game plays.
std::string lake_name_of(Game* game, lake* lk) {
    if (lk && lk->display_name()[0]) return lk->display_name();
    return game->lakeName;
}

} // namespace

bool records_race_source(Game* game, lake* lk, pussi* bag, human* h, RaceResultsSource* out) {
    // The lake and the human may be null, and a refused call leaves out unchanged.
    if (!game || !bag || !out) return false;
    RaceResultsSource& g = *out;
    take_list(bag->counted, &g.counted);
    take_list(bag->undersized, &g.undersized);
    // Entry 0 is not filled, and the smaller of the two species counts ends the loop.
    for (int32_t s = 1; s < RECORD_SPECIES_COUNT && s < PUSSI_SPECIES_COUNT; ++s) {
        g.speciesCount[s] = bag->counters[s];
        g.speciesWeight[s] = bag->species_weight(s);
    }
    g.fishCount = bag->counters[PUSSI_COUNTER_FISH];
    g.totalWeight = bag->counters[PUSSI_COUNTER_WEIGHT];
    g.humanName = h ? h->name : "";
    // A lake passed in wins over the one bound to the game.
    g.lakeName = lake_name_of(game, lk ? lk : game->boundLake);
    g.gameType = game->gameType;
    g.gameLength = game->defaultLength;
    g.startAreaId = game->startAreaIndex;
    g.startDate.year = game->startDate[0];
    g.startDate.month = game->startDate[1];
    g.startDate.day = game->startDate[2];
    g.startDate.hour = game->startDate[3];
    g.startDate.minute = game->startDate[4];
    g.seasonDay = game->seasonDay;
    g.seasonMonthIndex = game->seasonMonth;
    g.startHour = game->startHour;
    g.timeOfDay = game->hourOfDay;
    g.temperature = game->weather.temperature;
    g.cloudiness = game->weather.cloudiness;
    g.precipitation = game->weather.precipitation;
    g.windDirection = game->weather.windDirection;
    g.windSpeed = game->weather.windStrength;
    // 1 is a relay host, 2 a relay client, 0 neither; host is tested first.
    g.networkRole = relay_host() ? 1 : (relay_client() ? 2 : 0);
    return true;
}

bool records_current_lake_name(std::string* name) {
    if (!g_game || g_game->recordsDisabled || !name) return false;
    *name = lake_name_of(g_game, g_game->boundLake);
    return true;
}
