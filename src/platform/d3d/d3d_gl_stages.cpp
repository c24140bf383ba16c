// Texture stages on OpenGL's texture units: Direct3D's stage operations and
// arguments as texture-environment combiners, filters and addressing as the
// bound texture's parameters.

#include "platform/d3d/d3d_gl_stages.h"

#include "platform/d3d/d3d_gl_context.h"
#include "platform/d3d/d3d_gl_convert.h"

#include <cstring>

namespace platform {

namespace {

// Modes other than mirror, clamp and border fall through to repeating, so an unexpected value
// still gives a valid OpenGL enum.
GLenum wrap_mode(uint32_t address) {
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

// OpenGL folds Direct3D's separate minification and mip filters into one enum. Linear minification
// with D3DTFP_POINT, for example, gives GL_LINEAR_MIPMAP_NEAREST: smooth within one level, with no
// blend between levels. Without a mip filter only the base level is sampled. Any minification
// other than point counts as linear.
GLenum min_filter(uint32_t minification, uint32_t mip) {
    bool linear = minification != D3DTFN_POINT;
    switch (mip) {
    case D3DTFP_POINT:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case D3DTFP_LINEAR:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
        return linear ? GL_LINEAR : GL_NEAREST;
    }
}

struct CombineArg {
    GLenum source, operand;
};

// A stage argument is a source selector in the low bits plus modifier flags; OpenGL wants the two
// apart, as source and operand. D3DTA_TEXTURE with D3DTA_COMPLEMENT on the colour channel becomes
// GL_TEXTURE read through GL_ONE_MINUS_SRC_COLOR.
CombineArg combine_arg(uint32_t arg, bool alpha) {
    CombineArg a{GL_PRIMARY_COLOR, alpha ? GLenum(GL_SRC_ALPHA) : GLenum(GL_SRC_COLOR)};
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_CURRENT:
        a.source = GL_PREVIOUS;
        break;
    case D3DTA_TEXTURE:
        a.source = GL_TEXTURE;
        break;
    case D3DTA_TFACTOR:
        a.source = GL_CONSTANT;
        break;
    default:
        a.source = GL_PRIMARY_COLOR;
        break; // diffuse; specular is not carried
    }
    bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    // OpenGL's alpha combiner accepts only the alpha operands, so the alpha channel takes this
    // branch whatever its flags. On the colour channel it spreads the source's alpha over red,
    // green and blue.
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        a.operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        a.operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    return a;
}

void set_channel(GlContext& ctx, bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2) {
    auto& gl = ctx.gl;
    GLenum combine = GL_MODULATE;
    GLint scale = 1;
    // The third argument counts only for GL_INTERPOLATE, which computes arg0 * arg2 + arg1 * (1 -
    // arg2). The blend cases below replace it with the alpha they blend by; for the others it is
    // just a valid filler.
    CombineArg args[3] = {
        combine_arg(arg1, alpha), combine_arg(arg2, alpha), {GL_PREVIOUS, GL_SRC_ALPHA}};
    switch (op) {
    // Passes the result of the unit before through unchanged. This serves a stage whose alpha
    // operation alone is disabled, since gl_apply_stages switches the unit off when the colour
    // operation is.
    case D3DTOP_DISABLE:
        combine = GL_REPLACE;
        args[0] = {GL_PREVIOUS, alpha ? GLenum(GL_SRC_ALPHA) : GLenum(GL_SRC_COLOR)};
        break;
    case D3DTOP_SELECTARG1:
        combine = GL_REPLACE;
        break;
    case D3DTOP_SELECTARG2:
        combine = GL_REPLACE;
        // GL_REPLACE reads argument 0 only, so the second argument has to move there.
        args[0] = args[1];
        break;
    // The combine mode stays GL_MODULATE and only the scale changes: 0.5 * 0.6 = 0.3 comes out as
    // 0.6. OpenGL clamps the scaled result to 1.
    case D3DTOP_MODULATE2X:
        scale = 2;
        break;
    case D3DTOP_MODULATE4X:
        scale = 4;
        break;
    case D3DTOP_ADD:
        combine = GL_ADD;
        break;
    // GL_ADD_SIGNED takes 0.5 off the sum, so 0.75 + 0.5 gives 0.75; the 2X form below doubles
    // that afterwards, and 1.5 is clamped to 1.
    case D3DTOP_ADDSIGNED:
        combine = GL_ADD_SIGNED;
        break;
    case D3DTOP_ADDSIGNED2X:
        combine = GL_ADD_SIGNED;
        scale = 2;
        break;
    case D3DTOP_SUBTRACT:
        combine = GL_SUBTRACT;
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
        combine = GL_INTERPOLATE;
        args[2] = {GL_PRIMARY_COLOR, GL_SRC_ALPHA};
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
        combine = GL_INTERPOLATE;
        args[2] = {GL_TEXTURE, GL_SRC_ALPHA};
        break;
    case D3DTOP_BLENDFACTORALPHA:
        combine = GL_INTERPOLATE;
        args[2] = {GL_CONSTANT, GL_SRC_ALPHA};
        break;
    case D3DTOP_BLENDCURRENTALPHA:
        combine = GL_INTERPOLATE;
        args[2] = {GL_PREVIOUS, GL_SRC_ALPHA};
        break;
    default:
        break; // modulate, and the rarer operations approximated by it
    }
    static constexpr GLenum kSourceRgb[3] = {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB};
    static constexpr GLenum kSourceAlpha[3] = {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA,
                                               GL_SOURCE2_ALPHA};
    static constexpr GLenum kOperandRgb[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    static constexpr GLenum kOperandAlpha[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA,
                                                GL_OPERAND2_ALPHA};
    gl.TexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB,
               static_cast<GLint>(combine));
    // All three arguments are written even when the mode ignores some, so nothing of the unit's
    // former setup survives and the key in set_combiner describes it completely.
    for (int i = 0; i < 3; ++i) {
        gl.TexEnvi(GL_TEXTURE_ENV, alpha ? kSourceAlpha[i] : kSourceRgb[i],
                   static_cast<GLint>(args[i].source));
        gl.TexEnvi(GL_TEXTURE_ENV, alpha ? kOperandAlpha[i] : kOperandRgb[i],
                   static_cast<GLint>(args[i].operand));
    }
    gl.TexEnvi(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// Sends the combiner of one unit only when it differs from what the unit last got. The key must
// hold every input used below; an input left out of it could change without reaching OpenGL. The
// texture factor belongs in it because the environment colour is kept per unit.
void set_combiner(GlContext& ctx, uint32_t unit, const uint32_t* t, uint32_t factor) {
    uint32_t key[8] = {t[D3DTSS_COLOROP],
                       t[D3DTSS_COLORARG1],
                       t[D3DTSS_COLORARG2],
                       t[D3DTSS_ALPHAOP],
                       t[D3DTSS_ALPHAARG1],
                       t[D3DTSS_ALPHAARG2],
                       factor,
                       1};
    GlStateCache& c = ctx.cache;
    // The known flag is tested first because the stored key means nothing until the unit has been
    // set once.
    if (c.combinerKnown[unit] && std::memcmp(c.combiner[unit], key, sizeof key) == 0) return;
    std::memcpy(c.combiner[unit], key, sizeof key);
    c.combinerKnown[unit] = true;
    // TexEnv calls act on the active unit, so it is selected before any of them.
    ctx.activeUnit(unit);
    ctx.gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    set_channel(ctx, false, key[0], key[1], key[2]);
    set_channel(ctx, true, key[3], key[4], key[5]);
    float colour[4];
    colour_floats(factor, colour);
    ctx.gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
}

// Filters and wrapping belong to the texture object, not to the unit, so the last values are
// remembered in the surface's own record. The texture must already be bound on the active unit.
// The record's 0 for unknown equals none of the enums chosen here, so a fresh texture gets all
// four parameters.
void set_sampler(GlContext& ctx, GlSurfaceObjects& o, const uint32_t* t) {
    auto& gl = ctx.gl;
    GLenum mag = t[D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR;
    GLenum min = min_filter(t[D3DTSS_MINFILTER], t[D3DTSS_MIPFILTER]);
    GLenum s = wrap_mode(t[D3DTSS_ADDRESSU]);
    GLenum w = wrap_mode(t[D3DTSS_ADDRESSV]);
    if (o.magFilter != mag)
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                         static_cast<GLint>(o.magFilter = mag));
    if (o.minFilter != min)
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                         static_cast<GLint>(o.minFilter = min));
    if (o.wrapS != s)
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(o.wrapS = s));
    if (o.wrapT != w)
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(o.wrapT = w));
}

} // namespace

