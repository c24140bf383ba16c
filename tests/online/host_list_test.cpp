// The public host list against the service double on loopback: a host
// registers, refreshes every 70 s, updates within 2 s of a change, stops
// when refused and unregisters once; a player's program reads the rows
// back; every fault of the service ends in a failure, never a hang.
#include "online/host_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../net/net_test_support.h"
#include "core/charset.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "platform/clock.h"
#include "service_double.h"

namespace {

class HostListTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
        platform::clock_set_manual(true, 1000000);
        text_table_create();
    }
    void TearDown() override {
        text_table_free();
        g_settings = saved;
        platform::clock_set_manual(false);
    }
    void useService(const ServiceDouble& double_) {
        ASSERT_GT(double_.port, 0) << "python3 could not start the service double";
        std::snprintf(settings.services.netHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
        settings.services.netHostPort = double_.port;
    }
    // Steps until the state is reached or two seconds of real time pass;
    // true when it was reached.
    static bool step_to(HostList& list, int32_t state) {
        return wait_until(
            [&] {
                list.step();
                return list.state == state;
            },
            2000);
    }
    static void fill(HostList& list) {
        list.entry.setHostName("Pilkkij\x84t");
        list.entry.setLake("Iso lampi");
        list.entry.setNationality("FIN");
        list.entry.setMaxPlayers(16);
        list.entry.setPlayers(2);
    }
    static void advance_ms(int64_t ms) { platform::clock_advance_us(ms * 1000); }

    Settings* saved = nullptr;
    Settings settings;
};

} // namespace

TEST_F(HostListTest, AHostRegistersRefreshesUpdatesAndUnregistersOnce) {
    ServiceDouble service;
    useService(service);
    {
        HostList list;
        fill(list);
        list.minClientVersion = "1.9";
        ASSERT_TRUE(step_to(list, HOST_LIST_IDLE)) << list.statusText;
        EXPECT_EQ(list.infoText, "Listattu");
        ASSERT_EQ(service.count("register"), 1u);
        EXPECT_EQ(service.requests()[0],
                  "register operation=register&ver=v1.9.3%20XP&port=4500&host=Pilkkij%e4t&"
                  "nationality=FIN&desc_fi=&desc_en=&lake=Iso%20lampi&time=0&duration=0&"
                  "players=2&maxplayers=16&waiting=0&password=0&autohost=0&http=1&trusted=&"
                  "showweb=1&showmin=1.9&showmax=&key=");

        // Nothing changed: a refresh 70 s after the registration.
        advance_ms(69000);
        for (int n = 0; n < 20; ++n)
            list.step();
        EXPECT_EQ(service.count("refresh"), 0u);
        advance_ms(1000);
        ASSERT_TRUE(wait_until([&] {
            list.step();
            return service.count("refresh") == 1 && list.state == HOST_LIST_IDLE;
        }));
        EXPECT_EQ(service.requests().back(), "refresh operation=refresh&port=4500");

        // A change every frame gives one update per 2 s at most.
        for (int frame = 0; frame < 60; ++frame) {
            list.entry.setPlayers(3 + frame);
            advance_ms(100);
            list.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            wait_until(
                [&] {
                    list.step();
                    return list.state == HOST_LIST_IDLE;
                },
                1000);
        }
        const size_t updates = service.count("update");
        EXPECT_GE(updates, 2u);
        EXPECT_LE(updates, 3u); // 6 s of changes
    }
    // The destructor unregistered, once.
    EXPECT_EQ(service.count("unregister"), 1u);
}

TEST_F(HostListTest, ARefusalStopsTheReporterWithTheServicesText) {
    ServiceDouble service("refuse");
    useService(service);
    HostList list;
    fill(list);
    ASSERT_TRUE(step_to(list, HOST_LIST_FAILED));
    EXPECT_EQ(list.statusText, "Host kiellettyjen listalla");
    // A refusal once listed stops it in its own state.
    HostList listed;
    listed.state = HOST_LIST_UPDATE_COMPOSE;
    ASSERT_TRUE(step_to(listed, HOST_LIST_REFUSED));
    EXPECT_EQ(listed.statusText, "Host kiellettyjen listalla");
}

