#pragma once
// A fresh temporary home for tests that touch the data folders: HOME and
// XDG_DATA_HOME point into it, and the folder functions forget any earlier
// data root. Removed again at the end.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/folders.h"

struct TempHome {
    TempHome() {
        char pattern[] = "/tmp/pv2_home_XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/share").c_str(), 1);
        folders_reset();
    }
    ~TempHome() {
        folders_reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string root() const { return path + "/share/Talvero/ProVetrki2"; }
    std::string path;
};

inline std::string read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool file_is_there(const std::string& path) {
    return std::filesystem::exists(path);
}
