/*
 * Computes where the in-game camera looks: the followed human, plus a lead towards the walk
 * target, plus the pan from dragging the view or the lake map. raw_look_point gives the live
 * point, and view_look_point replaces it with a frozen point or a blend back from one;
 * place_bird_view adds the pan and sets the camera. State is shared through g_view, and game
 * timers write glides straight into its fields, so a handle has to be dropped before another
 * writer takes over the field. update_pan handles drag, momentum and the way home, while
 * update_map_drag sets the same pan from the map.
 */
#include "session/in_game_camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/game_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "render/camera.h"
#include "session/game.h"
#include "session/lake_map_overlay.h"

InGameViewState g_view;
// These references are other names for fields of g_view. They stay valid over a reset because that
// assigns to the same object instead of replacing it.
int32_t& g_followedPlayerIndex = g_view.followedIndex;
int32_t& g_spectatorCameraMode = g_view.cameraMode;
int32_t& g_mapDragState = g_view.mapDragState;
// One handle for each axis of the lead offset, used for the glide out as well as the glide back.
TimerHandle g_viewTimerHandles[3] = {0, 0, 0};

namespace {

// The lead-ahead starts when the walk target is farther than this on an
// axis, and returns once the human is nearer than the second value.
constexpr int32_t LEAD_START_DISTANCE = 400;
constexpr int32_t LEAD_RETURN_DISTANCE = 700;
constexpr int32_t LEAD_LENGTH_WIDE = 4500;
constexpr int32_t LEAD_LENGTH_NARROW = 2500;
constexpr int32_t LEAD_GLIDE_MS = 1000;
constexpr int32_t LEAD_RETURN_MS = 2000;
// Pointer travel (pixels) beyond which a press is a drag, and the swing
// (pixels per second) a flick must exceed to keep momentum.
constexpr float DRAG_TRAVEL = 20.0f;
constexpr float FLICK_SWING = 10.0f;
constexpr int32_t PAN_HOLD_MS = 700;
constexpr int32_t MAP_DRAG_LONG_PRESS_MS = 200;
// The lake's usable extent ends this far inside its edges, and begins here.
constexpr int32_t LAKE_EDGE_FAR = 5500;
constexpr int32_t LAKE_EDGE_NEAR = 1500;

int32_t round_half(double v) {
    return static_cast<int32_t>(v + 0.5);
}

uint32_t now_ms() {
    return g_gameTime.load();
}

// Scales the lead with the zoom so that it shrinks close to the ice: a zoom of 4000 in size gives
// 0.5, and from 8000 on the full lead applies.
double lead_factor() {
    return std::min(std::abs(static_cast<double>(g_view.zoom)) * 0.000125, 1.0);
}

void start_area_centre(int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
    if (g_game && g_lake) lake_start_area_centre(g_game->startAreaIndex, x, y);
}

// The pan in use: the pan plus the rounded pending pan.
void pan_in_use(int32_t* x, int32_t* y) {
    *x = g_view.pan[0] + round_half(g_view.pendingPan[0]);
    *y = g_view.pan[1] + round_half(g_view.pendingPan[1]);
}

} // namespace

bool spectator_client() {
    return relay_client() && relay_client()->clientMode == 1;
}

void reset_in_game_view_state() {
    g_view = InGameViewState();
    for (TimerHandle& h : g_viewTimerHandles)
        h = 0;
}

bool view_wide_screen() {
    return g_settings && g_settings->screenWidth >= 1280;
}

int32_t zoom_near_limit() {
    return view_wide_screen() ? ZOOM_NEAR_WIDE : ZOOM_NEAR_NARROW;
}

int32_t view_bias_x() {
    return view_wide_screen() ? 200 : 250;
}

int32_t view_bias_z() {
    return view_wide_screen() ? 500 : 700;
}

// Lets the game timer move *out over time, so the target must outlive the glide. Without a timer
// the end value is set at once and 0 returned, which the other helpers read as no glide.
TimerHandle view_glide(int32_t* out, int32_t from, int32_t to, int32_t ms, int32_t curve) {
    if (!g_gameTimer) {
        *out = to;
        return 0;
    }
    return g_gameTimer->add(from, to, ms, out, curve | TIMER_KEEP);
}

