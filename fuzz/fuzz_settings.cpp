// Fuzzes the settings.dat and instLang.dat readers: the input is written as
// settings.dat into a scratch data folder and a settings object is built
// from it, then the same bytes are read as instLang.dat. Besides crashes it
// traps on broken promises: a value outside its range after reading, or a
// file the reader wrote (or accepted) that a second reader rewrites again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/folders.h"
#include "core/settings.h"
#include "core/start_options.h"

#include "fuzz_data_home.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void check_ranges(const Settings& s) {
    bool ok = s.SoundVolume >= 0 && s.SoundVolume <= 100 && s.SoundTrack >= 0 &&
              s.SoundTrack <= 3 && s.Language >= 0 && s.Language <= 3 && s.Resolution >= 0 &&
              s.Resolution <= 6 && s.RefreshRate >= 0 && s.RefreshRate <= 200 &&
              s.FullScreenMonitor >= 0 && s.FullScreenMonitor <= 10 && s.ServerPort >= 1 &&
              s.ServerTargetPort >= 1 && s.GamePriority >= 1 && s.GamePriority <= 3 &&
              s.AutomaticHostWaitTime >= 5 && s.ChatFilter >= 0 && s.ChatFilter <= 3 &&
              s.MultiPlayerRandomLures >= 0 && s.MultiPlayerRandomLures <= 3 &&
              (s.MultiPlayerCustomLuresCategory1 | s.MultiPlayerCustomLuresCategory2 |
               s.MultiPlayerCustomLuresCategory3) != 0 &&
              s.MaxNetworkPlayers >= 4 && (s.MaxNetworkPlayers - 1) % 3 == 0 &&
              s.FlashLightDetail >= 1 && s.FlashLightDetail <= 2 && s.BanLevel >= 1 &&
              s.BanLevel <= 2 && s.ChatMode >= 0 && s.ChatMode <= 2 && s.Details3D >= 1 &&
              s.Details3D <= 3 && s.ResultLogKeepDays >= 0 && s.ControllerComPort >= 0 &&
              s.ControllerComPort <= 100 && s.AspectRatioAdjust >= 0 && s.AspectRatioAdjust <= 2;
    int w = 0, h = 0;
    resolution_sizes(s.Resolution, nullptr, nullptr, &w, &h);
    ok = ok && s.screenWidth == w && s.screenHeight == h;
    ok = ok && std::char_traits<char>::length(s.GuestName) < GUEST_NAME_SIZE &&
         std::char_traits<char>::length(s.ResultLogPIN) < RESULT_LOG_PIN_SIZE &&
         std::char_traits<char>::length(s.ControllerComDevice) < CONTROLLER_COM_DEVICE_SIZE;
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    fuzz_data_home();
    std::string folder = static_path();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        fs::remove_all(e.path(), ec);
    g_startOptions.hostMinClientVersion[0] = 0;

    std::string settingsFile = folder + "/settings.dat";
    {
        std::ofstream out(settingsFile, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string first;
    {
        Settings s;
        check_ranges(s);
        first = read_all(settingsFile);
    }
    {
        // What the first reader left must read as complete: no second rewrite.
        Settings again;
        check_ranges(again);
        if (read_all(settingsFile) != first) __builtin_trap();

        // The same bytes as the installer's language file.
        std::string languageFile = folder + "/instLang.dat";
        {
            std::ofstream out(languageFile, std::ios::binary);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        // Read or refused as damaged, it is gone afterwards either way.
        again.readLanguageFile();
        if (fs::exists(languageFile)) __builtin_trap();
        check_ranges(again);
    }
    return 0;
}
