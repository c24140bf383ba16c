// lakes/*.ves: one lake file per lake of the built-in lake texts, named after
// the lake's Finnish name (UTF-8 on disk).
//
// Every lake file is a tagged data file (core/data_file.h) with these blocks:
//   INFOBLOCK        version "V1.0", date, a third text, identity "Nimetön",
//                    an unused byte, the start-place count
//   STRINGINFO_FI/EN name, second name, description, start-place names
//                    (game character set)
//   DEPTH_TABLE      17 int32 depths; index 1 is the shallow strip (20)
//   DEPTHMAP/TYPEMAP 8-bit PCX pictures with our marker, one pixel a sample
//   GAMETYPES        100 bytes (1 offered, 0 not, 99 left to the rules)
//   START_AREAS      u16 count, 20-byte records: start area then clearing zone
//   SAVE_COUNTER     two int32
//   VISUAL_MAP_INFO  version 1 and the map frame; VISUAL_MAP/VISUAL_DEPTH pictures
//   OBJECT_POSITIONS one group per area: trees, rocks, cabins, piers, camp
//                    gear in the clearing zones; headings from a few steps, so
//                    models and headings stay far under 500 pairs
//   POWERLINES       on lakes with a power line: one record per pole
//   DATA1, DATA2     fish populations and feeding areas, scrambled with the
//                    lake's fish keys
// Shapes follow the name: a "-lahti" is a bay reaching inland from an open
// lake beyond the map's edge, rivers and brooks (joki, puro, koski, niva)
// winding bands, "-salmi" two basins and the strait between them, "lammet"
// and "järvet" a chain of ponds, a "-lampi" one pond of its own size
// (Pitkälampi long and narrow), Kolmisoppi three coves round a basin, a
// "saari" or "luoto" water full of islands, "Meri" a 300 x 300 sample sea bay
// open to the horizon; the rest are larger lakes with bays, points and
// islands, smaller for a "Pieni", larger for an "Iso-". Every shape is turned
// and varied by the name's seed and its shore made ragged at several scales;
// depth falls from the shore with shoals and deep holes down to the deepest
// depth the lake's Russian and Ukrainian texts state, and each species'
// schools live where such fish do. The Finnish and English descriptions are
// written from the generated maps: size, depth, length and islands.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "content_common.h"
#include "core/byte_reader.h"
#include "core/charset.h"
#include "core/data_file.h"
#include "core/text_table.h"
#include "generator.h"
#include "lake/fish_species.h"
#include "lake/lake_file.h"
#include "lake/lake_map.h"
#include "lake/power_line.h"
#include "lake/start_area.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kBlock = LAKE_BLOCK_SIZE;
constexpr int32_t kAreaSpan = 10 * LAKE_BLOCK_SIZE;
const int32_t kDepthTable[DEPTH_TABLE_SIZE] = {0,   20,  50,  100,  150,  200,  250,  300, 400,
                                               500, 600, 800, 1000, 1200, 1500, 2000, 2500};

// The kind of water a lake's name tells of.
enum class Shape { Lake, River, Ponds, Sea, Bay, Pond, Strait, Islands };
constexpr int kShapeCount = 8;
// What sets one lake apart: size in samples, extra game types beyond the
// defaults, a power line, the number of start places.
struct LakeExtras {
    const char* name;
    int32_t size;
    std::vector<int> gameTypes;
    bool powerLine;
    int32_t startPlaces; // 0: from the built-in start-area names
};

const LakeExtras kExtras[] = {
    {"Meri", 300, {}, true, 6},
    {"Iso-Ruuhijärvi", 100, {}, true, 0},
    {"Iso-Söimi", 100, {}, false, 0},
    {"Kuopionlahti", 100, {}, true, 0},
    {"Saarijärvi", 100, {11}, false, 0},
    {"Ullavanjärvi", 100, {}, false, 0},
    {"Niemisjärvet", 60, {7}, false, 0},
    {"Linlonlahti", 50, {11}, false, 0},
    {"Mustalampi", 50, {15}, false, 0},
    {"Kuikansalmi", 60, {15}, true, 0},
    {"Venetjoen tekojärvi", 60, {15}, true, 0},
    {"Lahnalammet", 50, {21}, false, 0},
    {"Pieni Särkinen", 50, {21}, false, 0},
    {"Mäntylahti", 60, {21}, false, 0},
    {"Surrinlampi", 50, {23}, false, 0},
    {"Haukilahti", 50, {11}, false, 0},
    {"Kolmisoppi", 60, {11}, false, 0},
};

// The species a lake's populations are drawn from, common ones listed more
// often: perch, roach and ruffe schools everywhere, a few whitefish and
// bream, single big pike, zander, burbot and trout. Means in grams; the fish
// counts are the species' defaults.
struct Species {
    int32_t id;
    double mean;
};
const Species kSpecies[] = {{1, 120},  {1, 180},  {1, 90},   {15, 130}, {15, 200},
                            {2, 25},   {2, 35},   {12, 600}, {17, 700}, {13, 40},
                            {11, 350}, {3, 1800}, {4, 1500}, {26, 900}, {6, 1200}};

// Start-place names by the shore they lie on.
const char* const kPlaceFi[] = {"Pohjoisranta", "Itäranta",     "Eteläranta",
                                "Länsiranta",   "Saaren kärki", "Laiturin ranta"};
const char* const kPlaceEn[] = {"North shore", "East shore",   "South shore",
                                "West shore",  "Island point", "Pier shore"};

