// Chat commands about the people on the host: private, team and admin
// messages, player and admin lists, kicking, banning and muting, admin
// rights, passwords and greetings, the public chat mode, spectators, the
// player's own team and the word filter's mode.

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/charset.h"
#include "core/settings.h"
#include "core/system.h"
#include "host/game_client_info.h"
#include "host/host_secret.h"
#include "netplay/commands/chat_command.h"
#include "netplay/game_server.h"
#include "people/pussi.h"

namespace {

// These limits are compared with >=, so the longest accepted text is one shorter than the
// constant: 98 characters for an admin or host password, 18 for the game password, 32 for the
// spectator password and 1998 for a greeting.
constexpr size_t ADMIN_PASSWORD_LIMIT = 99;
constexpr size_t GAME_PASSWORD_LIMIT = 19;
constexpr size_t SPECTATOR_PASSWORD_LIMIT = 33;
constexpr size_t GREETING_LIMIT = 1999;
// Unlike the limits above, this one cuts instead of refusing: a team name or team password of 250
// characters is shortened to its first 199.
constexpr size_t TEAM_PIECE_LIMIT = 199;

// Handlers call this after they have written a new value into g_settings. The changed flag goes up
// before the commit, and without loaded settings the call does nothing.
void save_settings() {
    if (!g_settings) return;
    g_settings->settingsChanged = 1;
    g_settings->commit();
}

// Takes over a buffer allocated with malloc: the text is copied first and the buffer freed after,
// so the caller must not touch or free the pointer again. Null gives an empty string, and free
// accepts null.
std::string owned(char* heapText) {
    std::string out = heapText ? heapText : "";
    std::free(heapText);
    return out;
}

// The number a client goes by in commands: 0 the hosting player, 999 the
// WEB-admin, the connection id of a remote client.
int32_t client_number(GameServer& host, GameClientInfo* c) {
    // The hosting player is recognised by pointer before connectionId is read, so 0 is shown
    // whatever that entry's connectionId holds.
    if (c == host.getHostPlayer()) return 0;
    return c->connectionId;
}

// The reverse of client_number for the hosting player: 0 leads back to that entry. The result can
// be null, both for an unknown number and when there is no hosting player, so callers test it.
GameClientInfo* find_target(GameServer& host, int32_t number) {
    if (number == 0) return host.getHostPlayer();
    return host.findClientByNumber(number);
}

// A remote client by number, none for the local entries.
GameClientInfo* find_remote(GameServer& host, int32_t number) {
    GameClientInfo* c = host.findClientByNumber(number);
    return c && c->kind == CLIENT_KIND_REMOTE ? c : nullptr;
}

// A line for one entry: the hosting player's chat queue, a private line to
// a remote client (the WEB-admin's goes to the web chat).
void deliver_line(GameServer& host, GameClientInfo* to, const std::string& sender,
                  const std::string& text, int32_t kind) {
    // The hosting player is told apart by pointer, not by kind. Every other entry goes through
    // sendPrivateLine.
    if (to == host.getHostPlayer())
        host.addChatLine(ChatLine{sender, text, kind});
    else
        host.sendPrivateLine(to, sender, text, kind);
}

// A message as each character level shows it, each copy made once.
class MessageCopies {
public:
    // The text is scanned for Cyrillic once, here. Without any, forLevel hands the original to
    // each level and no conversion is ever made.
    explicit MessageCopies(const std::string& text)
        : text_(text), cyrillic_(charset_has_cyrillic(text.c_str())) {}
    // Level 2 and above read the original, level 1 the simplified Ukrainian copy, and anything
    // lower the Latin transliteration. The returned reference points into this object, so it must
    // not outlive it. The copies are made on first demand, which spares a message to many
    // recipients from being converted for each of them.
    const std::string& forLevel(int32_t level) {
        if (!cyrillic_ || level >= 2) return text_;
        if (level == 1) {
            // A flag marks the copy as made instead of a test for an empty string, so the
            // conversion runs once whatever it returns. Cyrillic text without Ukrainian letters
            // needs no simplifying and is kept as it is.
            if (!simplifiedMade_) {
                simplified_ = charset_has_ukrainian(text_.c_str())
                                  ? owned(charset_simplified_ukrainian_copy(text_.c_str()))
                                  : text_;
                simplifiedMade_ = true;
            }
            return simplified_;
        }
        if (!latinMade_) {
            latin_ = owned(charset_transliterate_cyrillic(text_.c_str()));
            latinMade_ = true;
        }
        return latin_;
    }

private:
    std::string text_, simplified_, latin_;
    bool cyrillic_;
    bool simplifiedMade_ = false, latinMade_ = false;
};

// A copy for a recipient: the hosting player reads every letter.
const std::string& copy_for(GameServer& host, MessageCopies& copies, GameClientInfo* to) {
    // The characterLevel of the hosting player is never consulted. The reference belongs to
    // copies, which therefore has to stay alive until the line is delivered.
    return copies.forLevel(to == host.getHostPlayer() ? 2 : to->characterLevel);
}

// The remote clients and the local entries but the WEB-admin.
std::vector<GameClientInfo*> everybody_but_web(GameServer& host) {
    // The vector holds borrowed pointers. The host still owns the entries, so the list is meant
    // for immediate use and not for keeping.
    std::vector<GameClientInfo*> out = host.clientsInOrder(2);
    for (const auto& e : host.localEntries())
        if (e->kind != CLIENT_KIND_WEB_ADMIN) out.push_back(e.get());
    return out;
}

// Levels up to 3 get one star, 4 to 6 two, and 7 or more three.
const char* stars(int32_t level) {
    return level <= 3 ? "*" : level <= 6 ? "**" : "***";
}

// The password forms the hosting player's /admin and /host share.
void host_secret_command(CommandCall& c, const std::vector<std::string>& words, const char* what,
                         const std::string& current, void (GameServer::*set)(const char*),
                         const char* noSpaces) {
    // The callers split the line into at most three words, so a third word means that the password
    // contained a space. This and the length test come first, so neither a stored password is
    // shown nor a new one set for a malformed line.
    if (words.size() > 2) {
        c.reply = noSpaces;
        return;
    }
    if (words.size() == 2 && words[1].size() >= ADMIN_PASSWORD_LIMIT) {
        c.reply = "Too long password.";
        return;
    }
    if (words.size() < 2) {
        // The first letter of the label selects the lower-case word for the middle of the
        // sentence: "Admin" gives "admin", any other label "host".
        c.reply = current.empty()
                      ? command_format("%s password is not defined.", what)
                      : command_format("Current %s password is: %s.",
                                       what[0] == 'A' ? "admin" : "host", current.c_str());
        return;
    }
    // The word off clears the password, so it can never be set as one. The setter arrives as a
    // member pointer, which lets /admin and /host share these steps while each changes its own
    // password.
    if (command_word_is(words[1], "off")) {
        (c.host.*set)("");
        c.reply = command_format("%s password removed.", what);
    } else {
        (c.host.*set)(words[1].c_str());
        c.reply = command_format("%s password set to: %s", what, words[1].c_str());
    }
}

// /hello and /adminhello: the text after the word and one separator.
void greeting_command(CommandCall& c, std::string* text, bool adminOnly, const char* label,
                      const char* labelLower) {
    // This split only answers whether any text follows the command. The text itself is cut from
    // the raw line further down, because splitting into words would not preserve it exactly.
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() < 2) {
        if (c.isAdmin() || adminOnly)
            c.reply = text->empty()
                          ? command_format("%s text is not defined.", label)
                          : command_format("Current %s text is:\n%s.", labelLower, text->c_str());
        else
            c.reply = text->empty() ? "-" : *text;
        return;
    }
    // Takes everything after the first separator, so inner spacing survives. For "hello Hi  all"
    // wordStart is 0, wordEnd is 5 and the value is "Hi  all" with both spaces. A second word is
    // known to exist here, so wordEnd is a real position.
    const size_t wordStart = c.line.find_first_not_of(" \t\r\n");
    const size_t wordEnd = c.line.find_first_of(" \t\r\n", wordStart);
    std::string value = c.line.substr(wordEnd + 1);
    if (value.size() >= GREETING_LIMIT) {
        c.reply = command_format("Too long %s text.", labelLower);
        return;
    }
    if (!c.isAdmin()) {
        c.reply = "You don't have admin rights.";
        return;
    }
    // A chat line cannot carry a line break, so a typed backslash stands for one: "Welcome\Have
    // fun" is stored as two lines. The length stays the same, so the check above still holds.
    for (char& ch : value)
        if (ch == '\\') ch = '\n';
    // The whole value must be the word off to remove the text; a greeting that merely begins with
    // it is stored like any other.
    if (command_word_is(value, "off")) {
        text->clear();
        c.reply = command_format("%s text removed. (by %s)", label, c.issuerLabel().c_str());
    } else {
        *text = value;
        c.reply = command_format("%s text set by %s to:\n%s", label, c.issuerLabel().c_str(),
                                 value.c_str());
    }
    // The lobby counter is raised only for the greeting meant for everybody; a change to the
    // admins' text leaves it alone.
    if (!adminOnly) c.host.raiseLobbyCounter();
    c.announce(c.reply);
}

