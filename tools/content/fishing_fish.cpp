// The 32 fish of the ice-hole view: each a part tree of the front body with
// the head (part 0), the rear body (part 1) and the tail fin (part 2), the
// mouth at the origin and the body hanging along -y as from a hook; x runs
// across the fish (its sides face +x and -x) and the back faces -z. Move 0
// swims: the rear body and the tail swing from side to side.
#include <cmath>
#include <string>
#include <vector>

#include "fishing_content.h"
#include "fishing_mesh.h"
#include "render/hier_script_writer.h"

namespace fishing_content {

namespace {

enum Tail { FORKED, ROUNDED, SQUARE };
enum Dorsal { NORMAL, SPINY, BIG, REAR, LONG, SPINES };
enum Pattern { PLAIN, BARS, DARK_SPOTS, LIGHT_SPOTS, MOTTLED };

struct Species {
    const char* file; // script name in "gfx\3ds/fish/"
    const char* stem; // part and texture names
    double length;    // snout to tail base in model units at scale 1
    double depth;     // greatest body height / length
    double width;     // body thickness / height
    double peakAt;    // where the body is highest, 0..1 from the snout
    double peduncle;  // height at the tail base / greatest height
    Tail tail;
    Dorsal dorsal;
    bool adipose;
    Pattern pattern;
    Rgb back, side, belly, mark, fins, lowerFins;
};

// Lengths are those of a fish of about 150 g; the species table scales them
// by weight.
const Species kSpecies[] = {
    {"Ahven.3ds",
     "ahven",
     220,
     0.30,
     0.45,
     0.38,
     0.30,
     FORKED,
     SPINY,
     false,
     BARS,
     {40, 70, 30},
     {120, 150, 60},
     {225, 225, 200},
     {25, 45, 20},
     {80, 90, 60},
     {230, 90, 30}},
    {"harjus.3ds",
     "harjus",
     270,
     0.22,
     0.50,
     0.35,
     0.30,
     FORKED,
     BIG,
     true,
     DARK_SPOTS,
     {70, 75, 85},
     {170, 170, 175},
     {225, 225, 225},
     {40, 40, 45},
     {120, 70, 110},
     {150, 120, 130}},
    {"Hauki.3ds",
     "hauki",
     300,
     0.16,
     0.65,
     0.50,
     0.45,
     FORKED,
     REAR,
     false,
     LIGHT_SPOTS,
     {40, 60, 30},
     {90, 120, 50},
     {230, 230, 200},
     {190, 200, 130},
     {140, 110, 60},
     {150, 110, 60}},
    {"hnier.3ds",
     "hnier",
     260,
     0.21,
     0.55,
     0.40,
     0.35,
     FORKED,
     NORMAL,
     true,
     LIGHT_SPOTS,
     {60, 70, 70},
     {140, 150, 150},
     {225, 225, 220},
     {210, 215, 210},
     {90, 95, 95},
     {150, 150, 145}},
    {"Isosimppu.3ds",
     "isosimppu",
     220,
     0.20,
     1.00,
     0.20,
     0.30,
     ROUNDED,
     SPINY,
     false,
     MOTTLED,
     {70, 60, 40},
     {130, 110, 70},
     {210, 200, 170},
     {45, 35, 25},
     {110, 95, 65},
     {150, 130, 90}},
    {"Kiiski.3ds",
     "kiiski",
     200,
     0.27,
     0.50,
     0.32,
     0.30,
     FORKED,
     SPINY,
     false,
     DARK_SPOTS,
     {80, 75, 40},
     {150, 140, 90},
     {220, 215, 190},
     {45, 40, 25},
     {120, 110, 70},
     {160, 150, 110}},
    {"Kirjo.3ds",
     "kirjo",
     250,
     0.23,
     0.55,
     0.40,
     0.35,
     FORKED,
     NORMAL,
     true,
     DARK_SPOTS,
     {60, 80, 70},
     {190, 170, 175},
     {235, 230, 220},
     {40, 45, 40},
     {120, 110, 100},
     {180, 150, 150}},
    {"kivinilkka.3ds",
     "kivinilkka",
     300,
     0.13,
     0.70,
     0.25,
     0.35,
     ROUNDED,
     LONG,
     false,
     MOTTLED,
     {90, 80, 50},
     {140, 120, 80},
     {200, 190, 150},
     {55, 45, 30},
     {120, 105, 70},
     {150, 135, 95}},
    {"Kolmipiikki.3ds",
     "kolmipiikki",
     150,
     0.22,
     0.50,
     0.35,
     0.25,
     SQUARE,
     SPINES,
     false,
     PLAIN,
     {60, 80, 50},
     {150, 160, 120},
     {200, 190, 150},
     {40, 50, 30},
     {110, 120, 90},
     {170, 160, 130}},
    {"Kuha.3ds",
     "kuha",
     280,
     0.20,
     0.55,
     0.40,
     0.30,
     FORKED,
     SPINY,
     false,
     BARS,
     {60, 70, 60},
     {150, 160, 140},
     {235, 235, 225},
     {80, 85, 75},
     {110, 115, 100},
     {190, 190, 175}},
    {"Kuore.3ds",
     "kuore",
     300,
     0.15,
     0.50,
     0.40,
     0.30,
     FORKED,
     NORMAL,
     true,
     PLAIN,
     {120, 150, 140},
     {200, 215, 210},
     {235, 240, 235},
     {90, 110, 105},
     {170, 185, 180},
     {200, 210, 205}},
    {"lahna.3ds",
     "lahna",
     220,
     0.38,
     0.30,
     0.40,
     0.22,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {70, 70, 50},
     {170, 150, 100},
     {210, 200, 170},
     {60, 55, 40},
     {70, 70, 70},
     {80, 80, 80}},
    {"Lohi.3ds",
     "lohi",
     250,
     0.21,
     0.55,
     0.40,
     0.35,
     FORKED,
     NORMAL,
     true,
     DARK_SPOTS,
     {60, 80, 100},
     {200, 205, 210},
     {240, 240, 240},
     {40, 45, 55},
     {100, 110, 120},
     {190, 195, 200}},
    {"Made.3ds",
     "made",
     300,
     0.15,
     0.80,
     0.22,
     0.40,
     ROUNDED,
     LONG,
     false,
     MOTTLED,
     {70, 60, 30},
     {120, 100, 50},
     {200, 190, 150},
     {40, 35, 20},
     {100, 85, 45},
     {140, 120, 80}},
    {"Miekkasarki.3ds",
     "miekkasarki",
     280,
     0.18,
     0.35,
     0.30,
     0.25,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {90, 110, 110},
     {210, 215, 215},
     {240, 240, 240},
     {70, 85, 85},
     {150, 160, 160},
     {190, 170, 160}},
    {"Muikku.3ds",
     "muikku",
     270,
     0.20,
     0.50,
     0.40,
     0.30,
     FORKED,
     NORMAL,
     true,
     PLAIN,
     {60, 90, 120},
     {205, 210, 215},
     {240, 240, 240},
     {50, 70, 95},
     {150, 160, 170},
     {200, 205, 210}},
    {"pasuri.3ds",
     "pasuri",
     210,
     0.36,
     0.32,
     0.40,
     0.22,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {80, 90, 90},
     {200, 200, 195},
     {230, 230, 225},
     {60, 70, 70},
     {120, 120, 115},
     {180, 120, 100}},
    {"pnier.3ds",
     "pnier",
     250,
     0.22,
     0.55,
     0.40,
     0.35,
     FORKED,
     NORMAL,
     true,
     LIGHT_SPOTS,
     {50, 70, 50},
     {110, 120, 80},
     {220, 120, 60},
     {210, 200, 130},
     {90, 90, 60},
     {220, 110, 60}},
    {"Rautu.3ds",
     "rautu",
     250,
     0.22,
     0.55,
     0.40,
     0.35,
     FORKED,
     NORMAL,
     true,
     LIGHT_SPOTS,
     {50, 60, 70},
     {120, 130, 130},
     {220, 90, 50},
     {220, 200, 190},
     {90, 95, 100},
     {230, 110, 70}},
    {"Ruutana.3ds",
     "ruutana",
     180,
     0.40,
     0.40,
     0.42,
     0.30,
     SQUARE,
     NORMAL,
     false,
     PLAIN,
     {70, 60, 20},
     {180, 150, 60},
     {220, 190, 120},
     {60, 50, 20},
     {120, 90, 40},
     {140, 100, 50}},
    {"salakka.3ds",
     "salakka",
     260,
     0.19,
     0.40,
     0.40,
     0.25,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {90, 120, 120},
     {215, 220, 225},
     {245, 245, 245},
     {70, 95, 95},
     {170, 180, 180},
     {210, 210, 210}},
    {"Sarki.3ds",
     "sarki",
     220,
     0.28,
     0.40,
     0.40,
     0.25,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {50, 70, 80},
     {200, 200, 200},
     {235, 235, 230},
     {40, 55, 65},
     {140, 80, 70},
     {200, 60, 40}},
    {"sayne.3ds",
     "sayne",
     220,
     0.27,
     0.45,
     0.40,
     0.28,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {60, 70, 70},
     {180, 180, 170},
     {225, 225, 215},
     {45, 55, 55},
     {130, 110, 100},
     {200, 100, 70}},
    {"seipi.3ds",
     "seipi",
     260,
     0.22,
     0.45,
     0.40,
     0.28,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {70, 80, 80},
     {200, 200, 195},
     {235, 235, 230},
     {55, 65, 65},
     {150, 150, 140},
     {190, 180, 150}},
    {"Siika.3ds",
     "siika",
     260,
     0.23,
     0.50,
     0.40,
     0.30,
     FORKED,
     NORMAL,
     true,
     PLAIN,
     {70, 90, 110},
     {200, 205, 210},
     {240, 240, 240},
     {55, 70, 85},
     {140, 150, 160},
     {200, 200, 205}},
    {"Silakka.3ds",
     "silakka",
     270,
     0.19,
     0.45,
     0.40,
     0.28,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {40, 80, 110},
     {210, 215, 220},
     {245, 245, 245},
     {30, 60, 85},
     {150, 160, 170},
     {210, 210, 215}},
    {"sorva.3ds",
     "sorva",
     210,
     0.30,
     0.40,
     0.40,
     0.26,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {80, 80, 40},
     {200, 180, 110},
     {230, 220, 190},
     {60, 60, 30},
     {190, 80, 50},
     {220, 50, 30}},
    {"sulkava.3ds",
     "sulkava",
     240,
     0.30,
     0.35,
     0.40,
     0.24,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {70, 90, 100},
     {190, 195, 200},
     {230, 230, 230},
     {55, 70, 80},
     {120, 125, 130},
     {170, 170, 175}},
    {"Suutari.3ds",
     "suutari",
     210,
     0.28,
     0.50,
     0.40,
     0.40,
     SQUARE,
     NORMAL,
     false,
     PLAIN,
     {50, 60, 20},
     {100, 120, 40},
     {180, 170, 80},
     {40, 50, 15},
     {60, 70, 30},
     {70, 80, 35}},
    {"Taimen.3ds",
     "taimen",
     250,
     0.22,
     0.55,
     0.40,
     0.35,
     FORKED,
     NORMAL,
     true,
     DARK_SPOTS,
     {60, 60, 40},
     {170, 150, 100},
     {225, 215, 180},
     {50, 35, 25},
     {110, 100, 70},
     {180, 160, 120}},
    {"Toutain.3ds",
     "toutain",
     250,
     0.23,
     0.45,
     0.40,
     0.26,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {60, 80, 90},
     {200, 205, 210},
     {240, 240, 240},
     {45, 60, 70},
     {130, 130, 140},
     {190, 150, 140}},
    {"Turpa.3ds",
     "turpa",
     220,
     0.24,
     0.55,
     0.40,
     0.30,
     FORKED,
     NORMAL,
     false,
     PLAIN,
     {60, 60, 50},
     {170, 165, 140},
     {225, 220, 205},
     {45, 45, 35},
     {110, 100, 80},
     {200, 110, 70}},
};

// Where the front body ends and the rear body begins (0..1 from the snout).
constexpr double kJoint = 0.55;
constexpr int kRing = 10;
constexpr double kBodyColumns = 55.0; // texture columns 0..55 run along the body

// Texture cells on the right edge (column 7 of the 8 x 8 cell grid).
constexpr int kCellFin = 7;       // dorsal and tail fins
constexpr int kCellLowerFin = 15; // paired and anal fins

double profile(const Species& s, double t) {
    if (t <= s.peakAt) return std::pow(std::sin(kPi * 0.5 * t / s.peakAt), 0.6);
    const double f = (t - s.peakAt) / (1.0 - s.peakAt);
    return 1.0 - (1.0 - s.peduncle) * std::pow(f, 1.2);
}

double half_height(const Species& s, double t) {
    return 0.5 * s.length * s.depth * profile(s, t);
}

std::string part_path(const Species& s, int part) {
    return std::string("gfx\\obj/fish/") + s.stem + "_" + std::to_string(part) + ".obj";
}
std::string texture_path(const Species& s) {
    return std::string("gfx\\txt/fish/") + s.stem + ".pcx";
}

// A flat fin in the plane x = 0 over the back (sign -1) or belly (+1): base
// from t0 to t1 on the body line, the outer edge raised by `height`.
void flat_fin(MeshBuilder& mesh, const Species& s, double t0, double t1, double height, double sign,
              double yOffset, int cell) {
    const int steps = 3;
    std::vector<int> base, top;
    for (int i = 0; i <= steps; ++i) {
        const double t = t0 + (t1 - t0) * i / steps;
        const double y = -t * s.length + yOffset;
        const double h = half_height(s, t) * 0.9;
        // A fin is highest at its front and falls off towards its back.
        const double rise = height * (1.0 - 0.6 * i / steps);
        base.push_back(mesh.vertex({0, y, sign * h}));
        top.push_back(mesh.vertex({0, y - rise * 0.3, sign * (h + rise)}));
    }
    for (int i = 0; i < steps; ++i) {
        std::vector<int> quad = {base[i], base[i + 1], top[i + 1], top[i]};
        mesh.flat_fan(quad, SwatchTexture::cell_u(cell), SwatchTexture::cell_v(cell));
    }
}

// A paired fin sticking out sideways and back from the body at t.
void side_fins(MeshBuilder& mesh, const Species& s, double t, double size, double zShare,
               double yOffset) {
    const double y = -t * s.length + yOffset;
    const double h = half_height(s, t);
    const double halfWidth = h * s.width;
    for (double side : {-1.0, 1.0}) {
        const int a = mesh.vertex({side * halfWidth * 0.8, y, zShare * h});
        const int b = mesh.vertex({side * halfWidth * 0.8, y - size * 0.5, zShare * h});
        const int c =
            mesh.vertex({side * (halfWidth + size * 0.7), y - size, zShare * h + size * 0.3});
        mesh.flat_fan({a, b, c}, SwatchTexture::cell_u(kCellLowerFin),
                      SwatchTexture::cell_v(kCellLowerFin));
    }
}

std::vector<TubeStation> body_stations(const Species& s, double t0, double t1, int count,
                                       double yOffset) {
    std::vector<TubeStation> stations;
    for (int i = 0; i < count; ++i) {
        const double t = t0 + (t1 - t0) * i / (count - 1);
        const double h = half_height(s, t);
        TubeStation st;
        st.centre = {0, -t * s.length + yOffset, 0};
        st.halfUp = h;
        st.halfDown = h * (s.dorsal == LONG || s.pattern == MOTTLED ? 0.85 : 1.0);
        st.halfSide = h * s.width;
        st.u = t * kBodyColumns;
        stations.push_back(st);
    }
    return stations;
}

const Vec3 kSide{1, 0, 0};
const Vec3 kBack{0, 0, -1};

// The head and front body (part number 0); the last vertex is the joint of the rear body.
int write_front(const std::filesystem::path& root, const Species& s, int* joint) {
    MeshBuilder mesh({texture_path(s)});
    const int snout = mesh.vertex({0, 0, 0});
    auto stations = body_stations(s, 0.03, kJoint, 8, 0);
    TubeResult tube = add_tube(mesh, stations, kRing, kSide, kBack, 0, 63, false, false);
    for (int k = 0; k < kRing; ++k) {
        const double v = 63.0 * std::fabs(std::remainder(k, kRing)) / (kRing / 2.0);
        mesh.face(snout, tube.rings.front() + k, tube.rings.front() + (k + 1) % kRing,
                  stations[1].centre, {0, 31, 1, v, 1, v});
    }
    // Fins of the front body.
    side_fins(mesh, s, 0.24, s.length * 0.10, 0.3, 0);
    side_fins(mesh, s, 0.42, s.length * 0.07, 0.85, 0);
    switch (s.dorsal) {
    case SPINY:
        flat_fin(mesh, s, 0.25, 0.52, s.length * 0.10, -1, 0, kCellFin);
        break;
    case BIG:
        flat_fin(mesh, s, 0.25, 0.55, s.length * 0.16, -1, 0, kCellFin);
        break;
    case LONG:
        flat_fin(mesh, s, 0.35, 0.55, s.length * 0.05, -1, 0, kCellFin);
        break;
    case SPINES:
        for (double t : {0.28, 0.38, 0.48})
            flat_fin(mesh, s, t, t + 0.03, s.length * 0.08, -1, 0, kCellFin);
        break;
    case NORMAL:
        flat_fin(mesh, s, 0.38, 0.55, s.length * 0.11, -1, 0, kCellFin);
        break;
    case REAR:
        break;
    }
    // The rear cap's centre, the joint of part 1, closes the body last.
    *joint = close_tube_at_joint(mesh, tube, stations, kRing, 31);
    return mesh.write(root, part_path(s, 0));
}

// The rear body (part number 1) in its own frame (origin at the joint); the last vertex
// is the joint of the tail.
int write_rear(const std::filesystem::path& root, const Species& s, int* joint) {
    MeshBuilder mesh({texture_path(s)});
    const double offset = kJoint * s.length; // global y = local y - offset
    auto stations = body_stations(s, kJoint, 1.0, 6, offset);
    TubeResult tube = add_tube(mesh, stations, kRing, kSide, kBack, 0, 63, true, false);
    switch (s.dorsal) {
    case SPINY:
        flat_fin(mesh, s, 0.58, 0.75, s.length * 0.08, -1, offset, kCellFin);
        break;
    case REAR:
        flat_fin(mesh, s, 0.70, 0.86, s.length * 0.10, -1, offset, kCellFin);
        break;
    case LONG:
        flat_fin(mesh, s, 0.55, 0.95, s.length * 0.05, -1, offset, kCellFin);
        break;
    default:
        if (s.adipose) flat_fin(mesh, s, 0.80, 0.84, s.length * 0.04, -1, offset, kCellFin);
        break;
    }
    if (s.dorsal == LONG)
        flat_fin(mesh, s, 0.56, 0.95, s.length * 0.05, 1, offset, kCellLowerFin);
    else
        flat_fin(mesh, s, s.dorsal == REAR ? 0.70 : 0.62, s.dorsal == REAR ? 0.85 : 0.78,
                 s.length * 0.08, 1, offset, kCellLowerFin);
    *joint = close_tube_at_joint(mesh, tube, stations, kRing, 31);
    return mesh.write(root, part_path(s, 1));
}

// The tail fin (part number 2) in the plane x = 0, from its joint at the origin.
int write_tail(const std::filesystem::path& root, const Species& s) {
    MeshBuilder mesh({texture_path(s)});
    const double u = SwatchTexture::cell_u(kCellFin), v = SwatchTexture::cell_v(kCellFin);
    const double root_h = half_height(s, 1.0) * 0.9;
    const double length = s.length * (s.tail == ROUNDED ? 0.14 : 0.20);
    const double spread = std::max(root_h * 2.2, s.length * s.depth * 0.45);
    const int centre = mesh.vertex({0, 0, 0});
    const int top = mesh.vertex({0, 0, -root_h});
    const int bottom = mesh.vertex({0, 0, root_h});
    std::vector<int> outline;
    switch (s.tail) {
    case FORKED:
        outline = {mesh.vertex({0, -length, -spread}), mesh.vertex({0, -length * 0.55, 0}),
                   mesh.vertex({0, -length, spread})};
        break;
    case SQUARE:
        outline = {mesh.vertex({0, -length, -spread * 0.8}), mesh.vertex({0, -length * 1.05, 0}),
                   mesh.vertex({0, -length, spread * 0.8})};
        break;
    case ROUNDED:
        for (int i = 0; i <= 4; ++i) {
            const double a = kPi * (-0.5 + i / 4.0);
            outline.push_back(mesh.vertex({0, -length * std::cos(a), spread * 0.6 * std::sin(a)}));
        }
        break;
    }
    std::vector<int> fan = {centre, top};
    fan.insert(fan.end(), outline.begin(), outline.end());
    fan.push_back(bottom);
    // The fork notch makes the outline concave: fan from the centre, which
    // sees every edge of the outline.
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        mesh.flat_fan({centre, fan[i], fan[i + 1]}, u, v);
    return mesh.write(root, part_path(s, 2));
}

Rgb mix(const Rgb& a, const Rgb& b, double f) {
    return {static_cast<int>(a.r + (b.r - a.r) * f), static_cast<int>(a.g + (b.g - a.g) * f),
            static_cast<int>(a.b + (b.b - a.b) * f)};
}

// The skin: back to belly top to bottom, a pattern over the sides, the eye
// and the gill cover near the head, and the fin colours in the right column.
int write_texture(const std::filesystem::path& root, const Species& s) {
    SwatchTexture tex;
    // Palette: 32 shades back to belly in three tones (plain, pattern,
    // second pattern), then the eye, the gill line and the fins.
    constexpr int kShades = 32;
    for (int i = 0; i < kShades; ++i) {
        const double f = i / (kShades - 1.0);
        const Rgb base = f < 0.5 ? mix(s.back, s.side, f * 2) : mix(s.side, s.belly, (f - 0.5) * 2);
        const Rgb marked = mix(base, s.mark, 0.75 * (1.0 - f));
        const Rgb shaded = mix(base, {0, 0, 0}, 0.25);
        tex.set_colour(i, base.r, base.g, base.b);
        tex.set_colour(kShades + i, marked.r, marked.g, marked.b);
        tex.set_colour(2 * kShades + i, shaded.r, shaded.g, shaded.b);
    }
    constexpr int kEye = 100, kEyeRing = 101, kFin = 102, kLowerFin = 103;
    tex.set_colour(kEye, 10, 10, 10);
    tex.set_colour(kEyeRing, 210, 190, 120);
    tex.set_colour(kFin, s.fins.r, s.fins.g, s.fins.b);
    tex.set_colour(kLowerFin, s.lowerFins.r, s.lowerFins.g, s.lowerFins.b);
    uint32_t seed = 0;
    for (const char* c = s.stem; *c; ++c)
        seed = seed * 31 + static_cast<uint8_t>(*c);
    auto noise = [](uint32_t x, uint32_t y, uint32_t k) { return content_hash(x, y, k) & 0xFFFF; };
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 56; ++x) {
            const int shade = y * (kShades - 1) / 63;
            int index = shade;
            const double t = x / kBodyColumns;
            bool marked = false;
            switch (s.pattern) {
            case BARS:
                marked = y < 44 && t > 0.22 && t < 0.9 && std::fmod(t * 7.0, 1.0) < 0.35;
                break;
            case DARK_SPOTS:
            case LIGHT_SPOTS:
                marked = y < 46 && t > 0.2 && noise(x / 2, y / 2, seed) % 100 < 14;
                break;
            case MOTTLED:
                marked = y < 50 && noise(x / 4, y / 3, seed) % 100 < 40;
                break;
            case PLAIN:
                break;
            }
            // Marks darken towards the mark colour; light spots keep it
            // whatever the shade below them.
            if (marked) index = kShades + (s.pattern == LIGHT_SPOTS ? std::min(shade, 8) : shade);
            // Gill cover: a darker curved line behind the head.
            const double gill = 0.19 + 0.02 * std::sin(y / 63.0 * kPi);
            if (std::fabs(t - gill) < 0.012 && y > 8 && y < 52) index = 2 * kShades + shade;
            // The eye, on both sides alike (rows mirror around the body).
            const double ex = (t - 0.07) * s.length, ey = (y - 22) * s.length * s.depth / 63.0;
            const double er = s.length * 0.028;
            const double d = std::sqrt(ex * ex + ey * ey);
            if (d < er)
                index = kEye;
            else if (d < er * 1.5)
                index = kEyeRing;
            tex.pixels[static_cast<size_t>(y) * 64 + x] = static_cast<uint8_t>(index);
        }
        for (int x = 56; x < 64; ++x)
            tex.pixels[static_cast<size_t>(y) * 64 + x] = static_cast<uint8_t>(kShades - 1);
    }
    tex.fill_cell(kCellFin, kFin);
    tex.fill_cell(kCellLowerFin, kLowerFin);
    return tex.write(root, texture_path(s));
}

