#pragma once
// The screens that lead into a cup (states 36 to 40): the cup start screen
// with the guest name, the saved cups (load or delete one), the set-up of a
// new cup (type, race length, difficulty, rules) and the randomizing screen
// that generates the new cup and saves it. Also the decisions they share:
// where a continued cup resumes, which saved cup is similar to a new one,
// and the answers of their questions.

#include <cstdint>
#include <vector>

#include "core/timer.h"
#include "menus/frontend/team_captain.h" // MENU_CUP_START_SUMMARY
#include "menus/results/results_screens.h"

class Cup;
class PopupBox;
class State;
class TextArea;

constexpr int32_t MENU_CUP_LOAD_PLAYER = 37;
constexpr int32_t MENU_CUP_LOAD_EXISTING = 38;
constexpr int32_t MENU_CUP_RANDOMIZING = 40;

extern uint8_t g_teamCupRequested;
extern int32_t g_cupTypeChoice;
extern int32_t g_cupLengthChoice;     // 0..5: 10, 15, 30, 60, 90, 120 min
extern int32_t g_cupDifficultyChoice; // 0 easy, 1 medium, 2 hard
extern uint8_t g_cupRulesShown;
extern TextArea* g_cupRulesText;
extern PopupBox* g_cupTypePopup;

// Minutes of g_cupLengthChoice (10 for a value outside the table).
int32_t cup_length_minutes();
// 1 and 2 stay, anything else is 0 (easy).
int32_t cup_difficulty_from_choice(int32_t choice);
// The cup types the set-up offers, in order: 0 (12 for a team cup), the
// types 1 to 11 whose prize the current profile has unlocked, and 13.
std::vector<int32_t> cup_offered_types(bool teamCup);
// A saved cup like the one about to be made, or null.
Cup* cup_find_similar(int32_t owner, int32_t minutes, int32_t difficulty, bool team);
// What Start! on the set-up screen leads to: 40 (a finished similar cup is
// deleted first), or 35 with the question to continue an unfinished one.
int32_t cup_setup_start();
// The state a continued cup (g_currentCup) resumes in: 21, 41 or 20.
int32_t cup_resume_state();
// Deletes a saved cup: out of the list, no longer current, saved.
void cup_delete_saved(Cup* cup);

// Question answers (positive answer with a cup only).
int cup_delete_answer(int answer, void* cup);
int cup_play_as_guest_answer(int answer, void* cup);
int cup_similar_continue_answer(int answer, void* cup);

// The rules text area for a type: centred on the screen, or below the
// set-up on wide screens.
void cup_rules_text_build(int32_t type, bool centred);
void cup_rules_text_free();

// The randomizing bar: a timed percentage over 4 s beside the generation's
// real progress; the bar shows their mean. The first time the real
// progress reaches 20 the timed one restarts from there, paced by how far
// it had come.
struct CupRandomizingBar {
    int32_t timed = 0;
    TimerHandle timer = 0;
    bool retimed = false;
    void start();
    // The value shown for the real progress p.
    int32_t step(int32_t p);
    void stop();
};

State* cup_start_screens_create(int32_t id);
