#pragma once
// Inside the d3d layer only: the shared state behind the public objects.

#include "platform/d3d/d3d_call_log.h"
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/direct3d.h"
#include "platform/d3d/direct_draw.h"
#include "platform/d3d/direct_draw_surface.h"
#include "platform/d3d/frame_pacer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;

namespace platform {

class FrameRecord;
class GlContext;

// ---- pixel formats ----

enum class PixelKind { Unknown, RGB565, XRGB1555, ARGB1555, ARGB4444, XRGB8888, ARGB8888 };

PixelKind pixel_kind(const DDPIXELFORMAT& format);
DDPIXELFORMAT pixel_format_of(PixelKind kind);
uint32_t bytes_per_pixel(PixelKind kind);

// ---- vertex formats ----

struct FvfLayout {
    bool valid = false;
    bool pretransformed = false; // D3DFVF_XYZRHW
    uint32_t stride = 0;
    uint32_t normalOffset = 0; // each offset valid only with its flag
    bool hasNormal = false;
    uint32_t diffuseOffset = 0;
    bool hasDiffuse = false;
    uint32_t texCount = 0;
    uint32_t texOffset[8] = {};
    uint32_t texFloats[8] = {};
};
FvfLayout fvf_layout(uint32_t fvf);

// Vertices a primitive type needs for at least one primitive; 0 for an
// unknown type.
uint32_t primitive_min_vertices(uint32_t type);

// ---- objects made in an OpenGL context ----

// The OpenGL objects of one surface, valid in `context` only. Freed through
// the context's deletion queue, so any thread may drop them.
struct GlSurfaceObjects {
    std::weak_ptr<GlContext> context;
    uint32_t texture = 0;       // textures and render targets (colour)
    uint32_t framebuffer = 0;   // render targets
    uint32_t renderbuffer = 0;  // z-buffers
    uint32_t attachedDepth = 0; // the renderbuffer the framebuffer carries
    uint64_t uploaded = 0;      // content generation the texture holds (0 none)
    // Sampler values last given to the texture (OpenGL enums; 0 unknown).
    uint32_t minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    void release();
};

struct Direct3DVertexBuffer::GlBuffer {
    std::weak_ptr<GlContext> context;
    uint32_t name = 0;
    uint64_t uploaded = 0;
    ~GlBuffer();
};

// ---- the DirectDraw object's shared state ----

enum class SurfaceKind { Primary, RenderTarget, ZBuffer, Texture, Plain };

struct DirectDrawCore : std::enable_shared_from_this<DirectDrawCore> {
    D3DBackend backend = D3DBackend::OpenGL;
    int displayIndex = -1; // -1: the default display

    std::mutex mutex; // guards what follows
    SDL_Window* window = nullptr;
    std::shared_ptr<GlContext> gl;
    std::string lastError;
    bool glFailed = false;
    std::unique_ptr<D3DCallLog> log;
    std::array<int, static_cast<size_t>(D3DFailPoint::Count)> failures{};
    std::vector<SurfaceImpl*> surfaces; // every live surface, for loss and restore
    SurfaceImpl* primary = nullptr;
    // The scene a device holds back (render thread only), null when none.
    std::atomic<FrameRecord*> heldScene{nullptr};
    // The recording present's pacing (render thread only).
    FramePacer recordingPacer;

    // The context, made on the calling thread when it does not exist yet
    // (OpenGL backend with a window). Null when it cannot be had or the
    // caller is not the render thread; the context is current on return.
    GlContext* glContext();
    // The context only when it exists and the caller is its thread.
    GlContext* glContextIfReady();
    // Drops the context (the DirectDraw object is gone).
    void shutdownGl();

    bool takeFailure(D3DFailPoint point);
    void record(const D3DCall& call);

