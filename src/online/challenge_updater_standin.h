#pragma once
// Stand-in for the challenge-server exchange, replaced by the real online
// services: no exchange ever runs.

class ChallengeUpdater {
public:
    // One step of a running exchange.
    void step() {}
};

// The running exchange; null when none runs.
extern ChallengeUpdater* g_challengeUpdater;
