/*
 * Creates DirectDraw surfaces and carries out locking, attaching and blitting on them.
 * createSurface turns a description into a SurfaceImpl of one kind, wraps it in a
 * DirectDrawSurface and registers it with the core; the kind then decides which operations are
 * accepted. Textures and plain surfaces work on their own memory, while under the OpenGL backend a
 * render target's memory is only a copy, filled on Lock and written back on Unlock. Writes to
 * memory raise a generation counter kept on the top mip level. Scenes the core holds back are
 * flushed before content they may depend on is changed or read, so new paths that write pixels
 * need the same order.
 */
#include "platform/d3d/direct_draw_surface.h"

#include "platform/d3d/d3d_frame_record.h"
#include "platform/d3d/d3d_gl_context.h"
#include "platform/d3d/d3d_gl_convert.h"
#include "platform/d3d/d3d_internal.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t kMaxTextureSize = 512;
constexpr uint32_t kMaxSurfaceSize = 4096;

// Clearing the lowest set bit of a power of two leaves zero: 64 & 63 is 0, while 96 & 95 is 64.
// Zero has to be ruled out separately because it would pass the bit test.
bool power_of_two(uint32_t v) {
    return v != 0 && (v & (v - 1)) == 0;
}

// Rounds a row up to a multiple of four bytes. A row of 3 pixels at 2 bytes each needs 6 bytes; 6
// + 3 = 9, and dropping the low two bits gives 8.
uint32_t aligned_pitch(uint32_t width, uint32_t bytesPerPixel) {
    return (width * bytesPerPixel + 3) & ~3u;
}

// Empty and inverted rectangles are refused too. The signed tests come first: once left >= 0 and
// left < right hold, right is positive and the cast to unsigned can't wrap a negative value into a
// large one.
bool rect_inside(const RECT& r, uint32_t width, uint32_t height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           static_cast<uint32_t>(r.right) <= width && static_cast<uint32_t>(r.bottom) <= height;
}

// Fills in what all kinds share. Pixel memory and the self pointer are left to the caller, since
// only some kinds have memory and the owning DirectDrawSurface doesn't exist yet.
std::unique_ptr<SurfaceImpl> make_impl(const std::shared_ptr<DirectDrawCore>& core,
                                       SurfaceKind kind, const DDSCAPS2& caps, uint32_t width,
                                       uint32_t height, PixelKind pixels) {
    auto s = std::make_unique<SurfaceImpl>();
    s->core = core;
    s->kind = kind;
    s->id = next_surface_id();
    s->caps = caps;
    s->width = width;
    s->height = height;
    s->pixels = pixels;
    s->bytesPerPixel = bytes_per_pixel(pixels);
    s->pitch = aligned_pitch(width, s->bytesPerPixel);
    return s;
}

} // namespace

// ---- creation ----

