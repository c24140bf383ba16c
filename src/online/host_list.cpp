/*
 * Drives two state machines over one HTTP client type: a reporter that keeps a game's entry
 * listed, and a client that fetches the list. The reporter composes a form from its entry, polls
 * the connection, reads the reply and rests in the idle state, where a countdown or a changed
 * entry starts the next exchange. The fetching client reuses the reporter's address and client
 * members but has its own states, and hands its reply to a reader that turns key and value lines
 * into rows over several steps. Rows are raw pointers whose ownership passes from the reader to
 * the list that takes them.
 */
#include "online/host_list.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "core/charset.h"
#include "core/debug_log.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/version_number.h"
#include "net/tcp_client.h"
#include "platform/clock.h"

const char HOST_LIST_VERSION[] = "v1.9.3 XP";

namespace {

constexpr int32_t TEXT_SERVER_RESPONSE_ERROR = 298;
constexpr int32_t TEXT_CONNECT_FAILED = 299;
constexpr int32_t TEXT_NO_LOCAL_NETWORK = 300;
constexpr const char* OLDEST_SHOWN_VERSION = "1.6.4";
// How long a reporter being destroyed may take to unregister, all told.
constexpr auto TEARDOWN_LIMIT = std::chrono::milliseconds(HTTP_TEARDOWN_LIMIT_MS);

int language() {
    return g_textTable ? g_textTable->language : 0;
}

const char* flag(uint8_t value) {
    return value ? "1" : "0";
}

// Text that does not start with a number gives 0, and whatever follows the digits is ignored, so
// "12abc" gives 12.
int32_t number(const std::string& text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool dotted_ipv4(const std::string& text) {
    int parts = 0, digits = 0, value = 0;
    for (char c : text) {
        if (c == '.') {
            if (!digits) return false;
            ++parts;
            digits = value = 0;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (++digits > 3 || value > 255) return false;
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0;
}

// Shared by all reporters and list clients, so the missing address is logged once per run of the
// program.
bool g_noAddressLogged = false;

} // namespace

HostList::HostList() {
    client.method = HTTP_POST;
}

HostList::~HostList() {
    removeCountdown();
    if (state == HOST_LIST_STOPPED || state == HOST_LIST_FAILED || state == HOST_LIST_REFUSED ||
        state == HOST_LIST_CLIENT_STOPPED)
        return;
    // One end time serves both waits, so a slow running exchange leaves less time to unregister. A
    // reporter destroyed while still registering first completes that exchange, then takes the
    // entry off again.
    const auto end = std::chrono::steady_clock::now() + TEARDOWN_LIMIT;
    stepUntil({HOST_LIST_IDLE, HOST_LIST_STOPPED, HOST_LIST_FAILED, HOST_LIST_REFUSED}, end);
    // Reached idle means that the entry may be listed. After a timeout stepUntil has set the
    // stopped state, and unregistering is skipped.
    if (state == HOST_LIST_IDLE) {
        state = HOST_LIST_UNREGISTER;
        stepUntil({HOST_LIST_STOPPED}, end);
    }
    removeCountdown();
    client.close();
}

void HostList::stepUntil(std::initializer_list<int32_t> states,
                         std::chrono::steady_clock::time_point end) {
    while (std::find(states.begin(), states.end(), state) == states.end()) {
        if (std::chrono::steady_clock::now() > end) {
            debug_log_line("Host list: the service did not answer, the entry was left.");
            // Forcing the stopped state makes sure that the caller does not go on to another
            // exchange once the time is used up.
            state = HOST_LIST_STOPPED;
            return;
        }
        // The qualified call runs the reporter's machine whatever a derived class overrides.
        HostList::step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool HostList::addressClient() {
    const ServiceAddresses* s = g_settings ? &g_settings->services : nullptr;
    if (!s || !s->netHost[0]) {
        if (!g_noAddressLogged) debug_log_line("Host list: no service address is set.");
        g_noAddressLogged = true;
        return false;
    }
    client.host = s->netHost;
    client.port = s->netHostPort;
    // A page from the settings is used as it stands; without one, the path is a full URL built
    // from the host.
    client.path = s->netHostPage[0]
                      ? std::string(s->netHostPage)
                      : "http://" + client.host + "/provetrki2/VT_hostlist/VT_hostlist.php";
    return true;
}

bool HostList::composeRequest(const char* operation) {
    // The client is reused for every exchange, so parameters of the previous form must go first.
    client.clearParams();
    if (g_settings && g_settings->services.serviceProtocol != 0) {
        statusText = "Protocol not supported.";
        state = HOST_LIST_FAILED;
        return false;
    }
    const std::string port = std::to_string(entry.port);
    client.addParam("operation", operation);
    // A refresh only identifies the entry, by its port and, for a local game, its local id.
    // Everything below belongs to the full form that register and update share.
    if (std::strcmp(operation, "refresh") == 0) {
        client.addParam("port", port.c_str());
        if (entry.local) client.addParam("local_id", std::to_string(entry.localId).c_str());
        return true;
    }
    client.addParam("ver", HOST_LIST_VERSION);
    client.addParam("port", port.c_str());
    client.addParam("host", entry.hostName);
    client.addParam("nationality", entry.nationality.c_str());
    client.addParam("desc_fi", entry.getDescription(0).c_str());
    client.addParam("desc_en", entry.getDescription(1).c_str());
    client.addParam("lake", entry.lake.c_str());
    for (auto [name, value] : {std::pair{"time", entry.time},
                               {"duration", entry.duration},
                               {"players", entry.players},
                               {"maxplayers", entry.maxPlayers},
                               {"waiting", entry.waiting}})
        client.addParam(name, std::to_string(value).c_str());
    client.addParam("password", flag(entry.password));
    client.addParam("autohost", flag(entry.autohost));
    client.addParam("http", flag(entry.http));
    client.addParam("trusted", entry.trusted ? entry.trusted->c_str() : "");
    if (!entry.addressHidden) {
        client.addParam("showweb", "1");
        client.addParam("showmin", minClientVersion.c_str());
        client.addParam("showmax", maxClientVersion.c_str());
    } else {
        // For a hidden address the lowest shown version is never below 1.6.4: a minimum of "1.5.0"
        // or an empty one is sent as "1.6.4", while "1.7.0" is kept.
        std::string shownMin = OLDEST_SHOWN_VERSION;
        if (!minClientVersion.empty() &&
            version_compare(minClientVersion.c_str(), OLDEST_SHOWN_VERSION) >= 0)
            shownMin = minClientVersion;
        // A maximum below the raised minimum would make an empty range, so it is sent as an empty
        // text instead. With a minimum of "1.5.0" and a maximum of "1.6.0", showmin is "1.6.4" and
        // showmax is empty.
        const std::string shownMax =
            !maxClientVersion.empty() &&
                    version_compare(maxClientVersion.c_str(), shownMin.c_str()) >= 0
                ? maxClientVersion
                : std::string();
        client.addParam("showweb", "2");
        client.addParam("showmin", shownMin.c_str());
        client.addParam("showmax", shownMax.c_str());
    }
    if (entry.local) {
        client.addParam("local_id", std::to_string(entry.localId).c_str());
        for (int n = 0; n < 3; ++n)
            client.addParam(("ip" + std::to_string(n + 1)).c_str(),
                            entry.localAddresses[n].c_str());
    }
    client.addParam("key", entry.key ? entry.key->c_str() : "");
    return true;
}

// Names the entry by the same port and local id as a refresh does. Unlike composeRequest it
// changes no state, so the caller moves the machine on.
void HostList::composeUnregister() {
    client.clearParams();
    if (g_settings && g_settings->services.serviceProtocol != 0) return;
    client.addParam("operation", "unregister");
    if (entry.local) client.addParam("local_id", std::to_string(entry.localId).c_str());
    client.addParam("port", std::to_string(entry.port).c_str());
}

int32_t HostList::readReply(const std::string& reply) {
    if (reply.empty()) {
        statusText = get_text(TEXT_SERVER_RESPONSE_ERROR);
        return HOST_REPLY_ERROR;
    }
    const std::string body = http_reply_body(reply);
    if (http_reply_status_ok(body)) {
        const std::string info = http_reply_info_text(body, language());
        // A success without an info text keeps the earlier infoText.
        if (!info.empty()) infoText = info;
        return HOST_REPLY_OK;
    }
    const std::string error = http_reply_error_text(reply, language());
    if (error.empty()) {
        statusText = get_text(TEXT_SERVER_RESPONSE_ERROR);
        return HOST_REPLY_ERROR;
    }
    statusText = error;
    // A refusal is told from other errors by this word alone. The search covers the whole reply,
    // not the chosen error text, so the result does not depend on the player's language. During an
    // update a refusal ends the reporter, while another error is tried again.
    return reply.find("kiellettyjen") != std::string::npos ? HOST_REPLY_REFUSED : HOST_REPLY_ERROR;
}

bool HostList::updateLocalAddresses() {
    List list;
    local_address_list(&list, 0, 2);
    bool changed = false;
    for (int n = 0; n < 3; ++n) {
        // Slots beyond the addresses found become empty, so an adapter that goes away also counts
        // as a change.
        const char* address = n < list.count ? static_cast<const char*>(list.itemAt(n)) : "";
        if (entry.localAddresses[n] != address) {
            entry.setLocalAddress(n, address);
            changed = true;
        }
    }
    // The addresses compared above point into the list's items, so these are freed only after the
    // loop.
    list.freeItemsAndClear();
    return changed;
}

// Starts a wait or brings a running one nearer, never later. With 60 s left, a request of 0 is
// raised to 2000 ms and replaces it; with 1.5 s left, or with 5 s left and 70 s asked for, the
// running wait stays.
void HostList::requestCountdown(uint32_t ms) {
    ms = std::max(ms, HOST_LIST_SHORTEST_WAIT_MS);
    const uint32_t now = platform::clock_tick_ms();
    if (countdownRunning_) {
        // A finished countdown stays until it is taken: only ever shortened.
        const int32_t left = std::max<int32_t>(0, static_cast<int32_t>(countdownEnd_ - now));
        if (left < static_cast<int32_t>(HOST_LIST_SHORTEST_WAIT_MS) ||
            left <= static_cast<int32_t>(ms))
            return;
    }
    countdownRunning_ = true;
    countdownEnd_ = now + ms;
}

// Taking a finished countdown also clears it, so the next request starts afresh. With none running
// the answer is true at once.
bool HostList::countdownOver() {
    if (countdownRunning_ && static_cast<int32_t>(countdownEnd_ - platform::clock_tick_ms()) > 0)
        return false;
    countdownRunning_ = false;
    return true;
}

// Does at most one transition per call. Failing to register is final and ends in the failed state;
// a failed update returns to idle and is tried again; unregistering ends in the stopped state
// whatever happens.
void HostList::step() {
    switch (state) {
    case HOST_LIST_REGISTER:
        if (entry.local && entry.localAddresses[0].empty()) {
            statusText = get_text(TEXT_NO_LOCAL_NETWORK);
            state = HOST_LIST_FAILED;
            break;
        }
        if (!addressClient()) {
            statusText = get_text(TEXT_CONNECT_FAILED);
            state = HOST_LIST_FAILED;
            break;
        }
        if (!composeRequest("register")) break;
        // Cleared in the same step as the form was filled, so a change made during the exchange
        // sets it again and is sent once the reporter is idle.
        entry.changed = 0;
        if (!client.connect()) {
            statusText = get_text(TEXT_CONNECT_FAILED);
            state = HOST_LIST_FAILED;
            break;
        }
        state = HOST_LIST_REGISTER_CONNECTING;
        break;
    case HOST_LIST_REGISTER_CONNECTING:
        if (const HttpConnectPoll poll = client.pollConnect(); poll == HTTP_CONNECT_SENT) {
            state = HOST_LIST_REGISTER_AWAITING;
        } else if (poll == HTTP_CONNECT_FAILED) {
            statusText = get_text(TEXT_CONNECT_FAILED);
            state = HOST_LIST_FAILED;
        }
        break;
    case HOST_LIST_REGISTER_AWAITING:
        if (client.replyEnded()) {
            if (readReply(client.takeReply()) == HOST_REPLY_OK) {
                // The service now has the full entry, so the next exchange can be a short refresh
                // unless something changes.
                updateFlag = 0;
                requestCountdown(HOST_LIST_REFRESH_MS);
                state = HOST_LIST_IDLE;
            } else {
                state = HOST_LIST_FAILED;
            }
        }
        break;
    case HOST_LIST_UPDATE_CONNECTING:
        if (const HttpConnectPoll poll = client.pollConnect(); poll == HTTP_CONNECT_SENT) {
            state = HOST_LIST_UPDATE_AWAITING;
        } else if (poll == HTTP_CONNECT_FAILED) {
            // The idle state started a 70 s countdown before this try; this shortens it to 10 s.
            // updateFlag is left alone, so a failed update is sent again in full rather than as a
            // refresh.
            requestCountdown(HOST_LIST_RETRY_MS);
            state = HOST_LIST_IDLE;
        }
        break;
    case HOST_LIST_UPDATE_COMPOSE:
        if (!addressClient() || !composeRequest(updateFlag ? "update" : "refresh")) {
            state = HOST_LIST_FAILED;
            break;
        }
        debug_log_line("#h_s");
        client.connect();
        state = HOST_LIST_UPDATE_CONNECTING;
        break;
    case HOST_LIST_UPDATE_AWAITING:
        if (client.replyEnded()) {
            switch (readReply(client.takeReply())) {
            case HOST_REPLY_OK:
                // Later changes are not lost here: they wait in entry.changed, which the idle
                // state looks at.
                updateFlag = 0;
                state = HOST_LIST_IDLE;
                break;
            case HOST_REPLY_REFUSED:
                state = HOST_LIST_REFUSED;
                break;
            default:
                requestCountdown(HOST_LIST_RETRY_MS);
                state = HOST_LIST_IDLE;
                break;
            }
            debug_log_line("#h_e");
        }
        break;
    case HOST_LIST_IDLE:
        // A local game without an address cannot be reached, so reporting pauses. A pending change
        // stays marked until updateLocalAddresses finds one.
        if (entry.local && entry.localAddresses[0].empty()) break;
        if (entry.changed) {
            entry.changed = 0;
            updateFlag = 1;
            // Gathers changes that come close together: the first sets a 2 s wait, and another
            // half a second later finds 1.5 s left and leaves it, so a run of changes cannot keep
            // putting off the update.
            requestCountdown(0);
        }
        if (countdownOver()) {
            // countdownOver has just cleared the old wait, so this starts a full 70 s. It runs
            // from the sending, not from the reply.
            requestCountdown(HOST_LIST_REFRESH_MS);
            state = HOST_LIST_UPDATE_COMPOSE;
        }
        break;
    case HOST_LIST_UNREGISTER:
        if (!addressClient()) {
            state = HOST_LIST_STOPPED;
            break;
        }
        composeUnregister();
        client.connect();
        state = HOST_LIST_UNREGISTER_CONNECTING;
        break;
    case HOST_LIST_UNREGISTER_CONNECTING:
        if (const HttpConnectPoll poll = client.pollConnect(); poll == HTTP_CONNECT_SENT) {
            state = HOST_LIST_UNREGISTER_AWAITING;
        } else if (poll == HTTP_CONNECT_FAILED) {
            state = HOST_LIST_STOPPED;
        }
        break;
    case HOST_LIST_UNREGISTER_AWAITING:
        if (client.replyEnded()) {
            // The reply is taken but not read, since the reporter stops either way.
            client.takeReply();
            state = HOST_LIST_STOPPED;
        }
        break;
    default:
        break;
    }
}

// ---- the list client

HostListClient::HostListClient() {
    // The base class starts in the register state. A fetch begins when the state is set to
    // HOST_LIST_CLIENT_START from outside.
    state = HOST_LIST_CLIENT_STOPPED;
}

HostListClient::~HostListClient() {
    client.close();
    clearHosts();
    // The base destructor runs next and returns at once on this state. In another client state,
    // such as 16, it would find no case to step and would wait out the whole teardown limit.
    state = HOST_LIST_CLIENT_STOPPED;
}

void HostListClient::stop() {
    reader_.reset();
    clearHosts();
    state = HOST_LIST_CLIENT_STOPPED;
}

// The rows are owned here, so pointers to them held elsewhere go stale. Reading a list adds to
// hosts without clearing it, so a new fetch needs this first if the old rows are to go.
void HostListClient::clearHosts() {
    for (NetworkGameInfo* row : hosts)
        delete row;
    hosts.clear();
}

HostListReader::HostListReader(const std::string& reply, bool keepLocal_)
    : keepLocal(keepLocal_), body_(http_reply_body(reply)) {}

// Frees the row still being filled and the rows nobody has taken, as when a read is dropped
// halfway.
HostListReader::~HostListReader() {
    delete row_;
    for (NetworkGameInfo* r : rows)
        delete r;
}

// Closes the current row and decides whether it is kept. The local flag comes on a line after the
// address, so a row cannot be filtered when it is started. Without a current row this does
// nothing.
void HostListReader::finishRow() {
    if (row_ && !dropRow_ && (row_->local != 0) == keepLocal)
        rows.push_back(row_);
    else
        delete row_;
    row_ = nullptr;
    dropRow_ = false;
}

void HostListReader::readLine(const std::string& key, const std::string& value) {
    if (key == "status") {
        if (value.size() == 2 && std::tolower(static_cast<unsigned char>(value[0])) == 'o' &&
            std::tolower(static_cast<unsigned char>(value[1])) == 'k')
            ok = true;
        return;
    }
    if (key == "ip" || key == "ipd") {
        // An address line opens a new row, which is also the sole sign that the previous one has
        // ended.
        finishRow();
        row_ = new NetworkGameInfo();
        if (key == "ip") {
            row_->setAddress(value.c_str());
        } else {
            char decoded[BASE64_DECODE_BUFFER];
            int length = 0;
            if (base64_decode(value.c_str(), value.size(), decoded, &length) && length <= 19 &&
                dotted_ipv4(std::string(decoded, static_cast<size_t>(length)))) {
                row_->setAddress(std::string(decoded, static_cast<size_t>(length)).c_str());
                row_->setAddressHidden(1);
            } else {
                // The row stays current although it is unwanted, so that its remaining lines land
                // in it and not in the row before. finishRow then deletes it.
                dropRow_ = true;
            }
        }
        return;
    }
    NetworkGameInfo* row = row_;
    // Apart from the status, lines before the first address belong to no row and are skipped.
    if (!row) return;
    // Texts are converted for the game, while numbers, flags and the local addresses are read from
    // the raw value. Unknown keys are ignored.
    const std::string text = http_reply_to_game(value, key.c_str());
    if (key == "port")
        row->setPort(number(value));
    else if (key == "host")
        row->setHostName(text.c_str());
    else if (key == "nationality")
        row->setNationality(text.c_str());
    else if (key == "desc_fi")
        row->setDescription(0, text.c_str());
    else if (key == "desc_en")
        row->setDescription(1, text.c_str());
    else if (key == "desc_ru")
        row->setDescription(2, text.c_str());
    else if (key == "desc_ua")
        row->setDescription(3, text.c_str());
    else if (key == "lake")
        row->setLake(text.c_str());
    else if (key == "time")
        row->setTime(number(value));
    else if (key == "duration")
        row->setDuration(number(value));
    else if (key == "players")
        row->setPlayers(number(value));
    else if (key == "maxplayers")
        row->setMaxPlayers(number(value));
    else if (key == "waiting")
        row->setWaiting(number(value));
    else if (key == "password")
        row->setPasswordFlag(number(value) != 0);
    else if (key == "autohost")
        row->setAutohost(number(value) != 0);
    else if (key == "http")
        row->setHttpFlag(number(value) != 0);
    else if (key == "records")
        row->setRecordsFlag(number(value) != 0);
    else if (key == "local")
        row->setLocalFlag(number(value) != 0);
    else if (key == "ip1")
        row->setLocalAddress(0, value.c_str());
    else if (key == "ip2")
        row->setLocalAddress(1, value.c_str());
    else if (key == "ip3")
        row->setLocalAddress(2, value.c_str());
}

// Reads whole lines and keeps its place in at_, so a call that runs out of time resumes at the
// next unread line. The line count restarts with each call, so even a budget of 0 reads up to 31
// lines and the work moves on.
bool HostListReader::step(uint32_t budgetMs) {
    if (done) return true;
    const uint32_t start = platform::clock_tick_ms();
    int32_t lines = 0;
    while (at_ < body_.size()) {
        // The clock is asked every few dozen lines.
        if (++lines % 32 == 0 && platform::clock_tick_ms() - start >= budgetMs) return false;
        size_t end = body_.find('\n', at_);
        // The last line may lack a line break. at_ then ends up one past the size, which ends the
        // loop.
        if (end == std::string::npos) end = body_.size();
        if (http_reply_key_value(body_, at_, end, &key_, &value_)) readLine(key_, value_);
        at_ = end + 1;
    }
    // The sort gets a step of its own.
    if (lines > 0 && budgetMs != UINT32_MAX) return false;
    // The last row has no address line after it to close it.
    finishRow();
    List sorted;
    for (NetworkGameInfo* r : rows)
        sorted.append(r);
    sorted.sortByName();
    for (int32_t n = 0; n < sorted.count; ++n)
        rows[static_cast<size_t>(n)] = static_cast<NetworkGameInfo*>(sorted.itemAt(n));
    // The list only borrowed the rows for sorting. Freeing its items here would leave rows with
    // dangling pointers.
    sorted.clear();
    done = true;
    return true;
}

// The swap leaves rows empty, so the reader's destructor does not delete what the caller now owns.
std::vector<NetworkGameInfo*> HostListReader::takeRows() {
    std::vector<NetworkGameInfo*> taken;
    taken.swap(rows);
    return taken;
}

bool host_list_read_rows(const std::string& reply, bool keepLocal,
                         std::vector<NetworkGameInfo*>* rows) {
    HostListReader reader(reply, keepLocal);
    while (!reader.step(UINT32_MAX)) {
    }
    // The new rows are sorted among themselves and go after those already present, which keep
    // their places. They are added even when the result is false.
    for (NetworkGameInfo* r : reader.takeRows())
        rows->push_back(r);
    return reader.ok;
}

bool HostListClient::readList(const std::string& reply) {
    startReading(reply);
    while (!readingStep(UINT32_MAX)) {
    }
    return state == HOST_LIST_CLIENT_DONE;
}

void HostListClient::startReading(const std::string& reply) {
    reader_ = std::make_unique<HostListReader>(reply, keepLocal != 0);
    // The reader keeps just the body, but an error text is looked up in the whole reply, so a copy
    // stays until the read is over.
    replyRead_ = reply;
}

bool HostListClient::readingStep(uint32_t budgetMs) {
    if (!reader_) return true;
    if (!reader_->step(budgetMs)) return false;
    // Rows reach hosts in one go when the read is complete, so a half-read list is never seen
    // there. They are added even without an ok status.
    for (NetworkGameInfo* r : reader_->takeRows())
        hosts.push_back(r);
    if (!reader_->ok) {
        const std::string error = http_reply_error_text(replyRead_, language());
        if (!error.empty()) statusText = error;
    }
    state = reader_->ok ? HOST_LIST_CLIENT_DONE : HOST_LIST_FAILED;
    // step() takes a present reader as a read in progress, so it must go once the state is set.
    reader_.reset();
    replyRead_.clear();
    return true;
}

void HostListClient::step() {
    switch (state) {
    case HOST_LIST_CLIENT_START:
        client.clearParams();
        if (!addressClient()) {
            statusText = get_text(TEXT_CONNECT_FAILED);
            state = HOST_LIST_FAILED;
            break;
        }
        if (!g_settings || g_settings->services.serviceProtocol == 0) {
            client.addParam("operation", "list");
            client.addParam("ver", HOST_LIST_VERSION);
        }
        client.connect();
        state = HOST_LIST_CLIENT_CONNECTING;
        break;
    case HOST_LIST_CLIENT_CONNECTING:
        if (const HttpConnectPoll poll = client.pollConnect(); poll == HTTP_CONNECT_SENT) {
            state = HOST_LIST_CLIENT_AWAITING;
        } else if (poll == HTTP_CONNECT_FAILED) {
            statusText = get_text(TEXT_CONNECT_FAILED);
            state = HOST_LIST_FAILED;
        }
        break;
    case HOST_LIST_CLIENT_AWAITING:
        // A long list is read a slice per step.
        if (reader_) {
            readingStep(HOST_LIST_READ_SLICE_MS);
        } else if (client.replyEnded()) {
            const std::string reply = client.takeReply();
            if (reply.empty())
                state = HOST_LIST_FAILED;
            else
                startReading(reply);
        }
        break;
    default:
        break;
    }
}

// For a null client the answer is false and *error is left untouched, so the caller should set it
// beforehand.
bool host_list_client_finished(const HostListClient* c, bool* error) {
    if (!c) return false;
    const bool finished = c->state == HOST_LIST_FAILED || c->state == HOST_LIST_CLIENT_STOPPED ||
                          c->state == HOST_LIST_CLIENT_DONE;
    if (error) *error = c->state == HOST_LIST_FAILED;
    return finished;
}
