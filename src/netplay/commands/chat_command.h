#pragma once
// The host's slash commands: one function per word behind one table of word,
// prefix length and rights. A command runs with the issuer's entry and the
// line without its slash, writes its whole reply into the call and says
// whether the caller still has to deliver it.

#include <cstdint>
#include <string>
#include <vector>

class GameServer;
class GameClientInfo;

// What the issuer may do: every hosting player is an admin too; the
// WEB-admin is an admin but never the host.
enum CommandRights : int32_t {
    COMMAND_ANYONE = 0,
    COMMAND_ADMIN = 1,
    COMMAND_HOST = 2,
    // A host word that others do not see: their lines fall through to the
    // later words.
    COMMAND_HOST_ONLY_MATCH = 3,
};

// Replies stop growing before this many characters.
constexpr size_t COMMAND_REPLY_LIMIT = 10000;
// Command lines longer than this are refused before they are parsed.
constexpr size_t COMMAND_LINE_LIMIT = 1000;

struct CommandCall {
    CommandCall(GameServer& host, GameClientInfo* issuer, const std::string& line)
        : host(host), issuer(issuer), line(line) {}

    bool isHost() const;
    bool isAdmin() const;
    // The issuer's display name (name, team and third label).
    std::string issuerLabel() const;
    // The issuer's plain name.
    std::string issuerName() const;
    // Sends text to the other admins; into the host's chat queue when the
    // issuer is not the hosting player.
    void announce(const std::string& text) const;
    // "<text> (by <issuer>)." goes to the others and is the reply.
    void announceBy(const std::string& text);
    // The same to the others, but the issuer's own reply is "<text>.".
    void announceByPlainReply(const std::string& text);

    GameServer& host;
    GameClientInfo* issuer;
    const std::string& line;
    std::string reply;
    bool deliver = true;
    // The line, its reply and its notices hold a secret and reach no log.
    bool secret = false;
};

using CommandFunction = void (*)(CommandCall& call);

struct ChatCommand {
    const char* word;
    int32_t prefix;
    CommandRights rights;
    CommandFunction run;
};

// The words in the order they are tried.
const std::vector<ChatCommand>& chat_command_table();
// The rights level of an issuer: COMMAND_HOST, COMMAND_ADMIN or COMMAND_ANYONE.
CommandRights chat_command_rights_of(GameServer& host, GameClientInfo* issuer);
// The table entry the line starts with for an issuer of these rights, null
// when no word matches.
const ChatCommand* chat_command_find(const std::string& line, CommandRights rights);

// Bounded argument parsing in the manner of a scan of "%s %s ...": words
// are runs of non-blanks, blanks between them are skipped.
std::vector<std::string> command_words(const std::string& line, size_t most);
// The text after the first word and the blanks behind it ("%s %[^\n]").
std::string command_rest(const std::string& line);
// A whole number at the start of text as a "%d" reads it (leading blanks, a
// sign); false when none is there. end gets the index just past it.
bool command_number(const std::string& text, int32_t* value, size_t* end = nullptr);
// The text after the command word split at commas, each piece trimmed.
std::vector<std::string> command_comma_pieces(const std::string& line);
// "on"/"1" gives 1, "off"/"0" gives 0, ignoring case; -1 for anything else.
int32_t command_on_off(const std::string& word);
bool command_word_is(const std::string& word, const char* value);
// A list reply grows only while it stays below COMMAND_REPLY_LIMIT; false
// (and a closing note once) when the line did not fit.
bool command_append_line(std::string* reply, const std::string& line);
// printf into a string.
std::string command_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The client list of /names, /kick, /mute, /unmute and /bots.
void command_client_list(GameServer& host, std::string* reply,
                         const std::vector<GameClientInfo*>& entries, size_t inGameCount,
                         bool markNoPublicChat);
// Trailing blanks and line breaks off.
void command_trim_end(std::string* text);

// The families of words.
namespace chat_commands {
// Players, rights and messages.
void message(CommandCall& c);
void teamMessage(CommandCall& c);
void adminMessage(CommandCall& c);
void names(CommandCall& c);
void admins(CommandCall& c);
void players(CommandCall& c);
void kick(CommandCall& c);
void banAddress(CommandCall& c);
void unban(CommandCall& c);
void mute(CommandCall& c);
void unmute(CommandCall& c);
void autoBan(CommandCall& c);
void banLevel(CommandCall& c);
void admin(CommandCall& c);
void hostPassword(CommandCall& c);
void password(CommandCall& c);
void hello(CommandCall& c);
void adminHello(CommandCall& c);
void chat(CommandCall& c);
void spectatorPassword(CommandCall& c);
void spectators(CommandCall& c);
void team(CommandCall& c);
void filter(CommandCall& c);
// The competition and the lobby.
void lake(CommandCall& c);
void gameLength(CommandCall& c);
void game(CommandCall& c);
void in(CommandCall& c);
void out(CommandCall& c);
void wait(CommandCall& c);
void timer(CommandCall& c);
void results(CommandCall& c);
void start(CommandCall& c);
void stop(CommandCall& c);
void atStart(CommandCall& c);
void bots(CommandCall& c);
void addBot(CommandCall& c);
void removeBot(CommandCall& c);
void teamBot(CommandCall& c);
void autoBots(CommandCall& c);
void lures(CommandCall& c);
void show(CommandCall& c);
void hide(CommandCall& c);
void autoHost(CommandCall& c);
void autoSelect(CommandCall& c);
void autoScript(CommandCall& c);
void script(CommandCall& c);
// Host settings, logs and exit.
void dailyRecords(CommandCall& c);
void resultLog(CommandCall& c);
void resultLogDays(CommandCall& c);
void lanStats(CommandCall& c);
void ipHide(CommandCall& c);
void port(CommandCall& c);
void minVersion(CommandCall& c);
void clearScreen(CommandCall& c);
void exit(CommandCall& c);
} // namespace chat_commands
