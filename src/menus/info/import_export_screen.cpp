/*
 * Connects the records exchange, whose import and export run as stepped state machines, with the
 * menu and the shared question dialog. A click starts a transfer, and the next execute() steps it,
 * sees it running and leaves for the polled dialog. From there the progress callbacks do the
 * stepping: they change the dialog's globals, set question_reask when its texts or mode are new,
 * and return 1 on a change. An ended transfer has its state put back to none, since execute()
 * would otherwise find the old state on return.
 */
#include "menus/info/import_export_screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/charset.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "netplay/data_transfer_client.h"
#include "netplay/records_exchange.h"
#include "platform/net/socket.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

constexpr uint32_t LABEL_COLOUR = 0xCEE8FF;

// The confirmation question in the four languages (UTF-8).
const char* const CONFIRM_QUESTION[4] = {
    "Lähetetäänkö ennätykset tälle vastaanottajalle?",
    "Send the records to this receiver?",
    "Отправить рекорды этому получателю?",
    "Надіслати рекорди цьому отримувачу?",
};

std::string game_text_of_utf8(const char* utf8) {
    std::string text = utf8;
    charset_utf8_to_game(text.data());
    // The conversion works in place and may leave a shorter text, so the string is cut at the new
    // terminator; otherwise the old tail would stay in its length.
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

int32_t language() {
    const int32_t l = g_settings ? g_settings->Language : LANG_FINNISH;
    // A number outside 0 to 3 gives English, which keeps the question table's index in range.
    // Without settings it is Finnish.
    return l >= 0 && l < 4 ? l : LANG_ENGLISH;
}

// The dialog goes back to the screen with the message as its only line.
void show_message(int32_t textId) {
    // The progress callback is taken off, so the plain OK dialog no longer steps the transfer.
    question_callback = nullptr;
    question_callback_arg = nullptr;
    menu_set_question_texts(get_text(textId), "", nullptr, nullptr, nullptr);
    question_mode = QUESTION_OK;
    question_reask = true;
    question_ok_state = MENU_IMPORT_EXPORT;
    question_cancel_state = -1;
    question_timeout = -1;
}

// The polled dialog with a new title: 1 when it changed.
int show_title(int32_t textId) {
    const char* title = get_text(textId);
    // The callback comes here on repeated polls with the same text; returning 0 spares the dialog
    // a rebuild.
    if (question_texts[0] == title) return 0;
    menu_set_question_texts(title, "", nullptr, nullptr, nullptr);
    question_reask = true;
    return 1;
}

// question_reask is left to the caller: execute() opens the dialog afresh, while the
// confirmation's answer changes one that is already open and has to set it.
void ask_for_export(int32_t textId) {
    menu_set_question_texts(get_text(textId), "", nullptr, nullptr, nullptr);
    question_mode = QUESTION_POLL_CANCEL;
    question_callback = records_export_progress_callback;
    question_callback_arg = nullptr;
    question_ok_state = MENU_IMPORT_EXPORT;
    question_cancel_state = -1;
}

void ask_to_confirm() {
    std::string name, address;
    records_export_receiver(&name, &address);
    const std::string question = game_text_of_utf8(CONFIRM_QUESTION[language()]);
    const std::string who = name + " (" + address + ")";
    menu_set_question_texts(question.c_str(), who.c_str(), nullptr, nullptr, nullptr);
    question_mode = QUESTION_YES_NO;
    // The answer goes to its own handler, which puts the polled dialog back afterwards.
    question_callback = records_export_confirm_answer;
    question_callback_arg = nullptr;
    question_reask = true;
    question_ok_state = MENU_IMPORT_EXPORT;
    question_cancel_state = -1;
    question_timeout = -1;
}

// Text 149 broken into lines of at most 0.8 W pixels.
void set_wrapped_title(int32_t textId) {
    font* f = g_largeFont ? g_largeFont : g_mainFont;
    const char* text = get_text(textId);
    std::string lines[QUESTION_LINES];
    char* wrapped =
        f ? f->wrap_copy(text, static_cast<int32_t>(std::char_traits<char>::length(text)) * 2 + 16,
                         static_cast<int32_t>(0.8 * settings_screen_width()))
          : nullptr;
    const std::string all = wrapped ? wrapped : text;
    // The wrapped text comes from the C heap and is released here, after the string has taken its
    // copy.
    std::free(wrapped);
    size_t from = 0;
    // Lines beyond QUESTION_LINES are dropped and unused ones stay empty. The call below reads
    // five, so the constant must not be less than that.
    for (int n = 0; n < QUESTION_LINES; ++n) {
        const size_t end = all.find('\n', from);
        lines[n] = all.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    menu_set_question_texts(lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), lines[3].c_str(),
                            lines[4].c_str());
}

// The exporter's name and address under the import's title.
std::string exporter_line() {
    const RecordsExporterAnswer* e = records_import_exporter();
    // Empty until an exporter is known, which leaves the dialog's second line blank.
    if (!e) return std::string();
    return e->name + " (" + platform::ipv4_text(e->address) + ")";
}

fontitem* wrapped_item(font* f, int32_t textId, int32_t room) {
    const char* text = get_text(textId);
    char* wrapped =
        f ? f->wrap_copy(text, static_cast<int32_t>(std::char_traits<char>::length(text)) * 2 + 16,
                         room)
          : nullptr;
    auto* item = new fontitem(f, MENU_TEXT_NORMAL, MENU_TEXT_DISABLED, MENU_TEXT_CHOSEN,
                              MENUITEM_NORMAL, wrapped ? wrapped : text);
    // Freed as soon as the item is made, so the item must not hold on to this pointer. Null is
    // fine when there was no font.
    std::free(wrapped);
    return item;
}

class ImportExportState : public MenuScreen {
public:
    ImportExportState() : MenuScreen(MENU_IMPORT_EXPORT) {}
    // exit() may run a second time here, after the screen was left in the usual way.
    ~ImportExportState() override { exit(); }

    void enter() override {
        menu_background_enter("name");
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        // The large and small fonts fall back to this one, and this one to the main font.
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        menu* m = new menu();
        m->advanceByHeight = true;
        m->runX = 100;
        m->runY = 30;
        m->stepY = 50;
        fontitem* title = new fontitem(g_smallFont ? g_smallFont : iso, LABEL_COLOUR, LABEL_COLOUR,
                                       MENU_TEXT_CHOSEN, MENUITEM_LABEL, get_text(134));
        m->add_item(title);
        // Both choices are broken to fit in W - 100 pixels: on a narrow
        // screen the sending one is wider than the screen too.
        m->stepY = 10;
        m->add_item(wrapped_item(iso, 136, W - 100));
        m->stepY = 30;
        m->add_item(wrapped_item(iso, 135, W - 100));
        // Entries of the old screen that never show here.
        for (int32_t id : {137, 140, 138, 139, 168, 141, 143})
            m->add_item(new fontitem(iso, MENU_TEXT_NORMAL, MENU_TEXT_DISABLED, MENU_TEXT_CHOSEN,
                                     MENUITEM_HIDDEN, get_text(id)));
        // The title, the two choices and the seven hidden entries take the places 0 to 9, so Back
        // is item 10. IMPORT_EXPORT_ITEM_BACK depends on the hidden ones being added.
        m->add_item_at(static_cast<int32_t>(0.05 * W), static_cast<int32_t>(0.87 * H),
                       new fontitem(g_largeFont ? g_largeFont : iso, MENU_TEXT_NORMAL,
                                    MENU_TEXT_DISABLED, MENU_TEXT_CHOSEN, MENUITEM_NORMAL,
                                    get_text(94)));
        g_currentMenu = m;
    }

    void execute() override {
        g_selectBackState = MENU_MAIN;
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        m->update();
        // Stepped here too, not just in the dialog, so a transfer started by last frame's click is
        // noticed. No progress is asked for, as the dialog shows it.
        const int32_t importing = records_import_step(nullptr);
        if (importing == RECORDS_IMPORT_SEARCHING || importing == RECORDS_IMPORT_CONNECTING ||
            importing == RECORDS_IMPORT_DOWNLOADING || importing == RECORDS_IMPORT_MERGING ||
            importing == RECORDS_IMPORT_CANCEL) {
            const std::string who = exporter_line();
            menu_set_question_texts(get_text(146), who.c_str(), "", nullptr, nullptr);
            question_mode = QUESTION_POLL_CANCEL;
            question_callback = records_import_progress_callback;
            question_callback_arg = nullptr;
            question_ok_state = MENU_IMPORT_EXPORT;
            question_cancel_state = -1;
            goToState(MENU_QUESTION);
            drawPointerLast();
            // Returns before the export is stepped and the menu drawn: a running import takes the
            // whole frame.
            return;
        }
        const int32_t exporting = records_export_step();
        if (exporting == RECORDS_EXPORT_STARTING || exporting == RECORDS_EXPORT_WAITING ||
            exporting == RECORDS_EXPORT_SENDING || exporting == RECORDS_EXPORT_STOP ||
            exporting == RECORDS_EXPORT_CONFIRM) {
            // One title serves any running export state for now; the dialog's callback then
            // replaces it by the text for waiting or sending.
            ask_for_export(170);
            goToState(MENU_QUESTION);
            drawPointerLast();
            return;
        }
        m->draw(0, 0);
        // Clicks count only while the screen is fully running, not during its way in or out.
        if (m->clicked() == 1 && phase == PHASE_RUNNING) {
            switch (m->hovered) {
            case IMPORT_EXPORT_ITEM_SEND:
                // Clears the end state of an earlier export before a new one starts. The dialog
                // opens on the next frame, when the step reports it running.
                records_export_state = RECORDS_EXPORT_NONE;
                records_export_start();
                break;
            case IMPORT_EXPORT_ITEM_RECEIVE:
                records_import_state = RECORDS_IMPORT_NONE;
                records_import_start();
                break;
            case IMPORT_EXPORT_ITEM_BACK:
                goToState(MENU_MAIN);
                break;
            default:
                break;
            }
        }
        // Esc is looked at only if no click has chosen a state already.
        if (phase == PHASE_RUNNING && nextState < 0 && menu_escape_pressed()) goToState(MENU_MAIN);
        drawPointerLast();
    }

    void exit() override { menu_screen_exit(); }
};

} // namespace

