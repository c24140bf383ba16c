/*
 * Builds a lake in its constructor, answers messages while it lives and takes it apart in its
 * destructor. The build sets defaults, loads textures and models that do not depend on the lake
 * file, then reads the file block by block; if that fails, it builds an empty lake, and the
 * scenery steps follow either way. Costly results can pass from one lake to the next: the
 * destructor gathers them under a key of everything they were built from, and a later build with
 * an equal key takes them over. Route searches run in threads that read the lake, so they are
 * stopped before the map goes.
 */
#include "lake/lake.h"
#include "lake/lake_smoke.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/byte_reader.h"
#include "core/data_file.h"
#include "core/debug_log.h"
#include "core/fatal_box.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "lake/weather.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "render/display_device.h"
#include "render/obj_3d.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

// Not set in this file's constructor; the destructor clears it, and just when it points at the
// lake being destroyed.
lake* g_lake = nullptr;

namespace {

// Atomic because a lake can be built in a task's thread while the observer is set or cleared from
// another.
std::atomic<LakeProgressObserver> g_progressObserver{nullptr};
// The largest lake file whose work is kept.
constexpr int64_t kKeptLakeFileBytes = 64 << 20;

constexpr const char* kShadowPicture = "gfx\\txt/lake/moveshad.pcx";
constexpr uint32_t kShadowColour = 0xC0606090;
constexpr const char* kLightPicture = "gfx\\txt/misc/light.pcx";
constexpr const char* kBiteCurveFile = "/nyky/data0.dat";
// Route tasks are polled this often while they stop at teardown.
constexpr int32_t kRouteStopPollMs = 5;

// Ground texture entries by index (the terrain's texture slots).
struct TerrainTexture {
    int index;
    const char* normal;
    const char* slippery;
};
// Slippery ice changes slots 4 and 8; the other slots name the same picture twice, so that the
// loader needs no special case.
const TerrainTexture kTerrainTextures[] = {
    {0, "gfx\\txt/lake/lumi1.pcx", "gfx\\txt/lake/lumi1.pcx"},
    {1, "gfx\\txt/lake/tie1.pcx", "gfx\\txt/lake/tie1.pcx"},
    {4, "gfx\\txt/lake/jaa1.pcx", "gfx\\txt/lake/jaa2.pcx"},
    {8, "gfx\\txt/lake/penk_66.pcx", "gfx\\txt/lake/penk_88.pcx"},
    {9, "gfx\\txt/lake/penk_77.pcx", "gfx\\txt/lake/penk_77.pcx"},
    {24, "gfx\\txt/misc/d_col.pcx", "gfx\\txt/misc/d_col.pcx"},
};

// Takes the pointer by reference and clears it, so a second call for the same member does nothing.
void release_surface(TextureWrapper*& surface) {
    if (surface) SurfaceHandler::release(surface);
    surface = nullptr;
}

void delete_model(obj_3d*& model) {
    if (model) model->destroy();
    model = nullptr;
}

// A picture block's PCX data as a surface of the cache.
TextureWrapper* picture_from_block(const std::vector<uint8_t>& block, const char* name) {
    return SurfaceHandler::adopt(name, lake_picture_decode(block.data(), block.size(), name));
}

// The moveshad picture must carry our marker when it is there at all.
bool shadow_picture_is_foreign() {
    // A picture that is missing or shorter than a PCX header is not foreign; it takes a whole
    // header that fails the marker check to stop the load.
    std::vector<uint8_t> data;
    if (!file_read_all(kShadowPicture, 64 << 20, &data)) return false;
    uint8_t copy[PCX_HEADER_SIZE] = {};
    if (data.size() < sizeof copy) return false;
    std::memcpy(copy, data.data(), sizeof copy);
    return pcx_check_own_header(copy, kShadowPicture) == PCX_HEADER_NOT_OURS;
}

} // namespace

// The whole build runs here, on the caller's thread. The task is forgotten straight afterwards, so
// a later set_progress() does not write to it, and the router learns of the lake last, when it is
// ready to handle messages.
lake::lake(const char* path, ThreadTask* task, const WeatherState* weatherRecord,
           const uint8_t* lurePercentages, int32_t lightHeadingDegrees)
    : lightHeading(lightHeadingDegrees), weather(weatherRecord), buildTask(task) {
    soundEmitters.clearKinds();
    soundEmitters.setListener(0, 0);
    soundEmitters.setDefaultKinds();
    groundShadows.reserve(LAKE_CACHE_ENTRIES);
    footprints.reserve(LAKE_CACHE_ENTRIES);
    snowValue = weather ? weather->snowOnGround() : 0;
    lake_kept_work_lake_made();
    build(path ? path : "", lurePercentages);
    buildTask = nullptr;
    MessageRouter::registerClient(this, ROUTER_ID_LAKE);
}

