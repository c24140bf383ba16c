#pragma once
// The career's part of game.dat: the saved cups, the team-info sets and the
// player profiles, handed to the game-data container (core/game_data.h).

// Registers the career operations with GameData. The program level calls it
// at start-up, before the settings are made.
void career_register_game_data();
