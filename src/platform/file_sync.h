#pragma once
// The file-system calls of the atomic save: exclusive creation of a
// temporary file, syncing files and folders to disk, rename and removal.

#include <cstdio>

namespace platform {

// Creates path for writing as a binary stream, failing when the name exists
// (*nameTaken is then set, so the caller can pick another name). The file is
// private to the user (mode 0600). Null on failure.
FILE* file_create_exclusive(const char* path, bool* nameTaken);
// Syncs the file at path to disk; false when it cannot be opened or synced.
bool file_sync_path(const char* path);
// Syncs an open stream's file to disk (the stream is flushed by the caller).
bool file_sync_stream(FILE* file);
// Syncs the folder that holds path, so a rename in it survives a crash.
// Best effort: a failure is not reported.
void folder_sync_of(const char* path);
// Renames from over to (replacing it); false on failure.
bool file_rename(const char* from, const char* to);
// Gives the file at from the second name to, only when nothing has that name
// yet (a hard link); false when something has or the link fails.
bool file_link_new(const char* from, const char* to);
// Removes the file; false when it could not be removed.
bool file_remove(const char* path);
// The id of this process, for names no other process uses.
long process_id();
// A process of that id runs (ours or another user's); a zombie (ended, not
// yet waited for) does not.
bool process_running(long pid);
// The process of that id may be the one that wrote the file at path: it
// runs (no zombie) and it started before the file was last written. A
// process that started later only has a reused id of the writer.
bool process_may_have_written(long pid, const char* path);

} // namespace platform
