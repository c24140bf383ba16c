// The host without a window under load, in its own process: 64 players on
// loopback addresses join and chat while one floods, one sends broken
// frames, one stops reading and 50 slow web requests sit on the game port.
// The host stays up and serves every honest line and a web visitor, the
// broken and stuck connections are dropped, its resident memory stays
// bounded, and it still takes a new player and ends in order afterwards.

#include <gtest/gtest.h>

#include <memory>

#include "host_process.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

constexpr int HONEST = 64;
constexpr int SLOW = 50;
constexpr int LINES_EACH = 8;
constexpr int64_t LINE_EVERY_MS = 2000;
// The host without a window takes about 64 MiB idle and about 92 MiB with
// these connections' threads, buffers and queues; a queue that grows
// without bound passes the limit within the run.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// A sanitizer's shadow memory and its kept stacks take several times the
// program's own (about 710 MiB at the peak under ThreadSanitizer).
constexpr int64_t RESIDENT_LIMIT_KB = 1536 * 1024;
#else
constexpr int64_t RESIDENT_LIMIT_KB = 192 * 1024;
#endif

// A web request that never ends: its first line and one header byte at a
// time.
struct SlowRequest {
    bool open(int port, int from) {
        if (!peer.connect(port, from)) return false;
        const std::string start = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        return peer.send(start.data(), start.size());
    }
    void trickle() { peer.send("X", 1); }
    RawPeer peer;
};

// The status line the host's web site answers a whole request with.
std::string web_status(int port, int from) {
    RawPeer visitor;
    if (!visitor.connect(port, from)) return "";
    const std::string request =
        "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (!visitor.send(request.data(), request.size())) return "";
    std::string reply;
    char chunk[4096];
    const Clock::time_point start = Clock::now();
    while (reply.find("\r\n") == std::string::npos && ms_since(start) < 5000) {
        const int n = platform::socket_receive(visitor.fd, chunk, sizeof chunk, 50);
        if (n == platform::SOCKET_TIMED_OUT) continue;
        if (n <= 0) break;
        reply.append(chunk, static_cast<size_t>(n));
    }
    return reply.substr(0, reply.find("\r\n"));
}

// From 127.0.<a>.<b>, so that no address holds many connections.
int address_of(int third, int last) {
    return third << 8 | last;
}

