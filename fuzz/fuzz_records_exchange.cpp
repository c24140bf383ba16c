// Fuzzes what the records exchange reads from the other machine. The first
// input byte picks what the rest is:
//   0  answers to the receiving client, each a 2-byte length and that many
//      payload bytes behind the header, after a size request
//   1  one piece request to the exporter's file server from a registered
//      receiver (the body behind the header)
//   2  a discovery answer
// Besides crashes it traps on broken promises: a client that takes more
// bytes than the size it was told or keeps a file after failing, a discovery
// answer with a port or name outside its limits.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/timer.h"
#include "fuzz_data_home.h"
#include "host/game_client_info.h"
#include "net/messages/file_chunk_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "net/records_discovery.h"
#include "netplay/data_transfer_client.h"
#include "netplay/data_transfer_server.h"

namespace {

NetMessage* with_header(uint16_t id, const uint8_t* body, size_t n) {
    auto* m = new NetMessage(static_cast<int32_t>(8 + n));
    std::memset(m->payload(), 0, 8);
    m->payload()[0] = static_cast<uint8_t>(id);
    m->payload()[1] = static_cast<uint8_t>(id >> 8);
    if (n) std::memcpy(m->payload() + 8, body, n);
    return m;
}

void fuzz_client(const uint8_t* data, size_t size) {
    DataTransferClient client;
    client.requestChunk(0, -1);
    while (size >= 2) {
        const size_t n = std::min<size_t>(data[0] | data[1] << 8, size - 2);
        NetMessage* m = with_header(FILE_CHUNK_RESP, data + 2, n);
        client.handleFileChunk(m);
        delete m;
        data += 2 + n;
        size -= 2 + n;
        if (client.received < 0 || client.received > client.fileSize ||
            static_cast<int64_t>(client.file.size()) > DATA_TRANSFER_FILE_MAX)
            __builtin_trap();
        if (client.transferState == TRANSFER_CLIENT_FAILED && !client.file.empty())
            __builtin_trap();
    }
}

void fuzz_server(const uint8_t* data, size_t size) {
    static DataTransferServer* server = [] {
        auto* s = new DataTransferServer();
        const std::string path = fuzz_scratch_folder("records_exchange") + "/served.dat";
        std::vector<uint8_t> bytes(40000, 7);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
        std::fclose(f);
        const uint8_t description[4] = {2, 0, 0, 0};
        if (!s->setFile(path.c_str(), description, sizeof description)) std::abort();
        return s;
    }();
    static GameClientInfo receiver(1, g_realTimer, g_gameTimer);
    receiver.slot = 1;
    receiver.connectionId = 5;
    NetMessage* m = with_header(FILE_CHUNK_REQ, data, size);
    server->handleFileChunkReq(&receiver, m);
    delete m;
}

void fuzz_answer(const uint8_t* data, size_t size) {
    RecordsExporterAnswer a;
    if (!records_answer_read(data, size, &a)) return;
    if (a.port < 1 || a.port > 65535 || a.name.size() > RECORDS_EXPORTER_NAME_MAX) __builtin_trap();
    const std::vector<uint8_t> back = records_answer_write(a.port, a.name.c_str());
    if (back.size() != size || std::memcmp(back.data(), data, size) != 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        fuzz_data_home();
        g_realTimer = new Timer();
        g_gameTimer = new Timer();
        ready = true;
    }
    if (size < 1) return 0;
    switch (data[0] % 3) {
    case 0:
        fuzz_client(data + 1, size - 1);
        break;
    case 1:
        fuzz_server(data + 1, size - 1);
        break;
    default:
        fuzz_answer(data + 1, size - 1);
        break;
    }
    return 0;
}
