/*
 * Counts games and playing time by kind, keeps the counts as records in a text file and posts them
 * to the statistics service. stats_event drives it all: it starts, closes and saves records under
 * one lock and launches uploads on a worker thread. A record is the current one until it is
 * closed; only closed records are merged, written or sent. The worker takes the same lock to
 * report its result, so nobody may wait for a running upload while holding it. The folder has to
 * be set before the start event, which reads the file.
 */
#include "online/play_stats.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "core/atomic_file.h"
#include "core/settings.h"
#include "online/http_client.h"
#include "platform/clock.h"
#include "platform/text_file.h"

// The position of a letter is the kind it stands for, in the file, in the upload and in the count
// arrays; reordering them would misread saved files.
const char STATS_KIND_NAMES[STATS_KINDS + 1] = "IPGCM";
// While this is 0, stats_event returns at once and nothing is read, counted or sent.
uint8_t g_statsEnabled = 0;

namespace {

const char STATS_VERSION[] = "1.9.3";

// A count or a number of seconds as the lines carry it: 0..INT32_MAX, so a
// long-running program's sums stop at the top instead of wrapping negative.
int32_t saturated(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < 0 ? 0 : static_cast<int32_t>(value);
}

int32_t saturated_sum(int32_t a, int64_t b) {
    return saturated(static_cast<int64_t>(a) + b);
}

int64_t now_ms() {
    return platform::clock_now_us() / 1000;
}

// A count or a number of seconds read from a line; strtoll stops at its own
// ends, which then saturate too.
int32_t read_count(const char* text) {
    return saturated(std::strtoll(text, nullptr, 10));
}

struct Stats {
    // Guards the fields below except stopTask, which the worker polls without the lock.
    std::mutex lock;
    std::vector<StatsRecord> records;
    // current has meaning only while this is set.
    bool hasCurrent = false;
    StatsRecord current;
    int32_t nextNumber = 0;
    // The number of the last record in the running upload, -1 when there is none. upload_done uses
    // it to find how far to delete.
    int32_t uploadLast = -1;
    bool uploading = false;
    std::string folder;
    std::thread task;
    std::atomic<bool> stopTask{false};
};

Stats& stats() {
    static Stats s;
    return s;
}

std::string stats_path(const Stats& s) {
    // Without a folder the path is empty, and reading and writing both do nothing.
    return s.folder.empty() ? std::string() : s.folder + "/stats.txt";
}

StatsRecord new_record(Stats& s, int32_t kind) {
    StatsRecord r;
    r.number = s.nextNumber;
    // Numbers run from 0 to 99999 and then start again at 0.
    s.nextNumber = (s.nextNumber + 1) % 100000;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Day, month and year without separators: 5 March 2031 becomes "05032031". These are the eight
    // characters that parse expects.
    std::snprintf(r.date, sizeof r.date, "%02d%02d%d", local.tm_mday % 100,
                  (local.tm_mon + 1) % 100, (local.tm_year + 1900) % 10000);
    r.version = STATS_VERSION;
    r.stamp = now_ms();
    r.kind = kind;
    return r;
}

void count_game(StatsRecord& r) {
    // Adds one game and the whole seconds since the stamp: 3999 ms count as 3. The stamp moves to
    // now even for a kind out of range, so the same time is never counted twice.
    const int64_t now = now_ms();
    if (r.kind >= 0 && r.kind < STATS_KINDS) {
        r.counts[r.kind] = saturated_sum(r.counts[r.kind], 1);
        r.seconds[r.kind] = saturated_sum(r.seconds[r.kind], (now - r.stamp) / 1000);
    }
    r.stamp = now;
}

void read_file(Stats& s) {
    const std::string path = stats_path(s);
    if (path.empty()) return;
    FILE* f = platform::text_file_open(path.c_str(), "r");
    if (!f) return;
    // Room for a full line, its newline and the terminator. A longer line arrives in pieces, and a
    // piece without its own N, D and V is dropped.
    char buffer[STATS_LINE_LIMIT + 2];
    int64_t total = 0;
    while (total < STATS_FILE_LIMIT && std::fgets(buffer, sizeof buffer, f)) {
        total += static_cast<int64_t>(std::strlen(buffer));
        StatsRecord r;
        if (!r.parse(buffer)) continue;
        s.records.push_back(r);
        // Numbering goes on after the last accepted record: 41 gives 42 and 99999 gives 0.
        const int64_t next = (static_cast<int64_t>(r.number) + 1) % 100000;
        s.nextNumber = static_cast<int32_t>(next < 0 ? next + 100000 : next);
    }
    std::fclose(f);
}

void write_file(Stats& s) {
    const std::string path = stats_path(s);
    if (path.empty()) return;
    // During an upload the last record sent must not absorb later ones. It would take over their
    // number, and upload_done could no longer find where the sent records end.
    stats_merge(s.records, s.uploading ? s.uploadLast : -1);
    // Over the limit the oldest records go, as they stand at the front.
    if (s.records.size() > STATS_RECORD_LIMIT)
        s.records.erase(s.records.begin(),
                        s.records.begin() +
                            static_cast<long>(s.records.size() - STATS_RECORD_LIMIT));
    std::string text;
    for (const StatsRecord& r : s.records)
        text += r.line() + "\n";
    atomic_write_file(path.c_str(), text.data(), text.size());
}

void close_record(Stats& s, bool startNew) {
    if (!s.hasCurrent) return;
    // The game is counted before the copy is stored, so the saved record includes it.
    count_game(s.current);
    s.records.push_back(s.current);
    s.hasCurrent = false;
    if (startNew) {
        // The new record inherits the kind; callers that change the kind do so afterwards.
        s.current = new_record(s, s.current.kind);
        s.hasCurrent = true;
    }
    write_file(s);
}

void upload_done(bool success) {
    Stats& s = stats();
    std::lock_guard<std::mutex> guard(s.lock);
    if (success) {
        for (size_t n = 0; n < s.records.size(); ++n)
            if (s.records[n].number == s.uploadLast) {
                // Removes the sent records, up to and including uploadLast. Records closed during
                // the upload stand behind it and stay for the next one.
                s.records.erase(s.records.begin(), s.records.begin() + static_cast<long>(n) + 1);
                break;
            }
        // Cleared before the write so that the merge there is free to join all the remaining
        // records.
        s.uploading = false;
        write_file(s);
    }
    s.uploadLast = -1;
    s.uploading = false;
}

// The exchange of one upload on the worker thread.
void run_upload(std::string host, int32_t port, std::string text) {
    Stats& s = stats();
    HttpClient client;
    client.method = HTTP_POST;
    client.host = host;
    client.port = port;
    client.path = "/Add";
    client.clearParams();
    client.paramNames.emplace_back("N");
    client.paramValues.push_back(text);
    client.encodedValues.push_back(text);
    bool success = false;
    bool sent = false;
    client.connect();
    // Polls every 10 ms. sent lets the request go out once and keeps a connection that never
    // opened from counting as success. A stop request leaves success false, so the records stay
    // for a later upload.
    while (!s.stopTask) {
        const int32_t state = client.state();
        if (!sent && state == NET_STATE_CONNECTED) {
            client.send(false);
            sent = true;
        } else if (state == NET_STATE_NONE || client.timedOut()) {
            // Only a plain success removes the records it carried.
            success = sent && client.takeReply().rfind("HTTP/1.1 200", 0) == 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    client.close();
    upload_done(success);
}

// Under the lock.
void start_upload(Stats& s) {
    if (s.uploading || s.records.empty()) return;
    const ServiceAddresses* a = g_settings ? &g_settings->services : nullptr;
    // An empty host name turns uploading off.
    if (!a || !a->netStatsHost[0]) return;
    // Assigning to a thread that is still joinable would end the program. Joining under the lock
    // cannot block on the worker here, because upload_done clears the flag as its last step under
    // that lock.
    if (s.task.joinable()) s.task.join(); // an ended task: the flag is clear
    // Merging comes before uploadLast is taken, as it changes which records exist and what numbers
    // they bear.
    stats_merge(s.records, -1);
    s.uploadLast = s.records.back().number;
    s.uploading = true;
    std::string text;
    for (size_t n = 0; n < s.records.size(); ++n) {
        const StatsRecord& r = s.records[n];
        char head[96];
        // The first record leaves out "N=" because run_upload sends the text as the value of
        // parameter N. Records 12 and 13 thus start as "12&D=" and "N=13&D=".
        std::snprintf(head, sizeof head, "%s%d&D=%s&V=%s&U=%u", n ? "N=" : "", r.number, r.date,
                      r.version.c_str(), 0u);
        text += head;
        for (int k = 0; k < STATS_KINDS; ++k)
            if (r.counts[k])
                text += "&" + std::string(1, STATS_KIND_NAMES[k]) + "=" +
                        std::to_string(r.counts[k]) + "/" + std::to_string(r.seconds[k]);
        text += "\n";
    }
    // An earlier exit event may have left this set, which would end the new worker before it sent
    // anything.
    s.stopTask = false;
    s.task = std::thread(run_upload, std::string(a->netStatsHost), a->netStatsPort, text);
}

} // namespace

// Reads one line: "N=12&D=05032031&V=1.9.3&P=3/540" gives number 12 with 3 games and 540 seconds
// for kind 1. True only when N, D and V were all found, with N in range.
bool StatsRecord::parse(const std::string& text) {
    bool hasN = false, hasD = false, hasV = false;
    const std::string lineText = text.substr(0, STATS_LINE_LIMIT);
    size_t at = 0;
    while (at < lineText.size()) {
        const char key = lineText[at];
        // Characters that are no known key are skipped one at a time. The test for 0 is needed
        // because strchr also finds the terminator of its string.
        if (!std::strchr("CDGIMNPV", key) || key == 0) {
            ++at;
            continue;
        }
        const size_t eq = lineText.find('=', at);
        if (eq == std::string::npos) break;
        size_t end = lineText.find('&', eq + 1);
        if (end == std::string::npos) end = lineText.size();
        std::string value = lineText.substr(eq + 1, end - eq - 1);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        at = end + 1;
        if (key == 'N') {
            // A record number is never negative; one past the range would
            // wrap (to -1, the merge's "keep none", among others).
            const long long n = std::strtoll(value.c_str(), nullptr, 10);
            if (n >= 0 && n <= INT32_MAX) {
                number = static_cast<int32_t>(n);
                hasN = true;
            }
        } else if (key == 'D') {
            // Eight characters and the terminator are copied. A shorter value or one with an
            // embedded zero would not fill the nine bytes properly, so it is not taken.
            if (value.size() == 8 && value.find('\0') == std::string::npos)
                std::memcpy(date, value.c_str(), 9);
            hasD = true;
        } else if (key == 'V') {
            version = value.substr(0, 29);
            hasV = true;
        } else {
            // Only C, G, I, M and P get this far, and each is in STATS_KIND_NAMES, so strchr
            // cannot return null.
            const int k = static_cast<int>(std::strchr(STATS_KIND_NAMES, key) - STATS_KIND_NAMES);
            const size_t slash = value.find('/');
            counts[k] = read_count(value.c_str());
            seconds[k] = slash == std::string::npos ? 0 : read_count(value.c_str() + slash + 1);
        }
    }
    return hasN && hasD && hasV;
}

// Writes what parse reads back. Kinds with a count of 0 are left out, along with their seconds.
std::string StatsRecord::line() const {
    std::string text = "N=" + std::to_string(number) + "&D=" + date + "&V=" + version;
    for (int k = 0; k < STATS_KINDS; ++k)
        if (counts[k])
            text += "&" + std::string(1, STATS_KIND_NAMES[k]) + "=" + std::to_string(counts[k]) +
                    "/" + std::to_string(seconds[k]);
    return text;
}

void stats_merge(std::vector<StatsRecord>& records, int32_t keepNumber) {
    for (size_t n = 1; n < records.size();) {
        // Only neighbours of equal date and version are joined. Records 4 (P=2/60) and 5 (P=1/30)
        // become one record 5 with P=3/90. The later number survives, so a search for the last
        // number still finds the joined record.
        StatsRecord& kept = records[n - 1];
        const StatsRecord& later = records[n];
        if (kept.number != keepNumber && std::strcmp(kept.date, later.date) == 0 &&
            kept.version == later.version) {
            for (int k = 0; k < STATS_KINDS; ++k) {
                kept.counts[k] = saturated_sum(kept.counts[k], later.counts[k]);
                kept.seconds[k] = saturated_sum(kept.seconds[k], later.seconds[k]);
            }
            kept.number = later.number;
            kept.stamp = later.stamp;
            kept.kind = later.kind;
            // n stays where it is, so the next record is compared with the same kept one. The
            // reference to the later record must not be used after this.
            records.erase(records.begin() + static_cast<long>(n));
        } else {
            ++n;
        }
    }
}

void stats_set_folder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(stats().lock);
    stats().folder = folder;
}

void stats_event(int32_t event) {
    if (!g_statsEnabled) return;
    Stats& s = stats();
    bool stopUpload = false;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        switch (event) {
        case STATS_START:
            // The file is read first so that the new record's number follows the saved ones. The
            // upload then carries only records of earlier runs.
            read_file(s);
            start_upload(s);
            s.current = new_record(s, 0);
            s.hasCurrent = true;
            break;
        case STATS_EXIT:
            close_record(s, false);
            stopUpload = true;
            break;
        case STATS_COUNT:
            if (s.hasCurrent) count_game(s.current);
            break;
        case STATS_STAMP:
            if (s.hasCurrent) s.current.stamp = now_ms();
            // Saves the closed records; the current one reaches the file when it is closed.
            write_file(s);
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            // Events 6 to 9 begin a record of kind 1 to 4, the letters P, G, C and M. The old
            // record is closed under its old kind before the new kind is set.
            close_record(s, true);
            if (s.hasCurrent) s.current.kind = event - 5;
            start_upload(s);
            break;
        case STATS_BACK_TO_MENUS:
            // Kind 0 is already the menus' own, so a repeated event does not close another record.
            if (s.hasCurrent && s.current.kind != 0) {
                close_record(s, true);
                s.current.kind = 0;
                start_upload(s);
            }
            break;
        default:
            // The other numbers up to 10 just restart the clock, leaving the time before them
            // uncounted.
            if (event >= 0 && event <= 10 && s.hasCurrent) s.current.stamp = now_ms();
            break;
        }
        if (stopUpload) s.stopTask = true;
    }
    // Waits after the lock is released, since the worker needs it in upload_done before it can
    // end.
    if (stopUpload) stats_wait_upload();
}

void stats_wait_upload() {
    Stats& s = stats();
    std::thread task;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        // The thread is taken out under the lock and joined without it. A second caller finds an
        // empty thread and returns at once.
        task = std::move(s.task);
    }
    if (task.joinable()) task.join();
}

void stats_reset() {
    // The worker must have ended first, or it would report into the cleared state.
    stats_wait_upload();
    Stats& s = stats();
    std::lock_guard<std::mutex> guard(s.lock);
    s.records.clear();
    s.hasCurrent = false;
    s.nextNumber = 0;
    s.uploadLast = -1;
    s.uploading = false;
    s.folder.clear();
    s.stopTask = false;
}

std::vector<StatsRecord> stats_records() {
    std::lock_guard<std::mutex> guard(stats().lock);
    // Returns a copy of the closed records, made before the lock is released; the current record
    // is not among them.
    return stats().records;
}
