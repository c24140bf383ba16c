// The in-game frames at the cost of one empty frame's present on the same
// device: the program runs as a player runs it (game_road.h), a single game
// on Haukilahti with the player and five computer fishermen, and each frame
// is one pass of the main loop: the game's step, the mode's whole drawing
// (lake, people, shadows, HUD, name tags) and the present, at the game's
// screen size, as fast as frames go. Cases, in the order of the road: the
// empty frame; mode 20 looking over the start area (trees, houses, the
// fishermen at the start); mode 20 while the player walks out (the view
// moves every frame); mode 20 out on the ice after the player has walked
// there; mode 21, the hole view, once the player fishes there. Each game
// case reports x_present, its frame's processor time (every thread of the
// process, the renderer's too) over the empty frame's, and keeps its last
// frame under the build folder (game_frame_*.png). Goal: x_present at most 3
// in the views that hold still (start area, on the ice, hole view).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game_road.h"
#include "people/human.h"
#include "platform/d3d/direct_draw.h"
#include "render/display_device.h"
#include "session/game.h"
#include "session/in_game_camera.h"

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the whole process (the game and the renderer's
// threads): on a shared machine it counts the work, not the waiting.
double cpu_seconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// An empty frame's processor time and wall time.
double g_emptyFrameCpu = 0, g_emptyFrameWall = 0;

// One empty frame: begin the scene, clear, end it and present.
void empty_frame() {
    device_begin_scene();
    clear_back_buffer(true);
    device_end_scene();
    present_frame();
}

void measure_empty_frames(int frames) {
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i)
        empty_frame();
    g_emptyFrameWall = std::chrono::duration<double>(Clock::now() - t0).count() / frames;
    g_emptyFrameCpu = (cpu_seconds() - cpu0) / frames;
}

bool started(benchmark::State& state) {
    if (!game_road().start()) {
        state.SkipWithError("the game did not start");
        return false;
    }
    return true;
}

void BM_PresentEmptyFrame(benchmark::State& state) {
    if (!started(state)) return;
    if (!game_road().toStartPicture()) {
        state.SkipWithError("the start picture was not reached");
        return;
    }
    platform::set_present_pacing(false);
    int64_t frames = 0;
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        empty_frame();
        ++frames;
    }
    if (frames == 0) return;
    g_emptyFrameWall = std::chrono::duration<double>(Clock::now() - t0).count() / frames;
    g_emptyFrameCpu = (cpu_seconds() - cpu0) / frames;
    state.counters["cpu_ms"] = g_emptyFrameCpu * 1000;
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Game frames as fast as they go. x_present: the frame's processor time
// over the empty frame's; x_present_wall the same of their wall times.
void game_frames(benchmark::State& state, const char* picture, int32_t mode) {
    GameRoad& r = game_road();
    platform::set_present_pacing(false);
    if (g_emptyFrameCpu <= 0) measure_empty_frames(200);
    int64_t frames = 0;
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        if (!r.frame() || g_appMode != mode) {
            state.SkipWithError("the game left the view");
            return;
        }
        ++frames;
    }
    if (frames == 0) return;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count() / frames;
    const double cpu = (cpu_seconds() - cpu0) / frames;
    state.counters["cpu_ms"] = cpu * 1000;
    state.counters["x_present"] = cpu / g_emptyFrameCpu;
    state.counters["x_present_wall"] = wall / g_emptyFrameWall;
    r.picture(picture);
}

// The player's own human, standing still after a walk or a command.
human* own_standing() {
    human* own = g_ownHuman;
    return own && own->current_move() == 5 && own->movementMode != 0 ? own : nullptr;
}

// The player's own human on his way somewhere.
bool walking() {
    return g_ownHuman && g_ownHuman->current_move() != 5;
}

// Steps of game time (fixed, so the way there does not take long) until the
// condition holds; false when it does not within the bound.
template <class F> bool step_until(GameRoad& r, F done, int most) {
    g_fixedStepMode = 1;
    g_fixedStepMs = 100;
    bool ok = false;
    for (int i = 0; i < most && !(ok = done()); ++i)
        if (!r.frame()) break;
    g_fixedStepMode = 0;
    g_fixedStepMs = 0;
    return ok;
}

void BM_LakeFrameStartArea(benchmark::State& state) {
    if (!started(state)) return;
    GameRoad& r = game_road();
    if (!r.toGame()) {
        state.SkipWithError("the game was not reached");
        return;
    }
    game_frames(state, "game_frame_start_area.png", APP_MODE_ICE);
}
BENCHMARK(BM_LakeFrameStartArea)->Unit(benchmark::kMillisecond)->UseRealTime();

