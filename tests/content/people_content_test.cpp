// The people's 3D content of the installation: the five human figure scripts
// with their part models, the gear and head accessories the code loads on its
// own, the marker, the crow, and their textures, read back with the game's
// readers and checked against what the people's code relies on (part
// numbers, move chains and lengths, joint and name-tag points, frames).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/file_utils.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/pcx.h"

namespace {

const char* const kHumanScripts[] = {"gfx\\3ds/human.3ds", "gfx\\3ds/human2.3ds",
                                     "gfx\\3ds/human2_m.3ds", "gfx\\3ds/human2_t.3ds",
                                     "gfx\\3ds/human2_t_f.3ds"};
constexpr int kParts = 23;
constexpr int kHumanMoves = 56;

class PeopleContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_installation_folder(PV2_GAME_DIR); }
    static void TearDownTestSuite() { set_installation_folder(nullptr); }
};

std::unique_ptr<obj_3d> read_model(const std::string& path) {
    auto m = std::make_unique<obj_3d>(static_cast<int32_t>(4000));
    if (m->read_file(resolve_content_path(path.c_str()).c_str()) != 0) return nullptr;
    return m;
}

bool picture_reads(const std::string& path) {
    pcx image;
    return image.load(resolve_content_path(path.c_str()).c_str()) != nullptr && image.width > 0;
}

int32_t min_y(const obj_3d& m) {
    int32_t v = INT32_MAX;
    for (int i = 0; i < m.vertexCount; ++i)
        v = std::min(v, m.vertices[i].y);
    return v;
}
int32_t max_y(const obj_3d& m) {
    int32_t v = INT32_MIN;
    for (int i = 0; i < m.vertexCount; ++i)
        v = std::max(v, m.vertices[i].y);
    return v;
}

// Follows next moves from a move; the moves visited in order (stops at a
// move seen before).
std::vector<int> chain(const Hier_moves& moves, int from) {
    std::vector<int> seen;
    int m = from;
    while (m >= 0 && m < moves.moveCount && std::find(seen.begin(), seen.end(), m) == seen.end()) {
        seen.push_back(m);
        m = moves.nextMove[m];
    }
    seen.push_back(m);
    return seen;
}

// Next moves the code relies on: the figure goes on by itself from these
// moves (a move that is its own next waits for the code to request another).
struct NextCase {
    int move, next;
    const char* why;
};
const NextCase kNext[] = {
    {0, 1, "walking steps alternate"},
    {1, 0, "walking steps alternate"},
    {2, 0, "starting to walk leads into a step"},
    {3, 5, "a stop ends standing"},
    {4, 5, "a stop ends standing"},
    {5, 5, "standing lasts until a move is requested"},
    {9, 9, "the first drilling stage waits for the drill pause"},
    {10, 11, "drilling stage 2"},
    {11, 11, "waiting in stage 2"},
    {12, 13, "drilling stage 3"},
    {13, 13, "waiting in stage 3"},
    {14, 15, "drilling stage 4"},
    {15, 15, "waiting in stage 4"},
    {16, 17, "drilling stage 5"},
    {17, 17, "waiting for the end of drilling"},
    {18, 19, "lifting the auger finishes the hole"},
    {24, 24, "fishing lasts"},
    {30, 31, "running steps alternate"},
    {31, 30, "running steps alternate"},
    {34, 24, "sitting down at a hole ends fishing"},
    {35, 5, "fidgets end standing"},
    {36, 24, "a hole action returns to fishing"},
    {37, 38, "taking the line up"},
    {38, 38, "taking up lasts until the code ends it"},
    {39, 40, "ending the take-up"},
    {40, 40, "the landed fish is held until fishing resumes"},
    {41, 24, "the second fishing pose returns to fishing"},
    {42, 5, "fidgets end standing"},
    {43, 5, "fidgets end standing"},
    {44, 5, "fidgets end standing"},
    {49, 50, "lifting to leave finishes the hole"},
    {50, 5, "after leaving the hole the figure stands"},
    {51, 50, "a bottom hit finishes the hole"},
    {52, 53, "the special pose starts with move 53 (AI event 15)"},
    {54, 53, "back to the special pose"},
    {55, 5, "the special pose ends standing (AI event 3)"},
};

