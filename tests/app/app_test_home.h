#pragma once
// A fresh temporary home for the application tests: HOME, XDG_DATA_HOME and
// XDG_RUNTIME_DIR (the single-instance locks) point into it, and the folder
// functions forget any earlier data root. Removed again at the end.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/folders.h"

struct AppTestHome {
    AppTestHome() {
        char pattern[] = "/tmp/pv2_app_XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
        std::filesystem::create_directories(path + "/run");
        std::filesystem::permissions(path + "/run", std::filesystem::perms::owner_all);
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (path + "/run").c_str(), 1);
        folders_reset();
    }
    ~AppTestHome() {
        folders_reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string root() const { return path + "/share/Talvero/ProVetrki2"; }
    std::string logPath() const { return root() + "/logs/debug.log"; }
    std::string path;
};

inline std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
