// The ice-hole view's 3D content of the installation: the fish, lure and
// larva part-tree scripts with their part models and textures, and the rod
// and reel models, read back and checked against what the view's code asks
// of them (part numbers, move names, line and hook points, tip vertices).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/file_utils.h"
#include "render/hier_moves.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/pcx.h"
#include "render/sprite.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const std::string& contentPath) {
    std::ifstream in(resolve_content_path(contentPath.c_str()), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- the part-tree script, parsed by its text rules ----

struct Key {
    int time = 0, v[3] = {0, 0, 0};
};
struct Part {
    int depth = 0, joint = 0, number = 0, parent = -1; // parent: index in parts
    std::string model;
};
struct Move {
    int number = -1, length = -1, next = -1;
    std::string name;
    std::set<int> disabled;
    std::map<int, std::vector<Key>> slots;
};
struct Script {
    std::vector<Part> parts; // in file order
    std::map<int, Move> moves;
    std::vector<std::string> problems;
    const Part* part(int number) const {
        for (const Part& p : parts)
            if (p.number == number) return &p;
        return nullptr;
    }
};

int tag_number(const std::string& line, size_t from = 0) {
    const size_t eq = line.find('=', from);
    return eq == std::string::npos ? -1 : std::atoi(line.c_str() + eq + 1);
}

Script parse_script(const std::string& text) {
    Script s;
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            s.problems.push_back("last line without CRLF");
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    enum { BEFORE, STRUCTURE, AFTER, MOVES, DONE } section = BEFORE;
    Move* current = nullptr;
    int slot = -1;
    for (const std::string& line : lines) {
        if (line.size() > 199) s.problems.push_back("line over 199 characters: " + line);
        if (section == BEFORE && line.rfind("<STARTSTRUCTURE>", 0) == 0) {
            section = STRUCTURE;
        } else if (section == STRUCTURE) {
            if (line.rfind("<ENDSTRUCTURE>", 0) == 0) {
                section = AFTER;
                continue;
            }
            Part p;
            while (p.depth < static_cast<int>(line.size()) &&
                   (line[p.depth] == ' ' || line[p.depth] == '\t'))
                ++p.depth;
            std::istringstream in(line.substr(p.depth));
            int a1, a2, a3;
            if (!(in >> p.model >> p.joint >> a1 >> a2 >> a3 >> p.number)) {
                s.problems.push_back("structure line not read: " + line);
                continue;
            }
            for (int i = static_cast<int>(s.parts.size()) - 1; i >= 0; --i)
                if (s.parts[static_cast<size_t>(i)].depth == p.depth - 1) {
                    p.parent = i;
                    break;
                }
            if (s.parts.empty() ? p.depth != 0
                                : (p.depth < 1 || p.depth > s.parts.back().depth + 1))
                s.problems.push_back("bad depth: " + line);
            s.parts.push_back(p);
        } else if (section == AFTER && line.rfind("<STARTMOVES>", 0) == 0) {
            section = MOVES;
        } else if (section == MOVES) {
            if (line.rfind("<ENDMOVES>", 0) == 0) {
                section = DONE;
            } else if (line.rfind("<FUNCTION", 0) == 0) {
                const int n = tag_number(line);
                const size_t second = line.find('=', line.find('=') + 1);
                const size_t close = line.find('>');
                current = &s.moves[n];
                current->number = n;
                current->name = line.substr(second + 1, close - second - 1);
                slot = -1;
            } else if (!current) {
                s.problems.push_back("tag before a function: " + line);
            } else if (line.rfind("<PART", 0) == 0) {
                slot = tag_number(line);
            } else if (line.rfind("<LENGTH", 0) == 0) {
                current->length = tag_number(line);
            } else if (line.rfind("<NEXT", 0) == 0) {
                current->next = tag_number(line);
            } else if (line.rfind("<DISABLE", 0) == 0) {
                std::string list = line.substr(line.find('=') + 1);
                list = list.substr(0, list.find('>'));
                std::istringstream in(list);
                std::string token;
                while (std::getline(in, token, ','))
                    current->disabled.insert(std::atoi(token.c_str()));
            } else if (!line.empty() && line[0] != '<') {
                std::istringstream in(line);
                Key k;
                if (!(in >> k.time >> k.v[0] >> k.v[1] >> k.v[2]) || slot < 0)
                    s.problems.push_back("bad key line: " + line);
                else
                    current->slots[slot].push_back(k);
            }
        }
    }
    if (section != DONE) s.problems.push_back("moves not closed");
    return s;
}

// ---- object files ----

struct Model {
    std::unique_ptr<obj_3d> mesh = std::make_unique<obj_3d>();
    bool read = false;
    int vertex_count() const { return mesh->vertexCount; }
    obj_vertex vertex(int i) const { return mesh->vertices[i]; }
    obj_vertex last() const { return mesh->vertices[mesh->vertexCount - 1]; }
};

Model read_model(const std::string& contentPath) {
    Model m;
    m.read = m.mesh->read_file(resolve_content_path(contentPath.c_str()).c_str()) == 0;
    return m;
}

// A model that reads, has geometry, draws every face from a texture slot of
// its own, and names textures that exist as the program's own pictures.
void expect_drawable_model(const std::string& path, std::set<std::string>* checkedTextures) {
    SCOPED_TRACE(path);
    Model m = read_model(path);
    ASSERT_TRUE(m.read);
    EXPECT_GE(m.mesh->vertexCount, 3);
    EXPECT_GE(m.mesh->faceCount, 1);
    ASSERT_GE(m.mesh->textureSlotCount, 1);
    for (int f = 0; f < m.mesh->faceCount; ++f) {
        const obj_face& face = m.mesh->faces[f];
        EXPECT_GE(face.slot, 0);
        EXPECT_LT(face.slot, m.mesh->textureSlotCount);
        for (int c = 0; c < 3; ++c)
            EXPECT_LT(face.corner[c], m.mesh->vertexCount);
    }
    for (int t = 0; t < m.mesh->textureSlotCount; ++t) {
        const std::string name = m.mesh->textures[t].name;
        if (!checkedTextures->insert(name).second) continue;
        SCOPED_TRACE(name);
        pcx image;
        ASSERT_NE(image.load(resolve_content_path(name.c_str()).c_str()), nullptr);
        EXPECT_GT(image.width, 0);
        EXPECT_EQ(image.width, image.height); // texel scale = width for both axes
    }
}

// What the view's code relies on in every part tree, whatever it shows.
void expect_sound_tree(const Script& s) {
    for (const std::string& p : s.problems)
        ADD_FAILURE() << p;
    ASSERT_FALSE(s.parts.empty());
    EXPECT_EQ(s.parts.front().number, 0);
    EXPECT_LE(s.parts.size(), 40u);
    std::set<int> numbers;
    for (const Part& p : s.parts)
        numbers.insert(p.number);
    EXPECT_EQ(numbers.size(), s.parts.size());
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(s.parts.size()) - 1);
    // Every joint vertex exists in the parent's model.
    for (const Part& p : s.parts) {
        if (p.parent < 0) continue;
        SCOPED_TRACE(p.model);
        Model parent = read_model(s.parts[static_cast<size_t>(p.parent)].model);
        ASSERT_TRUE(parent.read);
        EXPECT_GE(p.joint, 0);
        EXPECT_LT(p.joint, parent.vertex_count());
    }
    ASSERT_FALSE(s.moves.empty());
    EXPECT_LT(s.moves.rbegin()->first, 70);
    for (const auto& [n, m] : s.moves) {
        SCOPED_TRACE(m.name);
        EXPECT_LE(m.name.size(), 29u);
        EXPECT_GT(m.length, 0);
        EXPECT_TRUE(s.moves.count(m.next)) << "next move " << m.next;
        for (int d : m.disabled)
            EXPECT_LT(d, static_cast<int>(s.parts.size()));
        for (const auto& [slot, keys] : m.slots) {
            EXPECT_LT(slot, static_cast<int>(s.parts.size()));
            ASSERT_FALSE(keys.empty());
            EXPECT_LE(keys.size(), 15u);
            EXPECT_EQ(keys.front().time, 0);
            EXPECT_GE(keys.back().time, m.length);
            for (size_t k = 1; k < keys.size(); ++k)
                EXPECT_GT(keys[k].time, keys[k - 1].time);
        }
    }
}

