/*
 * Serves one file held in memory to receivers that the exporting player has confirmed. startExport
 * opens the TCP port and the discovery socket, and update() runs the host step, answers probes and
 * forgets receivers whose connection is gone. A registration from an unknown connection is parked
 * in receivers_; pendingReceiver shows the oldest one, and confirmReceiver either passes the held
 * request to the ordinary registration or refuses it. A registered receiver then draws the file
 * through handleFileChunkReq, which keeps no position of its own, as each request names its
 * offset.
 */
#include "netplay/data_transfer_server.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "core/debug_log.h"
#include "core/folders.h"
#include "host/game_client_info.h"
#include "net/lan_server.h"
#include "net/messages/connection_messages.h"
#include "net/messages/file_chunk_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/host_message.h"
#include "platform/net/socket.h"

uint32_t g_dataTransferBindAddress = platform::IPV4_ANY;

namespace {

// A peer's dotted address as a number; false for anything else.
bool dotted_ipv4(const char* text, uint32_t* out) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    char rest = 0;
    if (std::sscanf(text, "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &rest) != 4 || a > 255 || b > 255 ||
        c > 255 || d > 255)
        return false;
    *out = a << 24 | b << 16 | c << 8 | d;
    return true;
}

} // namespace

DataTransferServer::DataTransferServer() : GameServer(false, false, false) {
    protocolLevel = DATA_TRANSFER_PROTOCOL;
    // The base constructor filled the game host's table.
    registerHandlers();
}

DataTransferServer::~DataTransferServer() {
    // The held registration copies belong to receivers_; those still waiting at the end are
    // released here.
    for (Receiver& r : receivers_)
        NetMessage::release(r.request);
}

void DataTransferServer::registerHandlers() {
    // What the base table held is dropped, so an id not set below has no handler on this server.
    for (Handler& h : handlers_)
        h = nullptr;
    handlers_[ACK_MSG_ID] = &DataTransferServer::handleAck;
    handlers_[PING_RESP] = &DataTransferServer::handlePingResp;
    // Registration passes the confirmation gate first; the ordinary handleRegisterReq is reached
    // from there or from confirmReceiver.
    handlers_[REGISTER_REQ] = static_cast<Handler>(&DataTransferServer::handleReceiverRegisterReq);
    handlers_[UNREGISTER_REQ] = &DataTransferServer::handleUnregisterReq;
    handlers_[GOODBYE_REQ] = &DataTransferServer::handleGoodbyeReq;
    handlers_[CHALLENGE_RESP] = &DataTransferServer::handleChallengeResp;
    handlers_[RECONNECT_REQ] = &DataTransferServer::handleReconnectReq;
    handlers_[FILE_CHUNK_REQ] = static_cast<Handler>(&DataTransferServer::handleFileChunkReq);
}

void DataTransferServer::startExport(const char* exporterName) {
    exporterName_ = exporterName ? exporterName : "";
    lanServer()->bindAddress = g_dataTransferBindAddress;
    start();
    // A discovery failure does not stop the export here. It is kept in discoveryFailed_, and
    // listening() then reports -1 even if the TCP port is open.
    discoveryFailed_ = discovery_.open(g_dataTransferBindAddress, getPort()) ? 0 : 1;
    if (discoveryFailed_) debug_log_text_int("Records export: discovery port not open:", getPort());
}

int32_t DataTransferServer::listening() {
    // Read once, so that the failure tests and the listening test below judge the same state.
    const int32_t lan = lanServer()->state.load();
    if (discoveryFailed_ || lan == LAN_SERVER_BIND_FAILED || lan == LAN_SERVER_SOCKET_FAILED ||
        lan == LAN_SERVER_ACCEPT_FAILED)
        return -1;
    return lan == LAN_SERVER_LISTENING && discovery_.isOpen() ? 1 : 0;
}

