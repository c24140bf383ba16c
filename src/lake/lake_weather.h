#pragma once
// Snow falling over the lake view and the ice-hole view, the wind that pushes
// it, the wind sound, daytime ambient sounds and the crowd at the start area.

#include <cstdint>

#include "core/timer.h"

class obj_3d;

constexpr int32_t FLAKE_CAPACITY = 1000;

struct Flake {
    float x = 0, y = 0;
    float depth = 0;
    int32_t lastTime = 0;
    float xSpeed = 0, fallSpeed = 0, depthSpeed = 0;
    float swayPhase = 0, swayRate = 0;
    float startDepth = 0;
};
static_assert(sizeof(Flake) == 40);

struct LakeWeatherState {
    int32_t kind = 0; // precipitation: 0 none, 1 light snow, 2 heavy snow
    TimerHandle ramp = 0;
    obj_3d* flakeModel = nullptr;
    int32_t flakeCount = 0; // written by the ramp
    Flake flakes[FLAKE_CAPACITY];
    int32_t flakeCamera[3] = {0, 0, 0};
    uint8_t flakeCameraSeen = 0;
    double windX = 0.0, windY = 0.0, gust = 0.0;
    float windLevel = 0.0f;
    int32_t windKind = 6;
    int32_t windSound = -1;
    int32_t lastWindSpeed = -1;
    int32_t crowdSound = -1;
    int32_t nextAmbientTime = -1;
};

// Flakes in use for a precipitation kind on a screen width.
int32_t flake_target_count(int32_t kind, int32_t screenWidth);
// The wind vector for a direction 0..7 and gust strength.
void wind_vector(int32_t direction, double gust, double* x, double* y);
// The wind sound's kind and level for a wind speed.
void wind_sound_for_speed(int32_t speed, int32_t* kind, float* level);
