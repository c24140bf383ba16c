// The lake view: the camera's view state, picking, the object visibility
// pass and drawing the lake.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "core/settings.h"
#include "lake/lake.h"
#include "lake/lake_game.h"
#include "lake/weather.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/render_state.h"
#include "render/texture_wrapper.h"

// Turns a camera into the lake's view state and draws each frame from that state. set_view derives
// the eye, the picked ground point and the ice bounds, then has areas and objects tested for
// visibility. The resulting hidden flags decide which objects fill_area_batches packs into
// instance matrices, and lake_draw then paints sky, terrain, ice, shadows, objects, glows and
// night in a fixed order. A view stamp with a valid flag lets set_view stop early while the camera
// rests. Object lists are shared with other threads through obstacleLock, which must not be taken
// twice by one thread.
int32_t g_pickedGround[3] = {0, 0, 0};

namespace {
// Terrain meshes keep lake points as (x, y, -height): one tilt stands them
// in 3D space as (x, -height, -y).
constexpr double kTerrainTilt = 90.0;
} // namespace

// Points are multiplied as row vectors, so column 2 of the matrix holds the forward axis, and the
// inverse of the rotation is its transpose. With no rotation and a translation row of (0, 0, 500)
// the eye comes out at (0, 0, -500) and the direction at (0, 0, 1). A scaled matrix would give a
// wrong eye.
void camera_eye_and_direction(const camera& view, double eye[3], double direction[3]) {
    // The view matrix is rigid (rows are the camera axes in world space):
    // the eye is where the translation row comes back to the origin.
    const auto& m = view.view.m;
    for (int i = 0; i < 3; ++i) {
        eye[i] = -(m[3][0] * m[i][0] + m[3][1] * m[i][1] + m[3][2] * m[i][2]);
        direction[i] = m[i][2];
    }
}

// Hands the camera pointer to the models reached from the area lists, the shared slots, the ground
// shadows and the movable objects. The pointer itself is stored, so the camera has to outlive its
// use for drawing. The lists carry sentinel nodes at both ends, so a walk starts at head->next and
// stops at tail, which also covers an empty list.
void lake::set_camera(camera* view) {
    for (LakeAreaLists& lists : areaLists) {
        if (lists.terrain) lists.terrain->viewCamera = view;
        if (lists.powerLineMesh) lists.powerLineMesh->viewCamera = view;
        for (ListNode* n = lists.placedObjects.head->next; n != lists.placedObjects.tail;
             n = n->next) {
            auto* o = static_cast<objinfo*>(n->item);
            if (o->ownModel) o->ownModel->viewCamera = view;
            if (o->shadowModel) o->shadowModel->viewCamera = view;
            if (o->animatedModel) o->animatedModel->set_camera(view);
        }
        for (List* meshes : {&lists.meshListA, &lists.meshListB})
            for (ListNode* n = meshes->head->next; n != meshes->tail; n = n->next)
                static_cast<obj_3d*>(n->item)->viewCamera = view;
    }
    // Objects without a model of their own draw through these slots, so setting the camera once
    // per slot serves all objects of that kind.
    for (LakeModelSlot& slot : models)
        if (slot.model) slot.model->viewCamera = view;
    for (GroundShadowEntry& e : groundShadows)
        if (e.shadow) e.shadow->viewCamera = view;
    for (ListNode* n = movableObjects.head->next; n != movableObjects.tail; n = n->next) {
        auto* m = static_cast<objinfo*>(n->item);
        if (m->ownModel) m->ownModel->viewCamera = view;
        if (m->shadowModel) m->shadowModel->viewCamera = view;
        if (m->animatedModel) m->animatedModel->set_camera(view);
    }
    if (movableShadowMesh) movableShadowMesh->viewCamera = view;
    scenery_set_camera(view);
}

// ---------------------------------------------------------------- view state

namespace {

constexpr double kPi = 3.14159265358979323846;

// The direction is not a unit vector. In a ray from camera_ray, t = 1 is the given point itself,
// which set_view relies on when it adds o and d to place the frame in the world.
struct Ray {
    double o[3];
    double d[3];
};

// The ray from the eye through a point given in camera space (x right, y
// up, z ahead).
Ray camera_ray(const camera& view, const double* point) {
    Ray r;
    double dir[3];
    camera_eye_and_direction(view, r.o, dir);
    const auto& m = view.view.m;
    // Each camera-space component weighs one column of the matrix, which is that camera axis in
    // world space. The translation is left out because it already went into the eye.
    for (int i = 0; i < 3; ++i)
        r.d[i] = point[0] * m[i][0] + point[1] * m[i][1] + point[2] * m[i][2];
    return r;
}

// The view frame's ten points in camera space for a w x h screen at focal
// length f: the four near corners at depth 722, the eye point, the pointer
// point and the four far corners at the focal distance. The projection is
// lifted by a twelfth of the screen height, so the pointer point is too.
void view_frame_points(int32_t w, int32_t h, double f, int32_t pointerX, int32_t pointerY,
                       double out[VIEW_FRAME_POINTS][3]) {
    // The corners are shifted down by 67/480 of the height: at h = 480 the top lies at 240 - 67 =
    // 173 and the bottom at -67 - 240 = -307.
    const double top = h / 2.0 - h * 67.0 / 480, bottom = -h * 67.0 / 480 - h / 2.0;
    // Corner order is top left, top right, bottom left, bottom right. Near and far corners share x
    // and y and differ in depth alone.
    const double cornerX[4] = {-w / 2.0, w / 2.0, -w / 2.0, w / 2.0};
    const double cornerY[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        out[VIEW_FRAME_NEAR + i][0] = out[VIEW_FRAME_FAR + i][0] = cornerX[i];
        out[VIEW_FRAME_NEAR + i][1] = out[VIEW_FRAME_FAR + i][1] = cornerY[i];
        out[VIEW_FRAME_NEAR + i][2] = 722.0;
        out[VIEW_FRAME_FAR + i][2] = f;
    }
    out[VIEW_FRAME_EYE][0] = out[VIEW_FRAME_EYE][1] = 0.0;
    out[VIEW_FRAME_EYE][2] = f;
    out[VIEW_FRAME_POINTER][0] = pointerX - w / 2.0;
    // Screen rows grow downward while camera y grows upward, hence the subtraction. At h = 480
    // this is 200 - pointerY, so a pointer on row 200 looks straight along the view axis.
    out[VIEW_FRAME_POINTER][1] = h / 2.0 - h / 12.0 - pointerY;
    out[VIEW_FRAME_POINTER][2] = f;
}

// Where the ray meets the ground at height h (3D y = -h); false when it
// runs away from it.
bool ray_at_height(const Ray& r, double h, double* x, double* y) {
    // A nearly level ray would divide by almost zero, and a t of zero or less lies at or behind
    // the eye. In both cases x and y stay untouched, so a caller keeps its previous point.
    // Example: an eye 1000 above the ice has o[1] = -1000; with d[1] = 0.5 the ice is met at t =
    // 2000, and ground 200 high at t = 1600.
    if (std::fabs(r.d[1]) < 1e-9) return false;
    const double t = (-h - r.o[1]) / r.d[1];
    if (t <= 0) return false;
    *x = r.o[0] + t * r.d[0];
    *y = -(r.o[2] + t * r.d[2]);
    return true;
}

// Converting a double outside the int32_t range is undefined behaviour, and a ray close to the
// horizon can land extremely far away. The limit of 2.0e9 stays just inside the 2147483647
// maximum.
int32_t clamp_int(double v) {
    return static_cast<int32_t>(std::clamp(v, -2.0e9, 2.0e9));
}

} // namespace

