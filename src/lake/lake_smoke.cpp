// Chimney smoke particles and their drawing.
#include "lake/lake_smoke.h"

#include <cmath>
#include <cstdlib>

#include "core/game_clock.h"
#include "core/random.h"
#include "lake/lake.h"
#include "lake/weather.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"

// Degrees here, while particles and emitter functions take radians; lake::update_smoke_wind
// converts on each call.
uint16_t g_smokeWindAngle = 0;
float g_smokeWindSpeed = 0.0f;

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

int32_t smoke_wind_degrees(int32_t direction) {
    // Each step of direction turns 45 degrees back from 270, so 2 gives 180 and 7 wraps round to
    // 315. A direction outside 0 to 7 gives 0, the same as direction 6.
    static const int32_t kDegrees[8] = {270, 225, 180, 135, 90, 45, 0, 315};
    return direction >= 0 && direction < 8 ? kDegrees[direction] : 0;
}

void smoke_spawn(SmokeEmitter* e, float angle, float windSpeed, int32_t birthTime) {
    // Allocated with calloc because smoke_update and smoke_free release particles with std::free.
    // When memory runs out the particle is simply left out.
    auto* p = static_cast<SmokeParticle*>(std::calloc(1, sizeof(SmokeParticle)));
    if (!p) return;
    *p = SmokeParticle{};
    p->birthTime = birthTime;
    p->phase = static_cast<float>(random_int(180)) * kPi;
    p->rise = static_cast<float>(random_int(300) + random_int(300)) * 0.005f + 1;
    p->swirl = static_cast<float>(random_int(200)) * 0.01f + 1;
    p->windAngle = angle;
    p->windSpeed = windSpeed;
    e->particles.append(p);
}

bool smoke_particle_update(SmokeParticle* p, int32_t now) {
    // The position follows from the particle's age alone and nothing adds up between calls, so the
    // frame rate does not change its path.
    const float t = static_cast<float>(now - p->birthTime);
    // The spread grows with age from 0.1 to 1.1 at 10 s; by then the drift is 500 units for a wind
    // speed of 1.
    const float m = t * 0.0001f + 0.1f;
    const float drift = (m - 0.1f) * 500 * p->windSpeed;
    const float w = p->swirl * t * 0.0006283185f + p->phase;
    p->x = std::sin(w) * p->rise * m * 100 + p->startX + std::cos(p->windAngle) * drift;
    p->y = p->startY - p->rise * t * 0.1f;
    p->z = std::cos(w) * p->rise * m * 100 * 0.7f + p->startZ + std::sin(p->windAngle) * drift;
    p->size = p->startSize * (1 + 0.0003f * t);
    // Alpha climbs to 0.03 in the first second, then falls to 0 at 11 s: at 6000 ms it is 0.03 -
    // 0.015 = 0.015.
    if (t < 1000)
        p->alpha = 0.00003f * t;
    else if (t < 11000)
        p->alpha = 0.03f - (t - 1000) * 0.000003f;
    else
        p->alpha = 0;
    p->turn = w + p->startTurn;
    return std::fabs(p->y) > 3000;
}

void smoke_update(SmokeEmitter* e, float angle, int32_t now) {
    if (e->firstUpdate) {
        e->firstUpdate = 0;
        // Going back 20 s makes 400 particles due, which the limit cuts to 200, so a new plume
        // starts at full length.
        e->lastUpdate = now - 20000;
    }
    e->pending =
        std::min(200.0f, e->pending + static_cast<float>(now - e->lastUpdate) * 0.001f * 20);
    const float c = g_smokeWindSpeed;
    // Two sines with periods of 15 s and 7 s make gusts between 0.4 and 1.6 times the wind speed.
    // A particle keeps the speed it was born with.
    const double s = 2 * 3.14159265358979 * now;
    const float speed =
        static_cast<float>(c * 0.3 * (std::sin(s / 15000) + std::sin(s / 7000)) + c);
    int32_t birth = now;
    while (e->pending >= 1) {
        e->pending -= 1;
        smoke_spawn(e, angle, speed, birth);
        // Births lie 50 ms apart, matching 20 a second, so a late frame's particles spread along
        // the plume instead of starting in one puff. The fraction left in pending carries over.
        birth -= 50;
    }
    ListNode* n = e->particles.head->next;
    while (n != e->particles.tail) {
        // Read before the removal, which takes the current node out of the list.
        ListNode* next = n->next;
        auto* p = static_cast<SmokeParticle*>(n->item);
        if (smoke_particle_update(p, now)) {
            e->particles.remove(p);
            std::free(p);
        }
        n = next;
    }
    e->lastUpdate = now;
}

