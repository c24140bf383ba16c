// The recording device: every call in order with its arguments and answer,
// nothing drawn, clears landing in the target's memory.

#include "platform/d3d/d3d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;

// The flag bits add up to 0x1c4, the format value expected in the recorded DrawPrimitive text.
constexpr uint32_t kFvfScreen =
    D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1; // 32 bytes
constexpr uint32_t kFvfMesh = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// Member order follows the flexible vertex format layout for kFvfScreen: position with rhw,
// diffuse, specular, then one texture pair. 16 + 4 + 4 + 8 gives 32 bytes, so reordering or adding
// a member would make the vertex data disagree with the format passed to the draw calls.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse, specular;
    float u, v;
};

// Red and blue get 5 bits and green 6, so full yellow is 0xF800 | 0x07E0 = 0xFFE0. The clear test
// depends on that value and on two bytes per pixel.
DDPIXELFORMAT rgb565_format() {
    DDPIXELFORMAT f;
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = 16;
    f.dwRBitMask = 0xF800;
    f.dwGBitMask = 0x07E0;
    f.dwBBitMask = 0x001F;
    return f;
}

// GoogleTest builds a new fixture for every test, so each one starts with an empty log and default
// device state. Indices such as calls[0] count from the first device call in the test body.
class D3DRecording : public ::testing::Test {
protected:
    // The order is forced: the device needs both the Direct3D interface and a surface to render
    // into. A failed ASSERT returns early, GoogleTest skips the test body and TearDown still runs
    // with the remaining pointers null.
    void SetUp() override {
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &dd_, D3DBackend::Recording), DD_OK);
        ASSERT_EQ(dd_->QueryDirect3D(&d3d_), DD_OK);
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        // DDSCAPS_3DDEVICE lets the surface serve as a render target. No z-buffer is attached,
        // which a later test sees as ZENABLE starting at D3DZB_FALSE.
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        desc.dwWidth = 64;
        desc.dwHeight = 32;
        desc.ddpfPixelFormat = rgb565_format();
        ASSERT_EQ(dd_->CreateSurface(&desc, &back_), DD_OK);
        ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DHALDevice, back_, &device_), D3D_OK);
        log_ = dd_->CallLog();
        ASSERT_NE(log_, nullptr);
    }
    // Releases in the reverse order of creation, skipping whatever a failed SetUp left null.
    void TearDown() override {
        if (device_) device_->Release();
        if (back_) back_->Release();
        if (d3d_) d3d_->Release();
        if (dd_) dd_->Release();
    }

    DirectDraw* dd_ = nullptr;
    Direct3D* d3d_ = nullptr;
    DirectDrawSurface* back_ = nullptr;
    Direct3DDevice* device_ = nullptr;
    // Borrowed from dd_ and not released in TearDown; use it only while dd_ is alive.
    D3DCallLog* log_ = nullptr;
};

TEST_F(D3DRecording, CallsAreRecordedInOrderWithTheirArguments) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.dwWidth = desc.dwHeight = 8;
    desc.ddpfPixelFormat = rgb565_format();
    DirectDrawSurface* texture = nullptr;
    ASSERT_EQ(dd_->CreateSurface(&desc, &texture), DD_OK);
    // Log texts name surfaces by "#" and their id, so the expected strings are built at run time
    // instead of assuming a fixed number.
    const std::string tex = "#" + std::to_string(texture->Id());

    ScreenVertex quad[6] = {};
    D3DMATRIX m = d3d_identity_matrix();
    D3DVIEWPORT7 vp{8, 4, 32, 16, 0.0f, 1.0f};
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFC0C0C0, 1.0f, 0);
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1); // repeats reach the device too
    device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_POINT);
    device_->SetTexture(0, texture);
    device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &m);
    device_->SetViewport(&vp);
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, quad, 6, 0);
    device_->SetTexture(0, nullptr);
    device_->LightEnable(0, true);
    ASSERT_EQ(device_->EndScene(), D3D_OK);

    // Numbers are the raw enum values: 27 is ALPHABLENDENABLE, 18 is MIPFILTER and 4 is the
    // triangle list. The list begins with BeginScene, so creating the texture above must leave no
    // entry, and an unbound texture prints as #0.
    const std::vector<std::string> expected = {
        "BeginScene",
        "Clear(0x1, 0xffc0c0c0, 1)",
        "SetRenderState(27, 1)",
        "SetRenderState(27, 1)",
        "SetTextureStageState(0, 18, 2)",
        "SetTexture(0, " + tex + ")",
        "SetTransform(2)",
        "SetViewport(8, 4, 32, 16)",
        "DrawPrimitive(4, 0x1c4, 6)",
        "SetTexture(0, #0)",
        "LightEnable(0, 1)",
        "EndScene",
    };
    EXPECT_EQ(log_->texts(), expected);
    std::vector<D3DCall> calls = log_->calls();
    ASSERT_EQ(calls.size(), expected.size());
    // Entry 8 is the DrawPrimitive. Stage 0 was set back to null right after it, so this passes
    // only if the log stored the texture id at the time of the draw rather than looking it up now.
    EXPECT_EQ(calls[8].texture0, texture->Id()); // the texture bound when drawn
    EXPECT_TRUE(device_->InScene() == false);
    // The device keeps what it was given.
    uint32_t value = 0;
    device_->GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 1u);
    device_->GetTextureStageState(0, D3DTSS_MIPFILTER, &value);
    EXPECT_EQ(value, D3DTFP_POINT);
    texture->Release();
}

