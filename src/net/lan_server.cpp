/*
 * Accepts game and web-page connections on one port, keeps them in a table by client id, and
 * counts for each address how many stay silent. A listener thread hands new sockets to
 * acceptSocket, where they must pass the address checks and the caps before they get an id.
 * pollConnections has to be called repeatedly: it picks a client with waiting messages, reports
 * ended ones and deletes them in steps marked by closingState. tableLock guards the tables and the
 * address records, and it is recursive because the locked methods call one another.
 */
#include "net/lan_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/debug_log.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/thread_task.h"

namespace {

// Cuts the text to 15 characters plus the terminator; a null text gives an empty address.
void copy_address(char out[16], const char* text) {
    std::snprintf(out, 16, "%s", text ? text : "");
}

} // namespace

// Judges an attempt by the counts before it is added: if the silent limit were 4, four silent
// connections could be open and the fifth attempt would give BAN. The caller carries out the ban;
// this method only counts refusals and lifts a ban that has run out.
NetAttackRecord::Verdict NetAttackRecord::check(bool detection, uint32_t now, int32_t* reason) {
    *reason = 0;
    if (banned) {
        // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps round
        // to zero.
        if (now - banStart <= NET_ATTACK_BAN_MS) {
            ++blockedCount;
            return REFUSE;
        }
        char line[96];
        std::snprintf(line, sizeof line,
                      "Net Attack BAN time over, connections blocked %d from IP: %s", blockedCount,
                      address);
        debug_log_line(line);
        // Without this reset the old count could bring the address straight back under a ban for
        // reason 3.
        silentCloses = 0;
        banned = 0;
        return PASS;
    }
    if (!detection) return PASS;
    if (silentConnections >= NET_ATTACK_SILENT_LIMIT)
        *reason = 1;
    else if (openConnections >= NET_ATTACK_OPEN_LIMIT)
        *reason = 2;
    else if (silentCloses >= NET_ATTACK_SILENT_CLOSE_LIMIT)
        *reason = 3;
    return *reason ? BAN : PASS;
}

LanServer::LanServer() {
    socketsAvailable = wsa_startup_ref() ? 1 : 0;
    clientTable.assign(static_cast<size_t>(tableSize), nullptr);
    readyTable.assign(static_cast<size_t>(tableSize), nullptr);
}

LanServer::~LanServer() {
    // The listener must be gone first, otherwise it could still add connections while the table is
    // being emptied.
    stop();
    {
        std::lock_guard<std::recursive_mutex> hold(tableLock);
        for (LanServerConnection* c : connections) {
            c->stopThreads();
            delete c;
        }
        connections.clear();
        std::fill(clientTable.begin(), clientTable.end(), nullptr);
        readyCount = 0;
        for (NetAttackRecord* r : attackRecords)
            delete r;
        attackRecords.clear();
        for (NetAttackRecord* r : httpPeers)
            delete r;
        httpPeers.clear();
    }
    if (socketsAvailable) wsa_release_ref();
    socketsAvailable = 0;
}

void LanServer::start(int32_t portNumber) {
    int32_t s = state;
    if (s == LAN_SERVER_STARTING || s == LAN_SERVER_LISTENING) return;
    // A listener that ended or failed leaves its finished task behind; stop() deletes it, since a
    // new one is created only while listenTask is null.
    if (s == LAN_SERVER_ENDED || s < 0) stop();
    // Linux keeps a closed port in TIME_WAIT; reuse lets a restarted host
    // bind at once (and unlike elsewhere does not let another program take
    // a port in use).
    reuseAddress = 1;
    // Set before the thread starts, so that it cannot overwrite the state the thread reports.
    state = LAN_SERVER_STARTING;
    port = portNumber;
    if (g_settings) {
        httpPage = g_settings->HostHttpPage ? 1 : 0;
        attackDetection = g_settings->HostAttackDetection ? 1 : 0;
    }
    if (socketsAvailable && !listenTask) {
        stopWake_.clear();
        listenTask = ThreadTask::initWithArg(listenThreadMain, reinterpret_cast<intptr_t>(this));
        if (listenTask->start() != 0) state = LAN_SERVER_SOCKET_FAILED;
    }
}

