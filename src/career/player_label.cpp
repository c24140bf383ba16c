/*
 * Builds each bracketed part on its own, so a null or empty one leaves no stray space, then joins
 * them to the name in the caller's buffer.
 */
#include "career/player_label.h"

#include <cstdio>
#include <string>

void format_player_label(char* out, size_t size, const char* name, const char* team,
                         const char* extra) {
    if (!out || size == 0) return;
    std::string teamPart, extraPart;
    if (team && *team) teamPart = std::string(" [") + team + "]";
    if (extra && *extra) extraPart = std::string(" [") + extra + "]";
    std::snprintf(out, size, "%s%s%s", name ? name : "", teamPart.c_str(), extraPart.c_str());
}
