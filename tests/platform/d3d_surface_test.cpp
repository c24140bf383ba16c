// Surfaces, vertex formats, buffers and device creation of the d3d layer as
// memory objects (recording backend: no OpenGL).

#include "platform/d3d/d3d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace platform;

// The channel order comes from the masks alone, so a caller can build an unusual layout by
// swapping arguments. A zero alpha mask also leaves out DDPF_ALPHAPIXELS: 565 carries DDPF_RGB
// alone, while 1555 with mask 0x8000 carries both flags.
DDPIXELFORMAT rgb_format(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    DDPIXELFORMAT f;
    f.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    f.dwRGBAlphaBitMask = a;
    return f;
}

// The masks cover 5 + 6 + 5 = 16 bits, which leaves no bit for alpha.
const DDPIXELFORMAT kRgb565 = rgb_format(16, 0xF800, 0x07E0, 0x001F, 0);
const DDPIXELFORMAT kArgb1555 = rgb_format(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
const DDPIXELFORMAT kArgb4444 = rgb_format(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
const DDPIXELFORMAT kArgb8888 = rgb_format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);

// GoogleTest builds a new fixture for each test, so injected failures and lost surfaces do not
// carry over. The fixture owns only the DirectDraw object; surfaces, devices and buffers are
// released by the test that made them.
class D3DSurface : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body but not TearDown, which is why TearDown
        // checks the pointer for null.
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &dd_, D3DBackend::Recording), DD_OK);
    }
    void TearDown() override {
        if (dd_) dd_->Release();
    }

    // Asks for a managed texture and hands back the raw result, so that tests can check refusals
    // as well as successes. With levels at 0 no mipmap flag is set at all, and a height of 0 means
    // a square. On success the caller owns the reference in out.
    HRESULT texture(uint32_t size, const DDPIXELFORMAT& format, uint32_t levels,
                    DirectDrawSurface** out, uint32_t height = 0) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        if (levels) {
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.dwMipMapCount = levels;
            desc.ddsCaps.dwCaps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
        }
        desc.dwWidth = size;
        // A request of 0 x 0 still arrives as 0 x 0, because the fallback is the size itself. A
        // zero height with a non-zero width cannot be expressed through this helper.
        desc.dwHeight = height ? height : size;
        desc.ddpfPixelFormat = format;
        return dd_->CreateSurface(&desc, out);
    }

    // Unlike texture(), this helper expects success: a failure is recorded without stopping the
    // test, and the pointer starts as null, so callers that go on to use it check it first. It
    // sets no dwCaps2, which makes a texture created here an unmanaged one.
    DirectDrawSurface* surface(uint32_t caps, uint32_t width, uint32_t height,
                               const DDPIXELFORMAT& format) {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = caps;
        desc.dwWidth = width;
        desc.dwHeight = height;
        desc.ddpfPixelFormat = format;
        DirectDrawSurface* s = nullptr;
        EXPECT_EQ(dd_->CreateSurface(&desc, &s), DD_OK);
        return s;
    }

    // A depth format is described by DDPF_ZBUFFER and its bit depth, with no colour flags. The
    // caps ask for video memory, and the size matters later because attaching compares it with the
    // target.
    DirectDrawSurface* zbuffer(uint32_t width, uint32_t height, uint32_t depth) {
        DDPIXELFORMAT f;
        f.dwFlags = DDPF_ZBUFFER;
        f.dwZBufferBitDepth = depth;
        return surface(DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY, width, height, f);
    }

    DirectDraw* dd_ = nullptr;
};