// Ends listening only; connections already accepted stay in the table. The raised wake makes
// tcp_accept return, the task is waited for before it is deleted, and the wake is cleared at the
// end so that it does not end the next listener.
void LanServer::stop() {
    stopWake_.raise();
    if (listenTask) {
        listenTask->waitDone(NET_CLOSE_POLL_MS);
        delete listenTask;
        listenTask = nullptr;
    }
    stopWake_.clear();
}

int32_t LanServer::listenThreadMain(ThreadTask* task) {
    reinterpret_cast<LanServer*>(task->arg(0))->listenThread();
    return 0;
}

// Runs on the listener thread until it is woken or accepting fails for good. Each early failure
// closes the socket and leaves its own state behind for start() and other readers.
void LanServer::listenThread() {
    int fd = platform::tcp_socket_open();
    if (fd < 0) {
        debug_log_text_int("Can't create listen socket. Error ", platform::socket_error());
        state = LAN_SERVER_SOCKET_FAILED;
        return;
    }
    if (reuseAddress) platform::socket_set_reuse_address(fd);
    if (!platform::socket_bind(fd, bindAddress, port)) {
        debug_log_line("Listen socket bind failed.");
        platform::socket_close(fd);
        state = LAN_SERVER_BIND_FAILED;
        return;
    }
    if (!platform::socket_listen(fd, NET_LISTEN_BACKLOG)) {
        debug_log_line("Listen socekt failed.");
        platform::socket_close(fd);
        state = LAN_SERVER_SOCKET_FAILED;
        return;
    }
    int bound = port;
    platform::socket_local_endpoint(fd, nullptr, &bound);
    // Stored before the state changes, so whoever sees LAN_SERVER_LISTENING finds the port already
    // filled in.
    boundPort = bound;
    listenSocket = fd;
    state = LAN_SERVER_LISTENING;
    for (;;) {
        uint32_t peer = 0;
        int error = 0;
        int s = platform::tcp_accept(fd, stopWake_, &peer, &error);
        if (s == platform::SOCKET_WOKEN) break;
        if (s < 0) {
            // A passing error costs one pause and the listener carries on; the pause keeps a
            // repeating error from spinning the loop.
            if (platform::accept_error_is_transient(error)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(NET_ACCEPT_RETRY_MS));
                continue;
            }
            debug_log_text_int("Listen socket accept failed. Error ", error);
            state = LAN_SERVER_ACCEPT_FAILED;
            break;
        }
        acceptSocket(s, peer);
    }
    {
        std::lock_guard<std::recursive_mutex> hold(tableLock);
        listenSocket = -1;
        platform::socket_close(fd);
    }
    // A negative state is a failure and is kept; only a normal end becomes LAN_SERVER_ENDED.
    if (state >= 0) state = LAN_SERVER_ENDED;
}

// Holds the lock until the connection is in both the table and the list, so other threads that
// take it never see a half-entered client.
void LanServer::acceptSocket(int fd, uint32_t peer) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    LanServerConnection* c = new LanServerConnection();
    uint32_t address = 0;
    // The address asked from the socket is preferred; the one from accept is the fallback. If
    // neither is known, the text is left as the new connection has it.
    if (platform::socket_peer_address(fd, &address))
        copy_address(c->peerAddress, platform::ipv4_text(address).c_str());
    else if (peer)
        copy_address(c->peerAddress, platform::ipv4_text(peer).c_str());
    NetAttackRecord* record = registerAttempt(c->peerAddress);
    // The order matters: a banned address was not counted by registerAttempt, so fitsUnderCaps,
    // which takes the count back on refusal, must not run for it.
    if (!record || record->banned || !fitsUnderCaps(record)) {
        platform::socket_shutdown_both(fd);
        platform::socket_close(fd);
        delete c;
        return;
    }
    int32_t id = allocateClientId();
    c->clientId = id;
    c->httpDetection = httpPage.load();
    c->registered = 0;
    c->firstMessageLimitMs = firstMessageLimitMs;
    c->adoptSocket(fd, NET_MODE_FRAMED_HOST);
    clientTable[static_cast<size_t>(id)] = c;
    connections.push_back(c);
}

