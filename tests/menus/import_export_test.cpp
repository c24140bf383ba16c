// The import/export screen's progress dialog: what each state of the export
// and of the import shows, and where the dialog goes from there.

#include <gtest/gtest.h>

#include <string>

#include "../core/temp_home.h"
#include "../ui/ui_test_util.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/info/import_export_screen.h"
#include "netplay/records_exchange.h"

namespace {

using namespace ui_test;

// Drives the progress callbacks directly instead of running the dialog: a test writes a state into
// records_import_state or records_export_state, calls the matching callback and reads what it left
// in the question_ globals. A first argument of 1 is an ordinary poll and 0 is the player's
// cancel. A result of 1 means the dialog has changed or is done, 0 that there is nothing new to
// show. The fixture lends its own texts and settings to the globals and resets the dialog request
// around a test, because those globals outlive it.
class ImportExportDialog : public WidgetTest {
protected:
    // The old pointers are saved before they are replaced, so that TearDown can put them back.
    void SetUp() override {
        WidgetTest::SetUp();
        texts_.fillTexts();
        texts_.language = LANG_ENGLISH;
        savedTexts_ = g_textTable;
        g_textTable = &texts_;
        savedSettings_ = g_settings;
        settings_.Language = LANG_ENGLISH;
        settings_.screenWidth = 640;
        settings_.screenHeight = 480;
        g_settings = &settings_;
        question_reset_request();
    }
    // The exchange is released and the request cleared while the test's texts and settings are
    // still in place. The pointers must be restored here, since they would otherwise point into a
    // destroyed fixture.
    void TearDown() override {
        records_exchange_release();
        question_reset_request();
        g_settings = savedSettings_;
        g_textTable = savedTexts_;
        WidgetTest::TearDown();
    }
    // Joins the non-empty lines with one space, so a text wrapped over several lines compares
    // equal to the unbroken get_text() string: "No new", "", "records" gives "No new records".
    static std::string shown() {
        std::string all;
        for (const std::string& line : question_texts)
            if (!line.empty()) all += (all.empty() ? "" : " ") + line;
        return all;
    }

