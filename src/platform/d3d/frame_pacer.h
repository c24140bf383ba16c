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
    // Sleeps until the current frame's period is over; through the frame
    // wait when one is set (set_recording_frame_wait).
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

// While set, the paced recording device waits out a frame's rest through
// this call instead of sleeping (a host without a window spends it on its
// sockets); it must return no earlier than the time given. Null: a sleep.
using FrameWait = void (*)(std::chrono::steady_clock::time_point until);
void set_recording_frame_wait(FrameWait wait);
// While set, the recording device keeps no pixels of what is drawn on its
// render target (nobody sees a host without a window); the calls are still
// recorded and checked.
void set_recording_unseen(bool unseen);
bool recording_unseen();

} // namespace platform