HRESULT DirectDrawCore::createSurface(DDSURFACEDESC2& desc, DirectDrawSurface** out) {
    *out = nullptr;
    // A description without caps is taken as a plain offscreen surface.
    DDSCAPS2 caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps : DDSCAPS2{DDSCAPS_OFFSCREENPLAIN};
    // Both flags are needed; with only one of them the description counts as having no size.
    bool sized = (desc.dwFlags & DDSD_WIDTH) && (desc.dwFlags & DDSD_HEIGHT);
    uint32_t width = desc.dwWidth, height = desc.dwHeight;
    bool sizeOk =
        sized && width != 0 && height != 0 && width <= kMaxSurfaceSize && height <= kMaxSurfaceSize;
    PixelKind pixels =
        (desc.dwFlags & DDSD_PIXELFORMAT) ? pixel_kind(desc.ddpfPixelFormat) : PixelKind::XRGB8888;
    auto self = shared_from_this();
    std::unique_ptr<SurfaceImpl> impl;

    // The order of these tests matters when several caps are set: the first match decides the
    // kind, so a z-buffer bit wins over a texture bit, and a texture bit over a 3D device bit.
    if (caps.dwCaps & DDSCAPS_PRIMARYSURFACE) {
        // The primary takes its size from the desktop, so a caller that gives one is refused.
        if (sized) return DDERR_INVALIDPARAMS;
        if (takeFailure(D3DFailPoint::CreatePrimary)) return DDERR_GENERIC;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
        }
        int screenWidth = 0, screenHeight = 0;
        desktopSize(screenWidth, screenHeight);
        impl = make_impl(self, SurfaceKind::Primary, caps, static_cast<uint32_t>(screenWidth),
                         static_cast<uint32_t>(screenHeight), PixelKind::XRGB8888);
    } else if (caps.dwCaps & DDSCAPS_ZBUFFER) {
        if (!sizeOk) return DDERR_INVALIDPARAMS;
        const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
        if (!(desc.dwFlags & DDSD_PIXELFORMAT) || !(f.dwFlags & DDPF_ZBUFFER))
            return DDERR_INVALIDPIXELFORMAT;
        uint32_t depth = f.dwZBufferBitDepth;
        if (depth != 16 && depth != 24 && depth != 32) return DDERR_INVALIDPIXELFORMAT;
        if (takeFailure(D3DFailPoint::CreateZBuffer)) return DDERR_GENERIC;
        impl = make_impl(self, SurfaceKind::ZBuffer, caps, width, height, PixelKind::Unknown);
        // Only two depths are kept: a request for 24 bits is stored as 32, and GetSurfaceDesc then
        // reports 32 bits with a 24-bit mask.
        impl->zDepth = depth == 16 ? 16 : 32;
    } else if (caps.dwCaps & DDSCAPS_TEXTURE) {
        if (!sized || width != height || !power_of_two(width) || width > kMaxTextureSize)
            return DDERR_INVALIDPARAMS;
        if (pixels == PixelKind::Unknown) return DDERR_INVALIDPIXELFORMAT;
        uint32_t levels = 1;
        // Without both caps the texture has a single level and any mip count in the description is
        // ignored.
        if ((caps.dwCaps & DDSCAPS_MIPMAP) && (caps.dwCaps & DDSCAPS_COMPLEX)) {
            uint32_t most = 1;
            // Counts the levels down to 1x1. For a width of 256 the loop runs for 256, 128 and so
            // on to 2, eight times, which gives nine levels.
            for (uint32_t s = width; s > 1; s >>= 1)
                ++most;
            levels = (desc.dwFlags & DDSD_MIPMAPCOUNT) ? desc.dwMipMapCount : most;
            if (levels == 0 || levels > most) return DDERR_INVALIDPARAMS;
        }
        if (takeFailure(D3DFailPoint::CreateTexture)) return DDERR_GENERIC;
        impl = make_impl(self, SurfaceKind::Texture, caps, width, height, pixels);
        impl->managed = (caps.dwCaps2 & (DDSCAPS2_TEXTUREMANAGE | DDSCAPS2_D3DTEXTUREMANAGE)) != 0;
        impl->memory.assign(static_cast<size_t>(impl->pitch) * height, 0);
        for (uint32_t level = 1; level < levels; ++level) {
            uint32_t size = std::max(width >> level, 1u);
            DDSCAPS2 levelCaps = caps;
            levelCaps.dwCaps2 |= DDSCAPS2_MIPMAPSUBLEVEL;
            auto sub = make_impl(self, SurfaceKind::Texture, levelCaps, size, size, pixels);
            sub->managed = impl->managed;
            // The address stays valid when impl is moved into its DirectDrawSurface below, because
            // the move passes on ownership and leaves the object where it is.
            sub->top = impl.get();
            sub->level = level;
            sub->memory.assign(static_cast<size_t>(sub->pitch) * size, 0);
            // Kept before the move, because self can only be set once the DirectDrawSurface
            // exists, and by then sub is empty.
            SurfaceImpl* raw = sub.get();
            auto* surface = new DirectDrawSurface(std::move(sub));
            raw->self = surface;
            // Levels are appended in order, so level 1 is below[0]; GetAttachedSurface indexes by
            // this. The top level owns them through these raw pointers.
            impl->below.push_back(surface);
        }
    } else if (caps.dwCaps & DDSCAPS_3DDEVICE) {
        if (!sizeOk) return DDERR_INVALIDPARAMS;
        if (pixels != PixelKind::RGB565 && pixels != PixelKind::XRGB8888)
            return DDERR_INVALIDPIXELFORMAT;
        if (takeFailure(D3DFailPoint::CreateRenderTarget)) return DDERR_GENERIC;
        impl = make_impl(self, SurfaceKind::RenderTarget, caps, width, height, pixels);
        impl->memory.assign(static_cast<size_t>(impl->pitch) * height, 0);
    } else {
        if (!sizeOk) return DDERR_INVALIDPARAMS;
        if (pixels == PixelKind::Unknown) return DDERR_INVALIDPIXELFORMAT;
        impl = make_impl(self, SurfaceKind::Plain, caps, width, height, pixels);
        impl->memory.assign(static_cast<size_t>(impl->pitch) * height, 0);
    }

    SurfaceImpl* raw = impl.get();
    auto* surface = new DirectDrawSurface(std::move(impl));
    raw->self = surface;
    // Registration comes last, when self is set and no error return can follow. Each lower level
    // is registered in its own right as well as the top.
    addSurface(raw);
    for (DirectDrawSurface* level : raw->below)
        addSurface(&level->impl());
    *out = surface;
    return DD_OK;
}

