#include "net/net_io_loop.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "core/system.h"
#include "core/thread_task.h"
#include "net/net_connection.h"

namespace {

// The longest the loop sleeps without a time due; it then looks at the
// clocks once more.
constexpr int32_t IO_LOOP_IDLE_MS = 1000;
// The wake-up's key among the sockets' keys.
constexpr uint64_t WAKE_KEY = 0;

} // namespace

namespace {

std::atomic<NetIoLoop*> g_loop{nullptr};
std::mutex g_loopMaking;

// A forked copy of the program keeps none of the parent's threads, so the
// parent's loop would hold its connections unserved: the copy makes a loop
// of its own on its first use. The old one is left as it is (its locks may
// have been held by a thread that is not in the copy).
void forget_loop_in_forked_copy() {
    g_loop.store(nullptr, std::memory_order_relaxed);
    new (&g_loopMaking) std::mutex();
}

} // namespace

NetIoLoop& NetIoLoop::instance() {
    if (NetIoLoop* loop = g_loop.load(std::memory_order_acquire)) return *loop;
    std::lock_guard<std::mutex> making(g_loopMaking);
    NetIoLoop* loop = g_loop.load(std::memory_order_acquire);
    if (!loop) {
        static const bool watched =
            pthread_atfork(nullptr, nullptr, forget_loop_in_forked_copy) == 0;
        (void)watched;
        // Never destroyed: its threads may still be waiting when the program's
        // statics go.
        loop = new NetIoLoop();
        g_loop.store(loop, std::memory_order_release);
    }
    return *loop;
}

NetIoLane::NetIoLane() {
    poller_.watch(wake_.fd(), WAKE_KEY, true, false);
}

int32_t NetIoLane::threadMain(ThreadTask* task) {
    reinterpret_cast<NetIoLane*>(task->arg(0))->run();
    return 0;
}

NetIoLane* NetIoLoop::servingLane(NetConnection* c) {
    NetIoLane* lane = c->ioLane_.load(std::memory_order_acquire);
    // A thread of a parent's loop (in a forked copy) serves nothing here.
    for (NetIoLane& own : lanes_)
        if (&own == lane) return lane;
    return nullptr;
}

NetIoLane& NetIoLoop::laneOf(NetConnection* c) {
    if (NetIoLane* lane = servingLane(c)) return *lane;
    // Given in turn, so that the connections of one host share the threads
    // evenly. Only the owner's thread attaches a connection.
    NetIoLane* lane =
        &lanes_[nextLane_.fetch_add(1, std::memory_order_relaxed) % NET_IO_LOOP_THREADS];
    c->ioLane_.store(lane, std::memory_order_release);
    return *lane;
}

void NetIoLoop::attach(NetConnection* c) {
    {
        std::lock_guard<std::mutex> start(startLock_);
        if (!started_) {
            started_ = true;
            for (NetIoLane& lane : lanes_) {
                lane.task_ = ThreadTask::initWithArg(NetIoLane::threadMain,
                                                     reinterpret_cast<intptr_t>(&lane));
                lane.task_->start();
            }
        }
    }
    NetIoLane& lane = laneOf(c);
    {
        std::lock_guard<std::mutex> registry(lane.registryLock_);
        std::lock_guard<std::mutex> pending(lane.pendingLock_);
        c->ioKey_ = lane.nextKey_++;
        lane.served_[c->ioKey_] = c;
        c->served_ = true;
        c->left_ = false;
        c->due_ = false;
        c->watchRead_ = true;
        c->watchWrite_ = false;
        c->watchedRead_ = true;
        c->watchedWrite_ = false;
        c->watched_ = lane.poller_.watch(c->socket.load(), c->ioKey_, true, false);
        c->ioQueued_ = true;
        lane.pending_.push_back(c);
    }
    lane.wake_.raise();
}

void NetIoLoop::detach(NetConnection* c) {
    NetIoLane* lane = servingLane(c);
    if (!lane) {
        c->served_ = false;
        c->watched_ = false;
        return;
    }
    std::lock_guard<std::mutex> registry(lane->registryLock_);
    {
        std::lock_guard<std::mutex> pending(lane->pendingLock_);
        if (!c->served_) return;
        c->served_ = false;
        if (c->ioQueued_)
            lane->pending_.erase(std::remove(lane->pending_.begin(), lane->pending_.end(), c),
                                 lane->pending_.end());
        c->ioQueued_ = false;
    }
    lane->served_.erase(c->ioKey_);
    if (c->watched_) lane->poller_.unwatch(c->socket.load());
    c->watched_ = false;
}

void NetIoLoop::wake(NetConnection* c) {
    NetIoLane* lane = servingLane(c);
    if (!lane) return;
    bool first;
    {
        std::lock_guard<std::mutex> pending(lane->pendingLock_);
        if (!c->served_ || c->ioQueued_) return;
        c->ioQueued_ = true;
        first = lane->pending_.empty();
        lane->pending_.push_back(c);
    }
    // The thread clears its wake-up before it takes the pending list: a list
    // that was not empty has a wake-up raised already, or is being taken.
    if (first) lane->wake_.raise();
}

int32_t NetIoLoop::servedCount() {
    int32_t count = 0;
    for (NetIoLane& lane : lanes_) {
        std::lock_guard<std::mutex> registry(lane.registryLock_);
        count += static_cast<int32_t>(lane.served_.size());
    }
    return count;
}

void NetIoLane::step(NetConnection* c, bool readable) {
    c->ioStep(readable);
    const int fd = c->socket.load();
    if (c->left_) {
        if (c->watched_) poller_.unwatch(fd);
        c->watched_ = false;
        return;
    }
    if (!c->watched_ || c->watchRead_ != c->watchedRead_ || c->watchWrite_ != c->watchedWrite_) {
        c->watched_ = poller_.watch(fd, c->ioKey_, c->watchRead_, c->watchWrite_);
        c->watchedRead_ = c->watchRead_;
        c->watchedWrite_ = c->watchWrite_;
    }
}

void NetIoLane::run() {
    std::vector<platform::SocketPoller::Ready> ready;
    std::vector<NetConnection*> woken;
    int timeoutMs = IO_LOOP_IDLE_MS;
    for (;;) {
        poller_.wait(&ready, timeoutMs);
        std::lock_guard<std::mutex> registry(registryLock_);
        // The wake-up is cleared before the pending list is taken, so a wake
        // that comes meanwhile raises it again for the next wait.
        wake_.clear();
        {
            std::lock_guard<std::mutex> hold(pendingLock_);
            woken.swap(pending_);
            for (NetConnection* c : woken)
                c->ioQueued_ = false;
        }
        for (const auto& r : ready) {
            if (r.key == WAKE_KEY) continue;
            auto it = served_.find(r.key);
            if (it != served_.end()) step(it->second, r.readable);
        }
        for (NetConnection* c : woken)
            step(c, false);
        woken.clear();
        const uint32_t now = millisecond_clock();
        timeoutMs = IO_LOOP_IDLE_MS;
        for (auto& [key, c] : served_) {
            if (!c->due_) continue;
            if (static_cast<int32_t>(c->dueMs_ - now) <= 0) step(c, false);
            if (!c->due_) continue;
            const int32_t left = static_cast<int32_t>(c->dueMs_ - now);
            timeoutMs = std::min(timeoutMs, std::max(left, 0));
        }
    }
}
