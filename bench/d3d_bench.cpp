// The OpenGL device on SDL's offscreen driver: presenting an empty 1280 x 720
// frame, and a frame of 500 textured screen quads drawn one call each as the
// picture drawing does. Beside them the game's standings of a crowded
// competition, which are recomputed after every landed fish and must fit in
// well under one empty frame of the same run.

#include "people/pussi.h"
#include "platform/d3d/d3d.h"
#include "session/game.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace platform;

// The memory layout has to follow kFvfScreen field by field: position with rhw, the two colours,
// then one texture coordinate pair. DrawPrimitive gets no other description of the vertex, so a
// field added or moved here needs the matching flag there.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse, specular;
    float u, v;
};
constexpr uint32_t kFvfScreen = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// Holds the window, the surfaces, the device and one texture for the drawing benchmarks. open()
// has to return true before the other methods are used, since they follow the pointers without
// checking them.
class Display {
public:
    bool open() {
        // Set before SDL's video starts, because SDL picks its driver at that moment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Frames are stepped as fast as they draw: the cost is what is measured.
        platform::set_present_pacing(false);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        window_ =
            SDL_CreateWindow("d3d bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_ || DirectDrawCreateEx(nullptr, &dd_) != DD_OK) return false;
        dd_->SetCooperativeLevel(window_, DDSCL_NORMAL);
        dd_->QueryDirect3D(&d3d_);
        DDSURFACEDESC2 desc;
        // The back buffer is 16-bit 5-6-5: the masks give red the top 5 bits, green the middle 6
        // and blue the low 5. The 3DDEVICE capability is what lets CreateDevice below render into
        // it.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        desc.dwWidth = 1280;
        desc.dwHeight = 720;
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        if (dd_->CreateSurface(&desc, &back_) != DD_OK) return false;
        // The primary surface is asked for by capability alone, with no size or format; present()
        // uses it as the target of its blit.
        DDSURFACEDESC2 primary;
        primary.dwFlags = DDSD_CAPS;
        primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        if (dd_->CreateSurface(&primary, &primary_) != DD_OK) return false;
        if (d3d_->CreateDevice(IID_IDirect3DTnLHalDevice, back_, &device_) != D3D_OK) return false;

        DDSURFACEDESC2 tex;
        tex.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        tex.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        tex.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        tex.dwWidth = tex.dwHeight = 64;
        // The texture is 1-5-5-5: one alpha bit on top, then 5 bits for each colour, so a texel is
        // either fully opaque or fully clear.
        tex.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
        tex.ddpfPixelFormat.dwRGBBitCount = 16;
        tex.ddpfPixelFormat.dwRBitMask = 0x7C00;
        tex.ddpfPixelFormat.dwGBitMask = 0x03E0;
        tex.ddpfPixelFormat.dwBBitMask = 0x001F;
        tex.ddpfPixelFormat.dwRGBAlphaBitMask = 0x8000;
        if (dd_->CreateSurface(&tex, &texture_) != DD_OK) return false;
        DDSURFACEDESC2 lock;
        if (texture_->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr) != DD_OK) return false;
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                // An opaque gradient, red growing with x and green with y. Halving brings 0..63
                // down to the 0..31 that 5 bits hold: x = 63, y = 10 gives 0x8000 | 31 << 10 | 5
                // << 5 = 0xFCA0.
                uint16_t p = static_cast<uint16_t>(0x8000 | ((x / 2) << 10) | ((y / 2) << 5));
                // Rows are stepped by the pitch the lock returned, not by 64 * 2 bytes, as a
                // surface may pad its rows.
                std::memcpy(static_cast<uint8_t*>(lock.lpSurface) + y * lock.lPitch + x * 2, &p, 2);
            }
        texture_->Unlock(nullptr);
        return true;
    }

    // The present of a frame: blit to the window, then the back-buffer lock
    // that waits for it.
    void present() {
        RECT client{0, 0, 1280, 720};
        // The null source rectangle means the whole back buffer, which has the size of the target
        // rectangle, so nothing is scaled.
        primary_->Blt(&client, back_, nullptr, DDBLT_WAIT, nullptr);
        DDSURFACEDESC2 lock;
        if (back_->Lock(nullptr, &lock, DDLOCK_READONLY | DDLOCK_WAIT, nullptr) == DD_OK)
            back_->Unlock(nullptr);
    }

    Direct3DDevice* device() { return device_; }
    DirectDrawSurface* texture() { return texture_; }

