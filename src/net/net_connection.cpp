/*
 * Runs one socket connection in steps made by NetIoLoop. Owners queue messages and wake the loop;
 * ioStep then moves arrived bytes into receiveQueue and sends from the two send queues, with at
 * most one message awaiting its acknowledgement. queueLock guards the send queues and the awaited
 * message, receiveLock the received ones, socketLock the closing of the descriptor; where both
 * queue locks are needed, queueLock comes first. A queue owns the messages in it, and popReceived
 * passes one on to its caller. A small reference count for socket start-up stands at the end.
 */
#include "net/net_connection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

#include "core/debug_log.h"
#include "core/system.h"
#include "net/frame_reader.h"
#include "net/game_message_header.h"
#include "net/http_request_end.h"
#include "net/lock_ends.h"
#include "net/messages/message_catalogue.h"
#include "net/net_io_loop.h"
#include "platform/clock.h"
#include "platform/net/socket.h"

namespace {

// Reads of one readable socket in one step, so that one busy peer does not
// hold the others up.
constexpr int32_t READS_PER_STEP = 8;

// Allows one second per 1024 payload bytes on top of the base: 2048 bytes wait 2000 ms plus
// NET_RESEND_BASE_MS before they are sent again.
int32_t resend_limit_ms(const NetMessage* message) {
    return message->payloadLength * 1000 / 1024 + NET_RESEND_BASE_MS;
}

} // namespace

NetConnection::NetConnection() = default;

NetConnection::~NetConnection() {
    // The loop has to let go first: freeQueues releases messages that a running step could still
    // be sending.
    stopThreads();
    freeQueues();
    for (std::mutex* m : {&queueLock, &receiveLock, &socketLock, &stopLock_})
        net_lock_ends(*m);
}

// Tells the thread sanitizer that the mutex is gone, so that a later one at the same address is
// not taken for it. In other builds it does nothing.
void net_lock_ends(std::mutex& lock) {
#if defined(__SANITIZE_THREAD__)
    __tsan_mutex_destroy(&lock, 0);
#else
    (void)lock;
#endif
}

// Puts the connection on a new socket, ending the one it had. The queues are left alone, so
// messages still waiting go out on the new socket.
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
    // Set before the loop is joined: a step that finds any other state leaves the loop at once.
    state = NET_STATE_CONNECTED;
    startThreads();
}

void NetConnection::startThreads() {
    delete reader_;
    // A fresh reader, so that half a frame from an earlier socket is not joined to the new stream.
    reader_ = new FrameReader(clientId, httpDetection != 0);
    rawReply_.clear();
    rawScan_ = HttpReplyScan(); // a connection made again reads a new reply
    current_ = nullptr;
    currentOffset_ = 0;
    timeouts_ = 0;
    messageBegun_ = false;
    refusedRequest = 0;
    // Comes last, because a step may run from here on and uses all the fields set above.
    NetIoLoop::instance().attach(this);
}

void NetConnection::wake() {
    NetIoLoop::instance().wake(this);
}

// Ends the traffic but keeps the descriptor open. stopThreads closes it after the loop has
// detached, so no step can use a number the system has given to another socket. closing is set
// first, so the steps take the end that follows as expected and do not log it as an error.
void NetConnection::shutdownSocket() {
    std::lock_guard<std::mutex> hold(socketLock);
    closing = 1;
    int fd = socket.load();
    if (fd >= 0) platform::socket_shutdown_both(fd);
}

namespace {
// Atomic, as they may be set while connections run on other threads; null means nobody is told.
std::atomic<void (*)(NetConnection*)> g_stopObserver{nullptr};
std::atomic<void (*)()> g_receiveNotifier{nullptr};
} // namespace

void net_set_stop_observer(void (*observer)(NetConnection* connection)) {
    g_stopObserver = observer;
}

void net_set_receive_notifier(void (*notifier)()) {
    g_receiveNotifier = notifier;
}

// Takes the connection out of the loop and closes its socket; a second call finds nothing left to
// close. The order matters: shut down, detach, and only then free the reader and the descriptor
// that steps use.
void NetConnection::stopThreads() {
    std::lock_guard<std::mutex> serial(stopLock_);
    if (socket.load() >= 0) shutdownSocket();
    // Runs with stopLock_ held, so an observer must not stop this same connection.
    if (auto observer = g_stopObserver.load()) observer(this);
    NetIoLoop::instance().detach(this);
    leaveLoop();
    delete reader_;
    reader_ = nullptr;
    rawReply_.clear();
    // Taken only now, because shutdownSocket above locks the same non-recursive mutex.
    std::lock_guard<std::mutex> hold(socketLock);
    int fd = socket.exchange(-1);
    if (fd >= 0) platform::socket_close(fd);
}