// Runs in two parts. Camera values, view frame, pointer pick and screen corners are renewed on
// each call, since the pointer may move under a resting camera. Bounds, area visibility and cable
// colour follow only if the view stamp changed or the view was marked invalid.
void lake::set_view(camera* cam) {
    // Sizes and focal distance are raised to at least 1, so a camera with an empty viewport or no
    // distance causes no division by zero here.
    const int32_t w = std::max(cam->viewportWidth, 1), h = std::max(cam->viewportHeight, 1);
    const double f = std::max(cam->distance, 1);
    // Half the horizontal opening in radians: a viewport 800 wide at distance 400 gives atan(1), a
    // quarter turn in total. The yaw and pitch below are kept in tenths of a degree instead, so 45
    // degrees reads 450.
    halfFieldOfView = std::atan(w / 2.0 / f);
    double eye[3], dir[3];
    camera_eye_and_direction(*cam, eye, dir);
    cameraX = static_cast<int32_t>(eye[0]);
    cameraZ = static_cast<int32_t>(eye[2]);
    cameraYaw = static_cast<int32_t>(std::atan2(dir[0], dir[2]) * 1800.0 / kPi);
    cameraPitch = static_cast<int32_t>(std::asin(std::clamp(-dir[1], -1.0, 1.0)) * 1800.0 / kPi);

    // The view frame, placed with the camera: its world points are the eye
    // plus the turned camera-space points.
    double frame[VIEW_FRAME_POINTS][3];
    view_frame_points(w, h, f, view.pointerX, view.pointerY, frame);
    // The line mesh is optional and has to hold all ten points; otherwise the frame is left out of
    // it while the picking below still uses the local array. The mesh gets camera-space positions
    // in vertices and world positions in worldVertices.
    if (viewLines && viewLines->vertexCapacity >= VIEW_FRAME_POINTS) {
        viewLines->vertexCount = VIEW_FRAME_POINTS;
        for (int32_t i = 0; i < VIEW_FRAME_POINTS; ++i) {
            const Ray r = camera_ray(*cam, frame[i]);
            viewLines->vertices[i] = {static_cast<int32_t>(frame[i][0]),
                                      static_cast<int32_t>(frame[i][1]),
                                      static_cast<int32_t>(frame[i][2])};
            viewLines->worldVertices[i] = {clamp_int(r.o[0] + r.d[0]), clamp_int(r.o[1] + r.d[1]),
                                           clamp_int(r.o[2] + r.d[2])};
        }
    }

    // The ground under the pointer.
    const Ray pointer = camera_ray(*cam, frame[VIEW_FRAME_POINTER]);
    double px = 0, py = 0;
    bool hit = false;
    switch (view.pickMode) {
    // Walks along the ray in samples 100 units apart until one lies at or under the land. The
    // reach grows with the eye's height: 5000 above the ice gives 6 steps, so 60 samples or 6000
    // units, and the cap of 100 steps ends the walk at 100000 units. Running out of samples counts
    // as a miss.
    case PICK_TERRAIN: {
        const double toIce = std::fabs(pointer.o[1]) * 1.0;
        const int32_t steps = static_cast<int32_t>(std::min(toIce / 1000.0 + 1, 100.0));
        // The pointer ray is as long as the distance to its frame point, so it is divided by this
        // length to make the samples evenly spaced whatever the zoom.
        const double len = std::sqrt(pointer.d[0] * pointer.d[0] + pointer.d[1] * pointer.d[1] +
                                     pointer.d[2] * pointer.d[2]);
        double prev[3] = {pointer.o[0], pointer.o[1], pointer.o[2]};
        for (int32_t s = 1; s <= steps * 10 && !hit; ++s) {
            double p[3];
            for (int i = 0; i < 3; ++i)
                p[i] = pointer.o[i] + pointer.d[i] / len * 100.0 * s;
            const int32_t lx = clamp_int(p[0]), ly = clamp_int(-p[2]);
            const int32_t ground = map ? map->landHeightAt(lx, ly) : 0;
            if (-p[1] <= ground) {
                hit = true;
                // The surface was crossed between the previous sample and this one, so their
                // midpoint is at most 50 units off along the ray. World z is the negated lake y,
                // hence the sign on the second line.
                px = (prev[0] + p[0]) / 2;
                py = -(prev[2] + p[2]) / 2;
            }
            std::copy_n(p, 3, prev);
        }
        break;
    }
    // Finds the bottom by repeated guessing: hit the ice plane, read the depth there, hit the
    // plane at that depth and read again, up to seven times. Depth counts threefold in 3D, so a
    // depth of 100 means the plane 300 below the ice. A depth of zero ends the search at the point
    // already found.
    case PICK_BOTTOM:
        hit = ray_at_height(pointer, 0, &px, &py);
        for (int k = 0; k < 7 && hit; ++k) {
            const int32_t d = depth_at(clamp_int(px), clamp_int(py), true);
            if (d == 0) break;
            hit = ray_at_height(pointer, -3.0 * d, &px, &py);
        }
        break;
    case PICK_PLANE:
        hit = ray_at_height(pointer, 0, &px, &py);
        break;
    // Starts on the ice plane and, if that point is on land, tries again at the land height found
    // there, for at most four rounds. A later round whose ray misses still counts as a hit,
    // because ray_at_height leaves the point of the round before in place.
    default: {
        double height = 0;
        for (int k = 0; k < 4; ++k) {
            if (!ray_at_height(pointer, height, &px, &py)) break;
            hit = true;
            if (is_water(clamp_int(px), clamp_int(py))) break;
            height = map ? map->landHeightAt(clamp_int(px), clamp_int(py)) : 0;
        }
        break;
    }
    }
    // On a miss the earlier picked point remains and just the flag says that it is old. Readers of
    // the point have to look at the flag if they need the current pointer position.
    view.pickHit = hit ? 1 : 0;
    if (hit) {
        view.pickedX = clamp_int(px);
        view.pickedY = clamp_int(py);
    }
    // Picks are held 1500 from the low edges and 5500 from the high ones: an extent of 40000
    // allows 1500 to 34500. The inner max keeps the upper limit from falling below the lower,
    // which std::clamp forbids; an extent of 5000 pins the value to 1500.
    view.pickedX = std::clamp(view.pickedX, 1500, std::max(1500, xExtent - 5500));
    view.pickedY = std::clamp(view.pickedY, 1500, std::max(1500, yExtent - 5500));
    g_pickedGround[0] = view.pickedX;
    g_pickedGround[1] = view.pickedY;
    g_pickedGround[2] = view.pickHit;

    // The screen corners on the ice.
    bool allOnIce = true;
    // A corner whose ray points at or above the horizon keeps its coordinates from an earlier
    // call. That is why allOnIce has to be checked before the corners are used for the bounds.
    for (int i = 0; i < 4; ++i) {
        double cx = 0, cy = 0;
        if (ray_at_height(camera_ray(*cam, frame[VIEW_FRAME_FAR + i]), 0, &cx, &cy)) {
            viewCorners[i].x = clamp_int(cx);
            viewCorners[i].y = clamp_int(cy);
        } else {
            allOnIce = false;
        }
    }

    // With an unchanged camera, objects that stand still cannot enter or leave the view, so it is
    // enough to test the movable ones in visible areas again. The two arrays are scratch space
    // whose contents are not used here.
    const bool sameCamera = cam->viewStamp == view.lastStamp && view.valid;
    if (sameCamera) {
        uint8_t a[22], b[22];
        for (int32_t n = 0; n < area_count(); ++n)
            if (areas[static_cast<size_t>(n)].visible) update_object_visibility(cam, n, true, a, b);
        return;
    }

    // Order is least x, least y, greatest x, greatest y. The tight rectangle round the four
    // corners needs an unrolled camera, no sky view and all corners on the ice; in the other cases
    // the bounds are left practically open upward.
    int32_t* bounds = view.iceBounds;
    if (!view.skyView && std::fabs(cam->angleA3) < 0.001 && allOnIce) {
        bounds[0] = bounds[2] = viewCorners[0].x;
        bounds[1] = bounds[3] = viewCorners[0].y;
        for (const LakePoint& p : viewCorners) {
            bounds[0] = std::min(bounds[0], p.x);
            bounds[2] = std::max(bounds[2], p.x);
            bounds[1] = std::min(bounds[1], p.y);
            bounds[3] = std::max(bounds[3], p.y);
        }
    } else if (!view.skyView && std::fabs(cam->angleA3) < 0.001) {
        bounds[0] = bounds[1] = -20000;
        bounds[2] = bounds[3] = 134217727;
    } else {
        bounds[0] = bounds[1] = -20000;
        bounds[2] = bounds[3] = 2147483647;
    }
    viewBounds[0] = bounds[0];
    viewBounds[1] = bounds[1];
    viewBounds[2] = bounds[2];
    viewBounds[3] = bounds[3];
    sortedDrawing = view.skyView;
    viewCamera.viewportWidth = w;
    viewCamera.viewportHeight = h;
    activeCamera = cam;
    // Bounds and active camera are stored before these calls so that they can work from the new
    // view. The last angles are saved after them, because update_object_visibility compares the
    // camera with those angles to decide on sorting; saved earlier, a turn would go unnoticed
    // there.
    update_area_visibility();
    refresh_visible_areas();
    view.lastAngles[0] = cam->angleA1;
    view.lastAngles[1] = cam->angleA2;
    view.lastAngles[2] = cam->angleA3;
    view.lastStamp = cam->viewStamp;
    view.valid = 1;

    // Cables fade into the distance seen from high above.
    const double height = -eye[1];
    // Above 5000 the grey rises with the square root of the height and meets the fixed 135 without
    // a jump: at 11250 the root is 0.5 and the grey 67, at 30000 the root is 1 and the grey 135.
    int32_t grey = 0;
    if (cameraPitch < 400)
        grey = 121;
    else if (height >= 5000)
        grey =
            height > 30000 ? 135 : static_cast<int32_t>(135 * std::sqrt((height - 5000) * 0.00004));
    view.cableGrey = grey;
    // Packs the grey as 5, 6 and 5 bits for a 16-bit colour. Grey 135 gives 16, 33 and 16,
    // together 33840. The first segment stands for the whole mesh in the comparison below, so a
    // mesh is recoloured only when the packed value differs from it.
    const int32_t colour = ((grey >> 3) << 11) | ((grey >> 2) << 5) | (grey >> 3);
    for (LakeAreaLists& lists : areaLists)
        if (lists.powerLineMesh && lists.powerLineMesh->lineSegmentCount > 0 &&
            lists.powerLineMesh->lineSegments[0].colour != colour)
            lists.powerLineMesh->set_line_colour(colour);
}

