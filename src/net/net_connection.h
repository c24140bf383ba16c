#pragma once
// One connected TCP socket, served by the process's network loop
// (NetIoLoop): a few threads, each waiting on its share of the connections'
// sockets at once, do the reading, sending and timing, so a host's thread
// count does not grow with its connections.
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
// Sockets are never waited on by a caller: queueing a message only wakes the
// loop, which sends what the socket takes and waits for room for the rest.
// Send queues are bounded: a queue that passes NET_SEND_QUEUE_BYTE_LIMIT or
// NET_SEND_QUEUE_MESSAGE_LIMIT closes the connection.
//
// Lock order: queue lock, then receive lock; in takeOver this connection's
// locks before the old one's. The socket lock guards only shutdown and close.
// The loop takes a connection's locks only while it steps that connection.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "net/http_reply_end.h"
#include "net/net_constants.h"
#include "net/net_message.h"

class FrameReader;
class NetIoLane;
class NetIoLoop;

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

    // Stops serving any earlier socket, takes the socket in the mode, state 2
    // and the loop serving it. Framed sockets get TCP_NODELAY: acknowledged
    // messages go one at a time and must not wait for more data.
    void adoptSocket(int socket, int32_t mode);
    // Hands the connection to the network loop.
    void startThreads();
    // Shuts the socket down, waits until the loop no longer serves the
    // connection and closes the socket. An awaited message goes back to the
    // head of the normal queue.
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
    // The loop steps the connection at once (sends, resends, limits).
    void wake();
    // Lifts the first-message limits (NET_FIRST_MESSAGE_LIMIT_MS, and
    // NET_UNREGISTERED_BYTE_LIMIT on frames and on waiting payload).
    void markRegistered() { registered = 1; }

    int32_t receivedCount();
    int32_t sendQueueCount();

    std::atomic<int32_t> clientId{-1};
    std::atomic<uint8_t> httpDetection{1};
    std::atomic<int> socket{-1};
    std::atomic<int32_t> state{NET_STATE_NONE};

    std::deque<NetMessage*> normalQueue;
    std::deque<NetMessage*> urgentQueue;
    std::deque<NetMessage*> receiveQueue;
    std::mutex queueLock;
    std::mutex receiveLock;
    std::mutex socketLock;
    std::atomic<uint8_t> closing{0};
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
    // How long an unregistered peer may take for each message, from its
    // first byte to its last. Between messages (a player still typing his
    // name, a refused one choosing another) it may stay silent.
    std::atomic<uint32_t> firstMessageLimitMs{NET_FIRST_MESSAGE_LIMIT_MS};
    // The same for a message that is (or may still become) a web request.
    std::atomic<uint32_t> httpRequestLimitMs{NET_HTTP_REQUEST_LIMIT_MS};
    // The stream held a web request this side refused (answered 400 or
    // 411, too long, or too slow): the listener counts it as an attack.
    std::atomic<uint8_t> refusedRequest{0};

private:
    friend class NetIoLane;
    friend class NetIoLoop;
    // One step on its loop thread: reads what is there (readable), sends
    // what the socket takes, checks the clocks; sets dueMs_.
    void ioStep(bool readable);
    void receiveStep(bool readable);
    void receiveStepRaw(bool readable);
    void sendStep();
    // The message to send next by the queues' rules, null when none; may
    // end the connection at the fourth time-out.
    NetMessage* pickNext(uint32_t now);
    // The loop leaves the connection: the message being sent is given up
    // (an awaited one goes back to the head of the normal queue).
    void leaveLoop();
    void refuseRequest(int32_t status);
    void endConnection();
    void appendReceived(NetMessage* message);
    // An acknowledgement from the peer of a host's connection is acted on at
    // once on the loop and released (true); anything else is left (false).
    bool takeAck(NetMessage* message);
    // Queues a raw reply as one message with a terminating NUL.
    void handOverRaw(const std::vector<uint8_t>& reply);
    bool receivePaused(int32_t limit);

    std::mutex stopLock_;
    std::atomic<uint8_t> overflowLogged_{0};

    // The loop thread that serves it (NetIoLoop's), given on its first
    // attach and kept.
    std::atomic<NetIoLane*> ioLane_{nullptr};
    // Owned by the loop while it serves the connection.
    uint64_t ioKey_ = 0;
    bool served_ = false;
    bool ioQueued_ = false;
    // What the step wants watched, and what the loop's poller watches.
    bool watchRead_ = true;
    bool watchWrite_ = false;
    bool watchedRead_ = false;
    bool watchedWrite_ = false;
    bool watched_ = false;
    bool left_ = false;
    // A time the loop must step the connection at.
    bool due_ = false;
    uint32_t dueMs_ = 0;
    FrameReader* reader_ = nullptr;
    std::vector<uint8_t> rawReply_;
    HttpReplyScan rawScan_; // where rawReply_ ends, found as it arrives
    NetMessage* current_ = nullptr;
    int32_t currentOffset_ = 0;
    uint32_t sendTime_ = 0;
    int32_t timeouts_ = 0;
    // A message is arriving, and when its first byte came.
    bool messageBegun_ = false;
    uint32_t messageStart_ = 0;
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
// Called on a network loop thread whenever a framed connection has taken
// complete messages into its receive queue, so that an owner waiting for
// traffic can act at once; null (the default) for none.
void net_set_receive_notifier(void (*notifier)());
// Test hook: called by stopThreads on its own thread once the threads are
// told to end and before it waits for them; null (the default) for none.
void net_set_stop_observer(void (*observer)(NetConnection* connection));
