// The external rod controller: a serial rod on a pseudo-terminal (lines,
// buttons, the reel taken once, over-long lines, ports that fail, shut-down
// while the reader waits), the smoothed rod position, and the Wiimote's
// arithmetic and poller with a scripted device.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../core/temp_home.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/text_utils.h"
#include "core/thread_task.h"
#include "fake_wiimote.h"
#include "icewin/external_controller.h"
#include "platform/clock.h"
#include "platform/serial.h"

namespace {

// Polls a condition until it holds, for at most five seconds (a reader that
// never delivers fails the test instead of hanging it).
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Axes {
    int32_t x, y, z;
    uint8_t b1, b2, b3, active;
    int32_t reel;
};

Axes read_axes(ExternalController& c) {
    std::lock_guard<std::mutex> hold(c.lock);
    return {c.x, c.y, c.z, c.b1, c.b2, c.b3, c.active, c.reel};
}

// A data home with a log and settings, as the game has them at start-up.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        debug_log_init_paths();
        text_table_create();
        g_settings = new Settings();
    }
    void TearDown() override {
        delete g_settings;
        g_settings = nullptr;
        text_table_free();
    }
    std::string log() const { return read_file_bytes(g_logPath); }

    TempHome home;
};

// A rod on a pseudo-terminal named in the settings, read by the controller.
class SerialRod : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        int slave = -1;
        char name[256] = {};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        close(slave);
        text_copy_cut(g_settings->ControllerComDevice, name,
                      sizeof g_settings->ControllerComDevice - 1);
        controller = new ExternalController();
        ASSERT_TRUE(controller->openComPort(3)) << log();
    }
    void TearDown() override {
        delete controller;
        if (master >= 0) close(master);
        ControllerTest::TearDown();
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    int master = -1;
    ExternalController* controller = nullptr;
};

TEST_F(SerialRod, LinesSetAxesButtonsAndTheReelWhichIsTakenOnce) {
    EXPECT_EQ(controller->port, 3);
    EXPECT_EQ(controller->statusTextId(), TEXT_CONTROLLER_SEARCHING);
    EXPECT_FALSE(controller->buttons().active);

    send("x=10 y=-5 s=3\n");
    ASSERT_TRUE(eventually([&] { return read_axes(*controller).reel == 3; }));
    Axes a = read_axes(*controller);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, -5);
    EXPECT_EQ(a.z, 0);
    EXPECT_EQ(a.active, 1);
    EXPECT_EQ(controller->statusTextId(), TEXT_CONTROLLER_FOUND);

    send("s=-1\r");
    ASSERT_TRUE(eventually([&] { return read_axes(*controller).reel == 2; }));
    EXPECT_EQ(controller->takeReel(), 2);
    EXPECT_EQ(controller->takeReel(), 0);

    // Fields keep their values until a line names them.
    send("b2=1\r\nb3=1\n");
    ASSERT_TRUE(eventually([&] { return read_axes(*controller).b3 == 1; }));
    EXPECT_EQ(controller->button2(), 1);
    EXPECT_EQ(controller->buttons().button1, 0);
    send("b2=0;z=7,y=2 x=-1\n");
    ASSERT_TRUE(eventually([&] { return read_axes(*controller).z == 7; }));
    a = read_axes(*controller);
    EXPECT_EQ(a.x, -1);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(a.b2, 0);
    EXPECT_EQ(a.b3, 1);

    // The port does not echo what the rod sends.
    struct pollfd echo = {master, POLLIN, 0};
    EXPECT_EQ(poll(&echo, 1, 20), 0);
}

TEST_F(SerialRod, AnOverLongLineIsDroppedWholeAndTheNextLineIsRead) {
    // 300 characters: the fields are in the last 44, which the old reader
    // took for a line of its own.
    std::string longLine(256, 'a');
    longLine += "x=77 y=77 z=77 b1=1 s=50";
    longLine.resize(300, ' ');
    send(longLine + "\n" + "y=4\n");
    ASSERT_TRUE(eventually([&] { return read_axes(*controller).y == 4; }));
    Axes a = read_axes(*controller);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.z, 0);
    EXPECT_EQ(a.b1, 0);
    EXPECT_EQ(a.reel, 0);

    // 255 characters is the longest line kept.
    std::string longest(251, ' ');
    longest += "x=12";
    ASSERT_EQ(longest.size(), 255u);
    send(longest + "\r");
    ASSERT_TRUE(eventually([&] { return read_axes(*controller).x == 12; }));
}

