/*
 * Turns content paths written with either separator and in any letter case into real paths on a
 * case-sensitive disk, and builds the file checks and path helpers on that. A path is first looked
 * up whole among the remembered ones; otherwise it is matched name by name against a per-folder
 * index, reread when the folder's change time differs. One mutex guards the folder override and
 * both caches.
 */
#include "core/file_utils.h"

#include "core/system.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <unordered_map>

char g_resultLogsFolder[PATH_BUFFER] = "";

namespace fs = std::filesystem;

namespace {

// Not recursive: resolve_inside must let go of it before calling match_name, which locks it again.
std::mutex g_pathMutex;
std::string g_folderOverride; // guarded by g_pathMutex

// One folder's names by their lower-case spelling, with the folder's change
// time when it was read.
struct FolderIndex {
    fs::file_time_type stamp;
    std::unordered_map<std::string, std::string> names;
};
std::map<std::string, FolderIndex> g_index; // guarded by g_pathMutex
// Content paths found whole (every name of them there), by the folder and
// the path asked: a content file is looked up again and again while a lake
// loads (a model for each of its copies), and the installation folder's
// names do not change under a running game. Paths not found are looked up
// each time, so a file added later is still found.
std::unordered_map<std::string, std::string> g_found; // guarded by g_pathMutex

// Changes only A to Z, so other letters, such as accented ones in UTF-8, must be spelled as on
// disk to match.
std::string ascii_lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

const std::string& executable_folder() {
    // Worked out once, on the first call; when the link cannot be read, the working folder "."
    // stands in.
    static const std::string folder = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string(".") : exe.parent_path().string();
    }();
    return folder;
}

// The real spelling of name inside folder, or name itself (found false) when
// nothing matches.
std::string match_name(const std::string& folder, const std::string& name, bool* found) {
    std::error_code ec;
    *found = true;
    // An exact spelling needs no index. The status is that of the link itself, so a symbolic link
    // counts as present even when its target is gone.
    if (name == "." || name == ".." || fs::exists(fs::symlink_status(folder + "/" + name, ec)))
        return name;
    *found = false;
    // Taken before the folder is listed: a change during the listing then leaves an older stamp in
    // the index, and the next lookup reads the folder again.
    fs::file_time_type stamp = fs::last_write_time(folder, ec);
    if (ec) return name; // no such folder
    std::lock_guard<std::mutex> lock(g_pathMutex);
    auto it = g_index.find(folder);
    if (it == g_index.end() || it->second.stamp != stamp) {
        FolderIndex index;
        index.stamp = stamp;
        for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
            std::string real = d->path().filename().string();
            auto [slot, added] = index.names.emplace(ascii_lower(real), real);
            // Names that differ only in case: the smallest spelling wins, whatever the order.
            if (!added && real < slot->second) slot->second = real;
        }
        it = g_index.insert_or_assign(folder, std::move(index)).first;
    }
    auto hit = it->second.names.find(ascii_lower(name));
    if (hit == it->second.names.end()) return name;
    *found = true;
    return hit->second;
}

// Resolves the names of relative (separators "/") inside base.
std::string resolve_inside(std::string base, const std::string& relative) {
    std::string key = base;
    // The zero byte keeps the two parts apart; without it "/ab" with "c" and "/a" with "bc" would
    // share one key.
    key += '\0';
    key += relative;
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        auto known = g_found.find(key);
        if (known != g_found.end()) return known->second;
    }
    bool all = true;
    size_t pos = 0;
    // For "Data//Lake.DAT" the names are "Data", an empty one that is skipped, and "Lake.DAT". The
    // last name has no slash after it, so pos becomes size + 1 and ends the loop. An empty path
    // gives base itself.
    while (pos <= relative.size()) {
        size_t slash = relative.find('/', pos);
        if (slash == std::string::npos) slash = relative.size();
        std::string name = relative.substr(pos, slash - pos);
        if (!name.empty()) {
            bool found = false;
            // base grows by the real spelling, so the next name is looked up in the folder that
            // exists on disk.
            base += "/" + match_name(base, name, &found);
            all = all && found;
        }
        pos = slash + 1;
    }
    if (all) {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        g_found.insert_or_assign(std::move(key), base);
    }
    return base;
}

} // namespace

std::string installation_folder() {
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        if (!g_folderOverride.empty()) return g_folderOverride;
    }
    return executable_folder();
}