// Size errors and format errors must come back as different codes: a bad width, height or level
// count gives DDERR_INVALIDPARAMS, an unlisted mask set or bit count gives
// DDERR_INVALIDPIXELFORMAT. Each refused row breaks a single rule where it can, so a wrong code
// points at the check that failed.
TEST_F(D3DSurface, TexturesAreSquarePowersOfTwoUpTo512InKnownFormats) {
    struct Case {
        const char* name;
        uint32_t width, height;
        // The "unknown masks" row is 565 with red and blue swapped. Its bit count is fine, so the
        // format has to be recognised by its masks and not by its depth.
        DDPIXELFORMAT format;
        // A chain may run down to 1 x 1 and no further: 64, 32, 16, 8, 4, 2, 1 makes 7 levels, so
        // 8 is refused. 0 asks for a plain texture without mipmap flags.
        uint32_t levels;
        HRESULT result;
    } cases[] = {
        {"1 x 1", 1, 1, kRgb565, 0, DD_OK},
        {"512 ARGB1555", 512, 512, kArgb1555, 0, DD_OK},
        {"64 ARGB4444", 64, 64, kArgb4444, 0, DD_OK},
        {"256 ARGB8888", 256, 256, kArgb8888, 0, DD_OK},
        {"1024", 1024, 1024, kRgb565, 0, DDERR_INVALIDPARAMS},
        {"not square", 64, 32, kRgb565, 0, DDERR_INVALIDPARAMS},
        {"not a power of two", 300, 300, kRgb565, 0, DDERR_INVALIDPARAMS},
        {"0", 0, 0, kRgb565, 0, DDERR_INVALIDPARAMS},
        {"unknown masks", 64, 64, rgb_format(16, 0x001F, 0x07E0, 0xF800, 0), 0,
         DDERR_INVALIDPIXELFORMAT},
        {"24 bits", 64, 64, rgb_format(24, 0xFF0000, 0xFF00, 0xFF, 0), 0, DDERR_INVALIDPIXELFORMAT},
        {"full mip chain of 64", 64, 64, kRgb565, 7, DD_OK},
        {"mip chain too long", 64, 64, kRgb565, 8, DDERR_INVALIDPARAMS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectDrawSurface* s = nullptr;
        EXPECT_EQ(texture(c.width, c.format, c.levels, &s, c.height), c.result);
        // The pointer must agree with the result: set on success, still null after a refusal.
        EXPECT_EQ(s != nullptr, c.result == DD_OK);
        if (s) s->Release();
    }
    // A description with the wrong size is refused, as on Windows.
    DDSURFACEDESC2 desc;
    // The helpers never fill in dwSize, so a default-built description has to carry an accepted
    // size already. Overwriting it with 0 is what triggers the refusal here.
    desc.dwSize = 0;
    DirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&desc, &s), DDERR_INVALIDPARAMS);
}