// Position of a part's vertex in the rest pose (no angles): the joints add up.
obj_vertex rest_position(const Script& s, int partIndex, const obj_vertex& v) {
    obj_vertex out = v;
    for (int i = partIndex; s.parts[static_cast<size_t>(i)].parent >= 0;
         i = s.parts[static_cast<size_t>(i)].parent) {
        const Part& p = s.parts[static_cast<size_t>(i)];
        const obj_vertex j =
            read_model(s.parts[static_cast<size_t>(p.parent)].model).vertex(p.joint);
        out.x += j.x;
        out.y += j.y;
        out.z += j.z;
    }
    return out;
}

int index_of(const Script& s, int number) {
    for (size_t i = 0; i < s.parts.size(); ++i)
        if (s.parts[i].number == number) return static_cast<int>(i);
    return -1;
}

class FishingContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_installation_folder(PV2_GAME_DIR); }
    static void TearDownTestSuite() { set_installation_folder(nullptr); }
};

// ---- fish ----

const char* const kFishFiles[] = {
    "Ahven.3ds",   "harjus.3ds", "Hauki.3ds",      "hnier.3ds",       "Isosimppu.3ds",
    "Kiiski.3ds",  "Kirjo.3ds",  "kivinilkka.3ds", "Kolmipiikki.3ds", "Kuha.3ds",
    "Kuore.3ds",   "lahna.3ds",  "Lohi.3ds",       "Made.3ds",        "Miekkasarki.3ds",
    "Muikku.3ds",  "pasuri.3ds", "pnier.3ds",      "Rautu.3ds",       "Ruutana.3ds",
    "salakka.3ds", "Sarki.3ds",  "sayne.3ds",      "seipi.3ds",       "Siika.3ds",
    "Silakka.3ds", "sorva.3ds",  "sulkava.3ds",    "Suutari.3ds",     "Taimen.3ds",
    "Toutain.3ds", "Turpa.3ds"};

