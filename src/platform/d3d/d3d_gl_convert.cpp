// Direct3D 7 conventions on OpenGL 2.1, in one place:
// - Render targets are framebuffers whose memory row 0 is the top row, so
//   OpenGL window coordinates of a render target equal Direct3D's screen
//   coordinates numerically (y runs down the rows). The window's own
//   framebuffer is bottom-up; blits to it flip.
// - Direct3D puts pixel centres at whole coordinates, OpenGL at halves:
//   every position is moved by half a pixel, so coverage and interpolation
//   land on the same pixels.
// - Matrices are row-major for row vectors (v x M). Handed to OpenGL as
//   they are, OpenGL reads them as the transposes it needs for column
//   vectors, so World x View is the modelview and Projection x F the
//   projection, where F flips y for the top-down rows, adds the half-pixel
//   shift and maps Direct3D's depth 0..1 onto OpenGL's -1..1.
// - Pre-transformed vertices (x, y in pixels, z 0..1, 1/w) become clip
//   coordinates (x, y, z, 1) / rhw under a projection from target pixels.
// - Because y runs down the rows, a triangle clockwise on Direct3D's screen
//   is counter-clockwise to OpenGL.
// - Lights and user clip planes are given in world space: they are set
//   while the modelview holds only the view matrix.
// - Clear and every draw are limited to the viewport (scissor).

#include "platform/d3d/d3d_gl_convert.h"

#include "platform/d3d/d3d_gl_context.h"
#include "platform/d3d/d3d_gl_stages.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

using Mat = float[4][4];

// The target's OpenGL pixels (and those of its z-buffer) are about to change.
void note_target_written(SurfaceImpl& target, bool depth) {
    // gl_read_target compares this counter with memoryContent: once it has moved on, the surface's
    // memory counts as stale and is read back before use.
    ++target.glContent;
    // The z-buffer is a surface of its own with its own counter. A target without one has nothing
    // further to mark.
    if (depth && target.zbuffer) ++target.zbuffer->impl().glContent;
}

// out = a x b for row vectors (a applies first).
void multiply(const Mat& a, const Mat& b, Mat& out) {
    // The product is built in a local matrix, so out may be the same matrix as a or b.
    Mat r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[i][k] * b[k][j];
            r[i][j] = sum;
        }
    std::memcpy(out, r, sizeof r);
}

// Leaves mode as the current matrix mode. The sixteen floats go over in memory order, row by row,
// which OpenGL takes as columns.
void load_matrix(GlContext& ctx, GLenum mode, const Mat& m) {
    ctx.gl.MatrixMode(mode);
    ctx.gl.LoadMatrixf(&m[0][0]);
}

// Rectangles that do not overlap give an inverted result, right below left or bottom above top, so
// callers test it with empty() before using its size.
RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r;
}

// Right and bottom are exclusive: a rectangle from 5 to 5 covers nothing, and an inverted one from
// intersect counts as empty too.
bool empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The viewport cut to the target. On a 640 wide target, x 600 with width 100 gives 600..640, while
// x 700 gives 640..640, which empty() rejects.
RECT viewport_rect(const D3DVIEWPORT7& vp, uint32_t targetWidth, uint32_t targetHeight) {
    // Summed in 64 bits: a 32-bit sum of a large offset and width could wrap round to a small
    // right edge.
    int64_t right = static_cast<int64_t>(vp.dwX) + vp.dwWidth;
    int64_t bottom = static_cast<int64_t>(vp.dwY) + vp.dwHeight;
    RECT v{static_cast<int32_t>(std::min<int64_t>(vp.dwX, targetWidth)),
           static_cast<int32_t>(std::min<int64_t>(vp.dwY, targetHeight)),
           static_cast<int32_t>(std::min<int64_t>(right, targetWidth)),
           static_cast<int32_t>(std::min<int64_t>(bottom, targetHeight))};
    return v;
}

