/*
 * Loads, repairs and saves the fish, race, name, team and lake records in memory, for both the
 * main database and a host's daily file. A load first settles which file to read (prepareFile),
 * then appends the sound records to their lists, then optionally repairs them and saves the
 * result. Records does the work, and DailyRecords changes only the total entry, the tag bit it
 * accepts and the checks after reading. The modified flag ties the steps together: repairs,
 * clearing and expired keys set it, and save does nothing without it.
 */
#include "records/records.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/atomic_file.h"
#include "core/byte_reader.h"
#include "core/charset.h"
#include "core/damaged_data.h"
#include "core/data_file.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/random.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "records/records_lists.h"

Records* records_db = nullptr;
Records* merged_records = nullptr;

// Merged records take precedence for as long as they exist. The result is null when neither
// database has been made, and the caller does not own it.
Records* active_records() {
    return merged_records ? merged_records : records_db;
}

namespace {

// These names tell a total entry from a record. Both readTotal versions compare them exactly, so
// changing one makes files already saved lose their total.
constexpr char TOTAL_NAME[] = "Total";
constexpr char DAILY_TOTAL_NAME[] = "DailyTotal";
constexpr char RECORD_NAME[] = " ";
constexpr int ENTRY_NAME_BUFFER = 40;

// A null task is allowed, so loads without a progress display need no special case.
void set_progress(ThreadTask* task, double value) {
    if (task) task->progress = value;
}

// Folds byte by byte, so the length stays the same. Lake comparison and the duplicate scan both go
// through here and therefore agree on which names are equal.
std::string folded_name(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        c = static_cast<char>(records_fold_letter(static_cast<uint8_t>(c)));
    return folded;
}

bool same_lake_name(const std::string& a, const char* b) {
    return folded_name(a) == folded_name(b);
}

// Tells the player, through the front end, what became of a damaged records file.
void note_damaged_records(const std::string& path, const std::string& keptAs,
                          DamagedOutcome outcome) {
    // keptAs is empty when no copy could be put aside; callers pass it that way on purpose.
    DamagedDataNote note;
    note.file = DamagedFile::Records;
    note.path = path;
    note.keptAs = keptAs;
    note.parts.emplace_back(DamagedPart::Whole, outcome);
    damaged_data_note(note);
}

// A copy of a file under another name; false when it cannot be read or written.
bool copy_file_bytes(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    if (!file_read_all(from.c_str(), RECORDS_MAX_FILE_SIZE, &bytes)) return false;
    return atomic_write_file(to.c_str(), bytes.data(), bytes.size()) == 0;
}

// Draws one of the seven sources with the same chance for each.
int draw_source() {
    // Two draws are joined into a number taken to be below 2^30, then scaled to 0..6. For example
    // r = 536870912 (half the range) gives 3.5, cut to 3. The 64-bit type keeps r * 7 from
    // overflowing, and the cap holds the index inside the seven sources should r ever be larger.
    int64_t r = (static_cast<int64_t>(pv_rand()) << 15) | pv_rand();
    int s = static_cast<int>(r * 7 / (int64_t{1} << 30));
    return s > 6 ? 6 : s;
}

} // namespace

// ---- life cycle

Records::Records() {
    setFilePath(static_path("/records.dat").c_str());
}

Records::Records(const char* path) {
    setFilePath(path);
}

// clear() leaves currentGameCatches alone, so emptying the database does not lose the catches of
// the running game; they have to be deleted separately here.
Records::~Records() {
    clear();
    records_delete_all(&currentGameCatches);
}

// Null counts as an empty path. tempPath is the same name with "~" in front, in the same folder:
// "/a/records.dat" gives "/a/~records.dat". Both slash kinds are searched because paths here are
// built with either.
void Records::setFilePath(const char* path) {
    filePath = path ? path : "";
    size_t slash = filePath.find_last_of("/\\");
    if (slash == std::string::npos)
        tempPath = "~" + filePath;
    else
        tempPath = filePath.substr(0, slash + 1) + "~" + filePath.substr(slash + 1);
}

