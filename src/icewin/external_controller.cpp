/*
 * Collects rod position, three buttons and a reel count from a serial device or a Wiimote on a
 * background task, and hands them to the game through short locked calls. Only one source is in
 * use: connecting either one first stops the running task. The mutex named lock guards the values
 * both sides share, deviceLock_ guards calls on the remote. Where both are held, deviceLock_ is
 * taken first, and new code has to keep that order to avoid a deadlock. Position is replaced by
 * each sample, while reel steps add up until takeReel collects them.
 */
#include "icewin/external_controller.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "core/debug_log.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/thread_task.h"
#include "platform/wiimote.h"

// Null until instance is first called, so users that do not create it have to test it.
ExternalController* g_externalController = nullptr;

namespace {

// Gyro bias: samples skipped after start, then samples averaged.
constexpr int32_t WIIMOTE_SKIPPED_SAMPLES = 10;
constexpr int32_t WIIMOTE_BIAS_SAMPLES = 50;
// Integrated gyro steps below this are drift and dropped.
constexpr double WIIMOTE_DEAD_ZONE = 0.1;
// The accelerometer ring is refilled when a sample leaves its mean by more.
constexpr double WIIMOTE_ACCEL_JUMP = 0.15;

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Takes 64 bits so that callers can add to a 32-bit value first and bound the sum without
// overflow.
int32_t bounded(int64_t value) {
    if (value > CONTROLLER_VALUE_LIMIT) return CONTROLLER_VALUE_LIMIT;
    if (value < -CONTROLLER_VALUE_LIMIT) return -CONTROLLER_VALUE_LIMIT;
    return static_cast<int32_t>(value);
}

int32_t bounded_real(double value) {
    // Written as a negated comparison so that NaN lands here too. Bounding comes before the cast
    // because converting a double outside the integer's range is undefined.
    if (!(value > -CONTROLLER_VALUE_LIMIT)) return -CONTROLLER_VALUE_LIMIT;
    if (value > CONTROLLER_VALUE_LIMIT) return CONTROLLER_VALUE_LIMIT;
    return static_cast<int32_t>(value);
}

// A decimal number as "%d" reads it (leading blanks, a sign, digits), held
// to the protocol's bound; false when no digit follows.
bool read_number(const char* text, int32_t* value) {
    while (*text == ' ' || *text == '\t')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (*text < '0' || *text > '9') return false;
    // Digits past the limit are still read but no longer added, so a very long number cannot
    // overflow and ends up at the bound.
    int64_t n = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (n <= CONTROLLER_VALUE_LIMIT) n = n * 10 + (*text - '0');
    *value = bounded(negative ? -n : n);
    return true;
}

enum SerialField { FIELD_X, FIELD_Y, FIELD_Z, FIELD_B1, FIELD_B2, FIELD_B3, FIELD_REEL };

struct SerialKey {
    const char* key;
    SerialField field;
};

// Keys are searched for anywhere in a line, so their order there is free. Each entry names its own
// field, which means the table may be reordered without touching the parser.
const SerialKey SERIAL_KEYS[] = {
    {"x=", FIELD_X},   {"y=", FIELD_Y},   {"z=", FIELD_Z},    {"b1=", FIELD_B1},
    {"b2=", FIELD_B2}, {"b3=", FIELD_B3}, {"s=", FIELD_REEL},
};
constexpr int SERIAL_KEY_COUNT = static_cast<int>(sizeof SERIAL_KEYS / sizeof SERIAL_KEYS[0]);

} // namespace

ExternalController::ExternalController() = default;

ExternalController::~ExternalController() {
    // The poller uses the remote, so it has to end before the remote is deleted.
    stopReader();
    delete wiimote;
    wiimote = nullptr;
}

ExternalController* ExternalController::instance() {
    if (!g_externalController) g_externalController = new ExternalController();
    return g_externalController;
}

