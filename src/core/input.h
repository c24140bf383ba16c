#pragma once
// Frame input: the held-key and modifier flags, the key queue, and the
// pointer with its three buttons and the wheel. The window procedure writes
// the live states; update_input_state turns them once per frame into press,
// release and click edges, press points, drag measures and swing samples,
// which the menus, the HUD and the ice-hole view read. Main thread only.

#include <cstdint>

// ---- keys ----

constexpr int KEY_QUEUE_SIZE = 1000;
// A queued value of 1000 or more is a special key: 1000 + its virtual-key code.
constexpr int KEY_SPECIAL_BASE = 1000;

// Bits of g_keyFlags: keys held.
constexpr int32_t KEY_FLAG_UP = 0x01;
constexpr int32_t KEY_FLAG_DOWN = 0x02;
constexpr int32_t KEY_FLAG_LEFT = 0x04;
constexpr int32_t KEY_FLAG_RIGHT = 0x08;
constexpr int32_t KEY_FLAG_PAGE_UP = 0x10;
constexpr int32_t KEY_FLAG_PAGE_DOWN = 0x20;
constexpr int32_t KEY_FLAG_ENTER = 0x40;
constexpr int32_t KEY_FLAG_ESC = 0x80;

// The keys of this frame, oldest first: values below 1000 are characters of
// the game character set, 1000 + a virtual-key code a special key.
struct KeyQueue {
    int32_t keys[KEY_QUEUE_SIZE];
    int32_t count;
};

extern KeyQueue g_keyQueue;
extern int32_t g_keyFlags;
extern uint8_t g_altDown, g_shiftDown, g_ctrlDown;

// Appends a character. With convert set a code of 128 or more is taken as
// Latin-1: the six Finnish and Swedish letters become their game bytes and
// every other such code is dropped. Nothing is added to a full queue.
void key_queue_push(int code, bool convert);
void key_queue_push_special(int virtualKey);
// The oldest code, removed; 0 when the queue is empty.
int key_queue_pop();
// Puts a code back in front (ignored when the queue is full).
void key_queue_push_front(int code);
// Takes the oldest key of the code wherever it stands in the queue (a key a
// field or screen put back may stand before it); the other keys keep their
// order. False when none is queued.
bool key_queue_take(int code);
// Drops every queued key (the end of every frame).
void key_queue_clear();
// Appends every byte of a game-set heap text except backspace, line feed
// and carriage return while there is room, then frees the text (std::free).
void text_input_append(char* text);

// ---- pointer ----

extern double g_pointerNormX, g_pointerNormY; // 0..1 over the client area
extern uint8_t g_pointerInside;
// Set until the third pointer update of the run: menus do not highlight
// items under a pointer that has not moved yet.
extern uint8_t g_pointerUnseen;
extern int32_t g_pointerX, g_pointerY; // pixels of the logical screen
// Live button states (left and right only while the window is in the foreground).
extern uint8_t g_leftHeld, g_rightHeld, g_middleHeld;
// Wheel steps of this frame; rolling towards the user gives positive steps.
extern int32_t g_mouseWheel;
// A left release came after an earlier pointer update of this frame while
// the button was held.
extern uint8_t g_clickLatch;
extern int32_t g_pointerUpdates; // pointer updates since the last input step

// What the input step made of one button this frame.
struct ButtonState {
    uint8_t previousHeld; // the held state the last input step saw
    uint8_t pressed;
    uint8_t released;
    uint8_t clicked; // went up at the pixel where it went down; never two frames running
    int32_t pressX, pressY;
};

extern ButtonState g_leftButton, g_rightButton, g_middleButton;
extern uint32_t g_leftPressTime; // game time in ms of the left press
extern float g_dragDistance;     // path length in pixels moved while held
// The previous frame's pointer position relative to the left press point.
extern int32_t g_dragOffsetX, g_dragOffsetY;
extern int32_t g_dragLastX, g_dragLastY;

constexpr int SWING_SAMPLES = 10;
// Offsets from the left press point, one per 10 ms of game time.
extern int32_t g_swingSamples[SWING_SAMPLES][2];
extern int32_t g_swingIndex;

// Pointer travel, measured while the ice-hole view or the HUD switch it on:
// the rounded distance of the pointer from the screen's top-left corner and
// its change since the last frame.
extern uint8_t g_pointerTravelTracking;
extern int32_t g_pointerTravel, g_pointerTravelDelta;

// The share of the screen width that the centred 4:3 picture covers for an
// AspectRatioAdjust value: 0.8 or 0.6, 0 when the setting draws no bars.
double letterbox_picture_fraction(int aspectRatioAdjust);
// A pointer update with the window-side button states and the position
// normalised to the client area.
void set_pointer_position(int left, int right, double x, double y);
// Once per frame with the game time in ms.
void update_input_state(uint32_t gameTimeMs);
// Hides the buttons from this frame (while the on-screen keyboard shows).
void clear_frame_input();
// Gives the live button states back the values the input step saw.
void restore_held_buttons();
// First in every frame.
void update_pointer_travel();
// The swing of the pointer in pixels per second; either output may be null.
void get_pointer_swing(float* x, float* y);
// While the left button is held, its movement in x since the last frame; else 0.
int left_drag_delta_x();
// Game milliseconds since the left press.
uint32_t left_press_duration();

// Start-up: every key, pointer and button state back to its first value
// (the click latch, swing ring and pointer travel included).
void reset_input_state();
