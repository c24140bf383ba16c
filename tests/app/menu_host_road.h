// A network road whose host is a program of its own: a forked copy of the
// test with a fresh data folder, in which a guest creates the network game
// from the menus as a player does. The two processes tell each other how
// far they are with single bytes on pipes.
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/frontend/main_menus.h"
#include "menus/hosting/host_lobby.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_entry.h"
#include "menus/results/results_screens.h"
#include "net/lan_server.h"
#include "netplay/game_server.h"
#include "network_road.h"
#include "program_process.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/table_view.h"

// A byte from the other process, 0 when none came (the frames go on).
inline char byte_from(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return ::poll(&p, 1, 0) == 1 && ::read(fd, &c, 1) == 1 ? c : 0;
}

class MenuHostRoad : public NetworkRoad {
protected:
    // The host lobby's Select item.
    static constexpr int HOST_SELECT_ITEM = 1;

    // Frames until the other process sends the byte (bounded by wall clock).
    bool frames_until_byte(int fd, char want, int seconds) {
        char got = 0;
        const bool came = frames_until(
            [&] {
                if (!got) got = byte_from(fd);
                return got != 0;
            },
            seconds);
        EXPECT_EQ(got, want) << "at " << current();
        return came && got == want;
    }
    static void send_byte(int fd, char c) { ASSERT_EQ(::write(fd, &c, 1), 1); }

    static std::vector<std::string> host_rows(TableView* t) {
        std::vector<std::string> rows;
        if (t)
            for (int i = 0; i < t->rowCount; ++i)
                rows.push_back(table_cell_text(t, 0, i));
        return rows;
    }
    void select_on_the_host(const char* name) {
        const std::vector<std::string> rows = host_rows(g_hostAvailableTable);
        const auto at = std::find(rows.begin(), rows.end(), name);
        if (at == rows.end()) return; // selected already
        click_item(g_hostAvailableTable->firstColumn(), static_cast<int>(at - rows.begin()));
        click_item(g_currentMenu, HOST_SELECT_ITEM);
        frames(2);
    }
    // On a results screen its first item, as a player goes on; else a frame.
    void results_step() {
        if ((running(MENU_RESULTS_START) || running(MENU_RESULTS_TOTAL)) && g_currentMenu &&
            g_currentMenu->item_count() > 0) {
            frames(10);
            click_item(g_currentMenu, 0);
        } else {
            frame();
        }
    }

    // The hosting player's start, in the forked process: a fresh data
    // folder (made from the pattern, removed with the test) with the port
    // in its settings, and no lake list read, as a fresh program started
    // without options; Multi player, create network game as the guest
    // "Isanta", No to the public list and to the local one. Once its port
    // is bound it sends 'R'; once Lahna stands in its lobby's list, 'J'.
    void open_host_from_menus(int32_t port, int out, const char* homePattern) {
        std::string pattern = homePattern;
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        hostHome_ = pattern;
        std::filesystem::create_directories(hostHome_ + "/run");
        std::filesystem::permissions(hostHome_ + "/run", std::filesystem::perms::owner_all);
        setenv("HOME", hostHome_.c_str(), 1);
        setenv("XDG_DATA_HOME", (hostHome_ + "/share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (hostHome_ + "/run").c_str(), 1);
        folders_reset();
        const std::string path = static_path("/settings.dat");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        write_file_bytes(path, "ServerPort = " + std::to_string(port) + "\r\n");
        lake_list_free_items();
        g_startOptions.publicHostList = 1;
        start_to_main_menu();
        if (HasFatalFailure()) return;
        click_item(g_currentMenu, MAIN_ITEM_MULTI);
        run_until(MENU_MULTI_PLAYER);
        frames(2);
        click_item(g_currentMenu, NETWORK_ITEM_CREATE);
        give_name("Isanta");
        for (int i = 0; i < 400 && !HasFatalFailure() && !running(MENU_LAN_SERVER_SELECT_PLAYERS);
             ++i) {
            if (running(MENU_QUESTION) && g_keyQueue.count == 0) key_queue_push(27, false);
            frame();
        }
        ASSERT_TRUE(running(MENU_LAN_SERVER_SELECT_PLAYERS)) << "at " << current();
        ASSERT_TRUE(frames_until(
            [&] { return g_gameServer && g_gameServer->lanServer()->boundPort.load() == port; },
            20));
        send_byte(out, 'R');
        const auto lahna_there = [] {
            const std::vector<std::string> rows = host_rows(g_hostAvailableTable);
            return std::find(rows.begin(), rows.end(), "Lahna") != rows.end();
        };
        ASSERT_TRUE(frames_until(lahna_there, 120)) << "Lahna joins";
        send_byte(out, 'J');
    }

    // The hosting player's part, run in the forked program.
    virtual void host_from_menus(int32_t port, int out, int in, const std::string& shared) = 0;

    // The test's ends of the pipes to the host program. At the end of the
    // test the host is waited for (killed after 30 s); with tellOnFailure a
    // failing road first sends it 'X', so it gives up and shows its log.
    struct HostProgram {
        pid_t pid = -1;
        int in = -1, out = -1;
        bool tellOnFailure = false;
        ~HostProgram() {
            if (pid > 0 && tellOnFailure && ::testing::Test::HasFailure()) {
                const char c = 'X';
                (void)!::write(out, &c, 1);
            }
            if (in >= 0) ::close(in);
            if (out >= 0) ::close(out);
            if (pid > 0 && wait_program_exit(pid, 30) == -2) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    };
    // Forks the host program: the copy plays the hosting player's part on
    // the port and ends with its result (its log written out on a failure,
    // its data folder removed).
    void fork_host_program(int32_t port, const std::string& shared, HostProgram* host) {
        int toParent[2], toChild[2];
        ASSERT_EQ(::pipe(toParent), 0);
        ASSERT_EQ(::pipe(toChild), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            host_from_menus(port, toParent[1], toChild[0], shared);
            if (HasFailure()) std::fputs(read_file_bytes(logs_path("/debug.log")).c_str(), stderr);
            std::fflush(nullptr);
            std::error_code ignored;
            if (!hostHome_.empty()) std::filesystem::remove_all(hostHome_, ignored);
            ::_exit(HasFailure() ? 1 : 0);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        host->pid = pid;
        host->in = toParent[0];
        host->out = toChild[1];
    }

    // The road is over: the host is told ('E') and ends its part well
    // within 30 s, the frames going on meanwhile.
    void host_ends_its_part(HostProgram* host) {
        send_byte(host->out, 'E');
        int status = -1;
        const auto done = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::waitpid(host->pid, &status, WNOHANG) != host->pid &&
               std::chrono::steady_clock::now() < done)
            frames(1);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host's part failed";
        host->pid = -1;
    }

    std::string hostHome_;
};
