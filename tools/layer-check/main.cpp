// Checks the layers of the source tree: platform includes no other folder,
// core includes only platform, and nothing but src/main.cpp includes the
// program level (app). Usage: layer-check <src folder>. Prints one line per
// offending include and exits with 1 when there is any, 0 when the tree keeps
// its layers, 2 when the folder cannot be read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder a file of the tree belongs to: its first path component below
// the root ("" for a file directly in it, such as main.cpp).
std::string folder_of(const fs::path& relative) {
    auto it = relative.begin();
    if (it == relative.end()) return "";
    fs::path first = *it;
    return ++it == relative.end() ? "" : first.string();
}

// The folder an include names: "render/font.h" is in render; a path that
// does not start with a folder of the tree is taken relative to the file.
std::string included_folder(const fs::path& root, const fs::path& file, const std::string& name) {
    fs::path named(name);
    std::error_code ec;
    auto first = named.begin();
    if (first != named.end() && *first != ".." && *first != "." &&
        fs::is_directory(root / *first, ec))
        return folder_of(named);
    fs::path resolved = (file.parent_path() / named).lexically_normal();
    return folder_of(resolved.lexically_relative(root));
}

// Why an include from one folder into another breaks the layers; null when it
// does not.
const char* layer_rule(const std::string& from, const std::string& into, bool isMain) {
    if (into.empty() || into == from) return nullptr;
    if (into == "app" && !isMain) return "only src/main.cpp includes app";
    if (from == "platform") return "platform includes no other folder";
    if (from == "core" && into != "platform") return "core includes only platform";
    return nullptr;
}

// The name inside #include "..." of a line, or "" for any other line.
std::string quoted_include(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return "";
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
    size_t open = line.find('"', at + 7);
    if (open == std::string::npos) return "";
    size_t close = line.find('"', open + 1);
    return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

bool is_source(const fs::path& path) {
    std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".inc";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layer-check <src folder>\n");
        return 2;
    }
    const fs::path root = fs::path(argv[1]).lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "layer-check: %s is not a folder\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && is_source(it->path())) files.push_back(it->path());
    if (ec) {
        std::fprintf(stderr, "layer-check: cannot read %s\n", argv[1]);
        return 2;
    }
    std::sort(files.begin(), files.end());

    int offences = 0;
    for (const fs::path& file : files) {
        const fs::path relative = file.lexically_relative(root);
        const std::string from = folder_of(relative);
        const bool isMain = relative == "main.cpp";
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string name = quoted_include(line);
            if (name.empty()) continue;
            const char* rule = layer_rule(from, included_folder(root, file, name), isMain);
            if (!rule) continue;
            std::printf("src/%s:%d: #include \"%s\": %s\n", relative.generic_string().c_str(),
                        number, name.c_str(), rule);
            ++offences;
        }
    }
    return offences ? 1 : 0;
}
