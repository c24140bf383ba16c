#include "platform/instance.h"

#include "platform/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

bool is_own_private_folder(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

// $XDG_RUNTIME_DIR when it is an absolute folder; else /tmp/provetrki2-<uid>,
// which must be ours and closed to others (a folder someone else made there
// is not used).
std::string lock_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat st;
        if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
    }
    std::string folder = "/tmp/provetrki2-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return is_own_private_folder(folder) ? folder : std::string();
}

} // namespace

std::string named_lock_path(const char* name) {
    std::string folder = lock_folder();
    if (folder.empty()) return {};
    std::string file;
    for (const char* p = name ? name : ""; *p; ++p) {
        char c = *p;
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_';
        file += safe ? c : '_';
    }
    return folder + "/" + file + ".lock";
}

int named_lock_acquire(const char* name) {
    std::string path = named_lock_path(name);
    if (path.empty()) return NAMED_LOCK_FAILED;
    return file_lock_acquire(path);
}

int file_lock_acquire(const std::string& path) {
    if (path.empty()) return NAMED_LOCK_FAILED;
    // Only a regular file of our own is a lock: a folder, a link, a FIFO (the
    // open would wait on it) or a file we cannot open is refused.
    int fd = regular_file_open_fd(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW);
    if (fd < 0) return NAMED_LOCK_FAILED;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? NAMED_LOCK_HELD_ELSEWHERE : NAMED_LOCK_FAILED;
    }
    return fd;
}

void named_lock_release(int handle) {
    if (handle < 0) return;
    flock(handle, LOCK_UN);
    ::close(handle);
}

} // namespace platform
