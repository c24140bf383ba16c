// obj_3d: render data. One vertex buffer of unique render vertices (a model
// vertex is duplicated only where faces meet it with another slot or texture
// coordinate), per slot one index buffer of one-sided and one of two-sided
// triangles, and index buffers of the edge lines and line segments.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/debug_log.h"
#include "render/obj_3d.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/surface_handler.h"

namespace {

struct BuildVertex {
    float x = 0, y = 0, z = 0;
    float n[4] = {0, 0, 0, 0}; // normal sum
    int32_t u = OBJ_NO_TEXCOORD, v = OBJ_NO_TEXCOORD;
    int32_t slot = -1;
    int32_t source = -1; // model vertex of a duplicate
};

// Duplicates are found by position, coordinates and slot: an open table of
// indices into the duplicates, at most half full (a model's faces may add
// thousands, and a node per entry cost more than the rest of the build).
class DuplicateTable {
public:
    // The duplicate of the key among the list, or -1.
    int32_t find(const std::vector<BuildVertex>& list, const BuildVertex& key) const {
        if (slots_.empty()) return -1;
        for (size_t k = slot_of(key);; k = (k + 1) & mask_) {
            const int32_t i = slots_[k];
            if (i < 0 || same(list[static_cast<size_t>(i)], key)) return i;
        }
    }
    // Enters the list's last duplicate (not in the table yet).
    void add_last(const std::vector<BuildVertex>& list) {
        if (2 * list.size() > slots_.size()) {
            size_t size = 64;
            while (size < 4 * list.size())
                size *= 2;
            slots_.assign(size, -1);
            mask_ = slots_.size() - 1;
            for (size_t i = 0; i + 1 < list.size(); ++i)
                place(list, static_cast<int32_t>(i));
        }
        place(list, static_cast<int32_t>(list.size() - 1));
    }

private:
    static bool same(const BuildVertex& a, const BuildVertex& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.u == b.u && a.v == b.v &&
               a.slot == b.slot;
    }
    size_t slot_of(const BuildVertex& r) const {
        uint32_t bits[6];
        std::memcpy(&bits[0], &r.x, 4);
        std::memcpy(&bits[1], &r.y, 4);
        std::memcpy(&bits[2], &r.z, 4);
        bits[3] = static_cast<uint32_t>(r.u);
        bits[4] = static_cast<uint32_t>(r.v);
        bits[5] = static_cast<uint32_t>(r.slot);
        // Independent products, not a chain of them: the lookup is most of
        // the build of a model with many duplicates.
        const uint64_t h = (bits[0] * 0x9E3779B97F4A7C15ull) ^ (bits[1] * 0xC2B2AE3D27D4EB4Full) ^
                           (bits[2] * 0x165667B19E3779F9ull) ^ (bits[3] * 0xD6E8FEB86659FD93ull) ^
                           (bits[4] * 0xFF51AFD7ED558CCDull) ^ (bits[5] * 0xC4CEB9FE1A85EC53ull);
        return static_cast<size_t>(h ^ (h >> 31)) & mask_;
    }
    void place(const std::vector<BuildVertex>& list, int32_t i) {
        size_t k = slot_of(list[static_cast<size_t>(i)]);
        while (slots_[k] >= 0)
            k = (k + 1) & mask_;
        slots_[k] = i;
    }

    std::vector<int32_t> slots_;
    size_t mask_ = 0;
};

// Whole texels plus the fraction in 1/30000 texel, times k.
float texture_coordinate(int32_t value, float k) {
    if (value < 0) value = 0;
    const uint32_t bits = static_cast<uint32_t>(value);
    return (static_cast<float>(bits & 0xFFFFu) + static_cast<float>(bits >> 16) * 0.000033333334f) *
           k;
}

// A kind-4 record of the indices entered in the handle table; its handle, or
// -1 when it cannot be made.
int32_t make_index_buffer(const uint16_t* indices, int32_t count) {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    auto* record = new render_buffer(RENDER_BUFFER_INDICES, count);
    if (record->count != count || (count > 0 && !record->data)) {
        delete record;
        return -1;
    }
    std::memcpy(record->data, indices, sizeof(uint16_t) * static_cast<size_t>(count));
    const int32_t handle = handle_table_alloc(record);
    record->create_vertex_buffer();
    return handle;
}

// True when one triangle a rotated to (p, q, r) and the fourth vertex d make
// triangle b as (q, d, r): the strip p, q, r, d then draws a and b with their
// own winding. Quads laid out otherwise stay a list.
bool quad_strip(const uint32_t* t, uint32_t strip[4]) {
    const uint32_t* a = t;
    const uint32_t* b = t + 3;
    auto cyclic_equal = [](const uint32_t* x, uint32_t p, uint32_t q, uint32_t r) {
        for (int k = 0; k < 3; ++k)
            if (x[k] == p && x[(k + 1) % 3] == q && x[(k + 2) % 3] == r) return true;
        return false;
    };
    for (int rot = 0; rot < 3; ++rot) {
        const uint32_t p = a[(rot + 1) % 3], q = a[(rot + 2) % 3], r = a[rot];
        for (int k = 0; k < 3; ++k) {
            const uint32_t d = b[k];
            if (d == p || d == q || d == r) continue;
            if (cyclic_equal(b, q, d, r)) {
                strip[0] = p;
                strip[1] = q;
                strip[2] = r;
                strip[3] = d;
                return true;
            }
        }
    }
    return false;
}

} // namespace

