// Geometry editing, placement, attachment points, texture slots and the
// software-projected path of obj_3d.

#include <memory>

#include "obj_3d_test_util.h"
#include "render/camera.h"
#include "render/primitives_2d.h"

namespace {

using namespace obj_test;

class ObjGeometry : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        open_recording();
    }
};

TEST_F(ObjGeometry, VerticesGrowByTwentyAndFacesReuseEqualPoints) {
    obj_3d m(0); // room for 10 vertices
    EXPECT_EQ(m.vertexCapacity, 10);
    for (int i = 0; i < 9; ++i)
        m.add_vertex(i, 0, 0);
    EXPECT_EQ(m.vertexCapacity, 10);
    // Room is added while one place is still free: with 9 vertices in a capacity of 10 the next
    // one triggers it, and the new capacity is the old count plus twenty, 9 + 20 = 29. The return
    // value is the index of the new vertex.
    EXPECT_EQ(m.add_vertex(9, 9, 9), 9);
    EXPECT_EQ(m.vertexCapacity, 29);

    obj_3d f(4);
    // The six values are three pairs, one for each corner in order, so the last value, 6, ends up
    // as the second coordinate of corner 2.
    const int32_t uv[6] = {1, 2, 3, 4, 5, 6};
    f.add_vertex(5, 5, 5);
    f.add_vertex(7, 7, 7);
    // add_vertex does not look for equal points, so this becomes vertex 2 beside the identical
    // vertex 0. Only set_face searches, and it takes the first match.
    f.add_vertex(5, 5, 5);
    ASSERT_EQ(f.set_face(0, {5, 5, 5}, {1, 0, 0}, {7, 7, 7}, 2, uv), 0);
    EXPECT_EQ(f.faces[0].corner[0], 0); // the first equal vertex
    EXPECT_EQ(f.faces[0].corner[1], 3); // appended
    EXPECT_EQ(f.faces[0].corner[2], 1);
    EXPECT_EQ(f.faces[0].uv[2][1], 6);
    EXPECT_EQ(f.faces[0].slot, 2);
    EXPECT_EQ(f.faceCount, 0); // left to the caller
    // The model has room for faces 0 to 3. The refused call also adds no vertices, which the total
    // below depends on.
    EXPECT_EQ(f.set_face(4, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, uv), -1);
    // A builder that reserved too few vertices gets room instead of damage.
    for (int i = 0; i < 40; ++i)
        f.set_face(1, {i, 100, 0}, {i, 200, 0}, {i, 300, 0}, 0, uv);
    // Each of the 40 rounds brings three points not seen before, so 120 are added to the 4 already
    // there. Face 1 is overwritten every time, but the vertices of its earlier versions stay.
    EXPECT_EQ(f.vertexCount, 4 + 120);
    EXPECT_GE(f.vertexCapacity, f.vertexCount);
}

TEST_F(ObjGeometry, RemovingAFaceMovesTheLastIntoItsPlace) {
    std::unique_ptr<obj_3d> m(
        model_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                 {obj_face_make(0, 1, 2), obj_face_make(1, 2, 0), obj_face_make(2, 0, 1)}));
    EXPECT_EQ(m->remove_face(3), -1);
    // Faces do not keep their order: the former face 2, which starts with corner 2, now has index
    // 0. A loop that removes faces while counting upward has to look at the same index again.
    EXPECT_EQ(m->remove_face(0), 0);
    EXPECT_EQ(m->faceCount, 2);
    EXPECT_EQ(m->faces[0].corner[0], 2);
    EXPECT_EQ(m->remove_face(1), 0); // the last: only the count drops
    EXPECT_EQ(m->faceCount, 1);
    EXPECT_EQ(m->faces[0].corner[0], 2);
}

