/*
 * Runs a player's side of a network game: it connects and registers, rebuilds a lost connection,
 * and turns host messages into fields that the rest of the game reads. update() is the periodic
 * step; it works the connection state machine and passes messages to receive(), which filters,
 * acknowledges and dispatches them through handlers_. active_ is the link in use, and old_ holds
 * the lost link while a reconnect is under way. Outgoing messages other than acknowledgements pass
 * through queue(), which chooses between the two. The reconnect timers and reconnectAllowed decide
 * how long a lost session is pursued.
 */
#include "netplay/game_client.h"

#include <cmath>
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
#include "core/sha1.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/version_number.h"
#include "host/web/play_log_file.h"
#include "lake/bite_curve.h"
#include "lake/lake.h"
#include "net/game_message_header.h"
#include "net/messages/chat_messages.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/lobby_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "net/tcp_client.h"
#include "platform/clock.h"
#include "platform/machine_id.h"
#include "platform/text_file.h"

GameClient* g_gameClient = nullptr;
void (*g_clientDataFilesChanged)(GameClient* client, bool gone) = nullptr;

namespace {

// Indexed by connectionState in setState, so the order must match the state values.
const char* const STATE_NAMES[] = {
    "GAME_CLIENT_DISCONNECTED",       "GAME_CLIENT_REGISTERING", "GAME_CLIENT_CONNECTED",
    "GAME_CLIENT_RECONNECTING",       "GAME_CLIENT_CONNECTING",  "GAME_CLIENT_REREGISTERING",
    "GAME_CLIENT_RECONNECTING_DELAY",
};

constexpr char STATUS_LOST[] = "Connection lost.";
constexpr char STATUS_RECONNECT_FAILED[] = "Reconnecting failed.";
constexpr char STATUS_HOST_NOT_FOUND[] = "Host not found.";
constexpr char STATUS_INIT_FAILED[] = "Connection initialization failed.";

// A deadline on the wrapping millisecond clock; 0 stands for none.
uint32_t deadline_after(uint32_t now, uint32_t ms) {
    // At 200 ms before the clock wraps, a 200 ms deadline would come out as 0 and mean none; it
    // becomes 1, a millisecond late.
    uint32_t at = now + ms;
    return at ? at : 1;
}
bool deadline_passed(uint32_t deadline, uint32_t now) {
    // The signed difference works across the wrap: deadline 5 at time 0xFFFFFFF0 gives -21, not
    // yet passed. It holds for distances below 2^31 ms, about 24 days.
    return deadline != 0 && static_cast<int32_t>(now - deadline) >= 0;
}

// The payload's 32-bit word at a frame offset; 0 when the payload is shorter.
uint32_t word_at(const NetMessage* m, size_t frameOffset) {
    // Frame offsets count four bytes that lie before the payload, so offset 12 reads payload bytes
    // 8 to 11. Offsets below 4 must not be passed.
    size_t at = frameOffset - 4;
    if (m->payloadLength < 0 || static_cast<size_t>(m->payloadLength) < at + 4) return 0;
    return load_le32(m->payload() + at);
}

const char* text_or(int id, const char* fallback) {
    // An empty table entry counts as missing too, so the player never gets a blank notice.
    const char* text = get_text(id);
    return text && *text ? text : fallback;
}

} // namespace

bool chat_is_secret_command(const char* text) {
    static const char* const SECRET[] = {"/admin",     "/host",      "/password",
                                         "/spectpass", "/resultlog", "/team"};
    if (!text || text[0] != '/') return false;
    for (const char* word : SECRET) {
        size_t n = std::strlen(word);
        // Matches whole words in any case: "/ADMIN x" is secret, "/administrator" is not. text[n]
        // is read only after n characters have matched, so it is at most the terminator.
        if (strncasecmp(text, word, n) == 0 && (text[n] == 0 || text[n] == ' ')) return true;
    }
    return false;
}

GameClient::GameClient() : active_(new TcpClient) {
    // During construction this calls GameClient's own version even for a derived class, so a class
    // with another table has to register again in its constructor, as DataTransferClient does.
    registerHandlers();
    chatLogPath = static_path("/chatlog.txt");
}

GameClient::~GameClient() {
    windowDeadline_ = reconnectDeadline_ = progressDeadline_ = 0;
    delete active_;
    delete old_;
    delete cup;
    delete gameCup_;
    freeDataFiles();
    // Called last, with gone set: the data files are already freed, so the listener must not use
    // them through this client.
    if (g_clientDataFilesChanged) g_clientDataFilesChanged(this, true);
}

uint32_t GameClient::now() const {
    return clock ? clock() : millisecond_clock();
}

void GameClient::setState(int32_t state) {
    connectionState = state;
    // The range check protects the name table; a state outside it is stored but not logged.
    if (state >= 0 && state <= GAME_CLIENT_RECONNECTING_DELAY) debug_log_line(STATE_NAMES[state]);
}

void GameClient::connect(const char* host, int32_t port) {
    setState(GAME_CLIENT_CONNECTING);
    // Success here only means that the attempt has begun. update() moves on to registering once
    // the link reports that it is connected.
    if (!active_->connect(host, port)) {
        setState(GAME_CLIENT_DISCONNECTED);
        statusText =
            active_->error == TCP_ERROR_HOST_NOT_FOUND ? STATUS_HOST_NOT_FOUND : STATUS_INIT_FAILED;
    }
}

void GameClient::registerClient() {
    // Refusals such as a taken name return the state to registering, so this can be called again
    // with changed data. registrationAnswered is cleared to tell the new answer from the old.
    if (connectionState != GAME_CLIENT_REGISTERING) return;
    applyCupSnapshot();
    registrationAnswered = 0;
    sendRegisterRequest(protocolLevel);
}

void GameClient::unregister() {
    // Cleared first, so that a link lost while the request is on its way does not bring the client
    // back for further tries.
    reconnectAllowed = 0;
    if (connectionState == GAME_CLIENT_CONNECTED) {
        registrationAnswered = 0;
        send(message_of(header_message_write(UNREGISTER_REQ)));
    } else if (connectionState == GAME_CLIENT_RECONNECTING ||
               connectionState == GAME_CLIENT_REREGISTERING ||
               connectionState == GAME_CLIENT_RECONNECTING_DELAY) {
        disconnect();
    }
}

// Closes the link and drops the saved one but leaves connectionState alone: onHostClosing sets it
// before the call, and after a refused reconnect update() finds the closed link and ends the
// session. active_ stays allocated, so it can still be used after this call.
void GameClient::disconnect() {
    windowDeadline_ = reconnectDeadline_ = 0;
    reconnectAllowed = 0;
    active_->close();
    delete old_;
    old_ = nullptr;
}