// D3DCMP_ALWAYS has no case of its own: it takes the default, as do values outside the
// enumeration, so an unknown function passes every pixel.
GLenum compare_func(uint32_t cmp) {
    switch (cmp) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// Maps one factor at a time. The D3DBLEND_BOTH... values set source and destination together, so
// apply_raster replaces both factors after calling this; here they fall to the default.
GLenum blend_factor(uint32_t blend) {
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// Triangle lists take the default, together with unknown types.
GLenum primitive_mode(uint32_t type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// ---- viewport, projection, transforms ----

// Projection x F: y flipped for top-down rows, half a pixel moved, depth
// 0..1 mapped onto -1..1.
void gl_projection(const D3DMATRIX& projection, const D3DVIEWPORT7& vp, Mat& out) {
    // A row vector (x, y, z, w) times F is (x + w/width, -y + w/height, 2z - w, w). Normalised
    // coordinates span 2 across the viewport, so 1/width is half a pixel, and after the division
    // depth 0 becomes -1 and depth 1 stays 1. Width and height must not be zero; gl_draw returns
    // before this if they are.
    Mat f = {};
    f[0][0] = 1;
    f[1][1] = -1;
    f[2][2] = 2;
    f[3][0] = 1.0f / static_cast<float>(vp.dwWidth);
    f[3][1] = 1.0f / static_cast<float>(vp.dwHeight);
    f[3][2] = -1;
    f[3][3] = 1;
    // F goes on the right because it applies after the projection.
    multiply(projection.m, f, out);
}

// Pre-transformed vertices: target pixels (centres at whole numbers) and
// z 0..1 onto normalised coordinates.
void pretransformed_projection(uint32_t width, uint32_t height, Mat& out) {
    // With width 640, x = 0 becomes 1/640 - 1, which the full-target viewport turns into (1/640) x
    // 320 = 0.5, the centre of the first pixel; x = 639 lands on 639.5. There is no y flip, since
    // input rows and target rows both run from the top.
    Mat t = {};
    t[0][0] = 2.0f / static_cast<float>(width);
    t[1][1] = 2.0f / static_cast<float>(height);
    t[2][2] = 2;
    t[3][0] = 1.0f / static_cast<float>(width) - 1;
    t[3][1] = 1.0f / static_cast<float>(height) - 1;
    t[3][2] = -1;
    t[3][3] = 1;
    std::memcpy(out, t, sizeof t);
}

// Switches just the planes whose state differs from the cached mask. The plane equations
// themselves are set in apply_world_space_state.
void set_clip_enable(GlContext& ctx, uint32_t mask) {
    uint32_t& have = ctx.cache.clipEnabled;
    for (uint32_t i = 0; i < D3D_MAX_CLIP_PLANES; ++i) {
        uint32_t bit = 1u << i;
        // A cached mask of all ones means the state is not known, so no plane is skipped. Callers
        // pass 0 or a value cut to six bits, so a real mask cannot be mistaken for that marker.
        if (have != ~0u && (have & bit) == (mask & bit)) continue;
        if (mask & bit)
            ctx.gl.Enable(GL_CLIP_PLANE0 + i);
        else
            ctx.gl.Disable(GL_CLIP_PLANE0 + i);
    }
    have = mask;
}

// Sends one light's parameters. OpenGL transforms position and spot direction by the modelview
// current at the call, so the caller must have loaded the view matrix first, as
// apply_world_space_state does.
void set_light(GlContext& ctx, uint32_t index, const D3DLIGHT7& l) {
    auto& gl = ctx.gl;
    GLenum id = GL_LIGHT0 + index;
    float c[4];
    colour_floats(l.dcvDiffuse, c);
    gl.Lightfv(id, GL_DIFFUSE, c);
    colour_floats(l.dcvSpecular, c);
    gl.Lightfv(id, GL_SPECULAR, c);
    colour_floats(l.dcvAmbient, c);
    gl.Lightfv(id, GL_AMBIENT, c);
    if (l.dltType == D3DLIGHT_DIRECTIONAL) {
        // OpenGL's directional position points toward the light.
        float pos[4] = {-l.dvDirection.x, -l.dvDirection.y, -l.dvDirection.z, 0};
        gl.Lightfv(id, GL_POSITION, pos);
        // An OpenGL light keeps its parameters between calls. A slot that held a spot or an
        // attenuated light before must have its cone and attenuation put back to neutral.
        gl.Lightf(id, GL_SPOT_CUTOFF, 180);
        gl.Lightf(id, GL_CONSTANT_ATTENUATION, 1);
        gl.Lightf(id, GL_LINEAR_ATTENUATION, 0);
        gl.Lightf(id, GL_QUADRATIC_ATTENUATION, 0);
        return;
    }
    // The fourth coordinate of 1 makes this a positional light, which attenuation and the spot
    // cone act on; the directional case above uses 0.
    float pos[4] = {l.dvPosition.x, l.dvPosition.y, l.dvPosition.z, 1};
    gl.Lightfv(id, GL_POSITION, pos);
    // With all three factors zero OpenGL would divide by zero, since it scales by 1 / (a0 + a1 d +
    // a2 d d). A constant of 1 leaves the light unattenuated instead.
    bool noAttenuation = l.dvAttenuation0 == 0 && l.dvAttenuation1 == 0 && l.dvAttenuation2 == 0;
    gl.Lightf(id, GL_CONSTANT_ATTENUATION, noAttenuation ? 1.0f : l.dvAttenuation0);
    gl.Lightf(id, GL_LINEAR_ATTENUATION, l.dvAttenuation1);
    gl.Lightf(id, GL_QUADRATIC_ATTENUATION, l.dvAttenuation2);
    if (l.dltType == D3DLIGHT_SPOT) {
        float dir[3] = {l.dvDirection.x, l.dvDirection.y, l.dvDirection.z};
        gl.Lightfv(id, GL_SPOT_DIRECTION, dir);
        // dvPhi is the full cone angle in radians, while OpenGL wants half the cone in degrees:
        // 1.5708 x 0.5 x 57.29578 gives 45. Apart from the special value 180, OpenGL accepts 0 to
        // 90, hence the clamp.
        float cutoff = std::clamp(l.dvPhi * 0.5f * 57.29578f, 0.0f, 90.0f);
        gl.Lightf(id, GL_SPOT_CUTOFF, cutoff);
        // OpenGL rejects exponents outside 0..128 and would keep the previous one.
        gl.Lightf(id, GL_SPOT_EXPONENT, std::clamp(l.dvFalloff, 0.0f, 128.0f));
    } else {
        // 180 is OpenGL's value for no cone at all, which also undoes a cutoff left by an earlier
        // spot light.
        gl.Lightf(id, GL_SPOT_CUTOFF, 180);
    }
}

// Lights and clip planes are kept by OpenGL in eye space: set them while
// the modelview holds the view matrix alone, whenever the view, a light or a
// plane changed.
void apply_world_space_state(GlContext& ctx, const DeviceState& s) {
    // The three version numbers stand for the view, the lights and the planes. Code that changes
    // one of these, including lightOn, has to change its version, or the early return keeps the
    // old eye-space values in OpenGL.
    GlStateCache& c = ctx.cache;
    if (c.lightsView == s.viewVersion && c.lightsVersion == s.lightVersion &&
        c.clipVersion == s.clipVersion)
        return;
    c.lightsView = s.viewVersion;
    c.lightsVersion = s.lightVersion;
    c.clipVersion = s.clipVersion;
    // This overwrites the modelview, so gl_draw calls this function before it loads World x View.
    load_matrix(ctx, GL_MODELVIEW, s.view.m);
    for (uint32_t i = 0; i < D3D_MAX_LIGHTS; ++i) {
        // A light that is off is not sent. Its values go over on the pass that turns it on, as
        // that pass sends every lit slot again.
        if (!s.lightOn[i]) {
            ctx.gl.Disable(GL_LIGHT0 + i);
            continue;
        }
        ctx.gl.Enable(GL_LIGHT0 + i);
        set_light(ctx, i, s.lights[i]);
    }
    // Equations are sent for disabled planes too, so set_clip_enable can turn a plane on later
    // without sending it again. OpenGL moves each into eye space by the inverse of the current
    // modelview.
    for (uint32_t i = 0; i < D3D_MAX_CLIP_PLANES; ++i) {
        GLdouble plane[4];
        for (int k = 0; k < 4; ++k)
            plane[k] = s.clipPlanes[i][k];
        ctx.gl.ClipPlane(GL_CLIP_PLANE0 + i, plane);
    }
}

// Sets material, global ambient and colour source for an untransformed draw. These values are sent
// on every lit draw without a cache, so an unlit draw can return early and leave nothing out of
// date.
void apply_lighting(GlContext& ctx, const DeviceState& s, const FvfLayout& l) {
    const uint32_t* rs = s.rs;
    bool lit = rs[D3DRENDERSTATE_LIGHTING] != 0;
    ctx.setCap(CapLighting, lit);
    // Switched off before the material calls: while colour material is on, OpenGL ignores
    // glMaterial for the properties that follow the vertex colour.
    ctx.setCap(CapColorMaterial, false);
    if (!lit) return;
    auto& gl = ctx.gl;
    float c[4];
    const D3DMATERIAL7& m = s.material;
    colour_floats(m.dcvAmbient, c);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
    colour_floats(m.dcvDiffuse, c);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
    float none[4] = {0, 0, 0, 0};
    colour_floats(m.dcvSpecular, c);
    // A black specular material removes the highlight from every light, so the lights need not be
    // sent again when the render state changes.
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, rs[D3DRENDERSTATE_SPECULARENABLE] ? c : none);
    colour_floats(m.dcvEmissive, c);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
    // OpenGL accepts a shininess of 0..128 and raises an error beyond it.
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.dvPower, 0.0f, 128.0f));
    colour_floats(rs[D3DRENDERSTATE_AMBIENT], c);
    c[3] = 1;
    gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
    gl.LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRENDERSTATE_LOCALVIEWER] ? 1 : 0);
    ctx.setCap(CapNormalize, rs[D3DRENDERSTATE_NORMALIZENORMALS] != 0);
    // The vertex colour stands for the material where the sources say so.
    if (l.hasDiffuse && rs[D3DRENDERSTATE_COLORVERTEX] &&
        rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1) {
        // Diffuse follows the vertex colour in this branch; ambient joins it when its own source
        // names the same colour, and otherwise keeps the material's value set above.
        GLenum mode = rs[D3DRENDERSTATE_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1
                          ? GL_AMBIENT_AND_DIFFUSE
                          : GL_DIFFUSE;
        ctx.setValue(ValColorMaterial, mode, [&] { gl.ColorMaterial(GL_FRONT_AND_BACK, mode); });
        // Enabled after the mode is chosen, because enabling at once copies the current colour
        // into whichever properties the mode names at that moment.
        ctx.setCap(CapColorMaterial, true);
    }
}