// The header is not reset, so its identities survive and go into the next save. Setting modified
// makes that save write the emptied database; a load that follows sets the flag anew.
void Records::clear() {
    for (List* list : {&fish, &races, &teamRaces, &names, &teams, &lakes})
        records_delete_all(list);
    lowestVersion = RECORDS_VERSION_LOWEST_START;
    highestVersion = 0;
    headerVersion = 0;
    modified = 1;
}


// The list owns its entries. Each item is nulled once deleted, so list->clear() meets no dangling
// pointers. The walk runs between the head and tail sentinels, which carry no entry.
void records_delete_all(List* list) {
    if (!list) return;
    for (ListNode* n = list->head->next; n != list->tail; n = n->next) {
        delete static_cast<Entry*>(n->item);
        n->item = nullptr;
    }
    list->clear();
}

// Index 1 gives "\HostDailyRecords_1.dat" under the static folder. The buffer has room for any
// int, since the longest needs 34 bytes with its terminator.
std::string daily_records_path(int index) {
    char name[40];
    std::snprintf(name, sizeof name, "%s%d.dat", "\\HostDailyRecords_", index);
    return static_path(name);
}

// Where the extension of a file name starts (its length when it has none).
static size_t extension_start(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    // A dot ahead of the last slash belongs to a folder: "/data.d/records" has no extension, and
    // its full length is returned.
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path.size();
    return dot;
}

// "records.dat" becomes "records_old_format.dat"; without an extension the suffix simply goes at
// the end.
std::string records_old_copy_path(const std::string& path) {
    size_t dot = extension_start(path);
    return path.substr(0, dot) + "_old_format" + path.substr(dot);
}

std::string records_aside_path(const std::string& path, const char* label) {
    return dated_aside_path(path, label);
}

// Existing records are never overwritten. False covers three cases: records already there, none
// installed, or a failed copy.
bool records_first_run_move() {
    std::string target = static_path("/records.dat");
    if (file_exists(target.c_str())) return false;
    std::string installed = resolve_content_path("static/records.dat");
    if (!file_exists(installed.c_str())) return false;
    // A copy: the installation may be read-only or on another file system.
    return copy_file_bytes(installed, target);
}

// Two things must work for a save: writing to the file itself and creating a new file next to it,
// since save() writes a temporary one and swaps it in. Append mode tests the first without
// changing the content. It would create a missing file, hence the existence check before it.
bool Records::isWriteProtected() {
    if (file_exists(filePath.c_str())) {
        FILE* f = file_open(filePath.c_str(), "ab");
        if (!f) return true;
        file_close(f);
    }
    AtomicFile probe;
    if (!probe.open(filePath.c_str())) return true;
    probe.abort();
    return false;
}

// ---- reading

int Records::addRecord(const uint8_t* record, size_t size) {
    // Records with the daily bit are passed over here, and DailyRecords takes only those, so
    // neither database picks up the other's records. Zero is returned even when a record is
    // dropped.
    if (record && size > 0 && (record[0] & RECORD_DAILY_TAG_BIT) == 0)
        addRecordOfTag(record[0], record, size);
    return 0;
}

