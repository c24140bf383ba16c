// The content generator: writes a complete installation set into the folder
// given on the command line. Deterministic: the same source gives the same bytes.
// With "--damage-checksums <installation folder> <source>" it writes the
// expected checksums of the start-up damage check instead.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "damage_checksums.h"
#include "generator.h"

std::vector<ContentGenerator>& content_generators() {
    static std::vector<ContentGenerator> list;
    return list;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--damage-checksums") == 0)
        return write_damage_checksums(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: content_tool <installation folder>\n"
                             "       content_tool --damage-checksums <installation folder> "
                             "<source>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    for (const char* sub : {"data", "gfx", "sfx", "lakes"}) {
        std::error_code ec;
        fs::create_directories(root / sub, ec);
        if (ec) {
            std::fprintf(stderr, "content_tool: cannot create %s: %s\n", (root / sub).c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    auto& generators = content_generators();
    std::sort(generators.begin(), generators.end(),
              [](const ContentGenerator& a, const ContentGenerator& b) { return a.name < b.name; });
    // Each generator's time goes to the build log, so a slow one shows.
    const auto started = std::chrono::steady_clock::now();
    for (const ContentGenerator& g : generators) {
        const auto begun = std::chrono::steady_clock::now();
        if (g.run(root) != 0) {
            std::fprintf(stderr, "content_tool: generator %s failed\n", g.name.c_str());
            return 1;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
        std::printf("content_tool: %-20s %7.2f s\n", g.name.c_str(), took.count());
    }
    const std::chrono::duration<double> total = std::chrono::steady_clock::now() - started;
    std::printf("content_tool: all generators %7.2f s\n", total.count());
    // The game's writers make private files (a player's data); an
    // installation is read by everyone. Read rights are added, never set,
    // so the program beside the content keeps its execute bits.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored))
            fs::permissions(it->path(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                            fs::perm_options::add, ignored);
    }
    return 0;
}
