/*
 * Draws the two lake pictures with their markers and holds the geometry behind the crosshair, the
 * dashed arrows and the pulsing colours. A drawing call first runs draw_picture, which picks,
 * places and draws the picture and fills a MapFrame; the later steps turn world positions into
 * screen pixels through to_screen and that frame. Later steps paint over earlier ones, so the
 * darkening of reachable_area comes last. draw_lake_map_overlay clears the shared
 * g_lakeMapPointerTarget and hands team-captain games to draw_team_captain_map, which may fill it
 * again.
 */
#include "session/lake_map_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "core/game_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "lake/lake.h"
#include "lake/start_area.h"
#include "people/human.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/texture_wrapper.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/game_hud.h"
#include "session/in_game_camera.h"
#include "session/in_game_input.h"

// Written only by the two lake-map drawings; x and y mean something only while valid is true.
LakeMapPointerTarget g_lakeMapPointerTarget;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kOwnCross = 0x9800;    // dark red
constexpr uint16_t kAreaOutline = 0xD36D; // the current game area
constexpr uint16_t kViewRect = 0x632C;
constexpr uint16_t kOwnTeam = 0x319F;    // blue
constexpr uint16_t kFocusArrow = 0xF986; // an own member's walk target
// From this screen width on, the scaled pictures are used. draw_picture and lake_map_rect both
// test it, so the reported rectangle matches the drawn one.
constexpr int32_t kWideScreen = 1280;

// Exact for positive values only: 1.6 gives 2, but -1.0 becomes -0.5 and gives 0. Offsets to
// opposite sides of a line can therefore differ in size.
int32_t round_half(double v) {
    return static_cast<int32_t>(v + 0.5);
}

double radians(double degrees) {
    return degrees * kPi / 180.0;
}

int32_t screen_width() {
    return g_settings ? g_settings->screenWidth : 640;
}
int32_t screen_height() {
    return g_settings ? g_settings->screenHeight : 480;
}

// The frame of one map drawing: the picture's corner, whether the scaled
// picture is used, and the visual map rectangle on screen.
struct MapFrame {
    // The picture's corner is the origin that to_screen adds to map pixels; the rectangle below is
    // only the part of the picture that shows the lake.
    int32_t x = 0, y = 0;
    bool scaled = false;
    // All four edges are inclusive, so the width is right - left + 1.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

TextureWrapper* map_picture(bool depthMap, bool scaled) {
    if (!g_lake) return nullptr;
    if (depthMap) return scaled ? g_lake->scaledDepthPicture : g_lake->depthPicture;
    return scaled ? g_lake->scaledMapPicture : g_lake->mapPicture;
}

// Places and draws the picture; false when there is none.
bool draw_picture(bool depthMap, MapFrame* f) {
    if (!g_game || !g_lake || !g_settings) return false;
    // Must be set before the picture is chosen; to_screen later passes the same flag on, so
    // positions fit the picture that was drawn.
    f->scaled = screen_width() >= kWideScreen;
    TextureWrapper* picture = map_picture(depthMap, f->scaled);
    if (!picture || picture->width() <= 0) return false;
    const int32_t pw = picture->width(), ph = picture->height();
    lake_map_place(screen_width(), screen_height(), pw, ph, &f->x, &f->y);
    set_render_switch(RENDER_SWITCH_Z_TEST, 0);
    picture->draw(0, 0, pw, ph, f->x, f->y, pw, ph);
    int32_t w = 0, h = 0;
    lake_visual_map_size(&w, &h, f->scaled);
    f->left = f->x + g_lake->visualMap.mapX;
    f->top = f->y + g_lake->visualMap.mapY;
    // The last pixel inside: with left 100 and w 300 the right edge is 399.
    f->right = f->left + w - 1;
    f->bottom = f->top + h - 1;
    return true;
}

// On false, *sx and *sy keep their old values, so callers skip the drawing that needs them.
bool to_screen(const MapFrame& f, int32_t wx, int32_t wy, int32_t* sx, int32_t* sy) {
    int32_t mx = 0, my = 0;
    if (!lake_world_to_map(wx, wy, &mx, &my, f.scaled)) return false;
    *sx = f.x + mx;
    *sy = f.y + my;
    return true;
}

// A one-pixel line, horizontal or vertical, pixels inclusive.
void pixel_line(const MapSegment& s, uint16_t colour) {
    // fill_rect_2d gets its corners sorted, so a segment may run in either direction.
    fill_rect_2d(std::min(s.x0, s.x1), std::min(s.y0, s.y1), std::max(s.x0, s.x1),
                 std::max(s.y0, s.y1), colour, 0.0f, 1.0f);
}

void blend_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, float alpha) {
    // With inclusive edges, x1 == x0 - 1 is an empty rectangle. reachable_area relies on this test
    // to drop strips that have no width or height.
    if (x1 < x0 || y1 < y0) return;
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 1);
    set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 1);
    fill_rect_2d(x0, y0, x1, y1, colour, 0.0f, alpha);
}

