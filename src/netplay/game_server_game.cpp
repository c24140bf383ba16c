// The host's game phase, its three countdowns (the break timer, the
// automatic host's countdown and the intermediate-results period), the race
// record of the next competition and the lures and baits of network games.

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "net/messages/lobby_messages.h"
#include "netplay/game_server.h"
#include "netplay/host_race_view.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "tackle/tackle_box.h"

// Holds the host's phase changes, timers, race record and the tackle offered in network games. A
// new race setup replaces the record, and when it differs from the old one the baits are rolled
// again for its length and the lobby is told. The lure and bait rolls land in global arrays, from
// which each player's own tackle is later filled. Phase changes start a waiting break timer and
// send the host status, which is built from the phase, the timers and the race record.
int32_t g_netLureAvailability[48] = {};
// One amount for each of ten baits; -1 marks a bait that is missing or has no stock.
int32_t g_netBaitAmounts[10] = {};
uint8_t g_netLuresPending = 1;

namespace {

// Lures always offered and the candidates of the two random ones, per group.
const int32_t ALWAYS_1[] = {0, 1, 2, 3, 5, 8};
const int32_t ALWAYS_2[] = {0, 1, 4, 7, 11, 14};
const int32_t ALWAYS_3[] = {0, 1, 2, 4, 7, 8, 9, 11};
// Each drawn list holds exactly the numbers 0 to 15 that its always list lacks, so a draw can
// never turn a fixed lure's mark 1 into 2.
const int32_t DRAWN_1[] = {4, 6, 7, 9, 10, 11, 12, 13, 14, 15};
const int32_t DRAWN_2[] = {2, 3, 5, 6, 8, 9, 10, 12, 13, 15};
const int32_t DRAWN_3[] = {3, 5, 6, 10, 12, 13, 14, 15};

// The counts are written by hand in LURE_RULES and must match the array lengths, since the loops
// and the random draw trust them.
struct LureGroupRule {
    const int32_t* always;
    int32_t alwaysCount;
    const int32_t* drawn;
    int32_t drawnCount;
};
const LureGroupRule LURE_RULES[3] = {
    {ALWAYS_1, 6, DRAWN_1, 10},
    {ALWAYS_2, 6, DRAWN_2, 10},
    {ALWAYS_3, 8, DRAWN_3, 8},
};

// Calendar month 1..12 to the game's month index (0 October .. 7 May).
int32_t month_index(int32_t month) {
    // Slot 0 only fills the gap below January. January gives 3 and May 7, while June to September
    // share 0 with October, as does a month outside 1 to 12.
    static const int32_t table[13] = {0, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 1, 2};
    return month >= 1 && month <= 12 ? table[month] : 0;
}

// Copies at most size - 1 characters and always ends the text, so size must be at least 1. A null
// text gives an empty string.
void copy_cut(char* out, size_t size, const char* text) {
    const size_t n = text ? strnlen(text, size - 1) : 0;
    if (n) std::memcpy(out, text, n);
    out[n] = 0;
}

} // namespace

// The account can only raise the limit: without a signed-in, valid account, or with a value of 31
// or less, the answer is 31.
int32_t host_account_player_limit() {
    const CampaignPlayer* p = g_currentCampaignPlayer;
    if (p && p->accountState == ACCOUNT_SIGNED_IN && p->account.valid && p->account.h_m > 31)
        return p->account.h_m;
    return 31;
}

// The lower of setting and account limit wins. A stored 121 means (121 - 1) / 3 = 40 players,
// which a limit of 31 cuts to 31; a stored 61 gives 20.
int32_t host_max_players() {
    const int32_t limit = host_account_player_limit();
    // The setting is kept as 3 x players + 1.
    const int32_t setting = g_settings ? (g_settings->MaxNetworkPlayers - 1) / 3 : limit;
    return setting < limit ? setting : limit;
}

// A null out only asks whether a race is set.
bool host_race_view(GameServer& host, HostRaceView* out) {
    const CupRace* r = host.raceRecord();
    if (!r) return false;
    if (out) {
        out->lakeName = r->lakeDisplayName;
        out->lakeFile = r->lakeFileName;
        out->gameType = r->gameType;
        out->lengthMinutes = r->length;
    }
    return true;
}

int32_t host_break_timer_seconds(GameServer& host) {
    return host.breakSeconds > 0 ? host.breakSeconds : 0;
}

std::string host_break_timer_note(GameServer& host) {
    return host.breakText;
}

int32_t host_start_countdown_seconds(GameServer& host) {
    return host.countdownSeconds > 0 ? host.countdownSeconds : 0;
}

