#pragma once
// The import/export screen (menu state 76): sends this machine's records to
// another machine on the local network, or receives another machine's
// records and merges them. While an exchange runs the question dialog stays
// open with one of the callbacks below, which step the exchange and show its
// progress and outcome; an exporter also answers there, by yes or no, who
// may receive the records.

#include <cstdint>

class State;

// Item indexes of the screen's menu.
enum ImportExportItem : int {
    IMPORT_EXPORT_ITEM_TITLE = 0,
    IMPORT_EXPORT_ITEM_SEND = 1,
    IMPORT_EXPORT_ITEM_RECEIVE = 2,
    IMPORT_EXPORT_ITEM_BACK = 10,
};

// The polled callbacks of the progress dialog (flag 0: the player cancelled);
// non-zero when the dialog is to show itself again or close.
int records_export_progress_callback(int flag, void* argument);
int records_import_progress_callback(int flag, void* argument);
// The exporting player's yes (1) or no (0) for a waiting receiver.
int records_export_confirm_answer(int answer, void* argument);

State* import_export_screen_create(int32_t id);