// The surface leaves the core's list before its parts are torn down. The z-buffer and clipper only
// lose the reference this surface held, but the lower levels are deleted outright, since Release
// never takes a level below one reference.
SurfaceImpl::~SurfaceImpl() {
    if (core) core->removeSurface(this);
    gl.release();
    if (zbuffer) zbuffer->Release();
    zbuffer = nullptr;
    if (clipper) clipper->Release();
    clipper = nullptr;
    for (DirectDrawSurface* level : below)
        delete level;
    below.clear();
}

// ---- the surface ----

DirectDrawSurface::DirectDrawSurface(std::unique_ptr<SurfaceImpl> impl) : impl_(std::move(impl)) {}

// Defined here rather than in the header because destroying the unique_ptr needs the complete
// SurfaceImpl, which the header only declares.
DirectDrawSurface::~DirectDrawSurface() = default;

uint32_t DirectDrawSurface::Id() const {
    return impl_->id;
}

uint32_t DirectDrawSurface::AddRef() {
    return ++impl_->refs;
}

uint32_t DirectDrawSurface::Release() {
    SurfaceImpl& s = *impl_;
    if (s.top) {
        // A lower mip level lives as long as its top level.
        uint32_t refs = s.refs.load();
        // Counts down but stops at 1. A failed exchange reloads refs, so the limit is tested again
        // against the current value. With 3 references the call leaves and returns 2; with 1 it
        // changes nothing and returns 1.
        while (refs > 1 && !s.refs.compare_exchange_weak(refs, refs - 1)) {
        }
        return refs > 1 ? refs - 1 : 1;
    }
    // The count is kept in a local because s is destroyed together with this object when it
    // reaches zero.
    uint32_t left = --s.refs;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC2* desc, uint32_t flags, void* event) {
    (void)event;
    SurfaceImpl& s = *impl_;
    // The caller must set dwSize before the call; the rest of the structure is overwritten on
    // success.
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    if (s.kind == SurfaceKind::Primary || s.kind == SurfaceKind::ZBuffer) return DDERR_UNSUPPORTED;
    if (s.lost) return DDERR_SURFACELOST;
    RECT r = rect ? *rect : s.whole();
    if (!rect_inside(r, s.width, s.height)) return DDERR_INVALIDRECT;
    // A draw held back from before a change needs the old content.
    if (!(flags & DDLOCK_READONLY)) flush_held_scene(*s.core);

    std::unique_lock<std::mutex> lock(s.mutex);
    // The mutex is held only during this call. Between Lock and Unlock it is the locked flag that
    // keeps out a second Lock, fills and copies, which answer DDERR_SURFACEBUSY.
    if (s.locked) return DDERR_SURFACEBUSY;
    if (s.kind == SurfaceKind::RenderTarget && s.core->backend == D3DBackend::OpenGL) {
        // The pixels live in OpenGL: read them back on the render thread.
        // Locking waits for the blits to the window, which shows them.
        GlContext* gl = s.core->glContextIfReady();
        if (!gl) return DDERR_GENERIC;
        // A read-only lock skipped the flush above, yet the pixels about to be read back must
        // include the draws still held.
        flush_held_scene(*s.core);
        gl->showWindowFrame();
        HRESULT hr = gl_read_target(*gl, s);
        if (FAILED(hr)) return hr;
    }
    // Set only after the read-back has succeeded, so a failed Lock leaves nothing to unlock.
    s.locked = true;
    s.lockReadOnly = (flags & DDLOCK_READONLY) != 0;

    *desc = DDSURFACEDESC2();
    desc->dwFlags =
        DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_LPSURFACE;
    desc->dwWidth = s.width;
    desc->dwHeight = s.height;
    desc->lPitch = static_cast<int32_t>(s.pitch);
    desc->ddpfPixelFormat = pixel_format_of(s.pixels);
    desc->ddsCaps = s.caps;
    // Points at the rectangle's top-left pixel, while lPitch stays that of the whole surface. With
    // a pitch of 64 and 2 bytes per pixel, left 2 and top 3 give an offset of 3 * 64 + 2 * 2 = 196
    // bytes.
    desc->lpSurface = s.memory.data() + static_cast<size_t>(r.top) * s.pitch +
                      static_cast<size_t>(r.left) * s.bytesPerPixel;
    return DD_OK;
}