TEST_F(FishingContent, EveryFishIsAHeadBodyAndTailThatSwimsInMoveZero) {
    std::set<std::string> textures;
    for (const char* file : kFishFiles) {
        const std::string path = std::string("gfx\\3ds/fish/") + file;
        SCOPED_TRACE(path);
        // The exact spelling is on disk: the integrity test names these files.
        ASSERT_TRUE(fs::exists(fs::path(PV2_GAME_DIR) / "gfx/3ds/fish" / file));
        const Script s = parse_script(read_text(path));
        expect_sound_tree(s);
        ASSERT_EQ(s.parts.size(), 3u);
        for (const Part& p : s.parts)
            expect_drawable_model(p.model, &textures);
        // A chain head -> rear body -> tail.
        EXPECT_EQ(s.parts[1].parent, 0);
        EXPECT_EQ(s.parts[2].parent, 1);
        // The mouth is at the origin and the fish hangs from it along -y.
        Model front = read_model(s.parts[0].model);
        int minY = 0, maxY = -1 << 30;
        bool mouth = false;
        for (int i = 0; i < front.vertex_count(); ++i) {
            const obj_vertex v = front.vertex(i);
            mouth = mouth || (v.x == 0 && v.y == 0 && v.z == 0);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        EXPECT_TRUE(mouth);
        EXPECT_LE(maxY, 0);
        // Its sides face x: the rear body (no paired fins) is no wider than high.
        Model rear = read_model(s.parts[1].model);
        int width = 0, height = 0;
        for (int i = 0; i < rear.vertex_count(); ++i) {
            width = std::max(width, std::abs(rear.vertex(i).x));
            height = std::max(height, std::abs(rear.vertex(i).z));
        }
        const obj_vertex tailJoint = rest_position(s, 2, {0, 0, 0});
        EXPECT_LT(tailJoint.y, minY / 2);
        EXPECT_LE(width, height);
        const int length = -rest_position(s, 2, read_model(s.parts[2].model).vertex(0)).y;
        EXPECT_GT(length, 100);
        EXPECT_LT(length, 400);
        // Move 0 loops and swings the tail from side to side (third angle)
        // more than the head.
        ASSERT_TRUE(s.moves.count(0));
        const Move& swim = s.moves.at(0);
        EXPECT_EQ(swim.next, 0);
        EXPECT_TRUE(swim.disabled.empty());
        auto amplitude = [&](int part) {
            int a = 0;
            for (const Key& k : swim.slots.at(part))
                a = std::max(a, std::abs(k.v[2]));
            return a;
        };
        ASSERT_EQ(swim.slots.size(), 3u);
        EXPECT_GT(amplitude(2), amplitude(0));
        EXPECT_GE(amplitude(2), 10);
    }
}

// ---- lures ----

struct LureCase {
    std::string file;
    std::vector<std::string> baits; // bait suffixes the lure shows
};

std::vector<LureCase> lure_cases() {
    const std::vector<std::string> larvaAndWorm = {"REDTOUK", "YELLOWTOUK", "GREENTOUK", "BLUETOUK",
                                                   "SURVARI"};
    std::vector<LureCase> cases;
    for (int i = 1; i <= 16; ++i)
        cases.push_back({"pysty" + std::to_string(i) + ".3ds", larvaAndWorm});
    for (int i = 1; i <= 16; ++i)
        cases.push_back({"tasari" + std::to_string(i) + ".3ds", {}});
    for (int i = 1; i <= 16; ++i) {
        LureCase c{"specia" + std::to_string(i) + ".3ds", {}};
        if (i <= 2)
            c.baits = {"KALA"};
        else if (i <= 4)
            c.baits = {"KATKA", "STRIPEBAIT", "REDBAIT", "GREENBAIT"};
        else if (i <= 6)
            c.baits = {"REDTOUK", "YELLOWTOUK", "GREENTOUK", "BLUETOUK", "SURVARI", "KATKA"};
        else if (i >= 9)
            c.baits = larvaAndWorm;
        cases.push_back(c);
    }
    return cases;
}

const char* const kSuffixes[] = {"REDTOUK",   "YELLOWTOUK", "GREENTOUK",  "BLUETOUK",
                                 "SURVARI",   "KATKA",      "STRIPEBAIT", "REDBAIT",
                                 "GREENBAIT", "KALA",       "NOTOUK"};

TEST_F(FishingContent, EveryLureHasItsLinePointHookPointAndBaitMoves) {
    std::set<std::string> textures;
    for (const LureCase& c : lure_cases()) {
        const std::string path = "gfx\\3ds/lures/" + c.file;
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::exists(fs::path(PV2_GAME_DIR) / "gfx/3ds/lures" / c.file));
        const Script s = parse_script(read_text(path));
        expect_sound_tree(s);
        for (const Part& p : s.parts)
            expect_drawable_model(p.model, &textures);
        const int last = static_cast<int>(s.parts.size()) - 1;
        std::map<std::string, const Move*> byName;
        for (const auto& [n, m] : s.moves)
            byName[m.name] = &m;
        // No move hides part 0 (its vertex 0 is the line point) or the last
        // part (its last vertex is the hook point).
        for (const auto& [n, m] : s.moves) {
            EXPECT_FALSE(m.disabled.count(0)) << m.name;
            EXPECT_FALSE(m.disabled.count(last)) << m.name;
        }
        // The line point is the line eye on top: the lure hangs below it.
        Model body = read_model(s.parts[0].model);
        ASSERT_TRUE(body.read);
        const obj_vertex eye = body.vertex(0);
        EXPECT_EQ(eye.x, 0);
        EXPECT_EQ(eye.y, 0);
        EXPECT_EQ(eye.z, 0);
        for (int i = 0; i < body.vertex_count(); ++i)
            EXPECT_GE(body.vertex(i).y, 0);
        // The hook point lies below the line eye, within a plausible lure size.
        const int hookIndex = index_of(s, last);
        const obj_vertex hook = rest_position(
            s, hookIndex, read_model(s.parts[static_cast<size_t>(hookIndex)].model).last());
        EXPECT_GT(hook.y, 5);
        EXPECT_LT(hook.y, 120);
        // The hook is the last part by number and by line, so either reading
        // of "last part" finds it.
        EXPECT_EQ(s.parts.back().number, last);
        // Every bait sits at the hook point.
        for (const Part& p : s.parts) {
            if (p.number == 0 || p.number == last) continue;
            const obj_vertex at = rest_position(s, index_of(s, p.number), {0, 0, 0});
            EXPECT_EQ(at.x, hook.x);
            EXPECT_NEAR(at.y, hook.y, 1);
            EXPECT_EQ(at.z, hook.z);
        }
        // Both animations exist for every bait suffix; each shows exactly the
        // bait of its suffix (when the lure takes it) and hides the others.
        std::map<std::string, int> baitPart;
        for (const Part& p : s.parts)
            for (const std::string& b : c.baits) {
                std::string lower = b;
                for (char& ch : lower)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                if (p.model.find("/" + lower + ".obj") != std::string::npos) baitPart[b] = p.number;
            }
        EXPECT_EQ(baitPart.size(), c.baits.size());
        for (const char* suffix : kSuffixes) {
            for (const char* prefix : {"LIIKUTA_", "STOP_"}) {
                const std::string name = std::string(prefix) + suffix;
                SCOPED_TRACE(name);
                ASSERT_TRUE(byName.count(name));
                const Move& m = *byName.at(name);
                for (const auto& [bait, part] : baitPart)
                    EXPECT_EQ(m.disabled.count(part) == 0, bait == suffix) << bait;
                EXPECT_EQ(m.next, m.number); // a lure keeps its animation
            }
        }
        // A new lure model starts still, without bait.
        EXPECT_EQ(s.moves.at(0).name, "STOP_NOTOUK");
    }
}

