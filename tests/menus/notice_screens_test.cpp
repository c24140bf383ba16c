// The records-cleared notice's path line, split around its middle; the bug
// report, the network-records notice and the help with links.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../core/temp_home.h"
#include "../online/service_double.h"
#include "../ui/ui_test_util.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "menu_screen_test.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/info/notice_screens.h"
#include "menus/menus_register.h"
#include "online/bug_report_sender.h"
#include "platform/shell.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

// Checks the path splitter as a plain function over a table of cases, and the notice screens by
// stepping the menu machine with clicks and keys. The screens read their settings from a Settings
// object that the fixture puts in g_settings, and get their upload object from
// g_bugReportSenderFactory. FakeSender leaves what it was given in g_script, where the test reads
// it after the screen has moved on to the question. Tests that loop over cases free the menu
// states after each pass, since enter registers and creates them anew.
TEST(RecordsClearedPath, AWidePathIsSplitAtTheFirstSeparatorAfterItsMiddle) {
    struct Case {
        const char* path;
        // False returns the path whole; true asks for the split, whatever the path's length.
        bool wider;
        const char* shown;
    } cases[] = {
        {"/home/a/records.txt", false, "/home/a/records.txt"},
        // 30 bytes: the "/" at 15 is the first separator from the middle on.
        {"/home/someone/x/records_en.txt", true, "/home/someone/x\\...\n...\\records_en.txt"},
        // No separator after the middle: split at the middle itself.
        {"/h/abcdefghijklmnop", true, "/h/abcdef\\...\n...\\ghijklmnop"},
        {"C:\\Users\\pelaaja\\ennatykset.txt", true,
         "C:\\Users\\pelaaja\\...\n...\\ennatykset.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The split replaces the separator it lands on. The drive path has 31 bytes, so its middle
        // is 15 and the backslash at 16 gives way to the two dotted halves. The path of 19 bytes
        // has its middle at 9 and no separator beyond it, so nothing is dropped and the first half
        // keeps 9 characters.
        EXPECT_EQ(records_cleared_path_text(c.path, c.wider), c.shown);
    }
}

} // namespace

// The bug report, the network-records notice and the help with links,
// through the menu machine.
namespace {

using namespace ui_test;

// Tells FakeSender how to end and collects what the screen passed to it. Each start adds one entry
// to both vectors, so their size counts the uploads.
struct SenderScript {
    int32_t outcome = BUG_REPORT_DONE;
    std::vector<std::string> names, paths;
};
// Global because the screen gets its sender from the factory and the test holds no pointer to it.
SenderScript g_script;

// Stands in for the network upload: start accepts a path without opening it, and a single step
// finishes.
class FakeSender : public BugReportSender {
public:
    bool start(const char* path, const char* name) override {
        g_script.paths.push_back(path);
        g_script.names.push_back(name);
        state = BUG_REPORT_SEND_CHUNK;
        // The same figure as bytesSent in step, so a finished upload stands at its full size.
        fileSize = 100;
        return true;
    }
    void step() override {
        bytesSent = 100;
        // The outcome is the final state itself, DONE or FAILED. The info text is set for both,
        // but the test looks for it only after a success.
        state = g_script.outcome;
        infoText = "Kiitos!";
    }
};

class NoticeScreensTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        savedSettings_ = g_settings;
        g_settings = &settings_;
        text_table_create();
        g_script = SenderScript();
        // The factory hands over a new object on each call, and the test does not delete it.
        g_bugReportSenderFactory = []() -> BugReportSender* { return new FakeSender(); };
    }
    void TearDown() override {
        // The screens go first, while the settings and texts they were made with still exist. A
        // test that enters no screen makes none, hence the check for a machine.
        if (g_menuMachine) menu_states_free();
        g_bugReportSenderFactory = nullptr;
        // These are globals, so a crash noted by one test would otherwise change the upload name
        // in the next.
        g_lastRunCrashed = false;
        g_crashReportFile.clear();
        text_table_free();
        g_settings = savedSettings_;
        MenuScreenTest::TearDown();
    }

    TempHome home;
    Settings settings_;
    Settings* savedSettings_ = nullptr;
};

