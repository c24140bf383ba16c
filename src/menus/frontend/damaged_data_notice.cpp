/*
 * Shows the notes about damaged data files as a chain of pages in the shared question dialog.
 * damaged_data_notice_start takes the notes into one static run and sets up the first page. Each
 * answer then comes back through on_answer, which either sets up the next page, asks the crash
 * question once, or lets the dialog go on to the state stored in the run. Because the run is
 * static, it lasts from one answer to the next without an argument being passed along.
 */
#include "menus/frontend/damaged_data_notice.h"

#include <filesystem>
#include <vector>

#include "core/damaged_data.h"
#include "core/debug_log.h"
#include "core/text_table.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "render/font.h"
#include "ui/states/menu_services.h"

namespace {

constexpr int32_t TEXT_TITLE = 1502;
constexpr int32_t TEXT_FILE = 1503;
constexpr int32_t TEXT_KEPT_AS = 1509;
constexpr int32_t TEXT_NOT_KEPT = 1510;
constexpr int32_t TEXT_ALL_READ = 1518;
constexpr int32_t TEXT_CRASH_TITLE = 183;
constexpr int32_t TEXT_CRASH_LINE = 184;

int32_t outcome_text(DamagedOutcome outcome) {
    switch (outcome) {
    case DamagedOutcome::TakenBack:
        return 1504;
    case DamagedOutcome::PartlyRead:
        return 1505;
    case DamagedOutcome::Kept:
        return 1506;
    case DamagedOutcome::Lost:
        return 1507;
    case DamagedOutcome::Reset:
        return 1508;
    case DamagedOutcome::ReadAsFarAsSound:
        return 1519;
    }
    // Reached only by a value outside the enum, which then reads the same as Lost.
    return 1507;
}

// Only game data is named by its part. For the other files the file itself gives the name and the
// part is ignored; a profile adds note.name in brackets.
std::string part_name(const DamagedDataNote& note, DamagedPart part) {
    switch (note.file) {
    case DamagedFile::Records:
        return get_text(1516);
    case DamagedFile::Settings:
        return get_text(1515);
    case DamagedFile::Profile:
        return std::string(get_text(1517)) + " (" + note.name + ")";
    case DamagedFile::GameData:
        break;
    }
    switch (part) {
    case DamagedPart::Profiles:
        return get_text(1511);
    case DamagedPart::Cups:
        return get_text(1512);
    case DamagedPart::TeamInfo:
        return get_text(1513);
    case DamagedPart::Whole:
        break;
    }
    return get_text(1514);
}

// A label and its value: "Lost: cups".
std::string labelled(int32_t id, const std::string& value) {
    return std::string(get_text(id)) + " " + value;
}

struct NoticeRun {
    std::vector<DamagedDataNote> notes;
    size_t shown = 0;
    int32_t next = 0;
    bool crashQuestion = false;
};

NoticeRun& run() {
    static NoticeRun r;
    return r;
}

int on_answer(int answer, void* argument);

// Every page carries the same OK state, so whichever page turns out to be the last one leads on to
// next.
void ask_note(const DamagedDataNote& note) {
    const std::string text =
        std::string(get_text(TEXT_TITLE)) + "\n" + damaged_data_notice_text(note);
    menu_set_question_wrapped(text.c_str(), g_isoFont);
    question_mode = QUESTION_OK;
    question_callback = on_answer;
    question_callback_arg = nullptr;
    question_ok_state = run().next;
    question_cancel_state = -1;
}

int on_answer(int, void*) {
    NoticeRun& r = run();
    // With two notes and the crash question wanted, the first answer makes shown 1 and asks page
    // two; the second makes it 2 and falls through to the crash question.
    if (++r.shown < r.notes.size()) {
        ask_note(r.notes[r.shown]);
        question_reask = true;
    } else if (r.crashQuestion) {
        // Cleared before asking, so that a further answer arriving here can't ask it again.
        r.crashQuestion = false;
        menu_ask(TEXT_CRASH_TITLE, TEXT_CRASH_LINE, -1, QUESTION_YES_NO, MENU_SEND_BUG_REPORT,
                 r.next);
        question_reask = true;
    }
    return 0;
}

} // namespace

std::string damaged_data_notice_text(const DamagedDataNote& note) {
    std::string text =
        labelled(TEXT_FILE, std::filesystem::path(note.path).filename().string()) + ".";
    // The order of this list is the order of the sentences. Parts with the same outcome share one
    // sentence, joined by commas, and an outcome without parts adds nothing.
    for (DamagedOutcome outcome :
         {DamagedOutcome::TakenBack, DamagedOutcome::ReadAsFarAsSound, DamagedOutcome::PartlyRead,
          DamagedOutcome::Kept, DamagedOutcome::Reset, DamagedOutcome::Lost}) {
        std::string names;
        for (const auto& [part, o] : note.parts)
            if (o == outcome) names += (names.empty() ? "" : ", ") + part_name(note, part);
        if (!names.empty()) text += " " + labelled(outcome_text(outcome), names) + ".";
    }
    if (note.parts.empty()) text += " " + std::string(get_text(TEXT_ALL_READ));
    text += "\n";
    text += note.keptAs.empty() ? std::string(get_text(TEXT_NOT_KEPT))
                                : labelled(TEXT_KEPT_AS, note.keptAs);
    return text + "\n";
}

bool damaged_data_notice_start(int32_t next, bool crashQuestion) {
    NoticeRun& r = run();
    r.notes = damaged_data_take();
    r.shown = 0;
    r.next = next;
    r.crashQuestion = crashQuestion;
    // With no notes the question globals stay untouched and crashQuestion is not asked here; the
    // caller has to go on by itself.
    if (r.notes.empty()) return false;
    for (const DamagedDataNote& note : r.notes)
        debug_log_text_text("Damaged data notice shown for ", note.path.c_str());
    ask_note(r.notes[0]);
    return true;
}
