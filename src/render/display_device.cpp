/*
 * Builds the DirectDraw and Direct3D objects in a fixed order, shows the finished back buffer and
 * tears everything down again. reinit_directx drives the creation: it releases what exists, makes
 * the DirectDraw object, then picks a window size and creates the surfaces, the z-buffer and the
 * device, each step using globals the earlier ones filled. A failed step is retried after a pause,
 * while a fatal box ends the attempts at once. present_frame copies the back buffer to the window
 * and, when lost surfaces come back, runs the whole re-creation from inside the frame.
 */
#include "render/display_device.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/debug_log.h"
#include "core/fatal_box.h"
#include "core/main_window_access.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "render/render_state.h"
#include "render/surface_handler.h"

using namespace platform;

DirectDraw* g_directDraw = nullptr;
Direct3D* g_direct3D = nullptr;
Direct3DDevice* g_d3dDevice = nullptr;
DirectDrawSurface* g_primarySurface = nullptr;
DirectDrawSurface* g_backBuffer = nullptr;
DirectDrawSurface* g_zBuffer = nullptr;

float g_backBufferWidth = 0.0f;
float g_backBufferHeight = 0.0f;
float g_screenBufferWidth = 0.0f;
float g_screenBufferHeight = 0.0f;

GUID g_deviceGuid = IID_IDirect3DTnLHalDevice;

DisplayListEntry g_displayList[DISPLAY_LIST_SIZE] = {};
int32_t g_displayCount = 0;

DeviceCaps g_deviceCaps;
uint8_t g_restoringSurfaces = 0;
uint32_t g_presentedFrames = 0;

D3DBackend g_displayBackend = D3DBackend::OpenGL;
void (*g_directDrawCreatedHook)(DirectDraw* directDraw) = nullptr;
int32_t g_displayRetrySleepMs = DISPLAY_RETRY_SLEEP_MS;

namespace {

// UTF-8 bytes written as escapes. A hex escape runs on through every hex digit after it, so the
// text following one must not start with a digit or a letter from a to f; the "o" here ends it.
constexpr char INIT_FAILED_PREFIX[] =
    "Grafiikkaohjaimen alustus ep\xc3\xa4onnistui, ohjelma suljetaan. ";

// A fatal box was shown: the program is ending and nothing more is created.
bool g_displayFatal = false;
// The step that made the last attempt of reinit_directx fail.
const char* g_failedStep = "";

// A pause of zero or less returns at once, so g_displayRetrySleepMs = 0 makes the retries run
// without waiting.
void sleep_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The "ERROR" box, which destroys the window and shuts the program down.
void display_fatal(HRESULT code, const char* detail) {
    // reinit_directx reads this flag to tell a fatal failure from one worth another attempt.
    g_displayFatal = true;
    char text[160];
    std::snprintf(text, sizeof text, "%s%s", INIT_FAILED_PREFIX, detail);
    // The text goes through "%s" so that a percent sign in it is not taken for a format.
    fatal_error_box(g_mainWindow, code, "%s", text);
}

// Takes the pointer by reference so that the global itself becomes null; a second call on the same
// object then does nothing.
template <class T> void release_and_clear(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// The back buffer must still exist for the detach, so callers run this before they release
// g_backBuffer.
void detach_and_release_zbuffer() {
    if (!g_zBuffer) return;
    if (g_backBuffer) g_backBuffer->DeleteAttachedSurface(0, g_zBuffer);
    release_and_clear(g_zBuffer);
}

// The re-creation stops after a fatal box: the surface lock that
// release_device_textures took is handed back (nothing is re-created, since
// every device object is gone).
void leave_after_fatal() {
    restore_device_textures();
}

bool try_create_device() {
    if (!select_window_size()) {
        g_failedStep = "Window size";
        return false;
    }
    if (!create_render_surfaces()) {
        g_failedStep = "CreateSurface";
        return false;
    }
    // The result is not checked: a missing z-buffer does not fail the attempt. The step stands
    // between its neighbours because it attaches to the new back buffer, and the device is then
    // created on that buffer.
    create_zbuffer();
    if (!create_3d_device()) {
        g_failedStep = "CreateDevice";
        return false;
    }
    return true;
}

void surfaces_restored() {
    debug_log_line("Surfaces Restored.");
    // Cleared before the re-creation, so the next present_frame does not take a successful blit
    // for another recovery and rebuild the device again.
    g_restoringSurfaces = 0;
    program_start_update_thread();
    reinit_directx();
    program_stop_update_thread();
}

void set_default_device_states() {
    Direct3DDevice* d = g_d3dDevice;
    d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    d->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
    d->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 0);
    d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    // Blending starts switched off, but its factors are already those of ordinary transparency:
    // source times alpha plus destination times one minus alpha. Code that wants it only has to
    // switch ALPHABLENDENABLE on.
    d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The filters are set twice; the last values (point minification) win.
    d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_POINT);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_POINT);
    // Clamping keeps linear filtering at a texture's border from mixing in texels of the opposite
    // edge.
    d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
}

} // namespace

