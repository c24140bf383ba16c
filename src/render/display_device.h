#pragma once
// The display device: the one owner of the DirectDraw and Direct3D objects.
// It creates the device on the main window (an off-screen RGB565 back buffer
// of the logical screen size with a z-buffer, drawn into by everything),
// presents the back buffer once per frame in the three display modes
// (windowed, windowed full screen with letterbox bars, full screen) and
// re-creates the whole device after a display change or lost surfaces.
// Main thread only.

#include <cstdint>

#include "platform/d3d/d3d.h"

// The device objects; null while absent.
extern platform::DirectDraw* g_directDraw;
extern platform::Direct3D* g_direct3D;
extern platform::Direct3DDevice* g_d3dDevice;
extern platform::DirectDrawSurface* g_primarySurface;
extern platform::DirectDrawSurface* g_backBuffer;
extern platform::DirectDrawSurface* g_zBuffer;

// The back-buffer size at surface creation, kept twice: this pair scales the
// normalised 2D coordinates of the primitives...
extern float g_backBufferWidth;
extern float g_backBufferHeight;
// ...and this one serves get_screen_scale and the fonts.
extern float g_screenBufferWidth;
extern float g_screenBufferHeight;

// The device type last tried by create_3d_device (TnL HAL at first); the
// z-buffer formats are asked for this type.
extern platform::GUID g_deviceGuid;

// The displays found by the enumeration (the default display not among them).
constexpr int DISPLAY_LIST_SIZE = 10;
constexpr int DISPLAY_DESCRIPTION_SIZE = 200;
struct DisplayListEntry {
    platform::GUID guid;
    char description[DISPLAY_DESCRIPTION_SIZE];
};
extern DisplayListEntry g_displayList[DISPLAY_LIST_SIZE];
extern int32_t g_displayCount;

// What the device can do. A flag once set stays set across re-creations.
struct DeviceCaps {
    uint8_t hwTransformAndLight = 0;
    uint8_t backCulling = 0; // clockwise culling supported
    uint16_t maxUserClipPlanes = 0;
    uint32_t maxActiveLights = 0;
    uint8_t wBuffer = 0;
    uint8_t zBuffer = 0; // a z-buffer is present
    uint8_t zTestOn = 0; // read by the lake loader and the HUD
};
extern DeviceCaps g_deviceCaps;

// Set while lost surfaces are not yet restored.
extern uint8_t g_restoringSurfaces;
// Incremented by every present_frame; read by the frame-rate measurement.
extern uint32_t g_presentedFrames;

// Attempts of one series of reinit_directx, and the series it makes before it
// gives up with the fatal box.
constexpr int DISPLAY_ATTEMPTS_PER_SERIES = 25;
constexpr int DISPLAY_SERIES_BEFORE_FATAL = 4;
// Pause between two failed attempts.
constexpr int DISPLAY_RETRY_SLEEP_MS = 200;

// (Re)creates everything; returns when the device works or when the program
// is ending after a fatal box (every device pointer is then null).
void reinit_directx();
// Presents the back buffer to the main window and restores lost surfaces;
// called after the scene's end. Always true.
bool present_frame();
// Releases every device object. Always true.
bool release_directx();
// Back-buffer width / logical width and height / logical height, each written
// only when its pointer is given.
void get_screen_scale(float* x, float* y);

// The device's begin-scene and end-scene around a frame; 0 on success, -1
// when there is no device or it refused.
int device_begin_scene();
int device_end_scene();

// The steps of reinit_directx, in the order it runs them.
bool create_directdraw();
bool select_window_size();
bool create_render_surfaces();
bool create_zbuffer();
bool create_3d_device();
// The enumeration callbacks.
int display_enum_callback(platform::GUID* guid, char* description, char* driverName, void* context,
                          void* monitor);
// zbuffer_format_callback's context: the format chosen so far (depth 0: none).
struct ZBufferChoice {
    platform::DDPIXELFORMAT format;
    uint32_t depth = 0;
};
platform::HRESULT zbuffer_format_callback(platform::DDPIXELFORMAT* format, void* context);

// Windowed full screen: the height of each letterbox bar for a client area of
// clientHeight pixels, with the display height and logical height of the
// resolution.
int letterbox_bar_height(int displayHeight, int logicalHeight, int clientHeight);

// ---- for tests and tools ----
// The backend the next create_directdraw asks for (OpenGL by default).
extern platform::D3DBackend g_displayBackend;
// Called with every DirectDraw object create_directdraw makes, before it is
// used (tests inject failures through it).
extern void (*g_directDrawCreatedHook)(platform::DirectDraw* directDraw);
// The pause between failed attempts (DISPLAY_RETRY_SLEEP_MS by default).
extern int32_t g_displayRetrySleepMs;