// Chains that must reach a move through moves of one kind only.
struct ChainCase {
    int from, reaches;
    std::set<int> through;
    const char* why;
};
const ChainCase kChains[] = {
    {6, 9, {6, 7, 8}, "preparing leads into drilling"},
    {46, 9, {46, 47, 48}, "the second preparation leads into drilling"},
    {19, 24, {19, 20, 21, 22, 23}, "a finished hole leads to sitting and fishing"},
    {32, 24, {32, 33, 34}, "sitting down at an existing hole leads to fishing"},
    {25, 5, {25, 26, 27, 28, 29}, "standing up from the hole ends standing"},
    {45, 5, {45, 25, 26, 27, 28, 29}, "standing up after a take-up ends standing"},
};

// Minimum lengths: footprints are left once a move has played past its
// threshold, stops slide for 270 ms, the bottom-hit lift starts after 1500 ms.
struct LengthCase {
    int move, above, atMost;
    const char* why;
};
const LengthCase kLengths[] = {
    {0, 280, 1000, "footprint after 280 ms"},
    {1, 280, 1000, "footprint after 280 ms"},
    {2, 280, 1000, "footprint after 280 ms"},
    {3, 350, 1000, "footprint after 350 ms, slide to 270 ms"},
    {4, 350, 1000, "footprint after 350 ms, slide to 270 ms"},
    {5, 0, 1500, "standing answers a walk order soon"},
    {30, 200, 700, "footprint after 200 ms"},
    {31, 200, 700, "footprint after 200 ms"},
    {18, 200, 560, "the lifted auger rises 0.84 units per ms after 200 ms"},
    {49, 200, 560, "the lifted auger rises 0.84 units per ms after 200 ms"},
    {51, 2000, 4000, "the auger comes up between 1500 and 2000 ms"},
    {20, 2000, 4000, "the spin beside the hole lasts 1500 ms after the 0.75 speed-up"},
};

constexpr int kAugerParts[] = {15, 17, 20, 21};
constexpr int kBackpack = 16, kRod = 18, kHat = 22, kHead = 8;

// Moves in which the auger stands or lies on the ice as a lake object, so
// the figure must not show one of its own.
bool auger_on_ice(int m) {
    return (m >= 9 && m <= 18) || (m >= 20 && m <= 28) || m == 49 || m == 51 || m == 24 ||
           (m >= 36 && m <= 41);
}

TEST_F(PeopleContent, HumanScriptsLoadWith23PartsAnd56Moves) {
    for (const char* path : kHumanScripts) {
        SCOPED_TRACE(path);
        Hier_obj figure(path);
        ASSERT_EQ(figure.partCount, kParts);
        ASSERT_NE(figure.moves, nullptr);
        EXPECT_EQ(figure.moves->moveCount, kHumanMoves);
        for (int p = 0; p < kParts; ++p) {
            ASSERT_NE(figure.parts[p], nullptr) << "part " << p;
            EXPECT_EQ(figure.parts[p]->partNumber, p);
            EXPECT_GT(figure.parts[p]->model->faceCount, 0) << "part " << p;
            // Part 0's three texture slots reach every part (slot 2 is the
            // head accessory's texture).
            EXPECT_GE(figure.parts[p]->model->textureSlotCount, 3) << "part " << p;
        }
        for (int m = 0; m < kHumanMoves; ++m) {
            EXPECT_GT(figure.moves->length[m], 0) << "move " << m;
            EXPECT_GT(std::strlen(figure.moves->name[m]), 0u) << "move " << m;
            // Every part slot and the position track run from 0 to the end.
            for (int slot = 0; slot <= kParts; ++slot) {
                const int n = figure.moves->keyCount[m][slot];
                ASSERT_GT(n, 0) << "move " << m << " slot " << slot;
                EXPECT_EQ(figure.moves->keys[m][slot][0].time, 0);
                EXPECT_GE(figure.moves->keys[m][slot][n - 1].time, figure.moves->length[m]);
            }
        }
    }
}

TEST_F(PeopleContent, HumanMovesChainAsTheCodeExpects) {
    for (const char* path : kHumanScripts) {
        SCOPED_TRACE(path);
        Hier_obj figure(path);
        ASSERT_NE(figure.moves, nullptr);
        const Hier_moves& mv = *figure.moves;
        for (const NextCase& c : kNext) {
            SCOPED_TRACE(c.why);
            EXPECT_EQ(mv.nextMove[c.move], c.next) << "move " << c.move;
        }
        for (const ChainCase& c : kChains) {
            SCOPED_TRACE(c.why);
            const std::vector<int> path = chain(mv, c.from);
            const auto hit = std::find(path.begin(), path.end(), c.reaches);
            ASSERT_NE(hit, path.end()) << "from " << c.from;
            for (auto it = path.begin(); it != hit; ++it)
                EXPECT_TRUE(c.through.count(*it)) << "from " << c.from << " via " << *it;
        }
        for (const LengthCase& c : kLengths) {
            SCOPED_TRACE(c.why);
            EXPECT_GT(mv.length[c.move], c.above) << "move " << c.move;
            EXPECT_LE(mv.length[c.move], c.atMost) << "move " << c.move;
        }
    }
}

