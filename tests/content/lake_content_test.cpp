// The lake content of the installation: objects.dat, the bite-curve file,
// the lake's object files and pictures, read back by their formats' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "core/file_utils.h"
#include "core/list.h"
#include "render/obj_3d.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file into memory in binary mode, so line ends and checksum bytes arrive
// unchanged. A file that cannot be opened gives an empty vector rather than an error; the checks
// made by the tests on the parsed result are what then fail.
std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Model and picture paths in the tables below mix both kinds of slash, just as the content does,
// and go through here before they are opened. objects.dat and the bite-curve file are opened
// straight from PV2_GAME_DIR instead.
std::string game_path(const std::string& contentPath) {
    return resolve_content_path(contentPath.c_str());
}

// ---- objects.dat, parsed by its text rules ----

struct Entry {
    // The fields stand in the order they have on a line of objects.dat: id, scale, lit, shadow,
    // model name.
    int id = 0;
    float scale = 0;
    int lit = 0, shadow = 0;
    std::string model;
};

// The two sections are parallel: the same index in normal and snow is the same slot. hasSnowLine
// tells a missing SNOW heading from a heading with no entries after it.
struct ObjectsFile {
    std::vector<Entry> normal, snow;
    bool hasSnowLine = false;
};

// Only the line is upper-cased, so word has to be given in capitals: "Snow" in the file matches
// "SNOW", but passing "snow" would match nothing with letters in it. A line shorter than the word
// is refused before any character is compared.
bool starts_with_ci(const std::string& line, const char* word) {
    const size_t n = std::strlen(word);
    if (line.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
    return true;
}

// Entry lines from index i until one that does not give four fields.
std::vector<Entry> read_section(const std::vector<std::string>& lines, size_t& i) {
    std::vector<Entry> out;
    // The index belongs to the caller and stays on the line that ended the section, so
    // parse_objects_file can look at that very line for the SNOW heading.
    for (; i < lines.size(); ++i) {
        Entry e;
        char name[200] = {};
        const int n = std::sscanf(lines[i].c_str(), "%d %f %d %d %199s", &e.id, &e.scale, &e.lit,
                                  &e.shadow, name);
        // sscanf returns how many fields it filled: "3 1.5 1 0 a.obj" gives 5, the same line
        // without a name gives 4 and is still an entry, a heading gives 0 and an empty line gives
        // EOF, which is negative. The last two end the section.
        if (n < 4) break;
        e.model = n == 5 ? name : "";
        out.push_back(e);
    }
    return out;
}

// Cuts the text into lines, then reads up to two sections. Each section starts after a line that
// begins with '-', and whatever stands before that line is skipped as heading text.
ObjectsFile parse_objects_file(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts; start then lands past the end of the text
        // and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Drops the CR of a CR LF line end, so both line-end styles give the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    ObjectsFile f;
    size_t i = 0;
    while (i < lines.size() && !(lines[i].size() && lines[i][0] == '-'))
        ++i;
    // Steps over the dashed line itself. If there was none, the index now lies past the end, and
    // the bounds tests in read_section and below leave both sections empty.
    ++i;
    f.normal = read_section(lines, i);
    // The heading must be the very line that stopped the normal section. A blank line between the
    // last entry and SNOW would stop the section first, and the snow part would then not be read.
    if (i < lines.size() && starts_with_ci(lines[i], "SNOW")) {
        f.hasSnowLine = true;
        while (i < lines.size() && !(lines[i].size() && lines[i][0] == '-'))
            ++i;
        ++i;
        f.snow = read_section(lines, i);
    }
    return f;
}

// The installation folder is state shared by the whole program, so it is set once before the first
// test of the suite and cleared after the last, to keep it from leaking into other suites.
class LakeContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_installation_folder(PV2_GAME_DIR); }
    static void TearDownTestSuite() { set_installation_folder(nullptr); }

    // Reads and parses the file anew on each call, so the tests share no parsed state.
    static ObjectsFile objects() {
        const std::vector<uint8_t> bytes = read_bytes(fs::path(PV2_GAME_DIR) / "data/objects.dat");
        return parse_objects_file(std::string(bytes.begin(), bytes.end()));
    }
};

