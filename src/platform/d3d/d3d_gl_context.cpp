/*
 * Creates the OpenGL context for a window and fills it on demand with textures, framebuffers,
 * depth buffers and vertex buffers built from the resources' memory. Generation numbers decide
 * when memory is uploaded again, and a shared state cache skips binds and switches that would
 * change nothing. Names given up by resources wait in a queue until makeCurrent runs on the render
 * thread. Window output passes through holdWindowOp, which holds operations back while they match
 * the shown frame. showWindowFrame then either skips the swap or draws, swaps and waits out the
 * frame.
 */
#include "platform/d3d/d3d_gl_context.h"

#include "platform/d3d/d3d_gl_convert.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

namespace {

std::atomic<bool> g_presentPacing{true};
// Set from any thread and taken back to false by holdWindowOp with one atomic exchange, so a loss
// reported during that exchange is not overwritten.
std::atomic<bool> g_windowContentsLost{false};

// The refresh rate of the window's display; 60 Hz when it is not known.
int display_refresh_hz(SDL_Window* window) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    // SDL gives a negative index when the display is not found, and a refresh rate of 0 when the
    // rate is unspecified; both end at the fallback, so the pacer gets a positive rate.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

} // namespace

void gl_window_contents_lost() {
    g_windowContentsLost.store(true);
}

// Sources are compared by id and content number, not by pointer, because recorded operations have
// their pointer cleared. The same source at content 5 and then 6 counts as different, even with
// equal rectangles.
bool WindowOp::same(const WindowOp& o) const {
    auto sameRect = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    return sourceId == o.sourceId && sourceContent == o.sourceContent && sameRect(from, o.from) &&
           sameRect(to, o.to) && colour == o.colour && drawableWidth == o.drawableWidth &&
           drawableHeight == o.drawableHeight;
}

void set_present_pacing(bool on) {
    g_presentPacing.store(on);
}

bool present_pacing() {
    return g_presentPacing.load();
}

// Can run when a resource dies on another thread, so names are queued rather than deleted here. If
// the context is already gone, lock() gives null and the names are simply forgotten, having gone
// with it. The reset also clears the context link, so a second release does nothing.
void GlSurfaceObjects::release() {
    if (auto ctx = context.lock()) {
        if (texture) ctx->deleteLater(GlContext::Object::Texture, texture);
        if (framebuffer) ctx->deleteLater(GlContext::Object::Framebuffer, framebuffer);
        if (renderbuffer) ctx->deleteLater(GlContext::Object::Renderbuffer, renderbuffer);
    }
    *this = GlSurfaceObjects();
}

// Queues the name instead of deleting it, since the last owner may let go on a thread where the
// context is not current.
Direct3DVertexBuffer::GlBuffer::~GlBuffer() {
    if (auto ctx = context.lock()) {
        if (name) ctx->deleteLater(GlContext::Object::Buffer, name);
    }
}

std::shared_ptr<GlContext> GlContext::create(SDL_Window* window, std::string& error) {
    if (!window) {
        error = "no window";
        return nullptr;
    }
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        error = "the window was not made for OpenGL";
        return nullptr;
    }
    // SDL reads these attributes while creating the context, so they must be set before
    // SDL_GL_CreateContext. Version 2.1 is older than profiles, hence the empty profile mask.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<GlContext> ctx(new GlContext());
    // From here the destructor owns the SDL context: when loading the functions fails below,
    // dropping ctx deletes it.
    ctx->window_ = window;
    ctx->context_ = context;
    // The creating thread becomes the render thread; makeCurrent refuses every other one.
    ctx->thread_ = std::this_thread::get_id();
    std::string missing;
    if (!ctx->gl.load(missing)) {
        error = "OpenGL function missing: " + missing;
        return nullptr;
    }
    const char* ext = reinterpret_cast<const char*>(ctx->gl.GetString(GL_EXTENSIONS));
    // A null extension string makes each lookup false, which leaves both optional formats off.
    auto has = [ext](const char* name) { return ext && std::strstr(ext, name) != nullptr; };
    ctx->bgraArrays = has("GL_ARB_vertex_array_bgra") || has("GL_EXT_vertex_array_bgra");
    ctx->rgb565 = has("GL_ARB_ES2_compatibility");
    ctx->pacer_.setRate(display_refresh_hz(window));
    ctx->swapInterval_ = present_pacing() ? 1 : 0;
    SDL_GL_SetSwapInterval(ctx->swapInterval_);
    // OpenGL starts with dithering on. This call goes past the cache, whose entry stays unknown,
    // so a later setCap for it still reaches the driver.
    ctx->gl.Disable(GL_DITHER);
    ctx->gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    return ctx;
}

