#include "core/folders.h"

#include <cstring>
#include <mutex>
#include <new>

#include "core/dyn_string.h"
#include "core/file_utils.h"
#include "core/version.h"
#include "platform/text_file.h"

namespace {

enum Folder { FOLDER_LOGS, FOLDER_STATIC, FOLDER_DATA, FOLDER_CACHE, FOLDER_TEMP, FOLDER_COUNT };

std::mutex g_folderLock;
bool g_rootKnown = false;
std::string g_root;
bool g_made[FOLDER_COUNT];

std::string root_locked() {
    if (g_rootKnown) return g_root;
    std::string appData = platform::app_data_folder();
    if (appData.empty()) {
        g_root = platform::current_folder(); // the working folder, as an absolute path
    } else {
        const char* product = is_christmas_version() ? "ProVetrki2_christmas"
                              : is_beta_version()    ? "ProVetrki2_beta"
                                                     : "ProVetrki2";
        // Every folder made here is private to the player (0700), as the
        // base-directory rules ask of the data home too.
        platform::make_folders(appData);
        std::string maker = appData + "/Talvero";
        platform::make_folder(maker);
        g_root = maker + "/" + product;
        platform::make_folder(g_root);
    }
    g_rootKnown = true;
    return g_root;
}

// The folder under the data root, created the first time it is asked for.
std::string folder(Folder which) {
    static const char* const tails[FOLDER_COUNT] = {"/logs", "/static", "/data", "/data/cache",
                                                    "/data/temp"};
    std::lock_guard<std::mutex> lock(g_folderLock);
    std::string root = root_locked();
    if ((which == FOLDER_CACHE || which == FOLDER_TEMP) && !g_made[FOLDER_DATA]) {
        platform::make_folder(root + tails[FOLDER_DATA]);
        g_made[FOLDER_DATA] = true;
    }
    std::string path = root + tails[which];
    if (!g_made[which]) {
        platform::make_folder(path);
        g_made[which] = true;
    }
    return path;
}

std::string join(std::string base, const char* name) {
    if (!name || !*name) return base;
    size_t at = base.size();
    if (name[0] != '/' && name[0] != '\\') base += '/';
    base += name;
    for (size_t i = at; i < base.size(); ++i)
        if (base[i] == '\\') base[i] = '/';
    return base;
}

} // namespace

std::string data_root_path() {
    std::lock_guard<std::mutex> lock(g_folderLock);
    return root_locked();
}

std::string logs_path(const char* name) {
    return join(folder(FOLDER_LOGS), name);
}
std::string static_path(const char* name) {
    return join(folder(FOLDER_STATIC), name);
}
std::string data_temp_path(const char* name) {
    return join(folder(FOLDER_TEMP), name);
}
std::string data_cache_path() {
    return folder(FOLDER_CACHE);
}
std::string data_path(const char* name) {
    return join("data", name);
}
std::string lakes_path(const char* name) {
    return join("lakes", name);
}

void folders_reset() {
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_rootKnown = false;
    g_root.clear();
    for (bool& made : g_made)
        made = false;
}

DynString* find_data_file_name(const platform::FolderEntry& found) {
    return new DynString(found.name.c_str());
}

FILE* file_open(const char* path, const char* mode) {
    if (!path || !*path || !mode) return nullptr;
    std::string real = resolve_content_path(path);
    // Both openers take regular files only (a folder, FIFO or device is no
    // file to read or write) and create files private to the player.
    if (std::strchr(mode, 'b')) return platform::binary_file_open(real.c_str(), mode);
    return platform::text_file_open(real.c_str(), mode);
}

bool file_read_all(const char* path, int64_t maxBytes, std::vector<uint8_t>* out, bool* opened) {
    out->clear();
    if (opened) *opened = false;
    FILE* file = file_open(path, "rb");
    if (!file) return false;
    if (opened) *opened = true;
    bool ok = true;
    uint8_t chunk[65536];
    try {
        for (;;) {
            const size_t got = std::fread(chunk, 1, sizeof chunk, file);
            if (static_cast<int64_t>(out->size() + got) > maxBytes) {
                ok = false;
                break;
            }
            out->insert(out->end(), chunk, chunk + got);
            if (got < sizeof chunk) {
                ok = !std::ferror(file);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    file_close(file);
    if (!ok) out->clear();
    return ok;
}

int file_close(FILE* file) {
    if (!file) return 0;
    // A stream is gone after fclose even when it reports an error; closing it
    // again would touch freed memory.
    return std::fclose(file) == 0 ? 0 : -1;
}