// A model read by the game's reader (geometry only); null when refused.
std::unique_ptr<obj_3d> read_model(const std::string& contentPath) {
    auto model = std::make_unique<obj_3d>(static_cast<int32_t>(4000));
    if (model->read_file(game_path(contentPath).c_str()) != 0) return nullptr;
    return model;
}

// A list that was not created for the model counts as empty, so callers can compare the count
// without a null check of their own.
int32_t list_count(const obj_3d& m, int list) {
    return m.triangleLists[list] ? m.triangleLists[list]->count : 0;
}

TEST_F(LakeContent, ObjectsFileSectionsFillTheSameSlotsInOrder) {
    const ObjectsFile f = objects();
    ASSERT_TRUE(f.hasSnowLine);
    // The highest slot in kSlotCases is 118, so 119 entries are the fewest that cover slots 0 to
    // 118.
    ASSERT_GE(f.normal.size(), 119u);
    ASSERT_LE(f.normal.size(), 251u);
    ASSERT_EQ(f.normal.size(), f.snow.size());
    for (size_t slot = 0; slot < f.normal.size(); ++slot) {
        SCOPED_TRACE(slot);
        const Entry& n = f.normal[slot];
        const Entry& s = f.snow[slot];
        // The id has to equal the position in the section, because the other slot test picks
        // entries by index and does not look at the id.
        EXPECT_EQ(n.id, static_cast<int>(slot));
        EXPECT_EQ(s.id, static_cast<int>(slot));
        EXPECT_FALSE(n.model.empty()); // a line without a name would repeat the previous one
        EXPECT_FALSE(s.model.empty());
        EXPECT_GT(n.scale, 0.0f);
        // Snow may change only the model. Scale, lit and shadow must be the same in both sections;
        // the exact float comparison works because equal text is parsed to equal values.
        EXPECT_EQ(n.scale, s.scale);
        EXPECT_EQ(n.lit, s.lit);
        EXPECT_EQ(n.shadow, s.shadow);
        EXPECT_TRUE(n.lit == 0 || n.lit == 1);
        EXPECT_TRUE(n.shadow == 0 || n.shadow == 1);
    }
}

TEST_F(LakeContent, EveryModelTheObjectsFileNamesReadsWithItsTextures) {
    const ObjectsFile f = objects();
    // A set, because one model may serve several slots or both sections and needs reading only
    // once.
    std::set<std::string> models;
    for (const auto* section : {&f.normal, &f.snow})
        for (const Entry& e : *section)
            models.insert(e.model);
    for (const std::string& name : models) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(file_exists(game_path(name).c_str()));
        auto model = read_model(name);
        ASSERT_NE(model, nullptr);
        const bool placeholder = name.find("tyhja") != std::string::npos;
        // Checks both directions: a model with "tyhja" in its name must have no faces, and a model
        // without it must have at least one.
        EXPECT_EQ(model->faceCount == 0, placeholder);
        for (int t = 0; t < model->textureSlotCount; ++t) {
            SCOPED_TRACE(model->textures[t].name);
            pcx picture;
            EXPECT_NE(picture.load(game_path(model->textures[t].name).c_str()), nullptr);
        }
    }
}

// What the lake code reads of particular slots.
enum SlotNeed { TREE, OBSTACLE, EMPTY, GLOWS_AT_NIGHT, SMOKER, POLE_57, POLE_58, POLE_59, ICE };

// One slot and the property its model must have, in the normal and in the snow section alike.
struct SlotCase {
    int slot;
    SlotNeed need;
};

