#pragma once
// debug.log: every diagnostic of the program, one text per call, through one
// writer under one lock. The file starts afresh at every start and ends with
// a closing line on an orderly exit; a log without it marks an unclean end,
// after which the next start keeps the log as debug_crash1.log (older ones
// move up to debug_crash3.log) together with the crash dump, if any.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

extern std::string g_logPath;          // logs folder + "/debug.log"
extern std::string g_crashDumpPath;    // logs folder + "/crash.dmp"
extern std::string g_crashLogPaths[3]; // debug_crash1.log .. debug_crash3.log

// The log lock; always the innermost lock.
extern std::recursive_mutex g_logLock;

// The line buffer shared by the formatting writers; use it only while holding
// g_logLock, then pass it to debug_log_write.
constexpr int LOG_LINE_SIZE = 800;
extern char g_logLine[LOG_LINE_SIZE];

// The previous run's log ended with "Application closed. Fish errors detected.".
extern uint8_t g_lastRunFishErrors;
// A client reported a catch-bag error during this run (set by the game host).
extern std::atomic<uint8_t> g_fishErrorsThisRun;
// The file offered for a bug report at start; empty when there is none.
extern std::string g_crashReportFile;
// The previous run ended in the crash handler: the start screen shows the
// apology box (crash_apology_show) once.
extern bool g_crashApologyPending;
// The previous run ended in the crash handler (kept for the whole run).
extern bool g_lastRunCrashed;

// Appends the text unchanged to debug.log (text mode: "\n" is written as
// "\r\n"). A log that cannot be opened loses the text silently.
void debug_log_write(const char* text);

// Formatting writers: "%s\n", "%s %d\n", "%s%s\n", "(%d, %d, %d)\n". A line
// longer than 799 characters is cut, keeping its line end.
void debug_log_line(const char* text);
void debug_log_text_int(const char* text, int number);
void debug_log_text_text(const char* first, const char* second);
void debug_log_three_ints(int a, int b, int c);

// Takes the log lock and opens debug.log for appending (text mode). The caller
// writes its lines and calls debug_log_close_locked. When the open fails the
// lock is left at once and null is returned.
FILE* debug_log_open_locked();
void debug_log_close_locked(FILE* file);

// Builds the five log paths (creating the logs folder) and tells the crash
// handler where to write.
void debug_log_init_paths();

// Whether the previous run ended uncleanly; *crashFlag is set when its log
// tail holds "Exception:". Also fills g_lastRunFishErrors.
bool debug_log_last_run_crashed(bool* crashFlag);

// After an unclean end: shifts the crash logs, copies debug.log into
// debug_crash1.log with crash.dmp appended, deletes crash.dmp and sets
// g_crashReportFile (and g_crashApologyPending after a crash).
void debug_log_rotate_after_crash();

// Deletes debug.log and writes its three header lines.
void debug_log_write_header();

// "Application closed. Fish errors detected." when g_fishErrorsThisRun is
// set, else "Application closed succesfully.", as a line.
void debug_log_write_closing_line();

// Installs the fatal-signal handler (the unhandled-exception filter): it
// logs the exception name and addresses, writes crash.dmp and exits with -1.
void crash_exception_filter_install();

// The runtime's invalid-parameter hook: logs the event and raises an access
// violation, which ends in the crash handler.
[[noreturn]] void crt_invalid_parameter_handler();

// Writes crash.dmp now with a backtrace of the calling thread.
int write_crash_dump();

// The apology box after a crash: its caption and its text (game character set).
const char* crash_apology_title();
const char* crash_apology_text();
// Shows the apology box when g_crashApologyPending is set and clears the
// flag; returns the button pressed, 0 when nothing was shown.
int crash_apology_show();
