#pragma once
// Writing a whole buffer to a file descriptor. Safe in a signal handler
// (write(2) only).

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

// Writes every byte, going on after interruptions; false on an error.
inline bool fd_write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace platform
