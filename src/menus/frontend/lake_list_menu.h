#pragma once
// The lake list of the lake-selection and game-type screens: a scroll menu
// of the lakes' display names with its arrows and scroll bar.

#include <cstdint>
#include <string>

class LakeListEntry;
class List;
class scroll_menu;
class font;

extern scroll_menu* g_lakeListMenu;
// Display names of the rows, in row order.
extern List* g_lakeListNames;
// The room of a row's name before the scroll bar, in pixels.
int32_t lake_list_row_width();
// A lake name as its row shows it in width pixels of the font: whole, or cut
// after its last whole word that fits with "..." behind it (a single word too
// long for the row keeps the letters that fit before the dots).
std::string lake_list_fit_name(font* f, const std::string& name, int32_t width);
int lake_list_menu_build(List* lakeList, const LakeListEntry* lastChosen, bool nightOnly);
void menu_scroll_list_free();
// The lake chosen last: a list of one lake chooses it; null when none.
const LakeListEntry* lake_list_find_last_chosen(List* lakeList);
