/*
 * Runs the host's side of a network game, from opening the port to closing it. After start, update
 * is the per-frame driver: it checks the listener, dispatches received messages through a handler
 * table indexed by message number, and then steps pings, timeouts, the host listing and the web
 * page. Outgoing messages get their checksum here and go out through the LanServer in lan_.
 * Notices and chat share one queue that also feeds the log file and the web views. Passwords, bans
 * and mutes are kept here too, and the destructor takes everything down in a fixed order.
 */
#include "netplay/game_server.h"
#include "netplay/web/host_web_server.h"
#include "online/host_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/system.h"
#include "core/thread_task.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "net/lan_server.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "platform/text_file.h"
#include "records/records.h"

GameServer* g_gameServer = nullptr;

namespace {

// The notice repeats every this many retries while the port stays closed.
constexpr int32_t LISTEN_NOTICE_EVERY = 15;
constexpr uint32_t LISTEN_RETRY_MS = 1000;
constexpr size_t ADMIN_PASSWORD_MAX = 99;
constexpr size_t GAME_PASSWORD_MAX = 19;
constexpr size_t HELLO_TEXT_MAX = 1999;

std::string with_port(const char* before, int32_t port, const char* after) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", port);
    return std::string(before) + number + after;
}

// Limits the length in bytes and turns a null pointer into an empty string, so the password
// setters can be called with null to clear a password.
std::string cut(const char* text, size_t max) {
    std::string s = text ? text : "";
    if (s.size() > max) s.resize(max);
    return s;
}

// A start password from the command line, else from the environment (which
// other users cannot read in the process list).
std::string start_password(const char* option, const char* variable) {
    // An empty option counts as not given and falls through to the environment. With neither set
    // the password is empty, which the administrator and host checks refuse and the game check
    // takes as no password needed.
    if (option && option[0]) return option;
    const char* value = std::getenv(variable);
    return value ? value : "";
}

} // namespace

GameServer::GameServer(bool withWebServer, bool withDailyRecords, bool withBanFile)
    : lan_(new LanServer) {
    if (withWebServer) web_ = std::make_unique<HostWebServer>(this);
    hostLakes_ = std::make_unique<List>();
    // Loading and saving the ban list return early while this path is empty, so it must be set
    // before loadBanList below.
    if (withBanFile) banFilePath = static_path("/ban.dat");
    chatLogPath = static_path("/chatlog.txt");
    autohostPath = static_path("/autohost.ini");
    autoscriptPath = static_path("/autoscript.txt");
    registerHandlers();
    // The web page's administrator speaks through a local entry of its own.
    auto webAdmin = std::make_unique<GameClientInfo>(HOST_WEB_ADMIN_NUMBER, realTimer, gameTimer);
    webAdmin->kind = CLIENT_KIND_WEB_ADMIN;
    std::snprintf(webAdmin->name, sizeof webAdmin->name, "%s", "WEB-admin");
    webAdmin->level = 0;
    webAdmin->inGame = 0;
    webAdmin->team[0] = 0;
    webAdmin->admin = 1;
    webAdmin->connectionId = HOST_WEB_ADMIN_NUMBER;
    webAdmin->showWaitingMinutes = 0;
    localEntries_.push_back(std::move(webAdmin));
    loadBanList();
    // Clearing the flag after the rolls keeps a later GameServer from rolling again unless the
    // flag is set anew.
    if (g_netLuresPending) {
        rollLureAvailability();
        rollBaitAmounts();
        g_netLuresPending = 0;
    }
    adminPassword_ = cut(start_password(g_startOptions.adminPassword, "PV2_ADMIN_PASSWORD").c_str(),
                         ADMIN_PASSWORD_MAX);
    hostPassword_ = cut(start_password(g_startOptions.hostPassword, "PV2_HOST_PASSWORD").c_str(),
                        ADMIN_PASSWORD_MAX);
    gamePassword_ = cut(start_password(g_startOptions.gamePassword, "PV2_GAME_PASSWORD").c_str(),
                        GAME_PASSWORD_MAX);
    for (int i = 0; i < 2; ++i)
        dailyPaths_[i] = daily_records_path(i);
    if (withDailyRecords) {
        // The loader receives this object's address as an integer, so the object has to outlive
        // it; the destructor waits for the loader before it resets the daily tables.
        dailyLoader_ = ThreadTask::initWithArg(&GameServer::dailyRecordsLoader,
                                               reinterpret_cast<intptr_t>(this));
        // A loader that cannot start is done at once and leaves no tables.
        dailyLoader_->start();
    }
    std::string minimum = getMinClientVersion();
    // An empty minimum leaves the protocol level alone. A minimum of 1.3.5 lowers it to 52, while
    // 1.3.6 itself does not.
    if (!minimum.empty() && version_compare(minimum.c_str(), "1.3.6") < 0) {
        protocolLevel = 52;
        postNotice("Note! Players with older game versions are allowed, latest features are not "
                   "available. To remove this setting: /minver off");
    }
    if (hostMayHideAddress()) {
        if (g_settings && g_settings->HostOwnIpAddressHidden)
            postNotice("Note: IP address of your host is not shown to players or on the hostlist. "
                       "Clients must have game version 1.6.4 or higher to see the game. Use "
                       "/iphide [on/off] command to change the setting.");
        else
            postNotice("Note: You have an option to hide your IP from players with a command: "
                       "/iphide on");
    }
}

