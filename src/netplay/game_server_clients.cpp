// The host's client registry, the per-step dispatch of received messages,
// closed connections and the 60 s held place of a dropped player.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <thread>

#include "core/debug_log.h"
#include "core/sortable.h"
#include "core/system.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "net/game_message_header.h"
#include "net/lan_server.h"
#include "net/messages/chat_messages.h"
#include "net/messages/connection_messages.h"
#include "net/messages/lobby_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"
#include "netplay/host_message.h"
#include "people/human_list.h"

namespace {

// Larger keys come first. Equal keys count as neither before the other, so the stable sort keeps
// them in slot order.
bool sort_by_key(GameClientInfo* a, GameClientInfo* b) {
    return a->intKey() > b->intKey();
}

} // namespace

// Finding entries.

GameClientInfo* GameServer::findClientByNumber(int32_t number) {
    // The web administrator is a local entry without a slot, so his reserved number is looked up
    // apart from the connections.
    if (number == HOST_WEB_ADMIN_NUMBER) return getWebAdmin();
    return findClientByConnection(number);
}

GameClientInfo* GameServer::findClientByConnection(int32_t connectionId) {
    // The reserved number never matches a connection here. Callers that accept the web
    // administrator use findClientByNumber.
    if (connectionId == HOST_WEB_ADMIN_NUMBER) return nullptr;
    // A record with state 0 has given up its connection and is skipped. State 3, a dropped player
    // whose place is held, is still found.
    for (auto& c : clients_)
        if (c && c->connectionId == connectionId && c->connectionState != 0) return c.get();
    return nullptr;
}

// An exact match with regard to letter case, remote clients before local entries; isNameInUse is
// the looser test.
GameClientInfo* GameServer::findClientByName(const char* name) {
    for (auto& c : clients_)
        if (c && std::strcmp(c->name, name) == 0) return c.get();
    for (auto& c : localEntries_)
        if (std::strcmp(c->name, name) == 0) return c.get();
    return nullptr;
}

bool GameServer::isNameInUse(const char* name, GameClientInfo** holder) {
    // A name is taken in three spellings, letter case ignored: the bare name, the display name and
    // the name with the team. For "Anna" in team "ABC" both "anna" and "Anna [abc]" are in use.
    auto same = [&](GameClientInfo* c) {
        if (strcasecmp(c->name, name) == 0) return true;
        if (strcasecmp(c->displayName(), name) == 0) return true;
        std::string withoutNationality = c->name;
        if (c->team[0]) withoutNationality += std::string(" [") + c->team + "]";
        return strcasecmp(withoutNationality.c_str(), name) == 0;
    };
    for (auto& c : clients_)
        if (c && same(c.get())) {
            if (holder) *holder = c.get();
            return true;
        }
    for (auto& c : localEntries_)
        if (same(c.get())) {
            if (holder) *holder = c.get();
            return true;
        }
    // The holder is written on failure too, so the caller never reads an old pointer.
    if (holder) *holder = nullptr;
    return false;
}

// Counts the teams of remote clients and of the hosting player; other local entries do not make a
// team exist. An empty team name never exists.
bool GameServer::teamExists(const char* team) {
    if (!team || !team[0]) return false;
    for (GameClientInfo* c : remoteClients(2))
        if (strcasecmp(c->team, team) == 0) return true;
    for (auto& c : localEntries_)
        if (c->kind == CLIENT_KIND_HOST && strcasecmp(c->team, team) == 0) return true;
    return false;
}

std::string GameServer::getTeamPassword(const char* team) {
    if (!team || !team[0]) return "";
    // The first member found decides: players in the game before waiting ones, the hosting player
    // last. An empty result can mean no such team or a team without a password.
    for (GameClientInfo* c : remoteClients(2))
        if (strcasecmp(c->team, team) == 0) return c->teamPassword;
    for (auto& c : localEntries_)
        if (c->kind == CLIENT_KIND_HOST && strcasecmp(c->team, team) == 0) return c->teamPassword;
    return "";
}

