// Feeds one message to the host's dispatch from one of three senders: a
// connection without a record, a registered client that has not answered
// its challenge, and an accepted client. The first byte picks the sender,
// the second the message id; the rest is the body behind the header. Every
// handler must refuse what does not fit and keep the host's lists bounded.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/timer.h"
#include "fuzz_data_home.h"
#include "host/game_client_info.h"
#include "net/messages/connection_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"

namespace {

NetMessage* framed(const std::vector<uint8_t>& body, uint16_t id, uint16_t index, uint8_t ack,
                   int32_t connection) {
    std::vector<uint8_t> p(8 + body.size(), 0);
    std::copy(body.begin(), body.end(), p.begin() + 8);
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

void register_on(GameServer& host, int32_t connection, const char* name) {
    RegisterRequest r;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    std::snprintf(r.version, sizeof r.version, "%s", NET_CLIENT_VERSION);
    std::vector<uint8_t> p = register_request_write(r);
    host.receive(
        framed(std::vector<uint8_t>(p.begin() + 8, p.end()), REGISTER_REQ, 0, 0, connection));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Timer* timers[2] = {nullptr, nullptr};
    if (!timers[0]) {
        fuzz_data_home();
        timers[0] = g_realTimer = new Timer();
        timers[1] = g_gameTimer = new Timer();
    }
    if (size < 2) return 0;
    GameServer host(false, false);
    host.banFilePath = fuzz_scratch_folder("host_dispatch") + "/ban.dat";
    register_on(host, 2, "Waiting");
    register_on(host, 3, "Accepted");
    GameClientInfo* accepted = host.client(2);
    if (!accepted) std::abort();
    ChallengeResponse answer;
    std::snprintf(answer.version, sizeof answer.version, "%s", NET_CLIENT_VERSION);
    answer.answer1 = challenge_answer_1(accepted->challengeWords[0], accepted->challengeWords[1]);
    answer.answer2 = challenge_answer_2(accepted->challengeWords[0], accepted->challengeWords[1]);
    std::vector<uint8_t> c = challenge_response_write(answer);
    host.receive(framed(std::vector<uint8_t>(c.begin() + 8, c.end()), CHALLENGE_RESP, 2, 0, 3));
    if (!accepted->challengeAnswered) std::abort();

    const int32_t sender = data[0] % 3 + 1;
    const uint16_t id = data[1] % 72;
    const uint16_t index = data[0] & 0x80 ? data[0] & 0x7F : static_cast<uint16_t>(sender - 1);
    std::vector<uint8_t> body(data + 2, data + size);
    host.receive(framed(body, id, index, data[0] & 0x40 ? 7 : 0, sender));
    // A second copy finds whatever the first one left behind.
    host.receive(framed(body, id, index, 0, sender));
    if (host.chatQueueSize() > HOST_CHAT_QUEUE_LINES) std::abort();
    if (host.bans().entries.size() > 4) std::abort();
    return 0;
}
