// The in-game view's spectator cameras: the automatic spectator (mode 1),
// an orbit around the followed participant that switches to another busy
// one every ten seconds, and the land view (mode 2), an orbit behind the
// followed human that the player swings with the pointer.
#include <cmath>

#include "career/cups/cup.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "lake/lake_map.h"
#include "people/human.h"
#include "render/camera.h"
#include "session/action_menu.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/in_game_camera.h"
#include "session/in_game_view.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr uint32_t SWITCH_MS = 10000;
constexpr int32_t CURVE_PULSE = TIMER_CURVE_PULSE;

uint32_t now() {
    return g_gameTime.load();
}

// Puts a blank line before the text, both in the same colour; without a HUD the message is
// dropped.
void hud_line(int textId) {
    if (!g_hud) return;
    g_hud->showText(" ", HUD_RULE_TEAL);
    g_hud->showText(get_text(textId), HUD_RULE_TEAL);
}

// A null human becomes move -1, which matches none of the four moves, so callers may pass one.
bool fishing_at_hole(const human* h) {
    const int32_t m = h ? h->current_move() : -1;
    return m == 24 || m == 36 || m == 39 || m == 40;
}

void reset_hole_view_if_fishing() {
    if (g_iceWin && fishing_at_hole(g_ownHuman) && g_view.iceEntryTimer)
        g_iceWin->resetFishing(2, 2);
}

void drop_orbit_timers() {
    view_timer_drop(&g_view.orbitAngleTimer);
    view_timer_drop(&g_view.orbitDistanceTimer);
    view_timer_drop(&g_view.yawTimer);
}

// The own human's position in the join order, the index follow_participant works with; -1 when
// there is no game, no own human or no matching player.
int32_t own_join_index() {
    if (!g_game || !g_ownHuman) return -1;
    for (int32_t i = 0; i < g_game->joinOrder.count; ++i)
        if (static_cast<Player*>(g_game->joinOrder.itemAt(i))->person == g_ownHuman) return i;
    return -1;
}

// A swinging timer that never ends: made when missing, restarted when run out.
void keep_swinging(TimerHandle* h, int32_t* out, int32_t from, int32_t to, int32_t ms) {
    if (!view_timer_exists(*h)) {
        *h = view_glide(out, from, to, ms, CURVE_PULSE);
        return;
    }
    if (view_timer_done(*h) && g_gameTimer) g_gameTimer->restart(*h);
}

