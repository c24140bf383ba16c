/*
 * Opens regular files as stdio streams and translates line ends on the way for the text ones.
 * text_file_open lays a cookie stream over a descriptor, so stdio calls text_read, text_write,
 * text_seek and text_close with a TextFile as their state, while binary_file_open uses a plain
 * fdopen stream. Both get their descriptor through open_for_mode and regular_file_open_fd, which
 * refuse anything but a regular file. A map guarded by a mutex links open text streams to their
 * TextFile, so that file_sync can find the descriptor; text_close takes the entry out again.
 */
#include "platform/text_file.h"

#include "platform/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// State of one text stream: text_file_open allocates it, and text_close closes the descriptor and
// frees it.
struct TextFile {
    int fd;
    int peeked = -1; // a raw byte read ahead after a '\r', -1 for none
};

// Streams opened here, for file_sync (fileno() does not work on them).
std::mutex g_registryLock;
std::unordered_map<FILE*, TextFile*> g_textFiles;

ssize_t read_raw(int fd, char* buffer, size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Each raw byte yields at most one output byte and at most size raw bytes are taken, so out cannot
// overflow. A dropped '\r' is always followed by its '\n', so 0 comes back only at the end of the
// file, which is what stdio takes it for.
ssize_t text_read(void* cookie, char* out, size_t size) {
    TextFile* f = static_cast<TextFile*>(cookie);
    if (size == 0) return 0;
    char raw[4096];
    size_t want = size < sizeof raw ? size : sizeof raw;
    size_t have = 0;
    if (f->peeked >= 0) {
        raw[have++] = static_cast<char>(f->peeked);
        f->peeked = -1;
    }
    if (have < want) {
        ssize_t n = read_raw(f->fd, raw + have, want - have);
        if (n < 0) return -1;
        have += static_cast<size_t>(n);
    }
    size_t produced = 0;
    for (size_t i = 0; i < have; ++i) {
        char c = raw[i];
        if (c == '\r') {
            char next;
            if (i + 1 < have) {
                next = raw[i + 1];
            } else {
                // The '\r' ends this batch, so one more byte decides its meaning. With size 2 and
                // "a\r\nb" in the file, raw holds "a\r", the extra read gets '\n' and the caller
                // receives "a\n". Any other byte waits in peeked for the next call, and at the end
                // of the file the '\r' stands for itself.
                ssize_t n = read_raw(f->fd, &next, 1);
                if (n != 1) {
                    out[produced++] = '\r';
                    continue;
                }
                if (next != '\n') {
                    f->peeked = static_cast<unsigned char>(next);
                    out[produced++] = '\r';
                    continue;
                }
                out[produced++] = '\n';
                continue;
            }
            if (next == '\n') continue; // the '\n' is copied on the next pass
        }
        out[produced++] = c;
    }
    return static_cast<ssize_t>(produced);
}

ssize_t text_write(void* cookie, const char* data, size_t size) {
    TextFile* f = static_cast<TextFile*>(cookie);
    char out[8192];
    size_t used = 0;
    for (size_t i = 0; i < size; ++i) {
        // One input byte can become two, so room for "\r\n" is made before it is looked at.
        if (used + 2 > sizeof out) {
            // A cookie write function reports an error as 0; it must not return a negative value.
            if (!fd_write_all(f->fd, out, used)) return 0;
            used = 0;
        }
        if (data[i] == '\n') out[used++] = '\r';
        out[used++] = data[i];
    }
    if (used > 0 && !fd_write_all(f->fd, out, used)) return 0;
    return static_cast<ssize_t>(size);
}

int text_seek(void* cookie, off64_t* offset, int whence) {
    TextFile* f = static_cast<TextFile*>(cookie);
    // A peeked byte has left the descriptor but not reached stdio, so the descriptor is one byte
    // ahead of the stream. With the descriptor at 5 and a byte peeked, a SEEK_CUR by 0 moves it by
    // -1 to 4, and the dropped byte is read again.
    off64_t at = whence == SEEK_CUR && f->peeked >= 0 ? *offset - 1 : *offset;
    f->peeked = -1;
    off64_t result = lseek64(f->fd, at, whence);
    if (result < 0) return -1;
    *offset = result;
    return 0;
}

int text_close(void* cookie) {
    TextFile* f = static_cast<TextFile*>(cookie);
    {
        // The entry goes before the descriptor is closed and the TextFile freed, so file_sync
        // cannot find a dead one. stdio passes only the cookie, not the FILE* key, hence the
        // search by value.
        std::lock_guard<std::mutex> lock(g_registryLock);
        for (auto it = g_textFiles.begin(); it != g_textFiles.end(); ++it) {
            if (it->second == f) {
                g_textFiles.erase(it);
                break;
            }
        }
    }
    int rc = ::close(f->fd);
    delete f;
    return rc == 0 ? 0 : -1;
}

// The open flags of a mode text ("r", "w", "a", optionally with "+", "b" and
// "t" accepted and ignored); false for any other first letter.
bool mode_flags(const char* mode, int* flags, const char** cookieMode) {
    bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        *flags = plus ? O_RDWR : O_RDONLY;
        *cookieMode = plus ? "r+" : "r";
        return true;
    case 'w':
        *flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        *cookieMode = plus ? "w+" : "w";
        return true;
    case 'a':
        *flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        *cookieMode = plus ? "a+" : "a";
        return true;
    default:
        errno = EINVAL;
        return false;
    }
}

} // namespace

int regular_file_open_fd(const char* path, int flags) {
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK keeps the open itself from waiting on a FIFO or a device;
    // what was opened is then looked at before anything is read or written.
    int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The error is chosen before close, which may change errno. If fstat failed, the zeroed st
        // gives ENODEV.
        int error = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        ::close(fd);
        errno = error;
        return -1;
    }
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

namespace {

// The regular file of a mode text opened as a descriptor, and the mode the
// stream over it takes; -1 when the mode or the open fails.
int open_for_mode(const char* path, const char* mode, const char** streamMode) {
    if (!path || !mode) return -1;
    int flags;
    if (!mode_flags(mode, &flags, streamMode)) return -1;
    return regular_file_open_fd(path, flags);
}

} // namespace

FILE* binary_file_open(const char* path, const char* mode) {
    const char* streamMode;
    int fd = open_for_mode(path, mode, &streamMode);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, mode);
    if (!file) ::close(fd);
    return file;
}

FILE* text_file_open(const char* path, const char* mode) {
    const char* cookieMode;
    int fd = open_for_mode(path, mode, &cookieMode);
    if (fd < 0) return nullptr;
    TextFile* cookie = new TextFile{fd};
    FILE* file = fopencookie(cookie, cookieMode,
                             cookie_io_functions_t{text_read, text_write, text_seek, text_close});
    if (!file) {
        ::close(fd);
        delete cookie;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_registryLock);
    g_textFiles[file] = cookie;
    return file;
}

// The order matters: fflush first hands stdio's buffered bytes to the descriptor, then fsync
// pushes them to the disk. The lock covers only the lookup, so a slow sync does not hold up other
// opens and closes.
int file_sync(FILE* file) {
    if (!file || fflush(file) != 0) return -1;
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        auto it = g_textFiles.find(file);
        if (it != g_textFiles.end()) fd = it->second->fd;
    }
    if (fd < 0) fd = fileno(file);
    if (fd < 0) return -1;
    return fsync(fd) == 0 ? 0 : -1;
}

} // namespace platform
