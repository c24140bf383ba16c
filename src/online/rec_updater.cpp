/*
 * Packs competition results into binary records and sends them to the records service, one POST
 * request per queued participant. The caller fills the queue with queuePlayer(), calls start() and
 * then keeps calling step(), which moves one state machine through sign-in, reports and retries.
 * compose() builds a request and rec_reply_read() takes its reply apart. The requests share one
 * client and one host account: a reply can replace the account's c, s and session, which go into
 * the next request, so the sign-in has to come first.
 */
#include "online/rec_updater.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/text_table.h"
#include "platform/clock.h"

namespace {

constexpr int32_t TEXT_RECORDS_UNREACHABLE = 978;
constexpr auto TEARDOWN_LIMIT = std::chrono::milliseconds(HTTP_TEARDOWN_LIMIT_MS);
// Calendar months of the season months October..May.
constexpr int32_t CALENDAR_MONTH[8] = {10, 11, 12, 1, 2, 3, 4, 5};

int language() {
    return g_textTable ? g_textTable->language : 0;
}

// Clamping comes before the % 100 in date_text(), which would otherwise keep a minus sign and
// spoil the two-digit fields.
int32_t not_negative(int32_t v) {
    return v < 0 ? 0 : v;
}

// "dd.mm. hh:mm" of a day, a season month and a time of day in hours.
std::string date_text(int32_t day, int32_t monthIndex, double hour) {
    // Index 3 gives month 1; an index outside 0..7 prints as "00" instead of reading past the
    // table.
    const int32_t month = monthIndex >= 0 && monthIndex < 8 ? CALENDAR_MONTH[monthIndex] : 0;
    // Both parts are cut, not rounded: 14.75 gives 14 and 0.75 * 60 = 45, so "14:45".
    const int32_t whole = static_cast<int32_t>(hour);
    const int32_t minute = static_cast<int32_t>((hour - whole) * 60.0);
    char text[40];
    // The % 100 holds the numbers to two digits, so the text is always 12 characters and the
    // records that end in it keep a fixed length.
    std::snprintf(text, sizeof text, "%02d.%02d. %02d:%02d", not_negative(day) % 100,
                  not_negative(month), not_negative(whole) % 100, not_negative(minute) % 100);
    return text;
}

// Each value keeps its low 8 bits only: a temperature of -3 goes out as 253.
void weather_bytes(ByteWriter& w, int32_t temperature, int32_t cloudiness, int32_t precipitation,
                   int32_t windDirection, int32_t windSpeed) {
    for (int32_t v : {temperature, cloudiness, precipitation, windDirection, windSpeed})
        w.u8(static_cast<uint8_t>(v));
}

} // namespace

// The order and widths of the writes are the record's format. With the date's 12 characters it
// comes to 50 bytes.
std::vector<uint8_t> record_fish_record(const RecordFishFacts& f) {
    ByteWriter w;
    w.u8(static_cast<uint8_t>(f.species));
    w.i32(f.weight);
    // Category in the high four bits, index in the low four: category 2, index 5 gives 37. An
    // index above 15 would run into the category.
    w.u8(static_cast<uint8_t>(f.lureCategory * 16 + f.lureIndex));
    for (int i = 0; i < 3; ++i)
        w.u8(static_cast<uint8_t>(f.attributes[i]));
    weather_bytes(w, f.temperature, f.cloudiness, f.precipitation, f.windDirection, f.windSpeed);
    w.i32(f.x);
    w.i32(f.y);
    w.u16(static_cast<uint16_t>(f.z));
    // The fourth attribute stands apart from the first three and takes 16 bits, not 8.
    w.u16(static_cast<uint16_t>(f.attributes[3]));
    w.i32(f.count);
    w.i32(f.totalWeight);
    w.u32(f.ageMs);
    const std::string date = date_text(f.day, f.monthIndex, f.hour);
    w.bytes(date.data(), date.size());
    return w.data();
}

