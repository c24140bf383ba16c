#pragma once
// The question dialog (menu state 35): the one modal message and yes/no box
// of the menus. A caller fills the request fields below and goes to state
// 35; the dialog shows up to five lines over the current background, waits
// for an answer (or polls the callback in modes 3 and 4), calls the callback
// and continues to the state the answer names. Every request field is
// one-shot: the dialog resets them when it closes, so a caller that sets
// none gets the defaults, never the previous caller's.

#include <cstdint>
#include <string>

class font;
class State;

constexpr int QUESTION_LINES = 5;
constexpr int32_t QUESTION_OK_CANCEL = 0;
constexpr int32_t QUESTION_OK = 1;
constexpr int32_t QUESTION_YES_NO = 2;
constexpr int32_t QUESTION_POLL = 3;
constexpr int32_t QUESTION_POLL_CANCEL = 4;
constexpr int32_t QUESTION_OK_HELP = 5;

// answer 1 positive, 0 negative; the return value counts in modes 3 and 4.
class menu;

using QuestionCallback = int (*)(int answer, void* argument);

extern std::string question_texts[QUESTION_LINES];
extern font* question_font;
extern int32_t question_mode;
extern QuestionCallback question_callback;
extern void* question_callback_arg;
extern int32_t question_ok_state;
extern int32_t question_cancel_state; // -1: question_ok_state
extern bool question_reask;
extern int32_t question_timeout; // ms; below 1 none
extern bool question_checkbox_on;
extern std::string question_checkbox_text;
extern bool question_checkbox_value;

// Stores five lines (null becomes empty), sets the large font and returns it.
font* menu_set_question_texts(const char* t0, const char* t1, const char* t2, const char* t3,
                              const char* t4);
// Word-wraps the text at 90 % of the screen width in the font (the Latin-1
// font when null) into at most five trimmed lines.
void menu_set_question_wrapped(const char* text, font* f);
// The usual request in one call: lines of text ids (-1 none), the mode, the
// continuation states and no callback.
void menu_ask(int32_t title, int32_t line1, int32_t line2, int32_t mode, int32_t okState,
              int32_t cancelState);
// The request fields back to their defaults (the dialog's exit does this).
void question_reset_request();
// The dialog on screen: its answer buttons and check-box line (items placed
// in the dialog's box), and the box's width; null and 0 without one.
menu* question_dialog_buttons();
int32_t question_dialog_width();

State* question_dialog_state_create(int32_t id);
