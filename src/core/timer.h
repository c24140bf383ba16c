#pragma once
// The timer service. A Timer drives integers over time: each entry moves a
// value from a start value to an end value over a duration along one of
// seven curves and writes the current value into an int of its owner (a
// fade level, a camera offset, a clock hand). Entries are addressed by
// handles that carry the slot and a generation, so a handle whose entry has
// been removed (and whose slot may hold a newer entry) is recognised as
// stale: operations on it only set the stale-handle flag.
//
// Two services run: g_gameTimer, advanced with the game clock (it stops in
// pauses and hurries in fast-forward), and g_realTimer, advanced with real
// milliseconds. Every operation takes the Timer's own lock; the lock is taken
// inside the update lock, never the other way round. The owners' ints are
// written from whichever thread updates the Timer.

#include <cstdint>
#include <mutex>
#include <vector>

// Slot index in the low 32 bits, the generation of the add in the high 32
// bits. Slot 0 is never used, so 0 is never a live handle.
using TimerHandle = uint64_t;

inline uint32_t timer_handle_slot(TimerHandle handle) {
    return static_cast<uint32_t>(handle);
}
inline uint32_t timer_handle_generation(TimerHandle handle) {
    return static_cast<uint32_t>(handle >> 32);
}

// Entry flags: bits 0..2 the curve (7 acts as 0).
constexpr int32_t TIMER_CURVE_MASK = 0x07;
constexpr int32_t TIMER_CURVE_LINEAR = 0;
constexpr int32_t TIMER_CURVE_SINE_IN = 1;  // sine in, then linear
constexpr int32_t TIMER_CURVE_SINE_OUT = 2; // linear, then sine out
constexpr int32_t TIMER_CURVE_SINE_IN_OUT = 3;
constexpr int32_t TIMER_CURVE_FAST_THEN_SINE = 4; // linear to 0.7, then sine
constexpr int32_t TIMER_CURVE_PULSE = 5;          // out to the end value and back
constexpr int32_t TIMER_CURVE_DOUBLE_SPEED =
    6;                                  // twice the way at full time; ends at the start value
constexpr int32_t TIMER_KEEP = 0x08;    // keep the entry when finished
constexpr int32_t TIMER_RESTART = 0x10; // restart the entry when finished

constexpr int32_t TIMER_STATE_PAUSED = 0;
constexpr int32_t TIMER_STATE_RUNNING = 1;
constexpr int32_t TIMER_STATE_FINISHED = 2;

// A growable stack of ints. Push doubles the capacity when full; pop halves
// it (never below the minimum) when the count falls to a third of it or
// below; pop of an empty stack gives 0.
class int_stack {
public:
    int_stack();
    void push(int32_t value);
    int32_t pop();

    int32_t capacity = 10;
    int32_t minimumCapacity = 10;
    int32_t count = 0;
    std::vector<int32_t> items; // sized to the capacity
};

struct TimerEntry {
    TimerHandle handle = 0;
    int32_t startValue = 0;
    int32_t endValue = 0;
    double rate = 0.0;         // 1 / duration in ms; 0 for a zero duration
    int32_t* output = nullptr; // where the current value goes; may be null
    uint32_t startTime = 0;    // ms on the Timer's clock
    uint32_t endTime = 0;      // start time + duration
    int32_t flags = 0;
    int32_t state = TIMER_STATE_RUNNING; // any value but 0..2 is logged as invalid
};

// The curve's value between start and end at progress x (0..1), in 64-bit
// reals, before truncation.
double timer_curve_value(int32_t startValue, int32_t endValue, int32_t flags, double x);

// Milliseconds from a to b on the wrapping 32-bit clock: b - a, or b - a - 1
// when b is below a (a wrap lies between them).
uint32_t timer_clock_difference(uint32_t a, uint32_t b);

class Timer {
public:
    Timer();
    // Logs "~Timer: timers left: " with the number of entries still held.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Adds an entry from startValue to endValue over durationMs and returns
    // its handle. The output (may be null) receives the start value at once.
    // Without TIMER_KEEP "Auto Del timer" is logged and the entry is deleted
    // when it finishes. A duration of 0 (or below) finishes at once: the
    // output receives the final value and the entry is finished (deleted
    // without TIMER_KEEP; with TIMER_RESTART it restarts on every update).
    TimerHandle add(int32_t startValue, int32_t endValue, int32_t durationMs, int32_t* output,
                    int32_t flags);
    // The same: every operation takes the lock, add included.
    TimerHandle addLocked(int32_t startValue, int32_t endValue, int32_t durationMs, int32_t* output,
                          int32_t flags);

    // Deletes the entry and frees its slot. Handle 0 does nothing.
    void remove(TimerHandle handle);
    void pause(TimerHandle handle);
    void resume(TimerHandle handle);
    // True when finished, and also for a stale or invalid handle.
    bool isFinished(TimerHandle handle);
    // Starts the entry over from the Timer's current time with the same
    // duration and writes the curve's value at progress 0.
    void restart(TimerHandle handle);
    // Deletes every entry; all slots become free.
    void clear();
    // Advances every entry to now (ms). Does nothing while enabled is 0.
    void update(uint32_t now);
    // Enlarges the slot table to slotCount; the new slots are free, the
    // lowest taken first.
    void grow(int32_t newSlotCount);

    // Queries; a handle that does not name a live entry gives 0 (or 0.0).
    // Adds amount to the start value, the end value and the current output.
    void shift(TimerHandle handle, int32_t amount);
    int32_t startValue(TimerHandle handle);
    // 0 when finished, else ms from the current time to the end time (below
    // 0 when the end has passed before the entry was marked finished).
    int32_t remaining(TimerHandle handle);
    // ms from the start time to the end time when finished, else to the
    // current time.
    int32_t elapsed(TimerHandle handle);
    // The current value unrounded: the end value when finished, else the
    // curve at the elapsed fraction of the duration.
    float value(TimerHandle handle);

    // The live entry of a handle, or null (setting the stale flag unless the
    // handle is 0). Read or change it only from the thread that owns the
    // entry, holding the lock while another thread may update the Timer.
    TimerEntry* entry(TimerHandle handle);

    // Number of entries held.
    int32_t usedCount() const { return used; }

    int32_t slotCount = 0;
    // Set whenever an operation meets a handle whose slot holds another
    // entry (or none).
    uint8_t staleHandle = 0;
    std::vector<TimerEntry*> slots; // null = free; slot 0 is never used
    int_stack freeSlots;
    uint32_t generation = 0;  // of the next add
    uint32_t currentTime = 0; // of the last update, ms
    int32_t enabled = 1;
    // Recursive: callers may hold it across several operations.
    std::recursive_mutex lock;

private:
    // The entry of a handle, or null; sets the stale flag unless the handle
    // is 0. Caller holds the lock.
    TimerEntry* find(TimerHandle handle);
    void freeSlot(uint32_t slot);
    void restartEntry(TimerEntry* e);

    int32_t used = 0;
};

// The game-time and real-time services; made at start-up, freed at shut-down.
extern Timer* g_gameTimer;
extern Timer* g_realTimer;

// Queries on g_gameTimer (0 or 0.0 when it does not exist or the handle names
// no live entry).
void game_timer_shift(TimerHandle handle, int32_t amount);
int32_t game_timer_start_value(TimerHandle handle);
int32_t game_timer_remaining(TimerHandle handle);
int32_t game_timer_elapsed(TimerHandle handle);
// The current value of the lake view's camera entry, whose handle the view
// keeps and passes in.
float camera_timer_value(TimerHandle handle);
