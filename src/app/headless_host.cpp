/*
 * Gives a run without a window a recording display, no sound output, and network relaying in the
 * spare time of each frame. headless_host_prepare installs two hooks that meet in one wake object:
 * traffic_came raises it when messages arrive, and wait_on_traffic waits on it until the frame's
 * deadline. headless_host_frame then looks once a frame for a host that has begun to listen.
 */
#include "app/headless_host.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "net/lan_server.h"
#include "netplay/game_server.h"
#include "platform/d3d/frame_pacer.h"
#include "platform/dsound/direct_sound_device.h"
#include "platform/net/socket.h"
#include "render/display_device.h"

namespace {
// The host whose listening line was written.
const GameServer* g_announcedHost = nullptr;

// Raised by the network loop when messages have come in.
platform::WakeFd& traffic() {
    // Never deleted, so a notifier call during shut-down still finds it.
    static platform::WakeFd* wake = new platform::WakeFd();
    return *wake;
}

void traffic_came() {
    traffic().raise();
}

// The rest of a frame goes on the host's sockets: what comes in is handled
// at once (a walk or a chat line relayed) rather than at the next frame.
void wait_on_traffic(std::chrono::steady_clock::time_point until) {
    for (;;) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        // The conversion cuts to whole milliseconds, so one is added: 0.4 ms left gives a wait of
        // 1, not of 0, which would spin.
        const int ms = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1);
        if (!traffic().wait(ms)) continue;
        // Cleared before the relay, so a message that arrives during relayReceived raises it
        // again. Cleared afterwards, that signal would be lost.
        traffic().clear();
        std::lock_guard<std::recursive_mutex> hold(g_updateLock);
        if (g_gameServer) g_gameServer->relayReceived();
    }
}
} // namespace

bool headless_host_running() {
    return g_startOptions.windowFlag == 0;
}

void headless_host_prepare() {
    g_announcedHost = nullptr;
    platform::set_recording_unseen(false);
    platform::set_recording_frame_wait(nullptr);
    net_set_receive_notifier(nullptr);
    if (!headless_host_running()) return;
    g_displayBackend = platform::D3DBackend::Recording;
    platform::set_recording_frame_rate(HEADLESS_FRAME_RATE);
    platform::set_recording_unseen(true);
    platform::set_recording_frame_wait(wait_on_traffic);
    net_set_receive_notifier(traffic_came);
    platform::dsound_set_default_output(platform::DirectSoundOutput::None);
    debug_log_line("Running without a window.");
}

void headless_host_frame() {
    if (!headless_host_running()) return;
    GameServer* host = g_gameServer;
    // A host that is not listening yet leaves g_announcedHost alone, so the next frame tries
    // again.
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