void gl_set_unit_enabled(GlContext& ctx, uint32_t unit, bool on) {
    // The cache holds 2 for on and 1 for off, so an entry of 0 matches neither and forces the
    // call.
    int8_t want = on ? 2 : 1;
    if (ctx.cache.unitEnabled[unit] == want) return;
    ctx.cache.unitEnabled[unit] = want;
    ctx.activeUnit(unit);
    if (on)
        ctx.gl.Enable(GL_TEXTURE_2D);
    else
        ctx.gl.Disable(GL_TEXTURE_2D);
}

uint32_t gl_apply_stages(GlContext& ctx, const DeviceState& s) {
    uint32_t on = 0;
    for (uint32_t unit = 0; unit < D3D_DRAWN_TEXTURE_STAGES; ++unit) {
        const uint32_t* t = s.tss[unit];
        // The count equals the unit only while every earlier stage was on, so the first disabled
        // stage ends the chain. If stage 1 is disabled, the count stays 1 and unit 2 is switched
        // off as well, whatever its own operation says.
        if (on != unit || t[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
            gl_set_unit_enabled(ctx, unit, false);
            continue;
        }
        uint32_t name = 0;
        SurfaceImpl* top = nullptr;
        if (s.textures[unit]) {
            // The top level stands for the whole mip chain, as content generation is kept there. A
            // lost surface yields no name and falls back to white below.
            top = &s.textures[unit]->impl().chainTop();
            name = top->lost ? 0 : ctx.textureFor(*top);
        }
        // A stage without a texture reads white.
        if (!name) {
            // Without this, set_sampler would record values in a surface whose texture is not the
            // one bound.
            top = nullptr;
            name = ctx.whiteTexture();
        }
        // Binding comes before the sampler, because set_sampler selects neither unit nor texture
        // and changes whatever is bound on the active unit.
        ctx.bindTexture(unit, name);
        gl_set_unit_enabled(ctx, unit, true);
        if (top) set_sampler(ctx, top->gl, t);
        set_combiner(ctx, unit, t, s.rs[D3DRENDERSTATE_TEXTUREFACTOR]);
        ++on;
    }
    // The stages that are on are always units 0 to on - 1, without gaps.
    return on;
}

} // namespace platform
