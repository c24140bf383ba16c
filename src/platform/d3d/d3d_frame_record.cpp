#include "platform/d3d/d3d_frame_record.h"

#include "platform/d3d/d3d_gl_context.h"
#include "platform/d3d/d3d_gl_convert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Beyond this a scene is drawn as it comes: holding it costs more than it saves.
constexpr size_t kMostHeldBytes = 8u << 20;
// A repeated part shorter than this is drawn again: the copy costs more.
constexpr size_t kLeastCopied = 16;

template <class T> bool same_bytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What the draws read of the device's state; the surfaces are compared by
// their ids and contents elsewhere, the change stamps not at all.
bool same_state(const DeviceState& a, const DeviceState& b) {
    return same_bytes(a.rs, b.rs) && same_bytes(a.tss, b.tss) && same_bytes(a.world, b.world) &&
           same_bytes(a.view, b.view) && same_bytes(a.projection, b.projection) &&
           same_bytes(a.lights, b.lights) && same_bytes(a.lightSet, b.lightSet) &&
           same_bytes(a.lightOn, b.lightOn) && same_bytes(a.material, b.material) &&
           same_bytes(a.viewport, b.viewport) && same_bytes(a.clipPlanes, b.clipPlanes);
}

bool same_command(const FrameRecord::Command& a, const FrameRecord::Command& b) {
    if (a.clear != b.clear || a.targetId != b.targetId || a.zbufferId != b.zbufferId) return false;
    if (!same_bytes(a.textureIds, b.textureIds) || !same_bytes(a.textureContent, b.textureContent))
        return false;
    if (a.clear) {
        if (a.count != b.count || a.flags != b.flags || a.colour != b.colour ||
            std::memcmp(&a.z, &b.z, sizeof a.z) != 0 || a.rects.size() != b.rects.size())
            return false;
        for (size_t i = 0; i < a.rects.size(); ++i)
            if (!same_bytes(a.rects[i], b.rects[i])) return false;
    } else if (a.type != b.type || a.fvf != b.fvf || a.vertexCount != b.vertexCount ||
               a.bufferId != b.bufferId || a.bufferContent != b.bufferContent ||
               a.startVertex != b.startVertex || a.vertices != b.vertices ||
               a.indices != b.indices) {
        return false;
    }
    return same_state(a.state, b.state);
}

// The content the OpenGL texture of a texture surface holds; 0 when it holds
// none in this context.
uint64_t uploaded_content(GlContext& gl, SurfaceImpl& texture) {
    const GlSurfaceObjects& o = texture.gl;
    if (!o.texture || o.context.lock().get() != &gl) return 0;
    return o.uploaded;
}

// Widens the box by the pixels a screen-space draw can touch; false for a
// clear or a draw in world space, whose pixels are not known here.
bool screen_box(const FrameRecord::Command& c, RECT& box) {
    if (c.clear || c.bufferId) return false;
    const FvfLayout layout = fvf_layout(c.fvf);
    if (!layout.valid || !layout.pretransformed || layout.stride < 2 * sizeof(float)) return false;
    const size_t count = c.vertices.size() / layout.stride;
    for (size_t i = 0; i < count; ++i) {
        float xy[2];
        std::memcpy(xy, c.vertices.data() + i * layout.stride, sizeof xy);
        if (!(std::fabs(xy[0]) < 1e6f) || !(std::fabs(xy[1]) < 1e6f)) return false;
        // A pixel whose centre a sloping edge passes may be one beyond.
        box.left = std::min(box.left, static_cast<int32_t>(std::floor(xy[0])) - 1);
        box.top = std::min(box.top, static_cast<int32_t>(std::floor(xy[1])) - 1);
        box.right = std::max(box.right, static_cast<int32_t>(std::ceil(xy[0])) + 1);
        box.bottom = std::max(box.bottom, static_cast<int32_t>(std::ceil(xy[1])) + 1);
    }
    return true;
}