// The reader or poller is woken and always waited for: it may touch this
// object until it has set its done flag.
void ExternalController::stopReader() {
    if (readerTask) {
        // The flag goes up before the signal, so a reader that wakes finds it set. The Wiimote
        // poller never waits on the signal and notices the flag between its sleeps.
        readerTask->stop = 1;
        stopSignal_.raise();
        readerTask->waitDone(1);
        delete readerTask;
        readerTask = nullptr;
    }
    // Closed only after the reader has ended, since that task reads through this handle. The value
    // -1 then tells statusTextId that no port is open.
    platform::serial_close(portHandle_);
    portHandle_ = -1;
}

bool ExternalController::connectWiimote() {
    stopReader();
    delete wiimote;
    wiimote = platform::wiimote_create();
    // The first connection is made on the calling thread, so a missing remote is reported at once
    // and no task is started for it.
    if (!wiimote || !wiimote->connect()) {
        delete wiimote;
        wiimote = nullptr;
        return false;
    }
    readerTask = ThreadTask::initWithArg(&ExternalController::wiimotePollerMain,
                                         reinterpret_cast<intptr_t>(this));
    readerTask->seedRandom = 0;
    // Without a poller nothing would refresh the remote, so the whole connection is undone and the
    // caller sees a plain failure.
    if (readerTask->start() != 0) {
        delete readerTask;
        readerTask = nullptr;
        wiimote->disconnect();
        delete wiimote;
        wiimote = nullptr;
        return false;
    }
    std::lock_guard<std::mutex> hold(lock);
    active = 1;
    return true;
}

bool ExternalController::openComPort(int32_t n) {
    stopReader();
    delete wiimote; // a serial rod replaces a remote
    wiimote = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock);
        port = n;
        motionPlus = 0;
    }
    std::string path = platform::serial_port_path(n);
    // A device path in the settings takes precedence over the port number, though the number is
    // still stored in port.
    if (g_settings && g_settings->ControllerComDevice[0]) path = g_settings->ControllerComDevice;

    int fd = -1;
    const platform::SerialOpenResult opened = platform::serial_open(path.c_str(), &fd);
    if (opened == platform::SERIAL_OPEN_FAILED) {
        debug_log_text_text("Opening port for external controller failed: ", path.c_str());
        return false;
    }
    if (opened == platform::SERIAL_SETUP_FAILED) {
        debug_log_text_text("Error setting timeout values for external controller COM port: ",
                            path.c_str());
        return false;
    }
    // Without a working signal the reader could not be woken from its wait, and stopReader would
    // wait for it without end.
    if (!stopSignal_.valid()) {
        platform::serial_close(fd);
        debug_log_text_text("Opening port for external controller failed: ", path.c_str());
        return false;
    }
    // stopReader may have left the signal raised; uncleared, it would end the new reader's first
    // wait.
    stopSignal_.clear();
    // The handle and line state must be set before the task starts, as the reader uses them
    // without a lock. Resetting the line drops a half-received one from the former port.
    portHandle_ = fd;
    lineLength_ = 0;
    discardingLine_ = false;
    readerTask = ThreadTask::initWithArg(&ExternalController::serialReaderMain,
                                         reinterpret_cast<intptr_t>(this));
    readerTask->seedRandom = 0;
    if (readerTask->start() != 0) {
        debug_log_text_text("Opening port for external controller failed: ", path.c_str());
        stopReader();
        return false;
    }
    // True means only that the port is open and being read. It is applySerialLine that raises
    // active, once a line with a usable value arrives.
    return true;
}

int32_t ExternalController::serialReaderMain(ThreadTask* task) {
    auto* self = reinterpret_cast<ExternalController*>(task->arg(0));
    uint8_t bytes[64];
    while (!task->stop) {
        const int n =
            platform::serial_read_wait(self->portHandle_, self->stopSignal_, bytes, sizeof bytes);
        // Zero is the ordinary end, a negative result a lost port. In both cases the handle stays
        // open until stopReader closes it.
        if (n == 0) break;
        if (n < 0) {
            debug_log_line("External controller port closed.");
            return -1;
        }
        self->receiveSerialBytes(bytes, static_cast<size_t>(n));
    }
    return 0;
}

