#pragma once
// Stand-in for the challenge mode until the career issue builds it: the goal
// sets of the level being played, as the game's step marks them.

#include <cstdint>

constexpr int32_t CHALLENGE_GOAL_DRILL_CHANGED = 10; // the drill was changed
constexpr int32_t CHALLENGE_GOAL_BACK_AT_START = 17; // back at the start area
constexpr int32_t CHALLENGE_MAX_GOALS = 16;

struct ChallengeGoal {
    int32_t kind = 0;
    int32_t params[4] = {};
    uint8_t done = 0;
};

class ChallengeGoalSet {
public:
    // Marks the goal done (the real one also shows its text in the HUD).
    void markGoalDone(int32_t index);
    // Every goal done; or, when the first goal is of kind 0, at least its
    // first parameter of goals done.
    bool isComplete() const;
    // Judges the goals that depend on the game's end: the placing (1..3,
    // 256 otherwise) and whether the player qualified. The stand-in judges
    // none.
    void evaluateGameEnd(int32_t placing, bool qualified);

    uint8_t achieved = 0;
    uint8_t newlyAchieved = 0;
    int32_t goalCount = 0;
    ChallengeGoal goals[CHALLENGE_MAX_GOALS];
};

class ChallengeLevel {
public:
    ChallengeGoalSet goalSets[3];
    // In each set not yet achieved, marks its first goal of the kind done
    // when it is not yet; a (non-empty) set then complete becomes achieved
    // and newly achieved. True when a set became achieved (the caller
    // commits the settings).
    bool markGoalKind(int32_t kind);
    // The level's forced drill size and the lure it forces on one rod; -1
    // where the level forces nothing.
    int32_t forcedDrillSize = -1;
    int32_t forcedRod = -1, forcedLureGroup = -1, forcedLureIndex = -1;
    int32_t bestPlacing = 256; // 1..3, 256 none
    uint8_t changed = 0;       // a change the profile must save
};

// The level being played; null unless a challenge level is played.
extern ChallengeLevel* g_currentChallengeLevel;

// An event of the level being played (kind 3: a hole was drilled); the
// stand-in checks no goal.
void challenge_report_event(int32_t kind, int32_t value, const void* detail, int32_t extra);
