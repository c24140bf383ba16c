// Fuzzes a whole lake load: the input is a lake file read by the lake
// constructor on the recording device, so the render data of the terrain,
// the models and the shadows are built too, then the lake is torn down.
// Besides crashes it traps on broken promises: a lake without a block map,
// areas that do not tile the map, or start places outside 0..50.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/file_utils.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "lake/lake.h"
#include "platform/d3d/d3d.h"
#include "platform/window.h"
#include "render/display_device.h"

#include "fuzz_data_home.h"
#include "fuzz_scratch_file.h"

namespace {

bool set_up() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fuzz_data_home();
    // The generated installation beside the runner (build/game).
    const std::string game = installation_folder() + "/game";
    std::error_code ec;
    if (std::filesystem::is_directory(game, ec)) set_installation_folder(game.c_str());
    platform::message_box_set_answer(platform::IDOK);
    g_settings = new Settings();
    g_displayBackend = platform::D3DBackend::Recording;
    reinit_directx();
    g_deviceCaps.zTestOn = 1;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = set_up();
    (void)ready;
    if (!write_scratch(data, size)) return 0;
    lake* lk = new lake(scratch_path().c_str(), nullptr, nullptr, nullptr, 30);
    if (!lk->map) std::abort();
    if (lk->area_count() != (lk->map->width() / 10) * (lk->map->height() / 10)) std::abort();
    if (lk->map->width() % 10 != 0 || lk->map->height() % 10 != 0) std::abort();
    if (lk->info.startPlaces < 0 || lk->info.startPlaces > 50) std::abort();
    delete lk;
    platform::message_box_take_shown();
    g_quitNow = 0;
    return 0;
}
