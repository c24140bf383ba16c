// Taking another machine's records in: the merge of two databases, the
// export description and the merge job that checks and merges a received
// records file on a worker thread.
#include "records/records_merge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../core/temp_home.h"
#include "core/dyn_string.h"
#include "core/folders.h"
#include "core/sha1.h"
#include "core/thread_task.h"
#include "record_fixtures.h"
#include "records/records.h"
#include "records/records_lists.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own home folder and cleans up the globals that the merge job works on: the
// current records, the merged copy and the import description. Tests that call Records::merge
// directly leave those globals alone and use databases they own themselves.
class RecordsMerge : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(static_path(""));
        fs::create_directories(data_temp_path(""));
    }
    void TearDown() override {
        // The job is cancelled before anything is deleted, because its worker may still be using
        // the records.
        records_merge_cancel();
        // Both globals can point to the same database, which must then be deleted only once.
        if (merged_records != records_db) delete merged_records;
        merged_records = nullptr;
        delete records_db;
        records_db = nullptr;
        g_recordsLocalProfiles = nullptr;
    }

    // A database saved to path and read back, so it carries its header and
    // the record versions of a real file.
    static std::unique_ptr<Records> saved_and_loaded(const std::string& path,
                                                     void (*fill)(Records&)) {
        {
            // The inner block ends the life of the writing database before the file is read, so
            // what comes back can only stem from the file.
            Records db(path.c_str());
            fill(db);
            // Appending to a list directly bypasses the database, so the change is marked by hand
            // before the save.
            db.modified = 1;
            EXPECT_EQ(db.save(0), 0);
        }
        auto back = std::make_unique<Records>(path.c_str());
        EXPECT_TRUE(back->load(0, 1, nullptr, 0));
        return back;
    }

    // One catch of 900 g by Pekka at Iso lampi. other_records holds the same catch under different
    // ids.
    static void own_records(Records& db) {
        db.lakes.append(fixture_lake(0, "Iso lampi").release());
        db.names.append(fixture_name(0, "Pekka", 0).release());
        db.fish.append(fixture_fish(1, 900, 0, 0).release());
    }

    // Iso lampi and Pekka have ids 3 and 6 here but 0 and 0 in own_records. The shared catch can
    // therefore be recognised only by what the ids stand for, not by the ids themselves.
    static void other_records(Records& db) {
        db.lakes.append(fixture_lake(3, "Iso lampi").release());
        db.lakes.append(fixture_lake(4, "Saarij\x84rvi").release());
        db.names.append(fixture_name(6, "Pekka", 0).release());
        db.names.append(fixture_name(7, "Liisa", 0).release());
        db.fish.append(fixture_fish(1, 900, 3, 6).release()); // the same catch
        db.fish.append(fixture_fish(2, 450, 4, 7).release());
        db.fish.append(fixture_fish(3, 300, 4, 99).release()); // no name entry
        db.races.append(fixture_race(4, 7, 1800, 450).release());
    }

    // Gives an empty string when the file cannot be hashed.
    static std::string sha1_of(const std::string& path) {
        DynString d;
        return file_sha1_hex(path.c_str(), d) ? std::string(d.text) : std::string();
    }

    // Writes another machine's records where the import puts them and
    // describes them; returns the description (owned by the caller).
    static ExportDescription* received(void (*fill)(Records&)) {
        const std::string path = records_merge_received_path();
        // Only the file is wanted, so the loaded database is dropped at once.
        saved_and_loaded(path, fill);
        auto* d = new ExportDescription();
        // The digest has to be taken after the save, since it describes the finished file.
        d->digest = sha1_of(path);
        d->salt = "00ff";
        return d;
    }

    // Steps the job as a frame loop would and returns its final state. After 20000 rounds of at
    // least 1 ms it gives up and returns the state reached so far, so a job that hangs fails the
    // test instead of blocking it.
    static int32_t run_merge_job() {
        // Starts out of range, so a step that reports no progress fails the check below.
        double progress = -1;
        for (int n = 0; n < 20000 && !records_merge_step(&progress); ++n) {
            EXPECT_GE(progress, 0.0);
            EXPECT_LE(progress, 1.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return records_merge_state;
    }

    TempHome home;
};

// Walks the nodes between the two end markers and returns the first match, or null. The entry
// still belongs to the database, so the pointer is good only as long as the entry stays there.
FishEntry* fish_of_species(Records& db, int32_t species) {
    for (ListNode* n = db.fish.head->next; n != db.fish.tail; n = n->next)
        if (static_cast<FishEntry*>(n->item)->species == species)
            return static_cast<FishEntry*>(n->item);
    return nullptr;
}

} // namespace

