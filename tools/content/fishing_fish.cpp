// The 32 fish of the ice-hole view: each a part tree of the front body with
// the head (part 0), the rear body (part 1) and the tail fin (part 2), the
// mouth at the origin and the body hanging along -y as from a hook; x runs
// across the fish (its sides face +x and -x) and the back faces -z. Move 0
// swims: the rear body and the tail swing from side to side.
#include <algorithm>
#include <array>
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
// The head: pointed, blunt and round, or the pike's long flat bill.
enum Snout { POINTED, BLUNT, BILL };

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
    Rgb eye = {205, 185, 120}; // the iris round the black pupil
    // Where the mouth opens: 0 at the snout's tip, above 0 under it
    // (underslung, the snout overhanging), below 0 over it (upturned).
    double mouth = 0.0;
    Snout snout = POINTED;
    double barbel = 0.0;    // length of the chin barbel / length, 0 none
    double eyeSize = 0.030; // eye radius / length
    // A coloured band along the side over the lateral line (the rainbow
    // trout's pink), none when its share is 0.
    Rgb band = {0, 0, 0};
    double bandShare = 0.0;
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
     {230, 90, 30},
     {215, 150, 40},
     0.0,
     BLUNT},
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
     {150, 120, 130},
     {190, 190, 200},
     0.15},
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
     {150, 110, 60},
     {215, 195, 70},
     0.0,
     BILL,
     0.0,
     0.024},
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
     {150, 150, 145},
     {200, 190, 150}},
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
     {150, 130, 90},
     {190, 170, 110},
     0.0,
     BLUNT,
     0.0,
     0.034},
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
     {160, 150, 110},
     {150, 110, 175},
     0.1,
     BLUNT,
     0.0,
     0.040},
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
     {180, 150, 150},
     {200, 190, 150},
     0.0,
     POINTED,
     0.0,
     0.030,
     {225, 95, 135},
     0.7},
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
     {150, 135, 95},
     {180, 160, 110},
     0.0,
     BLUNT},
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
     {170, 160, 130},
     {200, 190, 140},
     -0.1,
     POINTED,
     0.0,
     0.040},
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
     {190, 190, 175},
     {225, 225, 205},
     0.0,
     POINTED,
     0.0,
     0.032},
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
     {200, 210, 205},
     {210, 210, 200},
     -0.25,
     POINTED,
     0.0,
     0.036},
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
     {80, 80, 80},
     {200, 190, 150},
     0.35,
     BLUNT,
     0.0,
     0.030},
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
     {190, 195, 200},
     {200, 195, 170}},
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
     {140, 120, 80},
     {170, 150, 90},
     0.0,
     BLUNT,
     0.09,
     0.022},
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
     {190, 170, 160},
     {215, 215, 200},
     -0.4},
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
     {200, 205, 210},
     {215, 215, 210},
     -0.3,
     POINTED,
     0.0,
     0.036},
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
     {180, 120, 100},
     {210, 200, 170},
     0.25,
     BLUNT},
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
     {220, 110, 60},
     {200, 190, 150}},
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
     {230, 110, 70},
     {200, 190, 150}},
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
     {140, 100, 50},
     {215, 170, 60},
     0.0,
     BLUNT},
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
     {210, 210, 210},
     {220, 220, 215},
     -0.35,
     POINTED,
     0.0,
     0.036},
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
     {200, 60, 40},
     {205, 35, 30},
     0.1,
     BLUNT,
     0.0,
     0.036},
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
     {200, 100, 70},
     {220, 200, 80},
     0.0,
     BLUNT},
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
     {190, 180, 150},
     {220, 210, 150}},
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
     {200, 200, 205},
     {210, 210, 205},
     0.45,
     POINTED,
     0.0,
     0.030},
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
     {210, 210, 215},
     {215, 215, 210},
     -0.15,
     POINTED,
     0.0,
     0.034},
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
     {220, 50, 30},
     {225, 150, 40},
     -0.25,
     BLUNT,
     0.0,
     0.034},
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
     {170, 170, 175},
     {210, 205, 190},
     0.1},
    {"Suutari.3ds",  "suutari",      210,          0.28,
     0.50,           0.40,           0.40,         SQUARE,
     NORMAL,         false,          PLAIN,        {50, 60, 20},
     {100, 120, 40}, {180, 170, 80}, {40, 50, 15}, {60, 70, 30},
     {70, 80, 35},   {215, 80, 40},  0.0,          BLUNT,
     0.03,           0.024},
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
     {180, 160, 120},
     {200, 180, 120}},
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
     {190, 150, 140},
     {215, 210, 170},
     -0.3},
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
     {200, 110, 70},
     {210, 190, 120},
     0.0,
     BLUNT},
};