// The order of the rows has no meaning. A slot added here must exist in both sections of
// objects.dat, and a higher slot than 118 also raises the entry count the section test should ask
// for.
const SlotCase kSlotCases[] = {
    {0, TREE},       {1, TREE},       {13, TREE},
    {2, TREE},       {3, TREE},       {12, TREE},
    {4, TREE},       {5, TREE},       {8, TREE},
    {9, TREE},       {41, EMPTY},     {57, POLE_57},
    {58, POLE_58},   {59, POLE_59},   {60, OBSTACLE},
    {61, OBSTACLE},  {62, OBSTACLE},  {63, GLOWS_AT_NIGHT},
    {79, SMOKER},    {65, OBSTACLE},  {69, OBSTACLE},
    {70, OBSTACLE},  {75, OBSTACLE},  {76, OBSTACLE},
    {77, OBSTACLE},  {78, OBSTACLE},  {115, OBSTACLE},
    {116, OBSTACLE}, {118, OBSTACLE}, {22, OBSTACLE},
    {20, ICE},       {21, ICE},       {30, ICE},
    {33, ICE},       {37, ICE},       {40, ICE},
    {45, ICE},       {46, ICE},
};

// Checks that the numbered vertices can hold wires. The highest index is tested first, since the
// loop reads vertices by these numbers; that ASSERT leaves only this helper, and the calling test
// goes on with its next section.
void expect_wire_points(const obj_3d& m, std::vector<int> points) {
    ASSERT_GT(m.vertexCount, *std::max_element(points.begin(), points.end()));
    std::set<std::array<int32_t, 3>> spots;
    for (int p : points) {
        // Up is negative y, so a smaller value is higher. The limit is in the model's own units,
        // before the entry's scale.
        EXPECT_LT(m.vertices[p].y, -1500) << "wire point " << p << " not up on the pole";
        spots.insert({m.vertices[p].x, m.vertices[p].y, m.vertices[p].z});
    }
    // Points with equal coordinates fall together in the set, so a smaller set than list means
    // that two wires would meet at one spot.
    EXPECT_EQ(spots.size(), points.size()) << "two wires share a point";
}

TEST_F(LakeContent, SlotsTheLakeCodeReadsHaveFittingModels) {
    const ObjectsFile f = objects();
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE(c.slot);
        ASSERT_LT(static_cast<size_t>(c.slot), f.normal.size());
        for (const auto* section : {&f.normal, &f.snow}) {
            const Entry& e = (*section)[c.slot];
            auto m = read_model(e.model);
            ASSERT_NE(m, nullptr);
            // Finds the highest vertex, which is the smallest y. Starting at 0 means a model with
            // nothing above the ground level has a top of 0.
            int32_t top = 0;
            for (int v = 0; v < m->vertexCount; ++v)
                top = std::min(top, m->vertices[v].y);
            switch (c.need) {
            case TREE:
                // The height counts after scaling: a top of -1000 passes with scale 1.2 (-1200)
                // and fails with scale 0.8 (-800).
                EXPECT_LT(top * e.scale, -900) << "a tree stands tall";
                EXPECT_GT(list_count(*m, 0), 0);
                break;
            case OBSTACLE:
                EXPECT_GT(m->faceCount, 0);
                EXPECT_GT(list_count(*m, 0), 0);
                break;
            case EMPTY:
                EXPECT_EQ(m->faceCount, 0);
                break;
            case GLOWS_AT_NIGHT:
                // Here the entry's lit flag is what matters; the shape of the model is not looked
                // at.
                EXPECT_EQ(e.lit, 0);
                break;
            case SMOKER:
                EXPECT_EQ(e.lit, 0);
                EXPECT_GT(m->faceCount, 0);
                break;
            case POLE_57:
                expect_wire_points(*m, {47, 56, 37, 33, 65, 74});
                break;
            case POLE_58:
                expect_wire_points(*m, {62, 66, 46, 71, 75, 45, 80, 84});
                break;
            case POLE_59:
                expect_wire_points(*m, {23, 28, 33});
                break;
            case ICE:
                EXPECT_GT(m->faceCount, 0);
                break;
            }
        }
    }
}