int letterbox_bar_height(int displayHeight, int logicalHeight, int clientHeight) {
    // Without a display height there are no bars, and the division below is avoided.
    if (displayHeight <= 0) return 0;
    // The share of the display height left uncovered is split between two bars and scaled to the
    // client area. Display 800, logical 600 and client 400 give 200 / 800 = 0.25, then 0.25 * 0.5
    // * 400 = 50 pixels for each bar. Fractions are cut off.
    float share = static_cast<float>(displayHeight - logicalHeight) / displayHeight;
    return static_cast<int>(share * 0.5f * clientHeight);
}

void reinit_directx() {
    debug_log_line("Waiting directX to become free again..");
    // Reset here so that a fatal box of an earlier run does not end this one.
    g_displayFatal = false;
    for (int series = 1;; ++series) {
        for (int attempt = 0; attempt < DISPLAY_ATTEMPTS_PER_SERIES; ++attempt) {
            // Textures go before the device they belong to. The lock this call takes has to be
            // handed back on every way out: the success path does it through
            // restore_device_textures, the fatal paths through leave_after_fatal.
            release_device_textures();
            release_directx();
            // create_directdraw returns false only after it has shown a fatal box, so there is no
            // retry here.
            if (!create_directdraw()) {
                leave_after_fatal();
                return;
            }
            bool created = try_create_device();
            // Tested before the result, because create_3d_device can show a fatal box and return
            // false; without this test the loop would go on creating devices while the program
            // shuts down.
            if (g_displayFatal) {
                leave_after_fatal();
                return;
            }
            if (created) {
                restore_device_textures();
                g_d3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, daylight_clear_colour(), 1.0f, 0);
                debug_log_line("DirectX renitialized succesfully!");
                return;
            }
            // Drops whatever the failed attempt had already made, so nothing is held during the
            // pause and the next attempt starts from null pointers.
            release_directx();
            sleep_ms(g_displayRetrySleepMs);
        }
        // Four series of 25 attempts make 100 attempts; with the default pause of 200 ms that is
        // about 20 seconds of sleeping before the fatal box.
        if (series >= DISPLAY_SERIES_BEFORE_FATAL) break;
        debug_log_line("Still waiting..");
    }

    // The device never came: say why and end instead of waiting forever.
    debug_log_text_text("DirectX initialization failed at: ", g_failedStep);
    char detail[80];
    std::snprintf(detail, sizeof detail, "(%s FAILED)", g_failedStep);
    display_fatal(E_FAIL, detail);
    leave_after_fatal();
}

