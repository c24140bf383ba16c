#pragma once
// Secrets the program keeps for the user (the result-log PIN, the spectator
// password): each lives in a file of its own in a folder the caller names,
// created with mode 0600 and holding the value scrambled with a random salt and
// a check value. The scrambling only keeps the value out of plain sight; the
// file mode is what keeps other users out. Nothing here logs, prints or shows
// a value.

#include <cstddef>
#include <string>

namespace platform {

// Longest value a secret may hold, in bytes.
constexpr size_t SECRET_MAX_LENGTH = 4096;

// A name is 1 to 64 letters, digits, '_' or '-'; anything else is refused, so a
// name can never leave the folder.
bool secret_name_valid(const char* name);

// The file the secret of that name lives in: folder + "/" + name + ".secret";
// empty for an invalid name.
std::string secret_file_path(const std::string& folder, const char* name);

// Stores value as the secret name in folder, replacing an older value
// atomically (temporary file, checked writes, sync, rename). An empty value
// removes the secret. False on any failure; the older value is kept then.
bool secret_store(const std::string& folder, const char* name, const std::string& value);

// The stored value in *value; false (and *value emptied) when there is no such
// secret, the file is not a regular file, or it is damaged.
bool secret_load(const std::string& folder, const char* name, std::string* value);

// Removes the secret; true when none is left afterwards.
bool secret_remove(const std::string& folder, const char* name);

} // namespace platform
