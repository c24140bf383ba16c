// Two copies of the game, each with a data folder of its own, exchange
// records over loopback through their import/export screens on the frame
// loop: one sends and says yes to the receiver, the other finds it,
// downloads, merges and accepts the new records in the records viewer.
// The exporter runs in a child process started before either program.
// Each side keeps pictures of its screens under the build folder.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../net/net_test_support.h"
#include "../records/record_fixtures.h"
#include "core/text_table.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/question_dialog.h"
#include "menus/info/import_export_screen.h"
#include "net/records_discovery.h"
#include "netplay/data_transfer_server.h"
#include "netplay/records_exchange.h"
#include "platform/net/socket.h"
#include "program_road.h"
#include "records/records.h"
#include "records/records_lists.h"

namespace {

// One byte from the other process within the frames, which keep running.
bool byte_came(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return ::poll(&p, 1, 0) == 1 && ::read(fd, &c, 1) == 1;
}

class RecordsExchangeRoad : public ProgramRoad {
protected:
    void write_settings(int32_t port) {
        const std::string path = static_path("/settings.dat");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        write_file_bytes(path,
                         "Resolution = 640x480\r\nServerPort = " + std::to_string(port) + "\r\n");
    }
    // Catches of one player, kept in the file.
    void own_catches(const char* player, std::vector<int32_t> weights) {
        ASSERT_NE(records_db, nullptr);
        records_db->lakes.append(fixture_lake(1, "Iso lampi").release());
        records_db->names.append(fixture_name(2, player, 0).release());
        int day = 1;
        for (int32_t w : weights) {
            auto f = fixture_fish(w % 7 + 1, w, 1, 2);
            f->realDate = {day++, 2, 2026, 12, 5};
            f->gameKey = 1000 + w;
            records_db->fish.append(f.release());
        }
        records_db->modified = 1;
        ASSERT_EQ(records_db->save(0), 0);
    }
    template <class F> bool frames_until(F done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
            if (HasFatalFailure()) return false;
        }
        return done();
    }
    bool question_running() const { return running(MENU_QUESTION); }

    // The exporter's whole part, in the child process.
    void play_exporter(int32_t port, int ready, int done) {
        char pattern[] = "/tmp/pv2_exporter_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string root = pattern;
        std::filesystem::create_directories(root + "/run");
        std::filesystem::permissions(root + "/run", std::filesystem::perms::owner_all);
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
        folders_reset();
        g_dataTransferBindAddress = platform::IPV4_LOOPBACK;
        write_settings(port);
        start_to_main_menu();
        own_catches("Liisa", {450, 1300, 2210});
        click_item(g_currentMenu, MAIN_ITEM_IMPORT);
        run_until(MENU_IMPORT_EXPORT);
        frames(20);
        picture("records_exchange_76_screen.png");
        click_item(g_currentMenu, IMPORT_EXPORT_ITEM_SEND);
        ASSERT_TRUE(frames_until([&] {
            return question_running() && records_export_state == RECORDS_EXPORT_WAITING &&
                   question_texts[0] == get_text(173);
        }));
        frames(10);
        picture("records_exchange_export_waiting.png");
        ASSERT_EQ(::write(ready, "R", 1), 1);

        // The receiver asks in: its name and address are shown for a yes.
        ASSERT_TRUE(frames_until([&] {
            return question_running() && records_export_state == RECORDS_EXPORT_CONFIRM &&
                   question_texts[1].find("127.0.0.1") != std::string::npos;
        }));
        // Without a player profile the receiver goes by the exchange's own name.
        EXPECT_EQ(question_texts[1], "Rec Import (127.0.0.1)");
        frames(10);
        picture("records_exchange_export_confirm.png");
        key(13);
        ASSERT_TRUE(frames_until([&] { return byte_came(done); }, 20000));
        // A cancel ends the export and the screen comes back.
        key(27);
        run_until(MENU_IMPORT_EXPORT);
        EXPECT_EQ(data_transfer_server, nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

TEST_F(RecordsExchangeRoad, OneMachineSendsAndTheOtherMergesAndAcceptsTheRecords) {
    const int32_t port = free_tcp_udp_port();
    ASSERT_GT(port, 0);
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t exporter = ::fork();
    ASSERT_GE(exporter, 0);
    if (exporter == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        play_exporter(port, ready[1], done[0]);
        if (HasFailure()) std::fputs(read_file_bytes(home.logPath()).c_str(), stderr);
        std::fflush(nullptr);
        ::_exit(HasFailure() ? 1 : 0);
    }
    ::close(ready[1]);
    ::close(done[0]);

    g_recordsProbeTargets = {platform::IPV4_LOOPBACK};
    write_settings(port);
    start_to_main_menu();
    own_catches("Pekka", {900});
    // The main menu offers the exchange now that its screen exists.
    ASSERT_EQ(g_currentMenu->get_item(MAIN_ITEM_IMPORT)->selectable, 1);
    click_item(g_currentMenu, MAIN_ITEM_IMPORT);
    run_until(MENU_IMPORT_EXPORT);
    pollfd p{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 120000), 1) << "the exporter did not start";
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    click_item(g_currentMenu, IMPORT_EXPORT_ITEM_RECEIVE);
    // Found and registered, the import waits for the exporter's yes.
    ASSERT_TRUE(frames_until([&] {
        return question_running() && records_import_state == RECORDS_IMPORT_DOWNLOADING &&
               question_texts[2] == "0 %";
    }));
    EXPECT_NE(question_texts[1].find("(127.0.0.1)"), std::string::npos) << question_texts[1];
    frames(5);
    picture("records_exchange_import_progress.png");
    run_until(MENU_RECORDS_INDEX, 20000);
    ASSERT_NE(merged_records, nullptr);
    EXPECT_EQ(merged_records->fish.count, 4);
    EXPECT_EQ(records_count_new_entries(&merged_records->fish, -1, -1, -1), 3);
    EXPECT_EQ(records_db->fish.count, 1);
    frames(30);
    picture("records_exchange_25_merged.png");
    ASSERT_EQ(::write(done[1], "D", 1), 1);

    // Leaving the viewer asks about the merged records; yes keeps them.
    key(27);
    ASSERT_TRUE(frames_until([&] { return question_running() && merged_records != nullptr; }));
    frames(5);
    picture("records_exchange_accept.png");
    key(13);
    ASSERT_TRUE(frames_until([&] { return question_running() && merged_records == nullptr; }));
    EXPECT_EQ(question_texts[0], get_text(147));
    key(13);
    run_until(MENU_IMPORT_EXPORT);
    ASSERT_NE(records_db, nullptr);
    EXPECT_EQ(records_db->fish.count, 4);
    Records saved(static_path("/records.dat").c_str());
    ASSERT_TRUE(saved.load(0, 1, nullptr, 0));
    EXPECT_EQ(saved.fish.count, 4);

    int status = -1;
    ASSERT_EQ(::waitpid(exporter, &status, 0), exporter);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the exporter's part failed";
    ::close(ready[0]);
    ::close(done[1]);
    g_recordsProbeTargets = {0xFFFFFFFFu};
}

} // namespace