TEST_F(D3DRecording, DrawsAndClearsAreCountedPerKind) {
    D3DVERTEXBUFFERDESC vbDesc;
    vbDesc.dwFVF = kFvfMesh;
    vbDesc.dwNumVertices = 8;
    Direct3DVertexBuffer* vb = nullptr;
    ASSERT_EQ(d3d_->CreateVertexBuffer(&vbDesc, &vb, 0), D3D_OK);
    const uint16_t strip[4] = {0, 1, 2, 3};
    ScreenVertex batch[60] = {};
    // Three frames of one clear, five indexed draws and one plain draw should count as 3, 15 and
    // 3.
    for (int frame = 0; frame < 3; ++frame) {
        device_->BeginScene();
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        for (int i = 0; i < 5; ++i)
            device_->DrawIndexedPrimitiveVB(D3DPT_TRIANGLESTRIP, vb, 0, 8, strip, 4, 0);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, batch, 60, 0);
        device_->EndScene();
    }
    EXPECT_EQ(log_->count(D3DCallKind::BeginScene), 3u);
    EXPECT_EQ(log_->count(D3DCallKind::Clear), 3u);
    EXPECT_EQ(log_->count(D3DCallKind::DrawIndexedPrimitiveVB), 15u);
    EXPECT_EQ(log_->count(D3DCallKind::DrawPrimitive), 3u);
    std::vector<D3DCall> calls = log_->calls();
    // Entries 0 and 1 are BeginScene and Clear, so entry 2 is the first indexed draw. The
    // reference points into the local vector, which log_->clear() does not touch.
    const D3DCall& vbDraw = calls[2];
    EXPECT_EQ(vbDraw.kind, D3DCallKind::DrawIndexedPrimitiveVB);
    EXPECT_EQ(vbDraw.fvf, kFvfMesh);
    EXPECT_EQ(vbDraw.vertices, 8u);
    EXPECT_EQ(vbDraw.indices, 4u);
    EXPECT_EQ(vbDraw.primitive, D3DPT_TRIANGLESTRIP);
    log_->clear();
    EXPECT_TRUE(log_->calls().empty());
    vb->Release();
}

