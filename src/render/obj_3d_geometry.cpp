// obj_3d: geometry editing, placement in world space, attachment points,
// line colours and extents.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/list.h"
#include "render/matrix.h"
#include "render/obj_3d.h"

namespace {

// Resizes an array of n elements; the old one stays on failure.
template <class T> bool resize_array(T** array, int32_t n) {
    // A request for zero elements still allocates one, because realloc with size 0 may free the
    // block or return null, which would read as a failure here.
    void* p = std::realloc(*array, (n > 0 ? static_cast<size_t>(n) : 1) * sizeof(T));
    if (!p) return false;
    *array = static_cast<T*>(p);
    return true;
}

// position + trunc(offset), held inside the int32 range.
int32_t add_clamped(int32_t position, float offset) {
    // The sum is formed in 64 bits so that it can't wrap before the clamp: 2147483000 plus an
    // offset of 1000.7 gives 2147484000, which is held at 2147483647.
    const int64_t sum = int64_t{position} + truncate_clamped(offset);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t coordinate(const obj_vertex& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

} // namespace

// Drops the fraction toward zero, so 3.7 gives 3 and -3.7 gives -3. The range checks come before
// the cast because casting an out-of-range double to int32_t is undefined.
int32_t truncate_clamped(double value) {
    // The negated comparison is also true for NaN, which fails every ordered comparison; NaN then
    // gives 0 and anything at or below the lower limit gives INT32_MIN.
    if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Sets the capacity of the current geometry to exactly n, growing or shrinking. Every pointer into
// these arrays is stale afterwards, since realloc may move them. The new capacity is recorded only
// once all five arrays have been resized.
int obj_3d::reserve_vertices(int32_t n) {
    if (n < 0) n = 0;
    // World vertices, screen points and vertex flags serve both geometries
    // of a model with low detail: they never shrink below the other set.
    int32_t shared = n;
    // At detailLevel 0 the low set is current, so the other capacity is the one kept in
    // fullDetail. With n = 50 and a full capacity of 400, vertices shrinks to 50 entries but the
    // shared arrays keep 400, which lets set_detail_level switch back without resizing anything.
    if (hasLowDetail)
        shared = std::max(shared,
                          detailLevel == 0 ? fullDetail.vertexCapacity : lowDetail.vertexCapacity);
    if (!resize_array(&vertices, n) || !resize_array(&vertexFlags, shared) ||
        !resize_array(&worldVertices, shared) || !resize_array(&screenPoints, shared) ||
        !resize_array(&clipBytes, n))
        return -1;
    if (vertexCount > n) vertexCount = n;
    // realloc leaves new memory unset, so flags and clip bytes of the unused slots are zeroed. The
    // coordinates in those slots stay undefined until a vertex is written there.
    if (n > vertexCount) {
        std::memset(vertexFlags + vertexCount, 0, static_cast<size_t>(n - vertexCount));
        std::memset(clipBytes + vertexCount, 0, static_cast<size_t>(n - vertexCount));
    }
    vertexCapacity = n;
    return 0;
}

// Faces between faceCount and faceCapacity are not cleared; they hold nothing usable until
// set_face, set_face_corners or an append writes them.
int obj_3d::reserve_faces(int32_t n) {
    if (n < 0) n = 0;
    if (!resize_array(&faces, n)) return -1;
    if (faceCount > n) faceCount = n;
    faceCapacity = n;
    return 0;
}

// Returns the index of the new vertex, or -1 if growing failed. Equal points are not merged here,
// unlike in set_face.
int obj_3d::add_vertex(int32_t x, int32_t y, int32_t z) {
    // One slot is kept spare: with capacity 20 and 19 vertices the array already grows, to 39.
    if (vertexCount >= vertexCapacity - 1 && reserve_vertices(vertexCount + 20) != 0) return -1;
    vertices[vertexCount] = obj_vertex{x, y, z};
    return vertexCount++;
}

// Builds a face from coordinates: each point is looked up among the existing vertices and appended
// only if no exact match exists, so neighbouring faces share corners. The search is linear, so
// building a mesh this way takes time that grows with faces times vertices. If growing fails
// partway, points already appended remain.
int obj_3d::set_face(int32_t face, const obj_vertex& p0, const obj_vertex& p1, const obj_vertex& p2,
                     int32_t slot, const int32_t uv[6]) {
    // The limit is the capacity, not faceCount, and faceCount isn't raised here or in
    // set_face_corners. Callers reserve the faces first and keep the count themselves.
    if (face < 0 || face >= faceCapacity) return -1;
    const obj_vertex* points[3] = {&p0, &p1, &p2};
    int32_t index[3];
    for (int k = 0; k < 3; ++k) {
        const obj_vertex& p = *points[k];
        int32_t found = -1;
        for (int32_t i = 0; i < vertexCount; ++i) {
            if (vertices[i].x == p.x && vertices[i].y == p.y && vertices[i].z == p.z) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            // Callers reserve room; growing here keeps a short reserve safe.
            if (vertexCount >= vertexCapacity && reserve_vertices(vertexCount + 20) != 0) return -1;
            vertices[vertexCount] = p;
            found = vertexCount++;
        }
        index[k] = found;
    }
    return set_face_corners(face, index, slot, uv);
}

// Writes a face from known vertex indices. The corners are stored unchecked; draw_face_projected
// tests them against vertexCount before it uses them.
int obj_3d::set_face_corners(int32_t face, const int32_t corners[3], int32_t slot,
                             const int32_t uv[6]) {
    if (face < 0 || face >= faceCapacity) return -1;
    obj_face& f = faces[face];
    // Clearing the whole record also resets flags and hidden, so reusing a face slot carries
    // nothing over from the face that was there.
    std::memset(&f, 0, sizeof f);
    for (int k = 0; k < 3; ++k) {
        f.corner[k] = corners[k];
        f.uv[k][0] = uv[k * 2];
        f.uv[k][1] = uv[k * 2 + 1];
    }
    f.slot = static_cast<int8_t>(slot);
    return 0;
}

void obj_3d::copy_face(int32_t from, int32_t to) {
    if (from < 0 || from >= faceCapacity || to < 0 || to >= faceCapacity) return;
    faces[to] = faces[from];
}

// Removal keeps the array dense but not in order: with 5 faces, removing face 1 moves face 4 into
// its place. Face indices held elsewhere may then mean another face. The vertices stay, even if no
// face uses them any more.
int obj_3d::remove_face(int32_t index) {
    if (faceCount <= 0 || index < 0 || index >= faceCount) return -1;
    if (index != faceCount - 1) faces[index] = faces[faceCount - 1];
    --faceCount;
    return 0;
}

// Makes room for both models' vertices and faces before anything is copied, so a failed append
// leaves the counts unchanged. The sums are 64-bit because two int32 counts can overflow.
bool obj_3d::reserve_for_append(const obj_3d* other) {
    const int64_t needVertices = int64_t{vertexCount} + other->vertexCount;
    const int64_t needFaces = int64_t{faceCount} + other->faceCount;
    if (needVertices > INT32_MAX || needFaces > INT32_MAX) return false;
    if (needVertices > vertexCapacity && reserve_vertices(static_cast<int32_t>(needVertices)) != 0)
        return false;
    return needFaces <= faceCapacity || reserve_faces(static_cast<int32_t>(needFaces)) == 0;
}

// Appends the other mesh with its slot numbers unchanged, so both models must use the same slots
// for the same textures; append_object translates them instead. With worldFlag the points come
// from worldVertices, which must already have been filled, for instance by place.
void obj_3d::append_mesh(const obj_3d* other, bool worldFlag) {
    if (!other || other == this) return;
    const int32_t base = vertexCount;
    if (!reserve_for_append(other)) return;
    const obj_vertex* source = worldFlag ? other->worldVertices : other->vertices;
    for (int32_t i = 0; i < other->vertexCount; ++i) {
        vertices[base + i] = source[i];
        if (!worldFlag) vertexFlags[base + i] = other->vertexFlags[i];
    }
    vertexCount += other->vertexCount;
    for (int32_t i = 0; i < other->faceCount; ++i) {
        obj_face f = other->faces[i];
        // The copied corners count from the other model's first vertex; with base 10, corner 3
        // becomes 13.
        for (int32_t& c : f.corner)
            c += base;
        f.hidden = 0;
        faces[faceCount++] = f;
    }
}

// Appends the other model as it stands in its worldVertices and finds a slot in this model for
// each surface. The record starts zeroed, so copied faces are not hidden.
void obj_3d::append_object(const obj_3d* other) {
    if (!other || other == this) return;
    const int32_t base = vertexCount;
    if (!reserve_for_append(other)) return;
    for (int32_t i = 0; i < other->vertexCount; ++i)
        vertices[base + i] = other->worldVertices[i];
    vertexCount += other->vertexCount;
    for (int32_t i = 0; i < other->faceCount; ++i) {
        const obj_face& from = other->faces[i];
        obj_face f{};
        for (int k = 0; k < 3; ++k) {
            f.corner[k] = from.corner[k] + base;
            f.uv[k][0] = from.uv[k][0];
            f.uv[k][1] = from.uv[k][1];
        }
        // Slot -1 stays when the source face has no held surface; draw_face_projected doesn't fill
        // such a face.
        int slot = -1;
        if (from.slot >= 0 && from.slot < other->heldSurfaceCount)
            slot = slot_for_surface(other->heldSurfaces[static_cast<int>(from.slot)]);
        f.slot = static_cast<int8_t>(slot);
        f.flags = from.flags;
        faces[faceCount++] = f;
    }
}

// Scales the points for good and truncates each one: 3 scaled by 0.5 gives 1, and scaling back by
// 2 gives 2. worldVertices isn't scaled here; place derives it again from the new points.
int obj_3d::scale(double sx, double sy, double sz) {
    if (vertexCount == 0) return 0;
    auto scale_points = [&](obj_vertex* points, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            points[i].x = truncate_clamped(points[i].x * sx);
            points[i].y = truncate_clamped(points[i].y * sy);
            points[i].z = truncate_clamped(points[i].z * sz);
        }
    };
    scale_points(vertices, vertexCount);
    // The other geometry of a model with low detail.
    const obj_geometry_set& other = detailLevel == 0 ? fullDetail : lowDetail;
    // The pointer comparison keeps an array that both records name from being scaled twice.
    if (other.vertices && other.vertices != vertices)
        scale_points(other.vertices, other.vertexCount);
    for (List* list : triangleLists) {
        if (!list) continue;
        for (int32_t i = 0; i < list->count; ++i)
            scale_points(static_cast<obj_triangle*>(list->itemAt(i))->p, 3);
    }
    if (renderDataPresent) build_render_data();
    return 0;
}

// Takes degrees but stores radians in angles; transform_and_project takes radians directly. The
// result goes to worldVertices and vertices stays untouched, so repeated calls build up no
// rounding error.
int obj_3d::place(int32_t x, int32_t y, int32_t z, float a1, float a2, float a3) {
    position = obj_vertex{x, y, z};
    const float r1 = a1 * 0.017453292f;
    const float r2 = a2 * 0.017453292f;
    const float r3 = a3 * 0.017453292f;
    angles[0] = r1;
    angles[1] = r2;
    angles[2] = r3;
    float m[3][3];
    orientation_rows(std::cos(r1), std::sin(r1), std::cos(r2), std::sin(r2), std::cos(r3),
                     std::sin(r3), m);
    for (int32_t i = 0; i < vertexCount; ++i) {
        const float vx = static_cast<float>(vertices[i].x);
        const float vy = static_cast<float>(vertices[i].y);
        const float vz = static_cast<float>(vertices[i].z);
        // Each rotated coordinate is truncated, then the position added; the
        // sum is held in the int32 range (coordinates near the limits come
        // only from damaged files or huge scale factors).
        worldVertices[i].x = add_clamped(x, vx * m[0][0] + vy * m[0][1] + vz * m[0][2]);
        worldVertices[i].y = add_clamped(y, vx * m[1][0] + vy * m[1][1] + vz * m[1][2]);
        worldVertices[i].z = add_clamped(z, vx * m[2][0] + vy * m[2][1] + vz * m[2][2]);
    }
    return 0;
}

// Makes the placed coordinates the model's own by running place and copying its result over
// vertices. A later place turns and moves these baked points again, so it must be given only the
// further movement.
int obj_3d::bake_transform(int32_t x, int32_t y, int32_t z, int32_t a1, int32_t a2, int32_t a3) {
    place(x, y, z, static_cast<float>(a1), static_cast<float>(a2), static_cast<float>(a3));
    std::memcpy(vertices, worldVertices, sizeof(obj_vertex) * static_cast<size_t>(vertexCount));
    rotate_attachment_points(a1, a2, a3);
    for (int32_t i = 0; i < attachmentCount && i < OBJ_MAX_ATTACHMENT_POINTS; ++i)
        attachmentPoints[i] = rotatedAttachmentPoints[i];
    if (renderDataPresent) build_render_data();
    return 0;
}

void obj_3d::get_height_and_radius(int32_t* height, int32_t* radius) const {
    int32_t h = 0, r = 0;
    for (int32_t i = 0; i < vertexCount; ++i) {
        const obj_vertex& v = vertices[i];
        // Height is measured toward negative y: points from y = -120 to y = 30 give 120, and a
        // model wholly at y >= 0 gives 0. Negating in 64 bits matters because -INT32_MIN doesn't
        // fit in an int32.
        if (-int64_t{v.y} > h)
            h = static_cast<int32_t>(-int64_t{v.y} > INT32_MAX ? INT32_MAX : -int64_t{v.y});
        // The radius is the distance from the y axis, whatever the height: x = 3, z = 4 gives 5.
        // Doubles keep the squares from overflowing.
        const double d = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.z) * v.z);
        const int32_t whole = d >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
        if (whole > r) r = whole;
    }
    if (height) *height = h;
    if (radius) *radius = r;
}

