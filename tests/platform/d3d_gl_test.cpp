// Pixel tests of the OpenGL device on a hidden window of SDL's offscreen
// driver (EGL + llvmpipe): what lands in the back buffer and the window.

#include "platform/d3d/d3d.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace platform;

constexpr uint32_t kFvfScreen = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t kFvfColoured = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr uint32_t kFvfLit = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

struct ColouredVertex {
    float x, y, z;
    D3DCOLOR colour;
};

struct LitVertex {
    float x, y, z, nx, ny, nz, u, v;
};

uint16_t rgb565(uint32_t rgb) {
    return static_cast<uint16_t>((((rgb >> 16) & 0xFF) >> 3) << 11 |
                                 (((rgb >> 8) & 0xFF) >> 2) << 5 | ((rgb & 0xFF) >> 3));
}

// True when two RGB565 pixels differ by at most `tolerance` steps per channel.
bool near565(uint16_t a, uint16_t b, int tolerance = 1) {
    auto ch = [](uint16_t p, int shift, int mask) { return (p >> shift) & mask; };
    return std::abs(ch(a, 11, 31) - ch(b, 11, 31)) <= tolerance &&
           std::abs(ch(a, 5, 63) - ch(b, 5, 63)) <= 2 * tolerance &&
           std::abs(ch(a, 0, 31) - ch(b, 0, 31)) <= tolerance;
}

bool near_rgb(uint32_t a, uint32_t b, int tolerance = 8) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

D3DMATRIX translation(float x, float y, float z) {
    D3DMATRIX m = d3d_identity_matrix();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// Left-handed perspective: 90 degrees vertically, near 1, far 100.
D3DMATRIX perspective(float aspect) {
    D3DMATRIX m;
    const float zn = 1, zf = 100;
    m.m[0][0] = 1.0f / aspect;
    m.m[1][1] = 1.0f;
    m.m[2][2] = zf / (zf - zn);
    m.m[2][3] = 1;
    m.m[3][2] = -zn * zf / (zf - zn);
    return m;
}

// A quad of two triangles as a strip, pixels x0..x1-1, y0..y1-1.
void screen_quad(ScreenVertex out[4], float x0, float y0, float x1, float y1, float z,
                 D3DCOLOR colour) {
    out[0] = {x0, y0, z, 0.1f, colour, 0, 0};
    out[1] = {x1, y0, z, 0.1f, colour, 1, 0};
    out[2] = {x0, y1, z, 0.1f, colour, 0, 1};
    out[3] = {x1, y1, z, 0.1f, colour, 1, 1};
}

class D3DGl : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 800;
    static constexpr int kWindowHeight = 600;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("d3d test", 0, 0, kWindowWidth, kWindowHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        open();
    }

    void TearDown() override {
        close();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A DirectDraw on the window, an RGB565 back buffer with a 16-bit
    // z-buffer, and a device.
    void open(uint32_t width = 640, uint32_t height = 480) {
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &dd_), DD_OK);
        ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
        ASSERT_EQ(dd_->QueryDirect3D(&d3d_), DD_OK);
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        desc.dwWidth = width;
        desc.dwHeight = height;
        desc.ddpfPixelFormat = DDPIXELFORMAT();
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        ASSERT_EQ(dd_->CreateSurface(&desc, &back_), DD_OK);
        DDSURFACEDESC2 zdesc;
        zdesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        zdesc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
        zdesc.dwWidth = width;
        zdesc.dwHeight = height;
        zdesc.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
        zdesc.ddpfPixelFormat.dwZBufferBitDepth = 16;
        zdesc.ddpfPixelFormat.dwZBitMask = 0xFFFF;
        ASSERT_EQ(dd_->CreateSurface(&zdesc, &z_), DD_OK);
        ASSERT_EQ(back_->AddAttachedSurface(z_), DD_OK);
        HRESULT hr = d3d_->CreateDevice(IID_IDirect3DTnLHalDevice, back_, &device_);
        ASSERT_EQ(hr, D3D_OK) << dd_->LastError();
        device_->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    }

    void close() {
        for (DirectDrawSurface* s : textures_)
            s->Release();
        textures_.clear();
        if (primary_) primary_->Release();
        if (device_) device_->Release();
        if (z_) z_->Release();
        if (back_) back_->Release();
        if (d3d_) d3d_->Release();
        if (dd_) dd_->Release();
        primary_ = z_ = back_ = nullptr;
        device_ = nullptr;
        d3d_ = nullptr;
        dd_ = nullptr;
    }

    // The back buffer's pixels, rows from the top.
    std::vector<uint16_t> read_back() {
        DDSURFACEDESC2 desc;
        EXPECT_EQ(back_->Lock(nullptr, &desc, DDLOCK_READONLY | DDLOCK_WAIT, nullptr), DD_OK);
        width_ = static_cast<int>(desc.dwWidth);
        std::vector<uint16_t> pixels(desc.dwWidth * desc.dwHeight);
        for (uint32_t y = 0; y < desc.dwHeight; ++y)
            std::memcpy(&pixels[y * desc.dwWidth],
                        static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch, desc.dwWidth * 2);
        back_->Unlock(nullptr);
        return pixels;
    }
    uint16_t at(const std::vector<uint16_t>& p, int x, int y) const { return p[y * width_ + x]; }

    void clear(D3DCOLOR colour) {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0),
                  D3D_OK);
    }

    void draw_quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour) {
        ScreenVertex v[4];
        screen_quad(v, x0, y0, x1, y1, z, colour);
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, kFvfScreen, v, 4, 0), D3D_OK);
    }

    struct PixelFormatCase {
        const char* name;
        uint32_t bits, r, g, b, a;
    };

    DirectDrawSurface* make_texture(const PixelFormatCase& f, uint32_t size, uint32_t levels) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        if (levels > 1) {
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.dwMipMapCount = levels;
            desc.ddsCaps.dwCaps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
        }
        desc.dwWidth = desc.dwHeight = size;
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB | (f.a ? DDPF_ALPHAPIXELS : 0);
        desc.ddpfPixelFormat.dwRGBBitCount = f.bits;
        desc.ddpfPixelFormat.dwRBitMask = f.r;
        desc.ddpfPixelFormat.dwGBitMask = f.g;
        desc.ddpfPixelFormat.dwBBitMask = f.b;
        desc.ddpfPixelFormat.dwRGBAlphaBitMask = f.a;
        DirectDrawSurface* s = nullptr;
        EXPECT_EQ(dd_->CreateSurface(&desc, &s), DD_OK);
        if (s) textures_.push_back(s);
        return s;
    }

    // Fills a surface through Lock: left half `left`, right half `right`.
    static void fill_halves(DirectDrawSurface* s, uint32_t left, uint32_t right) {
        DDSURFACEDESC2 desc;
        ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
        uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        for (uint32_t y = 0; y < desc.dwHeight; ++y) {
            uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
            for (uint32_t x = 0; x < desc.dwWidth; ++x) {
                uint32_t v = x < desc.dwWidth / 2 ? left : right;
                std::memcpy(row + x * bytes, &v, bytes);
            }
        }
        ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    }

    SDL_Window* window_ = nullptr;
    DirectDraw* dd_ = nullptr;
    Direct3D* d3d_ = nullptr;
    DirectDrawSurface* back_ = nullptr;
    DirectDrawSurface* z_ = nullptr;
    DirectDrawSurface* primary_ = nullptr;
    Direct3DDevice* device_ = nullptr;
    std::vector<DirectDrawSurface*> textures_;
    int width_ = 0;
};

