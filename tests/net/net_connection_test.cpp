// A NetConnection on one end of a loopback pair, a plain socket on the
// other: acknowledgements and resends on the test clock, queue order,
// bounded send queues, flow control, web requests and raw replies.
#include "net/net_connection.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "core/system.h"
#include "net/game_message_header.h"
#include "net/net_io_loop.h"
#include "net_test_support.h"
#include "platform/clock.h"

namespace {

// A framed connection wired to a test peer.
struct Pair {
    explicit Pair(int32_t mode = NET_MODE_FRAMED, bool start = true) {
        int fd = -1;
        ok = tcp_pair(&fd, &peer);
        this->fd = fd;
        if (ok && start) connection.adoptSocket(fd, mode);
    }
    bool ok = false;
    int fd = -1;
    RawPeer peer;
    NetConnection connection;
};

NetMessage* game_message(uint16_t id, int32_t payload, int32_t* ackCounter = nullptr) {
    NetMessage* m = game_message_new(id, payload);
    if (ackCounter) game_message_request_ack(m, ackCounter);
    NetMessage::setChecksum(m);
    return m;
}

uint16_t id_of(const std::vector<uint8_t>& payload) {
    return payload.size() >= 2 ? static_cast<uint16_t>(payload[0] | (payload[1] << 8)) : 0;
}

// The test clock: millisecond_clock stands still until the test moves it.
struct ManualClock {
    ManualClock() { platform::clock_set_manual(true, platform::clock_now_us()); }
    ~ManualClock() { platform::clock_set_manual(false); }
    void advance(int32_t ms) { platform::clock_advance_us(static_cast<int64_t>(ms) * 1000); }
};

TEST(NetConnection, AwaitedMessageIsResentOnTheClockAndDroppedAtTheFourthTimeOut) {
    TempLog log;
    ManualClock clock;
    Pair p;
    ASSERT_TRUE(p.ok);
    int32_t counter = 0;
    const int32_t payload = 1024; // limit 1024 x 1000 / 1024 + 5000 = 6000 ms
    p.connection.queueSend(game_message(20, payload, &counter), false);
    std::vector<uint8_t> got;
    ASSERT_TRUE(p.peer.receiveFrame(&got));
    EXPECT_EQ(got.size(), static_cast<size_t>(payload));
    EXPECT_EQ(got[GAME_HEADER_ACK], 1);

    for (int resend = 1; resend <= 3; ++resend) {
        SCOPED_TRACE(resend);
        clock.advance(5999);
        p.connection.wake();
        EXPECT_FALSE(p.peer.receiveFrame(&got, 80)) << "resent before its time";
        clock.advance(1);
        p.connection.wake();
        ASSERT_TRUE(p.peer.receiveFrame(&got));
        EXPECT_EQ(got[GAME_HEADER_ACK], 1); // the same frame again
        EXPECT_EQ(p.connection.state.load(), NET_STATE_CONNECTED);
    }
    clock.advance(6000);
    p.connection.wake();
    EXPECT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }));
    EXPECT_TRUE(p.peer.seesClose());
}

// On a client's connection and on a host's (which takes its peer's
// acknowledgements on the loop), the same order: a message queued while
// another is awaited waits for the acknowledgement, an urgent one does not.
TEST(NetConnection, NormalQueueWaitsBehindTheAwaitedMessageAndUrgentGoesAhead) {
    for (int32_t mode : {NET_MODE_FRAMED, NET_MODE_FRAMED_HOST}) {
        SCOPED_TRACE(mode);
        TempLog log;
        Pair p(mode);
        ASSERT_TRUE(p.ok);
        int32_t counter = 0;
        p.connection.queueSend(game_message(20, 12, &counter), false); // awaited, number 1
        std::vector<uint8_t> got;
        ASSERT_TRUE(p.peer.receiveFrame(&got));
        EXPECT_EQ(id_of(got), 20);
        // Out and awaited, with nothing queued: the next waits behind it.
        p.connection.queueSend(game_message(21, 12), false);
        EXPECT_FALSE(p.peer.receiveFrame(&got, 150));

        p.connection.queueSend(ack_message_new(5, 0), true);
        ASSERT_TRUE(p.peer.receiveFrame(&got));
        EXPECT_EQ(id_of(got), ACK_MSG);
        // A normal message behind the one waiting still waits.
        p.connection.queueSend(game_message(22, 12), false);

        p.connection.ackReceived(2); // not the awaited number
        EXPECT_TRUE(log.has("Discarded Ack Received (got 2, ongoing: 1)"));
        EXPECT_FALSE(p.peer.receiveFrame(&got, 150));

        p.connection.ackReceived(1);
        ASSERT_TRUE(p.peer.receiveFrame(&got));
        EXPECT_EQ(id_of(got), 21);
        ASSERT_TRUE(p.peer.receiveFrame(&got));
        EXPECT_EQ(id_of(got), 22);
        p.connection.ackReceived(1);
        EXPECT_TRUE(wait_until([&] { return log.has("Discarded Ack Received (not expected)"); }));
    }
}

