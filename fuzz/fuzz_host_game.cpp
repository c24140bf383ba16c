// Feeds one in-game message to the host of a running competition from one
// of two accepted clients: a player on the ice (with a human and a bite
// waiting to be reported) and a player waiting in the lobby. The first byte
// picks the sender and whether the competition runs; the second the
// message; the rest is the body behind the header. Afterwards the host's
// state must still hang together: the bags hold at most one catch per
// message, the participants and seats are bounded and every client state
// is a known one.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "career/cups/cup.h"
#include "core/timer.h"
#include "fuzz_data_home.h"
#include "fuzz_host_frames.h"
#include "host/game_client_info.h"
#include "lake/lake.h"
#include "net/messages/connection_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "session/game.h"

namespace {

const uint16_t IN_GAME_IDS[] = {LOADING_PROGRESS_MSG,
                                SET_INIT_POSITIONS_RESP,
                                PLAYER_COMMAND_WALK_MSG,
                                PLAYER_COMMAND_ACTION_MSG,
                                IS_BITING_REQ,
                                IS_BITING_CATCH_MSG,
                                GAME_TIME_REQ,
                                PLAYER_CLOSED_LAKE_MSG,
                                JOIN_GAME_REQ,
                                BAIT_USAGE_MSG,
                                LURE_LOST_MSG,
                                FISH_BAG_ERROR_MSG,
                                ROD_SETUP_MSG};

GameClientInfo* accept_client(GameServer& host, int32_t connection, const char* name) {
    GameClientInfo* c = fuzz_register(host, connection, name);
    fuzz_answer_challenge(host, c);
    return c;
}

int32_t bag_entries(human* h) {
    return h ? h->bag.counted.count + h->bag.undersized.count + h->bag.excluded.count : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Timer* timers[2] = {nullptr, nullptr};
    // One blank lake for the run (its bite curves are the defaults).
    static lake* lk = nullptr;
    if (!timers[0]) {
        fuzz_data_home();
        timers[0] = g_realTimer = new Timer();
        timers[1] = g_gameTimer = new Timer();
        lk = new lake("", nullptr, nullptr, nullptr, 0);
        // The lake gives its pictures back to the surface handler as it goes;
        // left to the end of the process they would be lost with its list.
        std::atexit([] {
            delete lk;
            lk = nullptr;
        });
    }
    if (size < 2) return 0;
    g_humanList = new HumanList();
    Game* game = new Game();
    game->setLength(600, 0, false);
    {
        GameServer host(false, false);
        host.banFilePath = fuzz_scratch_folder("host_game") + "/ban.dat";
        g_gameServer = &host;
        GameClientInfo* onIce = accept_client(host, 2, "OnIce");
        GameClientInfo* waiting = accept_client(host, 3, "Waiting");
        onIce->inGame = 1;
        onIce->gameState = 6;
        host.setRaceSetup(15, 1, 0, 9, 20, 10, "Lake", "/lake.lak", 1.0, 1, 0);
        human* people[2] = {new human(0), new human(0)};
        for (int32_t i = 0; i < 2; ++i) {
            std::snprintf(people[i]->name, sizeof people[i]->name, "%s", i ? "Other" : "OnIce");
            g_humanList->add(people[i]);
            people[i]->join_lake(lk);
            people[i]->create_tackle_box(600);
            people[i]->join_game(game, i + 1, host.gameSetup());
            people[i]->set_control(HUMAN_CONTROL_REMOTE);
        }
        onIce->humanIndex = g_humanList->indexOf(people[0]);
        HumanBiteRecord* bite = people[0]->new_bite_record();
        bite->bite.curve = &lk->fish.biteCurves[1];
        bite->bite.species = 3;
        bite->bite.setWeight(500);
        host.linkedGame = game;
        host.linkedLake = lk;
        if (data[0] & 0x40) host.setGamePhase(3);

        GameClientInfo* sender = data[0] & 1 ? waiting : onIce;
        const uint16_t id = IN_GAME_IDS[data[1] % (sizeof IN_GAME_IDS / sizeof IN_GAME_IDS[0])];
        std::vector<uint8_t> body(data + 2, data + size);
        const int32_t participants = game->standings.count;
        for (int32_t copy = 0; copy < 2; ++copy)
            host.receive(fuzz_framed(body, id, static_cast<uint16_t>(sender->slot), 0,
                                     sender->connectionId));

        if (bag_entries(people[0]) + bag_entries(people[1]) > 2) std::abort();
        if (game->standings.count > participants) std::abort();
        if (host.seats().size() > 4) std::abort();
        for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot)
            if (GameClientInfo* c = host.client(slot))
                if (c->gameState < 0 || c->gameState > 6 || c->loadingPercent < 0 ||
                    c->loadingPercent > 100)
                    std::abort();
        host.linkedGame = nullptr;
        host.linkedLake = nullptr;
        g_gameServer = nullptr;
    }
    delete game; // frees its participants' humans
    delete g_humanList;
    g_humanList = nullptr;
    return 0;
}