int DataTransferServer::update() {
    GameServer::update();
    // Probes are answered only while the TCP port listens, because the answer is given the port
    // actually bound.
    if (lanServer()->state.load() == LAN_SERVER_LISTENING)
        discovery_.poll(lanServer()->boundPort.load(), exporterName_.c_str());
    dropGoneReceivers();
    return 0;
}

bool DataTransferServer::setFile(const char* path, const uint8_t* description, size_t length) {
    protocolLevel = DATA_TRANSFER_PROTOCOL;
    // The previous file goes first, so a failed read leaves size 0 and handleFileChunkReq answers
    // requests with a refusal instead of old data.
    file_.clear();
    description_.clear();
    std::vector<uint8_t> bytes;
    // An empty file counts as unreadable: size 0 is the refusal on the wire, and the receiver
    // takes sizes from 1 up.
    if (!path || !file_read_all(path, DATA_TRANSFER_FILE_MAX, &bytes) || bytes.empty()) {
        debug_log_text_text("Records export: cannot read ", path ? path : "");
        return false;
    }
    file_ = std::move(bytes);
    if (description && length) description_.assign(description, description + length);
    return true;
}

// ---- receivers

DataTransferServer::Receiver* DataTransferServer::receiverOf(int32_t connectionId) {
    // The result points into the vector, so it holds only until receivers_ next grows or loses an
    // entry.
    for (Receiver& r : receivers_)
        if (r.connectionId == connectionId) return &r;
    return nullptr;
}

void DataTransferServer::refuse(int32_t connectionId) {
    RegisterResponse response;
    // The importer treats any type but REGISTER_OK as a refusal and sets its refused flag. The
    // message goes out by connection id, since a refused peer has no GameClientInfo.
    response.type = REGISTER_FULL;
    response.flag = 1;
    NetMessage* m = host_message(register_response_write(response));
    NetMessage::setChecksum(m);
    lanServer()->sendTo(connectionId, m, false);
}

void DataTransferServer::dropGoneReceivers() {
    // Held over the whole sweep, so that the lookups see one state of the connection table.
    std::lock_guard<std::recursive_mutex> hold(lanServer()->tableLock);
    for (auto it = receivers_.begin(); it != receivers_.end();) {
        // Entries go whatever their verdict. A receiver that was let in and connects anew has to
        // be confirmed again.
        if (lanServer()->connection(it->connectionId)) {
            ++it;
            continue;
        }
        NetMessage::release(it->request);
        it = receivers_.erase(it);
    }
}

// REGISTER_REQ (12), the layout in connection_messages.h. A connection that
// has not been confirmed yet waits with its request; a confirmed one
// registers as with any host.
void DataTransferServer::handleReceiverRegisterReq(GameClientInfo* sender, NetMessage* message) {
    Receiver* known = receiverOf(message->clientId);
    // Three cases skip the gate: a sender already known to the host, a message that carries a
    // client index, and a connection the player has let in.
    if (sender || message->clientIndex() != 0 || (known && known->verdict > 0)) {
        handleRegisterReq(sender, message);
        return;
    }
    // A refused receiver that asks again is turned away without troubling the player a second
    // time.
    if (known && known->verdict < 0) {
        refuse(message->clientId);
        return;
    }
    RegisterRequest request;
    // Parsed before anything is stored, so a malformed request never shows up as a waiting
    // receiver.
    if (register_request_read(message->payload(), static_cast<size_t>(message->payloadLength),
                              &request) != MESSAGE_OK) {
        debug_log_line("Invalid REGISTER_REQ");
        return;
    }
    if (!known) {
        char address[16] = {};
        lanServer()->peerAddress(message->clientId, address);
        // The records go to the local network only: nobody else is asked about.
        uint32_t number = 0;
        // The address is checked only when the entry is created. A peer refused here gets no
        // entry, so its next request is checked afresh.
        if (!dotted_ipv4(address, &number) || !ipv4_is_local_network(number)) {
            debug_log_text_text("Records export: receiver outside the local network refused: ",
                                address);
            refuse(message->clientId);
            return;
        }
        receivers_.push_back(Receiver());
        known = &receivers_.back();
        known->connectionId = message->clientId;
        known->address = address;
        debug_log_text_text("Records export: receiver waits for confirmation: ", address);
    }
    char name[sizeof request.name];
    name_field_copy(name, sizeof name, reinterpret_cast<const uint8_t*>(request.name),
                    sizeof request.name);
    known->name = name;
    // A repeated request replaces the held one, so the latest name and data count, while the
    // receiver keeps its place in the queue.
    NetMessage::release(known->request);
    // The copy has to outlive this call, as the player may answer much later. Its clientId is set
    // because refuse() and the registration need to know the connection.
    known->request = message->copy();
    known->request->clientId = message->clientId;
}

