#pragma once
// The profile screens: selection (65), password clearing (67), start-up
// selection (69) and select-or-create (70).

#include <cstdint>

#include "core/timer.h"

class State;

// Where select-or-create goes on once a profile is current, and back to.
extern int32_t g_profileSelectorNextState;
extern int32_t g_profileSelectorBackState;
// The clearing countdown's seconds and its game-timer entry.
extern int32_t campaign_countdown_seconds;
extern TimerHandle campaign_countdown_timer;

State* profile_screens_create(int32_t id);
