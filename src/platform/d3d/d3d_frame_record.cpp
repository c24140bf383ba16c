#include "platform/d3d/d3d_frame_record.h"

#include "platform/d3d/d3d_gl_context.h"
#include "platform/d3d/d3d_gl_convert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Beyond this a scene is drawn as it comes: holding it costs more than it saves.
constexpr size_t kMostHeldBytes = 8u << 20;
// A repeated part shorter than this is drawn again: the copy costs more.
constexpr size_t kLeastCopied = 16;
// How far ahead the comparison of two scenes looks for the next command they
// share past draws that only one of them has (a footprint added, a figure
// gone out of view).
constexpr size_t kMostSkipped = 16;
// Room for this many commands beyond twice the last scene stays reserved; a
// list that grew past that for one long scene (a screen full of text) gives
// its memory back once the scenes are short again.
constexpr size_t kSpareCommands = 64;

bool oversized(const std::vector<FrameRecord::Command>& commands, size_t needed) {
    return commands.capacity() > 2 * needed + kSpareCommands;
}

template <class T> bool same_bytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What the draws read of the device's state; the surfaces are compared by
// their ids and contents elsewhere, the change stamps not at all.
bool same_state(const DeviceState& a, const DeviceState& b) {
    // The placement first: of draws that differ, most differ there.
    return same_bytes(a.world, b.world) && same_bytes(a.rs, b.rs) && same_bytes(a.tss, b.tss) &&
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
        // A clear reads nothing of the state but the viewport.
        if (a.count != b.count || a.flags != b.flags || a.colour != b.colour ||
            std::memcmp(&a.z, &b.z, sizeof a.z) != 0 || a.rects.size() != b.rects.size() ||
            !same_bytes(a.state.viewport, b.state.viewport))
            return false;
        for (size_t i = 0; i < a.rects.size(); ++i)
            if (!same_bytes(a.rects[i], b.rects[i])) return false;
        return true;
    }
    if (a.type != b.type || a.fvf != b.fvf || a.vertexCount != b.vertexCount ||
        a.bufferId != b.bufferId || a.bufferContent != b.bufferContent ||
        a.startVertex != b.startVertex || a.vertices != b.vertices || a.indices != b.indices)
        return false;
    return same_state(a.state, b.state);
}

// The content the OpenGL texture of a texture surface holds; 0 when it holds
// none in this context.
uint64_t uploaded_content(GlContext& gl, SurfaceImpl& texture) {
    const GlSurfaceObjects& o = texture.gl;
    if (!o.texture || o.context.lock().get() != &gl) return 0;
    return o.uploaded;
}

// A box that holds no pixel yet.
RECT no_box() {
    return RECT{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
}

bool empty_box(const RECT& b) {
    return b.left >= b.right || b.top >= b.bottom;
}

void add_box(RECT& to, const RECT& b) {
    if (empty_box(b)) return;
    to.left = std::min(to.left, b.left);
    to.top = std::min(to.top, b.top);
    to.right = std::max(to.right, b.right);
    to.bottom = std::max(to.bottom, b.bottom);
}

int64_t box_area(const RECT& b) {
    return empty_box(b) ? 0 : int64_t{b.right - b.left} * (b.bottom - b.top);
}

void multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
}

