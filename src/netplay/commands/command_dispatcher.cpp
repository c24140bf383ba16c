// The host's command dispatcher: recognises the word of a slash line, checks
// the issuer's rights and runs the word's function.

#include <cstring>
#include <strings.h>

#include "core/text_table.h"
#include "host/game_client_info.h"
#include "net/messages/connection_messages.h"
#include "netplay/commands/chat_command.h"
#include "netplay/game_server.h"

namespace {

// Declared ahead because the table below stores its address, while the body follows the table.
void help(CommandCall& c);

// Words sharing a beginning stand longest first; the prefix is how much of
// the word a line must spell.
const std::vector<ChatCommand> TABLE = {
    {"kick", 4, COMMAND_ADMIN, chat_commands::kick},
    {"banaddress", 10, COMMAND_ADMIN, chat_commands::banAddress},
    {"show", 4, COMMAND_ADMIN, chat_commands::show},
    {"hide", 4, COMMAND_ADMIN, chat_commands::hide},
    {"mute", 4, COMMAND_ADMIN, chat_commands::mute},
    {"unmute", 6, COMMAND_ADMIN, chat_commands::unmute},
    {"unban", 5, COMMAND_ADMIN, chat_commands::unban},
    {"players", 7, COMMAND_ADMIN, chat_commands::players},
    {"wait", 4, COMMAND_ADMIN, chat_commands::wait},
    {"iphide", 5, COMMAND_HOST, chat_commands::ipHide},
    {"names", 5, COMMAND_ANYONE, chat_commands::names},
    {"name", 4, COMMAND_ANYONE, chat_commands::names},
    {"help", 4, COMMAND_ANYONE, help},
    {"spectpass", 9, COMMAND_HOST, chat_commands::spectatorPassword},
    {"spect", 5, COMMAND_HOST, chat_commands::spectators},
    {"dailyrec", 8, COMMAND_HOST, chat_commands::dailyRecords},
    {"chat", 4, COMMAND_ADMIN, chat_commands::chat},
    {"lures", 5, COMMAND_HOST, chat_commands::lures},
    {"autoban", 7, COMMAND_ADMIN, chat_commands::autoBan},
    {"banlevel", 7, COMMAND_ADMIN, chat_commands::banLevel},
    {"script", 6, COMMAND_HOST, chat_commands::script},
    {"exit", 4, COMMAND_HOST, chat_commands::exit},
    {"port", 4, COMMAND_HOST, chat_commands::port},
    {"minver", 4, COMMAND_HOST, chat_commands::minVersion},
    {"adminhello", 10, COMMAND_ADMIN, chat_commands::adminHello},
    {"admins", 6, COMMAND_ADMIN, chat_commands::admins},
    {"admin", 5, COMMAND_ANYONE, chat_commands::admin},
    {"cls", 3, COMMAND_HOST_ONLY_MATCH, chat_commands::clearScreen},
    {"host", 4, COMMAND_HOST, chat_commands::hostPassword},
    {"resultlogdays", 13, COMMAND_HOST, chat_commands::resultLogDays},
    {"resultlog", 9, COMMAND_HOST, chat_commands::resultLog},
    {"password", 8, COMMAND_ANYONE, chat_commands::password},
    {"hello", 5, COMMAND_ANYONE, chat_commands::hello},
    {"timer", 5, COMMAND_ADMIN, chat_commands::timer},
    {"results", 7, COMMAND_ANYONE, chat_commands::results},
    {"in", 2, COMMAND_ANYONE, chat_commands::in},
    {"out", 3, COMMAND_ANYONE, chat_commands::out},
    {"lake", 4, COMMAND_ANYONE, chat_commands::lake},
    {"gamelen", 7, COMMAND_ANYONE, chat_commands::gameLength},
    {"game", 4, COMMAND_ANYONE, chat_commands::game},
    {"autohost", 8, COMMAND_ANYONE, chat_commands::autoHost},
    {"autoselect", 10, COMMAND_ANYONE, chat_commands::autoSelect},
    {"autoscript", 10, COMMAND_ANYONE, chat_commands::autoScript},
    {"lanstats", 8, COMMAND_HOST, chat_commands::lanStats},
    {"start", 5, COMMAND_ADMIN, chat_commands::start},
    {"stop", 4, COMMAND_ADMIN, chat_commands::stop},
    {"bots", 4, COMMAND_ADMIN, chat_commands::bots},
    {"addbot", 6, COMMAND_ADMIN, chat_commands::addBot},
    {"removebot", 9, COMMAND_ADMIN, chat_commands::removeBot},
    {"teambot", 7, COMMAND_ADMIN, chat_commands::teamBot},
    {"autobots", 8, COMMAND_ADMIN, chat_commands::autoBots},
    {"team", 4, COMMAND_ANYONE, chat_commands::team},
    {"atstart", 6, COMMAND_ADMIN, chat_commands::atStart},
    {"filter", 6, COMMAND_ADMIN, chat_commands::filter},
    {"t ", 2, COMMAND_ANYONE, chat_commands::teamMessage},
    {"a ", 2, COMMAND_ADMIN, chat_commands::adminMessage},
};

// Stands in when there is no text table, or when its entry comes back null or empty.
const char CYRILLIC_REFUSAL[] = "Chat-command cannot contain Cyrillic alphabets.";
const char NOT_SUPPORTED[] = "Command not supported.";

// Lists by rights: the host gets three sections, another admin two, anybody else the last one.
// With an argument behind the word the reply stays empty.
void help(CommandCall& c) {
    c.reply.clear();
    if (command_words(c.line, 2).size() > 1) return;
    if (c.isHost()) {
        const bool hideIp = c.host.hostMayHideAddress();
        // The first %s is filled with an empty text; the last one names /iphide just when the host
        // may hide the address.
        c.reply +=
            command_format("Host commands:\n/admin, /spectpass, /spect, /script, /lures, "
                           "/host, /resultlog, /resultlogdays, /dailyrec, /cls, /exit%s%s%s\n",
                           "", ", /port", hideIp ? ", /iphide" : "");
    }
    if (c.isAdmin())
        c.reply += "Admin commands:\n/password, /wait, /kick, /mute, /unmute, /unban, /autoban, "
                   "/banlevel, /admins, /timer, /players, /results, /hello, /in, /out, /lake, "
                   "/game, /autohost, /autoselect, /chat, /show, /hide, /start, /stop, "
                   "/banaddress, /bots, /addbot, /removebot, /teambot, /autobots, /A message, "
                   "/adminhello /atstart /filter\n";
    c.reply += "User commands:\n/names, /help, /N message, /admin, /ver, /results, /team";
}

// Tells chat lines from command words, for two rules in runChatCommand: a muted player may not
// send them, and Cyrillic is accepted in them. "5 hi" and "t hi" count as messages, "team" does
// not because the blank is part of the test.
bool is_message_line(const std::string& line) {
    int32_t n = 0;
    if (command_number(line, &n) && n >= 0) return true;
    return strncasecmp(line.c_str(), "t ", 2) == 0 || strncasecmp(line.c_str(), "a ", 2) == 0;
}

// What follows the prefix is not looked at, so "iphid", "iphide" and "iphide on" all match the
// iphide entry with its prefix of 5. The length test turns away lines shorter than the prefix.
bool prefix_matches(const std::string& line, const ChatCommand& command) {
    const size_t n = static_cast<size_t>(command.prefix);
    return line.size() >= n && strncasecmp(line.c_str(), command.word, n) == 0;
}

} // namespace