// Any mode other than 0 and 1 takes the last name, so the caller has to rule out unknown values
// first, as chat() does by refusing negative ones.
const char* chat_mode_name(int32_t mode) {
    return mode == 1 ? "ON" : mode == 0 ? "OFF" : "ONLY FOR REGISTERED PLAYERS";
}

} // namespace

// The entries in play must stand first, since inGameCount doubles as the index where the waiting
// part begins. With the hosting player, two clients in play and one waiting, the count is 3 and
// the heading goes before entries[3].
void command_client_list(GameServer& host, std::string* reply,
                         const std::vector<GameClientInfo*>& entries, size_t inGameCount,
                         bool markNoPublicChat) {
    // Without settings public chat counts as open (1), so nobody is marked.
    const int32_t chatMode = g_settings ? g_settings->ChatMode : 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        GameClientInfo* e = entries[i];
        const bool bot = e->kind == CLIENT_KIND_BOT;
        // The mark applies only while public chat is limited to registered players. Admins, the
        // hosting player and entries whose onlineState is 11 are exempt.
        const bool marked = markNoPublicChat && chatMode == 2 && !e->admin &&
                            e->profile.onlineState != 11 && e != host.getHostPlayer();
        const char* mark = marked ? " -- no public chat" : "";
        std::string line;
        // The heading is put into the same string as the first waiting entry, so the two are
        // appended together or not at all.
        if (i == inGameCount) line = "---- Waiting: ----\n";
        // A bot is numbered by its place in the list, counted from 1, and shows its stars. The
        // others show the number that commands accept.
        if (bot)
            line += command_format("[%d] %s %s\n", static_cast<int>(i + 1), stars(e->level),
                                   e->displayName());
        else if (i < inGameCount || e->kind == CLIENT_KIND_WEB_ADMIN)
            line += command_format("[%d] %s%s\n", client_number(host, e), e->displayName(), mark);
        else
            line += command_format("[%d] %s (%d min)%s\n", client_number(host, e), e->displayName(),
                                   e->secondsSinceJoin() / 60, mark);
        // The first line that cannot be appended ends the list, so a long list loses its tail but
        // never breaks off in the middle of a line.
        if (!command_append_line(reply, line)) break;
    }
}