// A walk order to open water some way out from where the player stands
// toward the lake's middle, as a click on the ice gives it; where that
// point is land or no way leads there, a little to either side.
bool order_walk_out() {
    human* own = g_ownHuman;
    if (!own || !g_lake) return false;
    const double mx = g_lake->xExtent / 2.0 - own->x, my = g_lake->yExtent / 2.0 - own->y;
    if (std::hypot(mx, my) < 1) return false;
    const double middle = std::atan2(my, mx);
    for (const double turn : {0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5}) {
        const double dx = std::cos(middle + turn), dy = std::sin(middle + turn);
        int32_t shore = 0;
        while (shore < 20000 && !g_lake->is_water(static_cast<int32_t>(own->x + dx * shore),
                                                  static_cast<int32_t>(own->y + dy * shore)))
            shore += 100;
        const int32_t tx = static_cast<int32_t>(own->x + dx * (shore + 2500));
        const int32_t ty = static_cast<int32_t>(own->y + dy * (shore + 2500));
        if (g_lake->is_water(tx, ty) && own->request_walk(tx, ty) == 1) return true;
    }
    return false;
}

bool walk_out(GameRoad& r) {
    if (!order_walk_out()) return false;
    r.frame();
    return step_until(
        r, [] { return own_standing() != nullptr; }, 3000);
}

// The view following the player while they walk out from the start: every
// frame differs from the last, so nothing of it is kept.
void BM_LakeFrameWalking(benchmark::State& state) {
    if (!started(state)) return;
    GameRoad& r = game_road();
    if (!r.toGame() || !order_walk_out()) {
        state.SkipWithError("the player did not set out");
        return;
    }
    r.frames(5);
    game_frames(state, "game_frame_walking.png", APP_MODE_ICE);
    if (own_standing()) state.SkipWithError("the walk ended while measured");
}
BENCHMARK(BM_LakeFrameWalking)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// Frames until the view over the player has held still for a while (the
// camera's lead-ahead glides back after a walk), at most `most`.
void settle_view(GameRoad& r, int most) {
    int32_t last[6] = {};
    int still = 0;
    for (int i = 0; i < most && still < 20; ++i) {
        r.frame();
        const int32_t now[6] = {g_view.focusX,    g_view.minusFocusY, g_view.minusFocusHeight,
                                g_view.offset[0], g_view.offset[1],   g_view.offset[2]};
        still = std::equal(now, now + 6, last) ? still + 1 : 0;
        std::copy(now, now + 6, last);
    }
}

void BM_LakeFrameOnTheIce(benchmark::State& state) {
    if (!started(state)) return;
    GameRoad& r = game_road();
    // The walk the case before set out on goes on to its end; run alone, the
    // case sets out itself.
    const bool there =
        r.toGame() && (walking() ? step_until(
                                       r, [] { return own_standing() != nullptr; }, 3000)
                                 : walk_out(r));
    if (!there) {
        state.SkipWithError("the player did not get out onto the ice");
        return;
    }
    settle_view(r, 600);
    game_frames(state, "game_frame_on_the_ice.png", APP_MODE_ICE);
}
BENCHMARK(BM_LakeFrameOnTheIce)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fishing command where the player stands: a hole is drilled, the
// player sits down at it and the view goes down into the hole.
void BM_HoleViewFrame(benchmark::State& state) {
    if (!started(state)) return;
    GameRoad& r = game_road();
    // Where the game refuses the spot, or the auger finds the bottom before
    // the water and leaves no hole, the player walks on a little further and
    // tries again, as a player would.
    for (int tries = 0; tries < 5 && g_appMode != APP_MODE_HOLE; ++tries) {
        human* own = own_standing();
        if (own && own->fish_here() == 1) {
            step_until(
                r,
                [] {
                    return g_appMode == APP_MODE_HOLE ||
                           (own_standing() && g_ownHuman->drillStage >= 10);
                },
                3000);
            step_until(
                r, [] { return g_appMode == APP_MODE_HOLE; }, 100);
        }
        if (g_appMode != APP_MODE_HOLE && !walk_out(r)) break;
    }
    if (g_appMode != APP_MODE_HOLE) {
        state.SkipWithError("the hole view was not reached");
        return;
    }
    r.frames(30);
    game_frames(state, "game_frame_hole_view.png", APP_MODE_HOLE);
}
BENCHMARK(BM_HoleViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