// Turns the render states for depth, alpha test, blending, culling, shading and fill into OpenGL
// state. Everything goes through the context's cache, so code that changes one of these states
// must update the same cache entry, as gl_clear and draw_blit_to_window do.
void apply_raster(GlContext& ctx, const DeviceState& s) {
    auto& gl = ctx.gl;
    const uint32_t* rs = s.rs;
    ctx.setCap(CapDither, false);
    // Any value other than D3DZB_FALSE turns the test on, so a w-buffer request is drawn with the
    // ordinary depth test.
    ctx.setCap(CapDepthTest, rs[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE);
    GLenum depthFunc = compare_func(rs[D3DRENDERSTATE_ZFUNC]);
    ctx.setValue(ValDepthFunc, depthFunc, [&] { gl.DepthFunc(depthFunc); });
    // Stored as 2 for on and 1 for off. gl_clear writes the same cache entry with the same coding,
    // and the two must agree.
    GLenum depthMask = rs[D3DRENDERSTATE_ZWRITEENABLE] ? 2 : 1;
    ctx.setValue(ValDepthMask, depthMask, [&] { gl.DepthMask(depthMask == 2); });

    ctx.setCap(CapAlphaTest, rs[D3DRENDERSTATE_ALPHATESTENABLE] != 0);
    // Limited to 255 so that it fits the eight bits left for it in the cache key below.
    uint32_t ref = std::min<uint32_t>(rs[D3DRENDERSTATE_ALPHAREF], 255);
    GLenum alphaFunc = compare_func(rs[D3DRENDERSTATE_ALPHAFUNC]);
    // Function and reference share one cache value, as one call sets both. GL_GREATER (0x204) with
    // reference 128 gives 0x20480; two different pairs cannot collide while the reference is below
    // 256.
    ctx.setValue(ValAlphaFunc, alphaFunc * 256 + ref,
                 [&] { gl.AlphaFunc(alphaFunc, static_cast<float>(ref) / 255.0f); });

    ctx.setCap(CapBlend, rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0);
    GLenum src = blend_factor(rs[D3DRENDERSTATE_SRCBLEND]);
    GLenum dst = blend_factor(rs[D3DRENDERSTATE_DESTBLEND]);
    // These two source values name both factors at once, so the destination render state is
    // ignored here.
    if (rs[D3DRENDERSTATE_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
        src = GL_SRC_ALPHA;
        dst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (rs[D3DRENDERSTATE_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
        src = GL_ONE_MINUS_SRC_ALPHA;
        dst = GL_SRC_ALPHA;
    }
    // One glBlendFunc call sets both factors, so a change in either must send the pair; that is
    // why the two cache entries are compared and written by hand.
    bool blendChanged =
        ctx.cache.values[ValBlendSrc] != src || ctx.cache.values[ValBlendDst] != dst;
    if (blendChanged) {
        ctx.cache.values[ValBlendSrc] = src;
        ctx.cache.values[ValBlendDst] = dst;
        gl.BlendFunc(src, dst);
    }

    // Screen-clockwise is OpenGL-counter-clockwise (y runs down the rows).
    uint32_t cull = rs[D3DRENDERSTATE_CULLMODE];
    ctx.setCap(CapCullFace, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
        // The front face is the winding to keep. D3DCULL_CW drops triangles clockwise on the
        // screen, which OpenGL sees as counter-clockwise; with GL_CW as front those are the back
        // faces, and back faces are culled.
        GLenum front = cull == D3DCULL_CW ? GL_CW : GL_CCW;
        ctx.setValue(ValFrontFace, front, [&] { gl.FrontFace(front); });
        ctx.setValue(ValCullFace, GL_BACK, [&] { gl.CullFace(GL_BACK); });
    }

    GLenum shade = rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH;
    ctx.setValue(ValShadeModel, shade, [&] { gl.ShadeModel(shade); });
    // The entry point may be null. OpenGL then keeps its default, where the last vertex gives a
    // flat triangle its colour.
    if (gl.ProvokingVertex) // flat shading takes the first vertex's colour
        ctx.setValue(ValProvoking, GL_FIRST_VERTEX_CONVENTION,
                     [&] { gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION); });
    uint32_t fill = rs[D3DRENDERSTATE_FILLMODE];
    GLenum polygon = fill == D3DFILL_POINT       ? GL_POINT
                     : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                 : GL_FILL;
    ctx.setValue(ValPolygonMode, polygon, [&] { gl.PolygonMode(GL_FRONT_AND_BACK, polygon); });
}

// ---- vertex arrays ----

enum ClientArray { ArrayVertex, ArrayNormal, ArrayColour, ArrayTexture0 };

// Selects the texture unit that later texture coordinate pointers and array switches refer to.
// This is separate from the active unit used for binding textures.
void client_unit(GlContext& ctx, uint32_t unit) {
    if (ctx.cache.clientUnit == unit) return;
    ctx.cache.clientUnit = unit;
    ctx.gl.ClientActiveTexture(GL_TEXTURE0 + unit);
}

void set_client_array(GlContext& ctx, int which, bool on) {
    // 2 means on and 1 means off. A cached entry holding neither matches no request, so the call
    // to OpenGL goes through.
    int8_t want = on ? 2 : 1;
    if (ctx.cache.clientArrays[which] == want) return;
    ctx.cache.clientArrays[which] = want;
    GLenum array = GL_VERTEX_ARRAY;
    if (which == ArrayNormal)
        array = GL_NORMAL_ARRAY;
    else if (which == ArrayColour)
        array = GL_COLOR_ARRAY;
    else if (which >= ArrayTexture0) {
        // Texture coordinate arrays are switched per unit, so the unit is selected first. An early
        // return above leaves the selected unit as it was, and callers that go on to set a pointer
        // must call client_unit themselves.
        array = GL_TEXTURE_COORD_ARRAY;
        client_unit(ctx, static_cast<uint32_t>(which - ArrayTexture0));
    }
    if (on)
        ctx.gl.EnableClientState(array);
    else
        ctx.gl.DisableClientState(array);
}

// One vector kept between draws so that its storage is reused. OpenGL holds a pointer into it
// until the draw call, so nothing may resize it between setting the pointer and drawing.
std::vector<float>& scratch_positions() {
    static std::vector<float> v;
    return v;
}

// Same arrangement as scratch_positions, kept separate because one draw can need both.
std::vector<uint32_t>& scratch_colours() {
    static std::vector<uint32_t> v;
    return v;
}

} // namespace

// ---- shared with the recording backend ----

void colour_floats(D3DCOLOR c, float out[4]) {
    // The packed colour is 0xAARRGGBB and the output order is r, g, b, a: 0x80FF0000 gives 1, 0, 0
    // and 128/255, about 0.502.
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// Copied without clamping, so light and material values above 1 or below 0 reach OpenGL unchanged.
void colour_floats(const D3DCOLORVALUE& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Turns a clear request into target rectangles inside the viewport. No rectangles, or a null list,
// means the whole viewport; a viewport wholly off the target gives an empty list, and rectangles
// with nothing left after clipping are dropped.
std::vector<RECT> clear_rects(const D3DVIEWPORT7& viewport, uint32_t targetWidth,
                              uint32_t targetHeight, uint32_t count, const D3DRECT* rects) {
    std::vector<RECT> out;
    RECT v = viewport_rect(viewport, targetWidth, targetHeight);
    if (empty(v)) return out;
    if (count == 0 || !rects) {
        out.push_back(v);
        return out;
    }
    for (uint32_t i = 0; i < count; ++i) {
        RECT r = intersect(RECT{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}, v);
        if (!empty(r)) out.push_back(r);
    }
    return out;
}

// Packs a colour by cutting the low bits of each channel, without rounding. For RGB565, 0xFFFF8040
// gives 31 << 11 | 32 << 5 | 8 = 0xFC08.
uint32_t colour_to_pixel(D3DCOLOR c, PixelKind kind) {
    uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (kind) {
    case PixelKind::RGB565:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case PixelKind::XRGB1555:
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelKind::ARGB1555:
        // The single alpha bit is set from alpha 128 upwards.
        return ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelKind::ARGB4444:
        return ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    case PixelKind::XRGB8888:
        // The unused top byte is stored as zero.
        return c & 0xFFFFFF;
    case PixelKind::ARGB8888:
        return c;
    default:
        return 0;
    }
}

// Writes one pixel value into the surface's own memory. It does not clip: the rectangles must
// already lie inside the surface, as those from clear_rects do for the size given there.
void fill_memory(SurfaceImpl& surface, const std::vector<RECT>& rects, uint32_t pixel) {
    if (surface.memory.empty()) return;
    for (const RECT& r : rects) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            // Rows are pitch bytes apart, which may be more than width times the pixel size. The
            // product is taken in size_t so that it does not overflow 32 bits.
            uint8_t* row = surface.memory.data() + static_cast<size_t>(y) * surface.pitch;
            for (int32_t x = r.left; x < r.right; ++x) {
                // Any size other than two bytes is written as four. For two bytes the low half of
                // pixel is used.
                if (surface.bytesPerPixel == 2) {
                    uint16_t v = static_cast<uint16_t>(pixel);
                    std::memcpy(row + static_cast<size_t>(x) * 2, &v, 2);
                } else {
                    std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, 4);
                }
            }
        }
    }
}

// Converts desktop coordinates to the window's drawable pixels, rows from the top. The result is
// not clipped, and the return value tells whether any part of it falls on the window; out is
// written either way.
bool screen_rect_to_window(SDL_Window* window, const RECT& screen, RECT& out) {
    int wx = 0, wy = 0, ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // The drawable can have more pixels than the window has units on high-density displays. With a
    // window at x 100, 800 units wide and 1600 pixels wide, screen x 150 becomes (150 - 100) x 2 =
    // 100. A window of zero size uses a ratio of 1.
    double sx = ww > 0 ? static_cast<double>(dw) / ww : 1.0;
    double sy = wh > 0 ? static_cast<double>(dh) / wh : 1.0;
    out.left = static_cast<int32_t>(std::lround((screen.left - wx) * sx));
    out.right = static_cast<int32_t>(std::lround((screen.right - wx) * sx));
    out.top = static_cast<int32_t>(std::lround((screen.top - wy) * sy));
    out.bottom = static_cast<int32_t>(std::lround((screen.bottom - wy) * sy));
    return !empty(intersect(out, RECT{0, 0, dw, dh}));
}

// ---- OpenGL ----

GlTextureFormat gl_texture_format(PixelKind kind, bool rgb565Internal) {
    // Gives the internal format, client format and component type for a pixel kind. The reversed
    // types with GL_BGRA read each pixel as one word with blue in the lowest bits, which is how
    // colour_to_pixel packs them.
    switch (kind) {
    case PixelKind::RGB565:
        // Without GL_RGB565 as an internal format, storage is requested as GL_RGB5; the uploaded
        // words are still read as 5-6-5.
        return {static_cast<GLenum>(rgb565Internal ? GL_RGB565 : GL_RGB5), GL_RGB,
                GL_UNSIGNED_SHORT_5_6_5};
    case PixelKind::XRGB1555:
        // The internal format has no alpha, so the unused top bit is dropped and sampling returns
        // alpha 1.
        return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case PixelKind::ARGB1555:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case PixelKind::ARGB4444:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case PixelKind::XRGB8888:
        return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case PixelKind::ARGB8888:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    default:
        // Kinds without a colour format give a zeroed result, which callers can test for.
        return {};
    }
}

// Every depth other than 16 gets a 24-bit buffer.
GLenum gl_depth_format(uint32_t zDepth) {
    return zDepth == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
}

HRESULT gl_clear(GlContext& ctx, const DeviceState& state, SurfaceImpl& target, uint32_t count,
                 const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z) {
    if (!ctx.bindTarget(target)) return DDERR_GENERIC;
    auto& gl = ctx.gl;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // The colour as the target stores it (channels cut, as Direct3D
        // does), handed over so that OpenGL's rounding keeps it exact.
        float c[4];
        colour_floats(colour, c);
        // Cutting and rounding can differ: red 7 is cut to 0, whereas 7/255 x 31 = 0.85 would
        // round up to 1. Dividing the cut channel by its maximum makes OpenGL arrive back at the
        // same integer.
        if (target.pixels == PixelKind::RGB565) {
            uint32_t p = colour_to_pixel(colour, PixelKind::RGB565);
            c[0] = static_cast<float>(p >> 11) / 31.0f;
            c[1] = static_cast<float>((p >> 5) & 63) / 63.0f;
            c[2] = static_cast<float>(p & 31) / 31.0f;
        }
        gl.ClearColor(c[0], c[1], c[2], c[3]);
        // glClear obeys the colour mask, so all channels are opened first.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    // A depth clear on a target without a z-buffer is ignored and does not make the call fail.
    if ((flags & D3DCLEAR_ZBUFFER) && target.zbuffer) {
        mask |= GL_DEPTH_BUFFER_BIT;
        gl.ClearDepth(std::clamp(z, 0.0f, 1.0f));
        // glClear leaves depth untouched while depth writes are off. Going through the cache lets
        // the next apply_raster notice the change and restore the mask its render state asks for.
        ctx.setValue(ValDepthMask, 2, [&] { gl.DepthMask(GL_TRUE); });
    }
    // Nothing left to clear counts as success, and the content counters stay as they are.
    if (!mask) return D3D_OK;
    note_target_written(target, (mask & GL_DEPTH_BUFFER_BIT) != 0);
    // glClear has no rectangle of its own; the scissor is what confines it, so each rectangle
    // takes one scissor and one clear.
    ctx.setCap(CapScissor, true);
    for (RECT r : clear_rects(state.viewport, target.width, target.height, count, rects)) {
        if (!ctx.withinLimit(r)) continue;
        // No y flip: a render target's first row is its top row, so the Direct3D top is used
        // directly.
        gl.Scissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        gl.Clear(mask);
    }
    return D3D_OK;
}

// Sets the complete state for one draw: target, scissor, matrices, lighting, raster state and
// texture stages, then the vertex arrays, and draws last. Later steps rely on earlier ones, since
// the modelview is used first for the lights and then for the vertices, and the stage count
// decides which texture coordinate arrays are on.
HRESULT gl_draw(GlContext& ctx, const DeviceState& s, SurfaceImpl& target, const DrawRequest& d) {
    if (!ctx.bindTarget(target)) return DDERR_GENERIC;
    auto& gl = ctx.gl;
    const FvfLayout& l = d.layout;
    const D3DVIEWPORT7& vp = s.viewport;
    RECT scissor = viewport_rect(vp, target.width, target.height);
    // Also protects gl_projection, which divides by the viewport's width and height.
    if (empty(scissor) || vp.dwWidth == 0 || vp.dwHeight == 0) return D3D_OK;
    if (!ctx.withinLimit(scissor)) return D3D_OK;
    // Depth is marked as changed even when depth writes are off; the cost is at most a needless
    // refresh.
    note_target_written(target, true);
    ctx.setCap(CapScissor, true);
    // Pre-transformed vertices are drawn with a viewport as large as the target, so for them the
    // scissor is the limit that keeps pixels inside the Direct3D viewport.
    gl.Scissor(scissor.left, scissor.top, scissor.right - scissor.left,
               scissor.bottom - scissor.top);

    Mat m;
    if (l.pretransformed) {
        // Pre-transformed x and y count from the target's corner, not the viewport's, so the
        // OpenGL viewport covers the whole target here.
        gl.Viewport(0, 0, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height));
        gl.DepthRange(0, 1);
        pretransformed_projection(target.width, target.height, m);
        load_matrix(ctx, GL_PROJECTION, m);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        // These vertices have no world position, so user planes and lighting cannot apply to them.
        set_clip_enable(ctx, 0);
        ctx.setCap(CapLighting, false);
        ctx.setCap(CapColorMaterial, false);
    } else {
        gl.Viewport(static_cast<GLint>(vp.dwX), static_cast<GLint>(vp.dwY),
                    static_cast<GLsizei>(vp.dwWidth), static_cast<GLsizei>(vp.dwHeight));
        gl.DepthRange(vp.dvMinZ, vp.dvMaxZ);
        // Must come before the modelview load below, because it puts the view matrix alone there
        // when lights or planes have to be sent.
        apply_world_space_state(ctx, s);
        gl_projection(s.projection, vp, m);
        load_matrix(ctx, GL_PROJECTION, m);
        // Row vectors pass through world first and view second, so world stands on the left.
        multiply(s.world.m, s.view.m, m);
        load_matrix(ctx, GL_MODELVIEW, m);
        set_clip_enable(ctx, s.rs[D3DRENDERSTATE_CLIPPLANEENABLE] & 0x3F);
        apply_lighting(ctx, s, l);
    }
    apply_raster(ctx, s);
    // The returned count tells the texture coordinate loop below which units are in use.
    uint32_t stages = gl_apply_stages(ctx, s);

    // Where the vertices are: an OpenGL buffer, or memory (caller memory, or
    // the vertex buffer's own copy under its mutex when the layout needs the
    // CPU: pre-transformed positions, colours without BGRA arrays).
    bool cpu = l.pretransformed || (l.hasDiffuse && !ctx.bgraArrays);
    GLuint vbo = 0;
    // Declared at function level so that, once taken, the lock lasts until after the draw call:
    // OpenGL reads client memory during that call, and the buffer's copy must not change before it
    // ends.
    std::unique_lock<std::mutex> bufferLock;
    const uint8_t* base = d.vertices;
    if (d.buffer) {
        if (!cpu) vbo = ctx.bufferFor(*d.buffer);
        // Also reached when bufferFor gives 0: the draw then falls back to the buffer's memory
        // copy.
        if (!vbo) {
            bufferLock = std::unique_lock<std::mutex>(d.buffer->dataMutex());
            base = d.buffer->data();
        }
    }
    // The start vertex is folded into the array addresses, so drawing starts at 0 and indices
    // count from startVertex. Start 10 with stride 32 gives 320 bytes, and a colour at offset 24
    // is then read from byte 344. The cast comes first so that the product is not cut to 32 bits.
    size_t first = static_cast<size_t>(d.startVertex) * l.stride;
    // The pointer calls below remember whichever buffer is bound when they are made. With 0 bound
    // their argument is a memory address, otherwise an offset into the buffer, and the lambda at()
    // supplies the matching kind.
    ctx.bindArrayBuffer(vbo);
    auto at = [&](uint32_t offset) -> const void* {
        if (vbo) return reinterpret_cast<const void*>(first + offset);
        return base + first + offset;
    };
    // Null when an OpenGL buffer is used. The two loops that read it run in just the cases where
    // cpu is true, and then vbo stays 0.
    const uint8_t* cpuBase = vbo ? nullptr : base + first;

    set_client_array(ctx, ArrayVertex, true);
    if (l.pretransformed) {
        // (x, y, z, 1) / rhw: clip coordinates whose w gives perspective-
        // correct interpolation.
        std::vector<float>& pos = scratch_positions();
        pos.resize(static_cast<size_t>(d.vertexCount) * 4);
        for (uint32_t i = 0; i < d.vertexCount; ++i) {
            float v[4];
            std::memcpy(v, cpuBase + static_cast<size_t>(i) * l.stride, sizeof v);
            // A 1/w that is zero, negative, infinite or not a number falls back to w = 1.
            // Otherwise, 1/w = 0.5 at x = 100 gives w = 2 and x = 200, and OpenGL's division by w
            // brings back 100.
            float w = (v[3] > 0 && std::isfinite(v[3])) ? 1.0f / v[3] : 1.0f;
            pos[i * 4 + 0] = v[0] * w;
            pos[i * 4 + 1] = v[1] * w;
            pos[i * 4 + 2] = v[2] * w;
            pos[i * 4 + 3] = w;
        }
        // The converted positions are tightly packed, hence stride 0. The vector is not resized
        // again before the draw.
        gl.VertexPointer(4, GL_FLOAT, 0, pos.data());
    } else {
        gl.VertexPointer(3, GL_FLOAT, static_cast<GLsizei>(l.stride), at(0));
    }

    set_client_array(ctx, ArrayNormal, l.hasNormal);
    // The current normal is undefined after a draw that used a normal array, so vertices without
    // normals get a fixed value on every draw.
    if (l.hasNormal)
        gl.NormalPointer(GL_FLOAT, static_cast<GLsizei>(l.stride), at(l.normalOffset));
    else
        gl.Normal3f(0, 0, 0);

    set_client_array(ctx, ArrayColour, l.hasDiffuse);
    if (l.hasDiffuse) {
        // A D3DCOLOR word lies in little-endian memory as B, G, R, A bytes, which a GL_BGRA array
        // reads in place without conversion.
        if (ctx.bgraArrays) {
            gl.ColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(l.stride),
                            at(l.diffuseOffset));
        } else {
            // 0xAARRGGBB words into R, G, B, A bytes.
            std::vector<uint32_t>& colours = scratch_colours();
            colours.resize(d.vertexCount);
            for (uint32_t i = 0; i < d.vertexCount; ++i) {
                uint32_t c;
                std::memcpy(&c, cpuBase + static_cast<size_t>(i) * l.stride + l.diffuseOffset, 4);
                uint8_t bytes[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                    static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)};
                std::memcpy(&colours[i], bytes, 4);
            }
            gl.ColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
        }
    } else {
        // Vertices without a colour count as opaque white. It is set for each draw because a
        // colour array leaves the current colour undefined.
        gl.Color4f(1, 1, 1, 1);
    }

    for (uint32_t unit = 0; unit < D3D_DRAWN_TEXTURE_STAGES; ++unit) {
        // The low half holds the coordinate set and the high half holds flags. Two units may name
        // the same set and then read the same floats.
        uint32_t set = s.tss[unit][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        // An array is turned off for units beyond the active stages and for sets the vertex does
        // not have; left on, it would read through an old pointer.
        bool on = unit < stages && set < l.texCount;
        set_client_array(ctx, ArrayTexture0 + static_cast<int>(unit), on);
        if (!on) continue;
        // Needed although set_client_array also selects the unit: that function returns early when
        // the array is already on, and the pointer would then go to another unit.
        client_unit(ctx, unit);
        gl.TexCoordPointer(static_cast<GLint>(l.texFloats[set]), GL_FLOAT,
                           static_cast<GLsizei>(l.stride), at(l.texOffset[set]));
    }

    GLenum mode = primitive_mode(d.type);
    // Indices are 16-bit. They refer to vertices after startVertex, which the array addresses
    // already include.
    if (d.indices)
        gl.DrawElements(mode, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_SHORT, d.indices);
    else
        gl.DrawArrays(mode, 0, static_cast<GLsizei>(d.vertexCount));
    return D3D_OK;
}

