// The host's handlers of registration, the challenge, pings, leaving and
// reconnecting. Each takes the sender's record (null when its connection has
// none) and the message, which stays the dispatcher's. Layouts beside the
// readers in net/messages/.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/debug_log.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "net/game_message_header.h"
#include "net/lan_server.h"
#include "net/messages/connection_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"
#include "netplay/host_message.h"
#include "platform/random_bytes.h"

namespace {

// Reads the single 32-bit value of a message, and gives true only when the payload is accepted for
// this id. The handlers below act on nothing when it gives false, so a malformed message leaves
// the player's record as it was.
bool value_of(NetMessage* message, uint16_t id, uint32_t* value) {
    return value_message_read(message->payload(), static_cast<size_t>(message->payloadLength), id,
                              value) == MESSAGE_OK;
}

// What a join password refusal answers, by checkJoinPassword's code.
uint32_t join_refusal(int32_t code) {
    // Asked only after checkJoinPassword has failed. Codes 2 and 4, the wrong passwords, are also
    // counted as guesses by the registration; 3 is not.
    switch (code) {
    case 2:
        return REGISTER_WRONG_PASSWORD;
    case 3:
        return REGISTER_NO_SPECTATORS;
    case 4:
        return REGISTER_WRONG_SPECTATOR_PASSWORD;
    default:
        return REGISTER_CLIENT_OLDER;
    }
}

} // namespace

// Counts one wrong password against the address and gives false while that is still tolerated. On
// true the address has just been banned and the list saved, so the caller has to replace its
// wrong-password answer with the ban.
bool GameServer::refuseGuess(const char* address) {
    if (!passwordGuesses_.fail(address, millisecond_clock())) return false;
    debug_log_text_text("Too many wrong passwords, address banned for 5 minutes: ", address);
    addBan(address, HOST_GUESS_BAN_MINUTES, "", "", 0);
    saveBanList();
    return true;
}

// A refusal of a banned address carries the ban's minutes left in the
// rejoin key's place (0: until it is lifted), so that the player is told.
void GameServer::refuseBanned(RegisterResponse* response, const BanEntry* ban) {
    // Set before the null test, so that a caller whose search found no entry still answers with a
    // ban, only without a time.
    response->type = REGISTER_BANNED;
    if (!ban) return;
    BanEntry& entry = const_cast<BanEntry&>(*ban);
    // While the countdown runs at least 1 is sent, since 0 would read as a ban without end:
    // minutesLeft 5 goes out as 5, but 0 goes out as 1.
    response->rejoinKey =
        entry.countdownRuns() ? static_cast<uint32_t>(std::max(entry.minutesLeft, 1)) : 0;
}

// ACK_MSG (1): 12 the acknowledged number.
void GameServer::handleAck(GameClientInfo*, NetMessage* message) {
    const int32_t number = ack_message_number(message);
    // The listener is told by connection id, not by record, so acknowledgements also count for a
    // connection that has not registered yet. Numbers of 0 and below are dropped.
    if (number > 0) lan_->ackReceived(message->clientId, number);
}

// PING_REQ (10): 12 the client's stamp; answered with the stamp and 0.
void GameServer::handlePingReq(GameClientInfo* sender, NetMessage* message) {
    uint32_t stamp = 0;
    if (!sender || !value_of(message, PING_REQ, &stamp)) return;
    sendPayload(sender, pair_message_write(PING_RESP, stamp, 0), false, false);
}

// PING_RESP (11): 12 the host's stamp, 16 the client's clock.
void GameServer::handlePingResp(GameClientInfo* sender, NetMessage* message) {
    uint32_t stamp = 0, clientTime = 0;
    if (!sender ||
        pair_message_read(message->payload(), static_cast<size_t>(message->payloadLength),
                          PING_RESP, &stamp, &clientTime) != MESSAGE_OK)
        return;
    // The round trip is the host's clock now less the stamp: a stamp of 1000 answered at 1080
    // gives 80. recordPing takes it together with the client's own clock, and its true result is
    // what raises the speed cheat handling.
    if (sender->recordPing(millisecond_clock() - stamp, stamp, clientTime))
        handleSpeedCheat(sender, false);
    sender->pingAnswered();
    // Ping replies double as the retry of the challenge: until a valid CHALLENGE_RESP sets
    // challengeAnswered, each reply has the challenge sent again, which makes up for one that got
    // lost.
    if (!sender->challengeAnswered) {
        debug_log_line("PING reply, but no info.");
        sendChallenge(sender);
    }
}

