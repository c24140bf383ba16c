// Program entry for now: the start and end of the debug log and the text
// table around an empty run. The window, the frame loop and the modes come later.

#include "core/debug_log.h"
#include "core/text_table.h"

int main() {
    crash_exception_filter_install();
    debug_log_init_paths();
    debug_log_rotate_after_crash();
    debug_log_write_header();
    text_table_create();
    text_table_free();
    debug_log_write_closing_line();
    return 0;
}
