#pragma once
// The set-up sequencers (states 4 single game, 5 practice): no screen of
// their own, they send the player through the player, lake (and game type
// and start place) screens and on to the loading screen, and back along
// the same road when a screen is left with Back.

#include <cstdint>

class State;

// One step of the sequencer with the given id: the step counter it keeps
// (0, 1, 2) and the state it asks for (its own id: stay one more frame).
// useProfileName is use_campaign_player_name (which sets g_playerChosen).
int32_t setup_sequencer_step(int32_t ownId, int32_t* step, bool (*useProfileName)());

State* setup_sequencer_create(int32_t id);
