// The host's listener over loopback: client ids, the table, restarts, bursts,
// attack bans, broadcasts, polling and the swap of a reconnected client.
#include "net/lan_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "net/game_message_header.h"
#include "net/tcp_client.h"
#include "net_test_support.h"
#include "platform/clock.h"

namespace {

// Runs one real server on loopback for a test and stands in for the host's loop. The ASSERT macros
// of googletest cannot be used in a constructor, so the outcome is kept in ok, and a test checks
// that before anything else.
struct Listener {
    explicit Listener(bool detection = true, int32_t port = 0) {
        server.bindAddress = platform::IPV4_LOOPBACK;
        server.start(port);
        server.httpPage = 1;
        server.attackDetection = detection ? 1 : 0;
        // start() returns before the listener is ready, so its state is polled. boundPort is read
        // only after that: with port 0 the system picks a free port, and the real number is known
        // once the socket is bound.
        ok = wait_until([&] { return server.state == LAN_SERVER_LISTENING; });
        this->port = server.boundPort;
    }
    // A peer from 127.0.0.<from>, once the listener has taken it.
    std::unique_ptr<RawPeer> join(int from = 1, bool speak = true) {
        // Taken before connecting, so that a count of before + 1 means this very peer is in the
        // table. This holds only while no other connection comes or goes during the join.
        int32_t before = server.connectionCount();
        auto peer = std::make_unique<RawPeer>();
        EXPECT_TRUE(peer->connect(port, from));
        EXPECT_TRUE(wait_until([&] { return server.connectionCount() == before + 1; }));
        // A speaking peer sends one small frame and waits until it has been received and web
        // detection is settled to 0. Without it the connection stays silent, which is what the ban
        // and cap tests need.
        if (speak) {
            peer->sendFrame({1, 0, 0, 0, 0, 0, 0, 0});
            int32_t id = newestId();
            EXPECT_TRUE(wait_until([&] {
                // The lock spans both the lookup and the use of the pointer, because a poll on
                // another thread could delete the entry in between.
                std::lock_guard<std::recursive_mutex> hold(server.tableLock);
                LanServerConnection* c = server.connection(id);
                return c && c->httpDetection == 0 && c->receivedCount() > 0;
            }));
            // Empties the queue again, so that later checks such as receivedCount() == 1 see only
            // the frames the test itself sends.
            drain(id);
        }
        return peer;
    }
    // Reads the id from the back of the list and not from the count, since ids are reused: with 1
    // and 3 in the table the newest may be 2. The table must not be empty, as back() on an empty
    // vector is undefined.
    int32_t newestId() {
        std::lock_guard<std::recursive_mutex> hold(server.tableLock);
        return server.connections.back()->clientId;
    }
    // Takes what a connection received, as the host does.
    void drain(int32_t id) {
        std::lock_guard<std::recursive_mutex> hold(server.tableLock);
        // A popped message belongs to the caller, so each one is freed here. An id that is no
        // longer in the table pops nothing.
        if (LanServerConnection* c = server.connection(id))
            while (NetMessage* m = c->popReceived())
                m->free();
        server.noteSpoken(id);
    }
    // One pass of the host's poll, giving the ids reported as ended in that pass. The other result
    // of pollConnections, the id of a connection with messages waiting, is dropped here. Each call
    // can move a closed entry one stage on, so the number of polls in a test matters.
    std::vector<int32_t> poll() {
        std::vector<int32_t> report;
        std::lock_guard<std::recursive_mutex> hold(server.tableLock);
        server.pollConnections(&report);
        return report;
    }
    LanServer server;
    bool ok = false;
    int32_t port = 0;
};

// The checksum is set last, over the finished message. Callers pass the message on to the server
// and do not free it afterwards.
NetMessage* game_message(uint16_t id) {
    NetMessage* m = game_message_new(id, 12);
    NetMessage::setChecksum(m);
    return m;
}

TEST(LanServer, IdsCountFromOneAndAFreedIdIsReused) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    // Declarators in one declaration are initialised from left to right, so a, b and c get the ids
    // 1, 2 and 3.
    auto a = l.join(), b = l.join(), c = l.join();
    for (int32_t id : {1, 2, 3}) {
        std::lock_guard<std::recursive_mutex> hold(l.server.tableLock);
        ASSERT_NE(l.server.connection(id), nullptr) << id;
        EXPECT_STREQ(l.server.connection(id)->peerAddress, "127.0.0.1");
    }
    // A dropped client is reported, then again once the host closes it, and
    // deleted at the poll after that.
    b->close();
    // The server notices the drop some time after close(). A poll made too early would report
    // nothing.
    ASSERT_TRUE(wait_until([&] { return l.server.connection(2)->state == NET_STATE_NONE; }));
    EXPECT_EQ(l.poll(), std::vector<int32_t>{2});
    EXPECT_TRUE(log.has("Lan server - client disconnected. (STATE_NONE) Id: 2"));
    // Once reported, the dropped client stays in the table without being reported again, until the
    // host calls closeClient. That interval is what lets a returning player take over the entry
    // through swapConnection.
    EXPECT_EQ(l.poll(), std::vector<int32_t>{});
    l.server.closeClient(2);
    EXPECT_EQ(l.poll(), std::vector<int32_t>{2});
    EXPECT_TRUE(log.has("Lan server - client disconnected. (CLOSING_CONNECTION) Id: 2"));
    l.poll();
    EXPECT_EQ(l.server.connection(2), nullptr);
    EXPECT_EQ(l.server.connectionCount(), 2);
    auto d = l.join();
    EXPECT_EQ(l.newestId(), 2);