TEST_F(RecordsMerge, NewEntriesMoveOverWithTheirNamesAndLakesAndDuplicatesStay) {
    auto target = saved_and_loaded(home.path + "/own.dat", own_records);
    auto source = saved_and_loaded(home.path + "/other.dat", other_records);
    // Runs nothing; it only gives the merge a place to report its progress.
    ThreadTask sink(nullptr);
    ASSERT_TRUE(target->merge(source.get(), 0, 0.2, &sink, nullptr));
    // The competitions' half starts at 0.2 + 0.4; there was one.
    EXPECT_DOUBLE_EQ(sink.progress.load(), 0.6);

    EXPECT_EQ(target->fish.count, 2); // the same catch was not taken twice
    EXPECT_EQ(target->races.count, 1);
    // Three fish less the one that moved: an entry that is taken leaves the source list, and one
    // that is refused stays in it.
    EXPECT_EQ(source->fish.count, 2);  // the duplicate and the nameless one stay there
    EXPECT_EQ(source->races.count, 0); // the competition moved
    EXPECT_TRUE(target->modified);

    FishEntry* own = fish_of_species(*target, 1);
    FishEntry* taken = fish_of_species(*target, 2);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(taken, nullptr);
    // Only entries that came in with the merge carry the new flag; the player's own catch does not
    // get it from its duplicate.
    EXPECT_FALSE(own->flags & ENTRY_FLAG_NEW);
    EXPECT_TRUE(taken->flags & ENTRY_FLAG_NEW);
    // The ids 7 and 4 from the source mean nothing in the target, so the moved fish must point to
    // a name and a lake that the target itself holds.
    ASSERT_NE(target->findName(taken->name), nullptr);
    EXPECT_EQ(target->findName(taken->name)->name, "Liisa");
    ASSERT_NE(target->findLake(taken->lake), nullptr);
    EXPECT_EQ(target->findLake(taken->lake)->name, "Saarij\x84rvi");
    auto* race = static_cast<RaceEntry*>(target->races.head->next->item);
    // The fish and the competition shared a player and a lake in the source, and must share one
    // entry of each here too instead of bringing in copies.
    EXPECT_EQ(race->name, taken->name);
    EXPECT_EQ(race->lake, taken->lake);

    // A second merge of the same records takes nothing.
    auto again = saved_and_loaded(home.path + "/other2.dat", other_records);
    // Cleared first, so that the check below shows whether a merge that takes nothing marks the
    // database as changed.
    target->modified = 0;
    ASSERT_TRUE(target->merge(again.get(), 0, 0.0, nullptr, nullptr));
    EXPECT_EQ(target->fish.count, 2);
    EXPECT_EQ(target->races.count, 1);
    EXPECT_FALSE(target->modified);
}