// The tag comes separately because the daily caller has stripped its bit, while record[0] still
// holds it. An entry made here ends in exactly one list or is deleted.
void Records::addRecordOfTag(uint8_t tag, const uint8_t* record, size_t size) {
    int version = 0;
    bool valid = false;
    if (tag == ENTRY_TAG_HEADER) {
        // Read into a copy, so a damaged header keeps the identities we have.
        RecordHeaderEntry read;
        read.deserialize(record, size, &version);
        valid = read.isValid();
        if (valid) {
            header = read;
            headerVersion = version;
        }
    } else {
        Entry* entry = record_entry_for_tag(tag);
        if (!entry) return;
        entry->deserialize(record, size, &version);
        valid = entry->isValid();
        List* target = nullptr;
        switch (tag) {
        case ENTRY_TAG_LAKE:
            target = &lakes;
            break;
        case ENTRY_TAG_TEAM:
            target = &teams;
            break;
        case ENTRY_TAG_NAME:
            target = &names;
            break;
        case ENTRY_TAG_FISH:
            target = &fish;
            break;
        case ENTRY_TAG_RACE:
            target = &races;
            break;
        // Only team competitions get here, as the header and unknown tags are dealt with above.
        // Their records read back not valid, so the entry is deleted below and nothing from a file
        // reaches teamRaces.
        default:
            target = &teamRaces;
            break;
        }
        if (valid) {
            target->append(entry);
            // Compares against loadDay, which readFile must have set before the first record.
            if (tag == ENTRY_TAG_FISH) expireGameKey(static_cast<FishEntry*>(entry));
        } else {
            delete entry;
        }
    }
    // Only records that read back whole count: a damaged version byte must
    // not make the database look old.
    if (!valid) return;
    // These become the minimum and maximum over all sound records, the header included. A single
    // version 1 record is thus enough for load() to treat the file as old.
    if (version < lowestVersion) lowestVersion = version;
    if (version > highestVersion) highestVersion = version;
}

// True means the entry was the total and must not be read as a record, even if it is too short to
// use. With 200 records and a range of 0.0 to 0.5 the step is 0.0025; a count of zero or less
// gives no step.
bool Records::readTotal(const char* name, const std::vector<uint8_t>& data, double* step,
                        double from, double to) {
    if (std::strcmp(name, TOTAL_NAME) != 0) return false;
    if (data.size() >= 4) {
        int32_t count = static_cast<int32_t>(load_le32(data.data()));
        *step = count > 0 ? (to - from) / count : 0.0;
    }
    return true;
}

// Appends to the lists without clearing them. False means the file could not be used at all;
// damaged single entries do not fail the read.
bool Records::readFile(double from, double to, ThreadTask* task) {
    int64_t size = file_size(filePath.c_str());
    if (size < 0 || size > RECORDS_MAX_FILE_SIZE) return false;
    DataFile file;
    if (!file.openRead(filePath.c_str())) return false;
    if (file.kind() != DATAFILE_KIND_DATAFILE) return false;
    loadDay = date_time_now();
    double step = 0.0;
    double progress = from;
    char name[ENTRY_NAME_BUFFER];
    for (;;) {
        int status = DATAFILE_OK;
        std::vector<uint8_t> data = file.readNextEntry(name, sizeof name, &status);
        // These statuses mean there is nothing more to read. Any other failure costs only the one
        // entry, which is how a damaged file still yields its sound records.
        if (status == DATAFILE_NOT_FOUND || status == DATAFILE_READ_ERROR ||
            status == DATAFILE_NOT_OPEN || status == DATAFILE_CANNOT_OPEN)
            break;
        if (status != DATAFILE_OK) continue;
        if (readTotal(name, data, &step, from, to)) continue;
        addRecord(data.data(), data.size());
        progress += step;
        // The stored count may not match the records really there, so progress is held at the end
        // of the range.
        if (progress > to) progress = to;
        set_progress(task, progress);
    }
    file.close();
    return true;
}

