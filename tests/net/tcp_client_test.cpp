// The outgoing connection: connect, failures, close at any moment, the
// deferred close and its sweep, and the machine's address list.
#include "net/tcp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "core/list.h"
#include "net/game_message_header.h"
#include "net_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t ms_since(Clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// A port nothing listens on.
int closed_port() {
    // Binding to port 0 lets the system pick an unused port. Its number is read back before the
    // socket is closed, and since that socket never listened, a connect to the port is refused.
    int fd = platform::tcp_socket_open();
    platform::socket_bind(fd, platform::IPV4_LOOPBACK, 0);
    int port = 0;
    platform::socket_local_endpoint(fd, nullptr, &port);
    platform::socket_close(fd);
    return port;
}

// A listener whose accept queue is full: a further connect gets no answer,
// as with an address that drops every packet.
struct Blackhole {
    // Connects up to eight sockets to a listener with backlog 0, giving each 150 ms. The first
    // attempt that times out shows that the queue is full, so the loop stops there: if the third
    // one gets no answer, fillers holds three sockets.
    Blackhole() : listener(0) {
        for (int i = 0; i < 8; ++i) {
            int fd = platform::tcp_socket_open();
            platform::WakeFd wake;
            int error = 0;
            int r = platform::tcp_connect(fd, platform::IPV4_LOOPBACK, listener.port, wake, 150,
                                          &error);
            // Stored before the result is looked at, so the destructor closes the timed-out socket
            // as well as the connected ones.
            fillers.push_back(fd);
            if (r == platform::SOCKET_TIMED_OUT) {
                holds = true;
                break;
            }
        }
    }
    ~Blackhole() {
        for (int fd : fillers)
            platform::socket_close(fd);
    }
    // Nothing here calls accept on it, so finished connections stay in the queue and keep it full.
    RawListener listener;
    std::vector<int> fillers;
    // Stays false when none of the eight attempts timed out. A test must check it first, or its
    // "pending" connect could simply succeed.
    bool holds = false;
};

TEST(TcpClient, ConnectsToADottedAddressWithoutResolving) {
    TempLog log;
    RawListener listener;
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", listener.port));
    RawPeer server(listener.accept());
    ASSERT_TRUE(wait_until([&] { return client.state() == NET_STATE_CONNECTED; }));
    EXPECT_FALSE(log.has("Resolving address for host:"));
    EXPECT_EQ(client.localAddress(), platform::IPV4_LOOPBACK);
    EXPECT_EQ(client.connection.clientId.load(), 0);

    // The arguments are the message id and the payload size. The frame on the wire is 14 bytes,
    // and receiveFrame strips the 4-byte header, which leaves the 10 checked below.
    NetMessage* m = game_message_new(16, 10);
    NetMessage::setChecksum(m);
    client.connection.queueSend(m, false);
    std::vector<uint8_t> got;
    ASSERT_TRUE(server.receiveFrame(&got));
    EXPECT_EQ(got.size(), 10u);
    client.close();
    EXPECT_EQ(client.state(), NET_STATE_NONE);
    EXPECT_EQ(client.localAddress(), 0u);
    EXPECT_TRUE(server.seesClose());
}

TEST(TcpClient, NameIsResolvedFirst) {
    TempLog log;
    RawListener listener;
    TcpClient client;
    ASSERT_TRUE(client.connect("localhost", listener.port));
    RawPeer server(listener.accept());
    // Any state but CONNECTING ends the wait, so the test rests on the log line and not on how the
    // connect turned out.
    EXPECT_TRUE(wait_until([&] { return client.state() != NET_STATE_CONNECTING; }));
    EXPECT_TRUE(log.has("Resolving address for host:localhost"));
}

