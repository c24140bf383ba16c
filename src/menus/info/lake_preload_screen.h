#pragma once
// The lake preloading screen (state 64, start option "-load"): every lake of
// the lake list is loaded in eight variants, one after the other (day and
// night, with and without the 32-bit pictures, with and without snow), then
// the program ends through the end screen. Esc ends after the variant being
// loaded. Each loaded variant leaves its status line in debug.log.

#include <cstdint>
#include <string>

class State;

// The status line of a variant: "%d/%d %s %s", with " (snow)" for the snow
// variants, or "%d/%d (closing..)" once closing was asked for. lakeNumber
// counts from 0; variant is 0..7.
std::string lake_preload_status(int32_t lakeNumber, int32_t lakeCount, int32_t variant,
                                bool closing);

State* lake_preload_screen_create(int32_t id);
