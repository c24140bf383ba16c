#pragma once
// The client's lobby and loading screens: waiting for players and game data
// (state 57: chat, the game-information panel, the participants table, the
// button row and the host's records banner) and loading the lake of the
// race the host set up (state 58), which reports the progress to the host
// and goes into play when the host starts the game.

#include <cstdint>
#include <string>

class State;

extern int32_t g_lobbyLakeInfoButton;
extern int32_t g_lobbySettingsButton;
extern int32_t g_lobbyRecordsButton; // -1 when absent
extern int32_t g_lobbyJoinNowButton;
extern uint8_t g_clientLakeReady;
extern int32_t g_loadingSound;

// The gap between the lobby's buttons for the texts' widths (summed) at a
// screen width: (W - widths - 66) / n, n = 4 on wide screens, else 3.
int32_t lobby_button_gap(int32_t screenWidth, int32_t widths);
// The host's records page: "http://" host ":" port "/Records.html" when
// the host is a plain host name or dotted address, else empty.
std::string host_records_page(const char* host, int32_t port);
// Where the tooltip's text goes: its left edge moved left so that
// x + width + 15 stays on the screen.
int32_t lobby_tooltip_x(int32_t pointerX, int32_t labelWidth, int32_t screenWidth);

State* waiting_screens_create(int32_t id);
