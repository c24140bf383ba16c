#pragma once
// What a freed lake leaves for the next load of the same lake in this
// process: its built lake-only work (the areas' terrain meshes with their
// render data, tree walls and distant layers, the map pictures and their
// enlarged copies, the fish weight tables). At most one lake's work is kept:
// a load of any other lake frees it before it builds, so what a game holds
// does not grow. Any thread may keep, take or free it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lake/lake_fish.h"

class TextureWrapper;
class obj_3d;

// Everything a kept lake's work was built from. Two loads with equal keys
// build the same work.
struct LakeWorkKey {
    std::string diskPath;
    uint64_t fileSize = 0;
    uint64_t fileHash = 0; // of the whole lake file's bytes
    std::string installation;
    std::string dataCache; // the fish weight tables' cache file lives there
    int32_t terrainMode = 0;
    int32_t snowyScenery = 0;
    int32_t renderData = 0;  // render data was built (a device with z test)
    uint64_t slotModels = 0; // the slot models' file names and scales

    bool operator==(const LakeWorkKey& other) const = default;
};

struct LakeKeptWork {
    LakeKeptWork() = default;
    // Destroys the meshes and releases the pictures still held.
    ~LakeKeptWork();
    LakeKeptWork(const LakeKeptWork&) = delete;
    LakeKeptWork& operator=(const LakeKeptWork&) = delete;

    LakeWorkKey key;
    // Per area: its rectangle as the terrain build set it, its terrain mesh
    // (null once taken), tree walls and distant layer meshes.
    struct Area {
        int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        obj_3d* terrain = nullptr;
        std::vector<obj_3d*> treeWalls;
        std::vector<obj_3d*> distantLayers;
    };
    std::vector<Area> areas;
    bool terrainKept = false;
    bool treeWallsKept = false;
    bool distantLayersKept = false;
    // The map pictures, each with the one user the lake had.
    TextureWrapper* mapPicture = nullptr;
    TextureWrapper* depthPicture = nullptr;
    TextureWrapper* scaledMapPicture = nullptr;
    TextureWrapper* scaledDepthPicture = nullptr;
    double mapScaleX = 1.0, mapScaleY = 1.0;
    bool picturesKept = false;
    // One entry per population in load order.
    std::vector<FishWeightTables> fishTables;
    bool fishKept = false;
};

// A 64-bit hash of bytes (FNV-1a over 8-byte words), chained from seed.
uint64_t lake_work_hash(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);

// A lake is made (before its load looks for kept work).
void lake_kept_work_lake_made();
// Whether the asking lake is the only one alive.
bool lake_kept_work_alone();
// A lake is freed, leaving its work (may be null): kept, freeing any work
// kept before, when the lake was still the only one alive; otherwise freed.
void lake_kept_work_lake_gone(std::unique_ptr<LakeKeptWork> work);
// The kept work when its key is this one (nothing is kept afterwards);
// otherwise null, and any kept work is freed.
std::unique_ptr<LakeKeptWork> lake_kept_work_take(const LakeWorkKey& key);
// Frees the kept work (before the surfaces go at shut-down, and when the
// process's caches are forgotten).
void lake_kept_work_free();
// Whether work is kept (tests).
bool lake_kept_work_held();
