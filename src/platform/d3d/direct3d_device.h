#pragma once
// The Direct3D 7 device: fixed-function state (render states, texture-stage
// states, world/view/projection transforms, lights, material, viewport, user
// clip planes), Clear, and DrawPrimitive from caller memory or vertex
// buffers. On the OpenGL backend every call must come from the render thread
// (others answer D3DERR_INVALID_DEVICE); a recording device accepts any
// thread and draws nothing.
//
// The device follows Direct3D's conventions as the game expects them:
// left-handed coordinates, row-major matrices used with row vectors (v x
// World x View x Projection), depth 0 (near) .. 1 (far) mapped into the
// viewport's dvMinZ..dvMaxZ, pixel centres at whole coordinates,
// pre-transformed vertices (D3DFVF_XYZRHW) in pixels of the render target,
// light positions and user clip planes in world space, culling by the
// winding on the screen (y down), and every draw and Clear limited to the
// viewport. A stage without a texture reads white. Draws work outside
// BeginScene/EndScene as well.

#include "platform/d3d/d3d_types.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {

class Direct3DVertexBuffer;
class DirectDrawSurface;
class D3DCallLog;
struct DeviceImpl;
struct DirectDrawCore;

class Direct3DDevice {
public:
    Direct3DDevice(const Direct3DDevice&) = delete;
    Direct3DDevice& operator=(const Direct3DDevice&) = delete;

    uint32_t AddRef();
    uint32_t Release();

    // D3DERR_SCENE_IN_SCENE / D3DERR_SCENE_NOT_IN_SCENE when unpaired.
    HRESULT BeginScene();
    HRESULT EndScene();

    // Clears the viewport (count 0) or the given rectangles cut to the
    // viewport: D3DCLEAR_TARGET with the colour, D3DCLEAR_ZBUFFER with z
    // (ignored without a z-buffer).
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                  uint32_t stencil);

    // Any state number below D3D_RENDERSTATE_COUNT is kept and handed back;
    // those this layer carries out are listed in d3d_types.h.
    HRESULT SetRenderState(uint32_t state, uint32_t value);
    HRESULT GetRenderState(uint32_t state, uint32_t* value);
    // Stages below D3D_MAX_TEXTURE_STAGES; the first D3D_DRAWN_TEXTURE_STAGES
    // are carried out. D3DTSS_ADDRESS sets ADDRESSU and ADDRESSV too.
    HRESULT SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    HRESULT GetTextureStageState(uint32_t stage, uint32_t state, uint32_t* value);
    // A texture surface (its top level) or null; the device keeps a
    // reference while it is set.
    HRESULT SetTexture(uint32_t stage, DirectDrawSurface* texture);
    HRESULT GetTexture(uint32_t stage, DirectDrawSurface** texture);

    HRESULT SetTransform(uint32_t transform, const D3DMATRIX* matrix);
    HRESULT GetTransform(uint32_t transform, D3DMATRIX* matrix);

    // Lights 0..7. Enabling a light that was never set gives a white
    // directional light along +z.
    HRESULT SetLight(uint32_t index, const D3DLIGHT7* light);
    HRESULT GetLight(uint32_t index, D3DLIGHT7* light);
    HRESULT LightEnable(uint32_t index, bool enable);
    HRESULT GetLightEnable(uint32_t index, bool* enable);
    HRESULT SetMaterial(const D3DMATERIAL7* material);
    HRESULT GetMaterial(D3DMATERIAL7* material);

    // DDERR_INVALIDPARAMS when the rectangle leaves the render target.
    HRESULT SetViewport(const D3DVIEWPORT7* viewport);
    HRESULT GetViewport(D3DVIEWPORT7* viewport);

    // Planes 0..5, (a, b, c, d) in world space: points with
    // a x + b y + c z + d >= 0 are kept while the plane's bit is set in
    // D3DRENDERSTATE_CLIPPLANEENABLE. Not applied to pre-transformed vertices.
    HRESULT SetClipPlane(uint32_t index, const float* plane);
    HRESULT GetClipPlane(uint32_t index, float* plane);

    HRESULT SetRenderTarget(DirectDrawSurface* target, uint32_t flags);
    HRESULT GetRenderTarget(DirectDrawSurface** target);

    HRESULT GetCaps(D3DDEVICEDESC7* caps);

    // Vertex counts, not primitive counts, as in Direct3D 7; fewer than one
    // primitive needs (an empty batch) draws nothing and succeeds. Indices
    // are checked against the vertex count: a draw with an index out of range
    // is refused with DDERR_INVALIDPARAMS.
    HRESULT DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                          uint32_t flags);
    HRESULT DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices,
                                 uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                 uint32_t flags);
    HRESULT DrawPrimitiveVB(uint32_t type, Direct3DVertexBuffer* buffer, uint32_t startVertex,
                            uint32_t vertexCount, uint32_t flags);
    // Indices count from startVertex and must stay below vertexCount.
    HRESULT DrawIndexedPrimitiveVB(uint32_t type, Direct3DVertexBuffer* buffer,
                                   uint32_t startVertex, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, uint32_t flags);

    // ---- our own ----
    bool InScene() const;
    DeviceImpl& impl() { return *impl_; }

private:
    friend class Direct3D;
    explicit Direct3DDevice(std::unique_ptr<DeviceImpl> impl);
    ~Direct3DDevice();

    std::atomic<uint32_t> refs_{1};
    std::unique_ptr<DeviceImpl> impl_;
};

} // namespace platform
