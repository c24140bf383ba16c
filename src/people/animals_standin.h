#pragma once
// Stand-in for the animals and birds of the lake, replaced when they are
// built: the participants loaders ask for the crows, and none come.

// Puts the game's crows on the current lake (only with a lake, and only
// when the game starts before 18.0).
void add_lake_crows();
