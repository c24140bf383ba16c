// The host object on loopback: nothing listens before start, a busy port is
// reported in the chat queue and retried until it frees, old client versions
// lower the protocol level, and the sends stamp the checksum.

#include <gtest/gtest.h>

#include <set>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "../net/net_test_support.h"
#include "core/start_options.h"
#include "host/game_client_info.h"
#include "net/game_message_header.h"
#include "net/lan_server.h"
#include "net/messages/connection_messages.h"
#include "net/net_message.h"
#include "netplay/data_transfer_server.h"
#include "netplay/game_server.h"

namespace {

// A host on a chosen loopback port.
class LoopbackHost : public GameServer {
public:
    // The bind address is set here, before start(), so the listening socket opens on loopback
    // alone. Tests that never connect a peer pass port 0 and need no free port number first.
    explicit LoopbackHost(int32_t port) : GameServer(false, false), port_(port) {
        lanServer()->bindAddress = platform::IPV4_LOOPBACK;
    }
    int32_t getPort() override { return port_; }
    // Pops the queue until it is empty, so each call returns just the lines posted since the last
    // one. It also checks that every line is a notice, kind 1 with no sender; an ordinary chat
    // line in the queue fails the test.
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        ChatLine line;
        while (popOldestChatLine(&line)) {
            EXPECT_EQ(line.kind, 1);
            EXPECT_TRUE(line.sender.empty());
            out.push_back(line.text);
        }
        return out;
    }

private:
    int32_t port_;
};

// A listening socket without address reuse, so nothing else binds its port.
struct PortHolder {
    // Binding to port 0 lets the system choose an unused port, and the local endpoint is read back
    // to learn which one. The socket then listens, which keeps the number taken until release().
    PortHolder() {
        fd = platform::tcp_socket_open();
        platform::socket_bind(fd, platform::IPV4_LOOPBACK, 0);
        platform::socket_listen(fd, 4);
        platform::socket_local_endpoint(fd, nullptr, &port);
    }
    ~PortHolder() { release(); }
    void release() {
        if (fd >= 0) platform::socket_close(fd);
        // Marking the descriptor closed lets the destructor run after an explicit release()
        // without closing the same number twice, by which time it could belong to another socket.
        fd = -1;
    }
    int fd = -1;
    int port = 0;
};

// The return value is copied before the holder's destructor closes the socket, so the caller gets
// a number that is unbound again and that a host can take.
int free_port() {
    PortHolder h;
    return h.port;
}

// Sets the global minimum client version for one scope and empties it afterwards, so later hosts
// in the same process see no minimum. It has to be created before the host, which takes its
// protocol level from the option during construction.
struct MinimumVersion {
    explicit MinimumVersion(const char* text) {
        std::snprintf(g_startOptions.hostMinClientVersion,
                      sizeof g_startOptions.hostMinClientVersion, "%s", text);
    }
    ~MinimumVersion() { g_startOptions.hostMinClientVersion[0] = 0; }
};

TEST(GameServer, NothingListensBeforeStart) {
    TempLog log;
    int port = free_port();
    LoopbackHost host(port);
    // A step before start() must not open the socket: the state stays at none and the connection
    // below is refused.
    host.update();
    EXPECT_EQ(host.lanServer()->state.load(), LAN_SERVER_NONE);
    RawPeer peer;
    EXPECT_FALSE(peer.connect(port));
    EXPECT_TRUE(host.notices().empty());

    host.start();
    // The state is polled without calling update(), so the server has to reach listening on its
    // own, not through the host's steps.
    ASSERT_TRUE(wait_until([&] { return host.lanServer()->state == LAN_SERVER_LISTENING; }));
    RawPeer joined;
    EXPECT_TRUE(joined.connect(port));
    host.update();
    EXPECT_TRUE(host.notices().empty());
}

TEST(GameServer, StartsWithOnlyTheWebAdminAndNoClients) {
    LoopbackHost host(0);
    // An ASSERT, because the next line reads entry 0.
    ASSERT_EQ(host.localEntries().size(), 1u);
    const GameClientInfo& admin = *host.localEntries()[0];
    EXPECT_EQ(admin.kind, CLIENT_KIND_WEB_ADMIN);
    EXPECT_STREQ(admin.name, "WEB-admin");
    EXPECT_EQ(admin.admin, 1);
    EXPECT_EQ(admin.level, 0);
    EXPECT_EQ(admin.inGame, 0);
    EXPECT_EQ(admin.showWaitingMinutes, 0);
    EXPECT_EQ(admin.recordNumber, 999);
    // Slots outside the table, such as -1, must give null just as empty slots do.
    for (int32_t slot : {-1, 0, 1, 199, 200})
        EXPECT_EQ(host.client(slot), nullptr) << slot;
}

