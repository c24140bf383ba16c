// obj_3d: drawing from render data. Every device state goes through the
// render-state caches, so consecutive models with the same switches repeat
// no state change; the world transform is set for every model.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d/d3d.h"

#include "core/program_state.h"
#include "render/camera.h"
#include "render/display_device.h"
#include "render/matrix.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/render_state.h"
#include "render/texture_wrapper.h"

namespace {

// The user clip plane 0 last set and the enable state, for the device they
// were set on (a new device starts unknown).
struct ClipPlaneCache {
    const void* device = nullptr;
    bool planeKnown = false;
    float plane[4] = {};
    int32_t enabled = -1; // -1 unknown
};
ClipPlaneCache g_clipPlaneCache;

void check_clip_device() {
    // Everything remembered belongs to one device. When the pointer differs, plane and enable
    // state both become unknown, so the next call sends them again.
    if (g_clipPlaneCache.device != g_d3dDevice) {
        g_clipPlaneCache = ClipPlaneCache();
        g_clipPlaneCache.device = g_d3dDevice;
    }
}

void set_clip_plane_cached(const float plane[4]) {
    if (!g_d3dDevice) return;
    check_clip_device();
    ClipPlaneCache& c = g_clipPlaneCache;
    // The comparison is bytewise, so 0.0 and -0.0 count as different. That costs a repeated call,
    // never a missed one.
    if (!c.planeKnown || std::memcmp(c.plane, plane, sizeof c.plane) != 0) {
        g_d3dDevice->SetClipPlane(0, plane);
        std::memcpy(c.plane, plane, sizeof c.plane);
        c.planeKnown = true;
    }
    // Plane and enable state are remembered apart. Disabling keeps the plane, so a later model
    // with the same clip height only has to switch clipping on again. The value 1 is a bit mask
    // with bit 0 for plane 0.
    if (c.enabled != 1) {
        g_d3dDevice->SetRenderState(platform::D3DRENDERSTATE_CLIPPLANEENABLE, 1);
        c.enabled = 1;
    }
}

void disable_clip_planes_cached() {
    if (!g_d3dDevice) return;
    check_clip_device();
    // The unknown state -1 also differs from 0, so the first call after a reset reaches the
    // device.
    if (g_clipPlaneCache.enabled != 0) {
        g_d3dDevice->SetRenderState(platform::D3DRENDERSTATE_CLIPPLANEENABLE, 0);
        g_clipPlaneCache.enabled = 0;
    }
}

// Linear filter, blending, mip filter point, alpha test of each render mode.
const int32_t* render_mode_switches(int32_t mode) {
    static const int32_t kSwitches[5][4] = {
        {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}};
    return kSwitches[mode >= 0 && mode <= 4 ? mode : 0];
}

void set_render_mode_switches(int32_t mode) {
    const int32_t* s = render_mode_switches(mode);
    set_render_switch(RENDER_SWITCH_LINEAR_FILTER, s[0]);
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, s[1]);
    set_render_switch(RENDER_SWITCH_MIPMAP, s[2]);
    set_render_switch(RENDER_SWITCH_ALPHA_TEST, s[3]);
}

// The mode's blending and alpha test for a texture slot. Without vertex
// alpha the alpha drawn is the texture's: where every pixel of a texture
// drawn from its first level only is opaque, the test passes everything and
// the blend gives the source itself, so both are left off and the pixels are
// the same at less cost.
void set_slot_alpha_switches(int32_t mode, TextureWrapper* texture) {
    const int32_t* s = render_mode_switches(mode);
    // Only modes 1, 2 and 4 can qualify: mode 0 has nothing to switch off, and mode 3 uses mip
    // levels. A slot without a surface keeps the mode's switches.
    const bool off = obj_3d::opaqueSlotsUnblended && (s[1] || s[3]) && !s[2] && texture &&
                     texture->opaque();
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, off ? 0 : s[1]);
    set_render_switch(RENDER_SWITCH_ALPHA_TEST, off ? 0 : s[3]);
}

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

// Unlike check_clip_device this forgets the state even when the device pointer is unchanged, which
// a pointer comparison could not notice.
void invalidate_clip_plane_cache() {
    g_clipPlaneCache = ClipPlaneCache();
    g_clipPlaneCache.device = g_d3dDevice;
}