// REGISTER_REQ (12): the layout in connection_messages.h.
void GameServer::handleRegisterReq(GameClientInfo* sender, NetMessage* message) {
    // Works in three stages: read the request and look for a free slot, let one chain of tests
    // settle the response type, then send the answer. The order of the tests decides what a
    // refused player learns, so a new test has to be placed with care: address ban, full host and
    // versions come before the password, and names come after it.
    RegisterRequest request;
    if (register_request_read(message->payload(), static_cast<size_t>(message->payloadLength),
                              &request) != MESSAGE_OK) {
        debug_log_line("Invalid REGISTER_REQ");
        return;
    }
    const int32_t connectionId = message->clientId;
    RegisterResponse response;
    const char* version = request.version;
    const std::string minimum = getMinClientVersion(), maximum = getMaxClientVersion();
    // An empty limit is no limit, and the limits themselves are allowed: with a minimum of 1.7.0,
    // version 1.7.0 compares as 0 and is not too old.
    const bool tooOld = !minimum.empty() && version_compare(version, minimum.c_str()) < 0;
    const bool tooNew = !maximum.empty() && version_compare(version, maximum.c_str()) > 0;
    // Room for the longest dotted IPv4 address, 15 characters, and its terminator.
    char address[16] = {};
    lan_->peerAddress(connectionId, address);
    // entry is the record the answer goes to, accepted only a record made by this call. A player
    // who registers twice has the first but not the second, so he is answered without getting a
    // new challenge here.
    GameClientInfo* entry = sender;
    GameClientInfo* accepted = nullptr;
    bool spectator = false;
    const uint16_t index = message->clientIndex();
    int32_t slot = 0;
    // Starts at 1, which leaves 0 free to mean that no place was found. With slots 1 and 2 taken
    // it stops at 3.
    for (int32_t s = 1; s < HOST_CLIENT_SLOTS && !slot; ++s)
        if (!clients_[s]) slot = s;
    if (index != 0 || sender) {
        // A connection registers once; a header with a slot is a client that
        // believes it is registered.
        response.type = REGISTER_HAS_INDEX;
        // An index without a record is only logged; the answer is the same as for a known one.
        if (index != 0 && !client(index))
            debug_log_text_int("Client tried to re-connected but not in list. Id:", index);
    } else if (const BanEntry* ban = bans_.find(address, nullptr, 0, false)) {
        // A banned address learns nothing about the passwords.
        refuseBanned(&response, ban);
    } else if (!slot) {
        response.type = REGISTER_FULL;
    } else if (static_cast<uint32_t>(protocolLevel) < request.protocolLevel || tooNew) {
        // Protocol levels have to be equal, and the version limits apply on top. On a host of
        // level 53, a client of 54 is answered newer and one of 52 older. Newer is tested first,
        // so a client of 52 whose version is above the maximum is still answered newer.
        response.type = REGISTER_CLIENT_NEWER;
    } else if (request.protocolLevel < static_cast<uint32_t>(protocolLevel) || tooOld) {
        response.type = REGISTER_CLIENT_OLDER;
    } else {
        // Has a meaning on both outcomes: the reason after a failure, and 1 after a success for
        // someone who joins as a spectator.
        int32_t code = 0;
        if (!checkJoinPassword(request.name, request.joinPassword, version, &code)) {
            // Set first, because refuseBanned overwrites it if this very guess brings the ban;
            // otherwise the password refusal stands.
            response.type = join_refusal(code);
            // The guess that bans the address is told the ban at once.
            if ((code == 2 || code == 4) && refuseGuess(address))
                refuseBanned(&response, bans_.find(address, nullptr, 0, false));
        } else if (request.online > 1) {
            // Only 0 and 1 get past here. Further down, 1 fills the account profile and 0 leaves
            // it alone.
            response.type = REGISTER_BAD_ACCOUNT_FLAG;
        } else {
            spectator = code == 1;
            GameClientInfo* holder = nullptr;
            const bool inUse = isNameInUse(request.name, &holder);
            // The search before the password had only the address to go by. This one adds the mail
            // digest and the machine id, so a ban can also be found for a player who comes from
            // another address.
            const BanEntry* ban =
                bans_.find(address, request.mailDigest, request.machineId, byMachine());
            if (inUse) {
                // Only a place held for its player's lost connection is
                // given up to him again; a live player keeps his name and
                // two programs of one machine are two players.
                if (ban) {
                    refuseBanned(&response, ban);
                } else if (protocolLevel == 53 && holder && holder->kind == CLIENT_KIND_REMOTE &&
                           holder->connectionState == 3 && holder->machineId == request.machineId &&
                           std::strcmp(holder->address, address) == 0) {
                    // The old record goes, but no new one is made in this call: the client is told
                    // to register again. holder must not be used after this.
                    removeClient(holder);
                    response.type = REGISTER_AGAIN;
                } else {
                    response.type = REGISTER_NAME_IN_USE;
                }
            } else if (ban) {
                refuseBanned(&response, ban);
            } else if (!namesPassFilter(request.name, request.team)) {
                // Version 1.7.1 is answered with the ban type, 1.7.2 and later with the filtered
                // name.
                response.type = version_compare(version, "1.7.2") < 0 ? REGISTER_BANNED
                                                                      : REGISTER_NAME_FILTERED;
            } else {
                // From here on nothing refuses the player any more, so the record can be filled
                // step by step and handed to clients_ at the end. The counter gives each record a
                // new number even when its slot was used before.
                auto c = std::make_unique<GameClientInfo>(++recordCounter_, realTimer, gameTimer);
                c->kind = CLIENT_KIND_REMOTE;
                c->clientKey = newClientKey();
                c->slot = slot;
                c->setName(request.name);
                c->setJoinPassword(request.joinPassword);
                c->setTeam(request.team);
                c->setTeamPassword(request.teamPassword);
                c->setNationality(request.nationality);
                // 2 is a connected player, as handleUnregisterReq demands; 3 is a place held after
                // a lost connection, as handleReconnectReq looks for.
                c->connectionState = 2;
                c->connectionId = connectionId;
                c->setAddress(address);
                c->machineId = request.machineId;
                c->localAddress = request.localAddress;
                c->seatId = static_cast<int32_t>(request.seatId);
                c->protocolLevel = static_cast<int32_t>(request.protocolLevel);
                c->setVersion(version);
                // A mute on the list follows the player into his new record, so leaving and
                // joining again does not shake it off.
                if (BanEntry* mute =
                        findMuteEntry(address, request.mailDigest, request.machineId)) {
                    c->permanentMute = 1;
                    mute->stopCountdown();
                }
                // Has to stay ahead of the move into clients_, so that a search through the
                // clients cannot meet the newcomer's own team and take it for an existing one.
                if (c->team[0]) {
                    if (teamExists(c->team)) {
                        if (!host_secret_equal(c->teamPassword, getTeamPassword(c->team).c_str())) {
                            // A wrong team password does not cost the player his place: he joins
                            // without a team and learns it from the 3.
                            response.teamResult = 3;
                            c->setTeam("");
                            c->setTeamPassword("");
                        }
                    } else {
                        // The team is new: 1 when it starts with a password, 2 when without.
                        response.teamResult = c->teamPassword[0] ? 1 : 2;
                    }
                }
                // Copied from the record after the team test, so a team that was just taken away
                // is empty in the profile too. snprintf cuts what is too long and still terminates
                // it.
                if (request.online == 1) {
                    std::snprintf(c->profile.name, sizeof c->profile.name, "%s", c->name);
                    std::snprintf(c->profile.nationality, sizeof c->profile.nationality, "%s",
                                  c->nationality);
                    std::snprintf(c->profile.team, sizeof c->profile.team, "%s", c->team);
                    std::snprintf(c->profile.accountDigest, sizeof c->profile.accountDigest, "%s",
                                  request.mailDigest);
                    std::snprintf(c->profile.passwordDigest, sizeof c->profile.passwordDigest, "%s",
                                  request.loginDigest);
                    c->profile.onlineState = 11;
                }
                c->makeChallengeWords();
                response.slot = static_cast<uint16_t>(slot);
                response.rejoinKey = static_cast<uint32_t>(c->clientKey);
                // Taken before the move, which leaves c null. The object itself stays where it is,
                // now owned by clients_, so the pointer holds for the rest of the call.
                accepted = c.get();
                entry = accepted;
                clients_[slot] = std::move(c);
                lan_->markRegistered(connectionId);
                // A successful join wipes the address's earlier wrong guesses, so that occasional
                // typing errors do not add up to a ban.
                passwordGuesses_.forget(address);
                markLobbyChanged();
                announceJoined(accepted);
                logJoinBanHint(accepted, version);
                playlog_player_joined(accepted->displayName(), accepted->address,
                                      accepted->machineId, accepted->profile.accountDigest,
                                      version);
            }
        }
    }
    // An accepted player learns whether its results go to the network
    // records from here; a refusal carries 1.
    response.flag = response.type != REGISTER_OK || reportsNetworkRecords() ? 1 : 0;
    // Has to follow the flag, which tests for REGISTER_OK: with the spectator type set earlier,
    // each spectator would get 1 whatever the host reports.
    if (accepted && spectator) {
        response.type = REGISTER_SPECTATOR;
        accepted->spectator = 1;
    }
    // A refused newcomer has no record to send through, so the answer is checksummed, counted and
    // sent on the bare connection. The list, hello text and status below are for players with a
    // record.
    if (!entry) {
        NetMessage* m = host_message(register_response_write(response));
        NetMessage::setChecksum(m);
        countLanSent(m);
        lan_->sendTo(connectionId, m, false);
        return;
    }
    // With additional data to fetch the challenge waits for the client's
    // DOWNLOAD_FAILED_MSG.
    const bool withList = !textList.empty() && version_compare(version, "1.8.3") >= 0;
    // With a filled list, version 1.8.3 gets the list now and its challenge from
    // handleDownloadFailed; version 1.8.2 gets no list and is challenged at once.
    if (withList) sendTextList(entry);
    sendPayload(entry, register_response_write(response), false, false);
    if (!helloText.empty()) sendPrivateLine(entry, helloText, "", 1);
    sendHostStatusTo(entry);
    if (accepted && !withList) {
        sendChallenge(accepted);
        accepted->pingState = 2;
    }
}

