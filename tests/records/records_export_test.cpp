// The records as text: whole files of small databases in both languages, the
// best-20 cuts, lake sections, damaged entries, and the old-format load that
// writes the two files before it clears the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../core/temp_home.h"
#include "core/folders.h"
#include "core/text_table.h"
#include "record_fixtures.h"
#include "records/race_results_source.h"
#include "records/records.h"
#include "records/records_export.h"

namespace fs = std::filesystem;

namespace {

// The exporter is compared byte for byte, so the dash count and the CR LF endings matter here.
const std::string SEP = std::string(111, '-') + "\r\n";
const std::string FISH_HEADER_EN = "Fish\tWeight\tPlace\tRod type\tLure\tBait\tTime of catch\t"
                                   "Virtual time\tPlayer\tSky\tTemperature\tWind\tGame type\r\n";
// An empty column follows the amount of fish, here and in the competition lines. The heading also
// ends in a tab after Species, which the lines do not have.
const std::string RACE_HEADER_EN = "Game length\tTotal weight\tPlace\tAmount of fish\t\tTime\t"
                                   "Virtual time\tPlayer\tSky\tTemperature\tWind\tGame type\t"
                                   "Species\t\r\n";

// Puts ready-made blocks into the part that covers all lakes. With two empty strings the result is
// the complete text of an empty database.
std::string all_lakes_heads(const std::string& fishBlocks, const std::string& raceBlocks) {
    return SEP + "Records by fish species\r\n" + SEP + "\r\n\r\n" + FISH_HEADER_EN + SEP +
           fishBlocks + "\r\n\r\n\r\n\r\n\r\n" + SEP + "Records by total weight\r\n" + SEP +
           "\r\n\r\n" + RACE_HEADER_EN + SEP + raceBlocks;
}

// The search moves on by one character after a hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Sets the game to a language that no test exports, so a word looked up in the game's language
// instead of the requested one breaks the comparison.
class RecordsExport : public testing::Test {
protected:
    void SetUp() override {
        text_table_create();
        ASSERT_NE(g_textTable, nullptr);
        // The text follows its own language, not the one the game shows.
        g_textTable->language = LANG_RUSSIAN;
        saved = g_recordsGameSource;
        // Only profile 5 counts as local. Names with another profile, such as 77, are therefore
        // written with the guest suffix.
        g_recordsGameSource.localProfileExists = [](int32_t id) { return id == 5; };
    }
    void TearDown() override {
        g_recordsGameSource = saved;
        text_table_free();
    }
    RecordsGameSource saved;
    TempHome home;
};

} // namespace

TEST_F(RecordsExport, AnEmptyDatabaseWritesTheTwoHeadingsOnly) {
    Records db("unused.dat");
    EXPECT_EQ(db.exportTextOf(LANG_ENGLISH), all_lakes_heads("", ""));
}

TEST_F(RecordsExport, OneFishAndOneCompetitionInEnglishAndFinnish) {
    Records db("unused.dat");
    // The lake and the name both have id 0, which is what the fish and the competition below refer
    // to.
    db.lakes.append(fixture_lake(0, "Iso lampi").release());
    db.names.append(fixture_name(0, "Pekka", 77).release());
    db.fish.append(fixture_fish(5, 1200, 0, 0).release());
    db.races.append(fixture_race(0, 0, 1800, 3000).release());

    // The words come from the numbers in fixture_fish: rod 2 reads "Strong rod (3)", wind
    // direction 5 at speed 4 reads "SW, 4 m/s", and network role 1 reads "Network game".
    const std::string fishLine =
        "R.B.trout\t1200 g\tIso lampi\tStrong rod (3)\tHorizontal, red/silver\tBlue fly maggot\t"
        "24.02.2026 time: 14:35\t03.01. time: 10:12\tPekka (Guest)\tClear sky\t-12\tSW, 4 m/s\t"
        "Network game\r\n";
    // A length of 1800 seconds reads as 30 min. fixture_race sets neither sky nor wind, so
    // "Cloudy" and "Calm" come from the defaults of the entry.
    const std::string raceLine =
        "30 min\t3000 g\tIso lampi\t2\t\t24.02.2026 time: 14:00\t03.01. time: 9:00 - 10:00\t"
        "Pekka (Guest)\tCloudy\t-3\tCalm\tSingle player\tPerch(1pcs 1000g), Ruffe(1pcs 2000g)\r\n";
    const std::string fishBlock =
        "*************\r\nR.B.trout\r\n*************\r\n" + fishLine + SEP;
    const std::string raceBlock = "****************************\r\nGame length 30 min\r\n"
                                  "****************************\r\n" +
                                  raceLine + SEP;
    // The only lake holds every record, so its section repeats both blocks unchanged, but without
    // the column headings.
    const std::string lakeSection = "\r\n\r\n\r\n\r\n\r\n" + SEP +
                                    "Records by location: Iso lampi\r\n" + SEP + "\r\n\r\n" +
                                    fishBlock + raceBlock;
    EXPECT_EQ(db.exportTextOf(LANG_ENGLISH), all_lakes_heads(fishBlock, raceBlock) + lakeSection);

    const std::string finnish = db.exportTextOf(LANG_FINNISH);
    EXPECT_NE(finnish.find("Ennätykset kalalajeittain\r\n"), std::string::npos);
    EXPECT_NE(finnish.find("30 min\t3000 g\tIso lampi\t2\t\t24.02.2026 klo 14:00\t03.01. klo "
                           "9:00 - 10:00\tPekka (Vieras)\tPilvistä\t-3\tTyyni\tYksinpeli\t"
                           "Ahven(1kpl 1000g), Kiiski(1kpl 2000g)\r\n"),
              std::string::npos);
    EXPECT_NE(finnish.find("Ennätykset järvittäin: Iso lampi\r\n"), std::string::npos);
    // The export must leave the game's own language as it found it.
    EXPECT_EQ(g_textTable->language, LANG_RUSSIAN);
}

