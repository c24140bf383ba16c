/*
 * Decodes the packed vertex and pixel format descriptions of Direct3D into values the d3d layer
 * can calculate with, and hands out unique numbers. Vertex format bits become byte offsets and a
 * stride, and the stride lookup is built on that same decoding. One table serves pixel formats in
 * both directions, so masks and kinds cannot drift apart. Input that is not supported is answered
 * with a value to be checked, such as an invalid layout, an unknown kind or 0. The only state that
 * changes is two atomic counters.
 */
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/d3d_internal.h"

#include <cstring>

namespace platform {

bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

const GUID IID_IDirect3DHALDevice = {
    0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};
const GUID IID_IDirect3DTnLHalDevice = {
    0xF5049E78, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};

// Only the diagonal is written; the zeros elsewhere have to come from D3DMATRIX's own
// initialisation.
D3DMATRIX d3d_identity_matrix() {
    D3DMATRIX m;
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// Walks the parts of a vertex in their fixed memory order with a running offset. Position, normal
// and one set of two floats give the normal at 12, the texture coordinates at 24 and a stride of
// 32. An early return leaves valid false but may leave other fields filled, so callers must test
// valid first.
FvfLayout fvf_layout(uint32_t fvf) {
    FvfLayout l;
    uint32_t offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        offset = 12;
        break;
    case D3DFVF_XYZRHW:
        offset = 16;
        l.pretransformed = true;
        break;
    default:
        return l; // no position, or blend weights this layer does not draw
    }
    // Bits this layer does not know (reserved ones, point size) make it invalid.
    constexpr uint32_t known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_DIFFUSE |
                               D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | 0xFFFF0000u;
    if (fvf & ~known) return l;
    if (fvf & D3DFVF_NORMAL) {
        if (l.pretransformed) return l; // pre-transformed vertices are never lit
        l.hasNormal = true;
        l.normalOffset = offset;
        offset += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        l.hasDiffuse = true;
        l.diffuseOffset = offset;
        offset += 4;
    }
    // The offset still advances, or the texture coordinates after it would be read four bytes
    // early.
    if (fvf & D3DFVF_SPECULAR) offset += 4; // the specular colour is not drawn
    l.texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field can hold more than 8, and the layout's arrays have eight entries.
    if (l.texCount > 8) return l;
    for (uint32_t i = 0; i < l.texCount; ++i) {
        // Two bits per set from bit 16: 0 two floats, 1 three, 2 four, 3 one.
        static constexpr uint32_t floats[4] = {2, 3, 4, 1};
        // For set 1 the shift is 18, so 0x00040000 yields 1, which means three floats and 12
        // bytes.
        l.texFloats[i] = floats[(fvf >> (16 + 2 * i)) & 3];
        l.texOffset[i] = offset;
        offset += 4 * l.texFloats[i];
    }
    l.stride = offset;
    l.valid = true;
    return l;
}

uint32_t d3d_fvf_stride(uint32_t fvf) {
    FvfLayout l = fvf_layout(fvf);
    return l.valid ? l.stride : 0;
}

uint32_t primitive_min_vertices(uint32_t type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return 1;
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP:
        return 2;
    case D3DPT_TRIANGLELIST:
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return 3;
    default:
        return 0;
    }
}

namespace {

struct FormatRow {
    PixelKind kind;
    uint32_t bits, r, g, b, a;
};
// Each row must differ in its masks or bit count, since pixel_kind returns the first match. The
// two 1555 rows are told apart by alpha alone.
constexpr FormatRow kFormats[] = {
    {PixelKind::RGB565, 16, 0xF800, 0x07E0, 0x001F, 0},
    {PixelKind::XRGB1555, 16, 0x7C00, 0x03E0, 0x001F, 0},
    {PixelKind::ARGB1555, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {PixelKind::ARGB4444, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {PixelKind::XRGB8888, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {PixelKind::ARGB8888, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
};

} // namespace

PixelKind pixel_kind(const DDPIXELFORMAT& f) {
    if (!(f.dwFlags & DDPF_RGB)) return PixelKind::Unknown;
    // An alpha mask counts only with its flag: 32-bit colour with mask 0xFF000000 but no
    // DDPF_ALPHAPIXELS is XRGB8888.
    uint32_t alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    for (const FormatRow& row : kFormats) {
        if (row.bits == f.dwRGBBitCount && row.r == f.dwRBitMask && row.g == f.dwGBitMask &&
            row.b == f.dwBBitMask && row.a == alpha)
            return row.kind;
    }
    return PixelKind::Unknown;
}

DDPIXELFORMAT pixel_format_of(PixelKind kind) {
    DDPIXELFORMAT f;
    for (const FormatRow& row : kFormats) {
        if (row.kind != kind) continue;
        // The alpha flag follows the mask, so pixel_kind turns the result back into the same kind.
        // A kind without a row leaves the format as default-constructed.
        f.dwFlags = DDPF_RGB | (row.a ? DDPF_ALPHAPIXELS : 0);
        f.dwRGBBitCount = row.bits;
        f.dwRBitMask = row.r;
        f.dwGBitMask = row.g;
        f.dwBBitMask = row.b;
        f.dwRGBAlphaBitMask = row.a;
    }
    return f;
}

uint32_t bytes_per_pixel(PixelKind kind) {
    switch (kind) {
    case PixelKind::Unknown:
        return 0;
    case PixelKind::XRGB8888:
    case PixelKind::ARGB8888:
        return 4;
    // A new kind that is not 16 bits wide needs its own case, or it is sized as two bytes here.
    default:
        return 2;
    }
}

uint64_t next_state_stamp() {
    // The first stamp is 1, so the 0 that a DeviceState starts with never equals a stamp handed
    // out.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

uint32_t next_surface_id() {
    static std::atomic<uint32_t> counter{0};
    return ++counter;
}

} // namespace platform
