// A lake loaded again in the same process takes the built work its freed
// predecessor kept: the same terrain, tree walls, distant layers, map
// pictures and fish weight tables as a load with nothing kept, and never
// the work of another lake or of the same file before it changed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../render/surface_test_util.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "lake/lake_kept_work.h"
#include "lake/weather.h"
#include "render/camera.h"
#include "render/display_device.h"
#include "render/obj_3d.h"
#include "render/pcx.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/render_state.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// Hashes of what a load builds, part by part, so that a difference names
// its part.
struct LakeWorkPrint {
    uint64_t terrain = 0, treeWalls = 0, distantLayers = 0, pictures = 0, fish = 0;
    size_t treeWallCount = 0, distantLayerCount = 0, populations = 0;

    bool operator==(const LakeWorkPrint&) const = default;
};

void PrintTo(const LakeWorkPrint& p, std::ostream* os) {
    *os << "terrain " << p.terrain << ", tree walls " << p.treeWalls << " (" << p.treeWallCount
        << "), distant layers " << p.distantLayers << " (" << p.distantLayerCount << "), pictures "
        << p.pictures << ", fish " << p.fish << " (" << p.populations << ")";
}

template <class T> uint64_t mix(uint64_t h, const T& value) {
    return lake_work_hash(&value, sizeof value, h);
}

uint64_t buffer_hash(uint64_t h, int32_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    const render_buffer* b = render_handle_lookup(handle);
    if (!b) return mix(h, -1);
    h = mix(h, b->kind);
    return lake_work_hash(b->data, static_cast<size_t>(b->size), h);
}

// A mesh as it is drawn: its render buffers' bytes, its counts, states and
// texture surfaces; without render data its geometry.
uint64_t mesh_hash(uint64_t h, const obj_3d* m) {
    if (!m) return mix(h, 0);
    h = mix(h, m->renderDataPresent);
    h = mix(h, m->renderVertexCount);
    h = mix(h, m->oneSidedCounts);
    h = mix(h, m->twoSidedCounts);
    h = mix(h, m->oneSidedGroupEnds);
    h = mix(h, m->twoSidedGroupEnds);
    h = mix(h, m->edgeLineCount);
    h = mix(h, m->lineSegmentIndexCount);
    h = mix(h, m->textureWrap);
    h = mix(h, m->renderMode);
    h = mix(h, m->lit);
    h = mix(h, m->diffuseLevel);
    h = mix(h, m->ambientLevel);
    h = mix(h, m->textureSlotCount);
    for (int32_t i = 0; i < m->textureSlotCount; ++i) {
        const TextureWrapper* t = m->heldSurfaces[i];
        const char* name = t && t->picture ? t->picture->name : "";
        h = lake_work_hash(name, std::strlen(name), h);
    }
    if (m->renderDataPresent) {
        h = buffer_hash(h, m->vertexHandle);
        for (int32_t i = 0; i < OBJ_MAX_TEXTURES; ++i) {
            h = buffer_hash(h, m->oneSidedHandles[i]);
            h = buffer_hash(h, m->twoSidedHandles[i]);
        }
        h = buffer_hash(h, m->edgeLineHandle);
        return buffer_hash(h, m->lineSegmentHandle);
    }
    h = lake_work_hash(m->vertices, sizeof(obj_vertex) * static_cast<size_t>(m->vertexCount), h);
    return lake_work_hash(m->faces, sizeof(obj_face) * static_cast<size_t>(m->faceCount), h);
}

uint64_t picture_hash(uint64_t h, const TextureWrapper* t) {
    const pcx* p = t ? t->picture : nullptr;
    if (!p) return mix(h, 0);
    h = mix(h, p->width);
    h = mix(h, p->height);
    h = mix(h, p->bits);
    return lake_work_hash(p->pixels.data(), p->pixels.size(), h);
}