// ---- the lake's own object files ----

enum Shape { FLAT, STANDING, ARROW, LINE_PIECE, TREE_WALL };

// One model file, the shape rule it must meet and its texture. The texture name is compared
// character by character, slashes included, so it must be written here exactly as the model file
// has it.
struct ModelCase {
    const char* path;
    Shape shape;
    const char* texture; // the one texture it names
};

const ModelCase kModelCases[] = {
    {"gfx\\obj/ice/footpr1.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/footpr2.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/hole_c1.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/hole_ic1.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/hole_c2.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/hole_ic2.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/hole_b1.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/hole_b2.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/blood.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/bluemark.obj", FLAT, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/arrow_g.obj", STANDING, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/ice/arrow_r.obj", STANDING, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/misc/este.obj", STANDING, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/cars/car5.obj", STANDING, "gfx\\txt/obj/lake_obj.pcx"},
    {"gfx\\obj/misc/valo_cir.obj", FLAT, "gfx\\txt/misc/light.pcx"},
    {"gfx\\obj/misc/valo_humCir.obj", FLAT, "gfx\\txt/misc/light.pcx"},
    {"gfx\\obj/ice/RouteArrow.obj", ARROW, "gfx\\txt\\misc\\dashline.pcx"},
    {"gfx\\obj/ice/RouteArrowBlue.obj", ARROW, "gfx\\txt\\misc\\dashline.pcx"},
    {"gfx\\obj/ice/RouteArrowLightRed.obj", ARROW, "gfx\\txt\\misc\\dashline.pcx"},
    {"gfx\\obj/ice/RouteLine.obj", LINE_PIECE, "gfx\\txt\\misc\\dashline.pcx"},
    {"gfx\\obj/ice/AreaLine1.obj", LINE_PIECE, "gfx\\txt\\misc\\dashline.pcx"},
    {"gfx\\obj/ice/AreaLine2.obj", LINE_PIECE, "gfx\\txt\\misc\\dashline.pcx"},
    {"gfx\\obj/misc/w_manty.obj", TREE_WALL, "gfx\\txt/misc/w_manty.pcx"},
    {"gfx\\obj/misc/w_kuusi.obj", TREE_WALL, "gfx\\txt/misc/w_kuusi.pcx"},
    {"gfx\\obj/misc/w_koivu.obj", TREE_WALL, "gfx\\txt/misc/w_koivu.pcx"},
    {"gfx\\obj/misc/w_tammi.obj", TREE_WALL, "gfx\\txt/misc/w_tammi.pcx"},
    {"gfx\\obj/misc/w_manty_sn.obj", TREE_WALL, "gfx\\txt/misc/w_manty_sn.pcx"},
    {"gfx\\obj/misc/w_kuusi_sn.obj", TREE_WALL, "gfx\\txt/misc/w_kuusi_sn.pcx"},
    {"gfx\\obj/misc/w_koivu_sn.obj", TREE_WALL, "gfx\\txt/misc/w_koivu_sn.pcx"},
    {"gfx\\obj/misc/w_tammi_sn.obj", TREE_WALL, "gfx\\txt/misc/w_tammi_sn.pcx"},
};

