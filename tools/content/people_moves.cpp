// The moves of the human figure and of the crow.
//
// Human poses are built from absolute angles (a part's angles plus those of
// every part above it, which is how the animation adds them up) and turned
// into the per-part keys of the script. Limbs hang along -y, so a positive
// second angle swings a leg or arm forward; a positive second angle tilts
// the torso and head backwards.
#include <algorithm>
#include <cmath>
#include <string>

#include "people_figure.h"

// Builds the numbered moves of the two figures from hand-set poses, and chains them through each
// move's next number. For the human, helpers fill a Pose with absolute angles; ground and reach
// read what is already set, so legs and torso come first, then the height, then the hands.
// make_move resolves inherited angles through kHumanParent, subtracts the parent's and writes one
// slot per part plus a last one for the position. Crow poses skip that subtraction and go into the
// keys directly. A parent must have a lower index than its children, because resolved() fills the
// parts in one rising pass.
const std::array<int, HP_COUNT> kHumanParent = {
    -1,             // pelvis
    HP_PELVIS,      // thigh L
    HP_THIGH_L,     // shin L
    HP_SHIN_L,      // boot L
    HP_PELVIS,      // thigh R
    HP_THIGH_R,     // shin R
    HP_SHIN_R,      // boot R
    HP_PELVIS,      // torso
    HP_TORSO,       // head
    HP_TORSO,       // upper arm L
    HP_UPPER_ARM_L, // forearm L
    HP_TORSO,       // upper arm R
    HP_UPPER_ARM_R, // forearm R
    HP_FOREARM_L,   // mitten L
    HP_FOREARM_R,   // mitten R
    HP_MITTEN_R,    // auger in hand
    HP_TORSO,       // backpack
    HP_PELVIS,      // auger upright
    HP_MITTEN_R,    // rod
    HP_MITTEN_L,    // scoop
    HP_TORSO,       // auger on the shoulder
    HP_MITTEN_L,    // auger leaning
    HP_HEAD,        // hat
};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct Angles {
    double a1 = 0, a2 = 0, a3 = 0;
};

struct Pose {
    // Only entries whose flag in given is true count as the part's own angles; for the rest
    // resolved() ignores abs, except for the pelvis, which has no parent to follow.
    std::array<Angles, HP_COUNT> abs{};
    std::array<bool, HP_COUNT> given{};
    double tx = 0, ty = 0, tz = 0;

    // The arguments run a2, a3, a1, not in field order, because the side-plane swing a2 is needed
    // in nearly every call and the turn a1 rarely. Left-out angles become 0 in absolute terms: a
    // forearm set without a1 does not turn with a turned torso.
    void set(int part, double a2, double a3 = 0, double a1 = 0) {
        abs[part] = {a1, a2, a3};
        given[part] = true;
    }
    // Absolute angles of every part: a part not given follows its parent.
    std::array<Angles, HP_COUNT> resolved() const {
        std::array<Angles, HP_COUNT> r{};
        for (int p = 0; p < HP_COUNT; ++p) {
            // One pass is enough because r[parent] is already final when a child is reached. With
            // only the torso set to -10, the upper arm, forearm and mitten all resolve to -10 and
            // so get relative keys of 0.
            if (given[p] || kHumanParent[p] < 0)
                r[p] = abs[p];
            else
                r[p] = r[kHumanParent[p]];
        }
        return r;
    }
};

// Foot bottom (y, figure frame, no position track) of a leg.
double foot_bottom(double thigh, double shin) {
    // Each bone hangs from the one above, so its drop is its length times the cosine of its
    // absolute angle. At 0 the full length counts, at 60 degrees half of it. The boot is taken as
    // level, and a sideways a3 is not considered.
    return kHipJointY - kThighLength * std::cos(thigh * kDeg) -
           kShinLength * std::cos(shin * kDeg) - kBootHeight;
}

// Lifts or lowers the figure so that the lower foot stands on the ice.
void ground(Pose& p, double lift = 0) {
    // Works on resolved angles, so a shin that was never set follows its thigh here as well. Call
    // it after the last change to thighs or shins, since ty is computed once and does not track
    // later edits.
    const auto r = p.resolved();
    const double left = foot_bottom(r[HP_THIGH_L].a2, r[HP_SHIN_L].a2);
    const double right = foot_bottom(r[HP_THIGH_R].a2, r[HP_SHIN_R].a2);
    // Puts the lower foot at y = -kHipHeight + lift, so the ice lies at -kHipHeight in the figure
    // frame. Taking the minimum makes the lower foot carry the figure while a raised one hangs
    // free. Any ty set earlier is overwritten.
    p.ty = -kHipHeight - std::min(left, right) + lift;
}

// Shoulder position (y, z) in the figure frame for the pose's torso lean.
void shoulder(const Pose& p, double& y, double& z) {
    // Only the torso's a2 counts; its turn a1 and side tilt a3 are left out. A forward lean is
    // negative, so at -30 the sine is -0.5 and the shoulder moves half of kShoulderY forward in z.
    const double t = p.resolved()[HP_TORSO].a2 * kDeg;
    y = p.ty + kWaistY + kShoulderY * std::cos(t);
    z = p.tz - kShoulderY * std::sin(t);
}

