/*
 * Answers the display calls without drawing: both viewports start with their default values, calls
 * that report a status give success at once, and the grabbed picture is null.
 */
#include "render/display_standin.h"

ViewportRecord g_viewport;
ViewportRecord g_deviceViewport;

void reinit_directx() {}

bool present_frame() {
    return true;
}

bool release_directx() {
    return true;
}

int device_begin_scene() {
    return 0;
}

int device_end_scene() {
    return 0;
}

void invalidate_render_state_cache() {}

void clear_back_buffer(bool) {}

void clear_depth_buffer() {}

void fill_rect_2d(int, int, int, int, uint16_t, float, float) {}

TextureWrapper* grab_back_buffer() {
    return nullptr;
}