TEST(GameServer, BusyPortIsReportedOnceThenRetriedUntilItFrees) {
    TempLog log;
    PortHolder holder;
    ASSERT_GT(holder.port, 0);
    LoopbackHost host(holder.port);
    host.start();
    ASSERT_TRUE(wait_until([&] { return host.lanServer()->state == LAN_SERVER_BIND_FAILED; }));
    // The failed bind is already in the server's state, but the notice is posted by the host's
    // step.
    host.update();
    const std::string busy =
        "Warning: Cannot listen to network port " + std::to_string(holder.port) + ". Waiting...";
    EXPECT_EQ(host.notices(), std::vector<std::string>{busy});
    EXPECT_EQ(host.listenProblem, 1);
    // Steps within the second repeat no notice.
    host.update();
    EXPECT_TRUE(host.notices().empty());

    holder.release();
    const std::string ready =
        "Listening the port " + std::to_string(holder.port) + " succeeded. Server is ready.";
    // notices() empties the queue at each call and the success line can come at any step, so the
    // lines are gathered over all the steps.
    std::vector<std::string> seen;
    ASSERT_TRUE(wait_until(
        [&] {
            host.update();
            for (auto& n : host.notices())
                seen.push_back(n);
            return host.listenProblem == 0;
        },
        4000));
    // Comparing the whole list also proves that the failed retries before the port came free
    // posted no second warning.
    EXPECT_EQ(seen, std::vector<std::string>{ready});
    RawPeer peer;
    EXPECT_TRUE(peer.connect(holder.port));
    host.update();
    EXPECT_TRUE(host.notices().empty());
}

TEST(GameServer, OldMinimumClientVersionLowersTheProtocolLevel) {
    const std::string note = "Note! Players with older game versions are allowed, latest "
                             "features are not available. To remove this setting: /minver off";
    // The boundary is 1.3.6: 1.3.5 gives level 52 and the note, 1.3.6 gives 53 and none. The
    // two-part 1.2 still compares as older, and an empty text means no minimum.
    struct Case {
        const char* minimum;
        int32_t level;
        bool noted;
    } cases[] = {{"1.3.5", 52, true},
                 {"1.2", 52, true},
                 {"1.3.6", 53, false},
                 {"1.7.2", 53, false},
                 {"", 53, false}};
    for (const Case& c : cases) {
        // Declared before the host so that the option is set when the host's constructor runs.
        // Each round builds a new host, as the level is checked without any start or step.
        MinimumVersion minimum(c.minimum);
        LoopbackHost host(0);
        EXPECT_EQ(host.protocolLevel, c.level) << c.minimum;
        std::vector<std::string> notices = host.notices();
        EXPECT_EQ(notices, c.noted ? std::vector<std::string>{note} : std::vector<std::string>{})
            << c.minimum;
    }
}

