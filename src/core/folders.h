#pragma once
// The folders the program keeps its files in, and opening and closing files.
//
// The data root is <application-data folder>/Talvero/ProVetrki2 (the
// christmas and beta builds use ProVetrki2_christmas / ProVetrki2_beta),
// or the working folder when there is no application-data folder. Under it: logs, static,
// data/cache and data/temp, each created on first use. "data" and "lakes"
// are relative to the working folder and never created.
//
// Every path function returns its own std::string, so a result stays valid
// whatever other threads do. A name brings its own leading separator
// ("/settings.dat" or "\playlog.txt"); backslashes become "/", and a name
// without a leading separator gets one. A null or empty name gives the
// folder itself.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/folders.h"

class DynString;

std::string data_root_path();

std::string logs_path(const char* name = nullptr);
std::string static_path(const char* name = nullptr);
std::string data_temp_path(const char* name = nullptr);
std::string data_cache_path();
std::string data_path(const char* name = nullptr);
std::string lakes_path(const char* name = nullptr);

// Tests: forget the data root and the created folders, so that the next call
// reads XDG_DATA_HOME again.
void folders_reset();

// The name of a found file as a new DynString.
DynString* find_data_file_name(const platform::FolderEntry& found);

// Opens a file with a mode text: "rb", "wb", "ab" (binary) or "rt", "wt",
// "at" (text with CRLF line ends; a mode without "b" is a text mode).
// Relative paths are content paths of the installation folder. Folders and
// empty paths do not open.
FILE* file_open(const char* path, const char* mode);
// Closes a file opened by file_open; 0 on success, -1 when the close failed
// (the stream is gone either way). A null file does nothing.
int file_close(FILE* file);
// Reads a whole file (opened as file_open does, binary) into out in pieces,
// so nothing is sized from a length the file reports. False, with out
// empty, when it cannot be opened, a read fails or it holds more than
// maxBytes; opened (when given) tells the first case from the others.
bool file_read_all(const char* path, int64_t maxBytes, std::vector<uint8_t>* out,
                   bool* opened = nullptr);
