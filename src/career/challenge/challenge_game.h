#pragma once
// The challenge ladder: five groups of single-player levels, each level a
// race with three goal sets (bronze, silver, gold), and prizes that unlock
// with the stars won. The level and prize tables are built in code
// (challenge_tables.cpp); a save carries only states, by table position.

#include <cstdint>
#include <string>
#include <vector>

class Cup;
class pussi;

constexpr int32_t CHALLENGE_MAX_GOALS = 10;
constexpr int32_t CHALLENGE_GOAL_PARAMS = 5;
constexpr int32_t CHALLENGE_GRADES = 3;
constexpr int32_t CHALLENGE_GROUP_COUNT = 5;
constexpr int32_t CHALLENGE_LEVEL_COUNT = 59;
constexpr int32_t CHALLENGE_PRIZE_COUNT = 25;
constexpr int32_t CHALLENGE_NO_PLACING = 256;
constexpr int32_t CHALLENGE_BIT_WORDS = 10; // two per group

// Goal types.
constexpr int32_t CHALLENGE_GOAL_AT_LEAST = 0;
constexpr int32_t CHALLENGE_GOAL_STARTED_FISHING = 1;
constexpr int32_t CHALLENGE_GOAL_DRILL_CHANGED = 10;
constexpr int32_t CHALLENGE_GOAL_ROD_CHANGED = 11;
constexpr int32_t CHALLENGE_GOAL_LURE_CHANGED = 12;
constexpr int32_t CHALLENGE_GOAL_BAIT_CHANGED = 13;
constexpr int32_t CHALLENGE_GOAL_HOLE_DRILLED = 14;
constexpr int32_t CHALLENGE_GOAL_BAITS_TRIED = 15;
constexpr int32_t CHALLENGE_GOAL_PLACING = 16;
constexpr int32_t CHALLENGE_GOAL_BACK_AT_START = 17;
constexpr int32_t CHALLENGE_GOAL_PLAYED_TO_END = 18;

// Event codes of challenge_report_event.
enum ChallengeEvent : int32_t {
    CHALLENGE_EVENT_GAME_END = 0, // value placing, flag qualified
    CHALLENGE_EVENT_CATCH = 1,    // bag the own catch bag
    CHALLENGE_EVENT_FISHING_STARTED = 2,
    CHALLENGE_EVENT_HOLE_DRILLED = 3,
    CHALLENGE_EVENT_BAIT_TRIED = 4, // value the bait kind
    CHALLENGE_EVENT_LURE_CHANGED = 5,
    CHALLENGE_EVENT_BAIT_CHANGED = 6,
    CHALLENGE_EVENT_ROD_CHANGED = 7,
    CHALLENGE_EVENT_DRILL_CHANGED = 8,
    CHALLENGE_EVENT_AT_START = 9,
};

struct ChallengeGoal {
    int32_t kind = -1;
    int32_t params[CHALLENGE_GOAL_PARAMS] = {-1, -1, -1, -1, -1};
    uint8_t done = 0;
    uint32_t mask = 0;  // bait kinds tried (type 15)
    int32_t textId = 0; // HUD notice when done; 0 none
};

// One grade of a level.
class ChallengeGoalSet {
public:
    // Appends a goal (at most ten) with every parameter -1.
    void addGoal(int32_t type);
    // Parameter index of the last goal.
    void setParam(int32_t index, int32_t value);
    void setGoalText(int32_t textId);
    void setTextId(int32_t id) { textId = id; }
    const char* text() const;
    int32_t findGoal(int32_t type) const;
    // Marks goal i done and shows its notice.
    void markGoalDone(int32_t index);
    // The completion rule: a set headed by a type-0 goal needs par0 of its
    // other goals done, any other set all of them. An empty set never is.
    bool isComplete() const;
    void evaluateBag(pussi* bag);
    void evaluateGameEnd(int32_t placing, bool qualified);
    // The event, then the completion test; a set that completes becomes
    // achieved, changed, and is saved at once. True when it completed.
    bool onEvent(int32_t code, int32_t value, pussi* bag, int32_t flag);

    uint8_t achieved = 0;
    uint8_t newlyAchieved = 0; // achieved during this attempt
    int32_t goalCount = 0;
    int32_t textId = 0;
    ChallengeGoal goals[CHALLENGE_MAX_GOALS];
    uint8_t changed = 0;
};

class ChallengeLevel {
public:
    explicit ChallengeLevel(int32_t introTextId = 0);
    ~ChallengeLevel();
    ChallengeLevel(const ChallengeLevel&) = delete;
    ChallengeLevel& operator=(const ChallengeLevel&) = delete;

    void setLures(const uint8_t group0[16], const uint8_t group1[16], const uint8_t group2[16]);
    ChallengeGoalSet* goalSet(int32_t grade);
    void setRace(int32_t startPlace, int32_t day, int32_t month, int32_t year, int32_t hour,
                 int32_t minute, int32_t gameType, int32_t minutes, const char* lake);
    void addOpponents(int32_t count1, int32_t count2, int32_t count3);
    void beginAttempt();
    bool resolveLake();
    void applyTackleToPlayers();
    // The body of challenge_report_event for this level.
    void reportEvent(int32_t code, int32_t value, pussi* bag, int32_t flag);