TEST_F(LakeContent, LakeModelsKeepTheShapesTheLakeCodeReliesOn) {
    for (const ModelCase& c : kModelCases) {
        SCOPED_TRACE(c.path);
        const std::vector<uint8_t> file = read_bytes(game_path(c.path));
        auto m = read_model(c.path);
        ASSERT_NE(m, nullptr);
        // The header counts are what the reader took.
        ByteReader header(file.data(), file.size());
        // After 18 bytes come three 32-bit numbers: the vertex count, one that is read only to
        // step over it, and the face count.
        ASSERT_TRUE(header.skip(18));
        EXPECT_EQ(header.i32(), m->vertexCount);
        header.i32();
        EXPECT_EQ(header.i32(), m->faceCount);
        EXPECT_GT(m->faceCount, 0);
        ASSERT_EQ(m->textureSlotCount, 1);
        EXPECT_STREQ(m->textures[0].name, c.texture);
        for (int i = 0; i < m->faceCount; ++i) {
            // With a single texture slot, each face has to use slot 0, and each of its three
            // corners must have a real texture coordinate instead of the "none" marker.
            EXPECT_EQ(m->faces[i].slot, 0);
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(m->faces[i].uv[k][0], OBJ_NO_TEXCOORD);
        }
        const obj_vertex* v = m->vertices;
        int32_t top = 0;
        for (int i = 0; i < m->vertexCount; ++i)
            top = std::min(top, v[i].y);
        switch (c.shape) {
        case FLAT:
            for (int i = 0; i < m->vertexCount; ++i)
                EXPECT_LE(std::abs(v[i].y), 2);
            break;
        case STANDING:
            EXPECT_LT(top, -40);
            break;
        case ARROW:
            // Vertex 0 is the tip ahead (-z) of the two head corners 1 and 2.
            ASSERT_GE(m->vertexCount, 3);
            EXPECT_LT(v[0].z, v[1].z);
            EXPECT_LT(v[0].z, v[2].z);
            EXPECT_LT(v[1].x, v[0].x);
            EXPECT_GT(v[2].x, v[0].x);
            break;
        case LINE_PIECE:
            // Four corners outlined 0-1, 1-3, 3-2, 2-0: 0 and 1 at the point,
            // 2 and 3 one 400-unit step back.
            ASSERT_EQ(m->vertexCount, 4);
            EXPECT_EQ(v[0].z, 0);
            EXPECT_EQ(v[1].z, 0);
            EXPECT_EQ(v[2].z, -400);
            EXPECT_EQ(v[3].z, -400);
            // Left and right must not be swapped at either end, or the outline 0-1-3-2 would cross
            // itself.
            EXPECT_LT(v[0].x, v[1].x);
            EXPECT_LT(v[2].x, v[3].x);
            break;
        case TREE_WALL:
            // Seven columns of two vertices make 14, and the six panels between them, two
            // triangles each, make 12 faces.
            ASSERT_EQ(m->vertexCount, 14);
            EXPECT_EQ(m->faceCount, 12);
            for (int col = 0; col < 7; ++col) {
                SCOPED_TRACE(col);
                // Each column is a pair: the even vertex stands on the ground and the odd one
                // after it is straight above.
                EXPECT_EQ(v[2 * col].x, v[2 * col + 1].x);
                // The product is taken before the integer division, which drops the fraction:
                // column 0 is at -3700, column 1 at -3700 + 1233 = -2467, column 3 at 0 and column
                // 6 at 3700. Dividing first would move the columns.
                EXPECT_EQ(v[2 * col].x, -3700 + 7400 * col / 6);
                EXPECT_EQ(v[2 * col].y, 0);
                EXPECT_LT(v[2 * col + 1].y, -1500);
            }
            break;
        }
    }
}

// ---- pictures ----

struct PictureCase {
    const char* path;
    int width, height;
};