void view_timer_drop(TimerHandle* handle) {
    if (*handle && g_gameTimer) g_gameTimer->remove(*handle);
    *handle = 0;
}

// A finished timer still exists while its entry is kept, and view_timer_done tells the two apart.
// A zero handle is neither existing nor done.
bool view_timer_exists(TimerHandle handle) {
    return handle != 0 && g_gameTimer && g_gameTimer->entry(handle) != nullptr;
}

bool view_timer_done(TimerHandle handle) {
    return handle != 0 && (!g_gameTimer || g_gameTimer->isFinished(handle));
}

human* followed_human() {
    if (g_view.followedIndex == FOLLOW_OWN_VIEW) return g_ownHuman;
    if (g_view.followedIndex == FOLLOW_NOBODY) return nullptr;
    return game_human_at(g_view.followedIndex);
}

// With nobody to follow, the subject is the centre of the start area at height 0.
void view_subject_position(int32_t out[3]) {
    if (human* h = followed_human()) {
        out[0] = h->x;
        out[1] = h->y;
        out[2] = h->z;
        return;
    }
    start_area_centre(&out[0], &out[1]);
    out[2] = 0;
}

void get_view_focus_position(int32_t* x, int32_t* y, human* who, bool preferOrder) {
    human* h = who ? who : followed_human();
    if (!h) {
        start_area_centre(x, y);
        return;
    }
    // A computer human without a target of its own is looked up by its ordered place, if the
    // caller prefers that.
    if (preferOrder && h->controlKind == HUMAN_CONTROL_COMPUTER && !h->ownTarget) {
        *x = h->orderedX;
        *y = h->orderedY;
        return;
    }
    *x = h->targetX;
    *y = h->targetY;
}

// Gives the live point with y and height negated, the form the camera code uses. With y 2000, an
// offset of 400 and a lead factor of 0.5, the second value is -2200. Each output may be null.
void raw_look_point(int32_t* x, int32_t* minusY, int32_t* minusHeight) {
    int32_t p[3] = {0, 0, 0};
    if (human* h = followed_human()) {
        const double f = lead_factor();
        p[0] = h->x + round_half(g_view.offset[0] * f);
        p[1] = -(h->y + round_half(g_view.offset[1] * f));
        p[2] = -(h->z + g_view.offset[2]);
    } else {
        int32_t cx, cy;
        start_area_centre(&cx, &cy);
        p[0] = cx;
        p[1] = -cy;
    }
    if (x) *x = p[0];
    if (minusY) *minusY = p[1];
    if (minusHeight) *minusHeight = p[2];
}

// Asking for the point also drops a finished transition. While one runs, the live point is read
// anew on each call, so the blend still ends on a human who keeps walking.
void view_look_point(int32_t* x, int32_t* minusY, int32_t* minusHeight) {
    int32_t p[3];
    if (g_view.frozenFlag) {
        std::copy_n(g_view.frozen, 3, p);
    } else {
        raw_look_point(&p[0], &p[1], &p[2]);
        if (g_view.transitionTimer && view_timer_done(g_view.transitionTimer))
            view_timer_drop(&g_view.transitionTimer);
        // Progress runs from 0 to 10000 between the frozen and the live point: from 1000 towards
        // 3000, a progress of 2500 gives 1500.
        if (view_timer_exists(g_view.transitionTimer))
            for (int i = 0; i < 3; ++i)
                p[i] = g_view.frozen[i] +
                       round_half((p[i] - g_view.frozen[i]) * (g_view.progress * 0.0001));
    }
    if (x) *x = p[0];
    if (minusY) *minusY = p[1];
    if (minusHeight) *minusHeight = p[2];
}

void freeze_view_point() {
    int32_t p[3];
    // The point has to be read before the timer is dropped. During a transition this keeps the
    // blended position; the other order would make the view jump to the live point.
    view_look_point(&p[0], &p[1], &p[2]);
    std::copy_n(p, 3, g_view.frozen);
    view_timer_drop(&g_view.transitionTimer);
    g_view.frozenFlag = 1;
}

