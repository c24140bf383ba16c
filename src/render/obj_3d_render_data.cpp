// obj_3d: render data. One vertex buffer of unique render vertices (a model
// vertex is duplicated only where faces meet it with another slot or texture
// coordinate), per slot one index buffer of one-sided and one of two-sided
// triangles, and index buffers of the edge lines and line segments.

#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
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

// Duplicates are found by position, coordinates and slot.
struct DuplicateKey {
    float x, y, z;
    int32_t u, v, slot;
    bool operator==(const DuplicateKey& o) const {
        return x == o.x && y == o.y && z == o.z && u == o.u && v == o.v && slot == o.slot;
    }
};
struct DuplicateKeyHash {
    size_t operator()(const DuplicateKey& k) const {
        uint32_t bits[6];
        std::memcpy(&bits[0], &k.x, 4);
        std::memcpy(&bits[1], &k.y, 4);
        std::memcpy(&bits[2], &k.z, 4);
        bits[3] = static_cast<uint32_t>(k.u);
        bits[4] = static_cast<uint32_t>(k.v);
        bits[5] = static_cast<uint32_t>(k.slot);
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : bits)
            h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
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

bool obj_3d::build_render_data() {
    const int32_t modelVertices = vertexCount;
    std::vector<BuildVertex> records(static_cast<size_t>(modelVertices > 0 ? modelVertices : 0));
    for (int32_t i = 0; i < modelVertices; ++i) {
        records[i].x = static_cast<float>(vertices[i].x);
        records[i].y = static_cast<float>(vertices[i].y);
        records[i].z = static_cast<float>(vertices[i].z);
    }
    std::vector<BuildVertex> duplicates;
    std::unordered_map<DuplicateKey, int32_t, DuplicateKeyHash> duplicateIndex;
    // Indices as 32 bits until the count is known to fit 16.
    std::vector<uint32_t> oneSided[OBJ_MAX_TEXTURES];
    std::vector<uint32_t> twoSided[OBJ_MAX_TEXTURES];
    std::vector<uint16_t> edges;

    for (int32_t fi = 0; fi < faceCount; ++fi) {
        const obj_face& face = faces[fi];
        // A face naming a vertex the model does not have is skipped whole.
        bool inside = true;
        for (int32_t c : face.corner)
            inside = inside && c >= 0 && c < modelVertices;
        if (!inside) continue;
        const int32_t* c = face.corner;
        for (int e = 0; e < 3; ++e) {
            if (!(face.flags & OBJ_FACE_EDGES[e])) continue;
            edges.push_back(static_cast<uint16_t>(c[e]));
            edges.push_back(static_cast<uint16_t>(c[(e + 1) % 3]));
        }
        const int32_t slot = face.slot;
        if ((face.flags & OBJ_FACE_NOT_FILLED) || slot < 0 || slot >= OBJ_MAX_TEXTURES) continue;

        float normal[4];
        face_normal(vertices[c[0]], vertices[c[1]], vertices[c[2]], normal);
        auto add_normal = [&]() {
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 4; ++j)
                    records[c[k]].n[j] += normal[j];
        };
        if (face.hidden) {
            add_normal();
            continue;
        }
        std::vector<uint32_t>& list =
            (face.flags & OBJ_FACE_TWO_SIDED) ? twoSided[slot] : oneSided[slot];
        for (int k = 0; k < 3; ++k) {
            BuildVertex& r = records[c[k]];
            const int32_t u = face.uv[k][0], v = face.uv[k][1];
            if (r.slot == -1) {
                r.u = u;
                r.v = v;
                r.slot = slot;
                list.push_back(static_cast<uint32_t>(c[k]));
                continue;
            }
            if (r.slot == slot && r.u == u && r.v == v) {
                list.push_back(static_cast<uint32_t>(c[k]));
                continue;
            }
            const DuplicateKey key{r.x, r.y, r.z, u, v, slot};
            auto found = duplicateIndex.find(key);
            int32_t place;
            if (found != duplicateIndex.end()) {
                place = found->second;
            } else {
                BuildVertex d = r;
                d.u = u;
                d.v = v;
                d.slot = slot;
                d.source = c[k];
                place = static_cast<int32_t>(duplicates.size());
                duplicates.push_back(d);
                duplicateIndex.emplace(key, place);
            }
            list.push_back(static_cast<uint32_t>(modelVertices + place));
        }
        add_normal();
    }

    for (BuildVertex& r : records) {
        const float length2 = r.n[0] * r.n[0] + r.n[1] * r.n[1] + r.n[2] * r.n[2] + r.n[3] * r.n[3];
        if (length2 > 0.0001f) {
            const float length = std::sqrt(length2);
            for (float& n : r.n)
                n /= length;
            if (scaleFlag) {
                r.n[0] *= scaleX;
                r.n[1] *= scaleY;
                r.n[2] *= scaleZ;
            }
        } else {
            r.n[0] = 0.0f;
            r.n[1] = 0.0f;
            r.n[2] = scaleZ;
            r.n[3] = 0.0f;
        }
    }
    for (BuildVertex& d : duplicates)
        std::memcpy(d.n, records[d.source].n, sizeof d.n);

