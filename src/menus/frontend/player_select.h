#pragma once
// The player-name screen (state 7): edits the shared player-name field,
// stores the accepted name as the settings' player name and reports it
// through g_playerChosen before going to g_selectReturnState; Back and Esc
// go to g_selectBackState.

#include <cstdint>

class State;

// The name (trimmed at both ends) may be used for a game set up towards
// returnState: not empty, and for network set-ups neither "Spectator..."
// (hosting) nor one of the reserved names.
bool player_name_acceptable(const char* name, int32_t returnState, int32_t nextAfterLakeCheck);

State* player_select_create(int32_t id);