TEST_F(D3DGl, ClearsAndScreenSpaceDrawsLandOnTheirPixels) {
    // A clear fills the whole target with the colour cut to RGB565.
    clear(0xFF102030);
    std::vector<uint16_t> p = read_back();
    const uint16_t base = rgb565(0x102030);
    EXPECT_EQ(std::count(p.begin(), p.end(), base), static_cast<long>(p.size()));

    // A clear is limited to the viewport, and given rectangles to their part
    // inside it.
    D3DVIEWPORT7 vp{100, 50, 200, 100, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    D3DRECT rect{250, 120, 400, 300};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    p = read_back();
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    const Probe clears[] = {
        {100, 50, 0xFF0000},  {299, 50, 0xFF0000},  {100, 149, 0xFF0000}, {249, 149, 0xFF0000},
        {99, 50, 0x102030},   {300, 60, 0x102030},  {100, 49, 0x102030},  {100, 150, 0x102030},
        {250, 120, 0x0000FF}, {299, 149, 0x0000FF}, {249, 120, 0xFF0000}, {250, 119, 0xFF0000},
        {300, 130, 0x102030}, {260, 150, 0x102030},
    };
    for (const Probe& c : clears) {
        SCOPED_TRACE(testing::Message() << "clear at " << c.x << "," << c.y);
        EXPECT_EQ(at(p, c.x, c.y), rgb565(c.rgb));
    }

    // Pre-transformed vertices are pixels with centres at whole numbers: a
    // quad from (10, 20) to (30, 40) covers columns 10..29 and rows 20..39,
    // and draws are cut to the viewport.
    vp = D3DVIEWPORT7{0, 0, 640, 480, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    clear(0xFF000000);
    draw_quad(10, 20, 30, 40, 0.5f, 0xFF00FF00);
    ScreenVertex tri[3] = {{100, 100, 0.5f, 0.1f, 0xFF0000FF, 0, 0},
                           {140, 100, 0.5f, 0.1f, 0xFF0000FF, 0, 0},
                           {100, 140, 0.5f, 0.1f, 0xFF0000FF, 0, 0}};
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, tri, 3, 0), D3D_OK);
    // Edges on half pixels: covered are the pixels whose centres lie
    // inside, 51..60 and 71..80.
    draw_quad(50.5f, 70.5f, 60.5f, 80.5f, 0.5f, 0xFFFF0000);
    vp = D3DVIEWPORT7{200, 200, 50, 50, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    draw_quad(150, 150, 300, 300, 0.5f, 0xFFFFFFFF);
    p = read_back();
    const Probe draws[] = {
        {10, 20, 0x00FF00},   {29, 39, 0x00FF00}, {9, 20, 0},           {30, 20, 0},
        {10, 19, 0},          {10, 40, 0},        {100, 100, 0x0000FF}, {101, 137, 0x0000FF},
        {137, 101, 0x0000FF}, {125, 125, 0},      {200, 200, 0xFFFFFF}, {249, 249, 0xFFFFFF},
        {199, 220, 0},        {250, 220, 0},      {220, 199, 0},        {220, 250, 0},
        {51, 71, 0xFF0000},   {60, 80, 0xFF0000}, {50, 75, 0},          {61, 75, 0},
        {55, 70, 0},          {55, 81, 0},
    };
    for (const Probe& c : draws) {
        SCOPED_TRACE(testing::Message() << "draw at " << c.x << "," << c.y);
        EXPECT_EQ(at(p, c.x, c.y), rgb565(c.rgb));
    }

    // Depth: with the z test a farther quad stays behind a nearer one drawn
    // first; without it the later quad wins.
    vp = D3DVIEWPORT7{0, 0, 640, 480, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    clear(0xFF000000);
    device_->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    draw_quad(0, 0, 100, 100, 0.3f, 0xFFFF0000);
    draw_quad(50, 0, 150, 100, 0.6f, 0xFF0000FF);
    device_->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE);
    draw_quad(0, 200, 100, 300, 0.3f, 0xFFFF0000);
    draw_quad(50, 200, 150, 300, 0.6f, 0xFF0000FF);
    p = read_back();
    EXPECT_EQ(at(p, 75, 50), rgb565(0xFF0000));
    EXPECT_EQ(at(p, 125, 50), rgb565(0x0000FF));
    EXPECT_EQ(at(p, 75, 250), rgb565(0x0000FF));

    // Culling goes by the winding on the screen (y down): (0,0)-(10,0)-(0,10)
    // runs clockwise there.
    struct CullCase {
        uint32_t mode;
        bool clockwise;
        bool drawn;
    } culls[] = {
        {D3DCULL_NONE, true, true},  {D3DCULL_NONE, false, true}, {D3DCULL_CCW, true, true},
        {D3DCULL_CCW, false, false}, {D3DCULL_CW, true, false},   {D3DCULL_CW, false, true},
    };
    for (const CullCase& c : culls) {
        SCOPED_TRACE(testing::Message() << "cull " << c.mode << " clockwise " << c.clockwise);
        clear(0xFF000000);
        device_->SetRenderState(D3DRENDERSTATE_CULLMODE, c.mode);
        ScreenVertex t[3] = {{300, 300, 0.5f, 0.1f, 0xFFFFFFFF, 0, 0},
                             {340, 300, 0.5f, 0.1f, 0xFFFFFFFF, 0, 0},
                             {300, 340, 0.5f, 0.1f, 0xFFFFFFFF, 0, 0}};
        if (!c.clockwise) std::swap(t[1], t[2]);
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, t, 3, 0), D3D_OK);
        p = read_back();
        EXPECT_EQ(at(p, 305, 305), c.drawn ? 0xFFFF : 0);
    }
    device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);

    // Blending by the vertex alpha: half-transparent white over black.
    clear(0xFF000000);
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    draw_quad(0, 0, 10, 10, 0.5f, 0x80FFFFFF);
    p = read_back();
    EXPECT_TRUE(near565(at(p, 5, 5), rgb565(0x808080))) << std::hex << at(p, 5, 5);
}