std::string utf8_to_game(const char* utf8) {
    std::vector<char> buffer(utf8, utf8 + std::strlen(utf8) + 1);
    charset_utf8_to_game(buffer.data(), false, false, nullptr);
    return buffer.data();
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

Shape shape_of(const std::string& utf8Name) {
    if (utf8Name == "Meri") return Shape::Sea;
    // A word of the name may begin it ("Saarijärvi", "island lake").
    std::string name = utf8Name;
    if (!name.empty())
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (contains(name, "salmi")) return Shape::Strait;
    if (contains(name, "joki") || contains(name, "puro") || contains(name, "koski") ||
        contains(name, "niva"))
        return Shape::River;
    if (contains(name, "lammet") || contains(name, "järvet")) return Shape::Ponds;
    if (contains(name, "lahti")) return Shape::Bay;
    if (contains(name, "saari") || contains(name, "saaren") || contains(name, "luoto"))
        return Shape::Islands;
    if (contains(name, "lampi") || contains(name, "monttu")) return Shape::Pond;
    return Shape::Lake;
}

// The ponds differ in size: a pool in the forest, small and mid-sized
// ponds, and ponds that fill their ground, by name.
double pond_scale(const std::string& name) {
    static const std::pair<const char*, double> kScales[] = {
        {"Telkänlampi", 0.62}, {"Viitalampi", 0.68}, {"Lehmilampi", 0.78},  {"Venäinlampi", 0.85},
        {"Surrinlampi", 0.9},  {"Metsälampi", 1.0},  {"Taivallampi", 1.08}, {"monttu", 1.0},
        {"Mustalampi", 1.22},  {"Pohjalampi", 1.32}};
    for (const auto& [part, scale] : kScales)
        if (contains(name, part)) return scale;
    return 1.0;
}

// The deepest depth a lake's Russian or Ukrainian text states, in
// centimetres: the largest number ("7", "2-4", "1,5") before a word of
// "метр"; 0 when the text states none.
int32_t stated_depth(const char* utf8) {
    static const char kMetre[] = "\xD0\xBC\xD0\xB5\xD1\x82\xD1\x80"; // метр
    int32_t deepest = 0;
    const std::string text = utf8 ? utf8 : "";
    for (size_t at = text.find(kMetre); at != std::string::npos; at = text.find(kMetre, at + 1)) {
        size_t end = at;
        while (end > 0 && text[end - 1] == ' ')
            --end;
        size_t begin = end;
        while (begin > 0 && (std::isdigit(static_cast<unsigned char>(text[begin - 1])) ||
                             text[begin - 1] == ','))
            --begin;
        if (begin == end) continue;
        const std::string number = text.substr(begin, end - begin);
        const size_t comma = number.find(',');
        int32_t cm = 100 * std::atoi(number.c_str());
        if (comma != std::string::npos) cm += 10 * std::atoi(number.c_str() + comma + 1);
        deepest = std::max(deepest, cm);
    }
    return deepest;
}

uint32_t name_seed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// Smooth noise in -1..1 with a lattice of the given period.
double noise(double x, double y, int period, uint32_t seed) {
    const double fx = x / period, fy = y / period;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    auto at = [&](int a, int b) {
        return content_hash(static_cast<uint32_t>(a + 1000), static_cast<uint32_t>(b + 1000),
                            seed) /
                   2147483647.5 -
               1.0;
    };
    const double top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
    const double bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

struct Byte {
    uint8_t* data;
    void le32(size_t at, int32_t v) { store_le32(data + at, static_cast<uint32_t>(v)); }
    void f64(size_t at, double v) { std::memcpy(data + at, &v, 8); }
};

// What a lake's texts say of it, measured on its generated maps.
struct LakeFacts {
    int32_t deepestCm = 0;
    int32_t lengthM = 0; // the water's longer side over the drawn ground
    int32_t islands = 0;
    int32_t waterSamples = 0;
};

// One generated lake in memory.
class LakeBuilder {
public:
    LakeBuilder(const std::string& utf8Name, const BuiltinLakeTexts& texts,
                const LakeExtras* extras)
        : name_(utf8Name), texts_(texts), extras_(extras), seed_(name_seed(utf8Name)) {
        size_ = extras && extras->size ? extras->size : 50;
        // The terrain builder gives the last area column and row no ground:
        // blocks 1 .. 10 x (areas - 1) are drawn, the rest of the map stays
        // land the lake never shows.
        built_ = 10 * (size_ / 10 - 1);
        shape_ = shape_of(utf8Name);
        depth_.assign(static_cast<size_t>(size_) * size_, 0);
        type_.assign(depth_.size(), 0);
        shoreDistance_.assign(depth_.size(), 0);
    }

    int write(const fs::path& file);

private:
    size_t at(int32_t i, int32_t j) const { return static_cast<size_t>(j) * size_ + i; }
    bool water(int32_t i, int32_t j) const { return !(depth_[at(i, j)] & DEPTH_LAND); }
    int level(int32_t i, int32_t j) const {
        return (depth_[at(i, j)] & DEPTH_LAND) ? (depth_[at(i, j)] & DEPTH_INDEX_MASK) : 0;
    }
    uint32_t hash(int32_t a, int32_t b, uint32_t salt) const {
        return content_hash(static_cast<uint32_t>(a), static_cast<uint32_t>(b), seed_ ^ salt);
    }

    double waterness(int32_t i, int32_t j) const;
    // A bay or the sea opens past the plan's top edge.
    bool opens() const { return shape_ == Shape::Bay || shape_ == Shape::Sea; }
    // The plan's point of sample (i, j): the plan turned a quarter at a time.
    void plan_point(int32_t i, int32_t j, double* x, double* y) const;
    // Beside a river's bend, -1..1: toward 1 by the outer bank the current
    // cuts (steep and deep), toward -1 by the inner one where it drops
    // sand (low and shallow); 0 elsewhere and on other waters.
    double bank_cut(int32_t i, int32_t j) const;
    void make_maps();
    // Sets the deepest water to the depth the lake's texts state: the depth
    // table's step at or above it becomes that depth and the lake's depth
    // steps are spread to reach it.
    void fit_depths();
    int32_t depth_index(int32_t i, int32_t j, int32_t d, int32_t deepest) const;
    void make_start_places();
    void make_objects();
    bool forest_allows(int32_t i, int32_t j, uint32_t h) const;
    void make_power_line();
    LakeFacts facts() const;
    std::vector<uint8_t> strings(bool finnish) const;
    std::vector<uint8_t> info_block() const;
    std::vector<uint8_t> game_types() const;
    int32_t picture_side() const;
    std::vector<uint8_t> picture(bool depthChart) const;
    std::vector<uint8_t> map_picture(const std::vector<uint8_t>& samples, const char* name) const;
    std::vector<uint8_t> objects_block() const;
    std::vector<uint8_t> fish_block(bool populations) const;
    void add_object(int32_t kind, int32_t x, int32_t y, int32_t heading);

    std::string name_;
    const BuiltinLakeTexts& texts_;
    const LakeExtras* extras_;
    uint32_t seed_;
    int32_t size_ = 50;
    int32_t built_ = 40; // the last block with terrain, in both directions
    Shape shape_ = Shape::Lake;
    // The shape as pieces in 0..1 over the drawn ground: water ellipses and
    // channels joined, land ellipses (points, islands) cut out.
    struct Piece {
        double x, y, a, b, angle, power;
        bool land;
    };
    struct Channel {
        double x0, y0, x1, y1, width;
    };
    std::vector<Piece> pieces_;
    std::vector<Channel> channels_;
    int rotation_ = 0;
    double random(int k, uint32_t salt) const { return (hash(k, 7, salt) % 100000) / 100000.0; }
    void plan_shape();
    std::vector<uint8_t> depth_;
    std::vector<int32_t> depthTable_{kDepthTable, kDepthTable + DEPTH_TABLE_SIZE};
    std::vector<uint8_t> type_;
    std::vector<int32_t> shoreDistance_; // samples to the nearest sample of the other kind
    StartAreaList startAreas_;
    int32_t places_ = 0;
    struct Placed {
        int32_t kind, x, y, z, heading;
    };
    std::vector<std::vector<Placed>> groups_;
    std::vector<PowerLine> powerLines_;
    std::vector<LakePoint> shoreSpots_; // a water sample by the shore per start place
};

// Sets the pieces of the lake's shape from its name's kind and its seed.
void LakeBuilder::plan_shape() {
    auto r = [&](int k, double lo, double hi) { return lo + (hi - lo) * random(k, 301); };
    auto water = [&](double x, double y, double a, double b, double angle, double power = 2) {
        pieces_.push_back({x, y, a, b, angle, power, false});
    };
    auto land = [&](double x, double y, double a, double b, double angle) {
        pieces_.push_back({x, y, a, b, angle, 2, true});
    };
    auto islands = [&](int count, double cx, double cy, double spread, int salt) {
        for (int k = 0; k < count; ++k) {
            const double t = r(salt + 3 * k, 0, 2 * kPi), d = r(salt + 3 * k + 1, 0.1, 1) * spread;
            const double size = r(salt + 3 * k + 2, 0.025, 0.055);
            land(cx + d * std::cos(t), cy + d * std::sin(t), size, size * r(salt + k, 0.5, 1), t);
        }
    };
    // Bays round a main water and points reaching into it.
    auto lobes = [&](const Piece& main, int bays, int points, int salt) {
        for (int k = 0; k < bays; ++k) {
            const double t = r(salt + 4 * k, 0, 2 * kPi);
            const double ex = main.a * std::cos(t), ey = main.b * std::sin(t);
            const double c = std::cos(main.angle), sn = std::sin(main.angle);
            const double bx = main.x + ex * c - ey * sn, by = main.y + ex * sn + ey * c;
            const double outward = std::atan2(by - main.y, bx - main.x);
            water(bx, by, r(salt + 4 * k + 1, 0.09, 0.15), r(salt + 4 * k + 2, 0.06, 0.1),
                  outward + r(salt + 4 * k + 3, -0.4, 0.4));
        }
        for (int k = 0; k < points; ++k) {
            const double t = r(salt + 50 + 3 * k, 0, 2 * kPi);
            const double ex = main.a * std::cos(t), ey = main.b * std::sin(t);
            const double c = std::cos(main.angle), sn = std::sin(main.angle);
            const double px = main.x + ex * c - ey * sn, py = main.y + ex * sn + ey * c;
            land(px, py, r(salt + 51 + 3 * k, 0.08, 0.14), r(salt + 52 + 3 * k, 0.022, 0.04),
                 std::atan2(py - main.y, px - main.x));
        }
    };
    rotation_ = static_cast<int>(hash(1, 2, 303) % 4);
    const double angle = r(1, 0, kPi);
    switch (shape_) {
    case Shape::River: {
        // A winding band across the ground; a brook is narrower, rapids
        // ("koski", "niva") widen into a pool.
        const bool brook = contains(name_, "puro");
        const double width = brook ? 0.075 : r(2, 0.085, 0.11);
        const double f1 = r(3, 0.9, 1.8), f2 = r(4, 2.5, 4.0), p1 = r(5, 0, 6.3), p2 = r(6, 0, 6.3);
        const double a1 = r(7, 0.1, 0.2), a2 = r(8, 0.02, 0.05);
        double lastX = 0.02, lastY = 0.5 + a1 * std::sin(p1) + a2 * std::sin(p2);
        for (int k = 1; k <= 24; ++k) {
            const double x = 0.02 + 0.96 * k / 24.0; // leaves the map at both ends
            const double y =
                0.5 + a1 * std::sin(2 * kPi * f1 * x + p1) + a2 * std::sin(2 * kPi * f2 * x + p2);
            const double w = width * (1 + 0.25 * std::sin(7.1 * x + p2));
            channels_.push_back({lastX, lastY, x, y, w});
            lastX = x;
            lastY = y;
        }
        if (!brook) {
            const Channel& c = channels_[8 + hash(2, 3, 305) % 8];
            water(c.x1, c.y1, r(9, 0.12, 0.17), r(10, 0.08, 0.11), r(11, 0, kPi));
            islands(1, c.x1, c.y1, 0.03, 40);
        }
        break;
    }
    case Shape::Ponds: {
        // Three or four ponds along a winding line, joined by narrows.
        const int count = 3 + static_cast<int>(hash(3, 4, 306) % 2);
        double x = r(12, 0.2, 0.3), y = r(13, 0.2, 0.35), heading = r(14, 0.2, 1.2);
        for (int k = 0; k < count; ++k) {
            const double size = r(20 + k, 0.1, 0.16);
            water(x, y, size, size * r(30 + k, 0.6, 0.9), r(40 + k, 0, kPi));
            if (k + 1 == count) break;
            heading += r(50 + k, -0.9, 0.9);
            const double step = r(60 + k, 0.22, 0.3);
            const double nx = std::clamp(x + step * std::cos(heading), 0.18, 0.82),
                         ny = std::clamp(y + step * std::sin(heading), 0.18, 0.82);
            channels_.push_back({x, y, nx, ny, 0.03});
            x = nx;
            y = ny;
        }
        break;
    }
    case Shape::Bay: {
        // The open lake beyond the map's top edge, its shore along the top
        // corners, wide enough for a crow's flight; the bay reaches from it
        // inland and ends in a cove.
        water(0.5, -0.04, r(15, 0.47, 0.54), r(16, 0.47, 0.51), r(18, -0.08, 0.08));
        const double bx = r(19, 0.35, 0.65), width = r(20, 0.08, 0.12);
        water(bx, 0.5, width, r(21, 0.24, 0.28), r(22, -0.35, 0.35));
        water(bx + r(23, -0.15, 0.15), r(24, 0.74, 0.8), r(25, 0.08, 0.12), r(26, 0.05, 0.07),
              r(27, 0, kPi));
        // A point narrowing the bay's mouth; islands out on the open water
        // of the larger bays only.
        const double side = hash(8, 9, 311) % 2 ? 1.0 : -1.0;
        land(bx + side * (width + 0.1), 0.46, r(28, 0.1, 0.14), r(29, 0.03, 0.045),
             r(30, -0.3, 0.3));
        if (size_ >= 100) islands(2, 0.5, 0.1, 0.2, 70);
        break;
    }
    case Shape::Pond: {
        // One pond, sized by its own name: the ponds range from a forest
        // pool to a lake-sized pond; a gravel pit ("monttu") has straighter
        // sides, "Pitkälampi" ("long pond") is long and narrow, running
        // north to south.
        const double power = contains(name_, "monttu") ? 4.0 : 2.0;
        if (contains(name_, "Pitkä")) {
            rotation_ = 0;
            const double bend = r(31, 0.04, 0.08);
            water(0.5 - bend / 2, 0.29, 0.26, 0.078, kPi / 2 + r(32, -0.1, 0.1), power);
            water(0.5 + bend / 2, 0.71, 0.26, 0.072, kPi / 2 + r(33, -0.1, 0.1), power);
            break;
        }
        const double scale = pond_scale(name_);
        const Piece main{r(31, 0.42, 0.58),
                         r(32, 0.42, 0.58),
                         scale * r(33, 0.24, 0.3),
                         scale * r(34, 0.17, 0.2),
                         angle,
                         power,
                         false};
        pieces_.push_back(main);
        lobes(main, 1 + static_cast<int>(hash(4, 5, 307) % 2), scale > 0.8 ? 1 : 0, 80);
        break;
    }
    case Shape::Strait: {
        // Two basins and the narrow strait between them.
        const double ax = r(35, 0.22, 0.3), ay = r(36, 0.22, 0.35);
        const double bx = r(37, 0.7, 0.78), by = r(38, 0.62, 0.78);
        water(ax, ay, r(39, 0.17, 0.22), r(40, 0.12, 0.16), r(41, 0, kPi));
        water(bx, by, r(42, 0.17, 0.22), r(43, 0.12, 0.16), r(44, 0, kPi));
        const double mx = (ax + bx) / 2 + r(45, -0.1, 0.1), my = (ay + by) / 2 + r(46, -0.1, 0.1);
        channels_.push_back({ax, ay, mx, my, 0.045});
        channels_.push_back({mx, my, bx, by, 0.045});
        break;
    }
    case Shape::Islands: {
        const Piece main{r(47, 0.45, 0.55),
                         r(48, 0.45, 0.55),
                         r(49, 0.33, 0.4),
                         r(50, 0.26, 0.33),
                         angle,
                         2,
                         false};
        pieces_.push_back(main);
        lobes(main, 3, 1, 90);
        islands(5 + static_cast<int>(hash(5, 6, 308) % 4), main.x, main.y, 0.26, 120);
        break;
    }
    case Shape::Sea: {
        // A wide sea bay: the coast round three sides, the open sea past the
        // top edge to the horizon, islands and skerries off the coast.
        water(0.5, 0.02, 0.47, 0.8, r(59, -0.05, 0.05), 2.6);
        islands(14, 0.5, 0.45, 0.38, 160);
        land(0.06, r(51, 0.45, 0.7), 0.2, 0.06, r(52, -0.3, 0.3));
        land(r(53, 0.3, 0.7), 0.9, 0.16, 0.05, r(54, 1.2, 1.9));
        break;
    }
    case Shape::Lake:
    default: {
        if (contains(name_, "Kolmisoppi")) {
            // "Three coves": three long coves, to the north, east and south,
            // meet at a round central basin.
            rotation_ = 0;
            water(0.5, 0.5, r(60, 0.17, 0.2), r(61, 0.16, 0.19), angle);
            water(0.5 + r(62, -0.04, 0.04), 0.26, 0.17, 0.1, kPi / 2 + r(63, -0.2, 0.2));
            water(0.74, 0.5 + r(64, -0.04, 0.04), 0.17, 0.1, r(65, -0.2, 0.2));
            water(0.5 + r(66, -0.04, 0.04), 0.74, 0.17, 0.1, kPi / 2 + r(67, -0.2, 0.2));
            land(0.26, 0.5, 0.1, 0.035, r(68, -0.3, 0.3));
            break;
        }
        // A larger lake: a main basin with bays, points and islands; a
        // "Pieni" ("small") lake keeps to a smaller basin, an "Iso-" ("big")
        // one fills its ground.
        const double scale = contains(name_, "Pieni") ? 0.72 : contains(name_, "Iso-") ? 1.15 : 1.0;
        const Piece main{r(55, 0.44, 0.56),
                         r(56, 0.44, 0.56),
                         scale * r(57, 0.26, 0.34),
                         scale * r(58, 0.16, 0.23),
                         angle,
                         2,
                         false};
        pieces_.push_back(main);
        lobes(main, 3 + static_cast<int>(hash(6, 7, 309) % 3), 2, 200);
        islands(1 + static_cast<int>(hash(7, 8, 310) % 3), main.x, main.y, 0.14 * scale, 260);
        break;
    }
    }
}

void LakeBuilder::plan_point(int32_t i, int32_t j, double* x, double* y) const {
    const double n = built_ + 1;
    *x = i / n;
    *y = j / n;
    // Turn the plan a quarter at a time, so open sides and rivers run every way.
    for (int k = 0; k < rotation_; ++k) {
        const double t = *x;
        *x = *y;
        *y = 1.0 - t;
    }
}

double LakeBuilder::bank_cut(int32_t i, int32_t j) const {
    if (shape_ != Shape::River || channels_.size() < 3) return 0.0;
    double x = 0, y = 0;
    plan_point(i, j, &x, &y);
    size_t nearest = 0;
    double nearestSq = 1e18, side = 0;
    for (size_t k = 0; k < channels_.size(); ++k) {
        const Channel& ch = channels_[k];
        const double dx = ch.x1 - ch.x0, dy = ch.y1 - ch.y0;
        const double t = std::clamp(
            ((x - ch.x0) * dx + (y - ch.y0) * dy) / (dx * dx + dy * dy + 1e-12), 0.0, 1.0);
        const double ex = x - ch.x0 - t * dx, ey = y - ch.y0 - t * dy;
        if (ex * ex + ey * ey < nearestSq) {
            nearestSq = ex * ex + ey * ey;
            nearest = k;
            side = dx * ey - dy * ex; // > 0 left of the run
        }
    }
    const Channel& here = channels_[nearest];
    const double reach = here.width * 2.2, off = std::sqrt(nearestSq);
    if (off >= reach) return 0.0;
    // The run's turn over the segments either side: > 0 bending left.
    const Channel& before = channels_[nearest > 0 ? nearest - 1 : 0];
    const Channel& after = channels_[std::min(nearest + 1, channels_.size() - 1)];
    const double ax = before.x1 - before.x0, ay = before.y1 - before.y0;
    const double bx = after.x1 - after.x0, by = after.y1 - after.y0;
    const double turn = (ax * by - ay * bx) / (std::hypot(ax, ay) * std::hypot(bx, by) + 1e-12);
    const double bend = std::clamp(turn / 0.2, -1.0, 1.0);
    // The outer bank lies away from the turn.
    return (side > 0 ? -bend : bend) * (1.0 - off / reach);
}

double LakeBuilder::waterness(int32_t i, int32_t j) const {
    double x = 0, y = 0;
    plan_point(i, j, &x, &y);
    double v = -1.0;
    for (const Piece& p : pieces_) {
        if (p.land) continue;
        const double c = std::cos(p.angle), sn = std::sin(p.angle);
        const double u = ((x - p.x) * c + (y - p.y) * sn) / p.a;
        const double w = (-(x - p.x) * sn + (y - p.y) * c) / p.b;
        v = std::max(v, 1.0 - std::pow(std::abs(u), p.power) - std::pow(std::abs(w), p.power));
    }
    for (const Channel& ch : channels_) {
        const double dx = ch.x1 - ch.x0, dy = ch.y1 - ch.y0;
        const double t = std::clamp(
            ((x - ch.x0) * dx + (y - ch.y0) * dy) / (dx * dx + dy * dy + 1e-12), 0.0, 1.0);
        const double ex = x - ch.x0 - t * dx, ey = y - ch.y0 - t * dy;
        v = std::max(v, 1.0 - (ex * ex + ey * ey) / (ch.width * ch.width));
    }
    for (const Piece& p : pieces_) {
        if (!p.land) continue;
        const double c = std::cos(p.angle), sn = std::sin(p.angle);
        const double u = ((x - p.x) * c + (y - p.y) * sn) / p.a;
        const double w = (-(x - p.x) * sn + (y - p.y) * c) / p.b;
        v = std::min(v, u * u + w * w - 1.0);
    }
    // Shores ragged at several scales.
    const double s = size_;
    const double rough = 0.3 * noise(i, j, std::max(5, static_cast<int>(s / 5)), seed_) +
                         0.17 * noise(i, j, std::max(3, static_cast<int>(s / 11)), seed_ ^ 17) +
                         0.06 * noise(i, j, 2, seed_ ^ 33);
    return v + rough;
}

// The depth index of a water sample d samples from the shore on a lake whose
// farthest water is deepest samples out: 1 is the shallow strip, the bottom
// falls with the distance, steeper for small waters, with shoals raised by
// noise and one or more deep holes.
int32_t LakeBuilder::depth_index(int32_t i, int32_t j, int32_t d, int32_t deepest) const {
    // The shallow strip along the shore, but for a river's cut bank, where
    // the water is deep right under the bank.
    const double cut = shape_ == Shape::River ? bank_cut(i, j) : 0.0;
    if (d <= 1 && cut < 0.35) return 1;
    static const int32_t kDeepest[kShapeCount] = {14, 9, 12, 15, 12, 11, 13, 13};
    const int32_t bottom = kDeepest[static_cast<int>(shape_)];
    double fall = std::pow(static_cast<double>(d - 1) / std::max(1, deepest - 1), 0.7);
    // Shoals and humps on the bottom.
    fall += 0.25 * noise(i, j, std::max(4, size_ / 8), seed_ ^ 501);
    // Deep holes: a few spots sink further.
    for (int k = 0; k < 3; ++k) {
        const double hx = size_ * (0.2 + 0.6 * random(k, 503)),
                     hy = size_ * (0.2 + 0.6 * random(k, 504));
        const double r = size_ * 0.08, dx = (i - hx) / r, dy = (j - hy) / r;
        fall += 0.35 * std::exp(-(dx * dx + dy * dy));
    }
    // A river's bed is scoured unevenly along its run.
    // A river's bed is deep under the bank the current cuts and shallow
    // over the sand bar inside the bend.
    if (shape_ == Shape::River) {
        fall += 0.15 * noise(i, j, 3, seed_ ^ 505);
        fall += 0.4 * cut;
    }
    return std::clamp(static_cast<int32_t>(std::lround(2 + (bottom - 2) * fall)), 2, bottom);
}

void LakeBuilder::make_maps() {
    const int32_t n = size_;
    std::vector<int32_t> dist(depth_.size(), -1);
    std::vector<size_t> queue;
    plan_shape();
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            // A strip of land along the ground's edges, but on the open side
            // of a bay or the sea, whose water runs on past the edge.
            const bool edge[4] = {j<3, i> built_ - 3, j > built_ - 3, i < 3};
            bool margin = false;
            for (int side = 0; side < 4; ++side)
                margin |= edge[side] && !(opens() && side == rotation_);
            const bool isWater = !margin && waterness(i, j) > 0.0;
            depth_[at(i, j)] = isWater ? 0 : DEPTH_LAND;
        }
    }
    // Puddles cut off from the lake by the ragged shore become land.
    {
        std::vector<int32_t> component(depth_.size(), -1);
        for (size_t start = 0; start < depth_.size(); ++start) {
            if (component[start] >= 0 || (depth_[start] & DEPTH_LAND)) continue;
            std::vector<size_t> cells{start};
            component[start] = static_cast<int32_t>(start);
            for (size_t q = 0; q < cells.size(); ++q) {
                const int32_t i = static_cast<int32_t>(cells[q] % n),
                              j = static_cast<int32_t>(cells[q] / n);
                const int32_t nb[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
                for (const auto& b : nb) {
                    if (b[0] < 0 || b[1] < 0 || b[0] >= n || b[1] >= n) continue;
                    const size_t k = at(b[0], b[1]);
                    if (component[k] >= 0 || (depth_[k] & DEPTH_LAND)) continue;
                    component[k] = static_cast<int32_t>(start);
                    cells.push_back(k);
                }
            }
            if (cells.size() < 12)
                for (size_t k : cells)
                    depth_[k] = DEPTH_LAND;
        }
    }
    // Distances to the other kind give depth and land level.
    for (int pass = 0; pass < 2; ++pass) {
        std::fill(dist.begin(), dist.end(), -1);
        queue.clear();
        for (int32_t j = 0; j < n; ++j)
            for (int32_t i = 0; i < n; ++i)
                if (water(i, j) == (pass == 1)) {
                    dist[at(i, j)] = 0;
                    queue.push_back(at(i, j));
                }
        for (size_t q = 0; q < queue.size(); ++q) {
            const int32_t i = static_cast<int32_t>(queue[q] % n),
                          j = static_cast<int32_t>(queue[q] / n);
            const int32_t nb[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
            for (const auto& b : nb) {
                if (b[0] < 0 || b[1] < 0 || b[0] >= n || b[1] >= n) continue;
                if (dist[at(b[0], b[1])] >= 0) continue;
                dist[at(b[0], b[1])] = dist[queue[q]] + 1;
                queue.push_back(at(b[0], b[1]));
            }
        }
        int32_t deepest = 1;
        for (int32_t j = 0; j < n; ++j)
            for (int32_t i = 0; i < n; ++i)
                if (pass == 0 && water(i, j)) deepest = std::max(deepest, dist[at(i, j)]);
        for (int32_t j = 0; j < n; ++j) {
            for (int32_t i = 0; i < n; ++i) {
                const int32_t d = dist[at(i, j)];
                if (pass == 0 && water(i, j)) {
                    shoreDistance_[at(i, j)] = d;
                    depth_[at(i, j)] = static_cast<uint8_t>(depth_index(i, j, d, deepest));
                } else if (pass == 1 && !water(i, j)) {
                    shoreDistance_[at(i, j)] = d;
                    double rise = d / 3.0 + 1.5 * noise(i, j, 6, seed_ ^ 99);
                    // A river's outer bank stands steep from the water; the
                    // inner bank is a low flat of sand.
                    const double cut = bank_cut(i, j);
                    if (cut > 0) rise += 4.5 * cut;
                    if (cut < 0) rise *= 1.0 + cut;
                    depth_[at(i, j)] =
                        static_cast<uint8_t>(DEPTH_LAND | std::clamp(static_cast<int>(rise), 0, 6));
                }
            }
        }
    }
    // Open water past the drawn ground gave the open side its depth; the
    // ground there is never drawn, so no one walks on it: land.
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i)
            if ((i < 1 || j < 1 || i > built_ || j > built_) && water(i, j))
                depth_[at(i, j)] = DEPTH_LAND;
    fit_depths();
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i)
            if (hash(i, j, 11) % 4 == 0) depth_[at(i, j)] |= DEPTH_DIAGONAL;
}

