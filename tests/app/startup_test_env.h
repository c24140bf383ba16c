#pragma once
// Set-up shared by the graphics start-up and start-up loader tests: a fresh
// home with settings and a text table in English, the boxes shown collected,
// and copies of the generated installation that a test may change.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_test_env.h"
#include "app_test_home.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "platform/window.h"

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_app_globals();
        platform::message_box_take_shown();
        debug_log_init_paths();
        text_table_create();
        g_textTable->language = LANG_ENGLISH;
        g_settings = new Settings();
    }
    void TearDown() override {
        reset_app_globals();
        delete g_settings;
        g_settings = nullptr;
        text_table_free();
        set_installation_folder(nullptr);
        content_path_cache_clear();
        platform::message_box_take_shown();
        std::error_code ec;
        if (!copy_.empty()) std::filesystem::remove_all(copy_, ec);
    }

    // A copy of the named folders of the generated installation; the
    // installation folder then points at it.
    std::string copy_installation(const std::vector<std::string>& folders) {
        namespace fs = std::filesystem;
        copy_ = home.path + "/install";
        fs::create_directories(copy_);
        for (const std::string& folder : folders)
            fs::copy(std::string(PV2_GAME_DIR) + "/" + folder, copy_ + "/" + folder,
                     fs::copy_options::recursive);
        use_installation(copy_);
        return copy_;
    }

    void use_installation(const std::string& folder) {
        set_installation_folder(folder.c_str());
        content_path_cache_clear();
    }

    std::vector<platform::ShownMessageBox> boxes() { return platform::message_box_take_shown(); }

    AppTestHome home;
    std::string copy_;
};

inline const char* const CORRUPTED_DATA_TEXT =
    "Corrupted datafile detected. Program will be closed. Please reinstall or update the program.";
inline const char* const MISSING_FILE_TEXT =
    "Missing datafile detected. Program will be closed. Please reinstall or update the program.";
