#pragma once
// What the host's web pages and its public listing read of the coming race
// and the host's countdowns.

#include <cstdint>
#include <string>

class GameServer;

struct HostRaceView {
    std::string lakeName;
    std::string lakeFile; // path of the lake file
    int32_t gameType = 0;
    int32_t lengthMinutes = 0;
};

// False when no race is set up.
bool host_race_view(GameServer& host, HostRaceView* out);
// The break timer's seconds left (0: not running) and its note.
int32_t host_break_timer_seconds(GameServer& host);
std::string host_break_timer_note(GameServer& host);
// The automatic host's start countdown in seconds (0: none).
int32_t host_start_countdown_seconds(GameServer& host);