std::vector<uint8_t> record_race_record(const RecordRaceFacts& r) {
    ByteWriter w;
    w.u16(static_cast<uint16_t>(r.minutes));
    w.i32(r.totalWeight);
    w.i32(r.count);
    w.u8(static_cast<uint8_t>(r.kind));
    weather_bytes(w, r.temperature, r.cloudiness, r.precipitation, r.windDirection, r.windSpeed);
    w.u8(static_cast<uint8_t>(r.gameType));
    w.i32(r.lengthMs);
    const std::string start = date_text(r.day, r.monthIndex, r.startHour);
    // The end falls on the next day when its hour comes before the start's.
    const int32_t endDay =
        static_cast<int32_t>(r.endHour) < static_cast<int32_t>(r.startHour) ? r.day + 1 : r.day;
    // A race on day 14 of month index 0 from hour 23.5 to 1.25 compares 1 < 23 and ends as "15.10.
    // 01:15". Only whole hours are compared, so an end within the starting hour stays on the same
    // day.
    const std::string end = date_text(endDay, r.monthIndex, r.endHour);
    w.bytes(start.data(), start.size());
    w.bytes(end.data(), end.size());
    return w.data();
}

// Status 2 covers both a failed connection and an empty reply. A status without a text of its own
// gets the general reason 1000.
std::string record_report_failure_notice(int32_t status) {
    int32_t reason = 1000; // "Connection error to network records."
    if (status == 2)
        reason = 999;
    else if (status == 7 || status == 8 || status == 10)
        reason = 1001;
    else if (status == 11)
        reason = 1002;
    else if (status == 12)
        reason = 1003;
    const std::string notice = std::string(get_text(985)) + " " + get_text(reason);
    return notice.size() < 200 ? notice : std::string();
}

// Improvements are appended to the lists, so a caller that reuses them clears them first. Account
// values are taken over even when the reply turns out to be an error.
int32_t rec_reply_read(const std::string& reply, int lang, OnlineAccount* host,
                       NetRecordsImprovements* improvements, std::string* errorText) {
    if (errorText) errorText->clear();
    if (reply.empty()) {
        if (errorText) *errorText = get_text(TEXT_RECORDS_UNREACHABLE);
        return 2;
    }
    const std::string body = http_reply_body(reply);
    bool ok = false;
    for (const auto& [key, value] : http_reply_lines(body)) {
        if (key == "status") {
            // One ok is enough: a later status line with another value does not take it back.
            ok = ok || value == "ok" || value == "OK";
        } else if (key == "c" || key == "s" || key == "session") {
            // Refused when longer than the field or holding control bytes.
            bool clean = value.size() <= ACCOUNT_SERVER_VALUE_LIMIT;
            for (char ch : value)
                if (static_cast<unsigned char>(ch) < 0x20) clean = false;
            // A refused value leaves the account's earlier one in place and does not fail the
            // reply.
            if (!clean || !host) continue;
            (key == "c" ? host->c : key == "s" ? host->s : host->session) = value;
        } else if (improvements && (key == "update_fish" || key == "update_total")) {
            // Kept up to what the panel and the message to the client hold.
            const bool isFish = key == "update_fish";
            std::vector<RecordImprovement>& list =
                isFish ? improvements->fish : improvements->totals;
            RecordImprovement e;
            // The limit is checked before parsing, so entries beyond it are dropped; a malformed
            // entry is skipped and the rest of the reply still counts.
            if (list.size() >=
                    (isFish ? RECORD_IMPROVEMENT_FISH_LIMIT : RECORD_IMPROVEMENT_TOTAL_LIMIT) ||
                !record_improvement_parse(value, &e))
                continue;
            // The panel shows one total per scope and area: the first.
            bool shown = true;
            // Fish entries are exempt from this check: several may share a scope and area.
            for (const RecordImprovement& t : list)
                if (!isFish && t.scope == e.scope && t.area == e.area) shown = false;
            if (shown) list.push_back(e);
        } else if (improvements && key == "update_rank") {
            RecordRankTriple t;
            if (improvements->ranks.size() < RECORD_IMPROVEMENT_RANK_LIMIT &&
                record_rank_parse(value, &t))
                improvements->ranks.push_back(t);
        }
    }
    // Success is decided by the status line alone, so error texts in an ok reply are not looked
    // at.
    if (ok) return 0;
    const std::string text = http_reply_error_text(reply, lang);
    if (!text.empty()) {
        if (errorText) *errorText = text;
        debug_log_line(("RecUpdater ERROR " + text).c_str());
    }
    std::string code;
    int32_t error = 0;
    // A code that reads as 7 is returned as 7. One that is absent, not a number or 0 becomes 1, so
    // that a failure never returns the success value.
    if (http_reply_search(reply, "error_code:", &code))
        error = static_cast<int32_t>(std::strtol(code.c_str(), nullptr, 10));
    return error == 0 ? 1 : error;
}

