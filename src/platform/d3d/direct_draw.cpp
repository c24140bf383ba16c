/*
 * Implements display enumeration, DirectDraw creation, the state shared behind a DirectDraw
 * object, and the clipper. Public calls mostly check their arguments and pass on to a
 * DirectDrawCore held by shared_ptr, which Direct3D objects also hold, so it can outlive the
 * DirectDraw that made it. Its mutex guards the window, the OpenGL context, the surface list, the
 * failure counters and the call log. A window has to be set before an OpenGL context can be had;
 * the context is then made on first need and dropped when the DirectDraw object is destroyed.
 */
#include "platform/d3d/direct_draw.h"

#include "platform/d3d/d3d_gl_context.h"
#include "platform/d3d/d3d_gl_convert.h"
#include "platform/d3d/d3d_internal.h"
#include "platform/window_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Displays other than the default one: "PVD2" and the SDL display index.
GUID display_guid(int index) {
    GUID g{0x32445650, 0x4453, 0x5000, {0, 0, 0, 0, 0, 0, 0, 0}};
    // The index goes into a single byte, which is why display_count stops at 255: indices 0..254
    // stay distinct.
    g.Data4[7] = static_cast<uint8_t>(index);
    return g;
}

int display_count() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    // SDL answers a negative number on error; the outer max turns that into no displays.
    return std::max(0, std::min(SDL_GetNumVideoDisplays(), 255));
}

} // namespace

// ---- the shared state ----

GlContext* DirectDrawCore::glContext() {
    // Makes the context on first need and makes it current on the calling thread. A failed
    // creation is remembered in glFailed, so later calls return null at once; a failed makeCurrent
    // is not, so the next call tries again.
    std::lock_guard<std::mutex> lock(mutex);
    if (backend != D3DBackend::OpenGL || !window) return nullptr;
    if (!gl) {
        if (glFailed) return nullptr;
        std::string error;
        gl = GlContext::create(window, error);
        if (!gl) {
            glFailed = true;
            lastError = error;
            return nullptr;
        }
    }
    if (!gl->makeCurrent()) return nullptr;
    return gl.get();
}

// Unlike glContext, this never creates a context, so it suits callers that only want one that
// already exists.
GlContext* DirectDrawCore::glContextIfReady() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!gl || !gl->makeCurrent()) return nullptr;
    return gl.get();
}

void DirectDrawCore::shutdownGl() {
    // Declared outside the locked block so that, if this is the last reference, the context is
    // destroyed after the mutex is released.
    std::shared_ptr<GlContext> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        dropped.swap(gl);
        window = nullptr; // no new context for an object that is gone
    }
}

// Uses up one injected failure: with a count of 2, the next two calls answer true and the third
// false.
bool DirectDrawCore::takeFailure(D3DFailPoint point) {
    std::lock_guard<std::mutex> lock(mutex);
    int& left = failures[static_cast<size_t>(point)];
    if (left <= 0) return false;
    --left;
    return true;
}

void DirectDrawCore::record(const D3DCall& call) {
    std::lock_guard<std::mutex> lock(mutex);
    if (log) log->add(call);
}

void DirectDrawCore::addSurface(SurfaceImpl* surface) {
    std::lock_guard<std::mutex> lock(mutex);
    // The list holds plain pointers and owns nothing, so a surface must be taken out with
    // removeSurface before it is freed.
    surfaces.push_back(surface);
    if (surface->kind == SurfaceKind::Primary) primary = surface;
}

void DirectDrawCore::removeSurface(SurfaceImpl* surface) {
    std::lock_guard<std::mutex> lock(mutex);
    surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), surface), surfaces.end());
    if (primary == surface) primary = nullptr;
}

