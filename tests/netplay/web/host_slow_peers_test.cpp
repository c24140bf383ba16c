// Slow and idle connections against a host at work: a hundred peers
// trickling a request a byte a second and twenty that say nothing, while two
// players chat and a browser polls the info document. The host goes on
// serving the honest ones and closes the trickling ones once their request
// time is up; the silent ones may stay, as a joining player who has not
// typed his name yet does (the caps bound them).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "web_test_support.h"

namespace {

TEST(HostSlowPeers, TricklingAndIdleConnectionsAreClosedWhileHonestTrafficFlows) {
    HostWorld world;
    WebHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    const int port = host.port();
    HostPeer ahven, kiiski;
    ASSERT_TRUE(ahven.connect(port, 2));
    ASSERT_TRUE(ahven.join(host, "Ahven"));
    ASSERT_TRUE(kiiski.connect(port, 3));
    ASSERT_TRUE(kiiski.join(host, "Kiiski"));

    // Three connections per address, so the attack limits stay out of it.
    std::vector<std::unique_ptr<RawPeer>> slow, idle;
    for (int i = 0; i < 120; ++i) {
        auto peer = std::make_unique<RawPeer>();
        ASSERT_TRUE(peer->connect(port, 10 + i / 3));
        (i < 100 ? slow : idle).push_back(std::move(peer));
    }
    const std::string trickle = "GET /index.html HTTP/1.1\r\nX-Slow: ";
    size_t sentBytes = 0;
    int chatsSent = 0, chatsSeen = 0, polls = 0, pollsAnswered = 0;
    std::chrono::steady_clock::duration worstStep{};
    const auto start = std::chrono::steady_clock::now();
    auto nextByte = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(13)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextByte) {
            for (auto& p : slow)
                p->send(&trickle[sentBytes % trickle.size()], 1);
            ++sentBytes;
            nextByte += std::chrono::seconds(1);
            // A line every other second: a player's pace, below the flood limit.
            if (sentBytes % 2 == 0) ahven.chat("line " + std::to_string(chatsSent++));
        }
        // The host's timers follow the real time of the run.
        const uint32_t elapsed = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
        if (elapsed > world.now) world.advance(elapsed - world.now);
        const auto before = std::chrono::steady_clock::now();
        host.update();
        worstStep = std::max(worstStep, std::chrono::steady_clock::now() - before);
        kiiski.drain();
        for (const PublicChat& c : kiiski.chats())
            if (c.name == "Ahven") ++chatsSeen;
        if (polls < 40 && now - start > std::chrono::milliseconds(300 * polls)) {
            ++polls;
            if (web_get(host, port, "/info.json", "", 4).status == "HTTP/1.1 200 OK")
                ++pollsAnswered;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(pollsAnswered, polls);
    EXPECT_GE(chatsSeen, chatsSent - 1) << "the last line may still be on its way";
    // The host never stalled behind the slow peers (a step is far below this).
    EXPECT_LT(worstStep, std::chrono::milliseconds(500));
    int closed = 0, kept = 0;
    for (auto& p : slow)
        if (p->seesClose(50)) ++closed;
    for (auto& p : idle)
        if (!p->seesClose(10)) ++kept;
    EXPECT_EQ(closed, 100);
    EXPECT_EQ(kept, 20);
    // The two players' connections and the silent ones are left.
    EXPECT_TRUE(wait_until([&] {
        host.update();
        return host.lanServer()->connectionCount() == 22;
    }));
}

} // namespace