GlContext::~GlContext() {
    // The copy's names can be deleted one by one only while this context is current; otherwise
    // they go with the context itself.
    if (context_ && SDL_GL_GetCurrentContext() == context_) dropTargetCopy();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

// Must succeed before other calls that touch OpenGL. Queued names are freed here because this is
// where the context is known to be current.
bool GlContext::makeCurrent() {
    if (!onRenderThread()) return false;
    if (SDL_GL_GetCurrentContext() != context_ &&
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0)
        return false;
    collect();
    return true;
}

void GlContext::deleteLater(Object kind, uint32_t name) {
    std::lock_guard<std::mutex> lock(deleteMutex_);
    pendingDeletes_.emplace_back(kind, name);
}

// The queue is swapped out under the mutex and worked through after it is let go, so threads
// calling deleteLater do not wait for the driver.
void GlContext::collect() {
    std::vector<std::pair<Object, uint32_t>> pending;
    {
        std::lock_guard<std::mutex> lock(deleteMutex_);
        pending.swap(pendingDeletes_);
    }
    for (auto& [kind, name] : pending) {
        GLuint n = name;
        switch (kind) {
        case Object::Texture:
            // OpenGL may hand a deleted name out again. If 12 stayed in the cache and a new
            // texture also got 12, bindTexture would skip the bind and leave the unit without it.
            // Framebuffer and buffer names below need the same; renderbuffers are not cached.
            for (uint32_t& bound : cache.boundTexture)
                if (bound == n) bound = ~0u;
            gl.DeleteTextures(1, &n);
            break;
        case Object::Framebuffer:
            if (cache.framebuffer == n) cache.framebuffer = ~0u;
            gl.DeleteFramebuffers(1, &n);
            break;
        case Object::Renderbuffer:
            gl.DeleteRenderbuffers(1, &n);
            break;
        case Object::Buffer:
            if (cache.arrayBuffer == n) cache.arrayBuffer = ~0u;
            gl.DeleteBuffers(1, &n);
            break;
        }
    }
}

void GlContext::drawableSize(int& width, int& height) const {
    // The size is in pixels, which can exceed the window's size in screen units on high-density
    // displays.
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Code that binds framebuffers directly must set the cached name to ~0u afterwards, or the early
// return here trusts a stale binding.
void GlContext::bindFramebuffer(uint32_t name) {
    if (cache.framebuffer == name) return;
    cache.framebuffer = name;
    gl.BindFramebuffer(GL_FRAMEBUFFER, name);
}

void GlContext::bindArrayBuffer(uint32_t name) {
    if (cache.arrayBuffer == name) return;
    cache.arrayBuffer = name;
    gl.BindBuffer(GL_ARRAY_BUFFER, name);
}

void GlContext::activeUnit(uint32_t unit) {
    if (cache.activeUnit == unit) return;
    cache.activeUnit = unit;
    gl.ActiveTexture(GL_TEXTURE0 + unit);
}

void GlContext::bindTexture(uint32_t unit, uint32_t name) {
    // Runs even when the texture is already bound, so the unit is active on return. The upload
    // code relies on that, as TexImage2D and TexParameteri act on the active unit.
    activeUnit(unit);
    if (cache.boundTexture[unit] == name) return;
    cache.boundTexture[unit] = name;
    gl.BindTexture(GL_TEXTURE_2D, name);
}

void GlContext::setCap(GlCap cap, bool on) {
    // Indexed by GlCap, so the order must match that enum entry for entry.
    static constexpr GLenum kCaps[CapCount] = {GL_DEPTH_TEST, GL_BLEND,          GL_ALPHA_TEST,
                                               GL_CULL_FACE,  GL_LIGHTING,       GL_SCISSOR_TEST,
                                               GL_DITHER,     GL_COLOR_MATERIAL, GL_NORMALIZE};
    int8_t want = on ? 2 : 1;
    if (cache.caps[cap] == want) return;
    cache.caps[cap] = want;
    if (on)
        gl.Enable(kCaps[cap]);
    else
        gl.Disable(kCaps[cap]);
}

namespace {

// Takes the objects of a resource over into `ctx`: objects of a context that
// is gone (or another one) are dropped and made again here.
template <class Objects> void adopt(Objects& o, const std::shared_ptr<GlContext>& ctx) {
    if (o.context.lock() == ctx) return;
    // Release comes first because it needs the old context link to queue the names, and because it
    // clears the link set on the next line.
    o.release();
    o.context = ctx;
}

} // namespace

// Made on first use and kept for the context's life. That first call leaves the texture bound on
// unit 0.
uint32_t GlContext::whiteTexture() {
    if (white_) return white_;
    GLuint name = 0;
    gl.GenTextures(1, &name);
    bindTexture(0, name);
    const uint32_t pixel = 0xFFFFFFFFu;
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    // The default minifying filter expects mipmaps, and this texture has a single level.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    white_ = name;
    return white_;
}

uint32_t GlContext::textureFor(SurfaceImpl& top) {
    GlSurfaceObjects& o = top.gl;
    adopt(o, shared_from_this());
    // Read before the levels are locked. If the number moves from 7 to 8 in between, 7 is recorded
    // as uploaded and the next call uploads again; reading it after the upload could miss that
    // change.
    uint64_t generation = top.generation.load();
    if (o.texture && o.uploaded == generation) return o.texture;

    // A level locked for filling keeps what was uploaded before.
    std::vector<std::unique_lock<std::mutex>> locks;
    // The locks of all levels are held until return, so no level can be locked for filling halfway
    // through the upload. Before any upload has been made, a locked level gives 0.
    for (uint32_t i = 0; i < top.levelCount(); ++i) {
        SurfaceImpl& level = top.levelImpl(i);
        locks.emplace_back(level.mutex);
        if (level.locked) return o.uploaded ? o.texture : 0;
    }

    GlTextureFormat f = gl_texture_format(top.pixels, rgb565);
    if (!f.internal) return 0;
    bool fresh = !o.texture;
    // A new texture gets its storage from TexImage2D; later uploads overwrite that storage in
    // place, under the same name.
    if (fresh) {
        GLuint name = 0;
        gl.GenTextures(1, &name);
        o.texture = name;
    }
    bindTexture(0, o.texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t i = 0; i < top.levelCount(); ++i) {
        SurfaceImpl& level = top.levelImpl(i);
        // OpenGL counts the row length in pixels while the pitch is in bytes: a pitch of 1024 at 2
        // bytes per pixel gives 512.
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(level.pitch / level.bytesPerPixel));
        if (fresh)
            gl.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(f.internal),
                          static_cast<GLsizei>(level.width), static_cast<GLsizei>(level.height), 0,
                          f.format, f.type, level.memory.data());
        else
            gl.TexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0,
                             static_cast<GLsizei>(level.width), static_cast<GLsizei>(level.height),
                             f.format, f.type, level.memory.data());
    }
    // The setting is global to the context, so it goes back to 0 for uploads with tightly packed
    // rows.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (fresh) {
        // With 4 levels the highest index is 3. The default limit is far higher and would make a
        // shorter chain incomplete for mipmap filters.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                         static_cast<GLint>(top.levelCount() - 1));
        // Zero is no OpenGL filter or wrap mode, so any real mode compares as different from
        // these.
        o.minFilter = o.magFilter = o.wrapS = o.wrapT = 0;
    }
    o.uploaded = generation;
    return o.texture;
}