// The observer is read once into a local: if another thread clears it between the test and the
// call, the call still goes to the function that was tested.
void lake::set_progress(double value) {
    if (buildTask) buildTask->progress = value;
    if (LakeProgressObserver observer = g_progressObserver.load()) observer(value);
}

void lake_set_progress_observer(LakeProgressObserver observer) {
    g_progressObserver = observer;
}

// After this the next load finds no kept work and resolves its content paths anew.
void lake_load_forget_process_caches() {
    content_path_cache_clear();
    lake_kept_work_free();
}

// Needs a game as well as slippery weather, so it can be false on a lake that was built with the
// slippery textures.
bool lake::is_slippery_ice() const {
    return game && weather && weather->iceKind() == 1;
}

// Gives the values that stand when the lake file lacks a block. It must run before the file is
// read, because the reader overwrites just what it finds.
void lake::reset_state() {
    std::memset(gameTypes, GAME_TYPE_UNSET, sizeof gameTypes);
    game_types_resolve_defaults(gameTypes);
    ambience.kind = 0;
    precipitation = 0;
    std::copy_n(g_defaultDepthTable, DEPTH_TABLE_SIZE, depthTable);
    fish.month = 5;
    fish.day = 1;
    fish.hour = 12.0;
    startSpotFractions[0] = startSpotFractions[2] = 0.0f;
    startSpotFractions[1] = startSpotFractions[3] = 1.0f;
    startAreas.clear();
    powerLines.clear();
}

// Mode 1 picks the slippery pictures and any other value the normal ones; build() passes 1 or 2.
void lake::load_shared_textures(int terrainMode) {
    const bool slippery = terrainMode == 1;
    for (const TerrainTexture& t : kTerrainTextures)
        terrainSurfaces[t.index] =
            SurfaceHandler::load(slippery ? t.slippery : t.normal, nullptr, 16, 16, 16, 0, 1, 0);
}

// Makes 15 circles of rising opacity and two models for each. The alpha is 16 * k + 4: k = 1 gives
// 20 and the name light3d_14, k = 15 gives 244 and light3d_f4. The models of k lie at 2 * (k - 1)
// and the entry after it, so k = 3 fills 4 and 5.
void lake::make_light_circles() {
    for (int k = 1; k <= 15; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "light3d_%x", 16 * k + 4);
        const uint32_t alpha = static_cast<uint32_t>(16 * k + 4) << 24;
        TextureWrapper* circle =
            SurfaceHandler::load_with_effect(name, 16, PCX_ALPHA_ROWS, 3, alpha);
        lightCircleTextures[k - 1] = circle;
        const char* files[2] = {"gfx\\obj/misc/valo_humCir.obj", "gfx\\obj/misc/valo_cir.obj"};
        for (int m = 0; m < 2; ++m) {
            // Each model counts as a further user of the circle, beside the reference that
            // lightCircleTextures holds and the destructor releases. If no user can be added, the
            // model keeps the texture of its own file.
            obj_3d* model = obj_3d::obj_3d_from_file(files[m]);
            if (circle && SurfaceHandler::add_user(circle)) {
                if (model->textureSlotCount > 0)
                    model->replace_texture(0, circle);
                else
                    model->add_texture(circle);
            }
            lightCircleModels[2 * (k - 1) + m] = model;
        }
    }
    viewLines = obj_3d::obj_3d_with_capacity(10);
    viewLines->add_vertex(0, 0, 0);
    viewLines->lineSegmentCount = 10;
    for (int i = 0; i < 10; ++i)
        viewLines->lineSegments[i] = {0, 0, 1};
}

