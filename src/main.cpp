// Program entry for now: the start and end of the debug log around an
// empty run. The window, the frame loop and the modes come later.

#include "core/debug_log.h"

int main() {
    crash_exception_filter_install();
    debug_log_init_paths();
    debug_log_rotate_after_crash();
    debug_log_write_header();
    debug_log_write_closing_line();
    return 0;
}
