// The transport's costs. Compare within one run: the checksum and the frame
// parse of a 2 KB payload against a plain memcpy of it; one acknowledged
// loopback round trip against an unacknowledged one (the difference is the
// acknowledgement's own trip); and one broadcast delivered to 200 loopback
// connections. The game message bodies: SET_INIT_POSITIONS_REQ with 182
// objects and 32 humans, ADD_PLAYERS_MSG with 32 players and the scramble of
// a 1,000-byte chat line, each written and read, against a copy of the same
// bytes.
#include "net/frame_reader.h"
#include "net/game_message_header.h"
#include "net/lan_server.h"
#include "net/messages/chat_messages.h"
#include "net/messages/game_messages.h"
#include "net/net_connection.h"
#include "platform/net/socket.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Measures the network code from single buffers up to live loopback sockets. The buffer cases run
// a checksum or a parser over the bytes of payload_bytes, with a memcpy as the yardstick. EchoPair
// joins two connections and answers from a second thread, while the broadcast case runs a whole
// LanServer with raw client sockets. For the message bodies, helper functions build the input;
// copy_of times a plain copy of it, and the matching WriteRead case times building, writing and
// reading it.
constexpr int32_t PAYLOAD = 2048;

std::vector<uint8_t> payload_bytes() {
    std::vector<uint8_t> p(PAYLOAD);
    // The cast keeps the low byte, so i = 20 gives 260 and stores 4. As 13 is odd, each stretch of
    // 256 bytes holds every byte value once.
    for (int32_t i = 0; i < PAYLOAD; ++i)
        p[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13);
    return p;
}

void BM_Memcpy2K(benchmark::State& state) {
    std::vector<uint8_t> src = payload_bytes(), dst(PAYLOAD);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), PAYLOAD);
        benchmark::DoNotOptimize(dst.data());
        // Makes the compiler assume that the copied bytes are read, so it cannot leave the memcpy
        // out.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy2K);

void BM_Checksum2K(benchmark::State& state) {
    std::vector<uint8_t> src = payload_bytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(net_checksum(src.data(), PAYLOAD));
}
BENCHMARK(BM_Checksum2K);

void BM_FrameParse2K(benchmark::State& state) {
    std::vector<uint8_t> frame(4 + PAYLOAD);
    // The frame word carries the mark and the payload length together, here 2048 or 0x800, and
    // goes in front of the payload as four bytes.
    uint32_t word = NET_FRAME_MARK | PAYLOAD;
    std::memcpy(frame.data(), &word, 4);
    std::vector<uint8_t> p = payload_bytes();
    std::memcpy(frame.data() + 4, p.data(), PAYLOAD);
    FrameReader reader(1, false);
    std::vector<NetMessage*> out;
    for (auto _ : state) {
        // The frame is copied in anew for each pass, as a socket read would do, so this memcpy is
        // part of the measured time.
        std::memcpy(reader.freeSpace(), frame.data(), frame.size());
        reader.received(static_cast<int32_t>(frame.size()), &out);
        for (NetMessage* m : out)
            m->free();
        // The messages have just been freed; leaving their pointers in the vector would free them
        // again on the next pass.
        out.clear();
    }
}
BENCHMARK(BM_FrameParse2K);