// More than the socket takes, queued while the peer reads nothing: the loop
// goes on with each message where the full socket stopped it, and every frame
// arrives whole and in order once the peer reads.
TEST(NetConnection, FramesQueuedPastAFullSocketArriveWholeAndInOrder) {
    for (int32_t mode : {NET_MODE_FRAMED, NET_MODE_FRAMED_HOST}) {
        SCOPED_TRACE(mode);
        Pair p(mode);
        ASSERT_TRUE(p.ok);
        const int32_t size = 48 * 1024 + 7;
        const int frames = 160; // about 7.5 MB, far more than the socket buffers
        for (int i = 0; i < frames; ++i) {
            NetMessage* m = new NetMessage(size);
            m->payload()[0] = 30;
            for (int32_t b = GAME_HEADER_SIZE; b < size; ++b)
                m->payload()[b] = static_cast<uint8_t>(i + b);
            ASSERT_TRUE(p.connection.queueSend(m, false)) << i;
        }
        std::vector<uint8_t> got;
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(p.peer.receiveFrame(&got, 5000)) << i;
            ASSERT_EQ(got.size(), static_cast<size_t>(size)) << i;
            bool same = true;
            for (int32_t b = GAME_HEADER_SIZE; b < size && same; ++b)
                same = got[static_cast<size_t>(b)] == static_cast<uint8_t>(i + b);
            EXPECT_TRUE(same) << "frame " << i << " is not the one queued there";
        }
        EXPECT_EQ(p.connection.state.load(), NET_STATE_CONNECTED);
    }
}

TEST(NetConnection, AHostConnectionTakesItsPeersAcknowledgementAtOnce) {
    // The peer's acknowledgement frame, checksummed as a client sends it.
    auto ack_frame = [](int32_t number, bool checksum) {
        NetMessage* m = ack_message_new(number, 3);
        std::vector<uint8_t> payload(m->payload(), m->payload() + m->payloadLength);
        NetMessage::release(m);
        if (!checksum) payload[GAME_HEADER_SIZE + 3] ^= 0x5A; // a byte the sum covers
        return payload;
    };
    struct Case {
        int32_t mode;
        bool checksum;
        bool takenAtOnce; // the message behind goes out with nobody reading
    } cases[] = {{NET_MODE_FRAMED_HOST, true, true},
                 // A broken one, and a client's connection, leave the
                 // acknowledgement to their owner, as every other message.
                 {NET_MODE_FRAMED_HOST, false, false},
                 {NET_MODE_FRAMED, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.checksum);
        TempLog log;
        Pair p(c.mode);
        ASSERT_TRUE(p.ok);
        int32_t counter = 0;
        p.connection.queueSend(game_message(20, 12, &counter), false); // awaited, number 1
        p.connection.queueSend(game_message(21, 12), false);           // waits behind it
        std::vector<uint8_t> got;
        ASSERT_TRUE(p.peer.receiveFrame(&got));
        EXPECT_EQ(id_of(got), 20);
        ASSERT_TRUE(p.peer.sendFrame(ack_frame(1, c.checksum)));
        // Nobody takes the received messages: only the loop can act.
        EXPECT_EQ(p.peer.receiveFrame(&got, 1000), c.takenAtOnce);
        if (c.takenAtOnce) {
            EXPECT_EQ(id_of(got), 21);
            EXPECT_EQ(p.connection.receivedCount(), 0) << "the acknowledgement was handed up";
        } else {
            EXPECT_TRUE(wait_until([&] { return p.connection.receivedCount() == 1; }));
            NetMessage* up = p.connection.popReceived();
            ASSERT_NE(up, nullptr);
            EXPECT_EQ(up->messageId(), ACK_MSG);
            NetMessage::release(up);
        }
    }
}

