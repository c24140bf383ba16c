#pragma once
// The records exchange's file server: a game host without web server and
// daily records that serves one file (records.dat) and its description in
// pieces to a receiver on the local network. Its lobby operations do nothing
// and it lets every client version in; its protocol level (150) keeps
// ordinary game clients out.
//
// Nobody gets the file unasked: each new receiver's registration waits until
// the exporting player has confirmed it by its name and address, and one
// refused gets a refusal. A UDP socket on the same port answers the
// importers' discovery probes from the local network.

#include <cstdint>
#include <string>
#include <vector>

#include "net/records_discovery.h"
#include "netplay/game_server.h"

constexpr int32_t DATA_TRANSFER_PROTOCOL = 150;
// The largest records file served and taken.
constexpr int64_t DATA_TRANSFER_FILE_MAX = 64ll * 1024 * 1024;

// The address the exporter listens on (TCP and UDP): any by default; tests
// keep it to the loopback address.
extern uint32_t g_dataTransferBindAddress;

enum DataTransferServerState : int32_t {
    TRANSFER_SERVER_IDLE = 0,
    TRANSFER_SERVER_SENDING = 2,
    TRANSFER_SERVER_ALL_SENT = 3,
    TRANSFER_SERVER_FAILED = 4,
};

class DataTransferServer : public GameServer {
public:
    DataTransferServer();
    ~DataTransferServer() override;

    // Opens the listening port and the discovery socket on getPort.
    void startExport(const char* exporterName);
    // The game host's step, then the discovery answers and the receivers
    // whose connection went before they were confirmed.
    int update() override;
    void registerHandlers() override;
    void announceJoin(const char*, GameClientInfo*) override {}
    void announceLeave(const char*, GameClientInfo*) override {}
    void sendHostFlags(GameClientInfo*) override {}
    std::string getMinClientVersion() override { return std::string(); }
    std::string getMaxClientVersion() override { return std::string(); }

    // Reads the whole file (regular files up to DATA_TRANSFER_FILE_MAX) and
    // keeps a copy of the description; false, with nothing to serve, when
    // the file cannot be read.
    bool setFile(const char* path, const uint8_t* description, size_t length);
    int32_t fileSize() const { return static_cast<int32_t>(file_.size()); }

    // 0 while starting, 1 listening and answering probes, -1 when the port
    // or the discovery socket cannot be opened.
    int32_t listening();

    // A receiver that waits for the exporting player's answer: false when none.
    bool pendingReceiver(std::string* name, std::string* address) const;
    // The answer for the oldest waiting receiver: let in (its registration
    // goes on), or refused (it gets a refusal and nothing else).
    void confirmReceiver(bool allow);

    // FILE_CHUNK_REQ (69): served only to registered receivers.
    void handleFileChunkReq(GameClientInfo* sender, NetMessage* message);

    int32_t transferState = TRANSFER_SERVER_IDLE;

protected:
    // REGISTER_REQ (12): held until the receiver is confirmed.
    void handleReceiverRegisterReq(GameClientInfo* sender, NetMessage* message);

private:
    struct Receiver {
        int32_t connectionId = 0;
        std::string name;
        std::string address;
        int32_t verdict = 0;           // 0 waiting, 1 let in, -1 refused
        NetMessage* request = nullptr; // the held registration
    };
    void refuse(int32_t connectionId);
    void dropGoneReceivers();
    Receiver* receiverOf(int32_t connectionId);

    std::vector<uint8_t> file_;
    std::vector<uint8_t> description_;
    std::vector<Receiver> receivers_;
    RecordsDiscoveryAnswerer discovery_;
    std::string exporterName_;
    uint8_t discoveryFailed_ = 0;
};
