/*
 * Passes the records file between two machines, with one state machine for the exporting side and
 * one for the importing side. A start function sets the first state, and the step function must
 * then be called repeatedly: it updates the network object, acts on the state and returns it. An
 * import searches for an exporter, connects, downloads into memory, writes the file and merges it.
 * The states are globals, and stopping or cancelling is itself a state that the next step carries
 * out. Both sides delete their network object when a transfer fails.
 */
#include "netplay/records_exchange.h"

#include <cmath>
#include <memory>
#include <vector>

#include "career/profiles/campaign_player.h"
#include "core/atomic_file.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/system.h"
#include "host/game_client_info.h"
#include "net/tcp_client.h"
#include "netplay/data_transfer_client.h"
#include "netplay/data_transfer_server.h"
#include "platform/net/socket.h"
#include "records/records.h"
#include "records/records_merge.h"

DataTransferServer* data_transfer_server = nullptr;
int32_t records_export_state = RECORDS_EXPORT_NONE;
DataTransferClient* data_transfer_client = nullptr;
int32_t records_import_state = RECORDS_IMPORT_NONE;
// Time is read through this pointer, so the clock can be replaced; a null pointer falls back to
// millisecond_clock.
uint32_t (*records_exchange_clock)() = millisecond_clock;

namespace {

// Exists only while searching: step_search drops it once there is a result.
std::unique_ptr<RecordsDiscovery> import_search;
RecordsExporterAnswer import_exporter;
bool import_exporter_known = false;
// The last time the download moved, and the bytes it had then.
uint32_t import_moved_at = 0;
// Besides a byte count it holds two marks: -1 for no count yet, and -2 while the wait for the
// exporter's challenge is being timed.
int32_t import_moved_bytes = -1;
// When the client was asked to leave (0: not asked).
uint32_t import_leave_at = 0;

uint32_t now() {
    return records_exchange_clock ? records_exchange_clock() : millisecond_clock();
}

int32_t game_port() {
    return g_settings ? g_settings->ServerPort : 4500;
}

// The name this machine's player goes by in the exchange.
const char* own_name(const char* fallback) {
    // An empty profile name counts as no name and gives the fallback.
    return g_currentCampaignPlayer && g_currentCampaignPlayer->name[0]
               ? g_currentCampaignPlayer->name
               : fallback;
}

void delete_server() {
    delete data_transfer_server;
    // With the pointer back at null, a repeated call does nothing and the step functions see that
    // there is no server.
    data_transfer_server = nullptr;
}

void delete_client() {
    delete data_transfer_client;
    data_transfer_client = nullptr;
    // The leave time belongs to the deleted client; left set, it would make the next client's wait
    // look already begun.
    import_leave_at = 0;
}

bool has_entries(Records* r) {
    // One filled table is enough. A null database counts as empty.
    return r && (r->fish.count > 0 || r->races.count > 0 || r->teamRaces.count > 0);
}

} // namespace

// ---- export

void records_export_start() {
    records_export_state = RECORDS_EXPORT_STARTING;
    // The file served is records.dat: the database that owns it.
    Records* records = records_db;
    if (!has_entries(records)) {
        records_export_state = RECORDS_EXPORT_EMPTY;
        return;
    }
    // A server already running is kept, and the next step moves the state on from what that server
    // reports.
    if (data_transfer_server) return;
    // What is only in memory goes into the file first; a failed save still
    // sends what the file holds.
    if (records->modified) records->save(0);
    const std::string path = records->filePath;
    std::vector<RecordsLocalProfile> profiles;
    if (g_recordsLocalProfiles) profiles = g_recordsLocalProfiles();
    const std::vector<uint8_t> description =
        records_build_export_description(records, path.c_str(), profiles).serialize();
    data_transfer_server = new DataTransferServer();
    // If the file cannot be set, the server is removed again, so no half-prepared one is left for
    // the step function.
    if (!data_transfer_server->setFile(path.c_str(), description.data(), description.size())) {
        delete_server();
        records_export_state = RECORDS_EXPORT_NO_NETWORK;
        return;
    }
    data_transfer_server->addLocalPlayer(CLIENT_KIND_HOST, "Rec Export", 0, false, "");
    data_transfer_server->startExport(own_name("Rec Export"));
}

