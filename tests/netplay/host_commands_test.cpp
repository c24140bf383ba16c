// The host's slash commands on a loopback host: the word table with its
// prefixes and rights, the dispatcher's refusals, messages, lists, kicking,
// banning and muting, admin rights and passwords, greetings and teams.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/charset.h"
#include "core/system.h"
#include "host_test_support.h"
#include "netplay/commands/chat_command.h"
#include "netplay/web/host_web_server.h"
#include "platform/clock.h"

namespace {

const char ADMIN_ONLY[] = "Command allowed only for the host or admin.";
const char HOST_ONLY[] = "Command allowed only for the host.";
const char NOT_SUPPORTED[] = "Command not supported.";

// Steps the host until the peer has a chat line whose text (or sender, when
// bySender) holds part.
bool peer_sees(TestHost& host, HostPeer& peer, const std::string& part, PublicChat* out = nullptr,
               bool bySender = false) {
    // Like the chat tests' sees_line(), but part may stand anywhere in the text, or in the
    // sender's name. Earlier lines count as well, so part must be something that no earlier line
    // to this peer contains.
    return wait_until([&] {
        host.update();
        peer.drain();
        for (const PublicChat& line : peer.chats())
            if ((bySender ? line.name : line.text).find(part) != std::string::npos) {
                if (out) *out = line;
                return true;
            }
        return false;
    });
}

// A host with its hosting player, two remote players (Ahven the admin on
// 127.0.0.2, Kiiski on 127.0.0.3) and the WEB-admin's lines collected.
struct CommandHost {
    // The checks are EXPECTs because an ASSERT returns from its function and cannot be used in a
    // constructor. A failed join therefore shows up first here and then as further failures in the
    // test.
    CommandHost() {
        EXPECT_TRUE(host.startAndWait());
        me = host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
        EXPECT_TRUE(ahvenPeer.connect(host.port(), 2));
        EXPECT_TRUE(ahvenPeer.join(host, "Ahven"));
        EXPECT_TRUE(kiiskiPeer.connect(host.port(), 3));
        EXPECT_TRUE(kiiskiPeer.join(host, "Kiiski"));
        // These point at the host's own records. After a kick or a ban has removed the player they
        // must not be used, so a test reads the number or name beforehand.
        ahven = host.client(ahvenPeer.slot);
        kiiski = host.client(kiiskiPeer.slot);
        // Rights are given directly, so no admin password is set and tests can start from a host
        // without one.
        ahven->admin = 1;
        web = host.getWebAdmin();
        // The sink holds this object's address, so a CommandHost must stay where it was made.
        host.webChatSink = [this](const ChatLine& line) { webLines.push_back(line); };
        // Drops the lines about the joins, so that tests see only what their own commands post.
        host.lines();
        // Commands come quicker than anybody types: the clock moves two
        // seconds before each, so the flood check sees a calm player.
        platform::clock_set_manual(true, platform::clock_now_us());
    }
    // The clock is shared by the whole process; left on manual, it would stand still for the tests
    // that follow.
    ~CommandHost() { platform::clock_set_manual(false); }
    // Runs one line, without its slash, as the given player and returns the reply. delivered
    // receives the dispatcher's result, which is false when the reply is not to be shown, as after
    // a private message or cls. With burst the clock stays put, so the line falls in the same
    // instant as the one before.
    std::string run(GameClientInfo* who, const std::string& line, bool* delivered = nullptr,
                    bool burst = false) {
        if (!burst) platform::clock_advance_us(2000000);
        std::string reply;
        const bool d = host.runChatCommand(who, line, charset_has_cyrillic(line.c_str()), &reply);
        if (delivered) *delivered = d;
        return reply;
    }
    // Sender and text are joined with a bar, so one part can check both: "/exit|Command allowed"
    // matches a reply given under the command's name. An absent part is absent from both fields.
    bool webSaw(const std::string& part) {
        for (const ChatLine& l : webLines)
            if ((l.sender + "|" + l.text).find(part) != std::string::npos) return true;
        return false;
    }
    // The number that players type in commands is the connection id, not the slot.
    int number(GameClientInfo* c) const { return c->connectionId; }

    // Declared before the host, whose initialiser needs the log folder; members are built in the
    // order they are declared.
    HostWorld world;
    TestHost host{world.log.folder};
    HostPeer ahvenPeer, kiiskiPeer;
    GameClientInfo* me = nullptr;
    GameClientInfo* ahven = nullptr;
    GameClientInfo* kiiski = nullptr;
    GameClientInfo* web = nullptr;
    std::vector<ChatLine> webLines;
};

TEST(CommandTable, EveryWordAtItsShortestPrefixAndNoShorter) {
    const auto& table = chat_command_table();
    ASSERT_EQ(table.size(), 56u);
    for (const ChatCommand& entry : table) {
        SCOPED_TRACE(entry.word);
        const std::string word = entry.word;
        // The prefix counts the letters a line must have. For iphide it is 5, so iphid is enough
        // and iphi is not.
        const std::string shortest = word.substr(0, static_cast<size_t>(entry.prefix));
        // Looked up with the hosting player's rights, the only ones for which cls is a word too.
        const ChatCommand* found = chat_command_find(shortest, COMMAND_HOST);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->run, entry.run);
        // Upper case and a longer spelling find the same word.
        std::string upper = shortest;
        // toupper() is undefined for negative values, which a plain char can hold, so the
        // character goes through unsigned char.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(chat_command_find(upper + "xyz", COMMAND_HOST), found);
        // One letter less may still find another word, so the check is only that it is not this
        // entry: admins cut by one letter is admin.
        EXPECT_NE(chat_command_find(shortest.substr(0, shortest.size() - 1), COMMAND_HOST), &entry);
    }
    // Words sharing a beginning: the longer one stands first.
    struct Case {
        const char* line;
        const char* word;
    } cases[] = {{"spectpass x", "spectpass"},
                 {"spect on", "spect"},
                 {"adminhello", "adminhello"},
                 {"admins", "admins"},
                 {"admin pw", "admin"},
                 {"resultlogdays", "resultlogdays"},
                 {"resultlog 1", "resultlog"},
                 {"gamelen 2", "gamelen"},
                 {"game 3", "game"},
                 {"teambot 1", "teambot"},
                 {"team Red", "team"},
                 {"names", "names"},
                 {"name", "name"},
                 {"info", "in"},
                 {"outing", "out"},
                 {"minv 1.8.0", "minver"},
                 {"iphid on", "iphide"},
                 {"atstar", "atstart"},
                 {"kickall", "kick"}};
    for (const Case& c : cases) {
        const ChatCommand* found = chat_command_find(c.line, COMMAND_HOST);
        ASSERT_NE(found, nullptr) << c.line;
        EXPECT_STREQ(found->word, c.word) << c.line;
    }
    // /cls is the hosting player's alone; for the others it is no word.
    EXPECT_EQ(chat_command_find("cls", COMMAND_ADMIN), nullptr);
}