// Builds the list as one text for callers that choose their own line separator; null means a line
// feed. With htmlNames set only the names are encoded, so the separator may itself be markup.
std::string GameServer::playerListText(const char* separator, bool htmlNames) {
    const std::string sep = separator ? separator : "\n";
    auto name = [&](GameClientInfo* c) {
        std::string label = c->displayName();
        if (!htmlNames) return label;
        // One byte more than the encoded length leaves room for the terminator. Returning through
        // c_str() then drops that spare byte, which would otherwise sit inside the finished text.
        std::string encoded(static_cast<size_t>(html_encoded_length(label.c_str())) + 1, '\0');
        html_encode(label.c_str(), encoded.data(), encoded.size());
        return std::string(encoded.c_str());
    };
    std::string out;
    auto add = [&](const std::string& line) {
        // Keeps the result at 4999 characters at most. With 4990 already collected, a line of 9
        // still fits and a line of 10 is left out.
        if (out.size() + line.size() >= 5000) return false;
        out += line;
        return true;
    };
    if (GameClientInfo* h = getHostPlayer())
        if (!add(command_format("[%d] %s%s", 0, name(h).c_str(), sep.c_str()))) return out;
    bool firstWaiting = true;
    for (GameClientInfo* c : clientsInOrder(2)) {
        // Clients whose name begins with "Spectator", in any letter case, are passed over before
        // the waiting heading is considered. If they are the only ones waiting, the heading does
        // not appear either.
        if (strncasecmp(c->name, "Spectator", 9) == 0) continue;
        std::string line;
        if (c->inGame) {
            line = command_format("[%d] %s%s", c->connectionId, name(c).c_str(), sep.c_str());
        } else {
            // The heading is joined to the first waiting client's line and the flag dropped, so it
            // comes once. Minutes are whole ones: 119 seconds since joining shows as 1 min.
            line = firstWaiting ? "---- Waiting: ----" + sep : "";
            firstWaiting = false;
            line += command_format("[%d] %s (%d min)%s", c->connectionId, name(c).c_str(),
                                   c->secondsSinceJoin() / 60, sep.c_str());
        }
        // Stops at the first line that does not fit instead of trying shorter ones later, so the
        // list has no gaps before its end.
        if (!add(line)) break;
    }
    return out;
}

