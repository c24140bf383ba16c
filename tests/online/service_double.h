#pragma once
// Starts the web-service double (tests/online/services/service_double.py)
// on 127.0.0.1 with a free port and stops it again; its request log reads
// back one line per request.

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ServiceDouble {
public:
    // extra: more arguments, such as "--account", "MAIL,PIECE,NICK".
    explicit ServiceDouble(const std::string& mode = "ok", double delay = 1.0,
                           const std::vector<std::string>& extra = {}) {
        char pattern[] = "/tmp/pv2_services_XXXXXX";
        if (mkdtemp(pattern)) folder_ = pattern;
        const std::string script =
            std::string(PV2_SOURCE_DIR) + "/tests/online/services/service_double.py";
        const std::string portFile = folder_ + "/port", log = folder_ + "/log";
        std::vector<std::string> args = {
            "python3", script,    "--port-file",         portFile,  "--log", log, "--mode",
            mode,      "--delay", std::to_string(delay), "--files", folder_};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && port == 0 && std::chrono::steady_clock::now() < end) {
            std::ifstream in(portFile);
            in >> port;
            if (!port) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ServiceDouble() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    ServiceDouble(const ServiceDouble&) = delete;
    ServiceDouble& operator=(const ServiceDouble&) = delete;

    // The requests so far, one "operation form" line each.
    std::vector<std::string> requests() const {
        std::ifstream in(folder_ + "/log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    size_t count(const std::string& operation) const {
        size_t n = 0;
        for (const std::string& line : requests())
            if (line.rfind(operation + " ", 0) == 0) ++n;
        return n;
    }
    const std::string& folder() const { return folder_; }

    int port = 0;

private:
    std::string folder_;
    pid_t pid_ = -1;
};
