/*
 * Overrides service addresses and the proxy from a text of key = value lines. The file reader
 * loads the whole file and hands it to the text reader, which resets the proxy, cuts the text into
 * lines and passes each to apply_line. That looks the key up in kKeys and writes through the row's
 * member pointer. Outside the proxy, a field whose key does not appear keeps its value; when a key
 * is repeated, the last usable line wins.
 */
#include "core/net_host_address.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/debug_log.h"
#include "core/folders.h"
#include "core/text_utils.h"

const char NET_HOST_ADDRESS_FILE[] = "data\\NetHostAddress.dat";

namespace {

constexpr int kValueWidth = SERVICE_TEXT_SIZE - 1;
constexpr char kLogPrefix[] = "NetHostAddress.dat -> ";

using TextField = char (ServiceAddresses::*)[SERVICE_TEXT_SIZE];
using PortField = int32_t ServiceAddresses::*;

// One key of the file: a text or a port of the addresses.
struct AddressKey {
    const char* name;
    // Exactly one of text and port is set in each row; apply_line tests text and otherwise uses
    // port unchecked.
    TextField text;
    PortField port;
    bool secret;
};

const AddressKey kKeys[] = {
    {"NetHost", &ServiceAddresses::netHost, nullptr, false},
    {"NetHostPort", nullptr, &ServiceAddresses::netHostPort, false},
    {"NetHostPage", &ServiceAddresses::netHostPage, nullptr, false},
    {"NetRecordsPage", &ServiceAddresses::netRecordsPage, nullptr, false},
    {"NetRecordsPort", nullptr, &ServiceAddresses::netRecordsPort, false},
    {"NetReportHost", &ServiceAddresses::netReportHost, nullptr, false},
    {"NetReportPage", &ServiceAddresses::netReportPage, nullptr, false},
    {"NetReportPort", nullptr, &ServiceAddresses::netReportPort, false},
    {"NetStatsHost", &ServiceAddresses::netStatsHost, nullptr, false},
    {"NetStatsPort", nullptr, &ServiceAddresses::netStatsPort, false},
    {"NetLocatorHost", &ServiceAddresses::netLocatorHost, nullptr, false},
    {"NetLocatorAddress", &ServiceAddresses::netLocatorAddress, nullptr, false},
    {"NetLocatorPort", nullptr, &ServiceAddresses::netLocatorPort, false},
    {"NetProxy", &ServiceAddresses::netProxy, nullptr, false},
    {"NetProxyPort", nullptr, &ServiceAddresses::netProxyPort, false},
    {"NetProxyUser", &ServiceAddresses::netProxyUser, nullptr, true},
    {"NetProxyPassword", &ServiceAddresses::netProxyPassword, nullptr, true},
};

// A port is a plain decimal number 1..65535; anything else is no port.
bool parse_port(const char* text, int32_t* port) {
    // Requiring a digit first shuts out the blanks and signs strtol would accept, as in "+80". The
    // *end test then rejects "80x", and a number too big for long comes back as LONG_MAX, which
    // fails the range test.
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end || value < 1 || value > 65535) return false;
    *port = static_cast<int32_t>(value);
    return true;
}

void apply_line(char* line, ServiceAddresses* addresses) {
    char key[SERVICE_TEXT_SIZE];
    char value[SERVICE_TEXT_SIZE];
    if (!text_split_key_value(line, key, value, kValueWidth, '=')) return;
    for (const AddressKey& k : kKeys) {
        if (!text_equals_ignore_case(key, k.name)) continue;
        if (k.text) {
            char* field = addresses->*k.text;
            // value is as large as the field, so the text fits with its terminator.
            std::memcpy(field, value, std::strlen(value) + 1);
            if (k.secret)
                debug_log_text_text(kLogPrefix, k.name);
            else
                debug_log_text_text(kLogPrefix, (std::string(k.name) + " = " + value).c_str());
        } else {
            int32_t port = 0;
            // A bad port such as 70000 leaves the field as it was and logs nothing.
            if (!parse_port(value, &port)) return;
            addresses->*k.port = port;
            debug_log_text_text(kLogPrefix, (std::string(k.name) + " = " + value).c_str());
        }
        return;
    }
}

} // namespace

void net_host_address_read_text(const char* text, size_t length, ServiceAddresses* addresses) {
    if (!addresses) return;
    // Reset before the null test, so even a null text clears the proxy; otherwise one from an
    // earlier read would outlive its removal from the file.
    addresses->netProxy[0] = 0;
    addresses->netProxyUser[0] = 0;
    // Clears the whole buffer, as a zero first byte alone would leave the rest of an old password
    // in memory.
    std::memset(addresses->netProxyPassword, 0, sizeof addresses->netProxyPassword);
    addresses->netProxyPort = SERVICE_DEFAULT_PORT;
    if (!text) return;

    char line[NET_HOST_ADDRESS_LINE_SIZE];
    size_t pos = 0;
    while (pos < length) {
        // One line; only its first 499 characters count, the rest of an
        // over-long line is dropped rather than read as a line of its own.
        size_t n = 0;
        while (pos < length && text[pos] != '\n' && text[pos] != '\r') {
            if (n < sizeof line - 1) line[n++] = text[pos];
            ++pos;
        }
        line[n] = 0;
        // Skipping "\r" and then "\n" makes "\r\n" one line end.
        if (pos < length && text[pos] == '\r') ++pos;
        if (pos < length && text[pos] == '\n') ++pos;
        apply_line(line, addresses);
    }
    std::memset(line, 0, sizeof line);
}

bool net_host_address_read_file(const char* path, ServiceAddresses* addresses) {
    if (!path || !addresses) return false;
    FILE* file = file_open(path, "rt");
    if (!file) return false;
    std::string text;
    char chunk[4096];
    size_t got;
    // Gathering every chunk first keeps a line that straddles two reads in one piece.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    file_close(file);
    net_host_address_read_text(text.data(), text.size(), addresses);
    return true;
}
