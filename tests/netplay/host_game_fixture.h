#pragma once
// What the in-game host tests play on: the host's lake list, "Lake 00" to
// "Lake 41" (lake00.lak ...), each at version 1.0 and open to game type 1,
// and the same lakes as a scripted client that has all of them claims them;
// and the game on the ice that the host links to.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "../lake/lake_life_env.h"
#include "core/list.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "net/messages/connection_messages.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "session/game.h"
#include "session/participants.h"

struct HostLakeList {
    static constexpr int32_t COUNT = 42;

    HostLakeList() {
        for (int32_t i = 0; i < COUNT; ++i) {
            auto* e = new LakeListEntry;
            std::snprintf(e->displayName, sizeof e->displayName, "Lake %02d", i);
            std::snprintf(e->fileName, sizeof e->fileName, "lake%02d.lak", i);
            e->version = 1.0;
            e->gameTypes[1] = 1;
            list.append(e);
        }
    }
    ~HostLakeList() {
        for (ListNode* n = list.head->next; n != list.tail; n = n->next)
            delete static_cast<LakeListEntry*>(n->item);
        list.clear();
    }
    HostLakeList(const HostLakeList&) = delete;
    HostLakeList& operator=(const HostLakeList&) = delete;

    std::vector<ChallengeLake> claimed() const {
        std::vector<ChallengeLake> out;
        for (ListNode* n = list.head->next; n != list.tail; n = n->next)
            out.push_back(ChallengeLake{static_cast<LakeListEntry*>(n->item)->displayName, 1.0});
        return out;
    }

    List list;
};

// A game of type 1 and 600 s on a lake with only its start area (named
// lakeName when one is given), linked to the host, with the race set up on
// "Lake 01" and the participants loaded as the loading screen loads them.
inline void host_game_begin(GameServer& host, bool rememberLength, const char* lakeName = nullptr) {
    g_humanList = new HumanList();
    g_game = new Game();
    g_game->setGameType(1, 0, 1);
    g_game->setLength(600, 0, rememberLength);
    g_lake = new lake("", nullptr, nullptr, nullptr, 0);
    if (lakeName)
        std::snprintf(g_lake->stringsFi.name, sizeof g_lake->stringsFi.name, "%s", lakeName);
    give_start_area(g_lake);
    game_attach_lake();
    host.linkedGame = g_game;
    host.linkedLake = g_lake;
    host.setRaceSetup(15, 1, 0, 9, 20, 10, "Lake 01", "/lake01.lak", 1.0, 1, 0);
    ASSERT_NE(host.gameSetup(), nullptr);
    ThreadTask task(load_host_participants);
    ASSERT_EQ(load_host_participants(&task), 0);
}

// Unlinks the game from the host; the host goes before the game does.
inline void host_game_unlink(GameServer& host) {
    host.linkedGame = nullptr;
    host.linkedLake = nullptr;
}

// Frees the game, its participants' humans with it, and the lake.
inline void host_game_end() {
    free_prepared_human();
    delete g_game;
    g_game = nullptr;
    delete g_humanList;
    g_humanList = nullptr;
    delete g_lake;
    g_lake = nullptr;
    g_ownHuman = nullptr;
}
