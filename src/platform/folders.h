#pragma once
// Where the program keeps its per-user data, and the few folder operations
// the game needs (create, test, list).

#include <string>
#include <vector>

namespace platform {

// The common application-data folder: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share (the home folder from the password database
// when HOME is unset). Empty when no folder can be found. Not created here.
std::string app_data_folder();

// The absolute path of the working folder; "." when it cannot be read.
std::string current_folder();

// Creates one folder, private to the user (mode 0700, as the base-directory
// rules ask of the data folders); true when it exists afterwards.
bool make_folder(const std::string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool make_folders(const std::string& path);

bool is_folder(const std::string& path);
bool is_regular_file(const std::string& path);
// Something (of any kind, a dangling link too) is at path.
bool path_exists(const std::string& path);

struct FolderEntry {
    std::string name; // without the folder
    bool isFolder;
};

// The entries of a folder other than "." and "..", in no particular order.
// False (and nothing appended) when the folder cannot be read.
bool list_folder(const std::string& path, std::vector<FolderEntry>& out);

} // namespace platform
