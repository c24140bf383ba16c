// A loopback host under load, attack detection on: 64 players chat for 20 s
// while a flooder, a sender of broken frames and a player that never reads
// are connected. Honest players get every line in time, the flooder is
// muted with only a bounded share of the host's work, broken frames and the
// non-reader are dropped, and the host's memory stays bounded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The second number in statm is the process's resident pages; the first is read only to get past
// it. With pages of 4096 bytes, 1000 pages are 1000 * 4 = 4000 kB.
int64_t resident_kb() {
    std::ifstream in("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr int HONEST = 64;
constexpr int64_t RUN_MS = 20000;
constexpr int64_t LINE_EVERY_MS = 2000;

TEST(HostLoad, SixtyFourPlayersChatBesideAFlooderAndBrokenPeers) {
    HostWorld world;
    world.settings.HostAttackDetection = 1;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    ASSERT_EQ(host.lanServer()->attackDetection.load(), 1);

    std::vector<std::unique_ptr<HostPeer>> peers;
    for (int i = 0; i < HONEST; ++i) {
        peers.push_back(std::make_unique<HostPeer>());
        // Each peer gets its own loopback address, ending in 2 to 65, with 100 and 101 for the two
        // bad ones, so what the host does against one address does not hit an honest player.
        ASSERT_TRUE(peers.back()->connect(host.port(), 2 + i)) << i;
        ASSERT_TRUE(peers.back()->join(host, ("Kalastaja" + std::to_string(i)).c_str())) << i;
    }
    HostPeer flooder, breaker;
    ASSERT_TRUE(flooder.connect(host.port(), 100));
    ASSERT_TRUE(flooder.join(host, "Tulva"));
    ASSERT_TRUE(breaker.connect(host.port(), 101));
    ASSERT_TRUE(breaker.join(host, "Rikkoja"));
    for (auto& p : peers)
        p->inbox.clear();
    host.lines();
    // Taken after the joins, so that the growth checked at the end leaves out what connecting the
    // players cost.
    const int64_t residentBefore = resident_kb();

    const Clock::time_point start = Clock::now();
    std::atomic<bool> peersDone{false};
    ChatLoadTally tally(HONEST);
    // tally and sentLines are not atomic: only the peer thread touches them until join(), and the
    // main thread reads them afterwards.
    int sentLines = 0;
    std::thread peerThread([&] {
        std::vector<int64_t> next(HONEST);
        std::vector<int> said(HONEST, 0);
        // First lines are spread over two seconds by i * 2000 / 64: player 1 speaks at 31 ms and
        // player 63 at 1968 ms, so the 64 lines don't come in one burst.
        for (int i = 0; i < HONEST; ++i)
            next[i] = i * LINE_EVERY_MS / HONEST;
        int serial = 0;
        const int linesEach = static_cast<int>(RUN_MS / LINE_EVERY_MS);
        while (ms_since(start) < RUN_MS + 10000) {
            const int64_t now = ms_since(start);
            // Ends by count and not by time: 64 players with 10 lines each make 640. A late player
            // catches up, since its next time moves on by a fixed step from the last one due.
            const bool talking = sentLines < HONEST * linesEach;
            if (talking) {
                for (int i = 0; i < HONEST; ++i)
                    if (now >= next[i] && said[i] < linesEach) {
                        char text[64];
                        std::snprintf(text, sizeof text, "p%d n%d t%lld", i, serial++,
                                      static_cast<long long>(now));
                        peers[i]->chat(text);
                        ++sentLines;
                        ++said[i];
                        next[i] += LINE_EVERY_MS;
                    }
                for (int k = 0; k < 20; ++k)
                    flooder.chat("flood " + std::to_string(k));
                // Read and thrown away so that the flooder isn't taken for a player that never
                // reads, and because the peers' inboxes lie in the same process whose memory
                // resident_kb() measures.
                flooder.drain();
                flooder.inbox.clear();
                // A broken checksum, an id without a handler and a chat line
                // whose offsets point outside it.
                std::vector<uint8_t> bad = message_payload(PUBLIC_CHAT_MSG, 40);
                breaker.send(bad);
                bad[4] ^= 0x55;
                breaker.raw.sendFrame(bad);
                breaker.send(message_payload(69, 12));
                breaker.drain();
                breaker.inbox.clear();
            }
            // Done only when all lines are said and each honest peer has them all. The loop below
            // has no early exit, so a peer that is behind doesn't keep the rest from being read.
            bool all = !talking;
            for (int i = 0; i < HONEST; ++i) {
                tally.read(*peers[i], i, ms_since(start));
                if (static_cast<int>(tally.received[i].size()) < sentLines) all = false;
            }
            if (all) break;
        }
        peersDone = true;
    });
    size_t worstQueue = 0;
    // The host is stepped on this thread while the peers run on theirs. The queue is measured
    // after each update, and the longest is kept.
    while (!peersDone) {
        host.update();
        worstQueue = std::max(worstQueue, host.chatQueueSize());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    peerThread.join();

    ASSERT_EQ(sentLines, HONEST * static_cast<int>(RUN_MS / LINE_EVERY_MS));
    for (int i = 0; i < HONEST; ++i)
        EXPECT_EQ(static_cast<int>(tally.received[i].size()), sentLines) << "peer " << i;
    EXPECT_LT(tally.worstLatency, 3000);
    // The flooder said a few lines before it was muted, each seen by all.
    EXPECT_LE(tally.flooderLinesSeen, 4 * HONEST);
    GameClientInfo* f = host.client(flooder.slot);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isMuted());
    EXPECT_TRUE(world.log.has("LAN MESSAGE CHECKSUM ERROR!"));
    EXPECT_TRUE(world.log.has("Invalid Chat message"));
    EXPECT_TRUE(world.log.has("GameServer::Invalid message id(69)"));
    EXPECT_LE(worstQueue, HOST_CHAT_QUEUE_LINES);
    for (int i = 0; i < HONEST; ++i)
        EXPECT_NE(host.client(peers[i]->slot), nullptr) << i;
    EXPECT_LT(resident_kb() - residentBefore, 256 * 1024);
}

TEST(HostLoad, APlayerThatNeverReadsIsDroppedAndTheOthersGetEverything) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    host.addLocalPlayer(0, "Host", 0, true, "");
    HostPeer reader, sleeper;
    ASSERT_TRUE(reader.connect(host.port(), 2));
    ASSERT_TRUE(reader.join(host, "Lukija"));
    ASSERT_TRUE(sleeper.connect(host.port(), 3));
    ASSERT_TRUE(sleeper.join(host, "Nukkuja"));
    const int32_t sleeperSlot = sleeper.slot;
    const std::string filler(900, 'x');
    int got = 0;
    const int lines = 20000;
    auto take = [&] {
        reader.drain();
        // A counted line is its number, a space and 900 times x, so at least 902 characters;
        // shorter chat is left out of the count.
        for (const PublicChat& line : reader.chats())
            if (line.text.size() > filler.size()) ++got;
        reader.inbox.clear();
    };
    for (int i = 0; i < lines; ++i) {
        host.sendHostChat(std::to_string(i) + " " + filler);
        // The reader is served after every 50 lines, some 45 kB, so that its own send queue
        // doesn't fill up as the sleeper's does.
        if (i % 50 == 49 || i == lines - 1) {
            host.update();
            take();
        }
    }
    ASSERT_TRUE(wait_until(
        [&] {
            host.update();
            take();
            // Waits for at least the full number; the exact check afterwards then catches a line
            // that was delivered twice.
            return got >= lines && host.client(sleeperSlot) == nullptr;
        },
        20000));
    EXPECT_EQ(got, lines);
    EXPECT_TRUE(world.log.has("Socket send queue full! Disconnected."));
    EXPECT_NE(host.client(reader.slot), nullptr);
}

} // namespace
