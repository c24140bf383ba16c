// Render data of models on the recording device: shared and duplicated
// render vertices, the quad strip, normals of hidden faces and of models
// without faces, texture coordinates, edge and segment lines, the 16-bit
// limit, and the calls a draw makes.

#include <cmath>
#include <memory>
#include <set>

#include "obj_3d_test_util.h"
#include "render/primitives_2d.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"

namespace {

using namespace obj_test;

class ObjRenderData : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        open_recording();
        usedBefore = render_handles_used();
    }
    void TearDown() override {
        EXPECT_EQ(render_handles_used(), usedBefore); // every buffer given back
        ObjTest::TearDown();
    }
    // A cube model with one texture slot of texel scale 16.
    std::unique_ptr<obj_3d> cube(bool sharedUv) {
        ObjFileContent c = cube_content(10, 0, sharedUv);
        std::unique_ptr<obj_3d> m(model_of(c.vertices, c.faces));
        m->textureSlotCount = 1;
        m->textures[0].texelScale = 16;
        return m;
    }
    int32_t usedBefore = 0;
};

TEST_F(ObjRenderData, SharedSlotAndCoordinatesNeedNoDuplicates) {
    auto m = cube(true);
    ASSERT_TRUE(m->build_render_data());
    EXPECT_EQ(m->renderVertexCount, 8);
    EXPECT_EQ(m->oneSidedCounts[0], 36);
    EXPECT_EQ(m->oneSidedTotal, 36);
    EXPECT_EQ(m->twoSidedTotal, 0);
    const std::vector<uint16_t> idx = indices_of(m->oneSidedHandles[0]);
    ASSERT_EQ(idx.size(), 36u);
    for (int32_t f = 0; f < 12; ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(idx[f * 3 + k], m->faces[f].corner[k]);
    // Each corner's normal points out of the cube along its diagonal.
    const std::vector<MeshVertex> v = render_vertices_of(*m);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(v[i].nx * v[i].x + v[i].ny * v[i].y + v[i].nz * v[i].z, 0.0f);
        EXPECT_NEAR(v[i].nx * v[i].nx + v[i].ny * v[i].ny + v[i].nz * v[i].nz, 1.0f, 1e-4f);
    }
    m->release_render_data();
    EXPECT_EQ(m->vertexHandle, -1);
    EXPECT_EQ(m->oneSidedHandles[0], -1);
    EXPECT_EQ(m->oneSidedTotal, 0);
}

