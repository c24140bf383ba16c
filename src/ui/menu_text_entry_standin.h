#pragma once
// The one buffer that holds the text the user is typing in the menus.
// Stand-in until the menu framework's text fields are built.

constexpr int MENU_TEXT_ENTRY_SIZE = 202; // 200 characters, terminator, length byte

extern char g_menuTextEntry[MENU_TEXT_ENTRY_SIZE];