// Projects the objects of one area and flips their hidden flags where the outcome differs. The
// result tells whether any object or shadow flag flipped, and the two arrays tell for which kinds.
// Both arrays need 22 entries and are cleared first, even for an area out of range, which returns
// false.
bool lake::update_object_visibility(camera* cam, int32_t area, bool movingOnly,
                                    uint8_t changedKinds[22], uint8_t shadowChanges[22]) {
    std::memset(changedKinds, 0, 22);
    std::memset(shadowChanges, 0, 22);
    if (area < 0 || area >= area_count()) return false;
    LakeAreaLists& lists = areaLists[static_cast<size_t>(area)];
    const LakeArea& record = areas[static_cast<size_t>(area)];
    double eye[3], dir[3];
    camera_eye_and_direction(*cam, eye, dir);
    const auto& m = cam->view.m;
    const int32_t w = std::max(cam->viewportWidth, 1), h = std::max(cam->viewportHeight, 1);
    const double f = std::max(cam->distance, 1);
    // The margin round the screen shrinks as the eye climbs from 3000 upward. For an 800 x 480
    // viewport the half width goes from 490 down to 450 at 10000, and the half height from 280
    // down to 250 at 12000.
    const double e = -eye[1] - 3000;
    const double W = std::clamp(e, 0.0, 7000.0), F = std::clamp(e, 0.0, 9000.0);
    const double mRange = w / 2.0 - W * 40 / 7000 + 90;
    // Same lift of a twelfth of the screen height as in the pointer point: -40 at h = 480. A half
    // height of 280 therefore accepts projected y from -240 to 320.
    const double lOffset = -40.0 * h / 480;
    const double kRange = h / 2.0 - F * 30 / 9000 + 40;
    const bool rolled = std::fabs(cam->angleA3) >= 0.001;
    // Reports whether a world point falls within the widened screen. The depth is written in
    // hundredths before the test, so a point behind the eye or off to the side still delivers one;
    // the division by cz comes after points at or behind the eye are rejected.
    auto on_screen = [&](double x, double y, double z, int32_t* depth) {
        const double cx = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
        const double cy = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
        const double cz = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
        *depth = clamp_int(cz * 100);
        if (cz <= 0) return false;
        const double sx = cx * f / cz, sy = cy * f / cz;
        if (std::fabs(sx) <= mRange && std::fabs(sy + lOffset) <= kRange) return true;
        // A rolled camera may have the lift on the other side, so the mirrored point is accepted
        // as well. With the numbers for h = 480 that widens y from -240..320 to -320..320.
        return rolled && std::fabs(-sx) <= mRange && std::fabs(-sy + lOffset) <= kRange;
    };
    bool changed = false;
    // With movingOnly set, the lists of things that stay in place become null and are skipped in
    // the loop.
    List* sets[4] = {&lists.movables, movingOnly ? nullptr : &lists.placedObjects,
                     movingOnly ? nullptr : &lists.meshListB,
                     movingOnly ? nullptr : &lists.iceObjects};
    // The update thread adds ice marks and placed objects under the lock.
    std::shared_lock<std::shared_mutex> listsGuard(obstacleLock);
    for (List* list : sets) {
        if (!list) continue;
        for (ListNode* n = list->head->next; n != list->tail; n = n->next) {
            auto* o = static_cast<objinfo*>(n->item);
            if (list == &lists.meshListB) break; // meshes, not objects
            const int32_t flags = record.directionFlags;
            bool hidden = false;
            // An area with direction flags shows only objects whose view mask shares a bit with
            // them. In a far area the mask bit 0x20 hides the object as well. Objects of negative
            // kind are exempt from this test.
            if (flags != 0 && o->kind >= 0) {
                hidden = (flags & AREA_FAR) ? ((o->viewMask & flags) == 0 || (o->viewMask & 0x20))
                                            : (o->viewMask & flags) == 0;
            }
            // Lake coordinates become 3D ones here: height turns into negative y and lake y into
            // negative z. An object at x 100, y 200, z 30 with offset 5 stands at (100, -35,
            // -200).
            const int32_t px = o->x, py = -(o->z + o->heightOffset), pz = -o->y;
            int32_t depth = 0;
            // An object hidden by its direction skips the projection, so its depth is recorded as
            // 0 and not as its real distance.
            bool visible = !hidden && on_screen(px, py, pz, &depth);
            o->pointDepth[0] = depth;
            // A tall model stays in view while its top is: any of its
            // attachment points on the screen keeps it (the first one's
            // depth is kept beside the position's).
            obj_3d* model = o->ownModel ? o->ownModel
                            : o->animatedModel || o->kind < 0 || o->kind >= LAKE_MODEL_SLOTS
                                ? nullptr
                                : models[o->kind].model;
            if (!hidden && model && model->attachmentCount > 0) {
                // The rotated points are stored in the model, which objects of one kind share.
                // They hold for this object only until the next one is rotated, so they are read
                // at once.
                model->rotate_attachment_points(o->heading, o->tiltB, o->tiltA);
                for (int32_t i = 0; i < std::min(model->attachmentCount, OBJ_MAX_ATTACHMENT_POINTS);
                     ++i) {
                    const obj_vertex& a = model->rotatedAttachmentPoints[i];
                    int32_t d = 0;
                    if (on_screen(px + a.x, py + a.y, pz + a.z, &d)) visible = true;
                    if (i == 0) o->pointDepth[1] = d;
                }
            }
            const int32_t culled = visible ? 0 : 1;
            // The report arrays have 22 slots while kinds may go beyond that. Kinds above 21 share
            // the last slot and negative ones the first, so a mark there does not name one exact
            // kind.
            const int32_t slot = std::clamp(o->kind, 0, 21);
            if (o->hidden != culled) {
                o->hidden = culled;
                changedKinds[slot] = 1;
                changed = true;
            }
            if (o->shadowEntry >= 0) {
                // A ground shadow is in view while one of its ends is.
                obj_3d* shadow = o->shadowEntry < static_cast<int32_t>(groundShadows.size())
                                     ? groundShadows[static_cast<size_t>(o->shadowEntry)].shadow
                                     : nullptr;
                // Without attachment points the shadow follows its object. With them it is judged
                // by itself, so it can stay in view after the object has left the screen, or the
                // reverse. An object hidden by its direction takes its shadow with it.
                bool shadowVisible = visible;
                if (!hidden && shadow && shadow->attachmentCount > 0) {
                    shadowVisible = false;
                    shadow->rotate_attachment_points(lightHeading, o->shadowTiltX, o->shadowTiltZ);
                    for (int32_t i = 0;
                         i < std::min(shadow->attachmentCount, OBJ_MAX_ATTACHMENT_POINTS) &&
                         !shadowVisible;
                         ++i) {
                        const obj_vertex& a = shadow->rotatedAttachmentPoints[i];
                        int32_t d = 0;
                        // The shadow is tested ten units above the object's z, and the height
                        // offset of the object is left out.
                        shadowVisible = on_screen(o->x + a.x, -10 - o->z + a.y, -o->y + a.z, &d);
                    }
                }
                const int32_t shadowCulled = shadowVisible ? 0 : 1;
                if (o->shadowHidden != shadowCulled) {
                    o->shadowHidden = shadowCulled;
                    shadowChanges[slot] = 1;
                    changed = true;
                }
            }
        }
    }
    // The shared lock must be given up before the sort takes the same mutex exclusively:
    // std::shared_mutex cannot be upgraded, and a thread asking for it while still holding it
    // would have undefined behaviour, usually a deadlock.
    listsGuard.unlock();
    // The order by depth is renewed when the camera has turned since the last full set_view. The
    // sort key is the position depth from the loop above, brought back from hundredths to whole
    // units.
    if (!movingOnly && (cam->angleA1 != view.lastAngles[0] || cam->angleA2 != view.lastAngles[1] ||
                        cam->angleA3 != view.lastAngles[2])) {
        for (ListNode* n = lists.placedObjects.head->next; n != lists.placedObjects.tail;
             n = n->next) {
            auto* o = static_cast<objinfo*>(n->item);
            o->cameraDistance = o->pointDepth[0] / 100;
        }
        // Route threads walk this list: the sort waits for them.
        std::unique_lock<std::shared_mutex> guard(obstacleLock);
        object_list_sort_by_depth(&lists.placedObjects, 0, lists.placedObjects.count - 1);
    }
    return changed;
}