// Wraps a ready payload in a newly allocated message; the caller passes it on to send() or
// queue().
NetMessage* GameClient::message_of(const std::vector<uint8_t>& payload) {
    auto* m = new NetMessage(static_cast<int32_t>(payload.size()));
    std::memcpy(m->payload(), payload.data(), payload.size());
    return m;
}

void GameClient::queue(NetMessage* message, bool urgent, bool onActive) {
    // Before registration clientIndex is -1 and 0 is sent in its place. The checksum is taken
    // afterwards, when the index is already in the message.
    message->setClientIndex(static_cast<uint16_t>(clientIndex < 0 ? 0 : clientIndex));
    NetMessage::setChecksum(message);
    // Sending counts as activity as well, so the idle ping in update() goes out only when neither
    // side has said anything for a while.
    lastActivity = now();
    // While old_ exists, ordinary traffic waits on the lost connection and is carried over when
    // the host accepts the reconnect. onActive is for messages that belong to the handshake on the
    // new link.
    TcpClient* to = onActive || !old_ ? active_ : old_;
    to->connection.queueSend(message, urgent);
}

void GameClient::send(NetMessage* message, bool urgent) {
    queue(message, urgent, false);
}

void GameClient::restoreOldConnection() {
    if (!old_) return;
    // The failed new link is discarded and the lost one becomes active_ again, so that the next
    // reconnect() can set it aside in the same way, with its unsent traffic.
    delete active_;
    active_ = old_;
    old_ = nullptr;
}

void GameClient::reconnect() {
    debug_log_line("ReConnect()");
    debug_log_line("");
    char notice[160];
    std::snprintf(notice, sizeof notice, "%s (%d)", text_or(287, "Trying to reconnect..."),
                  reconnectAttempts);
    addNotice(notice);
    setState(GAME_CLIENT_RECONNECTING);
    registrationAnswered = 0;
    // The lost connection keeps the unsent traffic until the host takes the
    // client back; a reconnect that is itself lost keeps the first one.
    if (!old_) {
        old_ = active_;
    } else {
        delete active_;
    }
    active_ = new TcpClient;
    // Host and port come from the first lost link, which lives through repeated tries. An attempt
    // that cannot even start ends the session at once; one that fails later is retried by
    // update().
    if (!active_->connect(old_->host, old_->port)) {
        setState(GAME_CLIENT_DISCONNECTED);
        statusText =
            active_->error == TCP_ERROR_HOST_NOT_FOUND ? STATUS_HOST_NOT_FOUND : STATUS_INIT_FAILED;
    }
}

int GameClient::update() {
    const uint32_t t = now();
    // The window bounds the whole series of tries. Its end forbids new ones but does not break off
    // the one in progress.
    if (deadline_passed(windowDeadline_, t)) {
        reconnectAllowed = 0;
        windowDeadline_ = 0;
    }
    if (hostCountdownFrom_ > 0) {
        // Counted from the start time rather than step by step, so uneven frames do not matter: 30
        // seconds with 12400 ms gone leave 18. It stops at 0 instead of wrapping.
        const uint32_t gone = (t - hostCountdownStart_) / 1000;
        hostCountdownSeconds = gone < hostCountdownFrom_ ? hostCountdownFrom_ - gone : 0;
    }
    // The ping itself updates lastActivity through queue(), so one goes out per idle period and
    // not one per frame.
    if (connectionState == GAME_CLIENT_CONNECTED && t - lastActivity > CLIENT_PING_IDLE_MS) {
        debug_log_line("Nework activity timeout: send ping");
        sendPing();
    }
    // Both messages and state changes use up a pass. The limit keeps a burst from the host from
    // holding up the frame; what is left waits for the next call.
    for (int pass = 0; pass < CLIENT_MESSAGES_PER_FRAME; ++pass) {
        // Read again on each pass, because a handler or a state change may have closed or replaced
        // active_.
        const int32_t link = active_->state();
        switch (connectionState) {
        case GAME_CLIENT_REGISTERING:
        case GAME_CLIENT_CONNECTED:
        case GAME_CLIENT_REREGISTERING:
            if (link == NET_STATE_NONE) {
                // What the host sent before the connection went is read
                // first: its closing message ends the session instead of
                // a reconnect to a host that has gone.
                if (NetMessage* m = active_->connection.popReceived()) {
                    receive(m);
                    continue;
                }
                // There is no session to restore yet, so a link lost before registration ends the
                // attempt without a retry.
                if (connectionState == GAME_CLIENT_REGISTERING) {
                    setState(GAME_CLIENT_DISCONNECTED);
                    statusText = STATUS_LOST;
                    continue;
                }
                if (connectionState == GAME_CLIENT_CONNECTED) {
                    // The first try starts at once and counts as number 1; later ones come after a
                    // delay. The window also starts here and is not renewed by further tries.
                    reconnectAttempts = 1;
                    windowDeadline_ = deadline_after(t, CLIENT_RECONNECT_WINDOW_MS);
                    addNotice(text_or(286, "Connection to the game host is lost."));
                    statusText = STATUS_LOST;
                    reconnect();
                    return 0;
                }
                // Reached when the new link is lost before the host answered the reconnect
                // request. That counts as a failed try, just like a link that never came up.
                restoreOldConnection();
                if (!reconnectAllowed) {
                    setState(GAME_CLIENT_DISCONNECTED);
                    statusText = STATUS_LOST;
                } else if (++reconnectAttempts > CLIENT_RECONNECT_TRIES) {
                    setState(GAME_CLIENT_DISCONNECTED);
                    statusText = STATUS_RECONNECT_FAILED;
                } else {
                    reconnectDeadline_ = deadline_after(t, CLIENT_RECONNECT_DELAY_MS);
                    setState(GAME_CLIENT_RECONNECTING_DELAY);
                }
                return 0;
            }
            if (connectionState == GAME_CLIENT_REREGISTERING &&
                deadline_passed(reconnectDeadline_, t)) {
                // The host took the connection but never answered.
                reconnectDeadline_ = 0;
                // Closing makes the next pass find the link gone, which leads into the failed-try
                // branch above.
                active_->close();
                continue;
            }
            if (NetMessage* m = active_->connection.popReceived()) {
                receive(m);
                continue;
            }
            return 0;
        case GAME_CLIENT_CONNECTING:
            // Registering only means that the link is ready; the request itself goes out when
            // registerClient() is called.
            if (link == NET_STATE_CONNECTED) {
                setState(GAME_CLIENT_REGISTERING);
            } else if (link == NET_STATE_NONE) {
                setState(GAME_CLIENT_DISCONNECTED);
                statusText = STATUS_LOST;
            }
            continue;
        case GAME_CLIENT_RECONNECTING:
            if (link == NET_STATE_CONNECTED) {
                setState(GAME_CLIENT_REREGISTERING);
                // The request goes out as soon as the link is up, and the deadline guards against
                // a host that accepts connections but stays silent.
                sendReconnectRequest();
                reconnectDeadline_ = deadline_after(t, CLIENT_RECONNECT_ANSWER_MS);
            } else if (link == NET_STATE_NONE) {
                restoreOldConnection();
                ++reconnectAttempts;
                if (reconnectAttempts <= CLIENT_RECONNECT_TRIES && reconnectAllowed) {
                    reconnectDeadline_ = deadline_after(t, CLIENT_RECONNECT_DELAY_MS);
                    setState(GAME_CLIENT_RECONNECTING_DELAY);
                } else {
                    setState(GAME_CLIENT_DISCONNECTED);
                    statusText = STATUS_RECONNECT_FAILED;
                }
            }
            continue;
        case GAME_CLIENT_RECONNECTING_DELAY:
            if (deadline_passed(reconnectDeadline_, t)) {
                reconnectDeadline_ = 0;
                // Checked again after the wait, since the window may have closed or the player may
                // have left meanwhile.
                if (reconnectAllowed) {
                    reconnect();
                } else {
                    setState(GAME_CLIENT_DISCONNECTED);
                    statusText = STATUS_LOST;
                }
            }
            continue;
        default:
            continue;
        }
    }
    return 0;
}

