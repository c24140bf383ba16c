#pragma once
// The host's log files in the static folder. Stand-in: the conversion of an
// old chat log is built with the host's log files.

// Converts an old chat log (no byte-order mark) to a UTF-8 one.
void chatlog_convert_to_utf8();

// Opens one of the host's files with the desktop's program: index 0
// chatlog.txt, 1 playlog.txt, 2 autohost.ini, 3 autoscript.txt (any other
// index counts as 0). False, opening nothing, when the file does not exist.
bool open_log_file_with_system(int index);
