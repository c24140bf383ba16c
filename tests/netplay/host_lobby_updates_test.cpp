// The lobby's game information while a player is slow to acknowledge: only
// one acknowledged message is on its way at a time, and each lobby change
// sends the whole lobby again. A copy that still waits is replaced by the
// newer one, so chat queued behind it waits for one lobby, not for every
// change; a message of another kind keeps the older lobby before it, and
// the numbers the player sees follow each other without a gap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_test_support.h"

namespace {

class HostLobbyUpdates : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<TestHost>(world.log.folder);
        host->addLocalPlayer(0, "Isanta", 0, true, "");
        ASSERT_TRUE(host->startAndWait());
        ASSERT_TRUE(peer.connect(host->port(), 2));
        ASSERT_TRUE(peer.join(*host, "Kaukana"));
        // What the join brought is read and acknowledged.
        settle(true);
        peer.inbox.clear();
    }
    void TearDown() override { host.reset(); }

    // Steps the host and reads until nothing has come for 150 ms.
    void settle(bool acknowledge) {
        auto quiet = std::chrono::steady_clock::now();
        const auto start = quiet;
        while (std::chrono::steady_clock::now() - quiet < std::chrono::milliseconds(150) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            host->update();
            const size_t before = peer.inbox.size();
            peer.drain(acknowledge);
            if (peer.inbox.size() != before) quiet = std::chrono::steady_clock::now();
        }
    }

    HostWorld world;
    std::unique_ptr<TestHost> host;
    HostPeer peer;
};

// What a received message is for the cases below: the id's short name and,
// for the game information, its flag A (1 from the step that sends the game
// information to all, 0 from a lobby refresh).
std::string label(const std::vector<uint8_t>& p) {
    switch (payload_id(p)) {
    case GAME_INFO_MSG:
        return "info" + std::to_string(payload_u32(p, 12));
    case HOST_STATUS_MSG:
        return "status";
    case LURE_AVAILABILITY_MSG:
        return "lures";
    case PUBLIC_CHAT_MSG:
        return "chat";
    default:
        return "";
    }
}

TEST_F(HostLobbyUpdates, AWaitingLobbyIsReplacedOnlyByANewerOneWithNothingElseBetween) {
    struct Case {
        const char* name;
        // Lobby changes while the first lobby waits for its acknowledgement.
        std::vector<const char*> steps;
        // What arrives after that first lobby, in order.
        std::vector<std::string> expected;
    } cases[] = {
        {"sixty changes leave one lobby, the latest",
         std::vector<const char*>(60, "refresh"),
         {"info0", "chat"}},
        {"the lobby sent to all replaces a refresh",
         {"refresh", "refresh", "all"},
         {"info1", "chat"}},
        {"the host's status keeps the older lobby before it",
         {"refresh", "status", "all"},
         {"info0", "status", "info1", "chat"}},
        {"the lure list is a whole state too",
         {"all", "lures", "refresh"},
         {"info0", "lures", "chat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GameClientInfo*> players = {host->client(peer.slot)};
        ASSERT_NE(players[0], nullptr);
        // The first lobby goes out and is not acknowledged yet.
        host->refreshLobby(0);
        std::vector<uint8_t> first;
        ASSERT_TRUE(wait_until([&] {
            peer.drain(false);
            for (const auto& p : peer.inbox)
                if (payload_id(p) == GAME_INFO_MSG) first = p;
            return !first.empty();
        }));
        peer.inbox.clear();
        for (const char* step : c.steps) {
            const std::string s = step;
            if (s == "refresh") host->refreshLobby(0);
            if (s == "all") host->sendGameInfoAll();
            if (s == "status") host->sendHostStatusAll();
            if (s == "lures") host->sendLureAvailability(players);
            host->update();
        }
        host->sendHostChat(std::string("after ") + c.name);
        host->update();
        // Nothing of the normal queue goes while the first lobby waits.
        peer.drain(false);
        for (const auto& p : peer.inbox)
            ADD_FAILURE() << "came before the first lobby was answered: " << payload_id(p);
        peer.inbox.clear();

        std::vector<uint8_t> ack = message_payload(ACK_MSG_ID, ACK_MSG_PAYLOAD);
        put_u32(ack, 8, first[6]);
        ASSERT_TRUE(peer.send(ack));
        settle(true);
        std::vector<std::string> got;
        std::vector<int> numbers = {first[6]};
        for (const auto& p : peer.inbox) {
            const std::string l = label(p);
            if (!l.empty()) got.push_back(l);
            if (p[6] != 0) numbers.push_back(p[6]);
        }
        peer.inbox.clear();
        EXPECT_EQ(got, c.expected);
        // A replaced message keeps its number and takes none: the numbers
        // follow each other, so none is ever taken for a repeat.
        for (size_t i = 1; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], numbers[i - 1] % ACK_NUMBER_LAST + 1) << "message " << i;
    }
}

} // namespace
