// The host without a window, in its own process. Idle: its CPU over ten
// seconds in its lobby with nobody connected, as a fraction of one core. On the ice: the
// automatic host takes the players into the game (at most 31 with the
// hosting player), loads the lake and starts; then for 20 s every player on
// the ice walks once every 2 s and every player, on the ice or in the lobby,
// says a line every 8 s. Counters: the host's CPU over that time as a
// fraction of one core (from /proc/<pid>/stat), the time from a walk and
// from a chat line to its arrival at each other player (p50, p99, apart;
// the players are played by four threads that wait on their sockets),
// and the players on the ice, with 2 clients against 64. The reference of
// the same run: a frame's trip over loopback to a plain echoing thread and
// back (p50), which each relay time is also given as a ratio of.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "../tests/app/host_process.h"
#include "core/file_utils.h"
#include "core/list.h"
#include "lake/lake_file.h"
#include "net/messages/game_messages.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

constexpr int64_t WALK_EVERY_MS = 2000;
constexpr int64_t CHAT_EVERY_MS = 8000;
constexpr int64_t WALKING_MS = 20000;
constexpr int64_t IDLE_MS = 10000;
constexpr int MAX_HUMANS = 64;
// A walk's heading numbers it: the walker's walks cannot come round again
// within the run.
constexpr int HEADINGS = 360;
// The threads that play the players, each a share of them.
constexpr size_t READER_THREADS = 4;

// The p50 of a 64-byte frame's trip to an echoing thread over loopback and
// back, in ms: what the machine's loopback costs now.
double loopback_reference_ms() {
    int fd = -1;
    RawPeer near;
    if (!tcp_pair(&fd, &near)) return 0.0;
    RawPeer far(fd);
    platform::socket_set_no_delay(near.fd);
    platform::socket_set_no_delay(far.fd);
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        std::vector<uint8_t> payload;
        while (!stop && far.receiveFrame(&payload, 500))
            far.sendFrame(payload);
    });
    std::vector<double> trips;
    const std::vector<uint8_t> payload(64, 7);
    std::vector<uint8_t> back;
    for (int i = 0; i < 400; ++i) {
        const int64_t t0 = now_us();
        if (!near.sendFrame(payload) || !near.receiveFrame(&back)) break;
        trips.push_back((now_us() - t0) / 1000.0);
    }
    stop = true;
    near.close();
    echo.join();
    if (trips.empty()) return 0.0;
    std::sort(trips.begin(), trips.end());
    return trips[trips.size() / 2];
}

// p50 and p99 of the times under the names, and their ratio to the
// reference.
void report(benchmark::State& state, const char* name, std::vector<double> times,
            double reference) {
    std::sort(times.begin(), times.end());
    state.counters[std::string(name) + "_relays"] = static_cast<double>(times.size());
    if (times.empty()) return;
    const double p50 = times[times.size() / 2];
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters[std::string(name) + "_p50_ms"] = p50;
    state.counters[std::string(name) + "_p99_ms"] = p99;
    if (reference > 0) {
        state.counters[std::string(name) + "_p50_ref"] = p50 / reference;
        state.counters[std::string(name) + "_p99_ref"] = p99 / reference;
    }
}

// Every lake of the installation, as a client that has them all tells.
std::vector<ChallengeLake> installed_lakes() {
    set_installation_folder(PV2_GAME_DIR);
    content_path_cache_clear();
    List list;
    lake_list_scan(&list, 100, nullptr);
    std::vector<ChallengeLake> out;
    for (int32_t i = 0; i < list.count; ++i)
        if (auto* e = static_cast<LakeListEntry*>(list.itemAt(i))) {
            out.push_back({e->displayName, e->version});
            delete e;
        }
    list.clear();
    return out;
}

// The players from joining to the start on the ice: those the host takes
// into the game are reset, report their lake loaded, take their start
// positions and get the start.
struct Field {
    enum Step { LOBBY, LOADING, PLACED, ON_ICE };

    bool join(int port, int players, const std::vector<ChallengeLake>& lakes) {
        for (int i = 0; i < players; ++i) {
            peers.push_back(std::make_unique<RemotePeer>());
            peers.back()->lakes = lakes;
            if (!peers.back()->connect(port, 2 + i) ||
                !peers.back()->join(("Pelaaja" + std::to_string(i)).c_str()))
                return false;
        }
        steps.assign(peers.size(), LOBBY);
        return true;
    }