TEST_F(ObjGeometry, PlaceTurnsAndMovesAndBakeKeepsIt) {
    std::unique_ptr<obj_3d> m(model_of({{100, 0, 0}, {0, -50, 0}}, {}));
    // The turn comes before the move by (10, 20, 30). With a first angle of 90, (100, 0, 0) turns
    // to (0, 0, -100) and lands at (10, 20, -70). With a second angle of 90, (0, -50, 0) turns to
    // (0, 0, 50) and lands at (10, 20, 80).
    struct Case {
        float a1, a2, a3;
        obj_vertex first, second;
    } cases[] = {
        {0, 0, 0, {110, 20, 30}, {10, -30, 30}},
        {90, 0, 0, {10, 20, -70}, {10, -30, 30}}, // turns in the ground plane
        {0, 90, 0, {110, 20, 30}, {10, 20, 80}},  // tilts
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.a1 + k.a2);
        // Each call starts from the unchanged model vertices and writes only the world ones, so
        // the cases do not add up.
        m->place(10, 20, 30, k.a1, k.a2, k.a3);
        EXPECT_NEAR(m->worldVertices[0].x, k.first.x, 1);
        EXPECT_NEAR(m->worldVertices[0].y, k.first.y, 1);
        EXPECT_NEAR(m->worldVertices[0].z, k.first.z, 1);
        EXPECT_NEAR(m->worldVertices[1].x, k.second.x, 1);
        EXPECT_NEAR(m->worldVertices[1].y, k.second.y, 1);
        EXPECT_NEAR(m->worldVertices[1].z, k.second.z, 1);
    }
    m->attachmentCount = 1;
    m->attachmentPoints[0] = {0, 0, 40};
    // Unlike place, this rewrites the model's own vertices and attachment points, so a further
    // bake would turn them again from where they are now.
    m->bake_transform(0, 0, 0, 90, 0, 0);
    EXPECT_NEAR(m->vertices[0].z, -100, 1);
    EXPECT_NEAR(m->attachmentPoints[0].x, 40, 1); // turned, not moved
    EXPECT_NEAR(m->attachmentPoints[0].z, 0, 1);
}

TEST_F(ObjGeometry, PlacingNearTheCoordinateLimitsSaturates) {
    std::unique_ptr<obj_3d> m(model_of({{INT32_MAX, INT32_MIN, 5}}, {}));
    // The sums would be twice the limits and would wrap round in 32 bits. They stop at the limit
    // instead, while z, far from it, stays exact.
    m->place(INT32_MAX, INT32_MIN, 0, 0, 0, 0);
    EXPECT_EQ(m->worldVertices[0].x, INT32_MAX);
    EXPECT_EQ(m->worldVertices[0].y, INT32_MIN);
    EXPECT_EQ(m->worldVertices[0].z, 5);
}

TEST_F(ObjGeometry, AttachmentPointsExtentsAndSize) {
    std::unique_ptr<obj_3d> m(model_of({{-10, 5, 3}, {30, -40, 9}, {4, 0, -60}}, {}));
    // With 3 as the second argument the next two are vertex numbers and the point is the middle
    // between them: vertices 0 and 1 give x = (-10 + 30) / 2 = 10. With other values the three
    // arguments choose the smallest, the largest or zero for each axis.
    m->set_attachment_point(0, 3, 0, 1, 1.0f);
    EXPECT_EQ(m->attachmentPoints[0].x, 10);
    EXPECT_EQ(m->attachmentPoints[0].y, -16);  // (5 - 40) / 2 = -17, + 0.5 truncated toward zero
    m->set_attachment_point(1, 2, 1, 0, 2.0f); // largest x, smallest y, z 0
    EXPECT_EQ(m->attachmentPoints[1].x, 60);
    EXPECT_EQ(m->attachmentPoints[1].y, -79); // -80 + 0.5 truncated toward zero
    EXPECT_EQ(m->attachmentPoints[1].z, 0);
    m->set_attachment_point(0, 3, 0, 3, 1.0f); // a vertex that is not there
    // The earlier x of 10 is overwritten with 0, so a wrong vertex number resets the point rather
    // than leaving it alone.
    EXPECT_EQ(m->attachmentPoints[0].x, 0);

    int32_t lo = 0, hi = 0;
    const int32_t skip[] = {2};
    // The last argument selects the axis, here z, and vertex 2 is skipped. Without the skip list
    // its -60 would be the lower end.
    point_list_extent(&lo, &hi, m->vertices, 3, skip, 1, 2);
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 9);
    int32_t height = -1, radius = -1;
    m->get_height_and_radius(&height, &radius);
    // Up is negative y, so the height comes from y = -40. The radius is measured in the ground
    // plane: vertex 2 gives the root of 4 * 4 + 60 * 60, about 60.1, cut to 60.
    EXPECT_EQ(height, 40);
    EXPECT_EQ(radius, 60);
    std::unique_ptr<obj_3d> below(model_of({{3, 0, 4}, {0, 10, 0}}, {}));
    below->get_height_and_radius(&height, &radius);
    // With no vertex above the origin the height is 0 and not negative. The radius is the 3, 4, 5
    // triangle of the first vertex.
    EXPECT_EQ(height, 0);
    EXPECT_EQ(radius, 5);

    // The same angles twice turn once; without points the angles are kept.
    m->attachmentCount = 1;
    EXPECT_EQ(m->rotate_attachment_points(90, 0, 0), 0);
    const obj_vertex turned = m->rotatedAttachmentPoints[0];
    // The rotated points are remembered by the angles alone. Changing a point without changing the
    // angles leaves the old rotated result in place, as the next call shows.
    m->attachmentPoints[0] = {1000, 0, 0};
    EXPECT_EQ(m->rotate_attachment_points(90, 0, 0), 0);
    EXPECT_EQ(m->rotatedAttachmentPoints[0].x, turned.x);
    m->attachmentCount = 0;
    EXPECT_EQ(m->rotate_attachment_points(10, 0, 0), -1);
    EXPECT_EQ(m->lastAttachmentAngles[0], 10);
}

