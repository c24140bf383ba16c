#pragma once
// Texture stages of the device on OpenGL's texture units. Inside the d3d
// layer only; render thread with the context current.

#include "platform/d3d/d3d_internal.h"

#include <cstdint>

namespace platform {

class GlContext;

// Binds the drawn stages' textures (white for a stage without one, uploading
// what changed), samplers and combiners; returns the number of stages on.
uint32_t gl_apply_stages(GlContext& ctx, const DeviceState& state);
void gl_set_unit_enabled(GlContext& ctx, uint32_t unit, bool on);

} // namespace platform
