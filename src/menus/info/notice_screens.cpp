/*
 * Runs the menu's single-purpose pages: progress of the lake scan and of the crash report upload,
 * the terms, the support page and notices with links. Except for the two progress pages, enter()
 * measures the texts and builds a panel and a menu from them; execute() draws a frame and turns
 * clicks or Esc into the next state; exit() gives back what was made and also runs from the
 * destructor. Menu items are recognised by the order in which they were added, so the add calls
 * and the tests on hovered must change together. Several pages read where to go next from globals
 * that must be set beforehand.
 */
#include "menus/info/notice_screens.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "online/bug_report_sender.h"
#include "records/records.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"

namespace {

void sleep_for_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A notice's title, centred on the screen in pale yellow at y.
void draw_notice_title(font* large, const char* title, int32_t y) {
    // The font must not be null; the callers test it before they call.
    large->set_color(255, 255, 156);
    large->draw_text((settings_screen_width() - large->text_width(title)) / 2, y, title);
}

// Scans the lakes through a task whose progress and done fields are read once a frame. enter()
// empties the lake list, and the first execute() starts the scan that fills it again.
class LakeCheckState : public MenuScreen {
public:
    LakeCheckState() : MenuScreen(MENU_CHECK_LAKES) {}
    ~LakeCheckState() override { exit(); }

    void enter() override {
        menu_background_enter(g_nextAfterLakeCheck == MENU_RECORDS_INDEX ? "records" : "name");
        lake_list_free_items();
    }

    void execute() override {
        if (!task_) {
            task_ = lake_list_start_scan();
            // Without a task there is nothing to wait for, so the screen goes straight on.
            if (!task_) {
                goToState(g_nextAfterLakeCheck);
                return;
            }
        }
        drawScreenBase();
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        // Clamped so that the bar can't be drawn beyond its frame. At 1920 by 1080 the bar starts
        // at x 460, y 540 and is 998 wide and 54 high.
        const double p = std::clamp(static_cast<double>(task_->progress), 0.0, 100.0);
        const int32_t barY = static_cast<int32_t>(0.5 * H);
        draw_progress_bar(static_cast<int32_t>(0.24 * W), barY, static_cast<int32_t>(0.52 * W),
                          static_cast<int32_t>(0.05 * H), p / 100.0, 53087);
        if (g_largeFont) {
            const char* text = get_text(182);
            const int32_t x = (W - g_largeFont->text_width(text)) / 2;
            if (g_nextAfterLakeCheck == MENU_RECORDS_INDEX)
                g_largeFont->set_color(106, 132, 155);
            else
                g_largeFont->set_color(206, 232, 255);
            // The same text in the same colour, drawn twice one pixel apart, looks bolder.
            g_largeFont->draw_text(x + 1, barY - 80 + 1, text);
            g_largeFont->draw_text(x, barY - 80, text);
        }
        if (task_->done) goToState(g_nextAfterLakeCheck);
        drawPointerLast();
        // Limits the screen to about 20 frames a second while the scan runs, which leaves
        // processor time to the scan.
        if (!task_->done) sleep_for_ms(50);
    }

    void exit() override {
        if (task_) {
            task_->waitDone(5);
            delete task_;
            // With the pointer cleared, the exit() from the destructor skips this block and a
            // later visit starts a new scan.
            task_ = nullptr;
        }
        menu_screen_exit();
    }

private:
    ThreadTask* task_ = nullptr;
};

// The terms with a yes, a no and a link to the full page. Only yes stores the acceptance and goes
// on; no and Esc lead to the end screen, and the link leaves the page open.
class TermsState : public MenuScreen {
public:
    TermsState() : MenuScreen(MENU_LICENSE_AGREEMENT) {}
    ~TermsState() override { exit(); }

