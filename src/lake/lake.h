#pragma once
// lake: the world of one game, everything on and under the ice of one lake
// file. The game loader builds it on a worker thread (lake_build_task), polls
// the build's progress and frees it when the game ends. Once built it is the
// router's client 0x20000 and answers route requests.
//
// Lake coordinates: (x, y) in lake units, 600 to a map block; the 3D vertex
// of a point at height h is (x, -h, -y).

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "core/list.h"
#include "core/message_router.h"
#include "lake/lake_file.h"
#include "lake/lake_fish.h"
#include "lake/lake_fish_map.h"
#include "lake/lake_kept_work.h"
#include "lake/lake_map.h"
#include "lake/lake_scenery.h"
#include "lake/lake_view.h"
#include "lake/lake_weather.h"
#include "lake/objinfo.h"
#include "lake/power_line.h"
#include "lake/route_task.h"
#include "lake/start_area.h"
#include "render/camera.h"
#include "sound/sound_emitters.h"
#include "tackle/tackle_box.h"

class LakeGame;
struct SmokeEmitter;
class Hier_obj;
class ThreadTask;
class TextureWrapper;
class obj_3d;
struct obj_vertex;
struct TerrainPlan;
class TerrainPoints;
class pcx;
struct WeatherState;

constexpr int32_t LAKE_MODEL_SLOTS = 251;
constexpr int32_t LAKE_CACHE_ENTRIES = 500; // ground shadows and footprints each
constexpr int32_t LAKE_TERRAIN_TEXTURES = 26;
constexpr int32_t LAKE_AREA_BLOCKS = 10;
constexpr int32_t LAKE_AREA_SPAN = 12 * LAKE_BLOCK_SIZE; // neighbours overlap by two blocks
// Face groups of an area's terrain: its last column of blocks, which the
// area to the right draws again after it, and the rest of its last row,
// which the area below draws again after it.
constexpr uint8_t TERRAIN_GROUP_RIGHT_RING = 1;
constexpr uint8_t TERRAIN_GROUP_LOWER_RING = 2;
constexpr int32_t LAKE_LURE_PERCENTAGES = 48 * 33;
constexpr int32_t LAKE_CAR_SLOT = 200;
constexpr int32_t AREA_FAR = 0x400;
// The view mark of the small objects a far area hides.
constexpr int32_t DISTANT_LAYER_MARK = 0x20;

// Read results of lake::read_lake_file.
constexpr int LAKE_READ_OK = 0;
constexpr int LAKE_READ_FAILED = 1;
constexpr int LAKE_READ_DAMAGED = 2;

// The object models of a lake, slots 0..250.
struct LakeModelSlot {
    obj_3d* model = nullptr;
    float scale = 1.0f;
    int32_t record[3] = {0, 0, 0}; // the objects file's id, then 0, 0
};

struct GroundShadowEntry {
    obj_3d* model = nullptr; // the slot model it was made for
    int32_t heading = 0;
    obj_3d* shadow = nullptr;
};

struct FootprintTriangle {
    int32_t p[3][3]; // lake x offset, lake y offset, height
};

