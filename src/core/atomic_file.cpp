#include "core/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes a finished rename durable across a crash. Its result is not
// reported: the new content is in place by then, and a failure here must not
// tell the caller that the old file was kept.
void sync_folder(const std::string& path) {
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::atomic<unsigned> g_tempCounter{0};

} // namespace

int file_sync_close(FILE* file) {
    if (!file) return -1;
    int result = 0;
    if (std::fflush(file) != 0) result = -1;
    if (result == 0 && ::fsync(fileno(file)) != 0) result = -1;
    if (std::fclose(file) != 0) result = -1;
    return result;
}

int atomic_replace_file(const char* tempPath, const char* path) {
    if (!tempPath || !path) return -1;
    int fd = ::open(tempPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    int synced = ::fsync(fd);
    ::close(fd);
    if (synced != 0) return -1;
    if (std::rename(tempPath, path) != 0) return -1;
    sync_folder(path);
    return 0;
}

int atomic_write_file(const char* path, const void* data, size_t length) {
    if (!path || (length > 0 && !data)) return -1;
    AtomicFile out;
    if (!out.open(path)) return -1;
    if (!out.write(data, length)) {
        out.abort();
        return -1;
    }
    return out.commit();
}

AtomicFile::~AtomicFile() {
    abort();
}

bool AtomicFile::open(const char* path) {
    abort();
    if (!path || !*path) return false;
    path_ = path;
    failed_ = false;
    // A fresh name next to the target; O_EXCL so two writers never share one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp%ld-%u", static_cast<long>(::getpid()),
                      g_tempCounter.fetch_add(1));
        std::string temp = path_ + suffix;
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        tempPath_ = temp;
        return true;
    }
    return false;
}

bool AtomicFile::write(const void* data, size_t length) {
    if (!file_ || failed_) return false;
    if (length == 0) return true;
    if (!data || std::fwrite(data, 1, length, file_) != length) failed_ = true;
    return !failed_;
}

int AtomicFile::commit() {
    if (!file_) return -1;
    bool ok = !failed_ && std::ferror(file_) == 0;
    if (file_sync_close(file_) != 0) ok = false;
    file_ = nullptr;
    if (ok && std::rename(tempPath_.c_str(), path_.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return -1;
    }
    tempPath_.clear();
    sync_folder(path_);
    return 0;
}

void AtomicFile::abort() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    failed_ = false;
}