TEST_F(D3DRecording, RefusedCallsAnswerTheirCodesAndAreRecorded) {
    D3DVERTEXBUFFERDESC vbDesc;
    vbDesc.dwFVF = kFvfMesh;
    vbDesc.dwNumVertices = 4;
    Direct3DVertexBuffer* vb = nullptr;
    ASSERT_EQ(d3d_->CreateVertexBuffer(&vbDesc, &vb, 0), D3D_OK);
    // The buffer holds four vertices, so index 4 is the first one past its end and index 3 the
    // last valid one.
    const uint16_t outside[3] = {0, 1, 4};
    const uint16_t inside[3] = {0, 1, 3};
    ScreenVertex tri[3] = {};
    void* data = nullptr;

    EXPECT_EQ(device_->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3DERR_SCENE_IN_SCENE);
    // An index past the vertices would read outside them.
    EXPECT_EQ(device_->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb, 0, 4, outside, 3, 0),
              DDERR_INVALIDPARAMS);
    // The range covers three vertices, so index 3 is out of it even though the buffer has a fourth
    // vertex. The same indices are accepted in the next call, where the range is 0 to 4.
    EXPECT_EQ(device_->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb, 1, 3, inside, 3, 0),
              DDERR_INVALIDPARAMS); // index 3 of vertices 1..3
    EXPECT_EQ(device_->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb, 0, 4, inside, 3, 0), D3D_OK);
    // Start 2 plus count 3 reaches 5, past the four vertices in the buffer.
    EXPECT_EQ(device_->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb, 2, 3, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, tri, 3, outside, 3, 0),
              DDERR_INVALIDPARAMS);
    // A locked buffer cannot be drawn, nor locked twice.
    ASSERT_EQ(vb->Lock(DDLOCK_WRITEONLY, &data, nullptr), D3D_OK);
    EXPECT_EQ(vb->Lock(DDLOCK_WRITEONLY, &data, nullptr), D3DERR_VERTEXBUFFERLOCKED);
    EXPECT_EQ(device_->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb, 0, 3, 0), D3DERR_VERTEXBUFFERLOCKED);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    // The first Unlock ended the single lock that was granted, so the refused second Lock did not
    // add a level to undo.
    EXPECT_EQ(vb->Unlock(), DDERR_NOTLOCKED);
    EXPECT_EQ(device_->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb, 0, 3, 0), D3D_OK);
    // Unknown primitive types and vertex formats.
    EXPECT_EQ(device_->DrawPrimitive(7, kFvfScreen, tri, 3, 0), DDERR_INVALIDPARAMS);
    // This format has a colour but no position.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_DIFFUSE, tri, 3, 0),
              DDERR_INVALIDPARAMS);
    // An empty batch is no fault: nothing is drawn.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, tri, 0, 0), D3D_OK);
    // A viewport must lie inside the render target (64 x 32).
    D3DVIEWPORT7 tooWide{40, 0, 32, 32, 0.0f, 1.0f};
    // 40 + 32 = 72 exceeds the width of 64. The viewport below ends at exactly 64, which shows the
    // right edge is exclusive.
    EXPECT_EQ(device_->SetViewport(&tooWide), DDERR_INVALIDPARAMS);
    D3DVIEWPORT7 fits{32, 0, 32, 32, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&fits), D3D_OK);
    // The count itself is the first value refused, as is the stage limit in the next call.
    EXPECT_EQ(device_->SetRenderState(D3D_RENDERSTATE_COUNT, 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device_->SetTextureStageState(D3D_MAX_TEXTURE_STAGES, D3DTSS_COLOROP, 1),
              DDERR_INVALIDPARAMS);
    EXPECT_EQ(device_->LightEnable(8, true), DDERR_INVALIDPARAMS);
    // back_ was created without DDSCAPS_TEXTURE.
    EXPECT_EQ(device_->SetTexture(0, back_), DDERR_INVALIDPARAMS); // not a texture
    ASSERT_EQ(device_->EndScene(), D3D_OK);

    std::vector<D3DCall> calls = log_->calls();
    ASSERT_GE(calls.size(), 4u);
    // Refused calls take a place in the log like accepted ones: 0 is the early EndScene, 1 the
    // good BeginScene, 2 the nested one and 3 the first indexed draw. Adding a device call before
    // these shifts the indices.
    EXPECT_EQ(calls[0].result, D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(calls[2].result, D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(calls[3].kind, D3DCallKind::DrawIndexedPrimitiveVB);
    EXPECT_EQ(calls[3].result, DDERR_INVALIDPARAMS);
    vb->Release();
}

TEST_F(D3DRecording, AddressSetsBothDirectionsAndUnsetLightsEnableWhite) {
    // One write to ADDRESS must show up in both ADDRESSU and ADDRESSV.
    device_->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    uint32_t u = 0, v = 0;
    device_->GetTextureStageState(0, D3DTSS_ADDRESSU, &u);
    device_->GetTextureStageState(0, D3DTSS_ADDRESSV, &v);
    EXPECT_EQ(u, D3DTADDRESS_CLAMP);
    EXPECT_EQ(v, D3DTADDRESS_CLAMP);
    // Light 3 was never given properties, so enabling it has to create a default one: directional,
    // white diffuse, pointing along +z.
    ASSERT_EQ(device_->LightEnable(3, true), D3D_OK);
    D3DLIGHT7 light;
    ASSERT_EQ(device_->GetLight(3, &light), D3D_OK);
    EXPECT_EQ(light.dltType, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.dcvDiffuse.r, 1.0f);
    EXPECT_EQ(light.dvDirection.z, 1.0f);
    // Defaults a fresh device starts from.
    uint32_t value = 0;
    device_->GetRenderState(D3DRENDERSTATE_CULLMODE, &value);
    EXPECT_EQ(value, D3DCULL_CCW);
    device_->GetRenderState(D3DRENDERSTATE_ZENABLE, &value);
    EXPECT_EQ(value, D3DZB_FALSE); // no z-buffer attached
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, D3DTOP_DISABLE);
    D3DVIEWPORT7 vp;
    device_->GetViewport(&vp);
    EXPECT_EQ(vp.dwWidth, 64u);
    EXPECT_EQ(vp.dwHeight, 32u);
}

TEST_F(D3DRecording, ClearFillsOnlyTheViewportOfTheTargetMemory) {
    // Viewports are x, y, width, height while rectangles are left, top, right, bottom in target
    // coordinates. Viewport {10, 5, 20, 10} thus spans 10..30 by 5..15, and rectangle {0, 0, 12,
    // 8} is cut to 10..12 by 5..8, six pixels. The all-zero expectation in the last case means no
    // pixel may change.
    struct Case {
        const char* name;
        D3DVIEWPORT7 viewport;
        std::vector<D3DRECT> rects;
        int x0, y0, x1, y1; // the filled pixels, right and bottom exclusive
    } cases[] = {
        {"whole target", {0, 0, 64, 32, 0, 1}, {}, 0, 0, 64, 32},
        {"viewport", {10, 5, 20, 10, 0, 1}, {}, 10, 5, 30, 15},
        {"rectangle inside", {0, 0, 64, 32, 0, 1}, {{2, 3, 6, 9}}, 2, 3, 6, 9},
        {"rectangle cut to the viewport", {10, 5, 20, 10, 0, 1}, {{0, 0, 12, 8}}, 10, 5, 12, 8},
        {"rectangle past the target", {0, 0, 64, 32, 0, 1}, {{60, 30, 100, 100}}, 60, 30, 64, 32},
        {"rectangle outside the viewport", {10, 5, 20, 10, 0, 1}, {{40, 20, 50, 30}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DVIEWPORT7 whole{0, 0, 64, 32, 0, 1};
        // Clears stop at the viewport, so it must be widened before blacking out the target;
        // otherwise yellow left by the previous case would be counted as wrong.
        ASSERT_EQ(device_->SetViewport(&whole), D3D_OK);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0), D3D_OK);
        ASSERT_EQ(device_->SetViewport(&c.viewport), D3D_OK);
        // With no rectangles the count is 0 and the pointer null, which clears the whole viewport.
        ASSERT_EQ(device_->Clear(static_cast<uint32_t>(c.rects.size()),
                                 c.rects.empty() ? nullptr : c.rects.data(), D3DCLEAR_TARGET,
                                 0xFFFFFF00, 1, 0),
                  D3D_OK);
        DDSURFACEDESC2 desc;
        ASSERT_EQ(back_->Lock(nullptr, &desc, DDLOCK_READONLY | DDLOCK_WAIT, nullptr), DD_OK);
        // Mismatches are summed and checked once after Unlock, giving one failure per case instead
        // of up to 2048.
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                uint16_t p;
                // Rows are stepped by lPitch, which may be larger than the 128 bytes of visible
                // pixels.
                std::memcpy(&p, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
                bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                if (p != (inside ? 0xFFE0 : 0)) ++wrong;
            }
        back_->Unlock(nullptr);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(D3DRecording, PresentBlitsAreRecordedWithTheirRectangles) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    DirectDrawSurface* primary = nullptr;
    ASSERT_EQ(dd_->CreateSurface(&desc, &primary), DD_OK);
    DirectDrawSurface* second = nullptr;
    EXPECT_NE(dd_->CreateSurface(&desc, &second), DD_OK); // one primary at a time

    RECT client{100, 50, 740, 530};
    RECT bar{100, 50, 740, 80};
    DDBLTFX fx;
    fx.dwFillColor = 0;
    EXPECT_EQ(primary->Blt(&client, back_, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(primary->Blt(&bar, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(primary->BltFast(0, 152, back_, nullptr, DDBLTFAST_WAIT), DD_OK);
    const std::string back = "#" + std::to_string(back_->Id());
    const std::vector<std::string> expected = {
        "PrimaryBlt(" + back + " -> 100, 50, 740, 530)",
        "PrimaryColorFill(0x000000 -> 100, 50, 740, 80)",
        "PrimaryBltFast(" + back + " -> 0, 152)",
    };
    // Compared before the loss is simulated, so the blits below do not have to appear in the list.
    EXPECT_EQ(log_->texts(), expected);

    // Lost surfaces refuse the blits until restored.
    dd_->SimulateSurfacesLost();
    EXPECT_EQ(primary->Blt(&client, back_, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
    // Restoring the primary alone is enough for its IsLost to report DD_OK. The blit is retried
    // only after RestoreAllSurfaces as well, since it also reads from back_.
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(primary->IsLost(), DD_OK);
    EXPECT_EQ(dd_->RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(primary->Blt(&client, back_, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    primary->Release();
}

TEST_F(D3DRecording, AnyThreadMayCallARecordingDevice) {
    std::thread other(
        [&] { EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATE_LIGHTING, 0), D3D_OK); });
    // The join must come before the count: it makes the other thread's entry visible here and
    // keeps the lambda from using device_ after TearDown.
    other.join();
    EXPECT_EQ(log_->count(D3DCallKind::SetRenderState), 1u);
}

} // namespace
