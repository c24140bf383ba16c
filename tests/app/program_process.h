#pragma once
// The real program as a child process: started from its installation folder
// on the offscreen video driver and the dummy sound driver, with the data
// folders of a temporary home, and waited for.

#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <thread>

#include "program_spawn.h"

// Named apart from the network tests' wait_until, which counts milliseconds:
// two inline functions of one name and signature are one to the linker,
// which would give every test of the binary either one's unit.
inline bool wait_seconds_until(const std::function<bool()>& done, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// The exit code, -1 for a signal, -2 when the program did not end in time.
inline int wait_program_exit(pid_t pid, int seconds) {
    int status = 0;
    bool ended = wait_seconds_until([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
    if (!ended) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
