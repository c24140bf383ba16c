#pragma once
// The Direct3D object of a DirectDraw: makes the device and vertex buffers
// and tells the z-buffer formats.

#include "platform/d3d/d3d_types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class Direct3DDevice;
class Direct3DVertexBuffer;
class DirectDrawSurface;
struct DirectDrawCore;

class Direct3D {
public:
    Direct3D(const Direct3D&) = delete;
    Direct3D& operator=(const Direct3D&) = delete;

    uint32_t AddRef();
    uint32_t Release();

    // A device of the type (IID_IDirect3DTnLHalDevice or
    // IID_IDirect3DHALDevice) that renders into the render target. On the
    // OpenGL backend this makes the context (on the calling thread, which
    // becomes the render thread) when it does not exist yet.
    HRESULT CreateDevice(const GUID& type, DirectDrawSurface* renderTarget, Direct3DDevice** out);
    // A vertex buffer in memory: any thread may lock and fill it; its OpenGL
    // buffer is made or refreshed on the render thread by the next draw.
    HRESULT CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, Direct3DVertexBuffer** out,
                               uint32_t flags);
    // The z-buffer formats: 16 bits, then 24 bits in 32.
    HRESULT EnumZBufferFormats(const GUID& deviceType, LPD3DENUMPIXELFORMATSCALLBACK callback,
                               void* context);
    // Nothing to do: managed textures keep their memory copies anyway.
    HRESULT EvictManagedTextures();

private:
    friend class DirectDraw;
    explicit Direct3D(std::shared_ptr<DirectDrawCore> core);
    ~Direct3D() = default;

    std::shared_ptr<DirectDrawCore> core_;
    std::atomic<uint32_t> refs_{1};
};

// A vertex buffer: dwNumVertices vertices of the format dwFVF in memory.
class Direct3DVertexBuffer {
public:
    Direct3DVertexBuffer(const Direct3DVertexBuffer&) = delete;
    Direct3DVertexBuffer& operator=(const Direct3DVertexBuffer&) = delete;

    uint32_t AddRef();
    uint32_t Release();

    // The whole buffer; size gets its byte count. D3DERR_VERTEXBUFFERLOCKED
    // when already locked. Any thread.
    HRESULT Lock(uint32_t flags, void** data, uint32_t* size);
    HRESULT Unlock();
    HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc);

    // ---- our own (the device's side) ----
    uint32_t fvf() const { return fvf_; }
    // Unique among every buffer made while the program runs.
    uint64_t id() const { return id_; }
    uint32_t vertexCount() const { return count_; }
    uint32_t stride() const { return stride_; }
    // What Unlock has made current so far: bumped by every Unlock.
    uint64_t generation() const { return generation_.load(); }
    bool locked() const;
    bool lockedUnderMutex() const { return locked_; } // the caller holds dataMutex()
    // The bytes, for the device to read while it holds the buffer's mutex.
    std::mutex& dataMutex() const { return mutex_; }
    const uint8_t* data() const { return bytes_.data(); }
    // The OpenGL buffer made for it and the generation it holds (render
    // thread only).
    struct GlBuffer;
    GlBuffer* glBuffer() const { return gl_.get(); }
    void setGlBuffer(std::unique_ptr<GlBuffer> buffer);

private:
    friend class Direct3D;
    Direct3DVertexBuffer(std::shared_ptr<DirectDrawCore> core, uint32_t caps, uint32_t fvf,
                         uint32_t count, uint32_t stride);
    ~Direct3DVertexBuffer();

    // A lock draws first what a held scene drew from the old bytes.
    std::weak_ptr<DirectDrawCore> core_;
    const uint64_t id_;
    std::atomic<uint32_t> refs_{1};
    const uint32_t caps_, fvf_, count_, stride_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> bytes_;
    bool locked_ = false;
    std::atomic<uint64_t> generation_{0};
    std::unique_ptr<GlBuffer> gl_;
};

} // namespace platform
