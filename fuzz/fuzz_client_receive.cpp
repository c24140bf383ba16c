// Feeds one host message to a game client's receive step on a small game:
// a blank lake with its game, a player the host drives and the own player.
// The lake is built once for the run (building it is what took the time);
// each input gets a new game, people and client on it, and the lake's ice
// objects are cleared after each.
// The first byte picks the connection state (0..6) and the game-join state,
// the second the message id; the rest is the body behind the header. Every
// handler must refuse what does not fit and keep the client's lists
// bounded.
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/file_utils.h"
#include "core/timer.h"
#include "fuzz_data_home.h"
#include "fuzz_host_frames.h"
#include "lake/lake.h"
#include "net/game_message_header.h"
#include "net/messages/lobby_messages.h"
#include "net/net_message.h"
#include "netplay/game_client.h"
#include "people/human.h"
#include "people/human_list.h"
#include "platform/window.h"
#include "session/game.h"

namespace {

human* on_ice(lake* lk, Game* game, int32_t control) {
    human* h = new human();
    g_humanList->add(h);
    h->join_lake(lk);
    h->game = game;
    game->addHuman(h, -1, nullptr);
    h->controlKind = control;
    h->set_position_and_heading(500, 500, 0);
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fuzz_data_home();
        // The generated installation beside the runner (build/game).
        const std::string installed = installation_folder() + "/game";
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec))
            set_installation_folder(installed.c_str());
        platform::message_box_set_answer(platform::IDOK);
        g_realTimer = new Timer();
        g_gameTimer = new Timer();
        ready = true;
    }
    if (size < 2) return 0;
    static lake* lk = new lake("", nullptr, nullptr, nullptr, 0);
    g_humanList = new HumanList();
    Game* game = new Game();
    game->boundLake = lk;
    lk->game = game;
    g_game = game;
    g_lake = lk;
    on_ice(lk, game, HUMAN_CONTROL_REMOTE);
    g_ownHuman = on_ice(lk, game, HUMAN_CONTROL_LOCAL);

    auto* client = new GameClient();
    client->linkedGame = game;
    client->linkedLake = lk;
    client->connectionState = data[0] % 7;
    client->joinState = (data[0] >> 3) % 4;
    const uint16_t id = data[1] % 72;
    std::vector<uint8_t> body(data + 2, data + size);
    client->receive(fuzz_framed(body, id, 0, data[0] & 0x80 ? 9 : 0));
    // A second copy finds whatever the first one left behind.
    client->receive(fuzz_framed(body, id, 0, 0));
    if (client->chatLinesWaiting() > CLIENT_MAX_CHAT_LINES) std::abort();
    if (client->pendingRemovals.size() > 2) std::abort();
    if (client->dataFiles.size() > TEXT_LIST_MAX_TEXTS / 4) std::abort();
    if (client->protocolLevel < 51 || client->protocolLevel > 53) std::abort();
    client->applyCupSnapshot();
    delete client;

    g_game = nullptr;
    g_lake = nullptr;
    g_ownHuman = nullptr;
    // The game takes its participants and birds with it.
    delete game;
    lk->game = nullptr;
    lk->clear_ice_objects();
    delete g_humanList;
    g_humanList = nullptr;
    return 0;
}
