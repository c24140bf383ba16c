// A real game client on a real host over loopback: two players connect,
// register, answer the host's challenge and chat with each other.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "career/profiles/campaign_player.h"
#include "core/version_number.h"
#include "host_test_support.h"
#include "netplay/game_client.h"
#include "online/account_requests.h"
#include "people/network_relay.h"
#include "session/network_show_flags.h"

namespace {

class ClientOnHost : public ::testing::Test {
protected:
    // Ticks the host and every client until the condition holds (at most
    // 3 s).
    bool run_until(const std::function<bool()>& condition) {
        return wait_until(
            [&] {
                host.update();
                for (auto& c : clients)
                    c->update();
                return condition();
            },
            3000);
    }
    GameClient* join(const char* name) {
        clients.push_back(std::make_unique<GameClient>());
        GameClient* c = clients.back().get();
        c->setName(name);
        c->connect("127.0.0.1", host.port());
        if (!run_until([&] { return c->connectionState == GAME_CLIENT_REGISTERING; }))
            return nullptr;
        c->registerClient();
        if (!run_until([&] { return c->connectionState == GAME_CLIENT_CONNECTED; })) return nullptr;
        return c;
    }
    bool heard(GameClient* c, const std::string& sender, const std::string& text) {
        return run_until([&] {
            ChatLine line;
            while (c->popChatLine(&line))
                if (line.sender == sender && line.text == text) return true;
            return false;
        });
    }

