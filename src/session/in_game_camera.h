#pragma once
// The on-ice camera: which participant the view follows, the bird view 45
// degrees above the followed human, and the camera's soft motions: the
// lead-ahead offset in the walking direction, the free pan by pointer drag
// with momentum and its return, the look transitions when the followed
// participant changes, the map drag and the smoothing rings of the orbit
// cameras. Every glide is an entry of the game Timer writing into the one
// view state; times are game milliseconds.
//
// Lake points are (x, y) with a height; the camera takes camera space
// (x, -height, -y) and angles in tenths of a degree.

#include <cstdint>

#include "core/timer.h"

class camera;
class human;

// Followed index of the own view, and of nobody (the automatic spectator
// found no one).
constexpr int32_t FOLLOW_OWN_VIEW = -1;
constexpr int32_t FOLLOW_NOBODY = 0xFFFF;

// Spectator camera modes.
constexpr int32_t VIEW_MODE_BIRD = 0;
constexpr int32_t VIEW_MODE_AUTO_SPECTATOR = 1;
constexpr int32_t VIEW_MODE_LAND = 2;

constexpr int32_t ZOOM_DEFAULT = -8000;
constexpr int32_t ZOOM_NEAR_WIDE = -3000;
constexpr int32_t ZOOM_NEAR_NARROW = -4500;
constexpr int32_t ZOOM_FAR = -20000;
// Zoom plus zoom extra never comes nearer than this.
constexpr int32_t ZOOM_NEAREST_WITH_EXTRA = -1000;

constexpr int32_t PAN_RADIUS_DEFAULT = 20000;
constexpr int32_t PAN_RADIUS_UNBOUNDED = 10000000;

// The running average of the last samples, filled at one sample per 16 ms
// of game time whatever the frame rate.
struct SmoothingRing {
    static constexpr int32_t SIZE = 60;
    int32_t size = SIZE;
    int32_t count = 0;
    int32_t writePos = 0;
    uint32_t time = 0;
    float samples[SIZE] = {};
    double sum = 0.0;
    double average() const { return count > 0 ? sum / count : 0.0; }
};

// The one in-game view state of the process.
struct InGameViewState {
    int32_t followedIndex = FOLLOW_OWN_VIEW;
    int32_t cameraMode = VIEW_MODE_BIRD;
    int32_t zoom = ZOOM_DEFAULT; // negative: camera height above the look point
    int32_t zoomExtra = 0;       // glides to 2000 before the ice-hole view opens
    TimerHandle zoomTimer = 0;

    // Lead-ahead offset; its three glides are g_viewTimerHandles.
    int32_t offset[3] = {0, 0, 0};
    uint8_t returnGlide = 0;
    uint8_t nearTarget = 0;
    int32_t walkTargetX = -1, walkTargetY = -1;

    // Pan: the view moved away from the followed participant.
    int32_t pan[2] = {0, 0};
    float pendingPan[2] = {0.0f, 0.0f}; // momentum not yet folded into the pan
    int32_t panVelocity[2] = {0, 0};    // lake units per second
    uint32_t momentumTime = 0;
    TimerHandle panReturn[2] = {0, 0};
    uint8_t panPaused = 0;
    uint8_t dragStarted = 0;
    int32_t panRadius = PAN_RADIUS_DEFAULT;
    bool transitions = true;
    // The pointer position the pan saw last frame while the left was held.
    int32_t lastPointer[2] = {0, 0};
    uint8_t lastLeftHeld = 0;

    // Look transition.
    int32_t frozen[3] = {0, 0, 0};
    uint8_t frozenFlag = 0;
    TimerHandle transitionTimer = 0;
    int32_t progress = 0; // 0..10000

    // Written by every bird-view frame: the lake point the view centres on.
    int32_t focusX = 0, minusFocusY = 0, minusFocusHeight = 0;

