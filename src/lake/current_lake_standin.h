#pragma once
// Stand-in for the lake subsystem's pointer to the running game's lake,
// replaced by the real lake.

class lake;

// The lake of the running game; null outside a game.
extern lake* g_lake;
