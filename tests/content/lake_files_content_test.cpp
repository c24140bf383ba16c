// The generated lake files, read back block by block: one per built-in lake
// name, named after it, with the fish blocks in the layouts the fish loader
// reads and the objects within the model and heading budget.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "core/byte_reader.h"
#include "core/charset.h"
#include "core/data_file.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "render/pcx.h"

namespace {

namespace fs = std::filesystem;

// Each call reads the entry from the file again. A failed read is recorded without ending the
// test, so the caller goes on with whatever data came back.
std::vector<uint8_t> block(const fs::path& file, const char* name) {
    int status = -1;
    std::vector<uint8_t> data = datafile_read_entry(file.c_str(), name, &status);
    EXPECT_EQ(status, DATAFILE_OK) << file << " " << name;
    return data;
}

// The block is decoded in place before it is split, because the record splitter needs the plain
// bytes. The key length leaves out the terminating zero.
std::vector<std::vector<uint8_t>> fish_records(const fs::path& file, const char* name,
                                               const char* key) {
    std::vector<uint8_t> data = block(file, name);
    reverse_and_xor(data.data(), static_cast<int64_t>(data.size()), key,
                    static_cast<int64_t>(std::strlen(key)));
    return lake_block_records(data.data(), data.size());
}

TEST(LakeFilesContent, EveryBuiltInLakeHasItsFileWithEveryBlock) {
    const fs::path folder = fs::path(PV2_GAME_DIR) / "lakes";
    // The set drops repeated keys, so the 46 below counts distinct lake names; a duplicate in the
    // table would make it fall short.
    std::set<std::string> names;
    for (size_t i = 0; i < g_builtinLakeTextsUaCount; ++i)
        names.insert(g_builtinLakeTextsUa[i].key);
    ASSERT_EQ(names.size(), 46u);
    size_t files = 0;
    // Together with the per-name check in the loop below, equal counts mean that no lake file is
    // missing and no extra .ves file lies in the folder. Other extensions are ignored.
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().extension() == ".ves";
    EXPECT_EQ(files, names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path file = folder / (name + ".ves");
        ASSERT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(datafile_verify_checksum(file.c_str()), 0);

        // The Finnish name is the file's name in the game character set.
        const std::vector<uint8_t> strings = block(file, "STRINGINFO_FI");
        // The conversion overwrites this copy and may shorten it, so the string is then cut at its
        // first zero byte; leftover bytes would otherwise spoil the comparison.
        std::string game(name);
        charset_utf8_to_game(game.data(), false, false, nullptr);
        game.resize(std::strlen(game.c_str()));
        // The comparison covers the block's text up to its first zero byte; anything after that is
        // not checked.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(strings.data())), game);

        EXPECT_EQ(block(file, "GAMETYPES").size(), 100u);
        EXPECT_EQ(block(file, "DEPTH_TABLE").size(), 68u);
        EXPECT_EQ(block(file, "SAVE_COUNTER").size(), 8u);
        EXPECT_GE(block(file, "VISUAL_MAP_INFO").size(), 36u);
        EXPECT_GT(block(file, "VISUAL_MAP").size(), 128u);
        EXPECT_GT(block(file, "VISUAL_DEPTH").size(), 128u);
        for (const char* picture : {"DEPTHMAP", "TYPEMAP"}) {
            const std::vector<uint8_t> data = block(file, picture);
            PcxHeader header;
            ASSERT_EQ(pcx_read_header(data.data(), data.size(), "map.pcx", &header), 0);
            EXPECT_EQ(header.depth, 8);
        }

        std::vector<uint8_t> areas = block(file, "START_AREAS");
        StartAreaList list;
        ASSERT_TRUE(start_areas_parse(areas.data(), areas.size(), &list));
        // Pairing runs on a copy, so the parsed list keeps its original size to compare with.
        StartAreaList paired = list;
        start_areas_pair(paired);
        EXPECT_EQ(paired.size(), list.size()); // already in pairs
        EXPECT_GE(start_place_count(paired), 2);

        // Objects: under 500 model and heading pairs.
        const std::vector<uint8_t> objects = block(file, "OBJECT_POSITIONS");
        // The block is a group count, then for each group an object count and its objects of 1 + 4
        // + 12 + 2 + 6 = 25 bytes. One group of two objects takes 4 + 4 + 50 = 58 bytes.
        ByteReader in(objects.data(), objects.size());
        std::set<std::pair<int, int>> pairs;
        const int32_t groups = in.i32();
        // Checking the reader in both loops stops them at the first read past the end, however
        // large a damaged count is.
        for (int32_t g = 0; g < groups && in.ok(); ++g) {
            const int32_t count = in.i32();
            for (int32_t k = 0; k < count && in.ok(); ++k) {
                in.u8();
                // Only the low byte tells models apart here: 0x105 and 0x005 both count as 5.
                const int kind = static_cast<int>(in.u32() & 0xFF);
                in.skip(12);
                const int heading = in.i16();
                in.skip(6);
                pairs.insert({kind, heading});
            }
        }
        EXPECT_TRUE(in.ok());
        // Leftover bytes mean that the counts and the object size do not add up to the block.
        EXPECT_EQ(in.remaining(), 0u);
        // Objects sharing both model and heading count once, and the set starts empty for each
        // lake.
        EXPECT_LT(pairs.size(), 500u);

        // DATA1: population records of version 5 with one ellipse habitat.
        const auto populations = fish_records(file, "DATA1", LAKE_DATA1_KEY);
        EXPECT_GE(populations.size(), 8u);
        for (const std::vector<uint8_t>& r : populations) {
            // The size check ends the test on a mismatch, since the fixed offsets below read up to
            // byte 324.
            ASSERT_EQ(r.size(), 376u);
            EXPECT_EQ(load_le32(r.data()), 5u);
            const int32_t species = static_cast<int32_t>(load_le32(r.data() + 8));
            EXPECT_GE(species, 1);
            EXPECT_LE(species, 32);
            EXPECT_EQ(load_le32(r.data() + 24), 1u);
            EXPECT_EQ(load_le32(r.data() + 320), 1u);
        }
        // DATA2: feeding areas of the marked layout, version 2, 33 interests.
        const auto feeding = fish_records(file, "DATA2", LAKE_DATA2_KEY);
        EXPECT_GE(feeding.size(), 2u);
        for (const std::vector<uint8_t>& r : feeding) {
            // The size comes to 112 + 132 = 244 bytes, and the count stored at offset 8 must be
            // the same 33.
            ASSERT_EQ(r.size(), 112u + 33 * 4);
            EXPECT_EQ(load_le32(r.data()), 1234567u);
            EXPECT_EQ(load_le32(r.data() + 4), 2u);
            EXPECT_EQ(load_le32(r.data() + 8), 33u);
            EXPECT_EQ(load_le32(r.data() + 12), 0u);
        }
    }
    // Some lakes carry a power line.
    int32_t withLines = 0;
    for (const std::string& name : names) {
        // The entry is read directly because a lake may lack it, which block() would report as a
        // failure.
        int status = -1;
        datafile_read_entry((folder / (name + ".ves")).c_str(), "POWERLINES", &status);
        withLines += status == DATAFILE_OK;
    }
    EXPECT_GE(withLines, 3);
}

} // namespace
