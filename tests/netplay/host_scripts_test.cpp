// The host's scripts on a loopback host with two players: autohost.ini when
// the lobby opens, /script with its file-name rules and nesting, and
// autoscript.txt stepping once per return to the lobby, by line or label,
// with its recursion guard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/folders.h"
#include "host_test_support.h"
#include "netplay/commands/chat_command.h"

namespace {

struct ScriptHost {
    ScriptHost() {
        std::filesystem::create_directories(static_path());
        EXPECT_TRUE(host.startAndWait());
        me = host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
        // As the host lobby screen opens it.
        host.openLobby();
        EXPECT_TRUE(first.connect(host.port(), 2));
        EXPECT_TRUE(first.join(host, "Ahven"));
        EXPECT_TRUE(second.connect(host.port(), 3));
        EXPECT_TRUE(second.join(host, "Kiiski"));
        host.lines();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(static_path(("/" + name).c_str()), std::ios::binary) << text;
    }
    // One competition as the host screens run it: loading leaves the lobby,
    // the results go back to phase 0, and the lobby opens and steps again.
    void playCompetition() {
        host.leaveLobby();
        for (int32_t phase : {1, 2, 3, 0})
            host.setGamePhase(phase);
        host.openLobby();
        host.runAutoscript();
    }
    // Steps the host until the peer has a chat line with the text.
    bool sees(HostPeer& peer, const std::string& text) {
        return wait_until([&] {
            host.update();
            peer.drain();
            for (const PublicChat& line : peer.chats())
                if (line.text == text) return true;
            return false;
        });
    }

    HostWorld world;
    TestHost host{world.log.folder};
    HostPeer first, second;
    GameClientInfo* me = nullptr;
};

TEST(HostScripts, AutohostIniRunsItsFirstThirtyLines) {
    ScriptHost h;
    std::string text = "# set-up of the lobby\n";
    for (int i = 1; i <= 39; ++i)
        text += "/wait " + std::to_string(100 + i) + "\n";
    h.write("autohost.ini", text);
    h.host.runAutohostIni();
    // The label line is the first of the thirty: /wait 101 .. /wait 129 ran.
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 129);
    EXPECT_TRUE(h.host.hasLine("Wait time between competitions is now 129 seconds (by Host)."));
}

TEST(HostScripts, ScriptFilesRunOnlyFromTheStaticFolder) {
    ScriptHost h;
    h.write("lobby.txt", "Welcome to the lake\n/wait 45\n#note\n\n/script lobby.txt\n");
    std::ofstream(h.world.log.folder + "/outside.txt") << "/wait 6\n";
    struct Case {
        std::string line;
        std::string reply;
    } cases[] = {
        {"/script", "Sends a batch of chat-commands from file (located in directory \"static\")."},
        {"/script ../outside.txt", "Script file name not accepted.(../outside.txt)"},
        {"/script " + h.world.log.folder + "/outside.txt",
         "Script file name not accepted.(" + h.world.log.folder + "/outside.txt)"},
        {"/script missing.txt", "Script-file not found.(" + static_path("/missing.txt") + ")"},
        {"/script lobby.txt", "Script file run succesfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        h.host.sendHostChat(c.line);
        bool replied = false;
        for (const ChatLine& l : h.host.lines())
            if (l.sender == c.line && l.text == c.reply) replied = true;
        EXPECT_TRUE(replied);
    }
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 45);
    // The chat line of the script reached both players.
    EXPECT_TRUE(h.sees(h.first, "Welcome to the lake"));
    EXPECT_TRUE(h.sees(h.second, "Welcome to the lake"));
    // The script's own /script line was skipped, not run again.
    h.host.sendHostChat("/script lobby.txt");
    bool nested = false;
    for (const ChatLine& l : h.host.lines())
        if (l.sender == "/script lobby.txt" && l.text == "Nested script command skipped.")
            nested = true;
    EXPECT_TRUE(nested);
    // The WEB-admin may not run scripts at all.
    std::vector<ChatLine> web;
    h.host.webChatSink = [&](const ChatLine& l) { web.push_back(l); };
    h.host.sendWebAdminChat("/script lobby.txt");
    ASSERT_FALSE(web.empty());
    EXPECT_EQ(web.back().text, "Command allowed only for the host.");
}

