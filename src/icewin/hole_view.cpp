/*
 * Sorts a view depth into one of the zones of a hole, picks a depth to look at for a zone, and
 * loads, places and draws the framed hole picture. HoleDepths keeps its depths and zone in step
 * through the free zone functions. HolePictures owns the textures in its slots: load fills them
 * and stores the screen width and the view's size, and the drawing and measuring methods work from
 * those stored values, so load has to come first. A hole size of 0 picks the first set of pictures
 * and any other value the second.
 */
#include "icewin/hole_view.h"

#include <algorithm>
#include <cstdio>

#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// A texture without a size counts as missing, which also keeps the divisions by its width and
// height in sidePictureRect away from zero.
bool usable(const TextureWrapper* t) {
    return t && t->width() > 0 && t->height() > 0;
}

void draw_whole(const TextureWrapper* t, int32_t x, int32_t y) {
    if (!usable(t)) return;
    // Source and target have the same size, so nothing is scaled. The cast is there because draw
    // is called on a non-const texture.
    const_cast<TextureWrapper*>(t)->draw(0, 0, t->width(), t->height(), x, y, t->width(),
                                         t->height());
}

// The hole's pictures are only drawn: their textures are their one copy.
TextureWrapper* load_picture(const char* name, int alpha) {
    TextureWrapper* t = SurfaceHandler::load(name, nullptr, 0, 0, 16, 1, 1, alpha);
    if (t) t->keep_pixels_in_texture();
    return t;
}

void release_slot(TextureWrapper** slot) {
    // The texture goes back to the handler that loaded it rather than being deleted, and the
    // cleared slot makes a second release do nothing.
    if (*slot) SurfaceHandler::release(*slot);
    *slot = nullptr;
}

} // namespace

// Holes up to 130 have one zone, up to 250 two, deeper ones three. For 200 the limit is (200 - 50)
// / 2 + 50 = 125, so 124 is upper and 125 bottom. For 400 upper reaches to 135, middle to 265, and
// bottom starts at 266.
int32_t ice_win_view_zone(int32_t d, int32_t v) {
    if (d <= 130) return VIEW_ZONE_BOTTOM;
    if (d <= 250) return v < (d - 50) / 2 + 50 ? VIEW_ZONE_UPPER : VIEW_ZONE_BOTTOM;
    if (v <= 135) return VIEW_ZONE_UPPER;
    return v < 2 * d / 3 ? VIEW_ZONE_MIDDLE : VIEW_ZONE_BOTTOM;
}

int32_t ice_win_zone_view_depth(int32_t d, int32_t zone) {
    // This value stands for shallow holes and for a zone number that no case below matches; a hole
    // of 100 gives 90.
    double v = 0.9 * d;
    if (d > 130 && d <= 250) {
        // A hole of 200 gives 70 for upper and 190 for bottom; one of 400 gives 80, 220 and 380.
        // Middle does not exist in this range and is treated as bottom.
        if (zone == VIEW_ZONE_UPPER) v = 0.2 * d + 30;
        if (zone == VIEW_ZONE_MIDDLE || zone == VIEW_ZONE_BOTTOM) v = 0.95 * d;
    } else if (d > 250) {
        if (zone == VIEW_ZONE_UPPER) v = 0.1 * d + 40;
        if (zone == VIEW_ZONE_MIDDLE) v = 0.55 * d;
        if (zone == VIEW_ZONE_BOTTOM) v = 0.95 * d;
    }
    // A small margin keeps products like 0.55 x 400 from truncating below.
    return static_cast<int32_t>(v + 1e-9);
}

int32_t ice_win_screen_class(int32_t w) {
    return w >= 1920 ? 2 : (w >= 1280 ? 1 : 0);
}

int32_t ice_win_frame_border(int32_t w) {
    static constexpr int32_t kBorder[3] = {6, 10, 15};
    return kBorder[ice_win_screen_class(w)];
}

void HoleDepths::resetForHole(int32_t depth) {
    if (depth >= 0) holeDepth = depth;
    lureDepth = 0;
    // The zone is still the one from the last hole here, and the next line corrects it. Coming
    // from the middle zone into a hole of 200, the view depth becomes 190 and the zone then
    // bottom.
    viewDepth = ice_win_zone_view_depth(holeDepth, zone);
    zone = ice_win_view_zone(holeDepth, viewDepth);
}

