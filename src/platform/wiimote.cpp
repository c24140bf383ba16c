#include "platform/wiimote.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"

namespace platform {

namespace {

constexpr char CORE_NAME[] = "Nintendo Wii Remote";
constexpr char ACCEL_NAME[] = "Nintendo Wii Remote Accelerometer";
constexpr char MOTION_PLUS_NAME[] = "Nintendo Wii Remote Motion Plus";
// The driver reports the accelerometer as raw counts around zero; about 100
// counts make one g.
constexpr double ACCEL_COUNTS_PER_G = 100.0;
// The driver's MotionPlus speeds, counts per degree per second (slow mode
// scaled to the fast mode's units by the driver).
constexpr double GYRO_COUNTS_PER_DEGREE = 20.0;
// How often a connected remote is searched for a newly plugged MotionPlus.
constexpr int64_t MOTION_PLUS_SCAN_US = 1000 * 1000;
// A poller that lost its remote retries often; the device folder is read at
// most this often.
constexpr int64_t CONNECT_SCAN_US = 250 * 1000;

std::atomic<Wiimote* (*)()> g_factory{nullptr};

// One event device of the remote.
struct EventDevice {
    int fd = -1;
    std::string path;

    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        path.clear();
    }
};

std::string device_name(int fd) {
    char name[256] = {};
    if (::ioctl(fd, EVIOCGNAME(sizeof name - 1), name) < 0) return std::string();
    return name;
}

// The HID device the event device belongs to: all input devices of one
// remote share it.
std::string hid_parent(const char* eventName) {
    std::string link = std::string("/sys/class/input/") + eventName + "/device/device";
    char* real = ::realpath(link.c_str(), nullptr);
    if (!real) return std::string();
    std::string parent = real;
    std::free(real);
    return parent;
}

// Finds an event device with the name; with parent set, only one of that
// HID device. Opens it (read and write when allowed, for rumble).
bool find_device(const char* name, const std::string& parent, EventDevice* out,
                 std::string* parentOut) {
    DIR* dir = ::opendir("/dev/input");
    if (!dir) return false;
    bool found = false;
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
        std::string path = std::string("/dev/input/") + entry->d_name;
        int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        std::string hid = hid_parent(entry->d_name);
        if (device_name(fd) != name || (!parent.empty() && hid != parent)) {
            ::close(fd);
            continue;
        }
        out->fd = fd;
        out->path = path;
        if (parentOut) *parentOut = hid;
        found = true;
        break;
    }
    ::closedir(dir);
    return found;
}

int key_bit(int code) {
    struct KeyBit {
        int code;
        uint16_t bit;
    };
    static const KeyBit keys[] = {
        {KEY_LEFT, WIIMOTE_LEFT}, {KEY_RIGHT, WIIMOTE_RIGHT}, {KEY_UP, WIIMOTE_UP},
        {KEY_DOWN, WIIMOTE_DOWN}, {KEY_NEXT, WIIMOTE_PLUS},   {KEY_PREVIOUS, WIIMOTE_MINUS},
        {BTN_1, WIIMOTE_ONE},     {BTN_2, WIIMOTE_TWO},       {BTN_A, WIIMOTE_A},
        {BTN_B, WIIMOTE_B},       {BTN_MODE, WIIMOTE_HOME},
    };
    for (const KeyBit& k : keys)
        if (k.code == code) return k.bit;
    return 0;
}

} // namespace

