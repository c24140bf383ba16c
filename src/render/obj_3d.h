#pragma once
// obj_3d: the textured triangle mesh of every solid thing in the 3D views.
// Read from an object file (two versions) or built in code; up to ten texture
// slots shared through the surface cache; drawn by Direct3D from render data
// (one vertex buffer, per slot one-sided and two-sided index buffers, edge
// lines and line segments) or, on the older path, projected in software and
// sent face by face to the triangle batch.
//
// Coordinates are int32 model units; y grows downwards (above the ground is
// negative y). Matrices are 16 floats, row-major, used with row vectors.
//
// The model takes no lock of its own; the surface-cache calls and every
// render-buffer creation, entry and release hold the surface lock, so models
// may be built and given render data on loader threads. Drawing and the
// projected path run on the main thread.

#include <cstdint>
#include <vector>

#include "render/obj_face.h"

class List;
class TextureWrapper;
class camera;
class pcx;

constexpr int32_t OBJ_MAX_TEXTURES = 10;
constexpr int32_t OBJ_MAX_LINE_SEGMENTS = 100;
constexpr int32_t OBJ_MAX_ATTACHMENT_POINTS = 2;
constexpr int32_t OBJ_TEXTURE_NAME_SIZE = 50;
constexpr int32_t OBJ_FILE_NAME_SIZE = 256; // 255 characters and the terminator
constexpr int32_t OBJ_MODEL_BLOCK_SIZE = 104;
constexpr int32_t OBJ_DEFAULT_FACE_CAPACITY = 2000;
constexpr int32_t OBJ_DEFAULT_VERTEX_CAPACITY = 1000;
// Indices are 16-bit: a model with more render vertices is not built.
constexpr int32_t OBJ_MAX_RENDER_VERTICES = 65536;
// One instance of an instanced draw: its world matrix.
constexpr int32_t OBJ_INSTANCE_BYTES = 16 * 4;

// The two object-file magics (18 bytes with the terminator).
constexpr const char* OBJ_MAGIC_OLDER = "Pro Vetrki object";
constexpr const char* OBJ_MAGIC_NEWER = "Pro Vetrki Object";
constexpr int32_t OBJ_MAGIC_SIZE = 18;

// Render modes (which filter, blend and alpha-test switches a draw sets).
constexpr int32_t OBJ_RENDER_OPAQUE = 0;
constexpr int32_t OBJ_RENDER_BLENDED = 1;
constexpr int32_t OBJ_RENDER_ALPHA = 2;     // alpha textures, ground shadows
constexpr int32_t OBJ_RENDER_ALPHA_MIP = 3; // alpha textures with mip levels
constexpr int32_t OBJ_RENDER_ALPHA_POINT = 4;

struct obj_vertex {
    int32_t x = 0, y = 0, z = 0;
};
static_assert(sizeof(obj_vertex) == 12);

struct obj_line_segment {
    int32_t a = 0, b = 0; // vertex indices
    int32_t colour = 0;   // RGB565 in the low 16 bits
};
static_assert(sizeof(obj_line_segment) == 12);

// One record of a triangle list (36 bytes): three points. The lists are
// carried for the model's users (the lake's object code reads the first).
struct obj_triangle {
    obj_vertex p[3];
};
static_assert(sizeof(obj_triangle) == 36);

struct obj_texture_slot {
    pcx* image = nullptr;   // the texture's source image
    int32_t texelScale = 0; // the surface's texture width; texture coordinates are divided by it
    uint8_t ownedImage = 0; // 1: the model deletes the image when the slot is released
    char name[OBJ_TEXTURE_NAME_SIZE] = {};
};

// One geometry of a model with low detail. While a low-detail set exists the
// model's current arrays are those of one of the two sets (the full set
// while the detail level is 1, the low set while it is 0); the record of the
// set in use may be stale, the model's fields are the truth. World vertices,
// screen points and vertex flags are shared by both sets and must hold the
// larger vertex count.
struct obj_geometry_set {
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    int32_t vertexCapacity = 0;
    int32_t faceCapacity = 0;
    obj_vertex* vertices = nullptr;
    obj_face* faces = nullptr;
    uint8_t* clipBytes = nullptr;
};

