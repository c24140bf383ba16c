#pragma once
// The one running competition or free game (g_game, null outside a game):
// its rules and scoring, its clock with the start countdown, the season and
// time of day, the weather, the participants and teams, the areas of an
// area game and its links to the lake and the HUD.
//
// The clock is in hundredths of a second and counts down to 0; lengths and
// countdowns are given in seconds; times of day are hours.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/list.h"
#include "core/timer.h"
#include "icewin/hole_view_hud.h"
#include "lake/lake_game.h"
#include "lake/weather.h"
#include "people/people_game.h"
#include "session/player.h"

class Cup;
class GameArea;
class GameHud;
class sprite;
class ThreadTask;
class human;
class lake;
class pussi;

constexpr int32_t GAME_TYPE_COUNT_ALL = 30;
constexpr int32_t GAME_SPECIES_SLOTS = 33; // species 1..32; slot 0 carries nothing
constexpr int32_t GAME_PLACE_POINTS = 30;

// Countdown state codes (a positive countdown is the hundredths left).
constexpr int32_t COUNTDOWN_RUN_OUT = -5;       // play starts at the next check
constexpr int32_t COUNTDOWN_PAUSED_AT_END = -2; // paused exactly at -5
constexpr int32_t COUNTDOWN_STARTED = -10;
constexpr int32_t COUNTDOWN_NONE = -200;

// Score units.
constexpr int32_t RESULT_GRAMS = 0;
constexpr int32_t RESULT_PIECES = 1;
constexpr int32_t RESULT_BIGGEST_GRAMS = 2;
constexpr int32_t RESULT_SPECIES = 3;

struct ScoringParameters {
    double weightFactor[GAME_SPECIES_SLOTS] = {};
    double countFactor[GAME_SPECIES_SLOTS] = {};
    double topFishFactor[GAME_SPECIES_SLOTS] = {};
    double tieBreakFactor[GAME_SPECIES_SLOTS] = {};
    double speciesCountFactor = 0.0;
    int32_t topFishCount = 0;  // N heaviest fish add to the score
    int32_t tieBreakDepth = 0; // 0 none, else 3
    int32_t placePoints[GAME_PLACE_POINTS] = {};
    int32_t speciesPresentPoints[GAME_SPECIES_SLOTS] = {};
    int32_t perFishPoints[GAME_SPECIES_SLOTS] = {};
    int32_t perGramPoints[GAME_SPECIES_SLOTS] = {};
    int32_t heavyFishPoints = 0;
    int32_t heavyFishCount = 0; // M
    int32_t biggestFishBonus = 0;
    int32_t mostSpeciesBonus = 0;
    int32_t resultKind = RESULT_GRAMS;

    // A species carries a weight, count or top-fish factor.
    bool scores(int32_t s) const {
        return weightFactor[s] != 0 || countFactor[s] != 0 || topFishFactor[s] != 0;
    }
};

class Game : public LakeGame, public PeopleGame, public HoleViewGame {
public:
    Game();
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- clock (game.cpp) ----
    int setLength(int32_t lengthSeconds, int32_t countdownSeconds, bool remember);
    // A network client takes the host's clock when it differs by half a
    // second or more; the value is clamped to the game's length.
    int adjustClock(int32_t hostClock);
    // Starts play once the countdown has run out; true while it runs.
    bool updateCountdown() override;
    // The per-frame step: seconds left, 0 once the clock has run out (or a
    // practice game has reached the night). Virtual for the application's
    // test fake.
    virtual int update();

    // ---- participants (game.cpp) ----
    Player* addHuman(human* person, int32_t cupPlayerIndex, Cup* cup) override;
    Player* addCupPlayer(pussi* bag, bool qualified, int32_t cupPlayerIndex, Cup* cup);
    int removeHuman(human* person, bool announce);
    Player* findPlayerByCupIndex(int32_t index);
    Player* findPlayerByName(const char* name);
    Player* findPlayerByHuman(const human* person);
    human* findHumanOfTeam(const char* teamName) override;
    void collectTeammates(List* out, human* person) override;
    PlayerTeam* findOrAddTeam(const char* name);
    human* nearestHuman(int32_t x, int32_t z, int32_t* distanceOut) override;
    int32_t collectHumansNear(int32_t x, int32_t z, int32_t halfSize, List* out) override;
    human* humanAt(int32_t x, int32_t z, int32_t halfSize) override;
    bool participantStanding(const human* person, int32_t* score, bool* qualified) override;
    int qualifyOnStartArea();
    int32_t countOnStartArea();

    // ---- end of game (game_save.cpp) ----
    // Progress of the records save on its worker, 100 when done; a save
    // whose worker could not start reports -1.
    int saveResultsAsync(int32_t flag, int32_t removeKey, int32_t storeKey);
    // 0, or -1 when a catch bag failed its consistency check.
    int storeCatchesInRecords(int32_t flag, int32_t removeKey, int32_t storeKey);
    int storeHostDailyRecords(int32_t flag);

