/*
 * Wraps the Linux calls for IPv4 sockets, epoll and eventfd, taking addresses and ports in host
 * byte order and converting them at the system call. Waits on one socket go through poll_retry,
 * and the transfer after it uses MSG_DONTWAIT, so a time-out holds on a blocking socket too.
 * Failed calls leave their number in a per-thread variable that socket_error reads. tcp_accept and
 * tcp_connect poll a WakeFd beside the socket; it stays raised, so it has to be cleared before the
 * next wait that should last. The interface list can be replaced by a table under g_fakeLock.
 */
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// One per thread, so a failure elsewhere cannot overwrite the number before its caller reads it.
// Success does not reset it: the value means something only after a failure.
thread_local int t_lastError = 0;

// Taking errno as an argument reads it before another call can change it, and lets a caller record
// the error and return in one statement.
int fail(int error) {
    t_lastError = error;
    return SOCKET_FAILED;
}

// Real monotonic milliseconds: timeouts of the system calls never follow a
// test's manual clock.
int64_t monotonic_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// poll with EINTR retried against the same deadline; timeoutMs < 0 waits
// without limit. The count of ready descriptors, 0 on time-out, -1 on error.
int poll_retry(pollfd* fds, nfds_t count, int timeoutMs) {
    // The deadline is fixed once, so signals cannot stretch the wait: with a time-out of 1000 ms
    // and a signal after 300 ms, the next poll gets about 700 ms.
    const int64_t deadline = timeoutMs >= 0 ? monotonic_ms() + timeoutMs : 0;
    for (;;) {
        int wait = timeoutMs;
        if (timeoutMs >= 0) {
            int64_t left = deadline - monotonic_ms();
            // A negative remainder must become 0, since poll takes a negative time as "wait
            // without limit".
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        int n = ::poll(fds, count, wait);
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

// Takes address and port in host order; both go into the structure in network order.
sockaddr_in make_address(uint32_t address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(address);
    return a;
}

// Reads the flags first so that only O_NONBLOCK changes and the other status flags survive.
bool set_blocking(int fd, bool blocking) {
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

bool set_int_option(int fd, int level, int name, int value) {
    if (::setsockopt(fd, level, name, &value, sizeof value) == 0) return true;
    t_lastError = errno;
    return false;
}

// Guards both the switch and the table, so a reader never sees one without the matching other.
std::mutex g_fakeLock;
bool g_fakeOn = false;
std::vector<InterfaceAddress> g_fakeTable;

} // namespace

WakeFd::WakeFd() {
    // Non-blocking, so clear returns at once when nothing was raised and raise cannot hang on a
    // full counter.
    fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

WakeFd::~WakeFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void WakeFd::raise() {
    uint64_t one = 1;
    // Adds 1 to the eventfd counter, which keeps the descriptor readable for every poller until
    // clear is called.
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void WakeFd::clear() {
    uint64_t value = 0;
    // One read takes the whole counter back to 0, so a single clear cancels several raises.
    while (::read(fd_, &value, sizeof value) < 0 && errno == EINTR) {
    }
}

SocketPoller::SocketPoller() {
    fd_ = ::epoll_create1(EPOLL_CLOEXEC);
}

SocketPoller::~SocketPoller() {
    if (fd_ >= 0) ::close(fd_);
}

bool SocketPoller::watch(int fd, uint64_t key, bool read, bool write) {
    if (fd_ < 0 || fd < 0) return false;
    epoll_event e{};
    // EPOLLRDHUP reports that the peer closed its sending side. With read and write both false,
    // epoll still reports errors and hang-ups.
    e.events = (read ? EPOLLIN | EPOLLRDHUP : 0u) | (write ? EPOLLOUT : 0u);
    e.data.u64 = key;
    // epoll wants ADD for a new descriptor and MOD for a known one; watched_ remembers which
    // applies.
    const bool known = watched_.count(fd) != 0;
    if (::epoll_ctl(fd_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &e) != 0) {
        // A descriptor closed and reopened under the same number is new.
        if (!known || errno != ENOENT || ::epoll_ctl(fd_, EPOLL_CTL_ADD, fd, &e) != 0) {
            t_lastError = errno;
            return false;
        }
    }
    watched_.insert(fd);
    return true;
}

void SocketPoller::unwatch(int fd) {
    if (watched_.erase(fd) == 0) return;
    if (fd_ >= 0) ::epoll_ctl(fd_, EPOLL_CTL_DEL, fd, nullptr);
}

int SocketPoller::wait(std::vector<Ready>* out, int timeoutMs) {
    out->clear();
    if (fd_ < 0) return -1;
    // One call hands over at most 64 events. With 100 ready descriptors the rest stay ready and
    // come with a later wait, because the poller is level-triggered.
    epoll_event events[64];
    int n;
    do {
        n = ::epoll_wait(fd_, events, 64, timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        t_lastError = errno;
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        Ready r;
        r.key = events[i].data.u64;
        // Errors and hang-ups set both flags, so a caller that watches just one direction still
        // makes the call that reveals the error.
        r.readable = (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0;
        r.writable = (events[i].events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) != 0;
        out->push_back(r);
    }
    return n;
}

bool WakeFd::wait(int timeoutMs) const {
    pollfd pfd{fd_, POLLIN, 0};
    return poll_retry(&pfd, 1, timeoutMs) > 0 && (pfd.revents & POLLIN);
}

int socket_error() {
    return t_lastError;
}

int tcp_socket_open() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd >= 0 ? fd : fail(errno);
}

int udp_socket_open() {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    return fd >= 0 ? fd : fail(errno);
}

void socket_close(int fd) {
    // Linux releases the descriptor even when close is interrupted, so a
    // retry could close a descriptor another thread has just opened.
    if (fd >= 0) ::close(fd);
}

void socket_shutdown_write(int fd) {
    if (fd >= 0) ::shutdown(fd, SHUT_WR);
}

void socket_shutdown_both(int fd) {
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

bool socket_set_reuse_address(int fd) {
    // Lets a listener bind its port again while old connections on it are still in TIME_WAIT; it
    // has to be set before socket_bind.
    return set_int_option(fd, SOL_SOCKET, SO_REUSEADDR, 1);
}

bool socket_set_no_delay(int fd) {
    // Turns off Nagle's algorithm, so a small send does not wait for the acknowledgement of
    // earlier data.
    return set_int_option(fd, IPPROTO_TCP, TCP_NODELAY, 1);
}

bool socket_set_broadcast(int fd) {
    return set_int_option(fd, SOL_SOCKET, SO_BROADCAST, 1);
}

bool socket_bind(int fd, uint32_t address, int port) {
    sockaddr_in a = make_address(address, port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
    t_lastError = errno;
    return false;
}

bool socket_listen(int fd, int backlog) {
    if (::listen(fd, backlog) == 0) return true;
    t_lastError = errno;
    return false;
}

// After a bind to port 0 this gives the port the system chose. Either output pointer may be null.
bool socket_local_endpoint(int fd, uint32_t* address, int* port) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0 || a.sin_family != AF_INET)
        return false;
    if (address) *address = ntohl(a.sin_addr.s_addr);
    if (port) *port = ntohs(a.sin_port);
    return true;
}

bool socket_peer_address(int fd, uint32_t* address) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0 || a.sin_family != AF_INET)
        return false;
    *address = ntohl(a.sin_addr.s_addr);
    return true;
}

int tcp_accept(int listenFd, const WakeFd& wake, uint32_t* peer, int* error) {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wake.fd(), POLLIN, 0}};
        if (poll_retry(fds, 2, -1) < 0) {
            *error = errno;
            return fail(errno);
        }
        // Checked before the accept, so a raised wake-up wins over a pending connection, which
        // stays in the listen queue.
        if (fds[1].revents & POLLIN) return SOCKET_WOKEN;
        sockaddr_in a{};
        socklen_t size = sizeof a;
        int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&a), &size, SOCK_CLOEXEC);
        if (fd >= 0) {
            if (peer) *peer = a.sin_family == AF_INET ? ntohl(a.sin_addr.s_addr) : 0;
            return fd;
        }
        // The connection may be gone between poll and accept4; a non-blocking listener then gives
        // EAGAIN and the loop waits again.
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        *error = errno;
        return fail(errno);
    }
}