void host_pick_random_lures() {
    if (g_gameServer) g_gameServer->rollLureAvailability();
}

void GameServer::raiseLobbyCounter() {
    // The counter wraps to 0 at 0x7000000, so a reader should look for a changed value and not for
    // a larger one.
    lobbyChanges_ = lobbyChanges_ >= 0x7000000 ? 0 : lobbyChanges_ + 1;
}

void GameServer::setGamePhase(int32_t phase) {
    const int32_t old = gamePhase_;
    // The new phase is stored before the status goes out, because sendHostStatus chooses its
    // content by gamePhase_; the old one is kept for the script call at the end.
    gamePhase_ = phase;
    if (phase == 0 && breakTimer_ && gameTimer) {
        gameTimer->resume(breakTimer_);
        raiseLobbyCounter();
    }
    if (phase == 3 && linkedGame && linkedGame->hud)
        linkedGame->hud->setResultsTimer(resultsPeriod > 0, resultsPeriod);
    sendHostStatusAll();
    // The automatic host's script steps on a return to the lobby.
    autoscriptPhaseChanged(old, phase);
}

void GameServer::setTimer(int32_t seconds, const char* text) {
    // The running timer was given the address of breakSeconds, so it is removed before that field
    // is reset. Zero or negative seconds leave no timer but still set the note.
    if (breakTimer_ && gameTimer) gameTimer->remove(breakTimer_);
    breakTimer_ = 0;
    breakSeconds = 0;
    breakText = text ? text : "";
    if (breakText.size() > 99) breakText.resize(99);
    if (seconds > 0 && gameTimer) {
        breakTimer_ = gameTimer->add(seconds, 0, seconds * 1000, &breakSeconds, TIMER_KEEP);
        // It runs from the next return to the lobby.
        gameTimer->pause(breakTimer_);
    }
    raiseLobbyCounter();
}

// Replaces any countdown already running; 0 or less just cancels it. Unlike the break timer, this
// one is not paused after it is added.
void GameServer::startCountdown(int32_t seconds) {
    if (countdownTimer_ && gameTimer) gameTimer->remove(countdownTimer_);
    countdownTimer_ = 0;
    countdownSeconds = 0;
    if (seconds > 0 && gameTimer)
        countdownTimer_ = gameTimer->add(seconds, 0, seconds * 1000, &countdownSeconds, TIMER_KEEP);
}

void GameServer::setResultsCountdown(int32_t flag, int32_t seconds) {
    if (linkedGame && linkedGame->hud) linkedGame->hud->setResultsTimer(flag != 0, seconds);
}

void GameServer::setRaceSetup(int32_t day, int32_t month, int32_t year, int32_t hour,
                              int32_t minute, int32_t minutes, const char* lakeName,
                              const char* lakePath, double lakeVersion, int32_t gameType,
                              int32_t startPlace) {
    // The old record is held until the end so that the new one can be compared with it.
    std::unique_ptr<CupRace> old = std::move(raceRecord_);
    raceRecord_ = std::make_unique<CupRace>();
    CupRace* r = raceRecord_.get();
    // A negative date or time part keeps the default of a fresh CupRace, not the value of the
    // previous race.
    if (day >= 0) r->day = day;
    if (month >= 0) r->month = month;
    if (year >= 0) r->year = year;
    if (hour >= 0) r->hour = hour;
    if (minute >= 0) r->minute = minute;
    r->length = minutes;
    r->lakeVersion = static_cast<float>(lakeVersion);
    copy_cut(r->lakeDisplayName, sizeof r->lakeDisplayName, lakeName);
    copy_cut(r->lakeFileName, sizeof r->lakeFileName, lakePath);
    r->gameType = gameType;
    r->startPlace = startPlace;
    // The weather is drawn on each call, even when the same race is set again, and needs the month
    // filled in above.
    r->weather.randomize(month_index(r->month));
    raiseLobbyCounter();
    const bool differs = !old || old->day != r->day || old->month != r->month ||
                         old->year != r->year || old->hour != r->hour || old->minute != r->minute ||
                         old->length != r->length ||
                         std::strcmp(old->lakeDisplayName, r->lakeDisplayName) != 0 ||
                         old->gameType != r->gameType || old->startPlace != r->startPlace;
    // Lake file name, lake version and weather are not compared, so a change in those alone rolls
    // no baits. The roll reads raceRecord_->length and therefore has to follow the swap.
    if (differs) {
        rollBaitAmounts();
        rebuildGameSetup();
        markLobbyChanged();
    }
}

void GameServer::clearRaceSetup() {
    // Clearing twice marks the lobby changed only once.
    if (!raceRecord_) return;
    raceRecord_.reset();
    markLobbyChanged();
}

