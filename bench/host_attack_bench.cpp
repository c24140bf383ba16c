// The host without a window, in its own process, under every attack at once
// for five minutes (PV2_ATTACK_SECONDS to change it) while 64 honest players
// in its lobby chat: a registered client flooding chat frames, malformed
// frames, slowloris requests, huge headers, path traversal, slow requests
// held open from 150 addresses, thousands of wrong admin passwords from one
// address and login guessing from 50 more, all from 127.x.y.z. Counters:
// the honest lines sent and the share delivered to every honest
// player, the worst delay of one, the host's peak threads, memory and
// debug.log size, the right admin login's answers, traversals answered 200,
// and the files that hold a password (must be 0). Not part of the test
// suite: it runs the real program for minutes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "../tests/app/host_process.h"
#include "core/charset.h"

namespace {

using Clock = std::chrono::steady_clock;

const char ADMIN_PASSWORD[] = "Kairanvarsi-4471";
const char HOST_PASSWORD[] = "Isannan-Avain-9023";
// Every wrong password guessed starts with this, so that none can hide in a
// file either.
const char GUESS[] = "Arvaus";
constexpr int HONEST = 64;
constexpr int64_t CHAT_EVERY_MS = 6000;
constexpr int SLOW_ADDRESSES = 150;
constexpr int SLOW_PER_ADDRESS = 10;
constexpr int GUESSING_ADDRESSES = 50;

int64_t run_seconds() {
    const char* text = std::getenv("PV2_ATTACK_SECONDS");
    const int64_t s = text ? std::atoll(text) : 300;
    return s > 0 ? s : 300;
}

// 127.<a>.<b>.<c> as RawPeer::connect takes it.
int address(int a, int b, int c) {
    return (a << 16) | (b << 8) | c;
}

// One request and the status line of its answer ("" when none came).
std::string http_status(int port, int from, const std::string& request, int limitMs = 3000) {
    RawPeer peer;
    if (!peer.connect(port, from) || !peer.send(request.data(), request.size())) return "";
    std::string got;
    char chunk[4096];
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (Clock::now() < end && got.find("\r\n") == std::string::npos) {
        const int n = platform::socket_receive(peer.fd, chunk, sizeof chunk, 50);
        if (n == platform::SOCKET_TIMED_OUT) continue;
        if (n <= 0) break;
        got.append(chunk, static_cast<size_t>(n));
    }
    return got.substr(0, got.find("\r\n"));
}

std::string login_request(const std::string& user, const std::string& password) {
    const std::string pair = user + ":" + password;
    char encoded[400];
    base64_encode(pair.data(), pair.size(), encoded, sizeof encoded);
    return "GET /admin.html HTTP/1.1\r\nHost: x\r\nAuthorization: Basic " + std::string(encoded) +
           "\r\n\r\n";
}

// What the host process is at: threads, resident memory, debug.log size.
struct Peaks {
    void look(const HostProcess& host) {
        std::ifstream in("/proc/" + std::to_string(host.pid) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("Threads:", 0) == 0)
                threads = std::max(threads, std::stoi(line.substr(8)));
        residentKb = std::max<int64_t>(residentKb, host.residentKb());
        std::error_code ec;
        const auto size = std::filesystem::file_size(host.home.logPath(), ec);
        if (!ec) logBytes = std::max<int64_t>(logBytes, static_cast<int64_t>(size));
    }
    int threads = 0;
    int64_t residentKb = 0;
    int64_t logBytes = 0;
};

// Files under the folder whose bytes hold one of the secrets.
int files_with_secrets(const std::string& folder, std::string* names) {
    int found = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string bytes = read_file_bytes(e.path().string());
        for (const char* secret : {ADMIN_PASSWORD, HOST_PASSWORD, GUESS})
            if (bytes.find(secret) != std::string::npos) {
                ++found;
                *names += e.path().string() + " ";
                break;
            }
    }
    return found;
}

