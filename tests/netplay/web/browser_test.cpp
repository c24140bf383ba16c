// The host's web site in a real browser: headless Chromium, driven over
// its DevTools protocol by tests/netplay/web/browser_check.py, against a host
// on 127.0.0.1 that this test steps. Skipped, saying so, where Chromium is
// not installed.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../../ui/png_writer.h"
#include "web_test_support.h"

// Runs a Python script as a child process beside a host living in this process, and turns the
// script's result lines into test expectations. A single loop both steps the host and polls the
// child, so neither may block the other. Two paths in the world's log folder join the processes:
// the stop file tells the test to check the chat and destroy the host while the child runs on, and
// the results file is read after the child has exited.
extern char** environ;

namespace {

// Tries the first name in every PATH directory before the second name; an empty result means
// neither was found.
std::string chromium_path() {
    for (const char* name : {"chromium", "chromium-browser"}) {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin";
        size_t from = 0;
        while (from <= dirs.size()) {
            // The clamp ends the loop: npos + 1 would wrap to 0 and restart the search. With
            // "/a:/b", `to` is 2, then 5, and `from` becomes 6, past the size of 5.
            const size_t to = std::min(dirs.find(':', from), dirs.size());
            const std::string candidate = dirs.substr(from, to - from) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            from = to + 1;
        }
    }
    return std::string();
}

TEST(HostWebBrowser, PagesPollPostsAndRefusalsInChromium) {
    const std::string chromium = chromium_path();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed: the browser checks of the host's web site "
                        "did not run (apt-get install chromium)";
    HostWorld world;
    auto host = std::make_unique<WebHost>(world.log.folder);
    ASSERT_TRUE(host->startAndWait());
    host->setAdminPassword("a");
    host->addLocalPlayer(CLIENT_KIND_HOST, "Pilkkija", 0, true,
                         "<img src=y onerror=window.pvHacked=3>");
    host->helloText = "<img src=x onerror=\"window.pvHacked=1\"><script>window.pvHacked=2</script>";
    const std::string stopFile = world.log.folder + "/stop", out = world.log.folder + "/results";
    const std::string script = std::string(PV2_SOURCE_DIR) + "/tests/netplay/web/browser_check.py";
    std::vector<std::string> args = {"python3", script, "--chromium", chromium, "--port",
                                     std::to_string(host->port()), "--stop-file", stopFile, "--out",
                                     out,
                                     // Pictures of the pages beside the other tests' pictures.
                                     "--shots", ui_test::review_picture_folder()};
    // Containers run without the kernel features of Chromium's sandbox.
    if (std::getenv("CI") || access("/.dockerenv", F_OK) == 0) args.push_back("--no-sandbox");
    std::vector<char*> argv;
    // These pointers refer into the strings of `args`, so `args` must not change from here on.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has exited.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // Reaps the killed child, so no zombie outlives the test.
            waitpid(pid, &status, 0);
            FAIL() << "the browser checks did not end within 90 s";
        }
        if (host) host->update();
        // Runs once, since it ends by resetting `host`; the chat must be read before that.
        if (host && access(stopFile.c_str(), F_OK) == 0) {
            // The page's own post reached the chat; the other origin's did not.
            bool own = false, foreign = false;
            for (const ChatLine& l : host->lines()) {
                own = own || l.text == "hei <b>kaikki</b>";
                foreign = foreign || l.text == "cross site";
            }
            EXPECT_TRUE(own);
            EXPECT_FALSE(foreign);
            host.reset();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(out);
    int checks = 0;
    std::string all;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        ++checks;
        all += line + "\n";
        // A match counts only at position 0: "ok a" gives 0, "not ok a" gives npos.
        EXPECT_EQ(line.rfind("ok ", 0), 0u) << line;
    }
    // Catches a script that stopped early or wrote no file, where the loop above has nothing to
    // fail on.
    EXPECT_EQ(checks, 7) << "every check reports a line:\n" << all;
}

} // namespace