TEST_F(PeopleContent, FigureGearShowsWhereTheCodeLeavesItToTheFigure) {
    Hier_obj figure(kHumanScripts[0]);
    ASSERT_NE(figure.moves, nullptr);
    const Hier_moves& mv = *figure.moves;
    for (int m = 0; m < kHumanMoves; ++m) {
        SCOPED_TRACE("move " + std::to_string(m));
        int augers = 0;
        for (int p : kAugerParts)
            augers += mv.disabled[m][p] ? 0 : 1;
        EXPECT_LE(augers, 1);
        if (auger_on_ice(m)) {
            EXPECT_EQ(augers, 0);
        }
        const bool walkingOrStanding =
            m <= 5 || m == 30 || m == 31 || m == 35 || m == 42 || m == 43 || m == 44;
        if (walkingOrStanding) {
            EXPECT_EQ(augers, 1);
            EXPECT_FALSE(mv.disabled[m][kBackpack]);
        }
        // The backpack is the seat while fishing.
        if (m == 24 || (m >= 36 && m <= 41)) {
            EXPECT_TRUE(mv.disabled[m][kBackpack]);
        }
        EXPECT_EQ(mv.disabled[m][kRod] == 0, m == 24 || (m >= 36 && m <= 41));
        // The head accessory is the code's to hide.
        EXPECT_FALSE(mv.disabled[m][kHat]);
    }
}

TEST_F(PeopleContent, FigureTreeHasTheNumberedPartsWhereTheCodeLooks) {
    for (const char* path : kHumanScripts) {
        SCOPED_TRACE(path);
        Hier_obj figure(path);
        ASSERT_EQ(figure.partCount, kParts);
        // The accessory hangs on the head, at its top, where the name tag is
        // drawn (point 0 of part 8).
        const Hier_part* head = figure.parts[kHead];
        bool hatOnHead = false;
        for (int c = 0; c < head->childCount; ++c)
            hatOnHead |= head->children[c] == figure.parts[kHat];
        EXPECT_TRUE(hatOnHead);
        EXPECT_EQ(head->model->vertices[0].y, max_y(*head->model));
        // The auger parts hold the 4-inch drill's models, which the code
        // swaps for the 6-inch ones.
        for (int p : {15, 20, 21})
            EXPECT_STREQ(figure.parts[p]->modelName, "gfx\\obj/hum/kokair1.obj") << p;
        EXPECT_STREQ(figure.parts[17]->modelName, "gfx\\obj/hum/kokair2.obj");
        // Low detail for the body, shadows for the big parts, within the
        // merged shadow mesh's 100 faces.
        for (int p : {0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12})
            EXPECT_TRUE(figure.parts[p]->hasLowDetail) << p;
        int shadowFaces = 0;
        for (int p : {0, 1, 2, 4, 5, 7, 8, 16}) {
            ASSERT_NE(figure.parts[p]->shadowModel, nullptr) << p;
            shadowFaces += figure.parts[p]->shadowModel->faceCount;
        }
        EXPECT_LE(shadowFaces, HIER_MERGED_SHADOW_FACES);
    }
}

// A posed figure's merged mesh holds what its parts show and takes no more
// room than all its parts together: six figures stand on the ice at once.
TEST_F(PeopleContent, MergedFigureTakesTheRoomOfItsParts) {
    for (const char* script : kHumanScripts) {
        SCOPED_TRACE(script);
        Hier_obj figure(script);
        ASSERT_NE(figure.mergedMesh, nullptr);
        int64_t faces = 0, vertices = 0;
        for (int p = 0; p < figure.partCount; ++p) {
            const obj_3d* m = figure.parts[p] ? figure.parts[p]->model : nullptr;
            if (!m) continue;
            faces += std::max(m->faceCapacity, m->faceCount);
            vertices += std::max(m->vertexCapacity, m->vertexCount);
        }
        EXPECT_GT(figure.mergedMesh->faceCount, 0);
        EXPECT_LE(figure.mergedMesh->faceCapacity, faces);
        EXPECT_LE(figure.mergedMesh->vertexCapacity, vertices);
    }
}

