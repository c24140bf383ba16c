/*
 * Picks the clipboard program for the running session, starts it with a pipe as its input, writes
 * the picture into the pipe and waits for the program to exit. Each way out of the copy stores a
 * reason, or an empty text on success, under a lock, so another thread can read it.
 */
#include "platform/clipboard_picture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>

extern char** environ;

namespace platform {
namespace {

std::atomic<bool> g_failure{false};
std::mutex g_errorLock;
std::string g_error;

void set_error(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_errorLock);
    g_error = text;
}

// The program's full path when it is an executable file on PATH.
bool on_path(const char* program, std::string* found) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    size_t from = 0;
    // With "/a:/b" the entries start at 0 and 3; after the last one from is 6, past the size of 5,
    // and the loop ends. Empty entries are skipped.
    while (from <= all.size()) {
        size_t end = all.find(':', from);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(from, end - from);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) {
                *found = candidate;
                return true;
            }
        }
        from = end + 1;
    }
    return false;
}

bool set_env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

bool clipboard_picture_arguments(std::vector<std::string>& argv) {
    argv.clear();
    std::string program;
    // Wayland comes first, but a session that sets both variables still falls through to xclip
    // when wl-copy is not found.
    if (set_env("WAYLAND_DISPLAY") && on_path("wl-copy", &program)) {
        argv = {program, "--type", "image/png"};
        return true;
    }
    if (set_env("DISPLAY") && on_path("xclip", &program)) {
        argv = {program, "-selection", "clipboard", "-t", "image/png"};
        return true;
    }
    return false;
}

bool clipboard_picture_to_desktop(const std::vector<uint8_t>& png) {
    if (png.empty()) {
        set_error("no picture to copy");
        return false;
    }
    std::vector<std::string> args;
    if (!clipboard_picture_arguments(args)) {
        set_error("neither wl-copy nor xclip is installed for this desktop");
        return false;
    }
    int pipeFds[2];
    // Close-on-exec keeps the write end out of the child, which would otherwise hold its own input
    // open and not see its end. The copy made on descriptor 0 does not carry the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        set_error("no pipe for the clipboard program");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    // These pointers lead into the strings of args, which must stay unchanged until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's read end closed, a write fails once the child is gone instead of blocking
    // on a full pipe.
    close(pipeFds[0]);
    if (spawned != 0) {
        close(pipeFds[1]);
        set_error("the clipboard program could not be started");
        return false;
    }
    // A reader that went away must not end this program.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    size_t written = 0;
    while (written < png.size()) {
        const ssize_t n = write(pipeFds[1], png.data() + written, png.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // Closing the write end tells the program that the picture is complete; it must come before
    // waitpid, or both sides could wait for each other.
    close(pipeFds[1]);
    sigaction(SIGPIPE, &old, nullptr);
    // Both programs read the picture, then leave a copy of themselves
    // serving the clipboard, so the first process ends soon.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (written < png.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        set_error("the clipboard program did not take the picture");
        return false;
    }
    set_error("");
    return true;
}

std::string clipboard_picture_error() {
    std::lock_guard<std::mutex> lock(g_errorLock);
    return g_error;
}

void clipboard_set_picture_failure(bool fail) {
    g_failure = fail;
}

bool clipboard_picture_failure() {
    return g_failure.load();
}

} // namespace platform
