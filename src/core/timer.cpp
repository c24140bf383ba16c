/*
 * Moves integers along curves over time and writes each step into an int of the caller. add()
 * takes a free slot, stamps the entry with the clock of the last update and returns a handle;
 * update() then walks the slots, turns elapsed time into progress, writes the curve value and
 * finishes, restarts or deletes entries whose time is up. The other operations look the entry up
 * through find(), which rejects handles of removed entries. The clock moves only in update(), so
 * entries added between two updates share one start time. The recursive lock lets these methods
 * call each other while holding it.
 */
#include "core/timer.h"

#include <cmath>
#include <limits>

#include "core/debug_log.h"

Timer* g_gameTimer = nullptr;
Timer* g_realTimer = nullptr;

namespace {

// pi as a 32-bit real, widened: the curves are shaped with this value.
constexpr double CURVE_PI = 3.1415927410125732;

// Half a sine wave from 0 at t = 0 through 0.5 at t = 0.5 to 1 at t = 1. Between 1 and 2 it falls
// back to 0, which the pulse curve relies on.
double sine_step(double t) {
    return (std::sin((t - 0.5) * CURVE_PI) + 1.0) * 0.5;
}

// Truncated toward zero, held inside the int range.
int32_t to_output(double v) {
    // Only NaN differs from itself. The range checks are needed because casting a double outside
    // the int range is undefined: from 0 to 2000000000 at double speed, progress 0.9 gives
    // 3600000000, which is held at 2147483647.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t curve_of(int32_t flags) {
    int32_t curve = flags & TIMER_CURVE_MASK;
    return curve == 7 ? TIMER_CURVE_LINEAR : curve;
}

// The value an entry is left with when its time is up: pulses come back to
// where they started.
int32_t final_value(const TimerEntry* e) {
    int32_t curve = curve_of(e->flags);
    if (curve == TIMER_CURVE_PULSE || curve == TIMER_CURVE_DOUBLE_SPEED) return e->startValue;
    return e->endValue;
}

// Progress 0..1 (and beyond) of a running entry at the given time; a zero
// duration is complete at once.
double entry_progress(const TimerEntry* e, uint32_t now) {
    // A rate of 0 marks a zero duration; multiplying by it would give progress 0 for ever and the
    // entry would never end.
    if (e->rate == 0.0) return 1.0;
    return static_cast<double>(timer_clock_difference(e->startTime, now)) * e->rate;
}

} // namespace

double timer_curve_value(int32_t startValue, int32_t endValue, int32_t flags, double x) {
    const double s = startValue;
    // Subtracted as doubles, since the distance between two ints can exceed the int range.
    const double d = static_cast<double>(endValue) - s;
    switch (curve_of(flags)) {
    case TIMER_CURVE_SINE_IN:
        // Both branches give half the distance at x = 0.5, so the curve has no jump where it
        // changes shape.
        return x < 0.5 ? s + d * sine_step(x) : s + d * x;
    case TIMER_CURVE_SINE_OUT:
        return x <= 0.5 ? s + d * x : s + d * sine_step(x);
    case TIMER_CURVE_SINE_IN_OUT:
        return s + d * sine_step(x);
    case TIMER_CURVE_FAST_THEN_SINE:
        // The linear part reaches 0.8 of the distance at x = 0.7; the sine part takes over at
        // about 0.794.
        return x <= 0.7 ? s + d * (x * 1.142857142857143) : s + d * sine_step(x);
    case TIMER_CURVE_PULSE:
        // Doubling x runs the sine step out and back: from 0 to 100 the value is 50 at x = 0.25,
        // 100 at 0.5 and 50 again at 0.75.
        return s + d * sine_step(2.0 * x);
    case TIMER_CURVE_DOUBLE_SPEED:
        return s + d * (2.0 * x);
    default:
        return s + d * x;
    }
}

uint32_t timer_clock_difference(uint32_t a, uint32_t b) {
    return b >= a ? b - a : b - a - 1;
}

// --- int_stack -------------------------------------------------------------

int_stack::int_stack() : items(static_cast<size_t>(capacity)) {}

void int_stack::push(int32_t value) {
    if (count >= capacity) {
        capacity *= 2;
        items.resize(static_cast<size_t>(capacity));
    }
    items[static_cast<size_t>(count++)] = value;
}

int32_t int_stack::pop() {
    if (count <= 0) return 0;
    int32_t value = items[static_cast<size_t>(--count)];
    // Shrinking at a third rather than a half leaves room after the cut, so pushes and pops around
    // one count don't resize each time. With capacity 20 the pop that leaves 6 items cuts it to
    // 10.
    if (count * 3 <= capacity && capacity > minimumCapacity) {
        capacity = capacity / 2 < minimumCapacity ? minimumCapacity : capacity / 2;
        items.resize(static_cast<size_t>(capacity));
    }
    return value;
}