int records_export_progress_callback(int flag, void*) {
    // A flag of 0 is the player's cancel. The stop is only requested here; the step below carries
    // it out and may report it as stopped on a later poll.
    if (flag == 0) records_export_state = RECORDS_EXPORT_STOP;
    int32_t message = -1;
    // Cases that break out have set a message for the shared end below; the others return on their
    // own.
    switch (records_export_step()) {
    case RECORDS_EXPORT_EMPTY:
        message = 172;
        break;
    case RECORDS_EXPORT_NO_NETWORK:
        message = 171;
        break;
    case RECORDS_EXPORT_WAITING:
        return show_title(173);
    case RECORDS_EXPORT_SENDING:
        return show_title(174);
    case RECORDS_EXPORT_CONFIRM:
        // The same dialog turns from polled to yes or no. The export is not stepped from here
        // until the answer restores this callback.
        ask_to_confirm();
        return 1;
    // A stop the player asked for brings no message of its own, so the texts are left as they are.
    case RECORDS_EXPORT_STOPPED:
        question_callback = nullptr;
        question_callback_arg = nullptr;
        records_export_state = RECORDS_EXPORT_NONE;
        question_mode = QUESTION_OK;
        question_ok_state = MENU_IMPORT_EXPORT;
        question_cancel_state = -1;
        question_timeout = -1;
        return 1;
    default:
        return 0;
    }
    show_message(message);
    // Without this, the next step would find the failed export's state again.
    records_export_state = RECORDS_EXPORT_NONE;
    return 1;
}

