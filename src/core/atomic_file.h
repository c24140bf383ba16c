#pragma once
// Safe replacement of files the game rewrites (settings.dat, game.dat,
// records.dat, caches): the new content goes to a temporary file in the same
// folder, every write is checked, the file is flushed and synced to disk and
// only then renamed over the old one. A failure at any step leaves the old
// file as it was and is reported as -1 (or false).

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Writes length bytes as the whole new content of path; 0 or -1.
int atomic_write_file(const char* path, const void* data, size_t length);

// Syncs a finished temporary file to disk and renames it over path, then
// syncs the folder so the rename survives a crash; 0 or -1. On failure the
// old file at path is untouched and the temporary file is left as it was.
int atomic_replace_file(const char* tempPath, const char* path);

// A temporary name next to path that no other writer uses: the path with
// ".tmp", the process id and a counter appended (the form the start-up
// clean-up recognises). For writers that create the file themselves.
std::string atomic_temp_path(const char* path);

// The name is one of those temporary names (the folder part is ignored);
// *pid gets the writer's process id when given.
bool is_atomic_temp_name(const std::string& name, long* pid = nullptr);

// Removes the temporary files in folder left by saves whose writer is gone:
// its process no longer runs (or is a zombie), the process of its id started
// after the file was last written (the id was reused), or it is this process
// (called at start, before this process saves anything). Returns how many were removed; their
// paths are appended to removedPaths when given.
int remove_stale_temp_files(const std::string& folder,
                            std::vector<std::string>* removedPaths = nullptr);

// Flushes a stream, syncs it to disk and closes it; 0 only when all three
// succeeded. The stream is closed either way; a null stream gives -1.
int file_sync_close(FILE* file);

// A writer for content produced piece by piece (text files written with
// fprintf, for example):
//     AtomicFile out;
//     if (!out.open(path)) return false;
//     fprintf(out.file(), ...);
//     return out.commit() == 0;
// A writer that is neither committed nor aborted removes its temporary file
// when destroyed.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates a fresh temporary file next to path; binary mode. False on failure.
    bool open(const char* path);
    FILE* file() { return file_; }
    // Checked write of raw bytes; a failed write makes commit fail.
    bool write(const void* data, size_t length);
    // Flush, sync, close and rename over the target; 0 or -1. The temporary
    // file is removed on failure.
    int commit();
    // The same for a file that is made only when none is there: the finished
    // file gets the target name only while nothing has it (an existing file
    // is never replaced); 0, or -1 when one was there or a step failed. The
    // temporary file is removed either way.
    int commitNew();
    // Closes and removes the temporary file; the target is untouched.
    void abort();

    const std::string& tempPath() const { return tempPath_; }

private:
    FILE* file_ = nullptr;
    std::string path_;
    std::string tempPath_;
    bool failed_ = false;
};
