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
FILE* text_file_open(const char* path, const char* mode);

// Flushes a stream (text or binary) and syncs its file to the disk; 0 on
// success, -1 on failure.
int file_sync(FILE* file);

} // namespace platform
