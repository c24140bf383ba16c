// The host's web site over any request bytes: the request reader, the
// routes, the credentials, the query parameters and POST bodies. The first
// byte says which passwords the host has; the rest is the request as the
// transport hands it up. Every request gets a well-formed reply or none.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/settings.h"
#include "core/timer.h"
#include "fuzz_data_home.h"
#include "host/web/web_request.h"
#include "net/http_request_end.h"
#include "net/net_message.h"
#include "netplay/game_server.h"
#include "netplay/web/host_web_server.h"

namespace {

void check_reply(NetMessage* reply) {
    if (!reply) return;
    if (!reply->raw || !reply->closeAfterSend) std::abort();
    if (reply->payloadLength < 12 || std::memcmp(reply->payload(), "HTTP/1.1 ", 9) != 0)
        std::abort();
    NetMessage::release(reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameServer* host = nullptr;
    static Settings* settings = nullptr;
    if (!host) {
        fuzz_data_home();
        g_realTimer = new Timer();
        g_gameTimer = new Timer();
        settings = new Settings();
        settings->setResultLogPin("k4la");
        g_settings = settings;
        host = new GameServer(true, false);
        host->banFilePath = fuzz_scratch_folder("web_request") + "/ban.dat";
    }
    if (size < 1 || size > 8192) return 0;
    host->setAdminPassword(data[0] & 1 ? "a" : "");
    host->setHostPassword(data[0] & 2 ? "h" : "");
    host->setGamePassword(data[0] & 4 ? "g" : "");
    settings->HostDailyRecords = data[0] & 8 ? 1 : 0;
    const int32_t length = static_cast<int32_t>(size - 1);
    auto* m = new NetMessage(length + 1);
    std::memcpy(m->payload(), data + 1, static_cast<size_t>(length));
    m->payload()[length] = 0;
    m->raw = 1;
    m->httpHeaderLength = http_header_end(data + 1, length);
    m->clientId = 5;

    WebRequest parsed;
    parsed.parse(m);
    if (parsed.parsed && (parsed.headerLength <= 0 || parsed.headerLength > length)) std::abort();
    if (parsed.body.size() > static_cast<size_t>(length)) std::abort();

    check_reply(host->webServer()->handleRequest(m));
    NetMessage::release(m);
    std::vector<std::pair<int32_t, NetMessage*>> replies;
    while (host->webServer()->queriesRunning()) {
        host->webServer()->takeFinishedReplies(&replies);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (auto& r : replies)
        check_reply(r.second);
    return 0;
}