// Bytes come in pieces of any size, so the unfinished line is kept between calls: "x=1" followed
// by "2" and a line end is applied as x = 12. With "\r\n" the second character ends an empty line,
// which holds no key and changes nothing.
void ExternalController::receiveSerialBytes(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\n' || c == '\r') {
            if (!discardingLine_) {
                // The length can equal CONTROLLER_LINE_MAX here, so the buffer needs one place
                // more than that for the end mark.
                lineBuffer_[lineLength_] = 0;
                applySerialLine(lineBuffer_);
            }
            lineLength_ = 0;
            discardingLine_ = false;
        } else if (discardingLine_) {
            continue;
        } else if (lineLength_ >= CONTROLLER_LINE_MAX) {
            // Too long for the protocol: the whole line goes, up to its end.
            lineLength_ = 0;
            discardingLine_ = true;
        } else {
            lineBuffer_[lineLength_++] = c;
        }
    }
}

// Parses the whole line before taking the lock, then stores all values together, so a reader never
// sees half a line. For example "x=12 b1=1 s=-2" sets x to 12, presses button 1 and takes 2 off
// the reel count; fields that are absent or have no number keep their values.
bool ExternalController::applySerialLine(const char* line) {
    bool found[SERIAL_KEY_COUNT] = {};
    int32_t values[SERIAL_KEY_COUNT] = {};
    bool any = false;
    for (int i = 0; i < SERIAL_KEY_COUNT; ++i) {
        const char* at = std::strstr(line, SERIAL_KEYS[i].key);
        if (!at) continue;
        found[i] = read_number(at + std::strlen(SERIAL_KEYS[i].key), &values[i]);
        any = any || found[i];
    }
    if (!any) return false;

    std::lock_guard<std::mutex> hold(lock);
    for (int i = 0; i < SERIAL_KEY_COUNT; ++i) {
        if (!found[i]) continue;
        const int32_t v = values[i];
        switch (SERIAL_KEYS[i].field) {
        case FIELD_X:
            x = v;
            break;
        case FIELD_Y:
            y = v;
            break;
        case FIELD_Z:
            z = v;
            break;
        case FIELD_B1:
            b1 = v != 0;
            break;
        case FIELD_B2:
            b2 = v != 0;
            break;
        case FIELD_B3:
            b3 = v != 0;
            break;
        case FIELD_REEL:
            // Reel values are steps, not a position, so they are added. A line that arrives before
            // the last steps were collected does not replace them.
            reel = bounded(int64_t{reel} + v);
            break;
        }
    }
    active = 1;
    return true;
}

int32_t ExternalController::wiimotePollerMain(ThreadTask* task) {
    reinterpret_cast<ExternalController*>(task->arg(0))->pollWiimote(task);
    return 0;
}

