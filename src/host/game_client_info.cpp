/*
 * Keeps the host's record of one player: texts, ping state, rate limits, mute and loading watch.
 * The record adds timers to the real-time and the game timer, holds their handles, with 0 for
 * none, and takes them off when it is destroyed. Most checks only return a verdict and leave the
 * action to the caller, but the chat and team flood checks also start the mute that isMuted reads.
 * Ages come from unsigned differences of the millisecond clock, which stay right when it wraps
 * once.
 */
#include "host/game_client_info.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/debug_log.h"
#include "core/sha1.h"
#include "net/messages/connection_messages.h"
#include "platform/clock.h"
#include "platform/random_bytes.h"

namespace {

// Cuts to the field and always ends the text; null becomes empty.
void copy_cut(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

// The handle becomes 0 even without a timer, so removing twice does no harm.
void remove_timer(Timer* timer, TimerHandle* handle) {
    if (timer && *handle) timer->remove(*handle);
    *handle = 0;
}

uint32_t now_ms() {
    return platform::clock_tick_ms();
}

// A 16-bit half as random(65535) would give it: 0 to 65534.
uint32_t random_half() {
    return platform::random_u32() % 65535u;
}

} // namespace

// Draws again on 0, so a key is never 0.
int32_t game_client_key_draw() {
    int32_t key = 0;
    while (key == 0)
        key = static_cast<int32_t>(platform::random_u32());
    return key;
}

GameClientInfo::GameClientInfo(int32_t recordNumber, Timer* realTimer, Timer* gameTimer)
    : realTimer(realTimer), gameTimer(gameTimer), recordNumber(recordNumber) {
    joinTime = now_ms();
    makeChallengeWords();
}

// The watchdog timer writes into watchdogValue, so it must not outlive the record.
GameClientInfo::~GameClientInfo() {
    remove_timer(gameTimer, &pingPause);
    remove_timer(realTimer, &watchdog);
    remove_timer(realTimer, &muteTimer);
    remove_timer(realTimer, &reconnectWindow);
}

// The ranges do not overlap for host and remote players: 100000 for the host, 99200 to 99599 in
// game for slots from 0 up, 40000 to 90000 while waiting. Slot 3 gives 99596, and a wait of 120
// seconds gives 40120. A bot gives its bare level.
int32_t GameClientInfo::intKey() {
    switch (kind) {
    case CLIENT_KIND_HOST:
        return 100000;
    case CLIENT_KIND_REMOTE:
        if (inGame) return 99599 - slot % 400;
        {
            const int32_t waited = secondsSinceJoin();
            return waited <= 50000 ? 40000 + waited : 90000;
        }
    case CLIENT_KIND_BOT:
        return level;
    default:
        return 0;
    }
}

void GameClientInfo::setName(const char* text) {
    copy_cut(name, sizeof name, text);
}
void GameClientInfo::setJoinPassword(const char* text) {
    copy_cut(joinPassword, sizeof joinPassword, text);
}
void GameClientInfo::setTeam(const char* text) {
    copy_cut(team, sizeof team, text);
}
void GameClientInfo::setTeamPassword(const char* text) {
    copy_cut(teamPassword, sizeof teamPassword, text);
}
void GameClientInfo::setNationality(const char* text) {
    copy_cut(nationality, sizeof nationality, text);
}
void GameClientInfo::setVersion(const char* text) {
    copy_cut(version, sizeof version, text);
}
void GameClientInfo::setAddress(const char* text) {
    copy_cut(address, sizeof address, text);
}

const char* GameClientInfo::displayName() {
    std::string text = name;
    if (team[0]) text += std::string(" [") + team + "]";
    if (nationality[0]) text += std::string(" [") + nationality + "]";
    // At most 200 characters are kept. The result points into the record and is overwritten by the
    // next call of this method or listLabel.
    copy_cut(label, 201, text.c_str());
    return label;
}

const char* GameClientInfo::listLabel() {
    displayName();
    if (inGame || !showWaitingMinutes) return label;
    // Cuts a long label so that the minutes still fit behind it; 125 seconds add " (2 min)".
    label[180] = 0;
    const size_t used = std::strlen(label);
    std::snprintf(label + used, sizeof label - used, " (%d min)", secondsSinceJoin() / 60);
    return label;
}

int32_t GameClientInfo::secondsSinceJoin() const {
    return static_cast<int32_t>((now_ms() - joinTime) / 1000);
}

// Packs the parts with the first in the top byte: 1, 2, 3 and 4 give 0x01020304. Anything but four
// dotted numbers up to 255, of at most three digits each and with nothing after them, gives 0.
uint32_t GameClientInfo::addressNumber() const {
    uint32_t result = 0;
    const char* p = address;
    for (int part = 0; part < 4; ++part) {
        if (*p < '0' || *p > '9') return 0;
        uint32_t value = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint32_t>(*p++ - '0');
            if (++digits > 3 || value > 255) return 0;
        }
        result = result << 8 | value;
        if (part < 3 && *p++ != '.') return 0;
    }
    return *p == 0 ? result : 0;
}

