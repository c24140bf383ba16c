/*
 * Sets Direct3D device state through caches that remember the last value sent, so that repeated
 * requests cost no device call. Each setter compares with its cache, calls the device and records
 * the new value; without a device the caches are left alone, so the request takes effect when
 * repeated later. When the device state is no longer what the caches say,
 * invalidate_render_state_cache must run before the next setter. Viewports, clears and reading the
 * back buffer are handled here too, without a cache.
 */
#include "render/render_state.h"

#include "render/obj_3d.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/d3d/d3d.h"
#include "render/display_device.h"
#include "render/pcx.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

using namespace platform;

// -1 equals neither on nor off, so the first request gets through. A new switch needs an entry
// here: missing ones would start at 0 and pass for switched off.
int32_t g_renderSwitch[RENDER_SWITCH_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
DirectDrawSurface* g_currentTexture = nullptr;
uint32_t g_zFuncCache = ZFUNC_UNKNOWN;
int32_t g_viewStampCache = -1;
int32_t g_projectionStampCache = -1;
SunLightCache g_sunLightCache;
MaterialCache g_materialCache;
D3DLIGHT7 g_light0;
D3DMATERIAL7 g_material;

double g_lightLevel = 1.0;
LightColour g_lightColour;

// set_viewport writes both records, set_device_viewport only the second. viewport_to_pixels uses
// the first, so a temporary device viewport does not shift its results.
ViewportRecord g_viewport;
ViewportRecord g_deviceViewport;

namespace {

// Takes a value already on the 0 to 255 scale and truncates it; NaN becomes 0.
uint8_t colour_byte(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 255.0) return 255;
    return static_cast<uint8_t>(value);
}

// The device states behind one render switch.
void apply_render_switch(Direct3DDevice* d, int slot, bool on) {
    switch (slot) {
    case RENDER_SWITCH_CULLING:
        d->SetRenderState(D3DRENDERSTATE_CULLMODE, on ? D3DCULL_CW : D3DCULL_NONE);
        break;
    case RENDER_SWITCH_ALPHA_BLEND:
        d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, on ? 1 : 0);
        break;
    case RENDER_SWITCH_ALPHA_TEST:
        // Discards only pixels whose alpha is exactly 0; an alpha of 1 out of 255 still passes.
        if (on) {
            d->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_NOTEQUAL);
            d->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0);
            d->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
        } else {
            d->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
        }
        break;
    case RENDER_SWITCH_VERTEX_ALPHA:
        // The operation is set along with the source because draw_buffer_mesh_2d switches it to a
        // product for its draw.
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, on ? D3DTA_DIFFUSE : D3DTA_TEXTURE);
        break;
    case RENDER_SWITCH_MIPMAP:
        d->SetTextureStageState(0, D3DTSS_MIPFILTER, on ? D3DTFP_POINT : D3DTFP_NONE);
        break;
    case RENDER_SWITCH_LINEAR_FILTER:
        d->SetTextureStageState(0, D3DTSS_MAGFILTER, on ? D3DTFG_LINEAR : D3DTFG_POINT);
        d->SetTextureStageState(0, D3DTSS_MINFILTER, on ? D3DTFN_LINEAR : D3DTFN_POINT);
        break;
    case RENDER_SWITCH_LIGHTING:
        if (on) {
            d->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
            // Light 0 is the one set_sun_light_cached fills. Switching lighting off leaves it
            // enabled, which has no effect until lighting returns.
            d->LightEnable(0, true);
        } else {
            d->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        }
        break;
    case RENDER_SWITCH_Z_TEST:
        d->SetRenderState(D3DRENDERSTATE_ZENABLE, on ? D3DZB_TRUE : D3DZB_FALSE);
        break;
    case RENDER_SWITCH_Z_WRITE:
        d->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, on ? 1 : 0);
        break;
    case RENDER_SWITCH_WRAP:
        d->SetTextureStageState(0, D3DTSS_ADDRESS, on ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
        break;
    default: // slots 10 and 11 drive nothing
        break;
    }
}

// Expects 16 floats in the order of D3DMATRIX and copies them unchanged. It does not check the
// device; its callers do.
void set_matrix(uint32_t transform, const float* values) {
    D3DMATRIX m;
    std::memcpy(m.m, values, sizeof m.m);
    g_d3dDevice->SetTransform(transform, &m);
}

