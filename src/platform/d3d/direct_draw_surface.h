#pragma once
// A DirectDraw surface: the primary (the window), a render target (the back
// buffer), a z-buffer, a texture (with its mip levels) or a plain surface in
// memory. Made by DirectDraw::CreateSurface.
//
// Textures and plain surfaces are memory that any thread may lock, fill and
// unlock; a draw on the render thread uploads what changed since the last
// upload. Locking a render target reads its pixels back from OpenGL, so it
// must be done on the render thread; a read-only lock also shows the window
// whatever was blitted to the primary since the last showing.

#include "platform/d3d/d3d_types.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {

class DirectDrawClipper;
struct DirectDrawCore;
struct SurfaceImpl;

class DirectDrawSurface {
public:
    DirectDrawSurface(const DirectDrawSurface&) = delete;
    DirectDrawSurface& operator=(const DirectDrawSurface&) = delete;

    uint32_t AddRef();
    // A mip level below the top is freed with its top level; releasing it
    // only gives back the reference GetAttachedSurface handed out.
    uint32_t Release();

    // Locks the whole surface (rect null) or a rectangle of it; desc gets the
    // pointer, pitch, size and format. DDERR_SURFACEBUSY when already locked,
    // DDERR_SURFACELOST while lost, DDERR_UNSUPPORTED for the primary and
    // z-buffers.
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, uint32_t flags, void* event);
    // Ends the lock; what was written counts from now on. DDERR_NOTLOCKED
    // when the surface is not locked.
    HRESULT Unlock(RECT* rect);

    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
    HRESULT GetPixelFormat(DDPIXELFORMAT* format);
    HRESULT GetCaps(DDSCAPS2* caps);

    // The next mip level (caps DDSCAPS_TEXTURE | DDSCAPS_MIPMAP) or the
    // attached z-buffer (caps DDSCAPS_ZBUFFER), with a new reference;
    // DDERR_NOTFOUND when there is none.
    HRESULT GetAttachedSurface(DDSCAPS2* caps, DirectDrawSurface** out);
    // Attaches a z-buffer of the same size to a render target (a reference
    // is kept) / detaches it and drops that reference.
    HRESULT AddAttachedSurface(DirectDrawSurface* zbuffer);
    HRESULT DeleteAttachedSurface(uint32_t flags, DirectDrawSurface* zbuffer);

    HRESULT SetClipper(DirectDrawClipper* clipper);
    HRESULT GetClipper(DirectDrawClipper** out);
    // DDCKEY_SRCBLT only. The key is kept and handed back; keyed drawing is
    // not carried out (the game keeps D3DRENDERSTATE_COLORKEYENABLE off).
    HRESULT SetColorKey(uint32_t flags, DDCOLORKEY* key);
    HRESULT GetColorKey(uint32_t flags, DDCOLORKEY* key);

    // Onto the primary: the source render target (or part of it) stretched
    // into destRect, given in screen coordinates like the window's client
    // rectangle, or with DDBLT_COLORFILL (fx->dwFillColor, 0x00RRGGBB) a
    // filled rectangle. Between memory surfaces of one format: an unscaled
    // copy or a fill. Null rectangles mean the whole surface.
    HRESULT Blt(RECT* destRect, DirectDrawSurface* source, RECT* sourceRect, uint32_t flags,
                DDBLTFX* fx);
    // An unscaled blit of the source rectangle with its top-left at (x, y)
    // (screen coordinates on the primary).
    HRESULT BltFast(uint32_t x, uint32_t y, DirectDrawSurface* source, RECT* sourceRect,
                    uint32_t flags);

    // DDGBS_ISBLTDONE: DD_OK once the blits onto the surface are carried
    // out; on the primary the window then shows them. DDGBS_CANBLT: DD_OK.
    HRESULT GetBltStatus(uint32_t flags);

    // DDERR_SURFACELOST while lost, else DD_OK.
    HRESULT IsLost();
    HRESULT Restore();

    // ---- our own ----
    // A number that names the surface in call records (never 0).
    uint32_t Id() const;
    SurfaceImpl& impl() { return *impl_; }

private:
    friend struct DirectDrawCore;
    friend struct SurfaceImpl;
    explicit DirectDrawSurface(std::unique_ptr<SurfaceImpl> impl);
    ~DirectDrawSurface();

    std::unique_ptr<SurfaceImpl> impl_;
};

} // namespace platform
