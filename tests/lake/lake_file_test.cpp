/*
 * Checks reading and listing of lake files, and the parsing of the blocks inside them, by writing
 * small files or byte blocks, running the lake functions on them and comparing what comes back.
 * The folder tests write into a temporary installation, scan it into the global g_lakeList and
 * then look entries up by name. That list, the selected lake path and the path cache are shared
 * state, so tests empty them as they go. Texts in list entries use the game's one-byte character
 * set while file names on disk are UTF-8, so many cases turn on which form a function takes or
 * returns. The block tests work on bytes in memory and concentrate on input that is cut short, too
 * long or out of range.
 */
#include "lake/lake_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/debug_log.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "lake_test_env.h"

namespace {

namespace fs = std::filesystem;

// A lake folder of its own: the installation folder is a temporary one.
class LakeFolderTest : public LakeTest {
protected:
    // writeLake() and lakePath() build on install, so they work only once this has run.
    void SetUp() override {
        LakeTest::SetUp();
        install = private_installation(home, {});
    }
    // g_lakeList is global: its entries are freed here so that the next test starts without them.
    void TearDown() override {
        lake_list_free_items();
        LakeTest::TearDown();
    }
    // The file name is appended byte for byte, so a name outside ASCII must be passed as UTF-8.
    std::string lakePath(const std::string& file) const { return install + "/lakes/" + file; }
    // A minimal listed lake: INFOBLOCK and a Finnish name.
    void writeLake(const std::string& file, const std::string& name, bool v2 = false) {
        // A failed ASSERT in this void helper leaves only the helper; the calling test goes on.
        LakeFileBlocks b;
        b.add(v2 ? "INFOBLOCK_V2" : "INFOBLOCK", info_block("v1.25", 2));
        b.addText("STRINGINFO_FI", {name, "-", "kuvaus"});
        ASSERT_EQ(b.write(lakePath(file)), 0);
    }
    // Keeps the list's own order, so comparing the result with a fixed vector checks the sorting
    // too.
    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        for (int32_t i = 0; i < g_lakeList.count; ++i)
            names.push_back(static_cast<LakeListEntry*>(g_lakeList.itemAt(i))->displayName);
        return names;
    }
    std::string install;
};

TEST_F(LakeTest, GeneratedLakesAreListedSortedUniqueWithTheirGameTypes) {
    ThreadTask* task = lake_list_start_scan();
    // The scan runs on the task's thread, so the result, the progress and the list are read only
    // after the wait has succeeded.
    ASSERT_TRUE(task->waitDone(1, 60000));
    EXPECT_EQ(task->result, 46);
    EXPECT_EQ(task->progress.load(), 99.0);
    delete task;
    ASSERT_EQ(g_lakeList.count, 46);
    // Strictly smaller for each neighbouring pair proves both the order and that no name occurs
    // twice, with case ignored.
    for (int32_t i = 1; i < g_lakeList.count; ++i) {
        const auto* a = static_cast<LakeListEntry*>(g_lakeList.itemAt(i - 1));
        const auto* b = static_cast<LakeListEntry*>(g_lakeList.itemAt(i));
        EXPECT_LT(strcasecmp(a->displayName, b->displayName), 0) << a->displayName;
    }
    struct Case {
        const char* utf8Name;
        int type;
        // The expected byte from gameTypes, compared as a number and not as a flag: 0, 1 and 99
        // are three different answers.
        uint8_t offered;
    };
    // The same type can differ between lakes: type 7 is 0 for Lehmilampi and 1 for Niemisjärvet,
    // and type 26 is 99 for the first and 1 for the second.
    const Case cases[] = {
        {"Lehmilampi", 0, 1},   {"Lehmilampi", 6, 1},    {"Lehmilampi", 7, 0},
        {"Lehmilampi", 24, 1},  {"Lehmilampi", 26, 99},  {"Lehmilampi", 30, 99},
        {"Niemisjärvet", 7, 1}, {"Niemisjärvet", 26, 1}, {"Linlonlahti", 11, 1},
        {"Linlonlahti", 12, 1}, {"Surrinlampi", 23, 1},  {"Siika-valkeinen", 27, 1},
        {"Mäntylahti", 21, 1},  {"Mustalampi", 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.utf8Name) + " " + std::to_string(c.type));
        char name[100];
        std::strcpy(name, c.utf8Name);
        // The table holds UTF-8 and the list holds the game's character set. Without this
        // conversion names with ä would not be found, since the lookup wants the exact bytes.
        charset_utf8_to_game(name, false, false, nullptr);
        const LakeListEntry* entry = lake_list_find(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->gameTypes[c.type], c.offered);
        EXPECT_EQ(entry->version, 1.0);
        EXPECT_GE(entry->startPlaceCount, 2);
    }
    // This test uses LakeTest directly and so does not get the freeing done in
    // LakeFolderTest::TearDown.
    lake_list_free_items();
}

