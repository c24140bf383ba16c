#include "app/program_entry.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "app/app_lifecycle.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/update_thread.h"
#include "app/window_proc.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "platform/instance.h"

using namespace platform;

int g_showCommand = 1;
bool (*g_createWindowHook)() = nullptr;

namespace {

int g_instanceLock0 = -1;
int g_instanceLock1 = -1;
int g_dataFolderLock = -1;
std::string g_dataFolderLockPath;

// The data folder's lock could not be taken at all: said in a box and in
// debug.log (a log of its own, with its header and closing line, so the
// next start does not take this one for a crash).
void refuse_without_data_folder_lock(const std::string& path) {
    const int error = errno;
    std::string text = std::string(DATA_LOCK_REFUSAL_TEXT) + "\n" + path;
    if (error != 0) text += " (" + std::string(std::strerror(error)) + ")";
    debug_log_init_paths();
    debug_log_rotate_after_crash();
    debug_log_write_header();
    debug_log_text_text(
        "Cannot take the data folder lock, not starting: ",
        (path + (error != 0 ? std::string(": ") + std::strerror(error) : "")).c_str());
    debug_log_write_closing_line();
    message_box(INSTANCE_REFUSAL_TITLE, text.c_str(), MB_OK | MB_ICONERROR);
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

bool acquire_single_instance() {
    g_dataFolderLockPath.clear();
    int first = named_lock_acquire(INSTANCE_MUTEX_0);
    int second = named_lock_acquire(INSTANCE_MUTEX_1);
    g_instanceLock0 = first >= 0 ? first : -1;
    g_instanceLock1 = second >= 0 ? second : -1;
    if (first == NAMED_LOCK_HELD_ELSEWHERE) return false;
    // The runtime folder's locks tell copies of one session apart; a copy
    // started with another runtime folder but the same data would still
    // write into the same files, so the data folder holds a lock too. The
    // runtime folder's locks may be missing (no folder for them); the data
    // folder's may not: without it nothing keeps a second copy off the files.
    const std::string path = data_root_path() + "/" + DATA_FOLDER_LOCK_NAME;
    int data = file_lock_acquire(path);
    g_dataFolderLock = data >= 0 ? data : -1;
    if (data == NAMED_LOCK_FAILED) g_dataFolderLockPath = path;
    return data >= 0;
}

const std::string& data_folder_lock_failure() {
    return g_dataFolderLockPath;
}

void release_single_instance() {
    named_lock_release(g_instanceLock0);
    named_lock_release(g_instanceLock1);
    named_lock_release(g_dataFolderLock);
    g_instanceLock0 = g_instanceLock1 = g_dataFolderLock = -1;
}

int main_loop_pass(int (*frame)(), bool& quitPosted) {
    uint32_t last = 0;
    WindowMessage msg;
    while (peek_message(msg)) {
        if (msg.message == WM_QUIT) {
            if (g_mainWindow) window_show(g_mainWindow, false);
            release_single_instance();
            return static_cast<int>(msg.wParam);
        }
        // Messages for the main window while there is none (a host without a
        // window) go to its procedure all the same.
        if (msg.window)
            dispatch_message(msg);
        else
            main_window_proc(nullptr, msg.message, msg.wParam, msg.lParam);
        last = msg.message;
    }
    stop_update_thread();
    if (main_window_is_minimised()) sleep_ms(minimised_sleep_ms());
    if (last == WM_CLOSE) {
        debug_log_line("Close");
        return MAIN_LOOP_GO_ON;
    }
    if (last == WM_ENDSESSION) {
        debug_log_line("EndSession");
        return MAIN_LOOP_GO_ON;
    }
    if (!quitPosted) {
        if (frame() == APP_FRAME_QUIT) {
            post_quit_message(0);
            quitPosted = true;
        }
        keep_exit_request();
    }
    return MAIN_LOOP_GO_ON;
}

int run_main_loop() {
    bool quitPosted = false;
    for (;;) {
        int result = main_loop_pass(app_frame, quitPosted);
        if (result != MAIN_LOOP_GO_ON) return result;
    }
}

int WinMain(int argc, char** argv, int showCommand) {
    g_showCommand = showCommand;
    errno = 0;
    if (!acquire_single_instance()) {
        if (!data_folder_lock_failure().empty())
            refuse_without_data_folder_lock(data_folder_lock_failure());
        else
            message_box(INSTANCE_REFUSAL_TITLE, INSTANCE_REFUSAL_TEXT, MB_OK);
        release_single_instance();
        return 0;
    }
    install_quit_signal_handlers();
    crash_exception_filter_install();
    std::set_terminate(crt_invalid_parameter_handler);

    bool goOn = parse_command_words(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0));
    hide_command_line_passwords(argc, argv);
    if (!goOn) {
        release_single_instance();
        return 0;
    }
    if (!register_main_window_class()) {
        release_single_instance();
        return 0;
    }
    g_createWindowHook = create_main_window_hook;
    if (!app_init()) {
        release_single_instance();
        return 0;
    }
    return run_main_loop();
}
