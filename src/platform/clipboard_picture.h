#pragma once
// Pictures on the desktop's clipboard: a PNG handed to "wl-copy --type
// image/png" (Wayland) or "xclip -selection clipboard -t image/png" (X11),
// whichever is installed for the running session, by argument vector and a
// pipe, never through a shell.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The program to run for the session; false when none is installed.
bool clipboard_picture_arguments(std::vector<std::string>& argv);
// Runs it with the PNG on its input; false when there is no program or it
// could not take the picture. The reason is kept for the log.
bool clipboard_picture_to_desktop(const std::vector<uint8_t>& png);
// Why the last picture did not reach the clipboard (empty after a success).
std::string clipboard_picture_error();
// Tests: while set, every picture copy fails.
void clipboard_set_picture_failure(bool fail);
bool clipboard_picture_failure();

} // namespace platform