namespace chat_commands {

// /N message: the separator stands where N written plainly ends.
void message(CommandCall& c) {
    // The line arrives without its slash. For "7 hello" the number is 7, plain is "7", the
    // separator is at index 1 and the message starts at index 2.
    int32_t number = 0;
    command_number(c.line, &number);
    const std::string plain = std::to_string(number);
    // A line with nothing after the separator, such as "7 ", is dropped without an answer. This
    // test also guarantees that the separator index read below lies inside the line.
    if (c.line.size() <= plain.size() + 1) {
        c.deliver = false;
        c.reply.clear();
        return;
    }
    const char separator = c.line[plain.size()];
    GameClientInfo* target = find_target(c.host, number);
    // The line must begin with the number in its plain form, otherwise the separator position
    // would be wrong: "007 hi" parses as 7, but its first character is not "7", so it is refused.
    // A space and a colon are equally good separators.
    if (c.line.compare(0, plain.size(), plain) != 0 || (separator != ' ' && separator != ':') ||
        !target) {
        c.reply = "Player not found.";
        return;
    }
    const std::string text = c.line.substr(plain.size() + 1);
    // The sender gets an echo in the original letters, whatever their character level. Only the
    // recipient's line below is adapted.
    deliver_line(c.host, c.issuer,
                 command_format("%s -> %s", c.issuer->name, target->displayName()), text, 2);
    c.deliver = false;
    c.reply.clear();
    // A message to oneself has already been shown by the echo; going on would show it twice.
    if (target == c.issuer) return;
    MessageCopies copies(text);
    // The sender label carries the issuer's own number, the one that /N takes for an answer. It is
    // 0 when the hosting player writes.
    deliver_line(
        c.host, target,
        command_format("%s (private %d)", c.issuerLabel().c_str(), client_number(c.host, c.issuer)),
        copy_for(c.host, copies, target), 2);
}

void adminMessage(CommandCall& c) {
    // Removes the two leading characters that select this command. The line must have at least
    // two, because substr throws when the start lies past the end.
    const std::string text = c.line.substr(2);
    const std::string sender = command_format("%s -> [admins]", c.issuer->name);
    deliver_line(c.host, c.issuer, sender, text, 2);
    MessageCopies copies(text);
    for (GameClientInfo* e : everybody_but_web(c.host)) {
        // The issuer has already received the echo above. The hosting player gets the message even
        // without the admin flag, while other entries need it.
        if (e == c.issuer) continue;
        if (!e->admin && e != c.host.getHostPlayer()) continue;
        deliver_line(c.host, e, sender, copy_for(c.host, copies, e), 2);
    }
    c.deliver = false;
    c.reply.clear();
}

void teamMessage(CommandCall& c) {
    c.reply.clear();
    // Two characters select the command, so a line shorter than three has no message and is
    // dropped silently.
    if (c.line.size() < 3) {
        c.deliver = false;
        return;
    }
    // Needed for more than the reply: people without a team hold an empty team text, so an issuer
    // with none would match all of them in the comparison below.
    if (!c.issuer->team[0]) {
        c.reply = "You are not part of any team.";
        return;
    }
    const std::string text = c.line.substr(2);
    const std::string sender = command_format("%s -> [%s]", c.issuer->name, c.issuer->team);
    deliver_line(c.host, c.issuer, sender, text, 2);
    MessageCopies copies(text);
    // Team names are compared without regard to letter case, so members of "Reds" and "reds" read
    // each other's messages.
    for (GameClientInfo* e : everybody_but_web(c.host))
        if (e != c.issuer && strcasecmp(e->team, c.issuer->team) == 0)
            deliver_line(c.host, e, sender, copy_for(c.host, copies, e), 2);
    c.deliver = false;
}

// The hosting player comes first and counts as in play, so inGame starts at 1, or at 0 when there
// is none. The WEB-admin is added last and leaves the count alone, which keeps inGame usable as
// the index of the first entry not in play.
void names(CommandCall& c) {
    std::vector<GameClientInfo*> entries;
    if (GameClientInfo* h = c.host.getHostPlayer()) entries.push_back(h);
    size_t inGame = entries.size();
    for (GameClientInfo* e : c.host.clientsInOrder(2)) {
        entries.push_back(e);
        if (e->inGame) ++inGame;
    }
    if (c.host.webAdminRecentlyActive())
        if (GameClientInfo* w = c.host.getWebAdmin()) entries.push_back(w);
    if (entries.empty()) {
        c.reply = "No players.";
        return;
    }
    c.reply = "List of players:\n";
    command_client_list(c.host, &c.reply, entries, inGame, true);
    command_trim_end(&c.reply);
}

// The hosting player and a recently active WEB-admin are listed without looking at their admin
// flag; remote clients need it. This list makes no split into playing and waiting, so it writes
// its own lines.
void admins(CommandCall& c) {
    std::vector<GameClientInfo*> entries;
    if (GameClientInfo* h = c.host.getHostPlayer()) entries.push_back(h);
    for (GameClientInfo* e : c.host.clientsInOrder(2))
        if (e->admin) entries.push_back(e);
    if (c.host.webAdminRecentlyActive())
        if (GameClientInfo* w = c.host.getWebAdmin()) entries.push_back(w);
    if (entries.empty()) {
        c.reply = "No administrators.";
        return;
    }
    c.reply = "List of administrators:\n";
    for (GameClientInfo* e : entries)
        if (!command_append_line(
                &c.reply, command_format("[%d] %s\n", client_number(c.host, e), e->displayName())))
            break;
    command_trim_end(&c.reply);
}

void players(CommandCall& c) {
    int32_t wanted = 0;
    const std::vector<std::string> words = command_words(c.line, 2);
    // The setting stores three times the player amount plus one, and this undoes it: 64 gives (64
    // - 1) / 3 = 21. Reading and writing have to keep the same formula. Without settings 21 is
    // shown.
    const int32_t current = g_settings ? (g_settings->MaxNetworkPlayers - 1) / 3 : 21;
    // A missing or unreadable number is a question, not an error: the current amount is reported
    // and nothing changes. This works during a game too, because the phase is tested afterwards.
    if (words.size() < 2 || !command_number(words[1], &wanted)) {
        c.reply = command_format("Maximum player amount is %d.", current);
        return;
    }
    if (c.host.gamePhase() != 0) {
        c.reply = "Player amount cannot be set during the game.";
        return;
    }
    const int32_t limit = host_account_player_limit();
    if (wanted < 1 || wanted > limit) {
        c.reply = command_format("Invalid maximum player amount. Value must be between %d and %d.",
                                 1, limit);
        return;
    }
    // Settings are written only when the amount differs, so 21 players are stored as 64 once and
    // not again on a repeat. The announcement, the enforcing and the lobby mark follow in either
    // case.
    if (g_settings && wanted != current) {
        g_settings->MaxNetworkPlayers = 3 * wanted + 1;
        save_settings();
    }
    c.reply = command_format("Maximum player amount is set to %d (by %s)", wanted,
                             c.issuerLabel().c_str());
    c.announce(c.reply);
    c.host.enforceMaxPlayers();
    c.host.markLobbyChanged();
}

void kick(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 3);
    int32_t number = 0;
    if (words.size() < 2 || !command_number(words[1], &number)) {
        // Without a usable number the command lists the remote clients with the numbers it
        // accepts. The in-play count is gathered first because the list needs it to place the
        // waiting heading.
        std::vector<GameClientInfo*> entries = c.host.clientsInOrder(2);
        size_t inGame = 0;
        for (GameClientInfo* e : entries)
            if (e->inGame) ++inGame;
        if (entries.empty()) {
            c.reply = "No players to kick.";
            return;
        }
        c.reply = "List of players to kick:\n";
        command_client_list(c.host, &c.reply, entries, inGame, false);
        command_trim_end(&c.reply);
        return;
    }
    // The WEB-admin has a number as well, so it gets its own refusal before the search. Other
    // local entries end in "Player not found", since find_remote accepts only remote clients.
    if (number == HOST_WEB_ADMIN_NUMBER) {
        c.reply = "WEB-admin cannot be kicked.";
        return;
    }
    GameClientInfo* target = find_remote(c.host, number);
    if (!target) {
        c.reply = command_format("Player not found (%d).", number);
        return;
    }
    int32_t minutes = 5;
    if (words.size() > 2) command_number(words[2], &minutes);
    // The name is copied while the client is certain to exist. The ban is entered and saved next,
    // because it needs the address, account digest and machine id held by the client. Removal
    // comes last, with the announcement as its reason, and target must not be used after it.
    const std::string label = target->displayName();
    c.reply = command_format("Player %s is kicked out for %d minutes! (by %s)", label.c_str(),
                             minutes, c.issuerLabel().c_str());
    c.announce(c.reply);
    c.host.addBan(target->address, minutes, label.c_str(), target->profile.accountDigest,
                  target->machineId);
    c.host.saveBanList();
    c.host.removeClient(target, c.reply);
}