TEST_F(ObjGeometry, AppendingAndTextureSlotsFollowTheSurfaces) {
    pcx* red = surface_test::make_picture16(8, 8, PCX_FORMAT_RGB565, "red",
                                            [](int, int) { return 0xF800; });
    pcx* blue = surface_test::make_picture16(16, 16, PCX_FORMAT_RGB565, "blue",
                                             [](int, int) { return 0x001F; });
    TextureWrapper* r = SurfaceHandler::load("red", red, 0, 0, 0, 0, 1, 0);
    TextureWrapper* b = SurfaceHandler::load("blue", blue, 0, 0, 0, 0, 1, 0);
    r->ownsPicture = b->ownsPicture = 1;

    std::unique_ptr<obj_3d> part(model_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                          {obj_face_make(0, 1, 2, 0), obj_face_make(2, 1, 0, 1)}));
    part->faces[0].reservedA = 77;
    // Every slot needs a user of its own, because a model gives its users back when it goes. That
    // is why blue gets one here and another before it is added to the merged model.
    SurfaceHandler::add_user(r);
    SurfaceHandler::add_user(b);
    EXPECT_EQ(part->add_texture(r), 0);
    EXPECT_EQ(part->add_texture(b), 1);
    EXPECT_EQ(part->textures[1].texelScale, 16);
    part->place(100, 0, 0, 0, 0, 0);

    obj_3d merged(1);
    SurfaceHandler::add_user(b);
    merged.add_texture(b); // blue is slot 0 here
    // Textures are matched by surface and not by slot number: blue is found in slot 0, red is
    // appended as slot 1, and the second append finds both and adds no slot.
    merged.append_object(part.get());
    merged.append_object(part.get());
    EXPECT_EQ(merged.vertexCount, 6);
    EXPECT_EQ(merged.faceCount, 4);
    EXPECT_EQ(merged.textureSlotCount, 2);
    EXPECT_EQ(merged.faces[0].slot, 1); // red came second
    EXPECT_EQ(merged.faces[1].slot, 0);
    // The corners of the second copy are shifted by the three vertices already present, so corner
    // 0 becomes 3.
    EXPECT_EQ(merged.faces[2].corner[0], 3);
    EXPECT_EQ(merged.faces[0].reservedA, 0);
    // append_object takes the placed position, 1 + 100. append_mesh below takes the model's own
    // vertices instead, and it also keeps the reserved field and the slot numbers.
    EXPECT_EQ(merged.vertices[1].x, 101);

    obj_3d mesh(1);
    mesh.append_mesh(part.get(), false);
    EXPECT_EQ(mesh.vertices[1].x, 1);
    EXPECT_EQ(mesh.faces[0].reservedA, 77);
    EXPECT_EQ(mesh.faces[1].slot, 1);

    // Dropping slot 0 renumbers the faces of the later slots.
    EXPECT_EQ(part->remove_first_texture(), 0);
    EXPECT_EQ(part->textureSlotCount, 1);
    EXPECT_EQ(part->heldSurfaces[0], b);
    // This face used the dropped slot 0 and keeps that number, so it now shows the texture that
    // moved into it.
    EXPECT_EQ(part->faces[0].slot, 0);
    EXPECT_EQ(part->faces[1].slot, 0);
    obj_3d none;
    EXPECT_EQ(none.remove_first_texture(), -1);
}