// The order matters: the kept work is looked up after the models and the terrain mode are known,
// since both are in its key, and before the lake file is read, since the reader takes pictures
// from it. building_ stays true throughout, which is what lets the reader use them.
void lake::build(const char* path, const uint8_t* lurePercentages) {
    building_ = true;
    reset_state();

    // Shadow mesh of the movables.
    {
        // The lock covers the marker check and the loading of the shadow surface, and ends with
        // this block.
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        if (shadow_picture_is_foreign()) fatal_corrupted_graphics_box();
        movableShadowMesh = obj_3d::obj_3d_with_capacity(10000);
        TextureWrapper* shadow =
            SurfaceHandler::load_with_effect(kShadowPicture, 16, PCX_ALPHA_ROWS, 2, kShadowColour);
        if (shadow) movableShadowMesh->add_texture(shadow);
        movableShadowTexture = shadow;
    }

    // The night layer and the light texture.
    {
        char name[40];
        std::snprintf(name, sizeof name, "NightEmbrace%x%x%x", 0, 0, 0);
        // Opaque black: the top byte of the colour is the alpha, here 255.
        nightTexture = SurfaceHandler::load_with_effect(name, 16, PCX_ALPHA_ROWS, 1, 0xFF000000);
        lightTexture = SurfaceHandler::load(kLightPicture, nullptr, 16, 16, 16, 0, 1, 1);
    }

    routeTasks.clear();
    info = LakeInfoBlock();
    lake_strings_defaults(&stringsFi, 0);
    lake_strings_defaults(&stringsEn, 1);

    // Lure curves of the reference tackle: given, or drawn.
    for (int i = 0; i < LAKE_LURE_PERCENTAGES; ++i)
        this->lurePercentages[i] = lurePercentages
                                       ? lurePercentages[i]
                                       : static_cast<uint8_t>(std::min(random_int(102), 100));
    referenceTackle.setLureCurves(this->lurePercentages);

    // The slots are overwritten without destroying a model, so this has to come before
    // load_object_models(). At teardown free_models() destroys first and resets after.
    for (LakeModelSlot& slot : models)
        slot = LakeModelSlot();

    // An unreadable curve file shows its box and stops the game.
    fish.loadBiteCurves(resolve_content_path(data_path(kBiteCurveFile).c_str()).c_str());
    set_progress(10);

    load_object_models(snowValue == 1 || snowValue == 2);
    set_progress(20);

    make_light_circles();

    // Tests the weather directly, because is_slippery_ice() would also ask for a game.
    const bool slipperyIce = weather && weather->iceKind() == 1;
    terrainTextureMode = slipperyIce ? 1 : 2;
    load_shared_textures(terrainTextureMode);

    take_kept_work(path);
    // Starts as failed, so an empty path goes straight to the empty lake below.
    int result = LAKE_READ_FAILED;
    if (path[0]) result = read_lake_file(path, terrainTextureMode);
    // Without a key gather_built_work() hands nothing on, so the results of a failed or damaged
    // load never reach another lake. Dropping kept_ also keeps the steps below from using work
    // that belongs to the file.
    if (result != LAKE_READ_OK) {
        workKeyed_ = false;
        kept_.reset();
    }
    // A damaged lake file is reported, not quietly played as an empty lake.
    if (result == LAKE_READ_DAMAGED) fatal_corrupted_data_box();
    if (result == LAKE_READ_FAILED) {
        debug_log_text_text("Cannot read the lake file, an empty lake is built: ",
                            path[0] ? resolve_content_path(path).c_str() : "(none)");
        // The reader may have failed after it made a map and areas, so the old areas go first. The
        // terrain and render data that it would have built are made here instead.
        free_areas();
        map = std::make_unique<LakeMap>(20, 20);
        xExtent = map->xExtent;
        yExtent = map->yExtent;
        create_areas(20, 20);
        set_progress(60);
        build_terrain(terrainTextureMode);
        if (g_deviceCaps.zTestOn) build_render_data();
    }

    // From here on a lake that was read and an empty one are treated alike.
    mark_area_silhouettes();
    build_scaled_maps();
    build_sky_domes();
    build_tree_walls(snowValue == 1 || snowValue == 2);
    build_distant_layers();
    load_line_models();
    // Lets go of whatever kept work no step has taken over.
    kept_.reset();
    building_ = false;
    scenery.built = 1;
    set_progress(90);
    set_progress(100);
}

// The block holds a group count, then for each group an object count and that many records. The
// group's index goes to place_object() with each object. An empty block or a count of zero or less
// places nothing.
void lake::read_objects_block(const std::vector<uint8_t>& block) {
    ByteReader in(block.data(), block.size());
    const int32_t groups = in.i32();
    if (!in.ok() || groups <= 0) return;
    for (int32_t g = 0; g < groups && in.ok(); ++g) {
        // A record takes 25 bytes: 1 for the variant, 4 for the kind, 12 for the position and 8
        // for four 16-bit values. With 60 bytes left a count of 2 passes, while 3 would need 75
        // and ends the reading. The product is formed in 64 bits, so a huge count cannot wrap and
        // pass.
        const int32_t count = in.i32();
        // A count the block cannot hold ends the reading.
        if (!in.ok() || count < 0 || static_cast<uint64_t>(count) * 25 > in.remaining()) break;
        for (int32_t n = 0; n < count; ++n) {
            // Read and dropped, like the fourth 16-bit value below, to keep the reader in step
            // with the record.
            const uint8_t variant = in.u8();
            (void)variant;
            auto* object = new objinfo;
            // Just the low byte of the stored 32 bits is the kind.
            object->kind = static_cast<int32_t>(in.u32() & 0xFF);
            object->x = in.i32();
            object->y = in.i32();
            object->z = in.i32();
            object->heading = in.i16();
            object->tiltA = in.i16();
            object->tiltB = in.i16();
            in.i16();
            place_object(object, g);
        }
        // Moves from 50 to 60 over the groups: four groups report 52.5, 55, 57.5 and 60.
        set_progress(50.0 + 10.0 * (g + 1) / groups);
    }
}