bool create_directdraw() {
    // The callback appends at g_displayCount, so list and count must start empty or each
    // re-creation would add the same displays again.
    std::memset(g_displayList, 0, sizeof g_displayList);
    g_displayCount = 0;
    debug_log_line("---------------------");
    debug_log_line("Enumerating displays:");
    DirectDrawEnumerateEx(display_enum_callback, nullptr, DDENUM_ATTACHEDSECONDARYDEVICES);
    debug_log_line("---------------------");

    const GUID* monitor = nullptr;
    if (g_settings && g_settings->FullScreen) {
        // The setting counts from 1: with two displays found, 2 picks g_displayList[1], while 0 or
        // 3 leaves monitor null, which means the default display. The saved number may name a
        // display that is no longer connected.
        int m = g_settings->FullScreenMonitor;
        if (m > 0 && m - 1 < g_displayCount) monitor = &g_displayList[m - 1].guid;
    }

    HRESULT hr = DirectDrawCreateEx(monitor, &g_directDraw, g_displayBackend);
    if (FAILED(hr)) {
        g_directDraw = nullptr;
        debug_log_text_int("Init fail:", hr);
        debug_log_text_int("Invalid params:", E_INVALIDARG);
        char detail[64];
        std::snprintf(detail, sizeof detail, "(DirectDrawCreateEx FAILED [0x%x])",
                      static_cast<unsigned>(hr));
        display_fatal(hr, detail);
        return false;
    }
    if (g_directDrawCreatedHook) g_directDrawCreatedHook(g_directDraw);

    hr = g_directDraw->QueryDirect3D(&g_direct3D);
    if (FAILED(hr)) {
        g_direct3D = nullptr;
        char detail[64];
        std::snprintf(detail, sizeof detail, "(D3D-query FAILED [0x%x])",
                      static_cast<unsigned>(hr));
        display_fatal(hr, detail);
        return false;
    }
    // Full screen uses the normal cooperative level as well; it is a borderless window, not
    // exclusive ownership of the display.
    g_directDraw->SetCooperativeLevel(g_mainWindow, DDSCL_NORMAL);
    return true;
}

int display_enum_callback(GUID* guid, char* description, char* driverName, void* context,
                          void* monitor) {
    (void)driverName;
    (void)context;
    (void)monitor;
    if (!guid) return DDENUMRET_OK; // the default display driver
    // Guards the array should the enumeration call again although the return value below already
    // asked it to stop at the tenth display.
    if (g_displayCount >= DISPLAY_LIST_SIZE) return DDENUMRET_CANCEL;
    DisplayListEntry& entry = g_displayList[g_displayCount];
    std::snprintf(entry.description, sizeof entry.description, "%s",
                  description ? description : "");
    entry.guid = *guid;
    ++g_displayCount;
    char line[DISPLAY_DESCRIPTION_SIZE + 16];
    // Printed after the increment, so the logged number is the one FullScreenMonitor expects: the
    // first entry, index 0, appears as 1.
    std::snprintf(line, sizeof line, "%d. %s", g_displayCount, entry.description);
    debug_log_line(line);
    return g_displayCount < DISPLAY_LIST_SIZE ? DDENUMRET_OK : DDENUMRET_CANCEL;
}

bool select_window_size() {
    if (!g_settings) return false;
    // The saved resolution comes first, the others follow in index order; a saved 2 gives 2, 0, 1
    // and so on. The extra slot is for a saved index outside the table: the loop then leaves no
    // entry out and adds RESOLUTION_COUNT more.
    int candidates[RESOLUTION_COUNT + 1];
    int count = 0;
    candidates[count++] = g_settings->Resolution;
    for (int i = 0; i < RESOLUTION_COUNT; ++i)
        if (i != g_settings->Resolution) candidates[count++] = i;

    for (int i = 0; i < count && i < RESOLUTION_COUNT; ++i) {
        int index = candidates[i];
        // The saved index comes from the settings and may be out of range, so it is checked before
        // it is used on resolutionAvailable.
        if (index < 0 || index >= RESOLUTION_COUNT) continue;
        if (!g_settings->resolutionAvailable[index]) continue;
        int width = 0, height = 0;
        resolution_sizes(index, nullptr, nullptr, &width, &height);
        char line[64];
        std::snprintf(line, sizeof line, "Window size selected: %dx%d.", width, height);
        debug_log_line(line);
        g_settings->screenWidth = width;
        g_settings->screenHeight = height;
        // A fallback replaces the saved choice and is committed at once, so the next run begins
        // with a resolution that was available. If the saved one is used, nothing is written.
        if (index != g_settings->Resolution) {
            g_settings->Resolution = index;
            g_settings->settingsChanged = 1;
            g_settings->commit();
        }
        if (g_mainWindow) {
            window_update(g_mainWindow);
            window_show(g_mainWindow, true);
        }
        return true;
    }
    return false;
}

