#pragma once
// The records viewer, menu states 25 to 33: the lake list with the latest
// records strip (25), the best fish per species and competition per length
// on all lakes (26) or one lake (30), the top twenty of one species or one
// length (27, 31), one record in detail with its picture and the lake map
// (28, 32), and the two picture screens nothing asks for (29, 33). While
// merged records wait every screen reads them, new entries are counted and
// coloured, and leaving the viewer asks whether to take them into use.
// Network objects keep running behind every screen.

#include <cstdint>
#include <string>

#include "core/list.h"

class Entry;
class State;
class menu;

constexpr int32_t MENU_RECORDS_ALL_INDEX = 26;
constexpr int32_t MENU_RECORDS_ALL_FISH = 27;
constexpr int32_t MENU_RECORDS_ALL_ITEM = 28;
constexpr int32_t MENU_RECORDS_ALL_PICTURE = 29;
constexpr int32_t MENU_RECORDS_LAKE_INDEX = 30;
constexpr int32_t MENU_RECORDS_LAKE_FISH = 31;
constexpr int32_t MENU_RECORDS_LAKE_ITEM = 32;
constexpr int32_t MENU_RECORDS_LAKE_PICTURE = 33;

// The values the viewer keeps between its screens.
extern int32_t records_view_lake_id; // -1 all lakes
extern std::string records_view_lake_label;
extern Entry* records_view_index_entry;
extern int32_t records_view_index_scroll;
extern List records_view_top_list; // not owning
extern Entry* records_view_item_entry;
extern int32_t records_view_top_scroll;
extern menu* records_index_menu;
extern std::string records_web_page_url;

// The question's answer: Yes takes the merged records into use and saves
// them (text 147, or 152 when the save failed), No drops them; both end on
// the import/export screen.
int records_merged_answer(int answer, void* argument);
// The web page address for a nick (empty for none).
std::string records_web_address(const char* nick);
// The top twenty of the index entry (fish of its species or competitions of
// its length), heaviest first; the lake's only when lakeId is 0 or more.
void records_collect_top(Entry* indexEntry, int32_t lakeId, List* out);
// The rows of screens 26 and 30: best fish per species by species name,
// then best competition per length by length.
void records_collect_index(int32_t lakeId, List* out);

State* records_screens_create(int32_t id);
