/*
 * Shows a question described by a set of global variables and carries out its answer. Callers fill
 * in the texts, mode, callback and follow-up states and then go to MENU_QUESTION; the dialog lays
 * itself out from them in enter(), and execute() turns clicks, keys, a timeout or a polled
 * condition into one result, calls the callback and picks the next state. exit() puts the request
 * back to its defaults, so that nothing of one question reaches the next, unless another question
 * follows at once.
 */
#include "menus/frontend/question_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/debug_log.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

// The request starts here. These globals are filled before the state is entered; texts changed
// while the dialog is up are not laid out again.
std::string question_texts[QUESTION_LINES];
font* question_font = nullptr;
int32_t question_mode = QUESTION_OK_CANCEL;
QuestionCallback question_callback = nullptr;
void* question_callback_arg = nullptr;
int32_t question_ok_state = MENU_MAIN;
int32_t question_cancel_state = -1;
// A callback sets this to have the dialog opened again in place of either follow-up state.
bool question_reask = false;
// In milliseconds; values below 1 mean no countdown.
int32_t question_timeout = -1;
bool question_checkbox_on = false;
namespace {
// The check-box line's left margin in the dialog and the gap before its text.
constexpr int32_t CHECK_LINE_LEFT = 16;
constexpr int32_t CHECK_TEXT_GAP = 10;
} // namespace
std::string question_checkbox_text;
// Sets the box at the start and follows it on each call. question_reset_request leaves it alone,
// so the caller can still read it after the dialog has closed.
bool question_checkbox_value = false;

font* menu_set_question_texts(const char* t0, const char* t1, const char* t2, const char* t3,
                              const char* t4) {
    const char* texts[QUESTION_LINES] = {t0, t1, t2, t3, t4};
    // Null lines become empty, so no text of an earlier question is left standing.
    for (int i = 0; i < QUESTION_LINES; ++i)
        question_texts[i] = texts[i] ? texts[i] : "";
    // The large font is set each time; a caller that wants another must set question_font after
    // this call.
    question_font = g_largeFont;
    return question_font;
}

void menu_set_question_wrapped(const char* text, font* f) {
    font* use = f ? f : g_mainFont;
    std::string lines[QUESTION_LINES];
    if (text && use) {
        // Nine tenths of the screen: 1152 on a width of 1280.
        const int32_t width = settings_screen_width() * 9 / 10;
        char* wrapped =
            use->wrap_copy(text, static_cast<int32_t>(std::strlen(text)) * 2 + 16, width);
        const char* from = wrapped ? wrapped : text;
        int n = 0;
        const char* p = from;
        // Takes at most QUESTION_LINES lines, and text beyond them is dropped. Blank lines inside
        // the text keep their place as empty lines.
        while (n < QUESTION_LINES && *p) {
            const char* end = std::strpbrk(p, "\n");
            std::string line = end ? std::string(p, end) : std::string(p);
            const size_t a = line.find_first_not_of(" \r\n\t");
            const size_t b = line.find_last_not_of(" \r\n\t");
            lines[n++] = a == std::string::npos ? "" : line.substr(a, b - a + 1);
            if (!end) break;
            p = end + 1;
        }
        // p and from point into this buffer, so it is freed only once every line has been copied.
        // Freeing null does nothing.
        std::free(wrapped);
    }
    menu_set_question_texts(lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), lines[3].c_str(),
                            lines[4].c_str());
    // Must follow menu_set_question_texts, which has just put in the large font.
    question_font = use;
}

// A negative text id gives an empty line. The callback is cleared, so a caller that needs one sets
// it after this call; the timeout and the check box are not touched.
void menu_ask(int32_t title, int32_t line1, int32_t line2, int32_t mode, int32_t okState,
              int32_t cancelState) {
    menu_set_question_texts(title >= 0 ? get_text(title) : "", line1 >= 0 ? get_text(line1) : "",
                            line2 >= 0 ? get_text(line2) : "", nullptr, nullptr);
    question_mode = mode;
    question_callback = nullptr;
    question_callback_arg = nullptr;
    question_ok_state = okState;
    question_cancel_state = cancelState;
}

