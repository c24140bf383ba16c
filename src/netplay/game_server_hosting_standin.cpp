#include "netplay/game_server_hosting_standin.h"

#include <algorithm>

#include "core/settings.h"
#include "core/timer.h"
#include "netplay/game_server.h"

namespace {

struct Countdown {
    const GameServer* server = nullptr;
    TimerHandle timer = 0;
    int32_t seconds = 0;
};
Countdown g_countdown;

bool owns(GameServer* server) {
    return server && g_countdown.server == server && g_countdown.timer != 0;
}

} // namespace

void host_start_countdown(GameServer* server, int32_t seconds) {
    if (!server) return;
    if (g_countdown.server == server && g_countdown.timer && server->gameTimer)
        server->gameTimer->remove(g_countdown.timer);
    g_countdown = Countdown();
    if (seconds <= 0 || !server->gameTimer) return;
    g_countdown.server = server;
    g_countdown.seconds = seconds;
    g_countdown.timer =
        server->gameTimer->add(seconds, 0, seconds * 1000, &g_countdown.seconds, TIMER_KEEP);
}

bool host_countdown_runs(GameServer* server) {
    return owns(server);
}

int32_t host_countdown_seconds(GameServer* server) {
    return owns(server) ? g_countdown.seconds : 0;
}

bool host_countdown_finished(GameServer* server) {
    return owns(server) && server->gameTimer && server->gameTimer->isFinished(g_countdown.timer);
}

bool host_break_runs(GameServer*) {
    return false;
}

int32_t host_break_seconds(GameServer*) {
    return 0;
}

void host_stop_break(GameServer*) {}

bool host_race_set_up(GameServer*) {
    return false;
}

const char* host_race_lake_name(GameServer*) {
    return "";
}

const char* host_race_lake_path(GameServer*) {
    return "";
}

void host_select_random_game(GameServer*) {}

bool host_players_have_race_lake(GameServer*) {
    return false;
}

bool host_start_requested(GameServer*) {
    return false;
}

void host_clear_start_request(GameServer*) {}

void host_run_autoscript(GameServer*) {}

void host_run_autohost_ini(GameServer*) {}

int32_t host_player_limit() {
    const int32_t stored = g_settings ? g_settings->MaxNetworkPlayers : 64;
    return std::clamp((stored - 1) / 3, 1, 31);
}