void ExternalController::pollWiimote(ThreadTask* task) {
    // Waits half a second before the first refresh, in short sleeps so that a stop request is not
    // held up.
    for (int waited = 0; waited < 500 && !task->stop; waited += 10)
        sleep_ms(10);
    while (!task->stop) {
        bool connected;
        {
            std::lock_guard<std::mutex> hold(lock);
            connected = wiimoteConnected_;
        }
        if (connected) {
            // Sleeps only when nothing changed, so waiting reports are worked off without delay.
            if (!connectedWiimoteStep()) sleep_ms(1);
            continue;
        }
        std::unique_lock<std::mutex> device(deviceLock_);
        // A remote that is already connected, as on the first pass after connectWiimote, goes
        // straight on to the set-up below.
        if (!wiimote->isConnected() && !wiimote->connect()) {
            // Released before sleeping so that rumble is not kept waiting through the pause.
            device.unlock();
            sleep_ms(10);
            continue;
        }
        debug_log_line("WIIMOTE Connected.");
        wiimote->setReportType(platform::WIIMOTE_REPORT_BUTTONS_ACCEL);
        if (wiimote->isConnected() && !wiimote->state().motionPlusEnabled) {
            // The low bit of the second byte carries the rumble state, so that setting the lights
            // does not switch off a running rumble.
            const uint8_t leds[2] = {platform::WIIMOTE_OUTPUT_LEDS,
                                     static_cast<uint8_t>(wiimote->state().rumbling ? 0x11 : 0x10)};
            wiimote->writeRawReport(leds, sizeof leds);
        }
        bool motionPlusOn = false;
        if (wiimote->state().motionPlusDetected && wiimote->enableMotionPlus()) {
            wiimote->setReportType(platform::WIIMOTE_REPORT_BUTTONS_ACCEL_EXT);
            debug_log_line("MOTION_PLUS enabled (in init).");
            motionPlusOn = true;
        }
        // Announced last: once this flag is set, the loop goes over to plain refreshes and does
        // not run the set-up again until the connection is lost.
        std::lock_guard<std::mutex> hold(lock);
        wiimoteConnected_ = true;
        if (motionPlusOn) motionPlus = 1;
    }
    std::lock_guard<std::mutex> device(deviceLock_);
    wiimote->disconnect();
    std::lock_guard<std::mutex> hold(lock);
    wiimoteConnected_ = false;
}

// One refresh of a connected Wiimote; false when nothing changed.
bool ExternalController::connectedWiimoteStep() {
    platform::WiimoteState state;
    {
        // The remote is held only while it is refreshed and its state copied; the calculations
        // below work on the copy, so rumble can get in between.
        std::lock_guard<std::mutex> device(deviceLock_);
        const uint32_t changes = wiimote->refreshState();
        if (changes == platform::WIIMOTE_NO_CHANGE) return false;
        int motionPlusFlag = -1; // -1 unchanged, else the new flag
        // One change is handled per refresh, in this order. The flag is gathered first and stored
        // under lock afterwards, and -1 leaves motionPlus as it was.
        if (changes & platform::WIIMOTE_MOTIONPLUS_DETECTED) {
            if (!wiimote->state().motionPlusEnabled) {
                motionPlusFlag = wiimote->enableMotionPlus() ? 1 : 0;
                debug_log_line("MOTION_PLUS enabled.");
                wiimote->setReportType(platform::WIIMOTE_REPORT_BUTTONS_ACCEL_EXT);
            }
        } else if (changes & platform::WIIMOTE_MOTIONPLUS_EXTENSION_CONNECTED) {
            if (wiimote->state().motionPlusEnabled) {
                wiimote->disableMotionPlus();
                wiimote->setReportType(platform::WIIMOTE_REPORT_BUTTONS_ACCEL);
                motionPlusFlag = 0;
                debug_log_line("MOTION_PLUS removed (1).");
            }
        } else if (changes & platform::WIIMOTE_EXTENSION_DISCONNECTED) {
            wiimote->setReportType(platform::WIIMOTE_REPORT_BUTTONS_ACCEL);
            motionPlusFlag = 0;
            debug_log_line("MOTION_PLUS removed (2).");
        } else if ((changes & platform::WIIMOTE_MOTIONPLUS_EXTENSION_DISCONNECTED) &&
                   wiimote->state().motionPlusDetected) {
            wiimote->enableMotionPlus();
        }
        if (motionPlusFlag >= 0) {
            std::lock_guard<std::mutex> hold(lock);
            motionPlus = static_cast<uint8_t>(motionPlusFlag);
        }
        state = wiimote->state();
    }
    // The last state is processed even when the connection has just gone. Clearing the flag
    // afterwards sends the poller back to connecting.
    processWiimoteState(state, millisecond_clock());
    if (state.connectionLost) {
        debug_log_line("WIIMOTE connection lost.");
        std::lock_guard<std::mutex> hold(lock);
        wiimoteConnected_ = false;
    }
    return true;
}

