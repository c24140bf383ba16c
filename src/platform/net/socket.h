#pragma once
// IPv4 sockets for the game's network traffic: TCP streams (listen, accept,
// connect, send, receive), a UDP socket for discovery probes, and the list of
// the machine's interface addresses. The only code that calls the system's
// socket functions.
//
// Addresses are 32-bit numbers with the first number of the dotted text in the
// top byte (127.0.0.1 is 0x7F000001). Every descriptor is made close-on-exec,
// interrupted calls are retried, and sends never raise SIGPIPE. Waiting calls
// take a wake descriptor (WakeFd) so that another thread can end the wait at
// once; shutting a socket down also ends every wait on it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {

constexpr uint32_t IPV4_ANY = 0;
constexpr uint32_t IPV4_LOOPBACK = 0x7F000001;

// Results of the waiting calls besides a count or a descriptor.
constexpr int SOCKET_FAILED = -1;
constexpr int SOCKET_TIMED_OUT = -2;
constexpr int SOCKET_WOKEN = -3;

// A wake-up other threads can raise; it stays raised until cleared.
class WakeFd {
public:
    WakeFd();
    ~WakeFd();
    WakeFd(const WakeFd&) = delete;
    WakeFd& operator=(const WakeFd&) = delete;

    bool valid() const { return fd_ >= 0; }
    void raise();
    void clear();
    // Waits until raised or timeoutMs pass (below 0: without limit); true
    // when raised. It stays raised.
    bool wait(int timeoutMs) const;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Waits on many sockets at once. Each watched descriptor carries a key the
// caller chooses; a wait gives the keys of the ready ones. Level-triggered:
// a descriptor stays ready until its bytes are read or its room is used.
class SocketPoller {
public:
    struct Ready {
        uint64_t key = 0;
        bool readable = false; // bytes, an end of stream or an error to read
        bool writable = false;
    };

    SocketPoller();
    ~SocketPoller();
    SocketPoller(const SocketPoller&) = delete;
    SocketPoller& operator=(const SocketPoller&) = delete;

    bool valid() const { return fd_ >= 0; }
    // Starts watching, or changes what is watched of, a descriptor.
    bool watch(int fd, uint64_t key, bool read, bool write);
    void unwatch(int fd);
    // Waits up to timeoutMs (below 0: without limit); the ready descriptors
    // replace *out. Their count, or -1 on an error.
    int wait(std::vector<Ready>* out, int timeoutMs);

private:
    int fd_ = -1;
    std::unordered_set<int> watched_;
};

// The error number of the calling thread's last failed socket call.
int socket_error();

// A TCP or UDP socket (IPv4); -1 on failure.
int tcp_socket_open();
int udp_socket_open();
void socket_close(int fd);

// Shuts one or both directions down; wakes every thread waiting on the socket.
void socket_shutdown_write(int fd);
void socket_shutdown_both(int fd);

bool socket_set_reuse_address(int fd);
bool socket_set_no_delay(int fd);
bool socket_set_broadcast(int fd);

bool socket_bind(int fd, uint32_t address, int port);
bool socket_listen(int fd, int backlog);
// The local port and address a socket is bound to; false when unreadable.
bool socket_local_endpoint(int fd, uint32_t* address, int* port);
// The peer's address; false when unreadable.
bool socket_peer_address(int fd, uint32_t* address);

// Waits for a connection on a listening socket or for the wake-up. The new
// socket (close-on-exec, blocking) with the peer address, SOCKET_WOKEN, or
// SOCKET_FAILED with *error set.
int tcp_accept(int listenFd, const WakeFd& wake, uint32_t* peer, int* error);
// Accept errors that say nothing about the listening socket itself (an
// aborted handshake, descriptors or buffers running out for a moment).
bool accept_error_is_transient(int error);

// Connects without blocking the caller beyond the wake-up or timeoutMs.
// 0 connected (the socket is blocking again), SOCKET_FAILED with *error,
// SOCKET_TIMED_OUT (*error ETIMEDOUT) or SOCKET_WOKEN.
int tcp_connect(int fd, uint32_t address, int port, const WakeFd& wake, int timeoutMs, int* error);

// Sends what the socket takes within timeoutMs: the count sent (> 0), 0 when
// nothing could go in that time, SOCKET_FAILED on an error or a shut socket.
int socket_send(int fd, const void* data, size_t size, int timeoutMs);
// Receives up to size bytes within timeoutMs: the count (> 0), 0 when the
// peer closed, SOCKET_FAILED or SOCKET_TIMED_OUT.
int socket_receive(int fd, void* buffer, size_t size, int timeoutMs);

// The first IPv4 address of a host name; false when it does not resolve.
bool resolve_ipv4(const char* host, uint32_t* address);
// Dotted text of an address.
std::string ipv4_text(uint32_t address);

// UDP: one datagram to an address (IPV4 broadcast 0xFFFFFFFF needs
// socket_set_broadcast); true when it went out whole.
bool udp_send_to(int fd, const void* data, size_t size, uint32_t address, int port);
// One datagram within timeoutMs: its size, SOCKET_TIMED_OUT or SOCKET_FAILED.
int udp_receive_from(int fd, void* buffer, size_t size, int timeoutMs, uint32_t* from,
                     int* fromPort);

// One address of a network interface.
struct InterfaceAddress {
    std::string name; // the interface, e.g. "eth0"
    int family = 0;   // 0 IPv4, 1 IPv6
    std::string text; // numeric address text
    bool wireless = false;
};

// Every address of every interface, in the system's order. Wireless means the
// interface has /sys/class/net/<name>/wireless.
std::vector<InterfaceAddress> interface_addresses();
// Test hook: while a table is set, interface_addresses returns a copy of it.
void interface_addresses_set_fake(const std::vector<InterfaceAddress>* table);

} // namespace platform
