/*
 * Checks how the command line becomes start options, which inputs stop the program with a message
 * box, and how password arguments are masked. Most cases go through a helper that runs the parser
 * on a word list and gathers the boxes it showed, while the results are read from global start
 * options that stay set between runs. Because of that shared state, the option cases first fill
 * the globals with old values and then expect defaults back. The last tests tie the usage text to
 * an exact copy, to the README section and to the parser itself.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "core/start_options.h"
#include "platform/window.h"

namespace {

using platform::MB_ICONERROR;
using platform::MB_ICONINFORMATION;

// Compared byte for byte, so the line endings matter: the first line ends in bare \n, the later
// ones in \r\n.
const std::string EXPECTED_USAGE =
    "Usage: provetrki2 [parameters]\n\n"
    "Possible parameters are:\r\n\r\n"
    "-help : Show this help page\r\n"
    "-host : Starts network game host automatically\r\n"
    "-host_no_window : Starts network game host automatically, without a window\r\n"
    "-nopublic : Do not report to public hostlist\r\n"
    "-playername \"name\" : Set name to use for host player\r\n"
    "-playerpassword \"password\" : Password for player (if used)\r\n"
    "-gamepassword \"password\" : Set password for network game\r\n"
    "-hostpassword \"password\" : Set password for host (web-access)\r\n"
    "-adminpassword \"password\" : Password for admin (game and web-access)\r\n"
    "-hello \"hello text\" : Hello text to show in startup\r\n";

// What one run of the parser left behind.
struct Outcome {
    // The parser's return value: false after the help or a bad word, when the program should end.
    bool goOn;
    std::vector<platform::ShownMessageBox> boxes;
};

// The words exclude the program name. The argv pointers borrow from them, so they hold only during
// the call. The list of shown boxes is emptied before the run, so the outcome holds this run's
// boxes alone.
Outcome parse(const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    platform::message_box_take_shown();
    Outcome out;
    out.goOn = parse_command_words(static_cast<int>(argv.size()), argv.data());
    out.boxes = platform::message_box_take_shown();
    return out;
}

TEST(CommandLine, OptionsFillTheStartOptions) {
    // Longer than the name field takes: of 120 characters the case below expects the first 99.
    const std::string name120(120, 'n');
    struct Case {
        std::vector<std::string> words;
        uint8_t autoHost, windowFlag, publicList, lakeCheck;
        // These columns are all strings, so a swapped pair would still compile. The order is
        // player, game, admin, host, which is not the order the words of the password case come
        // in.
        std::string name, hello, playerPw, gamePw, adminPw, hostPw;
    } cases[] = {
        {{}, 0, 1, 1, 0, "", "", "", "", "", ""},
        {{"-PlayerName", "Matti"}, 0, 1, 1, 0, "Matti", "", "", "", "", ""},
        {{"--hello", "Hei kaikki"}, 0, 1, 1, 0, "", "Hei kaikki", "", "", "", ""},
        {{"-LOAD"}, 0, 1, 1, 1, "", "", "", "", "", ""},
        {{"--host"}, 1, 1, 1, 0, "", "", "", "", "", ""},
        {{"-host_no_window"}, 1, 0, 1, 0, "", "", "", "", "", ""},
        {{"-nopublic", "--NOPUBLIC"}, 0, 1, 0, 0, "", "", "", "", "", ""},
        {{"-playerpassword", "a", "--gamepassword", "b", "-adminpassword", "c", "-hostpassword",
          "d"},
         0,
         1,
         1,
         0,
         "",
         "",
         "a",
         "b",
         "c",
         "d"},
        // A value that looks like an option is a value.
        {{"-playername", "-host"}, 0, 1, 1, 0, "-host", "", "", "", "", ""},
        {{"-playername", name120}, 0, 1, 1, 0, std::string(99, 'n'), "", "", "", "", ""},
        // UTF-8 becomes the game character set: Ä 142, ä 132.
        {{"-playername", "\xc3\x84ij\xc3\xa4"}, 0, 1, 1, 0, "\x8eij\x84", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? std::string("(none)") : c.words[0]);
        // Values of an earlier run never survive into the next.
        parse({"-playername", "old", "-hello", "old", "-gamepassword", "old", "-host", "-load"});
        Outcome out = parse(c.words);
        EXPECT_TRUE(out.goOn);
        EXPECT_TRUE(out.boxes.empty());
        EXPECT_EQ(g_startOptions.autoHost, c.autoHost);
        EXPECT_EQ(g_startOptions.windowFlag, c.windowFlag);
        EXPECT_EQ(g_startOptions.publicHostList, c.publicList);
        // This flag lives outside the start options, yet each parse has to reset it too: the run
        // before set it with -load.
        EXPECT_EQ(g_lakeCheckRun, c.lakeCheck);
        EXPECT_EQ(std::string(g_startOptions.hostPlayerName), c.name);
        EXPECT_EQ(std::string(g_startOptions.helloText), c.hello);
        EXPECT_EQ(std::string(g_startOptions.playerPassword), c.playerPw);
        EXPECT_EQ(std::string(g_startOptions.gamePassword), c.gamePw);
        EXPECT_EQ(std::string(g_startOptions.adminPassword), c.adminPw);
        EXPECT_EQ(std::string(g_startOptions.hostPassword), c.hostPw);
    }
}

// Each case must stop the parser with exactly one box: the title tells the reason and the text is
// always the full usage. Parsing ends at the first such word, so -bogus after -help adds no second
// box. An unknown word is cut to 100 characters in the title.
TEST(CommandLine, HelpAndBadWordsShowTheUsageAndEndTheProgram) {
    const std::string word150(150, 'w');
    struct Case {
        std::vector<std::string> words;
        std::string title;
        unsigned icon;
    } cases[] = {
        {{"-?"}, "Usage help", MB_ICONINFORMATION},
        {{"/?"}, "Usage help", MB_ICONINFORMATION},
        {{"-help"}, "Usage help", MB_ICONINFORMATION},
        {{"--HELP"}, "Usage help", MB_ICONINFORMATION},
        {{"-host", "-help", "-bogus"}, "Usage help", MB_ICONINFORMATION},
        {{"--load"}, "Error. Invalid parameter: --load", MB_ICONERROR},
        {{"--?"}, "Error. Invalid parameter: --?", MB_ICONERROR},
        {{"host"}, "Error. Invalid parameter: host", MB_ICONERROR},
        {{word150}, "Error. Invalid parameter: " + std::string(100, 'w'), MB_ICONERROR},
        {{"-playername"}, "Parameter error. No player name found.", MB_ICONERROR},
        {{"-host", "-playerpassword"}, "Parameter error. No password found.", MB_ICONERROR},
        {{"-gamepassword"}, "Parameter error. No password found.", MB_ICONERROR},
        {{"-adminpassword"}, "Parameter error. No password found.", MB_ICONERROR},
        {{"--hostpassword"}, "Parameter error. No password found.", MB_ICONERROR},
        {{"-hello"}, "Parameter error. No hello-text found.", MB_ICONERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Outcome out = parse(c.words);
        EXPECT_FALSE(out.goOn);
        // Fatal on purpose, as the lines below index the first box.
        ASSERT_EQ(out.boxes.size(), 1u);
        EXPECT_EQ(out.boxes[0].title, c.title);
        EXPECT_EQ(out.boxes[0].text, EXPECTED_USAGE);
        EXPECT_EQ(out.boxes[0].type, platform::MB_OK | c.icon);
    }
}

// Quotes and braces both keep a value with spaces in one word and are dropped from it, and the
// double space before -playername makes no empty word.
TEST(CommandLine, OneTextIsSplitAtSpacesKeepingQuotedWords) {
    // This test bypasses the helper, so it empties the list itself; otherwise boxes of an earlier
    // test would fail the last check.
    platform::message_box_take_shown();
    EXPECT_TRUE(parse_command_line("-hello \"Hyv\xc3\xa4\xc3\xa4 p\xc3\xa4iv\xc3\xa4\xc3\xa4\" "
                                   " -playername {Iso Kala} -host"));
    EXPECT_STREQ(g_startOptions.helloText, "Hyv\x84\x84 p\x84iv\x84\x84");
    EXPECT_STREQ(g_startOptions.hostPlayerName, "Iso Kala");
    EXPECT_EQ(g_startOptions.autoHost, 1);
    EXPECT_TRUE(platform::message_box_take_shown().empty());
}

TEST(CommandLine, PasswordValuesAreOverwrittenInTheArgumentsOnly) {
    // Writable arrays rather than literals, because the masking writes into the arguments in
    // place.
    char a0[] = "provetrki2", a1[] = "-playername", a2[] = "-gamepassword", a3[] = "-host";
    char a4[] = "--GamePassword", a5[] = "salainen", a6[] = "-adminpassword", a7[] = "root1";
    char a8[] = "-hostpassword", a9[] = "web", a10[] = "-playerpassword", a11[] = "pelaaja";
    char a12[] = "-hello", a13[] = "moi";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, nullptr};
    int argc = 14;
    ASSERT_TRUE(parse_command_words(argc - 1, argv + 1));
    // Masking takes the full argv with the program name, the parser the words after it. It runs
    // after parsing, and the checks at the end show that the stored passwords stay readable. Each
    // masked value keeps its length: salainen becomes eight x.
    hide_command_line_passwords(argc, argv);
    // "-gamepassword" was the player name's value, so "-host" is an option.
    EXPECT_STREQ(argv[2], "-gamepassword");
    EXPECT_STREQ(argv[3], "-host");
    EXPECT_STREQ(argv[5], "xxxxxxxx");
    EXPECT_STREQ(argv[7], "xxxxx");
    EXPECT_STREQ(argv[9], "xxx");
    EXPECT_STREQ(argv[11], "xxxxxxx");
    EXPECT_STREQ(argv[13], "moi");
    EXPECT_STREQ(g_startOptions.hostPlayerName, "-gamepassword");
    EXPECT_STREQ(g_startOptions.gamePassword, "salainen");
    EXPECT_STREQ(g_startOptions.adminPassword, "root1");
    EXPECT_STREQ(g_startOptions.hostPassword, "web");
    EXPECT_STREQ(g_startOptions.playerPassword, "pelaaja");
}

TEST(CommandLine, UsageTextIsTheProgramsOwn) {
    EXPECT_EQ(std::string(command_line_usage_text()), EXPECTED_USAGE);
}

// The help lists every option the README's command line section names,
// under the program's own name, and the parser takes each option it lists.
TEST(CommandLine, TheHelpListsWhatTheReadmeSays) {
    const std::string readme = read_file_bytes(PV2_SOURCE_DIR "/README.md");
    const size_t from = readme.find("## Command line");
    ASSERT_NE(from, std::string::npos);
    // When no later heading follows, find gives npos and the huge count simply takes the rest of
    // the file.
    const std::string section = readme.substr(from, readme.find("\n## ", from + 1) - from);
    const std::string usage = command_line_usage_text();
    EXPECT_EQ(usage.rfind("Usage: provetrki2 ", 0), 0u) << usage;
    EXPECT_EQ(usage.find(".exe"), std::string::npos);
    std::vector<std::string> named;
    for (size_t at = section.find("`-"); at != std::string::npos; at = section.find("`-", at + 1)) {
        const size_t end = section.find('`', at + 1);
        ASSERT_NE(end, std::string::npos);
        // Takes the text between the backticks: for `-host` at 0 the closing one is at 6, so five
        // characters from 1 on.
        named.push_back(section.substr(at + 1, end - at - 1));
    }
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GE(named.size(), 9u) << section;
    for (const std::string& option : named) {
        SCOPED_TRACE(option);
        // The newline and the space pin the whole option, so -host is not found in
        // -host_no_window.
        EXPECT_NE(usage.find("\n" + option + " "), std::string::npos) << usage;
    }
    // Each listed option is one the parser knows (a value after those that
    // take one).
    for (size_t at = usage.find("\n-"); at != std::string::npos; at = usage.find("\n-", at + 1)) {
        const std::string option = usage.substr(at + 1, usage.find(' ', at) - at - 1);
        SCOPED_TRACE(option);
        // Help is known to the parser but ends the program, so it cannot meet the checks below.
        if (option == "-help") continue;
        Outcome out = parse({option, "value"});
        // A plain switch such as -host fails the first try, as "value" is then a bad word of its
        // own; alone it must pass. An unknown option fails both.
        if (!out.goOn) out = parse({option});
        EXPECT_TRUE(out.goOn);
        EXPECT_TRUE(out.boxes.empty());
    }
}

} // namespace