// Builds what is missing in order: colour texture, framebuffer, then depth. On success the
// framebuffer is left bound, and later calls with nothing changed make no new objects.
bool GlContext::bindTarget(SurfaceImpl& target) {
    GlSurfaceObjects& o = target.gl;
    adopt(o, shared_from_this());
    if (!o.texture) {
        GlTextureFormat f = gl_texture_format(target.pixels, rgb565);
        if (!f.internal) return false;
        GLuint name = 0;
        gl.GenTextures(1, &name);
        o.texture = name;
        bindTexture(0, name);
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal),
                      static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height), 0,
                      f.format, f.type, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        ++target.glContent; // a new texture holds nothing of what was drawn
    }
    if (!o.framebuffer) {
        GLuint name = 0;
        gl.GenFramebuffers(1, &name);
        o.framebuffer = name;
        bindFramebuffer(name);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o.texture, 0);
        // Zero stands for no depth attachment, which is true of a framebuffer just made.
        o.attachedDepth = 0;
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    bindFramebuffer(o.framebuffer);

    // The depth attachment follows the attached z-buffer (by surface id, so
    // a recycled OpenGL name is never mistaken for the old one).
    uint32_t wantId = 0;
    GLuint depth = 0;
    if (target.zbuffer) {
        SurfaceImpl& z = target.zbuffer->impl();
        adopt(z.gl, shared_from_this());
        if (!z.gl.renderbuffer) {
            GLuint name = 0;
            gl.GenRenderbuffers(1, &name);
            gl.BindRenderbuffer(GL_RENDERBUFFER, name);
            gl.RenderbufferStorage(GL_RENDERBUFFER, gl_depth_format(z.zDepth),
                                   static_cast<GLsizei>(z.width), static_cast<GLsizei>(z.height));
            z.gl.renderbuffer = name;
            // New depth storage holds nothing drawn earlier, so counts taken before no longer
            // match.
            ++z.glContent;
        }
        wantId = z.id;
        depth = z.gl.renderbuffer;
    }
    // Going from z-buffer id 9 to 12 attaches the new one; going to none leaves wantId and depth
    // at 0, which detaches. Completeness is checked again because the new combination may be
    // refused.
    if (o.attachedDepth != wantId) {
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        o.attachedDepth = wantId;
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    return true;
}

