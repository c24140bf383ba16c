// Weather on the lake: snow flakes in screen space over the lake view and
// the ice-hole view, the wind and its sound, daytime ambient sounds and the
// murmur of the crowd at the start area.
#include "lake/lake_weather.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/game_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "lake/lake.h"
#include "lake/lake_game.h"
#include "lake/weather.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/surface_handler.h"
#include "sound/sound_system.h"

namespace {

// Handed to load_with_effect by set_precipitation for kinds 1 and 2 only, so no picture is loaded
// for kind 0.
constexpr const char* kFlakePicture = "gfx\\txt/misc/rain.pcx";

int32_t screen_width() {
    // A width of zero or less falls back to 1024, so the wrap and random ranges built on it are
    // never empty.
    return settings_screen_width() > 0 ? settings_screen_width() : 1024;
}

int32_t screen_height() {
    return settings_screen_height() > 0 ? settings_screen_height() : 768;
}

bool network_client() {
    // isClient is itself a callable that may be unset; an unset one counts as not being a client.
    return g_soundEmitterNet.isClient && g_soundEmitterNet.isClient();
}

// Scatters a flake over the screen plus 96 extra rows, the same height the mover wraps at. The
// fall speed is h / 1800, so a flake at depth 0 would cross the screen height in 1800 clock units.
// Random phase and sway rate keep the flakes from swinging in step.
void start_flake(Flake& f, int32_t now) {
    const int32_t w = screen_width(), h = screen_height();
    f.x = static_cast<float>(random_int(w));
    f.y = static_cast<float>(random_int(h + 96));
    f.depth = static_cast<float>(random_int(500));
    f.startDepth = f.depth;
    f.lastTime = now;
    f.xSpeed = 0.0f;
    f.fallSpeed = h * 0.00055555557f;
    f.depthSpeed = 0.2f;
    f.swayPhase = random_int(600) * 0.01f;
    f.swayRate = 6.28318f / static_cast<float>(random_int(1000) + 3000);
}

} // namespace

int32_t flake_target_count(int32_t kind, int32_t width) {
    int32_t n = kind == 1 ? 166 : kind == 2 ? 500 : 0;
    // Wide screens get half as many again: 166 becomes 249 and 500 becomes 750. The cap keeps the
    // count inside the flakes array.
    if (width >= 1280) n = std::min(FLAKE_CAPACITY, static_cast<int32_t>(n * 1.5));
    return n;
}

// The mover subtracts this vector, so a positive x pushes flakes to the left and a negative y
// pushes them down. With g = 1, direction 1 gives (0.707, -0.3535). A direction outside 0..7 gives
// no wind.
void wind_vector(int32_t direction, double g, double* x, double* y) {
    switch (direction) {
    case 0:
    case 4:
        *x = 0, *y = -0.5 * g;
        break;
    case 1:
    case 3:
        *x = 0.707 * g, *y = 0.707 * g * -0.5;
        break;
    case 2:
        *x = g, *y = 0;
        break;
    case 5:
    case 7:
        *x = -0.707 * g, *y = 0.707 * g * -0.5;
        break;
    case 6:
        *x = -0.5 * g, *y = 0;
        break;
    default:
        *x = *y = 0;
    }
}

// Speeds 5 and up use kind 6, lower ones kind 7 with a level from the table. Speed 0 or less gives
// level 0, which the caller takes as no sound at all.
void wind_sound_for_speed(int32_t w, int32_t* kind, float* level) {
    static const float kCalm[5] = {0.0f, 0.5f, 0.62f, 0.8f, 0.92f};
    if (w >= 7) {
        *kind = 6, *level = 1.0f;
    } else if (w == 6) {
        *kind = 6, *level = 0.85f;
    } else if (w == 5) {
        *kind = 6, *level = 0.7f;
    } else {
        *kind = 7, *level = kCalm[std::clamp(w, 0, 4)];
    }
}