    void enter() override {
        menu_background_enter("menu");
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        font* large = g_largeFont ? g_largeFont : iso;
        // On a narrow screen the text is broken at blanks to fit inside it.
        const int32_t room = W - 60;
        body_ = fitted(iso, get_text(1480), room);
        link_ = fitted(iso, get_text(1478), room);
        const char* body = body_.c_str();
        const int32_t w = iso ? std::max(iso->text_width(body), iso->text_width(link_.c_str())) : 0;
        const int32_t h = iso ? iso->text_height(body) : 0;
        const int32_t th = large ? large->text_height(get_text(1477)) : 0;
        const int32_t lh = large ? large->line_height() : 16;
        // Centres a panel of height h + th + 216. With H 1080, a body of 500 and a title of 40, t
        // is 162, the panel ends at 918 with 162 left below it, and the body's origin is 162 + 40
        // + 36 = 238.
        const int32_t t = (H - h - th - 216) / 2;
        originX_ = (W - w) / 2;
        originY_ = t + th + 36;
        menu_panel_create(originX_ - 20, t, w + 40, h + th + 216, 0, 0, 0, 0, 0.26);
        menu* m = new menu();
        m->advanceByHeight = false;
        fontitem* yes = menu_text_item(large, 1481, MENUITEM_NORMAL);
        fontitem* no = menu_text_item(large, 1482, MENUITEM_NORMAL);
        // Both answers share a left edge, chosen so that the wider one ends 15 pixels inside the
        // panel. With the panel's right edge at 1320 and a width of 120 that is 1185.
        const int32_t right = originX_ - 20 + w + 40 - 15 - std::max(yes->width(), no->width());
        // The order of these calls fixes the indexes used in execute(): 0 is yes, 1 is no and 2 is
        // the link.
        m->add_item_at(right, originY_ + h - 2 * lh + 150, yes);
        m->add_item_at(right, originY_ + h - lh + 165, no);
        m->add_item_at(
            originX_, originY_ + 10,
            new fontitem(iso, 0xCEE8FF, 0x8C8C8C, 0xFFFFFF, MENUITEM_NORMAL, link_.c_str()));
        g_currentMenu = m;
        pageOpen_ = false;
        pressedItem_ = -1;
    }

    void execute() override {
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        m->update();
        m->draw(0, 0);
        font* large = g_largeFont ? g_largeFont : g_mainFont;
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        if (large) {
            const char* title = get_text(1477);
            // As originY_ is the panel's top plus the title height plus 36, this puts the title 10
            // pixels below the panel's top.
            draw_notice_title(large, title, originY_ - large->text_height(title) - 26);
        }
        if (iso) {
            iso->set_color(255, 255, 156);
            iso->draw_text(originX_, originY_ + 50, body_.c_str());
        }
        // An answer is a click whose press began here, on that answer, while
        // the terms were on the screen: a press carried over from the start
        // screen, or one that slides onto an answer, answers nothing.
        if (ui_left_pressed()) pressedItem_ = phase == PHASE_RUNNING ? m->item_under_mouse() : -1;
        const bool answered = m->clicked() == 1 && pressedItem_ >= 0 && pressedItem_ == m->hovered;
        // The reset has to come after the answer is worked out: a click may be reported in the
        // frame of the release, when the button is no longer held, and clearing earlier would lose
        // it.
        if (!g_leftHeld && !ui_left_pressed()) pressedItem_ = -1;
        int32_t next = -1;
        if (answered) {
            switch (m->hovered) {
            case 0:
                if (g_settings) {
                    // The choice is committed at once, before the screen changes. Without settings
                    // the player still goes on, but nothing is stored.
                    g_settings->LicenseAccepted = 1;
                    g_settings->settingsChanged = 1;
                    g_settings->commit();
                }
                next = g_nextAfterTerms;
                break;
            case 1:
                next = MENU_END_SCREEN;
                break;
            case 2:
                open_in_browser(data_path(terms_of_use_page_path()).c_str());
                pageOpen_ = true;
                break;
            default:
                break;
            }
        }
        // Esc counts as a refusal of the terms.
        if (next < 0 && phase == PHASE_RUNNING && menu_escape_pressed()) next = MENU_END_SCREEN;
        if (next >= 0) goToState(next);
        drawPointerLast();
        // Once the page has been opened, a short sleep in each frame leaves processor time to the
        // browser.
        if (pageOpen_) sleep_for_ms(5);
    }