const PictureCase kPictureCases[] = {
    {"gfx\\txt/lake/lumi1.pcx", 256, 256},   {"gfx\\txt/lake/tie1.pcx", 256, 256},
    {"gfx\\txt/lake/jaa1.pcx", 256, 256},    {"gfx\\txt/lake/jaa2.pcx", 256, 256},
    {"gfx\\txt/lake/penk_66.pcx", 256, 256}, {"gfx\\txt/lake/penk_88.pcx", 256, 256},
    {"gfx\\txt/lake/penk_77.pcx", 256, 256}, {"gfx\\txt/misc/d_col.pcx", 16, 16},
    {"gfx\\txt/lake/moveshad.pcx", 64, 64},  {"gfx\\txt/misc/light.pcx", 64, 64},
    {"gfx\\txt/misc/rain.pcx", 64, 64},      {"gfx\\txt\\misc\\dashline.pcx", 64, 64},
    {"gfx\\txt/obj/lake_obj.pcx", 256, 256}, {"gfx\\txt/misc/sky1_0.pcx", 256, 256},
    {"gfx\\txt/misc/sky1_6.pcx", 256, 256},  {"gfx\\txt/misc/sky2_3.pcx", 256, 256},
    {"gfx\\txt/misc/sky5_0.pcx", 256, 256},  {"gfx\\txt/misc/sky5_9.pcx", 256, 256},
    {"gfx\\txt/misc/d_sky3_0.pcx", 32, 32},  {"gfx\\txt/misc/d_sky3_6.pcx", 32, 32},
    {"gfx\\txt/misc/d_sky4_0.pcx", 32, 32},  {"gfx\\txt/misc/d_sky4_6.pcx", 32, 32},
};

TEST_F(LakeContent, LakePicturesReadWithTheProgramsMarkerAndSize) {
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE(c.path);
        pcx picture;
        ASSERT_NE(picture.load(game_path(c.path).c_str()), nullptr);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
    }
    // Every sky dome picture the lake asks for is there.
    const struct {
        const char* format;
        // Pictures are numbered from 0, so a count of 7 asks for 0 to 6.
        int count;
    } domes[] = {{"gfx\\txt/misc/sky1_%d.pcx", 7},
                 {"gfx\\txt/misc/sky2_%d.pcx", 7},
                 {"gfx\\txt/misc/sky5_%d.pcx", 10},
                 {"gfx\\txt/misc/d_sky3_%d.pcx", 7},
                 {"gfx\\txt/misc/d_sky4_%d.pcx", 7}};
    for (const auto& d : domes)
        for (int i = 0; i < d.count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, d.format, i);
            SCOPED_TRACE(name);
            pcx picture;
            EXPECT_NE(picture.load(game_path(name).c_str()), nullptr);
        }
}

// ---- the bite-curve file, walked by the container's layout ----

uint32_t kind2_checksum(const uint8_t* data, size_t length) {
    // XORs each byte with 0x5A, shifts it left by its position modulo 24 and folds it into the sum
    // with XOR. The bytes 5A 5B give 0, then 1 << 1, so the sum is 2. The shift is at most 23, so
    // a byte always fits in 32 bits. No data gives 0.
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum ^= static_cast<uint32_t>(data[i] ^ 0x5A) << (i % 24);
    return sum;
}

// The map sorts by name, so order keeps the sequence in the file as well. A repeated name would
// appear twice in order but keep only its later data in entries. fileChecksumOk starts false so
// that a refused file fails the test, while entryChecksumsOk holds until one entry breaks it.
struct BiteCurveFile {
    std::map<std::string, std::vector<uint8_t>> entries;
    std::vector<std::string> order;
    bool fileChecksumOk = false;
    bool entryChecksumsOk = true;
};

