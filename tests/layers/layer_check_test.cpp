// The layer check over scratch copies of the source tree: the tree's folders
// and files with their includes taken out, into which single includes are
// added. Upward ones must fail with the file, the line and both levels,
// downward and sideways ones must pass; a folder missing from the table and a
// table that cannot be read are errors. The real tree is checked by the
// LayerCheck.Tree test.

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kTable = fs::path(PV2_SOURCE_DIR) / "tools" / "layer-check" / "layers.txt";

struct CheckResult {
    int exitCode = -1;
    std::string output;
};

// Runs the tool over a src folder; an empty table means its default one.
CheckResult run_layer_check(const fs::path& srcFolder, const fs::path& table = {}) {
    CheckResult result;
    std::string command = std::string(PV2_BINARY_DIR) + "/layer-check";
    if (!table.empty()) command += " --layers '" + table.string() + "'";
    command += " '" + srcFolder.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.output.append(chunk, n);
    int status = pclose(pipe);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int line_count(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    int count = 0;
    while (std::getline(in, line))
        ++count;
    return count;
}

void append_line(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::app) << text << "\n";
}

// The folders of the real table with their levels, bottom first from 1, read
// here on its own so that the texts expected below follow the table.
std::map<std::string, int> table_levels() {
    std::map<std::string, int> levels;
    std::ifstream in(kTable);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        const std::string name = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
        const int level = static_cast<int>(levels.size()) + 1;
        levels[name] = level;
    }
    return levels;
}

std::string level_text(const std::string& folder) {
    static const std::map<std::string, int> levels = table_levels();
    auto it = levels.find(folder);
    return folder + " (level " + (it == levels.end() ? "?" : std::to_string(it->second)) + ")";
}

// A scratch copy of the source tree: every folder and file of src/, each file
// holding only a comment and one system include, the table beside it where the
// tool looks by default.
class LayerCheck : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pv2_layers_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        src_ = scratch_ / "src";
        const fs::path real = fs::path(PV2_SOURCE_DIR) / "src";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(real)) {
            const fs::path copy = src_ / entry.path().lexically_relative(real);
            if (entry.is_directory())
                fs::create_directories(copy);
            else
                write_stub(copy);
        }
        // Files the cases include; the move of files between folders may
        // take some of them away from the real tree.
        for (const char* file :
             {"session/game.h", "ui/states/menu_background.h", "ui/states/menu_services.cpp",
              "icewin/tackle_box.h", "app/main_window.h", "lake/lake_holes.cpp", "main.cpp"})
            if (!fs::exists(src_ / file)) write_stub(src_ / file);
        table_ = scratch_ / "tools" / "layer-check" / "layers.txt";
        fs::create_directories(table_.parent_path());
        fs::copy_file(kTable, table_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
    static void write_stub(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "// " << file.filename().string() << "\n#include <vector>\n\n";
    }

    fs::path scratch_;
    fs::path src_;
    fs::path table_;
};

