// Fuzzes the Wiimote event reader: the first byte picks the device (core,
// accelerometer, MotionPlus), the rest is what a read of its event device
// returned, kernel input events one after the other. Besides crashes it
// traps on broken promises: change flags other than the reader's own,
// buttons outside the remote's button bits, or speeds and accelerations
// that are no numbers.
#include <cmath>
#include <cstdint>

#include "platform/wiimote.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 16)) return 0;
    const auto device = static_cast<WiimoteDevice>(data[0] % 3);
    WiimoteState state;
    const uint32_t changes = wiimote_read_events(device, data + 1, size - 1, &state);
    constexpr uint32_t READER_FLAGS =
        WIIMOTE_BUTTONS_CHANGED | WIIMOTE_ACCEL_CHANGED | WIIMOTE_MOTIONPLUS_SPEED_CHANGED;
    if (changes & ~READER_FLAGS) __builtin_trap();
    constexpr uint16_t BUTTONS = WIIMOTE_LEFT | WIIMOTE_RIGHT | WIIMOTE_DOWN | WIIMOTE_UP |
                                 WIIMOTE_PLUS | WIIMOTE_TWO | WIIMOTE_ONE | WIIMOTE_B | WIIMOTE_A |
                                 WIIMOTE_MINUS | WIIMOTE_HOME;
    if (state.buttons & ~BUTTONS) __builtin_trap();
    if (!std::isfinite(state.accelY) || !std::isfinite(state.yawSpeed) ||
        !std::isfinite(state.pitchSpeed))
        __builtin_trap();
    return 0;
}
