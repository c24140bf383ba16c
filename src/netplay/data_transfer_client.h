#pragma once
// The records exchange's receiving side: a game client (protocol level 150,
// no fallback to older levels) that asks the exporter for the file's size and
// description and then for the file piece by piece.
//
// Every answer is checked before it is taken: a file of 1 byte to
// DATA_TRANSFER_FILE_MAX, the same size in every answer, only the piece
// asked for, and 0 < d <= FILE_CHUNK_MAX inside the frame. Anything else
// fails the transfer (state 4) and frees what was received.

#include <cstdint>
#include <vector>

#include "netplay/game_client.h"

enum DataTransferClientState : int32_t {
    TRANSFER_CLIENT_IDLE = 0,
    TRANSFER_CLIENT_READY = 1,
    TRANSFER_CLIENT_RECEIVING = 2,
    TRANSFER_CLIENT_COMPLETE = 3,
    TRANSFER_CLIENT_FAILED = 4,
};

class DataTransferClient : public GameClient {
public:
    DataTransferClient();

    // The game client's step, except that a lost exporter is not
    // reconnected: the exchange ends there.
    int update() override;
    void registerHandlers() override;

    // Sends FILE_CHUNK_REQ for the piece at offset (-1: the size and the
    // description) and waits for that answer (state 2).
    void requestChunk(int32_t fileIndex, int32_t offset);
    // Received × 100 / size, rounded; 0 before the size is known.
    int32_t progressPercent() const;
    // FILE_CHUNK_RESP (70).
    void handleFileChunk(NetMessage* message);

    int32_t transferState = TRANSFER_CLIENT_IDLE;
    int32_t fileSize = 0;
    int32_t received = 0;
    std::vector<uint8_t> file;
    std::vector<uint8_t> description;
    // The exporter answered the registration without letting this client in.
    uint8_t refused = 0;

protected:
    void handleRegisterResp(NetMessage* message);
    void handleChallengeReq(NetMessage* message);
    void ignore(NetMessage*) {}

private:
    void fail();

    int32_t askedOffset_ = 0;
    uint8_t asked_ = 0;
};