// Two-bone reach in the figure's side plane: sets the upper arm, forearm and
// mitten of one side so that the grip comes to (y, z).
void reach(Pose& p, bool right, double ty, double tz, double spread) {
    double sy, sz;
    // Reads the torso lean and the position track, so both must be final before reach is called.
    // Moving either afterwards carries the hand away from its target.
    shoulder(p, sy, sz);
    // The second bone runs past the forearm to the grip, because the mitten is later given the
    // same a2 as the forearm and continues it in a straight line.
    const double l1 = kUpperArmLength, l2 = kForearmLength + kGripDrop;
    double dy = ty - sy, dz = tz - sz;
    double d = std::sqrt(dy * dy + dz * dz);
    // Stopping 2 short of full stretch keeps a slight bend in the elbow, and the lower limit of 20
    // keeps d well away from zero, which the cosine rule below divides by.
    const double dmax = l1 + l2 - 2, dmin = 20;
    if (d > dmax) {
        // A target too far away is pulled in along the same direction, so the arm points at it
        // without touching it. d has to change last, as both scalings still use the old distance.
        dy *= dmax / d, dz *= dmax / d, d = dmax;
    } else if (d < dmin) {
        // A target almost at the shoulder gives no useful direction, so the grip is placed 20
        // straight below instead.
        dy = -dmin, dz = 0, d = dmin;
    }
    // Angles are measured from straight down towards forward, as for the limbs: a target right
    // below gives 0, one level with the shoulder and ahead gives 90 degrees.
    const double base = std::atan2(dz, -dy);
    // Cosine rule for the angle at the shoulder between the upper arm and the line to the target.
    // The clamp keeps acos from returning NaN when rounding or a very near target pushes the value
    // outside -1..1.
    const double c = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0);
    // Subtracting the angle swings the upper arm back from the line to the target, so the elbow
    // bends backwards; adding it would give the mirrored solution with the elbow in front.
    const double upper = base - std::acos(c);
    const double ey = -l1 * std::cos(upper), ez = l1 * std::sin(upper);
    // The forearm angle is taken from the elbow just found to the target, so it is absolute like
    // the upper arm's and can go straight into set().
    const double fore = std::atan2(dz - ez, -(dy - ey));
    const int up = right ? HP_UPPER_ARM_R : HP_UPPER_ARM_L;
    const int lo = right ? HP_FOREARM_R : HP_FOREARM_L;
    const int mi = right ? HP_MITTEN_R : HP_MITTEN_L;
    // The spread is mirrored for the right side so both arms open outwards by the same amount. The
    // reach itself is solved in the side plane only and does not allow for this angle.
    const double a3 = right ? -spread : spread;
    p.set(up, upper / kDeg, a3);
    p.set(lo, fore / kDeg, a3 * 0.5);
    p.set(mi, fore / kDeg, a3 * 0.5);
}

// Arms hanging loosely with a swing.
void arms_hang(Pose& p, double swingL, double swingR, double bend) {
    // The bend is added to the swing because the forearm is absolute: with swing 20 and bend 30 it
    // stands at 50, and its key relative to the upper arm becomes 30.
    p.set(HP_UPPER_ARM_L, swingL, 7);
    p.set(HP_FOREARM_L, swingL + bend, 3);
    p.set(HP_MITTEN_L, swingL + bend, 3);
    p.set(HP_UPPER_ARM_R, swingR, -7);
    p.set(HP_FOREARM_R, swingR + bend, -3);
    p.set(HP_MITTEN_R, swingR + bend, -3);
}

// Where the gear points when shown; hidden gear follows too.
void gear(Pose& p) {
    // These angles are absolute, so the gear keeps its direction however the hand or torso holding
    // it is turned. Changing an arm after this call moves the gear's place but not where it
    // points.
    p.set(HP_AUGER_HAND, 55);
    p.set(HP_AUGER_SHOULDER, -100);
    p.set(HP_AUGER_LEANING, 0, -4);
    p.set(HP_ROD, 35);
    p.set(HP_SCOOP, 60);
    p.set(HP_HEAD, 0);
}

Pose stand(double breath = 0) {
    Pose p;
    // breath runs from 0 to 1 and is kept small: the torso goes from -2 to -3.5 and the elbow bend
    // from 12 to 15.
    p.set(HP_TORSO, -2 - 1.5 * breath);
    arms_hang(p, 0, 2, 12 + 3 * breath);
    p.set(HP_THIGH_L, 0, 3);
    p.set(HP_THIGH_R, 0, -3);
    p.set(HP_SHIN_L, 0, 0);
    p.set(HP_SHIN_R, 0, 0);
    gear(p);
    ground(p);
    return p;
}

// Walking or running at phase f of a stride of two steps (0..0.5 the left
// leg swings forward).
Pose stride(double f, bool run) {
    Pose p;
    // One full turn of w covers both steps. At f = 0.25 the left thigh is at its foremost and the
    // right at its hindmost; at f = 0 and 0.5 the thighs pass each other.
    const double w = 2 * kPi * f;
    const double amp = run ? 34 : 24, knee = run ? 70 : 40;
    const double s = std::sin(w), c = std::cos(w);
    const double thighL = amp * s, thighR = -amp * s;
    p.set(HP_THIGH_L, thighL, 2);
    p.set(HP_THIGH_R, thighR, -2);
    // A knee folds only while its own thigh is moving forward, which is when the cosine has that
    // leg's sign. Walking at f = 0 the left shin is at 0 - 40 - 6 = -46 and clears the ice; at f =
    // 0.25 it is at 24 - 6 = 18, nearly straight.
    p.set(HP_SHIN_L, thighL - knee * std::max(0.0, c) - 6);
    p.set(HP_SHIN_R, thighR - knee * std::max(0.0, -c) - 6);
    // Set to 0 to keep the soles level; left out, the boots would take over the angle of the
    // shins.
    p.set(HP_BOOT_L, 0);
    p.set(HP_BOOT_R, 0);
    p.set(HP_TORSO, run ? -16 : -4, 0, (run ? 6 : 4) * s);
    // The pelvis turns against the torso, and the arms below swing against the leg of their own
    // side, which gives the gait its counter-movement.
    p.set(HP_PELVIS, 0, 0, -(run ? 5 : 3) * s);
    arms_hang(p, -0.8 * amp * s, 0.8 * amp * s, run ? 60 : 18);
    gear(p);
    // Comes after gear(), which puts the head at 0, so that the tilt for running is the value that
    // stays.
    p.set(HP_HEAD, run ? -4 : 0);
    // The bounce is zero at f = 0, 0.25 and 0.5 and highest at 0.125 and 0.375. Four steps over
    // half a stride sample exactly these points, so a run gets lifts of 0, 10, 0, 10, 0.
    ground(p, run ? 10 * std::abs(std::sin(2 * w)) : 2 * std::abs(std::sin(2 * w)));
    return p;
}

