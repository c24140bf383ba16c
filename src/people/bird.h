#pragma once
// Bird: a crow on the lake. It walks towards holes, pecks and rests while
// nobody is near, hops aside when a person comes within 2300 units and flies
// off when one comes within 1800, landing again, when it can, near a hole
// where fish have been caught. Every plan is a list of route segments, each
// checked by simulating it against the terrain before it is taken.

#include <cstdint>

#include "people/animal.h"

class AnimalRouteRecord;

constexpr const char* BIRD_MODEL_FILE = "gfx\\3ds/animals/varis.3ds";
constexpr float BIRD_RENDER_SCALE = 0.25f;
constexpr int32_t BIRD_SOUND_KIND = 1; // the crows' calls of the lake's emitters

// Results of the segment simulation.
constexpr int32_t SEGMENT_ENDS = 0;    // ran its whole duration
constexpr int32_t SEGMENT_LANDS = 1;   // came down on a free spot
constexpr int32_t SEGMENT_BLOCKED = 2; // ends (or came down) on a spot that is not free
constexpr int32_t SEGMENT_STEP_MS = 20;

// A hole to land by, found from the air.
struct LandingHole {
    int32_t x = 0, y = 0;
    float distance = 0;      // from the glide's start, on the ground
    float verticalSpeed = 0; // of the glide and the sinking towards it
    float descentMs = 0;     // time to the ground at that speed
};

class Bird : public Animal {
public:
    // Loads the crow model; heading offset 90, height offset 20.
    Bird();
    ~Bird() override;

    int update(int32_t dt) override;
    void checkProximity() override;
    int32_t onNearScare() override;
    int32_t onFarScare() override;
    bool tryIdleAction() override;
    void setSegment(AnimalRouteRecord* record) override;
    void loadModel(const char* modelFile, const char* textureFile) override;

    // Puts the bird on a random water point of the lake as a movable object
    // with a random heading; null takes it off the lake it is on.
    void joinLake(lake* lk);
    // Appends the bird to its game's animal list and keeps its index there.
    void addToAnimalList();
    // Sets the position and heading and moves the model there.
    void placeAt(float px, float py, float pz, float h);

    // ---- planning (bird_plans.cpp) ----
    // Steps the record as the bird would play it, from its start fields,
    // and fills its end fields: SEGMENT_ENDS, _LANDS or _BLOCKED. With the
    // landing check a segment that comes down ends there.
    int32_t simulateSegment(AnimalRouteRecord* record, bool landingCheck) const;
    // The first of h, h - 100, h + 100 and h - 45 along which the points
    // distance and distance / 2 ahead of (px, py) are free; else h.
    float clearDirection(float px, float py, float h, float distance) const;
    // The planners; each replaces the route. The walk always succeeds; the
    // flight fails (route empty) when the bird cannot climb or land.
    bool planWalk();
    void planHop(float toHeading);
    bool planFlight(float escapeHeading);
    // A hole with a catch to glide down to from height z over (px, py)
    // heading h, with nobody near it.
    bool findLandingHole(float z, float h, float px, float py, float glideSpeed,
                         LandingHole* out) const;
    // The length (ms) of a move of the crow's model; 0 without it.
    int32_t moveLength(int32_t move) const;
    // The heading away from the nearest person; the bird's own without one.
    float escapeHeading() const;

    uint8_t flying = 0;
    uint8_t nearHole = 0;

private:
    void placeModel();
    // A first segment from the bird's present position and heading.
    AnimalRouteRecord* segmentFromHere() const;
};

// Moves 6..12 other than 10 fly.
bool bird_move_flies(int32_t move);
// The vertical speed (units/s, below 0) at which a bird gliding at speed s
// and slowing down at 100 units/s^2 from height z reaches the ground 300
// units short of a hole distance d away, and the time that takes. False when
// no such speed exists (no real root, d exactly 300, or a root not below 0).
bool bird_descent_speed(double d, double z, double s, float* verticalSpeed, float* descentMs);
