#pragma once
// The fuzz input as a file for readers that open files by name: an anonymous
// memory file reached by its /proc path, so nothing is left behind however
// the run ends.

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

inline int scratch_fd() {
    static int fd = memfd_create("fuzz_scratch", MFD_CLOEXEC);
    return fd;
}

inline const std::string& scratch_path() {
    static std::string path = "/proc/self/fd/" + std::to_string(scratch_fd());
    return path;
}

// Replaces the file's content with the input; false when that fails.
inline bool write_scratch(const uint8_t* data, size_t size) {
    int fd = scratch_fd();
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A little-endian word of the input at an offset; bytes past the end read 0.
inline uint32_t input_u32(const uint8_t* data, size_t size, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        if (at + i < size) v |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    return v;
}