TEST_F(RecordsMerge, RefusedMergesTakeNothing) {
    // Each spoil function breaks one condition on a pair that would otherwise merge, so a refusal
    // can have only that cause.
    struct Case {
        const char* name;
        void (*spoil)(Records& target, Records& source);
    };
    const Case cases[] = {
        {"source read no header", [](Records&, Records& s) { s.headerVersion = 0; }},
        {"old record version in the source", [](Records&, Records& s) { s.lowestVersion = 1; }},
        {"newer record version in the target", [](Records& t, Records&) { t.highestVersion = 3; }},
        {"a team in the source", [](Records&, Records& s) { s.teams.append(fixture_team()); }},
        {"a team competition in the target",
         [](Records& t, Records&) { t.teamRaces.append(new TeamRaceEntry()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both databases are built anew for every case, as the spoiling of one case would
        // otherwise carry over to the next.
        auto target = saved_and_loaded(home.path + "/own.dat", own_records);
        auto source = saved_and_loaded(home.path + "/other.dat", other_records);
        c.spoil(*target, *source);
        EXPECT_FALSE(target->merge(source.get(), 0, 0.0, nullptr, nullptr));
        // The counts are those of own_records and other_records, so a refusal must come before any
        // entry has moved.
        EXPECT_EQ(target->fish.count, 1);
        EXPECT_EQ(source->fish.count, 3);
    }
    // A target that never read a file still takes records in.
    Records fresh((home.path + "/fresh.dat").c_str());
    auto source = saved_and_loaded(home.path + "/other.dat", other_records);
    EXPECT_TRUE(fresh.merge(source.get(), 0, 0.0, nullptr, nullptr));
    // Two of the three fish come over: the 900 g catch is new to an empty target, and the one
    // without a name entry is still left out.
    EXPECT_EQ(fresh.fish.count, 2);
}

TEST_F(RecordsMerge, ReplacingByKeyDropsTheOldEntriesOfThatGame) {
    // The target gets a second fish of species 4 at 1500 g. The source holds a heavier one of the
    // same species, so the weight tells afterwards which of them was kept.
    auto target = saved_and_loaded(home.path + "/own.dat", [](Records& db) {
        own_records(db);
        db.fish.append(fixture_fish(4, 1500, 0, 0).release());
    });
    auto source = saved_and_loaded(home.path + "/other.dat", [](Records& db) {
        db.lakes.append(fixture_lake(0, "Iso lampi").release());
        db.names.append(fixture_name(0, "Pekka", 0).release());
        db.fish.append(fixture_fish(4, 1700, 0, 0).release());
    });
    // A game's key (the load lets old keys expire): the suspended game's
    // catches replace what was kept of the same game.
    fish_of_species(*target, 4)->gameKey = 4444;
    // Both fish now carry the same key, set after the load. The fish of species 1 has a different
    // one.
    fish_of_species(*source, 4)->gameKey = 4444;
    // The second argument asks for replacement by key. The 1500 g fish goes and the 1700 g one
    // comes in, while the species 1 catch stays, which gives two.
    ASSERT_TRUE(target->merge(source.get(), 1, 0.0, nullptr, nullptr));
    ASSERT_EQ(target->fish.count, 2);
    EXPECT_EQ(fish_of_species(*target, 4)->weight(), 1700);
}

TEST_F(RecordsMerge, ExporterProfilesMapToLocalOnesByNameAndLogin) {
    ExportDescription d;
    // The salt goes into the login digests, so it must be set before the cases below compute
    // theirs.
    d.salt = "5a17";
    // Profile 13 has the login of Aino under another name, so only the login can lead to it.
    // Profile 12 has no login, so only its name can.
    const std::vector<RecordsLocalProfile> local = {
        {11, "Pekka", "pekka@example.org"},
        {12, "Liisa", ""},
        {13, "Uusi nimi", "aino@example.org"},
    };
    struct Case {
        ExportProfileItem item;
        int32_t expected;
    };
    // The last case has a digest that belongs to no login here; the matching name is still enough
    // to find profile 11. Without any match the result is 0.
    const Case cases[] = {
        {{101, 0, "Pekka", d.loginDigestOf("pekka@example.org")}, 11}, // name and login
        {{102, 0, "Aino", d.loginDigestOf("aino@example.org")}, 13},   // login alone
        {{103, 0, "Liisa", ""}, 12},                                   // name alone
        {{104, 0, "Ville", d.loginDigestOf("ville@example.org")}, 0},  // nobody
        {{105, 0, "Pekka", "0000000000000000000000000000000000000000"}, 11},
    };
    for (const Case& c : cases)
        d.items.push_back(c.item);
    // Fills in the local id of each item, so it has to run after the items are added and before
    // localProfileId is asked.
    d.mapLocalProfiles(local);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.name);
        EXPECT_EQ(d.localProfileId(c.item.exporterId), c.expected);
    }
    // An id that the description does not list gives 0, the same answer as a listed profile
    // without a local match.
    EXPECT_EQ(d.localProfileId(999), 0);
    // Another export's salt gives another digest for the same login.
    ExportDescription other;
    other.salt = "9c3e";
    EXPECT_NE(other.loginDigestOf("pekka@example.org"), d.loginDigestOf("pekka@example.org"));
    // A SHA-1 written in hex has 40 characters.
    EXPECT_EQ(d.loginDigestOf("pekka@example.org").size(), 40u);
}

TEST_F(RecordsMerge, MergedNamesCarryTheMappedProfileOrNone) {
    auto target = saved_and_loaded(home.path + "/own.dat", own_records);
    // The names carry the profile ids of the exporting machine, 201 and 202, which must not
    // survive the merge.
    auto source = saved_and_loaded(home.path + "/other.dat", [](Records& db) {
        db.lakes.append(fixture_lake(0, "Iso lampi").release());
        db.names.append(fixture_name(0, "Aino", 201).release());
        db.names.append(fixture_name(1, "Ville", 202).release());
        db.fish.append(fixture_fish(5, 600, 0, 0).release());
        db.fish.append(fixture_fish(6, 700, 0, 1).release());
    });
    ExportDescription d;
    // The second number is the local profile. It is given directly here, so mapLocalProfiles is
    // not needed.
    d.items.push_back({201, 13, "Aino", ""});
    d.items.push_back({202, 0, "Ville", ""});
    ASSERT_TRUE(target->merge(source.get(), 0, 0.0, nullptr, &d));
    EXPECT_EQ(target->findName(fish_of_species(*target, 5)->name)->profileId, 13);
    // Ville has no local profile, so the id becomes 0 instead of staying 202, which could belong
    // to someone else on this machine.
    EXPECT_EQ(target->findName(fish_of_species(*target, 6)->name)->profileId, 0);
}

TEST_F(RecordsMerge, DescriptionsReadBackAndEveryShortageFails) {
    ExportDescription d;
    d.digest = std::string(40, 'a');
    d.salt = "0123";
    d.items.push_back({7, 0, "Pekka", std::string(40, 'b')});
    // An item with empty strings must survive the round trip like any other.
    d.items.push_back({8, 0, "", ""});
    const std::vector<uint8_t> bytes = d.serialize();

    ExportDescription back;
    ASSERT_TRUE(export_description_parse(bytes.data(), bytes.size(), &back));
    // The version was not set above, so this is the default of a new description.
    EXPECT_EQ(back.version, 2);
    EXPECT_EQ(back.digest, d.digest);
    EXPECT_EQ(back.salt, d.salt);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].exporterId, 7);
    EXPECT_EQ(back.items[0].name, "Pekka");
    EXPECT_EQ(back.items[0].loginDigest, d.items[0].loginDigest);
    EXPECT_EQ(back.items[1].exporterId, 8);

    // Tries each length from 0 to one byte short of the whole, so a cut inside a number, inside a
    // string or between two items must be noticed.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ExportDescription part;
        EXPECT_FALSE(export_description_parse(bytes.data(), cut, &part)) << cut;
    }
    std::vector<uint8_t> spoilt = bytes;
    spoilt[0] = 3; // an unknown version
    EXPECT_FALSE(export_description_parse(spoilt.data(), spoilt.size(), &back));
    spoilt = bytes;
    // The length follows the four bytes of the version, low byte first, so byte 7 is its highest.
    // With 0x80 there the length of 40 becomes 0x80000028, which is negative as a signed number.
    spoilt[7] = 0x80; // a negative digest length
    EXPECT_FALSE(export_description_parse(spoilt.data(), spoilt.size(), &back));

    // No items at all, and the first version without a salt.
    ExportDescription empty;
    empty.version = 1;
    empty.digest = "x";
    const std::vector<uint8_t> plain = empty.serialize();
    // back has already been filled with two items and a salt, so the parse must also clear what an
    // earlier one left.
    ASSERT_TRUE(export_description_parse(plain.data(), plain.size(), &back));
    EXPECT_EQ(back.version, 1);
    EXPECT_TRUE(back.salt.empty());
    EXPECT_TRUE(back.items.empty());
}