TEST_F(RecordsExport, BestListsStopAtTwentyAndLakeSectionsKeepTheirOwn) {
    Records db("unused.dat");
    // The stored name holds its ä as the single byte 0x84, while the text is searched below for
    // the letter itself, so this lake also covers the conversion of names.
    db.lakes.append(fixture_lake(0, "b-j\x84rvi").release());
    db.lakes.append(fixture_lake(1, "A-lampi").release());
    db.names.append(fixture_name(0, "Liisa", 5).release());
    // Weights run from 100 to 120 g, so a list of the best 20 loses just the 100 g fish.
    for (int n = 0; n < 21; ++n)
        db.fish.append(fixture_fish(1, 100 + n, 0, 0).release());
    // Totals run from 1000 to 1021 g, so the cut at 20 drops both 1000 and 1001.
    for (int n = 0; n < 22; ++n)
        db.races.append(fixture_race(0, 0, 900, 1000 + n).release());
    db.races.append(fixture_race(1, 0, 3600, 500).release());

    // The tab in the patterns keeps the counts to record lines: block headings end the line after
    // the name or length, and competition lines write "Perch(" instead.
    const std::string text = db.exportTextOf(LANG_ENGLISH);
    // Both sections of the first lake and the all-lakes one list 20 of 21.
    EXPECT_EQ(count_of(text, "Perch\t"), 40u);
    EXPECT_EQ(count_of(text, "Perch\t120 g"), 2u);
    EXPECT_EQ(count_of(text, "Perch\t100 g"), 0u);
    EXPECT_EQ(count_of(text, "15 min\t"), 40u);
    EXPECT_EQ(count_of(text, "15 min\t1021 g"), 2u);
    EXPECT_EQ(count_of(text, "15 min\t1001 g"), 0u);
    // The local profile's name stands alone.
    EXPECT_EQ(count_of(text, "(Guest)"), 0u);
    // Lakes sorted without regard to case; the second has its hour game only.
    size_t first = text.find("Records by location: A-lampi");
    size_t second = text.find("Records by location: b-järvi");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // Cuts out the section of A-lampi alone, which has one competition and no fish, so no heading
    // for another length or for a species may appear in it.
    const std::string ofA = text.substr(first, second - first);
    EXPECT_EQ(count_of(ofA, "Game length 60 min"), 1u);
    EXPECT_EQ(count_of(ofA, "Game length 15 min"), 0u);
    EXPECT_EQ(count_of(ofA, "*************\r\nPerch"), 0u);
    // The heaviest first.
    EXPECT_LT(text.find("Perch\t120 g"), text.find("Perch\t119 g"));
}

TEST_F(RecordsExport, MissingEntriesAndWordsOutsideTheirTables) {
    Records db("unused.dat");
    auto f = fixture_fish(2, 700, 9, 4); // no lake 9, no name 4
    // Each number up to the bait lies outside its word table and must come out as "-" rather than
    // as a neighbouring word. The missing lake gives an empty column and the missing name a "?".
    f->cloudiness = 7;
    f->windDirection = 12;
    f->rod = 9;
    f->lureGroup = 3;
    f->bait = 15;
    // A temperature above zero is written with its sign, as "+3".
    f->temperature = 3;
    db.fish.append(f.release());
    auto rain = fixture_fish(2, 600, 9, 4);
    // The cloudiness is valid here and only the precipitation is not, yet the sky as a whole
    // becomes "-".
    rain->cloudiness = 0;
    rain->precipitation = 9;
    // At speed 0 the text is just "Calm", whatever the direction.
    rain->windSpeed = 0;
    db.fish.append(rain.release());

    const std::string text = db.exportTextOf(LANG_ENGLISH);
    EXPECT_NE(text.find("Ruffe\t700 g\t\t-\t-\t-\t24.02.2026 time: 14:35\t03.01. time: 10:12\t?"
                        "\t-\t+3\t-, 4 m/s\tNetwork game\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Ruffe\t600 g\t\tStrong rod (3)\tHorizontal, red/silver\tBlue fly "
                        "maggot\t24.02.2026 time: 14:35\t03.01. time: 10:12\t?\t-\t-12\tCalm\t"),
              std::string::npos);
}

TEST_F(RecordsExport, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    Records db("unused.dat");
    // A folder already stands at the target path, so the file cannot take its place. The second
    // attempt fails for another reason: its parent folder does not exist.
    const std::string folder = home.path + "/a folder";
    fs::create_directories(folder);
    EXPECT_FALSE(db.exportText(folder.c_str(), LANG_ENGLISH));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(db.exportText((home.path + "/no such folder/x.txt").c_str(), LANG_ENGLISH));

    const std::string file = home.path + "/r.txt";
    ASSERT_TRUE(db.exportText(file.c_str(), LANG_ENGLISH));
    EXPECT_EQ(read_file_bytes(file), all_lakes_heads("", ""));
    // The finished file may be read and written by its owner and by nobody else.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