void GameClient::receive(NetMessage* message) {
    lastActivity = now();
    GameMessageFilter filter{lastAckReceived};
    int32_t ack = 0;
    int32_t id = message->messageId();
    GameMessageVerdict verdict = GAME_MESSAGE_DROP;
    // A message with a right checksum but an unknown id skips the filter, so it is neither
    // acknowledged nor handled. For the rest the filter decides on both.
    if (NetMessage::verifyChecksum(message) && !hasHandler(id)) {
        char line[64];
        std::snprintf(line, sizeof line, "GameClient::Invalid message id(%d).", id);
        debug_log_line(line);
    } else {
        verdict = filter.check(message, true, nullptr, &ack);
    }
    // The filter works on its own copy of the last number, so the result is stored back before a
    // handler runs.
    lastAckReceived = filter.lastAckReceived;
    // Does not depend on the verdict: a message that is not to be handled may still need its
    // acknowledgement. It goes out before the handler, which may close the link.
    if (ack != 0) sendAck(ack);
    if (verdict == GAME_MESSAGE_HANDLE) {
        // Keeps the host's last line only while nothing but chat and acknowledgements follows it,
        // so that onHostClosing does not show an old remark as the reason for closing.
        if (id != PUBLIC_CHAT_MSG && id != HOST_CLOSING_MSG && id != ACK_MSG_ID)
            lastHostLine_.clear();
        (this->*handlers_[id])(message);
    }
    // Released after the handler returns, so a handler must copy what it wants to keep.
    NetMessage::release(message);
}

void GameClient::registerHandlers() {
    // An id left without an entry is logged by receive() and dropped. A derived class replaces the
    // whole table in its own override.
    for (Handler& h : handlers_)
        h = nullptr;
    handlers_[ACK_MSG_ID] = &GameClient::onAck;
    handlers_[PING_REQ] = &GameClient::onPingRequest;
    handlers_[PING_RESP] = &GameClient::onPingResponse;
    handlers_[REGISTER_RESP] = &GameClient::onRegisterResponse;
    handlers_[UNREGISTER_RESP] = &GameClient::onUnregisterResponse;
    handlers_[PUBLIC_CHAT_MSG] = &GameClient::onPublicChat;
    handlers_[GOODBYE_RESP] = &GameClient::onGoodbye;
    handlers_[HOST_CLOSING_MSG] = &GameClient::onHostClosing;
    handlers_[CHALLENGE_REQ] = &GameClient::onChallenge;
    handlers_[TEXT_NOTICE_MSG] = &GameClient::onTextNotice;
    handlers_[HOST_STATUS_MSG] = &GameClient::onHostStatus;
    handlers_[SETTING_VALUE_MSG] = &GameClient::onSettingValue;
    handlers_[RECONNECT_RESP] = &GameClient::onReconnectResponse;
    handlers_[PRIVATE_CHAT_MSG] = &GameClient::onPrivateChat;
    handlers_[HOST_FLAGS_MSG] = &GameClient::onHostFlags;
    handlers_[IS_BITING_RESP] = &GameClient::onBiteResponse;
    handlers_[GAME_TIME_RESP] = &GameClient::onGameTime;
    handlers_[RESET_GAME_MSG] = &GameClient::onResetGame;
    handlers_[GAME_INFO_MSG] = &GameClient::onGameInfo;
    handlers_[SET_INIT_POSITIONS_REQ] = &GameClient::onInitPositions;
    handlers_[GAME_START_MSG] = &GameClient::onGameStart;
    handlers_[PLAYER_COMMAND_WALK_MSG] = &GameClient::onWalk;
    handlers_[PLAYER_COMMAND_ACTION_MSG] = &GameClient::onAction;
    handlers_[SOUND_PLAY_MSG] = &GameClient::onSoundPlay;
    handlers_[SOUND_STOP_MSG] = &GameClient::onSoundStop;
    handlers_[PLAYER_CLOSED_LAKE_MSG] = &GameClient::onClosedLake;
    handlers_[JOIN_GAME_RESP] = &GameClient::onJoinGame;
    handlers_[ADD_PLAYERS_MSG] = &GameClient::onAddPlayers;
    handlers_[INTERMEDIATE_RESULTS_MSG] = &GameClient::onIntermediateResults;
    handlers_[PLAYER_COMMAND_ENDURANCE_MSG] = &GameClient::onEndurance;
    handlers_[END_OWN_GAME_MSG] = &GameClient::onEndOwnGame;
    handlers_[NET_RECORDS_IMPROVEMENTS_MSG] = &GameClient::onRecordsImprovements;
    handlers_[HUMAN_STATE_MSG] = &GameClient::onHumanState;
    handlers_[CATCH_ENTRY_MSG] = &GameClient::onCatchEntry;
    handlers_[LURE_AVAILABILITY_MSG] = &GameClient::onLureAvailability;
    handlers_[ROD_SETUP_MSG] = &GameClient::onRodSetup;
    handlers_[BIRD_SPAWN_MSG] = &GameClient::onBirdSpawn;
    handlers_[ANIMAL_ROUTE_MSG] = &GameClient::onAnimalRoute;
    handlers_[PLAN_SEGMENTS_MSG] = &GameClient::onAreas;
    handlers_[TEXT_LIST_MSG] = &GameClient::onTextList;
    handlers_[HUMAN_ANIMATION_MSG] = &GameClient::onHumanAnimation;
}

// ---- chat lines ----

