#pragma once
// Text-mode files with Windows line ends. The game's text files (debug.log,
// settings, logs) are CRLF files: writing "\n" puts "\r\n" into the file and
// reading turns "\r\n" back into "\n", as the C runtime of the original
// platform does. Seeking uses byte offsets of the file; ftell() on a stream
// being read may be off by the line ends it has already translated.

#include <cstdio>

namespace platform {

// Opens a text stream; mode as fopen's ("r", "w", "a", optionally with "+";
// a "t" is accepted and ignored). Null when the file cannot be opened.
// Like every opener here it opens regular files only, and files it creates
// get mode 0600 (they hold a player's data).
FILE* text_file_open(const char* path, const char* mode);

// The same for a binary stream (mode "rb", "wb", "ab", with "+" allowed).
FILE* binary_file_open(const char* path, const char* mode);

// Opens path with the open flags only when it is a regular file: the open
// itself never waits (a FIFO or a device is opened without blocking and then
// refused), so no reader can hang on one. The descriptor (blocking again),
// or -1 with errno EISDIR for a folder, ENODEV for anything else that is not
// a regular file, or the open's own error.
int regular_file_open_fd(const char* path, int flags);

// Flushes a stream (text or binary) and syncs its file to the disk; 0 on
// success, -1 on failure.
int file_sync(FILE* file);

} // namespace platform
