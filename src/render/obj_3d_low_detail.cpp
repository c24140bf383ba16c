// obj_3d: the second, simpler geometry of a model (low detail) and the switch
// between it and the full geometry. The model's current arrays always belong
// to the set in use; the record of the other set holds its arrays.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/debug_log.h"
#include "render/obj_3d.h"

namespace {

template <class T> bool grow_array(T** array, int32_t from, int32_t to) {
    auto* grown = static_cast<T*>(std::realloc(*array, static_cast<size_t>(to) * sizeof(T)));
    if (!grown) return false;
    std::memset(static_cast<void*>(grown + from), 0, static_cast<size_t>(to - from) * sizeof(T));
    *array = grown;
    return true;
}

void free_set_arrays(obj_geometry_set* set) {
    std::free(set->vertices);
    std::free(set->faces);
    std::free(set->clipBytes);
    *set = obj_geometry_set();
}

// The current arrays and counts as a set record, and back.
obj_geometry_set current_set(const obj_3d& model) {
    obj_geometry_set set;
    set.vertexCount = model.vertexCount;
    set.faceCount = model.faceCount;
    set.vertexCapacity = model.vertexCapacity;
    set.faceCapacity = model.faceCapacity;
    set.vertices = model.vertices;
    set.faces = model.faces;
    set.clipBytes = model.clipBytes;
    return set;
}

void make_current(obj_3d* model, const obj_geometry_set& set) {
    model->vertexCount = set.vertexCount;
    model->faceCount = set.faceCount;
    model->vertexCapacity = set.vertexCapacity;
    model->faceCapacity = set.faceCapacity;
    model->vertices = set.vertices;
    model->faces = set.faces;
    model->clipBytes = set.clipBytes;
}

} // namespace

int obj_3d::load_low_detail(int32_t n, const int32_t* fullIndices, int32_t* outIndices,
                            const char* name, int32_t a1, int32_t a2, int32_t a3) {
    if (n < 0 || !fullIndices || !outIndices) n = 0;
    if (!name) name = "";

    // A reload replaces the low set; the full set must be the current one
    // before the low arrays go.
    if (hasLowDetail && detailLevel == 0) set_detail_level(1);
    if (lowDetail.vertices || lowDetail.faces || lowDetail.clipBytes) free_set_arrays(&lowDetail);
    fullDetail = current_set(*this);

    const int32_t f = obj_file_face_count(name);
    const int32_t v = obj_file_vertex_count(name);
    if (f < 1 || v < 1) {
        debug_log_line("Lowres-object not found:");
        debug_log_line(name);
        hasLowDetail = 0;
        return -1;
    }

    auto fail = [&]() {
        // The part stays on its full geometry and has no low set to switch to.
        free_set_arrays(&lowDetail);
        make_current(this, fullDetail);
        detailLevel = 1;
        hasLowDetail = 0;
        debug_log_line("Error in lowres file:");
        debug_log_line(name);
        return -1;
    };

    const int64_t lowVertices = int64_t{n} + v;
    if (lowVertices > OBJ_MAX_RENDER_VERTICES * 16) return fail();
    lowDetail.faces = static_cast<obj_face*>(std::calloc(f, sizeof(obj_face)));
    lowDetail.vertices = static_cast<obj_vertex*>(std::calloc(lowVertices, sizeof(obj_vertex)));
    lowDetail.clipBytes = static_cast<uint8_t*>(std::calloc(lowVertices, 1));
    lowDetail.faceCapacity = f;
    lowDetail.vertexCapacity = static_cast<int32_t>(lowVertices);
    if (!lowDetail.faces || !lowDetail.vertices || !lowDetail.clipBytes) return fail();

    // World vertices, screen points and vertex flags serve both sets.
    if (lowVertices > vertexCapacity) {
        const int32_t to = static_cast<int32_t>(lowVertices);
        const int32_t from = std::max(vertexCapacity, 0);
        if (!grow_array(&worldVertices, from, to) || !grow_array(&screenPoints, from, to) ||
            !grow_array(&vertexFlags, from, to))
            return fail();
        // The full set's own arrays keep their size; only the shared ones grew.
    }

    obj_3d* temporary = new (std::nothrow) obj_3d(name);
    // A model that could not be built or read nothing of a file that names
    // faces is no low-detail geometry.
    if (!temporary || temporary->vertexCapacity == 0 || temporary->faceCount == 0) {
        if (temporary) temporary->destroy();
        return fail();
    }
    temporary->place(0, 0, 0, static_cast<float>(a1), static_cast<float>(a2),
                     static_cast<float>(a3));
    lowDetail.faceCount = std::min(temporary->faceCount, f);
    lowDetail.vertexCount = std::min(temporary->vertexCount, v);
    std::memcpy(lowDetail.faces, temporary->faces, sizeof(obj_face) * lowDetail.faceCount);
    std::memcpy(lowDetail.vertices, temporary->worldVertices,
                sizeof(obj_vertex) * lowDetail.vertexCount);
    temporary->destroy();

    // Points attached to the full mesh get their partners in the low mesh.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = fullIndices[i];
        const bool known = index >= 0 && index < fullDetail.vertexCount;
        lowDetail.vertices[lowDetail.vertexCount] =
            known ? fullDetail.vertices[index] : obj_vertex();
        outIndices[i] = lowDetail.vertexCount++;
    }

    hasLowDetail = 1;
    return 0;
}

int obj_3d::set_detail_level(int level) {
    if (!hasLowDetail) return -1;
    if (level == detailLevel) return 0;
    if (level == 0) {
        fullDetail = current_set(*this);
        make_current(this, lowDetail);
        detailLevel = 0;
    } else if (level == 1) {
        lowDetail = current_set(*this);
        make_current(this, fullDetail);
        detailLevel = 1;
    }
    if (renderDataPresent) build_render_data();
    return 0;
}