bool in(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

// Needs a human, unlike fishing_at_hole. The pending move is tested against the hole ranges too,
// so a human about to begin work at the hole already counts.
bool at_hole(const human* h) {
    const int32_t m = h->current_move(), p = h->pending_move();
    auto hole = [](int32_t a) { return in(a, 6, 23) || in(a, 46, 51) || in(a, 32, 34); };
    return fishing_at_hole(h) || in(m, 21, 23) || hole(m) || hole(p);
}

// Together these tests accept moves 0 to 5, 25 to 31, 35 and 42 to 45, none of which at_hole
// accepts as a current move.
bool standing_or_walking(const human* h) {
    const int32_t m = h->current_move();
    return m == 5 || m == 35 || in(m, 42, 44) || in(m, 0, 4) || m == 30 || m == 31 ||
           in(m, 25, 29) || m == 45;
}

// Places the camera on a circle around the followed human. The angle is the smoothed heading plus
// the player's yaw offset, and orbitDistance sets both the radius and the height above the human.
void update_land_view_camera(camera* view) {
    keep_swinging(&g_view.orbitDistanceTimer, &g_view.orbitDistance, 800, 1200, 25000);
    human* h = followed_human();
    if (!h || !view) return;
    // The swing round to the hole's side while the human works at it.
    static TimerHandle swingTimer = 0;
    if (!view_timer_exists(swingTimer)) {
        g_view.orbitAngle = 0;
        if (at_hole(h)) swingTimer = view_glide(&g_view.orbitAngle, 0, 12600, 9000, 3);
    } else if (view_timer_done(swingTimer)) {
        view_timer_drop(&swingTimer);
        if (standing_or_walking(h))
            swingTimer = view_glide(&g_view.orbitAngle, g_view.orbitAngle, 0, 3000, 3);
        else if (g_view.orbitAngle != 12600 && at_hole(h))
            swingTimer = view_glide(&g_view.orbitAngle, g_view.orbitAngle, 12600, 9000, 3);
    }
    // The player's swing of the yaw by dragging.
    const int32_t sw = settings_screen_width() ? settings_screen_width() : 640;
    // yawDragState is 0 at rest, 1 while the button is held, 2 during the wait after release and 3
    // while the yaw glides back to 0. Pressing again in any state returns to 1 and drops the
    // timer, so a running glide does not work against the drag.
    if (g_leftHeld) {
        g_view.yawDragState = 1;
        view_timer_drop(&g_view.yawTimer);
        // Small movements up to 5 do not turn the view. A movement of 320 pixels on a 640 pixel
        // screen adds 5000, which the factor 0.02 below makes 100 degrees.
        if (g_dragDistance > 5.0f)
            g_view.yawOffset += (g_pointerX - g_view.lastPointer[0]) * 10000 / sw;
    } else if (g_view.yawDragState == 1) {
        if (g_view.yawOffset == 0) {
            g_view.yawDragState = 0;
        } else {
            // A glide from a value to itself changes nothing; it serves as a 700 ms pause before
            // the yaw returns.
            g_view.yawTimer =
                view_glide(&g_view.yawOffset, g_view.yawOffset, g_view.yawOffset, 700, 0);
            g_view.yawDragState = 2;
        }
    } else if (g_view.yawDragState == 2 && (!g_view.yawTimer || view_timer_done(g_view.yawTimer))) {
        view_timer_drop(&g_view.yawTimer);
        // 18000 units are 360 degrees. Whole turns are removed and the rest brought within half a
        // turn, so the view returns by the shorter way: 10000 becomes -8000, the same direction.
        int32_t yaw = g_view.yawOffset % 18000;
        if (yaw > 9000) yaw -= 18000;
        if (yaw < -9000) yaw += 18000;
        g_view.yawTimer = view_glide(&g_view.yawOffset, yaw, 0, 1200, 4);
        g_view.yawDragState = 3;
    } else if (g_view.yawDragState == 3 && (!g_view.yawTimer || view_timer_done(g_view.yawTimer))) {
        view_timer_drop(&g_view.yawTimer);
        g_view.yawDragState = 0;
    }
    const double v = g_gameTimer && g_view.orbitDistanceTimer
                         ? g_gameTimer->value(g_view.orbitDistanceTimer)
                         : g_view.orbitDistance;
    double pitchAdd = 0.0, scale = 1.0;
    // The nearer the camera, the larger the pitch change. At distance 800 k is 1, giving a pitch
    // change of 400 and a scale of 1; at 1200 k is 0.6, giving 320 and 0.8.
    if (v < 1800) {
        const double k = 1.0 - (v - 800) * 0.001;
        pitchAdd = 200 + 200 * k;
        scale = (k + 1) / 2;
    }
    // Adding 180 puts the camera behind the human. orbitAngle counts hundredths of a degree, so
    // 12600 swings it round by 126 degrees.
    smoothing_ring_add(&g_view.headingRing,
                       static_cast<float>(h->heading + 180 + g_view.orbitAngle * 0.01), true);
    const double angle = g_view.yawOffset * 0.02 + g_view.headingRing.average();
    const double r = angle * PI / 180.0;
    const double d = g_view.orbitDistance;
    const int32_t x = static_cast<int32_t>(h->x + std::sin(r) * scale * d);
    const int32_t y = static_cast<int32_t>(h->y + std::cos(r) * scale * d);
    int32_t height = static_cast<int32_t>(h->z + d);
    const int32_t ground = g_lake && g_lake->map ? g_lake->map->landHeightAt(x, y) : 0;
    // Keeps the camera at least 700 above the land. The pitch drops by a tenth of the missing
    // height, which is capped at 1000: a camera 500 too low loses 50.
    if (height < ground + 700) {
        pitchAdd -= std::min<double>(ground + 700 - (h->z + d), 1000) * 0.1;
        height = ground + 700;
    }
    // Heights are averaged already negated, because set_view takes height with the opposite sign.
    smoothing_ring_add(&g_view.heightRing, static_cast<float>(-height), false);
    view->set_view(x + 300, static_cast<int32_t>(g_view.heightRing.average() + 0.5), 200 - y,
                   static_cast<float>(r / PI * 1800), static_cast<float>(pitchAdd - 450), 0.0f);
}

} // namespace

// Index -1 asks for a participant to be picked. The pan is saved before anything changes, so that
// toggle_view_mode can put it back for a spectating client.
void start_auto_spectator(int index) {
    if (spectator_client()) {
        g_view.spectatorSavedPan[0] = g_view.pan[0];
        g_view.spectatorSavedPan[1] = g_view.pan[1];
    }
    if (g_game && g_game->teamCaptain && g_hud) {
        human* m = nullptr;
        g_hud->selectedTeamMember(&m);
        if (m) m->show_marker(false);
    }
    reset_hole_view_if_fishing();
    reset_session_timers();
    const int32_t i = index == -1 ? pick_spectated_participant() : index;
    g_view.followedIndex = i;
    set_observer_bar_items(true);
    reset_camera_smoothing();
    g_view.cameraMode = VIEW_MODE_AUTO_SPECTATOR;
    g_view.autoSwitch = 1;
    g_view.lastSwitchTime = now();
    // keep_swinging leaves the range of an existing timer alone, so timers from the land view must
    // go before this mode can make its own.
    drop_orbit_timers();
    g_view.yawOffset = 0;
    hud_line(1433);
    follow_participant(i == -1 ? FOLLOW_NOBODY : i);
}

