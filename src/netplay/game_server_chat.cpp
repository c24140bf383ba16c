// Chat on the host: lines from the clients, from the hosting player and the
// web administrator, and where each goes (the clients, adapted to what each
// can show; the host's chat queue and log), the join and leave notices.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/charset.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "host/game_client_info.h"
#include "host/web/play_log_file.h"
#include "net/lan_server.h"
#include "net/messages/chat_messages.h"
#include "net/messages/lobby_messages.h"
#include "net/net_message.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "netplay/host_message.h"
#include "netplay/web/host_web_server.h"

namespace {

// The command line as its issuer's own pane shows it: a command that
// carries a secret (a password), run or refused, has its words after the
// first masked.
std::string command_echo(bool secret, const std::string& line) {
    // Either sign is enough for masking: the caller's flag or the check of the text itself. A
    // command that never ran is therefore still masked when its words look secret.
    if (!secret && !chat_is_secret_command(line.c_str())) return line;
    const size_t blank = line.find(' ');
    // A line without a blank has no further words to hide. Otherwise "/word abc def" becomes
    // "/word ******", with the same six stars whatever was cut, so the length of the secret does
    // not show either.
    if (blank == std::string::npos) return line;
    return line.substr(0, blank) + " ******";
}

// A text of this file (UTF-8) in the game character set.
std::string game_text(const char* utf8) {
    // The conversion works in place on the copy's buffer. The result is built anew from c_str(),
    // so its length follows the terminator and not the old UTF-8 byte count, which can be larger.
    std::string copy = utf8;
    charset_utf8_to_game(copy.data());
    return std::string(copy.c_str());
}

// Takes over a malloc'd C string: copies it and frees it, so the caller must not use or free the
// pointer afterwards. Null gives an empty string.
std::string owned(char* heapText) {
    std::string out = heapText ? heapText : "";
    std::free(heapText);
    return out;
}

// An empty text counts as blank too, because the search then finds nothing.
bool all_blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Without settings the mode is 1, the open one: handlePublicChat refuses everything at 0 and
// limits the talkers at 2.
int32_t chat_mode() {
    return g_settings ? g_settings->ChatMode : 1;
}

} // namespace

// False when the line starts with "admin" in any letter case, or has it after exactly one other
// character: "admin x", "/Admin x" and " admin" are caught, "my admin" is not. The test of text[0]
// keeps text + 1 inside an empty string. Null counts as an ordinary line.
bool GameServer::isNotAdminLine(const char* text) {
    if (!text) return true;
    if (strncasecmp(text, "admin", 5) == 0) return false;
    return !(text[0] && strncasecmp(text + 1, "admin", 5) == 0);
}

// Delivers one line to one reader by his kind. The web administrator has no game connection, so
// his goes to the web page and the sink; a remote client gets a packet. For other kinds, the
// hosting player among them, nothing happens: his lines have to go through addChatLine.
void GameServer::sendPrivateLine(GameClientInfo* client, const std::string& sender,
                                 const std::string& text, int32_t kind) {
    if (client && client->kind == CLIENT_KIND_WEB_ADMIN) {
        if (web_) web_->addChatLine(ChatLine{sender, text, kind}, WEB_VIEW_ADMIN);
        if (webChatSink) webChatSink(ChatLine{sender, text, kind});
        return;
    }
    if (!client || client->kind != CLIENT_KIND_REMOTE) return;
    sendPayload(client,
                public_chat_write(0, static_cast<uint32_t>(kind), sender, text, chat_keys_draw()),
                false, false);
}

// Sends to the remote clients of the group what each can show: level 2 and up the text as it is,
// level 1 the simplified form, lower levels Latin letters. Without Cyrillic everyone gets the
// original. Local entries are not reached, so callers serve the host's queue and the web page
// themselves.
void GameServer::sendChatAdapted(int32_t group, const std::string& sender, const std::string& text,
                                 bool hasCyrillic, int32_t kind, GameClientInfo* except) {
    std::string latin, simplified;
    // Each converted form is made when the first client needing it turns up, then reused for the
    // rest of the loop.
    bool latinMade = false, simplifiedMade = false;
    for (GameClientInfo* c : remoteClients(group)) {
        if (c == except) continue;
        if (!hasCyrillic || c->characterLevel >= 2) {
            sendPrivateLine(c, sender, text, kind);
        } else if (c->characterLevel == 1) {
            if (!simplifiedMade) {
                // Only a text with Ukrainian letters needs simplifying; other Cyrillic goes to
                // level 1 unchanged.
                simplified = charset_has_ukrainian(text.c_str())
                                 ? owned(charset_simplified_ukrainian_copy(text.c_str()))
                                 : text;
                simplifiedMade = true;
            }
            sendPrivateLine(c, sender, simplified, kind);
        } else {
            if (!latinMade) {
                latin = owned(charset_transliterate_cyrillic(text.c_str()));
                latinMade = true;
            }
            sendPrivateLine(c, sender, latin, kind);
        }
    }
}