// The depth is stored as given, without a clamp to the hole, and the zone is derived from it so
// that the two agree.
void HoleDepths::setViewDepth(int32_t depth) {
    viewDepth = depth;
    zone = ice_win_view_zone(holeDepth, depth);
}

// Returns the neighbouring zone without changing the stored one. Between 131 and 250 there is no
// middle, so the step goes straight from bottom to upper; in deeper holes it stops at 0.
int32_t HoleDepths::zoneUp(int32_t z) const {
    if (holeDepth <= 130) return VIEW_ZONE_BOTTOM;
    if (holeDepth > 250) return z > 0 ? z - 1 : 0;
    return z == VIEW_ZONE_BOTTOM ? VIEW_ZONE_UPPER : z;
}

int32_t HoleDepths::zoneDown(int32_t z) const {
    if (holeDepth <= 130) return VIEW_ZONE_BOTTOM;
    if (holeDepth > 250) return z < 2 ? z + 1 : 2;
    return z == VIEW_ZONE_UPPER ? VIEW_ZONE_BOTTOM : z;
}

// On larger screens the bar ends 10 pixels left of the view: at width 1920, offset 0 and a bar 60
// wide, x is 640 - 60 - 10 = 570.
void ice_win_depth_bar_position(int32_t screenWidth, int32_t sideOffset, int32_t barWidth,
                                int32_t barHeight, int32_t viewTop, int32_t viewHeight,
                                bool leftEdge, int32_t* x, int32_t* y) {
    if (ice_win_screen_class(screenWidth) == 0) {
        *x = 5;
        *y = 39;
        return;
    }
    *x = leftEdge ? 5 : screenWidth / 3 + sideOffset - barWidth - 10;
    *y = (viewHeight - barHeight) / 2 + viewTop;
}

HolePictures::~HolePictures() {
    release();
}

void HolePictures::release() {
    for (auto& set : inner)
        for (TextureWrapper*& t : set)
            release_slot(&t);
    for (auto& set : ice)
        for (TextureWrapper*& t : set)
            release_slot(&t);
    for (int i = 0; i < 2; ++i) {
        release_slot(&hole[i]);
        release_slot(&mask[i]);
    }
    for (TextureWrapper*& t : border)
        release_slot(&t);
    release_slot(&chat);
    // A width of 0 differs from any real one, so the next load reads the borders again as well.
    screenWidth = 0;
    iceKind = -1;
}

// Has to agree with IceWin::viewLeft, which applies the same rule to its own side offset. At 1920
// with an offset of -80 the view starts at 560.
int32_t HolePictures::viewLeft(int32_t w, int32_t sideOffset) {
    return w >= 1280 ? w / 3 + sideOffset : 46;
}

int32_t HolePictures::viewTop(int32_t w) {
    return w >= 1280 ? 114 : 80;
}

void HolePictures::load(int32_t width, int32_t kind) {
    // Both the small-screen and the wide-screen slots are emptied, because a change of screen
    // class fills the other group and would leave the old one behind.
    for (int s = 0; s < 2; ++s) {
        for (TextureWrapper*& t : inner[s])
            release_slot(&t);
        for (TextureWrapper*& t : ice[s])
            release_slot(&t);
        release_slot(&hole[s]);
        release_slot(&mask[s]);
    }
    iceKind = kind;
    const int32_t cls = ice_win_screen_class(width);
    const char* folder = cls == 2 ? "hd" : "hires";
    char name[128];
    if (cls > 0) {
        // Both hole sizes are loaded together, so a change of size needs no new load.
        for (int s = 0; s < 2; ++s) {
            const int inch = s == 0 ? 4 : 6;
            std::snprintf(name, sizeof name, "gfx\\pic/icewin/%s/innerb_%s_%d.pcx", folder,
                          kind == 1 ? "slippery" : "normal", inch);
            hole[s] = load_picture(name, 0);
            std::snprintf(name, sizeof name, "gfx\\pic/icewin/%s/Mask%d.pcx", folder, inch);
            mask[s] = load_picture(name, 1);
        }
    } else {
        for (int s = 0; s < 2; ++s) {
            const char* base =
                s == 0 ? (kind == 1 ? "gfx\\pic/icewin/mirror/" : "gfx\\pic/icewin/")
                       : (kind == 1 ? "gfx\\pic/icewin/6inch/mirror/" : "gfx\\pic/icewin/6inch/");
            for (int i = 0; i < 4; ++i) {
                std::snprintf(name, sizeof name, "%sinner%d.pcx", base, i + 1);
                inner[s][i] = load_picture(name, 0);
            }
            for (int i = 0; i < 2; ++i) {
                std::snprintf(name, sizeof name, "%sicespr%d.pcx", base, i + 1);
                ice[s][i] = load_picture(name, 1);
            }
        }
    }
    // The borders do not depend on the ice kind, so with the same width they and the view's size
    // stay as they are.
    if (width == screenWidth) return;
    screenWidth = width;
    for (TextureWrapper*& t : border)
        release_slot(&t);
    release_slot(&chat);
    for (int i = 0; i < 4; ++i) {
        if (cls > 0)
            std::snprintf(name, sizeof name, "gfx\\pic/icewin/%s/border%d.pcx", folder, i + 1);
        else
            std::snprintf(name, sizeof name, "gfx\\pic/icewin/border%d.pcx", i + 1);
        border[i] = load_picture(name, 1);
    }
    if (cls > 0) chat = load_picture("gfx\\pic/icewin/hires/chat.pcx", 1);
    viewWidth = usable(border[0]) ? border[0]->width() : 0;
    viewHeight = 0;
    // Top, right and bottom strips add up to the height; the left strip, border 3, runs beside the
    // right one and is not counted. A missing strip adds nothing.
    for (int i = 0; i < 3; ++i)
        if (usable(border[i])) viewHeight += border[i]->height();
}