BiteCurveFile walk_bite_curves(const std::vector<uint8_t>& file) {
    BiteCurveFile out;
    // 56 bytes are the 52-byte header plus the 4-byte checksum at the end. The size test comes
    // first, so the 24-byte signature is compared only when the file is long enough.
    if (file.size() < 56 || std::memcmp(file.data(), "Pro Vetrki datafile v002", 24) != 0)
        return out;
    const size_t body = file.size() - 4;
    ByteReader tail(file.data() + body, 4);
    out.fileChecksumOk = tail.u32() == kind2_checksum(file.data(), body);
    // The reader ends before the file checksum, so those last four bytes are not taken for another
    // entry.
    ByteReader r(file.data(), body);
    r.skip(52);
    while (r.ok() && r.remaining() > 0) {
        // Each entry is '<', a name, '>', a 32-bit length, the data and a 32-bit checksum.
        // Anything out of place ends the walk and keeps the entries read so far; the test sees the
        // break in the entry count.
        if (r.u8() != '<') return out;
        std::string name;
        for (char c; r.ok() && (c = static_cast<char>(r.u8())) != '>';)
            name += c;
        const int32_t length = r.i32();
        // The length is checked against what is left before memory is set aside for it, so a
        // negative, zero or too large value cannot reach the vector.
        if (!r.ok() || length <= 0 || static_cast<size_t>(length) > r.remaining()) return out;
        std::vector<uint8_t> data(static_cast<size_t>(length));
        r.bytes(data.data(), data.size());
        // The stored checksum covers the data alone, not the name or the length. An entry that
        // fails it is kept all the same and only clears the flag.
        if (r.u32() != kind2_checksum(data.data(), data.size())) out.entryChecksumsOk = false;
        out.order.push_back(name);
        out.entries[name] = std::move(data);
    }
    return out;
}

TEST_F(LakeContent, BiteCurveFileHoldsNineCurvesThatCanBeHooked) {
    const BiteCurveFile f =
        walk_bite_curves(read_bytes(fs::path(PV2_GAME_DIR) / "data/nyky/data0.dat"));
    EXPECT_TRUE(f.fileChecksumOk);
    EXPECT_TRUE(f.entryChecksumsOk);
    // Nine curves with four entries each, named "1_1" to "9_4".
    ASSERT_EQ(f.order.size(), 36u);
    std::set<std::vector<uint8_t>> distinctPulls;
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const std::string p = std::to_string(n) + "_";
        // The first entry of curve n must stand at index (n - 1) * 4: for n = 3, index 8 holds
        // "3_1".
        ASSERT_EQ(f.order[(n - 1) * 4], p + "1");
        ASSERT_EQ(f.entries.at(p + "1").size(), 8u);
        for (const char* k : {"2", "3", "4"})
            ASSERT_EQ(f.entries.at(p + k).size(), 255u);
        ByteReader head(f.entries.at(p + "1").data(), 8);
        // The 8-byte entry is two 32-bit numbers; the first is stepped over and the second is the
        // number of samples in use.
        head.i32();
        const int32_t count = head.i32();
        EXPECT_GT(count, 40);  // at least most of a second
        EXPECT_LT(count, 254); // samples 254 and on read as no pull
        const std::vector<uint8_t>& first = f.entries.at(p + "2");
        const std::vector<uint8_t>& pull = f.entries.at(p + "3");
        const std::vector<uint8_t>& third = f.entries.at(p + "4");
        int strongest = 0;
        for (int i = 0; i < 255; ++i) {
            // A lower sample is a stronger pull: 77 gives 0, 60 gives 106.25, cut to 106, and 24
            // gives 331.25, cut to 331. So the limit of 331 below means that no sample in use is
            // under 24.
            const int hook = static_cast<int>((77 - pull[i]) * 6.25);
            if (i < count) {
                strongest = std::max(strongest, hook);
                EXPECT_GE(first[i], 24);
                EXPECT_LE(hook, 331);
            } else {
                // The entries are always 255 samples long, and those from count on must hold the
                // rest values: 24, 77 and 102. A pull of 77 means no hook strength.
                EXPECT_EQ(first[i], 24);
                EXPECT_EQ(pull[i], 77);
                EXPECT_EQ(third[i], 102);
            }
        }
        // A strike at the strongest moment beats the highest random threshold.
        EXPECT_GT(strongest, 80 + 20);
        EXPECT_EQ(pull[0], 77) << "a bite starts from rest";
        distinctPulls.insert(pull);
    }
    // The set compares whole pull curves, so nine members mean that no two of the curves are the
    // same.
    EXPECT_EQ(distinctPulls.size(), 9u);
}

} // namespace
