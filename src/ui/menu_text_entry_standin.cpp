/*
 * Defines the typed-text buffer, which starts as an empty string.
 */
#include "ui/menu_text_entry_standin.h"

char g_menuTextEntry[MENU_TEXT_ENTRY_SIZE] = {};