void LakeBuilder::fit_depths() {
    const int32_t stated = stated_depth(texts_.description);
    if (stated <= 0) return;
    int32_t step = 2;
    while (step + 1 < DEPTH_TABLE_SIZE && kDepthTable[step] < stated)
        ++step;
    depthTable_[static_cast<size_t>(step)] = stated;
    // The deepest of the drawn ground: open water past a bay's or the sea's
    // edge, deeper still, stays at the stated depth.
    int32_t deepest = 2;
    for (int32_t j = 0; j < built_; ++j)
        for (int32_t i = 0; i < built_; ++i)
            if (water(i, j)) deepest = std::max<int32_t>(deepest, depth_[at(i, j)]);
    for (uint8_t& d : depth_) {
        if ((d & DEPTH_LAND) || d < 2) continue;
        const long spread =
            deepest > 2 ? 2 + std::lround(static_cast<double>(d - 2) * (step - 2) / (deepest - 2))
                        : step;
        d = static_cast<uint8_t>(std::min<long>(spread, step));
    }
}

void LakeBuilder::make_start_places() {
    places_ = extras_ && extras_->startPlaces ? extras_->startPlaces : 0;
    if (!places_) places_ = std::strcmp(texts_.startArea[2], "-") == 0 ? 2 : 3;
    const int32_t n = size_, c = (built_ + 1) / 2;
    // Shore water samples looked for from the centre toward N, E, S, W, then diagonals.
    const int32_t dirs[6][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, 1}, {-1, -1}};
    for (int32_t p = 0; p < places_; ++p) {
        // The ice three or four samples off the shore farthest toward the
        // place's side, the clearing round it (5 blocks each way) inside the
        // drawn ground; narrower waters take what ice they have.
        int32_t bi = c, bj = c;
        double best = -1e9;
        for (int32_t want : {3, 2, 1}) {
            for (int32_t j = 6; j <= built_ - 5; ++j)
                for (int32_t i = 6; i <= built_ - 5; ++i) {
                    if (!water(i, j)) continue;
                    const int32_t d = shoreDistance_[at(i, j)];
                    if (d < want || d > want + 1) continue;
                    const double score =
                        dirs[p][0] * (i - c) + dirs[p][1] * (j - c) + 0.01 * (hash(i, j, 71) % 100);
                    bool taken = false;
                    for (const LakePoint& q : shoreSpots_)
                        taken |= std::abs(q.x - i) + std::abs(q.y - j) < 8;
                    if (!taken && score > best) {
                        best = score;
                        bi = i;
                        bj = j;
                    }
                }
            if (best > -1e9) break;
        }
        shoreSpots_.push_back({bi, bj});
        const int32_t x = kBlock * bi + 300, y = kBlock * bj + 300;
        StartArea start;
        start.x0 = x - 1500;
        start.y0 = y - 1500;
        start.x1 = x + 1500;
        start.y1 = y + 1500;
        start.kind = p == 1 ? START_AREA_ROUND : START_AREA_RECTANGLE;
        start.onIce = 1;
        start.id = static_cast<int8_t>(p);
        StartArea clearing = start;
        clearing.x0 -= 1500;
        clearing.y0 -= 1500;
        clearing.x1 += 1500;
        clearing.y1 += 1500;
        clearing.kind = START_AREA_CLEARING;
        startAreas_.push_back(start);
        startAreas_.push_back(clearing);
    }
    // A road from the map's edge to the first start place, over land.
    const LakePoint& first = shoreSpots_.front();
    for (int32_t j = 1; j < n - 1; ++j) {
        const int32_t i = std::clamp(first.x + (j - first.y) / 4, 1, n - 2);
        if (j > first.y) break;
        if (!water(i, j)) type_[at(i, j)] = 1;
        if (i + 1 < n && !water(i + 1, j)) type_[at(i + 1, j)] = 1;
    }
}