TEST_F(ObjRenderData, AVertexMetWithAnotherSlotOrCoordinateIsDuplicatedOnce) {
    // Two triangles share vertices 1 and 2; the second is on slot 1.
    const std::vector<std::array<int32_t, 3>> points = {
        {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {20, 0, 0}};
    obj_face a = obj_face_make(0, 1, 2, 0);
    obj_face b = obj_face_make(1, 3, 2, 1);
    obj_face c = obj_face_make(2, 3, 4, 1); // 2 again on slot 1: the same duplicate
    for (obj_face* f : {&a, &b, &c})
        for (auto& uv : f->uv)
            uv[0] = uv[1] = 0;
    std::unique_ptr<obj_3d> m(model_of(points, {a, b, c}));
    m->textureSlotCount = 2;
    ASSERT_TRUE(m->build_render_data());
    EXPECT_EQ(m->renderVertexCount, 7); // 5 + duplicates of 1 and 2 on slot 1
    EXPECT_EQ(indices_of(m->oneSidedHandles[0]), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(indices_of(m->oneSidedHandles[1]), (std::vector<uint16_t>{5, 3, 6, 6, 3, 4}));
    const std::vector<MeshVertex> v = render_vertices_of(*m);
    EXPECT_EQ(v[5].x, 10.0f);
    EXPECT_EQ(v[6].y, 10.0f);
    // Duplicates carry the final normal of their model vertex.
    EXPECT_EQ(v[5].nz, v[1].nz);
    EXPECT_EQ(v[6].nz, v[2].nz);
    m->release_render_data();

    // Another texture coordinate on the same slot duplicates too.
    b.slot = 0;
    b.uv[0][0] = obj_texcoord(4);
    c.slot = 0;
    std::unique_ptr<obj_3d> n(model_of(points, {a, b, c}));
    n->textureSlotCount = 1;
    ASSERT_TRUE(n->build_render_data());
    EXPECT_EQ(n->renderVertexCount, 6);
    n->release_render_data();
}

// Many vertices met with several slots and coordinates (as merged scenery
// meshes of copied trees are): each corner's render vertex has the corner's
// point and coordinates, and each combination is made once.
TEST_F(ObjRenderData, ManyDuplicatesAreEachMadeOnceAndFoundAgain) {
    std::vector<std::array<int32_t, 3>> points;
    for (int32_t i = 0; i < 400; ++i)
        points.push_back({i, 3 * i, -i});
    std::vector<obj_face> faces;
    for (int32_t i = 0; i + 2 < 400; ++i) {
        const int32_t slot = i % 3;
        obj_face f = obj_face_make(i, i + 1, i + 2, slot);
        for (int k = 0; k < 3; ++k) {
            f.uv[k][0] = obj_texcoord(slot * 7 + (i + k) % 2);
            f.uv[k][1] = obj_texcoord(k);
        }
        faces.push_back(f);
    }
    std::unique_ptr<obj_3d> m(model_of(points, faces));
    m->textureSlotCount = 3;
    for (int s = 0; s < 3; ++s)
        m->textures[s].texelScale = 1;
    ASSERT_TRUE(m->build_render_data());
    std::set<std::array<int32_t, 4>> combinations; // vertex, slot, u, v
    for (const obj_face& f : faces)
        for (int k = 0; k < 3; ++k)
            combinations.insert({f.corner[k], f.slot, f.uv[k][0], f.uv[k][1]});
    EXPECT_GT(combinations.size(), 1000u);
    EXPECT_EQ(m->renderVertexCount, static_cast<int32_t>(combinations.size()));
    const std::vector<MeshVertex> v = render_vertices_of(*m);
    ASSERT_EQ(v.size(), combinations.size());
    std::set<std::array<float, 5>> made;
    for (const MeshVertex& r : v)
        made.insert({r.x, r.y, r.z, r.u, r.v});
    EXPECT_EQ(made.size(), v.size()); // no combination made twice
    for (int32_t s = 0; s < 3; ++s) {
        const std::vector<uint16_t> idx = indices_of(m->oneSidedHandles[s]);
        size_t at = 0;
        for (const obj_face& f : faces) {
            if (f.slot != s) continue;
            for (int k = 0; k < 3; ++k, ++at) {
                ASSERT_LT(at, idx.size());
                const MeshVertex& r = v[idx[at]];
                const auto& p = points[static_cast<size_t>(f.corner[k])];
                EXPECT_EQ(r.x, static_cast<float>(p[0]));
                EXPECT_EQ(r.y, static_cast<float>(p[1]));
                EXPECT_EQ(r.u, static_cast<float>(f.uv[k][0]));
                EXPECT_EQ(r.v, static_cast<float>(f.uv[k][1]));
            }
        }
        EXPECT_EQ(at, idx.size());
    }
    m->release_render_data();
}

TEST_F(ObjRenderData, AQuadOfFourVerticesIsAFourIndexStrip) {
    const std::vector<std::array<int32_t, 3>> quad = {
        {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    struct Case {
        const char* name;
        obj_face f0, f1;
        std::vector<uint16_t> indices;
    } cases[] = {
        // Corners 1, 2, 0 of the first face, then the new corner of the second.
        {"fourth corner second",
         obj_face_make(2, 1, 0, 0),
         obj_face_make(0, 3, 2, 0),
         {1, 0, 2, 3}},
        {"fourth corner last", obj_face_make(0, 1, 2, 0), obj_face_make(0, 2, 3, 0), {1, 2, 0, 3}},
        // Faces turned against each other have no strip: a list.
        {"opposite windings",
         obj_face_make(0, 1, 2, 0),
         obj_face_make(0, 3, 2, 0),
         {0, 1, 2, 0, 3, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<obj_3d> m(model_of(quad, {k.f0, k.f1}));
        m->textureSlotCount = 1;
        ASSERT_TRUE(m->build_render_data());
        EXPECT_EQ(indices_of(m->oneSidedHandles[0]), k.indices);
        EXPECT_EQ(m->oneSidedCounts[0], static_cast<int32_t>(k.indices.size()));
        m->release_render_data();
    }

    // Two faces over five vertices are a plain list.
    std::vector<std::array<int32_t, 3>> five = quad;
    five.push_back({50, 50, 50});
    std::unique_ptr<obj_3d> n(
        model_of(five, {obj_face_make(2, 1, 0, 0), obj_face_make(0, 3, 2, 0)}));
    n->textureSlotCount = 1;
    ASSERT_TRUE(n->build_render_data());
    EXPECT_EQ(indices_of(n->oneSidedHandles[0]), (std::vector<uint16_t>{2, 1, 0, 0, 3, 2}));
    n->release_render_data();
}

TEST_F(ObjRenderData, HiddenFacesGiveNormalsAndModelsWithoutFacesFaceZ) {
    // Vertex 3 is used only by a hidden face; vertex 4 by no face.
    const std::vector<std::array<int32_t, 3>> points = {
        {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {5, 5, 5}};
    obj_face shown = obj_face_make(0, 1, 2, 0);
    obj_face hidden = obj_face_make(0, 3, 1, 0);
    hidden.hidden = 1;
    for (auto& uv : shown.uv)
        uv[0] = uv[1] = obj_texcoord(8);
    std::unique_ptr<obj_3d> m(model_of(points, {shown, hidden}));
    m->textureSlotCount = 1;
    m->textures[0].texelScale = 16;
    m->scaleZ = 2.0f;
    ASSERT_TRUE(m->build_render_data());
    EXPECT_EQ(m->oneSidedCounts[0], 3);
    const std::vector<MeshVertex> v = render_vertices_of(*m);
    ASSERT_EQ(v.size(), 5u);
    float n[4];
    face_normal(m->vertices[0], m->vertices[3], m->vertices[1], n);
    EXPECT_FLOAT_EQ(v[3].nx, n[0]);
    EXPECT_FLOAT_EQ(v[3].ny, n[1]);
    EXPECT_FLOAT_EQ(v[3].nz, n[2]);
    EXPECT_EQ(v[3].u, 0.0f); // no coordinates from a hidden face
    EXPECT_EQ(v[3].v, 0.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f); // 8 of 16 texels
    EXPECT_EQ(v[4].nx, 0.0f);
    EXPECT_EQ(v[4].nz, 2.0f); // scale z, whatever the scale flag
    m->release_render_data();

    std::unique_ptr<obj_3d> empty(model_of(points, {}));
    ASSERT_TRUE(empty->build_render_data());
    for (const MeshVertex& r : render_vertices_of(*empty)) {
        EXPECT_EQ(r.nx, 0.0f);
        EXPECT_EQ(r.ny, 0.0f);
        EXPECT_EQ(r.nz, 1.0f);
    }
    EXPECT_EQ(empty->oneSidedTotal, 0);
    empty->release_render_data();
}

TEST_F(ObjRenderData, TextureCoordinatesDecodeWholeTexelsAndFractions) {
    struct Case {
        int32_t u;
        int32_t texelScale;
        float expected;
    } cases[] = {
        {obj_texcoord(8), 16, 0.5f},
        {obj_texcoord(3, 15000), 4, 0.875f},
        {obj_texcoord(16), 0, 0.5f}, // no texel scale: 1/32
        {-5, 16, 0.0f},              // clamped to 0
        {OBJ_NO_TEXCOORD, 16, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.u);
        obj_face f = obj_face_make(0, 1, 2, 0);
        for (auto& uv : f.uv)
            uv[0] = uv[1] = k.u;
        std::unique_ptr<obj_3d> m(model_of({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, {f}));
        m->textureSlotCount = 1;
        m->textures[0].texelScale = k.texelScale;
        ASSERT_TRUE(m->build_render_data());
        const std::vector<MeshVertex> v = render_vertices_of(*m);
        EXPECT_NEAR(v[0].u, k.expected, 1e-5f);
        EXPECT_NEAR(v[0].v, k.expected, 1e-5f);
        m->release_render_data();
    }
}

TEST_F(ObjRenderData, EdgeFlagsAndUntexturedFacesGiveLinesOnly) {
    obj_face a = obj_face_make(0, 1, 2, 0);
    a.flags = OBJ_FACE_NOT_FILLED | OBJ_FACE_EDGE_01;
    obj_face b = obj_face_make(1, 3, 2, -1);
    b.flags = OBJ_FACE_EDGE_12;
    obj_face c = obj_face_make(0, 2, 3, 0);
    c.flags = OBJ_FACE_TWO_SIDED;
    std::unique_ptr<obj_3d> m(
        model_of({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {1, 1, 1}}, {a, b, c}));
    m->textureSlotCount = 1;
    m->lineSegmentCount = 2;
    m->lineSegments[0] = {4, 0, 0xF800};
    m->lineSegments[1] = {3 | 0x10000, 1, 0}; // the low 16 bits name the vertex
    ASSERT_TRUE(m->build_render_data());
    EXPECT_EQ(indices_of(m->edgeLineHandle), (std::vector<uint16_t>{0, 1, 3, 2}));
    EXPECT_EQ(m->edgeLineCount, 4);
    EXPECT_EQ(m->oneSidedTotal, 0);
    EXPECT_EQ(indices_of(m->twoSidedHandles[0]), (std::vector<uint16_t>{0, 2, 3}));
    EXPECT_EQ(indices_of(m->lineSegmentHandle), (std::vector<uint16_t>{4, 0, 3, 1}));
    EXPECT_EQ(m->lineSegmentIndexCount, 4);
    m->release_render_data();
    EXPECT_EQ(m->edgeLineHandle, -1);
    EXPECT_EQ(m->lineSegmentHandle, -1);
}

TEST_F(ObjRenderData, MoreRenderVerticesThanSixteenBitIndicesReachAreRefused) {
    // 21,846 triangles on separate vertices: 65,538 render vertices.
    const int32_t triangles = 21846;
    auto m = std::make_unique<obj_3d>(triangles + 1);
    m->reserve_vertices(triangles * 3 + 1);
    for (int32_t t = 0; t < triangles; ++t) {
        for (int k = 0; k < 3; ++k)
            m->add_vertex(t, k, 0);
        m->faces[t] = obj_face_make(t * 3, t * 3 + 1, t * 3 + 2, 0);
    }
    m->faceCount = triangles;
    m->textureSlotCount = 1;
    m->renderDataPresent = 1;
    const std::string before = log();
    EXPECT_FALSE(m->build_render_data());
    EXPECT_EQ(m->renderDataPresent, 0);
    EXPECT_EQ(m->vertexHandle, -1);
    EXPECT_GT(log().size(), before.size());

    // 65,536 exactly is fine: the largest index is 65,535.
    m->faceCount = 21845;
    m->vertexCount = 65535;
    m->add_vertex(1, 2, 3);
    ASSERT_TRUE(m->build_render_data());
    EXPECT_EQ(m->renderVertexCount, 65536);
    EXPECT_EQ(indices_of(m->oneSidedHandles[0]).back(), 65534);
    m->release_render_data();
}

TEST_F(ObjRenderData, DrawSetsStateThroughTheCachesAndDrawsEachSlotAndPass) {
    auto m = cube(true);
    m->faces[0].flags = OBJ_FACE_TWO_SIDED;
    m->faces[1].flags = OBJ_FACE_TWO_SIDED | OBJ_FACE_EDGE_01;
    ASSERT_TRUE(m->build_render_data());
    m->renderDataPresent = 1;
    g_inScene = 1;
    clear_calls();
    m->draw(0, 0, 0, nullptr, 0, 0, 0);
    const auto first = calls();
    auto count = [&](const std::vector<std::string>& list, const std::string& what) {
        int n = 0;
        for (const std::string& s : list)
            n += s.find(what) == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(first, "DrawIndexedPrimitiveVB"), 3); // one-sided, two-sided, edges
    EXPECT_EQ(count(first, "SetTransform"), 1);

    // The same model again repeats only the world transform and the draws
    // (and the lines' switches back and forth).
    clear_calls();
    m->draw(0, 0, 0, nullptr, 0, 0, 0);
    const auto second = calls();
    EXPECT_EQ(count(second, "DrawIndexedPrimitiveVB"), 3);
    EXPECT_EQ(count(second, "SetTransform"), 1);
    EXPECT_LT(second.size(), first.size());

    // An instanced draw draws the whole model once per instance matrix of
    // its buffer (no more than the buffer holds), each after its own world
    // transform; a handle that names no buffer draws nothing.
    auto* instances = new render_buffer(RENDER_BUFFER_BYTES, 3 * OBJ_INSTANCE_BYTES);
    for (int i = 0; i < 3; ++i) {
        float* w = reinterpret_cast<float*>(instances->data + i * OBJ_INSTANCE_BYTES);
        for (int k = 0; k < 16; ++k)
            w[k] = k % 5 == 0 ? 1.0f : 0.0f;
        w[12] = 100.0f * i;
    }
    const int32_t handle = handle_table_alloc(instances);
    m->instanceHandle = handle;
    for (const auto& [asked, drawn] : {std::pair{3, 3}, std::pair{2, 2}, std::pair{7, 3}}) {
        m->instanceCount = asked;
        clear_calls();
        m->draw(0, 0, 0, nullptr, 0, 0, 0);
        EXPECT_EQ(count(calls(), "DrawIndexedPrimitiveVB"), 3 * drawn) << asked;
        EXPECT_EQ(count(calls(), "SetTransform"), 1 + drawn) << asked;
    }
    release_render_buffer(handle);
    clear_calls();
    m->draw(0, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(count(calls(), "DrawIndexedPrimitiveVB"), 0);
    m->instanceHandle = -1;
    m->instanceCount = 0;
    // Outside the scene only the lines are drawn.
    g_inScene = 0;
    clear_calls();
    m->draw(0, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(count(calls(), "DrawIndexedPrimitiveVB"), 1);
    m->release_render_data();
}

// Faces of a model that keeps its face groups apart follow one another in
// each slot's indices by group, group 0 first; a draw leaves out the groups
// it is told to, drawing each run of the others at once. A model that does
// not keep them keeps its faces in their order.
TEST_F(ObjRenderData, FaceGroupsFollowOneAnotherAndAreLeftOutTogether) {
    auto faces_in_order = [](const obj_3d& m) {
        std::vector<uint16_t> out;
        for (int32_t f = 0; f < m.faceCount; ++f)
            for (int32_t c : m.faces[f].corner)
                out.push_back(static_cast<uint16_t>(c));
        return out;
    };
    auto m = cube(true);
    ASSERT_EQ(m->faceCount, 12);
    // Faces 0-3 in group 1, 4-5 in group 2, the rest in group 0.
    for (int32_t f = 0; f < 6; ++f)
        m->faces[f].group = f < 4 ? 1 : 2;
    const std::vector<uint16_t> ungrouped = faces_in_order(*m);
    ASSERT_TRUE(m->build_render_data());
    EXPECT_EQ(indices_of(m->oneSidedHandles[0]), ungrouped);
    m->release_render_data();

    m->groupedFaces = 1;
    ASSERT_TRUE(m->build_render_data());
    std::vector<uint16_t> grouped(ungrouped.begin() + 18, ungrouped.end());
    grouped.insert(grouped.end(), ungrouped.begin(), ungrouped.begin() + 18);
    EXPECT_EQ(indices_of(m->oneSidedHandles[0]), grouped);
    EXPECT_EQ(std::vector<int32_t>(m->oneSidedGroupEnds[0], m->oneSidedGroupEnds[0] + 4),
              (std::vector<int32_t>{18, 30, 36, 36}));
    m->renderDataPresent = 1;
    g_inScene = 1;
    const struct {
        uint32_t skipped;
        std::vector<std::string> draws;
    } cases[] = {
        {0, {"DrawIndexedPrimitiveVB(4, 0, 8, 36)"}},
        {1u << 1, {"DrawIndexedPrimitiveVB(4, 0, 8, 18)", "DrawIndexedPrimitiveVB(4, 0, 8, 6)"}},
        {1u << 2, {"DrawIndexedPrimitiveVB(4, 0, 8, 30)"}},
        {(1u << 1) | (1u << 2), {"DrawIndexedPrimitiveVB(4, 0, 8, 18)"}},
        // Group 0 is always drawn.
        {1u, {"DrawIndexedPrimitiveVB(4, 0, 8, 36)"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.skipped);
        m->skippedGroups = k.skipped;
        clear_calls();
        m->draw(0, 0, 0, nullptr, 0, 0, 0);
        std::vector<std::string> draws;
        for (const std::string& c : calls())
            if (c.find("DrawIndexedPrimitiveVB") == 0) draws.push_back(c);
        EXPECT_EQ(draws, k.draws);
    }
    m->skippedGroups = 0;
    g_inScene = 0;
    m->release_render_data();
}

} // namespace
