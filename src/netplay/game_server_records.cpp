// The players' reports to the network records service at the end of a
// hosted competition: every signed-in participant's heaviest fish of each
// species (and its race, when it ended its own game) goes out through the
// host's RecUpdater, stepped from the host's update; the players see the
// progress, and each gets the improvements its catch made.
//
// The reports name the players by the digests their clients registered
// with, never by their passwords; nothing here logs them.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "career/profiles/campaign_player.h"
#include "career/profiles/campaign_player_account.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "host/game_client_info.h"
#include "lake/lake.h"
#include "net/messages/game_messages.h"
#include "netplay/game_server.h"
#include "online/rec_updater.h"
#include "people/pussi.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/player.h"

namespace {

constexpr int32_t TEXT_SOME_FAILED = 1004;

enum RecordProgress : int32_t {
    RECORDS_SENDING = 0,
    RECORDS_FAILED = 1,
    RECORDS_DONE = 2,
};

bool records_service_set() {
    return g_settings && g_settings->services.netRecordsHost[0];
}

// The hosting player's profile while it is signed in to its account.
CampaignPlayer* signed_in_host_profile() {
    CampaignPlayer* p = g_currentCampaignPlayer;
    return p && p->accountState == ACCOUNT_SIGNED_IN ? p : nullptr;
}

// A report names its player by the entry's record number: an entry that
// leaves is never mistaken for a later one.
const void* report_owner(const GameClientInfo* entry) {
    return reinterpret_cast<const void*>(static_cast<intptr_t>(entry->recordNumber) + 1);
}

void fill_weather(const Game& g, int32_t* temperature, int32_t* cloudiness, int32_t* precipitation,
                  int32_t* windDirection, int32_t* windSpeed) {
    *temperature = g.weather.temperature;
    *cloudiness = g.weather.cloudiness;
    *precipitation = g.weather.precipitation;
    *windDirection = g.weather.windDirection;
    *windSpeed = g.weather.windStrength;
}

// One fish record per species the bag holds, in species order: the
// heaviest of the species.
void add_fish_records(const Game& g, pussi* bag, uint32_t reference, RecordReport* r) {
    for (int32_t species = 1; species < PUSSI_SPECIES_COUNT; ++species) {
        const CatchEntry* e = bag->biggest_entry(species);
        if (!e) continue;
        RecordFishFacts f;
        f.species = species;
        f.weight = e->weight;
        f.lureCategory = std::max(e->lureGroup, 0);
        f.lureIndex = std::max(e->lureIndex, 0);
        const int32_t attributes[4] = {e->baitItem, e->baitLife, e->rodSlot, e->holeIndex};
        std::copy(attributes, attributes + 4, f.attributes);
        fill_weather(g, &f.temperature, &f.cloudiness, &f.precipitation, &f.windDirection,
                     &f.windSpeed);
        f.x = e->x;
        f.y = e->y;
        f.z = e->depth;
        f.count = bag->counters[species];
        f.totalWeight = bag->species_weight(species);
        f.ageMs = reference - e->catchClock;
        f.day = e->gameDay;
        f.monthIndex = e->gameMonth;
        f.hour = e->gameHour;
        r->fishRecords.push_back(record_fish_record(f));
    }
}

std::vector<uint8_t> race_record(const Game& g, pussi* bag) {
    RecordRaceFacts r;
    r.minutes = g.defaultLength / 60;
    r.totalWeight = bag->counters[PUSSI_COUNTER_WEIGHT];
    r.count = bag->counters[PUSSI_COUNTER_FISH];
    r.kind = 0; // no game of a network cup carries a kind of its own
    fill_weather(g, &r.temperature, &r.cloudiness, &r.precipitation, &r.windDirection,
                 &r.windSpeed);
    r.gameType = g.gameType;
    r.lengthMs = g.defaultLength * 1000;
    r.day = g.seasonDay;
    r.monthIndex = g.seasonMonth;
    r.startHour = g.startHour;
    r.endHour = g.hourOfDay;
    return record_race_record(r);
}

} // namespace

void GameServer::RecUpdaterDeleter::operator()(RecUpdater* updater) const {
    delete updater;
}

bool GameServer::reportsNetworkRecords() const {
    const CampaignPlayer* hostProfile = signed_in_host_profile();
    return records_service_set() && hostProfile && hostProfile->isTrustedRecordsHost();
}