// ---------------------------------------------------------------- sky

SkyBlend sky_blend(int32_t cloudKind, int32_t nextCloudKind, int32_t msToChange, double light) {
    // The weather's cloud kind (0 cloudy, 1 half, 2 clear) is the dome column
    // of the same sky (columns 0 and 1 cloudy, 2 clear).
    auto column = [](int32_t kind) { return kind; };
    // Kinds outside 0 to 2 are pulled into range, since the dome index is row * 3 + column and has
    // to stay within 0 to 8.
    const int32_t c = column(std::clamp(cloudKind, 0, 2));
    int32_t c2 = c;
    double l = 0.0;
    // The crossfade fills the last 300000 ms before the change. With 300000 ms left the new sky
    // would weigh 0, with 150000 about 0.5 and at 0 all of it. Without a coming change the second
    // column equals the first and has no weight.
    if (nextCloudKind >= 0 && msToChange >= 0 && msToChange < 300000) {
        c2 = column(std::clamp(nextCloudKind, 0, 2));
        l = 1.0 - msToChange * 3.3333333e-6;
    }
    // Rows run 0 day, 1 dusk, 2 night. Light 0.25 mixes night and dusk half and half, light 0.75
    // does the same with dusk and day.
    int32_t firstRow = 2, secondRow = 1;
    double t = 0;
    if (light < 0.5) {
        t = 2 * light; // night toward dusk
    } else {
        firstRow = 1, secondRow = 0;
        t = 2 * (light - 0.5); // dusk toward day
    }
    // Full light takes the day row alone. This also catches values over 1, for which t would
    // exceed 1 and make a weight negative.
    if (light >= 1.0) firstRow = 0, t = 0;
    SkyBlend b;
    // The four weights are the products of both fades and add up to 1. Example: half cloudy going
    // to clear with l = 0.5 at light 0.25 uses domes 7, 4, 8 and 5 at 0.25 each.
    b.dome[0] = firstRow * 3 + c, b.weight[0] = (1 - l) * (1 - t);
    b.dome[1] = secondRow * 3 + c, b.weight[1] = (1 - l) * t;
    b.dome[2] = firstRow * 3 + c2, b.weight[2] = l * (1 - t);
    b.dome[3] = secondRow * 3 + c2, b.weight[3] = l * t;
    return b;
}