bool GameServer::isClientKeyInUse(int32_t key) {
    for (auto& c : clients_)
        if (c && c->clientKey == key) return true;
    for (auto& c : localEntries_)
        if (c->clientKey == key) return true;
    return false;
}

int32_t GameServer::newClientKey() {
    // Drawn again until neither a remote client nor a local entry holds it, so a key points to one
    // record.
    int32_t key = game_client_key_draw();
    while (isClientKeyInUse(key))
        key = game_client_key_draw();
    return key;
}

// Group 1 gives the waiting clients; any other value gives those in the game followed by the
// waiting ones. The list is a snapshot of plain pointers into clients_: once dropClient has reset
// a slot, its pointer in the list must not be used.
std::vector<GameClientInfo*> GameServer::remoteClients(int32_t group) {
    std::vector<GameClientInfo*> inGame, waiting;
    for (auto& c : clients_) {
        if (!c) continue;
        (c->inGame ? inGame : waiting).push_back(c.get());
    }
    std::stable_sort(inGame.begin(), inGame.end(), sort_by_key);
    std::stable_sort(waiting.begin(), waiting.end(), sort_by_key);
    if (group == 1) return waiting;
    inGame.insert(inGame.end(), waiting.begin(), waiting.end());
    return inGame;
}

// Local entries.

GameClientInfo* GameServer::addLocalPlayer(int32_t kind, const char* name, int32_t level,
                                           bool inGame, const char* team) {
    // The key is drawn before the entry joins the list. The returned pointer stays good while the
    // list grows, as the list holds owning pointers and not the records themselves.
    auto entry = std::make_unique<GameClientInfo>(++recordCounter_, realTimer, gameTimer);
    entry->clientKey = newClientKey();
    entry->kind = kind;
    entry->setName(name);
    entry->setTeam(team);
    entry->level = level;
    entry->inGame = inGame ? 1 : 0;
    // The hosting player holds admin rights from the start.
    if (kind == CLIENT_KIND_HOST) entry->admin = 1;
    localEntries_.push_back(std::move(entry));
    return localEntries_.back().get();
}

// The entry leaves the list but is not destroyed: it moves to deletedLocals_, so pointers to it
// still held elsewhere stay valid until freeDeletedLocals. An unknown entry changes nothing.
void GameServer::retireLocalPlayer(GameClientInfo* entry) {
    for (auto it = localEntries_.begin(); it != localEntries_.end(); ++it)
        if (it->get() == entry) {
            deletedLocals_.push_back(std::move(*it));
            // Erasing makes the iterator invalid, hence the return straight after.
            localEntries_.erase(it);
            return;
        }
}

void GameServer::freeDeletedLocals() {
    // Destroys the retired entries; no pointer to one of them may be in use any more.
    deletedLocals_.clear();
}

void GameServer::freeSetAsideBots() {
    setAsideBots_.clear();
}

GameClientInfo* GameServer::getHostPlayer() {
    for (auto& c : localEntries_)
        if (c->kind == CLIENT_KIND_HOST) return c.get();
    return nullptr;
}

GameClientInfo* GameServer::getWebAdmin() {
    for (auto& c : localEntries_)
        if (c->kind == CLIENT_KIND_WEB_ADMIN) return c.get();
    return nullptr;
}

void GameServer::markLobbyChanged() {
    // The counter starts again from 0 after 0x7000000, so a reader should test it for a difference
    // and not for a larger value.
    lobbyChanges_ = lobbyChanges_ >= 0x7000000 ? 0 : lobbyChanges_ + 1;
    lobbyChanged = 1;
}

void GameServer::countJoin(const char* name, uint32_t key) {
    char text[80];
    // The entry is filed under name and key joined, such as "Anna_42", cut at 79 characters.
    // joinCount has to build the text in the same way or it finds nothing.
    std::snprintf(text, sizeof text, "%s_%u", name ? name : "", key);
    for (auto& entry : joinCounts_)
        if (entry.first == text) {
            ++entry.second;
            return;
        }
    joinCounts_.emplace_back(text, 1);
}