// Starts the blend from the frozen point back to the live one. It does nothing when transitions
// are off, or when the view is neither frozen nor already blending.
void start_view_transition(int32_t ms) {
    if (!g_view.transitions) return;
    const bool running =
        view_timer_exists(g_view.transitionTimer) && !view_timer_done(g_view.transitionTimer);
    if (!g_view.frozenFlag && !running) return;
    // A running blend is not replaced by one that would end sooner.
    if (running && ms < game_timer_remaining(g_view.transitionTimer)) return;
    // A frozen view starts at 0, whereas a running blend goes on from its present progress, so a
    // change of duration causes no jump.
    const int32_t from = g_view.frozenFlag ? 0 : g_view.progress;
    view_timer_drop(&g_view.transitionTimer);
    g_view.progress = from;
    g_view.transitionTimer = view_glide(&g_view.progress, from, 10000, ms, TIMER_CURVE_SINE_IN_OUT);
    g_view.frozenFlag = 0;
}

void view_lag_from_followed(int32_t* x, int32_t* z) {
    *x = 0;
    *z = 0;
    human* h = followed_human();
    if (!h) return;
    int32_t lx, lmy;
    view_look_point(&lx, &lmy, nullptr);
    *x = h->x - lx + g_view.offset[0];
    *z = -(h->y + g_view.offset[1]) - lmy;
}

// The sum of zoom and extra is capped at ZOOM_NEAREST_WITH_EXTRA; the stored fields keep their
// values.
int32_t effective_zoom() {
    int32_t extra = g_view.zoomExtra;
    if (g_view.zoom + extra > ZOOM_NEAREST_WITH_EXTRA)
        extra = ZOOM_NEAREST_WITH_EXTRA - g_view.zoom;
    return g_view.zoom + extra;
}

void place_bird_view(camera* view) {
    int32_t px, py;
    pan_in_use(&px, &py);
    int32_t x0, x1, y0, y1;
    pan_bounds(&x0, &x1, &y0, &y1);
    // Just the local copy is clamped. The stored pan may lie outside the bounds for a while and
    // still glide home undisturbed.
    px = std::clamp(px, x0, x1);
    py = std::clamp(py, y0, y1);
    int32_t l[3];
    view_look_point(&l[0], &l[1], &l[2]);
    const int32_t zoom = effective_zoom();
    // The zoom enters height and depth equally, so zooming slides the camera along a diagonal.
    // Without a camera the focus fields are still refreshed.
    if (view)
        view->set_view(view_bias_x() + l[0] + px, zoom + l[2], view_bias_z() - py + zoom + l[1],
                       0.0f, -450.0f, 0.0f);
    // The focus remembers what the view last showed. retarget_view_smoothly uses it to hide a
    // jump, and reachable_view_bounds to measure the visible area.
    g_view.focusX = l[0] + px;
    g_view.minusFocusY = l[1] - py;
    g_view.minusFocusHeight = l[2];
}

// ---- lead-ahead offset ----

void stop_camera_offset_glides() {
    for (TimerHandle& h : g_viewTimerHandles)
        view_timer_drop(&h);
    g_view.returnGlide = 0;
}

void return_camera_offset(int32_t ms) {
    // One return at a time: a second call would start the easing again from the middle. The flag
    // is cleared by stopping the glides or by a new lead.
    if (g_view.returnGlide) return;
    if (g_view.offset[0] == 0 && g_view.offset[1] == 0 && g_view.offset[2] == 0) return;
    g_view.returnGlide = 1;
    for (int i = 0; i < 3; ++i) {
        view_timer_drop(&g_viewTimerHandles[i]);
        g_viewTimerHandles[i] =
            view_glide(&g_view.offset[i], g_view.offset[i], 0, ms, TIMER_CURVE_SINE_IN_OUT);
    }
}