bool GameClient::popChatLine(ChatLine* out) {
    if (chatLines_.empty()) return false;
    // A null out simply discards the oldest line.
    if (out) *out = std::move(chatLines_.front());
    chatLines_.pop_front();
    return true;
}

void GameClient::addChatLine(ChatLine line) {
    // Room is made by dropping the oldest line, so the queue stays bounded even when nobody reads
    // it.
    if (chatLines_.size() >= CLIENT_MAX_CHAT_LINES) chatLines_.pop_front();
    // The host's texts may run over lines, but carry no other control byte
    // into the HUD or the log.
    line.sender = play_log_clean(line.sender.c_str(), true);
    line.text = play_log_clean(line.text.c_str(), true);
    // The own password and rights commands, echoed or answered, stay out of
    // the chat log; the HUD still shows them.
    bool secret = chat_is_secret_command(line.text.c_str());
    // Host replies carry no sign of the command they answer, so for a while after a secret command
    // each line of kind 1 is kept out of the log. Own notices share that kind and are left out as
    // well.
    if (line.kind == 1 && secretReplyUntil_ != 0) {
        if (deadline_passed(secretReplyUntil_, now())) {
            secretReplyUntil_ = 0;
        } else {
            secret = true;
        }
    }
    // Logged before the move below, which leaves line without its texts.
    if (!secret) appendChatLog(line);
    chatLines_.push_back(std::move(line));
}

void GameClient::addNotice(const char* text) {
    addChatLine(ChatLine{std::string(), text ? text : "", 1});
}

void GameClient::appendChatLog(const ChatLine& line) {
    // Opened and closed for each line, so what was written is on file even if the game ends
    // abruptly. A log that cannot be opened is skipped without a notice.
    if (!g_settings || !g_settings->ChatLogFile || chatLogPath.empty()) return;
    FILE* f = platform::binary_file_open(chatLogPath.c_str(), "ab");
    if (!f) return;
    platform::LocalTime lt = platform::clock_local_time();
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "[%02d.%02d.%d %02d:%02d]", lt.day, lt.month, lt.year,
                  lt.hour, lt.minute);
    // The lines after a text's first are indented, so that no text from the
    // host can pass for a line of the log's own (a time stamp, a sender).
    auto indented = [](const std::string& t) {
        // "a\nb" becomes "a\n\tb".
        std::string out;
        for (char c : t) {
            out += c;
            if (c == '\n') out += '\t';
        }
        return out;
    };
    // The conversion may return null, hence the fallbacks when printing. The buffers belong to
    // this method and are freed below.
    char* sender = charset_game_to_utf8(indented(line.sender).c_str());
    char* text = charset_game_to_utf8(indented(line.text).c_str());
    if (line.kind == 1) {
        std::fprintf(f, "%s\n\n%s\n\n", stamp, text ? text : "");
    } else {
        std::fprintf(f, "%s:\t%s\n%s\n\n", sender ? sender : "", stamp, text ? text : "");
    }
    std::free(sender);
    std::free(text);
    std::fclose(f);
}

void GameClient::setName(const char* name) {
    std::snprintf(playerName, sizeof playerName, "%s", name ? name : "");
}

void GameClient::copyProfile(const char* name, const CampaignPlayer* profile) {
    // Names are cut to 49 bytes, passwords and nationality to 19. A null profile clears the
    // account data and resets the looks, so nothing of an earlier profile remains.
    std::snprintf(playerName, sizeof playerName, "%.49s", name ? name : "");
    const CupPlayer* looks = profile ? profile->cupPlayer : nullptr;
    std::snprintf(teamName, sizeof teamName, "%.49s", profile ? profile->teamName : "");
    std::snprintf(teamPassword, sizeof teamPassword, "%.19s",
                  profile ? profile->teamPassword.c_str() : "");
    std::snprintf(nationality, sizeof nationality, "%.19s", profile ? profile->nationality : "");
    clothesColour = looks ? looks->clothes : 0;
    speechSet = looks ? looks->voice : 0;
    augerChoice = profile ? profile->initialDrill : 0;
    accountOnline = profile && profile->accountState == ACCOUNT_SIGNED_IN ? 1 : 0;
    accountMail = profile ? profile->mail : std::string();
    accountPassword = profile ? profile->accountPassword : std::string();
    // The server value s of the profile's sign-in: the login digest pairs
    // the password piece with it.
    recordsServerValue = profile ? profile->signInTexts[1] : std::string();
    // Comes after the fields are filled, because it may send a message to the host right away.
    setStatus(profile ? profile->id : 0);
}

std::string GameClient::recordsPageAddress() const {
    // Without a host there is no address, and the caller gets an empty text.
    if (!active_ || !active_->host[0]) return std::string();
    return "http://" + std::string(active_->host) + ":" + std::to_string(active_->port) +
           "/Records.html";
}

// ---- senders ----

void GameClient::sendAck(int32_t number) {
    // Acknowledgements bypass queue(): they answer what came in on active_ and must go back there,
    // even while ordinary traffic waits on the old link.
    NetMessage* m =
        ack_message_new(number, static_cast<uint16_t>(clientIndex < 0 ? 0 : clientIndex));
    lastActivity = now();
    active_->connection.queueSend(m, true);
}

void GameClient::sendPing() {
    // The own clock travels along and comes back in the answer, so no sending time has to be
    // stored.
    send(message_of(value_message_write(PING_REQ, now())));
}

void GameClient::sendRegisterRequest(int32_t protocol) {
    RegisterRequest r;
    r.seatId = static_cast<uint32_t>(seatId);
    r.protocolLevel = static_cast<uint32_t>(protocol);
    // The whole field is copied, so the client's arrays must be at least as long as those of the
    // request. The last byte is then zeroed, which cuts an overlong text instead of leaving it
    // open.
    std::memcpy(r.name, playerName, sizeof r.name);
    r.name[sizeof r.name - 1] = 0;
    std::memcpy(r.joinPassword, gamePassword, sizeof r.joinPassword);
    r.joinPassword[sizeof r.joinPassword - 1] = 0;
    std::memcpy(r.team, teamName, sizeof r.team);
    r.team[sizeof r.team - 1] = 0;
    std::memcpy(r.teamPassword, teamPassword, sizeof r.teamPassword);
    r.teamPassword[sizeof r.teamPassword - 1] = 0;
    std::memcpy(r.nationality, nationality, sizeof r.nationality);
    r.nationality[sizeof r.nationality - 1] = 0;
    r.machineId = platform::machine_id();
    r.localAddress = active_->localAddress();
    // Account digests let a host file records in the player's name: they go
    // only to a host the public list shows with network records on.
    if (accountOnline && hostListedWithRecords) {
        r.online = 1;
        SHA1 sha;
        std::snprintf(r.mailDigest, sizeof r.mailDigest, "%s",
                      sha.hexDigestOfText(accountMail.c_str()));
        // The login digest is made from the password followed by the server value, in that order;
        // the mail digest is made from the address alone.
        std::string login = accountPassword + recordsServerValue;
        std::snprintf(r.loginDigest, sizeof r.loginDigest, "%s",
                      sha.hexDigestOfText(login.c_str()));
    }
    std::snprintf(r.version, sizeof r.version, "%s", NET_CLIENT_VERSION);
    send(message_of(register_request_write(r)));
}

