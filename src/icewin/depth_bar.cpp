/*
 * Draws the depth scale with its marker and buttons and turns pointer, wheel and controller input
 * into one code per call. The range picks a row of the scale table, the row gives the sprite frame
 * and the usable pixel length, and markerPosition maps depth onto that length for both drawing and
 * hit testing. The bar never changes the depth itself: the caller acts on the code and sets the
 * new depth.
 */
#include "icewin/depth_bar.h"

#include "core/settings.h"
#include "icewin/external_controller.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"

namespace {

// One scale picture: the largest range it serves and its usable length in pixels for each screen
// width.
struct ScaleRow {
    double limit; // metres
    int32_t narrow, wide;
};
// Limits must rise from row to row, because the first one that fits is taken, and the row number
// plus one is the sprite frame.
constexpr ScaleRow kScaleRows[DEPTH_SCALE_ROWS] = {{1.3, 51, 67},   {2.5, 104, 145}, {5, 158, 224},
                                                   {7, 213, 303},   {10, 268, 382},  {15, 321, 461},
                                                   {1000, 375, 540}};
// A press on the scale this near the marker's centre moves nothing.
constexpr int32_t MARKER_DEAD_ZONE = 15;
// The full range ends this many pixels before the scale length.
constexpr int32_t SCALE_END_GAP = 3;

// One drag for every depth bar: set by a left press on a scale, kept while
// the left button stays down.
bool g_depthDrag = false;

int32_t sprite_width(const sprite* s) {
    return s ? static_cast<int32_t>(s->width * s->scaleX + 0.5f) : 0;
}
int32_t sprite_height(const sprite* s) {
    return s ? static_cast<int32_t>(s->height * s->scaleY + 0.5f) : 0;
}

} // namespace

bool depth_scale_row(double range, int32_t* frame, int32_t* narrowLength, int32_t* wideLength) {
    for (int32_t i = 0; i < DEPTH_SCALE_ROWS; ++i) {
        // The tolerance keeps a range that is a rounding error above its limit on the same row:
        // 1.3005 still gives frame 1, 1.31 gives frame 2.
        if (range > kScaleRows[i].limit + 0.001) continue;
        if (frame) *frame = i + 1;
        if (narrowLength) *narrowLength = kScaleRows[i].narrow;
        if (wideLength) *wideLength = kScaleRows[i].wide;
        return true;
    }
    return false;
}

DepthBar::DepthBar() {
    marker = new sprite("gfx\\spr/depthbar/d_lure.spr", true);
    // The menu must exist before loadScale, which places its second item. Up is item 0 and down
    // item 1; the size helpers and input rely on that order.
    buttons = new menu();
    buttons->stepX = buttons->stepY = 0;
    buttons->advanceByHeight = false;
    // Frames of the button files (from 1): normal and disabled 1, active 2,
    // held 3.
    for (const char* path : {"gfx\\spr/depthbar/d_up.spr", "gfx\\spr/depthbar/d_down.spr"})
        buttons->add_item_at(0, 0, spritem::spritem_from_frames(path, 1, 2, 1, 3, MENUITEM_NORMAL));
    loadScale();
}

DepthBar::~DepthBar() {
    delete buttons;
    buttons = nullptr;
    delete scale;
    scale = nullptr;
    delete marker;
    marker = nullptr;
}

int32_t DepthBar::upWidth() const {
    menuitem* up = buttons->get_item(0);
    return up ? up->width() : 0;
}

int32_t DepthBar::upHeight() const {
    menuitem* up = buttons->get_item(0);
    return up ? up->height() : 0;
}

int32_t DepthBar::downHeight() const {
    menuitem* down = buttons->get_item(1);
    return down ? down->height() : 0;
}

int32_t DepthBar::scaleHeight() const {
    return sprite_height(scale);
}

void DepthBar::loadScale() {
    delete scale;
    wideScale = settings_is_wide_1280();
    scale = new sprite(wideScale ? "gfx\\spr/depthbar/d_base2.spr" : "gfx\\spr/depthbar/d_base.spr",
                       true);
    // The down button hangs below the scale, so its place has to be worked out again from the
    // height of the picture just loaded.
    if (menuitem* down = buttons->get_item(1)) {
        down->x = 0;
        down->y = upHeight() + scaleHeight();
        buttons->layoutValid = false;
    }
    // The new sprite does not know the current range yet; this puts the matching frame on it.
    setRange(range);
}

void DepthBar::setRange(double metres) {
    // The comparison of metres with itself is true only for NaN, which becomes the minimum too.
    // This also keeps the division in markerPosition away from zero.
    range = metres < DEPTH_RANGE_MIN || metres != metres ? DEPTH_RANGE_MIN : metres;
    int32_t frame = 0;
    // A range beyond the last row leaves the previous frame in place.
    if (depth_scale_row(range, &frame, nullptr, nullptr)) scaleFrame = frame;
    if (scale && scaleFrame <= scale->frames) scale->currentFrame = scaleFrame;
}

