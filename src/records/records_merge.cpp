/*
 * Moves the entries of one records database into another and runs that as a background job on a
 * received file. records_merge_step is called repeatedly: its first call saves the current records
 * and starts records_merge_thread, later calls report progress, and the last one takes the result
 * over into merged_records. The worker checks the file against the ExportDescription, maps the
 * exporter's profiles to local ones and merges into its own Records loaded from records.dat, so
 * the active records stay as they are. A MergeJob carries all data between the two threads, and
 * the calling thread touches its result only once the task is done.
 */
#include "records/records_merge.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_map>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/dyn_string.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/sha1.h"
#include "core/thread_task.h"
#include "platform/random_bytes.h"
#include "records/record_entry.h"
#include "records/records.h"
#include "records/records_lists.h"

std::vector<RecordsLocalProfile> (*g_recordsLocalProfiles)() = nullptr;
ExportDescription* records_import_description = nullptr;
std::atomic<int32_t> records_merge_state{0};

namespace {

// ---- the merge

template <class F> void each_entry(List* list, F f) {
    // The step to the next node happens after f returns, so f must not remove the node it was
    // called for.
    for (ListNode* n = list->head->next; n != list->tail; n = n->next)
        f(static_cast<Entry*>(n->item));
}

uint64_t mix(uint64_t h, int64_t v) {
    h ^= static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t date_key(uint64_t h, const RecordDateTime& d) {
    for (int32_t v : {d.day, d.month, d.year, d.hour, d.minute})
        h = mix(h, v);
    return h;
}

// A hash over fields that Entry::sameAs compares: equal entries share it.
uint64_t same_key(Entry* e) {
    // Everything that is not a fish is cast to RaceEntry, so only these two kinds may come in. The
    // seeds 1 and 2 keep them apart. A field that sameAs ignores must not be mixed in: equal
    // entries would then get different keys and duplicates would slip through.
    if (e->typeTag() == ENTRY_TAG_FISH) {
        auto* f = static_cast<FishEntry*>(e);
        uint64_t h = mix(mix(mix(1, f->species), f->weight()), f->gameKey);
        return date_key(date_key(h, f->realDate), f->gameTime);
    }
    auto* r = static_cast<RaceEntry*>(e);
    uint64_t h = mix(mix(mix(2, r->total()), r->gameLength), r->gameKey);
    return date_key(date_key(h, r->realDate), r->gameStart);
}

// Finds duplicates without comparing against the whole list. It holds bare pointers, so the
// entries must outlive it and their hashed fields must not change meanwhile. Name and lake ids are
// not hashed.
class SameIndex {
public:
    explicit SameIndex(List* list) {
        each_entry(list, [&](Entry* e) { add(e); });
    }
    void add(Entry* e) { index_.emplace(same_key(e), e); }
    bool containsSame(Entry* e) const {
        auto [from, to] = index_.equal_range(same_key(e));
        // Different entries can share a key, so the hash only narrows the candidates and sameAs
        // decides.
        for (auto it = from; it != to; ++it)
            if (it->second->sameAs(e)) return true;
        return false;
    }

private:
    std::unordered_multimap<uint64_t, Entry*> index_;
};

bool versions_mergeable(const Records* r) {
    // Both bounds together demand exactly version 2: a database spanning 1 to 2 is refused, and so
    // is one spanning 2 to 3.
    return r->lowestVersion >= 2 && r->highestVersion <= 2;
}

} // namespace

// Entries are moved, not duplicated: those taken over leave source, the rest stay there. All
// refusals come before the first change to either list. True means the merge ran, even if nothing
// was new. The value x is the progress already reached when it starts.
bool Records::merge(Records* source, int replaceByKey, double x, ThreadTask* sink,
                    const ExportDescription* description) {
    if (sink) sink->progress = x;
    if (!source || source->headerVersion == 0) return false;
    if (!versions_mergeable(this) || !versions_mergeable(source)) return false;
    if (source->teamRaces.count || source->teams.count || teamRaces.count || teams.count)
        return false;

    if (replaceByKey && source->fish.count > 0) {
        // The key comes from the first fish alone, so a source without fish replaces nothing. This
        // runs before copy_list builds its index, which would otherwise still match against the
        // removed entries.
        auto* first = static_cast<FishEntry*>(source->fish.head->next->item);
        if (game_key_is_set(first->gameKey)) removeEntriesByKey(first->gameKey);
    }

    bool copied = false;
    // Source ids to ids in this database, shared by both lists so that each name and lake is
    // looked up here once per merge.
    std::unordered_map<int32_t, int32_t> nameIds, lakeIds;
    auto copy_list = [&](List* from, List* to, double start) {
        // Clears the new mark on all source entries, because further down that mark tells the
        // moved entries from those left behind.
        records_mark_entries(from, ~ENTRY_FLAG_NEW, 1, -1);
        SameIndex index(to);
        const int32_t n = from->count;
        int32_t i = 0;
        each_entry(from, [&](Entry* e) {
            if (sink) sink->progress = start + (static_cast<double>(i) / n) * 0.5 * (1.0 - x);
            // Pauses at entry 0 and at each thousandth after it: 2500 entries cost three pauses,
            // about 30 ms.
            if (i % 1000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ++i;
            if (index.containsSame(e)) return;
            NameEntry* name = source->findName(e->nameId());
            LakeEntry* lake = source->findLake(e->lakeId());
            // An entry whose name or lake cannot be resolved in source is left there.
            if (!name || !lake) return;
            auto known = nameIds.find(name->id);
            if (known == nameIds.end()) {
                int32_t profile = name->profileId;
                // A profile id means something only on the exporter's machine. With a description
                // it is translated, and an unmapped one becomes 0; without a description it is
                // passed on unchanged.
                if (description && profile != 0) profile = description->localProfileId(profile);
                known =
                    nameIds.emplace(name->id, findOrAddName(name->name.c_str(), profile, 1)).first;
            }
            auto lakeKnown = lakeIds.find(lake->id);
            if (lakeKnown == lakeIds.end())
                lakeKnown = lakeIds.emplace(lake->id, findOrAddLake(lake->name.c_str())).first;
            e->flags |= ENTRY_FLAG_NEW;
            if (e->typeTag() == ENTRY_TAG_FISH) {
                // The ids still point into the source's name and lake lists and have to be
                // replaced before the entry joins this database.
                static_cast<FishEntry*>(e)->name = known->second;
                static_cast<FishEntry*>(e)->lake = lakeKnown->second;
            } else {
                static_cast<RaceEntry*>(e)->name = known->second;
                static_cast<RaceEntry*>(e)->lake = lakeKnown->second;
            }
            // Until records_remove_flagged runs below, the entry stands in both lists. Taking it
            // out of source here would pull away the node each_entry is standing on.
            to->append(e);
            // Indexing accepted entries also catches a duplicate that occurs twice within source.
            index.add(e);
            copied = true;
        });
        // The copied entries belong to this database now.
        records_remove_flagged(from, ENTRY_FLAG_NEW, false, ENTRY_FLAG_NEW);
    };
    // The lists share the remaining progress equally: with x = 0.2 the fish run from 0.2 to 0.6
    // and the races from 0.6 to 1.0.
    copy_list(&source->fish, &fish, x);
    copy_list(&source->races, &races, x + 0.5 * (1.0 - x));
    if (copied) modified = 1;
    return true;
}

// ---- the description

namespace {

void put_i32(std::vector<uint8_t>& out, int32_t v) {
    // Low byte first on any host: 258 becomes 2, 1, 0, 0. The unsigned cast keeps negative values
    // well defined.
    for (int n = 0; n < 4; ++n)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * n)));
}

