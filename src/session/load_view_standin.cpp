/*
 * Both functions return at once, leaving all state as it was.
 */
#include "session/load_view_standin.h"

void setup_view_for_game() {}
void reset_session_timers() {}
