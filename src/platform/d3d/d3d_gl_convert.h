#pragma once
// The one place where Direct3D's conventions become OpenGL's: matrices and
// handedness, depth range, pixel centres and pre-transformed vertices,
// viewport and Clear limits, culling, world-space lights and clip planes,
// pixel formats, and the row order of render targets and of the window.
// (Texture stages, which hold no such convention, are d3d_gl_stages.)
// Inside the d3d layer only.

#include "platform/d3d/d3d_internal.h"
#include "platform/d3d/gl_functions.h"

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform {

class GlContext;
struct WindowOp;

// ---- shared with the recording backend (no OpenGL) ----

// 0xAARRGGBB as red, green, blue and alpha from 0 to 1.
void colour_floats(D3DCOLOR colour, float out[4]);
void colour_floats(const D3DCOLORVALUE& colour, float out[4]);

// The rectangles a Clear touches: the viewport (count 0) or each given
// rectangle cut to the viewport and the target; empty ones are dropped.
std::vector<RECT> clear_rects(const D3DVIEWPORT7& viewport, uint32_t targetWidth,
                              uint32_t targetHeight, uint32_t count, const D3DRECT* rects);
// A colour as a pixel of the format, channels cut to their width (as
// Direct3D fills do).
uint32_t colour_to_pixel(D3DCOLOR colour, PixelKind kind);
// Fills the rectangles of a surface's memory with a pixel value.
void fill_memory(SurfaceImpl& surface, const std::vector<RECT>& rects, uint32_t pixel);
// A rectangle on the primary (screen coordinates) as window pixels from the
// top-left of the window's drawable, cut to the drawable; false when
// nothing of it is left.
bool screen_rect_to_window(SDL_Window* window, const RECT& screen, RECT& out);

// ---- OpenGL ----

struct GlTextureFormat {
    GLenum internal = 0, format = 0, type = 0;
};
GlTextureFormat gl_texture_format(PixelKind kind, bool rgb565Internal);
GLenum gl_depth_format(uint32_t zDepth);

HRESULT gl_clear(GlContext& gl, const DeviceState& state, SurfaceImpl& target, uint32_t count,
                 const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z);
HRESULT gl_draw(GlContext& gl, const DeviceState& state, SurfaceImpl& target,
                const DrawRequest& draw);

// Render-target pixels to and from the surface's memory (rows from the top).
HRESULT gl_read_target(GlContext& gl, SurfaceImpl& target);
HRESULT gl_write_target(GlContext& gl, SurfaceImpl& target);

// Onto the window: a part of a render target stretched into a window
// rectangle, and a filled window rectangle (0x00RRGGBB).
HRESULT gl_blit_to_window(GlContext& gl, SurfaceImpl& source, const RECT& sourceRect,
                          const RECT& windowRect);
HRESULT gl_fill_window(GlContext& gl, const RECT& windowRect, uint32_t colour);
// Carries out a blit or fill that the context held back.
HRESULT gl_draw_window_op(GlContext& gl, const WindowOp& op);
HRESULT gl_read_window(GlContext& gl, std::vector<uint32_t>& pixels, int& width, int& height);

} // namespace platform