// Takes the message over whatever the result: when the queue is full it is released here, and
// after a success the loop may already have sent and released it. Callers must not touch it
// afterwards.
bool NetConnection::queueSend(NetMessage* message, bool urgent) {
    if (!message) return false;
    bool full;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        int64_t count = static_cast<int64_t>(normalQueue.size() + urgentQueue.size());
        // Both queues share the limits. The awaited message has left its queue and does not count.
        full = count >= NET_SEND_QUEUE_MESSAGE_LIMIT ||
               sendQueueBytes + message->frameSize() > NET_SEND_QUEUE_BYTE_LIMIT;
        if (!full) {
            (urgent ? urgentQueue : normalQueue).push_back(message);
            sendQueueBytes += message->frameSize();
        }
    }
    // Acted on outside queueLock. An overflow ends the whole connection rather than dropping a
    // single message.
    if (full) {
        NetMessage::release(message);
        // exchange makes one caller log the line; adoptSocket arms it again.
        if (!overflowLogged_.exchange(1)) debug_log_line("Socket send queue full! Disconnected.");
        endConnection();
        shutdownSocket();
        return false;
    }
    wake();
    return true;
}

// Queues a state that makes an older waiting one of the same id pointless. If X (number 5) and
// then Y (number 6), both latest states, are waiting, a new X passes Y and takes the old X's place
// and number 5. With an ordinary acknowledged message in Y's place the search stops there and the
// new X goes to the back. A message already awaiting its acknowledgement is out of the queue and
// is not replaced.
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
            // Messages without acknowledgement neither match nor stop the search.
            if (!m->needsAck) continue;
            if (m->messageId() == message->messageId()) {
                replaced = m;
                message->needsAck = 1;
                // Keeps the number sequence without a gap; the checksum is computed after the
                // header fields have changed.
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

// True means the message was an acknowledgement and has been released; on false it stays with the
// caller. A number of 0 or below is swallowed without effect.
bool NetConnection::takeAck(NetMessage* message) {
    if (message->raw || message->messageId() != ACK_MSG_ID || !NetMessage::verifyChecksum(message))
        return false;
    const int32_t number = ack_message_number(message);
    NetMessage::release(message);
    if (number > 0) ackReceived(number);
    return true;
}

// Only marks the arrival. The awaited message may at this moment be half sent as current_, so
// pickNext releases it later, when current_ is empty.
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

// Moves what another connection still had to send or hand out behind this one's own messages. The
// other is stopped first, so no step of it works on the queues meanwhile.
void NetConnection::takeOver(NetConnection* old) {
    if (!old || old == this) return;
    old->stopThreads();
    {
        std::lock_guard<std::mutex> q(queueLock);
        std::lock_guard<std::mutex> r(receiveLock);
        std::lock_guard<std::mutex> oq(old->queueLock);
        std::lock_guard<std::mutex> orc(old->receiveLock);
        // An unacknowledged message goes back to the front, so it is sent again before those
        // queued after it.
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
        // The messages belong to this connection now; left in the old queues they would be
        // released twice.
        old->normalQueue.clear();
        old->urgentQueue.clear();
        old->receiveQueue.clear();
        old->sendQueueBytes = 0;
        old->receivedBytesQueued = 0;
    }
    wake();
    old->wake();
}

// Needs the connection out of the loop, since current_ may point at the awaited message released
// here. The messages are collected under the locks and released after them.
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

// Takes the message over. Only the payload length is counted, the same amount popReceived takes
// off again.
void NetConnection::appendReceived(NetMessage* message) {
    std::lock_guard<std::mutex> hold(receiveLock);
    receiveQueue.push_back(message);
    receivedBytesQueued += message->payloadLength;
}

// Drops the loop's hold on the messages; ioStep and stopThreads may both call it, and the second
// call finds nothing to do.
void NetConnection::leaveLoop() {
    left_ = true;
    due_ = false;
    // A message without acknowledgement is held by current_ alone, so it ends here even if half
    // sent. In the framed modes one that needs it is also the awaited message and is queued again
    // below.
    if (current_ && !current_->needsAck) NetMessage::release(current_);
    current_ = nullptr;
    currentOffset_ = 0;
    std::lock_guard<std::mutex> hold(queueLock);
    if (awaited) {
        normalQueue.push_front(awaited);
        sendQueueBytes += awaited->frameSize();
        awaited = nullptr;
        ackArrived = 0;
    }
}

void NetConnection::ioStep(bool readable) {
    if (left_) return;
    // Cleared for this step; the calls below set the earliest time at which the next one is
    // needed.
    due_ = false;
    if (state == NET_STATE_CONNECTED) {
        if (mode == NET_MODE_RAW)
            receiveStepRaw(readable);
        else
            receiveStep(readable);
    }
    // Sending follows receiving, so an acknowledgement just taken frees the next message in the
    // same step. The state is asked again because receiving may have ended the connection.
    if (state == NET_STATE_CONNECTED) sendStep();
    if (state != NET_STATE_CONNECTED) leaveLoop();
}

// Changes the state and wakes the loop; the socket stays open until stopThreads, and received
// messages can still be taken.
void NetConnection::endConnection() {
    state = NET_STATE_NONE;
    wake();
}

bool NetConnection::receivePaused(int32_t limit) {
    int32_t queued;
    {
        std::lock_guard<std::mutex> hold(receiveLock);
        queued = receivedBytesQueued;
    }
    if (queued < limit) {
        watchRead_ = true;
        return false;
    }
    // Flow control: the peer's sends back up in TCP meanwhile. Taking
    // messages wakes the connection; the clock looks again meanwhile.
    watchRead_ = false;
    const uint32_t again = millisecond_clock() + NET_RECEIVE_PAUSE_MS;
    // The signed difference keeps the earlier time even when the 32-bit clock wraps: again = 5
    // against dueMs_ = 0xFFFFFFF0 gives 21, so the older time stays.
    if (!due_ || static_cast<int32_t>(again - dueMs_) < 0) dueMs_ = again;
    due_ = true;
    return true;
}

void NetConnection::refuseRequest(int32_t status) {
    refusedRequest = 1;
    // A few bytes into a socket that has sent nothing yet: they fit at once.
    const std::string refusal = http_status_bytes(status);
    platform::socket_send(socket.load(), refusal.data(), refusal.size(), 0);
    // Closes the sending side only, so the answer still goes out before the end of the stream.
    platform::socket_shutdown_write(socket.load());
}

void NetConnection::receiveStep(bool readable) {
    // An unregistered peer gets a smaller payload and queue limit and, further down, a time limit
    // for its message.
    const bool limited = registered == 0;
    if (receivePaused(limited ? NET_UNREGISTERED_BYTE_LIMIT : NET_RECEIVE_QUEUE_PAUSE)) {
        // A paused peer is not slow: its message clock starts again.
        if (messageBegun_) messageStart_ = millisecond_clock();
        return;
    }
    FrameReader& reader = *reader_;
    reader.maxPayload = limited ? NET_UNREGISTERED_BYTE_LIMIT : NET_MAX_PAYLOAD;
    std::vector<NetMessage*> done;
    // Without readable the reads are skipped and the time limit below is still checked.
    for (int32_t read = 0; readable && read < READS_PER_STEP; ++read) {
        int n = platform::socket_receive(socket.load(), reader.freeSpace(),
                                         static_cast<size_t>(reader.freeBytes()), 0);
        if (n == platform::SOCKET_TIMED_OUT) break;
        if (n <= 0) {
            // No line while the stream may still be a web request, or when this side is closing.
            if (!reader.httpDetection && !closing)
                debug_log_line(n == 0 ? "Socket receive - Connection closed."
                                      : "Socket receive - Connection closed due to error.");
            endConnection();
            return;
        }
        done.clear();
        const bool ok = reader.received(n, &done);
        httpDetection = reader.httpDetection;
        const uint32_t now = millisecond_clock();
        // A peer's acknowledgement needs no game step: taken here, the next
        // message it held back goes out in this step rather than after the
        // host's next pass over its queues.
        if (mode == NET_MODE_FRAMED_HOST)
            done.erase(
                std::remove_if(done.begin(), done.end(), [&](NetMessage* m) { return takeAck(m); }),
                done.end());
        if (!done.empty()) {
            std::lock_guard<std::mutex> hold(receiveLock);
            for (NetMessage* m : done) {
                // The id may have changed since the read began (a swap).
                m->clientId = clientId;
                receiveQueue.push_back(m);
                receivedBytesQueued += m->payloadLength;
            }
        }
        // Called after receiveLock is let go, so the notified code can take messages at once.
        if (!done.empty())
            if (auto notify = g_receiveNotifier.load()) notify();
        // The clock of a message runs from its first byte; what is left after
        // complete messages began now.
        if (!reader.midMessage()) {
            messageBegun_ = false;
        } else if (!done.empty() || !messageBegun_) {
            messageBegun_ = true;
            messageStart_ = now;
        }
        // Looked at after the queueing above, so messages completed before the bad bytes still
        // reach the owner.
        if (!ok) {
            if (reader.httpRefused) refuseRequest(reader.httpRefused);
            endConnection();
            return;
        }
        if (receivePaused(limited ? NET_UNREGISTERED_BYTE_LIMIT : NET_RECEIVE_QUEUE_PAUSE)) break;
    }
    if (!limited || !messageBegun_) return;
    // A stream that may still be a web request gets the shorter limit, so a
    // browser-like peer trickling bytes cannot hold the connection.
    const uint32_t limit = reader.httpDetection
                               ? std::min<uint32_t>(firstMessageLimitMs, httpRequestLimitMs)
                               : firstMessageLimitMs.load();
    const uint32_t now = millisecond_clock();
    // Unsigned subtraction survives a clock wrap: a start at 0xFFFFFF00 and now at 0x100 give 512
    // ms.
    if (now - messageStart_ >= limit) {
        debug_log_line("Socket receive - no message in time, connection closed.");
        if (reader.httpDetection) refusedRequest = 1;
        endConnection();
        return;
    }
    // Asks for a step when the limit runs out, since a silent socket would not cause one.
    const uint32_t at = messageStart_ + limit;
    if (!due_ || static_cast<int32_t>(at - dueMs_) < 0) dueMs_ = at;
    due_ = true;
}

// Collects a single reply in rawReply_ and hands it over as one message, then ends the connection.
// The reply is whole either when rawScan_ says so or when the peer closes.
void NetConnection::receiveStepRaw(bool readable) {
    if (receivePaused(NET_RECEIVE_QUEUE_PAUSE)) return;
    uint8_t chunk[NET_RECEIVE_BUFFER_SIZE];
    for (int32_t read = 0; readable && read < READS_PER_STEP; ++read) {
        int n = platform::socket_receive(socket.load(), chunk, sizeof chunk, 0);
        if (n == platform::SOCKET_TIMED_OUT) break;
        if (n <= 0) {
            // The closing may be the only mark of the reply's end, so what has come is handed
            // over, also after a read error.
            if (!rawReply_.empty() && !closing) handOverRaw(rawReply_);
            rawReply_.clear();
            endConnection();
            return;
        }
        // A reply past the limit is dropped whole, not cut. The sum is made in 64 bits.
        if (static_cast<int64_t>(rawReply_.size()) + n > rawReplyLimit) {
            debug_log_line("Socket receive - reply too long, connection closed.");
            rawReply_.clear();
            endConnection();
            return;
        }
        if (rawReply_.empty()) rawReply_.reserve(NET_RAW_FIRST_PAYLOAD);
        rawReply_.insert(rawReply_.end(), chunk, chunk + n);
        rawReceivedBytes = static_cast<int64_t>(rawReply_.size());
        rawLastReceiveMs = platform::clock_tick_ms();
        // A reply that is whole by its own framing is taken at once, however
        // long the server keeps the connection open.
        const int64_t whole =
            rawScan_.feed(rawReply_.data(), static_cast<int64_t>(rawReply_.size()));
        rawExpectedBytes = rawScan_.expected();
        if (whole > 0) {
            // Bytes behind the end of the reply are cut off.
            rawReply_.resize(static_cast<size_t>(whole));
            if (!closing) handOverRaw(rawReply_);
            rawReply_.clear();
            endConnection();
            return;
        }
    }
}

void NetConnection::handOverRaw(const std::vector<uint8_t>& reply) {
    // One byte more for a closing zero, so the reply can be read as text: 300 bytes make a payload
    // of 301.
    NetMessage* m = new NetMessage(clientId, static_cast<int32_t>(reply.size()) + 1);
    std::memcpy(m->payload(), reply.data(), reply.size());
    m->payload()[reply.size()] = 0;
    appendReceived(m);
}

// Chooses what to send next: urgent messages first, even during a wait; a normal one only when
// nothing is awaited; otherwise the awaited message again once its time is up. Null means there is
// nothing to send now or the connection has ended.
NetMessage* NetConnection::pickNext(uint32_t now) {
    std::lock_guard<std::mutex> hold(queueLock);
    if (awaited && ackArrived) {
        NetMessage::release(awaited);
        awaited = nullptr;
        ackArrived = 0;
    }
    NetMessage* toSend = nullptr;
    if (!urgentQueue.empty() && mode != NET_MODE_RAW) {
        toSend = urgentQueue.front();
        urgentQueue.pop_front();
        sendQueueBytes -= toSend->frameSize();
    } else if (!normalQueue.empty() && !awaited) {
        toSend = normalQueue.front();
        normalQueue.pop_front();
        sendQueueBytes -= toSend->frameSize();
        if (toSend->needsAck && mode != NET_MODE_RAW) {
            // Stays here for a resend while sendStep sends it, so two pointers name one message
            // until pickNext sees the acknowledgement.
            awaited = toSend;
            sendTime_ = now;
            timeouts_ = 0;
            ackArrived = 0;
        }
    }
    // No resend time is set for a message just picked; sendStep asks again after sending it, and
    // that call sets it.
    if (!awaited || toSend) return toSend;
    const int32_t limit = resend_limit_ms(awaited);
    int64_t elapsed = static_cast<int64_t>(now - sendTime_);
    if (elapsed >= limit) {
        ++timeouts_;
        // Each resend waits the full limit again. With limit L and four time-outs the message is
        // repeated after L, 2L and 3L, and the connection ends at 4L.
        sendTime_ = now;
        elapsed = 0;
        if (timeouts_ >= NET_RESEND_TIMEOUTS) {
            // The fourth time-out ends the connection.
            state = NET_STATE_NONE;
            return nullptr;
        }
        toSend = awaited;
    }
    // With a limit of 3000 ms and 1200 gone, the next step is due in 1800.
    const uint32_t at = now + static_cast<uint32_t>(limit - elapsed);
    if (!due_ || static_cast<int32_t>(at - dueMs_) < 0) dueMs_ = at;
    due_ = true;
    return toSend;
}

// Sends until nothing is left, the socket is full or the connection ends. current_ and
// currentOffset_ outlive the step, so a half-sent frame is finished before another one starts.
void NetConnection::sendStep() {
    watchWrite_ = false;
    while (state == NET_STATE_CONNECTED) {
        if (!current_) {
            current_ = pickNext(millisecond_clock());
            currentOffset_ = 0;
            // pickNext has given up on the awaited message; the socket is shut down here, after
            // queueLock is released.
            if (state != NET_STATE_CONNECTED) {
                shutdownSocket();
                return;
            }
            if (!current_) return;
        }
        NetMessage* m = current_;
        // Raw traffic goes out without the frame header.
        const bool payloadOnly = m->raw || mode == NET_MODE_RAW;
        const uint8_t* bytes = payloadOnly ? m->payload() : m->frame;
        const int32_t size = payloadOnly ? m->payloadLength : m->frameSize();
        bool ok = true;
        if (closing) {
            // What is left counts as sent.
            debug_log_line("Socket send skipped.");
            endConnection();
        } else {
            while (currentOffset_ < size) {
                int n = platform::socket_send(socket.load(), bytes + currentOffset_,
                                              static_cast<size_t>(size - currentOffset_), 0);
                if (n == 0) {
                    // The socket is full: the loop steps again when it has room.
                    watchWrite_ = true;
                    return;
                }
                if (n < 0) {
                    if (!closing) debug_log_line("Socket send error! Disconnected.");
                    endConnection();
                    ok = false;
                    break;
                }
                currentOffset_ += n;
            }
        }
        current_ = nullptr;
        currentOffset_ = 0;
        if (ok && m->closeAfterSend) {
            // Half-closes, so the peer can still read what was sent before the end.
            if (mode != NET_MODE_RAW) platform::socket_shutdown_write(socket.load());
            endConnection();
        }
        // A message that needs an acknowledgement stays alive as awaited. Raw mode awaits nothing,
        // so there it ends here.
        if (!m->needsAck || mode == NET_MODE_RAW) NetMessage::release(m);
    }
}

namespace {

std::mutex g_wsaLock;
// The number of holders; -1 records a failed start-up, which lasts until wsa_forget_failure.
int32_t g_wsaCount = 0;
bool g_wsaFail = false;

} // namespace

bool wsa_startup_ref() {
    std::lock_guard<std::mutex> hold(g_wsaLock);
    if (g_wsaCount < 0) return false;
    // The failure switch counts for the first holder only; with a count of 1 or more a start-up
    // still succeeds.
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
    // Neither drops below zero nor touches the -1 of a failure.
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
