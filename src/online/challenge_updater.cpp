/*
 * Runs an upload as a state machine: first request, its reply, second request, its reply, then
 * done or failed. readReply folds the server's values into account and progress, and compose
 * builds the second request from them, so the order of the two matters. A failed connection or
 * first reply goes through retry, which waits and then returns to retryState, while a failed
 * second reply ends the upload. A global pointer owns the updater made by challenge_updater_start.
 */
#include "online/challenge_updater.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/debug_log.h"
#include "core/text_table.h"
#include "platform/clock.h"

ChallengeUpdater* g_challengeUpdater = nullptr;
ChallengeUpdater* (*g_challengeUpdaterFactory)(void* profile) = nullptr;

namespace {

constexpr int32_t TEXT_RECORDS_UNREACHABLE = 978;
constexpr auto TEARDOWN_LIMIT = std::chrono::milliseconds(HTTP_TEARDOWN_LIMIT_MS);

int language() {
    return g_textTable ? g_textTable->language : 0;
}

bool connection_failed(HttpClient& client) {
    return client.state() == NET_STATE_NONE || client.timedOut();
}

} // namespace

ChallengeUpdater::ChallengeUpdater(const OnlineAccount& a, const OnlineProgress& p)
    : account(a), progress(p) {
    client.method = HTTP_POST;
}

ChallengeUpdater::~ChallengeUpdater() {
    const auto end = std::chrono::steady_clock::now() + TEARDOWN_LIMIT;
    // A first request or a retry wait is dropped at once; only the second request is seen through.
    // The callbacks are still set here, so onReply can run from inside the destructor.
    while ((state == CHALLENGE_UPDATE_SEND_CONNECTING || state == CHALLENGE_UPDATE_SEND_AWAITING) &&
           std::chrono::steady_clock::now() < end) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state = CHALLENGE_UPDATE_IDLE;
    onReply = nullptr;
    onStart = nullptr;
    owner = nullptr;
}

bool ChallengeUpdater::compose(bool second) {
    if (!account_request_prepare(client)) return false;
    if (second)
        account_request_login_ext2(client, account, progress.packed ? ACCOUNT_PROGRESS_WORDS : 0,
                                   progress);
    else
        account_request_login_init(client, account);
    return client.connect();
}

bool ChallengeUpdater::readReply() {
    const AccountReply r = account_reply_read(client.takeReply(), account.clientId, language());
    account_take_values(r, &account);
    applied = commitWanted = false;
    if (r.checkMatched) {
        // Compared before the next line overwrites ownerMail. A new owner resets the sync value
        // even when the reply's change is 0.
        const bool ownerChanged = progress.ownerMail != account.mail;
        progress.ownerMail = account.mail;
        if (ownerChanged || r.change != 0) {
            progress.syncValue = 0;
            commitWanted = true;
        }
        block = r.block;
        applied = true;
    } else if (r.checkSeen) {
        debug_log_line("Code NOT OK!");
    }
    if (!r.ok) {
        statusText = r.replied ? r.errorText : "Connection failed.";
        if (r.replied) debug_log_line(("ChallengeUpdater ERROR " + statusText).c_str());
    }
    // Called for a failed reply too, with applied, commitWanted and statusText settled but state
    // still at its awaiting value.
    if (onReply) onReply(*this);
    return r.ok;
}

bool ChallengeUpdater::retry() {
    debug_log_line("ChallengeUpdater RETRY send.");
    char counts[48];
    std::snprintf(counts, sizeof counts, "(%d, %d, %d)", retries, 1, 0);
    debug_log_line(counts);
    // Counted before the test: the first two failures make 1 and 2 and lead to a wait, the third
    // makes 3 and returns false.
    ++retries;
    retryTime = platform::clock_tick_ms();
    if (retries >= CHALLENGE_UPDATE_TRIES) return false;
    state = CHALLENGE_UPDATE_RETRY_WAIT;
    return true;
}

void ChallengeUpdater::step() {
    switch (state) {
    case CHALLENGE_UPDATE_START:
        if (onStart) onStart(*this);
        if (!compose(false)) {
            statusText = get_text(TEXT_RECORDS_UNREACHABLE);
            state = CHALLENGE_UPDATE_FAILED;
            return;
        }
        state = CHALLENGE_UPDATE_INIT_CONNECTING;
        return;
    case CHALLENGE_UPDATE_INIT_CONNECTING:
    case CHALLENGE_UPDATE_SEND_CONNECTING:
        if (client.state() == NET_STATE_CONNECTED) {
            client.send(true);
            // Relies on the enum order: 2 becomes 3, and 4 becomes 5.
            ++state;
        } else if (connection_failed(client) && !retry()) {
            statusText = get_text(TEXT_RECORDS_UNREACHABLE);
            state = CHALLENGE_UPDATE_FAILED;
        }
        return;
    case CHALLENGE_UPDATE_INIT_AWAITING:
        client.timedOut();
        if (client.state() != NET_STATE_NONE) return;
        if (readReply()) {
            if (compose(true)) {
                state = CHALLENGE_UPDATE_SEND_CONNECTING;
            } else {
                statusText = get_text(TEXT_RECORDS_UNREACHABLE);
                state = CHALLENGE_UPDATE_FAILED;
            }
        } else if (!retry()) {
            // No text is set here because readReply has already put one in statusText.
            state = CHALLENGE_UPDATE_FAILED;
        }
        return;
    case CHALLENGE_UPDATE_SEND_AWAITING:
        client.timedOut();
        if (client.state() != NET_STATE_NONE) return;
        state = readReply() ? CHALLENGE_UPDATE_DONE : CHALLENGE_UPDATE_FAILED;
        return;
    case CHALLENGE_UPDATE_RETRY_WAIT:
        // retryState is the start state unless set from outside, so losing the second connection
        // repeats the first request as well.
        if (platform::clock_tick_ms() - retryTime > CHALLENGE_UPDATE_RETRY_MS) state = retryState;
        return;
    default:
        return;
    }
}

// The old updater is deleted first, which may wait for its second reply, so neither argument may
// refer into it. The new one keeps its own copies.
ChallengeUpdater* challenge_updater_start(const OnlineAccount& account,
                                          const OnlineProgress& progress) {
    challenge_updater_free();
    g_challengeUpdater = new ChallengeUpdater(account, progress);
    g_challengeUpdater->state = CHALLENGE_UPDATE_START;
    return g_challengeUpdater;
}

void challenge_updater_free() {
    delete g_challengeUpdater;
    g_challengeUpdater = nullptr;
}
