#pragma once
// A host with its web site on a loopback port, and a browser-like client
// that sends one request and reads the reply until the host closes.

#include <string>

#include "../host_test_support.h"
#include "core/charset.h"
#include "netplay/web/host_web_server.h"

class WebHost : public TestHost {
public:
    explicit WebHost(const std::string& folder) : TestHost(folder, true) {}
};

struct WebReply {
    std::string status; // the status line
    std::string head;   // status line and headers
    std::string body;
    bool closed = false;
    bool has(const std::string& part) const {
        return (head + body).find(part) != std::string::npos;
    }
};

// "Authorization: Basic ..." of the user and password.
inline std::string basic_auth(const std::string& user, const std::string& password) {
    const std::string plain = user + ":" + password;
    char encoded[400];
    base64_encode(plain.data(), plain.size(), encoded, sizeof encoded);
    return std::string("Authorization: Basic ") + encoded + "\r\n";
}

// Sends the bytes from 127.0.0.<from> and steps the host until it closes
// the connection (or limitMs passes).
inline WebReply web_exchange(GameServer& host, int port, const std::string& bytes, int from = 1,
                             int limitMs = 3000) {
    WebReply reply;
    RawPeer peer;
    if (!peer.connect(port, from) || !peer.send(bytes.data(), bytes.size())) return reply;
    std::string got;
    wait_until(
        [&] {
            host.update();
            uint8_t chunk[65536];
            for (;;) {
                const int n = platform::socket_receive(peer.fd, chunk, sizeof chunk, 1);
                if (n == platform::SOCKET_TIMED_OUT) return false;
                if (n <= 0) {
                    reply.closed = true;
                    return true;
                }
                got.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(n));
            }
        },
        limitMs);
    const size_t end = got.find("\r\n\r\n");
    reply.head = got.substr(0, end == std::string::npos ? got.size() : end + 4);
    if (end != std::string::npos) reply.body = got.substr(end + 4);
    reply.status = got.substr(0, got.find("\r\n"));
    return reply;
}

inline WebReply web_get(GameServer& host, int port, const std::string& target,
                        const std::string& headers = "", int from = 1) {
    return web_exchange(
        host, port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n", from);
}

inline WebReply web_post(GameServer& host, int port, const std::string& target,
                         const std::string& headers, const std::string& body) {
    return web_exchange(host, port,
                        "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body);
}

// The session id a chat page carries in its form.
inline std::string page_session(const WebReply& page) {
    const std::string key = "name=\"s\" value=\"";
    const size_t at = page.body.find(key);
    return at == std::string::npos ? std::string() : page.body.substr(at + key.size(), 8);
}