TEST(NetConnection, PeerThatNeverReadsIsClosedAtTheQueueBoundWhileAnotherFlows) {
    for (int32_t mode : {NET_MODE_FRAMED, NET_MODE_FRAMED_HOST}) {
        SCOPED_TRACE(mode);
        TempLog log;
        Pair stuck(mode), flowing(mode);
        ASSERT_TRUE(stuck.ok && flowing.ok);
        const int32_t size = 16 * 1024;
        int64_t slowestCallUs = 0;
        int queued = 0;
        for (; queued < 20000 && stuck.connection.state == NET_STATE_CONNECTED; ++queued) {
            auto t0 = std::chrono::steady_clock::now();
            stuck.connection.queueSend(game_message(30, size), false);
            auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - t0)
                          .count();
            if (us > slowestCallUs) slowestCallUs = us;
            if (queued % 50 == 0) {
                // The other connection keeps its traffic meanwhile.
                flowing.connection.queueSend(game_message(31, 64), false);
                std::vector<uint8_t> got;
                ASSERT_TRUE(flowing.peer.receiveFrame(&got));
                EXPECT_EQ(id_of(got), 31);
            }
        }
        EXPECT_EQ(stuck.connection.state.load(), NET_STATE_NONE);
        EXPECT_LT(queued, 20000);
        EXPECT_TRUE(log.has("Socket send queue full! Disconnected."));
        EXPECT_LT(slowestCallUs, 500000) << "the sender was blocked";
        // Its send thread ends although the peer still reads nothing.
        auto t0 = std::chrono::steady_clock::now();
        stuck.connection.stopThreads();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
        EXPECT_EQ(flowing.connection.state.load(), NET_STATE_CONNECTED);
    }
}

TEST(NetConnection, FramesArriveInOrderAndReadingPausesAtFourMegabytes) {
    TempLog log;
    Pair p;
    ASSERT_TRUE(p.ok);
    const int32_t size = 256 * 1024;
    const int frames = 24; // 6 MB
    std::thread writer([&] {
        for (int i = 0; i < frames; ++i) {
            std::vector<uint8_t> payload(size, static_cast<uint8_t>(i));
            if (!p.peer.sendFrame(payload)) break;
        }
    });
    // The reader stops once 4 MB wait to be taken.
    ASSERT_TRUE(wait_until([&] {
        std::lock_guard<std::mutex> hold(p.connection.receiveLock);
        return p.connection.receivedBytesQueued >= NET_RECEIVE_QUEUE_PAUSE;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        std::lock_guard<std::mutex> hold(p.connection.receiveLock);
        EXPECT_LT(p.connection.receivedBytesQueued, NET_RECEIVE_QUEUE_PAUSE + size + 1);
    }
    int next = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            while (NetMessage* m = p.connection.popReceived()) {
                EXPECT_EQ(m->payloadLength, size);
                EXPECT_EQ(m->payload()[size - 1], static_cast<uint8_t>(next));
                ++next;
                m->free();
            }
            return next == frames;
        },
        5000));
    writer.join();
}

// A forked copy of the program (a test's second program) has none of the
// parent's threads, the network loop's among them: its own connections are
// still served.
TEST(NetConnection, AForkedCopyOfTheProgramServesItsOwnConnections) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP()
        << "ThreadSanitizer stops a forked copy of a threaded program that starts a thread";
#endif
    TempLog log;
    auto one_frame_arrives = [] {
        Pair p;
        if (!p.ok || !p.peer.sendFrame({7, 0, 1})) return false;
        return wait_until(
            [&] {
                NetMessage* m = p.connection.popReceived();
                if (m) m->free();
                return m != nullptr;
            },
            5000);
    };
    ASSERT_TRUE(one_frame_arrives()); // the loop's thread runs in this process
    const pid_t copy = ::fork();
    ASSERT_GE(copy, 0);
    if (copy == 0) ::_exit(one_frame_arrives() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(one_frame_arrives()) << "the parent's loop goes on";
}