uint32_t GlContext::targetTexture(SurfaceImpl& target) {
    // Objects of another context give 0, as their names mean nothing here. Nothing is created by
    // this call.
    if (target.gl.context.lock().get() != this) return 0;
    return target.gl.texture;
}

uint32_t GlContext::bufferFor(Direct3DVertexBuffer& buffer) {
    auto self = shared_from_this();
    Direct3DVertexBuffer::GlBuffer* b = buffer.glBuffer();
    // A buffer last used with another context gets a new, empty record, whose missing name forces
    // an upload below.
    if (!b || b->context.lock() != self) {
        auto fresh = std::make_unique<Direct3DVertexBuffer::GlBuffer>();
        fresh->context = self;
        buffer.setGlBuffer(std::move(fresh));
        b = buffer.glBuffer();
    }
    // Taken before the mutex, as in textureFor: a change in between leads to one more upload, not
    // to stale vertices.
    uint64_t generation = buffer.generation();
    if (b->name && b->uploaded == generation) return b->name;
    std::unique_lock<std::mutex> lock(buffer.dataMutex());
    // While the buffer is locked for writing, the previous upload serves; without one the result
    // is 0.
    if (buffer.lockedUnderMutex()) return b->uploaded ? b->name : 0;
    if (!b->name) {
        GLuint name = 0;
        gl.GenBuffers(1, &name);
        b->name = name;
    }
    bindArrayBuffer(b->name);
    // Replaces the whole store: 100 vertices of 32 bytes send 3200 bytes. The count is widened
    // before multiplying.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.vertexCount()) * buffer.stride(),
                  buffer.data(), GL_STATIC_DRAW);
    b->uploaded = generation;
    return b->name;
}

namespace {

// The whole of one framebuffer's colour and depth onto another's of the same
// size and formats: a plain copy, outside every draw state but the scissor.
void copy_framebuffer(GlContext& ctx, uint32_t from, uint32_t to, uint32_t width, uint32_t height,
                      bool depth) {
    auto& gl = ctx.gl;
    // The scissor cuts framebuffer blits too, so leaving it on would copy only part of the
    // picture.
    ctx.setCap(CapScissor, false);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Goes through the cache so that later draws know depth writes are on. The recorded value has
    // to be nonzero, as 0 means unknown.
    ctx.setValue(ValDepthMask, 2, [&] { gl.DepthMask(GL_TRUE); });
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const auto w = static_cast<GLint>(width), h = static_cast<GLint>(height);
    // Source and destination rectangles are equal, so nothing is scaled. Depth can only be blitted
    // with GL_NEAREST.
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h,
                       GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0u), GL_NEAREST);
    // Reading and drawing are now bound to different framebuffers, which one cached name cannot
    // describe. Marking it unknown makes the next bindFramebuffer set both.
    ctx.cache.framebuffer = ~0u;
}

} // namespace

