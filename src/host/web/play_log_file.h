#pragma once
// The play log (playlog.txt in the static folder) and the small services on
// the host's other log files: turning an old chat log into a UTF-8 one and
// opening a log or script file with the desktop's program.
//
// The writers take plain texts; what a line says about a game is composed
// above (netplay/web/play_log.cpp). Every line is opened, appended and
// closed; nothing stays open.

#include <mutex>
#include <string>

// The play and result-log lock: the day files, their pruning and queries
// and the statistics of the play log take it.
extern std::recursive_mutex g_playLogLock;

// The play log's path; empty until play_log_set_paths.
extern std::string g_playLogPath;

// Sets the play log's path and the result-log folder (g_resultLogsFolder,
// "resultlogs" of the static folder, created when missing).
void play_log_set_paths();

// Appends the text and a line end to playlog.txt when PlayLogFile is on:
// converted from the game set to Latin-1, its control bytes (other than the
// line feeds it carries) dropped, so a name cannot forge a line. When the
// file could be opened, the same text goes to debug.log.
void playlog_write_line(const char* text);

// A copy of the text without bytes below 0x20 and 0x7F; line feeds are kept
// when keepLineFeeds is set.
std::string play_log_clean(const char* text, bool keepLineFeeds);

// Converts an old chat log (no byte-order mark) to a UTF-8 one: it becomes
// chatlog_ANSI.txt and a new chatlog.txt starts with the mark and a note. A
// missing chat log is created holding only the mark.
void chatlog_convert_to_utf8();

// Opens one of the host's files with the desktop's program: index 0
// chatlog.txt, 1 playlog.txt, 2 autohost.ini, 3 autoscript.txt (any other
// index counts as 0). False, opening nothing, when the file does not exist.
bool open_log_file_with_system(int index);
