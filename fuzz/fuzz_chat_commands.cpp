// Runs one slash line through the host's dispatcher at one rights level: the
// first byte picks the hosting player, a remote admin, a remote player or
// the WEB-admin; the rest is the line. Every reply stays below 10,000
// characters, and no script outside the static folder ever runs (a file
// beside it would set a greeting no input can spell).
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/timer.h"
#include "fuzz_data_home.h"
#include "fuzz_host_frames.h"
#include "host/game_client_info.h"
#include "net/messages/connection_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"

namespace {

const char MARKER[] = "OUTSIDE-THE-STATIC-FOLDER";

// Every input starts from the same state: fresh settings and start options
// and a static folder holding only the fixture's files, since commands such
// as /minver keep settings and write files that the next host would read.
void fresh_state(const std::string& outside) {
    std::error_code ec;
    std::filesystem::remove_all(static_path(), ec);
    std::filesystem::remove_all(fuzz_scratch_folder("commands"), ec);
    std::filesystem::create_directories(static_path(), ec);
    g_startOptions = StartOptions();
    delete g_settings;
    g_settings = new Settings();
    g_settings->settingsPath = static_path("/settings.dat");
    std::ofstream(outside + "/evil.txt") << "/hello " << MARKER << "\n";
    std::ofstream(static_path("/../evil.txt")) << "/hello " << MARKER << "\n";
    std::ofstream(static_path("/good.txt")) << "/wait 30\nhello\n/script good.txt\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string outside;
    if (outside.empty()) {
        fuzz_data_home();
        g_realTimer = new Timer();
        g_gameTimer = new Timer();
        outside = fuzz_scratch_folder("outside");
    }
    if (size < 1) return 0;
    fresh_state(outside);
    GameServer host(false, false);
    host.banFilePath = fuzz_scratch_folder("commands") + "/ban.dat";
    host.chatLogPath.clear();
    GameClientInfo* me = host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
    GameClientInfo* admin = fuzz_register(host, 2, "Admin");
    GameClientInfo* plain = fuzz_register(host, 3, "Plain");
    if (!admin || !plain) std::abort();
    admin->admin = 1;
    host.addLocalPlayer(CLIENT_KIND_BOT, "Botti", 4, true, "");
    size_t longest = 0;
    host.webChatSink = [&](const ChatLine& line) { longest = std::max(longest, line.text.size()); };

    const std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string slashed = "/" + line;
    std::string reply;
    switch (data[0] % 4) {
    case 0:
        host.sendHostChat(slashed);
        host.runChatCommand(me, line, false, &reply);
        break;
    case 1:
        host.runChatCommand(admin, line, false, &reply);
        break;
    case 2:
        host.runChatCommand(plain, line, false, &reply);
        break;
    default:
        host.sendWebAdminChat(slashed);
        break;
    }
    if (reply.size() >= 10000 || longest >= 10000) std::abort();
    ChatLine queued;
    while (host.popOldestChatLine(&queued))
        if (queued.text.size() >= 10000) std::abort();
    if (host.helloText.find(MARKER) != std::string::npos && line.find(MARKER) == std::string::npos)
        std::abort();
    if (host.chatQueueSize() > HOST_CHAT_QUEUE_LINES) std::abort();
    return 0;
}
