#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/game_clock.h"
#include "core/random.h"
#include "lake/lake.h"
#include "lake/lake_smoke.h"
#include "lake_life_env.h"
#include "render/hier_obj.h"

namespace {

int32_t particle_count(const SmokeEmitter& e) {
    int32_t n = 0;
    for (ListNode* p = e.particles.head->next; p != e.particles.tail; p = p->next)
        ++n;
    return n;
}

void free_particles(SmokeEmitter& e) {
    smoke_free(&e);
}

// Which birth times (ms before now, in 50 ms steps) the plume holds.
std::vector<bool> ages_present(const SmokeEmitter& e, int32_t now, int32_t steps) {
    std::vector<bool> seen(static_cast<size_t>(steps), false);
    for (ListNode* n = e.particles.head->next; n != e.particles.tail; n = n->next) {
        const auto* p = static_cast<SmokeParticle*>(n->item);
        const int32_t age = now - p->birthTime;
        EXPECT_EQ(age % 50, 0);
        EXPECT_LE(std::fabs(p->y), 3000.0f);
        if (age >= 0 && age / 50 < steps) {
            EXPECT_FALSE(seen[static_cast<size_t>(age / 50)]) << age;
            seen[static_cast<size_t>(age / 50)] = true;
        }
    }
    return seen;
}

TEST(Smoke, TheFirstUpdateMakesAFullPlumeThenTwentyASecond) {
    pv_srand(7);
    SmokeEmitter e;
    g_smokeWindSpeed = 0.0f;
    smoke_update(&e, 0.0f, 100000);
    // 200 births 0 .. 9950 ms in the past; the fastest rise (below 4 units
    // a tenth of a second) leaves the plume only after 6750 ms, so every
    // younger one is there, and none is older than the oldest birth.
    const int32_t total = particle_count(e);
    EXPECT_LE(total, 200);
    EXPECT_GT(total, 136);
    std::vector<bool> seen = ages_present(e, 100000, 300);
    for (int32_t k = 0; k <= 135; ++k)
        EXPECT_TRUE(seen[static_cast<size_t>(k)]) << k;
    for (int32_t k = 200; k < 300; ++k)
        EXPECT_FALSE(seen[static_cast<size_t>(k)]) << k;
    // Half a second later ten more rise (ages 0 .. 450 ms) below the old
    // plume, which now starts 500 ms back; no birth time is doubled.
    smoke_update(&e, 0.0f, 100500);
    EXPECT_LE(particle_count(e), total + 10);
    seen = ages_present(e, 100500, 300);
    for (int32_t k = 0; k <= 145; ++k)
        EXPECT_TRUE(seen[static_cast<size_t>(k)]) << k;
    free_particles(e);
    EXPECT_EQ(particle_count(e), 0);
}

TEST(Smoke, AParticleRisesFadesInAndOutAndDrifts) {
    SmokeParticle p;
    p.birthTime = 0;
    p.rise = 2.0f;
    p.swirl = 1.0f;
    p.phase = 0.0f;
    p.windAngle = 0.0f;
    p.windSpeed = 1.0f;
    struct Case {
        int32_t t;
        float alpha, size;
    } cases[] = {{0, 0.0f, 1.0f},      {500, 0.015f, 1.15f}, {1000, 0.03f, 1.3f},
                 {6000, 0.015f, 2.8f}, {11000, 0.0f, 4.3f},  {12000, 0.0f, 4.6f}};
    for (const Case& c : cases) {
        const bool dead = smoke_particle_update(&p, c.t);
        EXPECT_NEAR(p.alpha, c.alpha, 1e-5) << c.t;
        EXPECT_NEAR(p.size, c.size, 1e-4) << c.t;
        EXPECT_NEAR(p.y, -300.0f - 2.0f * c.t * 0.1f, 1e-2) << c.t;
        EXPECT_EQ(dead, std::fabs(p.y) > 3000) << c.t;
    }
    // With the wind along angle 0 the plume leans toward +x and not along z.
    SmokeParticle calm = p, windy = p;
    calm.windSpeed = 0.0f;
    smoke_particle_update(&calm, 5000);
    smoke_particle_update(&windy, 5000);
    EXPECT_NEAR(windy.x - calm.x, (0.6f - 0.1f) * 500, 1e-2);
    EXPECT_NEAR(windy.z - calm.z, 0.0f, 1e-2);
    // It rises out of the plume at 3000 units up.
    EXPECT_FALSE(smoke_particle_update(&p, 13499));
    EXPECT_TRUE(smoke_particle_update(&p, 13600));
}

TEST(Smoke, WindDirectionsTurnIntoDriftAngles) {
    const int32_t expected[10] = {270, 225, 180, 135, 90, 45, 0, 315, 0, 0};
    for (int32_t d = 0; d < 8; ++d)
        EXPECT_EQ(smoke_wind_degrees(d), expected[d]) << d;
    EXPECT_EQ(smoke_wind_degrees(8), 0);
    EXPECT_EQ(smoke_wind_degrees(-1), 0);
}

TEST_F(WaterLakeTest, ALakeWithoutAnEmitterMakesNoSmoke) {
    ASSERT_EQ(lk->smoke, nullptr);
    lk->update_ambience();
    List sources;
    objinfo chimney;
    sources.append(&chimney);
    lk->draw_smoke_sources(&sources);
    EXPECT_EQ(lk->smoke, nullptr);
    // An emitter handed in is moved by the frame's ambience and freed with the lake.
    lk->smoke = new SmokeEmitter;
    g_gameTime.store(50000);
    lk->update_ambience();
    EXPECT_GT(particle_count(*lk->smoke), 136);
    EXPECT_EQ(lk->smoke->lastUpdate, 50000);
}

} // namespace

