/*
 * Both layout calls return at once and change nothing.
 */
#include "session/session_standin.h"

void layout_map_action_menu() {}
void layout_observer_action_menu() {}
