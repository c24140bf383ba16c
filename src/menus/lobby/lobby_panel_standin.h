#pragma once
// Stand-in for the lobby's game-information panel, the automatic host's
// countdown display and the network session's public-list requests, until
// the lobby screens keep them: the panel is the race's lake name, the
// countdown its seconds, and no listing is requested.

#include <cstdint>

class GameServer;

void lobby_game_info_panel_build(GameServer* host);
void lobby_game_info_panel_draw();
void lobby_game_info_panel_draw_at(int32_t x, int32_t y);
void lobby_game_info_panel_free();
// The automatic host's countdown, drawn while seconds are above 0.
void lobby_countdown_draw(int32_t seconds);
// The public host list's listing request and the local-network choice.
void host_lobby_request_public_listing();
void host_lobby_set_lan_visible(bool visible);