namespace {

struct ReadFormat {
    GLenum format, type;
};

// Kinds other than RGB565 are transferred as 32-bit words, so a target of such a kind needs four
// bytes per pixel in memory.
ReadFormat target_read_format(PixelKind kind) {
    if (kind == PixelKind::RGB565) return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
}

} // namespace

// Brings the surface's memory up to date with its OpenGL pixels. The two content counters make
// repeated calls cheap: equal counters mean there is nothing to transfer.
HRESULT gl_read_target(GlContext& ctx, SurfaceImpl& target) {
    if (!ctx.bindTarget(target)) return DDERR_GENERIC;
    // Nothing drawn since the last read: the memory holds the pixels.
    if (target.memoryContent == target.glContent) return D3D_OK;
    ReadFormat f = target_read_format(target.pixels);
    // Render-target rows are stored from the top: memory takes them in order.
    ctx.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts the row length in pixels, not bytes: a pitch of 1288 bytes at 2 bytes per
    // pixel is 644. This skips the padding at the end of each row.
    ctx.gl.PixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(target.pitch / target.bytesPerPixel));
    ctx.gl.ReadPixels(0, 0, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height),
                      f.format, f.type, target.memory.data());
    // Put back to 0, meaning rows as long as the width, so that later reads are not laid out with
    // this surface's pitch.
    ctx.gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    target.memoryContent = target.glContent;
    return D3D_OK;
}