    uint8_t rods[4] = {1, 1, 1, 1};
    uint8_t lures[3][16] = {};
    int32_t baits[10] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    uint8_t drills[2] = {1, 1};
    uint8_t unlocked = 0;
    ChallengeGoalSet goalSets[CHALLENGE_GRADES];
    int32_t introTextId = 0;
    Cup* race = nullptr; // owned; one race and the opponents
    uint8_t previousAchieved[CHALLENGE_GRADES] = {};
    uint8_t previousAchievedCopy[CHALLENGE_GRADES] = {};
    int32_t previousBestPlacing = CHALLENGE_NO_PLACING;
    int32_t forcedDrillSize = -1;
    int32_t forcedRod = -1, forcedLureGroup = -1, forcedLureIndex = -1;
    int32_t bestPlacing = CHALLENGE_NO_PLACING; // 1..3, 256 none
    uint8_t changed = 0;
};

class ChallengeLevelGroup {
public:
    ChallengeLevelGroup(int32_t nameTextId, int32_t completionTextId, bool tournament);
    ~ChallengeLevelGroup();
    ChallengeLevelGroup(const ChallengeLevelGroup&) = delete;
    ChallengeLevelGroup& operator=(const ChallengeLevelGroup&) = delete;

    void addLevel(ChallengeLevel* level); // takes ownership
    int32_t stars() const;
    int32_t completionPercent() const;
    void updateUnlocks();

    uint8_t unlocked = 0;
    uint8_t tournament = 0;
    std::vector<ChallengeLevel*> levels; // owned
    int32_t nameTextId = 0;
    int32_t completionTextId = 0;
};

struct ChallengePrize {
    void formatName(char* out, size_t size) const;
    void formatRequirement(char* out, size_t size) const;

    int32_t starThreshold = 0;
    int32_t groupRankNeeded = 0;
    int32_t groupStarsNeeded = 0;
    int32_t announcementTextId = 0;
    int32_t nameTextId = 0;
    int32_t kind = 0; // 0 outfit, 1 drill, 2 lake, 3 speech set, 4 cup type
    int32_t index = 0;
    uint8_t shown = 0;
    uint8_t changed = 0;
};

constexpr int32_t PRIZE_OUTFIT = 0;
constexpr int32_t PRIZE_LAKE = 2;
constexpr int32_t PRIZE_SPEECH_SET = 3;
constexpr int32_t PRIZE_CUP = 4;

class ChallengeGame {
public:
    // Builds the levels and prizes unless told not to.
    explicit ChallengeGame(bool build = true);
    ~ChallengeGame();
    ChallengeGame(const ChallengeGame&) = delete;
    ChallengeGame& operator=(const ChallengeGame&) = delete;

    void buildLevels();
    void buildPrizes();
    void clear();
    // clear, then both tables again.
    void rebuild();

    int32_t countMedals() const;
    int32_t medalsPerGroup(int32_t* out) const;
    int32_t progressRank() const;
    void updateGroupUnlocks();
    // Level and group unlocks together.
    void updateAllUnlocks();
    bool isPrizeUnlocked(int32_t kind, int32_t index) const;
    bool prizeRequirementsHold(const ChallengePrize& prize) const;
    ChallengePrize* nextPrizeToShow();
    int32_t levelCount() const;
    ChallengeLevel* levelAt(int32_t n) const;

    bool setOwnerMail(const char* text);
    void setSyncValue(int32_t value);
    void setChangedMarks(bool on);
    bool hasUnsavedChanges() const;

    std::vector<uint8_t> save() const;
    // The scrambled save; *availableLength in: the bytes given (-1 unknown),
    // out: the stored size (0 when refused for size). False when refused.
    bool load(const void* data, int32_t* availableLength, int32_t* versionOut);

    bool packMedalBits(uint32_t words[CHALLENGE_BIT_WORDS]) const;
    bool applyMedalBits(const uint32_t words[CHALLENGE_BIT_WORDS]);
    bool packGradeBits(uint32_t words[CHALLENGE_BIT_WORDS]) const;
    bool applyGradeBits(const uint32_t words[CHALLENGE_BIT_WORDS]);

    std::vector<ChallengeLevelGroup*> groups; // owned
    std::vector<ChallengePrize*> prizes;      // owned
    int32_t syncValue = 0;
    std::string ownerLogin; // empty none
};

// What the challenge asks of a catch bag, filled by the people on the ice
// (people/challenge_bags.cpp) when the program starts. Unfilled, catch-bag
// goals are never met.
struct ChallengeBagOps {
    int32_t (*speciesCount)(pussi* bag, int32_t species);
    int32_t (*countedFish)(pussi* bag);
    int32_t (*totalWeight)(pussi* bag);
    int32_t (*heaviest)(pussi* bag);
    int32_t (*speciesWeight)(pussi* bag, int32_t species);
    int32_t (*speciesHeaviest)(pussi* bag, int32_t species);
    int32_t (*heaviestSum)(pussi* bag, int32_t n);
    int32_t (*speciesKinds)(pussi* bag);
    bool (*catchInRect)(pussi* bag, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void (*distinctTackle)(pussi* bag, int32_t* lures, int32_t* rods, int32_t* baits,
                           int32_t* baitMask);
};
extern const ChallengeBagOps* g_challengeBagOps;

// Shows a goal's notice in the HUD (GameHud::showNotice); null without a HUD.
extern void (*g_challengeShowNotice)(const char* text);

// The level being played; null unless a challenge level is played.
extern ChallengeLevel* g_currentChallengeLevel;
// The challenge state the challenge screens show (the current profile's or
// the spare one).
extern ChallengeGame* g_shownChallengeGame;

// An event of the level being played (codes above); nothing without one.
void challenge_report_event(int32_t code, int32_t value, pussi* bag, int32_t flag);
// Placing 1..3 as itself, anything else 256.
int32_t challenge_placing_class(int32_t placing);

int32_t challenge_next_star_threshold();
int32_t challenge_collect_unlocked_prizes(std::vector<ChallengePrize*>* out);
bool challenge_all_lakes_installed();
