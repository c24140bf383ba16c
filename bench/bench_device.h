#pragma once
// The main window on the offscreen video driver and a working display
// device, made once per benchmark program, with data folders in a fresh
// temporary home. With the game's content the installation folder becomes
// the generated one beside the program (build/game).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/main_window.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/settings.h"
#include "platform/d3d/direct_draw.h"
#include "platform/window.h"
#include "render/display_device.h"
#include "render/render_state.h"

inline bool bench_device_ready(bool gameContent = false) {
    static bool ready = [gameContent] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Frames are stepped as fast as they draw: the cost is what is measured.
        platform::set_present_pacing(false);
        char folder[] = "/tmp/pv2_bench_XXXXXX";
        if (!mkdtemp(folder)) return false;
        setenv("HOME", folder, 1);
        setenv("XDG_DATA_HOME", (std::string(folder) + "/share").c_str(), 1);
        folders_reset();
        debug_log_init_paths();
        if (gameContent) set_installation_folder((installation_folder() + "/game").c_str());
        platform::message_box_set_answer(platform::IDOK);
        g_settings = new Settings();
        if (!platform::video_init() || !register_main_window_class() || !create_main_window())
            return false;
        invalidate_render_state_cache();
        reinit_directx();
        return g_d3dDevice != nullptr;
    }();
    return ready;
}

// One empty frame a run on the device: begin the scene, clear, end it and
// present. The frame other benchmarks are measured against.
inline void bench_present_empty_frames(benchmark::State& state, bool gameContent = false) {
    if (!bench_device_ready(gameContent)) {
        state.SkipWithError("no display device");
        return;
    }
    for (auto _ : state) {
        device_begin_scene();
        clear_back_buffer(true);
        device_end_scene();
        present_frame();
    }
}
