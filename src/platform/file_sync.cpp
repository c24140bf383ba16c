#include "platform/file_sync.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

FILE* file_create_exclusive(const char* path, bool* nameTaken) {
    if (nameTaken) *nameTaken = false;
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (nameTaken) *nameTaken = errno == EEXIST;
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(path);
    }
    return file;
}

bool file_sync_path(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int synced = ::fsync(fd);
    ::close(fd);
    return synced == 0;
}

bool file_sync_stream(FILE* file) {
    return ::fsync(fileno(file)) == 0;
}

void folder_sync_of(const char* path) {
    const std::string file = path;
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : file.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool file_rename(const char* from, const char* to) {
    return std::rename(from, to) == 0;
}

bool file_remove(const char* path) {
    return ::unlink(path) == 0;
}

long process_id() {
    return static_cast<long>(::getpid());
}

bool process_running(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace platform
