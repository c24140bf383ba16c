#pragma once
// Opening web pages and local files with the desktop's default program.
// Only http and https addresses and existing local files or folders are
// opened, always through an argument vector (xdg-open <target>), never
// through a shell command line.

#include <string>
#include <vector>

namespace platform {

// Starts "xdg-open" on the target without waiting for it. A local path is
// passed as an absolute path with "/" separators. False when the target is
// refused or the program cannot be started.
bool shell_open(const char* target);

// The argument vector shell_open would run for a target; false when refused.
bool shell_open_arguments(const char* target, std::vector<std::string>& argv);

// Test backend: while recording, shell_open stores the argument vector of
// each accepted request instead of starting a program.
void shell_set_recording(bool on);
std::vector<std::vector<std::string>> shell_take_recorded();

} // namespace platform