    // A client the host closes itself is reported once.
    l.server.closeClient(3);
    EXPECT_TRUE(c->seesClose());
    // One report is enough here: the connection was never polled as dropped before the host closed
    // it, so there is no earlier STATE_NONE report as there was for client 2.
    EXPECT_EQ(l.poll(), std::vector<int32_t>{3});
    l.poll();
    EXPECT_EQ(l.server.connection(3), nullptr);
}

// What another thread sees of the server while the host's closeClient waits
// for a connection's threads.
struct SeenDuringStop {
    Listener* listener = nullptr;
    int32_t closing = 0;
    bool answered = false;
    // This and the two counts start at values the test rejects, so results that were never filled
    // in cannot pass. The report starts empty, which is also the expected result, so the test
    // asserts answered before looking at it.
    bool closingReachable = true;
    int32_t broadcastTo = -1;
    std::vector<int32_t> report;
    int32_t countAfterPoll = -1;
    // Joined after closeClient returns, so that a locked table delays it
    // instead of locking the test up.
    std::future<void> other;
};
// The observer is a plain function and is given only the connection, so the test passes its record
// through this global. Null means there is nothing to look at.
SeenDuringStop* g_seen = nullptr;

// Called while a connection is being stopped. It ignores every connection but the one under test,
// then looks at the server from a second thread while closeClient is still in progress.
void look_from_another_thread(NetConnection* stopping) {
    SeenDuringStop* seen = g_seen;
    if (!seen || stopping->clientId != seen->closing) return;
    // Cleared first, so the look happens once even if the observer is called again for the same
    // client.
    g_seen = nullptr;
    LanServer& server = seen->listener->server;
    // It has to be a real second thread. The table lock is recursive, so the closing thread would
    // get through its own lock and prove nothing, and a deferred task would not run during
    // wait_for.
    seen->other = std::async(std::launch::async, [seen, &server] {
        seen->closingReachable = server.connection(seen->closing) != nullptr;
        seen->broadcastTo = server.broadcast(game_message(40));
        seen->report = seen->listener->poll();
        seen->countAfterPoll = server.connectionCount();
    });
    // Bounds the wait on a server that keeps its table locked meanwhile.
    seen->answered = seen->other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

TEST(LanServer, ClosingAClientLeavesTheTableFreeButTheClosingEntryOutOfReach) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    auto kept = l.join(), closed = l.join();
    SeenDuringStop seen;
    seen.listener = &l;
    seen.closing = 2;
    g_seen = &seen;
    net_set_stop_observer(look_from_another_thread);
    l.server.closeClient(2);
    // The observer and the global are reset before seen goes out of scope, so that no later stop
    // can reach a dead record.
    net_set_stop_observer(nullptr);
    g_seen = nullptr;
    // The other thread writes into seen, so it must have finished before the fields are read. The
    // future is not valid if the observer never started a thread.
    if (seen.other.valid()) seen.other.wait();

    ASSERT_TRUE(seen.answered) << "the table stayed locked while the threads were stopped";
    EXPECT_FALSE(seen.closingReachable);
    EXPECT_EQ(seen.broadcastTo, 1);
    EXPECT_EQ(seen.report, std::vector<int32_t>{});
    // The entry being stopped is still counted although connection() no longer finds it: kept and
    // closed make 2. The broadcast above reached only kept, hence 1.
    EXPECT_EQ(seen.countAfterPoll, 2) << "a poll deleted the entry being stopped";
    std::vector<uint8_t> got;
    ASSERT_TRUE(kept->receiveFrame(&got));
    EXPECT_EQ(got[0], 40);
    EXPECT_TRUE(closed->seesClose());
    // Once stopped, the close is reported and the entry goes as before.
    EXPECT_EQ(l.poll(), std::vector<int32_t>{2});
    l.poll();
    EXPECT_EQ(l.server.connection(2), nullptr);
    EXPECT_EQ(l.server.connectionCount(), 1);
}

