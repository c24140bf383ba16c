#pragma once
// The records exchange between two machines on one local network, stepped
// once a frame by the import/export screen.
//
// Export: a DataTransferServer on the game port serves records.dat with its
// description; each receiver is let in only after the exporting player has
// confirmed it. Import: a UDP probe finds the exporter, a DataTransferClient
// downloads the file, and the merge job merges it into a copy of the local
// records, which then waits for the player in the records viewer.

#include <cstdint>
#include <string>

#include "net/records_discovery.h"

class DataTransferClient;
class DataTransferServer;

enum RecordsExportState : int32_t {
    RECORDS_EXPORT_NONE = 0,
    RECORDS_EXPORT_STARTING = 1,
    RECORDS_EXPORT_EMPTY = 2,
    RECORDS_EXPORT_NO_NETWORK = 3,
    RECORDS_EXPORT_WAITING = 4,
    RECORDS_EXPORT_SENDING = 5,
    RECORDS_EXPORT_STOP = 6,
    RECORDS_EXPORT_STOPPED = 7,
    // A receiver waits for the exporting player's yes or no.
    RECORDS_EXPORT_CONFIRM = 8,
};

enum RecordsImportState : int32_t {
    RECORDS_IMPORT_NONE = 0,
    RECORDS_IMPORT_SEARCHING = 1,
    RECORDS_IMPORT_CONNECTING = 2,
    RECORDS_IMPORT_NOT_FOUND = 3,
    RECORDS_IMPORT_REFUSED = 4,
    RECORDS_IMPORT_DOWNLOADING = 5,
    RECORDS_IMPORT_LOST = 6,
    RECORDS_IMPORT_MERGING = 7,
    RECORDS_IMPORT_UNREADABLE = 8,
    RECORDS_IMPORT_FAILED = 9,
    RECORDS_IMPORT_NOTHING_NEW = 10,
    RECORDS_IMPORT_CANCEL = 11,
    RECORDS_IMPORT_CANCELLED = 12,
    RECORDS_IMPORT_MERGED = 13,
};

// A download that moves no byte for this long counts as a lost connection.
constexpr uint32_t RECORDS_IMPORT_STALL_MS = 30000;
// How long a leaving or cancelled client waits for the exporter's answer.
constexpr uint32_t RECORDS_IMPORT_LEAVE_MS = 5000;

extern DataTransferServer* data_transfer_server;
extern int32_t records_export_state;
extern DataTransferClient* data_transfer_client;
extern int32_t records_import_state;
// The clock the exchange times its waits by; tests turn it by hand.
extern uint32_t (*records_exchange_clock)();

// Starts the export of this machine's records (state 1), or 2 when there
// are no fish and no competitions. An export already running goes on.
void records_export_start();
// One step of the export; its state.
int32_t records_export_step();
// The receiver that waits for confirmation (state 8); false when none.
bool records_export_receiver(std::string* name, std::string* address);
// The exporting player's answer for that receiver; the export waits again.
void records_export_confirm(bool allow);

// Starts looking for an exporter (state 1).
void records_import_start();
// One step of the import; its state. *progress (0..100) when given: 0 to
// 10 while downloading, 10 to 100 while merging.
int32_t records_import_step(int32_t* progress);
// The exporter found, once the search has answered; null before.
const RecordsExporterAnswer* records_import_exporter();
// What a cancel does at once: the search ends and a registered client
// leaves the exporter. The import then ends in state 12 over the next steps.
void records_import_cancel_network();

// Everything of both sides freed at once (the program's end, tests).
void records_exchange_release();
