/*
 * Creates the two shared lists where missing and deletes them, leaving null pointers so that a
 * later init makes them anew.
 */
#include "online/lan_menu_lists.h"

#include "core/list.h"

List* g_lanAvailableList = nullptr;
List* g_lanSelectedList = nullptr;

void lan_menus_init_lists() {
    if (!g_lanAvailableList) g_lanAvailableList = new List();
    if (!g_lanSelectedList) g_lanSelectedList = new List();
}

void lan_menus_free_lists() {
    delete g_lanAvailableList;
    g_lanAvailableList = nullptr;
    delete g_lanSelectedList;
    g_lanSelectedList = nullptr;
}
