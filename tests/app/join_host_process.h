#pragma once
// The real program started as an automatic host without a window, in a
// process and a data folder of its own, on a loopback port nobody listens
// on, for a player's program running in the test's process: unlike the
// load tests' host it leaves the test's own home and folders alone. Ended
// with SIGTERM (or killed when it does not end in time).

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "program_process.h"

class JoinHostProcess {
public:
    // home: the folder the host's HOME and data live in (made here).
    explicit JoinHostProcess(std::string home) : home_(std::move(home)) {}
    ~JoinHostProcess() { stop(); }
    JoinHostProcess(const JoinHostProcess&) = delete;
    JoinHostProcess& operator=(const JoinHostProcess&) = delete;

    // Starts the host with its settings (the port line is added) and the
    // extra words; true once it listens.
    bool start(const std::string& settings, const std::vector<std::string>& words = {}) {
        port_ = free_loopback_port();
        if (port_ <= 0) return false;
        const std::string data = home_ + "/share/Talvero/ProVetrki2";
        std::filesystem::create_directories(data + "/static");
        std::filesystem::create_directories(home_ + "/run");
        std::filesystem::permissions(home_ + "/run", std::filesystem::perms::owner_all);
        write_file_bytes(data + "/static/settings.dat",
                         "ServerPort = " + std::to_string(port_) + "\r\n" + settings);
        logPath_ = data + "/logs/debug.log";
        std::vector<std::string> all = {"-host_no_window", "-nopublic"};
        all.insert(all.end(), words.begin(), words.end());
        pid_ = spawn_program(home_, all, home_ + "/stderr");
        if (pid_ <= 0) return false;
        const std::string listening = "Host listening on port " + std::to_string(port_);
        return wait_seconds_until([&] { return log().find(listening) != std::string::npos; }, 30);
    }

    // SIGTERM, then the exit code (-1 for a signal, -2 when killed after the
    // wait).
    int stop(int seconds = 20) {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        const int code = wait_program_exit(pid_, seconds);
        if (code == -2) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        return code;
    }

    std::string log() const { return read_file_bytes(logPath_); }
    int port() const { return port_; }

private:
    std::string home_, logPath_;
    pid_t pid_ = -1;
    int port_ = 0;
};