// The first lake of that name counts, and a null name is looked up as an empty one. When none is
// found the version is set to 0.
bool GameClientInfo::findLake(const char* lakeName, double* lakeVersion) const {
    for (const ClientLake& lake : lakes)
        if (lake.name == (lakeName ? lakeName : "")) {
            if (lakeVersion) *lakeVersion = lake.version;
            return true;
        }
    if (lakeVersion) *lakeVersion = 0.0;
    return false;
}

bool GameClientInfo::hasLakeVersion(double lakeVersion, const char* lakeName) const {
    double have = 0.0;
    // Versions are floating point, so they are compared with a tolerance instead of for equality.
    return findLake(lakeName, &have) && std::fabs(have - lakeVersion) < 0.001;
}

void GameClientInfo::copyHostProfile(const HostProfileSource& source) {
    copy_cut(profile.name, sizeof profile.name, source.name.c_str());
    profile.onlineState = source.onlineState;
    profile.accountValue1 = source.accountValue1;
    profile.accountValue2 = source.accountValue2;
    SHA1 sha;
    copy_cut(profile.accountDigest, sizeof profile.accountDigest,
             sha.hexDigestOfText(source.accountLogin.c_str()));
    // The hasher is used twice; the first digest is copied out before the reset.
    sha.reset();
    copy_cut(profile.passwordDigest, sizeof profile.passwordDigest,
             sha.hexDigestOfText((source.accountText1 + source.accountText2).c_str()));
}

// Compares how far the client's clock and the host's have moved since a reference sample, and
// returns true when they drift too far apart. The reference is the sample with the shortest trip
// among the first five, and it is chosen anew after 100 samples.
bool GameClientInfo::recordPing(uint32_t roundTrip, uint32_t sendTime, uint32_t clientTime) {
    lastPingRoundTrip = roundTrip;
    lastPingSendTime = sendTime;
    if (pingSamples >= 100) {
        pingSamples = 0;
        refRoundTrip = refClientTime = refHostTime = 0;
    }
    const uint32_t hostTime = sendTime + roundTrip;
    ++pingSamples;
    if (pingSamples <= 5 && (pingSamples == 1 || roundTrip < refRoundTrip)) {
        refRoundTrip = roundTrip;
        refClientTime = clientTime;
        refHostTime = hostTime;
        char line[64];
        std::snprintf(line, sizeof line, "(%u, %u, %u)", roundTrip, clientTime, hostTime);
        debug_log_line(line);
    }
    // Wrapped clock differences read as signed, so that a client clock that
    // falls behind is told from a shorter trip than the reference's.
    const int64_t d = static_cast<int32_t>((clientTime - refClientTime) - (hostTime - refHostTime));
    const int64_t rt = roundTrip, refRt = refRoundTrip;
    // Both trips are allowed for as uncertainty. With trips of 100 and 60, a client clock that
    // moved 18000 ms while the host's moved 10000 gives d = 8000, and 8000 - 160 = 7840 is over
    // the limit. A client that falls behind gets the wider limit of 30000.
    if (d - refRt - rt > 7000 || refRt + d + rt < -30000) {
        // Makes the next sample start a new reference, so one jump of the clock is not reported
        // again and again.
        pingSamples = 100;
        return true;
    }
    return false;
}