void lake::draw_sky(const int32_t* lightDirection) {
    (void)lightDirection;
    const WeatherState* w = current_weather();
    // Without a game or weather the sky is drawn clear.
    const int32_t cloud = game && w ? w->cloudiness : 2;
    // The coming change: the first queued one, due when the game's weather
    // timer runs out.
    int32_t nextCloud = -1, ms = -1;
    // When nothing is queued both values return to -1, which sky_blend takes as no crossfade.
    if (game && !game->nextCloudChange(&nextCloud, &ms)) nextCloud = ms = -1;
    const SkyBlend blend = sky_blend(cloud, nextCloud, ms, g_lightLevel);
    double eye[3], dir[3];
    camera_eye_and_direction(activeCamera ? *activeCamera : viewCamera, eye, dir);
    bool first = true;
    for (int i = 0; i < 4; ++i) {
        obj_3d* dome = scenery.skyDomes[blend.dome[i]];
        // Domes with no weight are skipped before the first flag is looked at, so the first one
        // really drawn is opaque and covers what the frame held before; the others blend over it.
        if (!dome || blend.weight[i] <= 0) continue;
        dome->lightAlpha = static_cast<float>(blend.weight[i]);
        dome->renderMode = first ? OBJ_RENDER_OPAQUE : OBJ_RENDER_BLENDED;
        // With depth test and depth writing off, the sky neither hides behind nor covers up
        // anything drawn later. That makes it necessary to draw it before the terrain, as
        // lake_draw does.
        dome->zTest = 0;
        dome->zWrite = 0;
        dome->draw(xExtent / 2, 0, -yExtent / 2, nullptr, 0, 0, 0);
        first = false;
    }
}

// ---------------------------------------------------------------- drawing

void lake::draw_shore_pass(const int32_t* lightDirection) {
    // The meshes of list A are drawn for areas without direction flags, while the model batches
    // are drawn for all visible areas.
    for (int32_t a = 0; a < area_count(); ++a) {
        if (!areas[static_cast<size_t>(a)].visible) continue;
        LakeAreaLists& lists = areaLists[static_cast<size_t>(a)];
        if (areas[static_cast<size_t>(a)].directionFlags == 0)
            draw_mesh_list(&lists.meshListA, lightDirection);
        draw_area_batches(a, lightDirection);
    }
}

// The level (objects or shadows) makes no difference: an area's batches
// are refilled whole.
void lake::create_area_buffers(int32_t area, int32_t) {
    // The batches point into the object lists the update thread adds to.
    std::shared_lock<std::shared_mutex> guard(obstacleLock);
    // A negative area refills the visible areas; a valid index refills that area whether visible
    // or not. The shared lock is taken here, so code already holding obstacleLock has to call
    // fill_area_batches directly, as lake_draw does.
    if (area < 0) {
        for (int32_t a = 0; a < area_count(); ++a)
            if (areas[static_cast<size_t>(a)].visible) fill_area_batches(a);
        return;
    }
    if (area < area_count()) fill_area_batches(area);
}

// Releases the buffer behind each batch before deleting the batch, since the handle is stored
// nowhere else here. The count of -1 can never equal a list's count, so lake_draw fills the
// batches again when the area is next visible.
void lake::free_area_buffers(int32_t area) {
    if (area < 0 || area >= area_count()) return;
    LakeAreaLists& lists = areaLists[static_cast<size_t>(area)];
    while (lists.renderBatches.count > 0) {
        auto* batch = static_cast<AreaBatch*>(lists.renderBatches.popBack());
        if (batch->handle != -1) release_render_buffer(batch->handle);
        delete batch;
    }
    lists.batchedPlacedCount = -1;
}

// Instancing works for objects drawn with the plain shared model of their kind. An own or animated
// model, a light or kind 79 rules it out, as does a slot whose model has no render data yet. The
// check for a valid kind comes before the slot is indexed.
bool lake::drawn_in_batch(const objinfo* o) const {
    if (!renderReady || !batchDrawing || o->ownModel || o->animatedModel || o->lightKind != 0 ||
        o->kind == 79 || o->kind < 0 || o->kind >= LAKE_MODEL_SLOTS)
        return false;
    const obj_3d* model = models[o->kind].model;
    return model && model->renderDataPresent;
}

// Rebuilds the batches of an area from the current hidden flags. It takes no lock itself: both
// callers in this code hold obstacleLock shared, because the batches are built from lists that
// another thread changes.
void lake::fill_area_batches(int32_t area) {
    if (area < 0 || area >= area_count()) return;
    LakeAreaLists& lists = areaLists[static_cast<size_t>(area)];
    // Recorded before the early return, so lake_draw does not call again on each frame while batch
    // drawing is off.
    lists.batchedPlacedCount = lists.placedObjects.count;
    if (!renderReady || !batchDrawing) return;
    // The instances of each kind in list order (farthest first, as the
    // objects are drawn one by one): the models of the visible objects, and
    // the shadows in view whose world matrices are cached.
    const auto shadowKinds = static_cast<int32_t>(groundShadows.size());
    // One number line holds three groups: plain models by kind, ice objects from ICE_BATCH_BASE
    // and shadows from SHADOW_BATCH_BASE by shadow entry. The groups must not overlap, since this
    // number alone identifies a batch.
    std::vector<std::vector<objinfo*>> byKind(static_cast<size_t>(SHADOW_BATCH_BASE + shadowKinds));
    for (ListNode* n = lists.iceObjects.head->next; n != lists.iceObjects.tail; n = n->next) {
        auto* o = static_cast<objinfo*>(n->item);
        o->inBatch = !o->hidden && drawn_in_batch(o);
        if (o->inBatch) byKind[static_cast<size_t>(ICE_BATCH_BASE + o->kind)].push_back(o);
    }
    for (ListNode* n = lists.placedObjects.head->next; n != lists.placedObjects.tail; n = n->next) {
        auto* o = static_cast<objinfo*>(n->item);
        o->inBatch = !o->hidden && drawn_in_batch(o);
        if (o->inBatch) byKind[static_cast<size_t>(o->kind)].push_back(o);
        const obj_3d* shadow = o->shadowEntry >= 0 && o->shadowEntry < shadowKinds
                                   ? groundShadows[static_cast<size_t>(o->shadowEntry)].shadow
                                   : nullptr;
        // A shadow without a valid cached matrix stays out, because the fill below copies that
        // matrix as it is. Object and shadow are decided separately, so one may be batched without
        // the other.
        o->shadowInBatch = shadow && shadow->renderDataPresent && !shadow->postFlag &&
                           !o->shadowHidden && o->shadowMatrixValid && !o->animatedModel;
        if (o->shadowInBatch)
            byKind[static_cast<size_t>(SHADOW_BATCH_BASE + o->shadowEntry)].push_back(o);
    }
    // Counts are zeroed first, so a kind that has no instances this time is not drawn with its old
    // matrices. Its buffer stays allocated for a later fill.
    for (ListNode* n = lists.renderBatches.head->next; n != lists.renderBatches.tail; n = n->next)
        static_cast<AreaBatch*>(n->item)->count = 0;
    for (int32_t kind = 0; kind < static_cast<int32_t>(byKind.size()); ++kind) {
        const std::vector<objinfo*>& objects = byKind[static_cast<size_t>(kind)];
        if (objects.empty()) continue;
        AreaBatch* batch = nullptr;
        for (ListNode* n = lists.renderBatches.head->next; n != lists.renderBatches.tail && !batch;
             n = n->next)
            if (static_cast<AreaBatch*>(n->item)->kind == kind)
                batch = static_cast<AreaBatch*>(n->item);
        if (!batch) {
            batch = new AreaBatch;
            batch->kind = kind;
            lists.renderBatches.append(batch);
        }
        const auto needed = static_cast<int32_t>(objects.size());
        if (batch->capacity < needed) {
            if (batch->handle != -1) release_render_buffer(batch->handle);
            // Capacity at least doubles, so slowly growing lists do not reallocate each time: from
            // 10, a need of 12 gives 20 and a need of 50 gives 50. The old contents need no
            // copying because all matrices are written anew.
            batch->capacity = std::max(needed, 2 * batch->capacity);
            batch->handle = handle_table_alloc(
                new render_buffer(RENDER_BUFFER_BYTES, batch->capacity * OBJ_INSTANCE_BYTES));
        }
        render_buffer* store = render_handle_lookup(batch->handle);
        // If no storage can be had the count stays 0 and the batch is passed over when drawing.
        if (!store || !store->data) continue;
        auto* matrices = reinterpret_cast<float*>(store->data);
        // Each instance takes 16 floats, so instance i starts at 16 * i. The order within the
        // buffer is the list order, which blended models depend on.
        for (int32_t i = 0; i < needed; ++i) {
            const objinfo* o = objects[static_cast<size_t>(i)];
            if (kind >= SHADOW_BATCH_BASE)
                std::copy_n(o->shadowMatrix, 16, matrices + 16 * i);
            else
                models[kind >= ICE_BATCH_BASE ? kind - ICE_BATCH_BASE : kind]
                    .model->compute_placement_matrix(o->x, -(o->z + o->heightOffset), -o->y,
                                                     o->heading, o->tiltB, o->tiltA,
                                                     matrices + 16 * i);
        }
        // Set last, once all matrices up to this count are written.
        batch->count = needed;
    }
}

