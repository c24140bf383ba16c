// The host's script readers on arbitrary files: the bytes are autohost.ini
// and autoscript.txt at once. The hosting player's lobby runs autohost.ini,
// then the autoscript steps through two returns to the lobby, so lines
// that call /script, /autoscript or jump to labels meet the nesting and
// recursion guards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/folders.h"
#include "core/settings.h"
#include "core/timer.h"
#include "fuzz_data_home.h"
#include "host/game_client_info.h"
#include "host/host_script.h"
#include "netplay/game_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Settings* settings = nullptr;
    if (!settings) {
        fuzz_data_home();
        g_realTimer = new Timer();
        g_gameTimer = new Timer();
        settings = new Settings();
        settings->settingsPath = static_path("/settings.dat");
        g_settings = settings;
        std::filesystem::create_directories(static_path());
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> pieces = host_script_pieces(bytes);
    for (const std::string& p : pieces)
        if (p.size() > static_cast<size_t>(HOST_SCRIPT_LINE_CHARS)) std::abort();
    if (host_script_commands(pieces).size() > static_cast<size_t>(HOST_SCRIPT_MAX_LINES))
        std::abort();
    if (!pieces.empty()) host_script_find_label(pieces, host_script_clean_line(pieces[0]));

    for (const char* name : {"/autohost.ini", "/autoscript.txt"})
        std::ofstream(static_path(name), std::ios::binary) << bytes;
    GameServer host(false, false);
    host.banFilePath = fuzz_scratch_folder("scripts") + "/ban.dat";
    host.chatLogPath.clear();
    host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
    host.openLobby();
    host.runAutohostIni();
    host.autoscriptEnabled = 1;
    // Competitions as the host screens run them: loading leaves the lobby,
    // the results go back to phase 0 and the lobby opens again.
    for (int competition = 0; competition < 2; ++competition) {
        host.leaveLobby();
        for (int32_t phase : {1, 3, 0})
            host.setGamePhase(phase);
        host.openLobby();
        host.runAutoscript();
        host.setGamePhase(0);
    }
    if (host.scriptRunning || !host.autoscriptRunList.empty()) std::abort();
    if (host.chatQueueSize() > HOST_CHAT_QUEUE_LINES) std::abort();
    return 0;
}
