#pragma once
// A cup: a fixed field of players (the local player and computer opponents,
// alone or in teams) fishing a series of races on chosen lakes, with one
// result record per player and race, points, placings and lure prizes.
// The same classes hold the cup being played (g_currentCup), the saved cups
// of game.dat, the team-information sets of the team-captain screens
// (g_teamInfo) and the tackle of a player profile (its CupPlayer).
//
// The binary forms (cup_blobs.cpp) begin with a 32-bit total size and a
// 32-bit version or flags word, integers little-endian. A text field is a
// 16-bit length L = strlen + 3, the text and its terminating zero.

#include <cstdint>
#include <string>
#include <vector>

#include "core/sortable.h"
#include "lake/weather.h"

class Game;
class ThreadTask;
class pussi;

constexpr int32_t CUP_MAX_BAGS = 5;
constexpr int32_t CUP_STATE_WORDS = 5;
constexpr int32_t CUP_LURE_FLAGS = 48; // 3 groups x 16
constexpr int32_t CUP_BAITS = 10;
constexpr int32_t CUP_RODS = 4;
constexpr int32_t CUP_EQUIPMENT = 10;
constexpr int32_t CUP_STATISTICS = 50;
constexpr int32_t CUP_PLAYER_TEXT = 100;
constexpr int32_t CUP_TEXT = 200;
constexpr int32_t CUP_PRIZE_SLOTS = 10;
constexpr int32_t CUP_RANDOM_TABLE_SIZE = 1584;
constexpr int32_t CUP_RANDOM_TABLE_MAX = 100;
constexpr int32_t CUP_TYPE_COUNT = 14;
constexpr int32_t CUP_TYPE_STANDARD = 0;
constexpr int32_t CUP_TYPE_TEAM_STANDARD = 12;
constexpr int32_t CUP_TYPE_PERAJARVI = 13;
constexpr int32_t CUP_PLAYER_VERSION_COMPACT = 10;

// Standard lures a new player owns: 3 groups x 16, non-zero = owned.
extern const uint8_t g_standardLureAvailability[CUP_LURE_FLAGS];

// One player's (or team's) result of one race.
class CupRaceResult {
public:
    CupRaceResult();
    ~CupRaceResult();
    CupRaceResult(const CupRaceResult&) = delete;
    CupRaceResult& operator=(const CupRaceResult&) = delete;

    // The blob with the bags in a bag format (see CupBagOps::write).
    std::vector<uint8_t> serialize(int bagFormat) const;
    // Reads a blob of *size available bytes; 0 or -1. *size becomes the
    // blob's size (0 when that cannot be trusted).
    int deserialize(const void* blob, int32_t* size);
    // Counts in the standings: state word 0 is neither 1 nor 2.
    bool counts() const { return state[0] != 1 && state[0] != 2; }

    int32_t bagCount = 1;
    pussi* bags[CUP_MAX_BAGS] = {}; // bag 0 is fished into during the race
    int32_t state[CUP_STATE_WORDS] = {-1, -1, -1, -1, -1};
    int32_t flags = 0;
    int32_t points = 0;
    int32_t bonus = 0;
    int32_t placing = 0;
};

class CupPlayer : public sortable {
public:
    // Constructed with raceCount empty result records.
    explicit CupPlayer(int32_t raceCount = 0);
    ~CupPlayer() override;
    CupPlayer(const CupPlayer&) = delete;
    CupPlayer& operator=(const CupPlayer&) = delete;

    int32_t intKey() override { return total * 100 + id; }

    // Exactly n result records: the same count changes nothing, any other
    // frees every record and makes n empty ones.
    void setRaceCount(int32_t n);
    int32_t raceCount() const { return static_cast<int32_t>(results.size()); }
    CupRaceResult* result(int32_t race) const;

    // The version-10 blob when compact, else the older blob (version 1).
    std::vector<uint8_t> serializeAs(bool compact, int bagFormat) const;
    // Versions 0, 1 and 10; 0 or -1, *size in and out as for every blob.
    int deserialize(const void* blob, int32_t* size);

    void giveStartTackle(bool allLures);
    // Lure flags (as 0/1), bait amounts and equipment slots; not the rods.
    void copyTackleFrom(const CupPlayer& other);
    void formatLabel(char* buffer, size_t size) const;