void GameServer::queueRecordReports() {
    if (!recUpdater_) recUpdater_.reset(new RecUpdater());
    recUpdater_->clearQueue();
    Game* game = linkedGame ? linkedGame : g_game;
    CampaignPlayer* hostProfile = signed_in_host_profile();
    // Services off, or nobody to sign in with: nothing goes, and the
    // results screen sees the reports done. Only a trusted records host's
    // results screen waits for the reports and hands out their answers, so
    // only such a host sends them.
    if (!reportsNetworkRecords() || !game) return;

    const uint32_t reference = g_gameTime.load();
    for (GameClientInfo* c : recipients(3)) {
        const bool host = c->kind == CLIENT_KIND_HOST;
        if (!host && (c->kind != CLIENT_KIND_REMOTE || c->profile.onlineState != ACCOUNT_SIGNED_IN))
            continue;
        Player* participant = game->findPlayerByName(c->name);
        pussi* bag = participant ? participant->catchBag() : nullptr;
        if (!bag) continue;
        RecordReport r;
        r.owner = report_owner(c);
        r.hostPlayer = host;
        if (!host) {
            r.mail = c->profile.accountDigest;
            r.piece = c->profile.passwordDigest;
        }
        r.name = c->name;
        r.team = c->team;
        r.nation = c->nationality;
        add_fish_records(*game, bag, reference, &r);
        r.race = participant->qualified != 0;
        if (r.race) r.raceRecord = race_record(*game, bag);
        recUpdater_->queuePlayer(r);
    }
    if (recUpdater_->queue.empty()) return;

    const lake* lk = game->boundLake ? game->boundLake : linkedLake;
    const std::string lakeName = lk ? lk->stringsFi.name : game->lakeName;
    const std::string lakeVersion = lk ? lk->info.version : "";
    recordsHostMail_ = hostProfile->mail;
    sendRecordReportProgress(0, true);
    recUpdater_->start(campaign_player_account(*hostProfile), lakeName, lakeVersion);
}

void GameServer::stepRecordReports() {
    RecUpdater* u = recUpdater_.get();
    if (!u) return;
    const int32_t s = u->state;
    if (s == REC_UPDATE_IDLE || s == REC_UPDATE_DONE || s == REC_UPDATE_LOGIN_FAILED) return;
    u->step();
    // The sign-in hands out new server values: they belong to the profile
    // the reports were signed in with.
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (p && p->mail == recordsHostMail_) {
        p->signInTexts[0] = u->host.session;
        p->signInTexts[1] = u->host.s;
        p->signInTexts[2] = u->host.c;
    }
}

int GameServer::getRecordReportProgress(float* fraction) {
    float sent = 1.0f;
    int32_t result = RECORDS_DONE;
    const RecUpdater* u = recUpdater_.get();
    if (u && u->state == REC_UPDATE_LOGIN_FAILED) {
        result = RECORDS_FAILED;
    } else if (u && !u->queue.empty()) {
        sent =
            static_cast<float>(std::max(u->currentIndex, 0)) / static_cast<float>(u->queue.size());
        result = sent < 1.0f ? RECORDS_SENDING : RECORDS_DONE;
    }
    if (fraction) *fraction = std::min(sent, 1.0f);
    int32_t percent = 100;
    if (result == RECORDS_SENDING) percent = std::min(static_cast<int32_t>(sent * 100 + 0.5f), 99);
    sendRecordReportProgress(percent, false);
    return result;
}

const NetRecordsImprovements* GameServer::getHostImprovements() const {
    if (!recUpdater_ || !signed_in_host_profile()) return nullptr;
    for (const auto& entry : localEntries_)
        if (entry->kind == CLIENT_KIND_HOST)
            return recUpdater_->findImprovements(report_owner(entry.get()));
    return nullptr;
}

void GameServer::announceHostRecordResult() {
    RecUpdater* u = recUpdater_.get();
    if (!u) return;
    for (const auto& entry : localEntries_) {
        if (entry->kind != CLIENT_KIND_HOST) continue;
        const void* owner = report_owner(entry.get());
        const RecordReport* own = nullptr;
        for (const RecordReport& r : u->queue)
            if (r.owner == owner) own = &r;
        if (!own) break;
        if (own->status == REC_REPORT_SENT) {
            Game* game = linkedGame ? linkedGame : g_game;
            if (game && game->hud) game->hud->showRecordImprovements(getHostImprovements());
            break;
        }
        const std::string notice = record_report_failure_notice(own->status);
        if (!notice.empty()) postNotice(notice);
        break;
    }
    if (u->state != REC_UPDATE_LOGIN_FAILED && u->hasPendingReports())
        postNotice(get_text(TEXT_SOME_FAILED));
    for (GameClientInfo* c : recipients(2)) {
        if (c->kind != CLIENT_KIND_REMOTE || c->profile.onlineState != ACCOUNT_SIGNED_IN) continue;
        for (const RecordReport& r : u->queue) {
            if (r.owner != report_owner(c)) continue;
            // The block's header value tells the player how its report went.
            NetRecordsImprovements copy = r.improvements;
            copy.headerValue = static_cast<uint16_t>(r.status);
            sendRecordsImprovements(c, &copy, -1, -1);
        }
    }
}

void GameServer::sendRecordsImprovements(GameClientInfo* client,
                                         const NetRecordsImprovements* improvements, int16_t value,
                                         int16_t scale) {
    if (!client || client->kind != CLIENT_KIND_REMOTE) return;
    const NetRecordsImprovements none;
    const std::vector<uint8_t> block = (improvements ? *improvements : none).buildMessage();
    sendPayload(client, records_improvements_write(value, scale, block.data(), block.size()), false,
                true);
}
