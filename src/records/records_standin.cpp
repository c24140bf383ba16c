/*
 * Sets up databases on the static records path and picks the active one, the merged pointer first.
 * A restored backup has to be moved into place before load opens that path.
 */
#include "records/records_standin.h"

#include <cstdio>

#include "core/data_file.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/thread_task.h"

Records* records_db = nullptr;
Records* merged_records = nullptr;

Records::Records() {
    setFilePath(static_path("/records.dat").c_str());
}

bool Records::load(double, double progressTo, ThreadTask* task, int) {
    DataFile file;
    bool ok = file.openRead(filePath.c_str()) && file.kind() == DATAFILE_KIND_DATAFILE;
    file.close();
    // Progress is raised on failure too.
    if (task) task->progress = progressTo;
    return ok;
}

bool Records::save(int) {
    saveFailed = 0;
    changed = 0;
    return true;
}

bool Records::merge(Records*, int) {
    return false;
}

void Records::setFilePath(const char* path) {
    filePath = path ? path : "";
}

Records* active_records() {
    return merged_records ? merged_records : records_db;
}

bool records_restore_backup() {
    std::string target = static_path("/records.dat");
    // An existing file is kept, so a backup does not overwrite it.
    if (file_exists(target.c_str())) return false;
    std::string backup = resolve_content_path("static/records.dat");
    if (!file_exists(backup.c_str())) return false;
    // The backup is moved, not copied, so it can be restored once.
    return std::rename(backup.c_str(), target.c_str()) == 0;
}

void records_viewer_stop() {}

void records_scene_delete_human() {}
