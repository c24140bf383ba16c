#pragma once
// The 3D rod of the ice-hole view: the blank (base model), the reel and a
// bending tip of ten segments, for one of the eight rod types. The tip
// bends along y = -gain x^2, the gain following the load on the rod and the
// tip's tension. In normal detail base, reel and tip are merged into one
// mesh; in high detail every piece is drawn with its own transform. The
// model reports the tip end, the tip guide and the base point on the screen
// for the fishing line.
//
// Rod units: the rod's butt at the origin, the blank along -z, y down.

#include <cstdint>

class obj_3d;
class camera;

constexpr int32_t ROD_TYPE_COUNT = 8;
constexpr int32_t ROD_TIP_SEGMENTS = 10;
constexpr int32_t ROD_ASSEMBLED_VERTICES = 2000;
constexpr int32_t ROD_TIP_VERTICES = 4000;
constexpr int32_t ROD_TIP_FLEXIBLE = 1; // film or spring, tension set by the player
constexpr int32_t ROD_TIP_STIFF = 2;    // tension fixed at 100

struct RodPoint {
    int32_t x = 0, y = 0, z = 0;
};

class RodTip {
public:
    // Loads the tip base and the ten segment models of the rod type (types
    // outside 0..7 get the film tip), scaled by the type's factors.
    explicit RodTip(int32_t rodType);
    ~RodTip();
    RodTip(const RodTip&) = delete;
    RodTip& operator=(const RodTip&) = delete;

    // The joint angles and positions of the segments for the gain.
    void computeBend();
    // Reassembles the tip mesh from the joints (normal detail).
    void rebuild();
    // The pieces' own transforms (high detail): per piece the matrix from
    // its model to tip units.
    void placePieces();
    // The tip end in the tip mesh: the explicit index, else its last vertex.
    int32_t tipVertex() const;

    double preload = 0.0;
    int32_t tension = 50;
    int32_t firstBendingSegment = 1;
    double capMin = 0.0, capMax = 0.0;
    double gain = 0.0;
    int32_t jerkPeriod = 0; // ms
    int32_t baseVertexCount = 0;
    int32_t tipVertexCount = 0;
    obj_3d* baseModel = nullptr;
    obj_3d* mesh = nullptr; // the assembled tip
    int32_t kind = ROD_TIP_FLEXIBLE;
    char basePath[256] = {};
    char segmentPaths[ROD_TIP_SEGMENTS][256] = {};
    int32_t segmentCount = ROD_TIP_SEGMENTS;
    int32_t segmentLength[ROD_TIP_SEGMENTS] = {};
    double segmentScale[ROD_TIP_SEGMENTS][3] = {};
    double baseScale[3] = {1.0, 1.0, 1.0};
    RodPoint forwardAnchor;
    RodPoint backwardAnchor;
    int32_t explicitTipEnd = -1;
    int32_t explicitTipGuide = -1;
    obj_3d* segments[ROD_TIP_SEGMENTS] = {};
    RodPoint joints[ROD_TIP_SEGMENTS];          // (u along, v across, w)
    int32_t jointAngles[ROD_TIP_SEGMENTS] = {}; // degrees; -180 straight
    // The pieces' transforms to tip units, set by placePieces.
    float baseMatrix[16] = {};
    float segmentMatrices[ROD_TIP_SEGMENTS][16] = {};
    uint8_t separatePieces = 0;
    double scaleValue = 1.0;

private:
    // Where segment i sits in tip units and its tilt (degrees).
    void segmentPlacement(int32_t i, RodPoint* at, int32_t* tilt) const;
};

class RodModel {
public:
    // The type's models and values, then one bend with load 0.
    explicit RodModel(int32_t rodType);
    ~RodModel();
    RodModel(const RodModel&) = delete;
    RodModel& operator=(const RodModel&) = delete;

    // 100 for a stiff tip, else t within 0..100.
    void setTipTension(int32_t t);
    // Bends the tip for the load and reassembles; the full-bend ratio
    // min(load, limit) / limit.
    double bend(double load);
    // Reassembles the merged mesh (in high detail only places the reel) and
    // finds the three point indices.
    void rebuild();
    // The reel handle angle in degrees and the reel's rotation from it.
    void setReelAngle(int32_t a);
    // Screen pixels of the last placement; (0, 0) for an unknown point.
    void screenPoints(RodPoint* tipEnd, RodPoint* tipGuide, RodPoint* basePoint) const;
    // The tip end in world units of the last placement; false when unknown.
    bool tipEndWorld(double out[3]) const;
    // The point the jig motion is measured at.
    void jigPoint(RodPoint* out) const;
    // The bite pull factor of a fish of that weight (grams).
    double weightFactor(int32_t weight) const;
    void setSeparatePieces(int32_t flag);
    void setLowDetailScale();
    // Every piece takes the camera.
    void setCamera(camera* view);
    // Pass 1 places every piece without drawing (so the screen points follow
    // this frame), pass 0 draws lit. Angles in degrees.
    void draw(int32_t x, int32_t y, int32_t z, const int32_t* light, int32_t pass, double a,
              double b, double c);

    int32_t type = 0;
    RodTip* tip = nullptr;
    obj_3d* baseModel = nullptr;
    obj_3d* reelModel = nullptr;
    obj_3d* assembled = nullptr;
    RodPoint reelPosition;
    RodPoint tipPosition;
    int32_t lineColour[3] = {};
    char basePath[256] = {};
    char reelPath[256] = {};
    int32_t reelHandleAngle = 0;
    int32_t reelAngles[3] = {};
    int32_t tipEndIndex = -1;
    int32_t tipGuideIndex = -1;
    int32_t basePointIndex = -1;
    uint8_t separatePieces = 0;

private:
    // Where a point index of the assembled mesh lies in high detail: the
    // piece and its vertex.
    bool pieceOfIndex(int32_t index, const obj_3d** piece, int32_t* vertex) const;
    void placeReel();
    void projectPoint(int32_t index, RodPoint* out) const;
    void drawPiece(obj_3d* piece, const float* extra, int32_t x, int32_t y, int32_t z,
                   const int32_t* light, int32_t pass, double a, double b, double c);

    bool renderDirty = true;
    float reelMatrix[16] = {};
    // Tip units to rod units: the tip position and the scale.
    float tipMatrix[16] = {};
    // Per tip piece: its model to rod units (high detail).
    float pieceMatrices[ROD_TIP_SEGMENTS + 1][16] = {};
};