TEST_F(RecordsMerge, TheExportDescribesTheFileAndTheProfilesInIt) {
    // The names refer to profiles 0, 12 and 99, and the local profiles are 12 and 13. Only 12 is
    // in both, so the description gets a single item.
    auto db = saved_and_loaded(home.path + "/own.dat", [](Records& r) {
        own_records(r);
        r.names.append(fixture_name(1, "Liisa", 12).release());
        r.names.append(fixture_name(2, "Gone", 99).release());
    });
    const std::vector<RecordsLocalProfile> local = {{12, "Liisa", "liisa@example.org"},
                                                    {13, "Aino", ""}};
    const std::string path = home.path + "/own.dat";
    ExportDescription a = records_build_export_description(db.get(), path.c_str(), local);
    // The same input a second time shows what differs between exports: each draws a new salt, and
    // so the digest of the same login changes with it.
    ExportDescription b = records_build_export_description(db.get(), path.c_str(), local);
    EXPECT_EQ(a.digest, sha1_of(path));
    ASSERT_EQ(a.items.size(), 1u);
    EXPECT_EQ(a.items[0].exporterId, 12);
    EXPECT_EQ(a.items[0].name, "Liisa");
    EXPECT_EQ(a.items[0].loginDigest, a.loginDigestOf("liisa@example.org"));
    EXPECT_EQ(a.salt.size(), 32u);
    EXPECT_NE(a.salt, b.salt);
    EXPECT_NE(a.items[0].loginDigest, b.items[0].loginDigest);
}