RecUpdater::RecUpdater() {
    client.method = HTTP_POST;
}

// Only a report already on its way is stepped on; a sign-in or a waiting retry is dropped. The
// loop ends as soon as the state leaves the two report states, so no further report is begun. It
// blocks the calling thread, and the limit is checked between steps.
RecUpdater::~RecUpdater() {
    const auto end = std::chrono::steady_clock::now() + TEARDOWN_LIMIT;
    while ((state == REC_UPDATE_REPORT_CONNECTING || state == REC_UPDATE_REPORT_AWAITING) &&
           std::chrono::steady_clock::now() < end) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    clearQueue();
}

// The queue holds a copy with status and improvements reset, so a report used before starts
// afresh. Growing the queue can move its elements, which ends the life of pointers from
// findImprovements().
void RecUpdater::queuePlayer(const RecordReport& report) {
    queue.push_back(report);
    queue.back().status = REC_REPORT_PENDING;
    queue.back().improvements.clear();
}

void RecUpdater::start(const OnlineAccount& hostAccount, const std::string& lake,
                       const std::string& version) {
    host = hostAccount;
    lakeName = lake;
    lakeVersion = version;
    // REC_UPDATE_NEXT increments before it looks, so -1 makes the first report index 0.
    currentIndex = -1;
    retries = 0;
    state = REC_UPDATE_LOGIN;
}

// Failed reports count as pending too, since only REC_REPORT_SENT is passed over. An empty queue
// gives false.
bool RecUpdater::hasPendingReports() const {
    for (const RecordReport& r : queue)
        if (r.status != REC_REPORT_SENT) return true;
    return false;
}

// The pointer leads into the queue and holds only until the queue is changed. A null owner matches
// nothing, and among equal owners the first report wins.
const NetRecordsImprovements* RecUpdater::findImprovements(const void* owner) const {
    for (const RecordReport& r : queue)
        if (owner && r.owner == owner) return &r.improvements;
    return nullptr;
}

void RecUpdater::clearQueue() {
    state = REC_UPDATE_IDLE;
    queue.clear();
}

bool RecUpdater::compose() {
    if (!account_request_prepare(client)) return false;
    if (state == REC_UPDATE_LOGIN) {
        account_request_login_init(client, host);
        return client.connect();
    }
    const RecordReport& r = queue[static_cast<size_t>(currentIndex)];
    // A missing participant still costs one request, so the queue advances in the same way, but
    // none of the fields below are added.
    if (!r.missing) {
        client.addParam("oper", "rec");
        client.addParam("host_mail", account_sha1_hex(host.mail).c_str());
        client.addParam("host_p", account_password_digest(host).c_str());
        // The host's digests are made here and not when queueing, because the sign-in reply may
        // have replaced host.s.
        const std::string mail = r.hostPlayer ? account_sha1_hex(host.mail) : r.mail;
        const std::string piece = r.hostPlayer ? account_sha1_hex(host.piece + host.s) : r.piece;
        client.addParam("player_mail", mail.c_str());
        // The piece is hashed once more with the current host.c, so a retry after a reply that
        // changed c sends a different digest.
        client.addParam("player_p", account_sha1_hex(piece + host.c).c_str());
        client.addParam("session", host.session.c_str());
        client.addParam("player_name", r.name.c_str());
        client.addParam("player_team", r.team.c_str());
        client.addParam("player_nation", r.nation.c_str());
        client.addParam("lake_name", lakeName.c_str());
        client.addParam("lake_ver", lakeVersion.c_str());
        client.addParam("game_ver", ACCOUNT_VERSION);
        int n = 0;
        // Keys count from 1: "fish1", "fish2" and so on, in the order of the records.
        for (const std::vector<uint8_t>& fish : r.fishRecords) {
            const std::string key = "fish" + std::to_string(++n);
            client.addParamBase64(key.c_str(), fish.data(), fish.size());
        }
        if (r.race) client.addParamBase64("race", r.raceRecord.data(), r.raceRecord.size());
        client.addCheckParam();
    }
    return client.connect();
}

bool RecUpdater::readReply(RecordReport* report) {
    errorCode = rec_reply_read(client.takeReply(), language(), &host,
                               report ? &report->improvements : nullptr, &statusText);
    return errorCode == 0;
}

