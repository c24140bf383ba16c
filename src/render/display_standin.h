#pragma once
// Stand-in for the display device and its render-state caches, replaced by
// the real display device: no device exists and every call does nothing.

#include <cstdint>

class TextureWrapper;

// A viewport rectangle with its depth range.
struct ViewportRecord {
    int32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

// The current viewport (the 2D clip rectangle) and the copy handed to the device.
extern ViewportRecord g_viewport;
extern ViewportRecord g_deviceViewport;

// (Re)creates the device; returns once it works.
void reinit_directx();
// Presents the back buffer; restores lost surfaces itself. Always true.
bool present_frame();
// Releases every device object. Always true.
bool release_directx();
// The device's begin-scene and end-scene operations; 0 on success.
int device_begin_scene();
int device_end_scene();

// Every cached render state back to unknown.
void invalidate_render_state_cache();
// Clears the render target: coloured gives the daylight colour or grey, else black.
void clear_back_buffer(bool coloured);
// Clears the depth buffer to 1.0.
void clear_depth_buffer();
// Fills the pixels x0..x1, y0..y1 with an RGB565 colour.
void fill_rect_2d(int x0, int y0, int x1, int y1, uint16_t colour565, float depth, float alpha);
// A copy of the back buffer as a picture; null when it cannot be read.
TextureWrapper* grab_back_buffer();
