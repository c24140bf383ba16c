#include "platform/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <thread>

extern char** environ;

namespace platform {
namespace {

std::mutex g_recordLock;
bool g_recording = false;
std::vector<std::vector<std::string>> g_recorded;

bool has_prefix_ignoring_case(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// An address the browser may get: http or https, a host part, and no blanks
// or control characters (which no valid address holds).
bool is_web_address(const char* text) {
    size_t skip;
    if (has_prefix_ignoring_case(text, "http://")) {
        skip = 7;
    } else if (has_prefix_ignoring_case(text, "https://")) {
        skip = 8;
    } else {
        return false;
    }
    if (text[skip] == '\0' || text[skip] == '/') return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p <= ' ' || *p == 0x7f) return false;
    return true;
}

} // namespace

bool shell_open_arguments(const char* target, std::vector<std::string>& argv) {
    argv.clear();
    if (!target || !*target) return false;
    std::string chosen;
    if (is_web_address(target)) {
        chosen = target;
    } else {
        if (std::strstr(target, "://")) return false; // other schemes are refused
        std::string path = target;
        for (char& c : path)
            if (c == '\\') c = '/';
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            return false;
        // An absolute path can never be read as an option of xdg-open.
        char* real = realpath(path.c_str(), nullptr);
        if (!real) return false;
        chosen = real;
        std::free(real);
    }
    argv = {"xdg-open", chosen};
    return true;
}

bool shell_open(const char* target) {
    std::vector<std::string> args;
    if (!shell_open_arguments(target, args)) return false;
    {
        std::lock_guard<std::mutex> lock(g_recordLock);
        if (g_recording) {
            g_recorded.push_back(args);
            return true;
        }
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reap the opener whenever it ends; it may run as long as the program it starts.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void shell_set_recording(bool on) {
    std::lock_guard<std::mutex> lock(g_recordLock);
    g_recording = on;
    if (!on) g_recorded.clear();
}

std::vector<std::vector<std::string>> shell_take_recorded() {
    std::lock_guard<std::mutex> lock(g_recordLock);
    std::vector<std::vector<std::string>> out;
    out.swap(g_recorded);
    return out;
}

} // namespace platform