// For a directional light Direct3D ignores range, falloff, attenuation and cone angles; they are
// merely filled with valid values.
void light0_defaults() {
    g_light0 = D3DLIGHT7();
    g_light0.dltType = D3DLIGHT_DIRECTIONAL;
    g_light0.dvRange = std::sqrt(FLT_MAX);
    g_light0.dvFalloff = 0.5f;
    g_light0.dvAttenuation0 = g_light0.dvAttenuation1 = g_light0.dvAttenuation2 = 1.0f;
    g_light0.dvTheta = g_light0.dvPhi = 0.9f;
}

void material_defaults() {
    g_material = D3DMATERIAL7();
    g_material.dcvDiffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    g_material.dcvAmbient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    g_material.dvPower = 1.0f;
}

// With no rectangles given, Direct3D clears the current viewport, not the whole surface, so a
// smaller viewport limits the clear. The depth 1.0 is the farthest value.
void clear_device(uint32_t flags, D3DCOLOR colour) {
    if (g_d3dDevice) g_d3dDevice->Clear(0, nullptr, flags, colour, 1.0f, 0);
}

} // namespace

D3DCOLOR daylight_clear_colour() {
    // 0xC0 is 192, the factor used below, so a light colour of 1.0 in each channel gives this same
    // grey. A channel of 0.5 gives 96.
    if (g_lightLevel >= 1.0) return 0xC0C0C0;
    return (static_cast<uint32_t>(colour_byte(g_lightColour.r * 192.0)) << 16) |
           (static_cast<uint32_t>(colour_byte(g_lightColour.g * 192.0)) << 8) |
           colour_byte(g_lightColour.b * 192.0);
}

void set_render_switch(int slot, int32_t value) {
    if (slot < 0 || slot >= RENDER_SWITCH_COUNT) return;
    // Without a device the value is not cached, otherwise the switch would be taken as set once a
    // device exists.
    if (g_renderSwitch[slot] == value || !g_d3dDevice) return;
    // Only 1 means on. Another value switches off but is cached as given, so 0 and 2 count as
    // different requests.
    apply_render_switch(g_d3dDevice, slot, value == 1);
    g_renderSwitch[slot] = value;
}

void set_texture_cached(TextureWrapper* surface) {
    if (!g_d3dDevice) return;
    if (!surface) {
        // The cache is cleared only when the device accepts the change, so after a failure the
        // next call tries again.
        if (g_currentTexture && SUCCEEDED(g_d3dDevice->SetTexture(0, nullptr)))
            g_currentTexture = nullptr;
        return;
    }
    if (surface->texture != g_currentTexture) bind_texture_surface(surface->texture);
}

// Sends the texture without comparing it with the cache, which set_texture_cached does beforehand.
// The old cache entry stays on failure.
bool bind_texture_surface(DirectDrawSurface* texture) {
    if (!g_d3dDevice || FAILED(g_d3dDevice->SetTexture(0, texture))) return false;
    g_currentTexture = texture;
    return true;
}

void set_zfunc_cached(uint32_t compareFunction) {
    if (compareFunction == g_zFuncCache || !g_d3dDevice) return;
    g_zFuncCache = compareFunction;
    g_d3dDevice->SetRenderState(D3DRENDERSTATE_ZFUNC, compareFunction);
}

// Compares the stamps, not the matrices: a caller that changes a matrix must pass a new stamp or
// the old matrix stays in use. A stamp of -1 equals the emptied cache and would be skipped. A null
// matrix leaves its stamp unchanged, so the next call can still send it.
void set_view_projection_cached(int32_t viewStamp, const float* view, int32_t projectionStamp,
                                const float* projection) {
    if (!g_d3dDevice) return;
    if (projectionStamp != g_projectionStampCache && projection) {
        set_matrix(D3DTRANSFORMSTATE_PROJECTION, projection);
        g_projectionStampCache = projectionStamp;
    }
    if (viewStamp != g_viewStampCache && view) {
        set_matrix(D3DTRANSFORMSTATE_VIEW, view);
        g_viewStampCache = viewStamp;
    }
}

// Sent on each call, as there is no stamp for it.
void set_world_transform(const float* matrix) {
    if (!g_d3dDevice || !matrix) return;
    set_matrix(D3DTRANSFORMSTATE_WORLD, matrix);
}