void set_installation_folder(const char* folder) {
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_folderOverride = folder ? folder : "";
    // "/game//" becomes "/game", but a lone "/" stays, as removing it would leave the empty text
    // that means no override.
    while (g_folderOverride.size() > 1 && g_folderOverride.back() == '/')
        g_folderOverride.pop_back();
    g_index.clear();
    g_found.clear();
}

void content_path_cache_clear() {
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_index.clear();
    g_found.clear();
}

std::string resolve_content_path(const char* path) {
    std::string p = path ? path : "";
    std::replace(p.begin(), p.end(), '\\', '/');
    const std::string root = installation_folder();
    if (p.empty() || p[0] != '/') return resolve_inside(root, p);
    // The separator after the root is checked too: with root "/game", "/game/Data/a.dat" is
    // matched as "Data/a.dat", while "/games/a.dat" is left alone.
    if (p.size() > root.size() && p.compare(0, root.size(), root) == 0 && p[root.size()] == '/')
        return resolve_inside(root, p.substr(root.size() + 1));
    return p;
}

int64_t file_size(const char* path) {
    std::string real = resolve_content_path(path);
    std::error_code ec;
    // Tested before opening, since a folder can be opened for reading on Linux and would then pass
    // for a file.
    if (!fs::is_regular_file(real, ec)) return -1;
    FILE* f = platform::binary_file_open(real.c_str(), "rb");
    if (!f) return -1;
    int64_t size = -1;
    if (fseeko(f, 0, SEEK_END) == 0) size = static_cast<int64_t>(ftello(f));
    std::fclose(f);
    return size;
}

bool file_exists(const char* path) {
    std::string real = resolve_content_path(path);
    std::error_code ec;
    if (!fs::is_regular_file(real, ec)) return false;
    FILE* f = platform::binary_file_open(real.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool path_exists(const char* path) {
    std::error_code ec;
    return fs::exists(resolve_content_path(path), ec);
}

char* result_log_path(char* out, const char* name) {
    if (!out) return out;
    if (!name) name = "";
    size_t a = std::strlen(g_resultLogsFolder), b = std::strlen(name);
    // The joined text may have at most 259 characters, which leaves the last of the 260 bytes for
    // the terminator.
    if (a + b >= PATH_BUFFER) {
        out[0] = 0;
        return out;
    }
    // memmove allows out to be g_resultLogsFolder itself.
    std::memmove(out, g_resultLogsFolder, a);
    std::memcpy(out + a, name, b + 1);
    return out;
}

std::string dated_aside_path(const std::string& path, const char* label) {
    DateTime now = date_time_now();
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder name: "/a.b/file" has no extension, so
    // the stamp goes at the very end.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "_%s_%04d%02d%02d_%02d%02d%02d", label ? label : "",
                  now.year, now.month, now.day, now.hour, now.minute, now.second);
    const std::string base = path.substr(0, dot) + stamp;
    const std::string ext = path.substr(dot);
    std::string aside = base + ext;
    for (int n = 2; path_exists(aside.c_str()) && n < 1000; ++n)
        aside = base + "_" + std::to_string(n) + ext;
    return aside;
}

void path_split_name_ext(const char* path, std::string* base, std::string* ext) {
    std::string p = path ? path : "";
    size_t sep = p.find_last_of("/\\");
    std::string last = sep == std::string::npos ? p : p.substr(sep + 1);
    // Only the last dot splits: "a.tar.gz" gives "a.tar" and ".gz", and ".cfg" gives an empty base
    // with ".cfg" as extension.
    size_t dot = last.rfind('.');
    if (base) *base = dot == std::string::npos ? last : last.substr(0, dot);
    if (ext) *ext = dot == std::string::npos ? std::string() : last.substr(dot);
}

void path_split_name_ext(const char* path, char* base, size_t baseSize, char* ext, size_t extSize) {
    std::string b, e;
    path_split_name_ext(path, &b, &e);
    auto put = [](const std::string& s, char* out, size_t size) {
        if (!out || size == 0) return;
        // One byte is kept for the terminator: "lake" into 4 bytes becomes "lak".
        size_t n = std::min(s.size(), size - 1);
        std::memcpy(out, s.data(), n);
        out[n] = 0;
    };
    put(b, base, baseSize);
    put(e, ext, extSize);
}