// ---- larva ----

TEST_F(FishingContent, LarvaIsAChainOfEightSegmentsWithItsTwelveSkins) {
    std::set<std::string> textures;
    const Script s = parse_script(read_text("gfx\\3ds/toukka.3ds"));
    expect_sound_tree(s);
    ASSERT_EQ(s.parts.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Part numbers follow the chain, so hiding parts from a number on
        // shortens the larva from its tail.
        EXPECT_EQ(s.parts[static_cast<size_t>(i)].number, i);
        EXPECT_EQ(s.parts[static_cast<size_t>(i)].parent, i - 1);
        expect_drawable_model(s.parts[static_cast<size_t>(i)].model, &textures);
        // Each segment trails its joint along -y, its joint on the axis.
        if (i > 0) {
            const obj_vertex j = read_model(s.parts[static_cast<size_t>(i - 1)].model)
                                     .vertex(s.parts[static_cast<size_t>(i)].joint);
            EXPECT_EQ(j.x, 0);
            EXPECT_EQ(j.z, 0);
            EXPECT_LT(j.y, 0);
        }
    }
    // Long enough to lie along the curl path of the close-up.
    EXPECT_LT(rest_position(s, 7, {0, 0, 0}).y, -300);
    for (const char* variant : {"r", "w", "g", "b"})
        for (const char* fresh : {"0", "1", "2"}) {
            const std::string name = std::string("gfx\\txt/bait/t") + variant + fresh + "_tx.pcx";
            SCOPED_TRACE(name);
            pcx image;
            EXPECT_NE(image.load(resolve_content_path(name.c_str()).c_str()), nullptr);
        }
}

