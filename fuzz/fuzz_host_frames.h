#pragma once
// Game messages as they come off a connection, for the fuzz targets that
// feed the host or a client: the 8-byte header before the body with its
// checksum stamped, and a client registered on the host and let in as a
// game client is.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/game_client_info.h"
#include "net/messages/connection_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"

// The message id, the sender's index and the acknowledgement number in the
// header, the body behind it; from the connection (-1: none).
inline NetMessage* fuzz_framed(const std::vector<uint8_t>& body, uint16_t id, uint16_t index,
                               uint8_t ack, int32_t connection = -1) {
    std::vector<uint8_t> p(8 + body.size(), 0);
    if (!body.empty()) std::memcpy(p.data() + 8, body.data(), body.size());
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    p[2] = static_cast<uint8_t>(index);
    p[3] = static_cast<uint8_t>(index >> 8);
    p[6] = ack;
    const uint16_t sum = net_checksum(p.data(), static_cast<int32_t>(p.size()));
    p[4] = static_cast<uint8_t>(sum);
    p[5] = static_cast<uint8_t>(sum >> 8);
    NetMessage* m = new NetMessage(static_cast<int32_t>(p.size()));
    std::memcpy(m->payload(), p.data(), p.size());
    m->clientId = connection;
    return m;
}

// A whole message as written (header and body) sent again as from the
// connection.
inline NetMessage* fuzz_reframed(const std::vector<uint8_t>& written, uint16_t id, uint16_t index,
                                 int32_t connection) {
    return fuzz_framed(std::vector<uint8_t>(written.begin() + 8, written.end()), id, index, 0,
                       connection);
}

// Registers a client of the game's version from the connection: its entry,
// waiting with the challenge unanswered, or null.
inline GameClientInfo* fuzz_register(GameServer& host, int32_t connection, const char* name) {
    RegisterRequest r;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    std::snprintf(r.version, sizeof r.version, "%s", NET_CLIENT_VERSION);
    host.receive(fuzz_reframed(register_request_write(r), REGISTER_REQ, 0, connection));
    return host.findClientByConnection(connection);
}

// Answers the host's challenge for the client, as the game does; a client
// the host then does not take stops the run.
inline void fuzz_answer_challenge(GameServer& host, GameClientInfo* c) {
    if (!c) std::abort();
    ChallengeResponse answer;
    std::snprintf(answer.version, sizeof answer.version, "%s", NET_CLIENT_VERSION);
    answer.answer1 = challenge_answer_1(c->challengeWords[0], c->challengeWords[1]);
    answer.answer2 = challenge_answer_2(c->challengeWords[0], c->challengeWords[1]);
    host.receive(fuzz_reframed(challenge_response_write(answer), CHALLENGE_RESP,
                               static_cast<uint16_t>(c->slot), c->connectionId));
    if (!c->challengeAnswered) std::abort();
}