    HostWorld world;
    TestHost host{world.log.folder};
    std::vector<std::unique_ptr<GameClient>> clients;
};

// A joining player connects on the address screen, then reads the dialog
// and types his name: 20 s in which his client sends nothing, and he still
// registers on the same connection.
TEST_F(ClientOnHost, PlayerWhoTakesTwentySecondsOverHisNameStillRegisters) {
    ASSERT_TRUE(host.startAndWait());
    clients.push_back(std::make_unique<GameClient>());
    GameClient* c = clients.back().get();
    c->setName("Hidas");
    c->connect("127.0.0.1", host.port());
    ASSERT_TRUE(run_until([&] { return c->connectionState == GAME_CLIENT_REGISTERING; }));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        host.update();
        c->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(c->connectionState, GAME_CLIENT_REGISTERING) << world.log.text();
    c->registerClient();
    EXPECT_TRUE(run_until([&] { return c->connectionState == GAME_CLIENT_CONNECTED; }))
        << world.log.text();
}

TEST_F(ClientOnHost, TwoPlayersRegisterAndChat) {
    ASSERT_TRUE(host.startAndWait());
    GameClient* matti = join("Matti");
    ASSERT_NE(matti, nullptr) << world.log.text();
    GameClient* liisa = join("Liisa");
    ASSERT_NE(liisa, nullptr);
    EXPECT_NE(matti->clientIndex, liisa->clientIndex);
    EXPECT_GT(matti->clientIndex, 0);
    // The host's status came with the registration: its version decides
    // the rules that changed between versions.
    ASSERT_TRUE(run_until([&] { return liisa->hostStatusReceived == 1; }));
    char version[16];
    ASSERT_TRUE(version_number_to_text(version, program_version_number()));
    EXPECT_STREQ(liisa->hostVersionText(), version);
    EXPECT_STRNE(liisa->hostVersionText(), "0.0");

    matti->sendChat("Hyvaa iltaa");
    EXPECT_TRUE(heard(liisa, "Matti", "Hyvaa iltaa"));
    liisa->sendChat("Kiitos samoin");
    EXPECT_TRUE(heard(matti, "Liisa", "Kiitos samoin"));

    // Leaving the host's list is answered.
    matti->unregister();
    EXPECT_TRUE(run_until([&] { return matti->registrationAnswered == 1; }));
    EXPECT_EQ(matti->connectionState, GAME_CLIENT_REGISTERING);
    EXPECT_EQ(matti->clientIndex, -1);
}

// What other machines send reaches a client's HUD and chat log without
// control bytes: another player's line feeds go at the host, and the lines
// of the host's own replies after the first are indented in the log, so
// that none passes for a line of the log's own.
TEST_F(ClientOnHost, NoLineFromAnotherMachineForgesALineOfTheClientsChatLog) {
    world.settings.ChatLogFile = 1;
    ASSERT_TRUE(host.startAndWait());
    GameClient* matti = join("Matti");
    GameClient* liisa = join("Liisa");
    ASSERT_TRUE(matti && liisa);
    matti->sendChat("hei\n[01.01.2026 10:00]\r\nHost:\x1b moi");
    EXPECT_TRUE(heard(liisa, "Matti", "hei[01.01.2026 10:00]Host: moi"));
    liisa->sendChat("/help");
    std::string reply;
    ASSERT_TRUE(run_until([&] {
        ChatLine line;
        while (liisa->popChatLine(&line))
            if (line.kind == 1 && line.sender == "/help") reply = line.text;
        return !reply.empty();
    }));
    ASSERT_NE(reply.find('\n'), std::string::npos) << reply;
    std::ifstream in(liisa->chatLogPath, std::ios::binary);
    std::stringstream logged;
    logged << in.rdbuf();
    const std::string log = logged.str();
    EXPECT_EQ(log.find("\n[01.01.2026"), std::string::npos) << log;
    EXPECT_EQ(log.find('\r'), std::string::npos);
    size_t from = 0;
    for (size_t at = reply.find('\n'); at != std::string::npos; at = reply.find('\n', from)) {
        from = at + 1;
        const std::string next = reply.substr(from, reply.find('\n', from) - from);
        if (!next.empty()) EXPECT_NE(log.find("\n\t" + next), std::string::npos) << next;
    }
}

// A signed-in player's client hands its account digests (the e-mail's, and
// the password piece's over the server value of its sign-in) only to a host
// the public list shows with network records on; the host then counts the
// player as signed in for its records reports.
TEST_F(ClientOnHost, ASignedInPlayerGivesItsDigestsOnlyToAHostListedWithRecords) {
    ASSERT_TRUE(host.startAndWait());
    CampaignPlayer profile(false);
    profile.setMail("aino@example.org");
    profile.accountPassword = "ainon-pala";
    profile.signInTexts[1] = "ainon-arvo";
    profile.accountState = ACCOUNT_SIGNED_IN;
    struct Case {
        const char* name;
        bool listedWithRecords;
    } cases[] = {{"Aino", true}, {"Beata", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clients.push_back(std::make_unique<GameClient>());
        GameClient* client = clients.back().get();
        client->hostListedWithRecords = c.listedWithRecords ? 1 : 0; // the lobby's choice
        client->connect("127.0.0.1", host.port());
        ASSERT_TRUE(run_until([&] { return client->connectionState == GAME_CLIENT_REGISTERING; }));
        client->copyProfile(c.name, &profile);
        client->registerClient();
        ASSERT_TRUE(run_until([&] { return client->connectionState == GAME_CLIENT_CONNECTED; }));
        GameClientInfo* record = host.findClientByName(c.name);
        ASSERT_NE(record, nullptr);
        if (c.listedWithRecords) {
            EXPECT_EQ(record->profile.onlineState, ACCOUNT_SIGNED_IN);
            EXPECT_EQ(std::string(record->profile.accountDigest),
                      account_sha1_hex("aino@example.org"));
            EXPECT_EQ(std::string(record->profile.passwordDigest),
                      account_sha1_hex("ainon-palaainon-arvo"));
        } else {
            EXPECT_EQ(record->profile.onlineState, 0);
            EXPECT_STREQ(record->profile.passwordDigest, "");
        }
    }
}

} // namespace

namespace {

// The lake view asks whether names show on the ice: on the host its own
// flag, on a client the flag the host sent; both follow /hide and /show.
TEST_F(ClientOnHost, NamesOnTheIceFollowTheHostsShowFlags) {
    const NetworkRelay savedRelay = g_networkRelay;
    const NetworkShowFlags savedFlags = g_networkShowFlags;
    netplay_fill_hooks();
    ASSERT_TRUE(host.startAndWait());
    host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
    GameClient* matti = join("Matti");
    ASSERT_NE(matti, nullptr);
    EXPECT_TRUE(host_shows_names()) << "no network game";

    g_gameServer = &host;
    host.sendHostChat("/hide names");
    EXPECT_FALSE(host_shows_names());
    g_gameServer = nullptr;
    g_gameClient = matti;
    EXPECT_TRUE(run_until([&] { return !host_shows_names(); }));
    host.sendHostChat("/show all");
    EXPECT_TRUE(run_until([&] { return host_shows_names(); }));
    g_gameServer = &host;
    EXPECT_TRUE(host_shows_names());

    g_gameServer = nullptr;
    g_gameClient = nullptr;
    g_networkRelay = savedRelay;
    g_networkShowFlags = savedFlags;
}

} // namespace