// Bent over the auger, hands at height h (figure frame) on its handle, the
// crank at angle w.
Pose drill(double stage, double w) {
    Pose p;
    // stage runs from 0 to 4 and is not clamped, so a little over 4 simply goes on bending: 4.2
    // gives q = 1.05.
    const double q = stage / 4.0;
    p.set(HP_THIGH_L, 20 + 45 * q, 5);
    p.set(HP_THIGH_R, 14 + 45 * q, -5);
    p.set(HP_SHIN_L, -10 - 30 * q);
    p.set(HP_SHIN_R, -14 - 30 * q);
    p.set(HP_BOOT_L, 0);
    p.set(HP_BOOT_R, 0);
    p.set(HP_TORSO, -(22 + 22 * q), 0, 5 * std::sin(w));
    p.set(HP_HEAD, -(30 + 10 * q) + 20);
    gear(p);
    // Must come before the two reach calls, which need the final height of the shoulders over the
    // bent legs.
    ground(p);
    // kAugerTopBias is counted from the ice, so the hip height is taken off to get into the figure
    // frame. The handle sinks 30 per stage, 120 by stage 4.
    const double h = (kAugerTopBias - kHipHeight) - 30 * stage;
    // The hands travel an ellipse 12 deep and 8 high around the handle, half a turn apart: at w =
    // 0 the right hand is 12 ahead of the middle and the left 12 behind.
    reach(p, true, h + 8 * std::sin(w), kAugerAhead + 12 * std::cos(w), 12);
    reach(p, false, h - 8 * std::sin(w), kAugerAhead - 12 * std::cos(w), 12);
    return p;
}

// Seated on the backpack in front of the hole, the rod at lift r (0..1).
Pose sit(double r, double lean = 0) {
    Pose p;
    // The height is fixed here rather than found by ground(), because the seat and not the feet
    // carries the figure. With the ice at -kHipHeight this puts the figure's origin 95 above it.
    p.ty = 95 - kHipHeight;
    p.tz = 20;
    p.set(HP_THIGH_L, 82, 14);
    p.set(HP_THIGH_R, 82, -14);
    p.set(HP_SHIN_L, 12, 4);
    p.set(HP_SHIN_R, 12, -4);
    p.set(HP_BOOT_L, 0);
    p.set(HP_BOOT_R, 0);
    p.set(HP_TORSO, -22 - lean);
    p.set(HP_HEAD, -35 - lean);
    gear(p);
    // The right arm and the rod follow r linearly with no clamp, and several moves pass more than
    // 1 for a higher lift. r = 1.6 gives a forearm of 62 + 48 = 110 and a rod of 30 + 40 = 70.
    p.set(HP_UPPER_ARM_R, 2 + 14 * r, -10);
    p.set(HP_FOREARM_R, 62 + 30 * r, -4);
    p.set(HP_MITTEN_R, 62 + 30 * r, -4);
    p.set(HP_ROD, 30 + 25 * r);
    p.set(HP_UPPER_ARM_L, 10, 12);
    p.set(HP_FOREARM_L, 70, 6);
    p.set(HP_MITTEN_L, 70, 6);
    return p;
}

// A crouch on the heels.
Pose crouch(double depth) {
    Pose p;
    // depth scales every bend, and ground() below turns the folded legs into a lower body. At 0.5
    // the thighs are at 37.5 and the shins at -27.5.
    p.set(HP_THIGH_L, 75 * depth, 10);
    p.set(HP_THIGH_R, 75 * depth, -10);
    p.set(HP_SHIN_L, -55 * depth);
    p.set(HP_SHIN_R, -55 * depth);
    p.set(HP_BOOT_L, 0);
    p.set(HP_BOOT_R, 0);
    p.set(HP_TORSO, -8 - 14 * depth);
    arms_hang(p, 20 * depth, 20 * depth, 30 + 30 * depth);
    gear(p);
    p.set(HP_HEAD, 0);
    ground(p);
    return p;
}

// Mixes resolved angles and marks every part of the result as given. After a blend no part follows
// its parent any longer, so changing the torso leaves head and arms at their absolute angles. The
// interpolation is plain linear, with t = 0 giving a and t = 1 giving b.
Pose blend(const Pose& a, const Pose& b, double t) {
    Pose p;
    const auto ra = a.resolved(), rb = b.resolved();
    for (int i = 0; i < HP_COUNT; ++i)
        p.set(i, ra[i].a2 + (rb[i].a2 - ra[i].a2) * t, ra[i].a3 + (rb[i].a3 - ra[i].a3) * t,
              ra[i].a1 + (rb[i].a1 - ra[i].a1) * t);
    p.tx = a.tx + (b.tx - a.tx) * t;
    p.ty = a.ty + (b.ty - a.ty) * t;
    p.tz = a.tz + (b.tz - a.tz) * t;
    return p;
}

// Also used for the position track, so keys hold whole degrees and whole length units. Halves
// round away from zero: 3.5 becomes 4 and -3.5 becomes -4.
int16_t deg(double v) {
    return static_cast<int16_t>(std::lround(v));
}

// Times count from the start of the move and have to rise from key to key, the last one being no
// later than the move's length.
struct Key {
    int time;
    Pose pose;
};

// Gear shown in a move; the other gear parts are disabled.
constexpr int kGear[] = {HP_AUGER_HAND, HP_BACKPACK,       HP_AUGER_UPRIGHT, HP_ROD,
                         HP_SCOOP,      HP_AUGER_SHOULDER, HP_AUGER_LEANING};