// Reads the blocks in a fixed order, since later ones use values from earlier ones. A missing
// block mostly leaves its default, whereas a lake with neither a depth map nor a virtual one
// fails. A bad checksum does not stop the reading: the data is used and the result becomes
// LAKE_READ_DAMAGED at the end.
int lake::read_lake_file(const char* path, int terrainMode) {
    bool damaged = false;
    // Tells whether the block's data can be used, and notes a bad checksum on the way.
    auto use = [&](int status) {
        if (status == DATAFILE_BAD_CHECKSUM) damaged = true;
        return lake_block_returned(status);
    };
    data_temp_path();
    data_cache_path();
    startSpotFractions[0] = startSpotFractions[2] = 0.0f;
    startSpotFractions[1] = startSpotFractions[3] = 1.0f;
    rememberedCamera[0] = rememberedCamera[1] = rememberedCamera[2] = -1000.0f;

    int status = 0;
    // A first probe: a file without a readable info block is refused before anything of the lake
    // is replaced. The contents are read again and parsed further down.
    lake_file_read_info_block(path, &status);
    if (!lake_block_returned(status)) return LAKE_READ_FAILED;

    std::vector<uint8_t> block = lake_file_read_block(path, lake_block::DEPTH_TABLE, &status);
    if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
    if (use(status)) {
        ByteReader in(block.data(), block.size());
        // Read into a local table first, so a block that is too short leaves the default depths
        // whole instead of half replaced.
        int32_t values[DEPTH_TABLE_SIZE];
        for (int32_t& v : values)
            v = in.i32();
        if (in.ok()) std::copy_n(values, DEPTH_TABLE_SIZE, depthTable);
    }

    // create_block_map() takes file names, so the two map blocks go through temporary files, which
    // are removed once the map has been made.
    const std::string typeFile = data_temp_path("/type.dat");
    const std::string depthFile = data_temp_path("/depth.dat");
    block = lake_file_read_block(path, lake_block::TYPEMAP, &status);
    if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
    const bool haveType = use(status);
    if (haveType &&
        write_whole_file(block.data(), static_cast<int64_t>(block.size()), typeFile.c_str()) != 0)
        return LAKE_READ_FAILED;

    block = lake_file_read_block(path, lake_block::DEPTHMAP, &status);
    if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
    // From here until create_block_map() the lake has no map. If the reader gives up in between,
    // build() sees the failure and makes the 20 by 20 one.
    free_areas();
    map.reset();
    if (use(status)) {
        if (write_whole_file(block.data(), static_cast<int64_t>(block.size()), depthFile.c_str()) !=
            0)
            return LAKE_READ_FAILED;
        create_block_map(depthFile.c_str(), haveType ? typeFile.c_str() : nullptr, 20, 20);
        std::remove(depthFile.c_str());
        if (haveType) std::remove(typeFile.c_str());
    } else {
        if (haveType) std::remove(typeFile.c_str());
        // The virtual block holds just two sides and no depths, so the type file has no use here.
        // Each side is held between 20 and LAKE_MAX_MAP_SIDE: a stored width of 5 becomes 20.
        block = lake_file_read_block(path, lake_block::VIRTUAL_DEPTHMAP, &status);
        if (!use(status) || block.size() < 8) return LAKE_READ_FAILED;
        ByteReader in(block.data(), block.size());
        const int32_t w = in.i32(), h = in.i32();
        create_block_map(nullptr, nullptr, std::clamp(w, 20, LAKE_MAX_MAP_SIDE),
                         std::clamp(h, 20, LAKE_MAX_MAP_SIDE));
    }
    build_terrain(terrainMode);

    block = lake_file_read_block(path, lake_block::OBJECT_POSITIONS, &status);
    if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
    if (use(status)) read_objects_block(block);
    set_progress(60);

    // Must come before the string blocks, whose parser needs info.startPlaces.
    block = lake_file_read_info_block(path, &status);
    if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
    if (use(status)) lake_info_block_parse(block.data(), block.size(), &info);

    block = lake_file_read_block(path, lake_block::GAMETYPES, &status);
    if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
    if (use(status)) {
        // A shorter block changes the first game types and leaves the rest at their defaults;
        // bytes beyond GAME_TYPE_COUNT are ignored.
        std::memcpy(gameTypes, block.data(), std::min<size_t>(block.size(), GAME_TYPE_COUNT));
        // Types 24 and 25 become 1 if they are still unset after the copy. This happens just when
        // the file has the block.
        if (gameTypes[24] == GAME_TYPE_UNSET) gameTypes[24] = 1;
        if (gameTypes[25] == GAME_TYPE_UNSET) gameTypes[25] = 1;
    }

    const char* stringBlocks[2] = {lake_block::STRINGS_FI, lake_block::STRINGS_EN};
    LakeStrings* targets[2] = {&stringsFi, &stringsEn};
    for (int i = 0; i < 2; ++i) {
        block = lake_file_read_block(path, stringBlocks[i], &status);
        if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
        if (use(status))
            lake_strings_parse(block.data(), block.size(), info.startPlaces, targets[i]);
    }

    // Start areas replace the start place count of the info block. They are read after the
    // strings, which were parsed with the stored count.
    block = lake_file_read_block(path, lake_block::START_AREAS, &status);
    if (use(status) && start_areas_parse(block.data(), block.size(), &startAreas)) {
        start_areas_pair(startAreas);
        info.startPlaces = startPlaceCount();
    } else {
        startAreas.clear();
    }

    block = lake_file_read_block(path, lake_block::SAVE_COUNTER, &status);
    if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
    // Cleared first, so a missing or short block counts as zero saves and not as the values held
    // before.
    saveCounter[0] = saveCounter[1] = 0;
    if (use(status) && block.size() >= 8) {
        saveCounter[0] = static_cast<int32_t>(load_le32(block.data()));
        saveCounter[1] = static_cast<int32_t>(load_le32(block.data() + 4));
    }

    // Shares the damage flag, so a bad fish block marks the whole lake as damaged.
    load_fish_data(path, &damaged);

    block = lake_file_read_block(path, lake_block::POWERLINES, &status);
    if (use(status)) {
        const auto records = lake_block_records(block.data(), block.size());
        for (size_t i = 0; i < records.size(); ++i) {
            PowerLine line;
            line.parse(records[i].data(), records[i].size());
            powerLines.push_back(line);
            // Moves from 85 to 90 over the lines: two lines report 87.5 and 90.
            set_progress(85.0 + 5.0 * static_cast<double>(i + 1) / records.size());
        }
    }
    build_power_lines();

    block = lake_file_read_block(path, lake_block::VISUAL_MAP_INFO, &status);
    if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
    // Needs a leading 1 and eight 32-bit values, 36 bytes in all; otherwise visualMap stays as it
    // was.
    if (use(status) && block.size() >= 36 && load_le32(block.data()) == 1) {
        ByteReader in(block.data() + 4, 32);
        int32_t v[8];
        for (int32_t& value : v)
            value = in.i32();
        visualMap = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    }

    const char* pictureBlocks[2] = {lake_block::VISUAL_MAP, lake_block::VISUAL_DEPTH};
    const char* pictureNames[2] = {"lake_visual_map", "lake_visual_depth"};
    TextureWrapper** pictures[2] = {&mapPicture, &depthPicture};
    // Kept pictures are taken during the constructor's build alone. Each pointer is cleared in
    // kept_ as it is taken, so a picture has one owner and the reset at the end of build() finds
    // nothing there to free.
    const bool keptPictures = building_ && kept_ && kept_->picturesKept;
    TextureWrapper** keptOnes[2] = {kept_ ? &kept_->mapPicture : nullptr,
                                    kept_ ? &kept_->depthPicture : nullptr};
    for (int i = 0; i < 2; ++i) {
        if (keptPictures) {
            // The same file's pictures, as its earlier load decoded them.
            release_surface(*pictures[i]);
            *pictures[i] = *keptOnes[i];
            *keptOnes[i] = nullptr;
            continue;
        }
        block = lake_file_read_block(path, pictureBlocks[i], &status);
        if (status == DATAFILE_CANNOT_OPEN) return LAKE_READ_FAILED;
        // The old picture goes even when the block is missing, so the member is then null and does
        // not show an earlier picture.
        release_surface(*pictures[i]);
        if (use(status)) *pictures[i] = picture_from_block(block, pictureNames[i]);
    }

    // Checks the file as a whole, which also covers the picture blocks that are not read when kept
    // pictures are used. Damage found this late still leaves a fully built lake behind the result.
    if (datafile_verify_checksum(lake_disk_path(path).c_str()) != 0) damaged = true;
    if (g_deviceCaps.zTestOn) build_render_data();
    return damaged ? LAKE_READ_DAMAGED : LAKE_READ_OK;
}

