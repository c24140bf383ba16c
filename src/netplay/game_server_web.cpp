// The host's web site and its public listing: web requests in and their
// replies out, and the listing's row kept current from the host's state.
#include <cstdio>
#include <strings.h>

#include <algorithm>

#include "core/game_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/system.h"
#include "host/game_client_info.h"
#include "net/lan_server.h"
#include "net/net_message.h"
#include "netplay/game_server.h"
#include "netplay/host_race_view.h"
#include "netplay/web/host_web_server.h"
#include "online/host_list.h"
#include "session/game.h"

void GameServer::receiveWebRequest(NetMessage* message) {
    // The id is copied out first because the message is released before the reply is sent. A null
    // reply sends nothing.
    const int32_t connectionId = message->clientId;
    NetMessage* reply = web_ ? web_->handleRequest(message) : nullptr;
    NetMessage::release(message);
    if (reply) lan_->sendTo(connectionId, reply, false);
}

// Sends the answers to web requests that could not be finished at once. They are collected into a
// local list first and sent after the web server has handed them over.
void GameServer::updateWebServer() {
    if (!web_ || !web_->queriesRunning()) return;
    std::vector<std::pair<int32_t, NetMessage*>> replies;
    web_->takeFinishedReplies(&replies);
    for (auto& [connectionId, reply] : replies)
        lan_->sendTo(connectionId, reply, false);
}

void GameServer::noteWebPeer(int32_t connectionId) {
    char address[16] = {};
    {
        // The table is locked for the lookup alone and released again before the peer is added. An
        // address left empty adds nothing.
        std::lock_guard<std::recursive_mutex> hold(lan_->tableLock);
        lan_->peerAddress(connectionId, address);
    }
    if (address[0]) lan_->addHttpPeer(address);
}

void GameServer::forgetWebPeer(int32_t connectionId) {
    char address[16] = {};
    lan_->peerAddress(connectionId, address);
    if (address[0]) lan_->removeHttpPeer(address);
}

// Switches the public listing on or off. The list object is made at the first call and kept when
// switched off, so updateHostListing goes on running and passes the cleared flag on.
void GameServer::setHostListing(bool on) {
    if (!hostList_) hostList_ = std::make_unique<HostList>();
    NetworkGameInfo& row = hostList_->entry;
    GameClientInfo* host = getHostPlayer();
    // Done before the early return, so these two values are refreshed when switching off as well.
    if (host && host->profile.onlineState == 11) {
        row.setTrusted(host->profile.accountDigest);
        row.setKey(std::to_string(host->profile.accountValue1).c_str());
    }
    row.setLocalFlag(on ? 1 : 0);
    if (!on) return;
    // Keeps the low 28 bits of the serial number: 0x12345678 gives 0x02345678. If they are all 0,
    // a random number is drawn instead.
    int32_t localId = static_cast<int32_t>(volume_serial_number() & 0x0FFFFFFF);
    if (localId == 0) {
        localId = random_int(0x0FFFFFFF);
        if (localId == 0x0FFFFFFF) localId = 0x0FFFFFFE;
    }
    row.localId = localId;
    hostList_->updateLocalAddresses();
}

std::string GameServer::getHostListInfo() const {
    return hostList_ ? hostList_->infoText : std::string();
}

// Fills the row from the host's current state, lets the list take its step, and then reports the
// outcome. The row comes first so that the step works with fresh values.
void GameServer::updateHostListing() {
    if (!hostList_) return;
    lastHostListStep_ = g_gameTime.load();
    NetworkGameInfo& row = hostList_->entry;
    if (row.local && hostList_->state == HOST_LIST_IDLE) hostList_->updateLocalAddresses();
    row.setPort(getPort());
    if (GameClientInfo* host = getHostPlayer()) {
        std::string name = host->name;
        // Name Anna with team Pike is listed as Anna [Pike]; without a team the name stands alone.
        if (host->team[0]) name += std::string(" [") + host->team + "]";
        row.setHostName(name.c_str());
        row.setNationality(host->nationality);
    }
    row.setDescription(0, helloText.c_str());
    row.setAddressHidden(
        g_settings && g_settings->HostOwnIpAddressHidden && hostMayHideAddress() ? 1 : 0);
    HostRaceView race;
    const int32_t timerSeconds = host_break_timer_seconds(*this);
    char lake[64];
    // The break timer is shown only while no game is linked. Minutes are rounded down and one is
    // added, so 125 seconds reads 3 min and 59 seconds reads 1 min.
    if (!linkedGame && timerSeconds > 0) {
        std::snprintf(lake, sizeof lake, "Timer: %d min", timerSeconds / 60 + 1);
        row.setLake(lake);
        row.setDuration(0);
        row.setTime(0);
    } else if (host_race_view(*this, &race)) {
        row.setLake(race.lakeName.c_str());
        row.setDuration(race.lengthMinutes);
        // The full length stands until the countdown is over. After that a clock of 90000 gives 15
        // + 1 = 16 minutes, never more than the race's length.
        int32_t time = race.lengthMinutes;
        if (linkedGame && linkedGame->countdown <= 0)
            time = std::min(race.lengthMinutes, linkedGame->clock / 100 / 60 + 1);
        row.setTime(time);
    } else {
        row.setLake("-");
        row.setDuration(0);
        row.setTime(0);
    }
    int32_t players = 0, counted = 0, waiting = 0;
    for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot) {
        GameClientInfo* c = client(slot);
        if (!c) continue;
        // The first nine letters decide, in any case, so "spectator2" matches too. Such a client
        // is left out when in the game but still counted when waiting.
        const bool spectator = strncasecmp(c->name, "Spectator", 9) == 0;
        if (c->inGame) {
            if (spectator) continue;
            ++counted;
            if (c->kind != CLIENT_KIND_BOT) ++players;
        } else if (c->kind != CLIENT_KIND_BOT && c->kind != CLIENT_KIND_WEB_ADMIN) {
            ++waiting;
        }
    }
    for (const auto& e : localEntries()) {
        if (e->inGame) {
            ++counted;
            if (e->kind != CLIENT_KIND_BOT && e->kind != CLIENT_KIND_WEB_ADMIN) ++players;
        } else if (e->kind != CLIENT_KIND_BOT && e->kind != CLIENT_KIND_WEB_ADMIN) {
            ++waiting;
        }
    }
    row.setPlayers(players);
    // In-game entries that are not players, such as bots, lower the maximum: with room for 20, 8
    // counted and 6 players, 18 is listed.
    row.setMaxPlayers(host_max_players() - (counted - players));
    row.setWaiting(waiting);
    row.setPasswordFlag(hasGamePassword() ? 1 : 0);
    row.setAutohost(g_settings && g_settings->AutomaticHost ? 1 : 0);
    row.setHttpFlag(g_settings && g_settings->HostHttpPage ? 1 : 0);
    hostList_->step();
    if (hostList_->state == HOST_LIST_REFUSED) {
        hostList_->stop();
        postNotice("Your game is not anymore on public hostlist: " + hostList_->infoText);
    }
    // The flag lets the list's text through once; later texts are not posted from here.
    if (!hostList_->infoText.empty() && !hostListMessageShown_) {
        hostListMessageShown_ = 1;
        postNotice(hostList_->infoText);
    }
}