void question_reset_request() {
    // The font is the caller's too: null means the large font of the moment,
    // so that a font made again since is never drawn through an old pointer.
    question_font = nullptr;
    question_callback = nullptr;
    question_callback_arg = nullptr;
    question_ok_state = MENU_MAIN;
    question_cancel_state = -1;
    question_mode = QUESTION_OK_CANCEL;
    question_timeout = -1;
    question_checkbox_on = false;
    question_checkbox_text.clear();
    // A re-ask belongs to the question it was set for, never to the next.
    question_reask = false;
}

namespace {

constexpr uint32_t BUTTON_HIGHLIGHT = 0xFF8788;

class QuestionDialog;
// The dialog on screen, for its layout's readers.
QuestionDialog* g_shownQuestion = nullptr;

// The mode is copied on entry, because the global is changed while the dialog is up. Texts and
// buttons are two menus: lines_ is only shown, and buttons_ supplies the answers by index.
class QuestionDialog : public MenuScreen {
public:
    explicit QuestionDialog(int32_t id) : MenuScreen(id) {}
    ~QuestionDialog() override { exit(); }

    menu* buttons() const { return buttons_; }
    int32_t boxWidth() const { return boxW_; }

    void enter() override {
        g_shownQuestion = this;
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        // A null question_font stands for the large font as it is now, with the main font as the
        // last resort.
        font* f = question_font ? question_font : g_largeFont;
        if (!f) f = g_mainFont;
        mode_ = question_mode;
        if ((mode_ == QUESTION_POLL || mode_ == QUESTION_POLL_CANCEL) && !question_callback) {
            // Nothing would ever end the wait: show the lines with OK.
            debug_log_line("Question without a callback shown with OK");
            mode_ = QUESTION_OK;
        }
        int32_t widest = widestLine(f);
        // m is the space for both sides together. On a width of 1024, a line of 900 does not fit
        // with 140 but does with 30 and keeps its font. A line of 1000 fails with 30 too, so the
        // main font is tried, and if that is still too wide the lines are broken to a room of 994.
        int32_t m = widest + 140 > W ? 30 : 140;
        if (m + widest > W && g_mainFont) {
            f = g_mainFont;
            widest = widestLine(f);
        }
        if (m + widest > W) {
            wrapLines(f, W - m);
            widest = widestLine(f);
        }
        // The timer writes straight into countdown_ of this object, running from the timeout down
        // to 0, which is why exit() has to remove it.
        if (question_timeout >= 1 && g_realTimer)
            countdownTimer_ =
                g_realTimer->add(question_timeout, 0, question_timeout, &countdown_, TIMER_KEEP);
        else
            countdown_ = -1;
        font* lf = g_largeFont ? g_largeFont : f;
        // The least width at which two buttons fit side by side, measured on texts 24 and 25
        // whatever the mode.
        const int32_t buttonsW =
            lf ? lf->text_width(get_text(25)) + m + lf->text_width(get_text(24)) : 0;
        // With a widest line of 500, m at 140 and a screen of 1280 the box is 640 wide, and two
        // buttons are centred at 160 and 480.
        boxW_ = std::max(std::min(widest + m, W), buttonsW);
        // The check-box line: the box, then its text, inside the dialog.
        if (question_checkbox_on) check_ = new checkitem(0, question_checkbox_value);
        const int32_t checkW = check_ ? check_->width() : 0;
        // Its text is broken at blanks where the screen is too narrow.
        std::vector<std::string> checkLines;
        if (check_) {
            // Everything on the check-box line except the text: with a box 20 wide this is 62, so
            // the text may take the screen's width less 62.
            const int32_t around = 2 * CHECK_LINE_LEFT + checkW + CHECK_TEXT_GAP;
            const std::string& text = question_checkbox_text;
            int32_t textW = g_mainFont ? g_mainFont->text_width(text.c_str()) : 0;
            if (g_mainFont && around + textW > W) {
                char* wrapped = g_mainFont->wrap_copy(
                    text.c_str(), static_cast<int32_t>(text.size()) * 2 + 16, W - around);
                const std::string all = wrapped ? wrapped : text;
                // The text was copied into all just before, so the buffer is no longer needed.
                std::free(wrapped);
                size_t from = 0;
                for (size_t end; (end = all.find('\n', from)) != std::string::npos; from = end + 1)
                    checkLines.push_back(all.substr(from, end - from));
                // What follows the last break has no '\n' of its own and would be lost without
                // this.
                checkLines.push_back(all.substr(from));
                textW = 0;
                for (const std::string& line : checkLines)
                    textW = std::max(textW, g_mainFont->text_width(line.c_str()));
            } else {
                checkLines.push_back(text);
            }
            boxW_ = std::max(boxW_, std::min(around + textW, W));
        }
        boxX_ = (W - boxW_) / 2;
        boxY_ = static_cast<int32_t>(H * 0.2857142857142857);
        // rowY is the height of the panel so far, and also the row where a check box goes. A plain
        // poll has no buttons and makes do with 150.
        int32_t rowY = mode_ == QUESTION_POLL ? 150 : 230;

        lines_ = new menu();
        lines_->centre = true;
        lines_->advanceByHeight = true;
        lines_->stepY = 5;
        lines_->runX = boxW_ / 2;
        lines_->runY = 10;
        for (const std::string& line : question_texts)
            lines_->add_item(
                new fontitem(f, 0xCEE8FF, 0xFFFF9C, 0xFFFF9C, MENUITEM_LABEL, line.c_str()));
        g_currentMenu = lines_;

        buttons_ = new menu();
        buttons_->centre = true;
        buttons_->advanceByHeight = false;
        // The buttons stand below four lines of text, both in coordinates of the box.
        int32_t by = (lf ? 4 * lf->line_height() : 64) + 30;
        // A fifth line of text would run under the buttons: they and the
        // panel move down below it.
        if (!question_texts[QUESTION_LINES - 1].empty()) {
            // With a line height of 30 in both fonts, by starts at 150 and the text ends at 185.
            // The buttons therefore move to 190, and the panel grows from 230 to 240.
            const int32_t textBottom = 10 + QUESTION_LINES * ((f ? f->line_height() : 16) + 5);
            by = std::max(by, textBottom + 5);
            rowY = std::max(rowY, by + (lf ? lf->line_height() : 16) + 20);
        }
        // Buttons get their index in the order they are added, and execute() goes by it: 0 is the
        // left or only one, 1 the right one.
        auto button = [&](int32_t textId, int32_t x) {
            buttons_->add_item_at(x, by,
                                  new fontitem(lf, 0xCEE8FF, 0x8C8C8C, BUTTON_HIGHLIGHT,
                                               MENUITEM_NORMAL, get_text(textId)));
        };
        switch (mode_) {
        case QUESTION_OK_CANCEL:
            button(24, boxW_ / 4);
            button(25, 3 * boxW_ / 4);
            break;
        case QUESTION_OK:
            button(24, boxW_ / 2);
            break;
        case QUESTION_YES_NO:
            button(26, boxW_ / 4);
            button(27, 3 * boxW_ / 4);
            break;
        case QUESTION_POLL_CANCEL:
            button(25, boxW_ / 2);
            break;
        case QUESTION_OK_HELP:
            button(24, boxW_ / 4);
            button(28, 3 * boxW_ / 4);
            break;
        default:
            break;
        }
        // Modes 1 and 2 are one-shot.
        if (question_mode == QUESTION_OK || question_mode == QUESTION_YES_NO)
            question_mode = QUESTION_OK_CANCEL;
        if (check_) {
            // The buttons are placed by their centres; the check-box line by
            // its left edge.
            buttons_->add_item_at(0, rowY, check_);
            check_->x = CHECK_LINE_LEFT;
            // Must be taken before the labels are added. All answer buttons lie below this index,
            // the box and its labels at or above it.
            checkIndex_ = buttons_->item_count() - 1;
            const int32_t lineH = g_mainFont ? g_mainFont->line_height() : 16;
            const int32_t textH = lineH * static_cast<int32_t>(checkLines.size());
            // Text lower than the box is centred on it: one line of 20 beside a box of 30 starts 5
            // further down. Higher text starts level with the box.
            int32_t lineY = rowY + std::max(0, (check_->height() - textH) / 2);
            for (const std::string& line : checkLines) {
                auto* label = new fontitem(g_mainFont, 0xF0F0F0, 0xF0F0F0, BUTTON_HIGHLIGHT,
                                           MENUITEM_LABEL, line.c_str());
                buttons_->add_item_at(0, lineY, label);
                label->x = CHECK_LINE_LEFT + checkW + CHECK_TEXT_GAP;
                lineY += lineH;
            }
            rowY += std::max(textH, check_->height()) + 20;
        }
        // Created last, because only now is the full height known.
        menu_panel_create(boxX_, boxY_, boxW_, rowY, 150, 150, 150, 0, 0.7);
    }

