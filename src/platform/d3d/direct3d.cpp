/*
 * Makes devices and vertex buffers for one DirectDraw core and keeps the vertex buffers' memory.
 * CreateDevice checks the target surface, binds it on the OpenGL backend and hands a filled
 * DeviceImpl to a new Direct3DDevice. A vertex buffer goes through Lock, fill and Unlock: its
 * mutex guards locked_ and the bytes, and generation_ tells the drawing side that the bytes may
 * have changed. Both classes count their own references and delete themselves at zero.
 */
#include "platform/d3d/direct3d.h"

#include "platform/d3d/d3d_frame_record.h"
#include "platform/d3d/d3d_gl_context.h"
#include "platform/d3d/d3d_internal.h"
#include "platform/d3d/direct3d_device.h"

#include <thread>

namespace platform {

// ---- Direct3D ----

Direct3D::Direct3D(std::shared_ptr<DirectDrawCore> core) : core_(std::move(core)) {}

uint32_t Direct3D::AddRef() {
    return ++refs_;
}

// The count is read once into left, because no member may be touched after the delete. refs_
// starts at 1, so the creator's own Release frees an object that nobody else holds.
uint32_t Direct3D::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3D::CreateDevice(const GUID& type, DirectDrawSurface* renderTarget,
                               Direct3DDevice** out) {
    if (!out || !renderTarget) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    bool tnl = type == IID_IDirect3DTnLHalDevice;
    if (!tnl && !(type == IID_IDirect3DHALDevice)) return DDERR_INVALIDPARAMS;
    if (core_->takeFailure(tnl ? D3DFailPoint::CreateTnLHalDevice : D3DFailPoint::CreateHalDevice))
        return D3DERR_INITFAILED;
    SurfaceImpl& target = renderTarget->impl();
    if (target.kind != SurfaceKind::RenderTarget) return DDERR_INVALIDCAPS;
    if (target.lost) return DDERR_SURFACELOST;
    if (target.core != core_) return DDERR_INVALIDOBJECT;

    // Binding comes before anything is allocated or referenced, so a failure here leaves *out null
    // and the surface's count unchanged.
    if (core_->backend == D3DBackend::OpenGL) {
        GlContext* gl = core_->glContext();
        if (!gl || !gl->bindTarget(target)) return D3DERR_INITFAILED;
    }
    auto impl = std::make_unique<DeviceImpl>();
    impl->core = core_;
    impl->type = type;
    impl->thread = std::this_thread::get_id();
    // The defaults overwrite the whole state, so the viewport and target must be set after them.
    device_state_defaults(impl->state, target.zbuffer != nullptr);
    impl->state.viewport.dwWidth = target.width;
    impl->state.viewport.dwHeight = target.height;
    renderTarget->AddRef();
    impl->state.target = renderTarget;
    *out = new Direct3DDevice(std::move(impl));
    return D3D_OK;
}

HRESULT Direct3D::CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, Direct3DVertexBuffer** out,
                                     uint32_t flags) {
    (void)flags;
    if (!desc || !out || desc->dwSize != sizeof(D3DVERTEXBUFFERDESC)) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    FvfLayout layout = fvf_layout(desc->dwFVF);
    // A million vertices is far beyond any mesh of the game; more is a fault.
    if (!layout.valid || desc->dwNumVertices == 0 || desc->dwNumVertices > (1u << 20))
        return DDERR_INVALIDPARAMS;
    *out = new Direct3DVertexBuffer(core_, desc->dwCaps, desc->dwFVF, desc->dwNumVertices,
                                    layout.stride);
    return D3D_OK;
}

HRESULT Direct3D::EnumZBufferFormats(const GUID& deviceType, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                     void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (!(deviceType == IID_IDirect3DTnLHalDevice) && !(deviceType == IID_IDirect3DHALDevice))
        return DDERR_INVALIDPARAMS;
    struct Depth {
        uint32_t bits, mask;
    };
    static constexpr Depth kDepths[] = {{16, 0xFFFF}, {32, 0xFFFFFF}};
    for (const Depth& d : kDepths) {
        // Made anew in each round, so what a callback writes into it does not reach the next
        // format.
        DDPIXELFORMAT f;
        f.dwFlags = DDPF_ZBUFFER;
        f.dwZBufferBitDepth = d.bits;
        f.dwZBitMask = d.mask;
        // A cancel ends the walk but is no error: the caller still gets D3D_OK.
        if (callback(&f, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

HRESULT Direct3D::EvictManagedTextures() {
    return D3D_OK;
}

// ---- vertex buffers ----

namespace {
// Only counts up, so a buffer's id stays distinct even when the buffer lands at the address of a
// freed one.
std::atomic<uint64_t> g_nextBufferId{1};
} // namespace

// The bytes start as zeros, count * stride of them: 100 vertices of XYZ, NORMAL and TEX1 at 32
// bytes each take 3200.
Direct3DVertexBuffer::Direct3DVertexBuffer(std::shared_ptr<DirectDrawCore> core, uint32_t caps,
                                           uint32_t fvf, uint32_t count, uint32_t stride)
    : core_(std::move(core)), id_(g_nextBufferId++), caps_(caps), fvf_(fvf), count_(count),
      stride_(stride), bytes_(static_cast<size_t>(count) * stride, 0) {}

// Defined here because destroying gl_ needs the full GlBuffer type, which the header only
// declares.
Direct3DVertexBuffer::~Direct3DVertexBuffer() = default;

uint32_t Direct3DVertexBuffer::AddRef() {
    return ++refs_;
}

uint32_t Direct3DVertexBuffer::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3DVertexBuffer::Lock(uint32_t flags, void** data, uint32_t* size) {
    if (!data) return DDERR_INVALIDPARAMS;
    // Flushed before mutex_ is taken: the device reads the bytes under this same mutex, which is
    // not recursive. When the core is already gone there is nothing to flush.
    if (std::shared_ptr<DirectDrawCore> core = core_.lock()) flush_held_scene(*core);
    std::lock_guard<std::mutex> lock(mutex_);
    if (locked_) return D3DERR_VERTEXBUFFERLOCKED;
    // The caller writes through the pointer after mutex_ is released, so this flag, not the mutex,
    // keeps draws off the bytes until Unlock.
    locked_ = true;
    (void)flags; // discarding or not, the memory copy keeps its bytes
    *data = bytes_.data();
    if (size) *size = static_cast<uint32_t>(bytes_.size());
    return D3D_OK;
}

HRESULT Direct3DVertexBuffer::Unlock() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    // Bumped even when the caller wrote nothing, since Unlock cannot tell; a copy made from an
    // older generation counts as stale.
    ++generation_;
    return D3D_OK;
}

HRESULT Direct3DVertexBuffer::GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    desc->dwSize = sizeof(D3DVERTEXBUFFERDESC);
    desc->dwCaps = caps_;
    desc->dwFVF = fvf_;
    desc->dwNumVertices = count_;
    return D3D_OK;
}

bool Direct3DVertexBuffer::locked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return locked_;
}

void Direct3DVertexBuffer::setGlBuffer(std::unique_ptr<GlBuffer> buffer) {
    gl_ = std::move(buffer);
}

} // namespace platform