int32_t GameServer::joinCount(const char* name, uint32_t key) const {
    char text[80];
    std::snprintf(text, sizeof text, "%s_%u", name ? name : "", key);
    for (const auto& entry : joinCounts_)
        if (entry.first == text) return entry.second;
    // A pair not seen since resetClientsForNewGame last cleared the list counts 0.
    return 0;
}

bool GameServer::hasClientOlderThan(const char* version) {
    for (auto& c : clients_)
        if (c && version_compare(c->version, version) < 0) return true;
    return false;
}

bool GameServer::anyPlayerChanged() {
    for (GameClientInfo* c : remoteClients(2))
        if (c->inGame && c->changed) return true;
    for (auto& c : localEntries_)
        if (c->inGame && c->changed) return true;
    return false;
}

// A spectator here is a remote client in the game, in state 6, whose name starts with "Spectator"
// in any letter case. Found ones are appended to out without clearing it; with null they are just
// counted.
int32_t GameServer::listSpectators(std::vector<GameClientInfo*>* out) {
    int32_t count = 0;
    for (GameClientInfo* c : remoteClients(2))
        if (c->inGame && c->gameState == 6 && strncasecmp(c->name, "Spectator", 9) == 0) {
            if (out) out->push_back(c);
            ++count;
        }
    return count;
}

// Besides answering, this moves clients on, so calling it has an effect. Clients outside the game
// are ignored, and with nobody in the game the answer is true.
bool GameServer::allClientsInState(int32_t state) {
    bool all = true;
    for (GameClientInfo* c : remoteClients(2)) {
        if (!c->inGame) continue;
        // A fully loaded client in state 1 goes to 2 while a game is on, or back to 0 in phase 0
        // with its loading started afresh. The comparison comes after the change: asked for state
        // 2 in phase 3, a client at state 1 and 100 percent already counts as ready in the same
        // call.
        if (c->gameState == 1 && c->loadingPercent == 100) {
            if (gamePhase_ != 0) {
                c->gameState = 2;
            } else {
                c->gameState = 0;
                c->loadingPercent = 0;
                c->startLoadingWatchdog();
            }
        }
        // No early exit, as the remaining clients still need their own step above.
        if (c->gameState != state) all = false;
    }
    return all;
}

void GameServer::resetClientsForNewGame() {
    for (GameClientInfo* c : remoteClients(2)) {
        // Only state 6 is taken back to the start of loading; clients in other states keep theirs.
        // The counters below are cleared for everyone.
        if (c->gameState == 6) {
            c->gameState = 0;
            c->loadingPercent = 0;
            c->startLoadingWatchdog();
        }
        c->speedWarnings = 0;
        c->endedOwnGameSent = 0;
    }
    joinCounts_.clear();
}

// Sending during joining.

void GameServer::sendPayload(GameClientInfo* client, const std::vector<uint8_t>& payload,
                             bool urgent, bool acked) {
    NetMessage* m = host_message(payload);
    // The request for an acknowledgement is written into the message before it is sent and
    // numbered from the client's own counter. Without a client there is no counter, so none is
    // asked for.
    if (acked && client) game_message_request_ack(m, &client->ackCounter);
    sendToClient(client, m, urgent);
}

void GameServer::sendLatestPayload(GameClientInfo* client, const std::vector<uint8_t>& payload) {
    if (!client) return;
    NetMessage* m = host_message(payload);
    // This path goes straight to lan_ and not through sendToClient, so the slot and the traffic
    // count are set here.
    m->setClientIndex(static_cast<uint16_t>(client->slot));
    countLanSent(m);
    lan_->sendLatest(client->connectionId, m, &client->ackCounter);
}

