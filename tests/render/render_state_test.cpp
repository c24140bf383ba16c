// The render-state caches and the calls the primitives make, on the
// recording device: what reaches the device, in which order and how often.

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "display_test_util.h"
#include "render/pcx.h"
#include "render/primitives_2d.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/texture_wrapper.h"

namespace {

using namespace platform;
using namespace display_test;
using Calls = std::vector<std::string>;

class RenderState : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        use_recording();
        reinit_directx();
        ASSERT_NE(g_d3dDevice, nullptr);
        clear_calls();
        g_inScene = 1;
        g_polyBatchCount = 0;
    }
    void TearDown() override {
        g_inScene = 0;
        DisplayTest::TearDown();
    }

    // A texture surface of the device.
    DirectDrawSurface* make_texture() {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.dwWidth = desc.dwHeight = 16;
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        DirectDrawSurface* texture = nullptr;
        EXPECT_EQ(g_directDraw->CreateSurface(&desc, &texture), DD_OK);
        return texture;
    }
    std::string texture_call(DirectDrawSurface* texture) {
        return "SetTexture(0, #" + std::to_string(texture ? texture->Id() : 0) + ")";
    }
};

struct SwitchCase {
    int slot;
    Calls on, off;
};

const SwitchCase SWITCH_CASES[] = {
    {0, {"SetRenderState(22, 2)"}, {"SetRenderState(22, 1)"}},
    {1, {"SetRenderState(27, 1)"}, {"SetRenderState(27, 0)"}},
    {2,
     {"SetRenderState(25, 6)", "SetRenderState(24, 0)", "SetRenderState(15, 1)"},
     {"SetRenderState(15, 0)"}},
    {3,
     {"SetTextureStageState(0, 4, 2)", "SetTextureStageState(0, 5, 0)"},
     {"SetTextureStageState(0, 4, 2)", "SetTextureStageState(0, 5, 2)"}},
    {4, {"SetTextureStageState(0, 18, 2)"}, {"SetTextureStageState(0, 18, 1)"}},
    {5,
     {"SetTextureStageState(0, 16, 2)", "SetTextureStageState(0, 17, 2)"},
     {"SetTextureStageState(0, 16, 1)", "SetTextureStageState(0, 17, 1)"}},
    {6, {"SetRenderState(137, 1)", "LightEnable(0, 1)"}, {"SetRenderState(137, 0)"}},
    {7, {"SetRenderState(7, 1)"}, {"SetRenderState(7, 0)"}},
    {8, {"SetRenderState(14, 1)"}, {"SetRenderState(14, 0)"}},
    {9, {"SetTextureStageState(0, 12, 1)"}, {"SetTextureStageState(0, 12, 3)"}},
    {10, {}, {}},
    {11, {}, {}},
};

TEST_F(RenderState, EachSwitchSetsItsStatesOnlyWhenTheValueChanges) {
    for (const SwitchCase& c : SWITCH_CASES) {
        SCOPED_TRACE(c.slot);
        invalidate_render_state_cache();
        clear_calls();
        set_render_switch(c.slot, 1);
        EXPECT_EQ(calls(), c.on);
        set_render_switch(c.slot, 1);
        EXPECT_EQ(calls(), c.on) << "a repeated value does nothing";

        clear_calls();
        set_render_switch(c.slot, 2); // any value but 1 is off, and is stored as given
        EXPECT_EQ(calls(), c.off);
        EXPECT_EQ(g_renderSwitch[c.slot], 2);
        set_render_switch(c.slot, 2);
        EXPECT_EQ(calls(), c.off);
        clear_calls();
        set_render_switch(c.slot, 0); // another off value: the cache differs, so it is set again
        EXPECT_EQ(calls(), c.off);
        EXPECT_EQ(g_renderSwitch[c.slot], 0);
    }
    clear_calls();
    set_render_switch(12, 1);
    set_render_switch(-1, 1);
    EXPECT_TRUE(calls().empty());
}

