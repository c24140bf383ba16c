// Low-detail geometry: loading the second mesh with the joint vertices of
// the full mesh, switching between the two, and the failures.

#include <malloc.h>

#include <string>
#include <vector>

#include "obj_3d_test_util.h"

namespace {

using namespace obj_test;

// A tetrahedron: four vertices, four faces.
ObjFileContent tetrahedron(int32_t size) {
    // With size 30 the points are (30, 0, 0), (0, -30, 0), (0, 0, 30) and (-30, 0, -30). All four
    // differ, so a test that compares them by index also catches a changed order. The last
    // argument, -1, leaves the faces without a texture slot.
    ObjFileContent c;
    c.vertices = {{size, 0, 0}, {0, -size, 0}, {0, 0, size}, {-size, 0, -size}};
    c.faces = {obj_face_make(0, 1, 2, -1), obj_face_make(0, 2, 3, -1), obj_face_make(0, 3, 1, -1),
               obj_face_make(1, 3, 2, -1)};
    return c;
}

// A fan of `count` vertices and count - 2 faces.
ObjFileContent fan(int32_t count) {
    ObjFileContent c;
    // x is ten times the index, so a test can tell a vertex by its x: vertex 39 lies at 390.
    for (int32_t i = 0; i < count; ++i)
        c.vertices.push_back({i * 10, -i, i % 3});
    // All faces share vertex 0. For count 6, i runs from 1 to 4 and gives 4 faces; a count below 3
    // gives none.
    for (int32_t i = 1; i + 1 < count; ++i)
        c.faces.push_back(obj_face_make(0, i, i + 1, -1));
    return c;
}

bool same_vertex(const obj_vertex& v, const std::array<int32_t, 3>& p) {
    return v.x == p[0] && v.y == p[1] && v.z == p[2];
}

// Gives each test a full cube of 8 vertices and 12 faces in use, plus the path of a low mesh of 4
// and 4 that the test loads itself. The differing counts show which set is current.
class LowDetail : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        full = write_obj("full.obj", cube_content(50, -1, true));
        low = write_obj("low.obj", tetrahedron(30));
        model = new obj_3d(full.c_str());
        // A fatal failure here makes the test framework skip the test body, so the tests can rely
        // on these counts.
        ASSERT_EQ(model->vertexCount, 8);
        ASSERT_EQ(model->faceCount, 12);
    }
    void TearDown() override {
        if (model) model->destroy();
        model = nullptr;
        ObjTest::TearDown();
    }
    std::string full, low;
    obj_3d* model = nullptr;
};

TEST_F(LowDetail, SwitchingWithoutALowSetIsRefused) {
    // Without a low set even level 1 is refused, although it is the current level. Once a set is
    // loaded, the same call returns 0.
    EXPECT_EQ(model->set_detail_level(0), -1);
    EXPECT_EQ(model->set_detail_level(1), -1);
    EXPECT_EQ(model->detailLevel, 1);
    EXPECT_EQ(model->vertexCount, 8);
    EXPECT_EQ(model->faceCount, 12);
}

TEST_F(LowDetail, LowMeshGetsTheJointVerticesAndStaysUnusedUntilSwitched) {
    // Kept to show later that switching back restores this very array and not a copy of it.
    const obj_vertex* fullVertices = model->vertices;
    // Deliberately not in ascending order: partners follow the order of the request, not the order
    // of the vertices.
    const int32_t joints[3] = {7, 3, 0};
    int32_t partners[3] = {-1, -1, -1};
    ASSERT_EQ(model->load_low_detail(3, joints, partners, low.c_str(), 0, 0, 0), 0);
    EXPECT_EQ(model->hasLowDetail, 1);
    // Loading changes nothing in use.
    EXPECT_EQ(model->detailLevel, 1);
    EXPECT_EQ(model->vertexCount, 8);
    EXPECT_EQ(model->faceCount, 12);
    EXPECT_EQ(model->vertices, fullVertices);
    // Joints are appended after the low mesh's own vertices, so joint i gets index 4 + i: full
    // vertex 7 becomes 4, 3 becomes 5 and 0 becomes 6.
    EXPECT_EQ(partners[0], 4);
    EXPECT_EQ(partners[1], 5);
    EXPECT_EQ(partners[2], 6);

    ASSERT_EQ(model->set_detail_level(0), 0);
    EXPECT_EQ(model->detailLevel, 0);
    // 4 own vertices plus 3 joints; joints add no faces.
    ASSERT_EQ(model->vertexCount, 7);
    ASSERT_EQ(model->faceCount, 4);
    const ObjFileContent t = tetrahedron(30);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(same_vertex(model->vertices[i], t.vertices[i])) << i;
    const auto corners = cube_corners(50);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(same_vertex(model->vertices[partners[i]], corners[joints[i]])) << i;
    // Because the joints come last, the corner indices read from the file stay valid without an
    // offset.
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(model->faces[f].corner[k], t.faces[f].corner[k]);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(model->clipBytes[i], 0);

    // Already current: nothing changes.
    EXPECT_EQ(model->set_detail_level(0), 0);
    EXPECT_EQ(model->vertexCount, 7);

    ASSERT_EQ(model->set_detail_level(1), 0);
    EXPECT_EQ(model->detailLevel, 1);
    EXPECT_EQ(model->vertexCount, 8);
    EXPECT_EQ(model->faceCount, 12);
    EXPECT_EQ(model->vertices, fullVertices);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(same_vertex(model->vertices[i], corners[i])) << i;

    // Levels other than 0 and 1 switch nothing.
    EXPECT_EQ(model->set_detail_level(7), 0);
    // The call returned 0 all the same, so a result of 0 does not prove that the requested level
    // is in use.
    EXPECT_EQ(model->detailLevel, 1);
    EXPECT_EQ(model->vertexCount, 8);
}