// Needs the context current, since it deletes at once. Cached names are cleared first for the same
// reason as in collect, and the reset number makes later restores fail.
void GlContext::dropTargetCopy() {
    if (copy_.framebuffer) {
        if (cache.framebuffer == copy_.framebuffer) cache.framebuffer = ~0u;
        gl.DeleteFramebuffers(1, &copy_.framebuffer);
    }
    if (copy_.texture) {
        for (uint32_t& bound : cache.boundTexture)
            if (bound == copy_.texture) bound = ~0u;
        gl.DeleteTextures(1, &copy_.texture);
    }
    if (copy_.depth) gl.DeleteRenderbuffers(1, &copy_.depth);
    copy_ = TargetCopy();
}

uint64_t GlContext::saveTargetCopy(SurfaceImpl& target) {
    if (!bindTarget(target)) return 0;
    SurfaceImpl* z = target.zbuffer ? &target.zbuffer->impl() : nullptr;
    const uint32_t zId = z ? z->id : 0;
    // The storage is reused while target, z-buffer and size stay the same; a change in one of them
    // rebuilds it.
    if (copy_.framebuffer && (copy_.targetId != target.id || copy_.zbufferId != zId ||
                              copy_.width != target.width || copy_.height != target.height))
        dropTargetCopy();
    if (!copy_.framebuffer) {
        GlTextureFormat f = gl_texture_format(target.pixels, rgb565);
        if (!f.internal) return 0;
        copy_.targetId = target.id;
        copy_.zbufferId = zId;
        copy_.width = target.width;
        copy_.height = target.height;
        gl.GenTextures(1, &copy_.texture);
        bindTexture(0, copy_.texture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal),
                      static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height), 0,
                      f.format, f.type, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.GenFramebuffers(1, &copy_.framebuffer);
        bindFramebuffer(copy_.framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy_.texture,
                                0);
        if (z) {
            gl.GenRenderbuffers(1, &copy_.depth);
            gl.BindRenderbuffer(GL_RENDERBUFFER, copy_.depth);
            gl.RenderbufferStorage(GL_RENDERBUFFER, gl_depth_format(z->zDepth),
                                   static_cast<GLsizei>(z->width), static_cast<GLsizei>(z->height));
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                       copy_.depth);
        }
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            dropTargetCopy();
            return 0;
        }
    }
    copy_framebuffer(*this, target.gl.framebuffer, copy_.framebuffer, target.width, target.height,
                     z != nullptr);
    // The counter outlives dropTargetCopy, so numbers are not reused: after copy 4 is overwritten
    // or rebuilt as 5, a caller still holding 4 is turned down by restoreTargetCopy.
    copy_.number = ++copies_;
    return copy_.number;
}

bool GlContext::restoreTargetCopy(SurfaceImpl& target, uint64_t number) {
    SurfaceImpl* z = target.zbuffer ? &target.zbuffer->impl() : nullptr;
    // bindTarget stands last, so a copy that does not match is refused before any OpenGL state
    // changes.
    if (number == 0 || copy_.number != number || copy_.targetId != target.id ||
        copy_.zbufferId != (z ? z->id : 0) || copy_.width != target.width ||
        copy_.height != target.height || !bindTarget(target))
        return false;
    copy_framebuffer(*this, copy_.framebuffer, target.gl.framebuffer, target.width, target.height,
                     z != nullptr);
    // The target's pixels were just replaced, so content numbers noted before the restore must
    // stop matching.
    ++target.glContent;
    if (z) ++z->glContent;
    return true;
}

