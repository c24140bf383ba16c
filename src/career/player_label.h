#pragma once
// The label of a player: the name, then " [team]" and " [extra]" each when
// not empty, cut to size - 1 characters.

#include <cstddef>

void format_player_label(char* out, size_t size, const char* name, const char* team,
                         const char* extra);