// Moves the offset ahead of a walking human and back near the target. A lead starts only when no
// offset glide exists, and finished glides count too, so the same walk target does not start it
// over and over.
int update_camera_offset() {
    int32_t p[3];
    view_subject_position(p);
    int32_t tx, ty;
    get_view_focus_position(&tx, &ty, nullptr, false);
    const double dx = static_cast<double>(tx) - p[0], dy = static_cast<double>(ty) - p[1];

    // A new walk target drops the old glides, which lets the next block start a new lead in the
    // same call.
    if (view_timer_exists(g_viewTimerHandles[0]) &&
        (tx != g_view.walkTargetX || ty != g_view.walkTargetY))
        stop_camera_offset_glides();

    if ((std::fabs(dx) > LEAD_START_DISTANCE || std::fabs(dy) > LEAD_START_DISTANCE) &&
        !view_timer_exists(g_viewTimerHandles[0]) && !view_timer_exists(g_viewTimerHandles[1])) {
        g_view.returnGlide = 0;
        g_view.nearTarget = 0;
        const bool wide = view_wide_screen();
        const double length = wide ? LEAD_LENGTH_WIDE : LEAD_LENGTH_NARROW;
        // The norm cannot be 0 here, because at least one axis exceeds LEAD_START_DISTANCE.
        const double norm = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / norm, uy = dy / norm;
        // The lead has a fixed length whatever the distance. On a wide screen it is cut to 0.8 of
        // that towards negative y: straight that way the target is -3600 instead of -4500.
        const int32_t targetX = static_cast<int32_t>(length * ux);
        const int32_t targetY =
            static_cast<int32_t>(wide && uy < 0 ? 0.8 * length * uy : length * uy);
        g_viewTimerHandles[0] = view_glide(&g_view.offset[0], g_view.offset[0], targetX,
                                           LEAD_GLIDE_MS, TIMER_CURVE_SINE_IN_OUT);
        g_viewTimerHandles[1] = view_glide(&g_view.offset[1], g_view.offset[1], targetY,
                                           LEAD_GLIDE_MS, TIMER_CURVE_SINE_IN_OUT);
        g_view.walkTargetX = tx;
        g_view.walkTargetY = ty;
    }

    if (!g_view.nearTarget && std::sqrt(dx * dx + dy * dy) < LEAD_RETURN_DISTANCE) {
        g_view.nearTarget = 1;
        return_camera_offset(LEAD_RETURN_MS);
    }
    return 0;
}

void retarget_view_smoothly() {
    if (g_view.cameraMode != VIEW_MODE_BIRD) return;
    // Storing the new subject's walk target now keeps update_camera_offset from taking it for a
    // change and cancelling the return glide started below.
    get_view_focus_position(&g_view.walkTargetX, &g_view.walkTargetY, nullptr, false);
    int32_t px, py;
    pan_in_use(&px, &py);
    int32_t l[3];
    view_look_point(&l[0], &l[1], &l[2]);
    // The lower limit prevents a division by zero when the zoom is 0.
    const double z = std::max(lead_factor(), 1e-6);
    // The new subject's distance from the old focus goes into the offset, divided by the lead
    // factor that raw_look_point multiplies by. The view therefore starts where it was and then
    // glides over.
    g_view.offset[0] -= round_half((l[0] + px - g_view.focusX) / z);
    g_view.offset[1] += round_half((l[1] - py - g_view.minusFocusY) / z);
    g_view.offset[2] = l[2] - g_view.minusFocusHeight;
    stop_camera_offset_glides();
    return_camera_offset(1000);
    const bool returning =
        view_timer_exists(g_view.panReturn[0]) || view_timer_exists(g_view.panReturn[1]);
    if (!returning && (g_view.pan[0] != 0 || g_view.pan[1] != 0))
        for (int i = 0; i < 2; ++i) {
            view_timer_drop(&g_view.panReturn[i]);
            // Gliding the pan to its own value is a wait of 100 ms; when it ends, update_pan sends
            // the pan home.
            g_view.panReturn[i] = view_glide(&g_view.pan[i], g_view.pan[i], g_view.pan[i], 100,
                                             TIMER_CURVE_SINE_IN_OUT);
        }
}

// ---- pan ----