TEST_F(HostListTest, WithoutAnAddressOrAfterAFailureNothingIsSentAtTheEnd) {
    ServiceDouble service;
    {
        HostList list; // no address set
        list.step();
        EXPECT_EQ(list.state, HOST_LIST_FAILED);
    }
    useService(service);
    {
        HostList list;
        list.entry.setLocalFlag(1); // no local address
        list.step();
        EXPECT_EQ(list.state, HOST_LIST_FAILED);
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(HostListTest, EveryFaultOfTheServiceEndsInAFailure) {
    struct Case {
        const char* mode;
        bool needsTimeOut;
    };
    const Case cases[] = {{"silent", false},
                          {"truncated", false},
                          {"oversized", false},
                          {"badstatus", false},
                          {"never", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ServiceDouble service(c.mode);
        useService(service);
        HostList list;
        fill(list);
        if (c.needsTimeOut) {
            ASSERT_TRUE(step_to(list, HOST_LIST_REGISTER_AWAITING));
            wait_until([&] { return service.count("register") == 1; });
            advance_ms(HTTP_SILENCE_LIMIT_MS + 1);
        }
        ASSERT_TRUE(step_to(list, HOST_LIST_FAILED));
        EXPECT_FALSE(list.statusText.empty());

        HostListClient client;
        client.state = HOST_LIST_CLIENT_START;
        if (c.needsTimeOut) {
            ASSERT_TRUE(step_to(client, HOST_LIST_CLIENT_AWAITING));
            wait_until([&] { return service.count("list") == 1; });
            advance_ms(HTTP_SILENCE_LIMIT_MS + 1);
        }
        ASSERT_TRUE(step_to(client, HOST_LIST_FAILED));
        bool error = false;
        EXPECT_TRUE(host_list_client_finished(&client, &error));
        EXPECT_TRUE(error);
    }
}

TEST_F(HostListTest, APlayersProgramSeesTheListedHost) {
    ServiceDouble service;
    useService(service);
    HostList host;
    fill(host);
    ASSERT_TRUE(step_to(host, HOST_LIST_IDLE));

    HostListClient internet;
    internet.keepLocal = 0;
    internet.state = HOST_LIST_CLIENT_START;
    ASSERT_TRUE(step_to(internet, HOST_LIST_CLIENT_DONE)) << internet.statusText;
    ASSERT_EQ(internet.hosts.size(), 1u);
    const NetworkGameInfo& row = *internet.hosts[0];
    EXPECT_STREQ(row.address, "127.0.0.1");
    EXPECT_STREQ(row.hostName, "Pilkkij\x84t");
    EXPECT_EQ(row.lake, "Iso lampi");
    EXPECT_EQ(row.players, 2);
    EXPECT_EQ(row.maxPlayers, 16);
    EXPECT_EQ(row.port, 4500);

    // The local-network list keeps only local rows.
    HostListClient lan;
    lan.state = HOST_LIST_CLIENT_START;
    ASSERT_TRUE(step_to(lan, HOST_LIST_CLIENT_DONE));
    EXPECT_TRUE(lan.hosts.empty());
    bool error = true;
    EXPECT_TRUE(host_list_client_finished(&lan, &error));
    EXPECT_FALSE(error);
}

TEST_F(HostListTest, ListsAreReadRowByRow) {
    HostListClient c;
    c.keepLocal = 0;
    char hidden[64];
    ASSERT_TRUE(base64_encode("10.0.0.7", 8, hidden, sizeof hidden));
    char notAddress[64];
    ASSERT_TRUE(base64_encode("not an address", 14, notAddress, sizeof notAddress));
    const std::string reply = std::string("HTTP/1.0 200 OK\r\n\r\n") +
                              "host=before any row\n"
                              "ip=192.0.2.1\nhost=Zeta\nplayers=4\npassword=7\n"
                              "ipd=" +
                              hidden +
                              "\nhost=Alpha\nlake=J\xe4rvi\n"
                              "ipd=" +
                              notAddress +
                              "\nhost=Dropped\n"
                              "ip=192.0.2.9\nhost=Lan\nlocal=1\n"
                              "status = OK\n";
    ASSERT_TRUE(c.readList(reply));
    ASSERT_EQ(c.hosts.size(), 2u);
    EXPECT_STREQ(c.hosts[0]->hostName, "Alpha");
    EXPECT_STREQ(c.hosts[0]->address, "10.0.0.7");
    EXPECT_EQ(c.hosts[0]->addressHidden, 1);
    EXPECT_EQ(c.hosts[0]->lake, "J\x84rvi");
    EXPECT_STREQ(c.hosts[1]->hostName, "Zeta");
    EXPECT_EQ(c.hosts[1]->players, 4);
    EXPECT_EQ(c.hosts[1]->password, 1);

    HostListClient noStatus;
    noStatus.keepLocal = 0;
    EXPECT_FALSE(noStatus.readList("HTTP/1.0 200 OK\r\n\r\nmessage=status=ok\nip=1.2.3.4\n"
                                   "error_fi: Palvelu suljettu\n"));
    EXPECT_EQ(noStatus.hosts.size(), 1u); // rows read before a failure stay
    EXPECT_EQ(noStatus.statusText, "Palvelu suljettu");
}

TEST_F(HostListTest, HiddenAddressesShowTheVersionsTheyAllow) {
    struct Case {
        const char* min;
        const char* max;
        const char* shownMin;
        const char* shownMax;
    };
    const Case cases[] = {
        {"", "", "1.6.4", ""},
        {"1.5", "1.9", "1.6.4", "1.9"},
        {"1.8.2", "1.7", "1.8.2", ""},
        {"1.9.1", "2.0", "1.9.1", "2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        HostList list;
        list.entry.setAddressHidden(1);
        list.minClientVersion = c.min;
        list.maxClientVersion = c.max;
        ASSERT_TRUE(list.composeRequest("update"));
        list.client.buildRequest(false);
        EXPECT_NE(list.client.parameterText.find(std::string("&showweb=2&showmin=") + c.shownMin +
                                                 "&showmax=" + c.shownMax + "&"),
                  std::string::npos)
            << list.client.parameterText;
    }
    settings.services.serviceProtocol = 1;
    HostList old;
    EXPECT_FALSE(old.composeRequest("register"));
    EXPECT_EQ(old.state, HOST_LIST_FAILED);
    EXPECT_EQ(old.statusText, "Protocol not supported.");
}

// A listed host whose service falls silent as it unregisters still ends
// within a second.
TEST_F(HostListTest, ALeavingHostDoesNotWaitLongForASilentService) {
    ServiceDouble service;
    ServiceDouble silent("never");
    useService(service);
    ASSERT_GT(silent.port, 0);
    auto list = std::make_unique<HostList>();
    fill(*list);
    ASSERT_TRUE(step_to(*list, HOST_LIST_IDLE)) << list->statusText;
    settings.services.netHostPort = silent.port;
    const auto start = std::chrono::steady_clock::now();
    list.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_TRUE(wait_until([&] { return silent.count("unregister") == 1; }))
        << "the unregister was sent to the silent service";
}