TEST(LanServer, TableGrowsWhenFullAndThe100thClientGetsId100) {
    TempLog log;
    Listener l(false);
    ASSERT_TRUE(l.ok);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 100; ++i)
        peers.push_back(l.join(2 + i % 200, false));
    std::lock_guard<std::recursive_mutex> hold(l.server.tableLock);
    // Holds only while 100 clients need exactly one doubling of the starting size.
    EXPECT_EQ(l.server.tableSize, 2 * NET_CLIENT_TABLE_START);
    EXPECT_EQ(l.newestId(), 100);
    // An entry from before the last join must still be found by its id.
    EXPECT_NE(l.server.connection(99), nullptr);
}

TEST(LanServer, BurstOf50ConnectsFromManyAddressesIsAllAccepted) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    // One connection per address keeps the burst below the limits that ban an address, although
    // detection is on.
    std::vector<RawPeer> peers(50);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(peers[static_cast<size_t>(i)].connect(l.port, 10 + i));
    // A connect can succeed on the peer's side before the server has taken the connection, so the
    // table is waited for.
    EXPECT_TRUE(wait_until([&] { return l.server.connectionCount() == 50; }));
    for (RawPeer& p : peers)
        EXPECT_FALSE(p.seesClose(1));
}

TEST(LanServer, RestartsAtOnceOnTheSamePort) {
    TempLog log;
    // Held by pointer so that the first server can be destroyed in mid-test, before the second one
    // binds the same port.
    auto first = std::make_unique<Listener>();
    ASSERT_TRUE(first->ok);
    int32_t port = first->port;
    auto peer = first->join();
    // The host closes first, which leaves its side of the port in TIME_WAIT.
    first->server.closeClient(1);
    EXPECT_TRUE(peer->seesClose());
    first->server.stop();
    // Checked without waiting: stop() must have finished by the time it returns, or the start on
    // the next line would meet a listener still running.
    EXPECT_EQ(first->server.state.load(), LAN_SERVER_ENDED);
    first->server.start(port);
    EXPECT_TRUE(wait_until([&] { return first->server.state == LAN_SERVER_LISTENING; }, 1000));
    first.reset();
    Listener second(true, port);
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.port, port);
    // A bind that failed and succeeded on a later try would still pass the state checks above.
    // Only the log would show it.
    EXPECT_FALSE(log.has("Listen socket bind failed."));
}

