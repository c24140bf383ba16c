/*
 * Holds the state of one Direct3D 7 device and carries out its calls on the OpenGL or the
 * in-memory backend. Calls that change state, clear or draw fill a D3DCall and go through
 * recorded(), which checks the thread, runs the body and logs the result; getters read the state
 * directly. Draw calls build a DrawRequest, which submit_draw logs and run_draw checks. On OpenGL,
 * draws and clears are offered first to the FrameRecord that BeginScene opens and EndScene closes,
 * and are issued at once if it declines. The state owns a reference to the target and to each
 * bound texture.
 */
#include "platform/d3d/direct3d_device.h"

#include "platform/d3d/frame_pacer.h"

#include "platform/d3d/d3d_frame_record.h"
#include "platform/d3d/d3d_gl_context.h"
#include "platform/d3d/d3d_gl_convert.h"
#include "platform/d3d/d3d_internal.h"
#include "platform/d3d/direct3d.h"

#include <cstring>
#include <thread>

namespace platform {

DeviceImpl::DeviceImpl() : frame(std::make_unique<FrameRecord>()) {}

// The core holds a bare pointer to the scene, so it is cleared here before the frame is freed. The
// comparison leaves another device's held scene alone.
DeviceImpl::~DeviceImpl() {
    if (core && core->heldScene.load() == frame.get()) core->heldScene.store(nullptr);
}

// Overwrites every field, the texture and target pointers included, without releasing them. It
// therefore suits only a state that holds no references yet, as in CreateDevice.
void device_state_defaults(DeviceState& s, bool zbufferAttached) {
    s = DeviceState();
    uint32_t* rs = s.rs;
    rs[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = 1;
    // Depth testing starts on only if the target already has a z-buffer when the device is made;
    // attaching one later does not change this value.
    rs[D3DRENDERSTATE_ZENABLE] = zbufferAttached ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRENDERSTATE_ZWRITEENABLE] = 1;
    rs[D3DRENDERSTATE_LASTPIXEL] = 1;
    // ONE and ZERO let the source replace the destination, so turning blending on without choosing
    // factors changes nothing on the screen.
    rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    rs[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRENDERSTATE_CLIPPING] = 1;
    rs[D3DRENDERSTATE_LIGHTING] = 1;
    rs[D3DRENDERSTATE_COLORVERTEX] = 1;
    rs[D3DRENDERSTATE_LOCALVIEWER] = 1;
    // With COLORVERTEX on, lighting takes diffuse and specular from the two vertex colours, while
    // ambient and emissive come from the material.
    rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRENDERSTATE_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRENDERSTATE_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRENDERSTATE_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    for (uint32_t stage = 0; stage < D3D_MAX_TEXTURE_STAGES; ++stage) {
        uint32_t* t = s.tss[stage];
        // Only stage 0 starts active. A disabled colour operation ends the chain of stages, so a
        // second texture shows only after stage 1 gets an operation of its own.
        t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts on the texture coordinate set of its own number: stage 1 reads set 1,
        // so a vertex with one set needs this changed to 0 there.
        t[D3DTSS_TEXCOORDINDEX] = stage;
        t[D3DTSS_ADDRESS] = t[D3DTSS_ADDRESSU] = t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        t[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        t[D3DTSS_MINFILTER] = D3DTFN_POINT;
        t[D3DTSS_MIPFILTER] = D3DTFP_NONE;
        t[D3DTSS_MAXANISOTROPY] = 1;
    }
    s.world = s.view = s.projection = d3d_identity_matrix();
    // One fresh stamp serves all three versions. They are compared for change, not counted per
    // field, so sharing a value does no harm.
    s.viewVersion = s.lightVersion = s.clipVersion = next_state_stamp();
}

namespace {

// Sets only the kind; the caller adds the arguments worth logging before the call is recorded.
D3DCall call(D3DCallKind kind) {
    D3DCall c{kind};
    return c;
}

// Takes the call by value and stores the result in that copy, so the log gets one finished entry
// and the caller's record stays as it was.
HRESULT done(DeviceImpl& d, D3DCall c, HRESULT hr) {
    c.result = hr;
    d.core->record(c);
    return hr;
}

// An OpenGL device answers on its render thread only.
bool usable(const DeviceImpl& d) {
    // The state has no mutex here; on OpenGL this check is what keeps all writers on the one
    // thread that made the device.
    return d.core->backend != D3DBackend::OpenGL || std::this_thread::get_id() == d.thread;
}

// A recorded call: refused off the render thread, else carried out by `run`.
// `run` may fill in more of the call before it is recorded.
template <class F> HRESULT recorded(DeviceImpl& d, const D3DCall& c, F run) {
    // c must stay a reference and be passed on only after run() returns: run_draw writes texture0
    // into the same object, and an earlier copy would log the draw without it. Off the render
    // thread the body does not run, but the refused call is still logged.
    HRESULT hr = usable(d) ? run() : D3DERR_INVALID_DEVICE;
    return done(d, c, hr);
}

// Gives 0 for no surface, so unbinding a texture is logged as value 0.
uint32_t surface_id(DirectDrawSurface* s) {
    return s ? s->Id() : 0;
}

// A missing target does not count as lost. Callers that go on to use the target rely on
// CreateDevice and SetRenderTarget, which never leave it null while the device lives.
bool target_lost(const DeviceImpl& d) {
    return d.state.target && d.state.target->impl().lost;
}

// Checks a request in full before any backend sees it, so the in-memory backend refuses the same
// bad draws as OpenGL although it paints nothing. On success the draw either joins the frame
// record or is issued immediately.
HRESULT run_draw(DeviceImpl& d, DrawRequest& r, D3DCall& c) {
    uint32_t least = primitive_min_vertices(r.type);
    if (!least || !r.layout.valid) return DDERR_INVALIDPARAMS;
    if (r.buffer) {
        // The sum is made in 64 bits: startVertex 0xFFFFFFFF with 2 vertices would wrap to 1 in 32
        // bits and pass the check.
        if (static_cast<uint64_t>(r.startVertex) + r.vertexCount > r.buffer->vertexCount())
            return DDERR_INVALIDPARAMS;
        // While a buffer is locked its owner may still be writing the bytes, so the draw is
        // refused rather than reading half-filled vertices.
        if (r.buffer->locked()) return D3DERR_VERTEXBUFFERLOCKED;
    } else {
        if (r.vertexCount > D3DMAXNUMVERTICES) return DDERR_INVALIDPARAMS;
        // A null pointer is accepted with a count of 0; such a draw ends below as nothing to draw.
        if (r.vertexCount && !r.vertices) return DDERR_INVALIDPARAMS;
    }
    if (r.indexCount && !r.indices) return DDERR_INVALIDPARAMS;
    // An index past the vertices would read outside them: refuse the draw.
    for (uint32_t i = 0; i < r.indexCount; ++i)
        if (r.indices[i] >= r.vertexCount) return DDERR_INVALIDPARAMS;
    // Comes after the argument checks, so a bad request reports its own error even while the
    // target is lost.
    if (target_lost(d)) return DDERR_SURFACELOST;
    // Filled in only once the request has passed, so refused draws are logged without a texture
    // id.
    c.texture0 = surface_id(d.state.textures[0]);
    // An indexed draw is measured by its indices, not its vertices: 4 vertices with 6 indices
    // count as 6.
    uint32_t used = r.indices ? r.indexCount : r.vertexCount;
    if (used < least) return D3D_OK; // nothing to draw
    if (d.core->backend != D3DBackend::OpenGL) return D3D_OK;
    GlContext* gl = d.core->glContextIfReady();
    if (!gl) return D3DERR_INVALID_DEVICE;
    // True means the frame record has taken the draw. Otherwise it is issued now with the current
    // state.
    if (d.frame->addDraw(*gl, d.state, r)) return D3D_OK;
    return gl_draw(*gl, d.state, d.state.target->impl(), r);
}

} // namespace

// ---- lifetime ----

Direct3DDevice::Direct3DDevice(std::unique_ptr<DeviceImpl> impl) : impl_(std::move(impl)) {}

// The frame is dropped first, while the device still holds its references to the surfaces. impl_
// itself goes after this body, and its destructor then takes the frame out of the core.
Direct3DDevice::~Direct3DDevice() {
    impl_->frame->drop();
    DeviceState& s = impl_->state;
    for (DirectDrawSurface*& t : s.textures) {
        if (t) t->Release();
        t = nullptr;
    }
    if (s.target) s.target->Release();
    s.target = nullptr;
}

uint32_t Direct3DDevice::AddRef() {
    return ++refs_;
}

uint32_t Direct3DDevice::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

bool Direct3DDevice::InScene() const {
    return impl_->inScene;
}

// ---- scene, clear ----

HRESULT Direct3DDevice::BeginScene() {
    // The frame is opened before heldScene is published, so whoever flushes the held scene finds
    // one that has begun. Without a ready context the scene still starts, but nothing is held and
    // draws will fail.
    DeviceImpl& d = *impl_;
    return recorded(d, call(D3DCallKind::BeginScene), [&] {
        if (d.inScene) return D3DERR_SCENE_IN_SCENE;
        if (target_lost(d)) return DDERR_SURFACELOST;
        d.inScene = true;
        // A frame blitted to the window and not yet shown is shown now.
        if (d.core->backend == D3DBackend::OpenGL) {
            if (GlContext* gl = d.core->glContextIfReady()) {
                gl->showWindowFrame();
                d.frame->begin();
                d.core->heldScene.store(d.frame.get());
            }
        }
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::EndScene() {
    DeviceImpl& d = *impl_;
    return recorded(d, call(D3DCallKind::EndScene), [&] {
        if (!d.inScene) return D3DERR_SCENE_NOT_IN_SCENE;
        // Cleared before the frame is ended, so the scene is over whatever the context does.
        // heldScene is emptied last, when the frame no longer has to be flushed by others.
        d.inScene = false;
        if (d.core->backend == D3DBackend::OpenGL) {
            if (GlContext* gl = d.core->glContextIfReady()) d.frame->end(*gl);
            d.core->heldScene.store(nullptr);
        }
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour,
                              float z, uint32_t stencil) {
    (void)stencil; // no stencil buffer
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::Clear);
    c.flags = flags;
    c.colour = colour;
    c.z = z;
    c.rects = count;
    // Only the first rectangle is logged, next to the full count. This runs before the arguments
    // are checked, so it must itself allow for a null pointer with a non-zero count.
    if (count && rects) c.rect = RECT{rects[0].x1, rects[0].y1, rects[0].x2, rects[0].y2};
    return recorded(d, c, [&] {
        if (count && !rects) return DDERR_INVALIDPARAMS;
        if (target_lost(d)) return DDERR_SURFACELOST;
        SurfaceImpl& target = d.state.target->impl();
        // There is no depth memory on this path: a clear of the z-buffer alone succeeds and
        // changes nothing.
        if (d.core->backend != D3DBackend::OpenGL) {
            // In memory: the colour lands in the target's pixels, unless
            // nobody is to see them.
            if ((flags & D3DCLEAR_TARGET) && !recording_unseen()) {
                // The target's pixels are written under its own mutex. The rectangles come from
                // the viewport and the target's size as well as from the caller's list.
                std::lock_guard<std::mutex> lock(target.mutex);
                fill_memory(
                    target,
                    clear_rects(d.state.viewport, target.width, target.height, count, rects),
                    colour_to_pixel(colour, target.pixels));
            }
            return D3D_OK;
        }
        GlContext* gl = d.core->glContextIfReady();
        if (!gl) return D3DERR_INVALID_DEVICE;
        if (d.frame->addClear(*gl, d.state, count, rects, flags, colour, z)) return D3D_OK;
        return gl_clear(*gl, d.state, target, count, rects, flags, colour, z);
    });
}

// ---- states ----

HRESULT Direct3DDevice::SetRenderState(uint32_t state, uint32_t value) {
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::SetRenderState);
    c.state = state;
    c.value = value;
    return recorded(d, c, [&] {
        if (state >= D3D_RENDERSTATE_COUNT) return DDERR_INVALIDPARAMS;
        // The value is stored unchecked; the number is checked because it indexes rs. A change
        // therefore reaches the picture with the next draw, which is handed the whole state.
        d.state.rs[state] = value;
        return D3D_OK;
    });
}

// Like the other getters, it is neither logged nor tied to the render thread, and a bad argument
// leaves the output untouched.
HRESULT Direct3DDevice::GetRenderState(uint32_t state, uint32_t* value) {
    if (!value || state >= D3D_RENDERSTATE_COUNT) return DDERR_INVALIDPARAMS;
    *value = impl_->state.rs[state];
    return D3D_OK;
}

HRESULT Direct3DDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::SetTextureStageState);
    c.stage = stage;
    c.state = state;
    c.value = value;
    return recorded(d, c, [&] {
        // State 0 names no stage state, so it is refused along with numbers that would run past
        // the arrays.
        if (stage >= D3D_MAX_TEXTURE_STAGES || state >= D3D_STAGESTATE_COUNT || state == 0)
            return DDERR_INVALIDPARAMS;
        uint32_t* t = d.state.tss[stage];
        t[state] = value;
        // ADDRESS is a shorthand for both directions: setting it to CLAMP (3) puts 3 in slots 12,
        // 13 and 14. A later ADDRESSU of 1 changes slot 13 only, and ADDRESS still reads back as
        // 3.
        if (state == D3DTSS_ADDRESS) t[D3DTSS_ADDRESSU] = t[D3DTSS_ADDRESSV] = value;
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::GetTextureStageState(uint32_t stage, uint32_t state, uint32_t* value) {
    if (!value || stage >= D3D_MAX_TEXTURE_STAGES || state >= D3D_STAGESTATE_COUNT)
        return DDERR_INVALIDPARAMS;
    *value = impl_->state.tss[stage][state];
    return D3D_OK;
}

HRESULT Direct3DDevice::SetTexture(uint32_t stage, DirectDrawSurface* texture) {
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::SetTexture);
    c.stage = stage;
    c.value = surface_id(texture);
    return recorded(d, c, [&] {
        if (stage >= D3D_MAX_TEXTURE_STAGES) return DDERR_INVALIDPARAMS;
        // Only a texture surface without a top can be bound, so a surface below another one is
        // refused. Null is allowed and empties the stage.
        if (texture && (texture->impl().kind != SurfaceKind::Texture || texture->impl().top))
            return DDERR_INVALIDPARAMS;
        DirectDrawSurface*& slot = d.state.textures[stage];
        // The new reference is taken before the old one is given up: binding the texture already
        // in the slot could otherwise free it in between.
        if (texture) texture->AddRef();
        if (slot) slot->Release();
        slot = texture;
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::GetTexture(uint32_t stage, DirectDrawSurface** texture) {
    if (!texture || stage >= D3D_MAX_TEXTURE_STAGES) return DDERR_INVALIDPARAMS;
    *texture = impl_->state.textures[stage];
    // The caller gets a reference of its own and must Release it. An empty stage gives null and
    // D3D_OK.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Direct3DDevice::SetTransform(uint32_t transform, const D3DMATRIX* matrix) {
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::SetTransform);
    c.state = transform;
    return recorded(d, c, [&] {
        if (!matrix) return DDERR_INVALIDPARAMS;
        switch (transform) {
        case D3DTRANSFORMSTATE_WORLD:
            d.state.world = *matrix;
            return D3D_OK;
        case D3DTRANSFORMSTATE_VIEW:
            d.state.view = *matrix;
            // Only the view has a stamp among the three matrices. New code that writes the view
            // must renew it too, or users of viewVersion will take the old matrix for current.
            d.state.viewVersion = next_state_stamp();
            return D3D_OK;
        case D3DTRANSFORMSTATE_PROJECTION:
            d.state.projection = *matrix;
            return D3D_OK;
        default:
            return DDERR_INVALIDPARAMS;
        }
    });
}

HRESULT Direct3DDevice::GetTransform(uint32_t transform, D3DMATRIX* matrix) {
    if (!matrix) return DDERR_INVALIDPARAMS;
    switch (transform) {
    case D3DTRANSFORMSTATE_WORLD:
        *matrix = impl_->state.world;
        return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW:
        *matrix = impl_->state.view;
        return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION:
        *matrix = impl_->state.projection;
        return D3D_OK;
    default:
        return DDERR_INVALIDPARAMS;
    }
}

HRESULT Direct3DDevice::SetLight(uint32_t index, const D3DLIGHT7* light) {
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::SetLight);
    c.state = index;
    return recorded(d, c, [&] {
        if (!light || index >= D3D_MAX_LIGHTS) return DDERR_INVALIDPARAMS;
        // Types run from 1 (point) to 3 (directional); a zeroed record has type 0 and is refused.
        if (light->dltType < D3DLIGHT_POINT || light->dltType > D3DLIGHT_DIRECTIONAL)
            return DDERR_INVALIDPARAMS;
        d.state.lights[index] = *light;
        // Marks the slot as defined, which GetLight requires. It does not switch the light on;
        // LightEnable does that.
        d.state.lightSet[index] = true;
        d.state.lightVersion = next_state_stamp();
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::GetLight(uint32_t index, D3DLIGHT7* light) {
    if (!light || index >= D3D_MAX_LIGHTS || !impl_->state.lightSet[index])
        return DDERR_INVALIDPARAMS;
    *light = impl_->state.lights[index];
    return D3D_OK;
}

HRESULT Direct3DDevice::LightEnable(uint32_t index, bool enable) {
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::LightEnable);
    c.state = index;
    c.value = enable ? 1 : 0;
    return recorded(d, c, [&] {
        if (index >= D3D_MAX_LIGHTS) return DDERR_INVALIDPARAMS;
        // Enabling a slot that was never set gives it a white directional light shining along +z,
        // so there is something valid to draw with. Disabling such a slot leaves it undefined, and
        // GetLight still refuses it.
        if (enable && !d.state.lightSet[index]) {
            D3DLIGHT7 white;
            white.dltType = D3DLIGHT_DIRECTIONAL;
            white.dcvDiffuse = D3DCOLORVALUE{1, 1, 1, 0};
            white.dvDirection = D3DVECTOR{0, 0, 1};
            d.state.lights[index] = white;
            d.state.lightSet[index] = true;
        }
        d.state.lightOn[index] = enable;
        // The on/off flags share lightVersion with the light records, so a switch alone also
        // counts as a change.
        d.state.lightVersion = next_state_stamp();
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::GetLightEnable(uint32_t index, bool* enable) {
    if (!enable || index >= D3D_MAX_LIGHTS) return DDERR_INVALIDPARAMS;
    *enable = impl_->state.lightOn[index];
    return D3D_OK;
}

HRESULT Direct3DDevice::SetMaterial(const D3DMATERIAL7* material) {
    DeviceImpl& d = *impl_;
    return recorded(d, call(D3DCallKind::SetMaterial), [&] {
        if (!material) return DDERR_INVALIDPARAMS;
        d.state.material = *material;
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::GetMaterial(D3DMATERIAL7* material) {
    if (!material) return DDERR_INVALIDPARAMS;
    *material = impl_->state.material;
    return D3D_OK;
}

HRESULT Direct3DDevice::SetViewport(const D3DVIEWPORT7* viewport) {
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::SetViewport);
    // The rectangle is for the log only and is built before the checks, hence the null test. Its
    // 32-bit sums may wrap; the body makes its own in 64 bits.
    if (viewport) {
        c.rect = RECT{static_cast<int32_t>(viewport->dwX), static_cast<int32_t>(viewport->dwY),
                      static_cast<int32_t>(viewport->dwX + viewport->dwWidth),
                      static_cast<int32_t>(viewport->dwY + viewport->dwHeight)};
    }
    return recorded(d, c, [&] {
        if (!viewport) return DDERR_INVALIDPARAMS;
        const SurfaceImpl& target = d.state.target->impl();
        uint64_t right = static_cast<uint64_t>(viewport->dwX) + viewport->dwWidth;
        uint64_t bottom = static_cast<uint64_t>(viewport->dwY) + viewport->dwHeight;
        // Written so that a NaN depth fails: each comparison with NaN is false. Equal ends, such
        // as 0 and 0, are allowed.
        bool depthOk =
            viewport->dvMinZ >= 0 && viewport->dvMaxZ <= 1 && viewport->dvMinZ <= viewport->dvMaxZ;
        // The viewport must lie wholly inside the target: on a 640 wide target, x 600 with width
        // 40 passes and width 41 is refused, leaving the old viewport in force.
        if (right > target.width || bottom > target.height || !depthOk) return DDERR_INVALIDPARAMS;
        d.state.viewport = *viewport;
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::GetViewport(D3DVIEWPORT7* viewport) {
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = impl_->state.viewport;
    return D3D_OK;
}

HRESULT Direct3DDevice::SetClipPlane(uint32_t index, const float* plane) {
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::SetClipPlane);
    c.state = index;
    return recorded(d, c, [&] {
        if (!plane || index >= D3D_MAX_CLIP_PLANES) return DDERR_INVALIDPARAMS;
        // Copies one whole clipPlanes row, so the caller's array must be at least that long.
        // Storing a plane does not enable it; D3DRENDERSTATE_CLIPPLANEENABLE is a separate state.
        std::memcpy(d.state.clipPlanes[index], plane, sizeof d.state.clipPlanes[index]);
        d.state.clipVersion = next_state_stamp();
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::GetClipPlane(uint32_t index, float* plane) {
    if (!plane || index >= D3D_MAX_CLIP_PLANES) return DDERR_INVALIDPARAMS;
    std::memcpy(plane, impl_->state.clipPlanes[index], sizeof impl_->state.clipPlanes[index]);
    return D3D_OK;
}

HRESULT Direct3DDevice::SetRenderTarget(DirectDrawSurface* target, uint32_t flags) {
    (void)flags;
    DeviceImpl& d = *impl_;
    D3DCall c = call(D3DCallKind::SetRenderTarget);
    c.value = surface_id(target);
    return recorded(d, c, [&] {
        if (!target || target->impl().kind != SurfaceKind::RenderTarget) return DDERR_INVALIDPARAMS;
        if (target->impl().lost) return DDERR_SURFACELOST;
        // Draws held so far were meant for the old target, so they are flushed before it is
        // replaced and released.
        flush_held_scene(*d.core);
        // As with textures, the new reference comes first so that setting the current target again
        // cannot free it. The viewport is left as it was.
        target->AddRef();
        if (d.state.target) d.state.target->Release();
        d.state.target = target;
        return D3D_OK;
    });
}

HRESULT Direct3DDevice::GetRenderTarget(DirectDrawSurface** target) {
    if (!target) return DDERR_INVALIDPARAMS;
    *target = impl_->state.target;
    if (*target) (*target)->AddRef();
    return D3D_OK;
}

HRESULT Direct3DDevice::GetCaps(D3DDEVICEDESC7* caps) {
    if (!caps) return DDERR_INVALIDPARAMS;
    // The two device types differ only in the transform-and-light bit and the GUID. The reset
    // below leaves all fields that are not set here at 0.
    bool tnl = impl_->type == IID_IDirect3DTnLHalDevice;
    *caps = D3DDEVICEDESC7();
    caps->dwDevCaps = D3DDEVCAPS_HWRASTERIZATION | (tnl ? D3DDEVCAPS_HWTRANSFORMANDLIGHT : 0);
    for (D3DPRIMCAPS* p : {&caps->dpcLineCaps, &caps->dpcTriCaps}) {
        p->dwMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
        p->dwRasterCaps = D3DPRASTERCAPS_ZTEST;
        p->dwTextureCaps =
            D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY | D3DPTEXTURECAPS_ALPHA;
    }
    caps->dwDeviceRenderBitDepth = 0x400 | 0x100;          // 16 and 32 bits
    caps->dwDeviceZBufferBitDepth = 0x400 | 0x200 | 0x100; // 16, 24 and 32 bits
    caps->dwMinTextureWidth = caps->dwMinTextureHeight = 1;
    caps->dwMaxTextureWidth = caps->dwMaxTextureHeight = 512;
    // Reports the stages that are really drawn, 2, not the 8 whose states can be stored.
    caps->wMaxTextureBlendStages = caps->wMaxSimultaneousTextures = D3D_DRAWN_TEXTURE_STAGES;
    caps->dwMaxActiveLights = D3D_MAX_LIGHTS;
    caps->deviceGUID = impl_->type;
    caps->wMaxUserClipPlanes = D3D_MAX_CLIP_PLANES;
    return D3D_OK;
}

// ---- draws ----

namespace {
// Records one draw call from its request and carries it out; a request
// without its buffer or indices is refused before anything is drawn.
HRESULT submit_draw(DeviceImpl& d, D3DCallKind kind, DrawRequest& r, bool complete) {
    D3DCall c = call(kind);
    c.primitive = r.type;
    c.fvf = r.fvf;
    c.startVertex = r.startVertex;
    c.vertices = r.vertexCount;
    c.indices = r.indexCount;
    // Refused here without a thread check, but still logged with the counts the caller gave.
    if (!complete) return done(d, c, DDERR_INVALIDPARAMS);
    r.layout = fvf_layout(r.fvf);
    return recorded(d, c, [&] { return run_draw(d, r, c); });
}
} // namespace

HRESULT Direct3DDevice::DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices,
                                      uint32_t vertexCount, uint32_t flags) {
    (void)flags;
    DrawRequest r;
    r.type = type;
    r.fvf = fvf;
    r.vertices = static_cast<const uint8_t*>(vertices);
    r.vertexCount = vertexCount;
    // Always complete: run_draw judges the vertex pointer, because null is allowed when the count
    // is 0.
    return submit_draw(*impl_, D3DCallKind::DrawPrimitive, r, true);
}

HRESULT Direct3DDevice::DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices,
                                             uint32_t vertexCount, const uint16_t* indices,
                                             uint32_t indexCount, uint32_t flags) {
    (void)flags;
    DrawRequest r;
    r.type = type;
    r.fvf = fvf;
    r.vertices = static_cast<const uint8_t*>(vertices);
    r.vertexCount = vertexCount;
    r.indices = indices;
    r.indexCount = indexCount;
    // Null indices must be caught here, even with a count of 0: run_draw takes a request without
    // indices for a plain draw and would draw the vertices in order.
    return submit_draw(*impl_, D3DCallKind::DrawIndexedPrimitive, r, indices != nullptr);
}

HRESULT Direct3DDevice::DrawPrimitiveVB(uint32_t type, Direct3DVertexBuffer* buffer,
                                        uint32_t startVertex, uint32_t vertexCount,
                                        uint32_t flags) {
    (void)flags;
    DrawRequest r;
    r.type = type;
    // The format comes from the buffer, so a caller cannot describe its bytes wrongly. The 0 for a
    // null buffer only fills the log entry, as that request is refused.
    r.fvf = buffer ? buffer->fvf() : 0;
    r.buffer = buffer;
    r.startVertex = startVertex;
    r.vertexCount = vertexCount;
    return submit_draw(*impl_, D3DCallKind::DrawPrimitiveVB, r, buffer != nullptr);
}

HRESULT Direct3DDevice::DrawIndexedPrimitiveVB(uint32_t type, Direct3DVertexBuffer* buffer,
                                               uint32_t startVertex, uint32_t vertexCount,
                                               const uint16_t* indices, uint32_t indexCount,
                                               uint32_t flags) {
    (void)flags;
    DrawRequest r;
    r.type = type;
    r.fvf = buffer ? buffer->fvf() : 0;
    r.buffer = buffer;
    r.startVertex = startVertex;
    r.vertexCount = vertexCount;
    r.indices = indices;
    r.indexCount = indexCount;
    return submit_draw(*impl_, D3DCallKind::DrawIndexedPrimitiveVB, r,
                       buffer != nullptr && indices != nullptr);
}

} // namespace platform
