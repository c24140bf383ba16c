// The host's web site over loopback: the routes and their replies, the
// private pages' credentials, sessions and posts, the result-log query's PIN
// limit and requests the transport refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/file_utils.h"
#include "core/folders.h"
#include "host/web/play_log_file.h"
#include "host/web/result_log.h"
#include "online/host_list_requests.h"
#include "online/network_game_info.h"
#include "platform/clock.h"
#include "web_test_support.h"

namespace {

struct HostWebTest : ::testing::Test {
    void SetUp() override {
        // With the daily records off, /records.html only redirects to the index page, which the
        // route table below relies on; the records test turns them on again for itself.
        world.settings.HostDailyRecords = 0;
        ASSERT_TRUE(host.startAndWait());
        port = host.port();
    }
    HostWorld world;
    // The host is built from world.log.folder, so world has to stay declared above it: members are
    // initialised in the order of their declaration and destroyed in reverse.
    WebHost host{world.log.folder};
    int port = 0;
};

// Walks one table of requests against a host that has both an admin and a host password. Each case
// is a connection of its own, so a row depends on no reply before it, only on the two passwords
// set first.
TEST_F(HostWebTest, RoutesAnswerAsTheirPagesDo) {
    host.setAdminPassword("a");
    host.setHostPassword("h");
    const std::string admin = basic_auth("admin", "a");
    const std::string hostPlayer = basic_auth("host", "h");
    struct Case {
        const char* request; // method and target
        // Zero or more complete header lines, each with its own line end, because the loop puts
        // the blank line that closes the request straight after them.
        std::string headers;
        const char* status;
        const char* part; // a text the reply holds
    };
    // The rows also fix some rules: paths match in either letter case, an unknown path goes to the
    // index page, but one ending in /admin.html still asks for credentials. The to_admin and
    // to_host targets accept only the login they name: admin on to_host=1 gets 401, on to_admin=1
    // a redirect to the page.
    const Case cases[] = {
        {"GET /", "", "HTTP/1.1 302 Found", "Location: index.html\r\n"},
        {"GET /no/such/page", "", "HTTP/1.1 302 Found", "Location: index.html\r\n"},
        {"HEAD /index.html", "", "HTTP/1.1 405 Method Not Allowed", "Connection: close"},
        {"GET /INDEX.HTML", "", "HTTP/1.1 200 OK", "Pro Vetrki 2 - Game info page"},
        {"GET /admin.html", "", "HTTP/1.1 401 Not authorized",
         "WWW-Authenticate: Basic realm=\"Pro Vetrki 2\""},
        {"GET /admin.html", basic_auth("admin", "wrong"), "HTTP/1.1 401 Not authorized", ""},
        {"GET /players/admin.html", "", "HTTP/1.1 401 Not authorized", ""},
        {"GET /admin.html", admin, "HTTP/1.1 200 OK", "Pro Vetrki 2 - Game admin page"},
        {"GET /admin.html", hostPlayer, "HTTP/1.1 200 OK", "Pro Vetrki 2 - Game host page"},
        {"GET /Admin.html&to_host=1", admin, "HTTP/1.1 401 Not authorized", ""},
        {"GET /Admin.html&to_admin=1", admin, "HTTP/1.1 302 Found", "Location: admin.html\r\n"},
        {"GET /Admin.html&to_admin=1", hostPlayer, "HTTP/1.1 401 Not authorized", ""},
        {"GET /Admin.html&to_host=1", hostPlayer, "HTTP/1.1 302 Found", "Location: admin.html"},
        {"GET /records.html?a=1", "", "HTTP/1.1 302 Found", "Location: index.html\r\n"},
        {"GET /refresh.html?id=00000001", "", "HTTP/1.1 401 Not authorized", ""},
        {"GET /refresh.html?id=00000001", admin, "HTTP/1.1 200 OK", "\r\n\r\n0\n\n\n"},
        {"GET /info.json", "", "HTTP/1.1 200 OK", "Content-Type: application/json; charset=utf-8"},
        {"GET /players", "", "HTTP/1.1 200 OK", "Content-Type: text/plain; charset=utf-8"},
        {"POST /info.json", "Content-Length: 0\r\n", "HTTP/1.1 200 OK",
         "\"Version\": \"v1.9.3 XP\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + c.headers);
        const WebReply r = web_exchange(
            host, port,
            std::string(c.request) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.headers + "\r\n");
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.has(c.part)) << r.head << r.body;
        // web_exchange sets closed only when the host ends the connection; if its time limit runs
        // out first, closed stays false and this fails.
        EXPECT_TRUE(r.closed);
        if (r.status == "HTTP/1.1 200 OK") {
            EXPECT_TRUE(r.has("X-Content-Type-Options: nosniff\r\n"));
            EXPECT_TRUE(r.has("X-Frame-Options: DENY\r\n"));
        }
    }
}

// With neither an admin nor a host password there is nothing to log in with, so the private page
// redirects to the index instead of asking with a 401.
TEST_F(HostWebTest, WithoutPasswordsThePrivatePagesAreNotOffered) {
    const WebReply page = web_get(host, port, "/admin.html");
    EXPECT_EQ(page.status, "HTTP/1.1 302 Found");
    EXPECT_TRUE(page.has("Location: index.html"));
    EXPECT_FALSE(web_get(host, port, "/index.html").has("ENTER ADMIN/HOST PAGE"));
    // From here on the same host is locked by a game password, so checks of the open host have to
    // stand above this line.
    host.setGamePassword("secret");
    const WebReply locked = web_get(host, port, "/index.html");
    EXPECT_TRUE(locked.has("<title>Pro Vetrki 2 - Host info page</title>")) << locked.body;
    EXPECT_TRUE(locked.has("Game in this Pro Vetrki 2 host is password protected."));
    // The whole body is compared, not a part of it, so any game detail added to the locked reply
    // would fail here.
    EXPECT_EQ(web_get(host, port, "/info.json").body,
              "{\n\t\"Host\": \"This game is password protected.\"}");
    EXPECT_EQ(web_get(host, port, "/players").body, "");
}

TEST_F(HostWebTest, TheRecordsPageGoesBackWhereItCameFrom) {
    world.settings.HostDailyRecords = 1;
    const WebReply page = web_get(host, port, "/Records.html");
    EXPECT_EQ(page.status, "HTTP/1.1 200 OK");
    const size_t none = page.body.find("-- No records --");
    EXPECT_NE(none, std::string::npos);
    // The second search starts one character after the first hit, so it proves the text stands on
    // the page exactly once.
    EXPECT_EQ(page.body.find("-- No records --", none + 1), std::string::npos);
    EXPECT_NE(page.body.find("<A HREF = \"Index.html\">BACK TO HOST INFO PAGE</A>"),
              std::string::npos);
    // The query decides the way back: with a=1 the link leads to the admin page, without it to the
    // index page.
    EXPECT_NE(web_get(host, port, "/Records.html?a=1")
                  .body.find("<A HREF = \"Admin.html\">BACK TO HOST INFO PAGE</A>"),
              std::string::npos);
    // No outside picture without a web-service host.
    EXPECT_EQ(page.body.find("<img"), std::string::npos);
    EXPECT_NE(web_get(host, port, "/index.html").body.find("HOST'S DAILY RECORD FISH"),
              std::string::npos);
}

// The same texts go out in three forms, and each has its own rule: HTML turns markup into
// references, the plain list leaves names as they are, and JSON escapes only what would end its
// string.
TEST_F(HostWebTest, MarkupInNamesAndTheHelloTextIsShownAsText) {
    world.settings.MaxNetworkPlayers = 3 * 40 + 1; // above the host's limit of 31
    host.helloText = "<script>alert(1)</script> & \"friends\"";
    host.addLocalPlayer(CLIENT_KIND_HOST, "<img src=x onerror=alert(2)>", 0, true, "");
    HostPeer peer;
    ASSERT_TRUE(peer.connect(port, 2));
    ASSERT_TRUE(peer.join(host, "<b>Kiiski</b>"));
    const WebReply info = web_get(host, port, "/index.html");
    EXPECT_EQ(info.body.find("<script>alert"), std::string::npos);
    EXPECT_EQ(info.body.find("<img src=x"), std::string::npos);
    EXPECT_EQ(info.body.find("<b>Kiiski"), std::string::npos);
    EXPECT_NE(info.body.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;friends&quot;"),
              std::string::npos);
    EXPECT_NE(info.body.find("&lt;b&gt;Kiiski&lt;/b&gt;"), std::string::npos);
    // The one player is the local host player, and the one waiting is Kiiski, who has joined but
    // is not in the game. The 121 asked for in the settings is shown as 31.
    EXPECT_NE(info.body.find("1 / 31 (1 waiting)"), std::string::npos) << info.body;
    // The plain player list is text, never a page.
    const WebReply players = web_get(host, port, "/players");
    EXPECT_TRUE(players.has("Content-Type: text/plain"));
    // Here the markup stays raw on purpose: the reply is text/plain, so references would show up
    // as part of the name.
    EXPECT_NE(players.body.find("] <b>Kiiski</b> (0 min)\n"), std::string::npos) << players.body;
    const WebReply json = web_get(host, port, "/info.json");
    // Angle brackets and the ampersand pass unchanged, while each quote mark gets a backslash
    // before it.
    EXPECT_NE(json.body.find("\"Description\": \"<script>alert(1)</script> & \\\"friends\\\"\""),
              std::string::npos)
        << json.body;
    EXPECT_NE(json.body.find("\"PlayersWaiting\": 1,"), std::string::npos);
}

// The player list as a joining player's host list reads it: numbered names,
// the hosting player first, the waiting ones after their header.
TEST_F(HostWebTest, ThePlayersPageIsTheListAJoiningPlayerReads) {
    world.settings.MaxNetworkPlayers = 3 * 40 + 1;
    host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
    // A connection that says nothing yet, and a look at the site: the
    // players' connections then have numbers other than their slots, however
    // soon the site's own connection is gone.
    RawPeer quiet;
    ASSERT_TRUE(quiet.connect(port, 4));
    EXPECT_TRUE(web_get(host, port, "/info.json").has("\"PlayerList\""));
    HostPeer ahven, kiiski;
    ASSERT_TRUE(ahven.connect(port, 2));
    ASSERT_TRUE(ahven.join(host, "Ahven"));
    ASSERT_TRUE(kiiski.connect(port, 3));
    ASSERT_TRUE(kiiski.join(host, "Kiiski"));
    // Moves Ahven above the waiting header; Kiiski is left with inGame unset and so is listed
    // below it with his waiting time.
    host.client(ahven.slot)->inGame = 1;
    // The connection numbers are read from the host, not written as constants, since they depend
    // on how many connections came before.
    const std::string a = std::to_string(host.client(ahven.slot)->connectionId);
    const std::string k = std::to_string(host.client(kiiski.slot)->connectionId);

    const WebReply players = web_get(host, port, "/players");
    EXPECT_EQ(players.body,
              "[0] Host\n[" + a + "] Ahven\n---- Waiting: ----\n[" + k + "] Kiiski (0 min)\n");
    NetworkGameInfo row;
    const std::string reply = players.head + players.body;
    // The reader takes the raw reply, headers included, so head and body are joined again before
    // the call.
    ASSERT_EQ(host_player_page_read(&row, reply.data(), static_cast<int32_t>(reply.size())),
              HOST_PAGE_READ);
    // The reader drops the bracketed numbers and turns the waiting header into an empty entry, so
    // the four lines of the list give four texts and the gap marks where the waiting ones begin.
    EXPECT_EQ(row.playerTexts, (std::vector<std::string>{"Host", "Ahven", "", "Kiiski (0 min)"}));
    EXPECT_NE(web_get(host, port, "/index.html")
                  .body.find("[0] Host<br>[" + a + "] Ahven<br>---- Waiting: ----<br>"),
              std::string::npos);
    // info.json gives each player the number the lists show.
    ASSERT_NE(a, std::to_string(ahven.slot));
    const std::string info = web_get(host, port, "/info.json").body;
    EXPECT_NE(info.find("\"Name\": \"Host\",\n\t\t\t\"id\": 0\n"), std::string::npos) << info;
    // The line feed after the number belongs to the search: without it an id of 3 would also match
    // 31.
    EXPECT_NE(info.find("\"Name\": \"Ahven\",\n\t\t\t\"id\": " + a + "\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find("\"Name\": \"Kiiski (0 min)\",\n\t\t\t\"id\": " + k + "\n"),
              std::string::npos)
        << info;
}

// A post must pass three checks: the login, the session id from the page's form, and the Origin
// when one is sent. Refused posts come first and must leave no trace, then accepted ones are
// followed into the chat and out through the poll.
TEST_F(HostWebTest, APostNeedsItsPagesSessionAndThisHostsOrigin) {
    host.setAdminPassword("a");
    const std::string admin = basic_auth("admin", "a");
    const WebReply page = web_get(host, port, "/admin.html", admin);
    const std::string session = page_session(page);
    // page_session gives an empty string when the form field is not found, so the length check
    // also stops the test before it posts with no session.
    ASSERT_EQ(session.size(), 8u) << page.body;
    EXPECT_NE(page.body.find("refresh.html?id='+pvSession"), std::string::npos);
    EXPECT_NE(page.body.find("var pvSession='" + session + "'"), std::string::npos);
    // The result is dropped on purpose: the call takes away the lines gathered so far, so that the
    // check after the refused posts sees only what those posts caused.
    host.lines();

    // Another site's form: no session field, or a foreign origin.
    EXPECT_EQ(web_post(host, port, "/admin.html", admin, "c=%2Fexit").status,
              "HTTP/1.1 403 Forbidden");
    // Login and session are both right here, so only the foreign origin can cause the 403. The
    // next post turns it round: a right session with a wrong password gives 401.
    EXPECT_EQ(web_post(host, port, "/admin.html", admin + "Origin: http://evil.example\r\n",
                       "c=%2Fexit&s=" + session)
                  .status,
              "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(
        web_post(host, port, "/admin.html", basic_auth("admin", "b"), "c=x&s=" + session).status,
        "HTTP/1.1 401 Not authorized");
    EXPECT_TRUE(host.lines().empty());

    // Its own page: the line goes to the chat as the WEB-admin's.
    const WebReply sent =
        web_post(host, port, "/admin.html", admin + "Origin: http://127.0.0.1\r\n",
                 "c=hello+world+%26+%3Cfriends%3E&s=" + session);
    EXPECT_EQ(sent.status, "HTTP/1.1 302 Found");
    EXPECT_TRUE(sent.has("Location: admin.html"));
    // The form decoding is undone in full: each plus becomes a space, %26 an ampersand, %3C and
    // %3E the angle brackets.
    EXPECT_TRUE(host.hasLine("WEB-admin|hello world & <friends>"));
    // Finnish letters come as Latin-1 bytes, other letters as references.
    EXPECT_EQ(
        web_post(host, port, "/admin.html", admin, "c=%E4%26%231040%3B%26%23x44f%3B&s=" + session)
            .status,
        "HTTP/1.1 302 Found");
    // The post holds byte E4, then the reference 1040 in decimal and 44f in hexadecimal. Each
    // becomes one byte of the host's own character set: 84, B0 and EF.
    EXPECT_TRUE(host.hasLine("WEB-admin|\x84\xB0\xEF"));
    // Line feeds, typed or as references, start no line of their own.
    EXPECT_EQ(web_post(host, port, "/admin.html", admin,
                       "c=a%0D%0A%5B01.01.2026+10%3A00%5D+b%26%2310%3Bc%1B&s=" + session)
                  .status,
              "HTTP/1.1 302 Found");
    // Traced through: the typed CR LF after a vanishes, the plus signs become spaces, the
    // reference to character 10 becomes a space between b and c, and the control byte 1B is
    // dropped. Otherwise the bracketed date could pass for the start of a new chat line.
    EXPECT_TRUE(host.hasLine("WEB-admin|a[01.01.2026 10:00] b c"));
    // An empty line posts nothing and still goes back to the page.
    EXPECT_EQ(web_post(host, port, "/admin.html", admin, "c=&s=" + session).status,
              "HTTP/1.1 302 Found");
    EXPECT_TRUE(host.lines().empty());

    // The poll brings the line, encoded, to the admin page only.
    const WebReply poll = web_get(host, port, "/refresh.html?id=" + session, admin);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // first line of a poll is 1 for a live session and 0 for one the host does not know.
    EXPECT_EQ(poll.body.rfind("1\n", 0), 0u) << poll.body;
    EXPECT_NE(poll.body.find("<p class=\"name\">WEB-admin</p><p class=\"text\">hello world &amp; "
                             "&lt;friends&gt;</p>"),
              std::string::npos)
        << poll.body;
    // Seen once, it does not come again; the info part stays empty.
    const WebReply again = web_get(host, port, "/refresh.html?id=" + session, admin);
    EXPECT_EQ(again.body, "1\n&nbsp;\n\n") << again.body;
}

TEST_F(HostWebTest, SessionsLiveWhilePolledAndGoAfterAMinuteIdle) {
    host.setAdminPassword("a");
    const std::string admin = basic_auth("admin", "a");
    // The clock stands still from here and moves only by the steps below, so the real time the
    // requests take cannot push a session over its limit.
    platform::clock_set_manual(true, platform::clock_now_us());
    const std::string session = page_session(web_get(host, port, "/admin.html", admin));
    ASSERT_EQ(host.webServer()->sessions().size(), 1u);
    const std::string poll = "/refresh.html?id=" + session;
    platform::clock_advance_us(59000 * 1000LL);
    EXPECT_EQ(web_get(host, port, poll, admin).body.substr(0, 2), "1\n");
    // The second step makes 118 seconds since the page was opened, well past a minute, yet the
    // session lives because the first poll restarted its idle time.
    platform::clock_advance_us(59000 * 1000LL);
    EXPECT_EQ(web_get(host, port, poll, admin).body.substr(0, 2), "1\n");
    // One millisecond more than a minute since the last poll.
    platform::clock_advance_us(60001 * 1000LL);
    // Any request sweeps the idle session away.
    web_get(host, port, "/info.json");
    EXPECT_TRUE(host.webServer()->sessions().empty());
    // The credentials are still right, so the poll is answered and not refused; the 0 alone tells
    // the page that its session is gone.
    EXPECT_EQ(web_get(host, port, poll, admin).body, "0\n\n\n");
    // The manual clock is a setting of the whole process, not of the fixture, so it is given back
    // for the tests that follow.
    platform::clock_set_manual(false);
}

// Ten connections from 127.0.0.<from> that never speak, then one more:
// whether the host refused that one, as it refuses an attacker's.
bool eleventh_silent_refused(GameServer& host, int port, int from) {
    // Holds the connections open until the function returns; a peer that went out of scope earlier
    // would no longer count against its address.
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 11; ++i) {
        const int32_t before = host.lanServer()->connectionCount();
        peers.push_back(std::make_unique<RawPeer>());
        if (!peers.back()->connect(port, from)) return false;
        // Waiting until each of the first ten is counted makes sure the last one meets ten open
        // connections. The eleventh is not waited for, as a refused connection may never be
        // counted.
        if (i < 10 &&
            !wait_until([&] { return host.lanServer()->connectionCount() == before + 1; }))
            return false;
    }
    return peers.back()->seesClose(300);
}