TEST(LanServer, SilentOrTooManyOpenConnectionsBanTheAddress) {
    struct Case {
        const char* name;
        bool detection;
        bool speak;
        // With 10 allowed, the 11th connection is the refused one. The case without detection
        // opens 12 and then one more, which is past the limit for silent connections, and all of
        // them must stay.
        int allowed; // connections accepted before the refusal
        // Null means that no ban is expected, and the loop then takes the short branch.
        const char* line;
    } cases[] = {
        {"ten silent", true, false, 10, "Net Attack BAN (1), IP: 127.0.0.20"},
        {"thirty open", true, true, 30, "Net Attack BAN (2), IP: 127.0.0.20"},
        {"detection off", false, false, 12, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempLog log;
        Listener l(c.detection);
        ASSERT_TRUE(l.ok);
        std::vector<std::unique_ptr<RawPeer>> peers;
        for (int i = 0; i < c.allowed; ++i)
            peers.push_back(l.join(20, c.speak));
        RawPeer refused;
        // The connect itself succeeds even for a refused peer. The refusal shows only as a close
        // afterwards.
        ASSERT_TRUE(refused.connect(l.port, 20));
        RawPeer other;
        ASSERT_TRUE(other.connect(l.port, 21));
        if (!c.line) {
            EXPECT_FALSE(refused.seesClose(200));
            EXPECT_FALSE(log.has("Net Attack BAN"));
            continue;
        }
        EXPECT_TRUE(refused.seesClose());
        EXPECT_TRUE(log.has(c.line)) << log.text();
        RawPeer again;
        ASSERT_TRUE(again.connect(l.port, 20));
        EXPECT_TRUE(again.seesClose());
        {
            std::lock_guard<std::recursive_mutex> hold(l.server.tableLock);
            EXPECT_STREQ(l.server.lastBannedAddress, "127.0.0.20");
            // Two connections were blocked: the one that brought on the ban and the one tried
            // again after it.
            EXPECT_EQ(l.server.attackRecord("127.0.0.20")->blockedCount, 2);
        }
        // Another address is not touched by the ban.
        EXPECT_FALSE(other.seesClose(100));
        // The refused connections never stay in the table, so only the allowed ones and the peer
        // from the other address count, for example 10 + 1 = 11.
        EXPECT_TRUE(wait_until([&] { return l.server.connectionCount() == c.allowed + 1; }));
    }
}

// Needed where a line must appear exactly once, which log.has cannot tell. The search resumes one
// character after each hit, so overlapping matches count too.
int count_of(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

// Polls as the host does until every connection that ended is deleted.
void poll_until_gone(Listener& l, int32_t count) {
    // The poll sits inside the condition because entries are deleted only by polling. It is used
    // for silent and web connections, which go without closeClient, unlike the game clients of the
    // first test.
    EXPECT_TRUE(wait_until([&] {
        l.poll();
        return l.server.connectionCount() == count;
    }));
}

// Open connections are capped per address, whether attack detection is on or
// not: one over the cap is closed at once, and one line says so for a
// minute's worth of them.
TEST(LanServer, ConnectionsOverTheAddressCapAreClosedAtOnce) {
    TempLog log;
    Listener l(false);
    ASSERT_TRUE(l.ok);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < NET_CONNECTIONS_PER_ADDRESS; ++i)
        peers.push_back(l.join(60, false));
    for (int i = 0; i < 3; ++i) {
        RawPeer extra;
        ASSERT_TRUE(extra.connect(l.port, 60));
        EXPECT_TRUE(extra.seesClose()) << "connection " << i << " over the cap stayed";
    }
    EXPECT_TRUE(wait_until([&] { return l.server.cappedCount() == 3; }));
    EXPECT_EQ(l.server.connectionCount(), NET_CONNECTIONS_PER_ADDRESS);
    // The line is written at the first close and therefore says 1. The two closes after it raise
    // cappedCount to 3 but write nothing.
    EXPECT_EQ(
        count_of(log.text(), "Connections over the limits closed: 1, last from IP: 127.0.0.60"), 1)
        << log.text();
    // Searching for the start of the line alone also catches a second line with a different
    // number.
    EXPECT_EQ(count_of(log.text(), "Connections over the limits closed:"), 1);
    // Another address still gets in, and a place freed is taken again.
    peers.push_back(l.join(61));
    // The full set from address 60 plus one from 61, less the one closed here, is the cap's number
    // again, which is what the next wait looks for.
    peers.front()->close();
    poll_until_gone(l, NET_CONNECTIONS_PER_ADDRESS);
    peers.push_back(l.join(60));
}

// At the cap over all addresses the oldest connection that has not
// registered gives way to the newcomer; a registered player never does.
TEST(LanServer, AtTheTotalCapTheOldestUnregisteredConnectionGivesWay) {
    TempLog log;
    Listener l(false);
    ASSERT_TRUE(l.ok);
    auto player = l.join(2);
    // The player joined first and is the oldest of all, so only its registration keeps it from
    // being the one that gives way.
    l.server.markRegistered(l.newestId());
    std::vector<std::unique_ptr<RawPeer>> silent;
    // 127.0.1.x, 127.0.2.x ...: at most 20 from one address.
    for (int i = 1; i < NET_CONNECTIONS_TOTAL; ++i)
        silent.push_back(l.join(256 * (1 + i / 20) + 1 + i % 20, false));
    ASSERT_EQ(l.server.connectionCount(), NET_CONNECTIONS_TOTAL);
    RawPeer late;
    ASSERT_TRUE(late.connect(l.port, 256 * 30 + 1));
    EXPECT_TRUE(silent.front()->seesClose()) << "the oldest silent connection stayed";
    EXPECT_FALSE(late.seesClose(300)) << "the newcomer was closed";
    EXPECT_FALSE(silent.back()->seesClose(100));
    EXPECT_FALSE(player->seesClose(100));
    // The newcomer is in and the oldest silent connection is out, so the total is back at the cap.
    poll_until_gone(l, NET_CONNECTIONS_TOTAL);
    // The player is still served.
    player->sendFrame({1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(wait_until([&] {
        std::lock_guard<std::recursive_mutex> hold(l.server.tableLock);
        LanServerConnection* c = l.server.connection(1);
        return c && c->receivedCount() > 0;
    }));
}

// Web requests refused as unreadable count as attacks (silent closes: ten
// ban the address); requests that were delivered do not, whatever their
// answer, so a wrong web login never bans an address here.
TEST(LanServer, RefusedWebRequestsCountAsAttacksDeliveredOnesDoNot) {
    TempLog log;
    Listener l(true);
    ASSERT_TRUE(l.ok);
    const std::string login =
        "GET /admin.html HTTP/1.1\r\nAuthorization: Basic YWRtaW46eA==\r\n\r\n";
    // Two more than the number of silent closes that bans an address, so a request wrongly counted
    // would show as a ban.
    for (int i = 0; i < NET_ATTACK_SILENT_CLOSE_LIMIT + 2; ++i) {
        SCOPED_TRACE(i);
        RawPeer p;
        ASSERT_TRUE(p.connect(l.port, 70));
        ASSERT_TRUE(p.send(login.data(), login.size()));
        int32_t id = -1;
        ASSERT_TRUE(wait_until([&] {
            // The table holds just this connection, since each round ends by waiting for an empty
            // one. Any entry with a message is therefore the right one.
            std::lock_guard<std::recursive_mutex> hold(l.server.tableLock);
            for (LanServerConnection* c : l.server.connections)
                if (c->receivedCount() > 0) id = c->clientId;
            return id > 0;
        }));
        l.drain(id);
        p.close();
        // Waiting for the entry to go keeps one connection open at a time, so the limits on open
        // connections play no part in the result.
        poll_until_gone(l, 0);
    }
    EXPECT_FALSE(log.has("Net Attack BAN (3), IP: 127.0.0.70")) << log.text();

    const std::string chunked = "POST /admin.html HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Exactly the limit: each of these is still let in and closed for its request. The ban shows
    // on the connection after them.
    for (int i = 0; i < NET_ATTACK_SILENT_CLOSE_LIMIT; ++i) {
        SCOPED_TRACE(i);
        RawPeer p;
        ASSERT_TRUE(p.connect(l.port, 71));
        ASSERT_TRUE(p.send(chunked.data(), chunked.size()));
        EXPECT_TRUE(p.seesClose());
        poll_until_gone(l, 0);
    }
    RawPeer banned;
    ASSERT_TRUE(banned.connect(l.port, 71));
    // This peer sends nothing, so its close comes from the ban and not from an unreadable request.
    EXPECT_TRUE(banned.seesClose());
    EXPECT_TRUE(log.has("Net Attack BAN (3), IP: 127.0.0.71")) << log.text();
    // The address of the delivered requests is still let in.
    auto web = l.join(70);
}

TEST(LanServer, BanEndsAfterFifteenMinutes) {
    TempLog log;
    // Time stands still until it is advanced by hand, so fifteen minutes pass at once and the edge
    // can be tested exactly.
    platform::clock_set_manual(true, platform::clock_now_us());
    {
        // The server is never started. registerAttempt is called directly, as for an arriving
        // connection, and the inner block destroys the server before the real clock returns.
        LanServer server;
        server.attackDetection = 1;
        NetAttackRecord* r = nullptr;
        for (int i = 0; i < 10; ++i)
            r = server.registerAttempt("127.0.0.60");
        // Ten attempts are allowed and the 11th, on the next line, brings the ban.
        EXPECT_FALSE(r->banned);
        EXPECT_TRUE(server.registerAttempt("127.0.0.60")->banned);
        platform::clock_advance_us(900000LL * 1000);
        // Exactly 900000 ms after the ban it still holds. One millisecond more ends it. The 11th
        // attempt and this one are the 2 blocked connections in the log line.
        EXPECT_TRUE(server.registerAttempt("127.0.0.60")->banned) << "still within 15 minutes";
        platform::clock_advance_us(1000);
        EXPECT_FALSE(server.registerAttempt("127.0.0.60")->banned);
        EXPECT_TRUE(log.has("Net Attack BAN time over, connections blocked 2 from IP: 127.0.0.60"));
    }
    platform::clock_set_manual(false);
}

TEST(LanServer, WebPeersAreExemptUntilAMinuteWithoutAnAuthorisedRequest) {
    TempLog log;
    platform::clock_set_manual(true, platform::clock_now_us());
    {
        LanServer server;
        server.attackDetection = 1;
        server.addHttpPeer("127.0.0.40");
        server.addHttpPeer("127.0.0.40");
        // Adding a known address renews its entry and makes no second one.
        EXPECT_EQ(server.httpPeers.size(), 1u);
        for (int i = 0; i < 15; ++i)
            EXPECT_FALSE(server.registerAttempt("127.0.0.40")->banned);
        // Renewed within the minute, the exemption goes on.
        platform::clock_advance_us(50000LL * 1000);
        server.addHttpPeer("127.0.0.40");
        platform::clock_advance_us(50000LL * 1000);
        // 100 seconds after the first request but only 50 after the renewal, so the exemption
        // still holds.
        EXPECT_FALSE(server.registerAttempt("127.0.0.40")->banned);
        // A minute and a moment after the last authorised request it ends,
        // though the address's record lives on.
        platform::clock_advance_us(10001LL * 1000);
        // Now 60.001 seconds after the renewal. The ban falls on the very first attempt without
        // exemption, because the 16 attempts made while exempt were counted in the record all the
        // same.
        EXPECT_TRUE(server.registerAttempt("127.0.0.40")->banned);
        EXPECT_FALSE(server.isHttpPeer("127.0.0.40"));
        EXPECT_TRUE(server.httpPeers.empty());

        server.addHttpPeer("127.0.0.41");
        // Removal ends the exemption without waiting for the minute, so the usual ten attempts and
        // a ban on the 11th apply.
        server.removeHttpPeer("127.0.0.41");
        for (int i = 0; i < 10; ++i)
            server.registerAttempt("127.0.0.41");
        EXPECT_TRUE(server.registerAttempt("127.0.0.41")->banned);
    }
    platform::clock_set_manual(false);
}

TEST(LanServer, BroadcastSkipsWebVisitorsAndSharesOneMessage) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    auto a = l.join(), b = l.join(), c = l.join();
    // Joined without speaking, as the game frame sent by join would settle the connection as a
    // game client before the web request arrives.
    auto web = l.join(1, false);
    std::string request = "GET /index.html HTTP/1.1\r\n\r\n";
    web->send(request.data(), request.size());
    ASSERT_TRUE(wait_until([&] { return l.server.connection(4)->receivedCount() == 1; }));

    // Four connections are open and the web visitor is left out, so the count is 3. The next
    // broadcast also leaves out client 2, which makes 2.
    EXPECT_EQ(l.server.broadcast(game_message(33)), 3);
    std::vector<uint8_t> got;
    for (RawPeer* p : {a.get(), b.get(), c.get()}) {
        ASSERT_TRUE(p->receiveFrame(&got));
        EXPECT_EQ(got[0], 33);
    }
    EXPECT_FALSE(web->receiveFrame(&got, 100));

    EXPECT_EQ(l.server.broadcastExcept(game_message(34), 2), 2);
    ASSERT_TRUE(a->receiveFrame(&got));
    ASSERT_TRUE(c->receiveFrame(&got));
    EXPECT_EQ(got[0], 34);
    EXPECT_FALSE(b->receiveFrame(&got, 100));

    l.server.sendTo(77, game_message(35), false);
    EXPECT_TRUE(log.has("LAN server: Can't send - client does not exist. id: 77"));
    l.server.ackReceived(77, 3);
    EXPECT_TRUE(log.has("LAN server: Can't ack - client does not exist. id: 77"));
    l.server.sendTo(2, game_message(36), true);
    ASSERT_TRUE(b->receiveFrame(&got));
    EXPECT_EQ(got[0], 36);

    // For an unknown id the buffer is left as it was, so a caller has to fill it beforehand.
    // Sixteen bytes hold the longest IPv4 address, 15 characters, and its end mark.
    char address[16] = "untouched";
    l.server.peerAddress(9, address);
    EXPECT_STREQ(address, "untouched");
    l.server.peerAddress(2, address);
    EXPECT_STREQ(address, "127.0.0.1");
}

TEST(LanServer, BroadcastWithNoClientsFreesTheMessage) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    // The server takes the message over even when there is nobody to send it to, so the test does
    // not free it.
    EXPECT_EQ(l.server.broadcast(game_message(33)), 0);
    EXPECT_TRUE(log.has("LAN server: Can't broadcast - no clients!"));
    EXPECT_EQ(l.server.broadcastExcept(game_message(33), 1), 0);
}

TEST(LanServer, PollPicksAConnectionWithMessages) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    auto a = l.join(), b = l.join();
    EXPECT_EQ(l.poll().size(), 0u);
    {
        std::lock_guard<std::recursive_mutex> hold(l.server.tableLock);
        // -1 means that no connection has messages: join has already drained both queues. The
        // report may be null when the caller does not want the ended ids.
        EXPECT_EQ(l.server.pollConnections(nullptr), -1);
    }
    b->sendFrame({9, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(wait_until([&] { return l.server.connection(2)->receivedCount() == 1; }));
    // Held from the pick to the pop, so that the connection chosen cannot be deleted in between.
    std::lock_guard<std::recursive_mutex> hold(l.server.tableLock);
    EXPECT_EQ(l.server.pollConnections(nullptr), 2);
    NetMessage* m = l.server.connection(2)->popReceived();
    EXPECT_EQ(m->clientId, 2);
    m->free();
}

TEST(LanServer, SwapGivesTheNewConnectionTheOldIdAndItsQueuedTraffic) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    auto oldPeer = l.join();
    oldPeer->close();
    ASSERT_TRUE(wait_until([&] { return l.server.connection(1)->state == NET_STATE_NONE; }));
    // Reported but not closed by the host, so entry 1 and its queue stay. After a closeClient the
    // following polls would delete them, and there would be nothing to swap.
    EXPECT_EQ(l.poll(), std::vector<int32_t>{1});
    // Traffic for the dropped client waits in its queue.
    l.server.sendTo(1, game_message(44), false);
    auto newPeer = l.join();
    EXPECT_EQ(l.newestId(), 2);
    // The old id comes first, then the new one. The live connection moves to id 1, and id 2 no
    // longer exists.
    EXPECT_TRUE(l.server.swapConnection(1, 2));
    EXPECT_TRUE(log.has("Swapping connection:\r\n(1, 2, 0)"));
    EXPECT_EQ(l.server.connection(2), nullptr);
    ASSERT_NE(l.server.connection(1), nullptr);
    EXPECT_EQ(l.server.connection(1)->clientId.load(), 1);
    EXPECT_EQ(l.server.connectionCount(), 1);
    std::vector<uint8_t> got;
    // Message 44 was queued before the new peer had even connected, and it arrives over the new
    // socket.
    ASSERT_TRUE(newPeer->receiveFrame(&got));
    EXPECT_EQ(got[0], 44);
    newPeer->sendFrame({7, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(wait_until([&] { return l.server.connection(1)->receivedCount() == 1; }));
    NetMessage* m = l.server.connection(1)->popReceived();
    // Messages received after the swap carry the old id, so the host goes on treating the sender
    // as the same client.
    EXPECT_EQ(m->clientId, 1);
    m->free();
    EXPECT_FALSE(l.server.swapConnection(1, 5));
}

TEST(LanServer, ClosingEverySocketEndsEveryConnection) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    auto a = l.join(), b = l.join();
    // Only the sockets are closed. The entries stay in the table until they are polled, which is
    // why their state can still be read below.
    l.server.closeAllSockets();
    EXPECT_TRUE(a->seesClose());
    EXPECT_TRUE(b->seesClose());
    EXPECT_TRUE(wait_until([&] {
        return l.server.connection(1)->state == NET_STATE_NONE &&
               l.server.connection(2)->state == NET_STATE_NONE;
    }));
}

} // namespace

namespace {

// Both ends as the game uses them: a TcpClient against the listener, each
// side checking what arrives and answering acknowledgements.
TEST(LanServer, ClientAndHostExchangeAcknowledgedMessages) {
    TempLog log;
    Listener l;
    ASSERT_TRUE(l.ok);
    TcpClient client;
    ASSERT_TRUE(client.connect("127.0.0.1", l.port));
    ASSERT_TRUE(wait_until([&] { return client.state() == NET_STATE_CONNECTED; }));
    int32_t clientCounter = 0, hostCounter = 0;
    for (uint16_t id : {10, 11, 12}) {
        NetMessage* m = game_message_new(id, 20);
        // The acknowledgement request goes in before the checksum, which has to cover the finished
        // message.
        game_message_request_ack(m, &clientCounter);
        NetMessage::setChecksum(m);
        client.connection.queueSend(m, false);
    }
    GameMessageFilter hostFilter, clientFilter;
    std::vector<uint16_t> hostHandled, clientHandled;
    bool replySent = false;
    // The host's step: take what arrived, acknowledge it, handle it; once the
    // client's three messages are in, answer with one of its own.
    auto hostStep = [&] {
        // The host's step keeps the table locked throughout, since it looks the connection up
        // again for each message and sends to it in between.
        std::lock_guard<std::recursive_mutex> hold(l.server.tableLock);
        int32_t id = l.server.pollConnections(nullptr);
        if (id < 0) return;
        while (NetMessage* m = l.server.connection(id)->popReceived()) {
            l.server.noteSpoken(id);
            // Stays 0 unless the filter finds that the message wants an acknowledgement, and then
            // holds the number to send back.
            int32_t ack = 0;
            if (hostFilter.check(m, true, "Invalid message id", &ack) == GAME_MESSAGE_HANDLE) {
                if (m->messageId() == ACK_MSG)
                    l.server.ackReceived(id, ack_message_number(m));
                else
                    hostHandled.push_back(m->messageId());
            }
            // Outside the check above, so a message that is not to be handled is still
            // acknowledged if the filter asks for it.
            if (ack) l.server.sendTo(id, ack_message_new(ack, 0), true);
            m->free();
        }
        // The step runs many times, so the flag keeps the reply to a single one. It goes out in
        // the same step that handles the third message.
        if (hostHandled.size() == 3 && !replySent) {
            NetMessage* reply = game_message_new(13, 8);
            game_message_request_ack(reply, &hostCounter);
            NetMessage::setChecksum(reply);
            l.server.sendTo(id, reply, false);
            replySent = true;
        }
    };
    // The client's step, the same on its side.
    auto clientStep = [&] {
        while (NetMessage* m = client.connection.popReceived()) {
            int32_t ack = 0;
            if (clientFilter.check(m, true, "Invalid message id", &ack) == GAME_MESSAGE_HANDLE) {
                if (m->messageId() == ACK_MSG)
                    client.connection.ackReceived(ack_message_number(m));
                else
                    clientHandled.push_back(m->messageId());
            }
            if (ack) client.connection.queueSend(ack_message_new(ack, 1), true);
            m->free();
        }
    };
    // True once nothing is waiting to be sent in the normal queue and no sent message still lacks
    // its acknowledgement. Both are read under the queue's lock, so they belong to the same
    // moment.
    auto nothingAwaited = [](NetConnection* c) {
        std::lock_guard<std::mutex> hold(c->queueLock);
        return !c->awaited && c->normalQueue.empty();
    };
    // Both sides are driven from the condition itself, in turn and on one thread. Having handled
    // the reply is not enough to stop: the host must also have received the client's
    // acknowledgement of it.
    ASSERT_TRUE(wait_until([&] {
        hostStep();
        clientStep();
        LanServerConnection* c = l.server.connection(1);
        return clientHandled.size() == 1 && nothingAwaited(&client.connection) && c &&
               nothingAwaited(c);
    }));
    // Comparing the whole list checks the order as well, and would show a message handled twice.
    EXPECT_EQ(hostHandled, (std::vector<uint16_t>{10, 11, 12}));
    EXPECT_EQ(clientHandled, (std::vector<uint16_t>{13}));
    EXPECT_FALSE(log.has("Discarded Ack"));
    EXPECT_FALSE(log.has("CHECKSUM"));
}

} // namespace
