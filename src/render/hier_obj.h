#pragma once
// Hier_obj: an animated part tree. Each part is an obj_3d hung at a vertex of
// its parent's model; a moves table turns the parts over time. Built from a
// text script (".3ds" under the 3D folders) with the sections
// "<STARTSTRUCTURE>", "<STARTLOWRES>", "<STARTSCALING>", "<STARTSHADOWS>"
// and the moves (hier_moves.h).
//
// Two ways of posing, chosen by the render-ready flag of part 0: matrix
// posing (every part keeps a world matrix and its model is drawn with it) or
// merged posing (every visible part is placed on the CPU and appended to one
// merged mesh, drawn as one model).
//
// Owners create and delete models under g_objectLock (the registry is
// ticked under it); set-up may run on a loader thread.

#include <cstdint>

#include "render/hier_moves.h"

class obj_3d;
class camera;
class TextureWrapper;

// The merged shadow mesh's first capacity. The merged mesh starts without
// room: both grow to what the tree's parts need when it is first posed.
constexpr int32_t HIER_MERGED_SHADOW_FACES = 100;
// The position track is held within this many world units of the origin.
constexpr int32_t HIER_MAX_TRACK_OFFSET = 1000000;

class Hier_part {
public:
    // A part with the model read from the path (an empty model for null).
    explicit Hier_part(const char* modelPath);
    ~Hier_part();
    Hier_part(const Hier_part&) = delete;
    Hier_part& operator=(const Hier_part&) = delete;

    // Replaces the model by the one read from the path: stored as the model
    // name, scaled when a factor is not 1, the base angles baked in, render
    // data built or released by the render-ready flag.
    void load_model(float sx, float sy, const char* path, float sz);
    // Hangs child at the joint vertex of this part's model, its model turned
    // by the angles (degrees, kept as its base angles); -1 when this part has
    // 30 children already, else 0.
    int attach_child(Hier_part* child, int32_t jointVertex, int32_t a1, int32_t a2, int32_t a3);

    // Matrix posing of this part and its subtree; hidden parts keep their
    // matrix and their children are not visited.
    void update_matrix(float x, float y, float z, float a1, float a2, float a3);
    // Merged posing: places the model (and shadow model) and appends it to
    // the merged meshes; hidden parts are skipped with their subtree.
    void place_and_merge(obj_3d* merged, int32_t x, int32_t y, int32_t z, float a1, float a2,
                         float a3, obj_3d* mergedShadow);

    // Builds (1) or releases (0) the render data of the model by the flag.
    void refresh_render_data();

    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint8_t renderReady = 0;
    uint8_t childCount = 0;
    float childAngles[HIER_MAX_CHILDREN][3] = {};
    // Where this part's animated angles live: its slot in the parent, the
    // root angles of the Hier_obj, or (for a part that could not be
    // attached) ownAngles.
    float* angleSlot = ownAngles;
    float ownAngles[3] = {};
    // Per detail level (row 0 low, row 1 full): the vertex of this part's
    // model each child hangs at.
    int32_t jointVertices[2][HIER_MAX_CHILDREN] = {};
    Hier_part* children[HIER_MAX_CHILDREN] = {};
    obj_3d* model = nullptr;
    obj_3d* shadowModel = nullptr; // owned through the Hier_obj table
    int16_t partNumber = 0;
    int32_t hidden = 0;
    char modelName[HIER_MODEL_NAME_SIZE] = {};
    int32_t hasLowDetail = 0;
    int32_t detail = 1; // selects the joint-vertex row
    int32_t baseAngles[3] = {};
};

class Hier_obj {
public:
    // The defaults, then load_script; elapsed 0 afterwards.
    explicit Hier_obj(const char* scriptPath);
    ~Hier_obj();
    Hier_obj(const Hier_obj&) = delete;
    Hier_obj& operator=(const Hier_obj&) = delete;

    // ---- script and set-up (hier_obj.cpp) ----