uint32_t wiimote_apply_event(WiimoteDevice device, uint16_t type, uint16_t code, int32_t value,
                             WiimoteState* state) {
    if (device == WIIMOTE_DEVICE_CORE && type == EV_KEY) {
        const int bit = key_bit(code);
        if (!bit) return WIIMOTE_NO_CHANGE;
        if (value)
            state->buttons = static_cast<uint16_t>(state->buttons | bit);
        else
            state->buttons = static_cast<uint16_t>(state->buttons & ~bit);
        return WIIMOTE_BUTTONS_CHANGED;
    }
    if (device == WIIMOTE_DEVICE_ACCEL && type == EV_ABS && code == ABS_RY) {
        state->accelY = value / ACCEL_COUNTS_PER_G;
        return WIIMOTE_ACCEL_CHANGED;
    }
    if (device == WIIMOTE_DEVICE_MOTION_PLUS && type == EV_ABS) {
        // The driver's axes: RX yaw, RY roll, RZ pitch.
        if (code == ABS_RX) state->yawSpeed = value / GYRO_COUNTS_PER_DEGREE;
        if (code == ABS_RZ) state->pitchSpeed = value / GYRO_COUNTS_PER_DEGREE;
        return WIIMOTE_MOTIONPLUS_SPEED_CHANGED;
    }
    return WIIMOTE_NO_CHANGE;
}

uint32_t wiimote_read_events(WiimoteDevice device, const uint8_t* bytes, size_t size,
                             WiimoteState* state) {
    uint32_t changes = WIIMOTE_NO_CHANGE;
    if (!bytes || !state) return changes;
    // Whole events only, as the event device delivers them.
    for (size_t at = 0; at + sizeof(input_event) <= size; at += sizeof(input_event)) {
        input_event e;
        std::memcpy(&e, bytes + at, sizeof e);
        changes |= wiimote_apply_event(device, e.type, e.code, e.value, state);
    }
    return changes;
}

namespace {

class EvdevWiimote : public Wiimote {
public:
    ~EvdevWiimote() override { disconnect(); }

    bool connect() override {
        if (core_.fd >= 0) return true;
        const int64_t now = clock_now_us();
        if (scanned_ && now - lastConnectScanUs_ < CONNECT_SCAN_US) return false;
        scanned_ = true;
        lastConnectScanUs_ = now;
        if (!find_device(CORE_NAME, std::string(), &core_, &parent_)) return false;
        find_device(ACCEL_NAME, parent_, &accel_, nullptr);
        state_ = WiimoteState();
        state_.connected = true;
        effect_ = -1;
        nextScanUs_ = 0;
        return true;
    }

    bool isConnected() const override { return core_.fd >= 0; }

    uint32_t refreshState() override {
        if (core_.fd < 0) return WIIMOTE_NO_CHANGE;
        uint32_t changes = 0;
        if (!drain(core_, &changes)) {
            disconnect();
            state_.connectionLost = true;
            return changes | WIIMOTE_CONNECTION_LOST;
        }
        if (accel_.fd >= 0 && !drain(accel_, &changes)) accel_.close();
        if (motionPlus_.fd >= 0 && !drain(motionPlus_, &changes)) {
            motionPlus_.close();
            state_.motionPlusDetected = false;
            state_.motionPlusEnabled = false;
            changes |= WIIMOTE_EXTENSION_DISCONNECTED;
        }
        const int64_t now = clock_now_us();
        if (!state_.motionPlusDetected && now >= nextScanUs_) {
            nextScanUs_ = now + MOTION_PLUS_SCAN_US;
            EventDevice probe;
            if (find_device(MOTION_PLUS_NAME, parent_, &probe, nullptr)) {
                probe.close();
                state_.motionPlusDetected = true;
                changes |= WIIMOTE_MOTIONPLUS_DETECTED;
            }
        }
        return changes;
    }

    const WiimoteState& state() const override { return state_; }

    // The driver chooses its reports from the open devices: the
    // accelerometer reports come while its device is open.
    void setReportType(uint8_t) override {
        if (accel_.fd < 0 && core_.fd >= 0) find_device(ACCEL_NAME, parent_, &accel_, nullptr);
    }

    bool enableMotionPlus() override {
        if (core_.fd < 0) return false;
        if (motionPlus_.fd < 0) find_device(MOTION_PLUS_NAME, parent_, &motionPlus_, nullptr);
        state_.motionPlusEnabled = motionPlus_.fd >= 0;
        if (state_.motionPlusEnabled) state_.motionPlusDetected = true;
        return state_.motionPlusEnabled;
    }