void GameClient::sendChat(const char* text) {
    if (!text) return;
    if (charset_has_cyrillic(text)) {
        // hostVersion comes with the host status message.
        if (hostVersion <= 1.53f) {
            addNotice(text_or(1448, "The host game version does not support Cyrillic alphabets."));
            return;
        }
        if (text[0] == '/') {
            // Commands that carry free text may hold Cyrillic: /t, /a and a player number.
            bool addressed = strncasecmp(text, "/t ", 3) == 0 || strncasecmp(text, "/a ", 3) == 0;
            if (!addressed && std::strlen(playerName) > 1) {
                int number = -1, used = 0;
                // %n gives the length read so far, blanks included. "/12 abc" gives 4 and a space
                // at index 3, so it passes; "/12abc" gives 3 and ends on a digit, so it does not.
                addressed = std::sscanf(text, "/%d %n", &number, &used) == 1 && number >= 0 &&
                            used > 0 && text[used - 1] == ' ';
            }
            if (!addressed) {
                addNotice(text_or(1449, "Chat-command cannot contain Cyrillic alphabets."));
                return;
            }
        }
    }
    // The limit counts bytes, not characters. The text is cut first, so the tests and conversions
    // below work on what is really sent.
    std::string line(text, std::min(std::strlen(text), CHAT_MAX_TEXT));
    if (hostVersion <= 1.81f && charset_has_ukrainian(line.c_str())) {
        charset_simplify_ukrainian(line.data(), static_cast<int>(line.size()));
    }
    if (chat_is_secret_command(line.c_str())) {
        // Opened before the line is sent, so that the echo and the host's reply both fall inside
        // the time.
        secretReplyUntil_ = deadline_after(now(), CLIENT_SECRET_REPLY_MS);
    }
    // An empty text is fine here: line[0] is then the terminator and the kind is 0.
    uint32_t kind = line[0] == '/' ? 1 : 0;
    std::vector<uint8_t> p = public_chat_write(0, kind, playerName, line, ChatKeys{0, 0});
    send(message_of(p));
}

void GameClient::sendReconnectRequest() {
    std::vector<uint8_t> p = value_message_write(RECONNECT_REQ, static_cast<uint32_t>(rejoinKey));
    // Has to go out on the new link; plain send() would leave it waiting on the lost one.
    queue(message_of(p), false, true);
}

void GameClient::sendLoadingProgress(int32_t percent) {
    const uint32_t t = now();
    if (percent == lastProgressSent) return;
    // Values below 100 go out at most once in 200 ms. If 40 is sent at 1000 and 41 comes at 1100,
    // 41 is dropped without being noted, so it can still be sent at 1200.
    if (percent < 100 && progressDeadline_ != 0 && !deadline_passed(progressDeadline_, t)) return;
    NetMessage* m = message_of(value_message_write(LOADING_PROGRESS_MSG, percent));
    // The final value never waits for the interval and asks for an acknowledgement, since no later
    // value would make up for its loss.
    if (percent >= 100) game_message_request_ack(m, &ackCounter);
    send(m);
    lastProgressSent = percent;
    progressDeadline_ = percent < 100 ? deadline_after(t, 200) : 0;
}

void GameClient::sendJoinGame() {
    send(message_of(header_message_write(JOIN_GAME_REQ)));
}

void GameClient::sendClientStatus() {
    NetMessage* m = message_of(value_message_write(CLIENT_STATUS_MSG, statusValue));
    game_message_request_ack(m, &ackCounter);
    send(m);
}

void GameClient::setStatus(int32_t value) {
    // Equal values are not repeated. While disconnected or registering, a new value is stored but
    // not sent.
    if (value == statusValue) return;
    statusValue = value;
    if (connectionState != GAME_CLIENT_DISCONNECTED && connectionState != GAME_CLIENT_REGISTERING)
        sendClientStatus();
}

void GameClient::sendLureLost(int32_t group, int32_t index) {
    NetMessage* m = message_of(pair_message_write(LURE_LOST_MSG, group, index));
    game_message_request_ack(m, &ackCounter);
    send(m);
}

void GameClient::sendDownloadFailed(int32_t value) {
    NetMessage* m = message_of(value_message_write(DOWNLOAD_FAILED_MSG, value));
    game_message_request_ack(m, &ackCounter);
    send(m);
}

void GameClient::sendClosedLake(int32_t humanIndex) {
    NetMessage* m = message_of(value_message_write(PLAYER_CLOSED_LAKE_MSG, humanIndex));
    game_message_request_ack(m, &ackCounter);
    send(m);
    // A set-up for a game the player has left is of no use.
    rodSetup_.reset();
    // The player is out of the game: the lobby offers to join it again.
    joinState = 0;
}

void GameClient::sendGameTimeRequest(int32_t stamp) {
    send(message_of(value_message_write(GAME_TIME_REQ, stamp)));
}

void GameClient::sendPlayerAction(int32_t humanIndex, int32_t code, int32_t value, int32_t hole,
                                  int32_t x, int32_t y, int32_t heading, int32_t extra) {
    // The body has general field names: the hole travels in value2, the heading in z and extra in
    // wait.
    ActionBody a;
    a.human = humanIndex;
    a.code = static_cast<uint32_t>(code);
    a.value1 = value;
    a.value2 = hole;
    a.x = x;
    a.y = y;
    a.z = heading;
    a.wait = extra;
    NetMessage* m = message_of(action_write(a));
    // Drilling and leaving a hole change what the host counts.
    if (code == 22 || code == 23 || code == 40 || code == 41)
        game_message_request_ack(m, &ackCounter);
    send(m);
}

void GameClient::sendWalk(int32_t humanIndex, int32_t hole, int32_t heading, List* route) {
    WalkBody w;
    w.human = humanIndex;
    w.hole = hole;
    w.heading = heading;
    const int32_t points = route ? route->count : 0;
    // Null entries are skipped and do not count towards the limit. A null route gives a walk
    // without points.
    for (int32_t i = 0; i < points && w.points.size() < WALK_MAX_POINTS; ++i) {
        auto* p = static_cast<RouteWaypoint*>(route->itemAt(i));
        if (p) w.points.push_back(WalkPoint{p->x, p->y});
    }
    // The start area test looks at the last point actually put into the message.
    NetMessage* m = message_of(walk_write(w));
    // A walk that ends inside the start area may end the player's game.
    if (linkedLake && startArea >= 0 && !w.points.empty() &&
        linkedLake->in_start_area(startArea, w.points.back().x, w.points.back().y))
        game_message_request_ack(m, &ackCounter);
    send(m);
}