TEST_F(LakeFolderTest, BothInfoBlockNamesListAndOtherFilesAreLeftOut) {
    writeLake("a.ves", "Alfa");
    writeLake("b.VES", "Beta", true);
    writeLake("c.txt", "Gamma");
    LakeFileBlocks noInfo;
    noInfo.addText("STRINGINFO_FI", {"Delta"});
    ASSERT_EQ(noInfo.write(lakePath("d.ves")), 0);
    // An INFOBLOCK whose checksum fails.
    writeLake("e.ves", "Epsilon");
    std::string bytes = read_file_bytes(lakePath("e.ves"));
    // The search gives the place of the 'v', so the byte after it is the 1. The version becomes
    // v7.25 at the same length, and only the stored checksum no longer agrees.
    const size_t at = bytes.find("v1.25");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 1] = '7';
    write_file_bytes(lakePath("e.ves"), bytes);
    write_file_bytes(lakePath("f.ves"), "not a lake file at all");

    // The count goes by the extension in either case: a, b, d, e and f, but not c.txt. The scan
    // also needs a readable info block, which leaves a and b.
    EXPECT_EQ(lake_folder_count_files(), 5);
    EXPECT_EQ(lake_list_scan(&g_lakeList, 97, nullptr), 2);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Alfa", "Beta"}));
    const LakeListEntry* beta = lake_list_find("Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_STREQ(beta->fileName, "b.VES");
    EXPECT_EQ(beta->version, 1.25);
    EXPECT_EQ(beta->startPlaceCount, 2);
}

