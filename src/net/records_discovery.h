#pragma once
// Finding a records exporter on the local network without any host list:
// the importer sends a UDP probe to the broadcast address on the game port
// and a running exporter answers with its name and the TCP port it listens
// on. The first answer is taken.
//
// Probe: the 12 bytes "PV2 records?". Answer: "PV2 records!", u16 port
// (little-endian, 1..65535), u8 n (at most RECORDS_EXPORTER_NAME_MAX) and n
// bytes of the exporter's name, nothing after them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t RECORDS_EXPORTER_NAME_MAX = 49;
// How long the importer listens for an answer, and how often it asks again.
constexpr uint32_t RECORDS_DISCOVERY_WAIT_MS = 3000;
constexpr uint32_t RECORDS_DISCOVERY_REPEAT_MS = 500;

struct RecordsExporterAnswer {
    uint32_t address = 0; // the answer's sender
    int32_t port = 0;
    std::string name;
};

std::vector<uint8_t> records_probe_write();
bool records_probe_read(const uint8_t* data, size_t size);
std::vector<uint8_t> records_answer_write(int32_t port, const char* name);
// False for anything but a whole, well-formed answer; out keeps its address.
bool records_answer_read(const uint8_t* data, size_t size, RecordsExporterAnswer* out);

// Addresses of the local network: private (10/8, 172.16/12, 192.168/16),
// link-local (169.254/16) and loopback (127/8).
bool ipv4_is_local_network(uint32_t address);

// Where the importer sends its probe: the broadcast address by default.
// Tests point it at the loopback address.
extern std::vector<uint32_t> g_recordsProbeTargets;

// The exporter's side: a UDP socket on the game port that answers probes
// from the local network.
class RecordsDiscoveryAnswerer {
public:
    RecordsDiscoveryAnswerer() = default;
    ~RecordsDiscoveryAnswerer() { close(); }
    RecordsDiscoveryAnswerer(const RecordsDiscoveryAnswerer&) = delete;
    RecordsDiscoveryAnswerer& operator=(const RecordsDiscoveryAnswerer&) = delete;

    // Binds the port (UDP) on the address; false when it cannot.
    bool open(uint32_t address, int32_t port);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // Answers every probe waiting now, without blocking; the number answered.
    int poll(int32_t tcpPort, const char* name);

private:
    int fd_ = -1;
};

// The importer's side: probes until the first answer or the wait runs out.
class RecordsDiscovery {
public:
    enum Result { SEARCHING = 0, FOUND = 1, NOT_FOUND = -1 };

    RecordsDiscovery() = default;
    ~RecordsDiscovery() { close(); }
    RecordsDiscovery(const RecordsDiscovery&) = delete;
    RecordsDiscovery& operator=(const RecordsDiscovery&) = delete;

    // Opens the socket and sends the first probe; false when no socket opens.
    bool start(int32_t port, uint32_t now);
    // One look at the socket without blocking.
    Result step(uint32_t now);
    void close();
    const RecordsExporterAnswer& answer() const { return answer_; }

private:
    void probe(uint32_t now);

    int fd_ = -1;
    int32_t port_ = 0;
    uint32_t started_ = 0, lastProbe_ = 0;
    Result result_ = NOT_FOUND;
    RecordsExporterAnswer answer_;
};
