#pragma once
// The Wiimote, as the rod controller's poller drives it: connect the first
// one available, refresh its state (a word of change flags plus a copy of the
// state), report types, the MotionPlus gyro, raw output reports (the player
// LEDs), timed rumble and disconnect.
//
// The Linux backend reads the kernel's own Wiimote driver (hid-wiimote)
// through its input event devices under /dev/input: the remote's buttons,
// its accelerometer and its MotionPlus are separate devices of one HID
// parent. The driver picks the report types itself from the devices that are
// open, and turns the MotionPlus on while its device is open. With no remote
// paired, connect fails ("not found"). Tests plug a scripted device in
// through wiimote_set_factory.

#include <cstddef>
#include <cstdint>

namespace platform {

// Change flags of Wiimote::refreshState.
enum WiimoteChange : uint32_t {
    WIIMOTE_NO_CHANGE = 0,
    WIIMOTE_CONNECTION_LOST = 0x1,
    WIIMOTE_BUTTONS_CHANGED = 0x10,
    WIIMOTE_ACCEL_CHANGED = 0x20,
    WIIMOTE_MOTIONPLUS_DETECTED = 0x200000,
    WIIMOTE_MOTIONPLUS_SPEED_CHANGED = 0x800000,
    // An extension was plugged into the MotionPlus, which then stops.
    WIIMOTE_MOTIONPLUS_EXTENSION_CONNECTED = 0x1000000,
    // The extension plugged into the MotionPlus was taken out again.
    WIIMOTE_MOTIONPLUS_EXTENSION_DISCONNECTED = 0x2000000,
    // The extension port lost its device (the MotionPlus itself).
    WIIMOTE_EXTENSION_DISCONNECTED = 0x4000000,
};

// Bits of the button word: the Wiimote's own layout.
enum WiimoteButton : uint16_t {
    WIIMOTE_LEFT = 0x0001,
    WIIMOTE_RIGHT = 0x0002,
    WIIMOTE_DOWN = 0x0004,
    WIIMOTE_UP = 0x0008,
    WIIMOTE_PLUS = 0x0010,
    WIIMOTE_TWO = 0x0100,
    WIIMOTE_ONE = 0x0200,
    WIIMOTE_B = 0x0400,
    WIIMOTE_A = 0x0800,
    WIIMOTE_MINUS = 0x1000,
    WIIMOTE_HOME = 0x8000,
};

// Input report types.
constexpr uint8_t WIIMOTE_REPORT_BUTTONS_ACCEL = 0x31;
constexpr uint8_t WIIMOTE_REPORT_BUTTONS_ACCEL_EXT = 0x35;
// Output report of the player LEDs: one data byte, LEDs in bits 4..7, rumble in bit 0.
constexpr uint8_t WIIMOTE_OUTPUT_LEDS = 0x11;

struct WiimoteState {
    bool connected = false;
    bool connectionLost = false;
    bool motionPlusDetected = false;
    bool motionPlusEnabled = false;
    bool rumbling = false;
    uint8_t leds = 0; // bits 0..3: player LEDs 1..4
    uint16_t buttons = 0;
    double accelY = 0.0;     // calibrated, in g
    double yawSpeed = 0.0;   // MotionPlus, degrees per second
    double pitchSpeed = 0.0; // MotionPlus, degrees per second
};

class Wiimote {
public:
    virtual ~Wiimote() = default;
    // Connects the first available Wiimote; false when none answers.
    virtual bool connect() = 0;
    virtual bool isConnected() const = 0;
    // Reads what arrived since the last refresh into the state; the change
    // flags, WIIMOTE_NO_CHANGE when nothing did.
    virtual uint32_t refreshState() = 0;
    virtual const WiimoteState& state() const = 0;
    virtual void setReportType(uint8_t type) = 0;
    // True when the MotionPlus runs afterwards.
    virtual bool enableMotionPlus() = 0;
    virtual void disableMotionPlus() = 0;
    virtual void writeRawReport(const uint8_t* bytes, size_t size) = 0;
    // Rumbles for ms milliseconds; the timing is the device's (or the
    // driver's), the call does not wait.
    virtual void rumbleFor(int32_t ms) = 0;
    virtual void disconnect() = 0;
};

// The remote's input devices whose events the reader takes.
enum WiimoteDevice { WIIMOTE_DEVICE_CORE, WIIMOTE_DEVICE_ACCEL, WIIMOTE_DEVICE_MOTION_PLUS };

// The event reader: one input event of a device (type, code, value as the
// kernel sends them) into the state; its change flags.
uint32_t wiimote_apply_event(WiimoteDevice device, uint16_t type, uint16_t code, int32_t value,
                             WiimoteState* state);
// Every whole kernel input event (struct input_event) in the bytes read from
// a device, in order; the change flags of all of them.
uint32_t wiimote_read_events(WiimoteDevice device, const uint8_t* bytes, size_t size,
                             WiimoteState* state);

// A new Wiimote object of the current backend (unconnected); the caller owns it.
Wiimote* wiimote_create();

// Test backend: while set, wiimote_create returns what the factory makes.
void wiimote_set_factory(Wiimote* (*factory)());

} // namespace platform