// In the DOS code pages 437 and 850 the byte 0x94 is an o with two dots, so the text compared is
// the Finnish word for "unnamed". The first call then puts the trimmed Finnish name in its place;
// once that differs, later calls return it directly.
const char* lake::display_name() {
    if (std::strcmp(info.identity, "Nimet\x94n") == 0) {
        text_copy_cut(info.identity, stringsFi.name, LAKE_TEXT_SIZE - 1);
        text_trim(info.identity, true, " \r\n\t");
    }
    return info.identity;
}

// The position is set first, so that deferred sounds start with the listener already in its new
// place.
void lake::update_sound_listener(int32_t x, int32_t z) {
    soundEmitters.setListener(x, z);
    soundEmitters.startDeferredKinds();
}

// Handles at most one message a call and deletes it at the end. The result is 0 whether or not
// there was one.
int lake::handle_messages() {
    RouterMessage* message = popMessage();
    if (!message) return 0;
    switch (message->type()) {
    case 0: {
        auto* task = static_cast<ThreadTask*>(message->pointer);
        // The pointer is looked up in routeTasks before it is used, because a task that has left
        // the list may already be deleted. The wait lets the thread finish before its task is
        // freed.
        if (task && routeTasks.indexOf(task) >= 0) {
            task->waitDone(1);
            routeTasks.remove(task);
            delete task;
        }
        break;
    }
    case 1: {
        // A newer request of the same human stops its older searches.
        for (int32_t i = 0; i < routeTasks.count; ++i) {
            auto* running = static_cast<ThreadTask*>(routeTasks.itemAt(i));
            if (!running->done && running->arg(ROUTE_ARG_REQUESTER) == message->sender())
                running->stop = 1;
        }
        // The sender goes along as the requester, which is what the loop above compares when the
        // same human asks again.
        const int32_t request[8] = {
            message->words[3], message->words[4], message->words[5], message->words[6],
            message->sender(), message->words[7], message->words[8], 1};
        ThreadTask* task = route_task_create(this, request);
        if (task->start() != 0) {
            // No thread: the human hears "no route" rather than waiting for good.
            route_post_answer(this, message->sender(), message->words[7], nullptr);
            delete task;
        } else {
            // Listed once it has started, so stop_route_tasks() never waits for a thread that did
            // not begin.
            routeTasks.append(task);
        }
        break;
    }
    default: {
        char line[64];
        std::snprintf(line, sizeof line, "%s %d\n", "Unknown message received by lake:", clientId);
        debug_log_write(line);
        break;
    }
    }
    delete message;
    return 0;
}