// UNREGISTER_REQ (14): no body; answered on the connection the entry had.
void GameServer::handleUnregisterReq(GameClientInfo* sender, NetMessage*) {
    if (!sender || sender->connectionState != 2) return;
    // Copied out before dropClient, since the record cannot be relied on afterwards and the answer
    // needs both.
    const int32_t connectionId = sender->connectionId;
    const uint16_t slot = static_cast<uint16_t>(sender->slot);
    dropClient(sender);
    NetMessage* m = host_message(header_message_write(UNREGISTER_RESP));
    // Has to be set before the checksum is taken, so that the message no longer changes after it.
    m->setClientIndex(slot);
    NetMessage::setChecksum(m);
    countLanSent(m);
    lan_->sendTo(connectionId, m, false);
}

// GOODBYE_REQ (17): answered, then the connection closes behind the answer.
void GameServer::handleGoodbyeReq(GameClientInfo* sender, NetMessage*) {
    if (!sender) return;
    NetMessage* m = host_message(header_message_write(GOODBYE_RESP));
    // The message carries the wish to close, so the answer still gets out; closing the connection
    // here could cut it off.
    m->closeAfterSend = 1;
    sendToClient(sender, m, false);
}

// CLIENT_LEAVE_MSG (20): no body.
void GameServer::handleClientLeave(GameClientInfo* sender, NetMessage*) {
    if (sender) closeClientConnection(sender);
}

