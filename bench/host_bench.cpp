// The game host's costs on loopback. Compare within one run: the time from
// one player's chat line (or walk) to its arrival at another (p50 and p99)
// and the host's CPU time per relayed line or walk, with 2 players against
// 64; a far player's wait for a line right after a burst of joins; the
// start positions of 32 humans against one host update; the listener's poll
// over 200 connections; and one broadcast to 200 connections.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../tests/netplay/host_test_support.h"
#include "lake/lake.h"
#include "net/messages/game_messages.h"
#include "people/human.h"
#include "people/human_list.h"
#include "session/game.h"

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

// A far player's wait for a chat line right after a burst of joins. Each
// join changes the lobby, and the lobby's game information goes to every
// player again, acknowledged; the far player acknowledges each numbered
// message 80 ms after it arrives, and what waits behind that message waits
// too. Timed from the speaker's line to its arrival at the far player; the
// count of game-information messages that reached it is reported. Arg: the
// players that join in the burst.
struct FarReader {
    FarReader(HostPeer& peer, int delayMs) : peer(peer), delayMs(delayMs) {
        thread = std::thread([this] { run(); });
    }
    ~FarReader() {
        stop = true;
        thread.join();
    }
    // The time the line arrived, or none yet.
    bool arrived(const std::string& text, std::chrono::steady_clock::time_point* at) {
        std::lock_guard<std::mutex> hold(lock);
        for (const auto& line : lines)
            if (line.first == text) {
                *at = line.second;
                return true;
            }
        return false;
    }
    void run() {
        using Clock = std::chrono::steady_clock;
        std::deque<std::pair<Clock::time_point, uint8_t>> acks;
        while (!stop) {
            peer.drain(false);
            const Clock::time_point now = Clock::now();
            for (const std::vector<uint8_t>& p : peer.inbox) {
                if (payload_id(p) == GAME_INFO_MSG) ++gameInfos;
                if (p[6] != 0 && payload_id(p) != ACK_MSG_ID)
                    acks.emplace_back(now + std::chrono::milliseconds(delayMs), p[6]);
                PublicChat line;
                if (payload_id(p) == PUBLIC_CHAT_MSG &&
                    public_chat_read(p.data(), p.size(), &line) == MESSAGE_OK) {
                    std::lock_guard<std::mutex> hold(lock);
                    lines.emplace_back(line.text, now);
                }
            }
            peer.inbox.clear();
            while (!acks.empty() && acks.front().first <= now) {
                std::vector<uint8_t> ack = message_payload(ACK_MSG_ID, ACK_MSG_PAYLOAD);
                put_u32(ack, 8, acks.front().second);
                peer.send(ack);
                acks.pop_front();
            }
        }
    }
    HostPeer& peer;
    const int delayMs;
    std::atomic<bool> stop{false};
    std::atomic<int> gameInfos{0};
    std::mutex lock;
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> lines;
    std::thread thread;
};

void BM_ChatAfterJoinBurst(benchmark::State& state) {
    const int joining = static_cast<int>(state.range(0));
    double waitedMs = 0.0, gameInfos = 0.0;
    int runs = 0;
    for (auto _ : state) {
        HostWorld world;
        LobbyHost host(world.log.folder);
        if (!host.startAndWait()) return state.SkipWithError("no listening port");
        HostPeer far, speaker;
        if (!far.connect(host.port(), 2) || !far.join(host, "Kaukana") ||
            !speaker.connect(host.port(), 3) || !speaker.join(host, "Puhuja"))
            return state.SkipWithError("a player could not join");
        host.client(speaker.slot)->admin = 1; // never muted for flooding
        far.inbox.clear();
        std::vector<std::unique_ptr<HostPeer>> burst;
        {
            FarReader reader(far, 80);
            for (int i = 0; i < joining; ++i) {
                burst.push_back(std::make_unique<HostPeer>());
                if (!burst.back()->connect(host.port(), 4 + i) ||
                    !burst.back()->join(host, ("Pelaaja" + std::to_string(i)).c_str()))
                    return state.SkipWithError("a player could not join");
            }
            const std::string text = "burst " + std::to_string(runs);
            const auto start = std::chrono::steady_clock::now();
            speaker.chat(text);
            std::chrono::steady_clock::time_point at;
            while (!reader.arrived(text, &at)) {
                host.update();
                for (auto& p : burst) {
                    p->drain();
                    p->inbox.clear();
                }
                speaker.drain();
                speaker.inbox.clear();
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
                    return state.SkipWithError("the line never reached the far player");
            }
            const double ms = std::chrono::duration<double, std::milli>(at - start).count();
            state.SetIterationTime(ms / 1000.0);
            waitedMs += ms;
            gameInfos += reader.gameInfos;
        }
        ++runs;
    }
    if (runs) {
        state.counters["chat_wait_ms"] = waitedMs / runs;
        state.counters["game_infos_at_far_player"] = gameInfos / runs;
    }
}
BENCHMARK(BM_ChatAfterJoinBurst)->Arg(8)->Arg(64)->Iterations(3)->UseManualTime();