// Counts the failed try and, if another is left, enters the wait. With REC_UPDATE_TRIES at 3 the
// first two failures return true and the third false, which makes three tries in all. On false the
// state is untouched and the caller must set the next one.
bool RecUpdater::scheduleRetry(int32_t resume) {
    debug_log_line("RecUpdater RETRY send.");
    char counts[48];
    std::snprintf(counts, sizeof counts, "(%d, %d, %d)", retries, resume, 0);
    debug_log_line(counts);
    ++retries;
    retryState = resume;
    retryTime = platform::clock_tick_ms();
    if (retries > REC_UPDATE_TRIES - 1) return false;
    state = REC_UPDATE_RETRY_WAIT;
    return true;
}

void RecUpdater::step() {
    // Null while signing in, when the index is -1. The pointer is fetched anew in each step
    // because the queue may have changed in between.
    RecordReport* report = currentIndex >= 0 && currentIndex < static_cast<int32_t>(queue.size())
                               ? &queue[static_cast<size_t>(currentIndex)]
                               : nullptr;
    switch (state) {
    case REC_UPDATE_LOGIN:
    case REC_UPDATE_REPORT:
        if (state == REC_UPDATE_REPORT && !report) {
            state = REC_UPDATE_NEXT;
            return;
        }
        compose();
        // Relies on the enum order: 1 becomes 2 and 5 becomes 6, so each connecting state must
        // directly follow its sending state. The connecting state then learns the outcome from
        // pollConnect().
        ++state;
        return;
    case REC_UPDATE_LOGIN_CONNECTING: {
        const HttpConnectPoll poll = client.pollConnect();
        if (poll == HTTP_CONNECT_SENT) {
            state = REC_UPDATE_LOGIN_AWAITING;
        } else if (poll == HTTP_CONNECT_FAILED && !scheduleRetry(REC_UPDATE_LOGIN)) {
            statusText = get_text(TEXT_RECORDS_UNREACHABLE);
            errorCode = REC_REPORT_NO_CONNECTION;
            // Without a sign-in no report can go out, so the whole queue gets the same status.
            for (RecordReport& r : queue)
                r.status = errorCode;
            state = REC_UPDATE_LOGIN_FAILED;
        }
        return;
    }
    case REC_UPDATE_LOGIN_AWAITING:
        if (!client.replyEnded()) return;
        // Unlike a report, a sign-in is tried again after any error code.
        if (readReply(nullptr)) {
            state = REC_UPDATE_NEXT;
        } else if (!scheduleRetry(REC_UPDATE_LOGIN)) {
            for (RecordReport& r : queue)
                r.status = errorCode;
            state = REC_UPDATE_LOGIN_FAILED;
        }
        return;
    case REC_UPDATE_NEXT:
        ++currentIndex;
        // Each report gets its own set of tries; failures of the sign-in or of the report before
        // do not count against it.
        retries = 0;
        state =
            currentIndex < static_cast<int32_t>(queue.size()) ? REC_UPDATE_REPORT : REC_UPDATE_DONE;
        return;
    case REC_UPDATE_REPORT_CONNECTING: {
        const HttpConnectPoll poll = client.pollConnect();
        if (poll == HTTP_CONNECT_SENT) {
            state = REC_UPDATE_REPORT_AWAITING;
        } else if (poll == HTTP_CONNECT_FAILED && !scheduleRetry(REC_UPDATE_REPORT)) {
            if (report) report->status = REC_REPORT_NO_CONNECTION;
            state = REC_UPDATE_NEXT;
        }
        return;
    }
    case REC_UPDATE_REPORT_AWAITING: {
        if (!client.replyEnded()) return;
        // A retried report would otherwise add its improvements to those of the earlier reply.
        if (report) report->improvements.clear();
        const bool ok = readReply(report);
        if (report) report->status = ok ? REC_REPORT_SENT : errorCode;
        // Only an unnamed error (1) or an empty reply (2) is worth another try. Any other code is
        // the service's own answer: with 7 the report keeps status 7 and the next one follows.
        const bool retried =
            !ok && (errorCode == 1 || errorCode == 2) && scheduleRetry(REC_UPDATE_REPORT);
        if (!retried) state = REC_UPDATE_NEXT;
        return;
    }
    case REC_UPDATE_RETRY_WAIT:
        // The comparison is strict: at 1000 ms it still waits, at 1001 it resumes.
        if (platform::clock_tick_ms() - retryTime > REC_UPDATE_RETRY_MS) state = retryState;
        return;
    // Idle, done and failed sign-in stay as they are until start() is called.
    default:
        return;
    }
}