void set_clip(const MapFrame& f) {
    // The + 1 turns the inclusive edges into a width and a height.
    set_viewport(f.left, f.top, f.right - f.left + 1, f.bottom - f.top + 1);
}
void reset_clip() {
    set_viewport(0, 0, screen_width(), screen_height());
}

void fill_triangle(const MapTriangle& t, uint16_t colour) {
    fill_triangle_2d(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], colour);
}

// Another participant on the lake map: a cross, with two short bars on the
// scaled picture.
void participant_marker(const MapFrame& f, int32_t px, int32_t py, uint16_t colour) {
    // The arms reach two pixels from the centre on the scaled picture and one on the small one.
    if (f.scaled) {
        pixel_line({px - 2, py, px + 2, py}, colour);
        pixel_line({px, py - 2, px, py + 2}, colour);
        pixel_line({px - 1, py - 1, px + 1, py - 1}, colour);
        pixel_line({px - 1, py + 1, px + 1, py + 1}, colour);
    } else {
        pixel_line({px - 1, py, px + 1, py}, colour);
        pixel_line({px, py - 1, px, py + 1}, colour);
    }
}

void diamond(int32_t px, int32_t py, int32_t h, uint16_t colour) {
    // Two triangles share the vertical axis; h is the distance from the centre to each tip.
    fill_triangle_2d(px, py - h, px, py + h, px - h, py, colour);
    fill_triangle_2d(px, py - h, px, py + h, px + h, py, colour);
}

// The HUD's selected team member: 0 the own human, k the k-th teammate.
human* selected_member(int32_t* index) {
    *index = g_hud ? g_hud->selectedMember : -1;
    // Without a HUD the index is -1, so a caller's test for index > 0 also fails then.
    return hud_selected_member();
}

// Step 3 of the lake map: lines across the whole visual map through the
// followed human. False when a followed participant has no human.
bool own_crosshair(const MapFrame& f, human** subject) {
    *subject = followed_human();
    if (!*subject) return false;
    int32_t px = 0, py = 0;
    // A human who cannot be placed on the map gets no lines, yet the result stays true: it tells
    // only that there is a human to follow.
    if (to_screen(f, (*subject)->x, (*subject)->y, &px, &py)) {
        pixel_line({f.left, py, f.right, py}, kOwnCross);
        pixel_line({px, f.top, px, f.bottom}, kOwnCross);
    }
    return true;
}

