#pragma once
// The two lists of the host's player selection screen (the players it may
// take into the game and those it has taken), made when the menu states are
// built and freed with them. The screen fills and empties them; the lists
// do not own their items.

class List;

extern List* g_lanAvailableList;
extern List* g_lanSelectedList;

// Makes both lists empty; nothing when they exist.
void lan_menus_init_lists();
void lan_menus_free_lists();