void banAddress(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 6);
    if (words.size() < 2) {
        c.reply = "Add ban with IP address. Usage: /banaddress IP [minutes] [name] [id1] [id2]";
        return;
    }
    if (!parse_ipv4(words[1].c_str())) {
        c.reply = "Invalid IP address.";
        return;
    }
    int32_t minutes = 5;
    if (words.size() > 2) {
        // Minutes that cannot be read become 0 and so fall under the same refusal as a too short
        // time. Leaving them out keeps the default of 5, which just passes.
        if (!command_number(words[2], &minutes)) minutes = 0;
        if (minutes < 5) {
            c.reply = "Ban time must be at least 5 minutes.";
            return;
        }
    }
    const std::string name = words.size() > 3 ? words[3] : "-";
    uint32_t machine = 0;
    std::string account;
    int32_t id1 = 0;
    // The account text is read only after a machine number, as a scan reads them.
    if (words.size() > 4 && command_number(words[4], &id1)) {
        // The word is read again as unsigned because a machine id can exceed what id1 holds:
        // 3000000000 fits into uint32_t but not into int32_t.
        machine = static_cast<uint32_t>(std::strtoul(words[4].c_str(), nullptr, 10));
        if (words.size() > 5) account = words[5];
    }
    c.reply = command_format("Address %s is added to ban list for %d minutes. (by %s)",
                             words[1].c_str(), minutes, c.issuerLabel().c_str());
    c.announce(c.reply);
    // Fields that were not given go in as "-" for the name, 0 for the machine and an empty
    // account, so the address alone is enough for an entry.
    c.host.addBan(words[1].c_str(), minutes, name.c_str(), account.c_str(), machine);
    c.host.saveBanList();
}

void unban(CommandCall& c) {
    // Works on a lower-case copy so that "UNBAN ALL" matches too. The cast to unsigned char is
    // required, as tolower is undefined for the negative values that letters outside ASCII can
    // have.
    std::string lower = c.line;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Looks for the two words with exactly one space between them. With two spaces the line goes
    // on to the numbered form, where "all" is no number and the list is shown.
    if (lower.find("unban all") != std::string::npos) {
        c.host.clearBans();
        c.reply = command_format("All banned IP addresses set back to OK. (by %s)",
                                 c.issuerLabel().c_str());
        c.announce(c.reply);
        return;
    }
    const std::vector<std::string> words = command_words(c.line, 2);
    int32_t index = 0;
    // A reference to the host's own list, not a copy, so it changes as soon as an entry is
    // removed.
    const auto& entries = c.host.bans().entries;
    if (words.size() < 2 || !command_number(words[1], &index)) {
        c.reply = "Select address to unban or ALL to unban all.\n";
        if (entries.empty()) {
            c.reply += "Currently no banned addresses.";
            return;
        }
        c.reply += "Banned addresses:";
        for (size_t i = 0; i < entries.size(); ++i) {
            BanEntry& e = *entries[i];
            // The remaining time is shown one higher than the counter, so an entry in its last
            // minute, with minutesLeft at 0, reads as 1 min. An entry whose countdown does not run
            // shows 0.
            const int32_t left = e.countdownRuns() ? e.minutesLeft + 1 : 0;
            if (!command_append_line(&c.reply,
                                     command_format("\n[%d] %s [%s] (%d min left)",
                                                    static_cast<int>(i), e.name, e.address, left)))
                break;
        }
        return;
    }
    // The number is a position counted from 0, as printed in the list. After a removal the later
    // entries move up, so an earlier list no longer gives the right numbers.
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
        c.reply = "Selected address id not found.";
        return;
    }
    // The name is copied before the removal, because the reply needs it after the entry has left
    // the list.
    const std::string name = entries[static_cast<size_t>(index)]->name;
    c.host.removeBanAt(static_cast<size_t>(index));
    c.reply = command_format("Banned address (%s) set back to OK. (by %s)", name.c_str(),
                             c.issuerLabel().c_str());
    c.announce(c.reply);
}

namespace {

// Carries both /mute and /unmute; muting selects the direction. Without a number it lists
// candidates, with one it changes the client and the host's mute list together.
void mute_command(CommandCall& c, bool muting) {
    const char* word = muting ? "mute" : "unmute";
    const std::vector<std::string> words = command_words(c.line, 2);
    int32_t number = 0;
    if (words.size() < 2 || !command_number(words[1], &number)) {
        std::vector<GameClientInfo*> entries;
        size_t inGame = 0;
        for (GameClientInfo* e : c.host.clientsInOrder(2)) {
            const bool muted = e->isMuted();
            // Skips clients already in the wanted state: /mute lists those who can talk, /unmute
            // those who cannot.
            if (muted == muting) continue;
            entries.push_back(e);
            if (e->inGame) ++inGame;
        }
        if (entries.empty()) {
            c.reply = command_format("No players to %s.", word);
            return;
        }
        c.reply = command_format("List of players to %s:\n", word);
        command_client_list(c.host, &c.reply, entries, inGame, false);
        command_trim_end(&c.reply);
        return;
    }
    GameClientInfo* target = c.host.findClientByNumber(number);
    // Bots are turned away as not found. Unlike kick, this does not insist on a remote client.
    if (!target || target->kind == CLIENT_KIND_BOT) {
        c.reply = command_format("Player not found (%d).", number);
        return;
    }
    // Holds for both directions, which is why admin() lifts a mute itself when it grants rights.
    if (target->admin) {
        c.reply = "Admin cannot be muted or unmuted.";
        return;
    }
    const std::string label = target->displayName();
    if (muting) {
        // The flag silences the client that is connected now, while the entry records address,
        // account digest and machine id on the host's mute list. Unmuting has to undo both.
        target->permanentMute = 1;
        c.host.addMuteEntry(target->address, label.c_str(), target->profile.accountDigest,
                            target->machineId);
        c.reply =
            command_format("Player %s is muted. (by %s)", label.c_str(), c.issuerLabel().c_str());
    } else {
        // A mute can be permanent or run on a timer, so both are ended. The entries are then
        // removed by the same three marks they were added with.
        target->permanentMute = 0;
        target->cancelMuteTimer();
        c.host.removeMuteEntries(target->address, target->profile.accountDigest, target->machineId);
        c.reply = command_format("Player %s is allowed to talk. (by %s)", label.c_str(),
                                 c.issuerLabel().c_str());
    }
    c.announce(c.reply);
}

} // namespace

