#pragma once
// Shared inside the window layer: the SDL side of a window and the state the
// message boxes, the clipboard and the pump have in common. Other platform
// code (the display device) reaches the SDL window through window_sdl.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace platform {

struct Window {
    SDL_Window* sdl = nullptr;
    uint32_t sdlId = 0;
    WindowProc proc = nullptr;
    uint32_t style = 0;
    bool visible = false;
    bool minimised = false;
    bool focusKnown = false; // a focus event has been seen
    bool focused = false;
    bool topmost = false;
};

// The SDL window of a window; null for none.
SDL_Window* window_sdl(Window* window);

// The thread that started the video subsystem and owns the windows.
bool on_video_thread();
// Real (blocking) SDL boxes: video is up and the driver has a desktop.
bool real_boxes_possible();
// The window that owns message boxes; null for none.
Window* box_owner_window();

// Finds the window of an SDL window id; null when it is not ours.
Window* window_from_sdl_id(uint32_t id);

} // namespace platform