TEST_F(ObjGeometry, ScaleTruncatesAndRebuildsRenderData) {
    std::unique_ptr<obj_3d> m(
        model_of({{10, -7, 3}, {1, 0, 0}, {0, 1, 0}}, {obj_face_make(0, 1, 2)}));
    m->textureSlotCount = 1;
    ASSERT_TRUE(m->build_render_data());
    m->renderDataPresent = 1;
    EXPECT_EQ(m->scale(1.5, 1.5, 0.5), 0);
    EXPECT_EQ(m->vertices[0].x, 15);
    // -7 * 1.5 is -10.5 and is cut toward zero to -10, not down to -11. In the same way 3 * 0.5
    // gives 1.
    EXPECT_EQ(m->vertices[0].y, -10);
    EXPECT_EQ(m->vertices[0].z, 1);
    const std::vector<MeshVertex> v = render_vertices_of(*m);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].x, 15.0f);
    EXPECT_NE(m->vertexHandle, -1);
    m->release_render_data();
}

// ---- the projected path ----

class ObjProjected : public ObjGeometry {
protected:
    // The projection distance is 800 and depth is counted from there, so a point at z = 0 is drawn
    // at scale 1 and the eye lies at z = -800. The tests below take their numbers from this.
    void SetUp() override {
        ObjGeometry::SetUp();
        set_viewport(0, 0, 1280, 720);
        cam.set_projection(1280, 720, 800);
        cam.set_view(0, 0, 0, 0, 0, 0);
        g_inScene = 1;
        g_polyBatchCount = 0;
    }
    // The batch count and the scene flag are globals that outlive the fixture, so they are reset
    // here to keep queued vertices out of later tests.
    void TearDown() override {
        g_polyBatchCount = 0;
        g_inScene = 0;
        ObjGeometry::TearDown();
    }
    camera cam;
};

TEST_F(ObjProjected, VerticesProjectAroundTheCentreAndBehindTheCameraFails) {
    std::unique_ptr<obj_3d> m(
        model_of({{0, 0, 0}, {100, 0, 0}, {0, 0, 800}, {0, -60, 0}, {0, 0, 0}}, {}));
    m->viewCamera = &cam;
    // The result is the depth of the last vertex, and a failed projection gives 0 too, so a caller
    // cannot tell the two apart when that vertex lies at depth 0.
    EXPECT_EQ(m->transform_and_project(0, 0, 0, 0, 0, 0), 0); // last vertex at depth 0
    EXPECT_EQ(m->screenPoints[0].x, 640);
    EXPECT_EQ(m->screenPoints[0].y, 300); // 5/12 of the height
    EXPECT_EQ(m->screenPoints[1].x, 740);
    EXPECT_EQ(m->screenPoints[2].x, 640);
    EXPECT_EQ(m->screenPoints[2].z, 800);
    EXPECT_EQ(m->transform_and_project(0, 0, 100, 0, 0, 0), 100);
    // 100 * 800 / 900 is 88.9, and the fraction is cut off.
    EXPECT_EQ(m->screenPoints[1].x, 640 + 88); // q = 800 / 900

    int32_t x = 0, y = 0, z = 0;
    // Index -1 means the last vertex. An index equal to the vertex count, 5, is refused with 0.
    EXPECT_EQ(m->get_vertex_screen_position(-1, &x, &y, &z), 1);
    EXPECT_EQ(z, 100); // vertex 4
    EXPECT_EQ(m->get_vertex_screen_position(5, &x, &y, &z), 0);

    // A vertex behind the eye sits at the centre and fails the projection.
    EXPECT_EQ(m->transform_and_project(0, 0, -850, 0, 0, 0), 0);
    EXPECT_EQ(m->screenPoints[1].x, 640);
    EXPECT_EQ(m->screenPoints[1].z, 0);
    // Without a camera there is nothing to project onto.
    m->viewCamera = nullptr;
    EXPECT_EQ(m->transform_and_project(0, 0, 0, 0, 0, 0), 0);
}