// Two framed connections over loopback; the far one echoes every message
// and acknowledges those that ask for it, as a game peer does.
struct EchoPair {
    EchoPair() {
        int lfd = platform::tcp_socket_open();
        // Port 0 lets the system pick a free port, which is read back below for the connect.
        platform::socket_bind(lfd, platform::IPV4_LOOPBACK, 0);
        platform::socket_listen(lfd, 4);
        int port = 0;
        platform::socket_local_endpoint(lfd, nullptr, &port);
        int cfd = platform::tcp_socket_open();
        platform::WakeFd wake;
        int error = 0;
        // Connecting before accepting works on one thread because the system completes the
        // handshake for a listening socket and keeps the connection queued until tcp_accept takes
        // it.
        platform::tcp_connect(cfd, platform::IPV4_LOOPBACK, port, wake, 2000, &error);
        uint32_t peer = 0;
        int sfd = platform::tcp_accept(lfd, wake, &peer, &error);
        platform::socket_close(lfd);
        near.adoptSocket(cfd, NET_MODE_FRAMED);
        far.adoptSocket(sfd, NET_MODE_FRAMED);
        // Started last, when far already has its socket. The thread keeps this pointer, so the
        // pair must stay where it was built.
        echo = std::thread([this] {
            while (!quit) {
                NetMessage* m = far.popReceived();
                if (!m) {
                    std::this_thread::yield();
                    continue;
                }
                // An ackByte of 0 means that no acknowledgement is wanted.
                if (m->ackByte()) far.queueSend(ack_message_new(m->ackByte(), 0), true);
                // The echo repeats the id and the payload length but not the payload's contents.
                NetMessage* back = game_message_new(m->messageId(), m->payloadLength);
                NetMessage::setChecksum(back);
                far.queueSend(back, false);
                m->free();
            }
        });
    }
    ~EchoPair() {
        // The thread must be joined before the members go: it still uses far, and destroying a
        // joinable std::thread ends the program.
        quit = true;
        echo.join();
    }
    // Sends one message and waits for its echo (and its acknowledgement).
    void roundTrip(bool acked) {
        NetMessage* m = game_message_new(20, 64);
        // Asked for before the checksum is set, so that the checksum is taken over the finished
        // message.
        if (acked) game_message_request_ack(m, &counter);
        NetMessage::setChecksum(m);
        near.queueSend(m, false);
        // When no acknowledgement is wanted, ackedBack starts out true and the echo alone ends the
        // loop. Otherwise both must come, in either order.
        bool echoed = false, ackedBack = !acked;
        while (!echoed || !ackedBack) {
            NetMessage* r = near.popReceived();
            if (!r) {
                std::this_thread::yield();
                continue;
            }
            if (r->messageId() == ACK_MSG) {
                near.ackReceived(ack_message_number(r));
                ackedBack = true;
            } else {
                echoed = true;
            }
            r->free();
        }
    }
    NetConnection near, far;
    std::thread echo;
    // Atomic because the benchmark's thread sets it while the echo thread polls it.
    std::atomic<bool> quit{false};
    int32_t counter = 0;
};

void BM_RoundTripUnacked(benchmark::State& state) {
    EchoPair pair;
    for (auto _ : state)
        pair.roundTrip(false);
}
// Wall-clock time, since part of the work is done on the echo thread and the caller's CPU time
// would miss it.
BENCHMARK(BM_RoundTripUnacked)->UseRealTime();

void BM_RoundTripAcked(benchmark::State& state) {
    EchoPair pair;
    for (auto _ : state)
        pair.roundTrip(true);
}
BENCHMARK(BM_RoundTripAcked)->UseRealTime();

