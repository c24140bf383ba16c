// The web services' HTTP client: the exact request bytes with and without a
// proxy, the form values and "check", the reply conventions, and whole
// exchanges with a loopback server, including one that never closes and one
// whose reply is too long.
#include "online/http_client.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "../core/logged_lines.h"
#include "../net/net_test_support.h"
#include "core/settings.h"
#include "platform/clock.h"

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
    }
    void TearDown() override {
        g_settings = saved;
        platform::clock_set_manual(false);
    }
    void useProxy(const char* user, const char* password) {
        std::snprintf(settings.services.netProxy, sizeof settings.services.netProxy, "%s",
                      "proxy.lan");
        settings.services.netProxyPort = 3128;
        std::snprintf(settings.services.netProxyUser, sizeof settings.services.netProxyUser, "%s",
                      user);
        std::snprintf(settings.services.netProxyPassword, sizeof settings.services.netProxyPassword,
                      "%s", password);
    }
    Settings* saved = nullptr;
    Settings settings;
};

// Reads one request up to its blank line (and a body of the given length).
std::string read_request(RawPeer& peer, size_t bodyLength = 0) {
    std::string text;
    char c;
    while (text.find("\r\n\r\n") == std::string::npos && peer.receiveExact(&c, 1))
        text += c;
    std::string body(bodyLength, '\0');
    if (bodyLength && peer.receiveExact(body.data(), bodyLength)) text += body;
    return text;
}

} // namespace

TEST_F(HttpClientTest, RequestsCarryTheFormInTheOrderGiven) {
    HttpClient c;
    c.host = "services.example";
    c.path = "/list.php";
    c.addParam("name", "Iso \x84ij\x84 & co"); // game-set a-umlauts
    c.addParam("v", "1.9");
    c.buildRequest(true);
    EXPECT_EQ(c.parameterText, "name=Iso%20%e4ij%e4%20%26%20co&v=1.9");
    EXPECT_EQ(c.requestText, "GET /list.php?name=Iso%20%e4ij%e4%20%26%20co&v=1.9 HTTP/1.1\r\n"
                             "Host: services.example\r\nConnection: close\r\n\r\n");
    c.buildRequest(false);
    EXPECT_EQ(c.parameterText, "name=Iso \xe4ij\xe4 & co&v=1.9");

    c.method = HTTP_POST;
    c.buildRequest(true);
    EXPECT_EQ(c.requestText, "POST /list.php HTTP/1.1\r\nHost: services.example\r\n"
                             "Content-Length: 36\r\nConnection: close\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n\r\n"
                             "name=Iso%20%e4ij%e4%20%26%20co&v=1.9");

    c.clearParams();
    c.buildRequest(true);
    EXPECT_NE(c.requestText.find("Content-Length: 0\r\n"), std::string::npos);
    EXPECT_EQ(c.requestText.substr(c.requestText.size() - 4), "\r\n\r\n");
    c.method = HTTP_GET;
    c.buildRequest(true);
    // One space between the target and the version, with no form.
    EXPECT_EQ(c.requestText.rfind("GET /list.php HTTP/1.1\r\n", 0), 0u);
}

TEST_F(HttpClientTest, AProxyGetsTheAbsoluteAddressAndItsOwnCredentials) {
    useProxy("ulla", "salasana");
    HttpClient c;
    c.host = "services.example";
    c.port = 8080;
    c.path = "/list.php";
    c.addParam("a", "1");
    c.buildRequest(true);
    // "ulla:salasana" in Base64.
    EXPECT_EQ(c.requestText, "GET http://services.example:8080/list.php?a=1 HTTP/1.1\r\n"
                             "Host: services.example\r\nConnection: close\r\n"
                             "Proxy-Authorization: Basic dWxsYTpzYWxhc2FuYQ==\r\n\r\n");
    EXPECT_EQ(c.requestText.find("\nAuthorization"), std::string::npos);
    c.method = HTTP_POST;
    c.buildRequest(true);
    EXPECT_NE(c.requestText.find("Proxy-Authorization: Basic dWxsYTpzYWxhc2FuYQ==\r\n"
                                 "Content-Type"),
              std::string::npos);

    // Without a user no credentials; credentials that are too long neither.
    useProxy("", "x");
    c.buildRequest(true);
    EXPECT_EQ(c.requestText.find("Authorization"), std::string::npos);
    useProxy(std::string(120, 'u').c_str(), std::string(90, 'p').c_str());
    c.buildRequest(true);
    EXPECT_EQ(c.requestText.find("Authorization"), std::string::npos);
}

