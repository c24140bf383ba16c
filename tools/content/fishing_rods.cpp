// The rods and reels of the ice-hole view: for each of the eight rod types a
// base model (handle and blank along -z from the butt at the origin), a reel
// model centred on its axis of turning, a tip base model and the three tip
// segment models (first, middle, end), each segment running from its joint
// at the origin along -z. The vertex order carries the line's points:
// - the last vertex of a base model is the base point (the guide over the
//   reel where the line leaves along the blank);
// - the last vertex of a film or spring tip's base model is the tip guide
//   (where the bending tip is fixed, at the forward anchor);
// - the last vertex of an end segment is the tip end.
#include <cmath>
#include <string>
#include <vector>

#include "fishing_content.h"
#include "fishing_mesh.h"

namespace fishing_content {

namespace {

constexpr const char* kTexture = "gfx\\txt/rods/rods.pcx";

enum Cell {
    CORK,
    BLACK,
    GREEN_BLANK,
    METAL,
    WHITE,
    FILM,
    SPRING,
    REEL_RED,
    REEL_BLUE,
    REEL_BLACK,
    GOLD,
    LINE_LIGHT,
    LINE_DARK,
    BLUE_BLANK,
    RED_BLANK,
    CELL_COUNT
};

double cu(int cell) {
    return SwatchTexture::cell_u(cell);
}
double cv(int cell) {
    return SwatchTexture::cell_v(cell);
}

TubeStation station(double x, double y, double z, double r) {
    TubeStation s;
    s.centre = {x, y, z};
    s.halfSide = r;
    s.halfUp = r;
    return s;
}

// A small guide ring standing on the blank; its last vertex is `point`.
void guide(MeshBuilder& mesh, const Vec3& point, double size) {
    const int a = mesh.vertex({point.x - size, point.y + size * 2, point.z});
    const int b = mesh.vertex({point.x + size, point.y + size * 2, point.z});
    const int top = mesh.vertex(point);
    mesh.flat_fan({a, b, top}, cu(METAL), cv(METAL));
}

struct RodType {
    const char* base;
    const char* reel;
    Vec3 reelPos, tipPos;
    bool reelTurnsAboutY; // types 0 and 7; the others turn about x
    bool high;            // the detailed models of types 4..7
    int handle, blank, reelCell, lineCell;
    double handleRadius, blankRadius;
};

const RodType kRods[8] = {
    {"gfx\\obj/rods/rod_1.obj",
     "gfx\\obj/rods/reel_1.obj",
     {20, 48, -860},
     {20, 48, -1324},
     true,
     false,
     CORK,
     BLACK,
     REEL_RED,
     LINE_LIGHT,
     55,
     20},
    {"gfx\\obj/rods/rod_2.obj",
     "gfx\\obj/rods/reel_2.obj",
     {50, 90, -1010},
     {-12, 24, -1660},
     false,
     false,
     CORK,
     GREEN_BLANK,
     REEL_BLUE,
     LINE_LIGHT,
     60,
     22},
    {"gfx\\obj/rods/rod_3.obj",
     "gfx\\obj/rods/reel_3.obj",
     {0, 116, -1134},
     {-12, 24, -1879},
     false,
     false,
     BLACK,
     BLUE_BLANK,
     REEL_BLACK,
     LINE_DARK,
     65,
     25},
    {"gfx\\obj/rods/rod_4.obj",
     "gfx\\obj/rods/reel_4.obj",
     {170, 200, -1034},
     {-12, 24, -2500},
     false,
     false,
     BLACK,
     BLACK,
     GOLD,
     LINE_DARK,
     75,
     30},
    {"gfx\\obj/rods/high/rod_6_base.obj",
     "gfx\\obj/rods/high/rod_6_reel_line.obj",
     {0, 90, -1010},
     {-12, 60, -1660},
     false,
     true,
     CORK,
     GREEN_BLANK,
     REEL_BLUE,
     LINE_LIGHT,
     60,
     22},
    {"gfx\\obj/rods/high/rod_5_base.obj",
     "gfx\\obj/rods/high/rod_5_reel_line.obj",
     {0, 0, -1133},
     {-20, 0, -1990},
     false,
     true,
     BLACK,
     BLUE_BLANK,
     REEL_BLACK,
     LINE_DARK,
     65,
     25},
    {"gfx\\obj/rods/high/rod_7_base.obj",
     "gfx\\obj/rods/high/rod_7_reel_line.obj",
     {130, 200, -1034},
     {-12, 24, -2500},
     false,
     true,
     BLACK,
     RED_BLANK,
     GOLD,
     LINE_DARK,
     75,
     30},
    {"gfx\\obj/rods/high/rod_8_base.obj",
     "gfx\\obj/rods/high/rod_8_reel.obj",
     {20, 48, -841},
     {20, 48, -1324},
     true,
     true,
     CORK,
     BLACK,
     REEL_RED,
     LINE_LIGHT,
     55,
     20},
};

// Handle, reel seat and blank up to the tip position; the reel stands on a
// foot when it sits off the blank.
int write_base(const std::filesystem::path& root, const RodType& r) {
    MeshBuilder mesh({kTexture});
    const int ring = r.high ? 14 : 8;
    const double x = r.tipPos.x, y = r.tipPos.y, end = r.tipPos.z;
    const double handleEnd = r.reelPos.z + 120;
    colour_tube(mesh,
                {station(x, y, 0, r.handleRadius * 0.9), station(x, y, -30, r.handleRadius),
                 station(x, y, handleEnd * 0.6, r.handleRadius * 0.95),
                 station(x, y, handleEnd, r.handleRadius * 0.9)},
                ring, kX, kY, r.handle);
    colour_tube(mesh,
                {station(x, y, handleEnd, r.blankRadius * 1.4),
                 station(x, y, r.reelPos.z - 120, r.blankRadius * 1.4)},
                ring, kX, kY, METAL);
    colour_tube(
        mesh,
        {station(x, y, r.reelPos.z - 120, r.blankRadius * 1.2), station(x, y, end, r.blankRadius)},
        ring, kX, kY, r.blank);
    const double dx = r.reelPos.x - x, dy = r.reelPos.y - y;
    if (std::sqrt(dx * dx + dy * dy) > r.blankRadius)
        colour_tube(
            mesh,
            {station(x, y, r.reelPos.z, 10), station(r.reelPos.x, r.reelPos.y, r.reelPos.z, 10)}, 6,
            kZ, dy != 0 ? Vec3{1, 0, 0} : Vec3{0, 1, 0}, METAL);
    // The line guide above the reel; its top is the base point.
    guide(mesh, {x, y - r.blankRadius * 1.2 - 24, r.reelPos.z - 160}, 8);
    return mesh.write(root, r.base);
}

// The reel: a spool with line between two flanges and a handle knob off the
// axis, so that the turning shows.
int write_reel(const std::filesystem::path& root, const RodType& r) {
    MeshBuilder mesh({kTexture});
    const int ring = r.high ? 18 : 10;
    const Vec3 axis = r.reelTurnsAboutY ? kY : kX;
    const Vec3 side = r.reelTurnsAboutY ? kX : kY;
    // A station on the axis, or along it from a point off it.
    auto along = [&](double a, double radius, const Vec3& from = {}) {
        return station(from.x + axis.x * a, from.y + axis.y * a, from.z + axis.z * a, radius);
    };
    auto disc = [&](double a0, double a1, double radius, int cell) {
        colour_tube(mesh, {along(a0, radius), along(a1, radius)}, ring, side, kZ, cell);
    };
    disc(-40, -30, 110, r.reelCell);
    disc(-30, 30, 85, r.lineCell);
    disc(30, 40, 110, r.reelCell);
    // Handle arm and knob on the outer flange.
    const Vec3 off = r.reelTurnsAboutY ? Vec3{95, -40, 0} : Vec3{-40, 0, 95};
    colour_tube(mesh, {along(0, 14, off), along(-45, 14, off)}, 6, side, kZ, WHITE);
    return mesh.write(root, r.reel);
}

struct TipDef {
    int types[2];
    int kind;
    const char* base;
    const char* first;
    const char* middle;
    const char* end;
    int segmentLength;
    Vec3 forward;
    double baseScaleZ, firstScaleZ, middleScaleZ, endScaleZ;
    double baseRadius, segmentRadius;
    int cell;
};

const TipDef kTips[] = {
    {{0, 7},
     1,
     "gfx\\obj/rods/karki_1.obj",
     "gfx\\obj/rods/filmi_b.obj",
     "gfx\\obj/rods/filmi_m.obj",
     "gfx\\obj/rods/filmi_f.obj",
     88,
     {0, -32, -1352},
     1,
     1.4,
     1.4,
     1.4,
     18,
     7,
     FILM},
    {{1, 1},
     1,
     "gfx\\obj/rods/karki_2.obj",
     "gfx\\obj/rods/jousi_b.obj",
     "gfx\\obj/rods/jousi_m.obj",
     "gfx\\obj/rods/jousi_f.obj",
     90,
     {0, -100, -1543},
     1,
     1,
     1,
     1,
     18,
     3.5,
     SPRING},
    {{2, 2},
     2,
     "gfx\\obj/rods/karki_3b.obj",
     "gfx\\obj/rods/karki_3m.obj",
     "gfx\\obj/rods/karki_3m.obj",
     "gfx\\obj/rods/karki_3f.obj",
     185,
     {0, 0, -150},
     1,
     1,
     1,
     1,
     16,
     12,
     BLUE_BLANK},
    {{3, 6},
     2,
     "gfx\\obj/rods/karki_4b.obj",
     "gfx\\obj/rods/karki_4m.obj",
     "gfx\\obj/rods/karki_4m.obj",
     "gfx\\obj/rods/karki_4f.obj",
     110,
     {0, 0, -92},
     0.6,
     0.6,
     0.6,
     0.6,
     24,
     16,
     BLACK},
    {{4, 4},
     1,
     "gfx\\obj/rods/high/rod_6_tip1.obj",
     "gfx\\obj/rods/high/rod_6_tip_b.obj",
     "gfx\\obj/rods/high/rod_6_tip_m.obj",
     "gfx\\obj/rods/high/rod_6_tip_f.obj",
     90,
     {0, -100, -1543},
     1,
     1,
     1,
     1,
     18,
     3.5,
     SPRING},
    {{5, 5},
     2,
     "gfx\\obj/rods/high/rod_5_tip0.obj",
     "gfx\\obj/rods/high/rod_5_tip1.obj",
     "gfx\\obj/rods/high/rod_5_tip1.obj",
     "gfx\\obj/rods/high/rod_5_tip2.obj",
     175,
     {0, 0, -150},
     1,
     0.75,
     0.75,
     1,
     16,
     12,
     BLUE_BLANK},
};

// The tip base: a short blank from the origin to the forward anchor, which
// for film and spring tips ends in the tip guide (its last vertex).
int write_tip_base(const std::filesystem::path& root, const TipDef& t, bool high) {
    MeshBuilder mesh({kTexture});
    const int ring = high ? 12 : 8;
    const Vec3 a = t.forward;
    const double zEnd = a.z / t.baseScaleZ;
    colour_tube(mesh, {station(0, 0, 0, t.baseRadius), station(a.x, a.y, zEnd, t.baseRadius * 0.7)},
                ring, kX, kY, t.kind == 1 ? BLACK : t.cell);
    guide(mesh, {a.x, a.y - t.baseRadius * 0.7, zEnd}, 6);
    if (t.kind == 1) {
        // The guide's own top must sit on the anchor itself.
        guide(mesh, {a.x, a.y, zEnd}, 4);
    }
    return mesh.write(root, t.base);
}

// One segment along -z, its length before the tip's z scale; an end segment
// ends in the tip-top, its last vertex the tip end.
int write_segment(const std::filesystem::path& root, const TipDef& t, const char* path,
                  double scaleZ, bool end, bool high) {
    MeshBuilder mesh({kTexture});
    const double length = t.segmentLength / scaleZ;
    const double r = t.segmentRadius;
    const double rEnd = end ? r * 0.45 : r * 0.92;
    const int ring = high ? 10 : 6;
    std::vector<TubeStation> st;
    const bool spring = t.cell == SPRING;
    const int steps = spring ? 8 : 2;
    for (int i = 0; i <= steps; ++i) {
        const double f = i / static_cast<double>(steps);
        double rad = r + (rEnd - r) * f;
        if (spring && i % 2) rad *= 0.7; // the coils of the spring
        TubeStation s = station(0, 0, -length * f, rad);
        if (t.cell == FILM) s.halfUp = 2.5; // a flat strip
        st.push_back(s);
    }
    colour_tube(mesh, st, ring, kX, kY, t.cell);
    if (end) {
        const int a = mesh.vertex({-3, 2, -length + 2});
        const int b = mesh.vertex({3, 2, -length + 2});
        const int tip = mesh.vertex({0, 0, -length});
        mesh.flat_fan({a, b, tip}, cu(METAL), cv(METAL));
    }
    return mesh.write(root, path);
}

int write_texture(const std::filesystem::path& root) {
    SwatchTexture tex;
    const int colours[CELL_COUNT][3] = {
        {196, 150, 100}, {35, 35, 38},    {40, 90, 50},  {170, 172, 178}, {235, 235, 235},
        {225, 240, 220}, {200, 200, 205}, {190, 40, 35}, {50, 90, 180},   {25, 25, 28},
        {210, 170, 60},  {206, 255, 195}, {80, 80, 80},  {40, 60, 120},   {140, 30, 30}};
    for (int c = 0; c < CELL_COUNT; ++c) {
        tex.set_colour(c + 1, colours[c][0], colours[c][1], colours[c][2]);
        tex.fill_cell(c, c + 1);
    }
    return tex.write(root, kTexture);
}

} // namespace

int write_rod_models(const std::filesystem::path& root) {
    if (write_texture(root) != 0) return -1;
    for (const RodType& r : kRods)
        if (write_base(root, r) != 0 || write_reel(root, r) != 0) return -1;
    for (const TipDef& t : kTips) {
        const bool high = t.types[0] >= 4;
        if (write_tip_base(root, t, high) != 0) return -1;
        if (write_segment(root, t, t.first, t.firstScaleZ, false, high) != 0) return -1;
        if (std::string(t.middle) != t.first &&
            write_segment(root, t, t.middle, t.middleScaleZ, false, high) != 0)
            return -1;
        if (write_segment(root, t, t.end, t.endScaleZ, true, high) != 0) return -1;
    }
    return 0;
}

} // namespace fishing_content