void set_sun_light_cached(double dx, double dy, double dz, bool tint, double diffuse,
                          double ambient, double ambientAlpha) {
    // Values are narrowed to float before the comparison. A double such as 0.1 differs from its
    // float copy, so comparing it directly would report a change each time.
    SunLightCache wanted;
    wanted.dx = static_cast<float>(dx);
    wanted.dy = static_cast<float>(dy);
    wanted.dz = static_cast<float>(dz);
    wanted.diffuse = static_cast<float>(diffuse);
    wanted.ambient = static_cast<float>(ambient);
    wanted.ambientAlpha = static_cast<float>(ambientAlpha);
    wanted.tint = tint ? 1 : 0;
    wanted.r = static_cast<float>(g_lightColour.r);
    wanted.g = static_cast<float>(g_lightColour.g);
    wanted.b = static_cast<float>(g_lightColour.b);
    const SunLightCache& c = g_sunLightCache;
    // The light colour is part of the comparison although it is not a parameter, so a change of it
    // alone sends the light again.
    bool same = wanted.dx == c.dx && wanted.dy == c.dy && wanted.dz == c.dz &&
                wanted.diffuse == c.diffuse && wanted.ambient == c.ambient &&
                wanted.tint == c.tint && wanted.ambientAlpha == c.ambientAlpha && wanted.r == c.r &&
                wanted.g == c.g && wanted.b == c.b;
    // Without the tint flag the light is set on every call.
    if (tint && same) return;
    if (!g_d3dDevice) return;
    // Stored only once a device is known to exist, so a call without one does not make a later
    // call look like a repeat.
    g_sunLightCache = wanted;

    // A diffuse of 0 means full ambient light, and the ambient argument is then ignored. Otherwise
    // 0.25 moves from diffuse to ambient and both lose 0.01: diffuse 0.75 and ambient 0.25 become
    // 0.49 each.
    double diffuseFactor = 0.0, ambientFactor = 1.0;
    if (wanted.diffuse != 0.0f) {
        diffuseFactor = wanted.diffuse - 0.25 - 0.01;
        ambientFactor = wanted.ambient + 0.25 - 0.01;
    }
    double r = 1.0, g = 1.0, b = 1.0;
    // At full light level, or without the tint, the light stays white whatever g_lightColour
    // holds.
    if (tint && g_lightLevel < 1.0) {
        r = g_lightColour.r;
        g = g_lightColour.g;
        b = g_lightColour.b;
    }
    g_light0.dltType = D3DLIGHT_DIRECTIONAL;
    g_light0.dcvDiffuse =
        D3DCOLORVALUE{static_cast<float>(r * diffuseFactor), static_cast<float>(g * diffuseFactor),
                      static_cast<float>(b * diffuseFactor), 0.0f};
    g_light0.dcvSpecular = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f};
    g_light0.dcvAmbient =
        D3DCOLORVALUE{static_cast<float>(r * ambientFactor), static_cast<float>(g * ambientFactor),
                      static_cast<float>(b * ambientFactor), wanted.ambientAlpha};
    g_light0.dvPosition = D3DVECTOR{0.0f, 0.0f, 0.0f};
    // Direct3D wants the direction in which the light travels, so the vector passed in points
    // towards the light and is negated.
    g_light0.dvDirection = D3DVECTOR{-wanted.dx, -wanted.dy, -wanted.dz};
    g_d3dDevice->SetLight(0, &g_light0);
}

void set_material_cached(int32_t mode, float r, float g, float b) {
    const MaterialCache& c = g_materialCache;
    // The marker is stored as 1.0 with each material sent; a cache with another marker never
    // matches, whatever its colours.
    if (mode == c.mode && r == c.r && g == c.g && b == c.b && c.marker == 1.0f) return;
    if (!g_d3dDevice) return;
    // Mode 0 ignores r, g and b in the material, though a change in them still causes a new send.
    if (mode == 0) {
        g_material.dcvDiffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
        g_material.dcvAmbient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
        g_material.dcvSpecular = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f};
        g_material.dcvEmissive = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f};
    } else if (mode == 1) {
        // With diffuse and ambient at 0 the surface shows the emissive colour alone, independent
        // of the light. The alpha of 1.0 in diffuse is kept.
        g_material.dcvDiffuse = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 1.0f};
        g_material.dcvAmbient = D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f};
        g_material.dcvEmissive = D3DCOLORVALUE{r, g, b, 1.0f};
    }
    g_d3dDevice->SetMaterial(&g_material);
    g_materialCache = MaterialCache{mode, r, g, b, 1.0f};
}