// Gives back the references a held command keeps.
void release_surfaces(FrameRecord::Command& c) {
    for (DirectDrawSurface*& t : c.state.textures) {
        if (t) t->Release();
        t = nullptr;
    }
    if (c.state.target) c.state.target->Release();
    c.state.target = nullptr;
    if (c.buffer) c.buffer->Release();
    c.buffer = nullptr;
}

// Whether the commands clear the whole target's colour and depth before
// their first draw, so that what they draw does not build on what was there.
bool clear_whole_first(const std::vector<FrameRecord::Command>& commands, SurfaceImpl& target) {
    bool colour = false, depth = target.zbuffer == nullptr;
    for (const FrameRecord::Command& c : commands) {
        if (!c.clear) break;
        std::vector<RECT> rects = clear_rects(c.state.viewport, target.width, target.height,
                                              c.count, c.rects.empty() ? nullptr : c.rects.data());
        bool whole = rects.size() == 1 && rects[0].left == 0 && rects[0].top == 0 &&
                     rects[0].right == static_cast<int32_t>(target.width) &&
                     rects[0].bottom == static_cast<int32_t>(target.height);
        if (whole && (c.flags & D3DCLEAR_TARGET)) colour = true;
        if (whole && (c.flags & D3DCLEAR_ZBUFFER)) depth = true;
    }
    return colour && depth;
}

} // namespace

FrameRecord::~FrameRecord() {
    drop();
}

void FrameRecord::begin() {
    forget(held_);
    heldContent_.clear();
    heldBytes_ = 0;
    holding_ = true;
}

bool FrameRecord::add(GlContext& gl, Command&& c, const DeviceState& state) {
    c.state = state;
    SurfaceImpl& target = state.target->impl();
    c.targetId = target.id;
    c.zbufferId = target.zbuffer ? target.zbuffer->impl().id : 0;
    for (uint32_t i = 0; i < D3D_MAX_TEXTURE_STAGES; ++i) {
        DirectDrawSurface* t = state.textures[i];
        if (!t) continue;
        c.textureIds[i] = t->impl().id;
        c.textureContent[i] = t->impl().generation.load();
    }
    heldBytes_ += sizeof(Command) + c.vertices.size() + c.indices.size() * 2;
    bool fits = heldBytes_ <= kMostHeldBytes;
    // A texture that changed since a held draw used it: the held draw needs
    // the old content, so it is drawn now.
    for (uint32_t i = 0; i < D3D_MAX_TEXTURE_STAGES && fits; ++i) {
        if (!c.textureIds[i]) continue;
        auto used = heldContent_.find(c.textureIds[i]);
        if (used != heldContent_.end() && used->second != c.textureContent[i]) fits = false;
    }
    if (!fits) {
        flush(gl);
        return false;
    }
    for (uint32_t i = 0; i < D3D_MAX_TEXTURE_STAGES; ++i)
        if (c.textureIds[i]) heldContent_[c.textureIds[i]] = c.textureContent[i];
    for (DirectDrawSurface*& t : c.state.textures)
        if (t) t->AddRef();
    c.state.target->AddRef();
    if (c.buffer) c.buffer->AddRef();
    held_.push_back(std::move(c));
    return true;
}

bool FrameRecord::addClear(GlContext& gl, const DeviceState& state, uint32_t count,
                           const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z) {
    if (!holding_) return false;
    Command c;
    c.clear = true;
    c.count = count;
    c.flags = flags;
    c.colour = colour;
    c.z = z;
    if (count && rects) c.rects.assign(rects, rects + count);
    return add(gl, std::move(c), state);
}