// The projected path's clip bytes keep the side the device's clip plane
// (0, direction, 0, height) keeps: direction x y + height >= 0, for the
// water's upper side (direction -1) and its lower side (direction +1).
TEST_F(ObjProjected, ClipBytesKeepTheSideTheClipPlaneKeeps) {
    std::unique_ptr<obj_3d> m(model_of({{0, 100, 0}, {0, 250, 0}, {0, 400, 0}}, {}));
    m->viewCamera = &cam;
    m->clipByHeight = 1;
    struct Case {
        float direction;
        int32_t height;
        uint8_t bytes[3];
    };
    const Case cases[] = {
        {-1.0f, 250, {0, 0, 1}}, // keeps y <= 250
        {1.0f, -250, {1, 0, 0}}, // keeps y >= 250
        {1.0f, 0, {0, 0, 0}},    // keeps y >= 0
        {-1.0f, -1, {1, 1, 1}},  // keeps y <= -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.height);
        m->clipDirection = c.direction;
        m->clipHeight = c.height;
        // With no move and no turn the world heights equal the model's, which is why the check
        // below may use the model's vertices.
        m->transform_and_project(0, 0, 0, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            const float plane = c.direction * m->vertices[i].y + c.height;
            // A vertex exactly on the plane is kept: for direction -1 and height 250 the vertex at
            // y = 250 gives 0. The byte is 1 only for a vertex on the cut side.
            EXPECT_EQ(m->clipBytes[i], plane >= 0 ? 0 : 1) << i;
            EXPECT_EQ(m->clipBytes[i], c.bytes[i]) << i;
        }
    }
}

TEST_F(ObjProjected, FacesAreCulledByFacingAndDroppedNearTheEye) {
    // Vertices 0..2 wound one way, 2..0 the other; 3 lies at screen z -701
    // (-702 + 0.5 truncated toward zero).
    std::unique_ptr<obj_3d> m(model_of({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, -702}},
                                       {obj_face_make(0, 1, 2), obj_face_make(2, 1, 0),
                                        obj_face_make(2, 1, 0), obj_face_make(0, 1, 3)}));
    m->faces[2].flags = OBJ_FACE_TWO_SIDED;
    m->textureSlotCount = 1;
    m->textures[0].texelScale = 16;
    m->viewCamera = &cam;
    m->drawable = 1;
    m->transform_and_project(0, 0, 0, 0, 0, 0);
    ASSERT_EQ(m->screenPoints[3].z, -701);
    const float facing = screen_facing(m->screenPoints[0], m->screenPoints[1], m->screenPoints[2]);
    ASSERT_NE(facing, 0.0f);
    // The sign is taken from the projected points and not assumed. Faces 0 and 1 have the same
    // corners in opposite order, so exactly one of them is drawn.
    const int kept = facing > 0 ? 1 : 0; // the face of the two that turns toward the eye
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        g_polyBatchCount = 0;
        m->draw_face_projected(1.0f, f);
        // Face 2 is two-sided and is drawn whichever way it turns. Face 3 has a corner only about
        // 100 units in front of the eye and is dropped whatever its facing.
        const int want = f == 2 ? 1 : f == 3 ? 0 : (f == kept ? 1 : 0);
        // The batch counts vertices, so a drawn face adds three. The z test switch is set even for
        // the faces that are then dropped.
        EXPECT_EQ(g_polyBatchCount, want * 3);
        EXPECT_EQ(g_renderSwitch[RENDER_SWITCH_Z_TEST], 0);
    }
    // While the model is not drawable only the switches change.
    m->drawable = 0;
    g_polyBatchCount = 0;
    // Face 2 is used here and below because its facing cannot be the reason for it not being
    // drawn.
    m->draw_face_projected(1.0f, 2);
    EXPECT_EQ(g_polyBatchCount, 0);
    // Hidden faces draw nothing.
    m->drawable = 1;
    m->faces[2].hidden = 1;
    m->draw_face_projected(1.0f, 2);
    EXPECT_EQ(g_polyBatchCount, 0);
}

} // namespace
