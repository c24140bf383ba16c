// The web-request waiting screen played from the main menu against the
// service double on loopback: a request sent and read, a reader that chains
// a second request, a cancel by Esc, the countdown that is the client's own
// silence limit, the failure question whose yes runs the request again, a
// whole reply on a connection the server keeps open, a 500 with a good
// body, 20,000 host-list rows read over several frames, a host that lists
// itself, and downloads: a slow long one with its progress, a chunked one.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../net/net_test_support.h"
#include "../online/service_double.h"
#include "core/additional_game_data_file.h"
#include "core/sha1.h"
#include "core/system.h"
#include "menus/frontend/question_dialog.h"
#include "menus/online/additional_data_downloads.h"
#include "menus/online/host_list_menu_requests.h"
#include "menus/online/http_wait_screen.h"
#include "net/tcp_client.h"
#include "online/host_list.h"
#include "online/host_list_requests.h"
#include "online/http_client.h"
#include "online/http_request.h"
#include "online/network_game_info.h"
#include "program_road.h"
#include "ui/widgets/table_view.h"

namespace {

constexpr const char* LIST_PAGE = "http://127.0.0.1/provetrki2/VT_hostlist/VT_hostlist.php";

struct ReaderLog {
    std::vector<std::string> replies; // "<none>" for a call without a reply
    int chainLeft = 0;                // further requests to ask for
};

int record_reply(void* argument, const char* reply, int32_t length) {
    auto* log = static_cast<ReaderLog*>(argument);
    log->replies.push_back(reply ? std::string(reply, static_cast<size_t>(length)) : "<none>");
    if (!reply) return 0;
    if (log->chainLeft > 0) {
        --log->chainLeft;
        g_httpClient->clearParams();
        g_httpClient->addParam("operation", "refresh");
        g_httpRequest.requestAgain = true;
    }
    return http_reply_status_ok(http_reply_body(reply)) ? 1 : 0;
}

class HttpWaitRoad : public ProgramRoad {
protected:
    // What a network screen does before it goes to the waiting screen.
    void request(int port, ReaderLog* log, const char* operation = "list") {
        g_httpRequest = HttpRequest();
        g_httpRequest.host = "127.0.0.1";
        g_httpRequest.port = port;
        g_httpRequest.path = LIST_PAGE;
        g_httpRequest.method = HTTP_POST;
        g_httpRequest.waitText = "Loading host list, please wait..";
        g_httpRequest.reader = record_reply;
        g_httpRequest.readerArgument = log;
        g_httpRequest.successState = MENU_SINGLE_PLAYER;
        g_httpRequest.failureState = MENU_SETTINGS;
        g_httpClient->clearParams();
        g_httpClient->addParam("operation", operation);
        g_httpClient->addParam("ver", "v1.9.3 XP");
        g_menuMachine->currentState->goToState(MENU_HTTP_CONNECT);
    }
    // Frames while the machine stays in the state (bounded); the state left to.
    int32_t frames_while(int32_t id, int limit = 3000) {
        for (int i = 0; i < limit && current() == id && !HasFatalFailure(); ++i)
            frame();
        return current();
    }
    // Frames until the state has been entered and runs, noting each state seen.
    void run_tracing(int32_t id, std::vector<int32_t>* trace, int limit = 3000) {
        for (int i = 0; i < limit && !running(id) && !HasFatalFailure(); ++i) {
            if (trace->empty() || trace->back() != current()) trace->push_back(current());
            frame();
        }
        ASSERT_TRUE(running(id)) << "at " << current();
    }
};

TEST_F(HttpWaitRoad, SendsTheRequestHandsTheReplyToTheReaderAndGoesOn) {
    // The service takes a second, so that the waiting screen is seen between
    // frames however many steps a loaded machine runs in one.
    ServiceDouble services("delay", 1.0);
    ASSERT_GT(services.port, 0);
    start_to_main_menu();
    ReaderLog log;
    request(services.port, &log);
    run_until(MENU_HTTP_CONNECT);
    picture("http_wait_01_waiting.png");
    run_until(MENU_SINGLE_PLAYER);
    ASSERT_EQ(log.replies.size(), 1u);
    EXPECT_EQ(log.replies[0].rfind("HTTP/1.0 200 OK", 0), 0u) << log.replies[0];
    EXPECT_NE(log.replies[0].find("status=ok"), std::string::npos);
    EXPECT_EQ(services.count("list"), 1u);
}

TEST_F(HttpWaitRoad, AReaderChainsTheNextRequestThroughTheSameScreen) {
    ServiceDouble services;
    start_to_main_menu();
    ReaderLog log;
    log.chainLeft = 1;
    request(services.port, &log, "register");
    std::vector<int32_t> trace;
    run_tracing(MENU_SINGLE_PLAYER, &trace);
    ASSERT_EQ(log.replies.size(), 2u);
    EXPECT_EQ(services.count("register"), 1u);
    EXPECT_EQ(services.count("refresh"), 1u) << "the second request is the reader's";
    // Between the two requests the screen only re-entered itself.
    trace.pop_back(); // the success state, entering
    for (int32_t id : trace)
        EXPECT_TRUE(id == MENU_MAIN || id == MENU_HTTP_CONNECT) << id;
}

TEST_F(HttpWaitRoad, EscCancelsAHangingRequestThroughTheClosingQuestion) {
    ServiceDouble services("never");
    start_to_main_menu();
    ReaderLog log;
    request(services.port, &log);
    run_until(MENU_HTTP_CONNECT);
    frames(30);
    EXPECT_EQ(current(), MENU_HTTP_CONNECT) << "a server that keeps quiet keeps the screen";
    key(27);
    EXPECT_EQ(frames_while(MENU_HTTP_CONNECT), MENU_QUESTION);
    run_until(MENU_SETTINGS);
    EXPECT_TRUE(log.replies.empty()) << "a cancel never calls the reader";
    EXPECT_FALSE(http_wait_teardown_pending());
}

// The countdown is the client's silence limit: Esc waits while it runs, and
// at zero the request fails (the failure question) without a cancel.
TEST_F(HttpWaitRoad, WithTheCountdownEscWaitsAndTheRequestEndsAtZero) {
    ServiceDouble services("never");
    start_to_main_menu();
    ReaderLog log;
    // Timed from before the request, so that frames slow to come on a busy
    // machine cannot shorten what the countdown seems to take.
    const uint32_t start = millisecond_clock();
    request(services.port, &log);
    http_wait_set_result_texts(true, "Connect to server failed.", "Try again?");
    g_httpRequest.timeoutSeconds = 3;
    g_httpRequest.cancelAfterCountdown = true;
    run_until(MENU_HTTP_CONNECT);
    menu* m = g_currentMenu;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->get_item(1)->visible, 0);
    key(27);
    frames(5);
    EXPECT_EQ(current(), MENU_HTTP_CONNECT) << "Esc is ignored while the countdown runs";
    const uint32_t until = millisecond_clock() + 1300;
    while (millisecond_clock() < until && !HasFatalFailure())
        frame();
    picture("http_wait_02_countdown.png");
    EXPECT_EQ(frames_while(MENU_HTTP_CONNECT, 20000), MENU_QUESTION);
    EXPECT_GE(millisecond_clock() - start, 2500u) << "not before the countdown ran out";
    run_until(MENU_QUESTION);
    EXPECT_EQ(question_texts[0], "Connect to server failed.");
    ASSERT_EQ(log.replies.size(), 1u);
    EXPECT_EQ(log.replies[0], "<none>");
    key(27);
    run_until(MENU_SETTINGS);
}

