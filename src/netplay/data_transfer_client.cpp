/*
 * Fetches one file from an exporting host, one request at a time. An accepted registration and
 * then an answered challenge bring the transfer to ready, and a requestChunk call with offset -1
 * starts it. From there handleFileChunk drives the exchange itself: it checks an answer, stores it
 * and asks for the next offset until received equals fileSize. asked_ and askedOffset_ tie an
 * answer to its request, and a mismatch ends in fail().
 */
#include "netplay/data_transfer_client.h"

#include <cstring>

#include "core/debug_log.h"
#include "net/messages/connection_messages.h"
#include "net/messages/file_chunk_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "net/tcp_client.h"
#include "netplay/data_transfer_server.h"

DataTransferClient::DataTransferClient() {
    protocolLevel = DATA_TRANSFER_PROTOCOL;
    setName("Rec Import");
    // The base constructor filled the game client's table.
    registerHandlers();
}

void DataTransferClient::registerHandlers() {
    // Drops the lobby and game handlers that the base constructor entered. No reconnect answer is
    // listed below, because update() ends the session where the base class would reconnect.
    for (Handler& h : handlers_)
        h = nullptr;
    handlers_[ACK_MSG_ID] = &DataTransferClient::onAck;
    handlers_[PING_REQ] = &DataTransferClient::onPingRequest;
    handlers_[PING_RESP] = &DataTransferClient::onPingResponse;
    handlers_[REGISTER_RESP] = static_cast<Handler>(&DataTransferClient::handleRegisterResp);
    handlers_[UNREGISTER_RESP] = &DataTransferClient::onUnregisterResponse;
    handlers_[GOODBYE_RESP] = &DataTransferClient::onGoodbye;
    handlers_[HOST_CLOSING_MSG] = &DataTransferClient::onHostClosing;
    handlers_[CHALLENGE_REQ] = static_cast<Handler>(&DataTransferClient::handleChallengeReq);
    // The entry keeps receive() from logging the id as invalid, while the base handler, which
    // writes the host into the favourites, does not run.
    handlers_[HOST_STATUS_MSG] = static_cast<Handler>(&DataTransferClient::ignore);
    handlers_[FILE_CHUNK_RESP] = static_cast<Handler>(&DataTransferClient::handleFileChunk);
}

int DataTransferClient::update() {
    // Must come before the base step, which would call reconnect() for a connected client whose
    // link is gone.
    if (connectionState == GAME_CLIENT_CONNECTED && active_->state() == NET_STATE_NONE) {
        setState(GAME_CLIENT_DISCONNECTED);
        return 0;
    }
    return GameClient::update();
}

void DataTransferClient::requestChunk(int32_t fileIndex, int32_t offset) {
    FileChunkRequest request;
    request.fileIndex = fileIndex;
    request.offset = offset;
    request.wanted = FILE_CHUNK_MAX;
    // Noted before sending, since handleFileChunk refuses an answer with another offset.
    askedOffset_ = offset;
    asked_ = 1;
    transferState = TRANSFER_CLIENT_RECEIVING;
    send(message_of(file_chunk_request_write(request)));
}

int32_t DataTransferClient::progressPercent() const {
    if (fileSize <= 0) return 0;
    // Half the size is added to round: 2 of 3 bytes give (200 + 1) / 3 = 67. The product is
    // 64-bit, because 64 MiB times 100 does not fit in 32 bits.
    return static_cast<int32_t>((static_cast<int64_t>(received) * 100 + fileSize / 2) / fileSize);
}

void DataTransferClient::fail() {
    transferState = TRANSFER_CLIENT_FAILED;
    asked_ = 0;
    file.clear();
    // clear() alone would keep the capacity, which can be as large as the whole file.
    file.shrink_to_fit();
    received = 0;
}

// REGISTER_RESP (13): only an accepted registration counts; any other answer
// ends the exchange (no fallback to older protocol levels).
void DataTransferClient::handleRegisterResp(NetMessage* message) {
    RegisterResponse r;
    if (register_response_read(message->payload(), static_cast<size_t>(message->payloadLength),
                               &r) != MESSAGE_OK)
        return;
    // The base handler also resends or lowers the protocol level on some answers, so it sees
    // accepted ones only.
    if (r.type == REGISTER_OK) {
        onRegisterResponse(message);
        return;
    }
    registrationAnswered = 1;
    lastRegisterType = static_cast<int32_t>(r.type);
    refused = 1;
    setState(GAME_CLIENT_REGISTERING);
}

// CHALLENGE_REQ (21): answered as by any client; the transfer may begin.
void DataTransferClient::handleChallengeReq(NetMessage* message) {
    onChallenge(message);
    // A further challenge must not set a running or finished transfer back to ready.
    if (transferState == TRANSFER_CLIENT_IDLE) transferState = TRANSFER_CLIENT_READY;
}

// FILE_CHUNK_RESP (70), the layout in file_chunk_messages.h.
void DataTransferClient::handleFileChunk(NetMessage* message) {
    FileChunkResponse r;
    if (!asked_) {
        // A piece nobody asked for.
        if (transferState != TRANSFER_CLIENT_COMPLETE && transferState != TRANSFER_CLIENT_FAILED)
            fail();
        return;
    }
    if (file_chunk_response_read(message->payload(), static_cast<size_t>(message->payloadLength),
                                 &r) != MESSAGE_OK ||
        r.fileIndex != 0 || r.fileSize < 1 || r.fileSize > DATA_TRANSFER_FILE_MAX ||
        (fileSize != 0 && r.fileSize != fileSize) || r.offset != askedOffset_) {
        debug_log_line("Records import: unusable file piece");
        fail();
        return;
    }
    asked_ = 0;
    if (fileSize == 0) {
        fileSize = r.fileSize;
        // Sized once, after the limit check above; later pieces are copied into place.
        file.assign(static_cast<size_t>(fileSize), 0);
    }
    if (r.offset < 0) {
        description.assign(r.data.data, r.data.data + r.data.size);
    } else {
        // With 8 of 10 bytes received, a piece of 3 gives end 11 and is refused before the copy.
        const int64_t end = static_cast<int64_t>(r.offset) + static_cast<int64_t>(r.data.size);
        if (r.data.size == 0 || r.data.size > static_cast<size_t>(FILE_CHUNK_MAX) ||
            r.offset != received || end > fileSize) {
            debug_log_line("Records import: unusable file piece");
            fail();
            return;
        }
        std::memcpy(file.data() + r.offset, r.data.data, r.data.size);
        received = static_cast<int32_t>(end);
    }
    // The size is at least 1, so a description that arrives with nothing received leads to a
    // request for offset 0.
    if (received == fileSize)
        transferState = TRANSFER_CLIENT_COMPLETE;
    else
        requestChunk(0, received);
}
