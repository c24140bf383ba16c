#pragma once
// Stand-in for the lake subsystem's pointer to the running game's lake and the lake list,
// replaced by the real lake.

class lake;

// The lake of the running game; null outside a game.
extern lake* g_lake;

// Frees the items of the lake list; the stand-in keeps no list.
void lake_list_free_items();
