#pragma once
// The host's chat log in the static folder. Stand-in: the conversion of an
// old chat log is built with the host's log files.

// Converts an old chat log (no byte-order mark) to a UTF-8 one.
void chatlog_convert_to_utf8();