// Follows one surface through its lock states: locked, refused while locked, unlocked, refused
// when not locked. After that it checks how rectangles turn into pointers and how the pitch is
// rounded.
TEST_F(D3DSurface, LockHandsOutRowsByPitchAndOneLockAtATime) {
    DirectDrawSurface* s = nullptr;
    ASSERT_EQ(texture(2, kRgb565, 0, &s), DD_OK);
    DDSURFACEDESC2 desc;
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.dwWidth, 2u);
    EXPECT_EQ(desc.dwHeight, 2u);
    // Two pixels of 2 bytes make 4 bytes, already a multiple of 4, so there is no padding. That is
    // why the plain indices below work: rows[0] and rows[1] are the top row, rows[2] and rows[3]
    // the bottom one.
    EXPECT_EQ(desc.lPitch, 4);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    uint16_t* rows = static_cast<uint16_t*>(desc.lpSurface);
    rows[0] = 1;
    rows[1] = 2;
    rows[2] = 3;
    rows[3] = 4;
    DDSURFACEDESC2 again;
    // The second lock uses its own description, so desc and the pointer taken from it stay as the
    // first lock left them.
    EXPECT_EQ(s->Lock(nullptr, &again, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);

    // A rectangle lock points at its first pixel; rectangles stay inside.
    RECT one{1, 1, 2, 2};
    // Right and bottom are exclusive, so {1, 1, 2, 2} is the single pixel (1, 1). Its byte offset
    // is 1 * 4 + 1 * 2 = 6, which is rows[3], where 4 was written.
    ASSERT_EQ(s->Lock(&one, &desc, DDLOCK_READONLY, nullptr), DD_OK);
    EXPECT_EQ(*static_cast<uint16_t*>(desc.lpSurface), 4);
    s->Unlock(nullptr);
    RECT past{1, 1, 3, 2};
    // The right edge of 3 lies beyond the width of 2. The rectangle is refused as a whole, not
    // clipped to the surface.
    EXPECT_EQ(s->Lock(&past, &desc, 0, nullptr), DDERR_INVALIDRECT);
    desc.dwSize = 4;
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DDERR_INVALIDPARAMS);
    s->Release();

    // An odd 16-bit width gets a pitch rounded up to 4 bytes.
    DirectDrawSurface* plain = surface(DDSCAPS_OFFSCREENPLAIN, 3, 2, kArgb1555);
    ASSERT_NE(plain, nullptr);
    // dwSize was set to 4 above to provoke a refusal; without a fresh description this lock would
    // be refused for the same reason.
    desc = DDSURFACEDESC2();
    ASSERT_EQ(plain->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    // Three pixels take 6 bytes, which rounds up to 8. Code that steps rows by width * 2 would
    // land in the padding here.
    EXPECT_EQ(desc.lPitch, 8);
    plain->Unlock(nullptr);
    plain->Release();
}

// Walks the chain from the top level down, then checks who owns the lower levels. They belong to
// the top surface, so their own reference counts do not decide when they go away.
TEST_F(D3DSurface, MipLevelsHalveAndLiveWithTheirTopLevel) {
    DirectDrawSurface* top = nullptr;
    ASSERT_EQ(texture(16, kArgb4444, 3, &top), DD_OK);
    DDSURFACEDESC2 desc;
    ASSERT_EQ(top->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwMipMapCount, 3u);
    std::vector<uint32_t> sizes;
    DDSCAPS2 caps{DDSCAPS_TEXTURE | DDSCAPS_MIPMAP};
    DirectDrawSurface* level = top;
    // The loop releases every level it visits, the top included. This extra reference pays for
    // that, so the test's own reference to top is still there afterwards.
    level->AddRef();
    while (level) {
        level->GetSurfaceDesc(&desc);
        sizes.push_back(desc.dwWidth);
        DirectDrawSurface* next = nullptr;
        HRESULT hr = level->GetAttachedSurface(&caps, &next);
        // At the end of the chain the call must fail and leave next null, which is also what ends
        // the loop.
        EXPECT_EQ(hr == DD_OK, next != nullptr);
        level->Release();
        level = next;
    }
    // Three levels were asked for, so the chain stops at 4 although 2 and 1 would still be
    // possible sizes.
    EXPECT_EQ(sizes, (std::vector<uint32_t>{16, 8, 4}));
    // A lower level released more often than it was handed out survives.
    DirectDrawSurface* second = nullptr;
    ASSERT_EQ(top->GetAttachedSurface(&caps, &second), DD_OK);
    second->Release();
    second->Release();
    DirectDrawSurface* third = nullptr;
    // second has been released once more than it was handed out, and it must still answer. The
    // third level is reached through it to prove that the chain below is intact too.
    EXPECT_EQ(second->GetAttachedSurface(&caps, &third), DD_OK);
    if (third) third->Release();
    // A count of 0 shows that the walk and the lookups left no reference behind on the top level.
    EXPECT_EQ(top->Release(), 0u);
}