bool LanServer::fitsUnderCaps(NetAttackRecord* record) {
    // The new attempt is already counted, hence <=: with a cap of 3, the third connection sees 3
    // and passes, the fourth sees 4 and is refused.
    bool fits = record->openConnections <= NET_CONNECTIONS_PER_ADDRESS;
    if (fits) {
        int32_t open = 0;
        LanServerConnection* oldest = nullptr;
        for (LanServerConnection* c : connections) {
            // Connections on their way out take up no place under the total.
            if (c->state == NET_STATE_NONE || c->closingState != 0 || c->stopping) continue;
            ++open;
            // A silent one before one that has spoken, the oldest first.
            if (!c->registered && (!oldest || (oldest->hasSpoken && !c->hasSpoken))) oldest = c;
        }
        // Room is made by dropping one unregistered connection; when all open ones are registered,
        // the newcomer is refused instead.
        if (open >= NET_CONNECTIONS_TOTAL) {
            if (oldest) {
                noteCapped(oldest->peerAddress);
                oldest->shutdownSocket();
                // From here the dropped connection no longer counts as open, and a later
                // pollConnections takes it through the usual ending steps.
                oldest->state = NET_STATE_NONE;
                oldest->wake();
            } else {
                fits = false;
            }
        }
    }
    if (fits) return true;
    // Counted by registerAttempt as it passed; it never opened.
    if (record->openConnections > 0) --record->openConnections;
    if (record->silentConnections > 0) --record->silentConnections;
    noteCapped(record->address);
    return false;
}

// Counts every closed connection but writes at most one log line per NET_CAP_LOG_MS. If a line is
// written and five more are capped within that time, the next one after it writes a line saying 6.
void LanServer::noteCapped(const char* address) {
    ++capped_;
    ++cappedSinceLine_;
    const uint32_t now = millisecond_clock();
    if (capLineWritten_ && now - capLineTime_ < NET_CAP_LOG_MS) return;
    char line[128];
    std::snprintf(line, sizeof line, "Connections over the limits closed: %d, last from IP: %s",
                  cappedSinceLine_, address);
    debug_log_line(line);
    capLineWritten_ = 1;
    capLineTime_ = now;
    cappedSinceLine_ = 0;
}

int32_t LanServer::cappedCount() {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    return capped_;
}

// Gives the lowest free id from 1 up, so ids are reused after a deletion and 0 is not handed out.
// When a table of 4 has 1 to 3 in use, the result is 4 and the table grows to 8. The caller must
// hold tableLock until the slot is filled.
int32_t LanServer::allocateClientId() {
    for (int32_t id = 1; id < tableSize; ++id)
        if (!clientTable[static_cast<size_t>(id)]) return id;
    int32_t id = tableSize;
    tableSize *= 2;
    clientTable.resize(static_cast<size_t>(tableSize), nullptr);
    // The ready list is dropped here because pollConnections rebuilds it from nothing on each
    // call.
    readyTable.assign(static_cast<size_t>(tableSize), nullptr);
    readyCount = 0;
    return id;
}

// A connection being stopped by closeClient is hidden, so no one else starts work on it. The
// pointer may be deleted once the lock is released, so callers hold tableLock for as long as they
// use it.
LanServerConnection* LanServer::connection(int32_t clientId) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    if (clientId < 0 || clientId >= tableSize) return nullptr;
    LanServerConnection* c = clientTable[static_cast<size_t>(clientId)];
    return c && !c->stopping ? c : nullptr;
}

int32_t LanServer::connectionCount() {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    return static_cast<int32_t>(connections.size());
}

void LanServer::closeAllSockets() {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    for (LanServerConnection* c : connections)
        if (c->socket >= 0) c->shutdownSocket();
}

// Closes a client on the server's own decision, or confirms a loss that pollConnections has
// reported. The entry itself stays until later polls report and delete it.
void LanServer::closeClient(int32_t clientId) {
    LanServerConnection* c = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(tableLock);
        c = connection(clientId);
        if (!c) return;
        // State 1 means the loss was reported and the entry waits for this call; moving it to 2
        // lets the polls finish it. States 2 and 3 are already on their way.
        if (c->closingState == 1) c->closingState = 2;
        if (c->closingState != 0) return;
        c->closingState = 2;
        c->state = NET_STATE_NONE;
        // Marks the entry before the lock is released, which keeps connection() and
        // pollConnections away from it while the threads are waited for.
        c->stopping = 1;
        c->wake();
    }
    // Waiting for the threads may take a receive pause; the polls neither
    // report nor delete the entry meanwhile.
    c->stopThreads();
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    c->stopping = 0;
}