// The side swing of one part over a 1000 ms stroke: amplitude in degrees
// and the phase lag behind the head, in eighths of the stroke.
std::vector<HierScriptKey> swing(int amplitude, int lag) {
    std::vector<HierScriptKey> keys;
    for (int i = 0; i <= 8; ++i) {
        const double a = 2.0 * kPi * (i - lag) / 8.0;
        keys.push_back(
            hier_script_key(i * 125, 0, 0, static_cast<int>(std::lround(amplitude * std::sin(a)))));
    }
    return keys;
}

int write_species(const std::filesystem::path& root, const Species& s) {
    int frontJoint = -1, rearJoint = -1;
    if (write_front(root, s, &frontJoint) != 0) return -1;
    if (write_rear(root, s, &rearJoint) != 0) return -1;
    if (write_tail(root, s) != 0) return -1;
    if (write_texture(root, s) != 0) return -1;
    HierScript script;
    script.parts = {{0, part_path(s, 0), 0, 0, 0, 0, FISH_PART_FRONT},
                    {1, part_path(s, 1), frontJoint, 0, 0, 0, FISH_PART_REAR},
                    {2, part_path(s, 2), rearJoint, 0, 0, 0, FISH_PART_TAIL}};
    // A slow fish (burbot, eelpout, bull-rout) swings less.
    const bool slow = s.dorsal == LONG || s.pattern == MOTTLED;
    HierScriptMove swim;
    swim.number = FISH_MOVE_SWIM;
    swim.name = "UINTI";
    swim.length = 1000;
    swim.next = FISH_MOVE_SWIM;
    swim.slots = {{FISH_PART_FRONT, swing(3, 0)},
                  {FISH_PART_REAR, swing(slow ? 8 : 12, 1)},
                  {FISH_PART_TAIL, swing(slow ? 14 : 20, 2)}};
    script.moves = {swim};
    return hier_script_write(game_file(root, std::string(FISH_SCRIPT_FOLDER) + s.file).string(),
                             script);
}

} // namespace

const std::vector<std::string>& fish_script_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Species& s : kSpecies)
            n.push_back(s.file);
        return n;
    }();
    return names;
}

int write_fish_models(const std::filesystem::path& root) {
    for (const Species& s : kSpecies)
        if (write_species(root, s) != 0) return -1;
    return 0;
}

} // namespace fishing_content
