#pragma once
// The depth bar beside the hole picture: an up button, a scale whose range
// follows the water depth with a lure marker and a guide line from the top
// of the scale down to it, and a down button. The view places it, sets its
// range and depth every frame and asks it for an input code, which merges
// the buttons, presses and drags on the scale, the mouse wheel and the
// external controller's reel. Main thread only.

#include <cstdint>

class menu;
class sprite;

// Input codes.
constexpr int32_t DEPTH_NOTHING = 0;
constexpr int32_t DEPTH_UP_CLICKED = 1;
constexpr int32_t DEPTH_DOWN_CLICKED = 2;
constexpr int32_t DEPTH_RAISE = 3;
constexpr int32_t DEPTH_LOWER = 4;

constexpr int32_t DEPTH_SCALE_ROWS = 7;
constexpr double DEPTH_RANGE_MIN = 0.1;
// The guide line's colour, RGB565.
constexpr uint16_t DEPTH_GUIDE_COLOUR = 0x86BF;

// The scale row of a range: its frame 1..7 and the scale's pixel length on
// narrow and wide screens; false above the last row's limit.
bool depth_scale_row(double range, int32_t* frame, int32_t* narrowLength, int32_t* wideLength);

class DepthBar {
public:
    DepthBar();
    ~DepthBar();
    DepthBar(const DepthBar&) = delete;
    DepthBar& operator=(const DepthBar&) = delete;

    // (Re)loads the scale for the screen width, places the down button below
    // it and shows the frame of the range.
    void loadScale();
    // At least 0.1 m; picks the scale frame.
    void setRange(double metres);
    int32_t totalHeight() const;
    // The marker's top-left corner; either output may be null.
    void markerPosition(int32_t* x, int32_t* y) const;
    // 0 unless the pointer is on the scale; then 2 above the marker, 1 below
    // it, 0 within 15 pixels of its centre.
    int32_t hitTest() const;
    // The pointer lies on the scale picture (bounds included).
    bool onScale() const;
    // The frame's input code.
    int32_t input();
    void draw();

    sprite* scale = nullptr;
    sprite* marker = nullptr;
    menu* buttons = nullptr; // 0 up, 1 down
    int32_t x = 0, y = 0;
    double range = 10.0;
    double depth = 0.0;
    bool showMarker = true;
    bool wideScale = false; // the scale loaded is the wide screens' one
    int32_t scaleFrame = 5; // 1..7, the scale sprite's frame

private:
    int32_t upWidth() const;
    int32_t upHeight() const;
    int32_t scaleHeight() const;
    int32_t downHeight() const;
    // The scale length of the current frame for the loaded scale.
    int32_t scaleLength() const;
};
