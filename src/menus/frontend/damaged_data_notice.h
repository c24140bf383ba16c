#pragma once
// The notice of data files found damaged at start (core/damaged_data.h): one
// question-dialog page per damaged file, in the player's language, naming
// what was taken back from the earlier copy, kept unread, started anew or
// lost, and where the damaged copy was kept. Each note is shown once.

#include <cstdint>
#include <string>

struct DamagedDataNote;

// The notice's text for one note: a paragraph naming the file and what
// became of each part, then a line naming the kept copy; each ends with "\n".
std::string damaged_data_notice_text(const DamagedDataNote& note);

// Takes the waiting notes and, when there are any, sets up the question
// dialog to show them one after the other and then go on to next (or, with
// crashQuestion, to ask the crash-report question that goes on to next).
// True when the dialog was set up: the caller goes to the question state.
bool damaged_data_notice_start(int32_t next, bool crashQuestion);
