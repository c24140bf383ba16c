/*
 * Takes the records file through saving, loading, damage and repair. The usual path is to fill a
 * small database, save it, read the file's entries raw, change some, write them back and let a
 * second Records load the result. The fixture gives each test a temporary home with the paths of
 * records.dat and of the temporary file beside it. Failures are provoked at each stage of a save,
 * to show that the old file and the modified mark survive. Version repairs and the expiry of game
 * keys are tested directly on a database in memory, without a file.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "core/atomic_file.h"
#include "core/data_file.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/random.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "record_fixtures.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// One entry of each stored kind, and a team competition.
void fill_database(Records& db) {
    db.lakes.append(fixture_lake(0, "Iso lampi").release());
    // The byte 0x84 is the letter ä in the DOS character set used for names. A hex escape takes in
    // all hex digits that follow it, so this spelling works because r is not one.
    db.lakes.append(fixture_lake(1, "Saarij\x84rvi").release());
    db.names.append(fixture_name(0, "Pekka", 77).release());
    db.teams.append(fixture_team());
    db.fish.append(fixture_fish(5, 1200, 0, 0).release());
    db.fish.append(fixture_fish(6, 800, 1, 0).release());
    db.races.append(fixture_race(0, 0, 1800, 3000).release());
    db.teamRaces.append(new TeamRaceEntry());
    // The entries went into the lists directly, without a call that marks a change. Save skips an
    // unmodified database, so the mark is set by hand.
    db.modified = 1;
}

struct FileEntry {
    std::string name;
    Bytes data;
};

std::vector<FileEntry> read_entries(const std::string& path) {
    std::vector<FileEntry> out;
    DataFile f;
    if (!f.openRead(path.c_str())) return out;
    char name[64];
    for (;;) {
        int status = 0;
        Bytes data = f.readNextEntry(name, sizeof name, &status);
        // A damaged entry ends the loop just as the end of the file does, so the result may be
        // only the readable front part. A missing file gives an empty result.
        if (status != DATAFILE_OK) break;
        out.push_back({name, data});
    }
    return out;
}

// Writes a records file from entries as they are given.
void write_entries(const std::string& path, const std::vector<FileEntry>& entries) {
    DataFile f;
    // The order is create, the entries, then finish. DataFile makes its own checksums anew, so
    // contents changed by a test still give a file whose checksums match, and just the check
    // inside a record can tell.
    ASSERT_EQ(f.create(path.c_str()), 0);
    for (const FileEntry& e : entries)
        ASSERT_EQ(f.writeEntry(e.name.c_str(), e.data.data(), static_cast<int32_t>(e.data.size())),
                  0);
    ASSERT_EQ(f.finish(), 0);
}

Bytes total_of(int32_t count) {
    Bytes b(4);
    store_le32(b.data(), static_cast<uint32_t>(count));
    return b;
}

class RecordsFile : public testing::Test {
protected:
    // Each test gets a new fixture object and so a temporary home of its own. temp is the fixed
    // name ~records.dat, which load looks for, while save writes under other names.
    void SetUp() override {
        pv_srand(21);
        dir = home.root() + "/static";
        fs::create_directories(dir);
        path = dir + "/records.dat";
        temp = dir + "/~records.dat";
    }
    size_t filesIn(const std::string& folder) {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            (void)e;
            ++n;
        }
        return n;
    }
    TempHome home;
    std::string dir, path, temp;
};

} // namespace

TEST_F(RecordsFile, EveryStoredKindReadsBackAndTeamRacesCountButAreNotWritten) {
    Records db(path.c_str());
    fill_database(db);
    ASSERT_EQ(db.save(0), 0);
    EXPECT_EQ(db.modified, 0);
    EXPECT_FALSE(fs::exists(temp));

    std::vector<FileEntry> entries = read_entries(path);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].name, "Total");
    // The total counts the team competition although it is not written: header, 2 lakes, 1 team, 1
    // name, 2 fish, 1 race and 1 team race make 9. The file holds 8 of them plus the Total entry
    // itself, which is 9 entries as well.
    EXPECT_EQ(load_le32(entries[0].data.data()), 9u); // header + 8 entries
    EXPECT_EQ(entries.size(), 1u + 8u);               // the team competition is not written

    Records back(path.c_str());
    ThreadTask task(nullptr);
    ASSERT_TRUE(back.load(5.0, 10.0, &task, 0));
    // The two numbers given to load are the start and the end of its share of the progress, so a
    // finished load stands at 10 exactly.
    EXPECT_DOUBLE_EQ(task.progress.load(), 10.0);
    EXPECT_EQ(back.lakes.count, 2);
    EXPECT_EQ(back.names.count, 1);
    EXPECT_EQ(back.teams.count, 1);
    EXPECT_EQ(back.fish.count, 2);
    EXPECT_EQ(back.races.count, 1);
    EXPECT_EQ(back.teamRaces.count, 0);
    EXPECT_EQ(back.header.identity1, db.header.identity1);
    EXPECT_EQ(back.headerVersion, 2);
    EXPECT_EQ(back.lowestVersion, 2);
    EXPECT_EQ(back.highestVersion, 3); // teams are of version 3
    EXPECT_EQ(back.modified, 0);
    // The fish are months old: their game keys expired at the load.
    auto* first = static_cast<FishEntry*>(db.fish.itemAt(0));
    auto* read = static_cast<FishEntry*>(back.fish.itemAt(0));
    // The test does not rely on the order of the fish in the file, so the species picks the right
    // one of the two.
    if (read->species != first->species) read = static_cast<FishEntry*>(back.fish.itemAt(1));
    EXPECT_EQ(read->gameKey, 0);
    first->gameKey = 0;
    EXPECT_TRUE(first->sameAs(read));
}

TEST_F(RecordsFile, EmptyModifiedDatabaseSavesTheHeaderOnlyAndAnUnchangedOneSavesNothing) {
    Records db(path.c_str());
    db.modified = 1;
    ASSERT_EQ(db.save(0), 0);
    std::vector<FileEntry> entries = read_entries(path);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(load_le32(entries[0].data.data()), 1u);
    EXPECT_EQ(entries[1].name, " ");
    EXPECT_EQ(entries[1].data[0], '1');

    // Saving again without changes does not write.
    fs::remove(path);
    // The first save set modified to 0, so this one must report success without writing. With the
    // file removed beforehand, a write would show as a new file.
    EXPECT_EQ(db.save(1), 0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(RecordsFile, AChangedRecordDropsExactlyThatRecord) {
    Records db(path.c_str());
    fill_database(db);
    ASSERT_EQ(db.save(0), 0);
    std::vector<FileEntry> entries = read_entries(path);
    // Entry 0 is the Total, which is no record. The first byte of the others is the tag of their
    // kind, from '1' for the header to '6' for a race, and it decides which count must be one
    // lower.
    for (size_t i = 1; i < entries.size(); ++i) {
        uint8_t tag = entries[i].data[0];
        SCOPED_TRACE(testing::Message() << "record " << i << " tag " << tag);
        std::vector<FileEntry> changed = entries;
        // One flipped bit in the middle breaks the check that the record itself carries. The tag
        // at the front stays whole.
        changed[i].data[changed[i].data.size() / 2] ^= 0x10;
        write_entries(path, changed); // the file's own checksums are right
        Records back(path.c_str());
        ASSERT_TRUE(back.load(0, 1, nullptr, 0));
        EXPECT_EQ(back.lakes.count, 2 - (tag == '2'));
        EXPECT_EQ(back.teams.count, 1 - (tag == '3'));
        EXPECT_EQ(back.names.count, 1 - (tag == '4'));
        EXPECT_EQ(back.fish.count, 2 - (tag == '5'));
        EXPECT_EQ(back.races.count, 1 - (tag == '6'));
        EXPECT_EQ(back.headerVersion, tag == '1' ? 0 : 2);
    }
}

TEST_F(RecordsFile, ADamagedFileIsKeptAsideAndItsWholeRecordsLoad) {
    Records db(path.c_str());
    fill_database(db);
    ASSERT_EQ(db.save(0), 0);
    std::string bytes = read_file_bytes(path);
    // One byte inside the last record: its entry checksum and the file's fail.
    bytes[bytes.size() - 12] ^= 0x01;
    write_file_bytes(path, bytes);

    Records back(path.c_str());
    ASSERT_TRUE(back.load(0, 1, nullptr, 0));
    EXPECT_EQ(back.lakes.count + back.teams.count + back.names.count + back.fish.count +
                  back.races.count + (back.headerVersion ? 1 : 0),
              7);
    EXPECT_EQ(back.modified, 1); // the next save writes a whole file
    std::string aside;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("records_damaged_", 0) == 0) aside = e.path();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(read_file_bytes(aside), bytes);

    // With a complete temporary file beside it, that one is taken.
    Records fresh(temp.c_str());
    // Saving straight to the temporary name produces what a save cut before its rename can leave:
    // a whole file under ~records.dat. Load prefers it to the damaged file and moves it into
    // place.
    fill_database(fresh);
    ASSERT_EQ(fresh.save(0), 0);
    Records again(path.c_str());
    ASSERT_TRUE(again.load(0, 1, nullptr, 0));
    EXPECT_EQ(again.fish.count, 2);
    EXPECT_EQ(again.modified, 0);
    EXPECT_EQ(datafile_verify_checksum(path.c_str()), 0);
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(RecordsFile, ASaveCutAfterItsTemporaryFileIsFinishedByTheNextLoad) {
    Records cut(temp.c_str());
    fill_database(cut);
    ASSERT_EQ(cut.save(0), 0);
    // With no records.dat the temporary file is the sole copy of the data. Deleting it as a
    // leftover, as load does with a partial one beside a whole records.dat, would lose everything.
    ASSERT_FALSE(fs::exists(path));
    Records back(path.c_str());
    ASSERT_TRUE(back.load(0, 1, nullptr, 0));
    EXPECT_EQ(back.fish.count, 2);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(temp));

    // No file at all: nothing loads.
    Records none((dir + "/none.dat").c_str());
    EXPECT_FALSE(none.load(0, 1, nullptr, 0));
}

namespace {

// A database whose final rename fails.
class RenameFails : public Records {
public:
    using Records::Records;

protected:
    // Save calls this as its last step, when the new file is fully written, so a failure here
    // leaves a finished temporary file that save itself has to remove.
    int replaceFile(const char*, const char*) override { return -1; }
};

} // namespace

TEST_F(RecordsFile, FailedSavesLeaveTheOldFileAndReportTheFailure) {
    {
        Records old(path.c_str());
        fill_database(old);
        ASSERT_EQ(old.save(0), 0);
    }
    const std::string before = read_file_bytes(path);
    // These hold after a failed save, whatever the stage: the old file is the same byte for byte,
    // the failure is noted, and modified is still 1. Were it 0, the next save would skip the
    // database and the changes would never be written.
    auto check = [&](Records& db, const char* stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(read_file_bytes(path), before);
        EXPECT_EQ(db.saveFailed, 1);
        EXPECT_EQ(db.modified, 1); // the next save tries again
        EXPECT_FALSE(fs::exists(temp) && fs::is_regular_file(temp));
    };

    { // create: the folder of the file is gone
        const std::string gone = dir + "/gone";
        Records db((gone + "/records.dat").c_str());
        fill_database(db);
        EXPECT_EQ(db.save(0), -1);
        check(db, "create");
        // and the retry after the failure is written
        fs::create_directory(gone);
        EXPECT_EQ(db.save(0), 0);
        EXPECT_EQ(db.saveFailed, 0);
        fs::remove_all(gone);
    }
    { // write: a file-size limit refuses bytes, as a full disk would
        Records db(path.c_str());
        fill_database(db);
        for (int i = 0; i < 200; ++i)
            db.fish.append(fixture_fish(5, 100 + i, 0, 0).release());
        struct rlimit old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Crossing the limit raises SIGXFSZ, whose default action ends the process. Ignored, it
        // lets the write return an error that save can handle.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered: a process without privileges can raise it again up to
        // the hard limit, but could not undo a lowered hard limit.
        small.rlim_cur = 2000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        int result = db.save(0);
        // The limit holds for the whole process, so it is put back before the checks below print
        // or write anything.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(result, -1);
        check(db, "write");
    }
    { // rename
        RenameFails db(path.c_str());
        fill_database(db);
        EXPECT_EQ(db.save(0), -1);
        check(db, "rename");
    }
    EXPECT_EQ(filesIn(dir), 1u);
}

TEST_F(RecordsFile, AFolderOrAnOversizedFileIsLoggedAndTheOversizedOneKeptAside) {
    debug_log_init_paths();
    fs::create_directory(path);
    Records folder(path.c_str());
    EXPECT_FALSE(folder.load(0, 1, nullptr, 0));
    EXPECT_NE(read_file_bytes(g_logPath).find("Records file refused, not a regular file: " + path +
                                              "\r\n"),
              std::string::npos)
        << read_file_bytes(g_logPath);
    fs::remove(path);

    // Over the cap: not read, and moved aside so no save overwrites it.
    {
        std::ofstream big(path, std::ios::binary);
        big << "big";
    }
    // One byte over the cap. Growing the file this way spares the test from writing all of its
    // content.
    fs::resize_file(path, RECORDS_MAX_FILE_SIZE + 1);
    Records oversized(path.c_str());
    EXPECT_FALSE(oversized.load(0, 1, nullptr, 0));
    const std::string log = read_file_bytes(g_logPath);
    EXPECT_NE(log.find("Records file refused, over " + std::to_string(RECORDS_MAX_FILE_SIZE) +
                       " bytes: " + path + ", kept as " + dir + "/records_too_big_"),
              std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(path));
    std::string aside;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("records_too_big_", 0) == 0) aside = e.path();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(fs::file_size(aside), static_cast<uintmax_t>(RECORDS_MAX_FILE_SIZE + 1));
}

TEST_F(RecordsFile, SavesUseNamesOfTheirOwnAndALeftOverTildeFileGoesAtTheNextLoad) {
    debug_log_init_paths();
    Records db(path.c_str());
    fill_database(db);
    ASSERT_EQ(db.save(0), 0);
    // An older version's cut save: a partial "~records.dat" beside a whole file.
    write_file_bytes(temp, "half a records file");
    Records back(path.c_str());
    ASSERT_TRUE(back.load(0, 1, nullptr, 0));
    EXPECT_EQ(back.fish.count, 2);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_NE(read_file_bytes(g_logPath).find(
                  "Removed the temporary file of an interrupted save: " + temp),
              std::string::npos);
    // A save interrupted before its rename leaves only a name that the
    // start-up clean-up knows.
    pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        struct Cut : Records {
            using Records::Records;
            // The process ends at the point where the finished file would be renamed. _exit runs
            // no destructors, so neither save nor the child's copy of the temporary home cleans
            // anything up.
            int replaceFile(const char*, const char*) override { _exit(0); }
        };
        Cut c(path.c_str());
        fill_database(c);
        c.save(0);
        // Reached only if save returns without calling replaceFile. The child must not run on into
        // the rest of the test.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != fs::path(path)) left.push_back(e.path().filename().string());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(is_atomic_temp_name(left[0])) << left[0];
    EXPECT_EQ(remove_stale_temp_files(dir), 1);
    EXPECT_EQ(filesIn(dir), 1u);
}

TEST_F(RecordsFile, AStaleTemporaryLinkIsReplacedNotFollowed) {
    const std::string victim = home.path + "/victim.txt";
    write_file_bytes(victim, "keep me");
    // A save that opened ~records.dat for writing would follow the link and overwrite the file it
    // points to.
    fs::create_symlink(victim, temp);
    Records db(path.c_str());
    fill_database(db);
    ASSERT_EQ(db.save(0), 0);
    EXPECT_EQ(read_file_bytes(victim), "keep me");
    // symlink_status looks at the link itself. A plain exists on the path would follow it and
    // report on victim.txt instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_EQ(datafile_verify_checksum(path.c_str()), 0);
}

TEST_F(RecordsFile, ATotalOfZeroOrBelowKeepsTheProgressInItsRange) {
    // The file holds 8 records. Dividing by 0 or by a negative total, or 8 by 1, could put the
    // progress outside 2 to 4. The total serves the progress alone, and both fish load whatever it
    // says.
    for (int32_t total : {0, -5, 1}) {
        SCOPED_TRACE(total);
        Records db(path.c_str());
        fill_database(db);
        ASSERT_EQ(db.save(0), 0);
        std::vector<FileEntry> entries = read_entries(path);
        entries[0].data = total_of(total);
        write_entries(path, entries);
        Records back(path.c_str());
        ThreadTask task(nullptr);
        ASSERT_TRUE(back.load(2.0, 4.0, &task, 0));
        EXPECT_DOUBLE_EQ(task.progress.load(), 4.0);
        EXPECT_EQ(back.fish.count, 2);
    }
}

// A database whose first fish is stored in the old record format.
void write_old_format_database(const std::string& path) {
    Records db(path.c_str());
    fill_database(db);
    ASSERT_EQ(db.save(0), 0);
    std::vector<FileEntry> entries = read_entries(path);
    for (FileEntry& e : entries)
        if (e.name == " " && e.data[0] == '5') {
            // Byte 1 of a record is its format version, here set to 1. The record's own check has
            // to be made again after that, or load would drop the fish as damaged instead of
            // treating it as old.
            e.data = fixture_rechecked(fixture_fish(5, 1200, 0, 0).release(),
                                       [](Bytes& r) { r[1] = 1; });
            break;
        }
    write_entries(path, entries);
}

TEST_F(RecordsFile, OldFormatRecordsAreWrittenAsTextKeptAsideAndCleared) {
    text_table_create();
    write_old_format_database(path);
    const std::string written = read_file_bytes(path);
    Records back(path.c_str());
    ASSERT_TRUE(back.load(0, 1, nullptr, 1));
    EXPECT_EQ(back.oldRecordsCleared, 1);
    // One old fish is enough to empty the whole fish list, the fish in the current format with it.
    // The copy of the file and the two texts are what remains of them.
    EXPECT_EQ(back.fish.count, 0);
    EXPECT_EQ(read_file_bytes(dir + "/records_old_format.dat"), written);
    ASSERT_EQ(back.exportPathFinnish, dir + "/Ennatykset_v0.75.txt");
    ASSERT_EQ(back.exportPathEnglish, dir + "/Records_v0.75.txt");
    const std::string finnish = read_file_bytes(back.exportPathFinnish);
    const std::string english = read_file_bytes(back.exportPathEnglish);
    EXPECT_NE(finnish.find("Saarij\xc3\xa4rvi"), std::string::npos);
    EXPECT_NE(english.find("Records by location: Iso lampi\r\n"), std::string::npos);
    EXPECT_NE(english.find("\t1200 g\tIso lampi\t"), std::string::npos);
    // The cleared database was saved: a second load finds nothing old.
    Records again(path.c_str());
    ASSERT_TRUE(again.load(0, 1, nullptr, 1));
    EXPECT_EQ(again.oldRecordsCleared, 0);
    EXPECT_EQ(again.fish.count, 0);
    text_table_free();
}

TEST_F(RecordsFile, OldFormatRecordsAreNotClearedWithoutTheirTextExport) {
    write_old_format_database(path);
    // A folder where the English text should go: that export fails.
    fs::create_directories(dir + "/Records_v0.75.txt");
    Records back(path.c_str());
    ASSERT_TRUE(back.load(0, 1, nullptr, 1));
    // Both exports have to succeed before anything is cleared. With one failed, the old fish stays
    // in memory and in the file, so a later load meets it again.
    EXPECT_EQ(back.lowestVersion, 1);
    EXPECT_EQ(back.oldRecordsCleared, 0);
    EXPECT_EQ(back.fish.count, 2);
    const std::string written = read_file_bytes(path);
    EXPECT_EQ(read_file_bytes(dir + "/records_old_format.dat"), written);
    // The file is not rewritten, and a second load keeps the one copy.
    Records again(path.c_str());
    ASSERT_TRUE(again.load(0, 1, nullptr, 1));
    EXPECT_EQ(again.lowestVersion, 1);
    EXPECT_EQ(read_file_bytes(path), written);
    EXPECT_EQ(filesIn(dir), 4u); // records.dat, the copy and the two exports
}

TEST_F(RecordsFile, LakesDifferingOnlyInCaseBecomeOneAtTheLoadWithRepairs) {
    Records db(path.c_str());
    db.lakes.append(fixture_lake(0, "Iso \x84ij\x84").release());
    db.lakes.append(fixture_lake(1, "Other").release());
    // 0x84 and 0x8E are the small and the capital ä, so a comparison without case has to know
    // letters outside ASCII. Lake 0 and the two lakes with id 2 are one lake, and the four entries
    // become two.
    db.lakes.append(fixture_lake(2, "ISO \x8eIJ\x8e").release());
    db.lakes.append(fixture_lake(2, "iso \x84ij\x84").release()); // the same id twice
    db.fish.append(fixture_fish(5, 1200, 2, 0).release());
    db.races.append(fixture_race(2, 0, 1800, 3000).release());
    db.names.append(fixture_name(0, "Pekka", 0).release());
    db.modified = 1;
    ASSERT_EQ(db.save(0), 0);

    Records back(path.c_str());
    ASSERT_TRUE(back.load(0, 1, nullptr, 1));
    ASSERT_EQ(back.lakes.count, 2);
    EXPECT_EQ(static_cast<LakeEntry*>(back.lakes.itemAt(0))->id, 0);
    EXPECT_EQ(static_cast<FishEntry*>(back.fish.itemAt(0))->lake, 0);
    EXPECT_EQ(static_cast<RaceEntry*>(back.races.itemAt(0))->lake, 0);
    EXPECT_EQ(back.modified, 0); // saved at once
    Records reread(path.c_str());
    ASSERT_TRUE(reread.load(0, 1, nullptr, 0));
    EXPECT_EQ(reread.lakes.count, 2);
}

TEST(RecordsRepairs, VersionRangesAndTheTwoLakeRules) {
    struct FishCase {
        const char* name;
        float gameVersion, lakeVersion;
        const char* lake;
        int32_t species, hole;
        bool removed;
    };
    // The kept rows show what each rule depends on: the kiiski goes at hole -1 but stays at hole 4
    // or with lake version 0.45, and the rautu goes at game version 0.40 but stays at 0.42 or as
    // another species. Lake names are matched without regard to case, the capital Ä included.
    const FishCase fishCases[] = {
        {"0.79 range", 0.7920f, 0.4f, "Any", 5, 3, true},
        {"just below the 0.79 range", 0.7899f, 0.4f, "Any", 5, 3, false},
        {"0.675", 0.675f, 0.4f, "Any", 5, 3, true},
        {"big kiiski", 0.243f, 0.40f, "SAARIJ\x8eRVI", 2, -1, true},
        {"kiiski from a hole", 0.243f, 0.40f, "Saarij\x84rvi", 2, 4, false},
        {"kiiski of a newer lake", 0.243f, 0.45f, "Saarij\x84rvi", 2, -1, false},
        {"niemisjarvi rautu", 0.40f, 0.30f, "niemisj\x84rvet", 7, 3, true},
        {"rautu of a newer game", 0.42f, 0.30f, "Niemisj\x84rvet", 7, 3, false},
        {"another species", 0.40f, 0.30f, "Niemisj\x84rvet", 6, 3, false},
        {"plain", 1.9f, 0.4f, "Niemisj\x84rvet", 7, 3, false},
    };
    for (const FishCase& c : fishCases) {
        SCOPED_TRACE(c.name);
        Records db("unused.dat");
        db.lakes.append(fixture_lake(0, c.lake).release());
        auto f = fixture_fish(c.species, 1000, 0, 0);
        f->gameVersion = c.gameVersion;
        f->lakeVersion = c.lakeVersion;
        f->holeIndex = c.hole;
        db.fish.append(f.release());
        db.modified = 0;
        EXPECT_EQ(db.applyFixups(), c.removed);
        EXPECT_EQ(db.fish.count, c.removed ? 0 : 1);
        EXPECT_EQ(db.modified, c.removed ? 1 : 0);
    }

    struct RaceCase {
        float version;
        int32_t length, lengthAfter;
        bool removed;
    };
    // Version 0.28 is removed and 0.286 is not, which pins the upper bound closely. At 0.585 a
    // length of 700 becomes 900 while 1800 and 8000 stay, and at 0.60 the 700 is left as it is.
    const RaceCase raceCases[] = {
        {0.28f, 600, 600, true},   {0.286f, 600, 600, false},   {0.792f, 600, 600, true},
        {0.585f, 700, 900, false}, {0.585f, 1800, 1800, false}, {0.585f, 8000, 8000, false},
        {0.60f, 700, 700, false},  {0.675f, 600, 600, true},
    };
    for (const RaceCase& c : raceCases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.length);
        Records db("unused.dat");
        auto r = fixture_race(0, 0, c.length, 3000);
        r->gameVersion = c.version;
        db.races.append(r.release());
        db.applyFixups();
        ASSERT_EQ(db.races.count, c.removed ? 0 : 1);
        if (!c.removed) {
            EXPECT_EQ(static_cast<RaceEntry*>(db.races.itemAt(0))->gameLength, c.lengthAfter);
        }
    }
}

TEST(RecordsGameKey, KeysExpireFromFourOClockTheNextDayAndAlwaysAfterTwoDays) {
    struct Case {
        const char* name;
        RecordDateTime caught;
        DateTime load;
        int32_t key;
        bool cleared;
    };
    // A key lasts through the night after the catch. Days are compared by the calendar: 31 January
    // to 1 February is one day apart and keeps the key, but 31 January to 1 March does not,
    // although both go from a 31st to a 1st. A catch dated after the load day keeps its key too.
    const Case cases[] = {
        {"same day", {10, 1, 2026, 20, 0}, {10, 1, 2026, 23, 0, 0}, 55, false},
        {"next day 03:59", {10, 1, 2026, 20, 0}, {11, 1, 2026, 3, 59, 0}, 55, false},
        {"next day 04:00", {10, 1, 2026, 20, 0}, {11, 1, 2026, 4, 0, 0}, 55, true},
        {"two days, at night", {10, 1, 2026, 20, 0}, {12, 1, 2026, 1, 0, 0}, 55, true},
        {"across a month at night", {31, 1, 2026, 20, 0}, {1, 2, 2026, 2, 0, 0}, 55, false},
        {"across a year at night", {31, 12, 2025, 20, 0}, {1, 1, 2026, 2, 0, 0}, 55, false},
        {"two months", {31, 1, 2026, 20, 0}, {1, 3, 2026, 2, 0, 0}, 55, true},
        {"no key", {10, 1, 2026, 20, 0}, {20, 1, 2026, 12, 0, 0}, GAME_KEY_DEFAULT, false},
        {"caught after the load day", {12, 1, 2026, 20, 0}, {11, 1, 2026, 12, 0, 0}, 55, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records db("unused.dat");
        db.loadDay = c.load;
        FishEntry f;
        f.realDate = c.caught;
        f.gameKey = c.key;
        db.expireGameKey(&f);
        EXPECT_EQ(f.gameKey, c.cleared ? 0 : c.key);
        EXPECT_EQ(db.modified, c.cleared ? 1 : 0);
    }
}

TEST_F(RecordsFile, DailyRecordsCarryTheirDayAndMagicWord) {
    std::string dailyPath = dir + "/HostDailyRecords_1.dat";
    DailyRecords db;
    EXPECT_EQ(db.filePath, daily_records_path(1)); // never records.dat
    db.setFilePath(dailyPath.c_str());
    fill_database(db);
    db.year = 2026;
    db.month = 12;
    db.day = 27;
    ASSERT_EQ(db.save(0), 0);
    std::vector<FileEntry> entries = read_entries(dailyPath);
    ASSERT_EQ(entries[0].name, "DailyTotal");
    ASSERT_EQ(entries[0].data.size(), 32u);
    const uint8_t* d = entries[0].data.data();
    EXPECT_EQ(load_le32(d), 9u);
    EXPECT_EQ(load_le32(d + 4), 0xA1B20001u);
    EXPECT_EQ(load_le32(d + 8), 2026u);
    EXPECT_EQ(load_le32(d + 12), 12u);
    EXPECT_EQ(load_le32(d + 16), 27u);
    EXPECT_EQ(load_le32(d + 28), 0xFFFFFFFFu);
    // Daily records use the same tags with bit 0x40 set: '1' is 0x31 and becomes 0x71. A Records
    // reading such a file therefore takes none of them as its own.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_TRUE(entries[i].data[0] & 0x40);

    DailyRecords back;
    back.setFilePath(dailyPath.c_str());
    ASSERT_TRUE(back.load(0, 1, nullptr, 0));
    EXPECT_EQ(back.fish.count, 2);
    EXPECT_EQ(back.day, 27);
    // records.dat does not take daily records, nor the daily records a records.dat.
    Records plain(dailyPath.c_str());
    ASSERT_TRUE(plain.load(0, 1, nullptr, 0));
    EXPECT_EQ(plain.fish.count, 0);

    // A wrong magic word empties the database.
    entries[0].data[4] ^= 1;
    write_entries(dailyPath, entries);
    DailyRecords wrong;
    wrong.setFilePath(dailyPath.c_str());
    EXPECT_FALSE(wrong.load(0, 1, nullptr, 0));
    EXPECT_EQ(wrong.fish.count, 0);
    EXPECT_EQ(daily_records_path(0), home.root() + "/static/HostDailyRecords_0.dat");
}

TEST_F(RecordsFile, FirstRunCopiesTheInstalledRecordsAndLeavesThemInPlace) {
    std::string install = home.path + "/install";
    fs::create_directories(install + "/static");
    set_installation_folder(install.c_str());
    // Content paths that were looked up are cached. The cache is cleared after each change to the
    // installation, or the next call could answer from the earlier state.
    content_path_cache_clear();
    EXPECT_FALSE(records_first_run_move()); // nothing installed

    Records installed((install + "/static/records.dat").c_str());
    fill_database(installed);
    ASSERT_EQ(installed.save(0), 0);
    content_path_cache_clear();
    EXPECT_TRUE(records_first_run_move());
    EXPECT_EQ(read_file_bytes(path), read_file_bytes(install + "/static/records.dat"));
    // A data folder that has its file keeps it.
    write_file_bytes(path, "mine");
    EXPECT_FALSE(records_first_run_move());
    EXPECT_EQ(read_file_bytes(path), "mine");
    set_installation_folder(nullptr);
    content_path_cache_clear();
}

TEST_F(RecordsFile, FirstRunCopyWorksFromAReadOnlyInstallationOnAnotherFileSystem) {
    // /dev/shm is a file system of its own beside the temporary home, where a
    // rename could not carry the file over.
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : home.path;
    std::string pattern = base + "/pv2_records_install_XXXXXX";
    // mkdtemp puts its unique letters into the string it is given, so install is copied from
    // pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string install = pattern;
    fs::create_directories(install + "/static");
    {
        Records installed((install + "/static/records.dat").c_str());
        fill_database(installed);
        ASSERT_EQ(installed.save(0), 0);
    }
    const std::string shipped = read_file_bytes(install + "/static/records.dat");
    // The write permissions go once the file is made. A folder without them lets no entry be
    // created, renamed or deleted by an ordinary user, so the file can be copied out but not
    // moved.
    fs::permissions(install + "/static/records.dat",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(install + "/static", fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
    set_installation_folder(install.c_str());
    content_path_cache_clear();

    EXPECT_TRUE(records_first_run_move());
    EXPECT_EQ(read_file_bytes(path), shipped);
    EXPECT_EQ(read_file_bytes(install + "/static/records.dat"), shipped); // left in place
    Records copied(path.c_str());
    EXPECT_TRUE(copied.load(0, 1, nullptr, 0));

    set_installation_folder(nullptr);
    content_path_cache_clear();
    // Deleting the file needs write permission on its folder, so that is given back first. The
    // error code keeps a failed clean-up from throwing.
    fs::permissions(install + "/static", fs::perms::owner_all);
    std::error_code ec;
    fs::remove_all(install, ec);
}

TEST_F(RecordsFile, WriteProtectionIsSeenWhenNoFileCanBeWritten) {
    Records db(path.c_str());
    EXPECT_FALSE(db.isWriteProtected());
    EXPECT_EQ(filesIn(dir), 0u); // the test file is gone again
    Records nowhere((dir + "/missing/records.dat").c_str());
    EXPECT_TRUE(nowhere.isWriteProtected());
}

TEST_F(RecordsFile, LongPathsAreKeptWhole) {
    std::string deep = dir;
    // Each round adds 24 characters, so the folder path ends between 300 and 323 characters. That
    // is too long for a fixed buffer of 260 bytes, while each single folder name stays short
    // enough for the file system.
    while (deep.size() < 300)
        deep += "/folder_with_a_long_name";
    fs::create_directories(deep);
    std::string longPath = deep + "/records.dat";
    Records db(longPath.c_str());
    EXPECT_EQ(db.filePath, longPath);
    EXPECT_EQ(db.tempPath, deep + "/~records.dat");
    fill_database(db);
    ASSERT_EQ(db.save(0), 0);
    EXPECT_TRUE(fs::exists(longPath));
}
