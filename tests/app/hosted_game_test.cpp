// A real host behind g_gameServer, ticked by the game's own steps: players
// register and chat while the background update thread ticks it, and the
// network step of the frame loop ticks it afterwards; closing it ends the
// players' connections.

#include <gtest/gtest.h>

#include "../netplay/host_test_support.h"
#include "app/app_modes.h"
#include "app/update_thread.h"
#include "app_test_env.h"
#include "core/update_ticks.h"

namespace {

bool sees(TestHost& host, HostPeer& peer, const std::string& text) {
    return wait_until([&] {
        peer.stepHost(host);
        peer.drain();
        for (const PublicChat& line : peer.chats())
            if (line.text == text) return true;
        return false;
    });
}

TEST(HostedGame, PlayersJoinAndChatThroughTheGamesOwnTicks) {
    reset_app_globals();
    HostWorld world;
    TestHost* host = new TestHost(world.log.folder);
    ASSERT_TRUE(host->startAndWait());
    {
        std::lock_guard<std::recursive_mutex> hold(g_updateLock);
        host->addLocalPlayer(0, "Isanta", 0, true, "");
        g_gameServer = host;
        set_update_tick_flag(1, UPDATE_TICK_SERVER);
    }
    start_update_thread();
    HostPeer a, b;
    a.externalTicks = b.externalTicks = true;
    ASSERT_TRUE(a.connect(host->port(), 2));
    ASSERT_TRUE(a.join(*host, "Ahven"));
    ASSERT_TRUE(b.connect(host->port(), 3));
    ASSERT_TRUE(b.join(*host, "Kiiski"));
    a.chat("through the update thread");
    EXPECT_TRUE(sees(*host, b, "through the update thread"));
    stop_update_thread();

    // The frame loop's network step now ticks the host.
    a.externalTicks = b.externalTicks = false;
    b.chat("through the frame loop");
    EXPECT_TRUE(wait_until([&] {
        tick_network_game();
        a.drain();
        for (const PublicChat& line : a.chats())
            if (line.text == "through the frame loop") return line.name == "Kiiski";
        return false;
    }));
    {
        std::lock_guard<std::recursive_mutex> hold(g_updateLock);
        host->sendHostChat("host says");
    }
    EXPECT_TRUE(sees(*host, a, "host says"));

    host->closeGame();
    EXPECT_TRUE(wait_until([&] {
        a.drain();
        return a.closed || [&] {
            for (const auto& p : a.inbox)
                if (payload_id(p) == HOST_CLOSING_MSG) return true;
            return false;
        }();
    }));
    set_update_tick_flag(0, UPDATE_TICK_SERVER);
    reset_app_globals();
}

TEST(HostedGame, TheHostingPlayersSecondExitEndsTheProgramThroughTheModes) {
    reset_app_globals();
    install_recording_menus();
    HostWorld world;
    TestHost* host = new TestHost(world.log.folder);
    ASSERT_TRUE(host->startAndWait());
    host->addLocalPlayer(0, "Isanta", 0, true, "");
    g_gameServer = host;
    HostPeer a;
    ASSERT_TRUE(a.connect(host->port(), 2));
    ASSERT_TRUE(a.join(*host, "Ahven"));
    // A remote player's /exit is refused with a reply to him alone.
    a.chat("/exit", "Ahven", 1);
    EXPECT_TRUE(sees(*host, a, "Command allowed only for the host."));
    // Any other command of the hosting player in between asks again.
    host->sendHostChat("/exit");
    host->sendHostChat("/names");
    host->sendHostChat("/exit");
    EXPECT_TRUE(host->hasLine("Please confirm ProVetrki2 exit by typing /exit again."));
    set_running_mode(APP_MODE_MENUS);
    run_app_mode();
    EXPECT_EQ(g_appNextMode, APP_MODE_MENUS);
    host->sendHostChat("/exit");
    EXPECT_TRUE(sees(*host, a, "Info: Host is exiting in 5 seconds!"));
    run_app_mode();
    EXPECT_EQ(g_appNextMode, APP_MODE_MENUS);
    world.advance(5001);
    run_app_mode();
    EXPECT_EQ(g_appNextMode, APP_MODE_EXIT);
    reset_app_globals();
}

} // namespace