// The opposite of gl_read_target: uploads the whole of the surface's memory into the target's
// texture, replacing what was drawn there.
HRESULT gl_write_target(GlContext& ctx, SurfaceImpl& target) {
    if (!ctx.bindTarget(target)) return DDERR_GENERIC;
    ReadFormat f = target_read_format(target.pixels);
    ctx.bindTexture(0, target.gl.texture);
    ctx.gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ctx.gl.PixelStorei(GL_UNPACK_ROW_LENGTH,
                       static_cast<GLint>(target.pitch / target.bytesPerPixel));
    ctx.gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(target.width),
                         static_cast<GLsizei>(target.height), f.format, f.type,
                         target.memory.data());
    ctx.gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The counter moves on so that a holder of an older value sees the change, and the next line
    // then marks memory as equal to it, which spares a read-back. The z-buffer is not touched.
    note_target_written(target, false);
    target.memoryContent = target.glContent;
    return D3D_OK;
}

namespace {

// Draws part of a render target into the window as a textured quad. State is changed through the
// cache, or the cache entry is marked unknown, so that the next gl_draw sets what it needs again.
HRESULT draw_blit_to_window(GlContext& ctx, SurfaceImpl& source, const RECT& sourceRect,
                            const RECT& windowRect) {
    if (!ctx.bindTarget(source)) return DDERR_GENERIC;
    uint32_t texture = ctx.targetTexture(source);
    auto& gl = ctx.gl;
    int dw = 0, dh = 0;
    ctx.drawableSize(dw, dh);
    // The argument is true when the quad covers the entire drawable, so that no earlier window
    // pixel remains visible.
    ctx.beginWindowFrame(windowRect.left <= 0 && windowRect.top <= 0 && windowRect.right >= dw &&
                         windowRect.bottom >= dh);
    gl.Viewport(0, 0, dw, dh);
    gl.DepthRange(0, 1);
    ctx.setCap(CapScissor, false);
    ctx.setCap(CapDepthTest, false);
    ctx.setCap(CapBlend, false);
    ctx.setCap(CapAlphaTest, false);
    ctx.setCap(CapCullFace, false);
    ctx.setCap(CapLighting, false);
    ctx.setCap(CapColorMaterial, false);
    // User clip planes would otherwise cut the quad as well.
    set_clip_enable(ctx, 0);
    ctx.setValue(ValPolygonMode, GL_FILL, [&] { gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL); });
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Window pixels (rows from the top) onto the bottom-up window.
    Mat p = {};
    // Maps x 0..dw to -1..1 and y 0..dh to 1..-1, so window row 0 is at the top. With dh = 480, y
    // = 480 gives 480 x (-2/480) + 1 = -1. No half-pixel shift is needed, as the quad's corners
    // are pixel edges, not centres.
    p[0][0] = 2.0f / static_cast<float>(dw);
    p[1][1] = -2.0f / static_cast<float>(dh);
    p[2][2] = 1;
    p[3][0] = -1;
    p[3][1] = 1;
    p[3][3] = 1;
    load_matrix(ctx, GL_PROJECTION, p);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();