    void execute() override {
        // The network goes on being served while the question waits. Both pointers are tested on
        // each call, since a callback may end the client.
        if (g_gameServer) g_gameServer->update();
        if (g_gameClient) g_gameClient->update();
        menu_background_draw();
        menu_panel_draw(0, 0);
        lines_->update();
        buttons_->update();
        lines_->draw(boxX_, boxY_);
        buttons_->draw(boxX_, boxY_);
        int answerButton = -1;
        // Holds the index in buttons_, or -1 when nothing was clicked.
        if (buttons_->clicked() != 0) answerButton = buttons_->hovered;
        // The check box and its label follow the answer buttons.
        if (check_ && answerButton >= checkIndex_) answerButton = -1;
        bool timedOut = false;
        if (countdownTimer_) {
            if (g_largeFont) {
                char text[16];
                std::snprintf(text, sizeof text, "%d", countdown_ / 1000);
                g_largeFont->set_color(255, 200, 156);
                g_largeFont->draw_text(10, 5, text);
            }
            timedOut = countdown_ <= 0;
        }
        // Stored before any callback runs, so the callback sees the box as it now stands.
        if (check_) question_checkbox_value = check_->checked != 0;

        int result = -1; // 1 positive, 0 negative, 2 polled condition
        // While polling, the callback is called each time with 1, or with 0 once the user cancels,
        // and the wait ends only when it returns a value other than 0. Even a cancel gives result
        // 2, so question_ok_state follows and never the cancel state.
        if (mode_ == QUESTION_POLL_CANCEL || mode_ == QUESTION_POLL) {
            if (question_callback) {
                int answer = 1;
                if (mode_ == QUESTION_POLL_CANCEL && (menu_escape_pressed() || answerButton == 0))
                    answer = 0;
                if (question_callback(answer, question_callback_arg)) {
                    debug_log_line("Question condition true");
                    result = 2;
                }
            }
        } else {
            const bool esc = menu_escape_pressed() != 0;
            bool enter = false;
            // Only Enter is taken from the queue. Any other key goes back to the front, in its old
            // order, for whoever reads it next.
            if (g_keyQueue.count > 0) {
                const int key = key_queue_pop();
                if (key == 13)
                    enter = true;
                else
                    key_queue_push_front(key);
            }
            // Esc means OK in the help mode, where the second button opens the help. In the other
            // modes Esc gives 0, even with a single OK button.
            if ((mode_ == QUESTION_OK_HELP && esc) || enter || answerButton == 0 || timedOut) {
                result = 1;
            } else if (esc || answerButton == 1) {
                if (mode_ == QUESTION_OK_HELP) {
                    // Help is not an answer: no callback is called and no follow-up state is used.
                    goToState(MENU_INFO_TEXT_WITH_LINK);
                    drawPointerLast();
                    return;
                }
                result = 0;
            }
            // Unlike in polling, the callback's return value is not looked at here.
            if (result >= 0 && question_callback) question_callback(result, question_callback_arg);
        }
        if (result >= 0) {
            // Read after the callback, which may therefore still change where the dialog leads. A
            // re-ask comes before both states, and a refusal without a cancel state goes to the OK
            // state.
            int32_t next = question_ok_state;
            if (question_reask) {
                question_reask = false;
                next = MENU_QUESTION;
            } else if (result == 0 && question_cancel_state != -1) {
                next = question_cancel_state;
            }
            goToState(next);
        }
        drawPointerLast();
    }

