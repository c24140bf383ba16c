#pragma once
// Registers the factories of every menu screen this folder builds with the
// menu state registry; the program level calls it before the states are made.

#include <cstdint>

void menus_register_states();
// The id has a screen of its own (false for the registry's placeholders).
bool menu_state_built(int32_t id);