void face_normal(const obj_vertex& a, const obj_vertex& b, const obj_vertex& c, float out[4]) {
    const float ax = static_cast<float>(b.x) - static_cast<float>(a.x);
    const float ay = static_cast<float>(b.y) - static_cast<float>(a.y);
    const float az = static_cast<float>(b.z) - static_cast<float>(a.z);
    const float bx = static_cast<float>(c.x) - static_cast<float>(a.x);
    const float by = static_cast<float>(c.y) - static_cast<float>(a.y);
    const float bz = static_cast<float>(c.z) - static_cast<float>(a.z);
    float nx = ay * bz - az * by;
    float ny = az * bx - ax * bz;
    float nz = ax * by - ay * bx;
    out[3] = 0.0f;
    if (nx == 0.0f && ny == 0.0f && nz == 0.0f) {
        out[0] = 0.0f;
        out[1] = 0.0f;
        out[2] = 1.0f;
        return;
    }
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    out[0] = nx / length;
    out[1] = ny / length;
    out[2] = nz / length;
}

namespace {

// What the build gathers from the faces before anything is made.
struct RenderBuild {
    std::vector<BuildVertex> records; // one per model vertex
    std::vector<BuildVertex> duplicates;
    DuplicateTable duplicateIndex;
    // Indices as 32 bits until the count is known to fit 16, by slot and
    // face group.
    std::vector<uint32_t> oneSided[OBJ_MAX_TEXTURES][OBJ_FACE_GROUPS];
    std::vector<uint32_t> twoSided[OBJ_MAX_TEXTURES][OBJ_FACE_GROUPS];
    std::vector<uint16_t> edges;
};

// The render vertex a face corner uses: the model vertex itself the first
// time or with the same slot and coordinates, else a duplicate of it.
uint32_t corner_render_vertex(RenderBuild& build, int32_t modelVertices, int32_t corner, int32_t u,
                              int32_t v, int32_t slot) {
    BuildVertex& r = build.records[corner];
    if (r.slot == -1) {
        r.u = u;
        r.v = v;
        r.slot = slot;
        return static_cast<uint32_t>(corner);
    }
    if (r.slot == slot && r.u == u && r.v == v) return static_cast<uint32_t>(corner);
    BuildVertex d = r;
    d.u = u;
    d.v = v;
    d.slot = slot;
    d.source = corner;
    int32_t place = build.duplicateIndex.find(build.duplicates, d);
    if (place < 0) {
        place = static_cast<int32_t>(build.duplicates.size());
        build.duplicates.push_back(d);
        build.duplicateIndex.add_last(build.duplicates);
    }
    return static_cast<uint32_t>(modelVertices + place);
}

// Step 1: the faces into edge lines, triangle lists by slot and side, and
// normal sums.
void gather_faces(const obj_3d& m, RenderBuild& build) {
    const int32_t modelVertices = m.vertexCount;
    build.records.resize(static_cast<size_t>(modelVertices > 0 ? modelVertices : 0));
    for (int32_t i = 0; i < modelVertices; ++i) {
        build.records[i].x = static_cast<float>(m.vertices[i].x);
        build.records[i].y = static_cast<float>(m.vertices[i].y);
        build.records[i].z = static_cast<float>(m.vertices[i].z);
    }
    for (int32_t fi = 0; fi < m.faceCount; ++fi) {
        const obj_face& face = m.faces[fi];
        // A face naming a vertex the model does not have is skipped whole.
        bool inside = true;
        for (int32_t c : face.corner)
            inside = inside && c >= 0 && c < modelVertices;
        if (!inside) continue;
        const int32_t* c = face.corner;
        for (int e = 0; e < 3; ++e) {
            if (!(face.flags & OBJ_FACE_EDGES[e])) continue;
            build.edges.push_back(static_cast<uint16_t>(c[e]));
            build.edges.push_back(static_cast<uint16_t>(c[(e + 1) % 3]));
        }
        const int32_t slot = face.slot;
        if ((face.flags & OBJ_FACE_NOT_FILLED) || slot < 0 || slot >= OBJ_MAX_TEXTURES) continue;

        float normal[4];
        face_normal(m.vertices[c[0]], m.vertices[c[1]], m.vertices[c[2]], normal);
        if (!face.hidden) {
            const int group = m.groupedFaces && face.group < OBJ_FACE_GROUPS ? face.group : 0;
            std::vector<uint32_t>& list = (face.flags & OBJ_FACE_TWO_SIDED)
                                              ? build.twoSided[slot][group]
                                              : build.oneSided[slot][group];
            for (int k = 0; k < 3; ++k)
                list.push_back(corner_render_vertex(build, modelVertices, c[k], face.uv[k][0],
                                                    face.uv[k][1], slot));
        }
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 4; ++j)
                build.records[c[k]].n[j] += normal[j];
    }
}

