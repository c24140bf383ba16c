#pragma once
// The menu states this layer builds itself: the first state (the start
// picture with the menu music while the start-up loading runs), the playing
// state that takes the menu events, the pause state, the states whose
// Execute does nothing, and the placeholder of every screen still to come,
// which logs once and goes to the main menu.

#include <cstdint>

class State;

// The state object for an id that no factory was registered for.
State* menu_builtin_state(int32_t id);

// The instance of the menu music (0 none), started by the first menu state.
extern int32_t g_menuMusicInstance;
