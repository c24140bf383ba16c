/*
 * Holds a single process-wide list of damage notes, guarded by one mutex that each public function
 * locks for its whole run, so adding, completing and taking notes never overlap.
 */
#include "core/damaged_data.h"

#include <cstddef>
#include <mutex>

namespace {

// Files are read on the start-up loader's thread as well as the main one.
std::mutex& notes_lock() {
    static std::mutex lock;
    return lock;
}

// Hold notes_lock() for as long as the returned reference is in use.
std::vector<DamagedDataNote>& notes() {
    static std::vector<DamagedDataNote> list;
    return list;
}

} // namespace

void damaged_data_note(const DamagedDataNote& note) {
    std::lock_guard<std::mutex> hold(notes_lock());
    for (DamagedDataNote& n : notes())
        if (n.file == note.file && n.path == note.path && n.name == note.name) {
            // Overwriting in place keeps the earlier note's position in the order.
            n = note;
            return;
        }
    notes().push_back(note);
}

void damaged_data_fill_file(DamagedFile file, const std::string& path, const std::string& keptAs,
                            bool drop) {
    std::lock_guard<std::mutex> hold(notes_lock());
    std::vector<DamagedDataNote>& list = notes();
    // Going backwards, an erase shifts only entries already visited, so none is skipped.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].file != file || !list[i].path.empty()) continue;
        if (drop) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            list[i].path = path;
            list[i].keptAs = keptAs;
        }
    }
}

std::vector<DamagedDataNote> damaged_data_notes() {
    std::lock_guard<std::mutex> hold(notes_lock());
    return notes();
}

std::vector<DamagedDataNote> damaged_data_take() {
    std::lock_guard<std::mutex> hold(notes_lock());
    std::vector<DamagedDataNote> taken;
    // Swapping under the same lock leaves no gap in which a new note could be lost.
    taken.swap(notes());
    return taken;
}