TEST_F(PeopleContent, StandingFigureStandsOnTheIceFromItsHips) {
    // The lake draws people 170 above the ice, turned half a turn: in the
    // figure's frame the soles are at y = -170 and the head about 175 above.
    Hier_obj figure(kHumanScripts[0]);
    ASSERT_EQ(figure.partCount, kParts);
    ASSERT_EQ(figure.set_move(5), 0);
    ASSERT_EQ(figure.animate(10), 0);
    figure.finish_pose();
    ASSERT_GT(figure.mergedMesh->vertexCount, 0);
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int i = 0; i < figure.mergedMesh->vertexCount; ++i) {
        lo = std::min(lo, figure.mergedMesh->vertices[i].y);
        hi = std::max(hi, figure.mergedMesh->vertices[i].y);
    }
    EXPECT_NEAR(lo, -170, 6);
    EXPECT_GT(hi, 150);
    EXPECT_LT(hi, 220);
    // Seated (fishing) the hips come down onto the backpack's lid.
    ASSERT_EQ(figure.set_move(24), 0);
    ASSERT_EQ(figure.animate(10), 0);
    EXPECT_NEAR(figure.positionTrack[1], 95 - 170, 5);
}

TEST_F(PeopleContent, GearModelsSitInTheFramesTheLakePlacesThemIn) {
    // The backpack is drawn 80 above the ice, turned like the figure.
    auto pack = read_model("gfx\\obj/hum/reppu2.obj");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(min_y(*pack), -80);
    // The standing augers are drawn 230 above the ice, y down: tip at +230.
    for (const char* path : {"gfx\\obj/hum/kokair2.obj", "gfx\\obj/hum/kokair4.obj"}) {
        SCOPED_TRACE(path);
        auto auger = read_model(path);
        ASSERT_NE(auger, nullptr);
        EXPECT_EQ(max_y(*auger), 230);
        EXPECT_LT(min_y(*auger), 0);
    }
    // The marker's outline runs through vertices 0 to 6.
    auto mark = read_model("gfx\\obj/misc/HumanMark.obj");
    ASSERT_NE(mark, nullptr);
    EXPECT_GE(mark->vertexCount, 7);
}

// Every object file the people's code loads by name, and what it needs.
struct ModelCase {
    const char* path;
    int minTextures;
};
const ModelCase kModels[] = {
    {"gfx\\obj/hum/kokair1.obj", 3},      {"gfx\\obj/hum/kokair2.obj", 3},
    {"gfx\\obj/hum/kokair3.obj", 3},      {"gfx\\obj/hum/kokair4.obj", 3},
    {"gfx\\obj/hum/shad/kokair2.obj", 1}, {"gfx\\obj/hum/reppu2.obj", 3},
    {"gfx\\obj/hum/shad/reppu2.obj", 1},  {"gfx\\obj/hum2/a_karva.obj", 3},
    {"gfx\\obj/hum2/a_pipo.obj", 3},      {"gfx\\obj/hum2/a_lippis1.obj", 3},
    {"gfx\\obj/hum2/a_lippis2.obj", 3},   {"gfx\\obj/hum2/a_suikka1.obj", 3},
    {"gfx\\obj/hum2/a_suikka2.obj", 3},   {"gfx\\obj/hum2/a_hattu.obj", 3},
    {"gfx\\obj/misc/HumanMark.obj", 1},
};

TEST_F(PeopleContent, ModelsTheCodeLoadsReadWithTheirTextures) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.path);
        auto m = read_model(c.path);
        ASSERT_NE(m, nullptr);
        EXPECT_GT(m->faceCount, 0);
        ASSERT_GE(m->textureSlotCount, c.minTextures);
        for (int i = 0; i < m->textureSlotCount; ++i)
            EXPECT_TRUE(picture_reads(m->textures[i].name)) << m->textures[i].name;
        for (int f = 0; f < m->faceCount; ++f)
            EXPECT_LT(m->faces[f].slot, m->textureSlotCount);
    }
}