void obj_3d::compute_world_matrix(int32_t x, int32_t y, int32_t z, const float* extra, double a1,
                                  double a2, double a3, float* out) {
    // A parent matrix replaces position, angles, both extra matrices and the scale; only
    // postMatrix still applies. This branch writes out and leaves worldMatrix as it was.
    if (parentMatrix) {
        if (postFlag)
            matrix_multiply(out, parentMatrix, postMatrix);
        else
            matrix_copy(out, parentMatrix);
        return;
    }
    float w[16];
    matrix_copy(w, kIdentity);
    // The factor is 1/180, so degrees are passed as fractions of a half turn: 90 becomes 0.5.
    matrix_from_position_angles(w, nullptr, static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(z), static_cast<float>(a1) * 0.0055555557f,
                                static_cast<float>(a2) * 0.0055555557f,
                                static_cast<float>(a3) * 0.0055555557f, axisOrder);
    // With row vectors the left factor acts first, so each later step that multiplies from the
    // left reaches the vertex earlier. A vertex passes through the scale, extraMatrix, extra, the
    // placement and then postMatrix. Reordering these lines changes the result. The calls also
    // rely on matrix_multiply accepting its output as an operand.
    if (extra) matrix_multiply(w, extra, w);
    if (extraFlag) matrix_multiply(w, extraMatrix, w);
    if (scaleFlag) {
        const float s[16] = {scaleX, 0, 0, 0, 0, scaleY, 0, 0, 0, 0, scaleZ, 0, 0, 0, 0, 1};
        matrix_multiply(w, s, w);
    }
    if (postFlag) matrix_multiply(w, w, postMatrix);
    // The kept copy is what get_screen_matrix and get_vertex_screen_position read later.
    matrix_copy(worldMatrix, w);
    matrix_copy(out, w);
}

void obj_3d::load_world_transform(int32_t x, int32_t y, int32_t z, const float* extra, double a1,
                                  double a2, double a3) {
    float w[16];
    // The global set_world_transform below needs its scope prefix, because inside the class the
    // plain name finds the member function instead.
    compute_world_matrix(x, y, z, extra, a1, a2, a3, w);
    ::set_world_transform(w);
}