TEST(NetConnection, BadStreamEndsTheConnectionAndPeerCloseIsLogged) {
    TempLog log;
    {
        Pair p;
        ASSERT_TRUE(p.ok);
        uint8_t word[4] = {0, 0, 0, 0x5A};
        p.peer.send(word, 4);
        EXPECT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }));
        EXPECT_TRUE(log.has("Socket receive error - message size:  0"));
    }
    {
        Pair p;
        ASSERT_TRUE(p.ok);
        p.peer.sendFrame({1, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(wait_until([&] { return p.connection.receivedCount() == 1; }));
        p.peer.close();
        EXPECT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }));
        EXPECT_TRUE(wait_until([&] { return log.has("Socket receive - Connection closed."); }));
    }
}

TEST(NetConnection, WebRequestIsHandedUpWholeAndReplyClosesAfterSend) {
    TempLog log;
    Pair p;
    ASSERT_TRUE(p.ok);
    std::string request = "GET /info.json HTTP/1.1\r\nHost: h\r\n\r\n";
    p.peer.send(request.data(), request.size());
    ASSERT_TRUE(wait_until([&] { return p.connection.receivedCount() == 1; }));
    NetMessage* m = p.connection.popReceived();
    EXPECT_EQ(m->raw, 1);
    EXPECT_EQ(m->payloadLength, static_cast<int32_t>(request.size()) + 1);
    EXPECT_EQ(m->httpHeaderLength, static_cast<int32_t>(request.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m->payload())), request);
    m->free();
    EXPECT_EQ(p.connection.httpDetection.load(), 1);

    std::string reply = "HTTP/1.1 200 OK\r\n\r\nhello";
    NetMessage* r = new NetMessage(static_cast<int32_t>(reply.size()));
    std::memcpy(r->payload(), reply.data(), reply.size());
    r->raw = 1;
    r->closeAfterSend = 1;
    p.connection.queueSend(r, false);
    std::string got(reply.size(), '\0');
    ASSERT_TRUE(p.peer.receiveExact(got.data(), got.size()));
    EXPECT_EQ(got, reply);
    EXPECT_TRUE(p.peer.seesClose());
    EXPECT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }));
}