void LanServer::peerAddress(int32_t clientId, char out[16]) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    LanServerConnection* c = connection(clientId);
    // For an unknown client, out is left untouched, so the caller should fill it beforehand.
    if (c) copy_address(out, c->peerAddress);
}

// Takes charge of the message when the client is missing: it is released here, so the caller must
// not use it after a null result.
LanServerConnection* LanServer::sendTarget(int32_t clientId, NetMessage* message) {
    LanServerConnection* c = connection(clientId);
    if (!c) {
        NetMessage::release(message);
        debug_log_text_int("LAN server: Can't send - client does not exist. id:", clientId);
    }
    return c;
}

void LanServer::sendTo(int32_t clientId, NetMessage* message, bool urgent) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    if (LanServerConnection* c = sendTarget(clientId, message)) c->queueSend(message, urgent);
}

void LanServer::sendLatest(int32_t clientId, NetMessage* message, int32_t* ackCounter) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    if (LanServerConnection* c = sendTarget(clientId, message))
        c->queueSendLatest(message, ackCounter);
}

void LanServer::ackReceived(int32_t clientId, int32_t number) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    LanServerConnection* c = connection(clientId);
    if (!c) {
        debug_log_text_int("LAN server: Can't ack - client does not exist. id:", clientId);
        return;
    }
    c->ackReceived(number);
}

// Queues one message object for several connections instead of copying it. The caller must hold
// tableLock, and gives the message away even when there is no one to send it to.
int32_t LanServer::queueShared(NetMessage* message, bool exceptOne, int32_t exceptId) {
    std::vector<LanServerConnection*> targets;
    for (LanServerConnection* c : connections)
        if ((!exceptOne || c->clientId != exceptId) && !c->stopping) targets.push_back(c);
    if (targets.empty()) {
        NetMessage::release(message);
        if (!exceptOne) debug_log_line("LAN server: Can't broadcast - no clients!");
        return 0;
    }
    message->shared = 1;
    message->refLock = &broadcastLock;
    {
        std::lock_guard<std::mutex> hold(broadcastLock);
        // The full count is set before the first queueSend, so an early release by one receiver
        // cannot free the message while others still need it. With three targets, one of them a
        // web visitor, it starts at 3, the visitor's share is released in the loop, and up to two
        // are queued.
        message->refCount = static_cast<int32_t>(targets.size());
    }
    int32_t queued = 0;
    for (LanServerConnection* c : targets) {
        // Web-page visitors and clients that have not sent a frame yet get
        // no game messages.
        if (c->httpDetection) {
            NetMessage::release(message);
            continue;
        }
        if (c->queueSend(message, false)) ++queued;
    }
    return queued;
}

int32_t LanServer::broadcast(NetMessage* message) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    return queueShared(message, false, 0);
}

int32_t LanServer::broadcastExcept(NetMessage* message, int32_t clientId) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    return queueShared(message, true, clientId);
}

void LanServer::deleteConnection(LanServerConnection* c) {
    // Must come before the delete, since it reads the address and flags from the connection.
    connectionEnded(c->peerAddress, c->hasSpoken != 0, c->refusedRequest != 0);
    int32_t id = c->clientId;
    // The slot is cleared only while it still points to this connection, so an id that now belongs
    // to another one is left alone.
    if (id >= 0 && id < tableSize && clientTable[static_cast<size_t>(id)] == c)
        clientTable[static_cast<size_t>(id)] = nullptr;
    connections.erase(std::find(connections.begin(), connections.end(), c));
    c->stopThreads();
    delete c;
}