TEST_F(D3DGl, TexturesOfEach16BitFormatDrawFromTheirMemory) {
    const PixelFormatCase formats[] = {
        {"RGB565", 16, 0xF800, 0x07E0, 0x001F, 0},
        {"ARGB1555", 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
        {"ARGB4444", 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
        {"ARGB8888", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    };
    // Left half opaque red, right half: green (RGB565) or fully transparent
    // green (the alpha formats), drawn blended over a blue background.
    struct Fill {
        uint32_t left, right;
        bool rightTransparent;
    } fills[] = {
        {0xF800, 0x07E0, false},
        {0xFC00, 0x03E0, true},
        {0xFF00, 0x00F0, true},
        {0xFFFF0000, 0x0000FF00, true},
    };
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    for (size_t i = 0; i < std::size(formats); ++i) {
        SCOPED_TRACE(formats[i].name);
        DirectDrawSurface* t = make_texture(formats[i], 8, 1);
        ASSERT_NE(t, nullptr);
        // Filled on another thread: textures are memory until a draw uploads.
        std::thread filler([&] { fill_halves(t, fills[i].left, fills[i].right); });
        filler.join();
        clear(0xFF0000FF);
        ASSERT_EQ(device_->SetTexture(0, t), D3D_OK);
        draw_quad(100, 100, 164, 164, 0.5f, 0xFFFFFFFF);
        std::vector<uint16_t> p = read_back();
        EXPECT_TRUE(near565(at(p, 110, 130), rgb565(0xFF0000))) << std::hex << at(p, 110, 130);
        uint32_t right = fills[i].rightTransparent ? 0x0000FF : 0x00FF00;
        EXPECT_TRUE(near565(at(p, 150, 130), rgb565(right))) << std::hex << at(p, 150, 130);
        EXPECT_EQ(at(p, 99, 130), rgb565(0x0000FF));

        // Changing the memory shows on the next draw.
        fill_halves(t, fills[i].right | (fills[i].rightTransparent ? formats[i].a : 0),
                    fills[i].left);
        draw_quad(100, 100, 164, 164, 0.5f, 0xFFFFFFFF);
        p = read_back();
        EXPECT_TRUE(near565(at(p, 110, 130), rgb565(0x00FF00))) << std::hex << at(p, 110, 130);
        EXPECT_TRUE(near565(at(p, 150, 130), rgb565(0xFF0000))) << std::hex << at(p, 150, 130);
    }

    // Mip levels: drawn at half size with mip filtering the second level
    // shows, without it the first.
    DirectDrawSurface* mip = make_texture(formats[0], 16, 2);
    ASSERT_NE(mip, nullptr);
    fill_halves(mip, 0xF800, 0xF800);
    DDSCAPS2 caps{DDSCAPS_TEXTURE | DDSCAPS_MIPMAP};
    DirectDrawSurface* level1 = nullptr;
    ASSERT_EQ(mip->GetAttachedSurface(&caps, &level1), DD_OK);
    fill_halves(level1, 0x07E0, 0x07E0);
    level1->Release();
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    ASSERT_EQ(device_->SetTexture(0, mip), D3D_OK);
    struct MipCase {
        uint32_t filter;
        uint32_t rgb;
    } mips[] = {{D3DTFP_POINT, 0x00FF00}, {D3DTFP_NONE, 0xFF0000}};
    for (const MipCase& c : mips) {
        SCOPED_TRACE(c.filter);
        device_->SetTextureStageState(0, D3DTSS_MIPFILTER, c.filter);
        clear(0xFF000000);
        draw_quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
        std::vector<uint16_t> p = read_back();
        EXPECT_EQ(at(p, 4, 4), rgb565(c.rgb));
    }

    // A stage without a texture reads white: the vertex colour shows.
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    clear(0xFF000000);
    draw_quad(0, 0, 8, 8, 0.5f, 0xFF00FFFF);
    EXPECT_EQ(read_back()[4 * 640 + 4], rgb565(0x00FFFF));
}

TEST_F(D3DGl, TransformedGeometryFollowsDirect3DConventions) {
    clear(0xFF000000);
    D3DMATRIX projection = perspective(4.0f / 3);
    ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection), D3D_OK);
    D3DMATRIX identity = d3d_identity_matrix();
    device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity);
    device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    device_->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);

    // Left-handed, y up: a quad at z 10 over x -1..1, y 0..1 lands right of
    // and above the centre as the projection says (x: 320 +- 24, y: 216..240).
    auto quad = [&](float x0, float x1, float y0, float y1, float z, D3DCOLOR c) {
        ColouredVertex v[4] = {{x0, y1, z, c}, {x1, y1, z, c}, {x0, y0, z, c}, {x1, y0, z, c}};
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, kFvfColoured, v, 4, 0), D3D_OK);
    };
    quad(-1, 1, 0, 1, 10, 0xFFFF0000);
    std::vector<uint16_t> p = read_back();
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    const Probe placed[] = {
        {297, 217, 0xFF0000}, {342, 238, 0xFF0000}, {294, 230, 0},
        {346, 230, 0},        {320, 214, 0},        {320, 242, 0},
    };
    for (const Probe& c : placed) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(at(p, c.x, c.y), rgb565(c.rgb));
    }

    // Pixel centres at whole numbers here too: edges at x 300.5 and 339.5
    // cover columns 301..339.
    clear(0xFF000000);
    quad(-0.8125f, 0.8125f, 0, 1, 10, 0xFFFF0000);
    p = read_back();
    EXPECT_EQ(at(p, 300, 230), 0);
    EXPECT_EQ(at(p, 301, 230), rgb565(0xFF0000));
    EXPECT_EQ(at(p, 339, 230), rgb565(0xFF0000));
    EXPECT_EQ(at(p, 340, 230), 0);

    // The near plane (z 1) cuts what lies before it.
    clear(0xFF000000);
    quad(-0.05f, 0.05f, -0.05f, 0.05f, 0.9f, 0xFFFF0000);
    quad(-0.05f, 0.05f, 0.1f, 0.2f, 1.1f, 0xFFFF0000);
    p = read_back();
    EXPECT_EQ(at(p, 320, 240), 0);
    EXPECT_EQ(at(p, 320, 205), rgb565(0xFF0000));

    // The viewport's depth range scales the depth written and tested: at
    // 0..0.5 a far quad (depth about 0.96 of the range) passes a z-buffer
    // cleared to 0.6, at 0..1 it does not.
    struct RangeCase {
        float maxZ;
        uint32_t rgb;
    } ranges[] = {{0.5f, 0x0000FF}, {1.0f, 0}};
    for (const RangeCase& c : ranges) {
        SCOPED_TRACE(c.maxZ);
        D3DVIEWPORT7 vp{0, 0, 640, 480, 0.0f, c.maxZ};
        ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.6f, 0),
                  D3D_OK);
        quad(-4, 4, -4, 4, 20, 0xFF0000FF);
        p = read_back();
        EXPECT_EQ(at(p, 320, 240), rgb565(c.rgb));
    }
    D3DVIEWPORT7 full{0, 0, 640, 480, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&full), D3D_OK);

    // Depth runs 0 near .. 1 far: a nearer quad drawn first keeps a farther
    // one drawn later behind it. The world matrix's last row moves it.
    clear(0xFF000000);
    D3DMATRIX moved = translation(0.5f, 0, 0);
    device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &moved);
    quad(-1, 1, -1, 1, 5, 0xFF00FF00); // x 0.5 +- 1 at z 5: pixels 296..392
    device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    quad(-4, 4, -4, 4, 20, 0xFF0000FF); // covers it farther away
    p = read_back();
    EXPECT_EQ(at(p, 330, 240), rgb565(0x00FF00));
    EXPECT_EQ(at(p, 390, 240), rgb565(0x00FF00));
    EXPECT_EQ(at(p, 290, 240), rgb565(0x0000FF));

    // A camera yawed to look along +x (view = the inverse of its rotation):
    // lights and clip planes are given in world space.
    D3DMATRIX view;
    view.m[0][2] = 1;  // world x -> view z
    view.m[1][1] = 1;  // world y -> view y
    view.m[2][0] = -1; // world z -> view -x
    view.m[3][3] = 1;
    device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    device_->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
    D3DMATERIAL7 material;
    material.dcvDiffuse = {1, 1, 1, 1};
    ASSERT_EQ(device_->SetMaterial(&material), D3D_OK);
    D3DLIGHT7 light;
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {1, 0, 0, 0};
    light.dvDirection = {1, 0, 0}; // travels along world +x, onto the quad's face
    ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(device_->LightEnable(0, true), D3D_OK);
    // Keep world z >= 0: on screen the left half of the quad (world z 0..1
    // is view x -1..0).
    const float plane[4] = {0, 0, 1, 0};
    ASSERT_EQ(device_->SetClipPlane(0, plane), D3D_OK);
    device_->SetRenderState(D3DRENDERSTATE_CLIPPLANEENABLE, D3DCLIPPLANE0);
    // The quad stands at world x 10 over z -1..1, y 0..1, facing -x.
    LitVertex wall[4] = {{10, 1, 1, -1, 0, 0, 0, 0},
                         {10, 1, -1, -1, 0, 0, 1, 0},
                         {10, 0, 1, -1, 0, 0, 0, 1},
                         {10, 0, -1, -1, 0, 0, 1, 1}};
    struct LightCase {
        float direction;
        uint32_t rgb;
    } lights[] = {{1, 0xFF0000}, {-1, 0x000000}};
    for (const LightCase& c : lights) {
        SCOPED_TRACE(c.direction);
        light.dvDirection = {c.direction, 0, 0};
        device_->SetLight(0, &light);
        clear(0xFF202020);
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, kFvfLit, wall, 4, 0), D3D_OK);
        p = read_back();
        EXPECT_EQ(at(p, 305, 230), rgb565(c.rgb));
        EXPECT_EQ(at(p, 335, 230), rgb565(0x202020)); // clipped away
    }
    // Without the plane the whole quad shows.
    device_->SetRenderState(D3DRENDERSTATE_CLIPPLANEENABLE, 0);
    light.dvDirection = {1, 0, 0};
    device_->SetLight(0, &light);
    clear(0xFF202020);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, kFvfLit, wall, 4, 0), D3D_OK);
    p = read_back();
    EXPECT_EQ(at(p, 335, 230), rgb565(0xFF0000));

    // The world matrix applies before the view: moved along world z by 1
    // the quad spans view x -2..0.
    D3DMATRIX along = translation(0, 0, 1);
    device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &along);
    clear(0xFF202020);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, kFvfLit, wall, 4, 0), D3D_OK);
    p = read_back();
    EXPECT_EQ(at(p, 280, 230), rgb565(0xFF0000));
    EXPECT_EQ(at(p, 330, 230), rgb565(0x202020));
    device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);

    // The same through a vertex buffer and 16-bit indices.
    D3DVERTEXBUFFERDESC vbDesc;
    vbDesc.dwCaps = D3DVBCAPS_WRITEONLY;
    vbDesc.dwFVF = kFvfLit;
    vbDesc.dwNumVertices = 4;
    Direct3DVertexBuffer* vb = nullptr;
    ASSERT_EQ(d3d_->CreateVertexBuffer(&vbDesc, &vb, 0), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(DDLOCK_WRITEONLY | DDLOCK_DISCARDCONTENTS, &data, nullptr), D3D_OK);
    std::memcpy(data, wall, sizeof wall);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    clear(0xFF202020);
    ASSERT_EQ(device_->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb, 0, 4, indices, 6, 0), D3D_OK);
    p = read_back();
    EXPECT_EQ(at(p, 305, 230), rgb565(0xFF0000));
    EXPECT_EQ(at(p, 335, 230), rgb565(0xFF0000));
    vb->Release();
}