void LakeBuilder::add_object(int32_t kind, int32_t x, int32_t y, int32_t heading) {
    const int32_t areasX = size_ / 10;
    const int32_t ax = std::min((x - 1) / kAreaSpan, areasX - 1);
    const int32_t ay = std::min((y - 1) / kAreaSpan, areasX - 1);
    const int32_t group = ay * areasX + ax;
    const int32_t i = x / kBlock, j = y / kBlock;
    groups_[static_cast<size_t>(group)].push_back(
        {kind, x, y, LAKE_LEVEL_HEIGHT * level(i, j), heading});
}

// Forest stands back from the shore: none on the shore strip, thin on the
// next, and thinner on points and small islands, where water lies all round.
bool LakeBuilder::forest_allows(int32_t i, int32_t j, uint32_t h) const {
    const int32_t d = shoreDistance_[at(i, j)];
    if (d <= 1) return false;
    int32_t wet = 0, all = 0;
    for (int32_t b = std::max(0, j - 3); b <= std::min(size_ - 1, j + 3); ++b)
        for (int32_t a = std::max(0, i - 3); a <= std::min(size_ - 1, i + 3); ++a, ++all)
            wet += water(a, b);
    const uint32_t thinning = (d == 2 ? 2u : 1u) * (wet * 2 > all ? 2u : 1u);
    return (h >> 12) % thinning == 0;
}

