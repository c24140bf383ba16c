// The 48 lures of the ice-hole view. Each is a part tree: the lure body
// (part 0, its vertex 0 the line eye at the origin, the lure hanging along
// +y with its broad faces towards +z and -z), the bait parts it can carry
// (parts 1 .. n), and the hook (the last part, never hidden; its last vertex
// is the hook point a landed fish hangs from; it is also the last line of
// the tree). The baits hang from the body where the hook bends. Moves
// "STOP_" and "LIIKUTA_" with each bait suffix show the bait of that suffix
// and hide the others; the LIIKUTA moves flutter the lure.
#include <cmath>
#include <string>
#include <vector>

#include "fishing_content.h"
#include "fishing_mesh.h"
#include "render/hier_script_writer.h"

namespace fishing_content {

namespace {

// Bait suffixes of the lure moves, in move order: STOP_ moves are 0..10,
// LIIKUTA_ moves 11..21, so a new lure model starts still and without bait.
const char* const kSuffixes[] = {"NOTOUK",   "REDTOUK",   "YELLOWTOUK", "GREENTOUK",
                                 "BLUETOUK", "SURVARI",   "KATKA",      "STRIPEBAIT",
                                 "REDBAIT",  "GREENBAIT", "KALA"};
constexpr int kSuffixCount = 11;

// Bait kind of each suffix (-1: none), as the tackle box numbers them.
constexpr int kSuffixKind[kSuffixCount] = {-1, 0, 0, 0, 0, 1, 2, 3, 3, 3, 4};

// Texture cells (8 x 8 texels) of the lower half of every lure texture.
enum Cell {
    HOOK_METAL = 32,
    LARVA_RED,
    LARVA_YELLOW,
    LARVA_GREEN,
    LARVA_BLUE,
    WORM,
    SHRIMP,
    PASTE_WHITE,
    PASTE_STRIPE,
    PASTE_RED,
    PASTE_GREEN,
    MINNOW_BACK,
    MINNOW_SIDE,
    EYE,
    SILVER,
    GOLD,
    COPPER,
    LEAD,
    FLUOR_RED,
    BLACK,
    RED_BEAD,
    YELLOW,
    FINISH_A,
    FINISH_B,
    CELL_END
};

enum Shape { VERTICAL, VERTICAL_WINGS, HORIZONTAL, BURBOT, SPOON, LEECH, FLEA };
enum Finish { PLAIN, SPLIT, BARS, SPOTS, HOLOGRAM };

struct Rgb {
    int r, g, b;
};

struct LureDef {
    Shape shape;
    int weightClass;
    Finish finish;
    Rgb a, b;
};

const Rgb kCopper{184, 110, 60}, kGold{220, 180, 60}, kSilver{205, 210, 215}, kRed{210, 30, 30},
    kFluor{255, 60, 40}, kBlack{30, 30, 30}, kWhite{240, 240, 240}, kGreen{60, 160, 60},
    kLightGreen{150, 230, 90}, kOrange{250, 140, 30}, kYellow{245, 225, 40}, kBlue{60, 110, 190},
    kPerchGreen{110, 140, 50}, kBrass{190, 160, 80}, kLead{100, 100, 105};

// In id order: group 0 vertical jigs, group 1 horizontal (balance) jigs,
// group 2 special lures.
const LureDef kLures[48] = {
    {VERTICAL, 9, PLAIN, kCopper, kCopper},
    {VERTICAL, 9, PLAIN, kGold, kGold},
    {VERTICAL, 7, SPLIT, kRed, kSilver},
    {VERTICAL, 12, HOLOGRAM, kSilver, kBlue},
    {VERTICAL, 10, PLAIN, kFluor, kFluor},
    {VERTICAL, 9, BARS, kCopper, kGold},
    {VERTICAL, 7, PLAIN, kSilver, kSilver},
    {VERTICAL, 9, BARS, kGold, kRed},
    {VERTICAL_WINGS, 7, PLAIN, kGold, kGold},
    {VERTICAL, 12, SPOTS, kSilver, kBlack},
    {VERTICAL_WINGS, 8, PLAIN, kCopper, kCopper},
    {VERTICAL, 10, SPLIT, kCopper, kSilver},
    {VERTICAL_WINGS, 8, PLAIN, kSilver, kSilver},
    {VERTICAL, 10, BARS, kSilver, kBlue},
    {VERTICAL, 5, SPOTS, kFluor, kYellow},
    {VERTICAL, 4, PLAIN, kCopper, kCopper},
    {HORIZONTAL, 12, BARS, kPerchGreen, kOrange},
    {HORIZONTAL, 14, PLAIN, kSilver, kSilver},
    {HORIZONTAL, 15, SPLIT, kGreen, kYellow},
    {HORIZONTAL, 10, SPLIT, kWhite, kRed},
    {HORIZONTAL, 12, BARS, kWhite, kRed},
    {HORIZONTAL, 15, SPLIT, kBlue, kSilver},
    {HORIZONTAL, 10, BARS, kPerchGreen, kOrange},
    {HORIZONTAL, 10, SPLIT, kRed, kSilver},
    {HORIZONTAL, 9, SPLIT, kBlack, kSilver},
    {HORIZONTAL, 12, HOLOGRAM, kBlue, kSilver},
    {HORIZONTAL, 4, PLAIN, kRed, kRed},
    {HORIZONTAL, 4, PLAIN, kLightGreen, kLightGreen},
    {HORIZONTAL, 4, SPOTS, kLightGreen, kBlack},
    {HORIZONTAL, 5, PLAIN, kOrange, kOrange},
    {HORIZONTAL, 5, BARS, kPerchGreen, kOrange},
    {HORIZONTAL, 4, SPLIT, kYellow, kBlack},
    {BURBOT, 35, BARS, kLead, kYellow},
    {BURBOT, 20, PLAIN, kBrass, kBrass},
    {SPOON, 10, BARS, kSilver, kBlack},
    {SPOON, 14, PLAIN, kRed, kRed},
    {SPOON, 10, SPLIT, kSilver, kBlue},
    {SPOON, 9, SPLIT, kCopper, kRed},
    {LEECH, 5, PLAIN, kRed, kBlack},
    {LEECH, 5, PLAIN, kGreen, kBlack},
    {FLEA, 1, PLAIN, kYellow, kYellow},
    {FLEA, 1, PLAIN, kSilver, kSilver},
    {FLEA, 1, PLAIN, kLightGreen, kLightGreen},
    {FLEA, 1, PLAIN, kCopper, kCopper},
    {FLEA, 2, PLAIN, kBlack, kBlack},
    {FLEA, 2, PLAIN, kRed, kRed},
    {FLEA, 3, SPLIT, kRed, kYellow},
    {FLEA, 1, PLAIN, kSilver, kSilver},
};

// Bait kinds each lure takes, as in the lure catalogue.
std::vector<int> bait_kinds(int id) {
    if (id < 16) return {0, 1};
    if (id < 32) return {};
    if (id < 34) return {4};
    if (id < 36) return {2, 3};
    if (id < 38) return {0, 1, 2};
    if (id < 40) return {};
    return {0, 1};
}

std::string stem(int id) {
    static const char* const groups[3] = {"pysty", "tasari", "specia"};
    return std::string(groups[id / 16]) + std::to_string(id % 16 + 1);
}
std::string texture_path(int id) {
    return "gfx\\txt/lures/" + stem(id) + ".pcx";
}

double cu(int cell) {
    return SwatchTexture::cell_u(cell);
}
double cv(int cell) {
    return SwatchTexture::cell_v(cell);
}

TubeStation station(double x, double y, double z, double side, double up) {
    TubeStation s;
    s.centre = {x, y, z};
    s.halfSide = side;
    s.halfUp = up;
    return s;
}

// Lure length along its hanging axis (or its body axis for balance jigs).
double lure_length(const LureDef& d) {
    switch (d.shape) {
    case VERTICAL:
    case VERTICAL_WINGS:
        return 40 + 1.5 * d.weightClass;
    case HORIZONTAL:
        return d.weightClass <= 5 ? 30 + 1.5 * d.weightClass : 42 + 1.5 * d.weightClass;
    case BURBOT:
        return 45 + d.weightClass;
    case SPOON:
        return 42 + d.weightClass;
    case LEECH:
        return 50;
    case FLEA:
        return 14 + 3 * d.weightClass;
    }
    return 40;
}

// The body; returns the vertex at which the hook hangs.
int build_body(MeshBuilder& mesh, const LureDef& d) {
    const double len = lure_length(d);
    const int eye = mesh.vertex({0, 0, 0}); // vertex 0: the line eye
    auto finish_tube = [&](std::vector<TubeStation> st, const Vec3& side, const Vec3& up) {
        for (size_t i = 0; i < st.size(); ++i)
            st[i].u = 63.0 * i / (st.size() - 1);
        return add_tube(mesh, st, 10, side, up, 0, 31, true, true);
    };
    // The eye loop joins the line eye to the top of the body.
    auto eye_loop = [&](double y) {
        const int l = mesh.vertex({-1.5, y, 0}), r = mesh.vertex({1.5, y, 0});
        mesh.flat_fan({eye, l, r}, cu(SILVER), cv(SILVER));
    };
    switch (d.shape) {
    case VERTICAL:
    case VERTICAL_WINGS:
    case SPOON: {
        const double w = d.shape == SPOON ? len * 0.28 : len * 0.22;
        const double t = d.shape == SPOON ? 2.0 : len * 0.09;
        std::vector<TubeStation> st;
        for (int i = 0; i <= 7; ++i) {
            const double f = i / 7.0;
            // A spoon widens slowly to its lower third; a jig is a long drop.
            const double shape = d.shape == SPOON ? std::sin(kPi * (0.05 + 0.9 * std::pow(f, 1.3)))
                                                  : std::sin(kPi * (0.1 + 0.85 * std::pow(f, 0.8)));
            // A spoon is cupped: its centre line bows towards -z.
            const double bow = d.shape == SPOON ? -len * 0.06 * std::sin(kPi * f) : 0;
            st.push_back(station(0, 3 + f * (len - 3), bow, std::max(w * shape, 1.0),
                                 std::max(t * shape, 1.0)));
        }
        finish_tube(st, kX, kZ);
        eye_loop(3.5);
        if (d.shape == VERTICAL_WINGS) {
            for (double s : {-1.0, 1.0}) {
                const int a = mesh.vertex({s * w * 0.7, len * 0.25, 0});
                const int b = mesh.vertex({s * w * 0.7, len * 0.55, 0});
                const int c = mesh.vertex({s * w * 1.8, len * 0.65, 0});
                mesh.flat_fan({a, b, c}, cu(FINISH_B), cv(FINISH_B));
            }
        }
        return mesh.vertex({0, len + 1.5, 0});
    }
    case HORIZONTAL: {
        // Body along x at y = body height below the eye; tail fin at +x,
        // single hooks at both ends, the treble hangs below the middle.
        const double h = len * 0.22, y0 = 4 + h / 2;
        std::vector<TubeStation> st;
        for (int i = 0; i <= 8; ++i) {
            const double f = i / 8.0;
            const double shape = std::pow(std::sin(kPi * (0.06 + 0.88 * f)), 0.7);
            st.push_back(station(-len / 2 + f * len * 0.85, y0, 0, std::max(h / 2 * shape, 1.0),
                                 std::max(len * 0.07 * shape, 1.0)));
        }
        finish_tube(st, kY, kZ);
        eye_loop(y0 - h / 2 + 0.5);
        const double tx = -len / 2 + len * 0.85;
        const int t0 = mesh.vertex({tx - 2, y0, 0}),
                  t1 = mesh.vertex({tx + len * 0.18, y0 - h * 0.6, 0}),
                  t2 = mesh.vertex({tx + len * 0.18, y0 + h * 0.6, 0});
        mesh.flat_fan({t0, t1, t2}, cu(FINISH_B), cv(FINISH_B));
        for (double s : {-1.0, 1.0}) {
            // Fixed single hooks at the head and tail ends.
            const double x = s < 0 ? -len / 2 : tx;
            std::vector<TubeStation> hook = {
                station(x, y0, 0, 0.8, 0.8), station(x + s * 4, y0 + 3, 0, 0.8, 0.8),
                station(x + s * 5, y0 + 8, 0, 0.8, 0.8), station(x + s * 2, y0 + 10, 0, 0.8, 0.8),
                station(x, y0 + 7, 0, 0.6, 0.6)};
            colour_tube(mesh, hook, 4, kZ, kX, HOOK_METAL);
        }
        return mesh.vertex({0, y0 + h / 2 + 1.5, 0});
    }
    case BURBOT: {
        // A heavy rattle: a bullet of lead with a painted band.
        std::vector<TubeStation> st;
        for (int i = 0; i <= 6; ++i) {
            const double f = i / 6.0;
            const double r = len * 0.11 * (f < 0.2 ? 0.4 + 3 * f : 1.0 - 0.3 * f);
            st.push_back(station(0, 3 + f * (len - 3), 0, r, r));
        }
        finish_tube(st, kX, kZ);
        eye_loop(3.5);
        return mesh.vertex({0, len + 1.5, 0});
    }
    case LEECH: {
        // A jig head bead and a wavy flat tail of soft plastic.
        std::vector<TubeStation> head;
        for (int i = 0; i <= 4; ++i) {
            const double f = i / 4.0, r = 5.0 * std::sin(kPi * (0.1 + 0.8 * f));
            head.push_back(station(0, 2 + f * 10, 0, r, r));
        }
        colour_tube(mesh, head, 8, kX, kZ, LEAD);
        eye_loop(2.5);
        std::vector<TubeStation> tail;
        for (int i = 0; i <= 8; ++i) {
            const double f = i / 8.0;
            tail.push_back(station(3.0 * std::sin(f * 3 * kPi), 11 + f * (len - 11), 0,
                                   std::max(4.0 * (1 - f), 0.8), 1.0));
        }
        finish_tube(tail, kX, kZ);
        return mesh.vertex({0, 12.5, 0});
    }
    case FLEA: {
        // A small drop with a bead on top.
        std::vector<TubeStation> st;
        for (int i = 0; i <= 6; ++i) {
            const double f = i / 6.0;
            const double r = len * 0.3 * std::sin(kPi * (0.12 + 0.8 * std::pow(f, 0.7)));
            st.push_back(
                station(0, 3 + f * (len - 3), 0, std::max(r, 0.8), std::max(r * 0.8, 0.8)));
        }
        finish_tube(st, kX, kZ);
        std::vector<TubeStation> bead;
        for (int i = 0; i <= 3; ++i)
            bead.push_back(station(0, 1 + i, 0, 1.6 * std::sin(kPi * (0.15 + 0.7 * i / 3.0)), 1.6));
        colour_tube(mesh, bead, 6, kX, kZ, RED_BEAD);
        return mesh.vertex({0, len + 1, 0});
    }
    }
    return eye;
}

// The hook part in its own frame (origin at the body's hook eye): a single
// hook or a treble. The last vertex is the hook point at the bottom of the
// bend.
int write_hook(const std::filesystem::path& root, int id, const LureDef& d, const std::string& path,
               Vec3* bend) {
    MeshBuilder mesh({texture_path(id)});
    const bool treble = d.shape == VERTICAL || d.shape == VERTICAL_WINGS || d.shape == HORIZONTAL ||
                        d.shape == BURBOT || d.shape == SPOON;
    const double size = d.shape == FLEA ? 8 : d.shape == BURBOT ? 18 : 12;
    const double wire = d.shape == FLEA ? 0.6 : 0.9;
    const int prongs = treble ? 3 : 1;
    for (int p = 0; p < prongs; ++p) {
        const double a = 2 * kPi * p / prongs;
        const double cx = std::cos(a), cz = std::sin(a);
        std::vector<TubeStation> st;
        const double pts[][2] = {{0, 0},       {0, size * 0.6},    {0.25, size * 0.95},
                                 {0.55, size}, {0.75, size * 0.8}, {0.7, size * 0.55}};
        for (const auto& q : pts) {
            const double r = q[0] * size * 0.5;
            st.push_back(station(cx * r, q[1], cz * r, wire, wire));
        }
        colour_tube(mesh, st, 4, kZ, kX, HOOK_METAL);
    }
    // The hook point closes the part.
    const int l = mesh.vertex({-wire, size, 0}), r = mesh.vertex({wire, size, 0});
    *bend = {0, size + wire, 0};
    const int point = mesh.vertex(*bend);
    mesh.flat_fan({l, r, point}, cu(HOOK_METAL), cv(HOOK_METAL));
    return mesh.write(root, path);
}

// Bait models hang from the hook point (their origin).
std::string bait_path(int suffix) {
    std::string name = kSuffixes[suffix];
    for (char& c : name)
        c = static_cast<char>(c - 'A' + 'a');
    return "gfx\\obj/lures/bait/" + name + ".obj";
}

int bait_cell(int suffix) {
    switch (suffix) {
    case 1:
        return LARVA_RED;
    case 2:
        return LARVA_YELLOW;
    case 3:
        return LARVA_GREEN;
    case 4:
        return LARVA_BLUE;
    case 5:
        return WORM;
    case 6:
        return SHRIMP;
    case 8:
        return PASTE_RED;
    case 9:
        return PASTE_GREEN;
    default:
        return PASTE_WHITE;
    }
}

int write_bait(const std::filesystem::path& root, int suffix) {
    // Any lure texture serves: every lure texture has the same bait cells,
    // and the part takes the lure's own texture when the tree is loaded.
    MeshBuilder mesh({texture_path(0)});
    const int kind = kSuffixKind[suffix];
    const int cell = bait_cell(suffix);
    if (kind == 0) {
        // Two maggots draped over the bend.
        for (double s : {-1.0, 1.0}) {
            std::vector<TubeStation> st;
            for (int i = 0; i <= 5; ++i) {
                const double f = i / 5.0;
                st.push_back(station(s * (1 + 3 * std::sin(f * kPi * 0.9)), -1 + 11 * f, s * 1.0,
                                     2.2 * std::sin(kPi * (0.15 + 0.7 * f)),
                                     2.2 * std::sin(kPi * (0.15 + 0.7 * f))));
            }
            colour_tube(mesh, st, 6, kX, kZ, cell);
        }
    } else if (kind == 1) {
        std::vector<TubeStation> st;
        for (int i = 0; i <= 10; ++i) {
            const double f = i / 10.0;
            st.push_back(station(6 * std::sin(f * 2.5 * kPi), -2 + 24 * f, 0, 1.1, 1.1));
        }
        colour_tube(mesh, st, 5, kZ, kX, cell);
    } else if (kind == 2) {
        std::vector<TubeStation> st;
        for (int i = 0; i <= 8; ++i) {
            const double a = kPi * (0.2 + 1.3 * i / 8.0);
            const double r = 3.2 * std::sin(kPi * (0.1 + 0.8 * i / 8.0)) + 0.6;
            st.push_back(station(6 * std::cos(a), 4 + 6 * std::sin(a), 0, r, r));
        }
        colour_tube(mesh, st, 6, kZ, kX, cell);
    } else if (kind == 3) {
        // A paste ball in bands; the striped paste alternates two colours.
        const int bands = 6;
        for (int b = 0; b < bands; ++b) {
            std::vector<TubeStation> st;
            for (int i = 0; i <= 1; ++i) {
                const double f = (b + i) / static_cast<double>(bands);
                const double r = std::max(5.5 * std::sin(kPi * f), 0.5);
                st.push_back(station(0, 11 * f, 0, r, r));
            }
            const int c = suffix == 7 ? (b % 2 ? PASTE_STRIPE : PASTE_WHITE) : cell;
            colour_tube(mesh, st, 8, kX, kZ, c, b == 0 || b == bands - 1);
        }
    } else {
        // A minnow hooked through the lips, hanging head up across the bend.
        std::vector<TubeStation> st;
        for (int i = 0; i <= 7; ++i) {
            const double f = i / 7.0;
            const double h = 5.5 * std::pow(std::sin(kPi * (0.05 + 0.8 * f)), 0.7);
            // Its flanks face the viewer (z), its back towards -x.
            st.push_back(station(0, 1 + 36 * f, 0, h, h * 0.55));
        }
        colour_tube(mesh, st, 8, kX, kZ, MINNOW_SIDE);
        const int a = mesh.vertex({0, 36, 0}), b = mesh.vertex({-5, 44, 0}),
                  c = mesh.vertex({5, 44, 0});
        mesh.flat_fan({a, b, c}, cu(MINNOW_BACK), cv(MINNOW_BACK));
        // A dark back stripe along the body and the eyes on both flanks.
        const int s0 = mesh.vertex({-5.2, 6, 0}), s1 = mesh.vertex({-5.2, 30, 0}),
                  s2 = mesh.vertex({-3.5, 30, -1.5});
        mesh.flat_fan({s0, s1, s2}, cu(MINNOW_BACK), cv(MINNOW_BACK));
        for (double s : {-1.0, 1.0}) {
            const int e0 = mesh.vertex({-1.5, 4, s * 2.6}), e1 = mesh.vertex({-2.5, 6, s * 2.6}),
                      e2 = mesh.vertex({-0.5, 6, s * 2.6});
            mesh.flat_fan({e0, e1, e2}, cu(EYE), cv(EYE));
        }
    }
    return mesh.write(root, bait_path(suffix));
}

void set_rgb(SwatchTexture& tex, int index, const Rgb& c) {
    tex.set_colour(index, c.r, c.g, c.b);
}

int write_texture(const std::filesystem::path& root, int id, const LureDef& d) {
    SwatchTexture tex;
    // Indices 0..31: colour a in shades, 32..63 colour b in shades; then the
    // cell colours from 64 on.
    for (int i = 0; i < 32; ++i) {
        const double k = 0.7 + 0.3 * std::sin(kPi * i / 31.0);
        tex.set_colour(i, static_cast<int>(d.a.r * k), static_cast<int>(d.a.g * k),
                       static_cast<int>(d.a.b * k));
        tex.set_colour(32 + i, static_cast<int>(d.b.r * k), static_cast<int>(d.b.g * k),
                       static_cast<int>(d.b.b * k));
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool second = false;
            switch (d.finish) {
            case PLAIN:
                break;
            case SPLIT:
                second = y >= 16;
                break;
            case BARS:
                second = (x / 8) % 2 == 1;
                break;
            case SPOTS:
                second = ((x / 4) + (y / 4) * 3) % 5 == 0;
                break;
            case HOLOGRAM:
                second = ((x + y) / 3) % 3 == 0;
                break;
            }
            tex.pixels[static_cast<size_t>(y) * 64 + x] =
                static_cast<uint8_t>((second ? 32 : 0) + y);
        }
    }
    const Rgb cells[CELL_END - 32] = {{70, 70, 75},
                                      {200, 40, 40},
                                      {245, 235, 170},
                                      {120, 200, 80},
                                      {80, 130, 220},
                                      {140, 20, 30},
                                      {240, 150, 130},
                                      {240, 240, 230},
                                      {220, 40, 60},
                                      {230, 50, 50},
                                      {120, 230, 60},
                                      {60, 80, 70},
                                      {200, 205, 210},
                                      {10, 10, 10},
                                      kSilver,
                                      kGold,
                                      kCopper,
                                      kLead,
                                      kFluor,
                                      kBlack,
                                      {230, 20, 20},
                                      kYellow,
                                      d.a,
                                      d.b};
    for (int c = 32; c < CELL_END; ++c) {
        set_rgb(tex, 64 + c, cells[c - 32]);
        tex.fill_cell(c, 64 + c);
    }
    return tex.write(root, texture_path(id));
}

// Keys of a back-and-forth swing of the given axis over the move length.
std::vector<HierScriptKey> flutter(int length, int axis, int amplitude, int phase) {
    std::vector<HierScriptKey> keys;
    for (int i = 0; i <= 8; ++i) {
        const int v =
            static_cast<int>(std::lround(amplitude * std::sin(2 * kPi * (i + phase) / 8.0)));
        keys.push_back(hier_script_key(length * i / 8, axis == 0 ? v : 0, axis == 1 ? v : 0,
                                       axis == 2 ? v : 0));
    }
    return keys;
}

int write_lure(const std::filesystem::path& root, int id) {
    const LureDef& d = kLures[id];
    const std::string base = "gfx\\obj/lures/" + stem(id);
    MeshBuilder body({texture_path(id)});
    const int hookEye = build_body(body, d);
    {
        // The eye the hook hangs from.
        const Vec3 e = body.position(hookEye);
        const int l = body.vertex({e.x - 1.2, e.y - 2, e.z}),
                  r = body.vertex({e.x + 1.2, e.y - 2, e.z});
        body.flat_fan({hookEye, l, r}, cu(SILVER), cv(SILVER));
    }
    Vec3 bend;
    if (write_hook(root, id, d, base + "_hook.obj", &bend) != 0) return -1;
    // The baits hang from the body at the place of the hook's bend, so that
    // the hook can be the last part both by number and in the tree.
    const Vec3 e = body.position(hookEye);
    const int baitJoint = body.vertex({e.x + bend.x, e.y + bend.y, e.z + bend.z});
    if (body.write(root, base + ".obj") != 0) return -1;
    if (write_texture(root, id, d) != 0) return -1;

    // Bait parts 1..n for the suffixes whose bait kind the lure takes.
    const std::vector<int> kinds = bait_kinds(id);
    std::vector<int> baitPart(kSuffixCount, -1);
    std::vector<int> baitParts;
    int next = 1;
    for (int s = 0; s < kSuffixCount; ++s) {
        for (int k : kinds)
            if (kSuffixKind[s] == k) {
                baitPart[static_cast<size_t>(s)] = next;
                baitParts.push_back(next++);
            }
    }
    const int hookPart = next; // the last part
    HierScript script;
    script.parts.push_back({0, base + ".obj", 0, 0, 0, 0, 0});
    for (int s = 0; s < kSuffixCount; ++s)
        if (baitPart[static_cast<size_t>(s)] > 0)
            script.parts.push_back(
                {1, bait_path(s), baitJoint, 0, 0, 0, baitPart[static_cast<size_t>(s)]});
    script.parts.push_back({1, base + "_hook.obj", hookEye, 0, 0, 0, hookPart});

    const int partCount = hookPart + 1;
    for (int moving = 0; moving <= 1; ++moving) {
        for (int s = 0; s < kSuffixCount; ++s) {
            HierScriptMove m;
            m.number = moving * kSuffixCount + s;
            m.name = std::string(moving ? "LIIKUTA_" : "STOP_") + kSuffixes[s];
            m.length = moving ? 800 : 1000;
            m.next = m.number;
            for (int p : baitParts)
                if (p != baitPart[static_cast<size_t>(s)]) m.disabled.push_back(p);
            for (int p = 0; p < partCount; ++p) {
                std::vector<HierScriptKey> keys;
                if (!moving) {
                    keys = {hier_script_key(0, 0, 0, 0), hier_script_key(m.length, 0, 0, 0)};
                } else if (p == 0) {
                    // Balance jigs swing round, the others flutter from side to side.
                    keys = d.shape == HORIZONTAL
                               ? flutter(m.length, 0, 30, 0)
                               : flutter(m.length, 2, d.shape == FLEA ? 8 : 14, 0);
                } else if (p == hookPart) {
                    keys = {hier_script_key(0, 0, 0, 0),
                            hier_script_key(m.length, 0, 0, 0)}; // rigid with the body
                } else {
                    keys = flutter(m.length, 2, 12, 3);
                }
                m.slots.push_back({p, keys});
            }
            script.moves.push_back(m);
        }
    }
    return hier_script_write(game_file(root, "gfx\\3ds/lures/" + stem(id) + ".3ds").string(),
                             script);
}

} // namespace

int write_lure_models(const std::filesystem::path& root) {
    for (int s = 1; s < kSuffixCount; ++s)
        if (write_bait(root, s) != 0) return -1;
    for (int id = 0; id < 48; ++id)
        if (write_lure(root, id) != 0) return -1;
    return 0;
}

} // namespace fishing_content