// The order matters: the z-buffer is attached before the device is created, because the device
// takes its initial z state from the target, and the device is released before the detach.
TEST_F(D3DSurface, AZBufferAttachesOnceToARenderTargetOfItsSize) {
    DirectDrawSurface* target =
        surface(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, 640, 480, kRgb565);
    DirectDrawSurface* z = zbuffer(640, 480, 16);
    DirectDrawSurface* small = zbuffer(320, 240, 16);
    ASSERT_TRUE(target && z && small);
    // 320 x 240 does not match the 640 x 480 target. This refusal must not count as an attachment,
    // or the next call with z would fail.
    EXPECT_EQ(target->AddAttachedSurface(small), DDERR_INVALIDPARAMS);
    EXPECT_EQ(target->AddAttachedSurface(z), DD_OK);
    EXPECT_EQ(target->AddAttachedSurface(z), DDERR_SURFACEALREADYATTACHED);
    DDSCAPS2 caps{DDSCAPS_ZBUFFER};
    DirectDrawSurface* found = nullptr;
    ASSERT_EQ(target->GetAttachedSurface(&caps, &found), DD_OK);
    EXPECT_EQ(found, z);
    // GetAttachedSurface hands out a reference of its own. Without this release the last
    // z->Release() would not return 0.
    found->Release();
    DDPIXELFORMAT f;
    z->GetPixelFormat(&f);
    EXPECT_EQ(f.dwFlags, DDPF_ZBUFFER);
    EXPECT_EQ(f.dwZBufferBitDepth, 16u);

    // The device starts with z testing on when a z-buffer is attached.
    Direct3D* d3d = nullptr;
    ASSERT_EQ(dd_->QueryDirect3D(&d3d), DD_OK);
    Direct3DDevice* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DTnLHalDevice, target, &device), D3D_OK);
    // Starts at 0 so that the value has to be written by GetRenderState to compare equal to
    // D3DZB_TRUE.
    uint32_t zenable = 0;
    device->GetRenderState(D3DRENDERSTATE_ZENABLE, &zenable);
    EXPECT_EQ(zenable, D3DZB_TRUE);
    device->Release();

    // small was refused earlier, so there is nothing to detach, and the attempt must leave z
    // attached for the next line.
    EXPECT_EQ(target->DeleteAttachedSurface(0, small), DDERR_SURFACENOTATTACHED);
    EXPECT_EQ(target->DeleteAttachedSurface(0, z), DD_OK);
    EXPECT_EQ(target->GetAttachedSurface(&caps, &found), DDERR_NOTFOUND);
    // The attached reference is gone with the detach: ours is the last.
    EXPECT_EQ(z->Release(), 0u);
    small->Release();
    target->Release();
    d3d->Release();
}