void GameClient::sendBiteRequest(const int32_t values[BITE_REQUEST_VALUES]) {
    if (!values) return;
    // The caller's array has a fixed order that must match these assignments. Entries 1, 2 and 7
    // to 13 are narrowed to signed bytes, so they have to lie between -128 and 127.
    BiteRequestBody b;
    b.human = values[0];
    b.lureGroup = static_cast<int8_t>(values[1]);
    b.lureIndex = static_cast<int8_t>(values[2]);
    b.x = values[3];
    b.y = values[4];
    b.jig1 = values[5];
    b.jig2 = values[6];
    b.jig3 = static_cast<int8_t>(values[7]);
    b.lineClass = static_cast<int8_t>(values[8]);
    b.baitKind = static_cast<int8_t>(values[9]);
    b.bait[0] = static_cast<int8_t>(values[10]);
    b.bait[1] = static_cast<int8_t>(values[11]);
    b.bait[2] = static_cast<int8_t>(values[12]);
    b.jig4 = static_cast<int8_t>(values[13]);
    send(message_of(bite_request_write(b)));
}

void GameClient::sendCatch(int32_t humanIndex, int32_t biteId, int32_t time, int32_t landed) {
    BiteCatchBody b;
    b.human = humanIndex;
    b.biteId = biteId;
    b.time = time;
    // Any value but 0 is sent as 1.
    b.landed = landed != 0 ? 1 : 0;
    NetMessage* m = message_of(bite_catch_write(b));
    game_message_request_ack(m, &ackCounter);
    send(m);
    // Counts catches sent, not catches the host has confirmed.
    ++catchesSent;
}

// ---- handlers ----

void GameClient::onAck(NetMessage* m) {
    // A negative number matches no message and is ignored.
    int32_t number = ack_message_number(m);
    if (number >= 0) active_->connection.ackReceived(number);
}

void GameClient::onPingRequest(NetMessage* m) {
    // Returns the host's time stamp unchanged next to the own clock. A request too short to hold
    // one is answered with 0.
    send(message_of(pair_message_write(PING_RESP, word_at(m, 12), now())));
}

void GameClient::onPingResponse(NetMessage* m) {
    // The echoed stamp is the own clock, so the two machines need not agree: 5000 now against 4880
    // echoed gives 120 ms. The unsigned difference also survives a wrap.
    pingMs = static_cast<int32_t>(now() - word_at(m, 12));
}

void GameClient::onRegisterResponse(NetMessage* m) {
    RegisterResponse r;
    // An unreadable answer changes nothing, so registrationAnswered stays 0 and the client goes on
    // waiting.
    if (register_response_read(m->payload(), m->payloadLength, &r) != MESSAGE_OK) return;
    registrationAnswered = 1;
    lastRegisterType = static_cast<int32_t>(r.type);
    clientIndex = r.slot;
    switch (r.type) {
    // Types 0 and 14 both let the client in, the latter as a spectator. Only these enter the
    // connected state and permit a reconnect.
    case 0:
    case 14:
        setState(GAME_CLIENT_CONNECTED);
        spectator = r.type == 14 ? 1 : 0;
        // A spectator watches the game: the lake view, the HUD bar and its
        // spectator menu follow the observing mode.
        clientMode = spectator;
        // Results above 3 are unknown here and are treated as 0.
        teamJoinResult = r.teamResult > 3 ? 0 : static_cast<int32_t>(r.teamResult);
        // Sent back by sendReconnectRequest, so the host can recognise the player on a new
        // connection.
        rejoinKey = static_cast<int32_t>(r.rejoinKey);
        reconnectAllowed = 1;
        active_->connection.markRegistered();
        break;
    case 2:
        statusText = text_or(207, "The same player name already exists.");
        // The link stays open and the state goes back to registering, so the player can pick
        // another name and try again on it.
        setState(GAME_CLIENT_REGISTERING);
        break;
    case 5:
        statusText = text_or(208, "Too old game version.");
        setState(GAME_CLIENT_DISCONNECTED);
        break;
    case 6:
        // Steps down to older hosts one level at a time: 53, then 52, then 51. If 51 is refused as
        // well, the attempt ends. Other levels, such as that of the records exchange, never step
        // down.
        if (protocolLevel == 53 || protocolLevel == 52) {
            --protocolLevel;
            setState(GAME_CLIENT_REGISTERING);
            registrationAnswered = 0;
            sendRegisterRequest(protocolLevel);
        } else {
            statusText = text_or(209, "Too new game version.");
            setState(GAME_CLIENT_DISCONNECTED);
        }
        break;
    // The same request is repeated at the same level, and the client waits for a new answer.
    case 10:
        setState(GAME_CLIENT_REGISTERING);
        registrationAnswered = 0;
        sendRegisterRequest(protocolLevel);
        break;
    case 9:
    case 12:
        statusText = " ";
        setState(GAME_CLIENT_REGISTERING);
        break;
    case 11:
        statusText = text_or(210, "Player or team name is not accepted.");
        setState(GAME_CLIENT_REGISTERING);
        break;
    case 13:
        setState(GAME_CLIENT_DISCONNECTED);
        statusText = text_or(211, "The game host does not allow spectator mode.");
        break;
    case 1:
        // The ban's minutes left come in the rejoin key's place.
        setState(GAME_CLIENT_DISCONNECTED);
        // Only 1 to 999999 counts as a number of minutes: 45 gives "45 minutes.", 1 gives "1
        // minute.". Other values give the text without a time.
        if (r.rejoinKey > 0 && r.rejoinKey < 1000000)
            closingReason = "Your address is banned on this host for " +
                            std::to_string(r.rejoinKey) +
                            (r.rejoinKey == 1 ? " minute." : " minutes.");
        else
            closingReason = "Your address is banned on this host.";
        statusText = closingReason.c_str();
        break;
    default:
        setState(GAME_CLIENT_DISCONNECTED);
        statusText = text_or(206, "Request was denied.");
        break;
    }
    hostReportsRecords = r.flag == 1 ? 1 : 0;
    // What follows concerns a client that was let in; refusals have been dealt with above.
    if (r.type != 0 && r.type != 14) return;
    if (accountOnline && r.flag == 0)
        addNotice(text_or(218, "Note! This is not an official network records host."));
    // Hosts up to level 51 know clothes 0 to 35 and speech sets 0 to 4, newer ones clothes 0 to
    // 51. A choice outside that falls back to 0, and the player is told.
    if (protocolLevel <= 51) {
        if (clothesColour > 35) {
            clothesColour = 0;
            addNotice(get_text(219));
        }
        if (speechSet >= 5) {
            speechSet = 0;
            addNotice(get_text(221));
        }
    } else if (clothesColour >= 52) {
        clothesColour = 0;
        addNotice(get_text(220));
    }
    if (protocolLevel <= 52)
        addNotice(text_or(222, "Note: This host does not support preserving your fish when "
                               "leaving and re-joining the game."));
}