// next is the number of the move that follows; a move naming itself repeats. shownGear lists what
// stays visible, and whatever else is in kGear is disabled, so new gear has to be added there
// before a move can hide it. For STAND, with two parts shown, five of the seven are disabled.
HierScriptMove make_move(int number, const char* name, int length, int next,
                         std::vector<int> shownGear, const std::vector<Key>& keys) {
    HierScriptMove m;
    m.number = number;
    m.name = name;
    m.length = length;
    m.next = next;
    for (int g : kGear)
        if (std::find(shownGear.begin(), shownGear.end(), g) == shownGear.end())
            m.disabled.push_back(g);
    std::sort(m.disabled.begin(), m.disabled.end());
    // Runs one past the last part on purpose: slot number HP_COUNT carries the position track
    // instead of angles.
    for (int part = 0; part <= HP_COUNT; ++part) {
        std::vector<HierScriptKey> slot;
        for (const Key& k : keys) {
            HierScriptKey key;
            key.time = static_cast<int16_t>(k.time);
            if (part == HP_COUNT) {
                key.v1 = deg(k.pose.tx), key.v2 = deg(k.pose.ty), key.v3 = deg(k.pose.tz);
            } else {
                // Turns absolute angles back into what the joint itself adds. A thigh at 24 and a
                // shin at 18 give the shin a key of -6. Each difference is rounded by itself, so
                // small errors may add up along a limb.
                const auto r = k.pose.resolved();
                const int parent = kHumanParent[part];
                const Angles base = parent < 0 ? Angles{} : r[parent];
                key.v1 = deg(r[part].a1 - base.a1);
                key.v2 = deg(r[part].a2 - base.a2);
                key.v3 = deg(r[part].a3 - base.a3);
            }
            slot.push_back(key);
        }
        // The last key always reaches the move's end.
        if (!slot.empty() && slot.back().time < length)
            slot.back().time = static_cast<int16_t>(length);
        m.slots.emplace_back(part, slot);
    }
    return m;
}

// Keys at even steps over a move from a pose function of 0..1.
template <class F> std::vector<Key> sampled(int length, int steps, F f) {
    // Makes steps + 1 keys, both ends included, so steps must be at least 1. Multiplying before
    // dividing spreads the times evenly: 330 in 4 steps gives 0, 82, 165, 247, 330.
    std::vector<Key> keys;
    for (int i = 0; i <= steps; ++i)
        keys.push_back({length * i / steps, f(double(i) / steps)});
    return keys;
}

std::vector<Key> two(int length, const Pose& a, const Pose& b) {
    return {{0, a}, {length, b}};
}

// A negative mid stands for half the length; any other value is taken as the time of the middle
// key and should lie between 0 and length.
std::vector<Key> three(int length, const Pose& a, const Pose& b, const Pose& c, int mid = -1) {
    return {{0, a}, {mid < 0 ? length / 2 : mid, b}, {length, c}};
}

} // namespace