// Returns the id of a randomly chosen client with received messages, or -1 when there is none, and
// adds ended clients to report. An id can be reported twice over several calls: once when the
// connection is lost, and again after closeClient has moved it to state 2.
int32_t LanServer::pollConnections(std::vector<int32_t>* report) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    readyCount = 0;
    for (size_t i = 0; i < connections.size();) {
        LanServerConnection* c = connections[i];
        int32_t closingState = c->closingState;
        if (c->stopping) {
            ++i;
            continue;
        }
        if (c->state != NET_STATE_NONE) {
            if (closingState == 0 && c->receivedCount() > 0)
                readyTable[static_cast<size_t>(readyCount++)] = c;
            ++i;
            continue;
        }
        // A web visitor's end is not reported; it goes straight to state 3 and is deleted in a
        // later pass.
        if (closingState == 0 && c->httpDetection) {
            c->stopThreads();
            c->closingState = 3;
        } else if (closingState == 0) {
            debug_log_text_int("Lan server - client disconnected. (STATE_NONE) Id:", c->clientId);
            // After this report the entry stays in state 1, keeping its id taken, until
            // closeClient is called for it.
            c->stopThreads();
            c->closingState = 1;
            if (report) report->push_back(c->clientId);
        } else if (closingState == 2) {
            debug_log_text_int("Lan server - client disconnected. (CLOSING_CONNECTION) Id:",
                               c->clientId);
            c->closingState = 3;
            if (report) report->push_back(c->clientId);
        } else if (closingState == 3) {
            deleteConnection(c);
            // The deletion shifted the list, so the scan and the ready list start over. Ids
            // already reported are not added again, because their closingState has moved on.
            readyCount = 0;
            i = 0;
            continue;
        }
        ++i;
    }
    if (readyCount == 0) return -1;
    // Two 15-bit draws form a number from 0 to 1073741823, which the next line scales to the list:
    // 536870912 with three ready clients gives 1.5, so index 1.
    int32_t r = (pv_rand() & 0x7FFF) | ((pv_rand() & 0x7FFF) << 15);
    int32_t index = static_cast<int32_t>(static_cast<double>(r) / 1073741824.0 * readyCount);
    if (index >= readyCount) index = readyCount - 1;
    return readyTable[static_cast<size_t>(index)]->clientId;
}

// Lets a new connection carry on under an existing client's id. With old id 3 and new id 7, the
// new connection becomes 3 and slot 7 is free again. Both must exist and differ, otherwise nothing
// changes.
bool LanServer::swapConnection(int32_t oldId, int32_t newId) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    LanServerConnection* old = connection(oldId);
    LanServerConnection* fresh = connection(newId);
    if (!old || !fresh || old == fresh) return false;
    debug_log_line("Swapping connection:");
    debug_log_three_ints(oldId, newId, 0);
    fresh->clientId = oldId;
    // Has to run while the old connection still exists, as it is deleted below.
    fresh->takeOver(old);
    clientTable[static_cast<size_t>(oldId)] = fresh;
    clientTable[static_cast<size_t>(newId)] = nullptr;
    connections.erase(std::find(connections.begin(), connections.end(), old));
    // Only the old connection is counted as ended; the new one keeps its own place in its address
    // record.
    connectionEnded(old->peerAddress, old->hasSpoken != 0, old->refusedRequest != 0);
    old->stopThreads();
    delete old;
    return true;
}

// The record belongs to the list and can be deleted by the sweep in connectionEnded, so the
// pointer should not be kept beyond the lock.
NetAttackRecord* LanServer::attackRecord(const char* address) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    for (NetAttackRecord* r : attackRecords)
        if (std::strcmp(r->address, address) == 0) return r;
    return nullptr;
}

bool LanServer::isHttpPeer(const char* address) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    for (NetAttackRecord* r : httpPeers) {
        if (std::strcmp(r->address, address) != 0) continue;
        // For web peers lastCloseTime holds the time of the latest addHttpPeer call. An expired
        // entry is removed on lookup, and the loop is left at once because the list has changed.
        if (millisecond_clock() - r->lastCloseTime <= NET_WEB_PEER_MS) return true;
        removeHttpPeer(address);
        return false;
    }
    return false;
}

