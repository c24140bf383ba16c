/*
 * Moves a bird along its route and shows it on the lake. setSegment loads the start of a record
 * into the motion fields and starts timers for heading and tilt; update then advances speed,
 * position and height each frame, and placeModel hands the rounded result to the lake. The flying
 * flag, which update derives from the move being played, turns off the scare check and lets the
 * model tilt.
 */
#include "people/bird.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/random.h"
#include "lake/lake.h"
#include "people/animal_route_record.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "render/surface_handler.h"

namespace {

constexpr float HEADING_OFFSET = 90.0f;
constexpr int32_t HEIGHT_OFFSET = 20;
constexpr float TURN_RATE_LIMIT = 80.0f; // degrees per second, for the tilt
constexpr float TILT_FACTOR = 0.7f;
constexpr double LIGHT_DIFFUSE = 0.7, LIGHT_AMBIENT = 0.3;

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

} // namespace

bool bird_move_flies(int32_t move) {
    // Moves 6 to 9, 11 and 12 count as flight; move 10 and -1 (none) do not.
    return move >= 6 && move <= 12 && move != 10;
}

Bird::Bird() {
    loadModel(BIRD_MODEL_FILE, nullptr);
    headingOffset = HEADING_OFFSET;
    heightOffset = HEIGHT_OFFSET;
    flying = 0;
    if (model) model->reset_rotation_order();
}

Bird::~Bird() = default;

void Bird::loadModel(const char* modelFile, const char* textureFile) {
    // A model that is already there is kept, so a later call with other files changes nothing.
    if (model || !modelFile) return;
    {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        model = new Hier_obj(modelFile);
    }
    model->set_draw_scale(BIRD_RENDER_SCALE, BIRD_RENDER_SCALE, true, BIRD_RENDER_SCALE);
    model->set_render_ready(true);
    if (textureFile)
        model->set_texture(0, SurfaceHandler::load(textureFile, nullptr, 64, 64, 16, 0, 1, 0));
    model->set_light_levels(LIGHT_DIFFUSE, LIGHT_AMBIENT);
    model->show();
    hier_anim_register(model);
}

void Bird::joinLake(lake* lk) {
    // Leaving first lets a bird change lakes without staying registered on the old one; with null
    // it just leaves.
    leaveLake();
    if (!lk) return;
    onLake = lk;
    heading = static_cast<float>(random_int(360));
    if (model) movableHandle = lk->mov_add(nullptr, nullptr, model, heightOffset);
    sortBias = heightOffset;
    FishPoint p;
    if (lk->random_water_point(&p) == 0) {
        x = static_cast<float>(p.x);
        y = static_cast<float>(p.y);
    } else {
        // A lake without water: its middle rather than its corner.
        x = static_cast<float>(lk->xExtent / 2);
        y = static_cast<float>(lk->yExtent / 2);
    }
    // The ground is looked up at the position chosen above, so x and y must be set by now.
    z = lk->map ? static_cast<float>(lk->map->landHeightAt(roundedX(), roundedY())) : 0.0f;
    placeModel();
}

void Bird::addToAnimalList() {
    if (!game) return;
    // The count before the append is the new bird's index: with three birds in the list it gets 3.
    animalIndex = game->birds.count;
    game->birds.append(this);
}

void Bird::placeAt(float px, float py, float pz, float h) {
    x = px;
    y = py;
    z = pz;
    // A heading from another machine may be any number: it is turned back
    // into one circle.
    if (std::isfinite(h) && (h < 0.0f || h >= 360.0f)) {
        debug_log_text_int("Bird heading out of range, turned into 0..359: ", animal_round(h));
        // fmod keeps the sign of its first argument: -450 becomes -90, which the next line lifts
        // to 270.
        h = std::fmod(h, 360.0f);
        if (h < 0.0f) h += 360.0f;
    }
    heading = std::isfinite(h) ? h : 0.0f;
    placeModel();
}

void Bird::checkProximity() {
    if (flying) return;
    Animal::checkProximity();
}