    // Spectator cameras.
    int32_t spectatorPos[3] = {0, 0, 0};
    int32_t orbitDistance = 0;
    TimerHandle orbitDistanceTimer = 0;
    int32_t orbitAngle = 0;
    TimerHandle orbitAngleTimer = 0;
    int32_t yawOffset = 0;
    TimerHandle yawTimer = 0;
    int32_t yawDragState = 0;
    uint8_t autoSwitch = 0;
    uint32_t lastSwitchTime = 0;
    int32_t spectatorSavedPan[2] = {0, 0}; // a spectator client's pan in the bird view
    SmoothingRing headingRing, heightRing;

    // In-game input.
    TimerHandle iceEntryTimer = 0;
    uint8_t holeTarget = 0;
    int32_t mapDragState = 0;
    int32_t mapGrab[2] = {0, 0};
    int32_t mapSavedPan[2] = {0, 0};
    uint32_t mapPressTime = 0;
    uint8_t atHolePrevious = 0;
    int32_t rapidClicks = 0;
    uint32_t lastClickTime = 0;
    uint8_t drillChangePending = 0;
};

extern InGameViewState g_view;
// The names the lake map reads three of its fields by.
extern int32_t& g_followedPlayerIndex;
extern int32_t& g_spectatorCameraMode;
extern int32_t& g_mapDragState;
// The lead-ahead offset's three glides (x, y, z); 0 none.
extern TimerHandle g_viewTimerHandles[3];

// Back to the program-start values, without touching any Timer (a new
// Timer, a test).
void reset_in_game_view_state();

// This machine watches a network game as a spectator client.
bool spectator_client();

// Wide screen: a settings screen width of at least 1280.
bool view_wide_screen();
int32_t zoom_near_limit();
// x and z of the screen-centring bias.
int32_t view_bias_x();
int32_t view_bias_z();

// The followed human: the own human in the own view, else the human of the
// participant at the index in join order (null when missing).
human* followed_human();
// The followed human's position with height, or the start-area centre
// (height 0), or zeros.
void view_subject_position(int32_t out[3]);
// The walk target of the given human, else of the followed human; with
// preferOrder a computer fisherman sent by its captain gives the ordered
// point. Falls back as the subject position does.
void get_view_focus_position(int32_t* x, int32_t* y, human* who, bool preferOrder);

// The point the bird view looks at (x, minus y, minus height), without and
// with the transition. Each output may be null.
void raw_look_point(int32_t* x, int32_t* minusY, int32_t* minusHeight);
void view_look_point(int32_t* x, int32_t* minusY, int32_t* minusHeight);
void freeze_view_point();
void start_view_transition(int32_t ms);
void view_lag_from_followed(int32_t* x, int32_t* z);

// Places the bird view on the camera and stores the focus.
void place_bird_view(camera* view);

// Lead-ahead offset. 0.
int update_camera_offset();
void return_camera_offset(int32_t ms);
void stop_camera_offset_glides();
void retarget_view_smoothly();

// Pan.
void pan_bounds(int32_t* minX, int32_t* maxX, int32_t* minY, int32_t* maxY);
void reachable_view_bounds(int32_t* minX, int32_t* maxX, int32_t* minY, int32_t* maxY,
                           bool widenByView);
void clamp_pan();
void update_pan(bool inputActive);
void update_map_drag();
void pause_pan_for_map();
void set_pan_paused(bool paused);
void stop_pan_return();
void reset_map_drag();

// Zoom distance plus zoom extra, with the extra cut so that the sum stays
// at -1000 or farther.
int32_t effective_zoom();

// Per game and between spectator modes.
void setup_view_for_game();
void reset_session_timers();

// Smoothing rings.
void smoothing_ring_add(SmoothingRing* ring, float value, bool unwrapAngles);
void reset_camera_smoothing();

// Helpers of the view's glides: a kept game-Timer entry writing into out
// (the end value at once without a Timer), and a handle's removal.
TimerHandle view_glide(int32_t* out, int32_t from, int32_t to, int32_t ms, int32_t curve);
void view_timer_drop(TimerHandle* handle);
// A handle names a live entry of the game Timer.
bool view_timer_exists(TimerHandle handle);
// The entry has finished or the handle is stale (0 is neither).
bool view_timer_done(TimerHandle handle);