void view_direction(const MapFrame& f, const human* h) {
    int32_t px = 0, py = 0;
    if (!to_screen(f, h->x, h->y, &px, &py)) return;
    // cameraYaw counts tenths of a degree. Yaw 0 gives q = 180, a line straight up the screen; yaw
    // 900 gives q = 90, a line to the right.
    const double q = 180.0 - g_lake->cameraYaw * 0.1;
    const int32_t tx = px + round_half(std::sin(radians(q)) * 30.0);
    const int32_t ty = py + round_half(std::cos(radians(q)) * 30.0);
    // The line is 30 pixels long and could leave the visual map near its edge, so it is drawn
    // clipped.
    set_clip(f);
    draw_line_rgb565(px, py, tx, ty, kBlack);
    // The head's tip is the line's end; its two other corners lie 10 pixels back, 30 degrees to
    // either side of the line.
    MapTriangle head{{tx, tx + round_half(std::sin(radians(q + 150)) * 10.0),
                      tx + round_half(std::sin(radians(q + 210)) * 10.0)},
                     {ty, ty + round_half(std::cos(radians(q + 150)) * 10.0),
                      ty + round_half(std::cos(radians(q + 210)) * 10.0)}};
    fill_triangle(head, kBlack);
    reset_clip();
}

void current_area(const MapFrame& f) {
    if (!g_game->isAreaGame() || !g_game->currentArea) return;
    int32_t sx[4], sy[4];
    // All four corners are placed before anything is drawn, so an area is outlined whole or not at
    // all.
    for (int i = 0; i < 4; ++i)
        if (!to_screen(f, g_game->currentArea->corners[i][0], g_game->currentArea->corners[i][1],
                       &sx[i], &sy[i]))
            return;
    // The first pass draws a black shadow one pixel right and down; the second draws the coloured
    // outline over it.
    for (int pass = 0; pass < 2; ++pass) {
        const int32_t shift = pass == 0 ? 1 : 0;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            draw_dashed_arrow(sx[i] + shift, sy[i] + shift, sx[j] + shift, sy[j] + shift,
                              pass == 0 ? kBlack : kAreaOutline, 2.0f, false);
        }
    }
}

void start_flag(const MapFrame& f) {
    if (g_game->gameType == 0 || !g_game->startMarker) return;
    const StartArea* area = start_area_find(g_lake->startAreas, g_game->startAreaIndex, nullptr);
    if (!area) return;
    int32_t px = 0, py = 0;
    // The flag stands at the middle of the start area, and the sprite is centred on that point.
    if (!to_screen(f, (area->x0 + area->x1) / 2, (area->y0 + area->y1) / 2, &px, &py)) return;
    sprite* s = g_game->startMarker;
    s->draw(px - s->frame_screen_width() / 2, py - s->frame_screen_height() / 2);
}

// The ground rectangle on screen: x from the mean of the left corners to the
// mean of the right ones, y likewise from the far pair to the near pair.
void view_rectangle(const MapFrame& f) {
    float c[4][3];
    // The corners are handed over in reverse, so that c[0] and c[1] are the far pair, c[2] and
    // c[3] the near pair, and even indices are on the left.
    lake_view_corners(c[3], c[2], c[1], c[0]);
    const int32_t x0 = static_cast<int32_t>((c[0][0] + c[2][0]) / 2);
    const int32_t x1 = static_cast<int32_t>((c[1][0] + c[3][0]) / 2);
    const int32_t y0 = static_cast<int32_t>((c[0][1] + c[1][1]) / 2);
    const int32_t y1 = static_cast<int32_t>((c[2][1] + c[3][1]) / 2);
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    if (!to_screen(f, x0, y0, &ax, &ay) || !to_screen(f, x1, y1, &bx, &by)) return;
    // Sorted again after the conversion, because the order of two world coordinates need not be
    // their order on screen.
    const int32_t l = std::min(ax, bx), r = std::max(ax, bx);
    const int32_t t = std::min(ay, by), b = std::max(ay, by);
    const uint16_t outline = g_mapDragState == 1 ? kBlack : kViewRect;
    pixel_line({l, t, r, t}, outline);
    pixel_line({l, b, r, b}, outline);
    pixel_line({l, t, l, b}, outline);
    pixel_line({r, t, r, b}, outline);
    // The fill stays one pixel inside, so it does not tint the outline.
    blend_rect(l + 1, t + 1, r - 1, b - 1, kWhite, 0.2f);
}