// Two ways to a position: with motion plus, turning speeds are integrated into x and y; without
// it, only y is set, from the smoothed accelerometer, and x keeps its value. Buttons are read
// either way, also while the first gyro samples are skipped.
void ExternalController::processWiimoteState(const platform::WiimoteState& state, uint32_t nowMs) {
    std::lock_guard<std::mutex> hold(lock);
    if (motionPlus) {
        if (skipCount_ > 0) {
            --skipCount_;
        } else {
            if (pitchBiasCount_ < WIIMOTE_BIAS_SAMPLES) {
                pitchBiasSum_ += state.pitchSpeed;
                ++pitchBiasCount_;
            }
            if (yawBiasCount_ < WIIMOTE_BIAS_SAMPLES) {
                yawBiasSum_ += state.yawSpeed;
                ++yawBiasCount_;
            }
            // The bias is the mean of the samples so far and is fixed after 50. Angles are already
            // integrated meanwhile, so the early steps use a rougher bias.
            const double pitchBias = pitchBiasCount_ ? pitchBiasSum_ / pitchBiasCount_ : 0.0;
            const double yawBias = yawBiasCount_ ? yawBiasSum_ / yawBiasCount_ : 0.0;
            // The first sample has no time before it: integration starts
            // with the second.
            if (havePreviousSample_) {
                // Unsigned subtraction stays right when the millisecond clock wraps around to
                // zero.
                const double dt = static_cast<uint32_t>(nowMs - previousSampleMs_) / 1000.0;
                // The previous speed is taken to have lasted until now. With bias 2 and 0.01 s, a
                // speed of 10 gives 0.16 and is added, while 5 gives 0.06 and is dropped as drift.
                const double pitchStep = (previousPitchSpeed_ - pitchBias) * 2.0 * dt;
                const double yawStep = (previousYawSpeed_ - yawBias) * 2.0 * dt;
                if (std::fabs(pitchStep) >= WIIMOTE_DEAD_ZONE) pitchAngle_ += pitchStep;
                if (std::fabs(yawStep) >= WIIMOTE_DEAD_ZONE) yawAngle_ += yawStep;
            }
            // Pitch is turned round in sign and rounded: an angle of 12.3 gives y = -12, whereas a
            // yaw of 12.3 gives x = 12.
            y = bounded_real(std::floor(0.5 - pitchAngle_));
            x = bounded_real(std::floor(yawAngle_ + 0.5));
            previousPitchSpeed_ = state.pitchSpeed;
            previousYawSpeed_ = state.yawSpeed;
            previousSampleMs_ = nowMs;
            havePreviousSample_ = true;
        }
    } else {
        // One NaN or infinite reading in the ring would spoil the mean for the next ten samples.
        const double a = std::isfinite(state.accelY) ? state.accelY : 0.0;
        if (accelIndex_ < 0) {
            for (double& sample : accelRing_)
                sample = 0.0;
            accelIndex_ = 0;
        }
        accelRing_[accelIndex_] = a;
        accelIndex_ = (accelIndex_ + 1) % 10;
        double mean = 0.0;
        for (double sample : accelRing_)
            mean += sample;
        mean /= 10.0;
        double value = mean;
        // Small changes are smoothed, large ones followed at once. With a ring full of 0.2, a
        // reading of 0.3 gives the mean 0.21 and y = -8; a reading of 0.5 is 0.27 off its mean,
        // refills the ring and gives y = 50.
        if (std::fabs(a - mean) > WIIMOTE_ACCEL_JUMP) {
            for (double& sample : accelRing_)
                sample = a;
            value = a;
        }
        y = bounded_real(std::floor(value * 200.0 + 0.5)) - 50;
    }
    updateButtons(state.buttons);
}

// Buttons and reel from the Wiimote's button word (under lock).
void ExternalController::updateButtons(uint16_t word) {
    b1 = (word & platform::WIIMOTE_A) != 0;
    b2 = (word & (platform::WIIMOTE_B | platform::WIIMOTE_PLUS | platform::WIIMOTE_RIGHT)) != 0;
    b3 = (word & platform::WIIMOTE_HOME) != 0;
    // One step is counted per processed state while the key is held, and up wins over down. The
    // depth bar takes a negative count as raising the lure.
    if (word & platform::WIIMOTE_UP)
        reel = bounded(int64_t{reel} - 1);
    else if (word & platform::WIIMOTE_DOWN)
        reel = bounded(int64_t{reel} + 1);
}

