#include "session/session_standin.h"

void hud_layout_chat() {}
void hud_layout_ice_view() {}
void layout_map_action_menu() {}
void layout_observer_action_menu() {}
