#pragma once
// The records database: every catch and competition of the local players,
// in memory as lists of entries (record_entry.h) and on disk as records.dat
// in the static folder.
//
// records.dat is a tagged data file (core/data_file.h) holding:
//   "Total"  int32: the number of entries of the stored lists plus one for
//            the header (team competitions are counted though not written)
//   " "      one entry per record, the record of record_entry.h as its data
// The records follow one another in a shuffled order: for each one a list
// (header, fish, races, team races, names, teams, lakes) is drawn at random
// and the first list from there on that still has records gives its next
// one. The reader does not depend on the order.
//
// A host's daily records file has the same form with "DailyTotal" (32 bytes:
// count, 0xA1B20001, year, month, day of its day, three -1) in place of
// "Total", and every record's tag with the bit 0x40 set.
//
// Saves go to a temporary file of their own in the same folder (the atomic
// save's unique name), are synced and renamed over the old file: a failed
// save leaves the old file as it was and sets saveFailed. Older versions
// saved through "~" + the file name: a load finishes such a save that was
// cut off after that file was complete, and removes the "~" file.

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/list.h"
#include "core/system.h"
#include "records/record_entry.h"

class ThreadTask;
struct RecordsExportText;
struct ExportDescription;
class Game;
class lake;
class pussi;
class human;
struct RaceResultsSource;

constexpr int32_t RECORDS_VERSION_LOWEST_START = 99999999;
// The largest records file read; a full database is a few megabytes.
constexpr int64_t RECORDS_MAX_FILE_SIZE = 64ll * 1024 * 1024;
constexpr uint32_t DAILY_RECORDS_MAGIC = 0xA1B20001u;
constexpr int32_t DAILY_TOTAL_SIZE = 32;
// The length of a best list.
constexpr int32_t RECORDS_BEST_LIST = 20;

class Records {
public:
    // Empty lists and a header with fresh identities; the file is the static
    // folder's "/records.dat".
    Records();
    // The same on another file (the static folder is not touched).
    explicit Records(const char* path);
    // Deletes every entry of every list.
    virtual ~Records();
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    // Reads the file, advancing the task's progress (when given) from
    // progressFrom to progressTo. withFixups runs the one-time repairs.
    // False when nothing could be read.
    virtual bool load(double progressFrom, double progressTo, ThreadTask* task, int withFixups);
    // Builds one entry from one stored record; 0.
    virtual int addRecord(const uint8_t* record, size_t size);
    // 0 when saved or nothing to save, -1 when the save failed. The low
    // byte of prune runs pruneToBestLists first.
    virtual int save(int prune);
    // Takes in the fish and competitions of source that this database does
    // not have, with their names and lakes; the taken entries move over and
    // carry the new mark. With replaceByKey the entries of the game key of
    // source's first fish are removed first. The sink's progress goes from
    // progressStart to 1. A description maps the exporter's profile ids to
    // local ones (unmapped ids become 0). False, taking nothing, when source
    // read no header, either side holds record versions other than 2, or
    // either holds team entries.
    virtual bool merge(Records* source, int replaceByKey, double progressStart = 0.0,
                       ThreadTask* sink = nullptr, const ExportDescription* description = nullptr);

    void setFilePath(const char* path);
    void clear();
    bool isWriteProtected();

    // Repairs of the load.
    bool applyFixups();
    bool fixFishEntry(FishEntry* fish);
    bool mergeDuplicateLakes();
    void expireGameKey(FishEntry* fish);

    // ---- queries, ids and results (records_queries.cpp)
    NameEntry* findName(int32_t nameId);
    LakeEntry* findLake(int32_t lakeId);
    int32_t findOrAddName(const char* name, int32_t profileId, int add);
    int32_t findOrAddLake(const char* name);
    int32_t newUniqueNameKey();
    bool renamePlayer(int32_t nameId, const char* text);
    void collectFish(List* out, int32_t lakeId, int32_t species);
    int32_t countNewEntries(int32_t lakeId, int32_t species, int32_t gameLength);

    // A finished game's catches and competition of one participant; 0.
    int addRaceResults(Game* game, lake* lk, pussi* bag, human* h, int32_t profileId,
                       uint8_t noCompetition, int32_t gameKey, const char* name);
    // The same from the game's values gathered beforehand.
    int addRaceResults(const RaceResultsSource& source, int32_t profileId, uint8_t noCompetition,
                       int32_t gameKey, const char* name);
    // The place 1..20 of a just-landed fish among the current lake's records
    // and this game's catches, or -1 (no game, no records kept, or not in
    // the best 20).
    int32_t rankNewCatch(int32_t species, int32_t weight);
    int32_t rankNewCatch(const char* lakeName, int32_t species, int32_t weight);
    void sortFish();
    void removeEntriesByKey(int32_t gameKey);
    int32_t mergeLakes(int32_t keptId, int32_t droppedId);
    void pruneToBestLists();