// The target pixels a draw of `count` vertices from `base` can touch, cut to
// its viewport; false when they are not known here: a vertex at or behind
// the eye (the triangle wraps round the screen), points (drawn wider than a
// pixel), a position that is not a number.
bool draw_box(const FrameRecord::Command& c, const FvfLayout& layout, const uint8_t* base,
              size_t count, const SurfaceImpl& target, RECT& box) {
    if (c.type == D3DPT_POINTLIST || layout.stride < 3 * sizeof(float)) return false;
    // Indices reach only the vertices looked at here.
    for (uint16_t index : c.indices)
        if (index >= count) return false;
    D3DMATRIX toClip;
    if (!layout.pretransformed) {
        D3DMATRIX worldView;
        multiply(c.state.world, c.state.view, worldView);
        multiply(worldView, c.state.projection, toClip);
    }
    const D3DVIEWPORT7& vp = c.state.viewport;
    float low[2] = {1e30f, 1e30f}, high[2] = {-1e30f, -1e30f};
    for (size_t i = 0; i < count; ++i) {
        float p[3];
        std::memcpy(p, base + i * layout.stride, sizeof p);
        float x = p[0], y = p[1];
        if (!layout.pretransformed) {
            const auto& m = toClip.m;
            const float cx = p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0];
            const float cy = p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1];
            const float cw = p[0] * m[0][3] + p[1] * m[1][3] + p[2] * m[2][3] + m[3][3];
            if (!(cw > 1e-6f)) return false;
            x = static_cast<float>(vp.dwX) +
                (cx / cw + 1.0f) * 0.5f * static_cast<float>(vp.dwWidth);
            y = static_cast<float>(vp.dwY) +
                (1.0f - cy / cw) * 0.5f * static_cast<float>(vp.dwHeight);
        }
        if (!(std::fabs(x) < 1e6f) || !(std::fabs(y) < 1e6f)) return false;
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
    }
    // A pixel whose centre a sloping edge or a line passes may be one beyond.
    box = count == 0 ? RECT{}
                     : RECT{static_cast<int32_t>(std::floor(low[0])) - 2,
                            static_cast<int32_t>(std::floor(low[1])) - 2,
                            static_cast<int32_t>(std::ceil(high[0])) + 2,
                            static_cast<int32_t>(std::ceil(high[1])) + 2};
    const int64_t right = std::min<int64_t>(int64_t{vp.dwX} + vp.dwWidth, target.width);
    const int64_t bottom = std::min<int64_t>(int64_t{vp.dwY} + vp.dwHeight, target.height);
    box.left = std::max(box.left, static_cast<int32_t>(std::min<uint32_t>(vp.dwX, target.width)));
    box.top = std::max(box.top, static_cast<int32_t>(std::min<uint32_t>(vp.dwY, target.height)));
    box.right = std::min(box.right, static_cast<int32_t>(right));
    box.bottom = std::min(box.bottom, static_cast<int32_t>(bottom));
    if (empty_box(box)) box = RECT{};
    return true;
}

// A held draw that can take the next ones into one draw: screen-space
// triangles from its own vertices. Its triangles are filled in the same
// order either way, so the pixels are the same; a software renderer pays
// for every draw (a text is one draw per letter).
bool joins_on(const FrameRecord::Command& c) {
    return !c.clear && !c.buffer && c.type == D3DPT_TRIANGLELIST &&
           fvf_layout(c.fvf).pretransformed;
}