// The null test comes first so that a missing issuer does not equal a missing host player.
bool CommandCall::isHost() const {
    return issuer && issuer == host.getHostPlayer();
}

bool CommandCall::isAdmin() const {
    return issuer && (issuer->admin || isHost());
}

std::string CommandCall::issuerLabel() const {
    return issuer ? issuer->displayName() : "";
}

std::string CommandCall::issuerName() const {
    return issuer ? issuer->name : "";
}

void CommandCall::announce(const std::string& text) const {
    host.notifyAdmins(text, !isHost(), issuer);
}

// With the text "Game stopped" and an issuer labelled Ann, both sides read "Game stopped (by
// Ann)." Replaces whatever reply held before.
void CommandCall::announceBy(const std::string& text) {
    reply = text + " (by " + issuerLabel() + ").";
    announce(reply);
}

// The others read "Lake X selected (by Ann)." while the issuer reads "Lake X selected."
void CommandCall::announceByPlainReply(const std::string& text) {
    announce(text + " (by " + issuerLabel() + ").");
    reply = text + ".";
}

const std::vector<ChatCommand>& chat_command_table() {
    return TABLE;
}

// The host is tested before the admin flag, so a hosting player gets COMMAND_HOST whatever his
// flag says. runChatCommand compares the levels with <, which relies on the numeric order of the
// enum.
CommandRights chat_command_rights_of(GameServer& host, GameClientInfo* issuer) {
    if (!issuer) return COMMAND_ANYONE;
    if (issuer == host.getHostPlayer()) return COMMAND_HOST;
    return issuer->admin ? COMMAND_ADMIN : COMMAND_ANYONE;
}