void DirectDrawCore::markLost() {
    std::lock_guard<std::mutex> lock(mutex);
    for (SurfaceImpl* s : surfaces) {
        // The kind is tested before the memory flags: a z-buffer in system memory is still lost,
        // while a managed texture or a plain system-memory surface keeps its pixels.
        bool video = s->kind == SurfaceKind::Primary || s->kind == SurfaceKind::RenderTarget ||
                     s->kind == SurfaceKind::ZBuffer;
        bool keptInMemory = s->managed || (s->caps.dwCaps & DDSCAPS_SYSTEMMEMORY);
        if (video || !keptInMemory) s->lost = true;
    }
}

void DirectDrawCore::desktopSize(int& width, int& height) {
    SDL_Window* shown = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        shown = window;
    }
    int index = displayIndex;
    // A negative index means no display was named, so the display the window is on is used. If SDL
    // cannot tell, or there is no window, max below falls back to display 0.
    if (index < 0 && shown) index = SDL_GetWindowDisplayIndex(shown);
    SDL_DisplayMode mode{};
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(std::max(index, 0), &mode) != 0) {
        mode.w = 640;
        mode.h = 480;
    }
    width = mode.w;
    height = mode.h;
}

HRESULT DirectDrawCore::restoreAll() {
    // Must run before the lock is taken: takeFailure locks the same non-recursive mutex.
    if (takeFailure(D3DFailPoint::RestoreAllSurfaces)) return DDERR_WRONGMODE;
    std::lock_guard<std::mutex> lock(mutex);
    for (SurfaceImpl* s : surfaces)
        s->lost = false;
    return DD_OK;
}

// ---- enumeration and creation ----

