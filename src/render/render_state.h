#pragma once
// The render-state caches in front of the device (a state is set only when
// the wanted value differs from the cached one; a reset value forces the next
// set), the viewport, the clear and the back-buffer capture. Main thread
// only. The caches are never updated while there is no device, so nothing
// is lost while it is down; they are reset after every device re-creation.

#include <cstdint>

#include "platform/d3d/d3d_types.h"

namespace platform {
class DirectDrawSurface;
}
class TextureWrapper;

// ---- render switches ----

// Slots of set_render_switch; value 1 is on, any other value off. Other code
// reads and writes g_renderSwitch directly with the same meaning (compare
// with 1, set the device state, store the value).
constexpr int RENDER_SWITCH_CULLING = 0;       // cull clockwise / none
constexpr int RENDER_SWITCH_ALPHA_BLEND = 1;   // alpha blending
constexpr int RENDER_SWITCH_ALPHA_TEST = 2;    // alpha test: not-equal 0
constexpr int RENDER_SWITCH_VERTEX_ALPHA = 3;  // stage 0 alpha from the vertex / the texture
constexpr int RENDER_SWITCH_MIPMAP = 4;        // stage 0 mip filter point / none
constexpr int RENDER_SWITCH_LINEAR_FILTER = 5; // stage 0 filters linear / point
constexpr int RENDER_SWITCH_LIGHTING = 6;      // lighting with light 0 / off
constexpr int RENDER_SWITCH_Z_TEST = 7;
constexpr int RENDER_SWITCH_Z_WRITE = 8;
constexpr int RENDER_SWITCH_WRAP = 9; // stage 0 address wrap / clamp
// Slots 10 and 11 are stored but drive nothing.
constexpr int RENDER_SWITCH_COUNT = 12;
constexpr int32_t RENDER_SWITCH_UNKNOWN = -1;

extern int32_t g_renderSwitch[RENDER_SWITCH_COUNT];

// ---- other caches ----

// The texture of stage 0 (null: none bound).
extern platform::DirectDrawSurface* g_currentTexture;
constexpr uint32_t ZFUNC_UNKNOWN = 0x7FFFFFFF;
extern uint32_t g_zFuncCache;
// The change stamps of the view and projection last set (-1 none).
extern int32_t g_viewStampCache;
extern int32_t g_projectionStampCache;

// The inputs of the sun light last set.
struct SunLightCache {
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    float diffuse = -100.0f, ambient = -100.0f, ambientAlpha = 1.0f;
    uint8_t tint = 0;
    float r = -10.0f, g = -10.0f, b = -10.0f; // the daylight colour at the last set
};
extern SunLightCache g_sunLightCache;

// The inputs of the material last set.
struct MaterialCache {
    int32_t mode = -1;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    float marker = 0.0f; // 1.0 once a material was set
};
extern MaterialCache g_materialCache;

// The light 0 and material records kept for the device.
extern platform::D3DLIGHT7 g_light0;
extern platform::D3DMATERIAL7 g_material;

// ---- daylight ----

// The scene light, written by the game session and read by the renderer:
// the daylight level (1.0 full day) and its colour (each 0..1).
struct LightColour {
    double r = 1.0, g = 1.0, b = 1.0;
};
extern double g_lightLevel;
extern LightColour g_lightColour;

// The clear colour of a coloured clear: the daylight colour (each component
// x 192) when the daylight level is below 1.0, else grey 0xC0C0C0.
platform::D3DCOLOR daylight_clear_colour();

// ---- caches ----

// Nothing when the value equals the cached one or there is no device.
void set_render_switch(int slot, int32_t value);
// Null unbinds stage 0 (only when a texture is bound); a surface binds its
// texture only when it is not the current one.
void set_texture_cached(TextureWrapper* surface);
// Binds a texture to stage 0 and records it when the device accepts it (the
// caller has compared already). True when accepted.
bool bind_texture_surface(platform::DirectDrawSurface* texture);
void set_zfunc_cached(uint32_t compareFunction);
// Matrices are 16 reals, row after row; null skips that transform. Each is
// set only when its stamp differs from the cached one.
void set_view_projection_cached(int32_t viewStamp, const float* view, int32_t projectionStamp,
                                const float* projection);
// No cache.
void set_world_transform(const float* matrix);
// Light 0 as the sun: direction (dx, dy, dz), whether it takes the daylight
// colour, diffuse and ambient levels and the ambient alpha. Without the tint
// flag it is set on every call.
void set_sun_light_cached(double dx, double dy, double dz, bool tint, double diffuse,
                          double ambient, double ambientAlpha);
// Mode 0: white material; mode 1: black with the emissive colour (r, g, b).
void set_material_cached(int32_t mode, float r, float g, float b);
// Every cache to its reset value, the light and material records to their
// defaults. Called at start-up and after every device re-creation.
void invalidate_render_state_cache();

// ---- viewport, clear and capture ----

// A viewport rectangle with its depth range.
struct ViewportRecord {
    int32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};
// The current viewport: the 2D clip rectangle of several screens, which may
// save and restore it.
extern ViewportRecord g_viewport;
// The record last handed to the device.
extern ViewportRecord g_deviceViewport;

// Both records and the device.
void set_viewport(int32_t x, int32_t y, int32_t width, int32_t height);
// The device and its record only; g_viewport stays as it was.
void set_device_viewport(int32_t x, int32_t y, int32_t width, int32_t height);
// Normalised device coordinates (-1..1, y up) to pixels of g_viewport.
void viewport_to_pixels(int32_t* x, int32_t* y, float nx, float ny);
// Clears the render target (not z) inside the viewport: coloured gives the
// daylight colour or grey, else black.
void clear_back_buffer(bool coloured);
// Clears the depth buffer to 1.0 inside the viewport, the colour untouched.
void clear_depth_buffer();
// Locks the back buffer read-only (waiting); the caller unlocks it with
// unlock_back_buffer. False when there is no back buffer or the lock fails.
bool lock_back_buffer(void** pixels, int32_t* pitch, int32_t* width, int32_t* height);
void unlock_back_buffer();
// A cached surface holding a copy of the back buffer (it owns its image);
// null when the back buffer cannot be locked.
TextureWrapper* grab_back_buffer();
