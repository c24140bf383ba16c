#pragma once
// The lake screen (state 8): the lake from a scrolling list, the season,
// the time of day and (for competitions) the length, a preview map of the
// lake under the pointer; Start goes on to the game type, the start place
// or straight to the loading. Also the lake filter, the preview loader and
// the tables of the set-up values.

#include <cstdint>
#include <vector>

class List;
class State;
class TextureWrapper;
class pcx;

constexpr int32_t SEASON_COUNT = 3, TIME_OF_DAY_COUNT = 5, LENGTH_COUNT = 6;

// Day of month and game month (0 October) of a season.
struct SeasonDate {
    int32_t day, month;
};
extern const SeasonDate SEASON_DATES[SEASON_COUNT];
// Start hours of a local game by time index.
extern const double LOCAL_START_HOURS[TIME_OF_DAY_COUNT];
// Game seconds by length index.
extern const int32_t LENGTH_SECONDS[LENGTH_COUNT];

// Appends the entries of source that may be offered (shared, not copied).
void filter_lake_list(List* source, List* out);
// The picture entry of a lake file as a surface, or null (statuses other
// than ok and checksum mismatch, no entry, an undecodable picture).
TextureWrapper* menu_load_lake_preview(const char* lakePath, const char* entryName);
// The same decoded without a surface (the fuzz target and tests).
pcx* menu_decode_lake_preview(const std::vector<uint8_t>& entry, int status);
// Sends the set-up to the game server when there is one.
void host_push_race_setup();
// The time index for the current length: Morning with 1.5 h or more is the
// early morning start.
int32_t time_of_day_for_length();
// The time index of a chosen day-time button (0 Morning .. 3 Night).
int32_t time_index_for_choice(int32_t chosen, int32_t lengthIndex);

State* lake_select_create(int32_t id);