TEST(GameServer, SendsStampTheChecksumAndANullClientIsLogged) {
    TempLog log;
    int port = free_port();
    LoopbackHost host(port);
    host.start();
    ASSERT_TRUE(wait_until([&] { return host.lanServer()->state == LAN_SERVER_LISTENING; }));
    RawPeer peer;
    ASSERT_TRUE(peer.connect(port));
    ASSERT_TRUE(wait_until([&] { return host.lanServer()->connectionCount() == 1; }));
    // Broadcasts reach only connections that have spoken the game protocol.
    peer.sendFrame({1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(wait_until([&] {
        // The server changes its connection table on its own side, so the pointer is looked up and
        // used under the table lock. A null connection just means polling again.
        std::lock_guard<std::recursive_mutex> hold(host.lanServer()->tableLock);
        LanServerConnection* c = host.lanServer()->connection(1);
        return c && c->httpDetection == 0;
    }));

    host.sendToClient(nullptr, game_message_new(10, 12), false);
    EXPECT_TRUE(log.has("GameServer: Can't send reply, no client"));

    GameClientInfo client(1);
    // This record is made by the test and not by a join; its connectionId matches the peer's
    // connection 1.
    client.connectionId = 1;
    host.sendToClient(&client, game_message_new(10, 12), false);
    host.broadcast(game_message_new(11, 12));
    // The frames must come in sending order, 10 and then 11. Had the send to the null client gone
    // out, a second 10 would arrive where 11 is expected.
    for (uint16_t id : {10, 11}) {
        std::vector<uint8_t> payload;
        ASSERT_TRUE(peer.receiveFrame(&payload)) << id;
        ASSERT_EQ(payload.size(), 12u);
        // The id is stored low byte first: bytes 10 and 0 give 10 | 0 << 8 = 10.
        EXPECT_EQ(payload[0] | payload[1] << 8, id);
        uint16_t stored = static_cast<uint16_t>(payload[4] | payload[5] << 8);
        // The checksum is computed with its own two bytes at zero, so they are cleared before it
        // is worked out again.
        payload[4] = payload[5] = 0;
        EXPECT_EQ(stored, net_checksum(payload.data(), static_cast<int32_t>(payload.size())));
    }
}

} // namespace

namespace {

TEST(DataTransferServer, HandlesOnlyTheExchangesMessagesAndKeepsNoDailyRecords) {
    DataTransferServer server;
    const std::set<int32_t> handled = {1, 11, 12, 14, 17, 22, 47, 69};
    // Walks the whole id range, so a handler missing from the set and one too many both fail.
    for (int32_t id = 0; id < HOST_MESSAGE_IDS; ++id)
        EXPECT_EQ(server.hasHandler(id), handled.count(id) == 1) << id;
    EXPECT_EQ(server.protocolLevel, DATA_TRANSFER_PROTOCOL);
    EXPECT_TRUE(server.getMinClientVersion().empty());
    EXPECT_TRUE(server.dailyRecordsLoaderDone());
    EXPECT_EQ(server.dailyTable(1), nullptr);
    GameServer host(false, false);
    for (int32_t id : {1, 10, 11, 12, 14, 16, 17, 20, 22, 47, 49, 67})
        EXPECT_TRUE(host.hasHandler(id)) << id;
    // Message 69 belongs to the data transfer server alone, though both share many of the other
    // ids.
    EXPECT_FALSE(host.hasHandler(69));
    EXPECT_FALSE(host.hasHandler(70));
}

} // namespace

namespace {

// Closing runs on the deletion worker while the main thread may own the game.
class ClosingHost : public LoopbackHost {
public:
    ClosingHost() : LoopbackHost(0) {}
    // Counts the steps made through the virtual call, then does the normal work.
    int update() override {
        ++updates;
        return GameServer::update();
    }
    int updates = 0;
};

TEST(GameServer, ClosingOnlyTakesMessagesAndDropsTheGameLinksFirst) {
    TempLog log;
    ClosingHost host;
    host.start();
    ASSERT_TRUE(wait_until([&] { return host.lanServer()->state == LAN_SERVER_LISTENING; }));
    int game = 0, lakeObject = 0;
    // The links point at plain ints, so closeGame() may clear them but must never follow them.
    host.linkedGame = reinterpret_cast<Game*>(&game);
    host.linkedLake = reinterpret_cast<lake*>(&lakeObject);
    host.closeGame();
    EXPECT_EQ(host.updates, 0);
    EXPECT_EQ(host.linkedGame, nullptr);
    EXPECT_EQ(host.linkedLake, nullptr);
    EXPECT_EQ(host.reconnectsAllowed, 0);
    EXPECT_EQ(host.closing, 1);
}

} // namespace

namespace {

TEST(GameServer, PasswordsComeFromTheEnvironmentWhenNotOnTheCommandLine) {
    setenv("PV2_GAME_PASSWORD", "jaa", 1);
    setenv("PV2_ADMIN_PASSWORD", "kaira", 1);
    {
        LoopbackHost host(0);
        // Starts at a value the check does not give, so the 2 below must have been written by the
        // refusal.
        int32_t code = -1;
        EXPECT_FALSE(host.checkJoinPassword("Hauki", "", NET_CLIENT_VERSION, &code));
        EXPECT_EQ(code, 2);
        EXPECT_TRUE(host.checkJoinPassword("Hauki", "jaa", NET_CLIENT_VERSION, &code));
        EXPECT_TRUE(host.checkAdminPassword("kaira"));
        EXPECT_FALSE(host.checkAdminPassword("Kaira"));
        EXPECT_FALSE(host.hasHostPassword());
    }
    std::snprintf(g_startOptions.gamePassword, sizeof g_startOptions.gamePassword, "%s", "avanto");
    {
        LoopbackHost host(0);
        // The environment still holds the other password here, so acceptance shows that the start
        // option wins. The null pointer shows that the reason code is optional.
        EXPECT_TRUE(host.checkJoinPassword("Hauki", "avanto", NET_CLIENT_VERSION, nullptr));
    }
    // These globals would make later hosts ask for a password. The checks above are EXPECTs, which
    // do not leave the test, so this cleanup runs even after a failure.
    g_startOptions.gamePassword[0] = 0;
    unsetenv("PV2_GAME_PASSWORD");
    unsetenv("PV2_ADMIN_PASSWORD");
}

} // namespace