// The moves are added in number order without gaps, so a move's place in the list equals its
// number; keep that when inserting. Consecutive moves mostly share a pose at the seam, so changing
// a first or last key usually means changing its neighbour too.
std::vector<HierScriptMove> human_moves() {
    // Walking and standing the auger rides on the shoulder; in hand while it
    // is taken down or picked up.
    const std::vector<int> carry = {HP_AUGER_SHOULDER, HP_BACKPACK};
    const std::vector<int> hand = {HP_AUGER_HAND, HP_BACKPACK};
    const std::vector<int> upright = {HP_AUGER_UPRIGHT, HP_BACKPACK};
    const std::vector<int> back = {HP_BACKPACK};
    const std::vector<int> rod = {HP_ROD};
    const std::vector<int> lean = {HP_AUGER_LEANING, HP_BACKPACK};
    const std::vector<int> none = {};

    const Pose standing = stand(0);
    // The bounds are captured by value, because the returned function outlives the call that made
    // it. t from 0 to 1 is mapped onto the wanted piece of the stride.
    auto walk = [](double from, double to) {
        return [from, to](double t) { return stride(from + (to - from) * t, false); };
    };
    auto run = [](double from, double to) {
        return [from, to](double t) { return stride(from + (to - from) * t, true); };
    };
    // The crank makes exactly one full turn per move whatever the stages do, so the last key
    // matches the first in hand position and the turning moves can repeat without a jump.
    auto drilling = [](double s0, double s1) {
        return [s0, s1](double t) { return drill(s0 + (s1 - s0) * t, 2 * kPi * t); };
    };
    // The auger upright in front: hands on its top, tilted by tilt degrees.
    auto hold_upright = [](double tilt, double bendOver) {
        // Only the body of this blend is kept. The arms are solved again below, since mixed arm
        // angles would not keep both hands on the auger once the shoulders have moved.
        Pose p = drill(0, kPi / 2);
        Pose s = stand();
        p = blend(s, p, bendOver);
        // Tilting the auger moves its top, so the target moves with it: a tilt of -30 puts the
        // hands 36 further ahead. Both hands aim at the same point and differ only in their
        // outward spread.
        reach(p, true, kAugerTopBias - kHipHeight - 4, kAugerAhead - tilt * 1.2, 12);
        reach(p, false, kAugerTopBias - kHipHeight - 4, kAugerAhead - tilt * 1.2, 12);
        p.set(HP_AUGER_UPRIGHT, tilt);
        return p;
    };
    const Pose seated = sit(0);
    const Pose crouched = crouch(1.0);

    std::vector<HierScriptMove> m;
    m.push_back(make_move(0, "WALK_STEP_0", 420, 1, carry, sampled(420, 4, walk(0.0, 0.5))));
    m.push_back(make_move(1, "WALK_STEP_1", 420, 0, carry, sampled(420, 4, walk(0.5, 1.0))));
    {
        // Starts as the second step, then the first two keys are drawn towards standing. The last
        // three keys stay as they were, so the move ends at phase 1.0, which is where WALK_STEP_0
        // begins.
        std::vector<Key> k = sampled(420, 4, walk(0.5, 1.0));
        k[0].pose = standing;
        k[1].pose = blend(standing, k[1].pose, 0.5);
        m.push_back(make_move(2, "WALK_START", 420, 0, carry, k));
    }
    {
        // Stops: the leading foot comes down, then the other joins it.
        std::vector<Key> k3 = {{0, stride(0.0, false)},
                               {200, stride(0.2, false)},
                               {350, blend(stride(0.25, false), standing, 0.6)},
                               {480, standing}};
        // Starts at phase 0, the pose in which WALK_STEP_1 ends; WALK_STOP_B starts at 0.5 and
        // belongs after WALK_STEP_0. Swapping them would make the legs jump.
        m.push_back(make_move(3, "WALK_STOP_A", 480, 5, carry, k3));
        std::vector<Key> k4 = {{0, stride(0.5, false)},
                               {200, stride(0.7, false)},
                               {350, blend(stride(0.75, false), standing, 0.6)},
                               {480, standing}};
        m.push_back(make_move(4, "WALK_STOP_B", 480, 5, carry, k4));
    }
    m.push_back(make_move(5, "STAND", 1000, 5, carry, three(1000, standing, stand(1.0), standing)));
    // Drilling: take the auger, set it on the ice, crank it down in five stages.
    m.push_back(make_move(6, "DRILL_PREPARE", 800, 7, hand, [&] {
        // The middle and last keys are the same pose, so the reach is done by half time and then
        // held. The lambda is called on the spot and only keeps these helper poses local.
        Pose a = standing, b = standing;
        b.set(HP_AUGER_HAND, 5);
        b.set(HP_UPPER_ARM_R, 35, -10);
        b.set(HP_FOREARM_R, 70, -4);
        b.set(HP_MITTEN_R, 70, -4);
        b.set(HP_TORSO, -10);
        return three(800, a, b, b);
    }()));
    m.push_back(make_move(
        7, "DRILL_PLACE", 600, 8, upright,
        three(600, hold_upright(-30, 0.3), hold_upright(-10, 0.6), hold_upright(0, 0.8))));
    m.push_back(
        make_move(8, "DRILL_GRIP", 500, 9, upright, two(500, hold_upright(0, 0.8), drill(0, 0))));
    const int turn = 800;
    // Follows itself, and no next in this table leads to a sinking move, so going on to the next
    // stage is not done by the chain. The auger is disabled on the figure from here until
    // HOLE_READY.
    m.push_back(make_move(9, "DRILL_TURN_1", turn, 9, back, sampled(turn, 4, drilling(0, 0))));
    for (int stage = 1; stage <= 4; ++stage) {
        // Pairs of numbers per stage: stage 1 gives moves 10 and 11, stage 4 gives 16 and 17,
        // which fills the gap up to 18. The names count one higher, so moves 10 and 11 are called
        // DRILL_SINK_2 and DRILL_TURN_2.
        const int sink = 8 + 2 * stage, wait = sink + 1;
        const std::string n = std::to_string(stage + 1);
        m.push_back(make_move(sink, ("DRILL_SINK_" + n).c_str(), turn, wait, back,
                              sampled(turn, 4, drilling(stage - 1, stage))));
        m.push_back(make_move(wait, ("DRILL_TURN_" + n).c_str(), turn, wait, back,
                              sampled(turn, 4, drilling(stage, stage))));
    }
    // Lifting the auger: the lake shows it coming up; the figure straightens.
    m.push_back(make_move(18, "DRILL_LIFT_STAY", 500, 19, back,
                          two(500, drill(4, 0), blend(drill(4, 0), standing, 0.5))));
    m.push_back(make_move(19, "HOLE_READY", 700, 20, upright,
                          two(700, hold_upright(0, 0.5), hold_upright(-35, 0.2))));
    {
        // The auger is turned once more beside the hole, on the right.
        Pose side = standing;
        // The last value is the turn a1. The arm parts below repeat the -35 because their angles
        // are absolute; without it their keys would turn the arm back to the front.
        side.set(HP_TORSO, -12, 0, -35);
        side.set(HP_UPPER_ARM_R, 25, -40, -35);
        side.set(HP_FOREARM_R, 60, -20, -35);
        side.set(HP_MITTEN_R, 60, -20, -35);
        Pose side2 = side;
        side2.set(HP_FOREARM_R, 80, -30, -35);
        side2.set(HP_MITTEN_R, 80, -30, -35);
        m.push_back(
            make_move(20, "AUGER_ASIDE", 2200, 21, back,
                      {{0, standing}, {500, side}, {1000, side2}, {1500, side}, {2200, standing}}));
    }
    {
        // Scooping the slush out of the new hole.
        Pose a = crouch(0.5), b = crouch(0.5);
        a.set(HP_TORSO, -35);
        b.set(HP_TORSO, -35);
        a.set(HP_UPPER_ARM_L, 40, 10);
        a.set(HP_FOREARM_L, 70, 5);
        a.set(HP_MITTEN_L, 70, 5);
        a.set(HP_SCOOP, 80);
        b.set(HP_UPPER_ARM_L, 60, 10);
        b.set(HP_FOREARM_L, 100, 5);
        b.set(HP_MITTEN_L, 100, 5);
        // While the forearm rises from 70 to 100 the scoop drops from 80 to 40, so relative to the
        // mitten its key goes from 10 to -60 and the scoop tips over.
        b.set(HP_SCOOP, 40);
        ground(a);
        ground(b);
        m.push_back(make_move(21, "SCOOP_SLUSH", 1200, 22, {HP_BACKPACK, HP_SCOOP},
                              {{0, standing}, {300, a}, {600, b}, {900, a}, {1200, standing}}));
    }
    {
        Pose off = standing;
        off.set(HP_UPPER_ARM_L, -30, 25);
        off.set(HP_UPPER_ARM_R, -30, -25);
        off.set(HP_FOREARM_L, 40, 10);
        off.set(HP_FOREARM_R, 40, -10);
        m.push_back(
            make_move(22, "TAKE_OFF_BACKPACK", 600, 23, back, three(600, standing, off, standing)));
        // The middle key passes through a mix with the deep crouch, so the knees fold on the way
        // down instead of the figure sliding straight from standing to the seat.
        m.push_back(make_move(23, "SIT_DOWN", 700, 24, none,
                              three(700, standing, blend(crouched, seated, 0.4), seated)));
    }
    m.push_back(make_move(
        24, "FISH_JIG", 1600, 24, rod,
        {{0, sit(0)}, {300, sit(0.7)}, {600, sit(0.1)}, {900, sit(0.6)}, {1600, sit(0)}}));
    // Standing up and packing: backpack first, the auger last.
    const Pose half = blend(seated, crouched, 0.6);
    // Ends in the pose half, where PICK_BACKPACK begins. STAND_UP_WITH_FISH ends there too, which
    // lets both ways of getting up share the packing moves that follow.
    m.push_back(make_move(25, "STAND_UP", 700, 26, none, two(700, seated, half)));
    m.push_back(make_move(26, "PICK_BACKPACK", 600, 27, back, two(600, half, crouch(0.6))));
    {
        Pose on = standing;
        on.set(HP_UPPER_ARM_L, -30, 25);
        on.set(HP_UPPER_ARM_R, -30, -25);
        m.push_back(
            make_move(27, "PUT_ON_BACKPACK", 500, 28, back, three(500, crouch(0.6), on, standing)));
    }
    {
        Pose turned = standing;
        turned.set(HP_TORSO, -10, 0, -30);
        turned.set(HP_HEAD, -10, 0, -35);
        m.push_back(make_move(28, "TURN_TO_AUGER", 500, 29, back, two(500, standing, turned)));
        Pose bend = crouch(0.5);
        bend.set(HP_TORSO, -30, 0, -30);
        bend.set(HP_UPPER_ARM_R, 40, -25, -30);
        bend.set(HP_FOREARM_R, 60, -10, -30);
        bend.set(HP_MITTEN_R, 60, -10, -30);
        ground(bend);
        m.push_back(make_move(29, "PICK_AUGER", 600, 5, hand, three(600, turned, bend, standing)));
    }
    m.push_back(make_move(30, "RUN_STEP_0", 330, 31, carry, sampled(330, 4, run(0.0, 0.5))));
    m.push_back(make_move(31, "RUN_STEP_1", 330, 30, carry, sampled(330, 4, run(0.5, 1.0))));
    // Sitting down at a hole that is already there.
    m.push_back(make_move(32, "SIT_AT_HOLE_1", 600, 33, hand, two(600, standing, crouch(0.3))));
    m.push_back(make_move(33, "SIT_AT_HOLE_2", 600, 34, hand, two(600, crouch(0.3), crouch(0.7))));
    // Ends in the seated pose and goes on to FISH_JIG, the same place the long way through
    // drilling arrives at.
    m.push_back(make_move(34, "SIT_AT_HOLE_3", 700, 24, hand, two(700, crouch(0.7), seated)));
    {
        Pose l = standing, r = standing;
        // The head's 45 is absolute and includes the torso's turn of 10, so the neck itself gets a
        // key of 35.
        l.set(HP_HEAD, 0, 0, 45);
        l.set(HP_TORSO, -2, 0, 10);
        r.set(HP_HEAD, 0, 0, -45);
        r.set(HP_TORSO, -2, 0, -10);
        m.push_back(make_move(35, "LOOK_AROUND", 1500, 5, carry,
                              {{0, standing}, {400, l}, {800, l}, {1200, r}, {1500, standing}}));
    }
    // Lifts past 1 raise the rod higher than the normal jig, and the lean of -8 straightens the
    // torso from -22 to -14. It starts and ends at sit(0), so it fits between two rounds of
    // FISH_JIG.
    m.push_back(make_move(36, "FISH_BIG_JIG", 1200, 24, rod,
                          {{0, sit(0)}, {400, sit(1.6, -8)}, {700, sit(1.4, -8)}, {1200, sit(0)}}));
    {
        // Taking the line up hand over hand.
        Pose up = sit(1.5, -10), pull = sit(1.5, -10);
        up.set(HP_UPPER_ARM_L, 60, 10);
        up.set(HP_FOREARM_L, 150, 5);
        up.set(HP_MITTEN_L, 150, 5);
        pull.set(HP_UPPER_ARM_L, 10, 20);
        pull.set(HP_FOREARM_L, 50, 10);
        pull.set(HP_MITTEN_L, 50, 10);
        m.push_back(make_move(37, "TAKE_UP_START", 600, 38, rod, two(600, sit(0), up)));
        // Repeats from up through pull and back to up, moving the left forearm between 150 and 50
        // degrees. TAKE_UP_START must end and TAKE_UP_END begin in up for the loop to be entered
        // and left smoothly.
        m.push_back(make_move(38, "TAKE_UP_PULL", 800, 38, rod, three(800, up, pull, up)));
        Pose lift = sit(1.8, -15);
        lift.set(HP_UPPER_ARM_L, 90, 15);
        lift.set(HP_FOREARM_L, 120, 5);
        lift.set(HP_MITTEN_L, 120, 5);
        Pose look = sit(1.0, 5);
        look.set(HP_UPPER_ARM_L, 40, 10);
        look.set(HP_FOREARM_L, 100, 5);
        look.set(HP_MITTEN_L, 100, 5);
        look.set(HP_HEAD, -20);
        Pose look2 = look;
        look2.set(HP_HEAD, -15, 0, 15);
        m.push_back(make_move(39, "TAKE_UP_END", 700, 40, rod, two(700, up, lift)));
        // Follows itself, so the figure keeps looking at the catch until another move is started.
        // FISH_WATCH starts from the same lift pose and leads back to jigging.
        m.push_back(make_move(40, "FISH_UNHOOK", 1500, 40, rod,
                              {{0, lift}, {500, look}, {1000, look2}, {1500, lift}}));
        m.push_back(make_move(41, "FISH_WATCH", 2400, 24, rod,
                              {{0, lift},
                               {500, sit(0.2, 12)},
                               {1200, sit(0.3, 14)},
                               {1900, sit(0.2, 12)},
                               {2400, sit(0)}}));
    }
    {
        Pose up = standing;
        up.set(HP_UPPER_ARM_L, 160, 20);
        up.set(HP_FOREARM_L, 170, 10);
        up.set(HP_MITTEN_L, 170, 10);
        up.set(HP_TORSO, 6);
        up.set(HP_HEAD, 15);
        m.push_back(make_move(42, "STRETCH", 1400, 5, carry,
                              {{0, standing}, {500, up}, {900, up}, {1400, standing}}));
        // Leaning on the auger planted beside: the left hand on its crank,
        // high enough for the tip to rest on the ice.
        Pose leanPose = standing;
        leanPose.set(HP_TORSO, -6, 4, 10);
        // Has to come after the torso is set, as the arm is solved from the shoulder's place. Only
        // the left arm is changed.
        reach(leanPose, false, kAugerTopBias - kHipHeight - 6, 30, 18);
        Pose lean2 = leanPose;
        lean2.set(HP_HEAD, -5, 0, 20);
        m.push_back(make_move(43, "LEAN_ON_AUGER", 2000, 5, lean,
                              {{0, leanPose}, {700, lean2}, {1400, leanPose}, {2000, leanPose}}));
        Pose stampL = standing, stampR = standing;
        stampL.set(HP_THIGH_L, 30, 3);
        stampL.set(HP_SHIN_L, 5);
        stampR.set(HP_THIGH_R, 30, -3);
        stampR.set(HP_SHIN_R, 5);
        arms_hang(stampL, 30, -20, 60);
        arms_hang(stampR, -20, 30, 60);
        gear(stampL);
        gear(stampR);
        // The raised leg ends higher than the straight one, so the straight leg decides the height
        // and the body does not bob while a foot is lifted.
        ground(stampL);
        ground(stampR);
        m.push_back(make_move(
            44, "STAMP_FEET", 1200, 5, carry,
            {{0, standing}, {300, stampL}, {600, standing}, {900, stampR}, {1200, standing}}));
    }
    m.push_back(make_move(45, "STAND_UP_WITH_FISH", 700, 26, none, two(700, sit(1.0, 5), half)));
    // A second way into the drilling (the same chain as 6 to 8).
    m.push_back(make_move(46, "DRILL_PREPARE_B", 800, 47, hand, two(800, standing, crouch(0.2))));
    m.push_back(make_move(47, "DRILL_PLACE_B", 600, 48, upright,
                          two(600, hold_upright(-25, 0.3), hold_upright(0, 0.8))));
    // Ends in the same pose as DRILL_GRIP and leads to move 9, where both ways into the drilling
    // meet.
    m.push_back(make_move(48, "DRILL_GRIP_B", 500, 9, upright,
                          two(500, hold_upright(0, 0.8), drill(0, 0))));
    // Has the same poses as DRILL_LIFT_STAY but leads by way of HOLE_LEFT to standing, where the
    // other goes on to clearing the hole and sitting down.
    m.push_back(make_move(49, "DRILL_LIFT_LEAVE", 500, 50, back,
                          two(500, drill(4, 0), blend(drill(4, 0), standing, 0.5))));
    m.push_back(make_move(50, "HOLE_LEFT", 700, 5, upright,
                          two(700, hold_upright(0, 0.5), hold_upright(-35, 0.2))));
    // Stage 4.2 presses the handle 6 below its deepest normal place, then the figure rises through
    // stage 2 to a half-straightened stage 0 before HOLE_LEFT takes over.
    m.push_back(make_move(51, "DRILL_HIT_BOTTOM", 2400, 50, back,
                          {{0, drill(4, 0)},
                           {300, drill(4.2, 0.5)},
                           {1500, drill(4, 0.2)},
                           {2000, drill(2, 0)},
                           {2400, blend(drill(0, 0), standing, 0.4)}}));
    {
        // The special characters' pastime: a crouch with a cup from the thermos.
        Pose c = crouch(0.9);
        c.set(HP_UPPER_ARM_L, 20, 15);
        c.set(HP_FOREARM_L, 10, 8);
        c.set(HP_MITTEN_L, 10, 8);
        c.set(HP_AUGER_LEANING, 0, -4);
        Pose c2 = c;
        c2.set(HP_HEAD, 5, 0, 25);
        Pose drink = c;
        drink.set(HP_UPPER_ARM_R, 40, -15);
        // Zero hangs down and 90 points forward, so 160 folds the forearm almost straight up,
        // bringing the hand towards the face.
        drink.set(HP_FOREARM_R, 160, -10);
        drink.set(HP_MITTEN_R, 160, -10);
        drink.set(HP_HEAD, 25);
        m.push_back(make_move(52, "CROUCH_DOWN", 800, 53, carry, two(800, standing, c)));
        m.push_back(make_move(53, "CROUCH", 2000, 53, carry, three(2000, c, c2, c)));
        m.push_back(make_move(54, "CROUCH_DRINK", 1600, 53, carry,
                              {{0, c}, {500, drink}, {1100, drink}, {1600, c}}));
        m.push_back(make_move(55, "CROUCH_UP", 800, 5, carry, two(800, c, standing)));
    }
    return m;
}