// Takes the first task until the list is empty, and removes each before deleting it, so the list
// holds no freed pointer. A task that is already done is deleted without a wait; another is told
// to stop, then polled every 5 ms, at first with a limit and then without one.
void lake::stop_route_tasks() {
    while (routeTasks.count > 0) {
        debug_log_line("Thread still running!!");
        auto* task = static_cast<ThreadTask*>(routeTasks.itemAt(0));
        routeTasks.removeAt(0);
        if (!task->done) {
            task->stop = 1;
            // The route thread reads this lake: wait for it however long it
            // takes rather than free what it reads.
            if (!task->waitDone(kRouteStopPollMs, 2000)) {
                debug_log_line("Error: ~Lake() - Route thread did not end in time!");
                task->waitDone(kRouteStopPollMs);
            }
        }
        delete task;
    }
}

// Models are freed through destroy(), so the ground shadows must give up theirs before the vector
// is cleared.
void lake::free_models() {
    for (LakeModelSlot& slot : models) {
        delete_model(slot.model);
        slot = LakeModelSlot();
    }
    for (GroundShadowEntry& e : groundShadows)
        delete_model(e.shadow);
    groundShadows.clear();
    footprints.clear();
}

// Gathering comes first, while meshes, pictures and fish are still in place. What it takes is
// cleared from the lake's members, so the releases below pass over it; when it returns null they
// free everything themselves.
lake::~lake() {
    lake_kept_work_lake_gone(gather_built_work());
    if (ambience.ramp && g_gameTimer) g_gameTimer->remove(ambience.ramp);
    ambience.ramp = 0;
    delete_model(ambience.flakeModel);
    if (smoke) {
        smoke_free(smoke);
        delete smoke;
        smoke = nullptr;
    }
    free_scenery();
    startAreas.clear();
    powerLines.clear();
    // The searches read this lake, so their threads must have ended before the areas and the map
    // are freed below.
    stop_route_tasks();
    free_movables();
    free_models();
    delete_model(movableShadowMesh);
    for (TextureWrapper*& surface : terrainSurfaces)
        release_surface(surface);
    free_areas();
    map.reset();
    release_surface(mapPicture);
    release_surface(depthPicture);
    release_surface(scaledMapPicture);
    release_surface(scaledDepthPicture);
    release_surface(nightTexture);
    release_surface(lightTexture);
    for (obj_3d*& model : lightCircleModels)
        delete_model(model);
    for (TextureWrapper*& surface : lightCircleTextures)
        release_surface(surface);
    delete_model(viewLines);
    soundEmitters.destroyPlaying();
    // Another lake may have become the current one by now, and its pointer must stay.
    if (g_lake == this) g_lake = nullptr;
    MessageRouter::unregisterClient(this);
}