    void exit() override {
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    // The text, each of its lines broken to the room.
    static std::string fitted(font* f, const char* text, int32_t room) {
        // A text that fits is returned unchanged, a null one as an empty string, and without a
        // font nothing can be measured, so the text stays as it is.
        if (!f || !text || f->text_width(text) <= room) return text ? text : "";
        std::string out;
        const std::string all = text;
        // The bound is inclusive so that an empty last line after a final break is still visited.
        // For "ab\ncd" (5 bytes) from goes 0, 3, 6: the first line gets its break back, the second
        // ends at the text's end and gets none.
        for (size_t from = 0; from <= all.size();) {
            const size_t end = std::min(all.find('\n', from), all.size());
            const std::string line = all.substr(from, end - from);
            char* wrapped =
                f->wrap_copy(line.c_str(), static_cast<int32_t>(line.size()) * 2 + 16, room);
            // If the wrap gives nothing, the unbroken line is used, so no text is lost.
            out += wrapped ? wrapped : line;
            std::free(wrapped);
            if (end < all.size()) out += '\n';
            from = end + 1;
        }
        return out;
    }

    std::string body_, link_;
    int32_t originX_ = 0, originY_ = 0;
    bool pageOpen_ = false;
    int32_t pressedItem_ = -1; // the item under the left press seen on this screen
};

// The support text with a way back to the main menu. The body is not a menu item; clicks on it are
// found by bodyClicked() from the rectangle measured in enter().
class SupportState : public MenuScreen {
public:
    SupportState() : MenuScreen(MENU_SUPPORT_GAME) {}
    ~SupportState() override { exit(); }

    void enter() override {
        menu_background_enter("name");
        const int32_t W = settings_screen_width();
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        const char* body = get_text(1470);
        bodyW_ = iso ? iso->text_width(body) : 0;
        bodyH_ = iso ? iso->text_height(body) : 0;
        originX_ = (W - bodyW_) / 2;
        // The top of 70 is ORIGIN_Y less the margin of 20, and the 40 added to width and height
        // are the margins of both sides. A change of ORIGIN_Y needs this number changed too.
        menu_panel_create(originX_ - 20, 70, bodyW_ + 40, bodyH_ + 40, 0, 0, 0, 0, 0.5);
        menu* m = new menu();
        m->advanceByHeight = false;
        m->add_item_at(0, 0, menu_text_item(g_largeFont, 94, MENUITEM_NORMAL));
        g_currentMenu = m;
    }

    void execute() override {
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        m->update();
        // The item was added at 0, 0, so these offsets alone place it. Drawing it twice one pixel
        // apart makes it bolder.
        m->draw(20, 45);
        m->draw(21, 46);
        font* large = g_largeFont ? g_largeFont : g_mainFont;
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        if (large) draw_notice_title(large, get_text(1468), 20);
        if (iso) {
            iso->set_color(255, 255, 156);
            iso->draw_text(originX_, ORIGIN_Y, get_text(1470));
        }
        int32_t next = -1;
        if (m->clicked() == 1 && m->hovered == 0) next = MENU_MAIN;
        if (next < 0 && phase == PHASE_RUNNING && menu_escape_pressed()) next = MENU_MAIN;
        // Tested last, so a click on the back item or Esc leaves the page without opening the
        // browser as well.
        if (next < 0 && phase == PHASE_RUNNING && bodyClicked()) {
            // The page shipped in the data folder; the browser starts on its
            // own, so the menu never waits for it.
            open_in_browser(data_path((std::string("/") + get_text(1469)).c_str()).c_str());
        }
        if (next >= 0) goToState(next);
        drawPointerLast();
        sleep_for_ms(20);
    }

