#pragma once
// The service locators asked at start-up: two requests, to the locator host
// and to its fallback address, for the host that serves the host list now.
// The first that answers decides; the start screen polls them for at most
// five seconds, then the answer is applied to the settings' service
// addresses and both are deleted. With neither locator address set (the
// default) nothing is asked.

#include <cstdint>
#include <string>

class HttpClient;

enum ServiceLocatorState : int32_t {
    LOCATOR_START = 0,
    LOCATOR_CONNECTING = 1,
    LOCATOR_AWAITING = 2,
    LOCATOR_SUCCEEDED = 3,
    LOCATOR_FAILED = 4,
};

constexpr uint32_t SERVICE_LOCATOR_LIMIT_MS = 5000;
extern const char SERVICE_LOCATOR_TARGET[]; // "/provetrki2/VT_hostlist/VT_hostlist.php"

class ServiceLocator {
public:
    ServiceLocator();
    ~ServiceLocator();
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    // One step of the exchange; true once it has finished (state 3 or 4).
    bool step();
    // Reads a reply: true when it names a host, port, page and protocol,
    // with the host a host name or dotted address and the port 1..65535.
    bool readReply(const std::string& reply);

    std::string statusText;
    HttpClient* client = nullptr;
    int32_t state = LOCATOR_FAILED;
    uint8_t invalid = 0;
    std::string host;
    int32_t port = 0;
    std::string page;
    std::string secureHost;
};

// The two locators (null where none was made) and their fixed addresses.
extern ServiceLocator* g_serviceLocators[2];

void service_locator_start();
// True when both have finished (or none was made), or the time is up.
bool service_locator_poll();
// Logs each locator's outcome, applies the first success and deletes both.
void service_locator_finish();

// A host name (letters, digits, "-" and "." in labels) or a dotted IPv4
// address, at most 199 characters.
bool service_host_name_valid(const std::string& host);