void GameServer::sendAck(GameClientInfo* client, int32_t number) {
    if (!client) return;
    NetMessage* m = ack_message_new(number, static_cast<uint16_t>(client->slot));
    countLanSent(m);
    lan_->sendTo(client->connectionId, m, true);
}

void GameServer::sendChallenge(GameClientInfo* client) {
    if (!client) return;
    sendPayload(client,
                challenge_request_write(client->challengeWords[0], client->challengeWords[1]),
                false, true);
}

void GameServer::sendHostStatusTo(GameClientInfo* client) {
    if (client) sendHostStatus({client});
}

void GameServer::sendHostStatusAll() {
    sendHostStatus(recipients(3));
}

void GameServer::sendEndOwnGame(int32_t humanIndex) {
    // Only the first client with this human is told, and an index that nobody has does nothing.
    // The flag stays set until resetClientsForNewGame.
    for (auto& c : clients_)
        if (c && c->humanIndex == humanIndex) {
            c->endedOwnGameSent = 1;
            sendPayload(c.get(), header_message_write(END_OWN_GAME_MSG), false, true);
            return;
        }
}

void GameServer::sendHostFlags(GameClientInfo* client) {
    sendPayload(client, host_flags_write(showNames, showTeams), false, false);
}

// Leaving.

void GameServer::removeClient(GameClientInfo* client) {
    // Slots from 1 to HOST_CLIENT_SLOTS - 1 hold remote clients. The record must be the very one
    // in its slot; a local entry or a retired one is ignored.
    if (!client || client->slot <= 0 || client->slot >= HOST_CLIENT_SLOTS ||
        clients_[client->slot].get() != client)
        return;
    // With a connection the record is not dropped here. closeClientConnection closes it, and
    // handleClosedConnection drops the record once dispatchMessages reports the closing, so the
    // pointer can outlive this call. With state 0 it is gone on return.
    if (client->connectionState != 0)
        closeClientConnection(client);
    else
        dropClient(client);
}

void GameServer::removeClient(GameClientInfo* client, const std::string& reason) {
    if (!client || client->slot <= 0 || client->slot >= HOST_CLIENT_SLOTS ||
        clients_[client->slot].get() != client)
        return;
    // A reason can be told only over a live connection, state 2. The others leave without it.
    if (client->kind != CLIENT_KIND_REMOTE || client->connectionState != 2) {
        removeClient(client);
        return;
    }
    // The reason goes first and the closing message last, because closeAfterSend ends the
    // connection behind it.
    sendPayload(client, public_chat_write(0, 1, "", reason, chat_keys_draw()), false, false);
    NetMessage* closing = host_message(header_message_write(HOST_CLOSING_MSG));
    closing->closeAfterSend = 1;
    sendToClient(client, closing, false);
    // The record goes at once while the connection still sends its last messages. When its closing
    // is reported later, no record matches and handleClosedConnection just closes the connection.
    client->connectionState = 0;
    dropClient(client);
}

void GameServer::closeClientConnection(GameClientInfo* client) {
    if (!client) return;
    // The wait for a reconnect ends here: with the timer left or the client still listed,
    // checkReconnectTimeouts would handle him a second time.
    if (client->reconnectWindow && realTimer) realTimer->remove(client->reconnectWindow);
    client->reconnectWindow = 0;
    reconnecting_.erase(std::remove(reconnecting_.begin(), reconnecting_.end(), client),
                        reconnecting_.end());
    // State 2 becomes 0 before the closing, so it comes back as case 1 in handleClosedConnection.
    // State 3 is left as it is and comes back as case 2. Both end in dropClient, neither in a new
    // reconnect wait.
    if (client->connectionState == 2) {
        client->connectionState = 0;
        lan_->closeClient(client->connectionId);
    } else if (client->connectionState == 3) {
        lan_->closeClient(client->connectionId);
    }
}

