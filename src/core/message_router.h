#pragma once
// In-process messages between objects on the lake (the lake, humans,
// animals): each is a MessageClient with an in-queue and an out-queue.
// Posting only appends to the sender's out-queue; once per frame
// message_router_dispatch moves every out-queue to the targets' in-queues and
// then lets every registered client handle its in-queue. Every queue and the
// client list are guarded by one re-entrant lock, so worker threads may post
// and pop at any time; handlers run inside the dispatch, under that lock.

#include <cstdint>
#include <mutex>

#include "core/list.h"

constexpr int32_t ROUTER_ID_HUMAN_BASE = 0x10000; // + the human's index
constexpr int32_t ROUTER_ID_LAKE = 0x20000;

// 14 words: 0 sender (stamped by the router), 1 target (0 = none), 2 type,
// 3..13 payload by type. Words cannot hold a 64-bit pointer, so a pointer
// payload (the route protocol's word 13: a waypoint List or a route task)
// travels in `pointer`.
struct RouterMessage {
    RouterMessage(); // every word 0, then target 0x20000 and type 1

    int32_t& sender() { return words[0]; }
    int32_t& target() { return words[1]; }
    int32_t& type() { return words[2]; }

    int32_t words[14];
    void* pointer = nullptr;
    // Frees the pointer payload of a message nobody takes (a target that is
    // gone, a queue freed unread); a receiver that takes the payload owns it.
    void (*dropPointer)(void* pointer) = nullptr;
};

// Deletes a message that was never handled, with its payload.
void router_message_drop(RouterMessage* message);

class MessageClient {
public:
    MessageClient();
    // Leaves the router first, then deletes every message of both queues.
    virtual ~MessageClient();
    MessageClient(const MessageClient&) = delete;
    MessageClient& operator=(const MessageClient&) = delete;

    // The one handler, called once per dispatch. The default takes the
    // oldest in-queue message and deletes it. Returns 0.
    virtual int processMessage();

    // Each under the router lock. post and deliver take over the message
    // (null is ignored); the pops hand the oldest message to the caller, who
    // deletes it; null when the queue is empty.
    void post(RouterMessage* message);
    void deliver(RouterMessage* message);
    RouterMessage* popMessage();
    RouterMessage* popOutgoing();

    List inQueue;  // items are RouterMessage*
    List outQueue; // items are RouterMessage*
    int32_t clientId = 0;
    List* registration = nullptr; // the router's client list while registered
};

// The registry of clients, in registration order.
class MessageRouter {
public:
    // Sets the client's id and registration and appends it: 0. A client
    // already in the list keeps its first registration: logged, -1.
    static int registerClient(MessageClient* client, int32_t id);
    // Takes the client out of the list and clears its registration; safe
    // during a dispatch (also from inside the client's own handler).
    static void unregisterClient(MessageClient* client);
};

// The router lock. It lives until the process ends, so objects freed late
// during exit can still take it.
std::recursive_mutex& message_router_lock();

// The first registered client with the id, or null.
MessageClient* message_router_find_client(int32_t id);

// Appends the message to its target's in-queue: 0. Target 0 or not
// registered: logged with the sender's id, the message deleted, -1.
int message_router_deliver(RouterMessage* message);

// Once per frame: moves every out-queue (sender stamped), then calls every
// registered client's handler, both in registration order.
void message_router_dispatch();

// At exit: unregisters every client and frees the client list.
void message_router_shutdown();

// Lock utilities. The program's critical sections are re-entrant mutexes.
// Holds the lock from construction to the end of the scope.
class ScopedLock {
public:
    explicit ScopedLock(std::recursive_mutex& lock) : held(lock) { held.lock(); }
    ~ScopedLock() { held.unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    std::recursive_mutex& held;
};

// Deletes a heap-made lock and clears the pointer. The lock must not be held.
void critical_section_delete(std::recursive_mutex*& lock);