// Step 2: the normal sums into unit normals (scaled with the model), copied
// to the duplicates.
void finish_normals(const obj_3d& m, RenderBuild& build) {
    for (BuildVertex& r : build.records) {
        const float length2 = r.n[0] * r.n[0] + r.n[1] * r.n[1] + r.n[2] * r.n[2] + r.n[3] * r.n[3];
        if (length2 > 0.0001f) {
            const float length = std::sqrt(length2);
            for (float& n : r.n)
                n /= length;
            if (m.scaleFlag) {
                r.n[0] *= m.scaleX;
                r.n[1] *= m.scaleY;
                r.n[2] *= m.scaleZ;
            }
        } else {
            r.n[0] = 0.0f;
            r.n[1] = 0.0f;
            r.n[2] = m.scaleZ;
            r.n[3] = 0.0f;
        }
    }
    for (BuildVertex& d : build.duplicates)
        std::memcpy(d.n, build.records[d.source].n, sizeof d.n);
}

// The texture coordinates of a render vertex in its slot's texel scale.
void vertex_coordinates(const obj_3d& m, const BuildVertex& r, MeshVertex& out) {
    if (r.u <= OBJ_NO_TEXCOORD) {
        out.u = 0.0f;
        out.v = 0.0f;
        return;
    }
    float k = 0.03125f;
    if (r.slot >= 0 && r.slot < OBJ_MAX_TEXTURES && m.textures[r.slot].texelScale > 0)
        k = 1.0f / static_cast<float>(m.textures[r.slot].texelScale);
    out.u = texture_coordinate(r.u, k);
    out.v = texture_coordinate(r.v, k);
}

// Step 3: the vertex buffer of the model's render vertices; false when it
// cannot be made.
bool make_vertex_buffer(obj_3d& m, const RenderBuild& build) {
    if (m.renderVertexCount == 0) return true;
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    m.vertexHandle = handle_table_alloc(new render_buffer(RENDER_BUFFER_MESH, m.renderVertexCount));
    render_buffer* record = render_handle_lookup(m.vertexHandle);
    if (!record || !record->data || record->count != m.renderVertexCount) return false;
    std::memset(record->data, 0, static_cast<size_t>(record->size));
    auto* out = reinterpret_cast<MeshVertex*>(record->data);
    int32_t at = 0;
    for (const std::vector<BuildVertex>* group : {&build.records, &build.duplicates}) {
        for (const BuildVertex& r : *group) {
            MeshVertex& v = out[at++];
            v.x = r.x;
            v.y = r.y;
            v.z = r.z;
            v.nx = r.n[0];
            v.ny = r.n[1];
            v.nz = r.n[2];
            vertex_coordinates(m, r, v);
        }
    }
    return record->create_vertex_buffer();
}

