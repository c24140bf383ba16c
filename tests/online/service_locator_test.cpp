// The service locators at start-up: nothing is asked without an address,
// the first answer wins and sets the service addresses, the fallback address
// becomes the host when only it answers, silent locators give up after five
// seconds, and replies that do not name a plain host are refused.
#include "online/service_locator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "../net/net_test_support.h"
#include "core/settings.h"
#include "net/tcp_client.h"
#include "online/http_client.h"
#include "platform/clock.h"

namespace {

// Answers each request on the listener by what reply() says for its text
// (an empty answer: close without a word; "-": keep silent until stopped).
class LocatorServer {
public:
    explicit LocatorServer(std::function<std::string(const std::string&)> reply, int count)
        : reply_(std::move(reply)) {
        thread_ = std::thread([this, count] {
            for (int n = 0; n < count && !stop_; ++n) {
                RawPeer peer(listener.accept());
                if (peer.fd < 0) continue;
                std::string request;
                char c;
                while (request.find("\r\n\r\n") == std::string::npos && peer.receiveExact(&c, 1))
                    request += c;
                std::string body(14, '\0'); // "operation=host"
                peer.receiveExact(body.data(), body.size());
                const std::string answer = reply_(request + body);
                if (answer == "-") {
                    while (!stop_)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                if (!answer.empty()) peer.send(answer.data(), answer.size());
            }
        });
    }
    ~LocatorServer() {
        stop_ = true;
        listener.wake.raise();
        thread_.join();
    }
    RawListener listener;

private:
    std::function<std::string(const std::string&)> reply_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string ok_reply(const char* host) {
    return std::string("HTTP/1.1 200 OK\r\n\r\nhost=") + host + "\nport=8080\npage=http://" + host +
           "/list.php\nprotocol=3\nhttpshost=secure." + host + "\n";
}

class ServiceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
    }
    void TearDown() override {
        service_locator_finish();
        tcp_client_sweep_closed();
        g_settings = saved;
        platform::clock_set_manual(false);
    }
    void locators(const char* host, const char* address, int port) {
        std::snprintf(settings.services.netLocatorHost, SERVICE_TEXT_SIZE, "%s", host);
        std::snprintf(settings.services.netLocatorAddress, SERVICE_TEXT_SIZE, "%s", address);
        settings.services.netLocatorPort = port;
    }
    // Polls as the start screen does, at most limitMs of real time.
    bool poll_until_done(int limitMs = 5000) {
        return wait_until([] { return service_locator_poll(); }, limitMs);
    }
    Settings* saved = nullptr;
    Settings settings;
    TempLog log;
};

} // namespace

TEST_F(ServiceLocatorTest, WithoutAnAddressNothingIsAsked) {
    service_locator_start();
    EXPECT_EQ(g_serviceLocators[0], nullptr);
    EXPECT_EQ(g_serviceLocators[1], nullptr);
    EXPECT_TRUE(service_locator_poll());
    service_locator_finish();
    EXPECT_EQ(settings.services.serviceLocated, 0);
    EXPECT_STREQ(settings.services.netHost, "");
    EXPECT_NE(log.text().find("no service is looked up"), std::string::npos);
}

TEST_F(ServiceLocatorTest, TheFirstLocatorWinsWhenBothAnswer) {
    LocatorServer server(
        [](const std::string& request) {
            return request.find("Host: localhost\r\n") != std::string::npos
                       ? ok_reply("primary.example")
                       : ok_reply("fallback.example");
        },
        2);
    locators("localhost", "127.0.0.1", server.listener.port);
    service_locator_start();
    ASSERT_TRUE(poll_until_done());
    service_locator_finish();
    const ServiceAddresses& s = settings.services;
    EXPECT_EQ(s.serviceLocated, 1);
    EXPECT_STREQ(s.netHost, "primary.example");
    EXPECT_EQ(s.netHostPort, 8080);
    EXPECT_STREQ(s.netHostPage, "http://primary.example/list.php");
    EXPECT_STREQ(s.serviceHost.text, "primary.example");
    // The other services follow the located host.
    EXPECT_STREQ(s.netRecordsHost, "primary.example");
    EXPECT_EQ(s.netRecordsPort, 80);
    EXPECT_STREQ(s.netRecordsPage,
                 "http://primary.example/provetrki2/DO_zodavar/DO_zodavar_server.php");
    EXPECT_STREQ(s.netReportHost, "primary.example");
    EXPECT_STREQ(s.secureNetHost, "secure.primary.example");
    EXPECT_EQ(s.secureNetHostPort, 443);
    EXPECT_NE(log.text().find("ServiceLocator (selected)  0"), std::string::npos);
}