void LakeBuilder::make_objects() {
    const int32_t n = size_;
    groups_.assign(static_cast<size_t>((n / 10) * (n / 10)), {});
    const int32_t treeKinds[] = {0, 1, 2, 3, 4, 5, 12, 13, 2, 0};
    const int32_t pineKinds[] = {0, 1, 13, 0, 1, 13, 0, 1, 13, 4};
    const int32_t spruceKinds[] = {2, 3, 12, 2, 3, 12, 2, 3, 12, 5};
    const uint32_t density = n >= 300 ? 9 : (n >= 100 ? 5 : 3);
    for (int32_t j = 2; j < built_; ++j) {
        for (int32_t i = 2; i < built_; ++i) {
            if (water(i, j) || type_[at(i, j)] == 1) continue;
            const uint32_t h = hash(i, j, 21);
            const bool shore =
                water(i + 1, j) || water(i - 1, j) || water(i, j + 1) || water(i, j - 1);
            const int32_t x = kBlock * i + 100 + static_cast<int32_t>(h % 400);
            const int32_t y = kBlock * j + 100 + static_cast<int32_t>((h >> 9) % 400);
            if (shore && h % 11 == 0) {
                add_object(10 + static_cast<int32_t>((h >> 4) % 2), x, y,
                           45 * static_cast<int32_t>((h >> 6) % 8));
            } else if (h % density == 0 && forest_allows(i, j, h)) {
                // Forest grows in stands: pine heaths, spruce stands and
                // mixed wood between, birches among them all.
                const double stand = noise(i, j, std::max(6, n / 6), seed_ ^ 601);
                const int32_t* kinds = stand < -0.05  ? pineKinds
                                       : stand > 0.05 ? spruceKinds
                                                      : treeKinds;
                add_object(kinds[(h >> 3) % 10], x, y, 45 * static_cast<int32_t>((h >> 7) % 8));
            }
        }
    }
    // Reed beds at the water's edge of shallow shores, rooted in the ice
    // just off the land; none in the start places' clearings.
    for (int32_t j = 2; j < built_; ++j)
        for (int32_t i = 2; i < built_; ++i) {
            if (!water(i, j) || shoreDistance_[at(i, j)] != 1 || (depth_[at(i, j)] & 15) > 2)
                continue;
            const uint32_t h = hash(i, j, 23);
            if (h % 3 != 0) continue;
            int32_t di = 0, dj = 0;
            for (const auto& [a, b] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (!water(i + a, j + b)) di = a, dj = b;
            // The water sample's spot, toward the land short of the shore line.
            const int32_t x = kBlock * i + di * 200 + static_cast<int32_t>((h >> 4) % 120) - 60;
            const int32_t y = kBlock * j + dj * 200 + static_cast<int32_t>((h >> 12) % 120) - 60;
            bool cleared = false;
            for (size_t k = 1; k < startAreas_.size(); k += 2)
                cleared |= x > startAreas_[k].x0 && x < startAreas_[k].x1 &&
                           y > startAreas_[k].y0 && y < startAreas_[k].y1;
            if (!cleared) add_object(15, x, y, 45 * static_cast<int32_t>((h >> 20) % 8));
        }
    // What stands by each start place comes from the lake's own data, so
    // that start areas differ: a big lake's shore has a holiday cabin or a
    // farm, a small water a lean-to, a kota or a lone sauna, a sea bay a
    // boat house; how many of the set stand follows the place, and a pier
    // only where the water off the shore is deep enough for a boat. Every
    // building stands wholly on land, clear of the shore by its own size,
    // nearest its place and turned to face the ice (heading 0 looks north,
    // 90 east). Camp gear lies inside the clearing zones, removed when a
    // game starts there.
    struct Building {
        int32_t kind, reach; // reach: from the centre to the farthest eave
    };
    const Building cabin{22, 1090}, litCabin{64, 1090}, sauna{23, 760}, shed{24, 620},
        boatHouse{25, 1170}, hut{28, 430}, privy{29, 430}, leanTo{36, 940}, house{48, 1310},
        barn{49, 1420}, kotaHut{55, 700}, woodpile{51, 480}, well{52, 290};
    const std::vector<Building> sets[] = {{cabin, sauna, shed, privy},
                                          {house, barn, shed, well},
                                          {leanTo, woodpile, privy},
                                          {kotaHut, woodpile},
                                          {boatHouse, cabin, sauna},
                                          {litCabin, sauna, woodpile},
                                          {sauna, privy},
                                          {hut, hut, woodpile}};
    const std::vector<int> small = {2, 3, 6, 7, 0}, big = {0, 1, 4, 5}, sea = {4, 7, 0, 1},
                           river = {1, 6, 2};
    const std::vector<int>& choice = shape_ == Shape::Sea     ? sea
                                     : shape_ == Shape::River ? river
                                     : size_ >= 100           ? big
                                                              : small;
    struct Standing {
        LakePoint at;
        int32_t reach;
    };
    std::vector<Standing> built;
    // Land (no road) all round the middle of block (i, j) out to the given
    // distance: the water reaches half a block from its samples (at the
    // block corners), so no water sample lies nearer than that and a margin.
    auto dry_round = [&](int32_t i, int32_t j, int32_t reach) {
        const int32_t r = (reach + 400 + kBlock - 1) / kBlock;
        if (i - r < 1 || j - r < 1 || i + r + 1 > built_ || j + r + 1 > built_) return false;
        for (int32_t b = j - r; b <= j + r + 1; ++b)
            for (int32_t a = i - r; a <= i + r + 1; ++a)
                if (std::hypot(kBlock * (a - i) - 300.0, kBlock * (b - j) - 300.0) < reach + 400 &&
                    (water(a, b) || type_[at(a, b)] == 1))
                    return false;
        return true;
    };
    auto facing = [](LakePoint from, LakePoint to) {
        const double a =
            std::atan2(static_cast<double>(to.x - from.x), static_cast<double>(from.y - to.y));
        return (45 * static_cast<int32_t>(std::lround(a / kPi * 4)) + 360) % 360;
    };
    int previous = -1;
    for (size_t p = 0; p < shoreSpots_.size(); ++p) {
        const StartArea& clearing = startAreas_[2 * p + 1];
        const LakePoint spot = shoreSpots_[p];
        const int32_t place = static_cast<int32_t>(p);
        int pick = choice[hash(place, 0, 811) % choice.size()];
        if (pick == previous) pick = choice[(hash(place, 0, 811) + 1) % choice.size()];
        previous = pick;
        const std::vector<Building>& set = sets[pick];
        const size_t count = std::min(set.size(), 1 + hash(place, 1, 813) % set.size() + 1);
        for (size_t k = 0; k < count; ++k) {
            const Building& b = set[k];
            double best = -1;
            LakePoint where{0, 0};
            for (int32_t j = spot.y - 12; j <= spot.y + 12; ++j)
                for (int32_t i = spot.x - 12; i <= spot.x + 12; ++i) {
                    if (i < 1 || j < 1 || i >= size_ - 1 || j >= size_ - 1 ||
                        !dry_round(i, j, b.reach))
                        continue;
                    bool near = false;
                    for (const Standing& o : built)
                        near |=
                            std::hypot(o.at.x - i, o.at.y - j) * kBlock < o.reach + b.reach + 250;
                    const double d = std::hypot(i - spot.x, j - spot.y);
                    if (!near && (best < 0 || d < best)) {
                        best = d;
                        where = {i, j};
                    }
                }
            if (best < 0) continue;
            built.push_back({where, b.reach});
            add_object(b.kind, kBlock * where.x + 300, kBlock * where.y + 300, facing(where, spot));
        }
        // The pier from the shore nearest the place, out over water at
        // least a metre deep two samples off.
        double best = -1;
        LakePoint pier{0, 0};
        for (int32_t j = std::max(3, spot.y - 8); j <= std::min(built_ - 3, spot.y + 8); ++j)
            for (int32_t i = std::max(3, spot.x - 8); i <= std::min(built_ - 3, spot.x + 8); ++i) {
                if (water(i, j) || type_[at(i, j)] == 1 || shoreDistance_[at(i, j)] != 1) continue;
                const double d = std::hypot(i - spot.x, j - spot.y);
                const int32_t oi = i + static_cast<int32_t>(std::lround((spot.x - i) * 2 / d)),
                              oj = j + static_cast<int32_t>(std::lround((spot.y - j) * 2 / d));
                if (!water(oi, oj) || (depth_[at(oi, oj)] & 15) < 3) continue;
                bool near = false;
                for (const Standing& o : built)
                    near |= std::hypot(o.at.x - i, o.at.y - j) * kBlock < o.reach + 1400;
                if (!near && (best < 0 || d < best)) {
                    best = d;
                    pier = {i, j};
                }
            }
        if (best >= 0 && hash(place, 2, 817) % 4 != 0) {
            // Its middle on the shore line, half a block from the land
            // sample toward the place: half on land, half over the ice.
            const double d = std::hypot(spot.x - pier.x, spot.y - pier.y);
            const int32_t x = kBlock * pier.x + static_cast<int32_t>(300 * (spot.x - pier.x) / d),
                          y = kBlock * pier.y + static_cast<int32_t>(300 * (spot.y - pier.y) / d);
            built.push_back({{x / kBlock, y / kBlock}, 1250});
            add_object(26, x, y, facing(pier, spot));
        }
        const int32_t gear[] = {65, 70, 75, 79, 69, 76, 115, 116, 118};
        const uint32_t g = hash(place, 3, 819);
        for (int k = 0; k < 2 + static_cast<int>(g % 4); ++k)
            add_object(gear[(g / 4 + 2 * k) % 9], clearing.x0 + 400 + 500 * k, clearing.y0 + 400,
                       90 * (k % 4));
    }
    // No tree, rock or reed stands in a building.
    for (auto& group : groups_)
        group.erase(std::remove_if(group.begin(), group.end(),
                                   [&](const Placed& o) {
                                       if (o.kind >= 22) return false;
                                       for (const Standing& h : built)
                                           if (std::hypot(o.x - (kBlock * h.at.x + 300),
                                                          o.y - (kBlock * h.at.y + 300)) <
                                               h.reach + 350)
                                               return true;
                                       return false;
                                   }),
                    group.end());
}

void LakeBuilder::make_power_line() {
    if (!extras_ || !extras_->powerLine) return;
    std::vector<LakePoint> poles;
    for (int32_t i = 4; i < built_ - 3; i += 3) {
        const int32_t j = 4;
        if (water(i, j)) continue;
        poles.push_back({kBlock * i + 300, kBlock * j + 300});
    }
    for (size_t k = 0; k < poles.size(); ++k) {
        add_object(57 + static_cast<int32_t>(k % 3), poles[k].x, poles[k].y, 90);
        PowerLine line;
        line.x0 = poles[k].x - 200;
        line.y0 = poles[k].y - 200;
        line.x1 = poles[k].x + 200;
        line.y1 = poles[k].y + 200;
        line.next = k + 1 < poles.size() ? static_cast<int32_t>(k + 1) : -1;
        line.attachmentCount = 3;
        line.attachments[0] = 0;
        line.attachments[1] = 1;
        line.attachments[2] = 2;
        powerLines_.push_back(line);
    }
}

std::vector<uint8_t> LakeBuilder::info_block() const {
    std::string b;
    for (const char* text : {"V1.0", "27.12.2026", "Pro Vetrki 2", "Nimet\x94n"}) {
        b += text;
        b += '\0';
    }
    b += '\0';
    b += static_cast<char>(places_);
    return std::vector<uint8_t>(b.begin(), b.end());
}

// Metres with a decimal comma (Finnish) or point, "2,5" / "2.5", "12".
std::string metres(int32_t cm, bool finnish) {
    char text[32];
    if (cm % 100 == 0)
        std::snprintf(text, sizeof text, "%d", cm / 100);
    else
        std::snprintf(text, sizeof text, "%d%c%d", cm / 100, finnish ? ',' : '.', (cm % 100) / 10);
    return text;
}

LakeFacts LakeBuilder::facts() const {
    LakeFacts f;
    int32_t deepest = 0, i0 = size_, i1 = -1, j0 = size_, j1 = -1;
    for (int32_t j = 0; j < built_; ++j)
        for (int32_t i = 0; i < built_; ++i) {
            if (!water(i, j)) continue;
            deepest = std::max<int32_t>(deepest, depth_[at(i, j)] & DEPTH_INDEX_MASK);
            ++f.waterSamples;
            i0 = std::min(i0, i), i1 = std::max(i1, i), j0 = std::min(j0, j), j1 = std::max(j1, j);
        }
    f.deepestCm = depthTable_[static_cast<size_t>(deepest)];
    f.lengthM = (std::max(i1 - i0, j1 - j0) + 1) * kBlock / 100;
    f.lengthM = std::max(10, (f.lengthM + 5) / 10 * 10);
    // Islands: land that reaches no edge of the map.
    std::vector<uint8_t> seen(depth_.size(), 0);
    for (size_t start = 0; start < depth_.size(); ++start) {
        if (seen[start] || !(depth_[start] & DEPTH_LAND)) continue;
        std::vector<size_t> cells{start};
        seen[start] = 1;
        bool edge = false;
        for (size_t q = 0; q < cells.size(); ++q) {
            const int32_t i = static_cast<int32_t>(cells[q] % size_),
                          j = static_cast<int32_t>(cells[q] / size_);
            edge |= i == 0 || j == 0 || i == size_ - 1 || j == size_ - 1;
            for (const auto& [a, b] : {std::pair{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}}) {
                if (a < 0 || b < 0 || a >= size_ || b >= size_) continue;
                const size_t k = at(a, b);
                if (seen[k] || !(depth_[k] & DEPTH_LAND)) continue;
                seen[k] = 1;
                cells.push_back(k);
            }
        }
        f.islands += !edge;
    }
    return f;
}

std::vector<uint8_t> LakeBuilder::strings(bool finnish) const {
    const std::string gameName = utf8_to_game(name_.c_str());
    const LakeFacts f = facts();
    const double hectares = f.waterSamples * (kBlock / 100.0) * (kBlock / 100.0) / 10000.0;
    const int size = hectares < 2.5 ? 0 : hectares < 6 ? 1 : hectares < 40 ? 2 : 3;
    const char* sizeFi[] = {"Pieni", "Keskikokoinen", "Iso", "Laaja"};
    const char* sizeEn[] = {"A small", "A mid-sized", "A big", "A wide"};
    // In the order of Shape: the noun, then what tells the water apart; a
    // Finnish relative clause takes a comma before it.
    const char* nounFi[kShapeCount] = {"järvi", "joki",  "lampiketju", "merenlahti",
                                       "lahti", "lampi", "järvi",      "järvi"};
    const char* nounEn[kShapeCount] = {"lake", "river", "chain of ponds", "sea bay",
                                       "bay",  "pond",  "lake",           "lake"};
    const char* shapeFi[kShapeCount] = {"lahtineen, niemineen ja saarineen",
                                        ", jossa virta pitää jään ohuena",
                                        ", jonka lammet yhdistyvät salmilla",
                                        ", joka aukeaa ulapalle",
                                        ", joka aukeaa selälle",
                                        "metsän keskellä",
                                        ", jonka kaksi selkää yhdistää kapea salmi",
                                        "täynnä saaria ja luotoja"};
    const char* shapeEn[kShapeCount] = {"with its bays, points and islands",
                                        "where the current keeps the ice thin",
                                        "whose ponds join through narrows",
                                        "opening to the open sea",
                                        "opening to the open lake",
                                        "in the middle of the forest",
                                        "whose two basins a narrow strait joins",
                                        "full of islands and skerries"};
    const int s = static_cast<int>(shape_);
    std::string lead = finnish ? std::string(sizeFi[size]) + " " + nounFi[s]
                               : std::string(sizeEn[size]) + " " + nounEn[s];
    std::string shape = finnish ? shapeFi[s] : shapeEn[s];
    if (shape_ == Shape::River && contains(name_, "puro")) {
        lead = finnish ? std::string(sizeFi[size]) + " puro" : std::string(sizeEn[size]) + " brook";
    } else if (shape_ == Shape::Pond && contains(name_, "monttu")) {
        lead = finnish ? std::string(sizeFi[size]) + " soramonttu"
                       : std::string(sizeEn[size]) + " gravel pit";
        shape = finnish ? "jyrkkine rinteineen" : "with steep sides";
    } else if (shape_ == Shape::Pond && contains(name_, "Pitkä")) {
        lead = finnish ? "Pitkä ja kapea lampi" : "A long, narrow pond";
    } else if (contains(name_, "Kolmisoppi")) {
        shape = finnish ? ", jonka kolme soppea kohtaavat keskiselällä"
                        : "whose three coves meet at a central basin";
    }
    std::string text = lead + (shape[0] == ',' ? "" : " ") + shape + ". ";
    const std::string deepest = metres(f.deepestCm, finnish);
    char line[200];
    if (finnish)
        std::snprintf(line, sizeof line,
                      "Rannan matalikolla on alle puoli metriä vettä, syvimmillään %s metriä.",
                      deepest.c_str());
    else
        std::snprintf(line, sizeof line,
                      "The shallows by the shore are under half a metre deep, the deepest point "
                      "%s metres.",
                      deepest.c_str());
    text += line;
    if (shape_ == Shape::Sea)
        text += finnish ? " Ulapalla ei näy vastarantaa, vain taivaanranta."
                        : " Out on the open sea no far shore is in sight, only the horizon.";
    else if (shape_ == Shape::Bay)
        text += finnish ? " Lahden suulta selkä jatkuu kartan reunan yli."
                        : " From the bay's mouth the open lake runs on past the map's edge.";
    else {
        std::snprintf(line, sizeof line,
                      finnish ? " Päästä päähän on noin %d metriä."
                              : " It is about %d metres "
                                "from end to end.",
                      f.lengthM);
        text += line;
    }
    if (f.islands == 1)
        text += finnish ? " Vedessä on yksi saari." : " There is one island.";
    else if (f.islands > 1) {
        std::snprintf(line, sizeof line,
                      finnish ? " Vedessä on %d saarta." : " There are %d islands.", f.islands);
        text += line;
    }
    std::string b = gameName + '\0';
    b += std::string(" - ") + '\0';
    b += utf8_to_game(text.c_str()) + '\0';
    for (int32_t p = 0; p < places_; ++p)
        b += utf8_to_game(finnish ? kPlaceFi[p] : kPlaceEn[p]) + '\0';
    return std::vector<uint8_t>(b.begin(), b.end());
}

std::vector<uint8_t> LakeBuilder::game_types() const {
    std::vector<uint8_t> types(GAME_TYPE_COUNT, GAME_TYPE_UNSET);
    for (int j = 0; j <= 6; ++j)
        types[j] = 1;
    for (int j = 7; j <= 23; ++j)
        types[j] = 0;
    types[24] = types[25] = types[28] = types[29] = 1;
    if (extras_)
        for (int t : extras_->gameTypes)
            types[static_cast<size_t>(t)] = 1;
    return types;
}

std::vector<uint8_t> LakeBuilder::map_picture(const std::vector<uint8_t>& samples,
                                              const char* name) const {
    pcx image;
    image.create_virtual(size_, size_, name, 8);
    for (int k = 0; k < 256; ++k)
        set_palette_entry(image, k, {k, k, k});
    std::copy(samples.begin(), samples.end(), image.pixels.begin());
    return image.encode();
}

// The side of the visual map and depth chart in pixels: larger lakes have
// larger maps, from 200 pixels for the smallest grounds to 400 for the sea
// (as much as the lake screen has beside its list), so the lake list's map
// shows how big a lake is. Even, as picture rows are.
int32_t LakeBuilder::picture_side() const {
    return 2 * static_cast<int32_t>(std::lround(100.0 * std::pow(size_ / 50.0, 0.387)));
}

// The visual map (depthChart false) or the depth chart.
std::vector<uint8_t> LakeBuilder::picture(bool depthChart) const {
    const int32_t side = picture_side();
    pcx image;
    image.create_virtual(side, side, depthChart ? "depth.pcx" : "map.pcx", 8);
    for (int k = 0; k < 16; ++k) {
        const int shade = depthChart ? 230 - 13 * k : 200 - 6 * k;
        set_palette_entry(
            image, k,
            {depthChart ? shade / 3 : 170 - 4 * k, depthChart ? shade : 200 - 5 * k, 240 - 6 * k});
        set_palette_entry(image, 16 + k, {235 - 9 * k, 240 - 6 * k, 235 - 9 * k});
    }
    set_palette_entry(image, 40, {140, 100, 60});
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const int32_t i = x * size_ / side, j = y * size_ / side;
            const uint8_t d = depth_[at(i, j)];
            uint8_t index = (d & DEPTH_LAND) ? static_cast<uint8_t>(16 + (d & 15)) : (d & 15);
            if (!depthChart && type_[at(i, j)] == 1) index = 40;
            image.pixels[static_cast<size_t>(y) * image.width + x] = index;
        }
    }
    return image.encode();
}