    // The destructor calls this too. On a second call lines_ is null and the function ends early,
    // so that it does not wipe a request made in the meantime.
    void exit() override {
        if (g_shownQuestion == this) g_shownQuestion = nullptr;
        if (countdownTimer_ && g_realTimer) g_realTimer->remove(countdownTimer_);
        countdownTimer_ = 0;
        // A reasked question keeps its new request.
        if (!lines_) return;
        if (nextState != MENU_QUESTION) question_reset_request();
        // Unlike the rest of the request, the check box and the timeout are cleared on a re-ask as
        // well.
        question_checkbox_on = false;
        question_timeout = -1;
        menu_panel_delete(0);
        // Another screen may have put its own menu there already; only this dialog's pointer is
        // cleared.
        if (g_currentMenu == lines_) g_currentMenu = nullptr;
        delete lines_;
        lines_ = nullptr;
        delete buttons_;
        buttons_ = nullptr;
        // The box was handed to buttons_ and is not deleted here, only forgotten.
        check_ = nullptr;
        checkIndex_ = -1;
    }

private:
    // Lines wider than the room are broken at blanks onto the lines after
    // them; empty lines at the end make way for the broken ones.
    static void wrapLines(font* f, int32_t room) {
        if (!f || room <= 0) return;
        std::vector<std::string> out;
        // The result is gathered in a list of its own, since writing broken lines back at once
        // would overwrite lines not yet read.
        for (const std::string& line : question_texts) {
            if (f->text_width(line.c_str()) <= room) {
                out.push_back(line);
                continue;
            }
            char* wrapped =
                f->wrap_copy(line.c_str(), static_cast<int32_t>(line.size()) * 2 + 16, room);
            const std::string text = wrapped ? wrapped : line;
            std::free(wrapped);
            size_t from = 0;
            for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
                out.push_back(text.substr(from, end - from));
            out.push_back(text.substr(from));
        }
        // If the first of two lines breaks in two, the list holds 6 entries with empty ones at the
        // end; one is removed and all text stays. Where no empty line is left to remove, what lies
        // past the fifth is dropped.
        while (out.size() > QUESTION_LINES && out.back().empty())
            out.pop_back();
        for (int i = 0; i < QUESTION_LINES; ++i)
            question_texts[i] = i < static_cast<int>(out.size()) ? out[static_cast<size_t>(i)] : "";
    }

    // Without a font the width counts as 0, so no line is seen as too wide.
    static int32_t widestLine(font* f) {
        int32_t widest = 0;
        if (!f) return 0;
        for (const std::string& line : question_texts)
            widest = std::max(widest, f->text_width(line.c_str()));
        return widest;
    }

    menu* lines_ = nullptr;
    menu* buttons_ = nullptr;
    checkitem* check_ = nullptr;
    int checkIndex_ = -1;
    int32_t mode_ = 0;
    int32_t boxX_ = 0, boxY_ = 0, boxW_ = 0;
    TimerHandle countdownTimer_ = 0;
    int32_t countdown_ = -1;
};

} // namespace

// Null while no dialog is shown. The menu belongs to the dialog and is deleted when it is left, so
// the pointer must not be kept.
menu* question_dialog_buttons() {
    return g_shownQuestion ? g_shownQuestion->buttons() : nullptr;
}

int32_t question_dialog_width() {
    return g_shownQuestion ? g_shownQuestion->boxWidth() : 0;
}

State* question_dialog_state_create(int32_t id) {
    return new QuestionDialog(id);
}
