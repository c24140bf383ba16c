#pragma once
// The hosting player's screen between the lobby and the competition (state
// 62): sets the competition up from the race record, loads the lake and the
// participants, shows every remote player's own loading progress, drops a
// player whose loading stands still for a minute, synchronises the start
// with the clients and goes on to the ice. A click on a player asks whether
// to remove him.

#include <cstdint>
#include <string>

class GameClientInfo;
class State;
class TableView;

// The progress table while the screen shows, null otherwise.
extern TableView* g_hostLoadingTable;
// "%d %" of a player's loading progress.
std::string host_loading_row_percent(const GameClientInfo* client);
// Builds the progress table at the scroll position; nothing while it exists.
void host_loading_table_build(int32_t firstRow);

State* host_loading_screen_create(int32_t id);
