#pragma once
// The process's network loop: one thread that waits on the sockets of every
// NetConnection at once and steps each one that is readable, has room for
// what it sends, was woken by its owner or has a time due (a resend, a
// limit). Nothing on the loop blocks: sockets are read and written only as
// far as they go at once.
//
// Each step runs under the loop's registry lock, so once detach returns the
// loop no longer touches that connection. Owners never hold a connection's
// queue or receive lock while they attach or detach it, and wake takes only
// the loop's own pending lock.

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/net/socket.h"

class NetConnection;
class ThreadTask;

class NetIoLoop {
public:
    // The one loop; its thread starts with the first connection.
    static NetIoLoop& instance();

    void attach(NetConnection* connection);
    // After it returns the loop has let the connection go.
    void detach(NetConnection* connection);
    // Steps the connection soon on the loop's thread; nothing when it is not
    // attached.
    void wake(NetConnection* connection);

    // The connections it serves and the threads it runs them on (tests).
    int32_t servedCount();
    int32_t threadCount() const { return 1; }

private:
    NetIoLoop();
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