void smoke_draw(SmokeEmitter* e, int32_t x, int32_t y, int32_t z, float a1, float a2, float a3) {
    obj_3d* m = e->model;
    if (!m || m->faceCount < 2) return;
    set_render_switch(RENDER_SWITCH_LINEAR_FILTER, 1);
    // With depth test and depth writes off, the overlapping see-through faces do not cut each
    // other out.
    set_render_switch(RENDER_SWITCH_Z_TEST, 0);
    set_render_switch(RENDER_SWITCH_Z_WRITE, 0);
    set_render_switch(RENDER_SWITCH_MIPMAP, 0);
    set_render_switch(RENDER_SWITCH_ALPHA_TEST, 0);
    set_render_switch(RENDER_SWITCH_CULLING, 0);
    constexpr float kRadians = 0.017453292f;
    for (ListNode* n = e->particles.head->next; n != e->particles.tail; n = n->next) {
        auto* p = static_cast<SmokeParticle*>(n->item);
        // Particles past 11 s have no alpha but stay in the list until their height ends them.
        if (p->alpha < 0.0001f) continue;
        if (m->scaleX != p->size || m->scaleY != p->size || m->scaleZ != p->size) {
            m->scaleX = m->scaleY = m->scaleZ = p->size;
            m->scaleFlag = p->size != 1.0f;
        }
        m->transform_and_project(x + static_cast<int32_t>(p->x), y + static_cast<int32_t>(p->y),
                                 z + static_cast<int32_t>(p->z), (p->turn + a1) * kRadians,
                                 a2 * kRadians, a3 * kRadians);
        m->draw_face_projected(p->alpha, 0);
        m->draw_face_projected(p->alpha, 1);
    }
    // Flushed here, while the switches set above still hold.
    flush_poly_3d();
}

void smoke_free(SmokeEmitter* e) {
    // The particles go before the list is cleared, since their pointers are found only through its
    // nodes. The emitter itself is not freed.
    for (ListNode* n = e->particles.head->next; n != e->particles.tail; n = n->next)
        std::free(n->item);
    e->particles.clear();
    if (e->model) e->model->destroy();
    e->model = nullptr;
}

void lake::update_smoke_wind() {
    if (!smoke) return;
    // Without a game or weather the last wind stays in force.
    if (game) {
        const WeatherState* w = current_weather();
        if (w) {
            g_smokeWindAngle = static_cast<uint16_t>(smoke_wind_degrees(w->windDirection));
            g_smokeWindSpeed = static_cast<float>(w->windStrength);
        }
    }
    smoke_update(smoke, g_smokeWindAngle * 0.0055555557f * 3.1415927f,
                 static_cast<int32_t>(g_gameTime.load()));
}

void lake::draw_smoke_sources(List* list) {
    camera* view = activeCamera;
    if (!smoke || !view) return;
    // One set of particles serves every chimney, so all plumes move alike and only their placement
    // differs.
    for (ListNode* n = list->head->next; n != list->tail; n = n->next) {
        auto* o = static_cast<objinfo*>(n->item);
        if (smoke->model) smoke->model->viewCamera = view;
        smoke->placement = SmokePlacement{view, o->x, -o->z, -(o->y + o->heightOffset), 0, 0, 0};
        smoke_draw(smoke, smoke->placement.x, smoke->placement.y, smoke->placement.z, 0, 0, 0);
    }
}