void pan_bounds(int32_t* minX, int32_t* maxX, int32_t* minY, int32_t* maxY) {
    const int32_t r = g_view.panRadius;
    int32_t rx, rmy, lx, lmy;
    raw_look_point(&rx, &rmy, nullptr);
    view_look_point(&lx, &lmy, nullptr);
    const int32_t ry = -rmy, ly = -lmy;
    const int32_t d = rx - lx, e = ry - ly;
    *minX = -r + d;
    *maxX = r + d;
    *minY = -r + e;
    *maxY = r + e;
    if (!g_lake) return;
    const int32_t w = g_lake->xExtent - LAKE_EDGE_FAR, h = g_lake->yExtent - LAKE_EDGE_FAR;
    // A team captain may pan over the whole lake, so the radius is left out.
    if (g_game && g_game->teamCaptain) {
        *minX = LAKE_EDGE_NEAR - lx;
        *maxX = w - lx;
        *minY = LAKE_EDGE_NEAR - ly;
        *maxY = h - ly;
        return;
    }
    *minX = std::max(*minX, LAKE_EDGE_NEAR - lx);
    *maxX = std::min(*maxX, w - lx);
    *minY = std::max(*minY, LAKE_EDGE_NEAR - ly);
    *maxY = std::min(*maxY, h - ly);
    // A lake narrower than its margins leaves the pan at the look point.
    if (*maxX < *minX) *maxX = *minX;
    if (*maxY < *minY) *maxY = *minY;
}