    void exit() override {
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    static constexpr int32_t ORIGIN_Y = 90;

    // A left click released inside the body's rectangle.
    bool bodyClicked() {
        // The release is the frame in which the button is up after being down in the previous
        // call, so wasHeld_ must be updated before any return. Held states 0, 1, 1, 0 give a
        // release only at the fourth call. The rectangle excludes its far edges: an origin of 100
        // and a width of 300 cover x 100 to 399.
        const bool held = g_leftHeld != 0;
        const bool released = wasHeld_ && !held;
        wasHeld_ = held;
        return released && g_pointerX >= originX_ && g_pointerX < originX_ + bodyW_ &&
               g_pointerY >= ORIGIN_Y && g_pointerY < ORIGIN_Y + bodyH_;
    }

    int32_t originX_ = 0, bodyW_ = 0, bodyH_ = 0;
    bool wasHeld_ = false;
};

// A notice's "Do not show this in the future." box with its label.
checkitem* add_never_again_box(menu* m, font* iso, int32_t x, int32_t y, int32_t textId) {
    // Adds two items, the box and then its label, so anything added afterwards is two indexes
    // further on. The caller keeps the returned pointer only to read checked while the menu
    // exists.
    auto* box = new checkitem(0, false);
    m->add_item_at(x, y, box);
    m->add_item_at(
        x + box->width() + 10, y,
        new fontitem(iso, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C, MENUITEM_NORMAL, get_text(textId)));
    return box;
}

// Tells the player that the records were cleared and offers the exported records and their folder
// as links. The box is read only when the page is left, so it can be ticked and cleared freely
// until then.
class RecordsClearedState : public MenuScreen {
public:
    RecordsClearedState() : MenuScreen(MENU_RECORDS_CLEARED) {}
    ~RecordsClearedState() override { exit(); }

    void enter() override {
        menu_background_enter("menu");
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        font* large = g_largeFont ? g_largeFont : iso;
        const char* body = get_text(1467);
        const int32_t w = iso ? iso->text_width(body) : 0, h = iso ? iso->text_height(body) : 0;
        originX_ = (W - w) / 2;
        menu_panel_create(originX_ - 20, 50, w + 40, h + 220, 0, 0, 0, 0, 0.26);
        menu* m = new menu();
        m->advanceByHeight = false;
        m->add_item_at(static_cast<int32_t>(0.6 * W), static_cast<int32_t>(0.85 * H),
                       menu_text_item(large, 1465, MENUITEM_NORMAL));
        // The merged records come first, then the local ones. With neither, path_ is empty and a
        // click on its item opens nothing.
        Records* records = merged_records ? merged_records : records_db;
        const bool finnish = !g_settings || g_settings->Language == 0;
        // path_ keeps the full path for opening, while the menu item shows the text that may have
        // been shortened. Without settings the Finnish path is taken.
        path_ = records ? (finnish ? records->exportPathFinnish : records->exportPathEnglish) : "";
        font* main = g_mainFont ? g_mainFont : iso;
        // The body's width is the limit: a path that would stick out of the panel is shown on two
        // lines.
        const bool wider = main && main->text_width(path_.c_str()) > w;
        auto* pathItem = new fontitem(main, 0xFFFF9C, 0x8C8C8C, 0xCEE8FF, MENUITEM_NORMAL,
                                      records_cleared_path_text(path_, wider).c_str());
        m->add_item_at(originX_, ORIGIN_Y + h + 40, pathItem);
        m->add_item_at(
            originX_, ORIGIN_Y + h + 40 + pathItem->height() + 10,
            new fontitem(iso, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C, MENUITEM_NORMAL, get_text(1464)));
        check_ = add_never_again_box(m, iso, originX_, ORIGIN_Y + h + 120, 1466);
        g_currentMenu = m;
    }

    void execute() override {
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        m->update();
        m->draw(0, 0);
        font* large = g_largeFont ? g_largeFont : g_mainFont;
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        if (large) draw_notice_title(large, get_text(1463), 50);
        if (iso) {
            iso->set_color(255, 255, 156);
            iso->draw_text(originX_, ORIGIN_Y, get_text(1467));
        }
        bool done = false;
        if (m->clicked() == 1) {
            // Items 3 and 4 are the box and its label; they need no case here, as the box's state
            // is read on leaving.
            switch (m->hovered) {
            case 0:
                done = true;
                break;
            case 1:
                if (!path_.empty()) open_in_browser(path_.c_str());
                break;
            case 2:
                open_in_browser(static_path("").c_str());
                break;
            default:
                break;
            }
        }
        if (!done && phase == PHASE_RUNNING && menu_escape_pressed()) done = true;
        if (done) {
            // Only a ticked box changes the setting; otherwise the notice stays enabled as it was.
            if (check_ && check_->checked && g_settings) {
                g_settings->RecordsResetedNoteOnStartup = 0;
                g_settings->settingsChanged = 1;
                g_settings->commit();
            }
            goToState(g_nextAfterRecordsCleared);
        }
        drawPointerLast();
        sleep_for_ms(20);
    }