int obj_3d::draw(int32_t x, int32_t y, int32_t z, const float* extra, double a1, double a2,
                 double a3) {
    // The depth and light states are lambdas because the instance loop has to set them again after
    // lines were drawn.
    auto depth_states = [&] {
        if (zTest) {
            set_zfunc_cached(static_cast<uint32_t>(zCompare));
            set_render_switch(RENDER_SWITCH_Z_TEST, 1);
        } else {
            set_render_switch(RENDER_SWITCH_Z_TEST, 0);
        }
        set_render_switch(RENDER_SWITCH_Z_WRITE, zWrite ? 1 : 0);
    };
    depth_states();
    load_world_transform(x, y, z, extra, a1, a2, a3);

    if (viewCamera)
        set_view_projection_cached(viewCamera->viewStamp, &viewCamera->view.m[0][0],
                                   viewCamera->projectionStamp, &viewCamera->projection.m[0][0]);

    if (clipByHeight) {
        // Points with clipDirection * y + clipHeight >= 0 are kept. With direction -1 and height
        // 50, y = 30 gives 20 and stays, while y = 80 gives -30 and is cut. Direction 1 with the
        // same height keeps y >= -50.
        const float plane[4] = {0.0f, clipDirection, 0.0f, static_cast<float>(clipHeight)};
        set_clip_plane_cached(plane);
    } else {
        // An earlier model may have left the plane on, so not clipping has to be set as well.
        disable_clip_planes_cached();
    }

    auto light_states = [&] {
        if (ownLight) {
            set_render_switch(RENDER_SWITCH_LIGHTING, 1);
            set_sun_light_cached(lightDirection[0], lightDirection[1], lightDirection[2], lit != 0,
                                 diffuseLevel, ambientLevel, lightAlpha);
        } else if (lit) {
            set_render_switch(RENDER_SWITCH_LIGHTING, 1);
            // Diffuse 0 and ambient 1 light all faces evenly, so the direction given here does not
            // shade them.
            set_sun_light_cached(0.0, -1.0, 0.0, true, 0.0, 1.0, lightAlpha);
        } else {
            set_render_switch(RENDER_SWITCH_LIGHTING, 0);
        }
        // Line drawing leaves another material set, so the faces' material is set again for every
        // draw.
        set_material_cached(0, 0.0f, 0.0f, 0.0f);
    };
    light_states();

    const int32_t slots = textureSlotCount < OBJ_MAX_TEXTURES ? textureSlotCount : OBJ_MAX_TEXTURES;
    auto surface_of = [&](int32_t slot) {
        return slot < heldSurfaceCount ? heldSurfaces[slot] : nullptr;
    };
    auto draw_pass = [&](const int32_t* handles, const int32_t* counts,
                         const int32_t(*groupEnds)[OBJ_FACE_GROUPS]) {
        for (int32_t slot = 0; slot < slots; ++slot) {
            if (counts[slot] <= 0 || !g_inScene) continue;
            // A triangle list has a multiple of three indices, so a count of 4 can only be a quad
            // stored as a strip.
            const int32_t type = counts[slot] == 4 ? BUFFER_TRIANGLE_STRIP : 0;
            // Set for each slot, since an opaque slot before this one may have switched blending
            // and alpha test off.
            set_slot_alpha_switches(renderMode, surface_of(slot));
            // Bit 0 is masked out because group 0 is always drawn; a mask of just 1 still draws
            // the whole buffer in one call.
            if (!(skippedGroups & ~1u)) {
                set_texture_cached(surface_of(slot));
                draw_indexed_buffers(vertexHandle, handles[slot], counts[slot], type);
                continue;
            }
            // The groups drawn, each run of them in one draw.
            const int32_t* ends = groupEnds[slot];
            // start is where the current run begins and from is the end of the last group passed.
            // With three groups ending at 30, 60 and 90 and group 1 skipped, the loop draws 30
            // indices from 0, moves start to 60, then draws 30 from 60. The extra step past the
            // last group draws the final run.
            int32_t from = 0, start = 0;
            for (int g = 0; g <= OBJ_FACE_GROUPS; ++g) {
                const bool skipped = g < OBJ_FACE_GROUPS && g > 0 && (skippedGroups >> g & 1u);
                if (g == OBJ_FACE_GROUPS || skipped) {
                    // False for empty groups and for a skipped group directly after another, so no
                    // draw of zero indices is sent.
                    if (from > start) {
                        set_texture_cached(surface_of(slot));
                        draw_indexed_buffers(vertexHandle, handles[slot], from - start, type,
                                             start);
                    }
                    if (g < OBJ_FACE_GROUPS) start = ends[g];
                }
                if (g < OBJ_FACE_GROUPS) from = ends[g];
            }
        }
    };
    // An instanced draw repeats the geometry with each instance's matrix;
    // the state caches make every repeat after the first free of changes.
    if (instanceHandle == -1) {
        draw_geometry(draw_pass);
        return 0;
    }
    const render_buffer* instances = render_handle_lookup(instanceHandle);
    if (!instances || !instances->data) return 0;
    // The count is capped by what the buffer holds: at 64 bytes a matrix, 640 bytes give at most
    // 10 instances even if instanceCount is 12.
    const int32_t n = std::min(instanceCount, instances->size / OBJ_INSTANCE_BYTES);
    // Instance matrices go to the device only; worldMatrix keeps the placement passed to draw.
    for (int32_t i = 0; i < n; ++i) {
        // The lines of the instance before may have changed these.
        if (i > 0) {
            depth_states();
            light_states();
        }
        ::set_world_transform(reinterpret_cast<const float*>(
            instances->data + static_cast<size_t>(i) * OBJ_INSTANCE_BYTES));
        draw_geometry(draw_pass);
    }
    return 0;
}

