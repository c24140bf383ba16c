#pragma once
// Program entry: one copy only, crash hooks, the command line, the window
// class, app_init, then the main loop around app_frame.

#include <cstdint>
#include <string>

#include "platform/window.h"

// The show command the window is first shown with (1 normal).
extern int g_showCommand;
// Called by app_init once the settings are loaded; creates the main window.
extern bool (*g_createWindowHook)();

constexpr char INSTANCE_MUTEX_0[] = "{ProVetrki2-0000}";
constexpr char INSTANCE_MUTEX_1[] = "{ProVetrki2-0001}";
// The lock file in the data folder that a running copy holds.
constexpr char DATA_FOLDER_LOCK_NAME[] = "instance.lock";
constexpr char INSTANCE_REFUSAL_TITLE[] = "Pro Vetrki 2";
constexpr char INSTANCE_REFUSAL_TEXT[] =
    "FI: Yksi ProVetrki2 on jo k\xc3\xa4ynniss\xc3\xa4.\nEN: One instance of ProVetrki2 is already "
    "running.";

// The whole program: returns the process exit code. argv's password values
// are overwritten once read.
int WinMain(int argc, char** argv, int showCommand);

constexpr char DATA_LOCK_REFUSAL_TEXT[] =
    "FI: ProVetrki2 ei k\xc3\xa4ynnisty: datakansion lukkoa ei saa.\nEN: ProVetrki2 does not "
    "start: the data folder's lock cannot be taken.";

// True when this is the only copy; holds both named locks and the data
// folder's lock then. False also when the data folder's lock cannot be
// opened or taken at all (a folder, a link or an unreadable file in its
// place): data_folder_lock_failure() is its path then, else empty.
bool acquire_single_instance();
const std::string& data_folder_lock_failure();
void release_single_instance();

// The main loop; returns the exit code of WM_QUIT.
int run_main_loop();
// What main_loop_pass returns while the loop goes on.
constexpr int MAIN_LOOP_GO_ON = -1;
// One pass of the main loop: drains the messages, stops the update thread,
// sleeps while minimised and runs one frame (none after a WM_CLOSE or
// WM_ENDSESSION, none once the quit is posted). The exit code once WM_QUIT
// came, else MAIN_LOOP_GO_ON.
int main_loop_pass(int (*frame)(), bool& quitPosted);