// Step 4: per slot the index buffers of the one-sided and the two-sided
// triangles, their face groups one after another (a lone quad as a
// four-index strip).
void make_triangle_buffers(obj_3d& m, const RenderBuild& build) {
    m.oneSidedTotal = 0;
    m.twoSidedTotal = 0;
    std::vector<uint16_t> indices;
    const int32_t slots =
        m.textureSlotCount < OBJ_MAX_TEXTURES ? m.textureSlotCount : OBJ_MAX_TEXTURES;
    for (int32_t slot = 0; slot < slots; ++slot) {
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<uint32_t>* groups =
                pass == 0 ? build.oneSided[slot] : build.twoSided[slot];
            int32_t* ends = pass == 0 ? m.oneSidedGroupEnds[slot] : m.twoSidedGroupEnds[slot];
            std::fill(ends, ends + OBJ_FACE_GROUPS, 0);
            size_t grouped = 0;
            for (int g = 1; g < OBJ_FACE_GROUPS; ++g)
                grouped += groups[g].size();
            const std::vector<uint32_t>& list = groups[0];
            const int32_t triangles = static_cast<int32_t>((list.size() + grouped) / 3);
            if (triangles == 0) continue;
            indices.clear();
            uint32_t strip[4];
            if (grouped == 0 && triangles == 2 && m.renderVertexCount == 4 &&
                quad_strip(list.data(), strip)) {
                // A quad: one four-index triangle strip.
                for (uint32_t i : strip)
                    indices.push_back(static_cast<uint16_t>(i));
                std::fill(ends, ends + OBJ_FACE_GROUPS, 4);
            } else {
                for (int g = 0; g < OBJ_FACE_GROUPS; ++g) {
                    for (uint32_t i : groups[g])
                        indices.push_back(static_cast<uint16_t>(i));
                    ends[g] = static_cast<int32_t>(indices.size());
                }
            }
            const int32_t count = static_cast<int32_t>(indices.size());
            const int32_t handle = make_index_buffer(indices.data(), count);
            if (handle < 0) {
                std::fill(ends, ends + OBJ_FACE_GROUPS, 0);
                continue;
            }
            if (pass == 0) {
                m.oneSidedHandles[slot] = handle;
                m.oneSidedCounts[slot] = count;
                m.oneSidedTotal += count;
            } else {
                m.twoSidedHandles[slot] = handle;
                m.twoSidedCounts[slot] = count;
                m.twoSidedTotal += count;
            }
        }
    }
}

// Step 5: the index buffers of the edge lines and of the line segments.
void make_line_buffers(obj_3d& m, const RenderBuild& build) {
    if (!build.edges.empty()) {
        m.edgeLineHandle =
            make_index_buffer(build.edges.data(), static_cast<int32_t>(build.edges.size()));
        m.edgeLineCount = m.edgeLineHandle < 0 ? 0 : static_cast<int32_t>(build.edges.size());
    }
    std::vector<uint16_t> indices;
    for (int32_t i = 0; i < m.lineSegmentCount && i < OBJ_MAX_LINE_SEGMENTS; ++i) {
        const obj_line_segment& s = m.lineSegments[i];
        // A segment naming a vertex the model does not have is left out.
        const int32_t a = s.a & 0xFFFF, b = s.b & 0xFFFF;
        if (a >= m.renderVertexCount || b >= m.renderVertexCount) continue;
        indices.push_back(static_cast<uint16_t>(a));
        indices.push_back(static_cast<uint16_t>(b));
    }
    if (!indices.empty()) {
        m.lineSegmentHandle =
            make_index_buffer(indices.data(), static_cast<int32_t>(indices.size()));
        m.lineSegmentIndexCount =
            m.lineSegmentHandle < 0 ? 0 : static_cast<int32_t>(indices.size());
    }
}

} // namespace

bool obj_3d::build_render_data() {
    RenderBuild build;
    gather_faces(*this, build);
    finish_normals(*this, build);

    release_render_data();
    const int64_t total = int64_t{vertexCount} + static_cast<int64_t>(build.duplicates.size());
    if (total > OBJ_MAX_RENDER_VERTICES) {
        // 16-bit indices cannot reach the vertices beyond.
        debug_log_text_int("Model has too many render vertices for 16-bit indices: ",
                           static_cast<int>(total));
        renderDataPresent = 0;
        return false;
    }
    renderVertexCount = static_cast<int32_t>(total);
    if (!make_vertex_buffer(*this, build)) {
        release_render_data();
        renderDataPresent = 0;
        return false;
    }
    make_triangle_buffers(*this, build);
    make_line_buffers(*this, build);
    return true;
}

void obj_3d::release_render_data() {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    auto release = [](int32_t& handle, int32_t& count) {
        if (handle != -1) release_render_buffer(handle);
        handle = -1;
        count = 0;
    };
    release(vertexHandle, renderVertexCount);
    for (int32_t i = 0; i < OBJ_MAX_TEXTURES; ++i) {
        release(oneSidedHandles[i], oneSidedCounts[i]);
        release(twoSidedHandles[i], twoSidedCounts[i]);
        std::fill(oneSidedGroupEnds[i], oneSidedGroupEnds[i] + OBJ_FACE_GROUPS, 0);
        std::fill(twoSidedGroupEnds[i], twoSidedGroupEnds[i] + OBJ_FACE_GROUPS, 0);
    }
    oneSidedTotal = 0;
    twoSidedTotal = 0;
    release(edgeLineHandle, edgeLineCount);
    release(lineSegmentHandle, lineSegmentIndexCount);
}
