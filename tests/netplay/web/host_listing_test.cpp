// The host's own row in the public host list, reported to the service
// double: what the row says of the host, the service's note shown once, a
// removal told to the host, and one unregistration at the end.
#include <gtest/gtest.h>

#include "../../online/service_double.h"
#include "career/profiles/campaign_player.h"
#include "core/text_table.h"
#include "online/host_list.h"
#include "web_test_support.h"

namespace {

struct HostListingTest : ::testing::Test {
    void SetUp() override {
        text_table_create();
        world.settings.MaxNetworkPlayers = 3 * 40 + 1; // above the host's limit of 31
    }
    void TearDown() override { text_table_free(); }
    void useService(const ServiceDouble& service) {
        ASSERT_GT(service.port, 0) << "python3 could not start the service double";
        std::snprintf(world.settings.services.netHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
        world.settings.services.netHostPort = service.port;
    }
    bool stepUntil(WebHost& host, const std::function<bool()>& done, int limitMs = 5000) {
        return wait_until(
            [&] {
                host.update();
                return done();
            },
            limitMs);
    }
    HostWorld world;
};

TEST_F(HostListingTest, TheRowTellsTheHostsStateAndFollowsIt) {
    ServiceDouble service;
    useService(service);
    {
        WebHost host(world.log.folder);
        ASSERT_TRUE(host.startAndWait());
        host.addLocalPlayer(CLIENT_KIND_HOST, "Pilkkija", 0, true, "Tiimi");
        host.addLocalPlayer(CLIENT_KIND_BOT, "Botti 1", 1, true, "");
        host.addLocalPlayer(CLIENT_KIND_BOT, "Botti 2", 1, true, "");
        HostPeer waiting;
        ASSERT_TRUE(waiting.connect(host.port(), 2));
        ASSERT_TRUE(waiting.join(host, "Odottaja"));
        host.lines();

        host.setHostListing(false);
        ASSERT_TRUE(stepUntil(host, [&] { return host.hostList()->state == HOST_LIST_IDLE; }))
            << host.hostList()->statusText;
        ASSERT_EQ(service.count("register"), 1u);
        const std::string form = service.requests()[0];
        EXPECT_NE(form.find("&port=" + std::to_string(host.getPort()) + "&"), std::string::npos)
            << form;
        EXPECT_NE(form.find("&host=Pilkkija%20%5bTiimi%5d&"), std::string::npos) << form;
        // Two bots in the game take two places of the 31.
        EXPECT_NE(form.find("&lake=-&time=0&duration=0&players=1&maxplayers=29&waiting=1&"),
                  std::string::npos)
            << form;
        EXPECT_NE(form.find("&password=0&"), std::string::npos);
        EXPECT_EQ(form.find("local_id"), std::string::npos) << "a public listing only";

        // The service's note is told once, however often the reporter keeps it.
        for (int n = 0; n < 20; ++n)
            host.update();
        int notes = 0;
        for (const ChatLine& l : host.lines())
            if (l.text == host.getHostListInfo() && !l.text.empty()) ++notes;
        EXPECT_EQ(notes, 1);

        // A change goes out as an update.
        host.setGamePassword("salainen");
        ASSERT_TRUE(stepUntil(host, [&] { return service.count("update") == 1; }));
        EXPECT_NE(service.requests().back().find("&password=1&"), std::string::npos);
    }
    EXPECT_EQ(service.count("unregister"), 1u);
}

// Hiding the host's address needs both the profile's right and the setting;
// a host whose profile has the right tells the hosting player at the start.
TEST_F(HostListingTest, TheAddressIsHiddenOnlyWithTheProfilesRight) {
    struct Case {
        const char* name;
        bool right;
        uint8_t setting;
        bool hidden;
        const char* notice; // null: no note about the address
    };
    const Case cases[] = {
        {"setting without the right", false, 1, false, nullptr},
        {"right, setting off", true, 0, false,
         "Note: You have an option to hide your IP from players with a command: /iphide on"},
        {"right and setting", true, 1, true,
         "Note: IP address of your host is not shown to players or on the hostlist. Clients must "
         "have game version 1.6.4 or higher to see the game. Use /iphide [on/off] command to "
         "change the setting."},
    };
    CampaignPlayer profile(false);
    profile.account.h_ed = "hideip";
    CampaignPlayer* saved = g_currentCampaignPlayer;
    g_currentCampaignPlayer = &profile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceDouble service;
        useService(service);
        profile.account.valid = c.right ? 1 : 0;
        world.settings.HostOwnIpAddressHidden = c.setting;
        WebHost host(world.log.folder);
        ASSERT_TRUE(host.startAndWait());
        host.addLocalPlayer(CLIENT_KIND_HOST, "Pilkkija", 0, true, "");
        int notes = 0;
        bool expected = false;
        for (const ChatLine& l : host.lines()) {
            if (l.text.find("/iphide") != std::string::npos) ++notes;
            if (c.notice && l.text == c.notice) expected = true;
        }
        EXPECT_EQ(notes, c.notice ? 1 : 0);
        EXPECT_EQ(expected, c.notice != nullptr);
        host.setHostListing(false);
        ASSERT_TRUE(stepUntil(host, [&] { return service.count("register") == 1; }));
        EXPECT_EQ(service.requests()[0].find("&showweb=1&") == std::string::npos, c.hidden)
            << service.requests()[0];
    }
    g_currentCampaignPlayer = saved;
}

TEST_F(HostListingTest, ALocalListingSendsItsIdAndARemovalIsToldToTheHost) {
    ServiceDouble service("refuse");
    useService(service);
    WebHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    host.addLocalPlayer(CLIENT_KIND_HOST, "Pilkkija", 0, true, "");
    host.setHostListing(true);
    const int32_t id = host.hostList()->entry.localId;
    EXPECT_GT(id, 0);
    EXPECT_LT(id, 0x0FFFFFFF);
    EXPECT_EQ(host.hostList()->entry.local, 1);
    // Listed, then removed by the service.
    host.hostList()->state = HOST_LIST_UPDATE_COMPOSE;
    ASSERT_TRUE(stepUntil(host, [&] { return host.hostList()->state == HOST_LIST_STOPPED; }));
    EXPECT_TRUE(host.hasLine("Your game is not anymore on public hostlist: "));
}

} // namespace
