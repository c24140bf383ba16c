// Clients written in Python, apart from the game's codecs, join a loopback
// host, chat and check what the host relays (tests/net/peer/host_peer.py).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "host_test_support.h"

namespace {

TEST(HostPythonPeer, JoinsAndChatsUnderTheRegisteredName) {
    if (std::system("python3 -c 'import socket' > /dev/null 2>&1") != 0) GTEST_SKIP();
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    const std::string command = std::string("timeout 30 python3 ") + PV2_SOURCE_DIR +
                                "/tests/net/peer/host_peer.py " + std::to_string(host.port()) +
                                " " + PV2_SOURCE_DIR + "/src/net/net_constants.h";
    std::atomic<int> status{-1};
    std::atomic<bool> done{false};
    std::thread peer([&] {
        status = std::system(command.c_str());
        done = true;
    });
    while (!done) {
        host.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    peer.join();
    // What the peer sent last may still wait in the host's queues when it
    // ends: the host goes on reading for a bounded while.
    for (int i = 0; i < 1500 && !(world.log.has("LAN MESSAGE CHECKSUM ERROR!") &&
                                  world.log.has("MESSAGE FROM UNREGISTERED CLIENT!"));
         ++i) {
        host.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(status.load(), 0);
    EXPECT_TRUE(world.log.has("LAN MESSAGE CHECKSUM ERROR!"));
    EXPECT_TRUE(world.log.has("MESSAGE FROM UNREGISTERED CLIENT!"));
}

} // namespace