void GameServer::sendPublicChat(const std::string& sender, const std::string& text,
                                bool toChatQueue, GameClientInfo* except) {
    // Kind 1 marks notices and replies in this code, kind 0 spoken lines.
    NetMessage* m = host_message(public_chat_write(0, 1, sender, text, chat_keys_draw()));
    if (toChatQueue) addChatLine(ChatLine{sender, text, 1});
    // The WEB-admin's page reads what every player reads.
    GameClientInfo* web = getWebAdmin();
    if (web_ && web && except != web) web_->addChatLine(ChatLine{sender, text, 1}, WEB_VIEW_ADMIN);
    broadcastExcept(m, except);
}

// Reaches the remote admins and the web administrator. The hosting player is an admin as well but
// is a local entry, so he sees the text only when toChatQueue is set.
void GameServer::notifyAdmins(const std::string& text, bool toChatQueue, GameClientInfo* except) {
    for (GameClientInfo* c : remoteClients(2))
        if (c->admin && c != except) sendPrivateLine(c, "", text, 1);
    GameClientInfo* web = getWebAdmin();
    if (web && web != except) sendPrivateLine(web, "", text, 1);
    if (toChatQueue) addChatLine(ChatLine{"", text, 1});
}

// With a client the notice goes to him alone; with null it goes to the web page and to everybody.
// The packet carries both languages, while the host's queue gets just one: Finnish when Language
// is 0, otherwise English, also when there are no settings.
void GameServer::sendBilingualNotice(GameClientInfo* client, const std::string& finnishSender,
                                     const std::string& finnishText,
                                     const std::string& englishSender,
                                     const std::string& englishText, bool toChatQueue) {
    PrivateChat line;
    line.name1 = finnishSender;
    line.text1 = finnishText;
    line.name2 = englishSender;
    line.text2 = englishText;
    if (toChatQueue) {
        const bool finnish = g_settings && g_settings->Language == 0;
        addChatLine(ChatLine{finnish ? finnishSender : englishSender,
                             finnish ? finnishText : englishText, 1});
    }
    NetMessage* m = host_message(private_chat_write(line, chat_keys_draw()));
    if (client) {
        // A client that is not remote cannot be sent the message, so the one already built is
        // released here instead of being handed on.
        if (client->kind == CLIENT_KIND_REMOTE)
            sendToClient(client, m, false);
        else
            NetMessage::release(m);
        return;
    }
    if (web_ && getWebAdmin())
        web_->addChatLine(ChatLine{englishSender, englishText, 1}, WEB_VIEW_ADMIN);
    broadcast(m);
}

// A line starting with a slash is a command and never reaches the other players. One that
// runChatCommand does not answer leaves no trace in the host's chat.
void GameServer::sendHostChat(const std::string& text) {
    GameClientInfo* host = getHostPlayer();
    if (!host) return;
    const bool hasCyrillic = charset_has_cyrillic(text.c_str());
    if (!text.empty() && text[0] == '/') {
        std::string reply;
        if (runChatCommand(host, text.substr(1), hasCyrillic, &reply)) {
            // lastCommandSecret is read after the command has run. The pause covers just this one
            // line, and clearing it right after lets the next lines be logged again. The echo
            // stands in the sender's place and the reply in the text's.
            chatLogPaused = lastCommandSecret;
            addChatLine(ChatLine{command_echo(lastCommandSecret, text), reply, 1}, true);
            chatLogPaused = 0;
        }
        return;
    }
    // Reached by spoken lines only, since commands have returned above: talking resets the count
    // of exit confirmations.
    exitConfirmations = 0;
    if (webChatSink) webChatSink(ChatLine{host->name, text, 0});
    addChatLine(ChatLine{host->name, text, 0}, true);
    // A Cyrillic line may need a different form for each client; otherwise one broadcast message
    // serves them all.
    if (hasCyrillic)
        sendChatAdapted(2, host->name, text, true, 0, nullptr);
    else
        broadcast(host_message(public_chat_write(0, 0, host->name, text, chat_keys_draw())));
}