std::vector<uint8_t> LakeBuilder::objects_block() const {
    std::vector<uint8_t> out(4);
    store_le32(out.data(), static_cast<uint32_t>(groups_.size()));
    for (const auto& group : groups_) {
        size_t at = out.size();
        out.resize(at + 4 + group.size() * 25);
        store_le32(out.data() + at, static_cast<uint32_t>(group.size()));
        at += 4;
        for (const Placed& o : group) {
            uint8_t* r = out.data() + at;
            r[0] = 0;
            store_le32(r + 1, static_cast<uint32_t>(o.kind));
            store_le32(r + 5, static_cast<uint32_t>(o.x));
            store_le32(r + 9, static_cast<uint32_t>(o.y));
            store_le32(r + 13, static_cast<uint32_t>(o.z));
            const int16_t angles[4] = {static_cast<int16_t>(o.heading), 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                r[17 + 2 * k] = static_cast<uint8_t>(angles[k] & 0xFF);
                r[18 + 2 * k] = static_cast<uint8_t>((angles[k] >> 8) & 0xFF);
            }
            at += 25;
        }
    }
    return out;
}

// "DATA1" population records (version 5, one ellipse habitat) or "DATA2"
// feeding areas (marked layout version 2), scrambled with their key.
std::vector<uint8_t> LakeBuilder::fish_block(bool populations) const {
    std::vector<std::vector<uint8_t>> records;
    // Where fish live: the shallows (pike, roach), the drop-offs where the
    // bottom falls steeply (perch, zander), the deep water (burbot,
    // whitefish, vendace) and the open water between.
    std::vector<LakePoint> shallow, dropOff, deep, open;
    int32_t deepest = 2;
    for (int32_t j = 0; j < size_; ++j)
        for (int32_t i = 0; i < size_; ++i)
            if (water(i, j)) deepest = std::max(deepest, depth_[at(i, j)] & 15);
    for (int32_t j = 1; j < size_ - 1; ++j)
        for (int32_t i = 1; i < size_ - 1; ++i) {
            if (!water(i, j)) continue;
            const int32_t here = depth_[at(i, j)] & 15;
            int32_t low = here, high = here;
            for (const auto& [a, b] : {std::pair{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}})
                if (water(a, b)) {
                    low = std::min(low, depth_[at(a, b)] & 15);
                    high = std::max(high, depth_[at(a, b)] & 15);
                }
            if (here >= 2 && here <= 4) shallow.push_back({i, j});
            if (here >= 3 && high - low >= 2) dropOff.push_back({i, j});
            if (here >= std::max(3, deepest - 2)) deep.push_back({i, j});
            if (here >= 3) open.push_back({i, j});
        }
    if (open.empty()) open.push_back({size_ / 2, size_ / 2});
    for (std::vector<LakePoint>* list : {&shallow, &dropOff, &deep})
        if (list->empty()) *list = open;
    auto home_of = [&](int32_t species) -> const std::vector<LakePoint>& {
        switch (species) {
        case 1:
        case 4:
            return dropOff;
        case 3:
        case 15:
        case 2:
            return shallow;
        case 12:
        case 13:
        case 26:
            return deep;
        default:
            return open;
        }
    };
    const int32_t count = populations ? std::clamp(size_ / 4, 8, 40) : std::clamp(size_ / 20, 2, 8);
    for (int32_t k = 0; k < count; ++k) {
        const Species& s = kSpecies[hash(k, 7, 41) % (sizeof kSpecies / sizeof kSpecies[0])];
        // Feeding areas lie by turns on drop-offs and in the shallows.
        const std::vector<LakePoint>& home =
            populations ? home_of(s.id) : (k % 2 ? shallow : dropOff);
        const LakePoint spot = home[hash(k, populations, 31) % home.size()];
        const int32_t x = kBlock * spot.x + 300, y = kBlock * spot.y + 300;
        const int32_t depth = depthTable_[depth_[at(spot.x, spot.y)] & 15];
        if (populations) {
            std::vector<uint8_t> r(320 + 44 + 12, 0);
            Byte b{r.data()};
            // Schools of the common species vary around their default size.
            const int32_t usual = fish_default_count(s.id);
            const int32_t fish =
                usual > 1 ? usual / 2 + static_cast<int32_t>(hash(k, 8, 41) % usual) : usual;
            b.le32(0, 5);
            b.le32(4, 0);
            b.le32(8, s.id);
            b.le32(12, 1500 + static_cast<int32_t>(hash(k, 9, 41) % 2500));
            b.le32(16, fish);
            b.le32(20, fish);
            b.le32(24, 1);
            const uint8_t layers[9] = {50, 50, 40, 30, 30, 40, 20, 20, 20};
            std::memcpy(r.data() + 28, layers, 9);
            r[37] = 1;
            b.f64(48, s.mean);
            b.f64(56, s.mean * 0.35);
            b.f64(64, 1.0);
            for (int m = 0; m < 8; ++m)
                b.f64(208 + 8 * m, 1.0);
            b.le32(320, 1); // an ellipse around the spot
            b.le32(324, 3000);
            b.le32(328, 3000);
            b.le32(332, x);
            b.le32(336, y);
            b.le32(340, depth);
            records.push_back(std::move(r));
        } else {
            std::vector<uint8_t> r(112 + 33 * 4, 0);
            Byte b{r.data()};
            b.le32(0, 1234567);
            b.le32(4, 2);
            b.le32(8, 33);
            b.le32(12, 0);
            b.le32(16, x);
            b.le32(20, y);
            b.le32(24, depth);
            b.le32(40, 2000 + static_cast<int32_t>(hash(k, 3, 51) % 2000));
            r[44] = static_cast<uint8_t>(1 + hash(k, 4, 51) % 9);
            for (int m = 0; m < 8; ++m)
                b.f64(48 + 8 * m, 0.5 + 0.1 * m);
            for (int sp = 1; sp < 33; ++sp)
                b.le32(112 + 4 * sp, 10);
            records.push_back(std::move(r));
        }
    }
    std::vector<uint8_t> block = lake_block_encode_records(records);
    // The reader reverses the block and then xors it with the key.
    const char* key = populations ? LAKE_DATA1_KEY : LAKE_DATA2_KEY;
    const size_t keyLength = std::strlen(key);
    std::vector<uint8_t> stored(block.size());
    for (size_t i = 0; i < block.size(); ++i)
        stored[block.size() - 1 - i] = static_cast<uint8_t>(block[i] ^ key[i % keyLength]);
    return stored;
}