// ---- rods ----

struct RodCase {
    int type;
    std::string base, reel;
    obj_vertex reelPos, tipPos;
    std::string tipBase, first, middle, end;
    int kind, segmentLength;
    double firstZ, middleZ, endZ; // z scales of the segments
    obj_vertex forward;
};

const RodCase kRods[] = {
    {0,
     "gfx\\obj/rods/rod_1.obj",
     "gfx\\obj/rods/reel_1.obj",
     {20, 48, -860},
     {20, 48, -1324},
     "gfx\\obj/rods/karki_1.obj",
     "gfx\\obj/rods/filmi_b.obj",
     "gfx\\obj/rods/filmi_m.obj",
     "gfx\\obj/rods/filmi_f.obj",
     1,
     88,
     1.4,
     1.4,
     1.4,
     {0, -32, -1352}},
    {1,
     "gfx\\obj/rods/rod_2.obj",
     "gfx\\obj/rods/reel_2.obj",
     {50, 90, -1010},
     {-12, 24, -1660},
     "gfx\\obj/rods/karki_2.obj",
     "gfx\\obj/rods/jousi_b.obj",
     "gfx\\obj/rods/jousi_m.obj",
     "gfx\\obj/rods/jousi_f.obj",
     1,
     90,
     1,
     1,
     1,
     {0, -100, -1543}},
    {2,
     "gfx\\obj/rods/rod_3.obj",
     "gfx\\obj/rods/reel_3.obj",
     {0, 116, -1134},
     {-12, 24, -1879},
     "gfx\\obj/rods/karki_3b.obj",
     "gfx\\obj/rods/karki_3m.obj",
     "gfx\\obj/rods/karki_3m.obj",
     "gfx\\obj/rods/karki_3f.obj",
     2,
     185,
     1,
     1,
     1,
     {0, 0, -150}},
    {3,
     "gfx\\obj/rods/rod_4.obj",
     "gfx\\obj/rods/reel_4.obj",
     {170, 200, -1034},
     {-12, 24, -2500},
     "gfx\\obj/rods/karki_4b.obj",
     "gfx\\obj/rods/karki_4m.obj",
     "gfx\\obj/rods/karki_4m.obj",
     "gfx\\obj/rods/karki_4f.obj",
     2,
     110,
     0.6,
     0.6,
     0.6,
     {0, 0, -92}},
    {4,
     "gfx\\obj/rods/High/rod_6_base.obj",
     "gfx\\obj/rods/High/rod_6_reel_line.obj",
     {0, 90, -1010},
     {-12, 60, -1660},
     "gfx\\obj/rods/high/rod_6_tip1.obj",
     "gfx\\obj/rods/high/rod_6_tip_b.obj",
     "gfx\\obj/rods/high/rod_6_tip_m.obj",
     "gfx\\obj/rods/high/rod_6_tip_f.obj",
     1,
     90,
     1,
     1,
     1,
     {0, -100, -1543}},
    {5,
     "gfx\\obj/rods/high/rod_5_base.obj",
     "gfx\\obj/rods/high/rod_5_reel_line.obj",
     {0, 0, -1133},
     {-20, 0, -1990},
     "gfx\\obj/rods/high/rod_5_tip0.obj",
     "gfx\\obj/rods/high/rod_5_tip1.obj",
     "gfx\\obj/rods/high/rod_5_tip1.obj",
     "gfx\\obj/rods/high/rod_5_tip2.obj",
     2,
     175,
     0.75,
     0.75,
     1,
     {0, 0, -150}},
    {6,
     "gfx\\obj/rods/high/rod_7_base.obj",
     "gfx\\obj/rods/high/rod_7_reel_line.obj",
     {130, 200, -1034},
     {-12, 24, -2500},
     "gfx\\obj/rods/karki_4b.obj",
     "gfx\\obj/rods/karki_4m.obj",
     "gfx\\obj/rods/karki_4m.obj",
     "gfx\\obj/rods/karki_4f.obj",
     2,
     110,
     0.6,
     0.6,
     0.6,
     {0, 0, -92}},
    {7,
     "gfx\\obj/rods/high/rod_8_base.obj",
     "gfx\\obj/rods/high/rod_8_reel.obj",
     {20, 48, -841},
     {20, 48, -1324},
     "gfx\\obj/rods/karki_1.obj",
     "gfx\\obj/rods/filmi_b.obj",
     "gfx\\obj/rods/filmi_m.obj",
     "gfx\\obj/rods/filmi_f.obj",
     1,
     88,
     1.4,
     1.4,
     1.4,
     {0, -32, -1352}},
};