TEST_F(LowDetail, LowMeshIsPlacedWithTheAnglesButJointsAreCopiedAsTheyAre) {
    const int32_t joints[1] = {1}; // (50, -50, -50)
    int32_t partners[1] = {-1};
    ASSERT_EQ(model->load_low_detail(1, joints, partners, low.c_str(), 90, 0, 0), 0);
    ASSERT_EQ(model->set_detail_level(0), 0);
    // A quarter turn in the ground plane: (30, 0, 0) goes to (0, 0, -30),
    // (0, 0, 30) to (30, 0, 0).
    EXPECT_EQ(model->vertices[0].x, 0);
    EXPECT_EQ(model->vertices[0].z, -30);
    EXPECT_EQ(model->vertices[2].x, 30);
    EXPECT_EQ(model->vertices[2].z, 0);
    // The turn leaves y alone.
    EXPECT_EQ(model->vertices[1].y, -30);
    // Turned like the mesh, the joint would be at (-50, -50, -50). It has to keep its place in the
    // full mesh to coincide with the vertex it was taken from.
    EXPECT_TRUE(same_vertex(model->vertices[partners[0]], {50, -50, -50}));
}

TEST_F(LowDetail, MissingFileIsLoggedAndLeavesNoLowSet) {
    const std::string missing = folder + "/nothing.obj";
    int32_t joints[1] = {0}, partners[1] = {-1};
    EXPECT_EQ(model->load_low_detail(1, joints, partners, missing.c_str(), 0, 0, 0), -1);
    EXPECT_EQ(model->hasLowDetail, 0);
    EXPECT_EQ(model->set_detail_level(0), -1);
    EXPECT_EQ(model->vertexCount, 8);
    EXPECT_NE(log().find("Lowres-object not found:\r\n" + missing + "\r\n"), std::string::npos)
        << log();
}

TEST_F(LowDetail, UnreadableFileIsLoggedAndKeepsTheFullGeometry) {
    // A header that promises faces and a file that ends inside the vertices.
    std::vector<uint8_t> bytes = obj_file_encode(tetrahedron(30));
    bytes.resize(34 + 768 + 20);
    const std::string cut = write_bytes("cut.obj", bytes);
    int32_t joints[1] = {0}, partners[1] = {-1};
    EXPECT_EQ(model->load_low_detail(1, joints, partners, cut.c_str(), 0, 0, 0), -1);
    // A file that exists but cannot be read in full has its own message, distinct from the one for
    // a missing file.
    EXPECT_NE(log().find("Error in lowres file:\r\n" + cut + "\r\n"), std::string::npos) << log();
    EXPECT_EQ(model->detailLevel, 1);
    EXPECT_EQ(model->vertexCount, 8);
    EXPECT_EQ(model->faceCount, 12);
    // There is nothing to switch to.
    EXPECT_EQ(model->set_detail_level(0), -1);
    EXPECT_EQ(model->vertexCount, 8);
}

TEST_F(LowDetail, ReloadWhileLowIsInUseReturnsToFullFirst) {
    const obj_vertex* fullVertices = model->vertices;
    // With a joint count of 0 both arrays may be null.
    ASSERT_EQ(model->load_low_detail(0, nullptr, nullptr, low.c_str(), 0, 0, 0), 0);
    ASSERT_EQ(model->set_detail_level(0), 0);
    const std::string other = write_obj("other.obj", fan(6));
    ASSERT_EQ(model->load_low_detail(0, nullptr, nullptr, other.c_str(), 0, 0, 0), 0);
    // Loading leaves the full set current, so the caller must switch again to see the new low
    // mesh.
    EXPECT_EQ(model->detailLevel, 1);
    EXPECT_EQ(model->vertices, fullVertices);
    EXPECT_EQ(model->vertexCount, 8);
    ASSERT_EQ(model->set_detail_level(0), 0);
    // The vertex count proves the replacement: the fan and the tetrahedron both have 4 faces.
    EXPECT_EQ(model->vertexCount, 6);
    EXPECT_EQ(model->faceCount, 4);
}