// While dragging: darkens the visual map outside the reachable bounds.
void reachable_area(const MapFrame& f) {
    if (g_mapDragState != 1) return;
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    reachable_view_bounds(&minX, &maxX, &minY, &maxY, true);
    int32_t l = 0, t = 0, r = 0, b = 0;
    if (!to_screen(f, minX, minY, &l, &t) || !to_screen(f, maxX, maxY, &r, &b)) return;
    // The clamps allow one pixel beyond the far edge. If the reachable part lies wholly to the
    // right, l becomes right + 1: the first strip then covers the whole map and the other three
    // come out empty.
    l = std::clamp(l, f.left, f.right + 1);
    r = std::clamp(r, f.left - 1, f.right);
    t = std::clamp(t, f.top, f.bottom + 1);
    b = std::clamp(b, f.top - 1, f.bottom);
    blend_rect(f.left, f.top, l - 1, f.bottom, kBlack, 0.5f);
    blend_rect(r + 1, f.top, f.right, f.bottom, kBlack, 0.5f);
    // The upper and lower strips run only from l to r; at full width they would darken the corners
    // a second time.
    blend_rect(l, f.top, r, t - 1, kBlack, 0.5f);
    blend_rect(l, b + 1, r, f.bottom, kBlack, 0.5f);
}

// The own human is tested first and counts as a member whether or not the collected list holds
// him.
bool own_team_member(human* h) {
    if (h == g_ownHuman) return true;
    List mates;
    g_game->collectTeammates(&mates, g_ownHuman);
    return mates.indexOf(h) >= 0;
}

} // namespace

void lake_map_place(int32_t w, int32_t h, int32_t pw, int32_t ph, int32_t* x, int32_t* y) {
    // Centres the picture after setting 130 pixels of width aside, and never starts left of the
    // screen: a 500 pixel picture on a 1024 pixel screen gets x = (1024 - 500 - 130) / 2 = 197.
    if (x) *x = std::max(0, (w - pw - 130) / 2);
    const int32_t t = (h - ph - 80) / 2;
    // A 400 pixel picture on a 768 pixel high screen gives t = 144 and y = 224. A picture too tall
    // for the screen starts at 0.
    if (y) *y = t < -80 ? 0 : t + 80;
}

MapPulse lake_map_pulse(uint32_t t) {
    MapPulse p;
    // A triangle wave with a period of one second: t = 0 gives p 500, r 1 and m 220; t = 500 gives
    // p 0, r 0 and m 20; t = 1000 is back at the peak.
    p.p = std::abs(500 - static_cast<int32_t>(t % 1000));
    p.r = p.p * 0.002;
    p.m = static_cast<int32_t>(p.r * 200 + 20);
    return p;
}

uint16_t lake_map_marker_colour(const MapPulse& pulse) {
    // With m at most 220, green reaches 55 of 63 and blue 27 of 31, so neither spills into the
    // neighbouring bits.
    return static_cast<uint16_t>((31 << 11) | ((pulse.m / 4) << 5) | (pulse.m / 8));
}

uint16_t lake_map_team_colour(int32_t team, const MapPulse& pulse) {
    // m * 8 is at most 1760, below the red bits, and puts m / 4 into green. The two low bits of m
    // land on blue bits that 0xC819 has already set, so only green pulses.
    if (team == 3) return static_cast<uint16_t>((pulse.m * 8) | 0xC819);
    if (team == 4) {
        // Green moves between 150 / 4 = 37 and 200 / 4 = 50, a narrower pulse than that of the
        // other markers.
        const int32_t green = static_cast<int32_t>(pulse.r * 50 + 150) / 4;
        return static_cast<uint16_t>((31 << 11) | (green << 5) | (pulse.m / 8));
    }
    return lake_map_marker_colour(pulse);
}