// The words as the players know them: each word, the letters a line must
// spell of it, and who may use it ('-' anyone or the word checks itself,
// 'A' admins, 'H' the hosting player, 'C' the hosting player while the
// others' lines fall through to the later words).
TEST(CommandTable, TheWordsTheirShortestFormsAndTheirRights) {
    // Written out by hand and not read from the program's table, so that a changed prefix or right
    // fails here. A new command needs a row here and a new count in the test above.
    struct Word {
        const char* word;
        size_t prefix;
        char rights;
    } words[] = {
        {"kick", 4, 'A'},        {"banaddress", 10, 'A'}, {"show", 4, 'A'},
        {"hide", 4, 'A'},        {"mute", 4, 'A'},        {"unmute", 6, 'A'},
        {"unban", 5, 'A'},       {"players", 7, 'A'},     {"wait", 4, 'A'},
        {"iphide", 5, 'H'},      {"names", 5, '-'},       {"name", 4, '-'},
        {"help", 4, '-'},        {"spectpass", 9, 'H'},   {"spect", 5, 'H'},
        {"dailyrec", 8, 'H'},    {"chat", 4, 'A'},        {"lures", 5, 'H'},
        {"autoban", 7, 'A'},     {"banlevel", 7, 'A'},    {"script", 6, 'H'},
        {"exit", 4, 'H'},        {"port", 4, 'H'},        {"minver", 4, 'H'},
        {"adminhello", 10, 'A'}, {"admins", 6, 'A'},      {"admin", 5, '-'},
        {"cls", 3, 'C'},         {"host", 4, 'H'},        {"resultlogdays", 13, 'H'},
        {"resultlog", 9, 'H'},   {"password", 8, '-'},    {"hello", 5, '-'},
        {"timer", 5, 'A'},       {"results", 7, '-'},     {"in", 2, '-'},
        {"out", 3, '-'},         {"lake", 4, '-'},        {"gamelen", 7, '-'},
        {"game", 4, '-'},        {"autohost", 8, '-'},    {"autoselect", 10, '-'},
        {"autoscript", 10, '-'}, {"lanstats", 8, 'H'},    {"start", 5, 'A'},
        {"stop", 4, 'A'},        {"bots", 4, 'A'},        {"addbot", 6, 'A'},
        {"removebot", 9, 'A'},   {"teambot", 7, 'A'},     {"autobots", 8, 'A'},
        {"team", 4, '-'},        {"atstart", 6, 'A'},     {"filter", 6, 'A'},
        {"t ", 2, '-'},          {"a ", 2, 'A'},
    };
    // The words here are all different, so equal sizes and a successful lookup of each together
    // mean that no entry of the table is left out.
    ASSERT_EQ(std::size(words), chat_command_table().size());
    CommandHost h;
    for (const Word& w : words) {
        const std::string shortest = std::string(w.word).substr(0, w.prefix);
        SCOPED_TRACE("/" + shortest);
        const ChatCommand* found = chat_command_find(shortest, COMMAND_HOST);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->word, w.word);
        // May be null or another word: spectpas still finds spect.
        const ChatCommand* shorter =
            chat_command_find(shortest.substr(0, w.prefix - 1), COMMAND_HOST);
        EXPECT_TRUE(!shorter || std::string(shorter->word) != w.word);
        // A plain player and the WEB-admin, through the dispatcher.
        const std::string plain = h.run(h.kiiski, shortest);
        const std::string web = h.run(h.web, shortest);
        switch (w.rights) {
        case 'C':
            EXPECT_EQ(plain, NOT_SUPPORTED);
            EXPECT_EQ(web, NOT_SUPPORTED);
            break;
        // The WEB-admin counts as an admin, not as the hosting player, so it is refused too.
        case 'H':
            EXPECT_EQ(plain, HOST_ONLY);
            EXPECT_EQ(web, HOST_ONLY);
            break;
        // A plain player gets the refusal. For the WEB-admin any other reply will do, since what
        // the word answers is tested elsewhere.
        case 'A':
            EXPECT_EQ(plain, ADMIN_ONLY);
            for (const char* refusal : {ADMIN_ONLY, HOST_ONLY, NOT_SUPPORTED})
                EXPECT_NE(web, refusal);
            break;
        // The dispatcher lets everybody through, yet the word may refuse by itself: password
        // answers a plain player with "You don't have admin rights.", which is none of these
        // three.
        default:
            for (const char* refusal : {ADMIN_ONLY, HOST_ONLY, NOT_SUPPORTED}) {
                EXPECT_NE(plain, refusal);
                EXPECT_NE(web, refusal);
            }
        }
    }
}

