#pragma once
// A private home for a fuzz run: one temporary folder that HOME and
// XDG_DATA_HOME point into, so nothing a reader writes (settings, logs,
// caches) reaches the real data folder, and scratch folders of the targets
// inside it. The whole folder is removed when the run exits.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/folders.h"

inline const std::string& fuzz_data_home() {
    // Kept on the heap for the whole run, so the exit handler can still read it.
    static const std::string* root = new std::string([] {
        namespace fs = std::filesystem;
        std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/pv2_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        setenv("HOME", pattern.c_str(), 1);
        setenv("XDG_DATA_HOME", (pattern + "/share").c_str(), 1);
        folders_reset();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(fuzz_data_home(), ec);
        });
        return pattern;
    }());
    return *root;
}

// A fresh folder of that name inside the run's home.
inline std::string fuzz_scratch_folder(const char* name) {
    std::string folder = fuzz_data_home() + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}
