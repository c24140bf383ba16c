// The widget costs: laying out and first updating a menu of 500 text items
// against one of 50 (the hit-box growth measures every pair of items), and
// one frame of a 1000-row table (update and draw of its columns) against one
// empty frame presented, both on the display device of the offscreen video
// driver. Compare the pairs within one run.
#include "core/settings.h"
#include "render/font.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/table_view.h"

#include "bench_device.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A font of fixed 8 x 16 glyphs.
font* bench_font() {
    static sprite glyphs;
    static font f;
    static bool made = [] {
        glyphs.allocate_frames(8, 16, FONT_FULL_GLYPHS);
        return f.set_up(&glyphs, FONT_KIND_CYRILLIC) == 0;
    }();
    return made ? &f : nullptr;
}

void BM_MenuLayoutAndFirstUpdate(benchmark::State& state) {
    font* f = bench_font();
    const int items = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<menu>();
        for (int i = 0; i < items; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "Item %d", i);
            m->add_item(new fontitem(f, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C, 0, text));
        }
        state.ResumeTiming();
        m->update();
        benchmark::DoNotOptimize(m->hovered);
    }
}
BENCHMARK(BM_MenuLayoutAndFirstUpdate)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_TableFrame1000Rows(benchmark::State& state) {
    if (!bench_device_ready()) {
        state.SkipWithError("no display device");
        return;
    }
    font* f = bench_font();
    TableView table(3, true, 0, 0, true);
    for (int c = 0; c < 3; ++c)
        table.columnFonts[c] = f;
    for (int i = 0; i < 1000; ++i) {
        const char* texts[TABLE_COLUMNS] = {"Perch", "1234 g", "Lake", nullptr, nullptr};
        table.addRow(nullptr, texts, false);
    }
    table.createControls(true);
    for (auto _ : state) {
        device_begin_scene();
        clear_back_buffer(true);
        table.updateAll();
        table.draw();
        device_end_scene();
        present_frame();
    }
}
BENCHMARK(BM_TableFrame1000Rows)->Unit(benchmark::kMicrosecond);

void BM_EmptyFramePresent(benchmark::State& state) {
    bench_present_empty_frames(state);
}
BENCHMARK(BM_EmptyFramePresent)->Unit(benchmark::kMicrosecond);

} // namespace