    // ---- the text export (records_export.cpp)
    // Writes the whole text file in a language (0 Finnish, 1 English); false,
    // leaving any old file as it was, when it cannot be written.
    bool exportText(const char* path, int language);
    std::string exportTextOf(int language);
    void exportFishLine(RecordsExportText& out, FishEntry* fish);
    void exportRaceLine(RecordsExportText& out, RaceEntry* race);
    // "?" for a missing name entry; the name with "(Guest)" when no local
    // profile owns it.
    std::string exportPlayerName(int32_t nameId, const RecordsExportText& out);
    // Empty for a missing lake entry.
    std::string exportLakeName(int32_t lakeId);

    // Paths (kept whole).
    std::string filePath;
    std::string tempPath; // "~" + the file name: an older version's save
    std::string exportPathFinnish;
    std::string exportPathEnglish;

    RecordHeaderEntry header;
    List fish;
    List races;
    List teamRaces;
    List names;
    List teams;
    List lakes;
    List currentGameCatches; // this game's landed fish; never stored

    int32_t lowestVersion = RECORDS_VERSION_LOWEST_START;
    int32_t highestVersion = 0;
    int32_t headerVersion = 0;
    uint8_t modified = 0;
    // Written by the thread that saves (the results), read by the frames.
    std::atomic<uint8_t> saveFailed{0};
    uint8_t oldRecordsCleared = 0;
    DateTime loadDay{};

protected:
    // The tagged data file's first entry and the records' extra tag bits.
    virtual std::vector<uint8_t> totalEntry(int32_t count, const char** name);
    virtual uint8_t extraTagBits() const { return 0; }
    // Reads every entry of the file; false when it cannot be opened.
    bool readFile(double progressFrom, double progressTo, ThreadTask* task);
    // True when the entry is the file's total entry (taken, not a record).
    virtual bool readTotal(const char* name, const std::vector<uint8_t>& data, double* step,
                           double from, double to);
    // Puts a finished temporary file in place; 0 or -1.
    virtual int replaceFile(const char* temp, const char* path);
    // Adds one record whose tag, without extra bits, is tag.
    void addRecordOfTag(uint8_t tag, const uint8_t* record, size_t size);
    // The steps of a load up to the reading: finishing a cut save and
    // setting a damaged file aside. False when there is no file to read.
    bool prepareFile();
    // Removes an older version's "~" file once it has had its use.
    void dropLeftOverTemp();
    // The repairs and the duplicate-lake merge; true when they changed anything.
    bool runRepairs();

    bool salvage_ = false; // reading a damaged file: its own checks decide per record

private:
    // The stored fish's weights by lake and species, ascending, so that a
    // new catch is ranked without walking the whole database. Rebuilt when
    // the fish list's membership changed or a merge moved fish to another
    // lake.
    const std::vector<int32_t>* rankGroup(int32_t lakeId, int32_t species);
    std::unordered_map<int64_t, std::vector<int32_t>> rankIndex_;
    uint32_t rankIndexChanges_ = 0;
    bool rankIndexStale_ = true;
};

// A host's records of one day: index 1 the current day, 0 the previous one.
std::string daily_records_path(int index);

// A host's records of one day.
class DailyRecords : public Records {
public:
    // On the current day's file of the static folder.
    DailyRecords();
    explicit DailyRecords(const char* path) : Records(path) {}
    bool load(double progressFrom, double progressTo, ThreadTask* task, int withFixups) override;
    int addRecord(const uint8_t* record, size_t size) override;
    int save(int prune) override;

    int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;

protected:
    std::vector<uint8_t> totalEntry(int32_t count, const char** name) override;
    uint8_t extraTagBits() const override { return RECORD_DAILY_TAG_BIT; }
    bool readTotal(const char* name, const std::vector<uint8_t>& data, double* step, double from,
                   double to) override;

    bool totalSeen_ = false;
};

// The installation's database, and a merged one that waits for the user.
extern Records* records_db;
extern Records* merged_records;
// The database every reader and writer uses: merged_records while it is
// set, else records_db.
Records* active_records();

// When the data folder's records file cannot be read and the installation
// holds "static/records.dat", copies it into the data folder; true when copied.
bool records_first_run_move();
// Removes and deletes every entry of a list.
void records_delete_all(List* list);
// The repair of one competition; false when it changed or marked it.
bool records_fix_race_entry(RaceEntry* race);
// The file name a damaged or old records file is kept under: the path with
// the label and the local date and time put before its extension.
std::string records_aside_path(const std::string& path, const char* label);
// The one copy a file with old-format records is kept as ("records_old_format.dat").
std::string records_old_copy_path(const std::string& path);
