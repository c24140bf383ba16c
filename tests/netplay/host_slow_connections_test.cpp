// A host under a flood of slow web requests from many addresses, over
// loopback: its thread count stays where it was, and honest players join and
// chat meanwhile.

#include <gtest/gtest.h>

#include <memory>

#include "host_test_support.h"

namespace {

TEST(HostSlowConnections, FloodKeepsThreadsBoundedAndPlayersServed) {
    HostWorld world;
    TestHost host(world.log.folder, true);
    ASSERT_TRUE(host.startAndWait());
    HostPeer first;
    ASSERT_TRUE(first.connect(host.port(), 2));
    ASSERT_TRUE(first.join(host, "Eka")) << world.log.text();
    const int threadsBefore = process_thread_count();

    // 600 requests begun and left hanging, 4 from each of 150 addresses
    // (127.0.1.x and up), more than the host keeps open.
    std::vector<std::unique_ptr<RawPeer>> flood;
    const std::string begun = "GET /index.html HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    int peakThreads = 0;
    for (int i = 0; i < 600; ++i) {
        flood.push_back(std::make_unique<RawPeer>());
        if (!flood.back()->connect(host.port(), 256 * (1 + i % 150) + 1)) continue;
        flood.back()->send(begun.data(), begun.size());
        if (i % 50 == 0) {
            host.update();
            peakThreads = std::max(peakThreads, process_thread_count());
        }
    }
    // Those closed over the caps go at the host's next polls.
    EXPECT_TRUE(wait_until([&] {
        host.update();
        return host.lanServer()->connectionCount() <= NET_CONNECTIONS_TOTAL;
    }));

    // Honest players join through the flood and hear each other.
    std::vector<std::unique_ptr<HostPeer>> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(std::make_unique<HostPeer>());
        ASSERT_TRUE(players.back()->connect(host.port(), 3 + i));
        ASSERT_TRUE(players.back()->join(host, ("Pelaaja" + std::to_string(i)).c_str()))
            << "player " << i << " could not join";
        peakThreads = std::max(peakThreads, process_thread_count());
    }
    ASSERT_TRUE(players[0]->chat("kuuluuko"));
    for (HostPeer* listener : {players[1].get(), players[2].get(), &first}) {
        bool heard = false;
        EXPECT_TRUE(wait_until([&] {
            listener->stepHost(host);
            listener->drain();
            for (const PublicChat& line : listener->chats())
                if (line.text == "kuuluuko") heard = true;
            return heard;
        })) << "a player did not hear the line";
    }
    peakThreads = std::max(peakThreads, process_thread_count());
    // The web site's own workers may add one or two; not one per connection.
    EXPECT_LE(peakThreads, threadsBefore + 2) << "the flood brought threads";
    EXPECT_TRUE(world.log.text().find("Connections over the limits closed:") != std::string::npos);
}

} // namespace
