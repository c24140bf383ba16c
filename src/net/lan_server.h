#pragma once
// The host's TCP listener. A listen thread accepts connections on the game
// port, numbers them (client ids from 1, the lowest free id first) and runs
// each as a framed NetConnection, with HTTP detection while the host's web
// page is on. The host polls it for dropped clients and for a connection with
// waiting messages, and sends to one client, to all or to all but one.
//
// Per-address attack records refuse, for 15 minutes, an address with too
// many connections that never sent a message, too many open connections or
// too many silent closes. A silent close is a connection that ended without
// delivering a message, or one whose web request was refused as ill-formed;
// a web request that was delivered never counts, whatever its answer (a
// wrong login has its own limit above this layer). Open connections are
// capped per address and in all, whether detection is on or not.
//
// The connections' traffic runs on the process's network loop (NetIoLoop):
// the listener adds one thread, however many connect. An address with an authorised web view (the
// host's private pages or a result-log query) is exempt until NET_WEB_PEER_MS pass without another
// authorised request from it, or until it asks a private page without valid credentials.
//
// Lock order: the table lock (re-entrant: the host holds it around
// pollConnections and calls the senders inside), then a connection's queue
// lock, then its receive lock. The broadcast lock guards only the reference
// counts of shared messages.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "net/net_connection.h"
#include "platform/net/socket.h"

class ThreadTask;

// What the listener keeps of one accepted connection besides its traffic.
class LanServerConnection : public NetConnection {
public:
    // 0 until the host first takes a message from it.
    uint8_t hasSpoken = 0;
    // 0 open, 1 disconnect reported, 2 close requested, 3 to be deleted.
    std::atomic<int32_t> closingState{0};
    // Dotted address of the peer, empty when unreadable.
    char peerAddress[16] = {};
    // Set while closeClient stops the threads outside the table lock: the
    // entry is out of every other caller's reach until they have ended.
    std::atomic<uint8_t> stopping{0};
};

// The counters of one remote address.
struct NetAttackRecord {
    enum Verdict : int32_t { PASS = 0, BAN = 1, REFUSE = 2 };

    int32_t silentConnections = 0;
    int32_t openConnections = 0;
    int32_t silentCloses = 0;
    uint32_t lastCloseTime = 0;
    int32_t blockedCount = 0;
    uint8_t banned = 0;
    uint32_t banStart = 0;
    char address[16] = {};

    // The verdict on a new connection; *reason is the ban's reason (1 silent
    // connections, 2 open connections, 3 silent closes). Counts a refused
    // attempt and lifts a ban that is over.
    Verdict check(bool detection, uint32_t now, int32_t* reason);
};

enum LanServerState : int32_t {
    LAN_SERVER_NONE = 0,
    LAN_SERVER_STARTING = 1,
    LAN_SERVER_LISTENING = 2,
    LAN_SERVER_ENDED = 3,
    LAN_SERVER_SOCKET_FAILED = -1,
    LAN_SERVER_BIND_FAILED = -2,
    LAN_SERVER_ACCEPT_FAILED = -3,
};

class LanServer {
public:
    LanServer();
    ~LanServer();
    LanServer(const LanServer&) = delete;
    LanServer& operator=(const LanServer&) = delete;

    // Starts listening (again after an end or a failure); ignored while
    // starting or listening. Reads HostHttpPage and HostAttackDetection.
    void start(int32_t port);
    // Ends the listen thread and closes the listen socket.
    void stop();
    // Shuts every connection's socket down; their threads end on their own.
    void closeAllSockets();
    // Ends a connection at the host's request; the next polls report and
    // delete it. The threads are stopped without the table lock, so the
    // listener and the other connections' senders are not held up.
    void closeClient(int32_t clientId);
    void peerAddress(int32_t clientId, char out[16]);
    // Queues on one connection; without one the message is freed and logged.
    void sendTo(int32_t clientId, NetMessage* message, bool urgent);
    // NetConnection::queueSendLatest on one connection.
    void sendLatest(int32_t clientId, NetMessage* message, int32_t* ackCounter);
    void ackReceived(int32_t clientId, int32_t number);
    // The number of connections the message was queued on.
    int32_t broadcast(NetMessage* message);
    int32_t broadcastExcept(NetMessage* message, int32_t clientId);
    // With the table lock held: reports dropped connections (their ids are
    // appended to report, may be null), deletes finished ones, and returns
    // the id of a connection with received messages chosen at random, -1
    // when none has any.
    int32_t pollConnections(std::vector<int32_t>* report);
    // A reconnected client's new connection takes the old id and the old
    // connection's queued traffic; the old connection is deleted.
    bool swapConnection(int32_t oldId, int32_t newId);
    // An authorised web request from the address: exempt it, or renew its
    // exemption.
    void addHttpPeer(const char* address);
    // The address is no longer an authorised web view: the exemption ends.
    void removeHttpPeer(const char* address);
    // Whether the address is exempt now; forgets an exemption that ran out.
    bool isHttpPeer(const char* address);