TEST_F(RenderState, EveryCacheReachesTheDeviceAgainAfterAResetOrADeviceRecreation) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    DirectDrawSurface* texture = make_texture();
    auto set_all = [&] {
        set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 1);
        set_render_switch(RENDER_SWITCH_CULLING, 0);
        set_zfunc_cached(D3DCMP_LESS);
        set_view_projection_cached(7, identity, 9, identity);
        set_material_cached(0, 0.0f, 0.0f, 0.0f);
        set_sun_light_cached(0.0, 1.0, 0.0, true, 0.8, 0.3, 1.0);
        bind_texture_surface(texture);
    };
    auto expected = [&] {
        return Calls{"SetRenderState(27, 1)", "SetRenderState(22, 1)", "SetRenderState(23, 2)",
                     "SetTransform(3)",       "SetTransform(2)",       "SetMaterial",
                     "SetLight(0)",           texture_call(texture)};
    };
    set_all();
    EXPECT_EQ(calls(), expected());

    // Repeats of the same values: only the texture is bound again (its
    // caller compares first).
    clear_calls();
    set_all();
    EXPECT_EQ(calls(), Calls{texture_call(texture)});
    clear_calls();
    set_texture_cached(nullptr);
    set_texture_cached(nullptr);
    EXPECT_EQ(calls(), Calls{"SetTexture(0, #0)"});

    // After a reset each reaches the device again, with the values it has.
    invalidate_render_state_cache();
    clear_calls();
    set_all();
    EXPECT_EQ(calls(), expected());

    // A new device: the caches are reset by the re-creation.
    texture->Release();
    reinit_directx();
    ASSERT_NE(g_d3dDevice, nullptr);
    texture = make_texture();
    clear_calls();
    set_all();
    EXPECT_EQ(calls(), expected());
    texture->Release();

    // Without a device nothing is cached, so nothing is lost.
    release_directx();
    invalidate_render_state_cache();
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 1);
    set_zfunc_cached(D3DCMP_LESS);
    set_view_projection_cached(7, identity, 9, identity);
    set_material_cached(0, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(g_renderSwitch[RENDER_SWITCH_ALPHA_BLEND], RENDER_SWITCH_UNKNOWN);
    EXPECT_EQ(g_zFuncCache, ZFUNC_UNKNOWN);
    EXPECT_EQ(g_viewStampCache, -1);
    EXPECT_EQ(g_projectionStampCache, -1);
    EXPECT_EQ(g_materialCache.mode, -1);
}

TEST_F(RenderState, TheTextureCacheFollowsOnlyAcceptedBindings) {
    DirectDrawSurface* texture = make_texture();
    auto* picture = new pcx();
    ASSERT_EQ(picture->create_virtual(16, 16, "cached", 16), 0);
    TextureWrapper wrapper(picture, texture, 16, 0);

    set_texture_cached(&wrapper);
    set_texture_cached(&wrapper);
    EXPECT_EQ(calls(), Calls{texture_call(texture)});
    EXPECT_EQ(g_currentTexture, texture);

    // The device refuses a surface that is no texture: the cache keeps the old one.
    clear_calls();
    EXPECT_FALSE(bind_texture_surface(g_backBuffer));
    EXPECT_EQ(g_currentTexture, texture);

    clear_calls();
    set_texture_cached(nullptr);
    set_texture_cached(nullptr);
    set_texture_cached(&wrapper);
    EXPECT_EQ(calls(), (Calls{"SetTexture(0, #0)", texture_call(texture)}));
    set_texture_cached(nullptr);
}

TEST_F(RenderState, ViewAndProjectionAreComparedByStamp) {
    float view[16] = {}, projection[16] = {};
    for (int i = 0; i < 16; ++i) {
        view[i] = static_cast<float>(i);
        projection[i] = static_cast<float>(100 + i);
    }
    set_view_projection_cached(1, view, 2, projection);
    set_view_projection_cached(1, view, 2, projection);
    EXPECT_EQ(calls(), (Calls{"SetTransform(3)", "SetTransform(2)"}));
    D3DMATRIX m;
    g_d3dDevice->GetTransform(D3DTRANSFORMSTATE_VIEW, &m);
    EXPECT_EQ(m.m[1][2], 6.0f); // row after row, as given
    g_d3dDevice->GetTransform(D3DTRANSFORMSTATE_PROJECTION, &m);
    EXPECT_EQ(m.m[3][0], 112.0f);

    clear_calls();
    set_view_projection_cached(3, view, 2, projection);
    EXPECT_EQ(calls(), Calls{"SetTransform(2)"});
    clear_calls();
    set_view_projection_cached(3, nullptr, 4, nullptr); // no matrix: nothing set, nothing kept
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(g_projectionStampCache, 2);
    set_world_transform(view);
    set_world_transform(view);
    EXPECT_EQ(calls(), (Calls{"SetTransform(1)", "SetTransform(1)"}));
}