void GameClient::onUnregisterResponse(NetMessage*) {
    registrationAnswered = 1;
    // Without an index, further messages carry 0 as before registration. The link stays up, so
    // registerClient() can join again.
    clientIndex = -1;
    setState(GAME_CLIENT_REGISTERING);
}

// Hosts up to this version sent private lines under the public id too.
constexpr float OLD_CHAT_HOST_VERSION = 1.23f;

void GameClient::onPublicChat(NetMessage* m) {
    const uint8_t* p = m->payload();
    const size_t n = m->payloadLength > 0 ? static_cast<size_t>(m->payloadLength) : 0;
    // Version 0 means that the host's version is not known yet, and such a line is read as public.
    // 28 bytes cover the two offsets read below.
    if (hostVersion > 0.0f && hostVersion <= OLD_CHAT_HOST_VERSION && n >= 28) {
        // A public line of such a host ends its sender and its text with the
        // only two zeros; anything else is a private line.
        std::vector<uint8_t> copy(p, p + n);
        const int32_t nameAt = copy[22] | copy[23] << 8, textAt = copy[24] | copy[25] << 8;
        if (static_cast<size_t>(nameAt) < n && static_cast<size_t>(textAt) < n &&
            !chat_unscramble_checked(copy.data(), n, textAt - nameAt - 1,
                                     static_cast<int32_t>(n) - 33)) {
            copy = std::vector<uint8_t>(p, p + n);
            // The id is rewritten in both bytes, low byte first, so that the payload reads as a
            // private line.
            copy[0] = static_cast<uint8_t>(PRIVATE_CHAT_MSG);
            copy[1] = static_cast<uint8_t>(PRIVATE_CHAT_MSG >> 8);
            addPrivateLine(copy.data(), n);
            return;
        }
    }
    PublicChat line;
    if (public_chat_read(p, n, &line) != MESSAGE_OK) {
        debug_log_line("Invalid Chat message");
        return;
    }
    addChatLine(ChatLine{line.name, line.text, static_cast<int32_t>(line.kind)});
    // Only a nameless line of kind 1 is the host's own. A player's line clears the memory, so it
    // cannot appear as the reason for closing.
    lastHostLine_ = line.name.empty() && line.kind == 1 ? line.text : std::string();
}

void GameClient::onPrivateChat(NetMessage* m) {
    addPrivateLine(m->payload(), m->payloadLength > 0 ? static_cast<size_t>(m->payloadLength) : 0);
}

void GameClient::addPrivateLine(const uint8_t* payload, size_t n) {
    PrivateChat line;
    if (private_chat_read(payload, n, &line) != MESSAGE_OK) {
        debug_log_line("Invalid Chat message");
        return;
    }
    // A private line carries sender and text in two languages. Language 0 takes the first pair,
    // any other setting the second.
    bool finnish = g_settings && g_settings->Language == 0;
    const std::string& name = finnish ? line.name1 : line.name2;
    const std::string& text = finnish ? line.text1 : line.text2;
    addChatLine(ChatLine{name, text, static_cast<int32_t>(load_le32(payload + 16))});
}

void GameClient::onGoodbye(NetMessage*) {
    // Set before closing, so that update() does not take the closed link for a lost one and start
    // a reconnect.
    setState(GAME_CLIENT_DISCONNECTED);
    active_->close();
}

void GameClient::onHostClosing(NetMessage*) {
    // The last host line becomes the closing reason. It is empty when other messages came in
    // between.
    closingReason = lastHostLine_;
    reconnectAllowed = 0;
    setState(GAME_CLIENT_DISCONNECTED);
    disconnect();
}

void GameClient::onChallenge(NetMessage* m) {
    uint32_t a = 0, b = 0;
    if (challenge_request_read(m->payload(), m->payloadLength, &a, &b) != MESSAGE_OK) return;
    ChallengeResponse r;
    std::snprintf(r.version, sizeof r.version, "%s", NET_CLIENT_VERSION);
    // Both answers are computed from the two numbers of the request.
    r.answer1 = challenge_answer_1(a, b);
    r.answer2 = challenge_answer_2(a, b);
    r.clothesColour = clothesColour;
    r.speechSet = speechSet;
    r.augerChoice = augerChoice;
    for (const auto& lakeEntry : localLakes) {
        // Local lakes beyond the limit are left out, in the order of the list.
        if (r.lakes.size() >= CHALLENGE_MAX_LAKES) break;
        r.lakes.push_back(ChallengeLake{lakeEntry.name, lakeEntry.version});
    }
    NetMessage* answer = message_of(challenge_response_write(r));
    game_message_request_ack(answer, &ackCounter);
    // During a reconnect the challenge comes on the new connection.
    queue(answer, false, true);
}

void GameClient::onTextNotice(NetMessage* m) {
    uint32_t kind = 0;
    char name[50] = {};
    if (text_notice_read(m->payload(), m->payloadLength, &kind, name) != MESSAGE_OK) return;
    name[sizeof name - 1] = 0;
    char line[200];
    // Kind 0 announces a join, any other value a departure.
    std::snprintf(line, sizeof line, "%s %s", name,
                  kind != 0 ? text_or(1359, "has left the game.")
                            : text_or(1360, "has joined the game."));
    addNotice(line);
}