// Where the front body ends and the rear body begins (0..1 from the snout).
constexpr double kJoint = 0.55;
constexpr int kRing = 12;

// The skin, 128 x 128: the body from the snout (column 0) to the tail base
// (column kBodyColumns), back (row 0) to belly (row kBodyRows) on both
// sides alike; flat colour cells in the columns right of it; the fins'
// rays in the rows below it, one strip for the dorsal fins, one for the
// tail and one for the lower fins, their base on the strip's top row.
constexpr int kSkin = 128;
constexpr double kBodyColumns = 111.0;
constexpr double kBodyRows = 95.0;
constexpr int kFinTop = 96;
struct FinStrip {
    int u0, u1;
};
constexpr FinStrip kDorsalStrip{0, 39}, kTailStrip{40, 83}, kLowerStrip{84, 127};
// Cells of 8 x 8 texels at column 112 and 120, rows 0..95.
enum Cell { CELL_IRIS, CELL_PUPIL, CELL_MOUTH, CELL_BARBEL, CELL_CAP };
double cell_u(int cell) {
    return 112 + (cell % 2) * 8 + 4;
}
double cell_v(int cell) {
    return (cell / 2) * 8 + 4;
}

// Palette: 32 shades back to belly in four tones (plain, marked, the gill
// cover's shade, the scale edges), then the cells' and the fins' colours.
constexpr int kShades = 32;
constexpr int kPlain = 0, kMarked = 32, kShaded = 64, kScaled = 96;
constexpr int kIris = 128, kPupil = 129, kMouth = 130, kBarbelColour = 131, kCap = 132;
// Each fin strip: membrane, ray, edge, spot.
constexpr int kDorsalColours = 140, kTailColours = 144, kLowerColours = 148;
// The side band's 32 shades, plain and at the scale edges.
constexpr int kBanded = 160, kBandScaled = 192;

double profile(const Species& s, double t) {
    // The head rises quickly on a blunt fish, slowly on a pike's bill.
    const double rise = s.snout == BLUNT ? 0.45 : s.snout == BILL ? 1.15 : 0.65;
    if (t <= s.peakAt) return std::pow(std::sin(kPi * 0.5 * t / s.peakAt), rise);
    const double f = (t - s.peakAt) / (1.0 - s.peakAt);
    return 1.0 - (1.0 - s.peduncle) * std::pow(f, 1.2);
}

double half_height(const Species& s, double t) {
    return 0.5 * s.length * s.depth * profile(s, t);
}

// The body's half width at t: the pike's bill is broader than it is high.
double half_width(const Species& s, double t) {
    const double h = half_height(s, t);
    if (s.snout == BILL && t < 0.3) return h * s.width * (1.0 + 1.3 * (1.0 - t / 0.3));
    return h * s.width;
}

// The body line's height offset at t (+z is down): an underslung mouth
// leaves the snout overhanging it, an upturned one the lower jaw jutting.
double centre_z(const Species& s, double t) {
    if (t >= 0.22) return 0.0;
    const double f = 1.0 - t / 0.22;
    return -s.mouth * half_height(s, 0.22) * 0.7 * f * f;
}