private:
    SDL_Window* window_ = nullptr;
    DirectDraw* dd_ = nullptr;
    Direct3D* d3d_ = nullptr;
    DirectDrawSurface* back_ = nullptr;
    DirectDrawSurface* primary_ = nullptr;
    DirectDrawSurface* texture_ = nullptr;
    Direct3DDevice* device_ = nullptr;
};

// Opened on the first call and shared by the benchmarks that draw. A failed open is remembered as
// null, so later callers skip at once instead of trying again.
Display* display() {
    static Display* d = [] {
        auto* made = new Display();
        return made->open() ? made : nullptr;
    }();
    return d;
}

void BM_PresentEmptyFrame(benchmark::State& state) {
    Display* d = display();
    if (!d) {
        state.SkipWithError("no offscreen OpenGL");
        return;
    }
    for (auto _ : state) {
        d->device()->BeginScene();
        // No rectangles means the whole target is cleared. Only the colour is flagged, so the
        // depth and stencil values are ignored.
        d->device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFC0C0C0, 1.0f, 0);
        d->device()->EndScene();
        d->present();
    }
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_FiveHundredTexturedQuads(benchmark::State& state) {
    Display* d = display();
    if (!d) {
        state.SkipWithError("no offscreen OpenGL");
        return;
    }
    Direct3DDevice* device = d->device();
    // These states stay set on the device, so they are made once outside the timed loop. With
    // culling off the winding of the quads does not matter, and the blending makes each quad read
    // the target as well as write it.
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    device->SetTexture(0, d->texture());
    for (auto _ : state) {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        for (int i = 0; i < 500; ++i) {
            // The moduli are 1280 - 64 and 720 - 64, which keeps each 64-pixel quad wholly on the
            // screen. Quad 40 lands at 1480 % 1216 = 264 and 2120 % 656 = 152.
            float x = static_cast<float>((i * 37) % 1216), y = static_cast<float>((i * 53) % 656);
            // Two triangles without indices, so the two corners on the shared diagonal are written
            // twice. The texture spans the quad once, one texel to a pixel.
            ScreenVertex v[6] = {
                {x, y, 0.5f, 0.1f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
                {x + 64, y, 0.5f, 0.1f, 0xFFFFFFFF, 0xFFFFFFFF, 1, 0},
                {x, y + 64, 0.5f, 0.1f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1},
                {x + 64, y, 0.5f, 0.1f, 0xFFFFFFFF, 0xFFFFFFFF, 1, 0},
                {x + 64, y + 64, 0.5f, 0.1f, 0xFFFFFFFF, 0xFFFFFFFF, 1, 1},
                {x, y + 64, 0.5f, 0.1f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1},
            };
            // State set per picture, as the picture drawing does through its caches.
            device->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE);
            device->DrawPrimitive(D3DPT_TRIANGLELIST, kFvfScreen, v, 6, 0);
        }
        device->EndScene();
        d->present();
    }
    // Counts quads rather than frames, so the reported rate is quads per second.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FiveHundredTexturedQuads)->Unit(benchmark::kMillisecond);

// 100 qualified participants with 50 catches each of mixed species, scored as
// after a landed fish (everybody counted), in a normal and a five-biggest game.
void BM_ComputeStandingsHundredParticipants(benchmark::State& state) {
    Game game;
    game.setGameType(static_cast<int32_t>(state.range(0)), 0, 1);
    // The game is handed plain pointers into these bags, so they must live for as long as it is
    // scored. Holding them by unique_ptr keeps each bag at its address when the vector grows.
    std::vector<std::unique_ptr<pussi>> bags;
    uint32_t clock = 1;
    for (int p = 0; p < 100; ++p) {
        bags.push_back(std::make_unique<pussi>());
        // The clock is not reset between participants, so the 5000 catches carry the distinct
        // values 1 to 5000. The first argument stays within 1..32 and the second within 50..3049:
        // p = 1, f = 2 gives 1 + 33 % 32 = 2 and 50 + 2085 = 2135.
        for (int f = 0; f < 50; ++f, ++clock)
            bags.back()->add_entry(1 + (p * 7 + f * 13) % 32, 50 + (p * 131 + f * 977) % 3000, 3,
                                   15, {}, 0, 0, 0, 0, 0, -1, clock, 0, true, 2026, 1, 1, 12, 0,
                                   12.0);
        game.addCupPlayer(bags.back().get(), true, p, nullptr);
    }
    for (auto _ : state) {
        // The bags are filled before the loop and not added to in it, so each pass scores the same
        // catches.
        game.computeStandings(true, false);
        benchmark::DoNotOptimize(game.standings.head);
    }
}
BENCHMARK(BM_ComputeStandingsHundredParticipants)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);

} // namespace