TEST_F(SerialRod, ShutDownWhileTheReaderWaitsJoinsItAndClosesThePort) {
    ThreadTask* task = controller->readerTask;
    ASSERT_NE(task, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the reader is in its wait
    EXPECT_FALSE(task->done);
    delete controller;
    controller = nullptr;
    // The port was closed: the device opens again for a new owner.
    int fd = -1;
    EXPECT_EQ(platform::serial_open(g_settings->ControllerComDevice, &fd), platform::SERIAL_OPENED);
    platform::serial_close(fd);
}

TEST_F(SerialRod, AnUnpluggedRodEndsTheReaderWithALogLine) {
    close(master);
    master = -1;
    ASSERT_TRUE(eventually([&] { return controller->readerTask->done.load() != 0; }));
    EXPECT_NE(log().find("External controller port closed."), std::string::npos);
}

TEST_F(ControllerTest, APortThatFailsToOpenIsLoggedAndReportedFalse) {
    ExternalController controller;
    EXPECT_FALSE(controller.openComPort(100));
    EXPECT_EQ(controller.port, 100);
    EXPECT_EQ(controller.readerTask, nullptr);
    EXPECT_EQ(controller.statusTextId(), 0);
    EXPECT_NE(log().find("Opening port for external controller failed: /dev/ttyUSB99\r\n"),
              std::string::npos)
        << log();

    // A device path in the settings that is no terminal is refused alike.
    std::string file = home.path + "/rod.txt";
    write_file_bytes(file, "x=1\n");
    text_copy_cut(g_settings->ControllerComDevice, file.c_str(),
                  sizeof g_settings->ControllerComDevice - 1);
    EXPECT_FALSE(controller.openComPort(1));
    EXPECT_NE(log().find("Opening port for external controller failed: " + file),
              std::string::npos);
    EXPECT_FALSE(controller.buttons().active);
}

TEST(ExternalControllerLines, FieldsNeedANumberAndNumbersAreBounded) {
    ExternalController c;
    const struct {
        const char* line;
        bool applied;
        int32_t x, reel;
    } cases[] = {
        {"", false, 0, 0},
        {"hello", false, 0, 0},
        {"x=", false, 0, 0},
        {"x=abc s=", false, 0, 0},
        {"x= 42", true, 42, 0},
        {"x=+5 s=-2", true, 5, -2},
        {"x=99999999999999999999", true, CONTROLLER_VALUE_LIMIT, -2},
        {"x=-99999999999999999999 s=2147483647", true, -CONTROLLER_VALUE_LIMIT,
         CONTROLLER_VALUE_LIMIT - 2},
        {"s=2147483647", true, -CONTROLLER_VALUE_LIMIT, CONTROLLER_VALUE_LIMIT},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        EXPECT_EQ(c.applySerialLine(k.line), k.applied);
        EXPECT_EQ(c.x, k.x);
        EXPECT_EQ(c.reel, k.reel);
    }
}

// The manual clock, from a fixed start.
class ClockedController : public ::testing::Test {
protected:
    void SetUp() override { platform::clock_set_manual(true, 1000000000); }
    void TearDown() override { platform::clock_set_manual(false); }
    void advance_ms(int ms) { platform::clock_advance_us(int64_t{ms} * 1000); }
    void set_xy(int32_t x, int32_t y) {
        std::lock_guard<std::mutex> hold(c.lock);
        c.x = x;
        c.y = y;
    }
    std::pair<int32_t, int32_t> smoothed() {
        int32_t x = -1, y = -1;
        c.interpolatedXY(&x, &y);
        return {x, y};
    }
    ExternalController c;
};

TEST_F(ClockedController, TheRodPositionTrailsByOnePeriodAndMovesHalfwayIn25Ms) {
    EXPECT_EQ(smoothed(), std::make_pair(0, 0)); // the first call anchors both samples
    set_xy(100, -40);
    advance_ms(10);
    EXPECT_EQ(smoothed(), std::make_pair(0, 0)); // no new sample within the period
    advance_ms(40);
    EXPECT_EQ(smoothed(), std::make_pair(0, 0)); // the new sample is taken, the old returned
    advance_ms(25);
    EXPECT_EQ(smoothed(), std::make_pair(50, -20));
    advance_ms(15);
    EXPECT_EQ(smoothed(), std::make_pair(80, -32)); // rounded to the nearest, either sign
    advance_ms(10);
    EXPECT_EQ(smoothed(), std::make_pair(100, -40));
    int32_t onlyY = 0;
    advance_ms(25);
    c.interpolatedXY(nullptr, &onlyY);
    EXPECT_EQ(onlyY, -40);
}

TEST_F(ClockedController, AWiimoteWithoutMotionPlusSmoothsOverALongerPeriod) {
    FakeWiimote::answers = true;
    c.wiimote = new FakeWiimote(); // never connected: only the period is looked at
    smoothed();
    set_xy(100, 0);
    advance_ms(100);
    smoothed();
    advance_ms(50);
    EXPECT_EQ(smoothed().first, 50);
}

platform::WiimoteState gyro(double yaw, double pitch) {
    platform::WiimoteState s;
    s.connected = true;
    s.motionPlusDetected = s.motionPlusEnabled = true;
    s.yawSpeed = yaw;
    s.pitchSpeed = pitch;
    return s;
}

TEST(WiimoteArithmetic, TheGyroIntegratesFromTheSecondSampleAfterTheBias) {
    ExternalController c;
    c.motionPlus = 1;
    uint32_t t = 500000; // far from 0: the first sample must not integrate from time 0
    for (int i = 0; i < 10; ++i)
        c.processWiimoteState(gyro(300.0, 300.0), t += 10); // skipped
    c.processWiimoteState(gyro(0.0, 0.0), t += 10);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    for (int i = 1; i < 50; ++i)
        c.processWiimoteState(gyro(0.0, 0.0), t += 10); // the bias is 0
    EXPECT_EQ(c.x, 0);
    // 100 degrees/s of yaw and -50 of pitch for 10 ms: steps of 2 and -1.
    for (int i = 0; i < 6; ++i)
        c.processWiimoteState(gyro(100.0, -50.0), t += 10);
    EXPECT_EQ(c.x, 10); // the first of the six integrates the speed before it
    EXPECT_EQ(c.y, 5);

    // A slow drift below the dead zone leaves the rod still.
    for (int i = 0; i < 20; ++i)
        c.processWiimoteState(gyro(4.0, 4.0), t += 10);
    EXPECT_EQ(c.x, 12); // the one step out of the fast speed, then nothing
    EXPECT_EQ(c.y, 6);

    // Recentring clears the angles; the next samples start a new bias.
    c.recentre();
    c.processWiimoteState(gyro(4.0, 4.0), t += 10);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
}

TEST(WiimoteArithmetic, WithoutMotionPlusTheAccelerometerRingSmoothsTheRodHeight) {
    ExternalController c;
    platform::WiimoteState s;
    const struct {
        double accelY;
        int32_t y;
    } steps[] = {
        {1.0, 150},                // a jump from the empty ring: the ring is refilled
        {1.05, 151},               // near the mean: the mean is used (1.005)
        {1.1, 153},                // mean 1.015
        {0.5, 50},                 // a jump down
        {0.5, 50},   {-0.5, -150}, // rounded to the nearest below zero too
    };
    for (const auto& step : steps) {
        s.accelY = step.accelY;
        c.processWiimoteState(s, 0);
        EXPECT_EQ(c.y, step.y) << step.accelY;
        EXPECT_EQ(c.x, 0);
    }
}

TEST(WiimoteArithmetic, ButtonsAndReelComeFromTheButtonWord) {
    const struct {
        uint16_t word;
        uint8_t b1, b2, b3;
        int32_t reel;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {platform::WIIMOTE_A, 1, 0, 0, 0},
        {platform::WIIMOTE_B, 0, 1, 0, 0},
        {platform::WIIMOTE_PLUS, 0, 1, 0, 0},
        {platform::WIIMOTE_RIGHT, 0, 1, 0, 0},
        {platform::WIIMOTE_HOME, 0, 0, 1, 0},
        {platform::WIIMOTE_UP, 0, 0, 0, -1},
        {platform::WIIMOTE_DOWN, 0, 0, 0, 1},
        {platform::WIIMOTE_UP | platform::WIIMOTE_DOWN, 0, 0, 0, -1},
        {platform::WIIMOTE_ONE | platform::WIIMOTE_TWO | platform::WIIMOTE_MINUS |
             platform::WIIMOTE_LEFT,
         0, 0, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.word);
        ExternalController c;
        platform::WiimoteState s;
        s.buttons = k.word;
        c.processWiimoteState(s, 0);
        c.processWiimoteState(s, 10);
        ControllerButtons b = c.buttons();
        EXPECT_EQ(b.button1, k.b1);
        EXPECT_EQ(b.button2, k.b2);
        EXPECT_EQ(b.button3, k.b3);
        EXPECT_EQ(c.takeReel(), 2 * k.reel); // once per state update
    }
}

class WiimotePoller : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        FakeWiimote::answers = true;
        FakeWiimote::motionPlusPresent = false;
        FakeWiimote::script.clear();
        platform::wiimote_set_factory(&FakeWiimote::create);
    }
    void TearDown() override {
        platform::wiimote_set_factory(nullptr);
        ControllerTest::TearDown();
    }
};