bool receive_exact(int fd, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        // TCP may deliver a frame in pieces. If 40 of 68 bytes arrive first, the next call asks
        // for the remaining 28 and stores them behind the first.
        int n = platform::socket_receive(fd, out + done, size - done, 2000);
        // Tested before the failure check, so a timeout is waited out, while a closed or failed
        // socket returns false.
        if (n == platform::SOCKET_TIMED_OUT) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void BM_Broadcast200(benchmark::State& state) {
    LanServer server;
    server.bindAddress = platform::IPV4_LOOPBACK;
    server.start(0);
    server.attackDetection = 0;
    // boundPort is used below only once the server is listening.
    while (server.state != LAN_SERVER_LISTENING)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<int> clients;
    uint8_t hello[12] = {8, 0, 0, 0x5A, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 200; ++i) {
        int fd = platform::tcp_socket_open();
        // Each client binds a loopback address of its own, with last bytes 2 to 201, so the server
        // sees 200 different peers.
        platform::socket_bind(fd, 0x7F000000u | static_cast<uint32_t>(2 + i), 0);
        platform::WakeFd wake;
        int error = 0;
        platform::tcp_connect(fd, platform::IPV4_LOOPBACK, server.boundPort, wake, 2000, &error);
        platform::socket_send(fd, hello, sizeof hello, 2000);
        clients.push_back(fd);
    }
    // Every connection has sent its first frame, so none counts as a web visitor.
    for (;;) {
        int ready = 0;
        {
            // The lock covers only the count and is released before the sleep, so the server can
            // go on working on its table.
            std::lock_guard<std::recursive_mutex> hold(server.tableLock);
            for (LanServerConnection* c : server.connections)
                ready += c->httpDetection == 0;
        }
        if (ready == 200) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<uint8_t> got(4 + 64);
    for (auto _ : state) {
        NetMessage* m = game_message_new(33, 64);
        NetMessage::setChecksum(m);
        if (server.broadcast(m) != 200) state.SkipWithError("not queued on all");
        // The clients are read one after the other, so a pass ends only when the last of them has
        // its 68 bytes.
        for (int fd : clients)
            if (!receive_exact(fd, got.data(), got.size())) state.SkipWithError("lost");
    }
    for (int fd : clients)
        platform::socket_close(fd);
}
BENCHMARK(BM_Broadcast200)->UseRealTime()->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> human_record(int points, int32_t index) {
    std::vector<uint8_t> r(110 + 8 * points, 0);
    // The record opens with its own size, low byte first: 4 points give 110 + 32 = 142 bytes, 2
    // points give 126. The index stands at offset 8.
    r[0] = static_cast<uint8_t>(r.size());
    r[1] = static_cast<uint8_t>(r.size() >> 8);
    r[2] = 3;
    store_le32(&r[8], static_cast<uint32_t>(index));
    return r;
}

std::vector<uint8_t> init_positions() {
    std::vector<LakeObjectEntry> objects;
    for (int i = 0; i < 182; ++i)
        objects.push_back({i * 10, i * 20, 0, {1, 2, 3}, static_cast<int16_t>(i % 18), 0});
    std::vector<uint8_t> humans, weather(2 * INIT_WEATHER_BLOCK_SIZE, 0);
    // The 32 records are joined without gaps, 4,544 bytes in all, and the count passed to the
    // writer must match this loop.
    for (int i = 0; i < 32; ++i) {
        std::vector<uint8_t> h = human_record(4, i);
        humans.insert(humans.end(), h.begin(), h.end());
    }
    weather[0] = weather[50] = 50;
    return set_init_positions_write(objects, 32, humans, weather);
}

std::vector<uint8_t> add_players() {
    std::vector<uint8_t> records;
    for (int i = 0; i < 32; ++i) {
        std::vector<uint8_t> cup(1700, 1);
        // The block's first four bytes hold its length, so they must agree with the vector's size.
        store_le32(cup.data(), 1700);
        std::vector<uint8_t> h = human_record(2, i);
        records.insert(records.end(), cup.begin(), cup.end());
        records.insert(records.end(), h.begin(), h.end());
    }
    return add_players_write(32, records);
}

// The caller's temporary lives until this call returns, so building the source stays outside the
// timed loop.
void copy_of(benchmark::State& state, const std::vector<uint8_t>& src) {
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

void BM_InitPositionsCopy(benchmark::State& state) {
    copy_of(state, init_positions());
}
BENCHMARK(BM_InitPositionsCopy);

void BM_InitPositionsWriteRead(benchmark::State& state) {
    for (auto _ : state) {
        // The input is built anew inside the loop, so its cost counts along with the writing and
        // reading.
        std::vector<uint8_t> p = init_positions();
        SetInitPositions read;
        benchmark::DoNotOptimize(set_init_positions_read(p.data(), p.size(), &read));
    }
}
BENCHMARK(BM_InitPositionsWriteRead);

void BM_AddPlayersCopy(benchmark::State& state) {
    copy_of(state, add_players());
}
BENCHMARK(BM_AddPlayersCopy);

void BM_AddPlayersWriteRead(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint8_t> p = add_players();
        std::vector<AddedPlayer> read;
        benchmark::DoNotOptimize(add_players_read(p.data(), p.size(), &read));
    }
}
BENCHMARK(BM_AddPlayersWriteRead);

void BM_ChatLineCopy(benchmark::State& state) {
    copy_of(state, public_chat_write(1, 0, "Matti", std::string(1000, 'k'), {17, 99}));
}
BENCHMARK(BM_ChatLineCopy);

void BM_ChatLineScrambleWriteRead(benchmark::State& state) {
    // Made once outside the loop, unlike the inputs of the two cases above.
    const std::string text(1000, 'k');
    for (auto _ : state) {
        std::vector<uint8_t> p = public_chat_write(1, 0, "Matti", text, {17, 99});
        PublicChat line;
        benchmark::DoNotOptimize(public_chat_read(p.data(), p.size(), &line));
    }
}
BENCHMARK(BM_ChatLineScrambleWriteRead);

} // namespace