TEST_F(NoticeScreensTest, TheBugReportAsksAgainAfterAFailureAndThanksWhenSent) {
    struct Case {
        const char* name;
        int32_t outcome;
        bool crashed, profile;
        // The guest name or the first profile's name, with "fish_" in front after a crash: profile
        // "Eka" with a crash gives "fish_Eka".
        std::string uploadName;
    } cases[] = {
        {"sent, guest", BUG_REPORT_DONE, false, false, "Vieras"},
        {"sent after a crash", BUG_REPORT_DONE, true, false, "fish_Vieras"},
        {"failed, first profile", BUG_REPORT_FAILED, false, true, "Eka"},
        {"failed after a crash", BUG_REPORT_FAILED, true, true, "fish_Eka"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that names[0] belongs to this case's upload.
        g_script = SenderScript();
        g_script.outcome = c.outcome;
        g_lastRunCrashed = c.crashed;
        g_crashReportFile = "/tmp/debug_crash1.log";
        std::snprintf(settings_.GuestName, sizeof settings_.GuestName, "Vieras");
        CampaignManager profiles;
        CampaignManager* const own = settings_.campaignManager;
        if (c.profile) {
            auto* first = new CampaignPlayer();
            std::snprintf(first->name, sizeof first->name, "Eka");
            profiles.addPlayer(first);
        }
        settings_.campaignManager = &profiles;
        g_nextAfterBugReport = MENU_MAIN;
        enter(MENU_SEND_BUG_REPORT);
        // enter stops once a screen runs; this second run carries the machine on to the question
        // that follows the upload.
        run();
        // Put back before the first ASSERT that can leave the test, because profiles is local to
        // the loop pass and settings_ outlives it. A repeated upload below therefore runs without
        // "Eka", and only the number of uploads is checked for it.
        settings_.campaignManager = own;
        ASSERT_EQ(g_menuMachine->currentIndex, MENU_QUESTION);
        ASSERT_EQ(g_script.names.size(), 1u);
        EXPECT_EQ(g_script.names[0], c.uploadName);
        EXPECT_EQ(g_script.paths[0], "/tmp/debug_crash1.log");
        if (c.outcome == BUG_REPORT_DONE) {
            EXPECT_EQ(question_texts[0], get_text(186));
            EXPECT_EQ(question_texts[1], "Kiitos!");
            key_queue_push(13, false);
            step();
            run();
            EXPECT_EQ(g_menuMachine->currentIndex, MENU_MAIN);
        } else {
            EXPECT_EQ(question_texts[0], get_text(187));
            // Yes: a new upload, which fails again; No goes on.
            key_queue_push(13, false);
            step();
            // As with enter and run above: the first gets the upload screen running again, the
            // second reaches the question after the new failure.
            run();
            run();
            EXPECT_EQ(g_script.names.size(), 2u);
            ASSERT_EQ(g_menuMachine->currentIndex, MENU_QUESTION);
            key_queue_push(27, false);
            step();
            run();
            EXPECT_EQ(g_menuMachine->currentIndex, MENU_MAIN);
        }
        menu_states_free();
    }
}

TEST_F(NoticeScreensTest, TheScreenSendsTheCrashReportToTheReportServiceAndThanks) {
    ServiceDouble service;
    ASSERT_GT(service.port, 0);
    std::snprintf(settings_.services.netReportHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    settings_.services.netReportPort = service.port;
    std::snprintf(settings_.GuestName, sizeof settings_.GuestName, "Vieras");
    // Long enough for two full pieces and a partial one: 25,000 less 1,024 and 20,480 leaves
    // 3,496.
    const std::string report(25000, 'r');
    g_crashReportFile = ::testing::TempDir() + "/pv2_crash_report.log";
    // The temporary stream closes at the end of this statement, so the whole report is on disk
    // before the screen opens it.
    std::ofstream(g_crashReportFile, std::ios::binary) << report;
    g_lastRunCrashed = true;
    g_bugReportSenderFactory = nullptr; // the real sender
    g_nextAfterBugReport = MENU_MAIN;
    enter(MENU_SEND_BUG_REPORT);
    // The limit is real time, because the service answers over a socket while each step moves the
    // menu clock by 50 ms at once. run would not do here: it gives up after 40 steps.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_menuMachine->currentIndex != MENU_QUESTION && std::chrono::steady_clock::now() < end) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(g_menuMachine->currentIndex, MENU_QUESTION);
    EXPECT_EQ(question_texts[0], get_text(186));
    EXPECT_EQ(question_texts[1], "Kiitos");
    EXPECT_EQ(service.count("report"), 3u); // 1,024 + 20,480 + 3,496
    std::ifstream in(service.folder() + "/report_1.bin", std::ios::binary);
    const std::string arrived{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(arrived, report);
    std::remove(g_crashReportFile.c_str());
}

TEST_F(NoticeScreensTest, WithoutAReportAddressTheSenderFailsWithoutSending) {
    const std::string path = ::testing::TempDir() + "/pv2_report.log";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("crash text\n", f);
    std::fclose(f);
    BugReportSender sender;
    EXPECT_FALSE(sender.start("/tmp/pv2_no_such_report.log", "Vieras"));
    EXPECT_EQ(sender.state, BUG_REPORT_FAILED);
    // The same object can start again after a failure. The file has to exist, or start would fail
    // before the missing address matters.
    ASSERT_TRUE(sender.start(path.c_str(), "Vieras"));
    sender.step();
    EXPECT_EQ(sender.state, BUG_REPORT_FAILED);
    EXPECT_EQ(sender.statusText, get_text(299));
    // The failure came before the client began to connect.
    EXPECT_EQ(sender.client.state(), NET_STATE_NONE);
    std::remove(path.c_str());
}

TEST_F(NoticeScreensTest, TheNetworkRecordsNoticeSwitchesItselfOffOnlyWhenChecked) {
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        settings_.NetRecordsInfoOnStartup = 1;
        g_nextAfterNetRecordsInfo = MENU_MAIN;
        enter(MENU_NET_RECORDS_INFO);
        ASSERT_EQ(g_currentMenu->item_count(), 4);
        EXPECT_FALSE(g_currentMenu->get_item(1)->visible);
        // Item 2 is the check mark and item 0 leaves the screen, so the mark must be clicked
        // first.
        if (checked) click(g_currentMenu, 2);
        click(g_currentMenu, 0);
        run();
        EXPECT_EQ(g_menuMachine->currentIndex, MENU_MAIN);
        EXPECT_EQ(settings_.NetRecordsInfoOnStartup, checked ? 0 : 1);
        menu_states_free();
    }
}

TEST_F(NoticeScreensTest, TheHelpShowsItsLinksAndGoesBack) {
    struct Case {
        std::vector<std::string> links;
        // An empty second link leaves its item out, while an empty first link keeps its item but
        // hides it. Both empty therefore still gives 2 items.
        int items;
        bool firstVisible;
    } cases[] = {
        {{"", ""}, 2, false},
        {{"https://example.org/a", ""}, 2, true},
        {{"https://example.org/a", "https://example.org/b"}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        info_link_screen_set_texts(2, MENU_MAIN);
        // Set after info_link_screen_set_texts and before enter, so that the menu is built from
        // these links.
        g_infoLinkTexts.linkTexts[0] = c.links[0];
        g_infoLinkTexts.linkTexts[1] = c.links[1];
        enter(MENU_INFO_TEXT_WITH_LINK);
        ASSERT_EQ(g_currentMenu->item_count(), c.items);
        EXPECT_EQ(g_currentMenu->get_item(1)->visible != 0, c.firstVisible);
        if (c.items == 3) {
            // While recording, the shell keeps the command for the test to take instead of opening
            // a browser; the link is the command's last part.
            platform::shell_set_recording(true);
            click(g_currentMenu, 2);
            const auto opened = platform::shell_take_recorded();
            platform::shell_set_recording(false);
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].back(), c.links[1]);
        }
        key_queue_push(27, false);
        step();
        run();
        EXPECT_EQ(g_menuMachine->currentIndex, MENU_MAIN);
        menu_states_free();
    }
}

} // namespace
