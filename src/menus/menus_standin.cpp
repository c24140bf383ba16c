/*
 * Gives finish_network_game an empty body, so calling it changes nothing.
 */
#include "menus/menus_standin.h"

void finish_network_game() {}
