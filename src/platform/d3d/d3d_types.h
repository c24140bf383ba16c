#pragma once
// Result codes, constants and records of our DirectDraw 7 / Direct3D 7
// stand-in. Numbers are the Windows ones wherever code stores or logs them:
// render-state and texture-stage-state numbers, flags, FVF bits and the
// HRESULT-style codes.

#include "platform/dsound/dsound_types.h" // HRESULT, S_OK, E_FAIL, SUCCEEDED, FAILED

#include <cstdint>

namespace platform {

// ---- result codes ----

constexpr HRESULT make_ddhresult(uint32_t code) {
    return static_cast<HRESULT>(0x88760000u | code);
}

constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

constexpr HRESULT DD_OK = 0;
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDCAPS = make_ddhresult(100);
constexpr HRESULT DDERR_INVALIDOBJECT = make_ddhresult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = make_ddhresult(145);
constexpr HRESULT DDERR_INVALIDRECT = make_ddhresult(150);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = make_ddhresult(212);
constexpr HRESULT DDERR_NOTFOUND = make_ddhresult(255);
constexpr HRESULT DDERR_COLORKEYNOTSET = make_ddhresult(400);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = make_ddhresult(410);
constexpr HRESULT DDERR_SURFACEBUSY = make_ddhresult(430);
constexpr HRESULT DDERR_SURFACELOST = make_ddhresult(450);
constexpr HRESULT DDERR_SURFACENOTATTACHED = make_ddhresult(460);
constexpr HRESULT DDERR_WASSTILLDRAWING = make_ddhresult(540);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = make_ddhresult(564);
constexpr HRESULT DDERR_NOTLOCKED = make_ddhresult(584);
constexpr HRESULT DDERR_WRONGMODE = make_ddhresult(587);

constexpr HRESULT D3DERR_INVALID_DEVICE = make_ddhresult(705);
constexpr HRESULT D3DERR_INITFAILED = make_ddhresult(706);
constexpr HRESULT D3DERR_SCENE_IN_SCENE = make_ddhresult(1538);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = make_ddhresult(1539);
constexpr HRESULT D3DERR_VERTEXBUFFERLOCKED = make_ddhresult(2063);

// ---- identifiers ----

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
bool operator==(const GUID& a, const GUID& b);

// Device types of Direct3D::CreateDevice and EnumZBufferFormats. Both
// hardware types give the same OpenGL device; only the caps differ.
extern const GUID IID_IDirect3DHALDevice;
extern const GUID IID_IDirect3DTnLHalDevice;

struct RECT {
    int32_t left, top, right, bottom;
};

// ---- DirectDraw records and flags ----

// Cooperative levels. Every level is treated as normal: the display mode is
// never changed.
constexpr uint32_t DDSCL_FULLSCREEN = 0x00000001;
constexpr uint32_t DDSCL_NORMAL = 0x00000008;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x00000010;
constexpr uint32_t DDSCL_MULTITHREADED = 0x00000400;
constexpr uint32_t DDSCL_FPUSETUP = 0x00000200;

// Display enumeration flags and callback answers.
constexpr uint32_t DDENUM_ATTACHEDSECONDARYDEVICES = 0x00000001;
constexpr int DDENUMRET_CANCEL = 0;
constexpr int DDENUMRET_OK = 1;
constexpr HRESULT D3DENUMRET_CANCEL = 0;
constexpr HRESULT D3DENUMRET_OK = 1;

// DDSURFACEDESC2::dwFlags.
constexpr uint32_t DDSD_CAPS = 0x00000001;
constexpr uint32_t DDSD_HEIGHT = 0x00000002;
constexpr uint32_t DDSD_WIDTH = 0x00000004;
constexpr uint32_t DDSD_PITCH = 0x00000008;
constexpr uint32_t DDSD_LPSURFACE = 0x00000800;
constexpr uint32_t DDSD_PIXELFORMAT = 0x00001000;
constexpr uint32_t DDSD_CKSRCBLT = 0x00010000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x00020000;

// DDSCAPS2::dwCaps.
constexpr uint32_t DDSCAPS_COMPLEX = 0x00000008;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr uint32_t DDSCAPS_TEXTURE = 0x00001000;
constexpr uint32_t DDSCAPS_3DDEVICE = 0x00002000;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x00004000;
constexpr uint32_t DDSCAPS_ZBUFFER = 0x00020000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x00400000;
constexpr uint32_t DDSCAPS_LOCALVIDMEM = 0x10000000;
// DDSCAPS2::dwCaps2.
constexpr uint32_t DDSCAPS2_TEXTUREMANAGE = 0x00000010;
constexpr uint32_t DDSCAPS2_MIPMAPSUBLEVEL = 0x00010000;
constexpr uint32_t DDSCAPS2_D3DTEXTUREMANAGE = 0x00020000;

// DDPIXELFORMAT::dwFlags.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x00000001;
constexpr uint32_t DDPF_RGB = 0x00000040;
constexpr uint32_t DDPF_ZBUFFER = 0x00000400;

// Lock flags (surfaces and vertex buffers).
constexpr uint32_t DDLOCK_WAIT = 0x00000001;
constexpr uint32_t DDLOCK_READONLY = 0x00000010;
constexpr uint32_t DDLOCK_WRITEONLY = 0x00000020;
constexpr uint32_t DDLOCK_NOSYSLOCK = 0x00000800;
constexpr uint32_t DDLOCK_NOOVERWRITE = 0x00001000;
constexpr uint32_t DDLOCK_DISCARDCONTENTS = 0x00002000;
constexpr uint32_t DDLOCK_DONOTWAIT = 0x00004000;

// Blt flags.
constexpr uint32_t DDBLT_COLORFILL = 0x00000400;
constexpr uint32_t DDBLT_WAIT = 0x01000000;
constexpr uint32_t DDGBS_CANBLT = 0x00000001;
constexpr uint32_t DDGBS_ISBLTDONE = 0x00000002;
constexpr uint32_t DDBLT_DONOTWAIT = 0x08000000;
// BltFast flags.
constexpr uint32_t DDBLTFAST_NOCOLORKEY = 0x00000000;
constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 0x00000001;
constexpr uint32_t DDBLTFAST_WAIT = 0x00000010;

// Colour-key kinds of SetColorKey.
constexpr uint32_t DDCKEY_SRCBLT = 0x00000008;

struct DDCOLORKEY {
    uint32_t dwColorSpaceLowValue = 0;
    uint32_t dwColorSpaceHighValue = 0;
};

struct DDSCAPS2 {
    uint32_t dwCaps = 0;
    uint32_t dwCaps2 = 0;
    uint32_t dwCaps3 = 0;
    uint32_t dwCaps4 = 0;
};

// A pixel format: RGB masks for colour surfaces, depth for z-buffers.
struct DDPIXELFORMAT {
    uint32_t dwSize = sizeof(DDPIXELFORMAT);
    uint32_t dwFlags = 0;
    uint32_t dwFourCC = 0;
    union {
        uint32_t dwRGBBitCount = 0;
        uint32_t dwZBufferBitDepth;
    };
    union {
        uint32_t dwRBitMask = 0;
        uint32_t dwStencilBitDepth;
    };
    union {
        uint32_t dwGBitMask = 0;
        uint32_t dwZBitMask;
    };
    union {
        uint32_t dwBBitMask = 0;
        uint32_t dwStencilBitMask;
    };
    uint32_t dwRGBAlphaBitMask = 0;
};

// A surface description. dwSize must be sizeof(DDSURFACEDESC2) in every
// call that takes one, as on Windows.
struct DDSURFACEDESC2 {
    uint32_t dwSize = sizeof(DDSURFACEDESC2);
    uint32_t dwFlags = 0;
    uint32_t dwHeight = 0;
    uint32_t dwWidth = 0;
    int32_t lPitch = 0; // bytes from one row to the next
    uint32_t dwBackBufferCount = 0;
    uint32_t dwMipMapCount = 0;
    uint32_t dwAlphaBitDepth = 0;
    void* lpSurface = nullptr; // the locked pixels
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    uint32_t dwTextureStage = 0;
};

struct DDBLTFX {
    uint32_t dwSize = sizeof(DDBLTFX);
    uint32_t dwFillColor = 0; // in the destination's pixel format
};

// Clipper of a window; the primary surface's blits land in its client area.
constexpr uint32_t DDCLIPPER_NONE = 0;

// ---- Direct3D records and constants ----

using D3DCOLOR = uint32_t; // 0xAARRGGBB

struct D3DVECTOR {
    float x = 0, y = 0, z = 0;
};

struct D3DCOLORVALUE {
    float r = 0, g = 0, b = 0, a = 0;
};

// Row-major, used with row vectors: a point transforms as v' = v x M and the
// translation sits in the last row.
struct D3DMATRIX {
    float m[4][4] = {};
};
D3DMATRIX d3d_identity_matrix();

constexpr uint32_t D3DLIGHT_POINT = 1;
constexpr uint32_t D3DLIGHT_SPOT = 2;
constexpr uint32_t D3DLIGHT_DIRECTIONAL = 3;

struct D3DLIGHT7 {
    uint32_t dltType = D3DLIGHT_DIRECTIONAL;
    D3DCOLORVALUE dcvDiffuse, dcvSpecular, dcvAmbient;
    D3DVECTOR dvPosition;  // world space
    D3DVECTOR dvDirection; // world space; the way the light travels
    float dvRange = 0;
    float dvFalloff = 0;
    float dvAttenuation0 = 0, dvAttenuation1 = 0, dvAttenuation2 = 0;
    float dvTheta = 0, dvPhi = 0; // spot cone angles in radians
};

struct D3DMATERIAL7 {
    D3DCOLORVALUE dcvDiffuse, dcvAmbient, dcvSpecular, dcvEmissive;
    float dvPower = 0;
};

// A viewport in pixels of the render target with its depth range.
struct D3DVIEWPORT7 {
    uint32_t dwX = 0, dwY = 0, dwWidth = 0, dwHeight = 0;
    float dvMinZ = 0.0f, dvMaxZ = 1.0f;
};

// A rectangle of Clear, right and bottom exclusive.
struct D3DRECT {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Clear flags.
constexpr uint32_t D3DCLEAR_TARGET = 0x00000001;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x00000002;
constexpr uint32_t D3DCLEAR_STENCIL = 0x00000004;

// Transform states.
constexpr uint32_t D3DTRANSFORMSTATE_WORLD = 1;
constexpr uint32_t D3DTRANSFORMSTATE_VIEW = 2;
constexpr uint32_t D3DTRANSFORMSTATE_PROJECTION = 3;

// Primitive types.
constexpr uint32_t D3DPT_POINTLIST = 1;
constexpr uint32_t D3DPT_LINELIST = 2;
constexpr uint32_t D3DPT_LINESTRIP = 3;
constexpr uint32_t D3DPT_TRIANGLELIST = 4;
constexpr uint32_t D3DPT_TRIANGLESTRIP = 5;
constexpr uint32_t D3DPT_TRIANGLEFAN = 6;

// Largest vertex count of one DrawPrimitive call from caller memory.
constexpr uint32_t D3DMAXNUMVERTICES = 0xFFFF;

// Flexible vertex format bits. Vertex fields come in this order: position,
// normal, diffuse, specular, texture coordinate sets.
constexpr uint32_t D3DFVF_POSITION_MASK = 0x00E;
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_XYZRHW = 0x004; // pre-transformed: x, y in pixels, z 0..1, 1/w
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr uint32_t D3DFVF_TEX0 = 0x000;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX2 = 0x200;

// Size in bytes of one vertex of the format; 0 for a format without a
// position or with bits this layer does not know.
uint32_t d3d_fvf_stride(uint32_t fvf);

// Render states (the numbers the game stores).
constexpr uint32_t D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4;
constexpr uint32_t D3DRENDERSTATE_ZENABLE = 7;
constexpr uint32_t D3DRENDERSTATE_FILLMODE = 8;
constexpr uint32_t D3DRENDERSTATE_SHADEMODE = 9;
constexpr uint32_t D3DRENDERSTATE_ZWRITEENABLE = 14;
constexpr uint32_t D3DRENDERSTATE_ALPHATESTENABLE = 15;
constexpr uint32_t D3DRENDERSTATE_LASTPIXEL = 16;
constexpr uint32_t D3DRENDERSTATE_SRCBLEND = 19;
constexpr uint32_t D3DRENDERSTATE_DESTBLEND = 20;
constexpr uint32_t D3DRENDERSTATE_CULLMODE = 22;
constexpr uint32_t D3DRENDERSTATE_ZFUNC = 23;
constexpr uint32_t D3DRENDERSTATE_ALPHAREF = 24;
constexpr uint32_t D3DRENDERSTATE_ALPHAFUNC = 25;
constexpr uint32_t D3DRENDERSTATE_DITHERENABLE = 26;
constexpr uint32_t D3DRENDERSTATE_ALPHABLENDENABLE = 27;
constexpr uint32_t D3DRENDERSTATE_FOGENABLE = 28;
constexpr uint32_t D3DRENDERSTATE_SPECULARENABLE = 29;
constexpr uint32_t D3DRENDERSTATE_COLORKEYENABLE = 41;
constexpr uint32_t D3DRENDERSTATE_TEXTUREFACTOR = 60;
constexpr uint32_t D3DRENDERSTATE_CLIPPING = 136;
constexpr uint32_t D3DRENDERSTATE_LIGHTING = 137;
constexpr uint32_t D3DRENDERSTATE_AMBIENT = 139;
constexpr uint32_t D3DRENDERSTATE_COLORVERTEX = 141;
constexpr uint32_t D3DRENDERSTATE_LOCALVIEWER = 142;
constexpr uint32_t D3DRENDERSTATE_NORMALIZENORMALS = 143;
constexpr uint32_t D3DRENDERSTATE_DIFFUSEMATERIALSOURCE = 145;
constexpr uint32_t D3DRENDERSTATE_SPECULARMATERIALSOURCE = 146;
constexpr uint32_t D3DRENDERSTATE_AMBIENTMATERIALSOURCE = 147;
constexpr uint32_t D3DRENDERSTATE_EMISSIVEMATERIALSOURCE = 148;
constexpr uint32_t D3DRENDERSTATE_CLIPPLANEENABLE = 152;
// Render-state numbers run below this.
constexpr uint32_t D3D_RENDERSTATE_COUNT = 256;

// Values of the render states.
constexpr uint32_t D3DZB_FALSE = 0;
constexpr uint32_t D3DZB_TRUE = 1;
constexpr uint32_t D3DZB_USEW = 2;
constexpr uint32_t D3DFILL_POINT = 1;
constexpr uint32_t D3DFILL_WIREFRAME = 2;
constexpr uint32_t D3DFILL_SOLID = 3;
constexpr uint32_t D3DSHADE_FLAT = 1;
constexpr uint32_t D3DSHADE_GOURAUD = 2;
constexpr uint32_t D3DBLEND_ZERO = 1;
constexpr uint32_t D3DBLEND_ONE = 2;
constexpr uint32_t D3DBLEND_SRCCOLOR = 3;
constexpr uint32_t D3DBLEND_INVSRCCOLOR = 4;
constexpr uint32_t D3DBLEND_SRCALPHA = 5;
constexpr uint32_t D3DBLEND_INVSRCALPHA = 6;
constexpr uint32_t D3DBLEND_DESTALPHA = 7;
constexpr uint32_t D3DBLEND_INVDESTALPHA = 8;
constexpr uint32_t D3DBLEND_DESTCOLOR = 9;
constexpr uint32_t D3DBLEND_INVDESTCOLOR = 10;
constexpr uint32_t D3DBLEND_SRCALPHASAT = 11;
constexpr uint32_t D3DBLEND_BOTHSRCALPHA = 12;
constexpr uint32_t D3DBLEND_BOTHINVSRCALPHA = 13;
// Culling by the winding on the screen (y down).
constexpr uint32_t D3DCULL_NONE = 1;
constexpr uint32_t D3DCULL_CW = 2;
constexpr uint32_t D3DCULL_CCW = 3;
constexpr uint32_t D3DCMP_NEVER = 1;
constexpr uint32_t D3DCMP_LESS = 2;
constexpr uint32_t D3DCMP_EQUAL = 3;
constexpr uint32_t D3DCMP_LESSEQUAL = 4;
constexpr uint32_t D3DCMP_GREATER = 5;
constexpr uint32_t D3DCMP_NOTEQUAL = 6;
constexpr uint32_t D3DCMP_GREATEREQUAL = 7;
constexpr uint32_t D3DCMP_ALWAYS = 8;
constexpr uint32_t D3DMCS_MATERIAL = 0;
constexpr uint32_t D3DMCS_COLOR1 = 1;
constexpr uint32_t D3DMCS_COLOR2 = 2;
constexpr uint32_t D3DCLIPPLANE0 = 0x1;

// Texture-stage states.
constexpr uint32_t D3DTSS_COLOROP = 1;
constexpr uint32_t D3DTSS_COLORARG1 = 2;
constexpr uint32_t D3DTSS_COLORARG2 = 3;
constexpr uint32_t D3DTSS_ALPHAOP = 4;
constexpr uint32_t D3DTSS_ALPHAARG1 = 5;
constexpr uint32_t D3DTSS_ALPHAARG2 = 6;
constexpr uint32_t D3DTSS_TEXCOORDINDEX = 11;
constexpr uint32_t D3DTSS_ADDRESS = 12; // sets ADDRESSU and ADDRESSV
constexpr uint32_t D3DTSS_ADDRESSU = 13;
constexpr uint32_t D3DTSS_ADDRESSV = 14;
constexpr uint32_t D3DTSS_BORDERCOLOR = 15;
constexpr uint32_t D3DTSS_MAGFILTER = 16;
constexpr uint32_t D3DTSS_MINFILTER = 17;
constexpr uint32_t D3DTSS_MIPFILTER = 18;
constexpr uint32_t D3DTSS_MIPMAPLODBIAS = 19;
constexpr uint32_t D3DTSS_MAXMIPLEVEL = 20;
constexpr uint32_t D3DTSS_MAXANISOTROPY = 21;
// Texture-stage-state numbers run below this; stages run below the other.
constexpr uint32_t D3D_STAGESTATE_COUNT = 32;
constexpr uint32_t D3D_MAX_TEXTURE_STAGES = 8;
// Stages the OpenGL device carries out; further stages are stored only.
constexpr uint32_t D3D_DRAWN_TEXTURE_STAGES = 2;

// Texture operations.
constexpr uint32_t D3DTOP_DISABLE = 1;
constexpr uint32_t D3DTOP_SELECTARG1 = 2;
constexpr uint32_t D3DTOP_SELECTARG2 = 3;
constexpr uint32_t D3DTOP_MODULATE = 4;
constexpr uint32_t D3DTOP_MODULATE2X = 5;
constexpr uint32_t D3DTOP_MODULATE4X = 6;
constexpr uint32_t D3DTOP_ADD = 7;
constexpr uint32_t D3DTOP_ADDSIGNED = 8;
constexpr uint32_t D3DTOP_ADDSIGNED2X = 9;
constexpr uint32_t D3DTOP_SUBTRACT = 10;
constexpr uint32_t D3DTOP_ADDSMOOTH = 11;
constexpr uint32_t D3DTOP_BLENDDIFFUSEALPHA = 12;
constexpr uint32_t D3DTOP_BLENDTEXTUREALPHA = 13;
constexpr uint32_t D3DTOP_BLENDFACTORALPHA = 14;
constexpr uint32_t D3DTOP_BLENDCURRENTALPHA = 16;
// Texture arguments and their modifiers.
constexpr uint32_t D3DTA_SELECTMASK = 0x0000000F;
constexpr uint32_t D3DTA_DIFFUSE = 0x00000000;
constexpr uint32_t D3DTA_CURRENT = 0x00000001;
constexpr uint32_t D3DTA_TEXTURE = 0x00000002;
constexpr uint32_t D3DTA_TFACTOR = 0x00000003;
constexpr uint32_t D3DTA_SPECULAR = 0x00000004;
constexpr uint32_t D3DTA_COMPLEMENT = 0x00000010;
constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x00000020;
// Filters: magnification, minification, mip.
constexpr uint32_t D3DTFG_POINT = 1;
constexpr uint32_t D3DTFG_LINEAR = 2;
constexpr uint32_t D3DTFN_POINT = 1;
constexpr uint32_t D3DTFN_LINEAR = 2;
constexpr uint32_t D3DTFP_NONE = 1;
constexpr uint32_t D3DTFP_POINT = 2;
constexpr uint32_t D3DTFP_LINEAR = 3;
// Addressing.
constexpr uint32_t D3DTADDRESS_WRAP = 1;
constexpr uint32_t D3DTADDRESS_MIRROR = 2;
constexpr uint32_t D3DTADDRESS_CLAMP = 3;
constexpr uint32_t D3DTADDRESS_BORDER = 4;

// Vertex buffers.
constexpr uint32_t D3DVBCAPS_SYSTEMMEMORY = 0x00000800;
constexpr uint32_t D3DVBCAPS_WRITEONLY = 0x00010000;
constexpr uint32_t D3DVBCAPS_DONOTCLIP = 0x00000001;

struct D3DVERTEXBUFFERDESC {
    uint32_t dwSize = sizeof(D3DVERTEXBUFFERDESC);
    uint32_t dwCaps = 0;
    uint32_t dwFVF = 0;
    uint32_t dwNumVertices = 0;
};

// ---- device capabilities ----

constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x00080000;
constexpr uint32_t D3DPMISCCAPS_CULLNONE = 0x00000010;
constexpr uint32_t D3DPMISCCAPS_CULLCW = 0x00000020;
constexpr uint32_t D3DPMISCCAPS_CULLCCW = 0x00000040;
constexpr uint32_t D3DPRASTERCAPS_ZTEST = 0x00000010;
constexpr uint32_t D3DPRASTERCAPS_WBUFFER = 0x00040000;
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x00000002;
constexpr uint32_t D3DPTEXTURECAPS_ALPHA = 0x00000004;
constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;

struct D3DPRIMCAPS {
    uint32_t dwSize = sizeof(D3DPRIMCAPS);
    uint32_t dwMiscCaps = 0;
    uint32_t dwRasterCaps = 0;
    uint32_t dwZCmpCaps = 0;
    uint32_t dwSrcBlendCaps = 0;
    uint32_t dwDestBlendCaps = 0;
    uint32_t dwAlphaCmpCaps = 0;
    uint32_t dwShadeCaps = 0;
    uint32_t dwTextureCaps = 0;
    uint32_t dwTextureFilterCaps = 0;
    uint32_t dwTextureBlendCaps = 0;
    uint32_t dwTextureAddressCaps = 0;
};

// The capabilities of a device (the fields the game reads, in our own order).
struct D3DDEVICEDESC7 {
    uint32_t dwDevCaps = 0;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    uint32_t dwDeviceRenderBitDepth = 0;
    uint32_t dwDeviceZBufferBitDepth = 0;
    uint32_t dwMinTextureWidth = 0, dwMinTextureHeight = 0;
    uint32_t dwMaxTextureWidth = 0, dwMaxTextureHeight = 0;
    uint32_t dwFVFCaps = 0;
    uint32_t dwTextureOpCaps = 0;
    uint16_t wMaxTextureBlendStages = 0;
    uint16_t wMaxSimultaneousTextures = 0;
    uint32_t dwMaxActiveLights = 0;
    GUID deviceGUID{};
    uint16_t wMaxUserClipPlanes = 0;
    uint16_t wMaxVertexBlendMatrices = 0;
};

// Callbacks of the enumerations: return DDENUMRET_OK / D3DENUMRET_OK to go on.
using LPDDENUMCALLBACKEXA = int (*)(GUID* guid, char* description, char* driverName, void* context,
                                    void* monitor);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, void* context);

} // namespace platform
