#pragma once
// The public host list service. HostList is a host's reporter: it registers
// its game, refreshes the entry every 70 s, sends an update within 2 s of a
// change, retries a failed update after 10 s and unregisters when it is
// destroyed. HostListClient fetches the list instead. Both are state
// machines stepped by their owners; neither blocks, and every exchange is
// bounded by the HTTP client's time limit. With no host-list address set
// (the default) neither sends anything.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/http_client.h"
#include "online/network_game_info.h"

enum HostListState : int32_t {
    HOST_LIST_STOPPED = 0,
    HOST_LIST_REGISTER = 1,
    HOST_LIST_REGISTER_CONNECTING = 2,
    HOST_LIST_REGISTER_AWAITING = 3,
    HOST_LIST_UPDATE_CONNECTING = 4,
    HOST_LIST_UPDATE_COMPOSE = 5,
    HOST_LIST_UPDATE_AWAITING = 6,
    HOST_LIST_IDLE = 7,
    HOST_LIST_UNREGISTER = 8,
    HOST_LIST_UNREGISTER_CONNECTING = 9,
    HOST_LIST_UNREGISTER_AWAITING = 10,
    HOST_LIST_FAILED = 11,
    HOST_LIST_REFUSED = 12,
    HOST_LIST_CLIENT_STOPPED = 13,
    HOST_LIST_CLIENT_START = 14,
    HOST_LIST_CLIENT_CONNECTING = 15,
    HOST_LIST_CLIENT_AWAITING = 16,
    HOST_LIST_CLIENT_DONE = 17,
};

// How a reply reads: 1 success, 2 refused by the service, 3 an error.
enum HostListReply : int32_t { HOST_REPLY_OK = 1, HOST_REPLY_REFUSED = 2, HOST_REPLY_ERROR = 3 };

constexpr uint32_t HOST_LIST_REFRESH_MS = 70000;
constexpr uint32_t HOST_LIST_RETRY_MS = 10000;
constexpr uint32_t HOST_LIST_SHORTEST_WAIT_MS = 2000;
extern const char HOST_LIST_VERSION[]; // "v1.9.3 XP"

class HostList {
public:
    HostList();
    // Unregisters a listed entry (stepping until it is answered or its
    // exchange times out) unless the reporter has already stopped.
    virtual ~HostList();
    HostList(const HostList&) = delete;
    HostList& operator=(const HostList&) = delete;

    virtual void step();
    virtual void stop() { state = HOST_LIST_STOPPED; }
    // Takes the adapters' first three IPv4 addresses into the entry; true
    // when any changed.
    bool updateLocalAddresses();
    // Reads a register, update or refresh reply.
    int32_t readReply(const std::string& reply);
    // The register or update form (update false: refresh); false when the
    // service speaks another protocol (the reporter then stops).
    bool composeRequest(const char* operation);
    void composeUnregister();

    std::string statusText;
    std::string infoText;
    NetworkGameInfo entry;
    HttpClient client;
    int32_t state = HOST_LIST_REGISTER;
    int32_t updateFlag = 1;
    // The host's lowest and highest client version texts (may be empty).
    std::string minClientVersion;
    std::string maxClientVersion;

protected:
    // Sets the client's address from the settings; false (logged once) when
    // no host-list address is set.
    bool addressClient();
    // Requests a wait of at least 2 s; a running one is only ever shortened.
    void requestCountdown(uint32_t ms);
    bool countdownOver();
    void removeCountdown() { countdownRunning_ = false; }
    // Steps until the state is one of the given ones, or the end comes.
    void stepUntil(std::initializer_list<int32_t> states,
                   std::chrono::steady_clock::time_point end);

    bool countdownRunning_ = false;
    uint32_t countdownEnd_ = 0;
};

// Reads a list reply in steps, a bounded time each, so that a long list
// (tens of thousands of rows) never holds up a frame: the rows are kept
// (the local-network rows when keepLocal, else the internet rows) in the
// order they came, then sorted by their name key at the end.
class HostListReader {
public:
    HostListReader(const std::string& reply, bool keepLocal);
    ~HostListReader();
    HostListReader(const HostListReader&) = delete;
    HostListReader& operator=(const HostListReader&) = delete;

    // Reads on for about budgetMs; true once the whole reply is read.
    bool step(uint32_t budgetMs);
    // The rows read (the caller owns them then).
    std::vector<NetworkGameInfo*> takeRows();

    std::vector<NetworkGameInfo*> rows; // owned until taken
    bool keepLocal;
    bool ok = false; // a "status=ok" line was read
    bool done = false;

private:
    void readLine(const std::string& key, const std::string& value);
    void finishRow();

    std::string body_;
    size_t at_ = 0;
    NetworkGameInfo* row_ = nullptr;
    bool dropRow_ = false;
    std::string key_, value_;
};

// How long one step of a list read may take: a part of a frame.
constexpr uint32_t HOST_LIST_READ_SLICE_MS = 4;

class HostListClient : public HostList {
public:
    HostListClient();
    ~HostListClient() override;

    void step() override;
    void stop() override;
    void clearHosts();
    // Reads a list reply into hosts at once; true on a "status=ok" line.
    bool readList(const std::string& reply);

    std::vector<NetworkGameInfo*> hosts; // owned, sorted by their name key
    uint8_t keepLocal = 1;

private:
    void startReading(const std::string& reply);
    // One slice of the reading; true once it is over (the state then says
    // how it went).
    bool readingStep(uint32_t budgetMs);

    std::unique_ptr<HostListReader> reader_;
    std::string replyRead_;
};

// Reads the rows of a list reply into rows (added, then all sorted by their
// name key): the local-network rows when keepLocal, else the internet rows;
// a row whose hidden address does not decode to a dotted address is
// dropped. True on a "status=ok" line.
bool host_list_read_rows(const std::string& reply, bool keepLocal,
                         std::vector<NetworkGameInfo*>* rows);

// The records exchange's list fetch has ended (states 11, 13, 17); *error
// is set for a failure.
bool host_list_client_finished(const HostListClient* client, bool* error);
