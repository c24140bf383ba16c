#pragma once
// The lake list of the lake-selection and game-type screens: a scroll menu
// of the lakes' display names with its arrows and scroll bar.

#include <cstdint>

class LakeListEntry;
class List;
class scroll_menu;

extern scroll_menu* g_lakeListMenu;
// Display names of the rows, in row order.
extern List* g_lakeListNames;
int lake_list_menu_build(List* lakeList, const LakeListEntry* lastChosen, bool nightOnly);
void menu_scroll_list_free();
// The lake chosen last: a list of one lake chooses it; null when none.
const LakeListEntry* lake_list_find_last_chosen(List* lakeList);