// Three ways are tried, each from an address of its own (40, 41 and 42), so the connections or a
// ban from one cannot decide the next.
TEST_F(HostWebTest, AnAuthorisedViewIsExemptFromAttackLimitsOnlyWhileItLasts) {
    host.setAdminPassword("a");
    const std::string admin = basic_auth("admin", "a");
    platform::clock_set_manual(true, platform::clock_now_us());
    // A page left open polls, and its address stays exempt past the minute.
    const std::string session = page_session(web_get(host, port, "/admin.html", admin, 40));
    // Three polls 50 seconds apart carry the view to 150 seconds, while no gap between them
    // reaches a minute.
    for (int i = 0; i < 3; ++i) {
        platform::clock_advance_us(50000 * 1000LL);
        EXPECT_EQ(web_get(host, port, "/refresh.html?id=" + session, admin, 40).body.substr(0, 2),
                  "1\n");
    }
    EXPECT_FALSE(eleventh_silent_refused(host, port, 40));
    // A page closed a minute ago no longer is.
    web_get(host, port, "/admin.html", admin, 41);
    platform::clock_advance_us(60001 * 1000LL);
    EXPECT_TRUE(eleventh_silent_refused(host, port, 41));
    EXPECT_TRUE(world.log.has("Net Attack BAN (1), IP: 127.0.0.41"));
    // Nor is an address once its credentials stop opening the page.
    web_get(host, port, "/admin.html", admin, 42);
    // The clock is not moved between the two requests, so it is the failed login that ends the
    // exemption and not the passing of time.
    EXPECT_EQ(web_get(host, port, "/admin.html", basic_auth("admin", "old"), 42).status,
              "HTTP/1.1 401 Not authorized");
    EXPECT_TRUE(eleventh_silent_refused(host, port, 42));
    platform::clock_set_manual(false);
}