    // ---- game types and scoring (game_scoring.cpp) ----
    int setGameType(int32_t type, int32_t mode, int32_t multiplier);
    int computeStandings(bool countAllFlag, bool withTeams) override;
    void scoreBagValues(bool teams);
    void scoreTopFish(bool teams);
    void scoreSpeciesCount(bool teams);
    void scoreFishCounts(bool teams);
    void assignPlaces(bool teams);
    Player* findBiggestScoredFish(int32_t* speciesOut, int32_t* weightOut, bool teams);
    int32_t bagValue(pussi* bag);
    void collectScoringFish(Player* participant, List* out, int32_t n);

    // ---- what the bound lake reads (game_lake.cpp) ----
    const WeatherState* lakeWeather() const override { return &weather; }
    bool nextCloudChange(int32_t* cloudiness, int32_t* ms) const override;
    int32_t lakeGameType() const override { return gameType; }
    int32_t lakeStartPlace() const override { return startAreaIndex; }
    double lakeHourOfDay() const override { return hourOfDay; }
    int32_t peopleOnStartPlace() override { return countOnStartArea(); }
    int32_t peopleStatesNear(int32_t x, int32_t y, int32_t halfSize,
                             std::vector<int32_t>* states) override;
    bool currentAreaCorners(int32_t corners[4][2]) const override;

    // ---- what the ice-hole view reads (game_lake.cpp) ----
    bool isTeamCaptainGame() const override { return teamCaptain != 0; }
    void toggleMap(int32_t map) override;
    int32_t precipitation() const override { return weather.precipitation; }
    bool isAreaGame() const override { return PeopleGame::isAreaGame(); }
    bool inCurrentArea(int32_t x, int32_t z) const override;

    // ---- weather (game_weather.cpp) ----
    int scheduleWeather(const WeatherState* record, bool step, bool addVariant);
    void updateWeather();
    int syncWeatherSchedule(int32_t keep, int32_t secondsToNext);
    void clearWeatherSchedule();
    // Replaces the queue with changes read from a message (see
    // weather_changes_read); false leaves the queue as it was.
    bool receiveWeatherChanges(const void* data, size_t size);

    // ---- areas of the area games (game_areas.cpp) ----
    // Whether the point lay in the area active at a time of day (a catch's).
    bool wasInAreaAt(int32_t x, int32_t z, double gameHour) override;
    // Plans the areas on the bound lake, replacing any planned before; -1
    // without a lake.
    int planAreas();
    // Replaces the areas by copies of the given ones (the caller keeps its
    // list) and makes the first current; none for null or an empty list.
    void setAreas(List* newAreas);
    // Takes the areas of a PLAN_SEGMENTS_MSG body (from offset 12); the
    // number of areas read, -1 for a body without a count.
    int32_t receiveAreas(const uint8_t* body, size_t size);
    // Announces the current area; with notifyFishermen (and not on a network
    // client) the computer fishermen look for a spot in it.
    void activateArea(bool notifyFishermen);

    int32_t secondaryMultiplier = 1;
    int32_t lastReportedClock = 0;
    uint8_t recordsDisabled = 0;
    uint8_t mapSwitch[2] = {0, 0}; // the lake map and the depth map; one at most
    List weatherQueue;             // WeatherChange
    TimerHandle weatherTimer = 0;
    int32_t ambienceSound = 0;
    int32_t defaultLength = 60;   // seconds
    int32_t defaultCountdown = 5; // seconds
    int32_t countdown = 500;
    List standings; // Player; re-sorted by computeStandings
    List teams;     // PlayerTeam
    List areas;     // GameArea, in order of time; owned
    char lakeName[200] = "NoFile";
    GameHud* hud = nullptr;
    int32_t weatherTimerOutput = -1;
    ScoringParameters scoring;
    sprite* startMarker = nullptr; // registered in the animated-sprite registry
    TimerHandle clockTimer = 0;
    int32_t lastQualificationSecond = -1;
    int32_t startDate[5] = {2000, 1, 1, 9, 0}; // year, month, day, hour, minute

    // The records-save worker while it exists.
    ThreadTask* saveTask = nullptr;

private:
    void startPlay();
    void takeStartDate();
    void replaceClockTimer(int32_t from, int32_t to, int32_t durationMs, bool paused,
                           int32_t* output);
    void challengeReturnGoal();
    void applyDaylight();
    void applyTimeOfDay();
    void switchArea();
    // The list of participants or of teams.
    List& entries(bool teamsList) { return teamsList ? teams : standings; }
};

extern Game* g_game;

// Binds the current lake to the current game.
void game_attach_lake();
void game_pause();
void game_resume();
void game_run_to_end();
Player* game_find_local_player();
human* game_first_local_human();
human* game_human_at(int32_t index);
bool game_has_team_play();

// The localised name of a game type (text 389 + type), or the English one.
const char* game_type_name(int32_t type, bool english);
// The unit word after a score of a result kind.
const char* score_unit_text(int32_t kind, int32_t value);

// The first game step of the program run that found a challenge level being
// played (0 none yet); never reset.
extern uint32_t g_challengeReturnStamp;
extern uint8_t g_challengeReturnStamped;
