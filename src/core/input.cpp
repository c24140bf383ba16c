/*
 * Collects key codes and pointer state in globals and turns the button states into per-frame
 * events. Pointer updates arrive between two calls of update_input_state, which compares the live
 * held flags with the ones it saw last time and then stores them for the next call. The press
 * points it records feed the click test, the drag measures and the swing ring that
 * get_pointer_swing reads. Its steps depend on their order, since several read last frame's values
 * just before they are replaced.
 */
#include "core/input.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/charset.h"
#include "core/game_clock.h"
#include "core/settings.h"

KeyQueue g_keyQueue = {};
int32_t g_keyFlags = 0;
uint8_t g_altDown = 0, g_shiftDown = 0, g_ctrlDown = 0;

double g_pointerNormX = 0.0, g_pointerNormY = 0.0;
uint8_t g_pointerInside = 0;
uint8_t g_pointerUnseen = 1;
int32_t g_pointerX = 0, g_pointerY = 0;
uint8_t g_leftHeld = 0, g_rightHeld = 0, g_middleHeld = 0;
int32_t g_mouseWheel = 0;
uint8_t g_clickLatch = 0;
int32_t g_pointerUpdates = 0;

ButtonState g_leftButton = {}, g_rightButton = {}, g_middleButton = {};
uint32_t g_leftPressTime = 0;
float g_dragDistance = 0.0f;
int32_t g_dragOffsetX = 0, g_dragOffsetY = 0;
int32_t g_dragLastX = 0, g_dragLastY = 0;
int32_t g_swingSamples[SWING_SAMPLES][2] = {};
int32_t g_swingIndex = 0;

uint8_t g_pointerTravelTracking = 0;
int32_t g_pointerTravel = 0, g_pointerTravelDelta = 0;

namespace {

// Pointer updates of the whole run; the third one makes the pointer seen.
int32_t g_pointerUpdatesInRun = 0;
// 1 while a press and release that fell into one frame is being played out.
int32_t g_clickLatchPhase = 0;
uint32_t g_swingSampleTime = 0;

// Every append to the queue's end goes through this bound check; a code that finds the queue full
// is dropped silently.
void append_key(int code) {
    if (g_keyQueue.count < KEY_QUEUE_SIZE) g_keyQueue.keys[g_keyQueue.count++] = code;
}

// The six Finnish and Swedish letters of Latin-1 in the game set; 0 for
// every other high code.
int latin1_letter_to_game(int code) {
    switch (code) {
    case 0xC4:
        return GAME_A_UMLAUT_UPPER;
    case 0xC5:
        return GAME_A_RING_UPPER;
    case 0xD6:
        return GAME_O_UMLAUT_UPPER;
    case 0xE4:
        return GAME_A_UMLAUT_LOWER;
    case 0xE5:
        return GAME_A_RING_LOWER;
    case 0xF6:
        return GAME_O_UMLAUT_LOWER;
    default:
        return 0;
    }
}

// One frame's edges of a button from its held state now.
void step_button(ButtonState& b, bool held, bool clickedLastFrame) {
    b.pressed = !b.previousHeld && held;
    // The press point compared here is the one stored when the button went down, so a release even
    // one pixel away is no click.
    b.clicked = b.previousHeld && !held && g_pointerX == b.pressX && g_pointerY == b.pressY &&
                !clickedLastFrame;
}

} // namespace

void key_queue_push(int code, bool convert) {
    if (convert && code >= 128) {
        code = latin1_letter_to_game(code);
        if (code == 0) return;
    }
    append_key(code);
}

void key_queue_push_special(int virtualKey) {
    append_key(KEY_SPECIAL_BASE + virtualKey);
}

int key_queue_pop() {
    if (g_keyQueue.count <= 0) return 0;
    int code = g_keyQueue.keys[0];
    --g_keyQueue.count;
    // The count is already lowered, so it equals the number of keys left to shift. The ranges
    // overlap, which memmove allows and memcpy does not.
    std::memmove(g_keyQueue.keys, g_keyQueue.keys + 1,
                 static_cast<size_t>(g_keyQueue.count) * sizeof(g_keyQueue.keys[0]));
    return code;
}

void key_queue_push_front(int code) {
    // Shifting a full queue up by one would write past the end of keys.
    if (g_keyQueue.count >= KEY_QUEUE_SIZE) return;
    std::memmove(g_keyQueue.keys + 1, g_keyQueue.keys,
                 static_cast<size_t>(g_keyQueue.count) * sizeof(g_keyQueue.keys[0]));
    g_keyQueue.keys[0] = code;
    ++g_keyQueue.count;
}

bool key_queue_take(int code) {
    for (int32_t i = 0; i < g_keyQueue.count; ++i) {
        if (g_keyQueue.keys[i] != code) continue;
        --g_keyQueue.count;
        // With five keys and i = 1 the count is now 4, so the three keys behind the taken one move
        // down.
        std::memmove(g_keyQueue.keys + i, g_keyQueue.keys + i + 1,
                     static_cast<size_t>(g_keyQueue.count - i) * sizeof(g_keyQueue.keys[0]));
        return true;
    }
    return false;
}