TEST_F(LowDetail, LowMeshLargerThanTheFullOneIsPlacedSafely) {
    // A full mesh with room for 8 vertices and a low mesh of 40 plus 2 joints:
    // the world vertices must hold the larger set.
    const int32_t joints[2] = {0, 7};
    int32_t partners[2] = {};
    const std::string big = write_obj("big.obj", fan(40));
    ASSERT_EQ(model->load_low_detail(2, joints, partners, big.c_str(), 0, 0, 0), 0);
    ASSERT_EQ(model->set_detail_level(0), 0);
    ASSERT_EQ(model->vertexCount, 42);
    model->place(1000, 0, 0, 0, 0, 0);
    // Fan vertex 39 has x 390, moved by 1000.
    EXPECT_EQ(model->worldVertices[39].x, 1390);
    // The joints sit at 40 and 41; the second is cube corner 7 with x 50, hence 1050.
    EXPECT_EQ(model->worldVertices[41].x, 1050);
    ASSERT_EQ(model->set_detail_level(1), 0);
    model->place(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(model->worldVertices[7].x, 50);
}

TEST_F(LowDetail, ReservingOnTheFullMeshKeepsRoomForTheLowOne) {
    // The world vertices, screen points and flags serve both meshes: a
    // reserve while the small full mesh is current must not shrink them below
    // the larger low mesh.
    const int32_t joints[1] = {0};
    int32_t partners[1] = {};
    const std::string big = write_obj("big.obj", fan(40));
    ASSERT_EQ(model->load_low_detail(1, joints, partners, big.c_str(), 0, 0, 0), 0);
    // 9 is enough for the cube's 8 vertices but far below the 41 of the low set, 40 plus 1 joint.
    ASSERT_EQ(model->reserve_vertices(9), 0);
    // The usable size may exceed what was requested, so this is a lower bound, not an exact match.
    EXPECT_GE(malloc_usable_size(model->worldVertices), 41 * sizeof(obj_vertex));
    EXPECT_GE(malloc_usable_size(model->screenPoints), 41 * sizeof(obj_vertex));
    EXPECT_GE(malloc_usable_size(model->vertexFlags), 41u);
    ASSERT_EQ(model->set_detail_level(0), 0);
    model->place(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(model->worldVertices[39].x, 390);
}

TEST_F(LowDetail, JointOutsideTheFullMeshGetsTheOrigin) {
    // Valid indices are 0 to 7, so these lie just past either end. The load still succeeds and
    // both joints take up a place, which keeps the partner numbering intact.
    const int32_t joints[2] = {8, -1};
    int32_t partners[2] = {};
    ASSERT_EQ(model->load_low_detail(2, joints, partners, low.c_str(), 0, 0, 0), 0);
    ASSERT_EQ(model->set_detail_level(0), 0);
    EXPECT_EQ(partners[0], 4);
    EXPECT_EQ(partners[1], 5);
    EXPECT_TRUE(same_vertex(model->vertices[4], {0, 0, 0}));
    EXPECT_TRUE(same_vertex(model->vertices[5], {0, 0, 0}));
}

TEST_F(LowDetail, SwitchRebuildsRenderDataOnlyWhenTheLevelChanges) {
    open_recording();
    ASSERT_EQ(model->load_low_detail(0, nullptr, nullptr, low.c_str(), 0, 0, 0), 0);
    // Untextured faces draw nothing; a slot makes the meshes drawable.
    for (int32_t f = 0; f < model->faceCount; ++f)
        model->faces[f].slot = 0;
    ASSERT_TRUE(model->build_render_data());
    model->renderDataPresent = 1;
    const int32_t fullRenderVertices = model->renderVertexCount;
    // One render vertex per corner: the faces share slot and coordinates, so none is duplicated.
    ASSERT_EQ(fullRenderVertices, 8);

    // Already at full detail: the buffers stay as built, even though a
    // vertex has moved since.
    model->vertices[0].x = 999;
    EXPECT_EQ(model->set_detail_level(1), 0);
    std::vector<MeshVertex> before = render_vertices_of(*model);
    ASSERT_EQ(before.size(), 8u);
    // Still the x from before the move, which shows that no rebuild took place.
    EXPECT_FLOAT_EQ(before[0].x, -50.0f);

    ASSERT_EQ(model->set_detail_level(0), 0);
    // The low faces have no slot, yet each model vertex still gets a render vertex.
    EXPECT_EQ(model->renderVertexCount, 4);
    ASSERT_EQ(model->set_detail_level(1), 0);
    EXPECT_EQ(model->renderVertexCount, 8);
    // Returning to full is a real change of level, so the buffers are rebuilt from the current
    // vertices and pick up the moved x.
    EXPECT_FLOAT_EQ(render_vertices_of(*model)[0].x, 999.0f);
}

TEST_F(LowDetail, ModelIsFreedAtEitherLevel) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        obj_3d* m = new obj_3d(full.c_str());
        ASSERT_EQ(m->load_low_detail(0, nullptr, nullptr, low.c_str(), 0, 0, 0), 0);
        // Both passes go to low first. For level 0 the next call changes nothing and the model is
        // destroyed with the low set in use; for level 1 it is destroyed after a round trip.
        ASSERT_EQ(m->set_detail_level(0), 0);
        ASSERT_EQ(m->set_detail_level(level), 0);
        m->destroy(); // both sets freed once (checked under the sanitizers)
    }
}

} // namespace