int records_export_confirm_answer(int answer, void*) {
    // Any answer but 1 counts as a refusal.
    records_export_confirm(answer == 1);
    ask_for_export(173);
    // The dialog is already open, so it has to be told to take over the restored polled mode and
    // title.
    question_reask = true;
    return 0;
}

int records_import_progress_callback(int flag, void*) {
    if (flag == 0) {
        // The state is set first, then the network part is cancelled, and the step below sees the
        // cancel in this same call.
        records_import_state = RECORDS_IMPORT_CANCEL;
        records_import_cancel_network();
    }
    int32_t progress = 0;
    int32_t message = -1;
    switch (records_import_step(&progress)) {
    // Nothing is being imported any more, so the dialog is sent back to the screen without a
    // message.
    case RECORDS_IMPORT_NONE:
        question_callback = nullptr;
        question_ok_state = MENU_IMPORT_EXPORT;
        question_cancel_state = -1;
        question_timeout = -1;
        return 1;
    case RECORDS_IMPORT_NOT_FOUND:
        message = 153;
        break;
    case RECORDS_IMPORT_REFUSED:
        message = 154;
        break;
    case RECORDS_IMPORT_LOST:
        message = 155;
        break;
    case RECORDS_IMPORT_UNREADABLE:
        message = 156;
        break;
    case RECORDS_IMPORT_FAILED:
        message = 152;
        break;
    case RECORDS_IMPORT_DOWNLOADING:
    case RECORDS_IMPORT_MERGING: {
        char body[16];
        // A progress of 45 gives "45 %"; the doubled sign prints a single one.
        std::snprintf(body, sizeof body, "%d %%", progress);
        const std::string who = exporter_line();
        // Rebuilds the dialog only when the exporter or the whole percentage differs from what it
        // shows. The title is passed on unchanged.
        if (question_texts[1] == who && question_texts[2] == body) return 0;
        menu_set_question_texts(question_texts[0].c_str(), who.c_str(), body, nullptr, nullptr);
        question_reask = true;
        return 1;
    }
    case RECORDS_IMPORT_NOTHING_NEW:
        question_callback = nullptr;
        question_callback_arg = nullptr;
        // This text may need several lines, so it does not go through show_message(), which fills
        // just one.
        set_wrapped_title(149);
        question_mode = QUESTION_OK;
        question_reask = true;
        question_ok_state = MENU_IMPORT_EXPORT;
        question_cancel_state = -1;
        question_timeout = -1;
        records_import_state = RECORDS_IMPORT_NONE;
        return 1;
    case RECORDS_IMPORT_CANCELLED:
        question_callback = nullptr;
        question_callback_arg = nullptr;
        question_mode = QUESTION_OK;
        question_ok_state = MENU_IMPORT_EXPORT;
        question_cancel_state = -1;
        records_import_state = RECORDS_IMPORT_NONE;
        return 1;
    case RECORDS_IMPORT_MERGED:
        question_callback = nullptr;
        question_callback_arg = nullptr;
        // New records lead on to the records list, where the other endings return to this screen.
        question_ok_state = MENU_RECORDS_INDEX;
        question_cancel_state = -1;
        records_import_state = RECORDS_IMPORT_NONE;
        return 1;
    default:
        return 0;
    }
    // Reached only by the failures, each with its text number set.
    show_message(message);
    records_import_state = RECORDS_IMPORT_NONE;
    return 1;
}

State* import_export_screen_create(int32_t) {
    return new ImportExportState();
}