std::string part_path(const Species& s, int part) {
    return std::string("gfx\\obj/fish/") + s.stem + "_" + std::to_string(part) + ".obj";
}
std::string texture_path(const Species& s) {
    return std::string("gfx\\txt/fish/") + s.stem + ".pcx";
}

// A textured quad a, b, c, d (in order round it) in its own plane, a sheet
// lit on the side the view sees.
void fin_quad(MeshBuilder& mesh, int a, int b, int c, int d, const std::array<double, 8>& uv) {
    mesh.sheet(a, b, c, {uv[0], uv[1], uv[2], uv[3], uv[4], uv[5]});
    mesh.sheet(a, c, d, {uv[0], uv[1], uv[4], uv[5], uv[6], uv[7]});
}

// A flat fin in the plane x = 0 over the back (sign -1) or belly (+1): base
// from t0 to t1 on the body line, the outer edge raised by `height`, its
// rays from the strip. A spiny fin's edge runs from spine tip to spine tip.
void flat_fin(MeshBuilder& mesh, const Species& s, double t0, double t1, double height, double sign,
              double yOffset, const FinStrip& strip, int spines = 0) {
    const int steps = spines > 0 ? 2 * spines : 4;
    std::vector<int> base, top;
    std::vector<double> us;
    for (int i = 0; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        const double t = t0 + (t1 - t0) * f;
        const double y = -t * s.length + yOffset;
        const double h = half_height(s, t) * 0.9;
        const double z = centre_z(s, t);
        // A soft fin is highest at its front and falls off towards its back;
        // a spiny one keeps its height, notched between the spines.
        double rise = spines > 0 ? height * (1.0 - 0.35 * f) * (i % 2 == 0 ? 1.0 : 0.62)
                                 : height * (1.0 - 0.6 * f) * (i == 0 ? 0.8 : 1.0);
        if (i == steps) rise *= spines > 0 ? 0.4 : 0.5;
        base.push_back(mesh.vertex({0, y, z + sign * h}));
        top.push_back(mesh.vertex({0, y - rise * 0.35, z + sign * (h + rise)}));
        // A spine's tip on a ray of the strip, the notch between two rays.
        us.push_back(spines > 0 ? strip.u0 + 1.5 + 2.0 * i
                                : strip.u0 + 0.5 + (strip.u1 - strip.u0 - 1) * f);
    }
    for (int i = 0; i < steps; ++i)
        fin_quad(mesh, base[i], base[i + 1], top[i + 1], top[i],
                 {us[i], kFinTop + 0.5, us[i + 1], kFinTop + 0.5, us[i + 1], kSkin - 0.5, us[i],
                  kSkin - 0.5});
}

// A paired fin sticking out sideways and back from the body at t.
void side_fins(MeshBuilder& mesh, const Species& s, double t, double size, double zShare,
               double yOffset) {
    const double y = -t * s.length + yOffset;
    const double h = half_height(s, t);
    const double halfWidth = half_width(s, t);
    const double z = centre_z(s, t) + zShare * h;
    const double u0 = kLowerStrip.u0 + 0.5, u1 = kLowerStrip.u1 - 0.5, um = (u0 + u1) / 2;
    for (double side : {-1.0, 1.0}) {
        const int a = mesh.vertex({side * halfWidth * 0.8, y, z});
        const int b = mesh.vertex({side * halfWidth * 0.8, y - size * 0.45, z});
        const int c =
            mesh.vertex({side * (halfWidth + size * 0.6), y - size * 1.05, z + size * 0.3});
        const int d =
            mesh.vertex({side * (halfWidth + size * 0.5), y - size * 0.7, z + size * 0.5});
        fin_quad(mesh, a, b, c, d,
                 {u0, kFinTop + 0.5, um, kFinTop + 0.5, u1, kSkin - 0.5, um, kSkin - 0.5});
    }
}