void point_list_extent(int32_t* minimum, int32_t* maximum, const obj_vertex* points, int32_t count,
                       const int32_t* excluded, int32_t excludedCount, int axis) {
    // The first point that isn't excluded sets both limits; starting from 0 instead would report a
    // minimum of 0 for points at 5 to 9. With no points left, both results are 0.
    bool started = false;
    int32_t lo = 0, hi = 0;
    for (int32_t i = 0; i < count; ++i) {
        bool skip = false;
        for (int32_t k = 0; k < excludedCount && excluded; ++k)
            if (excluded[k] == i) skip = true;
        if (skip) continue;
        const int32_t c = coordinate(points[i], axis);
        if (!started || c < lo) lo = c;
        if (!started || c > hi) hi = c;
        started = true;
    }
    if (minimum) *minimum = lo;
    if (maximum) *maximum = hi;
}

// Rule 3 takes the midpoint of vertices b and c. Under any other rule the three arguments rule, b
// and c choose for x, y and z in turn: 1 the lowest coordinate, 2 the highest, anything else 0. So
// (0, 1, 2) gives x = 0, the lowest y and the highest z. attachmentCount isn't changed here.
int obj_3d::set_attachment_point(int index, int rule, int b, int c, float factor) {
    if (index < 0 || index >= OBJ_MAX_ATTACHMENT_POINTS) return -1;
    int64_t p[3] = {0, 0, 0};
    if (rule == 3) {
        // Indices outside the vertices leave the point at the origin, and the call still returns
        // 0.
        if (b >= 0 && b < vertexCount && c >= 0 && c < vertexCount) {
            p[0] = (int64_t{vertices[b].x} + vertices[c].x) / 2;
            p[1] = (int64_t{vertices[b].y} + vertices[c].y) / 2;
            p[2] = (int64_t{vertices[b].z} + vertices[c].z) / 2;
        }
    } else {
        const int choice[3] = {rule, b, c};
        for (int axis = 0; axis < 3; ++axis) {
            int32_t lo = 0, hi = 0;
            point_list_extent(&lo, &hi, vertices, vertexCount, nullptr, 0, axis);
            p[axis] = choice[axis] == 1 ? lo : choice[axis] == 2 ? hi : 0;
        }
    }
    obj_vertex& out = attachmentPoints[index];
    out.x = static_cast<int32_t>(static_cast<float>(p[0]) * factor + 0.5f);
    out.y = static_cast<int32_t>(static_cast<float>(p[1]) * factor + 0.5f);
    out.z = static_cast<int32_t>(static_cast<float>(p[2]) * factor + 0.5f);
    return 0;
}

