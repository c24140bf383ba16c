/*
 * Plays a prepared list of device states to code that polls a platform::Wiimote. A test fills the
 * static members first, then lets create() build the device and finds it through made. connect()
 * starts from a fresh state, and refreshState() replaces that state with the next script entry.
 * The static settings are not atomic and outlive the device, so set them before polling starts and
 * again for each test. The counters are atomic, so another thread can read them meanwhile.
 */
#pragma once
// A scripted Wiimote for the controller's poller: each refresh plays the next
// step of the script (its change flags and the state it leaves), then reports
// no change. It counts what the poller asked of it.

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/wiimote.h"

struct FakeWiimoteStep {
    uint32_t changes;
    platform::WiimoteState state;
};

class FakeWiimote : public platform::Wiimote {
public:
    // The device made by the factory below; the controller owns and deletes it.
    static inline std::atomic<FakeWiimote*> made{nullptr};
    static inline bool answers = true;
    static inline bool motionPlusPresent = false;
    static inline std::vector<FakeWiimoteStep> script;

    static platform::Wiimote* create() {
        auto* device = new FakeWiimote();
        made = device;
        return device;
    }

    ~FakeWiimote() override {
        FakeWiimote* self = this;
        // Clears made only while it still names this device, so deleting an old one does not hide
        // a newer one.
        made.compare_exchange_strong(self, nullptr);
    }

    bool connect() override {
        std::lock_guard<std::mutex> hold(lock_);
        ++connects;
        if (!answers) return false;
        // A reconnect resets the state but not next_, so the script goes on where it stopped.
        state_ = platform::WiimoteState();
        state_.connected = true;
        state_.motionPlusDetected = motionPlusPresent;
        return true;
    }
    bool isConnected() const override { return state_.connected; }
    uint32_t refreshState() override {
        std::lock_guard<std::mutex> hold(lock_);
        if (next_ >= script.size()) return platform::WIIMOTE_NO_CHANGE;
        const FakeWiimoteStep& step = script[next_++];
        const bool motionPlusOn = state_.motionPlusEnabled;
        state_ = step.state;
        // The step's own motionPlusEnabled is ignored: the extension stays on only if it was on
        // and the step still reports it detected.
        state_.motionPlusEnabled = motionPlusOn && state_.motionPlusDetected;
        if (step.changes & platform::WIIMOTE_CONNECTION_LOST) state_.connected = false;
        ++stepsPlayed;
        return step.changes;
    }
    const platform::WiimoteState& state() const override { return state_; }
    void setReportType(uint8_t type) override { reportType = type; }
    bool enableMotionPlus() override {
        state_.motionPlusEnabled = state_.motionPlusDetected;
        return state_.motionPlusEnabled;
    }
    void disableMotionPlus() override { state_.motionPlusEnabled = false; }
    void writeRawReport(const uint8_t* bytes, size_t size) override {
        // High byte first: 0x12, 0x34 is kept as 0x1234. A shorter report leaves the last value.
        if (size >= 2) lastReport = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    }
    void rumbleFor(int32_t ms) override { rumbleMs += ms; }
    void disconnect() override {
        state_.connected = false;
        ++disconnects;
    }

    std::atomic<int> connects{0};
    std::atomic<int> disconnects{0};
    std::atomic<size_t> stepsPlayed{0};
    std::atomic<uint8_t> reportType{0};
    std::atomic<uint16_t> lastReport{0};
    std::atomic<int> rumbleMs{0};

private:
    std::mutex lock_;
    size_t next_ = 0;
    platform::WiimoteState state_;
};
