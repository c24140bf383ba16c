#pragma once
// Chimney smoke: a plume of particles that rise, swirl, drift with the wind
// and fade, drawn at every chimney object in view. A lake starts without an
// emitter; while it has none, smoke is neither updated nor drawn.

#include <cstdint>

#include "core/list.h"

class obj_3d;
class camera;

struct SmokeParticle {
    int32_t birthTime = 0; // game ms
    float phase = 0, rise = 0, swirl = 0;
    float startX = 0, startY = -300.0f, startZ = 0;
    float startTurn = 0;
    float spare = 1.0f;
    float startSize = 1.0f;
    float x = 0, y = 0, z = 0, turn = 0, alpha = 0, size = 0; // written by each update
    float windAngle = 0;                                      // radians
    float windSpeed = 0;
};
static_assert(sizeof(SmokeParticle) == 72);

// Where the emitter is drawn next: the camera and one placement.
struct SmokePlacement {
    camera* view = nullptr;
    int32_t x = 0, y = 0, z = 0;
    float a1 = 0, a2 = 0, a3 = 0;
};

struct SmokeEmitter {
    obj_3d* model = nullptr; // its first two faces are drawn for every particle
    List particles;          // SmokeParticle*, owned
    SmokePlacement placement;
    int32_t lastUpdate = 0;
    uint8_t firstUpdate = 1;
    float pending = 0;
};

// The smoke's last wind, kept between frames: degrees and speed.
extern uint16_t g_smokeWindAngle;
extern float g_smokeWindSpeed;

// The wind angle in degrees the smoke drifts toward for a compass direction.
int32_t smoke_wind_degrees(int32_t direction);

// Spawns the particles due since the last update (20 a second, at most 200
// pending), then moves every particle and frees the dead ones.
void smoke_update(SmokeEmitter* e, float angle, int32_t now);
void smoke_spawn(SmokeEmitter* e, float angle, float windSpeed, int32_t birthTime);
// Moves one particle to the time now; true when it has risen out of the plume.
bool smoke_particle_update(SmokeParticle* p, int32_t now);
// Draws the plume at (x, y, z) with three angles in degrees.
void smoke_draw(SmokeEmitter* e, int32_t x, int32_t y, int32_t z, float a1, float a2, float a3);
// Frees every particle (and the model when the emitter owns one).
void smoke_free(SmokeEmitter* e);
