#pragma once
// Fakes of the game, the game host and the game client that count what the
// application modes ask of them, and a game whose step answers a set value.

#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "session/game.h"

class FakeGame : public Game {
public:
    int update() override {
        ++updateCount;
        return updateResult;
    }

    int32_t updateResult = 1; // 0: the game clock has run out
    int32_t updateCount = 0;
};

class FakeGameServer : public GameServer {
public:
    int update() override {
        ++updateCount;
        return GameServer::update();
    }
    void sendGameInfoAll() override { ++gameInfoSends; }

    int32_t updateCount = 0;
    int32_t gameInfoSends = 0;
};

class FakeGameClient : public GameClient {
public:
    // A registered client whose host never speaks: the step only counts.
    FakeGameClient() { connectionState = GAME_CLIENT_CONNECTED; }
    int update() override {
        ++updateCount;
        return 0;
    }
    void snapshotCup() override { ++cupSnapshots; }
    bool hasOwnRaceResult() override { return ownRaceResult != 0; }
    void unregister() override { ++unregisterRequests; }

    uint8_t ownRaceResult = 1;
    int32_t updateCount = 0;
    int32_t cupSnapshots = 0;
    int32_t unregisterRequests = 0;
};

// The fakes behind the globals; the test made them.
inline FakeGame* fake_game() {
    return static_cast<FakeGame*>(g_game);
}
inline FakeGameServer* fake_server() {
    return static_cast<FakeGameServer*>(g_gameServer);
}
inline FakeGameClient* fake_client() {
    return static_cast<FakeGameClient*>(g_gameClient);
}