void lake::set_precipitation(int32_t kind, bool ramp) {
    ambience.kind = kind;
    precipitation = static_cast<uint8_t>(kind);
    // A running ramp still writes flakeCount, so it has to go before a new ramp or a direct count
    // is set.
    if (ambience.ramp && g_gameTimer) g_gameTimer->remove(ambience.ramp);
    ambience.ramp = 0;
    // The model is built on the first call and then kept. Its corner positions do not set the
    // drawn size, because the mover overwrites the projected points for every flake.
    if (!ambience.flakeModel) {
        obj_3d* m = obj_3d::obj_3d_with_capacity(10);
        const obj_vertex p0{0, 0, 0}, p1{1, 0, 0}, p2{0, 1, 0};
        const int32_t uv[6] = {obj_texcoord(2), obj_texcoord(2), obj_texcoord(48),
                               obj_texcoord(2), obj_texcoord(2), obj_texcoord(48)};
        m->set_face(0, p0, p1, p2, 0, uv);
        m->faceCount = 1;
        m->faces[0].flags = OBJ_FACE_TWO_SIDED;
        m->drawable = 1;
        ambience.flakeModel = m;
    }
    const int32_t n = flake_target_count(kind, screen_width());
    if (kind == 1 || kind == 2) {
        TextureWrapper* picture = SurfaceHandler::load_with_effect(kFlakePicture, 0, 4, 0, 0);
        if (picture) {
            obj_3d* m = ambience.flakeModel;
            // The first picture is added as a texture, later ones replace slot 0. A negative
            // result means the model did not take the picture, so it is released here.
            if ((m->textureSlotCount > 0 ? m->replace_texture(0, picture)
                                         : m->add_texture(picture)) < 0)
                SurfaceHandler::release(picture);
        }
    }
    const int32_t now = static_cast<int32_t>(g_gameTime.load());
    // Only flakes above the present count are started; those already falling keep their places.
    // When the count shrinks the loop does nothing.
    for (int32_t i = std::max(ambience.flakeCount, 0); i < n; ++i)
        start_flake(ambience.flakes[i], now);
    if (ramp && g_gameTimer) {
        // The ramp starts from the present count, so a change in the middle of an earlier ramp
        // goes on without a jump.
        ambience.ramp = g_gameTimer->addLocked(ambience.flakeCount, n, 30000, &ambience.flakeCount,
                                               TIMER_CURVE_SINE_IN_OUT | TIMER_KEEP);
    } else {
        ambience.flakeCount = n;
    }
}

// Takes the gust strength from the playback position of the wind sound, so the flakes are pushed
// in time with what is heard.
void lake::update_wind() {
    const WeatherState* weather = current_weather();
    if (!game || !weather) return;
    if (ambience.windSound >= 0 && g_soundSystem) {
        const double p = g_soundSystem->getProgress(ambience.windSound);
        const double L = ambience.windLevel;
        double g = 0.0;
        if (L != 0.0)
            g = ambience.windKind == 7 ? wind_profile_b(static_cast<float>(p * 0.6 * L))
                                       : wind_profile_a(static_cast<float>(p)) * L;
        ambience.gust = g;
        wind_vector(weather->windDirection, g, &ambience.windX, &ambience.windY);
    } else {
        ambience.windX = ambience.windY = 0.0;
    }
    // set_precipitation stores the kind, so this fires once per change and does not restart the
    // ramp each frame.
    if (weather->precipitation != ambience.kind) set_precipitation(weather->precipitation, true);
}

