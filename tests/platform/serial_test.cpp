// Serial ports on a pseudo-terminal: the device rule, raw mode without echo,
// exclusive use, devices that are refused, and the wait that a stop signal
// or a hang-up ends.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/serial.h"
#include "temp_folder.h"

namespace {

// A pseudo-terminal pair; the test speaks on the master side and opens the
// slave by its name like a real port.
struct PseudoTerminal {
    // frame: the line settings the port has before the game opens it, or null.
    explicit PseudoTerminal(const struct termios* frame = nullptr) {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master, &slave, name, frame, nullptr) != 0) return;
        path = name;
        // Only the port under test holds the slave open, so that closing it
        // shows on the master side.
        close(slave);
    }
    ~PseudoTerminal() {
        if (master >= 0) close(master);
    }
    int master = -1;
    std::string path;
};

TEST(SerialPort, PortNumbersMapToUsbSerialDevices) {
    const struct {
        int port;
        const char* path;
    } cases[] = {
        {1, "/dev/ttyUSB0"}, {2, "/dev/ttyUSB1"}, {100, "/dev/ttyUSB99"}, {0, ""}, {-4, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::serial_port_path(c.port), c.path) << c.port;
}

TEST(SerialPort, OpensRawWithoutEchoAndExclusively) {
    // A port set up by the system at 4800 baud, in cooked mode with echo.
    struct termios system;
    std::memset(&system, 0, sizeof system);
    system.c_iflag = ICRNL | IXON;
    system.c_oflag = OPOST | ONLCR;
    system.c_cflag = CS8 | CREAD;
    system.c_lflag = ICANON | ECHO | ISIG;
    cfsetispeed(&system, B4800);
    cfsetospeed(&system, B4800);
    PseudoTerminal pty(&system);
    ASSERT_GE(pty.master, 0);
    int fd = -1;
    ASSERT_EQ(platform::serial_open(pty.path.c_str(), &fd), platform::SERIAL_OPENED);
    ASSERT_GE(fd, 0);

    struct termios line;
    ASSERT_EQ(tcgetattr(fd, &line), 0);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(line.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(line.c_cc[VMIN], 1);
    EXPECT_EQ(line.c_cc[VTIME], 0);
    // The speed stays as the system set it (a pseudo-terminal always has 8
    // bits without parity, so the frame cannot be shown here).
    EXPECT_EQ(cfgetispeed(&line), static_cast<speed_t>(B4800));
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B4800));

    int second = -1;
    EXPECT_EQ(platform::serial_open(pty.path.c_str(), &second), platform::SERIAL_OPEN_FAILED);
    EXPECT_EQ(second, -1);

    // Carriage returns arrive as they are sent, and nothing comes back.
    ASSERT_EQ(write(pty.master, "a\rb\n", 4), 4);
    platform::StopSignal stop;
    uint8_t bytes[16];
    std::string got;
    while (got.size() < 4) {
        int n = platform::serial_read_wait(fd, stop, bytes, sizeof bytes);
        ASSERT_GT(n, 0);
        got.append(reinterpret_cast<char*>(bytes), static_cast<size_t>(n));
    }
    EXPECT_EQ(got, "a\rb\n");
    struct pollfd echo = {pty.master, POLLIN, 0};
    EXPECT_EQ(poll(&echo, 1, 50), 0) << "the port echoed";

    platform::serial_close(fd);
    ASSERT_EQ(platform::serial_open(pty.path.c_str(), &fd), platform::SERIAL_OPENED);
    platform::serial_close(fd);
}

TEST(SerialPort, OnlyTerminalDevicesOpen) {
    TempFolder folder;
    const std::string file = folder.file("not_a_port");
    { std::ofstream(file) << "x=1\n"; }
    for (const char* path : {file.c_str(), "/dev/null", "/dev/ttyUSB_missing", ""}) {
        int fd = 7;
        EXPECT_EQ(platform::serial_open(path, &fd), platform::SERIAL_OPEN_FAILED) << path;
        EXPECT_EQ(fd, -1);
    }
    int fd = 7;
    EXPECT_EQ(platform::serial_open(nullptr, &fd), platform::SERIAL_OPEN_FAILED);
}

TEST(SerialPort, AWaitEndsOnTheStopSignalAndOnAHangUp) {
    PseudoTerminal pty;
    ASSERT_GE(pty.master, 0);
    int fd = -1;
    ASSERT_EQ(platform::serial_open(pty.path.c_str(), &fd), platform::SERIAL_OPENED);
    platform::StopSignal stop;
    ASSERT_TRUE(stop.valid());
    uint8_t bytes[8];
    int result = 99;
    std::thread reader([&] { result = platform::serial_read_wait(fd, stop, bytes, sizeof bytes); });
    stop.raise();
    reader.join();
    EXPECT_EQ(result, 0);

    // Lowered again, the signal lets the next wait read.
    stop.clear();
    ASSERT_EQ(write(pty.master, "z", 1), 1);
    EXPECT_EQ(platform::serial_read_wait(fd, stop, bytes, sizeof bytes), 1);

    close(pty.master);
    pty.master = -1;
    EXPECT_EQ(platform::serial_read_wait(fd, stop, bytes, sizeof bytes), -1);
    platform::serial_close(fd);
}

} // namespace