void LanServer::addHttpPeer(const char* address) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    if (!address) return;
    NetAttackRecord* found = nullptr;
    for (NetAttackRecord* r : httpPeers)
        if (std::strcmp(r->address, address) == 0) found = r;
    if (!found) {
        found = new NetAttackRecord();
        copy_address(found->address, address);
        httpPeers.push_back(found);
    }
    found->lastCloseTime = millisecond_clock();
}

void LanServer::removeHttpPeer(const char* address) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    if (!address) return;
    for (size_t i = 0; i < httpPeers.size(); ++i) {
        if (std::strcmp(httpPeers[i]->address, address) != 0) continue;
        delete httpPeers[i];
        httpPeers.erase(httpPeers.begin() + static_cast<ptrdiff_t>(i));
        return;
    }
}

// Finds or creates the address record and decides on the attempt. The record is returned even for
// a refusal, so the caller must look at banned; only attempts that pass raise the two counts.
NetAttackRecord* LanServer::registerAttempt(const char* address) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    NetAttackRecord* r = attackRecord(address);
    if (!r) {
        r = new NetAttackRecord();
        copy_address(r->address, address);
        attackRecords.push_back(r);
    }
    int32_t reason = 0;
    NetAttackRecord::Verdict verdict = r->check(attackDetection != 0, millisecond_clock(), &reason);
    // An address recently noted as a web peer is not banned, yet its connections still count and
    // remain subject to the caps.
    if (verdict == NetAttackRecord::BAN && isHttpPeer(address)) verdict = NetAttackRecord::PASS;
    if (verdict == NetAttackRecord::BAN) {
        const char* line = reason == 1   ? "Net Attack BAN (1), IP: "
                           : reason == 2 ? "Net Attack BAN (2), IP: "
                           : reason == 3 ? "Net Attack BAN (3), IP: "
                                         : "Net Attack BAN (?), IP: ";
        debug_log_text_text(line, r->address);
        // The attempt that sets off the ban is itself the first one blocked.
        r->blockedCount = 1;
        r->silentCloses = 0;
        r->banned = 1;
        r->banStart = millisecond_clock();
        copy_address(lastBannedAddress, r->address);
        return r;
    }
    if (verdict == NetAttackRecord::REFUSE) return r;
    ++r->openConnections;
    ++r->silentConnections;
    return r;
}

// Takes an ended connection out of its address record, then now and then lets old suspicion fade
// for all addresses. There is no timer: the fading runs only when a connection ends and more than
// NET_ATTACK_DECAY_MS has passed since the last time.
void LanServer::connectionEnded(const char* address, bool hasSpoken, bool refused) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    uint32_t now = millisecond_clock();
    NetAttackRecord* r = attackRecord(address);
    if (r) {
        if (r->openConnections > 0) --r->openConnections;
        if (!hasSpoken || refused) ++r->silentCloses;
        // For a connection that has spoken, noteSpoken already lowered this count.
        if (!hasSpoken && r->silentConnections > 0) --r->silentConnections;
        if (r->openConnections == 0) r->lastCloseTime = now;
    }
    if (decayedOnce && now - lastDecayTime <= NET_ATTACK_DECAY_MS) return;
    decayedOnce = 1;
    lastDecayTime = now;
    for (size_t i = 0; i < attackRecords.size();) {
        NetAttackRecord* a = attackRecords[i];
        if (a->silentCloses > 0) --a->silentCloses;
        // A banned record is kept however old it is, because deleting it would lift the ban.
        if (a->openConnections == 0 && !a->banned &&
            now - a->lastCloseTime > NET_ATTACK_FORGET_MS) {
            delete a;
            attackRecords.erase(attackRecords.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void LanServer::noteSpoken(int32_t clientId) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    LanServerConnection* c = connection(clientId);
    // Only the first call per connection counts; a second one would take another connection's
    // share off the silent count.
    if (!c || c->hasSpoken) return;
    c->hasSpoken = 1;
    NetAttackRecord* r = attackRecord(c->peerAddress);
    if (r && r->silentConnections > 0) --r->silentConnections;
}

void LanServer::markRegistered(int32_t clientId) {
    std::lock_guard<std::recursive_mutex> hold(tableLock);
    // An id that is unknown or being stopped is ignored.
    LanServerConnection* c = connection(clientId);
    if (c) c->markRegistered();
}