TEST(HostScripts, AutoscriptStepsOncePerCompetition) {
    ScriptHost h;
    h.write("autoscript.txt",
            "#first race\r\n/wait 11\r\nRace one soon\r\n\r\n#second race\r\n/wait 22\r\nRace "
            "two soon\r\n\r\n");
    h.host.sendHostChat("/autoscript");
    EXPECT_TRUE(h.host.hasLine("Autoscript is OFF."));
    // Switching on in the lobby runs the first step at once.
    h.host.sendHostChat("/autoscript on");
    EXPECT_TRUE(h.host.hasLine("Autoscript is ON. Current line: 1. (by Host)."));
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 11);
    EXPECT_TRUE(h.sees(h.first, "Race one soon"));
    EXPECT_EQ(h.host.autoscriptLine, 4);
    // Phase changes without a return to the lobby run nothing.
    h.host.setGamePhase(0);
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 11);
    h.playCompetition();
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 22);
    EXPECT_TRUE(h.sees(h.second, "Race two soon"));
    // The file has ended: later competitions run nothing.
    h.world.settings.AutomaticHostWaitTime = 99;
    h.playCompetition();
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 99);
    // A label starts again from there.
    h.host.sendHostChat("/autoscript on second");
    EXPECT_TRUE(h.host.hasLine("Autoscript is ON. Label: 'second', line: 5. (by Host)."));
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 22);
    h.host.sendHostChat("/autoscript on nowhere");
    EXPECT_TRUE(h.host.hasLine("Autoscript label not found: nowhere"));
    h.host.sendHostChat("/autoscript on -3");
    EXPECT_TRUE(h.host.hasLine("Invalid line number for autoscript."));
    h.host.sendHostChat("/autoscript off");
    EXPECT_TRUE(h.host.hasLine("Autoscript is OFF (by Host)."));
    h.playCompetition();
    EXPECT_EQ(h.host.autoscriptEnabled, 0);
}

TEST(HostScripts, AJumpBackIntoTheRunningStepStopsWithAWarning) {
    ScriptHost h;
    h.first.drain();
    GameClientInfo* admin = h.host.client(h.first.slot);
    admin->admin = 1;
    h.write(
        "autoscript.txt",
        "#loop\n/wait 33\n/autoscript on loop\n\n#later\n/wait 44\n\n#end\n/autoscript on later\n"
        "/wait 55\n\n");
    h.host.sendHostChat("/autoscript on");
    EXPECT_TRUE(h.host.hasLine("Warning: autoscript stopped due to recursion!"));
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 33);
    EXPECT_TRUE(wait_until([&] {
        h.host.update();
        h.first.drain();
        for (const PublicChat& l : h.first.chats())
            if (l.text == "Warning: autoscript stopped due to recursion!") return true;
        return false;
    }));
    // A jump to a later label runs a nested step from there, and the outer
    // step ends: /wait 55 never runs.
    h.host.sendHostChat("/autoscript on end");
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 44);
    EXPECT_FALSE(h.host.hasLine("Warning: autoscript stopped due to recursion!"));
}

TEST(HostScripts, AStepThatMovesTheLineReadsOnToItsBlankLine) {
    ScriptHost h;
    h.write("autoscript.txt", "/wait 10\n/autoscript off\n/wait 20\n\n/wait 30\n\n");
    h.host.sendHostChat("/autoscript on");
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 20);
    EXPECT_EQ(h.host.autoscriptEnabled, 0);
    // A long chain of jumps to later labels stops with the warning.
    std::string chain;
    for (int i = 0; i < 40; ++i)
        chain += "#l" + std::to_string(i) + "x\n/autoscript on l" + std::to_string(i + 1) + "x\n";
    h.write("autoscript.txt", chain + "#l40x\n/wait 40\n\n");
    h.host.sendHostChat("/autoscript on");
    EXPECT_TRUE(h.host.hasLine("Warning: autoscript stopped due to recursion!"));
    EXPECT_NE(h.world.settings.AutomaticHostWaitTime, 40);
    EXPECT_EQ(h.host.autoscriptDepth, 0);
}

TEST(HostScripts, TheExampleScriptLoopsOverItsThreeSteps) {
    ScriptHost h;
    std::filesystem::copy_file(std::string(PV2_GAME_DIR) + "/data/autoscript_example.txt",
                               static_path("/autoscript.txt"));
    h.host.sendHostChat("/autoscript on");
    EXPECT_TRUE(h.sees(h.first, "Next: a morning race on Haukilahti."));
    h.playCompetition();
    EXPECT_EQ(h.host.resultsPeriod, 300);
    EXPECT_TRUE(
        h.sees(h.second, "Next: an afternoon race on Kivijoki with results every 5 minutes."));
    // The break step sets the timer and jumps back to the first race.
    h.playCompetition();
    EXPECT_EQ(h.host.breakText, "Break of ten minutes, then the races start again.");
    EXPECT_EQ(h.host.resultsPeriod, 0);
    EXPECT_TRUE(h.sees(h.first, "Next: a morning race on Haukilahti."));
    h.playCompetition();
    EXPECT_EQ(h.host.resultsPeriod, 300);
}

TEST(HostScripts, AScriptOfOnlyLabelsRunsNothing) {
    ScriptHost h;
    h.write("autoscript.txt", "#one\n#two\n#three\n");
    h.host.sendHostChat("/autoscript on");
    EXPECT_EQ(h.host.autoscriptLine, 3);
    EXPECT_EQ(h.world.settings.AutomaticHostWaitTime, 120);
    std::filesystem::remove(static_path("/autoscript.txt"));
    h.host.sendHostChat("/autoscript on");
    EXPECT_TRUE(h.host.hasLine("Autoscript is ON, but file static\\autoscript.txt is not found. "
                               "Current line: 1. (by Host)."));
}

} // namespace