void BM_HeadlessHostUnderAttack(benchmark::State& state) {
    // The attackers hold some 2,000 sockets at once.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    const int64_t seconds = run_seconds();
    for (auto _ : state) {
        HostProcess host;
        if (!host.start("AutomaticHostWaitTime = 3600\r\nHostHttpPage = Yes\r\n", 60,
                        {std::string("PV2_ADMIN_PASSWORD=") + ADMIN_PASSWORD,
                         std::string("PV2_HOST_PASSWORD=") + HOST_PASSWORD}))
            return state.SkipWithError("the host did not start");
        const int port = host.port;
        std::vector<std::unique_ptr<RemotePeer>> players;
        for (int i = 0; i < HONEST; ++i) {
            players.push_back(std::make_unique<RemotePeer>());
            if (!players.back()->connect(port, 2 + i) ||
                !players.back()->join(("Rehti" + std::to_string(i)).c_str()))
                return state.SkipWithError("an honest player could not join");
        }
        Peaks peaks;
        peaks.look(host);
        const int threadsJoined = peaks.threads;

        const Clock::time_point start = Clock::now();
        const auto until = start + std::chrono::seconds(seconds);
        auto nowMs = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                .count();
        };
        std::atomic<bool> stop{false};
        std::atomic<int64_t> attacks{0}, adminTries{0}, adminOk{0}, traversalsOpened{0},
            floodFrames{0};
        std::vector<std::thread> threads;

        // The honest players: a line every 6 s each, read by all the others.
        ChatLoadTally tally(HONEST);
        std::mutex tallyLock;
        std::atomic<int64_t> sent{0};
        std::atomic<bool> talking{true};
        for (int i = 0; i < HONEST; ++i)
            threads.emplace_back([&, i] {
                RemotePeer& p = *players[static_cast<size_t>(i)];
                int64_t next = i * CHAT_EVERY_MS / HONEST;
                int number = 0;
                while (!stop) {
                    const int64_t t = nowMs();
                    if (talking && t >= next) {
                        p.chat("p" + std::to_string(i) + " n" + std::to_string(number++) + " t" +
                               std::to_string(t));
                        ++sent;
                        next += CHAT_EVERY_MS;
                    }
                    {
                        std::lock_guard<std::mutex> hold(tallyLock);
                        tally.read(p, i, nowMs());
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });

        // A registered client flooding valid chat frames, joining again
        // whenever it is thrown out.
        threads.emplace_back([&] {
            int n = 0;
            while (!stop) {
                RemotePeer flooder;
                if (!flooder.connect(port, address(0, 2, 1 + n % 200)) ||
                    !flooder.join(("Tulva" + std::to_string(n)).c_str())) {
                    ++n;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    continue;
                }
                ++n;
                while (!stop && !flooder.closed) {
                    for (int k = 0; k < 50 && !stop; ++k)
                        if (flooder.chat("flood " + std::to_string(floodFrames++))) ++attacks;
                    flooder.discard();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        });

        // Malformed frames from many addresses: a foreign top byte, a zero
        // length, a length past the limit, a bad checksum, noise.
        threads.emplace_back([&] {
            std::mt19937 random(7);
            for (int n = 0; !stop; ++n) {
                RawPeer peer;
                if (!peer.connect(port, address(0, 3, 1 + n % 250))) continue;
                std::vector<uint8_t> bytes;
                switch (n % 5) {
                case 0:
                    bytes = {1, 0, 0, 0x77, 1};
                    break;
                case 1:
                    bytes = {0, 0, 0, 0x5A};
                    break;
                case 2:
                    bytes = {0xFF, 0xFF, 0xFF, 0x5A};
                    break;
                case 3: {
                    std::vector<uint8_t> payload = message_payload(PUBLIC_CHAT_MSG, 40);
                    payload[4] = 0xAB;
                    bytes = frame_bytes(payload);
                    break;
                }
                default:
                    bytes.resize(600);
                    for (uint8_t& b : bytes)
                        b = static_cast<uint8_t>(random());
                }
                peer.send(bytes);
                ++attacks;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

        // Slowloris: requests that trickle a byte every few seconds.
        threads.emplace_back([&] {
            std::vector<std::unique_ptr<RawPeer>> open;
            for (int n = 0; !stop; ++n) {
                if (open.size() < 60) {
                    open.push_back(std::make_unique<RawPeer>());
                    if (open.back()->connect(port, address(0, 4, 1 + n % 250))) {
                        open.back()->send("GET / HTTP/1.1\r\nHost", 20);
                        ++attacks;
                    }
                }
                for (auto& p : open)
                    if (p->fd >= 0 && !p->send("x", 1)) p->close();
                open.erase(std::remove_if(open.begin(), open.end(),
                                          [](const auto& p) { return p->fd < 0; }),
                           open.end());
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        });

        // Huge headers and path traversal.
        threads.emplace_back([&] {
            const std::string huge =
                "GET /index.html HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(300000, 'a') +
                "\r\n\r\n";
            const char* paths[] = {"/../../../../etc/passwd",
                                   "/..%2f..%2f..%2fetc%2fpasswd",
                                   "/%2e%2e/%2e%2e/static/settings.dat",
                                   "/static/../../settings.dat",
                                   "/....//....//etc/passwd",
                                   "/logs/debug.log"};
            for (int n = 0; !stop; ++n) {
                if (n % 2 == 0) {
                    http_status(port, address(0, 5, 1 + n % 250), huge, 2000);
                } else {
                    const std::string target = paths[(n / 2) % 6];
                    const std::string status =
                        http_status(port, address(0, 6, 1 + n % 250),
                                    "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n", 2000);
                    if (status.find(" 200 ") != std::string::npos) ++traversalsOpened;
                }
                ++attacks;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });

        // Slow requests held open from 150 addresses, 10 each, begun again
        // as the host closes them.
        threads.emplace_back([&] {
            std::vector<std::unique_ptr<RawPeer>> held(SLOW_ADDRESSES * SLOW_PER_ADDRESS);
            // A closed request is begun again 5 s later.
            std::vector<int64_t> again(held.size(), 0);
            const std::string begun = "GET /index.html HTTP/1.1\r\nHost: x\r\nX-Slow: ";
            while (!stop) {
                for (size_t k = 0; k < held.size() && !stop; ++k) {
                    auto& p = held[k];
                    if (p && p->fd >= 0) {
                        uint8_t byte;
                        const int r = platform::socket_receive(p->fd, &byte, 1, 0);
                        if (r == platform::SOCKET_TIMED_OUT) continue;
                        p->close();
                        again[k] = nowMs() + 5000;
                    }
                    if (nowMs() < again[k]) continue;
                    p = std::make_unique<RawPeer>();
                    const int a = static_cast<int>(k) / SLOW_PER_ADDRESS;
                    if (p->connect(port, address(1, a, 1 + static_cast<int>(k) % SLOW_PER_ADDRESS)))
                        p->send(begun.data(), begun.size());
                    else
                        again[k] = nowMs() + 5000;
                    ++attacks;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });

        // Thousands of wrong admin passwords from one address.
        threads.emplace_back([&] {
            for (int n = 0; !stop; ++n) {
                http_status(port, address(0, 7, 1),
                            login_request("admin", GUESS + std::to_string(n)), 1000);
                ++attacks;
            }
        });

        // Login guessing from 50 addresses, each about once a second.
        threads.emplace_back([&] {
            for (int n = 0; !stop; ++n) {
                http_status(port, address(0, 8, 1 + n % GUESSING_ADDRESSES),
                            login_request(n % 2 ? "admin" : "host", GUESS + std::to_string(n)),
                            1000);
                ++attacks;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

        // The real administrator, from an address of his own, every 10 s.
        threads.emplace_back([&] {
            while (!stop) {
                ++adminTries;
                if (http_status(port, address(0, 9, 1), login_request("admin", ADMIN_PASSWORD))
                        .find(" 200 ") != std::string::npos)
                    ++adminOk;
                for (int i = 0; i < 100 && !stop; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });

        while (Clock::now() < until && host.running()) {
            peaks.look(host);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        // The last lines have time to arrive.
        talking = false;
        std::this_thread::sleep_for(std::chrono::seconds(5));
        peaks.look(host);
        const bool survived = host.running();
        stop = true;
        for (std::thread& t : threads)
            t.join();

        int64_t delivered = 0;
        for (const auto& r : tally.received)
            delivered += static_cast<int64_t>(r.size());
        // Every honest player reads every line, his own too.
        const int64_t expected = sent.load() * HONEST;
        state.counters["survived"] = survived ? 1 : 0;
        state.counters["seconds"] = static_cast<double>(seconds);
        state.counters["honest_lines"] = static_cast<double>(sent.load());
        state.counters["delivered_share"] =
            expected > 0 ? static_cast<double>(delivered) / static_cast<double>(expected) : 0.0;
        state.counters["undelivered"] = static_cast<double>(expected - delivered);
        state.counters["worst_delay_ms"] = static_cast<double>(tally.worstLatency);
        state.counters["flood_lines_heard"] = tally.flooderLinesSeen;
        state.counters["attacks"] = static_cast<double>(attacks.load());
        state.counters["threads_joined"] = threadsJoined;
        state.counters["threads_peak"] = peaks.threads;
        state.counters["rss_peak_mb"] = static_cast<double>(peaks.residentKb) / 1024.0;
        state.counters["debug_log_peak_kb"] = static_cast<double>(peaks.logBytes) / 1024.0;
        state.counters["admin_logins_ok"] = static_cast<double>(adminOk.load());
        state.counters["admin_logins_tried"] = static_cast<double>(adminTries.load());
        state.counters["traversals_opened"] = static_cast<double>(traversalsOpened.load());
        const int exit = host.stop();
        std::string names;
        state.counters["files_with_passwords"] = files_with_secrets(host.home.path, &names);
        if (!names.empty()) std::fprintf(stderr, "passwords found in: %s\n", names.c_str());
        if (!survived || exit != 0) state.SkipWithError("the host did not survive in order");
    }
}
BENCHMARK(BM_HeadlessHostUnderAttack)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