// The key covers what the kept results depend on: the file's path, size and hash, the folders, the
// terrain mode, the snow, the render set-up and the slot models. A file that cannot be read or is
// over the size limit frees the kept work and leaves this lake without a key.
void lake::take_kept_work(const char* path) {
    workKeyed_ = false;
    workChanged_ = false;
    std::vector<uint8_t> bytes;
    const std::string disk = path[0] ? lake_disk_path(path) : std::string();
    if (disk.empty() || !file_read_all(disk.c_str(), kKeptLakeFileBytes, &bytes)) {
        lake_kept_work_free();
        return;
    }
    LakeWorkKey key;
    key.diskPath = disk;
    key.fileSize = bytes.size();
    key.fileHash = lake_work_hash(bytes.data(), bytes.size());
    key.installation = installation_folder();
    key.dataCache = data_cache_path();
    key.terrainMode = terrainTextureMode;
    // Snow values 1 and 2 count as the same here, as they do when the object models and tree walls
    // are built.
    key.snowyScenery = snowValue == 1 || snowValue == 2 ? 1 : 0;
    // Bit 1 stands for a device and bit 2 for the z test, so both together give 3.
    // gather_built_work() reads bit 1 back.
    key.renderData = (g_d3dDevice ? 1 : 0) | (g_deviceCaps.zTestOn ? 2 : 0);
    // Each hash feeds the next, so the same models in other slots give another key. An empty slot
    // adds an empty name and its scale.
    uint64_t modelsHash = 0;
    for (const LakeModelSlot& slot : models) {
        const char* name = slot.model ? slot.model->fileName : "";
        modelsHash = lake_work_hash(name, std::strlen(name), modelsHash);
        modelsHash = lake_work_hash(&slot.scale, sizeof slot.scale, modelsHash);
    }
    key.slotModels = modelsHash;
    // The lookup needs the key, so it comes before the move. The key is stored even if nothing was
    // found, since this lake's own work can then be handed on.
    kept_ = lake_kept_work_take(key);
    workKey_ = std::move(key);
    workKeyed_ = true;
}

// The meshes still point at the camera of the lake that built them, so each is pointed at this
// lake's before it joins the list. Clearing the vector leaves the list as the one holder.
void lake::adopt_kept_meshes(List* list, std::vector<obj_3d*>& meshes) {
    for (obj_3d* mesh : meshes) {
        mesh->viewCamera = &viewCamera;
        list->append(mesh);
    }
    meshes.clear();
}