// CHALLENGE_RESP (22): the layout in connection_messages.h.
void GameServer::handleChallengeResp(GameClientInfo* sender, NetMessage* message) {
    // Only the first valid answer counts, so a player cannot use a second one to change his
    // version, colour or lakes.
    if (!sender || sender->challengeAnswered) return;
    ChallengeResponse answer;
    // The answers are checked only after a successful read, so unfilled fields are never judged.
    // An unreadable message and a wrong answer end the same way, with ban and removal.
    const bool valid =
        challenge_response_read(message->payload(), static_cast<size_t>(message->payloadLength),
                                &answer) == MESSAGE_OK &&
        sender->checkChallengeAnswer(answer.answer1, answer.answer2);
    if (!valid) {
        char text[300];
        // Without loaded settings the address stays out of the text, as it does when the setting
        // is off.
        if (g_settings && g_settings->HostChatAddressesVisible)
            std::snprintf(text, sizeof text,
                          "Invalid information from: %s (%s)\n Address is banned for 5 minutes.",
                          sender->displayName(), sender->address);
        else
            std::snprintf(text, sizeof text,
                          "Invalid information from: %s\n Address is banned for 5 minutes.",
                          sender->displayName());
        notifyAdmins(text, false, nullptr);
        // Has to come before removeClient, as the ban is made from the record's own address, name,
        // digest and machine id.
        addBan(sender->address, 5, sender->displayName(), sender->profile.accountDigest,
               sender->machineId);
        saveBanList();
        removeClient(sender);
        return;
    }
    sender->challengeAnswered = 1;
    sender->setVersion(answer.version);
    // Both comparisons are strict: 1.8.3 gives 2, 1.8.2 itself gives 1, and 1.5.3 itself gives 0.
    sender->characterLevel = version_compare(answer.version, "1.8.2") > 0   ? 2
                             : version_compare(answer.version, "1.5.3") > 0 ? 1
                                                                            : 0;
    int32_t colour = answer.clothesColour;
    // Too high a colour becomes 51; then 0 and below, 26 and 34 are replaced by a random one from
    // 1 to 22. A random 45 leaves 1 after the division and gives 2. The stored colour is thus
    // within 1 to 51 and never 26 or 34.
    if (colour >= 52) colour = 51;
    if (colour <= 0 || colour == 26 || colour == 34)
        colour = 1 + static_cast<int32_t>(platform::random_u32() % 22u);
    sender->clothesColour = colour;
    sender->speechSet = answer.speechSet;
    sender->augerChoice = answer.augerChoice;
    sender->lakes.clear();
    for (const ChallengeLake& lake : answer.lakes)
        sender->lakes.push_back(ClientLake{lake.name, lake.version});
    // Matches this exact version string only. The added lake then counts in both tests below like
    // one the client had sent.
    if (std::strcmp(answer.version, "v1.3.3 iOS") == 0)
        sender->lakes.push_back(ClientLake{"Haapolahti", 1.6});
    GameClientInfo* host = getHostPlayer();
    // Stays 0 when there is no host player to compare with, and a player with enough lakes then
    // gets the note about incompatible versions.
    int32_t compatible = 0;
    for (const ClientLake& lake : sender->lakes) {
        // Versions are floating point, so they are compared with a margin: 1.6 and 1.6004 match,
        // 1.6 and 1.61 do not.
        double version = 0.0;
        if (host && host->findLake(lake.name.c_str(), &version) &&
            std::fabs(version - lake.version) < 0.001)
            ++compatible;
    }
    // At protocol level 53, a player with 41 lakes gets the first note, and one with 42 of which
    // 40 match gets the second. At most one note is sent, and neither removes the player.
    const size_t required = protocolLevel < 53 ? 39 : 42;
    char text[200];
    if (sender->lakes.size() < required) {
        std::snprintf(text, sizeof text,
                      "Player %s does not have all the default lakes! Player is not automatically "
                      "selected.",
                      sender->name);
        sendPublicChat("", text, true, nullptr);
    } else if (static_cast<size_t>(compatible) < required) {
        std::snprintf(text, sizeof text,
                      "Player %s has some incompatible lake versions! Player is not automatically "
                      "selected.",
                      sender->name);
        sendPublicChat("", text, true, nullptr);
    }
    sender->compatibleLakes = compatible;
    sender->changed = 1;
    sendHostFlags(sender);
}

