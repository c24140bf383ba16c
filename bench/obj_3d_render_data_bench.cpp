// The render-data build of a 5,000-face model on the recording device: the
// shared-vertex search, normals, and the buffers entered in the handle
// table. A terrain-like grid where every inner vertex is met by six faces,
// and the same grid with a second texture slot on every other row, so that
// a third of the vertices are duplicated.
#include "core/settings.h"
#include "render/display_device.h"
#include "render/obj_3d.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool device_ready() {
    static bool ready = [] {
        g_settings = new Settings();
        g_displayBackend = platform::D3DBackend::Recording;
        g_displayRetrySleepMs = 0;
        reinit_directx();
        return g_direct3D != nullptr;
    }();
    return ready;
}

// 50 x 50 quads, two faces each: 5,000 faces over 51 x 51 vertices.
std::unique_ptr<obj_3d> grid(bool twoSlots) {
    constexpr int n = 50;
    auto m = std::make_unique<obj_3d>(n * n * 2);
    m->reserve_vertices((n + 1) * (n + 1) + 1);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            m->add_vertex(x * 100, ((x * 7 + z * 13) % 17) * 5, z * 100);
    int32_t f = 0;
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const int32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            const int8_t slot = twoSlots && (z % 2) ? 1 : 0;
            const int32_t triangles[2][3] = {{a, c, b}, {b, c, d}};
            for (const int32_t* t : triangles) {
                obj_face& face = m->faces[f++];
                face = obj_face{};
                for (int k = 0; k < 3; ++k) {
                    face.corner[k] = t[k];
                    face.uv[k][0] = obj_texcoord((t[k] % (n + 1)) * 4);
                    face.uv[k][1] = obj_texcoord((t[k] / (n + 1)) * 4);
                }
                face.slot = slot;
            }
        }
    }
    m->faceCount = f;
    m->textureSlotCount = 2;
    m->textures[0].texelScale = m->textures[1].texelScale = 64;
    return m;
}

void build(benchmark::State& state, bool twoSlots) {
    if (!device_ready()) {
        state.SkipWithError("no recording device");
        return;
    }
    auto m = grid(twoSlots);
    for (auto _ : state) {
        benchmark::DoNotOptimize(m->build_render_data());
        m->release_render_data();
    }
    state.SetItemsProcessed(state.iterations() * m->faceCount);
}

void BM_RenderDataGridOneSlot(benchmark::State& state) {
    build(state, false);
}
void BM_RenderDataGridTwoSlots(benchmark::State& state) {
    build(state, true);
}
BENCHMARK(BM_RenderDataGridOneSlot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDataGridTwoSlots)->Unit(benchmark::kMicrosecond);

} // namespace