void lake::update_wind_sounds() {
    const WeatherState* weather = current_weather();
    const int32_t now = static_cast<int32_t>(g_gameTime.load());
    // -1 means that no time has been drawn yet; the first ambient sound then waits a random while.
    if (ambience.nextAmbientTime == -1) ambience.nextAmbientTime = now + random_int(250000);
    if (game && weather && weather->windStrength != ambience.lastWindSpeed) {
        ambience.lastWindSpeed = weather->windStrength;
        if (ambience.windSound >= 0 && g_soundSystem)
            g_soundSystem->fadeOut(ambience.windSound, 1500);
        // Dropping the handle lets the old sound fade out by itself while the block below starts
        // its successor in the same call.
        ambience.windSound = -1;
    }
    // This also renews a sound that has played to its end. At level 0 the handle stays -1, so the
    // branch is entered on each call but plays nothing until the strength changes.
    if (ambience.windSound < 0 || !g_soundSystem || g_soundSystem->isFinished(ambience.windSound)) {
        if (game && weather) {
            wind_sound_for_speed(weather->windStrength, &ambience.windKind, &ambience.windLevel);
        } else {
            ambience.windKind = 6;
            ambience.windLevel = 1.0f;
        }
        ambience.windSound = -1;
        if (ambience.windLevel > 0)
            ambience.windSound = soundEmitters.play(ambience.windKind, ambience.windLevel);
    }
    // Network clients leave only here, after the wind sound has been handled, so they still hear
    // the wind.
    if (network_client() || now <= ambience.nextAmbientTime) return;
    if (game && game->lakeHourOfDay() < 19.0) {
        // Sound 15 is the rare case; otherwise sound 1 is favoured over sound 2.
        if (random_int(60) == 0) {
            soundEmitters.play(15, 0.2 + random_int(50) * 0.01);
        } else if (random_int(6) > 1) {
            soundEmitters.play(1, 0.5 + random_int(50) * 0.01);
        } else {
            soundEmitters.play(2, 0.4 + random_int(50) * 0.01);
        }
    }
    // A new time is drawn even when the hour kept the sound from playing, so the next try also
    // comes after a random wait.
    ambience.nextAmbientTime = now + random_int(250000);
}

void lake::update_crowd_sound() {
    if (network_client()) return;
    const int32_t n = game ? game->peopleOnStartPlace() : 0;
    // The murmur starts at three people and stops below three. Without a game n is 0, which stops
    // a running murmur and keeps the start branch from using a null game.
    if (ambience.crowdSound < 0 && n > 2) {
        LakePoint centre;
        start_area_centre(game->lakeStartPlace(), &centre);
        ambience.crowdSound = soundEmitters.playAt(10, centre.x, -centre.y, 0);
    } else if (ambience.crowdSound >= 0 && n < 3) {
        soundEmitters.stop(ambience.crowdSound);
        ambience.crowdSound = -1;
    }
}

void lake::update_ambience() {
    // The sounds go first because update_wind reads the sound handle, kind and level that this
    // call may have just replaced.
    update_wind_sounds();
    update_crowd_sound();
    update_wind();
    update_smoke_wind();
}

