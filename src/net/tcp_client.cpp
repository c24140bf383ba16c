/*
 * Connects to a host on a separate thread and hands the open socket to the embedded connection,
 * which carries the traffic from then on. connection.state settles races between the two sides:
 * the connect thread reports a result only while it still reads CONNECTING, so a close, which sets
 * NONE, wins. clientLock guards these checks but is not held while a name is resolved or the
 * connect waits. Clients closed with closeDeferred go into a process-wide list, and a sweep
 * deletes those whose connect thread is done.
 */
#include "net/tcp_client.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/debug_log.h"
#include "core/list.h"
#include "core/system.h"
#include "core/text_utils.h"
#include "core/thread_task.h"
#include "net/lock_ends.h"

TcpClient::TcpClient() {
    connection.clientId = 0;
    // Remembers whether a reference to the socket library was obtained, so the destructor gives
    // back only one that was taken.
    socketsAvailable = wsa_startup_ref() ? 1 : 0;
}

TcpClient::~TcpClient() {
    if (connection.state != NET_STATE_NONE) close();
    if (connectTask) {
        // A failing connect thread may still be on its way out.
        connectTask->waitDone(NET_CLOSE_POLL_MS);
        delete connectTask;
        connectTask = nullptr;
    }
    connection.stopThreads();
    if (socketsAvailable) wsa_release_ref();
    socketsAvailable = 0;
    net_lock_ends(clientLock);
}

bool TcpClient::connect(const char* hostText, int32_t portNumber) {
    if (!socketsAvailable) {
        error = TCP_ERROR_NO_SOCKETS;
        return false;
    }
    std::lock_guard<std::mutex> hold(clientLock);
    std::snprintf(host, sizeof host, "%s", hostText ? hostText : "");
    port = portNumber;
    if (connectTask) {
        connectTask->waitDone(NET_CLOSE_POLL_MS);
        delete connectTask;
        connectTask = nullptr;
    }
    // An earlier close may have left the wake-up raised, which would end the new attempt's wait at
    // once. It is cleared only after the old task is gone, as that thread may still need the
    // signal.
    connectWake_.clear();
    error = TCP_ERROR_NONE;
    // Must be set before the thread starts: the thread takes NONE to mean closed and gives up.
    connection.state = NET_STATE_CONNECTING;
    connectTask = ThreadTask::initWithArg(connectThreadMain, reinterpret_cast<intptr_t>(this));
    if (connectTask->start() != 0) {
        error = TCP_ERROR_SOCKET;
        connection.state = NET_STATE_NONE;
        return false;
    }
    return true;
}

int32_t TcpClient::connectThreadMain(ThreadTask* task) {
    reinterpret_cast<TcpClient*>(task->arg(0))->connectThread();
    return 0;
}

// Opens the socket, resolves the host and connects, taking clientLock only briefly between the
// slow steps. Each time it gets the lock back it reads the state again, because a close may have
// come meanwhile; it then closes its own socket and leaves error alone.
void TcpClient::connectThread() {
    int fd = platform::tcp_socket_open();
    if (fd < 0) {
        std::lock_guard<std::mutex> hold(clientLock);
        debug_log_text_int("socket failed with error", platform::socket_error());
        if (connection.state == NET_STATE_CONNECTING) {
            error = TCP_ERROR_SOCKET;
            connection.state = NET_STATE_NONE;
        }
        connection.wake();
        return;
    }
    std::string hostText;
    int32_t portNumber;
    {
        std::lock_guard<std::mutex> hold(clientLock);
        connectingSocket = fd;
        if (connection.state == NET_STATE_NONE) {
            platform::socket_close(fd);
            connectingSocket = -1;
            return;
        }
        // Copied under the lock so that the lookup below can use them without holding it.
        hostText = host;
        portNumber = port;
    }
    uint32_t address = 0;
    // A dotted address skips the name lookup. Only the parse sees the shortened text; the lookup
    // gets all of it.
    if (!parse_ipv4(hostText.substr(0, 29).c_str(), &address)) {
        debug_log_text_text("Resolving address for host:", hostText.c_str());
        if (!platform::resolve_ipv4(hostText.c_str(), &address)) {
            std::lock_guard<std::mutex> hold(clientLock);
            if (connection.state == NET_STATE_CONNECTING) {
                error = TCP_ERROR_HOST_NOT_FOUND;
                connection.state = NET_STATE_NONE;
            }
            connection.wake();
            platform::socket_close(fd);
            connectingSocket = -1;
            return;
        }
    }
    {
        // The lookup is not given connectWake_, so a close made during it is first noticed here.
        std::lock_guard<std::mutex> hold(clientLock);
        if (connection.state == NET_STATE_NONE) {
            platform::socket_close(fd);
            connectingSocket = -1;
            return;
        }
    }
    int connectError = 0;
    int r = platform::tcp_connect(fd, address, portNumber, connectWake_, connectTimeoutMs,
                                  &connectError);
    // Held to the end of the method, so no close can slip in between the state check and
    // adoptSocket. A connect that succeeded after a close falls through, and its socket is closed
    // without an error being set.
    std::lock_guard<std::mutex> hold(clientLock);
    connectingSocket = -1;
    if (r == 0 && connection.state == NET_STATE_CONNECTING) {
        connection.adoptSocket(fd, mode);
        return;
    }
    platform::socket_close(fd);
    if (r != 0 && connection.state == NET_STATE_CONNECTING) {
        debug_log_text_int("Connect failed with error ", connectError);
        error = TCP_ERROR_CONNECT;
        connection.state = NET_STATE_NONE;
        connection.wake();
    }
}