// Creates both device types on the same target, one after the other, and compares their caps. Then
// it checks the z-buffer enumeration and the caps a target needs.
TEST_F(D3DSurface, DeviceTypesDifferOnlyInHardwareTransformCaps) {
    DirectDrawSurface* target = surface(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, 64, 64, kRgb565);
    Direct3D* d3d = nullptr;
    ASSERT_EQ(dd_->QueryDirect3D(&d3d), DD_OK);
    struct Case {
        const GUID* type;
        bool hardwareTransform;
    } cases[] = {{&IID_IDirect3DTnLHalDevice, true}, {&IID_IDirect3DHALDevice, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hardwareTransform);
        Direct3DDevice* device = nullptr;
        ASSERT_EQ(d3d->CreateDevice(*c.type, target, &device), D3D_OK);
        D3DDEVICEDESC7 caps;
        ASSERT_EQ(device->GetCaps(&caps), D3D_OK);
        // The masked bit is turned into a bool before the comparison, since the flag's own value
        // need not be 1.
        EXPECT_EQ((caps.dwDevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0, c.hardwareTransform);
        EXPECT_NE(caps.dpcTriCaps.dwMiscCaps & D3DPMISCCAPS_CULLCW, 0u);
        EXPECT_EQ(caps.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_WBUFFER, 0u);
        EXPECT_GE(caps.wMaxUserClipPlanes, 1u);
        EXPECT_GE(caps.dwMaxActiveLights, 1u);
        EXPECT_TRUE(caps.deviceGUID == *c.type);
        device->Release();
    }
    // Z-buffer formats: 16 bits first, then a deeper one; a callback can stop.
    std::vector<uint32_t> depths;
    // The callback cannot capture anything, because it is passed as a plain function pointer; the
    // vector travels through ctx instead. A format with any flag other than DDPF_ZBUFFER cancels
    // the run, so it also shows up as a list that is too short.
    auto collect = [](DDPIXELFORMAT* f, void* ctx) -> HRESULT {
        static_cast<std::vector<uint32_t>*>(ctx)->push_back(f->dwZBufferBitDepth);
        return f->dwFlags == DDPF_ZBUFFER ? D3DENUMRET_OK : D3DENUMRET_CANCEL;
    };
    ASSERT_EQ(d3d->EnumZBufferFormats(IID_IDirect3DTnLHalDevice, collect, &depths), D3D_OK);
    EXPECT_EQ(depths, (std::vector<uint32_t>{16, 32}));
    depths.clear();
    auto first = [](DDPIXELFORMAT* f, void* ctx) -> HRESULT {
        static_cast<std::vector<uint32_t>*>(ctx)->push_back(f->dwZBufferBitDepth);
        return D3DENUMRET_CANCEL;
    };
    d3d->EnumZBufferFormats(IID_IDirect3DHALDevice, first, &depths);
    // Only the first depth may arrive: cancelling has to stop the enumeration before the 32-bit
    // format is offered.
    EXPECT_EQ(depths, (std::vector<uint32_t>{16}));

    // Only render targets take a device.
    DirectDrawSurface* plain = surface(DDSCAPS_OFFSCREENPLAIN, 64, 64, kRgb565);
    Direct3DDevice* device = nullptr;
    // The surface matches the target in size and format and lacks only DDSCAPS_3DDEVICE, so the
    // refusal must come from the caps.
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, plain, &device), DDERR_INVALIDCAPS);
    plain->Release();
    target->Release();
    d3d->Release();
}