bool GameServer::hostMayHideAddress() const {
    return g_currentCampaignPlayer && g_currentCampaignPlayer->hasHideIpRight();
}

GameServer::~GameServer() {
    // Bans added since the last successful save are written here, before bans_ is cleared further
    // down.
    if (banListDirty_) saveBanList();
    // The reporter unregisters the game while the host still stands.
    hostList_.reset();
    deletedLocals_.clear();
    setAsideBots_.clear();
    // The listener's threads stop and every connection closes before the
    // records they point at go.
    lan_.reset();
    reconnecting_.clear();
    for (auto& c : clients_)
        c.reset();
    localEntries_.clear();
    bans_.clear();
    mutes_.clear();
    // The timers belong to gameTimer, which may already be gone, so they are removed only while it
    // exists. Zeroing the numbers marks them as not running.
    if (exitTimer_ && gameTimer) gameTimer->remove(exitTimer_);
    exitTimer_ = 0;
    if (breakTimer_ && gameTimer) gameTimer->remove(breakTimer_);
    if (countdownTimer_ && gameTimer) gameTimer->remove(countdownTimer_);
    breakTimer_ = countdownTimer_ = 0;
    cup = nullptr;
    seats_.clear();
    setup_.reset();
    if (dailyLoader_) {
        // The wait comes before the delete and before daily_ is reset, because the loader was
        // given a pointer to this object.
        dailyLoader_->waitDone(50);
        delete dailyLoader_;
        dailyLoader_ = nullptr;
    }
    dailyRecords = nullptr;
    daily_[0].reset();
    daily_[1].reset();
}

void GameServer::start() {
    started_ = 1;
    lan_->start(getPort());
}

int GameServer::update() {
    // Nothing is stepped before start has been called, so no message is dispatched and no
    // listening retry is made until then.
    if (!started_) return 0;
    checkListenState();
    stepRecordReports();
    // A request the host's flow can no longer act on is dropped.
    if (!lobbyOpen) startRequested = 0;
    if (!linkedGame) stopRequested = 0;
    expireBans();
    expireMutes();
    freeDeletedLocals();
    const int32_t handled = dispatchMessages();
    // Using up the message budget counts as an overloaded frame. The logged time is the gap since
    // the previous such frame. A stamp of 0 means none yet, so a clock reading of 0 is stored as
    // 1.
    if (handled >= HOST_MESSAGE_BUDGET) {
        const uint32_t now = millisecond_clock();
        if (overloadStamp_ && now != overloadStamp_)
            debug_log_text_int("Prev frame message overload (ms)",
                               static_cast<int>(now - overloadStamp_));
        overloadStamp_ = now ? now : 1;
    }
    sendPings();
    char attacker[16] = {};
    {
        // The address is copied and cleared under the table lock, so each report is taken once.
        // The lock is released before notifyAdmins sends anything.
        std::lock_guard<std::recursive_mutex> hold(lan_->tableLock);
        std::snprintf(attacker, sizeof attacker, "%s", lan_->lastBannedAddress);
        lan_->lastBannedAddress[0] = 0;
    }
    if (attacker[0]) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Network attack detected from %s. Connections blocked from same IP for "
                      "next 15 minutes.",
                      attacker);
        notifyAdmins(text, true, nullptr);
    }
    checkReconnectTimeouts();
    tick();
    updateHostListing();
    updateWebServer();
    stepIntermediateResults();
    return 0;
}