void mute(CommandCall& c) {
    mute_command(c, true);
}

void unmute(CommandCall& c) {
    mute_command(c, false);
}

void autoBan(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() > 1) {
        // A negative result means that the word is neither on nor off. It has to be caught before
        // the cast, where -1 would turn into 255 and count as on.
        const int32_t value = command_on_off(words[1]);
        if (value < 0) {
            c.reply = "Unknown parameter. Must be on or off.";
            return;
        }
        if (g_settings) {
            g_settings->CheatDetectAutoBan = static_cast<uint8_t>(value);
            save_settings();
        }
    }
    // The reply is read back from the settings, so a bare query and a change end in the same
    // sentence. Without settings it says OFF, even after "on".
    const bool on = g_settings && g_settings->CheatDetectAutoBan;
    c.reply = on ? "Cheat detection automatic ban is ON." : "Cheat detection automatic ban is OFF.";
}

void banLevel(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() > 1) {
        // 0 stands for a word that matched nothing and is never stored. The word and the digit are
        // accepted alike, so "high" and "2" both give level 2.
        int32_t level = 0;
        if (command_word_is(words[1], "normal") || words[1] == "1")
            level = 1;
        else if (command_word_is(words[1], "high") || words[1] == "2")
            level = 2;
        if (level == 0) {
            c.reply = "Unknown parameter. Valid values are: NORMAL(1) or HIGH(2).";
            return;
        }
        if (g_settings) {
            g_settings->BanLevel = level;
            save_settings();
        }
    }
    c.reply =
        g_settings && g_settings->BanLevel == 2 ? "Ban level is HIGH." : "Ban level is NORMAL";
}

void admin(CommandCall& c) {
    // Raised before anything else so that each way out below leaves the line marked, including the
    // refusals.
    c.secret = true;
    if (c.issuer->kind == CLIENT_KIND_WEB_ADMIN) {
        c.reply = "You have admin rights.";
        return;
    }
    const std::vector<std::string> words = command_words(c.line, 3);
    // The same command has two meanings: the hosting player shows or sets the password, while a
    // remote client presents it to gain rights.
    if (c.isHost()) {
        host_secret_command(c, words, "Admin", c.host.adminPassword(),
                            &GameServer::setAdminPassword, "No spaces allowed in password.");
        return;
    }
    if (words.size() > 2) {
        c.reply = "No spaces allowed in password.";
        return;
    }
    if (words.size() == 2 && words[1].size() >= ADMIN_PASSWORD_LIMIT) {
        c.reply = "Too long password.";
        return;
    }
    if (words.size() < 2) {
        c.reply = c.issuer->admin ? "You have admin rights." : "You don't have admin rights.";
        return;
    }
    // A wrong password also takes away rights the issuer already had, and refuseAdminGuess is then
    // given the issuer to deal with the failed attempt.
    if (!c.host.checkAdminPassword(words[1].c_str())) {
        c.issuer->admin = 0;
        c.reply = "You don't have admin rights.";
        c.host.refuseAdminGuess(c.issuer);
        return;
    }
    // A correct password clears the record of guesses kept for this address, so earlier mistypes
    // do not count against a later login.
    c.host.adminGuesses.forget(c.issuer->address);
    c.host.notifyAdmins(command_format("%s is now an administrator.", c.issuerLabel().c_str()),
                        true, c.issuer);
    c.issuer->admin = 1;
    // New rights end any mute, permanent or timed. mute_command refuses to touch admins, so a mute
    // left in place could not be lifted with /unmute.
    c.issuer->permanentMute = 0;
    c.issuer->cancelMuteTimer();
    // With an admin greeting set, the answer and the greeting are sent directly, in this order.
    // The ordinary reply is then emptied and delivery switched off, so the answer does not appear
    // twice. Without a greeting the normal reply is used.
    if (!c.host.adminHelloText.empty()) {
        c.host.sendPrivateLine(c.issuer, "/" + c.line, "You have admin rights.", 1);
        c.host.sendPrivateLine(c.issuer, "Admin info:", c.host.adminHelloText, 1);
        c.deliver = false;
        c.reply.clear();
        return;
    }
    c.reply = "You have admin rights.";
}

void hostPassword(CommandCall& c) {
    c.secret = true;
    host_secret_command(c, command_words(c.line, 3), "Host", c.host.hostPassword(),
                        &GameServer::setHostPassword, "No spaces are allowed in password.");
}

void password(CommandCall& c) {
    c.secret = true;
    const std::vector<std::string> words = command_words(c.line, 3);
    // Spaces and length are checked before the rights, so a malformed line gets the same answer
    // from everybody. Both showing and changing the password lie behind the rights check.
    if (words.size() > 2) {
        c.reply = "No spaces are allowed in password.";
        return;
    }
    if (words.size() == 2 && words[1].size() >= GAME_PASSWORD_LIMIT) {
        c.reply = "Too long password.";
        return;
    }
    if (!c.isAdmin()) {
        c.reply = "You don't have admin rights.";
        return;
    }
    if (words.size() < 2) {
        c.reply = c.host.gamePassword().empty() ? "Game password is not defined."
                                                : command_format("Current game password is: %s.",
                                                                 c.host.gamePassword().c_str());
        return;
    }
    if (command_word_is(words[1], "off")) {
        c.host.setGamePassword("");
        c.reply = command_format("Game password removed. (by %s)", c.issuerLabel().c_str());
        c.announce(c.reply);
        return;
    }
    c.host.setGamePassword(words[1].c_str());
    // The others learn that it changed, never the password itself.
    c.announce(command_format("Game password set (by %s)", c.issuerLabel().c_str()));
    c.reply = command_format("Game password set to: %s (by %s)", words[1].c_str(),
                             c.issuerLabel().c_str());
}

