#include "net/net_connection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "core/debug_log.h"
#include "core/system.h"
#include "core/thread_task.h"
#include "net/frame_reader.h"
#include "net/game_message_header.h"
#include "net/http_reply_end.h"
#include "net/http_request_end.h"
#include "platform/clock.h"
#include "platform/net/socket.h"

void NetWakeEvent::set() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        set_ = true;
    }
    cv_.notify_one();
}

bool NetWakeEvent::wait(int32_t timeoutMs) {
    std::unique_lock<std::mutex> hold(lock_);
    if (timeoutMs < 0)
        cv_.wait(hold, [this] { return set_; });
    else
        cv_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
    bool was = set_;
    set_ = false;
    return was;
}

namespace {

void sleep_ms(int32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int32_t resend_limit_ms(const NetMessage* message) {
    return message->payloadLength * 1000 / 1024 + NET_RESEND_BASE_MS;
}

} // namespace

NetConnection::NetConnection() = default;

NetConnection::~NetConnection() {
    stopThreads();
    freeQueues();
}

void NetConnection::adoptSocket(int fd, int32_t newMode) {
    stopThreads();
    mode = newMode;
    if (newMode != NET_MODE_RAW) platform::socket_set_no_delay(fd);
    {
        std::lock_guard<std::mutex> hold(socketLock);
        socket = fd;
        closing = 0;
    }
    overflowLogged_ = 0;
    state = NET_STATE_CONNECTED;
    startThreads();
}

void NetConnection::startThreads() {
    sendTask = ThreadTask::initWithArg(sendThreadMain, reinterpret_cast<intptr_t>(this));
    receiveTask = ThreadTask::initWithArg(receiveThreadMain, reinterpret_cast<intptr_t>(this));
    sendTask->start();
    receiveTask->start();
    wake();
}

void NetConnection::shutdownSocket() {
    std::lock_guard<std::mutex> hold(socketLock);
    closing = 1;
    int fd = socket.load();
    if (fd >= 0) platform::socket_shutdown_both(fd);
}

namespace {
std::atomic<void (*)(NetConnection*)> g_stopObserver{nullptr};
} // namespace

void net_set_stop_observer(void (*observer)(NetConnection* connection)) {
    g_stopObserver = observer;
}

void NetConnection::stopThreads() {
    std::lock_guard<std::mutex> serial(stopLock_);
    if (sendTask) sendTask->stop = 1;
    if (receiveTask) receiveTask->stop = 1;
    if (socket.load() >= 0) shutdownSocket();
    wake();
    if (auto observer = g_stopObserver.load()) observer(this);
    for (ThreadTask** task : {&sendTask, &receiveTask}) {
        if (!*task) continue;
        (*task)->waitDone(NET_STOP_POLL_MS);
        delete *task;
        *task = nullptr;
    }
    std::lock_guard<std::mutex> hold(socketLock);
    int fd = socket.exchange(-1);
    if (fd >= 0) platform::socket_close(fd);
}

bool NetConnection::queueSend(NetMessage* message, bool urgent) {
    if (!message) return false;
    bool full;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        int64_t count = static_cast<int64_t>(normalQueue.size() + urgentQueue.size());
        full = count >= NET_SEND_QUEUE_MESSAGE_LIMIT ||
               sendQueueBytes + message->frameSize() > NET_SEND_QUEUE_BYTE_LIMIT;
        if (!full) {
            (urgent ? urgentQueue : normalQueue).push_back(message);
            sendQueueBytes += message->frameSize();
        }
    }
    if (full) {
        NetMessage::release(message);
        if (!overflowLogged_.exchange(1)) debug_log_line("Socket send queue full! Disconnected.");
        endConnection();
        shutdownSocket();
        return false;
    }
    wake();
    return true;
}

bool NetConnection::queueSendLatest(NetMessage* message, int32_t* ackCounter) {
    if (!message) return false;
    message->latestState = 1;
    NetMessage* replaced = nullptr;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        // From the back: a waiting message of the id is replaced when only
        // other whole states wait behind it. Any other acknowledged message
        // behind it (a reset of the game behind the game's set-up) must
        // still find that older state delivered first.
        for (auto it = normalQueue.rbegin(); it != normalQueue.rend(); ++it) {
            NetMessage* m = *it;
            if (!m->needsAck) continue;
            if (m->messageId() == message->messageId()) {
                replaced = m;
                message->needsAck = 1;
                message->ackNumber = m->ackNumber;
                NetMessage::setChecksum(message);
                sendQueueBytes += message->frameSize() - m->frameSize();
                *it = message;
                break;
            }
            if (!m->latestState) break;
        }
    }
    if (replaced) {
        NetMessage::release(replaced);
        wake();
        return true;
    }
    // Only the owner's thread takes numbers from the counter, never the
    // send thread: taking one outside the lock is safe.
    game_message_request_ack(message, ackCounter);
    NetMessage::setChecksum(message);
    return queueSend(message, false);
}