void put_text(std::vector<uint8_t>& out, const std::string& text) {
    put_i32(out, static_cast<int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

bool read_text(ByteReader& r, std::string* out) {
    if (r.remaining() < 4) return false;
    int32_t n = r.i32();
    // The negative test must precede the cast to size_t, which would turn -1 into a huge length.
    if (n < 0 || n > EXPORT_DESCRIPTION_MAX_TEXT || static_cast<size_t>(n) > r.remaining())
        return false;
    out->assign(reinterpret_cast<const char*>(r.cursor()), static_cast<size_t>(n));
    r.skip(static_cast<size_t>(n));
    return true;
}

std::string sha1_hex(const std::string& text) {
    SHA1 sha;
    sha.addBytes(text.data(), text.size());
    uint32_t words[5];
    if (!sha.finish(words)) return {};
    char hex[41];
    for (int n = 0; n < 5; ++n)
        std::snprintf(hex + 8 * n, 9, "%08x", words[n]);
    return std::string(hex, 40);
}

} // namespace

// Field order and the version test for the salt must stay in step with export_description_parse.
// Local ids are written as 0, since each importer maps its own.
std::vector<uint8_t> ExportDescription::serialize() const {
    std::vector<uint8_t> out;
    put_i32(out, version);
    put_text(out, digest);
    if (version >= 2) put_text(out, salt);
    put_i32(out, static_cast<int32_t>(items.size()));
    for (const ExportProfileItem& item : items) {
        put_i32(out, item.exporterId);
        put_i32(out, 0);
        put_text(out, item.name);
        put_text(out, item.loginDigest);
    }
    return out;
}

bool export_description_parse(const uint8_t* bytes, size_t length, ExportDescription* out) {
    if (!out || (!bytes && length)) return false;
    ByteReader r(bytes, length);
    if (r.remaining() < 4) return false;
    out->version = r.i32();
    if (out->version != 1 && out->version != 2) return false;
    if (!read_text(r, &out->digest)) return false;
    // Drops a salt left from earlier use of the object, as version 1 carries none.
    out->salt.clear();
    if (out->version == 2 && !read_text(r, &out->salt)) return false;
    if (r.remaining() < 4) return false;
    const int32_t count = r.i32();
    out->items.clear();
    // A zero or negative count is a valid description without items. Bytes after the last item are
    // not looked at.
    if (count < 1) return true;
    if (count > EXPORT_DESCRIPTION_MAX_ITEMS) return false;
    for (int32_t n = 0; n < count; ++n) {
        ExportProfileItem item;
        if (r.remaining() < 8) return false;
        item.exporterId = r.i32();
        r.i32(); // the exporter's local id: always 0
        if (!read_text(r, &item.name) || !read_text(r, &item.loginDigest)) return false;
        out->items.push_back(std::move(item));
    }
    return true;
}

std::string ExportDescription::loginDigestOf(const std::string& login) const {
    // No login gives an empty digest rather than the hash of the salt alone, so mapLocalProfiles
    // can tell that there is no account to match.
    if (login.empty()) return {};
    return sha1_hex(version >= 2 ? salt + login : login);
}

void ExportDescription::mapLocalProfiles(const std::vector<RecordsLocalProfile>& profiles) {
    // A null argument switches its test off. The first matching profile wins, and a profile
    // without a login never matches a digest.
    auto find = [&](const std::string* name, const std::string* digest) -> int32_t {
        for (const RecordsLocalProfile& p : profiles) {
            if (name && p.name != *name) continue;
            if (digest && (p.login.empty() || loginDigestOf(p.login) != *digest)) continue;
            return p.id;
        }
        return 0;
    };
    for (ExportProfileItem& item : items) {
        const bool hasName = !item.name.empty(), hasDigest = !item.loginDigest.empty();
        int32_t id = 0;
        if (hasName && hasDigest) id = find(&item.name, &item.loginDigest);
        // Finds a renamed profile: if the item says "Ann" but the same login belongs to local
        // profile 3, "Anna", the first search fails and this one gives 3.
        if (!id && hasDigest) id = find(nullptr, &item.loginDigest);
        if (!id && hasName) id = find(&item.name, nullptr);
        if (id) item.localId = id;
    }
}

int32_t ExportDescription::localProfileId(int32_t exporterId) const {
    for (const ExportProfileItem& item : items)
        if (item.exporterId == exporterId) return item.localId;
    return 0;
}

// A description comes back even when the file cannot be hashed; its digest is then empty. The salt
// has to be complete before the first loginDigestOf call, since it goes into each login digest.
ExportDescription
records_build_export_description(Records* records, const char* path,
                                 const std::vector<RecordsLocalProfile>& profiles) {
    ExportDescription d;
    DynString digest;
    if (path && file_sha1_hex(path, digest)) d.digest = digest.text ? digest.text : "";
    uint8_t salt[16];
    if (platform::random_bytes(salt, sizeof salt)) {
        static const char hex[] = "0123456789abcdef";
        for (uint8_t b : salt) {
            // High half first, so 0xA7 adds "a7" and the 16 bytes become 32 characters.
            d.salt += hex[b >> 4];
            d.salt += hex[b & 15];
        }
    }
    if (!records) return d;
    List keyed;
    records_collect_keyed_names(&records->names, &keyed);
    each_entry(&keyed, [&](Entry* e) {
        auto* name = static_cast<NameEntry*>(e);
        for (const RecordsLocalProfile& p : profiles) {
            if (p.id != name->profileId) continue;
            ExportProfileItem item;
            item.exporterId = p.id;
            item.name = p.name;
            item.loginDigest = d.loginDigestOf(p.login);
            d.items.push_back(std::move(item));
            break;
        }
    });
    keyed.clear();
    return d;
}

// ---- the merge job

std::string records_merge_received_path() {
    return data_temp_path("/RecMerge.temp");
}

std::string records_merge_result_path() {
    return data_temp_path("/RecMerged.dat");
}

namespace {

// Non-null from the step that starts a job until records_merge_step collects it or
// records_merge_cancel ends it.
ThreadTask* merge_task = nullptr;

// What the job owns while it runs: the description it checks against and
// the local profiles it maps to, both taken on the main thread.
struct MergeJob {
    std::string path;
    std::unique_ptr<ExportDescription> description;
    std::vector<RecordsLocalProfile> profiles;
    Records* result = nullptr; // the merged database, handed over at the end
};

int32_t finish(ThreadTask* task, int32_t state) {
    task->progress = 1.0;
    return state;
}

} // namespace

// Runs off the calling thread and reaches its inputs only through the job. A stop request is
// noticed between the long steps, not inside this function's calls, and ends as
// RECORDS_MERGE_FAILED.
int32_t records_merge_thread(ThreadTask* task) {
    auto* job = reinterpret_cast<MergeJob*>(task->arg(0));
    const char* path = job->path.c_str();
    // Removes the received file on every way out. Declared before received, it is destroyed after
    // it.
    struct RemoveReceived {
        const char* path;
        ~RemoveReceived() { std::remove(path); }
    } removeReceived{path};

    // A description is required: without one nothing tells what the file
    // should have been.
    if (!job->description) return finish(task, RECORDS_MERGE_UNREADABLE);
    DynString digest;
    // The digest is compared before anything is loaded, so a file that differs from its
    // description is never parsed as records.
    if (!file_sha1_hex(path, digest) ||
        job->description->digest != (digest.text ? digest.text : ""))
        return finish(task, RECORDS_MERGE_FAILED);
    // Has to precede merge, which reads the mapped ids through localProfileId.
    job->description->mapLocalProfiles(job->profiles);

    auto work = std::make_unique<Records>(static_path("/records.dat").c_str());
    work->load(0.0, 0.1, task, 0);
    if (task->stop) return finish(task, RECORDS_MERGE_FAILED);
    Records received(path);
    if (!received.load(0.1, 0.2, task, 0)) return finish(task, RECORDS_MERGE_UNREADABLE);
    if (!work->merge(&received, 0, 0.2, task, job->description.get()))
        return finish(task, RECORDS_MERGE_FAILED);
    if (task->stop) return finish(task, RECORDS_MERGE_FAILED);
    // Pruning and clearing marks come before the count, so an imported fish that reaches no best
    // list does not count as news.
    work->pruneToBestLists();
    records_keep_new_marks_in_best_lists(work.get());
    const int32_t news = records_count_new_entries(&work->fish, -1, -1, -1) +
                         records_count_new_entries(&work->races, -1, -1, -1);
    if (news <= 0) return finish(task, RECORDS_MERGE_NOTHING_NEW);
    // The merged database keeps a file of its own until the user accepts it.
    work->setFilePath(records_merge_result_path().c_str());
    // Ownership passes to the job; records_merge_step or records_merge_cancel takes it from there.
    job->result = work.release();
    return finish(task, RECORDS_MERGE_DONE);
}

bool records_merge_step(double* progress) {
    if (!merge_task) {
        if (progress) *progress = 0.0;
        records_merge_state = RECORDS_MERGE_STARTED;
        // The merge reads records.dat: what is only in memory goes there first.
        Records* current = active_records();
        // The order matters: saveFailed is read after the save attempt. This path creates no task,
        // so another call would start afresh.
        if (!current || (current->modified && current->save(0) != 0) || current->saveFailed) {
            delete records_import_description;
            records_import_description = nullptr;
            std::remove(records_merge_received_path().c_str());
            records_merge_state = RECORDS_MERGE_FAILED;
            if (progress) *progress = 1.0;
            return true;
        }
        auto* job = new MergeJob();
        job->path = records_merge_received_path();
        job->description.reset(records_import_description);
        // The job owns the description now; clearing the pointer keeps records_merge_cancel from
        // deleting it a second time.
        records_import_description = nullptr;
        if (g_recordsLocalProfiles) job->profiles = g_recordsLocalProfiles();
        merge_task = ThreadTask::initWithArg(records_merge_thread, reinterpret_cast<intptr_t>(job));
        // If the thread does not start, its cleanup never runs, so the file is removed here. The
        // task stays for a later step, which reports the failure.
        if (merge_task->start() != 0) std::remove(job->path.c_str());
        return false;
    }
    if (!merge_task->done) {
        if (progress) *progress = merge_task->progress;
        return false;
    }
    auto* job = reinterpret_cast<MergeJob*>(merge_task->arg(0));
    records_merge_state =
        merge_task->result == THREAD_TASK_START_FAILED ? RECORDS_MERGE_FAILED : merge_task->result;
    if (job->result) {
        // merged_records may be the very database in use, which must survive; only a separate
        // earlier result is deleted.
        if (merged_records != records_db) delete merged_records;
        merged_records = job->result;
    }
    delete job;
    delete merge_task;
    merge_task = nullptr;
    if (progress) *progress = 1.0;
    return true;
}

void records_merge_cancel() {
    if (merge_task) {
        merge_task->stop = 1;
        // The worker uses the job through a raw pointer, so the wait must come before the deletes.
        merge_task->waitDone(5);
        auto* job = reinterpret_cast<MergeJob*>(merge_task->arg(0));
        // Drops a merge that finished but was never collected; null when there is none.
        delete job->result;
        delete job;
        delete merge_task;
        merge_task = nullptr;
    }
    delete records_import_description;
    records_import_description = nullptr;
    std::remove(records_merge_received_path().c_str());
}
