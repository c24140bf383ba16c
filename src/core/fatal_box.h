#pragma once
// The boxes that end the program. Callable from any thread; a worker's box
// is shown by the main thread.

#include "platform/window.h"

// A localised box "Critical fault" with the damaged- or missing-file text,
// then the quit flag: the program ends on the next frame.
void fatal_corrupted_graphics_box();
void fatal_corrupted_data_box();
void fatal_missing_file_box();

// Ends the program after a failed display set-up: the "ERROR" box with the
// printf-style message (at most 131 characters), then the window is
// destroyed and the program level shuts down (program_shutdown). The error
// code is not used.
void fatal_error_box(platform::Window* window, int errorCode, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
