// The game host's costs on loopback. Compare within one run: the time from
// one player's chat line to its arrival at another (p50 and p99) and the
// host's CPU time per relayed line, with 2 players against 64; the listener's
// poll over 200 connections; and one broadcast to 200 connections.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../tests/netplay/host_test_support.h"

namespace {

double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_ChatRelay(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    HostWorld world;
    TestHost host(world.log.folder);
    if (!host.startAndWait()) {
        state.SkipWithError("no listening port");
        return;
    }
    std::vector<std::unique_ptr<HostPeer>> peers;
    for (int i = 0; i < players; ++i) {
        peers.push_back(std::make_unique<HostPeer>());
        if (!peers.back()->connect(host.port(), 2 + i) ||
            !peers.back()->join(host, ("Pelaaja" + std::to_string(i)).c_str())) {
            state.SkipWithError("a player could not join");
            return;
        }
    }
    // Admins are not muted for flooding, so every line goes out.
    for (auto& p : peers) {
        host.client(p->slot)->admin = 1;
        p->inbox.clear();
    }
    std::vector<double> relay;
    double hostCpu = 0.0;
    int serial = 0;
    for (auto _ : state) {
        HostPeer& speaker = *peers[static_cast<size_t>(serial % players)];
        HostPeer& listener = *peers[static_cast<size_t>((serial + 1) % players)];
        const std::string text = "line " + std::to_string(serial++);
        const auto start = std::chrono::steady_clock::now();
        speaker.chat(text);
        bool seen = false;
        while (!seen) {
            const double before = thread_cpu_us();
            host.update();
            hostCpu += thread_cpu_us() - before;
            listener.drain();
            for (const PublicChat& line : listener.chats())
                if (line.text == text) seen = true;
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) break;
        }
        relay.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        // The others' copies are read off so no queue grows.
        for (auto& p : peers) {
            p->drain();
            p->inbox.clear();
        }
    }
    std::sort(relay.begin(), relay.end());
    if (!relay.empty()) {
        state.counters["relay_p50_us"] = relay[relay.size() / 2];
        state.counters["relay_p99_us"] = relay[std::min(relay.size() - 1, relay.size() * 99 / 100)];
        state.counters["host_cpu_us_per_line"] = hostCpu / static_cast<double>(relay.size());
    }
}
BENCHMARK(BM_ChatRelay)->Arg(2)->Arg(64)->Iterations(300)->UseRealTime();

// 200 connections that have each sent one frame.
struct TwoHundred {
    explicit TwoHundred(TestHost& host) {
        for (int i = 0; i < 200; ++i) {
            peers.push_back(std::make_unique<HostPeer>());
            peers.back()->connect(host.port(), 2 + i);
            peers.back()->send(value_message_write(CLIENT_STATUS_MSG, 0));
        }
        wait_until([&] { return host.lanServer()->connectionCount() == 200; }, 10000);
        // Their frames are taken (and dropped as from nobody).
        for (int i = 0; i < 20; ++i)
            host.update();
    }
    std::vector<std::unique_ptr<HostPeer>> peers;
};

void BM_PollConnections200(benchmark::State& state) {
    HostWorld world;
    TestHost host(world.log.folder);
    if (!host.startAndWait()) return state.SkipWithError("no listening port");
    TwoHundred connections(host);
    std::vector<int32_t> closed;
    for (auto _ : state) {
        std::lock_guard<std::recursive_mutex> hold(host.lanServer()->tableLock);
        benchmark::DoNotOptimize(host.lanServer()->pollConnections(&closed));
    }
}
BENCHMARK(BM_PollConnections200);

void BM_Broadcast200(benchmark::State& state) {
    HostWorld world;
    TestHost host(world.log.folder);
    if (!host.startAndWait()) return state.SkipWithError("no listening port");
    TwoHundred connections(host);
    const std::vector<uint8_t> line = public_chat_write(0, 0, "Host", "hello all", ChatKeys{});
    int sent = 0;
    for (auto _ : state) {
        NetMessage* m = new NetMessage(static_cast<int32_t>(line.size()));
        std::memcpy(m->payload(), line.data(), line.size());
        host.broadcast(m);
        if (++sent % 500 == 0) {
            state.PauseTiming();
            for (auto& p : connections.peers) {
                p->drain();
                p->inbox.clear();
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Broadcast200);

} // namespace
