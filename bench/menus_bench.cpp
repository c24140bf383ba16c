// The lake screen's preview cost: one decode of the largest VISUAL_MAP of
// the generated lakes, beside one menu frame (the menu background drawn and
// presented) on the same device for scale. Goal: a decode within one menu
// frame, so the preview can follow the pointer without a stall.
// The records viewer against the same frame, with the full database of
// about 45,000 fish: entering the top-twenty screen (the list collected and
// its table built, on the main thread: goal within a few frames), the
// latest-records sort (on its worker) and one record picture's scene build
// (on its worker); read the ratios to BM_MenuFrame of one run.
// The cup standings screen against the same frame: entering it for a
// finished hard cup (15 players, 10 races) recomputes the standings from
// every race and builds the table (once per visit: goal within a few
// dozen frames).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench_device.h"
#include "core/data_file.h"
#include "core/folders.h"
#include "core/state.h"
#include "lake/lake_file.h"
#include "menus/cups/cup_race_screens.h"
#include "menus/frontend/lake_select.h"
#include "menus/records/records_screens.h"
#include "menus/records/records_tables.h"
#include "played_cup.h"
#include "records/viewer/record_scene.h"
#include "records_full_db.h"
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

void BM_CupStandingsEnter(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    Cup* cup = played_hard_cup(11);
    g_currentCup = cup;
    for (auto _ : state) {
        State* screen = cup_race_screens_create(MENU_CUP_SCORE_TABLE);
        screen->enter();
        screen->exit();
        delete screen;
    }
    g_currentCup = nullptr;
    delete cup;
    menu_screen_globals_free();
}
BENCHMARK(BM_CupStandingsEnter)->Unit(benchmark::kMillisecond);

Records& full_records() {
    static Records* db = [] {
        auto* r = new Records("/tmp/pv2_viewer_bench_records.dat");
        records_bench::fill_full(*r);
        return r;
    }();
    return *db;
}

void BM_RecordsTopTwentyEnter(benchmark::State& state) {
    bench_device_ready(true);
    records_db = &full_records();
    Entry* index = static_cast<Entry*>(records_db->fish.itemAt(records_db->fish.count / 2));
    for (auto _ : state) {
        List top;
        records_collect_top(index, -1, &top);
        build_record_table(&top, true, 0, 0, false);
        records_tables_free_record();
        top.clear();
    }
    records_db = nullptr;
}
BENCHMARK(BM_RecordsTopTwentyEnter)->Unit(benchmark::kMillisecond);

void BM_RecordsStripSort(benchmark::State& state) {
    Records& db = full_records();
    std::vector<std::pair<FishEntry*, int64_t>> base;
    for (int32_t i = 0; i < db.fish.count; ++i) {
        auto* f = static_cast<FishEntry*>(db.fish.itemAt(i));
        base.emplace_back(f, record_catch_minutes(f));
    }
    for (auto _ : state) {
        auto pairs = base;
        record_sort_by_minutes(&pairs, nullptr);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["fish"] = static_cast<double>(base.size());
}
BENCHMARK(BM_RecordsStripSort)->Unit(benchmark::kMillisecond);

void BM_RecordSceneBuild(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    RecordPicture picture;
    uint32_t seed = 1;
    for (auto _ : state) {
        picture.startRender(5, 1500, 2, 0, seed++, 0.8);
        while (!picture.renderFinished()) {
        }
    }
}
BENCHMARK(BM_RecordSceneBuild)->Unit(benchmark::kMillisecond);

} // namespace