TEST_F(RecordsMerge, TheJobMergesAReceivedFileIntoACopyThatWaitsForTheUser) {
    records_db = saved_and_loaded(static_path("/records.dat"), own_records).release();
    // An entry only in memory goes to the file before the merge reads it.
    records_db->fish.append(fixture_fish(9, 1234, 0, 0).release());
    records_db->modified = 1;
    // The job takes the description over from this global, which is null again once the job has
    // ended.
    records_import_description = received(other_records);

    EXPECT_EQ(run_merge_job(), RECORDS_MERGE_DONE);
    ASSERT_NE(merged_records, nullptr);
    ASSERT_NE(merged_records, records_db);
    EXPECT_EQ(merged_records->filePath, records_merge_result_path());
    // The player's saved catch, the one added in memory and the single new one from the other
    // machine. The duplicate and the nameless fish do not count.
    EXPECT_EQ(merged_records->fish.count, 3);
    EXPECT_NE(fish_of_species(*merged_records, 9), nullptr);
    EXPECT_EQ(records_count_new_entries(&merged_records->fish, -1, -1, -1), 1);
    EXPECT_EQ(records_db->fish.count, 2); // the current records are untouched
    // The received file is used up by the job, so a later import cannot pick it up again.
    EXPECT_FALSE(fs::exists(records_merge_received_path()));
    EXPECT_EQ(records_import_description, nullptr);

    // Accepted and saved, the same records a second time bring nothing new.
    delete records_db;
    records_db = merged_records;
    merged_records = nullptr;
    // The copy still points to the merge result file, so it must get the path of the real records
    // before it is saved.
    records_db->setFilePath(static_path("/records.dat").c_str());
    ASSERT_EQ(records_db->save(0), 0);
    records_import_description = received(other_records);
    EXPECT_EQ(run_merge_job(), RECORDS_MERGE_NOTHING_NEW);
    EXPECT_EQ(merged_records, nullptr);
}

TEST_F(RecordsMerge, TheJobRefusesWhatItCannotTrust) {
    // prepare sets up the received file and the description, and state is the result the job must
    // end with.
    struct Case {
        const char* name;
        void (*prepare)();
        int32_t state;
    };
    const Case cases[] = {
        {"a changed byte",
         [] {
             records_import_description = received(other_records);
             const std::string path = records_merge_received_path();
             std::string bytes = read_file_bytes(path);
             // Flips one bit after the digest was taken, so the file no longer matches its
             // description.
             bytes[bytes.size() / 2] ^= 1;
             write_file_bytes(path, bytes);
         },
         RECORDS_MERGE_FAILED},
        {"no description", [] { delete received(other_records); }, RECORDS_MERGE_UNREADABLE},
        {"not a records file",
         [] {
             write_file_bytes(records_merge_received_path(), "no records here");
             records_import_description = new ExportDescription();
             // The digest fits this file, so the job gets past that check and fails only when it
             // reads the content as records.
             records_import_description->digest = sha1_of(records_merge_received_path());
         },
         RECORDS_MERGE_UNREADABLE},
        {"the current records cannot be saved",
         [] {
             records_import_description = received(other_records);
             // The received file is in order here. The changed records have to be saved first, and
             // that fails because the folder does not exist.
             records_db->setFilePath((static_path("") + "/no folder/records.dat").c_str());
             records_db->modified = 1;
         },
         RECORDS_MERGE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete records_db;
        // Loaded afresh before prepare runs, because the last case changes the path and the
        // changed mark of this very database.
        records_db = saved_and_loaded(static_path("/records.dat"), own_records).release();
        c.prepare();
        EXPECT_EQ(run_merge_job(), c.state);
        EXPECT_EQ(merged_records, nullptr);
        // The received file goes away after a refusal as well, and the player's own records keep
        // their one fish.
        EXPECT_FALSE(fs::exists(records_merge_received_path()));
        EXPECT_EQ(records_db->fish.count, 1);
    }
}

TEST_F(RecordsMerge, ACancelledJobLeavesNothingBehind) {
    records_db = saved_and_loaded(static_path("/records.dat"), own_records).release();
    records_import_description = received(other_records);
    double progress = 0;
    // The first step starts the work and returns false, so the cancel below hits a job that has
    // begun but not yet ended.
    EXPECT_FALSE(records_merge_step(&progress));
    records_merge_cancel();
    EXPECT_EQ(merged_records, nullptr);
    EXPECT_FALSE(fs::exists(records_merge_received_path()));
    EXPECT_EQ(records_import_description, nullptr);
    // A new job starts from the beginning.
    records_import_description = received(other_records);
    // Needs a newly written file and description, as the cancel removed both. Reaching the normal
    // end shows that no state of the cancelled job is left over.
    EXPECT_EQ(run_merge_job(), RECORDS_MERGE_DONE);
}