void hello(CommandCall& c) {
    // Passing false makes this the greeting for everybody: people without rights can read the
    // plain text, with "-" when there is none, and a change raises the lobby counter.
    greeting_command(c, &c.host.helloText, false, "Hello", "hello");
}

void adminHello(CommandCall& c) {
    greeting_command(c, &c.host.adminHelloText, true, "Admin hello", "admin hello");
}

void chat(CommandCall& c) {
    static const char OPTIONS[] =
        "\nOptions are: ON, OFF (only private/team chat) or REG (public chat for registered "
        "players only)";
    const std::vector<std::string> words = command_words(c.line, 2);
    const char* options = OPTIONS;
    if (words.size() > 1) {
        // First tries on (1) and off (0). The third choice is not covered by that test, so "reg"
        // or "2" replaces the result afterwards, and only what is still negative is refused.
        int32_t mode = command_on_off(words[1]);
        if (command_word_is(words[1], "reg") || words[1] == "2") mode = 2;
        if (mode < 0) {
            c.reply = command_format("Unknown parameter. %s", OPTIONS);
            return;
        }
        if (g_settings) {
            g_settings->ChatMode = mode;
            save_settings();
        }
        c.announce(command_format("Public chat is now %s (by %s).", chat_mode_name(mode),
                                  c.issuerLabel().c_str()));
        // The options are explained only to someone who asks for the state; after a successful
        // change the hint is left out.
        options = "";
    }
    // Reads the stored mode again instead of reusing the requested one. Without settings it
    // reports 1, public chat on; a stored value outside 0 to 2 is reported as CUSTOM.
    const int32_t mode = g_settings ? g_settings->ChatMode : 1;
    if (mode == 1)
        c.reply = command_format("Public chat is ON.%s", options);
    else if (mode == 0)
        c.reply = command_format("Public chat is OFF.%s", options);
    else if (mode == 2)
        c.reply = command_format("Public chat is ONLY FOR REGISTERED PLAYERS. %s", options);
    else
        c.reply = command_format("Public chat configuration is CUSTOM. %s", options);
}

void spectatorPassword(CommandCall& c) {
    c.secret = true;
    const std::vector<std::string> words = command_words(c.line, 3);
    if (words.size() < 2) {
        const char* stored = g_settings ? g_settings->SpectatorPassword.text : nullptr;
        c.reply =
            stored && stored[0]
                ? command_format("Remote spectators are ON, spectator password is: %s", stored)
                : "Remote spectators are OFF. Usage: /spectpass [PASSWORD] or /spectpass off";
        return;
    }
    if (words.size() > 2) {
        c.reply = "No spaces are allowed in spectator password.";
        return;
    }
    if (words[1].size() >= SPECTATOR_PASSWORD_LIMIT) {
        c.reply = "Too long spectator password.";
        return;
    }
    if (!g_settings) return;
    // A word that reads as off switches remote spectators off, so it cannot serve as the password
    // itself.
    if (command_on_off(words[1]) == 0) {
        g_settings->setSpectatorPassword("0");
        c.reply = "Remote spectators are OFF.";
    } else {
        g_settings->setSpectatorPassword(words[1].c_str());
        c.reply = command_format("Remote spectators are ON, spectator password is set to: %s",
                                 words[1].c_str());
    }
    // Shared by both branches, so switching off is saved just like a new password.
    save_settings();
}

void spectators(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() > 1) {
        const int32_t value = command_on_off(words[1]);
        if (value < 0) {
            c.reply = "Unknown parameter. Must be on or off.";
            return;
        }
        // This switch lives on the host object and not in g_settings, so there is no save here,
        // unlike the other on/off commands.
        c.host.spectatorsMayTalk = static_cast<uint8_t>(value);
    }
    c.reply = c.host.spectatorsMayTalk ? "Spectators are ON. (allowed to talk)"
                                       : "Spectators are OFF (in separate chat + host + WEB-admin)";
}

