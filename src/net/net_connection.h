#pragma once
// One connected TCP socket with a send thread and a receive thread.
//
// Framed mode (the game protocol): messages travel as frames; one that needs
// an acknowledgement is awaited and resent until the peer acknowledges it,
// and the normal queue waits behind it; the urgent queue goes ahead and is
// never awaited. While HTTP detection is on, a stream that starts with a web
// request is handed up request by request. Raw mode (web services): queued
// payloads go out as they are and the whole reply is collected until it is
// complete by its own framing (Content-Length or chunks) or the server
// closes; its progress shows in the raw counters.
//
// No lock is held across a send or a receive: shutting the socket down (an
// atomic closing flag, then shutdown) wakes every wait on it, and the socket
// is closed only once both threads have ended. Send queues are bounded: a
// queue that passes NET_SEND_QUEUE_BYTE_LIMIT or NET_SEND_QUEUE_MESSAGE_LIMIT
// closes the connection, and the sender is never blocked.
//
// Lock order: queue lock, then receive lock; in takeOver this connection's
// locks before the old one's. The socket lock guards only shutdown and close.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "net/net_constants.h"
#include "net/net_message.h"

class ThreadTask;

// An auto-reset event: set wakes one wait, which clears it.
class NetWakeEvent {
public:
    void set();
    // Waits until set or timeoutMs pass (below 0: without limit); true when set.
    bool wait(int32_t timeoutMs);

private:
    std::mutex lock_;
    std::condition_variable cv_;
    bool set_ = false;
};

enum NetConnectionState : int32_t {
    NET_STATE_NONE = 0,
    NET_STATE_CONNECTING = 1,
    NET_STATE_CONNECTED = 2,
};

enum NetConnectionMode : int32_t {
    NET_MODE_FRAMED_HOST = 0,
    NET_MODE_FRAMED = 1,
    NET_MODE_RAW = 2,
};

class NetConnection {
public:
    NetConnection();
    virtual ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    // Stops any running threads, takes the socket in the mode, state 2 and
    // both threads started. Framed sockets get TCP_NODELAY: acknowledged
    // messages go one at a time and must not wait for more data.
    void adoptSocket(int socket, int32_t mode);
    void startThreads();
    // Ends both threads (shutting the socket down wakes them), waits for
    // them and closes the socket.
    void stopThreads();
    // Hands the message to the urgent or the normal queue. False when the
    // queues are full: the message is released and the connection closed.
    bool queueSend(NetMessage* message, bool urgent);
    // Queues an acknowledged message that carries a whole state (the lobby's
    // game information), so that a newer one makes a waiting older one
    // pointless: a message of the same id that waits in the normal queue,
    // with no acknowledged message behind it but other such states, gets
    // replaced in its place and keeps its number; the counter is left alone,
    // so the numbers that do go out never repeat the last one. Otherwise the
    // message takes the counter's next number and goes to the back. Its
    // client index must be set; the checksum is set here. False as for
    // queueSend.
    bool queueSendLatest(NetMessage* message, int32_t* ackCounter);
    // The oldest received message (the caller frees it), null when none.
    NetMessage* popReceived();
    // The peer acknowledged the number: releases the awaited message when it
    // carries that number, else logs the discard.
    void ackReceived(int32_t number);
    // Moves the old connection's queued traffic into this one: its threads
    // are stopped first, then its awaited message goes back to the head of
    // its normal queue and its three queues are appended to these.
    void takeOver(NetConnection* old);
    void freeQueues();

    // Sets the closing flag and shuts the socket down both ways, without
    // waiting; state becomes 0.
    void shutdownSocket();
    void wake() { wakeEvent.set(); }
    // Lifts the first-message limits (NET_FIRST_MESSAGE_LIMIT_MS, and
    // NET_UNREGISTERED_BYTE_LIMIT on frames and on waiting payload).
    void markRegistered() { registered = 1; }

    int32_t receivedCount();
    int32_t sendQueueCount();

    std::atomic<int32_t> clientId{-1};
    std::atomic<uint8_t> httpDetection{1};
    std::atomic<int> socket{-1};
    std::atomic<int32_t> state{NET_STATE_NONE};
    ThreadTask* sendTask = nullptr;
    ThreadTask* receiveTask = nullptr;

    std::deque<NetMessage*> normalQueue;
    std::deque<NetMessage*> urgentQueue;
    std::deque<NetMessage*> receiveQueue;
    std::mutex queueLock;
    std::mutex receiveLock;
    std::mutex socketLock;
    std::atomic<uint8_t> closing{0};
    NetWakeEvent wakeEvent;
    int32_t receivedBytesQueued = 0;
    NetMessage* awaited = nullptr;
    uint8_t ackArrived = 0;
    std::atomic<int32_t> mode{NET_MODE_FRAMED};
    // Frame bytes waiting in the two send queues.
    int64_t sendQueueBytes = 0;
    // 1 unless the owner wants the first-message limits until it calls
    // markRegistered.
    std::atomic<uint8_t> registered{1};
    // The largest raw reply taken; a longer one closes the connection.
    std::atomic<int64_t> rawReplyLimit{NET_RAW_REPLY_LIMIT};
    // A raw reply's progress: bytes so far, the clock tick of the last byte,
    // and the whole length once its header names it (-1 until then). The
    // owner resets them before it connects.
    std::atomic<int64_t> rawReceivedBytes{0};
    std::atomic<uint32_t> rawLastReceiveMs{0};
    std::atomic<int64_t> rawExpectedBytes{-1};
    // How long an unregistered peer may take for each complete message.
    std::atomic<uint32_t> firstMessageLimitMs{NET_FIRST_MESSAGE_LIMIT_MS};
    std::atomic<uint32_t> httpRequestLimitMs{NET_HTTP_REQUEST_LIMIT_MS};

private:
    static int32_t sendThreadMain(ThreadTask* task);
    static int32_t receiveThreadMain(ThreadTask* task);
    void sendLoop(ThreadTask* task);
    void sendLoopRaw(ThreadTask* task);
    void receiveLoop(ThreadTask* task);
    void receiveLoopRaw(ThreadTask* task);
    // Sends all bytes; false when sending failed.
    bool sendBytes(const uint8_t* bytes, int32_t size);
    void endConnection();
    void appendReceived(NetMessage* message);
    // Queues a raw reply as one message with a terminating NUL.
    void handOverRaw(const std::vector<uint8_t>& reply);

    std::mutex stopLock_;
    std::atomic<uint8_t> overflowLogged_{0};
};

// The process-wide socket start-up count (every TcpClient and LanServer
// holds one reference). A failed start-up is logged once and sticks: this
// and every later call fails.
bool wsa_startup_ref();
void wsa_release_ref();
// Test hooks: the count, a start-up that fails while set, and forgetting a
// failure that stuck.
int32_t wsa_ref_count();
void wsa_set_startup_failure(bool fail);
void wsa_forget_failure();
// Test hook: called by stopThreads on its own thread once the threads are
// told to end and before it waits for them; null (the default) for none.
void net_set_stop_observer(void (*observer)(NetConnection* connection));