TEST_F(HttpClientTest, CheckTreatsTheValuesAsOneStreamAndBase64IsUrlSafe) {
    HttpClient a, b, empty;
    a.addParam("x", "a");
    a.addParam("y", "bc");
    b.addParam("x", "ab");
    b.addParam("y", "c");
    a.addCheckParam();
    b.addCheckParam();
    empty.addCheckParam();
    ASSERT_EQ(a.paramNames.back(), "check");
    EXPECT_EQ(a.paramValues.back(), b.paramValues.back());
    EXPECT_EQ(
        empty.paramValues.back(),
        std::to_string(HTTP_CHECK_SEED[2] * 65536 + HTTP_CHECK_SEED[1] * 256 + HTTP_CHECK_SEED[0]));
    HttpClient other;
    other.addParam("x", "ac");
    other.addCheckParam();
    EXPECT_NE(other.paramValues.back(), a.paramValues.back());

    HttpClient c;
    const uint8_t one = 0xfb;
    ASSERT_TRUE(c.addParamBase64("ip", &one, 1));
    EXPECT_EQ(c.paramValues[0], "-w==");
    EXPECT_EQ(c.encodedValues[0], "-w==");
    const uint8_t two[2] = {0xff, 0xfe};
    ASSERT_TRUE(c.addParamBase64("ipd", two, 2));
    EXPECT_EQ(c.paramValues[1], "__4=");
}

TEST_F(HttpClientTest, RepliesAreReadByTheSharedConventions) {
    const std::string reply = "HTTP/1.1 200 OK\r\nX-Note: error: in the header\r\n\r\n"
                              "Status = OK\n"
                              "=no key\n"
                              "no separator\n"
                              "info_fi=Tervetuloa \xe4\n"
                              "info_ru=\xd0\x9f\xd1\x80\xd0\xb8\n"
                              "count= 12 \n"
                              "last=without line feed";
    const std::string body = http_reply_body(reply);
    EXPECT_EQ(body.rfind("Status = OK\n", 0), 0u);
    EXPECT_TRUE(http_reply_status_ok(body));
    std::string v;
    ASSERT_TRUE(http_reply_value(body, "COUNT", &v));
    EXPECT_EQ(v, "12");
    ASSERT_TRUE(http_reply_value(body, "last", &v));
    EXPECT_EQ(v, "without line feed");
    EXPECT_FALSE(http_reply_value(body, "no separator", &v));
    EXPECT_FALSE(http_reply_value(body, "", &v));
    EXPECT_EQ(http_reply_info_text(body, 0), "Tervetuloa \x84");
    EXPECT_EQ(http_reply_info_text(body, 1), ""); // no info_en
    EXPECT_NE(http_reply_info_text(body, 2), "");
    EXPECT_EQ(http_reply_error_text(reply, 1), "in the header");

    // "status=ok" inside another line is no success.
    EXPECT_FALSE(http_reply_status_ok("message=status=ok\n"));
    EXPECT_FALSE(http_reply_status_ok("xstatus=ok\n"));
    EXPECT_EQ(http_reply_body(""), "<no data>");
    EXPECT_EQ(http_reply_body("abc"), "<no data>");
    EXPECT_EQ(http_reply_body("HTTP/1.1 200 OK\r\nno blank line"), "<no data>");

    const std::string errors = "\r\n\r\nerror: plain\nerror_en: English\r\nerror_fi: Suomi\n";
    EXPECT_EQ(http_reply_error_text(errors, 0), "Suomi");
    EXPECT_EQ(http_reply_error_text(errors, 1), "English");
    EXPECT_EQ(http_reply_error_text(errors, 3), "English");
    EXPECT_EQ(http_reply_error_text("\r\n\r\nerror: plain", 2), "plain");
    EXPECT_EQ(http_reply_error_text("\r\n\r\nnothing", 2), "");
    // 199 characters behind the key, its blank trimmed.
    EXPECT_EQ(http_reply_error_text("error_fi: " + std::string(300, 'x'), 0),
              std::string(198, 'x'));
}