bool FrameRecord::addDraw(GlContext& gl, const DeviceState& state, const DrawRequest& draw) {
    if (!holding_) return false;
    Command c;
    c.type = draw.type;
    c.fvf = draw.fvf;
    c.vertexCount = draw.vertexCount;
    if (draw.buffer) {
        // Drawn from the buffer's bytes as they are when the held draw is
        // drawn: a lock of the buffer draws the held scene first.
        c.buffer = draw.buffer;
        c.bufferId = draw.buffer->id();
        c.bufferContent = draw.buffer->generation();
        c.startVertex = draw.startVertex;
    } else {
        c.vertices.assign(draw.vertices, draw.vertices + static_cast<size_t>(draw.vertexCount) *
                                                             draw.layout.stride);
    }
    if (draw.indices) c.indices.assign(draw.indices, draw.indices + draw.indexCount);
    return add(gl, std::move(c), state);
}

void FrameRecord::replay(GlContext& gl, size_t from, size_t to) {
    for (size_t i = from; i < to && i < held_.size(); ++i) {
        Command& c = held_[i];
        SurfaceImpl& target = c.state.target->impl();
        if (c.clear) {
            gl_clear(gl, c.state, target, c.count, c.rects.empty() ? nullptr : c.rects.data(),
                     c.flags, c.colour, c.z);
            continue;
        }
        DrawRequest r;
        r.type = c.type;
        r.fvf = c.fvf;
        r.layout = fvf_layout(c.fvf);
        r.vertices = c.buffer ? nullptr : c.vertices.data();
        r.buffer = c.buffer;
        r.startVertex = c.startVertex;
        r.vertexCount = c.vertexCount;
        // Bytes written since the draw was held (another thread's lock): the
        // draw is not known to repeat the next scene's.
        if (c.buffer && (c.buffer->generation() != c.bufferContent || c.buffer->locked()))
            c.bufferContent = ~uint64_t{0};
        r.indices = c.indices.empty() ? nullptr : c.indices.data();
        r.indexCount = static_cast<uint32_t>(c.indices.size());
        gl_draw(gl, c.state, target, r);
    }
}

size_t FrameRecord::repeatedPart(GlContext& gl) const {
    if (held_.empty() || !clear_whole_first(held_, held_.front().state.target->impl())) return 0;
    const uint32_t target = held_.front().targetId;
    size_t n = 0;
    for (; n < held_.size() && n < last_.size(); ++n) {
        const Command& c = held_[n];
        if (c.targetId != target || !same_command(c, last_[n])) break;
        bool uploaded = true;
        for (uint32_t s = 0; s < D3D_MAX_TEXTURE_STAGES && uploaded; ++s)
            if (c.state.textures[s])
                uploaded = uploaded_content(gl, c.state.textures[s]->impl()) == c.textureContent[s];
        if (!uploaded) break;
    }
    return n;
}

void FrameRecord::replayWhole(GlContext& gl) {
    const size_t repeated = repeatedPart(gl);
    size_t from = 0;
    if (copiedCount_ > 0 && copiedCount_ <= repeated &&
        gl.restoreTargetCopy(held_.front().state.target->impl(), copyNumber_))
        from = copiedCount_;
    else
        copiedCount_ = 0;
    if (repeated > from && repeated >= kLeastCopied) {
        replay(gl, from, repeated);
        copyNumber_ = gl.saveTargetCopy(held_.front().state.target->impl());
        copiedCount_ = copyNumber_ ? repeated : 0;
        from = repeated;
    }
    replay(gl, from, held_.size());
}

void FrameRecord::flush(GlContext& gl) {
    if (!holding_) return;
    holding_ = false;
    if (held_.empty()) {
        forget(last_);
        lastValid_ = false;
        copiedCount_ = 0;
        return;
    }
    replayWhole(gl);
    // The target now holds more than one scene's draws; the next scene
    // compares with what was held.
    keepAsLast(gl);
    lastValid_ = false;
}