    gl_set_unit_enabled(ctx, 1, false);
    ctx.bindTexture(0, texture);
    gl_set_unit_enabled(ctx, 0, true);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The environment mode was set past the cached combiner state of unit 0, so that state is
    // marked unknown.
    ctx.cache.combinerKnown[0] = false;
    // Equal sizes map texel to pixel and are copied exactly with nearest sampling; other sizes are
    // smoothed.
    bool stretched = (sourceRect.right - sourceRect.left) != (windowRect.right - windowRect.left) ||
                     (sourceRect.bottom - sourceRect.top) != (windowRect.bottom - windowRect.top);
    GLint filter = stretched ? GL_LINEAR : GL_NEAREST;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    // The render target's texture holds its top row first.
    float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
    float u0 = sourceRect.left / w, u1 = sourceRect.right / w;
    float v0 = sourceRect.top / h, v1 = sourceRect.bottom / h;
    float x0 = static_cast<float>(windowRect.left), x1 = static_cast<float>(windowRect.right);
    float y0 = static_cast<float>(windowRect.top), y1 = static_cast<float>(windowRect.bottom);
    // Four corners as x, y, u, v, going round the quad for a fan. Texture v and window y both grow
    // downwards, so the flip comes from the projection alone.
    const float vertices[16] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1, x0, y1, u0, v1};
    // The vertices are in client memory, so no buffer may be bound when the pointers are set.
    ctx.bindArrayBuffer(0);
    set_client_array(ctx, ArrayVertex, true);
    set_client_array(ctx, ArrayNormal, false);
    set_client_array(ctx, ArrayColour, false);
    set_client_array(ctx, ArrayTexture0 + 1, false);
    set_client_array(ctx, ArrayTexture0, true);
    // Turning off unit 1's array may have selected unit 1, and the next call may return early, so
    // unit 0 is chosen explicitly before its pointer is set.
    client_unit(ctx, 0);
    gl.VertexPointer(2, GL_FLOAT, 4 * sizeof(float), vertices);
    gl.TexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), vertices + 2);
    gl.Color4f(1, 1, 1, 1);
    gl.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
    // The render target's texture is sampled by no draw: its sampler state
    // needs no bookkeeping.
    return D3D_OK;
}