namespace {

// One frame of the flakes; lakeView picks the lake view's sizes and wrap;
// alpha is the flakes' opacity.
void move_and_draw_flakes(lake& lk, bool lakeView, float alpha) {
    LakeWeatherState& s = lk.ambience;
    // The ramp may change flakeCount, so one clamped copy is used for the whole pass.
    const int32_t count = std::clamp(s.flakeCount, 0, FLAKE_CAPACITY);
    if (count == 0 || !s.flakeModel) return;
    const int32_t W = screen_width(), screenH = screen_height();
    // Flake edge in pixels at depth 0. The base sizes grow by 1.2 from width 1280 and by 1.5 from
    // width 1920.
    float a = lakeView ? 16.0f : 36.0f;
    if (W >= 1920)
        a = lakeView ? 24.0f : 54.0f;
    else if (W >= 1280)
        a = lakeView ? 19.2f : 43.2f;
    set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 0);
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 1);
    set_render_switch(RENDER_SWITCH_LINEAR_FILTER, 1);
    set_render_switch(RENDER_SWITCH_Z_TEST, 0);
    set_render_switch(RENDER_SWITCH_Z_WRITE, 0);
    set_render_switch(RENDER_SWITCH_MIPMAP, 0);
    set_render_switch(RENDER_SWITCH_ALPHA_TEST, 0);
    set_render_switch(RENDER_SWITCH_CULLING, 0);
    // The camera's move shifts the flakes the other way.
    const int32_t cam[3] = {lk.cameraX, 0, lk.cameraZ};
    int32_t d[3] = {0, 0, 0};
    // The first pass has no earlier camera position; without this test the flakes would jump by
    // the camera's whole coordinates.
    if (s.flakeCameraSeen)
        for (int i = 0; i < 3; ++i)
            d[i] = cam[i] - s.flakeCamera[i];
    s.flakeCameraSeen = 1;
    std::copy_n(cam, 3, s.flakeCamera);
    const int32_t now = static_cast<int32_t>(g_gameTime.load());
    const float H = static_cast<float>(screenH + 96);
    obj_3d* m = s.flakeModel;
    for (int32_t i = 0; i < count; ++i) {
        Flake& f = s.flakes[i];
        const float dt = static_cast<float>(now - f.lastTime);
        // Nearness factor for fall, wind and camera shift: 1 at depth 0, 0.7 at depth 300, and 0.5
        // from depth 500 on, so distant flakes move less.
        const float A = std::max(0.5f, (1000.0f - f.depth) * 0.001f);
        f.x += f.xSpeed * dt;
        f.y += f.fallSpeed * dt * A;
        f.depth = std::min(1000.0f, f.depth + f.depthSpeed * dt);
        f.lastTime = now;
        f.swayPhase += f.swayRate * dt;
        // The wrap is 20 pi, a whole number of periods for all three sines used below, so the sway
        // does not jump.
        if (f.swayPhase > 62.831853f) f.swayPhase -= 62.831852f;
        const float before = f.y;
        f.x -= static_cast<float>((s.windX * dt + d[0] * 0.1) * A);
        f.y = static_cast<float>(f.y - (s.windY * dt + d[1] * 0.1) * A + d[2] * 0.1 * A);
        // Holds only the wind and camera part of the vertical move, not the fall.
        const float shift = f.y - before;
        if (f.x > W) f.x -= W;
        if (f.x < 0) f.x += W;
        if (lakeView) {
            // H is the screen height plus 96 and flakes are drawn 48 higher than f.y, so they wrap
            // out of sight above and below. A flake that has reached full depth is scattered anew,
            // nearer to the viewer.
            if (f.y > H) {
                f.depth = f.startDepth;
                f.y -= H;
            } else if (f.y < -48) {
                f.y += H;
            } else if (f.depth >= 1000.0f) {
                f.y = static_cast<float>(random_int(static_cast<int>(H)));
                f.depth = static_cast<float>(random_int(300));
            }
        } else {
            // The lower limit rises with depth. For H = 864 a flake at depth 500 wraps at 820, one
            // at depth 1000 at about nine tenths of H.
            const float M = static_cast<float>(static_cast<int32_t>((1 - f.depth * 0.0001f) * H));
            if (f.y > M) {
                f.depth = f.startDepth;
                f.y -= M;
            } else if (f.y < -48) {
                f.y += H;
            } else if (f.depth >= 1000.0f && shift < 0) {
                f.y = static_cast<float>(random_int(static_cast<int>(H)));
                f.depth = static_cast<float>(random_int(300));
            }
        }
        // The sway is added to the drawn position only, so it neither builds up in f.x nor
        // triggers the wrap. It stays under 90 pixels at gust 0 and vanishes at gust 1.
        const int32_t X = static_cast<int32_t>(
            (std::sin(f.swayPhase / 2) + std::sin(f.swayPhase) + std::sin(f.swayPhase * 0.1f)) *
                (1 - s.gust) * 30 +
            f.x);
        const int32_t Y = static_cast<int32_t>(f.y) - 48;
        const float shrink = lakeView ? 0.0008f : 0.001f;
        // With base size 16 the lake view still draws 3 pixels at depth 1000; in the other view
        // the size there is 0.
        const int32_t size = static_cast<int32_t>((1 - f.depth * shrink) * a + 0.5f);
        if (m->screenPoints && m->vertexCount >= 3) {
            m->screenPoints[0] = {X, Y, 0};
            m->screenPoints[1] = {X + size, Y, 0};
            m->screenPoints[2] = {X, Y + size, 0};
            m->draw_face_projected(alpha, 0);
        }
    }
    flush_poly_3d();
}

} // namespace

void lake::draw_lake_particles() {
    move_and_draw_flakes(*this, true, 1.0f);
}

void lake::draw_screen_particles(float alpha) {
    move_and_draw_flakes(*this, false, std::clamp(alpha, 0.0f, 1.0f));
}

int lake_frame_update() {
    if (!g_lake) return 0;
    g_lake->fish.fish_frame_update();
    g_lake->update_ambience();
    return 0;
}

// Sets the count at once, without a ramp. As the kind is stored too, the next update_wind sees no
// change and starts no ramp. The target must not be null.
void lake_set_precipitation(lake* target) {
    const WeatherState* w = target->current_weather();
    target->set_precipitation(target->game && w ? w->precipitation : 0, false);
}