// ---- the crow (its own frame: y down, z forward) ----

namespace {

struct CrowPose {
    // Angles are indexed by part and then by axis, and go into the keys as given. Nothing is
    // inherited or subtracted, so a part left out stays at 0 relative to whatever it hangs from.
    double a[CP_COUNT][3] = {};
    double ty = 0;
};

// Needs at least one key, since the last one is read for every slot. Only the height is written to
// the position slot, and disabled names the parts to hide, unlike make_move, which is told what to
// show.
HierScriptMove crow_move(int number, const char* name, int length, int next,
                         const std::vector<std::pair<int, CrowPose>>& keys,
                         std::vector<int> disabled = {}) {
    HierScriptMove m;
    m.number = number;
    m.name = name;
    m.length = length;
    m.next = next;
    m.disabled = disabled;
    for (int part = 0; part <= CP_COUNT; ++part) {
        std::vector<HierScriptKey> slot;
        for (const auto& [time, pose] : keys) {
            HierScriptKey k;
            k.time = static_cast<int16_t>(time);
            if (part == CP_COUNT) {
                k.v2 = deg(pose.ty);
            } else {
                k.v1 = deg(pose.a[part][0]);
                k.v2 = deg(pose.a[part][1]);
                k.v3 = deg(pose.a[part][2]);
            }
            slot.push_back(k);
        }
        if (slot.back().time < length) slot.back().time = static_cast<int16_t>(length);
        m.slots.emplace_back(part, slot);
    }
    return m;
}

// On the ground: wings folded back along the body (wing tips disabled).
CrowPose crow_ground(double head = 0, double legL = 0, double legR = 0) {
    CrowPose p;
    // Left and right wings get opposite signs on the first and third axes, as they are mirror
    // images; legs, head and tail use the second axis with no change of sign.
    p.a[CP_WING_L][0] = -80;
    p.a[CP_WING_L][2] = -10;
    p.a[CP_WING_R][0] = 80;
    p.a[CP_WING_R][2] = 10;
    p.a[CP_HEAD][1] = head;
    p.a[CP_LEG_L][1] = legL;
    p.a[CP_LEG_R][1] = legR;
    p.a[CP_TAIL][1] = -8;
    return p;
}

// In the air: wings spread, beaten to flap (-1 up .. 1 down), legs back.
CrowPose crow_air(double flap, double pitch = 0) {
    CrowPose p;
    p.a[CP_WING_L][2] = 35 * flap;
    p.a[CP_WING_R][2] = -35 * flap;
    p.a[CP_WING_TIP_L][2] = 15 * flap;
    p.a[CP_WING_TIP_R][2] = -15 * flap;
    p.a[CP_LEG_L][1] = 60;
    p.a[CP_LEG_R][1] = 60;
    p.a[CP_BODY][1] = pitch;
    // Takes back the body's pitch so that the head stays steady while the body tilts up or down.
    p.a[CP_HEAD][1] = -pitch;
    return p;
}

} // namespace