TEST_F(LayerCheck, TheScratchCopyKeepsItsLayers) {
    CheckResult result = run_layer_check(src_, table_);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");
    // Without --layers the tool finds the table beside the sources.
    result = run_layer_check(src_);
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(LayerCheck, AnIncludeAddedToAScratchCopyIsJudgedByTheOrder) {
    struct Case {
        const char* file;             // under src/, made when missing
        const char* include;          // the whole include, quotes or brackets
        std::string rule;             // "" when the include is allowed
        const char* beside = nullptr; // a file made for the case only
    };
    const std::string onlyMain = "only src/main.cpp includes app";
    const Case cases[] = {
        // Upward between two subsystems.
        {"lake/lake_holes.cpp", "\"session/game.h\"",
         level_text("lake") + " includes " + level_text("session")},
        {"people/human.cpp", "\"icewin/tackle_box.h\"",
         level_text("people") + " includes " + level_text("icewin")},
        {"render/surface_mixer.cpp", "\"ui/states/menu_background.h\"",
         level_text("render") + " includes " + level_text("ui")},
        {"records/records_queries.cpp", "\"session/records_source.h\"",
         level_text("records") + " includes " + level_text("session")},
        {"platform/clock.cpp", "\"core/list.h\"",
         level_text("platform") + " includes " + level_text("core")},
        {"online/web_service.cpp", "\"ui/widgets/button.h\"",
         level_text("online") + " includes " + level_text("ui")},
        // Relative and angled names are resolved to the folder they reach.
        {"lake/lake_holes.cpp", "\"../session/game.h\"",
         level_text("lake") + " includes " + level_text("session")},
        {"lake/fish/fish_school.h", "\"../../people/human.h\"",
         level_text("lake") + " includes " + level_text("people")},
        {"lake/lake_holes.cpp", "<session/game.h>",
         level_text("lake") + " includes " + level_text("session")},
        // A folder of the table not made yet is judged all the same.
        {"session/game.cpp", "\"netplay/game_client.h\"",
         level_text("session") + " includes " + level_text("netplay")},
        // Into app from below, even from just below it.
        {"render/font.cpp", "\"app/app_lifecycle.h\"", onlyMain},
        {"ui/menu_standin.h", "\"../app/input.h\"", onlyMain},
        {"menus/main_menu.cpp", "\"app/main_window.h\"", onlyMain},
        {"core/list.cpp", "<app/main_window.h>", onlyMain},
        // Downward, sideways, within a folder and from the root.
        {"session/game.cpp", "\"lake/lake_holes.h\"", ""},
        {"icewin/hole_view.cpp", "\"people/human.h\"", ""},
        {"netplay/game_server.cpp", "\"session/game.h\"", ""},
        {"lake/lake_holes.cpp", "\"tackle/tackle_box.h\"", ""},
        {"menus/main_menu.cpp", "\"ui/states/menu_screen.h\"", ""},
        {"app/app_modes.cpp", "\"menus/main_menu.h\"", ""},
        {"app/app_modes.cpp", "\"app/main_window.h\"", ""},
        {"core/list.cpp", "\"platform/clock.h\"", ""},
        {"ui/states/menu_services.cpp", "\"menu_background.h\"", ""},
        {"lake/lake_holes.cpp", "\"lake_holes_generated.h\"", ""},
        // A quoted name beside the includer is found before the tree's own.
        {"ui/states/menu_screen.cpp", "\"lake/lake_file.h\"", "", "ui/states/lake/lake_file.h"},
        {"main.cpp", "\"app/app_lifecycle.h\"", ""},
        {"main.cpp", "\"netplay/game_client.h\"", ""},
        // A system header named like a folder of the tree is the system's.
        {"platform/clock.cpp", "<net/if.h>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " + " + c.include);
        const fs::path file = src_ / c.file;
        const bool existed = fs::exists(file);
        const std::string saved = existed ? read_file(file) : "";
        if (c.beside) write_stub(src_ / c.beside);
        append_line(file, std::string("#include ") + c.include);
        const int line = line_count(file);

        CheckResult result = run_layer_check(src_, table_);
        if (!c.rule.empty()) {
            EXPECT_EQ(result.exitCode, 1) << result.output;
            EXPECT_EQ(result.output, "src/" + std::string(c.file) + ":" + std::to_string(line) +
                                         ": #include " + c.include + ": " + c.rule + "\n");
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.output;
            EXPECT_EQ(result.output, "");
        }

        if (existed)
            std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
        else
            fs::remove(file);
        if (c.beside) fs::remove_all(src_ / fs::path(c.beside).parent_path());
    }
}

TEST_F(LayerCheck, EveryOffenceIsReportedOnItsOwnLineInOrder) {
    const fs::path holes = src_ / "lake" / "lake_holes.cpp";
    const int first = line_count(holes) + 1;
    append_line(holes, "#include \"session/weather.h\"");
    append_line(holes, "#include \"core/list.h\"");
    append_line(holes, "// #include is named here only in a comment");
    append_line(holes, "  #  include \"../people/human.h\"");
    append_line(src_ / "icewin" / "hole_view.cpp", "#include \"session/game_hud.h\"");

    CheckResult result = run_layer_check(src_, table_);
    EXPECT_EQ(result.exitCode, 1);
    const int hud = line_count(src_ / "icewin" / "hole_view.cpp");
    EXPECT_EQ(result.output, "src/icewin/hole_view.cpp:" + std::to_string(hud) +
                                 ": #include \"session/game_hud.h\": " + level_text("icewin") +
                                 " includes " + level_text("session") + "\n" +
                                 "src/lake/lake_holes.cpp:" + std::to_string(first) +
                                 ": #include \"session/weather.h\": " + level_text("lake") +
                                 " includes " + level_text("session") + "\n" +
                                 "src/lake/lake_holes.cpp:" + std::to_string(first + 3) +
                                 ": #include \"../people/human.h\": " + level_text("lake") +
                                 " includes " + level_text("people") + "\n");
}

TEST_F(LayerCheck, AFolderMissingFromTheTableIsAnError) {
    // A new folder nobody placed in the order.
    write_stub(src_ / "replay" / "replay.cpp");
    append_line(src_ / "replay" / "replay.cpp", "#include \"app/main_window.h\"");
    CheckResult result = run_layer_check(src_, table_);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "src/replay/: folder replay is missing from the layer table\n");

    // A folder taken out of the table: it is reported, and so is each
    // include into it.
    fs::remove_all(src_ / "replay");
    write_stub(src_ / "tackle" / "tackle_box.h");
    append_line(src_ / "lake" / "lake_holes.cpp", "#include \"tackle/tackle_box.h\"");
    const int line = line_count(src_ / "lake" / "lake_holes.cpp");
    std::string table = read_file(table_);
    const size_t at = table.find("\ntackle");
    ASSERT_NE(at, std::string::npos);
    table.erase(at, table.find('\n', at + 1) - at);
    std::ofstream(table_, std::ios::trunc) << table;

    result = run_layer_check(src_, table_);
    EXPECT_EQ(result.exitCode, 1);
    // The levels above the removed folder have moved down by one.
    const std::string lake = "lake (level " + std::to_string(table_levels()["lake"] - 1) + ")";
    EXPECT_EQ(result.output, "src/tackle/: folder tackle is missing from the layer table\n"
                             "src/lake/lake_holes.cpp:" +
                                 std::to_string(line) +
                                 ": #include \"tackle/tackle_box.h\": " + lake +
                                 " includes tackle, a folder missing from the layer table\n");
}

TEST_F(LayerCheck, ATableThatCannotBeReadIsAnError) {
    struct Case {
        const char* table; // null: no table file at all
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "cannot read the layer table"},
        {"", "lists no folder"},
        {"# only a comment\n\n", "lists no folder"},
        {"platform\ncore\nplatform\n", ":3: platform is listed twice"},
        {"platform\ncore sound\n", ":2: \"core sound\" is not a folder name"},
        {"platform\n# core; sound\ncore\n", ":2: ';' and brackets are not allowed"},
        {"platform\ncore # [base]\n", ":2: ';' and brackets are not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table ? c.table : "(none)");
        const fs::path table = scratch_ / "table.txt";
        fs::remove(table);
        if (c.table) std::ofstream(table) << c.table;
        CheckResult result = run_layer_check(src_, table);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    CheckResult result = run_layer_check(src_, src_ / "lake");
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("cannot read the layer table"), std::string::npos);
}

TEST_F(LayerCheck, AFolderThatCannotBeReadIsAnError) {
    CheckResult result = run_layer_check(scratch_ / "no_such_folder", table_);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("is not a folder"), std::string::npos);
}

} // namespace
