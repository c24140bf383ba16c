#pragma once
// The addresses of the web services (host list, records server, error
// reports) and the proxy they are reached through, and the optional file
// data\NetHostAddress.dat in the installation folder that overrides them.
//
// The built-in host names are empty: with no address set by the user the
// game contacts no service off this machine. Only a NetHostAddress.dat the
// user puts there (or a service host the user chooses) sets them.
//
// NetHostAddress.dat: text lines "key = value" (or "key=value"); keys, any
// case: NetHost, NetHostPort, NetHostPage, NetRecordsPage, NetRecordsPort,
// NetReportHost, NetReportPage, NetReportPort, NetLocatorHost,
// NetLocatorAddress, NetLocatorPort, NetProxy, NetProxyPort,
// NetProxyUser, NetProxyPassword. Texts up to 199 characters, ports decimal.
// Other keys, lines without "=" and the part of a line past 499 characters
// are ignored. The proxy password is never written to the debug log.

#include <cstddef>
#include <cstdint>

#include "core/dyn_string.h"

constexpr int SERVICE_TEXT_SIZE = 200; // 199 characters and a terminator
constexpr int SERVICE_DEFAULT_PORT = 80;
constexpr int SERVICE_SECURE_PORT = 443;
constexpr int NET_HOST_ADDRESS_LINE_SIZE = 500; // lines of up to 499 characters
extern const char NET_HOST_ADDRESS_FILE[];      // "data\NetHostAddress.dat"

struct ServiceAddresses {
    // Host list.
    char netHost[SERVICE_TEXT_SIZE] = "";
    int32_t netHostPort = SERVICE_DEFAULT_PORT;
    char netHostPage[SERVICE_TEXT_SIZE] = "";
    // Records server, on a host text of its own.
    char netRecordsHost[SERVICE_TEXT_SIZE] = "";
    int32_t netRecordsPort = SERVICE_DEFAULT_PORT;
    char netRecordsPage[SERVICE_TEXT_SIZE] = "";
    // Error reports.
    char netReportHost[SERVICE_TEXT_SIZE] = "";
    int32_t netReportPort = SERVICE_DEFAULT_PORT;
    char netReportPage[SERVICE_TEXT_SIZE] = "";
    // Play statistics; an empty host (the default) sends none.
    char netStatsHost[SERVICE_TEXT_SIZE] = "";
    int32_t netStatsPort = 8008;
    // Second host-list address.
    char netHost2[SERVICE_TEXT_SIZE] = "";
    int32_t netHost2Port = SERVICE_DEFAULT_PORT;
    char netHost2Page[SERVICE_TEXT_SIZE] = "";
    // Secure (port 443) host-list and records endpoints.
    char secureNetHost[SERVICE_TEXT_SIZE] = "";
    int32_t secureNetHostPort = 0;
    char secureNetHostPage[SERVICE_TEXT_SIZE] = "";
    char secureRecordsHost[SERVICE_TEXT_SIZE] = "";
    int32_t secureRecordsPort = 0;
    char secureRecordsPage[SERVICE_TEXT_SIZE] = "";
    // Proxy; an empty host means none.
    char netProxy[SERVICE_TEXT_SIZE] = "";
    int32_t netProxyPort = SERVICE_DEFAULT_PORT;
    char netProxyUser[SERVICE_TEXT_SIZE] = "";
    char netProxyPassword[SERVICE_TEXT_SIZE] = ""; // a secret: never logged or shown
    // The service locators asked at start-up: a host name and a dotted
    // fallback address on one port. Both empty (the default): nothing is
    // looked up.
    char netLocatorHost[SERVICE_TEXT_SIZE] = "";
    char netLocatorAddress[SERVICE_TEXT_SIZE] = "";
    int32_t netLocatorPort = SERVICE_DEFAULT_PORT;
    // The service host and page chosen by the service locator.
    DynString serviceHost;
    DynString servicePage;
    uint8_t serviceLocated = 0;
    // The services' protocol number a host-list answer named; while it is not
    // 0 this program's requests are of an older form and go out empty.
    int32_t serviceProtocol = 0;
};

// Reads a NetHostAddress.dat at path into addresses. False, with nothing
// changed, when the file cannot be opened. Otherwise the proxy is reset
// first (no host, user or password, port 80), every known key found
// overrides its value, and true is returned. Each value taken is logged by
// key; the proxy user and password only as their keys.
bool net_host_address_read_file(const char* path, ServiceAddresses* addresses);

// The same over the text of such a file (lines end in "\n", "\r\n" or "\r").
void net_host_address_read_text(const char* text, size_t length, ServiceAddresses* addresses);