TEST_F(HttpWaitRoad, AFailureAsksAndYesRunsTheRequestAgain) {
    ServiceDouble services("silent");
    start_to_main_menu();
    ReaderLog log;
    request(services.port, &log);
    http_wait_set_result_texts(true, "Getting host list from network failed.", "Try again?");
    EXPECT_EQ(frames_while(MENU_MAIN), MENU_HTTP_CONNECT);
    EXPECT_EQ(frames_while(MENU_HTTP_CONNECT), MENU_QUESTION);
    run_until(MENU_QUESTION);
    picture("http_wait_04_failure_question.png");
    EXPECT_EQ(question_texts[0], "Getting host list from network failed.");
    ASSERT_EQ(log.replies.size(), 1u);
    EXPECT_EQ(log.replies[0], "<none>");
    key(13); // yes
    run_until(MENU_HTTP_CONNECT);
    EXPECT_EQ(frames_while(MENU_HTTP_CONNECT), MENU_QUESTION);
    run_until(MENU_QUESTION);
    EXPECT_EQ(log.replies.size(), 2u);
    EXPECT_EQ(services.count("list"), 2u);
    key(27); // no
    run_until(MENU_SETTINGS);
}

// A server that answers whole but never closes: the reply is read as soon
// as its length is in, not after a time-out.
TEST_F(HttpWaitRoad, AWholeReplyOnAnOpenConnectionIsReadAtOnce) {
    ServiceDouble services("keepopen");
    start_to_main_menu();
    ReaderLog log;
    request(services.port, &log);
    g_httpRequest.timeoutSeconds = 600; // a time-out could not pass for an answer
    run_until(MENU_SINGLE_PLAYER);
    ASSERT_EQ(log.replies.size(), 1u);
    EXPECT_NE(log.replies[0].find("status=ok"), std::string::npos) << log.replies[0];
}