LakeWorkPrint print_of(const lake& lk) {
    LakeWorkPrint p;
    for (size_t a = 0; a < lk.areaLists.size(); ++a) {
        const LakeAreaLists& lists = lk.areaLists[a];
        const LakeArea& r = lk.areas[a];
        p.terrain = mix(mix(mix(mix(p.terrain, r.x0), r.x1), r.y0), r.y1);
        p.terrain = mesh_hash(p.terrain, lists.terrain);
        for (ListNode* n = lists.meshListA.head->next; n != lists.meshListA.tail; n = n->next) {
            p.treeWalls = mesh_hash(p.treeWalls, static_cast<obj_3d*>(n->item));
            ++p.treeWallCount;
        }
        for (ListNode* n = lists.meshListB.head->next; n != lists.meshListB.tail; n = n->next) {
            p.distantLayers = mesh_hash(p.distantLayers, static_cast<obj_3d*>(n->item));
            ++p.distantLayerCount;
        }
    }
    for (const TextureWrapper* t :
         {lk.mapPicture, lk.depthPicture, lk.scaledMapPicture, lk.scaledDepthPicture})
        p.pictures = picture_hash(p.pictures, t);
    p.pictures = mix(mix(p.pictures, lk.mapScaleX), lk.mapScaleY);
    for (const auto& population : lk.fish.populations) {
        for (int k = 0; k < 3; ++k) {
            const int32_t n = std::clamp(population->weightCounts[k], 0, WEIGHT_TABLE_SIZE);
            p.fish = mix(p.fish, n);
            p.fish =
                lake_work_hash(population->weightTables[k], 2 * static_cast<size_t>(n), p.fish);
        }
        ++p.populations;
    }
    return p;
}

std::vector<const obj_3d*> terrain_of(const lake& lk) {
    std::vector<const obj_3d*> out;
    for (const LakeAreaLists& lists : lk.areaLists)
        out.push_back(lists.terrain);
    return out;
}

class LakeKeptWorkTest : public surface_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        lake_load_forget_process_caches();
        open_gl();
    }
    void TearDown() override {
        lake_load_forget_process_caches();
        SurfaceTest::TearDown();
    }
    static std::unique_ptr<lake> load(const char* path, const WeatherState* weather = nullptr) {
        return std::make_unique<lake>(path, nullptr, weather, nullptr, 30);
    }
    // The same load on a build worker, as a game loads its lake.
    static std::unique_ptr<lake> load_on_worker(const char* path) {
        ThreadTask* task = ThreadTask::initLakeLoad(path, 0, 0, 30);
        EXPECT_EQ(task->start(), 0);
        EXPECT_TRUE(task->waitDone(1, 60000));
        auto* built = reinterpret_cast<lake*>(task->arg(1));
        delete task;
        return std::unique_ptr<lake>(built);
    }
    // One frame of the lake from above its middle, looking along it.
    surface_test::Pixels16 draw_from_above(lake& lk) {
        g_settings->screenWidth = 1280;
        g_settings->screenHeight = 720;
        set_viewport(0, 0, 1280, 720);
        g_gameTime = 100000;
        g_lightLevel = 1.0;
        g_lake = &lk;
        camera cam;
        cam.set_projection(1280, 720, 800);
        cam.set_view(lk.xExtent / 2, -2500, -lk.yExtent / 3, 0.0f, 250.0f, 0.0f);
        lk.set_view(&cam);
        const int32_t light[3] = {-30, -100, 20};
        clear_to(0x000000);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        lake_draw(&cam, nullptr, light, false, -1, -1, nullptr, nullptr);
        g_inScene = 0;
        g_d3dDevice->EndScene();
        g_lake = nullptr;
        return back_buffer();
    }
};

