#include "netplay/game_server.h"

#include <cstdio>

#include "core/debug_log.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/system.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "net/lan_server.h"
#include "net/net_message.h"

GameServer* g_gameServer = nullptr;

namespace {

// The notice repeats every this many retries while the port stays closed.
constexpr int32_t LISTEN_NOTICE_EVERY = 15;
constexpr uint32_t LISTEN_RETRY_MS = 1000;

std::string with_port(const char* before, int32_t port, const char* after) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", port);
    return std::string(before) + number + after;
}

} // namespace

GameServer::GameServer(bool withWebServer, bool withDailyRecords) : lan_(new LanServer) {
    (void)withWebServer, (void)withDailyRecords;
    registerHandlers();
    // The web page's administrator speaks through a local entry of its own.
    auto webAdmin = std::make_unique<GameClientInfo>(999);
    webAdmin->kind = CLIENT_KIND_WEB_ADMIN;
    std::snprintf(webAdmin->name, sizeof webAdmin->name, "%s", "WEB-admin");
    webAdmin->level = 0;
    webAdmin->inGame = 0;
    webAdmin->team[0] = 0;
    webAdmin->admin = 1;
    webAdmin->showWaitingMinutes = 0;
    localEntries_.push_back(std::move(webAdmin));
    std::string minimum = getMinClientVersion();
    if (!minimum.empty() && version_compare(minimum.c_str(), "1.3.6") < 0) {
        protocolLevel = 52;
        postNotice("Note! Players with older game versions are allowed, latest features are not "
                   "available. To remove this setting: /minver off");
    }
}

GameServer::~GameServer() {
    // The listener's threads stop and every connection closes before the
    // records they point at go.
    lan_.reset();
    for (auto& c : clients_)
        c.reset();
    localEntries_.clear();
}

void GameServer::start() {
    started_ = 1;
    lan_->start(getPort());
}

int GameServer::update() {
    if (started_) checkListenState();
    return 0;
}

void GameServer::registerHandlers() {
    for (Handler& h : handlers_)
        h = nullptr;
}

int32_t GameServer::getPort() {
    return g_settings ? g_settings->ServerPort : 4500;
}

std::string GameServer::getMinClientVersion() {
    return g_startOptions.hostMinClientVersion;
}

void GameServer::sendToClient(GameClientInfo* client, NetMessage* message, bool urgent) {
    if (!client) {
        NetMessage::release(message);
        debug_log_line("GameServer: Can't send reply, no client");
        return;
    }
    NetMessage::setChecksum(message);
    lan_->sendTo(client->connectionId, message, urgent);
}

void GameServer::broadcast(NetMessage* message) {
    NetMessage::setChecksum(message);
    lan_->broadcast(message);
}

void GameServer::checkListenState() {
    int32_t state = lan_->state.load();
    if (state == LAN_SERVER_BIND_FAILED || state == LAN_SERVER_ACCEPT_FAILED) {
        if (listenProblem == 0) {
            listenRetries_ = 0;
            lastListenTry_ = 0;
            if (state == LAN_SERVER_BIND_FAILED) {
                listenProblem = 1;
                lan_->closeAllSockets();
            } else {
                listenProblem = 2;
            }
        }
        uint32_t now = millisecond_clock();
        if (lastListenTry_ == 0 || now - lastListenTry_ > LISTEN_RETRY_MS) {
            lastListenTry_ = now ? now : 1;
            if (listenRetries_ == 0) {
                postNotice(
                    listenProblem == 1
                        ? with_port("Warning: Cannot listen to network port ", getPort(),
                                    ". Waiting...")
                        : std::string("Network is disconnected. Waiting for the network..."));
                listenRetries_ = 1;
            } else if (++listenRetries_ >= LISTEN_NOTICE_EVERY) {
                listenRetries_ = 0;
            }
            lan_->start(getPort());
        }
        return;
    }
    if (listenProblem != 0 && state == LAN_SERVER_LISTENING) {
        postNotice(listenProblem == 1
                       ? with_port("Listening the port ", getPort(), " succeeded. Server is ready.")
                       : std::string("Network connection is restored."));
        listenProblem = 0;
    }
}

void GameServer::postNotice(const std::string& text) {
    addChatLine(ChatLine{std::string(), text, 1});
}

void GameServer::addChatLine(ChatLine line) {
    chatQueue_.push_back(std::move(line));
}

bool GameServer::popOldestChatLine(ChatLine* out) {
    if (chatQueue_.empty()) return false;
    if (out) *out = std::move(chatQueue_.front());
    chatQueue_.pop_front();
    return true;
}

bool GameServer::moveWaitingPlayersIn(int, int) {
    bool moved = waitingPlayers > 0;
    waitingPlayers = 0;
    return moved;
}

void playlog_game_exit() {}

void playlog_competition_started(Cup*) {}

void playlog_local_competition_started(bool) {}

void playlog_competition_aborted() {}

void playlog_competition_accelerated() {}

void playlog_practice_ended() {}

void results_write_logs() {}

void host_pick_random_lures() {}
