/*
 * Writes and parses the probe and answer datagrams and runs both ends of the search in polled
 * steps. The importer calls start, then step until the result is no longer SEARCHING; the exporter
 * calls open, then poll again and again. Both ends drop datagrams from senders outside the local
 * network. Times are passed in by the caller, so start and step must be given the same millisecond
 * clock.
 */
#include "net/records_discovery.h"

#include <cstring>

#include "platform/net/socket.h"

std::vector<uint32_t> g_recordsProbeTargets = {0xFFFFFFFFu};

namespace {

constexpr char PROBE[] = "PV2 records?";
constexpr char ANSWER[] = "PV2 records!";
// Leaves out the terminating zero: 13 - 1 = 12. One length serves both texts, so they must stay
// equally long.
constexpr size_t MAGIC = sizeof PROBE - 1;
// The longest valid datagram is an answer of 12 + 3 + 49 = 64 bytes, so an overlong one is not cut
// down to a length the readers accept.
constexpr size_t DATAGRAM_MAX = 512;

} // namespace

std::vector<uint8_t> records_probe_write() {
    return std::vector<uint8_t>(PROBE, PROBE + MAGIC);
}

bool records_probe_read(const uint8_t* data, size_t size) {
    return data && size == MAGIC && std::memcmp(data, PROBE, MAGIC) == 0;
}

std::vector<uint8_t> records_answer_write(int32_t port, const char* name) {
    std::vector<uint8_t> out(ANSWER, ANSWER + MAGIC);
    out.push_back(static_cast<uint8_t>(port));
    out.push_back(static_cast<uint8_t>(port >> 8));
    size_t n = name ? std::strlen(name) : 0;
    // The cut counts bytes, not characters, and keeps the answer within what records_answer_read
    // accepts. A null name is sent as length 0.
    if (n > RECORDS_EXPORTER_NAME_MAX) n = RECORDS_EXPORTER_NAME_MAX;
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), name, name + n);
    return out;
}

bool records_answer_read(const uint8_t* data, size_t size, RecordsExporterAnswer* out) {
    if (!data || !out || size < MAGIC + 3 || std::memcmp(data, ANSWER, MAGIC) != 0) return false;
    const int32_t port = data[MAGIC] | data[MAGIC + 1] << 8;
    const size_t n = data[MAGIC + 2];
    // The size must match exactly: a 5-byte name needs 12 + 3 + 5 = 20 bytes, and 21 are refused.
    // The output is written only after the name has passed as well.
    if (port < 1 || n > RECORDS_EXPORTER_NAME_MAX || size != MAGIC + 3 + n) return false;
    const uint8_t* name = data + MAGIC + 3;
    // Control characters are refused, while bytes from 0x80 up pass, so UTF-8 names get through.
    for (size_t i = 0; i < n; ++i)
        if (name[i] < 0x20 || name[i] == 0x7F) return false;
    out->port = port;
    out->name.assign(reinterpret_cast<const char*>(name), n);
    return true;
}

bool ipv4_is_local_network(uint32_t a) {
    return (a >> 24) == 10 || (a >> 20) == 0xAC1 || (a >> 16) == 0xC0A8 || (a >> 16) == 0xA9FE ||
           (a >> 24) == 127;
}

// ---- the exporter's answers

bool RecordsDiscoveryAnswerer::open(uint32_t address, int32_t port) {
    close();
    fd_ = platform::udp_socket_open();
    if (fd_ < 0) return false;
    platform::socket_set_reuse_address(fd_);
    if (!platform::socket_bind(fd_, address, port)) {
        close();
        return false;
    }
    return true;
}

void RecordsDiscoveryAnswerer::close() {
    platform::socket_close(fd_);
    fd_ = -1;
}

int RecordsDiscoveryAnswerer::poll(int32_t tcpPort, const char* name) {
    if (fd_ < 0) return 0;
    int answered = 0;
    uint8_t buffer[DATAGRAM_MAX];
    // A flood of probes cannot hold the frame: a few a step.
    for (int i = 0; i < 16; ++i) {
        uint32_t from = 0;
        int fromPort = 0;
        const int n = platform::udp_receive_from(fd_, buffer, sizeof buffer, 0, &from, &fromPort);
        if (n < 0) break;
        if (!records_probe_read(buffer, static_cast<size_t>(n)) || !ipv4_is_local_network(from))
            continue;
        const std::vector<uint8_t> answer = records_answer_write(tcpPort, name);
        if (platform::udp_send_to(fd_, answer.data(), answer.size(), from, fromPort)) ++answered;
    }
    return answered;
}

// ---- the importer's search

bool RecordsDiscovery::start(int32_t port, uint32_t now) {
    close();
    port_ = port;
    started_ = now;
    answer_ = RecordsExporterAnswer();
    // Set before the socket is opened, so after a failed start step returns NOT_FOUND without
    // touching a socket.
    result_ = NOT_FOUND;
    fd_ = platform::udp_socket_open();
    if (fd_ < 0) return false;
    platform::socket_set_broadcast(fd_);
    // Port 0 lets the system choose a free port, so the search does not compete with an exporter
    // bound to the game port. Answers come back to the port the probe was sent from.
    if (!platform::socket_bind(fd_, platform::IPV4_ANY, 0)) {
        close();
        return false;
    }
    result_ = SEARCHING;
    probe(now);
    return true;
}

void RecordsDiscovery::probe(uint32_t now) {
    lastProbe_ = now;
    const std::vector<uint8_t> bytes = records_probe_write();
    for (uint32_t target : g_recordsProbeTargets)
        platform::udp_send_to(fd_, bytes.data(), bytes.size(), target, port_);
}

RecordsDiscovery::Result RecordsDiscovery::step(uint32_t now) {
    if (result_ != SEARCHING) return result_;
    uint8_t buffer[DATAGRAM_MAX];
    // Waiting datagrams are read before the time is checked, so an answer that is already here at
    // the deadline still counts. Strays are skipped and do not end the search.
    for (;;) {
        uint32_t from = 0;
        int fromPort = 0;
        const int n = platform::udp_receive_from(fd_, buffer, sizeof buffer, 0, &from, &fromPort);
        if (n < 0) break;
        RecordsExporterAnswer answer;
        if (!ipv4_is_local_network(from) ||
            !records_answer_read(buffer, static_cast<size_t>(n), &answer))
            continue;
        answer.address = from;
        answer_ = answer;
        result_ = FOUND;
        close();
        return result_;
    }
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 gives
    // 512 ms.
    if (now - started_ >= RECORDS_DISCOVERY_WAIT_MS) {
        result_ = NOT_FOUND;
        close();
    } else if (now - lastProbe_ >= RECORDS_DISCOVERY_REPEAT_MS) {
        probe(now);
    }
    return result_;
}

void RecordsDiscovery::close() {
    platform::socket_close(fd_);
    fd_ = -1;
}
