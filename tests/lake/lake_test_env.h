#pragma once
// What the lake tests share: the installation folder of the generated
// content, a temporary home for the data folders, and small lake files
// written in code.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../core/temp_home.h"
#include "core/data_file.h"
#include "core/file_utils.h"
#include "core/program_state.h"
#include "lake/lake.h"
#include "platform/window.h"

// Threads of this process. ThreadSanitizer starts a thread of its own with
// the first thread the process makes: one thread made and joined first
// lets it start before anything is counted.
inline size_t thread_count() {
    static const bool settled = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)settled;
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Content from the generated installation, data folders in a temporary home.
class LakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        set_installation_folder(PV2_GAME_DIR);
        content_path_cache_clear();
        platform::message_box_set_answer(platform::IDOK);
        g_quitNow = 0;
    }
    void TearDown() override {
        g_quitNow = 0;
        platform::message_box_take_shown();
        platform::message_box_set_answer(0);
        set_installation_folder(nullptr);
        content_path_cache_clear();
    }
    TempHome home;
};

// A blank lake (the empty path's 20 x 20 lake) for tests that draw their own
// maps or place their own objects.
class BlankLakeTest : public LakeTest {
protected:
    void SetUp() override {
        LakeTest::SetUp();
        lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    }
    void TearDown() override {
        lk.reset();
        LakeTest::TearDown();
    }
    std::unique_ptr<lake> lk;
};

// An installation folder of the test's own under the home, with the named
// folders of the generated installation linked in; it becomes the
// installation folder. Returns its path.
inline std::string private_installation(const TempHome& home,
                                        std::initializer_list<const char*> linked) {
    namespace fs = std::filesystem;
    const std::string install = home.path + "/install";
    fs::create_directories(install + "/lakes");
    for (const char* folder : linked)
        fs::create_directory_symlink(std::string(PV2_GAME_DIR) + "/" + folder,
                                     install + "/" + folder);
    set_installation_folder(install.c_str());
    content_path_cache_clear();
    return install;
}

// A lake file assembled from blocks in order.
struct LakeFileBlocks {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> blocks;

    void add(const std::string& name, const std::vector<uint8_t>& data) {
        blocks.emplace_back(name, data);
    }
    void addText(const std::string& name, const std::vector<std::string>& texts) {
        std::vector<uint8_t> data;
        for (const std::string& t : texts) {
            data.insert(data.end(), t.begin(), t.end());
            data.push_back(0);
        }
        add(name, data);
    }
    // 0 when written.
    int write(const std::string& path) const {
        DataFile out;
        if (out.create(path.c_str()) != 0) return -1;
        for (const auto& [name, data] : blocks)
            if (out.writeEntry(name.c_str(), data.data(), static_cast<int32_t>(data.size())) != 0)
                return -1;
        return out.finish();
    }
};

// An INFOBLOCK with the given start-place byte.
inline std::vector<uint8_t> info_block(const std::string& version, int8_t places) {
    std::vector<uint8_t> data;
    for (const std::string& t :
         {version, std::string("1.1.2020"), std::string("x"), std::string("Nimet\x94n")}) {
        data.insert(data.end(), t.begin(), t.end());
        data.push_back(0);
    }
    data.push_back(0);
    data.push_back(static_cast<uint8_t>(places));
    return data;
}
