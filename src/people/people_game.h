#pragma once
// What the people on the ice read and ask of the game they take part in. The
// game (Game) is the one implementation: it keeps these values up to date
// and answers the questions; the people reach nothing else of the session.

#include <cstdint>

#include "core/list.h"
#include "lake/game_area.h"
#include "lake/weather.h"

class Cup;
class Player;
class human;
class lake;

class PeopleGame {
public:
    virtual ~PeopleGame() = default;

    bool isAreaGame() const { return gameType == 28 || gameType == 29; }

    // Enters a human as a participant.
    virtual Player* addHuman(human* person, int32_t cupPlayerIndex, Cup* cup) = 0;
    virtual human* nearestHuman(int32_t x, int32_t z, int32_t* distanceOut) = 0;
    virtual int32_t collectHumansNear(int32_t x, int32_t z, int32_t halfSize, List* out) = 0;
    virtual human* humanAt(int32_t x, int32_t z, int32_t halfSize) = 0;
    virtual human* findHumanOfTeam(const char* teamName) = 0;
    virtual void collectTeammates(List* out, human* person) = 0;
    // Starts play once the countdown has run out; true while it runs.
    virtual bool updateCountdown() = 0;
    virtual int computeStandings(bool countAllFlag, bool withTeams) = 0;
    // The score of a human's participant and whether it has qualified;
    // false when the human takes no part.
    virtual bool participantStanding(const human* person, int32_t* score, bool* qualified) = 0;
    // Whether the point lay in the area active at a time of day (a catch's).
    virtual bool wasInAreaAt(int32_t x, int32_t z, double gameHour) = 0;

    GameArea* currentArea = nullptr; // the active area of an area game
    WeatherState weather;
    uint8_t teamCaptain = 0;
    int32_t gameType = 1;
    int32_t clock = 6000; // hundredths of a second left
    List birds;
    List joinOrder; // the participants in the order they came
    int32_t startAreaIndex = 0;
    double startHour = 12.0;
    double hourOfDay = 12.0;
    int32_t seasonMonth = 3;
    int32_t seasonDay = 15;
    lake* boundLake = nullptr;
};

// The game being played; null outside one. The session fills it.
extern PeopleGame* (*g_currentPeopleGame)();