    void exit() override {
        // The box belongs to the menu that is about to go, so the pointer is dropped first.
        check_ = nullptr;
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    static constexpr int32_t ORIGIN_Y = 120;
    int32_t originX_ = 0;
    std::string path_;
    checkitem* check_ = nullptr;
};

// The upload name: the first profile's name, or the guest name without
// profiles, with "fish_" in front after a crash.
std::string bug_report_upload_name() {
    std::string name = g_settings ? g_settings->GuestName : "";
    // Without settings, without profiles or with a null first entry the name stays the guest name,
    // or empty when there are no settings.
    CampaignManager* profiles = g_settings ? g_settings->campaignManager : nullptr;
    if (profiles && !profiles->players.empty() && profiles->players[0])
        name = profiles->players[0]->name;
    return (g_lastRunCrashed ? "fish_" : "") + name;
}

// Uploads the crash report file. The sender is moved on by one step() in each frame, so the upload
// advances only while this screen executes, and its final state decides which question dialog
// follows.
class BugReportState : public MenuScreen {
public:
    BugReportState() : MenuScreen(MENU_SEND_BUG_REPORT) {}
    ~BugReportState() override { exit(); }

    void enter() override {
        menu_background_enter("alku");
        // Choosing yes after a failure enters this state again, so a sender still present is
        // deleted before a new one begins at the start of the file.
        delete sender_;
        sender_ = bug_report_sender_create();
        sender_->start(g_crashReportFile.c_str(), bug_report_upload_name().c_str());
    }

    void execute() override {
        drawScreenBase();
        if (!sender_) return;
        sender_->step();
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        // An empty or unknown size shows a full bar and avoids a division by zero. The cast keeps
        // the fraction: 250 of 1000 bytes give 0.25, where whole numbers would give 0.
        const double p = sender_->fileSize > 0
                             ? static_cast<double>(sender_->bytesSent) / sender_->fileSize
                             : 1.0;
        const int32_t barY = static_cast<int32_t>(0.5 * H);
        draw_progress_bar(static_cast<int32_t>(0.24 * W), barY, static_cast<int32_t>(0.52 * W),
                          static_cast<int32_t>(0.05 * H), p, 53087);
        if (g_largeFont) {
            const char* text = get_text(185);
            const int32_t x = (W - g_largeFont->text_width(text)) / 2;
            g_largeFont->set_color(106, 132, 155);
            g_largeFont->draw_text(x + 1, barY - 80 + 1, text);
            g_largeFont->draw_text(x, barY - 80, text);
        }
        // The outcome is handled once only: after goToState() has set a next state, later frames
        // don't ask again.
        if (phase == PHASE_RUNNING && nextState < 0) {
            if (sender_->state == BUG_REPORT_FAILED) {
                // Yes makes a new upload.
                menu_ask(187, 188, -1, QUESTION_YES_NO, MENU_SEND_BUG_REPORT, g_nextAfterBugReport);
                goToState(MENU_QUESTION);
            } else if (sender_->state == BUG_REPORT_DONE) {
                menu_set_question_texts(get_text(186), sender_->infoText.c_str(), nullptr, nullptr,
                                        nullptr);
                question_mode = QUESTION_OK;
                // There is nothing to decide after a finished upload, so OK and cancel lead to the
                // same place.
                question_ok_state = question_cancel_state = g_nextAfterBugReport;
                goToState(MENU_QUESTION);
            }
        }
        drawPointerLast();
    }

    void exit() override {
        delete sender_;
        sender_ = nullptr;
        menu_screen_exit();
    }

private:
    BugReportSender* sender_ = nullptr;
};

// A notice about network records, with one button and a box that stops it from appearing at
// start-up.
class NetRecordsInfoState : public MenuScreen {
public:
    NetRecordsInfoState() : MenuScreen(MENU_NET_RECORDS_INFO) {}
    ~NetRecordsInfoState() override { exit(); }

