/*
 * Keeps a growing list of device calls and turns them into short text lines. Writers append call
 * records under a mutex. Readers take the same mutex and get copies or a count, so a result stays
 * as it was while later calls are added. The text is built from a record's fields only when asked
 * for, not when the call is added.
 */
#include "platform/d3d/d3d_call_log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

// The result, the texture bound to stage 0 and the rectangle count are left out, so calls that
// differ only there give equal text.
std::string D3DCall::text() const {
    // The longest form, four numbers of up to ten digits after a call name, fits well within this;
    // snprintf would cut a longer one short.
    char buf[160];
    switch (kind) {
    case D3DCallKind::BeginScene:
        return "BeginScene";
    case D3DCallKind::EndScene:
        return "EndScene";
    case D3DCallKind::Clear:
        std::snprintf(buf, sizeof buf, "Clear(0x%x, 0x%08x, %g)", flags, colour,
                      static_cast<double>(z));
        break;
    case D3DCallKind::SetRenderState:
        std::snprintf(buf, sizeof buf, "SetRenderState(%u, %u)", state, value);
        break;
    case D3DCallKind::SetTextureStageState:
        std::snprintf(buf, sizeof buf, "SetTextureStageState(%u, %u, %u)", stage, state, value);
        break;
    case D3DCallKind::SetTexture:
        std::snprintf(buf, sizeof buf, "SetTexture(%u, #%u)", stage, value);
        break;
    case D3DCallKind::SetTransform:
        std::snprintf(buf, sizeof buf, "SetTransform(%u)", state);
        break;
    case D3DCallKind::SetLight:
        std::snprintf(buf, sizeof buf, "SetLight(%u)", state);
        break;
    case D3DCallKind::LightEnable:
        std::snprintf(buf, sizeof buf, "LightEnable(%u, %u)", state, value);
        break;
    case D3DCallKind::SetMaterial:
        return "SetMaterial";
    case D3DCallKind::SetViewport:
        // Prints width and height, where the blits below print corners: a rect of 10, 20, 650, 500
        // gives "SetViewport(10, 20, 640, 480)".
        std::snprintf(buf, sizeof buf, "SetViewport(%d, %d, %d, %d)", rect.left, rect.top,
                      rect.right - rect.left, rect.bottom - rect.top);
        break;
    case D3DCallKind::SetClipPlane:
        std::snprintf(buf, sizeof buf, "SetClipPlane(%u)", state);
        break;
    case D3DCallKind::SetRenderTarget:
        std::snprintf(buf, sizeof buf, "SetRenderTarget(#%u)", value);
        break;
    case D3DCallKind::DrawPrimitive:
        std::snprintf(buf, sizeof buf, "DrawPrimitive(%u, 0x%x, %u)", primitive, fvf, vertices);
        break;
    case D3DCallKind::DrawIndexedPrimitive:
        std::snprintf(buf, sizeof buf, "DrawIndexedPrimitive(%u, 0x%x, %u, %u)", primitive, fvf,
                      vertices, indices);
        break;
    case D3DCallKind::DrawPrimitiveVB:
        // The second number is the first vertex, not the vertex format as in the draws without a
        // buffer.
        std::snprintf(buf, sizeof buf, "DrawPrimitiveVB(%u, %u, %u)", primitive, startVertex,
                      vertices);
        break;
    case D3DCallKind::DrawIndexedPrimitiveVB:
        std::snprintf(buf, sizeof buf, "DrawIndexedPrimitiveVB(%u, %u, %u, %u)", primitive,
                      startVertex, vertices, indices);
        break;
    case D3DCallKind::PrimaryBlt:
        std::snprintf(buf, sizeof buf, "PrimaryBlt(#%u -> %d, %d, %d, %d)", source, rect.left,
                      rect.top, rect.right, rect.bottom);
        break;
    case D3DCallKind::PrimaryBltFast:
        std::snprintf(buf, sizeof buf, "PrimaryBltFast(#%u -> %d, %d)", source, rect.left,
                      rect.top);
        break;
    case D3DCallKind::PrimaryColorFill:
        // Six digits is the least width: a colour with its top byte set prints eight.
        std::snprintf(buf, sizeof buf, "PrimaryColorFill(0x%06x -> %d, %d, %d, %d)", colour,
                      rect.left, rect.top, rect.right, rect.bottom);
        break;
    default:
        // Returns directly, since buf has not been filled here.
        return "?";
    }
    return buf;
}

void D3DCallLog::add(const D3DCall& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
}

std::vector<D3DCall> D3DCallLog::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The copy is made before the lock is released.
    return calls_;
}

std::vector<std::string> D3DCallLog::texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(calls_.size());
    // The mutex is not recursive; text() can be called under it because it takes no lock.
    for (const D3DCall& c : calls_)
        out.push_back(c.text());
    return out;
}

size_t D3DCallLog::count(D3DCallKind kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(),
                                             [kind](const D3DCall& c) { return c.kind == kind; }));
}

void D3DCallLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

} // namespace platform
