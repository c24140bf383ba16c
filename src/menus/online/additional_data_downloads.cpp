/*
 * Runs a chain of file downloads through the single shared g_httpRequest. additional_data_next
 * picks an entry, additional_data_request describes its download, and additional_data_reply stores
 * what arrived and then either prepares the next entry or ends the chain. The reply is not told
 * which entry it belongs to: it asks additional_data_next again, so the entry list and the fetched
 * list must not change between a request and its reply.
 */
#include "menus/online/additional_data_downloads.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/additional_game_data_file.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "online/host_list_requests.h"
#include "online/http_client.h"
#include "online/http_request.h"

AdditionalDataSource g_additionalDataSource;

namespace {

constexpr int32_t TEXT_DOWNLOADING = 11;
constexpr int32_t TEXT_CONNECT_FAILED = 299;
constexpr int32_t TEXT_TRY_AGAIN = 979;
// Room for the status line and header besides the file.
constexpr int64_t HEADER_ROOM = 64 * 1024;

// Entries are remembered by address and not owned. The list must be reset when the host's entries
// are replaced, or a new entry at an old address would pass as fetched.
std::vector<const AdditionalGameDataFile*> g_fetched;

bool fetched(const AdditionalGameDataFile* entry) {
    return std::find(g_fetched.begin(), g_fetched.end(), entry) != g_fetched.end();
}

} // namespace

// With five entries, two of them present and one of the other three fetched, this gives 1 and 3. A
// present entry counts in neither number. Without a list both are 0.
void additional_data_counts(int32_t* fetchedCount, int32_t* toFetch) {
    *fetchedCount = *toFetch = 0;
    if (!g_additionalDataSource.entries) return;
    for (const AdditionalGameDataFile* e : *g_additionalDataSource.entries) {
        if (e->present) continue;
        ++*toFetch;
        if (fetched(e)) ++*fetchedCount;
    }
}

namespace {

// Silently does nothing when no sender has been set.
void tell_host(int32_t value) {
    if (g_additionalDataSource.sendDownloadFailed) g_additionalDataSource.sendDownloadFailed(value);
}

} // namespace

AdditionalGameDataFile* additional_data_next() {
    if (!g_additionalDataSource.entries) return nullptr;
    for (AdditionalGameDataFile* e : *g_additionalDataSource.entries)
        if (!e->present && !fetched(e)) return e;
    return nullptr;
}

void additional_data_reset() {
    g_fetched.clear();
}

bool additional_data_request(AdditionalGameDataFile* entry, int32_t fetchedCount, int32_t toFetch) {
    HttpRequest& r = g_httpRequest;
    if (!entry) {
        r.waitText.clear();
        return false;
    }
    if (!g_settings || !g_httpClient || !g_settings->services.netRecordsHost[0]) {
        debug_log_line("No records service address: additional game data not downloaded");
        return false;
    }
    const ServiceAddresses& s = g_settings->services;
    // Parameters left by an earlier request must not go out with this one.
    g_httpClient->clearParams();
    r.host = s.netRecordsHost;
    r.port = s.netRecordsPort;
    r.path = additional_data_address(*entry, s.netRecordsHost);
    r.method = HTTP_POST;
    char text[300];
    // The number shown is the file being fetched, not those done: with 1 fetched of 3 it reads
    // "(2/3)".
    std::snprintf(text, sizeof text, "%s (%d/%d)", get_text(TEXT_DOWNLOADING), fetchedCount + 1,
                  toFetch);
    r.waitText = text;
    r.reader = additional_data_reply;
    r.readerArgument = nullptr;
    r.successState = MENU_LAN_CLIENT_REGISTERING;
    r.failureState = MENU_LAN_CLIENT_REGISTERING_OUT;
    // The limit covers the whole reply, so the header's room is added to the largest file; the end
    // of the chain puts the usual limit back.
    r.replyLimit = ADDITIONAL_DATA_LIMIT + HEADER_ROOM;
    http_wait_set_result_texts(true, get_text(TEXT_CONNECT_FAILED), get_text(TEXT_TRY_AGAIN));
    return true;
}

// Returns 1 when the reply was dealt with, whether or not another download follows, and 0 when it
// was unusable or refused.
int additional_data_reply(void* argument, const char* reply, int32_t length) {
    (void)argument;
    AdditionalGameDataFile* entry = additional_data_next();
    if (entry) {
        const int32_t stored = additional_data_store(*entry, reply, length);
        if (stored == ADDITIONAL_DATA_BAD_REPLY) return 0;
        if (stored != ADDITIONAL_DATA_STORED) {
            // The host offered something else than it announced (or a name
            // with a folder part): nothing is kept and the host is told.
            debug_log_text_int("Additional game data refused: ", stored);
            tell_host(2);
            return 0;
        }
        // Must come before the next entry is asked for, as additional_data_next passes over an
        // entry only when it is present or in this list.
        g_fetched.push_back(entry);
        if (AdditionalGameDataFile* next = additional_data_next()) {
            int32_t fetchedCount = 0, toFetch = 0;
            additional_data_counts(&fetchedCount, &toFetch);
            if (additional_data_request(next, fetchedCount, toFetch)) {
                g_httpRequest.requestAgain = true;
                return 1;
            }
        }
    }
    // Without an entry this only clears the wait text, so the file counter does not linger for the
    // next user of the shared request.
    additional_data_request(nullptr, 0, 0);
    g_httpRequest.replyLimit = HTTP_REPLY_LIMIT;
    tell_host(0);
    g_httpRequest.successState = MENU_LAN_CLIENT_REGISTERING;
    return 1;
}