void GameServer::sendWebAdminChat(const std::string& text) {
    GameClientInfo* admin = getWebAdmin();
    if (!admin) return;
    const bool hasCyrillic = charset_has_cyrillic(text.c_str());
    if (!text.empty() && text[0] == '/') {
        // The command and its reply are the WEB-admin's own: its page shows them.
        std::string reply;
        const bool answered = runChatCommand(admin, text.substr(1), hasCyrillic, &reply);
        // The echo is made whether or not the command was answered, as the page shows refused
        // commands too. The sink gets answered ones only.
        const std::string echo = command_echo(lastCommandSecret, text);
        if (web_) {
            web_->addChatLine(ChatLine{admin->name, echo, 1}, WEB_VIEW_ADMIN);
            if (answered && !reply.empty())
                web_->addChatLine(ChatLine{"", reply, 1}, WEB_VIEW_ADMIN);
        }
        if (answered && webChatSink) webChatSink(ChatLine{echo, reply, 1});
        return;
    }
    exitConfirmations = 0;
    if (webChatSink) webChatSink(ChatLine{admin->name, text, 0});
    addChatLine(ChatLine{admin->name, text, 0}, true);
    if (hasCyrillic)
        sendChatAdapted(2, admin->name, text, true, 0, nullptr);
    else
        broadcast(host_message(public_chat_write(0, 0, admin->name, text, chat_keys_draw())));
}

void GameServer::announceJoin(const char* name, GameClientInfo* client) {
    broadcastExcept(host_message(text_notice_write(0, name)), client);
}

void GameServer::announceLeave(const char* name, GameClientInfo* client) {
    // While the host closes, the clients get no leave notices; closeGame sets the flag before the
    // records start to go.
    if (closing) return;
    broadcastExcept(host_message(text_notice_write(1, name)), client);
}

void GameServer::announceJoined(GameClientInfo* client) {
    const std::string label = client->displayName();
    announceJoin(label.c_str(), client);
    const bool addresses = g_settings && g_settings->HostChatAddressesVisible;
    // The admins always get the address, the host's queue only when the setting allows it. The
    // joining client is left out of both notices to the others.
    const std::string address = std::string(" [") + client->address + "]";
    addChatLine(ChatLine{label + " has joined the game." + (addresses ? address : ""), "", 1});
    notifyAdmins(label + address, false, client);
    // Mode 2 shuts out players whose onlineState is not 11, the same test as in handlePublicChat.
    // The notice goes to everyone, so the others know why the newcomer stays silent.
    if (client->profile.onlineState != 11 && chat_mode() == 2) {
        // Longer notices are cut at 199 bytes. Only the fixed Finnish words are converted to the
        // game character set; the name is inserted as stored.
        char finnish[200], english[200];
        std::snprintf(finnish, sizeof finnish, "%s - %s.", client->name,
                      game_text("vain yksityis- ja joukkueviestit käytössä").c_str());
        std::snprintf(english, sizeof english, "%s - %s.", client->name,
                      "only private/team chat in use");
        sendBilingualNotice(nullptr, "Huom:", finnish, "Note:", english, true);
    }
}

void GameServer::announceLeft(GameClientInfo* client) {
    const std::string label = client->displayName();
    announceLeave(label.c_str(), client);
    // The host's queue gets this line even during closing, when announceLeave returns early.
    addChatLine(ChatLine{label + " has left the game.", " ", 1}, true);
}