int LakeBuilder::write(const fs::path& file) {
    make_maps();
    make_start_places();
    make_objects();
    make_power_line();

    DataFile out;
    if (out.create(file.c_str()) != 0) return -1;
    auto entry = [&](const char* name, const std::vector<uint8_t>& data) {
        return out.writeEntry(name, data.data(), static_cast<int32_t>(data.size())) == 0;
    };
    std::vector<uint8_t> depthTable(DEPTH_TABLE_SIZE * 4);
    for (int k = 0; k < DEPTH_TABLE_SIZE; ++k)
        store_le32(depthTable.data() + 4 * k, static_cast<uint32_t>(depthTable_[k]));
    std::vector<uint8_t> counter(8);
    store_le32(counter.data(), seed_ & 0xFFFF);
    store_le32(counter.data() + 4, 1);
    const int32_t side = picture_side();
    const int32_t frame[9] = {1, 0, 0, side, side, 0, 0, size_ * kBlock, size_ * kBlock};
    std::vector<uint8_t> mapInfo(36);
    for (int k = 0; k < 9; ++k)
        store_le32(mapInfo.data() + 4 * k, static_cast<uint32_t>(frame[k]));
    std::vector<std::vector<uint8_t>> lines;
    for (const PowerLine& line : powerLines_)
        lines.push_back(line.encode());

    bool ok =
        entry(lake_block::INFO, info_block()) && entry(lake_block::STRINGS_FI, strings(true)) &&
        entry(lake_block::STRINGS_EN, strings(false)) &&
        entry(lake_block::DEPTH_TABLE, depthTable) &&
        entry(lake_block::DEPTHMAP, map_picture(depth_, "depth.pcx")) &&
        entry(lake_block::TYPEMAP, map_picture(type_, "type.pcx")) &&
        entry(lake_block::GAMETYPES, game_types()) &&
        entry(lake_block::START_AREAS, start_areas_encode(startAreas_)) &&
        entry(lake_block::SAVE_COUNTER, counter) && entry(lake_block::VISUAL_MAP_INFO, mapInfo) &&
        entry(lake_block::VISUAL_MAP, picture(false)) &&
        entry(lake_block::VISUAL_DEPTH, picture(true)) &&
        entry(lake_block::OBJECT_POSITIONS, objects_block()) &&
        entry(lake_block::DATA1, fish_block(true)) && entry(lake_block::DATA2, fish_block(false));
    if (ok && !lines.empty()) ok = entry(lake_block::POWERLINES, lake_block_encode_records(lines));
    const bool finished = out.finish() == 0;
    return ok && finished ? 0 : -1;
}

int write_lake_files(const fs::path& root) {
    const fs::path folder = root / "lakes";
    std::error_code ec;
    fs::create_directories(folder, ec);
    int failures = 0;
    std::map<std::string, bool> written;
    for (size_t k = 0; k < g_builtinLakeTextsUaCount; ++k) {
        const BuiltinLakeTexts& texts = g_builtinLakeTextsUa[k];
        const std::string name = texts.key;
        if (written[name]) continue;
        written[name] = true;
        const LakeExtras* extras = nullptr;
        for (const LakeExtras& e : kExtras)
            if (name == e.name) extras = &e;
        LakeBuilder lake(name, texts, extras);
        if (lake.write(folder / (name + ".ves")) != 0) {
            std::fprintf(stderr, "cannot write lake %s\n", name.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("lake_files", write_lake_files);