namespace {

TEST(GlowOffset, TheHandsPushTheLightOutAlongTheHeading) {
    Hier_obj figure("");
    figure.partCount = 9;
    figure.parts[7] = new Hier_part(nullptr);
    figure.parts[8] = new Hier_part(nullptr);
    figure.parts[7]->ownAngles[0] = 10.0f;
    figure.parts[7]->ownAngles[1] = 40.0f;
    figure.parts[8]->ownAngles[0] = 5.0f;
    figure.parts[8]->ownAngles[1] = 45.0f;
    // (40 + 45) x 0.011764706 x 100 + 320 = 420 units out.
    struct Case {
        double heading;
        int32_t dx, dy;
    } cases[] = {{0.0, 0, -420}, {M_PI / 2, 420, 0}, {M_PI, 0, 419}, {M_PI / 6, 209, -363}};
    for (const Case& c : cases) {
        const GlowOffset off = glow_offset(&figure, c.heading);
        EXPECT_NEAR(off.dx, c.dx, 1) << c.heading;
        EXPECT_NEAR(off.dy, c.dy, 1) << c.heading;
        EXPECT_FLOAT_EQ(off.extraHeading, 15.0f);
    }
    // A figure without the hand parts gives no offset.
    figure.partCount = 8;
    const GlowOffset none = glow_offset(&figure, 1.0);
    EXPECT_EQ(none.dx, 0);
    EXPECT_EQ(none.dy, 0);
    EXPECT_EQ(none.extraHeading, 0.0f);
    EXPECT_EQ(glow_offset(nullptr, 1.0).dx, 0);
}

TEST(PlacedShadowHeading, AFiguresShadowTurnsBackByItsHandsMeanTurn) {
    Hier_obj figure("");
    figure.partCount = 9;
    figure.parts[7] = new Hier_part(nullptr);
    figure.parts[8] = new Hier_part(nullptr);
    struct Case {
        float a, b;
        int32_t light;
        float heading;
    } cases[] = {{10.0f, 30.0f, 45, 25.0f}, {0.0f, 0.0f, 120, 120.0f}, {-20.0f, 10.0f, 0, 5.0f}};
    for (const Case& c : cases) {
        figure.parts[7]->ownAngles[0] = c.a;
        figure.parts[8]->ownAngles[0] = c.b;
        EXPECT_FLOAT_EQ(placed_shadow_heading(c.light, &figure), c.heading) << c.a << " " << c.b;
    }
    // Without a figure, or one without hands, the light's heading stays.
    EXPECT_FLOAT_EQ(placed_shadow_heading(70, nullptr), 70.0f);
    figure.partCount = 8;
    EXPECT_FLOAT_EQ(placed_shadow_heading(70, &figure), 70.0f);
}

} // namespace
