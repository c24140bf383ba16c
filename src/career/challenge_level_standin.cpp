/*
 * Tracks which goals of the played level are done and when a goal set counts as achieved.
 * markGoalKind drives it: for each open set it marks a goal, asks isComplete and then raises both
 * achieved flags. The last two functions do nothing.
 */
#include "career/challenge_level_standin.h"

ChallengeLevel* g_currentChallengeLevel = nullptr;

void ChallengeGoalSet::markGoalDone(int32_t index) {
    if (index >= 0 && index < goalCount && index < CHALLENGE_MAX_GOALS) goals[index].done = 1;
}

bool ChallengeGoalSet::isComplete() const {
    int32_t done = 0;
    for (int32_t i = 0; i < goalCount && i < CHALLENGE_MAX_GOALS; ++i)
        done += goals[i].done;
    if (goalCount > 0 && goals[0].kind == 0) return done >= goals[0].params[0];
    return done == goalCount;
}

bool ChallengeLevel::markGoalKind(int32_t kind) {
    bool completed = false;
    for (ChallengeGoalSet& set : goalSets) {
        // An empty set would pass isComplete, as 0 goals done equals 0 goals, so it has to be
        // skipped here.
        if (set.achieved || set.goalCount <= 0) continue;
        for (int32_t i = 0; i < set.goalCount && i < CHALLENGE_MAX_GOALS; ++i) {
            if (set.goals[i].kind != kind) continue;
            if (!set.goals[i].done) set.markGoalDone(i);
            break;
        }
        if (set.isComplete()) {
            set.achieved = 1;
            set.newlyAchieved = 1;
            completed = true;
        }
    }
    return completed;
}

void ChallengeGoalSet::evaluateGameEnd(int32_t, bool) {}

void challenge_report_event(int32_t, int32_t, const void*, int32_t) {}