    HRESULT createSurface(DDSURFACEDESC2& desc, DirectDrawSurface** out);
    void addSurface(SurfaceImpl* surface);
    void removeSurface(SurfaceImpl* surface);
    void markLost();
    HRESULT restoreAll();
    // The desktop size of the object's display (else the window's); 640 x 480
    // when it cannot be had.
    void desktopSize(int& width, int& height);
};

struct SurfaceImpl {
    DirectDrawSurface* self = nullptr;
    std::shared_ptr<DirectDrawCore> core;
    SurfaceKind kind = SurfaceKind::Plain;
    uint32_t id = 0;
    std::atomic<uint32_t> refs{1};

    DDSCAPS2 caps;
    uint32_t width = 0, height = 0;
    PixelKind pixels = PixelKind::Unknown; // Unknown for z-buffers
    uint32_t zDepth = 0;                   // z-buffers: 16 or 32
    uint32_t bytesPerPixel = 0;
    uint32_t pitch = 0;
    bool managed = false;

    // Mip chain: the top level owns the levels below it.
    SurfaceImpl* top = nullptr; // null for a top level
    uint32_t level = 0;
    std::vector<DirectDrawSurface*> below; // top only: levels 1, 2, ...

    std::mutex mutex; // guards memory, lock state and what follows
    std::vector<uint8_t> memory;
    bool locked = false;
    bool lockReadOnly = false;
    // Content generation of the chain: kept in the top level, bumped by
    // every writing unlock of any level.
    std::atomic<uint64_t> generation{1};
    std::atomic<bool> lost{false};
    bool hasSourceKey = false;
    DDCOLORKEY sourceKey;
    DirectDrawClipper* clipper = nullptr;
    DirectDrawSurface* zbuffer = nullptr;

    GlSurfaceObjects gl; // render thread only
    // Render targets and z-buffers (render thread only): bumped by every
    // OpenGL write, and the value the memory copy was read back at.
    uint64_t glContent = 1;
    uint64_t memoryContent = 0;

    SurfaceImpl& chainTop() { return top ? *top : *this; }
    uint32_t levelCount() const { return static_cast<uint32_t>(below.size()) + 1; }
    SurfaceImpl& levelImpl(uint32_t i) { return i == 0 ? *this : below[i - 1]->impl(); }
    RECT whole() const {
        return RECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    }
    ~SurfaceImpl();
};

// ---- the device's state ----

constexpr uint32_t D3D_MAX_LIGHTS = 8;
constexpr uint32_t D3D_MAX_CLIP_PLANES = 6;

struct DeviceState {
    uint32_t rs[D3D_RENDERSTATE_COUNT] = {};
    uint32_t tss[D3D_MAX_TEXTURE_STAGES][D3D_STAGESTATE_COUNT] = {};
    DirectDrawSurface* textures[D3D_MAX_TEXTURE_STAGES] = {};
    D3DMATRIX world, view, projection;
    D3DLIGHT7 lights[D3D_MAX_LIGHTS];
    bool lightSet[D3D_MAX_LIGHTS] = {};
    bool lightOn[D3D_MAX_LIGHTS] = {};
    D3DMATERIAL7 material;
    D3DVIEWPORT7 viewport;
    float clipPlanes[D3D_MAX_CLIP_PLANES][4] = {};
    DirectDrawSurface* target = nullptr;
    // Stamps (unique across devices, from next_state_stamp) of the last
    // change of what the OpenGL side derives from them.
    uint64_t viewVersion = 0, lightVersion = 0, clipVersion = 0;
};

uint64_t next_state_stamp();

void device_state_defaults(DeviceState& state, bool zbufferAttached);

struct DeviceImpl {
    DeviceImpl();
    ~DeviceImpl();
    std::shared_ptr<DirectDrawCore> core;
    std::unique_ptr<FrameRecord> frame; // OpenGL: the scene held back
    GUID type{};
    DeviceState state;
    bool inScene = false;
    std::thread::id thread; // the render thread of an OpenGL device
};

// One draw as the device hands it on.
struct DrawRequest {
    uint32_t type = 0;
    FvfLayout layout;
    uint32_t fvf = 0;
    const uint8_t* vertices = nullptr; // caller memory, or null with a buffer
    Direct3DVertexBuffer* buffer = nullptr;
    uint32_t startVertex = 0;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
};

uint32_t next_surface_id();

} // namespace platform