TEST_F(PeopleContent, EveryAppearanceTextureExists) {
    std::vector<std::string> names;
    char buffer[64];
    // hum_tex numbers: type 1 -> 3, 2 -> 2, 3..56 -> type + 2, others 16.
    for (int type = 0; type <= 56; ++type) {
        const int n = type == 1 ? 3 : type == 2 ? 2 : type >= 3 ? type + 2 : 16;
        std::snprintf(buffer, sizeof buffer, "gfx\\txt/hum/hum_tex%d.pcx", n);
        names.push_back(buffer);
    }
    for (int type = 57; type <= 69; ++type) {
        std::snprintf(buffer, sizeof buffer, "gfx\\txt/hum2/new_hum%02d.pcx", type);
        names.push_back(buffer);
    }
    for (int n = 0; n < 40; ++n) {
        std::snprintf(buffer, sizeof buffer, "gfx\\txt/hum/add_hum_%02d.pcx", n);
        names.push_back(buffer);
    }
    for (const char* acc : {"a_karva1", "a_karva2", "a_karva3", "a_pipo1", "a_pipo2", "a_pipo3",
                            "a_lippis1", "a_lippis2", "a_lippis3", "a_suikka1", "a_suikka2"})
        names.push_back(std::string("gfx\\txt/hum2/") + acc + ".pcx");
    names.push_back("gfx\\txt/hum/humshad.pcx");
    for (const std::string& n : names)
        EXPECT_TRUE(picture_reads(n)) << n;
}

TEST_F(PeopleContent, EveryPartModelOfTheScriptsReads) {
    // Structure, low-detail and shadow lines name object files; each reads,
    // and every texture it names is a readable picture.
    std::set<std::string> files;
    for (const char* script : {kHumanScripts[0], kHumanScripts[1], kHumanScripts[2],
                               kHumanScripts[3], kHumanScripts[4], "gfx\\3ds/animals/varis.3ds"}) {
        FILE* f = std::fopen(resolve_content_path(script).c_str(), "rb");
        ASSERT_NE(f, nullptr) << script;
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            const std::string text(line);
            if (text.rfind("<STARTMOVES>", 0) == 0) break;
            size_t at = 0;
            while ((at = text.find("gfx\\", at)) != std::string::npos) {
                const size_t end = text.find_first_of(" \r\n", at);
                files.insert(text.substr(at, end - at));
                at = end;
            }
        }
        std::fclose(f);
    }
    EXPECT_GT(files.size(), 40u);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        auto m = read_model(path);
        ASSERT_NE(m, nullptr);
        EXPECT_GT(m->faceCount, 0);
        for (int i = 0; i < m->textureSlotCount; ++i)
            EXPECT_TRUE(picture_reads(m->textures[i].name)) << m->textures[i].name;
    }
}

// The crow's moves by what the bird's code does with them.
struct CrowCase {
    int move, next, minLength;
    const char* why;
};
const CrowCase kCrow[] = {
    {0, 0, 1, "resting (its length is a rest segment)"},
    {1, 0, 201, "a hop: 200 ms, then the rest of its length"},
    {2, 3, 1, "starting to walk leads into walking"},
    {3, 3, 1, "walking"},
    {5, 0, 1, "stopping"},
    {6, 6, 1, "flying"},
    {7, 7, 1, "gliding"},
    {8, 8, 2, "sinking (half its length is used)"},
    {9, 9, 1, "descending"},
    {11, 12, 1, "climbing"},
    {12, 6, 1, "climbing into flight"},
    {13, 14, 1, "landing"},
    {14, 0, 1, "touching down"},
    {15, 0, 1, "pecking"},
    {16, 11, 1, "taking off leads into the climb"},
    {17, 17, 101, "fluttering: (2 + u) x its length - 200 ms"},
};

TEST_F(PeopleContent, CrowScriptHasTheMovesTheBirdPlays) {
    Hier_obj crow("gfx\\3ds/animals/varis.3ds");
    ASSERT_GT(crow.partCount, 1);
    ASSERT_NE(crow.moves, nullptr);
    EXPECT_GE(crow.moves->moveCount, 18);
    for (const CrowCase& c : kCrow) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(crow.moves->nextMove[c.move], c.next) << "move " << c.move;
        EXPECT_GE(crow.moves->length[c.move], c.minLength) << "move " << c.move;
    }
    // Drawn at a quarter size 20 above the ice: the feet are 80 below the
    // origin (y down).
    ASSERT_EQ(crow.set_move(0), 0);
    ASSERT_EQ(crow.animate(10), 0);
    crow.finish_pose();
    ASSERT_GT(crow.mergedMesh->vertexCount, 0);
    EXPECT_NEAR(max_y(*crow.mergedMesh), 80, 4);
}

} // namespace