int32_t records_export_step() {
    DataTransferServer* server = data_transfer_server;
    // The server is updated before its state is read, so the switch below works with fresh values.
    if (server) server->update();
    switch (records_export_state) {
    case RECORDS_EXPORT_STARTING:
        if (!server) break;
        // Negative means that listening failed and positive that it works; at 0 the state stays
        // and the next step asks again.
        if (server->listening() < 0) {
            delete_server();
            records_export_state = RECORDS_EXPORT_NO_NETWORK;
        } else if (server->listening() > 0) {
            records_export_state = RECORDS_EXPORT_WAITING;
        }
        break;
    case RECORDS_EXPORT_WAITING:
    case RECORDS_EXPORT_SENDING:
        if (!server) break;
        // A receiver waiting for an answer comes before the transfer state, so the question is
        // raised even while the server reports sending.
        if (server->pendingReceiver(nullptr, nullptr))
            records_export_state = RECORDS_EXPORT_CONFIRM;
        else
            records_export_state = server->transferState == TRANSFER_SERVER_SENDING
                                       ? RECORDS_EXPORT_SENDING
                                       : RECORDS_EXPORT_WAITING;
        break;
    case RECORDS_EXPORT_CONFIRM:
        // A receiver gone before the answer asks nothing any more.
        if (!server || !server->pendingReceiver(nullptr, nullptr))
            records_export_state = RECORDS_EXPORT_WAITING;
        break;
    case RECORDS_EXPORT_STOP:
        // The local server pointer is dead after this. The stopped state has no case of its own,
        // so it stays until a new start or a release.
        delete_server();
        records_export_state = RECORDS_EXPORT_STOPPED;
        break;
    default:
        break;
    }
    return records_export_state;
}

bool records_export_receiver(std::string* name, std::string* address) {
    return data_transfer_server && data_transfer_server->pendingReceiver(name, address);
}

void records_export_confirm(bool allow) {
    if (data_transfer_server) data_transfer_server->confirmReceiver(allow);
    // The state moves only if the question is still open, so a late answer cannot overwrite a
    // stop. The next step changes waiting to sending if the server has begun.
    if (records_export_state == RECORDS_EXPORT_CONFIRM)
        records_export_state = RECORDS_EXPORT_WAITING;
}

// ---- import

void records_import_start() {
    // Resets what an earlier import left behind: the known exporter, the byte mark and the search.
    // A client still present is deleted when a new exporter is found.
    records_import_state = RECORDS_IMPORT_SEARCHING;
    import_exporter_known = false;
    import_moved_bytes = -1;
    import_search = std::make_unique<RecordsDiscovery>();
    // A failed start is only logged; step_search sets the outcome from the search's own result.
    if (!import_search->start(game_port(), now())) debug_log_line("Records import: no UDP socket");
}

// Returns null until an exporter is found. The pointer leads to this module's own copy, which the
// next find overwrites.
const RecordsExporterAnswer* records_import_exporter() {
    return import_exporter_known ? &import_exporter : nullptr;
}

// Closes the search and asks a connected client to leave, without touching the import state. The
// time noted here is the one step_cancel and step_merge measure their wait from.
void records_import_cancel_network() {
    if (import_search) import_search->close();
    if (data_transfer_client && data_transfer_client->connectionState == GAME_CLIENT_CONNECTED) {
        data_transfer_client->unregister();
        import_leave_at = now();
    }
}

