#include "lake/lake_kept_work.h"

#include <cstring>
#include <mutex>

#include "render/obj_3d.h"
#include "render/surface_free_hook.h"
#include "render/surface_handler.h"

namespace {

std::mutex g_keptLock;
// Lakes alive in the process, counted under the lock: a lake freed while
// another is alive or being built keeps nothing, so that a game's lake
// never has another one's work beside it.
int32_t g_liveLakes = 0;
// Reached from this pointer at exit, so nothing is torn down after the
// surfaces and render buffers it points into.
LakeKeptWork* g_kept = nullptr;

void release_picture(TextureWrapper*& picture) {
    if (picture) SurfaceHandler::release(picture);
    picture = nullptr;
}

// The kept work, no longer kept; freed by the caller outside the lock.
std::unique_ptr<LakeKeptWork> detach_locked() {
    std::unique_ptr<LakeKeptWork> work(g_kept);
    g_kept = nullptr;
    return work;
}

} // namespace

LakeKeptWork::~LakeKeptWork() {
    for (Area& area : areas) {
        if (area.terrain) area.terrain->destroy();
        area.terrain = nullptr;
        for (std::vector<obj_3d*>* meshes : {&area.treeWalls, &area.distantLayers}) {
            for (obj_3d* mesh : *meshes)
                if (mesh) mesh->destroy();
            meshes->clear();
        }
    }
    release_picture(mapPicture);
    release_picture(depthPicture);
    release_picture(scaledMapPicture);
    release_picture(scaledDepthPicture);
}

uint64_t lake_work_hash(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t h = seed;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return (h ^ size) * 0x100000001b3ull;
}

void lake_kept_work_lake_made() {
    std::lock_guard<std::mutex> lock(g_keptLock);
    ++g_liveLakes;
}

bool lake_kept_work_alone() {
    std::lock_guard<std::mutex> lock(g_keptLock);
    return g_liveLakes == 1;
}

void lake_kept_work_lake_gone(std::unique_ptr<LakeKeptWork> work) {
    // The kept meshes hold surfaces: they go before the surfaces do.
    if (work) surface_cache_set_free_all_hook(lake_kept_work_free);
    std::unique_ptr<LakeKeptWork> old;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        // Another lake made since the work was gathered takes nothing of it
        // (its load may have looked already): the work goes with this lake.
        if (work && g_liveLakes == 1) {
            old = detach_locked();
            g_kept = work.release();
        }
        --g_liveLakes;
    }
}

std::unique_ptr<LakeKeptWork> lake_kept_work_take(const LakeWorkKey& key) {
    std::unique_ptr<LakeKeptWork> work;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        work = detach_locked();
    }
    if (work && work->key == key) return work;
    return nullptr; // another lake's work goes here, before the new one is built
}

void lake_kept_work_free() {
    std::unique_ptr<LakeKeptWork> old;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        old = detach_locked();
    }
}

bool lake_kept_work_held() {
    std::lock_guard<std::mutex> lock(g_keptLock);
    return g_kept != nullptr;
}
