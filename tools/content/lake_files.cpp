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
// Shapes follow the name: rivers and brooks (joki, puro, koski, salmi) are
// winding bands, "lammet" and "järvet" a chain of ponds, "Meri" a 300 x 300
// sample sea with islands; the rest are lakes of one basin.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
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

enum class Shape { Basin, River, Ponds, Sea };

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

Shape shape_of(const std::string& name) {
    if (name == "Meri") return Shape::Sea;
    if (contains(name, "joki") || contains(name, "puro") || contains(name, "koski") ||
        contains(name, "salmi"))
        return Shape::River;
    if (contains(name, "lammet") || contains(name, "järvet")) return Shape::Ponds;
    return Shape::Basin;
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
    void make_maps();
    void make_start_places();
    void make_objects();
    void make_power_line();
    std::vector<uint8_t> strings(bool finnish) const;
    std::vector<uint8_t> info_block() const;
    std::vector<uint8_t> game_types() const;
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
    Shape shape_ = Shape::Basin;
    std::vector<uint8_t> depth_;
    std::vector<uint8_t> type_;
    StartAreaList startAreas_;
    int32_t places_ = 0;
    struct Placed {
        int32_t kind, x, y, z, heading;
    };
    std::vector<std::vector<Placed>> groups_;
    std::vector<PowerLine> powerLines_;
    std::vector<LakePoint> shoreSpots_; // a water sample by the shore per start place
};

double LakeBuilder::waterness(int32_t i, int32_t j) const {
    const double n = built_ + 1;
    const double x = i / n, y = j / n;
    const double wobble = 0.22 * noise(i, j, std::max(4, size_ / 6), seed_);
    switch (shape_) {
    case Shape::River: {
        const double centre = 0.5 + 0.18 * std::sin(x * 2 * kPi * 1.3 + (seed_ % 7));
        return 1.0 - std::abs(y - centre) / 0.16 + wobble;
    }
    case Shape::Ponds: {
        double best = -1.0;
        const double centres[3][2] = {{0.28, 0.32}, {0.62, 0.45}, {0.4, 0.74}};
        for (const auto& c : centres) {
            const double dx = (x - c[0]) / 0.2, dy = (y - c[1]) / 0.17;
            best = std::max(best, 1.0 - dx * dx - dy * dy);
        }
        return best + wobble;
    }
    case Shape::Sea: {
        const double dx = (x - 0.5) / 0.46, dy = (y - 0.5) / 0.44;
        double v = 1.0 - dx * dx - dy * dy + wobble;
        // Islands: bumps of land.
        for (int k = 0; k < 9; ++k) {
            const double cx = 0.2 + 0.6 * (hash(k, 1, 77) % 1000) / 1000.0;
            const double cy = 0.2 + 0.6 * (hash(k, 2, 77) % 1000) / 1000.0;
            const double r = 0.025 + 0.03 * (hash(k, 3, 77) % 1000) / 1000.0;
            const double ex = (x - cx) / r, ey = (y - cy) / r;
            v = std::min(v, ex * ex + ey * ey - 1.0);
        }
        return v;
    }
    case Shape::Basin:
    default: {
        const double rx = 0.36 + 0.06 * ((seed_ >> 3) % 3), ry = 0.3 + 0.06 * ((seed_ >> 5) % 3);
        const double dx = (x - 0.5) / rx, dy = (y - 0.5) / ry;
        return 1.0 - dx * dx - dy * dy + wobble;
    }
    }
}

void LakeBuilder::make_maps() {
    const int32_t n = size_;
    std::vector<int32_t> dist(depth_.size(), -1);
    std::vector<size_t> queue;
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            const bool margin = i < 3 || j < 3 || i > built_ - 3 || j > built_ - 3;
            const bool isWater = !margin && waterness(i, j) > 0.0;
            depth_[at(i, j)] = isWater ? 0 : DEPTH_LAND;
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
        for (int32_t j = 0; j < n; ++j) {
            for (int32_t i = 0; i < n; ++i) {
                const int32_t d = dist[at(i, j)];
                if (pass == 0 && water(i, j)) {
                    // d: samples from the shore; 1 is the shallow strip.
                    const int32_t steps = shape_ == Shape::River ? d + 1 : d;
                    const int32_t wiggle = static_cast<int32_t>(hash(i, j, 5) % 3) - 1;
                    int32_t index = d <= 1 ? 1 : std::clamp(steps + wiggle, 2, 14);
                    if (shape_ == Shape::Sea) index = d <= 1 ? 1 : std::clamp(d / 2 + 2, 2, 15);
                    depth_[at(i, j)] = static_cast<uint8_t>(index);
                } else if (pass == 1 && !water(i, j)) {
                    const double rise = d / 3.0 + 1.5 * noise(i, j, 6, seed_ ^ 99);
                    depth_[at(i, j)] =
                        static_cast<uint8_t>(DEPTH_LAND | std::clamp(static_cast<int>(rise), 0, 6));
                }
            }
        }
    }
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i)
            if (hash(i, j, 11) % 4 == 0) depth_[at(i, j)] |= DEPTH_DIAGONAL;
}

