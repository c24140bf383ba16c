// The host's doors against remote players on loopback: bans for ever that
// outlive a restart, chat text that cannot forge log or HUD lines, secret
// commands masked in the issuer's own pane, and a debug.log that a chat
// flood cannot grow without bound.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "host_test_support.h"
#include "platform/clock.h"

namespace {

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A host on loopback with Ahven, a remote admin on 127.0.0.2, and Kiiski, a
// remote player on 127.0.0.3.
struct DoorsHost {
    DoorsHost() {
        EXPECT_TRUE(host->startAndWait());
        host->addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
        EXPECT_TRUE(ahven.connect(host->port(), 2));
        EXPECT_TRUE(ahven.join(*host, "Ahven"));
        EXPECT_TRUE(kiiski.connect(host->port(), 3));
        EXPECT_TRUE(kiiski.join(*host, "Kiiski"));
        host->client(ahven.slot)->admin = 1;
        host->lines();
    }
    // Ahven types the command; true when the host has answered it (the
    // answer, whose sender is the command as Ahven's own pane shows it, in
    // *answer).
    bool command(const std::string& line, PublicChat* answer = nullptr) {
        const std::string word = line.substr(0, line.find(' '));
        ahven.chat(line, "Ahven", 1);
        return wait_until([&] {
            host->update();
            ahven.drain();
            for (const PublicChat& c : ahven.chats())
                if (c.kind == 1 && c.name.rfind(word, 0) == 0) {
                    if (answer) *answer = c;
                    return true;
                }
            return false;
        });
    }
    // The host program starts again on the same data folder.
    void restart() {
        host.reset();
        host = std::make_unique<TestHost>(world.log.folder);
        EXPECT_TRUE(host->startAndWait());
    }
    // What a new player from 127.0.0.<from>, with a machine of his own, is
    // answered.
    int32_t joinFrom(int from, const char* name) {
        HostPeer peer;
        if (!peer.connect(host->port(), from)) return -1;
        RegisterRequest r = peer.request(name);
        r.machineId = 0x5000 + static_cast<uint32_t>(from);
        return peer.registerAs(*host, r);
    }

    HostWorld world;
    std::unique_ptr<TestHost> host = std::make_unique<TestHost>(world.log.folder);
    HostPeer ahven, kiiski;
};

TEST(HostBans, BansForEverOutliveARestart) {
    DoorsHost h;
    ASSERT_TRUE(h.command("/banaddress 127.0.0.9 99999999999 Pekka"));
    const std::string number = std::to_string(h.host->client(h.kiiski.slot)->connectionId);
    ASSERT_TRUE(h.command("/kick " + number + " 99999999999"));
    ASSERT_EQ(h.host->bans().entries.size(), 2u);
    h.host->saveBanList();
    const std::string saved = file_text(h.host->banFilePath);
    EXPECT_EQ(saved.find("Minutes = -"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Minutes = 2147483647"), std::string::npos) << saved;

    h.restart();
    ASSERT_EQ(h.host->bans().entries.size(), 2u);
    for (const auto& e : h.host->bans().entries)
        EXPECT_EQ(e->minutesLeft, INT32_MAX) << e->address;
    // Update steps pass; both are still turned away, others are not.
    for (int i = 0; i < 20; ++i)
        h.host->update();
    EXPECT_EQ(h.joinFrom(9, "Pekka"), static_cast<int32_t>(REGISTER_BANNED));
    EXPECT_EQ(h.joinFrom(3, "Kiiski"), static_cast<int32_t>(REGISTER_BANNED));
    EXPECT_EQ(h.joinFrom(4, "Lahna"), static_cast<int32_t>(REGISTER_OK));
}

TEST(HostBans, ABanForEverSavedByAnOlderHostIsReadAsOne) {
    // An older host wrapped the minutes of a ban for ever round to the most
    // negative number; a negative count of its own is no ban.
    HostWorld world;
    std::ofstream(world.log.folder + "/ban.dat")
        << "[Pro Vetrki 2 banned addresses]\n\nName = Pekka\nAddress = 127.0.0.9\nMinutes = "
           "-2147483648\nid1 = 0\nid2 = \n\nName = Ahven\nAddress = 127.0.0.8\nMinutes = "
           "-5\nid1 = 0\nid2 = \n\n";
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    for (int i = 0; i < 5; ++i)
        host.update();
    ASSERT_EQ(host.bans().entries.size(), 1u);
    EXPECT_STREQ(host.bans().entries[0]->address, "127.0.0.9");
    HostPeer banned, other;
    ASSERT_TRUE(banned.connect(host.port(), 9));
    EXPECT_EQ(banned.registerAs(host, banned.request("Pekka")),
              static_cast<int32_t>(REGISTER_BANNED));
    ASSERT_TRUE(other.connect(host.port(), 8));
    EXPECT_EQ(other.registerAs(host, other.request("Ahven")), static_cast<int32_t>(REGISTER_OK));
}

} // namespace
