#pragma once
// Stand-in for the graphics start-up and teardown, replaced by the real one:
// it makes the menu machine, the pointer sprite and the main font and frees
// them again.

class sprite;

// The mouse pointer the modes and the frame step draw.
extern sprite* g_pointerSprite;

// Creates what every screen needs; always 0.
int init_graph();
// Frees what init_graph made.
void release_graph();