// Dispatches waiting messages without the other steps of update, and returns how many were
// handled, or 0 before start.
int32_t GameServer::relayReceived() {
    return started_ ? dispatchMessages() : 0;
}

void GameServer::registerHandlers() {
    // Every slot is emptied first, so a message number without a line below has a null handler. A
    // new message type needs its entry here to reach its method.
    for (Handler& h : handlers_)
        h = nullptr;
    handlers_[ACK_MSG_ID] = &GameServer::handleAck;
    handlers_[PING_REQ] = &GameServer::handlePingReq;
    handlers_[PING_RESP] = &GameServer::handlePingResp;
    handlers_[REGISTER_REQ] = &GameServer::handleRegisterReq;
    handlers_[UNREGISTER_REQ] = &GameServer::handleUnregisterReq;
    handlers_[PUBLIC_CHAT_MSG] = &GameServer::handlePublicChat;
    handlers_[GOODBYE_REQ] = &GameServer::handleGoodbyeReq;
    handlers_[CLIENT_LEAVE_MSG] = &GameServer::handleClientLeave;
    handlers_[CHALLENGE_RESP] = &GameServer::handleChallengeResp;
    handlers_[RECONNECT_REQ] = &GameServer::handleReconnectReq;
    handlers_[CLIENT_STATUS_MSG] = &GameServer::handleClientStatus;
    handlers_[DOWNLOAD_FAILED_MSG] = &GameServer::handleDownloadFailed;
    handlers_[LOADING_PROGRESS_MSG] = &GameServer::handleLoadingProgress;
    handlers_[SET_INIT_POSITIONS_RESP] = &GameServer::handleInitPositionsResp;
    handlers_[PLAYER_COMMAND_WALK_MSG] = &GameServer::handleWalk;
    handlers_[PLAYER_COMMAND_ACTION_MSG] = &GameServer::handleAction;
    handlers_[IS_BITING_REQ] = &GameServer::handleBiteReq;
    handlers_[IS_BITING_CATCH_MSG] = &GameServer::handleBiteCatch;
    handlers_[GAME_TIME_REQ] = &GameServer::handleGameTimeReq;
    handlers_[PLAYER_CLOSED_LAKE_MSG] = &GameServer::handleClosedLake;
    handlers_[JOIN_GAME_REQ] = &GameServer::handleJoinGame;
    handlers_[BAIT_USAGE_MSG] = &GameServer::handleBaitUsage;
    handlers_[LURE_LOST_MSG] = &GameServer::handleLureLost;
    handlers_[FISH_BAG_ERROR_MSG] = &GameServer::handleFishBagError;
    handlers_[ROD_SETUP_MSG] = &GameServer::handleRodSetup;
}

int32_t GameServer::getPort() {
    // Without loaded settings the port is 4500.
    return g_settings ? g_settings->ServerPort : 4500;
}

std::string GameServer::getMinClientVersion() {
    return g_startOptions.hostMinClientVersion;
}

void GameServer::sendToClient(GameClientInfo* client, NetMessage* message, bool urgent) {
    if (!client) {
        // The message is given up by the caller in either case: it is released here when there is
        // no client, and otherwise handed to the LanServer.
        NetMessage::release(message);
        debug_log_line("GameServer: Can't send reply, no client");
        return;
    }
    message->setClientIndex(static_cast<uint16_t>(client->slot));
    // The checksum is set after the client index, once the message has its final content; changing
    // the message later would leave the checksum stale.
    NetMessage::setChecksum(message);
    countLanSent(message);
    lan_->sendTo(client->connectionId, message, urgent);
}

