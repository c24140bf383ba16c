#pragma once
// A vertex or index store that the render-handle table addresses by a small
// integer handle: a system-memory copy of count elements of one kind, and for
// 3D meshes (kind 0) a Direct3D vertex buffer made from it, which can be
// dropped and made again around every device re-creation.

#include <cstdint>

namespace platform {
class Direct3DVertexBuffer;
}

// Element kinds.
constexpr int32_t RENDER_BUFFER_MESH = 0;    // MeshVertex; gets a vertex buffer
constexpr int32_t RENDER_BUFFER_MESH_2D = 2; // MeshVertex2D (font text, on-screen keyboard)
constexpr int32_t RENDER_BUFFER_BYTES = 3;   // 1 byte
constexpr int32_t RENDER_BUFFER_INDICES = 4; // 16-bit indices
constexpr int32_t RENDER_BUFFER_BYTES_2 = 5; // 1 byte
constexpr int32_t RENDER_BUFFER_MESH_2D_2 = 6;

// Kind 0: position, normal, one texture coordinate pair (32 bytes).
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(MeshVertex) == 32);
// The vertex format of kind 0 (position, normal, one texture pair).
constexpr uint32_t MESH_VERTEX_FVF = 0x002 | 0x010 | 0x100;

// Kinds 2 and 6: a 2D mesh vertex in screen pixels (24 bytes).
struct MeshVertex2D {
    float x, y;
    float u, v;
    float zFactor;     // times the draw's depth
    float alphaFactor; // times the draw's alpha
};
static_assert(sizeof(MeshVertex2D) == 24);

// Bytes of one element of a kind.
uint32_t render_buffer_element_size(int32_t kind);

class render_buffer {
public:
    // The system copy of count elements (zeroed), no vertex buffer, no link.
    render_buffer(int32_t kind, int32_t count);
    ~render_buffer();
    render_buffer(const render_buffer&) = delete;
    render_buffer& operator=(const render_buffer&) = delete;

    // Makes the vertex buffer from the system copy (releasing an old one).
    // Kinds other than 0 need none and answer true; false without Direct3D or
    // when the buffer cannot be made or filled.
    bool create_vertex_buffer();
    // Releases the vertex buffer (the system copy stays).
    void release_vertex_buffer();
    // Kinds 0, 2, 3 and 4.
    bool is_plain_kind() const;

    uint8_t* data = nullptr; // count x element size bytes, owned
    platform::Direct3DVertexBuffer* vertexBuffer = nullptr;
    int32_t kind = 0;
    int32_t spare0 = 0;
    int32_t count = 0;
    int32_t sharedLink = -1; // handle of a shared render_buffer this one uses; -1 none
    int32_t spare1 = 0;
    int32_t spare2 = 0;
    int32_t users = 0; // records that link to this one as their shared buffer
    int32_t size = 0;  // count x element size
};
