#pragma once
// Shared pieces of the object-model tests: the surface fixture with a
// recording or OpenGL device, object files written through the writer, and
// small meshes built in code.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "render/obj_3d.h"
#include "render/obj_file_writer.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "surface_test_util.h"

namespace obj_test {

// The eight corners of a cube of side 2 * h centred on the origin; corner i
// has x = bit 0, y = bit 1, z = bit 2 (0 = -h, 1 = +h).
inline std::vector<std::array<int32_t, 3>> cube_corners(int32_t h) {
    std::vector<std::array<int32_t, 3>> out;
    for (int i = 0; i < 8; ++i)
        out.push_back({(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h});
    return out;
}

// The six sides of the cube, each as four corners wound so that the side
// is kept by the device's culling when seen from outside. Side order: -z,
// +z, -x, +x, -y, +y.
inline std::vector<std::array<int32_t, 4>> cube_quads() {
    // Corners of each side in turn round the side.
    return {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
}

// Texture coordinates of the four corners of a side: a whole 16-texel
// square.
constexpr int32_t kSideUv[4][2] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};

// The cube as file content, every face on `slot`, each side's texture
// coordinates the same (so shared corners differ between sides unless
// sharedUv is set, in which case every corner uses (0, 0)).
inline ObjFileContent cube_content(int32_t h, int8_t slot, bool sharedUv) {
    ObjFileContent c;
    c.vertices = cube_corners(h);
    for (const auto& q : cube_quads()) {
        const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& t : tri) {
            obj_face f = obj_face_make(q[t[0]], q[t[1]], q[t[2]], slot);
            for (int k = 0; k < 3; ++k) {
                f.uv[k][0] = sharedUv ? 0 : obj_texcoord(kSideUv[t[k]][0]);
                f.uv[k][1] = sharedUv ? 0 : obj_texcoord(kSideUv[t[k]][1]);
            }
            c.faces.push_back(f);
        }
    }
    return c;
}

// A model built in code from points and faces (faces taken as they are).
inline obj_3d* model_of(const std::vector<std::array<int32_t, 3>>& points,
                        const std::vector<obj_face>& faces) {
    auto* m = new obj_3d(static_cast<int32_t>(faces.size()) + 1);
    m->reserve_vertices(static_cast<int32_t>(points.size()) + 1);
    for (const auto& p : points)
        m->add_vertex(p[0], p[1], p[2]);
    for (size_t i = 0; i < faces.size(); ++i)
        m->faces[i] = faces[i];
    m->faceCount = static_cast<int32_t>(faces.size());
    return m;
}

// The 16-bit indices of a render buffer.
inline std::vector<uint16_t> indices_of(int32_t handle) {
    std::vector<uint16_t> out;
    render_buffer* b = render_handle_lookup(handle);
    if (!b || b->kind != RENDER_BUFFER_INDICES) return out;
    const auto* p = reinterpret_cast<const uint16_t*>(b->data);
    out.assign(p, p + b->count);
    return out;
}

// The render vertices of a model's vertex buffer record.
inline std::vector<MeshVertex> render_vertices_of(const obj_3d& m) {
    std::vector<MeshVertex> out;
    render_buffer* b = render_handle_lookup(m.vertexHandle);
    if (!b || b->kind != RENDER_BUFFER_MESH) return out;
    const auto* p = reinterpret_cast<const MeshVertex*>(b->data);
    out.assign(p, p + b->count);
    return out;
}

class ObjTest : public surface_test::SurfaceTest {
protected:
    // Writes the content as a file in the test folder; its path.
    std::string write_obj(const std::string& name, const ObjFileContent& content) {
        const std::string path = folder + "/" + name;
        EXPECT_EQ(obj_file_write(path, content), 0);
        return path;
    }
    // Writes raw bytes as a file in the test folder; its path.
    std::string write_bytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder + "/" + name;
        write_file_bytes(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
};

} // namespace obj_test