struct FootprintEntry {
    obj_3d* model = nullptr;
    int32_t heading = 0;
    std::vector<FootprintTriangle> triangles;
    // The triangles' bounds as offsets: min x, min y, max x, max y.
    int32_t box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

// One area of 10 x 10 blocks; its rectangle covers twelve.
struct LakeArea {
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    uint8_t visible = 1; // 0 out of view, 1 in view, 2 came into view this frame
    int32_t directionFlags = 0;
};

// One drilled hole, kept in its area's hole list for the lake's life.
struct LakeHole {
    int32_t x = 0, y = 0;
    int32_t time = 0;     // game ms of drilling
    int32_t occupied = 0; // 1 while someone fishes here
    int32_t kind = 2;     // 2 the 4-inch hole, 4 the 6-inch one
    int32_t fishCount = 0;
};

struct LakeHoleSpot {
    int32_t x = 0, y = 0;
    int32_t handle = -1;
};

// Hole handle: (area << 16) | position in the area's hole list; -1 none.
constexpr int32_t NO_HOLE = -1;

// Ice-object types the people code passes.
constexpr int32_t ICE_FOOTPRINT = 0;
constexpr int32_t ICE_FOOTPRINT_2 = 1;
constexpr int32_t ICE_HOLE_SMALL = 2;
constexpr int32_t ICE_HOLE_SMALL_CHIPS = 3;
constexpr int32_t ICE_HOLE_BIG = 4;
constexpr int32_t ICE_HOLE_BIG_CHIPS = 5;
constexpr int32_t ICE_BLOOD = 9;
constexpr int32_t ICE_BLUE_MARK = 12;
constexpr int32_t ICE_TARGET_GREEN = 14;
constexpr int32_t ICE_TARGET_RED = 15;
constexpr int32_t ICE_HOLE_SMALL_SHALLOW = 16;
constexpr int32_t ICE_HOLE_BIG_SHALLOW = 17;
// An area keeps at most this many ice objects before its oldest footprint goes.
constexpr int32_t ICE_OBJECTS_PER_AREA = 40;
// Fish marks come with every big catch, also in a host's messages; an area
// keeps this many and its oldest one goes, so that they cannot grow without
// end as holes can.
constexpr int32_t ICE_FISH_MARKS_PER_AREA = 100;

// The arrow that shows where the player's person walks: state 0 none, 1 the
// red arrow, 2 the green one.
struct WalkTargetMark {
    int32_t state = 0;
    int32_t x = 0, y = 0;
    objinfo* object = nullptr;
};

// A route waypoint; flag 1 marks where a route from a blocked start leaves it.
struct RouteWaypoint {
    int32_t x = 0, y = 0;
    int32_t flag = 0;
};

// Per area: its number, its distance from the camera (the sort key) and the
// fish lists of the area.
class MapBlockDistance : public sortable {
public:
    explicit MapBlockDistance(int32_t area) : area(area) {}
    double realKey() override { return distance; }

    int32_t area = 0;
    float distance = 0.0f;
    List populations;
    List stimuli;
    List viewListA;
    List viewListB;
};

// Batch kinds from this one up are ground shadows: the kind less this is
// the shadow entry.
constexpr int32_t SHADOW_BATCH_BASE = 1000;
// Batch kinds from this one up to the shadows are marks on the ice: the kind
// less this is the model slot.
constexpr int32_t ICE_BATCH_BASE = 500;

// A render batch of an area: the visible placed objects of one model slot,
// drawn with one instanced draw of the slot model from a render buffer of
// their world matrices (count of them; the buffer has room for capacity).
struct AreaBatch {
    int32_t kind = 0;
    int32_t count = 0;
    int32_t handle = -1; // render-handle table entry, -1 none
    int32_t capacity = 0;
};

// What one area owns besides its record.
struct LakeAreaLists {
    List placedObjects; // objinfo*
    List movables;
    List iceObjects;
    List holes;
    // The occupied holes of the hole list (position and handle), the
    // obstacles the route tests walk; kept under the obstacle lock, sorted by
    // x so that a test looks only at the holes of its x range.
    std::vector<LakeHoleSpot> occupiedHoles;
    List meshListA;
    List meshListB;
    List renderBatches; // AreaBatch*
    // The placed-object count the batches were filled for; -1 when they
    // must be filled again (marks on the ice or a cached shadow changed).
    int32_t batchedPlacedCount = -1;
    std::unique_ptr<MapBlockDistance> distance;
    obj_3d* terrain = nullptr;
    obj_3d* powerLineMesh = nullptr;
};

class lake : public MessageClient {
public:
    // Builds the whole lake (progress into the task's progress when given),
    // then registers as router client 0x20000. An empty path gives a blank
    // 20 x 20 lake.
    lake(const char* path, ThreadTask* task, const WeatherState* weather,
         const uint8_t* lurePercentages, int32_t lightHeading);
    ~lake() override;

    int processMessage() override { return handle_messages(); }
    int handle_messages();

    int read_lake_file(const char* path, int terrainMode);
    const char* display_name();
    bool is_slippery_ice() const;
    // The weather the lake follows: the game's, else the one it was built with.
    const WeatherState* current_weather() const;
    // The animation states of the game's people within the square of
    // half-size halfSize around the point; their number.
    int32_t people_states_near(int32_t x, int32_t y, int32_t halfSize,
                               std::vector<int32_t>* states) const;

