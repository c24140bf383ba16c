// Feeds one message to the host's dispatch from one of three senders: a
// connection without a record, a registered client that has not answered
// its challenge, and an accepted client. The first byte picks the sender,
// the second the message id; the rest is the body behind the header. Every
// handler must refuse what does not fit and keep the host's lists bounded.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/timer.h"
#include "fuzz_data_home.h"
#include "fuzz_host_frames.h"
#include "host/game_client_info.h"
#include "net/messages/connection_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"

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
    fuzz_register(host, 2, "Waiting");
    fuzz_register(host, 3, "Accepted");
    GameClientInfo* accepted = host.client(2);
    if (!accepted) std::abort();
    fuzz_answer_challenge(host, accepted);

    const int32_t sender = data[0] % 3 + 1;
    const uint16_t id = data[1] % 72;
    const uint16_t index = data[0] & 0x80 ? data[0] & 0x7F : static_cast<uint16_t>(sender - 1);
    std::vector<uint8_t> body(data + 2, data + size);
    host.receive(fuzz_framed(body, id, index, data[0] & 0x40 ? 7 : 0, sender));
    // A second copy finds whatever the first one left behind.
    host.receive(fuzz_framed(body, id, index, 0, sender));
    if (host.chatQueueSize() > HOST_CHAT_QUEUE_LINES) std::abort();
    if (host.bans().entries.size() > 4) std::abort();
    return 0;
}