template <class Pass> void obj_3d::draw_geometry(Pass& draw_pass) {
    set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 0);
    set_render_switch(RENDER_SWITCH_WRAP, textureWrap ? 1 : 0);
    // Filter and mip switches hold for the whole mesh; draw_pass then adjusts only blending and
    // alpha test per slot.
    set_render_mode_switches(renderMode);
    // With a total of 0 the pass has nothing to draw, so the culling switch is left alone.
    if (oneSidedTotal > 0) set_render_switch(RENDER_SWITCH_CULLING, 1);
    draw_pass(oneSidedHandles, oneSidedCounts, oneSidedGroupEnds);
    if (twoSidedTotal > 0) set_render_switch(RENDER_SWITCH_CULLING, 0);
    draw_pass(twoSidedHandles, twoSidedCounts, twoSidedGroupEnds);

    const bool segments = drawLineSegments && lineSegmentHandle != -1;
    // The last slot may have left blending or alpha test on, and lighting may be off. Lines take
    // their colour from the material, which counts only while lighting is on.
    if (edgeLineHandle != -1 || segments) {
        set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 0);
        set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 0);
        set_render_switch(RENDER_SWITCH_ALPHA_TEST, 0);
        set_render_switch(RENDER_SWITCH_LIGHTING, 1);
        set_render_switch(RENDER_SWITCH_WRAP, textureWrap ? 1 : 0);
        set_material_cached(1, 0.0f, 0.0f, 0.0f);
    }
    if (edgeLineHandle != -1) {
        set_texture_cached(nullptr);
        draw_indexed_buffers(vertexHandle, edgeLineHandle, edgeLineCount, BUFFER_LINE_LIST);
    }
    if (segments) {
        // This replaces the model's own z test setting, one reason the instance loop repeats
        // depth_states.
        set_render_switch(RENDER_SWITCH_Z_TEST, lineZTest ? 1 : 0);
        set_render_switch(RENDER_SWITCH_LIGHTING, 1);
        if (lineSegmentCount > 0) {
            // One material serves all segments, so the first segment's colour is used for the
            // whole buffer.
            const int32_t c = lineSegments[0].colour;
            // Expands RGB565 to 8-bit channels with the low bits left 0: 0xFFFF gives 248, 252,
            // 248. The masks also drop anything above the low 16 bits.
            double r = (c >> 8) & 0xF8, g = (c >> 3) & 0xFC, b = (c << 3) & 0xFF;
            if (lit) {
                r *= g_lightColour.r;
                g *= g_lightColour.g;
                b *= g_lightColour.b;
            }
            set_material_cached(1, static_cast<float>(r * 0.003921569),
                                static_cast<float>(g * 0.003921569),
                                static_cast<float>(b * 0.003921569));
        }
        set_texture_cached(nullptr);
        draw_indexed_buffers(vertexHandle, lineSegmentHandle, lineSegmentIndexCount,
                             BUFFER_LINE_LIST);
    }
}

bool light_direction_normalised(const int32_t* light, double out[3]) {
    if (!light) return false;
    // Doubles keep the squares from overflowing: 100000 squared no longer fits an int32. As an
    // example, (0, -300, 400) has length 500 and gives (0, -0.6, 0.8).
    const double x = light[0], y = light[1], z = light[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0)) return false;
    out[0] = x / length;
    out[1] = y / length;
    out[2] = z / length;
    return true;
}

int obj_3d::draw_lit(int32_t x, int32_t y, int32_t z, const int32_t* direction, double a1,
                     double a2, double a3) {
    // A zero vector has no direction: the last one stays.
    light_direction_normalised(direction, lightDirection);
    // The direction has been stored by now even if nothing is drawn, so a later draw uses it.
    if (!renderDataPresent) return 0;
    return draw(x, y, z, nullptr, a1, a2, a3);
}

void obj_3d::get_world_matrix(float* out) const {
    matrix_copy(out, worldMatrix);
}

void obj_3d::get_screen_matrix(float* out) const {
    if (viewCamera)
        matrix_multiply3(out, worldMatrix, &viewCamera->view.m[0][0],
                         &viewCamera->projection.m[0][0]);
    else
        matrix_copy(out, worldMatrix);
}

int obj_3d::get_vertex_screen_position(int32_t index, int32_t* x, int32_t* y, int32_t* z) const {
    // In an empty model -1 stays -1 and is refused by the next line. Wherever 0 is returned, the
    // outputs are untouched.
    if (index == -1) index = vertexCount - 1;
    if (index < 0 || index >= vertexCount) return 0;
    if (renderDataPresent) {
        float m[16];
        // Uses the placement last kept in worldMatrix, so the model must have been placed for the
        // current view first.
        get_screen_matrix(m);
        const float v[4] = {static_cast<float>(vertices[index].x),
                            static_cast<float>(vertices[index].y),
                            static_cast<float>(vertices[index].z), 1.0f};
        float r[4];
        // Row vector times row-major matrix: the translation sits in elements 12 to 14 and v[3] =
        // 1 lets it count.
        for (int col = 0; col < 4; ++col)
            r[col] = v[0] * m[col] + v[1] * m[4 + col] + v[2] * m[8 + col] + v[3] * m[12 + col];
        // A point at or behind the eye has no screen position.
        if (!(r[3] > 0.0f)) return 0;
        int32_t px = 0, py = 0;
        // Dividing by w gives viewport coordinates, which are then turned into pixels.
        viewport_to_pixels(&px, &py, r[0] / r[3], r[1] / r[3]);
        if (x) *x = px;
        if (y) *y = py;
        if (z) *z = 0;
        return 1;
    }
    // These points are as old as the last transform_and_project call, which has to come first.
    if (x) *x = screenPoints[index].x;
    if (y) *y = screenPoints[index].y;
    if (z) *z = screenPoints[index].z;
    return 1;
}