    // Reads the structure, low-detail, scaling and shadow sections and the
    // moves, poses once and shares part 0's textures; 0 or -1 (logged).
    int load_script(const char* path);
    // A fresh moves table read from the script; on failure no table is kept.
    int load_moves(const char* path);
    // The surface into the slot of the merged mesh and every part model, each
    // with a user of its own; the caller's user is given back.
    void set_texture(int slot, TextureWrapper* surface);
    // Texture slot 0 of every shadow model and of the merged shadow mesh,
    // with a user of its own each.
    void set_shadow_texture(TextureWrapper* surface);
    void set_camera(camera* view);
    void show();
    void disable_lighting();
    void reset_rotation_order();
    void set_clip_height(bool on, int32_t height);
    void set_render_ready(bool flag);
    // -1 unless level is 0 (low detail where a part has it) or 1 (full).
    int set_detail_level(int level);
    // Multiplies the part models' geometry (nothing when the factors equal
    // the ones applied last).
    void scale_geometry(double sx, double sy, double sz);
    // Render scale of every part and shadow model that differs.
    void set_draw_scale(float sx, float sy, bool rebuild, float sz);
    // The flattening post matrix of the shadow models for a light vector
    // (hundredths) onto the plane y = height.
    void set_shadow_matrix(int32_t lx, int32_t ly, int32_t lz, int32_t height);
    // Loads a model file into a part (below the part count) with a uniform
    // scale; parts other than 0 take part 0's textures.
    void load_part_model(float scale, int32_t part, const char* path);
    // The two light factors of every part model and the merged meshes.
    void set_light_levels(double diffuse, double ambient);

    // ---- animation and drawing (hier_anim.cpp) ----

    // -1 without moves or for a move outside 0..move count - 1; else the move
    // starts from its beginning at the next animate; 0.
    int set_move(int32_t move);
    // Plays the moves for ms more milliseconds and poses the parts; 0, or -1
    // without moves or without a move to play.
    int animate(int32_t ms);
    // Poses at the origin with zero root angles and the current angles.
    void compute_pose();
    // In merged posing, animate leaves the placing and merging of the parts
    // until a draw or a point query needs them (or this call): the merged
    // meshes and the part models' placed vertices are then up to date.
    void finish_pose() const;
    // Draws at (x, y, z) with angles in degrees; light direction (three
    // int32) or null. 0.
    int draw(float x, float y, float z, float a1, float a2, float a3, const int32_t* light);
    int draw_shadows(float x, float y, float z, float a1, float a2, float a3, const int32_t* light);
    // Where a vertex of a part is after the last draw. Part -2 = the first
    // shown part, -1 the last; vertex -2 = the first, -1 the last. Mode 0:
    // world position; mode 2: screen x, y in pixels and depth. 0 or -1.
    int get_point_position(int32_t part, int32_t vertex, double out[3], int mode) const;

    // True in matrix posing (part 0 render ready).
    bool matrix_posing() const;
    // Copies the move's disabled flags into the parts' hidden flags.
    void start_move(int32_t move);

    obj_3d* mergedMesh = nullptr;
    obj_3d* mergedShadowMesh = nullptr;
    char scriptName[HIER_SCRIPT_NAME_SIZE] = {};
    Hier_part* parts[HIER_MAX_PARTS] = {};
    obj_3d* shadowModels[HIER_MAX_PARTS] = {};
    int32_t detailLevel = 1;
    int32_t partCount = 0;
    int32_t elapsed = 0;
    Hier_moves* moves = nullptr;
    int32_t currentMove = -1;
    int32_t pendingMove = 0; // a new model starts with move 0
    int32_t positionTrack[3] = {};
    float rootAngles[3] = {};
    double appliedScale[3] = {1.0, 1.0, 1.0};
    int32_t lastDrawn = 0; // game time of the last draw

private:
    // The sections of the script's lines.
    int read_structure(const std::vector<std::string>& script);
    void read_low_detail(const std::vector<std::string>& script);
    void read_scaling(const std::vector<std::string>& script);
    void read_shadows(const std::vector<std::string>& script);
    // load_moves over lines already read from the script at path.
    int load_moves_from(const char* path, const std::vector<std::string>& script);
    void share_part0_textures();

    // The merged pose the last animate asked for, not yet carried out.
    mutable bool poseWaiting_ = false;
    int32_t waitingAt_[3] = {};
    float waitingAngles_[3] = {};
};

// Splits a line into its first two words (separated by blanks and tabs);
// false when it has fewer than two. Each word is cut to its buffer.
bool script_split_two_words(const char* line, char* first, size_t firstSize, char* second,
                            size_t secondSize);