HRESULT DirectDrawSurface::Unlock(RECT* rect) {
    (void)rect;
    SurfaceImpl& s = *impl_;
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.locked) return DDERR_NOTLOCKED;
    // Cleared before the write-back, so the surface is unlocked even when the call then returns an
    // OpenGL error.
    s.locked = false;
    // A read-only lock ends here: no new generation and no write-back, so anything written through
    // its pointer isn't announced to the renderer.
    if (s.lockReadOnly) return DD_OK;
    // The count belongs to the whole mip chain, so writing a lower level marks the top level as
    // changed.
    ++s.chainTop().generation;
    if (s.kind == SurfaceKind::RenderTarget && s.core->backend == D3DBackend::OpenGL) {
        GlContext* gl = s.core->glContextIfReady();
        if (!gl) return DDERR_GENERIC;
        return gl_write_target(*gl, s);
    }
    return DD_OK;
}

HRESULT DirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    SurfaceImpl& s = *impl_;
    *desc = DDSURFACEDESC2();
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc->dwWidth = s.width;
    desc->dwHeight = s.height;
    desc->ddsCaps = s.caps;
    // A z-buffer has no memory to describe, so its description carries depth and mask but no
    // pitch.
    if (s.kind == SurfaceKind::ZBuffer) {
        desc->ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
        desc->ddpfPixelFormat.dwZBufferBitDepth = s.zDepth;
        desc->ddpfPixelFormat.dwZBitMask = s.zDepth == 16 ? 0xFFFFu : 0xFFFFFFu;
    } else {
        desc->dwFlags |= DDSD_PITCH;
        desc->lPitch = static_cast<int32_t>(s.pitch);
        desc->ddpfPixelFormat = pixel_format_of(s.pixels);
    }
    // The mip count is reported only by the top of a chain with at least two levels; a
    // single-level texture and the lower levels leave the flag unset.
    if (s.kind == SurfaceKind::Texture && !s.top && !s.below.empty()) {
        desc->dwFlags |= DDSD_MIPMAPCOUNT;
        desc->dwMipMapCount = s.levelCount();
    }
    if (s.hasSourceKey) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = s.sourceKey;
    }
    return DD_OK;
}

HRESULT DirectDrawSurface::GetPixelFormat(DDPIXELFORMAT* format) {
    if (!format) return DDERR_INVALIDPARAMS;
    // GetSurfaceDesc refuses a structure with the wrong dwSize and its result isn't looked at
    // here, so this relies on a default-constructed description carrying the right size.
    DDSURFACEDESC2 desc;
    GetSurfaceDesc(&desc);
    *format = desc.ddpfPixelFormat;
    return DD_OK;
}

HRESULT DirectDrawSurface::GetCaps(DDSCAPS2* caps) {
    if (!caps) return DDERR_INVALIDPARAMS;
    *caps = impl_->caps;
    return DD_OK;
}

HRESULT DirectDrawSurface::GetAttachedSurface(DDSCAPS2* caps, DirectDrawSurface** out) {
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    SurfaceImpl& s = *impl_;
    // Tested first, so a request that names both a z-buffer and a texture is answered for the
    // z-buffer alone.
    if (caps->dwCaps & DDSCAPS_ZBUFFER) {
        if (!s.zbuffer) return DDERR_NOTFOUND;
        s.zbuffer->AddRef();
        *out = s.zbuffer;
        return DD_OK;
    }
    // Either cap is enough. In a chain of four levels below holds three: level 2 gets below[2],
    // which is level 3, and level 3 finds nothing because 3 >= 3.
    if ((caps->dwCaps & (DDSCAPS_MIPMAP | DDSCAPS_TEXTURE)) && s.kind == SurfaceKind::Texture) {
        SurfaceImpl& top = s.chainTop();
        // Level L's next level is below[L] (below[0] is level 1).
        if (s.level >= top.below.size()) return DDERR_NOTFOUND;
        DirectDrawSurface* next = top.below[s.level];
        next->AddRef();
        *out = next;
        return DD_OK;
    }
    return DDERR_NOTFOUND;
}