std::vector<TubeStation> body_stations(const Species& s, double t0, double t1, int count,
                                       double yOffset) {
    std::vector<TubeStation> stations;
    for (int i = 0; i < count; ++i) {
        const double t = t0 + (t1 - t0) * i / (count - 1);
        const double h = half_height(s, t);
        TubeStation st;
        st.centre = {0, -t * s.length + yOffset, centre_z(s, t)};
        st.halfUp = h;
        st.halfDown = h * (s.dorsal == LONG || s.pattern == MOTTLED ? 0.85 : 1.0);
        st.halfSide = half_width(s, t);
        st.u = t * kBodyColumns;
        stations.push_back(st);
    }
    return stations;
}

const Vec3 kSide{1, 0, 0};
const Vec3 kBack{0, 0, -1};

// A flat disc facing out of the side (+x or -x) at x, in one colour cell.
void side_disc(MeshBuilder& mesh, double side, double x, double y, double z, double r, int cell) {
    std::vector<int> ring;
    for (int k = 0; k < 8; ++k) {
        const double a = 2.0 * kPi * k / 8;
        ring.push_back(mesh.vertex({side * x, y + r * std::cos(a), z + r * std::sin(a)}));
    }
    mesh.flat_fan(ring, cell_u(cell), cell_v(cell));
}

// The eyes, a disc of the iris with the pupil standing out of it, on both
// sides just off the head's surface.
void eyes(MeshBuilder& mesh, const Species& s) {
    const double t = s.snout == BILL ? 0.13 : s.snout == BLUNT ? 0.075 : 0.085;
    const double y = -t * s.length;
    const double h = half_height(s, t), w = half_width(s, t);
    const double z = centre_z(s, t) - 0.4 * h;
    const double r = std::max(3.0, s.eyeSize * s.length);
    // The surface's side at 40 % above the middle, and a unit off it.
    const double x = w * std::sqrt(1.0 - 0.16) + 1.0;
    for (double side : {-1.0, 1.0}) {
        side_disc(mesh, side, x, y, z, r, CELL_IRIS);
        side_disc(mesh, side, x + 1.0, y, z, r * 0.55, CELL_PUPIL);
    }
}

// The burbot's barbel hangs from the middle of its chin.
void barbel(MeshBuilder& mesh, const Species& s) {
    if (s.barbel <= 0) return;
    const double t = 0.035;
    const double y = -t * s.length, z = centre_z(s, t) + half_height(s, t) * 0.85;
    const double l = s.barbel * s.length;
    const int a = mesh.vertex({0, y + l * 0.06, z});
    const int b = mesh.vertex({0, y - l * 0.12, z});
    const int c = mesh.vertex({0, y + l * 0.2, z + l});
    mesh.flat_fan({a, b, c}, cell_u(CELL_BARBEL), cell_v(CELL_BARBEL));
}

// The head and front body (part number 0); the last vertex is the joint of the rear body.
int write_front(const std::filesystem::path& root, const Species& s, int* joint) {
    MeshBuilder mesh({texture_path(s)});
    const int snout = mesh.vertex({0, 0, 0});
    auto stations = body_stations(s, 0.025, kJoint, 10, 0);
    TubeResult tube = add_tube(mesh, stations, kRing, kSide, kBack, 0, kBodyRows, false, false);
    for (int k = 0; k < kRing; ++k) {
        const double v = kBodyRows * std::fabs(std::remainder(k, kRing)) / (kRing / 2.0);
        const double v1 = kBodyRows * std::fabs(std::remainder(k + 1, kRing)) / (kRing / 2.0);
        mesh.face(snout, tube.rings.front() + k, tube.rings.front() + (k + 1) % kRing,
                  stations[1].centre, {0.5, kBodyRows / 2, 2.5, v, 2.5, v1});
    }
    eyes(mesh, s);
    barbel(mesh, s);
    // Fins of the front body: the pectoral behind the gill cover, the
    // pelvic under the belly.
    const bool bigPectoral = s.dorsal == SPINY && s.pattern == MOTTLED;
    side_fins(mesh, s, 0.23, s.length * (bigPectoral ? 0.16 : 0.10), 0.35, 0);
    side_fins(mesh, s, 0.42, s.length * 0.08, 0.85, 0);
    switch (s.dorsal) {
    case SPINY:
        flat_fin(mesh, s, 0.25, 0.53, s.length * 0.11, -1, 0, kDorsalStrip, 7);
        break;
    case BIG:
        flat_fin(mesh, s, 0.25, 0.55, s.length * 0.18, -1, 0, kDorsalStrip);
        break;
    case LONG:
        flat_fin(mesh, s, 0.33, 0.45, s.length * 0.05, -1, 0, kDorsalStrip);
        break;
    case SPINES:
        for (double t : {0.28, 0.38, 0.48})
            flat_fin(mesh, s, t, t + 0.035, s.length * 0.09, -1, 0, kDorsalStrip, 1);
        break;
    case NORMAL:
        flat_fin(mesh, s, 0.38, 0.55, s.length * 0.12, -1, 0, kDorsalStrip);
        break;
    case REAR:
        break;
    }
    // The rear cap's centre, the joint of part 1, closes the body last.
    *joint = close_tube_at_joint(mesh, tube, stations, kRing, cell_v(CELL_CAP));
    return mesh.write(root, part_path(s, 0));
}

