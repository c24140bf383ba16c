// Checks the layers of the source tree against the one table of folders,
// bottom first (layers.txt beside this file): a file in a folder includes only
// its own folder and the folders listed before it, nothing but src/main.cpp
// includes app, and every folder of src/ is in the table. Files directly in
// src/ (main.cpp) include anything else.
//
// Usage: layer-check [--layers <table>] <src folder>. Without --layers the
// table is <src folder>/../tools/layer-check/layers.txt. Prints one line per
// offence and exits with 1 when there is any, 0 when the tree keeps its
// layers, 2 when the folder or the table cannot be read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A table is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxTableBytes = 64 * 1024;

// The folders of the table and their levels, 1 for the first (bottom) one.
using Levels = std::map<std::string, int>;

bool is_folder_name(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Reads the table: one folder a line, bottom first, '#' starts a comment.
// CMakeLists.txt reads the same file as a list, so ';' and brackets (which a
// CMake list splits on or groups by) are refused anywhere in it.
std::optional<Levels> read_table(const fs::path& path, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "cannot read the layer table " + path.string();
        return std::nullopt;
    }
    if (fs::file_size(path, ec) > kMaxTableBytes || ec) {
        error = "the layer table " + path.string() + " is too large";
        return std::nullopt;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the layer table " + path.string();
        return std::nullopt;
    }
    Levels levels;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path.string() + ":" + std::to_string(number) + ": ";
        if (line.find_first_of(";[]") != std::string::npos) {
            error = where + "';' and brackets are not allowed in the layer table";
            return std::nullopt;
        }
        std::string name = line.substr(0, line.find('#'));
        const size_t first = name.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        name = name.substr(first, name.find_last_not_of(" \t\r") + 1 - first);
        if (!is_folder_name(name)) {
            error = where + "\"" + name + "\" is not a folder name";
            return std::nullopt;
        }
        if (levels.count(name)) {
            error = where + name + " is listed twice";
            return std::nullopt;
        }
        const int level = static_cast<int>(levels.size()) + 1;
        levels[name] = level;
    }
    if (levels.empty()) {
        error = "the layer table " + path.string() + " lists no folder";
        return std::nullopt;
    }
    return levels;
}

// Where an included file lies, relative to the tree's root.
struct Target {
    bool outside = false; // the include leaves the tree
    std::string folder;   // its first component; "" for a file directly in the root
};

Target target_of(const fs::path& relative) {
    Target target;
    auto it = relative.begin();
    if (it == relative.end() || *it == "..") {
        target.outside = true;
        return target;
    }
    const fs::path first = *it;
    if (++it != relative.end()) target.folder = first.string();
    return target;
}

// What file an include names, looked up as the compiler does: a quoted name
// beside the including file first, then below the root (src/ is the one
// include folder of the game's libraries). A quoted name found in neither
// place counts as a folder of the tree when it starts with one, else as a
// file beside the includer (a generated header, say). An angled name counts
// only when the file is in the tree; all others are the system's.
std::optional<Target> resolve(const fs::path& root, const fs::path& file, const std::string& name,
                              bool angled, const Levels& levels) {
    std::error_code ec;
    const fs::path named = fs::path(name).lexically_normal();
    const fs::path beside = (file.parent_path() / name).lexically_normal();
    if (!angled && fs::is_regular_file(beside, ec))
        return target_of(beside.lexically_relative(root));
    if (fs::is_regular_file(root / named, ec)) return target_of(named);
    if (angled) return std::nullopt;
    const auto first = named.begin();
    if (first != named.end() && *first != ".." &&
        (levels.count(first->string()) || fs::is_directory(root / *first, ec)))
        return target_of(named);
    return target_of(beside.lexically_relative(root));
}

// The name and the quoting of a #include line; nothing for any other line.
struct Include {
    std::string name;
    bool angled = false;
};

