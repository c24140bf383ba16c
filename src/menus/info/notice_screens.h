#pragma once
// Two information screens of the start road: the lake check (state 47),
// which scans the lakes folder into the lake list and goes on to
// g_nextAfterLakeCheck, and the terms of use (state 74), whose YES stores
// the acceptance in the settings and goes on to g_nextAfterTerms.

#include <cstdint>

class State;

State* notice_screens_create(int32_t id);