// --- Timer -----------------------------------------------------------------

Timer::Timer() {
    grow(100);
}

Timer::~Timer() {
    // Logged before clear(), which sets used to 0.
    debug_log_text_int("~Timer: timers left: ", used);
    clear();
}

void Timer::grow(int32_t newSlotCount) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (newSlotCount <= slotCount) return;
    slots.resize(static_cast<size_t>(newSlotCount), nullptr);
    const int32_t lowest = slotCount < 1 ? 1 : slotCount;
    // Pushed from high to low so that the lowest index is popped first. The first grow(100) frees
    // slots 1 to 99, as slot 0 stays out of use; growing to 300 adds 100 to 299.
    for (int32_t i = newSlotCount - 1; i >= lowest; --i)
        freeSlots.push(i);
    slotCount = newSlotCount;
}

TimerHandle Timer::add(int32_t startValue, int32_t endValue, int32_t durationMs, int32_t* output,
                       int32_t flags) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (freeSlots.count == 0) grow(slotCount + 200);
    const uint32_t slot = static_cast<uint32_t>(freeSlots.pop());
    // The generation makes the handle unique when a slot is reused, which happens soon because the
    // slot freed last is handed out first. The slot is at least 1, so the handle is never 0, even
    // in generation 0.
    const TimerHandle handle = (static_cast<TimerHandle>(generation) << 32) | slot;
    ++generation;

    const uint32_t duration = durationMs > 0 ? static_cast<uint32_t>(durationMs) : 0;
    TimerEntry* e = new TimerEntry;
    e->handle = handle;
    e->startValue = startValue;
    e->endValue = endValue;
    e->rate = duration > 0 ? 1.0 / duration : 0.0;
    e->output = output;
    e->startTime = currentTime;
    e->endTime = currentTime + duration;
    e->flags = flags;
    e->state = TIMER_STATE_RUNNING;
    slots[slot] = e;
    ++used;

    if (!(flags & TIMER_KEEP)) debug_log_line("Auto Del timer");
    if (output) *output = startValue;

    // Nothing to interpolate: the entry ends now, except one that restarts,
    // which the updates keep at its final value.
    if (duration == 0 && !(flags & TIMER_RESTART)) {
        if (output) *output = final_value(e);
        e->state = TIMER_STATE_FINISHED;
        // The returned handle is then already stale, and isFinished() answers true for it.
        if (!(flags & TIMER_KEEP)) freeSlot(slot);
    }
    return handle;
}

TimerHandle Timer::addLocked(int32_t startValue, int32_t endValue, int32_t durationMs,
                             int32_t* output, int32_t flags) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return add(startValue, endValue, durationMs, output, flags);
}

TimerEntry* Timer::find(TimerHandle handle) {
    const uint32_t slot = timer_handle_slot(handle);
    if (slot == 0) return nullptr;
    if (slot >= static_cast<uint32_t>(slotCount)) {
        staleHandle = 1;
        return nullptr;
    }
    TimerEntry* e = slots[slot];
    // Compares the whole handle, so a newer entry in the same slot, with another generation, does
    // not match.
    if (!e || e->handle != handle) {
        staleHandle = 1;
        return nullptr;
    }
    return e;
}

// The caller holds the lock and the slot must hold an entry. Freeing an empty slot would push its
// index twice, and two later adds would share it.
void Timer::freeSlot(uint32_t slot) {
    delete slots[slot];
    slots[slot] = nullptr;
    freeSlots.push(static_cast<int32_t>(slot));
    --used;
}

void Timer::remove(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (find(handle)) freeSlot(timer_handle_slot(handle));
}

void Timer::pause(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (TimerEntry* e = find(handle)) e->state = TIMER_STATE_PAUSED;
}

// The present state is not checked: a kept entry that had finished counts as running again until
// an update finishes it once more.
void Timer::resume(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (TimerEntry* e = find(handle)) e->state = TIMER_STATE_RUNNING;
}

bool Timer::isFinished(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    TimerEntry* e = find(handle);
    // An entry that was deleted on finishing also counts as finished, so its owner can go on
    // polling the handle; each such poll sets staleHandle.
    return !e || e->state == TIMER_STATE_FINISHED;
}

void Timer::restartEntry(TimerEntry* e) {
    // Shifts the end by as much as the start, which keeps the duration: 1000 to 1500 restarted at
    // 1480 becomes 1480 to 1980. The end must be moved first, while startTime still holds the old
    // value.
    e->endTime += currentTime - e->startTime;
    e->startTime = currentTime;
    e->state = TIMER_STATE_RUNNING;
    if (e->output)
        *e->output = to_output(timer_curve_value(e->startValue, e->endValue, e->flags, 0.0));
}

void Timer::restart(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (TimerEntry* e = find(handle)) restartEntry(e);
}

