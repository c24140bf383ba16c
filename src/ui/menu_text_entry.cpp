/*
 * Gives the menus' typed-text buffer its storage, zeroed at start.
 */
#include "ui/menu_text_entry.h"

char g_menuTextEntry[MENU_TEXT_ENTRY_SIZE] = {};