bool create_render_surfaces() {
    if (!g_directDraw) return false;
    DDSURFACEDESC2 mode;
    g_directDraw->GetDisplayMode(&mode);

    // The z-buffer goes first, while the back buffer it hangs on still exists.
    detach_and_release_zbuffer();
    release_and_clear(g_backBuffer);
    release_and_clear(g_primarySurface);

    DDSURFACEDESC2 primary;
    primary.dwFlags = DDSD_CAPS;
    // The primary surface is the visible screen itself, so it is given no size or pixel format.
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(g_directDraw->CreateSurface(&primary, &g_primarySurface))) {
        g_primarySurface = nullptr;
        return false;
    }

    const int width = settings_screen_width(), height = settings_screen_height();
    DDSURFACEDESC2 back;
    back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    back.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;
    back.dwWidth = static_cast<uint32_t>(width);
    back.dwHeight = static_cast<uint32_t>(height);
    // Five bits of red, six of green and five of blue fill all 16 bits, which leaves none for
    // alpha.
    back.ddpfPixelFormat.dwFlags = DDPF_RGB;
    back.ddpfPixelFormat.dwRGBBitCount = 16;
    back.ddpfPixelFormat.dwRBitMask = 0xF800;
    back.ddpfPixelFormat.dwGBitMask = 0x07E0;
    back.ddpfPixelFormat.dwBBitMask = 0x001F;
    back.ddpfPixelFormat.dwRGBAlphaBitMask = 0;
    HRESULT hr = g_directDraw->CreateSurface(&back, &g_backBuffer);
    if (FAILED(hr)) {
        g_backBuffer = nullptr;
        debug_log_text_int("ERROR: ", hr);
        // A failure leaves both surface pointers null, never a primary surface without a back
        // buffer.
        release_and_clear(g_primarySurface);
        return false;
    }

    // Matters only when this step is called while a device exists; within reinit_directx the
    // device has been released by now and the branch is skipped.
    if (g_d3dDevice && FAILED(g_d3dDevice->SetRenderTarget(g_backBuffer, 0)))
        debug_log_line("Setting render target failed.");

    // The primary surface covers the whole screen, so the clipper limits blits to the visible part
    // of the main window; without it they would paint over windows lying in front. Failing to get
    // one is logged but does not fail the step.
    DirectDrawClipper* clipper = nullptr;
    if (FAILED(g_directDraw->CreateClipper(0, &clipper)) || !clipper) {
        debug_log_line("Error: Couldn't create clipper");
    } else {
        clipper->SetHWnd(0, g_mainWindow);
        g_primarySurface->SetClipper(clipper);
        clipper->Release();
    }

    // Written only once both surfaces exist, so a failed attempt leaves the earlier sizes in
    // place.
    g_backBufferWidth = g_screenBufferWidth = static_cast<float>(width);
    g_backBufferHeight = g_screenBufferHeight = static_cast<float>(height);
    return true;
}