TEST_F(FishingContent, RodPiecesCarryTheLinePointsInTheirVertexOrder) {
    std::set<std::string> textures;
    for (const RodCase& r : kRods) {
        SCOPED_TRACE("rod type " + std::to_string(r.type));
        for (const std::string& p : {r.base, r.reel, r.tipBase, r.first, r.middle, r.end})
            expect_drawable_model(p, &textures);
        // The base runs from the butt to the tip position; its last vertex,
        // the base point, is a line guide above the blank near the reel.
        Model base = read_model(r.base);
        ASSERT_TRUE(base.read);
        int nearestTip = 1 << 30;
        for (int i = 0; i < base.vertex_count(); ++i)
            nearestTip = std::min(nearestTip, std::abs(base.vertex(i).z - r.tipPos.z));
        EXPECT_LE(nearestTip, 2);
        const obj_vertex b = base.last();
        EXPECT_LT(b.y, r.tipPos.y);
        EXPECT_LT(std::abs(b.z - r.reelPos.z), 300);
        EXPECT_GT(b.z, r.tipPos.z);
        // The reel turns about its own origin: it is centred there.
        Model reel = read_model(r.reel);
        ASSERT_TRUE(reel.read);
        int reach = 0;
        for (int i = 0; i < reel.vertex_count(); ++i)
            reach = std::max({reach, std::abs(reel.vertex(i).x), std::abs(reel.vertex(i).y),
                              std::abs(reel.vertex(i).z)});
        EXPECT_LT(reach, 200);
        // Film and spring tips: the tip base's last vertex is the tip guide
        // at the forward anchor, where the bending chain starts.
        Model tipBase = read_model(r.tipBase);
        ASSERT_TRUE(tipBase.read);
        if (r.kind == 1) {
            EXPECT_EQ(tipBase.last().x, r.forward.x);
            EXPECT_EQ(tipBase.last().y, r.forward.y);
            EXPECT_EQ(tipBase.last().z, r.forward.z);
        }
        // Segments run from their joint at the origin along -z, as long as the
        // joint spacing once scaled; the end segment's last vertex is the tip end.
        const struct {
            const std::string& path;
            double scaleZ;
        } segments[] = {{r.first, r.firstZ}, {r.middle, r.middleZ}, {r.end, r.endZ}};
        for (const auto& seg : segments) {
            SCOPED_TRACE(seg.path);
            Model m = read_model(seg.path);
            ASSERT_TRUE(m.read);
            int minZ = 0, maxZ = -1 << 30;
            for (int i = 0; i < m.vertex_count(); ++i) {
                minZ = std::min(minZ, m.vertex(i).z);
                maxZ = std::max(maxZ, m.vertex(i).z);
            }
            EXPECT_EQ(maxZ, 0);
            EXPECT_NEAR(-minZ * seg.scaleZ, r.segmentLength, 2.0);
        }
        Model end = read_model(r.end);
        int minZ = 0;
        for (int i = 0; i < end.vertex_count(); ++i)
            minZ = std::min(minZ, end.vertex(i).z);
        EXPECT_EQ(end.last().z, minZ);
        EXPECT_EQ(end.last().x, 0);
        EXPECT_EQ(end.last().y, 0);
    }
}

