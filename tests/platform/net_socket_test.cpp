// The socket layer over loopback: close-on-exec descriptors, the UDP probe
// socket, time-outs, wake-ups and the interface list.
#include "platform/net/socket.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// The sign is tested first because fcntl returns -1 for a bad descriptor, and -1 has the
// FD_CLOEXEC bit set like all others.
bool close_on_exec(int fd) {
    int flags = fcntl(fd, F_GETFD);
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

TEST(NetSocket, EveryDescriptorIsCloseOnExec) {
    int listener = platform::tcp_socket_open();
    ASSERT_GE(listener, 0);
    EXPECT_TRUE(close_on_exec(listener));
    ASSERT_TRUE(platform::socket_set_reuse_address(listener));
    // Port 0 lets the system pick a free port, which socket_local_endpoint reads back below, so
    // the test cannot clash with a port in use.
    ASSERT_TRUE(platform::socket_bind(listener, platform::IPV4_LOOPBACK, 0));
    ASSERT_TRUE(platform::socket_listen(listener, 64));
    int port = 0;
    uint32_t address = 0;
    ASSERT_TRUE(platform::socket_local_endpoint(listener, &address, &port));
    EXPECT_EQ(address, platform::IPV4_LOOPBACK);

    int client = platform::tcp_socket_open();
    // One wake object serves the connect and both accepts. It stays lowered until the thread near
    // the end raises it.
    platform::WakeFd wake;
    ASSERT_TRUE(wake.valid());
    EXPECT_TRUE(close_on_exec(wake.fd()));
    int error = 0;
    // The connect completes before tcp_accept is called, because the kernel finishes the handshake
    // for a listening socket and queues the connection. That is why one thread can play both
    // sides.
    ASSERT_EQ(platform::tcp_connect(client, platform::IPV4_LOOPBACK, port, wake, 1000, &error), 0);
    EXPECT_TRUE(platform::socket_set_no_delay(client));
    uint32_t peer = 0;
    int accepted = platform::tcp_accept(listener, wake, &peer, &error);
    ASSERT_GE(accepted, 0);
    EXPECT_TRUE(close_on_exec(accepted));
    EXPECT_EQ(peer, platform::IPV4_LOOPBACK);
    uint32_t peerAgain = 0;
    EXPECT_TRUE(platform::socket_peer_address(accepted, &peerAgain));
    EXPECT_EQ(platform::ipv4_text(peerAgain), "127.0.0.1");

    // A receive with nothing there times out; the peer's close reads as 0.
    char buffer[16];
    EXPECT_EQ(platform::socket_receive(accepted, buffer, sizeof buffer, 20),
              platform::SOCKET_TIMED_OUT);
    EXPECT_EQ(platform::socket_send(client, "ping", 4, 1000), 4);
    EXPECT_EQ(platform::socket_receive(accepted, buffer, sizeof buffer, 1000), 4);
    platform::socket_close(client);
    // An orderly close reads as 0, which callers must keep apart from SOCKET_TIMED_OUT.
    EXPECT_EQ(platform::socket_receive(accepted, buffer, sizeof buffer, 1000), 0);
    // Sending into a reset connection fails without a signal.
    for (int i = 0; i < 50; ++i)
        if (platform::socket_send(accepted, "x", 1, 100) < 0) break;
    // The first send after the peer's close can still succeed, since the reset arrives only in
    // answer to it. The loop above therefore sends single bytes until one fails, and this send
    // meets a connection already known to be broken.
    EXPECT_EQ(platform::socket_send(accepted, "x", 1, 100), platform::SOCKET_FAILED);

    // The wake-up ends an accept wait from another thread.
    std::thread waker([&] {
        // The pause gives the main thread time to be waiting inside tcp_accept before the wake-up
        // comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        wake.raise();
    });
    // The only client was accepted earlier and no other connects, so nothing but the wake-up can
    // end this wait with SOCKET_WOKEN.
    EXPECT_EQ(platform::tcp_accept(listener, wake, &peer, &error), platform::SOCKET_WOKEN);
    waker.join();
    wake.clear();
    platform::socket_close(accepted);
    platform::socket_close(listener);
}

TEST(NetSocket, TransientAcceptErrorsAreTold) {
    // After these errors the listener still works: the call was interrupted, the peer gave up
    // before being accepted, or descriptors or buffers ran short.
    for (int e : {EINTR, ECONNABORTED, EMFILE, ENFILE, ENOBUFS})
        EXPECT_TRUE(platform::accept_error_is_transient(e)) << e;
    // These mean that the descriptor itself cannot accept, so trying again would only fail again.
    for (int e : {EBADF, EINVAL, ENOTSOCK})
        EXPECT_FALSE(platform::accept_error_is_transient(e)) << e;
}

TEST(NetSocket, UdpProbeSocketSendsAndPollsItsReceive) {
    int a = platform::udp_socket_open(), b = platform::udp_socket_open();
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_TRUE(close_on_exec(a));
    ASSERT_TRUE(platform::socket_bind(a, platform::IPV4_LOOPBACK, 0));
    ASSERT_TRUE(platform::socket_bind(b, platform::IPV4_LOOPBACK, 0));
    EXPECT_TRUE(platform::socket_set_broadcast(b));
    int portA = 0, portB = 0;
    // Null is passed for the address because only the port is wanted: portA is where the probe
    // goes, portB is what the receiver must report as its sender.
    platform::socket_local_endpoint(a, nullptr, &portA);
    platform::socket_local_endpoint(b, nullptr, &portB);
    char buffer[64];
    uint32_t from = 0;
    int fromPort = 0;
    EXPECT_EQ(platform::udp_receive_from(a, buffer, sizeof buffer, 20, &from, &fromPort),
              platform::SOCKET_TIMED_OUT);
    ASSERT_TRUE(platform::udp_send_to(b, "probe", 5, platform::IPV4_LOOPBACK, portA));
    // The result is the length of the datagram, 5, and not the 64 bytes of room in the buffer.
    ASSERT_EQ(platform::udp_receive_from(a, buffer, sizeof buffer, 1000, &from, &fromPort), 5);
    EXPECT_EQ(std::memcmp(buffer, "probe", 5), 0);
    EXPECT_EQ(from, platform::IPV4_LOOPBACK);
    EXPECT_EQ(fromPort, portB);
    platform::socket_close(a);
    platform::socket_close(b);
}

TEST(NetSocket, InterfaceListHasLoopbackAndTheFakeTableReplacesIt) {
    bool loopbackSeen = false;
    // Loopback counts as seen only if it is not marked wireless, so a wrong flag fails the test as
    // well as a missing entry.
    for (const platform::InterfaceAddress& a : platform::interface_addresses())
        if (a.family == 0 && a.text == "127.0.0.1") loopbackSeen = !a.wireless;
    EXPECT_TRUE(loopbackSeen);
    std::vector<platform::InterfaceAddress> fake = {{"wl0", 0, "192.168.7.7", true}};
    platform::interface_addresses_set_fake(&fake);
    auto got = platform::interface_addresses();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "192.168.7.7");
    EXPECT_TRUE(got[0].wireless);
    // The fake table applies to later calls too, so null brings the real list back before other
    // code asks for it.
    platform::interface_addresses_set_fake(nullptr);
    EXPECT_GT(platform::interface_addresses().size(), 0u);
}

} // namespace
