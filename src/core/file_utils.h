#pragma once
// File and path helpers. Paths may be spelled with "\" as well as "/": every
// function here resolves its path with resolve_content_path first.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t PATH_BUFFER = 260;

// The result-logs folder, kept by the host's log module (empty until it is set).
extern char g_resultLogsFolder[PATH_BUFFER];

// The folder the game's content lies in: the folder of the executable unless
// set_installation_folder chose another (tests do). No trailing "/".
std::string installation_folder();
void set_installation_folder(const char* folder); // null or "" restores the default

// The real path of a content path: "\" becomes "/"; a relative path is taken
// inside the installation folder and each of its names is matched ignoring
// case (an exact match wins) through a cached directory index. Absolute paths
// outside the installation folder only get the separator change. Names that do
// not exist keep their spelling, so the result also serves to create files.
// A path found whole is remembered and answered again without looking at the
// disk until content_path_cache_clear or set_installation_folder.
std::string resolve_content_path(const char* path);
// Forgets the cached directory index and the remembered paths.
void content_path_cache_clear();

// Size in bytes of a file, -1 when it cannot be opened.
int64_t file_size(const char* path);
// True when the file can be opened for reading (folders are not files).
bool file_exists(const char* path);
// True when a file or folder of that name exists.
bool path_exists(const char* path);

// Where a damaged file is kept aside: the path with "_<label>_" and the
// local date and time (YYYYMMDD_HHMMSS) put before its extension, and "_2",
// "_3" ... after that while the name is taken.
std::string dated_aside_path(const std::string& path, const char* label);

// The result-logs folder joined directly with name (which brings its own
// leading separator) into out (PATH_BUFFER bytes); "" when that would need
// PATH_BUFFER characters or more. Returns out.
char* result_log_path(char* out, const char* name);

// Base name (after the last "/" or "\", up to the last dot) and extension (from
// that dot, dot included). Either output may be null. The bounded form cuts
// its outputs to their sizes and always terminates them.
void path_split_name_ext(const char* path, std::string* base, std::string* ext);
void path_split_name_ext(const char* path, char* base, size_t baseSize, char* ext, size_t extSize);
