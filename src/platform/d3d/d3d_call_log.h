#pragma once
// The record of device calls that a recording device keeps (and an OpenGL
// device keeps when asked): every state change, draw and clear in call
// order, with what the call was given and what it answered. Tests read it to
// check the order and number of device calls.

#include "platform/d3d/d3d_types.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

enum class D3DCallKind {
    BeginScene,
    EndScene,
    Clear,
    SetRenderState,
    SetTextureStageState,
    SetTexture,
    SetTransform,
    SetLight,
    LightEnable,
    SetMaterial,
    SetViewport,
    SetClipPlane,
    SetRenderTarget,
    DrawPrimitive,
    DrawIndexedPrimitive,
    DrawPrimitiveVB,
    DrawIndexedPrimitiveVB,
    // Blits and colour fills onto the primary surface: the presented frame.
    PrimaryBlt,
    PrimaryBltFast,
    PrimaryColorFill,
};

// One call. The fields a kind does not use stay 0.
struct D3DCall {
    D3DCallKind kind;
    HRESULT result = D3D_OK;
    // SetRenderState: state and value. SetTextureStageState: stage, state,
    // value. SetTexture: stage and the surface's id (0 none). SetTransform:
    // the transform state. SetLight, LightEnable: the index and (LightEnable)
    // 0 or 1. SetClipPlane: the index. SetRenderTarget: the surface id.
    uint32_t stage = 0;
    uint32_t state = 0;
    uint32_t value = 0;
    // Draws: primitive type, vertex format (the buffer's for VB draws),
    // vertex and index counts, the first vertex (VB draws), and the surface
    // id bound to stage 0 when the draw was made.
    uint32_t primitive = 0;
    uint32_t fvf = 0;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    uint32_t startVertex = 0;
    uint32_t texture0 = 0;
    // Clear: flags, colour, z and the number of rectangles.
    uint32_t flags = 0;
    D3DCOLOR colour = 0;
    float z = 0;
    uint32_t rects = 0;
    // SetViewport, Clear (first rectangle), primary blits (destination).
    RECT rect{};
    // Primary blits: the source surface's id.
    uint32_t source = 0;

    // A short readable form, e.g. "SetRenderState(27, 1)",
    // "DrawPrimitive(4, 0x1c4, 6)", "Clear(0x1, 0xffc0c0c0, 1)".
    std::string text() const;
};

class D3DCallLog {
public:
    void add(const D3DCall& call);
    std::vector<D3DCall> calls() const;
    std::vector<std::string> texts() const;
    size_t count(D3DCallKind kind) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<D3DCall> calls_;
};

} // namespace platform