    int32_t id = 0;
    int32_t owner = 0; // the bound profile's id; 0 none
    uint8_t flagByte = 0;
    int32_t voice = 0; // speech sample set 0..5
    int32_t blobVersion = 1;
    char name[CUP_PLAYER_TEXT] = {};
    char nationality[CUP_PLAYER_TEXT] = {}; // shown as the extra label
    char teamName[CUP_PLAYER_TEXT] = {};
    uint8_t lures[CUP_LURE_FLAGS] = {};
    int32_t baits[CUP_BAITS] = {}; // -1 not owned
    int32_t rods[CUP_RODS] = {};   // non-zero owned
    // Slots 0 and 1 are the augers: 0 absent, any other value present.
    int32_t equipment[CUP_EQUIPMENT] = {};
    int32_t statistics[CUP_STATISTICS] = {};
    uint8_t humanPlayer = 0; // the local user
    int32_t skill = 5;
    int32_t skillBonus = 0;
    int32_t clothes = 0; // 0 random, 1..56 outfits, 57..68 the lake Peräjärvi cup's
    int32_t selectedAuger = 0;
    std::vector<CupRaceResult*> results; // one per race, owned
    int32_t total = 0;
};

class CupTeam : public sortable {
public:
    explicit CupTeam(const char* teamName);
    ~CupTeam() override;
    CupTeam(const CupTeam&) = delete;
    CupTeam& operator=(const CupTeam&) = delete;

    int32_t intKey() override { return total; }
    // Only grows the record list.
    void setRaceCount(int32_t n);

    std::string name;
    int32_t total = 0;
    int32_t ownTeam = 0;
    std::vector<CupRaceResult*> results;
};

struct CupRacePrize {
    // 33 bytes: size, the seven words, the active byte.
    void serialize(std::vector<uint8_t>* out) const;

    int32_t version = 0;
    int32_t kind = 0; // 0 a lure
    int32_t group = 0;
    int32_t index = 0;
    int32_t rule = 0; // 0 placing range, 1 biggest fish, 2 most species
    int32_t firstPlacing = 0;
    int32_t lastPlacing = 0;
    uint8_t active = 1;
};
constexpr int32_t CUP_PRIZE_BLOB_SIZE = 33;

class CupRace {
public:
    CupRace();

    std::vector<uint8_t> serialize() const;
    int deserialize(const void* blob, int32_t* size);

    // How many active slots (of the first prizeCount) a participant with
    // this placing and marks qualifies for, each appended to out when given.
    int32_t collectPrizesFor(std::vector<CupRacePrize*>* out, int32_t placing, bool biggestFish,
                             bool mostSpecies);

    WeatherState weather;
    int32_t reserved = 0;
    int32_t flags = 0;
    uint8_t prizeDrop = 0;
    float lakeVersion = 0.0f;
    float reservedFloat = 0.0f;
    int32_t gameType = 1;
    uint8_t finished = 0;
    uint8_t prizesHandedOut = 0;
    int32_t day = 1;
    int32_t month = 3;
    int32_t year = 2006;
    int32_t hour = 9;
    int32_t minute = 0;
    int32_t length = 15; // minutes
    int32_t startPlace = 0;
    CupRacePrize prizes[CUP_PRIZE_SLOTS];
    int32_t prizeCount = 0;
    char lakeDisplayName[CUP_TEXT] = {};
    char lakeFileName[CUP_TEXT] = {};
};

// One entry of a built-in roster of opponents.
struct CupRosterEntry {
    char name[52];
    int32_t skill;
    int32_t voiceFlag; // 1: always speech sample set 3
};

class Cup {
public:
    // The defaults; draws the random table.
    Cup();
    ~Cup();
    Cup(const Cup&) = delete;
    Cup& operator=(const Cup&) = delete;

    // ---- lists ----
    void clearPlayers();
    void clearRaces();
    void clearTeams();
    int32_t addPlayer(const char* playerName, int32_t clothesColour, bool human,
                      int32_t playerSkill, int32_t ownerId, int32_t voiceSet);
    CupRace* addRace(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                     const char* lakeDisplayName, const char* lakeFileName, double lakeVersion,
                     int32_t gameType, int32_t startPlace);
    void setRaceCountAll();

