#include "platform/file_sync.h"

#include "platform/text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    int fd = regular_file_open_fd(path, O_RDONLY);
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

bool file_link_new(const char* from, const char* to) {
    return ::link(from, to) == 0;
}

bool file_remove(const char* path) {
    return ::unlink(path) == 0;
}

long process_id() {
    return static_cast<long>(::getpid());
}

namespace {

// The text of a small /proc file ("" when it cannot be read).
std::string read_proc_file(const std::string& path) {
    int fd = regular_file_open_fd(path.c_str(), O_RDONLY);
    if (fd < 0) return {};
    std::string text;
    char buffer[1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() > 65536) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// The state letter and the start (clock ticks after boot) of a process from
// /proc/<pid>/stat; false when it cannot be read.
bool proc_stat(long pid, char* state, unsigned long long* startTicks) {
    const std::string text = read_proc_file("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may hold spaces and parentheses: the fields
    // start after the last ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return false;
    const char* p = text.c_str() + close + 2;
    *state = *p;
    // The start time is field 22; the state is field 3.
    for (int field = 3; field < 22; ++field) {
        p = std::strchr(p, ' ');
        if (!p) return false;
        ++p;
    }
    char* end = nullptr;
    *startTicks = std::strtoull(p, &end, 10);
    return end != p;
}

// The boot time in seconds since the epoch, 0 when unknown.
long long boot_time() {
    const std::string text = read_proc_file("/proc/stat");
    const size_t at = text.find("\nbtime ");
    return at == std::string::npos ? 0 : std::atoll(text.c_str() + at + 7);
}

} // namespace

bool process_running(long pid) {
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    char state = 0;
    unsigned long long start = 0;
    if (proc_stat(pid, &state, &start) && (state == 'Z' || state == 'X')) return false;
    return true;
}

bool process_may_have_written(long pid, const char* path) {
    if (!process_running(pid)) return false;
    char state = 0;
    unsigned long long startTicks = 0;
    struct stat st = {};
    const long ticks = ::sysconf(_SC_CLK_TCK);
    const long long boot = boot_time();
    if (!path || ::lstat(path, &st) != 0 || !proc_stat(pid, &state, &startTicks) || ticks <= 0 ||
        boot <= 0)
        return true; // nothing to tell: a running process keeps its file
    const long long started = boot + static_cast<long long>(startTicks / ticks);
    // Whole seconds on both sides, and the boot time is rounded: a margin.
    return started <= static_cast<long long>(st.st_mtime) + 2;
}

} // namespace platform