TEST_F(LakeKeptWorkTest, AWarmLoadOfTheLargestLakeIsTheSameAsAFreshOne) {
    auto first = load("lakes\\Meri.ves");
    ASSERT_EQ(g_quitNow.load(), 0);
    const LakeWorkPrint fresh = print_of(*first);
    ASSERT_GT(fresh.treeWallCount, 0u);
    ASSERT_GT(fresh.distantLayerCount, 0u);
    ASSERT_GT(fresh.populations, 0u);
    ASSERT_NE(first->scaledMapPicture, nullptr);
    const std::vector<const obj_3d*> firstTerrain = terrain_of(*first);
    EXPECT_FALSE(lake_kept_work_held());
    first.reset();
    EXPECT_TRUE(lake_kept_work_held()) << "the freed lake keeps its work";

    // Warm on the worker thread: the kept meshes themselves come back.
    auto warm = load_on_worker("lakes\\Meri.ves");
    ASSERT_NE(warm, nullptr);
    EXPECT_FALSE(lake_kept_work_held()) << "the loaded lake holds the work, nothing twice";
    EXPECT_EQ(terrain_of(*warm), firstTerrain);
    EXPECT_EQ(print_of(*warm), fresh);
    for (const LakeAreaLists& lists : warm->areaLists)
        EXPECT_EQ(lists.terrain->viewCamera, &warm->viewCamera) << "not the freed lake's camera";
    warm.reset();

    // Warm again, on this thread.
    auto again = load("lakes\\Meri.ves");
    EXPECT_EQ(print_of(*again), fresh);
    again.reset();

    // With the process's caches forgotten the lake is built anew.
    lake_load_forget_process_caches();
    EXPECT_FALSE(lake_kept_work_held());
    auto rebuilt = load("lakes\\Meri.ves");
    EXPECT_EQ(print_of(*rebuilt), fresh);
    rebuilt.reset();

    // The surfaces going at shut-down take the kept work with them first.
    ASSERT_TRUE(lake_kept_work_held());
    SurfaceHandler::free_all();
    EXPECT_FALSE(lake_kept_work_held());
}

// The device made again between the loads, as a resolution change or a lost
// device does: the kept render data draws on the new device as a fresh
// load's does.
TEST_F(LakeKeptWorkTest, AfterTheDeviceIsMadeAgainTheWarmLakeDrawsAsAFreshOne) {
    auto first = load("lakes\\Lehmilampi.ves");
    const surface_test::Pixels16 fresh = draw_from_above(*first);
    const std::vector<const obj_3d*> firstTerrain = terrain_of(*first);
    first.reset();
    // The ground fills a good part of the view (the frame was cleared to
    // black).
    size_t drawn = 0;
    for (uint16_t p : fresh)
        drawn += p != 0 ? 1 : 0;
    ASSERT_GT(drawn, fresh.size() / 8) << "the view shows the lake";

    reinit_directx();
    ASSERT_NE(g_d3dDevice, nullptr);
    auto warm = load("lakes\\Lehmilampi.ves");
    EXPECT_EQ(terrain_of(*warm), firstTerrain);
    const surface_test::Pixels16 again = draw_from_above(*warm);
    EXPECT_TRUE(again == fresh) << "the warm lake draws otherwise on the new device";
}

