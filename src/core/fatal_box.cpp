/*
 * Reports fatal conditions in two ways: the three localised boxes share a helper that only raises
 * g_quitNow and returns, while fatal_error_box formats its own message, destroys the window and
 * calls the shutdown itself.
 */
#include "core/fatal_box.h"

#include <cstdarg>
#include <cstdio>

#include "core/main_window_access.h"
#include "core/program_hooks.h"
#include "core/program_state.h"
#include "core/system.h"
#include "core/text_table.h"

using namespace platform;

namespace {

constexpr int TEXT_CRITICAL_FAULT = 1;
constexpr int TEXT_CORRUPTED_DATA = 2;
constexpr int TEXT_CORRUPTED_GRAPHICS = 3;
constexpr int TEXT_MISSING_FILE = 4;

void fatal_box(int textId) {
    // The window belongs to the main thread; a worker's box is shown by it.
    if (on_main_thread()) show_system_cursor(true);
    message_box_text(get_text(textId), get_text(TEXT_CRITICAL_FAULT), MB_OK);
    // Only a flag is set, so the caller runs on after the box and must cope with the data it could
    // not load.
    g_quitNow = 1;
}

} // namespace

void fatal_corrupted_graphics_box() {
    fatal_box(TEXT_CORRUPTED_GRAPHICS);
}

void fatal_corrupted_data_box() {
    fatal_box(TEXT_CORRUPTED_DATA);
}

void fatal_missing_file_box() {
    fatal_box(TEXT_MISSING_FILE);
}

void fatal_error_box(Window* window, int errorCode, const char* format, ...) {
    (void)errorCode;
    char text[132];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    message_box("ERROR", text, MB_OK);
    window_destroy(window);
    program_shutdown();
}