void Timer::clear() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (int32_t i = 1; i < slotCount; ++i) {
        delete slots[static_cast<size_t>(i)];
        slots[static_cast<size_t>(i)] = nullptr;
    }
    used = 0;
    // Every slot is free again, the lowest on top.
    freeSlots = int_stack();
    for (int32_t i = slotCount - 1; i >= 1; --i)
        freeSlots.push(i);
}

void Timer::update(uint32_t now) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!enabled) return;
    // A copy of the count, since freeSlot() lowers used inside the loop. The walk stops once that
    // many entries were met, without visiting the empty slots behind them.
    int32_t toSee = used;
    for (int32_t i = 1; i < slotCount && toSee > 0; ++i) {
        TimerEntry* e = slots[static_cast<size_t>(i)];
        if (!e) continue;
        --toSee;
        switch (e->state) {
        case TIMER_STATE_PAUSED: {
            // A paused entry keeps its remaining time.
            const uint32_t step = now - currentTime;
            // Moving both times by the step freezes the progress: 1000 to 1500 paused at 1200
            // becomes 1100 to 1600 at 1300, still 200 ms in with 300 left.
            e->startTime += step;
            e->endTime += step;
            break;
        }
        case TIMER_STATE_RUNNING: {
            const double x = entry_progress(e, now);
            if (x < 1.0) {
                if (e->output)
                    *e->output =
                        to_output(timer_curve_value(e->startValue, e->endValue, e->flags, x));
                break;
            }
            if (e->output) *e->output = final_value(e);
            if (e->flags & TIMER_RESTART) {
                restartEntry(e);
            } else {
                e->state = TIMER_STATE_FINISHED;
                if (!(e->flags & TIMER_KEEP)) freeSlot(static_cast<uint32_t>(i));
            }
            break;
        }
        case TIMER_STATE_FINISHED:
            break;
        default:
            debug_log_line("INVALID TIMER STATE");
            break;
        }
    }
    // Set last, because the paused branch measures its step from the previous update's time and
    // restartEntry() starts from it.
    currentTime = now;
}

void Timer::shift(TimerHandle handle, int32_t amount) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    TimerEntry* e = find(handle);
    if (!e) return;
    e->startValue += amount;
    e->endValue += amount;
    // The output moves at once instead of waiting for the next update. From 0 to 100 with 40
    // written, a shift of 10 gives 10 to 110 and 50, the value the linear curve has at the same
    // progress.
    if (e->output) *e->output += amount;
}

int32_t Timer::startValue(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    TimerEntry* e = find(handle);
    return e ? e->startValue : 0;
}

int32_t Timer::remaining(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    TimerEntry* e = find(handle);
    if (!e || e->state == TIMER_STATE_FINISHED) return 0;
    // An end time already passed wraps to a large unsigned number that the cast turns negative:
    // current 1510 and end 1500 give -11.
    return static_cast<int32_t>(timer_clock_difference(currentTime, e->endTime));
}

int32_t Timer::elapsed(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    TimerEntry* e = find(handle);
    if (!e) return 0;
    // Stops at the end time, so a kept entry goes on reporting its duration while the clock runs
    // on.
    const uint32_t until = e->state == TIMER_STATE_FINISHED ? e->endTime : currentTime;
    return static_cast<int32_t>(timer_clock_difference(e->startTime, until));
}

float Timer::value(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    TimerEntry* e = find(handle);
    if (!e) return 0.0f;
    if (e->state == TIMER_STATE_FINISHED) return static_cast<float>(e->endValue);
    const uint32_t span = e->endTime - e->startTime;
    const double x = span == 0
                         ? 1.0
                         : static_cast<double>(timer_clock_difference(e->startTime, currentTime)) /
                               static_cast<double>(span);
    return static_cast<float>(timer_curve_value(e->startValue, e->endValue, e->flags, x));
}

TimerEntry* Timer::entry(TimerHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The lock is released on return, so the pointer holds only until an update, remove() or
    // clear() deletes the entry.
    return find(handle);
}

// --- Queries on the game-time service ---------------------------------------

void game_timer_shift(TimerHandle handle, int32_t amount) {
    if (g_gameTimer) g_gameTimer->shift(handle, amount);
}

int32_t game_timer_start_value(TimerHandle handle) {
    return g_gameTimer ? g_gameTimer->startValue(handle) : 0;
}

int32_t game_timer_remaining(TimerHandle handle) {
    return g_gameTimer ? g_gameTimer->remaining(handle) : 0;
}

int32_t game_timer_elapsed(TimerHandle handle) {
    return g_gameTimer ? g_gameTimer->elapsed(handle) : 0;
}

float camera_timer_value(TimerHandle handle) {
    // Keeps the fraction that the int output loses: a linear move from 0 to 10 at progress 0.25
    // gives 2.5 here and 2 in the output.
    return g_gameTimer ? g_gameTimer->value(handle) : 0.0f;
}
