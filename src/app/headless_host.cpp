#include "app/headless_host.h"

#include <cstdio>

#include "core/debug_log.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "net/lan_server.h"
#include "netplay/game_server.h"
#include "platform/d3d/frame_pacer.h"
#include "platform/dsound/direct_sound_device.h"
#include "render/display_device.h"

namespace {
// The host whose listening line was written.
const GameServer* g_announcedHost = nullptr;
} // namespace

bool headless_host_running() {
    return g_startOptions.windowFlag == 0;
}

void headless_host_prepare() {
    g_announcedHost = nullptr;
    if (!headless_host_running()) return;
    g_displayBackend = platform::D3DBackend::Recording;
    platform::set_recording_frame_rate(HEADLESS_FRAME_RATE);
    platform::dsound_set_default_output(platform::DirectSoundOutput::None);
    debug_log_line("Running without a window.");
}

void headless_host_frame() {
    if (!headless_host_running()) return;
    GameServer* host = g_gameServer;
    if (!host || host == g_announcedHost) return;
    LanServer* lan = host->lanServer();
    if (!lan || lan->state.load() != LAN_SERVER_LISTENING) return;
    g_announcedHost = host;
    const int port = static_cast<int>(lan->boundPort.load());
    char line[160];
    if (g_settings && g_settings->HostHttpPage)
        std::snprintf(line, sizeof line, "Host listening on port %d, web page http://127.0.0.1:%d/",
                      port, port);
    else
        std::snprintf(line, sizeof line, "Host listening on port %d, web page off", port);
    debug_log_line(line);
}