    void enter() override {
        menu_background_enter("menu");
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        font* large = g_largeFont ? g_largeFont : iso;
        const char* body = get_text(1475);
        const int32_t w = iso ? iso->text_width(body) : 0, h = iso ? iso->text_height(body) : 0;
        // The panel is h + 170 high and centred: with H 1080 and a body of 400 it starts at 255
        // and ends at 825, and the body begins at 325.
        const int32_t t = (H - h - 170) / 2;
        originX_ = (W - w) / 2;
        originY_ = t + 70;
        menu_panel_create(originX_ - 20, t, w + 40, h + 170, 0, 0, 0, 0, 0.26);
        menu* m = new menu();
        m->advanceByHeight = false;
        fontitem* next = menu_text_item(large, 1473, MENUITEM_NORMAL);
        const int32_t lh = large ? large->line_height() : 16;
        // The button ends at originX_ + w + 5, which is 15 pixels inside the panel's right edge at
        // originX_ + w + 20.
        m->add_item_at(originX_ + w + 5 - next->width(), originY_ + h - lh + 85, next);
        // The hidden item takes index 1, the box 2 and the label 3; only index 0 closes the
        // notice.
        m->add_item_at(
            originX_, originY_ + h + 20,
            new fontitem(iso, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C, MENUITEM_HIDDEN, get_text(1472)));
        check_ = add_never_again_box(m, iso, originX_, originY_ + h + 60, 1474);
        g_currentMenu = m;
    }

    void execute() override {
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        m->update();
        m->draw(0, 0);
        font* large = g_largeFont ? g_largeFont : g_mainFont;
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        if (large) draw_notice_title(large, get_text(1471), originY_ - 60);
        if (iso) {
            iso->set_color(255, 255, 156);
            iso->draw_text(originX_, originY_, get_text(1475));
        }
        bool done = m->clicked() == 1 && m->hovered == 0;
        if (!done && phase == PHASE_RUNNING && menu_escape_pressed()) done = true;
        if (done) {
            // The setting is written and committed on leaving, whether by the button or by Esc,
            // and only with the box ticked.
            if (check_ && check_->checked && g_settings) {
                g_settings->NetRecordsInfoOnStartup = 0;
                g_settings->settingsChanged = 1;
                g_settings->commit();
            }
            goToState(g_nextAfterNetRecordsInfo);
        }
        drawPointerLast();
    }

    void exit() override {
        check_ = nullptr;
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    int32_t originX_ = 0, originY_ = 0;
    checkitem* check_ = nullptr;
};

// A general notice with a title, a body and up to two links, all described by g_infoLinkTexts. The
// caller fills that structure before the state is entered and must leave it in place while the
// page is open, because execute() still reads the links and the return state from it.
class InfoLinkState : public MenuScreen {
public:
    InfoLinkState() : MenuScreen(MENU_INFO_TEXT_WITH_LINK) {}
    ~InfoLinkState() override { exit(); }

    void enter() override {
        // The current picture stays.
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        font* large = g_largeFont ? g_largeFont : iso;
        const InfoLinkTexts& t = g_infoLinkTexts;
        // A negative text number stands for no text and gives an empty string.
        body_ = t.bodyText >= 0 ? get_text(t.bodyText) : "";
        title_ = t.titleText >= 0 ? get_text(t.titleText) : "";
        const int32_t w = iso ? iso->text_width(body_.c_str()) : 0;
        const int32_t h = iso ? iso->text_height(body_.c_str()) : 0;
        const int32_t titleW = large ? large->text_width(title_.c_str()) : 0;
        originX_ = (W - w) / 2;
        // The margin grows when the title is wider than the body, so that 20 pixels stay on both
        // sides of it. A title of 500 over a body of 300 gives 100 + 20 = 120, hence a panel of
        // 540.
        const int32_t margin = titleW > w ? (titleW - w) / 2 + 20 : 20;
        // A body of up to 200 pixels gets more space below it. With H 1080, a body of 150 puts the
        // panel's top at 340, and one of 400 puts it at 265.
        const int32_t bottom = h <= 200 ? 180 : 80;
        const int32_t top = (H - h - bottom - 70) / 2;
        originY_ = top + 70;
        menu_panel_create(originX_ - margin, top, w + 2 * margin, h + bottom + 70, 0, 0, 0, 0,
                          0.26);
        menu* m = new menu();
        m->advanceByHeight = false;
        fontitem* button =
            menu_text_item_of(large, t.backText >= 0 ? get_text(t.backText) : "", MENUITEM_NORMAL);
        const int32_t lh = large ? large->line_height() : 16;
        // The offsets 165 and 65 are the matching bottom space of 180 or 80 less 15, so in both
        // layouts the button ends 15 pixels above the panel's lower edge. If one pair changes, the
        // other must follow.
        m->add_item_at(originX_ + w + margin - 15 - button->width(),
                       originY_ + h + (h <= 200 ? 165 : 65) - lh, button);
        auto link = [&](const std::string& text) {
            return new fontitem(iso, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C,
                                text.empty() ? MENUITEM_HIDDEN : MENUITEM_NORMAL,
                                text.empty() ? " " : text.c_str());
        };
        // The first link is added even when empty, then hidden with a blank as its text, so the
        // second link has index 2 whenever it exists.
        m->add_item_at(originX_, originY_ + h + 40, link(t.linkTexts[0]));
        if (!t.linkTexts[1].empty())
            m->add_item_at(originX_, originY_ + h + 75, link(t.linkTexts[1]));
        g_currentMenu = m;
        pageOpen_ = false;
    }