// The rear body (part number 1) in its own frame (origin at the joint); the last vertex
// is the joint of the tail.
int write_rear(const std::filesystem::path& root, const Species& s, int* joint) {
    MeshBuilder mesh({texture_path(s)});
    const double offset = kJoint * s.length; // global y = local y - offset
    auto stations = body_stations(s, kJoint, 1.0, 7, offset);
    TubeResult tube = add_tube(mesh, stations, kRing, kSide, kBack, 0, kBodyRows, true, false);
    switch (s.dorsal) {
    case SPINY:
        flat_fin(mesh, s, 0.57, 0.76, s.length * 0.09, -1, offset, kDorsalStrip);
        break;
    case REAR:
        flat_fin(mesh, s, 0.70, 0.87, s.length * 0.11, -1, offset, kDorsalStrip);
        break;
    case LONG:
        flat_fin(mesh, s, 0.52, 0.97, s.length * 0.06, -1, offset, kDorsalStrip);
        break;
    default:
        if (s.adipose) flat_fin(mesh, s, 0.79, 0.86, s.length * 0.05, -1, offset, kDorsalStrip);
        break;
    }
    if (s.dorsal == LONG)
        flat_fin(mesh, s, 0.53, 0.97, s.length * 0.06, 1, offset, kLowerStrip);
    else
        flat_fin(mesh, s, s.dorsal == REAR ? 0.70 : 0.62, s.dorsal == REAR ? 0.86 : 0.78,
                 s.length * 0.09, 1, offset, kLowerStrip);
    *joint = close_tube_at_joint(mesh, tube, stations, kRing, cell_v(CELL_CAP));
    return mesh.write(root, part_path(s, 1));
}