// Marks are 0 not offered, 1 always offered and 2 drawn. Lure i of group g sits at g * 16 + i: in
// group 2, draw 5 picks lure 13, which is entry 45. Both draws may hit the same lure, so a group
// gets one or two marks of 2.
void GameServer::rollLureAvailability() {
    for (int32_t& v : g_netLureAvailability)
        v = 0;
    for (int32_t g = 0; g < 3; ++g) {
        const LureGroupRule& rule = LURE_RULES[g];
        for (int32_t i = 0; i < rule.alwaysCount; ++i)
            g_netLureAvailability[g * 16 + rule.always[i]] = 1;
        for (int32_t k = 0; k < 2; ++k)
            g_netLureAvailability[g * 16 + rule.drawn[random_int(rule.drawnCount)]] = 2;
    }
}

void GameServer::rollBaitAmounts() {
    // A 45 minute race rolls for 2700 seconds; without a race, ten minutes are assumed.
    const int32_t seconds = raceRecord_ ? raceRecord_->length * 60 : 600;
    TackleBox box;
    box.rollBaitAmounts(seconds);
    for (int32_t i = 0; i < 10; ++i) {
        const BaitItem* bait = box.bait(i);
        g_netBaitAmounts[i] = bait && bait->hasStock() ? bait->amount() : -1;
    }
}

void GameServer::applyLureAvailability(CupPlayer* player) {
    if (!player) return;
    // Mode 3 can only come from real settings, since the fallback is 1, so the masks below are
    // read with g_settings present.
    const int32_t mode = g_settings ? g_settings->MultiPlayerRandomLures : 1;
    for (int32_t i = 0; i < 48; ++i) {
        if (mode == 3) {
            const uint16_t mask = i < 16   ? g_settings->MultiPlayerCustomLuresCategory1
                                  : i < 32 ? g_settings->MultiPlayerCustomLuresCategory2
                                           : g_settings->MultiPlayerCustomLuresCategory3;
            // Bit i % 16 of the group's mask decides: entry 37 is bit 5 of the third mask. This
            // mode writes both 0 and 1.
            player->lures[i] = (mask >> (i % 16)) & 1;
            continue;
        }
        const int32_t mark = g_netLureAvailability[i];
        // Mode 2 gives every lure, mode 1 the fixed and drawn ones, other values only the fixed
        // ones. Nothing is set to 0 here, so lures the player already has stay.
        if (mode == 2 || mark == 1 || (mode == 1 && mark == 2)) player->lures[i] = 1;
    }
    for (int32_t i = 0; i < 10; ++i)
        player->baits[i] = g_netBaitAmounts[i];
}

void GameServer::clearEndOwnGameFlags(const std::vector<GameClientInfo*>& entries) {
    // While this flag is set, handleAction ignores the sender's wish to fish at a spot.
    for (GameClientInfo* c : entries)
        c->endedOwnGameSent = 0;
}

// The host status: by the phase, the break timer's seconds in the lobby,
// loading, the start countdown or the clock of the running game.
void GameServer::sendHostStatus(const std::vector<GameClientInfo*>& clients) {
    HostStatusBody status;
    switch (gamePhase_) {
    case 0:
        // With no break running, the kind and seconds keep the defaults of HostStatusBody.
        if (breakSeconds > 0) {
            status.kind = 3;
            status.seconds = static_cast<uint32_t>(breakSeconds);
        }
        break;
    case 1:
    case 2:
        status.kind = 1;
        break;
    case 3:
        if (linkedGame) {
            // During the start countdown the status looks the same as loading, and no seconds are
            // filled in.
            if (linkedGame->updateCountdown()) {
                status.kind = 1;
            } else {
                status.kind = 2;
                status.seconds = static_cast<uint32_t>(linkedGame->update());
            }
        }
        break;
    default:
        break;
    }
    status.hostVersion = program_version_number();
    copy_cut(status.lake, sizeof status.lake, raceRecord_ ? raceRecord_->lakeDisplayName : "-");
    if (GameClientInfo* host = getHostPlayer())
        copy_cut(status.hostName, sizeof status.hostName, host->name);
    copy_cut(status.breakText, sizeof status.breakText, breakText.c_str());
    status.flags = HOST_STATUS_FLAGS_SENT;
    if (g_settings && g_settings->HostDailyRecords) status.flags |= HOST_STATUS_DAILY_RECORDS;
    // The status is the same for everyone, so it is written once and the same bytes go to each
    // remote client.
    const std::vector<uint8_t> payload = host_status_write(status);
    for (GameClientInfo* c : clients)
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, true);
}