// Every test that can refuse comes before the first pointer is moved, so a null result leaves the
// lake whole. Fish tables are the exception: when they do not fit, they are left out and the rest
// is still kept.
std::unique_ptr<LakeKeptWork> lake::gather_built_work() {
    if (!workKeyed_ || workChanged_ || !lake_kept_work_alone()) return nullptr;
    const size_t n = areaLists.size();
    if (n == 0 || areas.size() != n) return nullptr;
    for (const LakeAreaLists& lists : areaLists)
        if (!lists.terrain) return nullptr;
    // The terrain as its load built it: a load with render data left every
    // mesh with faces drawn from them.
    if (workKey_.renderData & 1)
        for (const LakeAreaLists& lists : areaLists)
            if (!lists.terrain->renderDataPresent && lists.terrain->faceCount > 0) return nullptr;

    auto work = std::make_unique<LakeKeptWork>();
    work->key = workKey_;
    work->areas.resize(n);
    // Walks the nodes between the list's head and tail markers, copies the mesh pointers out, then
    // empties the list so that the lake no longer holds them.
    auto take_list = [](List& list, std::vector<obj_3d*>& out) {
        for (ListNode* node = list.head->next; node != list.tail; node = node->next)
            out.push_back(static_cast<obj_3d*>(node->item));
        list.clear();
    };
    for (size_t a = 0; a < n; ++a) {
        LakeKeptWork::Area& kept = work->areas[a];
        LakeAreaLists& lists = areaLists[a];
        kept.x0 = areas[a].x0, kept.x1 = areas[a].x1;
        kept.y0 = areas[a].y0, kept.y1 = areas[a].y1;
        kept.terrain = lists.terrain;
        lists.terrain = nullptr;
        take_list(lists.meshListA, kept.treeWalls);
        take_list(lists.meshListB, kept.distantLayers);
    }
    work->terrainKept = work->treeWallsKept = work->distantLayersKept = true;
    work->mapPicture = mapPicture;
    work->depthPicture = depthPicture;
    work->scaledMapPicture = scaledMapPicture;
    work->scaledDepthPicture = scaledDepthPicture;
    // Cleared so that the destructor does not release surfaces that now belong to the kept work.
    mapPicture = depthPicture = scaledMapPicture = scaledDepthPicture = nullptr;
    work->mapScaleX = mapScaleX;
    work->mapScaleY = mapScaleY;
    work->picturesKept = true;
    // The weight tables are kept if the populations are still the ones loaded, in the same order.
    // Comparing pointers first also matters for the copy below: an entry of loadedPopulations_ is
    // followed once it has matched a living population.
    bool sameFish = fish.populations.size() == loadedPopulations_.size();
    for (size_t i = 0; sameFish && i < loadedPopulations_.size(); ++i)
        sameFish = fish.populations[i].get() == loadedPopulations_[i];
    if (sameFish) {
        work->fishTables.resize(loadedPopulations_.size());
        for (size_t i = 0; i < loadedPopulations_.size(); ++i) {
            FishWeightTables& t = work->fishTables[i];
            std::memcpy(t.tables, loadedPopulations_[i]->weightTables, sizeof t.tables);
            std::copy_n(loadedPopulations_[i]->weightCounts, 3, t.counts);
        }
        work->fishKept = true;
    }
    return work;
}

// Argument 1 is the weather on the way in and the lake on the way out, so all arguments are read
// before it is overwritten. It becomes 0 if the memory for the lake object cannot be had.
int32_t lake_build_task(ThreadTask* task) {
    const char* path = reinterpret_cast<const char*>(task->arg(0));
    const auto* weather = reinterpret_cast<const WeatherState*>(task->arg(1));
    const auto* percentages = reinterpret_cast<const uint8_t*>(task->arg(2));
    const auto heading = static_cast<int32_t>(task->arg(3));
    lake* built = new (std::nothrow) lake(path, task, weather, percentages, heading);
    task->args[1] = reinterpret_cast<intptr_t>(built);
    return 0;
}

// Returns a new 16-bit picture that the caller must take over, or null when the data is too short,
// the header is not readable, there is no pixel memory or the depth is neither 8 nor 24.
pcx* lake_picture_decode(const uint8_t* data, size_t size, const char* name) {
    if (!data || size <= static_cast<size_t>(VISUAL_PICTURE_MIN_BLOCK)) return nullptr;
    PcxHeader header;
    if (pcx_read_header(data, size, "map.pcc", &header) != 0) return nullptr;
    auto* picture = new pcx;
    picture->create_virtual(header.width, header.height, name, 16);
    if (!picture->data()) {
        delete picture;
        return nullptr;
    }
    const uint8_t* body = data + PCX_HEADER_SIZE;
    const size_t bodySize = size - PCX_HEADER_SIZE;
    if (header.depth == 8) {
        // An 8-bit PCX keeps its palette at the end of the file, so this step gets the whole data
        // and not just the body. It must come before the decoding, which turns palette indexes
        // into 16-bit pixels: 256 by 256 pixels fill 131072 bytes.
        pcx_palette_from_tail(data, static_cast<int64_t>(size), picture);
        picture->decode_8bit(body, bodySize, picture->data(), 16, picture->pixel_count() * 2,
                             PCX_ALPHA_NONE);
    } else if (header.depth == 24) {
        // Set before the pixels are decoded, as a 24-bit picture has no palette step.
        picture->keyColour = PCX_DEFAULT_KEY;
        picture->decode_24bit(body, bodySize, picture->data(), picture->pixels.size(), 16);
    } else {
        delete picture;
        return nullptr;
    }
    return picture;
}