    // ---- finding ----
    CupPlayer* findPlayerById(int32_t playerId);
    CupPlayer* findHumanPlayer();
    CupPlayer* findPlayerByName(const char* playerName);
    CupPlayer* findProfilePlayer();
    CupTeam* findTeamByName(const char* teamName);
    int32_t ownerProfileId();
    int32_t countFinishedRaces();
    CupRace* nextRace();
    CupRace* race(int32_t index) const;
    int32_t raceCount() const { return static_cast<int32_t>(races.size()); }
    void collectPlayersById(std::vector<CupPlayer*>* out);
    void collectTeamMembers(std::vector<CupPlayer*>* out, const char* teamName);
    void collectTeamNames(std::vector<std::string>* outNames, std::vector<int32_t>* outCounts);

    // ---- scoring ----
    int32_t scoringKind(int32_t* factor) const;
    void resetTotals();
    // The race's game from the session (null when none is registered).
    Game* createRaceGame(int32_t raceIndex, bool withPlayers);
    void storeRaceResult(bool counts, int32_t playerId, pussi* bag);
    bool isTeamCup() const { return teamFlag == 1; }

    // ---- the profile ----
    bool syncProfilePlayer();

    // ---- opponents ----
    void fillNamePools();
    void mergeNamePoolOneIntoTwo();
    int32_t addRandomOpponent(int32_t level);
    void generatePlayers();
    // The race list from the lakes of the running generation (on its worker).
    void generateRaces(ThreadTask* task);
    int32_t drawLurePrizes(CupRacePrize out[3]);

    // ---- blobs ----
    // The compact form (version 10) or the full form of a version (0 or 1).
    // A cup that keeps a refused blob gives those bytes back unchanged.
    std::vector<uint8_t> serialize(bool compact, int version, int bagFormat) const;
    // Versions 0, 1 and 10; 0 or -1. *size in: the bytes available; out: the
    // blob's size (0 when it cannot be trusted). A refused blob whose size
    // is known is kept and written back by serialize.
    int deserialize(const void* blob, int32_t* size);
    void convertNamesToGameCharset();
    // Holds a blob it could not read.
    bool keepsRefusedBlob() const { return !refusedBlob.empty(); }

    char name[CUP_TEXT] = "-";
    int32_t difficulty = 1; // 0 easy, 1 medium, 2 hard
    int32_t raceLength = 15;
    int32_t cupType = 0;
    int32_t teamFlag = 0;
    float programVersion = 0.0f;
    int32_t word1 = 1;
    int32_t finishedCount = 0;
    std::vector<CupPlayer*> players; // owned
    std::vector<CupRace*> races;     // owned, in race order
    std::vector<CupTeam*> teams;     // owned, built by the standings
    uint8_t changed = 1;
    ThreadTask* generationTask = nullptr;
    uint8_t randomTable[CUP_RANDOM_TABLE_SIZE] = {}; // 0..100 each
    int32_t nextId = 0;
    int32_t namesConverted = 1;
    std::vector<const CupRosterEntry*> pools[4];
    std::vector<uint8_t> refusedBlob;
};

// The cup being played or edited; null outside cups.
extern Cup* g_currentCup;
// The team-information set of the team-captain screens.
extern Cup* g_teamInfo;

void cup_set_race_count_all();
CupRace* cup_last_finished_race();
bool cup_is_last_race(const CupRace* race);
int32_t cup_player_rank(const CupPlayer* player);
int32_t cup_team_rank(const CupTeam* team);
void cup_recompute_standings();
void cup_reset_players_tackle();
void cup_unlock_all_lures();
// Month table: calendar month to the game's season month 0..7.
int32_t cup_game_month(int32_t calendarMonth);

void name_pool_remove(const char* name, std::vector<const CupRosterEntry*>* pool);

void team_info_set_team_value(const char* teamName, int32_t value);
int32_t team_info_get_team_value(const char* teamName);
bool team_info_rename_team(const char* oldName, const char* newName);
bool team_info_rename_player(const char* oldName, const char* newName);

// The built-in rosters (pool one to four) and the lake Peräjärvi cup's field.
extern CupRosterEntry g_cupRosters[4][23];
extern const int32_t g_cupRosterSizes[4];
struct CupSpecialOpponent {
    const char* name; // Latin-1
    int32_t clothes;
    int32_t skill;
};
extern const CupSpecialOpponent g_cupSpecialOpponents[12];
