#pragma once
// The upload of a signed-in player's challenge progress to the records
// service: login_init for fresh server values, then login_ext2 carrying the
// medal and grade words. No wait screen: whoever shows the upload steps it
// once a frame. Connection failures and a failed first reply are retried
// after a second, three tries in all. With no records address set the
// upload fails at once without a word sent.

#include <cstdint>
#include <string>

#include "online/account_requests.h"
#include "online/http_client.h"

enum ChallengeUpdaterState : int32_t {
    CHALLENGE_UPDATE_IDLE = 0,
    CHALLENGE_UPDATE_START = 1,
    CHALLENGE_UPDATE_INIT_CONNECTING = 2,
    CHALLENGE_UPDATE_INIT_AWAITING = 3,
    CHALLENGE_UPDATE_SEND_CONNECTING = 4,
    CHALLENGE_UPDATE_SEND_AWAITING = 5,
    CHALLENGE_UPDATE_DONE = 6,
    CHALLENGE_UPDATE_FAILED = 7,
    CHALLENGE_UPDATE_RETRY_WAIT = 8,
};

constexpr int32_t CHALLENGE_UPDATE_TRIES = 3;
constexpr uint32_t CHALLENGE_UPDATE_RETRY_MS = 1000;

class ChallengeUpdater {
public:
    ChallengeUpdater(const OnlineAccount& account, const OnlineProgress& progress);
    // Waits (bounded by the client's exchange limit) for a running second
    // request's reply before the client goes.
    virtual ~ChallengeUpdater();
    ChallengeUpdater(const ChallengeUpdater&) = delete;
    ChallengeUpdater& operator=(const ChallengeUpdater&) = delete;

    virtual void step();

    std::string statusText;
    HttpClient client;
    int32_t state = CHALLENGE_UPDATE_IDLE;
    int32_t retryState = CHALLENGE_UPDATE_START;
    int32_t retries = 0;
    uint32_t retryTime = 0;
    // The profile's values as the replies leave them: the level above
    // copies them back (see applied).
    OnlineAccount account;
    OnlineProgress progress;
    OnlineAdvertBlock block;
    // Set by each reply that took effect: the progress took the account as
    // its owner, and the sync value was reset and wants a settings commit.
    bool applied = false;
    bool commitWanted = false;
    int32_t purpose = 7;
    void* owner = nullptr; // the profile the level above keeps in step
    // Called as each try starts, to take the owner's values afresh, and
    // after each reply was read, to copy them back; either may be null.
    void (*onStart)(ChallengeUpdater& updater) = nullptr;
    void (*onReply)(ChallengeUpdater& updater) = nullptr;

private:
    bool readReply();
    bool retry();
    bool compose(bool second);
};

// The running upload, stepped by the frame loop; null when none runs.
extern ChallengeUpdater* g_challengeUpdater;
// Makes the updater of a profile for the challenge screens, which start it
// (state 1) when a result improved; filled by the menus, null leaves them
// without one.
extern ChallengeUpdater* (*g_challengeUpdaterFactory)(void* profile);
// Replaces any running upload with a new one, started.
ChallengeUpdater* challenge_updater_start(const OnlineAccount& account,
                                          const OnlineProgress& progress);
void challenge_updater_free();