namespace {

// One instanced draw of a model from a batch's matrices.
void draw_batch(obj_3d* model, const AreaBatch& batch, camera* view,
                const int32_t* lightDirection) {
    // The instance matrices already contain the full placement, so the draw itself uses zero
    // position and angles. Handle and count are reset afterwards because the model is shared, and
    // a later draw of a single object would otherwise repeat the whole batch.
    model->viewCamera = view;
    model->instanceHandle = batch.handle;
    model->instanceCount = batch.count;
    model->draw_lit(0, 0, 0, lightDirection, 0, 0, 0);
    model->instanceHandle = -1;
    model->instanceCount = 0;
}

} // namespace

// Picks the shadow batches out of the area's mixed list: subtracting the base makes model and ice
// batches negative. The entry is also checked against the current number of ground shadows, which
// may differ from the number at filling time.
int lake::draw_shadow_batches(const int32_t* lightDirection, int32_t area) {
    if (area < 0 || area >= area_count() || !renderReady || !batchDrawing) return 0;
    LakeAreaLists& lists = areaLists[static_cast<size_t>(area)];
    for (ListNode* n = lists.renderBatches.head->next; n != lists.renderBatches.tail; n = n->next) {
        const auto* batch = static_cast<AreaBatch*>(n->item);
        const int32_t entry = batch->kind - SHADOW_BATCH_BASE;
        if (batch->count <= 0 || entry < 0 || entry >= static_cast<int32_t>(groundShadows.size()))
            continue;
        obj_3d* mesh = groundShadows[static_cast<size_t>(entry)].shadow;
        if (!mesh) continue;
        draw_batch(mesh, *batch, activeCamera ? activeCamera : &viewCamera, lightDirection);
    }
    return 0;
}

int lake::draw_area_ice_batches(int32_t area, const int32_t* lightDirection) {
    return draw_slot_batches(area, lightDirection, ICE_BATCH_BASE);
}

int lake::draw_area_batches(int32_t area, const int32_t* lightDirection) {
    return draw_slot_batches(area, lightDirection, 0);
}

// Draws the batches whose number falls in the LAKE_MODEL_SLOTS values from base on. Base 0
// therefore selects plain models and ICE_BATCH_BASE ice objects, provided the bases lie at least
// that many slots apart.
int lake::draw_slot_batches(int32_t area, const int32_t* lightDirection, int32_t base) {
    if (area < 0 || area >= area_count() || !renderReady || !batchDrawing) return 0;
    LakeAreaLists& lists = areaLists[static_cast<size_t>(area)];
    for (ListNode* n = lists.renderBatches.head->next; n != lists.renderBatches.tail; n = n->next) {
        const auto* batch = static_cast<AreaBatch*>(n->item);
        const int32_t slot = batch->kind - base;
        obj_3d* model =
            batch->count > 0 && slot >= 0 && slot < LAKE_MODEL_SLOTS ? slot_model(slot) : nullptr;
        if (model)
            draw_batch(model, *batch, activeCamera ? activeCamera : &viewCamera, lightDirection);
    }
    return 0;
}

// Builds the cone round the origin and returns its index count; the caller adds the spot's
// position. It is rebuilt only when radius or segments change or alpha moves by more than 0.005,
// so a slow dusk does not recompute it each frame.
int32_t lake::build_light_cone(float alpha, int32_t radius, int32_t segments) {
    if (radius == view.coneRadius && segments == view.coneSegments &&
        std::fabs(alpha - view.coneAlpha) <= 0.005f)
        return static_cast<int32_t>(view.coneIndices.size());
    view.coneAlpha = alpha;
    view.coneRadius = radius;
    view.coneSegments = segments;
    // One centre vertex, then an inner and an outer vertex per segment, the outer at twice the
    // radius. 24 segments make 49 vertices and 70 make 141. Indices are 16 bits wide, which limits
    // the segment count.
    view.cone.assign(static_cast<size_t>(2 * segments + 1), BatchVertex{});
    const uint32_t inner = colour_to_argb({0.5f, 0.5f, 0.99f, 0.27f});
    const uint32_t outer = colour_to_argb({0.0f, 0.0f, 0.0f, alpha});
    view.cone[0].diffuse = inner;
    for (int32_t s = 0; s < segments; ++s) {
        const double a = 2 * kPi * s / segments;
        BatchVertex& in = view.cone[static_cast<size_t>(1 + 2 * s)];
        BatchVertex& out = view.cone[static_cast<size_t>(2 + 2 * s)];
        in.x = static_cast<float>(radius * std::sin(a));
        in.y = static_cast<float>(radius * std::cos(a));
        out.x = 2 * in.x;
        out.y = 2 * in.y;
        in.diffuse = inner;
        out.diffuse = outer;
    }
    view.coneIndices.clear();
    for (int32_t s = 0; s < segments; ++s) {
        // Segment s has its inner vertex at 1 + 2s and its outer one at 2 + 2s. The modulo joins
        // the last segment to the first: with 24 segments, s = 23 continues at vertices 1 and 2.
        const uint16_t i0 = static_cast<uint16_t>(1 + 2 * s), o0 = static_cast<uint16_t>(2 + 2 * s);
        const uint16_t i1 = static_cast<uint16_t>(1 + 2 * ((s + 1) % segments));
        const uint16_t o1 = static_cast<uint16_t>(2 + 2 * ((s + 1) % segments));
        // Three triangles per segment: one from the centre to the inner ring and two for the band
        // between the rings. 24 segments give 216 indices.
        for (uint16_t i : {uint16_t(0), i0, i1, i0, o0, o1, i0, o1, i1})
            view.coneIndices.push_back(i);
    }
    return static_cast<int32_t>(view.coneIndices.size());
}