void GameClient::onHostStatus(NetMessage* m) {
    HostStatusBody s;
    if (host_status_read(m->payload(), m->payloadLength, &s) != MESSAGE_OK) return;
    hostStatusKind = static_cast<uint8_t>(s.kind);
    hostVersion = s.hostVersion;
    // A version that cannot be put into words is shown as 0.0.
    if (!version_number_to_text(hostVersionText_, hostVersion))
        std::snprintf(hostVersionText_, sizeof hostVersionText_, "0.0");
    text_field_copy(hostLake, sizeof hostLake, reinterpret_cast<const uint8_t*>(s.lake),
                    sizeof s.lake);
    name_field_copy(hostName, sizeof hostName, reinterpret_cast<const uint8_t*>(s.hostName),
                    sizeof s.hostName);
    text_field_copy(hostBreakText, sizeof hostBreakText,
                    reinterpret_cast<const uint8_t*>(s.breakText), sizeof s.breakText);
    // The starting value and the start time are set together; update() derives the seconds left
    // from both.
    hostCountdownSeconds = hostCountdownFrom_ = s.seconds;
    hostCountdownStart_ = now();
    // For the daily records a hidden address comes first, then the host's own flag if it sent one,
    // and then its version. 1.8 as a float lies slightly below 1.8 and still passes the 1.7999
    // bound. An older host without the flag leaves the former value standing.
    hostStatusReceived = 1;
    // A host chosen with its address hidden shows no daily records.
    if (g_settings && g_settings->serverNameHidden)
        dailyRecords = 0;
    else if (s.flags & HOST_STATUS_FLAGS_SENT)
        dailyRecords = (s.flags & HOST_STATUS_DAILY_RECORDS) ? 1 : 0;
    else if (hostVersion > 1.7999f)
        dailyRecords = 1;
    // The host goes to the favourites under its own name, its address
    // hidden when it was chosen hidden. It is kept as a records host only
    // while the join had the public list's word for it and the host's
    // registration answer agrees; a later join from the favourites takes
    // the flag from there.
    if (g_settings && active_->host[0]) {
        g_settings->setFavouriteNetworkGame(active_->host, active_->port, hostName,
                                            g_settings->serverNameHidden ? 1 : -1,
                                            hostListedWithRecords && hostReportsRecords ? 1 : 0);
        g_settings->commit();
    }
}

void GameClient::onSettingValue(NetMessage* m) {
    // Kept for the next registration, which sends it along. A message that is too short sets it to
    // 0.
    seatId = static_cast<int32_t>(word_at(m, 12));
}

void GameClient::onReconnectResponse(NetMessage* m) {
    registrationAnswered = 1;
    // Stopped for any answer, since the host has now spoken and neither limit applies any longer.
    windowDeadline_ = reconnectDeadline_ = 0;
    if (connectionState != GAME_CLIENT_REREGISTERING) {
        char line[80];
        std::snprintf(line, sizeof line, "Error: Wrong state for RECONNECT_RESP! %d",
                      connectionState);
        debug_log_line(line);
        return;
    }
    // 0 means accepted. After a refusal the link is closed and further tries are forbidden, so
    // update() ends the session.
    if (word_at(m, 12) != 0) {
        debug_log_line("Reconnect not accepted!");
        disconnect();
        return;
    }
    debug_log_line("Reconnect accepted!");
    setState(GAME_CLIENT_CONNECTED);
    if (old_) {
        // The takeover has to come before the delete, because the old link still holds the traffic
        // not yet sent.
        active_->takeOverConnection(old_);
        delete old_;
        old_ = nullptr;
    }
    active_->connection.markRegistered();
    addNotice(text_or(288, "Connection restored successfully."));
}

void GameClient::onBiteResponse(NetMessage* m) {
    BiteResponseBody r;
    if (!linkedLake || bite_response_read(m->payload(), m->payloadLength, &r) != MESSAGE_OK) return;
    const int64_t weight = r.weight();
    // The former biteAnswer stays in place in this case, unlike with the refusals further down,
    // which are passed on.
    if (weight < 0) {
        debug_log_line("Invalid weight for fish!");
        return;
    }
    BiteAnswer answer;
    answer.flag = 1;
    answer.result.species = r.species;
    answer.result.setWeight(static_cast<int32_t>(weight));
    // The first fight value is how the fish fits the hole, the second its
    // strength.
    answer.result.holeFit = r.fight1;
    // Infinity or NaN from the wire would spread through the fight's calculations, so it becomes
    // 0.
    answer.result.pull = std::isfinite(r.fight2) ? r.fight2 : 0.0;
    answer.result.lureX = r.x;
    answer.result.lureY = r.y;
    answer.echo = r.echo;
    // A curve the own lake does not have is no bite.
    if (r.curve > 0 && r.curve < BITE_CURVE_SLOTS &&
        linkedLake->fish.biteCurves[r.curve].count > 0) {
        answer.result.curve = &linkedLake->fish.biteCurves[r.curve];
        answer.result.curveNumber = r.curve;
    }
    bool valid = r.fightMode >= 0 && r.fightMode <= 3;
    answer.fightMode = r.fightMode;
    answer.outcome = static_cast<int32_t>(r.outcome);
    // The host's outcome becomes the fight's certainties: now, or only for a
    // fish pulled up by force (landed).
    BiteResult& b = answer.result;
    // Outcome 1 means a snapped line now and later; outcome 3 sets only laterSnapChance to 1, so
    // the line holds until the fish is forced up. Outcomes 2 and 4 do the same for an escape, and
    // 0 leaves the four at 0.
    b.escapeChance = b.snapChance = b.laterEscapeChance = b.laterSnapChance = 0.0;
    switch (r.outcome) {
    case 0:
        break;
    case 1:
        b.snapChance = b.laterSnapChance = 1.0;
        break;
    case 2:
        b.escapeChance = b.laterEscapeChance = 1.0;
        break;
    case 3:
        b.laterSnapChance = 1.0;
        break;
    case 4:
        b.laterEscapeChance = 1.0;
        break;
    default:
        valid = false;
        break;
    }
    if (!valid) {
        char line[96];
        std::snprintf(line, sizeof line, "Client: refused bite, outcome %u, fight mode %d",
                      r.outcome, r.fightMode);
        debug_log_line(line);
        // A refused bite still becomes an answer, with index -1 and no curve, so whoever waits for
        // the reply gets one.
        b.curve = nullptr;
        b.curveNumber = 0;
    }
    answer.index = valid ? r.biteId : -1;
    answer.threshold = static_cast<uint16_t>(r.threshold);
    answer.startOffset = r.startOffset;
    answer.timeDivisor = r.divisor;
    answer.percentage = r.percentage;
    // Stored in one step at the end, when the local answer is complete.
    biteAnswer = answer;
}

void GameClient::beginJoining() {
    pendingRemovals.clear();
    joinState = 1;
    biteAnswer = BiteAnswer{};
    rodSetup_.reset();
    recordsProgress[0] = recordsProgress[1] = -1;
    // -1 lets the 0 percent below through, which would otherwise count as a repeat if 0 was the
    // last value sent. Clearing the deadline lifts the 200 ms limit left over from an earlier
    // load.
    lastProgressSent = -1;
    progressDeadline_ = 0;
    sendLoadingProgress(0);
}

void GameClient::onResetGame(NetMessage*) {
    // A new game: the lake loads again from nothing.
    beginJoining();
}

void GameClient::onHostFlags(NetMessage* m) {
    // Names and teams are shown unless the host says otherwise; an unreadable message leaves the
    // present settings as they are.
    uint8_t names = 1, teams = 1;
    if (host_flags_read(m->payload(), m->payloadLength, &names, &teams) != MESSAGE_OK) return;
    showNames = names;
    showTeams = teams;
}
