/*
 * Checks which targets become an xdg-open command and which are refused. The first test only
 * builds argument vectors, and the second switches on recording, which collects the commands that
 * shell_open would run. The target stays one separate argument throughout, so its characters are
 * compared exactly as a program would receive them.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

TEST(Shell, OnlyWebAddressesAndExistingLocalFilesAreAccepted) {
    TempFolder tmp;
    write_bytes(tmp.file("page.html"), "<html></html>");
    // A name that looks like an option. It is accepted below because the argument passed on is a
    // full path and begins with a slash.
    write_bytes(tmp.file("-rf"), "x");
    // Schemes match in any case but are passed on as written, while local paths come back tidied:
    // backslashes become slashes and "/./" shrinks to "/".
    struct Case {
        std::string target;
        bool accepted;
        std::string passed; // the argument after "xdg-open"
    } cases[] = {
        {"http://www.example.com/", true, "http://www.example.com/"},
        {"HTTPS://example.com/a?b=c&d=e", true, "HTTPS://example.com/a?b=c&d=e"},
        {tmp.file("page.html"), true, tmp.file("page.html")},
        {tmp.path, true, tmp.path},                              // a folder
        {tmp.path + "\\page.html", true, tmp.file("page.html")}, // Windows separators
        {tmp.path + "/./-rf", true, tmp.file("-rf")},            // never read as an option
        {"https://x.org/a b", false, ""},                        // a blank splits no argument
        {"https://x.org/\n", false, ""},
        {"http://", false, ""},
        {"http:///etc/passwd", false, ""},
        {"file:///etc/passwd", false, ""},
        {"ftp://example.com/", false, ""},
        {"javascript:alert(1)", false, ""},
        {"$(touch /tmp/pv2_owned)", false, ""},
        {tmp.file("missing.html"), false, ""},
        {"/dev/null", false, ""}, // not a plain file
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // A new vector for each case, so the check for a refused target cannot see arguments left
        // by an earlier one.
        std::vector<std::string> argv;
        ASSERT_EQ(platform::shell_open_arguments(c.target.c_str(), argv), c.accepted);
        if (c.accepted) {
            ASSERT_EQ(argv.size(), 2u);
            EXPECT_EQ(argv[0], "xdg-open");
            EXPECT_EQ(argv[1], c.passed);
        } else {
            EXPECT_TRUE(argv.empty());
        }
    }
    std::vector<std::string> unused;
    EXPECT_FALSE(platform::shell_open_arguments(nullptr, unused));
}

TEST(Shell, RecordingBackendKeepsRequestsInsteadOfStartingPrograms) {
    // Recording must be on before the first shell_open, or that call would start a real program.
    // It is switched off again before the assertions, as a failed one leaves the test early.
    platform::shell_set_recording(true);
    EXPECT_TRUE(platform::shell_open("https://example.com/news"));
    EXPECT_FALSE(platform::shell_open("gopher://example.com/"));
    auto recorded = platform::shell_take_recorded();
    platform::shell_set_recording(false);
    // Two requests were made but only one is recorded: a refused target leaves no entry.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<std::string>{"xdg-open", "https://example.com/news"}));
}

} // namespace