TEST(TcpClient, RefusedPortFailsAtOnceWithError4) {
    TempLog log;
    TcpClient client;
    auto t0 = Clock::now();
    // True means only that the attempt has started. The refusal arrives later, through the state
    // and the error code.
    ASSERT_TRUE(client.connect("127.0.0.1", closed_port()));
    ASSERT_TRUE(wait_until([&] { return client.state() == NET_STATE_NONE; }, 1000));
    EXPECT_LT(ms_since(t0), 1000);
    EXPECT_EQ(client.error.load(), TCP_ERROR_CONNECT);
    EXPECT_TRUE(log.has("Connect failed with error "));
}

TEST(TcpClient, CloseDuringAPendingConnectReturnsAtOnce) {
    TempLog log;
    Blackhole hole;
    ASSERT_TRUE(hole.holds) << "the accept queue did not fill";
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", hole.listener.port));
    // Gives the attempt time to get under way, so that close() meets a connect that is really
    // waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(client.state(), NET_STATE_CONNECTING);
    auto t0 = Clock::now();
    client.close();
    EXPECT_LT(ms_since(t0), 100);
    EXPECT_EQ(client.state(), NET_STATE_NONE);
    EXPECT_TRUE(client.connectDone());
    EXPECT_FALSE(log.has("Connect failed")); // a failure after close is silent

    // And the connect limit ends a pending connect with error 4.
    TcpClient timed;
    // A limit of 200 ms against a wait of 2000 ms: the client's own time-out, not the test's, must
    // end the attempt.
    timed.connectTimeoutMs = 200;
    ASSERT_TRUE(timed.connect("127.0.0.1", hole.listener.port));
    ASSERT_TRUE(wait_until([&] { return timed.state() == NET_STATE_NONE; }, 2000));
    EXPECT_EQ(timed.error.load(), TCP_ERROR_CONNECT);
}

TEST(TcpClient, DeferredCloseReturnsAtOnceAndTheSweepDeletesTheClient) {
    TempLog log;
    Blackhole hole;
    ASSERT_TRUE(hole.holds);
    tcp_closed_clients_create();
    // The count is compared with this starting value and not with 0, in case the list already
    // holds clients.
    int32_t before = tcp_closed_clients_count();
    TcpClient* client = new TcpClient();
    ASSERT_TRUE(client->connect("127.0.0.1", hole.listener.port));
    auto t0 = Clock::now();
    // Gives up ownership: the sweep deletes the client, so the pointer must not be used or deleted
    // after this call.
    client->closeDeferred();
    EXPECT_LT(ms_since(t0), 100);
    EXPECT_TRUE(wait_until([&] {
        // Runs inside the condition, so every poll sweeps again until the client can be deleted.
        tcp_client_sweep_closed();
        return tcp_closed_clients_count() == before;
    }));
    EXPECT_TRUE(tcp_closed_clients_release());
}