    // The host took the first message from the connection: it is no longer
    // silent.
    void noteSpoken(int32_t clientId);
    // The client registered: its connection gets the full limits.
    void markRegistered(int32_t clientId);
    // The connection of an id, null when none or while it is being
    // stopped; use under the table lock.
    LanServerConnection* connection(int32_t clientId);
    // The client's connection for a send (table lock held); when there is
    // none the message is released and the failure logged.
    LanServerConnection* sendTarget(int32_t clientId, NetMessage* message);
    int32_t connectionCount();
    // Connections closed at once over the caps since the listener started.
    int32_t cappedCount();

    // Attack records: one accepted socket from the address (the record, or
    // null when detection refuses it: then the record is banned), and the
    // end of a connection from it (refused: its web request was refused).
    NetAttackRecord* registerAttempt(const char* address);
    void connectionEnded(const char* address, bool hasSpoken, bool refused = false);
    NetAttackRecord* attackRecord(const char* address);

    std::atomic<int32_t> state{LAN_SERVER_NONE};
    uint8_t reuseAddress = 0;
    std::vector<LanServerConnection*> clientTable;
    std::vector<LanServerConnection*> readyTable;
    int32_t readyCount = 0;
    int32_t port = 0;
    int32_t tableSize = NET_CLIENT_TABLE_START;
    std::vector<LanServerConnection*> connections;
    ThreadTask* listenTask = nullptr;
    std::recursive_mutex tableLock;
    std::mutex broadcastLock;
    uint8_t socketsAvailable = 0;
    uint8_t ipv6Preferred = 0;
    std::atomic<int> listenSocket{-1};
    std::vector<NetAttackRecord*> attackRecords;
    uint32_t lastDecayTime = 0;
    uint8_t decayedOnce = 0;
    char lastBannedAddress[16] = {};
    // Exempt addresses; a record's lastCloseTime is the time of the
    // address's last authorised web request.
    std::vector<NetAttackRecord*> httpPeers;

    // Copies of HostHttpPage and HostAttackDetection taken by start.
    std::atomic<uint8_t> httpPage{1};
    std::atomic<uint8_t> attackDetection{1};
    // The address the listen socket binds (all by default) and the port it
    // got (the given one, or the system's pick for port 0).
    uint32_t bindAddress = platform::IPV4_ANY;
    std::atomic<int32_t> boundPort{0};
    // Handed to every accepted connection.
    uint32_t firstMessageLimitMs = NET_FIRST_MESSAGE_LIMIT_MS;

private:
    // Whether an accepted connection from the record's address fits under
    // the caps; at the total the oldest connection that has not registered
    // is closed to make room. Table lock held.
    bool fitsUnderCaps(NetAttackRecord* record);
    void noteCapped(const char* address);
    static int32_t listenThreadMain(ThreadTask* task);
    void listenThread();
    void acceptSocket(int fd, uint32_t peer);
    int32_t allocateClientId();
    void deleteConnection(LanServerConnection* c);
    int32_t queueShared(NetMessage* message, bool exceptOne, int32_t exceptId);

    platform::WakeFd stopWake_;
    int32_t capped_ = 0;
    int32_t cappedSinceLine_ = 0;
    uint32_t capLineTime_ = 0;
    uint8_t capLineWritten_ = 0;
};