bool accept_error_is_transient(int error) {
    switch (error) {
    case EINTR:
    case ECONNABORTED:
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
    case EPROTO:
    case EPERM:
        return true;
    default:
        return false;
    }
}

// Blocking mode comes back only on the success path. After a time-out or a wake-up the descriptor
// is still open and non-blocking, the attempt may go on in the kernel, and closing it is left to
// the caller.
int tcp_connect(int fd, uint32_t address, int port, const WakeFd& wake, int timeoutMs, int* error) {
    *error = 0;
    if (!set_blocking(fd, false)) {
        *error = errno;
        return fail(errno);
    }
    sockaddr_in a = make_address(address, port);
    int r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // An interrupted non-blocking connect goes on in the background, like one
    // in progress.
    if (r != 0 && errno != EINPROGRESS && errno != EINTR) {
        *error = errno;
        return fail(errno);
    }
    if (r != 0) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wake.fd(), POLLIN, 0}};
        int n = poll_retry(fds, 2, timeoutMs);
        if (n < 0) {
            *error = errno;
            return fail(errno);
        }
        // The wake-up wins even when the connection finished at the same moment; *error is then
        // still 0.
        if (fds[1].revents & POLLIN) return SOCKET_WOKEN;
        if (n == 0) {
            *error = ETIMEDOUT;
            t_lastError = ETIMEDOUT;
            return SOCKET_TIMED_OUT;
        }
        // Writable only means that the attempt has ended. A refused connection also polls as
        // ready, and SO_ERROR then holds ECONNREFUSED.
        int soError = 0;
        socklen_t size = sizeof soError;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) != 0) soError = errno;
        if (soError != 0) {
            *error = soError;
            return fail(soError);
        }
    }
    if (!set_blocking(fd, true)) {
        *error = errno;
        return fail(errno);
    }
    return 0;
}