    void execute() override {
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        m->update();
        m->draw(0, 0);
        font* large = g_largeFont ? g_largeFont : g_mainFont;
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        if (large) draw_notice_title(large, title_.c_str(), originY_ - 60);
        if (iso) {
            iso->set_color(255, 255, 156);
            iso->draw_text(originX_, originY_ + 20, body_.c_str());
        }
        int32_t next = -1;
        if (m->clicked() == 1) {
            if (m->hovered == 0) next = g_infoLinkTexts.returnState;
            if (m->hovered == 1 || m->hovered == 2) {
                // Item 1 stands for link 0 and item 2 for link 1, as the button takes index 0.
                open_in_browser(g_infoLinkTexts.linkTexts[m->hovered - 1].c_str());
                pageOpen_ = true;
            }
        }
        if (next < 0 && phase == PHASE_RUNNING && menu_escape_pressed())
            next = g_infoLinkTexts.returnState;
        if (next >= 0) goToState(next);
        drawPointerLast();
        if (pageOpen_) sleep_for_ms(5);
    }

    void exit() override {
        // enter() set no background, so only the panel and the menu are given back here and
        // menu_screen_exit() is not called. The pointer is cleared because execute() tests it and
        // because the destructor runs this again, when deleting null does nothing.
        menu_panel_delete(0);
        delete g_currentMenu;
        g_currentMenu = nullptr;
    }

private:
    std::string body_, title_;
    int32_t originX_ = 0, originY_ = 0;
    bool pageOpen_ = false;
};

} // namespace

// Shows a long path on two lines, broken at the first separator from the middle onwards.
// "C:\fish\records\all.html" has 24 characters, so the search starts at 12 and finds the separator
// at 15: the first line is "C:\fish\records\..." and the second "...\all.html". A path that is not
// too wide, or is shorter than two characters, comes back unchanged.
std::string records_cleared_path_text(const std::string& path, bool wider) {
    if (!wider || path.size() < 2) return path;
    const size_t middle = path.size() / 2;
    size_t split = path.find_first_of("\\/", middle);
    // Without a separator in the second half the path is cut in the middle, and no character is
    // dropped.
    if (split == std::string::npos) split = middle;
    const std::string before = path.substr(0, split);
    // The separator found is left out of the second part, since the "...\" in front already shows
    // one.
    const std::string after = split < path.size() && (path[split] == '\\' || path[split] == '/')
                                  ? path.substr(split + 1)
                                  : path.substr(split);
    return before + "\\...\n...\\" + after;
}

State* notice_screens_create(int32_t id) {
    if (id == MENU_SEND_BUG_REPORT) return new BugReportState();
    if (id == MENU_NET_RECORDS_INFO) return new NetRecordsInfoState();
    if (id == MENU_INFO_TEXT_WITH_LINK) return new InfoLinkState();
    if (id == MENU_RECORDS_CLEARED) return new RecordsClearedState();
    if (id == MENU_CHECK_LAKES) return new LakeCheckState();
    if (id == MENU_SUPPORT_GAME) return new SupportState();
    // The terms are the fallback, so an id without a test above also ends up on that page.
    return new TermsState();
}
