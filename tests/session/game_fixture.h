#pragma once
// A game with its own game Timer driven by the test, the globals it touches
// reset around every test, and fakes of the HUD, the records and the network
// peers that note what the game asked of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/file_utils.h"
#include "core/game_clock.h"
#include "core/program_state.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "lake/start_area.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "records/records.h"
#include "render/render_state.h"
#include "session/game.h"
#include "session/game_hud.h"

class FakeHud : public GameHud {
public:
    void showMessages(int shown) override { events.push_back("messages " + std::to_string(shown)); }
    void pushMainPaneSpacers(int lines) override {
        events.push_back("spacers " + std::to_string(lines));
    }
    void showNewArea(int minutes) override { events.push_back("area " + std::to_string(minutes)); }
    void showQualified() override { events.push_back("qualified"); }
    void showDeparture(const char* name) override { events.push_back(std::string("left ") + name); }
    std::vector<std::string> events;
};

// A records database that is never written: its saves are counted, and
// what the game added is read back from its lists.
class FakeRecords : public Records {
public:
    FakeRecords() : Records("/nonexistent/pv2/records.dat") {}
    int save(int prune) override {
        ++saves;
        lastPrune = prune;
        modified = 0;
        return saveResult;
    }
    // "name/game key/grams" of every fish, in order.
    std::vector<std::string> fishAdded() {
        std::vector<std::string> out;
        for (ListNode* n = fish.head->next; n != fish.tail; n = n->next) {
            FishEntry* f = static_cast<FishEntry*>(n->item);
            NameEntry* who = findName(f->name);
            out.push_back(std::string(who ? who->name : "?") + "/" + std::to_string(f->gameKey) +
                          "/" + std::to_string(f->weight()));
        }
        return out;
    }
    // A fish stored by an earlier game under the key.
    void addOldFish(int32_t key) {
        FishEntry* f = new FishEntry();
        f->gameKey = key;
        f->name = findOrAddName("Old", 0, 1);
        fish.append(f);
    }
    int saves = 0;
    int lastPrune = -1;
    int saveResult = 0;
};

class FakeServer : public GameServer {
public:
    void sendHostStatusAll() override { ++statusSends; }
    void sendEndOwnGame(int32_t index) override { qualifiedIndices.push_back(index); }
    void rotateDailyRecords() override { ++rotations; }
    int statusSends = 0;
    int rotations = 0;
    std::vector<int32_t> qualifiedIndices;
};

class FakeClient : public GameClient {
public:
    void sendGameTimeRequest(int32_t clock) override { requests.push_back(clock); }
    std::vector<int32_t> requests;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_installation_folder(PV2_GAME_DIR);
        g_gameTime = 0;
        g_gameTimer = new Timer();
        g_humanList = new HumanList();
        g_quitNow = 0;
        g_lightLevel = 1.0;
    }
    void TearDown() override {
        delete g_game;
        g_game = nullptr;
        delete g_lake;
        g_lake = nullptr;
        delete g_gameServer;
        g_gameServer = nullptr;
        delete g_gameClient;
        g_gameClient = nullptr;
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        g_currentChallengeLevel = nullptr;
        g_currentCup = nullptr;
        g_ownHuman = nullptr;
        g_quitNow = 0;
        g_lightLevel = 1.0;
        set_installation_folder(nullptr);
    }

    // A new current game.
    Game* newGame() {
        delete g_game;
        g_game = new Game();
        return g_game;
    }
    // A blank lake with start place 0 from (0, 0) to (1000, 1000), bound to
    // the game.
    lake* bindLake() {
        g_lake = new lake("", nullptr, nullptr, nullptr, 0);
        StartArea area;
        area.x1 = 1000;
        area.y1 = 1000;
        StartArea zone = area;
        zone.kind = START_AREA_CLEARING;
        g_lake->startAreas = {area, zone};
        game_attach_lake();
        return g_lake;
    }
    // A human of the game at (x, z), registered in the human list.
    human* join(const char* name, int32_t x = 5000, int32_t z = 5000,
                int32_t control = HUMAN_CONTROL_LOCAL, const char* team = "") {
        human* h = new human();
        std::snprintf(h->name, sizeof h->name, "%s", name);
        std::snprintf(h->teamName, sizeof h->teamName, "%s", team);
        h->controlKind = control;
        h->set_position(x, z);
        g_humanList->add(h);
        g_game->addHuman(h, static_cast<int32_t>(g_game->standings.count), nullptr);
        return h;
    }
    // Moves the game clock and the game Timer on.
    void advance(uint32_t ms) {
        g_gameTime += ms;
        g_gameTimer->update(g_gameTime);
    }
};