    TempHome home;
    TextTable texts_;
    TextTable* savedTexts_ = nullptr;
    Settings settings_;
    Settings* savedSettings_ = nullptr;
};

TEST_F(ImportExportDialog, EachImportOutcomeShowsItsTextAndLeadsOn) {
    struct Case {
        int32_t state;
        int32_t text; // -1: the dialog closes without a new text
        int32_t next;
        // Whether the dialog has to be shown again; true in just the rows that bring a new text.
        bool reask;
    };
    // A merge is the one outcome that leads to the records index; the others go back to the
    // import/export menu.
    const Case cases[] = {
        {RECORDS_IMPORT_NONE, -1, MENU_IMPORT_EXPORT, false},
        {RECORDS_IMPORT_NOT_FOUND, 153, MENU_IMPORT_EXPORT, true},
        {RECORDS_IMPORT_REFUSED, 154, MENU_IMPORT_EXPORT, true},
        {RECORDS_IMPORT_LOST, 155, MENU_IMPORT_EXPORT, true},
        {RECORDS_IMPORT_UNREADABLE, 156, MENU_IMPORT_EXPORT, true},
        {RECORDS_IMPORT_FAILED, 152, MENU_IMPORT_EXPORT, true},
        {RECORDS_IMPORT_NOTHING_NEW, 149, MENU_IMPORT_EXPORT, true},
        {RECORDS_IMPORT_CANCELLED, -1, MENU_IMPORT_EXPORT, false},
        {RECORDS_IMPORT_MERGED, -1, MENU_RECORDS_INDEX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Every round starts from a fresh request with the search text, so values left by the
        // previous state cannot satisfy the checks.
        question_reset_request();
        menu_set_question_texts(get_text(146), "", nullptr, nullptr, nullptr);
        question_mode = QUESTION_POLL_CANCEL;
        // Set to a real function first, so the null check below proves that the callback removed
        // itself.
        question_callback = records_import_progress_callback;
        records_import_state = c.state;
        EXPECT_EQ(records_import_progress_callback(1, nullptr), 1);
        EXPECT_EQ(question_ok_state, c.next);
        EXPECT_EQ(question_cancel_state, -1);
        EXPECT_EQ(question_reask, c.reask);
        EXPECT_EQ(question_callback, nullptr);
        if (c.text >= 0) {
            EXPECT_EQ(shown(), get_text(c.text));
            EXPECT_EQ(question_mode, QUESTION_OK);
        }
        // The state must have moved on from the one put in. NONE may stay as it is, so for it the
        // check merely excludes -1.
        EXPECT_NE(records_import_state, c.state == RECORDS_IMPORT_NONE ? -1 : c.state);
    }
    // Text 149 is broken into lines no wider than 0.8 of the screen.
    records_import_state = RECORDS_IMPORT_NOTHING_NEW;
    records_import_progress_callback(1, nullptr);
    // With the fixture's screen width of 640 the limit is 512 pixels.
    for (const std::string& line : question_texts)
        EXPECT_LE(g_largeFont->text_width(line.c_str()), 0.8 * settings_screen_width()) << line;
}

TEST_F(ImportExportDialog, ADownloadShowsItsPercentOnceAndACancelEndsTheSearch) {
    records_import_state = RECORDS_IMPORT_DOWNLOADING;
    menu_set_question_texts(get_text(146), "", nullptr, nullptr, nullptr);
    EXPECT_EQ(records_import_progress_callback(1, nullptr), 1);
    EXPECT_EQ(question_texts[0], get_text(146));
    EXPECT_EQ(question_texts[2], "0 %");
    EXPECT_TRUE(question_reask);
    // Cleared by hand to see whether the second poll raises it again; with an unchanged percentage
    // it must not.
    question_reask = false;
    EXPECT_EQ(records_import_progress_callback(1, nullptr), 0); // already shown
    EXPECT_FALSE(question_reask);

    // The player cancels while the search for an exporter runs.
    records_import_start();
    EXPECT_EQ(records_import_state, RECORDS_IMPORT_SEARCHING);
    // The cancel takes effect within this one call: the state is back at NONE when it returns.
    EXPECT_EQ(records_import_progress_callback(0, nullptr), 1);
    EXPECT_EQ(records_import_state, RECORDS_IMPORT_NONE);
    EXPECT_EQ(question_mode, QUESTION_OK);
    EXPECT_EQ(question_ok_state, MENU_IMPORT_EXPORT);
}

TEST_F(ImportExportDialog, EachExportStateShowsItsTextAndLeadsOn) {
    struct Case {
        int32_t state;
        int32_t text;
        int result;
        bool reask;
    };
    // Text 170 is also the starting text set below, so STOPPED changes nothing on the screen and
    // needs no new showing.
    const Case cases[] = {
        {RECORDS_EXPORT_EMPTY, 172, 1, true},
        {RECORDS_EXPORT_NO_NETWORK, 171, 1, true},
        {RECORDS_EXPORT_WAITING, 173, 1, true},
        {RECORDS_EXPORT_SENDING, 174, 1, true},
        // A receiver gone before its answer: the export waits again.
        {RECORDS_EXPORT_CONFIRM, 173, 1, true},
        {RECORDS_EXPORT_STOPPED, 170, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        question_reset_request();
        menu_set_question_texts(get_text(170), "", nullptr, nullptr, nullptr);
        question_mode = QUESTION_POLL_CANCEL;
        question_callback = records_export_progress_callback;
        records_export_state = c.state;
        EXPECT_EQ(records_export_progress_callback(1, nullptr), c.result);
        // Compares the first line alone, so these texts have to arrive unbroken, unlike those of
        // the import test.
        EXPECT_EQ(question_texts[0], get_text(c.text));
        EXPECT_EQ(question_reask, c.reask);
        // WAITING and SENDING go on polling, while EMPTY, NO_NETWORK and STOPPED end the export.
        // CONFIRM belongs to neither group, as it has just turned back into waiting.
        if (c.state == RECORDS_EXPORT_WAITING || c.state == RECORDS_EXPORT_SENDING) {
            // Shown already: the dialog keeps polling.
            question_reask = false;
            EXPECT_EQ(records_export_progress_callback(1, nullptr), 0);
        } else if (c.state != RECORDS_EXPORT_CONFIRM) {
            EXPECT_EQ(question_ok_state, MENU_IMPORT_EXPORT);
            EXPECT_EQ(question_callback, nullptr);
            EXPECT_EQ(question_mode, QUESTION_OK);
            EXPECT_EQ(records_export_state, RECORDS_EXPORT_NONE);
        }
    }
    // A cancel while waiting closes the export without a message.
    question_reset_request();
    menu_set_question_texts(get_text(173), "", nullptr, nullptr, nullptr);
    records_export_state = RECORDS_EXPORT_WAITING;
    EXPECT_EQ(records_export_progress_callback(0, nullptr), 1);
    EXPECT_EQ(question_texts[0], get_text(173));
    EXPECT_FALSE(question_reask);
    EXPECT_EQ(question_ok_state, MENU_IMPORT_EXPORT);
    EXPECT_EQ(records_export_state, RECORDS_EXPORT_NONE);

    // After the yes or no for a receiver the dialog polls the export again.
    question_reset_request();
    records_export_state = RECORDS_EXPORT_CONFIRM;
    // The request was reset just above, so the answer callback itself has to put back the mode,
    // the polling callback and the text. No receiver is set up here, so even a yes leads to
    // WAITING.
    records_export_confirm_answer(1, nullptr);
    EXPECT_EQ(records_export_state, RECORDS_EXPORT_WAITING);
    EXPECT_EQ(question_mode, QUESTION_POLL_CANCEL);
    EXPECT_EQ(question_callback, records_export_progress_callback);
    EXPECT_EQ(question_texts[0], get_text(173));
    EXPECT_TRUE(question_reask);
}

} // namespace