bool Records::prepareFile() {
    // A save of an older version cut off after its "~" file was complete.
    if (!file_exists(filePath.c_str()) && file_exists(tempPath.c_str()) &&
        datafile_verify_checksum(tempPath.c_str()) == 0)
        replaceFile(tempPath.c_str(), filePath.c_str());
    if (!file_exists(filePath.c_str())) {
        dropLeftOverTemp();
        // Something that is there but does not open as a file (a folder, a
        // FIFO, a device) is said so; a missing file is a first start.
        if (path_exists(filePath.c_str()))
            debug_log_text_text("Records file refused, not a regular file: ", filePath.c_str());
        return false;
    }
    // Cleared for each file found, so damage seen in an earlier load does not force a save after
    // this one.
    salvage_ = false;
    const int64_t size = file_size(filePath.c_str());
    if (size > RECORDS_MAX_FILE_SIZE) {
        // Not read, and moved aside whole, so the next save does not
        // overwrite it.
        dropLeftOverTemp();
        std::string aside = records_aside_path(filePath, "too_big");
        const bool moved = std::rename(filePath.c_str(), aside.c_str()) == 0;
        char line[LOG_LINE_SIZE];
        std::snprintf(line, sizeof line, "Records file refused, over %lld bytes: %s%s%s",
                      static_cast<long long>(RECORDS_MAX_FILE_SIZE), filePath.c_str(),
                      moved ? ", kept as " : "", moved ? aside.c_str() : "");
        debug_log_line(line);
        note_damaged_records(filePath, moved ? aside : "", DamagedOutcome::Lost);
        return false;
    }
    if (datafile_verify_checksum(filePath.c_str()) == 0) {
        dropLeftOverTemp();
        return true;
    }

    // Damaged: keep it aside, take a complete temporary file when there is
    // one, else the records that pass their own checks. The next save then
    // writes a whole file.
    std::string aside = records_aside_path(filePath, "damaged");
    // A copy and not a rename, because the file may still have to be read in place. It must come
    // before the replacement below, which overwrites the damaged file.
    const bool kept = copy_file_bytes(filePath, aside);
    if (kept)
        debug_log_text_text("Records file damaged, kept as ", aside.c_str());
    else
        debug_log_text_text("Records file damaged, it could not be kept aside: ", filePath.c_str());
    if (file_exists(tempPath.c_str()) && datafile_verify_checksum(tempPath.c_str()) == 0 &&
        replaceFile(tempPath.c_str(), filePath.c_str()) == 0) {
        note_damaged_records(filePath, kept ? aside : "", DamagedOutcome::TakenBack);
        return true;
    }
    dropLeftOverTemp();
    note_damaged_records(filePath, kept ? aside : "", DamagedOutcome::ReadAsFarAsSound);
    // load() turns this into modified = 1, so the next save replaces the damaged file with a whole
    // one.
    salvage_ = true;
    return true;
}

void Records::dropLeftOverTemp() {
    if (file_exists(tempPath.c_str()) && std::remove(tempPath.c_str()) == 0)
        debug_log_text_text("Removed the temporary file of an interrupted save: ",
                            tempPath.c_str());
}

// Both repairs always run; joining them with || would skip the lake merge whenever a fixup changed
// something.
bool Records::runRepairs() {
    bool changed = applyFixups();
    if (mergeDuplicateLakes()) changed = true;
    return changed;
}

// Returns false only when there was nothing usable to read. Without withFixups it neither repairs,
// exports nor saves, and the export paths keep their values.
bool Records::load(double from, double to, ThreadTask* task, int withFixups) {
    if (!prepareFile()) return false;
    if (!readFile(from, to, task)) return false;
    modified = salvage_ ? 1 : 0;
    if (withFixups) {
        bool changed = runRepairs();
        exportPathFinnish = static_path("\\Ennatykset_v0.75.txt");
        exportPathEnglish = static_path("\\Records_v0.75.txt");
        if (lowestVersion == 1) {
            // Old-format records: written out as text, then cleared. A copy
            // of the file is kept first. Unless both texts were written
            // nothing is cleared or saved, so the file keeps its old records
            // for a later export.
            std::string old = records_old_copy_path(filePath);
            // An earlier copy is left as it is, so a repeated attempt cannot replace the first
            // one.
            if (!path_exists(old.c_str())) copy_file_bytes(filePath, old);
            bool finnish = exportText(exportPathFinnish.c_str(), LANG_FINNISH);
            bool english = exportText(exportPathEnglish.c_str(), LANG_ENGLISH);
            if (finnish && english) {
                oldRecordsCleared = 1;
                clear();
                // clear() has just set modified, without which this save could return early.
                save(1);
            }
        } else if (changed || modified) {
            save(1);
        }
        // A path that is still set means the text exists, perhaps from an earlier run; an empty
        // one means there is none.
        if (!file_exists(exportPathFinnish.c_str())) exportPathFinnish.clear();
        if (!file_exists(exportPathEnglish.c_str())) exportPathEnglish.clear();
    }
    set_progress(task, to);
    return true;
}