// The first match in table order wins; with "admin" ahead of "admins" the longer word could not be
// reached. Apart from the host-only entries, rights are not tested here: "kick 3" from a plain
// player still finds its entry, so runChatCommand can answer with a refusal instead of "not
// supported".
const ChatCommand* chat_command_find(const std::string& line, CommandRights rights) {
    for (const ChatCommand& command : TABLE) {
        if (command.rights == COMMAND_HOST_ONLY_MATCH && rights != COMMAND_HOST) continue;
        if (prefix_matches(line, command)) return &command;
    }
    return nullptr;
}

// One chain of tests in which the first that applies settles the reply. Length is tested before
// anything parses the line, and the flood test before the mute test. A refusal leaves deliver at
// true, so the caller is told to deliver it; a command function may turn that off.
bool GameServer::runChatCommand(GameClientInfo* issuer, const std::string& command,
                                bool hasCyrillic, std::string* reply) {
    CommandCall call(*this, issuer, command);
    const CommandRights rights = chat_command_rights_of(*this, issuer);
    const ChatCommand* found = nullptr;
    const bool message = is_message_line(command);
    if (!issuer) {
        call.reply = NOT_SUPPORTED;
    } else if (command.size() > COMMAND_LINE_LIMIT) {
        // Parsed never: a line this long is no command anybody types.
        call.reply = "Command is too long.";
    } else if (issuer->kind == CLIENT_KIND_REMOTE && issuer->checkChatFlood()) {
        // Tells the public chat about the mute, while the issuer gets his own text as the reply.
        sendPublicChat("", command_format("%s is muted because of flooding.", issuer->name), true,
                       nullptr);
        call.reply = "-- Flooding! You are muted for a while. --";
    } else if (message && issuer->kind == CLIENT_KIND_REMOTE && issuer->isMuted()) {
        call.reply = "-- You have been muted --";
    } else if (hasCyrillic && !message) {
        const char* text =
            g_textTable ? g_textTable->getTextIn(LANG_ENGLISH, 1449) : CYRILLIC_REFUSAL;
        call.reply = text && text[0] ? text : CYRILLIC_REFUSAL;
    } else if (int32_t n = 0; command_number(command, &n)) {
        // Tried before the table, so a line that begins with a number cannot reach a command word.
        // The n read here is not used further.
        chat_commands::message(call);
    } else if (strcasecmp(command.c_str(), "ver") == 0) {
        // Matched against the whole line and not through the table: "ver 2" finds no entry and
        // ends as not supported.
        call.reply = command_format("Server version: %s", NET_CLIENT_VERSION);
    } else if ((found = chat_command_find(command, rights)) == nullptr) {
        call.reply = NOT_SUPPORTED;
    } else if (found->rights == COMMAND_ADMIN && rights < COMMAND_ADMIN) {
        // COMMAND_HOST_ONLY_MATCH needs no refusal of its own, because chat_command_find returns
        // such an entry to the host alone.
        call.reply = "Command allowed only for the host or admin.";
    } else if (found->rights == COMMAND_HOST && rights < COMMAND_HOST) {
        call.reply = "Command allowed only for the host.";
    } else {
        found->run(call);
    }
    // found is still null for messages and for lines turned away earlier, so these count as other
    // commands here.
    const bool keepsExit =
        found && (found->run == chat_commands::exit || found->run == chat_commands::port ||
                  found->run == chat_commands::minVersion);
    // Any host line other than exit, port or minver sets the confirmations back to zero, even one
    // that was refused. Another issuer's lines leave the count alone.
    if (rights == COMMAND_HOST && !keepsExit) exitConfirmations = 0;
    // Written on each call, so a secret command does not leave its mark on the next one.
    lastCommandSecret = call.secret ? 1 : 0;
    // The last bound on a reply, for functions that do not build it with command_append_line: at
    // most 9999 characters remain.
    if (call.reply.size() >= COMMAND_REPLY_LIMIT) call.reply.resize(COMMAND_REPLY_LIMIT - 1);
    if (reply) *reply = call.reply;
    return call.deliver;
}
