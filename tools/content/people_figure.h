#pragma once
// The people's figure: its 23 parts, the tree they hang in, the joint points
// of the part models, and the moves of the figure and of the crow.

#include <array>
#include <cstdint>
#include <vector>

#include "render/hier_script_writer.h"

// Part numbers of the human figure. The body-shape table scales parts by
// number (0 pelvis, 7 torso, 8 head ...), the name tags read point 0 of the
// head, the auger models go into 15, 17, 20, 21 and the head accessory into
// 22.
enum HumanPart : int {
    HP_PELVIS = 0,
    HP_THIGH_L = 1,
    HP_SHIN_L = 2,
    HP_BOOT_L = 3,
    HP_THIGH_R = 4,
    HP_SHIN_R = 5,
    HP_BOOT_R = 6,
    HP_TORSO = 7,
    HP_HEAD = 8,
    HP_UPPER_ARM_L = 9,
    HP_FOREARM_L = 10,
    HP_UPPER_ARM_R = 11,
    HP_FOREARM_R = 12,
    HP_MITTEN_L = 13,
    HP_MITTEN_R = 14,
    HP_AUGER_HAND = 15,    // carried in the right hand
    HP_BACKPACK = 16,      // on the back
    HP_AUGER_UPRIGHT = 17, // held upright in front, tip on the ice
    HP_ROD = 18,           // the jigging rod in the right hand
    HP_SCOOP = 19,         // the ice scoop in the left hand
    HP_AUGER_SHOULDER = 20,
    HP_AUGER_LEANING = 21, // planted on the ice beside, left hand on it
    HP_HAT = 22,
    HP_COUNT = 23
};

// Parent of each part (-1 for the root).
extern const std::array<int, HP_COUNT> kHumanParent;

// Figure measures (lake units, figure frame: y up, z forward). The figure's
// origin is at the hips, 170 above the ice (the lake draws people with that
// height offset).
constexpr int32_t kHipHeight = 170;
constexpr int32_t kHipJointY = -15;
constexpr int32_t kHipJointX = 14;
constexpr int32_t kWaistY = 18;
constexpr int32_t kThighLength = 75;
constexpr int32_t kShinLength = 65;
constexpr int32_t kBootHeight = 15;
constexpr int32_t kShoulderY = 90; // above the waist
constexpr int32_t kShoulderX = 34;
constexpr int32_t kNeckY = 100;
constexpr int32_t kUpperArmLength = 55;
constexpr int32_t kForearmLength = 50;
constexpr int32_t kGripDrop = 12;      // grip point below the wrist
constexpr int32_t kHeadTop = 56;       // above the neck
constexpr int32_t kAugerAhead = 75;    // the auger spot ahead of the human
constexpr int32_t kAugerTopBias = 230; // the standing auger's origin above the ice

// Joint points (vertex numbers) of the part models.
constexpr int kPelvisHipL = 0, kPelvisHipR = 1, kPelvisWaist = 2, kPelvisAugerFront = 3;
constexpr int kTorsoNeck = 0, kTorsoShoulderL = 1, kTorsoShoulderR = 2, kTorsoBack = 3,
              kTorsoShoulderTop = 4;
constexpr int kHeadCrown = 0; // also the point the name tags are drawn over
constexpr int kLimbEnd = 0;   // thigh knee, shin ankle, upper arm elbow, forearm wrist
constexpr int kMittenGrip = 0;

// The human moves 0 to 55.
std::vector<HierScriptMove> human_moves();

// The crow's parts and moves.
enum CrowPart : int {
    CP_BODY = 0,
    CP_HEAD = 1,
    CP_BEAK = 2,
    CP_TAIL = 3,
    CP_WING_L = 4,
    CP_WING_TIP_L = 5,
    CP_WING_R = 6,
    CP_WING_TIP_R = 7,
    CP_LEG_L = 8,
    CP_LEG_R = 9,
    CP_COUNT = 10
};
std::vector<HierScriptMove> crow_moves();
