// The host's scripts (autohost.ini once when the lobby opens, /script files,
// autoscript.txt step by step between competitions) and the smaller host
// services the chat commands use: bot lists, the /admin guess limit, the
// word filter on registering names, the LAN message statistics.

#include <algorithm>

#include "core/debug_log.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/system.h"
#include "host/game_client_info.h"
#include "host/host_script.h"
#include "net/net_message.h"
#include "netplay/commands/chat_command.h"
#include "netplay/game_server.h"
#include "netplay/web/host_web_server.h"

namespace {

// Script lines are read whole from a file and then go one by one through sendHostChat. The
// autoscript plays in steps: autoscriptPhaseChanged allows one on the return to phase 0, and
// runAutoscript plays lines from autoscriptLine up to a blank one. A command sent by a step may
// start another step from inside the loop, so autoscriptRuns, autoscriptRunList and
// autoscriptDepth keep nested steps in check. The remaining methods look up bots, bans and web
// use, and gather the LAN counters that lanStatsText prints.
constexpr int32_t AUTOSCRIPT_MAX_DEPTH = 16;

} // namespace

std::string GameServer::runScriptFile(const std::string& name) {
    // The name is checked before it becomes part of a path, so a refused name never reaches the
    // file system.
    if (!host_script_name_valid(name.c_str()))
        return command_format("Script file name not accepted.(%s)", name.c_str());
    const std::string path = static_path(("/" + name).c_str());
    std::vector<std::string> pieces;
    if (!host_script_read_pieces(path, &pieces))
        return command_format("Script-file not found.(%s)", path.c_str());
    scriptRunning = 1;
    for (const std::string& line : host_script_commands(pieces))
        sendHostChat(line);
    scriptRunning = 0;
    return "Script file run succesfully.";
}

// The pieces read here are thrown away: the read just tests that the file is there, so a host
// without one sees no error. The real run goes through the script chat command in the host's name.
void GameServer::runAutohostIni() {
    GameClientInfo* host = getHostPlayer();
    std::vector<std::string> pieces;
    if (!host || !host_script_read_pieces(autohostPath, &pieces)) return;
    const std::string line = command_format("script %s", "autohost.ini");
    CommandCall call(*this, host, line);
    chat_commands::script(call);
}

void GameServer::runAutoscript() {
    if (!autoscriptEnabled || !isInLobby() || !autoscriptStepAllowed) return;
    const int32_t run = ++autoscriptRuns;
    // The permission is used up before any command is sent, so each step needs a fresh one.
    autoscriptStepAllowed = 0;
    if (std::find(autoscriptRunList.begin(), autoscriptRunList.end(), autoscriptLine) !=
        autoscriptRunList.end()) {
        notifyAdmins("Warning: autoscript stopped due to recursion!", true, nullptr);
        autoscriptRunList.clear();
        return;
    }
    // Steps that start steps that start steps: a long chain of jumps ends
    // here instead of on the end of the stack.
    if (autoscriptDepth >= AUTOSCRIPT_MAX_DEPTH) {
        notifyAdmins("Warning: autoscript stopped due to recursion!", true, nullptr);
        return;
    }
    ++autoscriptDepth;
    std::vector<std::string> pieces;
    if (autoscriptLine >= 0 && host_script_read_pieces(autoscriptPath, &pieces)) {
        // The file is read on from where the step began; a command that sets
        // another next line moves the number, never the place being read.
        for (size_t at = static_cast<size_t>(autoscriptLine); at < pieces.size(); ++at) {
            autoscriptRunList.push_back(static_cast<int32_t>(at));
            const std::string line = host_script_clean_line(pieces[at]);
            // Moved on before the command is sent, so that a command which sets another next line
            // has the last word.
            ++autoscriptLine;
            if (!line.empty() && line[0] == '#') continue;
            if (line.empty()) break;
            sendHostChat(line);
            // A different run number means that the command just sent started a step of its own.
            // That step has taken over, so this one must not play its remaining lines as well.
            if (autoscriptRuns != run) break;
        }
    }
    --autoscriptDepth;
    autoscriptRunList.clear();
}

// Returns -1 for a null label or an unreadable file, a value with which runAutoscript plays
// nothing.
int32_t GameServer::findAutoscriptLabel(const char* label) {
    std::vector<std::string> pieces;
    if (!label || !host_script_read_pieces(autoscriptPath, &pieces)) return -1;
    return host_script_find_label(pieces, label);
}

void GameServer::autoscriptPhaseChanged(int32_t oldPhase, int32_t newPhase) {
    // Permission comes just with a return to phase 0 from another phase; every other change
    // withdraws it, 0 to 0 included.
    autoscriptStepAllowed = oldPhase != 0 && newPhase == 0 ? 1 : 0;
    if (newPhase == 0) runAutoscript();
}

// True means that the client has been banned and removed, so the caller must not go on using it.
// Players who are not remote are never refused here.
bool GameServer::refuseAdminGuess(GameClientInfo* client) {
    if (!client || client->kind != CLIENT_KIND_REMOTE) return false;
    if (!adminGuesses.fail(client->address, millisecond_clock())) return false;
    debug_log_text_text("Too many wrong admin passwords, address banned for 5 minutes: ",
                        client->address);
    notifyAdmins(command_format("Too many wrong admin passwords from %s. Address is banned for 5 "
                                "minutes.",
                                client->displayName()),
                 true, client);
    // The ban, the notice and the log all read the client's fields, so removeClient has to stay
    // last.
    addBan(client->address, HOST_GUESS_BAN_MINUTES, client->displayName(),
           client->profile.accountDigest, client->machineId);
    saveBanList();
    removeClient(client, "Too many wrong admin passwords. Address is banned for 5 minutes.");
    return true;
}