bool DataTransferServer::pendingReceiver(std::string* name, std::string* address) const {
    for (const Receiver& r : receivers_) {
        // Entries are appended on arrival, so the first match is the oldest. confirmReceiver uses
        // the same test and therefore answers the receiver shown here, unless that one has left in
        // between.
        if (r.verdict != 0 || !r.request) continue;
        if (name) *name = r.name;
        if (address) *address = r.address;
        return true;
    }
    return false;
}

void DataTransferServer::confirmReceiver(bool allow) {
    for (Receiver& r : receivers_) {
        if (r.verdict != 0 || !r.request) continue;
        r.verdict = allow ? 1 : -1;
        NetMessage* request = r.request;
        // The entry gives up the request before it is used, so that neither dropGoneReceivers nor
        // the destructor can release it a second time.
        r.request = nullptr;
        debug_log_text_text(allow ? "Records export: receiver let in: "
                                  : "Records export: receiver refused: ",
                            r.address.c_str());
        if (allow)
            handleRegisterReq(nullptr, request);
        else
            refuse(request->clientId);
        NetMessage::release(request);
        // One call answers one receiver; others keep waiting for their own confirmation.
        return;
    }
}

// ---- the file

// FILE_CHUNK_REQ (69), the layout in file_chunk_messages.h. A request that
// cannot be served (another file, an offset outside the file) is answered
// with size 0, so the receiver stops at once instead of waiting.
void DataTransferServer::handleFileChunkReq(GameClientInfo* sender, NetMessage* message) {
    FileChunkRequest request;
    // An unregistered or unreadable request gets no answer at all, unlike one that is readable but
    // cannot be served.
    if (!sender ||
        file_chunk_request_read(message->payload(), static_cast<size_t>(message->payloadLength),
                                &request) != MESSAGE_OK)
        return;
    const int64_t size = static_cast<int64_t>(file_.size());
    std::vector<uint8_t> answer;
    if (request.fileIndex != 0 || size == 0 || request.offset >= size) {
        transferState = TRANSFER_SERVER_FAILED;
        answer = file_chunk_response_write(request.fileIndex, 0, request.offset, nullptr, 0);
    } else if (request.offset < 0) {
        // Offset -1 is echoed back, which is how the receiver tells a description from file data.
        // transferState stays as it is.
        answer = file_chunk_response_write(0, static_cast<int32_t>(size), -1, description_.data(),
                                           description_.size());
    } else {
        // Raised to at least 1, because the receiver rejects an empty piece. With size 10, offset
        // 8 and wanted 2, d is 2 and 8 + 2 = 10 marks the end.
        const int64_t wanted = std::clamp<int64_t>(request.wanted, 1, FILE_CHUNK_MAX);
        const int64_t d = std::min<int64_t>(size - request.offset, wanted);
        answer = file_chunk_response_write(0, static_cast<int32_t>(size), request.offset,
                                           file_.data() + request.offset, static_cast<size_t>(d));
        // Tells that the last piece was handed over for sending, not that it arrived. A later
        // request for an earlier offset sets the state back to sending.
        transferState =
            request.offset + d == size ? TRANSFER_SERVER_ALL_SENT : TRANSFER_SERVER_SENDING;
    }
    sendToClient(sender, host_message(answer), false);
}