// The tail fin (part number 2) in the plane x = 0, from its joint at the
// origin: rays fan out from the root to the outline.
int write_tail(const std::filesystem::path& root, const Species& s) {
    MeshBuilder mesh({texture_path(s)});
    const double root_h = half_height(s, 1.0) * 0.9;
    const double length = s.length * (s.tail == ROUNDED ? 0.15 : 0.22);
    const double spread = std::max(root_h * 2.4, s.length * s.depth * 0.5);
    std::vector<Vec3> outline;
    outline.push_back({0, 0, -root_h});
    switch (s.tail) {
    case FORKED:
        // Two pointed lobes with a deep notch between them.
        for (double f : {0.45, 0.8, 1.0})
            outline.push_back({0, -length * f, -root_h - (spread - root_h) * f * f});
        outline.push_back({0, -length * 0.78, -spread * 0.45});
        outline.push_back({0, -length * 0.6, 0});
        outline.push_back({0, -length * 0.78, spread * 0.45});
        for (double f : {1.0, 0.8, 0.45})
            outline.push_back({0, -length * f, root_h + (spread - root_h) * f * f});
        break;
    case SQUARE:
        outline.push_back({0, -length * 0.6, -spread * 0.75});
        outline.push_back({0, -length, -spread * 0.8});
        outline.push_back({0, -length * 1.03, -spread * 0.3});
        outline.push_back({0, -length * 1.03, spread * 0.3});
        outline.push_back({0, -length, spread * 0.8});
        outline.push_back({0, -length * 0.6, spread * 0.75});
        break;
    case ROUNDED:
        for (int i = 0; i <= 6; ++i) {
            const double a = kPi * (-0.5 + i / 6.0);
            outline.push_back({0, -length * std::cos(a) - length * 0.1,
                               (root_h + (spread * 0.6 - root_h) * std::cos(a)) * std::sin(a)});
        }
        break;
    }
    outline.push_back({0, 0, root_h});
    const int centre = mesh.vertex({0, 0, 0});
    std::vector<int> ring;
    for (const Vec3& p : outline)
        ring.push_back(mesh.vertex(p));
    const double u0 = kTailStrip.u0 + 0.5, u1 = kTailStrip.u1 - 0.5;
    const int n = static_cast<int>(ring.size()) - 1;
    // The notch makes the outline concave: fan from the centre, which sees
    // every edge of the outline.
    for (int i = 0; i < n; ++i) {
        const double ua = u0 + (u1 - u0) * i / n, ub = u0 + (u1 - u0) * (i + 1) / n;
        mesh.sheet(centre, ring[i], ring[i + 1],
                   {(ua + ub) / 2, kFinTop + 0.5, ua, kSkin - 0.5, ub, kSkin - 0.5});
    }
    return mesh.write(root, part_path(s, 2));
}

Rgb mix(const Rgb& a, const Rgb& b, double f) {
    return {static_cast<int>(a.r + (b.r - a.r) * f), static_cast<int>(a.g + (b.g - a.g) * f),
            static_cast<int>(a.b + (b.b - a.b) * f)};
}

// Round spots on a jittered lattice of cells `cw` x `ch` texels: true where
// (x, y) lies in the spot of its cell, which has one by `share` (0..100).
bool spot_at(double x, double y, double cw, double ch, double rx, double ry, uint32_t share,
             uint32_t seed) {
    const int cx = static_cast<int>(std::floor(x / cw)), cy = static_cast<int>(std::floor(y / ch));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t hx = static_cast<uint32_t>(cx + dx + 1000),
                           hy = static_cast<uint32_t>(cy + dy + 1000);
            const uint32_t h = content_hash(hx, hy, seed);
            if (h % 100 >= share) continue;
            const double px = (cx + dx + 0.2 + 0.6 * ((h >> 8) % 64) / 63.0) * cw;
            const double py = (cy + dy + 0.2 + 0.6 * ((h >> 14) % 64) / 63.0) * ch;
            const double ex = (x - px) / rx, ey = (y - py) / ry;
            if (ex * ex + ey * ey < 1.0) return true;
        }
    return false;
}

// Whether the body's mark lies at column t (0..1 snout to tail base) and
// row f (0 back, 1 belly).
bool marked_at(const Species& s, double x, double y, double t, double f, uint32_t seed) {
    switch (s.pattern) {
    case BARS: {
        // Dark bands across the back and upper side, narrowing down the
        // side: six or seven from the nape to the tail.
        if (t < 0.22 || t > 0.95 || f > 0.72) return false;
        const double phase = (t - 0.22) / 0.73 * 6.5 + 0.04 * std::sin(f * 9.0 + t * 20);
        const double width = 0.5 * (1.0 - f / 0.8);
        return std::fmod(phase, 1.0) < width;
    }
    case DARK_SPOTS:
        return f < 0.62 && t > 0.18 && spot_at(x, y, 5, 5, 1.3, 1.3, 45, seed);
    case LIGHT_SPOTS:
        return f < 0.72 && t > 0.16 && spot_at(x, y, 6, 5, 2.3, 1.4, 65, seed);
    case MOTTLED:
        return f < 0.8 &&
               soft_noise(x / 5.0, y / 4.0, seed) + 0.25 * soft_noise(x / 2, y / 2, seed + 1) >
                   0.72 + f * 0.2;
    case PLAIN:
        break;
    }
    return false;
}

