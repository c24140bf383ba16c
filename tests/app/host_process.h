#pragma once
// The real program started as an automatic host without a window, in a
// process and a data folder of its own, on a loopback port nobody listens
// on. Ended with SIGTERM (or killed when it does not end in time).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../core/temp_home.h"

extern char** environ;

class HostProcess {
public:
    // home: the folder the host's HOME and data live in (made here).
    explicit HostProcess(std::string home) : home_(std::move(home)) {}
    ~HostProcess() { stop(); }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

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

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            bool keep = true;
            for (const char* drop : {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "HOME=",
                                     "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "DISPLAY="})
                if (v.rfind(drop, 0) == 0) keep = false;
            if (keep) env.push_back(v);
        }
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("HOME=" + home_);
        env.push_back("XDG_DATA_HOME=" + home_ + "/share");
        env.push_back("XDG_RUNTIME_DIR=" + home_ + "/run");
        std::vector<char*> envp;
        for (std::string& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);

        std::vector<std::string> args = {PV2_GAME_DIR "/provetrki2", "-host_no_window",
                                         "-nopublic"};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string errPath = home_ + "/stderr";
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const int rc =
            posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = -1;
            return false;
        }
        const std::string listening = "Host listening on port " + std::to_string(port_);
        return wait_until([&] { return log().find(listening) != std::string::npos; }, 30);
    }

    // SIGTERM, then the exit code (-1 for a signal, -2 when killed after the
    // wait).
    int stop(int seconds = 20) {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        const bool ended =
            wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, seconds);
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        if (!ended) return -2;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    std::string log() const { return read_file_bytes(logPath_); }
    int port() const { return port_; }

    static bool wait_until(const std::function<bool()>& done, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }

private:
    static int free_loopback_port() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port = ntohs(a.sin_port);
        ::close(fd);
        return port;
    }

    std::string home_, logPath_;
    pid_t pid_ = -1;
    int port_ = 0;
};