void GameServer::broadcast(NetMessage* message) {
    NetMessage::setChecksum(message);
    countLanSent(message);
    lan_->broadcast(message);
}

void GameServer::broadcastExcept(NetMessage* message, GameClientInfo* except) {
    // With nobody to leave out, this is a plain broadcast, which sets the checksum and counts the
    // message itself.
    if (!except) return broadcast(message);
    NetMessage::setChecksum(message);
    countLanSent(message);
    lan_->broadcastExcept(message, except->connectionId);
}

// Follows the listener's state once per update. listenProblem is 0 while all is well, 1 when the
// port could not be bound and 2 when accepting failed. It keeps its first value until the listener
// is listening again, so the closing notice matches the opening one.
void GameServer::checkListenState() {
    int32_t state = lan_->state.load();
    if (state == LAN_SERVER_BIND_FAILED || state == LAN_SERVER_ACCEPT_FAILED) {
        if (listenProblem == 0) {
            // Zeroing both values makes the first retry and its notice happen at once, without
            // waiting for LISTEN_RETRY_MS.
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
        // The unsigned subtraction also holds when the clock wraps: a last try at 4294967295 and a
        // reading of 5 give 6 ms. As 0 means no try yet, a reading of 0 is stored as 1.
        if (lastListenTry_ == 0 || now - lastListenTry_ > LISTEN_RETRY_MS) {
            lastListenTry_ = now ? now : 1;
            // The first try posts the notice and sets the count to 1. Tries 2 to 15 raise it to
            // 15, which resets it to 0, so try 16 posts again.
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
    // Other states, such as one between the retry and listening, leave the problem set, so the
    // success notice waits until the port is really open.
    if (listenProblem != 0 && state == LAN_SERVER_LISTENING) {
        postNotice(listenProblem == 1
                       ? with_port("Listening the port ", getPort(), " succeeded. Server is ready.")
                       : std::string("Network connection is restored."));
        listenProblem = 0;
    }
}

void GameServer::setShowFlags(uint8_t names, uint8_t teams) {
    // Unchanged flags send nothing, so this can be called repeatedly without traffic.
    if (names == showNames && teams == showTeams) return;
    showNames = names;
    showTeams = teams;
    for (GameClientInfo* c : remoteClients(2))
        sendHostFlags(c);
}

void GameServer::startExitTimer() {
    if (!gameTimer) {
        // Without a game timer there is nothing to wait on, so the exit counts as expired at once.
        exitTimerExpired = 1;
        return;
    }
    // Starting again replaces a running timer, so the full HOST_EXIT_TIMER_MS counts from the
    // latest call.
    if (exitTimer_) gameTimer->remove(exitTimer_);
    exitTimer_ = gameTimer->add(0, HOST_EXIT_TIMER_MS, HOST_EXIT_TIMER_MS, nullptr, TIMER_KEEP);
}

bool GameServer::exitTimerRunsOut() {
    return exitTimer_ && gameTimer && gameTimer->isFinished(exitTimer_);
}

// Chat queue and chat log.

void GameServer::postNotice(const std::string& text) {
    // Notices have an empty sender and kind 1, which keeps them out of the WEB-admin's view.
    addChatLine(ChatLine{std::string(), text, 1}, true);
}

void GameServer::addChatLine(ChatLine line, bool blankAfter) {
    // The oldest lines are dropped until there is room, so the queue stays within
    // HOST_CHAT_QUEUE_LINES even when nobody pops it.
    while (chatQueue_.size() >= HOST_CHAT_QUEUE_LINES)
        chatQueue_.pop_front();
    writeChatLog(line, blankAfter);
    if (web_) {
        web_->addChatLine(line, WEB_VIEW_HOST);
        // The WEB-admin reads the chat everybody reads.
        if (line.kind == 0) web_->addChatLine(line, WEB_VIEW_ADMIN);
    }
    // The line is moved into the queue last, because the log and the web views still read it
    // above.
    chatQueue_.push_back(std::move(line));
}

bool GameServer::popOldestChatLine(ChatLine* out) {
    if (chatQueue_.empty()) return false;
    // A null out discards the oldest line but still returns true.
    if (out) *out = std::move(chatQueue_.front());
    chatQueue_.pop_front();
    return true;
}

void GameServer::writeChatLog(const ChatLine& line, bool blankAfter) {
    if (!g_settings || !g_settings->ChatLogFile || chatLogPath.empty() || chatLogPaused) return;
    std::string text;
    // Kind 1 puts the time first and the sender on its own line; other kinds start with the
    // sender, a colon and a tab.
    if (line.kind == 1)
        text = std::string(time_stamp_text()) + "\n" + line.sender + "\n" + line.text;
    else
        text = line.sender + ":\t" + time_stamp_text() + "\n" + line.text;
    text += blankAfter ? "\n\n\n" : "\n";
    // appendChatLogText adds a newline of its own, so one is taken off here: three line ends
    // become two plus that one, which leaves two blank lines after the entry.
    appendChatLogText(text.substr(0, text.size() - 1));
}

void GameServer::appendChatLogText(const std::string& text) {
    if (chatLogPath.empty()) return;
    // The game's own character set is converted to UTF-8 for the file. If the conversion gives
    // null, an empty line is written, and freeing null does nothing.
    char* utf8 = charset_game_to_utf8(text.c_str());
    FILE* f = platform::text_file_open(chatLogPath.c_str(), "a");
    if (f) {
        std::fputs(utf8 ? utf8 : "", f);
        std::fputs("\n", f);
        std::fclose(f);
    }
    std::free(utf8);
}

void GameServer::logJoinBanHint(GameClientInfo* client, const char* version) {
    if (!g_settings || !g_settings->ChatLogFile || !client) return;
    std::string name = client->name;
    // Spaces become underscores so that the name stays a single word in the command: "Big Fish" is
    // logged as Big_Fish.
    for (char& c : name)
        if (c == ' ') c = '_';
    char line[400];
    std::snprintf(line, sizeof line, "Ver: [%s] Ban: /banaddress %s 60 %s %u %s\n\n",
                  version ? version : "", client->address, name.c_str(), client->machineId,
                  client->profile.accountDigest);
    appendChatLogText(line);
}

// Passwords.

void GameServer::setAdminPassword(const char* text) {
    const std::string next = cut(text, ADMIN_PASSWORD_MAX);
    // The comparison uses the text after cutting, as that is what is stored. Setting the same
    // password again therefore leaves the present administrators their rights.
    if (next == adminPassword_) return;
    revokeAdminRights();
    adminPassword_ = next;
}

void GameServer::setHostPassword(const char* text) {
    hostPassword_ = cut(text, ADMIN_PASSWORD_MAX);
}

void GameServer::setGamePassword(const char* text) {
    gamePassword_ = cut(text, GAME_PASSWORD_MAX);
}

void GameServer::setHelloText(const char* text) {
    helloText = cut(text, HELLO_TEXT_MAX);
}

bool GameServer::checkAdminPassword(const char* given) const {
    // An empty stored password matches nothing, not even an empty entry, so administrator login is
    // off until one is set.
    return !adminPassword_.empty() && host_secret_equal(given, adminPassword_.c_str());
}

bool GameServer::checkHostPassword(const char* given) const {
    return !hostPassword_.empty() && host_secret_equal(given, hostPassword_.c_str());
}

void GameServer::revokeAdminRights() {
    for (GameClientInfo* c : remoteClients(2)) {
        // Clients without the right are passed over, so only those who lose it get the message.
        if (!c->admin) continue;
        c->admin = 0;
        sendPrivateLine(c, "Administrator password has been changed.",
                        "You are no longer an administrator.", 1);
    }
}

bool GameServer::checkJoinPassword(const char* name, const char* given, const char* version,
                                   int32_t* code) {
    int32_t result = 0;
    // Names that begin with "Spectator" in any letter case, such as "spectator2", take the
    // spectator path and are not asked for the game password. The result codes are 0 player
    // accepted, 1 spectator accepted, 2 wrong game password, 3 no spectator password set, 4 wrong
    // spectator password and 5 spectator version below 1.9.2.
    if (strncasecmp(name ? name : "", "Spectator", 9) != 0) {
        if (!gamePassword_.empty() && !host_secret_equal(given, gamePassword_.c_str())) result = 2;
    } else if (version_compare(version ? version : "", "1.9.2") < 0) {
        result = 5;
    } else {
        const char* stored = g_settings ? g_settings->SpectatorPassword.text : nullptr;
        if (!stored || !stored[0])
            result = 3;
        else
            result = host_secret_equal(given, stored) ? 1 : 4;
    }
    // The code is optional; the return value alone tells whether the join is accepted.
    if (code) *code = result;
    return result == 0 || result == 1;
}

// Bans and mutes.

bool GameServer::byMachine() const {
    // Only ban level 2 passes the by-machine flag to the ban and mute searches; without settings
    // the flag is false.
    return g_settings && g_settings->BanLevel == 2;
}

void GameServer::addBan(const char* address, int32_t minutes, const char* name, const char* account,
                        uint32_t machineId) {
    bans_.add(address, minutes, name, account, machineId, realTimer);
    // Adding only marks the list as changed. The file is written by the next saveBanList, at the
    // latest from the destructor.
    banListDirty_ = 1;
}

bool GameServer::isBanned(const char* address, const char* account, uint32_t machineId) {
    return bans_.find(address, account, machineId, byMachine()) != nullptr;
}

void GameServer::clearBans() {
    bans_.clear();
    banListDirty_ = 1;
}

void GameServer::saveBanList() {
    if (banFilePath.empty()) return;
    // A failed save leaves the dirty flag set, so the destructor tries once more.
    if (bans_.save(banFilePath) == 0) banListDirty_ = 0;
}

bool GameServer::loadBanList() {
    if (banFilePath.empty()) return false;
    return bans_.load(banFilePath, realTimer);
}

void GameServer::expireBans() {
    if (bans_.expireOneBan()) saveBanList();
}

BanEntry* GameServer::addMuteEntry(const char* address, const char* name, const char* account,
                                   uint32_t machineId) {
    // Mutes use the same entry type as bans but do not touch banListDirty_, so muting a player
    // does not cause the ban file to be written.
    return mutes_.add(address, 0, name, account, machineId, realTimer);
}

BanEntry* GameServer::findMuteEntry(const char* address, const char* account, uint32_t machineId) {
    return mutes_.find(address, account, machineId, byMachine());
}

void GameServer::removeMuteEntries(const char* address, const char* account, uint32_t machineId) {
    mutes_.removeMatching(address, account, machineId, byMachine());
}

void GameServer::handleSpeedCheat(GameClientInfo* client, bool forced) {
    if (!client) return;
    const std::string label = client->displayName();
    char text[300];
    // Without settings or with automatic bans off, the chat gets a notice and the client's warning
    // count stays as it was.
    if (!g_settings || !g_settings->CheatDetectAutoBan) {
        std::snprintf(text, sizeof text, "Propable speed cheating detected: %s", label.c_str());
        sendPublicChat("", text, true, client);
        return;
    }
    ++client->speedWarnings;
    // The first detection warns and the second bans, as the count goes from 1 to 2; a forced call
    // bans at once.
    if (forced || client->speedWarnings > 1) {
        std::snprintf(text, sizeof text, "%s is automatically banned! (speed cheating)",
                      label.c_str());
        sendPublicChat("", text, true, client);
        // The ban lasts 1440 minutes, which is 24 hours. It reads the address, account and machine
        // from the client's record, so removeClient has to come last. Saving at once keeps the ban
        // on file without waiting for shutdown.
        addBan(client->address, 1440, client->displayName(), client->profile.accountDigest,
               client->machineId);
        saveBanList();
        removeClient(client, text);
        return;
    }
    std::snprintf(text, sizeof text, "Probable speed cheating detected: %s (warning %d/%d)",
                  label.c_str(), client->speedWarnings, 2);
    sendPublicChat("", text, true, client);
}