    release_render_data();
    const int64_t total = int64_t{modelVertices} + static_cast<int64_t>(duplicates.size());
    if (total > OBJ_MAX_RENDER_VERTICES) {
        // 16-bit indices cannot reach the vertices beyond.
        debug_log_text_int("Model has too many render vertices for 16-bit indices: ",
                           static_cast<int>(total));
        renderDataPresent = 0;
        return false;
    }
    renderVertexCount = static_cast<int32_t>(total);

    auto coordinates = [&](const BuildVertex& r, MeshVertex& out) {
        if (r.u <= OBJ_NO_TEXCOORD) {
            out.u = 0.0f;
            out.v = 0.0f;
            return;
        }
        float k = 0.03125f;
        if (r.slot >= 0 && r.slot < OBJ_MAX_TEXTURES && textures[r.slot].texelScale > 0)
            k = 1.0f / static_cast<float>(textures[r.slot].texelScale);
        out.u = texture_coordinate(r.u, k);
        out.v = texture_coordinate(r.v, k);
    };

    if (renderVertexCount != 0) {
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        vertexHandle = handle_table_alloc(new render_buffer(RENDER_BUFFER_MESH, renderVertexCount));
        render_buffer* record = render_handle_lookup(vertexHandle);
        bool made = record && record->data && record->count == renderVertexCount;
        if (made) {
            std::memset(record->data, 0, static_cast<size_t>(record->size));
            auto* out = reinterpret_cast<MeshVertex*>(record->data);
            int32_t at = 0;
            for (const std::vector<BuildVertex>* group : {&records, &duplicates}) {
                for (const BuildVertex& r : *group) {
                    MeshVertex& m = out[at++];
                    m.x = r.x;
                    m.y = r.y;
                    m.z = r.z;
                    m.nx = r.n[0];
                    m.ny = r.n[1];
                    m.nz = r.n[2];
                    coordinates(r, m);
                }
            }
            made = record->create_vertex_buffer();
        }
        if (!made) {
            release_render_data();
            renderDataPresent = 0;
            return false;
        }
    }

    oneSidedTotal = 0;
    twoSidedTotal = 0;
    std::vector<uint16_t> indices;
    const int32_t slots = textureSlotCount < OBJ_MAX_TEXTURES ? textureSlotCount : OBJ_MAX_TEXTURES;
    for (int32_t slot = 0; slot < slots; ++slot) {
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<uint32_t>& list = pass == 0 ? oneSided[slot] : twoSided[slot];
            const int32_t triangles = static_cast<int32_t>(list.size() / 3);
            if (triangles == 0) continue;
            indices.clear();
            uint32_t strip[4];
            if (triangles == 2 && renderVertexCount == 4 && quad_strip(list.data(), strip)) {
                // A quad: one four-index triangle strip.
                for (uint32_t i : strip)
                    indices.push_back(static_cast<uint16_t>(i));
            } else {
                for (uint32_t i : list)
                    indices.push_back(static_cast<uint16_t>(i));
            }
            const int32_t count = static_cast<int32_t>(indices.size());
            const int32_t handle = make_index_buffer(indices.data(), count);
            if (handle < 0) continue;
            if (pass == 0) {
                oneSidedHandles[slot] = handle;
                oneSidedCounts[slot] = count;
                oneSidedTotal += count;
            } else {
                twoSidedHandles[slot] = handle;
                twoSidedCounts[slot] = count;
                twoSidedTotal += count;
            }
        }
    }

    if (!edges.empty()) {
        edgeLineHandle = make_index_buffer(edges.data(), static_cast<int32_t>(edges.size()));
        edgeLineCount = edgeLineHandle < 0 ? 0 : static_cast<int32_t>(edges.size());
    }
    indices.clear();
    for (int32_t i = 0; i < lineSegmentCount && i < OBJ_MAX_LINE_SEGMENTS; ++i) {
        const obj_line_segment& s = lineSegments[i];
        // A segment naming a vertex the model does not have is left out.
        const int32_t a = s.a & 0xFFFF, b = s.b & 0xFFFF;
        if (a >= renderVertexCount || b >= renderVertexCount) continue;
        indices.push_back(static_cast<uint16_t>(a));
        indices.push_back(static_cast<uint16_t>(b));
    }
    if (!indices.empty()) {
        lineSegmentHandle = make_index_buffer(indices.data(), static_cast<int32_t>(indices.size()));
        lineSegmentIndexCount = lineSegmentHandle < 0 ? 0 : static_cast<int32_t>(indices.size());
    }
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
    }
    oneSidedTotal = 0;
    twoSidedTotal = 0;
    release(edgeLineHandle, edgeLineCount);
    release(lineSegmentHandle, lineSegmentIndexCount);
}
