/*
 * Keeps a zeroed system copy of the elements and, for kind 0, fills a Direct3D vertex buffer from
 * it. The system copy outlives the vertex buffer, so release_vertex_buffer followed by
 * create_vertex_buffer rebuilds it at any time from the current data.
 */
#include "render/render_buffer.h"

#include <cstring>

#include "platform/d3d/d3d.h"
#include "render/display_device.h"

using namespace platform;

uint32_t render_buffer_element_size(int32_t kind) {
    switch (kind) {
    case RENDER_BUFFER_MESH:
        return sizeof(MeshVertex);
    case RENDER_BUFFER_MESH_2D:
    case RENDER_BUFFER_MESH_2D_2:
        return sizeof(MeshVertex2D);
    case RENDER_BUFFER_BYTES:
    case RENDER_BUFFER_BYTES_2:
        return 1;
    case RENDER_BUFFER_INDICES:
        return 2;
    default: // kind 1 and any other
        return 8;
    }
}

render_buffer::render_buffer(int32_t kind_, int32_t count_) : kind(kind_), count(count_) {
    // A negative count would become a huge number in the unsigned product below.
    if (count < 0) count = 0;
    // Multiplied in 64 bits so that the size check sees the true product instead of a wrapped one.
    uint64_t bytes = static_cast<uint64_t>(count) * render_buffer_element_size(kind);
    // A store beyond 2 GiB is a fault of the caller: keep it empty.
    if (bytes > 0x7FFFFFFFu) {
        count = 0;
        bytes = 0;
    }
    size = static_cast<int32_t>(bytes);
    if (bytes > 0) {
        data = new uint8_t[bytes];
        std::memset(data, 0, bytes);
    }
}

render_buffer::~render_buffer() {
    release_vertex_buffer();
    delete[] data;
    data = nullptr;
}

void render_buffer::release_vertex_buffer() {
    if (vertexBuffer) vertexBuffer->Release();
    vertexBuffer = nullptr;
}

bool render_buffer::is_plain_kind() const {
    return kind == RENDER_BUFFER_MESH || kind == RENDER_BUFFER_MESH_2D ||
           kind == RENDER_BUFFER_BYTES || kind == RENDER_BUFFER_INDICES;
}

bool render_buffer::create_vertex_buffer() {
    release_vertex_buffer();
    if (!g_direct3D) return false;
    // Stands after the Direct3D check, so the other kinds also answer false without Direct3D.
    if (kind != RENDER_BUFFER_MESH) return true;
    if (count <= 0 || !data) return false;

    D3DVERTEXBUFFERDESC desc;
    desc.dwCaps = D3DVBCAPS_WRITEONLY;
    desc.dwFVF = MESH_VERTEX_FVF;
    desc.dwNumVertices = static_cast<uint32_t>(count);
    if (FAILED(g_direct3D->CreateVertexBuffer(&desc, &vertexBuffer, 0))) {
        vertexBuffer = nullptr;
        return false;
    }
    void* target = nullptr;
    uint32_t bytes = 0;
    if (FAILED(vertexBuffer->Lock(DDLOCK_WRITEONLY | DDLOCK_DISCARDCONTENTS | DDLOCK_WAIT, &target,
                                  &bytes)) ||
        !target) {
        // An unfilled buffer is not kept, so after this call a non-null vertexBuffer has been
        // filled.
        release_vertex_buffer();
        return false;
    }
    // Copies the smaller of the two sizes, to stay inside both stores.
    std::memcpy(target, data, bytes < static_cast<uint32_t>(size) ? bytes : size);
    vertexBuffer->Unlock();
    return true;
}