namespace {

void step_search() {
    if (!import_search) {
        records_import_state = RECORDS_IMPORT_NOT_FOUND;
        return;
    }
    const RecordsDiscovery::Result result = import_search->step(now());
    if (result == RecordsDiscovery::SEARCHING) return;
    if (result == RecordsDiscovery::FOUND) {
        // The answer is copied because the search that holds it is destroyed at the end of this
        // function.
        import_exporter = import_search->answer();
        import_exporter_known = true;
        delete_client();
        data_transfer_client = new DataTransferClient();
        data_transfer_client->setName(own_name("Rec Import"));
        data_transfer_client->connect(platform::ipv4_text(import_exporter.address).c_str(),
                                      import_exporter.port);
        records_import_state = RECORDS_IMPORT_CONNECTING;
    } else {
        records_import_state = RECORDS_IMPORT_NOT_FOUND;
    }
    import_search.reset();
}

// Checks for a refusal first, then for a lost link, and only then looks at the transfer. Deleting
// the client ends the import, so those branches leave without using c again.
void step_download(int32_t* progress) {
    DataTransferClient* c = data_transfer_client;
    if (!c) return;
    // Tested before the link, so a refusal is reported as such even if the connection has dropped
    // as well.
    if (c->refused) {
        records_import_state = RECORDS_IMPORT_REFUSED;
        delete_client();
        return;
    }
    const int32_t link = c->connectionState;
    if (link == GAME_CLIENT_RECONNECTING || link == GAME_CLIENT_REREGISTERING ||
        link == GAME_CLIENT_RECONNECTING_DELAY) {
        // Only a registered client tries to reconnect.
        records_import_state = RECORDS_IMPORT_LOST;
        delete_client();
        return;
    }
    if (link == GAME_CLIENT_DISCONNECTED) {
        // A link closed after the exporter answered counts as lost; one closed without any answer
        // counts as not found.
        records_import_state =
            c->registrationAnswered ? RECORDS_IMPORT_LOST : RECORDS_IMPORT_NOT_FOUND;
        delete_client();
        return;
    }
    // Registering: the exporting player has not answered yet.
    if (link != GAME_CLIENT_CONNECTED) return;
    const uint32_t t = now();
    switch (c->transferState) {
    case TRANSFER_CLIENT_IDLE:
        // Let in, waiting for the exporter's challenge: an exporter that
        // stops answering here ends the import as one that stops mid-file.
        if (import_moved_bytes != -2) {
            import_moved_bytes = -2;
            import_moved_at = t;
        } else if (t - import_moved_at > RECORDS_IMPORT_STALL_MS) {
            debug_log_line("Records import: the exporter stopped answering");
            records_import_state = RECORDS_IMPORT_LOST;
            delete_client();
        }
        break;
    case TRANSFER_CLIENT_READY:
        import_moved_at = t;
        // Back to -1, so the first receiving pass counts as movement even with 0 bytes and the
        // stall time starts anew.
        import_moved_bytes = -1;
        c->requestChunk(0, -1);
        break;
    case TRANSFER_CLIENT_RECEIVING:
        // The download fills the first tenth of the progress: 50 percent received shows as 5.
        if (progress) *progress = static_cast<int32_t>(std::lround(c->progressPercent() * 0.1));
        if (c->received != import_moved_bytes) {
            import_moved_bytes = c->received;
            import_moved_at = t;
        } else if (t - import_moved_at > RECORDS_IMPORT_STALL_MS) {
            debug_log_line("Records import: the download stopped moving");
            records_import_state = RECORDS_IMPORT_LOST;
            delete_client();
        }
        break;
    case TRANSFER_CLIENT_COMPLETE:
        if (progress) *progress = 10;
        // The file must be on disk before the state changes to merging. If writing fails the
        // import ends here and no merge begins.
        if (atomic_write_file(records_merge_received_path().c_str(), c->file.data(),
                              c->file.size()) != 0) {
            debug_log_line("Records import: the received file cannot be written");
            records_import_state = RECORDS_IMPORT_FAILED;
            delete_client();
            return;
        }
        c->file.clear();
        // clear alone keeps the memory reserved; this asks for it to be given back while the
        // client lives on to leave the exporter.
        c->file.shrink_to_fit();
        records_import_state = RECORDS_IMPORT_MERGING;
        c->unregister();
        // The client is kept for now: step_merge still needs its description and waits for it to
        // leave.
        import_leave_at = t;
        break;
    default:
        // Any other transfer state ends the import.
        records_import_state = RECORDS_IMPORT_UNREADABLE;
        delete_client();
        break;
    }
}

// Works in two stages. While a client exists it waits for that client to leave and takes over its
// description; once the client is gone, each call advances the merge.
void step_merge(int32_t* progress) {
    if (DataTransferClient* c = data_transfer_client) {
        if (progress) *progress = 10;
        // A client that is registering again after having been answered counts as gone too.
        // Otherwise the time limit ends the wait, so an exporter that stays silent cannot hold up
        // the merge.
        const bool left =
            c->connectionState == GAME_CLIENT_DISCONNECTED ||
            (c->connectionState == GAME_CLIENT_REGISTERING && c->registrationAnswered);
        if (!left && now() - import_leave_at < RECORDS_IMPORT_LEAVE_MS) return;
        // The previous description is freed and the pointer cleared first, so a missing or
        // unreadable new one leaves null.
        delete records_import_description;
        records_import_description = nullptr;
        if (!c->description.empty()) {
            auto d = std::make_unique<ExportDescription>();
            if (export_description_parse(c->description.data(), c->description.size(), d.get()))
                records_import_description = d.release();
        }
        delete_client();
        return;
    }
    double fraction = 0.0;
    const bool finished = records_merge_step(&fraction);
    // The merge covers the rest of the scale: a fraction of 0 shows 10, 0.5 shows 55 and 1 shows
    // 100.
    if (progress) *progress = static_cast<int32_t>(std::lround(fraction * 90.0 + 10.0));
    // The merge's own final state becomes the import's result.
    if (finished) records_import_state = records_merge_state.load();
}

// May need several steps: the cancel state stays while a client is still leaving, and the state
// changes to cancelled once it is gone or its time is up.
void step_cancel() {
    records_merge_cancel();
    if (import_search) {
        import_search.reset();
        records_import_state = RECORDS_IMPORT_CANCELLED;
        return;
    }
    if (DataTransferClient* c = data_transfer_client) {
        // A client still registering is disconnected directly; other clients get time to leave.
        if (c->connectionState == GAME_CLIENT_REGISTERING) c->disconnect();
        const bool waited = import_leave_at && now() - import_leave_at >= RECORDS_IMPORT_LEAVE_MS;
        if (c->connectionState != GAME_CLIENT_DISCONNECTED && !waited) {
            // Starts the wait if nobody has yet; a time set earlier is kept, so repeated steps do
            // not extend it.
            if (!import_leave_at) import_leave_at = now();
            return;
        }
        delete_client();
    }
    records_import_state = RECORDS_IMPORT_CANCELLED;
}

} // namespace