void HolePictures::drawFrame(int32_t ox, int32_t oy, int32_t holeSize) const {
    const int32_t s = holeSize == 0 ? 0 : 1;
    if (ice_win_screen_class(screenWidth) > 0) {
        const int32_t b = ice_win_frame_border(screenWidth);
        const int32_t e = ice_win_screen_class(screenWidth) == 2 ? 27 : 18;
        // The hole picture goes down first, inset by the frame's thickness, so that the border
        // strips are drawn after it and cover its edge.
        draw_whole(hole[s], ox + b, oy + b);
        draw_whole(border[0], ox, oy);
        draw_whole(border[1], ox + viewWidth - b, oy + e);
        draw_whole(border[2], ox, oy + viewHeight - e);
        draw_whole(border[3], ox, oy + e);
        return;
    }
    // The four quarters in the order top left, top right, bottom left, bottom right.
    draw_whole(inner[s][0], ox + 6, oy + 7);
    draw_whole(inner[s][1], ox + 207, oy + 7);
    draw_whole(inner[s][2], ox + 6, oy + 188);
    draw_whole(inner[s][3], ox + 207, oy + 188);
    draw_whole(border[0], ox, oy);
    draw_whole(border[1], ox + viewWidth - 6, oy + 12);
    draw_whole(border[2], ox, oy + viewHeight - 11);
    draw_whole(border[3], ox, oy + 12);
}

void HolePictures::drawIce(int32_t ox, int32_t oy, int32_t holeSize) const {
    const int32_t s = holeSize == 0 ? 0 : 1;
    const int32_t cls = ice_win_screen_class(screenWidth);
    if (cls == 0) {
        draw_whole(ice[s][0], ox + 34, oy + 201);
        draw_whole(ice[s][1], ox + 287, oy + 201);
        return;
    }
    TextureWrapper* pic = mask[s];
    if (!usable(pic)) return;
    pic->set_alpha(1.0f);
    pic->set_depth(-1.0f);
    const bool hd = cls == 2;
    // The rectangle to be covered with ice, relative to the view's corner. The full HD numbers are
    // about one and a half times those of the large class.
    const int32_t ax = ox + (hd ? 150 : 100), ay = oy + (hd ? 502 : 335);
    const int32_t aw = hd ? 495 : 330, ah = hd ? 300 : 200;
    const int32_t px = ax + (hd ? 94 : 63);
    const int32_t pw = pic->width(), ph = pic->height();
    pic->draw(0, 0, pw, ph, px, ay, pw, ph);
    // The rest of the area is the hole picture's own ice drawn again in
    // front, so that its grain runs on without a seam; the mask's plain
    // patch stretched over it only when that picture is missing.
    TextureWrapper* under = hole[s];
    const int32_t b = ice_win_frame_border(screenWidth);
    auto cover = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        if (w <= 0 || h <= 0) return;
        // Turns screen positions into positions in the hole picture, which drawFrame lays at the
        // corner plus b. In full HD the left strip starts at 150 - 15 = 135 across and 502 - 15 =
        // 487 down.
        const int32_t sx = x - ox - b, sy = y - oy - b;
        if (usable(under) && sx >= 0 && sy >= 0 && sx + w <= under->width() &&
            sy + h <= under->height()) {
            const float depth = under->depth;
            under->set_depth(-1.0f);
            under->draw(sx, sy, w, h, x, y, w, h);
            // drawFrame uses the same texture, so its depth is put back after the drawing in
            // front.
            under->set_depth(depth);
        } else {
            pic->draw(0, 32, 10, 10, x, y, w, h);
        }
    };
    // Left of the mask, right of it, then below it. A strip with no width or height is dropped
    // inside cover.
    cover(ax, ay, px - ax, ah);
    cover(px + pw, ay, ax + aw - px - pw, ah);
    if (ah > ph) cover(px, ay + ph, pw, ah - ph);
}