// Fills a window rectangle with a scissored clear, which needs no matrices, textures or arrays.
HRESULT draw_fill_window(GlContext& ctx, const RECT& windowRect, uint32_t colour) {
    ctx.beginWindowFrame();
    int dw = 0, dh = 0;
    ctx.drawableSize(dw, dh);
    RECT r = intersect(windowRect, RECT{0, 0, dw, dh});
    if (empty(r)) return DD_OK;
    auto& gl = ctx.gl;
    ctx.setCap(CapScissor, true);
    // The window's rows count from the bottom, so the lower edge is measured from there: with dh =
    // 480, a rectangle from top 10 to bottom 30 starts at 450 and is 20 high.
    gl.Scissor(r.left, dh - r.bottom, r.right - r.left, r.bottom - r.top);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    float c[4];
    // The alpha byte is forced to 255, so the window's pixels are opaque whatever the caller
    // passes.
    colour_floats(colour | 0xFF000000u, c);
    gl.ClearColor(c[0], c[1], c[2], c[3]);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    return DD_OK;
}

// Describes a window blit or fill so that it can be held and drawn later. The source's content
// counter and the drawable size are recorded as they are now, and a null source marks a fill.
WindowOp window_op(GlContext& ctx, SurfaceImpl* source, const RECT& from, const RECT& to,
                   uint32_t colour) {
    WindowOp op;
    op.source = source;
    if (source) {
        op.sourceId = source->id;
        op.sourceContent = source->glContent;
        op.from = from;
    }
    op.to = to;
    op.colour = colour;
    ctx.drawableSize(op.drawableWidth, op.drawableHeight);
    return op;
}

} // namespace