TEST_F(HttpClientTest, AnExchangeSendsTheRequestAndTakesTheWholeReply) {
    RawListener listener;
    HttpClient c;
    c.host = "127.0.0.1";
    c.port = listener.port;
    c.path = "/list.php";
    c.method = HTTP_POST;
    c.addParam("a", "1");
    ASSERT_TRUE(c.connect());
    RawPeer server(listener.accept());
    ASSERT_GE(server.fd, 0);
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_CONNECTED; }));
    ASSERT_TRUE(c.send(true));
    const std::string request = read_request(server, 3);
    EXPECT_EQ(request, c.requestText);
    const std::string reply = "HTTP/1.1 200 OK\r\n\r\nstatus=ok\n";
    ASSERT_TRUE(server.send(reply.data(), reply.size()));
    server.close();
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_NONE; }));
    EXPECT_EQ(c.takeReply(), reply);
    EXPECT_FALSE(c.timedOut());

    // The next exchange on the same client.
    c.clearParams();
    ASSERT_TRUE(c.connect());
    RawPeer second(listener.accept());
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_CONNECTED; }));
    c.send(true);
    read_request(second, 0);
    second.close();
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_NONE; }));
    EXPECT_EQ(c.takeReply(), ""); // the server said nothing
}

TEST_F(HttpClientTest, AServerThatNeverClosesOrSendsTooMuchEndsTheExchange) {
    RawListener listener;
    platform::clock_set_manual(true, 1000000);
    HttpClient c;
    c.host = "127.0.0.1";
    c.port = listener.port;
    ASSERT_TRUE(c.connect());
    RawPeer server(listener.accept());
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_CONNECTED; }));
    c.send(true);
    read_request(server);
    // Data keeps the exchange going past the silence limit counted from the
    // connect: only silence ends it.
    platform::clock_advance_us((HTTP_SILENCE_LIMIT_MS - 1000) * 1000ll);
    server.send("HTTP/1.1 200 OK\r\n", 17); // and then nothing, for ever
    ASSERT_TRUE(wait_until([&] { return c.receivedBytes() == 17; }));
    platform::clock_advance_us((HTTP_SILENCE_LIMIT_MS - 1) * 1000ll);
    EXPECT_FALSE(c.timedOut()) << "a byte came within the limit";
    EXPECT_EQ(c.state(), NET_STATE_CONNECTED);
    platform::clock_advance_us(2000);
    EXPECT_TRUE(c.timedOut());
    EXPECT_EQ(c.state(), NET_STATE_NONE);
    platform::clock_set_manual(false);

    // A reply over the limit closes the connection and gives nothing.
    ASSERT_TRUE(c.connect());
    RawPeer flood(listener.accept());
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_CONNECTED; }));
    c.send(true);
    read_request(flood);
    const std::string chunk(64 * 1024, 'x');
    for (int64_t sent = 0; sent <= HTTP_REPLY_LIMIT && c.state() != NET_STATE_NONE;
         sent += static_cast<int64_t>(chunk.size()))
        if (!flood.send(chunk.data(), chunk.size())) break;
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_NONE; }));
    EXPECT_EQ(c.takeReply(), "");
}

namespace {

// One exchange against a listener the test answers by hand; the reply the
// client took.
struct HandAnsweredExchange {
    explicit HandAnsweredExchange(RawListener& listener) {
        c.host = "127.0.0.1";
        c.port = listener.port;
        c.path = "/files/ad1.pcx";
        connected = c.connect();
        server = std::make_unique<RawPeer>(listener.accept());
        connected = connected && server->fd >= 0 &&
                    wait_until([&] { return c.state() == NET_STATE_CONNECTED; });
        if (connected) c.send(true);
        read_request(*server);
    }
    bool send(const std::string& bytes) { return server->send(bytes.data(), bytes.size()); }
    // Whether the client has ended the exchange within limitMs.
    bool ended(int limitMs = 3000) {
        return wait_until([&] { return c.state() == NET_STATE_NONE; }, limitMs);
    }
    HttpClient c;
    std::unique_ptr<RawPeer> server;
    bool connected = false;
};

std::string picture_bytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF); // every byte, CR and LF too
    return bytes;
}

} // namespace