// Clears the game key of a fish once its day is over, with a grace period for games that run past
// midnight. A fish of 10 May loaded on 11 May at 02:30 keeps its key, at 04:00 it loses it, and on
// 12 May it loses it at any hour. A fish dated on or after the load day keeps its key.
void Records::expireGameKey(FishEntry* f) {
    if (!f || !game_key_is_set(f->gameKey)) return;
    const RecordDateTime& d = f->realDate;
    const DateTime& l = loadDay;
    bool after = l.year != d.year ? l.year > d.year
                                  : (l.month != d.month ? l.month > d.month : l.day > d.day);
    if (!after) return;
    bool twoDaysOld = l.year - d.year >= 2 ||
                      (l.year == d.year &&
                       (l.month - d.month >= 2 || (l.month == d.month && l.day - d.day >= 2)));
    if (l.hour > 3 || twoDaysOld) {
        f->gameKey = GAME_KEY_NONE;
        modified = 1;
    }
}

// ---- repairs

bool Records::fixFishEntry(FishEntry* f) {
    // False means the fish is flagged for removal. The version is a float widened to double: 0.675
    // arrives as about 0.67500001, so a comparison with == would fail and narrow windows are used
    // instead.
    double v = f->gameVersion;
    if ((v > 0.789999 && v < 0.7949999) || (v > 0.674999 && v < 0.675001)) {
        f->flags = ENTRY_FLAG_PASS;
        return false;
    }
    // A fish whose lake is not found gets an empty name, matches neither lake rule and is kept.
    LakeEntry* lk = findLake(f->lake);
    const std::string lakeName = lk ? lk->name : std::string();
    if (v > 0.242 && v < 0.244 && same_lake_name(lakeName, "Saarij\x84rvi") &&
        f->lakeVersion > 0.39 && f->lakeVersion < 0.41 && f->holeIndex == -1 && f->species == 2) {
        f->flags = ENTRY_FLAG_PASS;
        debug_log_line("Big Kiiski removed");
        return false;
    }
    if (v < 0.41 && same_lake_name(lakeName, "Niemisj\x84rvet") && f->lakeVersion < 0.31 &&
        f->species == 7) {
        f->flags = ENTRY_FLAG_PASS;
        debug_log_line("Niemisjarvi rautu removed");
        return false;
    }
    return true;
}

// False means the entry changed, which is not always a removal: only flagged entries go, while one
// with a corrected game length stays.
bool records_fix_race_entry(RaceEntry* r) {
    double v = r->gameVersion;
    if ((v > 0.789999 && v < 0.7949999) || v < 0.285 || (v > 0.674999 && v < 0.675001)) {
        r->flags = ENTRY_FLAG_PASS;
        return false;
    }
    if (v > 0.57999 && v < 0.59001) {
        static const int32_t lengths[] = {600, 900, 1800, 3600, 7200};
        for (int32_t len : lengths)
            if (r->gameLength == len) return true;
        // The table must stay in ascending order, since the first longer value wins: 1000 becomes
        // 1800. Anything above 7200 finds none and is left unchanged.
        for (int32_t len : lengths) {
            if (len > r->gameLength) {
                r->gameLength = len;
                return false;
            }
        }
    }
    return true;
}

bool Records::applyFixups() {
    // Removal goes by flag, so marks left from earlier work must be gone before the new ones are
    // set.
    records_clear_flags(&fish);
    records_clear_flags(&races);
    bool fishChanged = false;
    bool racesChanged = false;
    for (ListNode* n = fish.head->next; n != fish.tail; n = n->next)
        if (!fixFishEntry(static_cast<FishEntry*>(n->item))) fishChanged = true;
    for (ListNode* n = races.head->next; n != races.tail; n = n->next)
        if (!records_fix_race_entry(static_cast<RaceEntry*>(n->item))) racesChanged = true;
    if (fishChanged) {
        records_remove_flagged(&fish, ENTRY_FLAG_PASS, true, -1);
        modified = 1;
    }
    if (racesChanged) {
        // When only game lengths changed there is nothing flagged to remove, but modified must
        // still be set so that the new lengths are saved.
        records_remove_flagged(&races, ENTRY_FLAG_PASS, true, -1);
        modified = 1;
    }
    return fishChanged || racesChanged;
}