TEST_F(HostWebTest, ResultLogsAnswerThePinAndFiveWrongOnesBlockTheAddress) {
    world.settings.PlayLogFile = 1;
    // The log paths have to be set before the competition is written, and the queries below read
    // it back from there.
    play_log_set_paths();
    ResultCompetition c;
    c.lake = "Ahvenlampi";
    c.gameTypeName = "Normal";
    // Only the JSON log is written, which is why the text query below finds no competitions
    // although its PIN is right.
    resultlog_write_json(c, ResultLogTime{1, 3, 2026, 10, 0});
    world.settings.setResultLogPin("k4la");
    const WebReply good = web_get(host, port, "/results.json?&pin=k4la&count=5&since=", "", 2);
    // A begin time as a browser may encode it.
    const WebReply since =
        web_get(host, port, "/results.txt?pin=k4la&since=28022026%3B23%3A00", "", 2);
    EXPECT_EQ(since.body, "No competitions.") << "a text query finds no text day file";
    EXPECT_TRUE(since.has("200 OK"));
    EXPECT_TRUE(good.has("Content-Type: application/json; charset=utf-8")) << good.head;
    EXPECT_NE(good.body.find("\"Lake\": \"Ahvenlampi\""), std::string::npos) << good.body;
    // All five wrong guesses are still answered as wrong, the fifth included; only the request
    // after them meets the block.
    for (int i = 0; i < 5; ++i) {
        const WebReply wrong =
            web_get(host, port, "/results.txt?pin=guess" + std::to_string(i), "", 3);
        EXPECT_EQ(wrong.body, "Incorrect result log pin code.");
        EXPECT_TRUE(wrong.has("Content-Type: text/plain"));
    }
    // Blocked now, even with the right PIN; another address is not.
    EXPECT_EQ(web_get(host, port, "/results.json?pin=k4la", "", 3).status,
              "HTTP/1.1 429 Too Many Requests");
    // Address 2 has used only the right PIN, so its request shows that the count is kept per
    // address.
    EXPECT_EQ(web_get(host, port, "/results.json?pin=k4la", "", 2).status, "HTTP/1.1 200 OK");
    // No log line carries a PIN.
    EXPECT_FALSE(world.log.has("k4la"));
    // The five wrong PINs all begin with this text, so one search covers them.
    EXPECT_FALSE(world.log.has("guess"));
    // The folder path is a global that outlives the fixture, so it is cleared for the tests that
    // follow.
    g_resultLogsFolder[0] = 0;
}

TEST_F(HostWebTest, RequestsTheTransportCannotServeGet400) {
    const std::string cases[] = {
        "POST /admin.html HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
        "POST /admin.html HTTP/1.1\r\nContent-Length: 12ab\r\n\r\n",
        "POST /admin.html HTTP/1.1\r\ncontent-length: 99999999999\r\n\r\n",
        "GET /" + std::string(5200, 'a'),
    };
    // The three lengths are negative, followed by letters, and too large for 32 bits, the last
    // under a lower-case header name. The fourth request never ends its first line, so the host
    // must refuse it by its size instead of waiting for the rest.
    for (const std::string& request : cases) {
        // Only the first 60 characters go into the trace, or the long target would fill the
        // failure message.
        SCOPED_TRACE(request.substr(0, 60));
        const WebReply r = web_exchange(host, port, request);
        EXPECT_EQ(r.status, "HTTP/1.1 400 Bad Request");
        EXPECT_TRUE(r.closed);
    }
}

} // namespace