// Draws a described operation at once, without offering it to holdWindowOp again.
HRESULT gl_draw_window_op(GlContext& ctx, const WindowOp& op) {
    if (op.source) return draw_blit_to_window(ctx, *op.source, op.from, op.to);
    return draw_fill_window(ctx, op.to, op.colour);
}

HRESULT gl_blit_to_window(GlContext& ctx, SurfaceImpl& source, const RECT& sourceRect,
                          const RECT& windowRect) {
    // Bound before the operation is offered for holding, so a target that cannot be bound is
    // reported to this caller.
    if (!ctx.bindTarget(source)) return DDERR_GENERIC;
    WindowOp op = window_op(ctx, &source, sourceRect, windowRect, 0);
    // True means the context has taken the operation, and nothing is drawn here.
    if (ctx.holdWindowOp(op)) return D3D_OK;
    return draw_blit_to_window(ctx, source, sourceRect, windowRect);
}

HRESULT gl_fill_window(GlContext& ctx, const RECT& windowRect, uint32_t colour) {
    WindowOp op = window_op(ctx, nullptr, RECT{}, windowRect, colour);
    if (ctx.holdWindowOp(op)) return D3D_OK;
    return draw_fill_window(ctx, windowRect, colour);
}

// Returns the window's picture with the top row first and alpha cleared. It reads from OpenGL when
// a frame is pending or no shown frame is kept, and otherwise uses the kept copy.
HRESULT gl_read_window(GlContext& ctx, std::vector<uint32_t>& pixels, int& width, int& height) {
    // Operations still held are drawn first, so that the picture includes them.
    ctx.drawHeldWindowOps();
    std::vector<uint32_t> rows;
    if (ctx.windowFramePending() || ctx.shownFrame(width, height).empty()) {
        ctx.drawableSize(width, height);
        if (width <= 0 || height <= 0) return DDERR_GENERIC;
        rows.resize(static_cast<size_t>(width) * height);
        ctx.bindFramebuffer(0);
        auto& gl = ctx.gl;
        // A pending frame is still in the back buffer; without one, the picture is in the front
        // buffer.
        gl.ReadBuffer(ctx.windowFramePending() ? GL_BACK : GL_FRONT);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        gl.ReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        // Back to the default, so that later window reads do not take the front buffer.
        gl.ReadBuffer(GL_BACK);
    } else {
        rows = ctx.shownFrame(width, height);
    }
    ctx.keepShownFrames();
    // The window's rows come bottom-up.
    pixels.resize(rows.size());
    // Row y comes from row height - 1 - y: at height 480, output row 0 is source row 479. The mask
    // clears the alpha byte, leaving 0x00RRGGBB.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                rows[static_cast<size_t>(height - 1 - y) * width + x] & 0xFFFFFFu;
    return DD_OK;
}

} // namespace platform