FrameRecord::Likeness FrameRecord::likeLast(GlContext& gl, RECT& changed) const {
    if (!lastValid_ || held_.empty() || held_.size() != last_.size()) return Likeness::Differs;
    SurfaceImpl& target = held_.front().state.target->impl();
    if (target.glContent != lastTargetContent_) return Likeness::Differs;
    if (target.zbuffer && target.zbuffer->impl().glContent != lastZContent_)
        return Likeness::Differs;
    // The scene must not build on what the target held before it: its whole
    // colour and depth are cleared before its first draw.
    if (!clear_whole_first(held_, target)) return Likeness::Differs;
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    bool any = false;
    for (size_t i = 0; i < held_.size(); ++i) {
        const Command& c = held_[i];
        if (c.targetId != target.id) return Likeness::Differs;
        bool same = same_command(c, last_[i]);
        // The textures hold in OpenGL what the last scene drew with.
        for (uint32_t s = 0; s < D3D_MAX_TEXTURE_STAGES && same; ++s)
            if (c.state.textures[s] &&
                uploaded_content(gl, c.state.textures[s]->impl()) != c.textureContent[s])
                same = false;
        if (same) continue;
        // A draw in screen space changes only the pixels under its vertices,
        // then and now.
        if (!screen_box(c, box) || !screen_box(last_[i], box)) return Likeness::Differs;
        any = true;
    }
    if (!any) return Likeness::Same;
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    box.right = std::min(box.right, static_cast<int32_t>(target.width));
    box.bottom = std::min(box.bottom, static_cast<int32_t>(target.height));
    if (box.right < box.left) box.right = box.left;
    if (box.bottom < box.top) box.bottom = box.top;
    // Beyond half the target the scene is as cheap drawn whole.
    const int64_t area = int64_t{box.right - box.left} * (box.bottom - box.top);
    if (area * 2 > int64_t{target.width} * target.height) return Likeness::Differs;
    changed = box;
    return Likeness::InPart;
}

void FrameRecord::keepAsLast(GlContext& gl) {
    SurfaceImpl& target = held_.front().state.target->impl();
    lastValid_ = true;
    for (Command& c : held_) {
        if (c.targetId != target.id) lastValid_ = false;
        // What the draw actually used, which a later upload may have changed.
        for (uint32_t s = 0; s < D3D_MAX_TEXTURE_STAGES; ++s)
            if (c.state.textures[s])
                c.textureContent[s] = uploaded_content(gl, c.state.textures[s]->impl());
    }
    lastTargetContent_ = target.glContent;
    lastZContent_ = target.zbuffer ? target.zbuffer->impl().glContent : 0;
    forget(last_);
    last_.swap(held_);
    // Only the ids and contents are kept: the surfaces may go.
    for (Command& c : last_)
        release_surfaces(c);
}

void FrameRecord::end(GlContext& gl) {
    if (!holding_) return;
    holding_ = false;
    if (held_.empty()) return; // nothing drawn: the target is as it was
    RECT changed{};
    const Likeness likeness = likeLast(gl, changed);
    if (likeness == Likeness::Same) {
        forget(held_);
        return;
    }
    // Where only a part changed, the target keeps the rest of the last scene.
    if (likeness == Likeness::InPart) {
        // The copy stays true only while the part it holds repeats.
        if (copiedCount_ > repeatedPart(gl)) copiedCount_ = 0;
        gl.limitDrawing(&changed);
        replay(gl, 0, held_.size());
        gl.limitDrawing(nullptr);
    } else {
        replayWhole(gl);
    }
    keepAsLast(gl);
}

void FrameRecord::drop() {
    holding_ = false;
    forget(held_);
    forget(last_);
    lastValid_ = false;
    copiedCount_ = 0;
    copyNumber_ = 0;
}

void FrameRecord::forget(std::vector<Command>& commands) {
    for (Command& c : commands)
        release_surfaces(c);
    commands.clear();
}

void flush_held_scene(DirectDrawCore& core) {
    FrameRecord* held = core.heldScene.load();
    if (!held || !held->holding()) return;
    GlContext* gl = core.glContextIfReady(); // null off the render thread
    if (gl) held->flush(*gl);
}

} // namespace platform