void GameServer::dropClient(GameClientInfo* client) {
    if (!client) return;
    // In phases 1 and 2 just the name is remembered. Otherwise, with a lake linked, his human is
    // taken out of the game now.
    if (gamePhase_ == 1 || gamePhase_ == 2)
        rememberLeftPlayer(client->name);
    else if (linkedLake && g_humanList)
        takeHumanOutOfGame(client, g_humanList->findByName(client->name));
    // A mute that has run out is cleared first, or the test below would renew it.
    if (client->muteTimer && realTimer && realTimer->isFinished(client->muteTimer))
        client->cancelMuteTimer();
    if (client->muteTimer || client->permanentMute) {
        BanEntry* mute =
            findMuteEntry(client->address, client->profile.accountDigest, client->machineId);
        // The mute must outlast the record, so leaving does not lift it. The entry, found by
        // address, account or machine, starts again with 60 minutes, whatever was left before.
        if (mute) {
            mute->stopCountdown();
            mute->minutesLeft = 60;
            mute->rearm();
        }
    }
    const int32_t slot = client->slot;
    // Past this point the record is known to be the owner of its slot, so the reset destroys this
    // client and no other.
    if (slot <= 0 || slot >= HOST_CLIENT_SLOTS || clients_[slot].get() != client) return;
    reconnecting_.erase(std::remove(reconnecting_.begin(), reconnecting_.end(), client),
                        reconnecting_.end());
    // The notices read the client's names, so they come before the reset. The reset destroys the
    // record, and the caller's pointer is invalid from then on.
    announceLeft(client);
    playlog_player_left(client->displayName());
    clients_[slot].reset();
    markLobbyChanged();
}

// Update and dispatch.

int32_t GameServer::dispatchMessages() {
    int32_t handled = 0;
    // The budget limits one call, so a busy network cannot hold up the step; what is left waits
    // for the next call.
    for (int32_t pass = 0; pass < HOST_MESSAGE_BUDGET; ++pass) {
        NetMessage* message = nullptr;
        {
            // The lock covers the poll and the taking of one message. Closings and handlers run
            // after it is released.
            std::lock_guard<std::recursive_mutex> hold(lan_->tableLock);
            const int32_t picked = lan_->pollConnections(&closedConnections_);
            LanServerConnection* c = picked >= 0 ? lan_->connection(picked) : nullptr;
            if (c) {
                if (!c->hasSpoken) lan_->noteSpoken(picked);
                message = c->popReceived();
                // The sender is set from the connection the message came through, not from its
                // contents. The later checks of who sent it rest on this.
                if (message) message->clientId = picked;
            }
        }
        if (!closedConnections_.empty()) {
            // The list is swapped out before the work, so it is empty again for the next poll.
            // Closings are handled before this pass's message, and also when there is none.
            std::vector<int32_t> closed;
            closed.swap(closedConnections_);
            for (int32_t id : closed)
                handleClosedConnection(id);
        }
        if (!message) break;
        receive(message);
        ++handled;
    }
    return handled;
}

void GameServer::handleClosedConnection(int32_t connectionId) {
    GameClientInfo* client = nullptr;
    if (connectionId == HOST_WEB_ADMIN_NUMBER) client = getWebAdmin();
    // Matched whatever the connection state, unlike findClientByConnection: a record with state 0
    // is one that waits here to be dropped.
    for (auto& c : clients_)
        if (c && c->connectionId == connectionId) client = c.get();
    if (!client || client->kind == CLIENT_KIND_WEB_ADMIN) {
        lan_->closeClient(connectionId);
        return;
    }
    // State 0 means the host itself closed the connection, so there is no wait for a return.
    if (client->connectionState == 0) {
        debug_log_line("RECONNECTING disconnect. Case 1.");
        dropClient(client);
    } else if (client->connectionState == 3) {
        client->connectionState = 0;
        debug_log_line("RECONNECTING disconnect. Case 2.");
        dropClient(client);
    } else if (reconnectsAllowed && gamePhase_ != 0) {
        // A player of a running game keeps his slot, his human and his place
        // for the reconnect wait.
        debug_log_line("Client dropped to RECONNECTING.");
        // From now on the record counts as dropped but held: sendPings passes over it, while
        // findClientByConnection still finds it.
        client->connectionState = 3;
        postNotice(std::string("Connection to player is lost:") + " " + client->name);
        addReconnecting(client);
        if (realTimer) {
            // An older wait is replaced, so each loss of the connection gives the full time again.
            if (client->reconnectWindow) realTimer->remove(client->reconnectWindow);
            client->reconnectWindow = realTimer->add(HOST_RECONNECT_WAIT_MS, 0,
                                                     HOST_RECONNECT_WAIT_MS, nullptr, TIMER_KEEP);
        }
    } else {
        // In phase 0, or once closeGame has turned reconnects off, the place is not held.
        client->connectionState = 0;
        debug_log_line(reconnectsAllowed ? "Client disconnect (lobby)"
                                         : "Client disconnect (exiting)");
        dropClient(client);
    }
}