// The fin strip's colours and rays: rays every four columns from the base
// to the edge, the membrane between them, a paler edge.
void paint_strip(SwatchTexture& tex, const FinStrip& strip, int colours, const Rgb& fin,
                 bool spineSpot) {
    const Rgb ray = mix(fin, {0, 0, 0}, 0.4);
    const Rgb edge = mix(fin, {255, 255, 255}, 0.25);
    const Rgb spot = mix(fin, {10, 10, 10}, 0.8);
    tex.set_colour(colours, fin.r, fin.g, fin.b);
    tex.set_colour(colours + 1, ray.r, ray.g, ray.b);
    tex.set_colour(colours + 2, edge.r, edge.g, edge.b);
    tex.set_colour(colours + 3, spot.r, spot.g, spot.b);
    for (int y = kFinTop; y < kSkin; ++y)
        for (int x = strip.u0; x <= strip.u1; ++x) {
            const int col = x - strip.u0;
            int c = colours;
            if (col % 4 == 1) c = colours + 1;
            if (y >= kSkin - 3) c = colours + 2;
            // The perch's black blotch at the rear of its spiny dorsal.
            if (spineSpot && col >= 19 && col <= 29 && y > kFinTop + 4 && y < kFinTop + 22)
                c = colours + 3;
            tex.pixels[static_cast<size_t>(y) * kSkin + x] = static_cast<uint8_t>(c);
        }
}

void fill_cell(SwatchTexture& tex, int cell, int index) {
    const int x0 = static_cast<int>(cell_u(cell)) - 4, y0 = static_cast<int>(cell_v(cell)) - 4;
    for (int y = y0; y < y0 + 8; ++y)
        for (int x = x0; x < x0 + 8; ++x)
            tex.pixels[static_cast<size_t>(y) * kSkin + x] = static_cast<uint8_t>(index);
}