std::optional<Include> include_of(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
    const char close = line[at] == '"' ? '"' : '>';
    const size_t end = line.find(close, at + 1);
    if (end == std::string::npos) return std::nullopt;
    return Include{line.substr(at + 1, end - at - 1), close == '>'};
}

std::string level_text(const std::string& folder, const Levels& levels) {
    return folder + " (level " + std::to_string(levels.at(folder)) + ")";
}

// Why an include from one place of the tree into another breaks the layers;
// "" when it does not. `from` is known to the table or is "" (the root).
std::string layer_rule(const std::string& from, const Target& into, bool isMain,
                       const Levels& levels) {
    if (into.outside)
        return from.empty() ? "" : level_text(from, levels) + " includes a file outside src/";
    if (into.folder == from) return "";
    if (into.folder.empty())
        return level_text(from, levels) + " includes a file of the program itself";
    if (into.folder == "app") return isMain ? "" : "only src/main.cpp includes app";
    if (from.empty()) return "";
    if (!levels.count(into.folder))
        return level_text(from, levels) + " includes " + into.folder +
               ", a folder missing from the layer table";
    if (levels.at(into.folder) > levels.at(from))
        return level_text(from, levels) + " includes " + level_text(into.folder, levels);
    return "";
}

bool is_source(const fs::path& path) {
    std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".inc";
}

int usage() {
    std::fprintf(stderr, "usage: layer-check [--layers <table>] <src folder>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<fs::path> tablePath;
    std::optional<fs::path> srcPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--layers") {
            if (++i == argc || tablePath) return usage();
            tablePath = argv[i];
        } else if (arg.starts_with("-") || srcPath) {
            return usage();
        } else {
            srcPath = arg;
        }
    }
    if (!srcPath) return usage();

    const fs::path root = srcPath->lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "layer-check: %s is not a folder\n", srcPath->c_str());
        return 2;
    }
    if (!tablePath)
        tablePath = (root / ".." / "tools" / "layer-check" / "layers.txt").lexically_normal();
    std::string error;
    const std::optional<Levels> table = read_table(*tablePath, error);
    if (!table) {
        std::fprintf(stderr, "layer-check: %s\n", error.c_str());
        return 2;
    }
    const Levels& levels = *table;

    std::vector<std::string> unlisted;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !levels.count(it->path().filename().string()))
            unlisted.push_back(it->path().filename().string());
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && is_source(it->path())) files.push_back(it->path());
    if (ec) {
        std::fprintf(stderr, "layer-check: cannot read %s\n", srcPath->c_str());
        return 2;
    }
    std::sort(unlisted.begin(), unlisted.end());
    std::sort(files.begin(), files.end());

    int offences = 0;
    for (const std::string& folder : unlisted) {
        std::printf("src/%s/: folder %s is missing from the layer table\n", folder.c_str(),
                    folder.c_str());
        ++offences;
    }
    for (const fs::path& file : files) {
        const fs::path relative = file.lexically_relative(root);
        const std::string from = target_of(relative).folder;
        if (!from.empty() && !levels.count(from)) continue; // reported above
        const bool isMain = relative == "main.cpp";
        std::ifstream in(file);
        if (!in) {
            std::fprintf(stderr, "layer-check: cannot read %s\n", file.c_str());
            return 2;
        }
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::optional<Include> include = include_of(line);
            if (!include) continue;
            const std::optional<Target> into =
                resolve(root, file, include->name, include->angled, levels);
            if (!into) continue;
            const std::string rule = layer_rule(from, *into, isMain, levels);
            if (rule.empty()) continue;
            const char open = include->angled ? '<' : '"';
            const char close = include->angled ? '>' : '"';
            std::printf("src/%s:%d: #include %c%s%c: %s\n", relative.generic_string().c_str(),
                        number, open, include->name.c_str(), close, rule.c_str());
            ++offences;
        }
    }
    return offences ? 1 : 0;
}
