#pragma once
// Named locks that tell whether another copy of the program runs: an
// exclusive flock on a lock file. The lock files live in $XDG_RUNTIME_DIR
// (a per-user folder) or else in /tmp/provetrki2-<uid>, a folder of the user
// created with mode 0700. A lock ends with its process, so a killed copy
// never blocks the next start.

#include <string>

namespace platform {

// Results of named_lock_acquire below 0.
constexpr int NAMED_LOCK_HELD_ELSEWHERE = -1; // another process holds the lock
constexpr int NAMED_LOCK_FAILED = -2;         // the lock file could not be opened

// Takes the lock of a name; returns its handle (0 or more) or one of the codes above.
int named_lock_acquire(const char* name);
// Takes the lock of a lock file at a path of the caller's (a lock kept in a
// data folder, for example); the file is created with mode 0600. Returns
// the handle or one of the codes above.
int file_lock_acquire(const std::string& path);

// Gives the lock back; a negative handle does nothing.
void named_lock_release(int handle);

// The lock file of a name: every character other than letters, digits, '-',
// '.' and '_' becomes '_', and ".lock" is appended. Empty when no folder for
// lock files can be found.
std::string named_lock_path(const char* name);

} // namespace platform