    // ---- block map and areas ----
    int create_block_map(const char* depthFile, const char* typeFile, int32_t width,
                         int32_t height);
    int create_areas(int32_t mapWidth, int32_t mapHeight);
    int32_t area_at(int32_t x, int32_t y) const;
    // The first area with x0 < x <= x1 and y0 < y <= y1; -1 none.
    int32_t area_containing(int32_t x, int32_t y) const;
    int update_area_visibility();
    int refresh_visible_areas();
    int is_water(int32_t x, int32_t y) const;
    int is_shore(int32_t x, int32_t y) const;
    int depth_at(int32_t x, int32_t y, bool interpolate) const;
    int32_t area_count() const { return static_cast<int32_t>(areas.size()); }

    // ---- objects ----
    void load_object_models(bool snow);
    int add_obstacle_footprint(objinfo* object);
    int add_ground_shadow(objinfo* object, int32_t heading);
    int shadow_slope(int32_t heading, const objinfo* object, int32_t entry, int32_t* tiltX,
                     int32_t* tiltZ);
    // Places a new object into its area with its shadow and footprint; false
    // (object deleted) when no area holds it. group is the area tried first.
    bool place_object(objinfo* object, int32_t group);
    int32_t find_objects_in_rect(List* out, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                 int32_t kind);
    int clear_start_area_objects();
    obj_3d* slot_model(int32_t kind) const;

    // ---- ice objects and holes ----
    // Marks on the ice (types above); 0, or -1 for a type without a model or
    // a footprint the slippery ice refuses.
    int add_ice_object(int32_t x, int32_t y, int32_t heading, int32_t tiltA, int32_t tiltB,
                       int32_t type, bool notify, objinfo** out);
    int remove_ice_object(int32_t x, int32_t y, int32_t type);
    void list_ice_objects(List* out);
    int clear_ice_objects();
    int add_hole(int32_t x, int32_t y, int32_t kind, int32_t firstArea);
    int32_t find_hole(int32_t x, int32_t y);
    LakeHole* hole_record(int32_t handle);
    bool hole_is_big(int32_t handle);
    int hole_position(int32_t handle, int32_t* x, int32_t* y);
    int hole_occupied(int32_t handle);
    int occupy_hole(int32_t handle);
    int release_hole(int32_t handle);
    // 0 someone is busy here or the hole is taken, 1 free to fish, 2 blocked.
    int check_hole_spot(int32_t x, int32_t y, int32_t ownHole);
    int count_people_near(int32_t x, int32_t y, int32_t* standing);
    bool in_start_area(int32_t place, int32_t x, int32_t y) const;
    int set_target_mark(int32_t x, int32_t y);
    int set_target_mark_alt(int32_t x, int32_t y);
    int clear_target_mark();

    // ---- movables: people, animals and what they carry ----
    int32_t mov_add(obj_3d* own, obj_3d* shadow, Hier_obj* animated, int32_t heightOffset);
    int mov_remove(int32_t handle);
    int mov_update(int32_t handle, int32_t x, int32_t y, int32_t z, int32_t heading, int32_t tiltA,
                   int32_t tiltB);
    int mov_set_height_offset(int32_t handle, int32_t offset);
    int mov_set_light(int32_t handle);
    int mov_wait_for_hole(int32_t hole, int32_t handle, void (*callback)(void*), void* argument);
    objinfo* movable(int32_t handle);
    void free_movables();
    // Hands the camera to every model of the lake.
    void set_camera(camera* view);
    void scenery_set_camera(camera* view);

    // ---- the lake view ----
    void set_view(camera* view);
    bool update_object_visibility(camera* view, int32_t area, bool movingOnly,
                                  uint8_t changedKinds[22], uint8_t shadowChanges[22]);
    void draw_sky(const int32_t* lightDirection);
    void draw_shore_pass(const int32_t* lightDirection);
    void draw_night_overlay(bool withSpot, int32_t spotX, int32_t spotY, int32_t radius);
    int32_t build_light_cone(float alpha, int32_t radius, int32_t segments);
    void create_area_buffers(int32_t area, int32_t level);
    void free_area_buffers(int32_t area);
    // Whether a placed object is drawn from its area's batches: a plain slot
    // model that carries no light and makes no smoke, on a lake ready to
    // draw with batches on.
    bool drawn_in_batch(const objinfo* o) const;
    // Fills the area's batches from its visible placed objects.
    void fill_area_batches(int32_t area);
    // The instanced draws of the area's batches of model slots below
    // LAKE_MODEL_SLOTS, and of its batches of ground shadows (kind
    // SHADOW_BATCH_BASE + the shadow entry).
    int draw_area_batches(int32_t area, const int32_t* lightDirection);
    int draw_shadow_batches(const int32_t* lightDirection, int32_t area);
    // The instanced draws of the area's batches of marks on the ice.
    int draw_area_ice_batches(int32_t area, const int32_t* lightDirection);
    // The batches of kinds base .. base + LAKE_MODEL_SLOTS - 1 (model slots).
    int draw_slot_batches(int32_t area, const int32_t* lightDirection, int32_t base);
    uint8_t batchDrawing = 1; // 0 draws every placed object on its own
    // 0 draws the blocks two areas share in both, as the first frames did.
    uint8_t terrainSharedOnce = 1;