TEST(NetConnection, UnregisteredPeerMustSendWithinTheLimit) {
    TempLog log;
    Pair p(NET_MODE_FRAMED, false);
    ASSERT_TRUE(p.ok);
    p.connection.registered = 0;
    p.connection.firstMessageLimitMs = 300;
    p.connection.adoptSocket(p.fd, NET_MODE_FRAMED_HOST);
    // Half a frame does not count as a message.
    uint8_t half[6] = {8, 0, 0, 0x5A, 1, 0};
    p.peer.send(half, sizeof half);
    EXPECT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }, 2000));
    EXPECT_TRUE(log.has("Socket receive - no message in time, connection closed."));

    // A registered peer may stay silent.
    Pair quiet(NET_MODE_FRAMED, false);
    ASSERT_TRUE(quiet.ok);
    quiet.connection.registered = 0;
    quiet.connection.firstMessageLimitMs = 300;
    quiet.connection.adoptSocket(quiet.fd, NET_MODE_FRAMED_HOST);
    quiet.peer.sendFrame({1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(wait_until([&] { return quiet.connection.receivedCount() == 1; }));
    quiet.connection.markRegistered();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(quiet.connection.state.load(), NET_STATE_CONNECTED);
}

// Between messages an unregistered peer may stay silent as long as it likes
// (a joining player reads the dialog and types his name); only a message it
// has begun must be whole within its limit, a web request within the web
// one.
TEST(NetConnection, UnregisteredPeerMaySitSilentButNotHalfWayThroughAMessage) {
    TempLog log;
    auto limited = [](Pair& p) {
        p.connection.registered = 0;
        p.connection.firstMessageLimitMs = 400;
        p.connection.httpRequestLimitMs = 300;
        p.connection.adoptSocket(p.fd, NET_MODE_FRAMED_HOST);
    };
    Pair silent(NET_MODE_FRAMED, false), web(NET_MODE_FRAMED, false);
    ASSERT_TRUE(silent.ok && web.ok);
    limited(silent);
    limited(web);
    const std::string begun = "GET /index.html HTTP/1.1\r\nHo";
    web.peer.send(begun.data(), begun.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(silent.connection.state.load(), NET_STATE_CONNECTED) << "a silent peer was dropped";
    EXPECT_EQ(web.connection.state.load(), NET_STATE_NONE) << "a trickled web request stayed";
    EXPECT_EQ(web.connection.refusedRequest.load(), 1);

    // After a message, silent again as long as it likes.
    silent.peer.sendFrame({1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(wait_until([&] { return silent.connection.receivedCount() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(silent.connection.state.load(), NET_STATE_CONNECTED);
    EXPECT_EQ(silent.connection.refusedRequest.load(), 0);
    NetMessage::release(silent.connection.popReceived());
}

struct RefusedRequestCase {
    const char* name;
    std::string bytes;
    const char* statusLine;
};

// A web request this side cannot read gets its status and the connection
// ends, rather than its body being read as frames and dropped unanswered.
TEST(NetConnection, UnreadableWebRequestsAreAnsweredAndClosed) {
    TempLog log;
    const RefusedRequestCase cases[] = {
        {"body without Content-Length", "POST /admin.html HTTP/1.1\r\nHost: h\r\n\r\nc=hello+all",
         "HTTP/1.1 411 Length Required\r\n"},
        {"chunked body",
         "POST /admin.html HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n7\r\nc=hello\r\n0\r\n\r\n",
         "HTTP/1.1 411 Length Required\r\n"},
        {"negative Content-Length", "POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\n"},
    };
    for (const RefusedRequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        ASSERT_TRUE(p.ok);
        p.peer.send(c.bytes.data(), c.bytes.size());
        std::string got(std::strlen(c.statusLine), '\0');
        ASSERT_TRUE(p.peer.receiveExact(got.data(), got.size()));
        EXPECT_EQ(got, c.statusLine);
        EXPECT_TRUE(p.peer.seesClose());
        EXPECT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }));
        EXPECT_EQ(p.connection.refusedRequest.load(), 1);
    }
}

// Connections do not bring threads of their own: a hundred open ones are
// served by the network loop's few threads, started with the first.
TEST(NetConnection, ManyConnectionsAddNoThreads) {
    std::vector<std::unique_ptr<Pair>> pairs;
    pairs.push_back(std::make_unique<Pair>());
    ASSERT_TRUE(pairs.back()->ok);
    const int before = process_thread_count();
    for (int i = 0; i < 100; ++i) {
        pairs.push_back(std::make_unique<Pair>());
        ASSERT_TRUE(pairs.back()->ok);
    }
    EXPECT_EQ(process_thread_count(), before);
    // And every one of them is served: each echoes what its peer sent.
    for (auto& p : pairs)
        p->peer.sendFrame({1, 0, 0, 0, 0, 0, 0, 0});
    for (auto& p : pairs)
        ASSERT_TRUE(wait_until([&] { return p->connection.receivedCount() == 1; }));
    for (auto& p : pairs)
        NetMessage::release(p->connection.popReceived());
}

// Owners on several threads queue to connections on every loop thread at
// once, as a host's relays do while the loop sends: every frame reaches its
// own peer, in the order its connection was given them.
TEST(NetConnection, FramesQueuedFromSeveralThreadsReachTheirPeersInOrder) {
    constexpr int CONNECTIONS = 3 * NET_IO_LOOP_THREADS + 1;
    constexpr int OWNERS = 4;
    constexpr int ROUNDS = 150;
    std::vector<std::unique_ptr<Pair>> pairs;
    for (int i = 0; i < CONNECTIONS; ++i) {
        pairs.push_back(std::make_unique<Pair>());
        ASSERT_TRUE(pairs.back()->ok);
    }
    // Frame: id 1, then the connection's number and the round.
    auto frame = [](int connection, int round) {
        NetMessage* m = new NetMessage(8);
        uint8_t* p = m->payload();
        p[0] = 1;
        p[2] = static_cast<uint8_t>(connection);
        p[4] = static_cast<uint8_t>(round);
        p[5] = static_cast<uint8_t>(round >> 8);
        return m;
    };
    std::vector<std::thread> owners;
    for (int t = 0; t < OWNERS; ++t)
        owners.emplace_back([&, t] {
            for (int round = 0; round < ROUNDS; ++round)
                for (int c = t; c < CONNECTIONS; c += OWNERS)
                    pairs[static_cast<size_t>(c)]->connection.queueSend(frame(c, round), false);
        });
    for (std::thread& o : owners)
        o.join();
    for (int c = 0; c < CONNECTIONS; ++c) {
        SCOPED_TRACE(c);
        std::vector<uint8_t> got;
        for (int round = 0; round < ROUNDS; ++round) {
            ASSERT_TRUE(pairs[static_cast<size_t>(c)]->peer.receiveFrame(&got)) << round;
            ASSERT_EQ(got.size(), 8u);
            EXPECT_EQ(got[2], c);
            EXPECT_EQ(got[4] | (got[5] << 8), round);
        }
    }
}

TEST(NetConnection, RawReplyIsCollectedUntilCloseAndCapped) {
    TempLog log;
    {
        Pair p(NET_MODE_RAW);
        ASSERT_TRUE(p.ok);
        std::string request = "POST /x HTTP/1.0\r\n\r\n";
        NetMessage* m = new NetMessage(static_cast<int32_t>(request.size()));
        std::memcpy(m->payload(), request.data(), request.size());
        p.connection.queueSend(m, false);
        std::string got(request.size(), '\0');
        ASSERT_TRUE(p.peer.receiveExact(got.data(), got.size()));
        EXPECT_EQ(got, request); // no header word in raw mode
        std::vector<uint8_t> reply(5000, 'r');
        p.peer.send(reply);
        p.peer.close();
        ASSERT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }));
        NetMessage* r = p.connection.popReceived();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->payloadLength, 5001);
        EXPECT_EQ(r->payload()[5000], 0);
        r->free();
    }
    {
        Pair p(NET_MODE_RAW);
        ASSERT_TRUE(p.ok);
        p.peer.close();
        ASSERT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }));
        EXPECT_EQ(p.connection.popReceived(), nullptr);
    }
    {
        Pair p(NET_MODE_RAW);
        ASSERT_TRUE(p.ok);
        std::vector<uint8_t> chunk(1024 * 1024, 'z');
        bool refused = false;
        for (int i = 0; i < 20 && !refused; ++i)
            refused = !p.peer.send(chunk);
        EXPECT_TRUE(wait_until([&] { return p.connection.state == NET_STATE_NONE; }));
        EXPECT_EQ(p.connection.popReceived(), nullptr);
        EXPECT_TRUE(log.has("Socket receive - reply too long, connection closed."));
    }
}

