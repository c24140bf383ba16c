// Program entry.

#include "app/program_entry.h"
#include "platform/window.h"

// Runs WinMain, then shuts the video down before returning its exit code.
int main(int argc, char** argv) {
    int exitCode = WinMain(argc, argv, 1);
    platform::video_shutdown();
    return exitCode;
}