TEST(HostLoadBinary, SixtyFourPlayersChatThroughFloodsBrokenFramesAndSlowRequests) {
    HostProcess host;
    // The host stays in its lobby for the whole test. A game started by the
    // automatic host's countdown (it may run out while the players still
    // join) would send the lobby no more game information, and with it no
    // acknowledgement for the player that stops reading to leave unanswered.
    ASSERT_TRUE(host.start("HostAttackDetection = Yes\r\nAutomaticHostWaitTime = 3600\r\n"))
        << host.log();
    const int64_t residentIdle = host.residentKb();
    ASSERT_GT(residentIdle, 0);

    std::vector<std::unique_ptr<RemotePeer>> peers;
    Clock::time_point answered = Clock::now();
    for (int i = 0; i < HONEST; ++i) {
        peers.push_back(std::make_unique<RemotePeer>());
        ASSERT_TRUE(peers.back()->connect(host.port, address_of(0, 2 + i))) << i;
        ASSERT_TRUE(peers.back()->join(("Kalastaja" + std::to_string(i)).c_str())) << i;
        // A player reads while the others come. The joins take a few
        // seconds, but far longer under a sanitizer, where an early player
        // would otherwise leave its game information unacknowledged until
        // the host lets it go.
        if (ms_since(answered) > 5000) {
            for (auto& p : peers)
                p->discard();
            answered = Clock::now();
        }
    }
    RemotePeer flooder, breaker, sleeper;
    ASSERT_TRUE(flooder.connect(host.port, address_of(0, 100)));
    ASSERT_TRUE(flooder.join("Tulva"));
    ASSERT_TRUE(breaker.connect(host.port, address_of(0, 101)));
    ASSERT_TRUE(breaker.join("Rikkoja"));
    ASSERT_TRUE(sleeper.connect(host.port, address_of(0, 102)));
    ASSERT_TRUE(sleeper.join("Nukkuja"));
    std::vector<SlowRequest> slow(SLOW);
    for (int i = 0; i < SLOW; ++i)
        ASSERT_TRUE(slow[i].open(host.port, address_of(1, 1 + i))) << i;
    const Clock::time_point slowSince = Clock::now();
    // The lobby changed with every player that came, and its game
    // information is still on its way: a newer copy replaces one that waits,
    // so the chat below is not held behind a queue of them.

    const Clock::time_point start = Clock::now();
    ChatLoadTally tally(HONEST);
    std::vector<int> said(HONEST, 0);
    std::vector<int64_t> next(HONEST);
    for (int i = 0; i < HONEST; ++i)
        next[i] = i * LINE_EVERY_MS / HONEST;
    int sent = 0, serial = 0;
    int64_t residentPeak = residentIdle, slowClosedAfterMs = -1;
    bool breakerDropped = false;
    std::string webDuringLoad;
    std::vector<bool> slowClosed(SLOW, false);
    const int64_t limitMs = LINES_EACH * LINE_EVERY_MS + 15000;
    while (ms_since(start) < limitMs) {
        const int64_t now = ms_since(start);
        for (int i = 0; i < HONEST; ++i)
            if (now >= next[i] && said[i] < LINES_EACH) {
                char text[64];
                std::snprintf(text, sizeof text, "p%d n%d t%lld", i, serial++,
                              static_cast<long long>(now));
                peers[i]->chat(text);
                ++sent;
                ++said[i];
                next[i] += LINE_EVERY_MS;
            }
        const bool talking = sent < HONEST * LINES_EACH;
        if (talking) {
            for (int k = 0; k < 20; ++k)
                flooder.chat("flood " + std::to_string(k));
            // A broken checksum, an id without a handler and a chat line
            // whose text offsets point outside it.
            std::vector<uint8_t> bad = message_payload(PUBLIC_CHAT_MSG, 40);
            breaker.send(bad);
            bad[4] ^= 0x55;
            breaker.raw.sendFrame(bad);
            breaker.send(message_payload(69, 12));
        } else if (!breakerDropped) {
            // Then a frame header without the frame mark.
            const uint8_t garbage[8] = {8, 0, 0, 0x11, 1, 2, 3, 4};
            breaker.raw.send(garbage, sizeof garbage);
        }
        flooder.discard();
        breaker.discard();
        breakerDropped = breakerDropped || breaker.closed;
        for (int i = 0; i < SLOW; ++i) {
            if (slowClosed[i]) continue;
            uint8_t byte;
            const int n = platform::socket_receive(slow[i].peer.fd, &byte, 1, 0);
            if (n == 0 || n == platform::SOCKET_FAILED) {
                slowClosed[i] = true;
                continue;
            }
            if (now % 1000 < 100) slow[i].trickle();
        }
        if (slowClosedAfterMs < 0 && std::count(slowClosed.begin(), slowClosed.end(), true) == SLOW)
            slowClosedAfterMs = ms_since(slowSince);

        bool all = !talking;
        for (int i = 0; i < HONEST; ++i) {
            tally.read(*peers[i], i, ms_since(start));
            if (static_cast<int>(tally.received[i].size()) < sent) all = false;
        }
        // A visitor of the web site is served beside the slow requests.
        if (webDuringLoad.empty() && now > 4000)
            webDuringLoad = web_status(host.port, address_of(2, 1));
        residentPeak = std::max(residentPeak, host.residentKb());
        if (all && breakerDropped && slowClosedAfterMs >= 0) break;
        ASSERT_TRUE(host.running()) << host.log();
    }

    ASSERT_EQ(sent, HONEST * LINES_EACH);
    for (int i = 0; i < HONEST; ++i)
        EXPECT_EQ(static_cast<int>(tally.received[i].size()), sent) << "peer " << i;
    EXPECT_LT(tally.worstLatency, 3000);
    RecordProperty("worst_chat_latency_ms", static_cast<int>(tally.worstLatency));
    // The flooder said a few lines before it was muted, each seen by all.
    EXPECT_LE(tally.flooderLinesSeen, 4 * HONEST);
    EXPECT_GT(tally.flooderLinesSeen, 0);
    EXPECT_TRUE(breakerDropped);
    EXPECT_TRUE(host.logHas("LAN MESSAGE CHECKSUM ERROR!"));
    EXPECT_TRUE(host.logHas("GameServer::Invalid message id(69)"));
    // The slow requests had the web's limit to finish, and no more.
    EXPECT_GE(slowClosedAfterMs, 0);
    EXPECT_LT(slowClosedAfterMs, 15000);
    EXPECT_EQ(webDuringLoad, "HTTP/1.1 200 OK");
    EXPECT_LT(residentPeak, RESIDENT_LIMIT_KB) << "idle " << residentIdle << " KiB";

    // A newcomer is still taken. The lobby's change sends every player its
    // game information to acknowledge: the player that stopped reading is
    // let go once its acknowledgement stays away; the honest ones stay.
    RemotePeer late;
    ASSERT_TRUE(late.connect(host.port, address_of(0, 200)));
    ASSERT_TRUE(late.join("Myohainen"));
    std::vector<uint8_t> unread(1 << 16);
    EXPECT_TRUE(wait_until(
        [&] {
            for (auto& p : peers)
                p->discard();
            late.discard();
            const int n = platform::socket_receive(sleeper.raw.fd, unread.data(), unread.size(), 5);
            return n == 0 || n == platform::SOCKET_FAILED;
        },
        45000))
        << host.log();
    for (int i = 0; i < HONEST; ++i) {
        peers[i]->discard();
        EXPECT_FALSE(peers[i]->closed) << i;
    }
    EXPECT_FALSE(late.closed);

    // The newcomer hears the others.
    peers[0]->chat("tervetuloa");
    EXPECT_TRUE(wait_until([&] {
        late.drain();
        for (const PublicChat& line : late.chats())
            if (line.text == "tervetuloa" && line.name == "Kalastaja0") return true;
        return false;
    }));
    EXPECT_EQ(host.stop(), 0);
}

} // namespace
