#pragma once
// The hole and the water under it as the ice-hole view shows them: the
// view zones of a hole (upper, middle, bottom) and the depth the view looks
// at in each, the depths kept for the hole under the player, where the
// depth bar and the hole picture sit, and the framed hole picture with the
// ice rim by screen class, hole size and ice kind. Depths are whole
// centimetres, positions logical screen pixels. Main thread only.

#include <cstdint>

class TextureWrapper;

constexpr int32_t VIEW_ZONE_UPPER = 0;
constexpr int32_t VIEW_ZONE_MIDDLE = 1;
constexpr int32_t VIEW_ZONE_BOTTOM = 2;

// The zone a view depth lies in for a hole of that depth.
int32_t ice_win_view_zone(int32_t holeDepth, int32_t viewDepth);
// The depth the view looks at in a zone of the hole.
int32_t ice_win_zone_view_depth(int32_t holeDepth, int32_t zone);

// Screen classes: 0 small (below 1280 pixels wide), 1 large, 2 full HD
// (from 1920); the frame border is 6, 10 or 15 pixels.
int32_t ice_win_screen_class(int32_t screenWidth);
int32_t ice_win_frame_border(int32_t screenWidth);

// The depths of the view for the hole under the player.
struct HoleDepths {
    // A new hole of that depth (negative keeps the last one): the lure at
    // the surface, the view depth of the current zone and the zone
    // corrected for the hole.
    void resetForHole(int32_t depth);
    void setViewDepth(int32_t depth);
    int32_t zoneUp(int32_t z) const;
    int32_t zoneDown(int32_t z) const;
    // The depth bar's range in metres.
    double barRange() const { return holeDepth * 0.01; }

    int32_t holeDepth = 200;
    int32_t viewDepth = 0;
    int32_t zone = VIEW_ZONE_BOTTOM;
    int32_t lureDepth = 0;
};

// Where the depth bar stands: right of the view's third on large screens,
// vertically centred in the view; at (5, y) with leftEdge; (5, 39) on small
// screens. barWidth and barHeight are the bar's size.
void ice_win_depth_bar_position(int32_t screenWidth, int32_t sideOffset, int32_t barWidth,
                                int32_t barHeight, int32_t viewTop, int32_t viewHeight,
                                bool leftEdge, int32_t* x, int32_t* y);

// The pictures of the framed hole for one screen class, ice kind and both
// hole sizes, read through the surface cache. Missing files leave their
// slots empty and draw nothing.
class HolePictures {
public:
    HolePictures() = default;
    ~HolePictures();
    HolePictures(const HolePictures&) = delete;
    HolePictures& operator=(const HolePictures&) = delete;

    // Loads the set for the screen width and ice kind (0 normal, 1
    // slippery); the borders only when the width changed. The view's size
    // follows from the borders.
    void load(int32_t screenWidth, int32_t iceKind);
    void release();

    // The view's top-left corner on screen.
    static int32_t viewLeft(int32_t screenWidth, int32_t sideOffset);
    static int32_t viewTop(int32_t screenWidth);

    // The frame and the hole picture inside it (hole size 0 the 4-inch, 1
    // the 6-inch hole) with the view's corner at (ox, oy).
    void drawFrame(int32_t ox, int32_t oy, int32_t holeSize) const;
    // The hole's water on screen as drawFrame lays the hole picture at the
    // view's corner (ox, oy): an ellipse of centre (cx, cy) and half axes
    // rx, ry, in the upper part of the picture. False without the picture.
    bool waterDisc(int32_t ox, int32_t oy, int32_t holeSize, double* cx, double* cy, double* rx,
                   double* ry) const;
    // The ice rim round the hole.
    void drawIce(int32_t ox, int32_t oy, int32_t holeSize) const;
    // The hole picture in the side area left of the depth bar standing at
    // barX (wide screens), for the view's top at oy: centred left of the bar
    // and vertically in the view, shrunk with its proportions kept where the
    // area is narrower than the picture, a frame border clear of the
    // screen's edge and of the bar. False without the picture or the room.
    bool sidePictureRect(int32_t barX, int32_t oy, int32_t holeSize, int32_t* x, int32_t* y,
                         int32_t* w, int32_t* h) const;
    // That rectangle's corner; (0, 0) without it.
    void holePictureOrigin(int32_t barX, int32_t oy, int32_t holeSize, int32_t* x,
                           int32_t* y) const;
    void drawHolePicture(int32_t barX, int32_t oy, int32_t holeSize) const;

    int32_t screenWidth = 0; // at the last border load
    int32_t iceKind = -1;
    int32_t viewWidth = 0, viewHeight = 0;
    // Small screens: four quarters of the hole and two ice pictures per
    // hole size. Wide screens: the hole picture and its ice rim (mask).
    TextureWrapper* inner[2][4] = {};
    TextureWrapper* ice[2][2] = {};
    TextureWrapper* hole[2] = {};
    TextureWrapper* mask[2] = {};
    TextureWrapper* border[4] = {};
    TextureWrapper* chat = nullptr;
};
