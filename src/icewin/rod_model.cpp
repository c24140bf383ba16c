/*
 * Builds a fishing rod from a blank, a reel and a bending tip, and turns a load into the tip's
 * shape. The load enters at RodModel::bend, which derives a gain; RodTip::computeBend then lays
 * the tip segments along a parabola of that gain. Depending on separatePieces, the parts are
 * merged into one mesh or stay apart with a matrix for each. Both ways number the vertices in one
 * order (blank, reel, tip base, tip segments), so the stored indices of tip end, guide and base
 * point hold in either. Tension and reel angle are only stored when set: a new tension needs bend,
 * a new reel angle rebuild or bend.
 */
#include "icewin/rod_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "render/matrix.h"
#include "render/obj_3d.h"

namespace {

// One row per rod type, the type being the row index. The positions are in the blank's own units
// and are where the reel and the tip are moved to before they join it.
struct RodTypeValues {
    const char* base;
    const char* reel;
    RodPoint reelPosition, tipPosition;
    int32_t lineColour[3];
};

// A rod type above the table is clamped to the last row and one below it to row 0. Both of those
// rows use tip row 0, which is also what tip_values answers for a type out of range, so blank and
// tip still match.
const RodTypeValues kRodTypes[ROD_TYPE_COUNT] = {
    {"gfx\\obj/rods/rod_1.obj",
     "gfx\\obj/rods/reel_1.obj",
     {20, 48, -860},
     {20, 48, -1324},
     {206, 255, 195}},
    {"gfx\\obj/rods/rod_2.obj",
     "gfx\\obj/rods/reel_2.obj",
     {50, 90, -1010},
     {-12, 24, -1660},
     {0, 190, 197}},
    {"gfx\\obj/rods/rod_3.obj",
     "gfx\\obj/rods/reel_3.obj",
     {0, 116, -1134},
     {-12, 24, -1879},
     {80, 80, 80}},
    {"gfx\\obj/rods/rod_4.obj",
     "gfx\\obj/rods/reel_4.obj",
     {170, 200, -1034},
     {-12, 24, -2500},
     {60, 60, 60}},
    {"gfx\\obj/rods/High/rod_6_base.obj",
     "gfx\\obj/rods/High/rod_6_reel_line.obj",
     {0, 90, -1010},
     {-12, 60, -1660},
     {0, 190, 197}},
    {"gfx\\obj/rods/high/rod_5_base.obj",
     "gfx\\obj/rods/high/rod_5_reel_line.obj",
     {0, 0, -1133},
     {-20, 0, -1990},
     {80, 80, 80}},
    {"gfx\\obj/rods/high/rod_7_base.obj",
     "gfx\\obj/rods/high/rod_7_reel_line.obj",
     {130, 200, -1034},
     {-12, 24, -2500},
     {60, 60, 60}},
    {"gfx\\obj/rods/high/rod_8_base.obj",
     "gfx\\obj/rods/high/rod_8_reel.obj",
     {20, 48, -841},
     {20, 48, -1324},
     {206, 255, 195}},
};

// The segment scales of a tip family: segment 0, segments 1..8 (by a rule
// of the index) and segment 9.
enum class MiddleScale { Same, Stiff3, Stiff4, Shrinking5 };

// One tip family. Several rod types may share a row, so what differs between such types, like the
// preload of types 3 and 6, has to be set in the RodTip constructor.
struct TipValues {
    int32_t kind;
    int32_t jerkPeriod;
    const char* base;
    const char* first;
    const char* middle;
    const char* end;
    // The distance between joints as computeBend steps it. The scales below do not alter it, so a
    // changed lengthwise scale usually needs a new length here too.
    int32_t segmentLength;
    // The load at which the bend stops growing lies between these, moved by the tension. Stiff
    // tips have both equal, which takes the tension out of the sum.
    double capMin, capMax;
    // The bending segments run on from the forward anchor; the straight ones run back from the
    // backward anchor.
    RodPoint forward, backward;
    double baseScale[3];
    double firstScale[3];
    // With a rule other than Same only the third value is read; the zeros in the stiff rows never
    // reach a mesh.
    double middleScale[3];
    double endScale[3];
    MiddleScale middleRule;
};

// clang-format off
const TipValues kTips[] = {
    // film tip of types 0 and 7
    {ROD_TIP_FLEXIBLE, 520, "gfx\\obj/rods/karki_1.obj", "gfx\\obj/rods/filmi_b.obj",
     "gfx\\obj/rods/filmi_m.obj", "gfx\\obj/rods/filmi_f.obj", 88, 4, 15,
     {0, -32, -1352}, {0, -32, -1300},
     {1, 1, 1}, {1.3, 1.0, 1.4}, {1.3, 1.0, 1.4}, {1.3, 1.0, 1.4}, MiddleScale::Same},
    // spring tip of type 1
    {ROD_TIP_FLEXIBLE, 420, "gfx\\obj/rods/karki_2.obj", "gfx\\obj/rods/jousi_b.obj",
     "gfx\\obj/rods/jousi_m.obj", "gfx\\obj/rods/jousi_f.obj", 90, 6, 25,
     {0, -100, -1543}, {0, -100, -1127},
     {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, MiddleScale::Same},
    // stiff tip of type 2
    {ROD_TIP_STIFF, 350, "gfx\\obj/rods/karki_3b.obj", "gfx\\obj/rods/karki_3m.obj",
     "gfx\\obj/rods/karki_3m.obj", "gfx\\obj/rods/karki_3f.obj", 185, 200, 200,
     {0, 0, -150}, {0, 0, -200},
     {1.2, 1.2, 1.0}, {1.2, 1.2, 1.0}, {0, 0, 1.0}, {1.2, 1.2, 1.0}, MiddleScale::Stiff3},
    // stiff tip of types 3 and 6
    {ROD_TIP_STIFF, 320, "gfx\\obj/rods/karki_4b.obj", "gfx\\obj/rods/karki_4m.obj",
     "gfx\\obj/rods/karki_4m.obj", "gfx\\obj/rods/karki_4f.obj", 110, 60, 60,
     {0, 0, -92}, {0, 0, -200},
     {1.2, 1.2, 0.6}, {1.2, 1.2, 0.6}, {0, 0, 0.6}, {0.8, 0.8, 0.6}, MiddleScale::Stiff4},
    // detailed spring tip of type 4
    {ROD_TIP_FLEXIBLE, 420, "gfx\\obj/rods/high/rod_6_tip1.obj",
     "gfx\\obj/rods/high/rod_6_tip_b.obj", "gfx\\obj/rods/high/rod_6_tip_m.obj",
     "gfx\\obj/rods/high/rod_6_tip_f.obj", 90, 6, 25,
     {0, -100, -1543}, {0, -100, -1127},
     {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, MiddleScale::Same},
    // detailed stiff tip of type 5
    {ROD_TIP_STIFF, 350, "gfx\\obj/rods/high/rod_5_tip0.obj",
     "gfx\\obj/rods/high/rod_5_tip1.obj", "gfx\\obj/rods/high/rod_5_tip1.obj",
     "gfx\\obj/rods/high/rod_5_tip2.obj", 175, 200, 200,
     {0, 0, -150}, {0, 0, -200},
     {1, 1, 1}, {1, 1, 0.75}, {0, 0, 0.75}, {1, 1, 1}, MiddleScale::Shrinking5},
};
// clang-format on

// The tip row of each rod type.
constexpr int kTipOfType[ROD_TYPE_COUNT] = {0, 1, 2, 3, 4, 5, 3, 0};

// An out-of-range type gets the film tip, so the returned reference is valid for every input.
const TipValues& tip_values(int32_t rodType) {
    return kTips[kTipOfType[rodType >= 0 && rodType < ROD_TYPE_COUNT ? rodType : 0]];
}

// The across scale c of the stiff tips' middle segments.
double stiff_across(int32_t i) {
    if (i == 1) return 1.2;
    return i <= 5 ? 1.0 : 0.9;
}

void middle_scale(const TipValues& t, int32_t i, double out[3]) {
    out[2] = t.middleScale[2];
    switch (t.middleRule) {
    case MiddleScale::Same:
        out[0] = t.middleScale[0];
        out[1] = t.middleScale[1];
        break;
    case MiddleScale::Stiff3:
        out[0] = out[1] = stiff_across(i);
        break;
    case MiddleScale::Stiff4:
        out[0] = stiff_across(i);
        out[1] = 1.2 - 0.1 * i;
        break;
    case MiddleScale::Shrinking5:
        out[0] = out[1] = std::pow(0.9, i);
        break;
    }
}

// Slightly under half a degree, so that step 180 gives 1.57079628, still below QUARTER_TURN.
// computeBend therefore also tries the segment pointing straight down.
constexpr double HALF_DEGREE = 0.008726646;
constexpr double QUARTER_TURN = 1.570796325;
constexpr double RAD_TO_DEG = 57.29577957855229;

// The target must have room for 256 bytes; a longer path is cut and still ends in a null.
void copy_path(char* out, const char* path) {
    std::snprintf(out, 256, "%s", path);
}

// The caller owns the returned mesh. The scale goes into the mesh once at load, so later
// placements need not repeat it.
obj_3d* load_scaled(const char* path, const double scale[3]) {
    obj_3d* m = obj_3d::obj_3d_from_file(path);
    if (scale[0] != 1.0 || scale[1] != 1.0 || scale[2] != 1.0)
        m->scale(scale[0], scale[1], scale[2]);
    return m;
}

// Only the counts are reset; the buffers stay and are filled again, which lets a mesh be rebuilt
// on every bend.
void empty_mesh(obj_3d* m) {
    m->vertexCount = 0;
    m->faceCount = 0;
}

// The placement of a model turned by the angles (degrees) and moved to the
// point, as obj_3d::place turns it.
void placement_matrix(float* out, const RodPoint& at, double a1, double a2, double a3) {
    // The angles are handed on as fractions of a half turn: 90 degrees goes in as 0.5.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    matrix_copy(out, identity);
    matrix_from_position_angles(out, nullptr, static_cast<float>(at.x), static_cast<float>(at.y),
                                static_cast<float>(at.z), static_cast<float>(a1 / 180.0),
                                static_cast<float>(a2 / 180.0), static_cast<float>(a3 / 180.0),
                                MATRIX_ORDER_YXZ_T);
}

void scale_matrix(float* out, double s) {
    const float f = static_cast<float>(s);
    const float m[16] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, f, 0, 0, 0, 0, 1};
    matrix_copy(out, m);
}

} // namespace

// ---- RodTip ----

RodTip::RodTip(int32_t rodType) {
    // Everything is copied out of the shared row, so one tip's values can change without touching
    // another of the same family.
    const TipValues& t = tip_values(rodType);
    kind = t.kind;
    jerkPeriod = t.jerkPeriod;
    // A share of the load cap that is present even without load. With the cap of 60 it amounts to
    // 9, so these tips droop a little at rest.
    preload = rodType == 3 || rodType == 6 ? 0.15 : 0.0;
    // A stiff tip must stay at 100: that makes the bend start at segment 1 and leaves segment 0
    // out of the piece order.
    tension = kind == ROD_TIP_STIFF ? 100 : 50;
    capMin = t.capMin;
    capMax = t.capMax;
    forwardAnchor = t.forward;
    backwardAnchor = t.backward;
    for (int k = 0; k < 3; ++k)
        baseScale[k] = t.baseScale[k];
    copy_path(basePath, t.base);
    for (int32_t i = 0; i < ROD_TIP_SEGMENTS; ++i) {
        segmentLength[i] = t.segmentLength;
        const char* file = i == 0 ? t.first : i == ROD_TIP_SEGMENTS - 1 ? t.end : t.middle;
        copy_path(segmentPaths[i], file);
        if (i == 0) {
            std::copy(t.firstScale, t.firstScale + 3, segmentScale[i]);
        } else if (i == ROD_TIP_SEGMENTS - 1) {
            std::copy(t.endScale, t.endScale + 3, segmentScale[i]);
        } else {
            middle_scale(t, i, segmentScale[i]);
        }
    }
    baseModel = load_scaled(basePath, baseScale);
    // Taken after loading because the last vertex of the tip base serves as the line guide of a
    // flexible tip.
    baseVertexCount = baseModel->vertexCount;
    for (int32_t i = 0; i < ROD_TIP_SEGMENTS; ++i)
        segments[i] = load_scaled(segmentPaths[i], segmentScale[i]);
    mesh = obj_3d::obj_3d_with_capacity(ROD_TIP_VERTICES);
    mesh->reserve_vertices(ROD_TIP_VERTICES);
}

// The tip owns its base, its segments and the merged mesh.
RodTip::~RodTip() {
    for (obj_3d*& s : segments) {
        delete s;
        s = nullptr;
    }
    delete baseModel;
    baseModel = nullptr;
    delete mesh;
    mesh = nullptr;
}

// Finds the joint and angle of each segment for the current gain and tension. The bending ones are
// chained from the origin, with x along the blank and y falling below zero, each ending on or just
// past the curve y = -gain * x * x. Placing the result is left to rebuild or placePieces.
void RodTip::computeBend() {
    if (kind != ROD_TIP_FLEXIBLE && kind != ROD_TIP_STIFF) return;
    const int32_t n = segmentCount;
    // Lower tension leaves more of the tip straight. With ten segments, tension 100 starts the
    // bend at segment 1, tension 50 at 5 and tension 0 at 9; the clamp keeps at least the end
    // segment bending.
    const int32_t k =
        std::clamp(static_cast<int32_t>((100 - tension) * 0.01 * (n - 2) + 1), 1, n - 1);
    firstBendingSegment = k;
    int32_t X = 0, Y = 0;
    for (int32_t i = k; i < n; ++i) {
        joints[i] = {X, Y, 0};
        const double L = segmentLength[i];
        int32_t x = X, y = Y;
        double h = 0.0;
        bool met = false;
        // Swings the segment down from level in half-degree steps until its end meets the curve.
        // For a film tip of length 88 at gain 0.0075, the first bending segment stops at step 61:
        // x is 75, y is -44 and the curve there is at -42.2. With gain 0 the first step already
        // meets it, so the tip stays straight. If nothing meets, the segment ends up pointing
        // straight down.
        for (int32_t step = 0; (h = step * HALF_DEGREE) < QUARTER_TURN; ++step) {
            x = static_cast<int32_t>(std::cos(h) * L) + X;
            y = Y - static_cast<int32_t>(std::sin(h) * L);
            if (-(gain * x * x) >= y) {
                met = true;
                break;
            }
        }
        // The added half step makes up for the constant being a little short: step 2 is just under
        // 1 degree and would be cut to 0, but with it becomes 1.5 and is cut to 1. Without a
        // meeting, h has already run one step past 90 degrees and is cut to 90.
        jointAngles[i] = static_cast<int32_t>((met ? h + HALF_DEGREE : h) * RAD_TO_DEG);
        // The next segment starts where this one ended; the last has no successor.
        if (i < n - 1) {
            X = static_cast<int32_t>(x + 0.5);
            Y = static_cast<int32_t>(y + 0.5);
        }
    }
    // The part of a flexible tip that does not bend lies straight back
    // along the blank from the backward anchor (turned half round), the
    // segment before the bending ones nearest to the anchor.
    for (int32_t i = k - 1; i >= 0; --i) {
        // The offset is the summed length of the straight segments between this one and the bend.
        // With length 88 and the bend at 5, segment 4 sits at 0, segment 3 at 88 and segment 0 at
        // 352.
        joints[i] = {0, 0, 0};
        for (int32_t j = i + 1; j < k; ++j)
            joints[i].x += segmentLength[j];
        jointAngles[i] = -180;
    }
}

// Turns a joint of the bend plane into a point in tip space. Forward segments go towards negative
// z and straight ones towards positive z, hence the opposite signs of j.x. A film tip's segment 0
// with offset 352 lands at z -1300 + 352 = -948.
void RodTip::segmentPlacement(int32_t i, RodPoint* at, int32_t* tilt) const {
    const RodPoint& j = joints[i];
    if (i < firstBendingSegment) {
        *at = {j.z + backwardAnchor.x, backwardAnchor.y - j.y, j.x + backwardAnchor.z};
    } else {
        *at = {j.z + forwardAnchor.x, forwardAnchor.y - j.y, forwardAnchor.z - j.x};
    }
    *tilt = -jointAngles[i];
}

// The order in which the tip's pieces make up the tip mesh: the tip base,
// then (flexible tips) the straight segments from the one nearest the
// bend back to segment 0, then the bending ones. -1 is the tip base.
namespace {

// Returns the number of entries written, at most one more than there are segments. Merging,
// counting, index lookup and drawing all go through this order, so a change here moves the vertex
// numbers for all of them together. Stiff tips skip the segments before the bend.
int32_t tip_piece_order(const RodTip& tip, int32_t order[ROD_TIP_SEGMENTS + 1]) {
    int32_t n = 0;
    order[n++] = -1;
    if (tip.kind == ROD_TIP_FLEXIBLE)
        for (int32_t i = tip.firstBendingSegment - 1; i >= 0; --i)
            order[n++] = i;
    // The end segment comes last, which is what lets tipVertex take the final vertex as the tip
    // end.
    for (int32_t i = tip.firstBendingSegment; i < tip.segmentCount; ++i)
        order[n++] = i;
    return n;
}

} // namespace

// Merges the placed pieces into one mesh in tip space. It relies on computeBend having set the
// joints and the first bending segment.
void RodTip::rebuild() {
    empty_mesh(mesh);
    int32_t order[ROD_TIP_SEGMENTS + 1];
    const int32_t pieces = tip_piece_order(*this, order);
    for (int32_t p = 0; p < pieces; ++p) {
        obj_3d* piece = order[p] < 0 ? baseModel : segments[order[p]];
        if (order[p] < 0) {
            piece->place(0, 0, 0, 0, 0, 0);
        } else {
            RodPoint at;
            int32_t tilt = 0;
            segmentPlacement(order[p], &at, &tilt);
            piece->place(at.x, at.y, at.z, 0, static_cast<float>(tilt), 0);
        }
        mesh->append_object(piece);
    }
    // Must follow the merging, since tipVertex counts back from it.
    tipVertexCount = mesh->vertexCount;
}

// The counterpart of rebuild for separate pieces: it leaves the meshes alone and works out a
// matrix for each.
void RodTip::placePieces() {
    const RodPoint origin;
    placement_matrix(baseMatrix, origin, 0, 0, 0);
    int32_t count = 0;
    for (int32_t i = 0; i < segmentCount; ++i) {
        RodPoint at;
        int32_t tilt = 0;
        segmentPlacement(i, &at, &tilt);
        placement_matrix(segmentMatrices[i], at, 0, tilt, 0);
    }
    int32_t order[ROD_TIP_SEGMENTS + 1];
    const int32_t pieces = tip_piece_order(*this, order);
    // Counts only the pieces in the order, giving the same total the merged mesh would have, so
    // vertex indices mean the same in both modes.
    for (int32_t p = 0; p < pieces; ++p)
        count += order[p] < 0 ? baseModel->vertexCount : segments[order[p]]->vertexCount;
    tipVertexCount = count;
}

// An explicit index of 0 or more wins over the last vertex.
int32_t RodTip::tipVertex() const {
    if (explicitTipEnd >= 0) return explicitTipEnd;
    return tipVertexCount - 1;
}

// ---- RodModel ----

RodModel::RodModel(int32_t rodType) {
    type = rodType;
    // The clamp protects the table lookup only; type keeps the value given, and jigPoint checks it
    // again.
    const RodTypeValues& v = kRodTypes[std::clamp(rodType, 0, ROD_TYPE_COUNT - 1)];
    copy_path(basePath, v.base);
    copy_path(reelPath, v.reel);
    baseModel = obj_3d::obj_3d_from_file(basePath);
    tip = new RodTip(rodType);
    reelModel = obj_3d::obj_3d_from_file(reelPath);
    assembled = obj_3d::obj_3d_with_capacity(ROD_ASSEMBLED_VERTICES);
    assembled->reserve_vertices(ROD_ASSEMBLED_VERTICES);
    reelPosition = v.reelPosition;
    tipPosition = v.tipPosition;
    for (int k = 0; k < 3; ++k)
        lineColour[k] = v.lineColour[k];
    // Has to come before bend, whose rebuild places the reel by these angles.
    setReelAngle(0);
    tipEndIndex = tipGuideIndex = basePointIndex = -1;
    // Gives the rod its rest shape and replaces the -1 indices. All pieces and both positions must
    // be set by now, because this runs the full rebuild.
    bend(0.0);
}

RodModel::~RodModel() {
    delete baseModel;
    baseModel = nullptr;
    delete tip;
    tip = nullptr;
    delete reelModel;
    reelModel = nullptr;
    delete assembled;
    assembled = nullptr;
}

// Clamped to 0..100 for flexible tips, ignored for stiff ones.
void RodModel::setTipTension(int32_t t) {
    tip->tension = tip->kind == ROD_TIP_STIFF ? 100 : std::clamp(t, 0, 100);
}

// Bends the tip under a load and rebuilds the rod. Returns how far the load has gone towards the
// tip's limit, 0 to 1; the preload shapes the tip but is not part of the answer.
double RodModel::bend(double load) {
    if (!(load > 0.0)) load = 0.0; // a negative or NaN load bends nothing
    const double t = tip->tension, m = tip->capMin, M = tip->capMax, p = tip->preload;
    // For a film tip (4 to 15) the cap is 4 at tension 100, 15 at 50 and 26 at 0.
    const double cap = (100 - t) * 0.02 * (M - m) + m;
    // The gain at full load: 0.0045 at tension 100, 0.0075 at 50 and 0.0105 at 0.
    const double stiffness = (100 - t) * 0.02 * 0.003 + 0.0045;
    const double effective = std::min(p * cap + load, cap);
    // The square makes light loads show little: half the cap gives a quarter of the full gain.
    tip->gain = cap > 0.0 ? (effective / cap) * (effective / cap) * stiffness : 0.0;
    tip->computeBend();
    if (separatePieces)
        tip->placePieces();
    else
        tip->rebuild();
    // Comes after the tip is shaped, as it joins the tip's mesh or counts its vertices.
    rebuild();
    // Independent of the tension: 16.1 for a film tip, so a load of 8 answers about 0.5. A stiff
    // tip's limit is simply its cap.
    const double limit = (M - m) * 1.1 + m;
    return limit > 0.0 ? std::min(load, limit) / limit : 0.0;
}

// Types 0 and 7 turn the reel about the first angle. The others hold that at a half turn and wind
// about the second, types 3 and 6 in the opposite sense.
void RodModel::setReelAngle(int32_t a) {
    reelHandleAngle = a;
    if (type == 0 || type == 7) {
        reelAngles[0] = -a;
        reelAngles[1] = 0;
    } else if (type == 3 || type == 6) {
        reelAngles[0] = 180;
        reelAngles[1] = -a;
    } else {
        reelAngles[0] = 180;
        reelAngles[1] = a;
    }
    reelAngles[2] = 0;
}

void RodModel::placeReel() {
    placement_matrix(reelMatrix, reelPosition, reelAngles[0], reelAngles[1], reelAngles[2]);
}

// Brings the assembled mesh or the piece matrices up to date and then finds the three point
// indices anew, as the vertex counts may have changed.
void RodModel::rebuild() {
    const int32_t baseCount = baseModel->vertexCount;
    const int32_t reelCount = reelModel->vertexCount;
    int32_t total = 0;
    if (separatePieces) {
        placeReel();
        tip->placePieces();
        total = baseCount + reelCount + tip->tipVertexCount;
    } else {
        empty_mesh(assembled);
        baseModel->place(0, 0, 0, 0, 0, 0);
        assembled->append_object(baseModel);
        reelModel->place(reelPosition.x, reelPosition.y, reelPosition.z,
                         static_cast<float>(reelAngles[0]), static_cast<float>(reelAngles[1]),
                         static_cast<float>(reelAngles[2]));
        assembled->append_object(reelModel);
        // The joining order blank, reel, tip must match the offsets used below and in
        // pieceOfIndex.
        tip->mesh->place(tipPosition.x, tipPosition.y, tipPosition.z, 0, 0, 0);
        assembled->append_object(tip->mesh);
        total = assembled->vertexCount;
        // The render data is only marked stale here; several bends between two draws cost one
        // build.
        renderDirty = true;
    }
    // A piece that could not be loaded is empty: the points fall back to
    // the last vertices that exist.
    auto fit = [total](int32_t index) { return std::min(index, total - 1); };
    // A stiff tip has its guide at the tip end. On a flexible one the default is the last vertex
    // of the tip base, which is the first piece of the tip and so needs no further offset.
    const int32_t guideInTip = tip->kind == ROD_TIP_STIFF   ? tip->tipVertex()
                               : tip->explicitTipGuide >= 0 ? tip->explicitTipGuide
                                                            : tip->baseVertexCount - 1;
    tipEndIndex = fit(tip->tipVertex() + baseCount + reelCount);
    tipGuideIndex = fit(baseCount + reelCount + guideInTip);
    basePointIndex = fit(baseCount - 1);
}

// Finds the mesh and local vertex behind an index of the whole rod by taking off the count of each
// piece in turn. With 100 blank and 50 reel vertices, index 155 is vertex 5 of the tip base. On
// false the outputs are left as they were.
bool RodModel::pieceOfIndex(int32_t index, const obj_3d** piece, int32_t* vertex) const {
    const int32_t baseCount = baseModel->vertexCount, reelCount = reelModel->vertexCount;
    if (index < 0) return false;
    if (index < baseCount) {
        *piece = baseModel;
        *vertex = index;
        return true;
    }
    index -= baseCount;
    if (index < reelCount) {
        *piece = reelModel;
        *vertex = index;
        return true;
    }
    index -= reelCount;
    int32_t order[ROD_TIP_SEGMENTS + 1];
    const int32_t pieces = tip_piece_order(*tip, order);
    for (int32_t p = 0; p < pieces; ++p) {
        const obj_3d* m = order[p] < 0 ? tip->baseModel : tip->segments[order[p]];
        if (index < m->vertexCount) {
            *piece = m;
            *vertex = index;
            return true;
        }
        index -= m->vertexCount;
    }
    return false;
}

// The point is zeroed first, so a bad index or a failed projection yields 0, 0. The depth is
// dropped.
void RodModel::projectPoint(int32_t index, RodPoint* out) const {
    if (!out) return;
    *out = {};
    int32_t x = 0, y = 0, z = 0;
    if (separatePieces) {
        const obj_3d* piece = nullptr;
        int32_t vertex = -1;
        if (!pieceOfIndex(index, &piece, &vertex)) return;
        if (!piece->get_vertex_screen_position(vertex, &x, &y, &z)) return;
    } else if (index < 0 || !assembled->get_vertex_screen_position(index, &x, &y, &z)) {
        return;
    }
    *out = {x, y, 0};
}

void RodModel::screenPoints(RodPoint* tipEnd, RodPoint* tipGuide, RodPoint* basePoint) const {
    projectPoint(tipEndIndex, tipEnd);
    projectPoint(tipGuideIndex, tipGuide);
    projectPoint(basePointIndex, basePoint);
}

// Uses the world matrix the piece holds at the time of the call. On false, out is untouched.
bool RodModel::tipEndWorld(double out[3]) const {
    const obj_3d* piece = assembled;
    int32_t vertex = tipEndIndex;
    if (separatePieces && !pieceOfIndex(tipEndIndex, &piece, &vertex)) return false;
    if (!piece || vertex < 0 || vertex >= piece->vertexCount) return false;
    float m[16];
    piece->get_world_matrix(m);
    const double x = piece->vertices[vertex].x, y = piece->vertices[vertex].y,
                 z = piece->vertices[vertex].z;
    // Row-vector convention: the translation stands in elements 12 to 14.
    for (int i = 0; i < 3; ++i)
        out[i] = x * m[i] + y * m[4 + i] + z * m[8 + i] + m[12 + i];
    return true;
}

// Stiff rods are followed at the end of the blank, the others at the tip guide. For an unknown
// type the point is not written.
void RodModel::jigPoint(RodPoint* out) const {
    if (!out || type < 0 || type >= ROD_TYPE_COUNT) return;
    const bool stiff = type == 2 || type == 3 || type == 5 || type == 6;
    projectPoint(stiff ? basePointIndex : tipGuideIndex, out);
}

// On stiff rods the factor grows with the weight: 100 gives 0.5, 200 gives 1 and anything from
// 1000 up gives 5.
double RodModel::weightFactor(int32_t weight) const {
    const bool stiff = type == 2 || type == 3 || type == 5 || type == 6;
    return stiff ? std::min(weight, 1000) * 0.005 : 1.0;
}

void RodModel::setSeparatePieces(int32_t flag) {
    separatePieces = flag ? 1 : 0;
    tip->separatePieces = separatePieces;
    // While the pieces were separate, bends did not touch the merged tip mesh, so it must be
    // brought up to date before it is joined to the rod.
    if (!separatePieces) tip->rebuild();
    rebuild();
}

void RodModel::setLowDetailScale() {
    tip->scaleValue = 0.2;
}

// The tip's merged mesh gets no camera, since it is only copied into the assembled one and not
// drawn itself. The pointer is stored, not owned.
void RodModel::setCamera(camera* view) {
    assembled->viewCamera = view;
    baseModel->viewCamera = view;
    reelModel->viewCamera = view;
    tip->baseModel->viewCamera = view;
    for (obj_3d* s : tip->segments)
        s->viewCamera = view;
}

void RodModel::drawPiece(obj_3d* piece, const float* extra, int32_t x, int32_t y, int32_t z,
                         const int32_t* light, int32_t pass, double a, double b, double c) {
    // Render data is built on first use. If that fails, the piece gets only its transform this
    // time and the build is tried again on the next call.
    if (!piece->renderDataPresent && piece->faceCount > 0) {
        if (piece->build_render_data()) piece->renderDataPresent = 1;
    }
    // Pass 1 loads the world transform without drawing.
    if (pass == 1 || !piece->renderDataPresent) {
        piece->load_world_transform(x, y, z, extra, a, b, c);
        return;
    }
    double direction[3];
    // If no direction can be had from the light, the piece keeps its previous one.
    if (light_direction_normalised(light, direction))
        std::copy(direction, direction + 3, piece->lightDirection);
    piece->draw(x, y, z, extra, a, b, c);
}

void RodModel::draw(int32_t x, int32_t y, int32_t z, const int32_t* light, int32_t pass, double a,
                    double b, double c) {
    const double s = tip->scaleValue;
    float scale[16];
    scale_matrix(scale, s);
    if (!separatePieces) {
        // The old data is released before the new is built, as the mesh has changed shape since.
        if (renderDirty) {
            assembled->release_render_data();
            assembled->renderDataPresent = assembled->build_render_data() ? 1 : 0;
            renderDirty = false;
        }
        drawPiece(assembled, s != 1.0 ? scale : nullptr, x, y, z, light, pass, a, b, c);
        return;
    }
    // Tip units to rod units: at the tip position, then the scale.
    float at[16];
    placement_matrix(at, tipPosition, 0, 0, 0);
    matrix_multiply(tipMatrix, at, scale);
    // Slot 0 holds the tip base and slot i + 1 segment i. The piece's own placement comes first,
    // then the tip's place on the rod and the scale.
    matrix_multiply(pieceMatrices[0], tip->baseMatrix, tipMatrix);
    for (int32_t i = 0; i < tip->segmentCount; ++i)
        matrix_multiply(pieceMatrices[i + 1], tip->segmentMatrices[i], tipMatrix);
    float reel[16];
    matrix_multiply(reel, reelMatrix, scale);
    drawPiece(baseModel, scale, x, y, z, light, pass, a, b, c);
    drawPiece(reelModel, reel, x, y, z, light, pass, a, b, c);
    drawPiece(tip->baseModel, pieceMatrices[0], x, y, z, light, pass, a, b, c);
    int32_t order[ROD_TIP_SEGMENTS + 1];
    const int32_t pieces = tip_piece_order(*tip, order);
    // Starts at 1 because entry 0 is the tip base, drawn just above.
    for (int32_t p = 1; p < pieces; ++p)
        drawPiece(tip->segments[order[p]], pieceMatrices[order[p] + 1], x, y, z, light, pass, a, b,
                  c);
}