std::vector<MapSegment> lake_map_crosshair(int32_t px, int32_t py, int32_t u, int32_t a, int32_t r,
                                           int32_t b, int32_t g, int32_t k) {
    std::vector<MapSegment> lines;
    // A position outside the rectangle is pulled to its edge, so every line stays inside.
    const int32_t cx = std::clamp(px, u, r), cy = std::clamp(py, a, b);
    auto cxr = [&](int32_t v) { return std::clamp(v, u, r); };
    auto cyr = [&](int32_t v) { return std::clamp(v, a, b); };
    // A side is drawn only if room is left beyond the gap. With u = 0, r = 100, px = 20 and g = 30
    // the left side is dropped (-10 > 0 fails) and the right one runs from 50 to 100.
    const bool left = px - g > u, right = r > px + g, up = py - g > a, down = b > py + g;
    if (left) lines.push_back({u, cy, cxr(px - g), cy});
    if (right) lines.push_back({cxr(px + g), cy, r, cy});
    if (up) lines.push_back({cx, a, cx, cyr(py - g)});
    if (down) lines.push_back({cx, cyr(py + g), cx, b});
    if (left) lines.push_back({cxr(px - g), cyr(py - k), cxr(px - g), cyr(py + k)});
    if (right) lines.push_back({cxr(px + g), cyr(py - k), cxr(px + g), cyr(py + k)});
    if (up) lines.push_back({cxr(px - k), cyr(py - g), cxr(px + k), cyr(py - g)});
    if (down) lines.push_back({cxr(px - k), cyr(py + g), cxr(px + k), cyr(py + g)});
    return lines;
}

int32_t dashed_arrow_shape(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float width, bool head,
                           std::vector<MapTriangle>* out) {
    const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
    // An arrow with a head needs at least 10 pixels along one axis, since the head alone is about
    // that long.
    if (head && std::abs(dx) < 10 && std::abs(dy) < 10) return 0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Guards the divisions by length below when both ends are the same point.
    if (length <= 0.0) return 0;
    // One dash takes 8 pixels: 5 drawn and 3 left open.
    const int32_t n = static_cast<int32_t>(length / 8);
    // The angle is measured so that the sine gives x and the cosine gives y, as in all the offsets
    // below.
    const double a = std::atan2(dx, dy) * 180.0 / kPi;
    const double ux = -dx / length, uy = -dy / length; // from the far point back
    const double half = width / 2.0;
    int32_t ox1 = round_half(std::sin(radians(a + 90)) * half);
    int32_t oy1 = round_half(std::cos(radians(a + 90)) * half);
    const int32_t ox2 = round_half(std::sin(radians(a - 90)) * half);
    const int32_t oy2 = round_half(std::cos(radians(a - 90)) * half);
    // A thin arrow whose two sides round onto one line would draw nothing:
    // such a dash gets one pixel of width.
    if (ox1 == ox2 && oy1 == oy2) {
        // At 45 degrees and width 1 the offsets are about 0.35 either way and all round to 0. One
        // side is then moved a pixel along the axis on which the normal is longer.
        const double nx = std::sin(radians(a + 90)), ny = std::cos(radians(a + 90));
        if (std::abs(nx) > std::abs(ny))
            ox1 += nx > 0 ? 1 : -1;
        else
            oy1 += ny > 0 ? 1 : -1;
    }
    int32_t dashes = 0;
    // Dashes are laid from the far point back, and the head takes the place of the first. A length
    // of 45 gives n = 5: five dashes, or four with a head, and the pixels left over stay open at
    // the near end.
    for (int32_t i = head ? 1 : 0; i < n; ++i, ++dashes) {
        const int32_t sx = round_half(x1 + ux * i * 8), sy = round_half(y1 + uy * i * 8);
        const int32_t ex = round_half(x1 + ux * (i * 8 + 5)),
                      ey = round_half(y1 + uy * (i * 8 + 5));
        // Without a list the dashes are still counted, because the loop header raises the count.
        if (!out) continue;
        out->push_back({{sx + ox1, ex + ox1, ex + ox2}, {sy + oy1, ey + oy1, ey + oy2}});
        out->push_back({{sx + ox1, ex + ox2, sx + ox2}, {sy + oy1, ey + oy2, sy + oy2}});
    }
    if (head && out)
        out->push_back({{x1, x1 + round_half(std::sin(radians(a + 150)) * 10.0),
                         x1 + round_half(std::sin(radians(a + 210)) * 10.0)},
                        {y1, y1 + round_half(std::cos(radians(a + 150)) * 10.0),
                         y1 + round_half(std::cos(radians(a + 210)) * 10.0)}});
    return dashes;
}