void GameServer::addReconnecting(GameClientInfo* client) {
    if (std::find(reconnecting_.begin(), reconnecting_.end(), client) == reconnecting_.end())
        reconnecting_.push_back(client);
}

void GameServer::checkReconnectTimeouts() {
    for (size_t i = 0; i < reconnecting_.size();) {
        GameClientInfo* c = reconnecting_[i];
        // No timer or no window means no end to the wait, so the entry stays listed.
        if (c->reconnectWindow == 0 || !realTimer || !realTimer->isFinished(c->reconnectWindow)) {
            ++i;
            continue;
        }
        debug_log_line("Reconnect timeout. Disconnect.");
        realTimer->remove(c->reconnectWindow);
        c->reconnectWindow = 0;
        reconnecting_.erase(reconnecting_.begin() + static_cast<long>(i));
        // State 2 is set to 0 first, so the reported closing drops the client and does not open
        // another wait.
        if (c->connectionState == 2) {
            c->connectionState = 0;
            lan_->closeClient(c->connectionId);
        } else if (c->connectionState == 3) {
            // Its closing comes back as a closed connection and drops it;
            // without a connection left the place is given up now.
            if (lan_->connection(c->connectionId)) {
                lan_->closeClient(c->connectionId);
            } else {
                c->connectionState = 0;
                dropClient(c);
            }
        }
        // dropClient may have taken entries from the list too, so the search starts over. It ends
        // because each round removes at least the entry just handled.
        i = 0;
    }
}

void GameServer::sendPings() {
    if (!gameTimer) return;
    for (auto& c : clients_) {
        if (!c || c->pingState == 0 || c->connectionState != 2) continue;
        // A pause of 0 means no ping has been sent yet, so the first goes out at once.
        bool due = c->pingPause == 0;
        if (!due && gameTimer->isFinished(c->pingPause)) {
            // State 1 is set when a ping goes out. If it still stands when the interval ends, that
            // counts as a timeout. It is counted and logged, and the client stays.
            if (c->pingState == 1) {
                ++c->pingTimeouts;
                debug_log_text_text("Ping timeout in client:", c->name);
            }
            due = true;
        }
        if (!due) continue;
        sendPayload(c.get(), value_message_write(PING_REQ, millisecond_clock()), false, false);
        c->pingState = 1;
        if (c->pingPause) gameTimer->remove(c->pingPause);
        c->pingPause =
            gameTimer->add(0, HOST_PING_INTERVAL_MS, HOST_PING_INTERVAL_MS, nullptr, TIMER_KEEP);
    }
}

