// Fuzzes the object-file reader and the render-data build on what it read.
// Besides crashes it traps on broken promises: a result other than 0 or -1,
// counts beyond the model's room, a face or line segment naming a vertex the
// model does not have, a refused file that leaves anything behind, more
// render vertices than 16-bit indices reach, or an index past the render
// vertices.
#include <cstdint>
#include <cstdlib>

#include "core/settings.h"
#include "render/display_device.h"
#include "render/obj_3d.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"

#include "fuzz_scratch_file.h"

namespace {

// A recording device (no window) so that vertex buffers can be made.
void device_once() {
    static bool done = [] {
        g_settings = new Settings();
        g_displayBackend = platform::D3DBackend::Recording;
        g_displayRetrySleepMs = 0;
        reinit_directx();
        return true;
    }();
    (void)done;
}

void check_indices(int32_t handle, int32_t count, int32_t vertices) {
    if (handle == -1) {
        if (count != 0) __builtin_trap();
        return;
    }
    render_buffer* b = render_handle_lookup(handle);
    if (!b || b->kind != RENDER_BUFFER_INDICES || b->count != count) __builtin_trap();
    const auto* p = reinterpret_cast<const uint16_t*>(b->data);
    for (int32_t i = 0; i < b->count; ++i)
        if (p[i] >= vertices) __builtin_trap();
}

void check_model(const obj_3d& m) {
    if (m.vertexCount < 0 || m.vertexCount > m.vertexCapacity) __builtin_trap();
    if (m.faceCount < 0 || m.faceCount > m.faceCapacity) __builtin_trap();
    if (m.textureSlotCount < 0 || m.textureSlotCount > OBJ_MAX_TEXTURES) __builtin_trap();
    if (m.lineSegmentCount < 0 || m.lineSegmentCount > OBJ_MAX_LINE_SEGMENTS) __builtin_trap();
    for (int32_t i = 0; i < m.faceCount; ++i)
        for (int32_t c : m.faces[i].corner)
            if (c < 0 || c >= m.vertexCount) __builtin_trap();
    for (int32_t i = 0; i < m.lineSegmentCount; ++i) {
        const obj_line_segment& s = m.lineSegments[i];
        if (s.a < 0 || s.a >= m.vertexCount || s.b < 0 || s.b >= m.vertexCount) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    device_once();
    if (!write_scratch(data, size)) return 0;
    obj_3d m;
    const int result = m.read_file(scratch_path().c_str());
    if (result != 0 && result != -1) __builtin_trap();
    check_model(m);
    if (result == 0 && m.fileName[0] == '\0') __builtin_trap();

    const int32_t handlesBefore = render_handles_used();
    if (m.build_render_data()) {
        if (m.renderVertexCount > OBJ_MAX_RENDER_VERTICES) __builtin_trap();
        if (m.renderVertexCount < m.vertexCount) __builtin_trap();
        for (int32_t s = 0; s < OBJ_MAX_TEXTURES; ++s) {
            check_indices(m.oneSidedHandles[s], m.oneSidedCounts[s], m.renderVertexCount);
            check_indices(m.twoSidedHandles[s], m.twoSidedCounts[s], m.renderVertexCount);
        }
        check_indices(m.edgeLineHandle, m.edgeLineCount, m.renderVertexCount);
        check_indices(m.lineSegmentHandle, m.lineSegmentIndexCount, m.renderVertexCount);
    } else if (m.vertexHandle != -1) {
        __builtin_trap();
    }
    m.release_render_data();
    if (render_handles_used() != handlesBefore) __builtin_trap();
    return 0;
}