    // Steps each player through the start; true once every player taken
    // into the game is on the ice.
    bool start(int limitMs) {
        return wait_until(
            [&] {
                bool waiting = false;
                for (size_t i = 0; i < peers.size(); ++i) {
                    RemotePeer& p = *peers[i];
                    p.drain();
                    for (auto it = p.inbox.begin(); it != p.inbox.end(); it = p.inbox.erase(it)) {
                        const uint16_t id = payload_id(*it);
                        if (id == RESET_GAME_MSG) {
                            p.send(value_message_write(LOADING_PROGRESS_MSG, 100));
                            steps[i] = LOADING;
                        } else if (id == SET_INIT_POSITIONS_REQ) {
                            p.send(header_message_write(SET_INIT_POSITIONS_RESP));
                            steps[i] = PLACED;
                        } else if (id == GAME_START_MSG) {
                            steps[i] = ON_ICE;
                        }
                    }
                    if (steps[i] == LOADING || steps[i] == PLACED) waiting = true;
                }
                return !waiting && onIce().size() > 0;
            },
            limitMs);
    }

    std::vector<RemotePeer*> onIce() {
        std::vector<RemotePeer*> out;
        for (size_t i = 0; i < peers.size(); ++i)
            if (steps[i] == ON_ICE) out.push_back(peers[i].get());
        return out;
    }

    std::vector<std::unique_ptr<RemotePeer>> peers;
    std::vector<Step> steps;
};

WalkBody walk_of(int32_t human, int serial) {
    WalkBody walk;
    walk.human = human;
    walk.heading = serial % HEADINGS;
    const int32_t x = 1000 + 40 * (serial % 7);
    walk.points = {{x, 1000}, {x + 200, 1100}, {x + 300, 1300}};
    return walk;
}

// Each player on the ice walks once to learn its human's number: another
// player reads it off the relayed walk, found by its heading.
bool learn_humans(const std::vector<RemotePeer*>& walkers, std::vector<int32_t>* humans) {
    humans->assign(walkers.size(), -1);
    if (walkers.size() < 2 || walkers.size() > HEADINGS) return false;
    for (size_t i = 0; i < walkers.size(); ++i) {
        RemotePeer& listener = *walkers[(i + 1) % walkers.size()];
        const int heading = static_cast<int>(i);
        walkers[i]->send(walk_write(walk_of(-1, heading)));
        const bool seen = wait_until(
            [&] {
                listener.drain();
                for (const auto& m : listener.inbox) {
                    WalkBody read;
                    if (payload_id(m) == PLAYER_COMMAND_WALK_MSG &&
                        walk_read(m.data(), m.size(), &read) == MESSAGE_OK &&
                        read.heading == heading && read.human >= 0 && read.human < MAX_HUMANS)
                        (*humans)[i] = read.human;
                }
                listener.inbox.clear();
                return (*humans)[i] >= 0;
            },
            5000);
        if (!seen) return false;
    }
    // What the others got of these walks is read off.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (RemotePeer* p : walkers)
        p->discard();
    return true;
}

