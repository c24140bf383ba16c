#pragma once
// The hardware rod: a controller on a serial port that sends text lines, or
// a Wiimote (optionally with the MotionPlus gyro) held like a rod. One
// process-wide object owns the device, the thread that reads it and the
// latest values under its own lock; the hole view reads the smoothed rod
// position and the buttons, the depth bar takes the reel count.
//
// Serial protocol: text lines ended by "\n" or "\r", of at most 255
// characters. A line holds any of "x=", "y=", "z=", "b1=", "b2=", "b3=",
// "s=" each followed by a decimal number, in any order and with any
// separators: x, y, z set the axes, b1..b3 the buttons (non-zero is down),
// s adds to the reel count. Numbers are held to +-1000000. A longer line is
// dropped whole, up to its line end.

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/serial.h"

class ThreadTask;
namespace platform {
class Wiimote;
struct WiimoteState;
} // namespace platform

// The start screen's status texts.
constexpr int32_t TEXT_CONTROLLER_SEARCHING = 16;
constexpr int32_t TEXT_CONTROLLER_FOUND = 17;
constexpr int32_t TEXT_WIIMOTE_FOUND = 18;
constexpr int32_t TEXT_WIIMOTE_MOTION_PLUS_FOUND = 19;

// Longest serial line kept; the buffer holds one more byte for its end.
constexpr int32_t CONTROLLER_LINE_MAX = 255;
// Bound of every number of the serial protocol and of the reel count.
constexpr int32_t CONTROLLER_VALUE_LIMIT = 1000000;
// Smoothing periods of the rod position, in milliseconds.
constexpr uint32_t CONTROLLER_PERIOD_MS = 50;
constexpr uint32_t CONTROLLER_PERIOD_ACCEL_MS = 100;

// What the hole view reads in one step.
struct ControllerButtons {
    uint8_t active = 0;
    uint8_t button1 = 0;
    uint8_t button2 = 0;
    uint8_t button3 = 0;
};

class ExternalController {
public:
    // Inactive: port -1, all values 0, no device, no thread.
    ExternalController();
    // Stops the reader or poller, waits until it has ended, then closes the
    // device.
    ~ExternalController();
    ExternalController(const ExternalController&) = delete;
    ExternalController& operator=(const ExternalController&) = delete;

    // The singleton, made inactive on first use.
    static ExternalController* instance();

    // Connects the first available Wiimote and starts the poller; false
    // (and no device kept) when none is found.
    bool connectWiimote();
    // Opens serial port n (platform::serial_port_path, or the device path of
    // the setting "ControllerComDevice") and starts the reader. False, with
    // the failure logged, when the port cannot be opened or set up or the
    // reader cannot start.
    bool openComPort(int32_t n);

    // The smoothed rod position: trails the device by up to one period and
    // never jumps. Either pointer may be null.
    void interpolatedXY(int32_t* x, int32_t* y);
    uint8_t button2();
    ControllerButtons buttons();
    // The reel steps counted since the last take, cleared in the same step
    // (positive lowers the depth bar, negative raises it).
    int32_t takeReel();
    // Button 3 at the hole: the Wiimote's gyro is recentred (bias sums,
    // counts and integrated angles cleared).
    void recentre();
    // A rumble pulse of ms milliseconds when a Wiimote is connected.
    void rumble(int32_t ms);
    // The start screen's status text: TEXT_WIIMOTE_MOTION_PLUS_FOUND,
    // TEXT_WIIMOTE_FOUND, TEXT_CONTROLLER_FOUND, TEXT_CONTROLLER_SEARCHING,
    // or 0 for nothing to show.
    int32_t statusTextId();

    // The serial reader's bytes: splits lines and applies each (also fed by
    // the fuzz target).
    void receiveSerialBytes(const uint8_t* bytes, size_t size);
    // Applies one serial line; true when it held at least one field.
    bool applySerialLine(const char* line);
    // One new Wiimote state, at millisecond time nowMs (the poller's step).
    void processWiimoteState(const platform::WiimoteState& state, uint32_t nowMs);

    // Fields below are guarded by lock.
    int32_t port = -1;
    uint8_t active = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t reel = 0;
    uint8_t b1 = 0, b2 = 0, b3 = 0; // buttons 1..3, 0 or 1
    ThreadTask* readerTask = nullptr;
    std::mutex lock;
    platform::Wiimote* wiimote = nullptr;
    uint8_t motionPlus = 0;

private:
    static int32_t serialReaderMain(ThreadTask* task);
    static int32_t wiimotePollerMain(ThreadTask* task);
    void pollWiimote(ThreadTask* task);
    bool connectedWiimoteStep();
    void stopReader();
    void updateButtons(uint16_t word);

    // Serial line splitter; reader thread only.
    char lineBuffer_[CONTROLLER_LINE_MAX + 1] = {};
    int32_t lineLength_ = 0;
    bool discardingLine_ = false;
    int portHandle_ = -1;
    platform::StopSignal stopSignal_;

    // Wiimote arithmetic (under lock).
    double pitchBiasSum_ = 0.0, yawBiasSum_ = 0.0;
    int32_t pitchBiasCount_ = 0, yawBiasCount_ = 0;
    double pitchAngle_ = 0.0, yawAngle_ = 0.0;
    double previousPitchSpeed_ = 0.0, previousYawSpeed_ = 0.0;
    uint32_t previousSampleMs_ = 0;
    bool havePreviousSample_ = false;
    int32_t skipCount_ = 10;
    double accelRing_[10] = {};
    int32_t accelIndex_ = -1;
    bool wiimoteConnected_ = false; // under lock
    std::mutex deviceLock_;         // the Wiimote object: poller and rumble

    // Interpolation (under lock).
    bool interpolationStarted_ = false;
    int32_t previousX_ = 0, previousY_ = 0, latestX_ = 0, latestY_ = 0;
    uint32_t latestSampleMs_ = 0;
};

extern ExternalController* g_externalController;