TEST_F(RenderState, TheSunLightFollowsItsInputsAndTheDaylight) {
    // Without the tint flag the light is set on every call.
    set_sun_light_cached(0.0, -1.0, 0.0, false, 0.8, 0.3, 0.5);
    set_sun_light_cached(0.0, -1.0, 0.0, false, 0.8, 0.3, 0.5);
    EXPECT_EQ(calls(), (Calls{"SetLight(0)", "SetLight(0)"}));
    D3DLIGHT7 light;
    g_d3dDevice->GetLight(0, &light);
    EXPECT_EQ(light.dltType, D3DLIGHT_DIRECTIONAL);
    EXPECT_NEAR(light.dcvDiffuse.r, 0.8 - 0.26, 1e-5);
    EXPECT_NEAR(light.dcvAmbient.g, 0.3 + 0.24, 1e-5);
    EXPECT_EQ(light.dcvDiffuse.a, 0.0f);
    EXPECT_EQ(light.dcvAmbient.a, 0.5f);
    EXPECT_EQ(light.dvDirection.y, 1.0f); // the light travels against the given direction
    EXPECT_EQ(light.dvPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(light.dvRange, std::sqrt(FLT_MAX));
    EXPECT_EQ(light.dvFalloff, 0.5f);
    EXPECT_EQ(light.dvTheta, 0.9f);

    // With the tint flag: repeats are skipped until the daylight colour changes.
    clear_calls();
    g_lightLevel = 0.5;
    g_lightColour = LightColour{1.0, 0.5, 0.25};
    set_sun_light_cached(0.0, -1.0, 0.0, true, 0.8, 0.3, 0.5);
    set_sun_light_cached(0.0, -1.0, 0.0, true, 0.8, 0.3, 0.5);
    EXPECT_EQ(calls(), Calls{"SetLight(0)"});
    g_d3dDevice->GetLight(0, &light);
    EXPECT_NEAR(light.dcvDiffuse.g, 0.5 * 0.54, 1e-5);
    EXPECT_NEAR(light.dcvAmbient.b, 0.25 * 0.54, 1e-5);
    g_lightColour.g = 0.6;
    set_sun_light_cached(0.0, -1.0, 0.0, true, 0.8, 0.3, 0.5);
    EXPECT_EQ(calls(), (Calls{"SetLight(0)", "SetLight(0)"}));

    // Full day gives white whatever the colour; a diffuse level of 0 is all ambient.
    g_lightLevel = 1.0;
    set_sun_light_cached(0.0, -1.0, 0.0, true, 0.0, 0.3, 1.0);
    g_d3dDevice->GetLight(0, &light);
    EXPECT_EQ(light.dcvDiffuse.r, 0.0f);
    EXPECT_EQ(light.dcvAmbient.r, 1.0f);
    EXPECT_EQ(light.dcvAmbient.g, 1.0f);
}

TEST_F(RenderState, TheMaterialIsSetOnlyWhenItsInputsChange) {
    set_material_cached(0, 0.2f, 0.3f, 0.4f);
    set_material_cached(0, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(calls(), Calls{"SetMaterial"});
    D3DMATERIAL7 material;
    g_d3dDevice->GetMaterial(&material);
    EXPECT_EQ(material.dcvDiffuse.g, 1.0f);
    EXPECT_EQ(material.dcvEmissive.r, 0.0f);
    EXPECT_EQ(material.dvPower, 1.0f);

    set_material_cached(1, 0.2f, 0.3f, 0.4f);
    g_d3dDevice->GetMaterial(&material);
    EXPECT_EQ(material.dcvDiffuse.r, 0.0f);
    EXPECT_EQ(material.dcvDiffuse.a, 1.0f);
    EXPECT_EQ(material.dcvAmbient.r, 0.0f);
    EXPECT_EQ(material.dcvEmissive.g, 0.3f);
    EXPECT_EQ(material.dcvEmissive.a, 1.0f);
    set_material_cached(1, 0.2f, 0.3f, 0.5f);
    EXPECT_EQ(calls(), (Calls{"SetMaterial", "SetMaterial", "SetMaterial"}));
}

TEST_F(RenderState, TheViewportIsKeptAndMapsDeviceCoordinatesToPixels) {
    set_viewport(100, 50, 400, 300);
    EXPECT_EQ(calls(), Calls{"SetViewport(100, 50, 400, 300)"});
    EXPECT_EQ(g_viewport.width, 400);
    EXPECT_EQ(g_deviceViewport.y, 50);
    set_device_viewport(0, 0, 1280, 720);
    EXPECT_EQ(g_viewport.x, 100) << "the device viewport leaves g_viewport alone";
    EXPECT_EQ(g_deviceViewport.width, 1280);

    struct Case {
        float nx, ny;
        int x, y;
    };
    const Case cases[] = {{-1.0f, 1.0f, 100, 50},
                          {1.0f, -1.0f, 500, 350},
                          {0.0f, 0.0f, 300, 200},
                          {-0.999f, 0.999f, 100, 50}};
    for (const Case& c : cases) {
        int x = 0, y = 0;
        viewport_to_pixels(&x, &y, c.nx, c.ny);
        EXPECT_EQ(x, c.x) << c.nx;
        EXPECT_EQ(y, c.y) << c.ny;
    }
}

TEST_F(RenderState, ClearsUseTheDaylightColourOrGreyOrBlack) {
    clear_back_buffer(true);
    clear_back_buffer(false);
    clear_depth_buffer();
    g_lightLevel = 0.25;
    g_lightColour = LightColour{0.5, 1.0, 0.0};
    clear_back_buffer(true);
    EXPECT_EQ(calls(), (Calls{"Clear(0x1, 0x00c0c0c0, 1)", "Clear(0x1, 0x00000000, 1)",
                              "Clear(0x2, 0x00000000, 1)", "Clear(0x1, 0x0060c000, 1)"}));
}

TEST_F(RenderState, PrimitivesSwitchLightingAndTextureOffAndDrawPretransformedVertices) {
    DirectDrawSurface* texture = make_texture();
    bind_texture_surface(texture);
    set_render_switch(RENDER_SWITCH_LIGHTING, 1);
    clear_calls();

    draw_line_rgb565(10, 10, 50, 30, 0xFFFF); // a diagonal: always a line primitive
    fill_rect_2d(1, 2, 3, 4, 0xF800, 0.5f, 1.0f);
    draw_rect_outline(0, 0, 10, 10, 0x07E0); // four 2-pixel rectangles
    const Point2D points[3] = {{0, 0}, {5, 0}, {0, 5}};
    const TexCoord uv[3] = {};
    draw_triangle_2d(points, uv, RealColour{1, 1, 1, 1}, 0.5f);
    std::string quad = "DrawPrimitive(4, 0x1c4, 6)";
    EXPECT_EQ(calls(),
              (Calls{"SetRenderState(137, 0)", "SetTexture(0, #0)", "DrawPrimitive(2, 0x1c4, 2)",
                     quad, quad, quad, quad, quad, "DrawPrimitive(4, 0x1c4, 3)"}));
    EXPECT_EQ(g_renderSwitch[RENDER_SWITCH_LIGHTING], 0);

    // Outside the scene a line switches its states but draws nothing.
    clear_calls();
    set_render_switch(RENDER_SWITCH_LIGHTING, 1);
    clear_calls();
    g_inScene = 0;
    draw_line_primitive(RealColour{1, 0, 0, 1}, 0.1f, 0.1f, 0.5f, 0.5f);
    EXPECT_EQ(calls(), Calls{"SetRenderState(137, 0)"});
    texture->Release();
}

TEST_F(RenderState, ColoursNarrowAndWidenBetweenRgb565AndReals) {
    struct Case {
        uint16_t colour;
        uint32_t fillArgb; // what a fill draws with, alpha 1.0
    };
    const Case cases[] = {
        {0xFFFF, 0xFFF8FCF8}, {0xF800, 0xFFF80000}, {0x07E0, 0xFF00FC00},
        {0x001F, 0xFF0000F8}, {0x3186, 0xFF303030}, {0x0000, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(colour_to_argb(rgb565_to_colour(c.colour, 1.0f)), c.fillArgb);
        // A line colour narrowed back (the as-rectangle path) is the same word.
        EXPECT_EQ(colour_to_rgb565(rgb565_to_colour_exact(c.colour)), c.colour);
    }
    EXPECT_EQ(colour_to_argb(rgb565_to_colour(0xFFFF, 0.5f)) >> 24, 127u);
}

TEST_F(RenderState, TheTriangleBatchHoldsTwentyTrianglesAndFlushesAsOneDraw) {
    const Point2D points[3] = {{0, 0}, {10, 0}, {0, 10}};
    const TexCoord uv[3] = {{0, 0}, {1, 0}, {0, 1}};
    const RealColour white{1, 1, 1, 1};
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(add_poly_3d(points, uv, white), 0) << i;
    EXPECT_EQ(add_poly_3d(points, uv, white), 1);
    EXPECT_EQ(add_poly_3d(points, uv, white), 2);
    EXPECT_EQ(add_poly_3d(points, uv, white), 2);
    EXPECT_EQ(g_polyBatchCount, POLY_BATCH_VERTICES);
    EXPECT_EQ(g_polyBatch[59].z, 0.001f);
    EXPECT_EQ(g_polyBatch[59].rhw, 0.1f);
    EXPECT_EQ(g_polyBatch[58].u, 1.0f);
    EXPECT_EQ(g_polyBatch[0].diffuse, 0xFFFFFFFFu);
    flush_poly_3d();
    EXPECT_EQ(calls(), Calls{"DrawPrimitive(4, 0x1c4, 60)"});
    EXPECT_EQ(g_polyBatchCount, 0);
    EXPECT_EQ(add_poly_3d(points, uv, white), 0);

    // A refused draw is logged and the batch emptied all the same.
    g_directDraw->SimulateSurfacesLost();
    flush_poly_3d();
    EXPECT_EQ(g_polyBatchCount, 0);
    EXPECT_EQ(count_of(log(), "Draw primitive error in flush_poly_3d.\r\n"), 1);
    flush_poly_3d(); // empty: nothing drawn, nothing logged
    EXPECT_EQ(count_of(log(), "Draw primitive error in flush_poly_3d."), 1);
}

TEST_F(RenderState, RenderBuffersKeepTheirCopyAndOnlyMeshesGetAVertexBuffer) {
    struct Case {
        int32_t kind;
        uint32_t elementSize;
        bool vertexBuffer;
        bool plain;
    };
    const Case cases[] = {
        {0, 32, true, true}, {1, 8, false, false}, {2, 24, false, true},  {3, 1, false, true},
        {4, 2, false, true}, {5, 1, false, false}, {6, 24, false, false}, {9, 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        render_buffer buffer(c.kind, 5);
        EXPECT_EQ(buffer.size, static_cast<int32_t>(5 * c.elementSize));
        EXPECT_EQ(buffer.sharedLink, -1);
        EXPECT_EQ(buffer.users, 0);
        EXPECT_EQ(buffer.is_plain_kind(), c.plain);
        for (int32_t i = 0; i < buffer.size; ++i)
            buffer.data[i] = static_cast<uint8_t>(i * 7);
        EXPECT_TRUE(buffer.create_vertex_buffer());
        ASSERT_EQ(buffer.vertexBuffer != nullptr, c.vertexBuffer);
        if (c.vertexBuffer) {
            void* bytes = nullptr;
            uint32_t size = 0;
            ASSERT_EQ(buffer.vertexBuffer->Lock(DDLOCK_READONLY, &bytes, &size), DD_OK);
            EXPECT_EQ(size, 160u);
            EXPECT_EQ(std::memcmp(bytes, buffer.data, 160), 0);
            buffer.vertexBuffer->Unlock();
        }
    }
    // Without Direct3D no buffer can be made.
    render_buffer mesh(RENDER_BUFFER_MESH, 3);
    release_directx();
    EXPECT_FALSE(mesh.create_vertex_buffer());
    EXPECT_EQ(mesh.vertexBuffer, nullptr);
}

TEST_F(RenderState, IndexedBuffersDrawTheirVertexBufferWithTheIndexCopy) {
    auto* vertices = new render_buffer(RENDER_BUFFER_MESH, 4);
    ASSERT_TRUE(vertices->create_vertex_buffer());
    auto* indices = new render_buffer(RENDER_BUFFER_INDICES, 6);
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(indices->data, order, sizeof order);
    int32_t vh = handle_table_alloc(vertices);
    int32_t ih = handle_table_alloc(indices);

    draw_indexed_buffers(vh, ih, 6, BUFFER_TRIANGLE_STRIP);
    draw_indexed_buffers(vh, ih, 4, BUFFER_LINE_LIST);
    draw_indexed_buffers(vh, ih, 3, 0);
    draw_indexed_buffers(vh, ih, 600, 3); // never past the index copy
    draw_indexed_buffers(vh, 999, 6, 0);  // unknown handle: nothing
    draw_indexed_buffers(ih, vh, 6, 0);   // the records the wrong way round: nothing
    EXPECT_EQ(calls(),
              (Calls{"DrawIndexedPrimitiveVB(5, 0, 4, 6)", "DrawIndexedPrimitiveVB(2, 0, 4, 4)",
                     "DrawIndexedPrimitiveVB(4, 0, 4, 3)", "DrawIndexedPrimitiveVB(4, 0, 4, 6)"}));
    release_render_buffer(vh);
    release_render_buffer(ih);
}

TEST_F(RenderState, TwoDimensionalMeshesExpandIntoOneTriangleListWithTextureAlpha) {
    auto* vertices = new render_buffer(RENDER_BUFFER_MESH_2D, 4);
    auto* mesh = reinterpret_cast<MeshVertex2D*>(vertices->data);
    for (int i = 0; i < 4; ++i)
        mesh[i] = MeshVertex2D{10.0f * i, 5.0f, 0.0f, 0.0f, 0.5f, 1.0f};
    auto* indices = new render_buffer(RENDER_BUFFER_INDICES, 6);
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(indices->data, order, sizeof order);
    int32_t vh = handle_table_alloc(vertices);
    int32_t ih = handle_table_alloc(indices);

    set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 1);
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 0);
    clear_calls();
    draw_buffer_mesh_2d(vh, ih, 9, 100.0f, 50.0f, RealColour{1, 1, 1, 0.5f}, 0.4f);
    EXPECT_EQ(calls(), (Calls{"SetTextureStageState(0, 4, 4)", "SetTextureStageState(0, 5, 2)",
                              "SetTextureStageState(0, 6, 0)", "SetRenderState(27, 1)",
                              "DrawPrimitive(4, 0x1c4, 6)", "SetTextureStageState(0, 4, 2)",
                              "SetTextureStageState(0, 5, 0)"}));
    // Blending stays on and the cache says so: switching it off reaches the device.
    clear_calls();
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 0);
    EXPECT_EQ(calls(), Calls{"SetRenderState(27, 0)"});

    // An index past the vertices is a damaged mesh: nothing is drawn.
    reinterpret_cast<uint16_t*>(indices->data)[4] = 4;
    clear_calls();
    draw_buffer_mesh_2d(vh, ih, 6, 0.0f, 0.0f, RealColour{1, 1, 1, 1}, 0.5f);
    EXPECT_TRUE(calls().empty());
    release_render_buffer(vh);
    release_render_buffer(ih);
}

} // namespace