void Bird::setSegment(AnimalRouteRecord* record) {
    Animal::setSegment(record);
    // The old timers write to the same two values as the new ones, so they must go before others
    // are added.
    removeTimer(headingTimer);
    removeTimer(tiltTimer);
    // A segment without a turn starts no tilt timer, so a tilt left from the last one would stay.
    tiltValue = 0;
    if (!record) {
        speed = verticalSpeed = acceleration = turnRate = 0;
        return;
    }
    x = record->startX;
    y = record->startY;
    z = record->startZ;
    // Headings from another machine may be any number; the Timer carries
    // them as heading x 10000 in an int.
    heading = std::fmod(record->startHeading, 360.0f);
    // The end is brought near the start so that the bird turns the short way: from 350 to 10 the
    // target becomes 370, a turn of 20 degrees and not of 340 back.
    const float endHeading = heading_near(record->endHeading, heading);
    if (endHeading != heading) {
        if (segmentDuration > 0 && g_gameTimer) {
            std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
            headingTimer = g_gameTimer->add(animal_round(heading * 10000.0),
                                            animal_round(endHeading * 10000.0), segmentDuration,
                                            &headingValue, TIMER_CURVE_LINEAR | TIMER_KEEP);
            // The tilt grows with the turning rate: 20 degrees in 500 ms is 40 degrees per second
            // and gives a tilt target of 28 degrees. The clamp to 80 keeps the target within 56
            // degrees either way.
            const float rate = std::clamp((endHeading - heading) * 1000.0f / segmentDuration,
                                          -TURN_RATE_LIMIT, TURN_RATE_LIMIT);
            tiltTimer =
                g_gameTimer->add(0, animal_round(TILT_FACTOR * rate * 10000.0), segmentDuration,
                                 &tiltValue, TIMER_CURVE_PULSE | TIMER_KEEP);
        } else {
            // With no time or no timer to turn in, the bird faces the end heading at once.
            heading = endHeading;
        }
    }
    verticalSpeed = record->verticalStart;
    acceleration = record->acceleration;
    speedLimit = record->speedLimit;
    speed = record->startSpeed;
    // A move of -1 keeps the current one, and a number the model does not have is ignored, since
    // it may come from the network.
    if (record->move != -1 && model && model->moves && record->move >= 0 &&
        record->move < model->moves->moveCount)
        model->set_move(record->move);
    // The random draw stands last, so it is made only when the other conditions hold.
    if (!animal_on_network_client() && active == 1 && (record->move == 0 || record->move == 7) &&
        onLake && random_int(3) == 0)
        onLake->soundEmitters.playAt(BIRD_SOUND_KIND, roundedX(), roundedY(), 0);
}

int Bird::update(int32_t dt) {
    // The base step may change the segment, so the code below works with whichever one is current
    // afterwards.
    Animal::update(dt);
    if (segment) {
        segmentElapsed += dt;
        // Vertical speed runs in two straight lines, start to middle and middle to end. With 0,
        // 100 and 0 it is 50 at a quarter of the time, 100 at half and 50 at three quarters. A
        // segment without duration counts as finished.
        const float f = segmentDuration > 0 ? static_cast<float>(segmentElapsed) /
                                                  static_cast<float>(segmentDuration)
                                            : 1.0f;
        if (f >= 1.0f)
            verticalSpeed = segment->verticalEnd;
        else if (f < 0.5f)
            verticalSpeed =
                segment->verticalStart + (segment->verticalMiddle - segment->verticalStart) * f * 2;
        else
            verticalSpeed = segment->verticalMiddle +
                            (segment->verticalEnd - segment->verticalMiddle) * (f - 0.5f) * 2;
    }
    if (bird_move_flies(currentMove())) {
        flying = 1;
    } else {
        // No distances are checked in flight, so on landing the last one is forgotten and the
        // scare check starts afresh.
        if (flying) previousDistance = ANIMAL_NO_PERSON;
        flying = 0;
    }
    const float s = static_cast<float>(dt) / 1000.0f;
    speed += acceleration * s;
    if (speedLimit >= 0 && speed > speedLimit) {
        speed = speedLimit;
        acceleration = 0;
    }
    // Braking ends at a standstill; a negative speed would move the bird backwards.
    if (speed < 0) {
        speed = 0;
        acceleration = 0;
    }
    heading += turnRate * s;
    x += static_cast<float>(std::cos(heading * kDegrees)) * speed * s;
    y += static_cast<float>(std::sin(heading * kDegrees)) * speed * s;
    z += verticalSpeed * s;
    if (z < 0) {
        z = 0;
        verticalSpeed = 0;
    }
    placeModel();
    return 0;
}

void Bird::placeModel() {
    // Without a lake or a handle there is nothing to move, so placeAt and update may run before
    // the bird has joined a lake.
    if (!onLake || movableHandle < 0) return;
    const int32_t rx = roundedX(), ry = roundedY();
    groundHeight = onLake->map ? onLake->map->landHeightAt(rx, ry) : 0;
    int32_t tilt = 0;
    if (flying) tilt = -animal_round(tiltValue / 10000.0);
    onLake->mov_update(movableHandle, rx, ry, groundHeight,
                       animal_round(std::fmod(double{headingOffset} + heading, 360.0)), tilt, 0);
    // The lake gets the ground height and, apart from it, the height above the ground: z 150 over
    // ground 30 gives 120 plus the offset of 20, so 140. A bird below the ground is shown at
    // ground level plus the offset.
    sortBias = std::max(0, animal_round(z - groundHeight)) + heightOffset;
    onLake->mov_set_height_offset(movableHandle, sortBias);
}