TEST_F(ServiceLocatorTest, OnlyTheFallbackAnsweringMakesItsAddressTheHost) {
    LocatorServer server(
        [](const std::string& request) {
            return request.find("Host: localhost\r\n") != std::string::npos
                       ? std::string()
                       : ok_reply("ignored.example");
        },
        2);
    std::snprintf(settings.services.secureNetHost, SERVICE_TEXT_SIZE, "%s", "old.example");
    locators("localhost", "127.0.0.1", server.listener.port);
    service_locator_start();
    ASSERT_TRUE(poll_until_done());
    service_locator_finish();
    const ServiceAddresses& s = settings.services;
    EXPECT_STREQ(s.netHost, "127.0.0.1");
    EXPECT_EQ(s.netHostPort, 80);
    EXPECT_STREQ(s.netHostPage, "http://127.0.0.1/provetrki2/VT_hostlist/VT_hostlist.php");
    EXPECT_STREQ(s.secureNetHost, ""); // cleared
    EXPECT_STREQ(s.netRecordsHost, "127.0.0.1");
    EXPECT_STREQ(s.netReportPage, "http://127.0.0.1/provetrki2/VT_report/VT_report.php");
    EXPECT_NE(log.text().find("Error: Connection failed."), std::string::npos);
}

TEST_F(ServiceLocatorTest, SilentLocatorsGiveUpAfterFiveSeconds) {
    LocatorServer server([](const std::string&) { return std::string("-"); }, 2);
    locators("localhost", "127.0.0.1", server.listener.port);
    platform::clock_set_manual(true, 1000000);
    service_locator_start();
    EXPECT_FALSE(service_locator_poll());
    // Both connect and send, then hear nothing.
    ASSERT_TRUE(wait_until(
        [] {
            service_locator_poll();
            return g_serviceLocators[0]->state == LOCATOR_AWAITING &&
                   g_serviceLocators[1]->state == LOCATOR_AWAITING;
        },
        3000));
    platform::clock_advance_us((SERVICE_LOCATOR_LIMIT_MS - 2) * 1000ll);
    EXPECT_FALSE(service_locator_poll());
    platform::clock_advance_us(2000);
    EXPECT_TRUE(service_locator_poll());
    service_locator_finish();
    EXPECT_EQ(settings.services.serviceLocated, 0);
    const std::string text = log.text();
    size_t first = text.find("Timeout, not completed.");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("Timeout, not completed.", first + 1), std::string::npos);
}

TEST_F(ServiceLocatorTest, RepliesMustNameAPlainHostPortPageAndProtocol) {
    struct Case {
        const char* body;
        bool ok;
        const char* status;
    };
    const Case cases[] = {
        {"host=a.example\nport=80\npage=/p\nprotocol=\n", true, ""},
        {"httpshost=s.example\nport=80\npage=/p\nprotocol=1\n", true, ""},
        {"host=a.example\nport=80\npage=/p\n", false, "Invalid reply from host"},
        {"host=a.example;rm -rf\nport=80\npage=/p\nprotocol=1\n", false, "Invalid reply from host"},
        {"host=a.example\nport=0\npage=/p\nprotocol=1\n", false, "Invalid reply from host"},
        {"host=a.example\nport=70000\npage=/p\nprotocol=1\n", false, "Invalid reply from host"},
        {"error_en: Service closed\n", false, "Service closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ServiceLocator l;
        EXPECT_EQ(l.readReply(std::string("HTTP/1.1 200 OK\r\n\r\n") + c.body), c.ok);
        if (!c.ok) EXPECT_EQ(l.statusText, c.status);
    }
    ServiceLocator silent;
    EXPECT_FALSE(silent.readReply(""));
    EXPECT_EQ(silent.statusText, "Connection failed.");
    ServiceLocator refused;
    refused.invalid = 1;
    EXPECT_FALSE(refused.readReply("HTTP/1.1 200 OK\r\n\r\nhost=a\nport=1\npage=/\nprotocol=1\n"));
    refused.state = LOCATOR_START;
    EXPECT_TRUE(refused.step());
    EXPECT_EQ(refused.statusText, "Invalid request parameter.");

    for (const char* good : {"a.example", "10.0.0.1", "x-y.b"})
        EXPECT_TRUE(service_host_name_valid(good)) << good;
    for (const char* bad : {"", "a..b", "-a.b", "a-.b", "a b", "a/b", "a:80"})
        EXPECT_FALSE(service_host_name_valid(bad)) << bad;
}