// A 500 whose body says "status=ok" is a failure: the reader gets nothing.
TEST_F(HttpWaitRoad, AFailingStatusIsNoReplyHoweverGoodItsBody) {
    ServiceDouble services("status500");
    start_to_main_menu();
    ReaderLog log;
    request(services.port, &log);
    run_until(MENU_SETTINGS);
    ASSERT_EQ(log.replies.size(), 1u);
    EXPECT_EQ(log.replies[0], "<none>");
    EXPECT_EQ(services.count("list"), 1u);
}

} // namespace

namespace {

// Points the host-list address at the double.
void use_host_list(const ServiceDouble& services) {
    ServiceAddresses& s = g_settings->services;
    std::snprintf(s.netHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    s.netHostPort = services.port;
    std::snprintf(s.netHostPage, SERVICE_TEXT_SIZE, "%s", LIST_PAGE);
    s.serviceLocated = 1;
}

// 20,000 rows in name order come through the menus, read over several
// frames, sorted, and all in the table.
TEST_F(HttpWaitRoad, ALongSortedListIsReadInStepsAndShownWhole) {
    ServiceDouble services("ok", 1.0, {"--rows", "20000"});
    ASSERT_GT(services.port, 0);
    start_to_main_menu();
    use_host_list(services);
    g_joinLocalGame = false;
    g_joinInternetGame = true;
    ASSERT_TRUE(host_list_request(HOST_LIST_KIND_CLIENT));
    g_menuMachine->currentState->goToState(MENU_HTTP_CONNECT);
    run_until(MENU_HTTP_CONNECT);
    int readingFrames = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (current() == MENU_HTTP_CONNECT && !HasFatalFailure() &&
           std::chrono::steady_clock::now() < end) {
        frame();
        if (g_httpRequest.readAgain) ++readingFrames;
    }
    EXPECT_GT(readingFrames, 1) << "the list is read a slice per frame";
    ASSERT_EQ(current(), MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    ASSERT_EQ(g_fetchedHostList.size(), 20000u);
    EXPECT_STREQ(g_fetchedHostList.front()->hostName, "Host 00000");
    EXPECT_STREQ(g_fetchedHostList[12345]->hostName, "Host 12345");
    EXPECT_STREQ(g_fetchedHostList.back()->hostName, "Host 19999");
    run_until(MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    ASSERT_NE(g_hostListTable, nullptr);
    EXPECT_EQ(g_hostListTable->rowCount, 20000);
    picture("http_wait_06_long_host_list.png");
    key(27);
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    fetched_host_list_clear();
}

// A program that hosts and lists its game sees its own row, and the list
// counts as fetched even when the service leaves out its "ok" line; a
// player who hosts nothing is told the fetch failed.
TEST_F(HttpWaitRoad, AHostThatListsItselfSeesItsOwnRow) {
    ServiceDouble services("nostatus");
    ASSERT_GT(services.port, 0);
    start_to_main_menu();
    use_host_list(services);
    g_joinLocalGame = false;
    g_joinInternetGame = true;
    g_settings->ServerPort = free_tcp_udp_port();
    ASSERT_GT(g_settings->ServerPort, 0);
    g_gameServer = new GameServer(false, false);
    g_gameServer->start();
    g_gameServer->setHostListing(false);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (services.count("register") == 0 && !HasFatalFailure() &&
           std::chrono::steady_clock::now() < end) {
        g_gameServer->update();
        frame();
    }
    frames(20);
    ASSERT_EQ(services.count("register"), 1u);
    for (bool hosting : {true, false}) {
        SCOPED_TRACE(hosting ? "hosting" : "not hosting");
        if (!hosting) {
            delete g_gameServer;
            g_gameServer = nullptr;
        }
        ASSERT_TRUE(host_list_request(HOST_LIST_KIND_CLIENT));
        g_menuMachine->currentState->goToState(MENU_HTTP_CONNECT);
        run_until(MENU_HTTP_CONNECT);
        EXPECT_NE(frames_while(MENU_HTTP_CONNECT), MENU_HTTP_CONNECT);
        if (hosting) {
            ASSERT_EQ(current(), MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
            ASSERT_EQ(g_fetchedHostList.size(), 1u);
            EXPECT_EQ(g_fetchedHostList[0]->port, g_gameServer->getPort());
            run_until(MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
            ASSERT_NE(g_hostListTable, nullptr);
            EXPECT_EQ(g_hostListTable->rowCount, 1);
            key(27);
            run_until(MENU_LAN_CLIENT_SELECT_HOST);
        } else {
            EXPECT_EQ(current(), MENU_QUESTION) << "the try-again question";
            key(27);
            run_until(MENU_LAN_CLIENT_SELECT_HOST);
        }
    }
    fetched_host_list_clear();
}

} // namespace

namespace {

// A host on this machine lists its game publicly on the double; the
// player's program, asking for internet games, sees the row, and asking
// for local-network games does not.
TEST_F(HttpWaitRoad, APlayerSeesTheRowAHostListedOnTheService) {
    // Every answer takes a second: the waiting screen is seen between frames.
    ServiceDouble services("delay", 1.0);
    ASSERT_GT(services.port, 0);
    start_to_main_menu();
    ServiceAddresses& s = g_settings->services;
    std::snprintf(s.netHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    s.netHostPort = services.port;
    std::snprintf(s.netHostPage, SERVICE_TEXT_SIZE, "%s", LIST_PAGE);
    s.serviceLocated = 1;
    {
        HostList host;
        host.entry.setHostName("Ice bay");
        host.entry.setPort(7777);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (host.state != HOST_LIST_IDLE && !HasFatalFailure() &&
               std::chrono::steady_clock::now() < end) {
            host.step();
            frame();
        }
        ASSERT_EQ(host.state, HOST_LIST_IDLE) << host.statusText;
        host.stop(); // the row stays listed
    }
    for (bool local : {false, true}) {
        g_joinLocalGame = local;
        g_joinInternetGame = !local;
        ASSERT_TRUE(host_list_request(HOST_LIST_KIND_CLIENT));
        EXPECT_EQ(g_httpRequest.successState, MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
        g_menuMachine->currentState->goToState(MENU_HTTP_CONNECT);
        run_until(MENU_HTTP_CONNECT);
        if (!local) picture("http_wait_05_host_list.png");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (current() == MENU_HTTP_CONNECT && !HasFatalFailure() &&
               std::chrono::steady_clock::now() < end)
            frame();
        EXPECT_EQ(current(), MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
        if (!local) {
            ASSERT_EQ(g_fetchedHostList.size(), 1u);
            EXPECT_STREQ(g_fetchedHostList[0]->hostName, "Ice bay");
            EXPECT_EQ(g_fetchedHostList[0]->port, 7777);
        } else {
            EXPECT_TRUE(g_fetchedHostList.empty()) << "a public listing is no local-network game";
        }
        run_until(MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
        ASSERT_NE(g_hostListTable, nullptr);
        EXPECT_EQ(g_hostListTable->rowCount, local ? 0 : 1);
        key(27);
        run_until(local ? MENU_LAN_CLIENT_SELECT_TYPE : MENU_LAN_CLIENT_SELECT_HOST);
    }
    fetched_host_list_clear();
}

// With no host-list address set nothing is prepared, so nothing is sent.
TEST_F(HttpWaitRoad, WithoutAServiceAddressNoListIsAskedFor) {
    start_to_main_menu();
    EXPECT_EQ(g_settings->services.netHost[0], 0);
    EXPECT_EQ(g_settings->services.netLocatorHost[0], 0);
    EXPECT_FALSE(host_list_request(HOST_LIST_KIND_CLIENT));
}

} // namespace

namespace {

std::vector<int32_t> g_hostTold;

void note_download_failed(int32_t value) {
    g_hostTold.push_back(value);
}

class DownloadRoad : public HttpWaitRoad {
protected:
    void SetUp() override {
        HttpWaitRoad::SetUp();
        g_hostTold.clear();
        additional_data_reset();
        char pattern[] = "/tmp/pv2_downloads_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        g_additionalDataSource = AdditionalDataSource();
        for (AdditionalGameDataFile* e : entries)
            delete e;
        std::filesystem::remove_all(folder);
        HttpWaitRoad::TearDown();
    }
    // One announced file: served by the double with the content, announced
    // with the digest of announced.
    void announce(const ServiceDouble& services, const char* name, const std::string& content,
                  const std::string& announced, bool present = false) {
        std::ofstream(services.folder() + "/" + name, std::ios::binary) << content;
        auto* e = new AdditionalGameDataFile();
        e->setFileName(name);
        e->setUrl(name);
        e->setTempPath((folder + "/" + name).c_str());
        SHA1 digest;
        e->setSha1(digest.hexDigestOfText(announced.c_str()));
        e->present = present ? 1 : 0;
        entries.push_back(e);
    }
    void start(const ServiceDouble& services) {
        ServiceAddresses& s = g_settings->services;
        std::snprintf(s.netRecordsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
        s.netRecordsPort = services.port;
        g_additionalDataSource.entries = &entries;
        g_additionalDataSource.sendDownloadFailed = note_download_failed;
        ASSERT_TRUE(additional_data_request(additional_data_next(), 0, 2));
        g_menuMachine->currentState->goToState(MENU_HTTP_CONNECT);
    }
    // The wait texts shown until the machine leaves the waiting screen.
    std::vector<std::string> wait_texts() {
        std::vector<std::string> texts;
        for (int i = 0; i < 4000 && !shown(MENU_HTTP_CONNECT) && !HasFatalFailure(); ++i)
            frame();
        if (!shown(MENU_HTTP_CONNECT)) {
            ADD_FAILURE() << "the waiting screen did not come; at " << current();
            return texts;
        }
        for (int i = 0; i < 4000 && !HasFatalFailure(); ++i) {
            if (shown(MENU_HTTP_CONNECT) &&
                (texts.empty() || texts.back() != g_httpRequest.waitText))
                texts.push_back(g_httpRequest.waitText);
            if (current() != MENU_HTTP_CONNECT && current() != MENU_MAIN) break;
            frame();
        }
        return texts;
    }
    std::string folder;
    std::vector<AdditionalGameDataFile*> entries;
};

TEST_F(DownloadRoad, TwoMissingFilesOfThreeAreFetchedInTurnAndTheHostIsTold) {
    ServiceDouble services;
    ASSERT_GT(services.port, 0);
    start_to_main_menu();
    announce(services, "extra_a.dat", "first file", "first file");
    announce(services, "extra_b.dat", "already here", "already here", true);
    announce(services, "extra_c.dat", std::string(300000, 'c'), std::string(300000, 'c'));
    std::ofstream(folder + "/extra_c.dat") << "stale copy";
    start(services);
    const std::vector<std::string> texts = wait_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("(1/2)"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("(2/2)"), std::string::npos) << texts[1];
    EXPECT_EQ(current(), MENU_LAN_CLIENT_REGISTERING);
    EXPECT_EQ(g_hostTold, std::vector<int32_t>{0});
    EXPECT_TRUE(std::filesystem::exists(folder + "/extra_a.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/extra_b.dat"))
        << "a present file is not fetched";
    EXPECT_EQ(std::filesystem::file_size(folder + "/extra_c.dat"), 300000u);
    EXPECT_EQ(additional_data_next(), nullptr);
}

TEST_F(DownloadRoad, AFileThatIsNotTheAnnouncedOneIsNotKept) {
    ServiceDouble services;
    ASSERT_GT(services.port, 0);
    start_to_main_menu();
    announce(services, "extra_a.dat", "changed on the server", "what the host announced");
    start(services);
    wait_texts();
    EXPECT_EQ(current(), MENU_QUESTION) << "the try-again question";
    EXPECT_EQ(g_hostTold, std::vector<int32_t>{2});
    EXPECT_FALSE(std::filesystem::exists(folder + "/extra_a.dat"));
    key(27);
    // Without a game client registering out goes straight back.
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
}

TEST_F(DownloadRoad, ASlowLongDownloadGoesOnWhileDataFlowsAndShowsItsProgress) {
    // 4 MiB at 200 KB/s takes about 21 s: past the silence limit counted
    // from the connect, which a fixed limit would have failed.
    ServiceDouble services("slow", 1.0, {"--rate", "200000"});
    ASSERT_GT(services.port, 0);
    start_to_main_menu();
    std::string content(4 * 1024 * 1024, 'x');
    for (size_t i = 0; i < content.size(); i += 997)
        content[i] = static_cast<char>('a' + i % 26);
    announce(services, "extra_big.dat", content, content);
    const uint32_t start = millisecond_clock();
    this->start(services);
    run_until(MENU_HTTP_CONNECT);
    bool pictured = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while ((current() == MENU_HTTP_CONNECT || current() == MENU_MAIN) && !HasFatalFailure() &&
           std::chrono::steady_clock::now() < end) {
        frame();
        if (!pictured && g_httpClient && g_httpClient->receivedBytes() > 2 * 1024 * 1024) {
            picture("http_wait_07_download_progress.png");
            pictured = true;
        }
    }
    EXPECT_TRUE(pictured);
    EXPECT_GT(millisecond_clock() - start, HTTP_SILENCE_LIMIT_MS);
    EXPECT_EQ(current(), MENU_LAN_CLIENT_REGISTERING);
    EXPECT_EQ(g_hostTold, std::vector<int32_t>{0});
    EXPECT_EQ(std::filesystem::file_size(folder + "/extra_big.dat"), content.size());
}

TEST_F(DownloadRoad, AChunkedPictureIsStoredWithoutItsFraming) {
    ServiceDouble services("chunked");
    ASSERT_GT(services.port, 0);
    start_to_main_menu();
    std::string picture(70000, '\0');
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(1 + (i * 7 + i / 251) % 255); // CR and LF among them
    announce(services, "ad_picture.pcx", picture, picture);
    start(services);
    wait_texts();
    EXPECT_EQ(current(), MENU_LAN_CLIENT_REGISTERING);
    std::ifstream in(folder + "/ad_picture.pcx", std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, picture);
}

} // namespace
