// The host's daily records: loaded by a worker when the host starts, turned
// over when the day changes, and their heaviest catches for the web site.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/folders.h"
#include "core/system.h"
#include "core/thread_task.h"
#include "host_test_support.h"
#include "records/record_entry.h"
#include "records/records.h"

namespace {

// Drives a game server's daily record tables through day turnover, row queries and a failed loader
// start. The constructor's loader finishes asynchronously, so tests that read tables first wait
// for dailyRecordsLoaderDone(). Slot 1 holds today's table and slot 0 yesterday's, and the host's
// dailyRecords pointer must keep following slot 1 after a rotation.
class DailyHost : public GameServer {
public:
    DailyHost() : GameServer(false, true) {}
};

TEST(HostDailyRecords, RotationStampsThenTurnsTheDayOver) {
    HostWorld world;
    DailyHost host;
    ASSERT_TRUE(wait_until([&] { return host.dailyRecordsLoaderDone(); }));
    DailyRecords* fresh = host.dailyTable(1);
    ASSERT_NE(fresh, nullptr);
    // Year 0 marks a table that has no date yet, so the first rotation stamps it in place instead
    // of moving it to yesterday.
    EXPECT_EQ(fresh->year, 0);

    const DateTime now = date_time_now();
    host.rotateDailyRecords();
    EXPECT_EQ(host.dailyTable(1), fresh);
    EXPECT_EQ(fresh->year, now.year);
    EXPECT_EQ(fresh->day, now.day);
    EXPECT_EQ(host.dailyRecords, fresh);
    // Stamping the date alone writes no file; the save further down creates it.
    EXPECT_FALSE(std::filesystem::exists(daily_records_path(1)));

    // The same day again changes nothing.
    host.rotateDailyRecords();
    EXPECT_EQ(host.dailyTable(1), fresh);

    // Today's table from an earlier day: it becomes yesterday's, its file
    // moves to yesterday's name and a new empty file is written for today.
    fresh->year = now.year - 1;
    fresh->modified = 1;
    ASSERT_EQ(fresh->save(0), 0);
    ASSERT_TRUE(std::filesystem::exists(daily_records_path(1)));
    host.rotateDailyRecords();
    // The same object moves from slot 1 to slot 0, so the old pointer stays valid but now means
    // yesterday.
    EXPECT_EQ(host.dailyTable(0), fresh);
    EXPECT_EQ(fresh->filePath, daily_records_path(0));
    ASSERT_NE(host.dailyTable(1), fresh);
    EXPECT_EQ(host.dailyTable(1)->year, now.year);
    EXPECT_TRUE(std::filesystem::exists(daily_records_path(0)));
    EXPECT_TRUE(std::filesystem::exists(daily_records_path(1)));
    EXPECT_EQ(host.dailyRecords, host.dailyTable(1));
}

TEST(HostDailyRecords, RowsAreTheTenHeaviestWithKnownNamesAndLakes) {
    HostWorld world;
    DailyHost host;
    ASSERT_TRUE(wait_until([&] { return host.dailyRecordsLoaderDone(); }));
    DailyRecords* today = host.dailyTable(1);
    ASSERT_NE(today, nullptr);
    const int32_t name = today->findOrAddName("Pilkkijä", 0, 1);
    const int32_t lakeId = today->findOrAddLake("Kuusijärvi");
    for (int i = 0; i < 25; ++i) {
        FishEntry* f = new FishEntry();
        f->species = i % 5;
        // Weights run from 100 to 340 in steps of 10, so the ten heaviest are i = 24 down to 15,
        // or 340 down to 250.
        f->setWeight(100 + 10 * i);
        f->name = name;
        f->lake = lakeId;
        today->fish.append(f);
    }
    std::vector<DailyRecordRow> rows;
    DailyRecordsDate date;
    ASSERT_TRUE(host.getDailyRecordRows(1, &rows, &date));
    ASSERT_EQ(rows.size(), DAILY_RECORD_ROWS);
    EXPECT_EQ(rows.front().weight, 340);
    EXPECT_EQ(rows.back().weight, 250);
    EXPECT_EQ(rows.front().playerName, "Pilkkijä");
    EXPECT_EQ(rows.front().lakeName, "Kuusijärvi");

    std::vector<DailyRecordRow> none;
    EXPECT_FALSE(host.getDailyRecordRows(2, &none));
    // A save in progress makes the query refuse even a filled slot, and a refused call must leave
    // the caller's vector untouched.
    host.saving = 1;
    EXPECT_FALSE(host.getDailyRecordRows(1, &none));
    host.saving = 0;
    EXPECT_TRUE(none.empty());
}

TEST(HostDailyRecords, ALoaderThatCannotStartLeavesNoTablesAndNoWait) {
    HostWorld world;
    thread_task_set_start_failure(true);
    {
        DailyHost host;
        // The failure is needed only while the constructor tries to start the loader.
        thread_task_set_start_failure(false);
        EXPECT_TRUE(host.dailyRecordsLoaderDone());
        EXPECT_EQ(host.dailyTable(1), nullptr);
        // With no tables loaded, rotation must simply return.
        host.rotateDailyRecords();
        std::vector<DailyRecordRow> rows;
        EXPECT_FALSE(host.getDailyRecordRows(1, &rows));
    }
    thread_task_set_start_failure(false);
}

} // namespace
