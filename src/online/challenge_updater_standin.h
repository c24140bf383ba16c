#pragma once
// Stand-in for the challenge-server exchange, replaced by the real online
// services: no exchange ever runs. The challenge screens make their updater
// through g_challengeUpdaterFactory, which the online services fill.

#include <cstdint>

class ChallengeUpdater {
public:
    virtual ~ChallengeUpdater() = default;
    // One step of a running exchange.
    virtual void step() {}

    // 0 idle, 1 start, 2..5 running, 6 done, 7 failed, 8 waiting to retry.
    int32_t state = 0;
    int32_t retries = 0;
    int32_t purpose = 7;
    void* owner = nullptr; // the profile it keeps in step
};

// The running exchange; null when none runs.
extern ChallengeUpdater* g_challengeUpdater;
// Makes the updater of a profile (null without a profile).
extern ChallengeUpdater* (*g_challengeUpdaterFactory)(void* profile);
