/*
 * Holds a caller until its next frame is due, and keeps the recording device's settings in atomics
 * that any thread may change.
 */
#include "platform/d3d/frame_pacer.h"

#include <atomic>
#include <thread>

namespace platform {

namespace {
std::atomic<int> g_recordingFrameRate{0};
std::atomic<FrameWait> g_frameWait{nullptr};
std::atomic<bool> g_unseen{false};
} // namespace

void FramePacer::wait() {
    Clock::time_point now = Clock::now();
    if (now < nextFrame_) {
        if (FrameWait w = g_frameWait.load())
            w(nextFrame_);
        else
            std::this_thread::sleep_until(nextFrame_);
        now = nextFrame_;
    }
    // With a 16 ms period and a frame due at 100, arriving by 116 sets the next to 116; arriving
    // at 130 restarts from there, at 146.
    nextFrame_ = now - nextFrame_ > period_ ? now + period_ : nextFrame_ + period_;
}

void set_recording_frame_rate(int hz) {
    g_recordingFrameRate.store(hz > 0 ? hz : 0);
}

int recording_frame_rate() {
    return g_recordingFrameRate.load();
}

void set_recording_frame_wait(FrameWait wait) {
    g_frameWait.store(wait);
}

void set_recording_unseen(bool unseen) {
    g_unseen.store(unseen);
}

bool recording_unseen() {
    return g_unseen.load();
}

} // namespace platform
