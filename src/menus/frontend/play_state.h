#pragma once
// MENU_PLAY (state 15), current while a game runs on the ice: it takes the
// events the running game posts (pause, game over, connection lost, host
// stopped, hosted game ended) and goes where each leads. Also the answers of
// the two questions a network game's end opens, and the pause menu's test
// for a network game that is about to end.

#include <cstdint>

class State;

// Where the results return after a game that ended on the ice: the cup's
// race list, the host's player selection, the client's waiting screen, the
// team-captain game or the single-player menu.
int32_t play_results_return_state();

// The answers of the questions after a lost connection and a stopped host:
// both store the local catches, free the game session and bring the menu
// music back; the first also ends the game client.
void question_answer_connection_lost();
void question_answer_host_stopped();

// In a network game: true on the call at which the seconds left fell from
// above 2 to below 3.
bool pause_game_ending_soon();
// Forgets the seconds seen by pause_game_ending_soon (a new game).
void pause_game_ending_reset();

State* play_state_create(int32_t id);
