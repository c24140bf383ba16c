// One frame of the rod in the hole view: the tip bent for a changing load
// and base, reel and tip merged into the rod's preallocated mesh, for the
// film tip (the most segments to search) and a stiff tip. The frame must
// stay well inside a millisecond and must not grow the mesh.
//
// PV2_GAME_DIR names the installation folder (else the "game" folder beside
// this program).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/file_utils.h"
#include "icewin/rod_model.h"
#include "render/obj_3d.h"

namespace {

std::string game_folder() {
    if (const char* dir = std::getenv("PV2_GAME_DIR")) return dir;
    return installation_folder() + "/game";
}

void BM_RodBendFrame(benchmark::State& state) {
    const std::string folder = game_folder();
    set_installation_folder(folder.c_str());
    RodModel rod(static_cast<int32_t>(state.range(0)));
    const int32_t capacity = rod.assembled->vertexCapacity;
    double load = 0.0;
    for (auto _ : state) {
        load = load > 20.0 ? 0.0 : load + 0.37;
        benchmark::DoNotOptimize(rod.bend(load));
    }
    if (rod.assembled->vertexCapacity != capacity) state.SkipWithError("the mesh grew");
    set_installation_folder(nullptr);
}
BENCHMARK(BM_RodBendFrame)->Arg(0)->Arg(2);

} // namespace