TEST_F(LakeFolderTest, ALakeLeftOutOfTheListIsLoggedByItsFile) {
    // Comes before the scan because the scan's message is read back from g_logPath below.
    debug_log_init_paths();
    writeLake("a.ves", "Alfa");
    write_file_bytes(lakePath("f.ves"), "not a lake file at all");
    // A folder with a lake's extension must not become an entry either.
    fs::create_directory(lakePath("g.ves"));
    lake_list_scan(&g_lakeList, 97, nullptr);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Alfa"}));
    const std::string log = read_file_bytes(g_logPath);
    EXPECT_NE(log.find("Lake file left out of the lake list, its info block cannot be read"),
              std::string::npos)
        << log;
    // The line break right after the path shows that the full path ends its log line.
    EXPECT_NE(log.find(lakePath("f.ves") + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(lakePath("a.ves")), std::string::npos) << log;
}

// A lake file may be used when it is there and can be read, by its content
// path as the scan gives it or by its full path as a race start does; what
// it holds is left to the block readers.
TEST_F(LakeFolderTest, OnlyALakeFileThatIsThereAndReadableIsAccepted) {
    writeLake("a.ves", "Alfa");
    writeLake("J\xc3\xa4rvi.ves", "J\xc3\xa4rvi");
    write_file_bytes(lakePath("f.ves"), "not a lake file at all");
    fs::create_directory(lakePath("g.ves"));
    // A.VES is accepted although the file on disk is a.ves, so case does not matter in a content
    // path. The text file f.ves passes as well, while the folder g.ves does not.
    const struct {
        std::string path;
        bool accepted;
    } cases[] = {
        {"lakes\\a.ves", true},
        {"lakes\\A.VES", true},
        {lakePath("a.ves"), true},
        // The name in the game's character set, as the list keeps it.
        {"lakes\\J\x84rvi.ves", true},
        {lakePath("f.ves"), true},
        {lakePath("missing.ves"), false},
        {"lakes\\missing.ves", false},
        {lakePath("g.ves"), false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(lake_file_accepted(c.path.c_str()), c.accepted);
    }
    // Tested apart from the table, since a std::string cannot be made from a null pointer.
    EXPECT_FALSE(lake_file_accepted(nullptr));
}

TEST_F(LakeFolderTest, NamesDifferingInCaseAreListedOnceAndFoundExactly) {
    writeLake("one.ves", "Samanimi");
    writeLake("two.ves", "SAMANIMI");
    ThreadTask task(nullptr);
    EXPECT_EQ(lake_list_scan(&g_lakeList, 99, &task), 1);
    EXPECT_EQ(task.progress.load(), 99.0);
    // Which of the two files wins is left open: the test takes the spelling that was kept and
    // expects the other one not to be found.
    const std::string kept = listedNames()[0];
    EXPECT_NE(lake_list_find(kept.c_str()), nullptr);
    EXPECT_EQ(lake_list_find(kept == "Samanimi" ? "SAMANIMI" : "Samanimi"), nullptr);
}

TEST_F(LakeFolderTest, EmptyOrMissingFolderGivesNoEntriesAndNoProgress) {
    ThreadTask task(nullptr);
    // A starting value other than zero, so that the 0.0 below can only come from the scan.
    task.progress = 5.0;
    EXPECT_EQ(lake_list_scan(&g_lakeList, 99, &task), 0);
    EXPECT_EQ(task.progress.load(), 0.0);
    fs::remove_all(install + "/lakes");
    // The scan above has already used this folder, so cached paths are dropped to make the next
    // calls look at the disk again.
    content_path_cache_clear();
    EXPECT_EQ(lake_folder_count_files(), 0);
    EXPECT_EQ(lake_list_scan(&g_lakeList, 99, &task), 0);
}

TEST_F(LakeFolderTest, FileNamesAreListedInTheGameCharacterSet) {
    // Each ä is two bytes in the file name on disk and one byte in the entry, so the listed name
    // is three bytes shorter.
    writeLake("P\xc3\xa4iv\xc3\xa4j\xc3\xa4rvi.ves", "P\x84iv\x84j\x84rvi");
    ASSERT_EQ(lake_list_scan(&g_lakeList, 99, nullptr), 1);
    const auto* entry = static_cast<LakeListEntry*>(g_lakeList.itemAt(0));
    EXPECT_STREQ(entry->fileName, "P\x84iv\x84j\x84rvi.ves");
    // The game-set path opens the UTF-8 file.
    char name[100];
    EXPECT_TRUE(lake_file_finnish_name("lakes\\P\x84iv\x84j\x84rvi.ves", name, 99));
    EXPECT_STREQ(name, "P\x84iv\x84j\x84rvi");
}

TEST(LakeGameTypes, BlockBytesAndTheRules) {
    struct Case {
        int type;
        uint8_t listed;   // display name in the built-in list
        uint8_t unlisted; // another name
    };
    // A 20-byte block with byte 11 set.
    const Case cases[] = {{0, 1, 1},  {11, 1, 1},   {12, 1, 1},  {19, 0, 0},  {20, 0, 0},
                          {23, 0, 0}, {24, 1, 1},   {25, 1, 1},  {26, 1, 99}, {27, 1, 99},
                          {28, 1, 1}, {30, 99, 99}, {99, 99, 99}};
    TempHome home;
    const std::string path = home.path + "/types.ves";
    // Bytes 0 to 11 end up as 1 and bytes 12 to 19 as 0. Type 12 is still expected as 1 although
    // its own byte is 0, and types from 20 up lie past the block's end.
    std::vector<uint8_t> types(20, 1);
    for (int j = 13; j < 20; ++j)
        types[j] = 0;
    types[12] = 0;
    LakeFileBlocks b;
    b.add("INFOBLOCK", info_block("V1", 0));
    b.add("GAMETYPES", types);
    ASSERT_EQ(b.write(path), 0);
    // The cases index these arrays up to 99, so GAME_TYPE_COUNT must be larger than that.
    uint8_t listed[GAME_TYPE_COUNT], other[GAME_TYPE_COUNT];
    // One file is read under two names: types 26 and 27 give 1 for the name in the built-in list
    // and 99 for the other.
    lake_file_game_types(path.c_str(), "Iso-S\x94imi", listed);
    lake_file_game_types(path.c_str(), "Muu j\x84rvi", other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(listed[c.type], c.listed);
        EXPECT_EQ(other[c.type], c.unlisted);
    }
    // Without the block: the defaults only, even for a listed name.
    const std::string bare = home.path + "/bare.ves";
    LakeFileBlocks plain;
    plain.add("INFOBLOCK", info_block("V1", 0));
    ASSERT_EQ(plain.write(bare), 0);
    lake_file_game_types(bare.c_str(), "Rautupuro", listed);
    EXPECT_EQ(listed[6], 1);
    EXPECT_EQ(listed[7], 0);
    EXPECT_EQ(listed[26], 99);
    EXPECT_EQ(listed[29], 1);

    LakeListEntry entry;
    std::strcpy(entry.displayName, "Rautupuro");
    std::memcpy(entry.gameTypes, listed, GAME_TYPE_COUNT);
    uint8_t allowed[GAME_TYPE_COUNT] = {};
    // With a single type allowed the random pick has one possible outcome. Type 26 holds 99 in
    // this entry, so the display name decides: Rautupuro gets it, Muu gets nothing.
    allowed[26] = 1;
    int32_t picked = -1;
    EXPECT_TRUE(lake_list_random_game_type(&entry, allowed, &picked));
    EXPECT_EQ(picked, 26);
    std::strcpy(entry.displayName, "Muu");
    EXPECT_FALSE(lake_list_random_game_type(&entry, allowed, &picked));
    entry.gameTypes[12] = 7;
    EXPECT_TRUE(entry.allowsNight());
    // Two separate questions: type 24 may be played at night without being a night game.
    EXPECT_TRUE(game_type_allowed_at_night(24));
    EXPECT_FALSE(game_type_is_night_game(24));
}

TEST(LakeBlocks, TextsStayInsideTheirBlockAndStartPlacesAreClamped) {
    struct Case {
        std::vector<uint8_t> data;
        // An empty string here marks the overlong case, where the loop checks the shortened
        // version instead.
        const char* version;
        const char* identity;
        int32_t places;
    };
    const std::string longText(150, 'x');
    // Two bytes with no terminating zero: the parser has to stop at the block's size, and the
    // missing fields take their defaults.
    std::vector<uint8_t> unterminated = {'V', '2'};
    std::vector<uint8_t> negative = info_block("V1", -5);
    // Start places are held to 0 to 50: -5 becomes 0, 120 becomes 50, and 7 stays as it is.
    std::vector<uint8_t> many = info_block("V1", 120);
    std::vector<uint8_t> longVersion(longText.begin(), longText.end());
    longVersion.push_back(0);
    const Case cases[] = {
        {unterminated, "V2", "Nimet\x94n", 0}, {negative, "V1", "Nimet\x94n", 0},
        {many, "V1", "Nimet\x94n", 50},        {info_block("V1", 7), "V1", "Nimet\x94n", 7},
        {longVersion, "", "Nimet\x94n", 0},
    };
    for (const Case& c : cases) {
        LakeInfoBlock info;
        lake_info_block_parse(c.data.data(), c.data.size(), &info);
        if (c.version[0])
            EXPECT_STREQ(info.version, c.version);
        else
            EXPECT_EQ(std::string(info.version), longText.substr(0, 99));
        EXPECT_STREQ(info.identity, c.identity);
        EXPECT_EQ(info.startPlaces, c.places);
    }
    EXPECT_EQ(lake_version_number("v1.25"), 1.25);
    EXPECT_EQ(lake_version_number("V"), 0.0);
    EXPECT_EQ(lake_version_number(""), 0.0);

    // Start-place names past the block's end keep their defaults.
    LakeStrings strings;
    // Must come before the parse, which replaces only the texts it finds in the block.
    lake_strings_defaults(&strings, 1);
    // The length is given because the text holds zero bytes: 5 + 7 + 7 + 5 = 24. It leaves out the
    // closing zero, so "First" ends exactly at the block's end.
    const std::string block("Name\0Second\0Desc \xe4\0First", 24);
    // Three places are asked for and the block names one, so the second keeps its default. The
    // byte E4 in the description comes out as 84, in the game's character set.
    lake_strings_parse(reinterpret_cast<const uint8_t*>(block.data()), block.size(), 3, &strings);
    EXPECT_STREQ(strings.name, "Name");
    EXPECT_STREQ(strings.description, "Desc \x84");
    EXPECT_STREQ(strings.startPlace[0], "First");
    EXPECT_STREQ(strings.startPlace[1], "Start place 2");

    // Counted records end at the first one that runs past the block.
    const std::vector<std::vector<uint8_t>> records = {{1, 2, 3}, {}, {9}};
    std::vector<uint8_t> encoded = lake_block_encode_records(records);
    EXPECT_EQ(lake_block_records(encoded.data(), encoded.size()), records);
    encoded.pop_back();
    EXPECT_EQ(lake_block_records(encoded.data(), encoded.size()).size(), 2u);
}

TEST(LakeStartAreas, PairingNumbersPlacesAndMakesMissingClearingZones) {
    StartAreaList areas;
    auto area = [](int8_t id, uint8_t kind, int32_t x) {
        StartArea a;
        a.id = id;
        a.kind = kind;
        a.x0 = x;
        a.x1 = x + 100;
        a.y1 = 100;
        return a;
    };
    // Out of order on purpose: id 2 has no clearing, id 1 is only a clearing, and id 0 has a
    // second rectangle.
    areas = {area(2, START_AREA_ROUND, 2000), area(0, START_AREA_RECTANGLE, 0),
             area(1, START_AREA_CLEARING, 5000), area(0, START_AREA_CLEARING, -50),
             area(0, START_AREA_RECTANGLE, 9000)};
    std::vector<uint8_t> block = start_areas_encode(areas);
    StartAreaList read;
    ASSERT_TRUE(start_areas_parse(block.data(), block.size(), &read));
    // Id 0 becomes place 0 with its clearing at -50. Id 2 moves down to place 1 and gets a new
    // clearing at its own x of 2000, not the one at 5000. The second rectangle of id 0 adds no
    // place, so the count is 2.
    start_areas_pair(read);
    ASSERT_EQ(start_place_count(read), 2);
    EXPECT_EQ(start_place_area(read, 0)->x0, 0);
    EXPECT_EQ(start_place_clearing(read, 0)->x0, -50);
    EXPECT_EQ(start_place_area(read, 1)->x0, 2000);
    EXPECT_EQ(start_place_clearing(read, 1)->x0, 2000);
    EXPECT_EQ(start_place_clearing(read, 1)->kind, START_AREA_CLEARING);
    EXPECT_EQ(start_place_clearing(read, 1)->id, 1);
    EXPECT_EQ(start_place_area(read, 2), nullptr);
    // A count the block cannot hold is refused.
    block.pop_back();
    EXPECT_FALSE(start_areas_parse(block.data(), block.size(), &read));
    // The list still held the areas read before, so a refused block must also empty it.
    EXPECT_TRUE(read.empty());
}

TEST_F(LakeTest, StartPlaceNamesAndDescriptionsOfAGeneratedLake) {
    char name[100];
    std::strcpy(name, "lakes\\Haapolahti.ves");
    // Holds bare pointers: the test deletes the entries itself after each filling.
    List names;
    EXPECT_EQ(lake_file_start_area_names(name, &names, 0), 3);
    ASSERT_EQ(names.count, 3);
    const auto* first = static_cast<StartPlaceName*>(names.itemAt(0));
    EXPECT_STREQ(first->name, "Pohjoisranta");
    VisualMapInfo frame;
    ASSERT_TRUE(lake_file_visual_map_info(name, &frame));
    const StartAreaList areas = lake_file_start_areas(name);
    const StartArea* area = start_place_area(areas, 0);
    // The expected x is the area's middle scaled from world to map width and rounded by adding
    // 0.5. With a world of 10000 and a map of 400, a middle of 2500 gives 100.
    const int32_t cx = (area->x0 + area->x1) / 2;
    EXPECT_EQ(first->x, static_cast<int32_t>(
                            static_cast<double>(cx) / frame.worldXMax * frame.mapWidth + 0.5));
    // Emptying the list also makes item 0 of the next filling the Russian name.
    while (names.count)
        delete static_cast<StartPlaceName*>(names.popBack());
    // Russian takes the built-in row's names.
    EXPECT_EQ(lake_file_start_area_names(name, &names, LANG_RUSSIAN), 3);
    char expected[100];
    // Copied out first, because the conversion to the game's character set works in place and
    // would otherwise change the built-in text.
    std::strcpy(expected, builtin_lake_texts_lookup(LANG_RUSSIAN, "Haapolahti")->startArea[0]);
    charset_utf8_to_game(expected, false, false, nullptr);
    EXPECT_STREQ(static_cast<StartPlaceName*>(names.itemAt(0))->name, expected);
    while (names.count)
        delete static_cast<StartPlaceName*>(names.popBack());
    // A language without names gives 0, while the count of areas takes no language and stays 3.
    EXPECT_EQ(lake_file_start_area_names(name, &names, 4), 0);
    EXPECT_EQ(lake_file_count_start_areas(name), 3);

    // lake_info_read_texts() takes no path: it reads the lake named by this global and leaves the
    // description in g_lakeDescription.
    g_selectedLakePath = name;
    ASSERT_TRUE(lake_info_read_texts(LANG_ENGLISH));
    EXPECT_NE(std::string(g_lakeDescription).find("shallows"), std::string::npos);
    EXPECT_FALSE(lake_info_read_texts(5));
    g_selectedLakePath = "lakes\\missing.ves";
    EXPECT_FALSE(lake_info_read_texts(LANG_FINNISH));
    EXPECT_FALSE(lake_file_finnish_name("lakes\\missing.ves", name, 99));
    // Cleared so that a later test does not start with the missing lake selected.
    g_selectedLakePath.clear();
}

} // namespace