    // ---- drawing objects ----
    int draw_area_objects(List* list, const int32_t* lightDirection, List* lights, List* smoke);
    int draw_object_shadows(List* list, const int32_t* lightDirection, int32_t viewFilter);
    int draw_light_glows(List* list);
    int draw_mesh_list(List* list, const int32_t* lightDirection);
    // The area's distant layer: the meshes its direction flags let show.
    int draw_area_meshes_by_direction(int32_t area, const int32_t* lightDirection);
    // The face groups of an area's terrain that the areas drawn after it
    // draw again this frame (bits of obj_3d::skippedGroups).
    uint32_t terrain_groups_drawn_later(int32_t area) const;
    void draw_arrow_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         const int32_t* lightDirection, int32_t kind);
    void draw_route_lines(const int32_t* lightDirection);

    // ---- weather particles, wind and ambience ----
    void set_precipitation(int32_t kind, bool ramp);
    void draw_lake_particles();
    // The hole view's screen-space flakes at that opacity (0..1).
    void draw_screen_particles(float alpha);
    void update_wind();
    void update_wind_sounds();
    void update_crowd_sound();
    void update_smoke_wind();
    void draw_smoke_sources(List* list);
    // The four ambience steps of a frame.
    void update_ambience();

    // ---- scenery built at load ----
    void build_sky_domes();
    obj_3d* make_sky_dome(const char* format, int32_t perRow, int32_t segments, int32_t rows,
                          int32_t rings, int32_t size, int32_t u, int32_t v);
    void load_line_models();
    // Tree walls go into each area's tree list (meshListA).
    void build_tree_walls(bool snowy);
    void build_power_lines();
    // Each area's distant layer (meshListB): per kind of the small objects a
    // far area hides (view mark DISTANT_LAYER_MARK), two merged meshes of
    // every other one of them, so that seen along one axis a far area shows
    // half of them in one draw and seen aslant both halves.
    void build_distant_layers();
    // The line's count wire points, each (x, y, -height).
    int power_line_endpoints(const PowerLine& line, int32_t count, obj_vertex* out);
    void add_wire(const obj_vertex& p, const obj_vertex& q);
    void add_cable_piece(int32_t area, const obj_vertex& a, const obj_vertex& b, double u0,
                         double u1, double span, const obj_vertex& p, const obj_vertex& q);
    void free_scenery();

