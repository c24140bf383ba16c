/*
 * Finds the per-user data folder and wraps the POSIX calls that create, test and list folders.
 * Failures come back as false, an empty string or ".". Creation and listing both lean on
 * is_folder, which follows links, so a link to a folder counts as one.
 */
#include "platform/folders.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string app_data_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid and ignored.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0] == '/') {
        base = home;
    } else {
        passwd pw;
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found &&
            found->pw_dir && found->pw_dir[0] == '/')
            base = found->pw_dir;
    }
    if (base.empty()) return {};
    // "/home/u//" becomes "/home/u"; a bare "/" is emptied next, giving "/.local/share" without a
    // doubled slash.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base == "/") base.clear();
    return base + "/.local/share";
}

std::string current_folder() {
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return ".";
    std::string out = cwd;
    std::free(cwd);
    return out;
}

bool make_folder(const std::string& path) {
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0700) == 0) return true;
    // errno is tested before is_folder, whose stat could overwrite it; an existing plain file
    // gives false.
    return errno == EEXIST && is_folder(path);
}

bool make_folders(const std::string& path) {
    if (path.empty()) return false;
    if (is_folder(path)) return true;
    // Starting at 1 skips a leading slash: "/a/b/c" makes "/a", then "/a/b", and make_folder adds
    // the last part.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        std::string part = path.substr(0, i);
        // EEXIST is tolerated because another process may create the part between the test and
        // mkdir.
        if (!is_folder(part) && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return make_folder(path);
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool path_exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool list_folder(const std::string& path, std::vector<FolderEntry>& out) {
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        bool folder;
        if (e->d_type == DT_DIR) {
            folder = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // stat settles links and types the file system leaves unknown; a dangling link is
            // listed as no folder.
            folder = is_folder(path + "/" + e->d_name);
        } else {
            folder = false;
        }
        out.push_back(FolderEntry{e->d_name, folder});
    }
    closedir(dir);
    return true;
}

} // namespace platform