HRESULT DirectDrawSurface::AddAttachedSurface(DirectDrawSurface* zbuffer) {
    if (!zbuffer) return DDERR_INVALIDPARAMS;
    SurfaceImpl& s = *impl_;
    SurfaceImpl& z = zbuffer->impl();
    if (s.kind != SurfaceKind::RenderTarget || z.kind != SurfaceKind::ZBuffer)
        return DDERR_INVALIDPARAMS;
    if (z.width != s.width || z.height != s.height) return DDERR_INVALIDPARAMS;
    // There is one slot, so even attaching the same z-buffer again is refused;
    // DeleteAttachedSurface has to come first.
    if (s.zbuffer) return DDERR_SURFACEALREADYATTACHED;
    zbuffer->AddRef();
    s.zbuffer = zbuffer;
    return DD_OK;
}

HRESULT DirectDrawSurface::DeleteAttachedSurface(uint32_t flags, DirectDrawSurface* zbuffer) {
    (void)flags;
    SurfaceImpl& s = *impl_;
    // A null argument means whichever z-buffer is attached; any other pointer has to match it.
    if (!s.zbuffer || (zbuffer && zbuffer != s.zbuffer)) return DDERR_SURFACENOTATTACHED;
    DirectDrawSurface* z = s.zbuffer;
    // The slot is emptied before the release, which may destroy the z-buffer, so it never holds a
    // dangling pointer.
    s.zbuffer = nullptr;
    z->Release();
    return DD_OK;
}

HRESULT DirectDrawSurface::SetClipper(DirectDrawClipper* clipper) {
    SurfaceImpl& s = *impl_;
    // The new clipper gains its reference before the old one loses its own. If both are the same
    // object, the other order could free it while it is being set. Null just detaches.
    if (clipper) clipper->AddRef();
    if (s.clipper) s.clipper->Release();
    s.clipper = clipper;
    return DD_OK;
}

HRESULT DirectDrawSurface::GetClipper(DirectDrawClipper** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    SurfaceImpl& s = *impl_;
    if (!s.clipper) return DDERR_NOTFOUND;
    s.clipper->AddRef();
    *out = s.clipper;
    return DD_OK;
}

HRESULT DirectDrawSurface::SetColorKey(uint32_t flags, DDCOLORKEY* key) {
    if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
    SurfaceImpl& s = *impl_;
    std::lock_guard<std::mutex> lock(s.mutex);
    // A null key removes the current one, after which GetColorKey answers DDERR_COLORKEYNOTSET.
    s.hasSourceKey = key != nullptr;
    s.sourceKey = key ? *key : DDCOLORKEY();
    return DD_OK;
}

HRESULT DirectDrawSurface::GetColorKey(uint32_t flags, DDCOLORKEY* key) {
    if (flags != DDCKEY_SRCBLT || !key) return DDERR_INVALIDPARAMS;
    SurfaceImpl& s = *impl_;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.hasSourceKey) return DDERR_COLORKEYNOTSET;
    *key = s.sourceKey;
    return DD_OK;
}

