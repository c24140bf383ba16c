#pragma once
// Stand-in for what the results and loading screens ask of the cup model
// until it is built: a cup without races, where nothing is stored. The
// operations are virtual so that the cup model (and the tests' fake cups)
// take its place through g_cupRaces.

#include <cstdint>
#include <vector>

class Cup;
class Game;
class pussi;

// One prize of a race: kind 0 by place (placeFrom..placeTo), 1 the biggest
// fish, 2 the most species.
struct CupPrizeSlot {
    int32_t kind = 0;
    int32_t placeFrom = 1;
    int32_t placeTo = 1;
    uint8_t active = 1;
};

class CupRaces {
public:
    virtual ~CupRaces() = default;
    virtual int32_t finishedRaces(Cup* cup) {
        (void)cup;
        return 0;
    }
    virtual int32_t raceCount(Cup* cup) {
        (void)cup;
        return 0;
    }
    // 0 easy, 1 medium, 2 hard.
    virtual int32_t difficulty(Cup* cup) {
        (void)cup;
        return 1;
    }
    virtual bool isTeamCup(Cup* cup);
    // A participant's result into its cup player's slot of the race: the
    // disqualified flag, a copy of the bag and the result-present flag.
    virtual void storeRaceResult(Cup* cup, int32_t cupPlayerIndex, int32_t race, bool disqualified,
                                 pussi* bag) {
        (void)cup, (void)cupPlayerIndex, (void)race, (void)disqualified, (void)bag;
    }
    // The prize slots of a race; null when it has none.
    virtual std::vector<CupPrizeSlot>* racePrizes(Cup* cup, int32_t race) {
        (void)cup, (void)race;
        return nullptr;
    }
    virtual void markRaceFinished(Cup* cup, int32_t race, bool prizesHandedOut) {
        (void)cup, (void)race, (void)prizesHandedOut;
    }
    virtual void markRaceStarted(Cup* cup, int32_t race) { (void)cup, (void)race; }
    // Prepares the next race's prizes (cup_award_race_prizes).
    virtual void awardRacePrizes(Cup* cup) { (void)cup; }
    // Gives every cup player the tackle of the cup's rules again.
    virtual void resetPlayersTackle(Cup* cup) { (void)cup; }
    // The last finished race's prizes still wait for the prize screen.
    virtual bool lastRacePrizesPending(Cup* cup) {
        (void)cup;
        return false;
    }
    // The game of a race from the cup's records (second argument 1: with the
    // results as stored); null when the cup cannot build it.
    virtual Game* createRaceGame(Cup* cup, int32_t race, int32_t withResults) {
        (void)cup, (void)race, (void)withResults;
        return nullptr;
    }
};

// Never null: the stand-in until something else is put in its place.
extern CupRaces* g_cupRaces;