// Whether held draw b can be drawn as part of a: the same vertex format,
// target, textures with the same contents and states.
bool joins(const FrameRecord::Command& a, const FrameRecord::Command& b) {
    return joins_on(b) && b.fvf == a.fvf && b.targetId == a.targetId &&
           b.zbufferId == a.zbufferId && same_bytes(a.textureIds, b.textureIds) &&
           same_bytes(a.textureContent, b.textureContent) && same_state(a.state, b.state);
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
    if (oversized(held_, last_.size())) std::vector<Command>().swap(held_);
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

void FrameRecord::replay(GlContext& gl, size_t from, size_t to, const RECT* only) {
    gl.limitDrawing(only);
    to = std::min(to, held_.size());
    // A draw that touches nothing inside the limit is not sent at all.
    auto outside = [only](const Command& c) {
        return only && c.boxed &&
               (empty_box(c.box) || c.box.right <= only->left || c.box.left >= only->right ||
                c.box.bottom <= only->top || c.box.top >= only->bottom);
    };
    std::vector<uint8_t> joinedVertices;
    std::vector<uint16_t> joinedIndices;
    for (size_t i = from; i < to; ++i) {
        Command& c = held_[i];
        SurfaceImpl& target = c.state.target->impl();
        if (outside(c)) continue;
        // The screen-space draws after it that it can take, as one draw.
        size_t end = i + 1;
        if (joins_on(c)) {
            size_t vertices = c.vertexCount;
            while (end < to && joins(c, held_[end]) &&
                   vertices + held_[end].vertexCount <= size_t{UINT16_MAX} + 1) {
                vertices += held_[end].vertexCount;
                ++end;
            }
        }
        if (end > i + 1) {
            joinedVertices.clear();
            joinedIndices.clear();
            uint32_t base = 0;
            for (size_t k = i; k < end; ++k) {
                const Command& d = held_[k];
                if (outside(d)) continue;
                joinedVertices.insert(joinedVertices.end(), d.vertices.begin(), d.vertices.end());
                if (d.indices.empty())
                    for (uint32_t v = 0; v < d.vertexCount; ++v)
                        joinedIndices.push_back(static_cast<uint16_t>(base + v));
                else
                    for (uint16_t index : d.indices)
                        joinedIndices.push_back(static_cast<uint16_t>(base + index));
                base += d.vertexCount;
            }
            DrawRequest r;
            r.type = c.type;
            r.fvf = c.fvf;
            r.layout = fvf_layout(c.fvf);
            r.vertices = joinedVertices.data();
            r.vertexCount = base;
            r.indices = joinedIndices.data();
            r.indexCount = static_cast<uint32_t>(joinedIndices.size());
            gl_draw(gl, c.state, target, r);
            i = end - 1;
            continue;
        }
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
    gl.limitDrawing(nullptr);
}

bool FrameRecord::sameAsLast(GlContext& gl, size_t i, size_t j) const {
    const Command& c = held_[i];
    if (j >= last_.size() || !same_command(c, last_[j])) return false;
    // The textures hold in OpenGL what the last scene drew with.
    for (uint32_t s = 0; s < D3D_MAX_TEXTURE_STAGES; ++s)
        if (c.state.textures[s] &&
            uploaded_content(gl, c.state.textures[s]->impl()) != c.textureContent[s])
            return false;
    return true;
}

size_t FrameRecord::repeatedPart(GlContext& gl) const {
    if (held_.empty() || !clear_whole_first(held_, held_.front().state.target->impl())) return 0;
    const uint32_t target = held_.front().targetId;
    size_t n = 0;
    while (n < held_.size() && held_[n].targetId == target && sameAsLast(gl, n, n))
        ++n;
    return n;
}

void FrameRecord::measureBoxes() {
    for (Command& c : held_) {
        c.boxed = false;
        if (c.clear) continue;
        const FvfLayout layout = fvf_layout(c.fvf);
        if (!layout.valid) continue;
        const SurfaceImpl& target = c.state.target->impl();
        if (!c.buffer) {
            c.boxed = draw_box(c, layout, c.vertices.data(), c.vertices.size() / layout.stride,
                               target, c.box);
            continue;
        }
        // The buffer's bytes as the draw used them; written since (on
        // another thread), they are not known.
        std::lock_guard<std::mutex> lock(c.buffer->dataMutex());
        if (c.buffer->lockedUnderMutex() || c.buffer->generation() != c.bufferContent ||
            c.buffer->stride() != layout.stride ||
            uint64_t{c.startVertex} + c.vertexCount > c.buffer->vertexCount())
            continue;
        c.boxed = draw_box(c, layout, c.buffer->data() + size_t{c.startVertex} * layout.stride,
                           c.vertexCount, target, c.box);
    }
}

FrameRecord::Walk FrameRecord::walkBeside(GlContext& gl, size_t lastUpTo) const {
    Walk w;
    if (held_.empty()) return w;
    const SurfaceImpl& target = held_.front().state.target->impl();
    if (!clear_whole_first(held_, held_.front().state.target->impl())) return w;
    const int64_t most = int64_t{target.width} * target.height / 2;
    RECT box = no_box();
    // Adds the boxes of held [i, i + heldCount) and last [j, j + lastCount);
    // false when one is not known or the box grows beyond its bound.
    auto grow = [&](size_t i, size_t heldCount, size_t j, size_t lastCount) {
        RECT grown = box;
        for (size_t k = i; k < i + heldCount; ++k) {
            if (!held_[k].boxed || held_[k].targetId != target.id) return false;
            add_box(grown, held_[k].box);
        }
        for (size_t k = j; k < j + lastCount; ++k) {
            if (!last_[k].boxed) return false;
            add_box(grown, last_[k].box);
        }
        if (box_area(grown) > most) return false;
        box = grown;
        return true;
    };
    const size_t held = held_.size(), last = last_.size();
    size_t i = 0, j = 0;
    size_t shared = 0; // past the last command the two scenes share
    auto mark = [&] {
        if (w.heldAt == kNowhere && j >= lastUpTo) {
            w.heldAt = i;
            w.within = empty_box(box) ? RECT{} : box;
        }
    };
    for (; i < held && j < last; mark()) {
        mark();
        if (held_[i].targetId != target.id) break;
        if (sameAsLast(gl, i, j)) {
            ++i, ++j;
            shared = i;
            continue;
        }
        w.differs = true;
        // Draws only this scene has, or only the last one had, before the
        // next they share; else the two differ in place.
        size_t added = 0, dropped = 0;
        for (size_t d = 1; d <= kMostSkipped && !added && !dropped; ++d) {
            if (i + d < held && sameAsLast(gl, i + d, j))
                added = d;
            else if (j + d < last && sameAsLast(gl, i, j + d))
                dropped = d;
        }
        if (added ? !grow(i, added, j, 0) : dropped ? !grow(i, 0, j, dropped) : !grow(i, 1, j, 1))
            break;
        i += added ? added : dropped ? 0 : 1;
        j += dropped ? dropped : added ? 0 : 1;
    }
    mark();
    // The part to keep ends where the scenes last agree: what changes at
    // its end (the first flakes of the snow) changes again next time.
    w.part = shared;
    w.whole = i == held && j == last;
    w.box = empty_box(box) ? RECT{} : box;
    return w;
}

void FrameRecord::replayWhole(GlContext& gl) {
    SurfaceImpl& target = held_.front().state.target->impl();
    const Walk w = walkBeside(gl, copiedCount_);
    size_t from = 0;
    bool redrawn = false; // the copied part changed and was drawn again where it did
    if (copiedCount_ > 0 && w.heldAt != kNowhere && gl.restoreTargetCopy(target, copyNumber_)) {
        // Where this scene's commands before the copy's place differ from
        // the last one's, they are drawn again over the copy.
        from = copiedCount_ = w.heldAt;
        if (!empty_box(w.within)) {
            replay(gl, 0, from, &w.within);
            redrawn = true;
        }
    } else {
        copiedCount_ = 0;
    }
    if (w.part >= kLeastCopied && (w.part > from || redrawn)) {
        replay(gl, from, w.part);
        copyNumber_ = gl.saveTargetCopy(target);
        copiedCount_ = copyNumber_ ? w.part : 0;
        from = w.part;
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
    measureBoxes();
    replayWhole(gl);
    // The target now holds more than one scene's draws; the next scene
    // compares with what was held.
    keepAsLast(gl);
    lastValid_ = false;
}

FrameRecord::Likeness FrameRecord::likeLast(GlContext& gl, RECT& changed) const {
    if (!lastValid_ || held_.empty()) return Likeness::Differs;
    SurfaceImpl& target = held_.front().state.target->impl();
    if (target.glContent != lastTargetContent_) return Likeness::Differs;
    if (target.zbuffer && target.zbuffer->impl().glContent != lastZContent_)
        return Likeness::Differs;
    // The scene must not build on what the target held before it: its whole
    // colour and depth are cleared before its first draw.
    if (!clear_whole_first(held_, target)) return Likeness::Differs;
    // Beyond half the target the scene is as cheap drawn whole.
    const Walk w = walkBeside(gl, last_.size());
    if (!w.whole) return Likeness::Differs;
    if (!w.differs) return Likeness::Same;
    changed = w.box;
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
    if (oversized(last_, last_.size())) last_.shrink_to_fit();
}

void FrameRecord::end(GlContext& gl) {
    if (!holding_) return;
    holding_ = false;
    if (held_.empty()) return; // nothing drawn: the target is as it was
    measureBoxes();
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
        replay(gl, 0, held_.size(), &changed);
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