namespace {

// The pre-transformed vertex of the night layer's own triangles.
BatchVertex night_vertex(float x, float y, uint32_t diffuse) {
    return BatchVertex{x, y, 0.001f, 0.1f, diffuse, diffuse, 0.0f, 0.0f};
}

// The part of the square of half side `half` round the spot that lies
// outside the cone's outer ring, as triangles in the night colour: per
// segment the ring's chord, the square's edge beyond it and, where the
// segment turns a corner of the square, that corner.
void ring_to_square(const std::vector<BatchVertex>& cone, int32_t segments, float cx, float cy,
                    float half, uint32_t night, std::vector<BatchVertex>* out) {
    // Pushes a ring point straight out from the centre until its larger coordinate reaches the
    // square's edge, and tells whether that is a left or right edge. With half 200, the point
    // (160, 120) is scaled by 1.25 to (200, 150).
    auto on_square = [&](const BatchVertex& v, bool* xSide) {
        const float dx = v.x, dy = v.y;
        const float m = std::max(std::fabs(dx), std::fabs(dy));
        *xSide = std::fabs(dx) >= std::fabs(dy);
        const float k = m > 0.0f ? half / m : 0.0f;
        return std::pair<float, float>{cx + dx * k, cy + dy * k};
    };
    for (int32_t s = 0; s < segments; ++s) {
        const BatchVertex& a = cone[static_cast<size_t>(2 + 2 * s)];
        const BatchVertex& b = cone[static_cast<size_t>(2 + 2 * ((s + 1) % segments))];
        bool aX = false, bX = false;
        const auto [qax, qay] = on_square(a, &aX);
        const auto [qbx, qby] = on_square(b, &bX);
        const BatchVertex oa = night_vertex(cx + a.x, cy + a.y, night);
        const BatchVertex ob = night_vertex(cx + b.x, cy + b.y, night);
        const BatchVertex qa = night_vertex(qax, qay, night);
        const BatchVertex qb = night_vertex(qbx, qby, night);
        // Both ends on different kinds of edge mean that a corner lies between them. The corner
        // takes x from the end on the left or right edge and y from the other; without it a
        // triangle of screen at the corner would stay undarkened. This holds as long as no segment
        // spans two corners.
        if (aX != bX) {
            const BatchVertex corner =
                aX ? night_vertex(qax, qby, night) : night_vertex(qbx, qay, night);
            out->insert(out->end(), {oa, qa, corner, oa, corner, qb});
        } else {
            out->insert(out->end(), {oa, qa, qb});
        }
        out->insert(out->end(), {oa, qb, ob});
    }
}

} // namespace

// Darkens the finished picture by 1 - light, either with one full-screen layer or with a lit spot
// cut into it. Nothing is drawn in full light or without the texture.
void lake::draw_night_overlay(bool withSpot, int32_t spotX, int32_t spotY, int32_t radius) {
    if (!nightTexture) return;
    const double light = g_lightLevel;
    const float shade = static_cast<float>(1.0 - light);
    if (shade <= 0.0f) return;
    const int32_t w =
        settings_screen_width() > 0 ? settings_screen_width() : viewCamera.viewportWidth;
    const int32_t h =
        settings_screen_height() > 0 ? settings_screen_height() : viewCamera.viewportHeight;
    nightTexture->set_alpha(shade);
    // At light 0.73 the shade is 0.27, which equals the alpha of the cone's inner colour. In
    // brighter light the cone would cover more than the night round it, so the plain layer is
    // used. Past this test g_settings is known to be non-null.
    if (!(withSpot && light <= 0.73 && g_settings && g_settings->flashLightOn) || radius <= 0) {
        nightTexture->draw(0, 0, 16, 16, 0, 0, w, h);
        return;
    }
    // The cone lights its spot in its own colours and fades at twice the
    // radius to the night layer's darkness; the night layer covers the rest
    // of the screen and leaves the cone's disc to the cone.
    const int32_t segments = g_settings->FlashLightDetail == 2 ? 70 : 24;
    const int32_t n = build_light_cone(shade, radius, segments);
    const float cx = static_cast<float>(spotX), cy = static_cast<float>(spotY);
    std::vector<BatchVertex> triangles;
    // Per segment the ring adds at least two triangles, six vertices; the few corner triangles go
    // beyond the reserve and simply let the vector grow.
    triangles.reserve(static_cast<size_t>(n) + static_cast<size_t>(segments) * 6);
    for (int32_t i = 0; i < n; ++i) {
        // The indexed cone is spelled out into a plain triangle list, moved to the spot, so that
        // cone and surrounding ring go out in one draw.
        const BatchVertex& v = view.cone[view.coneIndices[static_cast<size_t>(i)]];
        triangles.push_back(night_vertex(cx + v.x, cy + v.y, v.diffuse));
    }
    // Equals the radius of the cone's outer ring, so the ring touches the square at the middle of
    // each side.
    const int32_t half = 2 * radius;
    ring_to_square(view.cone, segments, cx, cy, static_cast<float>(half),
                   colour_to_argb({0.0f, 0.0f, 0.0f, shade}), &triangles);
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 1);
    set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 1);
    draw_shaded_triangles_2d(triangles.data(), static_cast<int32_t>(triangles.size()));
    // The night layer round the cone's square: above, below, left, right.
    const int32_t x0 = spotX - half, x1 = spotX + half, y0 = spotY - half, y1 = spotY + half;
    // The strips must not overlap, or the shade would be applied twice there. Example for 800 x
    // 600 with the spot at (300, 250) and radius 100: the square spans 100..500 by 50..450,
    // leaving 50 rows above, 150 below, 100 columns to the left and 300 to the right.
    if (y0 > 0) nightTexture->draw(0, 0, 16, 16, 0, 0, w, y0);
    if (y1 < h) nightTexture->draw(0, 0, 16, 16, 0, y1, w, h - y1);
    // The side strips cover just the rows of the square that are on the screen, because the upper
    // and lower strips already span the full width.
    const int32_t top = std::max(y0, 0), bottom = std::min(y1, h);
    if (bottom > top) {
        if (x0 > 0) nightTexture->draw(0, 0, 16, 16, 0, top, x0, bottom - top);
        if (x1 < w) nightTexture->draw(0, 0, 16, 16, x1, top, w - x1, bottom - top);
    }
}

uint32_t lake::terrain_groups_drawn_later(int32_t area) const {
    // The areas are drawn in order, so the area to the right and the one
    // below draw their shared blocks after this one, over the same pixels.
    auto drawn = [this](int32_t a) {
        // A neighbour counts only if it will really put terrain on the screen. Skipping a shared
        // block for a hidden or empty neighbour would leave a hole.
        if (a < 0 || a >= area_count() || !areas[static_cast<size_t>(a)].visible) return false;
        const obj_3d* t = areaLists[static_cast<size_t>(a)].terrain;
        return t && t->renderDataPresent && t->oneSidedTotal + t->twoSidedTotal > 0;
    };
    const int32_t columns = std::max(areasX, 1);
    uint32_t groups = 0;
    // Areas are numbered row by row. With 4 columns, area 5 has 6 to its right and 9 below; area 3
    // ends its row, so area 4 must not be taken for its neighbour. The lower neighbour of the last
    // row fails the range check in drawn.
    if (area % columns + 1 < columns && drawn(area + 1)) groups |= 1u << TERRAIN_GROUP_RIGHT_RING;
    if (drawn(area + columns)) groups |= 1u << TERRAIN_GROUP_LOWER_RING;
    return groups;
}

// Clears the render data flags of the terrain, cable and view line meshes. Marking the view
// invalid makes the next set_view run its full pass even if the camera's stamp is unchanged.
void lake_mark_meshes_changed() {
    if (!g_lake) return;
    for (LakeAreaLists& lists : g_lake->areaLists) {
        if (lists.terrain) lists.terrain->renderDataPresent = 0;
        if (lists.powerLineMesh) lists.powerLineMesh->renderDataPresent = 0;
    }
    if (g_lake->viewLines) g_lake->viewLines->renderDataPresent = 0;
    g_lake->view.valid = 0;
}

