// The hosted game's join and leave lines in the play log, with the ready
// ban command, and none of them with the buddy-compatible log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/folders.h"
#include "host/web/play_log_file.h"
#include "web_test_support.h"

namespace {

// Reads the whole play log back from disk, giving an empty string when the file can't be opened.
// The test below runs two hosts in turn, each in its own scope, and reads the log after that host
// is destroyed; the settings and the log path are shared by both halves.
std::string play_log() {
    std::ifstream in(static_path("/playlog.txt"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HostPlayLog, JoinsAndLeavesAreLoggedWithTheBanCommand) {
    HostWorld world;
    world.settings.PlayLogFile = 1;
    play_log_set_paths();
    {
        WebHost host(world.log.folder);
        ASSERT_TRUE(host.startAndWait());
        HostPeer peer;
        ASSERT_TRUE(peer.connect(host.port(), 7));
        ASSERT_TRUE(peer.join(host, "Iso  Hauki"));
        const int32_t slot = peer.slot;
        // The client may outlast this call, so the host is stepped until its slot is empty.
        host.removeClient(host.client(slot));
        EXPECT_TRUE(wait_until([&] {
            host.update();
            return host.client(slot) == nullptr;
        }));
    }
    const std::string log = play_log();
    EXPECT_NE(log.find("--> Iso  Hauki joined the game (ip: 127.0.0.7). ["), std::string::npos)
        << log;
    // Each space of the name becomes an underscore here, so two spaces give "Iso__Hauki".
    EXPECT_NE(log.find("[/banaddress 127.0.0.7 60 Iso__Hauki 4660 "), std::string::npos) << log;
    EXPECT_NE(log.find("<-- Iso  Hauki left the game. ["), std::string::npos) << log;

    world.settings.BuddyCompatiblePlaylog = 1;
    // Drops the first half's log, so the last check sees only what the second host writes.
    std::filesystem::remove(static_path("/playlog.txt"));
    {
        WebHost host(world.log.folder);
        ASSERT_TRUE(host.startAndWait());
        HostPeer peer;
        ASSERT_TRUE(peer.connect(host.port(), 8));
        ASSERT_TRUE(peer.join(host, "Kuha"));
        host.removeClient(host.client(peer.slot));
    }
    EXPECT_EQ(play_log().find("Kuha"), std::string::npos);
    // The path is global and would otherwise carry over into later tests of this process.
    g_playLogPath.clear();
}

} // namespace