// A running competition on a blank lake: a human per player, every player
// on the ice.
struct IceWorld {
    IceWorld() {
        g_humanList = new HumanList();
        lk = new lake("", nullptr, nullptr, nullptr, 0);
        game = new Game();
        game->setLength(3600, 0, false);
    }
    ~IceWorld() {
        delete game;
        delete g_humanList;
        g_humanList = nullptr;
        delete lk;
    }
    human* add(const char* name, int32_t x) {
        human* h = new human(0);
        std::snprintf(h->name, sizeof h->name, "%s", name);
        g_humanList->add(h);
        h->join_lake(lk);
        h->join_game(game, -1, nullptr);
        h->set_control(HUMAN_CONTROL_REMOTE);
        h->set_position(x, 1000);
        return h;
    }
    lake* lk = nullptr;
    Game* game = nullptr;
};

// One walker's walk to its arrival at another player (p50, p99) and the
// host's CPU per relayed walk, with 2 players against 64 of whom 31 walk
// at once (as 31 players each walking every 2 s load a host).
void BM_WalkRelay(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const int walkers = players > 2 ? 31 : 1;
    HostWorld world;
    IceWorld ice;
    TestHost host(world.log.folder);
    if (!host.startAndWait()) return state.SkipWithError("no listening port");
    std::vector<std::unique_ptr<HostPeer>> peers;
    for (int i = 0; i < players; ++i) {
        peers.push_back(std::make_unique<HostPeer>());
        const std::string name = "Pelaaja" + std::to_string(i);
        if (!peers.back()->connect(host.port(), 2 + i) || !peers.back()->join(host, name.c_str()))
            return state.SkipWithError("a player could not join");
        GameClientInfo* c = host.client(peers.back()->slot);
        c->inGame = 1;
        c->gameState = 6;
        c->humanIndex = g_humanList->indexOf(ice.add(name.c_str(), 1000 + 50 * i));
    }
    host.linkedGame = ice.game;
    host.linkedLake = ice.lk;
    host.setGamePhase(3);
    for (auto& p : peers) {
        p->drain();
        p->inbox.clear();
    }
    WalkBody walk;
    walk.points = {{1000, 1000}, {1500, 1200}, {2000, 1500}};
    std::vector<double> relay;
    double hostCpu = 0.0;
    int serial = 0;
    for (auto _ : state) {
        const int first = serial++ % players;
        HostPeer& listener = *peers[static_cast<size_t>((first + walkers) % players)];
        const auto start = std::chrono::steady_clock::now();
        for (int w = 0; w < walkers; ++w) {
            HostPeer& walker = *peers[static_cast<size_t>((first + w) % players)];
            walk.human = host.client(walker.slot)->humanIndex;
            walker.send(walk_write(walk));
        }
        bool seen = false;
        while (!seen) {
            const double before = thread_cpu_us();
            host.update();
            hostCpu += thread_cpu_us() - before;
            listener.drain();
            for (const auto& m : listener.inbox)
                if (payload_id(m) == PLAYER_COMMAND_WALK_MSG) seen = true;
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) break;
        }
        relay.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        for (auto& p : peers) {
            p->drain();
            p->inbox.clear();
        }
        // A walker's next walk is not a flood.
        for (auto& p : peers)
            host.client(p->slot)->lastWalkTime -= 2000;
    }
    host.linkedGame = nullptr;
    host.linkedLake = nullptr;
    std::sort(relay.begin(), relay.end());
    if (!relay.empty()) {
        state.counters["relay_p50_us"] = relay[relay.size() / 2];
        state.counters["relay_p99_us"] = relay[std::min(relay.size() - 1, relay.size() * 99 / 100)];
        state.counters["host_cpu_us_per_walk"] =
            hostCpu / static_cast<double>(relay.size() * static_cast<size_t>(walkers));
    }
}
BENCHMARK(BM_WalkRelay)->Arg(2)->Arg(64)->Iterations(200)->UseRealTime();

// The start positions of 32 humans built once (arg 1) against one idle host
// update (arg 0).
void BM_StartPositions32(benchmark::State& state) {
    HostWorld world;
    IceWorld ice;
    TestHost host(world.log.folder);
    for (int i = 0; i < 32; ++i)
        ice.add(("Pelaaja" + std::to_string(i)).c_str(), 600 + 50 * i);
    host.linkedGame = ice.game;
    host.linkedLake = ice.lk;
    host.start();
    for (auto _ : state) {
        if (state.range(0))
            host.sendSetInitPositions({});
        else
            host.update();
    }
    host.linkedGame = nullptr;
    host.linkedLake = nullptr;
}
BENCHMARK(BM_StartPositions32)->Arg(0)->Arg(1);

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
