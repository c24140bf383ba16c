// The Wiimote event reader: kernel input events of the remote's devices
// into the state the rod controller polls.
#include "platform/wiimote.h"

#include <gtest/gtest.h>

#include <linux/input.h>

#include <cstring>
#include <vector>

namespace {

using namespace platform;

// Lays the events back to back as raw bytes, the form in which a read from a Linux event device
// delivers them.
std::vector<uint8_t> events(std::initializer_list<input_event> list) {
    std::vector<uint8_t> bytes(list.size() * sizeof(input_event));
    size_t at = 0;
    for (const input_event& e : list) {
        std::memcpy(bytes.data() + at, &e, sizeof e);
        at += sizeof e;
    }
    return bytes;
}

input_event event(uint16_t type, uint16_t code, int32_t value) {
    input_event e = {};
    e.type = type;
    e.code = code;
    e.value = value;
    return e;
}

TEST(WiimoteEvents, EachDeviceSetsItsOwnPartOfTheState) {
    WiimoteState state;
    // KEY_UP goes down and up again within one buffer, so its bit must be gone at the end while A
    // stays set.
    std::vector<uint8_t> core = events({event(EV_KEY, BTN_A, 1), event(EV_KEY, KEY_UP, 1),
                                        event(EV_SYN, 0, 0), event(EV_KEY, KEY_UP, 0),
                                        event(EV_KEY, KEY_F1, 1), event(EV_ABS, ABS_RY, 50)});
    EXPECT_EQ(wiimote_read_events(WIIMOTE_DEVICE_CORE, core.data(), core.size(), &state),
              WIIMOTE_BUTTONS_CHANGED);
    EXPECT_EQ(state.buttons, WIIMOTE_A); // unknown keys and other devices' axes are ignored
    EXPECT_EQ(state.accelY, 0.0);

    // A raw -150 gives -1.5, a hundredth per unit. BTN_B on this device must not touch the
    // buttons, which still hold A from the read before: the state carries over between calls.
    std::vector<uint8_t> accel = events({event(EV_ABS, ABS_RY, -150), event(EV_KEY, BTN_B, 1)});
    EXPECT_EQ(wiimote_read_events(WIIMOTE_DEVICE_ACCEL, accel.data(), accel.size(), &state),
              WIIMOTE_ACCEL_CHANGED);
    EXPECT_DOUBLE_EQ(state.accelY, -1.5);
    EXPECT_EQ(state.buttons, WIIMOTE_A);

    // Raw rates are divided by 20: 400 on the X axis gives yaw 20.0, -60 on the Z axis gives pitch
    // -3.0.
    std::vector<uint8_t> gyro = events({event(EV_ABS, ABS_RX, 400), event(EV_ABS, ABS_RZ, -60)});
    EXPECT_EQ(wiimote_read_events(WIIMOTE_DEVICE_MOTION_PLUS, gyro.data(), gyro.size(), &state),
              WIIMOTE_MOTIONPLUS_SPEED_CHANGED);
    EXPECT_DOUBLE_EQ(state.yawSpeed, 20.0);
    EXPECT_DOUBLE_EQ(state.pitchSpeed, -3.0);
}

TEST(WiimoteEvents, APartialEventAtTheEndIsNotRead) {
    WiimoteState state;
    std::vector<uint8_t> bytes = events({event(EV_KEY, BTN_A, 1), event(EV_KEY, BTN_B, 1)});
    // One byte less than two events: A is whole and applied, B is cut short and dropped.
    bytes.resize(bytes.size() - 1);
    EXPECT_EQ(wiimote_read_events(WIIMOTE_DEVICE_CORE, bytes.data(), bytes.size(), &state),
              WIIMOTE_BUTTONS_CHANGED);
    EXPECT_EQ(state.buttons, WIIMOTE_A);
    EXPECT_EQ(wiimote_read_events(WIIMOTE_DEVICE_CORE, nullptr, 0, &state), WIIMOTE_NO_CHANGE);
}

} // namespace
