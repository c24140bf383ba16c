#pragma once
// Stand-in for the front-end menus' services, replaced by the real menus.

// Stores the ended network game's catches, frees the game session and starts
// the menu music.
void finish_network_game();
