#pragma once
// The process's network loop: a few threads, each waiting on the sockets of
// its share of the NetConnections at once and stepping each one that is
// readable, has room for what it sends, was woken by its owner or has a time
// due (a resend, a limit). Nothing on the loop blocks: sockets are read and
// written only as far as they go at once. A connection stays on the thread it
// was first given; the threads start together with the first connection, so
// more connections add none. Several threads let a host's message for many
// players (a chat line, a walk) go out on several sockets at once rather
// than one after the other behind one thread.
//
// Each step runs under its thread's registry lock, so once detach returns the
// loop no longer touches that connection. Owners never hold a connection's
// queue or receive lock while they attach or detach it, and wake takes only
// the thread's own pending lock.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/net/socket.h"

class NetConnection;
class ThreadTask;

// The threads of the network loop.
constexpr int32_t NET_IO_LOOP_THREADS = 4;

// One thread of the loop and the connections it serves.
class NetIoLane {
public:
    NetIoLane();

private:
    friend class NetIoLoop;
    static int32_t threadMain(ThreadTask* task);
    void run();
    void step(NetConnection* c, bool readable);

    std::mutex registryLock_;
    std::unordered_map<uint64_t, NetConnection*> served_;
    uint64_t nextKey_ = 1;
    std::mutex pendingLock_;
    std::vector<NetConnection*> pending_;
    platform::SocketPoller poller_;
    platform::WakeFd wake_;
    ThreadTask* task_ = nullptr;
};

class NetIoLoop {
public:
    // The one loop; its threads start with the first connection.
    static NetIoLoop& instance();

    void attach(NetConnection* connection);
    // After it returns the loop has let the connection go.
    void detach(NetConnection* connection);
    // Steps the connection soon on its loop thread; nothing when it is not
    // attached.
    void wake(NetConnection* connection);

    // The connections it serves and the threads it runs them on (tests).
    int32_t servedCount();
    int32_t threadCount() const { return NET_IO_LOOP_THREADS; }

private:
    NetIoLoop() = default;
    // The connection's thread, given on its first attach and kept.
    NetIoLane& laneOf(NetConnection* c);
    // Its thread of this loop, null when it has none.
    NetIoLane* servingLane(NetConnection* c);

    NetIoLane lanes_[NET_IO_LOOP_THREADS];
    std::mutex startLock_;
    bool started_ = false;
    std::atomic<uint32_t> nextLane_{0};
};