int32_t records_import_step(int32_t* progress) {
    if (data_transfer_client) data_transfer_client->update();
    // States that report no progress of their own, such as searching and connecting, show 0.
    if (progress) *progress = 0;
    switch (records_import_state) {
    case RECORDS_IMPORT_SEARCHING:
        step_search();
        break;
    case RECORDS_IMPORT_CONNECTING:
        if (!data_transfer_client) {
            records_import_state = RECORDS_IMPORT_NOT_FOUND;
        } else if (data_transfer_client->connectionState == GAME_CLIENT_REGISTERING) {
            // The change of state right after this makes registration happen once per connection.
            data_transfer_client->registerClient();
            records_import_state = RECORDS_IMPORT_DOWNLOADING;
        } else if (data_transfer_client->connectionState == GAME_CLIENT_DISCONNECTED) {
            records_import_state = RECORDS_IMPORT_NOT_FOUND;
            delete_client();
        }
        break;
    case RECORDS_IMPORT_DOWNLOADING:
        step_download(progress);
        break;
    case RECORDS_IMPORT_MERGING:
        step_merge(progress);
        break;
    case RECORDS_IMPORT_CANCEL:
        step_cancel();
        break;
    default:
        break;
    }
    return records_import_state;
}

// Ends both directions at once without waiting for a client to leave, and puts both states back to
// none.
void records_exchange_release() {
    delete_server();
    records_export_state = RECORDS_EXPORT_NONE;
    import_search.reset();
    delete_client();
    records_merge_cancel();
    records_import_state = RECORDS_IMPORT_NONE;
    import_exporter_known = false;
}