class obj_3d {
public:
    // An empty model: 2000 faces, 1000 vertices.
    obj_3d();
    // A model read from an object file with its textures. Capacities from the
    // file's header (2000 faces and 1000 vertices when missing or below 1).
    // A file that cannot be read or is refused gives an empty model.
    explicit obj_3d(const char* fileName);
    // The same model from an object file's bytes read before (fileName is
    // kept as the model's name and its textures are loaded), so that many
    // copies of one model read the file once.
    obj_3d(const std::vector<uint8_t>& fileBytes, const char* fileName);
    // An empty model with faceCapacity faces and faceCapacity + 10 vertices.
    explicit obj_3d(int32_t faceCapacity);
    // Frees geometry, owned images, held surfaces, the triangle lists and
    // the render data.
    ~obj_3d();
    obj_3d(const obj_3d&) = delete;
    obj_3d& operator=(const obj_3d&) = delete;

    // The heap forms the other subsystems use.
    static obj_3d* obj_3d_from_file(const char* fileName) { return new obj_3d(fileName); }
    static obj_3d* obj_3d_from_bytes(const std::vector<uint8_t>& fileBytes, const char* fileName) {
        return new obj_3d(fileBytes, fileName);
    }
    static obj_3d* obj_3d_with_capacity(int32_t faceCapacity) { return new obj_3d(faceCapacity); }
    // Destroys a model made with new.
    void destroy();

    // Frees faces, vertices and clip bytes (of both sets when a low-detail
    // set exists), world vertices, screen points and vertex flags; both
    // capacities 0.
    void free_geometry();

    // ---- object files ----

    // Reads the geometry, names, palette, lines, tail and triangle lists
    // (not the textures); 0, or -1 (what was read before a failure stays).
    // Files with counts beyond the model's room or with face corners outside
    // the vertices are refused: logged, the model left empty, -1.
    int read_file(const char* path);
    // read_file on a file's bytes read before; path names it in the log and
    // as the model's file name.
    int read_bytes(const std::vector<uint8_t>& bytes, const char* path);

    // ---- texture slots ----

    // Holds the surface (the caller's user passes to the model) and fills the
    // next slot from it; the slot index, or -1 when all ten are in use.
    int add_texture(TextureWrapper* surface);
    // The surface becomes the slot's; the old one is released by name. The
    // slot, or -1 when it is not below the slot count.
    int replace_texture(int slot, TextureWrapper* surface);
    // The slot holding the surface, else a new slot with one more user of it
    // (-1 when no slot is free).
    int slot_for_surface(TextureWrapper* surface);
    // Drops slot 0, moving the others down and renumbering their faces; -1
    // when there is no slot.
    int remove_first_texture();
    // Deletes owned images and releases every held surface; no slots.
    int release_textures();
    // The model palette from the image's palette (nothing without an image).
    void set_palette(pcx* image);

    // ---- geometry ----

    int reserve_vertices(int32_t n);
    int reserve_faces(int32_t n); // new face records are not cleared
    // Appends a vertex (growing by 20 when the count reaches capacity - 1);
    // its index.
    int add_vertex(int32_t x, int32_t y, int32_t z);
    // Face `face` gets the three points (each the first equal vertex, or
    // appended without a capacity check), the slot and the coordinates
    // (u0, v0, u1, v1, u2, v2); flags and hidden 0. The face count is left
    // to the caller. The vertex arrays grow when a point does not fit; -1
    // when the face is outside the face capacity, else 0.
    int set_face(int32_t face, const obj_vertex& p0, const obj_vertex& p1, const obj_vertex& p2,
                 int32_t slot, const int32_t uv[6]);
    // set_face with the three vertex indices found by the caller.
    int set_face_corners(int32_t face, const int32_t corners[3], int32_t slot,
                         const int32_t uv[6]);
    void copy_face(int32_t from, int32_t to);
    // Moves the last face into its place; -1 when there is no such face.
    int remove_face(int32_t index);
    // Appends the other model's world vertices (worldFlag) or model vertices
    // and its faces, corner indices raised, slots kept.
    void append_mesh(const obj_3d* other, bool worldFlag);
    // Appends the other model's world vertices and faces, slots mapped to this
    // model's slots of the same surfaces.
    void append_object(const obj_3d* other);
    // Multiplies vertices (both sets) and triangle-list points; rebuilds
    // render data when present; 0.
    int scale(double sx, double sy, double sz);
    // Stores position and angles (degrees) and writes the world vertices; 0.
    int place(int32_t x, int32_t y, int32_t z, float a1, float a2, float a3);
    // place, then the world vertices and rotated attachment points become
    // the model's; rebuilds render data when present; 0.
    int bake_transform(int32_t x, int32_t y, int32_t z, int32_t a1, int32_t a2, int32_t a3);
    // Height = largest -y, radius = largest whole sqrt(x*x + z*z); from 0.
    void get_height_and_radius(int32_t* height, int32_t* radius) const;