void draw_dashed_arrow(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, float width,
                       bool head) {
    std::vector<MapTriangle> triangles;
    dashed_arrow_shape(x0, y0, x1, y1, width, head, &triangles);
    for (const MapTriangle& t : triangles)
        fill_triangle(t, colour);
}

bool lake_map_rect(int32_t* x, int32_t* y, bool* scaled, int32_t* width, int32_t* height) {
    const bool wide = screen_width() >= kWideScreen;
    // Without a game or settings no picture is looked up; without a lake map_picture returns null.
    // Either way the outputs below become zeros.
    TextureWrapper* picture = g_game && g_settings ? map_picture(false, wide) : nullptr;
    const bool ok = picture && picture->width() > 0;
    int32_t px = 0, py = 0;
    if (ok)
        lake_map_place(screen_width(), screen_height(), picture->width(), picture->height(), &px,
                       &py);
    if (x) *x = px;
    if (y) *y = py;
    if (scaled) *scaled = ok && wide;
    if (width) *width = ok ? picture->width() : 0;
    if (height) *height = ok ? picture->height() : 0;
    return ok;
}

void draw_lake_map_position() {
    if (!g_game || !g_game->mapSwitch[1]) return;
    MapFrame f;
    if (!draw_picture(true, &f)) return;
    human* subject = g_ownHuman;
    // A team captain sees the position of the selected teammate; index 0 or -1 keeps the own
    // human.
    if (g_game->teamCaptain) {
        int32_t index = -1;
        human* member = selected_member(&index);
        if (index > 0) subject = member;
    }
    if (!subject) return;
    int32_t px = 0, py = 0;
    if (!to_screen(f, subject->x, subject->y, &px, &py)) return;
    int32_t g = 30, k = 3;
    if (f.scaled) {
        // The gap and the ticks grow with the picture: a mapScaleX of 1.5 makes them 45 and 5
        // pixels.
        g = round_half(30 * g_lake->mapScaleX);
        k = round_half(3 * g_lake->mapScaleX);
    }
    for (const MapSegment& s : lake_map_crosshair(px, py, f.left, f.top, f.right, f.bottom, g, k))
        pixel_line(s, kBlack);
}

void draw_lake_map_overlay(bool showDirection) {
    // Cleared before any return, so a target from the last frame cannot outlive a map that is
    // switched off.
    g_lakeMapPointerTarget = LakeMapPointerTarget();
    if (!g_game) return;
    if (g_game->teamCaptain) {
        draw_team_captain_map();
        return;
    }
    if (!g_game->mapSwitch[0]) return;
    MapFrame f;
    if (!draw_picture(false, &f)) return;

    const uint16_t pulse = lake_map_marker_colour(lake_map_pulse(g_gameTime.load()));
    for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail; n = n->next) {
        const Player* p = static_cast<Player*>(n->item);
        if (!p->person || p->gone || p->person == g_ownHuman) continue;
        int32_t px = 0, py = 0;
        if (to_screen(f, p->person->x, p->person->y, &px, &py))
            participant_marker(f, px, py, pulse);
    }

    human* subject = nullptr;
    // own_crosshair stands first because it also draws the lines and sets subject; behind a
    // failing test it would be skipped.
    if (own_crosshair(f, &subject) && showDirection && g_followedPlayerIndex != -1 &&
        subject == g_ownHuman && g_spectatorCameraMode == 2)
        view_direction(f, subject);
    current_area(f);
    start_flag(f);
    if (g_followedPlayerIndex == -1) view_rectangle(f);
    reachable_area(f);
}

