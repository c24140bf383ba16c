#pragma once
// debug.log as a test reads it: a line logged again and again in a row is
// written once a second, and the line that goes out next for the run carries
// "(N more like it held back)" for the rest.

#include <cstdio>
#include <string>

#include "core/debug_log.h"
#include "temp_home.h"

// The log as it stands. A line of the test's own ends any run of repeats
// first, as another line does in the game, so that its count is written.
inline std::string debug_log_read() {
    debug_log_line("-- the log read here --");
    return read_file_bytes(g_logPath);
}

// How many times line (its text and line end) was logged: written, or
// counted as held back in a later line like it.
inline int logged_times(const std::string& log, const std::string& line) {
    const std::string text = line.substr(0, line.find("\r\n"));
    const std::string end = line.substr(text.size());
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        const size_t after = at + text.size();
        int held = 0, used = 0;
        if (std::sscanf(log.c_str() + after, " (%d more like it held back)%n", &held, &used) == 1 &&
            used > 0 && log.compare(after + used, end.size(), end) == 0)
            n += 1 + held;
        else if (log.compare(after, end.size(), end) == 0)
            ++n;
    }
    return n;
}