TEST(NetConnection, TakeOverMovesAwaitedAndQueuedTrafficInOrder) {
    TempLog log;
    Pair oldPair, newPair;
    ASSERT_TRUE(oldPair.ok && newPair.ok);
    int32_t counter = 0;
    oldPair.connection.queueSend(game_message(40, 12, &counter), false); // awaited
    oldPair.connection.queueSend(game_message(41, 12), false);
    std::vector<uint8_t> got;
    ASSERT_TRUE(oldPair.peer.receiveFrame(&got));
    oldPair.peer.sendFrame({1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(wait_until([&] { return oldPair.connection.receivedCount() == 1; }));

    newPair.connection.takeOver(&oldPair.connection);
    EXPECT_EQ(oldPair.connection.sendQueueCount(), 0);
    EXPECT_EQ(oldPair.connection.receivedCount(), 0);
    EXPECT_EQ(newPair.connection.receivedCount(), 1);
    // The awaited message goes out again first, and 41 waits for its ack.
    ASSERT_TRUE(newPair.peer.receiveFrame(&got));
    EXPECT_EQ(id_of(got), 40);
    EXPECT_FALSE(newPair.peer.receiveFrame(&got, 100));
    newPair.connection.ackReceived(1);
    ASSERT_TRUE(newPair.peer.receiveFrame(&got));
    EXPECT_EQ(id_of(got), 41);
    NetMessage::release(newPair.connection.popReceived());
}

TEST(NetConnection, SocketStartUpCountIsSharedAndAFailureSticks) {
    TempLog log;
    int32_t before = wsa_ref_count();
    EXPECT_TRUE(wsa_startup_ref());
    EXPECT_EQ(wsa_ref_count(), before + 1);
    wsa_release_ref();
    EXPECT_EQ(wsa_ref_count(), before);
    if (before != 0) GTEST_SKIP() << "another user holds the count";
    wsa_set_startup_failure(true);
    EXPECT_FALSE(wsa_startup_ref());
    EXPECT_TRUE(log.has("Error at WSAStartup() error "));
    wsa_set_startup_failure(false);
    EXPECT_FALSE(wsa_startup_ref()) << "a failed start-up is not tried again";
    wsa_forget_failure();
    EXPECT_TRUE(wsa_startup_ref());
    wsa_release_ref();
}

} // namespace