bool GameServer::acceptsMessageFrom(NetMessage* message) {
    const uint16_t id = message->messageId();
    // What a sender may send grows in steps. Without a record he can only acknowledge, answer
    // pings and challenges, register or reconnect; with a record but an unanswered challenge the
    // list is again short; after the answer everything passes on to the handlers.
    GameClientInfo* sender = findClientByConnection(message->clientId);
    if (!sender)
        return id == ACK_MSG_ID || id == PING_RESP || id == REGISTER_REQ || id == CHALLENGE_RESP ||
               id == RECONNECT_REQ;
    if (!sender->challengeAnswered)
        return id == ACK_MSG_ID || id == PING_RESP || id == UNREGISTER_REQ ||
               id == CHALLENGE_RESP || id == DOWNLOAD_FAILED_MSG;
    return true;
}

void GameServer::receive(NetMessage* message) {
    // Raw messages have no game header, so they leave before the id and checksum are read. They
    // are handed over and not released here; the other ways out of this method release the message
    // once.
    if (message->raw) {
        receiveWebRequest(message);
        return;
    }
    const uint16_t id = message->messageId();
    if (!NetMessage::verifyChecksum(message)) {
        debug_log_line("LAN MESSAGE CHECKSUM ERROR!");
        debug_log_text_int("Message id: ", id);
        addChatLine(ChatLine{"Faulty network message received!", " ", 1});
        NetMessage::release(message);
        return;
    }
    if (!acceptsMessageFrom(message)) {
        debug_log_line("MESSAGE FROM UNREGISTERED CLIENT!");
        debug_log_text_int("Message id: ", id);
        NetMessage::release(message);
        return;
    }
    const uint16_t index = message->clientIndex();
    // The range is tested first, because the id comes from the network and indexes the handler
    // table.
    if (id >= HOST_MESSAGE_IDS || !handlers_[id]) {
        char line[96];
        std::snprintf(line, sizeof line, "GameServer::Invalid message id(%d) from client (%d).", id,
                      index);
        debug_log_line(line);
        NetMessage::release(message);
        return;
    }
    currentSender = static_cast<uint32_t>(message->clientId);
    countLanMessage(id, message->frameSize());
    // The sender is the record bound to the connection; a header naming
    // another slot is somebody acting as another player.
    GameClientInfo* client = findClientByConnection(message->clientId);
    // Index 0 names nobody and is accepted. With slot 3 bound to the connection, 0 and 3 pass and
    // 5 is dropped.
    if (client && index != 0 && index != client->slot) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "GameServer: message id %d names client %d, sent by client %d. Dropped.", id,
                      index, client->slot);
        debug_log_line(line);
        NetMessage::release(message);
        return;
    }
    if (client) client->lastMessageTime = millisecond_clock();
    const int32_t ack = message->ackByte();
    // An ack byte of 0 asks for nothing. A repeated number is acknowledged again, as the first
    // answer may have been lost, but not handled again: number 7 arriving twice gives two acks and
    // one handler call.
    if (client && ack != 0) {
        sendAck(client, ack);
        if (ack == client->lastAckHandled) {
            debug_log_line("Message already handled, ack.");
            NetMessage::release(message);
            return;
        }
        // Stored before the handler runs, because the handler may drop the client and destroy the
        // record.
        client->lastAckHandled = ack;
    }
    (this->*handlers_[id])(client, message);
    // The message is released after the handler returns, so a handler must copy what it wants to
    // keep.
    NetMessage::release(message);
}

void GameServer::closeGame() {
    // These are set before the waiting below: without reconnects each closing drops its client,
    // closing silences the leave notices, and without a lake dropClient leaves the humans alone.
    reconnectsAllowed = 0;
    closing = 1;
    linkedGame = nullptr;
    linkedLake = nullptr;
    if (!started_) return;
    broadcast(host_message(header_message_write(HOST_CLOSING_MSG)));
    for (int32_t waited = 0;;) {
        waited += 10;
        // The dispatch is what removes the clients as their connections close, so the wait cannot
        // work without it. It ends when the slots are empty or after 200 sleeps of 10 ms, about 2
        // seconds; clients that have not gone by then keep their records.
        dispatchMessages();
        bool anyLeft = false;
        for (auto& c : clients_)
            if (c) anyLeft = true;
        if (!anyLeft || waited > 2000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
