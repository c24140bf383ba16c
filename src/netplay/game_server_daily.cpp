// The host's daily records: yesterday's and today's tables, loaded by a
// worker thread when the host starts, turned over when the day changes, and
// the heaviest catches of a day for the web site.

#include <algorithm>
#include <cstdio>
#include <thread>

#include "core/system.h"
#include "core/thread_task.h"
#include "netplay/game_server.h"
#include "records/record_entry.h"
#include "records/records.h"

namespace {

// Keeps two daily tables, slot 0 for the earlier day and slot 1 for the current one, and turns
// their heaviest fish into rows. A worker fills both slots, and the other methods touch them only
// once its done flag is set. Rotation then moves slot 1 and its file to slot 0 and starts an empty
// table under the new date. Row building reads the slot asked for and refuses while a save is
// running.
int32_t day_number(int32_t year, int32_t month, int32_t day) {
    return year * 100000 + month * 100 + day;
}

} // namespace

int32_t GameServer::dailyRecordsLoader(ThreadTask* task) {
    GameServer* host = reinterpret_cast<GameServer*>(task->arg(0));
    for (int i = 0; i < 2; ++i) {
        // Each table loads through a local pointer first, so a half-loaded one never sits in its
        // slot.
        auto table = std::make_unique<DailyRecords>(host->dailyPaths_[i].c_str());
        table->load(0.0, 1.0, task, 0);
        host->daily_[i] = std::move(table);
    }
    return 0;
}

bool GameServer::dailyRecordsLoaderDone() const {
    // True as well when no loader exists, so a slot can still be null and callers test the
    // pointer.
    return !dailyLoader_ || dailyLoader_->done.load();
}

DailyRecords* GameServer::dailyTable(int32_t index) const {
    if (index < 0 || index > 1 || !dailyRecordsLoaderDone()) return nullptr;
    return daily_[index].get();
}

void GameServer::rotateDailyRecords() {
    if (!dailyRecordsLoaderDone() || !daily_[1]) return;
    dailyRecords = daily_[1].get();
    const DateTime now = date_time_now();
    DailyRecords* today = daily_[1].get();
    // 7 March 2024 packs to 202400307, so one comparison covers the whole date.
    const int32_t stored = day_number(today->year, today->month, today->day);
    if (stored == day_number(now.year, now.month, now.day)) return;
    auto stamp = [&](DailyRecords* t) {
        t->day = now.day;
        t->month = now.month;
        t->year = now.year;
        t->hour = now.hour;
        t->minute = now.minute;
        t->second = now.second;
    };
    // An all-zero date means the table was never stamped: it takes today's date and keeps its slot
    // and file.
    if (today->year == 0 && today->month == 0 && today->day == 0) {
        stamp(today);
        dailyRecords = today;
        return;
    }
    daily_[0] = std::move(daily_[1]);
    daily_[0]->setFilePath(dailyPaths_[0].c_str());
    // The old file goes first because rename does not replace an existing target on every
    // platform; the rename then frees path 1 for the new table.
    std::remove(dailyPaths_[0].c_str());
    std::rename(dailyPaths_[1].c_str(), dailyPaths_[0].c_str());
    daily_[1] = std::make_unique<DailyRecords>(dailyPaths_[1].c_str());
    stamp(daily_[1].get());
    daily_[1]->modified = 1;
    daily_[1]->save(0);
    dailyRecords = daily_[1].get();
}

bool GameServer::getDailyRecordRows(int32_t index, std::vector<DailyRecordRow>* out,
                                    DailyRecordsDate* date) {
    if (saving.load() || index < 0 || index > 1) return false;
    DailyRecords* table = dailyTable(index);
    if (!table || !out) return false;
    if (date)
        *date = DailyRecordsDate{table->day,  table->month,  table->year,
                                 table->hour, table->minute, table->second};
    std::vector<FishEntry*> fish;
    for (int32_t i = 0; i < table->fish.count; ++i)
        fish.push_back(static_cast<FishEntry*>(table->fish.itemAt(i)));
    std::stable_sort(fish.begin(), fish.end(),
                     [](FishEntry* a, FishEntry* b) { return a->weight() > b->weight(); });
    // The cut comes before the name and lake lookups, so a fish without either shortens the list
    // instead of letting the next one in.
    if (fish.size() > DAILY_RECORD_ROWS) fish.resize(DAILY_RECORD_ROWS);
    for (FishEntry* f : fish) {
        NameEntry* name = table->findName(f->name);
        LakeEntry* lakeEntry = table->findLake(f->lake);
        if (!name || !lakeEntry) continue;
        DailyRecordRow row;
        row.playerName = name->name;
        row.lakeName = lakeEntry->name;
        row.species = f->species;
        row.weight = f->weight();
        RecordDateTime when;
        f->getDate(&when);
        row.day = when.day;
        row.month = when.month;
        row.year = when.year;
        row.hour = when.hour;
        row.minute = when.minute;
        out->push_back(std::move(row));
    }
    return true;
}
