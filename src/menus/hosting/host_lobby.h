#pragma once
// What the hosting player's screens (states 59 to 62) share: where the lobby
// returns, the client chosen for the info screen, the host's lake list, the
// making of the game host, and the lobby's two player tables, Available and
// Selected.

#include <cstdint>
#include <string>

#include "core/list.h"

class GameClientInfo;
class GameServer;
class TableView;

constexpr int32_t MENU_LAN_SERVER_LOADING_LAKE = 62;
constexpr int32_t MENU_HTTP_CONNECT_STATE = 71;

// Where the lobby goes on Esc and "Back": -1 none (the close question), 12
// when the pause menu of a running hosted game opened it.
extern int32_t g_hostLobbyReturnState;
// The screen the chat screen (61) goes back to.
extern int32_t g_hostChatReturnState;
// The client the info screen (60) shows and its record number.
extern GameClientInfo* g_hostChosenClient;
extern int32_t g_hostChosenRecord;
// Set when the lobby's enter made the host (its first frame asks the
// public-list questions); the second question is due.
extern uint8_t g_hostFirstFrame;
extern uint8_t g_hostSecondQuestion;
// The host's lakes (LakeListEntry items of the program's lake list, not
// owned): the lake list less the lakes the network game does not offer.
extern List g_hostLakes;

bool host_lobby_from_pause();

// Makes the game host when none exists: the listening server with its web
// site, the hosting player's entry with his lakes, the three computer
// templates, the start options' texts, and the scripts' first steps. The
// update thread's host tick is switched on. Returns the host.
GameServer* host_lobby_create_host();

// The label of a lobby row: bots out of the game by their level's name,
// bots in the game with their level's stars.
std::string host_lobby_row_text(GameClientInfo* entry);
// The row colour (0xRRGGBB): the hosting player, bots, other clients.
uint32_t host_lobby_row_colour(const GameClientInfo* entry);

extern TableView* g_hostAvailableTable;
extern TableView* g_hostSelectedTable;
// Builds both tables from the host's entries, keeping each table's scroll
// position and marked entry across rebuilds.
void host_lobby_tables_build();
void host_lobby_tables_free();
// The tables on their grey panels, with their per-frame step.
void host_lobby_tables_draw();
// The marked entry of a table, null when none.
GameClientInfo* host_lobby_marked(TableView* table);
// The hosting player has the race's lake and every remote player in the
// game has it in his version.
bool host_lobby_players_have_race_lake(GameServer* host);
// The game-information panel, centred on 90 % of the screen's width.
void host_lobby_info_panel_draw();
