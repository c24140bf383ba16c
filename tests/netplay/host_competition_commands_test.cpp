// The competition, lobby and host-settings commands on a loopback host:
// edge tables for the lake, length, game type, players, timers, results,
// start and stop, bots, lures, names on the ice, the automatic host, the
// minimum version, the port and the two-step exit.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "career/cups/cup.h"
#include "core/charset.h"
#include "core/file_utils.h"
#include "core/list.h"
#include "core/start_options.h"
#include "host/web/play_log_file.h"
#include "host_test_support.h"
#include "lake/lake_file.h"
#include "netplay/commands/chat_command.h"
#include "platform/clock.h"
#include "session/game.h"

namespace {

// Two lakes in the host's list: Pike without night types, Kuha with them.
struct HostLakes {
    // Kuha is appended before Pike, and "lake ?" is expected to print them in that order. The list
    // is given the addresses of this object's own members, so the object must stay where it is
    // until the destructor takes both addresses out again.
    HostLakes() {
        std::snprintf(pike.displayName, sizeof pike.displayName, "Pike");
        std::snprintf(pike.fileName, sizeof pike.fileName, "Pike.ves");
        pike.version = 1.5;
        // The three types carry the "game" cases: 5 can be chosen, 28 also needs a minimum client
        // version, and 11, which only Kuha has, must be refused for Pike.
        pike.gameTypes[1] = pike.gameTypes[5] = pike.gameTypes[28] = 1;
        std::snprintf(kuha.displayName, sizeof kuha.displayName, "Kuha");
        std::snprintf(kuha.fileName, sizeof kuha.fileName, "Kuha.ves");
        kuha.version = 2.0;
        kuha.gameTypes[1] = kuha.gameTypes[11] = 1;
        g_lakeList.append(&kuha);
        g_lakeList.append(&pike);
    }
    ~HostLakes() {
        g_lakeList.remove(&kuha);
        g_lakeList.remove(&pike);
    }
    LakeListEntry pike, kuha;
};

// A running host with its lobby open, one hosting player and one connected peer whose client
// record has admin rights. Tests take the rights away or change the record's fields directly to
// reach a refusal.
struct CompetitionHost {
    CompetitionHost() {
        // The constructor can use only the EXPECT forms, since the ASSERT ones return from the
        // function. A failed start or join is therefore reported but does not end the test by
        // itself.
        EXPECT_TRUE(host.startAndWait());
        me = host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
        List offered;
        offered.append(&lakes.kuha);
        offered.append(&lakes.pike);
        host.setHostLakes(offered);
        offered.clear();
        // As the host lobby screen opens it.
        host.openLobby();
        EXPECT_TRUE(peer.connect(host.port(), 2));
        EXPECT_TRUE(peer.join(host, "Ahven"));
        // The record is looked up by the peer's slot, so the connect and the join have to come
        // first.
        ahven = host.client(peer.slot);
        ahven->admin = 1;
        // The sink captures this, so the fixture must not be copied or moved while the host can
        // still send chat.
        host.webChatSink = [this](const ChatLine& line) { web.push_back(line); };
        // The clock is taken over only after the start, the connect and the join. From here
        // platform time moves when a test or run() advances it.
        platform::clock_set_manual(true, platform::clock_now_us());
        std::snprintf(g_startOptions.hostMinClientVersion,
                      sizeof g_startOptions.hostMinClientVersion, "%s", "");
    }
    // The manual clock and the start options are global and outlive the fixture, so both are put
    // back for the next test.
    ~CompetitionHost() {
        platform::clock_set_manual(false);
        g_startOptions.hostMinClientVersion[0] = 0;
    }
    // Passes the line without its slash straight to the host, so no command travels over the
    // peer's connection. Two seconds of platform time go by before each command. The result is the
    // answer to the caller alone; what the others are told has to be looked for with webSaw().
    std::string run(GameClientInfo* who, const std::string& line, bool* delivered = nullptr) {
        platform::clock_advance_us(2000000);
        std::string reply;
        const bool d = host.runChatCommand(who, line, false, &reply);
        if (delivered) *delivered = d;
        return reply;
    }
    // Looks for a part of a line in everything collected since the fixture was made. The lines are
    // not cleared between commands, so an earlier match also counts.
    bool webSaw(const std::string& part) {
        for (const ChatLine& l : web)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    // The order of the members matters: host is built from world.log.folder, so world must stand
    // before it. Destruction runs backwards, so the lakes leave the global list after the host has
    // gone.
    HostLakes lakes;
    HostWorld world;
    TestHost host{world.log.folder};
    HostPeer peer;
    // Both point to client records obtained from the host; the fixture does not delete them.
    GameClientInfo* me = nullptr;
    GameClientInfo* ahven = nullptr;
    std::vector<ChatLine> web;
};

struct Case {
    const char* line;
    const char* reply;
};

// The rows run in order on one host, so a row may rely on what an earlier one set and moving it
// can change the expected replies. A mismatch does not stop the table, and the command is printed
// with it.
void run_table(CompetitionHost& h, GameClientInfo* who, std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(h.run(who, c.line), c.reply) << c.line;
}

TEST(CompetitionCommands, LakeEdgeTable) {
    CompetitionHost h;
    // Without admin rights even the bare question is refused, unlike "autohost", which answers a
    // plain player.
    h.ahven->admin = 0;
    EXPECT_EQ(h.run(h.ahven, "lake"), "You don't have admin rights.");
    h.ahven->admin = 1;
    // The parameters are lake, season, start time and length, and each faulty row goes wrong one
    // place further to the right. Time 4 is within the range but still fails for Pike. In the
    // accepted row 2,1,3 gives winter, morning and 30 min, and the last row shows that the choice
    // was kept.
    run_table(h, h.ahven,
              {
                  {"lake", "No lake selected. Type /lake ? to show lakes."},
                  {"lake ?", "Lakes: Kuha, Pike"},
                  {"lake Ahti", "No matching lake found (Ahti)"},
                  {"lake Pike,4", "Season must be 1(autumn), 2(winter) or 3(spring)."},
                  {"lake Pike,2,0",
                   "Start time must be 1(morning), 2(afternoon), 3(evening) or 4(night)."},
                  {"lake Pike,2,1,7", "Game duration must be 1(10 min), 2(15 min), 3(30min), "
                                      "4(1h), 5(1.5h) or 6(2h)."},
                  {"lake Pike,2,1,3,9", "Too many parameters for command."},
                  {"lake Pike,2,4", "Night is not available with the selected lake."},
                  {"lake Pike,2,1,3", "Lake Pike selected - winter - morning - 30 min."},
                  {"lake", "Next lake: Pike (30 min)"},
              });
    // The reply to the caller carries no name, while the line for the web names who made the
    // choice.
    EXPECT_TRUE(h.webSaw("Lake Pike selected - winter - morning - 30 min (by Ahven)."));
    // The lake name matches in lower case too. With the length left out, the reply ends at the
    // start time.
    EXPECT_EQ(h.run(h.me, "lake kuha,1,4"), "Lake Kuha selected - autumn - night.");
    // A player in the game without a lake takes it out of the common ones.
    h.ahven->inGame = 1;
    // The version counts as well as the name: 2.0 equals the host's Kuha, but 1.4 is not the
    // host's Pike 1.5, so only Kuha remains common.
    h.ahven->lakes.push_back(ClientLake{"Kuha", 2.0});
    h.ahven->lakes.push_back(ClientLake{"Pike", 1.4});
    EXPECT_EQ(h.run(h.me, "lake ?"), "Lakes: Kuha");
    EXPECT_EQ(h.run(h.me, "lake Pike"), "No matching lake found (Pike)");
    // The loading screen leaves the lobby.
    h.host.leaveLobby();
    h.host.setGamePhase(1);
    EXPECT_EQ(h.run(h.me, "lake Kuha"), "Not allowed, game host must be in the lobby.");
}

TEST(CompetitionCommands, LengthAndGameType) {
    CompetitionHost h;
    // Both commands need a lake first. Length 4 is set as "1 h" and read back as 60 min. Type 11
    // fails because Pike lacks it, while 28 is among Pike's types and fails only because the
    // fixture leaves the minimum version empty.
    run_table(h, h.me,
              {
                  {"gamelen", "No lake selected. Type /lake ? to show lakes."},
                  {"game", "No lake selected. Select lake first (/lake)."},
                  {"lake Pike,1,2,2", "Lake Pike selected - autumn - afternoon - 15 min."},
                  {"gamelen 9", "Game duration must be 1(10 min), 2(15 min), 3(30min), 4(1h), "
                                "5(1.5h) or 6(2h)."},
                  {"gamelen 4", "Game length set to 1 h. (by Host)."},
                  {"gamelen", "Next game duration is 60 min"},
                  {"game 30", "Invalid game type."},
                  {"game 11", "Game type is not available for the selected lake."},
                  {"game 28", "Game type is available only if minimum client version is set to "
                              "1.7.2 or newer (/minver 1.7.2)."},
                  {"game", "Start place error."},
              });
    // With no start place given, place 1 is taken.
    EXPECT_EQ(h.run(h.me, "game 5"), "Game type 5 and start place 1 selected.");
    // The record is dereferenced on the next line, so a null one must end the test here.
    ASSERT_NE(h.host.raceRecord(), nullptr);
    EXPECT_EQ(h.host.raceRecord()->gameType, 5);
    const std::string list = h.run(h.me, "game ?");
    // Finding the text at position 0 means that the list begins with it. The list follows the
    // lake's own types: 28 is shown although choosing it was just refused, and 11 is missing.
    EXPECT_EQ(list.rfind("Game types:\n[1] ", 0), 0u) << list;
    EXPECT_NE(list.find("\n[5] "), std::string::npos);
    EXPECT_NE(list.find("\n[28] "), std::string::npos);
    EXPECT_EQ(list.find("\n[11] "), std::string::npos);
}

TEST(CompetitionCommands, PlayersInAndOut) {
    CompetitionHost h;
    h.ahven->inGame = 0;
    // The commands take the connection id and not the slot. Id 0 is the hosting player and 999 the
    // WEB-admin.
    const std::string n = std::to_string(h.ahven->connectionId);
    // A word after "all" makes the parameter invalid, so "in all now" gets the same answer as no
    // number at all.
    run_table(h, h.ahven,
              {
                  {"in", "Please define player number."},
                  {"in all now", "Please define player number."},
                  {"in 999", "WEB-admin cannot be selected to game."},
                  {"in 0", "Player already in."},
                  {"in 77", "Player not found."},
                  {"out 0", "Host cannot be deselected."},
              });
    EXPECT_EQ(h.run(h.ahven, "in " + n), "Player Ahven selected (by Ahven)");
    EXPECT_EQ(h.ahven->inGame, 1);
    EXPECT_EQ(h.run(h.ahven, "in " + n), "Player already in.");
    // State 6 counts as being on the ice. The refusal leaves him selected, which is why the same
    // command succeeds once the state is 0 again.
    h.ahven->gameState = 6;
    EXPECT_EQ(h.run(h.me, "out " + n), "Cannot deselect player on ice. Use /kick instead.");
    h.ahven->gameState = 0;
    EXPECT_EQ(h.run(h.me, "out " + n), "Player Ahven deselected (by Host)");
    EXPECT_EQ(h.run(h.me, "out " + n), "Player already out.");
    // Waiting players come in automatically only with all the default lakes,
    // as the challenge answer counts them.
    EXPECT_EQ(h.run(h.me, "in all"), "All possible players are already selected.");
    // Selecting by number took Ahven without this count, but "in all" passed him over until it
    // matched the host's required lakes.
    h.ahven->compatibleLakes = h.host.requiredLakes();
    EXPECT_EQ(h.run(h.me, "in all"), "All players selected (by Host)");
    EXPECT_EQ(h.run(h.me, "in all"), "All possible players are already selected.");
    h.host.setGamePhase(2);
    EXPECT_EQ(h.run(h.me, "out " + n), "Not allowed, game starting.");
    // The phase goes back to 0 so that the next refusal can come only from the automatic
    // selection.
    h.host.setGamePhase(0);
    h.world.settings.AutomaticClientSelect = 1;
    EXPECT_EQ(h.run(h.me, "out " + n), "No effect, autoselect is on.");
    // The player limit: a limit of one is the hosting player's place.
    h.world.settings.MaxNetworkPlayers = 3 * 1 + 1;
    // Ahven is out again, yet the hosting player already fills the single place, so neither a bot
    // nor Ahven fits in.
    h.ahven->inGame = 0;
    h.world.settings.AutomaticClientSelect = 0;
    EXPECT_EQ(h.run(h.me, "addbot 1"), "Cannot add, maximum player count is achieved.");
    EXPECT_EQ(h.run(h.me, "in " + n), "Maximum amount of players already in.");
    // 0 and 32 are the nearest values outside the range of 1 to 31.
    run_table(h, h.ahven,
              {
                  {"players", "Maximum player amount is 1."},
                  {"players 0", "Invalid maximum player amount. Value must be between 1 and 31."},
                  {"players 32", "Invalid maximum player amount. Value must be between 1 and 31."},
                  {"players 8", "Maximum player amount is set to 8 (by Ahven)"},
              });
    // The setting holds three times the limit plus one: 8 players give 3 * 8 + 1 = 25, as the
    // limit of 1 above was written as 4.
    EXPECT_EQ(h.world.settings.MaxNetworkPlayers, 25);
}

TEST(CompetitionCommands, WaitTimerAndResults) {
    CompetitionHost h;
    // The waiting time is in seconds, the timer and the results period in minutes. 4 and 1001, and
    // 121 for the timer, lie just outside their ranges. In "timer 10 Next race soon" the first
    // word is the time and the rest becomes the text shown with it.
    run_table(
        h, h.ahven,
        {
            {"wait", "Current wait time between competitions is 120 seconds."},
            {"wait 4", "Invalid wait time. Wait time must be between 5 and 1000 seconds."},
            {"wait 1001", "Invalid wait time. Wait time must be between 5 and 1000 seconds."},
            {"wait 30", "Wait time between competitions is now 30 seconds (by Ahven)."},
            {"timer", "Timer is OFF. Timer is shown to all players and it runs after the game."},
            {"timer 121", "Invalid timer value. Value must be between 1 and 120 minutes."},
            {"timer -1", "Invalid timer value. Value must be between 1 and 120 minutes."},
            {"timer 10 Next race soon", "Timer is 10:00 (Next race soon)"},
            {"results", "Results during competition are OFF."},
            {"results 500",
             "Invalid time between results. Value must be between 1 and 120 minutes."},
            {"results 5", "Results during competition are ON. Period is 5 minutes."},
            {"results off", "Results during competition are OFF."},
        });
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 30);
    EXPECT_TRUE(h.webSaw("Timer is set to 10 minutes (by Ahven)."));
    // The break timer runs in the lobby: a minute later it shows 9:00.
    h.world.advance(60000);
    // Five commands have moved the platform clock by ten seconds since the timer was set, and none
    // of that shows. Only the 60000 ms from world.advance() count, so 10:00 becomes exactly 9:00.
    EXPECT_EQ(h.run(h.ahven, "timer"), "Timer is 9:00 (Next race soon)");
    // The obstacles to a start are removed one at a time, each giving its own reply: no lake, a
    // running timer, and a hosting player who is not selected.
    EXPECT_EQ(h.run(h.ahven, "start"),
              "Lake and players must be selected before the game can be started.");
    h.run(h.me, "lake Pike");
    EXPECT_EQ(h.run(h.ahven, "start"),
              "Timer is running. Timer must be stopped before the game can be started.");
    // Zero is outside the 1 to 120 range but is accepted as the way to switch the timer off.
    EXPECT_EQ(h.run(h.ahven, "timer 0"),
              "Timer is OFF. Timer is shown to all players and it runs after the game.");
    h.me->inGame = 0;
    EXPECT_EQ(h.run(h.ahven, "start"), "Host must be selected before the game can be started.");
    h.me->inGame = 1;
    EXPECT_EQ(h.run(h.ahven, "start"), "Game started (by Ahven).");
    // The command itself only raises this request.
    EXPECT_EQ(h.host.startRequested, 1);
    // Once a start is requested, the lobby commands answer as if the lobby were closed, although
    // leaveLobby() has not been called yet.
    EXPECT_EQ(h.run(h.ahven, "start"), "Not allowed, game host must be in the lobby.");
    EXPECT_EQ(h.run(h.ahven, "lake Pike"), "Not allowed, game host must be in the lobby.");
    // The request stands while the lobby is open, through the host's steps.
    h.host.update();
    EXPECT_EQ(h.host.startRequested, 1);
    // Leaving the lobby takes it; a closed lobby takes no new one.
    h.host.leaveLobby();
    EXPECT_EQ(h.host.startRequested, 0);
    EXPECT_EQ(h.run(h.ahven, "start"), "Not allowed, game host must be in the lobby.");
    h.host.openLobby();
    // A plain player may ask, not change.
    h.ahven->admin = 0;
    EXPECT_EQ(h.run(h.ahven, "results 10"), "Command allowed only for the host or admin.");
}

TEST(CompetitionCommands, StopOnlyOnTheIceBeforeTheLastMinute) {
    CompetitionHost h;
    // No game is linked to the host yet, and that is what "not started" means here.
    EXPECT_EQ(h.run(h.ahven, "stop"), "Game not started.");
    Game game;
    game.clock = 30000;
    // The host gets a bare pointer to a local object. The game is declared after the fixture and
    // so is destroyed before it, which is why the pointer has to be cleared before the test ends.
    h.host.linkedGame = &game;
    // The WEB-admin's command goes in as a chat line with its slash, and the answer comes back
    // through the web sink instead of a reply string.
    h.host.sendWebAdminChat("/stop");
    EXPECT_EQ(h.web.back().text, "Game cannot be stopped while the host is browsing menus.");
    h.host.hostOnIce = 1;
    h.host.sendWebAdminChat("/stop");
    EXPECT_EQ(h.web.back().text, "Game stopped (by WEB-admin).");
    // Like the start, the stop is a request flag; the linked game is still there afterwards.
    EXPECT_EQ(h.host.stopRequested, 1);
    EXPECT_TRUE(h.host.hasLine("Game stopped (by WEB-admin)."));
    // 30000 was early enough to stop, while 5000 falls within the last minute. The earlier request
    // is still raised, and the new command is refused all the same.
    game.clock = 5000;
    EXPECT_EQ(h.run(h.ahven, "stop"), "Game cannot be stopped during the last minute.");
    // A request left over when the competition has gone stops no later one.
    h.host.linkedGame = nullptr;
    h.host.update();
    EXPECT_EQ(h.host.stopRequested, 0);
}

TEST(CompetitionCommands, BotsAreAddedNumberedAndRemoved) {
    CompetitionHost h;
    // The number of stars is the skill, so skill 3 gives *** and skill 1 gives *. Bot numbers are
    // places in the list: when Ann, number 1, is removed, Bob moves from 2 to 1. Bots and players
    // share their names, so "Ahven" is taken. A change is announced with the admin's name, but
    // asking for the value already set gets the plain state.
    run_table(
        h, h.ahven,
        {
            {"bots", "No computer bots."},
            {"addbot", "Add bot: /addbot [skill 1-3],[name (optional)],[team (optional)]"},
            {"addbot 4", "Bot level must be 1-3."},
            {"addbot 2,Ann,Red,Blue", "Add bot: too many parameters."},
            {"addbot 2,Ahven", "Name is already in use."},
            {"addbot 3,Ann,Red", "Bot Ann [Red] added (by Ahven)"},
            {"addbot 1,Bob", "Bot Bob added (by Ahven)"},
            {"bots", "List of computer bots:\n[1] *** Ann [Red]\n[2] * Bob"},
            {"teambot 2,Blue", "Bot team set: Bob [Blue] (by Ahven)"},
            {"teambot 2,Blue", "Bot team is already the same."},
            {"teambot 2", "Bot: Bob [Blue]. To change the team: /teambot [bot id],[team/off]"},
            {"teambot 1,off", "Bot team removed. Bot name: Ann (by Ahven)"},
            {"teambot 7,Red", "Bot not found."},
            {"removebot", "Please define the bot number to remove."},
            {"removebot 3", "Bot not found."},
            {"removebot 1", "Bot Ann removed (by Ahven)"},
            {"bots", "List of computer bots:\n[1] * Bob [Blue]"},
            {"autobots on", "Automatic bot join/leave is ON (by Ahven)."},
            {"autobots 1", "Automatic bot join/leave is ON."},
            {"autobots x", "Unknown parameter. Must be on or off."},
        });
    // None of the bot commands may ask for a start as a side effect.
    EXPECT_EQ(h.host.startRequested, 0);
    h.host.leaveLobby();
    EXPECT_EQ(h.run(h.ahven, "addbot 1"), "Not allowed, host must be in the lobby.");
}

TEST(CompetitionCommands, LuresShowAndAutomaticHost) {
    CompetitionHost h;
    // Categories are parted by a dash or a comma, at most three of them with up to 16 digits each,
    // so seventeen digits are one too many. Short categories are filled up with zeros, and a
    // choice with no lure at all is refused.
    run_table(h, h.me,
              {
                  {"lures", "Random lures are ON. Options are ON, OFF, ALL or CUSTOM."},
                  {"lures maybe", "Unknown parameter. Options are ON, OFF, ALL or CUSTOM"},
                  {"lures all", "All lures are available. Options are ON, OFF, ALL or CUSTOM."},
                  {"lures custom 1-1-1-1", "Parameter error - too many categories (max 3)"},
                  {"lures custom 11111111111111111",
                   "Parameter error - too many lures for category (max 16)"},
                  {"lures custom 0,0,0", "Parameter error - at least one lure must be active"},
                  {"lures custom 1111000011110000-0,0",
                   "Custom lures selected:\n1111000011110000-0000000000000000-0000000000000000\n"
                   "Options are ON, OFF, ALL or CUSTOM."},
                  {"lures off", "Random lures are OFF. Options are ON, OFF, ALL or CUSTOM."},
              });
    // The first digit is the lowest bit. 1111000011110000 sets bits 0 to 3 and 8 to 11, which is
    // 0x000F + 0x0F00 = 0x0F0F; read the other way it would be 0xF0F0. Switching the lures off
    // afterwards leaves the custom choice stored.
    EXPECT_EQ(h.world.settings.MultiPlayerCustomLuresCategory1, 0x0F0F);
    EXPECT_EQ(h.world.settings.MultiPlayerCustomLuresCategory2, 0);
    // The words match in any case, as "hide Names" shows. Names and teams are hidden separately,
    // and only when both are gone does the bare command report NONE. Automatic hosting holds the
    // player selection on, so "autoselect off" is refused until "autohost off".
    run_table(h, h.ahven,
              {
                  {"show", "Possible values to show on ice are: NAMES, TEAMS or ALL. \nCurrently "
                           "showing ALL."},
                  {"hide Names", "Names are hidden on ice."},
                  {"show kala", "Possible values to show on ice are: NAMES, TEAMS or ALL."},
                  {"hide teams", "Teams are hidden on ice."},
                  {"hide", "Possible values to hide on ice are: NAMES, TEAMS or ALL. \nCurrently "
                           "showing NONE."},
                  {"show all", "Teams and names are visible on ice."},
                  {"autohost", "Autohost is OFF."},
                  {"autohost on", "Autohost is ON (by Ahven)."},
                  {"autoselect off", "Player autoselect is always ON when autohost is on."},
                  {"autoselect", "Player autoselect is ON."},
                  {"autohost off", "Autohost is OFF (by Ahven)."},
                  {"autoselect on", "Player autoselect is ON (by Ahven)."},
              });
    EXPECT_EQ(h.host.showNames, 1);
    EXPECT_EQ(h.host.showTeams, 1);
    EXPECT_TRUE(h.webSaw("Teams nad names are shown on ice (by Ahven)."));
    h.ahven->admin = 0;
    run_table(h, h.ahven,
              {
                  {"autohost on", "Command allowed only for the host or admin."},
                  {"autohost", "Autohost is OFF."},
                  {"autoselect off", "Command allowed only for the host or admin."},
              });
    // While the automatic host runs nobody's word changes the select.
    h.world.settings.AutomaticHost = 1;
    // Ahven still has no admin rights, but the reply is now about the automatic host: that check
    // comes before the one for rights, which answered the same command in the table above.
    EXPECT_EQ(h.run(h.ahven, "autoselect off"),
              "Player autoselect is always ON when autohost is on.");
}

TEST(HostSettingsCommands, VersionPortAndTwoStepExit) {
    CompetitionHost h;
    // A shortened "minv" is understood as well. Versions 1.1 and 2.0 lie outside the accepted 1.2
    // to 1.9.3. Port 0 is reported but cannot be set, and 70000 is above the highest port, 65535.
    // A PIN may have 31 characters but not 32. Days that are not a number mean no limit. Even the
    // hosting player is refused "iphide".
    run_table(h, h.me,
              {
                  {"minver", "Current minimum client version is not defined (1.3.6 or later)."},
                  {"minver 1.1", "Too old version number, minimum is 1.2."},
                  {"minver 2.0", "Too new version number. Maximum is v1.9.3 XP."},
                  {"minv 1.8.0", "Minimum client version is set to 1.8.0. Host must be restarted "
                                 "to take effect!"},
                  {"minver", "Current minimum client version is 1.8.0."},
                  {"minver off", "Minimum client version is removed. Host must be restarted to "
                                 "take effect!"},
                  {"port", "Current host LAN port is 0."},
                  {"port 0", "Invalid port number."},
                  {"port 70000", "Invalid port number."},
                  {"port 4600", "Server LAN port is set to 4600. Host must be restarted to take "
                                "effect."},
                  {"resultlog abc def", "No spaces are allowed in PIN."},
                  {"resultlog 12345678901234567890123456789012", "Too long PIN code."},
                  {"resultlog 1234567890123456789012345678901",
                   "Result log PIN is set to: 1234567890123456789012345678901 (by Host). Log is "
                   "visible via HTTP."},
                  {"resultlogdays abc", "Result logs are now stored for unlimited days (by Host)"},
                  {"resultlogdays 3", "Result logs are now stored for 3 days (by Host)"},
                  {"lanstats on", "Lan message stats logging is ON (by Host)."},
                  {"lanstats 1", "Lan message stats logging is ON."},
                  {"dailyrec off", "Host daily records are OFF."},
                  {"iphide on", "Command requires special permission."},
              });
    // Only the setting has changed. The running host stays on its old port, which is why the next
    // peer still connects through h.host.port().
    EXPECT_EQ(h.world.settings.ServerPort, 4600);
    // A connected player of an older version keeps the limit where it is.
    HostPeer old;
    ASSERT_TRUE(old.connect(h.host.port(), 5));
    RegisterRequest request = old.request("Vanha");
    // The version has to be overwritten before registering, because the host compares the limit
    // with what the player registered with.
    std::snprintf(request.version, sizeof request.version, "%s", "v1.6.0");
    ASSERT_EQ(old.registerAs(h.host, request), static_cast<int32_t>(REGISTER_OK));
    EXPECT_EQ(h.run(h.me, "minver 1.7.2"),
              "Some currently connected players have older version, cannot change now.");
    // 1.6 is not newer than v1.6.0, so the connected player does not stand in the way. The leading
    // v and the missing last number make no difference.
    EXPECT_EQ(h.run(h.me, "minver 1.6"),
              "Minimum client version is set to 1.6. Host must be restarted to take effect!");
    // All 31 characters are kept, and the longer PIN refused before it left nothing behind.
    EXPECT_STREQ(h.world.settings.ResultLogPIN, "1234567890123456789012345678901");
    EXPECT_EQ(h.world.settings.ResultLogKeepDays, 3);
    // /exit twice in a row; /port between does not count, /names does.
    EXPECT_EQ(h.run(h.me, "exit"), "Please confirm ProVetrki2 exit by typing /exit again.");
    h.run(h.me, "names");
    // The "names" command cancelled the first request, so this one counts as a first request
    // again.
    EXPECT_EQ(h.run(h.me, "exit"), "Please confirm ProVetrki2 exit by typing /exit again.");
    h.run(h.me, "port");
    h.host.lines();
    EXPECT_EQ(h.run(h.me, "exit"), "Info: Host is exiting in 5 seconds!");
    // The connected player is told by public chat too, not only the one who typed the command.
    EXPECT_TRUE(h.peer.await(h.host, PUBLIC_CHAT_MSG));
    EXPECT_FALSE(h.host.exitTimerDone());
    // One millisecond past the five seconds announced, on the same clock that drives the break
    // timer.
    h.world.advance(5001);
    EXPECT_TRUE(h.host.exitTimerDone());
    EXPECT_EQ(h.run(h.me, "exit"), "Game is already about to exit.");
}

TEST(HostSettingsCommands, LanStatsReportWhatTheHostReceivedAndSentWhileOn) {
    CompetitionHost h;
    // The player says a line and the host sends it back to him.
    auto say = [&](const std::string& text) {
        // A failed ASSERT inside the lambda leaves only the lambda, so the test itself would go
        // on.
        ASSERT_TRUE(h.peer.chat(text));
        ASSERT_TRUE(wait_until([&] {
            // The loop has to serve both ends: the host takes in the line and sends it, then the
            // peer reads what has arrived. Each call uses a text of its own, so an earlier line
            // cannot be mistaken for the new one.
            h.host.update();
            h.peer.drain();
            for (const PublicChat& line : h.peer.chats())
                if (line.text == text) return true;
            return false;
        }));
    };
    // Nothing is counted while the statistics are off.
    say("ennen");
    EXPECT_EQ(h.run(h.me, "lanstats on"), "Lan message stats logging is ON (by Host).");
    // Nothing has been counted yet, so the answer is the state alone. This also shows that "ennen"
    // was left out.
    EXPECT_EQ(h.run(h.me, "lanstats"), "Lan message stats logging is ON.");
    // The player's line comes in once and goes out to everybody once.
    say("hei");
    // Exactly one message is wanted each way. The sizes may be anything that does not begin with a
    // zero, so a change in message length does not break the test.
    const std::regex chatLine("\n\\[16\\] in 1 \\([1-9][0-9]* bytes\\), out 1 \\([1-9]");
    const std::string on = h.run(h.me, "lanstats");
    EXPECT_EQ(on.rfind("Lan message stats logging is ON.\nIn ", 0), 0u) << on;
    EXPECT_TRUE(std::regex_search(on, chatLine)) << on;
    // Switching off reports the period once more, to the log too.
    const std::string off = h.run(h.me, "lanstats off");
    EXPECT_EQ(off.rfind("Lan message stats logging is OFF (by Host).\nIn ", 0), 0u) << off;
    EXPECT_TRUE(std::regex_search(off, chatLine)) << off;
    // The final report is given once; after that only the state is left to tell.
    EXPECT_EQ(h.run(h.me, "lanstats"), "Lan message stats logging is OFF.");
    EXPECT_TRUE(h.world.log.has("Lan message stats:"));
    // Switching on again starts from nothing.
    say("taas");
    EXPECT_EQ(h.run(h.me, "lanstats 1"), "Lan message stats logging is ON (by Host).");
    // The whole reply is compared, so neither the counts of the first period nor "taas", said
    // while the statistics were off, may appear.
    EXPECT_EQ(h.run(h.me, "lanstats"), "Lan message stats logging is ON.");
    // The hosting player alone may use it.
    EXPECT_EQ(h.run(h.ahven, "lanstats off"), "Command allowed only for the host.");
}

TEST(HostSettingsCommands, ResultLogDaysPruneTheDayFilesAtOnce) {
    CompetitionHost h;
    // This has to come first, because the files below are written into g_resultLogsFolder.
    play_log_set_paths();
    // Four days with a text and a JSON file each make eight files, which the command must count as
    // 4 days. They are all written at the same moment, so only the date in the name tells them
    // apart.
    for (const char* day : {"2026_12_01", "2026_12_02", "2026_12_03", "2026_12_04"})
        for (const char* ext : {".txt", ".json"})
            std::ofstream(std::string(g_resultLogsFolder) + "/resultlog_" + day + ext) << "x";
    EXPECT_EQ(h.run(h.me, "resultlogdays"),
              "Result logs are stored for unlimited days. 4 days currently.");
    EXPECT_EQ(h.run(h.me, "resultlogdays 3"), "Result logs are now stored for 3 days (by Host)");
    EXPECT_EQ(h.run(h.me, "resultlogdays"),
              "Result logs are stored for maximum 3 days. 3 days currently.");
    // The oldest day goes first, and its JSON file goes with it.
    EXPECT_FALSE(
        std::filesystem::exists(std::string(g_resultLogsFolder) + "/resultlog_2026_12_01.json"));
    // With a limit of one, only the newest day, 2026_12_04, is left.
    EXPECT_EQ(h.run(h.me, "resultlogdays 1"), "Result logs are now stored for 1 days (by Host)");
    EXPECT_TRUE(
        std::filesystem::exists(std::string(g_resultLogsFolder) + "/resultlog_2026_12_04.txt"));
    EXPECT_FALSE(
        std::filesystem::exists(std::string(g_resultLogsFolder) + "/resultlog_2026_12_03.txt"));
    // The folder path is global, so it is emptied to keep later tests from using this one's
    // folder.
    g_resultLogsFolder[0] = 0;
}

} // namespace