// Starts a pause of 3 seconds, after which pingTimedOut gives true without counting a timeout, as
// the state is then 2.
void GameClientInfo::pingAnswered() {
    if (pingState == 0) return;
    pingState = 2;
    remove_timer(gameTimer, &pingPause);
    if (gameTimer) pingPause = gameTimer->add(0, 3000, 3000, nullptr, TIMER_KEEP);
}

// True means that the wait is over, not always that an answer is missing: only state 1 counts as a
// timeout. Without a pause timer the wait is over at once.
bool GameClientInfo::pingTimedOut() {
    if (pingState == 0) return false;
    if (pingPause == 0 || !gameTimer) return true;
    if (!gameTimer->isFinished(pingPause)) return false;
    if (pingState == 1) {
        ++pingTimeouts;
        debug_log_text_text("Ping timeout in client:", name);
    }
    return true;
}

bool GameClientInfo::checkBiteRate() {
    const uint32_t now = now_ms();
    const int32_t interval = static_cast<int32_t>(now - lastBiteTime);
    // A ring with a running sum: the oldest interval leaves the sum before its slot is
    // overwritten. Slots not yet used must hold 0.
    biteSum -= biteIntervals[biteNext];
    biteIntervals[biteNext] = interval;
    biteSum += interval;
    biteNext = (biteNext + 1) % biteRingSize;
    if (biteFilled < biteRingSize) ++biteFilled;
    // The mean decides, not the single interval: 1000 and 700 alone in the ring give 850, which is
    // too often. Only an accepted bite moves lastBiteTime, so after a refusal the next interval
    // still runs from the last accepted one.
    if (biteFilled > 0 && biteSum / biteFilled >= 900) {
        lastBiteTime = now;
        return false;
    }
    ++biteTooOften;
    if (now - lastBiteLogTime > 1000) {
        char line[128];
        std::snprintf(line, sizeof line, "Bite too often! %s (count %d)", name, biteTooOften);
        debug_log_line(line);
        lastBiteLogTime = now;
    }
    return true;
}

// Each counter holds the number of intervals in a row within its limit, and one longer interval
// sets it back to 0. Reaching either limit starts a mute that replaces any running one, and clears
// both counters. An admin is counted but never muted.
bool GameClientInfo::floodCheck(uint32_t* last, int32_t* shortCount, int32_t* longCount,
                                uint32_t shortMs, uint32_t longMs, int32_t shortLimit,
                                int32_t longLimit, int32_t muteMs) {
    const uint32_t now = now_ms();
    const uint32_t interval = now - *last;
    *shortCount = interval <= shortMs ? *shortCount + 1 : 0;
    *longCount = interval <= longMs ? *longCount + 1 : 0;
    *last = now;
    if (admin || (*shortCount < shortLimit && *longCount < longLimit)) return false;
    remove_timer(realTimer, &muteTimer);
    if (realTimer) muteTimer = realTimer->add(0, muteMs, muteMs, nullptr, TIMER_KEEP);
    *shortCount = *longCount = 0;
    return true;
}

bool GameClientInfo::checkChatFlood() {
    // The fourth line in a row with gaps under 500 ms mutes for a minute, as does the fifth with
    // gaps under 1500 ms.
    return floodCheck(&lastChatTime, &chatFlood500, &chatFlood1500, 499, 1499, 3, 4, 60000);
}

