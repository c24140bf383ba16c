#pragma once
// Taking the records of another database in: the merge itself, the export
// description that travels with an exported records file, and the merge job
// that checks a received file and merges it into a copy of the records on a
// worker thread.
//
// The description names the file's SHA-1 and the exporting machine's player
// profiles. Serialised (little-endian): int32 version; int32 n and n bytes of
// the digest; version 2 adds int32 n and n bytes of the export's salt; int32
// item count; per item int32 exporter's profile id, int32 local id (0),
// int32 n1 and n1 bytes of the name, int32 n2 and n2 bytes of the login
// digest. Texts carry no terminator. A version-2 login digest is the SHA-1
// of the salt followed by the account e-mail, so a digest read off one
// export matches nothing in another.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Records;
class ThreadTask;

constexpr int32_t EXPORT_DESCRIPTION_VERSION = 2;
// The longest text and the most items a description is read with.
constexpr int32_t EXPORT_DESCRIPTION_MAX_TEXT = 4096;
constexpr int32_t EXPORT_DESCRIPTION_MAX_ITEMS = 10000;

struct ExportProfileItem {
    int32_t exporterId = 0;
    int32_t localId = 0; // 0 until mapped
    std::string name;
    std::string loginDigest; // 40 hexadecimal characters or empty
};

// A local player profile as the records exchange sees it.
struct RecordsLocalProfile {
    int32_t id = 0;
    std::string name;
    // The account e-mail of a profile with a known account; empty otherwise.
    std::string login;
};

struct ExportDescription {
    int32_t version = EXPORT_DESCRIPTION_VERSION;
    std::string digest; // SHA-1 of the records file, 40 lowercase hexadecimal characters
    std::string salt;   // version 2: drawn anew for each export
    std::vector<ExportProfileItem> items;

    std::vector<uint8_t> serialize() const;
    // Each item's local id: the profile with the item's name and login, else
    // the login alone, else the name alone.
    void mapLocalProfiles(const std::vector<RecordsLocalProfile>& profiles);
    // The local id mapped for an exporter's profile id; 0 when none.
    int32_t localProfileId(int32_t exporterId) const;
    // The digest of a login under this description's salt.
    std::string loginDigestOf(const std::string& login) const;
};

// False for a shortage anywhere, a version other than 1 or 2, texts or
// counts out of bounds; *out is then left in an unspecified state.
bool export_description_parse(const uint8_t* bytes, size_t length, ExportDescription* out);

// The local profiles, read on the thread that owns them. Unset: no profiles.
extern std::vector<RecordsLocalProfile> (*g_recordsLocalProfiles)();

// The description of the records file at path for the profiles named in the
// database: every name entry with the id of an existing profile gives an
// item; a profile with a known account also its salted login digest. The
// salt comes from the system's random source.
ExportDescription
records_build_export_description(Records* records, const char* path,
                                 const std::vector<RecordsLocalProfile>& profiles);

// ---- the merge job

enum RecordsMergeState : int32_t {
    RECORDS_MERGE_STARTED = 7,
    RECORDS_MERGE_UNREADABLE = 8,
    RECORDS_MERGE_FAILED = 9,
    RECORDS_MERGE_NOTHING_NEW = 10,
    RECORDS_MERGE_DONE = 13,
};

// The file the import writes what it received to ("/RecMerge.temp" in the
// data temp folder), and the merged database's own file until the user
// accepts it ("/RecMerged.dat" there).
std::string records_merge_received_path();
std::string records_merge_result_path();

// The description the merge job checks the received file against; owned,
// taken (and cleared) by the job when it starts.
extern ExportDescription* records_import_description;
extern std::atomic<int32_t> records_merge_state;

// One step of the merge job, called every frame. The first call saves the
// current records when they have unsaved entries (failing: state 9, done at
// once), then starts the job on a worker thread. *progress (0..1) is written
// when given. True once the job has finished: records_merge_state holds
// its outcome, and with 13 merged_records waits for the user.
bool records_merge_step(double* progress);
// Stops a running job, waits for it, and drops its result; the received
// file is removed. Safe to call with no job.
void records_merge_cancel();
// The job body, run on the worker (argument 0: the received file's path).
int32_t records_merge_thread(ThreadTask* task);