// Lake files in an installation of the test's own, so that one can change.
class LakeKeptWorkFileTest : public LakeKeptWorkTest {
protected:
    void SetUp() override {
        LakeKeptWorkTest::SetUp();
        namespace fs = std::filesystem;
        install = home.path + "/install";
        fs::create_directories(install + "/lakes");
        for (const char* folder : {"gfx", "data"})
            fs::create_directory_symlink(std::string(PV2_GAME_DIR) + "/" + folder,
                                         install + "/" + folder);
        set_installation_folder(install.c_str());
        content_path_cache_clear();
    }
    void copy_lake(const char* from, const char* to) {
        std::filesystem::copy_file(std::string(PV2_GAME_DIR) + "/lakes/" + from,
                                   install + "/lakes/" + to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A load with nothing kept.
    LakeWorkPrint fresh_print(const char* path) {
        lake_load_forget_process_caches();
        return print_of(*load(path));
    }
    std::string install;
};

TEST_F(LakeKeptWorkFileTest, AChangedFileOrAnotherLakeBetweenIsBuiltAnew) {
    copy_lake("Lehmilampi.ves", "A.ves");
    copy_lake("Saarij\xc3\xa4rvi.ves", "B.ves");
    const LakeWorkPrint a = fresh_print("lakes\\A.ves");
    const LakeWorkPrint b = fresh_print("lakes\\B.ves");
    ASSERT_NE(a.terrain, b.terrain);

    // Another lake between: its load frees the first one's work, and the
    // first comes back whole from its file.
    load("lakes\\A.ves").reset();
    ASSERT_TRUE(lake_kept_work_held());
    EXPECT_EQ(print_of(*load("lakes\\B.ves")), b);
    EXPECT_EQ(print_of(*load("lakes\\A.ves")), a);

    // The same file name with other content: the new content's own work,
    // never the kept one, and back.
    load("lakes\\A.ves").reset();
    ASSERT_TRUE(lake_kept_work_held());
    copy_lake("Saarij\xc3\xa4rvi.ves", "A.ves");
    EXPECT_EQ(print_of(*load("lakes\\A.ves")), b);
    load("lakes\\A.ves").reset();
    ASSERT_TRUE(lake_kept_work_held());
    copy_lake("Lehmilampi.ves", "A.ves");
    EXPECT_EQ(print_of(*load("lakes\\A.ves")), a);
}

// What the lake is built for changes between two loads of the same file:
// the second load is built for its own weather and data folder, never
// handed the first one's work.
TEST_F(LakeKeptWorkTest, ALoadInOtherWeatherOrAnotherDataFolderIsBuiltForIt) {
    static const WeatherState clear;
    static WeatherState snowy, slippery;
    snowy.precipitation = 1;
    slippery.weatherFlag = 1;
    struct Case {
        const char* what;
        const WeatherState* weather;
    };
    const char* const path = "lakes\\Lehmilampi.ves";
    lake_load_forget_process_caches();
    const LakeWorkPrint base = print_of(*load(path, &clear));
    for (const Case& c : {Case{"snowy scenery", &snowy}, Case{"slippery ice", &slippery}}) {
        SCOPED_TRACE(c.what);
        lake_load_forget_process_caches();
        const LakeWorkPrint own = print_of(*load(path, c.weather));
        ASSERT_NE(own, base) << "the weather changes what is built";
        lake_load_forget_process_caches();
        load(path, &clear).reset();
        ASSERT_TRUE(lake_kept_work_held());
        EXPECT_EQ(print_of(*load(path, c.weather)), own);
        // And back: the other weather's work is not the clear day's either.
        EXPECT_EQ(print_of(*load(path, &clear)), base);
    }

    // Another data folder: the load fills that folder's fish cache as a
    // first load there does, and builds the same lake.
    load(path, &clear).reset();
    ASSERT_TRUE(lake_kept_work_held());
    const std::string other = home.path + "/other_share";
    setenv("XDG_DATA_HOME", other.c_str(), 1);
    folders_reset();
    const std::string cacheFolder = data_cache_path();
    ASSERT_EQ(cacheFolder.rfind(other, 0), 0u);
    auto there = load(path, &clear);
    EXPECT_EQ(print_of(*there), base);
    bool cacheWritten = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder, ec))
        cacheWritten |= entry.path().filename().string().ends_with("_dat2.dat");
    EXPECT_TRUE(cacheWritten) << "the new data folder has the lake's fish cache";
}

// Two lakes alive at once (a game's lake while the next one loads): the
// one freed while another is alive keeps nothing, so the running game holds
// no more than before.
TEST_F(LakeKeptWorkTest, ALakeFreedBesideAnotherKeepsNothing) {
    auto first = load("lakes\\Lehmilampi.ves");
    auto second = load("lakes\\Lehmilampi.ves");
    first.reset();
    EXPECT_FALSE(lake_kept_work_held());
    second.reset();
    EXPECT_TRUE(lake_kept_work_held());
}

} // namespace
