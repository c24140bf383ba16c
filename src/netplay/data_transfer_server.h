#pragma once
// The records exchange's file server: a game host without web server and
// daily records, whose lobby operations do nothing and which lets every
// client version in. Its own messages (file chunks) come with the records
// exchange; until then it answers none.

#include "netplay/game_server.h"

class DataTransferServer : public GameServer {
public:
    DataTransferServer();

    void registerHandlers() override;
    void announceJoin(const char*, GameClientInfo*) override {}
    void announceLeave(const char*, GameClientInfo*) override {}
    void sendHostFlags(GameClientInfo*) override {}
    std::string getMinClientVersion() override { return std::string(); }
    std::string getMaxClientVersion() override { return std::string(); }
};