// A null point leaves the stored one as it was, so the pointer can be shown or hidden without
// giving its ends again. Non-null arrays must hold three values, although lake_draw uses the first
// two.
void lake_set_area_pointer(bool shown, const int32_t* from, const int32_t* to) {
    if (!g_lake) return;
    g_lake->areaPointer.shown = shown ? 1 : 0;
    if (from) std::copy_n(from, 3, g_lake->areaPointer.from);
    if (to) std::copy_n(to, 3, g_lake->areaPointer.to);
}

// Draws one frame, and the order of the passes matters: later ones blend over earlier ones or rely
// on the depth they left. It reads the visibility found by set_view, so that has to run first for
// a moved camera.
void lake_draw(camera* cam, const int32_t* lightPosition, const int32_t* lightDirection,
               bool lightSpot, int32_t spotX, int32_t spotY, void (*after)(void*), void* data) {
    (void)lightPosition;
    lake* lk = g_lake;
    if (!lk || !cam) return;
    lk->activeCamera = cam;
    lk->set_camera(cam);
    // Batches whose area's objects changed are filled before any object of
    // the frame is drawn, so that none is drawn twice or not at all.
    // The update thread adds ice marks (dropping the oldest footprint) while
    // the frame is drawn: the ice objects and the batches that point at them
    // hold still from the filling to their drawing.
    std::shared_lock<std::shared_mutex> iceGuard(lk->obstacleLock);
    // A changed object count is the sign that an area's batches are out of date. fill_area_batches
    // is called directly because this thread already holds the lock that create_area_buffers would
    // take.
    for (int32_t a = 0; a < lk->area_count(); ++a) {
        const LakeAreaLists& lists = lk->areaLists[static_cast<size_t>(a)];
        if (lk->areas[static_cast<size_t>(a)].visible &&
            lists.batchedPlacedCount != lists.placedObjects.count)
            lk->fill_area_batches(a);
    }
    if (lk->view.skyView) lk->draw_sky(lightDirection);
    for (int32_t a = 0; a < lk->area_count(); ++a) {
        obj_3d* terrain = lk->areaLists[static_cast<size_t>(a)].terrain;
        if (!lk->areas[static_cast<size_t>(a)].visible || !terrain) continue;
        // The skip mask is valid for this one draw and is cleared right after, so a draw of the
        // same terrain from elsewhere comes out whole.
        terrain->skippedGroups = lk->terrainSharedOnce ? lk->terrain_groups_drawn_later(a) : 0;
        terrain->draw_lit(0, 0, 0, lightDirection, 0, kTerrainTilt, 0);
        terrain->skippedGroups = 0;
    }
    for (int32_t a = 0; a < lk->area_count(); ++a)
        if (lk->areas[static_cast<size_t>(a)].visible) {
            lk->draw_area_objects(&lk->areaLists[static_cast<size_t>(a)].iceObjects, lightDirection,
                                  nullptr, nullptr);
            lk->draw_area_ice_batches(a, lightDirection);
        }
    iceGuard.unlock();
    // In the sky view the shore is drawn now and shares its depth with the terrain. Otherwise the
    // depth is cleared, so later objects cannot be hidden by the terrain, and the shore pass waits
    // until after the objects and cables.
    if (lk->view.skyView)
        lk->draw_shore_pass(lightDirection);
    else
        clear_depth_buffer();
    const int32_t gameType = lk->game ? lk->game->lakeGameType() : -1;
    if (gameType == 28 || gameType == 29) {
        // The current area's outline along its four sides, then the pointer.
        int32_t corners[4][2];
        if (lk->game->currentAreaCorners(corners))
            for (int k = 0; k < 4; ++k)
                lk->draw_arrow_line(corners[k][0], corners[k][1], corners[(k + 1) % 4][0],
                                    corners[(k + 1) % 4][1], lightDirection, 3);
        if (lk->areaPointer.shown)
            lk->draw_arrow_line(lk->areaPointer.from[0], lk->areaPointer.from[1],
                                lk->areaPointer.to[0], lk->areaPointer.to[1], lightDirection, 4);
    }
    // Lights and smoke sources are gathered while the objects are drawn and painted at the end of
    // the frame, so that their blending has all objects of all areas behind it.
    List lights, smoke;
    std::vector<int32_t> order;
    for (int32_t a = 0; a < lk->area_count(); ++a)
        if (lk->areas[static_cast<size_t>(a)].visible) order.push_back(a);
    // The sky view draws far areas first so that nearer ones blend over them. The comparison is
    // strict, as std::sort requires. In the other view the areas stay in index order.
    if (lk->view.skyView)
        std::sort(order.begin(), order.end(), [lk](int32_t x, int32_t y) {
            return lk->areaLists[static_cast<size_t>(x)].distance->distance >
                   lk->areaLists[static_cast<size_t>(y)].distance->distance;
        });
    for (int32_t a : order) {
        LakeAreaLists& lists = lk->areaLists[static_cast<size_t>(a)];
        // Shadows come before the objects of the same area, so the objects stand over them: first
        // those drawn singly, then the batched ones, then those of the movables.
        lk->draw_object_shadows(&lists.placedObjects, lightDirection, 0);
        lk->draw_shadow_batches(lightDirection, a);
        lk->draw_object_shadows(&lists.movables, lightDirection, 0);
        lk->draw_area_objects(&lists.movables, lightDirection, &lights, &smoke);
        const float distance = lists.distance->distance;
        const int32_t column = a % std::max(lk->areasX, 1), row = a / std::max(lk->areasX, 1);
        // Areas between 30000 and 50000 away get these meshes in full; beyond that only alternate
        // areas do, in a chequered pattern. Column 1 of row 0 is drawn, column 1 of row 1 is not.
        // Nearer areas get none here.
        if ((distance >= 30000 && distance <= 50000) ||
            (distance > 50000 && (column % 2) != (row % 2)))
            lk->draw_area_meshes_by_direction(a, lightDirection);
        lk->draw_area_objects(&lists.placedObjects, lightDirection, &lights, &smoke);
    }
    // A loop of its own puts the cables after the objects of all areas, not just those of their
    // own area.
    for (int32_t a : order) {
        obj_3d* cables = lk->areaLists[static_cast<size_t>(a)].powerLineMesh;
        if (cables && cables->lineSegmentCount > 0)
            cables->draw_lit(0, 0, 0, lightDirection, 0, 0, 0);
    }
    if (!lk->view.skyView) lk->draw_shore_pass(lightDirection);
    lk->draw_route_lines(lightDirection);
    lk->draw_lake_particles();
    // The callback runs after the particles but ahead of glows, smoke and the night layer, so what
    // it draws is darkened by the night like the rest of the lake.
    if (after) after(data);
    lk->draw_light_glows(&lights);
    lk->draw_smoke_sources(&smoke);
    const int32_t w = cam->viewportWidth, h = cam->viewportHeight;
    // A spot outside the viewport falls back to the plain night layer. The radius of 100 makes the
    // cone's outer ring 200, so its square is 400 pixels wide.
    lk->draw_night_overlay(lightSpot && spotX >= 0 && spotY >= 0 && spotX < w && spotY < h, spotX,
                           spotY, 100);
}