void key_queue_clear() {
    g_keyQueue.count = 0;
}

void text_input_append(char* text) {
    if (!text) return;
    // Read as unsigned so that bytes from 128 up give positive codes, not negative ones.
    for (const unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if (*p == 8 || *p == '\n' || *p == '\r') continue;
        // Leaves the loop but not the function: the text belongs to this call and must still be
        // freed.
        if (g_keyQueue.count >= KEY_QUEUE_SIZE) break;
        append_key(*p);
    }
    std::free(text);
}

double letterbox_picture_fraction(int aspectRatioAdjust) {
    if (aspectRatioAdjust == 1) return 0.8;
    if (aspectRatioAdjust == 2) return 0.6;
    return 0.0;
}

void set_pointer_position(int left, int right, double x, double y) {
    double f = letterbox_picture_fraction(g_settings ? g_settings->AspectRatioAdjust : 0);
    // With f = 0.8 each bar takes 0.1 of the width, so x = 0.3 becomes (0.3 - 0.1) / 0.8 = 0.25.
    if (f != 0.0) {
        // Only the centred picture between the bars is the screen.
        x = (x - (1.0 - f) * 0.5) / f;
        // Over a bar both buttons count as up, so dragging onto one ends the hold. The position is
        // still stored and can lie outside the screen.
        if (x < 0.0 || x > 1.0) left = right = 0;
    }
    g_pointerX = static_cast<int32_t>(settings_screen_width() * x + 0.5);
    g_pointerY = static_cast<int32_t>(settings_screen_height() * y + 0.5);
    // Must run before g_leftHeld is overwritten. A press and release between two input steps
    // leaves the flag at 0 both times, and only this latch tells the step about it.
    if (g_pointerUpdates > 0 && g_leftHeld && !left) g_clickLatch = 1;
    g_leftHeld = left ? 1 : 0;
    g_rightHeld = right ? 1 : 0;
    ++g_pointerUpdates;
    // Stops counting at 3, so the counter cannot overflow in a long run.
    if (g_pointerUpdatesInRun < 3) ++g_pointerUpdatesInRun;
    if (g_pointerUpdatesInRun >= 3) g_pointerUnseen = 0;
}

void update_input_state(uint32_t gameTimeMs) {
    // A press and release inside one frame: held this frame, up the next.
    bool left = g_leftHeld != 0;
    // The latched frame reports a press and sets the phase to 1; the next frame reports the
    // release whatever the live flag says. A long hold whose release sets the latch is therefore
    // let go one frame later.
    if (g_clickLatchPhase == 0 && g_clickLatch) {
        g_clickLatchPhase = 1;
        left = true;
    } else if (g_clickLatchPhase == 1) {
        g_clickLatchPhase = 0;
        left = false;
    }
    bool right = g_rightHeld != 0;
    bool middle = g_middleHeld != 0;

    // Taken before g_dragLastX and g_dragLastY move on, as left_drag_delta_x needs the previous
    // offset. Pressed at x 100, last frame at 130 and now at 137: the offset is 30 and the delta
    // 137 - 100 - 30 = 7.
    g_dragOffsetX = g_dragLastX - g_leftButton.pressX;
    g_dragOffsetY = g_dragLastY - g_leftButton.pressY;

    // Has to precede the updates of the press points and previousHeld below, because the edges and
    // the click test need the old values.
    step_button(g_leftButton, left, g_leftButton.clicked != 0);
    step_button(g_rightButton, right, g_rightButton.clicked != 0);
    step_button(g_middleButton, middle, g_middleButton.clicked != 0);

    if (g_leftButton.pressed) {
        g_leftButton.pressX = g_pointerX;
        g_leftButton.pressY = g_pointerY;
        g_leftPressTime = gameTimeMs;
        g_dragDistance = 0.0f;
        g_dragOffsetX = g_dragOffsetY = 0;
        g_dragLastX = g_pointerX;
        g_dragLastY = g_pointerY;
    }
    // previousHeld still describes the last frame, so the press frame adds no distance and the
    // release frame adds its final movement.
    if (g_leftButton.previousHeld) {
        double dx = g_pointerX - g_dragLastX, dy = g_pointerY - g_dragLastY;
        g_dragDistance += static_cast<float>(std::sqrt(dx * dx + dy * dy));
        g_dragLastX = g_pointerX;
        g_dragLastY = g_pointerY;
    }
    if (g_rightButton.pressed) {
        g_rightButton.pressX = g_pointerX;
        g_rightButton.pressY = g_pointerY;
    }
    if (g_middleButton.pressed) {
        g_middleButton.pressX = g_pointerX;
        g_middleButton.pressY = g_pointerY;
    }

    g_leftButton.released = g_leftButton.previousHeld && !left;
    g_rightButton.released = g_rightButton.previousHeld && !right;
    g_middleButton.released = g_middleButton.previousHeld && !middle;
    g_leftButton.previousHeld = left;
    g_rightButton.previousHeld = right;
    g_middleButton.previousHeld = middle;

    // One swing sample per 10 ms of game time, at most ten per frame.
    uint32_t elapsed = gameTimeMs - g_swingSampleTime;
    // Ten samples fill the whole ring, so more after a long pause would only overwrite each other.
    if (elapsed > 100) elapsed = 100;
    int samples = static_cast<int>(elapsed / 10);
    // The release frame still records real offsets, so a swing can be read as the button goes up;
    // later frames write zeros.
    bool swinging = left || g_leftButton.released;
    for (int i = 0; i < samples; ++i) {
        g_swingSamples[g_swingIndex][0] = swinging ? g_pointerX - g_leftButton.pressX : 0;
        g_swingSamples[g_swingIndex][1] = swinging ? g_pointerY - g_leftButton.pressY : 0;
        g_swingIndex = (g_swingIndex + 1) % SWING_SAMPLES;
    }
    // Frames shorter than 10 ms leave the time alone, so their durations add up until a sample is
    // due.
    if (samples > 0) g_swingSampleTime = gameTimeMs;

    // With the count at 0, the first pointer update after this step cannot set the click latch.
    g_pointerUpdates = 0;
    g_clickLatch = 0;
}