HRESULT zbuffer_format_callback(DDPIXELFORMAT* format, void* context) {
    if (!format || !context) return D3DENUMRET_OK;
    if (!(format->dwFlags & DDPF_ZBUFFER)) return D3DENUMRET_OK;
    debug_log_text_int("ZBuffer bitdepth: ", static_cast<int>(format->dwZBufferBitDepth));
    auto* choice = static_cast<ZBufferChoice*>(context);
    if (choice->depth == 16) return D3DENUMRET_OK; // a 16-bit format once offered is kept
    // Picks 16 bits if offered, otherwise the deepest format, whatever the order of the offers:
    // 24, 32 ends at 32, and 32, 16, 24 ends at 16. Of two formats with equal depth the first
    // stays.
    if (format->dwZBufferBitDepth == 16 || format->dwZBufferBitDepth > choice->depth) {
        choice->format = *format;
        choice->depth = format->dwZBufferBitDepth;
    }
    return D3DENUMRET_OK;
}

bool create_zbuffer() {
    detach_and_release_zbuffer();
    ZBufferChoice choice;
    // Cleared first, so that the flag tells what this enumeration found and not what an earlier
    // device had.
    g_deviceCaps.zBuffer = 0;
    if (!g_direct3D || !g_directDraw || !g_backBuffer) return false;

    // This runs before create_3d_device, so g_deviceGuid still names the type the previous attempt
    // ended with, or the TnL HAL type on the first one.
    HRESULT hr = g_direct3D->EnumZBufferFormats(g_deviceGuid, zbuffer_format_callback, &choice);
    if (SUCCEEDED(hr) && choice.depth > 0) g_deviceCaps.zBuffer = 1;
    if (!g_deviceCaps.zBuffer) return g_zBuffer != nullptr;

    // Takes the same size as the back buffer, since Direct3D needs a depth surface that covers the
    // whole render target.
    const int width = settings_screen_width(), height = settings_screen_height();
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddpfPixelFormat = choice.format;
    if (FAILED(g_directDraw->CreateSurface(&desc, &g_zBuffer))) {
        g_zBuffer = nullptr;
        debug_log_line("ZBuffer creation failed!");
        return false;
    }
    if (FAILED(g_backBuffer->AddAttachedSurface(g_zBuffer))) {
        // A z-buffer that cannot be attached is of no use to the device, so it is released and
        // g_zBuffer becomes null again.
        release_and_clear(g_zBuffer);
        return false;
    }
    return true;
}