NetMessage* NetConnection::popReceived() {
    std::lock_guard<std::mutex> hold(receiveLock);
    if (receiveQueue.empty()) return nullptr;
    NetMessage* m = receiveQueue.front();
    receiveQueue.pop_front();
    receivedBytesQueued -= m->payloadLength;
    return m;
}

void NetConnection::ackReceived(int32_t number) {
    int32_t ongoing = -1;
    bool matched = false, none = false;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        if (awaited && awaited->ackNumber == number) {
            ackArrived = 1;
            matched = true;
        } else if (awaited) {
            ongoing = awaited->ackNumber;
        } else {
            none = true;
        }
    }
    if (matched) {
        wake();
    } else if (none) {
        debug_log_line("Discarded Ack Received (not expected)");
    } else {
        char line[96];
        std::snprintf(line, sizeof line, "Discarded Ack Received (got %d, ongoing: %d)", number,
                      ongoing);
        debug_log_line(line);
    }
}

void NetConnection::takeOver(NetConnection* old) {
    if (!old || old == this) return;
    old->stopThreads();
    {
        std::lock_guard<std::mutex> q(queueLock);
        std::lock_guard<std::mutex> r(receiveLock);
        std::lock_guard<std::mutex> oq(old->queueLock);
        std::lock_guard<std::mutex> orc(old->receiveLock);
        if (old->awaited) {
            old->normalQueue.push_front(old->awaited);
            old->sendQueueBytes += old->awaited->frameSize();
            old->awaited = nullptr;
            old->ackArrived = 0;
        }
        normalQueue.insert(normalQueue.end(), old->normalQueue.begin(), old->normalQueue.end());
        urgentQueue.insert(urgentQueue.end(), old->urgentQueue.begin(), old->urgentQueue.end());
        receiveQueue.insert(receiveQueue.end(), old->receiveQueue.begin(), old->receiveQueue.end());
        sendQueueBytes += old->sendQueueBytes;
        receivedBytesQueued += old->receivedBytesQueued;
        old->normalQueue.clear();
        old->urgentQueue.clear();
        old->receiveQueue.clear();
        old->sendQueueBytes = 0;
        old->receivedBytesQueued = 0;
    }
    wake();
    old->wake();
}

void NetConnection::freeQueues() {
    std::deque<NetMessage*> toRelease;
    {
        std::lock_guard<std::mutex> q(queueLock);
        std::lock_guard<std::mutex> r(receiveLock);
        toRelease.insert(toRelease.end(), receiveQueue.begin(), receiveQueue.end());
        toRelease.insert(toRelease.end(), normalQueue.begin(), normalQueue.end());
        toRelease.insert(toRelease.end(), urgentQueue.begin(), urgentQueue.end());
        if (awaited) toRelease.push_back(awaited);
        receiveQueue.clear();
        normalQueue.clear();
        urgentQueue.clear();
        awaited = nullptr;
        ackArrived = 0;
        receivedBytesQueued = 0;
        sendQueueBytes = 0;
    }
    for (NetMessage* m : toRelease)
        NetMessage::release(m);
}

int32_t NetConnection::receivedCount() {
    std::lock_guard<std::mutex> hold(receiveLock);
    return static_cast<int32_t>(receiveQueue.size());
}

int32_t NetConnection::sendQueueCount() {
    std::lock_guard<std::mutex> hold(queueLock);
    return static_cast<int32_t>(normalQueue.size() + urgentQueue.size());
}

void NetConnection::endConnection() {
    state = NET_STATE_NONE;
    wake();
}

void NetConnection::appendReceived(NetMessage* message) {
    std::lock_guard<std::mutex> hold(receiveLock);
    receiveQueue.push_back(message);
    receivedBytesQueued += message->payloadLength;
}

int32_t NetConnection::sendThreadMain(ThreadTask* task) {
    NetConnection* c = reinterpret_cast<NetConnection*>(task->arg(0));
    if (c->mode == NET_MODE_RAW)
        c->sendLoopRaw(task);
    else
        c->sendLoop(task);
    return 0;
}

int32_t NetConnection::receiveThreadMain(ThreadTask* task) {
    NetConnection* c = reinterpret_cast<NetConnection*>(task->arg(0));
    if (c->mode == NET_MODE_RAW)
        c->receiveLoopRaw(task);
    else
        c->receiveLoop(task);
    return 0;
}