// The skin: back to belly top to bottom, a pattern over the sides, the
// scales, the lateral line, the gill cover and the mouth near the head;
// the colour cells and the fin strips.
int write_texture(const std::filesystem::path& root, const Species& s) {
    SwatchTexture tex;
    tex.size = kSkin;
    tex.pixels.assign(static_cast<size_t>(kSkin) * kSkin, 0);
    for (int i = 0; i < kShades; ++i) {
        const double f = i / (kShades - 1.0);
        const Rgb base = f < 0.5 ? mix(s.back, s.side, f * 2) : mix(s.side, s.belly, (f - 0.5) * 2);
        const Rgb marked =
            mix(base, s.mark, s.pattern == LIGHT_SPOTS ? 0.85 : 0.8 * (1.0 - f * 0.6));
        const Rgb shaded = mix(base, {0, 0, 0}, 0.3);
        const Rgb scaled = mix(base, {0, 0, 0}, 0.1);
        tex.set_colour(kPlain + i, base.r, base.g, base.b);
        tex.set_colour(kMarked + i, marked.r, marked.g, marked.b);
        tex.set_colour(kShaded + i, shaded.r, shaded.g, shaded.b);
        tex.set_colour(kScaled + i, scaled.r, scaled.g, scaled.b);
        const Rgb banded = mix(base, s.band, s.bandShare);
        const Rgb bandScaled = mix(banded, {0, 0, 0}, 0.1);
        tex.set_colour(kBanded + i, banded.r, banded.g, banded.b);
        tex.set_colour(kBandScaled + i, bandScaled.r, bandScaled.g, bandScaled.b);
    }
    tex.set_colour(kIris, s.eye.r, s.eye.g, s.eye.b);
    tex.set_colour(kPupil, 8, 8, 10);
    tex.set_colour(kMouth, 35, 25, 25);
    const Rgb barbelColour = mix(s.belly, s.side, 0.5);
    tex.set_colour(kBarbelColour, barbelColour.r, barbelColour.g, barbelColour.b);
    const Rgb cap = mix(s.side, s.belly, 0.5);
    tex.set_colour(kCap, cap.r, cap.g, cap.b);
    uint32_t seed = 0;
    for (const char* c = s.stem; *c; ++c)
        seed = seed * 31 + static_cast<uint8_t>(*c);
    const bool scaly = s.pattern != MOTTLED && s.dorsal != LONG;
    const double mouthRow = kBodyRows * (0.5 + 0.22 * s.mouth);
    const double mouthLength = s.snout == BILL ? 0.13 : s.mouth > 0.2 ? 0.05 : 0.08;
    for (int y = 0; y <= kBodyRows; ++y) {
        const double f = y / kBodyRows;
        for (int x = 0; x <= static_cast<int>(kBodyColumns); ++x) {
            const double t = x / kBodyColumns;
            // The shade with a little noise, so that no band shows between
            // two shades.
            const double dither = (content_hash(x, y, 7) % 100) / 100.0 - 0.5;
            const int shade =
                std::clamp(static_cast<int>(f * (kShades - 1) + dither), 0, kShades - 1);
            int index = kPlain + shade;
            // The side band runs from the gill cover to the tail along the
            // lateral line, its edges ragged; the spots lie over it.
            if (s.bandShare > 0 && t > 0.16 && t < 0.97 &&
                std::fabs(f - (0.44 + 0.04 * t)) < 0.085 + 0.03 * dither)
                index = kBanded + shade;
            if (marked_at(s, x, y, t, f, seed))
                index = kMarked + (s.pattern == LIGHT_SPOTS ? std::min(shade, 12) : shade);
            // Scale rows: a diamond lattice of slightly darker edges.
            if (scaly && t > 0.2) {
                const double a = (x + y * 0.8) / 3.2, b = (x - y * 0.8) / 3.2;
                const double ea = a - std::floor(a), eb = b - std::floor(b);
                if (ea < 0.18 || eb < 0.18) {
                    if (index < kMarked) index = kScaled + shade;
                    if (index >= kBanded && index < kBanded + kShades) index = kBandScaled + shade;
                }
            }
            // The lateral line from the gill cover to the tail.
            const double lateral = kBodyRows * (0.34 + 0.06 * t);
            if (t > 0.2 && std::fabs(y - lateral) < 0.6) index = kShaded + shade;
            // Gill cover: a darker curve behind the head.
            const double gill = (s.snout == BILL ? 0.25 : 0.19) + 0.025 * std::sin(f * kPi);
            if (std::fabs(t - gill) < 0.008 && f > 0.15 && f < 0.8) index = kShaded + shade;
            // The mouth: a dark line back from the snout.
            if (t < mouthLength && std::fabs(y - mouthRow) < 1.0) index = kMouth;
            tex.pixels[static_cast<size_t>(y) * kSkin + x] = static_cast<uint8_t>(index);
        }
        for (int x = static_cast<int>(kBodyColumns) + 1; x < kSkin; ++x)
            tex.pixels[static_cast<size_t>(y) * kSkin + x] = static_cast<uint8_t>(kShades - 1);
    }
    fill_cell(tex, CELL_IRIS, kIris);
    fill_cell(tex, CELL_PUPIL, kPupil);
    fill_cell(tex, CELL_MOUTH, kMouth);
    fill_cell(tex, CELL_BARBEL, kBarbelColour);
    fill_cell(tex, CELL_CAP, kCap);
    const bool perchSpot = s.dorsal == SPINY && s.pattern == BARS && s.depth > 0.25;
    paint_strip(tex, kDorsalStrip, kDorsalColours, s.fins, perchSpot);
    paint_strip(tex, kTailStrip, kTailColours, mix(s.fins, s.lowerFins, 0.45), false);
    paint_strip(tex, kLowerStrip, kLowerColours, s.lowerFins, false);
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