// A server that sends its whole reply but keeps the connection open: the
// reply is taken once its Content-Length is in, header and body arriving in
// pieces.
TEST_F(HttpClientTest, AWholeReplyIsTakenWhileTheServerKeepsTheConnectionOpen) {
    RawListener listener;
    HandAnsweredExchange x(listener);
    ASSERT_TRUE(x.connected);
    const std::string body = "status=ok\ninfo_en=Listed\n";
    const std::string reply =
        "HTTP/1.1 200 OK\r\nCONTENT-length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    ASSERT_TRUE(x.send(reply.substr(0, 20)));
    ASSERT_TRUE(x.send(reply.substr(20, reply.size() - 24)));
    EXPECT_FALSE(x.ended(300)) << "four bytes of the body are still to come";
    ASSERT_TRUE(x.send(reply.substr(reply.size() - 4)));
    ASSERT_TRUE(x.ended()) << "the server never closes, but the reply is whole";
    EXPECT_EQ(x.c.takeReply(), reply);
    EXPECT_EQ(x.c.receivedBytes(), static_cast<int64_t>(reply.size()));
    EXPECT_EQ(x.c.expectedBytes(), static_cast<int64_t>(reply.size()));
}

// A picture sent chunked (odd sizes, an extension, a trailer) is stored
// without the framing: the reply reads as if it had come with its length.
TEST_F(HttpClientTest, AChunkedPictureComesDecoded) {
    RawListener listener;
    HandAnsweredExchange x(listener);
    ASSERT_TRUE(x.connected);
    const std::string picture = picture_bytes(70000);
    std::string wire = "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\nX-Kind: pcx\r\n\r\n";
    const size_t sizes[] = {1, 4095, 10000, 3};
    size_t at = 0;
    for (int n = 0; at < picture.size(); ++n) {
        const size_t size = std::min(sizes[n % 4], picture.size() - at);
        char line[32];
        std::snprintf(line, sizeof line, n == 2 ? "%zX;name=x\r\n" : "%zx\r\n", size);
        wire += line + picture.substr(at, size) + "\r\n";
        at += size;
    }
    wire += "0\r\nX-Checked: yes\r\n\r\n";
    // Sent in pieces that split size lines and data alike; the connection
    // stays open.
    for (size_t from = 0; from < wire.size(); from += 1777)
        ASSERT_TRUE(x.send(wire.substr(from, 1777)));
    ASSERT_TRUE(x.ended());
    const std::string reply = x.c.takeReply();
    EXPECT_EQ(http_reply_body(reply), picture);
    EXPECT_EQ(reply.find("Transfer-Encoding"), std::string::npos);
    EXPECT_NE(reply.find("X-Kind: pcx\r\n"), std::string::npos);
    EXPECT_NE(reply.find("Content-Length: 70000\r\n"), std::string::npos);

    // Chunks that break off before the last one give nothing.
    HandAnsweredExchange broken(listener);
    ASSERT_TRUE(broken.connected);
    ASSERT_TRUE(broken.send(wire.substr(0, wire.size() / 2)));
    broken.server->close();
    ASSERT_TRUE(broken.ended());
    EXPECT_EQ(broken.c.takeReply(), "");
}

// Only a 2xx answer is a reply: a 500 whose body looks like a success is a
// failure with its code in debug.log, for every service.
TEST_F(HttpClientTest, AnAnswerOtherThanSuccessGivesNothingAndIsLogged) {
    TempLog log;
    RawListener listener;
    struct Case {
        const char* status;
        bool taken;
    } cases[] = {{"HTTP/1.1 500 Internal Server Error", false},
                 {"HTTP/1.0 404 Not Found", false},
                 {"HTTP/1.1 302 Found", false},
                 {"HTTP/1.1 204 No Content", true},
                 {"HTTP/1.0 200 OK", true}};
    for (const Case& k : cases) {
        HandAnsweredExchange x(listener);
        ASSERT_TRUE(x.connected);
        const std::string reply = std::string(k.status) + "\r\n\r\nstatus=ok\nid:5\n";
        ASSERT_TRUE(x.send(reply));
        x.server->close();
        ASSERT_TRUE(x.ended());
        EXPECT_EQ(x.c.takeReply(), k.taken ? reply : "") << k.status;
    }
    // Three failures in a row: the first written, the last with the count
    // of the one between.
    const std::string text = debug_log_read();
    EXPECT_NE(text.find("HTTP: 127.0.0.1 answered with status 500, taken as a failure.\r\n"
                        "HTTP: 127.0.0.1 answered with status 302, taken as a failure. (1 more "
                        "like it held back)\r\n"),
              std::string::npos)
        << text;
    EXPECT_FALSE(log.has("status 204"));
    EXPECT_FALSE(log.has("status 200"));
}
