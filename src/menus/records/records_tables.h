#pragma once
// The tables of the records screens: the lake table of the records index,
// the record table of the index and top-20 screens, and the fish and
// competition detail lists of the record screens (labels beside values,
// with the previous, next and map buttons). Each builder does nothing when
// its table exists; the owning screen's exit deletes it. Every table reads
// the active database (the merged one while it waits).
//
// A record's weather numbers may come from another machine: a wind
// direction, cloudiness or precipitation outside its word table shows "-".

#include <cstdint>
#include <string>
#include <vector>

class Entry;
class FishEntry;
class List;
class RaceEntry;
class TableView;
class font;
class menu;
class scroll_menu;

extern TableView* records_lake_table;
extern TableView* records_view_table;
extern scroll_menu* record_detail_labels;
extern scroll_menu* record_detail_values;
extern menu* record_detail_buttons;
// The first visible row of the lake table, kept between visits.
extern int32_t records_view_lake_scroll;

// Merged records wait for the user's decision.
bool records_merged_waiting();

// ---- words and texts ----
const char* records_wind_word(int32_t direction);
const char* records_wind_text(int32_t direction, int32_t speed, std::string* out);
const char* records_sky_word(int32_t cloudiness, int32_t precipitation);
std::string records_temperature_text(int32_t degrees);
const char* records_species_name(int32_t species);
// "%d g", or "%dg" when that is at least (width - 7) pixels wide in the font.
std::string records_weight_text(int32_t grams, int32_t columnWidth, font* f);
// The lake's name cut to 100 characters, then shortened one character at a
// time and ended with "." until it fits (width - 10).
std::string records_fit_place(const std::string& name, int32_t columnWidth, font* f);
// The player's name cut to 99 characters, then from the end until it fits
// (width - 9); "?" for a missing name.
std::string records_fit_player(const char* name, int32_t columnWidth, font* f);
// The species lines of a competition: two species a line, each line but
// the last ending in ",".
std::vector<std::string> records_species_lines(const RaceEntry* race);
// The real weight of a fish, a competition or a team competition.
int32_t records_entry_weight(Entry* entry);
// The name entry belongs to a local profile.
bool records_name_is_local(int32_t nameId);

// ---- builders ----
void build_lake_table();
void build_record_table(List* entries, bool rankColumn, int32_t firstRow, int32_t thirdColumn,
                        bool markNew);
void build_fish_detail(int32_t rank);
void build_competition_detail(int32_t rank);
void records_tables_free_lake();
void records_tables_free_record();
void records_tables_free_detail();
