#pragma once
// A fresh temporary home for the application tests: the data-folder home of
// the core tests, plus XDG_RUNTIME_DIR (the single-instance locks) inside it.
// Removed again at the end.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "../core/temp_home.h"

struct AppTestHome : TempHome {
    AppTestHome() {
        std::filesystem::create_directories(path + "/run");
        std::filesystem::permissions(path + "/run", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (path + "/run").c_str(), 1);
    }
    std::string logPath() const { return root() + "/logs/debug.log"; }
};