// An injected failure is a countdown for one kind of call. Other kinds pass in between without
// using it up, and once it is spent the call works again.
TEST_F(D3DSurface, InjectedFailuresHitTheirCallsThenPass) {
    DirectDrawSurface* target = surface(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, 64, 64, kRgb565);
    Direct3D* d3d = nullptr;
    ASSERT_EQ(dd_->QueryDirect3D(&d3d), DD_OK);
    dd_->InjectFailure(D3DFailPoint::CreateTnLHalDevice, 2);
    Direct3DDevice* device = nullptr;
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DTnLHalDevice, target, &device), D3DERR_INITFAILED);
    // The HAL device passes while one TnL failure is still pending. The next TnL request then
    // takes that second failure, and the third succeeds.
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, target, &device), D3D_OK);
    device->Release();
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DTnLHalDevice, target, &device), D3DERR_INITFAILED);
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DTnLHalDevice, target, &device), D3D_OK);
    device->Release();

    dd_->InjectFailure(D3DFailPoint::CreateTexture, 1);
    DirectDrawSurface* t = nullptr;
    EXPECT_EQ(texture(8, kRgb565, 0, &t), DDERR_GENERIC);
    EXPECT_EQ(texture(8, kRgb565, 0, &t), DD_OK);
    // Managed textures survive a loss; unmanaged ones are lost with the
    // render target.
    DirectDrawSurface* unmanaged = surface(DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, 8, 8, kRgb565);
    // t came from texture(), which sets DDSCAPS2_TEXTUREMANAGE, while unmanaged and target came
    // from surface(), which does not. That flag decides the three checks below.
    dd_->SimulateSurfacesLost();
    EXPECT_EQ(t->IsLost(), DD_OK);
    EXPECT_EQ(unmanaged->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(target->IsLost(), DDERR_SURFACELOST);
    DDSURFACEDESC2 desc;
    EXPECT_EQ(unmanaged->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACELOST);
    dd_->InjectFailure(D3DFailPoint::RestoreAllSurfaces, 2);
    // Two failures were injected, so the surfaces stay lost through two calls and come back on the
    // third. Callers are expected to cope with repeated refusals.
    EXPECT_EQ(dd_->RestoreAllSurfaces(), DDERR_WRONGMODE);
    EXPECT_EQ(dd_->RestoreAllSurfaces(), DDERR_WRONGMODE);
    EXPECT_EQ(dd_->RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(unmanaged->IsLost(), DD_OK);
    EXPECT_EQ(target->IsLost(), DD_OK);
    unmanaged->Release();
    t->Release();
    target->Release();
    d3d->Release();
}

TEST_F(D3DSurface, MemoryBlitsCopyAndFillWithoutStretching) {
    DirectDrawSurface* a = surface(DDSCAPS_OFFSCREENPLAIN, 4, 4, kArgb1555);
    DirectDrawSurface* b = surface(DDSCAPS_OFFSCREENPLAIN, 4, 4, kArgb1555);
    DirectDrawSurface* other = surface(DDSCAPS_OFFSCREENPLAIN, 4, 4, kRgb565);
    DDBLTFX fx;
    // In 1555 this is the alpha bit (0x8000) plus full blue (0x001F), a value that cannot be
    // mistaken for untouched zero pixels.
    fx.dwFillColor = 0x801F;
    RECT corner{0, 0, 2, 2};
    ASSERT_EQ(a->Blt(&corner, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    RECT to{2, 2, 4, 4};
    ASSERT_EQ(b->Blt(&to, a, &corner, DDBLT_WAIT, nullptr), DD_OK);
    RECT bigger{0, 0, 4, 4};
    // Source and destination sizes must match: 2 x 2 into 4 x 4 would need stretching and is
    // refused.
    EXPECT_EQ(b->Blt(&bigger, a, &corner, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
    EXPECT_EQ(other->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(b->BltFast(0, 0, a, &corner, 0), DD_OK);
    DDSURFACEDESC2 desc;
    ASSERT_EQ(b->Lock(nullptr, &desc, DDLOCK_READONLY, nullptr), DD_OK);
    // Addresses a pixel by bytes through the pitch, so it holds for padded rows as well. With a
    // pitch of 8, pixel (2, 1) sits at 8 + 4 = 12.
    auto pixel = [&](int x, int y) {
        uint16_t p;
        std::memcpy(&p, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
        return p;
    };
    EXPECT_EQ(pixel(0, 0), 0x801F);
    EXPECT_EQ(pixel(1, 1), 0x801F);
    // This pixel lies outside both copied corners. It also proves that the refused stretch wrote
    // nothing, since a 4 x 4 result would have covered it.
    EXPECT_EQ(pixel(2, 1), 0);
    EXPECT_EQ(pixel(2, 2), 0x801F);
    EXPECT_EQ(pixel(3, 3), 0x801F);
    b->Unlock(nullptr);
    a->Release();
    b->Release();
    other->Release();
}

// A stride is the sum of its parts: 12 bytes for XYZ or a normal, 16 for XYZRHW, 4 for each colour
// and 8 for a two-coordinate texture set. So XYZRHW with both colours and one set gives 16 + 4 + 4
// + 8 = 32. A stride of 0 marks a combination that is not valid.
TEST_F(D3DSurface, VertexFormatsGiveTheirStrides) {
    struct Case {
        uint32_t fvf, stride;
    } cases[] = {
        {D3DFVF_XYZ, 12},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1, 32},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE, 16},
        {D3DFVF_XYZ | D3DFVF_TEX2, 28},
        {D3DFVF_XYZ | D3DFVF_TEX1 | (1u << 16), 24}, // three coordinates in set 0
        {D3DFVF_DIFFUSE, 0},                         // no position
        {D3DFVF_XYZRHW | D3DFVF_NORMAL, 0},          // pre-transformed vertices are not lit
        {D3DFVF_XYZ | 0x020, 0},                     // a reserved bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fvf);
        EXPECT_EQ(d3d_fvf_stride(c.fvf), c.stride);
    }
}

TEST_F(D3DSurface, BuffersAndTexturesAreFilledFromAnyThread) {
    Direct3D* d3d = nullptr;
    ASSERT_EQ(dd_->QueryDirect3D(&d3d), DD_OK);
    D3DVERTEXBUFFERDESC desc;
    desc.dwFVF = D3DFVF_XYZ;
    desc.dwNumVertices = 3;
    Direct3DVertexBuffer* vb = nullptr;
    ASSERT_EQ(d3d->CreateVertexBuffer(&desc, &vb, 0), D3D_OK);
    DirectDrawSurface* t = nullptr;
    ASSERT_EQ(texture(4, kRgb565, 0, &t), DD_OK);
    std::thread worker([&] {
        void* data = nullptr;
        uint32_t size = 0;
        // A fatal assertion inside the lambda returns from the lambda only, so the worker still
        // ends and can be joined.
        ASSERT_EQ(vb->Lock(DDLOCK_WRITEONLY, &data, &size), D3D_OK);
        // Three XYZ vertices of 12 bytes each.
        EXPECT_EQ(size, 36u);
        std::memset(data, 0x3F, size);
        vb->Unlock();
        DDSURFACEDESC2 lock;
        ASSERT_EQ(t->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
        static_cast<uint16_t*>(lock.lpSurface)[0] = 0x1234;
        t->Unlock(nullptr);
    });
    // The join orders the worker's writes before the reads below; the checks on this thread depend
    // on it.
    worker.join();
    // One Lock and Unlock pair has run, and the counter stands at 1.
    EXPECT_EQ(vb->generation(), 1u);
    DDSURFACEDESC2 lock;
    ASSERT_EQ(t->Lock(nullptr, &lock, DDLOCK_READONLY, nullptr), DD_OK);
    EXPECT_EQ(static_cast<uint16_t*>(lock.lpSurface)[0], 0x1234);
    t->Unlock(nullptr);
    D3DVERTEXBUFFERDESC got;
    vb->GetVertexBufferDesc(&got);
    EXPECT_EQ(got.dwNumVertices, 3u);
    // Reuses the accepted description and changes just the count, so the refusal is down to the
    // zero.
    desc.dwNumVertices = 0;
    Direct3DVertexBuffer* empty = nullptr;
    EXPECT_EQ(d3d->CreateVertexBuffer(&desc, &empty, 0), DDERR_INVALIDPARAMS);
    vb->Release();
    t->Release();
    d3d->Release();
}

TEST(D3DDisplays, TheDefaultDisplayComesFirstWithoutAGuid) {
    struct Seen {
        int count = 0;
        // Starts as true, so a callback that never ran cannot pass the check for a missing GUID.
        bool firstHadGuid = true;
        std::string firstName;
    } seen;
    auto callback = [](GUID* guid, char* description, char*, void* ctx, void*) -> int {
        Seen* s = static_cast<Seen*>(ctx);
        // The old count is tested while it is being raised, so just the first display is recorded
        // and later ones are merely counted.
        if (s->count++ == 0) {
            s->firstHadGuid = guid != nullptr;
            s->firstName = description;
        }
        return DDENUMRET_OK;
    };
    ASSERT_EQ(DirectDrawEnumerateEx(callback, &seen, 0), DD_OK);
    EXPECT_EQ(seen.count, 1);
    EXPECT_FALSE(seen.firstHadGuid);
    EXPECT_EQ(seen.firstName, "Primary Display Driver");
    GUID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    DirectDraw* dd = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(&unknown, &dd), DDERR_INVALIDPARAMS);
    // A failed creation must leave the pointer null, so there is nothing to release here.
    EXPECT_EQ(dd, nullptr);
}

} // namespace