// Runs every entry at each of the four levels and works out the expected refusal from the entry's
// own rights. The table thus checks itself against the dispatcher, while the test above checks the
// rights themselves.
TEST(CommandRights, EachLevelRunsOnlyItsWords) {
    CommandHost h;
    struct Level {
        const char* name;
        GameClientInfo* who;
        CommandRights rights;
    } levels[] = {{"host", h.me, COMMAND_HOST},
                  {"WEB-admin", h.web, COMMAND_ADMIN},
                  {"admin", h.ahven, COMMAND_ADMIN},
                  {"anyone", h.kiiski, COMMAND_ANYONE}};
    for (const Level& level : levels) {
        for (const ChatCommand& entry : chat_command_table()) {
            const std::string line =
                std::string(entry.word).substr(0, static_cast<size_t>(entry.prefix));
            SCOPED_TRACE(std::string(level.name) + " /" + line);
            const std::string reply = h.run(level.who, line);
            // Tested first because this kind gives a different answer: the line counts as unknown
            // and is not refused as a host command.
            if (entry.rights == COMMAND_HOST_ONLY_MATCH && level.rights != COMMAND_HOST)
                EXPECT_EQ(reply, NOT_SUPPORTED);
            else if (entry.rights == COMMAND_HOST && level.rights != COMMAND_HOST)
                EXPECT_EQ(reply, HOST_ONLY);
            else if (entry.rights == COMMAND_ADMIN && level.rights == COMMAND_ANYONE)
                EXPECT_EQ(reply, ADMIN_ONLY);
            else
                for (const char* refusal : {ADMIN_ONLY, HOST_ONLY, NOT_SUPPORTED})
                    EXPECT_NE(reply, refusal);
        }
    }
    // The bare mute, run here by three issuers with the right to it, only lists players and must
    // leave everybody able to talk.
    EXPECT_EQ(h.kiiski->permanentMute, 0);
}