// ---- read by the game's own part-tree reader ----

// The highest part number that the move leaves shown.
int last_shown_part(Hier_obj& h, int move) {
    h.start_move(move);
    for (int p = h.partCount - 1; p >= 0; --p)
        if (h.parts[p] && !h.parts[p]->hidden) return p;
    return -1;
}

TEST_F(FishingContent, TheGamesReaderLoadsEveryTreeWithTheMovesTheViewAsksFor) {
    for (const char* file : kFishFiles) {
        const std::string path = std::string("gfx\\3ds/fish/") + file;
        SCOPED_TRACE(path);
        Hier_obj h(path.c_str());
        ASSERT_EQ(h.partCount, 3);
        ASSERT_NE(h.moves, nullptr);
        EXPECT_EQ(h.moves->moveCount, 1);
        EXPECT_EQ(h.moves->find_move("UINTI"), 0);
        for (int p = 0; p < 3; ++p)
            EXPECT_GT(h.parts[p]->model->vertexCount, 0);
    }
    for (const LureCase& c : lure_cases()) {
        const std::string path = "gfx\\3ds/lures/" + c.file;
        SCOPED_TRACE(path);
        Hier_obj h(path.c_str());
        ASSERT_EQ(h.partCount, static_cast<int>(c.baits.size()) + 2);
        ASSERT_NE(h.moves, nullptr);
        EXPECT_EQ(h.moves->moveCount, 22);
        const int hook = h.partCount - 1;
        for (const char* suffix : kSuffixes) {
            for (const char* prefix : {"LIIKUTA_", "STOP_"}) {
                const std::string name = std::string(prefix) + suffix;
                SCOPED_TRACE(name);
                const int move = h.moves->find_move(name.c_str());
                ASSERT_GE(move, 0);
                // The hook point's part is the last one shown in every move;
                // the line point's part is the first.
                EXPECT_EQ(last_shown_part(h, move), hook);
                EXPECT_EQ(h.parts[0]->hidden, 0);
            }
        }
    }
    Hier_obj larva("gfx\\3ds/toukka.3ds");
    EXPECT_EQ(larva.partCount, 8);
    ASSERT_NE(larva.moves, nullptr);
    EXPECT_EQ(larva.moves->moveCount, 1);
}

// ---- hook pictures ----

TEST_F(FishingContent, HookPicturesHaveAWearFrameForEveryBaitLife) {
    // The bare hook shows one frame; a baited hook shows frames 1..4 as the
    // bait's life runs out.
    const struct {
        const char* name;
        int frames;
    } hooks[] = {{"hook_win", 1},       {"hook_win_surv", 5},
                 {"hook_win_katka", 5}, {"hook_win_katka_kolmi", 5},
                 {"hook_win_kala", 5},  {"hook_win_vih", 5},
                 {"hook_win_pun", 5},   {"hook_win_rait", 5}};
    for (const auto& h : hooks) {
        const std::string path = std::string("gfx\\spr/lures/hook/") + h.name + ".spr";
        SCOPED_TRACE(path);
        sprite s;
        ASSERT_EQ(s.load(resolve_content_path(path.c_str()).c_str(), false), 0);
        EXPECT_EQ(s.frames, h.frames);
    }
}

} // namespace