bool create_3d_device() {
    if (!g_direct3D || !g_backBuffer) return false;
    Direct3DDevice* device = nullptr;
    // Each creation starts again with the TnL HAL type, even if the last one had to fall back to
    // plain HAL. The global is set before each try, so it names the type in use on success and the
    // last one tried on failure.
    g_deviceGuid = IID_IDirect3DTnLHalDevice;
    HRESULT hr = g_direct3D->CreateDevice(IID_IDirect3DTnLHalDevice, g_backBuffer, &device);
    if (FAILED(hr)) {
        g_deviceGuid = IID_IDirect3DHALDevice;
        hr = g_direct3D->CreateDevice(IID_IDirect3DHALDevice, g_backBuffer, &device);
        if (FAILED(hr)) {
            const char* why = g_directDraw ? g_directDraw->LastError() : "";
            if (why && *why) debug_log_text_text("3D device: ", why);
            return false;
        }
    }
    // Published before the remaining steps, because the state setters and
    // set_default_device_states work on g_d3dDevice.
    g_d3dDevice = device;

    // Only the result code counts; the format itself is not read afterwards. A failure here is
    // fatal and is not retried.
    DDPIXELFORMAT format;
    hr = g_backBuffer->GetPixelFormat(&format);
    if (FAILED(hr)) {
        debug_log_line("ERROR: GetPixelFormat for primary buffer failed!");
        char detail[64];
        std::snprintf(detail, sizeof detail, "(GetPixelFormat FAILED %i)", static_cast<int>(hr));
        display_fatal(hr, detail);
        return false;
    }

    debug_log_line("3D Device caps:");
    D3DDEVICEDESC7 caps;
    // If the query fails, g_deviceCaps keeps its earlier values and the set-up goes on.
    if (SUCCEEDED(g_d3dDevice->GetCaps(&caps))) {
        bool hwTnl = (caps.dwDevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
        bool cullCw = (caps.dpcTriCaps.dwMiscCaps & D3DPMISCCAPS_CULLCW) != 0;
        bool wBuffer = (caps.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_WBUFFER) != 0;
        debug_log_text_text("HWTRANSFORMANDLIGHT:  ", hwTnl ? "YES" : "NO");
        debug_log_text_text("BACK_CULLING:         ", cullCw ? "YES" : "NO");
        debug_log_text_int("USER_CLIPPLANES:     ", caps.wMaxUserClipPlanes);
        debug_log_text_int("LIGHTS:              ", static_cast<int>(caps.dwMaxActiveLights));
        debug_log_text_text("W_BUFFER:             ", wBuffer ? "YES" : "NO");
        debug_log_text_text("Z_BUFFER:             ", "YES");
        if (hwTnl) g_deviceCaps.hwTransformAndLight = 1;
        if (cullCw) g_deviceCaps.backCulling = 1;
        if (wBuffer) g_deviceCaps.wBuffer = 1;
        g_deviceCaps.maxUserClipPlanes = caps.wMaxUserClipPlanes;
        g_deviceCaps.maxActiveLights = caps.dwMaxActiveLights;
        g_deviceCaps.zBuffer = 1;
    }

    // A new device starts from its own defaults: the caches must not skip a
    // state because the old device had it.
    invalidate_render_state_cache();
    if (g_deviceCaps.zBuffer) {
        g_deviceCaps.zTestOn = 1;
        set_render_switch(RENDER_SWITCH_Z_TEST, 1);
        // Equal depths pass, so a later surface still draws over an earlier one at the same depth,
        // for example when both have the depth 0 of a camera projection built with noDepth.
        set_zfunc_cached(D3DCMP_LESSEQUAL);
    } else {
        debug_log_line("No HW z-buffer support, use legacy mode.");
        set_render_switch(RENDER_SWITCH_Z_TEST, 0);
    }

    // A plain white material leaves light colours unchanged. It has an effect only while lighting
    // is on, and set_default_device_states turns lighting off.
    D3DMATERIAL7 material;
    material.dcvDiffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    material.dcvAmbient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    material.dvPower = 0.0f;
    g_d3dDevice->SetMaterial(&material);

    set_default_device_states();
    return true;
}

bool present_frame() {
    // Without these objects nothing is shown, but the call still counts as a frame.
    if (g_primarySurface && g_backBuffer && g_directDraw) {
        Rect client{0, 0, 0, 0};
        if (g_mainWindow) window_get_rect(g_mainWindow, client);
        int index = g_settings ? g_settings->Resolution : 0;
        int displayWidth = 0, displayHeight = 0;
        resolution_sizes(index, &displayWidth, &displayHeight, nullptr, nullptr);
        const int width = settings_screen_width(), height = settings_screen_height();

        HRESULT hr;
        if (g_settings && g_settings->WindowedFullScreen) {
            int bar = letterbox_bar_height(displayHeight, height, client.bottom - client.top);
            // The picture is stretched over the client area between the bars. With a client height
            // of 400 and bars of 50 it covers rows 50 to 350, and the bars fill 0 to 50 and 350 to
            // 400.
            RECT picture{client.left, client.top + bar, client.right, client.bottom - bar};
            hr = g_primarySurface->Blt(&picture, g_backBuffer, nullptr, DDBLT_WAIT, nullptr);
            if (bar > 0) {
                DDBLTFX black;
                black.dwFillColor = 0;
                RECT top{client.left, client.top, client.right, client.top + bar};
                RECT bottom{client.left, client.bottom - bar, client.right, client.bottom};
                // The results of the bar fills are ignored; only the picture's blit decides below
                // whether surfaces were lost.
                g_primarySurface->Blt(&top, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &black);
                g_primarySurface->Blt(&bottom, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT,
                                      &black);
            }
        } else if (g_exclusiveFullScreen) {
            // Centred unscaled in the borderless window over the monitor.
            int x = (displayWidth - width) / 2, y = (displayHeight - height) / 2;
            if (x < 0) x = 0;
            if (y < 0) y = 0;
            hr = g_primarySurface->BltFast(static_cast<uint32_t>(client.left + x),
                                           static_cast<uint32_t>(client.top + y), g_backBuffer,
                                           nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
        } else {
            RECT picture{client.left, client.top, client.right, client.bottom};
            hr = g_primarySurface->Blt(&picture, g_backBuffer, nullptr, DDBLT_WAIT, nullptr);
        }

        if (hr == DDERR_SURFACELOST) {
            // The flag is set only after a failed restore, so a long loss logs this message once
            // and not on every frame.
            if (!g_restoringSurfaces) debug_log_line("Restore all surfaces failed. Retrying..");
            if (FAILED(g_directDraw->RestoreAllSurfaces())) {
                g_restoringSurfaces = 1;
                // A short wait keeps the frame loop from spinning while the surfaces cannot be
                // restored; the next present_frame tries again.
                sleep_ms(20);
            } else {
                // This replaces every device object, so a pointer copied from the globals before
                // the call must not be used after it.
                surfaces_restored();
            }
        } else if (SUCCEEDED(hr) && g_restoringSurfaces) {
            // An earlier restore failed, yet this blit worked: the surfaces are usable again, and
            // the device is rebuilt just as after a successful restore.
            surfaces_restored();
        } else {
            // Waits until the blit has been carried out (the window shows
            // the frame); the back buffer's pixels stay where they are.
            g_primarySurface->GetBltStatus(DDGBS_ISBLTDONE);
        }
    }
    ++g_presentedFrames;
    return true;
}

bool release_directx() {
    // Can be called repeatedly, since released pointers are null; reinit_directx relies on this
    // when it releases after a failed attempt and again before the next. The surfaces go first and
    // the DirectDraw object that created them goes last.
    if (g_directDraw) {
        // Windows answers a release outside full screen with a display change
        // that the window procedure is told to ignore; our display layer never
        // makes one, so g_displayChangesExpected is left alone.
        if (g_exclusiveFullScreen) g_directDraw->RestoreDisplayMode();
        g_directDraw->SetCooperativeLevel(g_mainWindow, DDSCL_NORMAL);
        detach_and_release_zbuffer();
        release_and_clear(g_backBuffer);
        release_and_clear(g_primarySurface);
    }
    release_and_clear(g_direct3D);
    release_and_clear(g_d3dDevice);
    release_and_clear(g_directDraw);
    return true;
}

void get_screen_scale(float* x, float* y) {
    int width = settings_screen_width(), height = settings_screen_height();
    // The factor is 1 while the logical size equals the size at surface creation. If the logical
    // width becomes 800 while the buffer is still 1024 wide, it is 1.28. A width of 0 gives 1 and
    // no division.
    if (x) *x = width > 0 ? g_screenBufferWidth / static_cast<float>(width) : 1.0f;
    if (y) *y = height > 0 ? g_screenBufferHeight / static_cast<float>(height) : 1.0f;
}

int device_begin_scene() {
    // The device is null after a fatal box, so a frame that still runs gets -1 here and no call on
    // a null pointer.
    if (!g_d3dDevice) return -1;
    return SUCCEEDED(g_d3dDevice->BeginScene()) ? 0 : -1;
}

int device_end_scene() {
    if (!g_d3dDevice) return -1;
    return SUCCEEDED(g_d3dDevice->EndScene()) ? 0 : -1;
}
