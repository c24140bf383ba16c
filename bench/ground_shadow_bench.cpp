// Baking a ground shadow: one ray per texel through every face of the model,
// at 64 x 64 (the default size) and 256 x 256 (the largest), for a small
// hut-like mesh and a denser tree-like one.
#include "render/obj_3d.h"
#include "render/obj_3d_shadow.h"
#include "render/pcx.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A cone of `segments` sides standing on a ring at the ground, with its tip
// at `height`: 2 x segments faces, all on slot 0.
obj_3d* cone(int32_t segments, int32_t radius, int32_t height, pcx* texture) {
    auto* m = new obj_3d(segments * 2 + 2);
    m->reserve_vertices(segments + 4);
    const int32_t tip = m->add_vertex(0, -height, 0);
    const int32_t centre = m->add_vertex(0, -height / 4, 0);
    for (int32_t i = 0; i < segments; ++i) {
        const double a = 6.283185307179586 * i / segments;
        m->add_vertex(static_cast<int32_t>(radius * std::cos(a)), -height / 4,
                      static_cast<int32_t>(radius * std::sin(a)));
    }
    int32_t f = 0;
    for (int32_t i = 0; i < segments; ++i) {
        const int32_t a = 2 + i, b = 2 + (i + 1) % segments;
        const int32_t corners[2][3] = {{tip, a, b}, {centre, b, a}};
        for (const auto& c : corners) {
            obj_face& face = m->faces[f++];
            face = obj_face{};
            for (int k = 0; k < 3; ++k) {
                face.corner[k] = c[k];
                face.uv[k][0] = obj_texcoord(k * 7);
                face.uv[k][1] = obj_texcoord(k * 5);
            }
            face.slot = 0;
        }
    }
    m->faceCount = f;
    m->textures[0].image = texture;
    m->textureSlotCount = 1;
    m->place(0, 0, 0, 30.0f, 0.0f, 0.0f);
    return m;
}

// An 8-bit texture with a few transparent texels.
pcx& texture() {
    static pcx image;
    if (!image.data()) {
        image.create_virtual(16, 16, "bench", 8);
        for (int64_t i = 0; i < image.pixel_count(); ++i)
            image.pixels[static_cast<size_t>(i)] = i % 5 == 0 ? 254 : 40;
    }
    return image;
}

void BM_BakeGroundShadow(benchmark::State& state) {
    const int32_t s = static_cast<int32_t>(state.range(0));
    obj_3d* model = cone(static_cast<int32_t>(state.range(1)), 300, 900, &texture());
    obj_vertex corners[4];
    ground_shadow_corners(*model, corners);
    pcx image;
    image.create_virtual(s, s, "shadow", 8);
    for (auto _ : state) {
        ground_shadow_compute(*model, corners, s, &image);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetItemsProcessed(state.iterations() * s * s);
    model->textures[0].image = nullptr;
    model->textureSlotCount = 0;
    model->destroy();
}
BENCHMARK(BM_BakeGroundShadow)
    ->ArgNames({"side", "segments"})
    ->Args({64, 8})
    ->Args({64, 64})
    ->Args({256, 8})
    ->Args({256, 64})
    ->Unit(benchmark::kMillisecond);

} // namespace