namespace {

// Onto the primary: through the window of its clipper (else the
// cooperative window), in screen coordinates.
HRESULT primary_blit(SurfaceImpl& primary, const RECT& screen, SurfaceImpl* source,
                     const RECT& sourceRect, bool fill, uint32_t colour) {
    DirectDrawCore& core = *primary.core;
    // Without OpenGL there is no window to draw on. The blit counts as done, and the caller still
    // records it.
    if (core.backend != D3DBackend::OpenGL) return DD_OK;
    GlContext* gl = core.glContext();
    if (!gl) return DDERR_GENERIC;
    SDL_Window* window = gl->window();
    if (primary.clipper) {
        SDL_Window* clipperWindow = nullptr;
        primary.clipper->GetHWnd(&clipperWindow);
        // A clipper may name only the window the OpenGL context draws on; one with no window set
        // is accepted.
        if (clipperWindow && clipperWindow != window) return DDERR_INVALIDPARAMS;
    }
    // Held draws must reach the render target before it is copied, or the window would get an
    // older picture.
    flush_held_scene(core);
    RECT target;
    if (!screen_rect_to_window(window, screen, target)) return DD_OK; // off the window
    if (fill) return gl_fill_window(*gl, target, colour);
    return gl_blit_to_window(*gl, *source, sourceRect, target);
}

// A render target's rectangle onto the primary.
HRESULT primary_copy(SurfaceImpl& primary, const RECT& screen, SurfaceImpl& source,
                     const RECT& sourceRect) {
    // The source rectangle must lie inside its surface, but the screen rectangle only has to be
    // non-empty: it may reach past the screen, and its size may differ from the source's, which
    // stretches the picture.
    if (source.kind != SurfaceKind::RenderTarget) return DDERR_UNSUPPORTED;
    if (!rect_inside(sourceRect, source.width, source.height) || screen.right <= screen.left ||
        screen.bottom <= screen.top)
        return DDERR_INVALIDRECT;
    return primary_blit(primary, screen, &source, sourceRect, false, 0);
}

// Callers pass the blit itself as the hr argument, so it has already run when the record is made,
// and a failed blit is recorded with its error.
HRESULT recorded(DirectDrawCore& core, D3DCall& call, HRESULT hr) {
    call.result = hr;
    core.record(call);
    return hr;
}

// Between memory surfaces of one format: an unscaled copy.
HRESULT memory_copy(SurfaceImpl& dest, const RECT& d, SurfaceImpl& source, const RECT& r) {
    if (dest.pixels != source.pixels) return DDERR_INVALIDPIXELFORMAT;
    if (d.right - d.left != r.right - r.left || d.bottom - d.top != r.bottom - r.top)
        return DDERR_UNSUPPORTED; // no stretching between memory surfaces
    // Must be refused before the locks are taken, because locking one mutex twice through
    // scoped_lock is undefined. It also keeps overlapping ranges away from memcpy.
    if (&dest == &source) return DDERR_INVALIDPARAMS;
    // scoped_lock takes both mutexes without deadlock, so one thread may copy A to B while another
    // copies B to A.
    std::scoped_lock lock(dest.mutex, source.mutex);
    if (dest.locked || source.locked) return DDERR_SURFACEBUSY;
    size_t bytes = static_cast<size_t>(r.right - r.left) * dest.bytesPerPixel;
    // Goes row by row because the two pitches can differ. Both rectangles must already have been
    // checked against their surfaces, as Blt does; nothing here limits the offsets.
    for (int32_t y = 0; y < r.bottom - r.top; ++y)
        std::memcpy(dest.memory.data() + static_cast<size_t>(d.top + y) * dest.pitch +
                        static_cast<size_t>(d.left) * dest.bytesPerPixel,
                    source.memory.data() + static_cast<size_t>(r.top + y) * source.pitch +
                        static_cast<size_t>(r.left) * source.bytesPerPixel,
                    bytes);
    ++dest.chainTop().generation;
    return DD_OK;
}

} // namespace

HRESULT DirectDrawSurface::Blt(RECT* destRect, DirectDrawSurface* source, RECT* sourceRect,
                               uint32_t flags, DDBLTFX* fx) {
    SurfaceImpl& d = *impl_;
    bool fill = (flags & DDBLT_COLORFILL) != 0;
    if (fill && !fx) return DDERR_INVALIDPARAMS;
    if (!fill && !source) return DDERR_INVALIDPARAMS;
    // A fill ignores the source, so a lost source doesn't stop it. These early returns come before
    // any record is made.
    if (d.lost || (source && !fill && source->impl().lost)) return DDERR_SURFACELOST;
    RECT dr = destRect ? *destRect : d.whole();

    if (d.kind == SurfaceKind::Primary) {
        D3DCall call{fill ? D3DCallKind::PrimaryColorFill : D3DCallKind::PrimaryBlt};
        call.rect = dr;
        if (fill) {
            call.colour = fx->dwFillColor;
            // The record keeps the fill colour as given, while the window gets only the low 24
            // bits: 0xFF102030 is drawn as 0x102030.
            return recorded(*d.core, call,
                            primary_blit(d, dr, nullptr, RECT{}, true, fx->dwFillColor & 0xFFFFFF));
        }
        SurfaceImpl& s = source->impl();
        call.source = s.id;
        return recorded(*d.core, call,
                        primary_copy(d, dr, s, sourceRect ? *sourceRect : s.whole()));
    }

    // Render targets and z-buffers can't be the destination of a blit, not even of a fill.
    if (d.kind != SurfaceKind::Texture && d.kind != SurfaceKind::Plain) return DDERR_UNSUPPORTED;
    if (!rect_inside(dr, d.width, d.height)) return DDERR_INVALIDRECT;
    // A held draw may still use this surface's present content, so it has to be carried out before
    // the pixels change.
    flush_held_scene(*d.core);
    if (fill) {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (d.locked) return DDERR_SURFACEBUSY;
        fill_memory(d, {dr}, fx->dwFillColor);
        ++d.chainTop().generation;
        return DD_OK;
    }
    SurfaceImpl& s = source->impl();
    if (s.kind != SurfaceKind::Texture && s.kind != SurfaceKind::Plain) return DDERR_UNSUPPORTED;
    RECT sr = sourceRect ? *sourceRect : s.whole();
    if (!rect_inside(sr, s.width, s.height)) return DDERR_INVALIDRECT;
    return memory_copy(d, dr, s, sr);
}