void GlContext::beginWindowFrame(bool coversWindow) {
    bindFramebuffer(0);
    // Later draws of the same window frame still need the bind above, but clearing again would
    // wipe out the earlier ones.
    if (windowPending_) return;
    windowPending_ = true;
    // A first draw that covers the whole window leaves nothing to clear: a
    // software renderer would pay for a full-window fill every frame.
    if (coversWindow) return;
    // Both the scissor and the colour mask limit a clear, so they are opened to reach the whole
    // window.
    setCap(CapScissor, false);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
}

bool GlContext::holdWindowOp(const WindowOp& op) {
    if (!windowPending_ && !repeating_) {
        // The first op of a window frame.
        drawnOps_.clear();
        heldOps_.clear();
        // Because of the short circuit, the loss flag is taken only when there is a shown frame to
        // repeat. A reported loss makes this frame draw in full.
        repeating_ = !shownOps_.empty() && !g_windowContentsLost.exchange(false);
    }
    if (repeating_) {
        // The count of held operations is also the index of the next one to match. With A, B, C
        // shown, A and B are held; if D follows, A and B are drawn and D is left to the caller. An
        // operation past the end of the shown list counts as different too.
        if (heldOps_.size() < shownOps_.size() && op.same(shownOps_[heldOps_.size()])) {
            heldOps_.push_back(op);
            // A held operation outlives this call, so its source needs a reference until it is
            // drawn or dropped.
            if (op.source) op.source->self->AddRef();
            return true;
        }
        drawHeldWindowOps();
    }
    drawnOps_.push_back(op);
    // No reference is held for recorded operations, so the pointer is cleared; same() does not
    // need it. Returning false relies on the caller drawing op through beginWindowFrame, which
    // keeps the next one from being taken as the frame's first.
    drawnOps_.back().source = nullptr;
    return false;
}

void GlContext::drawHeldWindowOps() {
    if (!repeating_) return;
    // The flag is cleared and the list emptied before drawing, so a nested call returns at once
    // instead of drawing the operations twice.
    repeating_ = false;
    std::vector<WindowOp> held;
    held.swap(heldOps_);
    for (WindowOp& op : held) {
        gl_draw_window_op(*this, op);
        if (op.source) op.source->self->Release();
        op.source = nullptr;
        // Kept in their original order, so that drawnOps_ describes the full frame for the next
        // comparison.
        drawnOps_.push_back(op);
    }
}

void GlContext::showWindowFrame() {
    // Equal counts mean a full repeat: 3 held of 3 shown skips the swap and leaves shownOps_ as it
    // is. With 2 held of 3 the frame ended early, so those 2 are drawn and swapped in below.
    if (repeating_ && heldOps_.size() == shownOps_.size()) {
        // The window shows this frame already.
        repeating_ = false;
        for (WindowOp& op : heldOps_)
            if (op.source) op.source->self->Release();
        heldOps_.clear();
        paceFrame();
        return;
    }
    drawHeldWindowOps();
    // Nothing was drawn or held, so there is neither a swap nor a wait.
    if (!windowPending_) return;
    windowPending_ = false;
    shownOps_.swap(drawnOps_);
    drawnOps_.clear();
    if (keepShown_) {
        drawableSize(shownWidth_, shownHeight_);
        // Negative sizes are raised to 0 before the multiplication, where they would otherwise
        // turn into huge unsigned values.
        shown_.resize(static_cast<size_t>(std::max(shownWidth_, 0)) * std::max(shownHeight_, 0));
        bindFramebuffer(0);
        // Read before the swap, after which the back buffer's contents are undefined.
        gl.ReadBuffer(GL_BACK);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        gl.ReadPixels(0, 0, shownWidth_, shownHeight_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      shown_.data());
    }
    SDL_GL_SwapWindow(window_);
    paceFrame();
}

void GlContext::paceFrame() {
    const bool pacing = present_pacing();
    const int interval = pacing ? 1 : 0;
    // The driver is asked only when the setting changed since the last frame, so
    // set_present_pacing takes effect at the next paced present.
    if (interval != swapInterval_) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    if (!pacing) return;
    // A swap that waited for the vertical blank comes back at about the
    // frame's end, so nothing is left to wait; one that did not wait sleeps.
    pacer_.wait();
}

} // namespace platform