bool NetConnection::sendBytes(const uint8_t* bytes, int32_t size) {
    int32_t sent = 0;
    while (sent < size) {
        if (closing) {
            debug_log_line("Socket send skipped.");
            endConnection();
            return true;
        }
        int n = platform::socket_send(socket.load(), bytes + sent, static_cast<size_t>(size - sent),
                                      NET_IO_SLICE_MS);
        if (n == 0) continue;
        if (n < 0) {
            if (closing) continue;
            debug_log_line("Socket send error! Disconnected.");
            endConnection();
            return false;
        }
        sent += n;
    }
    return true;
}

void NetConnection::sendLoop(ThreadTask* task) {
    uint32_t sendTime = 0;
    int32_t timeouts = 0;
    while (!task->stop && state == NET_STATE_CONNECTED) {
        NetMessage* toSend = nullptr;
        bool giveUp = false;
        int32_t waitMs = -1;
        {
            std::lock_guard<std::mutex> hold(queueLock);
            if (awaited && ackArrived) {
                NetMessage::release(awaited);
                awaited = nullptr;
                ackArrived = 0;
            }
            if (!urgentQueue.empty()) {
                toSend = urgentQueue.front();
                urgentQueue.pop_front();
                sendQueueBytes -= toSend->frameSize();
            } else if (!normalQueue.empty() && !awaited) {
                toSend = normalQueue.front();
                normalQueue.pop_front();
                sendQueueBytes -= toSend->frameSize();
                if (toSend->needsAck) {
                    awaited = toSend;
                    sendTime = millisecond_clock();
                    timeouts = 0;
                    ackArrived = 0;
                }
            }
            if (awaited && !toSend) {
                int32_t limit = resend_limit_ms(awaited);
                uint32_t now = millisecond_clock();
                int64_t elapsed = static_cast<int64_t>(now - sendTime);
                if (elapsed >= limit) {
                    ++timeouts;
                    sendTime = now;
                    elapsed = 0;
                    if (timeouts < NET_RESEND_TIMEOUTS)
                        toSend = awaited;
                    else
                        giveUp = true;
                }
                waitMs = static_cast<int32_t>(limit - elapsed);
            }
        }
        if (giveUp) {
            endConnection();
            shutdownSocket();
            break;
        }
        if (!toSend) {
            wakeEvent.wait(waitMs);
            continue;
        }
        const uint8_t* bytes = toSend->raw ? toSend->payload() : toSend->frame;
        int32_t size = toSend->raw ? toSend->payloadLength : toSend->frameSize();
        bool ok = sendBytes(bytes, size);
        if (ok && toSend->closeAfterSend) {
            platform::socket_shutdown_write(socket.load());
            endConnection();
        }
        if (!toSend->needsAck) NetMessage::release(toSend);
        if (!ok) break;
    }
    std::lock_guard<std::mutex> hold(queueLock);
    if (awaited) {
        normalQueue.push_front(awaited);
        sendQueueBytes += awaited->frameSize();
        awaited = nullptr;
        ackArrived = 0;
    }
}

void NetConnection::sendLoopRaw(ThreadTask* task) {
    while (!task->stop && state == NET_STATE_CONNECTED) {
        NetMessage* toSend = nullptr;
        {
            std::lock_guard<std::mutex> hold(queueLock);
            if (!normalQueue.empty()) {
                toSend = normalQueue.front();
                normalQueue.pop_front();
                sendQueueBytes -= toSend->frameSize();
            }
        }
        if (!toSend) {
            wakeEvent.wait(-1);
            continue;
        }
        bool ok = sendBytes(toSend->payload(), toSend->payloadLength);
        if (ok && toSend->closeAfterSend) endConnection();
        NetMessage::release(toSend);
        if (!ok) break;
    }
}