int32_t DepthBar::scaleLength() const {
    // A frame outside 1..7 falls back to the 10 metre row, the same as the default frame 5.
    const ScaleRow& row = kScaleRows[scaleFrame >= 1 && scaleFrame <= 7 ? scaleFrame - 1 : 4];
    return wideScale ? row.wide : row.narrow;
}

int32_t DepthBar::totalHeight() const {
    return scaleHeight() + downHeight() + upHeight();
}

void DepthBar::markerPosition(int32_t* outX, int32_t* outY) const {
    if (outX) *outX = x + upWidth() / 2 - sprite_width(marker) / 2;
    if (outY) {
        // The marker's bottom edge shows the depth. On the narrow 10 metre scale, 5 metres is 0.5
        // * (268 - 3) + 0.5 = 133 pixels below the scale's top.
        const double share = range > 0.0 ? depth / range : 0.0;
        *outY = y + upHeight() +
                static_cast<int32_t>(share * (scaleLength() - SCALE_END_GAP) + 0.5) -
                sprite_height(marker);
    }
}

bool DepthBar::onScale() const {
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    const int32_t top = y + upHeight();
    // The width tested is that of the up button, not of the scale sprite.
    return px >= x && px <= x + upWidth() && py >= top && py <= top + scaleHeight();
}

int32_t DepthBar::hitTest() const {
    if (!onScale()) return 0;
    const int32_t py = ui_pointer_y();
    int32_t markerY = 0;
    markerPosition(nullptr, &markerY);
    const int32_t centre = markerY + sprite_height(marker) / 2;
    // With the centre at 200, a pointer at 184 gives 2, 185 to 215 give 0 and 216 gives 1.
    if (py < centre - MARKER_DEAD_ZONE) return 2;
    if (py > centre + MARKER_DEAD_ZONE) return 1;
    return 0;
}

int32_t DepthBar::input() {
    // Runs first, because the click and press queries below read the menu's state. After that the
    // first source with something to say wins.
    buttons->update();
    if (!ui_left_down()) g_depthDrag = false;
    // A press anywhere on the scale starts the drag, near the marker too:
    // dragging on past the dead zone then moves the lure.
    if (ui_left_pressed() && onScale()) g_depthDrag = true;
    if (ui_left_down() && g_depthDrag) {
        const int32_t h = hitTest();
        if (h == 1) return DEPTH_LOWER;
        if (h == 2) return DEPTH_RAISE;
    }
    // A left click gives a single-step code of its own; holding the right button below repeats the
    // same codes as a drag.
    if (buttons->clicked() == 1)
        return buttons->hovered == 0 ? DEPTH_UP_CLICKED : DEPTH_DOWN_CLICKED;
    if (ui_right_down() && buttons->press_state() == 1) {
        const int under = buttons->item_under_mouse();
        if (under == 0) return DEPTH_RAISE;
        if (under == 1) return DEPTH_LOWER;
    }
    const int32_t wheel = ui_wheel_steps();
    if (wheel < 0) return DEPTH_RAISE;
    if (wheel > 0) return DEPTH_LOWER;
    if (g_externalController && g_externalController->active) {
        // Taking the count empties it, and only its sign is used: a count of 5 lowers once. When
        // an earlier source returns first, the count waits for a later call.
        const int32_t reel = g_externalController->takeReel();
        if (reel > 0) return DEPTH_LOWER;
        if (reel < 0) return DEPTH_RAISE;
    }
    return DEPTH_NOTHING;
}

void DepthBar::draw() {
    const int32_t upW = upWidth(), upH = upHeight(), scaleH = scaleHeight();
    if (scale && scale->visible) scale->draw_scaled(x, y + upH, scale->scaleX, scale->scaleY);
    const ViewportRecord old = g_viewport;
    // Clips the marker and guide line so that they cannot cover the up button; the old viewport
    // must be back before the buttons are drawn.
    set_viewport(x, y + upH + 1, upW, scaleH + upH - 2);
    int32_t mx = 0, my = 0;
    markerPosition(&mx, &my);
    if (showMarker && marker && marker->visible) marker->draw(mx, my);
    // Near the surface the marker's top lies above the scale, and there is no line to draw.
    if (my - 1 >= y + upH)
        draw_line_rgb565(x + upW / 2, y + upH, x + upW / 2, my - 1, DEPTH_GUIDE_COLOUR);
    set_viewport(old.x, old.y, old.width, old.height);
    buttons->draw(x, y);
}