// Unlike pan_bounds this returns lake positions, not pan values, and centres the radius on the
// followed human without the lead.
void reachable_view_bounds(int32_t* minX, int32_t* maxX, int32_t* minY, int32_t* maxY,
                           bool widenByView) {
    const int32_t r = g_view.panRadius;
    int32_t h[3];
    view_subject_position(h);
    int32_t x0 = -r, x1 = r, y0 = -r, y1 = r;
    if (g_lake) {
        const int32_t w = g_lake->xExtent - LAKE_EDGE_FAR, ht = g_lake->yExtent - LAKE_EDGE_FAR;
        x0 = std::max(-r, LAKE_EDGE_NEAR - h[0]);
        x1 = std::min(r, w - h[0]);
        y0 = std::max(-r, LAKE_EDGE_NEAR - h[1]);
        y1 = std::min(r, ht - h[1]);
    }
    *minX = x0 + h[0];
    *maxX = x1 + h[0];
    *minY = y0 + h[1];
    *maxY = y1 + h[1];
    if (!widenByView || !g_lake) return;
    float c[4][3];
    lake_view_corners(c[0], c[1], c[2], c[3]);
    const float fx = static_cast<float>(g_view.focusX),
                fy = static_cast<float>(-g_view.minusFocusY);
    // Starting both ends at the focus means the corners can widen the bounds but not narrow them.
    // A corner 1500 left of the focus lowers the minimum by 1500.
    float lo[2] = {fx, fy}, hi[2] = {fx, fy};
    for (const auto& p : c)
        for (int i = 0; i < 2; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    *minX += static_cast<int32_t>(lo[0] - fx);
    *maxX += static_cast<int32_t>(hi[0] - fx);
    *minY += static_cast<int32_t>(lo[1] - fy);
    *maxY += static_cast<int32_t>(hi[1] - fy);
}

// Corrects the stored pan itself: with the look point at 10000 and a maximum of 14500, a pan of
// 6000 becomes 4500.
void clamp_pan() {
    int32_t x0, x1, y0, y1;
    reachable_view_bounds(&x0, &x1, &y0, &y1, false);
    int32_t lx, lmy;
    view_look_point(&lx, &lmy, nullptr);
    const int32_t ly = -lmy;
    if (lx + g_view.pan[0] < x0) g_view.pan[0] = x0 - lx;
    if (lx + g_view.pan[0] > x1) g_view.pan[0] = x1 - lx;
    if (ly + g_view.pan[1] < y0) g_view.pan[1] = y0 - ly;
    if (ly + g_view.pan[1] > y1) g_view.pan[1] = y1 - ly;
}

void update_pan(bool inputActive) {
    int32_t bx0, bx1, by0, by1;
    pan_bounds(&bx0, &bx1, &by0, &by1);
    const int32_t lo[2] = {bx0, by0}, hi[2] = {bx1, by1};
    const bool held = g_leftHeld != 0;
    const bool oneSource = held != (g_pointerTravelTracking != 0);
    int32_t delta[2] = {0, 0};
    // The pointer counts only if the button was already down in the last call, so pressing it does
    // not move the view.
    if (held && g_view.lastLeftHeld) {
        delta[0] = g_pointerX - g_view.lastPointer[0];
        delta[1] = g_pointerY - g_view.lastPointer[1];
    }
    g_view.lastPointer[0] = g_pointerX;
    g_view.lastPointer[1] = g_pointerY;
    g_view.lastLeftHeld = held ? 1 : 0;

    if (inputActive && oneSource)
        for (int i = 0; i < 2; ++i)
            g_view.pan[i] +=
                static_cast<int32_t>(static_cast<int64_t>(g_view.zoom) * delta[i] / 500);
    // Only the player's drag is held inside the bounds here: the bounds move
    // with the lead-ahead, and a pan they pushed would never come home.
    // place_bird_view keeps the view inside them.
    if (inputActive && held)
        for (int i = 0; i < 2; ++i)
            g_view.pan[i] = std::clamp(g_view.pan[i], lo[i], hi[i]);

    if (held && inputActive) {
        // A drag takes over from any glide or momentum, which would otherwise go on writing the
        // same pan.
        for (TimerHandle& h : g_view.panReturn)
            view_timer_drop(&h);
        g_view.panVelocity[0] = g_view.panVelocity[1] = 0;
        g_view.dragStarted = 1;
        // A short press leaves the view alone, but during a transition it freezes at once so the
        // view stops under the pointer.
        if (g_dragDistance > DRAG_TRAVEL || view_timer_exists(g_view.transitionTimer))
            freeze_view_point();
        if (oneSource)
            for (int i = 0; i < 2; ++i)
                g_view.pan[i] += static_cast<int32_t>(g_view.pendingPan[i]);
        g_view.pendingPan[0] = g_view.pendingPan[1] = 0.0f;
    }

    int32_t lagX, lagZ;
    view_lag_from_followed(&lagX, &lagZ);
    const int32_t d = std::max(std::abs(g_view.pan[0] - lagX), std::abs(g_view.pan[1] - lagZ));
    const uint32_t now = now_ms();

    // State 3 from reset_map_drag is handled like a released drag, so a map drag ends in the same
    // wait and return.
    if (g_view.mapDragState == 3 || (g_leftButton.released && inputActive && g_view.dragStarted)) {
        g_view.momentumTime = now;
        g_view.dragStarted = 0;
        g_view.pendingPan[0] = g_view.pendingPan[1] = 0.0f;
        for (TimerHandle& h : g_view.panReturn)
            view_timer_drop(&h);
        float swing[2] = {0.0f, 0.0f};
        if (g_dragDistance > DRAG_TRAVEL) get_pointer_swing(&swing[0], &swing[1]);
        if (std::max(std::fabs(swing[0]), std::fabs(swing[1])) > FLICK_SWING) {
            for (int i = 0; i < 2; ++i) {
                // The same scale as the drag, per second: a swing of 50 at a zoom of 5000 gives
                // 500 units a second.
                g_view.panVelocity[i] = static_cast<int32_t>(g_view.zoom * swing[i] * 0.002 + 0.5);
                // This slot normally glides the pan but here slows the velocity down. When it
                // ends, the loop at the end of the function starts the way home just as it does
                // after a wait.
                if (g_view.pan[i] != 0)
                    g_view.panReturn[i] = view_glide(&g_view.panVelocity[i], g_view.panVelocity[i],
                                                     0, PAN_HOLD_MS, TIMER_CURVE_LINEAR);
            }
        } else if (d == 0) {
            start_view_transition(0);
        } else {
            for (int i = 0; i < 2; ++i)
                g_view.panReturn[i] = view_glide(&g_view.pan[i], g_view.pan[i], g_view.pan[i],
                                                 PAN_HOLD_MS, TIMER_CURVE_SINE_IN_OUT);
        }
        return;
    }

    if ((g_view.panVelocity[0] != 0 || g_view.panVelocity[1] != 0) && now != g_view.momentumTime) {
        const uint32_t elapsed = now - g_view.momentumTime;
        g_view.momentumTime = now;
        for (int i = 0; i < 2; ++i) {
            // The step is kept as a float apart from the whole-number pan, so slow movement is not
            // lost to rounding: 500 a second over 16 ms adds 8.
            g_view.pendingPan[i] += static_cast<float>(g_view.panVelocity[i] * (elapsed * 0.001));
            const float total = std::clamp(g_view.pan[i] + g_view.pendingPan[i],
                                           static_cast<float>(lo[i]), static_cast<float>(hi[i]));
            g_view.pendingPan[i] = total - g_view.pan[i];
        }
    }

    // The way home takes 1000 to 3000 ms depending on the distance; 6000 units take 2000 ms.
    const int32_t back = std::clamp(d, 3000, 9000) / 3;
    for (int i = 0; i < 2; ++i) {
        if (!g_view.panReturn[i] || !view_timer_done(g_view.panReturn[i])) continue;
        // The pending part is moved into the pan before the glide is made, so the return starts
        // from the place shown.
        g_view.pan[i] += static_cast<int32_t>(g_view.pendingPan[i]);
        g_view.pendingPan[i] = 0.0f;
        view_timer_drop(&g_view.panReturn[i]);
        // Without transitions the pan stays where the player left it.
        if (!g_view.transitions) continue;
        // A finished way home has brought the pan to 0, and this check keeps it from starting
        // again.
        if (g_view.pan[i] != 0)
            g_view.panReturn[i] =
                view_glide(&g_view.pan[i], g_view.pan[i], 0, back, TIMER_CURVE_SINE_IN_OUT);
        // The blend is started for one axis only, with the same duration as the pan, so both
        // arrive together.
        if (i == 0) start_view_transition(back);
    }
}

void pause_pan_for_map() {
    if ((std::abs(g_view.pan[0]) > 20 || std::abs(g_view.pan[1]) > 20) && !g_view.panPaused)
        set_pan_paused(true);
}

void set_pan_paused(bool paused) {
    if (paused) {
        // Pausing keeps the return timers for a later resume and freezes the look point, so the
        // map drag works against a fixed place.
        g_view.panPaused = 1;
        g_view.panVelocity[0] = g_view.panVelocity[1] = 0;
        if (g_gameTimer)
            for (TimerHandle h : g_view.panReturn)
                if (h) g_gameTimer->pause(h);
        freeze_view_point();
        return;
    }
    if (!g_view.panPaused) return;
    // Restarting the clock keeps the paused time out of the next momentum step. The view stays
    // frozen after the resume until a transition is started.
    g_view.momentumTime = now_ms();
    g_view.panPaused = 0;
    for (int i = 0; i < 2; ++i) {
        if (g_view.panReturn[i] && g_gameTimer) g_gameTimer->resume(g_view.panReturn[i]);
        g_view.pan[i] += static_cast<int32_t>(g_view.pendingPan[i]);
        g_view.pendingPan[i] = 0.0f;
    }
}

void stop_pan_return() {
    for (TimerHandle& h : g_view.panReturn)
        view_timer_drop(&h);
}

void reset_map_drag() {
    // update_pan has to see this state before update_map_drag sets it back to 0.
    g_view.mapDragState = 3;
    set_pan_paused(false);
}

// State 0 waits for a press, 1 drags, and 2 marks a finished long press for a single call before
// the state returns to 0.
void update_map_drag() {
    if (!g_game) return;
    if (!g_game->mapSwitch[0]) {
        g_view.mapDragState = 0;
        return;
    }
    int32_t mx, my, mw, mh;
    bool scaled = false;
    const bool haveRect = lake_map_rect(&mx, &my, &scaled, &mw, &mh);
    const bool inside = haveRect && g_pointerX >= mx && g_pointerX < mx + mw && g_pointerY >= my &&
                        g_pointerY < my + mh;
    switch (g_view.mapDragState) {
    case 0: {
        for (int i = 0; i < 2; ++i) {
            g_view.pan[i] += round_half(g_view.pendingPan[i]);
            g_view.pendingPan[i] = 0.0f;
        }
        if (!g_leftHeld || !inside) break;
        int32_t wx, wy;
        if (!lake_map_to_world(g_pointerX - mx, g_pointerY - my, scaled, &wx, &wy)) break;
        int32_t x0, x1, y0, y1;
        // The bounds are widened by the visible area, so a press is accepted anywhere the view
        // could show, not just where it could be centred.
        reachable_view_bounds(&x0, &x1, &y0, &y1, true);
        if (wx < x0 || wx > x1 || wy < y0 || wy > y1) break;
        g_view.mapSavedPan[0] = g_view.pan[0];
        g_view.mapSavedPan[1] = g_view.pan[1];
        g_view.mapGrab[0] = g_pointerX - mx;
        g_view.mapGrab[1] = g_pointerY - my;
        g_view.mapPressTime = now_ms();
        g_view.mapDragState = 1;
        set_pan_paused(true);
        stop_pan_return();
        break;
    }
    case 1: {
        if (!g_leftHeld) {
            // A release after 250 ms ends in state 2, one after 150 ms in state 0. The unsigned
            // difference stays right when the clock wraps.
            g_view.mapDragState = now_ms() - g_view.mapPressTime >= MAP_DRAG_LONG_PRESS_MS ? 2 : 0;
            break;
        }
        if (!inside) break;
        int32_t w0[2], w1[2];
        if (!lake_map_to_world(g_view.mapGrab[0], g_view.mapGrab[1], scaled, &w0[0], &w0[1]) ||
            !lake_map_to_world(g_pointerX - mx, g_pointerY - my, scaled, &w1[0], &w1[1]))
            break;
        for (int i = 0; i < 2; ++i)
            g_view.pan[i] = g_view.mapSavedPan[i] + (w1[i] - w0[i]);
        clamp_pan();
        break;
    }
    default:
        g_view.mapDragState = 0;
        break;
    }
}

// ---- per game ----

void setup_view_for_game() {
    // Captains and spectating clients get the unbounded radius; spectating clients also get no
    // transitions, so their view does not return by itself.
    const bool unbounded = (g_game && g_game->teamCaptain) || spectator_client();
    g_view.panRadius = unbounded ? PAN_RADIUS_UNBOUNDED : PAN_RADIUS_DEFAULT;
    g_view.transitions = !spectator_client();
}

void reset_session_timers() {
    view_timer_drop(&g_view.iceEntryTimer);
    stop_pan_return();
    view_timer_drop(&g_view.transitionTimer);
    // The look point is live again from here. The lead offset and its glides are left as they are.
    g_view.frozenFlag = 0;
    for (int i = 0; i < 2; ++i) {
        g_view.pan[i] = 0;
        g_view.pendingPan[i] = 0.0f;
        g_view.panVelocity[i] = 0;
    }
}

// ---- smoothing ----

void smoothing_ring_add(SmoothingRing* ring, float value, bool unwrapAngles) {
    // A value that is no number would spoil the sum for good.
    if (!std::isfinite(value)) return;
    const uint32_t now = now_ms();
    if (unwrapAngles && ring->count > 0) {
        // A ring that is not full has its newest sample at count - 1; a full one has it just
        // before the write position, wrapped around.
        const int32_t newest = ring->count < ring->size
                                   ? ring->count - 1
                                   : (ring->writePos + ring->size - 1) % ring->size;
        const double last = ring->samples[newest];
        // Whole turns off in one step: a huge value would never come near
        // by adding 360 at a time (and in float stops changing at all).
        double d = std::fmod(static_cast<double>(value) - last, 360.0);
        if (d > 180.0) d -= 360.0;
        if (d < -180.0) d += 360.0;
        value = static_cast<float>(last + d);
    }
    // One copy is stored for each 16 ms passed, so smoothing follows time rather than frame rate:
    // 50 ms store 3. The count stays between 1 and the size, and a long gap fills the whole ring.
    const uint32_t pushes =
        std::clamp<uint32_t>((now - ring->time) / 16, 1u, static_cast<uint32_t>(ring->size));
    for (uint32_t i = 0; i < pushes; ++i) {
        // In a full ring the write position holds the oldest sample, which must leave the sum
        // before it is overwritten.
        if (ring->count == ring->size)
            ring->sum -= ring->samples[ring->writePos];
        else
            ++ring->count;
        ring->samples[ring->writePos] = value;
        ring->sum += value;
        ring->writePos = (ring->writePos + 1) % ring->size;
    }
    ring->time = now;
}

void reset_camera_smoothing() {
    for (SmoothingRing* ring : {&g_view.headingRing, &g_view.heightRing}) {
        // Old samples stay in memory but a count of 0 keeps them from being used, and the next
        // angle is stored without unwrapping.
        ring->count = 0;
        ring->writePos = 0;
        ring->sum = 0.0;
        ring->time = now_ms();
    }
}
