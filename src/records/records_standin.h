#pragma once
// Stand-in for the records database, replaced by the real records: it holds
// no entries. Loading only checks that its file opens as a tagged data file,
// a merge takes nothing and a save has nothing to write. The operations are
// virtual, as in the real database.

#include <cstdint>
#include <string>

class ThreadTask;

class Records {
public:
    // The file path is the static folder's "/records.dat".
    Records();
    virtual ~Records() = default;

    // Loads the file, raising the task's progress (when given) to progressTo.
    // False when the file cannot be read as a tagged data file.
    virtual bool load(double progressFrom, double progressTo, ThreadTask* task, int flag);
    // Saves the database; true when written.
    virtual bool save(int flag);
    // Takes the other database's entries; true when entries were taken.
    virtual bool merge(Records* other, int flags);
    void setFilePath(const char* path);

    std::string filePath;
    uint8_t changed = 0;
    uint8_t saveFailed = 0; // the last save could not be written
};

// The installation's database, and a merged one that takes precedence.
extern Records* records_db;
extern Records* merged_records;
// The database every reader and writer uses: merged_records while it is set,
// else records_db.
Records* active_records();

// When the static folder's records.dat cannot be opened and the installation
// holds "static/records.dat", moves that file there; true when moved.
bool records_restore_backup();
// Stops the records viewer's picture thread and frees its pictures.
void records_viewer_stop();
// Deletes the human of the record picture scene.
void records_scene_delete_human();