    // ---- start spots, free spots and routes ----
    bool start_area_centre(int32_t place, LakePoint* out);
    int random_start_spot(int32_t place, LakePoint* out, int32_t* heading);
    bool is_free_spot(int32_t x, int32_t y, int32_t ignoreHole);
    bool segment_is_clear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ignoreHole);
    // The same test for a caller that holds the obstacle lock (shared).
    bool segment_is_clear_locked(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                 int32_t ignoreHole);
    int find_free_spot_near(int32_t x, int32_t y, int32_t* outX, int32_t* outY, int32_t ignoreHole,
                            int32_t startDistance);
    bool nearest_hole(int32_t x, int32_t y, int32_t radius, int32_t* outX, int32_t* outY);
    // A new waypoint list from start to target (empty when none); kind 0 a
    // request, 1 a sub-route, 2 a route out of a blocked start.
    List* find_route(RouteWaypoint start, RouteWaypoint target, ThreadTask* task, int kind);

    // ---- terrain ----
    int build_terrain(int mode);
    int build_area_terrain(int32_t sx, int32_t sy, obj_3d* mesh, LakeArea* area, bool simpleWater);
    // The same from the plans of the area and of the areas to the right and
    // below (null where there is none).
    int build_area_terrain(int32_t sx, int32_t sy, obj_3d* mesh, LakeArea* area, bool simpleWater,
                           const TerrainPlan* plan, const TerrainPlan* right,
                           const TerrainPlan* lower);
    int emit_merged_rect(obj_3d* mesh, int32_t* faces, int32_t x0, int32_t x1, int32_t y0,
                         int32_t y1, int kind);
    // The same into the mesh of the point index, whose corners it finds.
    int emit_merged_rect(TerrainPoints* points, int32_t* faces, int32_t x0, int32_t x1,
                         int32_t y0, int32_t y1, int kind);
    void build_render_data();

    // ---- view preparation ----
    void mark_area_silhouettes();
    void build_scaled_maps();

    // ---- start places (pairs: start area 2n, clearing zone 2n + 1) ----
    int32_t startPlaceCount() const { return start_place_count(startAreas); }
    const StartArea* startArea(int32_t place) const { return start_place_area(startAreas, place); }
    const StartArea* clearingZone(int32_t place) const {
        return start_place_clearing(startAreas, place);
    }

    // ---- sound ----
    // The view's sound step: the listener follows the viewpoint.
    void update_sound_listener(int32_t x, int32_t z);
    SoundEmitters soundEmitters;
    uint8_t soundEmittersEnabled = 1; // cleared while a race runs to its end behind a menu

    // ---- lake file facts ----
    LakeInfoBlock info;
    LakeStrings stringsFi;
    LakeStrings stringsEn;
    uint8_t gameTypes[GAME_TYPE_COUNT] = {};
    int32_t saveCounter[2] = {0, 0};
    int32_t depthTable[DEPTH_TABLE_SIZE] = {};
    VisualMapInfo visualMap;
    double mapScaleX = 1.0, mapScaleY = 1.0;
    StartAreaList startAreas;
    float startSpotFractions[4] = {0.0f, 1.0f, 0.0f, 1.0f}; // x from, x to, y from, y to

    // ---- block map, areas, terrain ----
    std::unique_ptr<LakeMap> map;
    int32_t xExtent = 0, yExtent = 0;
    int32_t areasX = 0, areasY = 0;
    std::vector<LakeArea> areas;
    std::vector<LakeAreaLists> areaLists;
    TextureWrapper* terrainSurfaces[LAKE_TERRAIN_TEXTURES] = {};
    int32_t terrainSlots[LAKE_TERRAIN_TEXTURES] = {};
    uint8_t renderReady = 0;

    // ---- objects ----
    LakeModelSlot models[LAKE_MODEL_SLOTS];
    std::vector<GroundShadowEntry> groundShadows;
    std::vector<FootprintEntry> footprints;
    std::vector<PowerLine> powerLines;
    int32_t lightHeading = 0;

    // ---- view ----
    camera viewCamera;
    camera* activeCamera = nullptr;         // the camera of the last set_view
    int32_t cameraX = 0, cameraZ = 0;       // lake position of the camera: (x, -z)
    int32_t cameraYaw = 0, cameraPitch = 0; // tenths of a degree
    double halfFieldOfView = 0.5;           // radians
    int32_t viewBounds[4] = {-2000000000, -2000000000, 2000000000,
                             2000000000}; // left, top, right, bottom
    uint8_t sortedDrawing = 0;
    uint8_t viewSet = 0;
    float rememberedCamera[3] = {-1000.0f, -1000.0f, -1000.0f};
    LakePoint viewCorners[4];
    obj_3d* movableShadowMesh = nullptr;
    TextureWrapper* movableShadowTexture = nullptr; // the mesh's slot 0
    TextureWrapper* nightTexture = nullptr;
    TextureWrapper* lightTexture = nullptr;
    TextureWrapper* lightCircleTextures[15] = {};
    obj_3d* lightCircleModels[30] = {};
    obj_3d* viewLines = nullptr; // the view frame: its ten points placed by set_view
    TextureWrapper* mapPicture = nullptr;
    TextureWrapper* depthPicture = nullptr;
    TextureWrapper* scaledMapPicture = nullptr;
    TextureWrapper* scaledDepthPicture = nullptr;
    LakeScenery scenery;
    LakeViewState view;
    LakeRouteSlot routeSlots[4];
    LakeAreaPointer areaPointer;
    LakeWeatherState ambience;
    SmokeEmitter* smoke = nullptr; // none unless one is handed in
    // Kept for the old name: the precipitation kind is ambience.kind.
    uint8_t precipitation = 0;

    // ---- fish ----
    // Populations, feeding areas, the nine bite curves, the season the game
    // sets (fish.month, fish.day, fish.hour) and the fish cycle.
    LakeFishMap fishMap{this};
    LakeFish fish{&fishMap};
    TackleBox referenceTackle;
    // The 48 x 33 lure percentages the reference tackle was set from; every
    // human that joins the lake sets its own tackle box from them.
    uint8_t lurePercentages[LAKE_LURE_PERCENTAGES] = {};
    // The game-start roll of every population's preferences: day mood, bait
    // ratings and the best appeal among the reference tackle's lures.
    void roll_fish_preferences();

    void check_bite(const TackleSetup& setup, BiteResult* result) {
        fish.check_bite(setup, result);
    }
    double bite_chance_near(const TackleSetup& setup, BiteResult* result) {
        return fish.bite_chance_near(setup, result);
    }
    void top_species(int32_t out[8]) const { fish.top_species(out); }
    int random_water_point(FishPoint* point) const { return fish.random_water_point(point); }
    int random_water_point_near(FishPoint* point, int32_t x, int32_t y, int32_t inner,
                                int32_t size) const {
        return fish.random_water_point_near(point, x, y, inner, size);
    }
    // A water point inside a game area, or with none given inside the
    // current area of the lake's game; -1 when none is found.
    int random_point_in_game_area(FishPoint* point, const int32_t (*corners)[2]) const;

    // ---- ice objects, holes, movables ----
    WalkTargetMark targetMark;
    List movableObjects; // objinfo*, in order of registration
    int32_t movableCounter = 0;
    // Guards the areas' placed-object, ice-object and hole lists and the
    // holes' occupation: route threads read them while the game thread adds
    // and occupies. Writers hold it exclusively, route tests shared.
    mutable std::shared_mutex obstacleLock;

    // ---- routes, game and build links ----
    List routeTasks;                              // ThreadTask*
    LakeGame* game = nullptr;                     // what the lake reads of its game
    uint8_t playStarted = 0;                      // set when the game's countdown ends
    int32_t specialPointX = 0, specialPointZ = 0; // the ambience point of cups of type 13
    const WeatherState* weather = nullptr;
    ThreadTask* buildTask = nullptr;
    int32_t snowValue = 0;

    // Writes the build's progress (0..100) while the build runs.
    void set_progress(double value);