bool Records::mergeDuplicateLakes() {
    // The first pair of lakes of one name (ignoring case) merges, then the
    // scan starts again: a merge removes every lake entry of the dropped id.
    bool merged = false;
    for (;;) {
        // Built anew each round, because a merge may delete entries the old map points to. The
        // earlier lake in the list is the one kept.
        std::unordered_map<std::string, LakeEntry*> firsts;
        LakeEntry* kept = nullptr;
        LakeEntry* dropped = nullptr;
        for (ListNode* n = lakes.head->next; n != lakes.tail && !dropped; n = n->next) {
            LakeEntry* lk = static_cast<LakeEntry*>(n->item);
            auto [it, isFirst] = firsts.emplace(folded_name(lk->name), lk);
            if (!isFirst) {
                kept = it->second;
                dropped = lk;
            }
        }
        if (!dropped) return merged;
        char line[LOG_LINE_SIZE];
        std::snprintf(line, sizeof line, "Merge? %s <-> %s", kept->name.c_str(),
                      dropped->name.c_str());
        debug_log_line(line);
        // Every round has to take at least one lake out of the list, otherwise the same pair would
        // be found again and the loop would not end.
        if (!mergeLakes(kept->id, dropped->id)) {
            // Two entries of one id (or an id that cannot be merged): the
            // records already point where they should; the copy goes.
            lakes.remove(dropped);
            delete dropped;
            modified = 1;
        }
        merged = true;
    }
}

// ---- saving

std::vector<uint8_t> Records::totalEntry(int32_t count, const char** name) {
    *name = TOTAL_NAME;
    ByteWriter w;
    w.i32(count);
    return w.data();
}

int Records::replaceFile(const char* temp, const char* path) {
    return atomic_replace_file(temp, path);
}

// Returns 0 when saved or when there was nothing to save, and -1 on failure. A failed save leaves
// modified set, so a later call tries again.
int Records::save(int prune) {
    if (prune & 0xFF) pruneToBestLists();
    if (!modified) return 0;
    // A fresh name of this save's own, created new (never a link planted in
    // its place): two writers never meet in one file, and what an
    // interrupted save leaves is removed by the next start.
    const std::string temp = atomic_temp_path(filePath.c_str());
    DataFile out;
    if (out.createExclusive(temp.c_str()) != 0) {
        std::remove(temp.c_str());
        saveFailed = 1;
        return -1;
    }
    bool error = false;
    // Source 0 is the single header, which has no list; that is why left[0] and remaining start at
    // 1.
    List* sources[7] = {nullptr, &fish, &races, &teamRaces, &names, &teams, &lakes};
    ListNode* next[7] = {};
    int32_t left[7] = {1};
    int64_t remaining = 1;
    for (int i = 1; i < 7; ++i) {
        next[i] = sources[i]->head->next;
        left[i] = sources[i]->count;
        remaining += left[i];
    }
    const char* totalName = TOTAL_NAME;
    // The count includes team competitions, which are not stored, so it can exceed the records in
    // the file. Both readTotal versions use it only for the progress step.
    std::vector<uint8_t> total = totalEntry(static_cast<int32_t>(remaining), &totalName);
    if (out.writeEntry(totalName, total.data(), static_cast<int32_t>(total.size())) != 0)
        error = true;
    // Each round writes one record from a randomly drawn source, or from the next one round the
    // circle with something left: a draw of 5 with no teams left tries lakes, then the header.
    // Kinds are mixed in the file and the header can be anywhere, but entries of one list keep
    // their order, and so come back in it.
    while (remaining > 0) {
        int drawn = draw_source();
        for (int k = 0; k < 7; ++k) {
            int s = (drawn + k) % 7;
            if (left[s] <= 0) continue;
            Entry* entry = &header;
            if (s > 0) {
                entry = static_cast<Entry*>(next[s]->item);
                next[s] = next[s]->next;
            }
            --left[s];
            --remaining;
            std::vector<uint8_t> record = entry->serialize(extraTagBits());
            // The entry is already counted off, so going on to the next source cannot stall the
            // outer loop.
            if (record.empty()) continue; // team competitions are not stored
            if (out.writeEntry(RECORD_NAME, record.data(), static_cast<int32_t>(record.size())) !=
                0)
                error = true;
            break;
        }
    }
    if (out.finish() != 0) error = true;
    // The swap comes only after every write and finish() succeeded, so a failure before it leaves
    // the previous file in place.
    if (!error && replaceFile(temp.c_str(), filePath.c_str()) != 0) error = true;
    if (error) {
        std::remove(temp.c_str());
        saveFailed = 1;
        return -1;
    }
    // A whole file is there: the "~" file of an older save has had its use.
    std::remove(tempPath.c_str());
    modified = 0;
    saveFailed = 0;
    return 0;
}