void LakeBuilder::make_start_places() {
    places_ = extras_ && extras_->startPlaces ? extras_->startPlaces : 0;
    if (!places_) places_ = std::strcmp(texts_.startArea[2], "-") == 0 ? 2 : 3;
    const int32_t n = size_, c = (built_ + 1) / 2;
    // Shore water samples looked for from the centre toward N, E, S, W, then diagonals.
    const int32_t dirs[6][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, 1}, {-1, -1}};
    for (int32_t p = 0; p < places_; ++p) {
        int32_t bi = c, bj = c;
        int32_t ci = c, cj = c;
        for (int32_t step = 0; step < n; ++step) {
            const int32_t i = c + dirs[p][0] * step, j = c + dirs[p][1] * step;
            if (i < 3 || j < 3 || i > built_ - 3 || j > built_ - 3) break;
            if (water(i, j)) {
                ci = i;
                cj = j;
            }
        }
        // Back off from the shore a little onto the ice, the clearing round
        // the place (5 blocks each way) inside the drawn ground.
        bi = std::clamp(ci - dirs[p][0] * 2, 6, built_ - 5);
        bj = std::clamp(cj - dirs[p][1] * 2, 6, built_ - 5);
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

void LakeBuilder::make_objects() {
    const int32_t n = size_;
    groups_.assign(static_cast<size_t>((n / 10) * (n / 10)), {});
    const int32_t treeKinds[] = {0, 1, 2, 3, 4, 5, 12, 13, 2, 0};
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
            } else if (h % density == 0) {
                add_object(treeKinds[(h >> 3) % 10], x, y, 45 * static_cast<int32_t>((h >> 7) % 8));
            }
        }
    }
    // Cabins, a sauna and a pier by each start place's shore; camp gear
    // inside the clearing zones, removed when a game starts there.
    const int32_t houses[] = {22, 23, 26, 24};
    for (size_t p = 0; p < shoreSpots_.size(); ++p) {
        const StartArea& clearing = startAreas_[2 * p + 1];
        for (int k = 0; k < 4; ++k) {
            const int32_t sx =
                std::clamp(shoreSpots_[p].x + static_cast<int32_t>(k) - 2, 3, built_ - 2);
            for (int32_t r = 0; r < 8; ++r) {
                const int32_t sj = std::clamp(shoreSpots_[p].y + (p % 2 ? r : -r), 3, built_ - 2);
                if (!water(sx, sj)) {
                    add_object(houses[k], kBlock * sx + 300, kBlock * sj + 300, 90 * ((k + p) % 4));
                    break;
                }
            }
        }
        const int32_t camp[] = {65, 70, 75, 79};
        for (int k = 0; k < 4; ++k)
            add_object(camp[k], clearing.x0 + 400 + 500 * k, clearing.y0 + 400, 90 * (k % 4));
    }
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

std::vector<uint8_t> LakeBuilder::strings(bool finnish) const {
    const std::string gameName = utf8_to_game(name_.c_str());
    const char* sizeFi = size_ >= 300   ? "Laaja merenlahti"
                         : size_ >= 100 ? "Iso järvi"
                                        : "Pieni vesi";
    const char* sizeEn = size_ >= 300   ? "A wide sea bay"
                         : size_ >= 100 ? "A big lake"
                                        : "A small water";
    const char* shapeFi[] = {"yhdellä syvänteellä", "jossa virta pitää jään ohuena",
                             "jonka lammet yhdistyvät salmilla", "saarineen ja selkineen"};
    const char* shapeEn[] = {"with one deep basin", "where the current keeps the ice thin",
                             "whose ponds join through narrows",
                             "with its islands and open waters"};
    const int s = static_cast<int>(shape_);
    char description[400];
    if (finnish)
        std::snprintf(description, sizeof description,
                      "%s %s. Rannan matalikolla on alle puoli metriä vettä, syvimmillään yli "
                      "kolme metriä.",
                      sizeFi, shapeFi[s]);
    else
        std::snprintf(description, sizeof description,
                      "%s %s. The shallows by the shore are under half a metre deep, the deepest "
                      "water over three metres.",
                      sizeEn, shapeEn[s]);
    std::string b = gameName + '\0';
    b += std::string(finnish ? " - " : " - ") + '\0';
    b += utf8_to_game(description) + '\0';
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

// The visual map (depthChart false) or the depth chart, a few pixels a sample.
std::vector<uint8_t> LakeBuilder::picture(bool depthChart) const {
    const int32_t scale = std::max(1, 240 / size_);
    pcx image;
    image.create_virtual(size_ * scale, size_ * scale, depthChart ? "depth.pcx" : "map.pcx", 8);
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
            const int32_t i = x / scale, j = y / scale;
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
    std::vector<LakePoint> deep;
    for (int32_t j = 0; j < size_; ++j)
        for (int32_t i = 0; i < size_; ++i)
            if (water(i, j) && (depth_[at(i, j)] & 15) >= 3) deep.push_back({i, j});
    if (deep.empty()) deep.push_back({size_ / 2, size_ / 2});
    const int32_t count = populations ? std::clamp(size_ / 4, 8, 40) : std::clamp(size_ / 20, 2, 8);
    for (int32_t k = 0; k < count; ++k) {
        const LakePoint spot = deep[hash(k, populations, 31) % deep.size()];
        const int32_t x = kBlock * spot.x + 300, y = kBlock * spot.y + 300;
        const int32_t depth = kDepthTable[depth_[at(spot.x, spot.y)] & 15];
        if (populations) {
            std::vector<uint8_t> r(320 + 44 + 12, 0);
            Byte b{r.data()};
            const Species& s = kSpecies[hash(k, 7, 41) % (sizeof kSpecies / sizeof kSpecies[0])];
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
        store_le32(depthTable.data() + 4 * k, static_cast<uint32_t>(kDepthTable[k]));
    std::vector<uint8_t> counter(8);
    store_le32(counter.data(), seed_ & 0xFFFF);
    store_le32(counter.data() + 4, 1);
    const int32_t scale = std::max(1, 240 / size_);
    const int32_t frame[9] = {
        1, 0, 0, size_ * scale, size_ * scale, 0, 0, size_ * kBlock, size_ * kBlock};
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