    // ---- attachment points and lines ----

    // Rule 3: midpoint of vertices b and c; else x, y, z by rule, b, c (1 the
    // smallest, 2 the largest coordinate, other 0); times the factor; 0.
    int set_attachment_point(int index, int rule, int b, int c, float factor);
    // Rotates the attachment points (degrees); 0 when unchanged or done, -1
    // without attachment points.
    int rotate_attachment_points(int32_t a1, int32_t a2, int32_t a3);
    // The colour word of every line segment; rebuilds render data when
    // present; 0.
    int set_line_colour(int32_t colour);

    // ---- low detail (obj_3d_low_detail.cpp) ----

    // Loads a second, simpler geometry from a file, placed with the angles;
    // appends the full set's vertices fullIndices[0..n) to it and returns
    // their new indices in outIndices. 0 or -1.
    int load_low_detail(int32_t n, const int32_t* fullIndices, int32_t* outIndices,
                        const char* fileName, int32_t a1, int32_t a2, int32_t a3);
    // 1 full, 0 low detail; -1 without a low-detail set; rebuilds render data
    // when present; 0.
    int set_detail_level(int level);

    // ---- ground shadows (obj_3d_shadow.cpp) ----

    // The baked shadow model of this model (placed at the origin with the
    // heading as first angle); 2^min(n, 8) texels square; cached in files.
    obj_3d* make_ground_shadow(int32_t heading, uint8_t n);
    // The flattening matrix of a light vector (hundredths) and an offset as
    // the post matrix; sets the post flag.
    void set_shadow_projection(int32_t lx, int32_t ly, int32_t lz, int32_t tx, int32_t ty,
                               int32_t tz);

    // ---- drawing ----

    // Makes the render data; true on success. The owner sets
    // renderDataPresent. Refused (false, logged) above 65536 render vertices.
    bool build_render_data();
    // Releases every buffer; handles -1, counts 0. renderDataPresent is left.
    void release_render_data();
    // Draws at (x, y, z) with angles in degrees; extraMatrix may be null; 0.
    int draw(int32_t x, int32_t y, int32_t z, const float* extraMatrix, double a1, double a2,
             double a3);
    // With a light direction (may be null) stored normalised; draws when
    // render data is present; what draw returns, or 0.
    int draw_lit(int32_t x, int32_t y, int32_t z, const int32_t* lightDirection, double a1,
                 double a2, double a3);
    // The world matrix draw would use for this placement (also kept as the
    // model's world matrix), without touching the device.
    void compute_placement_matrix(int32_t x, int32_t y, int32_t z, double a1, double a2, double a3,
                                  float* out) {
        compute_world_matrix(x, y, z, nullptr, a1, a2, a3, out);
    }
    // The world matrix as draw computes it, set on the device without drawing.
    void load_world_transform(int32_t x, int32_t y, int32_t z, const float* extraMatrix, double a1,
                              double a2, double a3);
    void set_world_transform(int32_t x, int32_t y, int32_t z, const float* extraMatrix, double a1,
                             double a2, double a3) {
        load_world_transform(x, y, z, extraMatrix, a1, a2, a3);
    }
    void get_world_matrix(float* out) const;
    // World x view x projection with a camera, else the world matrix.
    void get_screen_matrix(float* out) const;
    // Screen position of a vertex (-1 the last); 1, or 0 when the index is
    // not below the vertex count. With render data through the screen
    // matrix (z 0), else the projected path's screen point.
    int get_vertex_screen_position(int32_t index, int32_t* x, int32_t* y, int32_t* z) const;

    // ---- projected path ----

    // Transforms every vertex (angles in radians) into camera space and
    // projects it; the last vertex's screen z when all lie in front, else 0.
    int32_t transform_and_project(int32_t x, int32_t y, int32_t z, float a1, float a2, float a3);
    // Draws one face from the screen points into the triangle batch; 0. The
    // caller flushes the batch after its last face.
    int draw_face_projected(float alpha, int32_t face);