bool HolePictures::waterDisc(int32_t ox, int32_t oy, int32_t holeSize, double* cx, double* cy,
                             double* rx, double* ry) const {
    const int32_t s = holeSize == 0 ? 0 : 1;
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (ice_win_screen_class(screenWidth) > 0) {
        if (!usable(hole[s])) return false;
        const int32_t b = ice_win_frame_border(screenWidth);
        x = ox + b;
        y = oy + b;
        w = hole[s]->width();
        h = hole[s]->height();
    } else {
        // The fourth quarter is not needed: the first two give the width, the first and third the
        // height.
        if (!usable(inner[s][0]) || !usable(inner[s][1]) || !usable(inner[s][2])) return false;
        x = ox + 6;
        y = oy + 7;
        w = inner[s][0]->width() + inner[s][1]->width();
        h = inner[s][0]->height() + inner[s][2]->height();
    }
    // The hole pictures keep the water in these proportions of the picture.
    *cx = x + w / 2.0;
    *cy = y + h * 0.36;
    *rx = w * (s == 0 ? 0.28 : 0.35);
    *ry = h * (s == 0 ? 0.24 : 0.30);
    return true;
}

bool HolePictures::sidePictureRect(int32_t barX, int32_t oy, int32_t holeSize, int32_t* x,
                                   int32_t* y, int32_t* w, int32_t* h) const {
    const TextureWrapper* pic = hole[holeSize == 0 ? 0 : 1];
    if (!usable(pic) || ice_win_screen_class(screenWidth) == 0) return false;
    // The picture is as wide as the view, the area left of the bar much
    // narrower: shrunk whole, it stays clear of the bar and the view's frame.
    const int32_t gap = ice_win_frame_border(screenWidth);
    const int32_t roomW = barX - 2 * gap, roomH = viewHeight - 2 * gap;
    const int32_t pw = pic->width(), ph = pic->height();
    if (roomW <= 0 || roomH <= 0) return false;
    // The limit of 1.0 means the picture is never enlarged. With barX 400, a border of 15, a view
    // 630 high and a picture of 740 by 600, the room is 370 by 600, the scale 0.5 and the result
    // 370 by 300 at x 15.
    const double scale =
        std::min({1.0, static_cast<double>(roomW) / pw, static_cast<double>(roomH) / ph});
    *w = std::min(roomW, static_cast<int32_t>(pw * scale + 1e-9));
    *h = std::min(roomH, static_cast<int32_t>(ph * scale + 1e-9));
    if (*w <= 0 || *h <= 0) return false;
    *x = (barX - *w) / 2;
    *y = (viewHeight - *h) / 2 + oy;
    return true;
}

void HolePictures::holePictureOrigin(int32_t barX, int32_t oy, int32_t holeSize, int32_t* x,
                                     int32_t* y) const {
    int32_t w = 0, h = 0;
    if (!sidePictureRect(barX, oy, holeSize, x, y, &w, &h)) *x = *y = 0;
}

void HolePictures::drawHolePicture(int32_t barX, int32_t oy, int32_t holeSize) const {
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (!sidePictureRect(barX, oy, holeSize, &x, &y, &w, &h)) return;
    // A rectangle exists only with a usable hole picture, so the pointer is not null here.
    TextureWrapper* pic = hole[holeSize == 0 ? 0 : 1];
    pic->draw(0, 0, pic->width(), pic->height(), x, y, w, h);
}