// Later bans move down by one place, so delete several from the highest index first. An index past
// the end is ignored.
void GameServer::removeBanAt(size_t index) {
    if (index >= bans_.entries.size()) return;
    bans_.entries.erase(bans_.entries.begin() + static_cast<long>(index));
    banListDirty_ = 1;
}

bool GameServer::namesPassFilter(const char* name, const char* team) {
    const int32_t mode = g_settings ? g_settings->ChatFilter : 0;
    if (mode == CHAT_FILTER_OFF) return true;
    // Whatever the mode, short of off, names are judged by the blocking rule, and both name and
    // team must pass.
    return wordFilter.apply(CHAT_FILTER_BLOCK, name, nullptr, nullptr) == 1 &&
           wordFilter.apply(CHAT_FILTER_BLOCK, team, nullptr, nullptr) == 1;
}

// Bots are added to what out already holds; a null out just counts them.
int32_t GameServer::listBotsInGame(std::vector<GameClientInfo*>* out) {
    int32_t n = 0;
    for (const auto& e : localEntries_)
        if (e->kind == CLIENT_KIND_BOT && e->inGame) {
            if (out) out->push_back(e.get());
            ++n;
        }
    return n;
}

GameClientInfo* GameServer::findBotInGame(int32_t n) {
    std::vector<GameClientInfo*> bots;
    listBotsInGame(&bots);
    return n >= 1 && static_cast<size_t>(n) <= bots.size() ? bots[static_cast<size_t>(n) - 1]
                                                           : nullptr;
}

// Numbering runs on from the bots in the game: with 3 of those, number 4 is the first set-aside
// bot and 3 or less gives null.
GameClientInfo* GameServer::findSetAsideBot(int32_t n) {
    const int32_t index = n - listBotsInGame(nullptr) - 1;
    return index >= 0 && static_cast<size_t>(index) < setAsideBots_.size()
               ? setAsideBots_[static_cast<size_t>(index)].get()
               : nullptr;
}

bool GameServer::deleteSetAsideBot(GameClientInfo* bot) {
    for (auto it = setAsideBots_.begin(); it != setAsideBots_.end(); ++it)
        if (it->get() == bot) {
            setAsideBots_.erase(it);
            return true;
        }
    return false;
}

bool GameServer::webAdminRecentlyActive() const {
    // The two times come from different clocks, g_gameTime here and millisecond_clock below, so
    // each must be compared with its own.
    if (web_ && web_->adminSeen && g_gameTime.load() - web_->adminSeenTime < WEB_ADMIN_LISTED_MS)
        return true;
    return webAdminLastUse != 0 && millisecond_clock() - webAdminLastUse < WEB_ADMIN_LISTED_MS;
}

void GameServer::countLanMessage(int32_t id, int32_t bytes) {
    if (!lanStatsEnabled || id < 0 || id >= HOST_MESSAGE_IDS) return;
    LanMessageCounts& n = lanStatsCounts[id];
    ++n.received;
    // A negative size counts as 0; cast to unsigned as it is, it would add a huge number.
    n.receivedBytes += static_cast<uint32_t>(std::max(bytes, 0));
    lanStatsReceivedBytes += static_cast<uint64_t>(std::max(bytes, 0));
}

void GameServer::countLanSent(const NetMessage* message) {
    if (!lanStatsEnabled || !message || message->raw) return;
    const int32_t id = message->messageId();
    if (id < 0 || id >= HOST_MESSAGE_IDS) return;
    LanMessageCounts& n = lanStatsCounts[id];
    ++n.sent;
    n.sentBytes += static_cast<uint32_t>(message->frameSize());
    lanStatsSentBytes += static_cast<uint64_t>(message->frameSize());
}

void GameServer::clearLanStats() {
    for (LanMessageCounts& n : lanStatsCounts)
        n = LanMessageCounts{};
    lanStatsReceivedBytes = lanStatsSentBytes = 0;
    lanStatsStart = millisecond_clock();
}

std::string GameServer::lanStatsText() const {
    uint32_t received = 0, sent = 0;
    for (const LanMessageCounts& n : lanStatsCounts) {
        received += n.received;
        sent += n.sent;
    }
    if (received == 0 && sent == 0) return "";
    // A broadcast counts once, however many connections it goes to.
    std::string text =
        command_format("\nIn %u s: received %u messages (%llu bytes), sent %u (%llu bytes).",
                       (millisecond_clock() - lanStatsStart) / 1000, received,
                       static_cast<unsigned long long>(lanStatsReceivedBytes), sent,
                       static_cast<unsigned long long>(lanStatsSentBytes));
    for (int32_t id = 0; id < HOST_MESSAGE_IDS; ++id) {
        const LanMessageCounts& n = lanStatsCounts[id];
        if (n.received == 0 && n.sent == 0) continue;
        // Stops at the first line that command_append_line turns down, so the text may end before
        // the last id.
        if (!command_append_line(&text,
                                 command_format("\n[%d] in %u (%u bytes), out %u (%u bytes)", id,
                                                n.received, n.receivedBytes, n.sent, n.sentBytes)))
            break;
    }
    return text;
}

void GameServer::runBreakTimer() {
    if (breakTimer_ && gameTimer) gameTimer->resume(breakTimer_);
}