bool GameClientInfo::checkTeamChangeFlood() {
    return floodCheck(&lastTeamChangeTime, &teamFlood5000, &teamFlood15000, 4999, 14999, 2, 4,
                      120000);
}

// Unlike floodCheck this mutes nobody and keeps its counters, so it stays true until a gap of 100
// ms, or of 1000 ms for the second counter, clears the one that is full.
bool GameClientInfo::checkWalkFlood() {
    const uint32_t now = now_ms();
    const uint32_t interval = now - lastWalkTime;
    walkFlood100 = interval <= 99 ? walkFlood100 + 1 : 0;
    walkFlood1000 = interval <= 999 ? walkFlood1000 + 1 : 0;
    lastWalkTime = now;
    return walkFlood100 >= 10 || walkFlood1000 >= 40;
}

// True means the move is acceptable, or that the check is not armed. The start position and time
// are only read here, so they have to be set elsewhere.
bool GameClientInfo::checkSpeed(int32_t x, int32_t y) {
    if (!speedArmed) return true;
    const double dx = static_cast<double>(x) - speedX, dy = static_cast<double>(y) - speedY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double elapsed =
        static_cast<double>(static_cast<int32_t>(now_ms() - speedTime)) + speedAllowance;
    // The allowance counts as extra milliseconds: 1000 elapsed and 200 allowed give 1200 * 0.725 *
    // 1.05 = 913.5 units of distance.
    const double limit = elapsed * 0.725 * 1.05;
    if (distance <= limit) return true;
    char line[160];
    debug_log_text_text("Spead Cheat Detected: ", name);
    std::snprintf(line, sizeof line, "%s %f",
                  "value:", limit != 0.0 ? distance / limit * 100 : 0.0);
    debug_log_line(line);
    std::snprintf(line, sizeof line, "%s %d", "inaccuracy:", speedAllowance);
    debug_log_line(line);
    std::snprintf(line, sizeof line, "%s %f", "distance:", distance);
    debug_log_line(line);
    std::snprintf(line, sizeof line, "%s %f", "timeElapsed:", elapsed);
    debug_log_line(line);
    return false;
}

void GameClientInfo::makeChallengeWords() {
    for (uint32_t& word : challengeWords) {
        const uint32_t high = random_half();
        word = high << 16 | random_half();
    }
}

// Both answers must be right, and each depends on both words, so new words make earlier answers
// useless.
bool GameClientInfo::checkChallengeAnswer(uint32_t answer1, uint32_t answer2) const {
    return answer1 == challenge_answer_1(challengeWords[0], challengeWords[1]) &&
           answer2 == challenge_answer_2(challengeWords[0], challengeWords[1]);
}

// A finished mute timer is removed on the way, so asking also tidies up. The permanent mute counts
// only once no timed one is running, and cancelMuteTimer does not touch it.
bool GameClientInfo::isMuted() {
    if (muteTimer && realTimer) {
        if (!realTimer->isFinished(muteTimer)) return true;
        remove_timer(realTimer, &muteTimer);
    }
    muteTimer = 0;
    return permanentMute != 0;
}

void GameClientInfo::cancelMuteTimer() {
    remove_timer(realTimer, &muteTimer);
}

void GameClientInfo::startLoadingWatchdog() {
    remove_timer(realTimer, &watchdog);
    // Runs from 0 to 300000 in as many milliseconds, so watchdogValue reads as the time since the
    // start.
    if (realTimer) watchdog = realTimer->add(0, 300000, 300000, &watchdogValue, TIMER_KEEP);
}

// In four of the game states the watch is simply ended. Otherwise more than 60000 ms count as
// stuck, and that is reported once per start, because the handle is cleared with it.
bool GameClientInfo::isLoadingStuck() {
    if (gameState == 0 || gameState == 2 || gameState == 5 || gameState == 6) {
        remove_timer(realTimer, &watchdog);
        return false;
    }
    if (watchdog && watchdogValue > 60000) {
        remove_timer(realTimer, &watchdog);
        return true;
    }
    return false;
}
