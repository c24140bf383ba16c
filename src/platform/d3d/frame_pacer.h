#pragma once
// Keeps shown frames to a fixed rate: each frame waits out what is left of
// its period. A late frame starts a new count rather than hurrying to catch
// up. Used by the window's present and by the recording device's present
// when it is given a frame rate (a host without a window).

#include <chrono>

namespace platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    void setRate(int hz) {
        period_ = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / (hz > 0 ? hz : 60)));
    }
    // Sleeps until the current frame's period is over.
    void wait();

private:
    Clock::duration period_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    Clock::time_point nextFrame_{};
};

// The recording device's present (GetBltStatus with DDGBS_ISBLTDONE on the
// primary) paces to this many frames a second while present_pacing() is on,
// and drops the call record of the frame it shows; 0 (the default) leaves
// both alone. Any thread.
void set_recording_frame_rate(int hz);
int recording_frame_rate();

} // namespace platform
