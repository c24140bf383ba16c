/*
 * Holds the main window state that other code shares, and switches the system cursor.
 */
#include "core/main_window_access.h"

platform::Window* g_mainWindow = nullptr;
uint8_t g_exclusiveFullScreen = 0;
int32_t g_displayChangesExpected = 0;
uint8_t g_systemCursorShown = 1;

void show_system_cursor(bool show) {
    platform::cursor_show(show);
    g_systemCursorShown = show ? 1 : 0;
}