TEST(CommandDispatcher, RecognitionEdgeCases) {
    CommandHost h;
    // ver is not in the word table and must match as a whole, in either case: "ver 2" is unknown,
    // while table words accept more text after them. Cyrillic is refused in an ordinary command,
    // and a line of 1005 characters is refused for its length before its number is looked at.
    struct Case {
        const char* who;
        std::string line;
        std::string reply;
        bool delivered;
    } cases[] = {
        {"host", "ver", "Server version: v1.9.3 XP", true},
        {"anyone", "VER", "Server version: v1.9.3 XP", true},
        {"anyone", "ver 2", NOT_SUPPORTED, true},
        {"anyone", "", NOT_SUPPORTED, true},
        {"anyone", "fishing", NOT_SUPPORTED, true},
        {"admin", "cls", NOT_SUPPORTED, true},
        {"admin", "info", "Please define player number.", true},
        {"web", "exit", HOST_ONLY, true},
        {"admin", "kick \xC0\xE1\xE2", "Chat-command cannot contain Cyrillic alphabets.", true},
        {"anyone", "help me", "", true},
        {"host", "minv", "Current minimum client version is not defined (1.3.6 or later).", true},
        {"admin", "atstar", "Game not started.", true},
        {"admin", "kick " + std::string(1000, '9'), "Command is too long.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " /" + c.line.substr(0, 40));
        // Picks the issuer by name; anything but host, web and admin means the plain player.
        GameClientInfo* who = std::string(c.who) == "host"    ? h.me
                              : std::string(c.who) == "web"   ? h.web
                              : std::string(c.who) == "admin" ? h.ahven
                                                              : h.kiiski;
        bool delivered = false;
        EXPECT_EQ(h.run(who, c.line, &delivered), c.reply);
        EXPECT_EQ(delivered, c.delivered);
    }
    // Set to true so that the false below has to come from cls.
    bool delivered = true;
    h.host.postNotice("old line");
    EXPECT_EQ(h.run(h.me, "cls", &delivered), "");
    EXPECT_FALSE(delivered);
    // Empty also means that cls queues neither its own line nor a reply. The flag tells that the
    // queue was cleared.
    EXPECT_EQ(h.host.chatQueueSize(), 0u);
    EXPECT_EQ(h.host.chatQueueCleared, 1);
}

TEST(CommandDispatcher, HelpListsWhatTheIssuerMayUse) {
    CommandHost h;
    const std::string plain = h.run(h.kiiski, "help");
    // rfind() with position 0 can match only at the start, so this means "begins with".
    EXPECT_EQ(plain.rfind("User commands:\n/names", 0), 0u) << plain;
    EXPECT_EQ(plain.find("Admin commands:"), std::string::npos);
    const std::string admin = h.run(h.ahven, "help");
    EXPECT_EQ(admin.rfind("Admin commands:\n/password", 0), 0u) << admin;
    EXPECT_EQ(admin.find("Host commands:"), std::string::npos);
    const std::string host = h.run(h.me, "HELP");
    EXPECT_EQ(host.rfind("Host commands:\n/admin, /spectpass", 0), 0u) << host;
    // The sections come from the highest rights down: the host part ends with /port and the admin
    // part follows on the next line.
    EXPECT_NE(host.find("/exit, /port\nAdmin commands:"), std::string::npos) << host;
    EXPECT_NE(host.find("User commands:"), std::string::npos);
}

TEST(CommandMessages, PrivateMessagesFindTheirNumber) {
    CommandHost h;
    const std::string to = std::to_string(h.number(h.kiiski));
    bool delivered = true;
    // The number is followed by a colon or a space. The reply is empty and not delivered, because
    // the message itself, sent to both players, shows that it worked.
    EXPECT_EQ(h.run(h.ahven, to + ":hello there", &delivered), "");
    EXPECT_FALSE(delivered);
    PublicChat line;
    ASSERT_TRUE(peer_sees(h.host, h.kiiskiPeer, "hello there", &line));
    // The sender's number in the name tells the recipient where to send an answer.
    EXPECT_EQ(line.name, "Ahven (private " + std::to_string(h.number(h.ahven)) + ")");
    EXPECT_EQ(line.kind, 2u);
    // The sender gets a copy too, named after both players, so the two sides see different names
    // for one message.
    ASSERT_TRUE(peer_sees(h.host, h.ahvenPeer, "hello there", &line));
    EXPECT_EQ(line.name, "Ahven -> Kiiski");

    // The number must end before the text and must be written plainly: letters run on to it or a
    // leading zero find nobody, even though the player exists.
    EXPECT_EQ(h.run(h.ahven, to + "hello"), "Player not found.");
    EXPECT_EQ(h.run(h.ahven, "0" + to + " hello"), "Player not found.");
    EXPECT_EQ(h.run(h.ahven, "77 hello"), "Player not found.");
    // A number without any text is taken silently, with no reply and no error.
    EXPECT_EQ(h.run(h.ahven, to, &delivered), "");
    EXPECT_FALSE(delivered);

    // To the hosting player's chat queue, as sent.
    h.host.lines();
    // 0 is the hosting player's number. That player has no connection, so the message goes into
    // the chat queue.
    h.run(h.kiiski, "0 fish here?");
    bool seen = false;
    for (const ChatLine& l : h.host.lines())
        if (l.text == "fish here?" && l.sender == "Kiiski (private " + to + ")") seen = true;
    EXPECT_TRUE(seen);
}

TEST(CommandMessages, CyrillicMessagesFollowTheRecipientsLetters) {
    CommandHost h;
    HostPeer latin;
    ASSERT_TRUE(latin.connect(h.host.port(), 4));
    ASSERT_TRUE(latin.join(h.host, "Latin", "v1.5.0"));
    GameClientInfo* l = h.host.client(latin.slot);
    ASSERT_EQ(l->characterLevel, 0);
    const std::string text = "\xC0\xE1\xE2";
    // The copy comes from malloc: it is moved into a string and freed at once, before any check
    // can leave the test.
    char* spelt = charset_transliterate_cyrillic(text.c_str());
    const std::string latinText = spelt;
    std::free(spelt);
    // A message command may hold Cyrillic letters.
    EXPECT_EQ(h.run(h.ahven, std::to_string(l->connectionId) + " " + text), "");
    EXPECT_TRUE(peer_sees(h.host, latin, latinText));
}

TEST(CommandMessages, AdminAndTeamMessagesReachTheirGroups) {
    CommandHost h;
    h.kiiski->setTeam("Hauki");
    // Spelt differently on purpose: teams are compared without regard to case. The label then
    // shows the sender's own spelling, [Hauki].
    h.me->setTeam("hauki");
    h.run(h.kiiski, "t meet at the point");
    bool hostGot = false;
    for (const ChatLine& l : h.host.lines())
        if (l.text == "meet at the point" && l.sender == "Kiiski -> [Hauki]") hostGot = true;
    EXPECT_TRUE(hostGot);
    PublicChat line;
    // The sender is in the team too and gets the line back.
    EXPECT_TRUE(peer_sees(h.host, h.kiiskiPeer, "meet at the point", &line));
    EXPECT_EQ(h.run(h.ahven, "t anyone?"), "You are not part of any team.");

    // A plain player may not write to the admins. The reply is not looked at here; the rights
    // tests cover the refusal.
    h.run(h.kiiski, "a not an admin");
    h.run(h.ahven, "a admins only");
    bool hostSaw = false, webSaw = false;
    for (const ChatLine& l : h.host.lines())
        if (l.text == "admins only" && l.sender == "Ahven -> [admins]") hostSaw = true;
    webSaw = h.webSaw("admins only");
    EXPECT_TRUE(hostSaw);
    // The admins' line goes to the hosting player and to connected admins, and here it does not
    // show up at the site.
    EXPECT_FALSE(webSaw);
    EXPECT_TRUE(peer_sees(h.host, h.ahvenPeer, "admins only"));
}

TEST(CommandMessages, MuteAndFloodCoverCommands) {
    CommandHost h;
    const std::string to = std::to_string(h.number(h.ahven));
    EXPECT_EQ(h.run(h.ahven, "mute " + std::to_string(h.number(h.kiiski))),
              "Player Kiiski is muted. (by Ahven)");
    // A mute closes the private, team and admin messages as well as public chat; otherwise a muted
    // player could go on through commands.
    EXPECT_EQ(h.run(h.kiiski, to + " let me talk"), "-- You have been muted --");
    EXPECT_EQ(h.run(h.kiiski, "t let me talk"), "-- You have been muted --");
    EXPECT_EQ(h.run(h.kiiski, "a let me talk"), "-- You have been muted --");
    EXPECT_EQ(h.run(h.ahven, "unmute " + std::to_string(h.number(h.kiiski))),
              "Player Kiiski is allowed to talk. (by Ahven)");
    // Commands count in the flood check: a burst mutes the sender.
    std::string reply;
    // Only the first line moves the clock, so all four fall in one instant. The fourth is answered
    // with the mute, though names says nothing to anybody.
    for (int i = 0; i < 4; ++i)
        reply = h.run(h.kiiski, "names", nullptr, i > 0);
    EXPECT_EQ(reply, "-- Flooding! You are muted for a while. --");
    EXPECT_TRUE(h.kiiski->isMuted());
    EXPECT_TRUE(h.host.hasLine("Kiiski is muted because of flooding."));
}

TEST(CommandLists, NamesAndAdminsInTheirOrder) {
    CommandHost h;
    // Set by hand to put one player in each half of the list: those in the game come first, then
    // the waiting ones with their minutes.
    h.kiiski->inGame = 0;
    h.ahven->inGame = 1;
    const std::string names = h.run(h.kiiski, "names");
    const std::string expected =
        "List of players:\n[0] Host\n[" + std::to_string(h.number(h.ahven)) +
        "] Ahven\n---- Waiting: ----\n[" + std::to_string(h.number(h.kiiski)) + "] Kiiski (0 min)";
    EXPECT_EQ(names, expected);
    // The whole list is compared, so it also shows that the WEB-admin is left out until it has
    // been used.
    EXPECT_EQ(h.run(h.ahven, "admins"), "List of administrators:\n[0] Host\n[" +
                                            std::to_string(h.number(h.ahven)) + "] Ahven");
    // A use just now makes the WEB-admin count as present, and it is listed under its fixed number
    // 999.
    h.host.webAdminLastUse = millisecond_clock();
    EXPECT_NE(h.run(h.ahven, "admins").find("[999] WEB-admin"), std::string::npos);
    // Registered-only chat marks the players without an account.
    h.world.settings.ChatMode = 2;
    EXPECT_NE(h.run(h.kiiski, "names").find("Kiiski (0 min) -- no public chat"), std::string::npos);
    // Ahven joined in the same way as Kiiski but is an admin, and gets no mark.
    EXPECT_EQ(h.run(h.ahven, "names").find("Ahven -- no public chat"), std::string::npos);
}

TEST(CommandKick, BansForItsMinutesAndRemoves) {
    CommandHost h;
    EXPECT_EQ(h.run(h.ahven, "kick 999"), "WEB-admin cannot be kicked.");
    EXPECT_EQ(h.run(h.ahven, "kick 88"), "Player not found (88).");
    // kickall is read as kick followed by something that is not a number, so it lists the players
    // and kicks nobody.
    const std::string list = h.run(h.ahven, "kickall");
    EXPECT_EQ(list.rfind("List of players to kick:\n", 0), 0u) << list;
    EXPECT_NE(list.find("Kiiski"), std::string::npos);
    // Read before the kick, after which the record is gone.
    const std::string number = std::to_string(h.number(h.kiiski));
    EXPECT_EQ(h.run(h.ahven, "KICK " + number),
              "Player Kiiski is kicked out for 5 minutes! (by Ahven)");
    // A kick is also a ban on the address, here for the default of 5 minutes.
    ASSERT_EQ(h.host.bans().entries.size(), 1u);
    EXPECT_STREQ(h.host.bans().entries[0]->address, "127.0.0.3");
    EXPECT_EQ(h.host.bans().entries[0]->minutesLeft, 5);
    EXPECT_TRUE(h.host.hasLine("Player Kiiski is kicked out"));
    // The removal is waited for in the host's steps; the kick's reply alone does not mean that the
    // slot is empty.
    EXPECT_TRUE(wait_until([&] {
        h.host.update();
        return h.host.client(h.kiiskiPeer.slot) == nullptr;
    }));
    // The ban file is read while the host runs, so the kick itself must have saved it, not a later
    // shutdown.
    std::ifstream in(h.host.banFilePath);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_NE(saved.str().find("127.0.0.3"), std::string::npos);
    // The address is turned away until the minutes have run.
    HostPeer again;
    ASSERT_TRUE(again.connect(h.host.port(), 3));
    // A new name does not help: the peer comes from the same address and the registration is
    // answered as banned.
    EXPECT_EQ(again.registerAs(h.host, again.request("Kiiski2")),
              static_cast<int32_t>(REGISTER_BANNED));
}

TEST(CommandBans, BanAddressAndUnban) {
    CommandHost h;
    // The shortest ban is 5 minutes, so 4 and -20 are both refused, and 256 does not fit in a part
    // of an address. The check after the loop proves that no refused line left an entry.
    struct Case {
        const char* line;
        const char* reply;
    } cases[] = {
        {"banaddress",
         "Add ban with IP address. Usage: /banaddress IP [minutes] [name] [id1] [id2]"},
        {"banaddress 10.0.0.256", "Invalid IP address."},
        {"banaddress 10.0.0.1 4", "Ban time must be at least 5 minutes."},
        {"banaddress 10.0.0.1 -20", "Ban time must be at least 5 minutes."},
        {"unban 3", "Selected address id not found."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.run(h.ahven, c.line), c.reply) << c.line;
    EXPECT_TRUE(h.host.bans().entries.empty());
    EXPECT_EQ(h.run(h.ahven, "unban"),
              "Select address to unban or ALL to unban all.\nCurrently no banned addresses.");
    EXPECT_EQ(h.run(h.ahven, "banaddress 10.0.0.1 30 Pekka 77 acct"),
              "Address 10.0.0.1 is added to ban list for 30 minutes. (by Ahven)");
    // With only an address given, the time is 5 minutes and the name is a dash.
    EXPECT_EQ(h.run(h.ahven, "banaddress 10.0.0.2"),
              "Address 10.0.0.2 is added to ban list for 5 minutes. (by Ahven)");
    ASSERT_EQ(h.host.bans().entries.size(), 2u);
    EXPECT_EQ(h.host.bans().entries[0]->machineId, 77u);
    EXPECT_STREQ(h.host.bans().entries[0]->account, "acct");
    EXPECT_STREQ(h.host.bans().entries[1]->name, "-");
    // The list shows one minute more than was given: 30 becomes 31 and 5 becomes 6.
    EXPECT_EQ(h.run(h.ahven, "unban"),
              "Select address to unban or ALL to unban all.\nBanned addresses:\n[0] Pekka "
              "[10.0.0.1] (31 min left)\n[1] - [10.0.0.2] (6 min left)");
    // The id is the place in the list, so it changes when an earlier entry goes: after this, the
    // second ban is number 0.
    EXPECT_EQ(h.run(h.ahven, "unban 0"), "Banned address (Pekka) set back to OK. (by Ahven)");
    ASSERT_EQ(h.host.bans().entries.size(), 1u);
    // The word after ALL is ignored.
    EXPECT_EQ(h.run(h.ahven, "unban ALL now"),
              "All banned IP addresses set back to OK. (by Ahven)");
    EXPECT_TRUE(h.host.bans().entries.empty());
}

TEST(CommandBans, ALongListIsCutBelowTheLimitAndSaysSo) {
    CommandHost h;
    for (int i = 0; i < 400; ++i) {
        const std::string address =
            "10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200);
        h.host.addBan(address.c_str(), 60, ("Pelaaja numero " + std::to_string(i)).c_str(), "", 0);
    }
    const std::string list = h.run(h.ahven, "unban");
    EXPECT_LT(list.size(), COMMAND_REPLY_LIMIT);
    const std::string cut = "... (list cut)";
    // An ASSERT, because the subtraction below would wrap round to a huge position if the list
    // were shorter than the note.
    ASSERT_GE(list.size(), cut.size());
    EXPECT_EQ(list.substr(list.size() - cut.size()), cut);
    // Whole lines only: the one before the note ends with its closing bracket.
    const size_t last = list.rfind("\n[");
    EXPECT_NE(list.find("min left)", last), std::string::npos);
}

TEST(CommandMutes, ListsAndTheAdminExemption) {
    CommandHost h;
    const std::string k = std::to_string(h.number(h.kiiski));
    EXPECT_EQ(h.run(h.ahven, "unmute"), "No players to unmute.");
    EXPECT_NE(h.run(h.ahven, "mute").find("List of players to mute:\n"), std::string::npos);
    // Even the hosting player cannot mute an admin.
    EXPECT_EQ(h.run(h.me, "mute " + std::to_string(h.number(h.ahven))),
              "Admin cannot be muted or unmuted.");
    h.run(h.ahven, "mute " + k);
    EXPECT_EQ(h.host.mutes().entries.size(), 1u);
    // The two lists complement each other: unmute offers the muted players, and mute leaves them
    // out.
    EXPECT_NE(h.run(h.ahven, "unmute").find("[" + k + "] Kiiski"), std::string::npos);
    EXPECT_EQ(h.run(h.ahven, "mute").find("Kiiski"), std::string::npos);
    // Takes away both the saved entry and the mute on the player, or the next join would bring the
    // mute back.
    h.run(h.ahven, "unmute " + k);
    EXPECT_TRUE(h.host.mutes().entries.empty());
    EXPECT_FALSE(h.kiiski->isMuted());
}

TEST(CommandAdmin, RightsComeAndGoWithThePassword) {
    CommandHost h;
    // Ahven starts without rights so that the password can give them at the end of the test.
    h.ahven->admin = 0;
    EXPECT_EQ(h.run(h.me, "admin"), "Admin password is not defined.");
    EXPECT_EQ(h.run(h.me, "admin two words"), "No spaces allowed in password.");
    EXPECT_EQ(h.run(h.me, "admin " + std::string(99, 'p')), "Too long password.");
    // The same word does two things: from the hosting player it sets the password, from anybody
    // else it tries one.
    EXPECT_EQ(h.run(h.me, "admin Salasana"), "Admin password set to: Salasana");
    EXPECT_EQ(h.run(h.me, "admin"), "Current admin password is: Salasana.");
    // The WEB-admin has its rights already, so the text it gives is not compared with the
    // password.
    EXPECT_EQ(h.run(h.web, "admin anything"), "You have admin rights.");
    EXPECT_EQ(h.run(h.kiiski, "admin"), "You don't have admin rights.");
    EXPECT_EQ(h.run(h.kiiski, "admin Salasana"), "You have admin rights.");
    EXPECT_EQ(h.kiiski->admin, 1);
    EXPECT_TRUE(h.webSaw("Kiiski is now an administrator."));
    // A wrong password takes the rights away.
    EXPECT_EQ(h.run(h.kiiski, "admin salasana"), "You don't have admin rights.");
    EXPECT_EQ(h.kiiski->admin, 0);
    // With an admin greeting the issuer gets it in two private lines.
    h.host.adminHelloText = "Be nice";
    bool delivered = true;
    EXPECT_EQ(h.run(h.ahven, "admin Salasana", &delivered), "");
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(peer_sees(h.host, h.ahvenPeer, "Be nice"));
    EXPECT_EQ(h.ahven->admin, 1);
}

TEST(CommandAdmin, ThreeWrongGuessesBanTheAddress) {
    CommandHost h;
    h.run(h.me, "admin Salasana");
    EXPECT_EQ(h.run(h.kiiski, "admin guess1"), "You don't have admin rights.");
    EXPECT_EQ(h.run(h.kiiski, "admin guess2"), "You don't have admin rights.");
    // Two wrong guesses leave the list empty; the third makes the ban. The hosting player's line
    // above set the password and is not a guess.
    EXPECT_TRUE(h.host.bans().entries.empty());
    h.run(h.kiiski, "admin guess3");
    ASSERT_EQ(h.host.bans().entries.size(), 1u);
    EXPECT_STREQ(h.host.bans().entries[0]->address, "127.0.0.3");
    EXPECT_EQ(h.host.bans().entries[0]->minutesLeft, 5);
    // As with a kick, the player is put out by the steps that follow, and Kiiski's record must not
    // be used after this.
    EXPECT_TRUE(wait_until([&] {
        h.host.update();
        return h.host.client(h.kiiskiPeer.slot) == nullptr;
    }));
}

TEST(CommandPasswords, TheGamePasswordIsAnnouncedWithoutItself) {
    CommandHost h;
    h.world.settings.ChatLogFile = 1;
    EXPECT_EQ(h.run(h.kiiski, "password"), "You don't have admin rights.");
    EXPECT_EQ(h.run(h.kiiski, "password x"), "You don't have admin rights.");
    // The longest password is shorter than 19 characters.
    EXPECT_EQ(h.run(h.ahven, "password " + std::string(19, 'x')), "Too long password.");
    EXPECT_EQ(h.run(h.ahven, "password a b"), "No spaces are allowed in password.");
    // Only the issuer's reply holds the password. The lines for the site and for the hosting
    // player say just that one was set.
    EXPECT_EQ(h.run(h.ahven, "password Kuha42"), "Game password set to: Kuha42 (by Ahven)");
    EXPECT_EQ(h.host.gamePassword(), "Kuha42");
    EXPECT_TRUE(h.webSaw("Game password set (by Ahven)"));
    EXPECT_FALSE(h.webSaw("Kuha42"));
    EXPECT_TRUE(h.host.hasLine("Game password set (by Ahven)"));
    // The hosting player's own line and reply reach the queue but no log.
    h.host.sendHostChat("/password Lohi77");
    EXPECT_TRUE(h.host.hasLine("Game password set to: Lohi77 (by Host)"));
    h.host.sendHostChat("/spectpass Katsoja");
    // An ordinary line as a control: finding it proves that the log is being written, without
    // which the missing passwords would prove nothing.
    h.host.sendHostChat("plain words");
    std::ifstream in(h.host.chatLogPath, std::ios::binary);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("plain words"), std::string::npos);
    EXPECT_EQ(log.str().find("Lohi77"), std::string::npos);
    EXPECT_EQ(log.str().find("Kuha42"), std::string::npos);
    EXPECT_EQ(log.str().find("Katsoja"), std::string::npos);
    EXPECT_EQ(h.run(h.ahven, "password off"), "Game password removed. (by Ahven)");
    EXPECT_TRUE(h.host.gamePassword().empty());
}

TEST(CommandGreetings, HelloTextLinesAndRights) {
    CommandHost h;
    // Without a greeting a plain player gets a bare dash, while an admin is told that none is
    // defined.
    EXPECT_EQ(h.run(h.kiiski, "hello"), "-");
    EXPECT_EQ(h.run(h.kiiski, "hello Hi all"), "You don't have admin rights.");
    EXPECT_EQ(h.run(h.ahven, "hello"), "Hello text is not defined.");
    // Read before the change, since only the difference matters: setting the text must raise the
    // counter by exactly one.
    const int32_t counter = h.host.lobbyChangeCounter();
    // The doubled backslash is one character in the command, and the host turns it into a line
    // break, as a command is a single line.
    EXPECT_EQ(h.run(h.ahven, "hello Welcome\\Have fun"),
              "Hello text set by Ahven to:\nWelcome\nHave fun");
    EXPECT_EQ(h.host.helloText, "Welcome\nHave fun");
    EXPECT_EQ(h.host.lobbyChangeCounter(), counter + 1);
    EXPECT_EQ(h.run(h.kiiski, "hello"), "Welcome\nHave fun");
    // Lines this long are refused before they are read.
    EXPECT_EQ(h.run(h.ahven, "hello " + std::string(1999, 'h')), "Command is too long.");
    EXPECT_EQ(h.run(h.ahven, "hello off"), "Hello text removed. (by Ahven)");
    EXPECT_EQ(h.run(h.ahven, "adminhello Rules\\here"),
              "Admin hello text set by Ahven to:\nRules\nhere");
    EXPECT_EQ(h.run(h.ahven, "adminhello"), "Current admin hello text is:\nRules\nhere.");
}

TEST(CommandTeam, PasswordsFilterAndTheChangeFlood) {
    CommandHost h;
    // The team and its password are set directly, so Kiiski's join is the first change to go
    // through the command.
    h.ahven->setTeam("Pike");
    h.ahven->setTeamPassword("xyz");
    EXPECT_EQ(
        h.run(h.kiiski, "team"),
        "You are not in a team. Set or change your team: /team [team name],[password (optional)]");
    // The password follows the team name after a comma. A wrong one leaves the player where he
    // was.
    EXPECT_EQ(h.run(h.kiiski, "team Pike,abc"), "Incorrect team password, team is not changed.");
    EXPECT_EQ(h.run(h.kiiski, "team Pike,xyz"), "Your team has been changed.");
    EXPECT_STREQ(h.kiiski->team, "Pike");
    EXPECT_EQ(h.run(h.kiiski, "team Pike"), "Your are already in the defined team.");
    h.world.settings.ChatFilter = CHAT_FILTER_BEEP;
    EXPECT_EQ(h.run(h.kiiski, "team Paskat"),
              "Given team name is not accepted. Please use some other team name.");
    // A plain player changing teams again and again is muted for a while.
    // Two seconds apart each: within five seconds of the change before.
    EXPECT_EQ(h.run(h.kiiski, "team Ahvenet"), "You create a new team and join it.");
    EXPECT_EQ(h.run(h.kiiski, "team Lahna,pw"),
              "You create a new team with a password and join it.");
    EXPECT_EQ(h.run(h.kiiski, "team Made"),
              "-- Too many team changes! You are muted for a while. --");
    // The line that brings the mute does not change the team as well.
    EXPECT_STREQ(h.kiiski->team, "Lahna");
    EXPECT_TRUE(h.host.hasLine("Kiiski [Lahna] is muted because of continuous team changing."));
    EXPECT_TRUE(h.kiiski->isMuted());
    // While muted, a player cannot even leave the team.
    EXPECT_EQ(h.run(h.kiiski, "team off"), "You cannot change the team while you are muted.");
    h.kiiski->gameState = 5;
    // A dash means no team. The second time there is nothing to leave, and the reply says so.
    EXPECT_EQ(h.run(h.ahven, "team -"), "You are not in any team now.");
    EXPECT_EQ(h.run(h.ahven, "team -"), "You are not in any team already.");
}

TEST(CommandWebAdmin, RepliesAndNoticesGoToTheSiteOnly) {
    CommandHost h;
    h.host.lines();
    // Kiiski's record goes with the kick: his number is read before.
    const std::string kiiski = std::to_string(h.number(h.kiiski));
    h.host.sendWebAdminChat("/kick " + kiiski);
    // The reply comes under the command as its sender, which is the form webSaw() joins with the
    // bar.
    EXPECT_TRUE(h.webSaw("/kick " + kiiski + "|Player Kiiski is kicked"));
    // The hosting player learns of it as a notice, never as the reply.
    bool notice = false;
    for (const ChatLine& l : h.host.lines()) {
        EXPECT_NE(l.sender.rfind("/kick", 0), 0u);
        if (l.text.find("Player Kiiski is kicked out") != std::string::npos) notice = true;
    }
    EXPECT_TRUE(notice);
    h.host.sendWebAdminChat("/exit");
    EXPECT_TRUE(h.webSaw("/exit|Command allowed only for the host."));
    // The refused line must not count towards the confirmations either, or the hosting player's
    // first /exit would come too far along.
    EXPECT_EQ(h.host.exitConfirmations, 0);
}

TEST(CommandWebAdmin, TheSitesAdminPageShowsRepliesAndNotices) {
    HostWorld world;
    // Built with true as the first argument, where the other test hosts pass false, and it has a
    // web server. It is never started: the chat lines are read from the object itself.
    GameServer host(true, false);
    // Points the ban list into the temporary folder, so nothing is written beside the program.
    host.banFilePath = world.log.folder + "/ban.dat";
    host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
    ASSERT_NE(host.webServer(), nullptr);
    // Looks through the admin view's lines with sender and text joined, in the same form as
    // webSaw().
    auto adminPage = [&](const std::string& part) {
        for (const ChatLine& l : host.webServer()->chatLines(WEB_VIEW_ADMIN))
            if ((l.sender + "|" + l.text).find(part) != std::string::npos) return true;
        return false;
    };
    host.sendWebAdminChat("/ver");
    EXPECT_TRUE(adminPage("Server version: v1.9.3 XP"));
    host.sendHostChat("/wait 40");
    EXPECT_TRUE(adminPage("Wait time between competitions is now 40 seconds (by Host)."));
    // Given twice in a row, and the notice of the exit is looked for only after the second.
    host.sendHostChat("/exit");
    host.sendHostChat("/exit");
    EXPECT_TRUE(adminPage("Info: Host is exiting in 5 seconds!"));
}

TEST(CommandChat, ModesAndSpectators) {
    CommandHost h;
    EXPECT_EQ(h.run(h.ahven, "chat reg"), "Public chat is ONLY FOR REGISTERED PLAYERS. ");
    EXPECT_EQ(h.world.settings.ChatMode, 2);
    EXPECT_TRUE(h.host.hasLine("Public chat is now ONLY FOR REGISTERED PLAYERS (by Ahven)."));
    // Only the start is compared, as the options follow. An unknown word changes nothing.
    EXPECT_EQ(h.run(h.ahven, "chat maybe").rfind("Unknown parameter. \nOptions are: ON", 0), 0u);
    EXPECT_EQ(h.run(h.ahven, "chat 1"), "Public chat is ON.");
    EXPECT_EQ(h.run(h.me, "spect off"), "Spectators are OFF (in separate chat + host + WEB-admin)");
    EXPECT_EQ(h.host.spectatorsMayTalk, 0);
    EXPECT_EQ(h.run(h.me, "spectpass"),
              "Remote spectators are OFF. Usage: /spectpass [PASSWORD] or /spectpass off");
    // 33 characters are one or more too many; the setting still holds no password after this.
    EXPECT_EQ(h.run(h.me, "spectpass " + std::string(33, 's')), "Too long spectator password.");
    EXPECT_EQ(h.run(h.me, "spectpass Katso"),
              "Remote spectators are ON, spectator password is set to: Katso");
    EXPECT_STREQ(h.world.settings.SpectatorPassword.text, "Katso");
    EXPECT_EQ(h.run(h.me, "spectpass off"), "Remote spectators are OFF.");
    // on stands for BLOCK, and the numbers 1 to 3 name the modes directly.
    EXPECT_EQ(h.run(h.ahven, "filter on"), "Chat filter mode changed to BLOCK (by Ahven).");
    EXPECT_EQ(h.run(h.ahven, "filter 2"), "Chat filter mode changed to BEEP (by Ahven).");
    EXPECT_EQ(h.run(h.ahven, "filter 5"),
              "Unknown parameter. Must be OFF(0), BLOCK(1), BEEP(2) or REPLACE(3).");
    // Still BEEP, which shows that the refused 5 did not touch the mode.
    EXPECT_EQ(h.run(h.ahven, "filter"),
              "Chat filter mode is BEEP (forbidden words are \"beeped\"). Options are OFF (0), "
              "BLOCK (1), BEEP (2) or REPLACE (3)");
}

TEST(CommandChat, FilteredLinesReachTheOthersBeeped) {
    CommandHost h;
    h.world.settings.ChatFilter = CHAT_FILTER_BEEP;
    // These lines do not go through run(), so the clock stands still and all of Kiiski's lines
    // fall in one instant. There are three; a fourth could bring the flood mute and spoil the
    // test.
    h.kiiskiPeer.chat("this is shit");
    EXPECT_TRUE(peer_sees(h.host, h.ahvenPeer, "this is ----"));
    // The sender sees the line as written, so nothing tells him that the others got another text.
    // The hosting player sees the original with a mark.
    EXPECT_TRUE(peer_sees(h.host, h.kiiskiPeer, "this is shit"));
    EXPECT_TRUE(h.host.hasLine("[** FILTERED **] this is shit"));
    h.world.settings.ChatFilter = CHAT_FILTER_BLOCK;
    // In the blocking mode the sender still gets his own line, as if it had gone out.
    h.kiiskiPeer.chat("paska juttu");
    EXPECT_TRUE(peer_sees(h.host, h.kiiskiPeer, "paska juttu"));
    // Sent after the blocked line as a marker: once Ahven has it, the blocked one would have
    // arrived too.
    h.kiiskiPeer.chat("clean words");
    EXPECT_TRUE(peer_sees(h.host, h.ahvenPeer, "clean words"));
    h.ahvenPeer.drain();
    // Looks for the harmless word of the blocked line. It would show up even if the line had been
    // beeped and sent on, so its absence means the whole line was held back.
    for (const PublicChat& line : h.ahvenPeer.chats())
        EXPECT_EQ(line.text.find("juttu"), std::string::npos);
}

} // namespace