// RECONNECT_REQ (47): 12 the client key the registration gave.
void GameServer::handleReconnectReq(GameClientInfo*, NetMessage* message) {
    // The request arrives on a new connection, so the sender's record is no help: the place is
    // found by key and address.
    uint32_t key = 0;
    const int32_t connectionId = message->clientId;
    if (!value_of(message, RECONNECT_REQ, &key)) return;
    char address[16] = {};
    lan_->peerAddress(connectionId, address);
    // Stays null for a banned address as well, which is then denied just as for a wrong key.
    GameClientInfo* held = nullptr;
    // Only a place that is held for its player, and only from his address.
    if (!bans_.find(address, nullptr, 0, false))
        for (auto& c : clients_)
            if (c && c->connectionState == 3 && static_cast<uint32_t>(c->clientKey) == key &&
                std::strcmp(c->address, address) == 0)
                held = c.get();
    if (!held) {
        debug_log_line("RECONNECT_REQ denied.");
        NetMessage* m = host_message(value_message_write(RECONNECT_RESP, 1));
        NetMessage::setChecksum(m);
        countLanSent(m);
        lan_->sendTo(connectionId, m, false);
        // Counted apart from the wrong passwords. The denial has already been sent by now, so the
        // client gets it even on the try that brings the ban.
        if (reconnectGuesses_.fail(address, millisecond_clock())) {
            debug_log_text_text("Too many reconnect denials, address banned for 5 minutes: ",
                                address);
            addBan(address, HOST_GUESS_BAN_MINUTES, "", "", 0);
            saveBanList();
        }
        return;
    }
    debug_log_line("RECONNECT_REQ ok.");
    NetMessage* m = host_message(value_message_write(RECONNECT_RESP, 0));
    // The player keeps his old slot, and learns it from the header of this answer.
    m->setClientIndex(static_cast<uint16_t>(held->slot));
    NetMessage::setChecksum(m);
    countLanSent(m);
    lan_->sendTo(connectionId, m, false);
    // The new connection takes the old id and what was queued for it; the
    // listener takes its table lock first, then the connections' locks.
    if (!lan_->swapConnection(held->connectionId, connectionId)) held->connectionId = connectionId;
    lan_->markRegistered(held->connectionId);
    held->connectionState = 2;
    // Rights are given again with the admin password.
    held->admin = 0;
    addChatLine(
        ChatLine{std::string("Connection is restored:") + " " + held->displayName(), "", 1});
    // The player is back, so the timer of his held place must not run on. The id is cleared
    // afterwards so that it is not removed a second time.
    if (held->reconnectWindow && realTimer) realTimer->remove(held->reconnectWindow);
    held->reconnectWindow = 0;
    reconnecting_.erase(std::remove(reconnecting_.begin(), reconnecting_.end(), held),
                        reconnecting_.end());
    // Earlier denials are forgotten, so that a player with a poor line does not collect them up to
    // a ban.
    reconnectGuesses_.forget(address);
}

// CLIENT_STATUS_MSG (49): 12 the auger choice.
void GameServer::handleClientStatus(GameClientInfo* sender, NetMessage* message) {
    uint32_t auger = 0;
    // Until a readable message arrives, the choice from the challenge answer stays in force.
    if (sender && value_of(message, CLIENT_STATUS_MSG, &auger))
        sender->augerChoice = static_cast<int32_t>(auger);
}

// DOWNLOAD_FAILED_MSG (67): 12 0 when the client has what it needs.
void GameServer::handleDownloadFailed(GameClientInfo* sender, NetMessage* message) {
    uint32_t failed = 0;
    if (!sender || !value_of(message, DOWNLOAD_FAILED_MSG, &failed)) return;
    // A 0 is the go-ahead the registration waited for when it sent the text list. After a failure
    // no challenge is sent here, but handlePingResp still sends it at the next ping reply.
    if (failed != 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Note: Player %s was not able to download the additional data required by "
                      "this host version.",
                      sender->displayName());
        sendPublicChat("", text, true, nullptr);
    } else {
        sendChallenge(sender);
    }
    // Done on both outcomes, but a state of 0 is left as it is.
    if (sender->pingState != 0) sender->pingState = 2;
}
