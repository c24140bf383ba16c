#pragma once
// The real program started as a host without a window, in a temporary data
// folder on a free loopback port, with what /proc tells of it (resident
// memory, CPU time), and scripted clients that reach it only over the wire.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../netplay/host_test_support.h"
#include "app_test_home.h"
#include "core/atomic_file.h"
#include "program_spawn.h"

class HostProcess {
public:
    ~HostProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Writes settings.dat (the port, an automatic host, plus the extra
    // lines), then starts the program as a host without a window (with the
    // extra environment). False when it does not listen within the time.
    bool start(const std::string& extraSettings = "", int seconds = 60,
               const std::vector<std::string>& extraEnv = {}) {
        port = free_loopback_port();
        const std::string staticFolder = home.root() + "/static";
        std::filesystem::create_directories(staticFolder);
        write_file_bytes(staticFolder + "/settings.dat",
                         "ServerPort = " + std::to_string(port) +
                             "\r\nAutomaticHost = Yes\r\nAutomaticHostWaitTime = 5\r\n" +
                             extraSettings);

        pid = spawn_program(home.path, {"-host_no_window", "-nopublic", "-playername", "Host"},
                            home.path + "/stderr", extraEnv);
        if (pid < 0) return false;
        const std::string listening = "Host listening on port " + std::to_string(port);
        return wait_until([&] { return log().find(listening) != std::string::npos; },
                          seconds * 1000);
    }

    std::string log() const { return read_file_bytes(home.logPath()); }
    bool logHas(const std::string& part) const { return log().find(part) != std::string::npos; }
    bool running() {
        if (pid <= 0) return false;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        return true;
    }

    // "VmRSS" of /proc/<pid>/status in KiB, -1 when it cannot be read.
    int64_t residentKb() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
        return -1;
    }

    // User plus system CPU time of the whole process so far, in seconds.
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The fields after the command name, which may hold spaces.
        const size_t close = text.rfind(')');
        if (close == std::string::npos) return 0.0;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double ticks = 0.0;
        for (int i = 3; fields >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stod(field);
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    // Ends the host with SIGTERM; its exit code, -1 for a signal, -2 when it
    // did not end in time.
    int stop(int seconds = 20) {
        if (pid <= 0) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        kill(pid, SIGTERM);
        if (!wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds * 1000))
            return -2;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    AppTestHome home;
    pid_t pid = -1;
    int port = 0;
    int status = 0;
};

// A scripted client of a host in another process: it reads and answers
// only what arrives on its socket.
struct RemotePeer : HostPeer {
    // Reads until a message of the id arrives (taken out of the inbox);
    // false after limitMs or when the host closed the connection.
    bool await(uint16_t id, std::vector<uint8_t>* out = nullptr, int limitMs = 5000) {
        return wait_until(
                   [&] {
                       drain();
                       return take(id, out) || closed;
                   },
                   limitMs) &&
               !closed;
    }

    // Registers, answers the challenge and waits for the host's flags, which
    // the host sends once it took the answer.
    bool join(const char* name, int limitMs = 10000) {
        send(register_request_write(request(name)), false, 0);
        std::vector<uint8_t> answer;
        RegisterResponse response;
        if (!await(REGISTER_RESP, &answer, limitMs) ||
            register_response_read(answer.data(), answer.size(), &response) != MESSAGE_OK ||
            response.type != REGISTER_OK)
            return false;
        slot = response.slot;
        std::vector<uint8_t> challenge;
        if (!await(CHALLENGE_REQ, &challenge, limitMs)) return false;
        uint32_t a = 0, b = 0;
        challenge_request_read(challenge.data(), challenge.size(), &a, &b);
        ChallengeResponse reply;
        std::snprintf(reply.version, sizeof reply.version, "%s", NET_CLIENT_VERSION);
        reply.answer1 = challenge_answer_1(a, b);
        reply.answer2 = challenge_answer_2(a, b);
        reply.clothesColour = 5;
        reply.lakes = lakes;
        return send(challenge_response_write(reply)) && await(HOST_FLAGS_MSG, nullptr, limitMs);
    }

    // Reads and drops what arrived, so that no queue of the host grows.
    void discard() {
        drain();
        inbox.clear();
    }
};