    // ---- geometry ----
    int32_t vertexCount = 0;
    int32_t vertexCapacity = 0;
    obj_vertex* vertices = nullptr;      // model space
    obj_vertex* worldVertices = nullptr; // written by place
    obj_vertex* screenPoints = nullptr;  // written by transform_and_project
    uint8_t* vertexFlags = nullptr;      // one byte per vertex, zeroed, carried by append_mesh
    uint8_t* clipBytes = nullptr;        // 1 = beyond the clip height (projected path)
    int32_t faceCount = 0;
    int32_t faceCapacity = 0;
    obj_face* faces = nullptr;
    obj_vertex position;       // last placement
    float angles[3] = {};      // last placement, radians
    uint8_t palette[768] = {}; // 256 x R, G, B

    // ---- textures ----
    int32_t textureSlotCount = 0;
    obj_texture_slot textures[OBJ_MAX_TEXTURES];
    TextureWrapper* heldSurfaces[OBJ_MAX_TEXTURES] = {}; // held surface i belongs to slot i
    int32_t heldSurfaceCount = 0;

    // ---- lines, attachment points, triangle lists ----
    int32_t lineSegmentCount = 0;
    obj_line_segment lineSegments[OBJ_MAX_LINE_SEGMENTS];
    int32_t attachmentCount = 0; // set by the caller
    obj_vertex attachmentPoints[OBJ_MAX_ATTACHMENT_POINTS];
    obj_vertex rotatedAttachmentPoints[OBJ_MAX_ATTACHMENT_POINTS];
    int32_t lastAttachmentAngles[3] = {-1, -1, -1};
    List* triangleLists[3] = {}; // of malloc'd obj_triangle records
    // 'U', 0, shadow size exponent, texture mode, 1.0f, C1, C2, C3, ...
    uint8_t modelBlock[OBJ_MODEL_BLOCK_SIZE] = {};
    int32_t extraHeaderValue = -1;        // not interpreted
    int16_t extraHeaderGroups[6][4] = {}; // not interpreted

    // ---- low detail, file name ----
    uint8_t detailLevel = 1;  // 1 full geometry in use, 0 low detail
    uint8_t hasLowDetail = 0; // a low-detail set was loaded
    obj_geometry_set lowDetail;
    obj_geometry_set fullDetail;
    uint8_t cacheFlag = 1; // ground shadows of this model are cached in files
    char fileName[OBJ_FILE_NAME_SIZE] = {};
    uint8_t drawable = 0;     // the projected path draws nothing while 0
    int32_t groundShadow = 1; // 1 = casts a ground shadow (read by the lake)

