#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::string serial_port_path(int32_t port) {
    if (port < 1) return std::string();
    return "/dev/ttyUSB" + std::to_string(port - 1);
}

SerialOpenResult serial_open(const char* path, int* fd) {
    *fd = -1;
    if (!path || !*path) return SERIAL_OPEN_FAILED;
    int handle = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) return SERIAL_OPEN_FAILED;
    // Only terminal devices: a path from the settings must not turn the
    // reader loose on a file or a pipe. Exclusive twice over: TIOCEXCL keeps
    // other users out, the lock also other openers with full rights and the
    // serial tools that take the same lock.
    struct stat info;
    if (::fstat(handle, &info) != 0 || !S_ISCHR(info.st_mode) || !::isatty(handle) ||
        ::flock(handle, LOCK_EX | LOCK_NB) != 0 || ::ioctl(handle, TIOCEXCL) != 0) {
        ::close(handle);
        return SERIAL_OPEN_FAILED;
    }
    struct termios line;
    if (::tcgetattr(handle, &line) != 0) {
        ::close(handle);
        return SERIAL_SETUP_FAILED;
    }
    // Raw input and output with no echo; the speed, character size, parity
    // and stop bits stay those of the system's port configuration.
    const tcflag_t frame = line.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB);
    ::cfmakeraw(&line);
    line.c_cflag = (line.c_cflag & ~(CSIZE | PARENB | PARODD | CSTOPB)) | frame | CREAD | CLOCAL;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    if (::tcsetattr(handle, TCSANOW, &line) != 0) {
        ::close(handle);
        return SERIAL_SETUP_FAILED;
    }
    // The descriptor stays non-blocking: the reader waits in poll, where the
    // stop signal can wake it, never inside read.
    *fd = handle;
    return SERIAL_OPENED;
}

void serial_close(int fd) {
    if (fd >= 0) ::close(fd);
}

StopSignal::StopSignal() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFd_ = fds[0];
        writeFd_ = fds[1];
    }
}

StopSignal::~StopSignal() {
    if (readFd_ >= 0) ::close(readFd_);
    if (writeFd_ >= 0) ::close(writeFd_);
}

void StopSignal::raise() {
    if (writeFd_ < 0) return;
    const char byte = 1;
    // A full pipe is raised already.
    while (::write(writeFd_, &byte, 1) < 0 && errno == EINTR) {
    }
}

void StopSignal::clear() {
    if (readFd_ < 0) return;
    char bytes[64];
    while (::read(readFd_, bytes, sizeof bytes) > 0) {
    }
}

int serial_read_wait(int fd, const StopSignal& stop, uint8_t* buffer, size_t size) {
    if (fd < 0 || !stop.valid()) return -1;
    for (;;) {
        struct pollfd waits[2] = {{stop.waitFd(), POLLIN, 0}, {fd, POLLIN, 0}};
        int n = ::poll(waits, 2, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (waits[0].revents) return 0;
        if (waits[1].revents & POLLIN) {
            ssize_t got = ::read(fd, buffer, size);
            if (got > 0) return static_cast<int>(got);
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            return -1;
        }
        if (waits[1].revents & (POLLERR | POLLHUP | POLLNVAL)) return -1;
    }
}

} // namespace platform
