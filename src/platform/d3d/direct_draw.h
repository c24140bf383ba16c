#pragma once
// DirectDraw: the display object that makes surfaces and clippers and hands
// out the Direct3D object. Two backends: OpenGL (2.1 compatibility, fixed
// function, through SDL2 on the cooperative window) and recording (no GL:
// surfaces live in memory, device calls are recorded, nothing is drawn).
//
// Objects are reference counted as on Windows: a creating call hands out
// one reference, AddRef adds one, Release drops one and frees the object at
// zero. Objects may be released in any order; the OpenGL context is
// destroyed when the DirectDraw object itself is freed, and resources that
// outlive it make their OpenGL objects again in the next context they are
// used with.

#include "platform/d3d/d3d_types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace platform {

class Direct3D;
class Window;
class DirectDraw;
class DirectDrawClipper;
class DirectDrawSurface;
class D3DCallLog;
struct DirectDrawCore;

enum class D3DBackend { OpenGL, Recording };

// Places where a test can make the next calls fail (see InjectFailure).
enum class D3DFailPoint {
    CreateTnLHalDevice, // CreateDevice with IID_IDirect3DTnLHalDevice
    CreateHalDevice,    // CreateDevice with IID_IDirect3DHALDevice
    CreatePrimary,
    CreateRenderTarget, // a surface with DDSCAPS_3DDEVICE
    CreateZBuffer,
    CreateTexture,
    RestoreAllSurfaces, // answers DDERR_WRONGMODE
    Count
};

// Frame pacing of the window's present. A shown frame waits for the
// display's vertical blank where the driver offers it (swap interval 1, as
// a flip does); where the present does not wait (offscreen, drivers without
// it) the present itself waits out the rest of a frame of the display's
// refresh rate (60 Hz when unknown), so no frame is drawn that no one can
// see. On by default; tests and headless runs that step many frames switch it
// off. Any thread; takes effect with the next shown frame.
void set_present_pacing(bool on);
bool present_pacing();

// Calls the callback first for the default display (null GUID, described as
// "Primary Display Driver"), then, with DDENUM_ATTACHEDSECONDARYDEVICES, once
// for every display SDL reports (a GUID of its own each, the display's name
// as description) until the callback returns DDENUMRET_CANCEL.
HRESULT DirectDrawEnumerateEx(LPDDENUMCALLBACKEXA callback, void* context, uint32_t flags);

// Creates a DirectDraw object for the display of the GUID (null: the
// default display). Nothing touches OpenGL yet.
HRESULT DirectDrawCreateEx(const GUID* display, DirectDraw** out,
                           D3DBackend backend = D3DBackend::OpenGL);

class DirectDraw {
public:
    DirectDraw(const DirectDraw&) = delete;
    DirectDraw& operator=(const DirectDraw&) = delete;

    uint32_t AddRef();
    uint32_t Release();

    // The window whose client area shows the primary surface. The OpenGL
    // context is made on this window (it needs SDL_WINDOW_OPENGL) by the first
    // call that needs it (Direct3D::CreateDevice, a blit to the primary) on
    // the calling thread, which becomes the render thread: every call that
    // touches OpenGL must come from it. The display mode is never changed.
    HRESULT SetCooperativeLevel(SDL_Window* window, uint32_t flags);
    // The same for one of our windows (null: none).
    HRESULT SetCooperativeLevel(Window* window, uint32_t flags);

    // Surfaces by desc.ddsCaps.dwCaps:
    // - DDSCAPS_PRIMARYSURFACE: the window (display size, 32-bit XRGB). One
    //   at a time.
    // - DDSCAPS_3DDEVICE (with DDSCAPS_OFFSCREENPLAIN): a render target of
    //   width x height, RGB565 (or 32-bit XRGB); an OpenGL framebuffer
    //   object on the render thread.
    // - DDSCAPS_ZBUFFER: a z-buffer of width x height with a depth from
    //   EnumZBufferFormats; attach it to a render target.
    // - DDSCAPS_TEXTURE: width = height, a power of two up to 512, in
    //   RGB565, ARGB1555, ARGB4444 or 32-bit (A)RGB8888; with DDSCAPS_COMPLEX
    //   | DDSCAPS_MIPMAP and DDSD_MIPMAPCOUNT a chain of that many levels.
    // - DDSCAPS_OFFSCREENPLAIN alone: pixels in memory in one of the formats
    //   above, any size up to 4096 x 4096.
    // Textures and plain surfaces are memory any thread may lock and fill;
    // their OpenGL texture is made or refreshed on the render thread when a
    // draw next uses them.
    HRESULT CreateSurface(DDSURFACEDESC2* desc, DirectDrawSurface** out);
    HRESULT CreateClipper(uint32_t flags, DirectDrawClipper** out);

    // The display's desktop mode: width, height, 32-bit XRGB.
    HRESULT GetDisplayMode(DDSURFACEDESC2* desc);
    HRESULT RestoreDisplayMode();
    // Restores every lost surface of this object; DDERR_WRONGMODE while a
    // test has injected RestoreAllSurfaces failures.
    HRESULT RestoreAllSurfaces();

    // The Direct3D object of this DirectDraw (a new reference).
    HRESULT QueryDirect3D(Direct3D** out);

    // ---- our own, not DirectDraw's ----
    D3DBackend Backend() const;
    // The call record: always kept by a recording backend; an OpenGL backend
    // keeps one after EnableCallLog(true). Null when none is kept.
    D3DCallLog* CallLog();
    void EnableCallLog(bool on);
    // Marks the primary, render targets, z-buffers and unmanaged textures as
    // lost, as when another program took the display: their calls answer
    // DDERR_SURFACELOST until RestoreAllSurfaces or their own Restore.
    void SimulateSurfacesLost();
    // Makes the next `count` calls at the point fail (creation points with
    // DDERR_GENERIC / D3DERR_INITFAILED, the restore with DDERR_WRONGMODE).
    void InjectFailure(D3DFailPoint point, int count);
    // The window's pixels as 0x00RRGGBB rows from the top; render thread
    // only. A frame blitted but not yet shown is read as it stands, else the
    // frame shown last: from the first call on, every shown frame is copied
    // before it is swapped to the screen (a front buffer is not readable
    // everywhere); before that the front buffer is read.
    HRESULT ReadWindow(std::vector<uint32_t>& pixels, int& width, int& height);
    // Why the OpenGL context could not start ("" when it did or was not tried).
    const char* LastError() const;

private:
    friend HRESULT DirectDrawCreateEx(const GUID*, DirectDraw**, D3DBackend);
    explicit DirectDraw(std::shared_ptr<DirectDrawCore> core);
    ~DirectDraw();

    std::shared_ptr<DirectDrawCore> core_;
    std::atomic<uint32_t> refs_{1};
};

// A clipper bound to a window: blits to a primary surface that carries it are
// clipped to the window's client area.
class DirectDrawClipper {
public:
    DirectDrawClipper(const DirectDrawClipper&) = delete;
    DirectDrawClipper& operator=(const DirectDrawClipper&) = delete;

    uint32_t AddRef();
    uint32_t Release();
    HRESULT SetHWnd(uint32_t flags, SDL_Window* window);
    HRESULT SetHWnd(uint32_t flags, Window* window);
    HRESULT GetHWnd(SDL_Window** window);

private:
    friend class DirectDraw;
    DirectDrawClipper() = default;
    ~DirectDrawClipper() = default;

    std::atomic<uint32_t> refs_{1};
    SDL_Window* window_ = nullptr;
};

} // namespace platform