// Sends first and polls only when there is no room, so the usual case costs one call. The count
// may be short: if 300 of 1000 bytes fit, it returns 300 and the caller has to send the other 700.
int socket_send(int fd, const void* data, size_t size, int timeoutMs) {
    for (;;) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return fail(errno);
        if (n == 0 && size > 0) return fail(EPIPE);
        pollfd pfd{fd, POLLOUT, 0};
        int ready = poll_retry(&pfd, 1, timeoutMs);
        if (ready < 0) return fail(errno);
        if (ready == 0) return 0;
        // Ready, hung up or failed: the next send tells which.
        timeoutMs = 0;
    }
}

int socket_receive(int fd, void* buffer, size_t size, int timeoutMs) {
    pollfd pfd{fd, POLLIN, 0};
    int ready = poll_retry(&pfd, 1, timeoutMs);
    if (ready < 0) return fail(errno);
    if (ready == 0) return SOCKET_TIMED_OUT;
    for (;;) {
        ssize_t n = ::recv(fd, buffer, size, MSG_DONTWAIT);
        if (n >= 0) return static_cast<int>(n);
        if (errno == EINTR) continue;
        // Another reader can take the bytes between poll and recv. That is reported as a time-out,
        // even if less than timeoutMs has passed.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return SOCKET_TIMED_OUT;
        return fail(errno);
    }
}

bool resolve_ipv4(const char* host, uint32_t* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    int r = ::getaddrinfo(host, nullptr, &hints, &result);
    if (r != 0 || !result) {
        // This is a getaddrinfo result code, not an errno value like the numbers stored by the
        // other calls.
        t_lastError = r;
        return false;
    }
    bool found = false;
    for (addrinfo* it = result; it; it = it->ai_next) {
        if (it->ai_family != AF_INET || !it->ai_addr) continue;
        *address = ntohl(reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr.s_addr);
        found = true;
        break;
    }
    ::freeaddrinfo(result);
    return found;
}

std::string ipv4_text(uint32_t address) {
    in_addr a{};
    a.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &a, text, sizeof text)) return std::string();
    return text;
}

bool udp_send_to(int fd, const void* data, size_t size, uint32_t address, int port) {
    sockaddr_in a = make_address(address, port);
    for (;;) {
        ssize_t n =
            ::sendto(fd, data, size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
        if (n >= 0) return static_cast<size_t>(n) == size;
        if (errno != EINTR) {
            t_lastError = errno;
            return false;
        }
    }
}

// Each call takes one datagram. One longer than size is cut to the buffer and its remainder is
// dropped by the kernel, so a result equal to size may mean a cut datagram. A result of 0 is an
// empty datagram, not an end of stream.
int udp_receive_from(int fd, void* buffer, size_t size, int timeoutMs, uint32_t* from,
                     int* fromPort) {
    pollfd pfd{fd, POLLIN, 0};
    int ready = poll_retry(&pfd, 1, timeoutMs);
    if (ready < 0) return fail(errno);
    if (ready == 0) return SOCKET_TIMED_OUT;
    for (;;) {
        sockaddr_in a{};
        socklen_t length = sizeof a;
        ssize_t n =
            ::recvfrom(fd, buffer, size, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), &length);
        if (n >= 0) {
            if (from) *from = ntohl(a.sin_addr.s_addr);
            if (fromPort) *fromPort = ntohs(a.sin_port);
            return static_cast<int>(n);
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return SOCKET_TIMED_OUT;
        return fail(errno);
    }
}

std::vector<InterfaceAddress> interface_addresses() {
    {
        std::lock_guard<std::mutex> hold(g_fakeLock);
        // The copy is made while the lock is held; the real lookup below runs without it.
        if (g_fakeOn) return g_fakeTable;
    }
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // getifaddrs lists interfaces without an address too, with a null ifa_addr.
        if (!it->ifa_addr || !it->ifa_name) continue;
        int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        char text[INET6_ADDRSTRLEN] = {};
        // inet_ntop needs the bare address bytes, which sit at different places in the IPv4 and
        // IPv6 structures.
        const void* raw =
            family == AF_INET
                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr)
                : static_cast<const void*>(
                      &reinterpret_cast<sockaddr_in6*>(it->ifa_addr)->sin6_addr);
        if (!::inet_ntop(family, raw, text, sizeof text)) continue;
        InterfaceAddress entry;
        entry.name = it->ifa_name;
        entry.family = family == AF_INET ? 0 : 1;
        entry.text = text;
        // Interface names never hold a slash (the kernel refuses them).
        std::string probe = "/sys/class/net/" + entry.name + "/wireless";
        struct stat info;
        entry.wireless =
            entry.name.find('/') == std::string::npos && ::stat(probe.c_str(), &info) == 0;
        out.push_back(entry);
    }
    ::freeifaddrs(list);
    return out;
}

void interface_addresses_set_fake(const std::vector<InterfaceAddress>* table) {
    std::lock_guard<std::mutex> hold(g_fakeLock);
    // Null turns the hook off. A pointer to an empty table keeps it on and makes
    // interface_addresses return no entries.
    g_fakeOn = table != nullptr;
    g_fakeTable = table ? *table : std::vector<InterfaceAddress>();
}

} // namespace platform