HRESULT DirectDrawEnumerateEx(LPDDENUMCALLBACKEXA callback, void* context, uint32_t flags) {
    if (!callback) return DDERR_INVALIDPARAMS;
    char description[] = "Primary Display Driver";
    char driver[] = "display";
    // Cancelling is a normal end of the enumeration, so the answer is still DD_OK.
    if (callback(nullptr, description, driver, context, nullptr) == DDENUMRET_CANCEL) return DD_OK;
    if (!(flags & DDENUM_ATTACHEDSECONDARYDEVICES)) return DD_OK;
    for (int i = 0; i < display_count(); ++i) {
        GUID guid = display_guid(i);
        char name[200];
        const char* sdlName = SDL_GetDisplayName(i);
        // The name is copied into a local buffer, cut to 199 characters if longer; SDL may also
        // return null.
        std::snprintf(name, sizeof name, "%s", sdlName ? sdlName : "Display");
        char device[32];
        std::snprintf(device, sizeof device, "DISPLAY%d", i + 1);
        if (callback(&guid, name, device, context, nullptr) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT DirectDrawCreateEx(const GUID* display, DirectDraw** out, D3DBackend backend) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Stays -1 for the default display; desktopSize then follows the window.
    int index = -1;
    if (display) {
        for (int i = 0; i < display_count() && index < 0; ++i)
            if (display_guid(i) == *display) index = i;
        // Reached when the GUID's display is not present, for example index 2 while SDL reports
        // two displays.
        if (index < 0) return DDERR_INVALIDPARAMS;
    }
    auto core = std::make_shared<DirectDrawCore>();
    core->backend = backend;
    core->displayIndex = index;
    if (backend == D3DBackend::Recording) core->log = std::make_unique<D3DCallLog>();
    *out = new DirectDraw(std::move(core));
    return DD_OK;
}

// ---- DirectDraw ----

DirectDraw::DirectDraw(std::shared_ptr<DirectDrawCore> core) : core_(std::move(core)) {}

DirectDraw::~DirectDraw() {
    // Whoever still holds the core gets null from glContext afterwards, because the window is
    // cleared too.
    core_->shutdownGl();
}

uint32_t DirectDraw::AddRef() {
    return ++refs_;
}

uint32_t DirectDraw::Release() {
    // The count is kept in a local because refs_ is gone after delete this.
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectDraw::SetCooperativeLevel(Window* window, uint32_t flags) {
    // The conditional has type SDL_Window*, so this picks the other overload even for null.
    return SetCooperativeLevel(window ? window_sdl(window) : nullptr, flags);
}

HRESULT DirectDraw::SetCooperativeLevel(SDL_Window* window, uint32_t flags) {
    (void)flags; // every level is the normal one: the display mode never changes
    std::lock_guard<std::mutex> lock(core_->mutex);
    // Setting the same window again is fine; another window, or null, is refused once a context
    // exists.
    if (core_->gl && core_->window != window)
        return DDERR_GENERIC; // the context is bound to its window
    core_->window = window;
    return DD_OK;
}

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC2* desc, DirectDrawSurface** out) {
    if (!desc || !out || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    return core_->createSurface(*desc, out);
}

HRESULT DirectDraw::CreateClipper(uint32_t flags, DirectDrawClipper** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    (void)flags;
    *out = new DirectDrawClipper();
    return DD_OK;
}

HRESULT DirectDraw::GetDisplayMode(DDSURFACEDESC2* desc) {
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    int width = 0, height = 0;
    core_->desktopSize(width, height);
    *desc = DDSURFACEDESC2();
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<uint32_t>(width);
    desc->dwHeight = static_cast<uint32_t>(height);
    // Four bytes per pixel without padding: a width of 640 gives a pitch of 2560.
    desc->lPitch = width * 4;
    desc->ddpfPixelFormat = pixel_format_of(PixelKind::XRGB8888);
    return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode() {
    return DD_OK;
}

HRESULT DirectDraw::RestoreAllSurfaces() {
    return core_->restoreAll();
}

HRESULT DirectDraw::QueryDirect3D(Direct3D** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = new Direct3D(core_);
    return DD_OK;
}

D3DBackend DirectDraw::Backend() const {
    return core_->backend;
}

D3DCallLog* DirectDraw::CallLog() {
    std::lock_guard<std::mutex> lock(core_->mutex);
    return core_->log.get();
}

void DirectDraw::EnableCallLog(bool on) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    if (core_->backend == D3DBackend::Recording) return; // a recording backend always records
    // Enabling twice keeps the existing log and its entries. Disabling frees it, so a pointer
    // obtained from CallLog must not be used after that.
    if (on && !core_->log) core_->log = std::make_unique<D3DCallLog>();
    if (!on) core_->log.reset();
}

void DirectDraw::SimulateSurfacesLost() {
    core_->markLost();
}

void DirectDraw::InjectFailure(D3DFailPoint point, int count) {
    if (point >= D3DFailPoint::Count) return;
    std::lock_guard<std::mutex> lock(core_->mutex);
    // Replaces what was left of an earlier count instead of adding to it; zero or a negative count
    // cancels the injection.
    core_->failures[static_cast<size_t>(point)] = std::max(count, 0);
}

HRESULT DirectDraw::ReadWindow(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (core_->backend != D3DBackend::OpenGL) return DDERR_UNSUPPORTED;
    // Reading does not start OpenGL: before the first context exists the answer is DDERR_GENERIC.
    GlContext* gl = core_->glContextIfReady();
    if (!gl) return DDERR_GENERIC;
    return gl_read_window(*gl, pixels, width, height);
}

const char* DirectDraw::LastError() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    return core_->lastError.c_str();
}

// ---- clipper ----

uint32_t DirectDrawClipper::AddRef() {
    return ++refs_;
}

uint32_t DirectDrawClipper::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectDrawClipper::SetHWnd(uint32_t flags, Window* window) {
    return SetHWnd(flags, window ? window_sdl(window) : nullptr);
}

HRESULT DirectDrawClipper::SetHWnd(uint32_t flags, SDL_Window* window) {
    (void)flags;
    // Only the pointer is kept; the clipper does not own the window.
    window_ = window;
    return DD_OK;
}

HRESULT DirectDrawClipper::GetHWnd(SDL_Window** window) {
    if (!window) return DDERR_INVALIDPARAMS;
    *window = window_;
    return DD_OK;
}

} // namespace platform