// ---- the daily records of a host

// Never on records.dat: a daily save would write it in the daily form.
DailyRecords::DailyRecords() {
    // The base constructor has already set the path of records.dat; this replaces both filePath
    // and tempPath.
    setFilePath(daily_records_path(1).c_str());
}

int DailyRecords::addRecord(const uint8_t* record, size_t size) {
    // The bit is stripped for choosing the list only; the record is passed on unchanged, so its
    // bytes still match its checksum.
    if (record && size > 0 && (record[0] & RECORD_DAILY_TAG_BIT) != 0)
        addRecordOfTag(record[0] & ~RECORD_DAILY_TAG_BIT, record, size);
    return 0;
}

bool DailyRecords::readTotal(const char* name, const std::vector<uint8_t>& data, double* step,
                             double from, double to) {
    if (std::strcmp(name, DAILY_TOTAL_NAME) != 0 || data.size() < DAILY_TOTAL_SIZE) return false;
    ByteReader r(data.data(), data.size());
    // Fields must be read in the order totalEntry writes them: count, magic, year, month, day. The
    // words after the day are not read.
    int32_t count = r.i32();
    uint32_t magic = r.u32();
    year = r.i32();
    month = r.i32();
    day = r.i32();
    *step = count > 0 ? (to - from) / count : 0.0;
    // Without the right magic the entry is still consumed, but load() then rejects the file.
    totalSeen_ = magic == DAILY_RECORDS_MAGIC;
    return true;
}

bool DailyRecords::load(double from, double to, ThreadTask* task, int withFixups) {
    totalSeen_ = false;
    bool read = prepareFile() && readFile(from, to, task);
    // Records may already be in the lists when the total proves missing or wrong, so they are
    // cleared and a rejected file leaves nothing behind.
    if (!read || !totalSeen_) {
        clear();
        return false;
    }
    modified = salvage_ ? 1 : 0;
    // runRepairs stands first so that it runs even when modified is already set. Old-format export
    // is not part of a daily load.
    if (withFixups && (runRepairs() || modified)) save(1);
    set_progress(task, to);
    return true;
}

std::vector<uint8_t> DailyRecords::totalEntry(int32_t count, const char** name) {
    *name = DAILY_TOTAL_NAME;
    ByteWriter w;
    w.i32(count);
    w.u32(DAILY_RECORDS_MAGIC);
    w.i32(year);
    w.i32(month);
    w.i32(day);
    for (int i = 0; i < 3; ++i)
        w.i32(-1);
    return w.data();
}

// Nothing differs in the saving itself; the daily total gets into the file through the totalEntry
// override.
int DailyRecords::save(int prune) {
    return Records::save(prune);
}
