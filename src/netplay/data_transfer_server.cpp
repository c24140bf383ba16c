#include "netplay/data_transfer_server.h"

DataTransferServer::DataTransferServer() : GameServer(false, false) {
    // The base constructor filled the game host's table.
    registerHandlers();
}

void DataTransferServer::registerHandlers() {
    for (Handler& h : handlers_)
        h = nullptr;
}
