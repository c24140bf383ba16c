// One frame of animation for a crowd: 50 human figures of 23 parts each,
// every part turning, advanced by 16 ms and posed by matrices (models with
// render data) or by placing and merging their geometry.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/hier_obj.h"
#include "render/hier_script_writer.h"
#include "render/obj_file_writer.h"

namespace {

constexpr int kFigures = 50;
constexpr int kParts = 23;

// A box of 8 corners and 12 faces, with the joint vertices of its children
// among the corners.
ObjFileContent box(int32_t w, int32_t h, int32_t d) {
    ObjFileContent c;
    for (int i = 0; i < 8; ++i)
        c.vertices.push_back({(i & 1) ? w : -w, (i & 2) ? -h : 0, (i & 4) ? d : -d});
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                             {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    for (const auto& q : quads) {
        c.faces.push_back(obj_face_make(q[0], q[1], q[2], 0));
        c.faces.push_back(obj_face_make(q[0], q[2], q[3], 0));
    }
    return c;
}

// A human-like tree: pelvis, spine of three, head and hat, two arms of four,
// two legs of four, and a held rod.
std::string write_human(const std::string& folder) {
    obj_file_write(folder + "/part.obj", box(10, 30, 6));
    HierScript s;
    const int depth[kParts] = {0, 1, 2, 3, 4, 3, 4, 5, 6, 3, 4, 5, 6, 1, 2, 3, 4, 1, 2, 3, 4, 5, 5};
    for (int i = 0; i < kParts; ++i) {
        HierScriptPart p;
        p.depth = depth[i];
        p.model = folder + "/part.obj";
        p.jointVertex = 2 + i % 6;
        p.number = i;
        s.parts.push_back(p);
    }
    HierScriptMove walk;
    walk.number = 0;
    walk.name = "WALK";
    walk.length = 1000;
    walk.next = 0;
    for (int i = 0; i <= kParts; ++i) {
        const int16_t a = static_cast<int16_t>(10 + i);
        walk.slots.push_back({i,
                              {{0, 0, 0, 0},
                               {250, a, static_cast<int16_t>(-a), 5},
                               {500, 0, a, 0},
                               {750, static_cast<int16_t>(-a), 0, static_cast<int16_t>(a / 2)},
                               {1000, 0, 0, 0}}});
    }
    s.moves = {walk};
    const std::string path = folder + "/human.3ds";
    hier_script_write(path, s);
    return path;
}

struct Crowd {
    Crowd() {
        char pattern[] = "/tmp/pv2_bench_hier_XXXXXX";
        if (mkdtemp(pattern)) folder = pattern;
        const std::string script = write_human(folder);
        for (int i = 0; i < kFigures; ++i) {
            figures.emplace_back(new Hier_obj(script.c_str()));
            figures.back()->animate(0);
            figures.back()->animate(i * 37);
        }
    }
    ~Crowd() {
        figures.clear();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Matrix posing is chosen by the parts' render-ready flags; the render
    // data itself is not needed to pose.
    void set_matrix_posing(bool on) {
        for (auto& h : figures)
            for (Hier_part* p : h->parts)
                if (p) p->renderReady = on ? 1 : 0;
    }
    std::string folder;
    std::vector<std::unique_ptr<Hier_obj>> figures;
};

void run(benchmark::State& state, bool matrices) {
    Crowd crowd;
    crowd.set_matrix_posing(matrices);
    for (auto _ : state) {
        for (auto& h : crowd.figures)
            h->animate(16);
        benchmark::DoNotOptimize(crowd.figures.front()->parts[kParts - 1]->matrix[12]);
    }
    state.SetItemsProcessed(state.iterations() * kFigures);
}

void BM_HierAnimateMatrixPosing(benchmark::State& state) {
    run(state, true);
}
void BM_HierAnimateMergedPosing(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_HierAnimateMatrixPosing);
BENCHMARK(BM_HierAnimateMergedPosing);

} // namespace