void ExternalController::recentre() {
    std::lock_guard<std::mutex> hold(lock);
    // Restarts the bias average along with the angles, so the rod should be still for the next 50
    // samples: movement during them would count as bias. The position itself changes with the next
    // sample.
    pitchBiasSum_ = yawBiasSum_ = 0.0;
    pitchBiasCount_ = yawBiasCount_ = 0;
    pitchAngle_ = yawAngle_ = 0.0;
}

void ExternalController::interpolatedXY(int32_t* outX, int32_t* outY) {
    std::lock_guard<std::mutex> hold(lock);
    const uint32_t period =
        wiimote && !motionPlus ? CONTROLLER_PERIOD_ACCEL_MS : CONTROLLER_PERIOD_MS;
    const uint32_t now = millisecond_clock();
    // The first call has no history, so both ends of the interpolation start at the current
    // position and nothing slides in from zero.
    if (!interpolationStarted_) {
        previousX_ = latestX_ = x;
        previousY_ = latestY_ = y;
        latestSampleMs_ = now;
        interpolationStarted_ = true;
    }
    const uint32_t elapsed = now - latestSampleMs_;
    int32_t rx, ry;
    // A period is over: the pair moves on by one sample and the former latest value is returned,
    // which is where the interpolation had arrived. The output therefore runs about one period
    // behind the device.
    if (elapsed >= period) {
        previousX_ = latestX_;
        previousY_ = latestY_;
        latestX_ = x;
        latestY_ = y;
        latestSampleMs_ = now;
        rx = previousX_;
        ry = previousY_;
    } else {
        // A quarter of the way from 10 to 20 gives 12.5, returned as 13.
        const double f = static_cast<double>(elapsed) / period;
        // Rounded to the nearest for either sign, so that a rod held still
        // at a negative value does not flicker one step toward zero.
        rx = static_cast<int32_t>(std::floor(previousX_ + (latestX_ - previousX_) * f + 0.5));
        ry = static_cast<int32_t>(std::floor(previousY_ + (latestY_ - previousY_) * f + 0.5));
    }
    if (outX) *outX = rx;
    if (outY) *outY = ry;
}

uint8_t ExternalController::button2() {
    std::lock_guard<std::mutex> hold(lock);
    return b2;
}

ControllerButtons ExternalController::buttons() {
    // All four values are copied under one lock, so they belong to the same update.
    std::lock_guard<std::mutex> hold(lock);
    ControllerButtons held;
    held.active = active;
    held.button1 = b1;
    held.button2 = b2;
    held.button3 = b3;
    return held;
}

int32_t ExternalController::takeReel() {
    std::lock_guard<std::mutex> hold(lock);
    // Read and cleared under the same lock, so steps added by the reader are neither lost nor
    // counted twice. Each step goes to whoever asks first.
    const int32_t count = reel;
    reel = 0;
    return count;
}

void ExternalController::rumble(int32_t ms) {
    if (!wiimote || ms <= 0) return;
    // May wait while the poller is busy connecting, since that holds the same lock.
    std::lock_guard<std::mutex> device(deviceLock_);
    wiimote->rumbleFor(ms);
}

int32_t ExternalController::statusTextId() {
    std::lock_guard<std::mutex> hold(lock);
    // A connected remote is reported before a serial port. An open port counts as searching until
    // active is set, and 0 means there is no status text.
    if (wiimote && wiimoteConnected_)
        return motionPlus ? TEXT_WIIMOTE_MOTION_PLUS_FOUND : TEXT_WIIMOTE_FOUND;
    if (portHandle_ >= 0) return active ? TEXT_CONTROLLER_FOUND : TEXT_CONTROLLER_SEARCHING;
    return 0;
}