    // ---- render data ----
    uint8_t renderDataPresent = 0;
    int32_t vertexHandle = -1;
    int32_t renderVertexCount = 0;
    int32_t oneSidedHandles[OBJ_MAX_TEXTURES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t oneSidedCounts[OBJ_MAX_TEXTURES] = {};
    int32_t oneSidedTotal = 0;
    int32_t twoSidedHandles[OBJ_MAX_TEXTURES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t twoSidedCounts[OBJ_MAX_TEXTURES] = {};
    int32_t twoSidedTotal = 0;
    // Per slot where each face group's indices end in the slot's buffer
    // (the groups follow one another, group 0 first).
    int32_t oneSidedGroupEnds[OBJ_MAX_TEXTURES][OBJ_FACE_GROUPS] = {};
    int32_t twoSidedGroupEnds[OBJ_MAX_TEXTURES][OBJ_FACE_GROUPS] = {};
    // The render data keeps the faces' groups apart (set before it is
    // built; otherwise every face is in group 0), and the groups left out of
    // the next draws: bit g for group g (group 0 is always drawn).
    uint8_t groupedFaces = 0;
    uint32_t skippedGroups = 0;
    int32_t edgeLineHandle = -1;
    int32_t edgeLineCount = 0; // indices
    int32_t lineSegmentHandle = -1;
    int32_t lineSegmentIndexCount = 0;
    uint8_t drawLineSegments = 0;

    // ---- drawing state ----
    int32_t axisOrder = 2;   // of matrix_from_position_angles
    uint8_t textureWrap = 0; // 1 wrap, 0 clamp
    uint8_t zTest = 1;
    uint8_t zWrite = 1;
    uint8_t ownLight = 1;  // light with the model's own direction and levels
    uint8_t lineZTest = 1; // z test while drawing line segments
    int32_t zCompare = 4;  // Direct3D compare function, less-or-equal
    int32_t lit = 1;       // the sun light takes the daylight colour
    int32_t renderMode = OBJ_RENDER_OPAQUE;
    // Slots whose texture is opaque are drawn without the mode's blending
    // and alpha test, which would change none of their pixels; off, every
    // slot is drawn in its mode.
    static inline bool opaqueSlotsUnblended = true;
    float renderModeValue = 0.0f; // stored beside the render mode; drawing does not read it
    double diffuseLevel = 0.9;
    double ambientLevel = 0.1;
    // Straight down until draw_lit gives one.
    double lightDirection[3] = {0.0, -1.0, 0.0};
    float lightAlpha = 1.0f;
    camera* viewCamera = nullptr;
    uint8_t clipByHeight = 0;
    int32_t clipHeight = 0;
    float clipDirection = -1.0f;
    uint8_t screenClamp = 0; // projected path only
    int32_t screenClampLeftX = 0;
    int32_t screenClampRightX = 0;
    int32_t screenClampLeftYLimit = 0;
    int32_t screenClampRightYLimit = 0;
    float postMatrix[16] = {}; // multiplied after the placement
    uint8_t postFlag = 0;
    float extraMatrix[16] = {}; // multiplied before the placement
    uint8_t extraFlag = 0;
    float worldMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* parentMatrix = nullptr; // replaces the placement
    float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
    uint8_t scaleFlag = 0;
    // Instanced drawing: while the handle is not -1 it names a render buffer
    // of instanceCount world matrices (16 floats each, OBJ_INSTANCE_BYTES)
    // and one draw draws the model once with each of them, the states set
    // once for all.
    int32_t instanceHandle = -1;
    int32_t instanceCount = 0;
    int32_t currentProjectedSlot = -1;

private:
    // Room for this model's and the other's vertices and faces together.
    bool reserve_for_append(const obj_3d* other);
    void init_geometry(int32_t faceCap, int32_t vertexCap);
    void reset_model_block();
    void load_textures_from_file();
    void construct_from_bytes(const std::vector<uint8_t>* bytes, const char* name);
    void clear_loaded_content();
    void compute_world_matrix(int32_t x, int32_t y, int32_t z, const float* extra, double a1,
                              double a2, double a3, float* out);
    // The triangle passes (through draw_pass) and the lines of one draw.
    template <class Pass> void draw_geometry(Pass& draw_pass);
};

// Header peeks of an object file: the vertex count (first int32 after the
// magic) and the face count (third); -1 when the file cannot be opened, is
// shorter than the magic or has neither magic.
int32_t obj_file_vertex_count(const char* path);
int32_t obj_file_face_count(const char* path);
// The bytes of an object file for obj_3d_from_bytes (within the reader's size
// cap); false when it cannot be read.
bool obj_file_bytes(const char* path, std::vector<uint8_t>* out);

// Smallest and largest coordinate on an axis (0 x, 1 y, 2 z) over the points
// whose indices are not excluded; both 0 when every point is excluded.
void point_list_extent(int32_t* minimum, int32_t* maximum, const obj_vertex* points, int32_t count,
                       const int32_t* excluded, int32_t excludedCount, int axis);

// Unit normal of a triangle (four components, the fourth 0); (0, 0, 1) for a
// degenerate one.
void face_normal(const obj_vertex& a, const obj_vertex& b, const obj_vertex& c, float out[4]);
// A light vector (three int32, may be null) as a unit direction; false, out
// untouched, for null or a zero vector.
bool light_direction_normalised(const int32_t* light, double out[3]);
// Facing of a triangle of screen points: above zero means it turns away.
float screen_facing(const obj_vertex& a, const obj_vertex& b, const obj_vertex& c);
// A coordinate truncated toward zero and held inside the int32 range (NaN
// gives 0).
int32_t truncate_clamped(double value);

// The user clip plane last set by obj_3d::draw and its enable state, beside
// the render-state caches; reset with them after a device re-creation.
void invalidate_clip_plane_cache();