    void disableMotionPlus() override {
        motionPlus_.close();
        state_.motionPlusEnabled = false;
    }

    // The LED report goes to the driver's LED devices when this user may
    // write them; the driver lights LED 1 on its own otherwise.
    void writeRawReport(const uint8_t* bytes, size_t size) override {
        if (size < 2 || bytes[0] != WIIMOTE_OUTPUT_LEDS || parent_.empty()) return;
        state_.leds = static_cast<uint8_t>(bytes[1] >> 4);
        DIR* dir = ::opendir((parent_ + "/leds").c_str());
        if (!dir) return;
        while (struct dirent* entry = ::readdir(dir)) {
            const char* p = std::strstr(entry->d_name, ":p");
            if (!p || p[2] < '0' || p[2] > '3' || p[3]) continue;
            const bool on = (state_.leds >> (p[2] - '0')) & 1;
            std::string file = parent_ + "/leds/" + entry->d_name + "/brightness";
            int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) continue;
            if (::write(fd, on ? "1" : "0", 1) < 0) {
                // Not allowed for this user: the LEDs stay as the driver set them.
            }
            ::close(fd);
        }
        ::closedir(dir);
    }

    void rumbleFor(int32_t ms) override {
        if (core_.fd < 0 || ms <= 0) return;
        struct ff_effect effect;
        std::memset(&effect, 0, sizeof effect);
        effect.type = FF_RUMBLE;
        effect.id = static_cast<int16_t>(effect_);
        effect.u.rumble.strong_magnitude = 0xffff;
        effect.replay.length = static_cast<uint16_t>(ms > 0xffff ? 0xffff : ms);
        if (::ioctl(core_.fd, EVIOCSFF, &effect) < 0) return;
        effect_ = effect.id;
        struct input_event play;
        std::memset(&play, 0, sizeof play);
        play.type = EV_FF;
        play.code = static_cast<uint16_t>(effect_);
        play.value = 1;
        if (::write(core_.fd, &play, sizeof play) < 0) {
            // No force feedback for this user: no rumble.
        }
    }

    void disconnect() override {
        core_.close();
        accel_.close();
        motionPlus_.close();
        parent_.clear();
        state_.connected = false;
        state_.motionPlusDetected = false;
        state_.motionPlusEnabled = false;
        effect_ = -1;
    }

private:
    // Reads every waiting event of one device into the state; false when
    // the device is gone.
    bool drain(EventDevice& device, uint32_t* changes) {
        struct input_event events[64];
        for (;;) {
            ssize_t got = ::read(device.fd, events, sizeof events);
            if (got < 0) return errno == EAGAIN || errno == EINTR;
            if (got == 0) return false;
            const size_t count = static_cast<size_t>(got) / sizeof events[0];
            for (size_t i = 0; i < count; ++i)
                apply(device, events[i], changes);
        }
    }

    void apply(const EventDevice& device, const input_event& e, uint32_t* changes) {
        const WiimoteDevice kind = &device == &core_    ? WIIMOTE_DEVICE_CORE
                                   : &device == &accel_ ? WIIMOTE_DEVICE_ACCEL
                                                        : WIIMOTE_DEVICE_MOTION_PLUS;
        *changes |= wiimote_apply_event(kind, e.type, e.code, e.value, &state_);
    }

    EventDevice core_;
    EventDevice accel_;
    EventDevice motionPlus_;
    std::string parent_;
    WiimoteState state_;
    int effect_ = -1;
    int64_t nextScanUs_ = 0;
    bool scanned_ = false;
    int64_t lastConnectScanUs_ = 0;
};

} // namespace

Wiimote* wiimote_create() {
    if (Wiimote * (*factory)() = g_factory.load()) return factory();
    return new EvdevWiimote();
}

void wiimote_set_factory(Wiimote* (*factory)()) {
    g_factory.store(factory);
}

} // namespace platform