private:
    void build(const char* path, const uint8_t* lurePercentages);
    // The work a freed load of the same lake kept, taken before the file
    // is read (any other lake's kept work is freed there).
    void take_kept_work(const char* path);
    // At teardown: the built lake-only work, taken out of the lake for the
    // process's keeping, when it is still as the load built it and no other
    // lake is alive; otherwise null.
    std::unique_ptr<LakeKeptWork> gather_built_work();
    void adopt_kept_meshes(List* list, std::vector<obj_3d*>& meshes);
    void reset_state();
    void load_shared_textures(int terrainMode);
    void make_light_circles();
    void free_areas();
    void free_models();
    void stop_route_tasks();
    void read_objects_block(const std::vector<uint8_t>& block);
    template <class BoxTest, class TriangleTest, class HoleTest>
    bool obstacle_hit(const int32_t* near, int32_t n, int32_t ignoreHole, int32_t holeMinX,
                      int32_t holeMaxX, BoxTest box, TriangleTest triangle, HoleTest hole);
    // Reading step 14: the fish blocks into the lake's populations and
    // feeding areas, with the per-lake cache (progress 60 to 85).
    void load_fish_data(const char* path, bool* damaged);

    int32_t terrainTextureMode = 2;

    // Set while the constructor builds; work built again after it (a
    // terrain, scenery or map rebuild) is not kept.
    bool building_ = false;
    bool workChanged_ = false;
    bool workKeyed_ = false;
    LakeWorkKey workKey_;
    std::unique_ptr<LakeKeptWork> kept_;
    // The fish populations as loaded, whose weight tables are kept.
    std::vector<const FishPopulation*> loadedPopulations_;
};

// The lake of the running game; null outside a game.
extern lake* g_lake;