void NetConnection::receiveLoop(ThreadTask* task) {
    FrameReader reader(clientId, httpDetection != 0);
    uint32_t lastMessageTime = millisecond_clock();
    std::vector<NetMessage*> done;
    while (!task->stop && state == NET_STATE_CONNECTED) {
        const bool limited = registered == 0;
        int32_t queued;
        {
            std::lock_guard<std::mutex> hold(receiveLock);
            queued = receivedBytesQueued;
        }
        if (queued >= (limited ? NET_UNREGISTERED_BYTE_LIMIT : NET_RECEIVE_QUEUE_PAUSE)) {
            // Flow control: the peer's sends back up in TCP meanwhile.
            sleep_ms(NET_RECEIVE_PAUSE_MS);
            lastMessageTime = millisecond_clock();
            continue;
        }
        reader.maxPayload = limited ? NET_UNREGISTERED_BYTE_LIMIT : NET_MAX_PAYLOAD;
        // A stream that may still be a web request gets the shorter limit, so
        // a browser-like peer trickling bytes cannot hold the connection.
        const uint32_t limit = reader.httpDetection
                                   ? std::min<uint32_t>(firstMessageLimitMs, httpRequestLimitMs)
                                   : firstMessageLimitMs.load();
        if (limited && millisecond_clock() - lastMessageTime >= limit) {
            debug_log_line("Socket receive - no message in time, connection closed.");
            endConnection();
            break;
        }
        int n = platform::socket_receive(socket.load(), reader.freeSpace(),
                                         static_cast<size_t>(reader.freeBytes()), NET_IO_SLICE_MS);
        if (n == platform::SOCKET_TIMED_OUT) continue;
        if (n <= 0) {
            if (!reader.httpDetection && !task->stop && !closing)
                debug_log_line(n == 0 ? "Socket receive - Connection closed."
                                      : "Socket receive - Connection closed due to error.");
            endConnection();
            break;
        }
        done.clear();
        bool ok = reader.received(n, &done);
        httpDetection = reader.httpDetection;
        if (!done.empty()) {
            std::lock_guard<std::mutex> hold(receiveLock);
            for (NetMessage* m : done) {
                // The id may have changed while the read waited (a swap).
                m->clientId = clientId;
                receiveQueue.push_back(m);
                receivedBytesQueued += m->payloadLength;
            }
            lastMessageTime = millisecond_clock();
        }
        if (!ok) {
            if (reader.httpRefused) {
                const std::string refusal = http_bad_request_bytes();
                sendBytes(reinterpret_cast<const uint8_t*>(refusal.data()),
                          static_cast<int32_t>(refusal.size()));
            }
            endConnection();
            break;
        }
    }
}

void NetConnection::receiveLoopRaw(ThreadTask* task) {
    std::vector<uint8_t> reply;
    HttpReplyScan scan;
    uint8_t chunk[NET_RECEIVE_BUFFER_SIZE];
    while (!task->stop && state == NET_STATE_CONNECTED) {
        int32_t queued;
        {
            std::lock_guard<std::mutex> hold(receiveLock);
            queued = receivedBytesQueued;
        }
        if (queued >= NET_RECEIVE_QUEUE_PAUSE) {
            sleep_ms(NET_RECEIVE_PAUSE_MS);
            continue;
        }
        int n = platform::socket_receive(socket.load(), chunk, sizeof chunk, NET_IO_SLICE_MS);
        if (n == platform::SOCKET_TIMED_OUT) continue;
        if (n <= 0) {
            if (!reply.empty() && !task->stop) handOverRaw(reply);
            endConnection();
            break;
        }
        if (static_cast<int64_t>(reply.size()) + n > rawReplyLimit) {
            debug_log_line("Socket receive - reply too long, connection closed.");
            endConnection();
            break;
        }
        if (reply.empty()) reply.reserve(NET_RAW_FIRST_PAYLOAD);
        reply.insert(reply.end(), chunk, chunk + n);
        rawReceivedBytes = static_cast<int64_t>(reply.size());
        rawLastReceiveMs = platform::clock_tick_ms();
        // A reply that is whole by its own framing is taken at once, however
        // long the server keeps the connection open.
        const int64_t whole = scan.feed(reply.data(), static_cast<int64_t>(reply.size()));
        rawExpectedBytes = scan.expected();
        if (whole > 0) {
            reply.resize(static_cast<size_t>(whole));
            if (!task->stop) handOverRaw(reply);
            endConnection();
            break;
        }
    }
}

void NetConnection::handOverRaw(const std::vector<uint8_t>& reply) {
    NetMessage* m = new NetMessage(clientId, static_cast<int32_t>(reply.size()) + 1);
    std::memcpy(m->payload(), reply.data(), reply.size());
    m->payload()[reply.size()] = 0;
    appendReceived(m);
}

namespace {

std::mutex g_wsaLock;
int32_t g_wsaCount = 0;
bool g_wsaFail = false;

} // namespace

bool wsa_startup_ref() {
    std::lock_guard<std::mutex> hold(g_wsaLock);
    if (g_wsaCount < 0) return false;
    if (g_wsaCount == 0 && g_wsaFail) {
        debug_log_text_int("Error at WSAStartup() error ", -1);
        g_wsaCount = -1;
        return false;
    }
    ++g_wsaCount;
    return true;
}

void wsa_release_ref() {
    std::lock_guard<std::mutex> hold(g_wsaLock);
    if (g_wsaCount > 0) --g_wsaCount;
}

int32_t wsa_ref_count() {
    std::lock_guard<std::mutex> hold(g_wsaLock);
    return g_wsaCount;
}

void wsa_set_startup_failure(bool fail) {
    std::lock_guard<std::mutex> hold(g_wsaLock);
    g_wsaFail = fail;
}

void wsa_forget_failure() {
    std::lock_guard<std::mutex> hold(g_wsaLock);
    if (g_wsaCount < 0) g_wsaCount = 0;
}