// Runs under clientLock, held by the caller. Returns true when a connect thread is still to be
// waited for; otherwise the connection's own threads have been stopped here. The exchange reads
// the old state and sets NONE in one step, so a state change in between cannot be missed.
bool TcpClient::beginClose() {
    int32_t old = connection.state.exchange(NET_STATE_NONE);
    connection.wake();
    if (old == NET_STATE_CONNECTING) {
        // The connect thread owns its socket; the wake-up ends its wait and
        // it closes the socket itself.
        connectWake_.raise();
        return connectTask != nullptr;
    }
    connection.stopThreads();
    return false;
}

void TcpClient::close() {
    std::unique_lock<std::mutex> hold(clientLock);
    if (beginClose()) {
        // The connect thread needs clientLock to finish, so waiting with it held would block both
        // sides.
        hold.unlock();
        connectTask->waitDone(NET_CLOSE_POLL_MS);
        hold.lock();
    }
}

bool TcpClient::connectDone() {
    std::lock_guard<std::mutex> hold(clientLock);
    return !connectTask || connectTask->done;
}

namespace {

// Guards the list below. The sweep takes a client's clientLock while holding this one, so code
// holding a clientLock must not take this lock.
std::mutex g_closedTcpClientsLock;
std::vector<TcpClient*> g_closedTcpClients;

} // namespace

// Closes without waiting for the connect thread and gives the object up to the list. The client
// must have been made with new, and the caller must not touch it afterwards: the sweep at the end
// may delete it before this call returns.
void TcpClient::closeDeferred() {
    {
        std::lock_guard<std::mutex> hold(clientLock);
        beginClose();
    }
    {
        std::lock_guard<std::mutex> hold(g_closedTcpClientsLock);
        g_closedTcpClients.push_back(this);
    }
    tcp_client_sweep_closed();
}

// Copies the bytes, so the caller may reuse its buffer at once. A negative length is ignored,
// while 0 queues an empty message.
void TcpClient::sendRaw(const void* bytes, int32_t length) {
    if (length < 0) return;
    NetMessage* m = new NetMessage(length);
    if (length > 0) std::memcpy(m->payload(), bytes, static_cast<size_t>(length));
    connection.queueSend(m, false);
}

// Returns 0 both when not connected and when the socket's endpoint cannot be read.
uint32_t TcpClient::localAddress() {
    if (connection.state != NET_STATE_CONNECTED) return 0;
    uint32_t address = 0;
    if (!platform::socket_local_endpoint(connection.socket, &address, nullptr)) return 0;
    return address;
}

void TcpClient::takeOverConnection(TcpClient* other) {
    if (!other || other == this) return;
    // takeOver takes both connections' locks itself, in order, once.
    connection.takeOver(&other->connection);
}

void tcp_client_sweep_closed() {
    std::vector<TcpClient*> finished;
    {
        std::lock_guard<std::mutex> hold(g_closedTcpClientsLock);
        // Goes backwards so that erasing entry i moves only entries already looked at.
        for (size_t i = g_closedTcpClients.size(); i-- > 0;) {
            TcpClient* client = g_closedTcpClients[i];
            if (!client->connectDone()) continue;
            g_closedTcpClients.erase(g_closedTcpClients.begin() + static_cast<ptrdiff_t>(i));
            finished.push_back(client);
        }
    }
    // Deleted after the list lock is released, so other users of the list do not wait for the
    // destructors.
    for (TcpClient* client : finished)
        delete client;
}

void tcp_closed_clients_create() {
    tcp_client_sweep_closed();
}

// Sweeps once without waiting and returns true when no closed client is left; false means some
// connect thread is still running and the call can be repeated.
bool tcp_closed_clients_release() {
    tcp_client_sweep_closed();
    std::lock_guard<std::mutex> hold(g_closedTcpClientsLock);
    return g_closedTcpClients.empty();
}

int32_t tcp_closed_clients_count() {
    std::lock_guard<std::mutex> hold(g_closedTcpClientsLock);
    return static_cast<int32_t>(g_closedTcpClients.size());
}

bool is_loopback_text(const char* text) {
    if (!text) return false;
    return std::strcmp(text, "127.0.0.1") == 0 || std::strcmp(text, "localhost") == 0 ||
           std::strcmp(text, "::1") == 0;
}

bool is_private_ipv4_text(const char* text) {
    uint32_t a = 0;
    if (!parse_ipv4(text, &a)) return false;
    return (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1u) || (a >> 16) == ((192u << 8) | 168u);
}

// Appends this machine's private IPv4 addresses as text, each text once. Kind 0 skips wireless
// interfaces, 1 keeps only those, and other values take both.
void local_address_list(List* list, int32_t family, int32_t kind) {
    if (!list) return;
    for (const platform::InterfaceAddress& entry : platform::interface_addresses()) {
        if (entry.family != family) continue;
        if (kind == 0 && entry.wireless) continue;
        if (kind == 1 && !entry.wireless) continue;
        std::string text = entry.text.substr(0, 128);
        if (is_loopback_text(text.c_str()) || !is_private_ipv4_text(text.c_str())) continue;
        if (text_list_find(list, text.c_str()) >= 0) continue;
        // The local string ends with this round, so the list is given a heap copy from strdup.
        list->append(strdup(text.c_str()));
    }
}

// Compares addresses only and never looks into the client, so it returns false for one that a
// sweep has already removed.
bool tcp_closed_client_pending(const TcpClient* client) {
    std::lock_guard<std::mutex> hold(g_closedTcpClientsLock);
    for (const TcpClient* c : g_closedTcpClients)
        if (c == client) return true;
    return false;
}