void clear_frame_input() {
    // previousHeld is left alone so that restore_held_buttons can bring these flags back. An input
    // step run before that would see a held button as released.
    g_leftHeld = g_rightHeld = g_middleHeld = 0;
    for (ButtonState* b : {&g_leftButton, &g_rightButton, &g_middleButton})
        b->clicked = b->pressed = b->released = 0;
    g_leftButton.pressX = g_leftButton.pressY = 0;
    g_leftPressTime = 0;
    g_dragDistance = 0.0f;
}

void restore_held_buttons() {
    g_leftHeld = g_leftButton.previousHeld;
    g_rightHeld = g_rightButton.previousHeld;
    g_middleHeld = g_middleButton.previousHeld;
}

void update_pointer_travel() {
    if (!g_pointerTravelTracking) {
        g_pointerTravel = g_pointerTravelDelta = 0;
        return;
    }
    double d = std::sqrt(static_cast<double>(g_pointerX) * g_pointerX +
                         static_cast<double>(g_pointerY) * g_pointerY);
    int32_t travel = static_cast<int32_t>(std::lround(d));
    // While tracking is off the travel is kept at 0, so the first delta after switching on is the
    // whole distance: 500 for a pointer at (300,400).
    g_pointerTravelDelta = travel - g_pointerTravel;
    g_pointerTravel = travel;
}

void get_pointer_swing(float* x, float* y) {
    // g_swingIndex is the slot to be written next, so the newest sample lies one behind it; index
    // 0 wraps to 9.
    int newest = (g_swingIndex + SWING_SAMPLES - 1) % SWING_SAMPLES;
    for (int axis = 0; axis < 2; ++axis) {
        int best = 0;
        for (int i = 0; i < SWING_SAMPLES; ++i) {
            if (i == newest) continue;
            int d = g_swingSamples[newest][axis] - g_swingSamples[i][axis];
            // Keeps the largest difference in either direction with its sign. Each axis searches
            // on its own, so x and y may come from different samples.
            if (std::abs(d) > std::abs(best)) best = d;
        }
        // The factor comes to 10, as for a movement over 100 ms: 25 pixels give 250.
        float value = static_cast<float>(best * 0.01 * 1000.0);
        float* out = axis == 0 ? x : y;
        if (out) *out = value;
    }
}

int left_drag_delta_x() {
    if (!g_leftHeld) return 0;
    return g_pointerX - g_leftButton.pressX - g_dragOffsetX;
}

uint32_t left_press_duration() {
    // Goes on growing after the release, until the next press sets a new start time.
    return g_gameTime - g_leftPressTime;
}

void reset_input_state() {
    key_queue_clear();
    g_keyFlags = 0;
    g_altDown = g_shiftDown = g_ctrlDown = 0;
    g_pointerNormX = g_pointerNormY = 0.0;
    g_pointerInside = 0;
    g_pointerUnseen = 1;
    g_pointerX = g_pointerY = 0;
    g_leftHeld = g_rightHeld = g_middleHeld = 0;
    g_mouseWheel = 0;
    g_clickLatch = 0;
    g_pointerUpdates = 0;
    g_pointerUpdatesInRun = 0;
    g_clickLatchPhase = 0;
    // Clears previousHeld too, so a button still down counts as a new press once a pointer update
    // reports it.
    g_leftButton = g_rightButton = g_middleButton = ButtonState{};
    g_leftPressTime = 0;
    g_dragDistance = 0.0f;
    g_dragOffsetX = g_dragOffsetY = 0;
    g_dragLastX = g_dragLastY = 0;
    std::memset(g_swingSamples, 0, sizeof(g_swingSamples));
    g_swingIndex = 0;
    g_swingSampleTime = 0;
    g_pointerTravelTracking = 0;
    g_pointerTravel = g_pointerTravelDelta = 0;
}
