#pragma once
// Loopback helpers for the transport tests: a private debug.log, waiting for
// a condition, and a plain-socket peer that speaks frames by hand (from any
// 127.0.0.x address), so the game's own code is checked against bytes it did
// not produce itself.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/debug_log.h"
#include "net/net_constants.h"
#include "platform/net/socket.h"

// debug.log in a temporary folder for the test's lifetime.
struct TempLog {
    TempLog() {
        char pattern[] = "/tmp/pv2_net_XXXXXX";
        if (mkdtemp(pattern)) folder = pattern;
        g_logPath = folder + "/debug.log";
    }
    ~TempLog() {
        g_logPath.clear();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string text() const {
        std::lock_guard<std::recursive_mutex> hold(g_logLock);
        std::ifstream in(g_logPath, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool has(const std::string& line) const { return text().find(line) != std::string::npos; }
    std::string folder;
};

// Polls the condition every 2 ms for at most limitMs; true when it held.
inline bool wait_until(const std::function<bool()>& condition, int limitMs = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Threads of this process now.
inline int process_thread_count() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

// A loopback port free for TCP and UDP at once, 0 when none was found.
inline int32_t free_tcp_udp_port() {
    for (int tries = 0; tries < 20; ++tries) {
        int tcp = platform::tcp_socket_open();
        int udp = platform::udp_socket_open();
        int port = 0;
        bool ok = platform::socket_bind(tcp, platform::IPV4_LOOPBACK, 0) &&
                  platform::socket_local_endpoint(tcp, nullptr, &port) &&
                  platform::socket_bind(udp, platform::IPV4_LOOPBACK, port);
        platform::socket_close(tcp);
        platform::socket_close(udp);
        if (ok) return port;
    }
    return 0;
}

inline uint32_t loopback(int last) {
    return 0x7F000000u | static_cast<uint32_t>(last);
}

// One frame's bytes: the header word and the payload.
inline std::vector<uint8_t> frame_bytes(const std::vector<uint8_t>& payload) {
    uint32_t word = NET_FRAME_MARK | static_cast<uint32_t>(payload.size());
    std::vector<uint8_t> out(4);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(word >> (8 * i));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// A plain TCP endpoint driven by the test.
struct RawPeer {
    RawPeer() = default;
    explicit RawPeer(int fd) : fd(fd) {}
    ~RawPeer() { close(); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    RawPeer(RawPeer&& o) noexcept : fd(o.fd) { o.fd = -1; }

    // Connects from 127.0.0.<from> to 127.0.0.1:port; false on failure.
    bool connect(int port, int from = 1) {
        close();
        fd = platform::tcp_socket_open();
        if (fd < 0) return false;
        if (!platform::socket_bind(fd, loopback(from), 0)) return false;
        platform::WakeFd wake;
        int error = 0;
        if (platform::tcp_connect(fd, platform::IPV4_LOOPBACK, port, wake, 2000, &error) != 0)
            return false;
        // As the game's own connections: an acknowledgement and the message
        // after it must not wait for each other.
        platform::socket_set_no_delay(fd);
        return true;
    }
    void close() {
        if (fd >= 0) platform::socket_close(fd);
        fd = -1;
    }
    bool send(const std::vector<uint8_t>& bytes) { return send(bytes.data(), bytes.size()); }
    bool send(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        size_t done = 0;
        while (done < size) {
            int n = platform::socket_send(fd, p + done, size - done, 2000);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    bool sendFrame(const std::vector<uint8_t>& payload) { return send(frame_bytes(payload)); }
    // Exactly size bytes within limitMs; false on time-out or close.
    bool receiveExact(void* out, size_t size, int limitMs = 2000) {
        uint8_t* p = static_cast<uint8_t*>(out);
        size_t done = 0;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (done < size) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            end - std::chrono::steady_clock::now())
                                            .count());
            if (left <= 0) return false;
            int n = platform::socket_receive(fd, p + done, size - done, left);
            if (n == platform::SOCKET_TIMED_OUT) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // The next frame's payload; false when none arrives within limitMs.
    bool receiveFrame(std::vector<uint8_t>* payload, int limitMs = 2000) {
        uint8_t header[4];
        if (!receiveExact(header, 4, limitMs)) return false;
        uint32_t word = header[0] | (header[1] << 8) | (header[2] << 16) |
                        (static_cast<uint32_t>(header[3]) << 24);
        payload->assign(word & NET_FRAME_LENGTH_MASK, 0);
        return receiveExact(payload->data(), payload->size(), limitMs);
    }
    // True when the peer closed (or reset) within limitMs.
    bool seesClose(int limitMs = 2000) {
        uint8_t byte;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end) {
            int n = platform::socket_receive(fd, &byte, 1, 20);
            if (n == 0 || n == platform::SOCKET_FAILED) return true;
        }
        return false;
    }
    int fd = -1;
};

// A listening socket on 127.0.0.1 with a system-chosen port.
struct RawListener {
    RawListener(int backlog = 16) {
        fd = platform::tcp_socket_open();
        platform::socket_set_reuse_address(fd);
        platform::socket_bind(fd, platform::IPV4_LOOPBACK, 0);
        platform::socket_listen(fd, backlog);
        platform::socket_local_endpoint(fd, nullptr, &port);
    }
    ~RawListener() { platform::socket_close(fd); }
    // The next accepted socket, -1 when none within the wait.
    int accept() {
        uint32_t peer;
        int error;
        return platform::tcp_accept(fd, wake, &peer, &error);
    }
    int fd = -1;
    int port = 0;
    platform::WakeFd wake;
};

// A connected loopback pair: *a is ours to hand to a connection, the peer
// is the test's.
inline bool tcp_pair(int* a, RawPeer* peer) {
    RawListener listener;
    if (!peer->connect(listener.port)) return false;
    *a = listener.accept();
    return *a >= 0;
}