TEST_F(WiimotePoller, NoRemoteMeansNotFoundAndNoDeviceKept) {
    FakeWiimote::answers = false;
    ExternalController c;
    EXPECT_FALSE(c.connectWiimote());
    EXPECT_EQ(c.wiimote, nullptr);
    EXPECT_EQ(c.readerTask, nullptr);
    EXPECT_EQ(c.statusTextId(), 0);
}

TEST_F(WiimotePoller, ConnectsWithMotionPlusFollowsTheScriptAndStopsOnShutDown) {
    FakeWiimote::motionPlusPresent = true;
    platform::WiimoteState held = gyro(0.0, 0.0);
    held.buttons = platform::WIIMOTE_A | platform::WIIMOTE_DOWN;
    platform::WiimoteState removed = held;
    removed.motionPlusDetected = false;
    platform::WiimoteState lost = removed;
    lost.connectionLost = true;
    FakeWiimote::script = {
        {platform::WIIMOTE_BUTTONS_CHANGED, held},
        {platform::WIIMOTE_EXTENSION_DISCONNECTED, removed},
        {platform::WIIMOTE_CONNECTION_LOST, lost},
    };
    auto* c = new ExternalController();
    ASSERT_TRUE(c->connectWiimote());
    FakeWiimote* device = FakeWiimote::made;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(c->buttons().active, 1);
    ASSERT_TRUE(eventually([&] { return device->stepsPlayed == 3; }));
    ASSERT_TRUE(
        eventually([&] { return log().find("WIIMOTE connection lost.") != std::string::npos; }));
    const std::string text = log();
    const size_t connected = text.find("WIIMOTE Connected.\r\n");
    const size_t enabled = text.find("MOTION_PLUS enabled (in init).\r\n");
    const size_t removedAt = text.find("MOTION_PLUS removed (2).\r\n");
    const size_t lostAt = text.find("WIIMOTE connection lost.\r\n");
    ASSERT_NE(connected, std::string::npos) << text;
    EXPECT_LT(connected, enabled);
    EXPECT_LT(enabled, removedAt);
    EXPECT_LT(removedAt, lostAt);
    EXPECT_NE(lostAt, std::string::npos);
    EXPECT_EQ(c->buttons().button1, 1);
    EXPECT_EQ(c->takeReel(), 3); // one per processed state
    c->rumble(25);
    EXPECT_EQ(device->rumbleMs, 25);

    // The poller searches for the remote again after the loss.
    ASSERT_TRUE(eventually([&] { return device->connects >= 2; }));
    ASSERT_TRUE(eventually([&] { return c->statusTextId() == TEXT_WIIMOTE_MOTION_PLUS_FOUND; }));
    ThreadTask* task = c->readerTask;
    EXPECT_FALSE(task->done);
    delete c;
    EXPECT_EQ(FakeWiimote::made, nullptr); // the device was freed after the poller stopped
}

TEST_F(WiimotePoller, ARemoteWithoutMotionPlusLightsItsFirstLed) {
    ExternalController c;
    ASSERT_TRUE(c.connectWiimote());
    FakeWiimote* device = FakeWiimote::made;
    ASSERT_TRUE(eventually([&] { return c.statusTextId() == TEXT_WIIMOTE_FOUND; }));
    EXPECT_EQ(device->lastReport, 0x1110);
    EXPECT_EQ(device->reportType, platform::WIIMOTE_REPORT_BUTTONS_ACCEL);
}

TEST(WiimoteBackend, WithNoRemotePairedTheKernelDevicesReportNotFound) {
    const std::string devices = read_file_bytes("/proc/bus/input/devices");
    if (devices.find("Nintendo Wii Remote") != std::string::npos)
        GTEST_SKIP() << "a remote is paired with this machine";
    ExternalController c;
    EXPECT_FALSE(c.connectWiimote());
    EXPECT_EQ(c.wiimote, nullptr);
}

} // namespace
