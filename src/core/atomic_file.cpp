/*
 * Replaces files by writing a temporary neighbour, syncing it and renaming it over the target.
 * AtomicFile runs that path as open, write, then commit or commitNew; atomic_write_file wraps it
 * for one block, and atomic_replace_file does the last part for a temporary file made elsewhere.
 * The temporary names carry a process id and a counter, which is_atomic_temp_name parses back so
 * that remove_stale_temp_files can tell whose leftovers they are.
 */
#include "core/atomic_file.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/file_sync.h"
#include "platform/folders.h"

using namespace platform;

namespace {

// fetch_add hands each call its own number, so threads saving the same target at once still get
// different names.
std::atomic<unsigned> g_tempCounter{0};

} // namespace

std::string atomic_temp_path(const char* path) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld-%u", process_id(), g_tempCounter.fetch_add(1));
    return std::string(path ? path : "") + suffix;
}

bool is_atomic_temp_name(const std::string& name, long* pid) {
    const size_t slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // The last ".tmp" counts, so a target that has one in its own name still parses:
    // "a.tmp.tmp12-3" gives id 12. At position 0 there would be no target name in front of the
    // suffix.
    const size_t at = base.rfind(".tmp");
    if (at == std::string::npos || at == 0) return false;
    size_t i = at + 4;
    long id = 0;
    size_t digits = 0;
    // Once id reaches 100000000, further digits are consumed but not added; it stays at most
    // 999999999, which fits a 32-bit long.
    for (; i < base.size() && base[i] >= '0' && base[i] <= '9'; ++i, ++digits)
        if (id < 100000000) id = id * 10 + (base[i] - '0');
    if (digits == 0 || i >= base.size() || base[i] != '-') return false;
    size_t counter = 0;
    for (++i; i < base.size() && base[i] >= '0' && base[i] <= '9'; ++i)
        ++counter;
    if (counter == 0 || i != base.size()) return false;
    if (pid) *pid = id;
    return true;
}

int remove_stale_temp_files(const std::string& folder, std::vector<std::string>* removedPaths) {
    std::vector<FolderEntry> entries;
    if (!list_folder(folder, entries)) return 0;
    int removed = 0;
    for (const FolderEntry& entry : entries) {
        long pid = 0;
        if (entry.isFolder || !is_atomic_temp_name(entry.name, &pid)) continue;
        const std::string path = folder + "/" + entry.name;
        // A writer that still runs keeps its file; a zombie, or a process
        // that only got the writer's id after it, does not.
        if (pid != process_id() && process_may_have_written(pid, path.c_str())) continue;
        if (!file_remove(path.c_str())) continue;
        ++removed;
        if (removedPaths) removedPaths->push_back(path);
    }
    return removed;
}

int file_sync_close(FILE* file) {
    if (!file) return -1;
    int result = 0;
    if (std::fflush(file) != 0) result = -1;
    // A failed flush makes the sync pointless, so it is skipped, but fclose below still runs to
    // release the stream.
    if (result == 0 && !file_sync_stream(file)) result = -1;
    if (std::fclose(file) != 0) result = -1;
    return result;
}

int atomic_replace_file(const char* tempPath, const char* path) {
    if (!tempPath || !path) return -1;
    // Makes the content durable before the rename, and the rename after it.
    // The folder sync's result is not reported: the new content is in place
    // by then, and a failure there must not tell the caller that the old file
    // was kept.
    if (!file_sync_path(tempPath)) return -1;
    if (!file_rename(tempPath, path)) return -1;
    folder_sync_of(path);
    return 0;
}

int atomic_write_file(const char* path, const void* data, size_t length) {
    if (!path || (length > 0 && !data)) return -1;
    AtomicFile out;
    if (!out.open(path)) return -1;
    if (!out.write(data, length)) {
        out.abort();
        return -1;
    }
    return out.commit();
}

AtomicFile::~AtomicFile() {
    abort();
}

bool AtomicFile::open(const char* path) {
    // Reusing the object first drops a temporary file that was never committed.
    abort();
    if (!path || !*path) return false;
    path_ = path;
    failed_ = false;
    // A fresh name next to the target; O_EXCL so two writers never share one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = atomic_temp_path(path);
        bool nameTaken = false;
        file_ = file_create_exclusive(temp.c_str(), &nameTaken);
        if (!file_) {
            // Another try helps only when the name was taken, as the next name has a new counter
            // value.
            if (nameTaken) continue;
            return false;
        }
        tempPath_ = temp;
        return true;
    }
    return false;
}

bool AtomicFile::write(const void* data, size_t length) {
    if (!file_ || failed_) return false;
    if (length == 0) return true;
    // The failure sticks: later writes are refused and commit discards the file, so a short write
    // is not renamed into place.
    if (!data || std::fwrite(data, 1, length, file_) != length) failed_ = true;
    return !failed_;
}

int AtomicFile::commit() {
    if (!file_) return -1;
    // ferror catches failed fprintf calls made directly on file(), which bypass write() and
    // failed_.
    bool ok = !failed_ && std::ferror(file_) == 0;
    if (file_sync_close(file_) != 0) ok = false;
    // The stream is closed by now even on failure; a pointer left here would make abort() in the
    // destructor close it twice.
    file_ = nullptr;
    if (ok && !file_rename(tempPath_.c_str(), path_.c_str())) ok = false;
    if (!ok) {
        file_remove(tempPath_.c_str());
        tempPath_.clear();
        return -1;
    }
    tempPath_.clear();
    folder_sync_of(path_.c_str());
    return 0;
}

int AtomicFile::commitNew() {
    if (!file_) return -1;
    bool ok = !failed_ && std::ferror(file_) == 0;
    if (file_sync_close(file_) != 0) ok = false;
    file_ = nullptr;
    if (ok && !file_link_new(tempPath_.c_str(), path_.c_str())) ok = false;
    // Removed on both outcomes, unlike in commit(), where a successful rename has already used up
    // the temporary name.
    file_remove(tempPath_.c_str());
    tempPath_.clear();
    if (!ok) return -1;
    folder_sync_of(path_.c_str());
    return 0;
}

void AtomicFile::abort() {
    // Closed before the removal, because some systems refuse to delete an open file.
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!tempPath_.empty()) file_remove(tempPath_.c_str());
    tempPath_.clear();
    failed_ = false;
}
