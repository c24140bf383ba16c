#pragma once
// The two maps over the on-ice view: the lake map (map flag A) with every
// participant, the own position, the current game area, the start flag, the
// part of the lake on screen and, while dragging, how far the view can go;
// and the depth map (map flag B) with a crosshair on the own position. In a
// team-captain game the lake map shows the teams in colours and the walk
// targets of the own team, and points at the spot to send a member to.
//
// Screen units are pixels of the logical screen; colours are RGB 5-6-5.
// Rounding adds 0.5 and truncates toward zero.

#include <cstdint>
#include <vector>

// Where the team-captain map's pointer points on the lake; valid for one
// frame (cleared by every lake-map frame, read by the next input step).
struct LakeMapPointerTarget {
    bool valid = false;
    int32_t x = 0, y = 0;
};
extern LakeMapPointerTarget g_lakeMapPointerTarget;

// The depth map; draws only while map flag B is set.
void draw_lake_map_position();
// The lake map (or the team-captain map); draws only while map flag A is
// set. The view direction is shown only over the on-ice view.
void draw_lake_map_overlay(bool showDirection);
void draw_team_captain_map();
// The lake-map picture's rectangle; false (and zeros) without a game, lake
// or picture.
bool lake_map_rect(int32_t* x, int32_t* y, bool* scaled, int32_t* width, int32_t* height);
void draw_dashed_arrow(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, float width,
                       bool head);

// ---- the geometry behind the drawings ----

// The top-left corner of a pw x ph picture on a w x h screen.
void lake_map_place(int32_t w, int32_t h, int32_t pw, int32_t ph, int32_t* x, int32_t* y);

// The pulse of the markers at game time t (ms): P 0..500, R 0..1, M 20..220.
struct MapPulse {
    int32_t p = 0;
    double r = 0.0;
    int32_t m = 0;
};
MapPulse lake_map_pulse(uint32_t t);
// Another participant's marker: red 31, green M / 4, blue M / 8.
uint16_t lake_map_marker_colour(const MapPulse& pulse);
// A team-captain game's colour of another team (numbered from 1).
uint16_t lake_map_team_colour(int32_t team, const MapPulse& pulse);

struct MapSegment {
    int32_t x0, y0, x1, y1;
};
// The depth map's crosshair through (px, py) inside the visual map rectangle
// (left u, top a, right r, bottom b) with gap g and tick k: the lines that
// have positive length and a tick at each end of the gap that got one.
std::vector<MapSegment> lake_map_crosshair(int32_t px, int32_t py, int32_t u, int32_t a, int32_t r,
                                           int32_t b, int32_t g, int32_t k);

struct MapTriangle {
    int32_t x[3], y[3];
};
// The triangles of a dashed arrow: two a dash, then the head's one.
// Returns the number of dashes.
int32_t dashed_arrow_shape(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float width, bool head,
                           std::vector<MapTriangle>* out);