// The bird view leads to the land view, and every other mode leads back to the bird view. Without
// an own human the bird view stays, though the orbit timers are already dropped.
void toggle_view_mode() {
    drop_orbit_timers();
    if (g_view.cameraMode == VIEW_MODE_BIRD) {
        if (!g_ownHuman) return;
        reset_hole_view_if_fishing();
        reset_session_timers();
        g_view.cameraMode = VIEW_MODE_LAND;
        reset_camera_smoothing();
        hud_line(1428);
        follow_participant(own_join_index());
        return;
    }
    g_view.cameraMode = VIEW_MODE_BIRD;
    set_observer_bar_items(false);
    reset_camera_smoothing();
    hud_line(1427);
    follow_participant(-1);
    if (spectator_client()) {
        g_view.pan[0] = g_view.spectatorSavedPan[0];
        g_view.pan[1] = g_view.spectatorSavedPan[1];
    }
}

void update_spectator_camera(camera* view) {
    if (g_view.cameraMode == VIEW_MODE_LAND) {
        update_land_view_camera(view);
        return;
    }
    // The clock restarts even when the pick is the participant already followed, so the next pick
    // is again ten seconds away.
    if (g_view.autoSwitch && now() - g_view.lastSwitchTime > SWITCH_MS) {
        g_view.lastSwitchTime = now();
        int32_t i = pick_spectated_participant();
        if (i == -1) i = FOLLOW_NOBODY;
        if (i != g_view.followedIndex) follow_participant(i);
    }
    // The orbit angle is in thousandths of a radian: 6283 is a full turn, and starting at 3141
    // begins on the opposite side.
    const int32_t start = g_currentCup && g_currentCup->cupType == CUP_TYPE_PERAJARVI ? 3141 : 0;
    keep_swinging(&g_view.orbitAngleTimer, &g_view.orbitAngle, start, start + 6283, 200000);
    keep_swinging(&g_view.orbitDistanceTimer, &g_view.orbitDistance, 1000, 4000, 25000);
    human* h = followed_human();
    int32_t hx = 0, hy = 0, hz = 0;
    // With nobody to follow, the orbit centres on the game's start area, or stays at the origin if
    // there is none.
    if (h) {
        hx = h->x;
        hy = h->y;
        hz = h->z;
    } else if (g_lake && g_game) {
        LakePoint c;
        if (g_lake->start_area_centre(g_game->startAreaIndex, &c)) {
            hx = c.x;
            hy = c.y;
            hz = g_lake->map ? g_lake->map->landHeightAt(c.x, c.y) : 0;
        }
    }
    const double v = g_gameTimer && g_view.orbitDistanceTimer
                         ? g_gameTimer->value(g_view.orbitDistanceTimer)
                         : g_view.orbitDistance;
    double pitchAdd = 0.0, scale = 1.0;
    // Close in, the orbit widens and the pitch changes more: at 1000 the scale is 1.5 and the
    // pitch change 300, at 2500 they are 1.25 and 150, and at 4000 both effects have faded out.
    if (v < 4000) {
        const double k = 1.0 - (v - 1000) / 3000.0;
        pitchAdd = 300 * k;
        scale = 1 + 0.5 * k;
    }
    const double a = g_view.orbitAngle * 0.001;
    const double d = g_view.orbitDistance;
    // The position is stored even without a camera, in lake axes with height last; the set_view
    // call below reorders them and flips two signs.
    g_view.spectatorPos[0] = static_cast<int32_t>(hx + std::sin(a) * scale * d);
    g_view.spectatorPos[1] = static_cast<int32_t>(hy + std::cos(a) * scale * d);
    g_view.spectatorPos[2] = static_cast<int32_t>(hz + d);
    if (view)
        view->set_view(g_view.spectatorPos[0] + view_bias_x(), -g_view.spectatorPos[2],
                       view_bias_z() - g_view.spectatorPos[1], static_cast<float>(a / PI * 1800),
                       static_cast<float>(pitchAdd - 450), 0.0f);
    // When the followed human has left the lake, automatic switching comes on. Setting the last
    // switch 7000 ms back leaves about three seconds, not ten, before the next pick.
    if (h && !h->onLake && !g_view.autoSwitch) {
        hud_line(1433);
        g_view.autoSwitch = 1;
        g_view.lastSwitchTime = now() - 7000;
    }
}