TEST_F(D3DGl, PresentStretchesOrCentresTheBackBufferInTheWindow) {
    // Back buffer: green top-left quarter, red elsewhere.
    clear(0xFFFF0000);
    D3DRECT quarter{0, 0, 320, 240};
    ASSERT_EQ(device_->Clear(1, &quarter, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);

    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(dd_->CreateSurface(&desc, &primary_), DD_OK);
    DirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(dd_->CreateClipper(0, &clipper), DD_OK);
    clipper->SetHWnd(0, window_);
    primary_->SetClipper(clipper);
    clipper->Release();

    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window_, &wx, &wy);
    const RECT client{wx, wy, wx + kWindowWidth, wy + kWindowHeight};
    std::vector<uint32_t> w;
    int ww = 0, wh = 0;
    auto window_at = [&](int x, int y) { return w[y * ww + x]; };

    // Windowed: stretched over the client area (x 1.25).
    RECT dest = client;
    ASSERT_EQ(primary_->Blt(&dest, back_, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(dd_->ReadWindow(w, ww, wh), DD_OK);
    ASSERT_EQ(ww, kWindowWidth);
    ASSERT_EQ(wh, kWindowHeight);
    EXPECT_TRUE(near_rgb(window_at(10, 10), 0x00FF00));
    EXPECT_TRUE(near_rgb(window_at(395, 295), 0x00FF00));
    EXPECT_TRUE(near_rgb(window_at(405, 305), 0xFF0000));
    EXPECT_TRUE(near_rgb(window_at(790, 590), 0xFF0000));
    // The back-buffer lock that ends a present shows the frame.
    read_back();
    ASSERT_EQ(dd_->ReadWindow(w, ww, wh), DD_OK);
    EXPECT_TRUE(near_rgb(window_at(10, 10), 0x00FF00));

    // Windowed full screen: bars of (1024 - 720) / 1024 x 0.5 x 600 = 89
    // rows at the top and the bottom, the picture stretched between them.
    const int bar = static_cast<int>((1024.0 - 720.0) / 1024.0 * 0.5 * kWindowHeight);
    ASSERT_EQ(bar, 89);
    dest = RECT{client.left, client.top + bar, client.right, client.bottom - bar};
    ASSERT_EQ(primary_->Blt(&dest, back_, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    DDBLTFX fx;
    fx.dwFillColor = 0;
    RECT top{client.left, client.top, client.right, client.top + bar};
    RECT bottom{client.left, client.bottom - bar, client.right, client.bottom};
    ASSERT_EQ(primary_->Blt(&top, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    ASSERT_EQ(primary_->Blt(&bottom, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    ASSERT_EQ(dd_->ReadWindow(w, ww, wh), DD_OK);
    struct Row {
        int y;
        uint32_t rgb;
    } rows[] = {{0, 0}, {88, 0}, {90, 0x00FF00}, {509, 0xFF0000}, {511, 0}, {599, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        EXPECT_TRUE(near_rgb(window_at(100, r.y), r.rgb)) << std::hex << window_at(100, r.y);
    }
    read_back();

    // Full screen: unscaled and centred, ((800 - 640) / 2, (600 - 480) / 2);
    // the rest of the window is black.
    ASSERT_EQ(primary_->BltFast(static_cast<uint32_t>(client.left + 80),
                                static_cast<uint32_t>(client.top + 60), back_, nullptr,
                                DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT),
              DD_OK);
    ASSERT_EQ(dd_->ReadWindow(w, ww, wh), DD_OK);
    const Row columns[] = {{79, 0},         {80, 0x00FF00},  {399, 0x00FF00},
                           {400, 0xFF0000}, {719, 0xFF0000}, {720, 0}};
    for (const Row& c : columns) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(window_at(c.y, 100), c.rgb) << std::hex << window_at(c.y, 100);
    }
    EXPECT_EQ(window_at(100, 59), 0u);
    EXPECT_EQ(window_at(100, 60), 0x00FF00u);
    EXPECT_EQ(window_at(100, 539), 0xFF0000u);
    EXPECT_EQ(window_at(100, 540), 0u);
}

TEST_F(D3DGl, AnUnscaledPresentShowsEveryBackBufferPixelAsItIs) {
    // Every RGB565 value somewhere in the back buffer, written through a
    // lock; presented unscaled, each window pixel is its back-buffer pixel
    // with every channel's bits repeated up to 8.
    DDSURFACEDESC2 desc;
    ASSERT_EQ(back_->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    auto pixel = [](uint32_t x, uint32_t y) {
        return static_cast<uint16_t>(((y * 640 + x) * 40503u + 7u) & 0xFFFFu);
    };
    for (uint32_t y = 0; y < desc.dwHeight; ++y)
        for (uint32_t x = 0; x < desc.dwWidth; ++x) {
            const uint16_t v = pixel(x, y);
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, &v, 2);
        }
    ASSERT_EQ(back_->Unlock(nullptr), DD_OK);

    DDSURFACEDESC2 primary;
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(dd_->CreateSurface(&primary, &primary_), DD_OK);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window_, &wx, &wy);
    ASSERT_EQ(primary_->BltFast(static_cast<uint32_t>(wx + 80), static_cast<uint32_t>(wy + 60),
                                back_, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT),
              DD_OK);
    std::vector<uint32_t> w;
    int ww = 0, wh = 0;
    ASSERT_EQ(dd_->ReadWindow(w, ww, wh), DD_OK);
    ASSERT_EQ(ww, kWindowWidth);
    auto widen = [](uint32_t v, int bits) {
        uint32_t out = 0;
        for (int have = 0; have < 8; have += bits)
            out |= (v << (8 - bits)) >> have;
        return out & 255;
    };
    int wrong = 0;
    for (uint32_t y = 0; y < 480; ++y)
        for (uint32_t x = 0; x < 640; ++x) {
            const uint16_t p = pixel(x, y);
            const uint32_t want =
                widen(p >> 11, 5) << 16 | widen((p >> 5) & 63, 6) << 8 | widen(p & 31, 5);
            const uint32_t got = w[(y + 60) * ww + x + 80];
            if (got != want && wrong++ < 5)
                ADD_FAILURE() << x << "," << y << ": " << std::hex << got << " for " << p;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(D3DGl, LostSurfacesRestoreAndTexturesComeBackFromMemoryCopies) {
    const PixelFormatCase argb1555{"ARGB1555", 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    DirectDrawSurface* managed = make_texture(argb1555, 4, 1);
    ASSERT_NE(managed, nullptr);
    fill_halves(managed, 0xFC00, 0xFC00);
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(dd_->CreateSurface(&desc, &primary_), DD_OK);

    dd_->SimulateSurfacesLost();
    RECT dest{0, 0, 640, 480};
    EXPECT_EQ(primary_->Blt(&dest, back_, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(back_->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(device_->BeginScene(), DDERR_SURFACELOST);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), DDERR_SURFACELOST);
    EXPECT_EQ(back_->Lock(nullptr, &desc, DDLOCK_READONLY, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(managed->IsLost(), DD_OK); // managed textures keep their memory
    // A restore that cannot be done yet, then one that works.
    dd_->InjectFailure(D3DFailPoint::RestoreAllSurfaces, 1);
    EXPECT_EQ(dd_->RestoreAllSurfaces(), DDERR_WRONGMODE);
    EXPECT_EQ(primary_->Blt(&dest, back_, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(dd_->RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(primary_->Blt(&dest, back_, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);

    // The game re-creates everything: keep the texture's memory copy and
    // one texture that outlives its DirectDraw, drop the rest.
    std::vector<uint16_t> copy(4 * 4);
    DDSURFACEDESC2 lock;
    ASSERT_EQ(managed->Lock(nullptr, &lock, DDLOCK_READONLY | DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 4; ++y)
        std::memcpy(&copy[y * 4], static_cast<uint8_t*>(lock.lpSurface) + y * lock.lPitch, 8);
    managed->Unlock(nullptr);
    ASSERT_EQ(device_->SetTexture(0, managed), D3D_OK);
    draw_quad(0, 0, 4, 4, 0.5f, 0xFFFFFFFF); // gives it an OpenGL texture
    DirectDrawSurface* survivor = managed;
    textures_.clear();
    close();
    open();

    DirectDrawSurface* again = make_texture(argb1555, 4, 1);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->Lock(nullptr, &lock, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    for (int y = 0; y < 4; ++y)
        std::memcpy(static_cast<uint8_t*>(lock.lpSurface) + y * lock.lPitch, &copy[y * 4], 8);
    again->Unlock(nullptr);
    clear(0xFF000000);
    ASSERT_EQ(device_->SetTexture(0, again), D3D_OK);
    draw_quad(0, 0, 16, 16, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(device_->SetTexture(0, survivor), D3D_OK);
    draw_quad(20, 0, 36, 16, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    std::vector<uint16_t> p = read_back();
    EXPECT_TRUE(near565(at(p, 8, 8), rgb565(0xFF0000))) << std::hex << at(p, 8, 8);
    EXPECT_TRUE(near565(at(p, 28, 8), rgb565(0xFF0000))) << std::hex << at(p, 28, 8);
    survivor->Release();
}

} // namespace

// A scene that repeats the last one is not drawn again, and a window frame
// that repeats the shown one is not blitted again: whatever changed in
// between (texture memory, vertices, the target's pixels, a scene that
// builds on the last) must still show, in the back buffer and the window.
TEST_F(D3DGl, RepeatedScenesShowExactlyWhatTheyWouldDraw) {
    const PixelFormatCase rgb565Format{"RGB565", 16, 0xF800, 0x07E0, 0x001F, 0};
    DirectDrawSurface* t = make_texture(rgb565Format, 8, 1);
    ASSERT_NE(t, nullptr);
    fill_halves(t, 0xF800, 0xF800); // red
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(dd_->CreateSurface(&desc, &primary_), DD_OK);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window_, &wx, &wy);
    RECT client{wx, wy, wx + kWindowWidth, wy + kWindowHeight};

    D3DCOLOR quadColour = 0xFFFFFFFF;
    bool clears = true;
    // One frame as the game draws it: scene, blit to the window, the lock
    // that ends the present. The back buffer at (50, 50) and the window at
    // the same place scaled (x 1.25).
    auto frame = [&](uint16_t* back, uint32_t* shown) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        if (clears) clear(0xFF000000);
        ASSERT_EQ(device_->SetTexture(0, t), D3D_OK);
        draw_quad(0, 0, 100, 100, 0.5f, quadColour);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
        ASSERT_EQ(primary_->Blt(&client, back_, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        std::vector<uint16_t> p = read_back();
        *back = at(p, 50, 50);
        std::vector<uint32_t> w;
        int ww = 0, wh = 0;
        ASSERT_EQ(dd_->ReadWindow(w, ww, wh), DD_OK);
        *shown = w[62 * ww + 62];
    };
    uint16_t back = 0;
    uint32_t shown = 0;
    frame(&back, &shown);
    EXPECT_EQ(back, rgb565(0xFF0000));
    EXPECT_TRUE(near_rgb(shown, 0xFF0000)) << std::hex << shown;

    struct Step {
        const char* what;
        std::function<void()> change;
        uint32_t rgb;
    } steps[] = {
        {"nothing changed", [] {}, 0xFF0000},
        {"texture memory", [&] { fill_halves(t, 0xFFFF, 0xFFFF); }, 0xFFFFFF},
        {"nothing changed again", [] {}, 0xFFFFFF},
        {"vertex colour", [&] { quadColour = 0xFF0000FF; }, 0x0000FF},
        {"the target written through a lock",
         [&] {
             DDSURFACEDESC2 d;
             ASSERT_EQ(back_->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
             for (uint32_t y = 0; y < d.dwHeight; ++y)
                 std::memset(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch, 0xFF,
                             d.dwWidth * 2);
             ASSERT_EQ(back_->Unlock(nullptr), DD_OK);
         },
         0x0000FF},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        frame(&back, &shown);
        EXPECT_EQ(back, rgb565(s.rgb)) << std::hex << back;
        EXPECT_TRUE(near_rgb(shown, s.rgb)) << std::hex << shown;
    }

    // A scene that does not clear builds on the last: a half-transparent
    // white quad over black brightens the pixel frame by frame.
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    fill_halves(t, 0xFFFF, 0xFFFF);
    clear(0xFF000000);
    clears = false;
    quadColour = 0x80FFFFFF;
    uint16_t last = 0;
    for (int i = 0; i < 3; ++i) {
        frame(&back, &shown);
        EXPECT_GT(back >> 11, last >> 11) << i;
        last = back;
    }
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);

    // A texture changed between two draws of one scene: the first draw
    // keeps the content it was given.
    fill_halves(t, 0xF800, 0xF800);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    clear(0xFF000000);
    ASSERT_EQ(device_->SetTexture(0, t), D3D_OK);
    draw_quad(0, 0, 100, 100, 0.5f, 0xFFFFFFFF);
    fill_halves(t, 0x001F, 0x001F);
    draw_quad(200, 0, 300, 100, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    std::vector<uint16_t> p = read_back();
    EXPECT_EQ(at(p, 50, 50), rgb565(0xFF0000));
    EXPECT_EQ(at(p, 250, 50), rgb565(0x0000FF));
}

// A scene is held back command by command. One long scene (a screen full of
// letters) must not leave its lists' memory reserved for the short scenes
// after it, and those still show what they draw, repeated or changed.
TEST_F(D3DGl, ShortScenesAfterALongOneGiveItsHeldMemoryBack) {
    auto heapInUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
    };
    auto scene = [&](int quads, D3DCOLOR colour) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        clear(0xFF000000);
        for (int i = 0; i < quads; ++i) {
            const float x = static_cast<float>(i % 40) * 10, y = static_cast<float>(i / 40 % 40) * 10;
            draw_quad(x, y, x + 8, y + 8, 0.5f, colour);
        }
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    };
    scene(4, 0xFFFF0000);
    scene(4, 0xFFFF0000);
    const double before = heapInUse();
    scene(2000, 0xFF00FF00);
    const double longScene = heapInUse();
    EXPECT_EQ(at(read_back(), 395, 395), rgb565(0x00FF00));
    struct Step {
        const char* what;
        D3DCOLOR colour;
    } steps[] = {{"short", 0xFFFF0000}, {"the same again", 0xFFFF0000}, {"changed", 0xFF0000FF},
                 {"the same again", 0xFF0000FF}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        scene(4, s.colour);
        std::vector<uint16_t> p = read_back();
        EXPECT_EQ(at(p, 34, 4), rgb565(s.colour & 0xFFFFFF));
        EXPECT_EQ(at(p, 395, 395), rgb565(0x000000)); // the long scene is gone
    }
    const double after = heapInUse();
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // The sanitizer's heap gives no figures of its own.
    if (longScene == 0) return;
#endif
    // 2000 held draws take some 7 MB of lists.
    EXPECT_GT(longScene - after, 5.0) << "before " << before << " MB, long scene " << longScene
                                      << " MB, after " << after << " MB";
    EXPECT_LT(after - before, 2.0);
}

// Screen-space triangle lists in a row with the same textures and states
// are sent as one draw. Half-transparent quads over one another, indexed and
// not, with a change of texture, of state and a strip between them, and a
// row of more vertices than one draw can index, land exactly as each drawn
// in a scene of its own.
TEST_F(D3DGl, ScreenSpaceDrawsInARowLandAsEachDrawnAlone) {
    const PixelFormatCase rgb565Format{"RGB565", 16, 0xF800, 0x07E0, 0x001F, 0};
    DirectDrawSurface* a = make_texture(rgb565Format, 8, 1);
    DirectDrawSurface* b = make_texture(rgb565Format, 8, 1);
    ASSERT_TRUE(a && b);
    fill_halves(a, 0xF800, 0x07E0); // red, green
    fill_halves(b, 0x001F, 0xFFFF); // blue, white
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);

    // A quad as a list of two triangles, or as four corners and six indices.
    auto list = [&](float x0, float y0, float x1, float y1, D3DCOLOR colour) {
        ScreenVertex q[4], v[6];
        screen_quad(q, x0, y0, x1, y1, 0.5f, colour);
        const int order[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i)
            v[i] = q[order[i]];
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, v, 6, 0), D3D_OK);
    };
    auto indexed = [&](float x0, float y0, float x1, float y1, D3DCOLOR colour) {
        ScreenVertex q[4];
        screen_quad(q, x0, y0, x1, y1, 0.5f, colour);
        const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, q, 4, order, 6, 0),
                  D3D_OK);
    };
    // 24,000 vertices of empty triangles, then a quad indexed at the end.
    std::vector<ScreenVertex> many(24000);
    std::vector<uint16_t> manyOrder(many.size() + 6);
    auto large = [&](float x0, float y0, D3DCOLOR colour) {
        for (size_t i = 0; i < many.size(); ++i)
            many[i] = {x0, y0, 0.5f, 0.1f, colour, 0, 0};
        screen_quad(&many[many.size() - 4], x0, y0, x0 + 40, y0 + 40, 0.5f, colour);
        for (size_t i = 0; i < many.size(); ++i)
            manyOrder[i] = static_cast<uint16_t>(i);
        const uint16_t last = static_cast<uint16_t>(many.size() - 4);
        const uint16_t quad[6] = {last,
                                  uint16_t(last + 1),
                                  uint16_t(last + 2),
                                  uint16_t(last + 2),
                                  uint16_t(last + 1),
                                  uint16_t(last + 3)};
        std::copy_n(quad, 6, manyOrder.end() - 6);
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, many.data(),
                                                static_cast<uint32_t>(many.size()),
                                                manyOrder.data(),
                                                static_cast<uint32_t>(manyOrder.size()), 0),
                  D3D_OK);
    };
    std::vector<std::function<void()>> draws = {
        [&] { device_->SetTexture(0, a); },
        [&] { list(10, 10, 110, 110, 0x80FFFFFF); },
        [&] { indexed(40, 40, 140, 140, 0xA0FF8040); },
        [&] { list(70, 20, 170, 120, 0x6040FFFF); },
        [&] { indexed(100, 50, 200, 150, 0xC0FFFFFF); },
        [&] { device_->SetTexture(0, b); },
        [&] { list(130, 30, 230, 130, 0x80FFFFFF); },
        [&] { device_->SetTexture(0, a); },
        [&] { indexed(160, 60, 260, 160, 0x90FFFFFF); },
        [&] { device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE); },
        [&] { list(190, 10, 290, 110, 0x40FFFFFF); },
        [&] { device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE); },
        [&] { draw_quad(220, 40, 320, 140, 0.5f, 0x70FF00FF); },
        [&] { list(250, 70, 350, 170, 0x70FFFFFF); },
        [&] { indexed(280, 20, 380, 120, 0xB0FFFFFF); },
        [&] { large(20, 200, 0x80FF0000); },
        [&] { large(40, 220, 0x8000FF00); },
        [&] { large(60, 240, 0x800000FF); },
        [&] { large(80, 260, 0x80FFFFFF); },
        [&] { list(70, 250, 130, 310, 0x80FF8000); },
    };
    // Each draw in a scene of its own: nothing to join.
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    clear(0xFF203040);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    for (const auto& draw : draws) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        draw();
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }
    const std::vector<uint16_t> alone = read_back();
    // The same draws in one scene.
    device_->SetTexture(0, nullptr);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    clear(0xFF203040);
    for (const auto& draw : draws)
        draw();
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    const std::vector<uint16_t> together = read_back();
    ASSERT_EQ(alone.size(), together.size());
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (size_t i = 0; i < alone.size(); ++i)
        if (alone[i] != together[i] && differing++ == 0) {
            firstX = static_cast<int>(i % width_);
            firstY = static_cast<int>(i / width_);
        }
    EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
    // The scene drew something of every kind.
    EXPECT_NE(at(together, 60, 60), rgb565(0x203040));
    EXPECT_NE(at(together, 100, 280), rgb565(0x203040));
    EXPECT_NE(at(together, 330, 150), rgb565(0x203040));
}

// A scene that differs from the last only in a small screen-space draw is
// drawn again only where that draw was and is: the moved quad leaves its old
// place showing the background again, and everything else stays as drawn.
TEST_F(D3DGl, AScenePartlyChangedShowsTheChangeAndKeepsTheRest) {
    float x = 10;
    D3DCOLOR small = 0xFF0000FF;
    auto frame = [&] {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        clear(0xFF000000);
        draw_quad(0, 0, 300, 200, 0.5f, 0xFFFF0000);
        draw_quad(x, 0, x + 20, 20, 0.4f, small);
        draw_quad(250, 0, 270, 20, 0.3f, 0xFFFFFFFF); // nearer
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    };
    struct Step {
        const char* what;
        float x;
        D3DCOLOR small;
        struct {
            int x, y;
            uint32_t rgb;
        } pixels[4];
    } steps[] = {
        {"first",
         10,
         0xFF0000FF,
         {{15, 10, 0x0000FF}, {65, 10, 0xFF0000}, {260, 10, 0xFFFFFF}, {400, 300, 0}}},
        {"moved",
         60,
         0xFF0000FF,
         {{15, 10, 0xFF0000}, {65, 10, 0x0000FF}, {260, 10, 0xFFFFFF}, {400, 300, 0}}},
        {"recoloured",
         60,
         0xFF00FF00,
         {{15, 10, 0xFF0000}, {65, 10, 0x00FF00}, {260, 10, 0xFFFFFF}, {400, 300, 0}}},
        {"half off the target",
         -10,
         0xFF00FF00,
         {{5, 10, 0x00FF00}, {65, 10, 0xFF0000}, {260, 10, 0xFFFFFF}, {400, 300, 0}}},
        {"under the white quad",
         255,
         0xFF0000FF,
         {{5, 10, 0xFF0000}, {273, 10, 0x0000FF}, {260, 10, 0xFFFFFF}, {400, 300, 0}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        x = s.x;
        small = s.small;
        frame();
        std::vector<uint16_t> p = read_back();
        for (const auto& px : s.pixels)
            EXPECT_EQ(at(p, px.x, px.y), rgb565(px.rgb)) << px.x << "," << px.y;
    }
}

// A scene whose first part repeats the last scene's (a still ground of
// vertex-buffer draws, then something that moves) starts from a copy of the
// target after that part: the moved quad leaves no trace, stays behind the
// ground as the depth says, and a change to the ground's vertices, even one
// made while the scene is drawn, shows as it would drawn whole.
TEST_F(D3DGl, ARepeatedFirstPartShowsWhatTheWholeSceneWouldDraw) {
    constexpr int kGroundQuads = 20;
    auto make_buffer = [&](uint32_t vertices) {
        D3DVERTEXBUFFERDESC desc;
        desc.dwFVF = kFvfScreen;
        desc.dwNumVertices = vertices;
        Direct3DVertexBuffer* vb = nullptr;
        EXPECT_EQ(d3d_->CreateVertexBuffer(&desc, &vb, 0), D3D_OK);
        return vb;
    };
    auto fill = [](Direct3DVertexBuffer* vb, int quad, float x0, float y0, float x1, float y1,
                   float z, D3DCOLOR colour) {
        void* data = nullptr;
        ASSERT_EQ(vb->Lock(0, &data, nullptr), D3D_OK);
        screen_quad(static_cast<ScreenVertex*>(data) + 4 * quad, x0, y0, x1, y1, z, colour);
        ASSERT_EQ(vb->Unlock(), D3D_OK);
    };
    // The ground: a row of red quads 20 pixels wide over y 0..39, near.
    Direct3DVertexBuffer* ground = make_buffer(4 * kGroundQuads);
    Direct3DVertexBuffer* mover = make_buffer(4);
    ASSERT_TRUE(ground && mover);
    for (int i = 0; i < kGroundQuads; ++i)
        fill(ground, i, 20.0f * i, 0, 20.0f * i + 20, 40, 0.3f, 0xFFFF0000);
    device_->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
    device_->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);

    // The mover: a blue quad farther than the ground, over y 20..59, so
    // its upper half is hidden behind it.
    std::function<void()> during = [] {};
    auto frame = [&](float moverX) {
        fill(mover, 0, moverX, 20, moverX + 30, 60, 0.6f, 0xFF0000FF);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        clear(0xFF000000);
        for (int i = 0; i < kGroundQuads; ++i)
            ASSERT_EQ(device_->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, ground, 4 * i, 4, 0), D3D_OK);
        during();
        ASSERT_EQ(device_->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, mover, 0, 4, 0), D3D_OK);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    };
    struct Step {
        const char* what;
        float moverX;
        std::function<void()> change, during;
        struct {
            int x, y;
            uint32_t rgb;
        } pixels[5];
    } steps[] = {
        {"first",
         100,
         [] {},
         [] {},
         {{110, 50, 0x0000FF},
          {110, 30, 0xFF0000},
          {210, 50, 0},
          {250, 10, 0xFF0000},
          {500, 300, 0}}},
        {"moved",
         200,
         [] {},
         [] {},
         {{110, 50, 0},
          {210, 50, 0x0000FF},
          {210, 30, 0xFF0000},
          {250, 10, 0xFF0000},
          {500, 300, 0}}},
        {"moved again",
         300,
         [] {},
         [] {},
         {{210, 50, 0},
          {310, 50, 0x0000FF},
          {310, 30, 0xFF0000},
          {250, 10, 0xFF0000},
          {110, 50, 0}}},
        {"a ground quad recoloured",
         300,
         [&] { fill(ground, 12, 240, 0, 260, 40, 0.3f, 0xFF00FF00); },
         [] {},
         {{250, 10, 0x00FF00},
          {310, 50, 0x0000FF},
          {310, 30, 0xFF0000},
          {210, 50, 0},
          {500, 300, 0}}},
        {"the same again",
         100,
         [] {},
         [] {},
         {{250, 10, 0x00FF00},
          {110, 50, 0x0000FF},
          {110, 30, 0xFF0000},
          {310, 50, 0},
          {500, 300, 0}}},
        // Written after the scene drew it: this scene shows the old colour.
        {"a drawn ground quad written in the scene",
         100,
         [] {},
         [&] { fill(ground, 12, 240, 0, 260, 40, 0.3f, 0xFFFFFFFF); },
         {{250, 10, 0x00FF00},
          {110, 50, 0x0000FF},
          {110, 30, 0xFF0000},
          {310, 50, 0},
          {500, 300, 0}}},
        {"after it",
         200,
         [] {},
         [] {},
         {{250, 10, 0xFFFFFF},
          {210, 50, 0x0000FF},
          {210, 30, 0xFF0000},
          {110, 50, 0},
          {500, 300, 0}}},
        {"and again",
         300,
         [] {},
         [] {},
         {{250, 10, 0xFFFFFF},
          {310, 50, 0x0000FF},
          {310, 30, 0xFF0000},
          {210, 50, 0},
          {500, 300, 0}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        during = s.during;
        frame(s.moverX);
        std::vector<uint16_t> p = read_back();
        for (const auto& px : s.pixels)
            EXPECT_EQ(at(p, px.x, px.y), rgb565(px.rgb)) << px.x << "," << px.y;
    }
    ground->Release();
    mover->Release();
}

// A lake-like scene in world space drawn frame after frame, each frame's
// picture exactly the one the same scene gives drawn whole on a new device:
// a still ground, footprints that come and go before the figure (so the
// scenes' commands no longer pair up by number), a figure from a vertex
// buffer rewritten every frame, half-transparent trees over it, a screen
// panel, and snow all over the target that changes every frame (so only the
// part before it can be kept). A figure reaching past the eye has no box
// and the scene is drawn whole from there.
TEST_F(D3DGl, ScenesChangedInSmallPlacesShowWhatTheyWouldDrawWhole) {
    struct Scene {
        const char* what;
        float figureX, figureY;
        int footprints;
        int snow; // 0: none, else the flakes' seed
        bool pastTheEye;
    };
    const Scene scenes[] = {
        {"first", -3, -1, 3, 0, false},
        {"the figure moved", -1, -1, 3, 0, false},
        {"a footprint added", -1, -1, 4, 0, false},
        {"a footprint gone, the figure under a tree", 2.5f, 0, 2, 0, false},
        {"snow", 2.5f, 0, 2, 1, false},
        {"the snow and the figure moved", 3, 0.5f, 2, 2, false},
        {"only the snow moved", 3, 0.5f, 2, 3, false},
        {"a footprint added in the snow", 3, 0.5f, 3, 4, false},
        {"the figure past the eye", 3, 0.5f, 3, 5, true},
        {"back to the start in the snow", -3, -1, 3, 6, false},
        {"the snow stopped", -2, -1, 3, 0, false},
    };
    Direct3DVertexBuffer* figure = nullptr;
    auto set_up = [&] {
        D3DVERTEXBUFFERDESC desc;
        desc.dwFVF = kFvfColoured;
        desc.dwNumVertices = 4;
        ASSERT_EQ(d3d_->CreateVertexBuffer(&desc, &figure, 0), D3D_OK);
        D3DMATRIX projection = perspective(4.0f / 3);
        D3DMATRIX identity = d3d_identity_matrix();
        device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
        device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity);
        device_->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
        device_->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
        device_->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
        device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    };
    // A world quad of w x h at (x, y, z), placed by the world matrix.
    auto world_quad = [&](float x, float y, float z, float w, float h, D3DCOLOR c) {
        D3DMATRIX place = translation(x, y, z);
        device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &place);
        ColouredVertex v[4] = {{0, h, 0, c}, {w, h, 0, c}, {0, 0, 0, c}, {w, 0, 0, c}};
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, kFvfColoured, v, 4, 0), D3D_OK);
    };
    auto draw = [&](const Scene& s) {
        // The figure's vertices are written before the scene, as a merged
        // mesh is; past the eye its foot lies behind the camera.
        void* data = nullptr;
        ASSERT_EQ(figure->Lock(0, &data, nullptr), D3D_OK);
        const float footZ = s.pastTheEye ? -4.0f : 8.0f;
        auto* v = static_cast<ColouredVertex*>(data);
        v[0] = {s.figureX, s.figureY + 2, 8, 0xFF2040E0};
        v[1] = {s.figureX + 1.5f, s.figureY + 2, 8, 0xFF2040E0};
        v[2] = {s.figureX, s.figureY, footZ, 0xFF2040E0};
        v[3] = {s.figureX + 1.5f, s.figureY, footZ, 0xFF2040E0};
        ASSERT_EQ(figure->Unlock(), D3D_OK);

        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        clear(0xFF000000);
        device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 8; ++col)
                world_quad(-10 + 2.5f * col, -7.5f + 2.5f * row, 10, 2.5f, 2.5f,
                           (row + col) % 2 ? 0xFFC0C0C0 : 0xFF909090);
        for (int i = 0; i < s.footprints; ++i)
            world_quad(-6 + 1.5f * i, -4, 9.5f, 0.5f, 0.5f, 0xFF604020);
        D3DMATRIX identity = d3d_identity_matrix();
        device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
        ASSERT_EQ(device_->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, figure, 0, 4, 0), D3D_OK);
        device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        // The trees together cover more than the target once, as a shore
        // does: worth keeping in the copy though the figure behind changes.
        for (int k = 0; k < 9; ++k)
            world_quad(-9.0f + 2 * k, -3, 6, 4, 6, 0x8020A020);
        if (s.snow) {
            uint32_t seed = static_cast<uint32_t>(s.snow) * 2654435761u;
            for (int i = 0; i < 60; ++i) {
                seed = seed * 1103515245u + 12345u;
                const float x = static_cast<float>((seed >> 8) % 636);
                seed = seed * 1103515245u + 12345u;
                const float y = static_cast<float>((seed >> 8) % 476);
                draw_quad(x, y, x + 4, y + 4, 0.0f, 0xC0FFFFFF);
            }
        }
        device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        draw_quad(20, 20, 120, 50, 0.0f, 0xFFE0E0FF);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    };

    set_up();
    std::vector<std::vector<uint16_t>> shown;
    for (const Scene& s : scenes) {
        draw(s);
        shown.push_back(read_back());
    }
    figure->Release();
    for (size_t n = 0; n < std::size(scenes); ++n) {
        SCOPED_TRACE(scenes[n].what);
        close();
        open();
        set_up();
        draw(scenes[n]);
        const std::vector<uint16_t> whole = read_back();
        figure->Release();
        ASSERT_EQ(shown[n].size(), whole.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            if (shown[n][i] != whole[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << "first at " << first % 640 << "," << first / 640 << ": "
                                 << std::hex << shown[n][first] << " drawn whole " << whole[first];
    }
}