// Body of the lake build worker (ThreadTask::initLakeLoad): arguments [0]
// the lake file path, [1] the game's WeatherState or null, [2] the 48 x 33
// lure percentages or null, [3] the light heading in degrees. The built lake
// is stored in argument [1] (null when memory ran out).
int32_t lake_build_task(ThreadTask* task);

// Test hook: while set, every progress value a lake build writes is also
// handed to the observer (on the build's thread).
using LakeProgressObserver = void (*)(double progress);
void lake_set_progress_observer(LakeProgressObserver observer);
// Forgets what the process keeps from earlier lake loads (the content path
// index), so the next load is the first of a new process.
void lake_load_forget_process_caches();

bool lake_is_road_spot(int32_t x, int32_t y);
// The map-picture frame of a lake, with its scales.
struct VisualMapFrame {
    VisualMapInfo info;
    double scaleX = 1.0, scaleY = 1.0;
};
bool visual_map_world_to_map(const VisualMapFrame& frame, int32_t x, int32_t y, int32_t* px,
                             int32_t* py, bool scaled);
bool lake_world_to_map(int32_t x, int32_t y, int32_t* px, int32_t* py, bool scaled);
bool lake_map_to_world(int32_t px, int32_t py, bool scaled, int32_t* x, int32_t* y);
void lake_visual_map_size(int32_t* width, int32_t* height, bool scaled);
bool lake_view_corners(float* a, float* b, float* c, float* d);

// Start places of the current lake: the centre of start place id (false and
// 0, 0 when unknown); the largest id of a lake's list, at least 0.
bool lake_start_area_centre(int32_t place, int32_t* x, int32_t* y);
int32_t start_area_max_id(const lake* lk);

// Parked car on the current lake.
int lake_load_car_model(int32_t slot);
int lake_add_car(int32_t x, int32_t y, int32_t heading);
// Gives the current lake its game (null: none), sets its precipitation from
// the game and clears the start places.
void lake_attach_current_game(LakeGame* game);
// The current lake's frame work: the fish cycle, then the wind, the wind
// and ambient sounds and the crowd. 0.
int lake_frame_update();
// Sets a lake's precipitation from its game's weather at once (none
// without a game).
void lake_set_precipitation(lake* target);
// The game-start roll of the current lake's fish preferences, rating the
// lures of the lake's own tackle box.
void lake_roll_fish_preferences();

// Ice-object type of model slot (slotOffset + 20); fallback for slots that
// are no ice object.
int32_t ice_object_type_of_slot(int32_t slotOffset, int32_t fallback);
// Shows the current lake's walk-target arrow in style 1 (red) or 2 (green).
int lake_set_target_mark_style(int32_t style);

// Builds a model's render data when ready, else releases it.
void set_model_render_data(obj_3d* model, bool ready);

// The eye point and the unit view direction of a camera in 3D space.
void camera_eye_and_direction(const camera& view, double eye[3], double direction[3]);

void obstacle_footprint_build(FootprintEntry* entry, obj_3d* model, int32_t heading);
void free_model_list(List* list);

// Area object orderings and the wind profiles.
void object_list_sort_by_depth(List* list, int32_t first, int32_t last);
void object_list_sort_by_model(List* list, int32_t first, int32_t last);
float wind_profile_a(float t);
float wind_profile_b(float t);

// Block grids of the terrain merger: width x height cells.
class BlockGrid {
public:
    BlockGrid(int32_t w, int32_t h) : width(w), height(h), cells(static_cast<size_t>(w) * h, 0) {}
    int32_t& at(int32_t c, int32_t r) { return cells[static_cast<size_t>(r) * width + c]; }
    int32_t at(int32_t c, int32_t r) const { return cells[static_cast<size_t>(r) * width + c]; }
    // Placement index of the merge order -> its shape and position inside a
    // width x height region; -1 past the last placement.
    int place_rect(int32_t index, int32_t value, int32_t* w, int32_t* h, int32_t* column,
                   int32_t* row);
    // Every cell of other (a rectangle at other.originX/Y) equals the value in this grid.
    bool covers(const BlockGrid& other) const;
    bool ring_matches(const BlockGrid& ring, int32_t column, int32_t row) const;
    void fill_border(int32_t value);

    int32_t width = 0, height = 0;
    int32_t originX = 0, originY = 0;
    std::vector<int32_t> cells;
};
int32_t sub_rectangle_count(int32_t w, int32_t h);
