#pragma once
// Animal: something living on the lake that is not a person. It plays a
// route of segments (AnimalRouteRecord) through a three-state machine:
// deciding what to do, then following the route until it is used up. A
// person coming near raises scare events; a Bird answers them with a hop or
// a flight. In a network game only the host plans: it sends each new route
// to the clients, which only play the routes they receive.
//
// Positions are lake units (x, y on the ice, z the height); headings are
// degrees with 0 toward growing x and 90 toward growing y; speeds are units
// per second.

#include <cstdint>

#include "core/list.h"
#include "core/message_router.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "core/timer.h"
#include "people/people_game.h"

class AnimalRouteRecord;
class PeopleGame;
class Hier_obj;
class lake;

// States, in the order the machine holds them.
constexpr int32_t ANIMAL_STATE_ID_INIT = 0;
constexpr int32_t ANIMAL_STATE_ID_DECIDE_ACTION = 1;
constexpr int32_t ANIMAL_STATE_ID_GO_ROUTE = 2;
// Events.
constexpr int32_t ANIMAL_EVENT_START = 0;
constexpr int32_t ANIMAL_EVENT_FAR_SCARE = 1;  // a person came within the far radius
constexpr int32_t ANIMAL_EVENT_NEAR_SCARE = 2; // a person came within the near radius
constexpr int32_t ANIMAL_EVENT_ROUTE = 3;      // a route was received

constexpr int32_t ANIMAL_FAR_SCARE_RADIUS = 2300;
constexpr int32_t ANIMAL_NEAR_SCARE_RADIUS = 1800;
constexpr int32_t ANIMAL_NO_PERSON = 500000;

class Animal : public MessageClient {
public:
    Animal();
    // Unregisters and frees the model, removes the timers, frees the
    // segment and the route and leaves the lake.
    ~Animal() override;

    // One frame of dt ms: the turn, the scare check, one machine step and,
    // in state 0, the start event (not on a network client).
    virtual int update(int32_t dt);
    // Posts event 2 when the nearest person came within the near radius,
    // else event 1 when it came within the far one.
    virtual void checkProximity();
    // The state to go to after a scare (-1: stay).
    virtual int32_t onNearScare() { return -1; }
    virtual int32_t onFarScare() { return -1; }
    // Plans something to do while nothing happens; true when it did.
    virtual bool tryIdleAction() { return false; }
    // Makes the record (owned from then on; null for none) the current
    // segment; the previous one is freed.
    virtual void setSegment(AnimalRouteRecord* record);
    virtual void loadModel(const char* modelFile, const char* textureFile) {
        (void)modelFile, (void)textureFile;
    }

    // Client: takes the received records (moved out of records) as the
    // whole route, dropping the current segment and route.
    void applyRoute(List* records);
    // Host: appends copies of the remaining route to list and fills record
    // with the present state, so that a joining client takes up the animal
    // where it is.
    void fillRouteRecord(AnimalRouteRecord* record, List* list);
    void postEvent(int32_t id);
    // The segment ends now: its timer goes and its duration becomes 0.
    void dropSegmentTimer();
    // True while the segment timer runs; a finished one is removed.
    bool segmentRunning();
    // Host: hands the route to the host's sender.
    void sendRoute();
    // The move the model plays (-1 none).
    int32_t currentMove() const;
    // Rounded position, held inside the lake's coordinate range.
    int32_t roundedX() const;
    int32_t roundedY() const;

    StateMachine machine;
    float x = 0, y = 0, z = 0;
    float heading = 0;
    float speed = 0, verticalSpeed = 0, turnRate = 0, acceleration = 0;
    float speedLimit = -1;
    int32_t farRadius = ANIMAL_FAR_SCARE_RADIUS;
    int32_t nearRadius = ANIMAL_NEAR_SCARE_RADIUS;
    int32_t previousDistance = ANIMAL_NO_PERSON;
    uint8_t active = 1;

    Hier_obj* model = nullptr;
    lake* onLake = nullptr;
    PeopleGame* game = nullptr;
    int32_t movableHandle = -1;
    int32_t animalIndex = -1; // in the game's animal list
    float headingOffset = 0;
    int32_t heightOffset = 0;
    int32_t sortBias = 0;
    int32_t groundHeight = 0;

    List route; // AnimalRouteRecord*, owned
    AnimalRouteRecord* segment = nullptr;
    int32_t segmentElapsed = 0; // ms, written by the segment timer too
    int32_t segmentDuration = 0;
    TimerHandle segmentTimer = 0;
    TimerHandle headingTimer = 0; // writes heading x 10000
    TimerHandle tiltTimer = 0;    // writes tilt x 10000
    int32_t headingValue = 0;
    int32_t tiltValue = 0;

protected:
    void removeTimer(TimerHandle& handle);
    // Drops the current segment and the route.
    void clearRoute();
    // The model leaves the lake.
    void leaveLake();
};

// True on a network client (it only plays the host's routes).
bool animal_on_network_client();
// A value brought within 180 degrees of reference.
float heading_near(float value, float reference);
// Rounded to the nearest whole unit and held inside +-2^30 (NaN gives 0):
// positions from the network may be any number.
int32_t animal_round(double v);

class AnimalState : public State {
public:
    explicit AnimalState(Animal* owner) : State(owner), who(owner) {}

protected:
    // Handles one event (1 and 2 through the scare reactions).
    void takeScare(StateEvent* event);
    Animal* who;
};

class ANIMAL_STATE_INIT : public AnimalState {
public:
    using AnimalState::AnimalState;
    void execute() override;
};

class ANIMAL_STATE_DECIDE_ACTION : public AnimalState {
public:
    using AnimalState::AnimalState;
    void execute() override;
};

class ANIMAL_STATE_GO_ROUTE : public AnimalState {
public:
    using AnimalState::AnimalState;
    void execute() override;
};