// Takes whole degrees and only turns the points; no position is added, so the results are relative
// to the model's origin. attachmentPoints itself stays unturned, so each run starts from the same
// source.
int obj_3d::rotate_attachment_points(int32_t a1, int32_t a2, int32_t a3) {
    if (a1 == lastAttachmentAngles[0] && a2 == lastAttachmentAngles[1] &&
        a3 == lastAttachmentAngles[2])
        return 0;
    lastAttachmentAngles[0] = a1;
    lastAttachmentAngles[1] = a2;
    lastAttachmentAngles[2] = a3;
    if (attachmentCount == 0) return -1;
    const double k = 1.0 / 180.0 * 3.14159265;
    double m[3][3];
    orientation_rows(std::cos(a1 * k), std::sin(a1 * k), std::cos(a2 * k), std::sin(a2 * k),
                     std::cos(a3 * k), std::sin(a3 * k), m);
    for (int32_t i = 0; i < attachmentCount && i < OBJ_MAX_ATTACHMENT_POINTS; ++i) {
        const double x = attachmentPoints[i].x, y = attachmentPoints[i].y,
                     z = attachmentPoints[i].z;
        obj_vertex& out = rotatedAttachmentPoints[i];
        out.x = static_cast<int32_t>(x * m[0][0] + y * m[0][1] + z * m[0][2]);
        out.y = static_cast<int32_t>(x * m[1][0] + y * m[1][1] + z * m[1][2]);
        out.z = static_cast<int32_t>(x * m[2][0] + y * m[2][1] + z * m[2][2]);
    }
    return 0;
}

// The colour is stored in each segment, so segments added later don't take it over.
int obj_3d::set_line_colour(int32_t colour) {
    for (obj_line_segment& s : lineSegments)
        s.colour = colour;
    if (renderDataPresent) build_render_data();
    return 0;
}