TEST(TcpClient, PeerThatClosesRaisesNoSigpipe) {
    TempLog log;
    RawListener listener;
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", listener.port));
    // Kept as a bare descriptor because the test itself closes it, at a chosen moment.
    int accepted = listener.accept();
    ASSERT_TRUE(wait_until([&] { return client.state() == NET_STATE_CONNECTED; }));
    platform::socket_close(accepted);
    // Writing on after the reset would kill the process with SIGPIPE.
    for (int i = 0; i < 200 && client.state() == NET_STATE_CONNECTED; ++i) {
        // One write may still succeed after the peer has closed, as the reset comes back only
        // afterwards. Hence up to 200 messages, 2 ms apart, until the client notices.
        NetMessage* m = game_message_new(16, 4000);
        client.connection.queueSend(m, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(wait_until([&] { return client.state() == NET_STATE_NONE; }));
}

TEST(TcpClient, WithoutSocketsConnectFailsWithError1) {
    // The forced failure acts on socket startup, so it needs a count of 0, with no earlier user.
    if (wsa_ref_count() != 0) GTEST_SKIP() << "another user holds the count";
    TempLog log;
    wsa_set_startup_failure(true);
    {
        // The inner scope destroys the client while the failure is still in force, before the
        // normal state is restored for later tests.
        TcpClient client;
        EXPECT_FALSE(client.connect("127.0.0.1", 1));
        EXPECT_EQ(client.error.load(), TCP_ERROR_NO_SOCKETS);
        // Unlike a refused port, this failure is known within connect() itself, so it returns
        // false and leaves no task behind.
        EXPECT_EQ(client.connectTask, nullptr);
    }
    wsa_set_startup_failure(false);
    wsa_forget_failure();
}

TEST(TcpClient, TakeOverConnectionCarriesTheOldClientsMessages) {
    TempLog log;
    RawListener listener;
    auto old = std::make_unique<TcpClient>();
    // This client never connects, so its messages can only wait in its queue.
    for (uint16_t id : {50, 51}) {
        NetMessage* m = game_message_new(id, 8);
        NetMessage::setChecksum(m);
        old->connection.queueSend(m, false);
    }
    TcpClient fresh;
    ASSERT_TRUE(fresh.connect("127.0.0.1", listener.port));
    RawPeer server(listener.accept());
    ASSERT_TRUE(wait_until([&] { return fresh.state() == NET_STATE_CONNECTED; }));
    fresh.takeOverConnection(old.get());
    // Destroyed before anything is read, so the messages must reach the server without the old
    // client.
    old.reset();
    std::vector<uint8_t> got;
    for (uint16_t id : {50, 51}) {
        ASSERT_TRUE(server.receiveFrame(&got));
        // The first payload byte is the low byte of the id, enough for 50 and 51.
        EXPECT_EQ(got[0], id);
    }
}

TEST(LocalAddresses, PrivateIpv4AddressesInInterfaceOrderEachOnce) {
    std::vector<platform::InterfaceAddress> table = {
        {"lo", 0, "127.0.0.1", false},     {"eth0", 0, "192.168.1.5", false},
        {"wlan0", 0, "10.0.0.7", true},    {"eth0", 0, "85.1.2.3", false},
        {"eth1", 0, "192.168.1.5", false}, {"eth0", 1, "fe80::1", false},
        {"eth2", 0, "172.16.0.1", false},  {"eth2", 0, "172.32.0.1", false},
    };
    platform::interface_addresses_set_fake(&table);
    struct Case {
        // Selects by the last field of the table's entries: 0 takes those with false, 1 those with
        // true, 2 both.
        int32_t kind;
        std::vector<std::string> expected;
    } cases[] = {
        {2, {"192.168.1.5", "10.0.0.7", "172.16.0.1"}},
        {0, {"192.168.1.5", "172.16.0.1"}},
        {1, {"10.0.0.7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        List list;
        local_address_list(&list, 0, c.kind);
        std::vector<std::string> got;
        for (int32_t i = 0; i < list.count; ++i)
            got.push_back(static_cast<const char*>(list.itemAt(i)));
        EXPECT_EQ(got, c.expected);
        // The texts were copied into got, so the list's own can be freed before the next case.
        list.freeItemsAndClear();
    }
    platform::interface_addresses_set_fake(nullptr);
}

TEST(LocalAddresses, TextClassification) {
    struct Case {
        const char* text;
        // No text is both. Loopback names match by exact case, and a private address needs all
        // four parts, so 10.1.2 fails; IPv6 never counts as private IPv4.
        bool loopback, isPrivate;
    } cases[] = {
        {"127.0.0.1", true, false},
        {"localhost", true, false},
        {"::1", true, false},
        {"LOCALHOST", false, false},
        {"10.1.2.3", false, true},
        {"172.15.0.1", false, false},
        {"172.31.255.255", false, true},
        {"192.168.0.1", false, true},
        {"192.169.0.1", false, false},
        {"fd00::1", false, false},
        {"10.1.2", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_loopback_text(c.text), c.loopback);
        EXPECT_EQ(is_private_ipv4_text(c.text), c.isPrivate);
    }
}

} // namespace
