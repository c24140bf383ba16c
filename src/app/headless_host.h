#pragma once
// The automatic host without a window (-host_no_window), for servers and
// tests: the recording display device (no OpenGL context, no pixels kept)
// paced to a fixed frame rate, the sound system on no output, and a log line
// that names the port and the web address once the host listens. Between
// frames it waits on its sockets and handles what comes in at once, so a
// relay does not wait for the next frame. The quit signals come as
// window messages and close the game on the ordinary exit road.

#include <cstdint>

// Frames a second of the host without a window.
constexpr int32_t HEADLESS_FRAME_RATE = 50;

bool headless_host_running();
// Before the display device and the sound system start.
void headless_host_prepare();
// Once a frame: the listening line, once per host.
void headless_host_frame();
