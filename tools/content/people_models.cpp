// The 3D content of the people and the crow: the five human figure scripts
// with their part models, low-detail and shadow models, the gear the code
// loads on its own (augers, the backpack), the head accessories, the marker
// shown over a person, and the crow.
//
// Frames the code relies on:
// - Figure parts: y up, z forward, the origin at the part's joint; the lake
//   draws the figure half a turn about x with its origin 170 above the ice.
// - "gfx\obj/hum/reppu2.obj" is placed by the lake like the figure (turned
//   half a turn, origin 80 above the ice), so its bottom lies at y = -80; the
//   figure also carries it on its back as part 16.
// - "gfx\obj/hum/kokair2.obj" and "kokair4.obj" stand on the ice unturned
//   (y down) with their origin at the crank; the lake raises them by 230, so
//   the tip lies at y = +230. As part 17 of the figure they are turned by the
//   structure line's second angle (180).
// - Accessories in "gfx\obj/hum2/" are loaded into part 22 with the scale of
//   their table (0.18 to 0.216), so they are made that much larger.
// - The crow is drawn unturned (y down, z forward) at a quarter of its size
//   with its origin 20 above the ice: its feet lie at y = +80.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "generator.h"
#include "people_figure.h"
#include "people_mesh.h"

namespace {

namespace fs = std::filesystem;
using Ring = PeopleMesh::Ring;

constexpr const char* kHumanTexture = "gfx\\txt/hum/hum_tex16.pcx";
constexpr const char* kGearTexture = "gfx\\txt/hum/hum_gear.pcx";
constexpr const char* kAccessoryTexture = "gfx\\txt/hum2/a_pipo1.pcx";
constexpr const char* kShadowTexture = "gfx\\txt/hum/humshad.pcx";
constexpr const char* kCrowTexture = "gfx\\txt/animals/varis.pcx";

// Regions of the clothes texture (128 x 128), the same in every appearance.
constexpr UvRect JACKET{0, 0, 64, 64}, TROUSERS{64, 0, 128, 64}, FACE{0, 64, 32, 96},
    HAIR{32, 64, 64, 96}, BOOTS{64, 64, 96, 96}, MITTENS{96, 64, 128, 96}, HAT{0, 96, 64, 128},
    SCARF{64, 96, 128, 128};
// Regions of the gear texture (64 x 64).
constexpr UvRect METAL{0, 0, 32, 16}, BLADE{0, 16, 32, 32}, HANDLE{32, 0, 64, 32},
    PACK{0, 32, 32, 64}, ROD{32, 32, 48, 48}, SCOOP{48, 32, 64, 48}, STRAP{32, 48, 48, 64},
    MARK{48, 48, 64, 64};
// Accessory textures (64 x 64).
constexpr UvRect ACC_TOP{0, 0, 64, 32}, ACC_BAND{0, 32, 64, 64};
// Crow texture (64 x 64).
constexpr UvRect CROW_BODY{0, 0, 32, 32}, CROW_BLACK{32, 0, 64, 32}, CROW_WING{0, 32, 32, 64},
    CROW_BEAK{32, 32, 48, 48}, CROW_LEG{48, 32, 64, 48};

constexpr int8_t SLOT_CLOTHES = 0, SLOT_GEAR = 1, SLOT_ACCESSORY = 2;

PeopleMesh figure_mesh() {
    PeopleMesh m;
    m.textures = {kHumanTexture, kGearTexture, kAccessoryTexture};
    return m;
}

// Shadow models are boxes in the flat shadow texture.
constexpr UvRect SHADOW{0, 0, 8, 8};

PeopleMesh shadow_mesh() {
    PeopleMesh m;
    m.textures = {kShadowTexture};
    return m;
}

PeopleMesh box_shadow(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
    PeopleMesh m = shadow_mesh();
    m.box(x0, y0, z0, x1, y1, z1, SHADOW, SHADOW, 0);
    return m;
}

// ---- body parts ----

struct Build {
    int32_t hip = 28;   // half width of the pelvis
    int32_t chest = 30; // torso half width at the chest
    int32_t waist = 27;
    int32_t shoulder = 34; // shoulder joint x
    int32_t depth = 17;    // torso half depth
    int sides = 8;         // head roundness
    bool ponytail = false;
};

PeopleMesh pelvis(const Build& b, bool low) {
    PeopleMesh m = figure_mesh();
    m.vertex(-kHipJointX, kHipJointY, 0);
    m.vertex(kHipJointX, kHipJointY, 0);
    m.vertex(0, kWaistY, 0);
    m.vertex(0, kAugerTopBias - kHipHeight, kAugerAhead);
    if (low) {
        m.box(-b.hip, -22, -15, b.hip, 20, 15, TROUSERS, TROUSERS, SLOT_CLOTHES);
    } else {
        m.lathe({{-24, b.hip - 6, 14, 0}, {-8, b.hip, 16, 0}, {20, b.waist - 1, 15, 0}}, 8,
                TROUSERS, TROUSERS, false, TROUSERS, SLOT_CLOTHES);
    }
    return m;
}

PeopleMesh torso(const Build& b, bool low) {
    PeopleMesh m = figure_mesh();
    m.vertex(0, kNeckY, 0);
    m.vertex(-b.shoulder, kShoulderY, 0);
    m.vertex(b.shoulder, kShoulderY, 0);
    m.vertex(0, kShoulderY, -b.depth - 15);
    m.vertex(b.shoulder - 12, kNeckY, 0);
    if (low) {
        m.box(-b.chest, 0, -b.depth, b.chest, kNeckY - 4, b.depth, JACKET, JACKET, SLOT_CLOTHES);
        return m;
    }
    m.lathe({{0, b.waist, b.depth - 1, 0},
             {50, b.chest, b.depth + 1, 2},
             {86, b.chest + 2, b.depth, 0},
             {96, b.chest - 8, b.depth - 3, 0}},
            8, JACKET, JACKET, false, JACKET, SLOT_CLOTHES);
    m.lathe({{92, 17, 14, 0}, {104, 13, 11, 0}}, 8, SCARF, SCARF, false, SCARF, SLOT_CLOTHES);
    // Zip and pockets in front.
    m.box(-3, 8, b.depth, 3, 88, b.depth + 3, SCARF, SCARF, SLOT_CLOTHES);
    return m;
}

PeopleMesh head(const Build& b, bool low) {
    PeopleMesh m = figure_mesh();
    m.vertex(0, kHeadTop, 0);
    if (low) {
        m.box(-19, 4, -20, 19, kHeadTop - 2, 21, HAIR, HAIR, SLOT_CLOTHES);
        return m;
    }
    m.lathe({{0, 8, 8, 0}, {10, 8, 8, 0}}, 6, FACE, FACE, false, FACE, SLOT_CLOTHES);
    m.lathe(
        {{8, 14, 15, 1}, {20, 20, 22, 1}, {40, 20, 22, 0}, {52, 14, 15, 0}, {kHeadTop, 5, 5, 0}},
        b.sides, HAIR, FACE, true, HAIR, SLOT_CLOTHES);
    m.box(-3, 24, 21, 3, 33, 27, FACE, FACE, SLOT_CLOTHES);   // nose
    m.box(-22, 26, -4, -19, 36, 4, FACE, FACE, SLOT_CLOTHES); // ears
    m.box(19, 26, -4, 22, 36, 4, FACE, FACE, SLOT_CLOTHES);
    if (b.ponytail) m.box(-6, 14, -30, 6, 40, -19, HAIR, HAIR, SLOT_CLOTHES);
    return m;
}

// A limb hanging from its joint: rings from the joint down to its end point.
PeopleMesh limb(int32_t length, int32_t r0, int32_t r1, const UvRect& uv, bool low) {
    PeopleMesh m = figure_mesh();
    m.vertex(0, -length, 0);
    m.lathe({{0, r0, r0 + 1, 0},
             {-length / 2, (r0 + r1) / 2 + 1, (r0 + r1) / 2 + 2, 0},
             {-length - 2, r1, r1 + 1, 0}},
            low ? 4 : 6, uv, uv, false, uv, SLOT_CLOTHES);
    return m;
}

PeopleMesh boot() {
    PeopleMesh m = figure_mesh();
    m.vertex(0, -kBootHeight, 10);
    m.box(-10, -kBootHeight, -10, 10, 2, 14, BOOTS, BOOTS, SLOT_CLOTHES);
    m.box(-9, -kBootHeight, 14, 9, -5, 25, BOOTS, BOOTS, SLOT_CLOTHES);
    return m;
}

PeopleMesh mitten() {
    PeopleMesh m = figure_mesh();
    m.vertex(0, -kGripDrop, 0);
    m.box(-6, -21, -7, 6, 1, 8, MITTENS, MITTENS, SLOT_CLOTHES);
    m.box(-3, -14, 8, 3, -4, 13, MITTENS, MITTENS, SLOT_CLOTHES); // thumb
    return m;
}

PeopleMesh limb_shadow(int32_t length, int32_t r) {
    return box_shadow(-r, -length, -r, r, 0, r);
}

// ---- gear ----

// The auger in the figure's frame: grip at the origin, the shaft hanging
// down with the blade at its end.
PeopleMesh auger_carried(int32_t bladeRadius) {
    PeopleMesh m = figure_mesh();
    m.box(-4, -4, -4, 4, 24, 4, HANDLE, HANDLE, SLOT_GEAR); // top grip
    m.box(0, 18, -3, 42, 25, 3, METAL, METAL, SLOT_GEAR);   // crank
    m.box(36, 2, -4, 44, 24, 4, HANDLE, HANDLE, SLOT_GEAR); // crank grip
    m.lathe({{18, 3, 3, 0}, {-150, 3, 3, 0}}, 4, METAL, METAL, false, METAL, SLOT_GEAR);
    m.lathe({{-150, bladeRadius - 4, bladeRadius - 4, 0},
             {-160, bladeRadius, bladeRadius, 0},
             {-212, bladeRadius, bladeRadius, 0},
             {-224, 2, 2, 0}},
            6, BLADE, BLADE, false, BLADE, SLOT_GEAR);
    return m;
}

// The auger standing on the ice (y down): the crank at the origin, the tip
// 230 below it.
PeopleMesh auger_standing(int32_t bladeRadius) {
    PeopleMesh m = figure_mesh();
    m.vertex(0, kAugerTopBias, 0); // tip
    m.box(-4, -24, -4, 4, 4, 4, HANDLE, HANDLE, SLOT_GEAR);
    m.box(0, -25, -3, 42, -18, 3, METAL, METAL, SLOT_GEAR);
    m.box(36, -24, -4, 44, -2, 4, HANDLE, HANDLE, SLOT_GEAR);
    m.lathe({{-18, 3, 3, 0}, {150, 3, 3, 0}}, 4, METAL, METAL, false, METAL, SLOT_GEAR);
    m.lathe({{150, bladeRadius - 4, bladeRadius - 4, 0},
             {160, bladeRadius, bladeRadius, 0},
             {218, bladeRadius, bladeRadius, 0},
             {kAugerTopBias, 2, 2, 0}},
            6, BLADE, BLADE, false, BLADE, SLOT_GEAR);
    return m;
}

PeopleMesh auger_shadow() {
    PeopleMesh m = box_shadow(-5, -24, -5, 5, kAugerTopBias, 5);
    m.box(0, -25, -4, 44, -18, 4, SHADOW, SHADOW, 0);
    return m;
}

// The backpack with its seat lid: bottom at y = -80, lid at +10.
PeopleMesh backpack() {
    PeopleMesh m = figure_mesh();
    m.box(-22, -80, -14, 22, 4, 14, PACK, PACK, SLOT_GEAR);
    m.box(-24, 4, -16, 24, 12, 16, PACK, STRAP, SLOT_GEAR);  // seat lid
    m.box(-28, -70, -9, -22, -30, 9, PACK, PACK, SLOT_GEAR); // side pockets
    m.box(22, -70, -9, 28, -30, 9, PACK, PACK, SLOT_GEAR);
    m.box(-16, -76, 14, -10, 8, 17, STRAP, STRAP, SLOT_GEAR); // straps
    m.box(10, -76, 14, 16, 8, 17, STRAP, STRAP, SLOT_GEAR);
    return m;
}

PeopleMesh rod() {
    PeopleMesh m = figure_mesh();
    m.box(-3, -16, -3, 3, 2, 3, ROD, ROD, SLOT_GEAR);     // handle
    m.box(3, -12, -5, 9, -4, 5, METAL, METAL, SLOT_GEAR); // reel
    m.lathe({{-16, 2, 2, 0}, {-64, 1, 1, 0}}, 4, ROD, ROD, false, ROD, SLOT_GEAR);
    m.vertex(0, -64, 0); // the tip
    return m;
}

PeopleMesh scoop() {
    PeopleMesh m = figure_mesh();
    m.box(-2, -44, -2, 2, 4, 2, HANDLE, HANDLE, SLOT_GEAR);
    m.lathe({{-42, 15, 15, 0}, {-50, 13, 13, 0}, {-52, 4, 4, 0}}, 8, SCOOP, SCOOP, false, SCOOP,
            SLOT_GEAR);
    return m;
}

// ---- head wear (figure frame, origin at the crown) ----

// Rings given in world size; the file holds them divided by the load scale.
PeopleMesh headwear(std::vector<Ring> rings, int sides, const UvRect& side, const UvRect& cap,
                    int8_t slot, double scale) {
    PeopleMesh m = figure_mesh();
    for (Ring& r : rings) {
        r.y = static_cast<int32_t>(std::lround(r.y / scale));
        r.rx = static_cast<int32_t>(std::lround(r.rx / scale));
        r.rz = static_cast<int32_t>(std::lround(r.rz / scale));
        r.cz = static_cast<int32_t>(std::lround(r.cz / scale));
    }
    m.lathe(rings, sides, side, side, false, cap, slot);
    return m;
}

void add_scaled_box(PeopleMesh& m, double scale, int32_t x0, int32_t y0, int32_t z0, int32_t x1,
                    int32_t y1, int32_t z1, const UvRect& uv, int8_t slot) {
    auto s = [scale](int32_t v) { return static_cast<int32_t>(std::lround(v / scale)); };
    m.box(s(x0), s(y0), s(z0), s(x1), s(y1), s(z1), uv, uv, slot);
}

PeopleMesh knit_cap(int8_t slot, const UvRect& side, const UvRect& top, double scale) {
    PeopleMesh m = headwear({{-18, 23, 24, 0}, {-4, 22, 23, 0}, {4, 15, 16, 0}, {9, 5, 5, 0}}, 10,
                            side, top, slot, scale);
    add_scaled_box(m, scale, -5, 7, -5, 5, 16, 5, top, slot); // pompom
    return m;
}

PeopleMesh fur_hat(double scale) {
    return headwear({{-17, 26, 27, 0}, {-2, 27, 28, 0}, {8, 25, 26, 0}, {10, 18, 19, 0}}, 10,
                    ACC_BAND, ACC_TOP, SLOT_ACCESSORY, scale);
}

PeopleMesh peaked_cap(double scale, int32_t visor, int32_t crown) {
    PeopleMesh m = headwear({{-12, 22, 23, 0}, {0, 21, 22, 0}, {crown, 12, 13, 0}}, 10, ACC_BAND,
                            ACC_TOP, SLOT_ACCESSORY, scale);
    add_scaled_box(m, scale, -17, -12, 18, 17, -9, 18 + visor, ACC_TOP, SLOT_ACCESSORY);
    return m;
}

PeopleMesh side_cap(double scale, bool peak) {
    PeopleMesh m = headwear({{-14, 22, 23, 0}, {0, 22, 23, 0}, {5, 14, 20, 0}}, 8, ACC_BAND,
                            ACC_TOP, SLOT_ACCESSORY, scale);
    if (peak) add_scaled_box(m, scale, -14, -14, 20, 14, -11, 30, ACC_BAND, SLOT_ACCESSORY);
    return m;
}

PeopleMesh brim_hat(double scale) {
    PeopleMesh m = headwear({{-10, 22, 23, 0}, {12, 19, 20, 0}, {14, 14, 15, 0}}, 10, HAT, HAT,
                            SLOT_CLOTHES, scale);
    PeopleMesh brim =
        headwear({{-10, 36, 37, 0}, {-8, 36, 37, 0}}, 12, HAT, HAT, SLOT_CLOTHES, scale);
    const int base = static_cast<int>(m.vertices.size());
    for (const auto& v : brim.vertices)
        m.vertices.push_back(v);
    for (obj_face f : brim.faces) {
        for (int& c : f.corner)
            c += base;
        m.faces.push_back(f);
    }
    return m;
}

// ---- the marker over a person (y down, scaled by 0.6 when loaded) ----

PeopleMesh human_mark() {
    PeopleMesh m;
    m.textures = {kGearTexture};
    const double s = 1 / 0.6;
    // Outline order 0-2-5-4-1-3-6-0 (the code draws these edges): an arrow
    // pointing down at the person.
    const int32_t pts[7][2] = {{0, 60},   {-15, -40}, {40, 20}, {-15, 20},
                               {15, -40}, {15, 20},   {-40, 20}};
    for (const auto& p : pts)
        m.vertex(static_cast<int32_t>(std::lround(p[0] * s)),
                 static_cast<int32_t>(std::lround(p[1] * s)), 0);
    m.tri(2, 0, 6, MARK, 0);
    m.quad(4, 5, 3, 1, MARK, 0);
    return m;
}

// ---- the crow (y down, z forward, four times its size) ----

PeopleMesh crow_mesh() {
    PeopleMesh m;
    m.textures = {kCrowTexture};
    return m;
}

PeopleMesh crow_body() {
    PeopleMesh m = crow_mesh();
    m.vertex(0, -35, 95);   // neck
    m.vertex(0, -30, -90);  // tail
    m.vertex(-32, -40, 25); // wings
    m.vertex(32, -40, 25);
    m.vertex(-14, 5, 5); // hips
    m.vertex(14, 5, 5);
    m.box(-34, -62, -90, 34, 8, 70, CROW_BODY, CROW_BODY, 0);
    m.box(-26, -58, 70, 26, -4, 105, CROW_BODY, CROW_BODY, 0);
    m.box(-30, -64, -60, 30, -50, 60, CROW_WING, CROW_WING, 0); // shoulders
    return m;
}

PeopleMesh crow_head() {
    PeopleMesh m = crow_mesh();
    m.vertex(0, -8, 48);
    m.box(-20, -32, -12, 20, 14, 48, CROW_BLACK, CROW_BLACK, 0);
    return m;
}

PeopleMesh crow_beak() {
    PeopleMesh m = crow_mesh();
    const int a = m.vertex(-7, -12, 0), b = m.vertex(7, -12, 0), c = m.vertex(7, 4, 0),
              d = m.vertex(-7, 4, 0), tip = m.vertex(0, -2, 48);
    m.tri(tip, a, b, CROW_BEAK, 0);
    m.tri(tip, b, c, CROW_BEAK, 0);
    m.tri(tip, c, d, CROW_BEAK, 0);
    m.tri(tip, d, a, CROW_BEAK, 0);
    m.quad(a, d, c, b, CROW_BEAK, 0);
    return m;
}

PeopleMesh crow_tail() {
    PeopleMesh m = crow_mesh();
    m.box(-22, -8, -70, 22, 4, 0, CROW_WING, CROW_WING, 0);
    m.box(-32, -6, -120, 32, 2, -70, CROW_WING, CROW_WING, 0);
    return m;
}

PeopleMesh crow_wing(int side, bool tip) {
    PeopleMesh m = crow_mesh();
    const int32_t len = tip ? 150 : 110;
    m.vertex(side * len, 0, 5);
    if (side < 0)
        m.box(-len, -5, -32, 0, 4, 40, CROW_WING, CROW_WING, 0);
    else
        m.box(0, -5, -32, len, 4, 40, CROW_WING, CROW_WING, 0);
    return m;
}

PeopleMesh crow_leg() {
    PeopleMesh m = crow_mesh();
    m.box(-4, 0, -4, 4, 70, 4, CROW_LEG, CROW_LEG, 0);
    m.box(-9, 70, -12, 9, 76, 28, CROW_LEG, CROW_LEG, 0);
    return m;
}

// ---- scripts ----

std::string game_path(const std::string& relative) {
    // The game spells the first folder separator with a backslash.
    const size_t slash = relative.find('/');
    return relative.substr(0, slash) + "\\" + relative.substr(slash + 1);
}

// The model of the same name in a subfolder beside it ("low", "shad").
std::string beside(const std::string& model, const char* subfolder) {
    const size_t slash = model.rfind('/');
    return model.substr(0, slash) + "/" + subfolder + model.substr(slash);
}

struct Variant {
    const char* script;
    const char* prefix; // part file prefix of its own pelvis, torso and head
    Build build;
};

const Variant kVariants[] = {
    {"gfx/3ds/human.3ds", "h", {}},
    {"gfx/3ds/human2.3ds", "h2", {28, 30, 26, 34, 17, 10, false}},
    {"gfx/3ds/human2_m.3ds", "h2m", {32, 35, 32, 38, 20, 10, false}},
    {"gfx/3ds/human2_t.3ds", "h2t", {26, 28, 24, 32, 16, 10, false}},
    {"gfx/3ds/human2_t_f.3ds", "h2tf", {31, 27, 23, 30, 16, 10, true}},
};

const char* kThigh = "gfx/obj/hum/h_thigh.obj";
const char* kShin = "gfx/obj/hum/h_shin.obj";
const char* kBoot = "gfx/obj/hum/h_boot.obj";
const char* kUpperArm = "gfx/obj/hum/h_upperarm.obj";
const char* kForearm = "gfx/obj/hum/h_forearm.obj";
const char* kMitten = "gfx/obj/hum/h_mitten.obj";
const char* kKokair1 = "gfx/obj/hum/kokair1.obj";
const char* kKokair2 = "gfx/obj/hum/kokair2.obj";
const char* kReppu = "gfx/obj/hum/reppu2.obj";
const char* kRod = "gfx/obj/hum/h_rod.obj";
const char* kScoop = "gfx/obj/hum/h_scoop.obj";
const char* kCap = "gfx/obj/hum/h_pipo.obj";

HierScript human_script(const Variant& v) {
    const std::string p = std::string("gfx/obj/hum/") + v.prefix;
    const std::string pelvisFile = p + "_pelvis.obj", torsoFile = p + "_torso.obj",
                      headFile = p + "_head.obj";
    HierScript s;
    auto part = [&](int depth, const std::string& model, int joint, int a2, int number) {
        s.parts.push_back({depth, game_path(model), joint, 0, a2, 0, number});
    };
    part(0, pelvisFile, 0, 0, HP_PELVIS);
    part(1, kThigh, kPelvisHipL, 0, HP_THIGH_L);
    part(2, kShin, kLimbEnd, 0, HP_SHIN_L);
    part(3, kBoot, kLimbEnd, 0, HP_BOOT_L);
    part(1, kThigh, kPelvisHipR, 0, HP_THIGH_R);
    part(2, kShin, kLimbEnd, 0, HP_SHIN_R);
    part(3, kBoot, kLimbEnd, 0, HP_BOOT_R);
    part(1, torsoFile, kPelvisWaist, 0, HP_TORSO);
    part(2, headFile, kTorsoNeck, 0, HP_HEAD);
    part(3, kCap, kHeadCrown, 0, HP_HAT);
    part(2, kUpperArm, kTorsoShoulderL, 0, HP_UPPER_ARM_L);
    part(3, kForearm, kLimbEnd, 0, HP_FOREARM_L);
    part(4, kMitten, kLimbEnd, 0, HP_MITTEN_L);
    part(5, kScoop, kMittenGrip, 0, HP_SCOOP);
    part(5, kKokair1, kMittenGrip, 0, HP_AUGER_LEANING);
    part(2, kUpperArm, kTorsoShoulderR, 0, HP_UPPER_ARM_R);
    part(3, kForearm, kLimbEnd, 0, HP_FOREARM_R);
    part(4, kMitten, kLimbEnd, 0, HP_MITTEN_R);
    part(5, kKokair1, kMittenGrip, 0, HP_AUGER_HAND);
    part(5, kRod, kMittenGrip, 0, HP_ROD);
    part(2, kReppu, kTorsoBack, 0, HP_BACKPACK);
    part(2, kKokair1, kTorsoShoulderTop, 0, HP_AUGER_SHOULDER);
    part(1, kKokair2, kPelvisAugerFront, 180, HP_AUGER_UPRIGHT);

    for (const std::string& m : {pelvisFile, torsoFile, headFile, std::string(kThigh),
                                 std::string(kShin), std::string(kUpperArm), std::string(kForearm)})
        s.lowDetail.emplace_back(game_path(m), game_path(beside(m, "low")));
    // Shadows for the big parts only: the merged shadow mesh has room for
    // 100 faces.
    for (const std::string& m : {pelvisFile, torsoFile, headFile, std::string(kThigh),
                                 std::string(kShin), std::string(kReppu)})
        s.shadows.emplace_back(game_path(m), game_path(beside(m, "shad")));
    s.moves = human_moves();
    return s;
}

HierScript crow_script() {
    HierScript s;
    auto part = [&](int depth, const char* model, int joint, int number) {
        s.parts.push_back({depth, game_path(model), joint, 0, 0, 0, number});
    };
    part(0, "gfx/obj/animals/varis_body.obj", 0, CP_BODY);
    part(1, "gfx/obj/animals/varis_head.obj", 0, CP_HEAD);
    part(2, "gfx/obj/animals/varis_beak.obj", 0, CP_BEAK);
    part(1, "gfx/obj/animals/varis_tail.obj", 1, CP_TAIL);
    part(1, "gfx/obj/animals/varis_wing_l.obj", 2, CP_WING_L);
    part(2, "gfx/obj/animals/varis_tip_l.obj", 0, CP_WING_TIP_L);
    part(1, "gfx/obj/animals/varis_wing_r.obj", 3, CP_WING_R);
    part(2, "gfx/obj/animals/varis_tip_r.obj", 0, CP_WING_TIP_R);
    part(1, "gfx/obj/animals/varis_leg.obj", 4, CP_LEG_L);
    part(1, "gfx/obj/animals/varis_leg.obj", 5, CP_LEG_R);
    s.shadows.emplace_back(game_path("gfx/obj/animals/varis_body.obj"),
                           game_path("gfx/obj/animals/shad/varis_body.obj"));
    s.moves = crow_moves();
    return s;
}

int write_people_models(const fs::path& root) {
    int failed = 0;
    auto put = [&](const std::string& relative, const PeopleMesh& mesh) {
        if (write_object_file(root, relative, mesh) != 0) failed = 1;
    };
    auto lowOf = [](const std::string& model) { return beside(model, "low"); };
    auto shadOf = [](const std::string& model) { return beside(model, "shad"); };

    for (const Variant& v : kVariants) {
        const std::string p = std::string("gfx/obj/hum/") + v.prefix;
        put(p + "_pelvis.obj", pelvis(v.build, false));
        put(lowOf(p + "_pelvis.obj"), pelvis(v.build, true));
        put(shadOf(p + "_pelvis.obj"), limb_shadow(22, v.build.hip));
        put(p + "_torso.obj", torso(v.build, false));
        put(lowOf(p + "_torso.obj"), torso(v.build, true));
        put(shadOf(p + "_torso.obj"),
            box_shadow(-v.build.chest, 0, -v.build.depth, v.build.chest, kNeckY, v.build.depth));
        put(p + "_head.obj", head(v.build, false));
        put(lowOf(p + "_head.obj"), head(v.build, true));
        put(shadOf(p + "_head.obj"), box_shadow(-19, 0, -20, 19, kHeadTop, 21));
    }
    put(kThigh, limb(kThighLength, 11, 9, TROUSERS, false));
    put(lowOf(kThigh), limb(kThighLength, 11, 9, TROUSERS, true));
    put(shadOf(kThigh), limb_shadow(kThighLength, 10));
    put(kShin, limb(kShinLength, 9, 7, TROUSERS, false));
    put(lowOf(kShin), limb(kShinLength, 9, 7, TROUSERS, true));
    put(shadOf(kShin), limb_shadow(kShinLength, 8));
    put(kBoot, boot());
    put(kUpperArm, limb(kUpperArmLength, 9, 8, JACKET, false));
    put(lowOf(kUpperArm), limb(kUpperArmLength, 9, 8, JACKET, true));
    put(kForearm, limb(kForearmLength, 8, 7, JACKET, false));
    put(lowOf(kForearm), limb(kForearmLength, 8, 7, JACKET, true));
    put(kMitten, mitten());
    put(kRod, rod());
    put(kScoop, scoop());
    put(kCap, knit_cap(SLOT_CLOTHES, HAT, HAT, 1.0));

    // Augers: 4-inch (kokair1, kokair2) and 6-inch (kokair3, kokair4).
    put(kKokair1, auger_carried(11));
    put("gfx/obj/hum/kokair3.obj", auger_carried(16));
    put(kKokair2, auger_standing(11));
    put("gfx/obj/hum/kokair4.obj", auger_standing(16));
    put("gfx/obj/hum/shad/kokair2.obj", auger_shadow());
    put(kReppu, backpack());
    put("gfx/obj/hum/shad/reppu2.obj", box_shadow(-24, -80, -16, 24, 12, 16));

    // Head accessories, made larger by the inverse of their load scale.
    put("gfx/obj/hum2/a_karva.obj", fur_hat(0.207));
    put("gfx/obj/hum2/a_pipo.obj", knit_cap(SLOT_ACCESSORY, ACC_BAND, ACC_TOP, 0.18));
    // a_lippis1 is loaded with 0.216 and 0.198; it is made for the first.
    put("gfx/obj/hum2/a_lippis1.obj", peaked_cap(0.216, 20, 8));
    put("gfx/obj/hum2/a_lippis2.obj", peaked_cap(0.198, 24, 14));
    put("gfx/obj/hum2/a_suikka1.obj", side_cap(0.18, false));
    put("gfx/obj/hum2/a_suikka2.obj", side_cap(0.18, true));
    put("gfx/obj/hum2/a_hattu.obj", brim_hat(0.18));

    put("gfx/obj/misc/HumanMark.obj", human_mark());

    put("gfx/obj/animals/varis_body.obj", crow_body());
    put("gfx/obj/animals/varis_head.obj", crow_head());
    put("gfx/obj/animals/varis_beak.obj", crow_beak());
    put("gfx/obj/animals/varis_tail.obj", crow_tail());
    put("gfx/obj/animals/varis_wing_l.obj", crow_wing(-1, false));
    put("gfx/obj/animals/varis_tip_l.obj", crow_wing(-1, true));
    put("gfx/obj/animals/varis_wing_r.obj", crow_wing(1, false));
    put("gfx/obj/animals/varis_tip_r.obj", crow_wing(1, true));
    put("gfx/obj/animals/varis_leg.obj", crow_leg());
    put("gfx/obj/animals/shad/varis_body.obj", box_shadow(-34, -62, -200, 34, 8, 150));

    for (const Variant& v : kVariants)
        if (hier_script_write((root / v.script).string(), human_script(v)) != 0) failed = 1;
    // The add-on figures 01..47 (appearance types 140..2000): the plain
    // figure, dressed by their own add-on textures, playing its moves.
    HierScript addOn = human_script(kVariants[0]);
    addOn.moves.clear();
    addOn.importMoves = game_path(kVariants[0].script);
    for (int k = 1; k <= 47; ++k) {
        char name[40];
        std::snprintf(name, sizeof name, "gfx/3ds/human_add_%02d.3ds", k);
        if (hier_script_write((root / name).string(), addOn) != 0) failed = 1;
    }
    if (hier_script_write((root / "gfx/3ds/animals/varis.3ds").string(), crow_script()) != 0)
        failed = 1;
    return failed;
}

} // namespace

REGISTER_CONTENT_GENERATOR("people_models", write_people_models);
