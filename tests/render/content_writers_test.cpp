// The writers of sprites, 3D objects, part-tree scripts and pictures save through the
// one atomic save: a new file is private to the player and holds exactly
// the encoded bytes, a file written again is replaced whole, and no
// temporary file is left beside it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "hier_test_util.h"
#include "obj_3d_test_util.h"
#include "render/hier_script_writer.h"
#include "render/obj_file_writer.h"
#include "render/pcx.h"
#include "render/sprite_writer.h"
#include "sprite_test_util.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored. A path that cannot be opened gives an empty string, so a
// missing file shows up as a mismatch with the expected bytes.
std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both functions must build their content from the same v with the same options, since the test
// compares the saved file with expected(v) byte for byte. Versions 0 and 1 must also encode
// differently.
struct WriterCase {
    const char* name;
    // Writes version v (0 or 1) of the content to the path; the writer's result.
    std::function<int(const std::string& path, int v)> write;
    // The bytes version v must give.
    std::function<std::string(int v)> expected;
};

SprImage sprite_version(int v) {
    return sprite_test::make_image(2, 5 + v, 4, 1,
                                   [v](int32_t f, int32_t x, int32_t y) { return f + x * y + v; });
}

HierScript script_version(int v) {
    HierScript s;
    HierScriptPart p;
    p.model = "gfx\\obj/one.obj";
    p.number = v;
    s.parts.push_back(p);
    s.moves.push_back(hier_test::move(0, v ? "LOOP" : "STAND", 1000 + v, 0));
    return s;
}

// The picture is created first because the fill loop takes its length from the pixels. The cast
// keeps the low eight bits of i * 5 + v, so pixel 3 is 15 in version 0 and 16 in version 1.
void picture_version(pcx& p, int v) {
    p.create_virtual(4 + v, 3, "t", 8);
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = static_cast<uint8_t>(i * 5 + v);
}

const std::vector<WriterCase>& writer_cases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The position of an entry is its test parameter.
    static const std::vector<WriterCase> cases = {
        {"sprite",
         [](const std::string& path, int v) {
             return spr_write(path.c_str(), sprite_version(v), SPRITE_RUNS_BY_FRAME);
         },
         [](int v) {
             const auto b = spr_encode(sprite_version(v), SPRITE_RUNS_BY_FRAME);
             return std::string(b.begin(), b.end());
         }},
        {"object",
         [](const std::string& path, int v) {
             return obj_file_write(path, obj_test::cube_content(100 + v, 0, v != 0));
         },
         [](int v) {
             const auto b = obj_file_encode(obj_test::cube_content(100 + v, 0, v != 0));
             return std::string(b.begin(), b.end());
         }},
        {"script",
         [](const std::string& path, int v) { return hier_script_write(path, script_version(v)); },
         [](int v) { return hier_script_text(script_version(v)); }},
        {"picture",
         [](const std::string& path, int v) {
             pcx p;
             picture_version(p, v);
             return p.write(path.c_str());
         },
         [](int v) {
             pcx p;
             picture_version(p, v);
             const auto b = p.encode();
             return std::string(b.begin(), b.end());
         }},
    };
    return cases;
}

class ContentWriters : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // The removal then clears what an earlier process with the same id may have left; each
        // test creates the directories it needs.
        folder = fs::temp_directory_path() / ("pv2_writers_" + std::to_string(getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_P(ContentWriters, SaveAtomicallyAndPrivately) {
    const WriterCase& c = writer_cases()[GetParam()];
    SCOPED_TRACE(c.name);
    const fs::path path = folder / "gfx" / "file.bin";
    fs::create_directories(path.parent_path());
    // With an empty mask the mode seen below is the one the writer asked for. Under a mask of 077,
    // a file requested as 0666 would also come out as 0600 and the check would prove nothing.
    const mode_t mask = ::umask(0);
    ASSERT_EQ(c.write(path.string(), 0), 0);
    ::umask(mask);
    EXPECT_EQ(bytes_of(path), c.expected(0));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The 0777 mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "even with no umask to take rights away";

    ASSERT_EQ(c.write(path.string(), 1), 0);
    EXPECT_EQ(bytes_of(path), c.expected(1));
    // If both versions encoded alike, the comparison above would pass even when the second save
    // did nothing.
    EXPECT_NE(c.expected(0), c.expected(1));
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        EXPECT_EQ(entry.path(), path) << "left beside it: " << entry.path();
}

// A path that cannot be written (a folder stands there) fails and leaves
// no temporary file.
TEST_P(ContentWriters, AFailedSaveReportsItAndLeavesNothing) {
    const WriterCase& c = writer_cases()[GetParam()];
    SCOPED_TRACE(c.name);
    const fs::path path = folder / "taken";
    // The inner folder keeps the target from being empty, so it can be neither replaced by a
    // rename nor removed as an empty directory.
    fs::create_directories(path / "inside");
    EXPECT_NE(c.write(path.string(), 0), 0);
    EXPECT_TRUE(fs::is_directory(path));
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_FALSE(is_atomic_temp_name(entry.path().filename().string())) << entry.path();
        ++entries;
    }
    // Only "taken" may remain. The count also catches a leftover whose name is_atomic_temp_name
    // does not recognise.
    EXPECT_EQ(entries, 1);
}

// These are indexes into writer_cases(), so a new entry there runs only once its index is listed
// here.
INSTANTIATE_TEST_SUITE_P(Writers, ContentWriters, ::testing::Values(0, 1, 2, 3));

} // namespace
