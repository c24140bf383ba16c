#pragma once
// An outgoing TCP connection: a connect thread resolves the host and
// connects, then the embedded NetConnection carries the traffic (framed for
// the game client, raw for the web services). The connect waits on the
// socket and on a wake-up, so close ends a pending connect at once; only a
// name lookup in progress has to be waited for.
//
// Closed clients whose connect thread still runs go to a global list that
// tcp_client_sweep_closed empties once per frame. Lock order: the
// closed-clients lock before a client's lock.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "net/net_connection.h"
#include "platform/net/socket.h"

class List;
class ThreadTask;

enum TcpClientError : int32_t {
    TCP_ERROR_NONE = 0,
    TCP_ERROR_NO_SOCKETS = 1,
    TCP_ERROR_SOCKET = 2,
    TCP_ERROR_HOST_NOT_FOUND = 3,
    TCP_ERROR_CONNECT = 4,
};

class TcpClient {
public:
    TcpClient();
    virtual ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Starts connecting a closed client (state 0 to 1); the outcome comes
    // later: state 2 connected, or 0 with the error. False with error 1
    // without sockets, or when the connect thread could not start.
    bool connect(const char* host, int32_t port);
    // Any state to 0; waits for a connect thread (promptly, unless it is in a
    // name lookup) or stops the connection's threads.
    void close();
    // Closes without waiting for the connect thread and hands the client to
    // the closed-clients list; the caller gives the object up.
    void closeDeferred();
    // Queues the bytes as one message on the normal queue.
    void sendRaw(const void* bytes, int32_t length);
    // The socket's local IPv4 address while connected (first number in the
    // top byte); 0 otherwise.
    uint32_t localAddress();
    // Takes over the other client's unsent and unread messages.
    void takeOverConnection(TcpClient* other);

    int32_t state() const { return connection.state; }
    bool connectDone();

    std::mutex clientLock;
    NetConnection connection;
    uint8_t socketsAvailable = 0;
    ThreadTask* connectTask = nullptr;
    char host[256] = {};
    int32_t port = 0;
    std::atomic<int32_t> error{TCP_ERROR_NONE};
    int connectingSocket = -1;
    int32_t mode = NET_MODE_FRAMED;
    // How long a connect may take.
    int32_t connectTimeoutMs = NET_CONNECT_TIMEOUT_MS;

private:
    static int32_t connectThreadMain(ThreadTask* task);
    void connectThread();
    // Close up to the wait for the connect thread; true when one runs.
    bool beginClose();

    platform::WakeFd connectWake_;
};

// Deletes closed clients whose connect thread has ended; once per frame.
void tcp_client_sweep_closed();
// The closed-clients list: emptied at start-up; at exit swept, true when it
// is then empty.
void tcp_closed_clients_create();
bool tcp_closed_clients_release();
// Clients waiting in the closed-clients list (tests).
int32_t tcp_closed_clients_count();
// Whether the client is still waiting in the closed-clients list (false
// once the sweep has deleted it).
bool tcp_closed_client_pending(const TcpClient* client);

// Appends the machine's private IPv4 addresses (family 0 IPv4, 1 IPv6;
// adapter kind 0 all but wireless, 1 wireless only, 2 all) to the list as
// heap texts, in interface order, each once, loopback left out.
void local_address_list(List* list, int32_t family, int32_t kind);
// Exactly "127.0.0.1", "localhost" or "::1".
bool is_loopback_text(const char* text);
// A dotted IPv4 address in 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16.
bool is_private_ipv4_text(const char* text);