std::vector<HierScriptMove> crow_moves() {
    // Passed to the moves made on the ground. The flying moves leave it out, so the wing tips show
    // whenever the wings are spread.
    const std::vector<int> folded = {CP_WING_TIP_L, CP_WING_TIP_R};
    const CrowPose g = crow_ground();
    std::vector<HierScriptMove> m;
    m.push_back(
        crow_move(0, "IDLE", 1200, 0, {{0, g}, {600, crow_ground(-10)}, {1200, g}}, folded));
    {
        CrowPose up = crow_ground(-5, -20, -20);
        // With y pointing down, a negative value lifts the crow off the ground; the positive one
        // in TAKE_OFF makes it duck.
        up.ty = -40;
        m.push_back(crow_move(1, "HOP", 500, 0, {{0, g}, {250, up}, {500, g}}, folded));
    }
    m.push_back(
        crow_move(2, "WALK_START", 300, 3, {{0, g}, {300, crow_ground(10, -25, 15)}}, folded));
    // The legs swap between -25 and 15 every half move. The first and last keys equal the end of
    // WALK_START and the beginning of STOP, so all three join up.
    m.push_back(crow_move(3, "WALK", 400, 3,
                          {{0, crow_ground(10, -25, 15)},
                           {200, crow_ground(0, 15, -25)},
                           {400, crow_ground(10, -25, 15)}},
                          folded));
    {
        CrowPose l = g, r = g;
        l.a[CP_HEAD][0] = 40;
        r.a[CP_HEAD][0] = -40;
        m.push_back(
            crow_move(4, "LOOK", 1500, 0, {{0, g}, {500, l}, {1000, r}, {1500, g}}, folded));
    }
    m.push_back(crow_move(5, "STOP", 500, 0, {{0, crow_ground(10, -25, 15)}, {500, g}}, folded));
    m.push_back(
        crow_move(6, "FLY", 400, 6, {{0, crow_air(-1)}, {200, crow_air(1)}, {400, crow_air(-1)}}));
    m.push_back(crow_move(7, "GLIDE", 1000, 7,
                          {{0, crow_air(-0.1)}, {500, crow_air(0.1)}, {1000, crow_air(-0.1)}}));
    m.push_back(crow_move(
        8, "SINK", 1200, 8,
        {{0, crow_air(-0.6, -10)}, {600, crow_air(-0.4, -10)}, {1200, crow_air(-0.6, -10)}}));
    m.push_back(crow_move(
        9, "DESCEND", 500, 9,
        {{0, crow_air(-0.8, -15)}, {250, crow_air(0.6, -15)}, {500, crow_air(-0.8, -15)}}));
    m.push_back(crow_move(10, "FOLD_WINGS", 400, 0, {{0, crow_ground(0)}, {400, g}}, folded));
    m.push_back(
        crow_move(11, "CLIMB_1", 300, 12,
                  {{0, crow_air(-1, 20)}, {150, crow_air(1, 20)}, {300, crow_air(-1, 20)}}));
    // The pitch eases from 20 in CLIMB_1 to 10 and then 5 here, leading down to the level flight
    // of FLY that comes next.
    m.push_back(crow_move(12, "CLIMB_2", 300, 6,
                          {{0, crow_air(-1, 10)}, {150, crow_air(1, 10)}, {300, crow_air(-1, 5)}}));
    {
        CrowPose land = crow_air(-0.7, 25);
        land.a[CP_LEG_L][1] = -40;
        land.a[CP_LEG_R][1] = -40;
        m.push_back(
            crow_move(13, "LANDING", 500, 14, {{0, crow_air(0.3, 10)}, {250, land}, {500, land}}));
        CrowPose touch = land;
        touch.a[CP_LEG_L][1] = 0;
        touch.a[CP_LEG_R][1] = 0;
        touch.a[CP_BODY][1] = 0;
        m.push_back(crow_move(14, "TOUCHDOWN", 400, 0, {{0, land}, {200, touch}, {400, touch}}));
    }
    {
        CrowPose down = crow_ground(55);
        down.a[CP_BODY][1] = 20;
        down.a[CP_TAIL][1] = -25;
        // Dips twice, at 200 and 500, with the head only partly raised to 20 in between.
        m.push_back(crow_move(15, "PECK", 900, 0,
                              {{0, g}, {200, down}, {350, crow_ground(20)}, {500, down}, {900, g}},
                              folded));
    }
    {
        CrowPose crouchPose = crow_ground(-10, 30, 30);
        crouchPose.ty = 15;
        m.push_back(crow_move(16, "TAKE_OFF", 400, 11,
                              {{0, crouchPose}, {200, crow_air(-1, 25)}, {400, crow_air(1, 25)}}));
    }
    m.push_back(
        crow_move(17, "FLUTTER", 300, 17,
                  {{0, crow_air(-0.8, 5)}, {150, crow_air(0.8, 5)}, {300, crow_air(-0.8, 5)}}));
    return m;
}