// Makes no device call for the states it forgets. It resets the caches so that later setters send
// their values again.
void invalidate_render_state_cache() {
    for (int32_t& value : g_renderSwitch)
        value = RENDER_SWITCH_UNKNOWN;
    g_currentTexture = nullptr;
    g_zFuncCache = ZFUNC_UNKNOWN;
    g_viewStampCache = -1;
    g_projectionStampCache = -1;
    g_sunLightCache = SunLightCache();
    g_materialCache = MaterialCache();
    // These reset only the local structures; the device receives them with the next SetLight and
    // SetMaterial.
    light0_defaults();
    material_defaults();
    invalidate_clip_plane_cache();
}

void set_viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    g_viewport = ViewportRecord{x, y, width, height, 0.0f, 1.0f};
    set_device_viewport(x, y, width, height);
}

void set_device_viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Recorded even without a device, so the record shows the last request.
    g_deviceViewport = ViewportRecord{x, y, width, height, 0.0f, 1.0f};
    if (!g_d3dDevice) return;
    D3DVIEWPORT7 viewport;
    viewport.dwX = static_cast<uint32_t>(x);
    viewport.dwY = static_cast<uint32_t>(y);
    viewport.dwWidth = static_cast<uint32_t>(width);
    viewport.dwHeight = static_cast<uint32_t>(height);
    viewport.dvMinZ = 0.0f;
    viewport.dvMaxZ = 1.0f;
    g_d3dDevice->SetViewport(&viewport);
}

// Maps -1..1 to the viewport, with ny pointing up and pixel rows counting down. In a 640 x 480
// viewport at 0, 0 the point (0, 0) gives 320.5 and 240.5, truncated to 320 and 240. An nx of 1
// gives 640, one past the last column.
void viewport_to_pixels(int32_t* x, int32_t* y, float nx, float ny) {
    float px = (nx + 1.0f) * 0.5f * static_cast<float>(g_viewport.width) +
               static_cast<float>(g_viewport.x) + 0.5f;
    float py = (1.0f - ny) * 0.5f * static_cast<float>(g_viewport.height) +
               static_cast<float>(g_viewport.y) + 0.5f;
    if (x) *x = static_cast<int32_t>(px);
    if (y) *y = static_cast<int32_t>(py);
}

void clear_back_buffer(bool coloured) {
    clear_device(D3DCLEAR_TARGET, coloured ? daylight_clear_colour() : 0);
}

void clear_depth_buffer() {
    clear_device(D3DCLEAR_ZBUFFER, 0);
}

// After true the caller must call unlock_back_buffer and may not use the pixels afterwards. Rows
// are pitch bytes apart, which can be more than the width needs. The outputs are untouched on
// failure, and each may be null.
bool lock_back_buffer(void** pixels, int32_t* pitch, int32_t* width, int32_t* height) {
    if (!g_backBuffer) return false;
    DDSURFACEDESC2 desc;
    if (FAILED(g_backBuffer->Lock(nullptr, &desc, DDLOCK_READONLY | DDLOCK_WAIT | DDLOCK_NOSYSLOCK,
                                  nullptr)))
        return false;
    if (pixels) *pixels = desc.lpSurface;
    if (pitch) *pitch = desc.lPitch;
    if (width) *width = static_cast<int32_t>(desc.dwWidth);
    if (height) *height = static_cast<int32_t>(desc.dwHeight);
    return true;
}

void unlock_back_buffer() {
    if (g_backBuffer) g_backBuffer->Unlock(nullptr);
}

TextureWrapper* grab_back_buffer() {
    void* pixels = nullptr;
    int32_t pitch = 0, width = 0, height = 0;
    if (!lock_back_buffer(&pixels, &pitch, &width, &height)) return nullptr;
    pcx* image = new pcx();
    int made = image->make_from_rows(pixels, pitch, width, height);
    // Comes before the result is checked, so the back buffer is unlocked on both paths, and only
    // after the rows have been read.
    unlock_back_buffer();
    if (made != 0) {
        delete image;
        return nullptr;
    }
    image->make_opaque();
    TextureWrapper* surface = SurfaceHandler::load("", image, 0, 0, 0, 1, 1, 1);
    if (!surface) {
        // While no wrapper exists the image still belongs to this function; after success it is
        // left to the wrapper, with ownsPicture set.
        delete image;
        return nullptr;
    }
    surface->ownsPicture = 1;
    return surface;
}
