#pragma once
// The first two menu states: the add-on package state (0), which starts the
// menu music under the start picture and passes on at once, and the start
// screen (1), which polls the start-up loader, shows its progress, then
// "Tap to continue", and on a tap runs the start sequence that picks the
// first screen the player sees.

#include <cstdint>

class State;

// What the start sequence looks at.
struct StartupFacts {
    bool host = false;           // "-host"
    bool hostPlayerName = false; // "-playername" given with it
    bool crashText = false;      // a crash report of the previous run is waiting
    bool reportHost = false;     // a bug-report service is set (none by default)
    int32_t profileCount = 0;
    bool recordsResetMark = false;     // the records were reset since the last run
    bool resetNoteSetting = false;     // "RecordsResetedNoteOnStartup"
    bool resetNoteForLanguage = false; // the records hold a reset note to show
    bool termsAccepted = false;        // "LicenseAccepted"
};

// Where it leads and what the notice screens continue to.
struct StartupRoad {
    int32_t next = 2;
    int32_t nextAfterRecordsCleared = 2;
    int32_t nextAfterNetRecordsInfo = 2;
    int32_t nextAfterTerms = 2;
    int32_t nextAfterBugReport = 2;
    int32_t nextAfterLakeCheck = 2;
    bool askCrashQuestion = false;
    bool turnResetNoteOn = false;
};

StartupRoad startup_decide(const StartupFacts& facts);
// "-host" with "-playername": the profile of that name (made when missing)
// takes the options' nationality, and the login only when both the login
// and its password were given.
void startup_host_profile();
// The facts of this run: start options, settings, records.
StartupFacts startup_gather_facts();

State* start_screens_create(int32_t id);
// Starts reading the start picture while the rest of the graphics is set
// up, so that the first state finds it read.
void start_picture_preload();

// The start screen's tap-text pulse (220 down to 100 and back over 4 s).
constexpr int32_t START_PULSE_MS = 4000;
// The pulse's colour steps this often: smooth to the eye, and the screen
// is drawn again only as often.
constexpr uint32_t START_PULSE_STEP_MS = 40;
// After "Tap to continue" shows this long the screen goes on by itself.
constexpr uint32_t START_AUTO_CONTINUE_MS = 20000;
// The progress bar and the tap wait for this long after the screen began.
constexpr uint32_t START_BAR_DELAY_MS = 500;
// The version text at the bottom left: light letters over a black shadow.
constexpr uint8_t VERSION_TEXT_RGB[3] = {236, 242, 248};