void draw_team_captain_map() {
    // draw_lake_map_overlay comes here before it tests the switch, so this test is the one that
    // hides the map.
    if (!g_game || !g_game->mapSwitch[0]) return;
    MapFrame f;
    if (!draw_picture(false, &f)) return;

    const MapPulse pulse = lake_map_pulse(g_gameTime.load());
    std::map<std::string, int32_t> teamNumbers;
    for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail; n = n->next) {
        const Player* p = static_cast<Player*>(n->item);
        if (!p->person) continue;
        // Teams are numbered by first appearance in the join order, as emplace keeps an existing
        // entry: teams A, B, A, C get 1, 2 and 3. Participants who are gone still count here, so
        // the colours of the others do not change when someone leaves.
        teamNumbers.emplace(p->person->teamName, static_cast<int32_t>(teamNumbers.size()) + 1);
    }
    int32_t selectedIndex = -1;
    human* selected = selected_member(&selectedIndex);
    const human* followed = followed_human();
    const bool pointerInside =
        g_pointerX > f.left && g_pointerX < f.right && g_pointerY > f.top && g_pointerY < f.bottom;

    for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail; n = n->next) {
        const Player* p = static_cast<Player*>(n->item);
        human* h = p->person;
        if (!h || p->gone) continue;
        int32_t px = 0, py = 0;
        if (!to_screen(f, h->x, h->y, &px, &py)) continue;
        // The diamonds and arrows may reach over the edge of the visual map, so each participant
        // is drawn clipped; both ways out of the loop body restore the screen.
        set_clip(f);
        if (!own_team_member(h)) {
            diamond(px, py, f.scaled ? 6 : 3,
                    lake_map_team_colour(teamNumbers[h->teamName], pulse));
            reset_clip();
            continue;
        }
        // The followed member is highlighted, except for the own human while he is also the
        // selected one.
        bool highlighted = h == followed && (h != g_ownHuman || selected != g_ownHuman);
        if (highlighted && g_pointerUnseen) highlighted = g_leftHeld != 0;
        const int32_t half = f.scaled ? 8 : 4;
        // The larger white diamond goes first and shows as a two pixel border around the blue one.
        if (highlighted) diamond(px, py, half + 2, kWhite);
        diamond(px, py, half, kOwnTeam);
        int32_t fx = 0, fy = 0, sx = 0, sy = 0;
        get_view_focus_position(&fx, &fy, h, true);
        if (to_screen(f, fx, fy, &sx, &sy))
            draw_dashed_arrow(px, py, sx, sy, kFocusArrow, 2.0f, true);
        if (highlighted && pointerInside) {
            draw_dashed_arrow(px, py, g_pointerX, g_pointerY, kWhite, 1.0f, true);
            int32_t wx = 0, wy = 0;
            // The reverse of to_screen: taking off the picture's corner gives picture pixels. If
            // the conversion fails, valid stays false.
            g_lakeMapPointerTarget.valid =
                lake_map_to_world(g_pointerX - f.x, g_pointerY - f.y, f.scaled, &wx, &wy);
            g_lakeMapPointerTarget.x = wx;
            g_lakeMapPointerTarget.y = wy;
        }
        reset_clip();
    }

    human* subject = nullptr;
    // The result is not needed, as this map shows no view direction.
    own_crosshair(f, &subject);
    current_area(f);
    start_flag(f);
    if (g_spectatorCameraMode != 2) view_rectangle(f);
    reachable_area(f);
    reset_clip();
}
