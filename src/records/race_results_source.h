#pragma once
// What the records take of a finished game for one participant: the catches
// of the bag and the game's values, gathered by the game session
// (session/records_source.h) so the records never read the session's
// objects themselves.

#include <cstdint>
#include <string>
#include <vector>

#include "records/record_entry.h"

// One landed fish of a catch bag.
struct RecordCatch {
    int32_t species = 0;
    int32_t weight = 0;         // grams
    double gameTimeOfDay = 0.0; // hours; below 0: take the real time
    int32_t gameMonth = -1;     // 0..7 October..May; -1 outside a game
    int32_t gameDay = -1;
    double realTimeOfDay = 0.0; // hours
    int32_t realMonth = 1, realDay = 1, realYear = 2006;
    int32_t x = 0, y = 0, depth = 0; // lake units
    int32_t lureGroup = -1, lureIndex = -1;
    int32_t baitItem = -1;
    int32_t baitLife = -1;
    int32_t rodSlot = -1;
    int32_t holeIndex = -1;
};

struct RaceResultsSource {
    std::vector<RecordCatch> counted;
    std::vector<RecordCatch> undersized;
    int32_t speciesCount[RECORD_SPECIES_COUNT] = {};
    int32_t speciesWeight[RECORD_SPECIES_COUNT] = {};
    int32_t fishCount = 0;
    int32_t totalWeight = 0;

    std::string humanName;
    std::string lakeName;    // the lake's display name
    std::string lakeVersion; // the lake file's version text ("v0.4"), may be empty

    int32_t gameType = 1;   // 0 practice
    int32_t gameLength = 0; // seconds
    int32_t startAreaId = 0;
    RecordDateTime startDate; // real date and time the game started
    int32_t seasonDay = 1;
    int32_t seasonMonthIndex = 0; // 0..7 October..May
    double startHour = 9.0;       // in-game hours
    double timeOfDay = 9.0;       // in-game hours now
    int32_t temperature = 0, cloudiness = 0, precipitation = 0, windDirection = 0, windSpeed = 0;
    int32_t networkRole = 0; // 0 single player, 1 hosting, 2 network client
    // The host's version number when this program is a network client; 0 else.
    float hostVersion = 0.0f;
};

class FishEntry;
class RaceEntry;
class Game;
class human;
class lake;
class pussi;

// The game session's side of a finished game, handed to the records when the
// program starts: gathers the catches of a bag and the game's values (false
// without a game or a bag), and names the running game's lake when the game
// keeps records (false outside a game or when it does not), and tells the
// local profiles apart from guests.
struct RecordsGameSource {
    bool (*raceSource)(Game* game, lake* lk, pussi* bag, human* h,
                       RaceResultsSource* out) = nullptr;
    bool (*currentLakeName)(std::string* name) = nullptr;
    // Whether a local player profile has the id; unset when there are no
    // settings (every name then stands alone in the text export).
    bool (*localProfileExists)(int32_t profileId) = nullptr;
};
extern RecordsGameSource g_recordsGameSource;

// The fields of a fish from one catch and the game's weather.
void records_fill_fish_entry(const RecordCatch& c, FishEntry* fish, const RaceResultsSource& game);
// The fields of a competition from the bag's counters and the game.
void records_fill_race_entry(const RaceResultsSource& game, RaceEntry* race);
