/*
 * Turns a race's stored settings into a Game and, if asked, fills it with the cup players' saved
 * results. cup_race_standings builds such a game only to compute points and placings, copies them
 * out and deletes it.
 */
#include "session/cup_race_game.h"

#include <cstdio>

#include "career/cups/cup.h"
#include "lake/lake.h"
#include "session/game.h"
#include "session/player.h"

namespace {

constexpr int32_t kPracticeSeconds = 86400;
constexpr int32_t kCountdownSeconds = 5;

} // namespace

// The caller owns the returned game. Null means no cup or no such race.
Game* cup_create_race_game(Cup* cup, int32_t raceIndex, bool withPlayers) {
    CupRace* race = cup ? cup->race(raceIndex) : nullptr;
    if (!race) return nullptr;
    auto* game = new Game();
    // Easy cups keep their catches out of the records.
    if (cup->difficulty == 0) game->recordsDisabled = 1;
    if (cup->isTeamCup()) game->teamCaptain = 1;
    if (withPlayers)
        for (CupPlayer* p : cup->players) {
            CupRaceResult* r = p->result(raceIndex);
            if (!r) continue;
            game->addCupPlayer(r->bags[0], r->counts(), p->id, cup);
        }
    int32_t factor = 1;
    const int32_t kind = cup->scoringKind(&factor);
    // The cup's factor counts only in its last race: of five races, index 4 gets it and 0 to 3 get
    // 1.
    game->setGameType(race->gameType, kind, raceIndex == cup->raceCount() - 1 ? factor : 1);
    // Race type 0 lasts a day and has no countdown. For the others a length of 120 minutes becomes
    // 7200 seconds.
    if (race->gameType == 0)
        game->setLength(kPracticeSeconds, 0, true);
    else
        game->setLength(race->length * 60, kCountdownSeconds, true);
    // Decimal hours: 13:30 becomes 13.5. Dividing by 60.0 rather than 60 keeps the minutes.
    game->startHour = game->hourOfDay = race->hour + race->minute / 60.0;
    game->seasonMonth = cup_game_month(race->month);
    game->seasonDay = race->day;
    if (g_lake && game->seasonMonth <= 7 && race->day >= 1 && race->day <= 30) {
        g_lake->fish.month = game->seasonMonth;
        g_lake->fish.day = race->day;
    }
    std::snprintf(game->lakeName, sizeof game->lakeName, "%s", race->lakeDisplayName);
    // The race's weather, stepped a little, with the change that follows it
    // as a single game has.
    game->scheduleWeather(nullptr, true, true);
    game->startAreaIndex = race->startPlace;
    game->scheduleWeather(&race->weather, true, true);
    return game;
}

// players must not be null, while teams may be. Both are appended to, not cleared, and a false
// result adds nothing.
bool cup_race_standings(Cup* cup, int32_t raceIndex, std::vector<CupRaceStanding>* players,
                        std::vector<CupTeamStanding>* teams) {
    Game* game = cup_create_race_game(cup, raceIndex, true);
    if (!game) return false;
    game->computeStandings(false, teams != nullptr);
    for (ListNode* n = game->standings.head->next; n != game->standings.tail; n = n->next) {
        auto* p = static_cast<Player*>(n->item);
        players->push_back({p->cupPlayerIndex, p->points, p->bonusPoints, p->place});
    }
    if (teams)
        for (ListNode* n = game->teams.head->next; n != game->teams.tail; n = n->next) {
            auto* t = static_cast<PlayerTeam*>(n->item);
            teams->push_back({t->name(), t->points, t->bonusPoints, t->place});
        }
    delete game;
    return true;
}