// PUBLIC_CHAT_MSG (16): the layout in chat_messages.h. The line goes out
// under the name the sender registered with, whatever its name field says.
void GameServer::handlePublicChat(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    PublicChat line;
    if (public_chat_read(message->payload(), static_cast<size_t>(message->payloadLength), &line) !=
        MESSAGE_OK) {
        debug_log_line("Invalid Chat message");
        return;
    }
    // Line feeds and other control bytes from another machine would start
    // forged lines in the chat log and the HUD: the text goes on without them.
    line.text = play_log_clean(line.text.c_str(), false);
    // Tested after the cleaning, so a line that consisted of removed bytes ends here as well. From
    // here on text[0] is a real character.
    if (all_blank(line.text)) return;
    const bool hasCyrillic = charset_has_cyrillic(line.text.c_str());
    // Kind 1 from a client is a command, with or without the slash. It is handled before the mode
    // and mute checks, so a muted player can still give commands.
    if (line.kind == 1) {
        const std::string command = line.text[0] == '/' ? line.text.substr(1) : line.text;
        std::string reply;
        if (runChatCommand(sender, command, hasCyrillic, &reply))
            sendPrivateLine(sender, command_echo(lastCommandSecret, line.text), reply, 1);
        return;
    }
    auto refuse = [&](const char* finnish, const char* english) {
        sendBilingualNotice(sender, "", game_text(finnish), "", english, false);
    };
    const int32_t mode = chat_mode();
    // Mode 0 refuses everybody, admins included.
    if (mode == 0) {
        refuse("-- Yleinen keskustelu on pois päältä --", "-- Public chat is off --");
        return;
    }
    // In mode 2 a shut-out player gets the explanation, and each try counts towards the flood
    // limit. Once muted, his tries are dropped without a reply.
    if (mode == 2 && !sender->admin && sender->profile.onlineState != 11) {
        if (!sender->isMuted()) {
            refuse("-- Keskustelu on pois päältä pelaajilta ilman ennätystunnusta. --",
                   "-- Public chat is off for players without net records account --");
            sender->checkChatFlood();
        }
        return;
    }
    if (sender->isMuted()) {
        refuse("-- Keskustelusi on mykistetty --", "-- You have been muted --");
        return;
    }
    // A line like "admin abc" is probably a command typed into the public chat. It goes back to
    // its sender alone, with his text in the sender's place, and does not enter the queue.
    if (!isNotAdminLine(line.text.c_str())) {
        const std::string text = line.text;
        sendBilingualNotice(
            sender, text,
            game_text(
                "-- Viestiä ei lähetetty, mahdollinen turvallisuus- tai yksityisyysriski. --"),
            text, "-- Message not sent, possibly security or privacy risk. --", false);
        return;
    }
    // Counted only for lines that passed the checks above. The line that trips the limit is itself
    // dropped; the others see just the mute notice.
    if (sender->checkChatFlood()) {
        char text[120];
        std::snprintf(text, sizeof text, "%s is muted because of flooding.", sender->name);
        sendPublicChat("", text, true, nullptr);
        refuse("-- Liikaa viestejä! Keskustelusi on mykistetty hetkeksi. --",
               "-- Flooding! You are muted for a while. --");
        return;
    }
    const std::string name = sender->displayName();
    const bool player = sender->inGame && gamePhase_ == 3;
    std::string kept = line.text;
    // A spectator without leave to talk during play is heard by the waiting clients only, in the
    // last branch below.
    if (spectatorsMayTalk || player) {
        const int32_t mode = g_settings ? g_settings->ChatFilter : CHAT_FILTER_OFF;
        const char* filtered = nullptr;
        const char* marked = nullptr;
        // Zero means the filter acted on the line. The result then comes in two versions, one for
        // the other players and one for the host's queue and sink; either may be null.
        if (wordFilter.apply(mode, line.text.c_str(), &filtered, &marked) == 0) {
            // The sender sees his own line; the others the filtered one, or
            // nothing when the line is blocked.
            sendPrivateLine(sender, name, line.text, 0);
            // Cyrillic is looked for again, because the filtered text can differ from the
            // original.
            if (mode != CHAT_FILTER_BLOCK && filtered)
                sendChatAdapted(2, name, filtered, charset_has_cyrillic(filtered), 0, sender);
            if (marked) kept = marked;
        } else if (hasCyrillic) {
            sendChatAdapted(2, name, line.text, true, 0, nullptr);
        } else {
            // The relay goes to the sender too, which is how he sees his own line. It carries his
            // slot, unlike the packets above, which have 0 there.
            NetMessage* relay = host_message(public_chat_write(
                static_cast<uint32_t>(sender->slot), 0, name, line.text, chat_keys_draw()));
            broadcast(relay);
        }
    } else {
        sendChatAdapted(1, name, line.text, hasCyrillic, 0, nullptr);
    }
    // The host and the sink get the line even when the filter kept it from the players.
    if (webChatSink) webChatSink(ChatLine{name, kept, 0});
    addChatLine(ChatLine{name, kept, 0});
}
