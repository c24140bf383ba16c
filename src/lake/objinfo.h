#pragma once
// objinfo: every object on a lake (placed scenery, the parked car, marks on
// the ice, people and animals). Placed objects live in their area's list.

#include <cstdint>

#include "core/sortable.h"

class Hier_obj;
class obj_3d;

class objinfo : public sortable {
public:
    objinfo() = default;
    int32_t intKey() override { return keyWord; }
    double realKey() override { return 0.0; }
    const char* nameKey() override { return ""; }

    int32_t kind = 0; // model slot 0..250, 200 the car, -1 a movable with its own models
    int32_t x = 0, y = 0, z = 0;
    int32_t heading = 0, tiltA = 0, tiltB = 0; // degrees
    int32_t time = 0;
    int32_t heightOffset = 0;
    int32_t viewMask = 0;
    int32_t hidden = 0;
    int32_t cameraDistance = 0;
    int32_t pointDepth[2] = {0, 0}; // the first is also the drawn key
    float shadowMatrix[16] = {};
    uint8_t shadowMatrixValid = 0;
    int32_t lightKind = 0; // 0 none, 1 flickering fire glow, 2 steady lamp glow
    Hier_obj* animatedModel = nullptr;
    obj_3d* ownModel = nullptr;
    int32_t area = 0;
    int32_t shadowEntry = -1;
    int32_t shadowTiltX = 0, shadowTiltZ = 0;
    int32_t shadowHidden = 0;
    obj_3d* shadowModel = nullptr;
    int32_t footprintEntry = 0;
    int32_t waitedHole = -1;
    void (*callback)(void*) = nullptr;
    void* callbackArgument = nullptr;
    int32_t keyWord = 0;
    // Drawn from its area's batches since their last filling: the model, the
    // ground shadow.
    uint8_t inBatch = 0, shadowInBatch = 0;
};
