// The host's doors against remote players on loopback: bans for ever that
// outlive a restart, chat text that cannot forge log or HUD lines, secret
// commands masked in the issuer's own pane, and a debug.log that a chat
// flood cannot grow without bound.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/debug_log.h"
#include "core/debug_log_limits.h"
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

TEST(HostChatLog, ControlBytesFromAPlayerForgeNoLine) {
    DoorsHost h;
    h.world.settings.ChatLogFile = 1;
    const std::string forged =
        "hei\n[01.01.2026 10:00]\nHost:\t\x1b[2Jkaikki ok\r\nVer: [v1.9.3 XP] "
        "Ban: /banaddress 10.0.0.1 60 Ahven 0";
    ASSERT_TRUE(h.kiiski.chat(forged, "Kiiski"));
    PublicChat relayed;
    ASSERT_TRUE(wait_until([&] {
        h.host->update();
        h.ahven.drain();
        for (const PublicChat& c : h.ahven.chats())
            if (c.text.find("hei") != std::string::npos) {
                relayed = c;
                return true;
            }
        return false;
    }));
    // What the other players, the host's HUD and the chat log get: the words,
    // none of the control bytes.
    EXPECT_EQ(relayed.text, "hei[01.01.2026 10:00]Host:[2Jkaikki okVer: [v1.9.3 XP] Ban: "
                            "/banaddress 10.0.0.1 60 Ahven 0");
    bool shown = false;
    for (const ChatLine& l : h.host->lines())
        if (l.text.find("hei") != std::string::npos) {
            shown = true;
            EXPECT_EQ(l.text, relayed.text);
        }
    EXPECT_TRUE(shown);
    const std::string log = file_text(h.host->chatLogPath);
    ASSERT_NE(log.find("kaikki ok"), std::string::npos) << log;
    EXPECT_EQ(log.find("\n[01.01.2026"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nHost:"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nVer: [v1.9.3 XP] Ban: /banaddress 10.0.0.1"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(log.find("\r\r"), std::string::npos);
    // A line of nothing but control bytes is no line at all.
    ASSERT_TRUE(h.kiiski.chat("\n\r\t\n", "Kiiski"));
    for (int i = 0; i < 20; ++i)
        h.host->update();
    EXPECT_TRUE(h.host->lines().empty());
}

TEST(HostCommands, ASecretIsMaskedInTheIssuersOwnPane) {
    DoorsHost h;
    h.host->setAdminPassword("Salainen");
    PublicChat answer;
    // A remote player logs in as admin; his pane shows the command masked.
    h.kiiski.chat("/admin Salainen", "Kiiski", 1);
    ASSERT_TRUE(wait_until([&] {
        h.host->update();
        h.kiiski.drain();
        for (const PublicChat& c : h.kiiski.chats())
            if (c.kind == 1 && c.name.rfind("/admin", 0) == 0) {
                answer = c;
                return true;
            }
        return false;
    }));
    EXPECT_EQ(answer.name, "/admin ******");
    EXPECT_EQ((answer.name + answer.text).find("Salainen"), std::string::npos);
    EXPECT_EQ(h.host->client(h.kiiski.slot)->admin, 1);
    // An admin changing the host password, and the hosting player setting a
    // new admin password, see theirs masked too; other commands are shown
    // as typed.
    ASSERT_TRUE(h.command("/host Isanta2", &answer));
    EXPECT_EQ(answer.name, "/host ******");
    ASSERT_TRUE(h.command("/ver", &answer));
    EXPECT_EQ(answer.name, "/ver");
    h.host->lines();
    h.host->sendHostChat("/admin Uusi123");
    bool seen = false;
    for (const ChatLine& l : h.host->lines()) {
        EXPECT_EQ(l.sender.find("Uusi123"), std::string::npos) << l.sender;
        if (l.sender == "/admin ******") seen = true;
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(h.host->checkAdminPassword("Uusi123"));
}

// The overload lines in the log: written, and counted as held back.
void tally_overload(const std::string& log, int* written, int* counted) {
    const std::string line = "Prev frame message overload (ms) 25";
    *written = *counted = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++*written;
        int held = 0;
        if (std::sscanf(log.c_str() + at + line.size(), " (%d more like it held back)", &held) == 1)
            *counted += held;
    }
}

TEST(HostDebugLog, AChatFloodWritesItsOverloadLineOnceASecond) {
    DoorsHost h;
    platform::clock_set_manual(true, platform::clock_now_us());
    // Kiiski floods valid chat frames, far more than an update handles.
    for (int i = 0; i < 8000; ++i)
        ASSERT_TRUE(h.kiiski.chat("flood " + std::to_string(i), "Kiiski"));
    const size_t start = h.world.log.text().size();
    // Updates 25 ms apart while the flood is handled, 100 lines each; the
    // log is read after each, and the time of each overload line written
    // kept.
    std::vector<int> writtenAtMs;
    int written = 0, counted = 0;
    for (int step = 0; step < 120; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        h.host->update();
        h.kiiski.drain();
        h.ahven.drain();
        h.ahven.inbox.clear();
        h.kiiski.inbox.clear();
        const int before = written;
        tally_overload(h.world.log.text().substr(start), &written, &counted);
        EXPECT_LE(written - before, 1) << step;
        if (written > before) writtenAtMs.push_back(step * 25);
        platform::clock_advance_us(25000);
    }
    platform::clock_set_manual(false);
    // At most one overload line a second while the flood lasts.
    ASSERT_GE(writtenAtMs.size(), 2u);
    for (size_t i = 1; i < writtenAtMs.size(); ++i)
        EXPECT_GE(writtenAtMs[i] - writtenAtMs[i - 1], static_cast<int>(DEBUG_LOG_REPEAT_MS)) << i;
    // Each one after the first carries the count of the second before it.
    EXPECT_GT(counted, 0);
    // The host closes: the count of the last second goes out, and every
    // overloaded update is in the log, written or counted.
    const int heldBeforeClose = counted;
    debug_log_write_closing_line();
    const std::string log = h.world.log.text().substr(start);
    tally_overload(log, &written, &counted);
    EXPECT_EQ(written, static_cast<int>(writtenAtMs.size()) + 1) << log;
    EXPECT_GT(counted, heldBeforeClose) << log;
    EXPECT_GE(written + counted, 40) << log;
    EXPECT_LE(written + counted, 119) << log;
    EXPECT_LE(written, 3 + 2) << log;
}

} // namespace