void BM_HeadlessHostOnTheIce(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const std::vector<ChallengeLake> lakes = installed_lakes();
    for (auto _ : state) {
        HostProcess host;
        // The automatic host waits long enough for every player to join.
        if (!host.start("MaxNetworkPlayers = 31\r\nAutomaticHostWaitTime = 20\r\n"))
            return state.SkipWithError("the host did not start");
        Field field;
        if (!field.join(host.port, players, lakes))
            return state.SkipWithError("a player could not join");
        if (!field.start(120000)) return state.SkipWithError("the competition did not start");
        const std::vector<RemotePeer*> walkers = field.onIce();
        std::vector<int32_t> humans;
        if (!learn_humans(walkers, &humans)) return state.SkipWithError("a walk was not relayed");

        // The players walk (on the ice) and chat on their own schedules; a few
        // reader threads, each for a share of them, wait on their sockets and
        // read what comes at once, so that the time measured is the host's
        // and not that of 64 threads taking turns on a busy machine.
        static std::array<std::array<std::atomic<int64_t>, HEADINGS>, MAX_HUMANS> walkSentAt;
        static std::array<std::array<std::atomic<int64_t>, HEADINGS>, MAX_HUMANS> chatSentAt;
        for (auto* table : {&walkSentAt, &chatSentAt})
            for (auto& row : *table)
                for (auto& t : row)
                    t = 0;
        const double reference = loopback_reference_ms();
        std::atomic<bool> stop{false};
        std::vector<std::vector<double>> walks(field.peers.size()), chats(field.peers.size());
        std::vector<std::thread> threads;
        const double cpuBefore = host.cpuSeconds();
        const Clock::time_point start = Clock::now();
        const size_t count = field.peers.size();
        for (size_t first = 0; first < READER_THREADS; ++first) {
            threads.emplace_back([&, first] {
                struct Player {
                    RemotePeer* peer;
                    size_t i;
                    int32_t human;
                    int64_t nextWalk, nextChat;
                    int walkSerial = 1, chatSerial = 1;
                };
                std::vector<Player> own;
                for (size_t i = first; i < count; i += READER_THREADS) {
                    RemotePeer* p = field.peers[i].get();
                    const auto w = std::find(walkers.begin(), walkers.end(), p);
                    const int64_t k = w - walkers.begin();
                    const int32_t human = w == walkers.end() ? -1 : humans[static_cast<size_t>(k)];
                    // The walks spread evenly over the 2 s, the lines over the 8 s.
                    own.push_back(
                        {p, i, human,
                         human < 0 ? INT64_MAX
                                   : k * WALK_EVERY_MS / static_cast<int64_t>(walkers.size()),
                         static_cast<int64_t>(i) * CHAT_EVERY_MS / static_cast<int64_t>(count)});
                }
                std::vector<pollfd> fds;
                for (const Player& o : own)
                    fds.push_back({o.peer->raw.fd, POLLIN, 0});
                while (!stop) {
                    const int64_t elapsed =
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                            .count();
                    int64_t due = elapsed + 5;
                    for (Player& o : own) {
                        if (elapsed >= o.nextWalk) {
                            walkSentAt[o.human][o.walkSerial % HEADINGS] = now_us();
                            o.peer->send(walk_write(walk_of(o.human, o.walkSerial++)));
                            o.nextWalk += WALK_EVERY_MS;
                        }
                        if (elapsed >= o.nextChat) {
                            chatSentAt[o.i][o.chatSerial % HEADINGS] = now_us();
                            o.peer->chat("r " + std::to_string(o.i) + " " +
                                         std::to_string(o.chatSerial++));
                            o.nextChat += CHAT_EVERY_MS;
                        }
                        due = std::min({due, o.nextWalk, o.nextChat});
                    }
                    poll(fds.data(), fds.size(),
                         static_cast<int>(std::max<int64_t>(due - elapsed, 0)));
                    for (size_t j = 0; j < own.size(); ++j) {
                        if (!(fds[j].revents & POLLIN)) continue;
                        RemotePeer* p = own[j].peer;
                        const size_t i = own[j].i;
                        p->drain(true, 0);
                        for (const PublicChat& line : p->chats()) {
                            int from = -1, serial = -1;
                            if (std::sscanf(line.text.c_str(), "r %d %d", &from, &serial) != 2 ||
                                from < 0 || from >= MAX_HUMANS || serial < 0 ||
                                from == static_cast<int>(i))
                                continue;
                            const int64_t sent = chatSentAt[from][serial % HEADINGS];
                            if (sent > 0) chats[i].push_back((now_us() - sent) / 1000.0);
                        }
                        for (const auto& m : p->inbox) {
                            WalkBody read;
                            if (payload_id(m) != PLAYER_COMMAND_WALK_MSG ||
                                walk_read(m.data(), m.size(), &read) != MESSAGE_OK ||
                                read.human < 0 || read.human >= MAX_HUMANS || read.heading < 0 ||
                                read.heading >= HEADINGS)
                                continue;
                            const int64_t sent = walkSentAt[read.human][read.heading];
                            if (sent > 0) walks[i].push_back((now_us() - sent) / 1000.0);
                        }
                        p->inbox.clear();
                    }
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(WALKING_MS));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = host.cpuSeconds() - cpuBefore;
        stop = true;
        for (std::thread& t : threads)
            t.join();

        auto joined = [](const std::vector<std::vector<double>>& parts) {
            std::vector<double> all;
            for (const auto& l : parts)
                all.insert(all.end(), l.begin(), l.end());
            return all;
        };
        state.counters["on_ice"] = static_cast<double>(walkers.size());
        state.counters["host_cpu_core"] = cpu / wall;
        state.counters["loopback_ref_ms"] = reference;
        report(state, "walk", joined(walks), reference);
        report(state, "chat", joined(chats), reference);
        state.counters["host_rss_mb"] = static_cast<double>(host.residentKb()) / 1024.0;
        if (host.stop() != 0) state.SkipWithError("the host did not end in order");
    }
}
void BM_HeadlessHostIdle(benchmark::State& state) {
    for (auto _ : state) {
        HostProcess host;
        // The automatic host waits in its lobby for players who never come.
        if (!host.start("AutomaticHostWaitTime = 600\r\n"))
            return state.SkipWithError("the host did not start");
        // Past its start-up.
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        const double cpuBefore = host.cpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(IDLE_MS));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["idle_core"] = (host.cpuSeconds() - cpuBefore) / wall;
        if (host.stop() != 0) state.SkipWithError("the host did not end in order");
    }
}
BENCHMARK(BM_HeadlessHostIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_HeadlessHostOnTheIce)
    ->Arg(2)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