void team(CommandCall& c) {
    static const char USAGE_IN[] =
        "Your team is: %s. Set or change team: /team [team name],[password (optional)]";
    static const char USAGE_OUT[] =
        "You are not in a team. Set or change your team: /team [team name],[password (optional)]";
    GameClientInfo* me = c.issuer;
    const std::string rest = command_rest(c.line);
    std::vector<std::string> pieces = command_comma_pieces(c.line);
    // Text after a comma is a team password, so the line is marked before any return below, even
    // if the change is refused later.
    if (rest.find(',') != std::string::npos) c.secret = true;
    auto usage = [&] { c.reply = me->team[0] ? command_format(USAGE_IN, me->team) : USAGE_OUT; };
    if (rest.empty()) return usage();
    const bool lobby = c.host.isInLobby();
    // With protocolLevel 53 this general lobby rule is skipped, and the decision is left to the
    // state of the individual player further down.
    if (c.host.protocolLevel != 53 && !lobby) {
        c.reply = "Not allowed, host must be in the lobby.";
        return;
    }
    // The rest can be non-empty and still give no piece, so this second test protects the access
    // to pieces[0].
    if (pieces.empty()) return usage();
    for (std::string& p : pieces)
        if (p.size() > TEAM_PIECE_LIMIT) p.resize(TEAM_PIECE_LIMIT);
    const std::string name = pieces[0];
    const std::string given = pieces.size() > 1 ? pieces[1] : "";
    // Only a remote client has its seat looked up, and the catch bag only when there is a seat.
    // Missing either one simply counts as having no fish.
    PlayerSeat* seat = me->kind == CLIENT_KIND_REMOTE ? c.host.findSeat(me) : nullptr;
    pussi* bag = seat ? c.host.seatCatchBag(seat) : nullptr;
    const bool hasFish = bag && (bag->counted.count > 0 || bag->undersized.count > 0);
    // The hosting player needs the lobby. A remote client needs gameState 0 and no fish, counted
    // or undersized. So under protocolLevel 53 a remote client with gameState 0 and an empty bag
    // may change teams although the host has left the lobby.
    const bool allowed =
        (c.isHost() && lobby) || (me->kind == CLIENT_KIND_REMOTE && me->gameState == 0 && !hasFish);
    if (!allowed) {
        c.reply = hasFish ? "You already have fish and cannot change the team."
                          : "You must be in the lobby to change the team.";
        return;
    }
    if (me->isMuted()) {
        c.reply = "You cannot change the team while you are muted.";
        return;
    }
    bool leaving = name == "-" || name == "off";
    if (leaving) {
        if (!me->team[0]) {
            c.reply = "You are not in any team already.";
            return;
        }
        me->setTeam("");
        me->setTeamPassword("");
        c.reply = "You are not in any team now.";
    } else if (name == me->team) {
        c.reply = "Your are already in the defined team.";
        return;
    } else if (c.host.teamExists(name.c_str())) {
        // Joining an existing team requires its password. A name given without a comma is compared
        // as an empty password, which fits a team that has none.
        if (!host_secret_equal(given.c_str(), c.host.getTeamPassword(name.c_str()).c_str())) {
            c.reply = "Incorrect team password, team is not changed.";
            return;
        }
        c.reply = "Your team has been changed.";
    } else {
        const int32_t mode = g_settings ? g_settings->ChatFilter : 0;
        // Only a name that creates a team is checked for forbidden words. The check uses BLOCK
        // whatever mode is configured, because a name can only be accepted or refused, and 0 means
        // refused. With the filter off it is not asked at all.
        if (mode != CHAT_FILTER_OFF &&
            c.host.wordFilter.apply(CHAT_FILTER_BLOCK, name.c_str(), nullptr, nullptr) == 0) {
            c.reply = "Given team name is not accepted. Please use some other team name.";
            return;
        }
        c.reply = given.empty() ? "You create a new team and join it."
                                : "You create a new team with a password and join it.";
    }
    // Reached only by requests that passed every refusal above, so a wrong password or an
    // unaccepted name does not get this far. When it reports a flood, its reply replaces the
    // prepared one and no team is joined.
    if (me->checkTeamChangeFlood()) {
        c.reply = "-- Too many team changes! You are muted for a while. --";
        c.host.sendPublicChat(
            "",
            command_format("%s is muted because of continuous team changing.", me->displayName()),
            true, me);
        return;
    }
    // A new team is written only after the flood check. Someone leaving had the team and password
    // emptied above and must not get "-" or "off" as a team name here.
    if (!leaving) {
        me->setTeam(name.c_str());
        me->setTeamPassword(given.c_str());
    }
    // Outside the lobby the change stays with the player's entry, with no lobby to mark or
    // refresh.
    if (lobby) {
        c.host.markLobbyChanged();
        c.host.refreshLobby(1);
    }
}

void filter(CommandCall& c) {
    // Both tables are indexed by the mode number, so their order must stay 0 off, 1 block, 2 beep,
    // 3 replace, in step with the words parsed below.
    static const char* const NAMES[] = {"OFF", "BLOCK", "BEEP", "REPLACE"};
    static const char* const STATES[] = {
        "Chat filter is OFF.",
        "Chat filter mode is BLOCK (the whole message with forbidden words is blocked).",
        "Chat filter mode is BEEP (forbidden words are \"beeped\").",
        "Chat filter mode is REPLACE (forbidden words are replaced with random soft words).",
    };
    const std::vector<std::string> words = command_words(c.line, 2);
    int32_t current = g_settings ? g_settings->ChatFilter : 0;
    // A stored value outside 0 to 3 is treated as OFF, which keeps the index into STATES inside
    // the table.
    if (current < 0 || current > 3) current = 0;
    if (words.size() > 1) {
        int32_t mode = -1;
        const std::string& w = words[1];
        if (command_word_is(w, "off") || w == "0")
            mode = 0;
        else if (command_word_is(w, "block") || command_word_is(w, "on") || w == "1")
            mode = 1;
        else if (command_word_is(w, "beep") || w == "2")
            mode = 2;
        else if (command_word_is(w, "replace") || w == "3")
            mode = 3;
        if (mode < 0) {
            c.reply = "Unknown parameter. Must be OFF(0), BLOCK(1), BEEP(2) or REPLACE(3).";
            return;
        }
        // Asking for the mode already in force saves nothing and falls through to the state
        // report. That report can use current, since it is reached only when the mode has not
        // changed.
        if (mode != current && g_settings) {
            g_settings->ChatFilter = mode;
            save_settings();
            c.reply = command_format("Chat filter mode changed to %s (by %s).", NAMES[mode],
                                     c.issuerLabel().c_str());
            return;
        }
    }
    c.reply =
        std::string(STATES[current]) + " Options are OFF (0), BLOCK (1), BEEP (2) or REPLACE (3)";
}

} // namespace chat_commands
