// The lake screen's preview cost: one decode of the largest VISUAL_MAP of
// the generated lakes, beside one menu frame (the menu background drawn and
// presented) on the same device for scale. Goal: a decode within one menu
// frame, so the preview can follow the pointer without a stall.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench_device.h"
#include "core/data_file.h"
#include "core/folders.h"
#include "lake/lake_file.h"
#include "menus/frontend/lake_select.h"
#include "render/pcx.h"
#include "ui/states/menu_background.h"

namespace {

// The largest VISUAL_MAP entry among the installed lakes.
const std::vector<uint8_t>& largest_map() {
    static std::vector<uint8_t> largest = [] {
        std::vector<uint8_t> best;
        bench_device_ready(true);
        std::error_code error;
        for (const auto& file :
             std::filesystem::directory_iterator(installation_folder() + "/lakes", error)) {
            int status = DATAFILE_NOT_FOUND;
            const std::string path = "/" + file.path().filename().string();
            std::vector<uint8_t> entry =
                lake_file_read_block(lakes_path(path.c_str()).c_str(), "VISUAL_MAP", &status);
            if ((status == DATAFILE_OK || status == DATAFILE_BAD_CHECKSUM) &&
                entry.size() > best.size())
                best = std::move(entry);
        }
        return best;
    }();
    return largest;
}

void BM_LakePreviewDecode(benchmark::State& state) {
    const std::vector<uint8_t>& map = largest_map();
    if (map.empty()) {
        state.SkipWithError("no lake map");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<pcx> picture(menu_decode_lake_preview(map, DATAFILE_OK));
        benchmark::DoNotOptimize(picture.get());
    }
    state.counters["bytes"] = static_cast<double>(map.size());
}
BENCHMARK(BM_LakePreviewDecode)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    menu_background_enter("menu");
    for (auto _ : state) {
        device_begin_scene();
        clear_back_buffer(true);
        menu_background_draw();
        device_end_scene();
        present_frame();
    }
    menu_screen_globals_free();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

} // namespace