HRESULT DirectDrawSurface::BltFast(uint32_t x, uint32_t y, DirectDrawSurface* source,
                                   RECT* sourceRect, uint32_t flags) {
    (void)flags;
    if (!source) return DDERR_INVALIDPARAMS;
    SurfaceImpl& d = *impl_;
    SurfaceImpl& s = source->impl();
    RECT sr = sourceRect ? *sourceRect : s.whole();
    // The destination takes its size from the source rectangle, so nothing is stretched. The casts
    // let a negative screen position through: x = 0xFFFFFFF6 becomes -10, which the primary
    // accepts and a memory surface rejects as outside.
    RECT dr{static_cast<int32_t>(x), static_cast<int32_t>(y),
            static_cast<int32_t>(x) + (sr.right - sr.left),
            static_cast<int32_t>(y) + (sr.bottom - sr.top)};
    // Handled here rather than through Blt so that the record names the right call. Unlike in Blt,
    // a lost surface is recorded as well.
    if (d.kind == SurfaceKind::Primary) {
        D3DCall call{D3DCallKind::PrimaryBltFast};
        call.rect = dr;
        call.source = s.id;
        return recorded(*d.core, call,
                        d.lost || s.lost ? DDERR_SURFACELOST : primary_copy(d, dr, s, sr));
    }
    return Blt(&dr, source, &sr, 0, nullptr);
}

HRESULT DirectDrawSurface::GetBltStatus(uint32_t flags) {
    SurfaceImpl& s = *impl_;
    if (!(flags & (DDGBS_CANBLT | DDGBS_ISBLTDONE))) return DDERR_INVALIDPARAMS;
    if (s.lost) return DDERR_SURFACELOST;
    // The blits onto the window wait for the frame to be shown; nothing else
    // is held back.
    if ((flags & DDGBS_ISBLTDONE) && s.kind == SurfaceKind::Primary &&
        s.core->backend == D3DBackend::OpenGL) {
        GlContext* gl = s.core->glContextIfReady();
        if (!gl) return DDERR_GENERIC;
        gl->showWindowFrame();
    }
    if ((flags & DDGBS_ISBLTDONE) && s.kind == SurfaceKind::Primary &&
        s.core->backend == D3DBackend::Recording && recording_frame_rate() > 0) {
        // A host without a window: the shown frame is paced as a window's
        // would be, and its record is dropped, since nobody reads it.
        {
            // The lock ends with this block, before the wait, so threads that need the core's
            // mutex aren't held up for the rest of the frame.
            std::lock_guard<std::mutex> lock(s.core->mutex);
            if (s.core->log) s.core->log->clear();
        }
        if (present_pacing()) {
            // Set again for each frame, so a changed rate takes effect at the next one.
            s.core->recordingPacer.setRate(recording_frame_rate());
            s.core->recordingPacer.wait();
        }
    }
    return DD_OK;
}

HRESULT DirectDrawSurface::IsLost() {
    return impl_->lost ? DDERR_SURFACELOST : DD_OK;
}

// Only clears this surface's own flag. The pixels stay as they are, and mip levels and an attached
// z-buffer keep their own state.
HRESULT DirectDrawSurface::Restore() {
    impl_->lost = false;
    return DD_OK;
}

} // namespace platform
